// The draw manager's effects on memory bitmaps, checked pixel by pixel.

#include "toolkit/commandbars/ZYSPColorArithmetic.h"
#include "toolkit/commandbars/ZYSPDrawManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/tests/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pins the global data that the effects read, and puts it back afterwards.
class DrawManagerTest : public testing::Test {
protected:
    // The old values are read before the new ones are written, so TearDown can restore them. The
    // depth of 32 is the default for these tests; the palette test lowers it itself.
    void SetUp() override
    {
        m_savedBits = zyspGlobalData.screenBitsPerPixel;
        m_savedHighlight = zyspGlobalData.highlight3dColor;
        zyspGlobalData.screenBitsPerPixel = 32;
        zyspGlobalData.highlight3dColor = RGB(10, 20, 30);
    }
    // A failed ASSERT only leaves the test body, so this still runs and the pinned values do not
    // reach later tests.
    void TearDown() override
    {
        zyspGlobalData.screenBitsPerPixel = m_savedBits;
        zyspGlobalData.highlight3dColor = m_savedHighlight;
    }
    int m_savedBits = 0;
    COLORREF m_savedHighlight = 0;
};

// The three channels differ, so a mix-up of red, green and blue changes the result.
constexpr COLORREF kGround = RGB(200, 100, 50);

} // namespace

TEST_F(DrawManagerTest, HighlightRectOfHundredPercentOrEmptyRectTouchesNothing)
{
    MemoryCanvas canvas(8, 8, kGround);
    canvas.Set(3, 3, RGB(1, 2, 3));
    const auto before = canvas.Pixels();
    CZYSPDrawManager manager(canvas.Dc());
    // The count is compared after the 100 percent call, so a bitmap or device context left behind
    // would show.
    const DWORD objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    EXPECT_TRUE(manager.HighlightRect(RECT{0, 0, 8, 8}, 100));
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objects);
    // An empty rect is a success, not an error: this one has no width, and the next has its bottom
    // (2) above its top (4).
    EXPECT_TRUE(manager.HighlightRect(RECT{4, 4, 4, 8}, 50));
    EXPECT_TRUE(manager.HighlightRect(RECT{4, 4, 8, 2}, 50));
    EXPECT_EQ(canvas.Pixels(), before);
}

TEST_F(DrawManagerTest, HighlightRectChangesEveryPixelButTheTransparentOnes)
{
    // A percentage of -1 averages with the pinned highlight: (200 + 10) / 2 = 105, (0 + 20) / 2 =
    // 10, (50 + 30) / 2 = 40. Below 100 the channels are scaled, so 94 percent of 200 is 188.
    // Above 100 it is no plain multiple: blue rises from 0 to 77.
    struct Case { int percentage; COLORREF transparent; COLORREF pixel; COLORREF expected; };
    const Case cases[] = {
        {-1, CLR_NONE, RGB(200, 0, 50), RGB(105, 10, 40)},   // halfway to the highlight RGB(10, 20, 30)
        {-1, CLR_NONE, RGB(0, 0, 0), RGB(5, 10, 15)},
        {94, CLR_NONE, RGB(200, 100, 50), RGB(188, 94, 47)},
        {130, CLR_NONE, RGB(200, 100, 0), RGB(255, 130, 77)},
        {130, RGB(200, 100, 0), RGB(200, 100, 0), RGB(200, 100, 0)},
        {50, RGB(1, 2, 3), RGB(3, 2, 1), RGB(2, 1, 1)},     // red and blue are not confused
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(6, 5, c.pixel);
        canvas.Set(0, 0, RGB(7, 7, 7));   // outside the rect
        CZYSPDrawManager manager(canvas.Dc());
        // Right and bottom are exclusive: the rect covers x 1 to 4 and y 1 to 3, so (5, 4) below
        // must keep its colour.
        ASSERT_TRUE(manager.HighlightRect(RECT{1, 1, 5, 4}, c.percentage, c.transparent));
        for (int y = 1; y < 4; ++y)
            for (int x = 1; x < 5; ++x)
                ASSERT_EQ(canvas.Get(x, y), c.expected) << c.percentage << " at " << x << "," << y;
        EXPECT_EQ(canvas.Get(0, 0), RGB(7, 7, 7));
        EXPECT_EQ(canvas.Get(5, 4), c.pixel);
    }
}

TEST_F(DrawManagerTest, HighlightRectOnAPaletteDisplayFillsWithTheDitherBrush)
{
    // At 8 bits the result must equal a plain fill with the shared dither brush. Comparing against
    // that same brush keeps the test independent of the system colours it was made from.
    zyspGlobalData.screenBitsPerPixel = 8;
    MemoryCanvas canvas(8, 8, kGround);
    CZYSPDrawManager manager(canvas.Dc());
    EXPECT_TRUE(manager.HighlightRect(RECT{0, 0, 8, 8}, 50));
    zyspGlobalData.screenBitsPerPixel = 32;
    MemoryCanvas expected(8, 8, kGround);
    const RECT all = {0, 0, 8, 8};
    FillRect(expected.Dc().GetSafeHdc(), &all, static_cast<HBRUSH>(zyspGlobalData.ditherBrush.GetSafeHandle()));
    EXPECT_EQ(canvas.Pixels(), expected.Pixels());
}

TEST_F(DrawManagerTest, FillGradientGivesEachColumnOneBandAndTheLastColumnBand63)
{
    const COLORREF start = RGB(0, 0, 0);
    const COLORREF finish = RGB(255, 128, 64);
    // Band k of 64 spans pixels k * 10 / 64 up to (k + 1) * 10 / 64, both rounded down. Band 5
    // spans 0 to 0 and vanishes; band 6 spans 0 to 1 and colours pixel 0. The product is formed
    // before the shift, so the channels round down too.
    auto band = [&](int k) { return RGB(k * 255 >> 6, k * 128 >> 6, k * 64 >> 6); };
    // The band that covers each of ten pixels: only bands of non-zero extent are drawn.
    const int bandOfPixel[10] = {6, 12, 19, 25, 31, 38, 44, 51, 57, 63};

    MemoryCanvas across(12, 4, kGround);
    // The numbers are edges, with right and bottom exclusive: ten columns from x = 1 and two rows
    // from y = 1, leaving a ring of untouched ground.
    CZYSPDrawManager(across.Dc()).FillGradient(1, 1, 11, 3, start, finish);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(across.Get(1 + x, 1), band(bandOfPixel[x])) << x;
        EXPECT_EQ(across.Get(1 + x, 2), band(bandOfPixel[x])) << x;
        EXPECT_EQ(across.Get(1 + x, 0), kGround) << x;
        EXPECT_EQ(across.Get(1 + x, 3), kGround) << x;
    }
    // The last band is 63 of 64, so the finish colour itself is not reached: 63 * 255 >> 6 = 251.
    EXPECT_EQ(across.Get(10, 1), RGB(251, 126, 63));
    EXPECT_EQ(across.Get(0, 1), kGround);
    EXPECT_EQ(across.Get(11, 1), kGround);

    MemoryCanvas upwards(3, 10, kGround);
    CZYSPDrawManager(upwards.Dc()).FillGradient(0, 0, 3, 10, start, finish, true);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(upwards.Get(1, y), band(bandOfPixel[9 - y])) << y;   // start colour at the bottom
}

TEST_F(DrawManagerTest, DrawShadowDarkensFourBandsAndTheirEnds)
{
    MemoryCanvas canvas(40, 40, kGround);
    const RECT rect = {5, 5, 25, 20};
    CZYSPDrawManager manager(canvas.Dc());
    ASSERT_TRUE(manager.DrawShadow(rect, 4, 100, 75));
    // The step per band is (100 - 75) / 4 = 6 in whole numbers. The body lightens outwards from 75
    // to 93, while the ends start at 75 + 4 * 6 = 99 and darken towards the body.
    const int body[4] = {75, 81, 87, 93};
    const int end[4] = {99, 93, 87, 81};
    for (int i = 0; i < 4; ++i) {
        // The bottom bands start on row 19, the last row inside the rect, whereas the right bands
        // start at x = 25, the first column outside it.
        EXPECT_EQ(canvas.Get(15, 19 + i), ScaleColor(kGround, body[i])) << "bottom band " << i;
        EXPECT_EQ(canvas.Get(25 + i, 12), ScaleColor(kGround, body[i])) << "right band " << i;
        EXPECT_EQ(canvas.Get(9 + i, 19), ScaleColor(kGround, end[i])) << "bottom end " << i;
        EXPECT_EQ(canvas.Get(25, 8 + i), ScaleColor(kGround, end[i])) << "right end " << i;
        EXPECT_EQ(canvas.Get(25 + i, 19 + i), ScaleColor(kGround, body[i])) << "corner " << i;
    }
    EXPECT_EQ(canvas.Get(15, 18), kGround);   // inside the rect
    EXPECT_EQ(canvas.Get(15, 23), kGround);   // below the shadow
    EXPECT_EQ(canvas.Get(29, 12), kGround);   // right of it
    EXPECT_EQ(canvas.Get(25, 7), kGround);    // above the right end
    EXPECT_EQ(canvas.Get(8, 19), kGround);    // left of the bottom end

    // The snapshot already holds a shadow, so drawing with depth 0 or an empty rect must not
    // darken it again.
    const auto before = canvas.Pixels();
    EXPECT_TRUE(manager.DrawShadow(rect, 0, 100, 75));
    EXPECT_TRUE(manager.DrawShadow(RECT{5, 5, 5, 20}, 4, 100, 75));
    EXPECT_EQ(canvas.Pixels(), before);
}

TEST_F(DrawManagerTest, DrawShadowWithSavedStripsRedrawsTheFirstResult)
{
    const RECT rect = {5, 5, 25, 20};
    MemoryCanvas first(40, 40, kGround);
    for (int x = 0; x < 40; ++x)
        first.Set(x, 21, RGB(x * 6, 255 - x * 6, 9));   // a varied ground under the shadow
    MemoryCanvas second(40, 40, kGround);
    for (int x = 0; x < 40; ++x)
        second.Set(x, 21, RGB(x * 6, 255 - x * 6, 9));

    CBitmap savedBottom, savedRight;
    // The bitmaps go in empty and this call fills them; the later calls receive them filled and
    // draw from them.
    ASSERT_TRUE(CZYSPDrawManager(first.Dc()).DrawShadow(rect, 4, 100, 65, &savedBottom, &savedRight));
    ASSERT_NE(savedBottom.GetSafeHandle(), nullptr);
    ASSERT_NE(savedRight.GetSafeHandle(), nullptr);

    ASSERT_TRUE(CZYSPDrawManager(second.Dc()).DrawShadow(rect, 4, 100, 65, &savedBottom, &savedRight));
    for (int y = 5; y < 24; ++y)
        for (int x = 25; x < 29; ++x)
            ASSERT_EQ(second.Get(x, y), first.Get(x, y)) << "right strip " << x << "," << y;
    for (int y = 20; y < 24; ++y)
        for (int x = 5; x < 29; ++x)
            ASSERT_EQ(second.Get(x, y), first.Get(x, y)) << "bottom strip " << x << "," << y;

    // Drawn again over the first result, the strips do not darken it twice.
    const auto once = first.Pixels();
    // This ground is already darkened, so a shadow computed afresh would come out darker; only
    // replayed strips leave the pixels equal.
    ASSERT_TRUE(CZYSPDrawManager(first.Dc()).DrawShadow(rect, 4, 100, 65, &savedBottom, &savedRight));
    EXPECT_EQ(first.Pixels(), once);
}

TEST(DitherBrush, MidpointAboveEightBitsCheckerboardBelow)
{
    // Midpoints round down per channel: (192 + 255) / 2 gives 223 and (10 + 21) / 2 gives 15.
    // Eight bits already belongs to the checkerboard, with the face colour where x + y is even.
    struct Case { int bits; COLORREF face, highlight; COLORREF even, odd; };
    const Case cases[] = {
        {32, RGB(192, 192, 192), RGB(255, 255, 255), RGB(223, 223, 223), RGB(223, 223, 223)},
        {16, RGB(10, 200, 0), RGB(21, 100, 255), RGB(15, 150, 127), RGB(15, 150, 127)},
        {8, RGB(192, 192, 192), RGB(255, 255, 255), RGB(192, 192, 192), RGB(255, 255, 255)},
        {4, RGB(10, 200, 0), RGB(21, 100, 255), RGB(10, 200, 0), RGB(21, 100, 255)},
    };
    for (const Case& c : cases) {
        HBRUSH brush = CreateDitherBrush(c.bits, c.face, c.highlight);
        ASSERT_NE(brush, nullptr);
        MemoryCanvas canvas(8, 8, RGB(1, 1, 1));
        RECT all = {0, 0, 8, 8};
        FillRect(canvas.Dc().GetSafeHdc(), &all, brush);
        // The caller owns the brush. It is deleted before the pixel checks, because a failed
        // ASSERT there would leave the test early and leak it.
        DeleteObject(brush);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(canvas.Get(x, y), (x + y) % 2 == 0 ? c.even : c.odd) << c.bits << " at " << x << "," << y;
    }
}
