// CWnd's relatives, geometry, painting and text helpers, and window class
// registration.

#include "classlib/Wnd.h"

#include "classlib/DC.h"
#include "classlib/Exceptions.h"
#include "classlib/GdiObject.h"
#include "classlib/Menu.h"
#include "classlib/Module.h"
#include "classlib/ThreadState.h"
#include "classlib/WinApp.h"
#include "classlib/WinThread.h"

#include <cstdio>

// Works on m_hWnd through the window manager's calls and turns the handles that come back into
// objects with FromHandle. The parent and owner walks climb on raw handles and wrap the one they
// end on, while the frame searches need an object at each step to ask IsFrameWnd. Style changes
// from both ModifyStyle and ModifyStyleEx meet in ModifyLong. AfxRegisterWndClass builds a class
// name from the attributes in a per-thread buffer and hands the class to AfxRegisterClass, which
// accepts one that exists already.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// ---- Relatives ----

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    // The result is the previous parent, not the new one.
    return FromHandle(::SetParent(m_hWnd, pWndNewParent->GetSafeHwnd()));
}

CWnd* CWnd::GetOwner() const
{
    // m_hWndOwner is the routing owner set by SetOwner; it is separate from the GW_OWNER link that
    // GetTopLevelOwner follows.
    return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent();
}

CWnd* CWnd::GetParentOwner() const
{
    HWND hWnd = m_hWnd;
    HWND hWndNext;
    // ::GetParent returns the owner for a popup, so the WS_CHILD test must come first to stop
    // there. For a button in a dialog owned by a frame this gives the dialog, where
    // GetTopLevelParent gives the frame.
    while ((::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD) && (hWndNext = ::GetParent(hWnd)) != nullptr)
        hWnd = hWndNext;
    return FromHandle(hWnd);
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (!GetSafeHwnd())
        return nullptr;
    HWND hWnd = m_hWnd;
    HWND hWndNext;
    // No style test here: the climb goes on from a popup to its owner, until a window has neither
    // parent nor owner.
    while ((hWndNext = ::GetParent(hWnd)) != nullptr)
        hWnd = hWndNext;
    return FromHandle(hWnd);
}

CWnd* CWnd::GetTopLevelOwner() const
{
    if (!GetSafeHwnd())
        return nullptr;
    HWND hWnd = m_hWnd;
    HWND hWndNext;
    // A child window has no GW_OWNER, so for a child the loop ends at once and the result is the
    // child itself.
    while ((hWndNext = ::GetWindow(hWnd, GW_OWNER)) != nullptr)
        hWnd = hWndNext;
    return FromHandle(hWnd);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    if (!GetSafeHwnd())
        return nullptr;
    // Starts at the parent, so a frame never finds itself. IsFrameWnd is what justifies the
    // static_cast: only classes derived from CFrameWnd may return TRUE.
    for (CWnd* pParent = GetParent(); pParent; pParent = pParent->GetParent()) {
        if (pParent->IsFrameWnd())
            return static_cast<CFrameWnd*>(pParent);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (!GetSafeHwnd())
        return nullptr;
    // A frame counts as its own starting point, so one with no frame above it returns itself; the
    // result is null when no frame is found at all.
    CFrameWnd* pFrame = IsFrameWnd() ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this)) : GetParentFrame();
    while (pFrame) {
        CFrameWnd* pNext = pFrame->GetParentFrame();
        if (!pNext)
            break;
        pFrame = pNext;
    }
    return pFrame;
}

CWnd* PASCAL CWnd::GetDescendantWindow(HWND hWnd, int nID, BOOL bOnlyPerm)
{
    // Direct children first: the common case.
    if (HWND hWndChild = ::GetDlgItem(hWnd, nID)) {
        // With bOnlyPerm, a direct child that has the ID but no permanent object does not end the
        // search; it goes on below.
        if (!bOnlyPerm)
            return FromHandle(hWndChild);
        if (CWnd* pWnd = FromHandlePermanent(hWndChild))
            return pWnd;
    }
    // Depth first in Z order. Each recursive call checks its own direct children before going
    // deeper, so with duplicate IDs the first branch that holds a match wins, even if a later one
    // has it at a shallower level.
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (CWnd* pWnd = GetDescendantWindow(hWndChild, nID, bOnlyPerm))
            return pWnd;
    }
    return nullptr;
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    return GetDescendantWindow(m_hWnd, nID, bOnlyPerm);
}

BOOL CWnd::IsTopParentActive() const
{
    CWnd* pTop = GetTopLevelParent();
    CWnd* pActive = GetForegroundWindow();
    // Compares handles, since two CWnd objects can stand for one window. An active popup of the
    // top window, such as its dialog, counts as active too.
    return pTop && pActive && (pTop->m_hWnd == pActive->m_hWnd ||
                               ::GetLastActivePopup(pTop->m_hWnd) == pActive->m_hWnd);
}

void CWnd::ActivateTopParent()
{
    CWnd* pTop = GetTopLevelParent();
    // Brings up the last active popup rather than the top window, which may be disabled behind a
    // modal dialog.
    if (pTop && !IsTopParentActive())
        ::SetForegroundWindow(::GetLastActivePopup(pTop->m_hWnd));
}

CWnd* PASCAL CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop)
{
    HWND hWnd = pParent ? pParent->m_hWnd : nullptr;
    // A pParent whose window does not exist falls back to the main window, just as a null pParent
    // does.
    if (!hWnd) {
        CWnd* pMain = AfxGetMainWnd();
        hWnd = pMain ? pMain->m_hWnd : nullptr;
    }
    // Up to the first window that is not a child.
    HWND hWndTop = hWnd;
    while (hWndTop && (::GetWindowLongPtrW(hWndTop, GWL_STYLE) & WS_CHILD))
        hWndTop = ::GetParent(hWndTop);
    // Stored before the popup step below, so the caller gets the top-level window itself even when
    // the returned owner is a popup of it.
    if (pWndTop)
        *pWndTop = hWndTop;
    if (!pParent && hWndTop)
        hWndTop = ::GetLastActivePopup(hWndTop);
    return FromHandle(hWndTop);
}

// ---- Styles ----

namespace {

// Removes before adding, so a bit in both masks ends up set: 0x5 with remove 0x1 and add 0x2 gives
// 0x6. FALSE means nothing changed, and then nFlags is ignored as well.
BOOL ModifyLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = (DWORD)::GetWindowLongPtrW(hWnd, nIndex);
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLongPtrW(hWnd, nIndex, (LONG_PTR)dwNewStyle);
    // The window manager caches frame data, so a border or caption change needs SWP_FRAMECHANGED
    // in nFlags to take effect.
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

}  // namespace

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    ModifyStyleEx(bAccept ? 0 : WS_EX_ACCEPTFILES, bAccept ? WS_EX_ACCEPTFILES : 0);
}

// ---- Geometry ----

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    DWORD dwStyle = GetStyle();
    HWND hWndCenter = pAlternateOwner ? pAlternateOwner->m_hWnd
                                      : ((dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
    RECT rcDlg;
    ::GetWindowRect(m_hWnd, &rcDlg);
    RECT rcArea;
    RECT rcCenter;
    if (dwStyle & WS_CHILD) {
        // SetWindowPos takes a child's position in its parent's client coordinates, so all three
        // rectangles are brought into that space.
        HWND hWndParent = ::GetParent(m_hWnd);
        ::GetClientRect(hWndParent, &rcArea);
        ::GetClientRect(hWndCenter ? hWndCenter : hWndParent, &rcCenter);
        ::MapWindowPoints(hWndCenter ? hWndCenter : hWndParent, hWndParent, (LPPOINT)&rcCenter, 2);
        ::MapWindowPoints(nullptr, hWndParent, (LPPOINT)&rcDlg, 2);
    } else {
        MONITORINFO mi{};
        // GetMonitorInfoW fails unless cbSize is set first.
        mi.cbSize = sizeof mi;
        HMONITOR hMonitor = ::MonitorFromWindow(hWndCenter ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
        ::GetMonitorInfoW(hMonitor, &mi);
        rcArea = mi.rcWork;
        // A hidden or minimized window has no useful place on screen, so the monitor's work area
        // is the centre instead.
        if (hWndCenter && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter))
            ::GetWindowRect(hWndCenter, &rcCenter);
        else
            rcCenter = rcArea;
    }
    const int cx = rcDlg.right - rcDlg.left;
    const int cy = rcDlg.bottom - rcDlg.top;
    // With a centre area from 100 to 500 and cx 200, x is 300 - 100 = 200.
    int x = (rcCenter.left + rcCenter.right) / 2 - cx / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - cy / 2;
    // Keep it inside the area where it can be seen.
    if (x + cx > rcArea.right)
        x = rcArea.right - cx;
    // The left test comes after the right one so that a window too wide keeps its left edge in
    // view: area 0 to 800 and cx 1000 give -100, then -200, then 0. The top edge is treated
    // likewise.
    if (x < rcArea.left)
        x = rcArea.left;
    if (y + cy > rcArea.bottom)
        y = rcArea.bottom - cy;
    if (y < rcArea.top)
        y = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Painting ----

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase)
{
    ::InvalidateRgn(m_hWnd, pRgn ? (HRGN)pRgn->GetSafeHandle() : nullptr, bErase);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? (HRGN)prgnUpdate->GetSafeHandle() : nullptr, flags);
}

CDC* CWnd::GetDC()
{
    // Pair each call with ReleaseDC on the same window and thread.
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc());
}

CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint)
{
    // Must be matched by EndPaint with the same lpPaint.
    return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint));
}

void CWnd::Print(CDC* pDC, DWORD dwFlags) const
{
    ::SendMessageW(m_hWnd, WM_PRINT, (WPARAM)pDC->GetSafeHdc(), dwFlags);
}

void CWnd::PrintClient(CDC* pDC, DWORD dwFlags) const
{
    ::SendMessageW(m_hWnd, WM_PRINTCLIENT, (WPARAM)pDC->GetSafeHdc(), dwFlags);
}

// ---- Text and fonts ----

void CWnd::GetWindowText(CString& rString) const
{
    // The length leaves out the terminator, hence nLen + 1 below; GetBuffer(nLen) has to provide
    // room for that extra character.
    int nLen = ::GetWindowTextLengthW(m_hWnd);
    ::GetWindowTextW(m_hWnd, rString.GetBuffer(nLen), nLen + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first so that a missing control leaves no old text behind. The result 0 does not
    // tell a missing control from a blank one.
    rString.Empty();
    HWND hWndItem = ::GetDlgItem(m_hWnd, nID);
    if (!hWndItem)
        return 0;
    int nLen = ::GetWindowTextLengthW(hWndItem);
    ::GetWindowTextW(hWndItem, rString.GetBuffer(nLen), nLen + 1);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // A null font selects the system font. The control does not own the font, which must outlive
    // its use there.
    SendMessage(WM_SETFONT, (WPARAM)(pFont ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    HFONT hFont = (HFONT)SendMessage(WM_GETFONT);
    // Null means that the control draws with the system font, not that the call failed.
    return hFont ? CFont::FromHandle(hFont) : nullptr;
}

// ---- Menus, scrolling, message boxes ----

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    // A null pMenu removes the menu bar. The menu replaced is not destroyed, so the caller must
    // keep track of it.
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    // With bRevert TRUE the system menu is reset to the default and the handle returned is null.
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    // Both fields are overwritten, so the caller need not fill them in; nMask selects what is
    // retrieved.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::MessageBox(LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType)
{
    // MessageBoxW would put its own default title in place of a null caption.
    if (!lpszCaption) {
        CWinApp* pApp = AfxGetApp();
        lpszCaption = pApp && pApp->m_pszAppName ? pApp->m_pszAppName : L"";
    }
    return ::MessageBoxW(m_hWnd, lpszText, lpszCaption, nType);
}

// ---- Window classes ----

BOOL AfxRegisterClass(WNDCLASSW* lpWndClass)
{
    WNDCLASSW existing;
    // An existing class is accepted by name alone; its attributes are not compared with
    // lpWndClass.
    if (::GetClassInfoW(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing))
        return TRUE;
    // The error test covers another thread registering the same name between the lookup and this
    // call.
    return ::RegisterClassW(lpWndClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    wchar_t* name = AfxGetThreadState()->m_szClassName;
    HINSTANCE hInst = AfxGetInstanceHandle();
    // The name spells out every attribute, so equal requests share one class and different ones
    // cannot collide. Style 3 with no handles gives Qlt:, the instance, then :3.
    if (!hCursor && !hbrBackground && !hIcon)
        swprintf(name, 128, L"Qlt:%p:%x", (void*)hInst, nClassStyle);
    else
        swprintf(name, 128, L"Qlt:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor,
                 (void*)hbrBackground, (void*)hIcon);
    WNDCLASSW wc{};
    wc.style = nClassStyle;
    // The class itself has only default behaviour; a CWnd is bound to each window separately, so
    // one class can serve many C++ types.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = hInst;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = name;
    // Failure throws, so callers never get a null name.
    if (!AfxRegisterClass(&wc))
        AfxThrowResourceException();
    return name;
}
