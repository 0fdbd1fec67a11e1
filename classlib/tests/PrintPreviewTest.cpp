// Control bars, the dock state, the print loop and print preview, on real
// windows: a frame with bars around a view that has three pages.

#include "classlib/Afx.h"

#include "FrameTestSupport.h"
#include "PrintTestSupport.h"
#include "TestFrameResource.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// Rectangles print as their edges in failures.
void PrintTo(const CRect& rect, std::ostream* os)
{
    *os << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom << ")";
}

namespace {

// A bar of fixed thickness along its side.
class CStripBar : public CControlBar {
public:
    explicit CStripBar(int thickness) : m_thickness(thickness) {}
    // Only the CBRS bits of the caller's style are kept, and the window styles are fixed here. The
    // window starts with an empty rectangle, so the bar has no size until the frame lays out its
    // bars.
    BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID)
    {
        m_dwStyle = dwStyle & CBRS_ALL;
        return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID);
    }
    // A stretched bar asks for 32767 along its side and leaves it to the frame's layout to cut
    // that down. The 30-pixel top bar answers 32767 x 30 and ends up as wide as the client area.
    // Unstretched it would be 100 x 30, and the two values change places when the bar is vertical.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override
    {
        return bHorz ? CSize(bStretch ? 32767 : 100, m_thickness) : CSize(m_thickness, bStretch ? 32767 : 100);
    }
    // Counts the calls instead of updating anything. Idle passes may already have raised the count
    // by the time a test looks, so tests compare it with a value taken just before.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override { ++m_updates; }
    int m_updates = 0;

private:
    int m_thickness;
};

// Three pages; each printed page gets a red block at a known place of the
// printable area: from (1/4, 1/4) to (3/4, 1/2) of its width and height.
class CPagesView : public CView {
    DECLARE_DYNCREATE(CPagesView)
public:
    // Preview pages are recorded here too, because the preview draws them through OnPrint as well.
    std::vector<UINT> m_printed;                   // pages in the order OnPrint saw them
    std::function<void(CPrintInfo*)> m_afterPrepare;   // what the print dialog would have chosen
    // Runs inside OnPrint, after the page was recorded and before anything of it is drawn.
    std::function<void(UINT)> m_onPage;
    int m_endPrinting = 0;
    UINT m_nMaxPage = 3;   // 0xFFFF: the view says when it has no more pages

    // The page maximum is set before DoPreparePrinting, so the print setup already knows it.
    // m_afterPrepare runs only once that has succeeded, when m_pPD is filled in and its flags and
    // page range can still be changed before the job starts. On FALSE the hook is not called.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(m_nMaxPage);
        if (!DoPreparePrinting(pInfo))
            return FALSE;
        if (m_afterPrepare)
            m_afterPrepare(pInfo);
        return TRUE;
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++m_endPrinting; }
    // pInfo is null when the view paints itself on the screen. The base class goes first so that
    // the answer given here is the one that stands. With an open-ended range, page 4 clears
    // m_bContinuePrinting before OnPrint is reached, so m_printed ends as 1, 2, 3.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        CView::OnPrepareDC(pDC, pInfo);
        if (pInfo && pInfo->m_nCurPage > 3)
            pInfo->m_bContinuePrinting = FALSE;
    }
    // The base class does the drawing by way of OnDraw. It comes last, so a hook that looks at the
    // window sees the state before this page is drawn.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_printed.push_back(pInfo->m_nCurPage);
        if (m_onPage)
            m_onPage(pInfo->m_nCurPage);
        CView::OnPrint(pDC, pInfo);
    }
    void OnDraw(CDC* pDC) override
    {
        // The blue fill marks the view's own painting on the screen; a test reads it back after
        // the preview has closed. Printing and preview both take the other branch, since
        // IsPrinting is true for the preview's DC too.
        if (!pDC->IsPrinting()) {
            CRect rect;
            GetClientRect(&rect);
            pDC->FillSolidRect(&rect, RGB(0, 128, 255));
            return;
        }
        // The sizes come from the DC, so the block scales with the printer's page. On a printable
        // area of 4000 x 6000 it starts at (1000, 1500), is 2000 x 1500 large and ends at (3000,
        // 3000), which is 3/4 of the width and 1/2 of the height.
        const int w = pDC->GetDeviceCaps(HORZRES), h = pDC->GetDeviceCaps(VERTRES);
        pDC->FillSolidRect(w / 4, h / 4, w / 2, h / 4, RGB(255, 0, 0));
    }

protected:
    DECLARE_MESSAGE_MAP()
};

// The frame creates the view from its runtime class, which needs the dynamic creation support. In
// the map, both print commands share one handler, so the direct command runs the same
// OnPreparePrinting and its hook.
IMPLEMENT_DYNCREATE(CPagesView, CView)
BEGIN_MESSAGE_MAP(CPagesView, CView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

// Records every text WM_SETMESSAGESTRING brings.
class CRecordingFrame : public CFrameWnd {
public:
    std::vector<CString> m_messages;

protected:
    // Messages without a text pointer in lParam are passed on but not recorded. The base class
    // gets both kinds, so the frame behaves as it would without the recording.
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam)
    {
        if (lParam)
            m_messages.push_back(reinterpret_cast<LPCWSTR>(lParam));
        return CFrameWnd::OnSetMessageString(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingFrame, CFrameWnd)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
END_MESSAGE_MAP()

class CBarsApp : public CWinApp {
public:
    CBarsApp() : CWinApp(L"BarsApp") { m_pszExeName = _wcsdup(L"ClasslibBarsTest"); }
    std::vector<CString> m_prompts;
    // Keeps the text and answers OK at once. A real message box would wait for a user and hang the
    // test; this way a test can compare the prompts or check that there were none.
    int DoMessageBox(LPCWSTR lpszPrompt, UINT, UINT) override
    {
        m_prompts.push_back(lpszPrompt);
        return IDOK;
    }
};

// A frame of 640 x 480 with a 30-pixel bar on top, a 20-pixel bar at the
// bottom and the view between them.
class FrameBarsTest : public ::testing::Test {
protected:
    // Builds the window tree from the outside in: the app, the frame, which creates the view from
    // the context, and then the bars as the frame's children. The ASSERT macros return from this
    // method only, so a derived SetUp has to ask whether this one failed.
    void SetUp() override
    {
        m_app = std::make_unique<CBarsApp>();
        m_pFrame = new CRecordingFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CPagesView);
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TEST_MAINFRAME, WS_OVERLAPPEDWINDOW, nullptr, &context));
        m_app->m_pMainWnd = m_pFrame;
        m_pTop = new CStripBar(30);
        // With this flag the bar object is deleted along with its window, so the fixture must not
        // delete it.
        m_pTop->m_bAutoDelete = TRUE;
        ASSERT_TRUE(m_pTop->Create(m_pFrame, CBRS_TOP, AFX_IDW_TOOLBAR));
        m_pBottom = new CStripBar(20);
        m_pBottom->m_bAutoDelete = TRUE;
        ASSERT_TRUE(m_pBottom->Create(m_pFrame, CBRS_BOTTOM, AFX_IDW_CONTROLBAR_FIRST + 5));
        // The view was created inside LoadFrame, so it is looked up by the pane ID. The downcast
        // gives null if the window found there is of another class.
        m_pView = DYNAMIC_DOWNCAST(CPagesView, m_pFrame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
        ASSERT_NE(nullptr, m_pView);
        // Preview() and the checks after closing a preview go by the frame's active view, so one
        // has to be set before any test runs.
        m_pFrame->SetActiveView(m_pView);
        m_pFrame->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER);
        m_pFrame->ShowWindow(SW_SHOW);
        // The bars were created empty and after the view, so a layout is needed to give all three
        // their places.
        m_pFrame->RecalcLayout();
        m_pFrame->UpdateWindow();
        PumpPending();
    }
    void TearDown() override
    {
        // Destroying the frame also destroys its child windows, and the frame and bar objects
        // delete themselves with them.
        if (m_pFrame && ::IsWindow(m_hFrame()))
            m_pFrame->DestroyWindow();
        PumpPending();
        MSG msg;
        // WM_QUIT belongs to the thread's queue, not to a window. One left behind when the main
        // window went away would end the message loop of the next test.
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        // The app goes last, after the windows and their pending messages are gone.
        m_app.reset();
    }
    HWND m_hFrame() const { return m_pFrame->m_hWnd; }
    // Gives the rectangle in the parent's client coordinates, so it can be compared directly with
    // Client(), whose corner is (0, 0).
    static CRect ChildRect(CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        pWnd->GetParent()->ScreenToClient(&rect);
        return rect;
    }
    CRect Client() const
    {
        CRect rect;
        m_pFrame->GetClientRect(&rect);
        return rect;
    }

    std::unique_ptr<CBarsApp> m_app;
    CRecordingFrame* m_pFrame = nullptr;   // deletes itself
    CStripBar* m_pTop = nullptr;           // deletes itself
    CStripBar* m_pBottom = nullptr;
    CPagesView* m_pView = nullptr;
};

TEST_F(FrameBarsTest, ViewLiesBetweenTheBarsAndTakesTheSpaceOfAHiddenOne)
{
    // 640 x 480 is the size of the whole window with caption, borders and menu, so the expected
    // rectangles are built from the measured client area instead.
    const CRect client = Client();
    EXPECT_EQ(CRect(0, 0, client.right, 30), ChildRect(m_pTop));
    EXPECT_EQ(CRect(0, client.bottom - 20, client.right, client.bottom), ChildRect(m_pBottom));
    EXPECT_EQ(CRect(0, 30, client.right, client.bottom - 20), ChildRect(m_pView));
    EXPECT_EQ(m_pTop, m_pFrame->GetControlBar(AFX_IDW_TOOLBAR));
    EXPECT_EQ(m_pBottom, m_pFrame->GetControlBar(AFX_IDW_CONTROLBAR_FIRST + 5));
    EXPECT_EQ(nullptr, m_pFrame->GetControlBar(AFX_IDW_STATUS_BAR));

    // The last argument is the delay. With FALSE the bar is hidden and the view has grown by its
    // 30 pixels when the call returns, with no message pumped.
    m_pFrame->ShowControlBar(m_pTop, FALSE, FALSE);
    EXPECT_FALSE(m_pTop->IsWindowVisible());
    EXPECT_EQ(CRect(0, 0, client.right, client.bottom - 20), ChildRect(m_pView));

    // A delayed show waits for the next layout, which idle time runs.
    m_pFrame->ShowControlBar(m_pTop, TRUE, TRUE);
    EXPECT_FALSE(m_pTop->IsWindowVisible());
    // IsVisible already counts the pending show, while IsWindowVisible still tells the state of
    // the window itself.
    EXPECT_TRUE(m_pTop->IsVisible());
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(m_pTop->IsWindowVisible());
    EXPECT_EQ(CRect(0, 30, client.right, client.bottom - 20), ChildRect(m_pView));

    // Idle time updates visible bars only.
    m_pFrame->ShowControlBar(m_pBottom, FALSE, FALSE);
    // The message goes to all descendants, the hidden bottom bar included, so an unchanged count
    // there means that the bar itself skipped the update.
    const int topBefore = m_pTop->m_updates, bottomBefore = m_pBottom->m_updates;
    m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    EXPECT_EQ(topBefore + 1, m_pTop->m_updates);
    EXPECT_EQ(bottomBefore, m_pBottom->m_updates);
}

TEST_F(FrameBarsTest, DestroyedBarLeavesTheFramesList)
{
    m_pBottom->DestroyWindow();   // deletes the object
    // m_pBottom is dangling from here on, so the bar is asked for by its ID. TearDown touches only
    // the frame and does not mind.
    EXPECT_EQ(nullptr, m_pFrame->GetControlBar(AFX_IDW_CONTROLBAR_FIRST + 5));
    EXPECT_EQ(1, m_pFrame->m_listControlBars.GetCount());
    m_pFrame->RecalcLayout();
    EXPECT_EQ(CRect(0, 30, Client().right, Client().bottom), ChildRect(m_pView));
}

// A dialog bar whose button is enabled only while the frame's flag says so.
class CFlagFrame : public CFrameWnd {
public:
    BOOL m_bAllow = FALSE;
    int m_clicks = 0;

protected:
    afx_msg void OnTestCommand() { ++m_clicks; }
    // The button follows the flag only when an update pass calls this handler; setting m_bAllow
    // alone changes nothing on the screen.
    afx_msg void OnUpdateTestCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bAllow); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFlagFrame, CFrameWnd)
    ON_COMMAND(ID_TEST_BAR_BUTTON, OnTestCommand)
    ON_UPDATE_COMMAND_UI(ID_TEST_BAR_BUTTON, OnUpdateTestCommand)
END_MESSAGE_MAP()

TEST(DialogBar, ButtonFollowsItsUpdateHandlerAtIdle)
{
    CBarsApp app;
    auto* pFrame = new CFlagFrame;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_TEST_MAINFRAME, WS_OVERLAPPEDWINDOW));
    app.m_pMainWnd = pFrame;
    auto* pBar = new CDialogBar;
    pBar->m_bAutoDelete = TRUE;
    // The bar takes its child controls from the dialog template, and the button's ID is the one
    // the frame's map handles.
    ASSERT_TRUE(pBar->Create(pFrame, IDD_TEST_DIALOGBAR, CBRS_TOP, AFX_IDW_DIALOGBAR));
    pFrame->ShowWindow(SW_SHOW);
    pFrame->RecalcLayout();
    EXPECT_EQ(pBar, pFrame->GetControlBar(AFX_IDW_DIALOGBAR));
    HWND hButton = ::GetDlgItem(pBar->m_hWnd, ID_TEST_BAR_BUTTON);
    ASSERT_NE(nullptr, hButton);
    // The bar spans the frame at its template's height.
    CRect client, rectBar;
    pFrame->GetClientRect(&client);
    pBar->GetWindowRect(&rectBar);
    EXPECT_EQ(client.Width(), rectBar.Width());
    EXPECT_EQ(pBar->m_sizeDefault.cy, rectBar.Height());

    // The comma expression first runs an idle pass and then looks at the button, so each poll
    // gives the update handler a chance to act. The flag starts as FALSE, so the button must first
    // become disabled.
    ASSERT_TRUE(PumpUntil([&] { return app.OnIdle(0), !::IsWindowEnabled(hButton); }));
    pFrame->m_bAllow = TRUE;
    ASSERT_TRUE(PumpUntil([&] { return app.OnIdle(0), ::IsWindowEnabled(hButton) != FALSE; }));
    // A click reaches the frame's handler.
    ::SendMessageW(hButton, BM_CLICK, 0, 0);
    // The button's parent is the bar, not the frame, so this count shows that the bar passes its
    // commands on.
    EXPECT_EQ(1, pFrame->m_clicks);
    // The app is a local object, so the frame has to be gone before the end of the test destroys
    // it.
    pFrame->DestroyWindow();
    PumpPending();
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

// ---- Dock state ----

class DockStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app = std::make_unique<CBarsApp>();
        // A key of its own per test: no case sees another's leftovers.
        CString key(L"Quillet Tests DockState ");
        key += CString(::testing::UnitTest::GetInstance()->current_test_info()->name());
        m_app->SetRegistryKey(key);
        // A null entry name deletes the whole section. The registry outlives the process, so
        // values of an earlier run would otherwise still be there. Clearing four bar sections is
        // enough, as no test here stores more than that.
        m_app->WriteProfileString(L"Bars-Summary", nullptr, nullptr);
        for (int i = 0; i < 4; ++i) {
            CString section;
            section.Format(L"Bars-Bar%d", i);
            m_app->WriteProfileString(section, nullptr, nullptr);
        }
    }
    std::unique_ptr<CBarsApp> m_app;
};

TEST_F(DockStateTest, RoundTripsThroughTheRegistryInTheLibrarysLayout)
{
    CDockState state;
    CControlBarInfo toolbar;
    toolbar.m_nBarID = AFX_IDW_TOOLBAR;
    CControlBarInfo hidden;
    hidden.m_nBarID = AFX_IDW_STATUS_BAR;
    hidden.m_bVisible = FALSE;
    CControlBarInfo floating;
    floating.m_nBarID = 0xE810;
    floating.m_bFloating = TRUE;
    floating.m_bHorz = FALSE;
    floating.m_pointPos = CPoint(120, 80);
    floating.m_nMRUWidth = 200;
    CControlBarInfo defaultDock;   // a plain dock bar is not worth an entry
    defaultDock.m_nBarID = AFX_IDW_DOCKBAR_TOP;
    defaultDock.m_bDockBar = TRUE;
    CControlBarInfo dock;
    dock.m_nBarID = AFX_IDW_DOCKBAR_LEFT;
    dock.m_bDockBar = TRUE;
    // The zeros are part of the list and must come back in their places, so the stored count is 3
    // and the toolbar is found under Bar#1.
    dock.m_arrBarID = {0, AFX_IDW_TOOLBAR, 0};
    // Five bars go in and four are stored. The default dock bar is left out and the numbers close
    // up behind it: toolbar is Bar0, hidden Bar1, floating Bar2 and dock Bar3.
    state.m_arrBarInfo = {toolbar, hidden, defaultDock, floating, dock};
    state.SaveState(L"Bars");

    // The stored values themselves, as other readers of the profile see them.
    EXPECT_EQ(4u, m_app->GetProfileInt(L"Bars-Summary", L"Bars", -1));
    EXPECT_EQ((UINT)::GetSystemMetrics(SM_CXSCREEN), m_app->GetProfileInt(L"Bars-Summary", L"ScreenCX", -1));
    EXPECT_EQ((UINT)::GetSystemMetrics(SM_CYSCREEN), m_app->GetProfileInt(L"Bars-Summary", L"ScreenCY", -1));
    EXPECT_EQ((UINT)AFX_IDW_TOOLBAR, m_app->GetProfileInt(L"Bars-Bar0", L"BarID", -1));
    // The odd default coming back is the proof that no such value was stored; a stored 1 would be
    // returned instead.
    EXPECT_EQ(12345u, m_app->GetProfileInt(L"Bars-Bar0", L"Visible", 12345));   // defaults are not written
    EXPECT_EQ(0u, m_app->GetProfileInt(L"Bars-Bar1", L"Visible", -1));
    EXPECT_EQ(0xE810u, m_app->GetProfileInt(L"Bars-Bar2", L"BarID", -1));
    EXPECT_EQ(1u, m_app->GetProfileInt(L"Bars-Bar2", L"Floating", -1));
    EXPECT_EQ(0u, m_app->GetProfileInt(L"Bars-Bar2", L"Horz", -1));
    EXPECT_EQ(120u, m_app->GetProfileInt(L"Bars-Bar2", L"XPos", -1));
    EXPECT_EQ(80u, m_app->GetProfileInt(L"Bars-Bar2", L"YPos", -1));
    EXPECT_EQ(200u, m_app->GetProfileInt(L"Bars-Bar2", L"MRUWidth", -1));
    EXPECT_EQ(3u, m_app->GetProfileInt(L"Bars-Bar3", L"Bars", -1));
    EXPECT_EQ((UINT)AFX_IDW_TOOLBAR, m_app->GetProfileInt(L"Bars-Bar3", L"Bar#1", -1));

    CDockState loaded;
    loaded.LoadState(L"Bars");
    ASSERT_EQ(4u, loaded.m_arrBarInfo.size());
    EXPECT_EQ((UINT)AFX_IDW_TOOLBAR, loaded.m_arrBarInfo[0].m_nBarID);
    // Nothing was stored for this bar's visibility, so TRUE here comes from the default that
    // loading fills in.
    EXPECT_TRUE(loaded.m_arrBarInfo[0].m_bVisible);
    EXPECT_FALSE(loaded.m_arrBarInfo[1].m_bVisible);
    EXPECT_TRUE(loaded.m_arrBarInfo[2].m_bFloating);
    EXPECT_FALSE(loaded.m_arrBarInfo[2].m_bHorz);
    EXPECT_EQ(CPoint(120, 80), loaded.m_arrBarInfo[2].m_pointPos);
    EXPECT_EQ(200, loaded.m_arrBarInfo[2].m_nMRUWidth);
    EXPECT_EQ((std::vector<UINT>{0, AFX_IDW_TOOLBAR, 0}), loaded.m_arrBarInfo[3].m_arrBarID);
    EXPECT_EQ(CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)), loaded.GetScreenSize());
}

TEST_F(DockStateTest, DamagedCountsReadOnlyTheEntriesThatExist)
{
    struct Case {
        // storedCount is what the summary claims, entries is how many bar sections get a BarID,
        // and expected is how many bars loading may give.
        int storedCount;
        int entries;
        size_t expected;
    };
    const Case cases[] = {
        {0x7FFFFFFF, 2, 2},   // absurd: nothing beyond the two entries
        {-5, 2, 0},           // negative: nothing
        {5, 0, 0},            // entries missing altogether
        {1, 3, 1},            // fewer than stored: the count holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedCount);
        for (int i = 0; i < 4; ++i) {
            CString section;
            section.Format(L"Bars-Bar%d", i);
            // Each round starts from empty sections, since the entries of the case before would
            // otherwise count as existing ones.
            m_app->WriteProfileString(section, nullptr, nullptr);
            if (i < c.entries)
                m_app->WriteProfileInt(section, L"BarID", 0xE800 + i);
        }
        m_app->WriteProfileInt(L"Bars-Summary", L"Bars", c.storedCount);
        // A dock bar entry whose own count is absurd keeps only the ids it has.
        m_app->WriteProfileInt(L"Bars-Bar0", L"Bars", 0x7FFFFFFF);
        // These values give Bar0 a section even in the case without entries. That case still
        // expects no bars, so it is the BarID that makes an entry exist.
        m_app->WriteProfileInt(L"Bars-Bar0", L"Bar#0", 0);
        m_app->WriteProfileInt(L"Bars-Bar0", L"Bar#1", AFX_IDW_TOOLBAR);
        CDockState state;
        state.LoadState(L"Bars");
        // With a claimed count of 0x7FFFFFFF and two stored ids, the first bar keeps two. The id
        // under Bar#0 is 0 and still counts, so the list ends at a missing value and not at a
        // zero.
        EXPECT_EQ(c.expected, state.m_arrBarInfo.size());
        if (!state.m_arrBarInfo.empty())
            EXPECT_EQ(2u, state.m_arrBarInfo[0].m_arrBarID.size());
    }
}

TEST_F(FrameBarsTest, FrameDockStateListsItsBarsAndAppliesVisibility)
{
    m_pFrame->ShowControlBar(m_pBottom, FALSE, FALSE);
    CDockState state;
    m_pFrame->GetDockState(state);
    // Hidden bars are listed too, in the order in which SetUp created them: top first, then
    // bottom.
    ASSERT_EQ(2u, state.m_arrBarInfo.size());
    EXPECT_EQ((UINT)AFX_IDW_TOOLBAR, state.m_arrBarInfo[0].m_nBarID);
    EXPECT_TRUE(state.m_arrBarInfo[0].m_bVisible);
    EXPECT_FALSE(state.m_arrBarInfo[1].m_bVisible);

    state.m_arrBarInfo[0].m_bVisible = FALSE;
    state.m_arrBarInfo[1].m_bVisible = TRUE;
    m_pFrame->SetDockState(state);
    // Visibility is checked after an idle layout, which also carries out any show or hide that was
    // delayed.
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(m_pTop->IsWindowVisible());
    EXPECT_TRUE(m_pBottom->IsWindowVisible());
}

// ---- Printing ----

CString ItemText(HWND hDlg, int nID)
{
    // The buffer starts zeroed, so a missing control gives an empty string. Longer texts are cut
    // to 255 characters.
    wchar_t text[256] = {};
    ::GetDlgItemTextW(hDlg, nID, text, 256);
    return text;
}

class PrintLoopTest : public FrameBarsTest {
protected:
    void SetUp() override
    {
        FrameBarsTest::SetUp();
        // A failed ASSERT in the base SetUp only returned from that method. Without this check the
        // code below would go on with a half-built frame.
        if (HasFatalFailure())
            return;
        wchar_t name[256];
        // The size is in characters and includes the closing null.
        DWORD size = 256;
        ASSERT_TRUE(::GetDefaultPrinterW(name, &size))
            << "the test prefix has no printer (scripts/wine-env.sh adds \"Quillet PostScript\")";
        m_printer = name;
        m_folder = TempFolderPath(L"classlib-print-");
    }
    // Prints through ID_FILE_PRINT_DIRECT to path, the view choosing the
    // range and print-to-file as the print dialog would.
    void PrintToFile(const std::wstring& path, UINT nFrom, UINT nTo)
    {
        m_pView->m_afterPrepare = [=](CPrintInfo* pInfo) {
            pInfo->m_pPD->m_pd.Flags |= PD_PRINTTOFILE;
            pInfo->m_pPD->m_pd.nFromPage = (WORD)nFrom;
            pInfo->m_pPD->m_pd.nToPage = (WORD)nTo;
        };
        // The file dialog runs modally inside the SendMessage below, so the answering object has
        // to exist before it and live until it returns.
        PrintToFileAnswer answer(path);
        // SendMessage returns only when the command is done, so callers can look at the pages and
        // the file right afterwards.
        m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        EXPECT_EQ(1, answer.m_answered);
    }

    CString m_printer;
    std::wstring m_folder;
};

TEST_F(PrintLoopTest, ThreePagesGoToAPostScriptFileWithTheStatusDialogShowingEachPage)
{
    std::wstring path = m_folder + L"\\three.prn";
    // When the variable is set, the output goes to that path. The file is not deleted at the end
    // of this test, so it can be looked at afterwards.
    if (const wchar_t* sample = _wgetenv(L"QUILLET_PRINT_SAMPLE")) {
        path = sample;
        // The file dialog takes Windows separators only.
        std::replace(path.begin(), path.end(), L'/', L'\\');
        // CreateDirectoryW makes only the last folder of the path; the ones above it must exist
        // already.
        std::wstring dir = path.substr(0, path.find_last_of(L"\\/"));
        ::CreateDirectoryW(dir.c_str(), nullptr);
    }
    ::DeleteFileW(path.c_str());
    std::vector<CString> statusPages;
    CString docName, printerName, portName;
    BOOL mainEnabledWhilePrinting = TRUE;
    // The locals are captured by reference, which works because the whole job runs inside
    // PrintToFile. The ASSERT leaves only the lambda, not the test.
    m_pView->m_onPage = [&](UINT) {
        HWND hStatus = FindPrintStatusDialog();
        ASSERT_NE(nullptr, hStatus);
        statusPages.push_back(ItemText(hStatus, AFX_IDC_PRINT_PAGENUM));
        docName = ItemText(hStatus, AFX_IDC_PRINT_DOCNAME);
        printerName = ItemText(hStatus, AFX_IDC_PRINT_PRINTERNAME);
        portName = ItemText(hStatus, AFX_IDC_PRINT_PORTNAME);
        mainEnabledWhilePrinting = m_pFrame->IsWindowEnabled();
    };
    PrintToFile(path, 1, 3);

    EXPECT_EQ((std::vector<UINT>{1, 2, 3}), m_pView->m_printed);
    EXPECT_EQ((std::vector<CString>{L"Page 1", L"Page 2", L"Page 3"}), statusPages);
    CString frameTitle;
    m_pFrame->GetWindowText(frameTitle);
    EXPECT_EQ(frameTitle, docName);   // no document: the frame's caption
    EXPECT_EQ(m_printer, printerName);
    // When printing to a file, the dialog shows the file's name without its folder in place of a
    // port.
    EXPECT_EQ(CString(path.substr(path.find_last_of(L"\\/") + 1).c_str()), portName);
    EXPECT_FALSE(mainEnabledWhilePrinting);
    EXPECT_TRUE(m_pFrame->IsWindowEnabled());
    EXPECT_EQ(nullptr, FindPrintStatusDialog());
    EXPECT_EQ(1, m_pView->m_endPrinting);

    const std::string ps = ReadWholeFile(path);
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(0u, ps.rfind("%!PS-Adobe", 0));
    // The colon matters: a %%Pages: line in the same file does not match and is not counted.
    EXPECT_EQ(3, CountOf(ps, "%%Page:"));
    EXPECT_NE(std::string::npos, ps.find("%%EOF"));
}

TEST_F(PrintLoopTest, RangeStartingAfterItsEndPrintsBackwards)
{
    const std::wstring path = m_folder + L"\\backwards.prn";
    PrintToFile(path, 3, 1);
    // The view has three pages and both ends of the range lie within them, so the loop counts down
    // from 3 to 1 and does not print an empty job.
    EXPECT_EQ((std::vector<UINT>{3, 2, 1}), m_pView->m_printed);
    EXPECT_EQ(3, CountOf(ReadWholeFile(path), "%%Page:"));
    ::DeleteFileW(path.c_str());
}

TEST_F(PrintLoopTest, OpenEndedRangeRunsUntilTheViewHasNoMorePages)
{
    const std::wstring path = m_folder + L"\\open.prn";
    m_pView->m_nMaxPage = 0xFFFF;
    // Neither the view nor the range names a last page here. The job ends because OnPrepareDC
    // clears m_bContinuePrinting on page 4, and the file must not contain a started fourth page
    // either.
    PrintToFile(path, 1, 0xFFFF);
    EXPECT_EQ((std::vector<UINT>{1, 2, 3}), m_pView->m_printed);
    EXPECT_EQ(3, CountOf(ReadWholeFile(path), "%%Page:"));
    ::DeleteFileW(path.c_str());
}

TEST_F(PrintLoopTest, PrintingToAMissingPrinterSaysTheJobCouldNotStart)
{
    CCommandLineInfo info;
    info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
    info.m_strPrinterName = L"No Such Printer";
    info.m_strDriverName = L"winspool";
    // The app now points at a local object, so the pointer is cleared again before info goes out
    // of scope.
    m_app->m_pCmdInfo = &info;
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    m_app->m_pCmdInfo = nullptr;
    EXPECT_EQ((std::vector<CString>{L"Could not start print job."}), m_app->m_prompts);
    EXPECT_TRUE(m_pView->m_printed.empty());
}

TEST_F(PrintLoopTest, RangeIsKeptWithinTheDocumentsPages)
{
    const std::wstring path = m_folder + L"\\clamped.prn";
    PrintToFile(path, 2, 9);
    // The upper end 9 is cut down to the view's maximum of 3, while the lower end 2 stays as it
    // is.
    EXPECT_EQ((std::vector<UINT>{2, 3}), m_pView->m_printed);
    ::DeleteFileW(path.c_str());
}

TEST_F(PrintLoopTest, CancelOnTheStatusDialogAbortsAndLeavesNoFile)
{
    const std::wstring path = m_folder + L"\\cancelled.prn";
    m_pView->m_onPage = [&](UINT nPage) {
        // The cancel is posted, not sent, so it waits in the queue until the print loop next
        // handles messages. Page 2 is already recorded by then, and page 3 is never started.
        if (nPage == 2)
            ::PostMessageW(FindPrintStatusDialog(), WM_COMMAND, IDCANCEL, 0);
    };
    PrintToFile(path, 1, 3);
    EXPECT_EQ((std::vector<UINT>{1, 2}), m_pView->m_printed);
    EXPECT_FALSE(FileExists(path)) << "a half-written job must not be left behind";
    EXPECT_TRUE(m_pFrame->IsWindowEnabled());
    EXPECT_EQ(nullptr, FindPrintStatusDialog());
    // OnEndPrinting is called for an aborted job too, so a view can free there what it set up for
    // printing.
    EXPECT_EQ(1, m_pView->m_endPrinting);
}

TEST_F(PrintLoopTest, CancellingThePrintToFileDialogPrintsNothing)
{
    m_pView->m_afterPrepare = [](CPrintInfo* pInfo) { pInfo->m_pPD->m_pd.Flags |= PD_PRINTTOFILE; };
    PrintToFileAnswer escape(L"");   // Escape on the file dialog as soon as it shows
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(1, escape.m_answered);
    EXPECT_TRUE(m_pView->m_printed.empty());
    // The job never began, so there is nothing to end; compare the cancelled job above, which had
    // begun and gets its one call.
    EXPECT_EQ(0, m_pView->m_endPrinting);
}

// ---- Print preview ----

class PreviewTest : public PrintLoopTest {
protected:
    // Null when the frame's active view is not a preview, so it also tells whether the preview
    // opened.
    CPreviewView* Preview() const
    {
        return DYNAMIC_DOWNCAST(CPreviewView, m_pFrame->GetActiveView());
    }
    // Searches all texts since the frame was created, as the list is never cleared. Waiting a
    // second time for a text that was already said would succeed at once.
    bool Said(LPCWSTR text) const
    {
        for (const CString& message : m_pFrame->m_messages)
            if (message == text)
                return true;
        return false;
    }
};

TEST_F(PreviewTest, OpensInTheFrameHidingBarsAndMenuAndClosingRestoresThem)
{
    HMENU hMenu = ::GetMenu(m_hFrame());
    ASSERT_NE(nullptr, hMenu);
    m_pFrame->ShowControlBar(m_pBottom, FALSE, FALSE);   // hidden before: stays hidden
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(m_app->m_prompts.empty());
    CPreviewView* pPreview = Preview();
    ASSERT_NE(nullptr, pPreview);
    // The handle is kept because the preview object must not be used after closing, while IsWindow
    // can still be asked about its old handle.
    HWND hPreview = pPreview->m_hWnd;
    EXPECT_TRUE(m_pFrame->IsInPreviewMode());
    // The preview takes over the pane ID that the view had, which makes the frame's layout place
    // it in the middle. Closing has to give the ID back.
    EXPECT_EQ(hPreview, ::GetDlgItem(m_hFrame(), AFX_IDW_PANE_FIRST));
    EXPECT_FALSE(m_pView->IsWindowVisible());
    EXPECT_EQ(nullptr, ::GetMenu(m_hFrame()));
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);   // delayed hiding happens at the next layout
    EXPECT_FALSE(m_pTop->IsWindowVisible());
    CControlBar* pPreviewBar = m_pFrame->GetControlBar(AFX_IDW_PREVIEW_BAR);
    ASSERT_NE(nullptr, pPreviewBar);
    EXPECT_TRUE(pPreviewBar->IsWindowVisible());
    // The preview fills the frame below its bar.
    const CRect client = Client();
    EXPECT_EQ(CRect(0, ChildRect(pPreviewBar).bottom, client.right, client.bottom), ChildRect(pPreview));

    ASSERT_TRUE(PumpUntil([&] { return Said(L"Page 1"); }));
    // Page turns reach the preview through the frame's routing.
    m_pFrame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    // The page number changes within the command, while the message text is waited for with
    // messages being pumped.
    EXPECT_EQ(2u, pPreview->GetCurrentPage());
    ASSERT_TRUE(PumpUntil([&] { return Said(L"Page 2"); }));
    m_pFrame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV);
    // The step back comes first, so the two pages shown start at page 1 and the text becomes Pages
    // 1-2.
    m_pFrame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(2u, pPreview->GetPagesShown());
    ASSERT_TRUE(PumpUntil([&] { return Said(L"Pages 1-2"); }));

    // Closing the frame closes only the preview.
    m_pFrame->SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(m_hFrame()));
    EXPECT_FALSE(::IsWindow(hPreview));
    EXPECT_FALSE(m_pFrame->IsInPreviewMode());
    EXPECT_EQ(m_pView, m_pFrame->GetActiveView());
    EXPECT_EQ(m_pView->m_hWnd, ::GetDlgItem(m_hFrame(), AFX_IDW_PANE_FIRST));
    EXPECT_TRUE(m_pView->IsWindowVisible());
    EXPECT_EQ(hMenu, ::GetMenu(m_hFrame()));
    EXPECT_EQ(nullptr, m_pFrame->GetControlBar(AFX_IDW_PREVIEW_BAR));
    // The top bar's return may be waiting for a layout, as its hiding did, so an idle pass runs
    // before the bars are checked.
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(m_pTop->IsWindowVisible());
    EXPECT_FALSE(m_pBottom->IsWindowVisible());
    // The menu is back, so the client area is the smaller one again.
    EXPECT_EQ(CRect(0, 30, Client().right, Client().bottom), ChildRect(m_pView));
}

TEST_F(PreviewTest, ViewDrawsInPrinterUnitsAtItsPlaceOnThePage)
{
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    CPreviewView* pPreview = Preview();
    ASSERT_NE(nullptr, pPreview);
    ASSERT_TRUE(PumpUntil([&] { return Said(L"Page 1"); }));
    pPreview->UpdateWindow();

    const CRect page = pPreview->GetPageRect(0);
    ASSERT_GT(page.Width(), 40);
    // The red block covers (1/4, 1/4)-(3/4, 1/2) of the page; read the
    // window's pixels inside, just outside and on the white paper.
    CClientDC dc(pPreview);
    // Turns fractions of the page into window pixels. On a page 200 wide, 0.27 is pixel 54 from
    // the left, 4 inside the block's edge at 50, and 0.2 is pixel 40, 10 outside it.
    auto at = [&](double fx, double fy) {
        return ::GetPixel(dc.m_hDC, page.left + (int)(page.Width() * fx), page.top + (int)(page.Height() * fy));
    };
    EXPECT_EQ(RGB(255, 0, 0), at(0.5, 0.375));
    EXPECT_EQ(RGB(255, 0, 0), at(0.27, 0.27));
    EXPECT_EQ(RGB(255, 0, 0), at(0.73, 0.48));
    EXPECT_EQ(RGB(255, 255, 255), at(0.2, 0.375));
    EXPECT_EQ(RGB(255, 255, 255), at(0.5, 0.55));
    EXPECT_EQ(RGB(255, 255, 255), at(0.8, 0.3));
    // Only the first page was drawn, however often the preview painted.
    ASSERT_FALSE(m_pView->m_printed.empty());
    // The check for an empty list above keeps this loop from passing without having compared
    // anything.
    for (UINT nPage : m_pView->m_printed)
        EXPECT_EQ(1u, nPage);

    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(m_pView, m_pFrame->GetActiveView());
}

// The frame draws nothing while the preview takes its place and draws its
// page; the command returns with the page on the screen, the whole frame
// shown in one update. Closing gives the view back the same way.
TEST_F(PreviewTest, OpeningAndClosingShowTheFrameInOneUpdate)
{
    // What a user could see at the moment the view draws its page: whether the frame is visible,
    // and whether the page number has been announced.
    struct Moment {
        bool frameDrawing;
        bool numberSaid;
    };
    std::vector<Moment> whileDrawing;
    m_pView->m_onPage = [&](UINT) { whileDrawing.push_back({::IsWindowVisible(m_hFrame()) != FALSE, Said(L"Page 1")}); };
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    // The hook is taken off so that later drawing adds no entries to the list.
    m_pView->m_onPage = nullptr;
    CPreviewView* pPreview = Preview();
    ASSERT_NE(nullptr, pPreview);
    ASSERT_EQ(1u, whileDrawing.size());
    EXPECT_FALSE(whileDrawing[0].frameDrawing);
    EXPECT_FALSE(whileDrawing[0].numberSaid);
    // Shown already, without a message pumped: the frame, the page and its number.
    EXPECT_TRUE(::IsWindowVisible(m_hFrame()));
    EXPECT_TRUE(Said(L"Page 1"));
    // A result of zero means that no part of the window is waiting to be painted. The last
    // argument keeps the call itself from erasing the background.
    EXPECT_FALSE(::GetUpdateRect(pPreview->m_hWnd, nullptr, FALSE));
    const CRect page = pPreview->GetPageRect(0);
    {
        // The block releases the DC before the preview window is closed. The point read is the
        // block's middle: 3/8 is halfway between 1/4 and 1/2 of the height.
        CClientDC dc(pPreview);
        EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(dc.m_hDC, page.left + page.Width() / 2, page.top + page.Height() * 3 / 8));
    }

    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_TRUE(::IsWindowVisible(m_hFrame()));
    EXPECT_TRUE(m_pView->IsWindowVisible());
    EXPECT_FALSE(::GetUpdateRect(m_pView->m_hWnd, nullptr, FALSE));
    CClientDC dc(m_pView);
    EXPECT_EQ(RGB(0, 128, 255), ::GetPixel(dc.m_hDC, 10, 10));
}

TEST_F(PreviewTest, APageShowsWholeOrNotAtAllAndAScrollStepDrawsNothingAnew)
{
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    CPreviewView* pPreview = Preview();
    ASSERT_NE(nullptr, pPreview);
    ASSERT_TRUE(PumpUntil([&] { return Said(L"Page 1"); }));
    pPreview->UpdateWindow();
    // Whether the window shows a page's red block (every page has one) at
    // the place the page is shown now.
    auto blockShown = [&] {
        // The page's place is asked for on every call, so the same check works after scrolling and
        // zooming. A height of 0.3 lies just inside the block, which starts at 0.25.
        const CRect page = pPreview->GetPageRect(0);
        CClientDC dc(pPreview);
        return ::GetPixel(dc.m_hDC, page.left + page.Width() / 2, page.top + (int)(page.Height() * 0.3)) ==
               RGB(255, 0, 0);
    };
    ASSERT_TRUE(blockShown());

    // While the next page is drawn, the window still shows the last one
    // whole: never the background or a blank sheet.
    std::vector<bool> shownWhileDrawing;
    // OnPrint calls the hook before it draws, so the pixel read here still belongs to the page
    // shown before.
    m_pView->m_onPage = [&](UINT) { shownWhileDrawing.push_back(blockShown()); };
    m_pFrame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    pPreview->UpdateWindow();
    ASSERT_TRUE(PumpUntil([&] { return Said(L"Page 2"); }));
    // One entry means that page 2 was drawn once, and true means that page 1 was still on the
    // screen at that time.
    EXPECT_EQ(std::vector<bool>{true}, shownWhileDrawing);
    EXPECT_TRUE(blockShown());

    // Zoomed in: the page is larger than the window. Scroll steps and a
    // repaint show it moved without drawing it again.
    m_pView->m_onPage = nullptr;
    m_pFrame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    m_pFrame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    pPreview->UpdateWindow();
    // Counted after zooming, so drawing for the new size is allowed; only the scroll steps and the
    // repaint below must add nothing.
    const size_t drawn = m_pView->m_printed.size();
    const CRect before = pPreview->GetPageRect(0);
    for (int step = 0; step < 3; ++step) {
        pPreview->SendMessage(WM_VSCROLL, SB_LINEDOWN);
        pPreview->UpdateWindow();
    }
    pPreview->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const CRect after = pPreview->GetPageRect(0);
    // Scrolling down moves the page up in the window. The equal size shows that the zoom stayed as
    // it was.
    EXPECT_LT(after.top, before.top);
    EXPECT_EQ(before.Size(), after.Size());
    EXPECT_TRUE(blockShown());
    EXPECT_EQ(drawn, m_pView->m_printed.size());
    // Back to the page before, at this zoom.
    m_pFrame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV);
    pPreview->UpdateWindow();
    EXPECT_TRUE(blockShown());

    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
}

}  // namespace
