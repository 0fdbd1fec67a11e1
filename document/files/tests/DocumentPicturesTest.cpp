// Documents saved and loaded with their pictures in the three save modes.

#include "DocioFixtures.h"

#include "document/commands/BaseDocument.h"
#include "document/files/KavTags.h"
#include "document/files/LoadErrorReport.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/model/Template.h"
#include "document/model/TemplateManager.h"
#include "document/files/XmlSerializer.h"
#include "document/xml/Base64.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps what the serializer reports instead of showing it. Each error list adds one header, while
// the lines of all lists pile up in one vector, so a test comparing whole vectors also notices a
// report made twice.
struct RecordedReport : IKavErrorReport {
    void ShowErrorList(const std::wstring& header, const std::vector<std::wstring>& lines) override
    {
        headers.push_back(header);
        // The parameter hides the member of the same name, so the member has to be reached through
        // this.
        this->lines.insert(this->lines.end(), lines.begin(), lines.end());
    }
    void ShowMessage(const std::wstring& text) override { messages.push_back(text); }
    std::vector<std::wstring> headers, lines, messages;
};

// Template manager contents outlive a single test, and a load may install templates, so the
// manager is emptied on both sides of each test. Save and Load build a new serializer for every
// call but share one image manager, so a picture can be followed by id from the document that was
// saved to the one that was loaded.
class DocumentPicturesTest : public DocioTest {
protected:
    DocumentPicturesTest() { CKavTemplateManager::Instance().RemoveAll(); }
    ~DocumentPicturesTest() override { CKavTemplateManager::Instance().RemoveAll(); }

    static CQVRefPtr<CKavSection> AddSection(const CQVRefPtr<CKavSection>& parent, const wchar_t* title)
    {
        CQVRefPtr<CKavSection> child(new CKavSection(parent, title));
        // The new section goes behind the last child, or is passed with a null neighbour when
        // there is none yet, so sections stand in the order of the calls.
        parent->InsertChild(child, parent->GetChildren().empty() ? nullptr : parent->GetChildren().back());
        return child;
    }
    static void AddPicture(const CQVRefPtr<CKavSection>& section, uint32_t id, const wchar_t* description)
    {
        CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
        // The model holds image ids as signed numbers and the image manager as unsigned ones, so
        // the helpers here cast one way when storing and back when looking up.
        picture->SetImageId(static_cast<int32_t>(id));
        picture->SetDescription(description);
        section->AppendPictures({picture});
    }
    // Description and file bytes of each picture of a section, in order.
    std::vector<std::pair<std::wstring, std::string>> Pictures(const CKavSection& section)
    {
        // A picture without a registered path contributes empty bytes and is not skipped, so
        // positions in the list match those in the section.
        std::vector<std::pair<std::wstring, std::string>> out;
        for (const auto& picture : section.GetPictures())
            out.emplace_back(picture->GetDescription(), ImageBytes(static_cast<uint32_t>(picture->GetImageId())));
        return out;
    }
    // A photo and a chart of the raster library's making (empty paths when
    // it could not make them), and their bytes.
    struct PhotoAndChart {
        std::wstring jpg, png;
        std::string jpgBytes, pngBytes;
    };
    PhotoAndChart MakePhotoAndChart()
    {
        PhotoAndChart made{MakePictureFile(L"photo.jpg", L"jpg", 40, 30), MakePictureFile(L"chart.png", L"png", 20, 10),
                           {}, {}};
        // Reads nothing when the encoder failed, and leaves it to the test to assert on the path.
        made.jpgBytes = made.jpg.empty() ? std::string() : ReadFileBytes(made.jpg);
        made.pngBytes = made.png.empty() ? std::string() : ReadFileBytes(made.png);
        return made;
    }
    // With a negative mode the serializer is told no mode and the document's own setting decides.
    // A mode given here goes to the serializer only and leaves the document's properties to the
    // save. The report may be left null by tests that look only at the result.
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
        // The tag table has to be built before it is handed to the load. Each call gets a table of
        // its own, so one load cannot affect the next.
        CKavTags tags;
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
    const auto [jpg, png, jpgBytes, pngBytes] = MakePhotoAndChart();
    ASSERT_FALSE(jpg.empty());
    ASSERT_FALSE(png.empty());
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        // A folder with a dot and a name outside the ANSI code page.
        const std::wstring folder = temp_.File(L"my.docs " + std::to_wstring(mode));
        CreateDirectoryW(folder.c_str(), nullptr);
        // A hexadecimal escape runs on for as long as hexadecimal digits follow. The dot here, and
        // the blank in the folder name further down, end it; a letter such as c in that place
        // would become part of the character.
        const std::wstring path = folder + L"\\\x65e5\x672c.kvd";
        std::string saved;
        {
            CKavBaseDocument document;
            // Set on the document and not passed to Save, so the test also covers the path from
            // the document's property to the file and back.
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
        // Four pictures in the tree stand on two files, and the table has one entry per file,
        // hence a count of 2.
        EXPECT_NE(std::string::npos, saved.find("<Images SavePicType='" + std::to_string(mode) + "' Count='2'>"));
        const std::wstring pictureFolder = folder + L"\\\x65e5\x672c Images";
        // Only mode 2 puts copies next to the document, so in the other modes the folder must not
        // even be created.
        EXPECT_EQ(mode == 2, Exists(pictureFolder));
        if (mode == 2) {
            EXPECT_EQ(jpgBytes, ReadFileBytes(pictureFolder + L"\\photo.jpg"));
            EXPECT_EQ(pngBytes, ReadFileBytes(pictureFolder + L"\\chart.png"));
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
        // The full lists are compared, so a picture that received the other one's id, or changed
        // places with it, fails here even though the number of pictures is right.
        EXPECT_EQ((List{{L"b-photo", jpgBytes}}), Pictures(*sections[0]));
        EXPECT_EQ((List{{L"a-chart", pngBytes}, {L"a-photo", jpgBytes}, {L"a-chart again", pngBytes}}),
                  Pictures(*sections[1]));
        // No text style was set on the saved document; the load has to supply kinds 0 to 10
        // itself.
        for (int32_t kind = 0; kind <= 10; ++kind)
            EXPECT_NE(nullptr, loaded.GetProperties().GetTextStyle(kind, false)) << kind;
    }
}

// The first pass decodes the picture table at the file's end on a thread of
// its own while the sections are read: with a large picture there, the
// sections' pictures are read before it ends and wait for its ids, in order.
TEST_F(DocumentPicturesTest, PicturesReadWhileTheFirstPassRunsGetTheirOwnInOrder)
{
    const auto [jpg, png, jpgBytes, pngBytes] = MakePhotoAndChart();
    ASSERT_FALSE(jpg.empty());
    ASSERT_FALSE(png.empty());
    // 8 MiB become about 11 million characters of base64, which keeps the first pass busy while
    // the sections are being read.
    const std::string big = MakeBytes(7, 8 * 1024 * 1024);
    const std::wstring path = temp_.File(L"busy.kvd");
    const int kSections = 40;
    {
        CKavBaseDocument document;
        // Mode 0 embeds the pictures in the file, so their data has to be decoded during the load.
        document.GetProperties().SetPictureSaveMode(0);
        for (int i = 0; i < kSections; ++i) {
            CQVRefPtr<CKavSection> section = AddSection(document.GetRoot(), std::to_wstring(i).c_str());
            AddPicture(section, images_->AddImageFile(png), L"chart");
            AddPicture(section, images_->AddImageFile(jpg), L"photo");
            AddPicture(section, images_->AddImageFile(png), L"chart again");
        }
        CQVRefPtr<CKavSection> last = AddSection(document.GetRoot(), L"last");
        // Placed in the last section so that it also comes last in the table, after the chart and
        // the photo, which the first section already uses.
        AddPicture(last, images_->AddImageData(big.data(), static_cast<int>(big.size()), L"dat"), L"big");
        ASSERT_TRUE(Save(document, path));
    }
    CKavBaseDocument loaded;
    RecordedReport report;
    ASSERT_TRUE(Load(loaded, path, &report));
    // The big one's bytes are no picture, and it is named for it.
    EXPECT_EQ(std::vector<std::wstring>{L"Cannot read the picture big"}, report.lines);
    const auto& sections = loaded.GetRoot()->GetChildren();
    // The extra section is the one holding the big picture. The count is asserted because the loop
    // below indexes the list.
    ASSERT_EQ(static_cast<size_t>(kSections) + 1, sections.size());
    using List = std::vector<std::pair<std::wstring, std::string>>;
    for (int i = 0; i < kSections; ++i)
        EXPECT_EQ((List{{L"chart", pngBytes}, {L"photo", jpgBytes}, {L"chart again", pngBytes}}),
                  Pictures(*sections[static_cast<size_t>(i)]))
            << i;
    // Bytes that cannot be read as a picture are reported, yet the load succeeds and they come
    // back unchanged.
    EXPECT_EQ((List{{L"big", big}}), Pictures(*sections.back()));
}

// An embedded picture whose text gives no picture the raster library can
// read is named, as a damaged file is when inserted; it keeps its place and
// its bytes, so that the next save loses nothing.
TEST_F(DocumentPicturesTest, DamagedEmbeddedPicturesAreNamedAndKept)
{
    const auto [jpg, png, jpgBytes, pngBytes] = MakePhotoAndChart();
    ASSERT_FALSE(jpg.empty());
    ASSERT_FALSE(png.empty());
    const std::wstring path = temp_.File(L"doc.kvd");
    {
        CKavBaseDocument document;
        CQVRefPtr<CKavSection> a = AddSection(document.GetRoot(), L"a");
        AddPicture(a, images_->AddImageFile(jpg), L"photo");
        AddPicture(a, images_->AddImageFile(png), L"chart");
        ASSERT_TRUE(Save(document, path));
    }
    const std::string saved = ReadFileBytes(path);
    const std::string photo = Base64(jpgBytes);
    // Finding the photo by its encoded form relies on the writer putting the base64 in one
    // unbroken piece. The same position and length are used below to cut it out and put the
    // damaged text in its place.
    const size_t at = saved.find(photo);
    ASSERT_NE(std::string::npos, at);
    // Twelve times 'A' decodes to nine zero bytes, so the first case ruins the start of the photo
    // and keeps its length. The second has no base64 character at all. The third breaks the XML
    // itself, as an entity that is not declared is an error of form, and it is the one case where
    // the load must answer false.
    const struct {
        const char* name;
        std::string text;      // in place of the photo's
        const wchar_t* error;  // the parser's, when the file is no longer well-formed
    } cases[] = {
        {"its header overwritten", std::string(12, 'A') + photo.substr(12), nullptr},
        {"nothing of base64", "****", nullptr},
        {"an undefined entity in it", photo.substr(0, 8) + "&bogus;" + photo.substr(8), L"Entity 'bogus' not defined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring damaged = temp_.File(L"damaged.kvd");
        ASSERT_TRUE(WriteFileBytes(damaged, saved.substr(0, at) + c.text + saved.substr(at + photo.size())));
        CKavBaseDocument loaded;
        RecordedReport report;
        // Success is expected exactly when the case names no parser error. What was read is
        // examined either way, because a failed load still leaves the sections and pictures in the
        // document.
        EXPECT_EQ(c.error == nullptr, Load(loaded, damaged, &report));
        EXPECT_EQ(std::vector<std::wstring>{L"Some errors have occured during loading the document:"}, report.headers);
        ASSERT_FALSE(report.lines.empty());
        // The damaged picture is named first, also when a parser error follows it in the list.
        EXPECT_EQ(L"Cannot read the picture photo", report.lines[0]);
        if (c.error) {
            // Only part of the line is looked for, so the test does not depend on what else the
            // parser's message says.
            EXPECT_TRUE(std::any_of(report.lines.begin(), report.lines.end(), [&](const std::wstring& line) {
                return line.find(c.error) != std::wstring::npos;
            }));
        } else {
            EXPECT_EQ(1u, report.lines.size());
        }
        // Both pictures are there; the photo with what its text decodes to.
        ASSERT_EQ(1u, loaded.GetRoot()->GetChildren().size());
        const CKavSection& a = *loaded.GetRoot()->GetChildren()[0];
        const auto pictures = Pictures(a);
        ASSERT_EQ(2u, pictures.size());
        // The expected bytes come from running the same decoder over the damaged text. Four
        // characters of base64 give at most three bytes, so a buffer as long as the text is large
        // enough before it is cut to the decoded length.
        std::string decoded(c.text.size(), '\0');
        decoded.resize(static_cast<size_t>(CBase64::Decode(c.text.data(), reinterpret_cast<unsigned char*>(decoded.data()),
                                                           static_cast<int>(c.text.size()))));
        EXPECT_EQ(L"photo", pictures[0].first);
        EXPECT_EQ(decoded, pictures[0].second);
        EXPECT_EQ(L"chart", pictures[1].first);
        // The chart stands after the photo in the table, so its bytes also show that reading goes
        // on behind the damaged entry, even behind the undefined entity.
        EXPECT_EQ(pngBytes, pictures[1].second);
    }
}

// The document and its pictures are moved together to another folder, which works only if the file
// stores the picture's place relative to itself.
TEST_F(DocumentPicturesTest, ArchiveMovesWithItsPictureFolder)
{
    const std::wstring jpg = MakePictureFile(L"photo.jpg", L"jpg", 16, 16);
    const std::wstring from = temp_.File(L"Reports"), to = temp_.File(L"Moved");
    CreateDirectoryW(from.c_str(), nullptr);
    {
        CKavBaseDocument document;
        AddPicture(document.GetRoot(), images_->AddImageFile(jpg), L"p");
        ASSERT_TRUE(Save(document, from + L"\\Trip.kvd", 2, true));
    }
    ASSERT_TRUE(MoveFileW(from.c_str(), to.c_str()));
    CKavBaseDocument loaded;
    ASSERT_TRUE(Load(loaded, to + L"\\Trip.kvd"));
    ASSERT_EQ(1u, loaded.GetRoot()->GetPictures().size());
    // The path is compared and not the bytes, because the photo the archive was made from still
    // lies in the temporary folder and would give the same bytes.
    EXPECT_EQ(to + L"\\Trip Images\\photo.jpg",
              images_->GetImagePath(static_cast<uint32_t>(loaded.GetRoot()->GetPictures()[0]->GetImageId())));
}

// A copy save must leave the open document's picture ids and save mode alone, while an ordinary
// save in mode 0 may move its pictures to other ids.
TEST_F(DocumentPicturesTest, CopySavesLeaveTheOpenDocumentAsItWas)
{
    const std::wstring jpg = MakePictureFile(L"photo.jpg", L"jpg", 16, 16);
    const uint32_t original = images_->AddImageFile(jpg);
    CKavBaseDocument document;
    AddPicture(document.GetRoot(), original, L"p");
    // Reads the id anew at each call, since a save may have replaced it.
    const auto id = [&] { return static_cast<uint32_t>(document.GetRoot()->GetPictures()[0]->GetImageId()); };

    ASSERT_TRUE(Save(document, temp_.File(L"Archive.kvd"), 2, true));
    EXPECT_EQ(original, id());
    // Mode 2 was passed to the serializer for the copy and must not have reached the document,
    // which still has the mode it started with.
    EXPECT_EQ(0, document.GetProperties().GetPictureSaveMode());

    // A plain save in mode 0 moves the document onto the cache copy, and
    // saving again writes the same ids.
    ASSERT_TRUE(Save(document, temp_.File(L"doc.kvd")));
    EXPECT_NE(original, id());
    // The id is another one, but it has to lead to the same picture.
    EXPECT_EQ(ReadFileBytes(jpg), ImageBytes(id()));
    const std::string first = ReadFileBytes(temp_.File(L"doc.kvd"));
    ASSERT_TRUE(Save(document, temp_.File(L"doc.kvd")));
    // Equal bytes show that the move happens once: a second save finds the pictures already in the
    // cache and keeps their ids.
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
        // Mode 1 stores paths and no data, so deleting files after the save leaves entries that
        // lead nowhere.
        ASSERT_TRUE(Save(document, temp_.File(L"doc.kvd"), 1));
    }
    DeleteFileW(gone1.c_str());
    DeleteFileW(gone2.c_str());
    CKavBaseDocument loaded;
    RecordedReport report;
    ASSERT_TRUE(Load(loaded, temp_.File(L"doc.kvd"), &report));
    EXPECT_EQ(std::vector<std::wstring>{L"Some errors have occured during loading the document:"}, report.headers);
    // Three pictures are missing their file, but two of them share gone1, so there are two lines:
    // one for each file and not for each picture.
    EXPECT_EQ((std::vector<std::wstring>{L"Cannot open file " + gone1, L"Cannot open file " + gone2}), report.lines);
    const CKavSection& a = *loaded.GetRoot()->GetChildren()[0];
    // Missing pictures keep their places, so the one that was kept is still the second of four.
    ASSERT_EQ(4u, a.GetPictures().size());
    EXPECT_EQ(ReadFileBytes(kept), ImageBytes(static_cast<uint32_t>(a.GetPictures()[1]->GetImageId())));
    // The path stays registered although nothing is there, so the next save still has it to write
    // and to report.
    EXPECT_EQ(gone1, images_->GetImagePath(static_cast<uint32_t>(a.GetPictures()[2]->GetImageId())));

    // Saving the document with its pictures still missing reports them too, and succeeds.
    RecordedReport saveReport;
    ASSERT_TRUE(Save(loaded, temp_.File(L"again.kvd"), 1, false, &saveReport));
    EXPECT_EQ(std::vector<std::wstring>{L"Some errors have occured during saving the document:"}, saveReport.headers);
    EXPECT_EQ(2u, saveReport.lines.size());
}

// Each failure has a different cause, and the old content is checked after the first two. The last
// save must then succeed on the same target, so none of the failures may leave anything behind
// that blocks it.
TEST_F(DocumentPicturesTest, FailedSavesLeaveTheOldFileIntact)
{
    const std::wstring jpg = MakePictureFile(L"photo.jpg", L"jpg", 8, 8);
    CKavBaseDocument document;
    AddPicture(document.GetRoot(), images_->AddImageFile(jpg), L"p");
    const std::wstring target = temp_.File(L"Trip.kvd");
    EXPECT_TRUE(WriteFileBytes(target, "the old document"));

    // A read-only target makes the save fail. The attribute is taken off again so that the later
    // saves meet only the obstacle set up for them.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(Save(document, target));
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ("the old document", ReadFileBytes(target));

    // The picture folder cannot be made: the archive would lack its pictures.
    EXPECT_TRUE(WriteFileBytes(temp_.File(L"Trip Images"), "a file where the folder should be"));
    // Unlike a single missing picture, which is reported while the save goes on, a picture folder
    // that cannot be created fails the whole save.
    EXPECT_FALSE(Save(document, target, 2, true));
    EXPECT_EQ("the old document", ReadFileBytes(target));

    EXPECT_FALSE(Save(document, temp_.File(L"no such folder\\Trip.kvd")));
    // Back in mode 0 no picture folder is needed, so the file that stands in its place does no
    // harm.
    EXPECT_TRUE(Save(document, target));
    EXPECT_NE("the old document", ReadFileBytes(target));
}

TEST_F(DocumentPicturesTest, FileWithoutPictureTableLoadsAsModeZero)
{
    EXPECT_TRUE(WriteFileBytes(temp_.File(L"old.kvd"), "<?xml version='1.0' encoding='utf-8' ?>\n<QuilletDocument Version='1.0'>"
                                       "<Tree><Leaf ID='1' IDParentLeaf='0'>R<CurLeafTemplate ID='-1'/>"
                                       "<ImageList><ImageListItem ID='5'/></ImageList><TextNote>\n</TextNote>"
                                       "</Leaf></Tree></QuilletDocument>\n"));
    CKavBaseDocument loaded;
    // Set to something other than 0 beforehand, so that the 0 found afterwards must come from the
    // load and cannot be a leftover default.
    loaded.GetProperties().SetPictureSaveMode(2);
    ASSERT_TRUE(Load(loaded, temp_.File(L"old.kvd")));
    EXPECT_EQ(0, loaded.GetProperties().GetPictureSaveMode());
    // The section names picture 5, but no table says what that is, so the picture is dropped and
    // the load still succeeds.
    EXPECT_TRUE(loaded.GetRoot()->GetPictures().empty());
}

// A file that cannot be opened is told as a single message, while one that opens but is not
// well-formed gives an error list with its header. The two reports are kept apart to see that each
// kind takes its own way.
TEST_F(DocumentPicturesTest, UnreadableFilesAreReported)
{
    CKavBaseDocument loaded;
    RecordedReport report;
    EXPECT_FALSE(Load(loaded, temp_.File(L"missing.kvd"), &report));
    EXPECT_EQ(std::vector<std::wstring>{L"Incompatible format of file."}, report.messages);

    EXPECT_TRUE(WriteFileBytes(temp_.File(L"bad.kvd"), "<QuilletDocument><Tree>"));
    RecordedReport badReport;
    EXPECT_FALSE(Load(loaded, temp_.File(L"bad.kvd"), &badReport));
    EXPECT_EQ(std::vector<std::wstring>{L"Some errors have occured during loading the document:"}, badReport.headers);
    EXPECT_FALSE(badReport.lines.empty());
}

// Every file below folder, at any depth.
std::vector<std::wstring> FilesBelow(const std::wstring& folder)
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A folder that is missing or cannot be searched gives an empty list and no failure, so tests
    // also check for what must be there.
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        const std::wstring name = found.cFileName;
        // Every folder lists itself and its parent; following these two entries would recurse
        // without end.
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            const std::vector<std::wstring> inner = FilesBelow(path);
            files.insert(files.end(), inner.begin(), inner.end());
        } else {
            files.push_back(path);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

// Goes character by character, which is right for ASCII, the only text passed to it here.
std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Counterpart of Widen. A character beyond ASCII fails the test, as it would be cut to one byte
// and no longer name the same path.
std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text) {
        EXPECT_LT(c, 0x80) << "the temporary folder's path must be ASCII here";
        narrow += static_cast<char>(c);
    }
    return narrow;
}

// A mode-2 file whose picture text leads out of "Trip Images" to a file that
// exists: the picture counts as missing, the file is never registered, and an
// archive saved from what was read writes inside its own picture folder only.
TEST_F(DocumentPicturesTest, PictureFolderTextsStayInsideThePictureFolder)
{
    const std::wstring docs = temp_.File(L"Docs");
    for (const wchar_t* folder :
         {L"Docs", L"Docs\\Trip Images", L"Docs\\Trip Images\\sub", L"Docs\\server", L"Docs\\Other Images"})
        ASSERT_TRUE(CreateDirectoryW(temp_.File(folder).c_str(), nullptr));
    // Same length but different seeds, so only the content tells the photo from the file that must
    // not be reached.
    const std::string photo = MakeBytes(30, 64), secret = MakeBytes(31, 64);
    ASSERT_TRUE(WriteFileBytes(docs + L"\\Trip Images\\photo.jpg", photo));
    // One copy stands in each place a wrongly followed text could lead to: above the document,
    // beside it, and in the two sibling folders. A refusal is then due to the rule and not to the
    // file being absent.
    for (const wchar_t* name :
         {L"secret.jpg", L"Docs\\secret.jpg", L"Docs\\server\\secret.jpg", L"Docs\\Other Images\\secret.jpg"})
        ASSERT_TRUE(WriteFileBytes(temp_.File(name), secret));
    const std::wstring path = docs + L"\\Trip.kvd";
    {
        CKavBaseDocument document;
        AddPicture(document.GetRoot(), images_->AddImageFile(docs + L"\\Trip Images\\photo.jpg"), L"p");
        ASSERT_TRUE(Save(document, path, 2));
    }
    const std::string saved = ReadFileBytes(path);
    const std::string stored = "Trip Images\\photo.jpg";
    // Makes sure the picture text is present in the form that the loop below searches for and
    // replaces.
    ASSERT_NE(std::string::npos, saved.find(">\r\n" + stored + "\t\t</Image>"));

    // What counts is where the text leads, not how it is spelled. "Trip Images\sub\..\.\photo.jpg"
    // goes into sub, back out and stays, so it ends inside; other letter case and forward slashes
    // are accepted too. "Trip Images\sub/../../secret.jpg" goes one down and two up and ends
    // beside the document, so beginning with the right folder name is not enough. Rooted paths, a
    // step of three dots and a name with a colon are refused as well.
    const struct {
        std::string text;
        bool inside;
    } cases[] = {
        {"Trip Images\\photo.jpg", true},
        {"trip images/photo.jpg", true},
        {"Trip Images\\sub\\..\\.\\photo.jpg", true},
        {"Trip Images\\..\\..\\secret.jpg", false},
        {"Trip Images/../../secret.jpg", false},
        {"Trip Images\\sub/../../secret.jpg", false},
        {"Trip Images\\..\\secret.jpg", false},
        {"..\\secret.jpg", false},
        {"Other Images\\secret.jpg", false},
        {"Trip Images\\...\\secret.jpg", false},
        {"\\secret.jpg", false},
        {"\\\\server\\secret.jpg", false},
        {Narrow(temp_.File(L"secret.jpg")), false},
        {"Trip Images\\photo.jpg:stream", false},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string edited = saved;
        // Each case starts again from the file as it was saved, so edits do not add up.
        edited.replace(edited.find(stored), stored.size(), c.text);
        ASSERT_TRUE(WriteFileBytes(path, edited));
        CKavBaseDocument loaded;
        RecordedReport report;
        ASSERT_TRUE(Load(loaded, path, &report));
        ASSERT_EQ(1u, loaded.GetRoot()->GetPictures().size());
        const uint32_t id = static_cast<uint32_t>(loaded.GetRoot()->GetPictures()[0]->GetImageId());
        if (c.inside) {
            EXPECT_TRUE(report.lines.empty());
            EXPECT_EQ(photo, ImageBytes(id));
        } else {
            // The report joins the document's folder with the text just as the file had it, steps
            // included and not resolved.
            EXPECT_EQ(std::vector<std::wstring>{L"Cannot open file " + docs + L"\\" + Widen(c.text)}, report.lines);
            // Empty bytes mean that the id leads to no readable file, and so not to the secret one
            // either.
            EXPECT_EQ("", ImageBytes(id));
        }

        // A folder for each case, so that files written for an earlier one are not taken for this
        // one's.
        const std::wstring out = temp_.File(L"Out" + std::to_wstring(++row));
        ASSERT_TRUE(CreateDirectoryW(out.c_str(), nullptr));
        // The archive is saved one level down on purpose. A copy climbing two steps out of
        // "Deep\Trip Images" would land in the case's own folder, where the listing below still
        // finds it.
        ASSERT_TRUE(CreateDirectoryW((out + L"\\Deep").c_str(), nullptr));
        EXPECT_TRUE(Save(loaded, out + L"\\Deep\\Trip.kvd", 2, true));
        const std::wstring pictureFolder = out + L"\\Deep\\Trip Images\\";
        for (const std::wstring& file : FilesBelow(out)) {
            // Allows only the document itself and paths that begin with the picture folder's,
            // closing backslash included, so a folder whose name merely starts the same does not
            // pass.
            EXPECT_TRUE(file == out + L"\\Deep\\Trip.kvd" || file.compare(0, pictureFolder.size(), pictureFolder) == 0)
                << file;
            EXPECT_NE(secret, ReadFileBytes(file)) << file;
        }
    }
}

// Pictures whose paths hold folder steps after the last backslash (as a
// mode-1 file keeps them) are copied under their plain file names, and two
// different pictures of one name still get a name each.
TEST_F(DocumentPicturesTest, ArchiveCopiesLandInThePictureFolderWhateverTheirNames)
{
    ASSERT_TRUE(CreateDirectoryW(temp_.File(L"pics").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(temp_.File(L"pics\\sub").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(temp_.File(L"Out").c_str(), nullptr));
    const std::string upper = MakeBytes(32, 50), lower = MakeBytes(33, 60);
    ASSERT_TRUE(WriteFileBytes(temp_.File(L"x.jpg"), upper));
    ASSERT_TRUE(WriteFileBytes(temp_.File(L"pics\\x.jpg"), lower));
    CKavBaseDocument document;
    // The path goes down to sub and then up twice, so it names x.jpg in the temporary folder.
    // Taking all that follows the last backslash as the file name would give "sub/../../x.jpg",
    // which leads out of the picture folder again.
    AddPicture(document.GetRoot(), images_->AddImageFile(temp_.File(L"pics\\sub/../../x.jpg")), L"steps");
    // Its plain name is x.jpg as well, but it is a different file, so the copy has to receive
    // another name.
    AddPicture(document.GetRoot(), images_->AddImageFile(temp_.File(L"pics\\x.jpg")), L"plain");
    const std::wstring out = temp_.File(L"Out");
    ASSERT_TRUE(Save(document, out + L"\\Trip.kvd", 2, true));

    // NTFS lists names alphabetically, and a blank sorts before a dot: "Trip Images" comes before
    // "Trip.kvd", and "x (2).jpg" before "x.jpg".
    EXPECT_EQ((std::vector<std::wstring>{out + L"\\Trip Images\\x (2).jpg", out + L"\\Trip Images\\x.jpg",
                                         out + L"\\Trip.kvd"}),
              FilesBelow(out));
    // The first picture keeps the plain name and the second gets the number, following their order
    // in the document.
    EXPECT_EQ(upper, ReadFileBytes(out + L"\\Trip Images\\x.jpg"));
    EXPECT_EQ(lower, ReadFileBytes(out + L"\\Trip Images\\x (2).jpg"));
    const std::string saved = ReadFileBytes(out + L"\\Trip.kvd");
    EXPECT_NE(std::string::npos, saved.find(">\r\nTrip Images\\x.jpg\t\t</Image>"));
    EXPECT_NE(std::string::npos, saved.find(">\r\nTrip Images\\x (2).jpg\t\t</Image>"));

    CKavBaseDocument loaded;
    ASSERT_TRUE(Load(loaded, out + L"\\Trip.kvd"));
    using List = std::vector<std::pair<std::wstring, std::string>>;
    // Reading back shows that the names in the table were given out along with the copies: each
    // description still has its own bytes.
    EXPECT_EQ((List{{L"steps", upper}, {L"plain", lower}}), Pictures(*loaded.GetRoot()));
}

// A picture whose file is gone is still stored as a file of the picture
// folder, where the reader looks for it, not under its old folder's name.
TEST_F(DocumentPicturesTest, MissingPicturesAreStoredUnderThePictureFolder)
{
    ASSERT_TRUE(CreateDirectoryW(temp_.File(L"photos").c_str(), nullptr));
    const std::wstring gone = temp_.File(L"photos\\x.jpg");
    CKavBaseDocument document;
    // The folder exists but the file was never written. The picture still gets an id with its
    // path, which is what the save reports below.
    AddPicture(document.GetRoot(), images_->AddImageFile(gone), L"gone");
    RecordedReport saveReport;
    // The save succeeds although there is nothing to copy; the loss is only reported.
    ASSERT_TRUE(Save(document, temp_.File(L"Trip.kvd"), 2, true, &saveReport));
    EXPECT_EQ(std::vector<std::wstring>{L"Cannot open file " + gone}, saveReport.lines);
    const std::string saved = ReadFileBytes(temp_.File(L"Trip.kvd"));
    EXPECT_NE(std::string::npos, saved.find(">\r\nTrip Images\\x.jpg\t\t</Image>"));
    // The name of the old folder must not appear anywhere in the document, not only in the
    // picture's entry.
    EXPECT_EQ(std::string::npos, saved.find("photos"));

    CKavBaseDocument loaded;
    RecordedReport loadReport;
    ASSERT_TRUE(Load(loaded, temp_.File(L"Trip.kvd"), &loadReport));
    // The load names the place beside the document, as that is the path stored; the save had named
    // the original one.
    EXPECT_EQ(std::vector<std::wstring>{L"Cannot open file " + temp_.File(L"Trip Images\\x.jpg")}, loadReport.lines);
    ASSERT_EQ(1u, loaded.GetRoot()->GetPictures().size());
}

// Template images are written from the serializer's own image manager: in
// the references of a saved document and in the template files a load installs.
TEST_F(DocumentPicturesTest, TemplateImagesComeFromTheSerializersImageManager)
{
    const std::string preview = MakeBytes(34, 40), background = MakeBytes(35, 41);
    ASSERT_TRUE(WriteFileBytes(temp_.File(L"preview.png"), preview));
    ASSERT_TRUE(WriteFileBytes(temp_.File(L"background.jpg"), background));
    const auto previewId = static_cast<int32_t>(images_->AddImageFile(temp_.File(L"preview.png")));
    const auto backgroundId = static_cast<int32_t>(images_->AddImageFile(temp_.File(L"background.jpg")));
    {
        auto title = std::make_unique<CKavTitlePageTemplate>();
        title->SetFileName(L"mine.kvt");
        title->SetPreviewImageId(previewId);
        title->SetBackgroundImageId(backgroundId);
        title->AddRect(kFrameDocumentTitle, DoubleRect{0.1, 0.1, 0.9, 0.2});
        // The template manager takes over the template, so it is filled in completely before this
        // call.
        CKavTemplateManager::Instance().AddTitlePageTemplate(std::move(title));
        auto pages = std::make_unique<CKavPageTemplate>();
        pages->SetFileName(L"pages.kvl");
        pages->SetPreviewImageId(previewId);
        pages->SetBackgroundImageId(backgroundId);
        pages->AddRect(kFrameNoteText, DoubleRect{0.1, 0.3, 0.9, 0.9});
        CKavTemplateManager::Instance().AddPageTemplate(std::move(pages));
    }
    CKavBaseDocument document;
    // The document refers to its title page template by file name, and the root section does the
    // same for its page template once it is told to use one of its own. The save finds both in the
    // template manager through these names.
    document.GetProperties().SetTitlePageTemplateName(L"mine.kvt");
    document.GetRoot()->SetUseOwnTemplate(true);
    document.GetRoot()->SetTemplateName(L"pages.kvl");
    ASSERT_TRUE(Save(document, temp_.File(L"doc.kvd")));

    // The bytes are held by reference to the two strings at the top of the test, which live until
    // it ends.
    const struct {
        const char* element;
        const char* format;
        const std::string& bytes;
    } images[] = {{"TitlePreview", "png", preview},
                  {"TitleBgImage", "jpg", background},
                  {"LeafPreview", "png", preview},
                  {"LeafBgImage", "jpg", background}};
    // The element whole: its start tag, the bytes as base64 and, after the indentation, its end tag.
    auto written = [](const std::string& text, const char* element, const char* format, const std::string& bytes) {
        const std::string head = std::string("<") + element + " FileFormat='" + format + "'>\r\n" + Base64(bytes);
        size_t at = text.find(head);
        if (at == std::string::npos)
            return false;
        // Skips the tabs that indent the end tag. They follow the base64 directly, with no line
        // break between.
        at = text.find_first_not_of('\t', at + head.size());
        // The 3 covers the two characters that open an end tag and the one that closes it: for
        // LeafPreview that makes 11 + 3 = 14 characters to compare.
        return at != std::string::npos && text.compare(at, std::strlen(element) + 3, std::string("</") + element + ">") == 0;
    };
    const std::string saved = ReadFileBytes(temp_.File(L"doc.kvd"));
    for (const auto& image : images)
        EXPECT_TRUE(written(saved, image.element, image.format, image.bytes)) << image.element;

    // Neither template is installed nor in the DATA folder: the load installs
    // both, each file with its images.
    CKavTemplateManager::Instance().RemoveAll();
    CKavBaseDocument loaded;
    ASSERT_TRUE(Load(loaded, temp_.File(L"doc.kvd")));
    // The load writes the installed templates into the data folder under the file names the
    // document refers to.
    const std::string title = ReadFileBytes(temp_.File(L"data\\mine.kvt"));
    const std::string pages = ReadFileBytes(temp_.File(L"data\\pages.kvl"));
    for (const auto& image : images)
        EXPECT_TRUE(written(image.element[0] == 'T' ? title : pages, image.element, image.format, image.bytes))
            << image.element;
    const CKavTitlePageTemplate* installed = CKavTemplateManager::Instance().FindTitlePageTemplate(L"mine.kvt");
    // A template file on disk is not enough: the load must also have registered the template with
    // the manager, which owns the object this pointer leads to.
    ASSERT_NE(nullptr, installed);
    // The ids are looked up in the fixture's own image manager, so the images of installed
    // templates must have been registered there as well.
    EXPECT_EQ(preview, ImageBytes(static_cast<uint32_t>(installed->GetPreviewImageId())));
    EXPECT_EQ(background, ImageBytes(static_cast<uint32_t>(installed->GetBackgroundImageId())));
}

} // namespace
