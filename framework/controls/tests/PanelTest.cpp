// Panels on real windows: the back buffer across sizes, double-buffered
// painting, the scroll bar driven by scroll messages and the wheel, scrolling
// by pixels (checked on the window's pixels), the capture and drag
// threshold, key and mouse routing, placement and the context menu.

#include "framework/controls/Panel.h"
#include "framework/tests/TestResource.h"
#include "classlib/tests/WindowWaiting.h"

#include "base/graphics/DrawStyles.h"
#include "base/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The sizes work together: a 100-pixel client over 1000 pixels of content can scroll from 0 to
// 900, and a content row divided by kBand gives its band. Expected values in the tests below
// follow from these, so changing one constant means working out the tables again.
constexpr int kWidth = 120;
constexpr int kHeight = 100;
constexpr int kBand = 10;           // pixels of content per colour band
constexpr int kContentHeight = 1000;
const wchar_t* const kPanelClass = L"QV_TestPanel";

// The factors are odd, so each channel repeats only after 256 bands. The content has 100 bands, so
// no two share a colour, and a pixel read back tells exactly which content row is on the window.
// Band 0 is (20, 40, 60) and band 2 is (94, 222, 166).
COLORREF BandColour(int band)
{
    return RGB((band * 37 + 20) % 256, (band * 91 + 40) % 256, (band * 53 + 60) % 256);
}

std::string PointText(const char* name, CPoint point)
{
    return std::string(name) + " " + std::to_string(point.x) + "," + std::to_string(point.y);
}

// Records drags begun through it.
class CDragRecorder : public CQVDragDropPane {
public:
    // Only notes the point, so the mouse move that begins the drag returns at once and the test
    // can look at the result.
    void BeginDrag(CPoint point) override { drags.push_back(point); }
    std::vector<CPoint> drags;
};

// A panel over kContentHeight pixels of horizontal colour bands, one band
// every kBand pixels of content; records what it is asked.
class CRecordingPanel : public CQVPanel {
public:
    // Each call becomes one line of text such as "LDown 10,20", so a single vector comparison
    // checks the calls, their arguments and their order.
    std::vector<std::string> calls;
    std::vector<CRect> drawnRegions;   // bounding box of each paint's region
    // Creating and sizing the window already adds to this, so tests compare with an earlier value
    // or a lower bound, not with a fixed total.
    int sizes = 0;
    bool handleKeys = false;
    // The tests put 9999 here, an id without a menu resource, where no menu may open.
    UINT menuId = IDR_TEST_CONTEXT_MENU;

    // The rectangle is that of the window. With WS_VSCROLL the bar takes its width from the
    // client, which SetUp makes up for.
    BOOL Open(CWnd& parent, DWORD style, CRect rect = CRect(0, 0, kWidth, kHeight))
    {
        return CreatePanel(kPanelClass, WS_CHILD | WS_VISIBLE | style, rect, &parent, 100);
    }

    void RecalcLayout() override {}
    UINT GetContextMenuId() override { return menuId; }
    void ReservedPanelOp(int, int, int) override {}
    void UpdateScrollBars() override
    {
        CRect rc;
        GetClientRect(&rc);
        // The maximum is the last position that still fills the client, 1000 - 100 = 900, not the
        // content height. Panels opened without WS_VSCROLL get no range.
        if ((GetStyle() & WS_VSCROLL) && kContentHeight > rc.Height())
            ::SetScrollRange(m_hWnd, SB_VERT, 0, kContentHeight - rc.Height(), TRUE);
    }
    void OnSize() override
    {
        // Counted before anything else, and for empty sizes too, which the back buffer tests rely
        // on.
        ++sizes;
        UpdateScrollBars();
    }
    void OnDraw(IQVGraphics& graphics, const CRect& rcClient, HRGN hUpdate) override
    {
        // The region may have any shape, so its bounding box is what gets recorded. The drawing
        // below covers the whole client regardless of it.
        CRect box;
        ::GetRgnBox(hUpdate, &box);
        drawnRegions.push_back(box);
        // Smoothing could blend the colours where two bands meet, while the tests compare exact
        // colours.
        graphics.SetAntiAlias(false);
        const int top = GetScrollPos();
        // Starts at the band that holds the first visible row, which may lie partly above the
        // client. At position 25 the first y is -5, so (-5 + 25) / 10 gives band 2, of which 5
        // rows show, and band 3 begins at y = 5. Bands are thus fixed to the content, as moved
        // pixels need to match freshly painted ones.
        for (int y = rcClient.top - top % kBand; y < rcClient.bottom; y += kBand) {
            const COLORREF colour = BandColour((y + top) / kBand);
            CQVBrush brush;
            brush.foreground = QVColor::FromRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
            graphics.BeginPath();
            graphics.AddRectangle(rcClient.left, y, rcClient.Width(), kBand);
            graphics.FillPath(brush);
        }
    }
    bool OnLButtonDown(CPoint point) override
    {
        calls.push_back(PointText("LDown", point));
        // The press goes on to the base class, so the panel's own handling still runs under the
        // capture and drag tests.
        return CQVPanel::OnLButtonDown(point);
    }
    bool OnLButtonUp(CPoint point) override
    {
        // The base class runs first here because the recorded text depends on its answer: "LUp"
        // when it handled the release, "LUp unhandled" when it did not.
        const bool handled = CQVPanel::OnLButtonUp(point);
        calls.push_back(PointText(handled ? "LUp" : "LUp unhandled", point));
        return handled;
    }
    bool OnLButtonDblClk(CPoint point) override
    {
        calls.push_back(PointText("LDbl", point));
        return false;
    }
    bool OnRButtonDown(CPoint point) override
    {
        calls.push_back(PointText("RDown", point));
        return false;
    }
    bool OnRButtonUp(CPoint point) override
    {
        calls.push_back(PointText("RUp", point));
        // Answering false leaves the message to the default handling, which turns a right button
        // release into WM_CONTEXTMENU.
        return false;
    }
    bool OnKeyDown(const PanelKeyInfo& key) override { return Key("KeyDown", key); }
    bool OnKeyUp(const PanelKeyInfo& key) override { return Key("KeyUp", key); }
    void OnSetFocus() override { calls.push_back("SetFocus"); }
    void OnKillFocus() override { calls.push_back("KillFocus"); }

private:
    // Modifiers are added in the fixed order shift, alt, ctrl, so a key with two of them has one
    // possible text, such as "KeyDown 65 shift ctrl".
    bool Key(const char* name, const PanelKeyInfo& key)
    {
        calls.push_back(std::string(name) + " " + std::to_string(key.nKey) + (key.bShift ? " shift" : "") +
                        (key.bAlt ? " alt" : "") + (key.bCtrl ? " ctrl" : ""));
        return handleKeys;
    }
};

// A panel that adds message-map entries of its own for messages the panel
// window does not route, as the text panel does for characters and timers.
class CCharPanel : public CRecordingPanel {
public:
    std::vector<UINT> chars;

protected:
    afx_msg void OnChar(UINT ch, UINT, UINT) { chars.push_back(ch); }
    DECLARE_MESSAGE_MAP()
};

// Messages without an entry here go on to the map of the base class, so the panel's own handling
// stays in place beside OnChar.
BEGIN_MESSAGE_MAP(CCharPanel, CRecordingPanel)
    ON_WM_CHAR()
END_MESSAGE_MAP()

class CCommandFrame : public CWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // For a menu choice the low word is the command id. It is recorded before the base class
        // sees the message, whatever that makes of it.
        commands.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

// Gives each test a visible popup frame with a scrollable panel whose client is exactly kWidth x
// kHeight, and a recorder for drags. Tests either send messages through Send or call the panel
// directly, then compare its records, its scroll position or the pixels on the window.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateTopLevel(m_frame, WS_POPUP | WS_VISIBLE, 300, 250));
        ASSERT_TRUE(m_panel.Open(m_frame, WS_VSCROLL));
        CRect rc;
        // Shows how much the bar takes. With a bar 17 pixels wide the client is 103, so the window
        // is made 120 + (120 - 103) = 137 wide and the client comes to 120.
        m_panel.GetClientRect(&rc);
        // The client keeps kWidth x kHeight beside the bar.
        m_panel.Resize(kWidth + (kWidth - rc.Width()), kHeight);
        m_panel.SetDragHandler(&m_drags);
        // Handles what creation and sizing left in the queue, so it does not mix with the messages
        // of the test.
        PumpPending();
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT after a press still holds the mouse. Letting go
        // here keeps that from reaching the next test.
        if (::GetCapture() == m_panel.m_hWnd)
            ::ReleaseCapture();
        // The child goes before its parent, since destroying the frame first would take the
        // panel's window with it.
        m_panel.DestroyWindow();
        m_frame.DestroyWindow();
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        // Sent, not posted: the panel has dealt with the message when this returns, so the next
        // line can check the outcome.
        return m_panel.SendMessage(message, wParam, lParam);
    }
    CSize BufferSize() const
    {
        // Zeroed because GetObject leaves it alone when it fails, so a panel without a buffer
        // reads as 0 x 0.
        BITMAP bm{};
        ::GetObjectW(m_panel.GetBackBuffer(), sizeof(bm), &bm);
        return CSize(bm.bmWidth, bm.bmHeight);
    }
    COLORREF ScreenPixel(int x, int y)
    {
        HDC hdc = ::GetDC(m_panel.m_hWnd);
        // Reads the window itself, not the back buffer, so it shows what really reached the
        // screen. A point outside the visible area gives CLR_INVALID, which equals no band colour.
        const COLORREF pixel = ::GetPixel(hdc, x, y);
        ::ReleaseDC(m_panel.m_hWnd, hdc);
        return pixel;
    }

    CCommandFrame m_frame;
    CRecordingPanel m_panel;
    CDragRecorder m_drags;
};

TEST_F(PanelTest, BackBufferFollowsNonEmptySizesOnly)
{
    ASSERT_NE(nullptr, m_panel.GetBackBuffer());
    EXPECT_EQ(CSize(kWidth, kHeight), BufferSize());
    // Keeping the handle tells a kept bitmap from a new one of the same size.
    const HBITMAP first = m_panel.GetBackBuffer();

    const int sizes = m_panel.sizes;
    // The message carries a made-up size while the window stays as it is. One zero side is enough
    // to count as empty, so each side is tried alone.
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, kHeight));
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(kWidth, 0));
    EXPECT_EQ(sizes + 2, m_panel.sizes) << "an empty size still reaches OnSize";
    EXPECT_EQ(first, m_panel.GetBackBuffer());
    EXPECT_EQ(CSize(kWidth, kHeight), BufferSize());

    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(kWidth, kHeight));
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(kWidth, kHeight));
    EXPECT_EQ(first, m_panel.GetBackBuffer()) << "the same size keeps the bitmap";

    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(70, 40));
    // The buffer follows a shrinking client too, and does not stay at the largest size seen.
    EXPECT_EQ(CSize(70, 40), BufferSize());
}

TEST_F(PanelTest, NoBackBufferBeforeTheFirstNonEmptySize)
{
    CRecordingPanel empty;
    ASSERT_TRUE(empty.Open(m_frame, 0, CRect(0, 0, 0, 0)));
    EXPECT_EQ(nullptr, empty.GetBackBuffer());
    // Creation itself reports the 0 x 0 size, so OnSize has run although no bitmap was made.
    EXPECT_GE(empty.sizes, 1);
    // Painting without a buffer draws nothing and does not fail.
    empty.SendMessage(WM_PAINT);
    EXPECT_TRUE(empty.drawnRegions.empty());
    // The first non-empty size arrives through this call and brings the buffer.
    empty.Resize(30, 20);
    EXPECT_NE(nullptr, empty.GetBackBuffer());
    empty.DestroyWindow();
}

TEST_F(PanelTest, PaintDrawsTheUpdateRegionOrTheWholeClient)
{
    // Paints whatever is still outstanding, so that the cleared list holds only the paints caused
    // below.
    m_panel.UpdateWindow();
    m_panel.drawnRegions.clear();

    // Nothing invalid: the whole client is the region.
    m_panel.ValidateRect(nullptr);
    // Sent by hand, because Windows creates no WM_PAINT for a window with nothing invalid, and
    // UpdateWindow would do nothing.
    Send(WM_PAINT);
    ASSERT_EQ(1u, m_panel.drawnRegions.size());
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight), m_panel.drawnRegions[0]);

    const CRect part(10, 20, 40, 30);
    m_panel.InvalidateRect(&part, TRUE);
    m_panel.UpdateWindow();
    ASSERT_EQ(2u, m_panel.drawnRegions.size());
    EXPECT_EQ(part, m_panel.drawnRegions[1]);
    // At position 0 row 25 lies in band 25 / 10 = 2, and (15, 25) is inside the invalid part.
    EXPECT_EQ(BandColour(2), ScreenPixel(15, 25));
}

TEST_F(PanelTest, EraseBackgroundIsAnsweredWithoutErasing)
{
    HDC hdcScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    // Made from the screen DC, because a fresh memory DC holds a monochrome bitmap and a bitmap
    // compatible with it could not keep the marker colour.
    HBITMAP bitmap = ::CreateCompatibleBitmap(hdcScreen, 8, 8);
    ::ReleaseDC(nullptr, hdcScreen);
    HGDIOBJ old = ::SelectObject(hdc, bitmap);
    ::SetPixel(hdc, 3, 3, RGB(1, 2, 3));
    // A nonzero answer tells Windows that the background is done. The marker pixel, unchanged
    // afterwards, proves that nothing was filled, so no flash comes before the buffered paint.
    EXPECT_NE(0, Send(WM_ERASEBKGND, (WPARAM)hdc));
    EXPECT_EQ(RGB(1, 2, 3), ::GetPixel(hdc, 3, 3));
    ::SelectObject(hdc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(hdc);
}

TEST_F(PanelTest, ScrollMessagesAndWheelMoveThePosition)
{
    int minimum = 0, maximum = 0;
    ::GetScrollRange(m_panel.m_hWnd, SB_VERT, &minimum, &maximum);
    // SetUp's client is 100 high, so the range ends at 900. The expected positions in the table
    // depend on it.
    ASSERT_EQ(kContentHeight - kHeight, maximum);
    // Only whole notches of 120 count, and each moves 100 pixels here: -240 goes from 300 to 500,
    // while -119 does nothing. The wheel and the page codes stop at 0 and 900. Line down stops at
    // 800, a page short of the maximum, and leaves 850 alone. Thumb tracking sets the position
    // itself, while top, bottom, end scroll and thumb position change nothing.
    const struct {
        const char* name;
        UINT message;
        int code;    // scroll code, or the wheel delta
        int thumb;
        int start;
        int expected;
    } cases[] = {
        {"wheel below a notch", WM_MOUSEWHEEL, 60, 0, 300, 300},
        {"wheel back below a notch", WM_MOUSEWHEEL, -119, 0, 300, 300},
        {"wheel two notches down", WM_MOUSEWHEEL, -240, 0, 300, 500},
        {"wheel one notch up", WM_MOUSEWHEEL, 120, 0, 300, 200},
        {"wheel past the top", WM_MOUSEWHEEL, 480, 0, 300, 0},
        {"wheel past the bottom", WM_MOUSEWHEEL, -1200, 0, 300, 900},
        {"line up", WM_VSCROLL, SB_LINEUP, 0, 300, 299},
        {"line up at the top", WM_VSCROLL, SB_LINEUP, 0, 0, 0},
        {"line down", WM_VSCROLL, SB_LINEDOWN, 0, 300, 301},
        {"line down stops a page above the maximum", WM_VSCROLL, SB_LINEDOWN, 0, 800, 800},
        {"line down within the last page stays", WM_VSCROLL, SB_LINEDOWN, 0, 850, 850},
        {"page up", WM_VSCROLL, SB_PAGEUP, 0, 300, 200},
        {"page up near the top", WM_VSCROLL, SB_PAGEUP, 0, 50, 0},
        {"page down", WM_VSCROLL, SB_PAGEDOWN, 0, 300, 400},
        {"page down to the maximum", WM_VSCROLL, SB_PAGEDOWN, 0, 850, 900},
        {"thumb track", WM_VSCROLL, SB_THUMBTRACK, 123, 300, 123},
        {"top", WM_VSCROLL, SB_TOP, 0, 300, 300},
        {"bottom", WM_VSCROLL, SB_BOTTOM, 0, 300, 300},
        {"end scroll", WM_VSCROLL, SB_ENDSCROLL, 0, 300, 300},
        {"thumb position", WM_VSCROLL, SB_THUMBPOSITION, 50, 300, 300},
    };
    for (const auto& c : cases) {
        // Setting the start position may itself repaint, so that is painted and forgotten before
        // the message under test.
        m_panel.SetScrollPos(c.start);
        m_panel.UpdateWindow();
        m_panel.drawnRegions.clear();
        // The wheel delta sits in the high word as a signed 16-bit number, so -240 travels as
        // 0xFF10. Scroll messages have the code in the low word and the thumb position in the high
        // word.
        const WPARAM wParam = c.message == WM_MOUSEWHEEL ? MAKEWPARAM(0, (short)c.code) : MAKEWPARAM(c.code, c.thumb);
        const LRESULT result = Send(c.message, wParam);
        EXPECT_EQ(0, result) << c.name;
        EXPECT_EQ(c.expected, m_panel.GetScrollPos()) << c.name;
        // No UpdateWindow follows the message, so a changed position must have been painted before
        // Send returned, and an unchanged one must not have painted at all.
        if (c.expected == c.start) {
            EXPECT_TRUE(m_panel.drawnRegions.empty()) << c.name << ": nothing to repaint";
        } else {
            EXPECT_FALSE(m_panel.drawnRegions.empty()) << c.name << ": the contents moved";
        }
    }
}

TEST_F(PanelTest, WithoutScrollBarThePositionReadsZero)
{
    CRecordingPanel plain;
    ASSERT_TRUE(plain.Open(m_frame, 0));
    plain.SetScrollPos(50);
    EXPECT_EQ(0, plain.GetScrollPos());
    EXPECT_EQ(0, ::GetScrollPos(plain.m_hWnd, SB_VERT));
    // With a bar these two notches would move 200 pixels. Here the message is still answered with
    // 0 and the position stays.
    EXPECT_EQ(0, plain.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (short)-240)));
    EXPECT_EQ(0, plain.GetScrollPos());
    plain.DestroyWindow();
}

// Scrolling less than the client moves the pixels and paints only the
// strip they uncover; a whole client height repaints everything.
TEST_F(PanelTest, ScrollByMovesPixelsOrRepaintsAll)
{
    m_panel.SetScrollPos(0);
    // Puts the unscrolled picture on the window first. The checks below read moved pixels, which
    // are only as good as what was there before.
    m_panel.Redraw(true);
    ASSERT_EQ(BandColour(0), ScreenPixel(5, 5));
    m_panel.drawnRegions.clear();

    // The thumb position is absolute, so this moves from 0 to 30: the upper 70 rows are kept
    // content and rows 70 to 99 are new.
    m_panel.OnVScroll(SB_THUMBTRACK, 30);
    ASSERT_EQ(1u, m_panel.drawnRegions.size());
    EXPECT_EQ(CRect(0, kHeight - 30, kWidth, kHeight), m_panel.drawnRegions[0]);
    // Row 5 now shows content row 35, band 3. Row 65 shows 95, band 9, also moved. Row 95 shows
    // 125, band 12, which only the new paint can have supplied.
    EXPECT_EQ(BandColour(3), ScreenPixel(5, 5)) << "moved up by 30";
    EXPECT_EQ(BandColour(9), ScreenPixel(5, 65));
    EXPECT_EQ(BandColour(12), ScreenPixel(5, 95)) << "the uncovered strip";

    // From 30 back to 25 the picture moves down by 5, so the uncovered strip is at the top. Row 2
    // shows content row 27 and row 6 shows 31.
    m_panel.OnVScroll(SB_THUMBTRACK, 25);
    ASSERT_EQ(2u, m_panel.drawnRegions.size());
    EXPECT_EQ(CRect(0, 0, kWidth, 5), m_panel.drawnRegions[1]);
    EXPECT_EQ(BandColour(2), ScreenPixel(5, 2));
    EXPECT_EQ(BandColour(3), ScreenPixel(5, 6));

    // A move of exactly 100 leaves no old row in view, so the boundary case already counts as a
    // full repaint. Row 2 shows content row 127, row 95 shows 220.
    m_panel.OnVScroll(SB_THUMBTRACK, 25 + kHeight);
    ASSERT_EQ(3u, m_panel.drawnRegions.size());
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight), m_panel.drawnRegions[2]);
    EXPECT_EQ(BandColour(12), ScreenPixel(5, 2));
    EXPECT_EQ(BandColour(22), ScreenPixel(5, 95));

    m_panel.drawnRegions.clear();
    m_panel.ScrollBy(0, 0);
    // Would paint if the zero move had made anything invalid.
    m_panel.UpdateWindow();
    EXPECT_TRUE(m_panel.drawnRegions.empty());
}

TEST_F(PanelTest, CaptureHoldsUntilTheMoveLeavesFivePixels)
{
    // The distance is measured in a straight line and has to exceed 5. 3 across and 4 down is
    // exactly 5 and holds, while 4 and 4 is about 5.7 and drags, which a check of each axis alone
    // would miss.
    const struct {
        const char* name;
        int dx, dy;
        bool drag;
    } cases[] = {
        {"5 across", 5, 0, false},
        {"5 up", 0, -5, false},
        {"3 across 4 down", 3, 4, false},
        {"6 across", 6, 0, true},
        {"4 across 4 down", 4, 4, true},
        {"6 left", -6, 0, true},
    };
    const CPoint press(50, 50);
    for (const auto& c : cases) {
        m_drags.drags.clear();
        Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        ASSERT_EQ(m_panel.m_hWnd, ::GetCapture()) << c.name;
        const CPoint to(press.x + c.dx, press.y + c.dy);
        Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        if (c.drag) {
            // The capture is gone once the drag has begun, and the drag starts from the point of
            // the move, not from that of the press.
            EXPECT_NE(m_panel.m_hWnd, ::GetCapture()) << c.name;
            ASSERT_EQ(1u, m_drags.drags.size()) << c.name;
            EXPECT_EQ(to, m_drags.drags[0]) << c.name;
        } else {
            EXPECT_EQ(m_panel.m_hWnd, ::GetCapture()) << c.name;
            EXPECT_TRUE(m_drags.drags.empty()) << c.name;
            ::ReleaseCapture();
        }
    }
    // Without the capture a move starts nothing.
    m_drags.drags.clear();
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(100, 90));
    EXPECT_TRUE(m_drags.drags.empty());
}

TEST_F(PanelTest, ButtonUpReleasesTheCaptureItTook)
{
    m_panel.calls.clear();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
    ASSERT_EQ(m_panel.m_hWnd, ::GetCapture());
    Send(WM_LBUTTONUP, 0, MAKELPARAM(11, 21));
    EXPECT_EQ(nullptr, ::GetCapture());
    // The first release gave the capture back, so this one finds none and the base class reports
    // it as unhandled.
    Send(WM_LBUTTONUP, 0, MAKELPARAM(12, 22));
    EXPECT_EQ((std::vector<std::string>{"LDown 10,20", "LUp 11,21", "LUp unhandled 12,22"}), m_panel.calls);
}

TEST_F(PanelTest, MouseAndKeyMessagesReachTheirOperations)
{
    // The key state belongs to the whole thread, so it is put back for the tests that follow.
    BYTE saved[256];
    ::GetKeyboardState(saved);
    // The unhandled right button up goes on to the default handling, which
    // asks for the context menu: none here.
    m_panel.menuId = 9999;
    BYTE keys[256] = {};
    // 0x80 marks a key as down. The general and the left-hand code are both set, as a real key
    // press would do.
    keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    ::SetKeyboardState(keys);
    m_panel.calls.clear();
    Send(WM_KEYDOWN, 'A');
    // Shift and control are let go before alt goes down, so the second record can show alt alone.
    keys[VK_SHIFT] = keys[VK_LSHIFT] = keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
    keys[VK_MENU] = keys[VK_LMENU] = 0x80;
    ::SetKeyboardState(keys);
    Send(WM_KEYUP, VK_F2);
    ::SetKeyboardState(saved);
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 4));
    // Coordinates are signed 16-bit halves of lParam, so a pointer left of the client must arrive
    // as -3, not as 65533.
    Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(-3, 7));
    Send(WM_RBUTTONUP, 0, MAKELPARAM(8, 9));
    EXPECT_EQ((std::vector<std::string>{"KeyDown 65 shift ctrl", "KeyUp 113 alt", "LDbl 3,4", "RDown -3,7",
                                        "RUp 8,9"}),
              m_panel.calls);
}

TEST_F(PanelTest, DerivedMessageMapsGetTheMessagesThePanelDoesNotRoute)
{
    CCharPanel panel;
    ASSERT_TRUE(panel.Open(m_frame, 0));
    panel.SendMessage(WM_CHAR, L'x');
    // The panel still routes keys itself although the derived class has its own map. Sent
    // directly, the key is not translated, so it adds no character to chars.
    panel.SendMessage(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(std::vector<UINT>{L'x'}, panel.chars);
    EXPECT_EQ(std::vector<std::string>{"KeyDown 37"}, panel.calls);
    panel.DestroyWindow();
}

TEST_F(PanelTest, FocusReachesItsOperations)
{
    const bool ok = InForeground(m_frame.m_hWnd, [&] {
        m_panel.calls.clear();
        m_panel.SetFocus();
        // A try in which the panel never got the focus counts as failed, rather than going on to
        // compare a list that cannot be right.
        if (::GetFocus() != m_panel.m_hWnd)
            return false;
        ::SetFocus(m_frame.m_hWnd);
        PumpPending();
        return m_panel.calls == std::vector<std::string>{"SetFocus", "KillFocus"};
    });
    EXPECT_TRUE(ok) << (m_panel.calls.empty() ? "" : m_panel.calls.front());
}

TEST_F(PanelTest, PlacementKeepsWhatEachOperationDoesNotSet)
{
    // The window's place in the frame's client coordinates, the ones the placement calls take.
    auto placed = [&] {
        CRect rc;
        m_panel.GetWindowRect(&rc);
        m_frame.ScreenToClient(&rc);
        return rc;
    };
    // The last two arguments are width and height, so the right edge is 10 + 130 = 140 and the
    // bottom 20 + 90 = 110. Move then keeps this 130 x 90 and Resize keeps the corner, while
    // SetRect takes two corners.
    m_panel.SetWindowRect(10, 20, 130, 90);
    EXPECT_EQ(CRect(10, 20, 140, 110), placed());
    m_panel.Move(30, 5);
    EXPECT_EQ(CRect(30, 5, 160, 95), placed());
    m_panel.Resize(60, 70);
    EXPECT_EQ(CRect(30, 5, 90, 75), placed());
    m_panel.SetRect(CRect(1, 2, 51, 42));
    EXPECT_EQ(CRect(1, 2, 51, 42), placed());
    m_panel.Show(false);
    EXPECT_FALSE(m_panel.IsWindowVisible());
    m_panel.Show(true);
    EXPECT_TRUE(m_panel.IsWindowVisible());

    // A panel object without its window ignores placement.
    CRecordingPanel unopened;
    unopened.Resize(10, 10);
    unopened.SetWindowRect(1, 1, 10, 10);
    unopened.SetRect(CRect(0, 0, 5, 5));
    EXPECT_EQ(nullptr, unopened.m_hWnd);
}

TEST_F(PanelTest, ContextMenuCommandReachesTheTopLevelWindow)
{
    ASSERT_TRUE(PointerAway());
    ASSERT_TRUE(BringToForeground(m_frame.GetSafeHwnd()));
    // #32768 is the window class of Windows menus. An open menu runs its own message loop inside
    // Send, so the watcher has to be in place beforehand. The posted Down key selects the first
    // item and Return chooses it, which lets Send return.
    CWindowClassWatcher watcher(::GetCurrentThreadId(), L"#32768", [](HWND hMenu) {
        ::PostMessageW(hMenu, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(hMenu, WM_KEYDOWN, VK_RETURN, 0);
    });
    POINT at{20, 20};
    m_panel.ClientToScreen(&at);
    // WM_CONTEXTMENU carries screen coordinates, hence the conversion above.
    Send(WM_CONTEXTMENU, (WPARAM)m_panel.m_hWnd, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(watcher.Found());
    // The command may still be in the queue when the menu has closed, so messages are pumped until
    // it arrives.
    EXPECT_TRUE(PumpUntil([&] { return !m_frame.commands.empty(); }));
    EXPECT_EQ(m_frame.commands, (std::vector<UINT>{ID_TEST_CONTEXT_FIRST}));
}

TEST_F(PanelTest, ContextMenuWithoutItsResourceShowsNothing)
{
    m_panel.menuId = 9999;
    // Should a menu show after all, it is closed rather than left waiting.
    CWindowClassWatcher watcher(::GetCurrentThreadId(), L"#32768",
                                [](HWND hMenu) { ::PostMessageW(hMenu, WM_KEYDOWN, VK_ESCAPE, 0); });
    Send(WM_CONTEXTMENU, (WPARAM)m_panel.m_hWnd, MAKELPARAM(10, 10));
    PumpPending();
    // Looked at only after pumping, so a menu or command that came late would be noticed too.
    EXPECT_FALSE(watcher.Found());
    EXPECT_TRUE(m_frame.commands.empty());
}

}  // namespace
