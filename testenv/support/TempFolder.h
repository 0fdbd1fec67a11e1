#pragma once
// A folder of its own for each test, removed with everything in it afterwards.

#include <windows.h>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
    std::string FileA(const std::string& name) const;

private:
    std::wstring path_;
};

// The names of the files and folders in folder, without "." and "..".
std::vector<std::wstring> FilesIn(const std::wstring& folder);
