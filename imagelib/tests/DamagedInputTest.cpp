// Bad input of every kind answers failure: no crash, no hang, no huge block.

#include "JpegDecoder.h"
#include "RasterBlock.h"
#include "RasterLibrary.h"
#include "TempFolder.h"
#include "WicPictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Works bit by bit with the reflected polynomial that PNG uses. The mask 0u - (crc & 1) is all
// ones when the low bit is set and zero otherwise, so the polynomial is applied without a branch.
uint32_t Crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// PNG stores its numbers high byte first: 100000 is 0x000186A0 and is written as 00 01 86 A0.
void PutBe32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Takes its bytes by value, so the caller's sample stays whole. The minimum matters because resize
// would otherwise pad a short sample with zeros instead of cutting it.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size)
{
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

// A sound picture of each format, then changed by each case.
struct Samples {
    // Members are initialised in the order they are declared, so the pattern must stay ahead of
    // the encodings that read it.
    Pixels pattern = BlockPattern(64, 48, 16);
    std::vector<uint8_t> png = WicEncode(GUID_ContainerFormatPng, pattern, GUID_WICPixelFormat24bppBGR);
    std::vector<uint8_t> jpeg = WicEncode(GUID_ContainerFormatJpeg, pattern, GUID_WICPixelFormat24bppBGR);
    std::vector<uint8_t> bmp = WicEncode(GUID_ContainerFormatBmp, pattern, GUID_WICPixelFormat24bppBGR);
    std::vector<uint8_t> gif = WicEncode(GUID_ContainerFormatGif, pattern, GUID_WICPixelFormat8bppIndexed);
    std::vector<uint8_t> tiff = WicEncode(GUID_ContainerFormatTiff, pattern, GUID_WICPixelFormat24bppBGR);
};

// Builds 118 bytes whose header claims 100000 x 100000 pixels of 24 bits. The rows would take
// 300,000 x 100,000 = 30,000,000,000 bytes, which also overflows 32-bit arithmetic, so a reader
// must check the size before it allocates.
std::vector<uint8_t> AbsurdBmp()
{
    std::vector<uint8_t> bytes(54 + 64, 0);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfSize = static_cast<DWORD>(bytes.size());
    file.bfOffBits = 54;
    BITMAPINFOHEADER info = {};
    info.biSize = 40;
    info.biWidth = 100000;
    info.biHeight = 100000;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::memcpy(bytes.data(), &file, 14);
    std::memcpy(bytes.data() + 14, &info, 40);
    return bytes;
}

std::vector<uint8_t> AbsurdPng(std::vector<uint8_t> png)
{
    // After the 8-byte signature come the chunk length at 8, the type at 12, the width at 16, the
    // height at 20 and the checksum at 29. The checksum covers the type and 13 data bytes, 17 in
    // all, so it must be computed after both sizes are written.
    PutBe32(&png[16], 100000);
    PutBe32(&png[20], 100000);
    PutBe32(&png[29], Crc32(&png[12], 17));  // a header that is sound but for its size
    return png;
}

std::vector<uint8_t> AbsurdJpeg(std::vector<uint8_t> jpeg)
{
    // Looks for the baseline frame marker FF C0, starting behind the two-byte start marker. The
    // height lies at i + 5 and the width at i + 7, high byte first, and 0xFDE8 is 65000. The loop
    // bound keeps i + 8 inside the data; if no marker is found the bytes come back unchanged.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = jpeg[i + 7] = 0xFD;  // 65000 x 65000
            jpeg[i + 6] = jpeg[i + 8] = 0xE8;
            break;
        }
    return jpeg;
}

std::vector<uint8_t> AbsurdGif(std::vector<uint8_t> gif)
{
    // Bytes 6 to 9 hold the width and height of the logical screen. The frame's own descriptor
    // further on keeps its real size, so the two disagree.
    gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;  // 65535 x 65535
    return gif;
}

std::vector<uint8_t> BrokenPngCrc(std::vector<uint8_t> png)
{
    // Byte 29 is the first of the header chunk's checksum. Flipping all its bits makes sure that
    // it differs from the right value, while the size fields stay sound.
    png[29] ^= 0xFF;
    return png;
}

std::vector<uint8_t> Noise(size_t size)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = 12345;
    for (uint8_t& b : bytes) {
        // The fixed start value gives the same bytes on every run, so a failure can be repeated.
        // Bits 16 to 23 are taken because the lowest bits of such a generator repeat after very
        // short periods.
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>(state >> 16);
    }
    return bytes;
}

// The name goes into each failure message, since one loop runs through all the cases.
struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

std::vector<BadCase> BadCases()
{
    const Samples s;
    std::vector<uint8_t> absurdDib(40, 0);
    // Only the 40-byte header exists here, with no pixels behind it. At 32 bits it promises
    // 40,000,000,000 bytes, more than an int size can express.
    BITMAPINFOHEADER info = {40, 100000, 100000, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(absurdDib.data(), &info, 40);
    std::vector<uint8_t> markerOnlyJpeg = {0xFF, 0xD8, 0xFF, 0xD9};
    std::vector<uint8_t> jpegWithoutScan = Cut(s.jpeg, 200);
    // An end-of-image marker is put back after the cut, so the stream closes formally and the
    // failure has to come from what is missing between.
    jpegWithoutScan.push_back(0xFF);
    jpegWithoutScan.push_back(0xD9);
    const std::string text = "This is not a picture.\n";
    // The fixed cuts follow the formats: 8 bytes are the PNG signature or the TIFF header, 12 are
    // the closing IEND chunk, 13 are the GIF header with its screen descriptor, and 54 are the two
    // bitmap headers.
    return {
        {"zero bytes", {}},
        {"noise", Noise(5000)},
        {"text", std::vector<uint8_t>(text.begin(), text.end())},
        {"png signature only", Cut(s.png, 8)},
        {"png cut in half", Cut(s.png, s.png.size() / 2)},
        {"png without its end", Cut(s.png, s.png.size() - 12)},
        {"png header damaged", BrokenPngCrc(s.png)},
        {"png 100000 x 100000", AbsurdPng(s.png)},
        {"jpeg markers only", markerOnlyJpeg},
        {"jpeg cut in half", Cut(s.jpeg, s.jpeg.size() / 2)},
        {"jpeg cut in its header", Cut(s.jpeg, 100)},
        {"jpeg cut in its scan data", Cut(s.jpeg, s.jpeg.size() - 16)},
        {"jpeg without scan", jpegWithoutScan},
        {"jpeg 65000 x 65000", AbsurdJpeg(s.jpeg)},
        {"bmp header only", Cut(s.bmp, 54)},
        {"bmp cut in half", Cut(s.bmp, s.bmp.size() / 2)},
        {"bmp 100000 x 100000", AbsurdBmp()},
        {"gif cut in half", Cut(s.gif, s.gif.size() / 2)},
        {"gif header only", Cut(s.gif, 13)},
        {"gif 65535 x 65535", AbsurdGif(s.gif)},
        {"tiff header only", Cut(s.tiff, 8)},
        {"tiff cut in half", Cut(s.tiff, s.tiff.size() / 2)},
        {"dib 100000 x 100000", absurdDib},
    };
}

} // namespace

TEST(RasterDamagedInput, EveryEntryAnswersFailureForBadFiles)
{
    TempFolder folder;
    const RasterLibrary& lib = RasterLibrary::Get();
    int index = 0;
    for (const BadCase& c : BadCases()) {
        // Every case gets the extension .jpg whatever its bytes are, so most names contradict the
        // content. The names are plain ASCII, which is why widening them character by character is
        // enough.
        const std::string name = "bad" + std::to_string(index++) + ".jpg";
        WriteBytes(folder.File(std::wstring(name.begin(), name.end())), c.bytes);
        const std::string path = folder.FileA(name);

        // Failure may be zero or negative here, so the check is for not positive; a size above
        // zero would invite the caller to allocate a block.
        EXPECT_LE(lib.ReadRasterImage(path.c_str(), nullptr, 0), 0) << c.name;
        int width = 128, height = 128;
        EXPECT_LE(lib.ReadLQRasterImage(path.c_str(), nullptr, 0, &width, &height, 0, 0, 0), 0) << c.name;
        EXPECT_EQ(128, width) << c.name << ": the box is left alone on failure";
        // The 5s show that the call itself writes zeros on failure; starting from zero would prove
        // nothing.
        width = height = 5;
        lib.ReadRasterImageWH(path.c_str(), &width, &height);
        EXPECT_EQ(0, width) << c.name;
        EXPECT_EQ(0, height) << c.name;
        EXPECT_EQ(0, lib.TestRasterFormat(path.c_str())) << c.name;
        for (const char* format : {"jpg", "bmp", "DIB", "tiff"})
            EXPECT_LE(lib.ReadRasterImageFromMemory(c.bytes.data(), static_cast<int>(c.bytes.size()), nullptr, 0, format), 0)
                << c.name << " as " << format;
        char type[RASTER_FORMAT_NAME_SIZE];
        // The 9 is a value the call has to overwrite with 0 even though it reports failure.
        uint8_t grayscale = 9;
        EXPECT_EQ(0, lib.ReadRasterImageTypeFromMemory(c.bytes.data(), static_cast<int>(c.bytes.size()), type, &grayscale))
            << c.name;
        EXPECT_EQ(0, grayscale) << c.name;
    }
}

TEST(RasterDamagedInput, TheJpegDecoderRefusesEveryBadFileWithoutOurLookFirst)
{
    // Straight to libjpeg, past the header checks: its errors must come back
    // as failures, never as an exit or a message.
    std::vector<uint8_t> pixels(64 * 64 * 4);
    int headersTaken = 0;
    for (const BadCase& c : BadCases()) {
        JpegDecoder decoder;
        if (!decoder.Open(c.bytes.data(), c.bytes.size()))
            continue;
        // An absurd size is refused by the size limits in front of the decoder.
        if (int64_t(decoder.Width()) * decoder.Height() > 64 * 64) {
            EXPECT_LE(RasterBlockSize(decoder.Width(), decoder.Height(), RasterSettings()), 0) << c.name;
            continue;
        }
        ++headersTaken;
        // The three decodes share one decoder, so each failed attempt must leave it in a state
        // where the next call still returns an ordinary failure.
        EXPECT_FALSE(decoder.DecodeFitted({8, 8}, true, pixels.data())) << c.name;
        EXPECT_FALSE(decoder.DecodeFitted({8, 8}, false, pixels.data())) << c.name;
        EXPECT_FALSE(decoder.DecodeFull(pixels.data())) << c.name;
    }
    // Without this count the test would pass even if Open refused every case and no decode was
    // ever tried.
    EXPECT_GT(headersTaken, 0) << "no case reached the scan data";
}

TEST(RasterDamagedInput, MissingPathsAndBadArgumentsAnswerFailure)
{
    TempFolder folder;
    const RasterLibrary& lib = RasterLibrary::Get();
    const std::string paths[] = {folder.FileA("missing.png"), folder.FileA(""), "", "\\\\?\\Z:\\nothing\\x.png"};
    for (const std::string& path : paths) {
        EXPECT_LE(lib.ReadRasterImage(path.c_str(), nullptr, 0), 0) << path;
        EXPECT_EQ(0, lib.TestRasterFormat(path.c_str())) << path;
    }
    EXPECT_LE(lib.ReadRasterImage(nullptr, nullptr, 0), 0);
    EXPECT_LE(lib.ReadLQRasterImage(nullptr, nullptr, 0, nullptr, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(0, lib.ReadRasterImageWH(nullptr, nullptr, nullptr));
    EXPECT_LE(lib.ReadRasterImageFromMemory(nullptr, 100, nullptr, 0, "png"), 0);
    const Samples s;
    // The data is sound and only the length is wrong. A length of -1 turned into an unsigned size
    // would become enormous, so it must be refused first.
    EXPECT_LE(lib.ReadRasterImageFromMemory(s.png.data(), -1, nullptr, 0, "png"), 0);
    EXPECT_EQ(0, lib.ReadRasterImageTypeFromMemory(nullptr, 10, nullptr, nullptr));

    // Transforms refuse sizes that are empty, negative or absurd before touching the pixels.
    const uint8_t pixel[4] = {1, 2, 3, 0};
    EXPECT_LE(lib.RotateRasterImage(nullptr, 1, 1, nullptr, 0, 0, 90), 0);
    EXPECT_LE(lib.RotateRasterImage(pixel, 0, 1, nullptr, 0, 0, 90), 0);
    EXPECT_LE(lib.RotateRasterImage(pixel, -3, 1, nullptr, 0, 0, 45), 0);
    EXPECT_LE(lib.RotateRasterImage(pixel, 100000, 100000, nullptr, 0, 0, 90), 0);
    EXPECT_LE(lib.ResizeRasterImage(pixel, 1, 1, 4, nullptr, 100000, 100000, 0, 1), 0);
    EXPECT_LE(lib.ResizeRasterImage(pixel, 1, 1, 4, nullptr, 0, 5, 0, 1), 0);
    // A row length of 2 bytes cannot hold one four-byte pixel.
    EXPECT_LE(lib.ResizeRasterImage(pixel, 1, 1, 2, nullptr, 5, 5, 0, 1), 0);
    EXPECT_LE(lib.ResizeRasterImage(pixel, 100000, 100000, 400000, nullptr, 5, 5, 0, 1), 0);
    // A second pass whose buffer is smaller than the first answer.
    std::vector<uint8_t> block(16);
    EXPECT_EQ(0, lib.RotateRasterImage(pixel, 1, 1, reinterpret_cast<RasterImage*>(block.data()), 15, 0, 90));
    EXPECT_EQ(0, lib.ResizeRasterImage(pixel, 1, 1, 4, reinterpret_cast<RasterImage*>(block.data()), 1, 1, 15, 1));
}

TEST(RasterDamagedInput, DamagedScanDataNeverGivesAWrongSizedBlock)
{
    // Garbage inside the compressed data of an otherwise sound file: a decoder
    // may refuse it or decode noise, but both passes must agree on the size.
    const Samples s;
    const std::vector<uint8_t> sound[] = {s.jpeg, s.png, s.gif, s.tiff};
    for (const std::vector<uint8_t>& original : sound) {
        std::vector<uint8_t> damaged = original;
        // Overwrites up to 40 bytes from two thirds of the way in, past the headers and into the
        // data, and leaves the last 8 bytes alone. The values depend only on the position, so the
        // damage is the same whenever the encoded file is.
        for (size_t i = damaged.size() * 2 / 3; i < damaged.size() * 2 / 3 + 40 && i + 8 < damaged.size(); ++i)
            damaged[i] = static_cast<uint8_t>(i * 37);
        const RasterLibrary& lib = RasterLibrary::Get();
        const int length = static_cast<int>(damaged.size());
        const int needed = lib.ReadRasterImageFromMemory(damaged.data(), length, nullptr, 0, "jpg");
        if (needed <= 0)
            continue;
        // An accepted file must still report its true size: 12 + 64 x 48 x 4 = 12300 bytes.
        EXPECT_EQ(12 + 64 * 48 * 4, needed);
        std::vector<uint8_t> block(static_cast<size_t>(needed));
        const int filled = lib.ReadRasterImageFromMemory(damaged.data(), length,
                                                         reinterpret_cast<RasterImage*>(block.data()), needed, "jpg");
        // The second pass may still meet the damage and answer 0, but any other answer than the
        // announced size would mislead a caller about how much was filled.
        EXPECT_TRUE(filled == needed || filled == 0) << filled;
    }
}
