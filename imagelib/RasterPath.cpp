#include "RasterPath.h"

#include <windows.h>

#include <algorithm>

namespace {

bool Decode(const char* path, UINT codePage, DWORD flags, std::wstring& wide)
{
    int n = MultiByteToWideChar(codePage, flags, path, -1, nullptr, 0);
    if (n <= 0)
        return false;
    wide.assign(static_cast<size_t>(n), L'\0');
    if (MultiByteToWideChar(codePage, flags, path, -1, wide.data(), n) != n)
        return false;
    wide.resize(static_cast<size_t>(n - 1));
    return true;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring FolderOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
}

std::wstring AnsiPath(const char* path)
{
    std::wstring wide;
    if (!Decode(path, CP_THREAD_ACP, 0, wide))
        wide.clear();
    return wide;
}

} // namespace

std::wstring WidePathForReading(const char* path)
{
    if (!path || !*path)
        return std::wstring();
    std::wstring wide;
    if (Decode(path, CP_UTF8, MB_ERR_INVALID_CHARS, wide) && Exists(wide))
        return wide;
    return AnsiPath(path);
}

std::wstring WidePathForWriting(const char* path)
{
    if (!path || !*path)
        return std::wstring();
    std::wstring wide;
    if (Decode(path, CP_UTF8, MB_ERR_INVALID_CHARS, wide) && (Exists(wide) || Exists(FolderOf(wide))))
        return wide;
    return AnsiPath(path);
}

FileView::~FileView()
{
    if (view_)
        UnmapViewOfFile(view_);
}

bool FileView::Open(const std::wstring& path, size_t maxBytes)
{
    if (path.empty() || view_)
        return false;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 && static_cast<uint64_t>(size.QuadPart) <= maxBytes;
    if (ok && size.QuadPart > 0) {
        // The view keeps the file's section alive after both handles close.
        HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (mapping) {
            view_ = static_cast<const uint8_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
            CloseHandle(mapping);
        }
        ok = view_ != nullptr;
        size_ = ok ? static_cast<size_t>(size.QuadPart) : 0;
    }
    CloseHandle(file);
    return ok;
}
