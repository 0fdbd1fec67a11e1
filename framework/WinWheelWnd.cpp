/*
 * Scrolls an owner view continuously while a small popup window holds focus and the mouse capture.
 * Start creates the object and Open its window and timer; each tick turns the cursor's distance
 * from the origin into a scroll step for the owner and a matching cursor shape. A button, a key,
 * or the loss of focus or capture leads to Stop, which destroys the window and with it the object.
 */
#include "framework/WinWheelWnd.h"

#include "framework/View.h"
#include "framework/res/FrameworkResource.h"

#include "classlib/DC.h"
#include "classlib/Module.h"

#include <cstdlib>
#include <map>

BEGIN_MESSAGE_MAP(CQVWinWheelWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    AFX_MOUSE(WM_LBUTTONDOWN, OnButtonDown)
    AFX_MOUSE(WM_RBUTTONDOWN, OnButtonDown)
    AFX_MOUSE(WM_MBUTTONDOWN, OnButtonDown)
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

HCURSOR LoadFrameworkCursor(UINT nId)
{
    // Interface thread only; the cursors live as long as the program.
    static std::map<UINT, HCURSOR> made;
    if (auto found = made.find(nId); found != made.end())
        return found->second;
    HCURSOR hCursor = AfxLoadCursorImage(nId);
    // A failed load is not kept, so the next call tries the resource again.
    if (hCursor)
        made[nId] = hCursor;
    return hCursor;
}

CQVWinWheelWnd::~CQVWinWheelWnd()
{
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
}

CQVWinWheelWnd* CQVWinWheelWnd::Start(CWnd* pOwner, bool bVertical, bool bHorizontal)
{
    if (!pOwner || !pOwner->GetSafeHwnd() || (!bVertical && !bHorizontal))
        return nullptr;
    auto* pWnd = new CQVWinWheelWnd;
    pWnd->m_bVerticalOff = !bVertical;
    pWnd->m_bHorizontalOff = !bHorizontal;
    if (!pWnd->Open(pOwner)) {
        // Once a window exists, DestroyWindow leads to PostNcDestroy, which deletes the object; a
        // plain delete is right only when no window was made.
        if (pWnd->GetSafeHwnd())
            pWnd->DestroyWindow();   // deletes it
        else
            delete pWnd;
        return nullptr;
    }
    return pWnd;
}

bool CQVWinWheelWnd::Open(CWnd* pOwner)
{
    m_hOwner = pOwner->GetSafeHwnd();
    // The bitmap is a row of 26-pixel images: offset 0 for both directions, 26 for horizontal
    // only, 52 for vertical only.
    m_nImageOffset = !m_bVerticalOff && !m_bHorizontalOff ? 0 : (!m_bVerticalOff ? 2 * kImageSize : kImageSize);
    m_hBitmap = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_AUTOSCROLL_ORIGIN),
                                                  IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    LPCWSTR className = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursorW(nullptr, IDC_ARROW),
                                            (HBRUSH)(COLOR_WINDOW + 1));
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The cursor moves by half the window to what becomes the window's corner and the origin: from
    // (400, 300) to (385, 285) on the screen, so the first distance is zero.
    cursor.Offset(-kHalf, -kHalf);
    ::SetCursorPos(cursor.x, cursor.y);
    m_ptOrigin = cursor;
    pOwner->ScreenToClient(&m_ptOrigin);
    CWnd* pTop = pOwner->GetTopLevelParent();
    if (!CreateEx(WS_EX_TOOLWINDOW, className, L"", WS_POPUP | WS_CLIPSIBLINGS, cursor.x, cursor.y, kSize, kSize,
                  pTop ? pTop->GetSafeHwnd() : nullptr, nullptr))
        return false;
    SetWindowRgn(::CreateEllipticRgn(2, 2, 29, 29), FALSE);   // the window owns the region
    ShowWindow(SW_SHOW);
    SetFocus();
    SetCapture();
    m_nTimer = SetTimer(kTimerId, kTimerPeriod);
    return m_nTimer != 0;
}

CPoint CQVWinWheelWnd::TickStep(CPoint cursor, CPoint origin, bool bVertical, bool bHorizontal)
{
    int dx = cursor.x - origin.x;
    int dy = cursor.y - origin.y;
    if (std::abs(dx) < kDeadZone || !bHorizontal)
        dx = 0;
    if (std::abs(dy) < kDeadZone || !bVertical)
        dy = 0;
    // Division truncates towards zero, so a step needs 8 pixels although the dead zone ends at 5:
    // a distance of (20, -7) gives (2, 0).
    return CPoint(dx / kDivisor, dy / kDivisor);
}

UINT CQVWinWheelWnd::CursorFor(CPoint step, bool bVertical, bool bHorizontal)
{
    // At rest the cursor shows the allowed directions instead of a movement.
    if (step.x == 0 && step.y == 0) {
        if (bHorizontal && !bVertical)
            return IDC_AUTOSCROLL_HORZ;
        if (bVertical && !bHorizontal)
            return IDC_AUTOSCROLL_VERT;
        return IDC_AUTOSCROLL_ALL;
    }
    if (step.y < 0)
        return step.x > 0 ? IDC_AUTOSCROLL_UP_RIGHT : (step.x < 0 ? IDC_AUTOSCROLL_UP_LEFT : IDC_AUTOSCROLL_UP);
    if (step.y > 0)
        return step.x > 0 ? IDC_AUTOSCROLL_DOWN_RIGHT : (step.x < 0 ? IDC_AUTOSCROLL_DOWN_LEFT : IDC_AUTOSCROLL_DOWN);
    return step.x > 0 ? IDC_AUTOSCROLL_RIGHT : IDC_AUTOSCROLL_LEFT;
}

void CQVWinWheelWnd::OnPaint()
{
    CPaintDC dc(this);
    // Tested only after CPaintDC is made, because that validates the window; otherwise WM_PAINT
    // would keep coming.
    if (!m_hBitmap)
        return;
    HDC memory = ::CreateCompatibleDC(dc.GetSafeHdc());
    HGDIOBJ old = ::SelectObject(memory, m_hBitmap);
    const int at = (kSize - kImageSize) / 2;
    ::BitBlt(dc.GetSafeHdc(), at, at, kImageSize, kImageSize, memory, m_nImageOffset, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

void CQVWinWheelWnd::OnTimer(UINT_PTR nIDEvent)
{
    CWnd* pOwner = GetOwnerWnd();
    if (nIDEvent != kTimerId || !pOwner)
        return;
    ++m_nTicks;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    pOwner->ScreenToClient(&cursor);
    const CPoint step = TickStep(cursor, m_ptOrigin, !m_bVerticalOff, !m_bHorizontalOff);
    if (auto* pView = dynamic_cast<CQVView*>(pOwner); pView && (step.x != 0 || step.y != 0))
        pView->AutoScroll(step.x, step.y);
    // Set on each tick because a window with the capture gets no WM_SETCURSOR as the mouse moves.
    m_nCursor = CursorFor(step, !m_bVerticalOff, !m_bHorizontalOff);
    if (HCURSOR hCursor = LoadFrameworkCursor(m_nCursor))
        ::SetCursor(hCursor);
}

BOOL CQVWinWheelWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    // m_nCursor is 0 until the first tick, which gives the arrow.
    HCURSOR hCursor = m_nCursor ? LoadFrameworkCursor(m_nCursor) : nullptr;
    ::SetCursor(hCursor ? hCursor : ::LoadCursorW(nullptr, IDC_ARROW));
    return TRUE;
}

void CQVWinWheelWnd::OnButtonDown(UINT, CPoint)
{
    Stop();
}

void CQVWinWheelWnd::OnKeyDown(UINT, UINT, UINT)
{
    Stop();
}

void CQVWinWheelWnd::OnKillFocus(CWnd*)
{
    Stop();
}

void CQVWinWheelWnd::OnCaptureChanged(CWnd*)
{
    // Another window took the mouse: nothing scrolls on without it.
    Stop();
}

void CQVWinWheelWnd::Stop()
{
    if (m_bStopping || !m_hWnd)
        return;
    // ReleaseCapture and DestroyWindow send messages whose handlers call Stop again; the flag
    // makes those calls return at once.
    m_bStopping = true;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (m_nTimer)
        KillTimer(m_nTimer);
    m_nTimer = 0;
    // Adds back the half window that Open took off, counted from where the cursor is now.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ::SetCursorPos(cursor.x + kHalf, cursor.y + kHalf);
    if (m_hOwner && ::IsWindow(m_hOwner))
        ::InvalidateRect(m_hOwner, nullptr, TRUE);
    // Has to come last: the object is deleted in PostNcDestroy, so no member may be used
    // afterwards.
    DestroyWindow();
}
