/*
 * Draws each list entry through the toolbar button whose pointer is the entry's item data, and
 * drags that button out by OLE. The row height follows the shared toolbar images. A press is first
 * handled by the list box itself, so that the selection is current, and DragSelectedButton then
 * serialises the selected button and runs the drag until it ends.
 */
#include "ZYSPButtonsTextList.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPToolbarDropTarget.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"

#include "classlib/DC.h"
#include "classlib/OleDataSource.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CButtonsTextList, CListBox)

BEGIN_MESSAGE_MAP(CButtonsTextList, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CZYSPToolbarButton* CButtonsTextList::GetButton(int index) const
{
    // Without the range check, the list box's error value would come back as a pointer.
    if (index < 0 || index >= GetCount())
        return nullptr;
    return static_cast<CZYSPToolbarButton*>(GetItemDataPtr(index));
}

void CButtonsTextList::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    const CSize image = CZYSPToolBar::GetSharedImages(ZYSPStripNormal).GetImageSize();
    m_nMinHeight = image.cy + 6;
    m_nImageWidth = image.cx + 6;
    // The height is only ever raised: images 15 pixels high need 21, and a taller font keeps its
    // own height.
    if (GetItemHeight(0) < m_nMinHeight)
        SetItemHeight(0, m_nMinHeight);
}

void CButtonsTextList::MeasureItem(LPMEASUREITEMSTRUCT measureItem)
{
    // The minimum is still 0 if this is asked before PreSubclassWindow has run, and the proposed
    // height then stands.
    measureItem->itemHeight = std::max<UINT>(measureItem->itemHeight, m_nMinHeight);
}

void CButtonsTextList::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    const int index = static_cast<int>(drawItem->itemID);
    CZYSPToolbarButton* button = GetButton(index);
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    const CRect rect(drawItem->rcItem);
    const BOOL selected = (drawItem->itemState & ODS_SELECTED) != 0;
    // The background is painted even without a button, as an empty list with the focus is drawn
    // with item -1.
    CZYSPVisualManager::GetInstance()->OnFillCommandsListBackground(dc, rect, selected);
    if (!button)
        return;
    // The button draws the entry's own text, which may be its path label.
    CString text;
    GetText(index, text);
    // The button's own text is put back straight after drawing, because the same object is later
    // written out for the drag.
    const CString ownText = button->m_strText;
    button->m_strText = text;
    button->OnDrawOnCustomizeList(dc, rect, selected);
    button->m_strText = ownText;
    if (drawItem->itemState & ODS_FOCUS) {
        CRect frame = rect;
        frame.DeflateRect(0, 1);
        dc->PatBlt(frame.left, frame.top, frame.Width(), 1, DSTINVERT);
        dc->PatBlt(frame.left, frame.bottom - 1, frame.Width(), 1, DSTINVERT);
        // The vertical sides skip the corner pixels, since inverting those twice would restore
        // their old colour.
        dc->PatBlt(frame.left, frame.top + 1, 1, frame.Height() - 2, DSTINVERT);
        dc->PatBlt(frame.right - 1, frame.top + 1, 1, frame.Height() - 2, DSTINVERT);
    }
}

BOOL CButtonsTextList::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CZYSPVisualManager::GetInstance()->OnFillCommandsListBackground(dc, client, FALSE);
    return TRUE;
}

void CButtonsTextList::OnLButtonDown(UINT, CPoint point)
{
    // The list box must process the press first, or GetCurSel would return the previous entry.
    Default();
    const int selected = GetCurSel();
    CRect entry;
    // A press below the last entry can leave an older selection in place, which must not be
    // dragged.
    if (selected < 0 || GetItemRect(selected, &entry) == LB_ERR || !entry.PtInRect(point))
        return;
    // The list box let go of the mouse before the drag takes it.
    SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    DragSelectedButton();
}

DROPEFFECT CButtonsTextList::DragSelectedButton()
{
    const int selected = GetCurSel();
    CZYSPToolbarButton* button = GetButton(selected);
    if (!button)
        return DROPEFFECT_NONE;
    COleDataSource dataSource;
    // Only the carried copy bears the flag.
    button->m_bDragFromCollection = TRUE;
    const BOOL written = button->PutOnDataSource(&dataSource);
    // Cleared before the result is tested, so that a failed write does not leave the flag set.
    button->m_bDragFromCollection = FALSE;
    if (!written)
        return DROPEFFECT_NONE;
    CZYSPToolbarDropSource& source = CZYSPToolBar::GetDropSource();
    if (source.LoadCursors())
        ::SetCursor(source.GetDeleteCursor());
    // The drop source is shared, so the state of an earlier drag has to be reset.
    source.m_bDragBegan = FALSE;
    source.m_bQueried = FALSE;
    source.m_bEscapePressed = FALSE;
    // The entry's rectangle in screen coordinates is the zone the mouse has to leave for the drag
    // to begin at once.
    CRect start;
    GetItemRect(selected, &start);
    ClientToScreen(&start);
    return dataSource.DoDragDrop(DROPEFFECT_MOVE | DROPEFFECT_COPY, &start, &source);
}
