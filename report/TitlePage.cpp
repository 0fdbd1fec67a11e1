/*
 * Builds the title page from the template's frames and appends it to the page list. Background,
 * logo, summary texts and date are added in that order, and a text is repeated in each frame of
 * its kind. Without a template no page is added; whether a title page is wanted at all is not
 * checked here, so the caller must look at insertTitlePage.
 */
#include "report/TitlePage.h"

#include "base/text/DateParts.h"
#include "document/model/Section.h"
#include "document/model/Template.h"
#include "document/model/TextStyle.h"

#include <memory>

namespace {

const wchar_t kTitlePageName[] = L"Title-page";

// Ties a frame kind to the summary text shown in it and to the style for it. The member pointer
// lets one loop serve all the texts, so a new text needs just a new table row.
struct TitleTextFrame {
    int32_t frameKind;
    std::wstring ReportSummary::*text;
    int32_t styleKind;
};

// In the order the texts are drawn.
const TitleTextFrame kTitleTexts[] = {
    {kFrameDocumentTitle, &ReportSummary::title, kStyleTitle},
    {kFrameSubject, &ReportSummary::subject, kStyleSubject},
    {kFrameAuthor, &ReportSummary::author, kStyleAuthor},
    {kFrameCompany, &ReportSummary::company, kStyleCompany},
    {kFrameDescription, &ReportSummary::description, kStyleDescription},
};

const std::vector<DoubleRect>& FramesOf(const CKavTemplate& pageTemplate, int32_t kind)
{
    // Static, so that the reference returned for a missing kind stays valid.
    static const std::vector<DoubleRect> kNone;
    const std::vector<DoubleRect>* rects = pageTemplate.GetRects(kind);
    return rects ? *rects : kNone;
}

}  // namespace

std::wstring FormatTitlePageDate(double date, LCID locale)
{
    // 0 is the mark for today and so cannot be used as a date of its own.
    if (date == 0) {
        DateParts today;
        today.SetToday();
        date = today.ToOleDate();
    }
    std::wstring text;
    FormatOleDate(text, 0, date, locale);
    return text;
}

void AddTitlePage(const ReportBuildData& data, KavPageList& pages)
{
    const CKavTitlePageTemplate* pageTemplate = data.titlePageTemplate;
    if (!pageTemplate)
        return;
    auto page = std::make_unique<KavPageExport>(kPageTitle, kTitlePageName);

    const int32_t background = pageTemplate->GetBackgroundImageId();
    if (background != 0)
        page->AddObject(std::make_unique<KavObjExport>(static_cast<uint32_t>(background)));

    const ReportBuildOptions& options = data.options;
    if (options.insertLogo && options.logoId != 0) {
        for (const DoubleRect& frame : FramesOf(*pageTemplate, kFrameLogo))
            page->AddObject(std::make_unique<KavObjExport>(static_cast<uint32_t>(options.logoId), frame, 0, false));
    }

    for (const TitleTextFrame& text : kTitleTexts) {
        // Null when the report does not use its text styles; the object is still added, as it is
        // for an empty text.
        const KavTextStyle* style = data.StyleOf(text.styleKind);
        for (const DoubleRect& frame : FramesOf(*pageTemplate, text.frameKind))
            page->AddObject(std::make_unique<KavObjExport>(data.summary.*text.text, frame, style));
    }

    if (options.insertDate) {
        const std::vector<DoubleRect>& frames = FramesOf(*pageTemplate, kFrameDate);
        // The date is formatted once, and only when there is a frame to show it, so all the frames
        // carry the same text.
        if (!frames.empty()) {
            const std::wstring date = FormatTitlePageDate(data.date, data.dateLocale);
            const KavTextStyle* style = data.StyleOf(kStyleDate);
            for (const DoubleRect& frame : frames)
                page->AddObject(std::make_unique<KavObjExport>(date, frame, style));
        }
    }
    pages.push_back(std::move(page));
}
