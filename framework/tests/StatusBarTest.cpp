// The framework status bar in a toolkit main frame: the one bar of the run,
// its pane texts, its visibility toggle, the key indicators' colours and
// font, and the double-click that presses Num Lock.

#include "TestResource.h"
#include "classlib/tests/WindowWaiting.h"

#include "framework/MainFrame.h"
#include "framework/StatusBar.h"

#include "classlib/WinApp.h"
#include "classlib/tests/AppTestSupport.h"
#include "classlib/tests/KeyStateTestSupport.h"
#include "toolkit/frames/ZYSPMDIFrameWnd.h"
#include "toolkit/tests/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Runs the framework status bar inside a real main frame and checks it by pane text, window
// geometry, painted pixels and recorded key events. The fixture builds the app, the frame and the
// bar in that order before each test, and tears them down from the app to the bar. Painting checks
// draw the bar into a memory canvas and compare pixels of one exact colour, while redraw checks
// swap in a bar that logs its drawing calls. A derived fixture adds a keyboard recorder and undoes
// a real Num Lock press. The tests share the one bar that GetQVStatusBar returns, so a test that
// replaces or deletes it must also update m_bar.
class CStatusBarTestApp : public CWinApp {
public:
    CStatusBarTestApp() : CWinApp(L"FrameworkStatusBarTest") { m_pszExeName = _wcsdup(L"FrameworkStatusBarTest"); }
};

// Pane 4 is the Insert key's, 5 Num Lock's, 6 Caps Lock's.
const UINT kIndicators[] = {0, ID_INDICATOR_EXT, ID_INDICATOR_REC, ID_INDICATOR_SCRL,
                            ID_INDICATOR_OVR, ID_INDICATOR_NUM, ID_INDICATOR_CAPS};
// These are positions in kIndicators, so reordering that array means changing them too.
constexpr int kOverPane = 4;
constexpr int kNumPane = 5;
constexpr int kCapsPane = 6;

// The pixels of rect that have exactly color, as points.
std::vector<CPoint> PixelsOf(const MemoryCanvas& canvas, const CRect& rect, COLORREF color)
{
    // Points are relative to the rect's top left and are gathered row by row, so the results from
    // two canvases with different origins can be compared directly. With rect.left 100, a hit at x
    // 103 is stored as 3. An empty rect gives an empty list.
    std::vector<CPoint> found;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (canvas.Get(x, y) == color)
                found.emplace_back(x - rect.left, y - rect.top);
        }
    }
    return found;
}

} // namespace

class StatusBarIndicatorTest : public ::testing::Test {
protected:
    // The frame must be loaded before the bar, which is created as its child. The layout and the
    // pending messages are worked off last, so a test starts with the bar in its final place.
    void SetUp() override
    {
        m_app = std::make_unique<CStatusBarTestApp>();
        m_frame = new CQVMainFrame;   // deletes itself with its window
        ASSERT_TRUE(m_frame->LoadFrame(IDR_TEST_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        m_app->m_pMainWnd = m_frame;
        m_frame->SetWindowPos(nullptr, 20, 20, 640, 480, SWP_NOZORDER);
        ASSERT_TRUE(CreateQVStatusBar(m_frame, m_bar));
        ASSERT_TRUE(m_bar->SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))));
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        m_frame->RecalcLayout();
        m_frame->UpdateWindow();
        PumpPending();
    }
    // This also runs when an ASSERT in SetUp failed, hence the check for the app. The frame is
    // closed while the bar object still exists, and the bar is deleted after it. DeleteQVStatusBar
    // may find no bar here, since a test can have deleted it already.
    void TearDown() override
    {
        if (m_app) {
            CloseTestApplication(*m_app);
            m_app.reset();
        }
        DeleteQVStatusBar();
    }

    // The bar as it paints itself, on a canvas of its client size.
    std::unique_ptr<MemoryCanvas> Paint()
    {
        CRect client;
        m_bar->GetClientRect(&client);
        // Pixels the bar leaves unpainted keep this start colour, which keeps them apart from the
        // system colours the tests look for.
        auto canvas = std::make_unique<MemoryCanvas>(client.Width(), client.Height(), RGB(1, 2, 3));
        m_bar->DoPaint(&canvas->Dc());
        return canvas;
    }
    // Gives the pane's area without its border, in the bar's client coordinates, which are also
    // the coordinates of the Paint canvas. A bordered pane of 60 by 20 becomes 56 by 18, as the
    // deflation applies to both sides; a borderless pane keeps its full size.
    CRect Inner(int index) const
    {
        CRect rect;
        m_bar->GetItemRect(index, &rect);
        if (!(m_bar->GetPaneStyle(index) & SBPS_NOBORDERS))
            rect.DeflateRect(2, 1);
        return rect;
    }

    std::unique_ptr<CStatusBarTestApp> m_app;
    CZYSPMDIFrameWnd* m_frame = nullptr;
    CQVStatusBar* m_bar = nullptr;   // the run's bar: DeleteQVStatusBar deletes it
};

TEST_F(StatusBarIndicatorTest, OneBarOfTheRunJoinsTheMainFrameAtTheBottom)
{
    EXPECT_EQ(GetQVStatusBar(), m_bar);
    EXPECT_EQ(m_bar->GetDlgCtrlID(), 59393);
    EXPECT_EQ(m_frame->GetControlBar(59393), m_bar);
    EXPECT_EQ(m_frame->GetMessageBar(), m_bar);
    CRect client, bar;
    m_frame->GetClientRect(&client);
    m_bar->GetWindowRect(&bar);
    // GetWindowRect answers in screen coordinates, so the rect must be converted before it is
    // compared with the client area.
    m_frame->ScreenToClient(&bar);
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_EQ(bar.Width(), client.Width());

    // A second bar takes the first one's place; deleting it leaves none.
    CQVStatusBar* second = nullptr;
    ASSERT_TRUE(CreateQVStatusBar(m_frame, second));
    EXPECT_EQ(GetQVStatusBar(), second);
    // The fixture's pointer has to follow the replacement, as the rest of the test and TearDown
    // work with the current bar.
    m_bar = second;
    DeleteQVStatusBar();
    EXPECT_EQ(GetQVStatusBar(), nullptr);
    m_bar = nullptr;

    // A bar that cannot be made is reported, and none is kept.
    CQVStatusBar* failed = reinterpret_cast<CQVStatusBar*>(1);
    // The out-parameter starts with a non-null dummy, so finding null afterwards proves that the
    // failing call wrote to it.
    EXPECT_FALSE(CreateQVStatusBar(nullptr, failed));
    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(GetQVStatusBar(), nullptr);
}

TEST_F(StatusBarIndicatorTest, PaneTextsGoToThePanesInTurn)
{
    // Three panes replace the seven from SetUp. Pane 1 becomes the stretch pane below, which the
    // last check of this test relies on.
    const UINT ids[] = {0, 0, ID_INDICATOR_NUM};
    ASSERT_TRUE(m_bar->SetIndicators(ids, 3));
    m_bar->SetPaneInfo(0, 0, 0, 220);
    m_bar->SetPaneInfo(1, 0, SBPS_STRETCH, 300);
    const LPCWSTR longer[] = {L"one", L"two", L"three", L"four", nullptr};
    const LPCWSTR single[] = {L"alone", nullptr};
    const LPCWSTR cleared[] = {L"", nullptr};
    const LPCWSTR none[] = {nullptr};
    struct Case {
        const char* name;
        LPCWSTR first;
        const LPCWSTR* more;
        std::vector<CString> texts;
    };
    // The cases run in order on the same bar, and each starts from the texts the one before left.
    // In the first, "one" and "two" go to panes 1 and 2, and "three" and "four" are dropped for
    // want of panes. In the third, "alone" replaces pane 1 while pane 2 keeps "two", because a
    // short list leaves the later panes as they are. Reordering the cases would change the
    // expected texts.
    const Case cases[] = {
        {"a list longer than the panes", nullptr, longer, {L"", L"one", L"two"}},
        {"a first text alone", L"Ready", nullptr, {L"Ready", L"one", L"two"}},
        {"a null first text keeps pane 0", nullptr, single, {L"Ready", L"alone", L"two"}},
        {"an empty list", L"Again", none, {L"Again", L"alone", L"two"}},
        {"an empty text clears", nullptr, cleared, {L"Again", L"", L"two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_bar->SetPaneTexts(c.first, c.more);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m_bar->GetPaneText(i), c.texts[static_cast<size_t>(i)]) << "pane " << i;
    }
    // The print preview's page numbers reach the stretch pane.
    EXPECT_TRUE(m_bar->SetPaneText(255, L"Page 4"));
    EXPECT_EQ(m_bar->GetPaneText(1), CString(L"Page 4"));
}

TEST_F(StatusBarIndicatorTest, ToggleVisibleHidesAndShowsTheBarThroughTheMainFrame)
{
    // The bottom of the MDI client window in the frame's client coordinates. It shows whether the
    // layout gave the bar's space away: with a client height of 400 and a bar of 22 it is 378
    // while the bar is shown and 400 while it is hidden.
    auto clientBottom = [&] {
        CRect rect;
        ::GetWindowRect(m_frame->m_hWndMDIClient, &rect);
        m_frame->ScreenToClient(&rect);
        return rect.bottom;
    };
    CRect frameClient;
    m_frame->GetClientRect(&frameClient);
    ASSERT_TRUE(m_frame->IsKindOf(RUNTIME_CLASS(CQVMainFrame)));
    const int barHeight = m_bar->CalcFixedLayout(FALSE, TRUE).cy;
    ASSERT_TRUE(m_bar->IsWindowVisible());
    EXPECT_EQ(clientBottom(), frameClient.bottom - barHeight);

    m_bar->ToggleVisible();
    // The style bit is the bar's own state, whereas IsWindowVisible would depend on the parent
    // windows as well.
    EXPECT_FALSE(m_bar->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(clientBottom(), frameClient.bottom);
    m_bar->ToggleVisible();
    EXPECT_TRUE(m_bar->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(clientBottom(), frameClient.bottom - barHeight);

    // Without a framework main frame there is nothing to show it through.
    m_app->m_pMainWnd = nullptr;
    // With no main window the toggle must change nothing, so the bar stays visible instead of
    // being hidden.
    m_bar->ToggleVisible();
    EXPECT_TRUE(m_bar->GetStyle() & WS_VISIBLE);
    auto* plain = new CZYSPMDIFrameWnd;   // deletes itself with its window
    ASSERT_TRUE(plain->LoadFrame(IDR_TEST_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    m_app->m_pMainWnd = plain;
    m_bar->ToggleVisible();
    EXPECT_TRUE(m_bar->GetStyle() & WS_VISIBLE) << "a toolkit frame that is no framework main frame";
    plain->DestroyWindow();
    // TearDown passes the app to CloseTestApplication, so the fixture's own frame must be the main
    // window again by then.
    m_app->m_pMainWnd = m_frame;
}

TEST_F(StatusBarIndicatorTest, KeyStateIndicatorsAreGreyWhileTheirLockIsOff)
{
    const COLORREF grey = ::GetSysColor(COLOR_GRAYTEXT);
    const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    // If the colour scheme made both colours equal, the pixel checks below could not tell a lit
    // pane from a grey one.
    ASSERT_NE(grey, text);
    struct Case {
        const char* name;
        bool caps;
        bool num;
    };
    const Case cases[] = {
        {"both off", false, false},
        {"caps on", true, false},
        {"num on", false, true},
        {"both on", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both toggles stay in force until the end of the pass, so Paint draws under the key
        // states of the case.
        ScopedThreadKeyToggle caps(VK_CAPITAL, c.caps);
        ScopedThreadKeyToggle num(VK_NUMLOCK, c.num);
        auto canvas = Paint();
        // Just the Caps Lock and Num Lock panes follow the case. The Insert pane is expected grey
        // in each pass and pane 3 in the text colour in each pass.
        const struct {
            int pane;
            bool lit;
        } panes[] = {{kCapsPane, c.caps}, {kNumPane, c.num}, {kOverPane, false}, {3, true}};
        for (const auto& p : panes) {
            SCOPED_TRACE(p.pane);
            const CRect inner = Inner(p.pane);
            if (p.lit) {
                // One pixel of the full colour is enough, so blended glyph edges do not matter. A
                // grey pane must also have no pixel at all in the text colour.
                EXPECT_FALSE(PixelsOf(*canvas, inner, text).empty());
            } else {
                EXPECT_FALSE(PixelsOf(*canvas, inner, grey).empty());
                EXPECT_TRUE(PixelsOf(*canvas, inner, text).empty());
            }
        }
    }
}

namespace {

// A bar that records the panes it draws, with the Caps Lock state of the time.
class CRecordingQVStatusBar : public CQVStatusBar {
public:
    struct Drawn {
        UINT index;
        bool capsLock;
    };
    std::vector<Drawn> drawn;

    void DrawIndicatorPane(LPDRAWITEMSTRUCT item) override
    {
        // The low bit of GetKeyState is the toggle state as this thread sees it. It is recorded
        // before the base class draws, so an entry shows the state that drawing began with.
        drawn.push_back({item->itemID, (::GetKeyState(VK_CAPITAL) & 1) != 0});
        CQVStatusBar::DrawIndicatorPane(item);
    }
    std::vector<Drawn> DrawnPane(UINT index) const
    {
        std::vector<Drawn> found;
        for (const Drawn& d : drawn) {
            if (d.index == index)
                found.push_back(d);
        }
        return found;
    }
};

} // namespace

TEST_F(StatusBarIndicatorTest, KeyStateIndicatorIsDrawnAgainWhenItsLockChanges)
{
    // The fixture's bar goes first. Constructing the recording bar is enough to make it the run's
    // bar, as the check before Create shows.
    DeleteQVStatusBar();
    auto* bar = new CRecordingQVStatusBar;   // the run's bar: DeleteQVStatusBar deletes it
    m_bar = bar;
    ASSERT_EQ(GetQVStatusBar(), bar);
    ASSERT_TRUE(bar->Create(m_frame));
    ASSERT_TRUE(bar->SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))));
    m_frame->RecalcLayout();
    {
        // Brings the bar to a known start, with Caps Lock off and nothing left to paint. Without
        // it the first step, "turned on", might not be a change for the bar.
        ScopedThreadKeyToggle caps(VK_CAPITAL, false);
        bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        bar->UpdateWindow();
    }
    struct Step {
        const char* name;
        bool capsLock;
        bool drawnAgain;
    };
    // Each step is judged against the one before it, so the order matters: on after off is drawn
    // again, on after on is not.
    const Step steps[] = {
        {"turned on", true, true},
        {"still on", true, false},
        {"turned off", false, true},
        {"still off", false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The toggle ends with each pass, but the bar is sent no idle update between passes, so it
        // compares only the states set here.
        ScopedThreadKeyToggle caps(VK_CAPITAL, step.capsLock);
        bar->drawn.clear();
        bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        // Nothing calls UpdateWindow or pumps messages in this loop, so the pane must have been
        // drawn within the idle update itself.
        const auto drawn = bar->DrawnPane(kCapsPane);
        ASSERT_EQ(drawn.size(), step.drawnAgain ? 1u : 0u);
        if (step.drawnAgain)
            EXPECT_EQ(drawn[0].capsLock, step.capsLock);
        // A Caps Lock change must not cause a redraw of the Insert pane.
        EXPECT_TRUE(bar->DrawnPane(kOverPane).empty());
    }
}

TEST_F(StatusBarIndicatorTest, PaneTextsAreDrawnInArialWithALeadingSpace)
{
    // What the pane shows is what " X" in Arial at 8.5 points gives, drawn
    // at the pane's top left; a text that starts with a space keeps it.
    CFont arial;
    // CreatePointFont takes tenths of a point, so 85 means 8.5 points.
    ASSERT_TRUE(arial.CreatePointFont(85, L"Arial"));
    const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    // Both texts must end up as " X": the first gains a space, the second does not get another.
    for (const wchar_t* shown : {L"X", L" X"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(shown)));
        m_bar->SetPaneText(3, shown);
        auto canvas = Paint();
        const CRect inner = Inner(3);
        MemoryCanvas expected(inner.Width(), inner.Height(), ::GetSysColor(COLOR_BTNFACE));
        CFont* old = expected.Dc().SelectObject(&arial);
        expected.Dc().SetBkMode(TRANSPARENT);
        expected.Dc().SetTextColor(text);
        CRect at(0, 0, inner.Width(), inner.Height());
        expected.Dc().DrawText(L" X", -1, &at, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        // The old font goes back in before arial is destroyed, as GDI cannot delete a font that is
        // still selected into a device context.
        expected.Dc().SelectObject(old);
        const auto drawn = PixelsOf(*canvas, inner, text);
        EXPECT_FALSE(drawn.empty());
        // Both lists were gathered in the same scan order, so equality means the same pixels at
        // the same offsets from the pane's inner corner.
        EXPECT_EQ(drawn, PixelsOf(expected, at, text));
    }
}

// Num Lock is pressed for real: the case restores it and runs under the
// lock-key lock.
class StatusBarKeyPressTest : public StatusBarIndicatorTest {
protected:
    void TearDown() override
    {
        // An odd number of presses left Num Lock toggled: one more puts it back.
        if (m_recorder) {
            // Only key-down events count, so a press with its release adds one. One press is odd
            // and gets undone; two presses have already cancelled out.
            size_t presses = 0;
            for (const auto& event : m_recorder->EventsOf(VK_NUMLOCK))
                presses += (event.flags & LLKHF_UP) ? 0 : 1;
            if (presses % 2) {
                // The earlier events are dropped so that the wait below counts just the down and
                // up of the restoring press.
                m_recorder->Clear();
                INPUT input[2] = {};
                input[0].type = INPUT_KEYBOARD;
                input[0].ki.wVk = VK_NUMLOCK;
                input[0].ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
                input[1] = input[0];
                input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
                ::SendInput(2, input, sizeof(INPUT));
                EXPECT_TRUE(PumpUntil([&] { return m_recorder->EventsOf(VK_NUMLOCK).size() >= 2; }));
            }
            // The recorder goes before the base TearDown closes the frame, so it sees none of
            // that.
            m_recorder.reset();
        }
        StatusBarIndicatorTest::TearDown();
    }
    std::unique_ptr<KeyEventRecorder> m_recorder;
};

TEST_F(StatusBarKeyPressTest, KeyStateDoubleClickOnPaneFivePressesNumLockOnce)
{
    m_recorder = std::make_unique<KeyEventRecorder>();
    ASSERT_TRUE(m_recorder->Hooked());
    size_t pressesSoFar = 0;
    // Counts events, not presses: one press adds two, its down and its up. Subtracting
    // pressesSoFar leaves out what was recorded before the double-click.
    auto numLockEvents = [&] { return m_recorder->EventsOf(VK_NUMLOCK).size() - pressesSoFar; };

    // Another pane presses nothing.
    CRect pane;
    m_bar->GetItemRect(1, &pane);
    // The message carries the pane's centre in the bar's client coordinates, the same ones
    // GetItemRect gives.
    m_bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pane.CenterPoint().x, pane.CenterPoint().y));
    PumpPending();
    EXPECT_TRUE(m_recorder->EventsOf(VK_NUMLOCK).empty());
    EXPECT_TRUE(m_recorder->EventsOf(VK_INSERT).empty());
    EXPECT_TRUE(m_recorder->EventsOf(VK_CAPITAL).empty());

    // The keys reach this thread, and change its state, while the frame is
    // in the foreground.
    m_bar->GetItemRect(kNumPane, &pane);
    const bool toggled = InForeground(m_frame->m_hWnd, [&] {
        // The baseline is taken inside the foreground callback, just before the double-click, so
        // earlier Num Lock events do not count.
        pressesSoFar = m_recorder->EventsOf(VK_NUMLOCK).size();
        const SHORT before = ::GetKeyState(VK_NUMLOCK) & 1;
        m_bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pane.CenterPoint().x, pane.CenterPoint().y));
        // Both the down and the up must have arrived before two entries past the baseline are read
        // below.
        if (!PumpUntil([&] { return numLockEvents() >= 2; }, std::chrono::seconds(60)))
            return false;
        const auto events = m_recorder->EventsOf(VK_NUMLOCK);
        EXPECT_EQ(numLockEvents(), 2u);
        // The mask leaves only the three flags of interest. The first event must be an injected
        // extended key going down, so LLKHF_UP has to be clear; the second must be the same key
        // going up.
        EXPECT_EQ(events[pressesSoFar].flags & (LLKHF_UP | LLKHF_EXTENDED | LLKHF_INJECTED),
                  static_cast<DWORD>(LLKHF_EXTENDED | LLKHF_INJECTED));
        EXPECT_EQ(events[pressesSoFar + 1].flags & (LLKHF_UP | LLKHF_EXTENDED | LLKHF_INJECTED),
                  static_cast<DWORD>(LLKHF_UP | LLKHF_EXTENDED | LLKHF_INJECTED));
        // The thread's key state changes only as it takes keyboard messages from its queue, so
        // this wait has to pump. The foreground check then confirms that the frame kept the focus
        // that brings those messages here.
        return PumpUntil([&] { return (::GetKeyState(VK_NUMLOCK) & 1) != before; }, std::chrono::seconds(60))
               && ::GetForegroundWindow() == m_frame->m_hWnd;
    });
    EXPECT_TRUE(toggled);
    EXPECT_TRUE(m_recorder->EventsOf(VK_CAPITAL).empty());
    EXPECT_TRUE(m_recorder->EventsOf(VK_INSERT).empty());
}
