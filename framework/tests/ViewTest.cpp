// The framework view in its document window under Xvfb: the wheel, the
// scroll messages of its bars and its scrolling operations, the origin a
// reset gives, the back buffer and the bands repainted after a scroll,
// middle-button autoscrolling, keys, and drops.

#include "DocFrameTestSupport.h"
#include "DragDropTestSupport.h"

#include "framework/WinWheelWnd.h"
#include "framework/res/FrameworkResource.h"

#include "base/graphics/Geometry.h"
#include "classlib/Controls.h"

#include <chrono>
#include <cstring>
#include <functional>

namespace {

// The view's scroll bars' positions and ranges.
struct BarState {
    // The limit is the highest position the bar can reach. With a page size set it is smaller than
    // max, so the two are kept apart.
    int pos, min, max, limit;
};

BarState StateOf(CScrollBar* bar)
{
    BarState state{bar->GetScrollPos(), 0, 0, bar->GetScrollLimit()};
    bar->GetScrollRange(&state.min, &state.max);
    return state;
}

CPoint ScreenCentre(CWnd* pWnd)
{
    CRect rect;
    pWnd->GetWindowRect(&rect);
    return rect.CenterPoint();
}

// Pumps one message at a time until pred holds: a 10 ms timer whose ticks
// take that long keeps the queue from ever running empty.
bool PumpEachUntil(const std::function<bool()>& pred, std::chrono::milliseconds deadline = std::chrono::seconds(60))
{
    // The deadline is tested before each message, so a queue that never empties cannot hold the
    // loop past it. With no message waiting, the wait lasts at most 10 ms before pred is asked
    // again.
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    return true;
}

// Packs the message as Windows does: keys in the low word, signed delta in the high word, and the
// point in screen coordinates. A delta of -120 travels as 0xFF88.
LRESULT SendWheel(CWnd* pView, UINT keys, int delta, CPoint screen)
{
    return pView->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<short>(delta)),
                              MAKELPARAM(screen.x, screen.y));
}

TEST(WheelNotchesTest, ANotchIsOneLineEitherWayAndFinerStepsAddUp)
{
    // Each delta gives the whole notches completed by then. Three times 40 makes 120 and one
    // notch, and the fourth 40 starts anew. Of 180, one notch is given and 60 kept, so another 60
    // completes the second. In the turn back, the -40 discards the 80 collected before; then -40
    // and -80 make -120, one notch back. Had the 80 been kept, the sum would be only -40.
    const struct {
        const char* what;
        std::vector<int> deltas;
        std::vector<int> notches;
    } rows[] = {
        {"a notch forward", {120}, {1}},
        {"a notch back", {-120}, {-1}},
        {"two notches at once", {240, -240}, {2, -2}},
        {"thirds of a notch", {40, 40, 40, 40}, {0, 0, 1, 0}},
        {"thirds back", {-40, -40, -40}, {0, 0, -1}},
        {"a turn back drops the rest", {80, -40, -80}, {0, 0, -1}},
        {"a notch and a half", {180, 60}, {1, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new counter for each row, since the remainder carries over between calls.
        CQVWheelNotches notches;
        std::vector<int> got;
        for (int delta : row.deltas)
            got.push_back(notches.Add(delta));
        EXPECT_EQ(got, row.notches);
    }
}

TEST_F(DocFrameTest, TheWheelScrollsALineForAndBackHorizontallyWithShiftOrOverTheBarAndNotWithCtrl)
{
    Window w = NewWindowWithContent(CSize(2000, 2000));
    ASSERT_NE(w.view, nullptr);
    CRect client;
    w.view->GetClientRect(&client);
    // A line is 5 percent of the client size in whole pixels: 410 pixels give 20.
    const int lineX = client.Width() * 5 / 100;
    const int lineY = client.Height() * 5 / 100;
    ASSERT_EQ(w.view->GetLineStepY(), lineY);
    ASSERT_GT(lineY, 0);
    CScrollBar* horzBar = w.frame->GetHorzScrollBar();
    // Moves are those of the origin: a notch forward moves the content down by a line, so the
    // origin's y grows.
    const struct {
        const char* what;
        UINT keys;
        int delta;
        bool overHorzBar;
        CSize moved;
    } rows[] = {
        {"a notch forward", 0, 120, false, CSize(0, lineY)},
        {"a notch back", 0, -120, false, CSize(0, -lineY)},
        {"two notches back", 0, -240, false, CSize(0, -2 * lineY)},
        {"Shift scrolls sideways", MK_SHIFT, 120, false, CSize(lineX, 0)},
        {"Shift back", MK_SHIFT, -120, false, CSize(-lineX, 0)},
        {"over the horizontal bar", 0, -120, true, CSize(-lineX, 0)},
        {"Ctrl scrolls nothing", MK_CONTROL, 120, false, CSize(0, 0)},
    };
    // Which window lies under the point depends on what else is on screen;
    // the pointer is put where the wheel turns, as a real wheel's message
    // comes from where the pointer is.
    ASSERT_TRUE(InForeground(m_pMainFrame->GetSafeHwnd(), [&]() -> bool {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.what);
            CWnd* target = row.overHorzBar ? static_cast<CWnd*>(horzBar) : static_cast<CWnd*>(w.view);
            const CPoint at = ScreenCentre(target);
            // Where the pointer is decides which way the wheel scrolls. If another window covers
            // the point, the row would test the wrong case, so the pass is given up.
            if (!PointerAt(at) || ::WindowFromPoint(at) != target->GetSafeHwnd())
                return false;
            // Each row starts from the reset position, so that earlier rows cannot bring the view
            // to an end of its range.
            w.view->ResetView();
            const CPoint before = w.view->GetOrigin();
            // The message goes to the view even in the bar's row; only the point in it lies over
            // the bar.
            const LRESULT result = SendWheel(w.view, row.keys, row.delta, at);
            if (row.keys & MK_CONTROL)
                EXPECT_EQ(result, TRUE);
            const CPoint after = w.view->GetOrigin();
            EXPECT_EQ(after - before, row.moved);
        }
        return true;
    }));
}

TEST_F(DocFrameTest, ScrollingOnPastTheRangeExtendsItAndMovesTheOrigin)
{
    Window w = NewWindowWithContent(CSize(2000, 2000));
    ASSERT_NE(w.view, nullptr);
    CScrollBar* bar = w.view->GetHScrollBar();
    BarState before = StateOf(bar);
    CPoint origin = w.view->GetOrigin();
    // The rest of the way to the end, plus 50. From position 300 with limit 1000 this is 750: the
    // bar can move 700, the range grows by the other 50, and the origin moves the full 750.
    const int past = before.limit - before.pos + 50;
    EXPECT_TRUE(w.view->ScrollX(past));
    BarState after = StateOf(bar);
    EXPECT_EQ(after.max, before.max + 50);
    EXPECT_EQ(after.pos, after.limit);
    EXPECT_EQ(w.view->GetOrigin().x, origin.x - past);

    before = after;
    origin = w.view->GetOrigin();
    // The same past the start. Positions cannot go below 0, so the missing 30 is added to max and
    // the bar stays at 0, while the origin moves the whole distance.
    EXPECT_TRUE(w.view->ScrollX(-(before.pos + 30)));
    after = StateOf(bar);
    EXPECT_EQ(after.max, before.max + 30);
    EXPECT_EQ(after.pos, 0);
    EXPECT_EQ(w.view->GetOrigin().x, origin.x + before.pos + 30);

    // A scroll by 0 reports that nothing moved.
    EXPECT_FALSE(w.view->ScrollX(0));
    EXPECT_TRUE(w.view->ScrollY(7));
}

TEST_F(DocFrameTest, PagesStopAtTheEndsAndOnlyThumbTrackingMovesToThePosition)
{
    Window w = NewWindowWithContent(CSize(600, 3000));
    ASSERT_NE(w.view, nullptr);
    CScrollBar* bar = w.view->GetVScrollBar();
    const LPARAM from = reinterpret_cast<LPARAM>(bar->GetSafeHwnd());
    const int limit = bar->GetScrollLimit();
    // Several pages must fit, or the first page down would already land on the limit and the loop
    // would show little.
    ASSERT_GT(limit, 3 * w.view->GetPageStepY());
    const CPoint start = w.view->GetOrigin();
    const int startPos = bar->GetScrollPos();
    // More pages than the content holds: the last step is cut short at the limit and further ones
    // change nothing.
    for (int i = 0; i < 20; ++i) {
        w.view->SendMessage(WM_VSCROLL, SB_PAGEDOWN, from);
        ASSERT_LE(bar->GetScrollPos(), limit);
    }
    EXPECT_EQ(bar->GetScrollPos(), limit);
    // The origin moves against the bar, by exactly the distance the bar covered. If cut-off steps
    // still moved it, the two would drift apart here.
    EXPECT_EQ(w.view->GetOrigin().y, start.y - (limit - startPos));
    EXPECT_EQ(w.view->GetOrigin().x, start.x);
    for (int i = 0; i < 20; ++i) {
        w.view->SendMessage(WM_VSCROLL, SB_PAGEUP, from);
        ASSERT_GE(bar->GetScrollPos(), 0);
    }
    EXPECT_EQ(bar->GetScrollPos(), 0);
    // Going from the limit back to 0 returns more than was scrolled down when the view did not
    // start at 0; the difference is startPos.
    EXPECT_EQ(w.view->GetOrigin().y, start.y + startPos);

    const CPoint before = w.view->GetOrigin();
    // The position travels in the high word. Releasing the thumb is ignored, while the same 200
    // sent as tracking moves the bar there.
    w.view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 200), from);
    EXPECT_EQ(bar->GetScrollPos(), 0);
    EXPECT_EQ(w.view->GetOrigin(), before);
    w.view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 200), from);
    EXPECT_EQ(bar->GetScrollPos(), 200);
    EXPECT_EQ(w.view->GetOrigin().y, before.y - 200);
    // A message from a window that is not the view's bar is not the view's.
    const CPoint tracked = w.view->GetOrigin();
    w.view->SendMessage(WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(w.view->GetHScrollBar()->GetSafeHwnd()));
    EXPECT_EQ(w.view->GetOrigin(), tracked);
}

TEST_F(DocFrameTest, ResetCentresASmallContentAndPutsATallOneFivePixelsFromTheTop)
{
    Window w = NewWindow();
    ASSERT_NE(w.view, nullptr);
    CRect client;
    w.view->GetClientRect(&client);
    const int W = client.Width();
    const int H = client.Height();
    // Content shorter than the client is centred; from equal height on, its top is put at 5, which
    // is why H and H + 10 share a result. The wide row centres by a negative amount: (W - (W +
    // 101)) / 2 is -101 / 2, which integer division cuts to -50.
    const struct {
        const char* what;
        CSize content;
        CPoint origin;
    } rows[] = {
        {"small", CSize(100, 80), CPoint((W - 100) / 2, (H - 80) / 2)},
        {"tall", CSize(100, H + 10), CPoint((W - 100) / 2, 5)},
        {"as tall as the client", CSize(100, H), CPoint((W - 100) / 2, 5)},
        {"wide", CSize(W + 101, 50), CPoint(-50, (H - 50) / 2)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        w.view->content = row.content;
        w.view->ResetView();
        EXPECT_EQ(w.view->GetOrigin(), row.origin);
    }
}

TEST_F(DocFrameTest, TheBackBufferGrowsWithTheViewAndNeverShrinks)
{
    Window w = NewWindow();
    ASSERT_NE(w.view, nullptr);
    CRect client;
    w.view->GetClientRect(&client);
    CSize size = w.view->GetBackBufferSize();
    EXPECT_GE(size.cx, client.Width());
    EXPECT_GE(size.cy, client.Height());
    w.view->SetWindowPos(nullptr, 0, 0, client.Width() + 120, client.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
    const CSize grown = w.view->GetBackBufferSize();
    // The buffer may start out larger than the client, so the new size is the larger of the old
    // buffer and the new client, taken for width and height apart.
    EXPECT_EQ(grown, CSize(std::max<int>(size.cx, client.Width() + 120), std::max<int>(size.cy, client.Height() + 60)));
    w.view->SetWindowPos(nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(w.view->GetBackBufferSize(), grown);
    // Asks for more width and almost no height. The width grows by 10 and the height stays, so one
    // call can grow one side without shrinking the other.
    w.view->EnsureBackBuffer(grown.cx + 10, 5);
    EXPECT_EQ(w.view->GetBackBufferSize(), CSize(grown.cx + 10, grown.cy));
}

TEST_F(DocFrameTest, AfterAScrollOnlyTheUncoveredBandsAreRepainted)
{
    Window w = NewWindowWithContent(CSize(2000, 2000));
    ASSERT_NE(w.view, nullptr);
    CRect client;
    w.view->GetClientRect(&client);
    const int lineY = w.view->GetLineStepY();
    // Scrolling up only: the bands reach under the scroller bars by an edge
    // and an arrow button, so the rows at the bottom and the columns at the
    // right repaint.
    const int edge = ::GetSystemMetrics(SM_CYEDGE) + ::GetSystemMetrics(SM_CYVSCROLL);
    // The strip is a line plus the edge high. With a client 400 high, a line of 20 and an edge of
    // 19, it runs from 361 to 400.
    const CRect rows(client.left, client.bottom - lineY - edge, client.right, client.bottom);
    const CRect columns(client.right - edge, client.top, client.right, client.bottom);
    // The expected region is the union of the bottom strip and the right strip, an L shape.
    // CombineRgn copies the result into the first region, so the strip can be deleted straight
    // after.
    HRGN expected = ::CreateRectRgnIndirect(&rows);
    HRGN strip = ::CreateRectRgnIndirect(&columns);
    ::CombineRgn(expected, expected, strip, RGN_OR);
    ::DeleteObject(strip);
    const LPARAM from = reinterpret_cast<LPARAM>(w.view->GetVScrollBar()->GetSafeHwnd());
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);
    std::string last;
    // Pixels are read from the screen: the window must be on top meanwhile.
    const bool behaved = InForeground(m_pMainFrame->GetSafeHwnd(), [&]() -> bool {
        // The whole view is painted red at once, and only then does the colour change to blue.
        // After the scroll, blue marks what was drawn again and red what was merely moved.
        w.view->colour = QVColor::FromRgb(255, 0, 0);
        w.view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        // Forgets the full repaint, so that the count below covers the scroll alone.
        w.view->drawn.clear();
        w.view->colour = QVColor::FromRgb(0, 0, 255);
        w.view->SendMessage(WM_VSCROLL, SB_LINEDOWN, from);
        HDC dc = ::GetDC(w.view->GetSafeHwnd());
        const COLORREF top = ::GetPixel(dc, 10, 2);
        // The probes lie 3 pixels above the bottom strip and 2 inside it, close enough to notice a
        // band that is a few pixels off. At x = 10 they stay clear of the right strip.
        const COLORREF aboveRows = ::GetPixel(dc, 10, rows.top - 3);
        const COLORREF inRows = ::GetPixel(dc, 10, rows.top + 2);
        ::ReleaseDC(w.view->GetSafeHwnd(), dc);
        const bool sameRegion = ::EqualRgn(w.view->GetUpdateRegion(), expected) != FALSE;
        // Kept outside the lambda so that a failure can say which condition did not hold.
        last = "drawn " + std::to_string(w.view->drawn.size()) + (sameRegion ? ", same region" : ", other region") +
               ", pixels " + std::to_string(top) + " " + std::to_string(aboveRows) + " " + std::to_string(inRows);
        return w.view->drawn.size() == 1 && sameRegion && top == red && aboveRows == red && inRows == blue;
    });
    EXPECT_TRUE(behaved) << last << "; rows from " << rows.top;
    std::vector<DoubleRect> rects;
    DoubleRect bounds;
    ASSERT_TRUE(w.view->GetRegionRects(rects, bounds));
    // The bottom strip spans the full width and the right one the full height, so their bounding
    // box is the whole client, though the middle was not repainted.
    EXPECT_EQ(bounds.top, client.top);
    EXPECT_EQ(bounds.bottom, client.bottom);
    EXPECT_EQ(bounds.left, client.left);
    EXPECT_EQ(bounds.right, client.right);
    ::DeleteObject(expected);
}

TEST(AutoScrollStepTest, OffsetsUnderFivePixelsAreIgnoredAndTheRestDividedByEight)
{
    // The distance from the origin is divided by 8 and cut towards zero: 39 gives 4 and -48 gives
    // -6. An offset of 5 passes the threshold but still gives 0, as 5 / 8 does. An axis that is
    // switched off gives 0 however far the cursor is.
    const struct {
        const char* what;
        CPoint cursor;
        bool vertical, horizontal;
        CPoint step;
    } rows[] = {
        {"40 below", CPoint(0, 40), true, true, CPoint(0, 5)},
        {"4 below", CPoint(0, 4), true, true, CPoint(0, 0)},
        {"5 below", CPoint(0, 5), true, true, CPoint(0, 0)},
        {"39 below", CPoint(0, 39), true, true, CPoint(0, 4)},
        {"4 aside and 40 above", CPoint(4, -40), true, true, CPoint(0, -5)},
        {"diagonal", CPoint(-48, 56), true, true, CPoint(-6, 7)},
        {"vertical only", CPoint(80, 80), true, false, CPoint(0, 10)},
        {"horizontal only", CPoint(80, 80), false, true, CPoint(10, 0)},
    };
    // An origin away from 0,0 makes sure the step comes from the difference, not from the cursor's
    // position itself.
    const CPoint origin(100, 200);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(CQVWinWheelWnd::TickStep(origin + row.cursor, origin, row.vertical, row.horizontal), row.step);
    }
}

TEST(AutoScrollStepTest, EachDirectionHasItsCursorAndEveryCursorLoads)
{
    // The eight directions run clockwise from straight up, 906, to up and left, 913. With no
    // movement the cursor shows the axes that can scroll: 916 horizontal, 924 vertical, 925 both.
    const struct {
        CPoint step;
        bool vertical, horizontal;
        UINT cursor;
    } rows[] = {
        {CPoint(0, -1), true, true, 906},  {CPoint(1, -1), true, true, 907}, {CPoint(1, 0), true, true, 908},
        {CPoint(1, 1), true, true, 909},   {CPoint(0, 1), true, true, 910},  {CPoint(-1, 1), true, true, 911},
        {CPoint(-1, 0), true, true, 912},  {CPoint(-1, -1), true, true, 913}, {CPoint(0, 0), false, true, 916},
        {CPoint(0, 0), true, false, 924},  {CPoint(0, 0), true, true, 925},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CQVWinWheelWnd::CursorFor(row.step, row.vertical, row.horizontal), row.cursor);
    for (UINT id = IDC_AUTOSCROLL_FIRST; id <= IDC_AUTOSCROLL_LAST; ++id) {
        HCURSOR cursor = LoadFrameworkCursor(id);
        ASSERT_NE(cursor, nullptr) << id;
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(cursor, &info)) << id;
        EXPECT_FALSE(info.fIcon);
        // The hot spot has to be the same in each cursor, or the pointer would seem to jump when
        // the direction changes.
        EXPECT_EQ(info.xHotspot, 16u);
        EXPECT_EQ(info.yHotspot, 16u);
        // GetIconInfo hands over copies of the bitmaps, which the caller has to delete; the mask
        // or colour one can be missing.
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
    }
    // Loading an id twice gives the same handle, and an id past the last gives null.
    EXPECT_EQ(LoadFrameworkCursor(IDC_AUTOSCROLL_FIRST), LoadFrameworkCursor(IDC_AUTOSCROLL_FIRST));
    EXPECT_EQ(LoadFrameworkCursor(IDC_AUTOSCROLL_LAST + 1), nullptr);
    BITMAP images{};
    HBITMAP bitmap = ::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_AUTOSCROLL_ORIGIN));
    ASSERT_NE(bitmap, nullptr);
    ::GetObjectW(bitmap, sizeof images, &images);
    // The origin bitmap holds three square images side by side.
    EXPECT_EQ(images.bmWidth, 3 * CQVWinWheelWnd::kImageSize);
    EXPECT_EQ(images.bmHeight, CQVWinWheelWnd::kImageSize);
    ::DeleteObject(bitmap);
}

TEST_F(DocFrameTest, AutoScrollIgnoresFourPixelsOnBothAxesAndMovesTheOriginAndBarsOtherwise)
{
    Window w = NewWindowWithContent(CSize(2000, 2000));
    ASSERT_NE(w.view, nullptr);
    // Here the distance moves the view undivided. The threshold looks at both axes together: 4 and
    // -4 do nothing, but with 6 on one axis the 2 on the other counts as well, so the origin moves
    // by -6, -2.
    const struct {
        int dx, dy;
        CSize moved;
    } rows[] = {
        {0, 4, CSize(0, 0)}, {4, -4, CSize(0, 0)}, {0, 5, CSize(0, -5)}, {-5, 0, CSize(5, 0)}, {6, 2, CSize(-6, -2)},
    };
    for (const auto& row : rows) {
        w.view->ResetView();
        const CPoint before = w.view->GetOrigin();
        const int vpos = w.view->GetVScrollBar()->GetScrollPos();
        w.view->AutoScroll(row.dx, row.dy);
        EXPECT_EQ(w.view->GetOrigin() - before, row.moved) << row.dx << "," << row.dy;
        // The bar moves against the origin, so the origin's change is subtracted from its
        // position.
        EXPECT_EQ(w.view->GetVScrollBar()->GetScrollPos(), vpos - row.moved.cy) << row.dx << "," << row.dy;
    }
}

TEST_F(DocFrameTest, TheMiddleButtonAutoscrollsFivePixelsATickFromFortyPixelsUntilAKeyIsPressed)
{
    Window w = NewWindowWithContent(CSize(2000, 4000));
    ASSERT_NE(w.view, nullptr);
    // Only the middle button alone starts it.
    w.view->SendMessage(WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT, MAKELPARAM(50, 50));
    // With Shift held, no autoscroll window may have taken the mouse capture.
    EXPECT_EQ(dynamic_cast<CQVWinWheelWnd*>(CWnd::FromHandlePermanent(::GetCapture())), nullptr);

    std::string last;
    // The real cursor drives the autoscroll: each step checks it stayed put.
    const bool behaved = InForeground(m_pMainFrame->GetSafeHwnd(), [&]() -> bool {
        w.view->ResetView();
        const CPoint centre = ScreenCentre(w.view);
        ::SetCursorPos(centre.x, centre.y);
        CPoint client = centre;
        w.view->ScreenToClient(&client);
        w.view->SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(client.x, client.y));
        // The autoscroll window captures the mouse when it starts, and that is how the test finds
        // it.
        const HWND hWheel = ::GetCapture();
        auto* wheel = dynamic_cast<CQVWinWheelWnd*>(CWnd::FromHandlePermanent(hWheel));
        if (!wheel) {
            last = "no autoscroll window";
            return false;
        }
        // The passes that give up call this first, so that no autoscroll window keeps the capture.
        // The window may have ended by itself, hence the check.
        auto end = [&] {
            if (::IsWindow(hWheel))
                ::DestroyWindow(hWheel);
        };
        // The origin is in the view's coordinates, but the cursor and the window rectangle are in
        // the screen's.
        CPoint origin = wheel->GetOrigin();
        w.view->ClientToScreen(&origin);
        CRect placed;
        wheel->GetWindowRect(&placed);
        EXPECT_EQ(placed, CRect(origin, CSize(30, 30)));
        EXPECT_EQ(wheel->GetImageOffset(), 0);

        // 4 pixels below: ticks pass, nothing moves.
        const CPoint start = w.view->GetOrigin();
        ::SetCursorPos(origin.x, origin.y + 4);
        // Waiting for five more ticks shows that the timer really ran, so an unmoved view is due
        // to the short distance and not to a test that looked too early.
        const int ticks = wheel->GetTicks();
        // The wait also ends when the autoscroll window disappears, so the window is checked again
        // to tell the two outcomes apart.
        if (!PumpEachUntil([&] { return !::IsWindow(hWheel) || wheel->GetTicks() >= ticks + 5; }) || !::IsWindow(hWheel)) {
            last = "no ticks near the origin";
            end();
            return false;
        }
        CPoint cursor;
        ::GetCursorPos(&cursor);
        // This is the real cursor and something else may have moved it. The position is then not
        // the one being tested, so the pass does not count.
        if (cursor != CPoint(origin.x, origin.y + 4)) {
            last = "cursor moved away";
            end();
            return false;
        }
        EXPECT_EQ(w.view->GetOrigin(), start);

        // 40 pixels below: 5 pixels up per tick.
        ::SetCursorPos(origin.x, origin.y + 40);
        if (!PumpEachUntil([&] { return !::IsWindow(hWheel) || w.view->GetOrigin() != start; }) || !::IsWindow(hWheel)) {
            last = "nothing scrolled";
            end();
            return false;
        }
        ::GetCursorPos(&cursor);
        // Below the origin the view's origin moves up, so the difference is positive. 40 / 8 is 5
        // pixels a tick, and more than one tick may have passed before the check: 5, 10 or 15 are
        // fine, 7 is not.
        const CSize moved = start - w.view->GetOrigin();
        if (cursor != CPoint(origin.x, origin.y + 40) || moved.cx != 0 || moved.cy <= 0 || moved.cy % 5 != 0) {
            last = "moved " + std::to_string(moved.cx) + "," + std::to_string(moved.cy);
            end();
            return false;
        }

        // A key ends it: the window goes and the mouse is free.
        ::SendMessageW(hWheel, WM_KEYDOWN, VK_ESCAPE, 1);
        EXPECT_FALSE(::IsWindow(hWheel));
        EXPECT_NE(::GetCapture(), hWheel);
        return true;
    });
    EXPECT_TRUE(behaved) << last;
}

TEST_F(DocFrameTest, TheLeftShiftKeyIsToldApartByItsScanCode)
{
    Window w = NewWindow();
    ASSERT_NE(w.view, nullptr);
    // Builds the key message's lParam: repeat count 1, the scan code from bit 16 up and, for a key
    // going up, the two top bits that say it was down and is being released.
    auto key = [&](UINT message, UINT scan) {
        w.view->SendMessage(message, VK_SHIFT, 1 | (scan << 16) | (message == WM_KEYUP ? 0xC0000000u : 0));
    };
    // Both Shift keys send VK_SHIFT. Scan code 54 is the right one and must not set the flag; 42
    // is the left.
    key(WM_KEYDOWN, 54);
    EXPECT_FALSE(w.view->IsLeftShiftDown());
    key(WM_KEYDOWN, 42);
    EXPECT_TRUE(w.view->IsLeftShiftDown());
    key(WM_KEYUP, 42);
    EXPECT_FALSE(w.view->IsLeftShiftDown());

    // The key states belong to the thread and would affect later tests, so they are saved here and
    // put back at the end.
    BYTE saved[256];
    ::GetKeyboardState(saved);
    BYTE state[256];
    std::memcpy(state, saved, sizeof state);
    // The high bit, 0x80, marks a key as down.
    state[VK_SHIFT] = 0x80;
    state[VK_CONTROL] = 0x80;
    state[VK_MENU] = 0;
    ::SetKeyboardState(state);
    key(WM_KEYDOWN, 42);
    // The first call reports the left Shift and clears that flag. Shift is still down in the key
    // state, so the second call can only report it as the other one.
    EXPECT_EQ(w.view->GetModifierFlags(), UINT(kModifierLeftShift | kModifierCtrl));
    EXPECT_EQ(w.view->GetModifierFlags(), UINT(kModifierOtherShift | kModifierCtrl));   // the flag was cleared
    ::SetKeyboardState(saved);
}

// What a drag over the view brings.
enum class Drag { App, AppCopy, Files, Image, Text, Other };

// Puts on the source just the formats of one kind of drag, so that what the view does depends on
// that format alone.
void OfferDrag(COleDataSource& source, Drag drag)
{
    switch (drag) {
    case Drag::App:
    case Drag::AppCopy: {
        CQVDragInfo info;
        info.m_nKind = 2;
        info.m_dwFlags = drag == Drag::AppCopy ? CQVDragInfo::kFlagCopy : 0;
        source.CacheGlobalData(GetDragInfoFormat(), GlobalFromBytes(RecordBytes(info)));
        // Seven bytes, which come back as "payload 7" in the recorded calls.
        source.CacheGlobalData(GetDragObjectFormat(), GlobalFromBytes("objects"));
        break;
    }
    case Drag::Files:
        // The same two names are compared with the view's fileNames after the files have been
        // dragged over it.
        source.CacheGlobalData(CF_HDROP, GlobalFromBytes(DropFilesBlock(WideFileList({L"C:\\r.kvd", L"C:\\p.jpg"}))));
        break;
    case Drag::Image:
        source.CacheGlobalData(CF_DIB, GlobalFromBytes(std::string(64, '\0')));
        break;
    case Drag::Text:
        // The length of 6 is given so that the closing null is part of the data.
        source.CacheGlobalData(CF_UNICODETEXT, GlobalFromBytes(WideBytes(std::wstring(L"words\0", 6))));
        break;
    case Drag::Other:
        source.CacheGlobalData(TestFormat(L"View Drop Test Other"), GlobalFromBytes("other"));
        break;
    }
}

TEST_F(DocFrameTest, DropsAreSortedByFormatAndAnswerTheViewsDecision)
{
    Window w = NewWindow();
    ASSERT_NE(w.view, nullptr);
    // Effects are OLE's: 1 copies, 2 moves, 0 refuses; 10 is a move with the extra bit 8 for data
    // the view accepted. Refused object data still gives 2 and is dropped, marked as refused. With
    // Ctrl or the copy flag the effect is 1, and the drop counts as accepted whatever the view
    // said. For other data 0 means no drop call at all, so those rows end after the second
    // DragOverObject, the one Drop itself makes.
    const struct {
        const char* what;
        Drag drag;
        DWORD keys;
        bool accept;
        DWORD enter, over;
        std::vector<std::string> calls;
    } rows[] = {
        {"refused object data", Drag::App, 0, false, 2, 2,
         {"DragEnterObject kind 2 payload 7", "DragOverObject kind 2", "DragOverObject kind 2",
          "DropObject info payload refused"}},
        {"accepted object data", Drag::App, 0, true, 10, 10,
         {"DragEnterObject kind 2 payload 7", "DragOverObject kind 2", "DragOverObject kind 2",
          "DropObject info payload accepted"}},
        {"Ctrl copies refused data", Drag::App, MK_CONTROL, false, 1, 1,
         {"DragEnterObject kind 2 payload 7", "DragOverObject kind 2", "DragOverObject kind 2",
          "DropObject info payload accepted"}},
        {"the copy flag copies", Drag::AppCopy, 0, false, 1, 1,
         {"DragEnterObject kind 2 payload 7", "DragOverObject kind 2", "DragOverObject kind 2",
          "DropObject info payload accepted"}},
        {"accepted files", Drag::Files, 0, true, 1, 1,
         {"DragOverObject none", "DragOverObject none", "DropObject none none accepted", "OnDropOther"}},
        {"refused files", Drag::Files, 0, false, 0, 0, {"DragEnterOther", "DragOverObject none", "DragOverObject none"}},
        {"a picture", Drag::Image, 0, true, 1, 1,
         {"DragEnterBitmap 8", "DragOverObject none", "DragOverObject none", "DropObject none none accepted",
          "OnDropOther"}},
        {"text", Drag::Text, 0, true, 0, 0, {"DragEnterText 13", "DragOverObject none", "DragOverObject none"}},
        {"anything else", Drag::Other, 0, true, 0, 0, {"DragEnterOther", "DragOverObject none", "DragOverObject none"}},
    };
    // A drop the view refuses is asked once more over the drop point and
    // never dropped.
    auto screen = [&](int x, int y) {
        POINT pt{x, y};
        ::ClientToScreen(w.view->GetSafeHwnd(), &pt);
        return POINTL{pt.x, pt.y};
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        COleDataSource source;
        OfferDrag(source, row.drag);
        auto* data = static_cast<IDataObject*>(source.GetInterface(&IID_IDataObject));
        // The view records across calls, so both lists are emptied for each row.
        w.view->calls.clear();
        w.view->fileNames.clear();
        w.view->acceptObject = row.accept;
        w.view->acceptFiles = row.accept;
        DWORD effect = kDragAllowedEffects;
        ASSERT_EQ(S_OK, w.view->DropTarget()->DragEnter(data, row.keys, screen(10, 20), &effect));
        EXPECT_EQ(effect, row.enter);
        // The effect is both input and output. Each call overwrites it with its answer, so the
        // allowed effects are put back before the next.
        effect = kDragAllowedEffects;
        ASSERT_EQ(S_OK, w.view->DropTarget()->DragOver(row.keys, screen(11, 21), &effect));
        EXPECT_EQ(effect, row.over);
        effect = kDragAllowedEffects;
        ASSERT_EQ(S_OK, w.view->DropTarget()->Drop(data, row.keys, screen(12, 22), &effect));
        EXPECT_EQ(w.view->calls, row.calls);
        if (row.drag == Drag::Files)
            EXPECT_EQ(w.view->fileNames, (std::vector<std::wstring>{L"C:\\r.kvd", L"C:\\p.jpg"}));
    }
    // Leaving forgets the effect.
    COleDataSource source;
    OfferDrag(source, Drag::App);
    DWORD effect = kDragAllowedEffects;
    w.view->DropTarget()->DragEnter(static_cast<IDataObject*>(source.GetInterface(&IID_IDataObject)), 0,
                                    screen(5, 5), &effect);
    // Leaving after an accepted enter is the case where an old effect could stay behind; the view
    // must hold none afterwards.
    EXPECT_EQ(S_OK, w.view->DropTarget()->DragLeave());
    EXPECT_EQ(w.view->GetDropEffect(), DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(w.view->calls.back(), "DragLeaveView");
}

TEST_F(DocFrameTest, ADragStartsOnlyWithARecordAndATaskAndAnAcceptedMoveIsDraggedAway)
{
    Window w = NewWindow();
    ASSERT_NE(w.view, nullptr);
    // The first three rows each lack one condition, and nothing starts. Once a task has run it is
    // deleted exactly once, even when cancelled. Only effect 10, the move with the extra bit 8,
    // counts as dragged away; a plain 2 does not.
    const struct {
        const char* what;
        bool canStart, info;
        long effect;
        bool started;
        int deleted, away;
    } rows[] = {
        {"the view refuses", false, true, 10, false, 0, 0},
        {"no record", true, false, 10, false, 0, 0},
        {"no task", true, true, -1, false, 0, 0},
        {"an accepted move", true, true, 10, true, 1, 1},
        {"a plain move", true, true, 2, true, 1, 0},
        {"a copy", true, true, 1, true, 1, 0},
        {"cancelled", true, true, 0, true, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        w.view->canStartDrag = row.canStart;
        w.view->giveDragInfo = row.info;
        w.view->taskEffect = row.effect;
        w.view->tasksDeleted = 0;
        w.view->draggedAway = 0;
        // The member is static, so it is reset for each row; otherwise a row that starts nothing
        // would still show the kind from an earlier drag.
        CInstantDragTask::m_kindDragged = -1;
        EXPECT_EQ(w.view->StartDrag(CPoint(20, 30)), row.started);
        EXPECT_EQ(w.view->tasksDeleted, row.deleted);
        EXPECT_EQ(w.view->draggedAway, row.away);
        EXPECT_EQ(CInstantDragTask::m_kindDragged, row.started ? 5 : -1) << "the task drags the view's record";
    }
}

TEST(WinViewFileNamesTest, NamesAreWalkedUpToTheEmptyOneOrTheEnd)
{
    CQVWinView* view = new CQVSplitView;   // not a window: deleted here
    const wchar_t list[] = L"C:\\a\0D:\\b\0\0E:\\c";
    // Leaves out the null the compiler adds, so the list is 15 characters long: two names with
    // their nulls make 10, then one empty name and "E:\\c".
    const wchar_t* end = list + sizeof list / sizeof list[0] - 1;
    CString name;
    const wchar_t* next = view->NextFileName(list, end, name);
    EXPECT_STREQ(name.GetString(), L"C:\\a");
    next = view->NextFileName(next, end, name);
    EXPECT_STREQ(name.GetString(), L"D:\\b");
    // The third name is empty and ends the walk, so null is returned and "E:\\c" is never reached.
    EXPECT_EQ(view->NextFileName(next, end, name), nullptr);
    EXPECT_TRUE(name.IsEmpty());
    // No null at all: the name must stop at the end pointer. It is still handed over whole, and
    // the null result says that nothing follows.
    const wchar_t unended[] = {L'x', L'y'};
    EXPECT_EQ(view->NextFileName(unended, unended + 2, name), nullptr);
    EXPECT_STREQ(name.GetString(), L"xy");
    delete view;
}

}  // namespace
