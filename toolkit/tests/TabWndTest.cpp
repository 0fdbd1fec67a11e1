// The tab window on a real window: which tab becomes active when one goes,
// the strip and the window area of the 3-D look, clicks, the parent's veto,
// dragging tabs along the strip, renaming in place, the keys, the buttons
// beside the strip, shrinking tabs, the shared scroll bar of the sheet-tab
// style, and the pixels both looks paint.

#include <gtest/gtest.h>

#include "BarTestSupport.h"
#include "MemoryCanvas.h"
#include "PinnedLookColors.h"

#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/commandbars/ZYSPVisualManagerXP.h"
#include "toolkit/controls/ZYSPTabWnd.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/docking/ZYSPTabbedToolbar.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"

#include "classlib/OleDataObject.h"
#include "classlib/OleDataSource.h"
#include "classlib/OleInit.h"

#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"
#include "ControlTestSupport.h"

#include <memory>
#include <vector>

namespace {

// The tab window's parent: answers the change request and notes the news.
class CTabParent : public CWnd {
public:
    // Handed back as the answer to the change request; TRUE makes the tab window keep its active
    // tab.
    BOOL m_veto = FALSE;
    std::vector<int> m_changed;                 // indexes "ZYSM_ONCHANGE_ACTIVE_TAB" brought
    std::vector<std::pair<int, int>> m_moves;   // "ZYSM_ON_MOVE_TAB": from, to
    std::vector<CString> m_renames;             // labels "ZYSM_ON_RENAME_TAB" offered
    std::vector<UINT> m_scrolls;                // codes "ZYSM_ON_HSCROLL" brought

protected:
    afx_msg LRESULT OnChanging(WPARAM, LPARAM) { return m_veto; }
    afx_msg LRESULT OnChanged(WPARAM index, LPARAM)
    {
        m_changed.push_back(static_cast<int>(index));
        return 0;
    }
    afx_msg LRESULT OnMoved(WPARAM from, LPARAM to)
    {
        m_moves.emplace_back(static_cast<int>(from), static_cast<int>(to));
        return 0;
    }
    afx_msg LRESULT OnRenamed(WPARAM, LPARAM label)
    {
        // The message carries a pointer to the text, so the label is copied into a CString that
        // can be compared later.
        m_renames.emplace_back(reinterpret_cast<LPCWSTR>(label));
        return 0;
    }
    afx_msg LRESULT OnScrolled(WPARAM code, LPARAM)
    {
        m_scrolls.push_back(static_cast<UINT>(code));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// These messages get their numbers at run time from RegisterWindowMessage, so the map uses
// ON_REGISTERED_MESSAGE, which looks the number up in a variable, and not ON_MESSAGE, which needs
// a constant.
BEGIN_MESSAGE_MAP(CTabParent, CWnd)
    ON_REGISTERED_MESSAGE(ZYSM_ON_CHANGING_ACTIVE_TAB, OnChanging)
    ON_REGISTERED_MESSAGE(ZYSM_ONCHANGE_ACTIVE_TAB, OnChanged)
    ON_REGISTERED_MESSAGE(ZYSM_ON_MOVE_TAB, OnMoved)
    ON_REGISTERED_MESSAGE(ZYSM_ON_RENAME_TAB, OnRenamed)
    ON_REGISTERED_MESSAGE(ZYSM_ON_HSCROLL, OnScrolled)
END_MESSAGE_MAP()

// Counts the beeps of refused renames instead of sounding them.
class CCountingTabWnd : public CZYSPTabWnd {
public:
    // Replaces the base reaction, so a test can tell exactly how many labels were refused.
    void OnRenameRefused() override { ++m_beeps; }
    int m_beeps = 0;
};

// A page with its own horizontal scroll bar, which scrolls ten pixels a line.
class CScrollingPage : public CWnd {
protected:
    // Works from the window's own scroll data and keeps no position itself, so what the shared bar
    // passes on can be read back with GetScrollPos. Codes other than the three handled write the
    // old position back. Windows clamps the new one to the range.
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar*)
    {
        SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
        ::GetScrollInfo(m_hWnd, SB_HORZ, &info);
        if (code == SB_LINERIGHT)
            info.nPos += 10;
        else if (code == SB_LINELEFT)
            info.nPos -= 10;
        else if (code == SB_THUMBPOSITION)
            info.nPos = static_cast<int>(pos);
        // Only the position is written back; the range and page size stay as the test set them.
        info.fMask = SIF_POS;
        ::SetScrollInfo(m_hWnd, SB_HORZ, &info, FALSE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScrollingPage, CWnd)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

LPARAM At(CPoint point)
{
    // Going through short keeps the sign of coordinates left of or above the window: -1 becomes
    // 0xFFFF, which the receiver reads as -1 again.
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(point.x)), static_cast<WORD>(static_cast<short>(point.y)));
}

// A visible parent with one tab window that each test creates in the style it needs. Table-driven
// tests call TearDown and SetUp between cases and reuse the same member objects, so both must
// leave them ready for another Create.
class TabWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateTopLevel(m_parent, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 400, 300));
        m_parent.ShowWindow(SW_SHOWNA);
    }
    void TearDown() override
    {
        // A test may have destroyed the windows already, hence the checks. The tab window goes
        // before the page objects because it is the parent of their windows.
        if (m_tabs.GetSafeHwnd())
            m_tabs.DestroyWindow();
        m_pages.clear();
        if (m_parent.GetSafeHwnd())
            m_parent.DestroyWindow();
    }
    // Makes the tab window with count pages labelled "Page number 0", "Page number 1" and so on.
    // An ASSERT in here ends just this helper and not the calling test.
    void MakeTabs(CZYSPTabWnd::Style style, int count, CRect rect = CRect(0, 0, 360, 240), BOOL closeButton = FALSE,
                  CZYSPBaseTabWnd::Location location = CZYSPBaseTabWnd::LOCATION_BOTTOM)
    {
        ASSERT_TRUE(m_tabs.Create(style, rect, &m_parent, 100, location, closeButton));
        // The pages belong to the test, not to the tab window.
        m_tabs.SetAutoDestroyWindows(FALSE);
        for (int i = 0; i < count; ++i) {
            m_pages.push_back(std::make_unique<CWnd>());
            ASSERT_TRUE(CreateChild(*m_pages.back(), m_tabs, 200 + i));
            CString label;
            label.Format(L"Page number %d", i);
            // The returned index equals the page number, so Page(i) belongs to tab i until a test
            // removes or moves a tab.
            ASSERT_EQ(i, m_tabs.AddTab(m_pages.back().get(), label));
        }
    }
    // Goes by the order of creation, not by the place in the strip, which is how the tests notice
    // that a tab has moved.
    CWnd* Page(int i) { return m_pages[static_cast<size_t>(i)].get(); }
    // In the tab window's client coordinates, as its mouse messages expect. The answer holds until
    // the layout changes, so ask again after moving, hiding or resizing.
    CPoint TabCentre(int tab)
    {
        CRect rect;
        m_tabs.GetTabRect(tab, rect);
        return rect.CenterPoint();
    }
    CString Label(int tab)
    {
        CString label;
        m_tabs.GetTabLabel(tab, label);
        return label;
    }
    // A key as the message loop delivers it, with the thread's Ctrl state.
    void Key(HWND target, UINT key, bool ctrl)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        // Only the Ctrl entry is changed and later put back, so a key pressed here does not leave
        // Ctrl down for the next one.
        const BYTE savedCtrl = keys[VK_CONTROL];
        // The high bit, 0x80, marks a key as held down.
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        ::SetKeyboardState(keys);
        ::PostMessageW(target, WM_KEYDOWN, key, 1);
        // The posted key has to be handled before the old state returns; otherwise its handler
        // would see the wrong Ctrl state.
        PumpPending();
        keys[VK_CONTROL] = savedCtrl;
        ::SetKeyboardState(keys);
    }

    CTabParent m_parent;
    CCountingTabWnd m_tabs;
    std::vector<std::unique_ptr<CWnd>> m_pages;
};

TEST_F(TabWndTest, RemovingATabActivatesTheTabThatFollowsTheRules)
{
    struct Case {
        const char* what;
        int active;
        int removed;
        BOOL lastVisible;
        int expectedPage;   // the page whose tab is active afterwards
    };
    // In the third case page 0 leaves a strip whose active page is 2; page 1 slides into index 0
    // and becomes active, so the previously active page loses its place. In the last case the flag
    // picks page 3, the end of the strip, where the first case picks page 2.
    const Case cases[] = {
        {"the active tab: the next one takes its place", 1, 1, FALSE, 2},
        {"the active last tab: the one before it", 3, 3, FALSE, 2},
        {"a tab before the active one: the tab taking the removed place", 2, 0, FALSE, 1},
        {"a tab after the active one: no change", 0, 2, FALSE, 0},
        {"the active tab, activating the last visible", 1, 1, TRUE, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so the first round discards an unused parent;
        // after that each case starts from fresh windows.
        TearDown();
        SetUp();
        MakeTabs(CZYSPTabWnd::STYLE_3D, 4);
        m_tabs.SetActivateLastVisible(c.lastVisible);
        ASSERT_TRUE(m_tabs.SetActiveTab(c.active));
        // Fetched from the test's own list, so the pointer outlives the tab and its handle can be
        // looked up after the removal.
        CWnd* removed = Page(c.removed);
        ASSERT_TRUE(m_tabs.RemoveTab(c.removed));
        EXPECT_EQ(3, m_tabs.GetTabsNum());
        EXPECT_EQ(-1, m_tabs.GetTabFromHwnd(removed->GetSafeHwnd()));
        EXPECT_EQ(Page(c.expectedPage), m_tabs.GetActiveWnd());
        // Among the remaining pages the active one must show and the others must not. The removed
        // page is left out, as it no longer belongs to a tab.
        for (int i = 0; i < 4; ++i) {
            if (i != c.removed)
                EXPECT_EQ(i == c.expectedPage, Page(i)->IsWindowVisible() != FALSE) << "page " << i;
        }
    }
    // An index past the end or below zero is refused with FALSE; three tabs are left at this
    // point.
    EXPECT_FALSE(m_tabs.RemoveTab(7));
    EXPECT_FALSE(m_tabs.RemoveTab(-1));
}

TEST_F(TabWndTest, TheStripLiesAtTheBottomAndTheActiveWindowFillsTheRestWithinTheBorder)
{
    MakeTabs(CZYSPTabWnd::STYLE_3D, 3);
    CRect client;
    m_tabs.GetClientRect(&client);
    // The expected rectangles are built from the window's own height and border, since the tab
    // height may vary with the system's font.
    const int h = m_tabs.GetTabsHeight();
    const int b = m_tabs.GetTabBorderSize();
    ASSERT_GT(h, 0);
    EXPECT_EQ(2, b);
    const CRect strip = m_tabs.GetTabsAreaRect();
    EXPECT_EQ(client.bottom, strip.bottom);
    EXPECT_EQ(client.bottom - h, strip.top);
    const CRect area = m_tabs.GetWndArea();
    // With b = 2 the page starts at (3, 3), ends 3 pixels short of the right edge and stops 4
    // pixels above the strip.
    EXPECT_EQ(CRect(b + 1, b + 1, client.right - b - 1, strip.top - 2 * b), area);
    CRect page;
    m_tabs.GetActiveWnd()->GetWindowRect(&page);
    // GetWindowRect answers in screen coordinates, while the window area is in the tab window's
    // client coordinates.
    m_tabs.ScreenToClient(&page);
    EXPECT_EQ(area, page);

    // Tabs follow each other from the strip's left edge, one pixel apart.
    CRect previous;
    for (int i = 0; i < 3; ++i) {
        CRect tab;
        ASSERT_TRUE(m_tabs.GetTabRect(i, tab));
        // The first tab starts flush with the strip. Each later one starts at the previous right
        // edge plus one, so a tab ending at 80 is followed by one starting at 81.
        EXPECT_EQ(i == 0 ? strip.left : previous.right + 1, tab.left);
        EXPECT_EQ(strip.top, tab.top);
        // In this look a tab at the bottom touches the strip's top edge, towards the page, and
        // ends two pixels above its lower edge.
        EXPECT_EQ(strip.bottom - 2, tab.bottom);
        EXPECT_GT(tab.Width(), 2 * 4);
        previous = tab;
    }
    // A hidden tab has no rectangle, and the others close up.
    ASSERT_TRUE(m_tabs.ShowTab(1, FALSE));
    CRect hidden, third, first;
    EXPECT_FALSE(m_tabs.GetTabRect(1, hidden));
    EXPECT_TRUE(hidden.IsRectEmpty());
    m_tabs.GetTabRect(0, first);
    m_tabs.GetTabRect(2, third);
    // Tab 2 now starts where tab 1 did. It keeps its index, so hiding closes the gap without
    // renumbering.
    EXPECT_EQ(first.right + 1, third.left);
}

TEST_F(TabWndTest, AClickActivatesATabUnlessTheParentVetoes)
{
    MakeTabs(CZYSPTabWnd::STYLE_3D, 3);
    // Presses and releases at the same point in the middle of the tab, so the drag that a press
    // begins moves nothing.
    auto click = [this](int tab) {
        CRect rect;
        m_tabs.GetTabRect(tab, rect);
        const LPARAM at = MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y);
        m_tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        m_tabs.SendMessage(WM_LBUTTONUP, 0, at);
    };
    // Making the tabs may already have reported a change, so the list is emptied to leave what the
    // click brings.
    m_parent.m_changed.clear();
    click(2);
    EXPECT_EQ(2, m_tabs.GetActiveTab());
    EXPECT_TRUE(Page(2)->IsWindowVisible());
    EXPECT_FALSE(Page(0)->IsWindowVisible());
    ASSERT_FALSE(m_parent.m_changed.empty());
    EXPECT_EQ(2, m_parent.m_changed.back());

    // From here OnChanging answers TRUE. The press must then change neither the active index nor
    // the visible page.
    m_parent.m_veto = TRUE;
    click(1);
    EXPECT_EQ(2, m_tabs.GetActiveTab());
    EXPECT_FALSE(Page(1)->IsWindowVisible());
}

TEST_F(TabWndTest, ScrollButtonsMoveTheTabsUntilTheLastOneIsInView)
{
    MakeTabs(CZYSPTabWnd::STYLE_3D_SCROLLED, 8, CRect(0, 0, 200, 120));
    // Scroll left, scroll right and close. The close button is counted even when it was not asked
    // for; it then has an empty rectangle.
    EXPECT_EQ(3, m_tabs.GetButtonCount());
    CRect left, right, close;
    m_tabs.GetScrollLeftButton()->GetWindowRect(&left);
    m_tabs.GetScrollRightButton()->GetWindowRect(&right);
    m_tabs.GetCloseButton()->GetWindowRect(&close);
    EXPECT_GT(left.Width(), 0);
    EXPECT_EQ(left.right, right.left);
    EXPECT_TRUE(close.IsRectEmpty()) << "no close button was asked for";

    CRect firstBefore;
    m_tabs.GetTabRect(0, firstBefore);
    // Sends the notification a clicked button sends its parent, which avoids depending on the
    // pointer or on how the button tracks the mouse.
    const auto press = [this](CZYSTabButton* button) {
        m_tabs.SendMessage(WM_COMMAND, MAKEWPARAM(button->GetDlgCtrlID(), BN_CLICKED),
                           reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
    };
    press(m_tabs.GetScrollRightButton());
    // One press scrolls by 20 pixels, and the tab rectangles move left by the same amount.
    EXPECT_EQ(20, m_tabs.GetTabsOffset());
    CRect firstAfter;
    m_tabs.GetTabRect(0, firstAfter);
    EXPECT_EQ(firstBefore.left - 20, firstAfter.left);

    // Far more presses than the eight tabs need, so the offset has to stop by itself. It stops
    // when the last tab's right edge, plus one pixel and half the strip's height, meets the end of
    // the strip.
    for (int i = 0; i < 100; ++i)
        press(m_tabs.GetScrollRightButton());
    CRect last;
    m_tabs.GetTabRect(7, last);
    const int h = m_tabs.GetTabsHeight();
    EXPECT_EQ(m_tabs.GetTabsAreaRect().right, last.right + 1 + h / 2);
    // The offset stops at 0 in the other direction and does not go negative.
    for (int i = 0; i < 100; ++i)
        press(m_tabs.GetScrollLeftButton());
    EXPECT_EQ(0, m_tabs.GetTabsOffset());
}

TEST_F(TabWndTest, ATabDraggedOntoItsNeighbourSwapsAndTheParentHearsBothIndexes)
{
    MakeTabs(CZYSPTabWnd::STYLE_3D, 3);
    // Both points are taken before the drag, since the swap changes the tab rectangles.
    const CPoint start = TabCentre(0);
    const CPoint onNeighbour = TabCentre(1);
    m_tabs.SendMessage(WM_MOUSEMOVE, 0, At(start));
    m_tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(start));
    // The press alone starts the drag, before any movement.
    EXPECT_TRUE(m_tabs.IsTabDragging());
    // The swap happens during the move, without waiting for the release, so the strip already
    // shows the new order.
    m_tabs.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(onNeighbour));
    // The dragged tab took its neighbour's place and stays active there.
    EXPECT_EQ(Page(0), m_tabs.GetTabWnd(1));
    EXPECT_EQ(Page(1), m_tabs.GetTabWnd(0));
    EXPECT_EQ(1, m_tabs.GetActiveTab());
    // The dragged tab now lies under the pointer, so a further move at the same point has no
    // reason to swap it back.
    EXPECT_EQ(1, m_tabs.GetTabFromPoint(onNeighbour));
    EXPECT_TRUE(m_parent.m_moves.empty()) << "the move is told when the button goes up";
    m_tabs.SendMessage(WM_LBUTTONUP, 0, At(onNeighbour));
    EXPECT_FALSE(m_tabs.IsTabDragging());
    ASSERT_EQ(1u, m_parent.m_moves.size());
    // The index at the press, then the index at the release.
    EXPECT_EQ(std::make_pair(0, 1), m_parent.m_moves[0]);

    // A click without moving reports no move; tabs that may not move stay.
    m_tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(TabCentre(2)));
    m_tabs.SendMessage(WM_LBUTTONUP, 0, At(TabCentre(2)));
    // The press began a drag, but the tab ended where it started, so the count stays at the one
    // earlier move.
    EXPECT_EQ(1u, m_parent.m_moves.size());
    // With swapping off, the same press, move and release must leave page 2 at index 2 and report
    // nothing.
    m_tabs.EnableTabSwap(FALSE);
    m_tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(TabCentre(2)));
    m_tabs.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(TabCentre(0)));
    m_tabs.SendMessage(WM_LBUTTONUP, 0, At(TabCentre(0)));
    EXPECT_EQ(Page(2), m_tabs.GetTabWnd(2));
    EXPECT_EQ(1u, m_parent.m_moves.size());
}

TEST_F(TabWndTest, RenamingInPlaceRefusesAnEmptyLabelAndEscKeepsTheOldOne)
{
    // The flat style is used because the 3-D style refuses renaming even when it is enabled.
    MakeTabs(CZYSPTabWnd::STYLE_FLAT, 2);
    m_tabs.EnableInPlaceEdit(TRUE);
    ASSERT_TRUE(m_tabs.IsInPlaceEdit());
    // Double-clicks the active tab and tells whether an edit control with a real window came of
    // it. The tab centre is worked out at each call, because a new label changes the tab's width.
    const auto startRename = [this] {
        m_tabs.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(TabCentre(m_tabs.GetActiveTab())));
        return m_tabs.GetInPlaceEdit() != nullptr && m_tabs.GetInPlaceEdit()->GetSafeHwnd() != nullptr;
    };
    ASSERT_TRUE(startRename());
    CEdit* edit = m_tabs.GetInPlaceEdit();
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(CString(L"Page number 0"), text);
    CRect editRect, tabRect;
    edit->GetWindowRect(&editRect);
    m_tabs.ScreenToClient(&editRect);
    m_tabs.GetTabRect(0, tabRect);
    // The edit leaves half the strip's height free at each side, clear of the tab's slanted ends,
    // and one pixel above and below.
    tabRect.DeflateRect(m_tabs.GetTabsHeight() / 2, 1);
    EXPECT_EQ(tabRect, editRect);

    edit->SetWindowText(L"");
    Key(edit->GetSafeHwnd(), VK_RETURN, false);
    // Enter on an empty label counts one refusal, keeps the edit open on tab 0 and leaves the
    // label alone.
    EXPECT_EQ(1, m_tabs.m_beeps);
    EXPECT_EQ(0, m_tabs.GetRenamedTab()) << "the edit stays open";
    EXPECT_EQ(CString(L"Page number 0"), Label(0));

    edit->SetWindowText(L"Changed");
    // This Esc closes the very edit that the refused Enter left open.
    Key(edit->GetSafeHwnd(), VK_ESCAPE, false);
    EXPECT_EQ(-1, m_tabs.GetRenamedTab());
    // The edit is gone after closing, so the pointer in edit must not be used any more; the second
    // rename asks for a new one.
    EXPECT_EQ(nullptr, m_tabs.GetInPlaceEdit());
    EXPECT_EQ(CString(L"Page number 0"), Label(0));
    // Neither the refused label nor the cancelled one may reach the parent.
    EXPECT_TRUE(m_parent.m_renames.empty());

    ASSERT_TRUE(startRename());
    m_tabs.GetInPlaceEdit()->SetWindowText(L"Sales");
    Key(m_tabs.GetInPlaceEdit()->GetSafeHwnd(), VK_RETURN, false);
    EXPECT_EQ(-1, m_tabs.GetRenamedTab());
    EXPECT_EQ(CString(L"Sales"), Label(0));
    // An accepted label is offered to the parent once, with the new text.
    ASSERT_EQ(1u, m_parent.m_renames.size());
    EXPECT_EQ(CString(L"Sales"), m_parent.m_renames[0]);
    // Still the one refusal from before: accepting a label does not count as a beep.
    EXPECT_EQ(1, m_tabs.m_beeps);
}

TEST_F(TabWndTest, ThreeDimensionalTabsAreNotRenamedInPlace)
{
    MakeTabs(CZYSPTabWnd::STYLE_3D, 2);
    m_tabs.EnableInPlaceEdit(TRUE);
    // Enabling has no effect in this style: the query still answers FALSE, and a rename asked for
    // directly is refused too.
    EXPECT_FALSE(m_tabs.IsInPlaceEdit());
    EXPECT_FALSE(m_tabs.StartRenameTab(0));
}

TEST_F(TabWndTest, CtrlPageKeysStepThroughTheVisibleTabsAndWrap)
{
    struct Case {
        const char* what;
        int active;
        UINT key;
        int hidden;   // a hidden tab, -1 for none
        int expected;
    };
    // In the skipping cases tab 1 is hidden, so Page Down goes from 0 to 2 and Page Up from 2 to
    // 0. None of the cases hides the tab that is active at the start.
    const Case cases[] = {
        {"Page Down from the last tab wraps to the first", 3, VK_NEXT, -1, 0},
        {"Page Up from the first tab wraps to the last", 0, VK_PRIOR, -1, 3},
        {"Page Down skips a hidden tab", 0, VK_NEXT, 1, 2},
        {"Page Up skips a hidden tab", 2, VK_PRIOR, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        MakeTabs(CZYSPTabWnd::STYLE_3D, 4);
        if (c.hidden >= 0)
            m_tabs.ShowTab(c.hidden, FALSE);
        ASSERT_TRUE(m_tabs.SetActiveTab(c.active));
        // The SetActiveTab just above may report a change itself, so the list is cleared to show
        // that the key's change is reported too.
        m_parent.m_changed.clear();
        // The key reaches the active page; the tab window sees it on the way.
        Key(m_tabs.GetActiveWnd()->GetSafeHwnd(), c.key, true);
        EXPECT_EQ(c.expected, m_tabs.GetActiveTab());
        EXPECT_FALSE(m_parent.m_changed.empty());
        // Without Ctrl the key is the page's.
        Key(m_tabs.GetActiveWnd()->GetSafeHwnd(), c.key, false);
        // The active page is asked for again because Ctrl has moved on to another page; the plain
        // key must leave that one active.
        EXPECT_EQ(c.expected, m_tabs.GetActiveTab());
    }
}

TEST_F(TabWndTest, FlatTabsStartRightOfTheirButtonsAndTheCloseButtonTakesOneMore)
{
    for (const BOOL closeButton : {TRUE, FALSE}) {
        SCOPED_TRACE(closeButton ? "with the close button" : "without the close button");
        TearDown();
        SetUp();
        MakeTabs(CZYSPTabWnd::STYLE_FLAT, 3, CRect(0, 0, 360, 240), closeButton);
        // All five buttons exist in both rounds, and a close button that was not asked for is
        // counted here as well.
        ASSERT_EQ(5, m_tabs.GetButtonCount());
        EXPECT_EQ(m_tabs.GetScrollFirstButton()->GetSafeHwnd(), m_tabs.GetButton(0));
        EXPECT_EQ(m_tabs.GetScrollLeftButton()->GetSafeHwnd(), m_tabs.GetButton(1));
        EXPECT_EQ(m_tabs.GetScrollRightButton()->GetSafeHwnd(), m_tabs.GetButton(2));
        EXPECT_EQ(m_tabs.GetScrollLastButton()->GetSafeHwnd(), m_tabs.GetButton(3));
        EXPECT_EQ(m_tabs.GetCloseButton()->GetSafeHwnd(), m_tabs.GetButton(4));
        const int b = m_tabs.GetTabBorderSize();
        // The side of a button: 13 pixels.
        const int e = 9 + 4;
        const CRect strip = m_tabs.GetTabsAreaRect();
        // Buttons from this index on must have an empty rectangle. Only the close button, which
        // comes last, can be affected.
        const int shown = closeButton ? 5 : 4;
        for (int i = 0; i < 5; ++i) {
            CRect button;
            ::GetWindowRect(m_tabs.GetButton(i), &button);
            m_tabs.ScreenToClient(&button);
            if (i >= shown) {
                EXPECT_TRUE(button.IsRectEmpty()) << "button " << i;
                continue;
            }
            // Square, side by side from the left, centred on the strip.
            EXPECT_EQ(CRect(b + 1 + i * e, 0, b + 1 + (i + 1) * e, 0).left, button.left) << "button " << i;
            // The left edges step by the button's own width, so with b = 2 the buttons start at 3,
            // 16, 29, 42 and, for the close button, 55.
            EXPECT_EQ(e, button.Width()) << "button " << i;
            EXPECT_EQ(e, button.Height()) << "button " << i;
            EXPECT_EQ(strip.top + (strip.Height() - e) / 2, button.top) << "button " << i;
        }
        // With b = 2 the tabs start at 68 beside five buttons and at 55 beside four, so leaving
        // out the close button gives its 13 pixels to the tabs.
        EXPECT_EQ(b + shown * e + 1, strip.left);
        CRect first;
        ASSERT_TRUE(m_tabs.GetTabRect(0, first));
        EXPECT_EQ(strip.left, first.left);
        // The flat strip takes its height from the system's horizontal scroll bar, plus two
        // pixels, and not from the label font.
        EXPECT_EQ(::GetSystemMetrics(SM_CYHSCROLL) + 2, m_tabs.GetTabsHeight());
    }
}

TEST_F(TabWndTest, ManyThreeDimensionalTabsShrinkToFitAndATruncatedOneTipsItsLabel)
{
    MakeTabs(CZYSPTabWnd::STYLE_3D, 9, CRect(0, 0, 300, 200));
    const CRect strip = m_tabs.GetTabsAreaRect();
    CRect previous;
    for (int i = 0; i < 9; ++i) {
        CRect tab;
        ASSERT_TRUE(m_tabs.GetTabRect(i, tab));
        // Nine full-width tabs would not fit in 300 pixels. Shrunk, each must lie wholly inside
        // the strip and begin no further left than the previous one ends.
        EXPECT_GE(tab.left, strip.left) << "tab " << i;
        EXPECT_LE(tab.right, strip.right) << "tab " << i;
        if (i > 0) {
            EXPECT_GE(tab.left, previous.right) << "tab " << i;
        }
        previous = tab;
    }
    CRect truncated;
    m_tabs.GetTabRect(4, truncated);
    // The tooltip is made on the pointer's first move over the tabs.
    EXPECT_EQ(nullptr, m_tabs.GetToolTip());
    // This point is just inside the corner of tab 4, so the move counts as one over the tabs.
    PointerMovesOver(m_tabs, truncated.TopLeft() + CPoint(1, 1));
    ASSERT_NE(nullptr, m_tabs.GetToolTip());
    TOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.hwnd = m_tabs.GetSafeHwnd();
    // Tools are numbered from 1, so the tab at index 4 has ID 5. Window and ID together name the
    // tool in the query.
    info.uId = 5;   // the fifth tab's tool
    wchar_t text[80] = {};
    // The tooltip copies the tool's text into this buffer, so the buffer must be supplied before
    // asking.
    info.lpszText = text;
    ASSERT_TRUE(m_tabs.GetToolTip()->SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    // The tool covers exactly the shrunken tab, and its text is the whole label that the tab has
    // no room for.
    EXPECT_EQ(truncated, CRect(info.rect));
    EXPECT_STREQ(L"Page number 4", text);

    // Room enough again: full widths, and no tooltip rectangle.
    m_tabs.SetWindowPos(nullptr, 0, 0, 1500, 200, SWP_NOZORDER | SWP_NOMOVE);
    CRect full;
    m_tabs.GetTabRect(4, full);
    EXPECT_GT(full.Width(), truncated.Width());
    // The window and ID in info still name the same tool, so the query can be repeated and
    // overwrites the rectangle.
    ASSERT_TRUE(m_tabs.GetToolTip()->SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_TRUE(CRect(info.rect).IsRectEmpty());
}

TEST_F(TabWndTest, FlatFirstAndLastButtonsScrollToEitherEnd)
{
    MakeTabs(CZYSPTabWnd::STYLE_FLAT, 10, CRect(0, 0, 260, 120));
    const auto press = [this](CZYSTabButton* button) {
        m_tabs.SendMessage(WM_COMMAND, MAKEWPARAM(button->GetDlgCtrlID(), BN_CLICKED),
                           reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
    };
    press(m_tabs.GetScrollLastButton());
    // If all ten tabs fitted, the greatest offset would be 0 and the comparisons below would hold
    // without any scrolling.
    ASSERT_GT(m_tabs.GetTabsOffsetMax(), 0);
    EXPECT_EQ(m_tabs.GetTabsOffsetMax(), m_tabs.GetTabsOffset());
    CRect last;
    m_tabs.GetTabRect(9, last);
    // At the end the last tab stops one pixel short of the strip's right edge; the scrolled 3-D
    // style leaves half the strip's height more.
    EXPECT_EQ(m_tabs.GetTabsAreaRect().right, last.right + 1);
    press(m_tabs.GetScrollRightButton());
    EXPECT_EQ(m_tabs.GetTabsOffsetMax(), m_tabs.GetTabsOffset()) << "scrolling stops at the last tab";
    press(m_tabs.GetScrollFirstButton());
    EXPECT_EQ(0, m_tabs.GetTabsOffset());
}

TEST_F(TabWndTest, SharedScrollBarMirrorsTheActiveViewAndVanishesWhenTooNarrow)
{
    // Created directly and not through MakeTabs, because these pages need scroll bars and a
    // handler of their own.
    ASSERT_TRUE(m_tabs.Create(CZYSPTabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL, CRect(0, 0, 380, 240), &m_parent, 100));
    m_tabs.SetAutoDestroyWindows(FALSE);
    struct PageRange {
        int max;
        UINT page;
        int pos;
    };
    // The first view has a range of 0 to 500 with a page of 100, so it can scroll. In the second
    // the page of 100 covers the whole range up to 80, so there is nothing to scroll.
    const PageRange ranges[] = {{500, 100, 50}, {80, 100, 0}};
    std::vector<std::unique_ptr<CScrollingPage>> pages;
    for (int i = 0; i < 2; ++i) {
        pages.push_back(std::make_unique<CScrollingPage>());
        ASSERT_TRUE(CreateChild(*pages.back(), m_tabs, 300 + i, nullptr, WS_HSCROLL));
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        info.nMax = ranges[i].max;
        info.nPage = ranges[i].page;
        info.nPos = ranges[i].pos;
        ::SetScrollInfo(pages.back()->GetSafeHwnd(), SB_HORZ, &info, FALSE);
        m_tabs.AddTab(pages.back().get(), i == 0 ? L"Wide" : L"Narrow");
    }
    CScrollBar* bar = m_tabs.GetSharedScrollBar();
    ASSERT_NE(nullptr, bar->GetSafeHwnd());
    ASSERT_EQ(0, m_tabs.GetActiveTab());
    // The views' ranges were set with plain API calls, which send the tab window no message, so
    // the bar is brought up to date by hand.
    m_tabs.SynchronizeScrollBar();
    SCROLLINFO shown = {};
    shown.cbSize = sizeof(shown);
    shown.fMask = SIF_ALL;
    ASSERT_TRUE(bar->GetScrollInfo(&shown));
    EXPECT_EQ(0, shown.nMin);
    EXPECT_EQ(500, shown.nMax);
    EXPECT_EQ(100u, shown.nPage);
    EXPECT_EQ(50, shown.nPos);
    EXPECT_TRUE(bar->IsWindowEnabled());
    // Only the style bit goes. The view keeps its scroll data, which is why its position can still
    // be read below.
    EXPECT_FALSE(pages[0]->GetStyle() & WS_HSCROLL) << "the view's own bar gives way";

    // The bar's scrolling reaches the view, and the parent hears it.
    m_tabs.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
    // The tab window passes the code on, CScrollingPage adds ten to 50, and the bar then takes
    // over the view's new position.
    EXPECT_EQ(60, ::GetScrollPos(pages[0]->GetSafeHwnd(), SB_HORZ));
    EXPECT_EQ(60, bar->GetScrollPos());
    ASSERT_EQ(1u, m_parent.m_scrolls.size());
    EXPECT_EQ(static_cast<UINT>(SB_LINERIGHT), m_parent.m_scrolls[0]);

    // Bar, splitter and tabs share the strip from right to left.
    CRect barRect;
    bar->GetWindowRect(&barRect);
    m_tabs.ScreenToClient(&barRect);
    const CRect splitter = m_tabs.GetSplitterRect();
    EXPECT_EQ(5, splitter.Width());
    // Each part begins exactly where the one to its left ends: the tabs' right edge is the
    // splitter's left, and the splitter's right edge is the bar's left.
    EXPECT_EQ(barRect.left, splitter.right);
    EXPECT_EQ(splitter.left, m_tabs.GetTabsAreaRect().right);
    EXPECT_EQ(m_tabs.GetSharedScrollBarWidth(), barRect.Width());

    // A view that cannot scroll leaves the bar disabled.
    m_tabs.SetActiveTab(1);
    EXPECT_FALSE(bar->IsWindowEnabled());

    // Too narrow for the least width: bar and splitter vanish.
    m_tabs.SetWindowPos(nullptr, 0, 0, 4 * ::GetSystemMetrics(SM_CXVSCROLL) + 20, 240, SWP_NOZORDER | SWP_NOMOVE);
    bar->GetWindowRect(&barRect);
    EXPECT_TRUE(barRect.IsRectEmpty());
    EXPECT_TRUE(m_tabs.GetSplitterRect().IsRectEmpty());
    // The pages are locals and die at the end of this test, before TearDown runs, so the tab
    // window that holds pointers to them has to go now.
    m_tabs.DestroyWindow();
}

TEST_F(TabWndTest, DraggingTheSplitterWidensTheScrollBarDownToItsLeastWidth)
{
    ASSERT_TRUE(m_tabs.Create(CZYSPTabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL, CRect(0, 0, 400, 240), &m_parent, 100));
    // Taken once, before the drag. The points below are offsets from this first position, not from
    // wherever the splitter has moved.
    const CRect splitter = m_tabs.GetSplitterRect();
    ASSERT_FALSE(splitter.IsRectEmpty());
    const int width = m_tabs.GetSharedScrollBarWidth();
    m_tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(splitter.CenterPoint()));
    // The bar lies right of the splitter, so pulling the splitter 30 pixels to the left makes the
    // bar wider.
    m_tabs.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(splitter.CenterPoint() - CSize(30, 0)));
    EXPECT_GT(m_tabs.GetSharedScrollBarWidth(), width);
    m_tabs.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(CPoint(m_tabs.GetWndArea().right, splitter.top)));
    // Following the pointer to the right edge would leave the bar almost no width. It stops at two
    // arrow buttons, 34 pixels where one is 17.
    EXPECT_EQ(2 * ::GetSystemMetrics(SM_CXHSCROLL), m_tabs.GetSharedScrollBarWidth());
    m_tabs.SendMessage(WM_LBUTTONUP, 0, At(splitter.CenterPoint()));
    // Read after the release, so that anything the release itself changes is not mistaken for the
    // effect of the move that follows.
    const int released = m_tabs.GetSharedScrollBarWidth();
    m_tabs.SendMessage(WM_MOUSEMOVE, 0, At(splitter.CenterPoint() - CSize(60, 0)));
    EXPECT_EQ(released, m_tabs.GetSharedScrollBarWidth()) << "the drag ended with the button";
}

// ---- Pixels ----

// The tab windows on a popup, with the look colours pinned.
class TabPixelsTest : public PinnedLookColors {
protected:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 120;

    void SetUp() override
    {
        PinnedLookColors::SetUp();
        // The visual manager is shared by the whole process. It is reset here and again in
        // TearDown, so neither an earlier test's look nor this one's carries over.
        CZYSPVisualManager::SetDefaultManager(nullptr);
        ASSERT_TRUE(m_host.CreateEx(WS_EX_TOOLWINDOW, TestWndClass(), L"", WS_POPUP | WS_CLIPCHILDREN,
                                    60, 60, kWidth, kHeight, nullptr, nullptr));
        m_host.ShowWindow(SW_SHOWNOACTIVATE);
    }
    void TearDown() override
    {
        if (m_tabs.GetSafeHwnd())
            m_tabs.DestroyWindow();
        // Cleared after the tab window and before the host, the same order as in the other
        // fixtures.
        m_pages.clear();
        m_host.DestroyWindow();
        CZYSPVisualManager::SetDefaultManager(nullptr);
        PinnedLookColors::TearDown();
    }
    void MakeTabs(CZYSPTabWnd::Style style)
    {
        ASSERT_TRUE(m_tabs.Create(style, CRect(0, 0, kWidth, kHeight), &m_host, 100, CZYSPBaseTabWnd::LOCATION_TOP));
        m_tabs.SetAutoDestroyWindows(FALSE);
        for (int i = 0; i < 2; ++i) {
            m_pages.push_back(std::make_unique<CWnd>());
            ASSERT_TRUE(CreateChild(*m_pages.back(), m_tabs, 200 + i));
            m_tabs.AddTab(m_pages.back().get(), i == 0 ? L"One" : L"Two");
        }
        // Leaves tab 0 inactive and tab 1 active, so one picture shows both states.
        m_tabs.SetActiveTab(1);
    }
    void Capture(MemoryCanvas& canvas)
    {
        // Painting is forced to finish before the copy, children included; otherwise the picture
        // could hold old pixels.
        m_tabs.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // A client-area device context, so a point from GetTabRect can be looked up in the canvas
        // without conversion.
        HDC screen = ::GetDC(m_tabs.GetSafeHwnd());
        ::BitBlt(canvas.Dc().GetSafeHdc(), 0, 0, kWidth, kHeight, screen, 0, 0, SRCCOPY);
        ::ReleaseDC(m_tabs.GetSafeHwnd(), screen);
    }

    CWnd m_host;
    CZYSPTabWnd m_tabs;
    std::vector<std::unique_ptr<CWnd>> m_pages;
};

TEST_F(TabPixelsTest, ThreeDimensionalTabsInTheBaseLook)
{
    MakeTabs(CZYSPTabWnd::STYLE_3D);
    MemoryCanvas shown(kWidth, kHeight, kGround);
    Capture(shown);
    CRect inactive, active;
    ASSERT_TRUE(m_tabs.GetTabRect(0, inactive));
    ASSERT_TRUE(m_tabs.GetTabRect(1, active));
    // Inactive tab: two pixels lower, highlight on the left, black on the right.
    EXPECT_EQ(kHighlight, shown.Get(inactive.left, inactive.top + 5));
    // A rectangle's right edge is exclusive, so this column is the first one past the tab, the
    // single pixel that separates it from the next.
    EXPECT_EQ(RGB(0, 0, 0), shown.Get(inactive.right, inactive.top + 5));
    // The tab's rectangle covers the strip's full height, but an inactive tab is drawn lower
    // inside it, so its top row still shows the strip.
    EXPECT_EQ(kFace, shown.Get(inactive.left + 3, inactive.top));
    // Active tab: its top edge in highlight, joined to the page in face.
    EXPECT_EQ(kHighlight, shown.Get(active.left + 4, active.top));
    // Below the tab's rectangle no line may cut the active tab off from its page.
    EXPECT_EQ(kFace, shown.Get(active.left + 4, active.bottom + 1));
    // The strip is face.
    const CRect strip = m_tabs.GetTabsAreaRect();
    EXPECT_EQ(kFace, shown.Get(strip.right - 2, strip.top + 3));
}

TEST_F(TabPixelsTest, FlatTabsInTheFlatLookFillTheActiveTabWithItsColour)
{
    // The look is chosen before the tab window is made, so that creation, layout and painting all
    // use the same manager.
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CZYSPVisualManagerXP));
    MakeTabs(CZYSPTabWnd::STYLE_FLAT);
    // A colour that none of the look's own parts is expected to have, so finding it shows that the
    // tab was filled with its own colour.
    m_tabs.SetActiveTabColor(RGB(0, 200, 0));
    MemoryCanvas shown(kWidth, kHeight, kGround);
    Capture(shown);
    CRect inactive, active;
    ASSERT_TRUE(m_tabs.GetTabRect(0, inactive));
    ASSERT_TRUE(m_tabs.GetTabRect(1, active));
    // The active tab's body in its colour, outlined in the text colour; the
    // inactive one in face.
    // (Left of the labels, inside the slanted left edges.)
    EXPECT_EQ(RGB(0, 200, 0), shown.Get(active.left + 5, active.bottom - 2));
    EXPECT_EQ(kFace, shown.Get(inactive.left + 5, inactive.bottom - 2));
    // The line joining the active tab to the page takes the tab's colour.
    EXPECT_EQ(RGB(0, 200, 0), shown.Get(active.left + 3, active.bottom));
}

} // namespace

// ---- Customisation drops ----

namespace {

// The tab window's drop target, reached as the window's own member.
struct TabDropTargetOf : CZYSPTabWnd {
    using CZYSPTabWnd::m_DropTarget;
};

} // namespace

TEST_F(TabWndTest, AButtonDraggedInCustomisationOverATabbedToolbarsTabActivatesItButNeverDrops)
{
    // The tab window registers its drop target when OLE is up in the thread.
    ASSERT_TRUE(AfxOleInit());
    // Declared ahead of the windows and data objects below. Locals are destroyed in reverse order,
    // so OLE is shut down after they are gone, also when an ASSERT leaves the test early.
    struct OleDown {
        ~OleDown() { AfxOleTerm(); }
    } oleDown;
    CFrameWnd frame;
    ASSERT_TRUE(CreateFrame(frame, 600, 300));
    CZYSPTabbedToolbar tabbed;
    ASSERT_TRUE(tabbed.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE820, FALSE));
    CZYSPToolBar bars[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(bars[i].Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE821 + i));
        ASSERT_GE(bars[i].InsertButton(new CZYSPToolbarButton(41500 + i, i)), 0);
        bars[i].SetWindowText(i ? L"Second" : L"First");
        ASSERT_TRUE(tabbed.AddTab(&bars[i], TRUE, i == 0));
    }
    CZYSPTabWnd* tabs = tabbed.GetUnderlinedWindow();
    ASSERT_NE(tabs, nullptr);
    tabbed.SetWindowPos(nullptr, 0, 0, 400, 80, SWP_NOZORDER | SWP_NOACTIVATE);
    // Lays the tabs out for the new size, so that the rectangle asked for below is the current
    // one.
    tabbed.AdjustLayout();
    // Naming the member through the derived struct gives a pointer to a member of CZYSPTabWnd
    // itself, because a using declaration changes access and not the owning class. It can
    // therefore be applied to an ordinary tab window without a cast.
    CZYSPTabDropTarget& target = tabs->*(&TabDropTargetOf::m_DropTarget);
    CRect second;
    ASSERT_TRUE(tabs->GetTabRect(1, second));
    const CPoint overSecond = second.CenterPoint();

    CZYSPToolbarButton button(41600, 2);
    COleDataSource source;
    ASSERT_TRUE(button.PutOnDataSource(&source));
    COleDataObject withButton;
    // GetInterface does not add a reference, so FALSE tells the data object not to release one.
    // The source must outlive withButton, as the order of declaration ensures.
    withButton.Attach(static_cast<IDataObject*>(source.GetInterface(&IID_IDataObject)), FALSE);
    COleDataSource textOnly;
    // Four zero bytes make an empty Unicode text: valid data, but in a format that holds no
    // button.
    textOnly.CacheGlobalData(CF_UNICODETEXT, ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4));
    COleDataObject withText;
    withText.Attach(static_cast<IDataObject*>(textOnly.GetInterface(&IID_IDataObject)), FALSE);

    // The right data over the right tab, refused because customisation is off; tab 0 stays active.
    EXPECT_EQ(target.OnDragOver(tabs, &withButton, 0, overSecond), DROPEFFECT_NONE) << "outside customisation";
    EXPECT_EQ(tabs->GetActiveTab(), 0);

    // The mode applies to all toolbars at once, so it must be switched off again before the test
    // ends.
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    // The mode is right this time and the data is wrong, so each refusal has a single cause.
    EXPECT_EQ(target.OnDragOver(tabs, &withText, 0, overSecond), DROPEFFECT_NONE) << "no button in it";
    EXPECT_EQ(tabs->GetActiveTab(), 0);
    // Entering over the tab both allows the drag and brings the second toolbar to the front, so
    // the button can go on to that bar.
    EXPECT_EQ(target.OnDragEnter(tabs, &withButton, 0, overSecond), DROPEFFECT_MOVE);
    EXPECT_EQ(tabs->GetActiveTab(), 1);
    // Holding Ctrl turns the move into a copy.
    EXPECT_EQ(target.OnDragOver(tabs, &withButton, MK_CONTROL, overSecond), DROPEFFECT_COPY);
    EXPECT_EQ(target.OnDragOver(tabs, &withButton, 0, CPoint(-5, -5)), DROPEFFECT_NONE) << "off the tabs";
    // The allowed effect just keeps the drag going over the strip; releasing the button here is
    // still refused.
    EXPECT_FALSE(target.OnDrop(tabs, &withButton, DROPEFFECT_MOVE, overSecond));

    // A tab window that is not a tabbed toolbar's takes no button.
    MakeTabs(CZYSPTabWnd::STYLE_3D, 2);
    CRect plain;
    ASSERT_TRUE(m_tabs.GetTabRect(1, plain));
    CZYSPTabDropTarget& plainTarget = m_tabs.*(&TabDropTargetOf::m_DropTarget);
    // Customisation is still on and the data holds a button, so the refusal can come just from the
    // kind of tab window.
    EXPECT_EQ(plainTarget.OnDragOver(&m_tabs, &withButton, 0, plain.CenterPoint()), DROPEFFECT_NONE);
    CZYSPToolBar::SetCustomizeMode(FALSE);
    // The bars and the tabbed toolbar are children of the frame, so their windows are destroyed
    // here, while the objects are still alive.
    frame.DestroyWindow();
}
