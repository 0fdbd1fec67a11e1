#include "framework/controls/ListBoxCtrlImpWin.h"

int CQVListBoxCtrlImpWin::Send(UINT message, WPARAM wParam, LPARAM lParam, int absent) const
{
    HWND hWnd = GetHwnd();
    return hWnd ? (int)::SendMessageW(hWnd, message, wParam, lParam) : absent;
}

bool CQVListBoxCtrlImpWin::Create(DWORD, DWORD, const RECT&, CWnd*, UINT)
{
    return false;
}

int CQVListBoxCtrlImpWin::GetCount() const
{
    return Send(LB_GETCOUNT, 0, 0, 0);
}

void CQVListBoxCtrlImpWin::ResetContent()
{
    Send(LB_RESETCONTENT, 0, 0, 0);
}

void CQVListBoxCtrlImpWin::GetText(int index, CString& text) const
{
    if (!GetHwnd() || index < 0 || index > GetCount() - 1)
        return;
    int length = GetTextLen(index);
    if (length < 0)
        return;
    LPWSTR buffer = text.GetBuffer(length + 1);
    int copied = Send(LB_GETTEXT, (WPARAM)index, (LPARAM)buffer, LB_ERR);
    text.ReleaseBuffer(copied > 0 ? copied : 0);
}

int CQVListBoxCtrlImpWin::GetTextLen(int index) const
{
    return Send(LB_GETTEXTLEN, (WPARAM)index, 0, -1);
}

int CQVListBoxCtrlImpWin::AddString(const wchar_t* text)
{
    return Send(LB_ADDSTRING, 0, (LPARAM)text, -1);
}

int CQVListBoxCtrlImpWin::InsertString(int index, const wchar_t* text)
{
    return Send(LB_INSERTSTRING, (WPARAM)index, (LPARAM)text, -1);
}

int CQVListBoxCtrlImpWin::DeleteString(int index)
{
    return Send(LB_DELETESTRING, (WPARAM)index, 0, -1);
}

int CQVListBoxCtrlImpWin::FindString(int startAfter, const wchar_t* text) const
{
    return Send(LB_FINDSTRING, (WPARAM)startAfter, (LPARAM)text, -1);
}

int CQVListBoxCtrlImpWin::FindStringExact(int startAfter, const wchar_t* text) const
{
    return Send(LB_FINDSTRINGEXACT, (WPARAM)startAfter, (LPARAM)text, -1);
}

int CQVListBoxCtrlImpWin::SelectString(int startAfter, const wchar_t* text)
{
    return Send(LB_SELECTSTRING, (WPARAM)startAfter, (LPARAM)text, -1);
}

int CQVListBoxCtrlImpWin::GetSelCount() const
{
    return Send(LB_GETSELCOUNT, 0, 0, -1);
}

int CQVListBoxCtrlImpWin::GetSel(int index) const
{
    return Send(LB_GETSEL, (WPARAM)index, 0, -1);
}

int CQVListBoxCtrlImpWin::SetSel(int index, bool select)
{
    return Send(LB_SETSEL, (WPARAM)select, (LPARAM)index, -1);
}

int CQVListBoxCtrlImpWin::GetCurSel() const
{
    return Send(LB_GETCURSEL, 0, 0, -1);
}

int CQVListBoxCtrlImpWin::SetCurSel(int index)
{
    return Send(LB_SETCURSEL, (WPARAM)index, 0, -1);
}
