#pragma once
// CQVScrollerBar: a control bar of a document frame that hosts one scroll-bar
// control. The frame's views scroll through it (the page frame hands its
// control out), and the control's scroll messages go on to the bar's owner.

#include "classlib/ControlBar.h"
#include "classlib/Controls.h"

#include <memory>

class CQVScrollerBar : public CControlBar {
    DECLARE_DYNAMIC(CQVScrollerBar)
public:
    // Across the bar: the control leaves this much of the bar's thickness free.
    static constexpr int kMargin = 4;
    // Kept free at the start of a horizontal bar (room for the frame's own items).
    static constexpr int kFreeStart = 18 + 100;
    // The control's id inside the bar.
    static constexpr UINT kControlId = 100;

    CQVScrollerBar();
    ~CQVScrollerBar() override;

    // dwStyle: CBRS_* alignment and window styles; the bar style keeps CBRS_ALL.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    // Null until the bar's window exists.
    CScrollBar* GetScrollBarCtrl() const { return m_pScrollBar.get(); }
    bool IsVertical() const { return (m_dwStyle & (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)) != 0; }

    // Full length along its side, a scroll bar's thickness (plus the margin
    // when horizontal) across.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

private:
    // Places the control for the bar's current client rectangle.
    void PlaceControl(const CRect& client);

    std::unique_ptr<CScrollBar> m_pScrollBar;   // owned; its window is the bar's child
    CRect m_rectLastClient{0, 0, 0, 0};
};
