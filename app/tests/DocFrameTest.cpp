// The document window: where its panes lie after opening, how far a
// splitter bar may go, the frame's smallest size, the pane focus kept
// across MDI switches and the tree's show-or-hide command.

#include "DocWindowFixture.h"

#include "resources/DocumentWindow.h"

#include "classlib/AfxRes.h"
#include "classlib/tests/SentMessageCounter.h"
#include "framework/PrintPreviewView.h"

// The document window with its page frame's two scroll bars made, so that
// the view would have bars to scroll.
class CScrolledKavDocFrame : public CKavDocFrame {
    DECLARE_DYNCREATE(CScrolledKavDocFrame)
public:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override
    {
        return CKavDocFrame::OnCreateClient(lpcs, pContext) && CreateScrollBars(this, 0);
    }
};
IMPLEMENT_DYNCREATE(CScrolledKavDocFrame, CKavDocFrame)

namespace {

std::string Text(const CRect& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

// The bar's press, moves and release as the mouse sends them, in the
// bar's client coordinates.
void DragBar(CWnd& bar, CPoint from, const std::vector<CPoint>& path)
{
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    for (CPoint at : path)
        bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(short(at.x), short(at.y)));
    const CPoint last = path.empty() ? from : path.back();
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(short(last.x), short(last.y)));
}

}  // namespace

TEST_F(DocWindowTest, OpeningPlacesTheTreeLeftTemplatesUnderItNoteTopRightAndPicturesBelow)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CRect client;
    w.view->GetClientRect(&client);
    CRect frameClient;
    w.frame->GetClientRect(&frameClient);
    EXPECT_EQ(frameClient.Size(), client.Size());
    ASSERT_GT(client.Height(), 400);

    const int half = kSplitBarThickness / 2;
    const int treeBottom = client.bottom - CKavDocFrame::kTemplatesHeight;
    struct Row {
        const char* pane;
        CWnd* window;
        CRect expected;
    } rows[] = {
        {"tree", w.frame->GetTree().GetWindowObject(), CRect(0, 0, 200 - half, treeBottom - half)},
        {"templates", w.frame->GetTemplatesPane(), CRect(0, treeBottom + half, 200 - half, client.bottom)},
        {"note", w.frame->GetNotePane(), CRect(200 + half, 0, client.right, 160 - half)},
        {"pictures", w.frame->GetPicturesPane(), CRect(200 + half, 160 + half, client.right, client.bottom)},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(row.window && row.window->m_hWnd) << row.pane;
        EXPECT_EQ(Text(row.expected), Text(PaneRect(row.window))) << row.pane;
        EXPECT_TRUE(row.window->IsWindowVisible()) << row.pane;
        EXPECT_EQ(w.view->m_hWnd, ::GetParent(row.window->m_hWnd)) << row.pane;
    }
    for (UINT id : {IDD_PICTURES_PANE, IDD_TEMPLATES_PANE, IDD_NOTE_WINDOW, IDC_SECTIONS_TREE})
        EXPECT_TRUE(w.view->GetDlgItem(id)) << id;
    // The tree holds the outline, its root selected and current.
    EXPECT_EQ(L"Report [Alpha [Alpha One Alpha Two] Beta Gamma]", TreeOutline(w.frame->GetTree()));
    EXPECT_EQ(w.doc->GetRoot(), w.doc->GetCurrentSection());
    EXPECT_EQ(static_cast<IKavDocFrame*>(w.frame), w.doc->GetDocFrame());
}

// A window shows as it is made: its panes, its document's contents and its
// layouts would each be painted as they come. The document area paints
// nothing until the window is whole, then all of it once.
TEST_F(DocWindowTest, OpeningADocumentPaintsItsWindowOnlyOnceItIsWhole)
{
    Window first = Open();   // a window already there is painted again too
    ASSERT_TRUE(first.frame);
    PumpPending();
    auto* main = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    ASSERT_TRUE(main && main->m_hWndMDIClient);
    ASSERT_TRUE(::IsWindowVisible(main->m_hWndMDIClient));
    const HWND client = main->m_hWndMDIClient;
    SentMessageCounter painted([client](const CWPSTRUCT& sent) {
        return sent.message == WM_PAINT && ::IsChild(client, sent.hwnd);
    });
    ASSERT_TRUE(painted.IsCounting());

    Window second;
    second.doc = dynamic_cast<CKavDocument*>(m_template->OpenDocumentFile(m_outline.c_str()));
    ASSERT_NE(nullptr, second.doc);
    PumpPending();
    EXPECT_TRUE(::IsWindowVisible(main->m_hWndMDIClient));
    POSITION pos = second.doc->GetFirstViewPosition();
    auto* view = pos ? dynamic_cast<CKavView*>(second.doc->GetNextView(pos)) : nullptr;
    ASSERT_TRUE(view);
    CKavDocFrame* frame = view->GetDocFrame();
    ASSERT_TRUE(frame);
    for (CWnd* pane : {static_cast<CWnd*>(frame->GetTemplatesPane()), static_cast<CWnd*>(frame->GetNotePane()),
                       static_cast<CWnd*>(frame->GetPicturesPane())}) {
        ASSERT_TRUE(pane && pane->m_hWnd);
        EXPECT_EQ(1, painted.Of(pane->m_hWnd)) << "painted in stages or not at all";
    }
    EXPECT_EQ(1, painted.Most()) << "a window was painted more than once";
}

TEST_F(DocWindowTest, TheTreeBarStopsWhereTheTreeIsTwoHundredPixelsWideAndHigh)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CWnd* tree = w.frame->GetTree().GetWindowObject();
    CWnd* sideBar = w.view->GetDlgItem(IDC_SPLIT_TREE_NOTE);
    CWnd* templatesBar = w.view->GetDlgItem(IDC_SPLIT_TREE_TEMPLATES);
    ASSERT_TRUE(sideBar && templatesBar);

    // A hundred pixels wider, then pixel by pixel far past the minimum.
    DragBar(*sideBar, CPoint(2, 2), {CPoint(52, 2), CPoint(102, 2)});
    EXPECT_EQ(200 - kSplitBarThickness / 2 + 100, PaneRect(tree).Width());
    std::vector<CPoint> path;
    for (int x = 2; x >= -250; --x)
        path.emplace_back(x, 2);
    DragBar(*sideBar, CPoint(2, 2), path);
    EXPECT_EQ(CKavDocFrame::kTreeMinimum, PaneRect(tree).Width());
    EXPECT_EQ(CKavDocFrame::kTreeMinimum + kSplitBarThickness, PaneRect(w.frame->GetNotePane()).left);

    const int height = PaneRect(tree).Height();
    std::vector<CPoint> up;
    for (int y = 0; y >= -height; --y)
        up.emplace_back(2, y);
    DragBar(*templatesBar, CPoint(2, 2), up);
    EXPECT_EQ(CKavDocFrame::kTreeMinimum, PaneRect(tree).Height());
}

TEST_F(DocWindowTest, TheFrameCannotBeTrackedSmallerThanAHundredPixels)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    MINMAXINFO info{};
    w.frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_GE(info.ptMinTrackSize.x, CKavDocFrame::kFrameMinimum);
    EXPECT_GE(info.ptMinTrackSize.y, CKavDocFrame::kFrameMinimum);
    if (::GetSystemMetrics(SM_CYMINTRACK) < CKavDocFrame::kFrameMinimum)
        EXPECT_EQ(CKavDocFrame::kFrameMinimum, info.ptMinTrackSize.y);
}

TEST_F(DocWindowTest, SwitchingWindowsGivesTheFocusBackAndLeavingTheNoteEndsItsEditing)
{
    Window first = Open();
    Window second = Open();
    ASSERT_TRUE(first.frame && second.frame);
    CKavMainFrame* main = Frame();
    CWnd* pictures = first.frame->GetPicturesPane();
    // The pane hands the focus to its first control.
    const auto picturesFocused = [&] {
        const HWND focus = ::GetFocus();
        return focus == pictures->m_hWnd || ::IsChild(pictures->m_hWnd, focus);
    };
    CKavPaneWnd* note = first.frame->GetNotePane();
    CWnd* tree = first.frame->GetTree().GetWindowObject();
    int notesEnded = 0;
    const bool ran = InForeground(main->m_hWnd, [&] {
        first.frame->MDIActivate();
        pictures->SetFocus();
        if (!picturesFocused() || first.frame->GetFocusIndex() != kFocusPicturesPane)
            return false;
        second.frame->MDIActivate();
        if (!PumpUntil([&] { return ::IsChild(second.frame->m_hWnd, ::GetFocus()); }))
            return false;
        first.frame->MDIActivate();
        if (!PumpUntil(picturesFocused))
            return false;

        // The note, then the tree: the note's editing ends once.
        note->SetFocus();
        if (first.frame->GetFocusIndex() != kFocusNoteWindow)
            return false;
        const int before = note->GetEditingEndedCount();
        tree->SetFocus();
        notesEnded = note->GetEditingEndedCount() - before;
        return ::GetFocus() == tree->m_hWnd;
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(kFocusSectionsTree, first.frame->GetFocusIndex());
    EXPECT_EQ(1, notesEnded);
}

TEST_F(DocWindowTest, TheTreeCommandHidesTheTreeThenShowsItInAnyWindow)
{
    Window first = Open();
    Window second = Open();
    ASSERT_TRUE(first.frame && second.frame);
    CWnd* firstTree = first.frame->GetTree().GetWindowObject();
    CWnd* secondTree = second.frame->GetTree().GetWindowObject();
    const bool showNext = CKavDocFrame::IsTreeToggleShowing();
    first.frame->SendMessage(WM_COMMAND, ID_TOGGLE_SECTIONS_TREE);
    EXPECT_EQ(showNext, firstTree->IsWindowVisible() != FALSE);
    second.frame->SendMessage(WM_COMMAND, ID_TOGGLE_SECTIONS_TREE);
    EXPECT_EQ(!showNext, secondTree->IsWindowVisible() != FALSE);
    EXPECT_EQ(showNext, CKavDocFrame::IsTreeToggleShowing());
}

TEST_F(DocWindowTest, CtrlTabAndCtrlF6SwitchWindowsButNotInPrintPreview)
{
    Window first = Open();
    Window second = Open();
    ASSERT_TRUE(first.frame && second.frame);
    CMDIFrameWnd* main = Frame();
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    const BYTE control = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    // The key as the message loop hands it over, to the frame that has it.
    const auto press = [&](CKavDocFrame* frame, UINT key) {
        MSG msg{};
        msg.hwnd = frame->GetActiveView() ? frame->GetActiveView()->m_hWnd : frame->m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        msg.lParam = 1;
        return main->PreTranslateMessage(&msg);
    };

    second.frame->MDIActivate();
    PumpPending();
    EXPECT_TRUE(press(second.frame, VK_TAB));
    PumpPending();
    EXPECT_EQ(first.frame, main->MDIGetActive()) << "Ctrl+Tab goes to the next window";

    // The preview takes the main window's client; the document window stays active under it.
    first.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    PumpPending();
    CQVPrintPreviewView* preview = DYNAMIC_DOWNCAST(CQVPrintPreviewView, Frame()->GetActivePreview());
    ASSERT_NE(nullptr, preview) << "the preview shows";
    for (UINT key : {UINT(VK_TAB), UINT(VK_F6)}) {
        MSG msg{};
        msg.hwnd = preview->m_hWnd;   // the preview has the focus
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        msg.lParam = 1;
        EXPECT_TRUE(AfxGetApp()->PreTranslateMessage(&msg));
        PumpPending();
        EXPECT_EQ(first.frame, main->MDIGetActive()) << key;
        EXPECT_EQ(preview, Frame()->GetActivePreview()) << key;
    }
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    PumpPending();
    keys[VK_CONTROL] = control;
    ::SetKeyboardState(keys);
    EXPECT_EQ(nullptr, Frame()->GetActivePreview());
}

// While a section's label is edited, the report's undo, redo, clipboard and
// delete keys reach their commands (which serve the editor); the editor's
// other keys, and every key of any other edit box, stay with the editor.
TEST_F(DocWindowTest, ALabelEditorsRedoKeyReachesTheReportsRedo)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CMDIFrameWnd* main = Frame();
    w.doc->GetCommander().EditSectionName(Find(*w.doc, L"Beta"), L"Bravo");
    // Undo gives the old name back and opens the label editor on it.
    w.doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    PumpPending();
    ASSERT_TRUE(Find(*w.doc, L"Beta"));
    CWnd* tree = w.frame->GetTree().GetWindowObject();
    ASSERT_NE(nullptr, tree);
    const HWND editor = TreeView_GetEditControl(tree->m_hWnd);
    ASSERT_NE(nullptr, editor) << "undo did not open the label editor";
    EXPECT_TRUE(w.frame->IsSectionLabelEditor(editor));
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), w.frame, 77));
    EXPECT_FALSE(w.frame->IsSectionLabelEditor(other.m_hWnd));

    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    const BYTE control = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    const auto press = [&](HWND window, UINT key) {
        MSG msg{window, WM_KEYDOWN, key, 1, 0, {}};
        return main->PreTranslateMessage(&msg);
    };
    EXPECT_FALSE(press(editor, 'A')) << "Ctrl+A selects the label's text";
    EXPECT_FALSE(press(other.m_hWnd, 'Y')) << "another edit box keeps Ctrl+Y";
    EXPECT_TRUE(press(editor, 'Y')) << "Ctrl+Y went to the label editor";
    PumpPending();
    keys[VK_CONTROL] = control;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(Find(*w.doc, L"Bravo")) << "Ctrl+Y did not redo the rename";
    other.DestroyWindow();
}

// The view's window lies under the panes and shows nothing: it reports its
// page extent at the origin and keeps it there, and the frame's scroll bars
// are never given that extent, whatever the user does with them.
TEST_F(DocWindowTest, TheViewReportsItsPageExtentButNeverScrollsOrRecentres)
{
    auto* scrolled = new CMultiDocTemplate(IDR_KAVTYPE, RUNTIME_CLASS(CKavDocument),
                                           RUNTIME_CLASS(CScrolledKavDocFrame), RUNTIME_CLASS(CKavView));
    m_app->AddDocTemplate(scrolled);
    auto* doc = dynamic_cast<CKavDocument*>(scrolled->OpenDocumentFile(m_outline.c_str()));
    ASSERT_TRUE(doc);
    POSITION pos = doc->GetFirstViewPosition();
    auto* view = pos ? dynamic_cast<CKavView*>(doc->GetNextView(pos)) : nullptr;
    ASSERT_TRUE(view);
    auto* frame = dynamic_cast<CScrolledKavDocFrame*>(view->GetDocFrame());
    ASSERT_TRUE(frame);
    // As a framework document's loading does: the view finds its page frame
    // and resets itself.
    view->InitView(doc);
    PumpPending();
    CScrollBar* vertical = frame->GetVertScrollBar();
    CScrollBar* horizontal = frame->GetHorzScrollBar();
    ASSERT_TRUE(vertical && vertical->GetSafeHwnd() && horizontal && horizontal->GetSafeHwnd());
    ASSERT_EQ(vertical, view->GetVScrollBar()) << "the view would scroll the frame's bars";

    const CRect extent(0, 0, CKavView::kExtentWidth, CKavView::kExtentHeight);
    CRect content;
    view->GetContentRect(content);
    EXPECT_EQ(Text(extent), Text(content));

    // What a user's hand sends: the window made smaller and larger, the
    // bars' arrows, pages and thumb.
    CWnd* main = AfxGetMainWnd();
    CRect mainRect;
    main->GetWindowRect(&mainRect);
    main->SetWindowPos(nullptr, 0, 0, mainRect.Width() - 100, mainRect.Height() - 100,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    main->SetWindowPos(nullptr, 0, 0, mainRect.Width(), mainRect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    const CRect notePane = PaneRect(frame->GetNotePane());
    for (UINT code : {UINT(SB_LINEDOWN), UINT(SB_PAGEDOWN), UINT(SB_THUMBTRACK)}) {
        view->SendMessage(WM_VSCROLL, MAKEWPARAM(code, 200), reinterpret_cast<LPARAM>(vertical->m_hWnd));
        view->SendMessage(WM_HSCROLL, MAKEWPARAM(code, 200), reinterpret_cast<LPARAM>(horizontal->m_hWnd));
    }
    PumpPending();

    view->GetContentRect(content);
    EXPECT_EQ(Text(extent), Text(content));
    EXPECT_EQ(Text(notePane), Text(PaneRect(frame->GetNotePane())));
    for (CScrollBar* bar : {vertical, horizontal}) {
        SCROLLINFO info{sizeof info, SIF_ALL};
        ASSERT_TRUE(bar->GetScrollInfo(&info));
        EXPECT_EQ(0, info.nPos);
        EXPECT_LT(info.nMax, CKavView::kExtentWidth) << "the bar was given the view's extent";
    }
}

// A report's window, restored from maximised, fits the MDI client area
// whole: no edge of it lies under the main window's bars.
TEST_F(DocWindowTest, RestoredTheWindowFillsTheMdiClientArea)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    ASSERT_TRUE(main && main->m_hWndMDIClient);
    w.frame->MDIRestore();
    PumpPending();
    ASSERT_FALSE(w.frame->IsZoomed());
    CRect mdiClient;
    ::GetClientRect(main->m_hWndMDIClient, &mdiClient);
    CRect restored;
    w.frame->GetWindowRect(&restored);
    ::MapWindowPoints(nullptr, main->m_hWndMDIClient, reinterpret_cast<POINT*>(&restored), 2);
    EXPECT_EQ(Text(mdiClient), Text(restored));
}

// The document window dragged small, a few pixels at a time, takes the
// shrink from the layout-templates pane under the tree until it has nothing;
// dragged large again, the pane gets back its share next to the tree.
TEST_F(DocWindowTest, TheTemplatesPaneSqueezedByASmallWindowComesBackWhenItGrows)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CWnd* templates = w.frame->GetTemplatesPane();
    CWnd* tree = w.frame->GetTree().GetWindowObject();
    w.frame->MDIRestore();
    PumpPending();
    CRect frameRect;
    w.frame->GetWindowRect(&frameRect);
    const auto resize = [&](int height) {
        w.frame->SetWindowPos(nullptr, 0, 0, frameRect.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    resize(frameRect.Height());
    PumpPending();
    const CRect before = PaneRect(templates);
    const CRect treeBefore = PaneRect(tree);
    ASSERT_GT(before.Height(), 100);

    // Down to the smallest height the frame allows, as a border drag goes.
    int smallest = frameRect.Height();
    for (int height = frameRect.Height(); height >= CKavDocFrame::kFrameMinimum; height -= 3) {
        resize(height);
        CRect now;
        w.frame->GetWindowRect(&now);
        smallest = std::min<int>(smallest, now.Height());
    }
    PumpPending();
    ASSERT_LE(smallest, CKavDocFrame::kFrameMinimum + 3);

    resize(frameRect.Height());
    PumpPending();
    EXPECT_NEAR(before.Height(), PaneRect(templates).Height(), 2);
    EXPECT_NEAR(treeBefore.Height(), PaneRect(tree).Height(), 2);
}
