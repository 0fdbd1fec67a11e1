#pragma once
// The command a double-click runs in each registered view of the
// application, stored as "Mouse" under "ZYSMouseManager".

#include "classlib/List.h"
#include "classlib/Map.h"
#include "classlib/Object.h"
#include "classlib/String.h"

class CZYSPMouseManager : public CObject {
    DECLARE_DYNCREATE(CZYSPMouseManager)
public:
    CZYSPMouseManager();
    ~CZYSPMouseManager() override;
    CZYSPMouseManager(const CZYSPMouseManager&) = delete;
    CZYSPMouseManager& operator=(const CZYSPMouseManager&) = delete;

    // Makes a view known by name, with the icon the Mouse page lists it
    // with. FALSE for an empty name or a name or id already registered.
    BOOL AddView(int viewId, LPCTSTR viewName, UINT iconId = 0);

    // 0 when none.
    UINT GetViewDblClickCommand(int viewId) const;
    // Command 0 removes the assignment.
    void SetViewDblClickCommand(int viewId, UINT command);
    UINT GetViewIconID(int viewId) const;
    // -1 when the name is not registered.
    int GetViewIdByName(LPCTSTR viewName) const;
    void GetViewNames(CStringList& names) const;

    // An int32 count, then int32 view id and int32 command per assignment.
    void Serialize(CArchive& ar) override;
    BOOL LoadState(LPCTSTR profile = nullptr);
    BOOL SaveState(LPCTSTR profile = nullptr);

private:
    CMap<CString, LPCWSTR, int, int> m_ViewsNames;
    CMap<int, int, UINT, UINT> m_ViewsToCommands;
    CMap<int, int, UINT, UINT> m_ViewsToIcons;
};

// The application's mouse manager, null while there is none. Not owned.
extern CZYSPMouseManager* g_pMouseManager;
