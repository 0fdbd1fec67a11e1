// The docking layout of the toolkit test application's main frame in the
// registry: the exact bytes of an empty layout and of the default layout,
// panes in a tree, floating together and auto-hidden coming back after the
// application reopens, and damaged values that change nothing.

#include "DockingPaneFixture.h"
#include "StoredBytes.h"

#include "toolkit/docking/ZYSPAutoHideToolBar.h"
#include "toolkit/docking/ZYSPBarContainer.h"
#include "toolkit/docking/ZYSPBarContainerManager.h"
#include "toolkit/docking/ZYSPBaseTabbedBar.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"
#include "toolkit/docking/ZYSPMultiMiniFrameWnd.h"
#include "toolkit/docking/ZYSPRegistry.h"
#include "toolkit/docking/ZYSPSlider.h"
#include "toolkit/controls/ZYSPBaseTabWnd.h"

#include "classlib/Archive.h"
#include "classlib/tests/AppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

using namespace docking_pane_tests;

namespace {

constexpr LPCWSTR kLayoutValue = L"DockingCBAndSliders";
constexpr UINT kDefaultPane = 5971;

Bytes Ints(std::initializer_list<LONG> values)
{
    Bytes bytes;
    for (LONG value : values) {
        const Bytes part = Int32(value);
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

// The right-side slider with its one-pane tree of the default layout.
Bytes DefaultSlider()
{
    return Ints({0x4000, 1, -1, -1, 616, 48, 620, 525, 1, 0x10000002, 4, 1, 0, 0,
                 // the tree: one node holding the pane, then the pane list
                 static_cast<LONG>(kDefaultPane), 0, 0, 0, 0, 1, static_cast<LONG>(kDefaultPane)});
}

// The 28 values of the default layout for narrow screens.
Bytes DefaultLayout()
{
    return Concat({Ints({0, 2, 0}), DefaultSlider(), Ints({1, static_cast<LONG>(kDefaultPane), 0, 0})});
}

// An object record announcing a class by name, as an archive writes it.
Bytes NewClassTag(const char* name, WORD schema)
{
    const WORD length = static_cast<WORD>(std::strlen(name));
    Bytes bytes = {0xFF, 0xFF, static_cast<BYTE>(schema), static_cast<BYTE>(schema >> 8), static_cast<BYTE>(length),
                   static_cast<BYTE>(length >> 8)};
    bytes.insert(bytes.end(), name, name + length);
    return bytes;
}

std::vector<HWND> SliderWindows(CWnd* frame)
{
    std::vector<HWND> sliders;
    for (HWND child = ::GetWindow(frame->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (DYNAMIC_DOWNCAST(CZYSPSlider, CWnd::FromHandlePermanent(child)))
            sliders.push_back(child);
    }
    return sliders;
}

std::vector<CObject*> Listed(const CObList& list)
{
    std::vector<CObject*> items;
    for (POSITION at = list.GetHeadPosition(); at;)
        items.push_back(list.GetNext(at));
    return items;
}

// The user's hand on the real mouse: each move, press and release goes in
// as the mouse sends it, and the next waits until this thread's windows have
// taken it (a mouse hook sees it taken). Every target point differs from the
// one before, so that each move makes a message.
class Hand {
public:
    Hand() : m_hook(::SetWindowsHookExW(WH_MOUSE, Record, nullptr, ::GetCurrentThreadId())) {}
    ~Hand() { ::UnhookWindowsHookEx(m_hook); }
    Hand(const Hand&) = delete;
    Hand& operator=(const Hand&) = delete;

    bool MoveTo(CPoint at) { return Send(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at, WM_MOUSEMOVE, WM_NCMOUSEMOVE); }
    bool Press(CPoint at) { return MoveTo(at) && Send(MOUSEEVENTF_LEFTDOWN, at, WM_LBUTTONDOWN, WM_NCLBUTTONDOWN); }
    // Drags the pressed button from from to to in steps, the first out of
    // the drag distance, and lets go there.
    bool DragTo(CPoint from, CPoint to)
    {
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            const CPoint at(from.x + (to.x - from.x) * i / steps, from.y + 12 + (to.y - from.y - 12) * i / steps);
            if (!MoveTo(at))
                return false;
        }
        return Send(MOUSEEVENTF_LEFTUP, to, WM_LBUTTONUP, WM_NCLBUTTONUP);
    }

private:
    // The message awaited, in its client and non-client forms, and whether
    // it was taken at its point.
    struct Awaited {
        UINT client = 0;
        UINT nonClient = 0;
        CPoint at;
        bool taken = false;
    };
    static Awaited& Waiting()
    {
        static Awaited awaited;
        return awaited;
    }
    static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam)
    {
        Awaited& awaited = Waiting();
        const UINT message = static_cast<UINT>(wParam);
        if (code == HC_ACTION && (message == awaited.client || message == awaited.nonClient) &&
            CPoint(reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->pt) == awaited.at)
            awaited.taken = true;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static bool Send(DWORD flags, CPoint at, UINT client, UINT nonClient)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        input.mi.dx = MulDiv(at.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(at.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        Waiting() = {client, nonClient, at, false};
        return ::SendInput(1, &input, sizeof input) == 1 && PumpUntil([] { return Waiting().taken; });
    }
    HHOOK m_hook;
};

class DockStateTest : public DockingPaneTest {
protected:
    void SetUp() override
    {
        // Floating frames and auto-hidden panes follow the real pointer: it
        // stays in a screen corner, away from them, for the whole test.
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        DockingPaneTest::SetUp();
        ASSERT_TRUE(Manager().EnableAutoHideBars(CBRS_ALIGN_ANY));
        PumpPending();
    }

    UINT FrameId() { return m_frame->GetFrameImpl().GetResourceId(); }

    CString LayoutKey()
    {
        CString key;
        key.Format(L"%sZYSPDockManager-%d", WorkspacePath().GetString(), static_cast<int>(FrameId()));
        return key;
    }

    Bytes StoredLayout()
    {
        CZYSPRegistry registry(FALSE, TRUE);
        BYTE* data = nullptr;
        UINT size = 0;
        if (!registry.Open(LayoutKey()) || !registry.Read(kLayoutValue, data, size))
            return {};
        Bytes bytes(data, data + size);
        delete[] data;
        return bytes;
    }

    void StoreLayout(Bytes bytes)
    {
        CZYSPRegistry registry(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(LayoutKey()));
        ASSERT_TRUE(registry.Write(kLayoutValue, bytes.data(), static_cast<UINT>(bytes.size())));
    }

    // Loads bytes as the stored layout and applies it.
    BOOL Apply(Bytes bytes)
    {
        StoreLayout(std::move(bytes));
        const BOOL loaded = Manager().LoadState(WorkspacePath(), FrameId());
        Manager().SetDockState();
        PumpPending();
        return loaded;
    }

    // Closes the application, which saves its workspace, and opens it again
    // on the same settings.
    void Reopen()
    {
        m_frame->SendMessage(WM_CLOSE);
        PumpPending();
        const CString section = m_app->GetRegistryBase();
        CloseTestApplication(*m_app);
        m_panes.clear();
        m_app = std::make_unique<CTkTestApp>();
        m_app->m_recordPrompts = true;
        m_app->SetRegistryBase(section);
        ASSERT_TRUE(m_app->CreateMainWindow());
        m_frame = static_cast<CTkAppMainFrame*>(m_app->m_pMainWnd);
        m_frame->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER);
        m_frame->ShowWindow(SW_SHOW);
        m_frame->UpdateWindow();
        ASSERT_TRUE(Manager().EnableAutoHideBars(CBRS_ALIGN_ANY));
        PumpPending();
    }

    // bar docks into the floating frame at target's right edge, where the
    // pointer is put.
    bool DockAtRightEdge(CZYSPMultiMiniFrameWnd* frame, CWnd* target, CZYSPDockingControlBar* bar)
    {
        const CRect rect = ScreenRect(target);
        const CPoint at(rect.right - 3, rect.CenterPoint().y);
        ::SetCursorPos(at.x, at.y);
        return PumpUntil([&] { return CursorAt(at); }) && !frame->DockControlBarAtCursor(bar);
    }

    // A pane floating with others, docked at the left first.
    CRecordingPane* MultiPane(UINT id, LPCTSTR title)
    {
        CRecordingPane* pane = NewPane(id, CSize(160, 200), WS_CHILD | WS_VISIBLE | WS_CAPTION | CBRS_FLOAT_MULTI,
                                       FALSE, ZYSP_PANE_STYLE, title);
        if (!pane || !pane->DockToFrameWindow(CBRS_ALIGN_LEFT))
            return nullptr;
        PumpPending();
        return pane;
    }
};

} // namespace

TEST_F(DockStateTest, AFrameWithoutPanesWritesFourZeros)
{
    ASSERT_TRUE(Manager().SaveState(WorkspacePath(), FrameId()));
    EXPECT_EQ(StoredLayout(), Ints({0, 0, 0, 0}));
}

TEST_F(DockStateTest, TheDefaultLayoutWithoutItsPaneMakesTheSliderAndTreeAndSkipsThePane)
{
    ASSERT_EQ(DefaultLayout().size(), 28u * 4u);
    StoreLayout(DefaultLayout());
    ASSERT_TRUE(Manager().LoadState(WorkspacePath(), FrameId()));

    const std::vector<CObject*> loaded = Listed(Manager().GetLoadedBars());
    ASSERT_EQ(loaded.size(), 1u);
    auto* slider = DYNAMIC_DOWNCAST(CZYSPSlider, loaded.front());
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->IsDefault());
    EXPECT_EQ(slider->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_RIGHT));
    EXPECT_EQ(slider->GetSliderStyle() & ZYSP_SS_VERT, ZYSP_SS_VERT);
    EXPECT_EQ(slider->GetThickness(), 4);
    CRect rect;
    slider->GetWindowRect(&rect);
    m_frame->ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(616, 48, 620, 525));
    ASSERT_NE(slider->GetContainerManager(), nullptr);
    ASSERT_NE(slider->GetContainerManager()->GetRoot(), nullptr);
    EXPECT_EQ(slider->GetContainerManager()->GetRoot()->GetSavedBarID(TRUE), static_cast<int>(kDefaultPane));
    EXPECT_TRUE(slider->GetContainerManager()->IsEmpty());
    EXPECT_TRUE(Manager().GetLoadedMiniFrames().IsEmpty());
    EXPECT_TRUE(Manager().GetLoadedAutoHideRecords().empty());

    // Applied, the empty slider is not kept.
    Manager().SetDockState();
    PumpPending();
    EXPECT_TRUE(SliderWindows(m_frame).empty());
}

TEST_F(DockStateTest, TheDefaultLayoutDocksItsPaneRightInTheTree)
{
    CRecordingPane* pane = DockedPane(kDefaultPane);
    ASSERT_NE(pane, nullptr);
    CZYSPSlider* leftSlider = pane->GetDefaultSlider();
    ASSERT_NE(leftSlider, nullptr);
    const HWND leftHandle = leftSlider->GetSafeHwnd();

    ASSERT_TRUE(Apply(DefaultLayout()));
    CZYSPSlider* slider = pane->GetDefaultSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_NE(slider->GetSafeHwnd(), leftHandle);
    EXPECT_FALSE(::IsWindow(leftHandle));
    EXPECT_EQ(slider->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_RIGHT));
    EXPECT_EQ(pane->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_RIGHT));
    EXPECT_TRUE(slider->GetContainerManager()->GetBars().Find(pane) != nullptr);
    EXPECT_TRUE(Manager().GetBars().Find(slider) != nullptr);
    // On the right of the frame, the slider on its inner edge.
    const CRect client = ClientAreaOnScreen();
    EXPECT_GE(ScreenRect(pane).left, client.right);
    EXPECT_EQ(ScreenRect(slider).right, ScreenRect(pane).left);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_TRUE(Manager().GetLoadedBars().IsEmpty());
}

TEST_F(DockStateTest, PanesInATreeATabbedPaneAndAnAutoHiddenPaneComeBackAfterReopening)
{
    struct Saved {
        CRect tree[2];
        DWORD autoHideSide = 0;
        CRect tabbed;
    } saved;
    // The panes of a tabbed pane, in tab order, by control id.
    const auto tabIds = [](CZYSPBaseTabbedBar* tabbed) {
        std::vector<int> ids;
        for (int i = 0; i < tabbed->GetTabsNum(); ++i)
            ids.push_back(tabbed->FindBarByTabNumber(i)->GetDlgCtrlID());
        return ids;
    };
    const auto build = [&] {
        CRecordingPane* first = DockedPane(800);
        ASSERT_NE(first, nullptr);
        CRecordingPane* second = NewPane(801, CSize(150, 120));
        ASSERT_NE(second, nullptr);
        ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_BOTTOM));
        CRecordingPane* hidden = DockedPane(820);
        ASSERT_NE(hidden, nullptr);
        ASSERT_TRUE(hidden->DockToFrameWindow(CBRS_ALIGN_RIGHT));
        ASSERT_NE(hidden->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, nullptr, FALSE), nullptr);
        // A group flag other than a new toolbar's comes back too.
        hidden->GetAutoHideToolBar()->SetLastInGroup(FALSE);
        // Three panes dropped on each other's caption, the middle tab active.
        CRecordingPane* tabs[] = {DockedPane(830), DockedPane(831), DockedPane(832)};
        ASSERT_TRUE(tabs[0] && tabs[1] && tabs[2]);
        for (CRecordingPane* tab : {tabs[1], tabs[2]}) {
            tab->UndockControlBar(FALSE);
            ASSERT_NE(tab->AttachToTabbedBar(tabs[0], 5, TRUE), nullptr);
        }
        PumpPending();
        CZYSPBaseTabbedBar* tabbed = ZYSPGetTabbedBarOf(tabs[0]);
        ASSERT_NE(tabbed, nullptr);
        ASSERT_EQ(tabIds(tabbed), (std::vector<int>{830, 831, 832}));
        tabbed->GetUnderlinedWindow()->SetActiveTab(1);
        PumpPending();
        saved.tabbed = ScreenRect(tabbed);

        saved.tree[0] = ScreenRect(first);
        saved.tree[1] = ScreenRect(second);
        saved.autoHideSide = hidden->GetCurrentAlignment();
    };
    ASSERT_NO_FATAL_FAILURE(build());
    ASSERT_FALSE(saved.tree[0].IsRectEmpty());

    ASSERT_NO_FATAL_FAILURE(Reopen());
    // Opened before its panes exist, the layout leaves nothing behind.
    EXPECT_TRUE(SliderWindows(m_frame).empty());
    EXPECT_TRUE(Manager().GetMiniFrames().IsEmpty());
    EXPECT_FALSE(Manager().IsLoadFailed());

    // The panes made again in their first places take the stored ones.
    CRecordingPane* first = DockedPane(800);
    CRecordingPane* second = DockedPane(801, CSize(150, 120));
    CRecordingPane* hidden = DockedPane(820);
    // The tabs made again in another order, each on its own.
    CRecordingPane* tabs[] = {DockedPane(832), DockedPane(830), DockedPane(831)};
    ASSERT_TRUE(first && second && hidden);
    ASSERT_TRUE(tabs[0] && tabs[1] && tabs[2]);
    static_cast<CZYSPWorkspace&>(*m_app).LoadState(nullptr, &m_frame->GetFrameImpl());
    PumpPending();

    EXPECT_EQ(ScreenRect(first), saved.tree[0]);
    EXPECT_EQ(ScreenRect(second), saved.tree[1]);
    ASSERT_NE(first->GetDefaultSlider(), nullptr);
    EXPECT_EQ(second->GetDefaultSlider(), first->GetDefaultSlider());
    EXPECT_EQ(first->GetDefaultSlider()->GetContainerManager()->GetBars().GetCount(), 2);

    EXPECT_TRUE(hidden->IsAutoHideMode());
    EXPECT_EQ(hidden->GetCurrentAlignment(), saved.autoHideSide);
    ASSERT_NE(hidden->GetAutoHideToolBar(), nullptr);
    EXPECT_TRUE(hidden->GetAutoHideToolBar()->IsWindowVisible());
    EXPECT_TRUE(hidden->GetAutoHideToolBar()->IsFirstInGroup());
    EXPECT_FALSE(hidden->GetAutoHideToolBar()->IsLastInGroup());
    EXPECT_TRUE(hidden->GetAutoHideToolBar()->IsActiveInGroup());

    CZYSPBaseTabbedBar* tabbed = ZYSPGetTabbedBarOf(tabs[1]);
    ASSERT_NE(tabbed, nullptr);
    EXPECT_EQ(tabIds(tabbed), (std::vector<int>{830, 831, 832}));
    EXPECT_EQ(tabbed->GetUnderlinedWindow()->GetActiveTab(), 1);
    EXPECT_EQ(ScreenRect(tabbed), saved.tabbed);
    EXPECT_TRUE(tabbed->IsWindowVisible());

    // The tree's sliders and the tabbed pane's show; the tabs' own sliders
    // stay hidden for their way back. The auto-hidden pane's slider is left
    // out: it shows while the pointer rests on the pane's button.
    ASSERT_NE(hidden->GetDefaultSlider(), nullptr);
    const HWND autoHideSlider = hidden->GetDefaultSlider()->GetSafeHwnd();
    std::vector<HWND> shown = SliderWindows(m_frame);
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [&](HWND slider) { return slider == autoHideSlider || !::IsWindowVisible(slider); }),
                shown.end());
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(DockStateTest, AnAutoHideRecordOfAPaneWithoutExtentKeepsItsSlidOutSize)
{
    CRecordingPane* pane = DockedPane(850);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
    ASSERT_NE(pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE), nullptr);
    CRect full = pane->GetFullRect();
    ASSERT_FALSE(full.IsRectEmpty());
    m_frame->ClientToScreen(&full);
    pane->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ZYSP_AUTOHIDEBAR_SAVE_INFO::Of(pane).m_rectBar, full);
}

TEST_F(DockStateTest, PanesFloatingTogetherComeBackAfterReopening)
{
    struct Saved {
        CRect floatingFrame;
        CRect floating[2];
    } saved;
    const auto build = [&] {
        CRecordingPane* floating = MultiPane(810, L"One");
        CRecordingPane* joining = MultiPane(811, L"Two");
        ASSERT_TRUE(floating && joining);
        floating->FloatControlBar(CRect(300, 200, 520, 420), 2, true);
        PumpPending();
        auto* frame = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, floating->GetParentMiniFrame());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(DockAtRightEdge(frame, floating, joining));
        PumpPending();

        saved.floatingFrame = ScreenRect(frame);
        saved.floating[0] = ScreenRect(floating);
        saved.floating[1] = ScreenRect(joining);
        // The split's slider lies in the floating frame, between the panes.
        ASSERT_EQ(SliderWindows(frame).size(), 1u);
        ASSERT_EQ(ScreenRect(CWnd::FromHandle(SliderWindows(frame).front())),
                  CRect(saved.floating[0].right, saved.floating[0].top, saved.floating[1].left,
                        saved.floating[0].bottom));
    };
    ASSERT_NO_FATAL_FAILURE(build());
    ASSERT_FALSE(saved.floatingFrame.IsRectEmpty());

    ASSERT_NO_FATAL_FAILURE(Reopen());
    // Opened before its panes exist, the layout leaves nothing behind.
    EXPECT_TRUE(SliderWindows(m_frame).empty());
    EXPECT_TRUE(Manager().GetMiniFrames().IsEmpty());
    EXPECT_FALSE(Manager().IsLoadFailed());

    // The panes made again in their first places take the stored ones.
    CRecordingPane* floating = MultiPane(810, L"One");
    CRecordingPane* joining = MultiPane(811, L"Two");
    static_cast<CZYSPWorkspace&>(*m_app).LoadState(nullptr, &m_frame->GetFrameImpl());
    PumpPending();

    auto* frame = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, floating->GetParentMiniFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(joining->GetParentMiniFrame(), frame);
    EXPECT_EQ(frame->GetControlBarCount(), 2);
    EXPECT_EQ(ScreenRect(frame), saved.floatingFrame);
    EXPECT_EQ(ScreenRect(floating), saved.floating[0]);
    EXPECT_EQ(ScreenRect(joining), saved.floating[1]);
    EXPECT_TRUE(frame->IsWindowVisible());
    for (HWND slider : SliderWindows(m_frame))
        EXPECT_FALSE(::IsWindowVisible(slider));
    const std::vector<HWND> split = SliderWindows(frame);
    ASSERT_EQ(split.size(), 1u);
    EXPECT_TRUE(::IsWindowVisible(split.front()));
    EXPECT_EQ(ScreenRect(CWnd::FromHandle(split.front())).left, saved.floating[0].right);
}

TEST_F(DockStateTest, APaneTornOutOfAFloatingGroupByItsCaptionDocksAndTheLayoutComesBackAfterReopening)
{
    CRect staying;
    const auto build = [&] {
        CRecordingPane* one = MultiPane(820, L"One");
        CRecordingPane* two = MultiPane(821, L"Two");
        ASSERT_TRUE(one && two);
        one->FloatControlBar(CRect(250, 150, 430, 330), 2, true);
        two->FloatControlBar(CRect(470, 150, 650, 330), 2, true);
        PumpPending();
        auto* group = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, one->GetParentMiniFrame());
        auto* other = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, two->GetParentMiniFrame());
        ASSERT_TRUE(group && other && group != other);
        const HWND otherHandle = other->GetSafeHwnd();
        EXPECT_TRUE(one->IsFloating());
        EXPECT_TRUE(two->IsFloating());

        ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
            Hand hand;
            // The second frame dragged by its caption onto the first pane's
            // right edge: one group.
            CRect caption;
            other->GetCaptionRect(caption);
            caption.OffsetRect(ScreenRect(other).TopLeft());
            const CPoint grab(caption.left + 20, caption.CenterPoint().y);
            const CPoint edge(ScreenRect(one).right - 3, ScreenRect(one).CenterPoint().y);
            if (!hand.Press(grab) || !hand.DragTo(grab, edge))
                return false;
            PumpPending();
            EXPECT_FALSE(::IsWindow(otherHandle));
            EXPECT_EQ(two->GetParentMiniFrame(), group);
            EXPECT_EQ(group->GetControlBarCount(), 2);
            EXPECT_TRUE(one->IsDocked());
            EXPECT_TRUE(two->IsDocked());
            if (two->GetParentMiniFrame() != group)
                return false;

            // The second pane taken out by its own caption and dropped at
            // the frame's left side.
            const CRect window = ScreenRect(two);
            const CPoint title(window.left + 20, window.top + 1 + two->GetCaptionHeight() / 2);
            const CPoint side(ClientAreaOnScreen().left + 6, ClientAreaOnScreen().CenterPoint().y);
            return hand.Press(title) && hand.DragTo(title, side);
        }));
        PumpPending();
        EXPECT_EQ(two->GetParentMiniFrame(), nullptr);
        ASSERT_NE(two->GetDefaultSlider(), nullptr);
        EXPECT_EQ(two->GetDefaultSlider()->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
        EXPECT_TRUE(two->IsDocked());
        EXPECT_EQ(one->GetParentMiniFrame(), group);
        EXPECT_EQ(group->GetControlBarCount(), 1);
        EXPECT_TRUE(one->IsFloating());
        staying = ScreenRect(group);
    };
    ASSERT_NO_FATAL_FAILURE(build());

    ASSERT_NO_FATAL_FAILURE(Reopen());
    CRecordingPane* one = MultiPane(820, L"One");
    CRecordingPane* two = MultiPane(821, L"Two");
    ASSERT_TRUE(one && two);
    static_cast<CZYSPWorkspace&>(*m_app).LoadState(nullptr, &m_frame->GetFrameImpl());
    PumpPending();

    auto* group = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, one->GetParentMiniFrame());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetControlBarCount(), 1);
    EXPECT_EQ(ScreenRect(group), staying);
    EXPECT_TRUE(group->IsWindowVisible());
    EXPECT_TRUE(one->IsFloating());
    EXPECT_EQ(two->GetParentMiniFrame(), nullptr);
    ASSERT_NE(two->GetDefaultSlider(), nullptr);
    EXPECT_EQ(two->GetDefaultSlider()->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    EXPECT_TRUE(two->IsWindowVisible());
    EXPECT_TRUE(two->IsDocked());
}

TEST_F(DockStateTest, ATabbedPaneFloatingWithAnotherPaneComesBackWithItsTabsAfterReopening)
{
    struct Saved {
        CRect floatingFrame;
        CRect tabbed;
        CRect beside;
    } saved;
    const auto tabIds = [](CZYSPBaseTabbedBar* tabbed) {
        std::vector<int> ids;
        for (int i = 0; i < tabbed->GetTabsNum(); ++i)
            ids.push_back(tabbed->FindBarByTabNumber(i)->GetDlgCtrlID());
        return ids;
    };
    const auto build = [&] {
        CRecordingPane* a = MultiPane(840, L"A");
        CRecordingPane* b = MultiPane(841, L"B");
        CRecordingPane* beside = MultiPane(842, L"C");
        ASSERT_TRUE(a && b && beside);
        a->FloatControlBar(CRect(300, 200, 560, 420), 2, true);
        PumpPending();
        auto* frame = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, a->GetParentMiniFrame());
        ASSERT_NE(frame, nullptr);
        // b dropped on a's caption: a tabbed pane of two in a's place.
        b->UndockControlBar(FALSE);
        ASSERT_NE(b->AttachToTabbedBar(a, 5, TRUE), nullptr);
        PumpPending();
        CZYSPBaseTabbedBar* tabbed = ZYSPGetTabbedBarOf(a);
        ASSERT_NE(tabbed, nullptr);
        ASSERT_EQ(tabbed->GetParentMiniFrame(), frame);
        ASSERT_TRUE(DockAtRightEdge(frame, tabbed, beside));
        PumpPending();
        ASSERT_EQ(frame->GetControlBarCount(), 2);
        // The first tab active: not what a tab joining last leaves.
        tabbed->GetUnderlinedWindow()->SetActiveTab(0);
        PumpPending();
        ASSERT_EQ(tabIds(tabbed), (std::vector<int>{840, 841}));

        saved.floatingFrame = ScreenRect(frame);
        saved.tabbed = ScreenRect(tabbed);
        saved.beside = ScreenRect(beside);
    };
    ASSERT_NO_FATAL_FAILURE(build());
    ASSERT_FALSE(saved.tabbed.IsRectEmpty());

    ASSERT_NO_FATAL_FAILURE(Reopen());
    EXPECT_TRUE(Manager().GetMiniFrames().IsEmpty());
    EXPECT_FALSE(Manager().IsLoadFailed());

    // Made again in another order, each docked on its own.
    CRecordingPane* beside = MultiPane(842, L"C");
    CRecordingPane* b = MultiPane(841, L"B");
    CRecordingPane* a = MultiPane(840, L"A");
    ASSERT_TRUE(a && b && beside);
    static_cast<CZYSPWorkspace&>(*m_app).LoadState(nullptr, &m_frame->GetFrameImpl());
    PumpPending();

    CZYSPBaseTabbedBar* tabbed = ZYSPGetTabbedBarOf(a);
    ASSERT_NE(tabbed, nullptr);
    EXPECT_EQ(ZYSPGetTabbedBarOf(b), tabbed);
    EXPECT_EQ(tabIds(tabbed), (std::vector<int>{840, 841}));
    EXPECT_EQ(tabbed->GetUnderlinedWindow()->GetActiveTab(), 0);
    EXPECT_TRUE(a->IsWindowVisible());
    auto* frame = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, tabbed->GetParentMiniFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(beside->GetParentMiniFrame(), frame);
    EXPECT_EQ(frame->GetControlBarCount(), 2);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(ScreenRect(frame), saved.floatingFrame);
    EXPECT_EQ(ScreenRect(tabbed), saved.tabbed);
    EXPECT_EQ(ScreenRect(beside), saved.beside);
    // The panes' own docked places are gone with nothing left on the frame.
    EXPECT_TRUE(PumpUntil([&] { return Manager().GetMiniFrames().GetCount() == 1; }));
    for (HWND slider : SliderWindows(m_frame))
        EXPECT_FALSE(::IsWindowVisible(slider));
}

TEST_F(DockStateTest, APaneStoredFloatingAloneLeavesTheTabItStandsInNowAfterReopening)
{
    CPoint savedCorner;
    const auto build = [&] {
        CRecordingPane* alone = DockedPane(860);
        ASSERT_NE(alone, nullptr);
        alone->FloatControlBar(CRect(320, 180, 500, 380), 2, true);
        PumpPending();
        CWnd* frame = alone->GetParentMiniFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->GetRuntimeClass(), RUNTIME_CLASS(CZYSPMiniFrameWnd));
        savedCorner = ScreenRect(frame).TopLeft();
    };
    ASSERT_NO_FATAL_FAILURE(build());

    ASSERT_NO_FATAL_FAILURE(Reopen());
    // Made again as a tab beside another pane.
    CRecordingPane* other = DockedPane(861);
    CRecordingPane* alone = DockedPane(860);
    ASSERT_TRUE(other && alone);
    alone->UndockControlBar(FALSE);
    ASSERT_NE(alone->AttachToTabbedBar(other, 5, TRUE), nullptr);
    PumpPending();
    ASSERT_TRUE(alone->IsTabbed());
    static_cast<CZYSPWorkspace&>(*m_app).LoadState(nullptr, &m_frame->GetFrameImpl());
    PumpPending();

    EXPECT_FALSE(alone->IsTabbed());
    EXPECT_EQ(ZYSPGetTabbedBarOf(alone), nullptr);
    CWnd* frame = alone->GetParentMiniFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(alone->GetParent(), frame);
    EXPECT_EQ(ScreenRect(frame).TopLeft(), savedCorner);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(alone->IsWindowVisible());
    // The pane left behind is no longer listed with a tab that went.
    if (CZYSPBaseTabbedBar* tabbed = ZYSPGetTabbedBarOf(other)) {
        ASSERT_EQ(tabbed->GetTabsNum(), 1);
        EXPECT_EQ(tabbed->FindBarByTabNumber(0), other);
    }
    EXPECT_TRUE(other->IsWindowVisible());
}

TEST_F(DockStateTest, DamagedValuesChangeNothingAndLeaveNoSliderBehind)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Bytes slider = DefaultSlider();
    const Case cases[] = {
        {"cut after the item count", Ints({0, 2})},
        {"cut inside the slider's tree", Concat({Ints({0, 2, 0}), Bytes(slider.begin(), slider.end() - 8)})},
        {"a pane before any slider", Concat({Ints({0, 1, 1, static_cast<LONG>(kDefaultPane), 0, 0})})},
        {"a foreign class as a floating frame",
         Concat({Ints({0, 2, 0}), slider, Ints({1, static_cast<LONG>(kDefaultPane), 1}),
                 NewClassTag("CZYSPDockingControlBar", 2), Ints({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0})})},
        {"an item of no kind", Ints({0, 1, 7, 0, 0, 0})},
    };
    CRecordingPane* pane = DockedPane(kDefaultPane);
    ASSERT_NE(pane, nullptr);
    const std::vector<CObject*> bars = Listed(Manager().GetBars());
    const std::vector<HWND> sliders = SliderWindows(m_frame);
    const CRect rect = ScreenRect(pane);
    const HWND defaultSlider = pane->GetDefaultSlider()->GetSafeHwnd();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Apply(c.bytes));
        EXPECT_TRUE(Manager().IsLoadFailed());
        EXPECT_TRUE(Manager().GetLoadedBars().IsEmpty());
        EXPECT_TRUE(Manager().GetLoadedMiniFrames().IsEmpty());
        EXPECT_EQ(Listed(Manager().GetBars()), bars);
        EXPECT_EQ(SliderWindows(m_frame), sliders);
        EXPECT_TRUE(Manager().GetMiniFrames().IsEmpty());
        EXPECT_EQ(ScreenRect(pane), rect);
        EXPECT_EQ(pane->GetDefaultSlider()->GetSafeHwnd(), defaultSlider);
        EXPECT_EQ(pane->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    }

    // A good value afterwards loads again.
    EXPECT_TRUE(Apply(DefaultLayout()));
    EXPECT_FALSE(Manager().IsLoadFailed());
    EXPECT_EQ(pane->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_RIGHT));
}

TEST_F(DockStateTest, ATabbedEntryOfAGonePaneIsDroppedAndTheRestLoads)
{
    CRecordingPane* pane = DockedPane(kDefaultPane);
    ASSERT_NE(pane, nullptr);
    // One tab with a label, then the active index and the location.
    const Bytes tabs = Concat({Ints({1}), Stored([](CArchive& ar) { ar << CString(L"Gone"); }),
                               Ints({1, 4243, 1, -1, -1, 0, 0})});
    const Bytes layout = DefaultLayout();
    const Bytes value = Concat({Ints({1, 4242}), tabs, Bytes(layout.begin() + 4, layout.end())});

    ASSERT_TRUE(Apply(value));
    EXPECT_FALSE(Manager().IsLoadFailed());
    EXPECT_TRUE(Manager().GetLoadedTabbedBars().IsEmpty());
    EXPECT_EQ(pane->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_RIGHT));
    EXPECT_GE(ScreenRect(pane).left, ClientAreaOnScreen().right);
}

namespace {

// Every window of the test's thread, children included.
std::vector<HWND> ThreadWindows()
{
    std::vector<HWND> all;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND top, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(top);
            ::EnumChildWindows(
                top,
                [](HWND child, LPARAM inner) -> BOOL {
                    reinterpret_cast<std::vector<HWND>*>(inner)->push_back(child);
                    return TRUE;
                },
                list);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    std::sort(all.begin(), all.end());
    return all;
}

// A layout of the toolkit's own writing with every kind of record: a tree
// of two panes, a tabbed pane, a pane floating with others and one floating
// alone.
class DamagedLayoutTest : public DockStateTest {
protected:
    Bytes SaveEveryKind()
    {
        CRecordingPane* first = DockedPane(800);
        CRecordingPane* second = NewPane(801, CSize(150, 120));
        CRecordingPane* tabs[] = {DockedPane(830), DockedPane(831)};
        CRecordingPane* together = MultiPane(810, L"Together");
        CRecordingPane* alone = DockedPane(860);
        if (!first || !second || !tabs[0] || !tabs[1] || !together || !alone ||
            !second->DockToWindow(first, CBRS_ALIGN_BOTTOM))
            return {};
        tabs[1]->UndockControlBar(FALSE);
        if (!tabs[1]->AttachToTabbedBar(tabs[0], 5, TRUE))
            return {};
        together->FloatControlBar(CRect(300, 200, 520, 420), 2, true);
        alone->FloatControlBar(CRect(320, 180, 500, 380), 2, true);
        PumpPending();
        if (!Manager().SaveState(WorkspacePath(), FrameId()))
            return {};
        return StoredLayout();
    }
};

} // namespace

// Found by reading mutated copies of the toolkit's own layouts back: with a
// few bytes of a floating frame's record repeated, the frame was made and
// then freed by the failed read while its window and the dock manager's
// list kept it; the next layout pass called into it.
TEST_F(DamagedLayoutTest, AFloatingFrameWhoseRecordRepeatsAChunkLeavesNoFrameBehind)
{
    const Bytes layout = SaveEveryKind();
    ASSERT_FALSE(layout.empty());
    const char name[] = "CZYSPMultiMiniFrameWnd";
    const auto at = std::search(layout.begin(), layout.end(), name, name + std::strlen(name));
    ASSERT_NE(at, layout.end());
    // The last eight letters of the class name, once more.
    const long end = static_cast<long>(at - layout.begin()) + static_cast<long>(std::strlen(name));
    Bytes repeated(layout.begin(), layout.begin() + end);
    repeated.insert(repeated.end(), layout.begin() + end - 8, layout.end());

    const std::vector<HWND> windows = ThreadWindows();
    const std::vector<CObject*> frames = Listed(Manager().GetMiniFrames());
    EXPECT_FALSE(Apply(repeated));
    Manager().RecalcLayout(TRUE);
    PumpPending();
    EXPECT_EQ(Listed(Manager().GetMiniFrames()), frames);
    EXPECT_EQ(ThreadWindows(), windows);
}

// A load that fails part way, at any point of the record, leaves nothing it
// made: no slider, no tabbed pane of a tree, no floating frame.
TEST_F(DamagedLayoutTest, ALayoutCutAnywhereLeavesNoWindowItMade)
{
    const Bytes layout = SaveEveryKind();
    ASSERT_FALSE(layout.empty());
    const std::vector<HWND> windows = ThreadWindows();
    const std::vector<CObject*> bars = Listed(Manager().GetBars());
    for (size_t cut = 4; cut < layout.size(); cut += 4) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(Apply(Bytes(layout.begin(), layout.begin() + static_cast<long>(cut))));
        Manager().RecalcLayout(TRUE);
        PumpPending();
        ASSERT_EQ(ThreadWindows(), windows);
        ASSERT_EQ(Listed(Manager().GetBars()), bars);
    }
    // The whole record still loads.
    EXPECT_TRUE(Apply(layout));
}
