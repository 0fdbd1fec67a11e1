/*
 * Draws fills, strokes, arcs, images and clipped or transformed shapes, then checks the pixels
 * they leave. Most tests build a path, fill or stroke it through the shared fixture, and count or
 * sample the bitmap afterwards. Calls return 0 on success, and paths must be begun before anything
 * is added to them. The last tests leave the fixture aside to cover an unbound draw object, a
 * memory device context, and the scale from drawing units to device pixels.
 */
#include "DrawingSurface.h"

#include "base/graphics/Geometry.h"
#include "base/graphics/GdiPlusStyles.h"

#include <cmath>
#include <vector>

namespace {

using Gdiplus::Color;

constexpr uint32_t kOpaqueRed = 0xFFFF0000;
constexpr uint32_t kOpaqueBlue = 0xFF0000FF;

class GdiPlusDrawTest : public DrawingSurface {};

TEST_F(GdiPlusDrawTest, SolidFillCoversExactlyItsRectangle)
{
    FillRect(10, 20, 30, 40, Solid(QVColor::FromRgb(255, 0, 0)));
    // The right and bottom edges are exclusive: x runs from 10 to 39 and y from 20 to 59, which
    // gives 30 * 40 = 1200 pixels.
    EXPECT_EQ(kOpaqueRed, Pixel(10, 20));
    EXPECT_EQ(kOpaqueRed, Pixel(39, 59));
    EXPECT_EQ(0u, Pixel(40, 30));
    EXPECT_EQ(0u, Pixel(20, 60));
    EXPECT_EQ(30 * 40, CountInked(0, 0, kSize, kSize));
}

TEST_F(GdiPlusDrawTest, UnknownBrushKindDrawsNothing)
{
    CQVBrush brush = Solid(QVColor::FromRgb(255, 0, 0));
    // No brush is made for kind 7, yet FillPath still returns 0, as the ASSERT inside FillRect
    // requires. The fill is skipped without an error.
    brush.kind = 7;
    FillRect(0, 0, kSize, kSize, brush);
    EXPECT_EQ(0, CountInked(0, 0, kSize, kSize));
}

TEST_F(GdiPlusDrawTest, HalfTransparentFillBlendsOverWhite)
{
    FillRect(0, 0, kSize, kSize, Solid(QVColor::FromRgb(255, 255, 255)));
    FillRect(0, 0, kSize, kSize, Solid(QVColor::FromArgb(128, 0, 0, 0)));
    const uint32_t p = Pixel(50, 50);
    EXPECT_EQ(255, Alpha(p));
    // Black at alpha 128 leaves 255 * (1 - 128 / 255) = 127 of the white, and the opaque ground
    // keeps the result opaque. The margin of 2 allows for rounding in the blend.
    EXPECT_NEAR(127, Red(p), 2);
    EXPECT_NEAR(127, Green(p), 2);
    EXPECT_NEAR(127, Blue(p), 2);
}

TEST_F(GdiPlusDrawTest, CmykColourDrawsThroughItsRgb)
{
    // Full cyan with no other ink becomes red 0, green 255 and blue 255.
    FillRect(0, 0, 10, 10, Solid(QVColor::FromCmyk(255, 0, 0, 0)));
    EXPECT_EQ(0xFF00FFFFu, Pixel(5, 5));
}

TEST(HatchStyleTest, IndexMapsToPercentPattern)
{
    // Indexes 0 to 11 each have their own pattern. Values outside that range, negative ones
    // included, fall back to the 50 percent pattern.
    const struct { int index; Gdiplus::HatchStyle style; } cases[] = {
        {0, Gdiplus::HatchStyle05Percent}, {1, Gdiplus::HatchStyle10Percent}, {2, Gdiplus::HatchStyle20Percent},
        {3, Gdiplus::HatchStyle25Percent}, {4, Gdiplus::HatchStyle30Percent}, {5, Gdiplus::HatchStyle40Percent},
        {6, Gdiplus::HatchStyle50Percent}, {7, Gdiplus::HatchStyle60Percent}, {8, Gdiplus::HatchStyle70Percent},
        {9, Gdiplus::HatchStyle75Percent}, {10, Gdiplus::HatchStyle80Percent}, {11, Gdiplus::HatchStyle90Percent},
        {12, Gdiplus::HatchStyle50Percent}, {42, Gdiplus::HatchStyle50Percent}, {-1, Gdiplus::HatchStyle50Percent},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.style, HatchStyleFromIndex(c.index)) << "index " << c.index;
}

TEST_F(GdiPlusDrawTest, HatchFillMixesForegroundAndBackground)
{
    // Fills a 64 by 64 square and returns the share of black pixels. Both colours are opaque, so
    // each call fully covers the hatch left by the one before, and the bitmap needs no clearing in
    // between.
    auto blackShare = [this](int index) {
        CQVBrush brush;
        brush.kind = kBrushHatch;
        brush.hatchIndex = index;
        brush.foreground = QVColor::FromRgb(0, 0, 0);
        brush.background = QVColor::FromRgb(255, 255, 255);
        FillRect(0, 0, 64, 64, brush);
        const int black = Count(0, 0, 64, 64, [](uint32_t p) { return p == 0xFF000000; });
        const int white = Count(0, 0, 64, 64, [](uint32_t p) { return p == 0xFFFFFFFF; });
        // Each pixel must be exactly one of the two colours; a blended pixel would make the sum
        // fall short of 4096.
        EXPECT_EQ(64 * 64, black + white) << "index " << index;
        return black / double(64 * 64);
    };
    // Indexes 0, 6 and 11 stand for the 5, 50 and 90 percent patterns. The limits are loose
    // because a small repeating tile can only approximate its nominal share.
    const double five = blackShare(0), half = blackShare(6), ninety = blackShare(11);
    EXPECT_GT(five, 0.0);
    EXPECT_LT(five, 0.15);
    EXPECT_NEAR(0.5, half, 0.05);
    EXPECT_GT(ninety, 0.8);
    EXPECT_LT(ninety, 1.0);
}

TEST_F(GdiPlusDrawTest, LinearGradientRunsFromForegroundToBackground)
{
    CQVBrush brush;
    brush.kind = kBrushLinearGradient;
    brush.foreground = QVColor::FromRgb(255, 0, 0);
    brush.background = QVColor::FromRgb(0, 0, 255);
    brush.startX = 0;
    brush.endX = 100;
    brush.endY = 0;
    FillRect(0, 0, kSize, 10, brush);
    // The samples lie near both ends and in the middle. At x = 1 the colour is about 1.5 percent
    // along the axis, so red is still near 251; halfway along, both channels are near 128.
    const uint32_t left = Pixel(1, 5), right = Pixel(98, 5), middle = Pixel(50, 5);
    EXPECT_GT(Red(left), 240);
    EXPECT_LT(Blue(left), 15);
    EXPECT_GT(Blue(right), 240);
    EXPECT_LT(Red(right), 15);
    EXPECT_NEAR(128, Red(middle), 20);
}

TEST_F(GdiPlusDrawTest, StrokeFollowsPenWidthAndDashes)
{
    QVPen pen;
    pen.color = QVColor::FromRgb(0, 0, 255);
    pen.width = 1;
    ASSERT_EQ(0, draw_.BeginPath());
    ASSERT_EQ(0, draw_.AddLine(0, 10.5, 100, 10.5));
    ASSERT_EQ(0, draw_.StrokePath(pen));
    // Which row a half-pixel line lands on is the rasteriser's choice.
    EXPECT_EQ(100, Count(0, 9, kSize, 13, [](uint32_t p) { return p == kOpaqueBlue; }));
    EXPECT_EQ(100, CountInked(0, 0, kSize, kSize));

    pen.dashKind = kDashCustom;
    // GDI+ measures dashes in pen widths. With a width of 1 this means 4 pixels on and 4 off, so
    // about 50 of 100 pixels are inked; the limits leave room for caps and the dash at the end.
    pen.dashPattern = {4, 4};
    ASSERT_EQ(0, draw_.BeginPath());
    ASSERT_EQ(0, draw_.AddLine(0, 30.5, 100, 30.5));
    ASSERT_EQ(0, draw_.StrokePath(pen));
    // Earlier strokes are still on the bitmap, so the count is confined to the rows around the new
    // line.
    const int dashed = CountInked(0, 29, kSize, 33);
    EXPECT_GT(dashed, 35);
    EXPECT_LT(dashed, 65);

    pen.dashKind = kDashSolid;
    pen.width = 5;
    ASSERT_EQ(0, draw_.BeginPath());
    ASSERT_EQ(0, draw_.AddLine(0, 60, 100, 60));
    ASSERT_EQ(0, draw_.StrokePath(pen));
    // 5 rows of 100 pixels make 500. The margin allows one row more or less, depending on how the
    // edges are rounded.
    EXPECT_NEAR(500, CountInked(0, 50, kSize, 70), 100);
}

TEST_F(GdiPlusDrawTest, PathOperationsNeedABegunPath)
{
    EXPECT_FALSE(draw_.IsPathOpen());
    EXPECT_NE(0, draw_.AddLine(0, 0, 10, 10));
    EXPECT_NE(0, draw_.FillPath(Solid(QVColor())));
    // The refused calls leave their reason in the last status, and they do not prevent a path from
    // being begun afterwards.
    EXPECT_EQ(Gdiplus::WrongState, draw_.GetLastStatus());
    EXPECT_EQ(0, draw_.BeginPath());
    EXPECT_TRUE(draw_.IsPathOpen());
}

TEST_F(GdiPlusDrawTest, RectangleFromCornersIsNormalised)
{
    DoubleRect rect;
    // Left is greater than right and top greater than bottom, so the edges must be swapped before
    // use: the result covers x 20 to 39 and y 10 to 29.
    rect.left = 40;
    rect.top = 30;
    rect.right = 20;
    rect.bottom = 10;
    ASSERT_EQ(0, draw_.BeginPath());
    ASSERT_EQ(0, draw_.AddRectangle(rect));
    ASSERT_EQ(0, draw_.AddRectangle(DoublePoint{90, 90}, DoublePoint{80, 80}));
    ASSERT_EQ(0, draw_.FillPath(Solid(QVColor::FromRgb(255, 0, 0))));
    // Both rectangles belong to one path and are filled by one call: 400 + 100 pixels. They do not
    // overlap, so the areas simply add up.
    EXPECT_EQ(20 * 20 + 10 * 10, CountInked(0, 0, kSize, kSize));
    EXPECT_EQ(kOpaqueRed, Pixel(30, 20));
    EXPECT_EQ(kOpaqueRed, Pixel(85, 85));
}

TEST_F(GdiPlusDrawTest, ArcOfHalfTurnIsHalfAnEllipse)
{
    ASSERT_EQ(0, draw_.BeginPath());
    // The angles are in radians: a start of 0 and a sweep of pi. ClosePath then joins the ends
    // with a straight chord, so the fill is the lower half of the circle.
    ASSERT_EQ(0, draw_.AddArc(0, 0, 100, 100, 0, 3.14159265358979323846));
    ASSERT_EQ(0, draw_.ClosePath());
    ASSERT_EQ(0, draw_.FillPath(Solid(QVColor::FromRgb(255, 0, 0))));
    EXPECT_EQ(kOpaqueRed, Pixel(50, 75));  // angles run clockwise from the x axis
    EXPECT_EQ(0u, Pixel(50, 25));
    const int inked = CountInked(0, 0, kSize, kSize);
    // Half a circle of radius 50 covers about 3927 pixels, and the margin absorbs the stepped
    // edge.
    EXPECT_NEAR(3.14159 * 50 * 50 / 2, inked, 150);
}

TEST_F(GdiPlusDrawTest, TransformStackAppliesNewStepsFirstAndRestores)
{
    // With this order of calls a point x lands at 2 * x + 10, so 0..5 becomes 10..20. Were the
    // move applied first, its offset would be doubled as well and the square would start at 20.
    ASSERT_EQ(0, draw_.SaveTransform());
    ASSERT_EQ(0, draw_.Translate(10, 0));
    ASSERT_EQ(0, draw_.Scale(2, 2));
    FillRect(0, 0, 5, 5, Solid(QVColor::FromRgb(255, 0, 0)));
    // Scaled first, then moved: the square covers 10..20.
    EXPECT_EQ(kOpaqueRed, Pixel(10, 0));
    EXPECT_EQ(kOpaqueRed, Pixel(19, 9));
    EXPECT_EQ(0u, Pixel(20, 5));
    EXPECT_EQ(0u, Pixel(5, 5));

    ASSERT_EQ(0, draw_.RestoreTransform());
    // With the old transform still active this square would start at 2 * 50 + 10 = 110, outside
    // the bitmap, so finding it at 50..55 proves the restore.
    FillRect(50, 50, 5, 5, Solid(QVColor::FromRgb(0, 0, 255)));
    EXPECT_EQ(kOpaqueBlue, Pixel(54, 54));
    EXPECT_EQ(0u, Pixel(56, 56));
}

TEST_F(GdiPlusDrawTest, RotationTurnsClockwiseOnScreen)
{
    ASSERT_EQ(0, draw_.Translate(50, 50));
    ASSERT_EQ(0, draw_.Rotate(90));
    FillRect(0, 0, 20, 2, Solid(QVColor::FromRgb(255, 0, 0)));
    // A point (x, y) lands at (50 - y, 50 + x). The 20 by 2 bar therefore covers x 48 to 49 and y
    // 50 to 69, and (60, 50), where it would lie unrotated, stays empty.
    EXPECT_EQ(kOpaqueRed, Pixel(49, 60));  // the bar now points down
    EXPECT_EQ(0u, Pixel(60, 50));
}

TEST_F(GdiPlusDrawTest, EmptyStacksRestoreNothing)
{
    ASSERT_EQ(0, draw_.Translate(30, 0));
    // With nothing saved, restoring succeeds and leaves the current transform alone, so the square
    // still appears at x = 30 and not at 0.
    EXPECT_EQ(0, draw_.RestoreTransform());
    EXPECT_EQ(0, draw_.PopClip());
    FillRect(0, 0, 5, 5, Solid(QVColor::FromRgb(255, 0, 0)));
    EXPECT_EQ(kOpaqueRed, Pixel(32, 2));
    EXPECT_EQ(0u, Pixel(2, 2));
}

TEST_F(GdiPlusDrawTest, ClipStackNarrowsAndRestores)
{
    const CQVBrush red = Solid(QVColor::FromRgb(255, 0, 0));
    ASSERT_EQ(0, draw_.PushClipRect(0, 0, 50, 100));
    ASSERT_EQ(0, draw_.PushClipRect(0, 0, 50, 20));
    FillRect(0, 0, kSize, kSize, red);
    // Every fill covers the whole bitmap, so the count equals the area of the clip in force: 1000
    // pixels, then 5000 after one pop, then all 10000.
    EXPECT_EQ(50 * 20, CountInked(0, 0, kSize, kSize));
    ASSERT_EQ(0, draw_.PopClip());
    FillRect(0, 0, kSize, kSize, red);
    EXPECT_EQ(50 * 100, CountInked(0, 0, kSize, kSize));
    ASSERT_EQ(0, draw_.PopClip());
    FillRect(0, 0, kSize, kSize, red);
    EXPECT_EQ(kSize * kSize, CountInked(0, 0, kSize, kSize));
}

// Adds a small source image to the drawing surface. The base SetUp must be called explicitly,
// because this override replaces it and draw_ would otherwise stay unbound.
class ImageDrawTest : public DrawingSurface {
protected:
    void SetUp() override
    {
        DrawingSurface::SetUp();
        // A 10 x 10 source: green, with a blue top-left pixel to see orientation.
        ASSERT_TRUE(source_.Create(10, 10, PixelFormat32bppARGB));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                source_.GetBitmap()->SetPixel(x, y, Color(x == 0 && y == 0 ? kOpaqueBlue : 0xFF00FF00));
        // The resolution differs from usual screen values on purpose. Drawn by physical size at 96
        // dpi, the image would shrink to 10 * 96 / 300 = 3.2 pixels, so the size checks below
        // would notice.
        source_.GetBitmap()->SetResolution(300, 300);
    }
    CQVBitmapHolder source_;
};

TEST_F(ImageDrawTest, ImageDrawsAtItsPixelSize)
{
    ASSERT_EQ(0, draw_.DrawImage(20, 30, source_));
    EXPECT_EQ(kOpaqueBlue, Pixel(20, 30));
    EXPECT_EQ(0xFF00FF00u, Pixel(29, 39));
    EXPECT_EQ(100, CountInked(0, 0, kSize, kSize));
}

TEST_F(ImageDrawTest, ImageRectScalesIntoTheRectangle)
{
    ASSERT_EQ(0, draw_.DrawImageRect(0, 0, 40, 40, source_));
    // Scaling by four spreads the single blue source pixel over about 4 by 4 target pixels, mixed
    // with the green around it.
    EXPECT_GT(Blue(Pixel(0, 0)), 100);  // interpolated, so only mostly blue
    EXPECT_EQ(0, Blue(Pixel(20, 20)));
    EXPECT_EQ(0xFF00FF00u, Pixel(30, 30));
    EXPECT_EQ(0u, Pixel(45, 45));
    // 40 * 40 = 1600, with a margin for the outermost pixels, which interpolation may affect.
    EXPECT_NEAR(1600, CountInked(0, 0, kSize, kSize), 80);
}

TEST_F(ImageDrawTest, ClippedImageThenClipIsGone)
{
    // This clip does not touch the image at (20, 20), so nothing would appear if it stayed in
    // force together with the image's clip.
    ASSERT_EQ(0, draw_.PushClipRect(0, 0, 10, 10));  // dropped by the image's own clip
    DoubleRect clip;
    // The corners are given in reverse and mean 20..25 both ways, which lets 5 * 5 = 25 pixels of
    // the image through.
    clip.left = 25;
    clip.top = 25;
    clip.right = 20;
    clip.bottom = 20;
    ASSERT_EQ(0, draw_.DrawImage(20, 20, source_, &clip));
    EXPECT_EQ(25, CountInked(0, 0, kSize, kSize));
    EXPECT_EQ(kOpaqueBlue, Pixel(20, 20));
    // This square lies outside both clips, so it can appear only if neither remains after the
    // image is drawn.
    FillRect(90, 90, 10, 10, Solid(QVColor::FromRgb(255, 0, 0)));
    EXPECT_EQ(kOpaqueRed, Pixel(95, 95));
}

TEST_F(ImageDrawTest, InvalidBitmapIsRefused)
{
    CQVBitmapHolder empty;
    EXPECT_NE(0, draw_.DrawImage(0, 0, empty));
    EXPECT_EQ(0, CountInked(0, 0, kSize, kSize));
}

TEST_F(GdiPlusDrawTest, FixedResolutionOverridesTheDevice)
{
    EXPECT_FALSE(draw_.IsFixedDpi());
    EXPECT_GT(draw_.GetDpi(), 0);
    draw_.SetFixedDpi(true);
    draw_.SetDpiValue(96.7f);
    EXPECT_TRUE(draw_.IsFixedDpi());
    // The fraction is cut off, not rounded: 96.7 is reported as 96, not 97.
    EXPECT_EQ(96, draw_.GetDpi());
}

TEST_F(GdiPlusDrawTest, AntiAliasSwitchesSmoothing)
{
    // Wine's rasteriser ignores smoothing for fills, so the mode is checked.
    ASSERT_EQ(0, draw_.SetAntiAlias(true));
    EXPECT_EQ(Gdiplus::SmoothingModeAntiAlias, draw_.GetGraphics()->GetSmoothingMode());
    ASSERT_EQ(0, draw_.SetAntiAlias(false));
    EXPECT_EQ(Gdiplus::SmoothingModeNone, draw_.GetGraphics()->GetSmoothingMode());
}

TEST(GdiPlusDrawUnboundTest, WithoutSurfaceEverythingFails)
{
    CQVGdiPlusDraw draw;
    CQVBitmapHolder none;
    // Binding to a holder without a bitmap fails and leaves the object without a surface, so the
    // calls after it must fail too.
    EXPECT_NE(0, draw.ConstructOnBitmap(none));
    EXPECT_NE(0, draw.Translate(1, 1));
    EXPECT_EQ(nullptr, draw.GetHdc());
    EXPECT_NE(0, draw.GetLastStatus());
}

TEST(GdiPlusDrawScreenTest, DrawsOnAMemoryDeviceContext)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen, because a new memory context holds a one-pixel monochrome bitmap and a
    // bitmap compatible with that would have no colour.
    HBITMAP target = CreateCompatibleBitmap(screen, 20, 20);
    HGDIOBJ old = SelectObject(memory, target);
    {
        // The inner scope destroys the draw object before GDI reads the pixel and before the
        // context is deleted. GDI+ may hold back drawing until its graphics object is flushed or
        // destroyed.
        CQVGdiPlusDraw draw;
        ASSERT_EQ(0, draw.ConstructOnDC(memory));
        EXPECT_EQ(Gdiplus::TextRenderingHintAntiAlias, draw.GetGraphics()->GetTextRenderingHint());
        CQVBrush brush;
        brush.foreground = QVColor::FromRgb(255, 0, 0);
        ASSERT_EQ(0, draw.BeginPath());
        ASSERT_EQ(0, draw.AddRectangle(0, 0, 20, 20));
        ASSERT_EQ(0, draw.FillPath(brush));
    }
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(memory, 10, 10));
    // A bitmap cannot be deleted properly while selected, so the old object goes back first. The
    // screen context came from GetDC and is released, while the created one is deleted.
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// A device context whose mapping shows 400 units in 100 pixels across and
// 150 down (a print preview's page on the screen): a unit covers a quarter
// of a pixel across and 0.375 down, scaled again by the world transform.
TEST(GdiPlusDrawScreenTest, DevicePixelsPerUnitTakeTheMappingAndTheTransform)
{
    HDC memory = CreateCompatibleDC(nullptr);
    // The mapping mode comes first, because GDI ignores window and viewport extents while a fixed
    // mode such as MM_TEXT is set.
    SetMapMode(memory, MM_ANISOTROPIC);
    SetWindowExtEx(memory, 400, 400, nullptr);
    SetViewportExtEx(memory, 100, 150, nullptr);
    {
        CQVGdiPlusDraw draw;
        ASSERT_EQ(0, draw.ConstructOnDC(memory));
        DoublePoint scale = draw.DevicePixelsPerUnit();
        EXPECT_NEAR(0.25, scale.x, 1e-6);
        EXPECT_NEAR(0.375, scale.y, 1e-6);
        ASSERT_EQ(0, draw.Scale(2, 4));
        scale = draw.DevicePixelsPerUnit();
        // The mapping and the transform multiply on each axis: 0.25 * 2 = 0.5 across and 0.375 * 4
        // = 1.5 down.
        EXPECT_NEAR(0.5, scale.x, 1e-6);
        EXPECT_NEAR(1.5, scale.y, 1e-6);
    }
    DeleteDC(memory);
    // On a bitmap, the transform alone.
    CQVBitmapHolder bitmap;
    ASSERT_TRUE(bitmap.Create(10, 10, PixelFormat32bppARGB));
    CQVGdiPlusDraw draw;
    ASSERT_EQ(0, draw.ConstructOnBitmap(bitmap));
    EXPECT_NEAR(1.0, draw.DevicePixelsPerUnit().x, 1e-6);
    ASSERT_EQ(0, draw.Scale(3, 3));
    EXPECT_NEAR(3.0, draw.DevicePixelsPerUnit().y, 1e-6);
}

}  // namespace
