#pragma once
// CQVItemsPanel: a panel that shows its items as a vertically scrolling grid
// of equal cells, row by row from the top left, and lets the user select one
// item or several with the mouse, Ctrl and Shift. It owns its items; what a
// cell shows is the concrete panel's DrawItem. The owner calls
// UpdateScrollBars and redraws after changing the items.

#include "framework/controls/GridLayout.h"
#include "framework/controls/ItemSelection.h"
#include "framework/controls/Panel.h"

#include "framework/dialogs/PlItems.h"

class CQVItemsPanel : public CQVPanel {
    DECLARE_DYNAMIC(CQVItemsPanel)
public:
    CQVItemsPanel() = default;
    // The item list deletes the items.
    ~CQVItemsPanel() override = default;

    // The cell height in row units, else one pixel.
    int GetLineHeight() override;
    void RecalcLayout() override;
    bool OnVScroll(int code, int thumbPosition) override;
    void UpdateScrollBars() override;
    // Draws the cells the update region touches, stopping at the first below the client.
    void OnDraw(IQVGraphics& graphics, const CRect& rcClient, HRGN hUpdate) override;
    // Takes the capture, then selects the item under the point with the
    // modifiers held.
    bool OnLButtonDown(CPoint point) override;
    void OnSize() override { UpdateScrollBars(); }
    void ReservedPanelOp(int, int, int) override {}

    // Deletes every item and empties the selection; no repaint.
    virtual void DeleteAllItems();
    // Moves the scroll bar so that the item comes to the top at the next
    // repaint, unless its cell is wholly visible.
    virtual void EnsureVisible(int index);
    virtual CRect GetItemRect(int index);
    virtual CRect GetCellRect(int column, int row);
    virtual int GetCellHeight() { return 36; }
    virtual int GetCellWidth() { return 36; }
    virtual int GetColumnCount();
    virtual int GetRowCount();
    // Scroll units of one line of the scroll bar.
    virtual int GetLineStep() { return 1; }
    virtual void DrawBackground(IQVGraphics& /*graphics*/, const CRect& /*rcClient*/) {}
    virtual void DrawItem(int index, IQVGraphics& graphics, const CRect& rcCell) = 0;
    // A click's selection rules (see CQVItemSelection); an index outside the
    // items clears the selection and repaints the whole panel.
    virtual void SelectItem(int index, bool toggle, bool extend, bool invalidatePrevious);
    // Repaints the cells of index and other (erasing), or the whole panel
    // when index names no item; update: at once.
    virtual void InvalidateItems(int index, int other, bool invalidate, bool update);
    // Empties the selection; no repaint. A panel that never calls it selects one item.
    virtual void SetMultiSelect(bool multi);
    virtual bool IsMultiSelect() { return m_selection.IsMultiSelect(); }
    virtual bool IsSelected(int index) { return m_selection.IsSelected(index); }
    // Selects every item in either mode; invalidates, without updating.
    virtual void SelectAll();
    virtual void ClearSelection();
    virtual int GetFirstSelected() { return m_selection.GetFirst(); }
    // position -1 starts; -1 at the end.
    virtual int GetNextSelected(int& position) { return m_selection.GetNext(position); }
    virtual CQVPlItem* GetFirstSelectedItem(int& index);
    virtual CQVPlItem* GetNextSelectedItem(int& position);

    // Takes ownership.
    void AddItem(CQVPlItem* pItem) { m_items.Add(pItem); }
    int GetItemCount() const { return (int)m_items.GetSize(); }
    // Null for an index that names no item.
    CQVPlItem* GetItem(int index) const;
    CQVPlItem* GetCurSelItem() const { return GetItem(m_selection.GetCurrent()); }
    // Deletes the item, shifting later ones down; the selection stays as it is.
    void DeleteItem(int index);
    // At or past the item count below the last item or right of the last item
    // of the last row.
    int ItemFromPoint(CPoint point);
    void RemoveFromSelection(int index) { m_selection.Remove(index); }

    bool IsRowMode() const { return m_bRowMode; }
    const CQVGridLayout& GetLayout() const { return m_layout; }

protected:
    // Pixels scrolled off the top.
    int Offset();
    int ClientWidth();
    void InvalidateCell(int index);

    CQVPlItems m_items;
    CQVGridLayout m_layout;         // refreshed by RecalcLayout
    CQVItemSelection m_selection;
    bool m_bRowMode = false;        // scroll units are rows; never switched back
};
