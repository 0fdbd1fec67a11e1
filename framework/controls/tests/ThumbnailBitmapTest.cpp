// Thumbnail bitmaps without a window: where a picture lands on the square,
// rows copied without their padding, and pictures larger than the
// thumbnail shrunk into it with their proportions kept.

#include "framework/controls/ThumbnailBitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A picture whose pixel x, y is (x, y, x + y) in blue, green, red, with each
// row padded by `padding` bytes of 0xEE that must never show.
RasterImagePtr MakePicture(int width, int height, int padding = 0)
{
    // The initialiser order is width, height, bytesPerRow. A pixel takes four bytes, so a picture
    // 100 wide with 12 bytes of padding has rows of 412 bytes.
    RasterImage header = {width, height, width * 4 + padding};
    // The size is computed from the filled header, so the header has to be complete before the
    // allocation. It is then copied in, because the allocation is told nothing but a byte count.
    RasterImagePtr picture = AllocateRasterImage(RasterImageByteSize(&header));
    *picture = header;
    uint8_t* rows = RasterImagePixels(picture.get());
    // The whole buffer gets 0xEE first and the loop then overwrites the pixels alone, which leaves
    // the mark in the padding. Code that steps by width * 4 instead of bytesPerRow would read it
    // and fail the comparisons.
    std::memset(rows, 0xEE, size_t(header.bytesPerRow) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = rows + size_t(y) * header.bytesPerRow + size_t(x) * 4;
            // The casts keep the low eight bits. In a picture of 248 x 130 the last pixel has x +
            // y = 376, stored as 120, and PicturePixel wraps in the same way.
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x + y);
            // The unused fourth byte is zero so that a pixel read as one 32-bit number equals
            // PicturePixel.
            p[3] = 0;
        }
    return picture;
}

// The pixels of a 32-bit top-down DIB section, with its size.
struct DibPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // Copies the pixels out, so a test can delete the bitmap at once and go on comparing. On
    // failure the size stays 0 x 0 and the vector empty, which is why tests assert the size before
    // they call At: it indexes without a check.
    explicit DibPixels(HBITMAP bitmap)
    {
        DIBSECTION section = {};
        // GetObject answers how many bytes it filled in. A bitmap that is not a DIB section fills
        // just the smaller BITMAP part, so the comparison turns it away before bmBits is read.
        if (!bitmap || ::GetObjectW(bitmap, sizeof section, &section) != sizeof section)
            return;
        width = section.dsBm.bmWidth;
        height = section.dsBm.bmHeight;
        const auto* bits = static_cast<const uint32_t*>(section.dsBm.bmBits);
        // Rows of 32-bit pixels need no alignment bytes in a DIB, so the picture is one run of
        // width * height values.
        pixels.assign(bits, bits + size_t(width) * height);
    }
    // Blue in the low byte, as stored.
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// The value a DIB holds for the pixel x, y of MakePicture: blue in the low byte, then green, then
// red. Pixel (3, 2) gives 0x00050203.
uint32_t PicturePixel(int x, int y)
{
    return uint32_t(uint8_t(x)) | uint32_t(uint8_t(y)) << 8 | uint32_t(uint8_t(x + y)) << 16;
}

// White with a zero high byte, as the bitmaps are expected to store it; 0xFFFFFFFF would not
// match.
const uint32_t kWhite = 0x00FFFFFF;

}  // namespace

TEST(ThumbnailBitmapTest, PlacementTable)
{
    struct {
        const char* name;
        int pictureWidth, pictureHeight, thumbWidth, thumbHeight;
        // In the order bitmap width, bitmap height, left, top, width, height, asIs. A picture that
        // fits keeps its size and is centred: 100 x 60 on 124 x 124 gives left (124 - 100) / 2 =
        // 12 and top (124 - 60) / 2 = 32. A larger one is scaled by its longer side and rounded
        // down: 50 x 300 into 100 gives width 50 * 100 / 300 = 16 and left (100 - 16) / 2 = 42. A
        // side that would come to 0 is held at 1.
        ThumbnailPlacement expected;
    } const cases[] = {
        {"smaller, wide", 100, 60, 124, 124, {124, 124, 12, 32, 100, 60, false}},
        {"smaller, tall", 30, 90, 124, 124, {124, 124, 47, 17, 30, 90, false}},
        {"exactly the size", 124, 124, 124, 124, {124, 124, 0, 0, 124, 124, true}},
        {"exactly a wide size", 80, 40, 80, 40, {80, 40, 0, 0, 80, 40, true}},
        {"one side equal", 124, 50, 124, 124, {124, 124, 0, 37, 124, 50, false}},
        {"larger, wide", 400, 200, 124, 124, {124, 124, 0, 31, 124, 62, false}},
        {"larger, tall", 200, 1000, 100, 100, {100, 100, 40, 0, 20, 100, false}},
        {"larger in one direction", 50, 300, 100, 100, {100, 100, 42, 0, 16, 100, false}},
        {"a line keeps one pixel", 1, 1000, 32, 32, {32, 32, 15, 0, 1, 32, false}},
        {"default size", 10, 10, 32, 32, {32, 32, 11, 11, 10, 10, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThumbnailPlacement placement;
        // An assertion rather than an expectation, since the fields compared below mean nothing
        // when no placement was made.
        ASSERT_TRUE(PlaceThumbnail(c.pictureWidth, c.pictureHeight, c.thumbWidth, c.thumbHeight, placement));
        EXPECT_EQ(placement.bitmapWidth, c.expected.bitmapWidth);
        EXPECT_EQ(placement.bitmapHeight, c.expected.bitmapHeight);
        EXPECT_EQ(placement.left, c.expected.left);
        EXPECT_EQ(placement.top, c.expected.top);
        EXPECT_EQ(placement.width, c.expected.width);
        EXPECT_EQ(placement.height, c.expected.height);
        EXPECT_EQ(placement.asIs, c.expected.asIs);
    }
}

// Zero and negative sizes are refused on either side, picture or thumbnail, before anything could
// be divided by them or allocated from them.
TEST(ThumbnailBitmapTest, EmptySizesHaveNoPlacement)
{
    ThumbnailPlacement placement;
    EXPECT_FALSE(PlaceThumbnail(0, 10, 32, 32, placement));
    EXPECT_FALSE(PlaceThumbnail(10, -1, 32, 32, placement));
    EXPECT_FALSE(PlaceThumbnail(10, 10, 0, 32, placement));
    EXPECT_FALSE(PlaceThumbnail(10, 10, 32, -5, placement));
}

TEST(ThumbnailBitmapTest, SmallerPictureLandsCentredOnWhite)
{
    // The 12 bytes of padding make the source rows 412 bytes long, so a copy that ignored them
    // would shift each row further than the one before.
    RasterImagePtr picture = MakePicture(100, 60, 12);
    HBITMAP bitmap = MakeThumbnailBitmap(picture.get(), 124, 124, RGB(255, 255, 255));
    ASSERT_NE(bitmap, nullptr);
    DibPixels dib(bitmap);
    ::DeleteObject(bitmap);
    ASSERT_EQ(dib.width, 124);
    ASSERT_EQ(dib.height, 124);
    for (int y = 0; y < 124; ++y)
        for (int x = 0; x < 124; ++x) {
            // The picture covers columns 12 to 111 and rows 32 to 91; the upper bounds are left +
            // width and top + height, both exclusive.
            const bool inside = x >= 12 && x < 112 && y >= 32 && y < 92;
            const uint32_t expected = inside ? PicturePixel(x - 12, y - 32) : kWhite;
            ASSERT_EQ(dib.At(x, y), expected) << "at " << x << ", " << y;
        }
}

TEST(ThumbnailBitmapTest, FillColourSurroundsThePicture)
{
    RasterImagePtr picture = MakePicture(10, 20);
    HBITMAP bitmap = MakeThumbnailBitmap(picture.get(), 32, 32, RGB(0x10, 0x20, 0x30));
    ASSERT_NE(bitmap, nullptr);
    DibPixels dib(bitmap);
    ::DeleteObject(bitmap);
    // A COLORREF has red in its low byte and a DIB pixel has blue there, so RGB(0x10, 0x20, 0x30),
    // which is the number 0x00302010, must be stored as 0x00102030. White could not show a missing
    // swap.
    EXPECT_EQ(dib.At(0, 0), 0x00102030u);
    EXPECT_EQ(dib.At(31, 31), 0x00102030u);
    // Left is (32 - 10) / 2 = 11 and top (32 - 20) / 2 = 6, so the picture's first pixel is found
    // here.
    EXPECT_EQ(dib.At(11, 6), PicturePixel(0, 0));
}

TEST(ThumbnailBitmapTest, PictureOfTheThumbnailSizeIsCopiedWithoutItsPadding)
{
    // Source rows are 40 * 4 + 20 = 180 bytes and the bitmap's are 160, so the rows cannot be
    // copied in one block.
    RasterImagePtr picture = MakePicture(40, 30, 20);
    HBITMAP bitmap = MakeThumbnailBitmap(picture.get(), 40, 30, RGB(255, 255, 255));
    ASSERT_NE(bitmap, nullptr);
    DibPixels dib(bitmap);
    ::DeleteObject(bitmap);
    ASSERT_EQ(dib.width, 40);
    ASSERT_EQ(dib.height, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(dib.At(x, y), PicturePixel(x, y)) << "at " << x << ", " << y;
}

TEST(ThumbnailBitmapTest, LargerPictureIsShrunkIntoTheThumbnail)
{
    // Two by two blocks of black and white become one mid-grey pixel each.
    RasterImage header = {248, 124, 248 * 4 + 4};
    // 248 x 124 shrinks by two to 124 x 62 and lands at top (124 - 62) / 2 = 31, filling rows 31
    // to 92.
    RasterImagePtr picture = AllocateRasterImage(RasterImageByteSize(&header));
    *picture = header;
    for (int y = 0; y < 124; ++y)
        for (int x = 0; x < 248; ++x)
            std::memset(RasterImagePixels(picture.get()) + size_t(y) * header.bytesPerRow + size_t(x) * 4,
                        (x + y) % 2 ? 0xFF : 0x00, 3);
    HBITMAP bitmap = MakeThumbnailBitmap(picture.get(), 124, 124, RGB(255, 255, 255));
    ASSERT_NE(bitmap, nullptr);
    DibPixels dib(bitmap);
    ::DeleteObject(bitmap);
    ASSERT_EQ(dib.width, 124);
    ASSERT_EQ(dib.height, 124);
    EXPECT_EQ(dib.At(0, 30), kWhite);
    // A block holds two bytes of 0 and two of 255 per colour: 510 / 4 = 127.5, rounded up to 128,
    // which is 0x80. The four points checked are the rows just outside and just inside the
    // picture's edges.
    EXPECT_EQ(dib.At(0, 31), 0x00808080u);
    EXPECT_EQ(dib.At(123, 92), 0x00808080u);
    EXPECT_EQ(dib.At(123, 93), kWhite);
}

TEST(ThumbnailBitmapTest, ShrinkAveragesTheCoveredPixels)
{
    RasterImagePtr picture = MakePicture(4, 2);
    // Each target pixel averages a block of two by two. The sums are rounded to nearest with
    // halves going up: the second block's blue is 10 / 4 = 2.5 and becomes 3, the first block's 2
    // / 4 = 0.5 becomes 1.
    RasterImagePtr shrunk = ShrinkRasterImage(picture.get(), 2, 1);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(shrunk->width, 2);
    EXPECT_EQ(shrunk->height, 1);
    EXPECT_EQ(shrunk->bytesPerRow, 8);
    const uint8_t* p = RasterImageConstPixels(shrunk.get());
    // Pixels (0..1, 0..1): blue 0,1,0,1; green 0,0,1,1; red 0,1,1,2.
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 1);
    EXPECT_EQ(p[2], 1);
    // Pixels (2..3, 0..1): blue 2,3,2,3; green 0,0,1,1; red 2,3,3,4.
    EXPECT_EQ(p[4], 3);
    EXPECT_EQ(p[5], 1);
    EXPECT_EQ(p[6], 3);
    // Shrinking never enlarges: a target wider than the picture gives null, and so does an empty
    // one.
    EXPECT_EQ(ShrinkRasterImage(picture.get(), 5, 1), nullptr);
    EXPECT_EQ(ShrinkRasterImage(picture.get(), 0, 1), nullptr);
}

TEST(ThumbnailBitmapTest, MissingOrDamagedPictureGivesNoBitmap)
{
    EXPECT_EQ(MakeThumbnailBitmap(nullptr, 32, 32, RGB(255, 255, 255)), nullptr);
    RasterImagePtr picture = MakePicture(10, 10);
    EXPECT_EQ(MakeThumbnailBitmap(picture.get(), 0, 32, RGB(255, 255, 255)), nullptr);
    picture->bytesPerRow = 39;  // shorter than its pixels
    EXPECT_EQ(MakeThumbnailBitmap(picture.get(), 32, 32, RGB(255, 255, 255)), nullptr);
    // The row length is made right again so that the zero width is the one fault left for the next
    // call to refuse.
    picture->bytesPerRow = 40;
    picture->width = 0;
    EXPECT_EQ(MakeThumbnailBitmap(picture.get(), 32, 32, RGB(255, 255, 255)), nullptr);
}

TEST(ThumbnailBitmapTest, DrawingIntoPixelsGivesTheBitmapsPixels)
{
    struct Case {
        int width, height, padding, thumbWidth, thumbHeight;
        COLORREF fill;
    };
    // The shrinking cases include an uneven scale: 128 x 96 becomes 124 x 93, where target pixels
    // do not cover whole source pixels.
    const Case cases[] = {
        {100, 60, 12, 124, 124, RGB(255, 255, 255)},   // smaller: centred on the fill
        {10, 20, 0, 32, 32, RGB(0x10, 0x20, 0x30)},    // another fill colour
        {40, 30, 20, 40, 30, RGB(255, 255, 255)},      // the thumbnail size: copied as it is
        {248, 130, 4, 124, 124, RGB(255, 255, 255)},   // larger: shrunk into the square
        {128, 96, 0, 124, 124, RGB(255, 255, 255)},    // a cached thumbnail into the pictures list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        RasterImagePtr picture = MakePicture(c.width, c.height, c.padding);
        HBITMAP bitmap = MakeThumbnailBitmap(picture.get(), c.thumbWidth, c.thumbHeight, c.fill);
        ASSERT_NE(bitmap, nullptr);
        DibPixels dib(bitmap);
        ::DeleteObject(bitmap);
        // Every pixel is written: none of the old contents shows.
        std::vector<uint32_t> drawn(size_t(c.thumbWidth) * c.thumbHeight, 0xABABABABu);
        // Both ways of drawing must agree on all 32 bits, the unused high byte included. The
        // buffer is exactly thumbWidth * thumbHeight pixels with no row padding.
        ASSERT_TRUE(DrawThumbnailInto(picture.get(), c.thumbWidth, c.thumbHeight, c.fill,
                                      reinterpret_cast<uint8_t*>(drawn.data())));
        EXPECT_EQ(dib.pixels, drawn);
    }
}

TEST(ThumbnailBitmapTest, DrawingIntoPixelsRefusesWhatNeedsAnotherSize)
{
    std::vector<uint32_t> drawn(40 * 30, 0xABABABABu);
    // A second copy of the marked buffer, compared at the end to show that a refusal comes before
    // the first write.
    const std::vector<uint32_t> untouched = drawn;
    auto* bits = reinterpret_cast<uint8_t*>(drawn.data());
    // A picture that is not the size of a thumbnail that is not square lands on a square.
    RasterImagePtr picture = MakePicture(10, 20);
    EXPECT_FALSE(DrawThumbnailInto(picture.get(), 40, 30, RGB(255, 255, 255), bits));
    EXPECT_FALSE(DrawThumbnailInto(nullptr, 40, 30, RGB(255, 255, 255), bits));
    EXPECT_FALSE(DrawThumbnailInto(picture.get(), 40, 30, RGB(255, 255, 255), nullptr));
    EXPECT_EQ(untouched, drawn);
}
