// JPEGs through libjpeg-turbo: every colour variant gives the picture the
// imaging component gave, and fitted reads reduced in the DCT stay close to
// a full decode followed by our resampler.

#include "JpegDecoder.h"
#include "JpegFixtures.h"
#include "RasterLibrary.h"
#include "Resampler.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Not multiples of 8 on either side, so the last blocks are partly padding.
constexpr int kWidth = 803;
// 803 is 3 past a multiple of 8 and 601 is 1 past, so a reduced size that is rounded down instead
// of up shows at once: an eighth of 803 is 101, not 100.
constexpr int kHeight = 601;

// There is no default case, so compilers that warn about unhandled enum values can point here when
// a colour is added.
const char* ColourName(JpegColour colour)
{
    switch (colour) {
    case JpegColour::YCbCr: return "YCbCr";
    case JpegColour::Gray: return "gray";
    case JpegColour::Cmyk: return "CMYK";
    case JpegColour::Ycck: return "YCCK";
    }
    return "?";
}

// The text is used in failure messages and also as a file name in the fitted-read test. It must
// stay different for each variant written to the same folder and free of characters that Windows
// forbids in names.
std::string Describe(const JpegVariant& variant)
{
    std::string text = ColourName(variant.colour);
    if (variant.progressive)
        text += " progressive";
    if ((variant.colour == JpegColour::Cmyk || variant.colour == JpegColour::Ycck) && !variant.adobe)
        text += " without Adobe marker";
    return text;
}

std::string WriteJpeg(const TempFolder& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    WriteBytes(folder.File(std::wstring(name.begin(), name.end())), bytes);
    return folder.FileA(name);
}

} // namespace

TEST(RasterJpeg, EveryColourVariantGivesThePictureTheImagingComponentGave)
{
    const Pixels source = PhotoPattern(kWidth, kHeight);
    // YCCK is known only by Adobe's marker, so it has no variant without one.
    JpegVariant plainCmyk;
    plainCmyk.colour = JpegColour::Cmyk;
    plainCmyk.adobe = false;
    // Entry 0 stays as JpegVariant's defaults leave it, and entry 1 differs from it only in being
    // progressive.
    JpegVariant variants[7];
    variants[1].progressive = true;
    variants[2].colour = JpegColour::Gray;
    variants[3].colour = JpegColour::Gray;
    variants[3].progressive = true;
    variants[4].colour = JpegColour::Cmyk;
    variants[5] = plainCmyk;
    variants[6].colour = JpegColour::Ycck;
    for (const JpegVariant& variant : variants) {
        const std::vector<uint8_t> jpeg = EncodeJpeg(source, variant);
        const Picture picture = ReadMemory(jpeg, "jpg");
        ASSERT_FALSE(picture.Empty()) << Describe(variant);
        ASSERT_EQ(kWidth, picture.Width()) << Describe(variant);
        ASSERT_EQ(kHeight, picture.Height()) << Describe(variant);
        // This pointer is used for the whole picture: ComparePictures steps through width * height
        // pixels with no row size, so the rows have to follow each other without gaps.
        const uint8_t* pixels = picture.Pixel(0, 0);

        // WicDecode returns a default Pixels when one of its calls fails, so the sizes are checked
        // before any of its bytes are read.
        const Pixels before = WicDecode(jpeg);
        ASSERT_EQ(kWidth, before.width) << Describe(variant);
        ASSERT_EQ(kHeight, before.height) << Describe(variant);
        // The two limits catch different errors. The largest difference finds a single bad block
        // that a mean over 482603 pixels would hide, while the mean finds a slight shift of the
        // whole picture.
        const PictureDifference fromBefore = ComparePictures(pixels, before.bytes.data(), kWidth, kHeight);
        EXPECT_LE(fromBefore.largest, 8) << Describe(variant);
        EXPECT_LE(fromBefore.mean, 0.5) << Describe(variant);

        // The inks come back as the colours they were made from (gray as its average).
        Pixels expected = source;
        // The plain average has to match the formula in EncodeJpeg, not the weighted brightness
        // JPEG uses for colour: 40, 30 and 60 give 130 / 3 = 43.
        if (variant.colour == JpegColour::Gray)
            for (size_t i = 0; i < expected.bytes.size(); i += 4) {
                const uint8_t gray = static_cast<uint8_t>(
                    (expected.bytes[i] + expected.bytes[i + 1] + expected.bytes[i + 2]) / 3);
                expected.bytes[i] = expected.bytes[i + 1] = expected.bytes[i + 2] = gray;
            }
        const PictureDifference fromSource = ComparePictures(pixels, expected.bytes.data(), kWidth, kHeight);
        // Only the mean is limited here, since lossy compression may move single pixels further
        // from the source.
        EXPECT_LE(fromSource.mean, 1.5) << Describe(variant);
        // The block also holds the image header, so its size is subtracted to get an end that
        // counts from the first pixel.
        for (size_t i = 3; i < picture.block.size() - RASTER_IMAGE_HEADER_SIZE; i += 4)
            ASSERT_EQ(0, pixels[i]) << Describe(variant) << ": the fourth byte is 0";
    }
}

TEST(RasterJpeg, ReductionIsTheLargestWhoseDecodeCoversTheTarget)
{
    // 803 x 601 decodes to 402 x 301, 201 x 151 and 101 x 76 at 1/2, 1/4 and 1/8.
    struct Case {
        PixelSize target;
        int reduction;
    };
    // Both sides have to be covered. 402 x 301 can come from a half-size decode, but one more
    // pixel in either direction forces the full size. A 1 x 1 target still gets 8, the strongest
    // reduction.
    const Case cases[] = {
        {{402, 301}, 2}, {{403, 301}, 1}, {{402, 302}, 1}, {{201, 151}, 4}, {{202, 150}, 2},
        {{101, 76}, 8},  {{102, 76}, 4},  {{101, 77}, 4},  {{1, 1}, 8},     {{803, 601}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.reduction, JpegReductionFor(kWidth, kHeight, c.target)) << c.target.width << "x" << c.target.height;
    // Reduced sizes round up: 13 x 9 becomes 4 x 3 at a quarter and 2 x 2 at an eighth. A width of
    // 3 is more than the eighth offers, so the answer is 4, while 2 x 2 is just covered.
    EXPECT_EQ(4, JpegReductionFor(13, 9, {3, 2}));
    EXPECT_EQ(8, JpegReductionFor(13, 9, {2, 2}));
}

TEST(RasterJpeg, FittedReadsAtEachReductionBoundaryStayCloseToFullDecodeAndResampler)
{
    TempFolder folder;
    const Pixels source = PhotoPattern(kWidth, kHeight);
    // Boxes whose fitted width lies just over and just under each boundary.
    struct Case {
        int boxWidth;
        int reduction;
        int width, height;
    };
    // Width 202 gives a height of 202 * 601 / 803 = 151.2, so 151, and needs the half-size decode
    // because a quarter is only 201 wide. Width 201 gives 150 and can use the quarter.
    const Case cases[] = {
        {403, 1, 403, 302}, {402, 2, 402, 301}, {202, 2, 202, 151}, {201, 4, 201, 150},
        {102, 4, 102, 76},  {101, 8, 101, 76},  {128, 4, 128, 96},  {64, 8, 64, 48},
    };
    JpegVariant variants[4];
    variants[1].progressive = true;
    variants[2].colour = JpegColour::Gray;
    variants[3].colour = JpegColour::Cmyk;
    for (const JpegVariant& variant : variants) {
        const std::string path = WriteJpeg(folder, Describe(variant) + ".jpg", EncodeJpeg(source, variant));
        const Picture full = ReadFile(path);
        ASSERT_EQ(kWidth, full.Width()) << Describe(variant);
        for (const Case& c : cases) {
            // A height of 0 leaves that side unlimited, so the width alone decides the size. Both
            // are set anew for each case because the read overwrites them.
            int width = c.boxWidth, height = 0;
            const Picture fitted = ReadFitted(path, width, height);
            ASSERT_FALSE(fitted.Empty()) << Describe(variant) << " into " << c.boxWidth;
            ASSERT_EQ(c.width, width) << Describe(variant) << " into " << c.boxWidth;
            ASSERT_EQ(c.height, height) << Describe(variant) << " into " << c.boxWidth;
            // Checks that the case lies on the intended side of its boundary; otherwise the pixel
            // comparison could pass without exercising that reduction.
            EXPECT_EQ(c.reduction, JpegReductionFor(kWidth, kHeight, {width, height})) << c.boxWidth;

            std::vector<uint8_t> reference(static_cast<size_t>(width) * height * 4);
            // The reference shrinks the full decode in one step, whereas the fitted read starts
            // from an already reduced decode. Small differences are expected, so the limits are 12
            // for one channel and 1.5 on average.
            ResamplePixels(full.Pixel(0, 0), kWidth, kHeight, static_cast<size_t>(kWidth) * 4, reference.data(), width,
                           height);
            const PictureDifference difference = ComparePictures(fitted.Pixel(0, 0), reference.data(), width, height);
            EXPECT_LE(difference.largest, 12) << Describe(variant) << " into " << c.boxWidth;
            EXPECT_LE(difference.mean, 1.5) << Describe(variant) << " into " << c.boxWidth;
        }
    }
}

TEST(RasterJpeg, SmallPicturesOfOddSizesReduceToTheirBox)
{
    TempFolder folder;
    struct Case {
        int width, height, boxWidth, boxHeight, expectedWidth, expectedHeight;
    };
    // 13 x 9 into 2 x 2 gives a height of 2 * 9 / 13 = 1.38, so 1. For 17 x 1 into 4 x 4 the
    // height would be 0.24 and is held at 1.
    const Case cases[] = {
        {13, 9, 3, 3, 3, 2}, {13, 9, 2, 2, 2, 1}, {9, 13, 5, 5, 3, 5}, {17, 1, 4, 4, 4, 1}, {1, 17, 4, 4, 1, 4},
    };
    for (const Case& c : cases) {
        const Pixels source = PhotoPattern(c.width, c.height);
        const std::string path = WriteJpeg(folder, std::to_string(c.width) + "x" + std::to_string(c.height) + ".jpg",
                                           EncodeJpeg(source, {}));
        const Picture full = ReadFile(path);
        ASSERT_EQ(c.width, full.Width());
        int width = c.boxWidth, height = c.boxHeight;
        const Picture fitted = ReadFitted(path, width, height);
        ASSERT_FALSE(fitted.Empty()) << c.width << "x" << c.height;
        EXPECT_EQ(c.expectedWidth, width) << c.width << "x" << c.height;
        EXPECT_EQ(c.expectedHeight, height) << c.width << "x" << c.height;
        std::vector<uint8_t> reference(static_cast<size_t>(width) * height * 4);
        ResamplePixels(full.Pixel(0, 0), c.width, c.height, static_cast<size_t>(c.width) * 4, reference.data(), width,
                       height);
        // The limit is wider than for the large pictures because so few pixels are averaged: a 2 x
        // 1 result has six channel values, and each one weighs heavily.
        EXPECT_LE(ComparePictures(fitted.Pixel(0, 0), reference.data(), width, height).mean, 6.0)
            << c.width << "x" << c.height;
    }
}

TEST(RasterJpeg, ExifOrientationIsLeftAsTheImagingComponentLeftIt)
{
    // Pictures are shown as stored; turning them is the user's command.
    const Pixels source = PhotoPattern(96, 64);
    JpegVariant turned;
    // Orientation 6 asks a viewer for a quarter turn. A decoder that obeyed it would return 64 x
    // 96, so the size checks below already tell the two behaviours apart.
    turned.exifOrientation = 6;
    const std::vector<uint8_t> jpeg = EncodeJpeg(source, turned);
    const Picture picture = ReadMemory(jpeg, "jpg");
    const Pixels before = WicDecode(jpeg);
    ASSERT_EQ(96, picture.Width());
    ASSERT_EQ(64, picture.Height());
    ASSERT_EQ(96, before.width);
    ASSERT_EQ(64, before.height);
    EXPECT_LE(ComparePictures(picture.Pixel(0, 0), before.bytes.data(), 96, 64).largest, 8);
}

TEST(RasterJpeg, LargePicturesKeepTheirWholeSizeThroughBothPasses)
{
    TempFolder folder;
    const Pixels source = PhotoPattern(2000, 1500);
    const std::string path = WriteJpeg(folder, "large.jpg", EncodeJpeg(source, {}));
    const Picture full = ReadFile(path);
    ASSERT_EQ(2000, full.Width());
    ASSERT_EQ(1500, full.Height());
    EXPECT_LE(ComparePictures(full.Pixel(0, 0), source.bytes.data(), 2000, 1500).mean, 3.0);
    // The 128 x 96 target is covered by the eighth-size decode of 250 x 188, so the thumbnail
    // takes the strongest reduction before it is compared with the resampled full picture.
    int width = 128, height = 128;
    const Picture thumbnail = ReadFitted(path, width, height);
    ASSERT_EQ(128, width);
    ASSERT_EQ(96, height);
    std::vector<uint8_t> reference(128 * 96 * 4);
    ResamplePixels(full.Pixel(0, 0), 2000, 1500, 2000 * 4, reference.data(), 128, 96);
    EXPECT_LE(ComparePictures(thumbnail.Pixel(0, 0), reference.data(), 128, 96).mean, 2.0);
}
