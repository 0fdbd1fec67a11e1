/*
 * Keeps an enabled flag beside each list item and swallows the clicks and Space presses that would
 * toggle a barred one. WindowProc watches the list-box messages that add, delete or clear items
 * and shifts the flags to match, so a flag follows its item when indexes change. The flag array
 * may be shorter than the list, and an item without a flag counts as enabled. The flags filter
 * user input only; EnableCheck leaves the check mark itself as it is.
 */
#include "toolkit/controls/ZYSPExCheckList.h"

#include "classlib/Exceptions.h"

#include <algorithm>
#include <cstddef>

IMPLEMENT_DYNAMIC(CZYSPExCheckList, CCheckListBox)

BEGIN_MESSAGE_MAP(CZYSPExCheckList, CCheckListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CZYSPExCheckList::EnableCheck(int index, BOOL enable)
{
    if (index < 0 || index >= GetCount())
        AfxThrowInvalidArgException();
    // The array is grown only when a flag is first needed; the items it had not covered get 1,
    // which is what IsCheckEnabled already reported for them.
    if (m_arCheckData.size() < static_cast<size_t>(GetCount()))
        m_arCheckData.resize(static_cast<size_t>(GetCount()), 1);
    m_arCheckData[static_cast<size_t>(index)] = enable ? 1 : 0;
}

BOOL CZYSPExCheckList::IsCheckEnabled(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_arCheckData.size())
        return TRUE;
    return m_arCheckData[static_cast<size_t>(index)] != 0;
}

void CZYSPExCheckList::OnItemInserted(int index)
{
    if (index < 0)
        return;
    // Runs after the base has inserted the item, so GetCount already includes it. With flags {1,
    // 0}, an insert at 1 gives {1, 1, 0} and the barred item keeps its 0 at index 2. An index past
    // the end of a short array is clamped, and the resize fills the rest with 1.
    const size_t at = std::min(static_cast<size_t>(index), m_arCheckData.size());
    m_arCheckData.insert(m_arCheckData.begin() + static_cast<std::ptrdiff_t>(at), 1);
    m_arCheckData.resize(static_cast<size_t>(GetCount()), 1);
}

LRESULT CZYSPExCheckList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const LRESULT index = CCheckListBox::WindowProc(message, wParam, lParam);
        if (index >= 0)
            OnItemInserted(static_cast<int>(index));
        return index;
    }
    case LB_DELETESTRING: {
        const LRESULT left = CCheckListBox::WindowProc(message, wParam, lParam);
        // Flags change only after a successful delete, and an item beyond a short array has none
        // to erase.
        if (left != LB_ERR && wParam < m_arCheckData.size())
            m_arCheckData.erase(m_arCheckData.begin() + static_cast<std::ptrdiff_t>(wParam));
        return left;
    }
    case LB_RESETCONTENT:
        m_arCheckData.clear();
        return CCheckListBox::WindowProc(message, wParam, lParam);
    default:
        return CCheckListBox::WindowProc(message, wParam, lParam);
    }
}

int CZYSPExCheckList::CheckBoxAt(CPoint point) const
{
    BOOL outside = TRUE;
    const int index = static_cast<int>(ItemFromPoint(point, outside));
    RECT item = {};
    // Only the horizontal position is compared, so the whole height of the row left of the text
    // counts as the check box.
    if (outside || GetItemRect(index, &item) == LB_ERR || point.x >= item.left + GetCheckAreaWidth())
        return -1;
    return index;
}

void CZYSPExCheckList::OnLButtonDown(UINT flags, CPoint point)
{
    const int index = CheckBoxAt(point);
    if (index >= 0 && !IsCheckEnabled(index)) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    CCheckListBox::OnLButtonDown(flags, point);
}

void CZYSPExCheckList::OnLButtonDblClk(UINT flags, CPoint point)
{
    const int index = CheckBoxAt(point);
    if (index >= 0 && !IsCheckEnabled(index)) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    CCheckListBox::OnLButtonDblClk(flags, point);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void CZYSPExCheckList::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_SPACE) {
        // Space is judged by the caret item, not by the selection.
        const int index = GetCaretIndex();
        if (index >= 0 && !IsCheckEnabled(index)) {
            ::MessageBeep(static_cast<UINT>(-1));
            return;
        }
    }
    CCheckListBox::OnKeyDown(key, repeat, flags);
}
