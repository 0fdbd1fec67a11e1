// Reduced reads: the fitted size, agreement of the two passes, the pixels.

#include "RasterLibrary.h"
#include "TempFolder.h"
#include "WicPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The name is widened one char at a time, which is right for ASCII names only. The file is written
// through the wide path, and the narrow path is returned because the library's calls take that
// form.
std::string WritePng(const TempFolder& folder, const std::string& name, const Pixels& pixels)
{
    WriteBytes(folder.File(std::wstring(name.begin(), name.end())),
               WicEncode(GUID_ContainerFormatPng, pixels, GUID_WICPixelFormat24bppBGR));
    return folder.FileA(name);
}

// Bytes are stored blue, green, red; the fourth stays 0 from the vector's own initialisation.
Pixels Flat(int width, int height, uint8_t blue, uint8_t green, uint8_t red)
{
    Pixels pixels{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (size_t i = 0; i < pixels.bytes.size(); i += 4) {
        pixels.bytes[i] = blue;
        pixels.bytes[i + 1] = green;
        pixels.bytes[i + 2] = red;
    }
    return pixels;
}

// The size the first pass reports for a box, without a buffer.
bool FirstPass(const std::string& path, int& width, int& height)
{
    // Width and height carry the box in and the fitted size out, so callers must set them before
    // each call.
    return RasterLibrary::Get().ReadLQRasterImage(path.c_str(), nullptr, 0, &width, &height, 0, 0, 0) > 0;
}

} // namespace

TEST(RasterFittedRead, ReducesIntoTheBoxKeepingTheShape)
{
    TempFolder folder;
    struct Case {
        int width, height, maxWidth, maxHeight, expectedWidth, expectedHeight;
    };
    // A side of 0 sets no limit: 400 x 300 into 0 x 60 gives 80 x 60. Pictures are never enlarged,
    // so a box of 1024 leaves 400 x 300 alone. A side that would round to nothing stays at 1: 1000
    // x 3 into 128 scales the height to 0.38, which becomes 1.
    const Case cases[] = {
        {400, 300, 128, 128, 128, 96},   {300, 400, 128, 128, 96, 128},  {400, 300, 1024, 1024, 400, 300},
        {400, 300, 0, 60, 80, 60},       {400, 300, 100, 0, 100, 75},    {400, 300, 0, 0, 400, 300},
        {1000, 3, 128, 128, 128, 1},     {3, 1000, 128, 128, 1, 128},    {400, 300, 400, 300, 400, 300},
    };
    for (const Case& c : cases) {
        const std::string path = WritePng(folder, std::to_string(c.width) + "x" + std::to_string(c.height) + ".png",
                                          BlockPattern(c.width, c.height, 8));
        int width = c.maxWidth, height = c.maxHeight;
        const Picture picture = ReadFitted(path, width, height);
        ASSERT_FALSE(picture.Empty());
        EXPECT_EQ(c.expectedWidth, width) << c.width << "x" << c.height << " into " << c.maxWidth << "x" << c.maxHeight;
        EXPECT_EQ(c.expectedHeight, height) << c.width << "x" << c.height << " into " << c.maxWidth << "x" << c.maxHeight;
    }
}

TEST(RasterFittedRead, FittingIntoAFittedSizeGivesThatSizeAgain)
{
    TempFolder folder;
    const int sizes[][2] = {{7, 5}, {641, 480}, {97, 89}, {1000, 3}, {5, 333}, {100, 100}};
    for (const auto& size : sizes) {
        const std::string path = WritePng(folder, std::to_string(size[0]) + "_" + std::to_string(size[1]) + ".png",
                                          Flat(size[0], size[1], 10, 20, 30));
        // Widths run 1, 8, ... 120 and heights 1, 12, ... 111, which makes 198 boxes for each
        // picture, from a single pixel up to boxes larger than the smallest pictures.
        for (int maxWidth = 1; maxWidth <= 120; maxWidth += 7)
            for (int maxHeight = 1; maxHeight <= 120; maxHeight += 11) {
                int width = maxWidth, height = maxHeight;
                ASSERT_TRUE(FirstPass(path, width, height));
                EXPECT_LE(width, std::max(maxWidth, 1));
                EXPECT_LE(height, std::max(maxHeight, 1));
                // The shape is kept to within rounding of the short side.
                const int64_t skew = std::llabs(int64_t(width) * size[1] - int64_t(height) * size[0]);
                // Cross-multiplying compares the two shapes without fractions. If 97 x 89 is
                // fitted as 8 x 7, the skew is 8 * 89 - 7 * 97 = 33, within the allowed 97.
                EXPECT_LE(skew, std::max(size[0], size[1])) << width << "x" << height;
                // The fitted size goes back in as the box. A caller that allocates its buffer from
                // the first pass and then reads with that size relies on getting the same size
                // again; one pixel of drift would no longer match the buffer.
                int again = width, againHeight = height;
                ASSERT_TRUE(FirstPass(path, again, againHeight));
                EXPECT_EQ(width, again) << size[0] << "x" << size[1] << " into " << maxWidth << "x" << maxHeight;
                EXPECT_EQ(height, againHeight) << size[0] << "x" << size[1] << " into " << maxWidth << "x" << maxHeight;
            }
    }
}

TEST(RasterFittedRead, ReducedPixelsAverageTheirArea)
{
    TempFolder folder;
    // Left half red, right half blue; the reduction keeps both and mixes only the seam.
    Pixels halves = Flat(400, 300, 0, 0, 255);
    for (int y = 0; y < 300; ++y)
        for (int x = 200; x < 400; ++x) {
            halves.At(x, y)[0] = 255;
            halves.At(x, y)[2] = 0;
        }
    // Each reduced pixel covers 400 / 128 = 3.125 source pixels, so the colour change at x = 200
    // falls exactly between columns 63 and 64. That is why both columns next to the seam can be
    // compared with a tolerance of 0.
    int width = 128, height = 128;
    const Picture picture = ReadFitted(WritePng(folder, "halves.png", halves), width, height);
    ASSERT_FALSE(picture.Empty());
    ASSERT_EQ(128, width);
    ASSERT_EQ(96, height);
    const uint8_t red[4] = {0, 0, 255, 0}, blue[4] = {255, 0, 0, 0};
    for (int y = 0; y < 96; ++y) {
        EXPECT_EQ(0, PixelDistance(picture.Pixel(0, y), red));
        EXPECT_EQ(0, PixelDistance(picture.Pixel(63, y), red));
        EXPECT_EQ(0, PixelDistance(picture.Pixel(64, y), blue));
        EXPECT_EQ(0, PixelDistance(picture.Pixel(127, y), blue));
        EXPECT_EQ(0, picture.Pixel(5, y)[3]);
    }

    // A JPEG reduced the same way (the path of camera pictures).
    const std::vector<uint8_t> jpeg = WicEncode(GUID_ContainerFormatJpeg, halves, GUID_WICPixelFormat24bppBGR);
    WriteBytes(folder.File(L"halves.jpg"), jpeg);
    // Both values have to be set again, since the read above left the fitted 128 x 96 in them.
    width = height = 64;
    const Picture small = ReadFitted(folder.FileA("halves.jpg"), width, height);
    ASSERT_FALSE(small.Empty());
    EXPECT_EQ(64, width);
    EXPECT_EQ(48, height);
    // Columns 10 and 54 lie well away from the seam at column 32, where JPEG compression smears
    // red and blue into each other. The tolerance of 12 allows for the loss in the flat areas.
    EXPECT_LE(PixelDistance(small.Pixel(10, 24), red), 12);
    EXPECT_LE(PixelDistance(small.Pixel(54, 24), blue), 12);
}
