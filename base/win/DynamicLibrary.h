#pragma once
// Loading libraries at run time and looking up their entries by name.

#include <windows.h>

// The platform header defines FreeModule as a macro; ours is a function.
#ifdef FreeModule
#undef FreeModule
#endif

// The loaded library, or null.
HMODULE LoadModule(const wchar_t* path);
// True when the library was released; false for null.
bool FreeModule(HMODULE module);
// The exported entry of that name (converted to the ANSI code page), or null.
FARPROC GetModuleProc(HMODULE module, const wchar_t* name);
