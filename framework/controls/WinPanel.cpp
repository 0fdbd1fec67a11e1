/*
 * Turns window messages into panel operations, and paints and scrolls on the panel's behalf.
 * OnWndMsg is the entry point: mouse and key operations that decline fall back to the default
 * handling, and messages it does not list go to CWnd. WM_SIZE prepares the bitmap that Paint later
 * draws into, so painting before the first non-empty size shows nothing. Scroll bar and wheel both
 * end in OnVScroll, which stores the new position and then has the panel scroll by the difference.
 */
#include "framework/controls/WinPanel.h"

#include "framework/controls/ContextMenu.h"

#include "base/graphics/GdiPlusDraw.h"
#include "classlib/WinThread.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CQVWinPanel, CWnd)

namespace {

constexpr int kWheelNotch = 120;

CPoint ClientPoint(LPARAM lParam)
{
    // The casts keep the sign: with the mouse captured and 5 pixels left of the client, the low
    // word is 65531 and must become -5.
    return CPoint((short)LOWORD(lParam), (short)HIWORD(lParam));
}

}  // namespace

PanelKeyInfo CQVWinPanel::KeyInfo(UINT key)
{
    // In each entry the 0x80 bit means the key is held; the low bit is only the toggle state. If
    // the call fails, the zeroed array reports no modifiers.
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    PanelKeyInfo info;
    info.nKey = key;
    info.bShift = (state[VK_SHIFT] & 0x80) != 0;
    info.bAlt = (state[VK_MENU] & 0x80) != 0;
    info.bCtrl = (state[VK_CONTROL] & 0x80) != 0;
    return info;
}

CQVWinPanel::~CQVWinPanel()
{
    DeleteBackBuffer();
}

BOOL CQVWinPanel::CreatePanel(LPCWSTR className, DWORD style, const RECT& rect, CWnd* pParent, UINT id,
                              DWORD exStyle)
{
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    // The class itself only has the default procedure; messages reach OnWndMsg once CreateEx has
    // tied the window to this object.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    if (!AfxRegisterClass(&wc))
        return FALSE;
    return CreateEx(exStyle, className, L"", style, rect, pParent, id);
}

void CQVWinPanel::DeleteBackBuffer()
{
    if (m_hBackBitmap)
        ::DeleteObject(m_hBackBitmap);
    if (m_hBackDC)
        ::DeleteDC(m_hBackDC);
    // Cleared handles make a repeated call harmless and tell Paint that there is nothing to draw
    // into.
    m_hBackBitmap = nullptr;
    m_hBackDC = nullptr;
}

void CQVWinPanel::CreateBackBuffer(int width, int height)
{
    HDC hdc = ::GetDC(m_hWnd);
    if (!hdc)
        return;
    // The memory DC is made once and kept; only the bitmap is replaced, and only when the size
    // differs.
    if (m_hBackDC) {
        BITMAP bm{};
        if (m_hBackBitmap && ::GetObjectW(m_hBackBitmap, sizeof(bm), &bm) && bm.bmWidth == width &&
            bm.bmHeight == height) {
            ::ReleaseDC(m_hWnd, hdc);
            return;
        }
        if (m_hBackBitmap)
            ::DeleteObject(m_hBackBitmap);
        m_hBackBitmap = nullptr;
    } else {
        m_hBackDC = ::CreateCompatibleDC(hdc);
    }
    // The bitmap is made compatible with the window's DC, not the memory DC: a new memory DC holds
    // a monochrome bitmap, and one made from it would be monochrome too.
    if (m_hBackDC)
        m_hBackBitmap = ::CreateCompatibleBitmap(hdc, width, height);
    ::ReleaseDC(m_hWnd, hdc);
}

BOOL CQVWinPanel::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A mouse or key operation that declines leaves the message to the
    // window's default handling.
    auto answer = [&](bool handled) {
        *pResult = handled ? 0 : DefWindowProc(message, wParam, lParam);
        return TRUE;
    };
    switch (message) {
    case WM_LBUTTONDOWN:
        return answer(OnLButtonDown(ClientPoint(lParam)));
    case WM_LBUTTONUP:
        return answer(OnLButtonUp(ClientPoint(lParam)));
    case WM_LBUTTONDBLCLK:
        return answer(OnLButtonDblClk(ClientPoint(lParam)));
    case WM_RBUTTONDOWN:
        return answer(OnRButtonDown(ClientPoint(lParam)));
    case WM_RBUTTONUP:
        return answer(OnRButtonUp(ClientPoint(lParam)));
    case WM_MOUSEMOVE:
        return answer(OnMouseMove(ClientPoint(lParam)));
    case WM_KEYDOWN:
        return answer(OnKeyDown(KeyInfo(UINT(wParam))));
    case WM_KEYUP:
        return answer(OnKeyUp(KeyInfo(UINT(wParam))));
    case WM_VSCROLL:
        // A true result asks for a full redraw. This class's own OnVScroll returns false because
        // it has already scrolled; an override may answer otherwise.
        if (OnVScroll(LOWORD(wParam), HIWORD(wParam)))
            Redraw(true);
        *pResult = 0;
        return TRUE;
    case WM_MOUSEWHEEL:
        Wheel((short)HIWORD(wParam));
        *pResult = 0;
        return TRUE;
    case WM_SIZE: {
        *pResult = DefWindowProc(message, wParam, lParam);
        const int width = LOWORD(lParam);
        const int height = HIWORD(lParam);
        // A minimized window reports 0 by 0; the existing back buffer is then kept, while OnSize
        // still runs.
        if (width && height)
            CreateBackBuffer(width, height);
        OnSize();
        return TRUE;
    }
    case WM_ERASEBKGND:
        // Painting covers the whole client from the back buffer.
        *pResult = 1;
        return TRUE;
    case WM_PAINT:
        Paint();
        *pResult = 0;
        return TRUE;
    case WM_CONTEXTMENU:
        // Screen coordinates can be negative, on a monitor left of or above the primary one, so
        // these are sign-extended too.
        OnContextMenu((short)LOWORD(lParam), (short)HIWORD(lParam));
        *pResult = 0;
        return TRUE;
    case WM_SETFOCUS:
        OnSetFocus();
        *pResult = 0;
        return TRUE;
    case WM_KILLFOCUS:
        OnKillFocus();
        *pResult = 0;
        return TRUE;
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
}

void CQVWinPanel::Paint()
{
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    // The update region must be read before BeginPaint, which empties it. When nothing is marked
    // for update, the whole client is drawn.
    HRGN hUpdate = ::CreateRectRgn(0, 0, 0, 0);
    if (::GetUpdateRgn(m_hWnd, hUpdate, FALSE) == NULLREGION)
        ::SetRectRgn(hUpdate, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    PAINTSTRUCT paint;
    HDC hdc = ::BeginPaint(m_hWnd, &paint);
    if (hdc && m_hBackDC && m_hBackBitmap) {
        HGDIOBJ hOld = ::SelectObject(m_hBackDC, m_hBackBitmap);
        {
            // The inner block ends the graphics object before the bitmap is copied to the window
            // and deselected. The deselection matters as well: CreateBackBuffer may delete the
            // bitmap at the next size, which needs it out of the DC.
            CQVGdiPlusDraw graphics;
            if (graphics.ConstructOnDC(m_hBackDC) == 0)
                OnDraw(graphics, rcClient, hUpdate);
        }
        ::BitBlt(hdc, 0, 0, rcClient.Width(), rcClient.Height(), m_hBackDC, 0, 0, SRCCOPY);
        ::SelectObject(m_hBackDC, hOld);
    }
    ::EndPaint(m_hWnd, &paint);
    ::DeleteObject(hUpdate);
}

int CQVWinPanel::PageUnits()
{
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    // Counts whole lines: a height of 205 with lines of 20 gives 10. The lower bound of 1 prevents
    // a division by zero.
    return rcClient.Height() / std::max(1, GetLineHeight());
}

void CQVWinPanel::GetVScrollRange(int& minimum, int& maximum)
{
    minimum = maximum = 0;
    if (GetStyle() & WS_VSCROLL)
        ::GetScrollRange(m_hWnd, SB_VERT, &minimum, &maximum);
}

void CQVWinPanel::Wheel(short delta)
{
    // Each whole notch moves one page, and turning the wheel forward lowers the position. With
    // pages of 10 units, a delta of 120 at position 25 leads to 15, and -240 to 45 if the range
    // allows. A delta below one notch, such as 60, divides to 0 and moves nothing.
    const int notches = delta / kWheelNotch;
    const int move = notches * PageUnits();
    if (!move)
        return;
    int minimum, maximum;
    GetVScrollRange(minimum, maximum);
    const int target = std::clamp(GetScrollPos() - move, 0, std::max(0, maximum));
    // Sent as thumb tracking because that code takes the position as given, and the target is
    // already clamped.
    OnVScroll(SB_THUMBTRACK, target);
}

bool CQVWinPanel::OnVScroll(int code, int thumbPosition)
{
    const int old = GetScrollPos();
    int minimum, maximum;
    GetVScrollRange(minimum, maximum);
    const int page = PageUnits();
    int position = old;
    switch (code) {
    case SB_LINEUP:
        position = std::max(minimum, old - 1);
        break;
    // With maximum 100 and a page of 10, line down goes from 89 to 90 and then stops; from 95,
    // reached by page down, it stays at 95.
    case SB_LINEDOWN:
        // Within the last page a line down stays put rather than jumping back.
        position = std::max(old, std::min(maximum - page, old + 1));
        break;
    case SB_PAGEUP:
        position = std::max(minimum, old - page);
        break;
    case SB_PAGEDOWN:
        position = std::min(maximum, old + page);
        break;
    case SB_THUMBTRACK:
        position = thumbPosition;
        break;
    default:
        return false;
    }
    // The position is stored before ScrollBy runs, so the panel reads the new value there. Going
    // from 10 to 13 passes -3, as the content moves up.
    if (position != old) {
        SetScrollPos(position);
        ScrollBy(0, old - position);
    }
    return false;
}

void CQVWinPanel::Show(bool show)
{
    ::ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
}

void CQVWinPanel::Move(int x, int y)
{
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CQVWinPanel::Resize(int width, int height)
{
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CQVWinPanel::SetWindowRect(int x, int y, int width, int height)
{
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CQVWinPanel::SetRect(const CRect& rect)
{
    SetWindowRect(rect.left, rect.top, rect.Width(), rect.Height());
}

void CQVWinPanel::SetFocus()
{
    ::SetFocus(m_hWnd);
}

void CQVWinPanel::SetScrollPos(int position)
{
    if (GetStyle() & WS_VSCROLL)
        ::SetScrollPos(m_hWnd, SB_VERT, position, TRUE);
}

int CQVWinPanel::GetScrollPos()
{
    return (GetStyle() & WS_VSCROLL) ? ::GetScrollPos(m_hWnd, SB_VERT) : 0;
}

void CQVWinPanel::OnContextMenu(int screenX, int screenY)
{
    CWnd* pMain = AfxGetMainWnd();
    TrackContextMenu(GetContextMenuId(), screenX, screenY, pMain ? pMain->GetSafeHwnd() : m_hWnd);
}

// The same rectangle limits both what moves and what is drawn, so pixels outside it stay
// untouched. The uncovered strip is invalidated and filled by the next Paint.
void CQVWinPanel::ScrollWindow(const CRect& rect, int dx, int dy)
{
    ::ScrollWindowEx(m_hWnd, dx, dy, &rect, &rect, nullptr, nullptr, SW_ERASE | SW_INVALIDATE);
}
