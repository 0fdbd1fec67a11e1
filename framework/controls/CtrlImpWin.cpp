// The shared control operations over one window. Without a window every
// operation does nothing and answers false, 0 or null.

#include "framework/controls/CtrlImpWin.h"

#include "base/graphics/FontData.h"
#include "classlib/Module.h"
#include "classlib/Wnd.h"

CQVCtrlImpWin::~CQVCtrlImpWin()
{
    if (m_hFont)
        ::DeleteObject(m_hFont);
}

// The operations ask GetHwnd instead of reading m_hWnd, because a derived kind may override it to
// answer the handle of its own window object; the field alone would miss that window.
void CQVCtrlImpWin::Enable(bool enable)
{
    if (HWND hWnd = GetHwnd())
        ::EnableWindow(hWnd, enable);
}

bool CQVCtrlImpWin::IsEnabled() const
{
    HWND hWnd = GetHwnd();
    return hWnd && ::IsWindowEnabled(hWnd);
}

void CQVCtrlImpWin::Show(bool show)
{
    if (HWND hWnd = GetHwnd())
        ::ShowWindow(hWnd, show ? SW_SHOW : SW_HIDE);
}

bool CQVCtrlImpWin::IsVisible() const
{
    HWND hWnd = GetHwnd();
    // IsWindowVisible looks at the parents too, so a control that is shown inside a hidden pane
    // answers false.
    return hWnd && ::IsWindowVisible(hWnd);
}

void CQVCtrlImpWin::Redraw(bool updateNow)
{
    HWND hWnd = GetHwnd();
    if (!hWnd)
        return;
    ::InvalidateRect(hWnd, nullptr, TRUE);
    // Invalidating only marks the area, and the paint message waits behind other messages.
    // UpdateWindow makes the painting happen before this method returns.
    if (updateNow)
        ::UpdateWindow(hWnd);
}

void CQVCtrlImpWin::Invalidate()
{
    if (HWND hWnd = GetHwnd())
        ::InvalidateRect(hWnd, nullptr, TRUE);
}

void CQVCtrlImpWin::InvalidateRect(const RECT& rect)
{
    if (HWND hWnd = GetHwnd())
        ::InvalidateRect(hWnd, &rect, TRUE);
}

void CQVCtrlImpWin::Update()
{
    if (HWND hWnd = GetHwnd())
        ::UpdateWindow(hWnd);
}

HWND CQVCtrlImpWin::SetFocus()
{
    HWND hWnd = GetHwnd();
    // Null also comes back when no window of this thread had the focus before, so it does not
    // prove that the control has no window.
    return hWnd ? ::SetFocus(hWnd) : nullptr;
}

void CQVCtrlImpWin::SetText(const wchar_t* text)
{
    if (HWND hWnd = GetHwnd())
        ::SetWindowTextW(hWnd, text ? text : L"");
}

void CQVCtrlImpWin::GetText(CString& text) const
{
    HWND hWnd = GetHwnd();
    if (!hWnd)
        return;
    // The reported length leaves out the terminator, hence the extra character. A text of 5
    // characters asks for a buffer of 6, and ReleaseBuffer(5) then sets the string's length.
    int length = ::GetWindowTextLengthW(hWnd);
    LPWSTR buffer = text.GetBuffer(length + 1);
    int copied = ::GetWindowTextW(hWnd, buffer, length + 1);
    // An empty text and a failed read both end here with an empty string, unlike a missing window,
    // which leaves text untouched.
    text.ReleaseBuffer(copied > 0 ? copied : 0);
}

bool CQVCtrlImpWin::HasFocus() const
{
    HWND hWnd = GetHwnd();
    return hWnd && ::GetFocus() == hWnd;
}

void CQVCtrlImpWin::SetFont(const CQVFontData& font)
{
    HWND hWnd = GetHwnd();
    if (!hWnd)
        return;
    LOGFONTW logFont{};
    if (!font.GetLogFont(&logFont))
        return;
    // The window has not been touched up to here, so a font that cannot be made leaves the former
    // one in use.
    HFONT hFont = ::CreateFontIndirectW(&logFont);
    if (!hFont)
        return;
    ::SendMessageW(hWnd, WM_SETFONT, (WPARAM)hFont, TRUE);
    // The window holds the new font now, so the old one can go.
    if (m_hFont)
        ::DeleteObject(m_hFont);
    // WM_SETFONT does not hand over ownership, so the handle is kept for the next SetFont or the
    // destructor to delete.
    m_hFont = hFont;
}

void CQVCtrlImpWin::SetWindowRect(const RECT& rect)
{
    if (HWND hWnd = GetHwnd())
        ::SetWindowPos(hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CQVCtrlImpWin::Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateOfClass(L"STATIC", exStyle, style, rect, parent, id);
}

bool CQVCtrlImpWin::CreateOfClass(const wchar_t* className, DWORD exStyle, DWORD style, const RECT& rect,
                                  CWnd* parent, UINT id)
{
    // A second window would leave the first one unreachable.
    if (GetHwnd())
        return false;
    // For a child window the menu parameter carries the control id.
    m_hWnd = ::CreateWindowExW(exStyle, className, L"", style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, parent->GetSafeHwnd(), (HMENU)(UINT_PTR)id,
                               AfxGetInstanceHandle(), nullptr);
    // After a failure m_hWnd is still null, so creation can be tried again.
    return m_hWnd != nullptr;
}

void CQVCtrlImpWin::GetClientRect(RECT* rect) const
{
    HWND hWnd = GetHwnd();
    if (hWnd && rect)
        ::GetClientRect(hWnd, rect);
}

int CQVCtrlImpWin::GetScrollPos(bool vertical) const
{
    HWND hWnd = GetHwnd();
    return hWnd ? ::GetScrollPos(hWnd, vertical ? SB_VERT : SB_HORZ) : 0;
}

void CQVCtrlImpWin::SetScrollPos(bool vertical, int position)
{
    // The window scrolls itself as if the user had dragged the thumb there.
    if (HWND hWnd = GetHwnd())
        ::SendMessageW(hWnd, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position), 0);
}

int CQVCtrlImpWin::GetScrollRange(bool vertical, int& minimum, int& maximum, int& /*extra*/) const
{
    // A result of 0 can be a real position or a failure. On failure minimum and maximum keep the
    // caller's values, so set them beforehand; extra is not written in either case.
    HWND hWnd = GetHwnd();
    if (!hWnd)
        return 0;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!::GetScrollInfo(hWnd, vertical ? SB_VERT : SB_HORZ, &info))
        return 0;
    minimum = info.nMin;
    maximum = info.nMax;
    return info.nPos;
}
