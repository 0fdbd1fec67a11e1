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

bool ReadPictureFile(const char* path, FileView& file)
{
    return file.Open(WidePathForReading(path), kMaxPictureFileBytes);
}

// Both passes of a read: the size (from the header, without decoding), then
// the pixels. box: the fitting box in and the size out, or null for full size.
int ReadPicture(const uint8_t* data, size_t dataSize, RasterImage* buffer, int bufferSize, int* boxWidth,
                int* boxHeight)
{
    const RasterSettings settings = CurrentRasterSettings();
    WicSession com;
    PixelSize full{};
    if (!ReadPictureSize(com, data, dataSize, settings, full))
        return 0;
    const PixelSize target = FitInto(full.width, full.height, boxWidth ? *boxWidth : 0, boxHeight ? *boxHeight : 0);
    const int needed = RasterBlockSize(target.width, target.height, settings);
    if (!needed)
        return 0;
    if (buffer) {
        if (bufferSize < needed)
            return 0;
        PictureDecoder decoder;
        if (!decoder.Open(com, data, dataSize, settings) || decoder.Width() != full.width ||
            decoder.Height() != full.height)
            return 0;
        uint8_t* pixels = StartRasterBlock(buffer, target.width, target.height);
        const bool whole = target.width == full.width && target.height == full.height;
        if (!(whole ? decoder.DecodeFull(pixels) : decoder.DecodeFitted(target, pixels)))
            return 0;
    }
    if (boxWidth)
        *boxWidth = target.width;
    if (boxHeight)
        *boxHeight = target.height;
    return needed;
}

} // namespace

int RASTER_CALL ReadRasterImage(const char* path, RasterImage* buffer, int size)
{
    try {
        FileView file;
        if (!ReadPictureFile(path, file))
            return 0;
        return ReadPicture(file.Data(), file.Size(), buffer, size, nullptr, nullptr);
    } catch (...) {
        return 0;
    }
}

int RASTER_CALL ReadLQRasterImage(const char* path, RasterImage* buffer, int size, int* width, int* height, int, int,
                                  int)
{
    try {
        FileView file;
        if (!ReadPictureFile(path, file))
            return 0;
        int boxWidth = width ? *width : 0, boxHeight = height ? *height : 0;
        const int result = ReadPicture(file.Data(), file.Size(), buffer, size, &boxWidth, &boxHeight);
        if (result > 0) {
            if (width)
                *width = boxWidth;
            if (height)
                *height = boxHeight;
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
        FileView file;
        if (!ReadPictureFile(path, file))
            return 0;
        WicSession com;
        PixelSize pixels{};
        if (!ReadPictureSize(com, file.Data(), file.Size(), CurrentRasterSettings(), pixels))
            return 0;
        if (width)
            *width = pixels.width;
        if (height)
            *height = pixels.height;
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
        return ReadPicture(data, dataSize, buffer, size, nullptr, nullptr);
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
    if (!InspectPicture(static_cast<const uint8_t*>(bytes), static_cast<size_t>(length), header) ||
        !PictureSizeAllowed(header.width, header.height, CurrentRasterSettings()))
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
        FileView file;
        if (!ReadPictureFile(path, file))
            return 0;
        WicSession com;
        PictureDecoder decoder;
        return decoder.Open(com, file.Data(), file.Size(), CurrentRasterSettings()) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
