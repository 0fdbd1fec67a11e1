#pragma once
// The context menus of framework windows.

#include <windows.h>

// Pops up the first submenu of menu resource menuId at a screen point, owned
// by the first window up from hWnd that is not a child window, so that the
// chosen command reaches that window as WM_COMMAND. False when the menu
// resource, its submenu or the owner is missing.
bool TrackContextMenu(UINT menuId, int screenX, int screenY, HWND hWnd);
