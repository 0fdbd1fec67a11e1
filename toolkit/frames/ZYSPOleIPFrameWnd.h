#pragma once
// The toolkit's frames of a server active in place: the in-place frames
// (plain and for document objects) host the server's toolkit bars like the
// SDI frame and become the designated menu frame while active, so that the
// server's menus and popups report to them; the container wrapper lends the
// container's frame window a dock manager, so that the server's bars can
// dock there.

#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/frames/ZYSPToolkitFrame.h"

#include "classlib/OleIPFrameWnd.h"

class CZYSPBaseControlBar;

class CZYSPOleCntrFrameWnd : public COleCntrFrameWnd {
    DECLARE_DYNAMIC(CZYSPOleCntrFrameWnd)
public:
    explicit CZYSPOleCntrFrameWnd(COleIPFrameWnd* inPlaceFrame);
    ~CZYSPOleCntrFrameWnd() override;

    // ---- Virtual operations, in their order ----
    // The dock manager's layout, then the container's view on what is left.
    virtual void AdjustDockingLayout(HDWP hdwp = nullptr);
    virtual BOOL OnMoveMiniFrame(CWnd* miniFrame);

    void RecalcLayout(BOOL bNotify = TRUE) override;

    // Binds the dock manager to the window the wrapper is attached to.
    void BindDockManager() { m_dockManager.Create(this); }
    // The server's floating frames and the windows of the dock manager go;
    // the container's own windows stay.
    void DestroyServerBars();

    BOOL EnableDocking(DWORD sides) { return m_dockManager.EnableDocking(sides); }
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
    CZYSPBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL exactBar, CRuntimeClass* runtimeClass)
    {
        return m_dockManager.ControlBarFromPoint(point, sensitivity, exactBar, runtimeClass, FALSE, nullptr);
    }
    BOOL IsPointNearDockBar(CPoint point, DWORD& alignment, BOOL& outer) const
    {
        return m_dockManager.IsPointNearDockBar(point, alignment, outer);
    }
    CZYSPDockManager& GetDockManager() { return m_dockManager; }

    // Idle update of the server's bars in the container.
    LRESULT UpdateServerBars();

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSizing(UINT side, LPRECT rect);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    CZYSPDockManager m_dockManager;
    BOOL m_bInRecalc = FALSE;

    DECLARE_MESSAGE_MAP()
};

// What the two in-place frames do alike; each frame owns one and forwards.
class CZYSPInPlaceFrameCore {
public:
    CZYSPInPlaceFrameCore(COleIPFrameWnd* frame, CZYSPFrameImpl& impl, CZYSPDockManager& dockManager)
        : m_frame(frame), m_impl(impl), m_dockManager(dockManager)
    {
    }

    // WM_ACTIVATE: the frame becomes the designated menu frame while active,
    // and hands that back when it goes inactive.
    void OnActivate(UINT state);
    // The start of WM_DESTROY: as going inactive.
    void OnDestroying();
    // After the class library's layout.
    void RecalcLayout(BOOL notify);
    // After the class library's idle update.
    void OnIdleUpdate();
    BOOL OnCreateControlBars(CFrameWnd* containerFrame);
    BOOL OnShowPopupMenu(CWnd* popup);
    void OnClosePopupMenu(CWnd* popup);
    HWND PreviousMenuFrame() const { return m_hwndPrevMenuFrame; }

private:
    void GiveBackMenuFrame();

    COleIPFrameWnd* m_frame;           // owner, not owned
    CZYSPFrameImpl& m_impl;            // the owner's
    CZYSPDockManager& m_dockManager;   // the owner's
    HWND m_hwndPrevMenuFrame = nullptr;
    BOOL m_bInRecalc = FALSE;
};

class CZYSPOleIPFrameWnd : public COleIPFrameWnd, public CZYSPToolkitFrame {
    DECLARE_DYNCREATE(CZYSPOleIPFrameWnd)
public:
    CZYSPOleIPFrameWnd();
    ~CZYSPOleIPFrameWnd() override;

    // ---- Virtual operations, in their order ----
    virtual void AdjustDockingLayout(HDWP hdwp = nullptr) { m_dockManager.AdjustDockingLayout(hdwp); }
    virtual BOOL OnMoveMiniFrame(CWnd* miniFrame) { return m_dockManager.OnMoveMiniFrame(miniFrame); }
    BOOL OnShowPopupMenu(CWnd* popup) override { return m_core.OnShowPopupMenu(popup); }
    void OnClosePopupMenu(CWnd* popup) override { m_core.OnClosePopupMenu(popup); }
    BOOL OnDrawMenuImage(CDC*, const CObject*, const CRect&) override { return FALSE; }
    BOOL OnMenuButtonToolHitTest(CObject*, TOOLINFOW*) override { return FALSE; }
    BOOL GetToolbarButtonToolTipText(CObject*, CString&) override { return FALSE; }
    void OnDrawMenuLogo(CDC*, CWnd*, const CRect&) override {}
    BOOL OnTearOffMenu(CWnd*, CZYSPControlBar*) override { return TRUE; }

    // ---- Overrides ----
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc) override;
    using COleIPFrameWnd::OnCreateControlBars;

    CZYSPDockManager& GetDockManager() { return m_dockManager; }
    CZYSPFrameImpl& GetFrameImpl() override { return m_Impl; }
    void SetDefaultMenu(HMENU menu) override { m_Impl.SetDefaultMenu(menu); }
    HWND GetPreviousMenuFrame() const { return m_core.PreviousMenuFrame(); }

protected:
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateBarMenu(CCmdUI* pCmdUI) { ZYSPUpdateBarCommand(m_dockManager, pCmdUI); }
    afx_msg BOOL OnBarCheck(UINT id) { return ZYSPToggleBarCommand(m_dockManager, id); }

    CZYSPFrameImpl m_Impl;
    CZYSPDockManager m_dockManager;
    BOOL m_bContextHelp = FALSE;
    CZYSPInPlaceFrameCore m_core;

    DECLARE_MESSAGE_MAP()
};

class CZYSPOleDocIPFrameWnd : public COleDocIPFrameWnd, public CZYSPToolkitFrame {
    DECLARE_DYNCREATE(CZYSPOleDocIPFrameWnd)
public:
    CZYSPOleDocIPFrameWnd();
    ~CZYSPOleDocIPFrameWnd() override;

    // ---- Virtual operations, in their order ----
    virtual void AdjustDockingLayout(HDWP hdwp = nullptr) { m_dockManager.AdjustDockingLayout(hdwp); }
    virtual BOOL OnMoveMiniFrame(CWnd* miniFrame) { return m_dockManager.OnMoveMiniFrame(miniFrame); }
    BOOL OnShowPopupMenu(CWnd* popup) override { return m_core.OnShowPopupMenu(popup); }
    void OnClosePopupMenu(CWnd* popup) override { m_core.OnClosePopupMenu(popup); }
    BOOL OnDrawMenuImage(CDC*, const CObject*, const CRect&) override { return FALSE; }
    BOOL OnMenuButtonToolHitTest(CObject*, TOOLINFOW*) override { return FALSE; }
    BOOL GetToolbarButtonToolTipText(CObject*, CString&) override { return FALSE; }
    void OnDrawMenuLogo(CDC*, CWnd*, const CRect&) override {}
    BOOL OnTearOffMenu(CWnd*, CZYSPControlBar*) override { return TRUE; }

    // ---- Overrides ----
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc) override;
    using COleDocIPFrameWnd::OnCreateControlBars;

    CZYSPDockManager& GetDockManager() { return m_dockManager; }
    CZYSPFrameImpl& GetFrameImpl() override { return m_Impl; }
    void SetDefaultMenu(HMENU menu) override { m_Impl.SetDefaultMenu(menu); }
    HWND GetPreviousMenuFrame() const { return m_core.PreviousMenuFrame(); }

protected:
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateBarMenu(CCmdUI* pCmdUI) { ZYSPUpdateBarCommand(m_dockManager, pCmdUI); }
    afx_msg BOOL OnBarCheck(UINT id) { return ZYSPToggleBarCommand(m_dockManager, id); }

    CZYSPFrameImpl m_Impl;
    CZYSPDockManager m_dockManager;
    BOOL m_bContextHelp = FALSE;
    CZYSPInPlaceFrameCore m_core;

    DECLARE_MESSAGE_MAP()
};
