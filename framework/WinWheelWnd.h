#pragma once
// CQVWinWheelWnd: the round window of middle-button autoscrolling. It sits
// where the button was pressed, holds the mouse, and on each tick scrolls
// its owner view by the cursor's distance from that point.

#include "classlib/Wnd.h"

// The framework cursor nId (an autoscroll cursor image kept as RCDATA),
// made once and kept for the run; null when the resource is missing.
HCURSOR LoadFrameworkCursor(UINT nId);

class CQVWinWheelWnd : public CWnd {
public:
    static constexpr UINT_PTR kTimerId = 1968;
    static constexpr UINT kTimerPeriod = 10;   // ms
    static constexpr int kSize = 30;
    static constexpr int kHalf = 15;
    static constexpr int kImageSize = 26;
    // Cursor distances below this, on an axis, do not scroll.
    static constexpr int kDeadZone = 5;
    static constexpr int kDivisor = 8;

    // Starts autoscrolling pOwner in the allowed directions at the cursor;
    // null when neither is allowed or the window cannot be made. The
    // window deletes itself when it goes.
    static CQVWinWheelWnd* Start(CWnd* pOwner, bool bVertical, bool bHorizontal);

    // The scroll of one tick for the cursor at cursor (owner client
    // coordinates) against origin, in the allowed directions.
    static CPoint TickStep(CPoint cursor, CPoint origin, bool bVertical, bool bHorizontal);
    // The cursor resource of a tick's step.
    static UINT CursorFor(CPoint step, bool bVertical, bool bHorizontal);

    // Where autoscrolling started, in owner client coordinates.
    CPoint GetOrigin() const { return m_ptOrigin; }
    int GetImageOffset() const { return m_nImageOffset; }
    // Null once the owner's window is gone.
    CWnd* GetOwnerWnd() const { return CWnd::FromHandlePermanent(m_hOwner); }
    // Ticks of the timer so far.
    int GetTicks() const { return m_nTicks; }

    void PostNcDestroy() override { delete this; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    CQVWinWheelWnd() = default;
    ~CQVWinWheelWnd() override;
    bool Open(CWnd* pOwner);
    // Capture, timer and window go; the cursor goes back where it was pressed.
    void Stop();

    HWND m_hOwner = nullptr;    // the owner may go first: reached through its window
    CPoint m_ptOrigin{0, 0};
    bool m_bVerticalOff = true;
    bool m_bHorizontalOff = true;
    UINT_PTR m_nTimer = 0;
    HBITMAP m_hBitmap = nullptr;   // owned: bitmap 905
    int m_nImageOffset = 0;
    UINT m_nCursor = 0;
    bool m_bStopping = false;
    int m_nTicks = 0;
};
