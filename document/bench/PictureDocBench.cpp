// A document of embedded pictures (save mode 0):
//   picture_doc_bench [PICTURES] [MEGABYTES]   saves one and loads it back in
//       one process, printing the time of each step and the peak memory;
//   picture_doc_bench make FOLDER PICTURES MEGABYTES   the pictures alone,
//       FOLDER\pictureN.jpg, pseudo-random bytes (mode 0 decodes nothing);
//   picture_doc_bench save FOLDER PICTURES DOCUMENT   one process that saves a
//       document of those pictures, as the program does (compare_base64.sh);
//   picture_doc_bench load DOCUMENT CACHE   one process that loads it, the
//       pictures decoded into an image cache under CACHE, which is left for
//       the caller to remove (compare_base64.sh).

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

// The pictures of make: pseudo-random bytes, the same for the same count and size.
bool MakePictures(const std::wstring& folder, int count, size_t size)
{
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (int i = 0; i < count; ++i) {
        for (char& c : bytes) {
            state = state * 1664525u + 1013904223u;
            c = char(state >> 24);
        }
        const std::wstring path = folder + L"\\picture" + std::to_wstring(i) + L".jpg";
        FILE* file = _wfopen(path.c_str(), L"wb");
        if (!file)
            return false;
        const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (fclose(file) != 0 || !written)
            return false;
    }
    return true;
}

// What a save does in the program: the pictures are the image manager's,
// each picture of the section refers to one, and the document is written.
int SaveMode(const std::wstring& folder, int count, const std::wstring& documentPath)
{
    ImageManagerSetup setup;
    setup.cacheParentFolder = folder;
    CImageManager images(setup);
    CKavBaseDocument document;
    CQVRefPtr<CKavSection> section(new CKavSection(document.GetRoot(), L"Pictures"));
    document.GetRoot()->InsertChild(section, nullptr);
    for (int i = 0; i < count; ++i) {
        CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
        picture->SetImageId(int32_t(images.AddImageFile(folder + L"\\picture" + std::to_wstring(i) + L".jpg")));
        section->AppendPictures({picture});
    }
    CKavXmlSerializer serializer;
    serializer.SetImageManager(&images);
    if (!serializer.SaveDocument(&document, documentPath.c_str(), nullptr)) {
        std::fprintf(stderr, "save failed\n");
        return 1;
    }
    std::printf("saved %d pictures\n", count);
    return 0;
}

// What opening does: the document read, its pictures decoded into the
// cache, where they stay while the document is open; the document and the
// cache are left as they are at the end (closing is not part of loading).
int LoadMode(const std::wstring& documentPath, const std::wstring& cacheParent)
{
    ImageManagerSetup setup;
    setup.cacheParentFolder = cacheParent;
    auto* images = new CImageManager(setup);
    auto* document = new CKavBaseDocument;
    CKavTags tags;
    tags.BuildTagTable();
    CKavXmlSerializer serializer;
    serializer.SetImageManager(images);
    if (!serializer.LoadDocument(documentPath.c_str(), document, &tags, nullptr) ||
        document->GetRoot()->GetChildren().empty()) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    std::printf("loaded %zu pictures\n", document->GetRoot()->GetChildren()[0]->GetPictures().size());
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"make" && argc > 4)
        return MakePictures(argv[2], _wtoi(argv[3]), size_t(_wtoi(argv[4])) * 1024 * 1024) ? 0 : 1;
    if (mode == L"save" && argc > 4)
        return SaveMode(argv[2], _wtoi(argv[3]), argv[4]);
    if (mode == L"load" && argc > 3)
        return LoadMode(argv[2], argv[3]);
    if (mode == L"make" || mode == L"save" || mode == L"load") {
        std::fprintf(stderr, "usage: picture_doc_bench [PICTURES [MEGABYTES]] | make FOLDER PICTURES MEGABYTES | "
                             "save FOLDER PICTURES DOCUMENT | load DOCUMENT CACHE\n");
        return 2;
    }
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

        std::vector<uint32_t> ids;
        if (!MakePictures(folder, count, size)) {
            std::fprintf(stderr, "the pictures could not be written\n");
            return 1;
        }
        for (int i = 0; i < count; ++i)
            ids.push_back(images.AddImageFile(folder + L"\\picture" + std::to_wstring(i) + L".jpg"));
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
