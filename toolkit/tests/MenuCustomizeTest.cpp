// Menu items while the toolbars are customised, and menu buttons drawn on
// bars and in the command lists: where a dragged item drops and the marker
// that shows it, what a dropped button becomes, the item context menu and its
// two commands, the split border of a menu button, and the arrow of a
// command list entry.

#include "BarTestSupport.h"
#include "CommandFrame.h"
#include "ToolbarButtonSupport.h"
#include "ToolkitTestToolbars.h"

#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/tests/MemoryCanvas.h"
#include "toolkit/tests/PinnedLookColors.h"

#include "classlib/Menu.h"
#include "classlib/OleDataObject.h"
#include "classlib/OleDataSource.h"
#include "classlib/tests/OleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Runs a popup menu bar in a real frame window, and menu buttons on memory canvases, and checks
// positions, menu flags and pixels. The base fixture creates the frame and the bar; Build then
// fills the bar from a temporary menu and lays it out, after which ItemRect can be used. The drop
// fixture puts OLE around this, so that a button can reach the bar through a data source. The
// drawing tests use no bar, but pinned colours. Command images and the customise flag outlive a
// single bar, so the fixture resets them around each test.
constexpr UINT kCut = 41004;
constexpr UINT kCopy = 41005;
constexpr UINT kPaste = 41006;

// Makes the selected index settable from a test, and the customise mode switchable without going
// through the user interface. The mode is a static flag, so it holds for other bars as well until
// it is cleared.
class CCustomizingBar : public CZYSPPopupMenuBar {
public:
    using CZYSPPopupMenuBar::m_iSelected;
    static void SetCustomizing(BOOL on) { s_bCustomizeMode = on; }
};

class MenuCustomizeTest : public testing::Test {
protected:
    void SetUp() override
    {
        CZYSPVisualManager::SetDefaultManager(nullptr);
        // Images are kept by command in the shared manager; one left over from another test would
        // change which items count as having an image.
        GetCommandManager()->ClearAllImages();
        ASSERT_TRUE(CreateFrame(m_frame, 400, 300));
        // Without this, commands that have no handler in the frame would be disabled by the idle
        // update.
        m_frame.m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(m_bar.Create(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE800));
    }
    void TearDown() override
    {
        // The flag is static and would otherwise carry over into the next test.
        CCustomizingBar::SetCustomizing(FALSE);
        // The child goes before its parent. The handle checks let this run after a SetUp that
        // stopped halfway.
        if (m_bar.m_hWnd)
            m_bar.DestroyWindow();
        if (m_frame.m_hWnd)
            m_frame.DestroyWindow();
        GetCommandManager()->ClearAllImages();
    }
    // Fills the bar with one item for each ID, where 0 stands for a separator, and gives it its
    // final layout. The items share one text, so tests tell them apart by ID or index.
    void Build(const std::vector<UINT>& ids)
    {
        HMENU menu = CreatePopupMenu();
        for (UINT id : ids) {
            if (id == 0)
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            else
                AppendMenuW(menu, MF_STRING, id, L"&Item");
        }
        ASSERT_TRUE(m_bar.BuildFromMenu(menu, TRUE));
        // The bar is measured and used after the menu is gone, so its items must not depend on the
        // menu handle.
        DestroyMenu(menu);
        // The order matters: the size comes from the items, the window takes that size, and only
        // then are the items placed in it. Item rectangles read before the last step would not
        // match the window.
        const CSize size = m_bar.CalcBarSize(FALSE);
        m_bar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        m_bar.AdjustLocations();
    }
    CRect ItemRect(int index)
    {
        CRect rect;
        m_bar.GetItemRect(index, &rect);
        return rect;
    }

    CCommandFrame m_frame;
    CCustomizingBar m_bar;
};

} // namespace

// ---- Dropping ----

TEST_F(MenuCustomizeTest, ADropGoesBeforeOrAfterTheItemWhoseBottomIsNotAboveThePoint)
{
    CRect client;
    CRect marker;
    // With no items there is nothing to compute a size from, so the window gets one by hand.
    m_bar.SetWindowPos(nullptr, 0, 0, 80, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    m_bar.GetClientRect(&client);
    EXPECT_EQ(m_bar.FindDropIndex(CPoint(10, 20), marker), 0) << "an empty bar";
    EXPECT_EQ(marker, CRect(client.left, client.top - 3, client.right, client.top + 3));

    Build({kCut, kCopy, kPaste});
    m_bar.GetClientRect(&client);
    const CRect copy = ItemRect(1);
    struct Case {
        const char* name;
        CPoint point;
        int index;
        int markerY;
    };
    // The half of the item decides the side. If the second item ran from y 22 to 44, a point at 24
    // would give index 1 and a marker from 19 to 25, and a point at 42 index 2 and a marker from
    // 41 to 47. Below the last item the index equals the item count, and the marker sits on the
    // client area's bottom edge, not on the item's.
    const Case cases[] = {
        {"upper half of the second item", CPoint(5, copy.top + 2), 1, copy.top},
        {"lower half of the second item", CPoint(5, copy.bottom - 2), 2, copy.bottom},
        {"on the first item's top", CPoint(5, ItemRect(0).top), 0, ItemRect(0).top},
        {"below every item", CPoint(5, ItemRect(2).bottom + 1), 3, client.bottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_bar.FindDropIndex(c.point, marker), c.index);
        EXPECT_EQ(marker, CRect(client.left, c.markerY - 3, client.right, c.markerY + 3));
    }
}

TEST_F(MenuCustomizeTest, TheDropMarkerIsTwoLinesWithShortEndsInsetByTheirIndex)
{
    const COLORREF ground = RGB(1, 2, 3);
    MemoryCanvas canvas(50, 20, ground);
    // The marker is 40 wide and 6 high, the height that FindDropIndex returns, so its two middle
    // rows are 9 and 10.
    const CRect marker(5, 7, 45, 13);
    m_bar.DrawDragMarker(&canvas.Dc(), marker);
    // The marker's colour is not fixed here; it is enough that a point on the line differs from
    // the ground.
    const COLORREF ink = canvas.Get(20, 9);
    ASSERT_NE(ink, ground);
    std::vector<CPoint> inked;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 50; ++x)
            if (canvas.Get(x, y) != ground)
                inked.push_back(CPoint(x, y));
    // Built in the same row by row order as the inked points, since the comparison of the vectors
    // depends on order.
    std::vector<CPoint> expected;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 50; ++x) {
            // Right and bottom edges are exclusive, so the last column is 44 and the last row 12.
            // The outer ends fill all six rows, and the inner ones stop a row short at top and
            // bottom.
            const bool line = (y == 9 || y == 10) && x >= 5 && x < 45;
            const bool outer = (x == 5 || x == 44) && y >= 7 && y < 13;
            const bool inner = (x == 6 || x == 43) && y >= 8 && y < 12;
            if (line || outer || inner)
                expected.push_back(CPoint(x, y));
        }
    }
    EXPECT_EQ(inked, expected);
}

class MenuDropTest : public MenuCustomizeTest {
protected:
    void SetUp() override
    {
        // OLE is started before the windows exist and ended after they are destroyed.
        ASSERT_TRUE(AfxOleInit());
        MenuCustomizeTest::SetUp();
    }
    void TearDown() override
    {
        MenuCustomizeTest::TearDown();
        AfxOleTerm();
    }
    // Takes a button the way of a drag without running one: the button writes itself to a data
    // source, and the bar makes a new item from that data. The result belongs to the caller; it is
    // null when the button cannot be written or the bar makes nothing of it.
    std::unique_ptr<CZYSPToolbarMenuButton> Drop(CZYSPToolbarButton& button)
    {
        std::unique_ptr<COleDataSource> source(new COleDataSource);
        if (!button.PutOnDataSource(source.get()))
            return nullptr;
        COleDataObject dataObject;
        // GetInterface adds no reference, so FALSE keeps the data object from releasing one. The
        // source is declared first and therefore outlives the data object that points into it.
        dataObject.Attach(static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject)), FALSE);
        return std::unique_ptr<CZYSPToolbarMenuButton>(m_bar.CreateDroppedButton(&dataObject));
    }
};

TEST_F(MenuDropTest, ADroppedButtonBecomesAMenuItemWithItsCommandImageAndText)
{
    struct Case {
        const char* name;
        UINT id;
        const wchar_t* text;
        BOOL locked;
        const wchar_t* itemText;   // null: nothing is made
        BOOL image;
    };
    // The button's own text wins; an empty one is replaced by the command's tooltip text. With
    // neither, there would be nothing to show in a menu, and the drop is refused.
    const Case cases[] = {
        {"with text", kCut, L"Cu&t", FALSE, L"Cu&t", TRUE},
        {"text from the command's tooltip", ID_TEST_OPEN, L"", FALSE, L"Open", TRUE},
        {"no text anywhere", kPaste, L"", FALSE, nullptr, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZYSPToolbarButton dropped(c.id, 3, c.text, FALSE, c.locked);
        auto item = Drop(dropped);
        if (!c.itemText) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        // Compares the exact class, so a derived class would fail as well.
        EXPECT_EQ(item->GetRuntimeClass(), RUNTIME_CLASS(CZYSPToolbarMenuButton));
        EXPECT_EQ(item->m_nID, c.id);
        EXPECT_STREQ(item->m_strText, c.itemText);
        EXPECT_TRUE(item->m_bText);
        EXPECT_EQ(item->m_bImage, c.image);
    }
}

TEST_F(MenuDropTest, ADroppedMenuItemIsTakenAsItIs)
{
    CZYSPToolbarMenuButton dropped(0, nullptr, -1, L"&More");
    // The sub-item shows whether the whole item makes the trip: an item rebuilt from the command
    // ID alone would arrive without it.
    dropped.AddSubItem(new CZYSPToolbarMenuButton(kCut, nullptr, -1, L"Cu&t"));
    auto item = Drop(dropped);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->m_strText, L"&More");
    EXPECT_EQ(item->GetCommands().GetCount(), 1);
}

// ---- The item context menu ----

TEST_F(MenuCustomizeTest, TheContextMenuOffersTextOrImageAndTextForItemsWithAnImage)
{
    // Set for kCut and not for kPaste, which gives the bar one item with an image and one without.
    GetCommandManager()->SetCommandImage(kCut, 2);
    Build({kCut, kPaste});
    CCustomizingBar::SetCustomizing(TRUE);

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // The starting states are the reverse of what some of the checks expect, so the bar has to set
    // them in both directions: "Image" starts enabled and must turn grey, the other two start grey
    // and must become available.
    menu.AppendMenu(MF_STRING, kZYSPMenuItemImage, L"&Image");
    menu.AppendMenu(MF_STRING | MF_GRAYED, kZYSPMenuItemTextOnly, L"&Text");
    menu.AppendMenu(MF_STRING | MF_GRAYED, kZYSPMenuItemImageAndText, L"Image &and Text");
    auto state = [&](UINT id) { return menu.GetMenuState(id, MF_BYCOMMAND); };

    m_bar.m_iSelected = 1;   // no image
    m_bar.PrepareButtonContextMenu(&menu);
    EXPECT_NE(state(kZYSPMenuItemImage) & MF_GRAYED, 0u);
    EXPECT_NE(state(kZYSPMenuItemTextOnly) & MF_GRAYED, 0u);
    EXPECT_NE(state(kZYSPMenuItemImageAndText) & MF_GRAYED, 0u);

    // The same menu is prepared again, so what the item without an image left greyed must be
    // enabled now.
    m_bar.m_iSelected = 0;
    m_bar.PrepareButtonContextMenu(&menu);
    EXPECT_EQ(state(kZYSPMenuItemTextOnly) & MF_GRAYED, 0u);
    EXPECT_EQ(state(kZYSPMenuItemImageAndText) & MF_GRAYED, 0u);
    EXPECT_NE(state(kZYSPMenuItemImageAndText) & MF_CHECKED, 0u);
    EXPECT_EQ(state(kZYSPMenuItemTextOnly) & MF_CHECKED, 0u);

    // "Text" takes the image off the command in menus; the menu then says so.
    m_bar.SendMessage(WM_COMMAND, kZYSPMenuItemTextOnly);
    // SendMessage returns after the handler has run, so the result can be read at once. The
    // setting is kept under the command ID in the manager, not in this one item.
    EXPECT_TRUE(GetCommandManager()->IsShownWithoutImage(kCut));
    m_bar.PrepareButtonContextMenu(&menu);
    EXPECT_NE(state(kZYSPMenuItemTextOnly) & MF_CHECKED, 0u);
    EXPECT_EQ(state(kZYSPMenuItemImageAndText) & MF_CHECKED, 0u);

    m_bar.SendMessage(WM_COMMAND, kZYSPMenuItemImageAndText);
    EXPECT_FALSE(GetCommandManager()->IsShownWithoutImage(kCut));
}

TEST_F(MenuCustomizeTest, OutsideCustomisationTheContextMenuIsLeftAlone)
{
    GetCommandManager()->SetCommandImage(kCut, 2);
    Build({kCut});
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kZYSPMenuItemImage, L"&Image");
    m_bar.m_iSelected = 0;
    // The customise flag is off here, so the entry must stay enabled as it was appended, even
    // though an item is selected.
    m_bar.PrepareButtonContextMenu(&menu);
    EXPECT_EQ(menu.GetMenuState(kZYSPMenuItemImage, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

// ---- Menu buttons drawn on bars and in command lists ----

class MenuButtonDrawTest : public PinnedLookColors {
protected:
    void SetUp() override
    {
        // The colours are pinned before the look is reset and the glyphs are loaded; TearDown goes
        // the opposite way and gives the colours back last.
        PinnedLookColors::SetUp();
        CZYSPVisualManager::SetDefaultManager(nullptr);
        ASSERT_TRUE(CZYSPMenuImages::InitMenuImages());
    }
    void TearDown() override
    {
        CZYSPVisualManager::SetDefaultManager(nullptr);
        PinnedLookColors::TearDown();
    }
};

TEST_F(MenuButtonDrawTest, ASplitButtonBordersItsArrowPartApart)
{
    // A 40 x 22 button: the base look's margin of 2 leaves the arrow part
    // the 11 columns before x 38.
    const CRect rect(0, 0, 40, 22);
    // Gives 27: the 9 columns of the glyph and 2 more, counted back from x 38. The arrow part thus
    // runs from column 27 to 37.
    const int arrowLeft = 38 - 9 - 2;
    struct Case {
        const char* name;
        UINT id;
        UINT style;
        BOOL clickedOnArrow;
        BOOL highlighted;
        bool arrowBorder;
        COLORREF arrowLeftEdge;
    };
    // The left edge tells the border's state: highlight when raised, shadow when pressed in. A
    // cold button has no border, and one with ID 0 has no command of its own to split from its
    // menu, so it gets none even when hot.
    const Case cases[] = {
        {"split, hot", kCut, 0, FALSE, TRUE, true, kHighlight},
        {"split, pressed on the arrow", kCut, TBBS_PRESSED, TRUE, TRUE, true, kShadow},
        {"split, cold", kCut, 0, FALSE, FALSE, false, kGround},
        {"menu only, hot", 0, 0, FALSE, TRUE, false, kGround},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, kCopy, L"&Copy");
        CZYSPToolbarMenuButton button(c.id, menu, -1, L"");
        DestroyMenu(menu);
        button.OnChangeParentWnd(nullptr);
        button.m_bText = FALSE;
        button.m_nStyle = c.style;
        button.m_bClickedOnMenu = c.clickedOnArrow;
        MemoryCanvas canvas(rect.Width(), rect.Height(), kGround);
        button.OnDraw(&canvas.Dc(), rect, nullptr, TRUE, FALSE, c.highlighted);
        if (c.arrowBorder)
            EXPECT_EQ(canvas.Get(arrowLeft, 10), c.arrowLeftEdge);
        else
            EXPECT_NE(canvas.Get(arrowLeft, 10), kHighlight);
        // The down arrow in the arrow part.
        int ink = 0;
        // Looks at columns 28 to 36, the glyph's width inside the border. The arrow must be there
        // in each case, whether or not its part is bordered.
        for (int y = 0; y < 22; ++y)
            for (int x = arrowLeft + 1; x < 37; ++x)
                ink += canvas.Get(x, y) == RGB(0, 0, 0);
        EXPECT_GT(ink, 4);
    }
}

TEST_F(MenuButtonDrawTest, ACommandListEntryWithAMenuEndsInAnArrowAndAnEtchedLine)
{
    const CRect rect(0, 0, 120, 20);
    struct Case {
        const char* name;
        UINT id;
        bool subItems;
        bool arrow;
    };
    // Either reason is enough for the arrow: an ID of 0, or sub-items under a command that could
    // also be run itself.
    const Case cases[] = {
        {"menu without command", 0, false, true},
        {"command with sub-items", kCut, true, true},
        {"plain command", kCut, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZYSPToolbarMenuButton button(c.id, nullptr, -1, L"Cu&t");
        if (c.subItems)
            button.AddSubItem(new CZYSPToolbarMenuButton(kCopy, nullptr, -1, L"&Copy"));
        MemoryCanvas canvas(rect.Width(), rect.Height(), kGround);
        button.OnDrawOnCustomizeList(&canvas.Dc(), rect, FALSE);
        // The etched line: shadow then highlight, two pixels short at each end.
        const int lineX = rect.right - 9 - 2 - 2;
        // The line lies at x 107 and 108 (120 - 9 - 2 - 2 = 107). Comparing with the flag checks
        // both that it is there for a menu and that it is missing for a plain command.
        EXPECT_EQ(canvas.Get(lineX, 10) == kShadow, c.arrow);
        EXPECT_EQ(canvas.Get(lineX + 1, 10) == kHighlight, c.arrow);
        if (c.arrow) {
            // Row 1 must still be free and row 2 is the first of the line, which proves the gap at
            // the top.
            EXPECT_NE(canvas.Get(lineX, 1), kShadow);
            EXPECT_EQ(canvas.Get(lineX, 2), kShadow);
        }
    }
}
