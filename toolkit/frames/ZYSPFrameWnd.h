/*
 * Declares a frame window that is both a class library frame and a toolkit frame. The docking
 * calls are inline and go straight to the embedded dock manager, while GetFrameImpl hands the
 * embedded implementation object to toolkit code that knows only the interface. The menu and
 * tooltip hooks have neutral defaults, so a derived frame overrides just the ones it needs.
 */
#pragma once
// The toolkit's single-document frame: its dock manager lays out the bars,
// the view takes the room they leave, and creation and closing are tied to
// the workspace through the frame implementation, as in the MDI frame.

#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/frames/ZYSPToolkitFrame.h"

#include "classlib/FrameWnd.h"

class COleClientItem;
class CZYSPBaseControlBar;

// CFrameWnd has to stay the first base, because the class library calls message handlers through
// member pointers cast to its own command target class.
class CZYSPFrameWnd : public CFrameWnd, public CZYSPToolkitFrame {
    DECLARE_DYNCREATE(CZYSPFrameWnd)
public:
    CZYSPFrameWnd();
    ~CZYSPFrameWnd() override;

    // ---- Virtual operations, in their order ----
    virtual void AdjustDockingLayout(HDWP hdwp = nullptr);
    virtual BOOL OnMoveMiniFrame(CWnd* miniFrame);
    // Places the view on what the bars leave.
    virtual void AdjustClientArea();
    virtual COleClientItem* GetActiveInPlaceItem();
    BOOL OnShowPopupMenu(CWnd* popup) override;
    void OnClosePopupMenu(CWnd* popup) override;
    // The drawing, hit-test and tooltip hooks answer FALSE and leave their output arguments
    // untouched, so a caller must not read those after FALSE.
    BOOL OnDrawMenuImage(CDC*, const CObject*, const CRect&) override { return FALSE; }
    BOOL OnMenuButtonToolHitTest(CObject*, TOOLINFOW*) override { return FALSE; }
    BOOL GetToolbarButtonToolTipText(CObject*, CString&) override { return FALSE; }
    void OnDrawMenuLogo(CDC*, CWnd*, const CRect&) override {}
    // Unlike the hooks above, this one answers TRUE for whatever popup and bar it is given;
    // override it to decide case by case.
    BOOL OnTearOffMenu(CWnd*, CZYSPControlBar*) override { return TRUE; }
    virtual BOOL ShowControlBars(BOOL show);

    // ---- Overrides ----
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    // Default arguments are bound by the static type: a call through a base class pointer takes
    // the defaults declared there, not these.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    // Updates the menu at once, then as the class library does later.
    void DelayUpdateFrameMenu(HMENU hMenuAlt);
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
    // The destroy argument defaults to TRUE, so a caller that wants to go on using the bar must
    // pass FALSE.
    void RemoveControlBarFromDockManager(CZYSPBaseControlBar* bar, BOOL destroy = TRUE, BOOL adjustLayout = FALSE,
                                         BOOL autoHide = FALSE)
    {
        m_dockManager.RemoveControlBarFromDockManager(bar, destroy, adjustLayout, autoHide);
    }
    // The rectangle is passed on here, while the document window's method of the same name drops
    // it.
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

    // The reference points into this frame and must not be kept beyond the frame's lifetime.
    CZYSPDockManager& GetDockManager() { return m_dockManager; }
    CZYSPFrameImpl& GetFrameImpl() override { return m_Impl; }
    void SetDefaultMenu(HMENU menu) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSizing(UINT side, LPRECT rect);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMenuChar(UINT character, UINT flags, CMenu* menu);
    afx_msg LRESULT OnToolbarCreateNew(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnToolbarDelete(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateBarMenu(CCmdUI* pCmdUI);
    // A command handler that returns BOOL can decline: FALSE lets the command go on to other
    // handlers.
    afx_msg BOOL OnBarCheck(UINT id);

    // Members are destroyed in reverse order, so m_dockManager goes before m_Impl. Keep this order
    // if either comes to depend on the other.
    CZYSPFrameImpl m_Impl;
    CZYSPDockManager m_dockManager;
    BOOL m_bContextHelp = FALSE;
    BOOL m_bWasMaximized = FALSE;
    BOOL m_bIsMinimized = FALSE;

    DECLARE_MESSAGE_MAP()
};
