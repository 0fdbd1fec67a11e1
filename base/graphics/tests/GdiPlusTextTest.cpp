/*
 * Checks where text lands, how wide it is measured, and how fonts are created, described and
 * replaced when a face is missing. Drawing tests use a 16 pixel font and count inked pixels in
 * parts of the bitmap. Measuring tests use a font 2048 pixels high, so that results can be
 * compared directly with the font's design units. Both rely on Arial, or a face with the same
 * metrics, being available.
 */
#include "DrawingSurface.h"

#include "base/graphics/FontData.h"

#include <string>

namespace {

constexpr double kEm = 2048;  // a font this many pixels high measures in font units

class GdiPlusTextTest : public DrawingSurface {
protected:
    void SetUp() override
    {
        DrawingSurface::SetUp();
        ASSERT_TRUE(font_.CreateWithFallback(L"Arial", 16, 0));
        black_.foreground = QVColor::FromRgb(0, 0, 0);
    }
    CQVFont font_;
    CQVBrush black_;
};

TEST_F(GdiPlusTextTest, TextDrawsInsideItsBox)
{
    // A length of -1 means the text runs to its terminating null.
    ASSERT_EQ(0, draw_.DrawTextInRect(20, 30, 60, 30, L"Hello", -1, font_, &black_, 0));
    const int inside = CountInked(20, 30, 80, 60);
    EXPECT_GT(inside, 20);
    // Equal counts for the box and the whole bitmap mean that no pixel falls outside the box.
    EXPECT_EQ(inside, CountInked(0, 0, kSize, kSize));
}

TEST_F(GdiPlusTextTest, AlignmentFlagsMoveTheText)
{
    // The column selects which group of checks in the switch applies to the flags; it is not a
    // pixel position.
    struct Case { unsigned flags; int column; };
    const Case cases[] = {
        {0, 0}, {kTextAlignCenter, 1}, {kTextAlignFar, 2},
        {kTextLineAlignCenter, 3}, {kTextLineAlignFar, 4},
    };
    for (const Case& c : cases) {
        // Each case starts on a new, empty bitmap. The holder's bitmap is replaced here, so draw_
        // must be bound again before it draws.
        ASSERT_TRUE(bitmap_.Create(kSize, kSize, PixelFormat32bppARGB));
        ASSERT_EQ(0, draw_.ConstructOnBitmap(bitmap_));
        ASSERT_EQ(0, draw_.DrawTextInRect(0, 0, kSize, kSize, L"ii", -1, font_, &black_, c.flags));
        // The bitmap is split into thirds at 34 and 67, both across and down. The text is short
        // enough to fit within a single third, so the other thirds must be empty.
        const int left = CountInked(0, 0, 34, kSize), middle = CountInked(34, 0, 67, kSize);
        const int right = CountInked(67, 0, kSize, kSize);
        const int top = CountInked(0, 0, kSize, 34), centre = CountInked(0, 34, kSize, 67);
        const int bottom = CountInked(0, 67, kSize, kSize);
        switch (c.column) {
        // Without flags the text starts at the top left. The cases after it test one direction
        // each and leave the other unchecked.
        case 0: EXPECT_GT(left, 0); EXPECT_EQ(0, middle + right); EXPECT_GT(top, 0); EXPECT_EQ(0, bottom); break;
        case 1: EXPECT_GT(middle, 0); EXPECT_EQ(0, left + right); break;
        case 2: EXPECT_GT(right, 0); EXPECT_EQ(0, left + middle); break;
        case 3: EXPECT_GT(centre, 0); EXPECT_EQ(0, top + bottom); break;
        case 4: EXPECT_GT(bottom, 0); EXPECT_EQ(0, top + centre); break;
        }
    }
}

TEST_F(GdiPlusTextTest, GrowFlagMakesRoomForWrappedText)
{
    const wchar_t* text = L"one two three four five six";
    // Too low for a single line: nothing is drawn without the flag.
    ASSERT_EQ(0, draw_.DrawTextInRect(0, 0, 60, 3, text, -1, font_, &black_, 0));
    EXPECT_EQ(0, CountInked(0, 0, kSize, kSize));
    // The flag lets the box grow downwards only. The width of 60 still forces the words to wrap,
    // and nothing may appear to the right of it.
    ASSERT_EQ(0, draw_.DrawTextInRect(0, 0, 60, 3, text, -1, font_, &black_, kTextGrowToFit));
    EXPECT_GT(CountInked(0, 20, 60, kSize), 0);  // the second line and below
    EXPECT_EQ(0, CountInked(60, 0, kSize, kSize));
}

TEST_F(GdiPlusTextTest, NoBrushDrawsNothing)
{
    EXPECT_EQ(0, draw_.DrawTextInRect(0, 0, kSize, kSize, L"Hello", -1, font_, nullptr, 0));
    double width = 0;
    // Without a brush the call still succeeds and reports the width, so it can be used purely to
    // measure.
    EXPECT_EQ(0, draw_.DrawText(0, 0, L"Hello", -1, font_, nullptr, &width));
    EXPECT_EQ(0, CountInked(0, 0, kSize, kSize));
    EXPECT_GT(width, 20);
}

TEST_F(GdiPlusTextTest, DrawTextPutsTopLeftAtThePointAndReportsWidth)
{
    double width = 0;
    // The length of 1 wins over the longer string, so both the drawing and the width cover a
    // single W.
    ASSERT_EQ(0, draw_.DrawText(30, 40, L"WW", 1, font_, &black_, &width));
    // The limit is 29 and not 30, which leaves one column for a glyph edge that reaches slightly
    // left of the starting point.
    EXPECT_EQ(0, CountInked(0, 0, 29, kSize));
    EXPECT_EQ(0, CountInked(0, 0, kSize, 40));
    EXPECT_GT(CountInked(30, 40, 30 + int(width) + 2, 60), 10);
    // The advance of W is 1933 units out of 2048, so at 16 pixels it is 16 * 1933 / 2048 = 15.1.
    EXPECT_NEAR(16 * 1933 / kEm, width, 0.5);  // one W of the Arial metrics
}

// At this size one font unit equals one pixel. The glyphs would be far larger than the bitmap,
// which does not matter because these tests measure and do not draw.
class FontMeasureTest : public DrawingSurface {
protected:
    void SetUp() override
    {
        DrawingSurface::SetUp();
        ASSERT_TRUE(font_.CreateWithFallback(L"Arial", kEm, 0));
    }
    CQVFont font_;
};

TEST_F(FontMeasureTest, CharacterWidthsFollowTheArialMetrics)
{
    // Liberation Sans stands in for Arial with the same advance widths.
    const wchar_t text[] = L"AWi 1";
    // One advance per character, in text order: A, W, i, space and 1. The space counts like any
    // other character.
    const double expected[] = {1366, 1933, 455, 569, 1139};
    double widths[5] = {};
    ASSERT_EQ(5, draw_.MeasureText(text, -1, font_, widths, 5));
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(expected[i], widths[i], expected[i] * 0.01) << "character " << i;
}

TEST_F(FontMeasureTest, MeasureStopsAtCapacityAndIgnoresEmptyInput)
{
    // The -1 values mark slots that have not been written. With a capacity of 2 the third must
    // keep its mark, although the text has three characters.
    double widths[3] = {-1, -1, -1};
    EXPECT_EQ(2, draw_.MeasureText(L"a b", 3, font_, widths, 2));
    EXPECT_GT(widths[0], 0);
    EXPECT_GT(widths[1], 0);
    EXPECT_EQ(-1, widths[2]);
    // A length of 0 means no text, unlike -1, which asks for the length to be found.
    EXPECT_EQ(0, draw_.MeasureText(L"a b", 0, font_, widths, 3));
    EXPECT_EQ(0, draw_.MeasureText(nullptr, 3, font_, widths, 3));
    EXPECT_EQ(0, draw_.MeasureText(L"a b", 3, font_, nullptr, 3));
}

TEST_F(FontMeasureTest, FontMetricsFollowTheArialMetrics)
{
    QVFontMetrics m;
    ASSERT_EQ(0, draw_.GetFontMetrics(font_, &m));
    EXPECT_NEAR(1854, m.ascent, 20);
    EXPECT_NEAR(434, m.descent, 10);
    EXPECT_NEAR(67, m.externalLeading, 5);
    // The underline sits below the baseline and the strike-out above it.
    EXPECT_GT(m.underlineOffset, m.ascent);
    EXPECT_LT(m.underlineOffset, m.ascent + m.descent);
    EXPECT_GT(m.underlineThickness, 50);
    EXPECT_GT(m.strikeOutOffset, 0);
    EXPECT_LT(m.strikeOutOffset, m.ascent);
    EXPECT_GT(m.strikeOutThickness, 50);
}

TEST_F(FontMeasureTest, MetricsScaleWithTheFont)
{
    CQVFont small;
    ASSERT_TRUE(small.CreateWithFallback(L"Arial", kEm / 8, 0));
    QVFontMetrics big, little;
    ASSERT_EQ(0, draw_.GetFontMetrics(font_, &big));
    ASSERT_EQ(0, draw_.GetFontMetrics(small, &little));
    // An eighth of 1854 is 231.75 and an eighth of 434 is 54.25, so the margin of 2 covers
    // rounding in both fonts.
    EXPECT_NEAR(big.ascent / 8.0, little.ascent, 2);
    EXPECT_NEAR(big.descent / 8.0, little.descent, 2);
}

TEST(FontDataTest, UnknownFaceFallsBackToArial)
{
    CQVFont font;
    // Create reports the missing face and leaves the font invalid. The same object can then be
    // filled by CreateWithFallback, without a reset in between.
    EXPECT_NE(Gdiplus::Ok, font.Create(L"No Such Face Quillet", 12, 0, Gdiplus::UnitPixel));
    EXPECT_FALSE(font.IsValid());
    ASSERT_TRUE(font.CreateWithFallback(L"No Such Face Quillet", 12, kFontBold | kFontItalic));
    CQVFont arial;
    ASSERT_TRUE(arial.CreateWithFallback(L"Arial", 12, 0));
    wchar_t fallbackName[LF_FACESIZE] = {}, arialName[LF_FACESIZE] = {};
    font.GetFamily()->GetFamilyName(fallbackName);
    arial.GetFamily()->GetFamilyName(arialName);
    // The name is compared with what a request for Arial really yields, since the system may
    // supply another family under that name.
    EXPECT_STREQ(arialName, fallbackName);
    // The requested style must survive the change of face.
    EXPECT_EQ(Gdiplus::FontStyleBoldItalic, font.GetFont()->GetStyle());
    EXPECT_EQ(Gdiplus::UnitPixel, font.GetFont()->GetUnit());
}

TEST(FontDataTest, LogFontDescribesTheFont)
{
    CQVFont font;
    ASSERT_TRUE(font.CreateWithFallback(L"Arial", 20, kFontItalic | kFontUnderline | kFontStrikeOut));
    LOGFONTW logFont = {};
    ASSERT_TRUE(font.GetLogFont(&logFont));
    // A negative lfHeight gives the character height without internal leading, so 20 pixels become
    // -20.
    EXPECT_EQ(-20, logFont.lfHeight);
    EXPECT_TRUE(logFont.lfItalic);
    EXPECT_TRUE(logFont.lfUnderline);
    EXPECT_TRUE(logFont.lfStrikeOut);
    EXPECT_EQ(FW_NORMAL, logFont.lfWeight);
    CQVFont none;
    EXPECT_FALSE(none.GetLogFont(&logFont));
}

}  // namespace
