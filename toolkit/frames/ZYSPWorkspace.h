#pragma once
// The persistence coordinator of the toolkit, mixed into the application
// object: the registry path of all toolkit state, its version, the main
// window's placement, and the order in which toolbar options, command
// images, every toolbar (the menu bar with its menu layouts), user-defined
// and torn-off toolbars and rebars are loaded and saved.

#include "classlib/Geometry.h"
#include "classlib/String.h"

#include <windows.h>

#include <memory>

struct CRuntimeClass;
class CWnd;
class CZYSPContextMenuManager;
class CZYSPFrameImpl;
class CZYSPKeyboardManager;
class CZYSPMouseManager;
class CZYSPTearOffManager;
class CZYSPUserToolsManager;

class CZYSPWorkspace {
public:
    // resourceUpdate: toolbars whose resource gained buttons reset their
    // images after loading.
    explicit CZYSPWorkspace(BOOL resourceUpdate = FALSE);
    virtual ~CZYSPWorkspace();
    CZYSPWorkspace(const CZYSPWorkspace&) = delete;
    CZYSPWorkspace& operator=(const CZYSPWorkspace&) = delete;

    // ---- Virtual operations, in their order ----
    virtual void OnReserved(LPVOID) {}
    // Always TRUE: a piece that cannot be read keeps its built-in state.
    virtual BOOL LoadState(LPCTSTR section = nullptr, CZYSPFrameImpl* frameImpl = nullptr);
    // Deletes the workspace key with everything below it.
    virtual BOOL CleanState(LPCTSTR section = nullptr);
    // FALSE only when saving is disabled.
    virtual BOOL SaveState(LPCTSTR section = nullptr, CZYSPFrameImpl* frameImpl = nullptr);
    virtual BOOL OnViewDoubleClick(CWnd* view, int viewId);
    virtual BOOL ShowPopupMenu(UINT menuResId, const CPoint& point, CWnd* wnd);
    virtual BOOL OnWorkspaceHelp(CWnd* wnd, const DWORD* helpIds);
    virtual BOOL SaveFrameState(CZYSPFrameImpl* frameImpl) { return SaveState(nullptr, frameImpl); }
    // The application may delete the stored state and import defaults here.
    virtual void OnBeforeLoadState() {}
    virtual void OnAfterLoadState() {}
    virtual void OnBeforeSaveState() {}
    virtual void OnAfterSaveState() {}
    // TRUE only when the rectangle, the flags and the show command all read.
    virtual BOOL LoadWindowPlacement(CRect& rect, int& flags, int& showCmd);
    virtual BOOL SaveWindowPlacement(const CRect& rect, int flags, int showCmd);

    // ---- Plain operations ----
    // The workspace path, with subSection and a backslash when one is given.
    CString GetRegSectionPath(LPCTSTR subSection = nullptr) const;
    static CZYSPWorkspace* GetWorkspace();
    void SetRegistryBase(LPCTSTR section) { m_strRegSection = section ? section : L""; }
    const CString& GetRegistryBase() const { return m_strRegSection; }
    int GetDataVersionMajor() const { return m_iSavedVersionMajor; }
    int GetDataVersionMinor() const { return m_iSavedVersionMinor; }
    void EnableSaving(BOOL enable) { m_bSaveEnabled = enable; }
    void SetOnlyThisFrame(BOOL only) { m_bLoadSaveFrameBarsOnly = only; }
    void SetResetImages(BOOL reset) { m_bForceImageReset = reset; }

    // ---- The customisation managers the application asks for ----
    // Each is made once, kept until the workspace goes, and loaded and
    // saved with the rest of the state. FALSE when it exists already.
    BOOL InitMouseManager();
    BOOL InitContextMenuManager();
    BOOL InitKeyboardManager();
    // Tools take their ids from firstId to lastId and stand in the menus
    // for the item placeholderId; toolClass derives from CZYSPUserTool
    // (null: that class); the menus are the Tools page's insertions.
    BOOL EnableUserTools(UINT placeholderId, UINT firstId, UINT lastId, CRuntimeClass* toolClass = nullptr,
                         UINT argumentsMenuId = 0, UINT initialDirMenuId = 0);
    // Menus marked MF_MENUBARBREAK can be torn off with ids of this range.
    BOOL EnableTearOffMenus(UINT firstId, UINT lastId);

private:
    // Whether a bar belongs to the frame that is loaded or saved.
    BOOL IsBarOfFrame(CWnd* bar, CZYSPFrameImpl* frameImpl) const;

    CString m_strRegSection = L"ZYSWorkspace";
    int m_iSavedVersionMajor = -1;
    int m_iSavedVersionMinor = -1;
    BOOL m_bLoadSaveFrameBarsOnly = FALSE;
    BOOL m_bSaveEnabled = TRUE;
    BOOL m_bResourceUpdate = FALSE;
    BOOL m_bForceImageReset = FALSE;
    std::unique_ptr<CZYSPMouseManager> m_mouseManager;
    std::unique_ptr<CZYSPContextMenuManager> m_contextMenuManager;
    std::unique_ptr<CZYSPKeyboardManager> m_keyboardManager;
    std::unique_ptr<CZYSPUserToolsManager> m_userToolsManager;
    std::unique_ptr<CZYSPTearOffManager> m_tearOffManager;
};
