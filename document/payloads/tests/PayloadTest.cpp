// The clipboard and drag payloads: their exact blobs, round trips, and
// damaged or truncated blobs from elsewhere refused as a whole.

#include "ModelFixtures.h"
#include "PayloadFixtures.h"

#include "base/io/BlockArchive.h"
#include "base/richtext/IndexDecoder.h"
#include "document/payloads/FileNamesData.h"
#include "document/payloads/PicturesData.h"
#include "document/payloads/SectionData.h"

#include <functional>
#include <memory>

namespace {

// Bytes [from, end) of a blob.
std::vector<uint8_t> Tail(const std::vector<uint8_t>& bytes, size_t from)
{
    return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

// ---- file names -----------------------------------------------------------

TEST(FileNamesPayload, StoresBlockThreeWithCountAndPaths)
{
    // No paths is still a valid payload: the block holds a count of 0 and storing succeeds, unlike
    // a section payload without a section.
    struct Case {
        const char* name;
        std::vector<std::wstring> paths;
    } cases[] = {
        {"no paths", {}},
        {"two paths", {L"C:\\Pictures\\a.jpg", L"D:\\Stra\u00DFe\\b c.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GoldenBytes golden;
        const size_t block = golden.BeginContainer(3);
        golden.Int(static_cast<int32_t>(c.paths.size()));
        for (const auto& path : c.paths)
            golden.String(path);
        golden.EndContainer(block);

        // Storing and loading are each held against the hand-built bytes rather than against each
        // other, so a mistake made alike in both would still show.
        CKavFileNamesData payload(&c.paths);
        bool stored = false;
        EXPECT_EQ(StoreBlob(payload, &stored), golden.Bytes());
        EXPECT_TRUE(stored);

        CKavFileNamesData received;
        ASSERT_TRUE(LoadBlob(golden.Bytes(), received));
        EXPECT_EQ(received.GetPaths(), c.paths);
    }
}

// ---- pictures -------------------------------------------------------------

class PicturesPayload : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The section has no document and no parent, so the fixture alone is responsible for
        // taking it apart in TearDown.
        section = new CKavSection(nullptr, L"s");
        for (int i = 0; i < 6; ++i)
            AddPicture(paths, section, L"C:\\p\\" + std::to_wstring(i) + L".jpg", L"picture " + std::to_wstring(i));
        // Picture 2 gets settings of its own, and both position lists used below include it, so a
        // field stored in the wrong place or dropped has a chance to show.
        CKavPicture& second = *section->GetPictures()[2];
        second.SetUseDescription(1);
        second.SetShow(false);
        second.SetGrayscale(0);
        second.SetNewPage(true);
        second.SetAngle(270);
    }
    // Section and pictures hold counted references to each other. Detach breaks that cycle;
    // releasing the pointer alone would leave them alive for LiveObjectCheck to find.
    void TearDown() override { section->Detach(); }

    // Members are destroyed in reverse order, so the check runs after the section pointer and the
    // paths are gone.
    LiveObjectCheck leaks;
    FakeImagePaths paths;
    CQVRefPtr<CKavSection> section;
};

TEST_F(PicturesPayload, StoresPicturesThenPositions)
{
    // Gaps between the positions make sure that the pictures are chosen by position and not simply
    // from the front.
    const CKavSection::PositionList positions = {0, 2, 5};
    CKavSection::PictureList taken;
    section->GetPicturesAt(positions, taken);

    GoldenBytes golden;
    const size_t pictures = golden.BeginContainer(2);
    golden.Int(3);
    // The order of the fields is the stored format: description, use of the description, show,
    // grayscale, new page, angle, then the file path. Flags with a yes or no take one byte,
    // numbers four.
    for (int32_t p : positions) {
        const CKavPicture& picture = *section->GetPictures()[static_cast<size_t>(p)];
        golden.String(picture.GetDescription());
        golden.Int(picture.GetUseDescription());
        golden.Byte(picture.GetShow() ? 1 : 0);
        golden.Int(picture.GetGrayscale());
        golden.Byte(picture.GetNewPage() ? 1 : 0);
        golden.Int(picture.GetAngle());
        golden.String(L"C:\\p\\" + std::to_wstring(p) + L".jpg");
    }
    golden.EndContainer(pictures);
    const size_t positionBlock = golden.BeginContainer(4);
    // The offset of the second block is known only once it has begun, so the first header is
    // patched afterwards.
    golden.SetNextSibling(pictures, positionBlock);
    // The count of 3 comes first, then the three positions.
    for (int32_t value : {3, 0, 2, 5})
        golden.Int(value);
    golden.EndContainer(positionBlock);

    CKavPicturesData payload(&taken, false, &positions);
    EXPECT_EQ(StoreBlob(payload), golden.Bytes());
}

TEST_F(PicturesPayload, LoadsParentlessCopiesWithTheSameImages)
{
    const CKavSection::PositionList positions = {2, 4};
    CKavSection::PictureList taken;
    section->GetPicturesAt(positions, taken);
    CKavPicturesData payload(&taken, false, &positions);
    const std::vector<uint8_t> blob = StoreBlob(payload);

    CKavPicturesData received;
    ASSERT_TRUE(LoadBlob(blob, received));
    ASSERT_EQ(received.GetPictures().size(), 2u);
    EXPECT_EQ(received.GetPositions(), positions);
    for (size_t i = 0; i < taken.size(); ++i) {
        const CKavPicture& sent = *taken[i];
        const CKavPicture& got = *received.GetPictures()[i];
        // Loading must build new pictures. Comparing addresses catches a payload that merely hands
        // back the ones it was given.
        EXPECT_NE(&sent, &got);
        // A received picture belongs to no section until the receiver inserts it.
        EXPECT_FALSE(got.GetParent());
        EXPECT_EQ(got.GetImageId(), sent.GetImageId());
        EXPECT_EQ(got.GetDescription(), sent.GetDescription());
        EXPECT_EQ(got.GetUseDescription(), sent.GetUseDescription());
        EXPECT_EQ(got.GetShow(), sent.GetShow());
        EXPECT_EQ(got.GetGrayscale(), sent.GetGrayscale());
        EXPECT_EQ(got.GetNewPage(), sent.GetNewPage());
        EXPECT_EQ(got.GetAngle(), sent.GetAngle());
    }
}

TEST_F(PicturesPayload, AnUnregisteredPathGetsANewImageId)
{
    // The payload lives only inside the lambda, so nothing but the bytes reaches the receiving
    // half of the test.
    CKavSection::PictureList taken = {section->GetPictures()[1]};
    const std::vector<uint8_t> blob = [&] {
        CKavPicturesData payload(&taken, false, nullptr);
        return StoreBlob(payload);
    }();
    // The receiving program has never seen the file.
    FakeImagePaths receiver;
    receiver.AddImageFile(L"C:\\other.jpg");
    CKavPicturesData received;
    ASSERT_TRUE(LoadBlob(blob, received));
    ASSERT_EQ(received.GetPictures().size(), 1u);
    // An image id has meaning only in the program that gave it. The blob carries the path instead,
    // and the check goes through the path, not the number.
    EXPECT_EQ(receiver.GetImagePath(received.GetPictures()[0]->GetImageId()), L"C:\\p\\1.jpg");
}

TEST_F(PicturesPayload, OwnedPicturesAreDetachedWithThePayload)
{
    // Cut pictures still point at their old section; the owning payload breaks that link.
    CQVRefPtr<CKavSection> old(new CKavSection(nullptr, L"old"));
    // The local pointer already accounts for this count; the test looks only at what the picture
    // adds and gives back.
    const int32_t unreferenced = old->GetRefCount();
    // A picture made with a parent holds a counted reference to it, which the next line confirms.
    CKavSection::PictureList cut = {CQVRefPtr<CKavPicture>(new CKavPicture(old))};
    ASSERT_EQ(old->GetRefCount(), unreferenced + 1);
    {
        CKavPicturesData payload(&cut, true, nullptr);
        // With the list emptied, only the payload can still hold the picture, and its end must
        // give back the reference on the old section.
        cut.clear();
    }
    EXPECT_EQ(old->GetRefCount(), unreferenced);
    old->Detach();
}

// ---- sections -------------------------------------------------------------

class SectionPayload : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = std::make_unique<CKavBaseDocument>();
        CQVIndexDecoder& fonts = document->GetProperties().GetFontTable();
        // The table has to start empty, for the tests below count on "Arial" being index 0 and
        // "Courier New" index 1.
        ASSERT_EQ(fonts.GetCount(), 0);
        fonts.AddName(L"Arial", false);
        fonts.AddName(L"Courier New", false);
        top = AddChild(document->GetRoot(), L"Top");
        // Each child gets a picture and a note, so a subtree with content at the second level
        // passes through the payload.
        for (const wchar_t* title : {L"First", L"Second"}) {
            CQVRefPtr<CKavSection> child = AddChild(top, title);
            AddPicture(paths, child, std::wstring(L"C:\\") + title + L".jpg", title);
            child->GetNote()->ReplaceRange(L"Note text", 9, 0, 0);
        }
    }

    LiveObjectCheck leaks;
    FakeImagePaths paths;
    // Declared before top and after the check: the test's own reference goes first, then the
    // document with its tree, and the leak check comes last.
    std::unique_ptr<CKavBaseDocument> document;
    CQVRefPtr<CKavSection> top;
};

TEST_F(SectionPayload, StoresTheFontTableThenTheSection)
{
    CKavSectionData payload(top, false);
    const std::vector<uint8_t> blob = StoreBlob(payload);

    GoldenBytes golden;
    // The font table has no count. It is a run of index and name pairs closed by an index of -1,
    // and it precedes the section so that the receiver knows the names.
    const size_t table = golden.BeginContainer(5);
    golden.Int(0);
    golden.String(L"Arial");
    golden.Int(1);
    golden.String(L"Courier New");
    golden.Int(-1);
    golden.EndContainer(table);
    const size_t sectionBlock = golden.BeginContainer(1);
    golden.SetNextSibling(table, sectionBlock);
    // The section block holds exactly the section's own archive form.
    const std::vector<uint8_t> form = Tail(SectionBytes(*top), CQVBlockArchive::kContainerHeaderSize);
    for (uint8_t byte : form)
        golden.Byte(byte);
    golden.EndContainer(sectionBlock);

    EXPECT_EQ(blob, golden.Bytes());
}

TEST_F(SectionPayload, AnEmptyFontTableStillEndsWithMinusOne)
{
    CQVRefPtr<CKavSection> loose(new CKavSection(nullptr, L"loose"));
    // The section has no other owner, so the payload takes it apart at the end of the test.
    CKavSectionData payload(loose, true);
    const std::vector<uint8_t> blob = StoreBlob(payload);
    // Thirteen bytes of header and the closing -1 make 17, which is both the end of the table and
    // the offset of its next sibling, the section block.
    const std::vector<uint8_t> expected = {5, 17, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 17, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    // Must hold before the next lines, which take the first 17 bytes and then look at byte 17, the
    // tag of the section block.
    ASSERT_GT(blob.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(blob.begin(), blob.begin() + 17), expected);
    EXPECT_EQ(blob[17], 1);
}

TEST_F(SectionPayload, WithoutASectionNothingIsStored)
{
    CKavSectionData payload;
    // Starts as true, so the false expected below can only have been set by the store.
    bool stored = true;
    EXPECT_TRUE(StoreBlob(payload, &stored).empty());
    EXPECT_FALSE(stored);
}

TEST_F(SectionPayload, LoadsANewSubtreeWithTheSameContentAndTheSendersFonts)
{
    const std::vector<uint8_t> blob = [&] {
        CKavSectionData payload(top, false);
        return StoreBlob(payload);
    }();

    CKavSectionData received;
    ASSERT_TRUE(LoadBlob(blob, received));
    // Set only after a successful load, once there is a subtree to free.
    received.SetOwnsTree(true);  // not inserted anywhere: the payload frees it
    const CQVRefPtr<CKavSection>& copy = received.GetSection();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), top.Get());
    EXPECT_FALSE(copy->GetParent());
    // Ids travel unchanged. Giving a pasted copy new ones is not part of loading.
    EXPECT_EQ(copy->GetId(), top->GetId());
    EXPECT_EQ(ChildTitles(*copy), ChildTitles(*top));
    for (size_t i = 0; i < 2; ++i) {
        // The children are compared pair by pair in order, down to picture and note, so that a
        // failure points to the part that differs.
        const CKavSection& sent = *top->GetChildren()[i];
        const CKavSection& got = *copy->GetChildren()[i];
        EXPECT_EQ(got.GetId(), sent.GetId());
        EXPECT_EQ(PictureDescriptions(got), PictureDescriptions(sent));
        EXPECT_EQ(got.GetPictures()[0]->GetImageId(), sent.GetPictures()[0]->GetImageId());
        EXPECT_EQ(NoteText(got), L"Note text");
    }
    // Equal bytes also cover the properties that the single checks above do not mention.
    EXPECT_EQ(SectionBytes(*copy), SectionBytes(*top));

    const CKavSectionData::FontList expected = {{0, L"Arial"}, {1, L"Courier New"}};
    EXPECT_EQ(received.GetFontList(), expected);
}

TEST_F(SectionPayload, FontEntriesMapTheSendersRunsOntoTheReceiversTable)
{
    TextCharFormatChange courier;  // "Courier New" in the sender's table
    courier.mask = kCharMaskFont;
    courier.font = 1;
    top->GetChildren()[0]->GetNote()->ApplyCharFormat(courier);
    // Confirms that the run really uses the sender's index 1 before the payload is made; otherwise
    // the result after remapping would say nothing.
    ASSERT_EQ(top->GetChildren()[0]->GetNote()->GetCharRun(0)->font, 1);
    CKavSectionData payload(top, false);
    CKavSectionData received;
    ASSERT_TRUE(LoadBlob(StoreBlob(payload), received));
    received.SetOwnsTree(true);

    // The receiver knows both of the sender's fonts, but in another order and behind a third one:
    // "Arial" is 0 at the sender and 2 here.
    CQVIndexDecoder receiverFonts;
    receiverFonts.AddName(L"Times New Roman", false);
    receiverFonts.AddName(L"Courier New", false);
    receiverFonts.AddName(L"Arial", false);
    const std::vector<IndexEntry> entries = received.GetFontEntries();
    ASSERT_EQ(entries.size(), 2u);
    // The entries translate index to name, and the receiver's table translates the name to its own
    // index.
    received.GetSection()->RemapFonts(&receiverFonts, entries);
    const TextCharFormat* run = received.GetSection()->GetChildren()[0]->GetNote()->GetCharRun(0);
    ASSERT_NE(run, nullptr);
    // The sender's index 1 names "Courier New", which stands at index 1 here as well.
    EXPECT_EQ(run->font, 1);
    // Both names were in the table beforehand, so remapping adds none.
    EXPECT_EQ(receiverFonts.GetCount(), 3);
}

TEST_F(SectionPayload, AFontIndexNoTableCouldHoldIsPassedOver)
{
    // A damaged table: index 70000 among two pairs must not size the entries.
    GoldenBytes golden;
    const size_t table = golden.BeginContainer(5);
    golden.Int(0);
    golden.String(L"Arial");
    // The blob itself stays well formed: the load succeeds and keeps the pair, and only
    // GetFontEntries leaves it out.
    golden.Int(70000);
    golden.String(L"Broken");
    golden.Int(-1);
    golden.EndContainer(table);
    const size_t sectionBlock = golden.BeginContainer(1);
    golden.SetNextSibling(table, sectionBlock);
    for (uint8_t byte : Tail(SectionBytes(*top), CQVBlockArchive::kContainerHeaderSize))
        golden.Byte(byte);
    golden.EndContainer(sectionBlock);

    CKavSectionData received;
    ASSERT_TRUE(LoadBlob(golden.Bytes(), received));
    received.SetOwnsTree(true);
    const std::vector<IndexEntry> entries = received.GetFontEntries();
    // Two pairs allow for a table of two at most. Index 0 fits, 70000 does not, and no filler is
    // made for the gap.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_STREQ(entries[0].name, L"Arial");
}

TEST_F(SectionPayload, AnOwnedLooseSubtreeIsFreed)
{
    CQVRefPtr<CKavSection> loose(new CKavSection(nullptr, L"loose"));
    // Two levels below the top, so that detaching has to reach further than the direct children.
    AddChild(AddChild(loose, L"child"), L"grandchild");
    CKavSectionData payload(loose, true);
    // Gives up the test's own reference. From here on only the payload and the links inside the
    // subtree hold it.
    loose.Release();
    // LiveObjectCheck fails the test when the cycle of parent links survives the payload.
}

// ---- bad input, every payload kind -----------------------------------------

struct PayloadKind {
    const char* name;
    std::function<std::unique_ptr<CQVSerialData>()> makeReceiver;
    // Something that tells whether a receiver still holds what it loaded first.
    std::function<const void*(CQVSerialData&)> content;
};

// Builds on the section fixture because its document supplies everything the three kinds need:
// fonts, a section, a picture and a note.
class DamagedPayload : public SectionPayload {
protected:
    // A small valid blob of each kind, with its kind.
    std::vector<std::pair<PayloadKind, std::vector<uint8_t>>> Blobs()
    {
        // A child without children keeps the blob short, which matters since one test loads it
        // once for every possible length.
        CQVRefPtr<CKavSection> small = top->GetChildren()[0];
        CKavSectionData sections(small, false);
        CKavSection::PictureList pictures = {small->GetPictures()[0]};
        CKavSection::PositionList positions = {1};
        CKavPicturesData pictureData(&pictures, false, &positions);
        std::vector<std::wstring> files = {L"C:\\a.jpg"};
        CKavFileNamesData fileData(&files);

        // The receiver owns its tree from the start, as the tests never insert what it loads and
        // would otherwise leak it.
        PayloadKind sectionKind{
            "section", [] { return std::make_unique<CKavSectionData>(nullptr, true); },
            [](CQVSerialData& p) -> const void* { return static_cast<CKavSectionData&>(p).GetSection().Get(); }};
        PayloadKind pictureKind{
            "pictures", [] { return std::make_unique<CKavPicturesData>(); },
            [](CQVSerialData& p) -> const void* {
                auto& data = static_cast<CKavPicturesData&>(p);
                return data.GetPictures().empty() ? nullptr : data.GetPictures()[0].Get();
            }};
        PayloadKind fileKind{
            "file names", [] { return std::make_unique<CKavFileNamesData>(); },
            [](CQVSerialData& p) -> const void* {
                auto& data = static_cast<CKavFileNamesData&>(p);
                return data.GetPaths().empty() ? nullptr : data.GetPaths()[0].c_str();
            }};
        // The blobs are made while the local lists are still alive, since the payloads were given
        // pointers to them.
        return {{sectionKind, StoreBlob(sections)}, {pictureKind, StoreBlob(pictureData)},
                {fileKind, StoreBlob(fileData)}};
    }
};

TEST_F(DamagedPayload, EveryTruncationIsRefusedAndKeepsWhatWasLoaded)
{
    for (auto& [kind, blob] : Blobs()) {
        SCOPED_TRACE(kind.name);
        ASSERT_FALSE(blob.empty());
        std::unique_ptr<CQVSerialData> receiver = kind.makeReceiver();
        // One good load comes first. The same receiver is then used for every cut, so each refusal
        // must leave that content untouched.
        ASSERT_TRUE(LoadBlob(blob, *receiver));
        const void* loaded = kind.content(*receiver);
        ASSERT_NE(loaded, nullptr);
        // Runs from the empty blob, passed as a null pointer, up to one byte short of the whole,
        // so cuts fall inside headers, lengths and text alike.
        for (size_t size = 0; size < blob.size(); ++size) {
            const std::vector<uint8_t> cut(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(LoadBlob(cut, *receiver)) << "truncated to " << size << " of " << blob.size();
            EXPECT_EQ(kind.content(*receiver), loaded) << "truncated to " << size;
        }
    }
}

TEST_F(DamagedPayload, DamagedHeadersAndCountsAreRefused)
{
    // The edits address the first header: byte 0 is the tag, bytes 1 to 4 the end with the low
    // byte first, bytes 13 to 16 the first value of the content. Setting b[1] and b[2] to 0xFF and
    // 0x7F thus moves the end to 32767, an end of 4 falls inside the 13 byte header, and the huge
    // count is 2147483647.
    struct Damage {
        const char* name;
        bool countFirst;  // applies where the first block starts with a count (not the font table)
        std::function<void(std::vector<uint8_t>&)> apply;
    } damages[] = {
        {"first tag changed", false, [](std::vector<uint8_t>& b) { b[0] = 9; }},
        {"first tag made a leaf", false, [](std::vector<uint8_t>& b) { b[0] = 0x85; }},
        {"first block ends past the data", false, [](std::vector<uint8_t>& b) { b[1] = 0xFF; b[2] = 0x7F; }},
        {"first block ends inside its header", false, [](std::vector<uint8_t>& b) { b[1] = 4; b[2] = b[3] = b[4] = 0; }},
        {"first count negative", true, [](std::vector<uint8_t>& b) { b[13] = b[14] = b[15] = 0xFF; b[16] = 0x80; }},
        {"first count huge", true, [](std::vector<uint8_t>& b) { b[13] = b[14] = b[15] = 0xFF; b[16] = 0x7F; }},
        {"font table without its end", false, [](std::vector<uint8_t>& b) {
             // The table is shorter than 256 bytes, so b[1] alone holds its end. With the two
             // fonts the end is 65, the closing value starts at byte 61, and changing its low byte
             // to 7 turns -1 into -249. The reader then runs on without finding the end. Other
             // kinds get the font table's tag instead.
             if (b[0] == 5)  // the -1 that ends the table becomes another index
                 b[b[1] - 4] = 7;
             else
                 b[0] = 5;
         }},
        {"all zero", false, [](std::vector<uint8_t>& b) { std::fill(b.begin(), b.end(), 0); }},
    };
    for (auto& [kind, blob] : Blobs()) {
        for (const auto& damage : damages) {
            // The font table begins with an index, and an odd index alone need not refuse a blob,
            // as the test with 70000 shows.
            if (damage.countFirst && blob[0] == CKavSectionData::kFontTableBlock)
                continue;
            SCOPED_TRACE(std::string(kind.name) + ": " + damage.name);
            // Each damage starts from a good copy and an empty receiver, so no case can hide
            // behind the one before.
            std::vector<uint8_t> damaged = blob;
            damage.apply(damaged);
            std::unique_ptr<CQVSerialData> receiver = kind.makeReceiver();
            EXPECT_FALSE(LoadBlob(damaged, *receiver));
            // Refusal must come before anything is handed over, even where the damage lies behind
            // parts that could be read.
            EXPECT_EQ(kind.content(*receiver), nullptr);
        }
    }
}

TEST_F(DamagedPayload, ABlobOfAnotherKindIsRefused)
{
    auto blobs = Blobs();
    for (auto& [kind, unused] : blobs) {
        // Every ordered pair is tried, six for the three kinds, since one reader might accept what
        // the reverse pair refuses.
        for (auto& [otherKind, otherBlob] : blobs) {
            // Both loops refer to elements of the same vector, so equal addresses mean the same
            // kind.
            if (&kind == &otherKind)
                continue;
            SCOPED_TRACE(std::string(otherKind.name) + " blob read as " + kind.name);
            std::unique_ptr<CQVSerialData> receiver = kind.makeReceiver();
            EXPECT_FALSE(LoadBlob(otherBlob, *receiver));
            EXPECT_EQ(kind.content(*receiver), nullptr);
        }
    }
}

}  // namespace
