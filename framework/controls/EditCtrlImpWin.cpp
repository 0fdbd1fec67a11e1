/*
 * Carries out the edit field's operations by sending messages to the control, so text, selection
 * and modified flag live in the window and nothing is cached here. Send answers 0 without a
 * window, which lets methods such as LimitText go without a check of their own. Cut and Copy first
 * test the selection, and Paste tests the clipboard.
 */
#include "framework/controls/EditCtrlImpWin.h"

#include "base/win/ClipboardSession.h"

bool CQVEditCtrlImpWin::Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateOfClass(L"Edit", exStyle, style, rect, parent, id);
}

LRESULT CQVEditCtrlImpWin::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    HWND hWnd = GetHwnd();
    return hWnd ? ::SendMessageW(hWnd, message, wParam, lParam) : 0;
}

bool CQVEditCtrlImpWin::HasSelection() const
{
    DWORD start = 0, end = 0;
    if (!GetHwnd())
        return false;
    // The pointers receive full 32-bit positions, while the message's result has only 16 bits for
    // each.
    Send(EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    return start != end;
}

bool CQVEditCtrlImpWin::SetReadOnly(bool readOnly)
{
    return Send(EM_SETREADONLY, readOnly) != 0;
}

void CQVEditCtrlImpWin::SetModify(bool modified)
{
    Send(EM_SETMODIFY, modified);
}

bool CQVEditCtrlImpWin::GetModify() const
{
    return Send(EM_GETMODIFY) != 0;
}

void CQVEditCtrlImpWin::SetSel(int start, int end)
{
    // 0 and -1 select the whole text; a start of -1 removes the selection.
    Send(EM_SETSEL, (WPARAM)start, (LPARAM)end);
}

void CQVEditCtrlImpWin::GetSel(int& start, int& end) const
{
    if (!GetHwnd())
        return;
    DWORD first = 0, last = 0;
    Send(EM_GETSEL, (WPARAM)&first, (LPARAM)&last);
    start = (int)first;
    end = (int)last;
}

void CQVEditCtrlImpWin::LimitText(int count)
{
    Send(EM_LIMITTEXT, (WPARAM)count);
}

int CQVEditCtrlImpWin::GetLimitText() const
{
    return (int)Send(EM_GETLIMITTEXT);
}

bool CQVEditCtrlImpWin::Cut()
{
    if (!HasSelection())
        return false;
    Send(WM_CUT);
    return true;
}

bool CQVEditCtrlImpWin::Copy()
{
    if (!HasSelection())
        return false;
    Send(WM_COPY);
    return true;
}

bool CQVEditCtrlImpWin::Clear()
{
    if (!GetHwnd())
        return false;
    // Delete works on the character after the caret, as the key does.
    if (!HasSelection()) {
        // Without a selection both ends are the caret, so the start is enough. A caret at 3
        // selects 3 to 4 and WM_CLEAR deletes that character; at the end of the text the selection
        // stays empty.
        DWORD caret = 0;
        Send(EM_GETSEL, (WPARAM)&caret, 0);
        Send(EM_SETSEL, caret, caret + 1);
    }
    Send(WM_CLEAR);
    return true;
}

bool CQVEditCtrlImpWin::Paste()
{
    if (!CanPaste())
        return false;
    Send(WM_PASTE);
    return true;
}

bool CQVEditCtrlImpWin::CanCut() const
{
    return HasSelection();
}

bool CQVEditCtrlImpWin::CanClear() const
{
    // Even an empty field: Clear then deletes nothing and still succeeds.
    return GetHwnd() != nullptr;
}

bool CQVEditCtrlImpWin::CanCopy() const
{
    return HasSelection();
}

bool CQVEditCtrlImpWin::CanPaste() const
{
    // Windows converts between its text formats, so CF_TEXT is reported for Unicode text too.
    return GetHwnd() && ClipboardHasFormat(CF_TEXT);
}
