#pragma once
// CImageManager: the one picture store. It hands out image ids for file
// paths, decodes, scales, rotates and converts pictures through the raster
// library, keeps the thumbnail and preview caches, and owns the cache folder
// of the pictures it creates. Paths are wide; the library receives UTF-8.
//
// One lock guards the maps, the size cache, both caches and the counters,
// and only them: a picture is decoded with the lock let go (even by a caller
// that holds it through Lock()), marked as being decoded, so that a second
// request for the same picture waits for that decode alone while every other
// lookup goes on. Thumbnail and preview pictures stay owned by their cache:
// the raw pointers remain valid until it evicts them, so a caller that may
// race the loading threads uses them under Lock() (and asks for nothing that
// may decode meanwhile), or takes a shared reference (the ...Ref
// operations), which outlives an eviction.

#include "base/images/ImageExportRequest.h"
#include "base/images/ImageTableLock.h"
#include "base/images/RasterImageCache.h"
#include "base/images/RasterLibrary.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

struct ImageManagerSetup {
    // Absolute path of the library; empty: VIZuduvaDor.dll in the program's folder.
    std::wstring libraryPath;
    // Folder that receives "ImagesCache"; empty: the local application-data folder.
    std::wstring cacheParentFolder;
    // Folder of the library's configuration files; empty: the framework's
    // settings folder, asked when the library is initialised.
    std::wstring dataFolder;
    // Clock of the cache files' run prefix; empty: the local time now.
    std::optional<SYSTEMTIME> startTime;
    // Module that holds the placeholder ("MARVOK" 222); null: the program.
    HMODULE resourceModule = nullptr;
};

class CImageManager {
public:
    static constexpr uint32_t kFirstImageId = 128;
    static constexpr int kThumbnailSize = 128;
    static constexpr int kPreviewSize = 1024;
    static constexpr int kPlaceholderResourceId = 222;
    static constexpr int kConfigFileCount = 10;
    static const wchar_t* const kConfigFileNames[kConfigFileCount];

    CImageManager();
    explicit CImageManager(const ImageManagerSetup& setup);
    // Deletes this run's cache files, then the configuration files, then
    // unloads the library.
    ~CImageManager();
    CImageManager(const CImageManager&) = delete;
    CImageManager& operator=(const CImageManager&) = delete;

    // Ids and paths. Paths compare exactly (case-sensitive).
    uint32_t AddImageFile(const std::wstring& path);
    void SetImagePath(uint32_t id, const std::wstring& path);
    // Empty for an unknown id.
    std::wstring GetImagePath(uint32_t id);
    // The text after the last backslash; empty when there is none.
    std::wstring GetImageFileName(uint32_t id);

    // Always true; id 0 gives 1 x 1, an unreadable picture 0 x 0.
    bool GetImageSize(uint32_t id, int& width, int& height);
    // Cache pictures (owned by the cache); a picture that cannot be read is
    // cached as the placeholder copy. Null only without a placeholder.
    const RasterImage* GetThumbnail(uint32_t id);
    const RasterImage* GetPreviewImage(uint32_t id);
    // The same as shared references. A picture that another thread is
    // decoding is waited for, not decoded twice.
    RasterImageRef GetThumbnailRef(uint32_t id);
    RasterImageRef GetPreviewRef(uint32_t id);
    // The cached thumbnail, or null: never decodes nor waits for a decode,
    // so that the interface thread can ask at any time.
    RasterImageRef FindThumbnail(uint32_t id);
    // True for id 0.
    bool IsThumbnailCached(uint32_t id);
    // Requests waiting for another thread's decode of their picture, for
    // tests of that wait.
    int GetDecodeWaiterCount();
    // Called, without the lock and on the reading thread, each time a picture
    // is about to be read from its file into the thumbnail or preview cache;
    // an empty function turns it off. It lets a window check where its
    // pictures are decoded.
    using DecodeObserver = std::function<void(uint32_t id)>;
    void SetDecodeObserver(DecodeObserver observer);
    // A new full-size picture, or the placeholder copy.
    RasterImagePtr ReadFullImage(uint32_t id);

    // Both capacities from a cache size in kilobytes.
    void SetCacheLimits(uint32_t kilobytes);
    uint32_t GetThumbnailCapacity();
    uint32_t GetPreviewCapacity();

    // The library's type flag of encoded bytes (0 without the entry).
    uint8_t GetEncodedImageType(const void* bytes, int length, std::string* formatName);

    // Cache files. Each answers the new id, or 0 when nothing was written.
    // kind 1 writes a JPEG, any other kind a BMP.
    uint32_t SaveImageToCache(const RasterImage* image, int kind, int option);
    uint32_t AddImageData(const void* bytes, int length, const std::wstring& extension);
    // A new name in the cache folder: run prefix, counter and, when taken,
    // eight hexadecimal digits; without folder and extension ("jpg" when
    // none is given). The file is made empty, so that the name stays this
    // caller's; the caller writes it or deletes it.
    std::wstring MakeCacheFileName(const wchar_t* extension);

    // Fills the request; true when encoded bytes were produced.
    bool EncodeImage(uint32_t id, ImageExportRequest* request);

    // Copies the id's file into the folder under its own file name (the text
    // after the last "\", "/" or ":"), or, when a different file of that name
    // is there, under "name (2).ext" and so on; never outside the folder.
    // The target path, or empty when the copy failed.
    std::wstring CopyImageFile(uint32_t id, const std::wstring& folder);
    // Moves a cache file into the folder (named as above) and registers the
    // target; the cache file is deleted only after the copy succeeded. A file
    // outside the cache folder answers its own path. Empty on failure.
    std::wstring MoveCachedImageTo(uint32_t id, const std::wstring& folder);
    // A copy of a file from outside the cache folder in the cache folder;
    // the id keeps its path. Empty on failure.
    std::wstring CopyImageIntoCache(uint32_t id);

    // Writes the configuration files to the data folder and calls the
    // library's initialisation entry.
    void InitializeLibrary();
    // True when the "RasterConfig" resource exists and every byte was written.
    bool ExtractConfigFile(HMODULE module, const wchar_t* name);
    bool DeleteConfigFile(const wchar_t* name);

    std::unique_lock<ImageTableLock> Lock() { return std::unique_lock(lock_); }
    const RasterLibrary& GetLibrary() const { return library_; }
    bool IsLibraryLoaded() const { return library_.IsLoaded(); }
    const std::wstring& GetLibraryPath() const { return libraryPath_; }
    // With a trailing backslash; empty when no folder could be made.
    const std::wstring& GetCacheFolder() const { return cacheFolder_; }
    const std::wstring& GetRunPrefix() const { return runPrefix_; }
    std::wstring GetDataFolder();

private:
    uint32_t RegisterNewPath(const std::wstring& path);
    uint32_t RegisterCacheFile(const std::wstring& path);
    bool IsInCacheFolder(const std::wstring& path) const;
    void LoadPlaceholder(HMODULE resourceModule);
    void PrepareCacheFolder(const std::wstring& parent);
    void DeleteOwnCacheFiles();
    // Lookup, or decode outside the lock, or wait for another thread's
    // decode of the same picture.
    RasterImageRef GetCached(RasterImageCache& cache, std::set<uint32_t>& decoding, uint32_t id);

    std::map<uint32_t, std::wstring> idToPath_;
    std::map<std::wstring, uint32_t> pathToId_;
    std::unordered_map<uint32_t, std::pair<int, int>> sizes_;
    RasterImageCache thumbnails_{kThumbnailSize, kThumbnailSize, 64};
    RasterImageCache previews_{kPreviewSize, kPreviewSize, 64};
    std::wstring cacheFolder_;
    std::wstring dataFolder_;
    std::wstring dataFolderOverride_;
    std::wstring libraryPath_;
    RasterLibrary library_;             // owns the module and the placeholder
    ImageTableLock lock_;
    std::set<uint32_t> decodingThumbnails_;   // being decoded, outside the lock
    std::set<uint32_t> decodingPreviews_;
    int decodeWaiters_ = 0;

    uint32_t nextId_ = kFirstImageId;
    uint32_t fileNameCounter_ = kFirstImageId;
    std::wstring runPrefix_;
    std::set<std::wstring> ownCacheFiles_;   // files this run made in the cache folder
    DecodeObserver decodeObserver_;
};

// The program's manager, made on first use and destroyed at exit.
CImageManager& GetImageManager();
