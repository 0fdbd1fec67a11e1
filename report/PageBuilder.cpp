/*
 * Runs one layout from an empty list to the finished pages. The page size is settled first, since
 * the contents and section pages both depend on it. Title, contents and sections then append to
 * the same list, so the order of the calls is the order of the pages. Contents and sections need a
 * root section; the title page does not.
 */
#include "report/PageBuilder.h"

#include "document/model/Section.h"
#include "document/model/StringTable.h"
#include "document/model/TextStyle.h"
#include "report/ContentsPages.h"
#include "report/SectionPages.h"
#include "report/TitlePage.h"

#include <memory>

namespace {

// A4, where the printer's size is not known.
constexpr int32_t kDefaultPrinterWidth = 2100;
constexpr int32_t kDefaultPrinterHeight = 2970;

std::wstring NoPageMessage()
{
    // The built-in text stands in when the string table yields nothing.
    std::wstring text = KavLoadString(kIdsNoPageForReport);
    return text.empty() ? L"There is no page for report generating!" : text;
}

}  // namespace

void FillUnknownPrinterSize(PrinterPageSize& printer)
{
    // Each side is filled on its own: 0 by 1500 becomes 2100 by 1500.
    if (printer.width == 0)
        printer.width = kDefaultPrinterWidth;
    if (printer.height == 0)
        printer.height = kDefaultPrinterHeight;
}

void GetLayoutPageSize(const ReportBuildData& data, bool printMode, PrinterPageSize* printerSize, double& width,
                       double& height)
{
    if (!printMode) {
        width = data.pageWidth;
        height = data.pageHeight;
        return;
    }
    PrinterPageSize fallback;
    // Bound to the caller's size when there is one, so filled sides are written back; otherwise
    // the local one, with both sides 0, becomes A4.
    PrinterPageSize& printer = printerSize ? *printerSize : fallback;
    FillUnknownPrinterSize(printer);
    width = printer.width;
    height = printer.height;
}

bool BuildReportPages(const ReportBuildData& data, bool printMode, KavPageList& pages, int32_t& startPage,
                      const PageBuildServices& services)
{
    // Both outputs are reset first, so an earlier layout leaves nothing behind even when this one
    // fails.
    pages.clear();
    startPage = 0;
    double pageWidth = 0, pageHeight = 0;
    GetLayoutPageSize(data, printMode, services.printerSize, pageWidth, pageHeight);

    if (data.options.insertTitlePage)
        AddTitlePage(data, pages);

    if (CQVRefPtr<CKavSection> root = data.root) {
        if (data.options.insertContents) {
            // Declared outside the inner block so that a screen measurer made here lives until the
            // contents are laid out. One supplied by the caller is only borrowed.
            std::unique_ptr<IContentsMeasurer> screen;
            IContentsMeasurer* measurer = services.contentsMeasurer;
            if (!measurer) {
                screen = MakeScreenContentsMeasurer();
                measurer = screen.get();
            }
            AddContentsPages(data, root.Get(), pages, pageWidth, pageHeight, *measurer);
        }

        SectionPageOptions options;
        options.insertNum = data.options.insertNum;
        options.grayScale = data.options.grayScale;
        options.useDesc = data.options.useDesc;
        options.insertWatermark = data.options.insertWatermark;
        options.descriptionStyle = data.StyleOf(kStyleImageName);
        options.sectionTitleStyle = data.StyleOf(kStyleSection);
        options.pageWidth = pageWidth;
        options.pageHeight = pageHeight;
        SectionPageContext context{pages, data.watermarks, options, data.currentSection.Get(), &startPage};
        PaginateSection(root, context, {});
    }

    // Happens, for example, with no title page and no root. The callback is tested because calling
    // an unset std::function throws.
    if (pages.empty()) {
        if (services.showMessage)
            services.showMessage(NoPageMessage(), MB_ICONWARNING);
        return false;
    }
    return true;
}
