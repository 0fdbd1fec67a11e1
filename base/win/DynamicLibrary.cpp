/*
 * Wraps run-time library loading with checks for null and empty arguments. Each successful
 * LoadModule needs its own FreeModule, because the system counts loads.
 */
#include "DynamicLibrary.h"
#include "base/text/TextEncoding.h"

#include <string>

HMODULE LoadModule(const wchar_t* path)
{
    if (!path || !*path)
        return nullptr;
    return LoadLibraryW(path);
}

bool FreeModule(HMODULE module)
{
    return module && FreeLibrary(module) != 0;
}

FARPROC GetModuleProc(HMODULE module, const wchar_t* name)
{
    if (!module || !name || !*name)
        return nullptr;
    std::string ansi;
    // GetProcAddress takes only 8-bit names, so the wide name is converted first.
    WideToAnsi(ansi, name, -1, CP_ACP);
    if (ansi.empty())
        return nullptr;
    return GetProcAddress(module, ansi.c_str());
}
