/*
 * Checks how a title-page template and the build data become one page of background, logo, texts
 * and date. A test fills a template, points the build data at it, lets AddTitlePage append to the
 * fixture's page list, and compares the result with a golden dump or object by object. The
 * template must outlive the data, which holds only its address. The date text is also formatted on
 * its own, without a page.
 */
#include "PageBuilderFixtures.h"
#include "ReportFixtures.h"

#include "base/text/DateParts.h"
#include "document/model/Template.h"
#include "report/TitlePage.h"

#include <gtest/gtest.h>

namespace {

constexpr LCID kEnglishUs = 0x0409;

// A fixed day keeps the golden dump the same on every run.
double FixedDate()
{
    DateParts parts;
    parts.year = 2026;
    parts.month = 12;
    parts.day = 14;
    return parts.ToOleDate();
}

// A title-page template with every frame kind; two title frames.
void FillTemplate(CKavTitlePageTemplate& page, int32_t background)
{
    page.SetBackgroundImageId(background);
    page.AddRect(kFrameDocumentTitle, {0.1, 0.1, 0.9, 0.2});
    page.AddRect(kFrameDocumentTitle, {0.1, 0.8, 0.9, 0.85});
    page.AddRect(kFrameSubject, {0.1, 0.25, 0.9, 0.3});
    page.AddRect(kFrameAuthor, {0.1, 0.35, 0.9, 0.4});
    page.AddRect(kFrameCompany, {0.1, 0.45, 0.9, 0.5});
    page.AddRect(kFrameDescription, {0.1, 0.55, 0.9, 0.7});
    page.AddRect(kFrameLogo, {0.7, 0.02, 0.95, 0.08});
    page.AddRect(kFrameDate, {0.6, 0.9, 0.95, 0.95});
}

ReportBuildData FullData(const CKavTitlePageTemplate& page)
{
    ReportBuildData data;
    data.titlePageTemplate = &page;
    data.options.insertLogo = true;
    data.options.logoId = 42;
    data.options.insertDate = true;
    data.summary = {L"Annual survey", L"Bridges", L"A. Author", L"Quorvan", L""};
    data.date = FixedDate();
    data.dateLocale = kEnglishUs;
    return data;
}

using TitlePage = ReportTreeTest;

TEST_F(TitlePage, EveryFrameKindWithLogoDateAndStyles)
{
    CKavTitlePageTemplate page;
    FillTemplate(page, 7);
    ReportBuildData data = FullData(page);
    DocumentStyles styles;
    styles.UseIn(data);
    AddTitlePage(data, pages);
    // Texts in the order title, subject, author, company, description; an
    // empty description still gets its object.
    ExpectGolden("title_page");
    EXPECT_EQ(pages.front()->GetSection(), nullptr);
}

// A logo needs both the option and an id other than 0. Every case ends with only the texts left,
// so all of them share one golden file.
TEST_F(TitlePage, OptionsLeaveOutTheirObjects)
{
    struct Case {
        const char* name;
        void (*change)(ReportBuildData&, CKavTitlePageTemplate&);
    };
    const Case cases[] = {
        {"logo id 0", [](ReportBuildData& d, CKavTitlePageTemplate&) { d.options.logoId = 0; d.options.insertDate = false; }},
        {"logo off", [](ReportBuildData& d, CKavTitlePageTemplate&) { d.options.insertLogo = false; d.options.insertDate = false; }},
        {"no background", [](ReportBuildData& d, CKavTitlePageTemplate& t) {
             t.SetBackgroundImageId(0); d.options.insertLogo = false; d.options.insertDate = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKavTitlePageTemplate page;
        FillTemplate(page, 0);
        ReportBuildData data = FullData(page);
        c.change(data, page);
        // AddTitlePage adds to the list, so the page of the case before has to go first.
        pages.clear();
        AddTitlePage(data, pages);
        ExpectGolden("title_page_texts_only");
    }
}

TEST_F(TitlePage, StylesOffDateWithoutStyle)
{
    CKavTitlePageTemplate page;
    FillTemplate(page, 0);
    ReportBuildData data = FullData(page);
    data.options.insertLogo = false;
    DocumentStyles styles;
    data.textStyle = [&styles](int32_t kind) { return &styles.styles[kind]; };  // present but not in use
    AddTitlePage(data, pages);
    ASSERT_EQ(pages.size(), 1u);
    const auto& objects = pages.front()->GetObjects();
    // Two titles, subject, author, company, description and date make seven; logo and background
    // are off. The date comes last, and the casts below rely on all seven being simple texts.
    ASSERT_EQ(objects.size(), 7u);
    for (const auto& object : objects)
        EXPECT_EQ(static_cast<const ExportSimpleTextData*>(object->GetData())->GetStyle(), nullptr);
    EXPECT_EQ(static_cast<const ExportSimpleTextData*>(objects.back()->GetData())->GetText(),
              L"Monday, December 14, 2026");
}

// Logo options alone make no page, as the frames come from the template.
TEST_F(TitlePage, NoTemplateMakesNoPage)
{
    ReportBuildData data;
    data.options.insertLogo = true;
    data.options.logoId = 42;
    AddTitlePage(data, pages);
    EXPECT_TRUE(pages.empty());
}

// A date of 0 stands for today. 1e9 days lies far beyond the year 9999, where OLE dates end, and
// gives an empty text.
TEST_F(TitlePage, DateOfTodayAndOfABadDate)
{
    std::wstring expected;
    DateParts today;
    today.SetToday();
    ASSERT_TRUE(FormatOleDate(expected, 0, today.ToOleDate()));
    EXPECT_EQ(FormatTitlePageDate(0, LOCALE_USER_DEFAULT), expected);
    EXPECT_EQ(FormatTitlePageDate(1e9, kEnglishUs), L"");
}

}  // namespace
