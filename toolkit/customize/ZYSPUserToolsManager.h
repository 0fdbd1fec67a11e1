#pragma once
// The user tools of the application: the list of tools, the command range
// they take their ids from, the menu item that stands for them, and the
// stored list ("Tools" under "ZYSUserToolsManager").

#include "toolkit/customize/ZYSPUserTool.h"

#include "classlib/List.h"

struct ZYSPUserToolCommands;

class CZYSPUserToolsManager : public CObject {
public:
    // toolClass: CZYSPUserTool or a class derived from it (null: the
    // former). The menus are the Tools page's insertions (0: none).
    CZYSPUserToolsManager(UINT placeholderId, UINT firstId, UINT lastId, CRuntimeClass* toolClass = nullptr,
                          UINT argumentsMenuId = 0, UINT initialDirMenuId = 0);
    ~CZYSPUserToolsManager() override;
    CZYSPUserToolsManager(const CZYSPUserToolsManager&) = delete;
    CZYSPUserToolsManager& operator=(const CZYSPUserToolsManager&) = delete;

    // Null when the range is full or invalid.
    CZYSPUserTool* CreateNewTool();
    // Deletes the tool and every toolbar button of its command.
    BOOL RemoveTool(CZYSPUserTool* tool);
    BOOL MoveToolUp(CZYSPUserTool* tool);
    BOOL MoveToolDown(CZYSPUserTool* tool);
    CZYSPUserTool* FindTool(UINT id) const;
    BOOL InvokeTool(UINT id);

    // A stored list holding anything but tools of the tool class is refused
    // and leaves no tools.
    BOOL LoadState(LPCTSTR profile = nullptr);
    BOOL SaveState(LPCTSTR profile = nullptr);

    const CObList& GetUserTools() const { return m_lstUserTools; }
    int GetMaxTools() const { return IsRangeValid() ? static_cast<int>(m_uiLastToolId - m_uiFirstToolId + 1) : 0; }
    UINT GetToolsEntryCmd() const { return m_uiCmdToolsDummy; }
    UINT GetFirstToolId() const { return m_uiFirstToolId; }
    UINT GetLastToolId() const { return m_uiLastToolId; }
    CRuntimeClass* GetToolClass() const { return m_pToolRTC; }
    void SetFilter(LPCTSTR filter, LPCTSTR defaultExt)
    {
        m_strFilter = filter ? filter : L"";
        m_strDefExt = defaultExt ? defaultExt : L"";
    }
    const CString& GetFilter() const { return m_strFilter; }
    const CString& GetDefExt() const { return m_strDefExt; }
    UINT GetArgumentsMenuId() const { return m_uiArgumentsMenuID; }
    UINT GetInitialDirMenuId() const { return m_uiInitialDirMenuID; }

private:
    BOOL IsRangeValid() const { return m_uiFirstToolId != 0 && m_uiFirstToolId <= m_uiLastToolId; }
    void DeleteAllTools();

    CObList m_lstUserTools;   // owns the tools
    UINT m_uiCmdToolsDummy;
    UINT m_uiFirstToolId;
    UINT m_uiLastToolId;
    CRuntimeClass* m_pToolRTC;
    CString m_strFilter;
    CString m_strDefExt;
    UINT m_uiArgumentsMenuID;
    UINT m_uiInitialDirMenuID;
};

// The application's user-tools manager, null while there is none. Not owned.
extern CZYSPUserToolsManager* g_pUserToolsManager;
