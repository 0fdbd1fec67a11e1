/*
 * Supplies a folder of numbered JPEG pictures, creating only those that are not there yet. The
 * missing indexes are collected first; then one thread per processor takes them from a shared
 * counter, builds a noisy picture in memory and saves it. The result is true when nothing was
 * missing or every save succeeded.
 */
#include "app/bench/CameraPictures.h"

#include "base/images/ImageDecoding.h"
#include "testenv/support/TestPictures.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Colour fields under noise that changes with every pixel and every seed,
// so that each JPEG is its own and carries a camera picture's data.
RasterImagePtr MakePicture(int seed)
{
    // Four bytes per pixel, with no padding between rows.
    const int stride = kCameraPictureWidth * 4;
    RasterImagePtr image = AllocateRasterImage(RASTER_IMAGE_HEADER_SIZE + size_t(stride) * size_t(kCameraPictureHeight));
    if (!image)
        return nullptr;
    image->width = kCameraPictureWidth;
    image->height = kCameraPictureHeight;
    image->bytesPerRow = stride;
    FillNoisyFields(RasterImagePixels(image.get()), kCameraPictureWidth, kCameraPictureHeight, stride, seed);
    return image;
}

} // namespace

std::wstring CameraPicturePath(const std::wstring& folder, int index)
{
    return folder + L"\\picture" + std::to_wstring(index) + L".jpg";
}

bool WriteMissingCameraPictures(const RasterLibrary& library, const std::wstring& folder, int count)
{
    ::CreateDirectoryW(folder.c_str(), nullptr);
    std::vector<int> missing;
    // Only the file's presence counts; its content is not looked at.
    for (int i = 0; i < count; ++i)
        if (::GetFileAttributesW(CameraPicturePath(folder, i).c_str()) == INVALID_FILE_ATTRIBUTES)
            missing.push_back(i);
    if (missing.empty())
        return true;
    std::printf("writing %zu pictures of %d x %d into the folder...\n", missing.size(), kCameraPictureWidth, kCameraPictureHeight);
    std::fflush(stdout);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    // hardware_concurrency may return 0, so at least one thread is started.
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        threads.emplace_back([&] {
            // The atomic increment hands each position to exactly one thread.
            for (size_t k = next++; k < missing.size(); k = next++) {
                RasterImagePtr picture = MakePicture(missing[k]);
                // One failure does not stop the remaining pictures.
                if (!picture || !SaveImageFile(library, CameraPicturePath(folder, missing[k]), picture.get(), 90, "jpg"))
                    failed = true;
            }
        });
    // The threads use this function's locals by reference, so they must end before it returns.
    for (std::thread& thread : threads)
        thread.join();
    return !failed;
}
