// Saves a document of embedded pictures (save mode 0) and loads it back,
// reporting the time of each step and the peak memory of the process.

#include "base/images/ImageManager.h"
#include "document/commands/BaseDocument.h"
#include "document/files/KavTags.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/files/XmlSerializer.h"

#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double MegabytesOf(SIZE_T bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

PROCESS_MEMORY_COUNTERS Memory()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

void RemoveFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW((folder + L"\\" + data.cFileName).c_str());
        } while (FindNextFileW(search, &data));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int count = argc > 1 ? _wtoi(argv[1]) : 200;
    const int megabytes = argc > 2 ? _wtoi(argv[2]) : 1;
    const size_t size = size_t(megabytes) * 1024 * 1024;

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"quillet-picture-bench-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring cacheParent = folder + L"\\cache";
    CreateDirectoryW(cacheParent.c_str(), nullptr);
    {
        ImageManagerSetup setup;
        setup.cacheParentFolder = cacheParent;
        CImageManager images(setup);

        // Pictures of pseudo-random bytes: mode 0 stores bytes, it decodes nothing.
        std::vector<uint32_t> ids;
        std::string bytes(size, '\0');
        uint32_t state = 12345;
        for (int i = 0; i < count; ++i) {
            for (char& c : bytes) {
                state = state * 1664525u + 1013904223u;
                c = char(state >> 24);
            }
            const std::wstring path = folder + L"\\picture" + std::to_wstring(i) + L".jpg";
            FILE* file = _wfopen(path.c_str(), L"wb");
            fwrite(bytes.data(), 1, bytes.size(), file);
            fclose(file);
            ids.push_back(images.AddImageFile(path));
        }
        bytes = std::string();
        const SIZE_T baseline = Memory().PeakWorkingSetSize;

        const std::wstring documentPath = folder + L"\\bench.kvd";
        double saveSeconds = 0, loadSeconds = 0;
        size_t loadedPictures = 0;
        {
            CKavBaseDocument document;
            CQVRefPtr<CKavSection> section(new CKavSection(document.GetRoot(), L"Pictures"));
            document.GetRoot()->InsertChild(section, nullptr);
            for (uint32_t id : ids) {
                CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
                picture->SetImageId(int32_t(id));
                section->AppendPictures({picture});
            }
            CKavXmlSerializer serializer;
            serializer.SetImageManager(&images);
            const auto start = std::chrono::steady_clock::now();
            const bool saved = serializer.SaveDocument(&document, documentPath.c_str(), nullptr);
            saveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!saved) {
                std::fprintf(stderr, "save failed\n");
                return 1;
            }
        }
        const SIZE_T afterSave = Memory().PeakWorkingSetSize;
        WIN32_FILE_ATTRIBUTE_DATA attributes{};
        GetFileAttributesExW(documentPath.c_str(), GetFileExInfoStandard, &attributes);
        const double fileMegabytes = MegabytesOf(SIZE_T(attributes.nFileSizeLow) | (SIZE_T(attributes.nFileSizeHigh) << 32));
        {
            CKavBaseDocument document;
            CKavTags tags;
            tags.BuildTagTable();
            CKavXmlSerializer serializer;
            serializer.SetImageManager(&images);
            const auto start = std::chrono::steady_clock::now();
            const bool loaded = serializer.LoadDocument(documentPath.c_str(), &document, &tags, nullptr);
            loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!loaded || document.GetRoot()->GetChildren().empty()) {
                std::fprintf(stderr, "load failed\n");
                return 1;
            }
            loadedPictures = document.GetRoot()->GetChildren()[0]->GetPictures().size();
        }
        const SIZE_T afterLoad = Memory().PeakWorkingSetSize;
        std::printf("%d pictures of %d MB, document %.1f MB\n", count, megabytes, fileMegabytes);
        std::printf("save %.2f s, load %.2f s (%zu pictures back)\n", saveSeconds, loadSeconds, loadedPictures);
        std::printf("peak working set: before %.1f MB, after save %.1f MB, after load %.1f MB\n",
                    MegabytesOf(baseline), MegabytesOf(afterSave), MegabytesOf(afterLoad));
    }
    RemoveFolder(cacheParent + L"\\ImagesCache");
    RemoveFolder(cacheParent);
    RemoveFolder(folder);
    return 0;
}
