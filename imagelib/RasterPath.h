#pragma once
// 8-bit paths of the library's callers, as wide paths: UTF-8 when the bytes
// are valid UTF-8 and name something that exists, else the ANSI code page of
// the calling thread.

#include <cstdint>
#include <cstddef>
#include <string>

std::wstring WidePathForReading(const char* path);

// For a file to be made: UTF-8 when its folder exists under that reading.
std::wstring WidePathForWriting(const char* path);

// A whole file as a read-only view, mapped rather than copied: a size query
// touches only the pages it looks at, and a decode reads the file once.
class FileView {
public:
    FileView() = default;
    ~FileView();
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    // False when the file cannot be read or is larger than maxBytes; an empty
    // file gives no data.
    bool Open(const std::wstring& path, size_t maxBytes);
    const uint8_t* Data() const { return view_; }
    size_t Size() const { return size_; }

private:
    const uint8_t* view_ = nullptr;  // owned: unmapped by the destructor
    size_t size_ = 0;
};
