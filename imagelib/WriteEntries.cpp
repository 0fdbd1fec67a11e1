// Exported entries that encode, save, turn and resize pictures.

#include "ArbitraryRotation.h"
#include "PictureDecoder.h"
#include "PictureEncoder.h"
#include "QuarterTurn.h"
#include "RasterBlock.h"
#include "RasterImageApi.h"
#include "RasterPath.h"
#include "Resampler.h"

#include <climits>
#include <list>
#include <mutex>
#include <cstring>
#include <type_traits>
#include <vector>

extern "C" {
int RASTER_CALL WriteRasterImageToMemory(const RasterImage* image, void* buffer, int size, const char* formatName);
uint8_t RASTER_CALL SaveRasterImage(const char* path, int width, int height, int bytesPerRow, int pixelLayout,
                                    int quality, const char* formatName, const void* pixels);
int RASTER_CALL RotateRasterImage(const void* pixels, int width, int height, RasterImage* buffer, int size,
                                  int reserved, int degrees);
int RASTER_CALL ResizeRasterImage(const void* pixels, int width, int height, int bytesPerRow, RasterImage* buffer,
                                  int newWidth, int newHeight, int size, int mode);
}

static_assert(std::is_same_v<decltype(&WriteRasterImageToMemory), PFN_WriteRasterImageToMemory>);
static_assert(std::is_same_v<decltype(&SaveRasterImage), PFN_SaveRasterImage>);
static_assert(std::is_same_v<decltype(&RotateRasterImage), PFN_RotateRasterImage>);
static_assert(std::is_same_v<decltype(&ResizeRasterImage), PFN_ResizeRasterImage>);

namespace {

bool RowsValid(const void* pixels, int width, int height, int64_t bytesPerRow, const RasterSettings& settings)
{
    return pixels && PictureSizeAllowed(width, height, settings) && bytesPerRow >= int64_t(width) * 4 &&
           bytesPerRow * height <= INT_MAX;
}

uint64_t HashRows(const RasterImage* image)
{
    uint64_t hash = 0xcbf29ce484222325ull ^ (uint64_t(uint32_t(image->width)) << 32 | uint32_t(image->height));
    const size_t rowBytes = static_cast<size_t>(image->width) * 4;
    for (int32_t y = 0; y < image->height; ++y) {
        const uint8_t* row = RasterImageConstPixels(image) + static_cast<size_t>(y) * image->bytesPerRow;
        size_t i = 0;
        for (; i + 8 <= rowBytes; i += 8) {
            uint64_t word;
            std::memcpy(&word, row + i, 8);
            hash = (hash ^ word) * 0x100000001b3ull;
            hash ^= hash >> 29;
        }
        for (; i < rowBytes; ++i)
            hash = (hash ^ row[i]) * 0x100000001b3ull;
    }
    return hash;
}

// The encoding of the first pass, kept for the second so that a picture is
// encoded once. One entry per thread, since each thread runs its own two
// passes; kept in a shared list rather than thread-local storage, whose
// destructors would outlive an unloaded library.
struct EncodedCache {
    DWORD thread = 0;
    PictureFormat format = PictureFormat::Unknown;
    int32_t width = 0, height = 0;
    uint64_t hash = 0;
    std::vector<uint8_t> bytes;
};
std::mutex g_encodedLock;
std::list<EncodedCache> g_encoded;  // newest first
constexpr size_t kMaxEncodedKept = 4;

// Takes this thread's kept encoding out of the list; true when it is of this picture.
bool TakeEncoded(const EncodedCache& key, std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> hold(g_encodedLock);
    for (auto it = g_encoded.begin(); it != g_encoded.end(); ++it)
        if (it->thread == key.thread) {
            const bool same = it->format == key.format && it->width == key.width && it->height == key.height &&
                              it->hash == key.hash;
            if (same)
                bytes = std::move(it->bytes);
            g_encoded.erase(it);
            return same;
        }
    return false;
}

void KeepEncoded(EncodedCache entry)
{
    std::lock_guard<std::mutex> hold(g_encodedLock);
    g_encoded.push_front(std::move(entry));
    if (g_encoded.size() > kMaxEncodedKept)
        g_encoded.pop_back();
}

} // namespace

int RASTER_CALL WriteRasterImageToMemory(const RasterImage* image, void* buffer, int size, const char* formatName)
{
    try {
        const RasterSettings settings = CurrentRasterSettings();
        const PictureFormat format = PictureFormatFromName(formatName);
        if (!image || format == PictureFormat::Unknown ||
            !RowsValid(RasterImageConstPixels(image), image->width, image->height, image->bytesPerRow, settings))
            return 0;
        EncodedCache key;
        key.thread = GetCurrentThreadId();
        key.format = format;
        key.width = image->width;
        key.height = image->height;
        key.hash = HashRows(image);
        std::vector<uint8_t> encoded;
        if (!TakeEncoded(key, encoded)) {
            WicSession com;
            if (!EncodePicture(com.Factory(), RasterImageConstPixels(image), image->width, image->height,
                               static_cast<size_t>(image->bytesPerRow), format, settings.jpegQuality, encoded))
                return 0;
        }
        const int needed = static_cast<int>(encoded.size());
        if (!buffer) {
            key.bytes = std::move(encoded);
            KeepEncoded(std::move(key));
            return needed;
        }
        if (size < needed)
            return 0;
        std::memcpy(buffer, encoded.data(), encoded.size());
        return needed;
    } catch (...) {
        return 0;
    }
}

uint8_t RASTER_CALL SaveRasterImage(const char* path, int width, int height, int bytesPerRow, int pixelLayout,
                                    int quality, const char* formatName, const void* pixels)
{
    try {
        const RasterSettings settings = CurrentRasterSettings();
        const PictureFormat format = PictureFormatFromName(formatName);
        const std::wstring target = WidePathForWriting(path);
        if (target.empty() || pixelLayout != RASTER_PIXELS_BGRX || !FindPictureFormat(format) ||
            !RowsValid(pixels, width, height, bytesPerRow, settings))
            return 0;
        std::vector<uint8_t> encoded;
        {
            WicSession com;
            if (!EncodePicture(com.Factory(), static_cast<const uint8_t*>(pixels), width, height,
                               static_cast<size_t>(bytesPerRow), format, quality, encoded))
                return 0;
        }
        HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return 0;
        DWORD written = 0;
        const bool ok = WriteFile(file, encoded.data(), static_cast<DWORD>(encoded.size()), &written, nullptr) &&
                        written == encoded.size();
        const bool closed = CloseHandle(file);
        if (!ok || !closed) {
            DeleteFileW(target.c_str());
            return 0;
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

int RASTER_CALL RotateRasterImage(const void* pixels, int width, int height, RasterImage* buffer, int size, int,
                                  int degrees)
{
    try {
        const RasterSettings settings = CurrentRasterSettings();
        if (!RowsValid(pixels, width, height, int64_t(width) * 4, settings))
            return 0;
        const int turn = ((degrees % 360) + 360) % 360;
        const bool quarter = turn % 90 == 0;
        RotationPlan plan{};
        PixelSize out = {width, height};
        if (quarter) {
            if (turn == 90 || turn == 270)
                out = {height, width};
        } else {
            plan = PlanRotation(width, height, turn);
            out = plan.size;
        }
        const int needed = RasterBlockSize(out.width, out.height, settings);
        if (!needed || !buffer)
            return needed;
        if (size < needed)
            return 0;
        uint8_t* dst = StartRasterBlock(buffer, out.width, out.height);
        const uint8_t* src = static_cast<const uint8_t*>(pixels);
        const size_t bytes = static_cast<size_t>(width) * height * 4;
        if (quarter) {
            if (turn == 0) {
                std::memcpy(dst, src, bytes);
            } else {
                TurnByQuarters(src, width, height, turn / 90, dst);
            }
            for (size_t i = 3; i < bytes; i += 4)
                dst[i] = 0;
        } else {
            RotatePixels(src, width, height, plan, dst, settings.backgroundBlue, settings.backgroundGreen,
                         settings.backgroundRed);
        }
        return needed;
    } catch (...) {
        return 0;
    }
}

int RASTER_CALL ResizeRasterImage(const void* pixels, int width, int height, int bytesPerRow, RasterImage* buffer,
                                  int newWidth, int newHeight, int size, int)
{
    try {
        const RasterSettings settings = CurrentRasterSettings();
        if (!RowsValid(pixels, width, height, bytesPerRow, settings))
            return 0;
        const int needed = RasterBlockSize(newWidth, newHeight, settings);
        if (!needed || !buffer)
            return needed;
        if (size < needed)
            return 0;
        uint8_t* dst = StartRasterBlock(buffer, newWidth, newHeight);
        ResamplePixels(static_cast<const uint8_t*>(pixels), width, height, static_cast<size_t>(bytesPerRow), dst,
                       newWidth, newHeight);
        return needed;
    } catch (...) {
        return 0;
    }
}
