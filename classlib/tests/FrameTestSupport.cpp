/*
 * Sets up a small MDI application around each test, and gives tests helpers for window text, Ctrl
 * key presses and timed message pumping. The ID_TEST_ROUTE handlers in the maps note who was asked
 * and return FALSE, so the command travels on to the next target. The note document's map chains
 * to the text document's, so a note answers text commands too.
 */
#include "FrameTestSupport.h"

#include "classlib/tests/AppTestSupport.h"

IMPLEMENT_DYNCREATE(CTestTextDoc, CDocument)
IMPLEMENT_DYNCREATE(CTestNoteDoc, CTestTextDoc)
IMPLEMENT_DYNCREATE(CTestView, CView)
IMPLEMENT_DYNCREATE(CTestChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CTestTextDoc, CDocument)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRoute)
    ON_COMMAND(ID_TEST_TEXT_ONLY, OnTextOnly)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestNoteDoc, CTestTextDoc)
    ON_COMMAND(ID_TEST_NOTE_ONLY, OnNoteOnly)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRoute)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestChildFrame, CMDIChildWnd)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRoute)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestMainFrame, CMDIFrameWnd)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRoute)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnNew)
    ON_COMMAND(ID_FILE_OPEN, OnOpen)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRoute)
END_MESSAGE_MAP()

void MdiAppTest::SetUp()
{
    // The application comes first because the templates are added to it, and the main frame loads
    // only once both are in place.
    m_app = std::make_unique<CTestApp>();
    m_pTextTemplate = new CMultiDocTemplate(IDR_TEST_TEXTTYPE, RUNTIME_CLASS(CTestTextDoc),
                                            RUNTIME_CLASS(CTestChildFrame), RUNTIME_CLASS(CTestView));
    m_app->AddDocTemplate(m_pTextTemplate);
    m_pNoteTemplate = new CMultiDocTemplate(IDR_TEST_NOTETYPE, RUNTIME_CLASS(CTestNoteDoc),
                                            RUNTIME_CLASS(CTestChildFrame), RUNTIME_CLASS(CTestView));
    m_app->AddDocTemplate(m_pNoteTemplate);
    m_pMainFrame = new CTestMainFrame;
    ASSERT_TRUE(m_pMainFrame->LoadFrame(IDR_TEST_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | FWS_PREFIXTITLE));
    m_app->m_pMainWnd = m_pMainFrame;
    m_pMainFrame->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER);
    m_pMainFrame->ShowWindow(SW_SHOW);
    m_pMainFrame->UpdateWindow();
    PumpPending();
}

void MdiAppTest::TearDown()
{
    // Cleared before the windows close, so that nothing later records into a vector the test body
    // may already have destroyed.
    g_commandRoute = nullptr;
    if (m_app) {
        CloseTestApplication(*m_app);
        m_app.reset();
    }
}

CView* MdiAppTest::FirstView(CDocument* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos ? pDoc->GetNextView(pos) : nullptr;
}

CString WindowText(HWND hWnd)
{
    // Holds at most 255 characters and the terminator: a longer title is cut, and a failed call
    // leaves the empty string.
    wchar_t text[256] = L"";
    ::GetWindowTextW(hWnd, text, 256);
    return text;
}

void PressWithCtrl(HWND hWnd, UINT key)
{
    BYTE state[256];
    ::GetKeyboardState(state);
    const BYTE savedCtrl = state[VK_CONTROL];
    // The high bit means "down". It stays set until both messages are pumped, because handlers ask
    // for the Ctrl state while they run.
    state[VK_CONTROL] = 0x80;
    ::SetKeyboardState(state);
    // Bits 0-15 hold the repeat count of 1, bits 16-23 the scan code. The release adds bits 30 and
    // 31: was down, now going up.
    const LPARAM lParam = 1 | ((LPARAM)::MapVirtualKeyW(key, MAPVK_VK_TO_VSC) << 16);
    ::PostMessageW(hWnd, WM_KEYDOWN, key, lParam);
    PumpPending();
    ::PostMessageW(hWnd, WM_KEYUP, key, lParam | (3u << 30));
    PumpPending();
    state[VK_CONTROL] = savedCtrl;
    ::SetKeyboardState(state);
}

BOOL PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        // The unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32
        // ms.
        if (::GetTickCount() - start > timeoutMs)
            return FALSE;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        PumpPending();
    }
    return TRUE;
}
