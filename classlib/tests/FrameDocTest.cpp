// Frames, documents, templates and views on real windows: an MDI
// application with two templates opens, switches, saves and closes
// documents; commands route view -> document -> frame -> application.

#include "FrameTestSupport.h"

#include "TempFolder.h"

#include <dlgs.h>

namespace {

// Collects the id and text of the window entries in menu order. GetMenuItemID gives (UINT)-1 for a
// submenu, which as a large unsigned number would pass the lower bound, so it is excluded by
// itself. A bad menu handle gives a count of -1 and so an empty list.
std::vector<std::pair<UINT, CString>> WindowListItems(HMENU hWindowMenu)
{
    std::vector<std::pair<UINT, CString>> items;
    for (int i = 0, n = ::GetMenuItemCount(hWindowMenu); i < n; ++i) {
        UINT nID = ::GetMenuItemID(hWindowMenu, i);
        if (nID < AFX_IDM_FIRST_MDICHILD || nID == (UINT)-1)
            continue;
        // Cleared for each item, so an entry whose text cannot be read does not show the previous
        // one. MF_BYPOSITION is needed because i is an index, not a command id.
        wchar_t text[128] = L"";
        ::GetMenuStringW(hWindowMenu, i, text, 128, MF_BYPOSITION);
        items.emplace_back(nID, text);
    }
    return items;
}

}  // namespace

// Follows one document through one window, then two, then one again. The commands are sent, not
// posted, so their effects can be checked on the next line without pumping messages.
TEST_F(MdiAppTest, NewDocumentAndSecondWindowTakeTheirTitlesAndJoinTheWindowMenu)
{
    m_pMainFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_EQ(1, m_app->m_fileNewCommands);
    CMDIChildWnd* pFirst = m_pMainFrame->MDIGetActive();
    ASSERT_NE(nullptr, pFirst);
    CDocument* pDoc = pFirst->GetActiveDocument();
    ASSERT_NE(nullptr, pDoc);
    EXPECT_STREQ(L"Test1", pDoc->GetTitle().GetString());
    EXPECT_STREQ(L"Test1", WindowText(pFirst->m_hWnd).GetString());
    EXPECT_STREQ(L"Test1 - App", WindowText(m_pMainFrame->m_hWnd).GetString());
    EXPECT_EQ(pFirst, FirstView(pDoc)->GetParentFrame());
    EXPECT_EQ(AFX_IDW_PANE_FIRST, ::GetDlgCtrlID(FirstView(pDoc)->m_hWnd));
    EXPECT_EQ(m_pTextTemplate, pDoc->GetDocTemplate());

    m_pMainFrame->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    CMDIChildWnd* pSecond = m_pMainFrame->MDIGetActive();
    ASSERT_NE(pFirst, pSecond);
    // The new window shows the same document, so the titles gain ":1" and ":2" while the document
    // count stays 1.
    EXPECT_EQ(pDoc, pSecond->GetActiveDocument());
    EXPECT_STREQ(L"Test1:2", WindowText(pSecond->m_hWnd).GetString());
    EXPECT_STREQ(L"Test1:1", WindowText(pFirst->m_hWnd).GetString());
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());

    // The MDI client lists the windows from 0xFF00 in the template's Window menu.
    HMENU hWindowMenu = m_pMainFrame->GetWindowMenuPopup(::GetMenu(m_pMainFrame->m_hWnd));
    ASSERT_NE(nullptr, hWindowMenu);
    auto items = WindowListItems(hWindowMenu);
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ((UINT)AFX_IDM_FIRST_MDICHILD, items[0].first);
    EXPECT_EQ((UINT)AFX_IDM_FIRST_MDICHILD + 1, items[1].first);
    EXPECT_NE(-1, items[0].second.Find(L"Test1:1")) << items[0].second.GetString();
    EXPECT_NE(-1, items[1].second.Find(L"Test1:2")) << items[1].second.GetString();

    // Choosing the first entry activates the first window.
    m_pMainFrame->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD);
    EXPECT_EQ(pFirst, m_pMainFrame->MDIGetActive());

    // Closing one window keeps the document; its title loses the number.
    HWND hSecond = pSecond->m_hWnd;
    ::SendMessageW(hSecond, WM_CLOSE, 0, 0);
    // The handle was copied before the close, because the frame object goes away with its window;
    // pSecond must not be used from here on.
    EXPECT_FALSE(::IsWindow(hSecond));
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());
    EXPECT_STREQ(L"Test1", WindowText(pFirst->m_hWnd).GetString());

    // The next new document counts on.
    m_pMainFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    // Test2 and not Test3: the second window of Test1 used up no document number.
    EXPECT_STREQ(L"Test2", m_pMainFrame->MDIGetActive()->GetActiveDocument()->GetTitle().GetString());
}

// A window made maximised is told the size it is made at first, the
// maximised one after: laid out for both, each bar and pane of a document
// window was placed twice.
TEST_F(MdiAppTest, AWindowMadeMaximisedIsLaidOutOnlyAtItsMaximisedSize)
{
    auto* pChild = new CTestChildFrame;   // deletes itself with its window
    ASSERT_TRUE(pChild->Create(nullptr, L"Made maximised", WS_OVERLAPPEDWINDOW | WS_MAXIMIZE,
                               CFrameWnd::rectDefault, m_pMainFrame));
    // The child was created with WS_MAXIMIZE, so it is zoomed before a single message is pumped.
    EXPECT_TRUE(pChild->IsZoomed());
    CRect client;
    pChild->GetClientRect(&client);
    CRect area;
    ::GetClientRect(m_pMainFrame->m_hWndMDIClient, &area);
    // The caption and borders of a maximised child lie outside the MDI client area, so its client
    // area fills that area exactly.
    EXPECT_EQ(area.Size(), client.Size());
    // With no recorded layout the loop below would check nothing and pass.
    ASSERT_FALSE(pChild->m_layoutSizes.empty()) << "never laid out";
    for (const CSize& size : pChild->m_layoutSizes)
        EXPECT_EQ(client.Size(), size) << "a layout for the size the window was made at";
    pChild->DestroyWindow();
}

// Activating a document window puts its template's menu and accelerator table on the main frame.
// The test switches from note to text and back, checking both handles and then what a key press
// does through them.
TEST_F(MdiAppTest, ChildrenOfTwoTemplatesSwitchSharedMenusAndAccelerators)
{
    auto* pText = static_cast<CTestTextDoc*>(NewText());
    auto* pNote = static_cast<CTestNoteDoc*>(NewNote());
    ASSERT_TRUE(pText && pNote);
    EXPECT_STREQ(L"Note1", pNote->GetTitle().GetString());

    // The note was created last, so it is the active one.
    EXPECT_EQ(FrameOf(pNote), m_pMainFrame->MDIGetActive());
    EXPECT_EQ(m_pNoteTemplate->m_hMenuShared, ::GetMenu(m_pMainFrame->m_hWnd));
    EXPECT_EQ(m_pNoteTemplate->m_hAccelTable, m_pMainFrame->GetDefaultAccelerator());

    m_pMainFrame->MDIActivate(FrameOf(pText));
    EXPECT_EQ(m_pTextTemplate->m_hMenuShared, ::GetMenu(m_pMainFrame->m_hWnd));
    EXPECT_EQ(m_pTextTemplate->m_hAccelTable, m_pMainFrame->GetDefaultAccelerator());

    // Ctrl+T means a different command in each template's table.
    PressWithCtrl(FirstView(pText)->m_hWnd, 'T');
    EXPECT_EQ(1, pText->m_textOnlyCommands);
    EXPECT_EQ(0, pNote->m_noteOnlyCommands);

    m_pMainFrame->MDIActivate(FrameOf(pNote));
    EXPECT_EQ(m_pNoteTemplate->m_hMenuShared, ::GetMenu(m_pMainFrame->m_hWnd));
    PressWithCtrl(FirstView(pNote)->m_hWnd, 'T');
    EXPECT_EQ(1, pNote->m_noteOnlyCommands);
    EXPECT_EQ(1, pText->m_textOnlyCommands);
    // A note document has the text counter too, so a key translated through the wrong table would
    // show here.
    EXPECT_EQ(0, pNote->m_textOnlyCommands);

    // With no document window left the frame's own menu and table return.
    m_app->CloseAllDocuments(FALSE);
    EXPECT_EQ(nullptr, m_pMainFrame->MDIGetActive());
    EXPECT_EQ(m_pMainFrame->m_hMenuDefault, ::GetMenu(m_pMainFrame->m_hWnd));
    EXPECT_EQ(m_pMainFrame->m_hAccelTable, m_pMainFrame->GetDefaultAccelerator());
    // The menus belong to the templates and must outlive the windows that used them, since the
    // next document of the template puts the same menu up again.
    EXPECT_TRUE(::IsMenu(m_pTextTemplate->m_hMenuShared));
    EXPECT_TRUE(::IsMenu(m_pNoteTemplate->m_hMenuShared));
}

// Drives the command through the keyboard, first by the main frame's own table and then by the one
// of the document's template. The counter shows that the command arrived, the document count that
// it took effect.
TEST_F(MdiAppTest, CtrlNAsKeyDownReachesTheNewCommand)
{
    PressWithCtrl(m_pMainFrame->m_hWnd, 'N');
    EXPECT_EQ(1, m_app->m_fileNewCommands);
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());

    // From inside a document window, through the template's table.
    CView* pView = FirstView(m_pMainFrame->MDIGetActive()->GetActiveDocument());
    PressWithCtrl(pView->m_hWnd, 'N');
    EXPECT_EQ(2, m_app->m_fileNewCommands);
    EXPECT_EQ(2, m_app->GetOpenDocumentCount());

    // A key without Ctrl is no accelerator.
    ::PostMessageW(pView->m_hWnd, WM_KEYDOWN, 'N', 1);
    // Pumping gives the key its chance to be translated, so the unchanged count below means it was
    // seen and not taken.
    PumpPending();
    EXPECT_EQ(2, m_app->m_fileNewCommands);
}

// Checks the order in which a command looks for a handler. The names recorded must match the
// expected list exactly, so a target that is skipped, asked twice or asked out of turn fails the
// comparison.
TEST_F(MdiAppTest, CommandIsOfferedToViewDocumentFrameAndApplicationInOrder)
{
    ASSERT_NE(nullptr, NewText());
    std::vector<std::wstring> route;
    // From here on the command targets add their names to this local vector. The command has to
    // pass all five, so no target on the way may stop it.
    g_commandRoute = &route;
    m_pMainFrame->SendMessage(WM_COMMAND, ID_TEST_ROUTE);
    const std::vector<std::wstring> expected{L"view", L"document", L"frame", L"main frame", L"application"};
    EXPECT_EQ(expected, route);

    // Without a document window only the main frame and the application are asked.
    m_app->CloseAllDocuments(FALSE);
    // Without this the five names of the first round would stand before the two of the second.
    route.clear();
    m_pMainFrame->SendMessage(WM_COMMAND, ID_TEST_ROUTE);
    const std::vector<std::wstring> bare{L"main frame", L"application"};
    EXPECT_EQ(bare, route);
}

// Runs the three outcomes on one modified document: Cancel at its own window, Cancel at the main
// window, then No, which closes it without saving.
TEST_F(MdiAppTest, ClosingAModifiedDocumentAsksAndCancelKeepsIt)
{
    CDocument* pDoc = NewText();
    ASSERT_NE(nullptr, pDoc);
    pDoc->SetModifiedFlag();
    HWND hFrame = FrameOf(pDoc)->m_hWnd;

    // Replies are set up before the close, since the question is asked and answered inside the
    // SendMessage call.
    m_app->m_answers = {IDCANCEL};
    ::SendMessageW(hFrame, WM_CLOSE, 0, 0);
    ASSERT_EQ(1u, m_app->m_prompts.size());
    EXPECT_STREQ(L"Save changes to Test1?", m_app->m_prompts[0].GetString());
    EXPECT_TRUE(::IsWindow(hFrame));
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());

    // The main window closing asks too; Cancel keeps everything.
    m_app->m_answers = {IDCANCEL};
    m_pMainFrame->SendMessage(WM_CLOSE);
    // The list of prompts is not cleared in between, so the count adds up: one from the document
    // window, one from the main window.
    EXPECT_EQ(2u, m_app->m_prompts.size());
    EXPECT_TRUE(::IsWindow(m_pMainFrame->m_hWnd));
    EXPECT_TRUE(::IsWindow(hFrame));

    m_app->m_answers = {IDNO};
    ::SendMessageW(hFrame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());
}

namespace {

// Fills the next file dialog of this thread with a name and presses OK,
// once the dialog is up (a CBT hook sees it activate).
class CFileDialogFiller {
public:
    // The hook and the timer call plain functions that get no object, so the name and the count
    // are static. Two fillers alive at the same time would overwrite each other's name, and a new
    // one starts the count at 0.
    explicit CFileDialogFiller(const std::wstring& name)
    {
        s_name = name;
        s_filled = 0;
        m_hHook = ::SetWindowsHookExW(WH_CBT, &CFileDialogFiller::CbtProc, nullptr, ::GetCurrentThreadId());
    }
    // Must run before the test goes on to other dialogs of this thread, or those would be filled
    // and confirmed too.
    ~CFileDialogFiller() { ::UnhookWindowsHookEx(m_hHook); }
    // Tells a test how many dialogs were filled since the last filler was made: 1 after a command
    // that asks, and still 1 after one that must not ask.
    static int Filled() { return s_filled; }

private:
    // Does no filling itself, as the dialog is still being activated here. It starts a short timer
    // on the dialog, which fires from the dialog's own message loop. A second activation before
    // then replaces the timer, since the id is the same.
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_ACTIVATE) {
            wchar_t cls[64] = L"";
            ::GetClassNameW((HWND)wParam, cls, 64);
            // The system's class name for dialog boxes. It matches any dialog of this thread, not
            // just a file dialog.
            if (wcscmp(cls, L"#32770") == 0)
                ::SetTimer((HWND)wParam, 0xF11E, 1, &CFileDialogFiller::Fill);
        }
        // Passing the call on lets the activation go ahead.
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // Runs once per timer, because it kills the timer first. It sets the name in both cmb13 and
    // edt1, since which of the two holds the file name depends on the kind of dialog; setting text
    // on a missing control does nothing. OK is posted, not sent, so this callback returns before
    // the dialog closes.
    static void CALLBACK Fill(HWND hDlg, UINT, UINT_PTR id, DWORD)
    {
        ::KillTimer(hDlg, id);
        ::SetDlgItemTextW(hDlg, cmb13, s_name.c_str());
        ::SetDlgItemTextW(hDlg, edt1, s_name.c_str());
        ++s_filled;
        ::PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(hDlg, IDOK));
    }

    HHOOK m_hHook;
    static inline std::wstring s_name;
    static inline int s_filled = 0;
};

}  // namespace

// Saves a file, closes its document and opens the file again through the dialog. Closing first
// matters: with the document still open, the command would bring it forward instead of loading the
// file.
TEST_F(MdiAppTest, OpenCommandAsksThroughThePromptAndLoadsTheFile)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"letter.tst");
    {
        auto* pDoc = static_cast<CTestTextDoc*>(NewText());
        ASSERT_NE(nullptr, pDoc);
        pDoc->m_text = L"hello";
        ASSERT_TRUE(pDoc->OnSaveDocument(path.c_str()));
        pDoc->OnCloseDocument();
    }
    ASSERT_EQ(0, m_app->GetOpenDocumentCount());

    // Must exist before the command, because SendMessage does not return until the modal dialog
    // has closed.
    CFileDialogFiller filler(path);
    m_pMainFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_EQ(1, CFileDialogFiller::Filled());
    ASSERT_EQ(1, m_app->GetOpenDocumentCount());
    auto* pDoc = static_cast<CTestTextDoc*>(m_pMainFrame->MDIGetActive()->GetActiveDocument());
    EXPECT_STREQ(L"hello", pDoc->m_text.GetString());
    EXPECT_EQ(0, pDoc->GetPathName().CompareNoCase(path.c_str()));
    EXPECT_STREQ(L"letter.tst", pDoc->GetTitle().GetString());
    EXPECT_STREQ(L"letter.tst", WindowText(FrameOf(pDoc)->m_hWnd).GetString());
    EXPECT_FALSE(pDoc->IsModified());

    // Opening it again brings the same document forward.
    EXPECT_EQ(pDoc, m_app->OpenDocumentFile(path.c_str()));
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());
}

// Tries three saves over one file: onto a read-only file, one that breaks off while storing, and a
// good one. After each failure the text on disk must still be "first" or its length unchanged, and
// the good save must then put the new text there.
TEST_F(MdiAppTest, SavingOntoAReadOnlyFileFailsAndLeavesIt)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"kept.tst");
    auto* pDoc = static_cast<CTestTextDoc*>(NewText());
    ASSERT_NE(nullptr, pDoc);
    pDoc->m_text = L"first";
    ASSERT_TRUE(pDoc->OnSaveDocument(path.c_str()));
    CFile original;
    ASSERT_TRUE(original.Open(path.c_str(), CFile::modeRead));
    // The baseline for the check after the failed save. The second text is longer than the first,
    // so an overwritten file would show by its length.
    const ULONGLONG originalLength = original.GetLength();
    original.Close();

    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    pDoc->m_text = L"second, longer text";
    pDoc->SetModifiedFlag();
    EXPECT_FALSE(pDoc->OnSaveDocument(path.c_str()));
    // Still modified, so the unsaved text is asked about again on closing.
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(1u, m_app->m_prompts.size());   // the user was told
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    CFile after;
    ASSERT_TRUE(after.Open(path.c_str(), CFile::modeRead));
    EXPECT_EQ(originalLength, after.GetLength());
    after.Close();

    // A save that fails half way (the disk fills) leaves the old file and no
    // stray temporary file.
    pDoc->m_failWhileStoring = true;
    // The read-only attribute has been removed by now, so this failure comes from storing alone.
    EXPECT_FALSE(pDoc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(2u, m_app->m_prompts.size());
    pDoc->m_failWhileStoring = false;
    // Created through its runtime class and not by a template, so no window or template owns it
    // and the test deletes it itself. It reads the disk afresh, independently of pDoc.
    auto* pCheck = static_cast<CTestTextDoc*>(RUNTIME_CLASS(CTestTextDoc)->CreateObject());
    EXPECT_TRUE(pCheck->OnOpenDocument(path.c_str()));
    EXPECT_STREQ(L"first", pCheck->m_text.GetString());
    delete pCheck;
    WIN32_FIND_DATAW found;
    HANDLE hFind = ::FindFirstFileW((folder.Path() + L"\\*").c_str(), &found);
    int files = 0;
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            // Skips the "." and ".." entries, which are directories.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ++files;
        } while (::FindNextFileW(hFind, &found));
        ::FindClose(hFind);
    }
    // Just kept.tst; a leftover temporary file would make it 2.
    EXPECT_EQ(1, files);

    // A good save replaces the file.
    EXPECT_TRUE(pDoc->OnSaveDocument(path.c_str()));
    pCheck = static_cast<CTestTextDoc*>(RUNTIME_CLASS(CTestTextDoc)->CreateObject());
    EXPECT_TRUE(pCheck->OnOpenDocument(path.c_str()));
    EXPECT_STREQ(L"second, longer text", pCheck->m_text.GetString());
    delete pCheck;
}

TEST_F(MdiAppTest, MenuPromptsAndMessageStringsGoToTheStatusBar)
{
    // A plain STATIC window plays the status bar. What counts is its id, AFX_IDW_STATUS_BAR, under
    // which the frame finds the bar to write to.
    CWnd bar;
    ASSERT_TRUE(bar.CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 20), m_pMainFrame,
                             AFX_IDW_STATUS_BAR));
    HMENU hFile = ::GetSubMenu(::GetMenu(m_pMainFrame->m_hWnd), 0);
    struct Case {
        WPARAM wParam;
        LPARAM lParam;
        LPCWSTR shown;
    };
    // The low word of wParam is a command id, or an index for a popup, which has no prompt and
    // clears the text. The high word holds the flags; 0xFFFF with no menu is how Windows reports
    // that the menu closed. The cases run in this order on one bar, so each also shows that the
    // previous text was replaced.
    const Case cases[] = {
        {MAKEWPARAM(ID_FILE_NEW, MF_STRING | MF_HILITE), (LPARAM)hFile, L"Create a new document"},
        {MAKEWPARAM(0, MF_POPUP | MF_HILITE), (LPARAM)::GetMenu(m_pMainFrame->m_hWnd), L""},
        {MAKEWPARAM(SC_CLOSE, MF_STRING | MF_SYSMENU), (LPARAM)hFile,
         L"Close the active window and prompts to save the documents"},
        {MAKEWPARAM(ID_FILE_OPEN, MF_STRING | MF_HILITE), (LPARAM)hFile, L"Open an existing document"},
        {MAKEWPARAM(0, 0xFFFF), 0, L"Ready"},   // the menu closed
    };
    for (const Case& c : cases) {
        m_pMainFrame->SendMessage(WM_MENUSELECT, c.wParam, c.lParam);
        // No message is pumped in between, so the text must be set while WM_MENUSELECT is being
        // handled. A failure names the case by its wParam in hex.
        EXPECT_STREQ(c.shown, WindowText(bar.m_hWnd).GetString()) << std::hex << c.wParam;
    }

    m_pMainFrame->SetMessageText(L"Counting pictures");
    EXPECT_STREQ(L"Counting pictures", WindowText(bar.m_hWnd).GetString());

    // A document frame shows its prompts on the main frame's bar.
    CDocument* pDoc = NewText();
    ASSERT_NE(nullptr, pDoc);
    FrameOf(pDoc)->SendMessage(WM_SETMESSAGESTRING, ID_FILE_NEW);
    EXPECT_STREQ(L"Create a new document", WindowText(bar.m_hWnd).GetString());
    bar.DestroyWindow();
}

namespace {

// Notes the flags of each WM_FLOATSTATUS that its frame sends it, then lets the base class act on
// them.
class CCountingMiniFrame : public CMiniFrameWnd {
public:
    std::vector<WPARAM> m_statuses;

protected:
    afx_msg LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam)
    {
        m_statuses.push_back(wParam);
        // The base class does the actual following; without this call the popup would record the
        // flags but not change state.
        return CMiniFrameWnd::OnFloatStatus(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

// The handler is found through this map. The entry here comes before the base class's own, which
// is why the recording version runs.
BEGIN_MESSAGE_MAP(CCountingMiniFrame, CMiniFrameWnd)
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
END_MESSAGE_MAP()

}  // namespace

// Compares a popup created with MFS_SYNCACTIVE with a plain one while the main frame gains and
// loses activation, is hidden and shown, and is put into a modal state. A third top-level window
// takes the activation whenever the frame and its popups have to lose it.
TEST_F(MdiAppTest, SyncActivePopupFollowsItsFrameThroughActivationShowAndModalState)
{
    auto* pSync = new CCountingMiniFrame;   // deletes itself with its window
    ASSERT_TRUE(pSync->CreateEx(0, nullptr, L"Palette", WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_SYNCACTIVE,
                                CRect(50, 50, 250, 150), m_pMainFrame));
    auto* pPlain = new CCountingMiniFrame;
    ASSERT_TRUE(pPlain->CreateEx(0, nullptr, L"Plain", WS_POPUP | WS_CAPTION, CRect(260, 50, 400, 150),
                                 m_pMainFrame));
    // Plain handles, so the later window checks do not go through the objects.
    const HWND hSync = pSync->m_hWnd, hPlain = pPlain->m_hWnd;
    EXPECT_TRUE(pSync->GetExStyle() & WS_EX_TOOLWINDOW);
    pSync->ShowWindow(SW_SHOWNOACTIVATE);
    pPlain->ShowWindow(SW_SHOWNOACTIVATE);

    CWnd other;
    ASSERT_TRUE(CreateTopLevel(other));
    other.ShowWindow(SW_SHOW);
    // Activates, then waits for the activation to arrive.
    const auto activate = [](HWND hWnd) {
        ::SetForegroundWindow(hWnd);
        ::SetActiveWindow(hWnd);
        // Activation may arrive through messages, so this pumps until it is there; the checks on
        // m_bActive wait in the same way.
        return PumpUntil([hWnd] { return ::GetActiveWindow() == hWnd; });
    };
    ASSERT_TRUE(activate(other.m_hWnd));
    // Starts from the inactive state, so that the activation below is a real change.
    EXPECT_TRUE(PumpUntil([&] { return !pSync->m_bActive; }));

    ASSERT_TRUE(activate(m_pMainFrame->m_hWnd));
    EXPECT_TRUE(PumpUntil([&] { return pSync->m_bActive != FALSE; }));
    EXPECT_FALSE(pPlain->m_bActive);   // only synchronised popups follow

    // The popup taking the focus keeps the frame active; leaving both ends it.
    ASSERT_TRUE(activate(hSync));
    EXPECT_TRUE(PumpUntil([&] { return pSync->m_bActive && (m_pMainFrame->m_nFlags & WF_STAYACTIVE); }));
    ASSERT_TRUE(activate(other.m_hWnd));
    EXPECT_TRUE(PumpUntil([&] { return !pSync->m_bActive && !(m_pMainFrame->m_nFlags & WF_STAYACTIVE); }));

    // Hidden and shown with the frame.
    m_pMainFrame->ShowWindow(SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(hSync));
    // The plain popup disappears as well: hiding and showing do not depend on MFS_SYNCACTIVE,
    // unlike activation.
    EXPECT_FALSE(::IsWindowVisible(hPlain));
    m_pMainFrame->ShowWindow(SW_SHOW);
    EXPECT_TRUE(::IsWindowVisible(hSync));
    EXPECT_TRUE(::IsWindowVisible(hPlain));

    // Disabled while the frame is in a modal state.
    m_pMainFrame->BeginModalState();
    EXPECT_FALSE(::IsWindowEnabled(m_pMainFrame->m_hWnd));
    EXPECT_FALSE(::IsWindowEnabled(hSync));
    m_pMainFrame->BeginModalState();
    // The calls are counted: two begins and one end leave a depth of 1, so the popup stays
    // disabled until the second end.
    m_pMainFrame->EndModalState();
    EXPECT_FALSE(::IsWindowEnabled(hSync));   // nested: still modal
    m_pMainFrame->EndModalState();
    EXPECT_TRUE(::IsWindowEnabled(hSync));
    EXPECT_TRUE(::IsWindowEnabled(m_pMainFrame->m_hWnd));

    // Checks that each flag came at least once; how often and in what order is left open, because
    // activation can change hands several times above.
    const std::vector<WPARAM> wanted{FS_ACTIVATE, FS_DEACTIVATE, FS_HIDE, FS_SHOW, FS_DISABLE, FS_ENABLE};
    for (WPARAM flag : wanted)
        EXPECT_NE(pSync->m_statuses.end(), std::find(pSync->m_statuses.begin(), pSync->m_statuses.end(), flag))
            << "missing FS_ flag " << flag;
    pSync->DestroyWindow();
    pPlain->DestroyWindow();
    other.DestroyWindow();
}

// Answering Yes for a document without a path leads on to the file dialog, then to the save and
// last to the close, all inside one WM_CLOSE. The second half saves the now named document in
// place and checks how a template is chosen for a file.
TEST_F(MdiAppTest, ClosingAnUntitledModifiedDocumentWithYesSavesItUnderTheChosenName)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"chosen.tst");
    auto* pDoc = static_cast<CTestTextDoc*>(NewText());
    ASSERT_NE(nullptr, pDoc);
    pDoc->m_text = L"keep me";
    pDoc->SetModifiedFlag();
    HWND hFrame = FrameOf(pDoc)->m_hWnd;

    m_app->m_answers = {IDYES};
    // Has to be in place before WM_CLOSE, which does not return while the dialog is open.
    CFileDialogFiller filler(path);
    ::SendMessageW(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(1, CFileDialogFiller::Filled());
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());

    // The first document is closed, so this has to read the text from the disk.
    CDocument* pReopened = m_app->OpenDocumentFile(path.c_str());
    ASSERT_NE(nullptr, pReopened);
    EXPECT_STREQ(L"keep me", static_cast<CTestTextDoc*>(pReopened)->m_text.GetString());
    EXPECT_EQ(m_pTextTemplate, pReopened->GetDocTemplate());

    // The Save command of a named document writes in place without asking.
    static_cast<CTestTextDoc*>(pReopened)->m_text = L"changed";
    pReopened->SetModifiedFlag();
    m_pMainFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_FALSE(pReopened->IsModified());
    // The filler is still installed and would have counted a second dialog, so 1 shows that none
    // appeared.
    EXPECT_EQ(1, CFileDialogFiller::Filled());
    // A separate object reads the file, so the check does not rely on what pReopened holds in
    // memory.
    auto* pCheck = static_cast<CTestTextDoc*>(RUNTIME_CLASS(CTestTextDoc)->CreateObject());
    EXPECT_TRUE(pCheck->OnOpenDocument(path.c_str()));
    EXPECT_STREQ(L"changed", pCheck->m_text.GetString());
    delete pCheck;

    // A note file opens with the note template, by its extension.
    const std::wstring notePath = folder.File(L"memo.nt2");
    auto* pNote = static_cast<CTestTextDoc*>(NewNote());
    ASSERT_TRUE(pNote->OnSaveDocument(notePath.c_str()));
    // Closed first, so that the next call chooses a template for the file instead of finding the
    // open document.
    pNote->OnCloseDocument();
    CDocument* pNoteAgain = m_app->OpenDocumentFile(notePath.c_str());
    ASSERT_NE(nullptr, pNoteAgain);
    EXPECT_EQ(m_pNoteTemplate, pNoteAgain->GetDocTemplate());
    // Opening also activates the new window, which brings the note template's menu to the main
    // frame.
    EXPECT_EQ(m_pNoteTemplate->m_hMenuShared, ::GetMenu(m_pMainFrame->m_hWnd));
}

// Help mode reads messages inside the command itself, so the test has to queue the user's next
// action before sending the command. It tries a click without a help file, a click with one, and
// Esc.
TEST_F(MdiAppTest, ContextHelpModeAsksTheClickedWindowForItsTopic)
{
    CDocument* pDoc = NewText();
    ASSERT_NE(nullptr, pDoc);
    CRect viewRect;
    FirstView(pDoc)->GetWindowRect(&viewRect);
    CPoint click = viewRect.CenterPoint();
    // WM_LBUTTONDOWN carries client coordinates of the window it is posted to, here the main
    // frame, although the point lies over the view.
    m_pMainFrame->ScreenToClient(&click);
    auto clickThenHelp = [&] {
        ::PostMessageW(m_pMainFrame->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, click.y));
        m_pMainFrame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    };

    // Without a help file there is no help mode: the click stays an ordinary one.
    clickThenHelp();
    EXPECT_TRUE(m_pMainFrame->m_helpCalls.empty());
    // Takes the unused click out of the queue, so the next round meets just its own.
    PumpPending();

    // A name is enough to allow the mode: what the test looks at is the recorded help call. The
    // string is a heap copy because the member keeps the pointer after this line.
    m_app->m_pszHelpFilePath = _wcsdup(L"C:\\nowhere\\classlib-test.hlp");
    clickThenHelp();
    ASSERT_EQ(1u, m_pMainFrame->m_helpCalls.size());
    // The message went to the main frame, yet the topic is the view's: the window under the point
    // decides.
    EXPECT_EQ((DWORD_PTR)CTestView::kHelpContext, m_pMainFrame->m_helpCalls[0].first);
    EXPECT_EQ((UINT)HELP_CONTEXT, m_pMainFrame->m_helpCalls[0].second);
    EXPECT_FALSE(m_pMainFrame->m_bHelpMode);
    // Help mode must give the mouse capture back, or later clicks would keep going to the main
    // frame.
    EXPECT_EQ(nullptr, ::GetCapture());

    // Esc leaves the mode without help.
    ::PostMessageW(m_pMainFrame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
    m_pMainFrame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    // Still the one call from the click before, so Esc added none.
    EXPECT_EQ(1u, m_pMainFrame->m_helpCalls.size());
    EXPECT_FALSE(m_pMainFrame->m_bHelpMode);
    EXPECT_EQ(nullptr, ::GetCapture());
}
