// The toolkit's frames in the test application: placement on start-up,
// user-defined and torn-off toolbars in the registry, the filter while the
// frame is minimized, docking and layout in the main frame and the document
// frames, and the MDI client keeping minimized documents at its bottom edge.

#include <gtest/gtest.h>

#include "BarTestSupport.h"
#include "ToolkitAppFixture.h"
#include "ToolkitTestToolbars.h"

#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPFrameKinds.h"
#include "toolkit/docking/ZYSPRegistry.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"

#include "classlib/Archive.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/SentMessageCounter.h"
#include "classlib/tests/WindowTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

// A fixed work area stands in for the real screen, so the placement table below gives the same
// answers on any machine. Its top left corner is the origin, which keeps the corrected rectangles
// easy to read.
const CRect kWork(0, 0, 1024, 738);

TEST(WindowPlacementRules, SavedPlacementAgainstTheStartCommandAndTheWorkArea)
{
    // One row gives the rule its inputs and the two values it may change. The saved rectangle and
    // show command are handed over even when loaded is FALSE, so the function has to go by the
    // flag and not by what the placement holds.
    struct Case {
        const char* what;
        BOOL loaded;
        CRect saved;
        int savedShow;
        int startShow;
        CRect expectedCs;   // x, y, x + cx, y + cy
        int expectedShow;
    };
    // The creation rectangle before any correction: x 10, y 20, 400 wide, 300 high. A row that
    // expects it back proves that the saved rectangle was not applied.
    const CRect given(10, 20, 410, 320);
    // Two rows show the geometry. The saved (-200, -100, 400, 300) is 600 by 400; it is moved to
    // the corner and keeps its size, giving (0, 0, 600, 400). The saved (2000, 1500, 2600, 1900)
    // lies wholly past 1024 by 738, so its rectangle is dropped, yet its maximized show command
    // still counts.
    const Case cases[] = {
        {"nothing saved opens maximized, place unchanged", FALSE, CRect(), 0, SW_SHOWNORMAL, given, SW_SHOWMAXIMIZED},
        {"inside the work area", TRUE, CRect(100, 50, 700, 450), SW_SHOWNORMAL, SW_SHOWNORMAL,
         CRect(100, 50, 700, 450), SW_SHOWNORMAL},
        {"above and left of the work area moves to its corner", TRUE, CRect(-200, -100, 400, 300), SW_SHOWNORMAL,
         SW_SHOWNORMAL, CRect(0, 0, 600, 400), SW_SHOWNORMAL},
        {"wholly outside is ignored", TRUE, CRect(2000, 1500, 2600, 1900), SW_SHOWMAXIMIZED, SW_SHOWNORMAL, given,
         SW_SHOWMAXIMIZED},
        {"saved maximized opens maximized", TRUE, CRect(100, 50, 700, 450), SW_SHOWMAXIMIZED, SW_SHOWNORMAL,
         CRect(100, 50, 700, 450), SW_SHOWMAXIMIZED},
        {"saved minimized opens normal", TRUE, CRect(100, 50, 700, 450), SW_SHOWMINIMIZED, SW_SHOW,
         CRect(100, 50, 700, 450), SW_SHOWNORMAL},
        {"a minimized start stays minimized over a normal save", TRUE, CRect(100, 50, 700, 450), SW_SHOWNORMAL,
         SW_SHOWMINIMIZED, CRect(100, 50, 700, 450), SW_SHOWMINIMIZED},
        {"a minimized start stays minimized over a maximized save", TRUE, CRect(100, 50, 700, 450),
         SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE, CRect(100, 50, 700, 450), SW_SHOWMINNOACTIVE},
        {"a maximized start stays maximized", TRUE, CRect(100, 50, 700, 450), SW_SHOWNORMAL, SW_SHOWMAXIMIZED,
         CRect(100, 50, 700, 450), SW_SHOWMAXIMIZED},
    };
    for (const Case& c : cases) {
        // The function changes the creation structure and the show command in place, so each row
        // starts from fresh copies.
        CREATESTRUCTW cs{};
        cs.x = given.left;
        cs.y = given.top;
        cs.cx = given.Width();
        cs.cy = given.Height();
        ZYSPStoredPlacement placement;
        placement.rect = c.saved;
        placement.showCmd = c.savedShow;
        int show = c.startShow;
        ZYSPApplyWindowPlacement(cs, show, c.loaded, placement, kWork);
        // The structure holds an origin and a size while the table holds edges, so the size is
        // added back before comparing. On failure the row's text names the rule that broke.
        EXPECT_EQ(CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy), c.expectedCs) << c.what;
        EXPECT_EQ(show, c.expectedShow) << c.what;
    }
}

// A workspace that answers the placement and the registry path from here.
struct FakeWorkspace {
    // The functions in Link capture nothing, so what they answer and record lives in static
    // members. These outlive a single test, which is why the fixture's SetUp resets the flag, the
    // list and the counters.
    static inline BOOL saved = FALSE;
    // Handed out only while saved is TRUE; a test that sets the flag fills this in as well.
    static inline ZYSPStoredPlacement placement;
    // Placements are appended and not overwritten, so a test can check how often one was saved as
    // well as what the last one was.
    static inline std::vector<ZYSPStoredPlacement> stored;
    static inline CString path;
    static inline int loads = 0;
    static inline int saves = 0;

    static ZYSPWorkspaceLink Link()
    {
        ZYSPWorkspaceLink link;
        // With nothing saved the caller's structure stays untouched and the answer is FALSE, the
        // same situation as the first row of the placement table.
        link.loadWindowPlacement = [](ZYSPStoredPlacement& out) {
            if (saved)
                out = placement;
            return saved;
        };
        link.saveWindowPlacement = [](const ZYSPStoredPlacement& in) { stored.push_back(in); };
        link.loadState = [](CZYSPFrameImpl&) { ++loads; };
        link.saveFrameState = [](CZYSPFrameImpl&) { ++saves; };
        link.regSectionPath = []() { return path; };
        return link;
    }
};

class ToolkitFrameTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        // The fake must be complete before the base SetUp at the end, because the main frame is
        // created there and asks for its placement and state at once. Resetting the counters
        // afterwards would wipe out the one load that the first test expects.
        FakeWorkspace::saved = FALSE;
        FakeWorkspace::stored.clear();
        FakeWorkspace::loads = FakeWorkspace::saves = 0;
        // A key per case: no case sees another's leftovers.
        m_root = L"Software\\QuilletTests\\ToolkitFrames\\";
        // The running test's name is the last part of the key, so it has to be a name that is also
        // valid as a registry key name.
        m_root += CString(testing::UnitTest::GetInstance()->current_test_info()->name());
        // The path ends in a backslash because section names such as ControlBars-TearOff are
        // appended to it directly. m_root is kept without one, for deleting the whole tree in
        // TearDown.
        FakeWorkspace::path = m_root + L"\\";
        m_link = FakeWorkspace::Link();
        ToolkitAppTest::SetUp();
    }
    // The application's own workspace gives way to the fake one.
    void BeforeMainWindow() override { CZYSPFrameImpl::SetWorkspaceLink(&m_link); }
    // The order matters: the link stays set while the base class takes the windows down, so a
    // frame closing there still reaches the fake. It is cleared before the fixture, which owns
    // m_link, goes away, and the registry tree is deleted last, after anything those windows might
    // have written.
    void TearDown() override
    {
        ToolkitAppTest::TearDown();
        CZYSPFrameImpl::SetWorkspaceLink(nullptr);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_root);
    }

    // Gives the window's outer rectangle in the client coordinates of parent, so that it can be
    // compared directly with the parent's client rectangle and with sibling windows.
    static CRect WindowRectIn(CWnd& window, CWnd& parent)
    {
        CRect rect;
        window.GetWindowRect(&rect);
        parent.ScreenToClient(&rect);
        return rect;
    }
    CRect ClientRectOfFrame() const
    {
        CRect rect;
        m_frame->GetClientRect(&rect);
        return rect;
    }
    CWnd* MDIClient() const { return CWnd::FromHandle(m_frame->m_hWndMDIClient); }
    static bool KeyExists(const CString& path)
    {
        HKEY key = nullptr;
        // Any failure to open counts as absence. The handle is closed at once, so the check holds
        // nothing open on a key that a later save is expected to delete.
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.GetString(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(key);
        return true;
    }

    // Only its address is handed to the frame code, so it has to live as long as the link is set.
    ZYSPWorkspaceLink m_link;
    CString m_root;
};

TEST_F(ToolkitFrameTest, CreationLoadsTheWorkspaceAndClosingSavesThePlacement)
{
    EXPECT_EQ(FakeWorkspace::loads, 1);
    // Nothing saved: the application opens maximized.
    EXPECT_EQ(m_app->m_nCmdShow, SW_SHOWMAXIMIZED);
    // Gives the frame a known place before it closes: 30 plus 500 and 40 plus 350 make the right
    // and bottom edges 530 and 390 expected below.
    m_frame->SetWindowPos(nullptr, 30, 40, 500, 350, SWP_NOZORDER | SWP_NOACTIVATE);
    m_frame->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_EQ(FakeWorkspace::saves, 1);
    // This has to be an assertion that ends the test, since the element is read right after it.
    ASSERT_EQ(FakeWorkspace::stored.size(), 1u);
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    CRect expected(30, 40, 530, 390);
    expected.OffsetRect(work.TopLeft());
    EXPECT_EQ(FakeWorkspace::stored[0].rect, expected);
    EXPECT_EQ(FakeWorkspace::stored[0].showCmd, SW_SHOWNORMAL);
}

TEST_F(ToolkitFrameTest, ASavedPlacementAboveLeftOfTheWorkAreaOpensAtItsCorner)
{
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    FakeWorkspace::saved = TRUE;
    // The saved rectangle is 500 by 350 and starts 100 left of the work area and 50 above it. With
    // the work area at the origin it is (-100, -50, 400, 300) and must open as (0, 0, 500, 350):
    // moved, not cut off.
    FakeWorkspace::placement.rect = CRect(work.left - 100, work.top - 50, work.left + 400, work.top + 300);
    FakeWorkspace::placement.showCmd = SW_SHOWNORMAL;
    m_app->m_nCmdShow = SW_SHOWMINIMIZED;
    // A second main frame is needed because the fixture's own was created while nothing was saved.
    // The placement is applied while LoadFrame creates the window, so the rectangle can be read
    // straight afterwards without showing it.
    auto* frame = new CTkAppMainFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_TKAPP_MAINFRAME, WS_OVERLAPPEDWINDOW));
    CRect rect;
    frame->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(work.left, work.top, work.left + 500, work.top + 350));
    EXPECT_EQ(m_app->m_nCmdShow, SW_SHOWMINIMIZED);   // the start command wins
    frame->DestroyWindow();

    FakeWorkspace::placement.rect = CRect(work.right + 100, work.bottom + 100, work.right + 600, work.bottom + 400);
    m_app->m_nCmdShow = SW_SHOWNORMAL;
    frame = new CTkAppMainFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_TKAPP_MAINFRAME, WS_OVERLAPPEDWINDOW));
    frame->GetWindowRect(&rect);
    // Only the left edge is checked, and only loosely: with the placement ignored, the position
    // comes from the creation defaults, which this test cannot know.
    EXPECT_LT(rect.left, work.right) << "a placement off every work area is ignored";
    frame->DestroyWindow();
}

TEST_F(ToolkitFrameTest, NewToolbarWithoutARangeIsRefusedWithTheLimitOfOne)
{
    // The name travels as a pointer in the message parameter, which works because SendMessage
    // returns only after the handler has finished. The result is the new toolbar's address, or 0
    // when none was made.
    const LRESULT result = m_frame->SendMessage(ZYSTOOLBAR_CREATE, 0, reinterpret_cast<LPARAM>(L"Mine"));
    EXPECT_EQ(result, 0);
    ASSERT_EQ(m_app->m_prompts.size(), 1u);
    EXPECT_STREQ(m_app->m_prompts[0].GetString(), L"You can't create more than 1 user-defined toolbars!");
    EXPECT_EQ(m_app->m_promptTypes[0] & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_TRUE(m_frame->GetFrameImpl().GetUserToolbars().IsEmpty());
}

TEST_F(ToolkitFrameTest, NewToolbarsTakeTheFreeIdsOfTheRangeAndDeleteLeavesIt)
{
    CZYSPFrameImpl& impl = m_frame->GetFrameImpl();
    // The range includes both ends, so these are two ids, 0xE8D8 and 0xE8D9.
    impl.SetUserToolbarRange(0xE900 - 40, 0xE900 - 39);
    auto* first = reinterpret_cast<CZYSPToolBar*>(
        m_frame->SendMessage(ZYSTOOLBAR_CREATE, 0, reinterpret_cast<LPARAM>(L"First")));
    auto* second = reinterpret_cast<CZYSPToolBar*>(
        m_frame->SendMessage(ZYSTOOLBAR_CREATE, 0, reinterpret_cast<LPARAM>(L"Second")));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetDlgCtrlID(), 0xE900 - 40);
    EXPECT_EQ(second->GetDlgCtrlID(), 0xE900 - 39);
    CString name;
    first->GetWindowText(name);
    EXPECT_STREQ(name.GetString(), L"First");
    // All three bits in 0x34 must be set; the other style bits are left out of the comparison.
    EXPECT_EQ(first->GetBarStyle() & 0x34, 0x34u);
    EXPECT_EQ(first->GetMRUWidth(), 0x7FFF);
    EXPECT_TRUE(impl.IsUserDefinedToolbar(first));
    EXPECT_FALSE(impl.IsUserDefinedToolbar(&m_frame->m_wndToolBar));

    // Full: the message names the size of the range.
    EXPECT_EQ(m_frame->SendMessage(ZYSTOOLBAR_CREATE, 0, reinterpret_cast<LPARAM>(L"Third")), 0);
    ASSERT_EQ(m_app->m_prompts.size(), 1u);
    EXPECT_STREQ(m_app->m_prompts[0].GetString(), L"You can't create more than 2 user-defined toolbars!");

    // Deleting answers 1 for a toolbar the user made and 0 for the frame's own, which must survive
    // the request. The pointer first is not used after this line.
    EXPECT_EQ(m_frame->SendMessage(ZYSTOOLBAR_DELETE, 0, reinterpret_cast<LPARAM>(first)), 1);
    EXPECT_EQ(m_frame->SendMessage(ZYSTOOLBAR_DELETE, 0, reinterpret_cast<LPARAM>(&m_frame->m_wndToolBar)), 0);
    auto* again = reinterpret_cast<CZYSPToolBar*>(
        m_frame->SendMessage(ZYSTOOLBAR_CREATE, 0, reinterpret_cast<LPARAM>(L"Again")));
    ASSERT_NE(again, nullptr);
    // The lowest free id is taken: 0xE8D8 came free with the deletion while the second toolbar
    // still holds 0xE8D9. Together they fill the range again.
    EXPECT_EQ(again->GetDlgCtrlID(), 0xE900 - 40);
    EXPECT_EQ(impl.GetUserToolbars().GetCount(), 2);
}

// A class that a tampered "State" value may name instead of a toolbar.
class CForeignState : public CObject {
    DECLARE_SERIAL(CForeignState)
public:
    // Counting constructions lets a test tell a class refused by its name from one that was
    // created first and thrown away afterwards.
    CForeignState() { ++made; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << static_cast<DWORD>(7);
        else {
            // Reads back the same one value that storing writes, so an archive that did accept the
            // object would stay in step.
            DWORD value = 0;
            ar >> value;
        }
    }
    static inline int made = 0;
};
// Registers the class with the runtime, so an archive can find it by name and create it. Without
// that the loading would fail because the name is unknown, and the refusal would prove nothing.
IMPLEMENT_SERIAL(CForeignState, CObject, 1)

TEST_F(ToolkitFrameTest, TornOffBarsAreStoredAfterTheOldKeysGoAndLoadedBack)
{
    CZYSPFrameImpl& impl = m_frame->GetFrameImpl();
    const UINT ids[] = {0xE860, 0xE861, 0xE862};
    const wchar_t* names[] = {L"Edit", L"Format", L"Table"};
    std::vector<CZYSPToolBar*> bars;
    for (int i = 0; i < 3; ++i) {
        auto* bar = new CZYSPToolBar;
        ASSERT_TRUE(bar->Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, ids[i]));
        ASSERT_TRUE(bar->LoadToolBar(IDR_TEST_TOOLBAR));
        bar->SetWindowText(names[i]);
        impl.AddTearOffBar(bar);
        bars.push_back(bar);
    }
    impl.SaveTearOffBars(FALSE);
    // Each bar has its own key, numbered from 0 in list order and appended to this prefix, for
    // example ControlBars-TearOff-0.
    const CString prefix = FakeWorkspace::path + L"ControlBars-TearOff";
    EXPECT_TRUE(KeyExists(prefix + L"-0"));
    EXPECT_TRUE(KeyExists(prefix + L"-1"));
    EXPECT_TRUE(KeyExists(prefix + L"-2"));

    // The middle bar goes: two remain, and the third key must not linger.
    impl.RemoveTearOffBar(bars[1]);
    // The bar has already been taken out of the frame's list; only then are its window and object
    // destroyed. The other way round the list would hold a dead pointer when the next save walks
    // it.
    bars[1]->DestroyWindow();
    delete bars[1];
    impl.SaveTearOffBars(FALSE);
    EXPECT_TRUE(KeyExists(prefix + L"-0"));
    EXPECT_TRUE(KeyExists(prefix + L"-1"));
    EXPECT_FALSE(KeyExists(prefix + L"-2"));

    // Loading replaces what the list held: afterwards it counts two bars, not the two old ones
    // plus two new. The pointers in bars are therefore not used from here on.
    impl.LoadTearOffBars();
    const CObList& loaded = impl.GetTearOffBars();
    ASSERT_EQ(loaded.GetCount(), 2);
    // Edit and Table keep their order and their own ids; 0xE861 went with the middle bar, and the
    // gap is not closed.
    const UINT expectedIds[] = {0xE860, 0xE862};
    const wchar_t* expectedNames[] = {L"Edit", L"Table"};
    int index = 0;
    for (POSITION at = loaded.GetHeadPosition(); at; ++index) {
        auto* bar = static_cast<CZYSPToolBar*>(loaded.GetNext(at));
        EXPECT_EQ(static_cast<UINT>(bar->GetDlgCtrlID()), expectedIds[index]);
        CString name;
        bar->GetWindowText(name);
        EXPECT_STREQ(name.GetString(), expectedNames[index]);
        EXPECT_EQ(bar->GetParentDockBar() != nullptr, true) << "a loaded bar is docked";
    }
}

TEST_F(ToolkitFrameTest, AStateOfAnotherClassEndsTheLoadingOfTornOffBarsWithoutMakingIt)
{
    CZYSPFrameImpl& impl = m_frame->GetFrameImpl();
    for (UINT id : {0xE870u, 0xE871u, 0xE872u}) {
        auto* bar = new CZYSPToolBar;
        ASSERT_TRUE(bar->Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
        impl.AddTearOffBar(bar);
    }
    impl.SaveTearOffBars(FALSE);
    const CString prefix = FakeWorkspace::path + L"ControlBars-TearOff";
    {
        // The inner block ends the lives of the registry object and the foreign object before the
        // loading starts. Only the middle of the three stored states is replaced, so there is a
        // good one on either side of it.
        CZYSPRegistry registry;
        ASSERT_TRUE(registry.Open((prefix + L"-1").GetString()));
        CForeignState foreign;
        ASSERT_TRUE(registry.Write(L"State", static_cast<CObject*>(&foreign)));
    }
    // Reset only now, because the foreign object written above raised the count itself.
    CForeignState::made = 0;
    impl.LoadTearOffBars();
    EXPECT_EQ(CForeignState::made, 0) << "the stored class is refused before an object is made";
    // Only the bar before the foreign state comes back. The state of 0xE872 is intact but is not
    // reached, since loading stops at the first refusal.
    ASSERT_EQ(impl.GetTearOffBars().GetCount(), 1);
    EXPECT_EQ(static_cast<CWnd*>(impl.GetTearOffBars().GetHead())->GetDlgCtrlID(), 0xE870);
}

// Steps that run from a thread timer inside whatever loop is running, until
// one of them answers that it is done.
struct LoopSteps {
    // A thread timer's callback is a plain function with no room for user data, so the step it
    // runs is kept in a static member.
    static inline std::function<bool()> step;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD)
    {
        // A tick that finds no step merely stops its timer. The step is emptied after it has
        // returned, not from inside itself, since that would destroy the closure while it is
        // running.
        if (!step || step()) {
            ::KillTimer(nullptr, timer);
            step = nullptr;
        }
    }
};

// While the frame waits for the click that names a help topic it holds the
// mouse, yet the toolbars follow the help cursor through their help hook;
// Esc ends the mode and takes the hook away again.
TEST_F(ToolkitFrameTest, ContextHelpLetsTheToolbarsFollowTheHelpCursor)
{
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    free(const_cast<LPWSTR>(app->m_pszHelpFilePath));
    // The application object's path is released with free, so it must be a heap copy made by the C
    // runtime and not a literal. At the end of the test it is freed and set to null, leaving no
    // stale pointer behind.
    app->m_pszHelpFilePath = _wcsdup(L"ToolkitTests.chm");
    CZYSPToolBar& bar = m_frame->m_wndToolBar;
    int button = 0;
    // Looks for the first button that can take a highlight, passing over separators and disabled
    // ones.
    while (button < bar.GetCount() &&
           (bar.GetButton(button)->IsSeparator() || (bar.GetButton(button)->m_nStyle & TBBS_DISABLED)))
        ++button;
    ASSERT_LT(button, bar.GetCount());
    CRect rect;
    bar.GetItemRect(button, &rect);
    CPoint on = rect.CenterPoint();
    bar.ClientToScreen(&on);
    CRect client;
    ::GetWindowRect(m_frame->m_hWndMDIClient, &client);
    // The middle of the MDI client lies clear of the toolbar, so the later jump onto the button is
    // a real mouse move.
    const CPoint off = client.CenterPoint();

    // The timer steps set these flags and the checks read them after the help mode has ended. A
    // gtest assertion returns from its function without a value, so it could not be used inside
    // lambdas that return bool.
    bool hooked = false;
    bool followed = false;
    bool moved = false;
    // Esc is posted when the highlight appears or when this time has passed, so a missing
    // highlight fails the test and does not leave the help loop waiting for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto moveTo = [](CPoint at) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        // Absolute mouse input runs from 0 to 65535 across the primary screen, whatever its size.
        // On a screen 1920 wide, x 960 becomes 960 * 65535 / 1919, rounded to 32785, and the last
        // pixel 1919 becomes 65535.
        input.mi.dx = MulDiv(at.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(at.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ::SendInput(1, &input, sizeof input);
    };
    const bool ran = InForeground(m_frame->GetSafeHwnd(), [&] {
        moveTo(off);
        // Injected input arrives with a delay, so the cursor has to be seen at its starting point
        // before help mode begins.
        if (!PumpUntil([&] { POINT at{}; ::GetCursorPos(&at); return CPoint(at) == off; }))
            return false;
        // The first tick runs inside the help loop: it notes whether mode and hook are on, then
        // moves the mouse onto the button. Later ticks poll for the highlight, since the move
        // takes effect only once the loop has handled it.
        LoopSteps::step = [&] {
            if (!moved) {
                hooked = m_frame->m_bHelpMode && CZYSPToolBar::IsHelpModeHookInstalled();
                moveTo(on);
                moved = true;
                return false;
            }
            followed = bar.GetHighlightedIndex() == button;
            if (!followed && std::chrono::steady_clock::now() < deadline)
                return false;
            ::PostMessageW(m_frame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            return true;
        };
        // The timer must be running before the command is sent, because the command does not
        // return until help mode ends. Stopping it again afterwards covers a command that returned
        // before the steps were done.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &LoopSteps::Tick);
        m_frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
        ::KillTimer(nullptr, timer);
        // The step refers to local variables by reference, so it must not outlive this function.
        LoopSteps::step = nullptr;
        return true;
    });
    free(const_cast<LPWSTR>(app->m_pszHelpFilePath));
    app->m_pszHelpFilePath = nullptr;
    ASSERT_TRUE(ran);
    EXPECT_TRUE(hooked) << "the frame entered help mode without the toolbars' hook";
    EXPECT_TRUE(followed) << "the toolbar under the help cursor did not highlight its button";
    EXPECT_FALSE(m_frame->m_bHelpMode);
    EXPECT_FALSE(CZYSPToolBar::IsHelpModeHookInstalled());
    EXPECT_EQ(bar.GetHighlightedIndex(), -1) << "the hook's end cancels the highlight";
}

TEST_F(ToolkitFrameTest, AcceleratorsAreSwallowedWhileTheFrameIsMinimized)
{
    // Ctrl+K as the keyboard posts it, through the application's filter.
    auto pressCtrlK = [this] {
        BYTE state[256];
        ::GetKeyboardState(state);
        const BYTE savedCtrl = state[VK_CONTROL];
        // The high bit marks a key as held down. A posted key message says nothing about Ctrl;
        // accelerator translation takes that from the thread's key state, which is put back after
        // the key goes up.
        state[VK_CONTROL] = 0x80;
        ::SetKeyboardState(state);
        // The low word is the repeat count and the scan code starts at bit 16. With K at scan code
        // 0x25 the value is 0x00250001; the key-up message adds bits 30 and 31, for a key that was
        // down and is now released.
        const LPARAM lParam = 1 | (static_cast<LPARAM>(::MapVirtualKeyW('K', MAPVK_VK_TO_VSC)) << 16);
        ::PostMessageW(m_frame->m_hWnd, WM_KEYDOWN, 'K', lParam);
        PumpPending();
        ::PostMessageW(m_frame->m_hWnd, WM_KEYUP, 'K', lParam | (3u << 30));
        PumpPending();
        state[VK_CONTROL] = savedCtrl;
        ::SetKeyboardState(state);
    };
    pressCtrlK();
    // Shows that the key press reaches the command at all; without it the unchanged count in the
    // minimized state would mean nothing.
    EXPECT_EQ(m_frame->m_countCommands, 1);

    m_frame->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([this] { return m_frame->IsIconic() != FALSE; }));
    pressCtrlK();
    // An accelerator command that arrives all the same is not run.
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TKAPP_COUNT, 1), 0);
    EXPECT_EQ(m_frame->m_countCommands, 1);

    m_frame->ShowWindow(SW_RESTORE);
    ASSERT_TRUE(PumpUntil([this] { return !m_frame->IsIconic(); }));
    // The same message that was ignored while minimized is run now, so the refusal depended on the
    // frame's state and not on the form of the message.
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TKAPP_COUNT, 1), 0);
    EXPECT_EQ(m_frame->m_countCommands, 2);
}

TEST_F(ToolkitFrameTest, TheToolbarDocksAtTheTopAndTheClientTakesTheRest)
{
    CZYSPToolBar& bar = m_frame->m_wndToolBar;
    CZYSPDockBar* dockBar = bar.GetParentDockBar();
    ASSERT_NE(dockBar, nullptr);
    EXPECT_EQ(dockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
    const CRect client = ClientRectOfFrame();
    const CRect top = WindowRectIn(*dockBar, *m_frame);
    EXPECT_EQ(top.left, client.left);
    EXPECT_EQ(top.top, client.top);
    EXPECT_EQ(top.right, client.right);
    EXPECT_GT(top.Height(), 0);
    const CRect mdi = WindowRectIn(*MDIClient(), *m_frame);
    // An exact match shows that there is neither gap nor overlap below the dock bar, and that
    // nothing at the other three sides takes any room.
    EXPECT_EQ(mdi, CRect(client.left, top.bottom, client.right, client.bottom));
    EXPECT_EQ(m_frame->GetControlBar(AFX_IDW_TOOLBAR), &bar);
    // The permanent map holds only windows with a lasting object attached, so this fails if the
    // MDI client was left as a bare window or was attached to another class.
    EXPECT_TRUE(DYNAMIC_DOWNCAST(CZYSPMainClientAreaWnd, CWnd::FromHandlePermanent(m_frame->m_hWndMDIClient)));
}

TEST_F(ToolkitFrameTest, ADocumentFrameHoldsItsToolbarWhichCannotFloat)
{
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    PumpPending();
    EXPECT_EQ(child->GetToolkitMDIFrame(), m_frame);
    CZYSPToolBar& bar = child->m_wndToolBar;
    EXPECT_FALSE(bar.CanFloat());
    // The document frame has a dock manager of its own, and its toolbar is registered there.
    EXPECT_TRUE(child->GetDockManager().GetBars().Find(&bar) != nullptr);
    CRect client;
    child->GetClientRect(&client);
    const CRect barRect = WindowRectIn(bar, *child);
    EXPECT_EQ(barRect.top, client.top);
    EXPECT_GT(barRect.Height(), 0);
    CWnd* view = child->GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_NE(view, nullptr);
    const CRect viewRect = WindowRectIn(*view, *child);
    EXPECT_EQ(viewRect.top, barRect.bottom);
    EXPECT_EQ(viewRect.bottom, client.bottom);

    // The view follows when the document window grows.
    child->SetWindowPos(nullptr, 0, 0, 420, 330, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    child->GetClientRect(&client);
    EXPECT_EQ(WindowRectIn(*view, *child).bottom, client.bottom);
    EXPECT_EQ(WindowRectIn(*view, *child).right, client.right);
}

TEST_F(ToolkitFrameTest, ResizingWithFullWindowDragOffRecalculatesTheLayout)
{
    // This is a desktop setting and not one of this process, so it is read first and put back
    // before the final comparison. The checks inside the lambda are of the kind that continue
    // after a failure, so the setting is restored even then.
    BOOL fullDrag = TRUE;
    ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
    // The layouts one resize causes, with full-window dragging on or off.
    auto layoutsOfOneResize = [this](BOOL dragFull) {
        ::SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, dragFull, nullptr, 0);
        m_frame->m_layouts = 0;
        CRect rect;
        m_frame->GetWindowRect(&rect);
        m_frame->SetWindowPos(nullptr, 0, 0, rect.Width() + 40, rect.Height() + 30,
                              SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        // Either way the bars and the client follow the new size.
        const CRect client = ClientRectOfFrame();
        const CRect top = WindowRectIn(*m_frame->m_wndToolBar.GetParentDockBar(), *m_frame);
        EXPECT_EQ(top.right, client.right) << "full-window drag " << dragFull;
        EXPECT_EQ(WindowRectIn(*MDIClient(), *m_frame), CRect(client.left, top.bottom, client.right, client.bottom))
            << "full-window drag " << dragFull;
        return m_frame->m_layouts;
    };
    const int withFullDrag = layoutsOfOneResize(TRUE);
    const int withOutline = layoutsOfOneResize(FALSE);
    ::SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, fullDrag, nullptr, 0);
    // The second resize grows the frame by the same 40 by 30 as the first, so the counts can be
    // compared: if the first caused n layouts, the second must cause n + 1.
    EXPECT_EQ(withOutline, withFullDrag + 1);
}

TEST_F(ToolkitFrameTest, RestoringFromMinimizedLeavesTheDockingLayout)
{
    const CRect barBefore = WindowRectIn(m_frame->m_wndToolBar, *m_frame);
    const CRect mdiBefore = WindowRectIn(*MDIClient(), *m_frame);
    m_frame->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([this] { return m_frame->IsIconic() != FALSE; }));
    m_frame->m_layouts = 0;
    m_frame->RecalcLayout();
    // A minimized frame has no useful client area, so a layout carried out now would squeeze the
    // MDI client to nothing; its old rectangle must still stand.
    EXPECT_EQ(WindowRectIn(*MDIClient(), *m_frame), mdiBefore) << "no layout while minimized";
    m_frame->ShowWindow(SW_RESTORE);
    ASSERT_TRUE(PumpUntil([this] { return !m_frame->IsIconic(); }));
    EXPECT_EQ(WindowRectIn(m_frame->m_wndToolBar, *m_frame), barBefore);
    EXPECT_EQ(WindowRectIn(*MDIClient(), *m_frame), mdiBefore);
}

TEST_F(ToolkitFrameTest, MinimizedDocumentsStayAtTheBottomEdgeOfTheClient)
{
    CTkAppChildFrame* first = NewDocument();
    CTkAppChildFrame* second = NewDocument();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([first] { return first->IsIconic() != FALSE; }));
    // The distance is measured inside the MDI client. It need not be zero; it only has to stay the
    // same while the client's height changes.
    auto gapToBottom = [this, first] {
        CRect client;
        MDIClient()->GetClientRect(&client);
        return client.bottom - WindowRectIn(*first, *MDIClient()).bottom;
    };
    const int gap = gapToBottom();
    // First 60 shorter, then 90 taller, so the minimized document has to follow the edge in both
    // directions.
    for (int grow : {-60, 90}) {
        CRect rect;
        m_frame->GetWindowRect(&rect);
        m_frame->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height() + grow,
                              SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        EXPECT_EQ(gapToBottom(), gap) << "after growing by " << grow;
    }
}

TEST_F(ToolkitFrameTest, IdleUpdateAppliesTheDelayedLayoutAndTitle)
{
    m_frame->SendMessage(WM_IDLEUPDATECMDUI, 0, 0);   // whatever start-up left pending
    m_frame->m_layouts = 0;
    // This only marks the layout as due; the idle message that follows carries it out, once, and
    // clears the flags.
    m_frame->DelayRecalcLayout();
    m_frame->SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
    EXPECT_EQ(m_frame->m_layouts, 1);
    EXPECT_EQ(m_frame->m_nIdleFlags, 0u);

    m_frame->SetTitle(L"Renamed");
    // The flag is set by hand, so the title's update is due whatever SetTitle does about it. The
    // caption is read only after the idle message has run.
    m_frame->m_nIdleFlags |= CFrameWnd::idleTitle;
    m_frame->SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
    EXPECT_EQ(m_frame->m_nIdleFlags, 0u);
    CString title;
    m_frame->GetWindowText(title);
    EXPECT_STREQ(title.GetString(), L"Renamed");
}

TEST_F(ToolkitFrameTest, TheFrameIsListedForRedrawWhileItsWindowLives)
{
    // A reference and not a copy, so the second search below sees the list as it is after the
    // window has gone.
    const auto& frames = CZYSPFrameImpl::GetLiveFrames();
    EXPECT_NE(std::find(frames.begin(), frames.end(), m_frame), frames.end());
    m_frame->DestroyWindow();
    PumpPending();
    // Only the address is compared here; the frame itself is not touched after its window was
    // destroyed.
    EXPECT_EQ(std::find(frames.begin(), frames.end(), static_cast<CFrameWnd*>(m_frame)), frames.end());
}

// A frame lays every bar out again on each size change: a bar that keeps
// its size and its buttons' places is neither moved nor repainted, one
// whose buttons move is, and a bar's own layout always repaints it.
TEST_F(ToolkitFrameTest, ALayoutThatLeavesABarAsItWasNeitherMovesNorRepaintsIt)
{
    CZYSPToolBar& bar = m_frame->m_wndToolBar;
    // Paints left over from start-up are worked off first, or they would be counted as the
    // layout's.
    PumpPending();
    const HWND watched = bar.GetSafeHwnd();
    {
        // Windows normally sends this message for each positioning call, even one that changes
        // nothing. A count of zero therefore means that the layout did not try to place the bar at
        // all.
        SentMessageCounter moves(SentMessageCounter::Message(WM_WINDOWPOSCHANGING, watched));
        ASSERT_TRUE(moves.IsCounting());
        m_frame->RecalcLayout();
        EXPECT_EQ(moves.Total(), 0);
    }
    SentMessageCounter paints(SentMessageCounter::Message(WM_PAINT, watched));
    ASSERT_TRUE(paints.IsCounting());
    m_frame->RecalcLayout();
    PumpPending();
    EXPECT_EQ(paints.Total(), 0);

    bar.AdjustButtonLayout();
    // No messages are pumped between the call and this check, so the paint must have taken place
    // inside the call.
    EXPECT_EQ(paints.Total(), 1) << "a bar laid out by itself is repainted at once";

    // A wider frame stretches no toolbar: still nothing to repaint.
    paints.Reset();
    CRect frame;
    m_frame->GetWindowRect(&frame);
    m_frame->SetWindowPos(nullptr, 0, 0, frame.Width() + 40, frame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    EXPECT_EQ(paints.Total(), 0);

    // A button gone: the others move up and the bar is painted again.
    paints.Reset();
    ASSERT_TRUE(bar.RemoveButton(0));
    m_frame->RecalcLayout();
    PumpPending();
    // The number of paints is left open; what matters is that moving the buttons caused at least
    // one.
    EXPECT_GE(paints.Total(), 1);
}

// With the menu bar up the frame keeps no Win32 menu: putting none in
// again does not frame and lay out the whole window once more.
TEST_F(ToolkitFrameTest, AMenuUpdateWithNoWin32MenuToRemoveLeavesTheFrameAlone)
{
    ASSERT_EQ(::GetMenu(m_frame->GetSafeHwnd()), nullptr);
    // This message is sent when a window's frame is worked out again, so its count shows how often
    // that happened.
    SentMessageCounter framings(SentMessageCounter::Message(WM_NCCALCSIZE, m_frame->GetSafeHwnd()));
    ASSERT_TRUE(framings.IsCounting());
    m_frame->OnUpdateFrameMenu(nullptr);
    m_frame->OnUpdateFrameMenu(nullptr);
    // The count is taken before the real menu goes in, so the two halves of the test stay apart.
    const int unchanged = framings.Total();

    HMENU menu = ::CreateMenu();
    ::AppendMenuW(menu, MF_STRING, 1, L"&Item");
    CZYSPFrameImpl::PutWin32Menu(m_frame->GetSafeHwnd(), menu);
    const int changed = framings.Total();
    framings.Stop();
    EXPECT_EQ(unchanged, 0);
    EXPECT_EQ(::GetMenu(m_frame->GetSafeHwnd()), menu);
    EXPECT_GT(changed, 0) << "a new menu frames the window";
    // The menu is taken off the window before it is destroyed, so the window does not keep a dead
    // handle.
    CZYSPFrameImpl::PutWin32Menu(m_frame->GetSafeHwnd(), nullptr);
    EXPECT_EQ(::GetMenu(m_frame->GetSafeHwnd()), nullptr);
    ::DestroyMenu(menu);
}

// ---- The single-document frame ----

// The test application's SDI frame beside its main frame, with the fake
// workspace of these tests.
class SdiFrameTest : public ToolkitFrameTest {
protected:
    void SetUp() override
    {
        ToolkitFrameTest::SetUp();
        m_sdi = m_app->CreateSdiFrame();
        ASSERT_NE(m_sdi, nullptr);
        // A known place and size, which the closing test relies on: 20 plus 520 and 20 plus 380
        // give its edges 540 and 400.
        m_sdi->SetWindowPos(nullptr, 20, 20, 520, 380, SWP_NOZORDER | SWP_NOACTIVATE);
        PumpPending();
    }
    void TearDown() override
    {
        // A frame that a test left open is destroyed while the fake workspace is still set, since
        // the base TearDown clears the link. A test that closes the frame itself sets the pointer
        // to null.
        if (m_sdi && ::IsWindow(m_sdi->GetSafeHwnd()))
            m_sdi->DestroyWindow();
        ToolkitFrameTest::TearDown();
    }
    // The check state idle update gives the item of command in a popup.
    UINT CheckStateOf(UINT command)
    {
        HMENU popup = ::CreatePopupMenu();
        ::AppendMenuW(popup, MF_STRING, command, L"item");
        // The frame updates a popup's items when it is about to open, so a throwaway popup with
        // this one item gets the same answer as a real menu.
        m_sdi->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
        // Other state flags are masked out, leaving MF_CHECKED or 0.
        const UINT state = ::GetMenuState(popup, command, MF_BYCOMMAND) & MF_CHECKED;
        ::DestroyMenu(popup);
        return state;
    }

    CTkAppSdiFrame* m_sdi = nullptr;   // deletes itself with its window
};

TEST_F(SdiFrameTest, MenuBarAndToolbarDockAtTheTopAndTheViewTakesTheRest)
{
    // The workspace was asked for this frame's state too.
    EXPECT_EQ(FakeWorkspace::loads, 2);
    EXPECT_EQ(ZYSPFindFrameDockManager(m_sdi), &m_sdi->GetDockManager());
    EXPECT_EQ(m_sdi->GetFrameImpl().GetMenuBar(), &m_sdi->m_wndMenuBar);
    EXPECT_EQ(::GetMenu(m_sdi->GetSafeHwnd()), nullptr);
    EXPECT_EQ(m_sdi->GetControlBar(AFX_IDW_TOOLBAR), &m_sdi->m_wndToolBar);

    CZYSPDockBar* dockBar = m_sdi->m_wndToolBar.GetParentDockBar();
    ASSERT_NE(dockBar, nullptr);
    EXPECT_EQ(dockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(m_sdi->m_wndMenuBar.GetParentDockBar(), dockBar);
    CRect client;
    m_sdi->GetClientRect(&client);
    const CRect top = WindowRectIn(*dockBar, *m_sdi);
    // The rectangle's own bottom is used on both sides, so only the left, top and right edges are
    // tested and the height of the rows stays free.
    EXPECT_EQ(top, CRect(client.left, client.top, client.right, top.bottom));
    // Both rows: the toolbar lies below the menu bar.
    EXPECT_GE(WindowRectIn(m_sdi->m_wndToolBar, *m_sdi).top, WindowRectIn(m_sdi->m_wndMenuBar, *m_sdi).bottom);
    CWnd* view = m_sdi->GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(WindowRectIn(*view, *m_sdi), CRect(client.left, top.bottom, client.right, client.bottom));

    // A bigger frame: the view follows.
    m_sdi->SetWindowPos(nullptr, 0, 0, 600, 450, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    m_sdi->GetClientRect(&client);
    const CRect grown = WindowRectIn(*dockBar, *m_sdi);
    EXPECT_EQ(grown.right, client.right);
    EXPECT_EQ(WindowRectIn(*view, *m_sdi), CRect(client.left, grown.bottom, client.right, client.bottom));
}

TEST_F(SdiFrameTest, ViewToolbarShowsAHiddenBarAndChecksItsItem)
{
    CZYSPToolBar& bar = m_sdi->m_wndToolBar;
    m_sdi->ShowControlBar(&bar, FALSE, FALSE, FALSE);
    PumpPending();
    // The test starts from a hidden bar; if hiding it failed, the command below would hide it and
    // the later checks would mislead.
    ASSERT_FALSE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(CheckStateOf(ID_VIEW_TOOLBAR), 0u);
    CWnd* view = m_sdi->GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_NE(view, nullptr);
    // The view's place without the toolbar, kept for comparison once the bar has its row again.
    const CRect withoutBar = WindowRectIn(*view, *m_sdi);

    m_sdi->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_TOOLBAR, 0), 0);
    PumpPending();
    EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(CheckStateOf(ID_VIEW_TOOLBAR), static_cast<UINT>(MF_CHECKED));
    // The view gave the bar its row back.
    EXPECT_GT(WindowRectIn(*view, *m_sdi).top, withoutBar.top);

    // The same command again hides the bar, so it works as a switch and the check mark follows in
    // both directions.
    m_sdi->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_TOOLBAR, 0), 0);
    PumpPending();
    EXPECT_FALSE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(CheckStateOf(ID_VIEW_TOOLBAR), 0u);
}

TEST_F(SdiFrameTest, ClosingSavesTheWorkspaceAndThePlacement)
{
    const int savesBefore = FakeWorkspace::saves;
    const size_t placementsBefore = FakeWorkspace::stored.size();
    // The handle is copied first because the frame object goes away with its window and could not
    // be asked for it afterwards.
    HWND window = m_sdi->GetSafeHwnd();
    m_sdi->SendMessage(WM_CLOSE);
    EXPECT_TRUE(PumpUntil([window] { return !::IsWindow(window); }));
    // The object is gone, so TearDown must not look at it.
    m_sdi = nullptr;
    EXPECT_EQ(FakeWorkspace::saves, savesBefore + 1);
    ASSERT_EQ(FakeWorkspace::stored.size(), placementsBefore + 1);
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    CRect expected(20, 20, 540, 400);
    expected.OffsetRect(work.TopLeft());
    EXPECT_EQ(FakeWorkspace::stored.back().rect, expected);
    // The main frame lives on.
    EXPECT_TRUE(::IsWindow(m_frame->GetSafeHwnd()));
}

} // namespace
