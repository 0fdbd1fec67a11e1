// The document window under Xvfb: its style and scroller bars, layout of
// the split tree on size changes, captions from the document's name, and
// scroll messages from the scroller bars.

#include "DocFrameTestSupport.h"

#include "framework/ActiveView.h"

#include "classlib/Controls.h"

// The document template creates all three from their runtime classes, which needs dynamic
// creation.
IMPLEMENT_DYNCREATE(CFrameTestDoc, CQVDocument)
IMPLEMENT_DYNCREATE(CTestSplitFrame, CQVSplitFrame)
IMPLEMENT_DYNCREATE(CTestSplitView, CQVSplitView)

namespace {

CString Caption(CWnd* pWnd)
{
    CString text;
    pWnd->GetWindowText(text);
    return text;
}

CRect ChildRectIn(CWnd* pChild, CWnd* pParent)
{
    CRect rect;
    pChild->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates; the layout is checked in the parent's client
    // coordinates.
    pParent->ScreenToClient(&rect);
    return rect;
}

TEST_F(DocFrameTest, TheFrameHoldsItsViewAndTwoScrollerBarsLaidOutAroundTheCorner)
{
    Window w = NewWindow();
    // NewWindow looks for the view only in a created document and for the frame only from a found
    // view, so a frame that is not null vouches for all three.
    ASSERT_NE(w.frame, nullptr);
    EXPECT_EQ(w.frame->GetStyle() & (WS_CHILD | WS_OVERLAPPEDWINDOW), DWORD(WS_CHILD | WS_OVERLAPPEDWINDOW));
    CQVScrollerBar& vert = w.frame->GetVertScrollerBar();
    CQVScrollerBar& horz = w.frame->GetHorzScrollerBar();
    ASSERT_TRUE(vert.GetSafeHwnd() && horz.GetSafeHwnd());
    EXPECT_EQ(vert.GetDlgCtrlID(), 101);
    EXPECT_EQ(horz.GetDlgCtrlID(), 100);
    // CBRS_BORDER_3D is in the mask but not in the expected value, so the check also demands that
    // it is absent.
    EXPECT_EQ(vert.GetBarStyle() & (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT | CBRS_BORDER_3D),
              DWORD(CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT));
    ASSERT_NE(w.frame->GetVertScrollBar(), nullptr);
    ASSERT_NE(w.frame->GetHorzScrollBar(), nullptr);
    EXPECT_TRUE(w.frame->GetVertScrollBar()->GetStyle() & SBS_VERT);
    EXPECT_FALSE(w.frame->GetHorzScrollBar()->GetStyle() & SBS_VERT);
    // The document made the view's page frame the frame.
    EXPECT_EQ(w.view->GetPageFrame(), static_cast<CQVWinBasePageFrame*>(w.frame));
    EXPECT_EQ(w.view->GetVScrollBar(), w.frame->GetVertScrollBar());

    CRect client;
    w.frame->GetClientRect(&client);
    const int bar = ::GetSystemMetrics(SM_CYHSCROLL);
    const CRect vertRect = ChildRectIn(&vert, w.frame);
    const CRect horzRect = ChildRectIn(&horz, w.frame);
    EXPECT_EQ(vertRect, CRect(client.right - bar, 0, client.right, client.bottom));
    // The horizontal bar ends where the vertical one begins. With a 400 x 300 client area and 16
    // pixel scroll bars, the vertical bar is (384, 0)-(400, 300) and the horizontal one (0,
    // 280)-(384, 300).
    EXPECT_EQ(horzRect, CRect(0, client.bottom - bar - 4, client.right - bar, client.bottom));
    // The horizontal control leaves the bar's free start; the vertical one
    // the corner square at its foot.
    const CRect horzCtrl = ChildRectIn(w.frame->GetHorzScrollBar(), &horz);
    // Two pixels stay free above and below the control, which accounts for the 4 added to the
    // bar's height: 20 - 4 leaves 16.
    EXPECT_EQ(horzCtrl, CRect(CQVScrollerBar::kFreeStart, 2, horzRect.Width(), horzRect.Height() - 2));
    const CRect vertCtrl = ChildRectIn(w.frame->GetVertScrollBar(), &vert);
    // In the same example the control ends at 300 - 4 - 16 = 280, level with the top of the
    // horizontal bar.
    EXPECT_EQ(vertCtrl, CRect(0, 0, bar, vertRect.Height() - 4 - ::GetSystemMetrics(SM_CXVSCROLL)));
}

TEST(WinFrameStyleTest, PreparationGivesExactlyTheDocumentWindowStyle)
{
    CQVWinFrame frame;
    CREATESTRUCTW cs{};
    cs.style = WS_CHILD | WS_BORDER | WS_VSCROLL;
    ASSERT_TRUE(frame.PreCreateWindow(cs));
    // The whole value is compared, so the WS_VSCROLL passed in must have been removed.
    EXPECT_EQ(cs.style, 0x51CF8000u);
}

// Empty means that both dimensions are zero: 300 x 0 is still laid out and 0 x 0 is not.
// SIZE_MINIMIZED prevents the layout even though it comes with 160 x 30.
TEST_F(DocFrameTest, OnlyANonEmptyNonMinimisedSizeLaysTheSplitTreeOut)
{
    Window w = NewWindow();
    ASSERT_NE(w.frame, nullptr);
    CCountingSplitNode root;
    w.frame->SetRoot(&root);
    struct Row {
        const char* what;
        UINT type;
        int cx, cy;
        bool laidOut;
    } rows[] = {
        {"minimised", SIZE_MINIMIZED, 160, 30, false},
        {"empty", SIZE_RESTORED, 0, 0, false},
        {"maximised", SIZE_MAXIMIZED, 500, 300, true},
        {"only wide", SIZE_RESTORED, 300, 0, true},
        {"restored", SIZE_RESTORED, 320, 240, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared for each row, so that the count below covers this row's message alone.
        root.layouts.clear();
        // Sending WM_SIZE does not resize the window, so the sizes checked below must come from
        // the message and not from the client area.
        w.frame->SendMessage(WM_SIZE, row.type, MAKELPARAM(row.cx, row.cy));
        ASSERT_EQ(root.layouts.size(), row.laidOut ? 1u : 0u);
        if (row.laidOut) {
            EXPECT_EQ(root.layouts[0].width, row.cx);
            EXPECT_EQ(root.layouts[0].height, row.cy);
            // dx and dy are expected to stay 0 although the width goes from 500 to 300 between
            // rows; they do not carry the change in size.
            EXPECT_EQ(root.layouts[0].dx, 0);
            EXPECT_EQ(root.layouts[0].dy, 0);
        }
    }
    // The same through the window manager: minimising lays nothing out,
    // restoring lays the tree out at the new client size.
    root.layouts.clear();
    w.frame->ShowWindow(SW_MINIMIZE);
    PumpPending();
    EXPECT_TRUE(w.frame->IsIconic());
    EXPECT_TRUE(root.layouts.empty());
    w.frame->ShowWindow(SW_RESTORE);
    PumpPending();
    // Restoring may lay the tree out more than once, so only the last call is compared with the
    // final client size.
    ASSERT_FALSE(root.layouts.empty());
    CRect client;
    w.frame->GetClientRect(&client);
    EXPECT_EQ(root.layouts.back().width, client.Width());
    EXPECT_EQ(root.layouts.back().height, client.Height());
    // The root lives on this test's stack while the frame lasts until TearDown, so it is detached
    // before it goes out of scope.
    w.frame->SetRoot(nullptr);
}

// The limit is 515 characters, number included, and window 0 adds no number. For 513 characters
// and window 12, the 516 characters with ":12" lose the last one and end in ":1". A name that
// fills the limit leaves no room for a number.
TEST(FrameCaptionTest, TheNameIsCutBeforeTheWindowNumberIsAppendedWithinTheSameLength)
{
    const CString longName(L'n', 600);
    const CString fullName(L'f', 515);
    const CString nearlyFull(L'a', 513);
    const struct {
        const char* what;
        CString name;
        UINT window;
        CString expected;
    } rows[] = {
        {"only window", L"Report", 0, L"Report"},
        {"second window", L"Report", 2, L"Report:2"},
        {"empty name", L"", 3, L":3"},
        {"long name", longName, 0, CString(L'n', 515)},
        {"long name with a number", longName, 2, CString(L'n', 515)},
        {"number cut at the end", nearlyFull, 12, nearlyFull + L":1"},
        {"full name", fullName, 4, fullName},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_STREQ(FrameCaption(row.name, row.window).GetString(), row.expected.GetString());
    }
}

TEST_F(DocFrameTest, CaptionsShowTheDocumentNameAndTheWindowNumber)
{
    Window first = NewWindow();
    ASSERT_NE(first.frame, nullptr);
    first.doc->SetTitle(L"Report.kvd");
    first.frame->OnUpdateFrameTitle(TRUE);
    // The caption drops the extension, and a sole window carries no number.
    EXPECT_STREQ(Caption(first.frame).GetString(), L"Report");

    auto* second = DYNAMIC_DOWNCAST(CTestSplitFrame, m_pTemplate->CreateNewFrame(first.doc, first.frame));
    ASSERT_NE(second, nullptr);
    m_pTemplate->InitialUpdateFrame(second, first.doc);
    PumpPending();
    EXPECT_STREQ(Caption(second).GetString(), L"Report:2");
    // The first window gains its number once the document has a second one, without a direct title
    // update from the test.
    EXPECT_STREQ(Caption(first.frame).GetString(), L"Report:1");

    // No OnUpdateFrameTitle follows, so SetTitle alone has to refresh the captions. The 600
    // characters left without the extension are cut to 515, which also pushes out the second
    // window's ":2".
    first.doc->SetTitle((CString(L'x', 600) + L".kvd").GetString());
    EXPECT_EQ(Caption(second).GetLength(), CQVBaseFrame::kMaxCaptionChars);
    EXPECT_STREQ(Caption(second).GetString(), CString(L'x', 515).GetString());
}

TEST_F(DocFrameTest, ScrollMessagesOfTheScrollerBarsGoToTheirOwnerElseTheFrame)
{
    // The content is larger than the 640 x 480 main frame, which leaves room to scroll down by a
    // line.
    Window w = NewWindowWithContent(CSize(2000, 2000));
    ASSERT_NE(w.view, nullptr);
    CQVScrollerBar& vert = w.frame->GetVertScrollerBar();
    CScrollBar* control = w.frame->GetVertScrollBar();
    const LPARAM from = reinterpret_cast<LPARAM>(control->GetSafeHwnd());
    // A click on the control's down arrow sends this to the control's parent.
    w.frame->scrolls.clear();
    // The message goes to the bar and not to the frame; the frame's record shows that it was
    // passed on with its parameters unchanged.
    vert.SendMessage(WM_VSCROLL, SB_LINEDOWN, from);
    ASSERT_EQ(w.frame->scrolls.size(), 1u);
    EXPECT_EQ(w.frame->scrolls[0].message, UINT(WM_VSCROLL));
    EXPECT_EQ(w.frame->scrolls[0].wParam, WPARAM(SB_LINEDOWN));
    EXPECT_EQ(w.frame->scrolls[0].lParam, from);

    // With the view as the owner, the view scrolls by a line.
    vert.SetOwner(w.view);
    w.frame->scrolls.clear();
    const CPoint before = w.view->GetOrigin();
    const int position = control->GetScrollPos();
    vert.SendMessage(WM_VSCROLL, SB_LINEDOWN, from);
    EXPECT_TRUE(w.frame->scrolls.empty());
    // The origin moves against the scroll position: with a line step of 10, an origin at y = 0
    // goes to -10 while the position goes from 0 to 10.
    EXPECT_EQ(w.view->GetOrigin().y, before.y - w.view->GetLineStepY());
    EXPECT_EQ(control->GetScrollPos(), position + w.view->GetLineStepY());
    // Takes the view out as owner again before TearDown destroys the windows.
    vert.SetOwner(nullptr);
}

}  // namespace

namespace {

// The window opened last is the active one, so the answers belong to the second until MDIActivate
// brings the first forward. A null window or one that is not a main frame must give null.
TEST_F(DocFrameTest, TheActiveViewAndDocumentAreThoseOfTheActiveDocumentWindow)
{
    EXPECT_EQ(GetActiveFrameView(m_pMainFrame), nullptr) << "no document window yet";
    Window first = NewWindow();
    Window second = NewWindow();
    ASSERT_NE(second.view, nullptr);
    EXPECT_EQ(GetActiveFrameView(m_pMainFrame), second.view);
    EXPECT_EQ(GetActiveQVView(m_pMainFrame), second.view);
    EXPECT_EQ(GetActiveQVDocument(m_pMainFrame), second.doc);
    m_pMainFrame->MDIActivate(first.frame);
    PumpPending();
    EXPECT_EQ(GetActiveQVView(m_pMainFrame), first.view);
    EXPECT_EQ(GetActiveQVDocument(m_pMainFrame), first.doc);
    EXPECT_EQ(GetActiveFrameView(nullptr), nullptr);
    EXPECT_EQ(GetActiveQVDocument(first.view), nullptr) << "a view is no main frame";
}

}  // namespace
