// Decoding files and memory of every format to known pixels.

#include "RasterLibrary.h"
#include "TempFolder.h"
#include "WicPictures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The GUIDs are held by pointer because they are library constants defined elsewhere; the table
// stores only their addresses.
struct DecodeCase {
    const char* name;
    const GUID* container;
    const GUID* pixelFormat;
    const char* extension;
    int tolerance;  // 0: lossless
};

// The indexed rows also demand tolerance 0, so the palette has to carry the pattern's colours
// exactly. JPEG alone is allowed a distance, of 24.
const DecodeCase kDecodeCases[] = {
    {"Bmp24", &GUID_ContainerFormatBmp, &GUID_WICPixelFormat24bppBGR, "bmp", 0},
    {"Bmp8", &GUID_ContainerFormatBmp, &GUID_WICPixelFormat8bppIndexed, "bmp", 0},
    {"Png24", &GUID_ContainerFormatPng, &GUID_WICPixelFormat24bppBGR, "png", 0},
    {"Png8", &GUID_ContainerFormatPng, &GUID_WICPixelFormat8bppIndexed, "png", 0},
    {"Tiff24", &GUID_ContainerFormatTiff, &GUID_WICPixelFormat24bppBGR, "tif", 0},
    {"Gif", &GUID_ContainerFormatGif, &GUID_WICPixelFormat8bppIndexed, "gif", 0},
    {"Jpeg", &GUID_ContainerFormatJpeg, &GUID_WICPixelFormat24bppBGR, "jpg", 24},
};

constexpr int kBlock = 16;  // whole JPEG blocks, so that colours stay near their values

// Compares with the pattern; a lossy format is compared at block centres.
void ExpectPattern(const Picture& picture, int width, int height, int tolerance, const char* label)
{
    // A fatal assertion leaves only this helper, not the test that called it, so the caller goes
    // on to its next check. It also keeps the pixel loop from running on an empty or wrongly sized
    // picture.
    ASSERT_FALSE(picture.Empty()) << label;
    ASSERT_EQ(width, picture.Width()) << label;
    ASSERT_EQ(height, picture.Height()) << label;
    // Mismatches are counted and reported once; a wholly wrong 64 x 48 picture would otherwise
    // print 3072 messages.
    int mismatches = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With a tolerance, only offsets 4 to 11 within each 16-pixel block are compared. That
            // leaves an 8 x 8 centre, away from the edges where JPEG blurs neighbouring colours:
            // 12 blocks x 64 = 768 pixels of a 64 x 48 picture. With tolerance 0 every pixel
            // counts.
            if (tolerance && (x % kBlock < 4 || x % kBlock > 11 || y % kBlock < 4 || y % kBlock > 11))
                continue;
            const uint8_t* got = picture.Pixel(x, y);
            // The fourth byte must be exactly 0 even for lossy formats, as the tolerance applies
            // to the colour distance only.
            if (PixelDistance(got, BlockColour(x, y, kBlock)) > tolerance || got[3] != 0)
                ++mismatches;
        }
    EXPECT_EQ(0, mismatches) << label;
}

} // namespace

TEST(RasterDecode, FilesAndMemoryOfEveryFormatGiveTheirPixels)
{
    TempFolder folder;
    const Pixels pattern = BlockPattern(64, 48, kBlock);
    for (const DecodeCase& c : kDecodeCases) {
        const std::vector<uint8_t> encoded = WicEncode(*c.container, pattern, *c.pixelFormat);
        ASSERT_FALSE(encoded.empty()) << c.name;
        const std::string file = std::string(c.name) + "." + c.extension;
        WriteBytes(folder.File(std::wstring(file.begin(), file.end())), encoded);

        // The same encoded bytes go through the path entry and the memory entry and must meet the
        // same expectation, so a difference between the two routes shows up under one label.
        ExpectPattern(ReadFile(folder.FileA(file)), 64, 48, c.tolerance, c.name);
        ExpectPattern(ReadMemory(encoded, c.extension), 64, 48, c.tolerance, c.name);

        // Starting at -1 shows that the call really stored both sizes.
        int width = -1, height = -1;
        EXPECT_NE(0, RasterLibrary::Get().ReadRasterImageWH(folder.FileA(file).c_str(), &width, &height)) << c.name;
        EXPECT_EQ(64, width) << c.name;
        EXPECT_EQ(48, height) << c.name;
        EXPECT_EQ(1, RasterLibrary::Get().TestRasterFormat(folder.FileA(file).c_str())) << c.name;
    }
}

TEST(RasterDecode, PackedDibsDecodeUnderDibAndBmp)
{
    // At 24 bits a row of 33 pixels takes 99 bytes and is padded to 100; at 32 bits it takes 132
    // and needs no padding. A reader that ignored the padding would shift each further row by one
    // byte.
    const Pixels pattern = BlockPattern(33, 17, 4);  // odd width: padded rows
    for (int bits : {24, 32}) {
        const std::vector<uint8_t> dib = MakePackedDib(pattern, bits);
        // The data has no bitmap file header under any of these names, so "BMP" must accept a bare
        // DIB too, and the case of the letters must not matter.
        for (const char* name : {"DIB", "dib", "BMP"}) {
            Picture picture = ReadMemory(dib, name);
            ASSERT_FALSE(picture.Empty()) << bits << " " << name;
            ASSERT_EQ(33, picture.Width());
            ASSERT_EQ(17, picture.Height());
            for (int y = 0; y < 17; ++y)
                for (int x = 0; x < 33; ++x)
                    ASSERT_EQ(0, PixelDistance(picture.Pixel(x, y), pattern.At(x, y)))
                        << bits << " " << name << " at " << x << "," << y;
        }
    }
}

// A bitmap file of a packed DIB, its rows stored top row first when asked.
std::vector<uint8_t> BmpFile(const Pixels& pixels, int bits, bool topDown)
{
    // The packed DIB is taken to be a 40-byte header followed at once by its rows, with no
    // palette; the offsets below hold for 24 and 32 bits only on that footing.
    std::vector<uint8_t> dib = MakePackedDib(pixels, bits);
    if (topDown) {
        // Rounds the row up to a multiple of four bytes: 61 pixels at 24 bits take 183 bytes, and
        // (183 + 3) & ~3 gives 184.
        const size_t stride = ((static_cast<size_t>(pixels.width) * bits / 8) + 3) & ~size_t(3);
        std::vector<uint8_t> flipped(dib);
        // The DIB stores its bottom row first, so row y of the flipped copy comes from row height
        // - 1 - y. In a picture of 45 rows, row 0 is taken from row 44. The copy starts as the
        // whole DIB, so the header comes along.
        for (int y = 0; y < pixels.height; ++y)
            std::memcpy(flipped.data() + 40 + y * stride, dib.data() + 40 + (pixels.height - 1 - y) * stride, stride);
        // A negative height is how a bitmap header says that its top row comes first. The field
        // lies 8 bytes into the header; rows flipped without it would be read upside down.
        const int32_t height = -pixels.height;
        std::memcpy(flipped.data() + 8, &height, 4);
        dib = flipped;
    }
    // The file header is 14 bytes, with the total size at byte 2 and the offset of the pixels at
    // byte 10. That offset is 54, just behind the two headers.
    const uint32_t size = static_cast<uint32_t>(14 + dib.size()), offset = 14 + 40;
    std::vector<uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(file.data() + 2, &size, 4);
    std::memcpy(file.data() + 10, &offset, 4);
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

// Plain 24- and 32-bit bitmaps are read from their own rows: the pixels, whole
// and reduced, are those of the same picture read through the imaging component.
TEST(RasterDecode, PlainBitmapsGiveThePixelsOfThePictureWholeAndReduced)
{
    TempFolder folder;
    const Pixels pattern = BlockPattern(61, 45, 3);  // odd width: padded rows
    WriteBytes(folder.File(L"same.png"), WicEncode(GUID_ContainerFormatPng, pattern, GUID_WICPixelFormat24bppBGR));
    // The box is passed by reference and afterwards holds the size that was really made; the
    // bitmaps below must arrive at the same one.
    int pngWidth = 20, pngHeight = 20;
    const Picture reducedPng = ReadFitted(folder.FileA("same.png"), pngWidth, pngHeight);
    ASSERT_FALSE(reducedPng.Empty());
    for (int bits : {24, 32})
        for (bool topDown : {false, true}) {
            const std::string name = std::to_string(bits) + (topDown ? "-top-down" : "-bottom-up");
            WriteBytes(folder.File(std::wstring(name.begin(), name.end()) + L".bmp"), BmpFile(pattern, bits, topDown));
            const std::string path = folder.FileA(name + ".bmp");
            const Picture whole = ReadFile(path);
            ASSERT_FALSE(whole.Empty()) << name;
            ASSERT_EQ(61, whole.Width()) << name;
            ASSERT_EQ(45, whole.Height()) << name;
            int wrong = 0;
            // Each comparison adds 0 or 1, so a wrong colour or a nonzero fourth byte counts the
            // pixel once.
            for (int y = 0; y < 45; ++y)
                for (int x = 0; x < 61; ++x)
                    wrong += PixelDistance(whole.Pixel(x, y), pattern.At(x, y)) != 0 || whole.Pixel(x, y)[3] != 0;
            EXPECT_EQ(0, wrong) << name;

            int width = 20, height = 20;
            const Picture reduced = ReadFitted(path, width, height);
            ASSERT_FALSE(reduced.Empty()) << name;
            ASSERT_EQ(pngWidth, width) << name;
            ASSERT_EQ(pngHeight, height) << name;
            // The distance must be 0, with no allowance for rounding: both files hold the same
            // pixels, so reducing them has to give the same result whichever way they were read.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(0, PixelDistance(reduced.Pixel(x, y), reducedPng.Pixel(x, y))) << name << " at " << x << "," << y;
        }
}

TEST(RasterDecode, TwoPassProtocolAnswersSizeThenFillsExactly)
{
    TempFolder folder;
    const Pixels pattern = BlockPattern(20, 10, 5);
    WriteBytes(folder.File(L"p.png"), WicEncode(GUID_ContainerFormatPng, pattern, GUID_WICPixelFormat24bppBGR));
    const std::string path = folder.FileA("p.png");
    const RasterLibrary& lib = RasterLibrary::Get();

    const int needed = lib.ReadRasterImage(path.c_str(), nullptr, 0);
    // Twelve header bytes and 20 x 10 pixels of four bytes make 812.
    EXPECT_EQ(12 + 20 * 10 * 4, needed);
    // Four spare bytes filled with 0xAB lie behind the announced size, so a write past the end
    // changes a known value instead of memory that belongs to something else.
    std::vector<uint8_t> block(static_cast<size_t>(needed) + 4, 0xAB);
    EXPECT_EQ(0, lib.ReadRasterImage(path.c_str(), reinterpret_cast<RasterImage*>(block.data()), needed - 1))
        << "a buffer smaller than the first answer is refused";
    EXPECT_EQ(needed, lib.ReadRasterImage(path.c_str(), reinterpret_cast<RasterImage*>(block.data()), needed));
    EXPECT_EQ(0xAB, block[static_cast<size_t>(needed)]) << "nothing is written past the size";
    const RasterImage* header = reinterpret_cast<const RasterImage*>(block.data());
    EXPECT_EQ(20, header->width);
    EXPECT_EQ(10, header->height);
    // Rows are packed without gaps: 20 pixels x 4 bytes.
    EXPECT_EQ(80, header->bytesPerRow);
}

TEST(RasterDecode, TransparentPixelsLieOverWhite)
{
    Pixels pixels = BlockPattern(8, 8, 4);
    for (int x = 0; x < 8; ++x) {
        // Only the alpha of the top row is cleared; its colour bytes stay as the pattern set them.
        // A decoder that merely dropped the alpha would therefore show the pattern there and not
        // white.
        pixels.At(x, 0)[3] = 0;    // fully transparent row
        pixels.At(x, 1)[3] = 255;  // opaque rows keep their colour
    }
    for (int y = 1; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.At(x, y)[3] = 255;
    const Picture picture = ReadMemory(WicEncode(GUID_ContainerFormatPng, pixels, GUID_WICPixelFormat32bppBGRA, true), "png");
    ASSERT_FALSE(picture.Empty());
    const uint8_t white[4] = {255, 255, 255, 0};
    EXPECT_EQ(0, PixelDistance(picture.Pixel(3, 0), white));
    EXPECT_EQ(0, PixelDistance(picture.Pixel(3, 1), pixels.At(3, 1)));
    // Once the picture lies over white the fourth byte carries no alpha and must be 0, as for
    // opaque formats.
    EXPECT_EQ(0, picture.Pixel(3, 0)[3]);
}

TEST(RasterDecode, Utf8AndAnsiPathsBothReachTheFile)
{
    TempFolder folder;
    const std::vector<uint8_t> png =
        WicEncode(GUID_ContainerFormatPng, BlockPattern(6, 4, 2), GUID_WICPixelFormat24bppBGR);
    // Outside any single-byte code page: reachable only as UTF-8.
    const std::wstring wide = folder.File(L"Bild \u00fc\u65e5\u672c.png");
    WriteBytes(wide, png);
    // The width of 6 serves as proof that this very file was opened and decoded.
    EXPECT_EQ(6, ReadFile(Utf8(wide)).Width());

    // In the ANSI code page, and not valid UTF-8 there.
    const std::wstring ansiName = folder.File(L"caf\u00e9.png");
    WriteBytes(ansiName, png);
    char ansi[MAX_PATH * 2];
    BOOL lossy = FALSE;
    WideCharToMultiByte(CP_ACP, 0, ansiName.c_str(), -1, ansi, sizeof ansi, nullptr, &lossy);
    // The flag is set when a character had to be replaced, and the converted path would then name
    // some other file. The UTF-8 check above has already run by the time the test is skipped.
    if (lossy)
        GTEST_SKIP() << "the ANSI code page lacks e-acute";
    EXPECT_EQ(6, ReadFile(ansi).Width());
    // The same file must also open through its UTF-8 name, so accepting ANSI paths may not come at
    // the cost of the other reading.
    EXPECT_EQ(6, ReadFile(Utf8(ansiName)).Width());
}
