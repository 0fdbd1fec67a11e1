// The root and movable bars on real windows: styles and alignment, owner
// routing of commands and notifications, idle update, help hit tests,
// layout sizes, inside rectangles, deferred moves, context menus and drags.

#include "BarTestResource.h"
#include "BarTestSupport.h"
#include "MemoryCanvas.h"

#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include "classlib/Archive.h"
#include "classlib/Controls.h"
#include "classlib/MemFile.h"

#include <gtest/gtest.h>

#include <windowsx.h>

namespace {

// Records the commands and notifications that reach it.
class COwnerWnd : public CWnd {
public:
    // One message that arrived. The code is the notification code for commands and notifications,
    // and the low 32 bits of lParam for a popup-menu request.
    struct Received {
        UINT message;
        WPARAM wParam;
        UINT code;
    };
    std::vector<Received> received;

    // Records first and then passes the message on, so the window behaves as usual. The code of a
    // WM_NOTIFY is copied at once, because its header belongs to the sender and need not outlive
    // the call.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            received.push_back({message, wParam, HIWORD(wParam)});
        else if (message == WM_NOTIFY)
            received.push_back({message, wParam, reinterpret_cast<NMHDR*>(lParam)->code});
        else if (message == ZYSTOOLBAR_POPUPMENU)
            received.push_back({message, wParam, static_cast<UINT>(lParam)});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A bar that handles one command in its own map.
class CCommandBar : public CZYSPControlBar {
public:
    int handled = 0;
    afx_msg void OnOwnCommand() { ++handled; }
    DECLARE_MESSAGE_MAP()
};

// Only CCommandBar's map has an entry for this id, so whether the owner sees it tells where the
// command was handled.
constexpr UINT kOwnCommand = 4321;

// Commands without an entry here go on to the map of CZYSPControlBar.
BEGIN_MESSAGE_MAP(CCommandBar, CZYSPControlBar)
    ON_COMMAND(kOwnCommand, OnOwnCommand)
END_MESSAGE_MAP()

class ControlBarTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateFrame(m_frame)); }
    // The bars are locals of the test bodies, so they are gone by the time the frame is destroyed.
    // The handle is null if creating the frame failed.
    void TearDown() override
    {
        if (m_frame.m_hWnd)
            m_frame.DestroyWindow();
    }

    CKeptFrame m_frame;
};

} // namespace

TEST_F(ControlBarTest, AlignmentComesFromTheStyleAndSetAlignmentKeepsOtherBits)
{
    CRecordingBar bar;
    // CBRS_GRIPPER has the same bit value as WS_DLGFRAME, so it must be kept out of the window
    // style, or Windows would draw a dialog frame around the bar.
    ASSERT_TRUE(CreateBar(bar, m_frame, 100, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_GRIPPER | CBRS_TOOLTIPS));
    EXPECT_EQ(bar.GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_TOP));
    EXPECT_TRUE(bar.IsHorizontal());

    const DWORD before = bar.GetBarStyle();
    bar.SetAlignment(CBRS_ALIGN_LEFT);
    EXPECT_EQ(bar.GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    // With the alignment bits masked out, border, gripper and tooltip bits have to be the same as
    // before.
    EXPECT_EQ(bar.GetBarStyle() & ~CBRS_ALIGN_ANY, before & ~CBRS_ALIGN_ANY);
    EXPECT_FALSE(bar.IsHorizontal());
    // One change is reported once, and with the new style already in place.
    ASSERT_EQ(bar.m_alignmentChanges.size(), 1u);
    EXPECT_EQ(bar.m_alignmentChanges[0], bar.GetBarStyle());

    // The gripper bit is the bar's, not a dialog frame of the window.
    EXPECT_FALSE(bar.GetStyle() & WS_DLGFRAME);
}

// Each flag alone switches on its own capability and no other, and 0x1F has all four of them.
// AllowFloating gives the same answer as CanFloat.
TEST_F(ControlBarTest, CapabilitiesFollowTheControlBarStyle)
{
    struct Case {
        DWORD style;
        BOOL canFloat, canAutoHide, canResize, canClose;
    };
    const Case cases[] = {
        {0, FALSE, FALSE, FALSE, FALSE},
        {ZYSP_CBRS_FLOAT, TRUE, FALSE, FALSE, FALSE},
        {ZYSP_CBRS_AUTOHIDE, FALSE, TRUE, FALSE, FALSE},
        {ZYSP_CBRS_RESIZE, FALSE, FALSE, TRUE, FALSE},
        {ZYSP_CBRS_CLOSE, FALSE, FALSE, FALSE, TRUE},
        {0x1F, TRUE, TRUE, TRUE, TRUE},
    };
    // A new id for every bar, as they share one parent frame.
    UINT id = 200;
    for (const Case& c : cases) {
        CZYSPControlBar bar;
        ASSERT_TRUE(CreateBar(bar, m_frame, id++, CBRS_TOP, c.style));
        EXPECT_EQ(bar.GetControlBarStyle(), c.style);
        EXPECT_EQ(bar.CanFloat(), c.canFloat) << c.style;
        EXPECT_EQ(bar.AllowFloating(), c.canFloat) << c.style;
        EXPECT_EQ(bar.CanAutoHide(), c.canAutoHide) << c.style;
        EXPECT_EQ(bar.CanBeResized(), c.canResize) << c.style;
        EXPECT_EQ(bar.CanBeClosed(), c.canClose) << c.style;
    }
}

TEST_F(ControlBarTest, WindowClassNamesTheBarKind)
{
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 101));
    wchar_t className[128] = {};
    ::GetClassNameW(bar.m_hWnd, className, 128);
    CString expected;
    // The name is made of the values the class is registered with: instance, class style, cursor
    // and background, all in hex. The handles are cut to 32 bits to match, and COLOR_BTNFACE + 1
    // is the usual way to give a system colour as a class brush.
    expected.Format(L"ZYSControlBar:%x:%x:%x:%x", static_cast<UINT>(reinterpret_cast<UINT_PTR>(AfxGetInstanceHandle())),
                    CS_DBLCLKS, static_cast<UINT>(reinterpret_cast<UINT_PTR>(::LoadCursorW(nullptr, IDC_ARROW))),
                    COLOR_BTNFACE + 1);
    EXPECT_STREQ(className, expected.GetString());
    EXPECT_TRUE(::GetClassLongW(bar.m_hWnd, GCL_STYLE) & CS_DBLCLKS);
    EXPECT_TRUE(bar.GetStyle() & WS_CLIPSIBLINGS);
    EXPECT_TRUE(bar.GetStyle() & WS_CLIPCHILDREN);
    EXPECT_EQ(bar.GetID(), 101u);
    // With no owner set, the parent frame is both dock site and owner.
    EXPECT_EQ(bar.GetDockSiteFrame(), &m_frame);
    EXPECT_EQ(bar.GetOwner(), &m_frame);
}

TEST_F(ControlBarTest, IsVisibleAnswersTheRecentStateWhileALayoutIsRestored)
{
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 102));
    // The window is showing while the archive will say hidden, so the two sources of IsVisible can
    // be told apart.
    ASSERT_TRUE(bar.GetStyle() & WS_VISIBLE);

    // The recent state comes from an archive: alignment bits, then visibility.
    CMemFile file;
    {
        // The inner block ends the archive, and with it flushes its buffer, before the file is
        // rewound.
        CArchive ar(&file, CArchive::store);
        ar << static_cast<DWORD>(CBRS_ALIGN_BOTTOM) << static_cast<DWORD>(0);
    }
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        bar.Serialize(ar);
    }
    // Loading changes the recent state and the alignment, but does not hide the window.
    EXPECT_FALSE(bar.GetRecentVisibleState());
    EXPECT_TRUE(bar.GetBarStyle() & CBRS_ALIGN_BOTTOM);

    EXPECT_TRUE(bar.IsVisible());
    // The flag is static and so affects other bars too. The answer is kept in a local and the flag
    // put back before anything is checked.
    CZYSPDockManager::m_bRestoringDockState = TRUE;
    const BOOL whileRestoring = bar.IsVisible();
    CZYSPDockManager::m_bRestoringDockState = FALSE;
    EXPECT_FALSE(whileRestoring);
    EXPECT_TRUE(bar.IsVisible());

    // Outside a restore the window itself decides.
    bar.ShowWindow(SW_HIDE);
    EXPECT_FALSE(bar.IsVisible());
}

TEST_F(ControlBarTest, SerializeStoresAlignmentAndVisibility)
{
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 103, CBRS_ALIGN_RIGHT | CBRS_GRIPPER));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        bar.Serialize(ar);
    }
    ASSERT_EQ(file.GetLength(), 8u);
    BYTE bytes[8] = {};
    file.SeekToBegin();
    file.Read(bytes, 8);
    // Two DWORDs, lowest byte first: 0x4000 is CBRS_ALIGN_RIGHT, and 1 means visible. The gripper
    // bit the bar was created with is not stored.
    const BYTE expected[8] = {0x00, 0x40, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(0, memcmp(bytes, expected, 8));
}

TEST_F(ControlBarTest, CommandsAndNotificationsFromAChildReachTheOwner)
{
    COwnerWnd owner;
    ASSERT_TRUE(CreateTopLevel(owner));
    CCommandBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 104));
    // The bar's parent is m_frame and its owner is another top-level window, so what the owner
    // records came by ownership and not through the parent.
    bar.SetOwner(&owner);

    CButton button;
    ASSERT_TRUE(button.Create(L"go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &bar, 55));
    // BM_CLICK makes the button send WM_COMMAND with BN_CLICKED to its parent, the bar, which has
    // no entry for 55 and hands it on.
    button.SendMessage(BM_CLICK);

    NMHDR header = {button.m_hWnd, 55, NM_CLICK};
    ::SendMessageW(bar.m_hWnd, WM_NOTIFY, 55, reinterpret_cast<LPARAM>(&header));

    // A command the bar's own map handles stays with the bar.
    ::SendMessageW(bar.m_hWnd, WM_COMMAND, kOwnCommand, 0);

    // Three messages were sent to the bar; the third was handled by its own map and must not
    // appear here.
    ASSERT_EQ(owner.received.size(), 2u);
    EXPECT_EQ(owner.received[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(LOWORD(owner.received[0].wParam), 55);
    EXPECT_EQ(owner.received[0].code, static_cast<UINT>(BN_CLICKED));
    EXPECT_EQ(owner.received[1].message, static_cast<UINT>(WM_NOTIFY));
    EXPECT_EQ(owner.received[1].wParam, 55u);
    EXPECT_EQ(owner.received[1].code, static_cast<UINT>(NM_CLICK));
    EXPECT_EQ(bar.handled, 1);
    owner.DestroyWindow();
}

TEST_F(ControlBarTest, IdleUpdateGoesToTheOwnerFrameOrTheBarsFrame)
{
    CRecordingBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 105));

    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    ASSERT_EQ(bar.m_updates.size(), 1u);
    // No owner was set, so the target is the parent frame, and wParam arrives as the disable flag.
    EXPECT_EQ(bar.m_updates[0].target, &m_frame);
    EXPECT_TRUE(bar.m_updates[0].disable);

    // An owner that is no frame: the frame the bar lives in.
    CWnd plainOwner;
    ASSERT_TRUE(CreateTopLevel(plainOwner));
    bar.SetOwner(&plainOwner);
    // The message answers 0 so that the idle walk over the windows goes on.
    EXPECT_EQ(bar.SendMessage(WM_IDLEUPDATECMDUI, FALSE), 0);
    ASSERT_EQ(bar.m_updates.size(), 2u);
    EXPECT_EQ(bar.m_updates[1].target, &m_frame);
    EXPECT_FALSE(bar.m_updates[1].disable);

    // An owner frame elsewhere is the target.
    CKeptFrame otherFrame;
    ASSERT_TRUE(CreateTopLevel(otherFrame));
    bar.SetOwner(&otherFrame);
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    ASSERT_EQ(bar.m_updates.size(), 3u);
    // The owner comes first if it is a frame itself, even though the bar's window sits in m_frame.
    EXPECT_EQ(bar.m_updates[2].target, &otherFrame);

    // A hidden bar is not updated.
    bar.ShowWindow(SW_HIDE);
    // The count below stays at 3, so a hidden bar drops the message before looking for a target.
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(bar.m_updates.size(), 3u);
    plainOwner.DestroyWindow();
    otherFrame.DestroyWindow();
}

TEST_F(ControlBarTest, HelpHitTestAnswersTheToolOrTheBar)
{
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 59392));
    CButton button;
    ASSERT_TRUE(button.Create(L"b", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &bar, 77));
    // The point lies on the button, so its id is answered with 0x10000 added, the help base for
    // commands.
    EXPECT_EQ(bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(5, 5)), 77 + 0x10000);
    // At x = 60 the point is past the 20-pixel button, so the bar answers for itself, with
    // 0x50000, the base for controls.
    EXPECT_EQ(bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(60, 5)), 59392 + 0x50000);

    CZYSPControlBar noId;
    ASSERT_TRUE(CreateBar(noId, m_frame, 0));
    // Without an id there is no help context to name, so the answer is plain 0 and not the bare
    // base.
    EXPECT_EQ(noId.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(60, 5)), 0);
}

// When stretched, the length along the bar is 32767, meaning as much as there is, and the other
// side is 0. No window is needed for this.
TEST(ControlBarLayout, CalcFixedLayoutStretchesAlongTheOrientation)
{
    struct Case {
        BOOL stretch, horizontal;
        CSize expected;
    };
    const Case cases[] = {
        {TRUE, TRUE, CSize(32767, 0)},
        {TRUE, FALSE, CSize(0, 32767)},
        {FALSE, TRUE, CSize(0, 0)},
        {FALSE, FALSE, CSize(0, 0)},
    };
    CZYSPBaseControlBar bar;
    for (const Case& c : cases)
        EXPECT_EQ(bar.CalcFixedLayout(c.stretch, c.horizontal), c.expected) << c.stretch << c.horizontal;
}

TEST_F(ControlBarTest, CalcInsideRectTakesBordersMarginsAndGripper)
{
    // What each border bit takes from each side, by orientation of the bar.
    struct BorderBit {
        // The order of the table gives each border its bit in the combination counter: 1 is left,
        // 2 top, 4 right, 8 bottom.
        DWORD bit;
        int dl, dt, dr, db;   // inward moves of left, top, right, bottom
    };
    const BorderBit borders[] = {
        {CBRS_BORDER_LEFT, 1, 0, 0, 0},
        {CBRS_BORDER_TOP, 0, 1, 0, 0},
        {CBRS_BORDER_RIGHT, 0, 0, 1, 0},
        {CBRS_BORDER_BOTTOM, 0, 0, 0, 1},
    };
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 106, CBRS_TOP, ZYSP_CBRS_FLOAT));
    // Four different margins, so that two swapped sides cannot go unnoticed.
    bar.SetBorders(3, 4, 5, 6);   // left, top, right, bottom margins

    int checked = 0;
    // All 16 sets of borders with both values of gripper, floating bit and orientation make 16 * 2
    // * 2 * 2 = 128 cases.
    for (DWORD combination = 0; combination < 16; ++combination) {
        for (BOOL gripper : {FALSE, TRUE}) {
            for (BOOL floatingBit : {FALSE, TRUE}) {
                for (BOOL horizontal : {TRUE, FALSE}) {
                    DWORD style = CBRS_ALIGN_TOP;
                    int l = 0, t = 0, r = 0, b = 0;
                    for (int i = 0; i < 4; ++i) {
                        if (combination & (1u << i)) {
                            style |= borders[i].bit;
                            l += borders[i].dl;
                            t += borders[i].dt;
                            r += borders[i].dr;
                            b += borders[i].db;
                        }
                    }
                    // The margins turn with the bar: on a vertical one the left side takes the top
                    // margin of 4, the top takes the left one of 3, and right and bottom swap in
                    // the same way.
                    if (horizontal) {
                        l += 3, t += 4, r += 5, b += 6;
                    } else {
                        l += 4, t += 3, r += 6, b += 5;
                    }
                    if (gripper)
                        style |= CBRS_GRIPPER;
                    if (floatingBit)
                        style |= CBRS_FLOATING;
                    // The gripper takes 7 pixels from the side where the bar begins, and only
                    // while the floating bit is off. A horizontal bar with a left border and a
                    // gripper loses 1 + 3 + 7 = 11 on the left, giving (11, 4, 195, 94).
                    if (gripper && !floatingBit)
                        (horizontal ? l : t) += 7;
                    bar.SetBarStyle(style);
                    CRect rect(0, 0, 200, 100);
                    bar.CalcInsideRect(rect, horizontal);
                    EXPECT_EQ(rect, CRect(l, t, 200 - r, 100 - b))
                        << "borders " << combination << " gripper " << gripper << " floating bit " << floatingBit
                        << " horizontal " << horizontal;
                    ++checked;
                }
            }
        }
    }
    // Makes sure that no loop was cut short.
    EXPECT_EQ(checked, 128);

    // Default margins: 6, 2, 6, 2.
    CZYSPControlBar plain;
    ASSERT_TRUE(CreateBar(plain, m_frame, 107, CBRS_ALIGN_TOP));
    CRect rect(0, 0, 100, 40);
    plain.CalcInsideRect(rect, TRUE);
    EXPECT_EQ(rect, CRect(6, 2, 94, 38));
}

TEST_F(ControlBarTest, DeferredMoveWhoseBatchFailsStillMovesTheBar)
{
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 108));

    // A batch that the system already ended makes every deferral fail.
    HDWP dead = ::BeginDeferWindowPos(1);
    ASSERT_NE(dead, nullptr);
    ASSERT_TRUE(::EndDeferWindowPos(dead));

    // The null answer tells the caller that the batch is lost, but the bar has been moved
    // directly, so its new place is not lost with it.
    EXPECT_EQ(bar.SetWindowPos(nullptr, 20, 30, 90, 24, SWP_NOZORDER | SWP_NOACTIVATE, dead), nullptr);
    CRect rect;
    bar.GetWindowRect(&rect);
    m_frame.ScreenToClient(&rect);
    // From (20, 30) with a size of 90 by 24, the far corner is at (110, 54).
    EXPECT_EQ(rect, CRect(20, 30, 110, 54));

    CRect target(40, 50, 140, 80);
    EXPECT_EQ(bar.MoveWindow(target, TRUE, dead), nullptr);
    bar.GetWindowRect(&rect);
    m_frame.ScreenToClient(&rect);
    EXPECT_EQ(rect, target);

    // A live batch defers the move until it ends.
    HDWP batch = ::BeginDeferWindowPos(1);
    CRect next(5, 6, 55, 36);
    // Deferring may return another handle than the one passed in, so the batch has to be carried
    // on and ended with the returned one.
    HDWP after = bar.MoveWindow(next, TRUE, batch);
    ASSERT_NE(after, nullptr);
    bar.GetWindowRect(&rect);
    m_frame.ScreenToClient(&rect);
    // The window is still at the old place, because nothing moves before the batch ends.
    EXPECT_EQ(rect, target);
    ASSERT_TRUE(::EndDeferWindowPos(after));
    bar.GetWindowRect(&rect);
    m_frame.ScreenToClient(&rect);
    EXPECT_EQ(rect, next);

    // Already there: nothing to do and the batch goes on unchanged.
    HDWP unchanged = ::BeginDeferWindowPos(1);
    // Getting the very same handle back lets a caller chain on without a special case for bars
    // that stay put.
    EXPECT_EQ(bar.MoveWindow(next, TRUE, unchanged), unchanged);
    ::EndDeferWindowPos(unchanged);
}

TEST_F(ControlBarTest, ContextMenuAsksTheDockSiteFrame)
{
    class CPopupFrame : public CKeptFrame {
    public:
        std::vector<std::pair<WPARAM, LPARAM>> requests;
        // Notes both parameters of a popup-menu request, then leaves the message to the frame's
        // normal handling.
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == ZYSTOOLBAR_POPUPMENU)
                requests.emplace_back(wParam, lParam);
            return CFrameWnd::WindowProc(message, wParam, lParam);
        }
    } frame;
    // The bar is created in this frame instead of the fixture's, since the request goes to the
    // frame that holds the bar.
    ASSERT_TRUE(CreateFrame(frame));
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, frame, 109));
    bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.m_hWnd), MAKELPARAM(120, 85));
    ASSERT_EQ(frame.requests.size(), 1u);
    // The request names the bar by its window handle and carries the point through unchanged.
    EXPECT_EQ(frame.requests[0].first, reinterpret_cast<WPARAM>(bar.m_hWnd));
    EXPECT_EQ(GET_X_LPARAM(frame.requests[0].second), 120);
    EXPECT_EQ(GET_Y_LPARAM(frame.requests[0].second), 85);
    // While toolbars are customised the bar asks for no menu.
    CZYSPToolBar::SetCustomizeMode(TRUE);
    bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.m_hWnd), MAKELPARAM(120, 85));
    // The mode is static and would reach into later tests, so it is switched off before the check.
    CZYSPToolBar::SetCustomizeMode(FALSE);
    EXPECT_EQ(frame.requests.size(), 1u);
    frame.DestroyWindow();
}

TEST_F(ControlBarTest, StretchAndResizeKeepToTheLimits)
{
    CRecordingBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 110, CBRS_TOP, ZYSP_CBRS_FLOAT, {10, 10, 110, 36}));
    // The window is 100 wide and the layout wants 120, which is where the deficit of 20 below
    // comes from.
    bar.m_fixedSize = CSize(120, 26);
    bar.UpdateDesiredRect();
    EXPECT_EQ(bar.GetDesiredRect(), CRect(10, 10, 130, 36));
    EXPECT_EQ(bar.GetLengthDeficit(), 20);
    // A width of 100 less the minimum of 1.
    EXPECT_EQ(bar.GetAvailableShrink(), 99);

    // Growing stops at the desired length; shrinking at the minimum size.
    EXPECT_EQ(bar.StretchBarBy(50), 20);
    CRect rect;
    bar.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 120);
    // From 120 down to the minimum of 1 is -119, however much more is asked.
    EXPECT_EQ(bar.StretchBarBy(-500), -119);
    bar.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 1);
    EXPECT_EQ(bar.StretchBarBy(0), 0);

    // To a screen rectangle, with the change in size.
    CSize change;
    bar.ResizeBar(change, CRect(100, 100, 200, 130), FALSE);
    // New size minus old: 100 - 1 = 99 in width and 30 - 26 = 4 in height.
    EXPECT_EQ(change, CSize(99, 4));
    bar.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(100, 100, 200, 130));

    // Below the minimum: a moved left edge keeps the right one, else the
    // left edge stays; the same for top and bottom.
    bar.m_minSize = CSize(40, 16);
    struct Case {
        CRect request;
        CRect expected;
    };
    // Each case starts from the rectangle the one before it left, so their order matters. In the
    // first, the left edge goes from 100 to 170 with the right one still at 200; 30 is under the
    // minimum of 40, so the left edge is set back to 160.
    const Case cases[] = {
        {CRect(170, 100, 200, 130), CRect(160, 100, 200, 130)},
        {CRect(160, 100, 180, 110), CRect(160, 100, 200, 116)},
        {CRect(160, 110, 200, 116), CRect(160, 100, 200, 116)},
    };
    for (const Case& c : cases) {
        bar.ResizeBar(change, c.request, FALSE);
        bar.GetWindowRect(&rect);
        EXPECT_EQ(rect, c.expected);
    }
    // Allowed below the minimum: taken as given.
    bar.ResizeBar(change, CRect(160, 120, 170, 125), TRUE);
    bar.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(160, 120, 170, 125));
}

TEST_F(ControlBarTest, PressAndEscapeStartAndEndADrag)
{
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 111, CBRS_TOP, ZYSP_CBRS_FLOAT));
    // The press alone starts the drag and captures the mouse; no movement is needed.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(bar.IsDragging());
    EXPECT_TRUE(bar.IsDragMode());
    EXPECT_EQ(::GetCapture(), bar.m_hWnd);
    // Ending a drag has to clear both flags and also let go of the capture, or mouse input would
    // keep going to the bar.
    bar.SendMessage(WM_CHAR, VK_ESCAPE, 1);
    EXPECT_FALSE(bar.IsDragging());
    EXPECT_FALSE(bar.IsDragMode());
    EXPECT_NE(::GetCapture(), bar.m_hWnd);

    // A bar that cannot float never starts a drag.
    CZYSPControlBar fixed;
    ASSERT_TRUE(CreateBar(fixed, m_frame, 112, CBRS_TOP, 0));
    fixed.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(fixed.IsDragging());
    // Completes the click, so that no press is left open on this bar.
    fixed.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));

    // Cancel mode ends a drag as well.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(bar.IsDragging());
    // Windows sends this when something else, such as a dialog, needs an end to a running capture.
    bar.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(bar.IsDragging());
    EXPECT_NE(::GetCapture(), bar.m_hWnd);
}

TEST_F(ControlBarTest, PaintsThroughTheActiveLook)
{
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 113, CBRS_ALIGN_TOP | CBRS_BORDER_ANY, 0, {0, 0, 40, 20}));

    // The background is the look's face fill over the clip box.
    MemoryCanvas canvas(40, 20, RGB(255, 0, 0));
    bar.DoPaint(&canvas.Dc());
    EXPECT_EQ(canvas.Get(0, 0), zyspGlobalData.buttonFaceColor);
    EXPECT_EQ(canvas.Get(39, 19), zyspGlobalData.buttonFaceColor);

    // The looks read the bar's own style and capabilities.
    const ZYSPBarFacts facts = ZYSPReadBar(&bar);
    EXPECT_EQ(facts.barStyle, bar.GetBarStyle());
    EXPECT_FALSE(facts.floating);
    EXPECT_FALSE(facts.canFloat);

    // A docked bar's borders are drawn and taken from the rectangle.
    CRect rect(0, 0, 40, 20);
    CZYSPVisualManager::GetInstance()->OnDrawBarBorder(&canvas.Dc(), &bar, rect);
    // With all four border bits set, each side moves in by one pixel, which leaves the look's
    // caller the area inside the borders.
    EXPECT_EQ(rect, CRect(1, 1, 39, 19));
}

TEST_F(ControlBarTest, ABarMadeFromADialogTemplate)
{
    CZYSPControlBar bar;
    // Has to be set before Create, which then builds the window and its controls from the template
    // instead of an empty bar.
    bar.SetDialogTemplate(MAKEINTRESOURCEW(IDD_TEST_BAR));
    ASSERT_TRUE(bar.Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 10, 10), &m_frame, 930,
                           ZYSP_CBRS_FLOAT));
    EXPECT_EQ(bar.GetDlgCtrlID(), 930);
    EXPECT_EQ(bar.GetDockSiteFrame(), &m_frame);
    EXPECT_EQ(bar.GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_TOP));
    CRect window;
    bar.GetWindowRect(&window);
    // The size kept as the template's is that of the window just created.
    EXPECT_EQ(bar.GetDialogTemplateSize(), window.Size());
    EXPECT_GT(window.Width(), 0);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(::GetClassLongPtrW(bar.m_hWnd, GCLP_HBRBACKGROUND)),
              ::GetSysColorBrush(COLOR_BTNFACE));
    // The template's init data filled the combo box.
    EXPECT_EQ(::SendDlgItemMessageW(bar.m_hWnd, IDC_BAR_COMBO, CB_GETCOUNT, 0, 0), 2);

    // Init data for a control the template lacks fails the creation.
    CZYSPControlBar bad;
    bad.SetDialogTemplate(MAKEINTRESOURCEW(IDD_TEST_BAR_BADINIT));
    EXPECT_FALSE(bad.Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 10, 10), &m_frame, 931));
    // The failure comes when the controls are being filled, so the window made by then must be
    // gone again.
    EXPECT_EQ(bad.m_hWnd, nullptr);
    // A template that does not exist as well.
    CZYSPControlBar missing;
    missing.SetDialogTemplate(MAKEINTRESOURCEW(399));
    EXPECT_FALSE(missing.Create(nullptr, WS_CHILD | CBRS_TOP, CRect(0, 0, 10, 10), &m_frame, 932));
}

TEST_F(ControlBarTest, PreTranslationGoesAlongTheOwnersFrames)
{
    // Notes each message it is asked about and claims only the one in takes; 0 claims none of
    // those used here.
    class CTranslatingFrame : public CKeptFrame {
    public:
        UINT takes = 0;
        std::vector<UINT> seen;
        BOOL PreTranslateMessage(MSG* msg) override
        {
            seen.push_back(msg->message);
            return msg->message == takes;
        }
    };
    CTranslatingFrame outer;
    ASSERT_TRUE(CreateFrame(outer));
    CTranslatingFrame inner;
    // The chain of owners is outer, inner, ownerChild, while the bar itself lives in m_frame,
    // which is no part of it.
    ASSERT_TRUE(inner.CreateEx(0, TestWndClass(), L"inner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &outer, 1));
    CWnd ownerChild;
    ASSERT_TRUE(CreateChild(ownerChild, inner, 2));
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 114));
    bar.SetOwner(&ownerChild);

    // The owner is no frame; its parent frame, then that one's, are asked.
    MSG msg = {bar.m_hWnd, WM_KEYDOWN, 'A', 0};
    outer.takes = WM_KEYDOWN;
    EXPECT_TRUE(bar.PreTranslateMessage(&msg));
    // Inner was asked although outer took the message, so the walk goes from the nearest frame
    // outwards and ends at the first that accepts.
    EXPECT_EQ(inner.seen.size(), 1u);
    EXPECT_EQ(outer.seen.size(), 1u);

    // Nobody takes a message that is no input either.
    outer.takes = 0;
    msg.message = WM_APP;
    EXPECT_FALSE(bar.PreTranslateMessage(&msg));
    // With no taker, both frames are asked once more and the bar answers FALSE.
    EXPECT_EQ(inner.seen.size(), 2u);
    EXPECT_EQ(outer.seen.size(), 2u);

    // While the bar's top-level frame is in context-help mode nobody is asked.
    outer.takes = WM_KEYDOWN;
    msg.message = WM_KEYDOWN;
    // The flag is put back before the checks, and the unchanged count shows that the frames were
    // passed over, not just refused.
    m_frame.m_bHelpMode = TRUE;
    const BOOL inHelpMode = bar.PreTranslateMessage(&msg);
    m_frame.m_bHelpMode = FALSE;
    EXPECT_FALSE(inHelpMode);
    EXPECT_EQ(outer.seen.size(), 2u);
    outer.DestroyWindow();
}

TEST_F(ControlBarTest, DesiredRectangleAndImmediateSize)
{
    CRecordingBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 115, CBRS_TOP, ZYSP_CBRS_FLOAT, {20, 30, 70, 50}));
    bar.m_fixedSize = CSize(90, 24);
    bar.UpdateDesiredRect();
    // The place comes from the window in its parent's coordinates, the size from the fixed layout:
    // 20 + 90 = 110 and 30 + 24 = 54.
    EXPECT_EQ(bar.GetDesiredRect(), CRect(20, 30, 110, 54));
    // Only the size changes; the top left corner stays.
    bar.SetDesiredSize(40, 10);
    EXPECT_EQ(bar.GetDesiredRect(), CRect(20, 30, 60, 40));
    CRect onScreen;
    bar.GetDesiredRectOnScreen(onScreen);
    CPoint origin(0, 0);
    m_frame.ClientToScreen(&origin);
    EXPECT_EQ(onScreen, CRect(20 + origin.x, 30 + origin.y, 60 + origin.x, 40 + origin.y));

    // The fixed layout's size is applied at once, the place kept.
    bar.AdjustSizeImmediate(FALSE);
    CRect window;
    bar.GetWindowRect(&window);
    m_frame.ScreenToClient(&window);
    // The size is 90 by 24 again, so it came from the fixed layout and not from the 40 by 10 set
    // above.
    EXPECT_EQ(window, CRect(20, 30, 110, 54));

    // What reaching a rectangle takes, never below the minimum size.
    bar.m_minSize = CSize(30, 12);
    // The differences to the current 90 by 24: 100 - 90 = 10 and 30 - 24 = 6.
    EXPECT_EQ(bar.GetResizeDelta(CRect(0, 0, 100, 30)), CSize(10, 6));
    // The request is first raised to the minimum of 30 by 12, giving 30 - 90 = -60 and 12 - 24 =
    // -12.
    EXPECT_EQ(bar.GetResizeDelta(CRect(0, 0, 5, 5)), CSize(-60, -12));
}

// For left and right the offset moves the bar along x, for top and bottom along y; a negative one
// goes left or up, and the size is kept.
TEST_F(ControlBarTest, MoveByAlignmentMovesAcrossTheSideAndTheSavedRectangle)
{
    struct Case {
        DWORD alignment;
        int offset;
        CPoint expected;
    };
    const Case cases[] = {
        {CBRS_ALIGN_LEFT, 7, {17, 10}},
        {CBRS_ALIGN_RIGHT, -3, {7, 10}},
        {CBRS_ALIGN_TOP, 5, {10, 15}},
        {CBRS_ALIGN_BOTTOM, -4, {10, 6}},
    };
    UINT id = 120;
    for (const Case& c : cases) {
        CZYSPControlBar bar;
        ASSERT_TRUE(CreateBar(bar, m_frame, id++, CBRS_TOP, ZYSP_CBRS_FLOAT, {10, 10, 60, 30}));
        // The window starts at (10, 10) and the saved rectangle at (0, 0), so after the same move
        // the two still differ by 10 each way: an offset of 7 on the left side gives (17, 10) and
        // (7, 0).
        bar.m_rectSavedDockedRect = CRect(0, 0, 50, 20);
        bar.MoveByAlignment(c.alignment, c.offset);
        CRect window;
        bar.GetWindowRect(&window);
        m_frame.ScreenToClient(&window);
        EXPECT_EQ(window.TopLeft(), c.expected) << c.alignment;
        EXPECT_EQ(window.Size(), CSize(50, 20)) << c.alignment;
        EXPECT_EQ(bar.m_rectSavedDockedRect.TopLeft(), c.expected - CSize(10, 10)) << c.alignment;
    }
}
