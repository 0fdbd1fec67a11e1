/*
 * Connects the time edit's checking to a real edit window. Losing the focus or pressing Enter runs
 * Validate, which reads the field and reports through Notify, and that sends WM_NOTIFY to the
 * parent window.
 */
#include "framework/controls/TimeEditCtrlImpWin.h"

#include "framework/controls/WindowBinding.h"

BEGIN_MESSAGE_MAP(CQVTimeEditCtrl, CEdit)
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CQVTimeEditCtrl::OnKillFocus(CWnd* newFocus)
{
    CEdit::OnKillFocus(newFocus);
    m_imp->Validate();
}

void CQVTimeEditCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // The edit control handles the key first, so Validate reads the text as the key left it.
    CEdit::OnKeyDown(key, repeat, flags);
    if (key == VK_RETURN)
        m_imp->Validate();
}

CQVTimeEditCtrlImpWin::CQVTimeEditCtrlImpWin(HWND hWnd) : CQVCtrlImpWin(hWnd), m_edit(this)
{
    SubclassUnbound(m_edit, hWnd);
}

CQVTimeEditCtrlImpWin::~CQVTimeEditCtrlImpWin()
{
    GiveBack(m_edit);
}

bool CQVTimeEditCtrlImpWin::Create(DWORD, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (m_edit.m_hWnd)
        return false;
    if (!m_edit.Create(style, rect, parent, id))
        return false;
    m_hWnd = m_edit.m_hWnd;
    return true;
}

void CQVTimeEditCtrlImpWin::Redraw(bool)
{
    if (HWND hWnd = GetHwnd())
        ::InvalidateRect(hWnd, nullptr, TRUE);
}

void CQVTimeEditCtrlImpWin::Notify(UINT code)
{
    HWND hWnd = GetHwnd();
    HWND hParent = hWnd ? ::GetParent(hWnd) : nullptr;
    if (!hParent)
        return;
    // SendMessageW returns only after the parent has handled the message, so the header can live
    // on the stack.
    NMHDR header{};
    header.hwndFrom = hWnd;
    header.idFrom = (UINT_PTR)::GetWindowLongPtrW(hWnd, GWL_ID);
    header.code = code;
    ::SendMessageW(hParent, WM_NOTIFY, header.idFrom, (LPARAM)&header);
}
