#include "PageBuilderFixtures.h"
#include "ReportFixtures.h"

#include "base/richtext/IndexDecoder.h"
#include "document/model/Section.h"
#include "report/ContentsPages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A page of 254 mm by 254 mm: at 72 dpi 720 pixels each way.
constexpr double kSquarePage = 2540;

class ContentsPages : public ReportTreeTest {
protected:

    // The root and count - 1 children titled by number.
    void MakeFlatTree(int count)
    {
        for (int i = 1; i < count; ++i)
            AddChild(root, std::to_wstring(i).c_str());
    }
    void Layout()
    {
        pages.clear();
        AddContentsPages(data, root.Get(), pages, kSquarePage, kSquarePage, contentsMeasurer);
    }
    std::vector<double> Tops(size_t page) const
    {
        std::vector<double> tops;
        for (const auto& object : pages.at(page)->GetObjects())
            tops.push_back(object->GetData()->GetRect().top);
        return tops;
    }

    CQVRefPtr<CKavSection> root = MakeRoot(L"Report", L"");
    ReportBuildData data;
    FakeContentsMeasurer contentsMeasurer;
};

TEST_F(ContentsPages, EntriesIndentedAndCentredWhenTheListFits)
{
    contentsMeasurer.dpi = 72;  // Arial 18 points: 18 pixels, entries 2 x 18 / 720 = 0.05 high
    AddChild(AddChild(root, L"Site"), L"Piers");
    AddChild(root, L"Costs");
    Layout();

    // Total height 0.2, so the list starts at 0.1 + (0.8 - 0.2) / 2.
    ExpectGolden("contents_centred");
    EXPECT_EQ(contentsMeasurer.faceName, L"Arial");
    EXPECT_DOUBLE_EQ(contentsMeasurer.pixelSize, 18);
    EXPECT_EQ(contentsMeasurer.fontStyle, 0);
    EXPECT_DOUBLE_EQ(MeasureContentsHeight(data, root.Get(), contentsMeasurer, 720, 720), 0.2);
}

TEST_F(ContentsPages, FirstEntryPositionByTotalHeight)
{
    struct Case {
        int entries;
        double firstTop;
        size_t pageCount;
    };
    // Entries 0.05 high: 6 make 0.3 (start 0.35), 15 make 0.75 (start
    // 0.125), 30 make 1.5 (start 0.1, continued on a second page). 16 make
    // 0.8 and start at 0.1, but the last one would end at 0.9 and moves.
    const Case cases[] = {{1, 0.475, 1}, {6, 0.35, 1}, {15, 0.125, 1}, {16, 0.1, 2}, {30, 0.1, 2}};
    contentsMeasurer.dpi = 72;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        root = MakeRoot(L"Report", L"");
        MakeFlatTree(c.entries);
        Layout();
        ASSERT_EQ(pages.size(), c.pageCount);
        EXPECT_NEAR(Tops(0).front(), c.firstTop, 1e-12);
        for (const auto& page : pages) {
            EXPECT_EQ(page->GetKind(), kPageContents);
            EXPECT_EQ(page->GetName(), L"Content");
            EXPECT_EQ(page->GetSection(), nullptr);
        }
        if (c.pageCount > 1) {
            EXPECT_NEAR(Tops(1).front(), 0.1, 1e-12);
        }
    }
}

TEST_F(ContentsPages, EntryReachingNineTenthsStartsANewPage)
{
    struct Case {
        double lineFactor;  // line height over the font's pixel size
        size_t onFirstPage;
    };
    // With 18-pixel lines on 720 pixels: factor 4.1 gives entries 0.205
    // high, the fourth would end at 0.92 and moves; 3.8 gives 0.19, the
    // fourth ends at 0.86 and stays.
    const Case cases[] = {{4.1, 3}, {3.8, 4}};
    contentsMeasurer.dpi = 72;
    MakeFlatTree(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineFactor);
        contentsMeasurer.lineFactor = c.lineFactor;
        Layout();
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(pages[0]->GetObjects().size(), c.onFirstPage);
        EXPECT_NEAR(Tops(0).front(), 0.1, 1e-12);
        EXPECT_NEAR(Tops(1).front(), 0.1, 1e-12);
        for (const auto& page : pages)
            EXPECT_LT(page->GetObjects().back()->GetData()->GetRect().bottom, 0.9 + 1e-9);
    }
}

TEST_F(ContentsPages, LevelsBeyondSixIndentLikeSix)
{
    contentsMeasurer.dpi = 72;
    CQVRefPtr<CKavSection> section = root;
    for (int level = 1; level <= 8; ++level)
        section = AddChild(section, (L"Level " + std::to_wstring(level)).c_str());
    Layout();
    std::vector<double> lefts;
    for (const auto& object : pages.front()->GetObjects())
        lefts.push_back(object->GetData()->GetRect().left);
    const std::vector<double> expected = {0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.55, 0.55};
    ASSERT_EQ(lefts.size(), expected.size());
    for (size_t i = 0; i < lefts.size(); ++i)
        EXPECT_NEAR(lefts[i], expected[i], 1e-12) << "level " << i;
}

TEST_F(ContentsPages, LongTitlesWrapByTheirWidthInTheEntry)
{
    // At 96 dpi the page is 960 pixels wide and an entry at level 0 is 672
    // wide, at level 1 624; characters are 10 pixels, Arial 18 points is 24
    // pixels and an entry line 2 x 24 / 960 = 0.05 high.
    struct Case {
        size_t length;
        bool child;
        double height;
    };
    const Case cases[] = {
        {40, false, 0.05},   // 400 pixels: one line
        {60, false, 0.05},   // 600 pixels fit 672: one line
        {67, false, 0.05},   // 670 pixels: still one line
        {68, false, 0.10},   // 680 pixels: two lines
        {100, false, 0.10},  // 1000 pixels: two lines
        {150, true, 0.15},   // 1500 pixels at level 1: three lines
        {300, false, 0.20},  // measured up to 256 characters: 2560 pixels, four lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::wstring title(c.length, L'x');
        root = MakeRoot(c.child ? L"Report" : title.c_str(), L"");
        if (c.child)
            AddChild(root, title.c_str());
        Layout();
        const DoubleRect rect = pages.front()->GetObjects().back()->GetData()->GetRect();
        EXPECT_NEAR(rect.bottom - rect.top, c.height, 1e-12);
    }
}

TEST_F(ContentsPages, StyledContentsFontAndLeftAlignment)
{
    CQVIndexDecoder fonts;
    const int courier = fonts.AddName(L"Courier New", false);
    data.fontTable = &fonts;
    DocumentStyles styles;
    styles.UseIn(data);
    KavTextStyle& contents = styles.styles[kStyleContent];
    contents.font = courier;
    contents.size = 12;
    contents.style = 1;
    contents.alignment = 1;
    AddChild(root, L"Site");
    Layout();

    EXPECT_EQ(contentsMeasurer.faceName, L"Courier New");
    EXPECT_DOUBLE_EQ(contentsMeasurer.pixelSize, 16);  // 12 points at 96 dpi
    EXPECT_EQ(contentsMeasurer.fontStyle, 1);
    EXPECT_EQ(contents.alignment, 0);
    ExpectGolden("contents_styled");

    contents.font = 999;  // no name in the table
    Layout();
    EXPECT_EQ(contentsMeasurer.faceName, L"Arial");
}

TEST(ContentsMeasurer, ScreenMeasuresLinesAndTitles)
{
    std::unique_ptr<IContentsMeasurer> screen = MakeScreenContentsMeasurer();
    ASSERT_GT(screen->GetDpi(), 0);
    ASSERT_TRUE(screen->SetFont(L"No such face", 24, 0));  // falls back to Arial
    EXPECT_GT(screen->GetLineHeight(), 20);
    const double one = screen->MeasureWidth(L"W");
    EXPECT_GT(one, 0);
    EXPECT_NEAR(screen->MeasureWidth(L"WWWW"), 4 * one, 0.5);
    EXPECT_DOUBLE_EQ(screen->MeasureWidth(std::wstring(300, L'W')), screen->MeasureWidth(std::wstring(256, L'W')));
}

}  // namespace
