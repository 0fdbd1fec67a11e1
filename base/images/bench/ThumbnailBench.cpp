// Thumbnail benchmark at camera scale: 40 distinct JPEGs of 4000 x 3000 at
// quality 90 (colour fields under fresh noise, each picture its own, some
// 3 MB like a camera's), each made into a 128 x 128 thumbnail.
//   imagelib_bench                  writes the pictures into a temporary folder,
//                                   runs the measurements below, each in a
//                                   process of its own so that its peak
//                                   memory is its own, and removes the folder
//   imagelib_bench write DIR [N]    only writes the pictures (N, default 40)
//   imagelib_bench thumbnails DIR   one thread: ReadLQRasterImage, both passes,
//                                   as the image manager calls it
//   imagelib_bench manager DIR      eight threads asking the image manager for
//                                   thumbnails at the same time
//   imagelib_bench pool DIR [N]     the thumbnail pool (a thread a core) that
//                                   the pictures pane and the gallery use
// Each measurement prints pictures per second and the process's peak memory.
// base/images/bench/compare_vipsthumbnail.sh runs the pool beside eight
// vipsthumbnail processes on the same files.

#include "base/images/ImageManager.h"
#include "base/images/ThumbnailPool.h"
#include "imagelib/RasterImageApi.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

int kPictures = 40;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kThumbnailBox = 128;
constexpr int kManagerThreads = 8;

template <typename T>
T Entry(HMODULE module, const char* name)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Smooth colour fields with fine noise, so that the JPEGs carry about as much
// data as camera pictures do (some 3 MB at quality 90); every seed gives its
// own noise and fields, so no two pictures are alike.
void PhotoLikePixels(int seed, std::vector<uint8_t>& pixels)
{
    pixels.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    uint32_t state = 2463534242u ^ (static_cast<uint32_t>(seed) * 2654435761u);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* p = &pixels[static_cast<size_t>(y) * kWidth * 4];
        for (int x = 0; x < kWidth; ++x, p += 4) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int noise = static_cast<int>(state & 63) - 32;
            p[0] = static_cast<uint8_t>(std::min(255, std::max(0, (x * 255) / kWidth + noise)));
            p[1] = static_cast<uint8_t>(std::min(255, std::max(0, (y * 255) / kHeight + noise)));
            p[2] = static_cast<uint8_t>(std::min(255, std::max(0, ((x + y + seed * 97) % 512) / 2 + noise)));
            p[3] = 0;
        }
    }
}

std::string Utf8(const std::wstring& wide)
{
    char buffer[MAX_PATH * 3];
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

std::wstring PicturePath(const std::wstring& folder, int index)
{
    return folder + L"\\picture" + std::to_wstring(index) + L".jpg";
}

HMODULE LoadRasterLibrary()
{
    HMODULE module = LoadLibraryW(L"VIZuduvaDor.dll");
    if (!module)
        std::fprintf(stderr, "VIZuduvaDor.dll is missing\n");
    return module;
}

void PrintRateAndPeak(const char* what, int made, double seconds)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    std::printf("%s: %d of %d thumbnails in %.2f s: %.2f pictures per second; peak working set %.1f MB, "
                "peak private bytes %.1f MB\n",
                what, made, kPictures, seconds, seconds > 0 ? made / seconds : 0.0,
                counters.PeakWorkingSetSize / 1048576.0, counters.PeakPagefileUsage / 1048576.0);
    std::fflush(stdout);
}

int WritePictures(const std::wstring& folder)
{
    HMODULE module = LoadRasterLibrary();
    auto save = module ? Entry<PFN_SaveRasterImage>(module, "SaveRasterImage") : nullptr;
    if (!save)
        return 1;
    CreateDirectoryW(folder.c_str(), nullptr);
    std::printf("Writing %d JPEGs of %d x %d (quality 90)...\n", kPictures, kWidth, kHeight);
    std::fflush(stdout);
    std::vector<uint8_t> pixels;
    for (int i = 0; i < kPictures; ++i) {
        PhotoLikePixels(i, pixels);
        if (!save(Utf8(PicturePath(folder, i)).c_str(), kWidth, kHeight, kWidth * 4, RASTER_PIXELS_BGRX, 90, "jpg",
                  pixels.data())) {
            std::fprintf(stderr, "could not write picture %d\n", i);
            return 1;
        }
    }
    return 0;
}

int MeasureOneThread(const std::wstring& folder)
{
    HMODULE module = LoadRasterLibrary();
    auto readReduced = module ? Entry<PFN_ReadLQRasterImage>(module, "ReadLQRasterImage") : nullptr;
    if (!readReduced)
        return 1;
    int made = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPictures; ++i) {
        const std::string path = Utf8(PicturePath(folder, i));
        int width = kThumbnailBox, height = kThumbnailBox;
        const int size = readReduced(path.c_str(), nullptr, 0, &width, &height, 0, 0, 0);
        if (size <= 0)
            continue;
        std::vector<uint8_t> block(static_cast<size_t>(size));
        width = height = kThumbnailBox;
        if (readReduced(path.c_str(), reinterpret_cast<RasterImage*>(block.data()), size, &width, &height, 0, 0, 0) ==
                size &&
            width == kThumbnailBox)
            ++made;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PrintRateAndPeak("one thread, ReadLQRasterImage", made, seconds);
    return made == kPictures ? 0 : 1;
}

int MeasureManager(const std::wstring& folder)
{
    ImageManagerSetup setup;
    setup.cacheParentFolder = folder;
    setup.dataFolder = folder;
    CImageManager manager(setup);
    if (!manager.IsLibraryLoaded()) {
        std::fprintf(stderr, "the image manager did not load VIZuduvaDor.dll\n");
        return 1;
    }
    std::vector<uint32_t> ids;
    for (int i = 0; i < kPictures; ++i)
        ids.push_back(manager.AddImageFile(PicturePath(folder, i)));

    std::atomic<int> next{0}, made{0};
    auto load = [&] {
        for (int i = next++; i < kPictures; i = next++) {
            if (manager.IsThumbnailCached(ids[i]))
                continue;
            const RasterImageRef thumbnail = manager.GetThumbnailRef(ids[i]);
            if (thumbnail && thumbnail->width == kThumbnailBox)
                ++made;
        }
    };
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kManagerThreads; ++t)
        threads.emplace_back(load);
    for (std::thread& thread : threads)
        thread.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PrintRateAndPeak("eight threads, image manager thumbnails", made, seconds);
    return made == kPictures ? 0 : 1;
}

int MeasurePool(const std::wstring& folder)
{
    ImageManagerSetup setup;
    setup.cacheParentFolder = folder;
    setup.dataFolder = folder;
    CImageManager manager(setup);
    if (!manager.IsLibraryLoaded()) {
        std::fprintf(stderr, "the image manager did not load VIZuduvaDor.dll\n");
        return 1;
    }
    manager.SetCacheLimits(uint32_t(kPictures) * 100 + 1000);
    std::vector<uint32_t> ids;
    for (int i = 0; i < kPictures; ++i)
        ids.push_back(manager.AddImageFile(PicturePath(folder, i)));
    ThumbnailPool pool(manager);
    const auto start = std::chrono::steady_clock::now();
    auto batch = std::make_shared<ThumbnailBatch>(ids);
    pool.Submit(batch);
    int made = 0;
    for (;;) {
        uint32_t id = 0;
        bool cached = false;
        while (batch->TakeLoaded(id, cached)) {
            const RasterImageRef thumbnail = manager.FindThumbnail(id);
            if (thumbnail && thumbnail->width == kThumbnailBox)
                ++made;
        }
        if (batch->IsDone())
            break;
        WaitForSingleObject(batch->GetEvent(), INFINITE);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char what[64];
    std::snprintf(what, sizeof what, "thumbnail pool of %u threads", pool.GetThreadCount());
    PrintRateAndPeak(what, made, seconds);
    return made == kPictures ? 0 : 1;
}

// Runs this program again with the arguments, on the same output.
int RunMeasurement(const wchar_t* mode, const std::wstring& folder)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" " + mode + L" \"" + folder + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

void RemovePictures(const std::wstring& folder)
{
    for (int i = 0; i < kPictures; ++i)
        DeleteFileW(PicturePath(folder, i).c_str());
    RemoveDirectoryW((folder + L"\\ImagesCache").c_str());
    RemoveDirectoryW(folder.c_str());
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (argc == 4)
        kPictures = std::max(1, _wtoi(argv[3]));
    if ((argc == 3 || argc == 4) && mode == L"write")
        return WritePictures(argv[2]);
    if ((argc == 3 || argc == 4) && mode == L"thumbnails")
        return MeasureOneThread(argv[2]);
    if ((argc == 3 || argc == 4) && mode == L"manager")
        return MeasureManager(argv[2]);
    if ((argc == 3 || argc == 4) && mode == L"pool")
        return MeasurePool(argv[2]);
    if (argc != 1) {
        std::fprintf(stderr, "usage: imagelib_bench [write|thumbnails|manager|pool FOLDER [PICTURES]]\n");
        return 2;
    }

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"raster-bench-" + std::to_wstring(GetCurrentProcessId());
    int result = WritePictures(folder);
    std::fflush(stdout);
    if (result == 0)
        result = RunMeasurement(L"thumbnails", folder);
    if (result == 0)
        result = RunMeasurement(L"manager", folder);
    if (result == 0)
        result = RunMeasurement(L"pool", folder);
    RemovePictures(folder);
    return result;
}
