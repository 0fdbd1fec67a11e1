#pragma once
// The persistence coordinator of the toolkit, mixed into the application
// object: the registry path of all toolkit state, its version, the main
// window's placement, and the order in which toolbar options, command
// images, every toolbar (the menu bar with its menu layouts), user-defined
// and torn-off toolbars and rebars are loaded and saved.

#include "classlib/Geometry.h"
#include "classlib/String.h"

#include <windows.h>

class CWnd;
class CZYSPFrameImpl;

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
};
