// Picture blocks and the bounded picture cache, without a library.
#include "base/images/RasterImage.h"
#include "base/images/RasterImageCache.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills every byte of the rows, padding included, with one value, so a test can later tell bytes
// that were written from bytes that were left alone.
RasterImagePtr MakePicture(int width, int height, int bytesPerRow, uint8_t fill)
{
    RasterImagePtr image = AllocateRasterImage(RASTER_IMAGE_HEADER_SIZE + size_t(bytesPerRow) * height);
    image->width = width;
    image->height = height;
    image->bytesPerRow = bytesPerRow;
    std::memset(RasterImagePixels(image.get()), fill, size_t(bytesPerRow) * height);
    return image;
}

// Rows are stepped by bytesPerRow and not by width * 4, so padded rows work too: with 12 bytes per
// row, pixel (1, 1) starts at byte 12 + 4 = 16.
uint8_t* Pixel(RasterImage* image, int x, int y)
{
    return RasterImagePixels(image) + size_t(y) * image->bytesPerRow + size_t(x) * 4;
}

} // namespace

TEST(RasterImage, ByteSizeRejectsDamagedHeaders)
{
    // An expected size of 0 means the header is refused. An empty picture still counts its 12
    // header bytes, which keeps it distinct from a refusal.
    struct Case {
        int32_t width, height, bytesPerRow;
        size_t expected;
    } cases[] = {
        {2, 3, 8, 12 + 24},
        {2, 3, 12, 12 + 36},     // padded rows
        {0, 0, 0, 12},
        {-1, 3, 8, 0},
        {2, -3, 8, 0},
        {3, 1, 8, 0},            // rows shorter than the pixels
        {100000, 100000, 400000, 0},  // beyond 2 GB
    };
    for (const Case& c : cases) {
        RasterImage header = {c.width, c.height, c.bytesPerRow};
        EXPECT_EQ(c.expected, RasterImageByteSize(&header)) << c.width << " x " << c.height;
    }
    EXPECT_EQ(0u, RasterImageByteSize(nullptr));
}

TEST(RasterImage, GrayscaleAveragesEachPixelAndKeepsPadding)
{
    RasterImagePtr image = MakePicture(2, 2, 12, 0xEE);
    uint8_t* p = Pixel(image.get(), 0, 0);
    // The sum 61 / 3 gives 20 and further down 764 / 3 gives 254: the average is cut, not rounded.
    // The fourth byte (99, then 1) must come out as 0.
    p[0] = 10; p[1] = 20; p[2] = 31; p[3] = 99;
    p = Pixel(image.get(), 1, 1);
    p[0] = 255; p[1] = 255; p[2] = 254; p[3] = 1;

    RasterImagePtr gray = MakeGrayscaleCopy(image.get());
    ASSERT_TRUE(gray);
    EXPECT_EQ(0, std::memcmp(image.get(), gray.get(), RASTER_IMAGE_HEADER_SIZE));
    const uint8_t expectFirst[4] = {20, 20, 20, 0};
    EXPECT_EQ(0, std::memcmp(expectFirst, Pixel(gray.get(), 0, 0), 4));
    const uint8_t expectLast[4] = {254, 254, 254, 0};
    EXPECT_EQ(0, std::memcmp(expectLast, Pixel(gray.get(), 1, 1), 4));
    // Two pixels take bytes 0 to 7 of the 12-byte row, so byte 8 is the first one that must keep
    // the fill.
    EXPECT_EQ(0xEE, RasterImagePixels(gray.get())[8]);   // padding of the first row
    EXPECT_EQ(10, Pixel(image.get(), 0, 0)[0]);          // the source is untouched
    EXPECT_FALSE(MakeGrayscaleCopy(nullptr));
}

TEST(RasterImage, CopyIsAWholeIndependentBlock)
{
    RasterImagePtr image = MakePicture(3, 2, 12, 7);
    RasterImagePtr copy = CopyRasterImage(image.get());
    ASSERT_TRUE(copy);
    EXPECT_NE(image.get(), copy.get());
    EXPECT_EQ(0, std::memcmp(image.get(), copy.get(), RasterImageByteSize(image.get())));
    // Five pixels need 20 bytes but the row claims 4, so there is no valid size to copy.
    RasterImage damaged = {5, 5, 4};
    EXPECT_FALSE(CopyRasterImage(&damaged));
}

TEST(RasterImageCache, HitMovesOnePlaceForwardAndFullCacheEvictsTheBack)
{
    RasterImageCache cache(128, 128, 3);
    // Each picture is filled with its own id, so one pixel byte proves later that the right
    // picture was found.
    for (uint32_t id : {1u, 2u, 3u})
        cache.Insert(id, MakePicture(1, 1, 4, uint8_t(id)));
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1}), cache.GetIds());

    // A hit swaps the picture with its neighbour in front and does not move it to the very front:
    // {3, 2, 1} becomes {3, 1, 2}.
    const RasterImage* found = cache.Find(1);
    ASSERT_TRUE(found);
    EXPECT_EQ(1, RasterImageConstPixels(found)[0]);
    EXPECT_EQ((std::vector<uint32_t>{3, 1, 2}), cache.GetIds());
    cache.Find(3);   // already first
    EXPECT_EQ((std::vector<uint32_t>{3, 1, 2}), cache.GetIds());
    EXPECT_EQ(nullptr, cache.Find(9));

    // The new picture enters at the front and the last one falls out. That is 2, although 1 is
    // older, because the hit moved 1 ahead of it.
    cache.Insert(4, MakePicture(1, 1, 4, 4));
    EXPECT_EQ((std::vector<uint32_t>{4, 3, 1}), cache.GetIds());
    EXPECT_FALSE(cache.Contains(2));
    // A null picture is refused before anything is evicted, so the count stays at 3.
    EXPECT_EQ(nullptr, cache.Insert(5, nullptr));
    EXPECT_EQ(3u, cache.GetCount());
}

TEST(RasterImageCache, ShrinkingDropsFromTheBack)
{
    RasterImageCache cache(128, 128, 10);
    for (uint32_t id = 1; id <= 5; ++id)
        cache.Insert(id, MakePicture(1, 1, 4, 0));
    cache.SetCapacity(20);
    EXPECT_EQ(5u, cache.GetCount());
    // The latest inserts stand in front, so 5 and 4 survive.
    cache.SetCapacity(2);
    EXPECT_EQ((std::vector<uint32_t>{5, 4}), cache.GetIds());
    EXPECT_EQ(2u, cache.GetCapacity());
    cache.SetCapacity(0);   // a load always needs room for one
    EXPECT_EQ(1u, cache.GetCapacity());
    EXPECT_EQ((std::vector<uint32_t>{5}), cache.GetIds());
}
