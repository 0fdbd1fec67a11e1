#pragma once
// The toolkit's MDI main frame: its dock manager lays out the bars, the MDI
// client takes the room they leave, the toolkit's filter runs before the
// class library's accelerators, and creation and closing are tied to the
// workspace through the frame implementation.

#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/frames/ZYSPMainClientAreaWnd.h"
#include "toolkit/frames/ZYSPToolkitFrame.h"

#include "classlib/MDIFrameWnd.h"

class CDC;
class COleClientItem;
class CZYSPBaseControlBar;
class CZYSPControlBar;

class CZYSPMDIFrameWnd : public CMDIFrameWnd, public CZYSPToolkitFrame {
    DECLARE_DYNCREATE(CZYSPMDIFrameWnd)
public:
    CZYSPMDIFrameWnd();
    ~CZYSPMDIFrameWnd() override;

    // ---- Virtual operations, in their order ----
    virtual void AdjustDockingLayout(HDWP hdwp = nullptr);
    virtual BOOL OnMoveMiniFrame(CWnd* miniFrame);
    // TRUE when menu went to the menu bar instead of the window.
    virtual BOOL OnSetMenu(HMENU menu);
    // The application's say before a popup shows; FALSE cancels it.
    BOOL OnShowPopupMenu(CWnd* popup) override;
    void OnClosePopupMenu(CWnd* popup) override;
    BOOL OnDrawMenuImage(CDC*, const CObject* /*menuButton*/, const CRect& /*imageRect*/) override { return FALSE; }
    BOOL OnMenuButtonToolHitTest(CObject* /*button*/, TOOLINFOW*) override { return FALSE; }
    BOOL GetToolbarButtonToolTipText(CObject* /*button*/, CString&) override { return FALSE; }
    virtual BOOL OnEraseMDIClientBackground(CDC*) { return FALSE; }
    void OnDrawMenuLogo(CDC*, CWnd* /*popup*/, const CRect& /*bandRect*/) override {}
    BOOL OnTearOffMenu(CWnd* /*popup*/, CZYSPControlBar* /*newBar*/) override { return TRUE; }
    virtual BOOL ShowControlBars(BOOL show);
    virtual void AdjustClientArea();
    virtual COleClientItem* GetActiveInPlaceItem();

    // ---- Overrides ----
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    HMENU GetWindowMenuPopup(HMENU hMenuBar) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) override;
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- Handed to the dock manager ----
    BOOL EnableDocking(DWORD sides) { return m_dockManager.EnableDocking(sides); }
    BOOL EnableAutoHideBars(DWORD sides) { return m_dockManager.EnableAutoHideBars(sides); }
    BOOL AddControlBar(CZYSPBaseControlBar* bar, BOOL tail = TRUE) { return m_dockManager.AddControlBar(bar, tail); }
    BOOL InsertControlBar(CZYSPBaseControlBar* bar, CZYSPBaseControlBar* target, BOOL after = TRUE)
    {
        return m_dockManager.InsertControlBar(bar, target, after);
    }
    void RemoveControlBarFromDockManager(CZYSPBaseControlBar* bar, BOOL destroy = TRUE, BOOL adjustLayout = FALSE,
                                         BOOL autoHide = FALSE)
    {
        m_dockManager.RemoveControlBarFromDockManager(bar, destroy, adjustLayout, autoHide);
    }
    void DockControlBar(CZYSPBaseControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr)
    {
        m_dockManager.DockControlBar(bar, dockBarId, rect);
    }
    CZYSPBaseControlBar* GetControlBar(UINT id) { return m_dockManager.FindBarByID(id, TRUE); }
    void ShowControlBar(CZYSPBaseControlBar* bar, BOOL show, BOOL delay, BOOL activate);
    CZYSPBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL exactBar, CRuntimeClass* runtimeClass)
    {
        return m_dockManager.ControlBarFromPoint(point, sensitivity, exactBar, runtimeClass, FALSE, nullptr);
    }
    BOOL IsPointNearDockBar(CPoint point, DWORD& alignment, BOOL& outer) const
    {
        return m_dockManager.IsPointNearDockBar(point, alignment, outer);
    }

    CZYSPDockManager& GetDockManager() { return m_dockManager; }
    CZYSPFrameImpl& GetFrameImpl() override { return m_Impl; }
    CZYSPMainClientAreaWnd& GetClientArea() { return m_wndClientArea; }
    // One tab per document window above the client, or none.
    void EnableMDITabs(BOOL enable = TRUE) { m_wndClientArea.EnableMDITabs(enable); }
    BOOL AreMDITabsEnabled() const { return m_wndClientArea.AreMDITabsEnabled(); }
    // The menu bar's default menu after a reset of the menus.
    void SetDefaultMenu(HMENU menu) override;
    // The menu the user sees: the menu bar's, else the window's.
    HMENU GetShownMenu() const;
    // The menu bar shows menu now.
    void OnMenuBarMenuChanged(HMENU menu) override;
    // The menu bar shows the active child's buttons while it is maximised.
    void UpdateMenuBarMaximizeMode();
    HMENU GetWindowMenu() const { return m_hmenuWindow; }
    // An extra item of the Window menu that opens a dialog of the windows;
    // command 0 for none. showAlways: also while the window list is short.
    void EnableWindowsDialog(UINT command, LPCWSTR text, BOOL showAlways = FALSE)
    {
        m_uiWindowsDlgMenuId = command;
        m_strWindowsDlgMenuText = text ? text : L"";
        m_bShowWindowsDlgAlways = showAlways;
    }
    UINT GetWindowsDialogCommand() const { return m_uiWindowsDlgMenuId; }
    const CString& GetWindowsDialogText() const { return m_strWindowsDlgMenuText; }
    BOOL IsClosing() const { return m_bClosing; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSizing(UINT side, LPRECT rect);
    afx_msg void OnExitSizeMove();
    afx_msg void OnActivateApp(BOOL active, DWORD threadId);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnWindowPosChanged(WINDOWPOS* windowPos);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMenuChar(UINT character, UINT flags, CMenu* menu);
    afx_msg LRESULT OnToolbarCreateNew(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnToolbarDelete(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateBarMenu(CCmdUI* pCmdUI);
    afx_msg BOOL OnBarCheck(UINT id);
    afx_msg void OnWindowNew();
    // The class library's context help, with the toolbars following the
    // help cursor meanwhile.
    afx_msg void OnContextHelp();

    CZYSPMainClientAreaWnd m_wndClientArea;
    HMENU m_hmenuWindow = nullptr;   // not owned: the Window popup last found
    CZYSPFrameImpl m_Impl;
    CZYSPDockManager m_dockManager;
    BOOL m_bContextHelp = FALSE;
    BOOL m_bDoSubclass = TRUE;
    UINT m_uiWindowsDlgMenuId = 0;
    CString m_strWindowsDlgMenuText;
    BOOL m_bShowWindowsDlgAlways = FALSE;
    BOOL m_bWasMaximized = FALSE;
    BOOL m_bIsMinimized = FALSE;
    BOOL m_bClosing = FALSE;

    DECLARE_MESSAGE_MAP()
};
