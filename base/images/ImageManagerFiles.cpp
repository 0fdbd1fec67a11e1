// The file side of CImageManager: the cache folder and its file names, cache
// files, encoding requests, copies, the library's configuration files and
// what is deleted at exit.
#include "base/images/ImageManager.h"

#include "base/win/FrameworkServices.h"
#include "base/io/FileHelpers.h"
#include "base/images/ImageDecoding.h"
#include "base/text/PathUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// An empty folder stays empty, so callers can still test for "no folder" afterwards. A folder that
// already ends in either kind of slash is left as it is.
std::wstring WithTrailingBackslash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    return folder;
}

// Characters outside ASCII, and embedded nulls, become "?" one for one, so such a name keeps its
// length but not its meaning.
std::string FormatNameForLibrary(const std::wstring& name)
{
    std::string narrow;
    for (wchar_t c : name)
        narrow += (c > 0 && c < 0x80) ? char(c) : '?';
    return narrow;
}

// All bytes in one write; a file that could not be written whole is removed.
bool WriteWholeFile(const std::wstring& path, const void* bytes, size_t length)
{
    // CREATE_ALWAYS takes over the empty file that MakeCacheFileName left under this name. The
    // share mode 0 keeps others from opening the file while it is written.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool complete = WriteFile(file, bytes, DWORD(length), &written, nullptr) && written == length;
    // CloseHandle stands first so that it runs even after a failed write; the file could not be
    // deleted below while this handle is open.
    complete = CloseHandle(file) && complete;
    if (!complete)
        DeleteFileW(path.c_str());
    return complete;
}

// Compares volume and file index instead of the text of the paths, so two spellings of one path,
// or two hard links, count as the same file. If either file cannot be opened the answer is false.
bool SameFile(const std::wstring& a, const std::wstring& b)
{
    auto identify = [](const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
        // Asking only for attributes and sharing everything lets a file be identified while
        // another program is using it.
        HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        bool ok = GetFileInformationByHandle(file, &info) != 0;
        CloseHandle(file);
        return ok;
    };
    BY_HANDLE_FILE_INFORMATION infoA, infoB;
    if (!identify(a, infoA) || !identify(b, infoB))
        return false;
    return infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
           infoA.nFileIndexHigh == infoB.nFileIndexHigh && infoA.nFileIndexLow == infoB.nFileIndexLow;
}

// Compares in blocks of 65536 bytes. Files of 70000 and 66000 bytes with the same beginning pass
// the first block and differ at the second, 4464 against 464. Two empty files are equal, and a
// file that cannot be opened equals nothing.
bool SameContent(const std::wstring& a, const std::wstring& b)
{
    FILE* fileA = _wfopen(a.c_str(), L"rb");
    FILE* fileB = fileA ? _wfopen(b.c_str(), L"rb") : nullptr;
    bool same = fileA && fileB;
    std::vector<char> bufferA(65536), bufferB(65536);
    while (same) {
        size_t n = fread(bufferA.data(), 1, bufferA.size(), fileA);
        size_t m = fread(bufferB.data(), 1, bufferB.size(), fileB);
        // A read error also gives a short count, which could pass for the end of both files, so
        // the error flags are tested too.
        same = n == m && std::memcmp(bufferA.data(), bufferB.data(), n) == 0 && !ferror(fileA) &&
               !ferror(fileB);
        if (n == 0)
            break;
    }
    if (fileA)
        fclose(fileA);
    if (fileB)
        fclose(fileB);
    return same;
}

// Where a copy of source goes in folder: source's file name, or "name (2).ext"
// and so on while a different file holds the name. present tells that the
// target already holds the same picture. Only the text after the last
// separator of any kind is taken, so that a path read with "/" steps
// ("Trip Images/../../x.jpg") never leads the copy out of folder.
bool ChooseCopyTarget(const std::wstring& folder, const std::wstring& source, std::wstring& target, bool& present)
{
    const std::wstring fileName = GetPathFileName(source, true);
    std::wstring extension = GetPathExtension(fileName);
    // The extension comes without its dot, hence the extra 1: "photo.jpg" has 9 characters, and 9
    // - 3 - 1 leaves the 5 of "photo".
    std::wstring stem = extension.empty() ? fileName : fileName.substr(0, fileName.size() - extension.size() - 1);
    // Tries "photo.jpg", "photo (2).jpg" and so on up to "photo (9999).jpg", then gives up.
    for (int n = 1; n < 10000; ++n) {
        std::wstring name = n == 1 ? fileName : stem + L" (" + std::to_wstring(n) + L")";
        if (n > 1 && !extension.empty())
            name += L"." + extension;
        if (!ConfinePathToFolder(folder, name, target))
            return false;
        DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            present = false;
            return true;
        }
        // A folder holding the name is passed over like a different file. SameFile comes first
        // because it settles the case of a source already lying in the target folder without
        // reading the contents.
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            (SameFile(target, source) || SameContent(target, source))) {
            present = true;
            return true;
        }
    }
    return false;
}

} // namespace

void CImageManager::PrepareCacheFolder(const std::wstring& parent)
{
    if (parent.empty())
        return;
    std::wstring folder = WithTrailingBackslash(parent) + L"ImagesCache";
    // Only the last folder level is created. If the parent does not exist, cacheFolder_ stays
    // empty, and the functions that add cache files then refuse to work.
    if (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        cacheFolder_ = folder + L"\\";
}

bool CImageManager::IsInCacheFolder(const std::wstring& path) const
{
    // The cache folder ends in a backslash, so a neighbour such as "ImagesCache2" does not match.
    // Without the first test, an empty cache folder would match every path. The comparison is
    // case-sensitive.
    return !cacheFolder_.empty() && path.compare(0, cacheFolder_.size(), cacheFolder_) == 0;
}

std::wstring CImageManager::MakeCacheFileName(const wchar_t* extension)
{
    std::lock_guard guard(lock_);
    // Raised before use: the counter starts at 128, so the first name of a run started at 09:05:07
    // is "_QZ_Files_09_05_07129".
    ++fileNameCounter_;
    std::wstring base = runPrefix_ + std::to_wstring(fileNameCounter_);
    size_t dot = base.rfind(L'.');
    if (dot != std::wstring::npos)
        base[dot] = L'_';
    std::wstring tail = L".";
    tail += (extension && *extension) ? extension : L"jpg";
    std::wstring suffix;
    for (int candidates = 1; candidates < 8196; ++candidates) {
        // The name is taken by making the file: another run started in the
        // same second cannot take it between a test and the write, and the
        // folder is searched once (a name that is not there makes Wine read
        // the whole folder, which keeps the files of runs that were ended).
        const std::wstring path = cacheFolder_ + base + suffix + tail;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            break;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;   // the writer meets the same trouble and says so
        wchar_t digits[16];
        swprintf(digits, 16, L"%04X%04X", unsigned(rand()), unsigned(rand()));
        // The new digits replace the previous ones, so the name does not grow with each try.
        suffix = digits;
    }
    return base + suffix;
}

uint32_t CImageManager::RegisterCacheFile(const std::wstring& path)
{
    std::lock_guard guard(lock_);
    // Entered here so that the file is deleted when the manager is destroyed.
    ownCacheFiles_.insert(path);
    return RegisterNewPath(path);
}

// The files are written outside the lock: the name, once made, is this
// call's alone.
uint32_t CImageManager::SaveImageToCache(const RasterImage* image, int kind, int option)
{
    if (cacheFolder_.empty() || !image)
        return 0;
    const char* format = kind == 1 ? "jpg" : "bmp";
    std::wstring extension = kind == 1 ? L"jpg" : L"bmp";
    // Must be put together exactly as MakeCacheFileName does it, with the same folder, dot and
    // extension, so that the picture lands in the file already made under that name.
    std::wstring path = cacheFolder_ + MakeCacheFileName(extension.c_str()) + L"." + extension;
    if (!SaveImageFile(library_, path, image, option, format)) {
        // The name exists as an empty file even if the library wrote nothing, so a failed save has
        // to remove it.
        DeleteFileW(path.c_str());
        return 0;
    }
    return RegisterCacheFile(path);
}

uint32_t CImageManager::AddImageData(const void* bytes, int length, const std::wstring& extension)
{
    if (cacheFolder_.empty() || !bytes || length <= 0)
        return 0;
    std::wstring path = cacheFolder_ + MakeCacheFileName(extension.c_str()) + L"." + extension;
    if (!WriteWholeFile(path, bytes, size_t(length)))
        return 0;   // the file is deleted
    return RegisterCacheFile(path);
}

// Reads the picture within the maxima, then applies grayscale, rotation and a last size limit
// before encoding. Each step replaces the picture with its result, and a step that fails ends the
// call with the request unchanged.
bool CImageManager::EncodeImage(uint32_t id, ImageExportRequest* request)
{
    if (!request)
        return false;
    std::wstring path = GetImagePath(id);
    RasterImagePtr image = ReadImageFile(library_, path, request->maxWidth_, request->maxHeight_);
    if (!image)
        return false;
    if (request->grayscale_) {
        image = MakeGrayscaleCopy(image.get());
        if (!image)
            return false;
    }
    if (request->rotation_ != 0) {
        image = RotateImage(library_, image.get(), request->rotation_);
        if (!image)
            return false;
    }
    int maxWidth = request->maxWidth_, maxHeight = request->maxHeight_;
    // Turning can exchange the sides: a picture read as 800 x 600 and turned by 90 degrees is 600
    // x 800, so the maxima are tested again. A maximum of 0 on either side skips this step.
    if (maxWidth != 0 && maxHeight != 0 && (image->width > maxWidth || image->height > maxHeight)) {
        image = ResizeImage(library_, image.get(), maxWidth, maxHeight);
        if (!image)
            return false;
    }
    std::wstring format = request->formatName_;
    // The file's own extension stands in for a missing format, so "x.png" is encoded as "png"; a
    // path without one falls back to "jpg".
    if (format.empty())
        format = GetPathExtension(path);
    if (format.empty())
        format = L"jpg";

    int size = 0;
    std::unique_ptr<uint8_t[]> bytes = EncodeImageData(library_, image.get(), FormatNameForLibrary(format).c_str(), size);
    // From here on the request is filled in even when encoding fails, with a size of 0 in that
    // case.
    request->encodedSize_ = size;
    bool encoded = bytes && size > 0;
    if (encoded) {
        request->encoded_ = std::move(bytes);
        request->formatName_ = format;
        request->typeFlag_ = QueryEncodedImageType(library_, request->encoded_.get(), size, nullptr);
    } else {
        request->typeFlag_ = 0;
    }
    // These fields came in as limits and go out as the real size, so a request used a second time
    // would be limited to this size.
    request->maxWidth_ = image->width;
    request->maxHeight_ = image->height;
    return encoded;
}

std::wstring CImageManager::CopyImageFile(uint32_t id, const std::wstring& folder)
{
    std::wstring source = GetImagePath(id);
    std::wstring target;
    bool present = false;
    // An unknown id has an empty path and ends here. When the target already holds the same
    // picture, its path is returned without another copy.
    if (source.empty() || folder.empty() || !ChooseCopyTarget(folder, source, target, present))
        return std::wstring();
    if (!present && !CopyFileTo(target, source))
        return std::wstring();
    return target;
}

std::wstring CImageManager::MoveCachedImageTo(uint32_t id, const std::wstring& folder)
{
    std::wstring source = GetImagePath(id);
    // An unknown id also leaves here, with an empty path, because an empty path is never inside
    // the cache folder.
    if (!IsInCacheFolder(source) || folder.empty())
        return source;
    std::wstring target;
    bool present = false;
    if (!ChooseCopyTarget(folder, source, target, present))
        return std::wstring();
    // The target is the cache file itself, perhaps under another spelling, and deleting the source
    // below would destroy the only copy.
    if (present && SameFile(target, source))
        return target;
    if (!present && !CopyFileTo(target, source))
        return std::wstring();
    // The file is forgotten only once it is really gone; otherwise it stays listed and is tried
    // again when the manager is destroyed.
    if (RemoveFile(source)) {
        std::lock_guard guard(lock_);
        ownCacheFiles_.erase(source);
    }
    AddImageFile(target);
    return target;
}

std::wstring CImageManager::CopyImageIntoCache(uint32_t id)
{
    std::wstring source = GetImagePath(id);
    if (IsInCacheFolder(source))
        return source;
    if (source.empty() || cacheFolder_.empty())
        return std::wstring();
    std::wstring extension = GetPathExtension(GetImageFileName(id));
    if (extension.empty())
        extension = L"bmp";
    std::wstring target = cacheFolder_ + MakeCacheFileName(extension.c_str()) + L"." + extension;
    if (!CopyFileTo(target, source)) {
        // MakeCacheFileName has already created the file, so a failed copy would leave it behind.
        DeleteFileW(target.c_str());
        return std::wstring();
    }
    std::lock_guard guard(lock_);
    // The copy is listed for deletion at exit but gets no id, unlike the files that go through
    // RegisterCacheFile.
    ownCacheFiles_.insert(target);
    return target;
}

void CImageManager::DeleteOwnCacheFiles()
{
    // Only the files this run made: another running instance's files stay.
    for (const std::wstring& path : ownCacheFiles_) {
        // A listed path is removed only if it lies in the cache folder and its name begins with
        // this run's prefix. The destructor already holds the lock during this loop.
        if (IsInCacheFolder(path) && path.compare(cacheFolder_.size(), runPrefix_.size(), runPrefix_) == 0)
            RemoveFile(path);
    }
    ownCacheFiles_.clear();
}

std::wstring CImageManager::GetDataFolder()
{
    std::lock_guard guard(lock_);
    return dataFolder_;
}

void CImageManager::InitializeLibrary()
{
    std::wstring folder = dataFolderOverride_.empty() ? GetSettingsFolder() : dataFolderOverride_;
    {
        std::lock_guard guard(lock_);
        // Has to be set before the loop below, since ExtractConfigFile gets its folder through
        // GetDataFolder.
        dataFolder_ = WithTrailingBackslash(folder);
    }
    // The files are written before the library is initialised with the path of one of them. A file
    // that could not be extracted does not stop the others or the initialisation.
    for (const wchar_t* name : kConfigFileNames)
        ExtractConfigFile(library_.GetModule(), name);
    if (!dataFolder_.empty())
        InitializeRasterLibrary(library_, dataFolder_ + L"configure.rcf");
}

bool CImageManager::ExtractConfigFile(HMODULE module, const wchar_t* name)
{
    std::wstring folder = GetDataFolder();
    if (!module || !name || !*name || folder.empty())
        return false;
    HRSRC resource = FindResourceW(module, name, L"RasterConfig");
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    DWORD size = resource ? SizeofResource(module, resource) : 0;
    if (!bytes || size == 0)
        return false;
    std::wstring path = folder + name;
    // An existing file of this name is overwritten, so each initialisation starts from the
    // module's own copy.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool complete = WriteFile(file, bytes, size, &written, nullptr) && written == size;
    complete = CloseHandle(file) && complete;
    // A cut configuration file would be read as a whole one.
    if (!complete)
        RemoveFile(path);
    return complete;
}

bool CImageManager::DeleteConfigFile(const wchar_t* name)
{
    std::wstring folder = GetDataFolder();
    // With an empty folder the bare name would refer to the current directory, and a file there
    // could be deleted instead.
    if (folder.empty() || !name || !*name)
        return false;
    return RemoveFile(folder + name);
}
