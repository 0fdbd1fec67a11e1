// The installed templates of the program's DATA folder: title-page (".kvt")
// and page (".kvl") templates are found by their lower-cased file names, a
// damaged file is skipped, and start-up installs what the folder holds.

#include "AppTestSupport.h"

#include "document/files/XmlSerializer.h"
#include "document/model/Template.h"
#include "document/model/TemplateManager.h"

#include "testenv/support/TempFolder.h"
#include "testenv/support/TestFiles.h"

namespace {

// The assertion returns only from this helper: a failed write marks the test as failed, but the
// calling test carries on.
void WriteText(const std::wstring& path, const char* text)
{
    ASSERT_TRUE(WriteFileBytes(path, text));
}

// Templates live in one manager shared by the whole process, so the fixture empties it on both
// sides of each test. Counts such as 2 and 1 then come from the files that test wrote.
class TemplatesTest : public KavAppTest {
protected:
    // The base set-up runs first, and m_app is touched only after it. The data folder path gets a
    // trailing backslash, the same form as the other folders passed to InstallTemplates.
    void SetUp() override
    {
        KavAppTest::SetUp();
        CKavTemplateManager::Instance().RemoveAll();
        m_app->dataFolder = m_folder.Path() + L"\\";
    }
    // Emptying the manager again keeps templates that a test or Start() installed from being found
    // by the next test.
    void TearDown() override
    {
        KavAppTest::TearDown();
        CKavTemplateManager::Instance().RemoveAll();
    }

    // A template file written the way the program saves templates.
    template <class Template>
    void WriteTemplate(const std::wstring& name, const std::wstring& title)
    {
        // The type must be named at the call, since no parameter reveals it. Only a title is set,
        // which is enough for the loader to accept the file, and the name keeps its upper-case
        // letters on disk.
        Template source;
        source.SetTitle(title);
        CKavXmlSerializer serializer;
        ASSERT_TRUE(serializer.WriteTemplateFile(&source, m_folder.File(name).c_str())) << name.c_str();
    }

    // googletest builds a new fixture object for each test, so files are not shared between tests.
    // As a member, the folder is destroyed after TearDown has run.
    TempFolder m_folder;
};

} // namespace

// Six files go into the folder and three count: two title pages and one page.
TEST_F(TemplatesTest, DataFolderTemplatesLoadUnderLowerCaseNamesAndDamagedOnesAreSkipped)
{
    WriteTemplate<CKavTitlePageTemplate>(L"Cover.KVT", L"Cover");
    WriteTemplate<CKavTitlePageTemplate>(L"plain.kvt", L"Plain");
    WriteTemplate<CKavPageTemplate>(L"Grid.kvl", L"Grid");
    // The text stops inside the Title element, so it is not well-formed XML, although the
    // extension is right. The next file has the right extension but no content, and the third has
    // readable content but a foreign extension.
    WriteText(m_folder.File(L"broken.kvt"), "<?xml version=\"1.0\"?><KVT><Title>Bro");
    WriteText(m_folder.File(L"empty.kvl"), "");
    WriteText(m_folder.File(L"notes.txt"), "not a template");

    // The result counts templates that loaded, not files seen: 2 + 1 = 3 out of six.
    EXPECT_EQ(3, m_app->InstallTemplates(m_app->dataFolder));
    CKavTemplateManager& manager = CKavTemplateManager::Instance();
    EXPECT_EQ(2, manager.GetTitlePageTemplateCount());
    EXPECT_EQ(1, manager.GetPageTemplateCount());
    CKavTitlePageTemplate* cover = manager.FindTitlePageTemplate(L"cover.kvt");
    ASSERT_NE(nullptr, cover);
    EXPECT_EQ(L"Cover", cover->GetTitle());
    // Lookup compares case exactly: the file is Cover.KVT on disk, yet only "cover.kvt" finds it.
    // Callers have to pass the lower-cased name.
    EXPECT_EQ(nullptr, manager.FindTitlePageTemplate(L"Cover.KVT"));
    EXPECT_EQ(nullptr, manager.FindTitlePageTemplate(L"broken.kvt"));
    ASSERT_NE(nullptr, manager.FindPageTemplate(L"grid.kvl"));
    EXPECT_EQ(nullptr, manager.FindPageTemplate(L"empty.kvl"));
}

TEST_F(TemplatesTest, StartUpInstallsTheDataFolderAndAMissingFolderInstallsNothing)
{
    // The file must exist before Start(), because start-up is what reads the folder.
    WriteTemplate<CKavTitlePageTemplate>(L"Cover.KVT", L"Cover");
    ASSERT_TRUE(Start());
    EXPECT_NE(nullptr, CKavTemplateManager::Instance().FindTitlePageTemplate(L"cover.kvt"));

    // Start() has just installed the cover, so the manager is emptied first. Otherwise the zero
    // count below could not show that a missing folder adds nothing.
    CKavTemplateManager::Instance().RemoveAll();
    EXPECT_EQ(0, m_app->InstallTemplates(m_folder.File(L"missing\\")));
    EXPECT_EQ(0, CKavTemplateManager::Instance().GetTitlePageTemplateCount());
}

// ---- The installed content beside the program ----

#include "document/commands/BaseDocument.h"
#include "document/files/KavTags.h"
#include "document/files/KavTemplateTags.h"
#include "document/model/DocProperties.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/model/TextNote.h"
#include "report/ExportObjectData.h"
#include "report/PageBuilder.h"

#include "base/win/ModuleInfo.h"

namespace {

// One row holds a page layout's file and the number of picture and text frames expected in it.
struct PageLayout {
    const wchar_t* file;
    size_t pictureFrames;
    size_t textFrames;
};

// The names are lower case because they serve both as file names and as manager keys. These four
// and the two title layouts make up the 6 that the tests expect from InstallTemplates, so a new
// layout changes that number too.
const PageLayout kPageLayouts[] = {
    {L"onepicture.kvl", 1, 1},
    {L"twopictures.kvl", 2, 1},
    {L"fourpictures.kvl", 4, 1},
    {L"textonly.kvl", 0, 1},
};

const wchar_t* const kTitleLayouts[] = {L"classic.kvt", L"logo.kvt"};
// These are loaded from the Templates folder as whole documents, so they do not count towards the
// 6.
const wchar_t* const kReportTemplates[] = {L"default.kvn", L"trip.kvn", L"survey.kvn"};

// A missing list and an empty one both count as 0, so the row for textonly.kvl holds either way.
size_t CountRects(const CKavTemplate& layout, int32_t kind)
{
    const auto* rects = layout.GetRects(kind);
    return rects ? rects->size() : 0;
}

// Edges may touch, and the slack absorbs rounding. With an outer left of 10, an inner left of
// 9.9999995 passes and 9.99 does not.
bool Inside(const DoubleRect& inner, const DoubleRect& outer)
{
    const double slack = 1e-6;
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack && inner.right <= outer.right + slack &&
           inner.bottom <= outer.bottom + slack;
}

// Works on the real files in the folders beside the running module, so DATA and Templates must be
// there for these tests to pass.
class InstalledContentTest : public KavAppTest {
protected:
    void SetUp() override
    {
        KavAppTest::SetUp();
        CKavTemplateManager::Instance().RemoveAll();
    }
    void TearDown() override
    {
        KavAppTest::TearDown();
        CKavTemplateManager::Instance().RemoveAll();
    }

    // Loads one file directly rather than through the manager. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value; after a failure the caller still
    // gets an object, never null. A warning fails the test just as an error does.
    template <class Template>
    std::unique_ptr<Template> LoadInstalled(const std::wstring& name)
    {
        CKavTemplateTags tags;
        EXPECT_TRUE(tags.BuildTagTable());
        CKavXmlSerializer serializer;
        auto loaded = std::make_unique<Template>();
        loaded->SetFileName(name);
        EXPECT_TRUE(serializer.LoadTemplate((m_data + name).c_str(), &tags, loaded.get()));
        EXPECT_EQ(L"", serializer.GetLoadErrors());
        EXPECT_EQ(L"", serializer.GetLoadWarnings());
        return loaded;
    }

    // The folder names are appended without a separator, so the module folder has to end in one.
    // Both paths end in a backslash for the same reason.
    const std::wstring m_data = GetModuleFolder() + L"DATA\\";
    const std::wstring m_templates = GetModuleFolder() + L"Templates\\";
};

} // namespace

TEST_F(InstalledContentTest, EveryInstalledTemplateLoadsWithItsTitlePreviewAndFrames)
{
    for (const PageLayout& layout : kPageLayouts) {
        SCOPED_TRACE(layout.file);
        std::unique_ptr<CKavPageTemplate> loaded = LoadInstalled<CKavPageTemplate>(layout.file);
        EXPECT_FALSE(loaded->GetTitle().empty());
        // The layout test further down uses this id as its picture, so zero would not do there
        // either.
        EXPECT_NE(0, loaded->GetPreviewImageId());
        EXPECT_EQ(1u, CountRects(*loaded, kFrameSectionTitle));
        EXPECT_EQ(layout.textFrames, CountRects(*loaded, kFrameNoteText));
        EXPECT_EQ(layout.pictureFrames, CountRects(*loaded, kFramePicture));
    }
    for (const wchar_t* file : kTitleLayouts) {
        SCOPED_TRACE(file);
        std::unique_ptr<CKavTitlePageTemplate> loaded = LoadInstalled<CKavTitlePageTemplate>(file);
        EXPECT_FALSE(loaded->GetTitle().empty());
        EXPECT_NE(0, loaded->GetPreviewImageId());
        // Each of the kinds 4 to 10 may be absent but not repeated. Kind 4, the title, must then
        // occur exactly once.
        for (int32_t kind = 4; kind <= 10; ++kind)
            EXPECT_LE(CountRects(*loaded, kind), 1u) << kind;
        EXPECT_EQ(1u, CountRects(*loaded, 4)) << "the title has its frame";
    }
    // Four page layouts and two title layouts give 6. A template added to DATA but not to the
    // tables shows up here.
    EXPECT_EQ(6, m_app->InstallTemplates(m_data)) << "start-up installs them all";
}

TEST_F(InstalledContentTest, EveryReportTemplateLoadsWithSectionsNotesAndInstalledLayouts)
{
    // The layouts go in first, because the documents refer to them by name and the lookups below
    // search the manager.
    ASSERT_EQ(6, m_app->InstallTemplates(m_data));
    CKavTemplateManager& manager = CKavTemplateManager::Instance();
    TempFolder unused;
    for (const wchar_t* file : kReportTemplates) {
        SCOPED_TRACE(file);
        CKavTags tags;
        ASSERT_TRUE(tags.BuildTagTable());
        CKavXmlSerializer serializer;
        // The serializer gets an empty folder as its data folder. If loading a document wrote a
        // layout there, the folder would no longer be empty and the check below would fail.
        serializer.SetDataFolder(unused.Path() + L"\\");
        CKavBaseDocument document;
        ASSERT_TRUE(serializer.LoadDocument((m_templates + file).c_str(), &document, &tags, nullptr));
        EXPECT_EQ(L"", serializer.GetLoadErrors());
        EXPECT_EQ(L"", serializer.GetLoadWarnings());
        EXPECT_TRUE(FilesIn(unused.Path()).empty()) << "every layout it names is installed";

        CQVRefPtr<CKavSection> root = document.GetRoot();
        ASSERT_NE(nullptr, root);
        EXPECT_FALSE(document.GetProperties().GetTitle().empty());
        EXPECT_GE(root->GetChildren().size(), 3u);
        EXPECT_NE(nullptr, manager.FindTitlePageTemplate(document.GetProperties().GetTitlePageTemplateName()));
        // The root must name a page template itself. Its children may leave it out, so only those
        // with their own are looked up.
        ASSERT_TRUE(root->GetUseOwnTemplate());
        EXPECT_NE(nullptr, manager.FindPageTemplate(root->GetTemplateName()));
        int notes = 0;
        for (const auto& section : root->GetChildren()) {
            EXPECT_FALSE(section->GetTitle().empty());
            if (section->GetUseOwnTemplate())
                EXPECT_NE(nullptr, manager.FindPageTemplate(section->GetTemplateName())) << section->GetTitle();
            // Adds 1 for a section whose note exists and has text; a null note stops the test
            // before GetLength. Note lengths of 0, 40 and 12 would give 2.
            notes += section->GetNote() && section->GetNote()->GetLength() > 0 ? 1 : 0;
        }
        EXPECT_GE(notes, 2) << "notes for the wizard";
    }
}

TEST_F(InstalledContentTest, EachPageTemplateLaysOutAOneSectionReportIntoItsFrames)
{
    ASSERT_EQ(6, m_app->InstallTemplates(m_data));
    CKavTemplateManager& manager = CKavTemplateManager::Instance();
    for (const PageLayout& layout : kPageLayouts) {
        SCOPED_TRACE(layout.file);
        CKavPageTemplate* pageTemplate = manager.FindPageTemplate(layout.file);
        ASSERT_NE(nullptr, pageTemplate);
        CKavDocProperties properties;
        CQVRefPtr<CKavSection> root = properties.GetRootSection();
        ASSERT_NE(nullptr, root);
        root->SetTitle(L"Site");
        root->SetUseOwnTemplate(true);
        root->SetTemplateName(layout.file);
        // Adds as many pictures as the layout has frames, so textonly.kvl gets none and
        // fourpictures.kvl four.
        for (size_t i = 0; i < layout.pictureFrames; ++i) {
            CQVRefPtr<CKavPicture> picture(new CKavPicture(root));
            picture->SetImageId(pageTemplate->GetPreviewImageId());
            root->AppendPictures({picture});
        }
        const std::wstring note = L"The site as it was found.";
        // The length is in characters without the terminator, 25 here.
        root->GetNote()->SetText(note.c_str(), static_cast<int>(note.size()));
        properties.SetInsertTitlePage(false);

        ReportBuildData data = MakeReportBuildData(properties, root);
        // With the title page and the contents both off, the section's page is the only one
        // expected.
        data.options.insertContents = false;
        KavPageList pages;
        int32_t startPage = -1;
        ASSERT_TRUE(BuildReportPages(data, false, pages, startPage, PageBuildServices{}));
        ASSERT_EQ(1u, pages.size()) << "one page holds the section";
        EXPECT_EQ(kPageSection, pages[0]->GetKind());
        size_t pictures = 0, texts = 0;
        for (const auto& object : pages[0]->GetObjects()) {
            const DoubleRect rect = object->GetData()->GetRect();
            // Kind 2 is counted as a picture and kind 1 as text; objects of other kinds are passed
            // over.
            if (object->GetKind() == 2) {
                ++pictures;
                // A picture may lie in whichever frame holds it, as no order is required.
                bool framed = false;
                for (const DoubleRect& frame : *pageTemplate->GetRects(kFramePicture))
                    framed = framed || Inside(rect, frame);
                EXPECT_TRUE(framed) << "a picture lies in a picture frame";
            } else if (object->GetKind() == 1) {
                ++texts;
                EXPECT_TRUE(Inside(rect, pageTemplate->GetRects(kFrameNoteText)->front()));
            }
        }
        // The totals matter because a page without objects would pass the loop above unchecked.
        EXPECT_EQ(layout.pictureFrames, pictures);
        EXPECT_EQ(1u, texts) << "the note's text";
    }
}
