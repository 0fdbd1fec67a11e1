// The line-metrics cache and the measuring of runs with real fonts.
#include "base/graphics/FontData.h"
#include "base/graphics/FontFaces.h"
#include "base/graphics/GdiPlusDraw.h"
#include "base/richtext/IndexDecoder.h"
#include "base/textlayout/LineMetricsCache.h"
#include "base/textlayout/ScreenGraphics.h"
#include "base/richtext/TextFormats.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

namespace {

// A key is made of face, size and style, and the cache hands out pointers to its entries. The test
// keeps those pointers while further keys are added.
TEST(FontMetricsCache, MakesEachKeyOnceAndKeepsSizeOrder)
{
    FontMetricsCache cache;
    int made = 0;
    // Counts its own calls, so made is the number of lookups the cache could not answer from what
    // it held.
    auto maker = [&](FontLineMetrics& m) {
        ++made;
        m.ascent = float(m.size);
        return true;
    };
    const FontLineMetrics* arial12 = cache.Get(L"Arial", 12, 0, maker);
    // Size 8 is asked for after size 12, so the keys do not arrive in ascending order.
    const FontLineMetrics* arial8 = cache.Get(L"Arial", 8, 0, maker);
    const FontLineMetrics* arial12Bold = cache.Get(L"Arial", 12, 1, maker);
    const FontLineMetrics* times12 = cache.Get(L"Times New Roman", 12, 0, maker);
    ASSERT_TRUE(arial12 && arial8 && arial12Bold && times12);
    EXPECT_EQ(4, made);
    EXPECT_EQ(4, cache.GetCount());
    EXPECT_NE(arial12, times12);
    EXPECT_NE(arial12, arial12Bold);
    // The pointer obtained before the other entries were added must still be the one returned: an
    // entry may not move when the cache grows.
    EXPECT_EQ(arial12, cache.Get(L"Arial", 12, 0, maker));
    // The temporary string puts the name at another address than the literal used above, so the
    // lookup has to compare characters.
    EXPECT_EQ(times12, cache.Find(std::wstring(L"Times New Roman").c_str(), 12, 0));
    EXPECT_EQ(4, made);
    EXPECT_EQ(12, arial12->size);
    EXPECT_STREQ(L"Times New Roman", times12->face);
    // Size 10 lies between the stored 8 and 12; a search by size must not settle for a neighbour.
    EXPECT_EQ(nullptr, cache.Find(L"Arial", 10, 0));
}

TEST(FontMetricsCache, FailedMakeIsNotKept)
{
    FontMetricsCache cache;
    // A maker that returns false yields null and leaves no entry. The same key then succeeds with
    // a working maker, so a failure is not remembered either.
    EXPECT_EQ(nullptr, cache.Get(L"Arial", 10, 0, [](FontLineMetrics&) { return false; }));
    EXPECT_EQ(0, cache.GetCount());
    EXPECT_NE(nullptr, cache.Get(L"Arial", 10, 0, [](FontLineMetrics&) { return true; }));
}

// Each document numbers its faces itself: index 0 is Arial in one and
// Courier New in another. The cache must not mix them up.
TEST(FontMetricsCache, RunsOfDifferentDocumentsResolveTheirOwnFaces)
{
    CQVGdiPlusDraw* screen = GetScreenGraphics();
    ASSERT_NE(nullptr, screen);
    SystemFontList::Instance().AddFamily(L"Arial", kFontTrueType, ANSI_CHARSET);
    SystemFontList::Instance().AddFamily(L"Courier New", kFontTrueType, ANSI_CHARSET);
    // Courier New is the first name added to second but the second one added to third. Runs with
    // font 0 and font 1 must therefore reach the same metrics, while font 0 of first and second
    // must not.
    CQVIndexDecoder first, second, third, fourth;
    first.AddName(L"Arial", false);
    second.AddName(L"Courier New", false);
    third.AddName(L"Tahoma Quillet Test", false);
    third.AddName(L"Courier New", false);
    fourth.AddName(L"Not Installed Quillet Face", false);

    TextCharFormat run;
    run.size = 11;
    run.font = 0;
    const FontLineMetrics* arial = GetRunLineMetrics(run, &first, screen);
    const FontLineMetrics* courier = GetRunLineMetrics(run, &second, screen);
    ASSERT_TRUE(arial && courier);
    EXPECT_NE(arial, courier);
    EXPECT_STREQ(L"Arial", arial->face);
    EXPECT_STREQ(L"Courier New", courier->face);
    // A face that is not installed is measured with Arial.
    EXPECT_EQ(arial, GetRunLineMetrics(run, &fourth, screen));
    run.font = 1;
    EXPECT_EQ(courier, GetRunLineMetrics(run, &third, screen));
    // Without a graphics only what is cached is found.
    EXPECT_EQ(courier, GetRunLineMetrics(run, &third, nullptr));
    // The lookup above showed that entries outlive a call, so this needs a size at which Courier
    // New has not been measured before.
    run.size = 13;
    EXPECT_EQ(nullptr, GetRunLineMetrics(run, &third, nullptr));
}

TEST(GraphicsTextMeasurer, MeasuresAndDescribesArial)
{
    GraphicsTextMeasurer measurer;
    TextCharFormat run;
    run.size = 10;
    // With font -1 and no decoder the run names no face; the widths expected below are Arial's,
    // which makes Arial the default.
    run.font = -1;
    // 10 points are 35.28 tenths of a millimetre: i is 0.222 em, W 0.944 em.
    double screen[3] = {}, design[3] = {};
    ASSERT_TRUE(measurer.MeasureRun(L"iW ", 3, run, nullptr, false, screen));
    ASSERT_TRUE(measurer.MeasureRun(L"iW ", 3, run, nullptr, true, design));
    // 10 / 72 inch * 254 = 35.28, so W is about 33.3 wide, i 7.8 and the space 9.8.
    EXPECT_NEAR(35.28 * 0.944, design[1], 0.5);
    EXPECT_NEAR(35.28 * 0.222, design[0], 0.5);
    EXPECT_NEAR(35.28 * 0.278, design[2], 0.5);
    // The allowance of 3 is a little more than one pixel at 96 dots per inch (254 / 96 = 2.65).
    EXPECT_NEAR(design[1], screen[1], 3);
    EXPECT_GT(screen[1], screen[0]);

    const FontLineMetrics* metrics = measurer.GetLineMetrics(run, nullptr);
    ASSERT_NE(nullptr, metrics);
    // Arial: ascent 0.905 em, descent 0.212 em, line gap 0.033 em.
    EXPECT_NEAR(35.28 * 0.905, metrics->ascent, 1);
    EXPECT_NEAR(35.28 * (0.905 + 0.212 + 0.033), metrics->naturalHeight, 1.5);
    EXPECT_GT(metrics->underlineThickness, 0);
    EXPECT_EQ(10, metrics->size);
}

TEST(GraphicsTextMeasurer, NothingWithoutText)
{
    GraphicsTextMeasurer measurer;
    TextCharFormat run;
    // No measurement gives -1, so finding it unchanged at the end shows that neither refused call
    // wrote a width.
    double width = -1;
    EXPECT_FALSE(measurer.MeasureRun(L"a", 0, run, nullptr, false, &width));
    EXPECT_FALSE(measurer.MeasureRun(nullptr, 1, run, nullptr, false, &width));
    EXPECT_EQ(-1, width);
}

TEST(RunFont, StyleBitsAndFallback)
{
    TextCharFormat run;
    run.size = 12;
    // Strikeout is set on the run, yet the font's style must come out as bold italic alone:
    // CreateRunFont does not pass strikeout on to the font.
    run.style = kTextBold | kTextItalic | kTextStrikeOut;
    CQVFont font;
    ASSERT_TRUE(CreateRunFont(font, run, nullptr, 40));
    EXPECT_EQ(Gdiplus::FontStyleBoldItalic, font.GetFont()->GetStyle());
    EXPECT_EQ(Gdiplus::UnitPixel, font.GetFont()->GetUnit());
    EXPECT_FLOAT_EQ(40, font.GetFont()->GetSize());
    // A size argument of 0 selects the run's own 12 points, where 40 above meant pixels. The same
    // font object is filled a second time, so the call has to replace what it held.
    ASSERT_TRUE(CreateRunFont(font, run, nullptr, 0));
    EXPECT_EQ(Gdiplus::UnitPoint, font.GetFont()->GetUnit());
    EXPECT_FLOAT_EQ(12, font.GetFont()->GetSize());
}

}  // namespace
