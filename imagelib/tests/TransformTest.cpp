// Exact resizing and turning of decoded pictures.

#include "RasterLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Blue grows with x, green with y and red with both, so a swapped, shifted or mirrored pixel shows
// up. At the largest size used here, 23 x 19, blue reaches 22 * 7 = 154, green 18 * 11 = 198 and
// red 66 + 90 = 156, so no value wraps and no two pixels are alike.
Pixels Numbered(int width, int height)
{
    Pixels pixels{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = pixels.At(x, y);
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 11);
            p[2] = static_cast<uint8_t>(x * 3 + y * 5);
            p[3] = 0x5A;  // whatever the caller left there
        }
    return pixels;
}

} // namespace

TEST(RasterTransform, ResizeToTheSameSizeKeepsEveryPixel)
{
    const Pixels pixels = Numbered(13, 9);
    const Picture same = Resize(pixels, 13, 9);
    ASSERT_FALSE(same.Empty());
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
            ASSERT_EQ(0, PixelDistance(same.Pixel(x, y), pixels.At(x, y)));
            // PixelDistance skips the fourth byte, so it is checked here: the 0x5A of the source
            // must come back as 0.
            ASSERT_EQ(0, same.Pixel(x, y)[3]);
        }
}

TEST(RasterTransform, ResizeGivesExactlyTheAskedSizeAndAveragesAreas)
{
    // 4 x 2 reduced to 2 x 1: each output pixel averages a 2 x 2 square.
    Pixels pixels{4, 2, std::vector<uint8_t>(32)};
    const uint8_t values[2][4] = {{0, 100, 200, 250}, {10, 110, 40, 60}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            std::memset(pixels.At(x, y), values[y][x], 3);
    const Picture half = Resize(pixels, 2, 1);
    ASSERT_FALSE(half.Empty());
    EXPECT_EQ(55, half.Pixel(0, 0)[0]);   // (0 + 100 + 10 + 110) / 4
    EXPECT_EQ(138, half.Pixel(1, 0)[0]);  // (200 + 250 + 40 + 60) / 4 = 137.5, rounded

    // Both directions are tried, also mixed: 23 x 19 to 100 x 1 enlarges across while it reduces
    // down.
    const int sizes[][2] = {{1, 1}, {7, 3}, {100, 1}, {1, 100}, {31, 17}};
    const Pixels source = Numbered(23, 19);
    for (const auto& size : sizes) {
        const Picture resized = Resize(source, size[0], size[1]);
        ASSERT_FALSE(resized.Empty());
        EXPECT_EQ(size[0], resized.Width());
        EXPECT_EQ(size[1], resized.Height());
    }

    // Rows with a stride wider than the pixels are read by their stride.
    const RasterLibrary& lib = RasterLibrary::Get();
    // Two pixels fill 8 of each row's 40 bytes and the rest is 0xEE. A reader that took the rows
    // as packed would average 90 with 238 and miss the expected value.
    std::vector<uint8_t> padded(static_cast<size_t>(3) * 40, 0xEE);
    for (int y = 0; y < 3; ++y)
        std::memset(&padded[static_cast<size_t>(y) * 40], 90, 8);  // two pixels of 90
    const int needed = lib.ResizeRasterImage(padded.data(), 2, 3, 40, nullptr, 1, 1, 0, 1);
    // The 12-byte header and one 4-byte pixel.
    ASSERT_EQ(12 + 4, needed);
    std::vector<uint8_t> block(static_cast<size_t>(needed));
    ASSERT_EQ(needed, lib.ResizeRasterImage(padded.data(), 2, 3, 40, reinterpret_cast<RasterImage*>(block.data()), 1,
                                            1, needed, 1));
    // Byte 12 is the first after the header, the blue of the only pixel.
    EXPECT_EQ(90, block[12]);
}

TEST(RasterTransform, EnlargingBlendsNeighboursSmoothly)
{
    Pixels pixels{2, 1, std::vector<uint8_t>(8)};
    std::memset(pixels.At(0, 0), 0, 3);
    std::memset(pixels.At(1, 0), 200, 3);
    const Picture wide = Resize(pixels, 8, 1);
    ASSERT_FALSE(wide.Empty());
    EXPECT_EQ(0, wide.Pixel(0, 0)[1]);
    EXPECT_EQ(200, wide.Pixel(7, 0)[1]);
    // Equal neighbours are allowed but no step down is. Starting at 0 and ending at 200, this also
    // keeps the values between from overshooting either end.
    for (int x = 1; x < 8; ++x)
        EXPECT_LE(wide.Pixel(x - 1, 0)[1], wide.Pixel(x, 0)[1]);
    EXPECT_GT(wide.Pixel(4, 0)[1], 0);
    EXPECT_LT(wide.Pixel(3, 0)[1], 200);
}

TEST(RasterTransform, QuarterTurnsGoClockwiseExactly)
{
    const Pixels pixels = Numbered(5, 3);
    struct Case {
        int degrees;
        int width, height;
    };
    // Angles outside 0 to 359 must wrap: 450 acts as 90, and -90 as 270. Odd quarters swap width
    // and height.
    const Case cases[] = {{90, 3, 5}, {180, 5, 3}, {270, 3, 5}, {-90, 3, 5}, {450, 3, 5}, {0, 5, 3}, {360, 5, 3}};
    for (const Case& c : cases) {
        const Picture turned = Rotate(pixels, c.degrees);
        ASSERT_FALSE(turned.Empty()) << c.degrees;
        ASSERT_EQ(c.width, turned.Width()) << c.degrees;
        ASSERT_EQ(c.height, turned.Height()) << c.degrees;
        // In C++ the remainder keeps the sign of the dividend, hence the added 4: -90 gives -1 % 4
        // = -1, then 3 % 4 = 3, while 450 gives 5 % 4 = 1, then 5 % 4 = 1.
        const int quarters = ((c.degrees / 90) % 4 + 4) % 4;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                // Where source pixel (x, y) lands after the clockwise quarters.
                int tx = x, ty = y;
                // 2 and 4 are the last row and column of the 5 x 3 source. One quarter sends its
                // top left pixel (0, 0) to (2, 0), the top right of the 3 x 5 result.
                if (quarters == 1) { tx = 2 - y; ty = x; }
                if (quarters == 2) { tx = 4 - x; ty = 2 - y; }
                if (quarters == 3) { tx = y; ty = 4 - x; }
                ASSERT_EQ(0, PixelDistance(turned.Pixel(tx, ty), pixels.At(x, y))) << c.degrees << " at " << x << "," << y;
                ASSERT_EQ(0, turned.Pixel(tx, ty)[3]);
            }
    }
}

TEST(RasterTransform, OtherAnglesTurnIntoTheBoundingBox)
{
    // A white picture with a black block in its top right corner.
    Pixels pixels{60, 40, std::vector<uint8_t>(60 * 40 * 4, 255)};
    for (int y = 0; y < 10; ++y)
        for (int x = 50; x < 60; ++x)
            std::memset(pixels.At(x, y), 0, 3);

    const Picture turned45 = Rotate(pixels, 45);
    ASSERT_FALSE(turned45.Empty());
    EXPECT_EQ(71, turned45.Width());  // (60 + 40) x cos 45, rounded
    EXPECT_EQ(71, turned45.Height());
    const uint8_t white[4] = {255, 255, 255, 0};
    EXPECT_EQ(0, PixelDistance(turned45.Pixel(0, 0), white))
        << "the corners take the background";

    // Nearly a quarter turn agrees with the exact one away from the edges,
    // and the black corner has moved to the bottom right.
    const Picture turned89 = Rotate(pixels, 89);
    const Picture turned90 = Rotate(pixels, 90);
    ASSERT_FALSE(turned89.Empty());
    ASSERT_FALSE(turned90.Empty());
    // 60 x cos 89 + 40 x sin 89 = 41.04 across and 60 x sin 89 + 40 x cos 89 = 60.69 down, one
    // more each way than the exact 40 x 60.
    ASSERT_EQ(41, turned89.Width());
    ASSERT_EQ(61, turned89.Height());
    int differ = 0;
    // A square well inside both pictures; the limit of 60 leaves room for blending and for the
    // small shift between the two sizes.
    for (int y = 20; y < 40; ++y)
        for (int x = 10; x < 30; ++x)
            if (PixelDistance(turned89.Pixel(x, y), turned90.Pixel(x, y)) > 60)
                ++differ;
    EXPECT_EQ(0, differ);
    // An exact quarter sends (x, y) to (39 - y, x), so the black block covers columns 30 to 39 and
    // rows 50 to 59, with this pixel inside it.
    EXPECT_LT(turned89.Pixel(36, 55)[1], 60);
    EXPECT_GT(turned89.Pixel(5, 5)[1], 200);

    // Counter-clockwise for negative angles; the same pixels every time.
    const Picture back = Rotate(pixels, -89);
    ASSERT_FALSE(back.Empty());
    EXPECT_LT(back.Pixel(5, 5)[1], 60) << "the black corner goes to the top left";
    EXPECT_EQ(back.block, Rotate(pixels, -89).block);
    // Steps through the fourth byte of each pixel; the 12 skips the header, in the index as in the
    // bound.
    for (int i = 3; i < static_cast<int>(turned45.block.size()) - 12; i += 4)
        ASSERT_EQ(0, turned45.block[12 + i]);
}
