/*
 * Carries out button calls either as window messages or through class library objects bound to the
 * dialog's window. Plain and spin buttons keep a handle and send messages to it, while the colour
 * and focused kinds subclass the window in their constructor and give it back in their destructor.
 * A colour set on the colour button waits in the bound object until WM_DRAWITEM is reflected to it
 * and DrawItem paints the swatch.
 */
#include "framework/controls/ButtonCtrlImpWin.h"

#include "framework/controls/WindowBinding.h"

#include "classlib/DC.h"

namespace {

// Check boxes, radio buttons, three-state boxes, group boxes and owner-drawn
// buttons keep a check state; push buttons only a pushed state.
bool KeepsCheckState(HWND hWnd)
{
    // The type is a number, not a set of flags, so these tests pick groups of values.
    // BS_AUTOCHECKBOX (3) passes the 0x2 test, BS_AUTORADIOBUTTON (9) passes only the last one,
    // and BS_DEFPUSHBUTTON (1) fails all three.
    DWORD type = (DWORD)::GetWindowLongPtrW(hWnd, GWL_STYLE) & BS_TYPEMASK;
    return (type & 0x2) || (type & 0x4) || (type & 0x9) == 0x9;
}

}  // namespace

// ---- Plain button ----

bool CQVButtonCtrlImpWin::Create(DWORD, DWORD, const RECT&, CWnd*, UINT)
{
    return false;
}

int CQVButtonCtrlImpWin::SetCheck(int state)
{
    HWND hWnd = GetHwnd();
    if (!hWnd)
        return 0;
    // BM_SETSTATE changes only the pressed look of a push button; no click is sent to the parent.
    return (int)::SendMessageW(hWnd, KeepsCheckState(hWnd) ? BM_SETCHECK : BM_SETSTATE, (WPARAM)state, 0);
}

int CQVButtonCtrlImpWin::GetCheck() const
{
    HWND hWnd = GetHwnd();
    if (!hWnd)
        return 0;
    // BM_GETSTATE answers a set of bits, not 0 or 1: a pushed button that also has the focus gives
    // at least BST_PUSHED | BST_FOCUS, 4 + 8 = 12.
    return (int)::SendMessageW(hWnd, KeepsCheckState(hWnd) ? BM_GETCHECK : BM_GETSTATE, 0, 0);
}

// ---- Colour button ----

BOOL CQVColorButtonCtrlWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CButton::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

void CQVColorButtonCtrlWnd::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    int oldMapMode = dc.SetMapMode(MM_TEXT);
    UINT state = lpDrawItemStruct->itemState;

    COLORREF swatch = m_color;
    COLORREF outline = RGB(0, 0, 0);
    // Only the local colours change, so m_color shows again once the button is enabled.
    if (state & ODS_DISABLED) {
        swatch = ::GetSysColor(COLOR_GRAYTEXT);
        outline = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    }
    bool pressed = (state & ODS_SELECTED) != 0;
    // Swapping highlight and shadow makes the edge look sunken while the button is pressed.
    COLORREF topLeft = ::GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    COLORREF bottomRight = ::GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);

    CRect rect(lpDrawItemStruct->rcItem);
    dc.FillSolidRect(&rect, ::GetSysColor(COLOR_GRAYTEXT));
    dc.Draw3dRect(&rect, topLeft, bottomRight);

    // The outline sits 4 pixels inside the button and the swatch 2 further in: a 60 by 24 button
    // gets a 52 by 16 outline and a 48 by 12 swatch.
    rect.DeflateRect(4, 4);
    HPEN hPen = ::CreatePen(PS_SOLID, 1, outline);
    // The old pen must go back before DeleteObject, which cannot delete a pen that is still
    // selected.
    HGDIOBJ hOldPen = ::SelectObject(dc.m_hDC, hPen);
    dc.RoundRect(rect.left, rect.top, rect.right, rect.bottom, 1, 0);
    ::SelectObject(dc.m_hDC, hOldPen);
    ::DeleteObject(hPen);

    rect.DeflateRect(2, 2);
    HBRUSH hBrush = ::CreateSolidBrush(swatch);
    ::FillRect(dc.m_hDC, &rect, hBrush);
    ::DeleteObject(hBrush);

    dc.SetMapMode(oldMapMode);
    // The device context belongs to the sender of WM_DRAWITEM; left attached, it would be deleted
    // with the local CDC.
    dc.Detach();
}

CQVColorButtonCtrlImpWin::CQVColorButtonCtrlImpWin(HWND hWnd) : CQVButtonCtrlImpWin(hWnd)
{
    SubclassUnbound(m_button, hWnd);
}

CQVColorButtonCtrlImpWin::~CQVColorButtonCtrlImpWin()
{
    // Must happen while m_button still exists, since a class library window object destroys the
    // window it still holds.
    GiveBack(m_button);
}

COLORREF CQVColorButtonCtrlImpWin::SetColor(COLORREF color)
{
    m_button.m_color = color;
    return color;
}

// ---- Focused button ----

BEGIN_MESSAGE_MAP(CFBitmapButton, CBitmapButton)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CFBitmapButton::OnMouseMove(UINT flags, CPoint point)
{
    SetFocus();
    CBitmapButton::OnMouseMove(flags, point);
}

CQVFocusedButtonCtrlImpWin::CQVFocusedButtonCtrlImpWin(HWND hWnd) : CQVCtrlImpWin(hWnd)
{
    SubclassUnbound(m_button, hWnd);
}

CQVFocusedButtonCtrlImpWin::~CQVFocusedButtonCtrlImpWin()
{
    GiveBack(m_button);
}

bool CQVFocusedButtonCtrlImpWin::Create(DWORD, DWORD, const RECT&, CWnd*, UINT)
{
    return false;
}

bool CQVFocusedButtonCtrlImpWin::SetBitmaps(UINT normalId, UINT focusId, UINT pressedId)
{
    if (!m_button.m_hWnd)
        return false;
    // The class library's order: normal, selected (pressed), focused; no disabled look.
    bool loaded = m_button.LoadBitmaps(normalId, pressedId, focusId, 0) != FALSE;
    m_button.SizeToContent();
    return loaded;
}

// ---- Spin button ----

bool CQVSpinButtonCtrlImpWin::Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Registers the up-down window class, without which the creation below would fail.
    AfxInitCommonControls();
    return CreateOfClass(UPDOWN_CLASSW, exStyle, style, rect, parent, id);
}

int CQVSpinButtonCtrlImpWin::GetPos() const
{
    HWND hWnd = GetHwnd();
    // The 32-bit message carries positions beyond 16 bits, such as 40000. In a range that includes
    // negative numbers, -1 can also be a real position.
    return hWnd ? (int)::SendMessageW(hWnd, UDM_GETPOS32, 0, 0) : -1;
}

void CQVSpinButtonCtrlImpWin::GetRange(int& low, int& high) const
{
    // Without a window both outputs keep the caller's values, so set them beforehand.
    if (HWND hWnd = GetHwnd())
        ::SendMessageW(hWnd, UDM_GETRANGE32, (WPARAM)&low, (LPARAM)&high);
}

int CQVSpinButtonCtrlImpWin::SetPos(int position)
{
    HWND hWnd = GetHwnd();
    return hWnd ? (int)::SendMessageW(hWnd, UDM_SETPOS32, 0, position) : -1;
}

void CQVSpinButtonCtrlImpWin::SetRange(int low, int high)
{
    if (HWND hWnd = GetHwnd())
        ::SendMessageW(hWnd, UDM_SETRANGE32, (WPARAM)low, (LPARAM)high);
}

void CQVSpinButtonCtrlImpWin::SetBuddy(CQVCtrlImp* buddy)
{
    auto* buddyWin = dynamic_cast<CQVCtrlImpWin*>(buddy);
    HWND hWnd = GetHwnd();
    // A null buddy or one that is not a Windows implementation sends nothing, and the previous
    // buddy stays.
    if (buddyWin && hWnd)
        ::SendMessageW(hWnd, UDM_SETBUDDY, (WPARAM)buddyWin->GetHwnd(), 0);
}
