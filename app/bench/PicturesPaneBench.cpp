// Fills the pictures pane with a section of generated JPEGs (500 of 12
// megapixels by default) and reports the time until the list is shown, the
// time until the last thumbnail has arrived from the loading thread, and the
// interface thread's longest stall meanwhile (the longest single message it
// handled, and the refill itself).
//
//     scripts/wine-run.sh build build/app/bench/pictures_pane_bench.exe [pictures] [width] [height]

#include "app/KavApplication.h"
#include "app/KavControlsWnd.h"
#include "app/KavPicThreadWin.h"
#include "resources/PicturesPane.h"

#include "base/images/ImageManager.h"
#include "document/model/Picture.h"

#include "classlib/WinApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A smooth colour field with a grid, so that the encoder has real work.
RasterImagePtr MakePicture(int width, int height)
{
    const int stride = width * 4;
    RasterImagePtr image = AllocateRasterImage(RASTER_IMAGE_HEADER_SIZE + size_t(stride) * size_t(height));
    if (!image)
        return nullptr;
    image->width = width;
    image->height = height;
    image->bytesPerRow = stride;
    uint8_t* pixels = RasterImagePixels(image.get());
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x) {
            const bool grid = x % 97 == 0 || y % 89 == 0;
            row[x * 4 + 0] = grid ? 0 : uint8_t(x * 255 / width);
            row[x * 4 + 1] = grid ? 0 : uint8_t(y * 255 / height);
            row[x * 4 + 2] = uint8_t((x + y) % 256);
            row[x * 4 + 3] = 0;
        }
    }
    return image;
}

std::string ReadAll(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int count = argc > 1 ? std::max(1, _wtoi(argv[1])) : 500;
    const int width = argc > 2 ? std::max(16, _wtoi(argv[2])) : 4000;
    const int height = argc > 3 ? std::max(16, _wtoi(argv[3])) : 3000;

    CImageManager& images = GetImageManager();
    images.InitializeLibrary();
    // Room for every thumbnail, so that none is read twice.
    images.SetCacheLimits(uint32_t(count) * 100 + 1000);

    // One encoded picture, written under as many names as there are pictures.
    RasterImagePtr source = MakePicture(width, height);
    const uint32_t sourceId = source ? images.SaveImageToCache(source.get(), 1, 85) : 0;
    const std::string jpeg = sourceId ? ReadAll(images.GetImagePath(sourceId)) : std::string();
    if (jpeg.empty()) {
        std::fprintf(stderr, "could not make the JPEG\n");
        return 1;
    }
    source.reset();
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"pictures_pane_bench";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    CKavControlsWnd::PictureList pictures;
    std::vector<std::wstring> files;
    for (int i = 0; i < count; ++i) {
        const std::wstring path = folder + L"\\picture" + std::to_wstring(i) + L".jpg";
        std::ofstream(std::filesystem::path(path), std::ios::binary).write(jpeg.data(), std::streamsize(jpeg.size()));
        files.push_back(path);
        CQVRefPtr<CKavPicture> picture(new CKavPicture());
        picture->SetImageId(int32_t(images.AddImageFile(path)));
        picture->SetDescription(L"Picture " + std::to_wstring(i));
        pictures.push_back(picture);
    }

    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_WINDOW + 1)), L"Pictures pane bench",
                       WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 720, nullptr, nullptr))
        return 1;
    CRect client;
    host.GetClientRect(&client);
    CKavControlsWnd pane;
    if (!pane.CreateControlsWnd(IDD_PICTURES_PANE, IDD_PICTURES_PANE, client, &host, 0x54000000, WS_EX_WINDOWEDGE,
                                nullptr)) {
        std::fprintf(stderr, "could not make the pane\n");
        return 1;
    }
    host.UpdateWindow();

    const Clock::time_point start = Clock::now();
    pane.ShowSectionPictures(pictures);
    pane.UpdateWindow();
    const Clock::time_point shown = Clock::now();

    double longest = 0;
    double handling = 0;   // spent on the loaded-thumbnail messages
    Clock::time_point last = shown;
    MSG msg;
    for (;;) {
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const Clock::time_point before = Clock::now();
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            const Clock::time_point after = Clock::now();
            longest = std::max(longest, Milliseconds(before, after));
            if (msg.message == GetKavRegisteredIds().imageLoaded) {
                last = after;
                handling += Milliseconds(before, after);
            }
            continue;
        }
        if (CKavPicThreadWin::GetLiveCount() == 0)
            break;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }

    std::printf("%d pictures of %d x %d (%zu bytes each)\n", count, width, height, jpeg.size());
    std::printf("list shown:           %9.1f ms\n", Milliseconds(start, shown));
    std::printf("last thumbnail:       %9.1f ms\n", Milliseconds(start, last));
    std::printf("longest stall:        %9.1f ms (one message)\n", longest);
    std::printf("thumbnail messages:   %9.1f ms on the interface thread in all\n", handling);
    pane.DestroyWindow();
    host.DestroyWindow();
    for (const std::wstring& path : files)
        ::DeleteFileW(path.c_str());
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
