/*
 * Pins down the archive's byte format and its behaviour on good, damaged and misused data. Store
 * turns a writing lambda into bytes, and the small byte builders spell out expected or broken data
 * by hand; LoadCause runs a reading lambda over such bytes and reduces the outcome to one number.
 * The later tests add FzGroup and FzLeaf, whose LifeMark members report to the one LifeTally, so a
 * test can count how often each object made during a failed read was destroyed. That tally is
 * shared, so it must be reset between cases, after leftovers are freed.
 */
#include "classlib/Afx.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Serializable test classes.
class CArcPoint : public CObject {
    DECLARE_SERIAL(CArcPoint)
public:
    // Loading creates the object first and fills it through Serialize, so a default constructor is
    // needed; the one below would otherwise suppress it.
    CArcPoint() = default;
    CArcPoint(int x, int y) : m_x(x), m_y(y) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_x << m_y;
        else
            ar >> m_x >> m_y;
    }
    int m_x = 0;
    int m_y = 0;
};
IMPLEMENT_SERIAL(CArcPoint, CObject, 1)

// Versionable: schema 1 had no weight.
class CArcLabel : public CObject {
    DECLARE_SERIAL(CArcLabel)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_text << m_weight;
            return;
        }
        // Kept in a member so that the tests can check which schema the data carried.
        m_loadedSchema = ar.GetObjectSchema();
        ar >> m_text;
        // Schema 1 data ends after the text. Reading a weight there would take bytes of whatever
        // follows, so the member keeps its initial 1.0.
        if (m_loadedSchema >= 2)
            ar >> m_weight;
    }
    CString m_text;
    double m_weight = 1.0;
    UINT m_loadedSchema = 0;
};
// VERSIONABLE_SCHEMA lets data of another schema reach Serialize. CArcPoint lacks it, and its data
// marked schema 2 fails with badSchema.
IMPLEMENT_SERIAL(CArcLabel, CObject, VERSIONABLE_SCHEMA | 2)

// Owns its items.
class CArcGroup : public CObject {
    DECLARE_SERIAL(CArcGroup)
public:
    // Ownership is per group: an object listed in two groups would be deleted by both, so a test
    // must take it out of one of them first.
    ~CArcGroup() override { DeleteAll(m_items); }
    void Serialize(CArchive& ar) override { m_items.Serialize(ar); }
    // Also used by tests on plain lists. It catches repeats within this one list, not an object
    // that a nested group holds too.
    static void DeleteAll(CObList& list)
    {
        // A list may name one object twice; delete each once.
        std::vector<CObject*> seen;
        while (!list.IsEmpty()) {
            CObject* p = list.RemoveHead();
            if (p && std::find(seen.begin(), seen.end(), p) == seen.end()) {
                seen.push_back(p);
                delete p;
            }
        }
    }
    CObList m_items;
};
IMPLEMENT_SERIAL(CArcGroup, CObject, 1)

class CArcShape : public CObject {
    // Can be created by name but has no serial support, so the tests use it as a class that must
    // be refused both when reading and when writing.
    DECLARE_DYNCREATE(CArcShape)
};
IMPLEMENT_DYNCREATE(CArcShape, CObject)

namespace {

using Bytes = std::vector<BYTE>;

Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        // The inner scope destroys the archive before the length is taken; until then bytes may
        // still sit in its buffer and the file would look too short.
        CArchive ar(&file, CArchive::store);
        write(ar);
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    // Writing left the position at the end, where a read would find nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Loads from a copy of the bytes; answers the archive error's cause, or -1.
int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read, UINT extraMode = 0)
{
    // The memory file wants a writable buffer, while callers pass const bytes and often use them
    // again.
    Bytes copy(bytes);
    CMemFile file(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load | extraMode);
    // Stays -1 when the read finishes without an archive error. Exceptions of other types are not
    // caught here and reach the test.
    int cause = -1;
    TRY {
        read(ar);
    }
    CATCH(CArchiveException, e) {
        cause = e->m_cause;
    }
    END_CATCH
    return cause;
}

// Joins the parts in order; an empty part adds nothing, which lets callers pass {} for no items.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The terminating zero is left out, since class names are stored by length.
Bytes Ansi(const char* s) { return Bytes(s, s + std::strlen(s)); }

Bytes Int32(int v)
{
    // Copies the int as it lies in memory, so on Windows the low byte comes first: 1 gives 01 00
    // 00 00.
    Bytes b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

// A new-class tag with its schema and name.
Bytes NewClass(WORD schema, const char* name)
{
    // The length goes low byte first after the schema: NewClass(1, "CArcPoint") gives FF FF 01 00
    // 09 00 and then nine letters, 15 bytes in all.
    WORD len = static_cast<WORD>(std::strlen(name));
    return Concat({{0xFF, 0xFF, LOBYTE(schema), HIBYTE(schema), LOBYTE(len), HIBYTE(len)}, Ansi(name)});
}

} // namespace

TEST(ArchiveFormat, StoresObjectTagsByteForByte)
{
    CArcPoint p1(1, 2), p2(3, 4);
    CObList list;
    list.AddTail(&p1);
    list.AddTail(&p2);
    // The second mention of p1 must store only its index, 02 00, with no coordinates after it.
    list.AddTail(&p1);
    list.AddTail(static_cast<CObject*>(nullptr));
    Bytes stored = Store([&](CArchive& ar) { list.Serialize(ar); });

    // Class index 1, p1 index 2, p2 index 3.
    Bytes expected = Concat({{0x04, 0x00}, NewClass(1, "CArcPoint"), Int32(1), Int32(2), {0x01, 0x80}, Int32(3),
                             Int32(4), {0x02, 0x00}, {0x00, 0x00}});
    EXPECT_EQ(stored, expected);
}

TEST(ArchiveFormat, StoresStringsAndCountsByteForByte)
{
    struct Case { std::function<void(CArchive&)> write; Bytes expected; };
    // A wide string starts with FF FE FF, then its length in characters, then two bytes for each.
    // A count up to 0xFFFE fits a WORD; 0xFFFF announces a four-byte count, so 0x12345 becomes FF
    // FF 45 23 01 00. The float 1.5 is 0x3FC00000, low byte first.
    const Case cases[] = {
        {[](CArchive& ar) { ar << CString(L"h\u00e9"); }, {0xFF, 0xFE, 0xFF, 0x02, 'h', 0, 0xE9, 0}},
        {[](CArchive& ar) { ar << CString(); }, {0xFF, 0xFE, 0xFF, 0x00}},
        {[](CArchive& ar) { ar << CStringA("ab"); }, {0x02, 'a', 'b'}},
        {[](CArchive& ar) { ar.WriteCount(0xFFFE); }, {0xFE, 0xFF}},
        {[](CArchive& ar) { ar.WriteCount(0x12345); }, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
        {[](CArchive& ar) { ar << static_cast<BYTE>(1) << static_cast<WORD>(2) << 3 << 1.5f; },
         {1, 2, 0, 3, 0, 0, 0, 0x00, 0x00, 0xC0, 0x3F}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Store(c.write), c.expected);

    // Lengths of 255 and up take the longer forms.
    Bytes mid = Store([](CArchive& ar) { ar << CStringA(CStringA('x', 300)); });
    // 300 is 0x012C: the byte FF says that a WORD length follows, stored as 2C 01.
    EXPECT_EQ(Bytes(mid.begin(), mid.begin() + 3), (Bytes{0xFF, 0x2C, 0x01}));
    Bytes big = Store([](CArchive& ar) { ar << CString(L'y', 70000); });
    // 70000 is 0x00011170, too large for a WORD, so FF and FF FF after the wide marker lead to a
    // four-byte length. The nine bytes compared stop one short of its final zero.
    EXPECT_EQ(Bytes(big.begin(), big.begin() + 9), (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01}));
    // The prefix is 3 + 1 + 2 + 4 = 10 bytes, and 70000 characters take two bytes each.
    EXPECT_EQ(big.size(), 10u + 140000u);
}

TEST(ArchiveRoundTrip, MixedObjectListKeepsClassesValuesAndSharing)
{
    auto* point = new CArcPoint(-5, 9);
    auto* label = new CArcLabel;
    label->m_text = L"Caf\u00e9 label";
    label->m_weight = 2.5;
    auto* group = new CArcGroup;
    group->m_items.AddTail(new CArcPoint(7, 7));
    group->m_items.AddTail(label);  // shared with the outer list
    // Lives on the stack, and its destructor deletes the point, the label and the inner group.
    CArcGroup outer;
    outer.m_items.AddTail(point);
    outer.m_items.AddTail(label);
    outer.m_items.AddTail(static_cast<CObject*>(nullptr));
    outer.m_items.AddTail(group);
    // The group is already in the outer list, but that list holds a pointer, so this null is still
    // stored with it.
    group->m_items.AddTail(static_cast<CObject*>(nullptr));

    Bytes stored = Store([&](CArchive& ar) { ar << &outer; });
    // Must come after Store, so that the sharing is in the bytes, and before outer is destroyed,
    // or the inner group would delete the label a second time.
    group->m_items.RemoveAt(group->m_items.Find(label));  // the outer list deletes it

    CArcGroup* loaded = nullptr;
    ASSERT_EQ(LoadCause(stored, [&](CArchive& ar) { ar >> loaded; }), -1);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->m_items.GetCount(), 4);
    POSITION pos = loaded->m_items.GetHeadPosition();
    auto* p = DYNAMIC_DOWNCAST(CArcPoint, loaded->m_items.GetNext(pos));
    auto* l = DYNAMIC_DOWNCAST(CArcLabel, loaded->m_items.GetNext(pos));
    EXPECT_EQ(loaded->m_items.GetNext(pos), nullptr);
    auto* g = DYNAMIC_DOWNCAST(CArcGroup, loaded->m_items.GetNext(pos));
    // DYNAMIC_DOWNCAST gives null for another class, so this checks that each object came back
    // with the class it was stored with.
    ASSERT_TRUE(p && l && g);
    EXPECT_EQ(p->m_x, -5);
    EXPECT_EQ(p->m_y, 9);
    EXPECT_STREQ(l->m_text, L"Caf\u00e9 label");
    EXPECT_EQ(l->m_weight, 2.5);
    EXPECT_EQ(l->m_loadedSchema, 2u);
    ASSERT_EQ(g->m_items.GetCount(), 3);
    // Compares addresses, not contents: the label's second tag must yield the object already
    // loaded. Index 1 is its place between the inner point and the null.
    EXPECT_EQ(g->m_items.GetAt(g->m_items.FindIndex(1)), l);  // one object, as stored
    // The loaded groups share the label just as the stored ones did, so it leaves the inner list
    // before the outer group deletes everything.
    g->m_items.RemoveAt(g->m_items.FindIndex(1));
    delete loaded;
}

TEST(ArchiveRoundTrip, VersionableSchemaReadsOlderData)
{
    // A label stored by schema 1: text only.
    Bytes old = Concat({NewClass(1, "CArcLabel"), {0xFF, 0xFE, 0xFF, 0x01, 'o', 0}});
    CObject* pOb = nullptr;
    ASSERT_EQ(LoadCause(old, [&](CArchive& ar) { pOb = ar.ReadObject(RUNTIME_CLASS(CArcLabel)); }), -1);
    auto* label = static_cast<CArcLabel*>(pOb);
    EXPECT_EQ(label->m_loadedSchema, 1u);
    EXPECT_STREQ(label->m_text, L"o");
    // No weight was read, so this is the value the member started with.
    EXPECT_EQ(label->m_weight, 1.0);
    delete label;
}

TEST(ArchiveRoundTrip, ValuesAndStringsThroughAFileOnDisk)
{
    TempFolder dir;
    std::wstring path = dir.File(L"values.bin");
    {
        // The writing file and archive live in a scope of their own, so the file is closed before
        // it is opened again for reading.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << 42 << -7LL << 3.25 << true << L'Z' << CString(L'q', 9000) << CStringA("narrow");
        ar.WriteCount(70000);
        ar.Close();
    }
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    int i = 0;
    LONGLONG ll = 0;
    double d = 0;
    bool b = false;
    wchar_t ch = 0;
    CString wide;
    // Receives the string stored in narrow form: the reader goes by the stored prefix and converts
    // to the wide type.
    CString narrowAsWide;
    // Values carry no type marks, so they must be read in the order and with the types in which
    // they were written.
    ar >> i >> ll >> d >> b >> ch >> wide >> narrowAsWide;
    EXPECT_EQ(i, 42);
    EXPECT_EQ(ll, -7);
    EXPECT_EQ(d, 3.25);
    EXPECT_TRUE(b);
    EXPECT_EQ(ch, L'Z');
    EXPECT_EQ(wide, CString(L'q', 9000));
    EXPECT_STREQ(narrowAsWide, L"narrow");
    // 70000 does not fit a WORD, so this takes the four-byte form of the count.
    EXPECT_EQ(ar.ReadCount(), 70000u);
    BYTE extra;
    // Nothing may remain after the last value. A raw Read at the end answers 0 bytes and does not
    // throw, unlike the typed reads.
    EXPECT_EQ(ar.Read(&extra, 1), 0u);
}

TEST(ArchiveRoundTrip, TextLinesReadBackWithoutTheirEnds)
{
    // WriteString adds no line end of its own, so the ends are spelled out here and the last line
    // has none.
    Bytes data = Store([](CArchive& ar) {
        ar.WriteString(L"first line\r\n");
        ar.WriteString(L"\r\n");
        ar.WriteString(L"last, unended");
    });
    CMemFile file(data.data(), static_cast<UINT>(data.size()));
    CArchive ar(&file, CArchive::load);
    CString line;
    std::vector<std::wstring> lines;
    // An empty line still answers TRUE; only the end of the data stops the loop, and the unended
    // last line counts as a line.
    while (ar.ReadString(line))
        lines.push_back(line.GetString());
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"first line", L"", L"last, unended"}));
}

TEST(ArchiveRoundTrip, CloseGivesBackBytesReadAhead)
{
    Bytes data = Store([](CArchive& ar) { ar << 1 << 2 << 3; });
    CMemFile file(data.data(), static_cast<UINT>(data.size()));
    CArchive ar(&file, CArchive::load);
    int first = 0;
    ar >> first;
    ar.Close();
    // The archive may have buffered all 12 bytes, but only the first int was used. Close moves the
    // file back over the unread 8, to position 4.
    EXPECT_EQ(file.GetPosition(), 4u);
}

TEST(ArchiveDamage, EveryTruncationRaisesAnArchiveError)
{
    CArcGroup outer;
    auto* label = new CArcLabel;
    label->m_text = L"text";
    outer.m_items.AddTail(new CArcPoint(1, 2));
    outer.m_items.AddTail(label);
    // The repeat is stored as a bare index, so some cuts fall inside a back reference. DeleteAll
    // copes with the label being listed twice.
    outer.m_items.AddTail(label);
    outer.m_items.AddTail(new CArcPoint(3, 4));
    outer.m_items.AddTail(new CArcGroup);
    Bytes stored = Store([&](CArchive& ar) { ar << &outer; });

    // Runs over each proper prefix, from no bytes at all up to one byte short; the whole data is
    // left out because it reads without an error.
    for (size_t n = 0; n < stored.size(); ++n) {
        Bytes cut(stored.begin(), stored.begin() + static_cast<ptrdiff_t>(n));
        CObject* pOb = nullptr;
        int cause = LoadCause(cut, [&](CArchive& ar) { pOb = ar.ReadObject(RUNTIME_CLASS(CArcGroup)); });
        EXPECT_EQ(cause, CArchiveException::endOfFile) << n;
        // The lambda assigns only if ReadObject returns, so the pointer stays null when it throws.
        EXPECT_EQ(pOb, nullptr);
    }
}

TEST(ArchiveDamage, WrongTagsClassesAndSchemasRaiseArchiveErrors)
{
    const Bytes point = Concat({NewClass(1, "CArcPoint"), Int32(1), Int32(2)});
    struct Case { const char* what; Bytes data; const CRuntimeClass* requested; int cause; };
    // A null class means that any class is accepted, so those rows fail on the data alone. In the
    // last index rows 0x7FFF announces a four-byte tag whose top bit marks a class: 09 00 00 80 is
    // class index 9, and 00 00 01 00 is object index 0x10000.
    const Case cases[] = {
        {"unknown class name", Concat({NewClass(1, "CNoSuchClass"), Int32(0)}), nullptr, CArchiveException::badClass},
        {"class name of other case", Concat({NewClass(1, "carcpoint"), Int32(0)}), nullptr, CArchiveException::badClass},
        {"not serializable class", NewClass(0xFFFF, "CArcShape"), nullptr, CArchiveException::badClass},
        {"library class without creation", NewClass(0xFFFF, "CFile"), nullptr, CArchiveException::badClass},
        {"overlong class name", Concat({{0xFF, 0xFF, 1, 0, 0x00, 0x10}, Bytes(0x1000, 'A')}), nullptr,
         CArchiveException::badClass},
        {"strict schema differs", Concat({NewClass(2, "CArcPoint"), Int32(1), Int32(2)}), nullptr,
         CArchiveException::badSchema},
        {"other class than requested", point, RUNTIME_CLASS(CArcLabel), CArchiveException::badClass},
        {"object index never stored", {0x05, 0x00}, nullptr, CArchiveException::badIndex},
        {"class index never stored", {0x03, 0x80}, nullptr, CArchiveException::badIndex},
        {"class index zero", {0x00, 0x80}, nullptr, CArchiveException::badIndex},
        {"big object index never stored", {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}, nullptr, CArchiveException::badIndex},
        {"big class index never stored", {0xFF, 0x7F, 0x09, 0x00, 0x00, 0x80}, nullptr, CArchiveException::badIndex},
        {"empty data", {}, nullptr, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        CObject* pOb = nullptr;
        EXPECT_EQ(LoadCause(c.data, [&](CArchive& ar) { pOb = ar.ReadObject(c.requested); }), c.cause) << c.what;
        EXPECT_EQ(pOb, nullptr) << c.what;
    }
}

TEST(ArchiveDamage, TagsPointingAtTheWrongKindOfEntryAreRefused)
{
    // A list of two: a point, then a tag that names the point's class
    // entry (index 1) as an object, or the point (index 2) as a class.
    const Bytes head = Concat({{0x02, 0x00}, NewClass(1, "CArcPoint"), Int32(1), Int32(2)});
    struct Case { const char* what; Bytes tail; int cause; };
    const Case cases[] = {
        {"class entry used as object", {0x01, 0x00}, CArchiveException::badIndex},
        {"object entry used as class", {0x02, 0x80}, CArchiveException::badIndex},
        {"back reference of other class", {0x02, 0x00}, -1},
    };
    for (const Case& c : cases) {
        // The list is serialized directly and not as an object, so it takes no index: the class is
        // 1 and the point 2.
        CObList list;
        int cause = LoadCause(Concat({head, c.tail}), [&](CArchive& ar) { list.Serialize(ar); });
        EXPECT_EQ(cause, c.cause) << c.what;
        // In the last case the list holds the same point twice, so deleting entry by entry would
        // free it twice.
        CArcGroup::DeleteAll(list);
    }

    // A reference back to a point where a label is expected is refused too.
    Bytes data = Concat({head, {0x02, 0x00}});
    CObject* first = nullptr;
    CObject* second = nullptr;
    int cause = LoadCause(data, [&](CArchive& ar) {
        // Takes the leading WORD count, so that the next read starts at the first object tag.
        ar.ReadCount();
        first = ar.ReadObject(RUNTIME_CLASS(CArcPoint));
        // The tag names the point, index 2, which does exist; only the requested class makes the
        // read fail.
        second = ar.ReadObject(RUNTIME_CLASS(CArcLabel));
    });
    EXPECT_EQ(cause, CArchiveException::badClass);
    EXPECT_EQ(second, nullptr);
    // This read succeeded before the failure, so the point already belongs to the test.
    delete first;
}

TEST(ArchiveDamage, HugeLengthsAndDeepNestingFailCleanly)
{
    struct Case { const char* what; Bytes data; std::function<void(CArchive&)> read; int cause; };
    // The first row claims 0x3FFFFFFE characters and supplies one. The second climbs through the
    // one-, two- and four-byte lengths to an eight-byte one. The array and the list both claim
    // 0x7FFFFFFF items; the list gets two zero bytes, which read as two empty strings before the
    // data ends.
    const Case cases[] = {
        {"string longer than data", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x3F, 'a', 0},
         [](CArchive& ar) { CString s; ar >> s; }, CArchiveException::endOfFile},
        {"string length past any string", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8},
         [](CArchive& ar) { CStringA s; ar >> s; }, CArchiveException::badIndex},
        {"array count longer than data", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0},
         [](CArchive& ar) { CDWordArray a; a.Serialize(ar); }, CArchiveException::endOfFile},
        {"list count longer than data", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0},
         [](CArchive& ar) { CStringList l; l.Serialize(ar); }, CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadCause(c.data, c.read), c.cause) << c.what;

    // Groups nested 5000 deep: each a one-item list holding the next.
    Bytes nested = NewClass(1, "CArcGroup");
    nested.insert(nested.end(), {0x01, 0x00});
    // Each level adds four bytes: the tag 01 80 for class index 1, then 01 00 for a list of one.
    for (int i = 0; i < 5000; ++i)
        nested.insert(nested.end(), {0x01, 0x80, 0x01, 0x00});
    CObject* pOb = nullptr;
    // The innermost list claims an item that is not there, so a reader that got to the bottom
    // would report endOfFile. The generic cause shows that the nesting itself stopped the read.
    EXPECT_EQ(LoadCause(nested, [&](CArchive& ar) { pOb = ar.ReadObject(nullptr); }),
              CArchiveException::genericException);
    EXPECT_EQ(pOb, nullptr);
}

TEST(ArchiveMisuse, ReadingAStoringArchiveAndWritingALoadingOneAreRefused)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    int i;
    // LoadCause serves only to catch the error here: the lambda ignores the archive it is given
    // and reads from the storing one outside.
    EXPECT_EQ(LoadCause({}, [&](CArchive&) { ar >> i; }), CArchiveException::writeOnly);
    EXPECT_EQ(LoadCause({}, [&](CArchive& in) { in << 1; }), CArchiveException::readOnly);
    // Ends the storing archive without writing out its buffer.
    ar.Abort();

    // Objects without a stored form cannot be written.
    CArcShape shape;
    bool refused = false;
    CMemFile file2;
    CArchive ar2(&file2, CArchive::store);
    // Needs its own catch, because the refusal is a CNotSupportedException and not an archive
    // error.
    try {
        ar2 << &shape;
    } catch (CNotSupportedException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
}

// Classes of the failed-read tests. Each records its birth and death by
// serial number, so a test tells an object freed once from one freed twice
// or never.
namespace {

// The two vectors grow together, and an object's serial number is its index in both. Zero deaths
// means still alive, one is right, and more means freed again.
struct LifeTally {
    std::vector<CObject*> born;  // by serial number; not owned
    std::vector<int> deaths;     // by serial number

    // One shared instance, because the archive creates the objects itself and has no way to hand
    // them a tally.
    static LifeTally& Get()
    {
        static LifeTally tally;
        return tally;
    }
    // Call only when no counted object is alive: a survivor's mark would later look up a serial
    // number that is gone or now belongs to another object.
    void Reset()
    {
        born.clear();
        deaths.clear();
    }
    // Answers a separate vector, so a caller can delete the objects while walking it, although
    // each deletion changes deaths.
    std::vector<CObject*> Living() const
    {
        std::vector<CObject*> living;
        for (size_t i = 0; i < born.size(); ++i) {
            if (deaths[i] == 0)
                living.push_back(born[i]);
        }
        return living;
    }
};

// A member that is built first and destroyed last with its object.
class LifeMark {
public:
    // The count before the push is the index the new entry will get, so the serial number must be
    // taken first.
    explicit LifeMark(CObject* owner) : m_serial(LifeTally::Get().born.size())
    {
        LifeTally::Get().born.push_back(owner);
        LifeTally::Get().deaths.push_back(0);
    }
    ~LifeMark() { ++LifeTally::Get().deaths.at(m_serial); }
    // A copy would carry the same serial number and count a second death for one object.
    LifeMark(const LifeMark&) = delete;
    LifeMark& operator=(const LifeMark&) = delete;

private:
    size_t m_serial;
};

} // namespace

// Reads a WORD count and that many objects, and deletes every object it
// holds: an owner that trusts the data to hold no cycle.
class FzGroup : public CObject {
    DECLARE_SERIAL(FzGroup)
public:
    FzGroup() : m_mark(this) {}
    ~FzGroup() override
    {
        // Each item leaves the list before it is deleted, yet in a cycle the inner group would
        // delete this one again. Tests therefore empty one list of a cycle before deleting.
        while (!m_items.IsEmpty())
            delete m_items.RemoveHead();
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << static_cast<WORD>(m_items.GetCount());
            for (POSITION pos = m_items.GetHeadPosition(); pos;)
                ar << m_items.GetNext(pos);
            return;
        }
        WORD count = 0;
        ar >> count;
        for (WORD i = 0; i < count; ++i) {
            CObject* pOb = nullptr;
            ar >> pOb;
            // Each object joins the list as soon as it is read, so if a later one fails, this
            // group's destructor frees the earlier ones. Null pointers are kept too, and deleting
            // them does nothing.
            m_items.AddTail(pOb);
        }
    }
    CObList m_items;
    LifeMark m_mark;
};
IMPLEMENT_SERIAL(FzGroup, CObject, 1)

class FzLeaf : public CObject {
    DECLARE_SERIAL(FzLeaf)
public:
    FzLeaf() : m_mark(this) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
    int m_value = 0;
    LifeMark m_mark;
};
IMPLEMENT_SERIAL(FzLeaf, CObject, 1)

namespace {

class ArchiveFailedRead : public ::testing::Test {
protected:
    // Drops the records that earlier tests left, so the serial numbers of this test start at 0.
    void SetUp() override { LifeTally::Get().Reset(); }
    void TearDown() override { FreeLeftovers(); }

    // Objects a test expected to be left are freed here, cycles first
    // broken, so that one case's leftovers never reach the next.
    static void FreeLeftovers()
    {
        // Two passes are needed. Emptying each living group first means that the deletes below
        // free one object apiece and never reach another through a list.
        for (CObject* pOb : LifeTally::Get().Living()) {
            if (auto* group = DYNAMIC_DOWNCAST(FzGroup, pOb))
                group->m_items.RemoveAll();
        }
        for (CObject* pOb : LifeTally::Get().Living())
            delete pOb;
    }

    static size_t Born() { return LifeTally::Get().born.size(); }
    // Serial numbers of objects destroyed other than exactly once.
    static std::vector<size_t> NotDestroyedOnce()
    {
        std::vector<size_t> wrong;
        const std::vector<int>& deaths = LifeTally::Get().deaths;
        for (size_t i = 0; i < deaths.size(); ++i) {
            if (deaths[i] != 1)
                wrong.push_back(i);
        }
        return wrong;
    }
    // For cases where survivors are allowed, so a death count of zero is not reported.
    static std::vector<size_t> DestroyedTwice()
    {
        std::vector<size_t> twice;
        const std::vector<int>& deaths = LifeTally::Get().deaths;
        for (size_t i = 0; i < deaths.size(); ++i) {
            if (deaths[i] > 1)
                twice.push_back(i);
        }
        return twice;
    }
};

// Two groups, the second inside the first: WORD count, the second group's
// tag, its WORD count, then the items given.
Bytes GroupInGroup(WORD outerCount, WORD innerCount, const Bytes& innerItems)
{
    // The class takes index 1, the outer group 2 and the inner group 3, so innerItems of 02 00
    // make the inner group list the outer one.
    return Concat({NewClass(1, "FzGroup"), {LOBYTE(outerCount), HIBYTE(outerCount)}, {0x01, 0x80},
                   {LOBYTE(innerCount), HIBYTE(innerCount)}, innerItems});
}

TEST_F(ArchiveFailedRead, InnerGroupHoldingItsOwnerReadsAsStored)
{
    // The outer group (object index 2) holds a new group that names the
    // outer one again: a cycle of owners, complete in 21 bytes.
    const Bytes data = {0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00, 'F', 'z', 'G', 'r', 'o', 'u', 'p',
                        0x01, 0x00, 0x01, 0x80, 0x01, 0x00, 0x02, 0x00};
    // Checks the builder against bytes written out by hand, since later tests depend on it.
    ASSERT_EQ(data, GroupInGroup(1, 1, {0x02, 0x00}));
    CObject* pOb = nullptr;
    ASSERT_EQ(LoadCause(data, [&](CArchive& ar) { pOb = ar.ReadObject(RUNTIME_CLASS(FzGroup)); }), -1);
    auto* outer = DYNAMIC_DOWNCAST(FzGroup, pOb);
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->m_items.GetCount(), 1);
    auto* inner = DYNAMIC_DOWNCAST(FzGroup, outer->m_items.GetHead());
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->m_items.GetCount(), 1);
    // The inner group is read while the outer one is still loading, so an object must be findable
    // by its index before its Serialize returns.
    EXPECT_EQ(inner->m_items.GetHead(), outer);
    EXPECT_EQ(Born(), 2u);
    EXPECT_EQ(LifeTally::Get().Living().size(), 2u);
    // The caller owns what it read; this owner's cycle is for it to break.
    inner->m_items.RemoveAll();
    // Frees the inner group too, through the outer list; with the inner list emptied, the deletion
    // does not come back round.
    delete outer;
    EXPECT_EQ(NotDestroyedOnce(), std::vector<size_t>{});
}

TEST_F(ArchiveFailedRead, CycleOfOwnersCutShortFreesEachObjectAtMostOnce)
{
    struct Case {
        const char* what;
        Bytes data;
        size_t born;
        size_t leftAlive;
    };
    // The second row leaves half a tag, one byte of two. In the last one the inner group promises
    // an item and the data stops, so its list is still empty and no cycle exists.
    const Case cases[] = {
        // The inner group holds the outer one when it runs out: freeing the
        // inner group frees the outer one through it.
        {"inner group ends early", GroupInGroup(1, 2, {0x02, 0x00}), 2, 0},
        {"inner group ends in its second tag", Concat({GroupInGroup(1, 2, {0x02, 0x00}), {0x01}}), 2, 0},
        // The inner group is complete and in the outer one's list, and holds
        // the outer one: each may own the other, so neither is freed.
        {"outer group ends early", GroupInGroup(2, 1, {0x02, 0x00}), 2, 2},
        // Every prefix of the complete cycle fails before the cycle closes.
        {"cut in the inner group's count", GroupInGroup(1, 1, {}), 2, 0},
    };
    for (const Case& c : cases) {
        LifeTally::Get().Reset();
        CObject* pOb = nullptr;
        EXPECT_EQ(LoadCause(c.data, [&](CArchive& ar) { pOb = ar.ReadObject(RUNTIME_CLASS(FzGroup)); }),
                  CArchiveException::endOfFile)
            << c.what;
        EXPECT_EQ(pOb, nullptr) << c.what;
        EXPECT_EQ(Born(), c.born) << c.what;
        // Survivors are legitimate in the third case, so only repeated destruction is ruled out
        // here and the survivors are counted separately.
        EXPECT_EQ(DestroyedTwice(), std::vector<size_t>{}) << c.what;
        EXPECT_EQ(LifeTally::Get().Living().size(), c.leftAlive) << c.what;
        // Must run before the next Reset, which would forget the survivors and leave them unfreed.
        FreeLeftovers();
    }
}

// An outer group of a leaf, a group of three leaves and a leaf.
Bytes NestedLists()
{
    // These objects are counted in the tally as well and die when this returns, so callers reset
    // before they measure a read.
    FzGroup outer;
    auto* inner = new FzGroup;
    for (int i = 0; i < 3; ++i) {
        auto* leaf = new FzLeaf;
        leaf->m_value = 10 + i;
        inner->m_items.AddTail(leaf);
    }
    outer.m_items.AddTail(new FzLeaf);
    outer.m_items.AddTail(inner);
    outer.m_items.AddTail(new FzLeaf);
    return Store([&](CArchive& ar) { ar << &outer; });
}

TEST_F(ArchiveFailedRead, EveryTruncationOfNestedListsFreesEachObjectOnce)
{
    const Bytes stored = NestedLists();
    for (size_t n = 0; n < stored.size(); ++n) {
        // Also clears the records of the objects that NestedLists made for storing.
        LifeTally::Get().Reset();
        const Bytes cut(stored.begin(), stored.begin() + static_cast<ptrdiff_t>(n));
        CObject* pOb = nullptr;
        EXPECT_EQ(LoadCause(cut, [&](CArchive& ar) { pOb = ar.ReadObject(RUNTIME_CLASS(FzGroup)); }),
                  CArchiveException::endOfFile)
            << n;
        EXPECT_EQ(pOb, nullptr) << n;
        // No object is shared here, so nothing excuses a survivor: whatever a cut read created
        // must be gone, once each. At 0 bytes none was created and the list is empty.
        EXPECT_EQ(NotDestroyedOnce(), std::vector<size_t>{}) << n << " bytes";
    }
    // The whole data reads, and all seven objects are made.
    LifeTally::Get().Reset();
    CObject* pOb = nullptr;
    ASSERT_EQ(LoadCause(stored, [&](CArchive& ar) { pOb = ar.ReadObject(RUNTIME_CLASS(FzGroup)); }), -1);
    // The outer group, the inner group and five leaves: 2 + 1 + 3 + 1.
    EXPECT_EQ(Born(), 7u);
    delete pOb;
    EXPECT_EQ(NotDestroyedOnce(), std::vector<size_t>{});
}

TEST_F(ArchiveFailedRead, FailureAfterSeveralObjectsLeavesTheArchiveUsable)
{
    // A group of five leaves and an object of an unknown class; after it a
    // tag naming the group (index 2) and one naming its third leaf (index 6).
    Bytes data = Concat({NewClass(1, "FzGroup"), {0x06, 0x00}, NewClass(1, "FzLeaf"), Int32(0)});
    for (int i = 1; i < 5; ++i)
        data = Concat({data, {0x03, 0x80}, Int32(i)});
    data = Concat({data, NewClass(1, "CNoSuchClass"), {0x02, 0x00}, {0x06, 0x00}});

    Bytes copy(data);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    // Gives the memory file a path, so the test can check that the error names the file.
    file.SetFilePath(L"C:\\reports\\damaged.bin");
    CArchive ar(&file, CArchive::load);
    int cause = -1;
    CString reportedFile;
    // LoadCause would destroy its archive on return; here the same archive must be read again
    // after the error.
    try {
        ar.ReadObject(RUNTIME_CLASS(FzGroup));
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        reportedFile = e->m_strFileName;
        e->Delete();
    }
    EXPECT_EQ(cause, CArchiveException::badClass);
    // The group and its five leaves; the unknown class name produced no object.
    EXPECT_EQ(Born(), 6u);
    EXPECT_EQ(NotDestroyedOnce(), std::vector<size_t>{});
    EXPECT_STREQ(reportedFile, L"C:\\reports\\damaged.bin");
    EXPECT_STREQ(ar.m_strFileName, L"C:\\reports\\damaged.bin");
    // Reading goes on where the damage stopped; the freed objects are gone
    // from the load map and the failed object's schema is not left behind.
    EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
    // The tags name the group and a leaf that the failure freed. Their entries must answer null,
    // not the old addresses.
    EXPECT_EQ(ar.ReadObject(nullptr), nullptr);
    EXPECT_EQ(ar.ReadObject(nullptr), nullptr);
    // Both two-byte tags were consumed, so the failed read had stopped right after the unknown
    // class name.
    EXPECT_TRUE(ar.IsBufferEmpty());
}


// Stored state: each object read has one owner, the reader it is handed to.
TEST_F(ArchiveFailedRead, AnArchiveOfOwnedObjectsRefusesEveryObjectMetTwiceAndFreesWhatItMade)
{
    // The outer group (object index 2), its leaves from index 4 on.
    const Bytes leaf = Concat({NewClass(1, "FzLeaf"), Int32(7)});
    struct Case {
        const char* what;
        Bytes data;
        int sharedCause;   // without the rule: -1 when read whole
        size_t sharedBorn;
    };
    // In the last row the classes take indexes 1 and 3, the outer group 2, the leaf 4 and the
    // inner group 5, so 04 00 inside the inner group names the outer group's leaf. That makes
    // three objects.
    const Case cases[] = {
        // A group whose list names the group itself, then the end of the
        // data: without the rule the group is left alive.
        {"a group naming itself, then the end", Concat({NewClass(1, "FzGroup"), {0x02, 0x00}, {0x02, 0x00}}),
         CArchiveException::endOfFile, 1},
        {"a group naming itself, whole", Concat({NewClass(1, "FzGroup"), {0x01, 0x00}, {0x02, 0x00}}), -1, 1},
        {"one leaf listed twice", Concat({NewClass(1, "FzGroup"), {0x02, 0x00}, leaf, {0x04, 0x00}}), -1, 2},
        {"an inner group naming the outer one", GroupInGroup(1, 1, {0x02, 0x00}), -1, 2},
        {"an inner group naming the outer one, cut", GroupInGroup(2, 1, {0x02, 0x00}), CArchiveException::endOfFile,
         2},
        {"a leaf listed again in an inner group",
         Concat({NewClass(1, "FzGroup"), {0x02, 0x00}, leaf, {0x01, 0x80}, {0x01, 0x00}, {0x04, 0x00}}), -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the rule the shapes read, or fail leaving objects alive.
        LifeTally::Get().Reset();
        CObject* shared = nullptr;
        EXPECT_EQ(LoadCause(c.data, [&](CArchive& ar) { shared = ar.ReadObject(RUNTIME_CLASS(FzGroup)); }),
                  c.sharedCause);
        EXPECT_EQ(Born(), c.sharedBorn);
        // Some rows leave a cycle or a leaf with two owners; this empties the lists before
        // deleting, so each object goes once.
        FreeLeftovers();

        LifeTally::Get().Reset();
        CObject* owned = nullptr;
        // The same bytes again, now with the owned-objects mode. The repeated tag stands before
        // the end of the data, so even the cut rows report badIndex and not endOfFile.
        EXPECT_EQ(LoadCause(c.data, [&](CArchive& ar) { owned = ar.ReadObject(RUNTIME_CLASS(FzGroup)); },
                            CArchive::bOwnedObjects),
                  CArchiveException::badIndex);
        EXPECT_EQ(owned, nullptr);
        // The refused tag comes after the last new object in each row, so the count matches the
        // first reading.
        EXPECT_EQ(Born(), c.sharedBorn);
        // Here no survivors are accepted, not even for the rows that leave objects alive without
        // the rule.
        EXPECT_EQ(NotDestroyedOnce(), std::vector<size_t>{});
    }
}

TEST_F(ArchiveFailedRead, AnArchiveOfOwnedObjectsReadsTreesAndNullsAsStored)
{
    const Bytes stored = NestedLists();
    LifeTally::Get().Reset();
    CObject* pOb = nullptr;
    // The data repeats class tags for its groups and leaves; the rule concerns objects, so those
    // must still be accepted.
    ASSERT_EQ(LoadCause(stored, [&](CArchive& ar) { pOb = ar.ReadObject(RUNTIME_CLASS(FzGroup)); },
                        CArchive::bOwnedObjects),
              -1);
    EXPECT_EQ(Born(), 7u);
    delete pOb;
    EXPECT_EQ(NotDestroyedOnce(), std::vector<size_t>{});
    // Every cut frees each object once.
    for (size_t n = 0; n < stored.size(); ++n) {
        LifeTally::Get().Reset();
        const Bytes cut(stored.begin(), stored.begin() + static_cast<ptrdiff_t>(n));
        EXPECT_EQ(LoadCause(cut, [&](CArchive& ar) { pOb = ar.ReadObject(RUNTIME_CLASS(FzGroup)); },
                            CArchive::bOwnedObjects),
                  CArchiveException::endOfFile)
            << n;
        EXPECT_EQ(NotDestroyedOnce(), std::vector<size_t>{}) << n << " bytes";
    }
    // Null tags name no object: a list of nulls reads.
    CObList nulls;
    // A count of 2 followed by two null tags. Null may repeat, because it refers to no entry.
    EXPECT_EQ(LoadCause({0x02, 0x00, 0x00, 0x00, 0x00, 0x00}, [&](CArchive& ar) { nulls.Serialize(ar); },
                        CArchive::bOwnedObjects),
              -1);
    EXPECT_EQ(nulls.GetCount(), 2);
}

TEST(ArchiveDamage, ACountAboveItsReadersLimitIsRefused)
{
    struct Case { Bytes data; DWORD_PTR max; int cause; DWORD_PTR read; };
    // The limit is inclusive: 16 passes a limit of 16 and 17 does not. The six-byte rows hold
    // 0x10000 in the long form, refused at 0xFFFF and accepted at 0x10000. One byte is too short
    // even for the WORD.
    const Case cases[] = {
        {{0x10, 0x00}, 16, -1, 16},
        {{0x11, 0x00}, 16, CArchiveException::badIndex, 0},
        {{0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}, 0xFFFF, CArchiveException::badIndex, 0},
        {{0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}, 0x10000, -1, 0x10000},
        {{0x05}, 16, CArchiveException::endOfFile, 0},
    };
    for (const Case& c : cases) {
        DWORD_PTR read = 0;
        EXPECT_EQ(LoadCause(c.data, [&](CArchive& ar) { read = ar.ReadCount(c.max); }), c.cause) << c.max;
        // On a refusal ReadCount throws before the assignment, so the value stays 0.
        EXPECT_EQ(read, c.read) << c.max;
    }
}

} // namespace
