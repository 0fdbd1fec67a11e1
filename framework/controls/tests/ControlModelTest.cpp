// The control model on real windows: wrappers forwarding to implementations
// from the factory, the shared window operations, fonts, scrolling and the
// context menu of a control inside a frame.

#include "framework/controls/ContextMenu.h"
#include "framework/controls/Control.h"
#include "framework/controls/ControlsFactory.h"
#include "framework/controls/CtrlImpWin.h"
#include "framework/tests/DialogTemplate.h"
#include "framework/tests/TestResource.h"
#include "classlib/tests/WindowWaiting.h"

#include "base/graphics/FontData.h"
#include "base/graphics/GdiPlus.h"
#include "classlib/Controls.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The tests put the plain wrapper over real windows and check both directions: calls on the
// wrapper must change the window, and the window's state must come back through the wrapper.
// Lifetime is the other thread. An implementation owns the font it makes but not the window it
// covers, so detaching, attaching anew or releasing deletes the former and leaves the latter. The
// scrolling and menu tests use small recording windows to show which messages arrive and where.
const WORD IDC_FIRST = 101;
const WORD IDC_SECOND = 102;

std::vector<TestDialogItem> TwoStatics()
{
    return {
        {L"STATIC", L"first", IDC_FIRST, SS_LEFT, 5, 5, 80, 12},
        {L"STATIC", L"second", IDC_SECOND, SS_LEFT, 5, 25, 80, 12},
    };
}

// Null means either no implementation or one that is not a Windows implementation; dynamic_cast
// gives null for both.
HWND WindowOf(const CQVControl& control)
{
    auto* imp = dynamic_cast<CQVCtrlImpWin*>(control.GetImp());
    return imp ? imp->GetHwnd() : nullptr;
}

// Goes through direct children only; windows nested deeper are not counted.
int CountChildren(HWND hWnd)
{
    int count = 0;
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        ++count;
    return count;
}

TEST(ControlModelTest, AttachTwiceKeepsOneImplementationOverTheSecondWindow)
{
    // GDI+ has to be running before the font data is created.
    ASSERT_TRUE(StartupGdiPlus());
    CTestDialog dialog(TwoStatics());
    ASSERT_TRUE(dialog.Created());
    CQVFontData font;
    ASSERT_TRUE(font.CreateWithFallback(L"Arial", 14, 0));

    CQVControl control;
    control.Attach(dialog.Item(IDC_FIRST));
    ASSERT_EQ(WindowOf(control), dialog.Item(IDC_FIRST));
    control.SetFont(font);
    // Taken while the first implementation is alive, to ask after the next Attach whether GDI
    // still knows the handle.
    HFONT firstFont = dynamic_cast<CQVCtrlImpWin*>(control.GetImp())->GetFont();
    ASSERT_NE(firstFont, nullptr);

    control.Attach(dialog.Item(IDC_SECOND));
    EXPECT_EQ(WindowOf(control), dialog.Item(IDC_SECOND));
    // The first implementation went with its font; its window stays.
    EXPECT_EQ(::GetObjectType(firstFont), 0u);
    EXPECT_TRUE(::IsWindow(dialog.Item(IDC_FIRST)));

    // Only the second window may change. If the first text changed too, the wrapper would still be
    // reaching the window it left.
    control.SetText(L"changed");
    wchar_t first[32], second[32];
    ::GetWindowTextW(dialog.Item(IDC_FIRST), first, 32);
    ::GetWindowTextW(dialog.Item(IDC_SECOND), second, 32);
    EXPECT_STREQ(first, L"first");
    EXPECT_STREQ(second, L"changed");

    control.Detach();
    EXPECT_EQ(control.GetImp(), nullptr);
    EXPECT_TRUE(::IsWindow(dialog.Item(IDC_SECOND)));
}

TEST(ControlModelTest, BaseWrapperCreateMakesNoWindow)
{
    CTestDialog dialog(TwoStatics());
    ASSERT_TRUE(dialog.Created());
    int before = CountChildren(dialog);
    CQVControl control;
    EXPECT_FALSE(control.Create(0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 40, 20}, &dialog, 77));
    EXPECT_EQ(control.GetImp(), nullptr);
    // Create reporting failure is not enough: the child count shows that no stray window was left
    // in the dialog.
    EXPECT_EQ(CountChildren(dialog), before);
}

TEST(ControlModelTest, GenericWindowCarriesItsIdAndOutlivesItsImplementation)
{
    CTestDialog dialog(TwoStatics());
    ASSERT_TRUE(dialog.Created());
    CQVCtrlImp* imp = GetControlsFactory()->CreateGenericWindow(0, WS_CHILD | WS_VISIBLE, RECT{10, 60, 90, 80},
                                                                &dialog, 4321);
    ASSERT_NE(imp, nullptr);
    HWND hWnd = dynamic_cast<CQVCtrlImpWin*>(imp)->GetHwnd();
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(hWnd), 4321);
    EXPECT_EQ(::GetParent(hWnd), dialog.m_hWnd);
    wchar_t className[16];
    ::GetClassNameW(hWnd, className, 16);
    // Window class names ignore case, hence the comparison without it.
    EXPECT_EQ(_wcsicmp(className, L"Static"), 0);
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    // The rectangle is given by its edges, not as position and size: 90 - 10 = 80 wide and 80 - 60
    // = 20 high.
    EXPECT_EQ(rect.right - rect.left, 80);
    EXPECT_EQ(rect.bottom - rect.top, 20);
    // A second window from the same implementation would be lost.
    EXPECT_FALSE(imp->Create(0, WS_CHILD, RECT{0, 0, 5, 5}, &dialog, 4322));
    EXPECT_EQ(::GetDlgItem(dialog, 4322), nullptr);

    // Releasing deletes the implementation only. The window is a child of the dialog and lives on
    // with it.
    GetControlsFactory()->Release(imp);
    EXPECT_TRUE(::IsWindow(hWnd));
}

TEST(ControlModelTest, SetFontTwiceLeavesOneFontDeletedWithTheImplementation)
{
    ASSERT_TRUE(StartupGdiPlus());
    CTestDialog dialog(TwoStatics());
    ASSERT_TRUE(dialog.Created());
    CQVFontData small, large;
    ASSERT_TRUE(small.CreateWithFallback(L"Arial", 12, 0));
    ASSERT_TRUE(large.CreateWithFallback(L"Arial", 20, kFontBold));
    // Counted after both font data objects exist, so the difference at the end is due to the
    // control alone.
    DWORD gdiObjectsBefore = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);

    CQVControl control;
    control.Attach(dialog.Item(IDC_FIRST));
    auto* imp = dynamic_cast<CQVCtrlImpWin*>(control.GetImp());
    ASSERT_NE(imp, nullptr);
    control.SetFont(small);
    HFONT firstFont = imp->GetFont();
    ASSERT_NE(firstFont, nullptr);
    // The window must be using the very handle that the implementation owns, or deleting that
    // handle later would not match what the window draws with.
    EXPECT_EQ((HFONT)::SendMessageW(dialog.Item(IDC_FIRST), WM_GETFONT, 0, 0), firstFont);

    control.SetFont(large);
    HFONT secondFont = imp->GetFont();
    ASSERT_NE(secondFont, nullptr);
    EXPECT_EQ(::GetObjectType(secondFont), (DWORD)OBJ_FONT);
    if (secondFont != firstFont) {  // a handle may be reused once freed
        EXPECT_EQ(::GetObjectType(firstFont), 0u);
    }
    EXPECT_EQ((HFONT)::SendMessageW(dialog.Item(IDC_FIRST), WM_GETFONT, 0, 0), secondFont);
    LOGFONTW logFont{};
    ASSERT_TRUE(::GetObjectW(secondFont, sizeof logFont, &logFont));
    // Bold was asked for only in the second font, so the weight shows that the new data was used.
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);

    control.Detach();
    EXPECT_EQ(::GetObjectType(secondFont), 0u);
    // The count is back at its start, so neither SetFont call leaves a font behind, even where the
    // handle check above was skipped because of reuse.
    EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), gdiObjectsBefore);
}

// A window with both scroll bars that records the scroll requests it gets.
class CScrollRecorder : public CWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> requests;
    // Packs the code and position back together as they stood in the message's wParam, so a test
    // can compare both in one value.
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar*) { requests.push_back({WM_HSCROLL, MAKEWPARAM(code, pos)}); }
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar*) { requests.push_back({WM_VSCROLL, MAKEWPARAM(code, pos)}); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScrollRecorder, CWnd)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

TEST(ControlModelTest, ScrollingGoesThroughTheWindowsBars)
{
    CWnd frame;
    ASSERT_TRUE(CreateTopLevel(frame));
    CScrollRecorder pane;
    ASSERT_TRUE(CreateChild(pane, frame, 5, nullptr, WS_HSCROLL | WS_VSCROLL, RECT{0, 0, 150, 100}));
    // Range 0 to 50, page 10, position 12 for the vertical bar. The horizontal bar gets 5 to 80
    // and 30, so reading the wrong bar shows in every number.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS | SIF_PAGE, 0, 50, 10, 12, 0};
    ::SetScrollInfo(pane, SB_VERT, &info, FALSE);
    info.nMin = 5;
    info.nMax = 80;
    info.nPos = 30;
    ::SetScrollInfo(pane, SB_HORZ, &info, FALSE);

    CQVControl control;
    control.Attach(pane);
    EXPECT_EQ(control.GetScrollPos(true), 12);
    EXPECT_EQ(control.GetScrollPos(false), 30);
    struct {
        bool vertical;
        int position, minimum, maximum;
    } const cases[] = {{true, 12, 0, 50}, {false, 30, 5, 80}};
    for (const auto& c : cases) {
        // Starting values that neither bar holds, so an out-parameter left unwritten is noticed.
        int minimum = -1, maximum = -1, extra = -7;
        EXPECT_EQ(control.GetScrollRange(c.vertical, minimum, maximum, extra), c.position) << c.vertical;
        EXPECT_EQ(minimum, c.minimum) << c.vertical;
        EXPECT_EQ(maximum, c.maximum) << c.vertical;
        EXPECT_EQ(extra, -7) << "only the scroll-bar kind writes it";
    }

    control.SetScrollPos(true, 17);
    control.SetScrollPos(false, 23);
    // Checked without pumping, so the requests must have been sent, not posted. Setting a position
    // acts like a user dropping the thumb: the window is asked to scroll and decides for itself.
    ASSERT_EQ(pane.requests.size(), 2u);
    EXPECT_EQ(pane.requests[0].first, (UINT)WM_VSCROLL);
    EXPECT_EQ(pane.requests[0].second, MAKEWPARAM(SB_THUMBPOSITION, 17));
    EXPECT_EQ(pane.requests[1].first, (UINT)WM_HSCROLL);
    EXPECT_EQ(pane.requests[1].second, MAKEWPARAM(SB_THUMBPOSITION, 23));
}

TEST(ControlModelTest, CommonOperationsReachTheWindow)
{
    CTestDialog dialog({{L"EDIT", L"", IDC_FIRST, WS_BORDER | WS_TABSTOP, 5, 5, 80, 12},
                        {L"EDIT", L"", IDC_SECOND, WS_BORDER | WS_TABSTOP, 5, 25, 80, 12}});
    ASSERT_TRUE(dialog.Created());
    HWND hEdit = dialog.Item(IDC_FIRST);
    CQVControl control;
    control.Attach(hEdit);

    control.SetText(L"hello");
    CString text;
    control.GetText(text);
    EXPECT_STREQ(text.GetString(), L"hello");

    control.Enable(false);
    EXPECT_FALSE(control.IsEnabled());
    control.Enable(true);
    EXPECT_TRUE(control.IsEnabled());

    control.Show(false);
    EXPECT_FALSE(control.IsVisible());
    control.Show(true);
    EXPECT_TRUE(control.IsVisible());

    ::SetFocus(dialog.Item(IDC_SECOND));
    EXPECT_FALSE(control.HasFocus());
    // Like the Windows function, SetFocus returns the window that had the focus before.
    EXPECT_EQ(control.SetFocus(), dialog.Item(IDC_SECOND));
    EXPECT_TRUE(control.HasFocus());

    // The rectangle is in the parent's client coordinates. GetWindowRect answers in screen
    // coordinates, so the result is mapped back into the dialog before comparing.
    control.SetWindowRect(RECT{12, 40, 112, 64});
    RECT rect;
    ::GetWindowRect(hEdit, &rect);
    ::MapWindowPoints(nullptr, dialog, (LPPOINT)&rect, 2);
    EXPECT_EQ(rect.left, 12);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.right, 112);
    EXPECT_EQ(rect.bottom, 64);
    RECT client{};
    control.GetClientRect(&client);
    RECT expected;
    ::GetClientRect(hEdit, &expected);
    EXPECT_TRUE(::EqualRect(&client, &expected));
    control.GetClientRect(nullptr);  // no rectangle, no fault
}

// A frame that keeps the commands it receives.
class CCommandFrame : public CWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the base class handles it, so the command counts whatever the base does
        // with it.
        commands.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

TEST(ControlModelTest, ContextMenuCommandReachesTheFrameAboveThePane)
{
    // Three levels are needed: the menu's owner is the control, its parent is the pane, and the
    // command has to pass the pane to arrive at this frame.
    CCommandFrame frame;
    ASSERT_TRUE(CreateTopLevel(frame, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    CWnd pane;
    ASSERT_TRUE(CreateChild(pane, frame, 10, nullptr, 0, RECT{0, 0, 200, 150}));
    CQVCtrlImp* imp = GetControlsFactory()->CreateGenericWindow(0, WS_CHILD | WS_VISIBLE, RECT{10, 10, 80, 40},
                                                                &pane, 11);
    ASSERT_NE(imp, nullptr);
    CQVControl control;
    // Attached while the creating implementation still exists. Releasing that one next leaves the
    // window in place for the wrapper.
    control.Attach(dynamic_cast<CQVCtrlImpWin*>(imp)->GetHwnd());
    GetControlsFactory()->Release(imp);
    ASSERT_TRUE(PointerAway());
    ASSERT_TRUE(BringToForeground(frame.GetSafeHwnd()));

    // Once the menu shows, the keys a user presses choose its first item.
    CWindowClassWatcher watcher(::GetCurrentThreadId(), L"#32768", [](HWND hMenu) {
        ::PostMessageW(hMenu, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(hMenu, WM_KEYDOWN, VK_RETURN, 0);
    });
    POINT at{20, 20};
    ::ClientToScreen(WindowOf(control), &at);
    // Showing a menu runs its own message loop and returns only once the menu closes, so the
    // watcher has to be set up beforehand to press the keys from within.
    EXPECT_TRUE(TrackContextMenu(IDR_TEST_CONTEXT_MENU, at.x, at.y, WindowOf(control)));
    EXPECT_TRUE(watcher.Found());
    // Pumps because the command may still be waiting in the queue when the call returns.
    EXPECT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
    // Comparing the whole list also rules out a command delivered twice.
    EXPECT_EQ(frame.commands, (std::vector<UINT>{ID_TEST_CONTEXT_FIRST}));
}

TEST(ControlModelTest, ContextMenuWithoutResourceOrOwnerShowsNothing)
{
    CWnd frame;
    ASSERT_TRUE(CreateTopLevel(frame));
    EXPECT_FALSE(TrackContextMenu(9999, 0, 0, frame));
    // The resource is the valid one here, so only the missing owner can cause the failure; the
    // line before has it the other way round.
    EXPECT_FALSE(TrackContextMenu(IDR_TEST_CONTEXT_MENU, 0, 0, nullptr));
}

}  // namespace
