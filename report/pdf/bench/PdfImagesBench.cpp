// Writes every JPEG of a folder into one PDF, one A4 page each with the
// picture fitted into the page, and prints the seconds and peak memory.
//   pdf_images_bench generate FOLDER COUNT   makes COUNT noisy JPEGs of about 1 MB
//   pdf_images_bench write FOLDER OUT.pdf     writes the PDF
#include "report/pdf/PdfContentWriter.h"
#include "report/pdf/PdfFileWriter.h"

#include "base/images/ImageManager.h"
#include "base/images/RasterImage.h"

#include "TestFiles.h"
#include "TestPictures.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A 24-bit BMP of noise over a gradient: JPEG keeps it large, as a photograph would be.
bool WriteNoiseBmp(const std::wstring& path, int width, int height, uint32_t seed)
{
    auto noisy = [&seed](int gradient) {
        seed = seed * 1664525u + 1013904223u;
        return uint8_t((seed >> 24) / 2 + gradient / 2);
    };
    return WriteFileBytes(path, MakeBmp(width, height, [&](int x, int y) {
                              const int gradient = (x + y * width) % 256;
                              const uint8_t blue = noisy(gradient), green = noisy(gradient);
                              return Rgb{noisy(gradient), green, blue};
                          }));
}

int Generate(const std::wstring& folder, int count)
{
    CreateDirectoryW(folder.c_str(), nullptr);
    ImageManagerSetup setup;
    setup.cacheParentFolder = folder;
    setup.dataFolder = folder;
    CImageManager manager(setup);
    const std::wstring bmp = folder + L"\\noise.bmp";
    for (int i = 0; i < count; ++i) {
        if (!WriteNoiseBmp(bmp, 1800, 1300, uint32_t(i) + 1))
            return 1;
        const uint32_t id = manager.AddImageFile(bmp);
        ImageExportRequest request(0, 0, L"JPG", 0, false);
        if (!manager.EncodeImage(id, &request))
            return 1;
        wchar_t name[32];
        swprintf(name, 32, L"\\picture%03d.jpg", i);
        FILE* out = _wfopen((folder + name).c_str(), L"wb");
        if (!out)
            return 1;
        fwrite(request.GetBytes(), 1, size_t(request.GetSize()), out);
        fclose(out);
    }
    DeleteFileW(bmp.c_str());
    return 0;
}

int Write(const std::wstring& folder, const std::wstring& output)
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*.jpg").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do
            files.push_back(folder + L"\\" + found.cFileName);
        while (FindNextFileW(find, &found));
        FindClose(find);
    }
    std::sort(files.begin(), files.end());
    if (files.empty())
        return 1;

    LARGE_INTEGER frequency, begin, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);

    ImageManagerSetup setup;
    setup.cacheParentFolder = folder;
    setup.dataFolder = folder;
    CImageManager manager(setup);
    const float width = 595, height = 842;
    std::vector<PdfPageRecord> pages;
    std::vector<PdfImageRecord> images;
    std::vector<uint32_t> ids;
    for (const std::wstring& file : files) {
        const uint32_t id = manager.AddImageFile(file);
        ids.push_back(id);
        PdfPageRecord page;
        page.name = file.substr(folder.size() + 1);
        page.width = width;
        page.height = height;
        page.imageIndexes.push_back(uint32_t(images.size()));
        images.push_back({PdfImageKey(id, 0, false), 0, false});
        pages.push_back(page);
    }
    PdfFontTable fonts;
    PdfFileWriter writer(output);
    if (!writer.IsOpen())
        return 1;
    writer.PlanObjectNumbers(uint32_t(pages.size()), uint32_t(images.size()), 0);
    writer.WriteHeader();
    writer.WriteInfo(L"Pictures", L"", L"", L"", L"");
    writer.WriteCatalog();
    writer.WriteOutlines(pages);
    writer.WritePages(pages, images, fonts);
    for (size_t k = 0; k < pages.size(); ++k) {
        writer.BeginStream(writer.ContentNumber(uint32_t(k)), kPdfFilterFlate);
        PdfContentWriter content(writer, width, height);
        int w = 0, h = 0;
        manager.GetImageSize(ids[k], w, h);
        // The picture fitted into the page, keeping its aspect ratio.
        const double scale = (w > 0 && h > 0) ? std::min(width / w, height / h) : 1;
        const double pw = w * scale, ph = h * scale;
        content.WritePicture({(width - pw) / 2, (height - ph) / 2, (width + pw) / 2, (height + ph) / 2},
                             images[k].key);
        writer.EndStream();
    }
    writer.WriteImages(images, manager, nullptr);
    writer.WriteXref();
    writer.WriteTrailer();
    const bool ok = writer.Close();

    QueryPerformanceCounter(&end);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    printf("pictures %zu seconds %.3f peak_working_set_mb %.1f peak_private_mb %.1f %s\n", files.size(),
           double(end.QuadPart - begin.QuadPart) / double(frequency.QuadPart),
           memory.PeakWorkingSetSize / 1048576.0, memory.PeakPagefileUsage / 1048576.0, ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 4 && wcscmp(argv[1], L"generate") == 0)
        return Generate(argv[2], _wtoi(argv[3]));
    if (argc == 4 && wcscmp(argv[1], L"write") == 0)
        return Write(argv[2], argv[3]);
    fprintf(stderr, "usage: pdf_images_bench generate FOLDER COUNT | write FOLDER OUT.pdf\n");
    return 2;
}
