#pragma once
// Thin calls into the shell and the common controls.

#include <windows.h>

#include <string>

// Opens a file or link with the shell's "open" verb; false for an empty
// path or when the shell refuses (a result of 32 or less).
bool OpenWithShell(const std::wstring& path, const std::wstring& parameters, int showCommand);

// The raster library's type name of a clipboard picture format: CF_BITMAP
// "BMP", CF_TIFF "TIFF", CF_DIB "DIB"; false for other formats. The library
// takes type names as 8-bit text.
bool GetClipboardImageTypeName(UINT format, std::string& name);

// Shows or hides the current drag image without locking the window.
bool ShowDragImage(bool show);
