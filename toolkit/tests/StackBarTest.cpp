// Stack bars in the toolkit test application's main frame: where a pane
// dragged over one may become a page, its custom pages in the registry and
// in the stored docking layout, the stack tab window's captions and page,
// and a page dragged out that is let go over its own bar.

#include "DockingPaneFixture.h"
#include "StoredBytes.h"

#include "toolkit/controls/ZYSPStackBarPane.h"
#include "toolkit/controls/ZYSPStackWnd.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"
#include "toolkit/docking/ZYSPRegistry.h"
#include "toolkit/docking/ZYSPStackBar.h"
#include "toolkit/docking/ZYSPStackBarPages.h"

#include "classlib/Archive.h"
#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace docking_pane_tests;

namespace {

constexpr UINT kFixedBarId = 300;
constexpr UINT kFloatingBarId = 301;
constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | CBRS_LEFT;
// The value name is the same for each bar; the bar's id and index go into the name of the key that
// holds it.
constexpr LPCWSTR kPagesValue = L"ZYSPStackCustomPages";

// A caption as the class library's archive stores it.
Bytes Caption(const wchar_t* text)
{
    // Lets the archive write the string, so the expected bytes follow the library's own format,
    // whatever the length of the text.
    return Stored([text](CArchive& ar) { ar << CString(text); });
}

// Runs stack bars in the application's main frame. The fixture owns the C++ objects of bars and
// pages, while their windows hang below the frame and end with it. Tests put a record in the
// registry or add plain pages, then look at the bar through its stack tab window.
class StackBarTest : public DockingPaneTest {
protected:
    void SetUp() override
    {
        DockingPaneTest::SetUp();
        ZYSPClearCustomPageIds();
    }
    void TearDown() override
    {
        // Names ToolkitAppTest directly, which passes over DockingPaneTest, so the pane list is
        // emptied here together with the two lists of this class.
        ToolkitAppTest::TearDown();
        // The windows went with the frame; the objects go now.
        m_bars.clear();
        m_windows.clear();
        m_panes.clear();
        // The table of taken page ids is not part of a bar and would carry its marks into the next
        // test.
        ZYSPClearCustomPageIds();
    }

    // A stack bar of the frame: controlBarStyle without the float bit makes
    // a fixed bar.
    CZYSPStackBar* NewStackBar(UINT id, DWORD controlBarStyle, CSize size = CSize(180, 300))
    {
        auto bar = std::make_unique<CZYSPStackBar>();
        if (!bar->Create(L"Stack", m_frame, CRect(CPoint(0, 0), size), id, kBarStyle, controlBarStyle, nullptr))
            return nullptr;
        // The bar joins the list after its window exists, so a failed Create leaves nothing behind
        // in it. The pointer returned stays good when the list grows, because the list moves its
        // owning pointers and not the bars.
        m_bars.push_back(std::move(bar));
        PumpPending();
        return m_bars.back().get();
    }

    // A plain child window as a page, named label.
    CWnd* NewPage(CZYSPStackBar* bar, LPCWSTR label, UINT id)
    {
        // The window starts as a child of the frame and AddTab takes it into the bar. The tab then
        // shows a docking wrapper around it, so the window returned here is not the one GetTabWnd
        // gives.
        auto window = std::make_unique<CWnd>();
        if (!window->CreateEx(0, L"STATIC", label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_NOTIFY, CRect(0, 0, 10, 10),
                              m_frame, id))
            return nullptr;
        if (!bar->AddTab(window.get(), TRUE, TRUE, TRUE))
            return nullptr;
        m_windows.push_back(std::move(window));
        // A new tab is the last one, so its index is the count less one.
        bar->GetUnderlinedWindow()->SetTabLabel(bar->GetTabsNum() - 1, label);
        return m_windows.back().get();
    }

    // Gives null when the bar has no tab window of the stack kind, which the tests check before
    // they use it.
    static CZYSPStackWnd* StackOf(CZYSPStackBar* bar)
    {
        return DYNAMIC_DOWNCAST(CZYSPStackWnd, bar->GetUnderlinedWindow());
    }

    // The rectangle is in the tab window's client coordinates. Tests convert it before comparing
    // it with the areas a bar reports, which are on the screen.
    static CRect CaptionRect(CZYSPStackWnd* stack, int index)
    {
        CRect rect;
        stack->GetTabRect(index, rect);
        return rect;
    }

    // The window a tab shows, in the tab window's client coordinates.
    static CRect PageWindowRect(CZYSPStackWnd* stack, int index)
    {
        CRect rect;
        stack->GetTabWnd(index)->GetWindowRect(&rect);
        stack->ScreenToClient(&rect);
        return rect;
    }

    // A click on a caption, as the mouse sends it.
    static void ClickCaption(CZYSPStackWnd* stack, int index)
    {
        // Taken once, before the messages, because activating a page moves captions between the
        // top and the bottom of the window.
        const CPoint centre = CaptionRect(stack, index).CenterPoint();
        stack->SendMessage(WM_MOUSEMOVE, 0, PointParam(centre));
        stack->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(centre));
        stack->SendMessage(WM_LBUTTONUP, 0, PointParam(centre));
    }

    CString PagesKey(int id, int index) { return ZYSPStackBarKeyName(WorkspacePath(), id, index); }

    Bytes StoredPages(const CString& key) { return RegistryBytes(key, kPagesValue); }

    // The assertion leaves this helper alone; a test goes on after a failed store and fails later,
    // when its load finds nothing.
    void StorePages(const CString& key, const Bytes& bytes) { ASSERT_TRUE(StoreRegistryBytes(key, kPagesValue, bytes)); }

    std::vector<std::unique_ptr<CZYSPStackBar>> m_bars;
    std::vector<std::unique_ptr<CWnd>> m_windows;
};

} // namespace

TEST_F(StackBarTest, AFixedBarOffersItsWholeClientAreaAndAFloatableOneOnlyItsCaptions)
{
    // The style has no float bit. That makes the bar fixed, and with it come the other differences
    // tested here: it stays when empty, offers its whole client area and refuses ordinary panes.
    CZYSPStackBar* fixed = NewStackBar(kFixedBarId, ZYSP_CBRS_RESIZE);
    ASSERT_NE(fixed, nullptr);
    EXPECT_FALSE(fixed->CanFloat());
    EXPECT_FALSE(fixed->DestroyWhenEmpty());
    // An empty bar takes any pane as its first page.
    const CRect fixedClient = ClientOnScreen(fixed);
    // The answer is 3 where a dragged pane may become a page and 0 where it may not. An empty bar
    // has no caption to aim at, so its middle must answer 3.
    EXPECT_EQ(fixed->GetDockingStatusAt(fixedClient.CenterPoint(), 15), 3);
    ASSERT_NE(NewPage(fixed, L"One", 4001), nullptr);
    ASSERT_NE(NewPage(fixed, L"Two", 4002), nullptr);

    CRect top, bottom;
    fixed->GetTabArea(top, bottom);
    // A fixed bar reports its whole client area as the top area and leaves the bottom one empty,
    // even with two captions showing.
    EXPECT_EQ(top, ClientOnScreen(fixed));
    EXPECT_TRUE(bottom.IsRectEmpty());
    CZYSPStackWnd* fixedStack = StackOf(fixed);
    ASSERT_NE(fixedStack, nullptr);
    CRect page = fixedStack->GetPageRect();
    fixedStack->ClientToScreen(&page);
    EXPECT_EQ(fixed->GetDockingStatusAt(page.CenterPoint(), 15), 3) << "the page area is a drop target too";
    EXPECT_EQ(fixed->GetDockingStatusAt(CPoint(ScreenRect(fixed).right + 40, page.top), 15), 0);

    CZYSPStackBar* floating = NewStackBar(kFloatingBarId, ZYSP_PANE_STYLE);
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(floating->CanFloat());
    EXPECT_TRUE(floating->DestroyWhenEmpty());
    ASSERT_NE(NewPage(floating, L"Alpha", 4011), nullptr);
    ASSERT_NE(NewPage(floating, L"Beta", 4012), nullptr);
    ASSERT_NE(NewPage(floating, L"Gamma", 4013), nullptr);
    CZYSPStackWnd* stack = StackOf(floating);
    ASSERT_NE(stack, nullptr);
    // With the middle page active, the first two captions lie above the page and the third below
    // it, so both tab areas have something in them.
    ASSERT_TRUE(stack->SetActiveTab(1));

    floating->GetTabArea(top, bottom);
    CRect first = CaptionRect(stack, 0);
    CRect second = CaptionRect(stack, 1);
    CRect third = CaptionRect(stack, 2);
    stack->ClientToScreen(&first);
    stack->ClientToScreen(&second);
    stack->ClientToScreen(&third);
    // The top area runs from the first caption down to the end of the active page's caption. The
    // gap up to the third caption is the page, which a floatable bar does not offer.
    EXPECT_EQ(top, CRect(first.left, first.top, first.right, second.bottom));
    EXPECT_EQ(bottom, third);
    page = stack->GetPageRect();
    stack->ClientToScreen(&page);
    EXPECT_EQ(floating->GetDockingStatusAt(second.CenterPoint(), 15), 3);
    EXPECT_EQ(floating->GetDockingStatusAt(third.CenterPoint(), 15), 3);
    EXPECT_EQ(floating->GetDockingStatusAt(page.CenterPoint(), 15), 0) << "the page itself takes no tab";

    // What each bar takes.
    CRecordingPane* pane = NewPane(4020, CSize(120, 120));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(floating->CanAcceptBar(pane));
    // The place and the pane are judged separately: the same bar answered 3 for its page area
    // above, yet it refuses an ordinary pane. It takes another stack bar or a stack docking pane.
    EXPECT_FALSE(fixed->CanAcceptBar(pane));
    EXPECT_FALSE(fixed->CanAcceptBar(nullptr));
    EXPECT_TRUE(fixed->CanAcceptBar(floating));
    auto* wrapper = DYNAMIC_DOWNCAST(CZYSPStackBarDockingPane, fixedStack->GetTabWnd(0));
    ASSERT_NE(wrapper, nullptr) << "a plain window sits in a stack docking pane";
    EXPECT_TRUE(fixed->CanAcceptBar(wrapper));
}

TEST_F(StackBarTest, CustomPagesSaveUnderTheIdAndHexadecimalIndexAndComeBackFromTheRegistry)
{
    // Two pages stored as the bar with id 200 at index 3 keeps them.
    const Bytes stored = Concat({Int32(2), Int32(61440), Caption(L"Mail"), Int32(61441), Caption(L"")});
    StorePages(PagesKey(200, 3), stored);
    CZYSPStackBar* bar = NewStackBar(200, ZYSP_PANE_STYLE);
    ASSERT_NE(bar, nullptr);
    // With index -1 the load looks for "ZYSPStackBar-200", while the record lies under
    // "sZYSPStackBar-2003". The failed load must not make pages.
    EXPECT_FALSE(bar->LoadState(WorkspacePath(), 200, -1)) << "no key without the index";
    EXPECT_EQ(bar->GetCustomPageCount(), 0);
    ASSERT_TRUE(bar->LoadState(WorkspacePath(), 200, 3));
    ASSERT_EQ(bar->GetCustomPageCount(), 2);
    ASSERT_EQ(bar->GetTabsNum(), 2);
    CZYSPStackWnd* stack = StackOf(bar);
    const struct {
        UINT id;
        const wchar_t* caption;
    } expected[] = {{61440, L"Mail"}, {61441, L""}};
    for (int i = 0; i < 2; ++i) {
        CZYSPStackBarPane* page = bar->GetCustomPage(i);
        EXPECT_EQ(page->GetDlgCtrlID(), static_cast<int>(expected[i].id));
        // Two steps up from the page: its docking wrapper, then the stack window.
        EXPECT_EQ(page->GetParent()->GetParent(), stack) << "inside its docking wrapper";
        // A page is owned by the bar's owner or, when the bar has none, by the bar's parent, not
        // by the bar itself.
        EXPECT_EQ(page->GetOwner(), bar->GetOwner() ? bar->GetOwner() : bar->GetParent());
        CString label;
        stack->GetTabLabel(i, label);
        EXPECT_STREQ(label.GetString(), expected[i].caption);
        EXPECT_TRUE(stack->IsTabDetachable(i));
        EXPECT_TRUE(ZYSPIsCustomPageIdTaken(static_cast<int>(expected[i].id)));
    }

    // Saved again under other arguments: the same bytes, the "s" only with an index.
    ASSERT_TRUE(bar->SaveState(WorkspacePath(), 200, 0x1F));
    // The index 0x1F is written as "1f" straight after the id 200.
    EXPECT_EQ(StoredPages(WorkspacePath() + L"sZYSPStackBar-2001f"), stored);
    // An id of -1 stands for the bar's own control id, here 200, and the index of -1 leaves out
    // the "s".
    ASSERT_TRUE(bar->SaveState(WorkspacePath(), -1, -1));
    EXPECT_EQ(StoredPages(WorkspacePath() + L"ZYSPStackBar-200"), stored);

    // A page renamed is saved with its new caption; a second bar loads it.
    bar->GetCustomPage(0)->GetParent()->SetWindowText(L"Post");
    // The new text was set on the wrapper around the page, and the saved caption must follow it.
    ASSERT_TRUE(bar->SaveState(WorkspacePath(), 200, 3));
    EXPECT_EQ(StoredPages(PagesKey(200, 3)),
              Concat({Int32(2), Int32(61440), Caption(L"Post"), Int32(61441), Caption(L"")}));
    CZYSPStackBar* other = NewStackBar(201, ZYSP_PANE_STYLE);
    ASSERT_NE(other, nullptr);
    // The arguments choose the key, not the bar's own id: bar 201 loads what bar 200 saved. The
    // ids 61440 and 61441 are marked as taken by the first bar at this point, and the load still
    // succeeds.
    ASSERT_TRUE(other->LoadState(WorkspacePath(), 200, 3));
    ASSERT_EQ(other->GetCustomPageCount(), 2);
    CString label;
    StackOf(other)->GetTabLabel(0, label);
    EXPECT_STREQ(label.GetString(), L"Post");
    StackOf(other)->GetTabLabel(1, label);
    EXPECT_TRUE(label.IsEmpty());
}

TEST_F(StackBarTest, ADamagedPagesRecordKeepsThePagesBeforeTheDamage)
{
    const Bytes whole = Concat({Int32(2), Int32(61442), Caption(L"Notes"), Int32(61443), Caption(L"Journal")});
    // The record has 44 bytes, and the last caption takes 4 for its head and 14 for its seven
    // letters. Four bytes less cut off its last two letters, so the first page is whole and the
    // second is not.
    StorePages(PagesKey(202, -1), Bytes(whole.begin(), whole.end() - 4));
    CZYSPStackBar* bar = NewStackBar(202, ZYSP_PANE_STYLE);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->LoadState(WorkspacePath(), -1, -1));
    ASSERT_EQ(bar->GetCustomPageCount(), 1);
    EXPECT_EQ(bar->GetCustomPage(0)->GetDlgCtrlID(), 61442);
    // A page that could not be read must not use up its id.
    EXPECT_FALSE(ZYSPIsCustomPageIdTaken(61443));
}

TEST_F(StackBarTest, AStoredStackBarWithASchemaOtherThanOneFailsTheLayoutLoad)
{
    // A pane made with the stack style turns into a stack bar when another
    // pane joins it as a tab; the layout then stores the stack bar.
    auto first = std::make_unique<CRecordingPane>();
    ASSERT_TRUE(first->Create(L"First", m_frame, CRect(0, 0, 150, 200), FALSE, 5101,
                              WS_CHILD | WS_VISIBLE | WS_CAPTION | CBRS_LEFT, 0x40, ZYSP_PANE_STYLE));
    first->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(first->DockToFrameWindow(CBRS_ALIGN_LEFT));
    CRecordingPane* second = NewPane(5102, CSize(150, 200));
    ASSERT_NE(second, nullptr);
    m_panes.push_back(std::move(first));
    // The pane has moved into the fixture's list, so first is empty now and the pane is reached
    // through the list.
    CRecordingPane* target = m_panes.back().get();
    ASSERT_NE(second->AttachToTabbedBar(target, 0), nullptr);
    PumpPending();
    // Without this the layout would hold no record of the stack bar class, and the search for its
    // name below would find nothing.
    ASSERT_NE(DYNAMIC_DOWNCAST(CZYSPStackBar, ZYSPGetTabbedBarOf(target)), nullptr);

    const UINT frameId = m_frame->GetFrameImpl().GetResourceId();
    ASSERT_TRUE(Manager().SaveState(WorkspacePath(), frameId));
    CString key;
    key.Format(L"%sZYSPDockManager-%d", WorkspacePath().GetString(), static_cast<int>(frameId));
    Bytes layout;
    {
        CZYSPRegistry registry(FALSE, TRUE);
        // Read hands back an array that the caller has to free, so the bytes are copied into
        // layout and the array is deleted.
        BYTE* data = nullptr;
        UINT size = 0;
        ASSERT_TRUE(registry.Open(key) && registry.Read(L"DockingCBAndSliders", data, size));
        layout.assign(data, data + size);
        delete[] data;
    }
    // The class is announced by the new-class tag, its schema word and its name.
    const char name[] = "CZYSPStackBar";
    // The length is 13, without the closing zero, which the archive does not store.
    const size_t nameLength = std::strlen(name);
    auto at = std::search(layout.begin(), layout.end(), name, name + nameLength);
    ASSERT_NE(at, layout.end());
    const size_t nameAt = static_cast<size_t>(at - layout.begin());
    // Six bytes must stand before the name: two for the tag, two for the schema and two for the
    // length. The check keeps the subtractions below inside the layout.
    ASSERT_GE(nameAt, 6u);
    // For a name of 13 characters this is FF FF 01 00 0D 00. The low byte comes first, so the
    // schema word is 1.
    EXPECT_EQ(Bytes(layout.begin() + static_cast<long>(nameAt) - 6, at),
              Bytes({0xFF, 0xFF, 0x01, 0x00, static_cast<BYTE>(nameLength), 0x00}));

    // Measured before the refused loads, as the place the pane has to keep.
    const CRect placed = ScreenRect(second);
    // The schemas are one below 1, one above it, and 0x8001, whose low byte is 1. The last would
    // pass a check that looked at the low byte alone.
    for (WORD schema : {0, 2, 0x8001}) {
        SCOPED_TRACE(schema);
        // A fresh copy for each schema, so that one changed word is the sole difference from the
        // layout that loads.
        Bytes changed = layout;
        changed[nameAt - 4] = static_cast<BYTE>(schema);
        changed[nameAt - 3] = static_cast<BYTE>(schema >> 8);
        CZYSPRegistry registry(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(key));
        ASSERT_TRUE(registry.Write(L"DockingCBAndSliders", changed.data(), static_cast<UINT>(changed.size())));
        EXPECT_FALSE(Manager().LoadState(WorkspacePath(), frameId));
        EXPECT_TRUE(Manager().IsLoadFailed());
        // Applying the dock state after a refused load must leave the pane where it was, not place
        // it from a half-read layout.
        Manager().SetDockState();
        PumpPending();
        EXPECT_EQ(ScreenRect(second), placed) << "nothing moved";
    }
    // The layout as it was written loads.
    {
        CZYSPRegistry registry(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(key));
        ASSERT_TRUE(registry.Write(L"DockingCBAndSliders", layout.data(), static_cast<UINT>(layout.size())));
    }
    // The same key with the untouched bytes loads, so the refusals came from the schema word. It
    // also shows that a good load clears the failure flag of the one before.
    EXPECT_TRUE(Manager().LoadState(WorkspacePath(), frameId));
    EXPECT_FALSE(Manager().IsLoadFailed());
}

TEST_F(StackBarTest, TheActivePageLiesBetweenTheCaptionsAboveItAndThoseBelow)
{
    CZYSPStackBar* bar = NewStackBar(kFloatingBarId, ZYSP_PANE_STYLE, CSize(180, 320));
    ASSERT_NE(bar, nullptr);
    for (const wchar_t* label : {L"Mail", L"Calendar", L"Contacts"})
        ASSERT_NE(NewPage(bar, label, 4100 + static_cast<UINT>(bar->GetTabsNum())), nullptr);
    CZYSPStackWnd* stack = StackOf(bar);
    ASSERT_NE(stack, nullptr);
    // With the second of three pages active there is a caption above the active one and one below
    // its page, so both groups are laid out.
    ClickCaption(stack, 1);
    ASSERT_EQ(stack->GetActiveTab(), 1);

    CRect client;
    stack->GetClientRect(&client);
    const int height = stack->GetTabsHeight();
    CRect captions[3];
    for (int i = 0; i < 3; ++i) {
        captions[i] = CaptionRect(stack, i);
        EXPECT_EQ(captions[i].Height(), height) << i;
        // A caption leaves one pixel free at the left and reaches the client edge at the right.
        EXPECT_EQ(captions[i].left, client.left + 1) << i;
        EXPECT_EQ(captions[i].right, client.right) << i;
    }
    EXPECT_EQ(captions[0].top, client.top + 1);
    EXPECT_EQ(captions[1].top, captions[0].bottom);
    EXPECT_EQ(captions[2].bottom, client.bottom) << "the last caption at the very bottom";
    CRect page = PageWindowRect(stack, 1);
    EXPECT_EQ(page, stack->GetPageRect());
    EXPECT_EQ(page.top, captions[1].bottom);
    // One pixel stays free between the page and the caption below it.
    EXPECT_EQ(page.bottom, captions[2].top - 1);
    EXPECT_TRUE(stack->GetTabWnd(1)->IsWindowVisible());
    EXPECT_FALSE(stack->GetTabWnd(0)->IsWindowVisible());
    EXPECT_FALSE(stack->GetTabWnd(2)->IsWindowVisible());
    CString title;
    bar->GetWindowText(title);
    EXPECT_STREQ(title.GetString(), L"Calendar") << "the bar's caption follows the active page";

    // The third page: all captions at the top, its page below them.
    ClickCaption(stack, 2);
    // The last page has no caption after it, so the bottom group is empty and the page may reach
    // down to the client edge less one pixel.
    ASSERT_EQ(stack->GetActiveTab(), 2);
    const CRect third = CaptionRect(stack, 2);
    EXPECT_EQ(CaptionRect(stack, 1).top, CaptionRect(stack, 0).bottom);
    EXPECT_EQ(third.top, CaptionRect(stack, 1).bottom);
    page = PageWindowRect(stack, 2);
    EXPECT_EQ(page.top, third.bottom);
    EXPECT_EQ(page.bottom, client.bottom - 1);
    EXPECT_TRUE(stack->GetTabWnd(2)->IsWindowVisible());
    EXPECT_FALSE(stack->GetTabWnd(1)->IsWindowVisible());

    // Every caption now lies in the top area.
    CRect top, bottom;
    bar->GetTabArea(top, bottom);
    CRect all(CaptionRect(stack, 0).left, CaptionRect(stack, 0).top, third.right, third.bottom);
    // The captions are in client coordinates and GetTabArea answers in screen coordinates, so the
    // joined rectangle is converted before the comparison.
    stack->ClientToScreen(&all);
    EXPECT_EQ(top, all);
    EXPECT_TRUE(bottom.IsRectEmpty());
}

TEST_F(StackBarTest, ASinglePageWithSingleTabsHiddenTakesTheWholeArea)
{
    CZYSPStackBar* bar = NewStackBar(kFloatingBarId, ZYSP_PANE_STYLE);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(NewPage(bar, L"Only", 4200), nullptr);
    CZYSPStackWnd* stack = StackOf(bar);
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(stack->IsHideSingleTab()) << "a bar that can float hides a single caption";
    CRect client;
    stack->GetClientRect(&client);
    // With its caption hidden the page fills the client area less one pixel on each side.
    client.DeflateRect(1, 1);
    EXPECT_EQ(PageWindowRect(stack, 0), client);
    // A point two pixels below the top, where a caption would otherwise be, must hit no tab.
    EXPECT_EQ(stack->GetTabFromPoint(CPoint(client.CenterPoint().x, client.top + 2)), -1);
    CRect top, bottom;
    stack->GetTabArea(top, bottom);
    EXPECT_TRUE(top.IsRectEmpty());
    EXPECT_TRUE(bottom.IsRectEmpty());

    // A fixed bar shows the caption of its single page.
    CZYSPStackBar* fixed = NewStackBar(kFixedBarId, ZYSP_CBRS_RESIZE);
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(NewPage(fixed, L"Shown", 4201), nullptr);
    CZYSPStackWnd* fixedStack = StackOf(fixed);
    EXPECT_FALSE(fixedStack->IsHideSingleTab());
    // Here the page starts under its caption, although it is the bar's single page as well.
    EXPECT_EQ(PageWindowRect(fixedStack, 0).top, CaptionRect(fixedStack, 0).bottom);
}

TEST_F(StackBarTest, ActivatingTheActivePageKeepsTheFocus)
{
    CZYSPStackBar* bar = NewStackBar(kFloatingBarId, ZYSP_PANE_STYLE);
    ASSERT_NE(bar, nullptr);
    CWnd* first = NewPage(bar, L"First", 4300);
    CWnd* second = NewPage(bar, L"Second", 4301);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CZYSPStackWnd* stack = StackOf(bar);
    // Both results live outside the lambda, so that a failure names the half that went wrong.
    bool kept = false;
    bool moved = false;
    const bool done = InForeground(m_frame->GetSafeHwnd(), [&] {
        if (!stack->SetActiveTab(0))
            return false;
        first->SetFocus();
        // Without the focus on the first page at the start, the check after the click would say
        // nothing, so the run is given up.
        if (::GetFocus() != first->GetSafeHwnd())
            return false;
        ClickCaption(stack, 0);
        kept = stack->GetActiveTab() == 0 && ::GetFocus() == first->GetSafeHwnd();
        // Another page takes the focus with it.
        ClickCaption(stack, 1);
        const HWND shown = stack->GetTabWnd(1)->GetSafeHwnd();
        const HWND focus = ::GetFocus();
        // The new focus may be on the tab's window, which is the wrapper, or on a window inside
        // it, such as the page itself. Both count as having moved with the page.
        moved = stack->GetActiveTab() == 1 && (focus == shown || ::IsChild(shown, focus));
        return kept && moved;
    });
    EXPECT_TRUE(done);
    EXPECT_TRUE(kept) << "the active page's caption clicked again";
    EXPECT_TRUE(moved) << "another page's caption clicked";
}

TEST_F(StackBarTest, APageDraggedOutAndReleasedOverItsBarStays)
{
    StorePages(PagesKey(203, -1), Concat({Int32(2), Int32(61450), Caption(L"Left"), Int32(61451), Caption(L"Right")}));
    CZYSPStackBar* bar = NewStackBar(203, ZYSP_PANE_STYLE);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->LoadState(WorkspacePath(), -1, -1));
    ASSERT_EQ(bar->GetTabsNum(), 2);
    CZYSPStackWnd* stack = StackOf(bar);
    CZYSPStackBarPane* page = bar->GetCustomPage(0);
    // The tab holds the wrapper, not the page, so it is the wrapper's handle that finds the tab
    // afterwards.
    const HWND wrapper = page->GetParent()->GetSafeHwnd();

    const bool done = InForeground(m_frame->GetSafeHwnd(), [&] {
        const CPoint start = CaptionRect(stack, 0).CenterPoint();
        // Well past the system's drag distance, so the press counts as a drag and not a click: a
        // distance of 4 gives 16 pixels down.
        CPoint moved = start + CPoint(0, 3 * ::GetSystemMetrics(SM_CYDRAG) + 4);
        CPoint screen = moved;
        stack->ClientToScreen(&screen);
        // The cursor stays over the page's own place.
        CRect place;
        ::GetWindowRect(wrapper, &place);
        // When the point misses the page's place the run reports failure, because a page that
        // stayed in its bar would then prove something else.
        if (!place.PtInRect(screen))
            return false;
        ::SetCursorPos(screen.x, screen.y);
        stack->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(start));
        stack->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(moved));
        stack->SendMessage(WM_LBUTTONUP, 0, PointParam(moved));
        PumpPending();
        CPoint cursor;
        ::GetCursorPos(&cursor);
        // A cursor that is somewhere else by now was moved during the drag, and the result would
        // not count.
        return cursor == screen;
    });
    ASSERT_TRUE(done);
    EXPECT_EQ(bar->GetTabsNum(), 2);
    // Still the first tab: the page was not taken out and put back at the end.
    EXPECT_EQ(stack->GetTabFromHwnd(wrapper), 0);
    EXPECT_EQ(page->GetParentMiniFrame(TRUE), nullptr);
    // The source bar is noted when a page leaves, so a page that stayed has none.
    EXPECT_EQ(page->GetSourceBar(), nullptr);

    // Away from its place the page may float, and remembers the bar it leaves.
    const bool away = InForeground(m_frame->GetSafeHwnd(), [&] {
        CRect frame;
        m_frame->GetWindowRect(&frame);
        ::SetCursorPos(frame.right - 20, frame.bottom - 20);
        CRect rect;
        // Asked directly, without a drag. The cursor alone decides here, and it now lies near the
        // frame's lower right corner, away from the page's place.
        const BOOL floats = page->OnBeforeFloat(rect, 1);
        CPoint cursor;
        ::GetCursorPos(&cursor);
        return cursor == CPoint(frame.right - 20, frame.bottom - 20) && floats;
    });
    EXPECT_TRUE(away);
    EXPECT_EQ(page->GetSourceBar(), bar);
}

TEST_F(StackBarTest, TheApplicationShowsAStackBarOfPagesRestoredFromTheRegistry)
{
    // Stored before the bar is made, because CreateStackBar restores the pages itself and the test
    // makes no load of its own.
    StorePages(PagesKey(CTkAppMainFrame::kStackBarId, -1),
               Concat({Int32(2), Int32(61460), Caption(L"Shortcuts"), Int32(61461), Caption(L"Folders")}));
    ASSERT_TRUE(m_frame->CreateStackBar());
    PumpPending();
    // This bar is a member of the frame, so it is not in the fixture's list and not deleted by it.
    CZYSPStackBar& bar = m_frame->m_wndStackBar;
    EXPECT_FALSE(bar.CanFloat());
    EXPECT_TRUE(bar.IsWindowVisible());
    ASSERT_EQ(bar.GetCustomPageCount(), 2);
    CZYSPStackWnd* stack = StackOf(&bar);
    ASSERT_NE(stack, nullptr);
    CString label;
    stack->GetTabLabel(0, label);
    EXPECT_STREQ(label.GetString(), L"Shortcuts");
    stack->GetTabLabel(1, label);
    EXPECT_STREQ(label.GetString(), L"Folders");

    // Docked at the frame's left side, beside the area left for documents.
    const CRect placed = ScreenRect(&bar);
    const CRect client = ClientAreaOnScreen();
    // The area left for documents begins where the bar ends, so the frame has made room for the
    // bar instead of laying it over the documents.
    EXPECT_LE(placed.right, client.left);
    EXPECT_GE(placed.Height(), client.Height());
    // Both captions show, the first page between them.
    const CRect first = CaptionRect(stack, 0);
    const CRect second = CaptionRect(stack, 1);
    EXPECT_FALSE(first.IsRectEmpty());
    EXPECT_FALSE(second.IsRectEmpty());
    EXPECT_EQ(PageWindowRect(stack, 0).top, first.bottom);
    // The first page is active, so the second caption sits at the bottom and the page ends one
    // pixel above it.
    EXPECT_EQ(PageWindowRect(stack, 0).bottom, second.top - 1);
    EXPECT_TRUE(bar.GetCustomPage(0)->IsWindowVisible());
    // The last caption shows inside the frame, at the bar's bottom.
    CRect last = second;
    stack->ClientToScreen(&last);
    const CRect frameClient = ClientOnScreen(m_frame);
    // A bar taller than the frame's client area would push its last caption out of sight, although
    // the checks within the bar still held.
    EXPECT_TRUE(frameClient.PtInRect(last.CenterPoint())) << last.top << " " << frameClient.bottom;
    EXPECT_EQ(last.bottom, ClientOnScreen(&bar).bottom);
}

namespace {

// Counts the thread's top-level windows and the windows below them at any depth, since
// EnumChildWindows goes down to grandchildren too. A hidden page left behind by a load shows up
// here even when no tab knows it.
int ThreadWindowCount()
{
    int count = 0;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND top, LPARAM counter) -> BOOL {
            // The callbacks have no captures, so the address of the count travels through the
            // LPARAM of both enumerations. Both return TRUE, because FALSE would end the count
            // early.
            ++*reinterpret_cast<int*>(counter);
            ::EnumChildWindows(
                top,
                [](HWND, LPARAM inner) -> BOOL {
                    ++*reinterpret_cast<int*>(inner);
                    return TRUE;
                },
                counter);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace

// Found by reading mutated copies of the toolkit's own records back: every
// load made its pages anew beside those of the load before, and damaged
// records made pages no tab showed; each load left a page's windows alive.
// The shapes are built from the bar's own record of two pages.
TEST_F(StackBarTest, EachLoadOfAStoredPagesRecordLeavesTheBarWithItsPagesOnly)
{
    // The record has 38 bytes: the count at 0, the first id at 4, its caption at 8, the second id
    // at 20 and its caption at 24. The copies below overwrite single numbers at these places and
    // keep the rest.
    ZYSPStackBarPages two;
    two.pages = {{61440, L"Mail"}, {61441, L"Notes"}};
    const Bytes whole = Stored([&](CArchive& ar) { two.Write(ar); });
    Bytes twice = whole;   // the second page names the first one's id
    // Counts back from the end: 38 less 4 for the id and 14 for the caption "Notes" is 20, where
    // the second id begins.
    std::copy_n(Int32(61440).begin(), 4, twice.begin() + static_cast<long>(whole.size() - 4 - Caption(L"Notes").size()));
    Bytes tooMany = whole;
    std::copy_n(Int32(kZYSPCustomPageIdCount + 1).begin(), 4, tooMany.begin());
    Bytes noControlId = whole;
    std::copy_n(Int32(-1).begin(), 4, noControlId.begin() + 4);
    // A doubled id, a count too large or an id out of range gives no page at all, even where the
    // first page was good by itself. A record that just ends too soon keeps the page before the
    // cut.
    const struct {
        const char* name;
        Bytes bytes;
        int pages;
    } cases[] = {
        {"the whole record", whole, 2},
        {"one page met twice", twice, 0},
        {"more pages than page ids", tooMany, 0},
        {"a page id that is no control id", noControlId, 0},
        {"a record cut short", Bytes(whole.begin(), whole.end() - 4), 1},
    };
    UINT id = 400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key uses the bar's id before it is raised on the next line, so the load with -1
        // finds the record under the bar's own id. New ids keep the cases apart.
        StorePages(PagesKey(static_cast<int>(id), -1), c.bytes);
        CZYSPStackBar* bar = NewStackBar(id++, ZYSP_PANE_STYLE);
        ASSERT_NE(bar, nullptr);
        // Taken with the bar in place but without pages, as the measure for the records that must
        // make none.
        const int bare = ThreadWindowCount();
        int afterFirst = 0;
        // The first load sets the number of windows and two more must not change it. Growth by a
        // page's windows would mean that the old pages stayed beside the new ones.
        for (int load = 0; load < 3; ++load) {
            EXPECT_TRUE(bar->LoadState(WorkspacePath(), -1, -1));
            PumpPending();
            EXPECT_EQ(bar->GetCustomPageCount(), c.pages);
            EXPECT_EQ(bar->GetTabsNum(), c.pages);
            if (load == 0)
                afterFirst = ThreadWindowCount();
            EXPECT_EQ(ThreadWindowCount(), afterFirst) << "load " << load;
        }
        // A refused record must not leave windows that were made before the refusal.
        if (c.pages == 0)
            EXPECT_EQ(afterFirst, bare);
        // The cases reuse the id 61440 and the earlier bars live on until TearDown, so the marks
        // are removed between them.
        ZYSPClearCustomPageIds();
    }
}

// A page dragged out of a fixed stack bar floats in a frame of its own; a
// drag of that frame back over the bar, or a double click on its caption,
// makes it the bar's last page again, shown and under its caption.
TEST_F(StackBarTest, AFloatingPageGoesBackToItsBarByTheMouseAndByADoubleClick)
{
    StorePages(PagesKey(205, -1), Concat({Int32(2), Int32(61454), Caption(L"Left"), Int32(61455), Caption(L"Right")}));
    CZYSPStackBar* bar = NewStackBar(205, ZYSP_CBRS_RESIZE);
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->CanFloat());
    ASSERT_TRUE(bar->LoadState(WorkspacePath(), -1, -1));
    ASSERT_EQ(bar->GetTabsNum(), 2);
    CZYSPStackWnd* stack = StackOf(bar);
    CZYSPStackBarPane* page = bar->GetCustomPage(0);
    const HWND wrapper = page->GetParent()->GetSafeHwnd();

    // The mouse as a user moves it: the cursor goes there and the window that
    // holds the capture (else fallback) hears of it.
    const auto mouse = [](UINT message, CPoint screen, CWnd* fallback) {
        ::SetCursorPos(screen.x, screen.y);
        // The capture is looked up for each message, because a drag that turns into a floating
        // frame can pass it from the stack window to another one.
        const HWND capture = ::GetCapture();
        const HWND window = capture ? capture : fallback->GetSafeHwnd();
        CPoint client = screen;
        ::ScreenToClient(window, &client);
        ::SendMessageW(window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, PointParam(client));
    };
    const CPoint away(ClientAreaOnScreen().right - 60, ClientAreaOnScreen().bottom - 60);
    // Page "Left" dragged from its caption and let go away from the bar.
    const auto dragOut = [&] {
        // The tab is looked up by handle each time: the page is the first tab on the first drag
        // and the last one on the second.
        CRect caption = CaptionRect(stack, stack->GetTabFromHwnd(wrapper));
        stack->ClientToScreen(&caption);
        mouse(WM_LBUTTONDOWN, caption.CenterPoint(), stack);
        mouse(WM_MOUSEMOVE, away, stack);
        // A second move four pixels further on reaches whichever window has the capture after the
        // first.
        mouse(WM_MOUSEMOVE, away + CPoint(4, 4), stack);
        mouse(WM_LBUTTONUP, away + CPoint(4, 4), stack);
        PumpPending();
        // A floating wrapper has the mini frame as its parent. Still in the bar, its parent is of
        // another class and the cast gives null, which tells the caller that nothing floated.
        return DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, CWnd::FromHandlePermanent(::GetParent(wrapper)));
    };
    // The count alone would not do: the page has to be the second tab, active, visible and under
    // its own caption "Left", not the one of the page that stayed.
    const auto backAsLastPage = [&] {
        const int index = stack->GetTabFromHwnd(wrapper);
        CString label;
        stack->GetTabLabel(1, label);
        return bar->GetTabsNum() == 2 && index == 1 && stack->GetActiveTab() == 1 && label == L"Left" &&
               ::IsWindowVisible(wrapper);
    };

    bool floated = false, dropped = false, doubleClicked = false;
    // The lambda returns true even when the page did not float, so this assertion speaks for the
    // foreground alone and the three flags report the steps.
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        CZYSPMiniFrameWnd* frame = dragOut();
        // The bar is down to one page, and the page remembers which bar it left, which is how it
        // can find its way back.
        floated = frame && bar->GetTabsNum() == 1 && page->GetSourceBar() == bar;
        if (!frame)
            return true;
        // The floating frame's caption taken and let go over the bar.
        const CRect outside = ScreenRect(frame);
        // Eight pixels below the frame's upper edge, on its caption.
        mouse(WM_LBUTTONDOWN, CPoint(outside.CenterPoint().x, outside.top + 8), frame);
        const CPoint over = ScreenRect(bar).CenterPoint();
        for (int step = 0; step < 4; ++step)
            mouse(WM_MOUSEMOVE, over + CPoint(step, step), frame);
        mouse(WM_LBUTTONUP, over + CPoint(3, 3), frame);
        PumpPending();
        dropped = backAsLastPage();

        // Floats the page a second time, now from the last tab, so that the double click starts
        // from the same state as the drag did.
        frame = dragOut();
        if (!frame)
            return true;
        const CRect caption = ScreenRect(frame);
        CPoint click(caption.CenterPoint().x, caption.top + 8);
        frame->ScreenToClient(&click);
        // The full sequence of a double click, in the order Windows sends it: the first press and
        // release, then the double-click message in place of the second press, and a release.
        frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(click));
        frame->SendMessage(WM_LBUTTONUP, 0, PointParam(click));
        frame->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, PointParam(click));
        frame->SendMessage(WM_LBUTTONUP, 0, PointParam(click));
        PumpPending();
        doubleClicked = backAsLastPage();
        return true;
    }));
    EXPECT_TRUE(floated) << "the page did not float out of its bar";
    EXPECT_TRUE(dropped) << "let go over its bar, the page did not go back";
    EXPECT_TRUE(doubleClicked) << "double-clicked, the page did not go back";
}
