#pragma once
// The menu store: for each menu handle, the layout of the bar last built
// from it, kept as the bar's archive in a private temporary file that the
// system deletes when its handle closes (also when the process dies).

#include "classlib/Map.h"

#include <windows.h>

class CZYSPToolBar;

class CMenuHash {
public:
    CMenuHash();
    // Leaves the handles open: the system closes, and so deletes, the files
    // when the process ends.
    virtual ~CMenuHash();
    CMenuHash(const CMenuHash&) = delete;
    CMenuHash& operator=(const CMenuHash&) = delete;

    // FALSE for a bar without buttons (an older layout stays) and when the
    // file cannot be made or written (the menu then has no layout).
    BOOL SaveMenuBar(HMENU hMenu, CZYSPToolBar* pBar);
    // FALSE without a layout or when it cannot be read; the bar may then be
    // partly loaded and is rebuilt from its menu by the caller.
    BOOL LoadMenuBar(HMENU hMenu, CZYSPToolBar* pBar) const;
    // Forgets the menu and deletes its file; FALSE when it had none.
    BOOL RemoveMenu(HMENU hMenu);

    BOOL HasLayout(HMENU hMenu) const;

private:
    CMap<HMENU, HMENU, HANDLE, HANDLE> m_StoredMenues{10};
};

// The application's one store.
CMenuHash& ZYSPMenuStore();
