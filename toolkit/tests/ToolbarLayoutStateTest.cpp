// The toolbars' places in a stored docking layout: each bar remembers the
// row it lies in, and a loaded layout puts the menu bar and the toolbars back
// into their rows by those indexes (whatever order the frame docked them
// in), at their side, floating at their place or hidden, as they were.

#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPDockBarRow.h"
#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"
#include "toolkit/frames/ZYSPMenuBar.h"

#include "classlib/AfxRes.h"
#include "classlib/tests/AppTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

CRect WindowRect(const CWnd* window)
{
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
}

int RowOf(CZYSPControlBar& bar)
{
    CZYSPDockBar* dockBar = bar.GetParentDockBar();
    return dockBar && bar.m_pDockBarRow ? dockBar->GetRowIndex(bar.m_pDockBarRow) : -1;
}

class ToolbarLayoutStateTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        ToolkitAppTest::SetUp();
        m_frame->SetWindowPos(nullptr, 20, 20, 900, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        for (UINT id : {0xE821u, 0xE822u, 0xE823u}) {
            auto bar = std::make_unique<CZYSPToolBar>();
            ASSERT_TRUE(bar->Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
            ASSERT_TRUE(bar->LoadToolBar(IDR_TKAPP_TOOLBAR));
            bar->EnableDocking(CBRS_ALIGN_ANY);
            m_frame->DockControlBar(bar.get(), AFX_IDW_DOCKBAR_TOP);
            m_bars.push_back(std::move(bar));
        }
        m_frame->RecalcLayout();
        PumpPending();
    }
    void TearDown() override
    {
        for (auto& bar : m_bars) {
            if (bar->GetSafeHwnd())
                bar->DestroyWindow();
        }
        ToolkitAppTest::TearDown();
    }

    CZYSPDockManager& Manager() { return m_frame->GetDockManager(); }
    CZYSPDockBar* DockBar(DWORD side) { return Manager().FindDockBar(side, TRUE); }
    std::vector<CZYSPControlBar*> AllBars()
    {
        std::vector<CZYSPControlBar*> bars = {&m_frame->m_wndMenuBar, &m_frame->m_wndToolBar};
        for (auto& bar : m_bars)
            bars.push_back(bar.get());
        return bars;
    }
    // Every bar's own values and the manager's record, as the workspace
    // stores them when the frame closes.
    void Store()
    {
        for (CZYSPControlBar* bar : AllBars())
            ASSERT_TRUE(bar->SaveState(WorkspacePath()));
        ASSERT_TRUE(Manager().SaveState(WorkspacePath(), m_frame->GetFrameImpl().GetResourceId()));
    }
    // ... and read back and applied as the workspace does at a start.
    void Restore()
    {
        for (CZYSPControlBar* bar : AllBars())
            bar->LoadState(WorkspacePath());
        Manager().LoadState(WorkspacePath(), m_frame->GetFrameImpl().GetResourceId());
        Manager().SetDockState();
        m_frame->RecalcLayout();
        PumpPending();
    }
    // Every bar into a row of its own at the top, menu bar last: the order
    // the program docks them in at a start.
    void DockEachInItsOwnRow()
    {
        for (CZYSPControlBar* bar : AllBars())
            bar->ShowControlBar(TRUE, TRUE, FALSE);
        const std::vector<CZYSPControlBar*> order = {&m_frame->m_wndToolBar, Bar(0), Bar(1), Bar(2),
                                                     &m_frame->m_wndMenuBar};
        for (CZYSPControlBar* bar : order)
            m_frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        m_frame->RecalcLayout();
        PumpPending();
    }
    CZYSPToolBar* Bar(size_t i) { return m_bars[i].get(); }

    std::vector<std::unique_ptr<CZYSPToolBar>> m_bars;
};

} // namespace

TEST_F(ToolbarLayoutStateTest, ABarRemembersTheIndexOfItsRow)
{
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    ASSERT_NE(nullptr, top);
    for (CZYSPControlBar* bar : AllBars()) {
        SCOPED_TRACE(bar->GetDlgCtrlID());
        const int row = RowOf(*bar);
        ASSERT_GE(row, 0);
        bar->GetRecentDockInfo().m_nRecentRowIndex = -7;
        bar->StoreRecentDockInfo();
        EXPECT_EQ(row, bar->GetRecentDockInfo().m_nRecentRowIndex);
    }
    // The last bar docked went into the fifth row.
    EXPECT_EQ(4, RowOf(*Bar(2)));
}

TEST_F(ToolbarLayoutStateTest, AStoredLayoutPutsEachBarBackIntoItsRowSideAndPlace)
{
    // The menu bar on top, the frame's toolbar and the first new one side by
    // side in the second row, the second new one at the left, the third
    // floating at a known place.
    m_frame->DockControlBar(&m_frame->m_wndMenuBar, AFX_IDW_DOCKBAR_TOP);
    for (CZYSPControlBar* bar : AllBars())
        if (bar != &m_frame->m_wndMenuBar)
            bar->UndockControlBar(TRUE);
    m_frame->RecalcLayout();
    // Rows by the cursor-free dock method: a new row each.
    m_frame->DockControlBar(&m_frame->m_wndToolBar, AFX_IDW_DOCKBAR_TOP);
    m_frame->RecalcLayout();
    CRect beside = WindowRect(&m_frame->m_wndToolBar);
    beside.OffsetRect(beside.Width() + 20, 0);
    m_frame->DockControlBar(Bar(0), AFX_IDW_DOCKBAR_TOP, &beside);
    m_frame->DockControlBar(Bar(1), AFX_IDW_DOCKBAR_LEFT);
    m_frame->RecalcLayout();
    ASSERT_TRUE(Bar(2)->FloatControlBar(CRect(300, 250, 500, 290), 2, true));
    PumpPending();
    ASSERT_EQ(0, RowOf(m_frame->m_wndMenuBar));
    ASSERT_EQ(1, RowOf(m_frame->m_wndToolBar));
    ASSERT_EQ(1, RowOf(*Bar(0)));
    ASSERT_EQ(DockBar(CBRS_ALIGN_LEFT), Bar(1)->GetParentDockBar());
    auto* floatFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, Bar(2)->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, floatFrame);
    const CRect floatPlace = WindowRect(floatFrame);

    struct Place {
        CZYSPControlBar* bar;
        CRect rect;
    };
    std::vector<Place> places;
    for (CZYSPControlBar* bar : AllBars())
        places.push_back({bar, WindowRect(bar)});
    Store();

    // Everything elsewhere, the menu bar below the toolbars, as the frame
    // docks them at a start.
    DockEachInItsOwnRow();
    ASSERT_NE(0, RowOf(m_frame->m_wndMenuBar));
    ASSERT_EQ(nullptr, Bar(2)->GetParentMiniFrame(TRUE));

    Restore();
    EXPECT_EQ(0, RowOf(m_frame->m_wndMenuBar));
    EXPECT_EQ(1, RowOf(m_frame->m_wndToolBar));
    EXPECT_EQ(1, RowOf(*Bar(0)));
    EXPECT_EQ(DockBar(CBRS_ALIGN_LEFT), Bar(1)->GetParentDockBar());
    EXPECT_EQ(DockBar(CBRS_ALIGN_TOP), Bar(0)->GetParentDockBar());
    EXPECT_TRUE(Bar(2)->IsFloating());
    for (const Place& place : places) {
        SCOPED_TRACE(place.bar->GetDlgCtrlID());
        EXPECT_TRUE(place.bar->IsWindowVisible());
        EXPECT_EQ(place.rect, WindowRect(place.bar));
    }
    if (CWnd* frame = Bar(2)->GetParentMiniFrame(TRUE))
        EXPECT_EQ(floatPlace, WindowRect(frame));
}

TEST_F(ToolbarLayoutStateTest, AHiddenBarStaysHiddenAndItsRowTakesNoRoom)
{
    Bar(1)->ShowControlBar(FALSE, FALSE, FALSE);
    m_frame->RecalcLayout();
    PumpPending();
    const CRect topRows = WindowRect(DockBar(CBRS_ALIGN_TOP));
    Store();
    DockEachInItsOwnRow();
    ASSERT_TRUE(Bar(1)->IsWindowVisible());
    Restore();
    EXPECT_FALSE(Bar(1)->IsWindowVisible());
    EXPECT_FALSE(Bar(1)->IsFloating());
    EXPECT_EQ(topRows, WindowRect(DockBar(CBRS_ALIGN_TOP)));
    for (CZYSPControlBar* bar : AllBars())
        if (bar != Bar(1))
            EXPECT_TRUE(bar->IsWindowVisible()) << bar->GetDlgCtrlID();
}
