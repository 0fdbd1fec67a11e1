#pragma once
// The bar ids of menus that can be torn off into floating toolbars, handed
// out from a range, and their encoding in a menu item's text: character 1,
// the id in decimal, character 1, then the visible text.

#include "classlib/Array.h"
#include "classlib/Object.h"
#include "classlib/String.h"

#include <windows.h>

class CZYSPTearOffManager : public CObject {
public:
    CZYSPTearOffManager();
    ~CZYSPTearOffManager() override;
    CZYSPTearOffManager(const CZYSPTearOffManager&) = delete;
    CZYSPTearOffManager& operator=(const CZYSPTearOffManager&) = delete;

    // The ids handed out; FALSE for an empty or reversed range.
    BOOL Initialize(UINT firstId, UINT lastId);

    // 0 when the range is not set or every id is in use.
    UINT GetFreeTearOffID();
    void SetInUse(UINT id, BOOL inUse = TRUE);
    // With a menu, releases the ids of its items (sub-menus included);
    // answers the number of items of the menu.
    int Reset(HMENU menu);
    // Gives every MF_MENUBARBREAK sub-menu item without an id a free one.
    void SetupTearOffMenus(HMENU menu);

    static UINT ExtractTearOffID(CString& text);
    static void EncodeTearOffID(UINT id, CString& text);

    UINT GetFirstId() const { return m_uiTearOffMenuFirst; }
    UINT GetLastId() const { return m_uiTearOffMenuLast; }
    int GetUseCount(UINT id) const;

private:
    BOOL IsRangeSet() const
    {
        return m_uiTearOffMenuFirst != 0 && m_uiTearOffMenuLast != 0 && m_uiTearOffMenuFirst <= m_uiTearOffMenuLast;
    }

    UINT m_uiTearOffMenuFirst = 0;
    UINT m_uiTearOffMenuLast = 0;
    CUIntArray m_arTearOffIDsUsage;   // one use count per id of the range
};

// The application's tear-off manager, null while there is none. Not owned.
extern CZYSPTearOffManager* g_pTearOffManager;
