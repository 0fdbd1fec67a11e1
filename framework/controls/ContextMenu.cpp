/*
 * Loads a menu for a single popup and frees it after TrackPopupMenu returns, once the menu has
 * closed. The answer tells that the menu was shown, not that a command was chosen.
 */
#include "framework/controls/ContextMenu.h"

#include "classlib/Module.h"

bool TrackContextMenu(UINT menuId, int screenX, int screenY, HWND hWnd)
{
    HWND hOwner = hWnd;
    while (hOwner && (::GetWindowLongPtrW(hOwner, GWL_STYLE) & WS_CHILD))
        hOwner = ::GetParent(hOwner);
    if (!hOwner)
        return false;
    HMENU hMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
    if (!hMenu)
        return false;
    bool shown = false;
    if (HMENU hPopup = ::GetSubMenu(hMenu, 0))
        shown = ::TrackPopupMenu(hPopup, TPM_RIGHTBUTTON, screenX, screenY, 0, hOwner, nullptr) != FALSE;
    ::DestroyMenu(hMenu);
    return shown;
}
