// Detaching a pane's tab from a tabbed pane of three in the toolkit test
// application: by dragging it out of the strip past the system's drag
// distance, or by double-clicking it; a tab dragged out of a floating
// tabbed pane ends its old frame's move.

#include "DockingPaneFixture.h"

#include "toolkit/controls/ZYSPTabWnd.h"
#include "toolkit/docking/ZYSPBaseTabbedBar.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"

namespace docking_pane_tests {
namespace {

class TabDetachTest : public DockingPaneTest {
protected:
    void SetUp() override
    {
        DockingPaneTest::SetUp();
        for (UINT i = 0; i < 3; ++i) {
            CRecordingPane* pane = DockedPane(910 + i, CSize(300, 220));
            ASSERT_NE(nullptr, pane);
            pane->SetWindowText(L"Tab page");
            m_tabPanes.push_back(pane);
        }
        // The others join the first as its tabs, as drops on its caption do.
        for (size_t i = 1; i < m_tabPanes.size(); ++i) {
            m_tabPanes[i]->UndockControlBar(FALSE);
            ASSERT_NE(nullptr, m_tabPanes[i]->AttachToTabbedBar(m_tabPanes[0], 5, TRUE));
        }
        PumpPending();
        m_tabbed = ZYSPGetTabbedBarOf(m_tabPanes[0]);
        ASSERT_NE(nullptr, m_tabbed);
        m_tabs = DYNAMIC_DOWNCAST(CZYSPTabWnd, m_tabbed->GetUnderlinedWindow());
        ASSERT_NE(nullptr, m_tabs);
        ASSERT_EQ(3, m_tabs->GetTabsNum());
        m_tabs->SetActiveTab(0);
    }
    void TearDown() override
    {
        // A frame still moving with the mouse lets go.
        for (CRecordingPane* pane : m_tabPanes)
            if (CWnd* frame = pane->GetSafeHwnd() ? pane->GetParentMiniFrame(TRUE) : nullptr)
                frame->SendMessage(WM_CANCELMODE);
        if (::GetCapture())
            ::ReleaseCapture();
        m_tabPanes.clear();
        DockingPaneTest::TearDown();
    }
    std::vector<CWnd*> TabWindows() const
    {
        std::vector<CWnd*> windows;
        for (int i = 0; i < m_tabs->GetTabsNum(); ++i)
            windows.push_back(m_tabs->GetTabWnd(i));
        return windows;
    }

    std::vector<CRecordingPane*> m_tabPanes;   // owned by the fixture
    CZYSPBaseTabbedBar* m_tabbed = nullptr;
    CZYSPTabWnd* m_tabs = nullptr;
};

TEST_F(TabDetachTest, ADragOutOfTheStripDetachesOnlyPastTheDragDistance)
{
    ASSERT_TRUE(m_tabs->IsTabDetachable(0));
    const CRect strip = m_tabs->GetTabsAreaRect();
    CRect first;
    ASSERT_TRUE(m_tabs->GetTabRect(0, first));
    const CPoint start(strip.left + 1, first.CenterPoint().y);
    ASSERT_GT(::GetSystemMetrics(SM_CXDRAG), 2);
    m_tabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(start));
    ASSERT_TRUE(m_tabs->IsTabDragging());

    // Just out of the strip at its left edge, two pixels from the start.
    m_tabs->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(CPoint(strip.left - 1, start.y)));
    EXPECT_EQ(3, m_tabs->GetTabsNum());
    EXPECT_TRUE(m_tabPanes[0]->IsTabbed());
    EXPECT_TRUE(m_tabs->IsTabDragging());

    // Well above the strip: the pane floats in a frame of its own; with
    // more than two tabs the drag is over.
    m_tabs->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(CPoint(strip.left - 1, strip.top - 40)));
    EXPECT_FALSE(m_tabPanes[0]->IsTabbed());
    EXPECT_NE(nullptr, m_tabPanes[0]->GetParentMiniFrame(TRUE));
    // The floating frame moving over the strip may add a placeholder tab.
    const std::vector<CWnd*> windows = TabWindows();
    ASSERT_GE(windows.size(), 2u);
    EXPECT_EQ((std::vector<CWnd*>{m_tabPanes[1], m_tabPanes[2]}), std::vector<CWnd*>(windows.begin(), windows.begin() + 2));
    EXPECT_EQ(-1, m_tabs->GetTabFromHwnd(m_tabPanes[0]->GetSafeHwnd()));
    EXPECT_FALSE(m_tabs->IsTabDragging());
    m_tabs->SendMessage(WM_LBUTTONUP, 0, PointParam(CPoint(strip.left - 1, strip.top - 40)));
}

TEST_F(TabDetachTest, DoubleClickingATabDetachesItUnlessDetachingIsOff)
{
    m_tabs->SetActiveTab(1);
    CRect second;
    ASSERT_TRUE(m_tabs->GetTabRect(1, second));
    m_tabs->EnableTabDetach(1, FALSE);
    m_tabs->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, PointParam(second.CenterPoint()));
    PumpPending();
    EXPECT_EQ(3, m_tabs->GetTabsNum());
    EXPECT_TRUE(m_tabPanes[1]->IsTabbed());

    m_tabs->EnableTabDetach(1, TRUE);
    m_tabs->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, PointParam(second.CenterPoint()));
    PumpPending();
    EXPECT_FALSE(m_tabPanes[1]->IsTabbed());
    EXPECT_TRUE(m_tabPanes[1]->IsFloating());
    EXPECT_EQ((std::vector<CWnd*>{m_tabPanes[0], m_tabPanes[2]}), TabWindows());
}

TEST_F(TabDetachTest, ATabDraggedOutOfAMovingFrameEndsThatFramesMove)
{
    ASSERT_TRUE(m_tabbed->FloatControlBar(CRect(300, 200, 600, 420), 0, true));
    auto* oldFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, m_tabbed->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, oldFrame);
    // Away from every place a drop would dock the tabbed pane.
    const CPoint away = ClientAreaOnScreen().CenterPoint();
    ASSERT_TRUE(::SetCursorPos(away.x, away.y));
    // The frame moves hidden behind its outline, as one just torn off does;
    // its tabs' own releases do not reach a hidden frame.
    oldFrame->ShowWindow(SW_HIDE);
    ASSERT_TRUE(oldFrame->StartMoving(nullptr));
    ASSERT_EQ(oldFrame->m_hWnd, ::GetCapture());

    // The tab strip's drag floats the tab with the mouse method.
    ASSERT_TRUE(m_tabbed->FloatTab(m_tabPanes[0], 0, 1, TRUE));
    EXPECT_FALSE(m_tabPanes[0]->IsTabbed());
    ASSERT_TRUE(::IsWindow(oldFrame->m_hWnd));
    EXPECT_FALSE(oldFrame->IsMoving());
    EXPECT_NE(oldFrame->m_hWnd, ::GetCapture());
}

} // namespace
} // namespace docking_pane_tests
