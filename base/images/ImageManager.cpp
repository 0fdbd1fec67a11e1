/*
 * Keeps a two-way table of picture ids and paths and serves decoded pictures from a thumbnail
 * cache and a preview cache. A request that misses its cache marks the id, lets go of the lock
 * while the file is read, then takes the lock back to store the picture, clear the mark and wake
 * the waiting threads. Full-size reads go past both caches. The constructor has to load the
 * library before the placeholder, because the library decodes it.
 */
#include "base/images/ImageManager.h"

#include "base/io/FileHelpers.h"
#include "base/images/ImageDecoding.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

// Each name serves both as the resource name in the library's module and as the file name in the
// data folder.
const wchar_t* const CImageManager::kConfigFileNames[kConfigFileCount] = {
    L"codecs.rcf", L"colors.rcf", L"configure.rcf", L"filters.rcf", L"english.rcf",
    L"locale.rcf", L"log.rcf", L"signatures.rcf", L"fonts.rcf", L"fonts-extra.rcf",
};

CImageManager::CImageManager() : CImageManager(ImageManagerSetup())
{
}

CImageManager::CImageManager(const ImageManagerSetup& setup)
    : dataFolderOverride_(setup.dataFolder)
{
    thumbnails_.SetCapacity(1024);

    libraryPath_ = setup.libraryPath.empty() ? RasterLibraryPathInProgramFolder() : setup.libraryPath;
    library_.Load(libraryPath_);
    LoadPlaceholder(setup.resourceModule ? setup.resourceModule : GetModuleHandleW(nullptr));

    SYSTEMTIME start;
    if (setup.startTime)
        start = *setup.startTime;
    else
        GetLocalTime(&start);
    wchar_t prefix[32];
    // A start at 09:05:07 gives "_QZ_Files_09_05_07". Cache file names begin with this text, and
    // the cleanup at exit checks for it again.
    swprintf(prefix, 32, L"_QZ_Files_%02u_%02u_%02u", start.wHour, start.wMinute, start.wSecond);
    runPrefix_ = prefix;
    srand(unsigned(clock()));

    PrepareCacheFolder(setup.cacheParentFolder.empty() ? GetLocalAppDataFolder() : setup.cacheParentFolder);
}

CImageManager::~CImageManager()
{
    std::lock_guard guard(lock_);
    DeleteOwnCacheFiles();
    if (library_.IsLoaded()) {
        // Only InitializeLibrary sets this folder, so a run that never called it deletes no
        // configuration files.
        if (!dataFolder_.empty()) {
            for (const wchar_t* name : kConfigFileNames)
                DeleteConfigFile(name);
        }
        library_.Unload();
    }
    library_.SetPlaceholder(nullptr);
    thumbnails_.Clear();
    previews_.Clear();
}

// Each step runs only if the one before it worked, so a missing resource simply leaves no
// placeholder. The resource memory belongs to its module and is not released here.
void CImageManager::LoadPlaceholder(HMODULE resourceModule)
{
    if (!library_.readRasterImageFromMemory)
        return;
    HRSRC resource = FindResourceW(resourceModule, MAKEINTRESOURCEW(kPlaceholderResourceId), L"MARVOK");
    HGLOBAL loaded = resource ? LoadResource(resourceModule, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    DWORD size = resource ? SizeofResource(resourceModule, resource) : 0;
    if (bytes && size > 0)
        library_.SetPlaceholder(DecodeImageData(library_, bytes, int(size), "bmp"));
}

// The caller must hold the lock. If the path already has an id, the path now leads to the new id,
// while the old id still gives the path.
uint32_t CImageManager::RegisterNewPath(const std::wstring& path)
{
    uint32_t id = nextId_++;
    idToPath_[id] = path;
    pathToId_[path] = id;
    return id;
}

uint32_t CImageManager::AddImageFile(const std::wstring& path)
{
    std::lock_guard guard(lock_);
    auto found = pathToId_.find(path);
    if (found != pathToId_.end())
        return found->second;
    return RegisterNewPath(path);
}

void CImageManager::SetImagePath(uint32_t id, const std::wstring& path)
{
    std::lock_guard guard(lock_);
    auto old = idToPath_.find(id);
    if (old != idToPath_.end()) {
        auto oldKey = pathToId_.find(old->second);
        // The path may have passed to another id since. If 130 and then 131 were set to the same
        // path, it leads to 131, and moving 130 elsewhere must not erase that entry.
        if (oldKey != pathToId_.end() && oldKey->second == id)
            pathToId_.erase(oldKey);
    }
    idToPath_[id] = path;
    pathToId_[path] = id;
    // The remembered size belongs to the file at the old path.
    sizes_.erase(id);
    // An id given from outside is never handed out a second time.
    if (id >= nextId_)
        nextId_ = id + 1;
}

std::wstring CImageManager::GetImagePath(uint32_t id)
{
    std::lock_guard guard(lock_);
    auto found = idToPath_.find(id);
    return found == idToPath_.end() ? std::wstring() : found->second;
}

std::wstring CImageManager::GetImageFileName(uint32_t id)
{
    std::wstring path = GetImagePath(id);
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
}

bool CImageManager::GetImageSize(uint32_t id, int& width, int& height)
{
    if (id == 0) {
        width = height = 1;
        return true;
    }
    {
        std::lock_guard guard(lock_);
        auto cached = sizes_.find(id);
        // A stored 0 x 0 means the picture could not be read, so the file is asked again; it may
        // have appeared since.
        if (cached != sizes_.end() && (cached->second.first != 0 || cached->second.second != 0)) {
            width = cached->second.first;
            height = cached->second.second;
            return true;
        }
    }
    // The file's header is read outside the lock.
    if (ReadImageFileSize(library_, GetImagePath(id), width, height)) {
        std::lock_guard guard(lock_);
        sizes_[id] = {width, height};
    }
    return true;
}

RasterImageRef CImageManager::GetCached(RasterImageCache& cache, std::set<uint32_t>& decoding, uint32_t id)
{
    std::unique_lock guard(lock_);
    for (;;) {
        if (RasterImageRef image = cache.FindRef(id))
            return image;
        if (decoding.count(id) == 0)
            break;
        // Another thread decodes this picture: wait for the end of a decode
        // with the lock let go, then look again.
        ++decodeWaiters_;
        // Decodes end only under the lock, which is still held here, so none can end between the
        // lookup above and the reading of this count.
        lock_.WaitForDecodeAfter(lock_.DecodeCount());
        --decodeWaiters_;
    }
    decoding.insert(id);
    // GetImagePath takes the lock again on this thread, so the lock must allow nested locking.
    // Path, observer and maxima are copied now because other threads may change them once the lock
    // is let go.
    const std::wstring path = GetImagePath(id);
    DecodeObserver observer = decodeObserver_;
    const int maxWidth = cache.GetMaxWidth();
    const int maxHeight = cache.GetMaxHeight();
    // The decode runs with the lock let go at every depth this thread holds.
    const int depth = lock_.ReleaseAll();
    RasterImageRef decoded;
    try {
        if (observer)
            observer(id);
        decoded = RasterImageRef(ReadImageFile(library_, path, maxWidth, maxHeight));
    } catch (...) {
        lock_.Reacquire(depth);
        // Without this, later requests for the id would find the mark and wait for a decode that
        // no longer runs.
        decoding.erase(id);
        lock_.DecodeEnded();
        throw;
    }
    lock_.Reacquire(depth);
    // Storing the picture and clearing the mark happen under one hold of the lock, so no other
    // thread sees the id with neither mark nor picture and starts a second decode.
    RasterImageRef image = cache.InsertRef(id, std::move(decoded));
    decoding.erase(id);
    lock_.DecodeEnded();
    return image;
}

RasterImageRef CImageManager::GetThumbnailRef(uint32_t id)
{
    return GetCached(thumbnails_, decodingThumbnails_, id);
}

RasterImageRef CImageManager::GetPreviewRef(uint32_t id)
{
    return GetCached(previews_, decodingPreviews_, id);
}

const RasterImage* CImageManager::GetThumbnail(uint32_t id)
{
    // The cache keeps the picture: the pointer stays valid until it is evicted.
    return GetThumbnailRef(id).get();
}

const RasterImage* CImageManager::GetPreviewImage(uint32_t id)
{
    return GetPreviewRef(id).get();
}

RasterImageRef CImageManager::FindThumbnail(uint32_t id)
{
    std::lock_guard guard(lock_);
    return thumbnails_.FindRef(id);
}

int CImageManager::GetDecodeWaiterCount()
{
    std::lock_guard guard(lock_);
    return decodeWaiters_;
}

void CImageManager::SetDecodeObserver(DecodeObserver observer)
{
    std::lock_guard guard(lock_);
    decodeObserver_ = std::move(observer);
}

bool CImageManager::IsThumbnailCached(uint32_t id)
{
    if (id == 0)
        return true;
    std::lock_guard guard(lock_);
    return thumbnails_.Contains(id);
}

RasterImagePtr CImageManager::ReadFullImage(uint32_t id)
{
    return ReadImageFile(library_, GetImagePath(id), 0, 0);
}

void CImageManager::SetCacheLimits(uint32_t kilobytes)
{
    // In 64 bits, so that a large size from the registry cannot wrap around.
    uint64_t thumbnails = ((uint64_t(kilobytes) * 819) >> 16) + 1;
    // For 102400 kilobytes this gives 5 + 1 = 6 previews, and the line above gives 1279 + 1 = 1280
    // thumbnails. The added 1 keeps both capacities above zero, even for a size of 0.
    uint64_t previews = ((uint64_t(kilobytes) * 205) >> 22) + 1;
    std::lock_guard guard(lock_);
    thumbnails_.SetCapacity(uint32_t(thumbnails));
    previews_.SetCapacity(uint32_t(previews));
}

uint32_t CImageManager::GetThumbnailCapacity()
{
    std::lock_guard guard(lock_);
    return thumbnails_.GetCapacity();
}

uint32_t CImageManager::GetPreviewCapacity()
{
    std::lock_guard guard(lock_);
    return previews_.GetCapacity();
}

uint8_t CImageManager::GetEncodedImageType(const void* bytes, int length, std::string* formatName)
{
    return QueryEncodedImageType(library_, bytes, length, formatName);
}

CImageManager& GetImageManager()
{
    // The language guarantees that threads arriving here together on first use build a single
    // manager.
    static CImageManager manager;
    return manager;
}
