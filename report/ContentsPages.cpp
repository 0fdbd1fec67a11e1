/*
 * Lays out the section titles as text objects on one or more contents pages. AddContentsPages
 * turns the page size into pixels and selects the font first, because both passes after it measure
 * with that font. One pass adds up the height of the whole tree; the other places the entries and
 * uses that height to choose between a centred start and one at the top. Pixels serve only to
 * measure: positions are stored as fractions of the page.
 */
#include "report/ContentsPages.h"

#include "base/richtext/IndexDecoder.h"
#include "document/model/Section.h"
#include "document/model/SectionWalk.h"
#include "document/model/TextStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

const wchar_t kContentsPageName[] = L"Content";
constexpr int kDeepestIndentLevel = 6;
constexpr double kIndentPerLevel = 0.05;
constexpr double kEntryLeft = 0.25;
constexpr double kEntryRight = 0.95;
constexpr double kListTop = 0.1;
constexpr double kListHeight = 0.8;
constexpr double kPageBreak = 0.9;
// Used when the screen reports no resolution, so that sizes stay finite.
constexpr int kFallbackDpi = 96;

// Each entry line takes twice the font's line height.
double EntryLineHeight(IContentsMeasurer& measurer, double pageHeight)
{
    // A line height of 20 pixels on a page of 1000 gives 2 * 20 / 1000 = 0.04 of the page.
    return 2 * measurer.GetLineHeight() / pageHeight;
}

}  // namespace

ContentsFont GetContentsFont(const ReportBuildData& data)
{
    ContentsFont font;
    if (const KavTextStyle* style = data.StyleOf(kStyleContent)) {
        // Without a font table the face stays empty and becomes Arial below, while size and style
        // bits still come from the text style.
        if (data.fontTable)
            font.faceName = data.fontTable->GetName(style->font);
        font.size = style->size;
        font.style = style->style;
    }
    if (font.faceName.empty())
        font.faceName = L"Arial";
    return font;
}

void AddContentsPages(const ReportBuildData& data, CKavSection* root, KavPageList& pages, double pageWidth,
                      double pageHeight, IContentsMeasurer& measurer)
{
    int dpi = measurer.GetDpi();
    if (dpi <= 0)
        dpi = kFallbackDpi;
    // An inch is 254 tenths of a millimetre, so a width of 2100 at 96 dpi becomes 96 * 2100 / 254,
    // about 794 pixels.
    const double width = dpi * pageWidth / 254;
    const double height = dpi * pageHeight / 254;
    const ContentsFont font = GetContentsFont(data);
    // Points are 1/72 inch: 18 points at 96 dpi are 24 pixels. This has to come before anything is
    // measured.
    measurer.SetFont(font.faceName, font.size * dpi / 72, font.style);

    const double contentsHeight = MeasureContentsHeight(data, root, measurer, width, height);
    // The layout adds to the last page and gives up on an empty list, so it needs this fresh page;
    // it also keeps the entries off a title page.
    pages.push_back(std::make_unique<KavPageExport>(kPageContents, kContentsPageName));
    LayoutContentsEntries(data, root, pages, measurer, 0, width, height, contentsHeight);
}

double MeasureContentsHeight(const ReportBuildData& data, const CKavSection* section, IContentsMeasurer& measurer,
                             double pageWidth, double pageHeight)
{
    // Each open section's line plus the totals of its finished children,
    // added in the same order as a sum per subtree would be.
    std::vector<double> open;
    // Adds finished sections to their parents until depth + 1 stay open. With three open and depth
    // 0, the third is added to the second and that sum to the first.
    auto closeTo = [&open](size_t depth) {
        while (open.size() > depth + 1) {
            const double finished = open.back();
            open.pop_back();
            open.back() += finished;
        }
    };
    for (CKavConstSectionWalk walk(section); !walk.Done(); walk.Next()) {
        // A section at depth d has d open ancestors, and closing to d - 1 leaves just those. The
        // first section has none, so the subtraction is not made at depth 0.
        if (!open.empty())
            closeTo(walk.Depth() - 1);
        open.push_back(EntryLineHeight(measurer, pageHeight));
    }
    if (open.empty())
        return 0;
    closeTo(0);
    return open.front();
}

void LayoutContentsEntries(const ReportBuildData& data, const CKavSection* section, KavPageList& pages,
                           IContentsMeasurer& measurer, int level, double pageWidth, double pageHeight,
                           double contentsHeight)
{
    if (!section || pages.empty())
        return;
    KavTextStyle* style = data.StyleOf(kStyleContent);
    // Contents lines are left-aligned; the change stays in the document.
    if (style)
        style->alignment = 0;

    for (CKavConstSectionWalk walk(section); !walk.Done(); walk.Next()) {
        // The first entry takes the given level as it is; deeper ones stop at 6. From level 0,
        // depth 8 gives level 6 and an indent of 0.30.
        const CKavSection* entry = walk.Get();
        // One step in per level below the first entry, down to the deepest indent.
        const int entryLevel = walk.Depth() == 0
                                   ? level
                                   : static_cast<int>(std::min<int64_t>(int64_t(level) + int64_t(walk.Depth()),
                                                                         kDeepestIndentLevel));
        const double indent = kIndentPerLevel * entryLevel;
        // The title's width over the entry's width; both are in the surface's pixels.
        const double titleWidth = measurer.MeasureWidth(entry->GetTitle());
        // The room for text is 0.70 of the page at level 0 and 0.40 at level 6. A title 0.9 of the
        // page wide at level 0 gives 0.9 / 0.70 = 1.28, cut to 1, plus 1: two lines. An empty
        // title still takes one.
        const double lines = std::trunc(titleWidth / pageWidth / (kEntryRight - kEntryLeft - indent)) + 1;
        const double entryHeight = lines * EntryLineHeight(measurer, pageHeight);

        KavPageExport* page = pages.back().get();
        double top;
        // An entry starts where the one before it ends. From 0.87 with a height of 0.04 it would
        // reach 0.91, so it moves to the top of a new page.
        if (!page->GetObjects().empty()) {
            top = page->GetObjects().back()->GetData()->GetRect().bottom;
            if (top + entryHeight >= kPageBreak) {
                pages.push_back(std::make_unique<KavPageExport>(kPageContents, kContentsPageName));
                page = pages.back().get();
                top = kListTop;
            }
        } else {
            // Reached only while the page has no objects: a list 0.4 high starts at 0.1 + (0.8 -
            // 0.4) / 2 = 0.3. Continued pages start at 0.1 instead.
            top = contentsHeight <= kListHeight ? kListTop + (kListHeight - contentsHeight) / 2 : kListTop;
        }
        const DoubleRect rect{kEntryLeft + indent, top, kEntryRight, top + entryHeight};
        page->AddObject(std::make_unique<KavObjExport>(entry->GetTitle(), rect, style));
    }
}
