/*
 * Turns combo box calls into CB_ messages for one window, which is either a dialog's combo box or
 * one made here. A made one needs SetOwner, then Create, and sits in a static container that lets
 * the owner see key presses first. Show and SetWindowRect must then handle both windows, while the
 * list calls go through Send to whatever GetHwnd answers. The edit kind only works on an attached
 * window and adds the selection of the edit field.
 */
#include "framework/controls/ComboBoxCtrlImpWin.h"

#include <algorithm>
#include <new>

namespace {

// Where the combo box stands in a container of the rectangle's size: the
// container's width at its top, with room below for the drop-down list.
CRect ComboArea(const RECT& container)
{
    // In the container's client coordinates, so the origin is 0, 0: a container from (10, 20) to
    // (210, 44) gives an area 200 wide and 24 + 100 = 124 high.
    return CRect(0, 0, container.right - container.left,
                 container.bottom - container.top + CQVComboBoxCtrlImpWin::kDropDownHeight);
}

}  // namespace

BOOL CComboBaseWnd::PreTranslateMessage(MSG* pMsg)
{
    // The class library offers a message to the parents of its target window too, so keys pressed
    // in the combo box arrive here. TRUE stops the message before it is translated or dispatched.
    if (pMsg->message == WM_KEYDOWN && m_owner && m_owner->OnKeyDown((UINT)pMsg->wParam))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

CQVComboBoxCtrlImpWin::~CQVComboBoxCtrlImpWin()
{
    // The combo box first: it is the container's child.
    m_combo.reset();
    m_container.reset();
}

void CQVComboBoxCtrlImpWin::SetOwner(CQVComboBoxControl* owner)
{
    // An existing container is kept, because its window may already hold the combo box. If a new
    // one cannot be allocated, m_container stays null and Create refuses.
    if (m_container)
        m_container->m_owner = owner;
    else
        m_container.reset(new (std::nothrow) CComboBaseWnd(owner));
}

bool CQVComboBoxCtrlImpWin::Create(DWORD, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Also refuses an attached window and a second Create, so existing windows are never replaced.
    if (!m_container || GetHwnd() || m_container->m_hWnd)
        return false;
    if (!m_container->CreateEx(0, L"STATIC", L"", style, rect, parent, 0))
        return false;
    m_combo.reset(new (std::nothrow) CComboBox);
    // At its place in the container at once, not only after the first SetWindowRect.
    if (!m_combo || !m_combo->Create(style | WS_VSCROLL | CBS_DROPDOWNLIST, ComboArea(rect), m_container.get(), id)) {
        m_combo.reset();
        // Destroys only the window; the container object and its owner remain, so Create can be
        // tried again.
        m_container->DestroyWindow();
        return false;
    }
    m_combo->SetDroppedWidth(kDroppedWidth);
    m_hWnd = m_combo->m_hWnd;
    return true;
}

void CQVComboBoxCtrlImpWin::Show(bool show)
{
    if (!m_container || !m_container->m_hWnd) {
        CQVCtrlImpWin::Show(show);
        return;
    }
    m_container->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // The combo box has its own visible state, taken from the style given to Create, so showing
    // the container alone could leave it hidden.
    if (m_combo && m_combo->m_hWnd)
        m_combo->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CQVComboBoxCtrlImpWin::SetWindowRect(const RECT& rect)
{
    if (!m_container || !m_container->m_hWnd) {
        CQVCtrlImpWin::SetWindowRect(rect);
        return;
    }
    // The rectangle is in the parent's coordinates and moves the container; the combo box is only
    // resized at the container's origin.
    m_container->MoveWindow(&rect, TRUE);
    if (m_combo && m_combo->m_hWnd) {
        CRect area = ComboArea(rect);
        m_combo->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int CQVComboBoxCtrlImpWin::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    HWND hWnd = GetHwnd();
    return hWnd ? (int)::SendMessageW(hWnd, message, wParam, lParam) : CB_ERR;
}

void CQVComboBoxCtrlImpWin::ResetContent()
{
    Send(CB_RESETCONTENT, 0, 0);
}

int CQVComboBoxCtrlImpWin::GetCount() const
{
    return Send(CB_GETCOUNT, 0, 0);
}

int CQVComboBoxCtrlImpWin::SetCurSel(int index)
{
    // An index of -1 clears the selection, and Windows answers CB_ERR for it even though it
    // worked.
    return Send(CB_SETCURSEL, (WPARAM)index, 0);
}

int CQVComboBoxCtrlImpWin::GetCurSel() const
{
    return Send(CB_GETCURSEL, 0, 0);
}

int CQVComboBoxCtrlImpWin::AddString(const wchar_t* text)
{
    // Use the answered index: in a sorted list the new item need not be the last.
    return Send(CB_ADDSTRING, 0, (LPARAM)text);
}

int CQVComboBoxCtrlImpWin::DeleteString(int index)
{
    // Items after the deleted one move down by one, so indexes kept from before no longer fit
    // them.
    return Send(CB_DELETESTRING, (WPARAM)index, 0);
}

int CQVComboBoxCtrlImpWin::InsertString(int index, const wchar_t* text)
{
    // Index -1 appends, and the list is not sorted even if it has the sorting style.
    return Send(CB_INSERTSTRING, (WPARAM)index, (LPARAM)text);
}

int CQVComboBoxCtrlImpWin::FindStringExact(int startAfter, const wchar_t* text) const
{
    // A startAfter of -1 searches from the first item.
    return Send(CB_FINDSTRINGEXACT, (WPARAM)startAfter, (LPARAM)text);
}

int CQVComboBoxCtrlImpWin::FindStringExactCase(int start, const wchar_t* text) const
{
    if (!GetHwnd() || !text)
        return CB_ERR;
    int count = GetCount();
    CString item;
    // A negative start counts as 0, and a failed count of -1 ends the loop at once.
    for (int index = std::max(start, 0); index < count; ++index) {
        if (GetLBText(index, item) >= 0 && wcscmp(item.GetString(), text) == 0)
            return index;
    }
    return CB_ERR;
}

int CQVComboBoxCtrlImpWin::SetItemData(int index, int value)
{
    // Numbers only: the value is stored as its 32 bits.
    return Send(CB_SETITEMDATA, (WPARAM)index, (LPARAM)(DWORD)value);
}

int CQVComboBoxCtrlImpWin::GetItemData(int index) const
{
    // A stored -1 comes back as -1, the same answer as for a missing item.
    return Send(CB_GETITEMDATA, (WPARAM)index, 0);
}

int CQVComboBoxCtrlImpWin::GetLBText(int index, CString& text) const
{
    // In an empty list the limit is -1, so every index is refused before text is touched.
    if (!GetHwnd() || index < 0 || index > GetCount() - 1)
        return CB_ERR;
    int length = Send(CB_GETLBTEXTLEN, (WPARAM)index, 0);
    if (length < 0)
        return CB_ERR;
    // One more character than the length, for the terminating null.
    LPWSTR buffer = text.GetBuffer(length + 1);
    int copied = Send(CB_GETLBTEXT, (WPARAM)index, (LPARAM)buffer);
    // A failed read leaves the text empty.
    text.ReleaseBuffer(copied > 0 ? copied : 0);
    return copied;
}

void CQVComboBoxCtrlImpWin::ShowDropDown(bool show)
{
    // Posted: the list opens once the caller's own message is done.
    if (HWND hWnd = GetHwnd())
        ::PostMessageW(hWnd, CB_SHOWDROPDOWN, show, 0);
}

// ---- Edit combo box ----

bool CQVEditComboBoxCtrlImpWin::Create(DWORD, DWORD, const RECT&, CWnd*, UINT)
{
    return false;
}

int CQVEditComboBoxCtrlImpWin::SetEditSel(int start, int end)
{
    HWND hWnd = GetHwnd();
    return hWnd ? (int)::SendMessageW(hWnd, CB_SETEDITSEL, 0, MAKELPARAM(start, end)) : 0;
}

void CQVEditComboBoxCtrlImpWin::SelectAllText()
{
    // Only 16 bits of each end are sent; -1 arrives as 0xFFFF in the high word, which Windows
    // takes as the end of the text.
    SetEditSel(0, -1);
}

int CQVEditComboBoxCtrlImpWin::GetEditSel(int& start, int& end) const
{
    HWND hWnd = GetHwnd();
    if (!hWnd)
        return 0;
    // Start and end come packed in 16 bits each: 0x00050002 means start 2 and end 5, and 5 is
    // answered.
    DWORD selection = (DWORD)::SendMessageW(hWnd, CB_GETEDITSEL, 0, 0);
    start = LOWORD(selection);
    end = HIWORD(selection);
    return end;
}
