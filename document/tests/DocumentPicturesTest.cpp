// Documents saved and loaded with their pictures in the three save modes.

#include "DocioFixtures.h"

#include "document/BaseDocument.h"
#include "document/KavTags.h"
#include "document/LoadErrorReport.h"
#include "document/Picture.h"
#include "document/Section.h"
#include "document/TemplateManager.h"
#include "document/XmlSerializer.h"

#include <string>
#include <vector>

namespace {

// Keeps what the serializer reports instead of showing it. Each error list adds one header, while
// the lines of all lists are joined, so comparing headers with a single-element vector also proves
// that one list was shown.
struct RecordedReport : IKavErrorReport {
    void ShowErrorList(const std::wstring& header, const std::vector<std::wstring>& lines) override
    {
        headers.push_back(header);
        // The parameter hides the member of the same name, hence the explicit this.
        this->lines.insert(this->lines.end(), lines.begin(), lines.end());
    }
    void ShowMessage(const std::wstring& text) override { messages.push_back(text); }
    std::vector<std::wstring> headers, lines, messages;
};

// Saves and loads through a new serializer each time, so no setting passes from one call to the
// next; what two calls share is the fixture's image manager and data folder. The template manager
// is a single instance that outlives each test, so it is emptied before and after to keep
// templates of one test out of another.
class DocumentPicturesTest : public DocioTest {
protected:
    DocumentPicturesTest() { CKavTemplateManager::Instance().RemoveAll(); }
    ~DocumentPicturesTest() override { CKavTemplateManager::Instance().RemoveAll(); }

    static CQVRefPtr<CKavSection> AddSection(const CQVRefPtr<CKavSection>& parent, const wchar_t* title)
    {
        CQVRefPtr<CKavSection> child(new CKavSection(parent, title));
        // The last child is passed as the sibling to insert after, or null for a parent without
        // children, so sections end up in the order of the calls.
        parent->InsertChild(child, parent->GetChildren().empty() ? nullptr : parent->GetChildren().back());
        return child;
    }
    static void AddPicture(const CQVRefPtr<CKavSection>& section, uint32_t id, const wchar_t* description)
    {
        CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
        picture->SetImageId(static_cast<int32_t>(id));
        picture->SetDescription(description);
        section->AppendPictures({picture});
    }
    // Description and file bytes of each picture of a section, in order.
    std::vector<std::pair<std::wstring, std::string>> Pictures(const CKavSection& section)
    {
        std::vector<std::pair<std::wstring, std::string>> out;
        for (const auto& picture : section.GetPictures())
            out.emplace_back(picture->GetDescription(), ImageBytes(static_cast<uint32_t>(picture->GetImageId())));
        return out;
    }
    // With a negative mode the serializer is given none and the document's own picture save mode
    // applies; 0, 1 or 2 overrides it for this save. Set copy for a save that must leave the open
    // document unchanged.
    bool Save(CKavBaseDocument& document, const std::wstring& path, int mode = -1, bool copy = false,
              IKavErrorReport* report = nullptr)
    {
        CKavXmlSerializer serializer;
        serializer.SetImageManager(images_.get());
        serializer.SetDataFolder(temp_.File(L"data\\"));
        serializer.SetErrorReport(report);
        if (mode >= 0)
            serializer.SetPictureSaveMode(mode);
        serializer.SetCopySave(copy);
        return serializer.SaveDocument(&document, path.c_str(), nullptr);
    }
    bool Load(CKavBaseDocument& document, const std::wstring& path, IKavErrorReport* report = nullptr)
    {
        CKavTags tags;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(tags.BuildTagTable());
        CKavXmlSerializer serializer;
        serializer.SetImageManager(images_.get());
        serializer.SetDataFolder(temp_.File(L"data\\"));
        serializer.SetErrorReport(report);
        return serializer.LoadDocument(path.c_str(), &document, &tags, nullptr);
    }
};

TEST_F(DocumentPicturesTest, RoundTripInEveryMode)
{
    const std::wstring jpg = MakePictureFile(L"photo.jpg", L"jpg", 40, 30);
    const std::wstring png = MakePictureFile(L"chart.png", L"png", 20, 10);
    ASSERT_FALSE(jpg.empty());
    ASSERT_FALSE(png.empty());
    const std::string jpgBytes = ReadFileBytes(jpg), pngBytes = ReadFileBytes(png);
    // The three modes differ in where the pictures end up. The tests here show mode 0 moving the
    // document onto a cached copy, mode 1 keeping the original paths, and mode 2 copying the files
    // into a folder beside the document.
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        // A folder with a dot and a name outside the ANSI code page.
        const std::wstring folder = temp_.File(L"my.docs " + std::to_wstring(mode));
        CreateDirectoryW(folder.c_str(), nullptr);
        // A hex escape takes in every hex digit that follows it, so the character after it must
        // not be one. Here the dot ends the second escape, and in the folder name below the space
        // does.
        const std::wstring path = folder + L"\\\x65e5\x672c.kvd";
        std::string saved;
        {
            // The block destroys the saved document before loading, so the loaded one can get its
            // sections and descriptions from the file alone.
            CKavBaseDocument document;
            document.GetProperties().SetPictureSaveMode(mode);
            // Section b uses the photo first, so the table lists it before the
            // chart; section a must still come back as chart, photo, chart.
            CQVRefPtr<CKavSection> b = AddSection(document.GetRoot(), L"b");
            CQVRefPtr<CKavSection> a = AddSection(document.GetRoot(), L"a");
            AddPicture(b, images_->AddImageFile(jpg), L"b-photo");
            AddPicture(a, images_->AddImageFile(png), L"a-chart");
            AddPicture(a, images_->AddImageFile(jpg), L"a-photo");
            AddPicture(a, images_->AddImageFile(png), L"a-chart again");
            ASSERT_TRUE(Save(document, path));
            saved = ReadFileBytes(path);
        }
        // Four pictures use two files, and the table lists each file once, hence a count of 2.
        EXPECT_NE(std::string::npos, saved.find("<Images SavePicType='" + std::to_string(mode) + "' Count='2'>"));
        const std::wstring pictureFolder = folder + L"\\\x65e5\x672c Images";
        // One comparison checks both directions: the folder must exist in mode 2 and must be
        // absent in modes 0 and 1.
        EXPECT_EQ(mode == 2, Exists(pictureFolder));
        if (mode == 2) {
            EXPECT_EQ(jpgBytes, ReadFileBytes(pictureFolder + L"\\photo.jpg"));
            EXPECT_EQ(pngBytes, ReadFileBytes(pictureFolder + L"\\chart.png"));
            // The entry is relative to the document's folder, which lets the document and its
            // pictures move together. Characters outside ASCII are written as numeric references.
            EXPECT_NE(std::string::npos, saved.find(">\r\n&#x65E5;&#x672C; Images\\photo.jpg\t\t</Image>"));
        }

        CKavBaseDocument loaded;
        RecordedReport report;
        ASSERT_TRUE(Load(loaded, path, &report));
        EXPECT_TRUE(report.headers.empty());
        EXPECT_EQ(mode, loaded.GetProperties().GetPictureSaveMode());
        const auto& sections = loaded.GetRoot()->GetChildren();
        ASSERT_EQ(2u, sections.size());
        using List = std::vector<std::pair<std::wstring, std::string>>;
        EXPECT_EQ((List{{L"b-photo", jpgBytes}}), Pictures(*sections[0]));
        // The chart comes back twice although the table holds it once, so each picture must find
        // its table entry by id and not by position.
        EXPECT_EQ((List{{L"a-chart", pngBytes}, {L"a-photo", jpgBytes}, {L"a-chart again", pngBytes}}),
                  Pictures(*sections[1]));
        // The test set no text styles, yet a loaded document must have one for each kind from 0 to
        // 10.
        for (int32_t kind = 0; kind <= 10; ++kind)
            EXPECT_NE(nullptr, loaded.GetProperties().GetTextStyle(kind, false)) << kind;
    }
}

TEST_F(DocumentPicturesTest, ArchiveMovesWithItsPictureFolder)
{
    const std::wstring jpg = MakePictureFile(L"photo.jpg", L"jpg", 16, 16);
    const std::wstring from = temp_.File(L"Reports"), to = temp_.File(L"Moved");
    CreateDirectoryW(from.c_str(), nullptr);
    {
        CKavBaseDocument document;
        AddPicture(document.GetRoot(), images_->AddImageFile(jpg), L"p");
        // The mode is given to the serializer as an override, so an archive is written although
        // the document itself was never set to mode 2.
        ASSERT_TRUE(Save(document, from + L"\\Trip.kvd", 2, true));
    }
    // Renaming the folder removes the old location, so an absolute path stored in the file would
    // no longer lead to the picture.
    ASSERT_TRUE(MoveFileW(from.c_str(), to.c_str()));
    CKavBaseDocument loaded;
    ASSERT_TRUE(Load(loaded, to + L"\\Trip.kvd"));
    ASSERT_EQ(1u, loaded.GetRoot()->GetPictures().size());
    // The path is compared and not the bytes: the loaded picture must point into the moved folder,
    // not at the source photo, which still exists.
    EXPECT_EQ(to + L"\\Trip Images\\photo.jpg",
              images_->GetImagePath(static_cast<uint32_t>(loaded.GetRoot()->GetPictures()[0]->GetImageId())));
}

TEST_F(DocumentPicturesTest, CopySavesLeaveTheOpenDocumentAsItWas)
{
    const std::wstring jpg = MakePictureFile(L"photo.jpg", L"jpg", 16, 16);
    const uint32_t original = images_->AddImageFile(jpg);
    CKavBaseDocument document;
    AddPicture(document.GetRoot(), original, L"p");
    // Reads the id anew at each call, since a plain save may replace it.
    const auto id = [&] { return static_cast<uint32_t>(document.GetRoot()->GetPictures()[0]->GetImageId()); };

    ASSERT_TRUE(Save(document, temp_.File(L"Archive.kvd"), 2, true));
    EXPECT_EQ(original, id());
    // The document was left at mode 0, and the override of 2 used for the copy must not reach its
    // properties.
    EXPECT_EQ(0, document.GetProperties().GetPictureSaveMode());

    // A plain save in mode 0 moves the document onto the cache copy, and
    // saving again writes the same ids.
    ASSERT_TRUE(Save(document, temp_.File(L"doc.kvd")));
    // The id changes while the bytes stay the same, which tells a new copy of the picture from a
    // different picture.
    EXPECT_NE(original, id());
    EXPECT_EQ(ReadFileBytes(jpg), ImageBytes(id()));
    const std::string first = ReadFileBytes(temp_.File(L"doc.kvd"));
    ASSERT_TRUE(Save(document, temp_.File(L"doc.kvd")));
    EXPECT_EQ(first, ReadFileBytes(temp_.File(L"doc.kvd")));
}

TEST_F(DocumentPicturesTest, MissingPicturesAreReportedOnceEachAndTheRestIsKept)
{
    const std::wstring kept = MakePictureFile(L"kept.jpg", L"jpg", 8, 8);
    const std::wstring gone1 = MakePictureFile(L"gone1.png", L"png", 8, 8);
    const std::wstring gone2 = MakePictureFile(L"gone2.png", L"png", 8, 8);
    {
        CKavBaseDocument document;
        CQVRefPtr<CKavSection> a = AddSection(document.GetRoot(), L"a");
        AddPicture(a, images_->AddImageFile(gone1), L"g1");
        AddPicture(a, images_->AddImageFile(kept), L"k");
        AddPicture(a, images_->AddImageFile(gone1), L"g1 again");
        AddPicture(a, images_->AddImageFile(gone2), L"g2");
        // Mode 1 stores the original paths, so deleting the source files afterwards is enough to
        // make the pictures missing on load.
        ASSERT_TRUE(Save(document, temp_.File(L"doc.kvd"), 1));
    }
    DeleteFileW(gone1.c_str());
    DeleteFileW(gone2.c_str());
    CKavBaseDocument loaded;
    RecordedReport report;
    ASSERT_TRUE(Load(loaded, temp_.File(L"doc.kvd"), &report));
    EXPECT_EQ(std::vector<std::wstring>{L"Some errors have occured during loading the document:"}, report.headers);
    // The first missing file is used by two pictures but gives one line. The lines follow the
    // order of first use in the section.
    EXPECT_EQ((std::vector<std::wstring>{L"Cannot open file " + gone1, L"Cannot open file " + gone2}), report.lines);
    const CKavSection& a = *loaded.GetRoot()->GetChildren()[0];
    // Missing pictures keep their places: were they dropped, the kept one would move from index 1
    // to 0 and the count would fall from 4 to 1.
    ASSERT_EQ(4u, a.GetPictures().size());
    EXPECT_EQ(ReadFileBytes(kept), ImageBytes(static_cast<uint32_t>(a.GetPictures()[1]->GetImageId())));
    // The id of a missing picture still leads to its original path, so the reference is not lost
    // when the document is saved again.
    EXPECT_EQ(gone1, images_->GetImagePath(static_cast<uint32_t>(a.GetPictures()[2]->GetImageId())));

    // Saving the document with its pictures still missing reports them too, and succeeds.
    RecordedReport saveReport;
    ASSERT_TRUE(Save(loaded, temp_.File(L"again.kvd"), 1, false, &saveReport));
    EXPECT_EQ(std::vector<std::wstring>{L"Some errors have occured during saving the document:"}, saveReport.headers);
    // Two lines for the three pictures whose files are gone, again one for each file.
    EXPECT_EQ(2u, saveReport.lines.size());
}

TEST_F(DocumentPicturesTest, FailedSavesLeaveTheOldFileIntact)
{
    const std::wstring jpg = MakePictureFile(L"photo.jpg", L"jpg", 8, 8);
    CKavBaseDocument document;
    AddPicture(document.GetRoot(), images_->AddImageFile(jpg), L"p");
    const std::wstring target = temp_.File(L"Trip.kvd");
    EXPECT_TRUE(WriteFileBytes(target, "the old document"));

    // The read-only attribute makes replacing the target fail. It is cleared straight after the
    // attempt, because the later saves in this test must be able to write the same file.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(Save(document, target));
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ("the old document", ReadFileBytes(target));

    // The picture folder cannot be made: the archive would lack its pictures.
    EXPECT_TRUE(WriteFileBytes(temp_.File(L"Trip Images"), "a file where the folder should be"));
    EXPECT_FALSE(Save(document, target, 2, true));
    EXPECT_EQ("the old document", ReadFileBytes(target));

    // A save does not create the target's missing parent folder; it fails.
    EXPECT_FALSE(Save(document, temp_.File(L"no such folder\\Trip.kvd")));
    // The same document now saves to the same target, so the earlier failures came from the
    // obstacles. The file blocking the picture folder is still there, but a save in mode 0 needs
    // no such folder.
    EXPECT_TRUE(Save(document, target));
    EXPECT_NE("the old document", ReadFileBytes(target));
}

TEST_F(DocumentPicturesTest, FileWithoutPictureTableLoadsAsModeZero)
{
    // The section refers to picture 5, but the file has no picture table to look it up in. The
    // load must still succeed and leave that picture out.
    EXPECT_TRUE(WriteFileBytes(temp_.File(L"old.kvd"), "<?xml version='1.0' encoding='utf-8' ?>\n<QuilletDocument Version='1.0'>"
                                       "<Tree><Leaf ID='1' IDParentLeaf='0'>R<CurLeafTemplate ID='-1'/>"
                                       "<ImageList><ImageListItem ID='5'/></ImageList><TextNote>\n</TextNote>"
                                       "</Leaf></Tree></QuilletDocument>\n"));
    CKavBaseDocument loaded;
    // Set to a value other than the expected 0, so the check below proves that loading resets the
    // mode and does not merely leave the default.
    loaded.GetProperties().SetPictureSaveMode(2);
    ASSERT_TRUE(Load(loaded, temp_.File(L"old.kvd")));
    EXPECT_EQ(0, loaded.GetProperties().GetPictureSaveMode());
    EXPECT_TRUE(loaded.GetRoot()->GetPictures().empty());
}

TEST_F(DocumentPicturesTest, UnreadableFilesAreReported)
{
    CKavBaseDocument loaded;
    RecordedReport report;
    EXPECT_FALSE(Load(loaded, temp_.File(L"missing.kvd"), &report));
    // A file that cannot be opened gives a single message, while the malformed one below gives an
    // error list with its header.
    EXPECT_EQ(std::vector<std::wstring>{L"Incompatible format of file."}, report.messages);

    // Both elements are left unclosed, so the XML is not well formed.
    EXPECT_TRUE(WriteFileBytes(temp_.File(L"bad.kvd"), "<QuilletDocument><Tree>"));
    RecordedReport badReport;
    // The same document object is used again after a failed load, with a new recorder so that the
    // first message does not mix with these results.
    EXPECT_FALSE(Load(loaded, temp_.File(L"bad.kvd"), &badReport));
    EXPECT_EQ(std::vector<std::wstring>{L"Some errors have occured during loading the document:"}, badReport.headers);
    EXPECT_FALSE(badReport.lines.empty());
}

} // namespace
