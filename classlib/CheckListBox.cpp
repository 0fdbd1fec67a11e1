// CCheckListBox: an owner-drawn list box that draws a check box before each
// item and keeps each item's check state beside the caller's item data.

#include "classlib/Controls.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// Owned by the list item whose data it is; freed on WM_DELETEITEM.
struct CCheckListBox::CheckData {
    // 0 is clear, 1 checked and 2 indeterminate; any other value is drawn as clear.
    int nCheck = 0;
    BOOL bEnabled = TRUE;
    // The list box has one data slot per item and the record's address occupies it, so the
    // caller's own value has to live in here.
    DWORD_PTR dwUserData = 0;
};

namespace {
// Both are in pixels. The check area is 13 + 2 * 2 = 17 wide, and drawing, hit testing and
// repainting all take it from GetCheckAreaWidth so that they agree.
const int kCheckSize = 13;
const int kCheckMargin = 2;
}  // namespace

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The check boxes are drawn by us, beside the item's own text.
    dwStyle &= ~LBS_OWNERDRAWVARIABLE;
    // Owner drawing brings WM_DRAWITEM to OnChildNotify, and LBS_HASSTRINGS makes the list box
    // keep the text that DrawItem later asks for.
    return CListBox::Create(dwStyle | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, rect, pParentWnd, nID);
}

CCheckListBox::~CCheckListBox()
{
    // The window outlives nothing of ours: free the check data now, while
    // this class can still tell its item data apart.
    if (::IsWindow(m_hWnd)) {
        for (int i = GetCount() - 1; i >= 0; --i) {
            // The record is freed at the end of each pass, after the slot has been cleared. A
            // WM_DELETEITEM that comes later then finds 0 and cannot free it twice.
            std::unique_ptr<CheckData> owned(GetCheckData(i));
            CListBox::SetItemData(i, 0);
        }
    }
}

void CCheckListBox::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
}

int CCheckListBox::GetCheckAreaWidth() const
{
    return kCheckSize + 2 * kCheckMargin;
}

CCheckListBox::CheckData* CCheckListBox::GetCheckData(int nIndex) const
{
    // Asks the list box directly, because this class's GetItemData returns the caller's value
    // instead of the record. Null means either a bad index or an item that has no record yet;
    // readers then fall back to unchecked, enabled and 0.
    LRESULT data = SendMessage(LB_GETITEMDATA, nIndex);
    return data == LB_ERR ? nullptr : reinterpret_cast<CheckData*>(data);
}

CCheckListBox::CheckData* CCheckListBox::EnsureCheckData(int nIndex)
{
    if (CheckData* pData = GetCheckData(nIndex))
        return pData;
    // A null record does not tell a bad index from a fresh item, so the range is checked here. It
    // matters for -1, which LB_SETITEMDATA takes as "all items": they would all share one record.
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    auto data = std::make_unique<CheckData>();
    // The base version must be named: this class's SetItemData calls EnsureCheckData and would
    // recurse. Until the slot holds the address, the unique_ptr still frees the record on failure.
    if (CListBox::SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(data.get())) == LB_ERR)
        return nullptr;
    return data.release();  // owned by the list item
}

void CCheckListBox::SetCheck(int nIndex, int nCheck)
{
    CheckData* pData = EnsureCheckData(nIndex);
    if (!pData)
        return;
    pData->nCheck = nCheck;
    RECT rc;
    if (GetItemRect(nIndex, &rc) != LB_ERR) {
        // Only the box changes, so the text beside it is not repainted.
        rc.right = rc.left + GetCheckAreaWidth();
        InvalidateRect(&rc, FALSE);
    }
}

int CCheckListBox::GetCheck(int nIndex) const
{
    const CheckData* pData = GetCheckData(nIndex);
    return pData ? pData->nCheck : 0;
}

void CCheckListBox::Enable(int nIndex, BOOL bEnabled)
{
    if (CheckData* pData = EnsureCheckData(nIndex)) {
        pData->bEnabled = bEnabled;
        RECT rc;
        // The whole item is repainted, since the text colour depends on the enabled state as well
        // as the box.
        if (GetItemRect(nIndex, &rc) != LB_ERR)
            InvalidateRect(&rc, FALSE);
    }
}

BOOL CCheckListBox::IsEnabled(int nIndex) const
{
    const CheckData* pData = GetCheckData(nIndex);
    return pData ? pData->bEnabled : TRUE;
}

DWORD_PTR CCheckListBox::GetItemData(int nIndex) const
{
    const CheckData* pData = GetCheckData(nIndex);
    return pData ? pData->dwUserData : 0;
}

int CCheckListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    CheckData* pData = EnsureCheckData(nIndex);
    if (!pData)
        return LB_ERR;
    pData->dwUserData = dwItemData;
    return 0;
}

void CCheckListBox::ToggleCheck(int nIndex)
{
    const int nModulo = m_nStyle == BS_AUTO3STATE ? 3 : 2;
    int nCheck = GetCheck(nIndex);
    // Clamps a state the style cannot show. With two states, a stored 2 becomes 1 and then toggles
    // to 0; unclamped, (2 + 1) % 2 would give 1. With three states the cycle is 0, 1, 2, 0.
    if (nCheck >= nModulo)
        nCheck = nModulo - 1;
    // The new state is stored before the parent is notified, so a CLBN_CHKCHANGE handler that
    // calls GetCheck sees the result.
    SetCheck(nIndex, (nCheck + 1) % nModulo);
    ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), (LPARAM)m_hWnd);
}

void CCheckListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    BOOL bOutside = TRUE;
    int nIndex = (int)ItemFromPoint(point, bOutside);
    if (!bOutside && !IsEnabled(nIndex))
        return;     // a disabled item takes no clicks
    // With BS_CHECKBOX and BS_3STATE the program changes the state itself; a click still selects
    // the item.
    const bool bAuto = m_nStyle != BS_CHECKBOX && m_nStyle != BS_3STATE;
    RECT rcItem{};
    // Tested before the base class handles the click, as selecting an item may scroll the list.
    // With the item's left edge at 0, x from 0 to 16 hits the box and 17 is text.
    const bool bInCheck = !bOutside && GetItemRect(nIndex, &rcItem) != LB_ERR &&
                          point.x < rcItem.left + GetCheckAreaWidth();
    CListBox::OnLButtonDown(nFlags, point);
    if (bAuto && bInCheck)
        ToggleCheck(nIndex);
}

void CCheckListBox::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    BOOL bOutside = TRUE;
    int nIndex = (int)ItemFromPoint(point, bOutside);
    RECT rcItem{};
    // Windows reports the second press of a quick pair as a double click in place of a button
    // down, so without this two fast clicks would toggle only once.
    if (!bOutside && GetItemRect(nIndex, &rcItem) != LB_ERR && point.x < rcItem.left + GetCheckAreaWidth()) {
        OnLButtonDown(nFlags, point);   // a quick second click in the box is another click
        return;
    }
    CListBox::OnLButtonDblClk(nFlags, point);
}

void CCheckListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_SPACE && m_nStyle != BS_CHECKBOX && m_nStyle != BS_3STATE) {
        int nIndex = GetCaretIndex();
        if (nIndex >= 0 && IsEnabled(nIndex))
            ToggleCheck(nIndex);
        // The key is consumed even when the item is disabled or there is no caret item, so the
        // base class never acts on it.
        return;
    }
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    HDC hdc = ::GetDC(m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hdc, (HGDIOBJ)SendMessage(WM_GETFONT));
    TEXTMETRICW tm{};
    ::GetTextMetricsW(hdc, &tm);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(m_hWnd, hdc);
    // At least 14, to leave room for the box: a font 10 high gives 14, one 20 high gives 20.
    lpMIS->itemHeight = (UINT)std::max<LONG>(kCheckSize + 1, tm.tmHeight);
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // The text part: the item's string on the selection or window colours.
    const bool bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    ::FillRect(lpDIS->hDC, &lpDIS->rcItem, ::GetSysColorBrush(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An empty list box with the focus is drawn with item -1; it gets only the background and the
    // focus rectangle.
    if ((int)lpDIS->itemID >= 0 && (GetStyle() & LBS_HASSTRINGS)) {
        CString text;
        GetText((int)lpDIS->itemID, text);
        COLORREF crText = IsEnabled((int)lpDIS->itemID)
                              ? ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT)
                              : ::GetSysColor(COLOR_GRAYTEXT);
        COLORREF crOld = ::SetTextColor(lpDIS->hDC, crText);
        int nOldMode = ::SetBkMode(lpDIS->hDC, TRANSPARENT);
        RECT rc = lpDIS->rcItem;
        rc.left += kCheckMargin;
        ::DrawTextW(lpDIS->hDC, text.GetString(), text.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        ::SetBkMode(lpDIS->hDC, nOldMode);
        ::SetTextColor(lpDIS->hDC, crOld);
    }
    if (lpDIS->itemState & ODS_FOCUS)
        ::DrawFocusRect(lpDIS->hDC, &lpDIS->rcItem);
}

// A hook for derived classes. OnChildNotify owns the freeing of the record, so an override has
// only the caller's value to clean up.
void CCheckListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CCheckListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        // Works on a copy, because the item data and the rectangle are changed below before
        // DrawItem sees them.
        DRAWITEMSTRUCT dis = *reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        if ((int)dis.itemID >= 0) {
            const CheckData* pData = GetCheckData((int)dis.itemID);
            int nCheck = pData ? pData->nCheck : 0;
            UINT state = DFCS_BUTTONCHECK;
            // State 2 replaces the button type instead of adding to it, since the three-state box
            // is a different kind of button.
            if (nCheck == 1)
                state |= DFCS_CHECKED;
            else if (nCheck == 2)
                state = DFCS_BUTTON3STATE | DFCS_CHECKED;
            if (pData && !pData->bEnabled)
                state |= DFCS_INACTIVE;
            RECT rcArea = dis.rcItem;
            rcArea.right = rcArea.left + GetCheckAreaWidth();
            ::FillRect(dis.hDC, &rcArea, ::GetSysColorBrush(COLOR_WINDOW));
            // Centres the box: in a row 20 high, (20 - 13) / 2 puts it 3 below the top.
            int top = dis.rcItem.top + ((dis.rcItem.bottom - dis.rcItem.top) - kCheckSize) / 2;
            RECT rcCheck{dis.rcItem.left + kCheckMargin, top, dis.rcItem.left + kCheckMargin + kCheckSize,
                         top + kCheckSize};
            ::DrawFrameControl(dis.hDC, &rcCheck, DFC_BUTTON, state);
            dis.itemData = pData ? pData->dwUserData : 0;
        }
        // DrawItem gets only the part right of the box, so an override can paint its whole
        // rectangle without covering the check.
        dis.rcItem.left += GetCheckAreaWidth();
        DrawItem(&dis);
        *pResult = TRUE;
        return TRUE;
    }
    if (message == WM_DELETEITEM) {
        DELETEITEMSTRUCT dis = *reinterpret_cast<LPDELETEITEMSTRUCT>(lParam);
        // Takes ownership from the item; the record is freed on return, after DeleteItem has run
        // with the caller's value. An item that never had a record gives a null pointer and passes
        // 0.
        std::unique_ptr<CheckData> owned(reinterpret_cast<CheckData*>(dis.itemData));
        dis.itemData = owned ? owned->dwUserData : 0;
        DeleteItem(&dis);
        *pResult = TRUE;
        return TRUE;
    }
    return CListBox::OnChildNotify(message, wParam, lParam, pResult);
}
