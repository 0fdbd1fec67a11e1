// Docking panes in the toolkit test application's main frame: the caption
// with its close and pin buttons and the pane painted anew when it goes, hit
// testing and the buttons pressed with the mouse, the tooltips, docking at a
// frame side and beside another pane, hiding and showing in place, the
// caption following the focus and the title, and the pane's stored record.

#include "DockingClock.h"
#include "DockingPaneFixture.h"
#include "PaintedPane.h"
#include "StoredBytes.h"

#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/commandbars/ZYSPVisualManagerXP.h"
#include "toolkit/docking/ZYSPBarContainerManager.h"
#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/docking/ZYSPDockingControlBar.h"
#include "toolkit/docking/ZYSPDockingPaneRecord.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"
#include "toolkit/docking/ZYSPSlider.h"
#include "toolkit/tests/MemoryCanvas.h"

#include "classlib/Exceptions.h"
#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace docking_pane_tests;

// ---- Caption and buttons ----

TEST_F(DockingPaneTest, TheCaptionTakesTheFontHeightPlusSixAndPlacesItsButtonsAtTheRightEnd)
{
    // The size is pinned first because the table below spells its numbers out as 13. If the button
    // size changes, this line fails before the positions do.
    const CSize button = CZYSPDockingControlBar::GetCaptionButtonSize();
    ASSERT_EQ(button, CSize(13, 13));
    // The expected height comes from the regular font as measured on the screen at run time, so
    // the test holds at any font size. A text height of 15 gives a caption of 21.
    const int caption = RegularFontHeight() + 6;
    struct Case {
        const char* name;
        DWORD style;
        BOOL hasGripper;
        DWORD controlBarStyle;
        DWORD autoHideSides;
        int captionHeight;   // -1: the caption height
        bool closeShown;
        bool pinShown;
        int pinFromRight;    // the pin's left is the width minus this
    };
    // In a pane 150 wide the close button's left is 150 - 13 = 137. The pin beside it starts at
    // 150 - 28 = 122 and ends at 135, leaving a gap of two pixels. With no close button the pin
    // moves to 137. The fourth row allows auto-hide only at the right while the pane is docked at
    // the left, so its pin is hidden.
    const Case cases[] = {
        {"caption, both buttons", WS_CAPTION, FALSE, ZYSP_PANE_STYLE, CBRS_ALIGN_ANY, -1, true, true, 2 * 13 + 2},
        {"gripper flag, both buttons", 0, TRUE, ZYSP_PANE_STYLE, CBRS_ALIGN_LEFT, -1, true, true, 2 * 13 + 2},
        {"cannot close: the pin takes its place", WS_CAPTION, FALSE, ZYSP_PANE_STYLE & ~ZYSP_CBRS_CLOSE,
         CBRS_ALIGN_ANY, -1, false, true, 13},
        {"no auto-hide on the side", WS_CAPTION, FALSE, ZYSP_PANE_STYLE, CBRS_ALIGN_RIGHT, -1, true, false, 0},
        {"cannot auto-hide", WS_CAPTION, FALSE, kAllButAutoHide, CBRS_ALIGN_ANY, -1, true, false, 0},
        {"no caption", 0, FALSE, ZYSP_PANE_STYLE, CBRS_ALIGN_ANY, 0, false, false, 0},
    };
    // Each case makes a new pane, and each pane gets its own control id.
    UINT id = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The allowed sides belong to the dock manager, not the pane, so every case sets them
        // itself, before its pane is docked, and takes nothing over from the case before.
        Manager().SetAutoHideSides(c.autoHideSides);
        CRecordingPane* pane = DockedPane(id++, CSize(150, 200), c.controlBarStyle, WS_CHILD | WS_VISIBLE | c.style,
                                          c.hasGripper);
        ASSERT_NE(pane, nullptr);
        const int expectedCaption = c.captionHeight < 0 ? caption : c.captionHeight;
        // WS_CAPTION is two style bits, and both must be gone from the window even in the cases
        // that asked for them at creation. The caption measured below is the pane's own and not
        // one drawn by Windows.
        EXPECT_EQ(pane->GetStyle() & WS_CAPTION, 0u);
        EXPECT_EQ(pane->GetCaptionHeight(), expectedCaption);
        const CRect window = ScreenRect(pane);
        const CRect client = ClientOnScreen(pane);
        // The caption lies outside the client area: the client starts exactly the caption's height
        // below the window's top, while the left edges coincide, so there is no side border.
        EXPECT_EQ(client.top - window.top, expectedCaption);
        EXPECT_EQ(client.left, window.left);

        const CZYSPCaptionButton& close = pane->GetCaptionButton(0);
        const CZYSPCaptionButton& pin = pane->GetCaptionButton(1);
        EXPECT_EQ(close.m_nHit, ZYSP_HTCLOSE);
        EXPECT_EQ(pin.m_nHit, ZYSP_HTPIN);
        EXPECT_EQ(close.m_bHidden == FALSE, c.closeShown);
        EXPECT_EQ(pin.m_bHidden == FALSE, c.pinShown);
        if (expectedCaption > 0) {
            // Button positions are relative to the window's top left. For a caption of 21 the top
            // is (21 - 13) / 2 - 1 = 3, one pixel above the exact middle.
            const int top = (expectedCaption - 13) / 2 - 1;
            EXPECT_EQ(close.m_ptOrg, CPoint(window.Width() - 13, top));
            if (c.pinShown) {
                EXPECT_EQ(pin.GetRect(), CRect(CPoint(window.Width() - c.pinFromRight, top), button));
            }
        } else {
            // Nothing of the caption answers a hit.
            EXPECT_EQ(pane->HitTest(window.TopLeft() + CSize(2, 2), TRUE), HTCLIENT);
            // This point is three pixels in from the right end, where the close button would lie
            // if the pane had a caption.
            EXPECT_EQ(pane->HitTest(CPoint(window.right - 3, window.top + 2), TRUE), HTCLIENT);
        }
        // Only the window goes here. The C++ object stays in the fixture's list until TearDown,
        // and the next case finds the left side free.
        pane->DestroyWindow();
    }
}

TEST_F(DockingPaneTest, APaneWhoseCaptionGoesIsPaintedAnewWholeWithWhatWaitedToBePainted)
{
    // NewPane moves the pane into the fixture's list of CRecordingPane pointers, so a pane type
    // passed to it has to derive from CRecordingPane.
    CPaintedPane* pane = NewPane<CPaintedPane>(905, CSize(150, 200));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
    PumpPending();
    ASSERT_GT(pane->GetCaptionHeight(), 0);
    // The pane must match its own repaint before anything is disturbed. Otherwise a difference
    // found at the end could not be put down to the caption going away.
    ASSERT_EQ(DifferenceFromRepaint(pane), "");

    // The top of the body still shows what lay there before and waits to be
    // painted, as where a pane has just grown.
    CRect band;
    pane->GetClientRect(&band);
    band.bottom = band.top + 20;
    {
        // The inner scope releases the device context before the band is invalidated. Drawing
        // through it changes the pixels but does not count as painting, so the red stays until the
        // pane paints over it.
        CClientDC dc(pane);
        dc.FillSolidRect(&band, RGB(255, 0, 0));
    }
    // FALSE leaves out the background erase. If removing the caption merely moved the old pixels
    // up, the red would move with them and the waiting area would no longer cover all of it.
    pane->InvalidateRect(&band, FALSE);

    // The body moves up into the caption's row.
    pane->EnableGripper(FALSE);
    EXPECT_EQ(pane->GetCaptionHeight(), 0);
    EXPECT_EQ(DifferenceFromRepaint(pane), "");
}

// The expected codes are written as plain numbers for the buttons, so the test also notices a
// change to the constants themselves, which a comparison with the named constants would let
// through.
TEST_F(DockingPaneTest, HitTestAnswersTheButtonsTheCaptionTheClientAndTheDefault)
{
    Manager().SetAutoHideSides(CBRS_ALIGN_ANY);
    CRecordingPane* pane = DockedPane(620);
    ASSERT_NE(pane, nullptr);
    const CRect window = ScreenRect(pane);
    const CRect client = ClientOnScreen(pane);
    const CPoint captionPoint(window.left + 5, window.top + 3);
    struct Case {
        const char* name;
        CPoint point;
        BOOL detectCaption;
        int expected;
    };
    // The same caption point is asked twice: only with detection on is it HTCAPTION, otherwise it
    // counts as client area. The window's very first row gives -2 although three pixels down is
    // already caption, and a point beside the window gives HTNOWHERE.
    const Case cases[] = {
        {"close", ButtonCentre(pane, 0), FALSE, 19},
        {"pin", ButtonCentre(pane, 1), FALSE, 9},
        {"caption, detected", captionPoint, TRUE, HTCAPTION},
        {"caption, not detected", captionPoint, FALSE, HTCLIENT},
        {"client", client.CenterPoint(), TRUE, HTCLIENT},
        {"top row above the caption strip", CPoint(window.left + 5, window.top), TRUE, -2},
        {"outside", CPoint(window.right + 5, window.top + 3), TRUE, HTNOWHERE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pane->HitTest(c.point, c.detectCaption), c.expected);
    }
    // The window's own answer uses the caption as client area.
    EXPECT_EQ(pane->SendMessage(WM_NCHITTEST, 0, PointParam(captionPoint)), HTCLIENT);
    // Windows sends WM_NCHITTEST with screen coordinates, so the point goes in unconverted. The
    // buttons keep their own codes here even though the caption around them answers as client.
    EXPECT_EQ(pane->SendMessage(WM_NCHITTEST, 0, PointParam(ButtonCentre(pane, 0))), 19);
}

// The mouse messages are sent one by one instead of through PressAndRelease, because the hot
// button, the pressed button and the pushed flag are checked between them.
TEST_F(DockingPaneTest, ReleasingTheCloseButtonOverItHidesThePaneAndLaysTheFrameOut)
{
    Manager().SetAutoHideSides(CBRS_ALIGN_ANY);
    struct Case {
        const char* name;
        int pressed;           // caption button index
        int releasedOver;      // index, or -1 for the client area
        bool hides;
    };
    // Only a press and a release on the same close button hides the pane. The last row shows that
    // the release point alone is not enough: the press was on the pin.
    const Case cases[] = {
        {"close released over close", 0, 0, true},
        {"close released over the client", 0, -1, false},
        {"close released over the pin", 0, 1, false},
        {"pin released over close", 1, 0, false},
    };
    UINT id = 630;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingPane* pane = DockedPane(id++);
        ASSERT_NE(pane, nullptr);
        CZYSPSlider* slider = pane->GetDefaultSlider();
        ASSERT_NE(slider, nullptr);
        const CRect sliderRect = ScreenRect(slider);
        // This is the starting state the end of the loop compares with: the client area begins
        // where the slider ends.
        ASSERT_EQ(ClientAreaOnScreen().left, sliderRect.right);

        const CPoint down = ButtonCentre(pane, c.pressed);
        const CPoint up = c.releasedOver < 0 ? ClientOnScreen(pane).CenterPoint() : ButtonCentre(pane, c.releasedOver);
        // A non-client mouse move carries the hit code in its first parameter and screen
        // coordinates in its second. It makes the button hot before it is pressed.
        pane->SendMessage(WM_NCMOUSEMOVE, static_cast<WPARAM>(pane->HitTest(down)), PointParam(down));
        EXPECT_EQ(pane->GetHotButton(), c.pressed == 0 ? ZYSP_HTCLOSE : ZYSP_HTPIN);
        CPoint clientDown = down;
        pane->ScreenToClient(&clientDown);
        // The press comes as a client message because the pane reports its caption as client area.
        // Over the caption the client y is negative, for example 9 - 21 = -12, and PointParam
        // keeps the sign by going through a short.
        pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(clientDown));
        EXPECT_EQ(pane->GetPressedButton(), c.pressed == 0 ? ZYSP_HTCLOSE : ZYSP_HTPIN);
        EXPECT_TRUE(pane->GetCaptionButton(c.pressed).m_bPushed);
        CPoint clientUp = up;
        pane->ScreenToClient(&clientUp);
        pane->SendMessage(WM_LBUTTONUP, 0, PointParam(clientUp));

        EXPECT_EQ(pane->GetPressedButton(), 0u);
        EXPECT_FALSE(pane->GetCaptionButton(c.pressed).m_bPushed);
        // The press may have captured the mouse. Whatever the outcome of the release, the pane
        // must not keep it, or later mouse input would go on reaching it.
        EXPECT_NE(::GetCapture(), pane->GetSafeHwnd());
        EXPECT_EQ((pane->GetStyle() & WS_VISIBLE) == 0, c.hides);
        if (c.hides) {
            // The only pane of the side: its slider goes out of sight and the
            // client area takes the side back.
            EXPECT_FALSE(slider->GetStyle() & WS_VISIBLE);
            EXPECT_EQ(ClientAreaOnScreen().left, ScreenRect(&m_frame->GetClientArea()).left);
            // The strict comparison shows that the client area really moved left, since the check
            // before it would also pass if nothing had ever been docked.
            EXPECT_LT(ClientAreaOnScreen().left, sliderRect.left);
        } else {
            EXPECT_TRUE(slider->GetStyle() & WS_VISIBLE);
            EXPECT_EQ(ClientAreaOnScreen().left, sliderRect.right);
        }
        pane->DestroyWindow();
        // Pending messages are worked off so that the frame's layout has settled before the next
        // pane is docked at the same side.
        PumpPending();
    }
}

TEST_F(DockingPaneTest, TheTooltipsSayCloseAndAutoHideOverTheirButtons)
{
    Manager().SetAutoHideSides(CBRS_ALIGN_ANY);
    CRecordingPane* pane = DockedPane(640);
    ASSERT_NE(pane, nullptr);
    pane->AdjustLayout();
    CToolTipCtrl& tip = pane->GetToolTip();
    ASSERT_TRUE(tip.GetSafeHwnd());
    EXPECT_EQ(tip.GetToolCount(), 2);
    CRect window = ScreenRect(pane);
    CPoint clientOrigin(0, 0);
    pane->ClientToScreen(&clientOrigin);
    struct Case {
        UINT_PTR tool;
        int button;
        const wchar_t* text;
    };
    const Case cases[] = {{1, 0, L"Close"}, {2, 1, L"Auto Hide"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // TTM_GETTOOLINFO copies the text into the caller's buffer and is told no length, so the
        // buffer must be larger than the longest text expected.
        wchar_t text[80] = {};
        TOOLINFOW info = {};
        // This size leaves out the structure's last, reserved member, which older common controls
        // do not know and whose full size they refuse.
        info.cbSize = TTTOOLINFOW_V2_SIZE;
        info.hwnd = pane->GetSafeHwnd();
        // The control finds a tool by the pair of window and id. Tool 1 lies over caption button 0
        // and tool 2 over button 1.
        info.uId = c.tool;
        info.lpszText = text;
        ASSERT_TRUE(tip.SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_STREQ(text, c.text);
        CRect expected = pane->GetCaptionButton(c.button).GetRect();
        // Button rectangles count from the window's corner, tool rectangles from the client's. The
        // difference of the two corners is (0, -caption), so with a caption of 21 a button at y 3
        // becomes a tool at y -18.
        expected.OffsetRect(window.TopLeft() - clientOrigin);
        EXPECT_EQ(CRect(info.rect), expected);
        EXPECT_LT(info.rect.top, 0);   // above the client area, on the caption
    }
}

// ---- Docking ----

TEST_F(DockingPaneTest, DockingAtTheLeftMakesADefaultSliderAndLaysTheClientAreaBesideIt)
{
    CRecordingPane* pane = NewPane(650, CSize(120, 200));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
    PumpPending();
    CZYSPSlider* slider = pane->GetDefaultSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->IsDefault());
    // The alignment constants are signed while the getter returns a DWORD, so the cast keeps the
    // comparison between equal types.
    EXPECT_EQ(slider->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    EXPECT_EQ(pane->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    EXPECT_EQ(slider->GetFirstControlBar(), pane);
    EXPECT_EQ(slider->GetSliderStyle() & (ZYSP_SS_HORZ | ZYSP_SS_VERT), ZYSP_SS_VERT);
    EXPECT_EQ(pane->GetRecentDockInfo().m_dwRecentAlignmentToFrame, static_cast<DWORD>(CBRS_ALIGN_LEFT));

    // The pane, then its slider, in the bar list.
    const CObList& bars = Manager().GetBars();
    POSITION paneAt = bars.Find(pane);
    ASSERT_NE(paneAt, nullptr);
    // GetNext moves the position on and returns the element it left. Afterwards the position is
    // that of the following bar, or null if the pane was the last, which the next check rules out.
    bars.GetNext(paneAt);
    ASSERT_NE(paneAt, nullptr);
    EXPECT_EQ(bars.GetAt(paneAt), slider);

    const CRect paneRect = ScreenRect(pane);
    const CRect sliderRect = ScreenRect(slider);
    const CRect clientArea = ClientAreaOnScreen();
    // The width asked for is kept, but the height of 200 is not: the checks on top and bottom
    // below show the pane stretched to the full height of the client area.
    EXPECT_EQ(paneRect.Width(), 120);
    EXPECT_EQ(sliderRect.left, paneRect.right);
    EXPECT_EQ(sliderRect.Width(), static_cast<int>(CZYSPSlider::m_nDefaultWidth));
    EXPECT_EQ(clientArea.left, sliderRect.right);
    EXPECT_EQ(paneRect.top, clientArea.top);
    EXPECT_EQ(paneRect.bottom, clientArea.bottom);
    // The rectangle worked out by the dock manager and the real client window must agree, so the
    // layout has been applied and not only calculated.
    EXPECT_EQ(ScreenRect(&m_frame->GetClientArea()).left, clientArea.left);
}

TEST_F(DockingPaneTest, DockingBesideADockedPaneSplitsItOnThatSide)
{
    struct Case {
        const char* name;
        DWORD side;
    };
    const Case cases[] = {
        {"left", CBRS_ALIGN_LEFT},
        {"right", CBRS_ALIGN_RIGHT},
        {"top", CBRS_ALIGN_TOP},
        {"bottom", CBRS_ALIGN_BOTTOM},
    };
    UINT id = 660;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingPane* target = DockedPane(id++, CSize(200, 300));
        ASSERT_NE(target, nullptr);
        CRecordingPane* pane = NewPane(id++, CSize(80, 80));
        ASSERT_NE(pane, nullptr);
        // The target's rectangle has to be taken before the second pane docks, since docking
        // shrinks the target to make room.
        const CRect before = ScreenRect(target);
        ASSERT_TRUE(pane->DockToWindow(target, c.side));
        PumpPending();
        CZYSPSlider* slider = target->GetDefaultSlider();
        EXPECT_EQ(pane->GetDefaultSlider(), slider);
        // The container holds the two panes and the one inner slider between them. The default
        // slider that owns the container is not among the sliders counted here.
        EXPECT_EQ(slider->GetContainerManager()->GetBars().GetCount(), 2);
        EXPECT_EQ(slider->GetContainerManager()->GetSliders().GetCount(), 1);
        EXPECT_TRUE(pane->GetStyle() & WS_VISIBLE);
        // After the target in the bar list.
        const CObList& bars = Manager().GetBars();
        POSITION at = bars.Find(target);
        ASSERT_NE(at, nullptr);
        bars.GetNext(at);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(bars.GetAt(at), pane);

        // The two share the target's old place, the new pane on its side,
        // with the new inner slider between them.
        const CRect paneRect = ScreenRect(pane);
        const CRect targetRect = ScreenRect(target);
        // With exactly one slider counted above, the head of the list is the inner one.
        auto* inner = static_cast<CZYSPSlider*>(slider->GetContainerManager()->GetSliders().GetHead());
        const CRect innerRect = ScreenRect(inner);
        CRect both;
        // The union alone would also match if the parts overlapped or left a hole. Only together
        // with the edge checks in the switch does it show that pane, slider and target fill the
        // old place without gaps.
        both.UnionRect(&paneRect, &targetRect);
        both.UnionRect(&both, &innerRect);
        EXPECT_EQ(both, before);
        switch (c.side) {
        case CBRS_ALIGN_LEFT:
            EXPECT_EQ(innerRect.left, paneRect.right);
            EXPECT_EQ(targetRect.left, innerRect.right);
            break;
        case CBRS_ALIGN_RIGHT:
            EXPECT_EQ(innerRect.left, targetRect.right);
            EXPECT_EQ(paneRect.left, innerRect.right);
            break;
        case CBRS_ALIGN_TOP:
            EXPECT_EQ(innerRect.top, paneRect.bottom);
            EXPECT_EQ(targetRect.top, innerRect.bottom);
            break;
        default:
            EXPECT_EQ(innerRect.top, targetRect.bottom);
            EXPECT_EQ(paneRect.top, innerRect.bottom);
            break;
        }
        // Both panes go before the next side is tried, so each case starts from a single fresh
        // target with the full left side to itself.
        pane->DestroyWindow();
        target->DestroyWindow();
        PumpPending();
    }
}

TEST_F(DockingPaneTest, DockingOntoAPaneWithoutADefaultSliderShowsThePaneAndFails)
{
    CRecordingPane* target = NewPane(670, CSize(100, 100));
    // The pane is created without WS_VISIBLE so that the check after the failed docking can tell
    // that the call itself showed it.
    CRecordingPane* pane = NewPane(671, CSize(100, 100), WS_CHILD | WS_CAPTION);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(pane, nullptr);
    ASSERT_FALSE(pane->GetStyle() & WS_VISIBLE);
    // The target was created but never docked, so it has no default slider and no container to
    // take a second pane. The call answers FALSE, and the pane gets no slider and stays out of the
    // bar list.
    EXPECT_FALSE(pane->DockToWindow(target, CBRS_ALIGN_LEFT));
    EXPECT_TRUE(pane->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(pane->GetDefaultSlider(), nullptr);
    EXPECT_FALSE(Manager().GetBars().Find(pane));

    // A rectangle is what method 4 docks at.
    CRecordingPane* docked = DockedPane(672);
    ASSERT_NE(docked, nullptr);
    // Docked this time, the target would do, so the missing rectangle is what is left to make the
    // call fail. The pane must again come out of it without a slider.
    EXPECT_FALSE(pane->DoDock(static_cast<CZYSPBaseControlBar*>(docked), nullptr, 4));
    EXPECT_EQ(pane->GetDefaultSlider(), nullptr);
}

TEST_F(DockingPaneTest, APaneClosedAndDockedBackReturnsToItsRecentSide)
{
    CRecordingPane* pane = DockedPane(675, CSize(130, 200));
    ASSERT_NE(pane, nullptr);
    // The place is stored while the pane is still docked. Undocking takes its default slider away,
    // as the next checks show, and with it the link to the side.
    pane->StoreRecentDockInfo();
    pane->UndockControlBar();
    EXPECT_EQ(pane->GetDefaultSlider(), nullptr);
    EXPECT_FALSE(Manager().GetBars().Find(pane));
    // Neither a target nor a rectangle is given, so the side can only come from the stored docking
    // information. The cast gives the null target its pointer type.
    ASSERT_TRUE(pane->DoDock(static_cast<CZYSPBaseControlBar*>(nullptr), nullptr, 2));
    PumpPending();
    CZYSPSlider* slider = pane->GetDefaultSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    EXPECT_TRUE(pane->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(ClientAreaOnScreen().left, ScreenRect(slider).right);
}

TEST_F(DockingPaneTest, TheDockManagerAsksTheDockedPaneUnderTheCursorForTheStatus)
{
    CRecordingPane* pane = DockedPane(678, CSize(160, 200));
    ASSERT_NE(pane, nullptr);
    const CRect window = ScreenRect(pane);
    const int caption = pane->GetCaptionHeight();
    const int band = CZYSPDockManager::m_nDockSensitivity;
    struct Case {
        const char* name;
        CPoint point;
        int status;
        bool paneTarget;
    };
    // Points near an edge must lie inside the sensitivity band and the centre outside it, so the
    // pane is made 160 by 200 to leave room. In the interior the manager still names the pane as
    // target, but with status 0: a target alone does not mean that docking is possible.
    const Case cases[] = {
        {"caption: as a tab", CPoint(window.left + 20, window.top + caption / 2), 3, true},
        {"left band: beside", CPoint(window.left + band - 2, window.CenterPoint().y), 2, true},
        {"bottom band: beside", CPoint(window.CenterPoint().x, window.bottom - 3), 2, true},
        {"interior: nothing", window.CenterPoint(), 0, true},
        {"middle of the client area: nothing", ClientAreaOnScreen().CenterPoint(), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZYSPBaseControlBar* target = nullptr;
        // The target is an output passed by reference and is set to null for each case, so a pane
        // found in an earlier case cannot pass for this one's answer.
        EXPECT_EQ(Manager().DetermineBarAndStatus(c.point, band, CBRS_ALIGN_ANY, target, nullptr, nullptr), c.status);
        EXPECT_EQ(target, c.paneTarget ? pane : nullptr);
        if (c.paneTarget)
            EXPECT_EQ(pane->GetDockingStatusAt(c.point, band), c.status);
    }
    // Ignoring the pane leaves the frame's edges.
    CZYSPBaseControlBar* target = nullptr;
    // The point is the same interior one that named the pane above. With the pane ignored and the
    // frame's edges too far away, there is neither a status nor a target.
    EXPECT_EQ(Manager().DetermineBarAndStatus(window.CenterPoint(), band, CBRS_ALIGN_ANY, target, pane, nullptr), 0);
    EXPECT_EQ(target, nullptr);
}

// ---- Hiding and showing ----

TEST_F(DockingPaneTest, HidingTheLastVisiblePaneOfASideHidesItsSlider)
{
    CRecordingPane* first = DockedPane(680, CSize(150, 300));
    ASSERT_NE(first, nullptr);
    CRecordingPane* second = NewPane(681, CSize(150, 100));
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_TOP));
    CZYSPSlider* slider = first->GetDefaultSlider();

    // The slider belongs to the whole side and not to one pane, so it must stay while the first
    // pane is still visible and go only when that one is hidden too.
    second->ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_TRUE(slider->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(ScreenRect(first).top, ClientAreaOnScreen().top);   // the first takes the whole side
    first->ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(slider->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(ClientAreaOnScreen().left, ScreenRect(&m_frame->GetClientArea()).left);
    // One visible pane is enough to bring the slider back: the second pane is still hidden at this
    // point.
    first->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(slider->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(ClientAreaOnScreen().left, ScreenRect(slider).right);
}

TEST_F(DockingPaneTest, ShowingADockedPaneTakesItsPercentagePlusOneBelowHalfElseHalf)
{
    CRecordingPane* pane = DockedPane(690);
    ASSERT_NE(pane, nullptr);
    struct Case {
        int before;
        int after;
    };
    // Below 50 the value grows by one, so 30 becomes 31, 49 becomes 50 and 0 becomes 1. From 50
    // upwards it is set to 50, so 100 is halved and 50 stays. The rows 49 and 50 hold the boundary
    // from both sides.
    const Case cases[] = {{100, 50}, {30, 31}, {49, 50}, {50, 50}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        pane->ShowControlBar(FALSE, FALSE, FALSE);
        // The percentage is set between hiding and showing, so the value read afterwards is the
        // work of the showing alone.
        pane->SetLastPercentInContainer(c.before);
        pane->ShowControlBar(TRUE, FALSE, FALSE);
        EXPECT_EQ(pane->GetLastPercentInContainer(), c.after);
        EXPECT_TRUE(pane->GetStyle() & WS_VISIBLE);
    }
    // Hiding leaves the percentage alone.
    pane->SetLastPercentInContainer(70);
    pane->ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_EQ(pane->GetLastPercentInContainer(), 70);
}

TEST_F(DockingPaneTest, TheCaptionFollowsTheFocusInBothLooksAndATitleChangeRepaintsIt)
{
    struct Look {
        const char* name;
        CRuntimeClass* runtimeClass;
        COLORREF active;
        COLORREF inactive;
    };
    const Look looks[] = {
        {"base", nullptr, ::GetSysColor(COLOR_ACTIVECAPTION), ::GetSysColor(COLOR_INACTIVECAPTION)},
        {"XP", RUNTIME_CLASS(CZYSPVisualManagerXP), ::GetSysColor(COLOR_ACTIVECAPTION), ::GetSysColor(COLOR_BTNFACE)},
    };
    CRecordingPane* pane = DockedPane(700);
    ASSERT_NE(pane, nullptr);
    // The second pane is there to take the focus away from the first, whose caption is the one
    // watched.
    CRecordingPane* other = DockedPane(701);
    ASSERT_NE(other, nullptr);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        CZYSPVisualManager::SetDefaultManager(look.runtimeClass);
        for (const bool focused : {true, false}) {
            SCOPED_TRACE(focused ? "focused" : "not focused");
            // The block answers false instead of asserting when the focus or the active state is
            // not as needed, because another window can take the foreground at any moment.
            // InForeground decides what becomes of such an attempt.
            ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
                (focused ? pane : other)->SetFocus();
                if (::GetFocus() != (focused ? pane : other)->GetSafeHwnd())
                    return false;
                const int paints = pane->m_paints;
                // MFC sends this message when the program is idle. Sending it by hand makes the
                // pane compare its state with the focus now, without waiting for an idle moment.
                pane->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
                if (pane->IsActive() != (focused ? TRUE : FALSE))
                    return false;
                // A new paint is not demanded in every case: if the caption was already painted in
                // the right state, none need follow, and waiting for one would time out.
                return PumpUntil([&] { return pane->m_paints > paints || pane->m_paintedActive == pane->IsActive(); });
            }));
            EXPECT_EQ(pane->m_paintedActive, focused ? TRUE : FALSE);

            // What the caption paints in that state: the fill away from the
            // title.
            const int height = pane->GetCaptionHeight() - 2;
            // The canvas starts in a colour that none of the looks is expected to use, so a pixel
            // the caption leaves unpainted shows up as a mismatch.
            MemoryCanvas canvas(150, height, RGB(1, 2, 3));
            pane->DrawCaption(&canvas.Dc(), CRect(0, 0, 150, height));
            // In a strip 150 wide, x 100 lies right of the short title and left of the buttons,
            // which start at 122, so it reads the plain fill.
            EXPECT_EQ(canvas.Get(100, height / 2), focused ? look.active : look.inactive);
        }
    }
    // The visual manager is shared by the whole program, so the default is put back before later
    // tests paint anything.
    CZYSPVisualManager::SetDefaultManager(nullptr);

    // The count is read only now because the direct DrawCaption calls above raise it as well.
    const int paints = pane->m_paints;
    pane->SetWindowText(L"Renamed");
    EXPECT_TRUE(PumpUntil([&] { return pane->m_paints > paints && pane->m_paintedTitle == L"Renamed"; }));
}

// ---- Stored form ----

TEST(DockingPaneRecord, StoresItsRectanglesAndFlagFieldByField)
{
    ZYSPDockingPaneRecord record;
    record.recentFloatingRect = CRect(10, 20, 310, 220);
    // The bottom of -5 lies above the top of 0. It shows that negative numbers keep their sign and
    // that the rectangle is stored as it is, without being normalized.
    record.recentDockedRect = CRect(0, 0, 150, -5);
    record.floating = TRUE;
    const Bytes bytes = Stored([&](CArchive& ar) { record.Write(ar); });
    const Bytes expected = Concat({Int32(10), Int32(20), Int32(310), Int32(220), Int32(0), Int32(0), Int32(150),
                                   Int32(-5), Int32(1)});
    EXPECT_EQ(bytes, expected);

    ZYSPDockingPaneRecord read;
    // Reading starts from the expected bytes and not from those just written, so an error made
    // alike in writing and reading cannot cancel itself out.
    Load(expected, [&](CArchive& ar) { read.Read(ar); });
    EXPECT_EQ(read.recentFloatingRect, record.recentFloatingRect);
    EXPECT_EQ(read.recentDockedRect, record.recentDockedRect);
    EXPECT_TRUE(read.floating);
}

TEST_F(DockingPaneTest, APaneStoresItsGoldenRecordAndReadsItBack)
{
    CRecordingPane* pane = DockedPane(710, CSize(140, 200));
    ASSERT_NE(pane, nullptr);
    pane->GetRecentDockInfo().m_rectRecentFloatingRect = CRect(100, 110, 400, 330);
    CRect docked = ScreenRect(pane);
    // The stored docked rectangle is relative to the frame's client area, so it stays valid when
    // the frame itself moves on the screen.
    m_frame->ScreenToClient(&docked);
    const Bytes bytes = Stored([&](CArchive& ar) { pane->Serialize(ar); });
    // The order is part of the stored format: the alignment, the visible state, the floating
    // rectangle, the docked rectangle, then the floating flag, eleven integers in all. Moving or
    // widening one of them makes records already stored unreadable.
    const Bytes expected = Concat({Int32(CBRS_ALIGN_LEFT), Int32(1), Int32(100), Int32(110), Int32(400), Int32(330),
                                   Int32(docked.left), Int32(docked.top), Int32(docked.right), Int32(docked.bottom),
                                   Int32(0)});
    EXPECT_EQ(bytes, expected);

    // This pane never gets a window. Reading the record only fills in its state, so the getters
    // below answer without one.
    CZYSPDockingControlBar read;
    Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    EXPECT_TRUE(read.GetRecentVisibleState());
    EXPECT_EQ(read.GetRecentDockInfo().m_rectRecentFloatingRect, CRect(100, 110, 400, 330));
    EXPECT_EQ(read.GetRestoredDockedRect(), docked);
    EXPECT_EQ(read.GetRecentDockInfo().GetRecentDockedRect(), docked);
    EXPECT_FALSE(read.IsRestoredFloating());

    // A record cut short fails as damaged.
    const Bytes cut(bytes.begin(), bytes.end() - 4);
    CZYSPDockingControlBar damaged;
    bool failed = false;
    try {
        Load(cut, [&](CArchive& ar) { damaged.Serialize(ar); });
    } catch (CArchiveException* e) {
        failed = true;
        // MFC throws its exceptions as pointers, and whoever catches one without passing it on has
        // to delete it.
        e->Delete();
    }
    EXPECT_TRUE(failed);
}

// ---- Floating and docking back with the mouse ----

TEST_F(DockingPaneTest, ADoubleClickFloatsADockedPaneAndASecondOneDocksItBack)
{
    CRecordingPane* pane = DockedPane(720, CSize(160, 220));
    ASSERT_NE(pane, nullptr);
    const CRect floatingRect(300, 200, 520, 380);
    // The rectangle is set by hand, 220 by 180, so that the floating size checked below differs
    // from the docked one and cannot be right by chance.
    pane->GetRecentDockInfo().m_rectRecentFloatingRect = floatingRect;
    const CRect dockedRect = ScreenRect(pane);

    // Half the caption's height down and 10 pixels in, the point is on the caption but well away
    // from the buttons at the right end.
    const CPoint inCaption(ScreenRect(pane).left + 10, ScreenRect(pane).top + pane->GetCaptionHeight() / 2);
    CPoint onPane = inCaption;
    pane->ScreenToClient(&onPane);
    pane->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, PointParam(onPane));
    PumpPending();

    ASSERT_TRUE(pane->IsFloating());
    CWnd* miniFrame = pane->GetParentMiniFrame();
    ASSERT_NE(miniFrame, nullptr);
    // The pane takes the floating size; the frame lies around it.
    EXPECT_EQ(ScreenRect(pane).Size(), floatingRect.Size());
    // The rectangle describes the pane and not its frame, so the frame must reach around the
    // pane's corner.
    EXPECT_TRUE(ScreenRect(miniFrame).PtInRect(floatingRect.TopLeft()));
    EXPECT_EQ(pane->GetDefaultSlider(), nullptr);
    // While floating, the pane has no caption strip of its own. A height left over here would cost
    // the client area room inside the frame.
    EXPECT_EQ(pane->GetCaptionHeight(), 0);
    // The side it left goes back to the client area.
    EXPECT_EQ(ClientAreaOnScreen().left, ScreenRect(&m_frame->GetClientArea()).left);

    // The second double click, on the floating pane, is the frame's.
    CPoint onFloating = ClientOnScreen(pane).CenterPoint();
    // The point is converted again because the pane has moved and has a new parent, so the client
    // coordinates of the first double click no longer apply.
    pane->ScreenToClient(&onFloating);
    pane->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, PointParam(onFloating));
    PumpPending();

    EXPECT_FALSE(pane->IsFloating());
    ASSERT_NE(pane->GetDefaultSlider(), nullptr);
    EXPECT_EQ(pane->GetDefaultSlider()->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    EXPECT_EQ(pane->GetParent(), m_frame);
    EXPECT_EQ(ScreenRect(pane).left, dockedRect.left);
    EXPECT_EQ(ScreenRect(pane).right, ScreenRect(pane->GetDefaultSlider()).left);
    EXPECT_EQ(ClientAreaOnScreen().left, ScreenRect(pane->GetDefaultSlider()).right);
}

TEST_F(DockingPaneTest, InImmediateModeAPaneDraggedOutByTheDragDistanceFloatsAtItsRecentFloatingSize)
{
    CRecordingPane* pane = DockedPane(721, CSize(160, 220));
    ASSERT_NE(pane, nullptr);
    pane->SetDockingMode(1);
    // At 210 by 160 the rectangle differs from the docked size in both directions, so the size
    // check at the end can tell the two apart.
    const CRect floatingRect(320, 210, 530, 370);
    pane->GetRecentDockInfo().m_rectRecentFloatingRect = floatingRect;

    const CRect window = ScreenRect(pane);
    const int dragX = ::GetSystemMetrics(SM_CXDRAG);
    struct Step {
        const char* name;
        CPoint cursor;       // screen
        bool floats;
    };
    const CPoint start = ClientOnScreen(pane).CenterPoint();
    // The distance counts from the pane's edge and not from the press. With a drag width of 4, a
    // cursor 3 pixels past the right edge leaves the pane docked and one 6 pixels past it makes it
    // float.
    const Step steps[] = {
        {"inside the pane", CPoint(start.x + 3, start.y), false},
        {"just past the right edge, within the drag distance", CPoint(window.right + dragX - 1, start.y), false},
        {"past the drag distance", CPoint(window.right + dragX + 2, start.y), true},
    };
    CPoint clientStart = start;
    pane->ScreenToClient(&clientStart);
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(clientStart));
    EXPECT_TRUE(pane->IsEnteringDrag());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        CPoint client = step.cursor;
        // Each step is given on screen and converted just before sending, since client coordinates
        // depend on where the pane is at that moment.
        pane->ScreenToClient(&client);
        pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(client));
        EXPECT_EQ(pane->IsFloating() != FALSE, step.floats);
    }
    EXPECT_FALSE(pane->IsEnteringDrag());
    CWnd* miniFrame = pane->GetParentMiniFrame();
    ASSERT_NE(miniFrame, nullptr);
    EXPECT_EQ(ScreenRect(pane).Size(), floatingRect.Size());
    EXPECT_EQ(pane->GetDefaultSlider(), nullptr);
    // The frame goes on moving with the button held; the release ends it.
    miniFrame->SendMessage(WM_CANCELMODE);
    // A capture left behind would send the following tests' mouse input to this window.
    if (::GetCapture())
        ::ReleaseCapture();
}

TEST_F(DockingPaneTest, ReleasingTheButtonBeforeLeavingThePaneKeepsItDocked)
{
    CRecordingPane* pane = DockedPane(722, CSize(160, 220));
    ASSERT_NE(pane, nullptr);
    pane->SetDockingMode(1);
    CPoint client = ClientOnScreen(pane).CenterPoint();
    pane->ScreenToClient(&client);
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(client));
    pane->SendMessage(WM_LBUTTONUP, 0, PointParam(client));
    EXPECT_FALSE(pane->IsEnteringDrag());
    const CPoint outside(ScreenRect(pane).right + 40, ScreenRect(pane).CenterPoint().y);
    CPoint clientOutside = outside;
    pane->ScreenToClient(&clientOutside);
    // The move goes 40 pixels past the edge, far enough to float the pane had the drag still been
    // on. Only the release before it keeps the pane docked.
    pane->SendMessage(WM_MOUSEMOVE, 0, PointParam(clientOutside));
    EXPECT_FALSE(pane->IsFloating());
    EXPECT_NE(pane->GetDefaultSlider(), nullptr);
    if (::GetCapture() == pane->GetSafeHwnd())
        ::ReleaseCapture();
}

// ---- A floating pane dragged back ----

namespace {

// Ctrl held, as this thread's keyboard state, for the scope.
class CtrlHeld {
public:
    // In the keyboard state array the high bit, 0x80, means that a key is down.
    CtrlHeld() { Set(0x80); }
    ~CtrlHeld() { Set(0); }

private:
    static void Set(BYTE state)
    {
        // All 256 keys are read and written back with only Ctrl changed, because SetKeyboardState
        // replaces the whole table. GetKeyState sees the change, the asynchronous key state does
        // not.
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = state;
        ::SetKeyboardState(keys);
    }
};

} // namespace

TEST_F(DockingPaneTest, AFloatingPaneDraggedNearTheClientEdgeDocksThereAfterTheDelayAndNotWithCtrl)
{
    // The wait is measured by the test's clock and its end is the frame's
    // hold timer, delivered by the test: nothing depends on the machine's pace.
    DockingClock clock(Manager());
    const auto holdTick = [](CZYSPMiniFrameWnd* frame) {
        // SendMessage runs the timer handler before it returns, so the result of a tick can be
        // checked on the next line.
        frame->SendMessage(WM_TIMER, CZYSPMiniFrameWnd::kDockingTimer);
    };
    for (const bool ctrl : {true, false}) {
        SCOPED_TRACE(ctrl ? "Ctrl held" : "no key");
        CRecordingPane* pane = DockedPane(ctrl ? 740 : 741, CSize(160, 200));
        ASSERT_NE(pane, nullptr);
        pane->SetDockingMode(1);
        pane->FloatControlBar(CRect(420, 220, 600, 400), 2, true);
        PumpPending();
        auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, pane->GetParentMiniFrame());
        ASSERT_NE(miniFrame, nullptr);
        // The handle is kept apart from the pointer because docking does away with the frame.
        // IsWindow can still be asked about the handle when the object may be gone.
        const HWND frameHandle = miniFrame->GetSafeHwnd();

        ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
            // The block may start only from a floating pane with its frame alive; without this
            // check miniFrame could be used after its window is gone.
            if (!::IsWindow(frameHandle) || !pane->IsFloating())
                return false;
            const CRect frameRect = ScreenRect(miniFrame);
            const CPoint grab(frameRect.left + 20, frameRect.top + 8);
            if (!PointerAt(grab))
                return false;
            CPoint onFrame = grab;
            miniFrame->ScreenToClient(&onFrame);
            miniFrame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(onFrame));
            if (!miniFrame->IsMoving())
                return false;
            // Within the band of the client area's left edge.
            const CPoint nearEdge(ClientAreaOnScreen().left + 6, ClientAreaOnScreen().CenterPoint().y);
            // Ctrl goes down before the pointer reaches the edge, so no move near the edge is
            // handled without it. The pointer owns the key state, which is undone on every way out
            // of the block.
            std::unique_ptr<CtrlHeld> held = ctrl ? std::make_unique<CtrlHeld>() : nullptr;
            if (!PointerAt(nearEdge)) {
                // The frame is already moving at this point, so the move is ended before giving
                // up; otherwise it would carry on into whatever comes next.
                miniFrame->SendMessage(WM_CANCELMODE);
                return false;
            }
            CPoint moved = nearEdge;
            miniFrame->ScreenToClient(&moved);
            miniFrame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(moved));
            if (ctrl) {
                // Well past the delay: still floating, the border plain.
                EXPECT_FALSE(miniFrame->IsDockingTimerRunning());
                // 400 ms is well beyond the 220 ms after which the other case docks, so a wait
                // that was running after all would end here and show itself.
                clock.Advance(400);
                holdTick(miniFrame);
                miniFrame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(moved));
                EXPECT_TRUE(pane->IsFloating());
                EXPECT_EQ(miniFrame->GetDockingStatus(), 0);
                // Ctrl is let go before the button, so the release itself happens with no key
                // held. The pane must still be floating after it.
                held.reset();
                miniFrame->SendMessage(WM_LBUTTONUP, 0, PointParam(moved));
                return true;
            }
            // Waiting to dock at the side: the red border, the hold timer set.
            EXPECT_TRUE(pane->IsFloating());
            EXPECT_EQ(miniFrame->GetDockingStatus(), 1);
            EXPECT_TRUE(miniFrame->IsDockingTimerRunning());
            // A tick before the 220 ms have passed docks nothing.
            clock.Advance(219);
            // The clock moves only through Advance, so exactly 219 ms have passed since the move
            // began the wait. This tick must find the time one millisecond short.
            holdTick(miniFrame);
            EXPECT_TRUE(pane->IsFloating());
            EXPECT_EQ(miniFrame->GetDockingStatus(), 1);
            // The tick at 220 ms docks it.
            clock.Advance(1);
            // The elapsed time is now 219 + 1 = 220 ms and the tick docks the pane. From here on
            // miniFrame is not touched again, since its window is on the way out.
            holdTick(miniFrame);
            EXPECT_FALSE(pane->IsFloating());
            return true;
        }));
        if (ctrl) {
            EXPECT_TRUE(pane->IsFloating());
        } else {
            EXPECT_FALSE(pane->IsFloating());
            ASSERT_NE(pane->GetDefaultSlider(), nullptr);
            EXPECT_EQ(pane->GetDefaultSlider()->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
            // The frame's window need not be gone the moment the pane is docked, so messages are
            // pumped until the handle is no longer a window.
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(frameHandle); }));
        }
        if (::GetCapture())
            ::ReleaseCapture();
        // The pane is destroyed whether it ended docked or floating, so the second case starts
        // without the first one's pane.
        pane->DestroyWindow();
        PumpPending();
    }
}

TEST_F(DockingPaneTest, AFloatingPanesFrameBorderFollowsTheDockingStatus)
{
    CRecordingPane* pane = DockedPane(742, CSize(160, 200));
    ASSERT_NE(pane, nullptr);
    pane->FloatControlBar(CRect(420, 220, 600, 400), 2, true);
    PumpPending();
    auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, pane->GetParentMiniFrame());
    ASSERT_NE(miniFrame, nullptr);
    struct Case {
        int status;
        COLORREF outer;   // top-left of the outer ring
        COLORREF inner;   // bottom-right of the second ring
    };
    // The plain state comes last, so it also shows that the border loses the colours of the two
    // docking states.
    const Case cases[] = {
        {1, RGB(127, 0, 0), RGB(127, 0, 0)},
        {2, RGB(0, 0, 127), RGB(0, 0, 127)},
        {0, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNSHADOW)},
    };
    const CRect window = ScreenRect(miniFrame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        miniFrame->SetDockingStatus(c.status);
        // Non-client drawing counts from the window's corner, so the canvas takes the size of the
        // whole window and not of its client area.
        MemoryCanvas canvas(window.Width(), window.Height(), RGB(1, 2, 3));
        // WM_PRINT makes the frame draw its border into the given device context, so the colours
        // do not depend on whether the window is covered on the screen.
        miniFrame->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(canvas.Dc().GetSafeHdc()), PRF_NONCLIENT);
        const int midY = window.Height() / 2;
        EXPECT_EQ(canvas.Get(0, midY), c.outer);
        EXPECT_EQ(canvas.Get(window.Width() / 2, 0), c.outer);
        EXPECT_EQ(canvas.Get(window.Width() - 2, midY), c.inner);
        // The outermost column at the right stays dark in every status: only the ring inside it,
        // one pixel further left, takes the status colour.
        EXPECT_EQ(canvas.Get(window.Width() - 1, midY), ::GetSysColor(COLOR_3DDKSHADOW));
    }
}
