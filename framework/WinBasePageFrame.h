#pragma once
// CQVWinBasePageFrame: the page frame of a document frame. It owns the two
// scroller bars whose scroll-bar controls the frame's views use as their
// scroll bars.

#include "framework/ScrollerBar.h"

class CQVWinBasePageFrame {
public:
    // Ids of the scroller bars in their frame.
    static constexpr UINT kHorzBarId = 100;
    static constexpr UINT kVertBarId = 101;

    CQVWinBasePageFrame() = default;
    virtual ~CQVWinBasePageFrame() = default;
    CQVWinBasePageFrame(const CQVWinBasePageFrame&) = delete;
    CQVWinBasePageFrame& operator=(const CQVWinBasePageFrame&) = delete;

    // The scroll-bar control inside each scroller bar, or null.
    virtual CScrollBar* GetHorzScrollBar();
    virtual CScrollBar* GetVertScrollBar();
    // A window standing for the page; none in this framework.
    virtual CWnd* GetPageWindow() { return nullptr; }
    // Told of a page change; nothing to do here.
    virtual void OnPageChanged(int /*nPage*/) {}

    // The vertical scroller bar, then the horizontal one, as children of
    // pFrame; FALSE when either cannot be made.
    BOOL CreateScrollBars(CWnd* pFrame, int nMode);

    CQVScrollerBar& GetHorzScrollerBar() { return m_wndHorzBar; }
    CQVScrollerBar& GetVertScrollerBar() { return m_wndVertBar; }
    int GetScrollBarMode() const { return m_nScrollBarMode; }

protected:
    CQVScrollerBar m_wndHorzBar;
    CQVScrollerBar m_wndVertBar;
    int m_nScrollBarMode = 0;
};
