/*
 * Connects the grid geometry, the selection rules and the owned items to a scrolling window.
 * UpdateScrollBars refreshes the layout and the scroll range; drawing, hit testing and cell
 * repaints then read that layout together with the current scroll position. A click goes through
 * ItemFromPoint to SelectItem, which lets the selection decide and invalidates the cells it
 * reports. After items are added or removed, the layout is stale until UpdateScrollBars or
 * RecalcLayout runs.
 */
#include "framework/controls/ItemsPanel.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CQVItemsPanel, CQVPanel)

namespace {

bool EitherKeyDown(int left, int right)
{
    // The high bit of the key state says the key is down; the low bit is only its toggle state.
    return (::GetKeyState(left) & 0x8000) || (::GetKeyState(right) & 0x8000);
}

}  // namespace

int CQVItemsPanel::ClientWidth()
{
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    return rc.Width();
}

int CQVItemsPanel::Offset()
{
    return m_layout.Offset(GetScrollPos(), m_bRowMode);
}

int CQVItemsPanel::GetLineHeight()
{
    return m_bRowMode ? m_layout.nCellHeight : 1;
}

void CQVItemsPanel::RecalcLayout()
{
    // Sizes from the overridable getters are raised to at least 1 because the layout divides by
    // them.
    m_layout.nCellWidth = std::max(1, GetCellWidth());
    m_layout.nCellHeight = std::max(1, GetCellHeight());
    m_layout.nColumns = std::max(1, GetColumnCount());
    // Has to follow the column count, since GetRowCount reads the stored nColumns.
    m_layout.nRows = GetRowCount();
}

int CQVItemsPanel::GetColumnCount()
{
    return CQVGridLayout::ColumnCount(ClientWidth(), GetCellWidth());
}

int CQVItemsPanel::GetRowCount()
{
    return CQVGridLayout::RowCount(GetItemCount(), m_layout.nColumns);
}

CRect CQVItemsPanel::GetCellRect(int column, int row)
{
    return m_layout.CellRect(column, row, ClientWidth(), Offset());
}

CRect CQVItemsPanel::GetItemRect(int index)
{
    return GetCellRect(index % m_layout.nColumns, index / m_layout.nColumns);
}

int CQVItemsPanel::ItemFromPoint(CPoint point)
{
    return m_layout.ItemFromPoint(point, ClientWidth(), Offset());
}

void CQVItemsPanel::UpdateScrollBars()
{
    RecalcLayout();
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    // The call may switch m_bRowMode on, which changes the unit of the range and of later scroll
    // positions.
    CQVGridLayout::ScrollRange range = m_layout.VScrollRange(rc.Height(), m_bRowMode);
    const bool hasBar = (GetStyle() & WS_VSCROLL) != 0;
    if (!range.bShow) {
        if (hasBar)
            ShowScrollBar(SB_VERT, FALSE);
        return;
    }
    if (!hasBar) {
        // The bar narrows the client, which may take a column away.
        ShowScrollBar(SB_VERT, TRUE);
        // With 36-pixel cells, a client of 370 holds 10 columns; a 17-pixel bar leaves 353 and 9
        // columns, so 100 items grow from 10 rows to 12 and the range has to be computed again.
        RecalcLayout();
        ::GetClientRect(m_hWnd, &rc);
        range = m_layout.VScrollRange(rc.Height(), m_bRowMode);
    }
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // The position is not in the mask, so the call does not set a new one.
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = range.nMax;
    // With no page size the thumb can reach nMax itself; a page above 1 would lower the highest
    // position, and the end of the grid could not be reached.
    info.nPage = 0;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

bool CQVItemsPanel::OnVScroll(int code, int thumbPosition)
{
    const int old = GetScrollPos();
    int minimum, maximum;
    GetVScrollRange(minimum, maximum);
    const int page = PageUnits();
    const int line = GetLineStep();
    int position = old;
    switch (code) {
    case SB_LINEUP:
        position = std::max(minimum, old - line);
        break;
    case SB_LINEDOWN:
        position = std::min(maximum, old + line);
        break;
    case SB_PAGEUP:
        position = std::max(minimum, old - page);
        break;
    case SB_PAGEDOWN:
        position = std::min(maximum, old + page);
        break;
    case SB_THUMBTRACK:
        position = thumbPosition;
        break;
    // Other codes need no work; when the thumb is released, SB_THUMBTRACK has already moved the
    // content.
    default:
        return false;
    }
    if (position != old) {
        SetScrollPos(position);
        // The distance is in pixels and negative when moving down: from row 10 to row 13 with
        // 36-pixel cells, the content moves by -108.
        ScrollBy(0, (old - position) * (m_bRowMode ? m_layout.nCellHeight : 1));
    }
    return false;
}

void CQVItemsPanel::OnDraw(IQVGraphics& graphics, const CRect& rcClient, HRGN hUpdate)
{
    DrawBackground(graphics, rcClient);
    const int count = GetItemCount();
    for (int index = 0; index < count; ++index) {
        const CRect cell = GetItemRect(index);
        // Tops do not decrease as the index grows, so no later item can reach into the client.
        if (cell.top >= rcClient.bottom)
            break;
        // Cells above the client are skipped, not a reason to stop; a null region means that no
        // cell is ruled out by it.
        if (cell.bottom >= rcClient.top && (!hUpdate || ::RectInRegion(hUpdate, &cell)))
            DrawItem(index, graphics, cell);
    }
}

bool CQVItemsPanel::OnLButtonDown(CPoint point)
{
    CQVPanel::OnLButtonDown(point);
    const bool toggle = EitherKeyDown(VK_LCONTROL, VK_RCONTROL);
    const bool extend = EitherKeyDown(VK_LSHIFT, VK_RSHIFT);
    // A click past the last item gives an index at or beyond the count, which clears the
    // selection.
    SelectItem(ItemFromPoint(point), toggle, extend, true);
    return true;
}

void CQVItemsPanel::InvalidateCell(int index)
{
    if (index >= 0 && index < GetItemCount()) {
        const CRect cell = GetItemRect(index);
        ::InvalidateRect(m_hWnd, &cell, TRUE);
    }
}

void CQVItemsPanel::SelectItem(int index, bool toggle, bool extend, bool invalidatePrevious)
{
    const CQVItemSelection::Step step =
        m_selection.Select(index, toggle, extend, invalidatePrevious, GetItemCount());
    switch (step.kind) {
    case CQVItemSelection::Step::kNothing:
        return;
    case CQVItemSelection::Step::kCleared:
        ClearSelection();
        Redraw(true);
        return;
    case CQVItemSelection::Step::kChanged:
        for (int changed : step.changed)
            InvalidateCell(changed);
        // Comes after the loop because it also updates the window, so all the cells invalidated so
        // far are painted together. An nOther of -1 is ignored by InvalidateCell.
        InvalidateItems(step.nIndex, step.nOther, true, true);
        return;
    }
}

void CQVItemsPanel::InvalidateItems(int index, int other, bool invalidate, bool update)
{
    if (!invalidate)
        return;
    if (index >= 0 && index < GetItemCount()) {
        InvalidateCell(index);
        InvalidateCell(other);
        if (update)
            ::UpdateWindow(m_hWnd);
        return;
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    if (update)
        Redraw(true);
}

void CQVItemsPanel::SetMultiSelect(bool multi)
{
    m_selection.SetMultiSelect(multi);
}

void CQVItemsPanel::SelectAll()
{
    const int count = GetItemCount();
    m_selection.SelectAll(count);
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    // Limits the repaint to the area down to the last item; without items the whole client is
    // invalidated.
    if (count > 0) {
        const CRect last = GetItemRect(count - 1);
        if (last.bottom < rc.bottom)
            rc.bottom = last.bottom;
    }
    ::InvalidateRect(m_hWnd, &rc, TRUE);
}

void CQVItemsPanel::ClearSelection()
{
    // The single-mode item is not in the list; its cell must lose the mark too.
    const int current = m_selection.GetCurrent();
    // Clear hands back the old list and resets the current index, which is why that index was
    // saved first.
    for (int index : m_selection.Clear())
        InvalidateCell(index);
    InvalidateCell(current);
}

CQVPlItem* CQVItemsPanel::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[(size_t)index] : nullptr;
}

CQVPlItem* CQVItemsPanel::GetFirstSelectedItem(int& index)
{
    // With nothing selected, index becomes -1 and the answer is null.
    index = GetFirstSelected();
    return GetItem(index);
}

CQVPlItem* CQVItemsPanel::GetNextSelectedItem(int& position)
{
    // Start with -1 and stop at null; position carries the walk from one call to the next.
    return GetItem(GetNextSelected(position));
}

void CQVItemsPanel::DeleteAllItems()
{
    m_items.Clear();
    m_selection.Clear();
}

void CQVItemsPanel::DeleteItem(int index)
{
    // Selected indices are not shifted: after item 2 is deleted, a selected 5 names the item that
    // was 6.
    if (index >= 0 && index < GetItemCount())
        m_items.RemoveAt((size_t)index);
}

void CQVItemsPanel::EnsureVisible(int index)
{
    if (index < 0 || index >= GetItemCount())
        return;
    const CRect cell = GetItemRect(index);
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    if (cell.left >= rc.left && cell.right <= rc.right && cell.top >= rc.top && cell.bottom <= rc.bottom)
        return;
    // The cell's top is relative to the client, so it is exactly the distance to scroll. In row
    // mode at position 10, an item in row 4 has its top at -216; -216 / 36 = -6 leads to position
    // 4.
    SetScrollPos(GetScrollPos() + (m_bRowMode ? cell.top / m_layout.nCellHeight : cell.top));
}
