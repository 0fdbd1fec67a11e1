#pragma once
// The application's named context menus, shown as toolkit popup menus so
// that they can be customised like the other menus, with their customised
// items stored per menu under "ZYSContextMenuManager".

#include "classlib/List.h"
#include "classlib/Map.h"
#include "classlib/Object.h"
#include "classlib/String.h"

#include <windows.h>

class CWnd;
class CZYSPPopupMenu;

class CZYSPContextMenuManager : public CObject {
public:
    CZYSPContextMenuManager();
    // Destroys the menus it loaded.
    ~CZYSPContextMenuManager() override;
    CZYSPContextMenuManager(const CZYSPContextMenuManager&) = delete;
    CZYSPContextMenuManager& operator=(const CZYSPContextMenuManager&) = delete;

    // Registers the menu resource menuResId (its first sub-menu is the
    // context menu) under the name and id. FALSE for an empty name, a name
    // or id already registered, or a menu that cannot be loaded.
    BOOL AddMenu(LPCTSTR name, UINT menuId, UINT menuResId);

    // (-1, -1) with a window: 5 pixels inside its client area.
    BOOL ShowPopupMenu(UINT menuId, int x, int y, CWnd* wnd, BOOL ownMessage = FALSE);
    // The popup, or null when it is refused or cannot be made.
    CZYSPPopupMenu* ShowPopupMenuImpl(HMENU menu, int x, int y, CWnd* wnd, BOOL ownMessage = FALSE,
                                      BOOL menuNotOwned = FALSE);
    // Modal: runs its own loop until the popup is gone and answers the
    // command chosen, 0 when none.
    UINT TrackPopupMenu(HMENU menu, int x, int y, CWnd* focusWnd);

    HMENU GetMenuById(UINT menuId) const;
    HMENU GetMenuByName(LPCTSTR name, UINT* menuId = nullptr) const;
    void GetMenuNames(CStringList& names) const;

    BOOL LoadState(LPCTSTR profile = nullptr);
    BOOL SaveState(LPCTSTR profile = nullptr);

    // A popup in track mode hands its command here instead of sending it.
    void SetTrackedCommand(UINT command) { m_nLastCommandID = command; }
    BOOL IsTracking() const { return m_bTrackMode; }

private:
    CMap<UINT, UINT, HMENU, HMENU> m_Menus;
    CMap<CString, LPCWSTR, HMENU, HMENU> m_MenuNames;
    BOOL m_bTrackMode = FALSE;
    UINT m_nLastCommandID = 0;
};

// The application's context-menu manager, null while there is none. Not owned.
extern CZYSPContextMenuManager* g_pContextMenuManager;
