#pragma once
// The test side of the fake raster library: its call log and failure switches,
// reached in the copy that the image manager loaded.

#include <windows.h>

#include <string>
#include <vector>

inline constexpr wchar_t kFakeRasterFileName[] = L"FakeRaster.dll";

class FakeRasterControl {
public:
    FakeRasterControl();

    bool IsLoaded() const { return module_ != nullptr; }
    void Reset();
    int CallCount(const char* entry);
    std::vector<std::string> Log();
    // The log's lines whose entry is one of these, in order.
    std::vector<std::string> LogOf(std::initializer_list<const char*> entries);
    void FailEntry(const char* entry);

private:
    HMODULE module_ = nullptr;   // not owned: the image manager's copy
    void (*reset_)() = nullptr;
    int (*callCount_)(const char*) = nullptr;
    int (*logSize_)() = nullptr;
    int (*logLine_)(int, char*, int) = nullptr;
    void (*failEntry_)(const char*) = nullptr;
};
