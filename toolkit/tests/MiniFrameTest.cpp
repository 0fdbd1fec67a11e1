// The floating frame and the drag outline: the frame's record in the
// docking layout archive (golden bytes, a round trip, a bar that is gone),
// its hit tests, caption buttons, closing, a frame without a parent,
// rolling up, sizing a toolbar's frame, its caption and border pixels in
// both looks, a click on its caption, and the outline that a drag draws.

#include "BarTestSupport.h"
#include "StoredBytes.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/commandbars/ZYSPVisualManagerXP.h"
#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"

#include "classlib/AfxRes.h"
#include "classlib/DC.h"
#include "classlib/Exceptions.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "KeptFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Button i of a bar gets this id plus i, so a bar with twelve buttons uses 45000 to 45011.
constexpr UINT kFirstCommand = 45000;

// A frame of the toolkit's kind with docking on all sides and toolbars
// that float in mini frames.
class MiniFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateFrame(m_frame, 800, 600));
        m_frame.m_managerLayout = TRUE;
        Manager().Create(&m_frame);
        ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_ANY));
        // Only the position changes; the flags keep the size from CreateFrame, the z-order and the
        // activation.
        m_frame.SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void TearDown() override
    {
        // The windows go here, while the toolbar objects still exist; m_toolbars and m_frame are
        // destroyed only with the fixture.
        m_frame.DestroyWindow();
        // The mode is static and would otherwise carry over from one case to the next.
        CZYSPBaseControlBar::m_dockModeGlobal = 2;
    }

    CZYSPDockManager& Manager() { return m_frame.m_dockManager; }
    // Steps that need the foreground need a shown frame.
    void ShowFrame()
    {
        m_frame.ShowWindow(SW_SHOWNOACTIVATE);
        m_frame.UpdateWindow();
    }

    // Creates a bar with the given number of buttons and docks it at the top, from where a case
    // floats it. The fixture keeps ownership and the caller gets a plain pointer, or null when the
    // window could not be created.
    CZYSPToolBar* AddToolBar(UINT id, int buttons, DWORD controlBarStyle = ZYSP_CBRS_FLOAT)
    {
        auto bar = std::make_unique<CZYSPToolBar>();
        if (!bar->Create(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_SIZE_DYNAMIC, id))
            return nullptr;
        for (int i = 0; i < buttons; ++i)
            bar->InsertButton(new CZYSPToolbarButton(kFirstCommand + i, i, nullptr, FALSE, TRUE));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        bar->SetControlBarStyle(controlBarStyle);
        bar->SetWindowText(L"Floating tools");
        Manager().DockControlBar(bar.get(), AFX_IDW_DOCKBAR_TOP);
        // After the move bar is empty, so the returned pointer is read back from the vector.
        m_toolbars.push_back(std::move(bar));
        return m_toolbars.back().get();
    }

    // Floats bar at a screen rectangle; its frame, or null.
    static CZYSPMiniFrameWnd* Float(CZYSPControlBar* bar, CRect rect)
    {
        bar->FloatControlBar(rect, 5, true);
        // The cast gives null when the bar has no mini frame as parent or one of another class;
        // the cases assert on that.
        return DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, bar->GetParentMiniFrame(TRUE));
    }

    CTestDockFrame m_frame;
    // Holding pointers lets the vector grow without moving a toolbar, so the pointers AddToolBar
    // returned stay valid.
    std::vector<std::unique_ptr<CZYSPToolBar>> m_toolbars;
};

CRect WindowRectOf(const CWnd* window)
{
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
}

// ---- The stored record ----

TEST(MiniFrameRecord, WritesItsFieldsAsInt32InOrder)
{
    ZYSPMiniFrameRecord record;
    record.style = WS_POPUP | WS_VISIBLE | MFS_SYNCACTIVE;
    // The negative left edge shows that coordinates keep their sign through the archive.
    record.rect = CRect(-20, 30, 180, 95);
    record.visible = TRUE;
    record.barId = 59392;
    record.captionButtons = 3;
    record.pinned = TRUE;
    // The bytes are put together by hand and not taken from Write, so a mistake that Write and
    // Read shared would still show. Nine values of four bytes make 36 bytes: style, left, top,
    // right, bottom, visible, bar id, caption buttons, pinned. WS_POPUP is the top bit, hence the
    // cast to a signed LONG.
    const Bytes expected = Concat({Int32(static_cast<LONG>(WS_POPUP | WS_VISIBLE | MFS_SYNCACTIVE)), Int32(-20),
                                   Int32(30), Int32(180), Int32(95), Int32(1), Int32(59392), Int32(3), Int32(1)});
    EXPECT_EQ(Stored([&](CArchive& ar) { record.Write(ar); }), expected);

    ZYSPMiniFrameRecord read;
    Load(expected, [&](CArchive& ar) { read.Read(ar); });
    EXPECT_EQ(read.style, record.style);
    EXPECT_EQ(read.rect, record.rect);
    EXPECT_TRUE(read.visible);
    EXPECT_EQ(read.barId, 59392);
    EXPECT_EQ(read.captionButtons, 3);
    EXPECT_TRUE(read.pinned);
}

TEST(MiniFrameRecord, ATruncatedRecordIsAnArchiveError)
{
    // Three of the nine values, 12 bytes: the data ends after the style and two of the four
    // coordinates, in the middle of the rectangle.
    const Bytes truncated = Concat({Int32(0), Int32(1), Int32(2)});
    ZYSPMiniFrameRecord read;
    bool failed = false;
    try {
        Load(truncated, [&](CArchive& ar) { read.Read(ar); });
    } catch (CArchiveException* e) {
        failed = true;
        // Exceptions of this kind are thrown as pointers, and the handler that ends one has to
        // delete it.
        e->Delete();
    }
    EXPECT_TRUE(failed);
}

TEST_F(MiniFrameTest, SerializeWritesTheClassAndTheRecordAndLoadsIntoANewFrame)
{
    CZYSPToolBar* bar = AddToolBar(59392, 4);
    ASSERT_NE(bar, nullptr);
    CZYSPMiniFrameWnd* frame = Float(bar, CRect(200, 150, 300, 180));
    ASSERT_NE(frame, nullptr);
    // Pinned, so that the last value of the record is expected as 1 and IsPinned can be checked
    // after the load.
    frame->SetPinned(TRUE);
    CRect window;
    frame->GetWindowRect(&window);
    // The style and the rectangle are read from the live window, since floating may have changed
    // what was asked for.
    const DWORD style = frame->GetStyle();

    const Bytes bytes = Stored([&](CArchive& ar) { ar.WriteObject(frame); });
    const char name[] = "CZYSPMiniFrameWnd";
    // An object's header in the archive: the new-class tag FFFF, the schema 2 and the length of
    // the class name, each a little-endian 16-bit word, then the name without its terminator. The
    // name has 17 characters, so the header takes 6 + 17 = 23 bytes and the whole object, with its
    // 36-byte record, 59.
    Bytes header = {0xFF, 0xFF, 0x02, 0x00, static_cast<BYTE>(sizeof(name) - 1), 0x00};
    header.insert(header.end(), name, name + sizeof(name) - 1);
    const Bytes expected =
        Concat({header, Int32(static_cast<LONG>(style)), Int32(window.left), Int32(window.top), Int32(window.right),
                Int32(window.bottom), Int32(1), Int32(59392), Int32(frame->GetCaptionButtons()), Int32(1)});
    EXPECT_EQ(bytes, expected);

    // Loaded into a new frame, the bar moves over and the old frame goes.
    CZYSPMiniFrameWnd::SetParentForLoading(&m_frame);
    CObject* loaded = nullptr;
    // ReadObject creates the frame from the class name in the header and lets it read its record;
    // the parent set just before is what the new window attaches to.
    Load(bytes, [&](CArchive& ar) { loaded = ar.ReadObject(RUNTIME_CLASS(CZYSPMiniFrameWnd)); });
    // The parent for loading is static, so it is cleared before another load could pick up this
    // case's frame.
    CZYSPMiniFrameWnd::SetParentForLoading(nullptr);
    auto* restored = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, loaded);
    ASSERT_NE(restored, nullptr);
    ASSERT_TRUE(restored->GetSafeHwnd());
    EXPECT_EQ(restored->GetDockSite(), &m_frame);
    EXPECT_TRUE(restored->IsPinned());
    // The handle is kept because the old frame object may be gone once the bar has moved over;
    // frame is not used after this.
    const HWND oldFrame = frame->m_hWnd;
    restored->RestoreAfterLoad(&Manager());
    EXPECT_EQ(restored->GetControlBar(), bar);
    EXPECT_EQ(bar->GetParent(), restored);
    EXPECT_EQ(CZYSPMiniFrameWnd::FindFloatingBarByID(59392), bar);
    // The old window may need messages to be pumped before it goes, so its handle is polled.
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(oldFrame); }));
    CRect restoredRect;
    restored->GetWindowRect(&restoredRect);
    EXPECT_EQ(restoredRect.TopLeft(), window.TopLeft());
}

TEST_F(MiniFrameTest, AFloatingBarBelongsToTheFrameItFloatsFor)
{
    CZYSPToolBar* bar = AddToolBar(59407, 3);
    CZYSPMiniFrameWnd* frame = Float(bar, CRect(200, 150, 300, 180));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(bar->GetParent(), frame);
    // The bar's direct parent is the mini frame, but the bar and the mini frame both lead back to
    // the main frame.
    EXPECT_EQ(zyspGlobalData.GetDockSiteFrameWnd(bar), &m_frame);
    EXPECT_EQ(zyspGlobalData.GetDockSiteFrameWnd(frame), &m_frame);
    EXPECT_TRUE(Manager().GetMiniFrames().Find(frame));
    EXPECT_EQ(Manager().FindBarByID(59407, TRUE), bar);
    EXPECT_EQ(CZYSPMiniFrameWnd::FindFloatingBarByID(59407), bar);
    CString text;
    frame->GetCaptionText(text);
    // The caption shows the window text that AddToolBar gave the bar.
    EXPECT_EQ(text, CString(L"Floating tools"));
    // The bar's own window going takes it out of the map and empties the
    // frame, which then goes too.
    const HWND frameWindow = frame->m_hWnd;
    // Only the window goes; the toolbar object still belongs to m_toolbars.
    bar->DestroyWindow();
    EXPECT_EQ(CZYSPMiniFrameWnd::FindFloatingBarByID(59407), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(frameWindow); }));
    EXPECT_TRUE(Manager().GetMiniFrames().IsEmpty());
}

TEST_F(MiniFrameTest, RestoreAfterLoadWithAnUnknownBarDestroysTheFrame)
{
    // A record written by hand: a popup at (10, 10) to (110, 60), hidden, for bar 4711, with
    // caption buttons 2 and not pinned. No bar in this fixture has the id 4711.
    const Bytes bytes = Concat({Int32(static_cast<LONG>(WS_POPUP)), Int32(10), Int32(10), Int32(110), Int32(60),
                                Int32(0), Int32(4711), Int32(2), Int32(0)});
    // Made with new because RestoreAfterLoad deletes it when the bar is not found.
    auto* frame = new CZYSPMiniFrameWnd;
    CZYSPMiniFrameWnd::SetParentForLoading(&m_frame);
    // Serialize is called directly, so the bytes hold the bare record without the class header
    // that WriteObject puts in front.
    Load(bytes, [&](CArchive& ar) { frame->Serialize(ar); });
    CZYSPMiniFrameWnd::SetParentForLoading(nullptr);
    const HWND window = frame->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(window));
    // Loading alone already enters the frame in the manager's list, so the failed restore has to
    // take it out again.
    EXPECT_TRUE(Manager().GetMiniFrames().Find(frame));
    frame->RestoreAfterLoad(&Manager());   // deletes the frame
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(Manager().GetMiniFrames().IsEmpty());
}

TEST_F(MiniFrameTest, SavingARolledUpFrameStoresItsUnrolledHeight)
{
    CZYSPToolBar* bar = AddToolBar(59393, 4, ZYSP_CBRS_FLOAT | ZYSP_CBRS_AUTO_ROLLUP);
    CZYSPMiniFrameWnd* frame = Float(bar, CRect(200, 150, 300, 180));
    ASSERT_NE(frame, nullptr);
    CRect window;
    frame->GetWindowRect(&window);
    ::SetCursorPos(window.right + 200, window.bottom + 200);
    // Called directly with the cursor 200 pixels outside, so the case does not depend on the
    // timer.
    frame->CheckRollUp();
    ASSERT_TRUE(frame->IsRolledUp());
    CRect rolled;
    frame->GetWindowRect(&rolled);
    // The window must really have shrunk, or the comparison below would hold even for a record of
    // the current size.
    ASSERT_LT(rolled.Height(), window.Height());
    // The record carries the full rectangle; with the rolled-up one, a loaded layout would bring
    // the frame back as a mere strip.
    EXPECT_EQ(frame->MakeRecord().rect, window);
}

// ---- Hit tests and caption buttons ----

TEST_F(MiniFrameTest, HitTestOfAToolBarFrameAndOfAnotherBarsFrame)
{
    CZYSPToolBar* toolBar = AddToolBar(59394, 4);
    CZYSPMiniFrameWnd* toolFrame = Float(toolBar, CRect(100, 300, 260, 330));
    ASSERT_NE(toolFrame, nullptr);
    // Fixes the frame at x 100 to 300 and y 300 to 380, which the points in the table rely on.
    toolFrame->SetWindowPos(nullptr, 100, 300, 200, 80, SWP_NOZORDER | SWP_NOACTIVATE);

    // A bar that is no toolbar, because its frame is hit-tested by other rules: it has corner
    // zones.
    CRecordingBar other;
    ASSERT_TRUE(CreateBar(other, m_frame, 77, CBRS_TOP, ZYSP_CBRS_FLOAT));
    other.EnableDocking(CBRS_ALIGN_ANY);
    Manager().DockControlBar(&other, AFX_IDW_DOCKBAR_TOP);
    CZYSPMiniFrameWnd* otherFrame = Float(&other, CRect(400, 300, 520, 326));
    ASSERT_NE(otherFrame, nullptr);
    // This frame covers x 400 to 600 and y 300 to 400.
    otherFrame->SetWindowPos(nullptr, 400, 300, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);

    const int caption = ::GetSystemMetrics(SM_CYSMCAPTION);
    const int fx = ::GetSystemMetrics(SM_CXFRAME);
    const int fy = ::GetSystemMetrics(SM_CYFRAME);
    // Half the cursor size is the length of a corner zone. With a 32-pixel cursor a is 16, so x =
    // 415 still belongs to the top-left corner and x = 416 to the top strip.
    const int a = ::GetSystemMetrics(SM_CXCURSOR) / 2;
    const int b = ::GetSystemMetrics(SM_CYCURSOR) / 2;
    struct Case {
        const char* what;
        CZYSPMiniFrameWnd* frame;
        CPoint point;
        BOOL detectCaption;
        LRESULT expected;
    };
    // The rows for the toolbar's frame expect side codes only: its top-left pixel counts as top
    // and its bottom-left pixel as left. The same caption point answers HTCLIENT or HTCAPTION,
    // depending on detectCaption. Right and bottom edges are exclusive, so the last column of the
    // other frame is 599 and its last row 399.
    const Case cases[] = {
        {"toolbar: outside", toolFrame, {99, 310}, FALSE, HTNOWHERE},
        {"toolbar: top border", toolFrame, {150, 301}, FALSE, HTTOP},
        {"toolbar: top-left pixel is top first", toolFrame, {100, 300}, FALSE, HTTOP},
        {"toolbar: left border", toolFrame, {101, 350}, FALSE, HTLEFT},
        {"toolbar: bottom border", toolFrame, {150, 378}, FALSE, HTBOTTOM},
        {"toolbar: bottom-left pixel is left", toolFrame, {100, 379}, FALSE, HTLEFT},
        {"toolbar: right border", toolFrame, {298, 350}, FALSE, HTRIGHT},
        {"toolbar: caption as client", toolFrame, {150, 303 + caption / 2}, FALSE, HTCLIENT},
        {"toolbar: caption detected", toolFrame, {150, 303 + caption / 2}, TRUE, HTCAPTION},
        {"toolbar: client", toolFrame, {150, 303 + caption + 5}, FALSE, HTCLIENT},
        {"other: top-left corner", otherFrame, {400 + a - 1, 300}, FALSE, HTTOPLEFT},
        {"other: top strip", otherFrame, {400 + a, 300}, FALSE, HTTOP},
        {"other: top-right corner", otherFrame, {600 - a, 300}, FALSE, HTTOPRIGHT},
        {"other: right strip", otherFrame, {599, 300 + b}, FALSE, HTRIGHT},
        {"other: bottom-right corner", otherFrame, {599, 400 - b}, FALSE, HTBOTTOMRIGHT},
        {"other: bottom strip", otherFrame, {500, 399}, FALSE, HTBOTTOM},
        {"other: bottom-left corner", otherFrame, {400, 399}, FALSE, HTBOTTOMLEFT},
        {"other: left strip", otherFrame, {400, 350}, FALSE, HTLEFT},
        {"other: caption", otherFrame, {500, 300 + fy + caption / 2}, TRUE, HTCAPTION},
        {"other: client", otherFrame, {400 + fx + 5, 300 + fy + caption + 5}, FALSE, HTCLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frame->HitTest(c.point, c.detectCaption), c.expected) << c.what;
    // The window answers WM_NCHITTEST the same way.
    EXPECT_EQ(toolFrame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(150, 301)), HTTOP);

    // While toolbars are customised only a toolbar's frame can be grabbed.
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    EXPECT_EQ(toolFrame->HitTest(CPoint(150, 301), FALSE), HTTOP);
    // In this mode the other bar's frame answers HTNOWHERE for a border point and for a client
    // point alike.
    EXPECT_EQ(otherFrame->HitTest(CPoint(500, 399), FALSE), HTNOWHERE);
    EXPECT_EQ(otherFrame->HitTest(CPoint(400 + fx + 5, 300 + fy + caption + 5), FALSE), HTNOWHERE);
    // The mode is static, so it has to be switched off again or the cases that follow would run in
    // it.
    CZYSPToolBar::SetCustomizeMode(FALSE);
    EXPECT_EQ(otherFrame->HitTest(CPoint(500, 399), FALSE), HTBOTTOM);
}

TEST_F(MiniFrameTest, ThePinButtonStandsRightOfTheCloseButtonAndAnswersItsHitCode)
{
    CZYSPToolBar* bar = AddToolBar(59395, 4, ZYSP_CBRS_FLOAT | ZYSP_CBRS_CLOSE | ZYSP_CBRS_AUTO_ROLLUP);
    CZYSPMiniFrameWnd* frame = Float(bar, CRect(200, 150, 300, 180));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetCaptionButtons(), 3);
    const auto& buttons = frame->GetCaptionButtonList();
    // The list runs from right to left: the pin first, at the right end of the caption, then the
    // close button.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->GetHit(), static_cast<UINT>(HTMAXBUTTON));
    EXPECT_EQ(buttons[1]->GetHit(), static_cast<UINT>(HTCLOSE));
    const CRect pin = buttons[0]->GetRect();
    const CRect close = buttons[1]->GetRect();
    EXPECT_EQ(pin.Size(), CSize(13, 13));
    // A gap of 4 pixels. With the caption's right edge at 200, the pin covers 187 to 200 and the
    // close button ends at 183.
    EXPECT_EQ(close.right + 4, pin.left);
    CRect border, caption, window;
    frame->CalcBorderSize(border);
    frame->GetCaptionRect(caption);
    frame->GetWindowRect(&window);
    EXPECT_EQ(pin.right, caption.right);
    // Button rectangles count from the window's top-left corner, so adding that corner gives the
    // screen point HitTest expects.
    EXPECT_EQ(frame->HitTest(window.TopLeft() + pin.CenterPoint(), FALSE), HTMAXBUTTON);
    EXPECT_EQ(frame->HitTest(window.TopLeft() + close.CenterPoint(), FALSE), HTCLOSE);

    // Without the close capability only the pin shows.
    CZYSPToolBar* plain = AddToolBar(59396, 2, ZYSP_CBRS_FLOAT | ZYSP_CBRS_AUTO_ROLLUP);
    CZYSPMiniFrameWnd* plainFrame = Float(plain, CRect(400, 150, 500, 180));
    ASSERT_NE(plainFrame, nullptr);
    // Without a close button the pin is the only entry, so it still has index 0.
    ASSERT_EQ(plainFrame->GetCaptionButtonList().size(), 1u);
    EXPECT_EQ(plainFrame->GetCaptionButtonList()[0]->GetHit(), static_cast<UINT>(HTMAXBUTTON));
}

// Presses and releases the left button over a caption button as a user
// does: the move that makes it hot, the press and the release.
void ClickCaptionButton(CZYSPMiniFrameWnd* frame, const CZYSPCaptionButton& button)
{
    CRect window;
    frame->GetWindowRect(&window);
    // The button's rectangle is relative to the window, while the cursor needs a screen point.
    const CPoint screen = window.TopLeft() + button.GetRect().CenterPoint();
    ::SetCursorPos(screen.x, screen.y);
    // Non-client mouse messages carry screen coordinates; the button messages below carry client
    // coordinates.
    frame->SendMessage(WM_NCMOUSEMOVE, HTCLIENT, MAKELPARAM(screen.x, screen.y));
    CPoint client = screen;
    // The caption lies above the client area, so client.y comes out negative. MAKELPARAM keeps its
    // low 16 bits, so -8 travels as FFF8 and has to be read as a signed value.
    frame->ScreenToClient(&client);
    frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    frame->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
}

TEST_F(MiniFrameTest, TheCloseButtonHidesTheFrameWithoutDestroyingIt)
{
    CZYSPToolBar* bar = AddToolBar(59397, 4, ZYSP_CBRS_FLOAT | ZYSP_CBRS_CLOSE);
    CZYSPMiniFrameWnd* frame = Float(bar, CRect(200, 150, 300, 180));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->IsWindowVisible());
    ASSERT_EQ(frame->GetCaptionButtonList().size(), 1u);
    const HWND window = frame->m_hWnd;
    ShowFrame();
    ASSERT_TRUE(InForeground(m_frame.m_hWnd, [&] {
        // Shown at the start of the step, so that the step could be run again after an attempt
        // that had hidden the frame.
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        ClickCaptionButton(frame, *frame->GetCaptionButtonList()[0]);
        return !frame->IsWindowVisible();
    }));
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_FALSE(bar->IsWindowVisible());
    // The hidden frame keeps its bar, so showing the frame again needs no new docking or floating.
    EXPECT_EQ(frame->GetControlBar(), bar);
    // WM_CLOSE closes the same way.
    frame->ShowWindow(SW_SHOWNOACTIVATE);
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_TRUE(::IsWindow(window));
}

TEST(MiniFrameWithoutParent, WorksAsAPlainFloatingWindow)
{
    auto* frame = new CZYSPMiniFrameWnd;
    ASSERT_TRUE(frame->CreateEx(0, L"Alone", WS_POPUP, CRect(50, 60, 250, 160), nullptr, 0));
    EXPECT_EQ(frame->GetDockManager(), nullptr);
    EXPECT_EQ(frame->GetControlBar(), nullptr);
    EXPECT_EQ(frame->GetDockingMode(), 2);
    // A text that is not empty beforehand shows that GetCaptionText clears it when there is no
    // bar.
    CString text = L"x";
    frame->GetCaptionText(text);
    EXPECT_TRUE(text.IsEmpty());
    frame->ShowWindow(SW_SHOWNOACTIVATE);
    // Painting has to work with neither a bar nor a dock manager to ask.
    frame->SendMessage(WM_NCPAINT);
    frame->MoveFrameBy(10, 5);
    CRect rect;
    frame->GetWindowRect(&rect);
    // Moved by (10, 5) from (50, 60), with the size still 200 by 100.
    EXPECT_EQ(rect, CRect(60, 65, 260, 165));
    // The point lies 5 pixels below the new top edge at 65.
    EXPECT_EQ(frame->HitTest(CPoint(150, 70), TRUE), HTCAPTION);
    // A reference to the live list, not a copy, so the search after DestroyWindow sees the entry
    // gone.
    const auto& live = CZYSPMiniFrameWnd::GetMiniFrames();
    EXPECT_NE(std::find(live.begin(), live.end(), frame->m_hWnd), live.end());
    const HWND window = frame->m_hWnd;
    frame->DestroyWindow();   // deletes the frame
    EXPECT_EQ(std::find(live.begin(), live.end(), window), live.end());
}

TEST(MiniFrameWithoutParent, AParentThatIsNoToolkitFrameIsRefused)
{
    CKeptFrame plain;
    ASSERT_TRUE(CreateFrame(plain));
    auto* frame = new CZYSPMiniFrameWnd;
    EXPECT_FALSE(frame->CreateEx(0, L"", WS_POPUP, CRect(0, 0, 50, 50), &plain, 0));
    // Exactly one path frees the object: with a window, DestroyWindow leads to its deletion;
    // without one, it is deleted here.
    if (frame->GetSafeHwnd())
        frame->DestroyWindow();
    else
        delete frame;
    plain.DestroyWindow();
}

// ---- Rolling up ----

// The frame's roll-up ticks, delivered by the test once it has stopped the
// frame's own timer: what a tick does then depends only on where the cursor
// is, never on how many ticks the machine's pace let through.
void TakeOverRollUpTicks(CZYSPMiniFrameWnd* frame)
{
    // Both the frame's own state and the system have to agree that the timer runs: KillTimer fails
    // if there is no timer with this id.
    EXPECT_TRUE(frame->IsRollUpRunning());
    EXPECT_TRUE(::KillTimer(frame->m_hWnd, CZYSPMiniFrameWnd::kRollUpTimer)) << "the frame set no roll-up timer";
}

void RollUpTick(CZYSPMiniFrameWnd* frame)
{
    // SendMessage returns once the tick has been handled, so the caller can check its effect at
    // once.
    frame->SendMessage(WM_TIMER, CZYSPMiniFrameWnd::kRollUpTimer);
}

TEST_F(MiniFrameTest, RollsUpOnTheTickOnceTheCursorIsOutsideAndUnrollsUnderIt)
{
    CZYSPToolBar* bar = AddToolBar(59398, 4, ZYSP_CBRS_FLOAT | ZYSP_CBRS_AUTO_ROLLUP);
    CZYSPMiniFrameWnd* frame = Float(bar, CRect(300, 250, 400, 280));
    ASSERT_NE(frame, nullptr);
    TakeOverRollUpTicks(frame);
    CRect window, client;
    // Measured while the frame is unrolled; the rolled and the restored heights are both checked
    // against these rectangles.
    frame->GetWindowRect(&window);
    frame->GetClientRect(&client);
    ShowFrame();
    ASSERT_TRUE(InForeground(m_frame.m_hWnd, [&] {
        // If the pointer cannot be placed there, the attempt ends as failed, because a tick would
        // then be judged against the wrong position.
        if (!PointerAt(CPoint(window.right + 150, window.bottom + 150)))
            return false;
        EXPECT_FALSE(frame->IsRolledUp()) << "nothing rolls up before the tick";
        RollUpTick(frame);
        EXPECT_TRUE(frame->IsRolledUp());
        CRect rolled;
        frame->GetWindowRect(&rolled);
        // Rolled up, only the non-client part remains. A window 60 pixels high with a client area
        // of 40 would shrink to 20.
        EXPECT_EQ(rolled.Height(), window.Height() - client.Height());
        EXPECT_EQ(frame->GetUnrolledHeight(), window.Height());
        // Under the cursor it unrolls to its former height on the next tick.
        if (!PointerAt(CPoint(window.left + window.Width() / 2, window.top + 5)))
            return false;
        // Moving the pointer over the frame is not enough; it takes the next tick to unroll.
        EXPECT_TRUE(frame->IsRolledUp());
        RollUpTick(frame);
        EXPECT_FALSE(frame->IsRolledUp());
        CRect unrolled;
        frame->GetWindowRect(&unrolled);
        EXPECT_EQ(unrolled, window);
        return true;
    }));
}

TEST_F(MiniFrameTest, APinnedFrameNeverRollsUp)
{
    CZYSPToolBar* bar = AddToolBar(59399, 4, ZYSP_CBRS_FLOAT | ZYSP_CBRS_AUTO_ROLLUP);
    CZYSPMiniFrameWnd* frame = Float(bar, CRect(300, 250, 400, 280));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetCaptionButtonList().size(), 1u);
    TakeOverRollUpTicks(frame);
    const CRect window = WindowRectOf(frame);
    ShowFrame();
    ASSERT_TRUE(InForeground(m_frame.m_hWnd, [&] {
        // Undoes what an earlier attempt may have done, since a successful click on the pin leaves
        // the frame pinned.
        frame->SetPinned(FALSE);
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        // Under the cursor it is unrolled.
        if (!PointerAt(CPoint(window.CenterPoint().x, window.top + 5)))
            return false;
        // This tick comes with the pointer on the frame, so it must leave or make the frame
        // unrolled before the pin is clicked.
        RollUpTick(frame);
        if (frame->IsRolledUp())
            return false;
        // The pin button pins it.
        ClickCaptionButton(frame, *frame->GetCaptionButtonList()[0]);
        return frame->IsPinned() != FALSE;
    }));
    // Ticks with the cursor outside: none rolls it up.
    ASSERT_TRUE(PointerAt(CPoint(window.right + 150, window.bottom + 150)));
    // Several ticks, so that a roll-up that only started on a later one would show as well.
    for (int tick = 0; tick < 4; ++tick)
        RollUpTick(frame);
    EXPECT_FALSE(frame->IsRolledUp());
    // Unpinned, the next tick rolls it up.
    frame->SetPinned(FALSE);
    // The pointer has not moved since the ticks above, so it was the pin alone that held the frame
    // open.
    RollUpTick(frame);
    EXPECT_TRUE(frame->IsRolledUp());
}

TEST_F(MiniFrameTest, AFrameWithoutTheRollUpStyleHasNoPinAndNoTimer)
{
    // AddToolBar's default style lets the bar float but includes neither roll-up nor close, hence
    // no timer and no caption buttons.
    CZYSPToolBar* bar = AddToolBar(59400, 4);
    CZYSPMiniFrameWnd* frame = Float(bar, CRect(300, 250, 400, 280));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsRollUpRunning());
    EXPECT_TRUE(frame->GetCaptionButtonList().empty());
}

// ---- Sizing a toolbar's frame ----

TEST_F(MiniFrameTest, DraggingTheRightEdgeOfATwelveButtonFrameSnapsToTheWrappedSize)
{
    CZYSPToolBar* bar = AddToolBar(59401, 12);
    CZYSPMiniFrameWnd* frame = Float(bar, CRect(100, 200, 200, 230));
    ASSERT_NE(frame, nullptr);
    CRect window;
    frame->GetWindowRect(&window);
    const int cellWidth = bar->GetColumnWidth();
    ASSERT_GT(cellWidth, 0);

    // Each proposal between two wrap widths gives the same snapped frame.
    CRect first(window.left, window.top, window.right - cellWidth * 5 - cellWidth / 3, window.bottom);
    // The message passes a pointer to the proposed screen rectangle, and the frame corrects it in
    // place. When SendMessage returns, first holds the snapped size.
    frame->SendMessage(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(static_cast<RECT*>(&first)));
    // With cells 24 pixels wide, the first proposal is 120 + 8 = 128 pixels narrower than the
    // window and this one 120 + 12 = 132. Both fall between two wrap widths and must end at the
    // same one.
    CRect second(window.left, window.top, window.right - cellWidth * 5 - cellWidth / 2, window.bottom);
    frame->SendMessage(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(static_cast<RECT*>(&second)));
    EXPECT_EQ(first, second);
    // Only the right and bottom edges may move; the corner opposite the drag stays put.
    EXPECT_EQ(first.TopLeft(), window.TopLeft());
    EXPECT_LT(first.Width(), window.Width());
    EXPECT_GT(first.Height(), window.Height());   // a second row of buttons
    // The snapped size is the toolbar's own size for that width, inside the
    // border and below the caption.
    CRect border;
    frame->CalcBorderSize(border);
    // The toolbar is asked for its size at the inner width, so the border is taken off here and
    // added again in the comparison.
    const CSize wrapped = bar->CalcSize(LM_HORZ, first.Width() - border.left - border.right);
    EXPECT_EQ(first.Width(), border.left + border.right + wrapped.cx);
    EXPECT_EQ(first.Height(), border.top + border.bottom + frame->GetCaptionHeight() + wrapped.cy);

    // A proposal that keeps the width changes nothing.
    CRect now;
    frame->GetWindowRect(&now);
    CRect same(now);
    // The proposal is 7 pixels taller at an unchanged width. That height has to survive, which
    // shows that only a new width triggers snapping.
    same.bottom += 7;
    frame->SendMessage(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(static_cast<RECT*>(&same)));
    EXPECT_EQ(same.Width(), now.Width());
    EXPECT_EQ(same.Height(), now.Height() + 7);
}

// ---- Pixels ----

// The frame's non-client area as the screen would show it.
struct NonClientImage {
    CRect window;
    std::vector<COLORREF> pixels;
    // Coordinates count from the window's corner, and the pixels are stored row by row: in a
    // window 100 wide, (3, 2) is entry 203.
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * window.Width() + x)]; }
};

NonClientImage PrintNonClient(CZYSPMiniFrameWnd* frame)
{
    NonClientImage image;
    frame->GetWindowRect(&image.window);
    CClientDC screen(nullptr);
    HDC memory = ::CreateCompatibleDC(screen.GetSafeHdc());
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would have no colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen.GetSafeHdc(), image.window.Width(), image.window.Height());
    // The old bitmap is kept so that it can be selected back; a bitmap cannot be deleted while it
    // is selected into a DC.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    // The frame draws into the memory DC, so the result does not depend on what covers it on the
    // screen. Only the non-client part is asked for, so pixels of the client area mean nothing
    // here.
    frame->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(memory), PRF_NONCLIENT);
    for (int y = 0; y < image.window.Height(); ++y)
        for (int x = 0; x < image.window.Width(); ++x)
            image.pixels.push_back(::GetPixel(memory, x, y));
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    return image;
}

TEST_F(MiniFrameTest, CaptionAndBorderPixelsInBothLooks)
{
    CZYSPToolBar* bar = AddToolBar(59402, 4);
    CZYSPMiniFrameWnd* frame = Float(bar, CRect(200, 150, 300, 180));
    ASSERT_NE(frame, nullptr);
    CRect caption;
    frame->GetCaptionRect(caption);

    // The look is set explicitly, so the colours below do not depend on the manager an earlier
    // case left.
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CZYSPVisualManager));
    NonClientImage base = PrintNonClient(frame);
    const CZYSPGlobalData& colors = zyspGlobalData;
    // The classic raised border: face colour in the outermost top-left pixel, highlight one pixel
    // further in, dark shadow at the far bottom-right.
    EXPECT_EQ(base.At(0, 0), colors.buttonFaceColor);
    EXPECT_EQ(base.At(base.window.Width() - 1, base.window.Height() - 1), colors.darkShadow3dColor);
    EXPECT_EQ(base.At(1, 1), colors.highlight3dColor);
    EXPECT_EQ(base.At(caption.left + 1, caption.top + 1), ::GetSysColor(COLOR_ACTIVECAPTION));

    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CZYSPVisualManagerXP));
    NonClientImage xp = PrintNonClient(frame);
    // The flat look paints through its own strategy: the same as it paints
    // a caption and a border on their own.
    CClientDC screen(nullptr);
    HDC memory = ::CreateCompatibleDC(screen.GetSafeHdc());
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen.GetSafeHdc(), xp.window.Width(), xp.window.Height());
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    CDC dc;
    // The CDC only borrows the handle. It is detached before DeleteDC, or the CDC's destructor
    // would delete the same DC again.
    dc.Attach(memory);
    CRect whole(0, 0, xp.window.Width(), xp.window.Height());
    CRect border;
    frame->CalcBorderSize(border);
    ::FillRect(memory, &whole, ::GetSysColorBrush(COLOR_BTNFACE));
    // The expected picture is painted into an empty bitmap: face colour first, then the border,
    // then the caption over it.
    CZYSPVisualManager::GetInstance()->OnDrawMiniFrameBorder(&dc, frame, whole, border);
    CZYSPVisualManager::GetInstance()->OnFillMiniFrameCaption(&dc, caption, frame, FALSE);
    // The probes take the border at several depths, both outer corners and two points of the
    // caption.
    for (CPoint probe : {CPoint(0, 0), CPoint(1, 1), CPoint(2, 2), CPoint(whole.right - 1, whole.bottom - 1),
                         CPoint(caption.left + 1, caption.top + 1), CPoint(caption.right - 1, caption.top)})
        EXPECT_EQ(xp.At(probe.x, probe.y), ::GetPixel(memory, probe.x, probe.y)) << probe.x << ", " << probe.y;
    dc.Detach();
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    // Shows that the switch of manager took effect: the same caption point has another colour in
    // each look.
    EXPECT_NE(xp.At(caption.left + 1, caption.top + 1), base.At(caption.left + 1, caption.top + 1));
    // The manager is shared by the whole program, so the base look is put back for the cases that
    // follow.
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CZYSPVisualManager));
}

// ---- Activation ----

TEST_F(MiniFrameTest, AClickOnAToolBarFramesCaptionNeverActivatesIt)
{
    CZYSPToolBar* bar = AddToolBar(59403, 4);
    CZYSPMiniFrameWnd* frame = Float(bar, CRect(200, 150, 300, 180));
    ASSERT_NE(frame, nullptr);
    CRect window, caption;
    frame->GetWindowRect(&window);
    frame->GetCaptionRect(caption);
    const CPoint onCaption = window.TopLeft() + caption.CenterPoint();
    ::SetCursorPos(onCaption.x, onCaption.y);
    // WM_MOUSEACTIVATE carries a hit code but no position, so the real cursor has to be on the
    // caption before it is sent.
    ASSERT_TRUE(PumpUntil([&] { return CursorAt(onCaption); }));
    // The hit code is HTCLIENT because a toolbar's frame reports its caption as client area unless
    // caption detection is asked for.
    const LRESULT answer =
        frame->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_frame.m_hWnd), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(answer, MA_NOACTIVATE);
    // Placing the frame never activates it.
    WINDOWPOS pos = {};
    // The flags start at zero, so SWP_NOACTIVATE can only have been added by the frame's handler.
    pos.hwnd = frame->m_hWnd;
    frame->SendMessage(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_TRUE(pos.flags & SWP_NOACTIVATE);
}

// ---- The drag outline ----

TEST(DragFrameOutline, DrawingTheSameOutlineTwiceRestoresTheScreen)
{
    // The area reaches 20 pixels beyond the outline on each side, so a stray pixel close to the
    // lines would be caught too.
    const CRect area(20, 20, 220, 140);
    const CRect outline(40, 40, 200, 120);
    // The outline is drawn on the screen itself, here over a plain window of
    // our own once the screen shows it.
    CWnd cover;
    ASSERT_TRUE(cover.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_WINDOW)),
                               L"", WS_POPUP | WS_VISIBLE, area, nullptr, 0));
    cover.UpdateWindow();
    const COLORREF plain = ::GetSysColor(COLOR_WINDOW);
    EXPECT_TRUE(PumpUntil([&] {
        // A new window can reach the screen some time after it is painted, so the case waits until
        // each pixel shows the plain colour.
        const std::vector<COLORREF> pixels = ScreenPixels(area);
        return std::all_of(pixels.begin(), pixels.end(), [&](COLORREF c) { return c == plain; });
    })) << "the window never showed on the screen";
    const std::vector<COLORREF> before = ScreenPixels(area);
    CZYSPDragFrameImpl::DrawDragRect(outline, outline, TRUE, 4, 4);
    // Read between the two drawings, to tell a restored screen from one on which nothing was
    // drawn.
    const std::vector<COLORREF> drawn = ScreenPixels(area);
    CZYSPDragFrameImpl::DrawDragRect(outline, outline, TRUE, 4, 4);
    const std::vector<COLORREF> after = ScreenPixels(area);
    const bool drewSomething = drawn != before;
    int changed = 0;
    // Each comparison adds 1 for a pixel that differs, so 0 means the second drawing took the
    // first away completely.
    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i];
    // The results are already in local variables, so the window is gone before any check reports.
    cover.DestroyWindow();
    EXPECT_TRUE(drewSomething);
    EXPECT_EQ(changed, 0);
}

TEST_F(MiniFrameTest, OutlineModeAClickWithoutAMoveDrawsNothingAndEscLeavesTheFrameInPlace)
{
    CZYSPToolBar* bar = AddToolBar(59404, 4);
    // The mode is set on the bar before it floats, so the drag shows an outline instead of moving
    // the window along.
    bar->SetDockingMode(2);
    CZYSPMiniFrameWnd* frame = Float(bar, CRect(200, 150, 300, 180));
    ASSERT_NE(frame, nullptr);
    CRect window, caption;
    frame->GetWindowRect(&window);
    frame->GetCaptionRect(caption);
    const CPoint grab = window.TopLeft() + caption.CenterPoint();
    // A reference to the frame's own drag state, so each check below sees its current value.
    CZYSPDragFrameImpl& outline = frame->GetDragFrameImpl();
    ShowFrame();
    ASSERT_TRUE(InForeground(m_frame.m_hWnd, [&] {
        ::SetCursorPos(grab.x, grab.y);
        CPoint client = grab;
        frame->ScreenToClient(&client);
        frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        // The capture shows that the press started a drag. Without it the moves below would mean
        // nothing, so the attempt fails here.
        if (::GetCapture() != frame->m_hWnd)
            return false;
        // Less than the system drag distance: no outline.
        ::SetCursorPos(grab.x + 1, grab.y + 1);
        // One pixel in each direction stays below the drag threshold, so neither the outline nor
        // the update lock may appear.
        frame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x + 1, client.y + 1));
        EXPECT_TRUE(outline.m_rectDrag.IsRectEmpty());
        EXPECT_FALSE(Manager().IsUpdateLocked());
        // Further: the floating outline follows at the frame's size.
        ::SetCursorPos(grab.x + 40, grab.y + 30);
        frame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x + 40, client.y + 30));
        // The outline is the window's rectangle shifted by the pointer's way, (40, 30), with its
        // size unchanged.
        EXPECT_EQ(outline.m_rectDrag, CRect(window.left + 40, window.top + 30, window.right + 40, window.bottom + 30));
        EXPECT_EQ(outline.GetThickness(), 4);
        // The lock goes with the outline: free before it appears, held while it shows, free again
        // after Esc.
        EXPECT_TRUE(Manager().IsUpdateLocked());
        // Esc erases it; the frame stays where it was.
        frame->SendMessage(WM_CHAR, VK_ESCAPE, 0);
        EXPECT_TRUE(outline.m_rectDrag.IsRectEmpty());
        EXPECT_FALSE(Manager().IsUpdateLocked());
        // Esc has to end the drag as well as erase the outline, or the next mouse move would carry
        // on with it.
        EXPECT_FALSE(frame->IsMoving());
        CRect now;
        frame->GetWindowRect(&now);
        EXPECT_EQ(now, window);
        return true;
    }));
}

TEST_F(MiniFrameTest, OutlineModeTheReleaseMovesTheFrameToTheOutline)
{
    CZYSPToolBar* bar = AddToolBar(59405, 4);
    bar->SetDockingMode(2);
    CZYSPMiniFrameWnd* frame = Float(bar, CRect(300, 250, 400, 280));
    ASSERT_NE(frame, nullptr);
    CRect window, caption;
    frame->GetWindowRect(&window);
    frame->GetCaptionRect(caption);
    const CPoint grab = window.TopLeft() + caption.CenterPoint();
    ShowFrame();
    ASSERT_TRUE(InForeground(m_frame.m_hWnd, [&] {
        // Puts the frame back where grab was measured, in case an earlier attempt had moved it.
        frame->SetWindowPos(nullptr, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetCursorPos(grab.x, grab.y);
        CPoint client = grab;
        frame->ScreenToClient(&client);
        frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        if (::GetCapture() != frame->m_hWnd)
            return false;
        // Five steps of (10, 8) lead to (50, 40), the point at which the button is then released.
        for (int step = 1; step <= 5; ++step) {
            ::SetCursorPos(grab.x + step * 10, grab.y + step * 8);
            // The client point is counted from the start of the drag, which holds because in this
            // mode the frame stays in place until the release.
            frame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x + step * 10, client.y + step * 8));
        }
        frame->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.x + 50, client.y + 40));
        CRect now;
        frame->GetWindowRect(&now);
        EXPECT_EQ(now, CRect(window.left + 50, window.top + 40, window.right + 50, window.bottom + 40));
        EXPECT_FALSE(Manager().IsUpdateLocked());
        // Released away from the docking edges, the bar stays in the same floating frame and is
        // not docked.
        EXPECT_EQ(bar->GetParent(), frame);
        return true;
    }));
}

TEST_F(MiniFrameTest, OutlineNearAFrameEdgeShowsTheDockedRectangleCutToHalfTheClientArea)
{
    CZYSPToolBar* bar = AddToolBar(59406, 4);
    bar->SetDockingMode(2);
    CZYSPMiniFrameWnd* frame = Float(bar, CRect(300, 250, 400, 280));
    ASSERT_NE(frame, nullptr);
    // A frame taller than half the client area is cut to the half.
    frame->SetWindowPos(nullptr, 0, 0, 200, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect window, caption;
    frame->GetWindowRect(&window);
    frame->GetCaptionRect(caption);
    const CPoint grab = window.TopLeft() + caption.CenterPoint();
    CZYSPDragFrameImpl& outline = frame->GetDragFrameImpl();
    // The bounds are in client coordinates of the main frame; they are converted because the
    // outline's rectangles are in screen coordinates.
    CRect clientArea = Manager().GetClientAreaBounds();
    m_frame.ClientToScreen(&clientArea);
    // Five pixels above the bottom edge, near enough for the drag to offer docking there.
    const CPoint nearBottom(clientArea.CenterPoint().x, clientArea.bottom - 5);
    ShowFrame();
    ASSERT_TRUE(InForeground(m_frame.m_hWnd, [&] {
        ::SetCursorPos(grab.x, grab.y);
        CPoint client = grab;
        frame->ScreenToClient(&client);
        frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        if (::GetCapture() != frame->m_hWnd)
            return false;
        ::SetCursorPos(nearBottom.x, nearBottom.y);
        // The position in the message is left at 0, so the docking place has to come from the real
        // cursor.
        frame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
        // Copied before Esc ends the drag, so the checks do not depend on what the frame clears.
        const CRect docked = outline.m_rectExpectedDocked;
        // A docked outline is 3 pixels thick, a floating one 4.
        EXPECT_EQ(outline.GetThickness(), 3);
        EXPECT_EQ(docked.bottom, clientArea.bottom);
        EXPECT_EQ(docked.left, clientArea.left);
        EXPECT_EQ(docked.right, clientArea.right);
        // Integer arithmetic rounds down: a client area 561 high allows 280. The frame's own 400
        // would be more than that.
        EXPECT_EQ(docked.Height(), clientArea.Height() * 50 / 100);
        // Ends the drag, so that neither the outline nor the capture is left when TearDown
        // destroys the frame.
        frame->SendMessage(WM_CHAR, VK_ESCAPE, 0);
        return true;
    }));
}

} // namespace
