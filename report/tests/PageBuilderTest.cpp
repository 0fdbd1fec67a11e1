/*
 * Runs whole-report layouts through BuildReportPages and checks the pages, the start page, the
 * printer size and the messages shown. A test fills a ReportBuildData and hands over fake metrics
 * and a message recorder; the last one derives its data from document properties instead. The
 * layout lands in the fixture's pages member, which ExpectGolden can dump. Templates go into the
 * process-wide template manager, which the fixture empties after each test, so no test sees
 * another's templates.
 */
#include "PageBuilderFixtures.h"
#include "ReportFixtures.h"

#include "base/graphics/GdiPlus.h"
#include "document/model/DocProperties.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/model/Template.h"
#include "document/model/TemplateManager.h"
#include "report/PageBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// GDI+ runs for the whole test program, as it does for the application.
class GdiPlusEnvironment : public ::testing::Environment {
public:
    // A fatal failure here makes gtest skip the tests, so none of them runs without GDI+.
    void SetUp() override { ASSERT_TRUE(StartupGdiPlus()); }
    void TearDown() override { ShutdownGdiPlus(); }
};
// Initialised at namespace scope, so the environment is registered before main calls
// RUN_ALL_TESTS.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new GdiPlusEnvironment);  // gtest owns it

// What the message sink was shown.
struct ShownMessages {
    std::vector<std::pair<std::wstring, UINT>> shown;
    // The callback captures this and the other members are plain pointers, so this object, the
    // measurer and the printer size must outlive the returned services.
    PageBuildServices Services(IContentsMeasurer* measurer, PrinterPageSize* printer = nullptr)
    {
        PageBuildServices services;
        services.contentsMeasurer = measurer;
        services.printerSize = printer;
        services.showMessage = [this](const std::wstring& text, UINT flags) { shown.emplace_back(text, flags); };
        return services;
    }
};

using PageBuilder = ReportTreeTest;

TEST_F(PageBuilder, NothingToLayOutWarnsAndAnswersFalse)
{
    struct Case {
        const char* name;
        bool titlePage;
        bool withRoot;
        bool contents;
    };
    // A title page without an installed template, and a root without a
    // page template and without contents, make no page either.
    const Case cases[] = {
        {"empty document", false, false, true},
        {"title page not installed", true, false, false},
        {"root without template", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportBuildData data;
        data.options.insertTitlePage = c.titlePage;
        data.options.insertContents = c.contents;
        if (c.withRoot)
            data.root = MakeRoot(L"Report", L"");
        FakeContentsMeasurer contents;
        ShownMessages messages;
        pages.clear();
        // A leftover page and a start page of 7 are planted so that the checks below prove both
        // are reset even when the layout fails.
        pages.push_back(std::make_unique<KavPageExport>(kPageSection, L"old"));
        int32_t startPage = 7;

        EXPECT_FALSE(BuildReportPages(data, false, pages, startPage, messages.Services(&contents)));
        EXPECT_TRUE(pages.empty());
        EXPECT_EQ(startPage, 0);
        // Asserted, not just expected, because the next lines index the first message.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].first, L"There is no page for report generating!");
        EXPECT_EQ(messages.shown[0].second, static_cast<UINT>(MB_ICONWARNING));
    }
}

TEST_F(PageBuilder, EmptyLayoutWithoutSinkStillAnswersFalse)
{
    ReportBuildData data;
    int32_t startPage = 0;
    // Default services bring no measurer, no printer size and no callback, so even in print mode
    // the empty layout has to end without using one of them.
    EXPECT_FALSE(BuildReportPages(data, true, pages, startPage, PageBuildServices{}));
}

TEST_F(PageBuilder, WholeReportInOrderWithStartPage)
{
    CKavPageTemplate& pageTemplate = AddTemplate(L"pages.kvl");
    // There is one picture frame per template page, so a section with two pictures needs two
    // pages.
    pageTemplate.AddRect(kFramePicture, {0.1, 0.2, 0.9, 0.8});
    pageTemplate.AddRect(kFrameSectionTitle, {0.1, 0.05, 0.9, 0.1});
    CKavTitlePageTemplate titleTemplate;
    titleTemplate.AddRect(kFrameDocumentTitle, {0.1, 0.4, 0.9, 0.5});

    ReportBuildData data;
    data.options.insertTitlePage = true;
    data.options.insertContents = true;
    data.options.insertNum = true;
    data.titlePageTemplate = &titleTemplate;
    data.summary.title = L"Survey";
    DocumentStyles styles;
    styles.UseIn(data);
    data.root = MakeRoot(L"Report", L"pages.kvl");
    AddPicture(data.root, 11)->SetShow(true);
    AddPicture(data.root, 12)->SetShow(true);
    CQVRefPtr<CKavSection> site = AddChild(data.root, L"Site");
    AddPicture(site, 13)->SetShow(true);
    // The start page reported is the one where this section begins. AddChild gives Site no
    // template name, so its page relies on the root's template.
    data.currentSection = site;

    FakeContentsMeasurer contents;
    // At 72 dpi a point is one pixel, so with a line factor of 1 the style's size is also the line
    // height in pixels.
    contents.dpi = 72;
    ShownMessages messages;
    int32_t startPage = 0;
    ASSERT_TRUE(BuildReportPages(data, false, pages, startPage, messages.Services(&contents)));

    // Contents entries of style 9 (19 points) on A4 at 72 dpi: 2 x 19 / 842 high.
    ExpectGolden("whole_report");
    // Title page 1, contents page 2, the root's two pictures on pages 3 and 4, so Site begins on
    // page 5.
    EXPECT_EQ(startPage, 5);
    // The title page is in the list but not counted, so five pages give four numbered ones.
    EXPECT_EQ(CountNumberedPages(pages), 4);
    EXPECT_TRUE(messages.shown.empty());

    // A second layout replaces the first.
    data.currentSection = nullptr;
    // The same list is passed in again: five pages afterwards, not ten, show that it was emptied
    // first. With no current section the start page falls back to 0 from the earlier 5.
    ASSERT_TRUE(BuildReportPages(data, false, pages, startPage, messages.Services(&contents)));
    EXPECT_EQ(pages.size(), 5u);
    EXPECT_EQ(startPage, 0);
}

TEST_F(PageBuilder, TitlePageNotInstalledStartsWithTheSectionPages)
{
    AddTemplate(L"pages.kvl").AddRect(kFramePicture, {0.1, 0.2, 0.9, 0.8});
    ReportBuildData data;
    data.options.insertTitlePage = true;  // but no installed title-page template
    data.root = MakeRoot(L"Report", L"pages.kvl");
    AddPicture(data.root, 11)->SetShow(true);
    data.currentSection = data.root;
    ShownMessages messages;
    int32_t startPage = 0;
    // The null measurer will do here because no contents page is laid out.
    ASSERT_TRUE(BuildReportPages(data, false, pages, startPage, messages.Services(nullptr)));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->GetKind(), kPageSection);
    // The title page that could not be made takes up no number, so the root begins on page 1, not
    // 2.
    EXPECT_EQ(startPage, 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PageBuilder, PrintModeTakesThePrinterSizeAndFillsZeroSides)
{
    struct Case {
        PrinterPageSize printer;
        PrinterPageSize written;
    };
    // Sizes are in tenths of a millimetre, which makes A4 2100 x 2970. Each zero side is filled
    // from A4 on its own: a printer size of 0 x 1000 becomes 2100 x 1000.
    const Case cases[] = {
        {{0, 0}, {2100, 2970}},
        {{0, 1000}, {2100, 1000}},
        {{1500, 0}, {1500, 2970}},
        {{1000, 2000}, {1000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.printer.width << " x " << c.printer.height);
        ReportBuildData data;
        data.options.insertContents = true;
        data.pageWidth = 5000;  // the document's size is not used for printing
        data.pageHeight = 5000;
        // The empty template name keeps the root from making section pages, so the front page read
        // below is the contents page.
        data.root = MakeRoot(L"Report", L"");
        FakeContentsMeasurer contents;
        contents.dpi = 72;
        // The layout writes the completed size back through the pointer, so it works on a copy and
        // the case table stays as it is.
        PrinterPageSize printer = c.printer;
        ShownMessages messages;
        int32_t startPage = 0;
        ASSERT_TRUE(BuildReportPages(data, true, pages, startPage, messages.Services(&contents, &printer)));
        EXPECT_EQ(printer.width, c.written.width);
        EXPECT_EQ(printer.height, c.written.height);
        // One entry of 2 x 18 pixels on a page of 72 x height / 254 pixels.
        const DoubleRect rect = pages.front()->GetObjects().front()->GetData()->GetRect();
        // Rectangles are fractions of the page. A height of 2970 gives about 841.9 pixels and an
        // entry of about 0.0428; a height of 1000 gives about 283.5 pixels and 0.127.
        EXPECT_NEAR(rect.bottom - rect.top, 36 / (72 * c.written.height / 254.0), 1e-12);
    }
}

TEST_F(PageBuilder, ExportModeTakesTheDocumentSizeAndLeavesThePrinterAlone)
{
    ReportBuildData data;
    data.pageWidth = 2540;
    data.pageHeight = 1270;
    PrinterPageSize printer;
    double width = 0, height = 0;
    // Asks for the size without a layout. The flag picks the source: false reads the document's
    // sides, true the printer's. Unequal sides would show up a swap of width and height.
    GetLayoutPageSize(data, false, &printer, width, height);
    EXPECT_EQ(width, 2540);
    EXPECT_EQ(height, 1270);
    EXPECT_EQ(printer.width, 0);
    EXPECT_EQ(printer.height, 0);

    GetLayoutPageSize(data, true, nullptr, width, height);  // no application: A4
    EXPECT_EQ(width, 2100);
    EXPECT_EQ(height, 2970);
}

TEST_F(PageBuilder, FromTheDocumentsProperties)
{
    auto titleTemplate = std::make_unique<CKavTitlePageTemplate>();
    titleTemplate->SetFileName(L"cover.kvt");
    titleTemplate->AddRect(kFrameAuthor, {0.1, 0.5, 0.9, 0.6});
    // The address is taken before ownership moves to the manager, so that the data can be checked
    // to point at this very template.
    const CKavTitlePageTemplate* installed = titleTemplate.get();
    CKavTemplateManager::Instance().AddTitlePageTemplate(std::move(titleTemplate));
    {
        CKavDocProperties properties;
        properties.SetTitlePageTemplateName(L"cover.kvt");
        properties.SetAuthor(L"A. Author");
        properties.SetInsertLogo(true);
        properties.SetLogoId(5);
        properties.SetInsertDate(false);
        properties.SetNumberSections(false);
        properties.SetGrayscale(true);
        properties.SetOrientation(kOrientationLandscape);
        KavTextStyle* contentsStyle = properties.GetTextStyle(kStyleContent, true);
        contentsStyle->alignment = 2;
        properties.GetWatermarks().push_back(std::make_unique<CKavWatermark>());
        CQVRefPtr<CKavSection> current = properties.GetRootSection();

        // The data borrows from the properties: watermarks, the contents style and the font table
        // are compared by address below. The properties must therefore outlive the data and the
        // pages built from it.
        ReportBuildData data = MakeReportBuildData(properties, current);
        EXPECT_TRUE(data.options.insertTitlePage);
        EXPECT_TRUE(data.options.insertContents);
        EXPECT_FALSE(data.options.insertNum);
        EXPECT_TRUE(data.options.grayScale);
        EXPECT_TRUE(data.options.insertLogo);
        EXPECT_FALSE(data.options.insertDate);
        EXPECT_EQ(data.options.logoId, 5);
        EXPECT_EQ(data.summary.author, L"A. Author");
        EXPECT_EQ(data.titlePageTemplate, installed);
        EXPECT_EQ(data.root, current);
        EXPECT_EQ(data.currentSection, current);
        ASSERT_EQ(data.watermarks.size(), 1u);
        EXPECT_EQ(data.watermarks[0], properties.GetWatermarks()[0].get());
        EXPECT_EQ(data.StyleOf(kStyleContent), contentsStyle);
        EXPECT_EQ(data.fontTable, &properties.GetFontTable());
        EXPECT_EQ(data.pageWidth, 2970);  // A4 turned
        EXPECT_EQ(data.pageHeight, 2100);

        FakeContentsMeasurer contents;
        int32_t startPage = 0;
        ASSERT_TRUE(BuildReportPages(data, false, pages, startPage, PageBuildServices{nullptr, &contents, {}}));
        ASSERT_EQ(pages.size(), 2u);  // the root has no page template: title and contents only
        EXPECT_EQ(pages[0]->GetKind(), kPageTitle);
        EXPECT_EQ(pages[0]->GetObjects().size(), 1u);  // the logo wants a logo frame
        // The cast is unchecked and relies on the first object of a contents page being a simple
        // text entry.
        const auto* entry = static_cast<const ExportSimpleTextData*>(pages[1]->GetObjects().front()->GetData());
        EXPECT_EQ(entry->GetText(), current->GetTitle());
        EXPECT_EQ(entry->GetStyle(), contentsStyle);
        // The contents layout writes through the borrowed pointer: the right alignment (2) set
        // above is now left (0) in the document's own style.
        EXPECT_EQ(contentsStyle->alignment, 0);
        EXPECT_EQ(startPage, 3);  // where its pages would have begun
        // The entries still point at a style of the properties, which die at the end of this
        // block. Clearing in the fixture's destructor would come too late.
        pages.clear();
    }
}

}  // namespace
