/*
 * Gives each drawing test its own 100 by 100 bitmap, a draw object bound to it, and helpers that
 * paint a shape and read the result back. Painting goes through draw_, while checks read bitmap_
 * directly as 0xAARRGGBB values. SetUp has to succeed before the helpers are used, because it
 * creates the bitmap first and then binds draw_ to it.
 */
#pragma once
// A small transparent ARGB bitmap with a CQVGdiPlusDraw on it, and pixel reads.

#include "base/graphics/BitmapHolder.h"
#include "base/graphics/GdiPlusDraw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

class DrawingSurface : public ::testing::Test {
protected:
    static constexpr int kSize = 100;

    void SetUp() override
    {
        ASSERT_TRUE(bitmap_.Create(kSize, kSize, PixelFormat32bppARGB));
        ASSERT_EQ(0, draw_.ConstructOnBitmap(bitmap_));
    }

    uint32_t Pixel(int x, int y) const
    {
        Gdiplus::Color color;
        bitmap_.GetBitmap()->GetPixel(x, y, &color);
        return color.GetValue();
    }
    static uint8_t Alpha(uint32_t argb) { return argb >> 24; }
    static uint8_t Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
    static uint8_t Green(uint32_t argb) { return (argb >> 8) & 0xFF; }
    static uint8_t Blue(uint32_t argb) { return argb & 0xFF; }

    // Pixels in the rectangle [x0, x1) x [y0, y1) for which the test holds.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(uint32_t)>& test) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(Pixel(x, y)) ? 1 : 0;
        return n;
    }
    // Counts a pixel as soon as its alpha is not zero, so faint smoothed edges count too.
    int CountInked(int x0, int y0, int x1, int y1) const
    {
        return Count(x0, y0, x1, y1, [](uint32_t p) { return Alpha(p) != 0; });
    }

    // A failed ASSERT leaves this helper, not the calling test, which then goes on to its own
    // checks.
    void FillRect(double x, double y, double w, double h, const CQVBrush& brush)
    {
        ASSERT_EQ(0, draw_.BeginPath());
        ASSERT_EQ(0, draw_.AddRectangle(x, y, w, h));
        ASSERT_EQ(0, draw_.ClosePath());
        ASSERT_EQ(0, draw_.FillPath(brush));
    }
    static CQVBrush Solid(const QVColor& color)
    {
        CQVBrush brush;
        brush.kind = kBrushSolid;
        brush.foreground = color;
        return brush;
    }

    // Members are destroyed in reverse order, so draw_ goes away while its bitmap still exists.
    CQVBitmapHolder bitmap_;
    CQVGdiPlusDraw draw_;  // draws into bitmap_, declared after it
};
