#include "HtmlFixtures.h"

#include "base/io/FileHelpers.h"
#include "document/model/Template.h"
#include "document/model/TemplateManager.h"

#include <cstdlib>

namespace {

// Contents lines of fixed metrics, so that the layout does not depend on the machine's fonts.
class FakeMeasurer : public IContentsMeasurer {
public:
    int GetDpi() override { return 96; }
    bool SetFont(const std::wstring&, double size, int) override { return pixelSize_ = size, true; }
    double GetLineHeight() override { return pixelSize_; }
    double MeasureWidth(const std::wstring& text) override { return 10.0 * static_cast<double>(text.size()); }

private:
    double pixelSize_ = 10;
};

// A title page, two section pages with the same picture (once rotated, once
// twice unchanged), a child section without a page of its own, and
// watermarks.
class HtmlReportTest : public HtmlExportTest {
protected:
    void BuildReport()
    {
        const uint32_t wide = AddBmp(L"wide photo.bmp", 40, 20);
        const uint32_t logo = AddBmp(L"logo.bmp", 6, 6);
        CQVRefPtr<CKavSection> root = properties_.GetRootSection();
        root->SetTitle(L"Site & survey");
        CQVRefPtr<CKavSection> first = AddSection(root, L"North wall");
        AddSection(first, L"Cracks");
        CQVRefPtr<CKavSection> second = AddSection(root, L"Gate");
        const KavTextStyle& caption = Style(5, 2, 9, RGB(0, 96, 0), 1);
        Style(9, 1, 11, RGB(0, 0, 128), 0);

        KavPageExport& title = AddPage(kPageTitle, L"Title");
        title.AddObject(std::make_unique<KavObjExport>(L"Site survey", DoubleRect{0.1, 0.1, 0.9, 0.2},
                                                       &Style(1, 1, 24, RGB(200, 0, 0), 1)));
        title.AddObject(std::make_unique<KavObjExport>(logo));

        KavPageExport& north = AddPage(kPageSection, L"North wall", first);
        AddPicture(north, wide, {0.1, 0.3, 0.9, 0.6}, 0, L"Wall, west end", &caption);
        AddPicture(north, wide, {0.1, 0.6, 0.9, 0.9}, 90, L"Turned");
        north.AddObject(std::make_unique<KavObjExport>(L"1", 7, nullptr));

        KavPageExport& gate = AddPage(kPageSection, L"Gate", second);
        AddPicture(gate, wide, {0, 0, 1, 0.5}, 0, L"");
        gate.AddObject(std::make_unique<KavObjExport>(logo, 1.0, 0.5, 8));
        gate.AddObject(std::make_unique<KavObjExport>(L"2", 7, nullptr));
    }
};

}  // namespace

TEST_F(HtmlReportTest, ContentsOnWithSpacedName)
{
    BuildReport();
    properties_.SetInsertContents(true);
    ASSERT_TRUE(Export(L"My Report.htm"));
    ExpectGolden("contents_on");
    EXPECT_EQ(std::vector<std::string>{}, FindBrokenLinks(temp_.File(L"out")));
}

TEST_F(HtmlReportTest, ContentsOff)
{
    BuildReport();
    properties_.SetInsertContents(false);
    ASSERT_TRUE(Export(L"report.html"));
    ExpectGolden("contents_off");
    EXPECT_EQ(std::vector<std::string>{}, FindBrokenLinks(temp_.File(L"out")));
    EXPECT_FALSE(IsExistingFile(temp_.File(L"out\\report_data\\report_c.html")));
}

TEST_F(HtmlReportTest, OnePageWithoutContents)
{
    KavPageExport& page = AddPage(kPageSection, L"Only", AddSection(properties_.GetRootSection(), L"Only"));
    page.AddObject(std::make_unique<KavObjExport>(L"alone", DoubleRect{0, 0.25, 1, 0.5}, nullptr));
    properties_.SetInsertContents(false);
    ASSERT_TRUE(Export(L"one.htm"));
    ExpectGolden("one_page");
    EXPECT_EQ(std::vector<std::string>{}, FindBrokenLinks(temp_.File(L"out")));
}

TEST_F(HtmlReportTest, OneFilePerPictureVariant)
{
    BuildReport();
    ASSERT_TRUE(Export(L"r.htm"));
    std::vector<std::wstring> pictures;
    for (const std::wstring& file : ListFiles(temp_.File(L"out")))
        if (file.find(L"_image") != std::wstring::npos)
            pictures.push_back(file);
    // The wide picture unchanged and turned, the logo as an image and a watermark.
    EXPECT_EQ((std::vector<std::wstring>{L"r_data/r_image1.bmp", L"r_data/r_image2.bmp", L"r_data/r_image3.bmp"}),
              pictures);
    double width = 0, height = 0;
    const auto& turned = *pages_[1]->GetObjects()[1]->GetImageObject();
    EXPECT_EQ(L"r_image3.bmp", writer_->GetImageFile(turned, &width, &height));
    EXPECT_EQ(20, width);
    EXPECT_EQ(40, height);
}

TEST_F(HtmlReportTest, UnwritableFilesFailTheRun)
{
    // No page: nothing at all is written.
    EXPECT_FALSE(Export(L"empty.htm"));
    EXPECT_TRUE(ListFiles(temp_.File(L"out")).empty());
    EXPECT_FALSE(writer_->GetWriteError().Failed());

    BuildReport();
    // A file where the data folder should be.
    ASSERT_TRUE(WriteFileBytes(temp_.File(L"out\\blocked_data"), "a file"));
    // A page file that cannot be replaced (a folder stands in its place).
    ASSERT_TRUE(CreateDirectoryW(temp_.File(L"out\\held_data").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(temp_.File(L"out\\held_data\\held2.htm").c_str(), nullptr));
    // A folder where the frameset should be.
    ASSERT_TRUE(CreateDirectoryW(temp_.File(L"out\\named.htm").c_str(), nullptr));
    const std::wstring readOnly = ReadOnlyFolder();
    ASSERT_FALSE(readOnly.empty()) << "no folder that refuses new files";

    // Each run tells the first file or folder it could not write and the
    // system's reason, and leaves no frameset behind.
    const struct {
        const char* name;
        std::wstring path;  // the chosen file
        std::wstring failed;
        DWORD code;
    } cases[] = {
        {"a file in the data folder's place", temp_.File(L"out\\blocked.htm"), temp_.File(L"out\\blocked_data"),
         ERROR_ALREADY_EXISTS},
        {"a chosen folder that does not exist", temp_.File(L"missing\\deeper\\report.htm"),
         temp_.File(L"missing\\deeper\\report_data"), ERROR_PATH_NOT_FOUND},
        {"a read-only folder", readOnly + L"\\report.htm", readOnly + L"\\report_data", ERROR_ACCESS_DENIED},
        {"a page file that is a folder", temp_.File(L"out\\held.htm"), temp_.File(L"out\\held_data\\held2.htm"),
         ERROR_ACCESS_DENIED},
        {"a chosen name that is a folder", temp_.File(L"out\\named.htm"), temp_.File(L"out\\named.htm"),
         ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(writer_->ExportPages(properties_, pages_, c.path));
        EXPECT_EQ(c.failed, writer_->GetWriteError().path);
        EXPECT_EQ(c.code, writer_->GetWriteError().code);
        EXPECT_FALSE(IsExistingFile(c.path));
    }
    // A picture that cannot be written where it goes fails the run too.
    ASSERT_TRUE(CreateDirectoryW(temp_.File(L"out\\pictured_data").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(temp_.File(L"out\\pictured_data\\pictured_image1.bmp").c_str(), nullptr));
    EXPECT_FALSE(Export(L"pictured.htm"));
    EXPECT_EQ(temp_.File(L"out\\pictured_data\\pictured_image1.bmp"), writer_->GetWriteError().path);
    EXPECT_FALSE(IsExistingFile(temp_.File(L"out\\pictured.htm")));

    // The same run into a free name succeeds and leaves no failure behind.
    EXPECT_TRUE(Export(L"free.htm"));
    EXPECT_TRUE(IsExistingFile(temp_.File(L"out\\free.htm")));
    EXPECT_FALSE(writer_->GetWriteError().Failed());
}

TEST_F(HtmlReportTest, MissingNavigationImagesAreNoError)
{
    AddPage(kPageSection, L"A");
    AddPage(kPageSection, L"B");
    writer_->SetResourceModule(GetModuleHandleW(L"kernel32.dll"));
    ASSERT_TRUE(Export(L"bare.htm"));
    EXPECT_FALSE(IsExistingFile(temp_.File(L"out\\bare_data\\back.png")));
    EXPECT_TRUE(IsExistingFile(temp_.File(L"out\\bare_data\\bare2.htm")));
}

TEST_F(HtmlReportTest, LayoutRunsWithContentsOff)
{
    properties_.SetInsertContents(true);
    bool contentsDuringLayout = true;
    ASSERT_TRUE(writer_->Export(
        properties_,
        [&](KavPageList& pages) {
            contentsDuringLayout = properties_.GetInsertContents();
            pages.push_back(std::make_unique<KavPageExport>(kPageSection, L"Laid out"));
        },
        pages_, temp_.File(L"out\\laid.htm")));
    EXPECT_FALSE(contentsDuringLayout);
    EXPECT_TRUE(properties_.GetInsertContents());
    EXPECT_TRUE(IsExistingFile(temp_.File(L"out\\laid_data\\laid_c.htm")));
}

// Writes the report into the folder named by QUILLET_HTML_SAMPLE for the
// outside checks of the build (see CMakeLists.txt).
TEST_F(HtmlReportTest, SampleForOutsideTools)
{
    // Read wide: the build folder's path may hold any character.
    const wchar_t* target = _wgetenv(L"QUILLET_HTML_SAMPLE");
    if (!target || !*target)
        GTEST_SKIP() << "QUILLET_HTML_SAMPLE not set";
    BuildReport();
    properties_.SetInsertContents(true);
    std::wstring wide = target;
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    CreateDirectoryW(wide.c_str(), nullptr);
    ASSERT_TRUE(writer_->ExportPages(properties_, pages_, wide + L"\\My Report.htm"));
}

TEST_F(HtmlReportTest, DocumentLayoutGetsTheWritersContentsPage)
{
    auto cover = std::make_unique<CKavTitlePageTemplate>();
    cover->SetFileName(L"cover.kvt");
    cover->AddRect(kFrameAuthor, {0.1, 0.5, 0.9, 0.6});
    CKavTemplateManager::Instance().AddTitlePageTemplate(std::move(cover));
    properties_.SetTitlePageTemplateName(L"cover.kvt");
    properties_.SetAuthor(L"A. <Author>");
    properties_.SetInsertContents(true);
    AddSection(properties_.GetRootSection(), L"No pages");

    FakeMeasurer measurer;
    int32_t startPage = -1;
    const bool written = writer_->ExportDocument(properties_, properties_.GetRootSection(), pages_, startPage,
                                                 temp_.File(L"out\\doc.htm"), PageBuildServices{nullptr, &measurer, {}});
    CKavTemplateManager::Instance().RemoveAll();
    ASSERT_TRUE(written);
    // The title page only: the contents come from the writer, not the layout.
    ASSERT_EQ(1u, pages_.size());
    EXPECT_EQ(kPageTitle, pages_[0]->GetKind());
    EXPECT_TRUE(properties_.GetInsertContents());
    const std::string page = ReadFileBytes(temp_.File(L"out\\doc_data\\doc.htm"));
    EXPECT_NE(std::string::npos, page.find("A. &lt;Author&gt;"));
    const std::string contents = ReadFileBytes(temp_.File(L"out\\doc_data\\doc_c.htm"));
    EXPECT_NE(std::string::npos, contents.find("<LI><A HREF=\"doc.htm\" TARGET=\"Report\">Title-page</A><BR></LI>"));
    EXPECT_NE(std::string::npos, contents.find("\t\t\t\t<LI>No pages<BR></LI>"));
    EXPECT_EQ(std::vector<std::string>{}, FindBrokenLinks(temp_.File(L"out")));
}
