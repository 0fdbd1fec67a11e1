#pragma once
// The toolkit's document frame inside a toolkit MDI frame. It embeds its own
// dock manager, so bars dock inside a document window (where they cannot
// float), and is activated without flicker.

#include "toolkit/docking/ZYSPDockManager.h"

#include "classlib/MDIFrameWnd.h"

class CZYSPBaseControlBar;
class CZYSPMDIFrameWnd;

class CZYSPMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CZYSPMDIChildWnd)
public:
    CZYSPMDIChildWnd() = default;

    // ---- Virtual operations, in their order ----
    virtual void AdjustDockingLayout(HDWP hdwp = nullptr);
    virtual BOOL OnMoveMiniFrame(CWnd* miniFrame);
    virtual CString GetFrameText() const;
    virtual HICON GetFrameIcon() const;

    // ---- Overrides ----
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // ---- Handed to the dock manager ----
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
    CZYSPBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL exactBar, CRuntimeClass* runtimeClass)
    {
        return m_dockManager.ControlBarFromPoint(point, sensitivity, exactBar, runtimeClass);
    }
    BOOL IsPointNearDockBar(CPoint point, DWORD& alignment, BOOL& outer) const
    {
        return m_dockManager.IsPointNearDockBar(point, alignment, outer);
    }
    BOOL EnableDocking(DWORD sides) { return m_dockManager.EnableDocking(sides); }
    void AdjustClientArea();
    // Bars in a document window never float; the rectangle is not used.
    void DockControlBar(CZYSPBaseControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);

    CZYSPDockManager& GetDockManager() { return m_dockManager; }
    CZYSPMDIFrameWnd* GetToolkitMDIFrame() const { return m_pMDIFrame; }
    void SetClosingTab(BOOL closing) { m_bToBeDestroyed = closing; }
    BOOL IsClosingTab() const { return m_bToBeDestroyed; }

    // Bars may float out of document windows; off in this program.
    static BOOL m_bEnableFloatingBars;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSizing(UINT side, LPRECT rect);
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetIcon(WPARAM wParam, LPARAM lParam);
    afx_msg void OnWindowPosChanged(WINDOWPOS* windowPos);
    // The MDI frame's tabs follow this window's title and icon.
    void UpdateClientTabs();

    CZYSPMDIFrameWnd* m_pMDIFrame = nullptr;   // not owned
    BOOL m_bToBeDestroyed = FALSE;
    CZYSPDockManager m_dockManager;

    DECLARE_MESSAGE_MAP()
};
