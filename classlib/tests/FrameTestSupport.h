#pragma once
// An MDI application for tests: two document templates (text and note),
// small document, view and frame classes that record the commands offered to
// them, and an application whose message boxes answer from a script.

#include "TestFrameResource.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where the routing test collects who was offered ID_TEST_ROUTE; null otherwise.
inline std::vector<std::wstring>* g_commandRoute = nullptr;

inline void RecordRoute(LPCWSTR who)
{
    if (g_commandRoute)
        g_commandRoute->push_back(who);
}

class CTestTextDoc : public CDocument {
    DECLARE_DYNCREATE(CTestTextDoc)
public:
    CString m_text;
    bool m_failWhileStoring = false;   // the disk fills up half way through a save
    int m_textOnlyCommands = 0;

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_text;
            if (m_failWhileStoring)
                AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL);
            ar << m_text;
        } else {
            CString again;
            ar >> m_text >> again;
        }
    }
    BOOL OnNewDocument() override
    {
        if (!CDocument::OnNewDocument())
            return FALSE;
        m_text = L"fresh";
        return TRUE;
    }

protected:
    afx_msg BOOL OnRoute(UINT)
    {
        RecordRoute(L"document");
        return FALSE;
    }
    afx_msg void OnTextOnly() { ++m_textOnlyCommands; }
    DECLARE_MESSAGE_MAP()
};

class CTestNoteDoc : public CTestTextDoc {
    DECLARE_DYNCREATE(CTestNoteDoc)
public:
    int m_noteOnlyCommands = 0;

protected:
    afx_msg void OnNoteOnly() { ++m_noteOnlyCommands; }
    DECLARE_MESSAGE_MAP()
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnDraw(CDC* pDC) override
    {
        CRect rect;
        GetClientRect(&rect);
        pDC->FillSolidRect(&rect, RGB(0, 128, 255));
    }

    static constexpr DWORD kHelpContext = 0x10042;

protected:
    afx_msg BOOL OnRoute(UINT)
    {
        RecordRoute(L"view");
        return FALSE;
    }
    afx_msg LRESULT OnHelpHitTest(WPARAM, LPARAM) { return kHelpContext; }
    DECLARE_MESSAGE_MAP()
};

class CTestChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTestChildFrame)
public:
    // The client size at each layout, from the window's making on.
    std::vector<CSize> m_layoutSizes;
    void RecalcLayout(BOOL bNotify = TRUE) override
    {
        CRect client;
        GetClientRect(&client);
        m_layoutSizes.push_back(client.Size());
        CMDIChildWnd::RecalcLayout(bNotify);
    }

protected:
    afx_msg BOOL OnRoute(UINT)
    {
        RecordRoute(L"frame");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

class CTestMainFrame : public CMDIFrameWnd {
public:
    std::vector<std::pair<DWORD_PTR, UINT>> m_helpCalls;   // instead of the help program
    void WinHelp(DWORD_PTR dwData, UINT nCmd) override { m_helpCalls.emplace_back(dwData, nCmd); }

protected:
    afx_msg BOOL OnRoute(UINT)
    {
        RecordRoute(L"main frame");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(L"App") { m_pszExeName = _wcsdup(L"ClasslibFrameTest"); }

    std::deque<int> m_answers;        // what the next message boxes answer (IDOK when empty)
    std::vector<CString> m_prompts;   // every message box's text
    int m_fileNewCommands = 0;

    int DoMessageBox(LPCWSTR lpszPrompt, UINT, UINT) override
    {
        m_prompts.push_back(lpszPrompt);
        if (m_answers.empty())
            return IDOK;
        int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

protected:
    afx_msg void OnNew()
    {
        ++m_fileNewCommands;
        CWinApp::OnFileNew();
    }
    afx_msg void OnOpen() { CWinApp::OnFileOpen(); }
    afx_msg BOOL OnRoute(UINT)
    {
        RecordRoute(L"application");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

// The application with its two templates and a visible main frame.
class MdiAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CDocument* NewText() { return m_pTextTemplate->OpenDocumentFile(nullptr); }
    CDocument* NewNote() { return m_pNoteTemplate->OpenDocumentFile(nullptr); }
    static CView* FirstView(CDocument* pDoc);
    static CFrameWnd* FrameOf(CDocument* pDoc) { return FirstView(pDoc)->GetParentFrame(); }

    std::unique_ptr<CTestApp> m_app;
    CMultiDocTemplate* m_pTextTemplate = nullptr;  // owned by the application
    CMultiDocTemplate* m_pNoteTemplate = nullptr;
    CTestMainFrame* m_pMainFrame = nullptr;        // deletes itself
};

CString WindowText(HWND hWnd);
// Presses key with Ctrl held, as the keyboard would post it to hWnd.
void PressWithCtrl(HWND hWnd, UINT key);
// Pumps this thread's messages until done() holds; FALSE after the deadline.
BOOL PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 60000);
