#pragma once
// The picture loader of the open-file dialogs' preview: a picture file as a
// 32-bit top-down DIB section.

#include <windows.h>

#include <string>

class RasterLibrary;

// Null when the raster library is not loaded or gives no picture; a file it
// cannot read gives its placeholder. The caller owns the bitmap.
HBITMAP LoadPreviewBitmap(const std::wstring& path);
// The same through a library of one's choosing.
HBITMAP LoadPreviewBitmap(const std::wstring& path, const RasterLibrary& library);
