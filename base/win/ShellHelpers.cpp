/*
 * Wraps single shell, clipboard and drag-image calls and turns their results into plain bools.
 */
#include "ShellHelpers.h"

#include <commctrl.h>
#include <shellapi.h>

bool OpenWithShell(const std::wstring& path, const std::wstring& parameters, int showCommand)
{
    if (path.empty())
        return false;
    HINSTANCE result = ShellExecuteW(nullptr, L"open", path.c_str(),
        parameters.empty() ? nullptr : parameters.c_str(), nullptr, showCommand);
    // The returned HINSTANCE is a status number rather than a real module handle, so it is
    // compared as an integer.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

// For an unlisted format name is left untouched, so callers must test the result before using it.
bool GetClipboardImageTypeName(UINT format, std::string& name)
{
    switch (format) {
    case CF_BITMAP: name = "BMP"; return true;
    case CF_TIFF: name = "TIFF"; return true;
    case CF_DIB: name = "DIB"; return true;
    default: return false;
    }
}

bool ShowDragImage(bool show)
{
    return ImageList_DragShowNolock(show ? TRUE : FALSE) != 0;
}
