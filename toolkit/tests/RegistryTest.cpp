// The toolkit's registry access: the stored bytes of every value form, reads
// of damaged values, read-only mode and key deletion. Each test works below
// a key of its own, so that none sees another's leftovers.

#include "toolkit/docking/ZYSPRegistry.h"

#include "classlib/Archive.h"
#include "classlib/WinApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Checks the registry accessor CZYSPRegistry against the live registry, along with
// BuildRegistryPath and CZYSPRegistryHolder. The fixture makes a fresh key under
// HKEY_CURRENT_USER, leaves m_registry open on it and deletes the tree afterwards. Stored, Store,
// ValueCount and KeyPresent go round the accessor with plain Win32 calls, so writes are judged by
// their raw bytes and reads can be fed malformed values. CRegistrySample is the serializable
// object that passes through the object and object-list forms, and Le32 and Join build the
// expected byte sequences.
class CRegistrySample : public CObject {
    DECLARE_SERIAL(CRegistrySample)
public:
    // Loading an object by its stored class name creates it through this constructor before
    // Serialize fills it, so DECLARE_SERIAL classes need one without arguments.
    CRegistrySample() = default;
    CRegistrySample(LONG number, WORD flags) : m_number(number), m_flags(flags) {}
    // Stores six bytes, the LONG and then the WORD. Both branches must keep the same order and
    // widths, and the byte sequences expected further down depend on them too.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_number << m_flags;
        else
            ar >> m_number >> m_flags;
    }
    LONG m_number = 0;
    WORD m_flags = 0;
};

// The schema number 1 becomes part of each record stored with its class, as the bytes 01 00 after
// the new-class tag. Changing it changes the expected sampleClass bytes.
IMPLEMENT_SERIAL(CRegistrySample, CObject, 1)

namespace {

using Bytes = std::vector<BYTE>;

// Ends in a backslash because the test name is appended directly. The path is relative to
// HKEY_CURRENT_USER, which an ordinary user may write.
const wchar_t kTestRoot[] = L"Software\\QuilletTests\\ToolkitRegistry\\";

// Only valid while a test runs, since current_test_info() returns null otherwise; SetUp is such a
// place. The suite name is not part of the path, so a second suite using this helper with an equal
// test name would share the key. A '/' as found in parameterized test names becomes '_'.
std::wstring TestKeyPath()
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::wstring name;
    for (const char* p = info->name(); *p; ++p)
        name += static_cast<wchar_t>(*p == '/' ? '_' : *p);
    return kTestRoot + name;
}

class RegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = TestKeyPath();
        // Clears what an aborted earlier run may have left. The result is ignored because the key
        // is normally absent and the call then fails.
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        // CreateKey also makes the new key the accessor's current one, so the tests can write
        // values straight away.
        ASSERT_TRUE(m_registry.CreateKey(m_path.c_str()));
    }
    void TearDown() override
    {
        // Closing comes first because Windows keeps a deleted key until its last open handle is
        // gone.
        m_registry.Close();
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
    }

    // The value as stored, read past the accessor.
    bool Stored(const wchar_t* name, DWORD& type, Bytes& bytes)
    {
        // The first call passes no buffer and only learns the size; the second fetches the data. A
        // missing value already fails the first call and gives false.
        DWORD size = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, m_path.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size)
            != ERROR_SUCCESS)
            return false;
        bytes.assign(size, 0);
        return RegGetValueW(HKEY_CURRENT_USER, m_path.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type,
                            bytes.data(), &size) == ERROR_SUCCESS;
    }
    // Writes any type with any bytes, even pairs the accessor would not produce. It returns void
    // because ASSERT_EQ needs that; a failure ends this helper but not the calling test.
    void Store(const wchar_t* name, DWORD type, const Bytes& bytes)
    {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, m_path.c_str(), name, type, bytes.data(),
                                  static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
    }
    // Counts the values directly in the test's key, not its subkeys. A key that cannot be opened
    // also gives 0.
    DWORD ValueCount()
    {
        HKEY key = nullptr;
        DWORD count = 0;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, m_path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
            RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                             nullptr, nullptr);
            RegCloseKey(key);
        }
        return count;
    }
    // Takes a path below HKEY_CURRENT_USER, not one relative to m_path. Any failure to open counts
    // as absent.
    bool KeyPresent(const std::wstring& path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    std::wstring m_path;
    // The first flag chooses between the user's and the machine's root, the second is read-only
    // mode; here it is the user's root with writing allowed.
    CZYSPRegistry m_registry{FALSE, FALSE};
};

// Little-endian, lowest byte first: 0x01020304 becomes 04 03 02 01.
Bytes Le32(std::initializer_list<DWORD> values)
{
    Bytes bytes;
    for (DWORD v : values)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<BYTE>(v >> shift));
    return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

// All rows write to one key under different names, and each is read back through Stored. The bytes
// are a storage format: a change here means that values already saved by users would no longer
// read the same.
TEST_F(RegistryTest, EveryValueFormStoresItsExactBytes)
{
    // The bytes of both numbers differ from one another, so a swapped byte order or field order
    // shows up in the comparison.
    CRegistrySample sample(0x01020304, 0xBEEF);
    CWordArray words;
    words.Add(1);
    words.Add(0x0203);
    CByteArray byteArray;
    byteArray.Add(9);
    byteArray.Add(8);
    CDWordArray dwords;
    dwords.Add(0xAABBCCDD);
    CStringArray strings;
    strings.Add(L"a");
    CStringList stringList;
    stringList.AddTail(L"bc");
    CObList objects;
    objects.AddTail(&sample);
    const BYTE block[] = {1, 2, 3};
    const Bytes sampleData = Join({Le32({0x01020304}), {0xEF, 0xBE}});
    // The archive form of an object with its class: the new-class tag FF FF, schema 1, the name
    // length 15, the 15 name characters without a terminator, then the object's own six bytes.
    const Bytes sampleClass = Join({{0xFF, 0xFF, 0x01, 0x00, 15, 0x00},
                                    Bytes{'C', 'R', 'e', 'g', 'i', 's', 't', 'r', 'y', 'S', 'a', 'm', 'p', 'l', 'e'},
                                    sampleData});

    // The value name stands twice in a row, once here and once inside the lambda, and the two must
    // agree or Stored looks for a value that was not written.
    struct Case {
        const wchar_t* name;
        std::function<BOOL(CZYSPRegistry&)> write;
        DWORD type;
        Bytes bytes;
    };
    // Counts differ in width: the word array has a four-byte count, the other collections a
    // two-byte one. A point is stored like a DWORD array of five entries, x, y and three zeros.
    // Strings in a collection carry the mark FF FE FF, a character count and UTF-16 text, so "a"
    // is FF FE FF 01 61 00. The casts on sample pick the overload: a reference stores the data
    // alone, a pointer stores the class as well.
    const Case cases[] = {
        {L"Int", [](CZYSPRegistry& r) { return r.Write(L"Int", -5); }, REG_DWORD, {0xFB, 0xFF, 0xFF, 0xFF}},
        {L"Dword", [](CZYSPRegistry& r) { return r.Write(L"Dword", DWORD{0x01020304}); }, REG_DWORD,
         {4, 3, 2, 1}},
        {L"String", [](CZYSPRegistry& r) { return r.Write(L"String", L"Ab"); }, REG_SZ,
         {'A', 0, 'b', 0, 0, 0}},
        {L"Empty", [](CZYSPRegistry& r) { return r.Write(L"Empty", L""); }, REG_SZ, {0, 0}},
        {L"Block", [&](CZYSPRegistry& r) { return r.Write(L"Block", block, 3); }, REG_BINARY, {1, 2, 3}},
        {L"Rect", [](CZYSPRegistry& r) { return r.Write(L"Rect", RECT{1, -2, 300, 4}); }, REG_BINARY,
         Le32({1, 0xFFFFFFFE, 300, 4})},
        {L"Point", [](CZYSPRegistry& r) { return r.Write(L"Point", POINT{7, -1}); }, REG_BINARY,
         Join({{5, 0}, Le32({7, 0xFFFFFFFF, 0, 0, 0})})},
        {L"Words", [&](CZYSPRegistry& r) { return r.Write(L"Words", words); }, REG_BINARY,
         Join({Le32({2}), {1, 0, 3, 2}})},
        {L"ByData", [&](CZYSPRegistry& r) { return r.Write(L"ByData", static_cast<CObject&>(sample)); },
         REG_BINARY, sampleData},
        {L"WithClass", [&](CZYSPRegistry& r) { return r.Write(L"WithClass", static_cast<CObject*>(&sample)); },
         REG_BINARY, sampleClass},
        {L"Bytes", [&](CZYSPRegistry& r) { return r.Write(L"Bytes", byteArray); }, REG_BINARY, {2, 0, 9, 8}},
        {L"Dwords", [&](CZYSPRegistry& r) { return r.Write(L"Dwords", dwords); }, REG_BINARY,
         Join({{1, 0}, Le32({0xAABBCCDD})})},
        {L"Strings", [&](CZYSPRegistry& r) { return r.Write(L"Strings", strings); }, REG_BINARY,
         {1, 0, 0xFF, 0xFE, 0xFF, 1, 'a', 0}},
        {L"StringList", [&](CZYSPRegistry& r) { return r.Write(L"StringList", stringList); }, REG_BINARY,
         {1, 0, 0xFF, 0xFE, 0xFF, 2, 'b', 0, 'c', 0}},
        {L"Objects", [&](CZYSPRegistry& r) { return r.Write(L"Objects", objects); }, REG_BINARY,
         Join({{1, 0}, sampleClass})},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.write(m_registry)) << c.name;
        DWORD type = 0;
        Bytes bytes;
        ASSERT_TRUE(Stored(c.name, type, bytes)) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
    }
    // The list points at an object on the stack. RemoveAll drops the pointer and deletes nothing.
    objects.RemoveAll();
}

// Everything is written first and read afterwards, so a read cannot profit from the write just
// before it. The values probe the edges: negative numbers, a DWORD with its top bit set, the
// largest WORD, a coordinate beyond 16 bits and a non-ASCII letter.
TEST_F(RegistryTest, EveryValueFormReadsBackWhatWasWritten)
{
    ASSERT_TRUE(m_registry.Write(L"Int", -5));
    ASSERT_TRUE(m_registry.Write(L"Dword", DWORD{0xFFFFFFF0}));
    ASSERT_TRUE(m_registry.Write(L"String", L"Schön"));
    ASSERT_TRUE(m_registry.Write(L"Rect", RECT{-10, 20, 30, 40}));
    ASSERT_TRUE(m_registry.Write(L"Point", POINT{-7, 1234567}));
    CWordArray words;
    words.Add(65535);
    words.Add(7);
    ASSERT_TRUE(m_registry.Write(L"Words", words));
    CRegistrySample sample(-42, 3);
    ASSERT_TRUE(m_registry.Write(L"ByData", static_cast<CObject&>(sample)));
    ASSERT_TRUE(m_registry.Write(L"WithClass", static_cast<CObject*>(&sample)));
    CStringList list;
    list.AddTail(L"one");
    list.AddTail(L"two");
    ASSERT_TRUE(m_registry.Write(L"List", list));
    CRegistrySample second(5, 1);
    CObList objects;
    objects.AddTail(&sample);
    objects.AddTail(&second);
    ASSERT_TRUE(m_registry.Write(L"Objects", objects));
    // A list naming one object twice: a reader that owns what it reads
    // would free it twice.
    CObList twice;
    // The archive stores the second mention as a reference to the first object, so a plain load
    // would return one pointer at two places. The last read of this test expects a refusal.
    twice.AddTail(&sample);
    twice.AddTail(&sample);
    ASSERT_TRUE(m_registry.Write(L"Twice", twice));
    objects.RemoveAll();
    twice.RemoveAll();

    int number = 0;
    EXPECT_TRUE(m_registry.Read(L"Int", number));
    EXPECT_EQ(number, -5);
    DWORD dword = 0;
    EXPECT_TRUE(m_registry.Read(L"Dword", dword));
    EXPECT_EQ(dword, 0xFFFFFFF0u);
    CString text;
    EXPECT_TRUE(m_registry.Read(L"String", text));
    EXPECT_STREQ(text, L"Schön");
    RECT rect = {};
    EXPECT_TRUE(m_registry.Read(L"Rect", rect));
    EXPECT_EQ(rect.left, -10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 30);
    EXPECT_EQ(rect.bottom, 40);
    POINT point = {};
    EXPECT_TRUE(m_registry.Read(L"Point", point));
    EXPECT_EQ(point.x, -7);
    EXPECT_EQ(point.y, 1234567);
    CWordArray readWords;
    readWords.Add(99);   // emptied before loading
    EXPECT_TRUE(m_registry.Read(L"Words", readWords));
    ASSERT_EQ(readWords.GetSize(), 2);
    EXPECT_EQ(readWords[0], 65535);
    EXPECT_EQ(readWords[1], 7);
    CRegistrySample byData;
    EXPECT_TRUE(m_registry.Read(L"ByData", static_cast<CObject&>(byData)));
    EXPECT_EQ(byData.m_number, -42);
    EXPECT_EQ(byData.m_flags, 3);
    // Read creates the object and hands it to the caller, who deletes it.
    CObject* created = nullptr;
    EXPECT_TRUE(m_registry.Read(L"WithClass", created));
    // Gives null for a null pointer as well as for an object of another class, so the one
    // assertion below covers both.
    auto* withClass = DYNAMIC_DOWNCAST(CRegistrySample, created);
    ASSERT_NE(withClass, nullptr);
    EXPECT_EQ(withClass->m_number, -42);
    delete created;
    CStringList readList;
    readList.AddTail(L"stale");
    EXPECT_TRUE(m_registry.Read(L"List", readList));
    ASSERT_EQ(readList.GetCount(), 2);
    EXPECT_STREQ(readList.GetHead(), L"one");
    EXPECT_STREQ(readList.GetTail(), L"two");
    CObList readObjects;
    // Must come from the heap, since Read deletes the elements a list holds before it loads.
    readObjects.AddTail(new CRegistrySample(1, 1));   // deleted before loading
    EXPECT_TRUE(m_registry.Read(L"Objects", readObjects));
    ASSERT_EQ(readObjects.GetCount(), 2);
    // Two stored objects must come back as two separate ones; otherwise the deletes below would
    // free one object twice.
    EXPECT_NE(readObjects.GetHead(), readObjects.GetTail());
    EXPECT_EQ(static_cast<CRegistrySample*>(readObjects.GetHead())->m_number, -42);
    EXPECT_EQ(static_cast<CRegistrySample*>(readObjects.GetTail())->m_number, 5);
    delete readObjects.GetHead();
    delete readObjects.GetTail();
    readObjects.RemoveAll();
    CObList readTwice;
    EXPECT_FALSE(m_registry.Read(L"Twice", readTwice)) << "one object met twice is refused";
    EXPECT_TRUE(readTwice.IsEmpty());
}

// What a failed read leaves behind depends on the target. RECT, POINT and DWORD keep their old
// content, a string becomes empty, and a block's pointer and size are reset to null and 0. Two odd
// strings are no failures at all: one without a terminator and one of zero bytes.
TEST_F(RegistryTest, DamagedOrMissingValuesReadAsFailuresAndKeepTheTarget)
{
    Store(L"NoNul", REG_SZ, {'a', 0, 'b', 0, 'c', 0});
    Store(L"EmptyString", REG_SZ, {});
    // Eight bytes where a RECT takes sixteen.
    Store(L"ShortRect", REG_BINARY, Le32({1, 2}));
    Store(L"PointAsDword", REG_DWORD, Le32({5}));
    // A count of one with one DWORD, while the writer stores a point with five.
    Store(L"OnePoint", REG_BINARY, Join({{1, 0}, Le32({5})}));
    // The count claims 0x7FFFFFFF words but a single one follows. Such a count has to be checked
    // against the stored size before memory is reserved for it. The next value has a count that is
    // -1 when read as signed.
    Store(L"HugeWords", REG_BINARY, Join({Le32({0x7FFFFFFF}), {1, 0}}));
    Store(L"NegativeWords", REG_BINARY, Le32({0xFFFFFFFF}));
    // Eight bytes and, in the next value, two: one more and one less than the four a DWORD takes,
    // both stored as REG_BINARY.
    Store(L"LongDword", REG_BINARY, Le32({1, 2}));
    Store(L"ShortDword", REG_BINARY, {1, 2});
    // A well-formed class header, with tag, schema 1 and name length 3, for a class CXy that
    // cannot be created by name.
    Store(L"UnknownClass", REG_BINARY, {0xFF, 0xFF, 1, 0, 3, 0, 'C', 'X', 'y', 0, 0, 0, 0});
    Store(L"EmptyBlock", REG_BINARY, {});

    CString text(L"stale");
    EXPECT_TRUE(m_registry.Read(L"NoNul", text));
    EXPECT_STREQ(text, L"abc");
    text = L"stale";
    EXPECT_TRUE(m_registry.Read(L"EmptyString", text));
    EXPECT_STREQ(text, L"");
    text = L"stale";
    EXPECT_FALSE(m_registry.Read(L"Missing", text));
    EXPECT_STREQ(text, L"");

    RECT rect = {1, 2, 3, 4};
    EXPECT_FALSE(m_registry.Read(L"ShortRect", rect));
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.bottom, 4);
    POINT point = {8, 9};
    EXPECT_FALSE(m_registry.Read(L"PointAsDword", point));
    EXPECT_FALSE(m_registry.Read(L"OnePoint", point));
    EXPECT_FALSE(m_registry.Read(L"Missing", point));
    // Checked once after three failed reads, so none of them may have touched the point.
    EXPECT_EQ(point.x, 8);
    EXPECT_EQ(point.y, 9);
    CWordArray words;
    EXPECT_FALSE(m_registry.Read(L"HugeWords", words));
    EXPECT_FALSE(m_registry.Read(L"NegativeWords", words));
    EXPECT_EQ(words.GetSize(), 0);
    DWORD dword = 77;
    EXPECT_FALSE(m_registry.Read(L"LongDword", dword));
    EXPECT_FALSE(m_registry.Read(L"ShortDword", dword));
    EXPECT_FALSE(m_registry.Read(L"Missing", dword));
    EXPECT_EQ(dword, 77u);
    CObject* object = nullptr;
    EXPECT_FALSE(m_registry.Read(L"UnknownClass", object));
    EXPECT_EQ(object, nullptr);
    // Neither start value is a plausible result, so the null and 0 checked below can only come
    // from Read. The pointer is never dereferenced.
    BYTE* data = reinterpret_cast<BYTE*>(1);
    UINT size = 5;
    EXPECT_FALSE(m_registry.Read(L"EmptyBlock", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    CRegistrySample sample(5, 5);
    // The two stored bytes run out inside the LONG that Serialize loads first, and this must come
    // back as FALSE rather than as an exception.
    EXPECT_FALSE(m_registry.Read(L"ShortDword", static_cast<CObject&>(sample)));
}

TEST_F(RegistryTest, ReadOnlyModeRefusesEveryWrite)
{
    // Made while writing is still allowed, so that the refused deletion below has an existing key
    // to aim at.
    ASSERT_TRUE(m_registry.CreateKey(L"Child"));
    m_registry.Close();
    CZYSPRegistry reader(FALSE, TRUE);
    ASSERT_TRUE(reader.Open(m_path.c_str()));

    CRegistrySample sample;
    CObList objects;
    CWordArray words;
    CByteArray bytes;
    CDWordArray dwords;
    CStringArray strings;
    CStringList list;
    const BYTE block[] = {1};
    struct Case {
        const wchar_t* name;
        std::function<BOOL()> write;
    };
    // The value rows share the name "v", so a single successful write would raise the value count
    // from 0 to 1. Empty arrays and lists are enough, because the refusal must not depend on the
    // content.
    const Case cases[] = {
        {L"object with class", [&] { return reader.Write(L"v", static_cast<CObject*>(&sample)); }},
        {L"object by data", [&] { return reader.Write(L"v", static_cast<CObject&>(sample)); }},
        {L"object list", [&] { return reader.Write(L"v", objects); }},
        {L"block", [&] { return reader.Write(L"v", block, 1); }},
        {L"point", [&] { return reader.Write(L"v", POINT{1, 2}); }},
        {L"rect", [&] { return reader.Write(L"v", RECT{1, 2, 3, 4}); }},
        {L"words", [&] { return reader.Write(L"v", words); }},
        {L"bytes", [&] { return reader.Write(L"v", bytes); }},
        {L"dwords", [&] { return reader.Write(L"v", dwords); }},
        {L"strings", [&] { return reader.Write(L"v", strings); }},
        {L"string list", [&] { return reader.Write(L"v", list); }},
        {L"string", [&] { return reader.Write(L"v", L"text"); }},
        {L"dword", [&] { return reader.Write(L"v", DWORD{1}); }},
        {L"int", [&] { return reader.Write(L"v", 1); }},
        {L"create key", [&] { return reader.CreateKey(L"New"); }},
        {L"delete key", [&] { return reader.DeleteKey((m_path + L"\\Child").c_str()); }},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.write()) << c.name;
    EXPECT_EQ(ValueCount(), 0u);
    EXPECT_TRUE(KeyPresent(m_path + L"\\Child"));
    EXPECT_FALSE(KeyPresent(m_path + L"\\New"));

    // The key itself was opened for reading only.
    const DWORD one = 1;
    // Goes past the accessor with its own handle. The write must fail in Windows as well, which
    // shows that the handle lacks write access and that the mode is more than a flag checked in
    // Write.
    EXPECT_NE(RegSetValueExW(reader.GetCurrentKey(), L"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    CStringArray keys;
    // Reading still works in this mode, and the listing confirms that "New" was not created.
    EXPECT_TRUE(reader.EnumKeys(keys));
    ASSERT_EQ(keys.GetSize(), 1);
    EXPECT_STREQ(keys[0], L"Child");
}

TEST_F(RegistryTest, OpenDropsATrailingBackslashAndNestsBelowTheCurrentKey)
{
    // Creates both levels and moves the accessor to Inner, so the value below lands there and not
    // in Outer.
    ASSERT_TRUE(m_registry.CreateKey(L"Outer\\Inner"));
    ASSERT_TRUE(m_registry.Write(L"Here", 1));
    m_registry.Close();

    CZYSPRegistry registry(FALSE, FALSE);
    ASSERT_TRUE(registry.Open((m_path + L"\\").c_str()));
    EXPECT_TRUE(registry.KeyExists(L"Outer\\"));
    // Names are looked up directly below the current key; Inner lies one level deeper.
    EXPECT_FALSE(registry.KeyExists(L"Inner"));
    // A failed Open leaves the current key in place: the next line still finds Outer below it.
    EXPECT_FALSE(registry.Open(L"Missing"));
    ASSERT_TRUE(registry.Open(L"Outer\\"));
    ASSERT_TRUE(registry.Open(L"Inner"));
    EXPECT_TRUE(registry.ValueExists(L"Here"));
    EXPECT_FALSE(registry.ValueExists(L"There"));
    CStringArray names;
    EXPECT_TRUE(registry.EnumValues(names));
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_STREQ(names[0], L"Here");
    EXPECT_TRUE(registry.DeleteValue(L"Here"));
    CStringArray none;
    // Listing returns FALSE when there is nothing to list. The only value has just been deleted,
    // and Inner has no subkeys.
    EXPECT_FALSE(registry.EnumValues(none));
    EXPECT_FALSE(registry.EnumKeys(none));
}

TEST_F(RegistryTest, DeleteKeyRemovesANestedTree)
{
    // A fresh accessor for each path, because CreateKey moves the accessor into the new key and
    // the next path would nest below it.
    for (const wchar_t* sub : {L"Tree\\A\\A1\\A11", L"Tree\\A\\A2", L"Tree\\B", L"Keep"}) {
        CZYSPRegistry registry(FALSE, FALSE);
        ASSERT_TRUE(registry.Open(m_path.c_str()));
        ASSERT_TRUE(registry.CreateKey(sub));
        ASSERT_TRUE(registry.Write(L"Value", 1));
    }
    // DeleteKey takes the path from the root, not from the current key, and accepts a trailing
    // backslash.
    EXPECT_TRUE(m_registry.DeleteKey((m_path + L"\\Tree\\").c_str()));
    EXPECT_FALSE(KeyPresent(m_path + L"\\Tree"));
    EXPECT_TRUE(KeyPresent(m_path + L"\\Keep"));
    EXPECT_FALSE(m_registry.DeleteKey((m_path + L"\\Tree").c_str()));
    // An empty path is refused rather than taken to mean the root itself.
    EXPECT_FALSE(m_registry.DeleteKey(L""));
}

// Relies on the subkeys being met in the order A, B, C: A goes, B stops the deletion, and C and
// the parent stay.
TEST_F(RegistryTest, DeleteKeyStopsAtASubKeyThatCannotBeDeleted)
{
    for (const wchar_t* sub : {L"Tree\\A", L"Tree\\C"}) {
        CZYSPRegistry registry(FALSE, FALSE);
        ASSERT_TRUE(registry.Open(m_path.c_str()));
        ASSERT_TRUE(registry.CreateKey(sub));
    }
    // B is a link to a key that does not exist, so it cannot be opened for deletion.
    const std::wstring locked = m_path + L"\\Tree\\B";
    HKEY key = nullptr;
    // A volatile key lives in memory only, so a link left by an aborted run does not outlast the
    // loaded user hive.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, locked.c_str(), 0, nullptr,
                              REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t target[] = L"\\Registry\\Machine\\Software\\QuilletTestsMissingLinkTarget";
    // A link target is stored without its terminating zero, hence the size less one character.
    ASSERT_EQ(RegSetValueExW(key, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(target),
                             sizeof target - sizeof(wchar_t)), ERROR_SUCCESS);
    RegCloseKey(key);
    // Confirms the precondition: an ordinary open follows the link to its missing target and
    // fails.
    ASSERT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, locked.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);

    EXPECT_FALSE(m_registry.DeleteKey((m_path + L"\\Tree").c_str()));
    EXPECT_FALSE(KeyPresent(m_path + L"\\Tree\\A"));   // deleted before B was met
    EXPECT_TRUE(KeyPresent(m_path + L"\\Tree\\C"));
    EXPECT_TRUE(KeyPresent(m_path + L"\\Tree"));

    // The link itself goes so that the fixture can remove the tree.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, locked.c_str(), REG_OPTION_OPEN_LINK, DELETE, &key), ERROR_SUCCESS);
    using NtDeleteKeyProc = LONG(WINAPI*)(HANDLE);
    // The Win32 delete functions take a path and would follow the link. NtDeleteKey deletes the
    // key behind an open handle, here the link itself opened with REG_OPTION_OPEN_LINK; it is
    // looked up at run time in ntdll.dll.
    const auto ntDeleteKey = reinterpret_cast<NtDeleteKeyProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
    ASSERT_NE(ntDeleteKey, nullptr);
    EXPECT_EQ(ntDeleteKey(key), 0);
    RegCloseKey(key);
}

TEST(RegistryPath, ExplicitPathWinsElseTheApplicationsKeyAndProfile)
{
    // Constructing the object makes it the current application, which is how BuildRegistryPath
    // finds it without an argument.
    CWinApp app(L"ToolkitTestApp");
    // The application object frees this string itself, so a replacement has to come from the same
    // allocator, through _wcsdup.
    free(const_cast<LPWSTR>(app.m_pszProfileName));
    app.m_pszProfileName = _wcsdup(L"Profile");
    EXPECT_STREQ(BuildRegistryPath(L"ZYSControlBars", L"SOFTWARE\\Q\\P\\Base\\"), L"SOFTWARE\\Q\\P\\Base\\");
    EXPECT_STREQ(BuildRegistryPath(L"ZYSControlBars", nullptr), L"SOFTWARE\\Profile\\ZYSControlBars\\");
    EXPECT_STREQ(BuildRegistryPath(L"ZYSControlBars", L""), L"SOFTWARE\\Profile\\ZYSControlBars\\");
    // Adds a level between SOFTWARE and the profile name. The call also replaces the profile name,
    // which is therefore set again below.
    app.SetRegistryKey(L"Quorvan");
    free(const_cast<LPWSTR>(app.m_pszProfileName));
    app.m_pszProfileName = _wcsdup(L"Quillet");
    EXPECT_STREQ(BuildRegistryPath(L"Settings", nullptr), L"SOFTWARE\\Quorvan\\Quillet\\Settings\\");
}

TEST(RegistryHolder, CreatesOneAccessorOnFirstUse)
{
    CZYSPRegistryHolder holder;
    CZYSPRegistry* first = holder.Create(FALSE, TRUE);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsReadOnly());
    EXPECT_EQ(first->GetCurrentKey(), HKEY_CURRENT_USER);
    // The flags count only on the first call; later ones return the existing accessor unchanged,
    // still read-only and at the user's root.
    EXPECT_EQ(holder.Create(TRUE, FALSE), first);
    EXPECT_TRUE(first->IsReadOnly());
    CZYSPRegistryHolder admin;
    EXPECT_EQ(admin.Create(TRUE, FALSE)->GetCurrentKey(), HKEY_LOCAL_MACHINE);
}
