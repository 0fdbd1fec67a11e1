// Encoding to memory and to files, decoded back; the grayscale flag.

#include "RasterLibrary.h"
#include "TempFolder.h"
#include "WicPictures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The top value is reached by dividing by width - 1, so width must be at least 2. With width 32, x
// = 0 gives 0, x = 16 gives 16 * 255 / 31 = 131 and x = 31 gives 255. The memset covers three
// bytes, and the fourth keeps the zero it got from the vector.
Pixels GrayRamp(int width, int height)
{
    Pixels pixels{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memset(pixels.At(x, y), (x * 255) / (width - 1), 3);
    return pixels;
}

struct TypeAnswer {
    int known;
    std::string name;
    int grayscale;
};

// The outputs start as "?" and 7, values that no test expects, so a call that returns without
// writing them fails the comparison. The name goes into a std::string, which lets callers compare
// text rather than pointers.
TypeAnswer AskType(const std::vector<uint8_t>& bytes)
{
    char name[RASTER_FORMAT_NAME_SIZE] = "?";
    uint8_t grayscale = 7;
    const int known = RasterLibrary::Get().ReadRasterImageTypeFromMemory(bytes.data(), static_cast<int>(bytes.size()),
                                                                         name, &grayscale);
    return {known, name, grayscale};
}

} // namespace

TEST(RasterEncode, EveryFormatDecodesBackToItsPixels)
{
    const Pixels pattern = BlockPattern(48, 32, 16);
    struct Case {
        const char* format;
        const char* typeName;
        int tolerance;
    };
    // Format names are tried in both letter cases, and two names can lead to one type name. An
    // empty typeName stands for bytes that the type query does not recognise: a DIB still encodes
    // and decodes when its format is named, but asking for its type must give 0 and "". JPEG is
    // lossy and gets a tolerance of 24; the others must match exactly.
    const Case cases[] = {{"bmp", "bmp", 0}, {"PNG", "png", 0}, {"tif", "tif", 0},   {"TIFF", "tif", 0},
                          {"gif", "gif", 0}, {"jpg", "jpg", 24}, {"JPEG", "jpg", 24}, {"DIB", "", 0}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> encoded = Encode(pattern, c.format);
        ASSERT_FALSE(encoded.empty()) << c.format;
        const Picture back = ReadMemory(encoded, c.format);
        ASSERT_FALSE(back.Empty()) << c.format;
        ASSERT_EQ(48, back.Width());
        ASSERT_EQ(32, back.Height());
        int worst = 0;
        // Samples the middle 8 x 8 pixels of each 16-pixel cell: x starts at 4, 20 and 36, y at 4
        // and 20. The four pixels along each cell edge stay out, because JPEG can blend
        // neighbouring colours there.
        for (int y = 4; y < 32; y += 16)
            for (int x = 4; x < 48; x += 16)
                for (int dy = 0; dy < 8; ++dy)
                    for (int dx = 0; dx < 8; ++dx)
                        worst = std::max(worst, PixelDistance(back.Pixel(x + dx, y + dy), pattern.At(x + dx, y + dy)));
        EXPECT_LE(worst, c.tolerance) << c.format;
        const TypeAnswer type = AskType(encoded);
        EXPECT_EQ(c.typeName[0] ? 1 : 0, type.known) << c.format;
        EXPECT_EQ(c.typeName, type.name) << c.format;
        EXPECT_EQ(0, type.grayscale) << c.format;
    }
}

TEST(RasterEncode, TwoPassesGiveTheSameBytesAndRefuseShortBuffers)
{
    const Pixels pattern = BlockPattern(40, 40, 8);
    const std::vector<uint8_t> block = pattern.Block();
    // The image pointer is a view into block, so block has to stay alive and unchanged for all the
    // calls below.
    const RasterImage* image = reinterpret_cast<const RasterImage*>(block.data());
    const RasterLibrary& lib = RasterLibrary::Get();
    for (const char* format : {"jpg", "png"}) {
        // A null buffer of size 0 asks for the encoded size. The later calls depend on that number
        // being exact: one byte less is refused with 0, and the exact size returns the same count
        // again.
        const int needed = lib.WriteRasterImageToMemory(image, nullptr, 0, format);
        ASSERT_GT(needed, 0);
        std::vector<uint8_t> shortBuffer(static_cast<size_t>(needed - 1));
        EXPECT_EQ(0, lib.WriteRasterImageToMemory(image, shortBuffer.data(), needed - 1, format));
        std::vector<uint8_t> first(static_cast<size_t>(needed)), second(static_cast<size_t>(needed));
        EXPECT_EQ(needed, lib.WriteRasterImageToMemory(image, first.data(), needed, format));
        // Asking for the size once more between the two writes shows that neither a query nor a
        // write changes what the next call produces.
        EXPECT_EQ(needed, lib.WriteRasterImageToMemory(image, nullptr, 0, format));
        EXPECT_EQ(needed, lib.WriteRasterImageToMemory(image, second.data(), needed, format));
        EXPECT_EQ(first, second) << "encoding is deterministic";
    }
    // An unknown format, a null format, a null image and an impossible header all give 0, the same
    // answer as a buffer that is too short.
    EXPECT_EQ(0, lib.WriteRasterImageToMemory(image, nullptr, 0, "xyz"));
    EXPECT_EQ(0, lib.WriteRasterImageToMemory(image, nullptr, 0, nullptr));
    EXPECT_EQ(0, lib.WriteRasterImageToMemory(nullptr, nullptr, 0, "png"));
    RasterImage bad = {10, 10, 8};  // rows shorter than their pixels
    EXPECT_EQ(0, lib.WriteRasterImageToMemory(&bad, nullptr, 0, "png"));
}

TEST(RasterEncode, GrayscaleFlagMarksOneComponentJpegsOnly)
{
    const Pixels gray = GrayRamp(32, 16);
    const std::vector<uint8_t> grayJpeg = Encode(gray, "jpg");
    TypeAnswer type = AskType(grayJpeg);
    EXPECT_EQ(1, type.known);
    EXPECT_EQ("jpg", type.name);
    EXPECT_EQ(1, type.grayscale) << "a gray picture is written as a one-component JPEG";
    const Picture back = ReadMemory(grayJpeg, "jpg");
    ASSERT_FALSE(back.Empty());
    // The ramp holds 131 at x = 16, and the lossy encoding may move it by up to 6. The next check
    // needs blue and red to be identical, as they are when one stored component fills all the
    // channels.
    EXPECT_LE(PixelDistance(back.Pixel(16, 8), gray.At(16, 8)), 6);
    EXPECT_EQ(back.Pixel(16, 8)[0], back.Pixel(16, 8)[2]);

    // A one-component JPEG from elsewhere, a colour JPEG, a gray PNG.
    EXPECT_EQ(1, AskType(WicEncode(GUID_ContainerFormatJpeg, gray, GUID_WICPixelFormat8bppGray)).grayscale);
    // The same gray pixels stored with three components must not raise the flag, so it follows the
    // layout of the file and not the look of the picture.
    EXPECT_EQ(0, AskType(WicEncode(GUID_ContainerFormatJpeg, gray, GUID_WICPixelFormat24bppBGR)).grayscale);
    type = AskType(Encode(gray, "png"));
    EXPECT_EQ("png", type.name);
    EXPECT_EQ(0, type.grayscale);

    // Eight bytes that match no known format. The query has to clear its outputs even when it
    // returns 0, turning the preset "?" into "" and 7 into 0.
    const std::vector<uint8_t> noise = {1, 2, 3, 4, 5, 6, 7, 8};
    type = AskType(noise);
    EXPECT_EQ(0, type.known);
    EXPECT_EQ("", type.name);
    EXPECT_EQ(0, type.grayscale);
}

TEST(RasterEncode, SaveWritesFilesThatReadBack)
{
    TempFolder folder;
    const RasterLibrary& lib = RasterLibrary::Get();
    const Pixels pattern = BlockPattern(32, 32, 16);
    const std::string bmp = folder.FileA("saved.bmp");
    // The row size is 32 pixels * 4 bytes = 128. Success is any non-zero return, hence ASSERT_NE
    // rather than a comparison with 1.
    ASSERT_NE(0, lib.SaveRasterImage(bmp.c_str(), 32, 32, 128, RASTER_PIXELS_BGRX, 100, "bmp", pattern.bytes.data()));
    const Picture back = ReadFile(bmp);
    ASSERT_FALSE(back.Empty());
    EXPECT_EQ(0, PixelDistance(back.Pixel(20, 5), pattern.At(20, 5)));

    // Any quality from 1 to 100 writes a JPEG. (Wine's encoder ignores the
    // quality it is given, so the sizes are not compared here.)
    const Pixels busy = BlockPattern(200, 100, 3);
    for (int quality : {1, 10, 100}) {
        const std::string jpeg = folder.FileA("q" + std::to_string(quality) + ".jpg");
        ASSERT_NE(0, lib.SaveRasterImage(jpeg.c_str(), 200, 100, 800, RASTER_PIXELS_BGRX, quality, "JPG", busy.bytes.data()));
        EXPECT_EQ(200, ReadFile(jpeg).Width());
    }

    // Refusals leave no file behind.
    const std::string refused = folder.FileA("refused.bmp");
    // One argument is wrong in each of these three calls: the pixel layout, the format name, and a
    // row size of 64 where 32 pixels take 128 bytes. They share one file name, so the single
    // attribute check below covers them all.
    EXPECT_EQ(0, lib.SaveRasterImage(refused.c_str(), 32, 32, 128, 2, 100, "bmp", pattern.bytes.data()));
    EXPECT_EQ(0, lib.SaveRasterImage(refused.c_str(), 32, 32, 128, RASTER_PIXELS_BGRX, 100, "xyz", pattern.bytes.data()));
    EXPECT_EQ(0, lib.SaveRasterImage(refused.c_str(), 32, 32, 64, RASTER_PIXELS_BGRX, 100, "bmp", pattern.bytes.data()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.File(L"refused.bmp").c_str()));
    const std::string noFolder = folder.FileA("missing\\x.bmp");
    EXPECT_EQ(0, lib.SaveRasterImage(noFolder.c_str(), 32, 32, 128, RASTER_PIXELS_BGRX, 100, "bmp", pattern.bytes.data()));

    // A UTF-8 name outside the ANSI code page.
    const std::wstring wide = folder.File(L"\u65e5\u672c.png");
    // The library gets the name as UTF-8 while the check uses the original wide string, so a name
    // converted wrongly on the way would leave this path without a file.
    ASSERT_NE(0, lib.SaveRasterImage(Utf8(wide).c_str(), 32, 32, 128, RASTER_PIXELS_BGRX, 100, "png", pattern.bytes.data()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(wide.c_str()));
}
