// Thumbnail benchmark: writes 40 JPEGs of 4000 x 3000 into a temporary folder,
// then makes a 128 x 128 thumbnail of each through ReadLQRasterImage (both
// passes, as the image manager calls it) and prints pictures per second.

#include "imagelib/RasterImageApi.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Four thousand by three thousand pixels at four bytes each make 48,000,000 bytes per raw picture,
// so one pixel buffer is kept and reused instead of one per file.
constexpr int kPictures = 40;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// The cast goes through void* because a direct cast between unrelated function pointer types draws
// warnings from some compilers. A missing export gives a null pointer, which main tests before any
// call.
template <typename T>
T Entry(HMODULE module, const char* name)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Smooth colour fields with fine noise, so that the JPEGs carry about as much
// data as photographs do.
std::vector<uint8_t> PhotoLikePixels(int seed)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    // The generator is an xorshift, which would stay at zero for ever if it began there; the seeds
    // used here, 0 to 32, keep the state nonzero. The same seed gives the same picture on every
    // run.
    uint32_t state = 2463534242u + static_cast<uint32_t>(seed);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* p = &pixels[static_cast<size_t>(y) * kWidth * 4];
        for (int x = 0; x < kWidth; ++x, p += 4) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int noise = static_cast<int>(state & 15) - 8;
            // Noise runs from -8 to 7, so the sum can leave the byte range. At x = 0 a noise of -8
            // must clamp to 0; a bare cast would wrap it to 248, a bright speck in a dark field.
            p[0] = static_cast<uint8_t>(std::min(255, std::max(0, (x * 255) / kWidth + noise)));
            p[1] = static_cast<uint8_t>(std::min(255, std::max(0, (y * 255) / kHeight + noise)));
            p[2] = static_cast<uint8_t>(std::min(255, std::max(0, ((x + y + seed * 97) % 512) / 2 + noise)));
            p[3] = 0;
        }
    }
    return pixels;
}

std::string Narrow(const std::wstring& wide)
{
    // UTF-8 needs at most three bytes for each UTF-16 unit, so this holds any path of up to
    // MAX_PATH units with its terminator.
    char buffer[MAX_PATH * 3];
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

} // namespace

int main()
{
    HMODULE module = LoadLibraryW(L"VIZuduvaDor.dll");
    auto save = module ? Entry<PFN_SaveRasterImage>(module, "SaveRasterImage") : nullptr;
    auto readReduced = module ? Entry<PFN_ReadLQRasterImage>(module, "ReadLQRasterImage") : nullptr;
    if (!save || !readReduced) {
        std::fprintf(stderr, "VIZuduvaDor.dll or its entries are missing\n");
        return 1;
    }

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"raster-bench-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);

    std::vector<std::wstring> files;
    std::printf("Writing %d JPEGs of %d x %d...\n", kPictures, kWidth, kHeight);
    std::vector<uint8_t> pixels;
    for (int i = 0; i < kPictures; ++i) {
        // Pixels are made anew for pictures 0, 8, 16, 24 and 32, and each field is saved eight
        // times under different names. This shortens the setup, which is not timed.
        if (i % 8 == 0)
            pixels = PhotoLikePixels(i);
        files.push_back(folder + L"\\picture" + std::to_wstring(i) + L".jpg");
        if (!save(Narrow(files.back()).c_str(), kWidth, kHeight, kWidth * 4, RASTER_PIXELS_BGRX, 90, "jpg",
                  pixels.data())) {
            std::fprintf(stderr, "could not write picture %d\n", i);
            return 1;
        }
    }

    int made = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const std::wstring& file : files) {
        const std::string path = Narrow(file);
        // Both calls take the box by address, so it is set afresh for each picture, and the second
        // pass gets whatever the first left in it.
        int width = 128, height = 128;
        const int size = readReduced(path.c_str(), nullptr, 0, &width, &height, 0, 0, 0);
        if (size <= 0)
            continue;
        std::vector<uint8_t> block(static_cast<size_t>(size));
        if (readReduced(path.c_str(), reinterpret_cast<RasterImage*>(block.data()), size, &width, &height, 0, 0, 0) == size)
            ++made;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (const std::wstring& file : files)
        DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());

    std::printf("%d of %d thumbnails (128 x 128) in %.2f s: %.2f pictures per second\n", made, kPictures, seconds,
                seconds > 0 ? made / seconds : 0.0);
    return made == kPictures ? 0 : 1;
}
