/*
 * Checks bitmaps loaded from a resource, created empty or laid over a caller's pixels, and the DIB
 * sections copied from raster images. MakeRaster supplies images whose colours encode their
 * coordinates and whose padding is 0xEE, so a shifted row or a wrong stride shows up as a wrong
 * pixel. The resource test needs the bitmap from the test's resource script linked in.
 */
#include "base/graphics/BitmapHolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr UINT kQuadBitmap = 301;  // BitmapHolderTest.rc

// The value reads 0xAARRGGBB, whatever the pixel format of the bitmap.
uint32_t PixelOf(const CQVBitmapHolder& holder, int x, int y)
{
    Gdiplus::Color color;
    holder.GetBitmap()->GetPixel(x, y, &color);
    return color.GetValue();
}

// A RasterImage block with bytesPerRow bytes per row; pixel (x, y) is
// blue x, green y, red 0x40.
std::unique_ptr<uint8_t[]> MakeRaster(int width, int height, int bytesPerRow)
{
    // One allocation holds the header and the rows behind it, so the image lives exactly as long
    // as the returned block.
    auto block = std::make_unique<uint8_t[]>(sizeof(RasterImage) + size_t(height) * bytesPerRow);
    auto* image = reinterpret_cast<RasterImage*>(block.get());
    image->width = width;
    image->height = height;
    image->bytesPerRow = bytesPerRow;
    std::memset(RasterImagePixels(image), 0xEE, size_t(height) * bytesPerRow);  // padding shows if copied
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = RasterImagePixels(image) + y * bytesPerRow + x * 4;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 0x40;
            p[3] = 0;
        }
    }
    return block;
}

TEST(BitmapHolderTest, LoadsABitmapResource)
{
    CQVBitmapHolder holder;
    ASSERT_TRUE(holder.LoadFromResource(kQuadBitmap));
    EXPECT_EQ(2, holder.GetWidth());
    EXPECT_EQ(2, holder.GetHeight());
    EXPECT_EQ(0xFFFF0000u, PixelOf(holder, 0, 0));
    EXPECT_EQ(0xFF0000FFu, PixelOf(holder, 1, 0));
    EXPECT_EQ(0xFF00FF00u, PixelOf(holder, 0, 1));
    EXPECT_EQ(0xFFFFFFFFu, PixelOf(holder, 1, 1));
}

TEST(BitmapHolderTest, MissingResourceLeavesNoBitmap)
{
    CQVBitmapHolder holder;
    // A bitmap is there first, so the test shows that a failed load drops the old one and does not
    // merely leave an empty holder empty.
    ASSERT_TRUE(holder.Create(4, 4, PixelFormat32bppARGB));
    EXPECT_FALSE(holder.LoadFromResource(9999));
    EXPECT_FALSE(holder.IsValid());
    EXPECT_EQ(0, holder.GetWidth());
}

TEST(BitmapHolderTest, SizesAreTruncated)
{
    CQVBitmapHolder holder;
    ASSERT_TRUE(holder.Create(3.9, 2.2, PixelFormat32bppARGB));
    EXPECT_EQ(3, holder.GetWidth());
    EXPECT_EQ(2, holder.GetHeight());
    // 0.5 truncates to width 0, which is refused, and the 3 by 2 bitmap from before is gone too.
    EXPECT_FALSE(holder.Create(0.5, 10, PixelFormat32bppARGB));
    EXPECT_FALSE(holder.IsValid());
}

TEST(BitmapHolderTest, PixelsAreReadInPlace)
{
    // Three pixels take 12 of the 16 bytes, so the second row is found only if the stride is
    // respected. The block is declared before the holder and therefore outlives it.
    auto block = MakeRaster(3, 2, 16);
    auto* image = reinterpret_cast<RasterImage*>(block.get());
    CQVBitmapHolder holder;
    ASSERT_TRUE(holder.CreateFromPixels(3, 2, 16, PixelFormat32bppRGB, RasterImagePixels(image)));
    // Pixel (2, 1) has blue 2, green 1 and red 0x40. Its fourth byte is 0, but this format has no
    // alpha and reads as opaque.
    EXPECT_EQ(0xFF400102u, PixelOf(holder, 2, 1));
    // The caller's pixels are the bitmap's: a change shows.
    RasterImagePixels(image)[16 + 4 * 2 + 2] = 0x80;
    EXPECT_EQ(0xFF800102u, PixelOf(holder, 2, 1));
}

TEST(CreateDibFromPixelsTest, CopiesRowsTopDown)
{
    // Two pixels need 8 bytes: the first stride has no padding, the others have 4 and 12 bytes
    // that must not reach the DIB.
    for (int bytesPerRow : {8, 12, 20}) {
        auto block = MakeRaster(2, 3, bytesPerRow);
        const auto* image = reinterpret_cast<const RasterImage*>(block.get());
        HBITMAP dib = CreateDibFromPixels(image);
        ASSERT_NE(nullptr, dib) << bytesPerRow;
        DIBSECTION section = {};
        // GetObjectW fills a whole DIBSECTION only for a bitmap that is a DIB section, so the size
        // also proves the kind of bitmap.
        ASSERT_EQ(int(sizeof section), GetObjectW(dib, sizeof section, &section));
        EXPECT_EQ(2, section.dsBm.bmWidth);
        EXPECT_EQ(3, section.dsBm.bmHeight);
        EXPECT_EQ(32, section.dsBm.bmBitsPixel);
        EXPECT_EQ(DWORD(BI_RGB), section.dsBmih.biCompression);
        const auto* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(0, std::memcmp(bits + y * 8, RasterImageConstPixels(image) + y * bytesPerRow, 8)) << bytesPerRow << " row " << y;
        // Top-down: the image's first row is the top one on a device.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, dib);
        // Blue is x and green is y, so (1, 0) has green 0 and (1, 2) has green 2. A bottom-up
        // bitmap would swap the two.
        EXPECT_EQ(RGB(0x40, 0, 1), GetPixel(dc, 1, 0));
        EXPECT_EQ(RGB(0x40, 2, 1), GetPixel(dc, 1, 2));
        // The bitmap has to leave the device context before it can be deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(dib);
    }
}

TEST(CreateDibFromPixelsTest, RefusesMissingOrInconsistentImages)
{
    EXPECT_EQ(nullptr, CreateDibFromPixels(nullptr));
    // In turn: no width, no height, rows of 4 bytes where two pixels need 8, and a negative width.
    for (auto shape : {std::vector<int>{0, 2, 8}, {2, 0, 8}, {2, 2, 4}, {-1, 2, 8}}) {
        // The block really holds a single pixel; only the header is changed afterwards, so the
        // refusal has to come from the header fields.
        auto block = MakeRaster(1, 1, 8);
        auto* image = reinterpret_cast<RasterImage*>(block.get());
        image->width = shape[0];
        image->height = shape[1];
        image->bytesPerRow = shape[2];
        EXPECT_EQ(nullptr, CreateDibFromPixels(image)) << shape[0] << "x" << shape[1] << "/" << shape[2];
    }
}

}  // namespace
