// The tab window on a real window: which tab becomes active when one goes,
// the strip and the window area of the 3-D look, clicks, the parent's veto,
// and scrolling the tabs with the buttons beside the strip.

#include <gtest/gtest.h>

#include "BarTestSupport.h"

#include "toolkit/controls/ZYSPTabWnd.h"
#include "toolkit/docking/ZYSPNames.h"

#include "classlib/tests/WindowTestSupport.h"

#include <memory>
#include <vector>

namespace {

// The tab window's parent: answers the change request and notes the news.
class CTabParent : public CWnd {
public:
    BOOL m_veto = FALSE;
    std::vector<int> m_changed;   // indexes "ZYSM_ONCHANGE_ACTIVE_TAB" brought

protected:
    afx_msg LRESULT OnChanging(WPARAM, LPARAM) { return m_veto; }
    afx_msg LRESULT OnChanged(WPARAM index, LPARAM)
    {
        m_changed.push_back(static_cast<int>(index));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTabParent, CWnd)
    ON_REGISTERED_MESSAGE(ZYSM_ON_CHANGING_ACTIVE_TAB, OnChanging)
    ON_REGISTERED_MESSAGE(ZYSM_ONCHANGE_ACTIVE_TAB, OnChanged)
END_MESSAGE_MAP()

class TabWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateTopLevel(m_parent, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 400, 300));
        m_parent.ShowWindow(SW_SHOWNA);
    }
    void TearDown() override
    {
        if (m_tabs.GetSafeHwnd())
            m_tabs.DestroyWindow();
        m_pages.clear();
        if (m_parent.GetSafeHwnd())
            m_parent.DestroyWindow();
    }
    void MakeTabs(CZYSPTabWnd::Style style, int count, CRect rect = CRect(0, 0, 360, 240))
    {
        ASSERT_TRUE(m_tabs.Create(style, rect, &m_parent, 100));
        // The pages belong to the test, not to the tab window.
        m_tabs.SetAutoDestroyWindows(FALSE);
        for (int i = 0; i < count; ++i) {
            m_pages.push_back(std::make_unique<CWnd>());
            ASSERT_TRUE(CreateChild(*m_pages.back(), m_tabs, 200 + i));
            CString label;
            label.Format(L"Page number %d", i);
            ASSERT_EQ(i, m_tabs.AddTab(m_pages.back().get(), label));
        }
    }
    CWnd* Page(int i) { return m_pages[static_cast<size_t>(i)].get(); }

    CTabParent m_parent;
    CZYSPTabWnd m_tabs;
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
    const Case cases[] = {
        {"the active tab: the next one takes its place", 1, 1, FALSE, 2},
        {"the active last tab: the one before it", 3, 3, FALSE, 2},
        {"a tab before the active one: the tab taking the removed place", 2, 0, FALSE, 1},
        {"a tab after the active one: no change", 0, 2, FALSE, 0},
        {"the active tab, activating the last visible", 1, 1, TRUE, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        MakeTabs(CZYSPTabWnd::STYLE_3D, 4);
        m_tabs.SetActivateLastVisible(c.lastVisible);
        ASSERT_TRUE(m_tabs.SetActiveTab(c.active));
        CWnd* removed = Page(c.removed);
        ASSERT_TRUE(m_tabs.RemoveTab(c.removed));
        EXPECT_EQ(3, m_tabs.GetTabsNum());
        EXPECT_EQ(-1, m_tabs.GetTabFromHwnd(removed->GetSafeHwnd()));
        EXPECT_EQ(Page(c.expectedPage), m_tabs.GetActiveWnd());
        for (int i = 0; i < 4; ++i) {
            if (i != c.removed)
                EXPECT_EQ(i == c.expectedPage, Page(i)->IsWindowVisible() != FALSE) << "page " << i;
        }
    }
    EXPECT_FALSE(m_tabs.RemoveTab(7));
    EXPECT_FALSE(m_tabs.RemoveTab(-1));
}

TEST_F(TabWndTest, TheStripLiesAtTheBottomAndTheActiveWindowFillsTheRestWithinTheBorder)
{
    MakeTabs(CZYSPTabWnd::STYLE_3D, 3);
    CRect client;
    m_tabs.GetClientRect(&client);
    const int h = m_tabs.GetTabsHeight();
    const int b = m_tabs.GetTabBorderSize();
    ASSERT_GT(h, 0);
    EXPECT_EQ(2, b);
    const CRect strip = m_tabs.GetTabsAreaRect();
    EXPECT_EQ(client.bottom, strip.bottom);
    EXPECT_EQ(client.bottom - h, strip.top);
    const CRect area = m_tabs.GetWndArea();
    EXPECT_EQ(CRect(b + 1, b + 1, client.right - b - 1, strip.top - 2 * b), area);
    CRect page;
    m_tabs.GetActiveWnd()->GetWindowRect(&page);
    m_tabs.ScreenToClient(&page);
    EXPECT_EQ(area, page);

    // Tabs follow each other from the strip's left edge, one pixel apart.
    CRect previous;
    for (int i = 0; i < 3; ++i) {
        CRect tab;
        ASSERT_TRUE(m_tabs.GetTabRect(i, tab));
        EXPECT_EQ(i == 0 ? strip.left : previous.right + 1, tab.left);
        EXPECT_EQ(strip.top, tab.top);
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
    EXPECT_EQ(first.right + 1, third.left);
}

TEST_F(TabWndTest, AClickActivatesATabUnlessTheParentVetoes)
{
    MakeTabs(CZYSPTabWnd::STYLE_3D, 3);
    auto click = [this](int tab) {
        CRect rect;
        m_tabs.GetTabRect(tab, rect);
        const LPARAM at = MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y);
        m_tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        m_tabs.SendMessage(WM_LBUTTONUP, 0, at);
    };
    m_parent.m_changed.clear();
    click(2);
    EXPECT_EQ(2, m_tabs.GetActiveTab());
    EXPECT_TRUE(Page(2)->IsWindowVisible());
    EXPECT_FALSE(Page(0)->IsWindowVisible());
    ASSERT_FALSE(m_parent.m_changed.empty());
    EXPECT_EQ(2, m_parent.m_changed.back());

    m_parent.m_veto = TRUE;
    click(1);
    EXPECT_EQ(2, m_tabs.GetActiveTab());
    EXPECT_FALSE(Page(1)->IsWindowVisible());
}

TEST_F(TabWndTest, ScrollButtonsMoveTheTabsUntilTheLastOneIsInView)
{
    MakeTabs(CZYSPTabWnd::STYLE_3D_SCROLLED, 8, CRect(0, 0, 200, 120));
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
    const auto press = [this](CZYSTabButton* button) {
        m_tabs.SendMessage(WM_COMMAND, MAKEWPARAM(button->GetDlgCtrlID(), BN_CLICKED),
                           reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
    };
    press(m_tabs.GetScrollRightButton());
    EXPECT_EQ(20, m_tabs.GetTabsOffset());
    CRect firstAfter;
    m_tabs.GetTabRect(0, firstAfter);
    EXPECT_EQ(firstBefore.left - 20, firstAfter.left);

    for (int i = 0; i < 100; ++i)
        press(m_tabs.GetScrollRightButton());
    CRect last;
    m_tabs.GetTabRect(7, last);
    const int h = m_tabs.GetTabsHeight();
    EXPECT_EQ(m_tabs.GetTabsAreaRect().right, last.right + 1 + h / 2);
    for (int i = 0; i < 100; ++i)
        press(m_tabs.GetScrollLeftButton());
    EXPECT_EQ(0, m_tabs.GetTabsOffset());
}

} // namespace
