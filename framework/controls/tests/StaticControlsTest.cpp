// The self-drawn statics on a real dialog: the scrolled bitmap's wrap-around
// by pixels, the image control's picture and callback, the text label's
// background, and the link's repaints and cursor (which no other static of
// the program takes on).

#include "framework/controls/HLinkStatic.h"
#include "framework/controls/PictureControls.h"
#include "framework/controls/TextLabel.h"
#include "framework/tests/DialogTemplate.h"
#include "framework/tests/TestResource.h"
#include "classlib/tests/WindowWaiting.h"

#include "base/graphics/FontData.h"
#include "base/graphics/GdiPlusDraw.h"

#include <gtest/gtest.h>

#include <map>

namespace {

const WORD IDC_PICTURE = 401;
const WORD IDC_LABEL = 402;
const WORD IDC_LINK = 403;
// Never taken over by a control, so it shows how an ordinary static behaves beside the link.
const WORD IDC_PLAIN = 404;

// Colours at full strength, so painted pixels can be compared for equality.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kYellow = RGB(255, 255, 0);
const COLORREF kMagenta = RGB(255, 0, 255);

// All are plain STATIC windows of one class. What a control changes on its own window must
// therefore not show on its neighbours.
std::vector<TestDialogItem> StaticItems()
{
    return {
        {L"STATIC", L"", IDC_PICTURE, SS_LEFT, 5, 5, 60, 60},
        {L"STATIC", L"Label", IDC_LABEL, SS_LEFT, 80, 5, 80, 14},
        {L"STATIC", L"Link", IDC_LINK, SS_LEFT, 80, 25, 80, 14},
        {L"STATIC", L"Plain", IDC_PLAIN, SS_LEFT, 80, 45, 80, 14},
    };
}

// A dialog template measures in units that depend on the font. Tests that probe single pixels set
// the size in pixels with this first.
void SizeItem(HWND item, int width, int height)
{
    ::SetWindowPos(item, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

// Takes client coordinates and reads what is on the window now, without causing a paint. A point
// that is clipped away gives CLR_INVALID, which equals none of the test colours.
COLORREF PixelOf(HWND wnd, int x, int y)
{
    HDC dc = ::GetDC(wnd);
    const COLORREF pixel = ::GetPixel(dc, x, y);
    ::ReleaseDC(wnd, dc);
    return pixel;
}

// Covers the window's client area with a colour without a paint message.
void Cover(HWND wnd, COLORREF color)
{
    // The final ValidateRect drops any paint still pending, so the cover stays until the test
    // itself makes the control draw.
    RECT client;
    ::GetClientRect(wnd, &client);
    HDC dc = ::GetDC(wnd);
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &client, brush);
    ::DeleteObject(brush);
    ::ReleaseDC(wnd, dc);
    ::ValidateRect(wnd, nullptr);
}

// Counts the paint messages this thread's windows receive.
class CPaintCounter {
public:
    // The counts are cleared before the hook is set, so nothing from an earlier counter remains.
    // The hook covers this thread only and sees messages as they are sent to a window, which
    // includes the WM_PAINT of an immediate update but not one fetched from the queue and
    // dispatched.
    CPaintCounter() { s_counts.clear(); m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId()); }
    ~CPaintCounter() { ::UnhookWindowsHookEx(m_hook); }
    // A window that has not been painted has no entry yet; looking it up adds one with 0.
    int Count(HWND wnd) const { return s_counts[wnd]; }
    void Reset() { s_counts.clear(); }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message->message == WM_PAINT)
            ++s_counts[message->hwnd];
        // Passed on whatever was counted, so other hooks of the thread still get the message.
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // Static because the hook callback gets no pointer to an object. Two counters alive at once
    // would share and clear each other's counts.
    static inline std::map<HWND, int> s_counts;
    HHOOK m_hook;
};

}  // namespace

// ---- Scrolled bitmap ----

TEST(ScrolledBitmapLayoutTest, WrapAroundTable)
{
    // A client 100 by 100 and a picture 100 by 300: no band to the right.
    struct {
        const char* name;
        // The period is the picture's height plus the client's, 300 + 100 = 400. At -300 the
        // picture has just left at the top and is not moved yet; at -301 it is put at -301 + 400 =
        // 99, and at -400 it is back at 0.
        int offset;
        int imageY;
        std::vector<RECT> bands;  // left, top, width, height
    } const cases[] = {
        {"at rest the picture fills the client", 0, 0, {}},
        {"scrolled up by its height it has just left", -300, -300, {{0, 0, 100, 100}}},
        {"one more pixel and it enters from the bottom", -301, 99, {{0, 0, 100, 99}}},
        {"a full period brings it back", -400, 0, {}},
        {"its bottom rows inside leave a band below", -295, -295, {{0, 5, 100, 100}}},
        {"a positive offset leaves a band above", 20, 20, {{0, 0, 100, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScrolledBitmapLayout layout = LayoutScrolledBitmap(100, 100, 100, 300, c.offset);
        EXPECT_EQ(layout.imageY, c.imageY);
        // Asserted, since the loop indexes the layout's bands by the expected number. With offset
        // -295 the picture ends at -295 + 300 = 5, which is where the band below starts.
        ASSERT_EQ(layout.bandCount, (int)c.bands.size());
        for (size_t i = 0; i < c.bands.size(); ++i) {
            EXPECT_EQ(layout.bands[i].left, c.bands[i].left);
            EXPECT_EQ(layout.bands[i].top, c.bands[i].top);
            EXPECT_EQ(layout.bands[i].right, c.bands[i].right);
            EXPECT_EQ(layout.bands[i].bottom, c.bands[i].bottom);
        }
    }
    // A picture of 40 in a client of 100 covers it from top to bottom but leaves a band at its
    // right, starting where the picture ends.
    const ScrolledBitmapLayout narrow = LayoutScrolledBitmap(100, 100, 40, 300, 0);
    ASSERT_EQ(narrow.bandCount, 1);
    EXPECT_EQ(narrow.bands[0].left, 40);
    EXPECT_EQ(narrow.bands[0].right, 100);
}

TEST(ScrolledBitmapControlTest, PictureScrollsAndWrapsByPixels)
{
    CTestDialog dialog(StaticItems());
    ASSERT_TRUE(dialog.Created());
    HWND item = dialog.Item(IDC_PICTURE);
    SizeItem(item, 100, 100);
    CQVScrolledBitmapControl control;
    ASSERT_TRUE(control.Create(IDC_PICTURE, &dialog));
    ASSERT_TRUE(control.LoadImage(IDB_TEST_SCROLL_STRIP));
    control.SetBackgroundColor(kMagenta);
    // Called once the window has its test size and the picture is loaded, so the two sizes checked
    // next are the final ones.
    control.UpdateSizes();
    SIZE size;
    control.GetImageSize(&size);
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 300);
    control.GetClientSize(&size);
    EXPECT_EQ(size.cx, 100);
    EXPECT_EQ(size.cy, 100);

    struct Probe {
        int x, y;
        COLORREF expected;
    };
    struct {
        const char* name;
        // The strip is red in rows 0 to 9, then green, and yellow in its last rows. A probe at y
        // shows picture row y minus the picture's top: at -301 the top is 99, so y = 99 is row 0,
        // red; at +20, y = 30 is row 10, green. From x = 40 on there is only background.
        int offset;
        std::vector<Probe> probes;
    } const cases[] = {
        {"offset 0", 0, {{10, 0, kRed}, {10, 9, kRed}, {10, 10, kGreen}, {10, 99, kGreen}, {39, 50, kGreen},
                         {40, 50, kMagenta}, {99, 0, kMagenta}}},
        {"offset -300", -300, {{10, 0, kMagenta}, {10, 50, kMagenta}, {10, 99, kMagenta}}},
        {"offset -301", -301, {{10, 0, kMagenta}, {10, 98, kMagenta}, {10, 99, kRed}}},
        {"offset -295", -295, {{10, 0, kYellow}, {10, 4, kYellow}, {10, 5, kMagenta}, {10, 99, kMagenta}}},
        {"offset +20", 20, {{10, 0, kMagenta}, {10, 19, kMagenta}, {10, 20, kRed}, {10, 30, kGreen}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Old pixels show through where the control fails to paint: it never erases.
        Cover(item, kYellow);
        // Nothing asks for a paint between this call and the pixel reads, so setting the offset
        // has to repaint the window at once.
        control.SetOffset(c.offset);
        EXPECT_EQ(control.GetImp()->GetOffset(), c.offset);
        for (const Probe& p : c.probes)
            EXPECT_EQ(PixelOf(item, p.x, p.y), p.expected) << "at " << p.x << ", " << p.y;
    }
    // The last row set 20, so the offset before it is the -295 of the row above.
    EXPECT_EQ(control.GetImp()->GetPreviousOffset(), -295);
    // After this the dialog's window is an ordinary static again, with no object in the handle
    // map.
    control.Detach();
    EXPECT_EQ(CWnd::FromHandlePermanent(item), nullptr);
}

// ---- Image control ----

int FillBlueCallback(IQVGraphics* graphics, CQVImageControlImp* imp, void* userData)
{
    // userData is the test's own counter, passed through SetDrawCallback unchanged. It must stay
    // alive as long as the callback is set.
    ++*static_cast<int*>(userData);
    RECT client;
    imp->GetClientRect(&client);
    // Fills the whole client area, past the edges of the small picture, so the test can tell the
    // callback's drawing from the picture by colour and extent.
    CQVBrush brush;
    brush.foreground = QVColor::FromRgb(0, 0, 255);
    graphics->BeginPath();
    graphics->AddRectangle(0, 0, client.right, client.bottom);
    graphics->ClosePath();
    graphics->FillPath(brush);
    return 7;
}

TEST(ImageControlTest, DrawsItsPictureOrItsOwnersCallback)
{
    CTestDialog dialog(StaticItems());
    ASSERT_TRUE(dialog.Created());
    HWND item = dialog.Item(IDC_PICTURE);
    CQVImageControl control;
    ASSERT_TRUE(control.SubclassDlgItem(IDC_PICTURE, &dialog));
    // The rectangle is given by its edges: 90 - 10 = 80 wide and 70 - 10 = 60 high.
    control.SetWindowRect(RECT{10, 10, 90, 70});
    RECT client;
    control.GetClientRect(&client);
    EXPECT_EQ(client.right, 80);
    EXPECT_EQ(client.bottom, 60);

    // Starts at -1 so that the zeros must have been written by the call.
    SIZE size{-1, -1};
    control.GetImageSize(&size);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    EXPECT_FALSE(control.LoadImage(9999)) << "a missing resource loaded";

    ASSERT_TRUE(control.LoadImage(IDB_TEST_BUTTON_NORMAL));  // red, 24 x 20
    control.GetImageSize(&size);
    EXPECT_EQ(size.cx, 24);
    EXPECT_EQ(size.cy, 20);
    // Loading does not touch the stored size. It stays 0 until UpdateImageSize copies the
    // picture's.
    EXPECT_EQ(control.GetImp()->GetStoredImageSize().cx, 0);
    control.UpdateImageSize();
    EXPECT_EQ(control.GetImp()->GetStoredImageSize().cx, 24);
    EXPECT_EQ(control.GetImp()->GetStoredImageSize().cy, 20);

    // The cover shows what the redraw leaves alone. The 24 by 20 picture reaches from 0, 0 to 23,
    // 19 without being stretched, and x = 24 keeps the cover's colour because the control does not
    // erase around it.
    Cover(item, kMagenta);
    control.GetImp()->Redraw();
    EXPECT_EQ(PixelOf(item, 0, 0), kRed);
    EXPECT_EQ(PixelOf(item, 23, 19), kRed);
    EXPECT_EQ(PixelOf(item, 24, 19), kMagenta) << "drawn beyond the picture";

    int calls = 0;
    // While a callback is set it draws instead of the picture, once for each redraw. The pixel at
    // 79, 59 is the last one of the 80 by 60 client.
    control.SetDrawCallback(&FillBlueCallback, &calls);
    control.GetImp()->Redraw();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(PixelOf(item, 0, 0), RGB(0, 0, 255)) << "the picture was drawn besides the callback";
    EXPECT_EQ(PixelOf(item, 79, 59), RGB(0, 0, 255));

    // The callback is removed before the picture, so the last redraw has neither of them to draw.
    control.SetDrawCallback(nullptr, nullptr);
    control.ReleaseImage();
    control.GetImageSize(&size);
    EXPECT_EQ(size.cx, 0);
    Cover(item, kMagenta);
    control.GetImp()->Redraw();
    EXPECT_EQ(PixelOf(item, 0, 0), kMagenta) << "something drawn without a picture";
}

// ---- Text label ----

TEST(TextLabelTest, TransparentLabelPaintsNoBackground)
{
    CTestDialog dialog(StaticItems());
    ASSERT_TRUE(dialog.Created());
    HWND item = dialog.Item(IDC_LABEL);
    CQVTextLabel label;
    EXPECT_TRUE(label.GetText().IsEmpty());
    ASSERT_TRUE(label.Create(item));
    label.SetText(L"");
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);

    // One label serves both rounds and only the window's extended style changes, so the style has
    // to be looked at when painting and not just in Create.
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        ::SetWindowLongPtrW(item, GWL_EXSTYLE, transparent ? WS_EX_TRANSPARENT : 0);
        // If the label paints its background this colour vanishes, and if it is transparent the
        // colour remains.
        Cover(item, kMagenta);
        ::RedrawWindow(item, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);  // no erase
        EXPECT_EQ(PixelOf(item, 2, 2), transparent ? kMagenta : face);
    }
}

TEST(TextLabelTest, DrawsItsTextInItsColourAndKeepsItsSettings)
{
    CTestDialog dialog(StaticItems());
    ASSERT_TRUE(dialog.Created());
    HWND item = dialog.Item(IDC_LABEL);
    SizeItem(item, 120, 30);
    CQVTextLabel label;
    label.SetText(L"ignored");  // no implementation: nothing happens
    ASSERT_TRUE(label.Create(item));
    label.SetColor(kRed);
    label.SetFontSize(24);
    label.SetFontStyle(kFontBold);
    label.SetFontName(L"Arial");
    label.SetText(L"MMM");
    EXPECT_EQ(label.GetText(), L"MMM");
    EXPECT_EQ(label.GetImp()->GetFontSize(), 24.0);
    EXPECT_EQ(label.GetImp()->GetFontStyle(), kFontBold);
    ::UpdateWindow(item);

    // Only pixels of the exact colour count, since smoothed glyph edges mix with the background.
    // The threshold is well below what three bold letters of this size fill.
    int red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            red += PixelOf(item, x, y) == kRed;
    EXPECT_GT(red, 20) << "the text is not in the label's colour";

    // A second Create replaces the implementation; DestroyLabel gives the window back.
    ASSERT_TRUE(label.Create(item));
    // The new implementation starts from the default size 12, so the 24 set before is lost and the
    // settings must be made again.
    EXPECT_EQ(label.GetImp()->GetFontSize(), 12.0);
    label.DestroyLabel();
    EXPECT_EQ(label.GetImp(), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(item), nullptr);
    EXPECT_TRUE(label.GetText().IsEmpty());
}

// ---- Hyperlink ----

TEST(HLinkStaticTest, RepaintsOnceOnEnterAndOnceOnLeave)
{
    // The pointer starts far from the link, and the moves queued for it so
    // far go to what is under them before the link is there: a move an
    // earlier case left over the link's place would make it hover before
    // the test's first move.
    ASSERT_TRUE(PointerAt({::GetSystemMetrics(SM_CXSCREEN) - 5, ::GetSystemMetrics(SM_CYSCREEN) - 5}));
    PumpPending();
    CTestDialog dialog(StaticItems());
    ASSERT_TRUE(dialog.Created());
    HWND item = dialog.Item(IDC_LINK);
    SizeItem(item, 120, 20);
    CQVHLinkStatic link;
    // The first colour is the one shown while hovering and the second the link's normal one, as
    // the pixel counts below confirm.
    ASSERT_TRUE(link.Create(IDC_LINK, &dialog, kRed, RGB(0, 0, 255)));
    link.SetText(L"MMMMMM", L"https://example.com/");
    EXPECT_NE(::GetWindowLongPtrW(item, GWL_STYLE) & SS_NOTIFY, 0) << "clicks would not reach the link";
    // Handles the paints caused by creating and filling the link, so the counter starts with
    // nothing outstanding.
    PumpPending();

    auto countColour = [&](COLORREF colour) {
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 120; ++x)
                n += PixelOf(item, x, y) == colour;
        return n;
    };
    CPaintCounter paints;
    // The real pointer is moved to the place named in the sent message, so the two agree that it
    // is inside the link.
    POINT inside = {10, 10};
    ::ClientToScreen(item, &inside);
    ::SetCursorPos(inside.x, inside.y);
    ::SendMessageW(item, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    // No messages are pumped after the move, so the repaint has to happen while the move itself is
    // handled.
    EXPECT_EQ(paints.Count(item), 1);
    EXPECT_TRUE(link.GetImp()->IsHovering());
    EXPECT_GT(countColour(kRed), 10) << "not painted in the hover colour";
    ::SendMessageW(item, WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    ::SendMessageW(item, WM_MOUSEMOVE, 0, MAKELPARAM(30, 12));
    EXPECT_EQ(paints.Count(item), 1) << "moves inside repainted";

    ::SendMessageW(item, WM_MOUSELEAVE, 0, 0);
    // The pointer is still over the link; it is the leave message that ends the hovering, not the
    // pointer's position.
    EXPECT_EQ(paints.Count(item), 2);
    EXPECT_FALSE(link.GetImp()->IsHovering());
    // No pixel of the hover colour may remain, so the text has to be redrawn completely.
    EXPECT_EQ(countColour(kRed), 0);
    EXPECT_GT(countColour(RGB(0, 0, 255)), 10) << "not painted in the link colour";
    ::SendMessageW(item, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(paints.Count(item), 2) << "a second leave repainted";
}

TEST(HLinkStaticTest, HandShowsOverTheLinkOnlyAndNoWindowClassChanges)
{
    CTestDialog dialog(StaticItems());
    ASSERT_TRUE(dialog.Created());
    HWND linkItem = dialog.Item(IDC_LINK);
    HWND plainItem = dialog.Item(IDC_PLAIN);
    // The class's cursor and style are shared by every static of the process. Changing them for
    // the link would put the hand on the plain item as well.
    const ULONG_PTR classCursor = ::GetClassLongPtrW(plainItem, GCLP_HCURSOR);
    const LONG_PTR linkClassStyle = ::GetClassLongPtrW(linkItem, GCL_STYLE);

    CQVHLinkStatic link;
    ASSERT_TRUE(link.Create(IDC_LINK, &dialog, kRed, RGB(0, 0, 255)));
    EXPECT_EQ(::GetClassLongPtrW(plainItem, GCLP_HCURSOR), classCursor) << "the Static class's cursor changed";
    EXPECT_EQ(::GetClassLongPtrW(linkItem, GCL_STYLE), linkClassStyle);
    // Without this, a missing cursor could match a null GetCursor result below.
    ASSERT_NE(GetLinkCursor(), nullptr);

    // Sets a known cursor first, so the hand seen afterwards must come from the link's answer to
    // WM_SETCURSOR.
    const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    ::SetCursor(arrow);
    ::SendMessageW(linkItem, WM_SETCURSOR, (WPARAM)linkItem, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), GetLinkCursor());
    ::SendMessageW(plainItem, WM_SETCURSOR, (WPARAM)plainItem, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), arrow) << "another static shows the hand";

    // A link made later in the run leaves the class alone too.
    link.Detach();
    // The same window gets the message once more, now with no link behind it, and has to answer
    // like any other static.
    EXPECT_EQ(CWnd::FromHandlePermanent(linkItem), nullptr);
    ::SendMessageW(linkItem, WM_SETCURSOR, (WPARAM)linkItem, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), arrow) << "the hand outlived the link";
}

namespace {

class CClickRecordingLink : public CQVHLinkStaticImpWin {
public:
    void OnClick(POINT point) override
    {
        clicks.push_back(point);
        // The base class still handles the click, so recording the point does not replace the
        // link's own behaviour.
        CQVHLinkStaticImpWin::OnClick(point);
    }
    std::vector<POINT> clicks;
};

}  // namespace

TEST(HLinkStaticTest, PressingTheButtonClicksAtThePoint)
{
    CTestDialog dialog(StaticItems());
    ASSERT_TRUE(dialog.Created());
    CClickRecordingLink link;
    ASSERT_TRUE(link.SubclassDlgItem(IDC_LINK, &dialog));
    link.SetText(L"Link", L"");
    ::SendMessageW(link.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 5));
    ::SendMessageW(link.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(7, 5));
    // Pressing and releasing together make one click, not one each. The point is in client
    // coordinates, just as the message gave it.
    ASSERT_EQ(link.clicks.size(), 1u);
    EXPECT_EQ(link.clicks[0].x, 7);
    EXPECT_EQ(link.clicks[0].y, 5);
    EXPECT_EQ(link.GetTarget(), L"");
    // link is a local object, so it gives the window back before it goes out of scope and ahead of
    // the dialog.
    link.Detach();
}
