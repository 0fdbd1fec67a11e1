// The items grid on a real window: cells laid out from the client width,
// painting of only the cells the update region touches, the scroll bar's
// switch to row units, clicks with Ctrl and Shift as a user makes them, and
// the items the panel owns.

#include "framework/controls/ItemsPanel.h"
#include "classlib/tests/WindowWaiting.h"

#include "base/graphics/DrawStyles.h"
#include "base/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Indices = std::vector<int>;

// Windows class name the panel under test is created with.
const wchar_t* const kItemsClass = L"QV_TestItemsPanel";
// Black marks a selected cell. No result of CellColour is black, so a single pixel tells whether
// the cell was painted as selected.
const COLORREF kSelected = RGB(0, 0, 0);

// Each channel lies between 40 and 239. Item 9 gives 353 % 200 + 40 = 193 for red, 99 for green
// and 177 for blue. The factors share no divisor with 200, so two items have the same colour only
// when their indices differ by a multiple of 200.
COLORREF CellColour(int index)
{
    return RGB((index * 37 + 20) % 200 + 40, (index * 91 + 40) % 200 + 40, (index * 53 + 60) % 200 + 40);
}

// Counts the items deleted.
class CCountedItem : public CQVPlItem {
public:
    CCountedItem(int id, std::vector<int>& deleted) : m_nId(id), m_deleted(deleted) {}
    // The order of the ids in the vector is the order of deletion, which the ownership test
    // compares.
    ~CCountedItem() override { m_deleted.push_back(m_nId); }
    int m_nId;

private:
    // Written from the destructor, so the vector has to outlive the item.
    std::vector<int>& m_deleted;  // not owned
};

// Fills each cell with its own colour, or black when selected; records
// the cells drawn and the region of each paint.
class CNumberedPanel : public CQVItemsPanel {
public:
    // Indices in the order they were painted; a cell painted twice appears twice.
    Indices drawn;
    // Bounding boxes in client coordinates, one per call of OnDraw, so the size of the vector is
    // also the number of paints.
    std::vector<CRect> regions;
    std::vector<int> deleted;

    BOOL Open(CWnd& parent, int width, int height)
    {
        return CreatePanel(kItemsClass, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &parent, 100);
    }
    // Gives each item its starting index as its id. The two part once an item is deleted, and IdAt
    // then shows which item moved where. Scroll range and picture are brought up to date once,
    // after the last item.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            AddItem(new CCountedItem(i, deleted));
        UpdateScrollBars();
        Redraw(true);
    }
    UINT GetContextMenuId() override { return 0; }
    // Notes the box around the update region before the base class picks the cells to paint. A
    // region of several pieces is recorded as the one rectangle that encloses them.
    void OnDraw(IQVGraphics& graphics, const CRect& rcClient, HRGN hUpdate) override
    {
        CRect box;
        ::GetRgnBox(hUpdate, &box);
        regions.push_back(box);
        CQVItemsPanel::OnDraw(graphics, rcClient, hUpdate);
    }
    void DrawItem(int index, IQVGraphics& graphics, const CRect& rcCell) override
    {
        drawn.push_back(index);
        const COLORREF colour = IsSelected(index) ? kSelected : CellColour(index);
        CQVBrush brush;
        brush.foreground = QVColor::FromRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
        // Without antialiasing the edges are not blended with the background, so ScreenPixel can
        // be compared for an exact colour.
        graphics.SetAntiAlias(false);
        graphics.BeginPath();
        graphics.AddRectangle(rcCell.left, rcCell.top, rcCell.Width(), rcCell.Height());
        graphics.FillPath(brush);
    }
    // Walks the selection with the panel's own iteration: the position starts at -1, holds the
    // index just found after each step, and -1 ends the loop. The result keeps the order the panel
    // reports, which need not be ascending.
    Indices Selection()
    {
        Indices all;
        int position = -1;
        while (GetNextSelected(position) != -1)
            all.push_back(position);
        return all;
    }
    int IdAt(int index) const { return IdOf(GetItem(index)); }
    int CurrentId() const { return IdOf(GetCurSelItem()); }

private:
    // The cast holds because the tests add nothing but CCountedItem objects. A missing item
    // becomes -1, which is not the id of any item.
    static int IdOf(CQVPlItem* item) { return item ? static_cast<CCountedItem*>(item)->m_nId : -1; }
};

class ItemsPanelTest : public ::testing::Test {
protected:
    // The frame is visible and larger than each panel opened on it (at most 150 wide and 360
    // high), so the cells whose pixels are read are not cut off by the parent.
    void SetUp() override
    {
        ASSERT_TRUE(CreateTopLevel(m_frame, WS_POPUP | WS_VISIBLE, 400, 420));
        PumpPending();
    }
    void TearDown() override
    {
        // A test that stops between press and release could leave the mouse captured, which would
        // disturb the next one.
        if (::GetCapture())
            ::ReleaseCapture();
        // The handle is null when SetUp or Open failed before the window was made.
        if (m_panel.m_hWnd)
            m_panel.DestroyWindow();
        m_frame.DestroyWindow();
    }
    // Ends by dropping the records of the first paint, so a test sees only the paints it causes
    // itself. A failed ASSERT in here leaves this helper, not the calling test.
    void Open(int width, int height, int items)
    {
        ASSERT_TRUE(m_panel.Open(m_frame, width, height));
        m_panel.Fill(items);
        m_panel.drawn.clear();
        m_panel.regions.clear();
    }
    // A press and release on the item's cell, with the modifiers down.
    void Click(int index, bool ctrl, bool shift)
    {
        // The rectangle is in client coordinates at the present scroll position, which is what the
        // mouse messages carry.
        const CRect cell = m_panel.GetItemRect(index);
        ClickAt(cell.CenterPoint(), ctrl, shift);
    }
    // The modifiers reach the panel through the thread's key state only, since the message flags
    // name just the left button. SendMessage returns after the handlers have run, so the saved
    // state can be put back at once and the next click starts without leftover keys.
    void ClickAt(CPoint point, bool ctrl, bool shift)
    {
        BYTE saved[256];
        ::GetKeyboardState(saved);
        BYTE keys[256] = {};
        // 0x80 is the bit for a key held down. The general key and one sided key are set together,
        // as they are when a real key is pressed.
        keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = keys[VK_RSHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        m_panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        m_panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        ::SetKeyboardState(saved);
    }
    // Reads what is really on the window at a client point, so the tests check the finished
    // painting and not only the calls to DrawItem. A point outside the visible area yields
    // CLR_INVALID, which equals no cell colour.
    COLORREF ScreenPixel(CPoint point)
    {
        HDC hdc = ::GetDC(m_panel.m_hWnd);
        const COLORREF pixel = ::GetPixel(hdc, point.x, point.y);
        ::ReleaseDC(m_panel.m_hWnd, hdc);
        return pixel;
    }
    CRect Client()
    {
        CRect rc;
        m_panel.GetClientRect(&rc);
        return rc;
    }

    CWnd m_frame;
    CNumberedPanel m_panel;
};

// 150 / 36 gives 4 columns, and 10 items then need 3 rows, 108 pixels of the 200. Item 9 sits in
// column 1, row 2: its left edge is 1 + 36 + 1 = 38 and its top 2 x 36 = 72.
TEST_F(ItemsPanelTest, TenItemsInFourColumnsMakeThreeRows)
{
    Open(150, 200, 10);
    EXPECT_EQ(0, ::GetWindowLongW(m_panel.m_hWnd, GWL_STYLE) & WS_VSCROLL) << "all rows fit";
    EXPECT_EQ(4, m_panel.GetLayout().nColumns);
    EXPECT_EQ(3, m_panel.GetLayout().nRows);
    // 150 - 4 x 36 = 6 spare: gaps of 1, and 1 more before the first column.
    EXPECT_EQ(CRect(38, 72, 74, 108), m_panel.GetItemRect(9));
    EXPECT_EQ(m_panel.GetCellRect(1, 2), m_panel.GetItemRect(9));
    EXPECT_EQ(CellColour(9), ScreenPixel(CPoint(40, 75)));
    EXPECT_EQ(9, m_panel.ItemFromPoint(CPoint(40, 75)));

    // 20 pixels are less than one cell, yet one column must remain; the ten items then make ten
    // rows.
    m_panel.Resize(20, 200);
    EXPECT_EQ(1, m_panel.GetColumnCount());
    EXPECT_EQ(1, m_panel.GetLayout().nColumns);
    EXPECT_EQ(10, m_panel.GetLayout().nRows);
}

// 1000 rows of 36 pixels make 36000, more than a signed 16-bit scroll position can hold, so the
// bar counts rows. Ten rows fit into 360 pixels, which leaves 1000 - 10 = 990 as the last
// position.
TEST_F(ItemsPanelTest, ThousandRowsSwitchTheScrollBarToRows)
{
    Open(60, 360, 1000);
    ASSERT_EQ(1, m_panel.GetLayout().nColumns);
    EXPECT_TRUE(m_panel.IsRowMode());
    // Starting at -1 makes a call that fills in nothing fail the checks below.
    int minimum = -1, maximum = -1;
    ::GetScrollRange(m_panel.m_hWnd, SB_VERT, &minimum, &maximum);
    EXPECT_EQ(0, minimum);
    EXPECT_EQ(990, maximum);
    EXPECT_EQ(36, m_panel.GetLineHeight());

    // A page is ten rows; the contents move by 360 pixels and show item 10 on top.
    m_panel.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    EXPECT_EQ(10, m_panel.GetScrollPos());
    EXPECT_EQ(0, m_panel.GetItemRect(10).top);
    EXPECT_EQ(36, m_panel.GetItemRect(10).Height());
    EXPECT_EQ(10, m_panel.ItemFromPoint(CPoint(20, 5)));
    EXPECT_EQ(CellColour(10), ScreenPixel(CPoint(20, 5)));
    m_panel.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    EXPECT_EQ(11, m_panel.GetScrollPos());
    EXPECT_EQ(CellColour(11), ScreenPixel(CPoint(20, 5)));
    // Goes to the last position, where one more line must change nothing. Item 999 is then the
    // tenth visible row, from 324 to 360, so the point at 350 lies in it.
    m_panel.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 990));
    m_panel.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    EXPECT_EQ(990, m_panel.GetScrollPos()) << "not past the maximum";
    EXPECT_EQ(CellColour(999), ScreenPixel(CPoint(20, 350)));
}

TEST_F(ItemsPanelTest, PixelUnitsBelowThirtyTwoThousand)
{
    Open(150, 100, 40);
    EXPECT_FALSE(m_panel.IsRowMode());
    int minimum = -1, maximum = -1;
    ::GetScrollRange(m_panel.m_hWnd, SB_VERT, &minimum, &maximum);
    // The scroll bar takes some of the client width, so the row count is read from the layout
    // instead of being fixed here.
    const int rows = m_panel.GetLayout().nRows;
    // Only whole rows count as the page: 100 / 36 = 2, or 72 pixels. With 3 columns, for example,
    // 40 items make 14 rows and the maximum is 504 - 72 = 432.
    EXPECT_EQ(rows * 36 - (100 / 36) * 36, maximum);
    EXPECT_EQ(1, m_panel.GetLineHeight());
    m_panel.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    EXPECT_EQ(1, m_panel.GetScrollPos());
    EXPECT_EQ(-1, m_panel.GetItemRect(0).top);
}

TEST_F(ItemsPanelTest, PaintDrawsOnlyCellsOfTheUpdateRegionAndStopsBelowTheClient)
{
    Open(150, 100, 40);
    const CRect cell = m_panel.GetItemRect(5);
    // Just one cell is made invalid; its neighbours touch the rectangle but share no pixel with
    // it, so they must not be drawn.
    m_panel.InvalidateRect(&cell, TRUE);
    m_panel.UpdateWindow();
    EXPECT_EQ(Indices{5}, m_panel.drawn);

    m_panel.drawn.clear();
    m_panel.Redraw(true);
    // Rows 0 to 2 start above the client's bottom (100); row 3 starts at 108.
    const int columns = m_panel.GetLayout().nColumns;
    Indices visible;
    for (int i = 0; i < 3 * columns; ++i)
        visible.push_back(i);
    EXPECT_EQ(visible, m_panel.drawn);
}

TEST_F(ItemsPanelTest, ClicksSelectAsTheModifiersSay)
{
    // The expected selection includes its order. In the shift case from 0 to 9 both ends were
    // selected before and keep their places, and 1 to 8 follow them. In the case from 2 to 5 the
    // items 0, 7 and 9 lie outside the range and drop out.
    const struct {
        const char* name;
        bool multi;
        Indices prior;   // the first by a plain click (the anchor), the rest by Ctrl clicks
        int index;       // -2: below the last item
        bool ctrl, shift;
        Indices selection;
        int anchor;
    } rows[] = {
        {"plain on a selected item", true, {3, 6}, 6, false, false, {3, 6}, 3},
        {"plain on another item", true, {3, 6}, 4, false, false, {4}, 4},
        {"shift from 2 to 5", true, {2, 0, 7, 9}, 5, false, true, {2, 3, 4, 5}, 2},
        {"shift to an end already selected", true, {0, 9}, 9, false, true, {0, 9, 1, 2, 3, 4, 5, 6, 7, 8}, 0},
        {"ctrl on the anchor", true, {4, 1, 7}, 4, true, false, {1, 7}, 1},
        {"ctrl adds", true, {4}, 8, true, false, {4, 8}, 4},
        {"below the last item", true, {2, 3}, -2, false, false, {}, -1},
        {"single: another item", false, {3}, 5, false, false, {5}, 5},
        {"single: below the last item", false, {3}, -2, false, false, {}, -1},
    };
    Open(150, 200, 10);
    for (const auto& row : rows) {
        m_panel.SetMultiSelect(row.multi);
        m_panel.Redraw(true);  // the mode change itself repaints nothing
        for (size_t i = 0; i < row.prior.size(); ++i)
            Click(row.prior[i], i > 0, false);
        // Finishes any paint still pending from the preparing clicks, so the regions recorded next
        // belong to the click under test.
        m_panel.UpdateWindow();
        m_panel.regions.clear();
        // The three rows end at 108, so a point at height 150 hits no item.
        if (row.index == -2)
            ClickAt(CPoint(140, 150), row.ctrl, row.shift);
        else
            Click(row.index, row.ctrl, row.shift);
        EXPECT_EQ(row.selection, m_panel.Selection()) << row.name;
        EXPECT_EQ(row.anchor, m_panel.CurrentId()) << row.name;
        if (row.index == -2) {
            ASSERT_FALSE(m_panel.regions.empty()) << row.name;
            EXPECT_EQ(Client(), m_panel.regions.back()) << row.name << ": the whole panel repainted";
        }
        // What is on the screen follows the selection.
        for (int i = 0; i < 10; ++i) {
            // Nothing here asks for a paint, so the click itself must have brought the screen up
            // to date, both for items newly selected and for those that lost the selection.
            const COLORREF expected = m_panel.IsSelected(i) ? kSelected : CellColour(i);
            EXPECT_EQ(expected, ScreenPixel(m_panel.GetItemRect(i).CenterPoint())) << row.name << ", item " << i;
        }
    }
}

TEST_F(ItemsPanelTest, IndexOutsideTheItemsClearsAndRepaintsInBothModes)
{
    Open(150, 200, 10);
    for (bool multi : {false, true}) {
        // One below the first index, the item count itself, and a number well past it.
        for (int index : {-1, 10, 25}) {
            m_panel.SetMultiSelect(multi);
            // Something has to be selected first, or clearing would change nothing that could be
            // seen.
            m_panel.SelectItem(4, false, false, true);
            m_panel.UpdateWindow();
            m_panel.regions.clear();
            m_panel.SelectItem(index, false, false, true);
            EXPECT_EQ(-1, m_panel.GetFirstSelected()) << multi << " " << index;
            EXPECT_EQ(nullptr, m_panel.GetCurSelItem()) << multi << " " << index;
            ASSERT_EQ(1u, m_panel.regions.size()) << multi << " " << index << ": repainted at once";
            EXPECT_EQ(Client(), m_panel.regions[0]);
            EXPECT_EQ(CellColour(4), ScreenPixel(m_panel.GetItemRect(4).CenterPoint()));
        }
    }
}

TEST_F(ItemsPanelTest, SingleModeIterationYieldsTheCurrentItemOnce)
{
    Open(150, 200, 10);
    EXPECT_FALSE(m_panel.IsMultiSelect()) << "single mode unless chosen";
    Click(6, false, false);
    int position = -1;
    CQVPlItem* item = m_panel.GetNextSelectedItem(position);
    EXPECT_EQ(6, position);
    EXPECT_EQ(m_panel.GetItem(6), item);
    EXPECT_EQ(nullptr, m_panel.GetNextSelectedItem(position));
    EXPECT_EQ(-1, position);
    // -2 is neither an index nor the end mark, so the 6 below must have been written by the call.
    int first = -2;
    EXPECT_EQ(m_panel.GetItem(6), m_panel.GetFirstSelectedItem(first));
    EXPECT_EQ(6, first);
}

TEST_F(ItemsPanelTest, SelectAllInvalidatesDownToTheLastCell)
{
    Open(150, 200, 6);
    // Empties the update region, so the rectangle read below comes from SelectAll alone.
    m_panel.UpdateWindow();
    m_panel.SelectAll();
    CRect update;
    EXPECT_TRUE(m_panel.GetUpdateRect(&update));
    // Six items in four columns take two rows, 72 pixels; the strip spans the full width, and the
    // empty area below stays valid.
    EXPECT_EQ(CRect(0, 0, 150, 72), update);
    // Single mode fills the list too, but its selection is the current item.
    EXPECT_EQ(Indices{0}, m_panel.Selection());
    m_panel.SetMultiSelect(true);
    m_panel.SelectAll();
    EXPECT_EQ((Indices{0, 1, 2, 3, 4, 5}), m_panel.Selection());
    EXPECT_EQ(0, m_panel.GetFirstSelected());
}

TEST_F(ItemsPanelTest, EnsureVisibleMovesTheBarOnly)
{
    Open(150, 100, 40);
    m_panel.drawn.clear();
    m_panel.EnsureVisible(1);
    EXPECT_EQ(0, m_panel.GetScrollPos()) << "already visible";
    // 40 is the item count and -1 lies before the first item; both must leave the position alone.
    m_panel.EnsureVisible(40);
    m_panel.EnsureVisible(-1);
    EXPECT_EQ(0, m_panel.GetScrollPos());
    const int columns = m_panel.GetLayout().nColumns;
    // The first item of row 4 starts at 144, below the client of 100. The panel brings that row to
    // the top, so the position becomes 144 and not the smallest one that would show it.
    m_panel.EnsureVisible(4 * columns);
    EXPECT_EQ(4 * 36, m_panel.GetScrollPos());
    // Paints only if something is invalid, so an empty record shows that the scrolling invalidated
    // nothing.
    m_panel.UpdateWindow();
    EXPECT_TRUE(m_panel.drawn.empty()) << "the caller asks for the repaint";
    EXPECT_EQ(0, m_panel.GetItemRect(4 * columns).top);
}

TEST_F(ItemsPanelTest, PanelOwnsAndDeletesItsItems)
{
    Open(150, 200, 5);
    // Both the count itself and -1 must be ignored without deleting anything.
    m_panel.DeleteItem(5);
    m_panel.DeleteItem(-1);
    EXPECT_TRUE(m_panel.deleted.empty());
    EXPECT_EQ(5, m_panel.GetItemCount());
    m_panel.DeleteItem(1);
    EXPECT_EQ(Indices{1}, m_panel.deleted);
    EXPECT_EQ(4, m_panel.GetItemCount());
    // Later items move down by one: index 1 now holds the item with id 2, and index 4 is past the
    // end.
    EXPECT_EQ(2, m_panel.IdAt(1));
    EXPECT_EQ(nullptr, m_panel.GetItem(4));

    m_panel.SetMultiSelect(true);
    m_panel.SelectItem(3, false, false, true);
    m_panel.DeleteAllItems();
    // After the 1 from the single deletion, the remaining items go in index order.
    EXPECT_EQ((Indices{1, 0, 2, 3, 4}), m_panel.deleted);
    EXPECT_EQ(0, m_panel.GetItemCount());
    EXPECT_EQ(-1, m_panel.GetFirstSelected());

    // Declared outside the block so that it still exists when the panel's destructor deletes the
    // items. This panel never gets a window, so the deletion must not depend on one.
    std::vector<int> deleted;
    {
        CNumberedPanel panel;
        panel.AddItem(new CCountedItem(7, deleted));
        panel.AddItem(new CCountedItem(8, deleted));
        EXPECT_TRUE(deleted.empty());
    }
    EXPECT_EQ((Indices{7, 8}), deleted);
}

}  // namespace
