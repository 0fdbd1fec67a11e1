#pragma once
// The toolbar on an auto-hide strip that carries the button of one
// auto-hidden pane. It lives exactly as long as its pane is auto-hidden,
// slides the pane out when the cursor rests on the button for the hover
// delay, and deletes itself with its window.

#include "toolkit/commandbars/ZYSPControlBar.h"

#include "classlib/List.h"

class CZYSPAutoHideButton;
class CZYSPDockingControlBar;

class CZYSPAutoHideToolBar : public CZYSPControlBar {
    DECLARE_DYNCREATE(CZYSPAutoHideToolBar)
public:
    CZYSPAutoHideToolBar() = default;
    ~CZYSPAutoHideToolBar() override;

    // ---- Overrides ----
    // The window takes its button's size; answers it.
    CSize StretchBar(int length, BOOL vertical) override;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    // Active: the other toolbars of its group in the row lose the flag and
    // the strip is laid out again.
    void SetActiveInGroup(BOOL active) override;

    // ---- Operations ----
    // Null unless pane is a docking pane and its button could be made.
    CZYSPAutoHideButton* AddAutoHideWindow(CZYSPDockingControlBar* pane, DWORD alignment);
    // The last button gone, the toolbar leaves its strip and destroys itself.
    BOOL RemoveAutoHideWindow(CZYSPDockingControlBar* pane);
    void UnsetAutoHideMode(CZYSPDockingControlBar* tabbedBar);
    BOOL ShowAutoHideWindow(CZYSPDockingControlBar* pane, BOOL show, BOOL delay);
    // The strip shows the toolbar while a button is visible.
    void UpdateVisibility();
    int GetVisibleButtonCount() const;
    CZYSPAutoHideButton* ButtonFromPoint(CPoint clientPoint) const;
    CZYSPDockingControlBar* GetFirstPane() const;
    CZYSPAutoHideButton* FindButton(const CZYSPDockingControlBar* pane) const;

    BOOL IsActiveInGroup() const { return m_bActiveInGroup; }
    BOOL IsHoverPending() const { return m_bReadyToDisplayAHWnd; }
    const CObList& GetButtons() const { return m_lstAutoHideButtons; }

    // How long the cursor rests on a button before its pane slides out.
    static int m_nShowAHWndDelay;
    // The class of the buttons made for the panes.
    static CRuntimeClass* m_pAutoHideButtonRTC;
    static const UINT kHoverTimer = 1;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnPaint();
    afx_msg void OnNcDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void PostNcDestroy() override { delete this; }

    void KillHoverTimer();

    CObList m_lstAutoHideButtons;   // owned CZYSPAutoHideButton
    BOOL m_bReadyToDisplayAHWnd = FALSE;
    UINT_PTR m_nDisplayAHWndTimerID = 0;

    DECLARE_MESSAGE_MAP()
};
