// Detaching a docking pane's tab from a tab window in the toolkit test
// application: by dragging it out of the strip past the system's drag
// distance, or by double-clicking it. A stand-in tabbed pane answers the
// float request through the tabbed-pane links.

#include "DockingPaneFixture.h"

#include "toolkit/controls/ZYSPTabWnd.h"

namespace docking_pane_tests {
namespace {

struct FloatRequest {
    CWnd* bar;
    int index;
    int method;
    BOOL hide;
};

std::vector<FloatRequest> floatRequests;
CWnd* standInTabbedPane = nullptr;   // not owned

class TabDetachTest : public DockingPaneTest {
protected:
    void SetUp() override
    {
        DockingPaneTest::SetUp();
        m_savedLinks = ZYSPGetTabbedPaneLinks();
        floatRequests.clear();
        ZYSPTabbedPaneLinks links = m_savedLinks;
        links.isTabbedPane = [](const CWnd* window) -> BOOL { return window == standInTabbedPane; };
        // The pane floats the tab's bar: here the tab just leaves the strip.
        links.floatTab = [](CWnd* tabbedPane, CWnd* bar, int index, int method, BOOL hide) -> BOOL {
            floatRequests.push_back({bar, index, method, hide});
            auto* tabs = DYNAMIC_DOWNCAST(CZYSPBaseTabWnd, bar->GetParent());
            bar->SetParent(tabbedPane->GetParentFrame());
            return tabs && tabs->RemoveTab(index);
        };
        ZYSPSetTabbedPaneLinks(links);

        m_host = NewPane(901, CSize(300, 220));
        ASSERT_NE(nullptr, m_host);
        standInTabbedPane = m_host;
        ASSERT_TRUE(m_tabs.Create(CZYSPTabWnd::STYLE_3D, CRect(0, 0, 300, 200), m_host, 1));
        m_tabs.SetAutoDestroyWindows(FALSE);
        for (UINT i = 0; i < 3; ++i) {
            auto pane = std::make_unique<CZYSPDockingControlBar>();
            ASSERT_TRUE(pane->Create(L"Tab", &m_tabs, CRect(0, 0, 100, 100), FALSE, 910 + i,
                                     WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, kAllButAutoHide));
            ASSERT_EQ(static_cast<int>(i), m_tabs.AddTab(pane.get(), L"Tab page"));
            m_tabPanes.push_back(std::move(pane));
        }
    }
    void TearDown() override
    {
        if (m_tabs.GetSafeHwnd())
            m_tabs.DestroyWindow();
        for (auto& pane : m_tabPanes)
            if (pane->GetSafeHwnd())
                pane->DestroyWindow();
        m_tabPanes.clear();
        standInTabbedPane = nullptr;
        ZYSPSetTabbedPaneLinks(m_savedLinks);
        DockingPaneTest::TearDown();
    }

    ZYSPTabbedPaneLinks m_savedLinks;
    CRecordingPane* m_host = nullptr;
    CZYSPTabWnd m_tabs;
    std::vector<std::unique_ptr<CZYSPDockingControlBar>> m_tabPanes;
};

TEST_F(TabDetachTest, ADragOutOfTheStripDetachesOnlyPastTheDragDistance)
{
    ASSERT_TRUE(m_tabs.IsTabDetachable(0));
    const CRect strip = m_tabs.GetTabsAreaRect();
    CRect first;
    ASSERT_TRUE(m_tabs.GetTabRect(0, first));
    const CPoint start(strip.left + 1, first.CenterPoint().y);
    ASSERT_GT(::GetSystemMetrics(SM_CXDRAG), 2);
    m_tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(start));
    ASSERT_TRUE(m_tabs.IsTabDragging());

    // Just out of the strip at its left edge, two pixels from the start.
    m_tabs.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(CPoint(strip.left - 1, start.y)));
    EXPECT_TRUE(floatRequests.empty());
    EXPECT_EQ(3, m_tabs.GetTabsNum());
    EXPECT_TRUE(m_tabs.IsTabDragging());

    // Well above the strip: the pane floats, in outline mode hidden until
    // its frame moves; with more than two tabs the drag is over.
    m_tabs.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(CPoint(strip.left - 1, strip.top - 40)));
    ASSERT_EQ(1u, floatRequests.size());
    EXPECT_EQ(m_tabPanes[0].get(), floatRequests[0].bar);
    EXPECT_EQ(0, floatRequests[0].index);
    EXPECT_EQ(CZYSPBaseTabWnd::DETACH_MOUSE, floatRequests[0].method);
    EXPECT_TRUE(floatRequests[0].hide);
    EXPECT_EQ(2, m_tabs.GetTabsNum());
    EXPECT_FALSE(m_tabs.IsTabDragging());
    m_tabs.SendMessage(WM_LBUTTONUP, 0, PointParam(CPoint(strip.left - 1, strip.top - 40)));
}

TEST_F(TabDetachTest, DoubleClickingATabDetachesItUnlessDetachingIsOff)
{
    m_tabs.SetActiveTab(1);
    CRect second;
    ASSERT_TRUE(m_tabs.GetTabRect(1, second));
    m_tabs.EnableTabDetach(1, FALSE);
    m_tabs.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, PointParam(second.CenterPoint()));
    EXPECT_TRUE(floatRequests.empty());

    m_tabs.EnableTabDetach(1, TRUE);
    m_tabs.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, PointParam(second.CenterPoint()));
    ASSERT_EQ(1u, floatRequests.size());
    EXPECT_EQ(m_tabPanes[1].get(), floatRequests[0].bar);
    EXPECT_EQ(CZYSPBaseTabWnd::DETACH_DBLCLK, floatRequests[0].method);
    EXPECT_FALSE(floatRequests[0].hide);
    EXPECT_EQ(2, m_tabs.GetTabsNum());
}

} // namespace
} // namespace docking_pane_tests
