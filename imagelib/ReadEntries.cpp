// Exported entries that decode pictures from files and memory.

#include "FittedSize.h"
#include "PictureDecoder.h"
#include "RasterBlock.h"
#include "RasterImageApi.h"
#include "RasterPath.h"

#include <cstring>
#include <type_traits>
#include <vector>

extern "C" {
int RASTER_CALL ReadRasterImage(const char* path, RasterImage* buffer, int size);
int RASTER_CALL ReadLQRasterImage(const char* path, RasterImage* buffer, int size, int* width, int* height,
                                  int reserved1, int reserved2, int reserved3);
int RASTER_CALL ReadRasterImageWH(const char* path, int* width, int* height);
int RASTER_CALL ReadRasterImageFromMemory(const void* bytes, int length, RasterImage* buffer, int size,
                                          const char* formatName);
int RASTER_CALL ReadRasterImageTypeFromMemory(const void* bytes, int length, char* formatName, uint8_t* grayscale);
int RASTER_CALL TestRasterFormat(const char* path);
}

static_assert(std::is_same_v<decltype(&ReadRasterImage), PFN_ReadRasterImage>);
static_assert(std::is_same_v<decltype(&ReadLQRasterImage), PFN_ReadLQRasterImage>);
static_assert(std::is_same_v<decltype(&ReadRasterImageWH), PFN_ReadRasterImageWH>);
static_assert(std::is_same_v<decltype(&ReadRasterImageFromMemory), PFN_ReadRasterImageFromMemory>);
static_assert(std::is_same_v<decltype(&ReadRasterImageTypeFromMemory), PFN_ReadRasterImageTypeFromMemory>);
static_assert(std::is_same_v<decltype(&TestRasterFormat), PFN_TestRasterFormat>);

namespace {

bool ReadPictureFile(const char* path, std::vector<uint8_t>& bytes)
{
    return ReadWholeFile(WidePathForReading(path), kMaxPictureFileBytes, bytes);
}

// First pass: the size; second pass: the decode into a buffer of that size.
int DecodeInto(PictureDecoder& decoder, PixelSize size, RasterImage* buffer, int bufferSize,
               const RasterSettings& settings)
{
    const int needed = RasterBlockSize(size.width, size.height, settings);
    if (!needed || !buffer)
        return needed;
    if (bufferSize < needed)
        return 0;
    uint8_t* pixels = StartRasterBlock(buffer, size.width, size.height);
    const bool full = size.width == decoder.Width() && size.height == decoder.Height();
    return (full ? decoder.DecodeFull(pixels) : decoder.DecodeFitted(size, pixels)) ? needed : 0;
}

} // namespace

int RASTER_CALL ReadRasterImage(const char* path, RasterImage* buffer, int size)
{
    try {
        const RasterSettings settings = CurrentRasterSettings();
        std::vector<uint8_t> bytes;
        if (!ReadPictureFile(path, bytes))
            return 0;
        WicSession com;
        PictureDecoder decoder;
        if (!decoder.Open(com.Factory(), bytes.data(), bytes.size(), settings))
            return 0;
        return DecodeInto(decoder, {decoder.Width(), decoder.Height()}, buffer, size, settings);
    } catch (...) {
        return 0;
    }
}

int RASTER_CALL ReadLQRasterImage(const char* path, RasterImage* buffer, int size, int* width, int* height, int, int,
                                  int)
{
    try {
        const RasterSettings settings = CurrentRasterSettings();
        std::vector<uint8_t> bytes;
        if (!ReadPictureFile(path, bytes))
            return 0;
        WicSession com;
        PictureDecoder decoder;
        if (!decoder.Open(com.Factory(), bytes.data(), bytes.size(), settings))
            return 0;
        const PixelSize fitted = FitInto(decoder.Width(), decoder.Height(), width ? *width : 0, height ? *height : 0);
        const int result = DecodeInto(decoder, fitted, buffer, size, settings);
        if (result > 0) {
            if (width)
                *width = fitted.width;
            if (height)
                *height = fitted.height;
        }
        return result;
    } catch (...) {
        return 0;
    }
}

int RASTER_CALL ReadRasterImageWH(const char* path, int* width, int* height)
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    try {
        std::vector<uint8_t> bytes;
        if (!ReadPictureFile(path, bytes))
            return 0;
        WicSession com;
        PictureDecoder decoder;
        if (!decoder.Open(com.Factory(), bytes.data(), bytes.size(), CurrentRasterSettings()))
            return 0;
        if (width)
            *width = decoder.Width();
        if (height)
            *height = decoder.Height();
        return 1;
    } catch (...) {
        return 0;
    }
}

int RASTER_CALL ReadRasterImageFromMemory(const void* bytes, int length, RasterImage* buffer, int size,
                                          const char* formatName)
{
    try {
        if (!bytes || length <= 0)
            return 0;
        const RasterSettings settings = CurrentRasterSettings();
        const uint8_t* data = static_cast<const uint8_t*>(bytes);
        size_t dataSize = static_cast<size_t>(length);
        // Clipboard bitmaps come as packed DIBs, under either name.
        std::vector<uint8_t> wrapped;
        const PictureFormat named = PictureFormatFromName(formatName);
        if (named == PictureFormat::PackedDib ||
            (named == PictureFormat::Bmp && SniffPictureFormat(data, dataSize) != PictureFormat::Bmp)) {
            wrapped = WrapPackedDib(data, dataSize);
            if (wrapped.empty())
                return 0;
            data = wrapped.data();
            dataSize = wrapped.size();
        }
        WicSession com;
        PictureDecoder decoder;
        if (!decoder.Open(com.Factory(), data, dataSize, settings))
            return 0;
        return DecodeInto(decoder, {decoder.Width(), decoder.Height()}, buffer, size, settings);
    } catch (...) {
        return 0;
    }
}

int RASTER_CALL ReadRasterImageTypeFromMemory(const void* bytes, int length, char* formatName, uint8_t* grayscale)
{
    if (grayscale)
        *grayscale = 0;
    if (formatName)
        formatName[0] = '\0';
    if (!bytes || length <= 0)
        return 0;
    PictureHeader header;
    if (!InspectPicture(static_cast<const uint8_t*>(bytes), static_cast<size_t>(length), header))
        return 0;
    const PictureFormatInfo* info = FindPictureFormat(header.format);
    if (!info)
        return 0;
    if (formatName)
        std::memcpy(formatName, info->shortName, std::strlen(info->shortName) + 1);
    if (grayscale)
        *grayscale = header.format == PictureFormat::Jpeg && header.components == 1 ? 1 : 0;
    return 1;
}

int RASTER_CALL TestRasterFormat(const char* path)
{
    try {
        std::vector<uint8_t> bytes;
        if (!ReadPictureFile(path, bytes))
            return 0;
        WicSession com;
        PictureDecoder decoder;
        return decoder.Open(com.Factory(), bytes.data(), bytes.size(), CurrentRasterSettings()) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
