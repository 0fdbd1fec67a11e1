#pragma once
// The external raster-image library "VIZuduvaDor.dll": loaded by full path,
// its entries resolved by name (each null when missing), and the decoded
// placeholder picture that reads fall back to.

#include "base/images/RasterImage.h"

#include <windows.h>

#include <string>

inline constexpr wchar_t kRasterLibraryFileName[] = L"VIZuduvaDor.dll";

// The program's folder plus fileName: the library is never looked for in
// the current folder or along PATH.
std::wstring RasterLibraryPathInProgramFolder(const wchar_t* fileName = kRasterLibraryFileName);

class RasterLibrary {
public:
    RasterLibrary() = default;
    // Unloads the library.
    ~RasterLibrary();
    RasterLibrary(const RasterLibrary&) = delete;
    RasterLibrary& operator=(const RasterLibrary&) = delete;

    // Loads the library from an absolute path and resolves every entry;
    // false (and nothing resolved) when it cannot be loaded.
    bool Load(const std::wstring& absolutePath);
    // Clears the entries and releases the module.
    void Unload();

    bool IsLoaded() const { return module_ != nullptr; }
    HMODULE GetModule() const { return module_; }

    // The placeholder, owned here; null when there is none.
    const RasterImage* GetPlaceholder() const { return placeholder_.get(); }
    void SetPlaceholder(RasterImagePtr placeholder) { placeholder_ = std::move(placeholder); }

    PFN_ReadRasterImage readRasterImage = nullptr;
    PFN_ReadLQRasterImage readLQRasterImage = nullptr;
    PFN_TestRasterFormat testRasterFormat = nullptr;
    PFN_WriteRasterImageToMemory writeRasterImageToMemory = nullptr;
    PFN_SaveRasterImage saveRasterImage = nullptr;
    PFN_RotateRasterImage rotateRasterImage = nullptr;
    PFN_ResizeRasterImage resizeRasterImage = nullptr;
    PFN_ReadRasterImageFromMemory readRasterImageFromMemory = nullptr;
    PFN_ReadRasterImageTypeFromMemory readRasterImageTypeFromMemory = nullptr;
    PFN_ReadRasterImageWH readRasterImageWH = nullptr;
    PFN_CreateFormatList createFormatList = nullptr;
    PFN_DisposeFormatList disposeFormatList = nullptr;
    PFN_Marvok_InitializeRaster initializeRaster = nullptr;

private:
    void ClearEntries();

    HMODULE module_ = nullptr;      // owned: released by Unload
    RasterImagePtr placeholder_;
};
