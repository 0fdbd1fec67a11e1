/*
 * Drives KavPictureReader through the calls of a document load: pictures enter sections carrying
 * ids from the file, and after Finish the sections hold pictures with ids of the image store. Mode
 * 0 gets its id pairs in the constructor, while modes 1 and 2 learn them from OnImageEntry, which
 * may come after or before the pictures that use them. The tests compare the description and id of
 * the pictures in a section, so order, duplicates and dropped pictures show up together.
 */
#include "DocioFixtures.h"

#include "document/model/Picture.h"
#include "document/files/PictureReader.h"
#include "document/model/Section.h"
#include "document/files/XmlPreprocessFile.h"

#include <string>
#include <vector>

namespace {

class PictureReaderTest : public DocioTest {
protected:
    // The sections are detached while sections_ still holds them, because members are destroyed
    // only after this body has run.
    ~PictureReaderTest() override
    {
        for (auto& section : sections_)
            section->Detach();
    }
    // The vector keeps the reference and the caller gets a plain pointer. It stays valid when the
    // vector grows, since only the references move and not the sections.
    CKavSection* NewSection()
    {
        sections_.emplace_back(new CKavSection(nullptr, L"s"));
        return sections_.back().Get();
    }
    // What the document reader does when an "ImageListItem" ends.
    void ReadPicture(KavPictureReader& reader, CKavSection* section, uint32_t fileId, const wchar_t* description)
    {
        // The picture starts with the file's id as its image id and is already in the section when
        // the reader hears of it, so the reader has to change or replace it there later.
        CQVRefPtr<CKavPicture> picture(new CKavPicture(CQVRefPtr<CKavObject>(section)));
        picture->SetImageId(static_cast<int32_t>(fileId));
        picture->SetDescription(description);
        section->AppendPictures({picture});
        reader.OnPictureRead(section, picture);
    }
    static std::vector<std::pair<std::wstring, int32_t>> Contents(const CKavSection* section)
    {
        std::vector<std::pair<std::wstring, int32_t>> out;
        for (const auto& picture : section->GetPictures())
            out.emplace_back(picture->GetDescription(), picture->GetImageId());
        return out;
    }
    using Contents_t = std::vector<std::pair<std::wstring, int32_t>>;

    std::vector<CQVRefPtr<CKavSection>> sections_;
};

TEST_F(PictureReaderTest, ModeZeroTakesTheDecodedPictures)
{
    // Each pair is new id, then file id. File id 20 occurs twice, so its one picture becomes two,
    // with ids 201 and 202 in table order. File id 99 has no pair, and its picture disappears.
    const std::vector<KavImagePair> pairs = {{200, 10}, {201, 20}, {202, 20}};
    KavPictureReader reader(*images_, 0, pairs, temp_.File(L"doc.kvd"));
    CKavSection* a = NewSection();
    ReadPicture(reader, a, 20, L"twice");
    ReadPicture(reader, a, 99, L"no entry");
    ReadPicture(reader, a, 10, L"ten");
    reader.Finish();
    EXPECT_EQ((Contents_t{{L"twice", 201}, {L"twice", 202}, {L"ten", 200}}), Contents(a));
    // The extra picture made for a repeated file id must have the section as its parent too, not
    // just the one that was read.
    for (const auto& picture : a->GetPictures())
        EXPECT_EQ(a, picture->GetParent().Get());
    uint32_t logo = 0;
    // An id used outside the sections can be looked up directly; an id without a pair gives false.
    EXPECT_TRUE(reader.FindNewId(10, logo));
    EXPECT_EQ(200u, logo);
    EXPECT_FALSE(reader.FindNewId(99, logo));
}

TEST_F(PictureReaderTest, PathModesKeepEachSectionsOwnOrder)
{
    // Section a uses y after x, but the table lists y first (section b used it earlier).
    for (int32_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        const std::wstring x = temp_.File(L"Trip Images\\x.jpg"), y = temp_.File(L"Trip Images\\y.jpg");
        // In the second round the folder is already there and this call fails, so its result is
        // not checked.
        CreateDirectoryW(temp_.File(L"Trip Images").c_str(), nullptr);
        EXPECT_TRUE(WriteFileBytes(x, "x"));
        EXPECT_TRUE(WriteFileBytes(y, "y"));
        // Mode 1 gets the full path and mode 2 a path relative to the document's folder, such as
        // "Trip Images\x.jpg". The line break and tabs stand for white space around the text in
        // the file, which must be trimmed for the path checks below to hold.
        auto text = [&](const std::wstring& path) {
            return mode == 1 ? L"\n" + path + L"\t\t" : std::wstring(L"\nTrip Images\\") + path.substr(path.rfind(L'\\') + 1);
        };
        KavPictureReader reader(*images_, mode, {}, temp_.File(L"Trip.kvd"));
        CKavSection* b = NewSection();
        CKavSection* a = NewSection();
        ReadPicture(reader, b, 2, L"b-y");
        ReadPicture(reader, a, 1, L"a-x");
        ReadPicture(reader, a, 2, L"a-y");
        ReadPicture(reader, a, 1, L"a-x again");
        ReadPicture(reader, a, 3, L"no entry");
        // The entries arrive as 2, then 1, after all pictures were read. Filling section a in
        // entry order would put y before x; the expected order is that of reading, x, y, x, with
        // file id 3 dropped for want of an entry.
        const uint32_t yId = reader.OnImageEntry(2, text(y));
        const uint32_t xId = reader.OnImageEntry(1, text(x));
        reader.Finish();
        EXPECT_EQ(y, images_->GetImagePath(yId));
        EXPECT_EQ(x, images_->GetImagePath(xId));
        EXPECT_EQ((Contents_t{{L"a-x", int32_t(xId)}, {L"a-y", int32_t(yId)}, {L"a-x again", int32_t(xId)}}),
                  Contents(a));
        EXPECT_EQ((Contents_t{{L"b-y", int32_t(yId)}}), Contents(b));
        EXPECT_TRUE(reader.GetMissingFiles().empty());
        uint32_t watermark = 0;
        EXPECT_TRUE(reader.FindNewId(1, watermark));
        EXPECT_EQ(xId, watermark);
    }
}

TEST_F(PictureReaderTest, MissingFilesAreReportedOnceAndTheRestIsKept)
{
    const std::wstring here = temp_.File(L"here.jpg");
    EXPECT_TRUE(WriteFileBytes(here, "h"));
    KavPictureReader reader(*images_, 1, {}, temp_.File(L"doc.kvd"));
    CKavSection* a = NewSection();
    ReadPicture(reader, a, 1, L"gone");
    ReadPicture(reader, a, 2, L"here");
    ReadPicture(reader, a, 1, L"gone again");
    // An entry whose file does not exist still gets an id that keeps its path, so both pictures
    // using it remain in the section and the path is listed a single time.
    const uint32_t goneId = reader.OnImageEntry(1, temp_.File(L"gone.jpg"));
    reader.OnImageEntry(2, here);
    reader.Finish();
    EXPECT_EQ(std::vector<std::wstring>{temp_.File(L"gone.jpg")}, reader.GetMissingFiles());
    // Stops the test here on a wrong count, as the next line indexes the first picture.
    ASSERT_EQ(3u, a->GetPictures().size());
    EXPECT_EQ(int32_t(goneId), a->GetPictures()[0]->GetImageId());
    EXPECT_EQ(temp_.File(L"gone.jpg"), images_->GetImagePath(goneId));
}

TEST_F(PictureReaderTest, PictureReadAfterItsEntryTakesItsIdAtOnce)
{
    const std::wstring path = temp_.File(L"p.jpg");
    EXPECT_TRUE(WriteFileBytes(path, "p"));
    KavPictureReader reader(*images_, 1, {}, temp_.File(L"doc.kvd"));
    // The entry comes before any picture uses it, so the reader must remember the mapping from 5
    // to the new id for pictures read later.
    const uint32_t id = reader.OnImageEntry(5, path);
    CKavSection* a = NewSection();
    ReadPicture(reader, a, 5, L"late");
    reader.Finish();
    EXPECT_EQ((Contents_t{{L"late", int32_t(id)}}), Contents(a));
}

} // namespace
