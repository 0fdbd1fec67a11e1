// Toolbars docked on the sides of a frame: the dock manager's dock bars and
// their order, docking by dock-bar id, the layout of the four sides, rows
// made, hidden, restored by index and kept for full-row bars, toolbars
// shrunk and grown with the frame, a toolbar dragged along its row pushing
// and then swapping its neighbour, a bar telling its row of a change, and
// the bars hidden for in-place activation and print preview.

#include "BarTestSupport.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPDockBarRow.h"
#include "toolkit/docking/ZYSPDockManager.h"

#include "classlib/AfxRes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each toolbar numbers its buttons from this same start, so two toolbars in one test share command
// ids. The tests tell bars apart by their control ids and pointers.
constexpr UINT kFirstCommand = 43000;

// Gives the window's rectangle in client coordinates of its direct parent. For a docked toolbar
// that is the dock bar, for a dock bar it is the frame, so the origin changes with the window
// asked about. A toolbar on the left side reads top 0 even where its dock bar starts below the top
// side. The window must have a parent.
CRect OnParent(const CWnd& window)
{
    CRect rect;
    window.GetWindowRect(&rect);
    // The rectangle overload converts both corners, so width and height stay as they were on the
    // screen.
    window.GetParent()->ScreenToClient(&rect);
    return rect;
}

// Gives each test a frame with a dock manager but no dock bars yet; a test enables the sides it
// needs. Toolbars made through AddToolBar belong to the fixture, while bars made as locals in a
// test die before TearDown runs.
class DockLayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use the frame without checking it again.
        ASSERT_TRUE(CreateFrame(m_frame, 800, 600));
        m_frame.m_managerLayout = TRUE;
        Manager().Create(&m_frame);
    }
    void TearDown() override
    {
        // The flag is static and outlives the fixture. The restoring test clears it itself, but an
        // assertion that fails there returns early, and without this line the later tests would
        // dock in restoring mode.
        CZYSPDockManager::m_bRestoringDockState = FALSE;
        // The frame's window and its children go while the C++ toolbars still exist; m_toolbars is
        // emptied later, when the fixture object is destroyed.
        m_frame.DestroyWindow();
    }

    CZYSPDockManager& Manager() { return m_frame.m_dockManager; }
    // Null for a side that has not been made, so a test that dereferences the result must have
    // enabled that side first.
    CZYSPDockBar* DockBar(DWORD side) { return Manager().FindDockBar(side, TRUE); }

    // Makes a visible toolbar on the frame that may dock on all sides but is not docked yet. The
    // number of buttons sets its length: the tests that shrink toolbars ask for 12 or 16 to have
    // enough to take away. Returns null if the window cannot be created, so callers check the
    // result before use.
    CZYSPToolBar* AddToolBar(UINT id, int buttons)
    {
        // The local pointer owns the bar until it is moved into m_toolbars, so a failed Create
        // deletes it on the way out.
        auto bar = std::make_unique<CZYSPToolBar>();
        if (!bar->Create(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, id))
            return nullptr;
        for (int i = 0; i < buttons; ++i)
            bar->InsertButton(new CZYSPToolbarButton(kFirstCommand + i, i, nullptr, FALSE, TRUE));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        // The vector holds pointers, not toolbars. It may grow and move its elements while the raw
        // pointers handed out before stay valid.
        m_toolbars.push_back(std::move(bar));
        return m_toolbars.back().get();
    }

    // The frame's client width becomes width.
    void SetClientWidth(int width)
    {
        CRect window, client;
        m_frame.GetWindowRect(&window);
        m_frame.GetClientRect(&client);
        // SetWindowPos takes the outer size, so the borders are added to the wanted client width.
        // With a window 800 wide and a client area of 784, asking for 400 sets 416.
        m_frame.SetWindowPos(nullptr, 0, 0, width + window.Width() - client.Width(), window.Height(),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Read back because the system may hold a window to a minimum width; the steps of the
        // tests count on the exact number.
        m_frame.GetClientRect(&client);
        ASSERT_EQ(client.Width(), width);
    }

    // A screen rectangle in the row at index, from along onwards: docking
    // with it asks for that row.
    static CRect InRow(CZYSPDockBar* dockBar, int index, int along)
    {
        CRect rect;
        dockBar->GetRow(index)->GetRectOnScreen(rect);
        // The offset counts from the row's left edge. Top and bottom stay those of the row, which
        // is what makes the rectangle fall into that row and no other.
        rect.left += along;
        rect.right = rect.left + 20;
        return rect;
    }

    // Members are destroyed in reverse order, so the toolbars below go before the frame object
    // they were created on.
    CTestDockFrame m_frame;
    std::vector<std::unique_ptr<CZYSPToolBar>> m_toolbars;
};

// Window creation refused for the left dock bar of this thread.
HHOOK refuseHook = nullptr;
// A hook that makes one window creation fail. Windows calls it before a window is finished, with
// the new handle in wParam and the creation data in lParam; a nonzero result destroys the window
// and the creating call returns null.
LRESULT CALLBACK RefuseLeftDockBar(int code, WPARAM wParam, LPARAM lParam)
{
    // All other codes, negative ones included, fall through to the next hook untouched.
    if (code == HCBT_CREATEWND) {
        const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
        const HWND window = reinterpret_cast<HWND>(wParam);
        // The style is tested before the id because hMenu holds a control id just for child
        // windows; for other windows it is a menu handle.
        if (::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId() &&
            (create->lpcs->style & WS_CHILD) &&
            reinterpret_cast<UINT_PTR>(create->lpcs->hMenu) == AFX_IDW_DOCKBAR_LEFT)
            return 1;
    }
    return ::CallNextHookEx(refuseHook, code, wParam, lParam);
}

// Pairs an alignment flag with the control id of the dock bar on that side.
struct SideCase {
    DWORD side;
    UINT id;
};
// The order matters: it is both the order in which the manager lists its dock bars and the order
// of the expected rectangles in the layout test. Tests index this table with the position in the
// manager's list.
const SideCase kSidesInOrder[] = {
    {CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
    {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
    {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
    {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT},
};

// Copies the list into a vector, which can be compared with == and stays as a snapshot when the
// manager's list changes. An empty list gives an empty vector.
std::vector<CObject*> ListOf(const CObList& list)
{
    std::vector<CObject*> items;
    for (POSITION at = list.GetHeadPosition(); at;)
        items.push_back(list.GetNext(at));
    return items;
}

} // namespace

TEST_F(DockLayoutTest, EnableDockingCreatesTopBottomLeftRightOnce)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_ANY));
    EXPECT_EQ(Manager().GetDockingSides(), static_cast<DWORD>(CBRS_ALIGN_ANY));
    const std::vector<CObject*> first = ListOf(Manager().GetBars());
    ASSERT_EQ(first.size(), 4u);
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        // Gives null for an object of another class, so the next check catches a bar in the list
        // that is no dock bar.
        auto* dockBar = DYNAMIC_DOWNCAST(CZYSPDockBar, first[i]);
        ASSERT_NE(dockBar, nullptr);
        EXPECT_EQ(dockBar->GetCurrentAlignment(), kSidesInOrder[i].side);
        EXPECT_EQ(dockBar->GetDockBarID(), kSidesInOrder[i].id);
        EXPECT_EQ(static_cast<UINT>(dockBar->GetDlgCtrlID()), kSidesInOrder[i].id);
        EXPECT_EQ(::GetParent(dockBar->m_hWnd), m_frame.m_hWnd);
        wchar_t className[64] = {};
        ::GetClassNameW(dockBar->m_hWnd, className, 64);
        // Searching backwards from position 0 can match just at the start, so this tests for a
        // prefix. The rest of the class name is left open.
        EXPECT_EQ(std::wstring(className).rfind(L"ZYSDockBar:", 0), 0u) << className;
        // No row yet: no thickness.
        CRect rect = OnParent(*dockBar);
        // Thickness is measured across the side: height for top and bottom, width for left and
        // right.
        EXPECT_EQ(dockBar->IsHorizontal() ? rect.Height() : rect.Width(), 0);
    }

    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_ANY));
    // Comparing pointers shows that the second call succeeded without replacing or adding a dock
    // bar.
    EXPECT_EQ(ListOf(Manager().GetBars()), first);
}

TEST_F(DockLayoutTest, EnableDockingKeepsTheSidesMadeBeforeAFailingOne)
{
    // Set for this thread alone and for a single call, so the creation of the frame before it and
    // the second attempt after it are not touched.
    refuseHook = ::SetWindowsHookExW(WH_CBT, RefuseLeftDockBar, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(refuseHook, nullptr);
    // The result is stored and checked after the hook is gone; an assertion that returned from the
    // test earlier would leave the hook in place for the tests that follow.
    const BOOL enabled = Manager().EnableDocking(CBRS_ALIGN_ANY);
    ::UnhookWindowsHookEx(refuseHook);
    refuseHook = nullptr;

    EXPECT_FALSE(enabled);
    // Sides are made in the order top, bottom, left, right. The refusal of left ends the call, so
    // right is missing too, although nothing refused it.
    EXPECT_EQ(Manager().GetDockingSides(), static_cast<DWORD>(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM));
    ASSERT_EQ(Manager().GetBars().GetCount(), 2);
    EXPECT_EQ(DockBar(CBRS_ALIGN_LEFT), nullptr);

    // Asked again, the missing sides follow the ones there.
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_ANY));
    // Left and right are appended behind the two that were kept, which gives the same order as a
    // single successful call.
    const std::vector<CObject*> bars = ListOf(Manager().GetBars());
    ASSERT_EQ(bars.size(), 4u);
    for (size_t i = 0; i < bars.size(); ++i)
        EXPECT_EQ(static_cast<CZYSPDockBar*>(bars[i])->GetCurrentAlignment(), kSidesInOrder[i].side) << i;
}

TEST_F(DockLayoutTest, DockingByIdChoosesTheDockBar)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_ANY));
    struct Case {
        UINT dockBarId;
        DWORD enabled;
        DWORD dockedSide;   // 0: stays undocked
    };
    // Id 0 leaves the choice to the sides the bar allows: top if it may dock anywhere, left if it
    // allows left and right. A given id is taken as it stands. In the last case the id names the
    // right side, which the bar does not allow, and the bar stays undocked instead of going to a
    // side it does allow.
    const Case cases[] = {
        {0, CBRS_ALIGN_ANY, CBRS_ALIGN_TOP},
        {0, CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT, CBRS_ALIGN_LEFT},
        {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_ANY, CBRS_ALIGN_LEFT},
        {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_ANY, CBRS_ALIGN_BOTTOM},
        {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT, 0},
    };
    // Each case gets a fresh id, since the earlier toolbars stay docked and the search by id below
    // must find this one.
    UINT id = 0xE900;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << std::hex << c.dockBarId << " enabled " << c.enabled);
        CZYSPToolBar* bar = AddToolBar(id++, 4);
        ASSERT_NE(bar, nullptr);
        // Replaces the setting for all sides made by AddToolBar; it has to come before docking,
        // which reads it.
        bar->EnableDocking(c.enabled);
        Manager().DockControlBar(bar, c.dockBarId);
        if (c.dockedSide == 0) {
            EXPECT_EQ(bar->GetParentDockBar(), nullptr);
            EXPECT_EQ(::GetParent(bar->m_hWnd), m_frame.m_hWnd);
            continue;
        }
        CZYSPDockBar* expected = DockBar(c.dockedSide);
        EXPECT_EQ(bar->GetParentDockBar(), expected);
        // Docking changes the window's parent as well as the pointer, so coordinates from OnParent
        // now count from the dock bar.
        EXPECT_EQ(::GetParent(bar->m_hWnd), expected->m_hWnd);
        EXPECT_EQ(bar->GetCurrentAlignment(), c.dockedSide);
        EXPECT_EQ(Manager().FindDockBarByControlBar(bar), expected);
        EXPECT_EQ(Manager().FindBarByID(bar->GetDlgCtrlID(), FALSE), bar);
    }

    // A bar that can neither float nor be resized only joins the list.
    CRecordingBar fixed;
    // The last argument is the style, and 0 gives none of the flags that would let the bar float
    // or be resized.
    ASSERT_TRUE(CreateBar(fixed, m_frame, 0xE990, CBRS_ALIGN_TOP, 0));
    Manager().DockControlBar(&fixed, AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(fixed.GetParentDockBar(), nullptr);
    EXPECT_EQ(Manager().GetBars().GetTail(), &fixed);
    EXPECT_EQ(fixed.GetDockSiteFrame(), &m_frame);
    // The bar is a local and dies at the end of this test, before the frame and its manager, so it
    // is taken out of the manager's list first.
    Manager().RemoveControlBarFromDockManager(&fixed, FALSE);
}

TEST_F(DockLayoutTest, SidesShareTheClientAreaTopAndBottomFirst)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_ANY));
    CZYSPToolBar* bars[4] = {};
    for (int i = 0; i < 4; ++i) {
        bars[i] = AddToolBar(0xE900 + i, 5);
        ASSERT_NE(bars[i], nullptr);
        // One toolbar on each side, docked in the order of kSidesInOrder, so that bars[i] and
        // kSidesInOrder[i] belong together below.
        Manager().DockControlBar(bars[i], kSidesInOrder[i].id);
        ASSERT_EQ(bars[i]->GetParentDockBar(), DockBar(kSidesInOrder[i].side));
    }
    CRect client;
    m_frame.GetClientRect(&client);
    const int top = OnParent(*bars[0]).Height();
    const int bottom = OnParent(*bars[1]).Height();
    const int left = OnParent(*bars[2]).Width();
    const int right = OnParent(*bars[3]).Width();
    ASSERT_GT(top, 0);
    ASSERT_GT(left, 0);
    // Each side is as thick as its toolbar's fixed layout.
    EXPECT_EQ(top, bars[0]->CalcFixedLayout(FALSE, TRUE).cy);
    EXPECT_EQ(left, bars[2]->CalcFixedLayout(FALSE, FALSE).cx);

    // Top and bottom take the full width, and left and right fill the height between them. With a
    // client area of 780 by 560, 30 for top and bottom and 25 for left and right: top is
    // 0,0,780,30, bottom 0,530,780,560, left 0,30,25,530 and right 755,30,780,530. The rest is
    // 25,30,755,530.
    const CRect expected[] = {
        {0, 0, client.right, top},
        {0, client.bottom - bottom, client.right, client.bottom},
        {0, top, left, client.bottom - bottom},
        {client.right - right, top, client.right, client.bottom - bottom},
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(OnParent(*DockBar(kSidesInOrder[i].side)), expected[i]) << i;
    const CRect rest(left, top, client.right - right, client.bottom - bottom);
    EXPECT_EQ(Manager().GetClientAreaBounds(), rest);
    EXPECT_EQ(Manager().GetOuterEdgeBounds(), rest);

    // The frame grows: the sides follow.
    CRect window;
    m_frame.GetWindowRect(&window);
    // The borders keep their size, so the client area grows by the same 60 and 40. No layout is
    // asked for here: the change of size has to bring it about.
    m_frame.SetWindowPos(nullptr, 0, 0, window.Width() + 60, window.Height() + 40,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_frame.GetClientRect(&client);
    // The thickness is the one measured before. Bottom and right move with their edges, and the
    // right side also gets longer.
    EXPECT_EQ(OnParent(*DockBar(CBRS_ALIGN_BOTTOM)), CRect(0, client.bottom - bottom, client.right, client.bottom));
    EXPECT_EQ(OnParent(*DockBar(CBRS_ALIGN_RIGHT)),
              CRect(client.right - right, top, client.right, client.bottom - bottom));
}

TEST_F(DockLayoutTest, FirstBarMakesARowAtOffsetZeroAsThickAsTheBar)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_TOP));
    CZYSPToolBar* bar = AddToolBar(0xE900, 6);
    ASSERT_NE(bar, nullptr);
    // With no id and no rectangle the bar goes to the top side and into a new row.
    Manager().DockControlBar(bar);
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    ASSERT_EQ(top->GetRowCount(), 1);
    CZYSPDockBarRow* row = top->GetRow(0);
    const int height = OnParent(*bar).Height();
    EXPECT_EQ(row->GetRowOffset(), 0);
    EXPECT_EQ(row->GetRowHeight(), height);
    EXPECT_EQ(OnParent(*top).Height(), height);
    EXPECT_EQ(OnParent(*bar).TopLeft(), CPoint(0, 0));
    EXPECT_EQ(bar->m_pDockBarRow, row);
    // The style bit is the dock bar's own flag. IsWindowVisible would ask about the parents as
    // well and so depend on whether the frame is shown.
    EXPECT_TRUE(top->GetStyle() & WS_VISIBLE);
}

// A layout that moves a side paints it again where it now is, its bars
// included: a moved window keeps the pixels of its old place, which the
// frame may have erased meanwhile.
TEST_F(DockLayoutTest, ALayoutPaintsAgainTheSidesItMoved)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_ANY));
    CZYSPToolBar* top = AddToolBar(0xE900, 6);
    CZYSPToolBar* left = AddToolBar(0xE901, 3);
    ASSERT_TRUE(top && left);
    Manager().DockControlBar(top, AFX_IDW_DOCKBAR_TOP);
    Manager().DockControlBar(left, AFX_IDW_DOCKBAR_LEFT);
    // Update regions are kept for visible windows, so the frame has to be shown; SW_SHOWNA does so
    // without activating it.
    m_frame.ShowWindow(SW_SHOWNA);
    // First all pending painting is done, then whatever is still marked is validated. After these
    // two calls a window with an update region got it from the step under test.
    m_frame.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    m_frame.RedrawWindow(nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_ALLCHILDREN);
    CZYSPDockBar* side = DockBar(CBRS_ALIGN_LEFT);
    // Kept to prove below that the side really moved. Without a move the painting checks would say
    // nothing.
    const CRect before = OnParent(*side);

    // The top row goes: the left side moves up into its place.
    top->ShowControlBar(FALSE, FALSE, FALSE);
    ASSERT_LT(OnParent(*side).top, before.top);
    // Each window has an update region of its own, so a marked dock bar does not show that the
    // toolbar inside it is marked too.
    for (CWnd* window : {static_cast<CWnd*>(side), static_cast<CWnd*>(left)}) {
        CRect client, update;
        window->GetClientRect(&client);
        ::GetUpdateRect(window->GetSafeHwnd(), &update, FALSE);
        // The whole client area has to be marked. A smaller rectangle would leave part of the old
        // pixels standing.
        EXPECT_EQ(update, client);
    }
}

TEST_F(DockLayoutTest, HidingTheOnlyBarOfARowHidesTheRow)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_TOP));
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    CZYSPToolBar* first = AddToolBar(0xE900, 6);
    CZYSPToolBar* second = AddToolBar(0xE901, 3);
    ASSERT_TRUE(first && second);
    Manager().DockControlBar(first);
    // Any method but mouse, double-click and rectangle makes a new row.
    ASSERT_TRUE(second->DockToDockBar(top, nullptr, 5));
    ASSERT_EQ(top->GetRowCount(), 2);
    const int h1 = top->GetRow(0)->GetRowHeight();
    const int h2 = top->GetRow(1)->GetRowHeight();
    // A row's offset is the sum of the heights of the visible rows before it. With heights of 30
    // and 28 the second row starts at 30 and the dock bar is 58 high.
    EXPECT_EQ(top->GetRow(1)->GetRowOffset(), h1);
    EXPECT_EQ(OnParent(*top).Height(), h1 + h2);
    EXPECT_EQ(OnParent(*second).top, h1);

    second->ShowControlBar(FALSE, FALSE, FALSE);
    // The row stays in the list at its index and is just hidden, which lets the bar come back to
    // the same place. With 30 and 28 the dock bar goes from 58 to 30.
    EXPECT_FALSE(top->GetRow(1)->IsVisible());
    EXPECT_EQ(OnParent(*top).Height(), h1);
    EXPECT_EQ(Manager().GetClientAreaBounds().top, h1);

    second->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(top->GetRow(1)->IsVisible());
    EXPECT_EQ(OnParent(*top).Height(), h1 + h2);

    // The first row hidden, the second moves up into its place.
    first->ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(top->GetRow(0)->IsVisible());
    // Hidden rows count nothing towards the offsets: the second row keeps index 1 but starts at 0.
    EXPECT_EQ(top->GetRow(1)->GetRowOffset(), 0);
    EXPECT_EQ(OnParent(*second).top, 0);
    EXPECT_EQ(OnParent(*top).Height(), h2);
    EXPECT_EQ(Manager().GetClientAreaBounds().top, h2);
}

TEST_F(DockLayoutTest, AFullRowBarNeverSharesARow)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_TOP));
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    CZYSPToolBar* menu = AddToolBar(0xE900, 4);
    CZYSPToolBar* plain = AddToolBar(0xE901, 4);
    CZYSPToolBar* second = AddToolBar(0xE902, 4);
    CZYSPToolBar* late = AddToolBar(0xE903, 4);
    ASSERT_TRUE(menu && plain && second && late);
    // Set before docking, because the choice of the row depends on it, both for the bar being
    // docked and for the bars already there.
    menu->SetFullRow(TRUE);
    second->SetFullRow(TRUE);

    Manager().DockControlBar(menu);
    ASSERT_EQ(top->GetRowCount(), 1);
    // Each asks for a row that is taken by or would take a full-row bar,
    // and gets a new row after it.
    CRect rect = InRow(top, 0, 200);
    // The rows grow like this: plain asks for the row of menu and gets the one after it (menu,
    // plain). Then second, itself a full-row bar, asks for the row of plain (menu, plain, second).
    // Then late asks for row 0 and is put right behind it (menu, late, plain, second).
    Manager().DockControlBar(plain, AFX_IDW_DOCKBAR_TOP, &rect);
    rect = InRow(top, 1, 200);
    Manager().DockControlBar(second, AFX_IDW_DOCKBAR_TOP, &rect);
    rect = InRow(top, 0, 300);
    Manager().DockControlBar(late, AFX_IDW_DOCKBAR_TOP, &rect);

    ASSERT_EQ(top->GetRowCount(), 4);
    const CZYSPToolBar* expected[] = {menu, late, plain, second};
    // Sums the heights of the rows passed so far; each row must start exactly where the one before
    // ends, and the total is the thickness of the dock bar.
    int offset = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CZYSPDockBarRow* row = top->GetRow(i);
        ASSERT_EQ(row->GetControlBars().size(), 1u);
        EXPECT_EQ(row->GetControlBars().front(), expected[i]);
        EXPECT_EQ(row->GetRowOffset(), offset);
        EXPECT_EQ(OnParent(*expected[i]).top, offset);
        offset += row->GetRowHeight();
    }
    EXPECT_EQ(OnParent(*top).Height(), offset);
}

TEST_F(DockLayoutTest, RestoringByRowIndexAppendsRowsUpToTheIndex)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_TOP));
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    struct Case {
        int rowIndex;
        int rowsAfter;
    };
    // Starting empty, index 2 appends rows 0 to 2. Index 0 finds its row there, and the second bar
    // for index 2 joins the first one. Index 4 appends rows 3 and 4, which makes five.
    const Case cases[] = {{2, 3}, {0, 3}, {2, 3}, {4, 5}};
    // While this is set, docking takes the row from the recent dock info. Otherwise the method
    // passed below would make a new row each time.
    CZYSPDockManager::m_bRestoringDockState = TRUE;
    UINT id = 0xE900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowIndex);
        CZYSPToolBar* bar = AddToolBar(id++, 3);
        ASSERT_NE(bar, nullptr);
        // Has to be written before the call that docks the bar, which reads it to find the row.
        bar->GetRecentDockInfo().m_nRecentRowIndex = c.rowIndex;
        ASSERT_TRUE(bar->DockToDockBar(top, nullptr, 4));
        EXPECT_EQ(top->GetRowCount(), c.rowsAfter);
        EXPECT_EQ(top->FindRowByControlBar(bar), top->GetRow(c.rowIndex));
    }
    CZYSPDockManager::m_bRestoringDockState = FALSE;
    // The first and the third bar share this row. No bar asked for row 1, which remains as an
    // empty placeholder so that the indexes after it hold.
    EXPECT_EQ(top->GetRow(2)->GetControlBars().size(), 2u);
    EXPECT_TRUE(top->GetRow(1)->IsEmpty());
}

TEST_F(DockLayoutTest, AShortRowShrinksItsToolbarsAndGivesLengthBackFirstToFirst)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_TOP));
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    CZYSPToolBar* first = AddToolBar(0xE900, 12);
    CZYSPToolBar* second = AddToolBar(0xE901, 12);
    ASSERT_TRUE(first && second);
    Manager().DockControlBar(first);
    // The first toolbar starts at 0 in the row, so its right edge is also the distance along the
    // row. A rectangle from there on puts the second toolbar behind it in the same row.
    const CRect after = InRow(top, 0, OnParent(*first).right);
    Manager().DockControlBar(second, AFX_IDW_DOCKBAR_TOP, &after);
    ASSERT_EQ(top->GetRowCount(), 1);
    const int w1 = OnParent(*first).Width();
    const int w2 = OnParent(*second).Width();
    const int minimum = second->GetMinSize().cx;
    // The steps need room between the full and the minimum width: the first one takes 50 from the
    // second toolbar, which must still be above its minimum afterwards.
    ASSERT_GT(w2, minimum + 100);
    EXPECT_EQ(OnParent(*second).left, w1);

    struct Step {
        int clientWidth;
        int first;
        int second;
    };
    // Say the widths are 300 and 290 and the minimum is 40. A client width of 540 gives 300 and
    // 240, then 310 gives 270 and 40, then 330 gives 290 and 40, and 690 gives 300 and 290. Each
    // step starts from the state the one before left, so their order cannot be changed.
    const Step steps[] = {
        {w1 + w2 - 50, w1, w2 - 50},                  // the last toolbar gives first
        {w1 - 30 + minimum, w1 - 30, minimum},         // down to its minimum, then the one before
        {w1 - 10 + minimum, w1 - 10, minimum},         // growing: the first takes its length back first
        {w1 + w2 + 100, w1, w2},                       // then the second
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clientWidth);
        SetClientWidth(step.clientWidth);
        EXPECT_EQ(OnParent(*top).Width(), step.clientWidth);
        const CRect a = OnParent(*first);
        const CRect b = OnParent(*second);
        EXPECT_EQ(a.left, 0);
        EXPECT_EQ(a.Width(), step.first);
        // No gap opens between the two: when the first toolbar changes its width, the second one
        // follows its right edge.
        EXPECT_EQ(b.left, a.right);
        EXPECT_EQ(b.Width(), step.second);
        EXPECT_LE(b.right, step.clientWidth);
    }
}

TEST_F(DockLayoutTest, ADraggedBarPushesItsNeighbourThenSwapsWithIt)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_TOP));
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    CRecordingBar dragged, neighbour;
    for (CRecordingBar* bar : {&dragged, &neighbour}) {
        ASSERT_TRUE(CreateBar(*bar, m_frame, bar == &dragged ? 0xE910 : 0xE911));
        // Sizes are fixed by hand so that the positions below are plain numbers and do not depend
        // on fonts or button sizes.
        bar->m_fixedSize = CSize(100, 26);
        bar->EnableDocking(CBRS_ALIGN_ANY);
        // The first pass finds no row and makes one. The second docks by rectangle at 100, the end
        // of the first bar, to land in the same row; without the rectangle it would get a row of
        // its own.
        if (top->GetRowCount() == 0) {
            Manager().DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        } else {
            const CRect after = InRow(top, 0, 100);
            Manager().DockControlBar(bar, AFX_IDW_DOCKBAR_TOP, &after);
        }
    }
    ASSERT_EQ(top->GetRowCount(), 1);
    CZYSPDockBarRow* row = top->GetRow(0);
    ASSERT_EQ(OnParent(dragged), CRect(0, 0, 100, 26));
    ASSERT_EQ(OnParent(neighbour), CRect(100, 0, 200, 26));

    struct Step {
        int dx;
        int dragged;     // left edges after the move
        int neighbour;
        bool swapped;
    };
    // The moves add up: 30, then 110, then 120 for the left edge of the dragged bar. In the first
    // two steps the neighbour is kept 100 further on, right behind it. After the swap it ends
    // where the dragged bar begins, at 20 + 100 = 120.
    const Step steps[] = {
        {30, 30, 130, false},    // pushed along
        {80, 110, 210, false},   // pushed on: the neighbour's desired place is still ahead
        {10, 120, 20, true},     // past the neighbour's desired start: it jumps behind
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dx);
        row->MoveControlBar(&dragged, step.dx, 0, TRUE, nullptr);
        EXPECT_EQ(OnParent(dragged), CRect(step.dragged, 0, step.dragged + 100, 26));
        EXPECT_EQ(OnParent(neighbour), CRect(step.neighbour, 0, step.neighbour + 100, 26));
        const auto& order = row->GetControlBars();
        ASSERT_EQ(order.size(), 2u);
        // The list of the row has to follow the positions on the screen, so the neighbour comes
        // first once it has been passed.
        EXPECT_EQ(order.front(), step.swapped ? static_cast<CZYSPControlBar*>(&neighbour) : &dragged);
    }
}

TEST_F(DockLayoutTest, ShowControlBarsHidesOnceAndShowsTheSameBarsInOrder)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_ANY));
    CZYSPToolBar* topBar = AddToolBar(0xE900, 4);
    CZYSPToolBar* leftBar = AddToolBar(0xE901, 4);
    ASSERT_TRUE(topBar && leftBar);
    Manager().DockControlBar(topBar, AFX_IDW_DOCKBAR_TOP);
    Manager().DockControlBar(leftBar, AFX_IDW_DOCKBAR_LEFT);
    CRect client;
    m_frame.GetClientRect(&client);
    const CRect docked = Manager().GetClientAreaBounds();
    ASSERT_NE(docked, client);
    // Dock bars are recorded, not the toolbars in them. Bottom and right are not expected because
    // they have no rows and were not visible when the call came.
    const std::vector<CWnd*> shown = {DockBar(CBRS_ALIGN_TOP), DockBar(CBRS_ALIGN_LEFT)};

    ASSERT_TRUE(Manager().ShowControlBars(FALSE));
    EXPECT_EQ(Manager().GetHiddenBars(), shown);
    for (CWnd* bar : shown)
        EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE);
    // Hidden dock bars take no space, so the area left for the views is the whole client area
    // again.
    EXPECT_EQ(Manager().GetClientAreaBounds(), client);

    // A second request is refused and leaves the list alone. Filling it again now would find
    // nothing visible and lose the bars that have to come back.
    EXPECT_FALSE(Manager().ShowControlBars(FALSE));
    EXPECT_EQ(Manager().GetHiddenBars(), shown);

    ASSERT_TRUE(Manager().ShowControlBars(TRUE));
    for (CWnd* bar : shown)
        EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
    // Showing works from the recorded list, so a dock bar that was not visible before stays
    // hidden.
    EXPECT_FALSE(DockBar(CBRS_ALIGN_BOTTOM)->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(Manager().GetClientAreaBounds(), docked);
    // Nothing is recorded any more, so there is nothing to show and the call says so.
    EXPECT_FALSE(Manager().ShowControlBars(TRUE));
}

TEST_F(DockLayoutTest, PrintPreviewHidesTheBarsUnlessTheyAreHiddenAlready)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_ANY));
    CZYSPToolBar* topBar = AddToolBar(0xE900, 4);
    ASSERT_NE(topBar, nullptr);
    Manager().DockControlBar(topBar, AFX_IDW_DOCKBAR_TOP);
    CWnd* top = DockBar(CBRS_ALIGN_TOP);

    Manager().SetPrintPreviewMode(TRUE, nullptr);
    EXPECT_TRUE(Manager().IsPrintPreviewValid());
    EXPECT_FALSE(top->GetStyle() & WS_VISIBLE);
    // Preview uses the same list of hidden bars as ShowControlBars, which is why the two cases
    // must be kept apart below.
    EXPECT_EQ(Manager().GetHiddenBars(), std::vector<CWnd*>{top});
    Manager().SetPrintPreviewMode(FALSE, nullptr);
    EXPECT_FALSE(Manager().IsPrintPreviewValid());
    EXPECT_TRUE(top->GetStyle() & WS_VISIBLE);

    // Hidden for in-place activation: preview hides nothing more and shows
    // nothing when it ends.
    ASSERT_TRUE(Manager().ShowControlBars(FALSE));
    // The list is already filled, so entering preview has to leave it as it is.
    Manager().SetPrintPreviewMode(TRUE, nullptr);
    EXPECT_EQ(Manager().GetHiddenBars(), std::vector<CWnd*>{top});
    Manager().SetPrintPreviewMode(FALSE, nullptr);
    // Leaving preview must not undo what it did not do. The record is still there, and the call to
    // ShowControlBars after this brings the bar back.
    EXPECT_FALSE(top->GetStyle() & WS_VISIBLE);
    ASSERT_TRUE(Manager().ShowControlBars(TRUE));
    EXPECT_TRUE(top->GetStyle() & WS_VISIBLE);
}

TEST_F(DockLayoutTest, AlignByRectPlacesAgainstTheSideAndCutsResizableBars)
{
    // Starts away from 0,0 and measures 400 by 300, so a result that forgot the offset of the area
    // would show.
    const CRect bounds(10, 20, 410, 320);
    struct Case {
        DWORD alignment;
        BOOL horizontal;
        BOOL resizable;
        CRect rect;
        CRect expected;
    };
    // Just the thickness of the rectangle counts; its place is replaced. Bottom with 30 gives 320
    // - 30 = 290 as its top, right with 40 gives 410 - 40 = 370 as its left. A resizable bar 400
    // high is cut to the 300 there are, while one that is not resizable keeps its 400 and sticks
    // out to 320 - 400 = -80. Alignment 0 changes nothing.
    const Case cases[] = {
        {CBRS_ALIGN_TOP, TRUE, FALSE, {0, 0, 50, 30}, {10, 20, 410, 50}},
        {CBRS_ALIGN_BOTTOM, TRUE, FALSE, {0, 0, 50, 30}, {10, 290, 410, 320}},
        {CBRS_ALIGN_LEFT, FALSE, FALSE, {0, 0, 40, 10}, {10, 20, 50, 320}},
        {CBRS_ALIGN_RIGHT, FALSE, FALSE, {0, 0, 40, 10}, {370, 20, 410, 320}},
        {0, TRUE, FALSE, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {CBRS_ALIGN_TOP, TRUE, TRUE, {0, 0, 50, 400}, {10, 20, 410, 320}},
        {CBRS_ALIGN_BOTTOM, TRUE, FALSE, {0, 0, 50, 400}, {10, -80, 410, 320}},
        {CBRS_ALIGN_RIGHT, FALSE, TRUE, {0, 0, 500, 10}, {10, 20, 410, 320}},
    };
    for (const Case& c : cases) {
        CRect rect = c.rect;
        // The rectangle goes in as the wanted size and comes back as the place, so each case works
        // on a copy.
        Manager().AlignByRect(bounds, rect, c.alignment, c.horizontal, c.resizable);
        EXPECT_EQ(rect, c.expected) << std::hex << c.alignment << " resizable " << c.resizable;
    }
}

TEST_F(DockLayoutTest, DockedOutlinesTakeAtMostHalfTheClientArea)
{
    // Bounds are set by hand, which makes half the area 200 wide and 150 high whatever the size of
    // the frame.
    Manager().SetLayoutBounds(CRect(0, 0, 400, 300), CRect(0, 0, 400, 300));
    struct Case {
        DWORD side;
        CRect rect;
        BOOL cut;
        CRect expected;
    };
    // The edge at the frame's side stays and the inner edge moves. For the bottom, 50 to 300 is
    // 250 high, more than 150, and becomes 150 to 300. For the right, 100 to 400 is 300 wide and
    // becomes 200 to 400. The result tells whether anything was cut.
    const Case cases[] = {
        {CBRS_ALIGN_TOP, {0, 0, 400, 200}, TRUE, {0, 0, 400, 150}},
        {CBRS_ALIGN_TOP, {0, 0, 400, 100}, FALSE, {0, 0, 400, 100}},
        {CBRS_ALIGN_BOTTOM, {0, 50, 400, 300}, TRUE, {0, 150, 400, 300}},
        {CBRS_ALIGN_LEFT, {0, 0, 300, 300}, TRUE, {0, 0, 200, 300}},
        {CBRS_ALIGN_RIGHT, {100, 0, 400, 300}, TRUE, {200, 0, 400, 300}},
        {CBRS_ALIGN_RIGHT, {300, 0, 400, 300}, FALSE, {300, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        CRect rect = c.rect;
        EXPECT_EQ(Manager().AdjustRectToClientArea(rect, c.side), c.cut) << std::hex << c.side;
        EXPECT_EQ(rect, c.expected) << std::hex << c.side;
    }
}

TEST_F(DockLayoutTest, AShortRowShrinksItsOnlyBarAndPutsItAtTheStart)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_TOP));
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    CRecordingBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 0xE910));
    bar.m_fixedSize = CSize(300, 26);
    // The minimum lies well below the 200 of the first step, so the bar can be shrunk to fit.
    bar.m_minSize = CSize(50, 26);
    bar.EnableDocking(CBRS_ALIGN_ANY);
    Manager().DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    // Moves the bar 100 away from the start of the row. The next call makes that its desired
    // place, so the steps start from a bar that wants to be at 100.
    bar.MoveByAlignment(CBRS_ALIGN_LEFT, 100);
    bar.UpdateDesiredRect();
    ASSERT_EQ(OnParent(bar), CRect(100, 0, 400, 26));

    struct Step {
        int clientWidth;
        CRect expected;
    };
    // At 200 the bar gives up both its offset and 100 of its length. At 500 it gets its 300 back
    // but stays at 0, although 100 to 400 would fit.
    const Step steps[] = {
        {200, {0, 0, 200, 26}},
        {500, {0, 0, 300, 26}},
    };
    for (const Step& step : steps) {
        SetClientWidth(step.clientWidth);
        EXPECT_EQ(OnParent(bar), step.expected) << step.clientWidth;
        EXPECT_EQ(OnParent(*top).Width(), step.clientWidth);
    }
}

TEST_F(DockLayoutTest, RemovingTheThickestBarShrinksTheRowToTheNext)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_TOP));
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    CRecordingBar thin, thick;
    ASSERT_TRUE(CreateBar(thin, m_frame, 0xE910));
    ASSERT_TRUE(CreateBar(thick, m_frame, 0xE911));
    thin.m_fixedSize = CSize(100, 26);
    thick.m_fixedSize = CSize(100, 40);
    thin.EnableDocking(CBRS_ALIGN_ANY);
    thick.EnableDocking(CBRS_ALIGN_ANY);
    Manager().DockControlBar(&thin, AFX_IDW_DOCKBAR_TOP);
    // Past the end of the thin bar at 100 but still in its row, so both share one row and its
    // height is the larger of 26 and 40.
    const CRect after = InRow(top, 0, 150);
    Manager().DockControlBar(&thick, AFX_IDW_DOCKBAR_TOP, &after);
    ASSERT_EQ(top->GetRowCount(), 1);
    EXPECT_EQ(top->GetRow(0)->GetRowHeight(), 40);
    EXPECT_EQ(OnParent(*top).Height(), 40);
    EXPECT_EQ(Manager().GetClientAreaBounds().top, 40);

    // Removing the bar is enough: the row, the dock bar and the client area of the manager all
    // follow without a call for a new layout.
    top->RemoveControlBar(&thick);
    ASSERT_EQ(top->GetRowCount(), 1);
    EXPECT_EQ(top->GetRow(0)->GetRowHeight(), 26);
    EXPECT_EQ(OnParent(*top).Height(), 26);
    EXPECT_EQ(Manager().GetClientAreaBounds().top, 26);
    // The bar's pointer to its row is cleared, so it holds no row that may be deleted later.
    EXPECT_EQ(thick.m_pDockBarRow, nullptr);

    // The last bar gone, the row goes and the dock bar has no thickness.
    top->RemoveControlBar(&thin);
    EXPECT_EQ(top->GetRowCount(), 0);
    EXPECT_EQ(OnParent(*top).Height(), 0);
    EXPECT_EQ(Manager().GetClientAreaBounds().top, 0);
}

TEST_F(DockLayoutTest, DockingLeftOfABarPutsTheBarBeforeIt)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_TOP));
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    CRecordingBar first, before;
    ASSERT_TRUE(CreateBar(first, m_frame, 0xE910));
    ASSERT_TRUE(CreateBar(before, m_frame, 0xE911));
    first.m_fixedSize = CSize(100, 26);
    before.m_fixedSize = CSize(80, 26);
    first.EnableDocking(CBRS_ALIGN_ANY);
    before.EnableDocking(CBRS_ALIGN_ANY);
    Manager().DockControlBar(&first, AFX_IDW_DOCKBAR_TOP);
    // A bar cannot be put before itself. The call is refused while the bar is still undocked, and
    // the successful call below shows that nothing was changed by it.
    EXPECT_FALSE(top->DockControlBarLeftOf(&before, &before));

    // The first argument is the bar to dock, the second the one it goes in front of. It takes over
    // the start of the row, and the bar there moves on by its width, from 0 to 80.
    ASSERT_TRUE(top->DockControlBarLeftOf(&before, &first));
    EXPECT_EQ(before.GetParentDockBar(), top);
    EXPECT_EQ(OnParent(before), CRect(0, 0, 80, 26));
    EXPECT_EQ(OnParent(first), CRect(80, 0, 180, 26));
    const auto& row = top->GetRow(0)->GetControlBars();
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row.front(), &before);
    // The dock bar keeps a list of its own besides that of the row, and the new bar has to come
    // first in both.
    EXPECT_EQ(top->GetControlBars().front(), &before);
    // The places reached are the desired ones now.
    EXPECT_EQ(before.GetDesiredRect(), CRect(0, 0, 80, 26));
}

TEST_F(DockLayoutTest, NeighbouringRowsSwapPlaces)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_TOP));
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    CRecordingBar upper, lower;
    ASSERT_TRUE(CreateBar(upper, m_frame, 0xE910));
    ASSERT_TRUE(CreateBar(lower, m_frame, 0xE911));
    upper.m_fixedSize = CSize(100, 26);
    lower.m_fixedSize = CSize(100, 40);
    upper.EnableDocking(CBRS_ALIGN_ANY);
    lower.EnableDocking(CBRS_ALIGN_ANY);
    Manager().DockControlBar(&upper, AFX_IDW_DOCKBAR_TOP);
    // Docked without a rectangle, each bar gets its own row: the first 26 high, the second
    // starting at 26.
    Manager().DockControlBar(&lower, AFX_IDW_DOCKBAR_TOP);
    ASSERT_EQ(top->GetRowCount(), 2);
    CZYSPDockBarRow* first = top->GetRow(0);
    CZYSPDockBarRow* second = top->GetRow(1);
    ASSERT_EQ(OnParent(lower).top, 26);

    // The row objects are kept and change places in the list, so the pointers taken above stay
    // valid and the bars stay with their rows. The offsets are worked out anew: 0 for the row of
    // 40 and 40 for the row of 26, together 66.
    top->SwapRows(second, first);
    EXPECT_EQ(top->GetRow(0), second);
    EXPECT_EQ(second->GetRowOffset(), 0);
    EXPECT_EQ(first->GetRowOffset(), 40);
    EXPECT_EQ(OnParent(lower).top, 0);
    EXPECT_EQ(OnParent(upper).top, 40);
    EXPECT_EQ(OnParent(*top).Height(), 66);
}

TEST_F(DockLayoutTest, ExpectedDockedOutlineAtAClientEdgeTakesTheMovingWidthUpToHalf)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_ANY));
    CRect client = Manager().GetClientAreaBounds();
    ASSERT_FALSE(client.IsRectEmpty());
    struct Case {
        int movingWidth;
        int expectedWidth;
    };
    // A bar may take its own width up to half the client area. If that is 780 wide, a bar of 100
    // gives 100 and one of 770 gives 390.
    const Case cases[] = {{100, 100}, {client.Width() - 10, client.Width() / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movingWidth);
        CRecordingBar moving;
        ASSERT_TRUE(CreateBar(moving, m_frame, 0xE910, CBRS_ALIGN_TOP, ZYSP_CBRS_FLOAT,
                              {100, 100, 100 + c.movingWidth, 130}));
        moving.EnableDocking(CBRS_ALIGN_ANY);
        // Five pixels inside the left edge and halfway down, far from top and bottom, so the left
        // side is the one meant.
        CPoint point(client.left + 5, client.CenterPoint().y);
        m_frame.ClientToScreen(&point);
        CRect rect;
        // Both start with the opposite of what is expected, so the checks below show that the call
        // has set them and did not just leave them alone.
        BOOL drawTab = TRUE;
        CZYSPBaseControlBar* target = &moving;
        Manager().CalcExpectedDockedRect(&moving, point, rect, drawTab, target);
        // The width comes from the moving bar, but the height is that of the client area; the
        // bar's own 30 plays no part.
        CRect expected(client.left, client.top, client.left + c.expectedWidth, client.bottom);
        // The outline is returned in screen coordinates, like the point that was passed in.
        m_frame.ClientToScreen(&expected);
        EXPECT_EQ(rect, expected);
        EXPECT_FALSE(drawTab);
        EXPECT_EQ(target, nullptr);

        // Not a side the bar may dock on: no outline.
        moving.EnableDocking(CBRS_ALIGN_TOP);
        Manager().CalcExpectedDockedRect(&moving, point, rect, drawTab, target);
        EXPECT_TRUE(rect.IsRectEmpty());
        // The next pass creates a bar with the same id on the same frame, so this window goes
        // first.
        moving.DestroyWindow();
    }
}

namespace {

// Records the toolbar menu requests that reach the frame.
class CMenuRecordingFrame : public CTestDockFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == ZYSTOOLBAR_POPUPMENU) {
            m_requests.push_back(lParam);
            // The message ends here and does not reach the base class.
            return 0;
        }
        return CTestDockFrame::WindowProc(message, wParam, lParam);
    }
    std::vector<LPARAM> m_requests;
};

// Derives from the toolbar just to reach its static switch; no object of this class is made. The
// switch is shared by all toolbars of the program.
class CCustomizeSwitch : public CZYSPToolBar {
public:
    static void Set(BOOL on) { s_bCustomizeMode = on; }
};

} // namespace

// Uses a frame of its own instead of the fixture, because the requests have to arrive at a frame
// that records them. It therefore creates the manager and destroys the window itself.
TEST(DockBarMenu, RightClickAsksTheFrameForTheMenuUnlessToolbarsAreCustomised)
{
    CMenuRecordingFrame frame;
    ASSERT_TRUE(CreateFrame(frame));
    frame.m_dockManager.Create(&frame);
    ASSERT_TRUE(frame.m_dockManager.EnableDocking(CBRS_ALIGN_TOP));
    CZYSPDockBar* top = frame.m_dockManager.FindDockBar(CBRS_ALIGN_TOP, TRUE);
    const LPARAM point = MAKELPARAM(120, 80);
    // SendMessage returns after the message has been handled, so the request is there to check at
    // once. The point has to arrive unchanged, with x in the low and y in the high word.
    top->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(top->m_hWnd), point);
    EXPECT_EQ(frame.m_requests, std::vector<LPARAM>{point});

    CCustomizeSwitch::Set(TRUE);
    top->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(top->m_hWnd), point);
    // Switched off before the check, since the static value would otherwise carry over into other
    // tests.
    CCustomizeSwitch::Set(FALSE);
    EXPECT_EQ(frame.m_requests.size(), 1u);
    frame.DestroyWindow();
}

TEST_F(DockLayoutTest, DockingOnAnotherSideLeavesTheFirst)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_ANY));
    CZYSPToolBar* bar = AddToolBar(0xE900, 5);
    ASSERT_NE(bar, nullptr);
    Manager().DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    CZYSPDockBar* left = DockBar(CBRS_ALIGN_LEFT);
    ASSERT_EQ(top->GetRowCount(), 1);

    // The bar is docked again without being undocked first, so the call itself has to take it out
    // of its old row. As it was the last bar there, the row goes too and the top side has no
    // thickness.
    Manager().DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(top->GetRowCount(), 0);
    EXPECT_TRUE(top->GetControlBars().empty());
    EXPECT_EQ(OnParent(*top).Height(), 0);
    ASSERT_EQ(left->GetRowCount(), 1);
    EXPECT_EQ(bar->GetParentDockBar(), left);
    EXPECT_FALSE(bar->IsHorizontal());
    // Vertical now: as wide as its vertical layout, and so is the side.
    EXPECT_EQ(OnParent(*bar).Width(), bar->CalcFixedLayout(FALSE, FALSE).cx);
    EXPECT_EQ(OnParent(*left).Width(), OnParent(*bar).Width());
    EXPECT_EQ(Manager().GetClientAreaBounds().left, OnParent(*left).Width());
    EXPECT_EQ(Manager().GetClientAreaBounds().top, 0);
}

TEST_F(DockLayoutTest, ADestroyedToolbarLeavesItsRow)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_TOP));
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    CZYSPToolBar* first = AddToolBar(0xE900, 5);
    CZYSPToolBar* second = AddToolBar(0xE901, 5);
    ASSERT_TRUE(first && second);
    Manager().DockControlBar(first);
    Manager().DockControlBar(second);
    ASSERT_EQ(top->GetRowCount(), 2);
    // Both toolbars have five buttons and so the same height, which lets this value stand for the
    // remaining row as well.
    const int height = top->GetRow(0)->GetRowHeight();

    // Just the window goes; the C++ object stays in m_toolbars. The bar must leave its row when
    // its window is destroyed and not wait for its destructor.
    first->DestroyWindow();
    ASSERT_EQ(top->GetRowCount(), 1);
    EXPECT_EQ(top->GetControlBars(), std::vector<CZYSPControlBar*>{second});
    EXPECT_EQ(top->GetRow(0)->GetRowOffset(), 0);
    EXPECT_EQ(OnParent(*second).top, 0);
    EXPECT_EQ(OnParent(*top).Height(), height);
    EXPECT_EQ(Manager().GetClientAreaBounds().top, height);
}

TEST_F(DockLayoutTest, ADraggedBarDocksOnlyAfterRestingOnTheSameTarget)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT));
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    CZYSPDockBar* left = DockBar(CBRS_ALIGN_LEFT);
    // The delay depends on the target and on the status: 200 for a dock bar, 220 for status 2
    // without a target, and none for status 1 without one.
    EXPECT_EQ(Manager().GetDockingDelay(top, 1), 200);
    EXPECT_EQ(Manager().GetDockingDelay(nullptr, 2), 220);
    EXPECT_EQ(Manager().GetDockingDelay(nullptr, 1), 0);

    struct Step {
        CZYSPBaseControlBar* target;
        int status;
        long now;
        BOOL wait;
    };
    // The clock starts at 1000 for the top and again at 1210 and 1300, when the target and then
    // the status change. At 1499 the pair has rested 199 ms, one too few; at 1500 it is 200 and
    // the bar docks.
    const Step steps[] = {
        {top, 1, 1000, TRUE},    // first seen
        {top, 1, 1199, TRUE},
        {left, 1, 1210, TRUE},   // another dock bar: the wait starts again
        {left, 2, 1300, TRUE},   // another status too
        {left, 2, 1499, TRUE},
        {left, 2, 1500, FALSE},  // rested 200 ms: docks
        {left, 2, 1501, TRUE},   // cleared by the dock: a new wait
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now);
        const int delay = Manager().GetDockingDelay(step.target, step.status);
        // The time is an argument, so the test runs through the delays without waiting. FALSE
        // means that the bar may dock now, and that answer also clears the pending target.
        EXPECT_EQ(Manager().WaitBeforeDocking(step.target, step.status, delay, step.now), step.wait);
        EXPECT_EQ(Manager().GetPendingTarget(), step.wait ? step.target : nullptr);
    }
    // No delay: at once, and nothing stays pending.
    EXPECT_FALSE(Manager().WaitBeforeDocking(nullptr, 1, 0, 2000));
    EXPECT_EQ(Manager().GetPendingTarget(), nullptr);
}

TEST_F(DockLayoutTest, AVerticalRowShrinksAndGrowsWithTheFrameHeight)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_LEFT));
    CZYSPDockBar* left = DockBar(CBRS_ALIGN_LEFT);
    // Long enough to lose 60 of its length and still be above its minimum, which is checked below.
    CZYSPToolBar* bar = AddToolBar(0xE900, 16);
    ASSERT_NE(bar, nullptr);
    Manager().DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_EQ(bar->GetParentDockBar(), left);
    const CRect full = OnParent(*bar);
    ASSERT_EQ(full.top, 0);
    const int minimum = bar->GetMinSize().cy;
    ASSERT_GT(full.Height(), minimum + 60);

    struct Step {
        int clientHeight;
        int barHeight;
    };
    // If the full height is 360, a client height of 300 gives a bar of 300, and one of 400 gives
    // 360: a bar grows back to its full length but not beyond it.
    const Step steps[] = {
        {full.Height() - 60, full.Height() - 60},
        {full.Height() + 40, full.Height()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clientHeight);
        CRect window, client;
        m_frame.GetWindowRect(&window);
        m_frame.GetClientRect(&client);
        m_frame.SetWindowPos(nullptr, 0, 0, window.Width(), step.clientHeight + window.Height() - client.Height(),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_frame.GetClientRect(&client);
        ASSERT_EQ(client.Height(), step.clientHeight);
        // No top or bottom side is enabled here, so the left side has the whole client height.
        EXPECT_EQ(OnParent(*left).Height(), step.clientHeight);
        EXPECT_EQ(OnParent(*bar), CRect(0, 0, full.Width(), step.barHeight));
    }
}

TEST_F(DockLayoutTest, ADeletedBarLeavesItsRow)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_TOP));
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    // Owned on the heap so that the test can delete the bar while the frame and the dock bar live
    // on.
    auto bar = std::make_unique<CRecordingBar>();
    ASSERT_TRUE(CreateBar(*bar, m_frame, 0xE910));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    Manager().DockControlBar(bar.get(), AFX_IDW_DOCKBAR_TOP);
    ASSERT_EQ(top->GetRowCount(), 1);
    // Deletes the bar without destroying its window first, so the dock bar must have dropped its
    // pointers to the bar by the time this returns.
    bar.reset();
    EXPECT_EQ(top->GetRowCount(), 0);
    EXPECT_TRUE(top->GetControlBars().empty());
    EXPECT_EQ(OnParent(*top).Height(), 0);
}

TEST_F(DockLayoutTest, RecalcLayoutFitsFullSizeToolbarsIntoAShortRow)
{
    ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_TOP));
    CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
    CZYSPToolBar* first = AddToolBar(0xE900, 12);
    CZYSPToolBar* second = AddToolBar(0xE901, 12);
    ASSERT_TRUE(first && second);
    Manager().DockControlBar(first);
    const CRect after = InRow(top, 0, OnParent(*first).right);
    Manager().DockControlBar(second, AFX_IDW_DOCKBAR_TOP, &after);
    const int w1 = OnParent(*first).Width();
    const int w2 = OnParent(*second).Width();
    // Making the frame narrower takes the 80 from the second toolbar, as the last in the row. The
    // layout below has to shift that loss to the first.
    SetClientWidth(w1 + w2 - 80);

    // The toolbars lay themselves out at full size again; the row makes
    // them fit, the first giving first.
    m_frame.RecalcLayout();
    const CRect a = OnParent(*first);
    const CRect b = OnParent(*second);
    // With widths of 300 and 290 the client area is 510 wide. The first toolbar gets 220 and the
    // second starts there with its full 290, ending at 510.
    EXPECT_EQ(a, CRect(0, 0, w1 - 80, a.Height()));
    EXPECT_EQ(b, CRect(w1 - 80, 0, w1 + w2 - 80, b.Height()));
}

namespace {

// A row that counts what its bars tell it.
class CToldRow : public CZYSPDockBarRow {
public:
    using CZYSPDockBarRow::CZYSPDockBarRow;
    // The base class is not called, so a change is counted and the row does nothing else about it.
    void OnControlBarChanged() override { ++m_told; }
    int m_told = 0;
};

// Dock bars make their rows through CreateRow, so overriding it puts counting rows into an
// otherwise normal dock bar.
class CToldRowDockBar : public CZYSPDockBar {
public:
    CZYSPDockBarRow* CreateRow(CZYSPDockBar* dockBar, int offset, int height) override
    {
        auto row = std::make_unique<CToldRow>(dockBar, offset, height);
        // The caller takes over the new row.
        return row.release();
    }
};

} // namespace

TEST_F(DockLayoutTest, ABarTellsItsRowWhenItChangesSizeIsReleasedWithoutADragOrIsShown)
{
    CToldRowDockBar dockBar;
    // Created directly on the frame and not by the manager, which would make plain dock bars
    // without counting rows.
    ASSERT_TRUE(dockBar.Create(CBRS_ALIGN_TOP, CRect(0, 0, 800, 26), &m_frame));
    CRecordingBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 0xE910));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(bar.DockToDockBar(&dockBar, nullptr, 4));
    ASSERT_EQ(dockBar.GetRowCount(), 1);
    // The cast is valid because CToldRowDockBar makes all its rows as CToldRow.
    auto* row = static_cast<CToldRow*>(dockBar.GetRow(0));
    ASSERT_EQ(bar.m_pDockBarRow, row);
    // Docking may already have told the row something, so counting starts here.
    row->m_told = 0;

    const CRect before = OnParent(bar);
    ::SetWindowPos(bar.m_hWnd, nullptr, 0, 0, before.Width() + 30, before.Height(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(row->m_told, 1);

    // Button up without a button down before it, so no drag is under way. The row is told all the
    // same.
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(row->m_told, 2);

    // Hidden and shown through the dock bar, which answers for the row.
    bar.ShowControlBar(FALSE, FALSE, FALSE);
    // Hiding counts as well as showing, and each of them tells the row exactly once.
    EXPECT_EQ(row->m_told, 3);
    bar.ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_EQ(row->m_told, 4);
}
