/*
 * Loads the raster library and turns its exported names into function pointers that callers use
 * directly. Load starts with Unload, so a failed load leaves no module and no entries from an
 * earlier one. The placeholder picture is separate from the module and survives both calls.
 */
#include "base/images/RasterLibrary.h"

#include "base/win/ModuleInfo.h"

namespace {

bool IsAbsolutePath(const std::wstring& path)
{
    // A form such as C:x.dll is refused, since Windows resolves it against the current folder of
    // that drive.
    if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/'))
        return true;
    return path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
}

template <typename Entry>
void Resolve(HMODULE module, const char* name, Entry& entry)
{
    entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

std::wstring RasterLibraryPathInProgramFolder(const wchar_t* fileName)
{
    // The name is appended as it is, so the folder must end in a separator. An empty result is
    // refused by Load as not absolute.
    std::wstring folder = GetModuleFolder();
    return folder.empty() ? std::wstring() : folder + fileName;
}

RasterLibrary::~RasterLibrary()
{
    Unload();
}

bool RasterLibrary::Load(const std::wstring& absolutePath)
{
    Unload();
    if (!IsAbsolutePath(absolutePath))
        return false;
    // Dependencies come from the library's own folder and the system folders.
    module_ = LoadLibraryExW(absolutePath.c_str(), nullptr,
                             LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    // The error must be read before another API call can replace it; other failures are not
    // retried.
    if (!module_ && GetLastError() == ERROR_INVALID_PARAMETER) {
        // A system without the search flags still takes the library by its full path.
        module_ = LoadLibraryExW(absolutePath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    if (!module_)
        return false;
    // A missing export leaves its pointer null and Load still answers true, so callers must test
    // an entry before calling it.
    Resolve(module_, "ReadRasterImage", readRasterImage);
    Resolve(module_, "ReadLQRasterImage", readLQRasterImage);
    Resolve(module_, "TestRasterFormat", testRasterFormat);
    Resolve(module_, "WriteRasterImageToMemory", writeRasterImageToMemory);
    Resolve(module_, "SaveRasterImage", saveRasterImage);
    Resolve(module_, "RotateRasterImage", rotateRasterImage);
    Resolve(module_, "ResizeRasterImage", resizeRasterImage);
    Resolve(module_, "ReadRasterImageFromMemory", readRasterImageFromMemory);
    Resolve(module_, "ReadRasterImageTypeFromMemory", readRasterImageTypeFromMemory);
    Resolve(module_, "ReadRasterImageWH", readRasterImageWH);
    Resolve(module_, "CreateFormatList", createFormatList);
    Resolve(module_, "DisposeFormatList", disposeFormatList);
    Resolve(module_, "Marvok_InitializeRaster", initializeRaster);
    return true;
}

void RasterLibrary::Unload()
{
    // The pointers go first, so that none is left aimed at code that FreeLibrary may unmap.
    ClearEntries();
    if (module_) {
        FreeLibrary(module_);
        module_ = nullptr;
    }
}

void RasterLibrary::ClearEntries()
{
    // An entry added to Load needs its line here too, or it would keep its old address after
    // Unload.
    readRasterImage = nullptr;
    readLQRasterImage = nullptr;
    testRasterFormat = nullptr;
    writeRasterImageToMemory = nullptr;
    saveRasterImage = nullptr;
    rotateRasterImage = nullptr;
    resizeRasterImage = nullptr;
    readRasterImageFromMemory = nullptr;
    readRasterImageTypeFromMemory = nullptr;
    readRasterImageWH = nullptr;
    createFormatList = nullptr;
    disposeFormatList = nullptr;
    initializeRaster = nullptr;
}
