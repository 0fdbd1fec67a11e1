/*
 * Holds the application object's life cycle, its message boxes and the program's start-up. The
 * CWinApp constructor registers the object in g_pApp, which AfxGetApp and the free functions read,
 * so it must exist before AfxWinMain runs. AfxWinMain then fills in the names through AfxWinInit,
 * calls InitApplication and InitInstance, and runs the message loop if both succeed. Both outcomes
 * pass through ExitInstance, which saves settings and yields the exit code.
 */
#include "classlib/WinApp.h"

#include "classlib/DocManager.h"
#include "classlib/Module.h"
#include "classlib/OleInit.h"
#include "classlib/RecentFileList.h"
#include "classlib/ThreadState.h"
#include "classlib/Wnd.h"

#include <commctrl.h>

#include <cstdlib>
#include <cwchar>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace {
CWinApp* g_pApp = nullptr;  // not owned: the application object owns itself

// Keeps the strings on the malloc heap, as free and _wcsdup require. The old string is freed
// before the copy, so value must not point into it.
void ReplaceString(LPCWSTR& target, LPCWSTR value)
{
    free(const_cast<LPWSTR>(target));
    target = value ? _wcsdup(value) : nullptr;
}
}  // namespace

CWinApp* AfxGetApp()
{
    return g_pApp;
}

LPCWSTR AfxGetAppName()
{
    return g_pApp ? g_pApp->m_pszAppName : L"";
}

CWinApp::CWinApp(LPCWSTR lpszAppName)
{
    if (lpszAppName)
        m_pszAppName = _wcsdup(lpszAppName);
    m_bAutoDelete = FALSE;
    // Takes the constructing thread's id, so the object has to be constructed on the main thread.
    m_nThreadID = ::GetCurrentThreadId();
    m_hInstance = AfxGetInstanceHandle();
    g_pApp = this;
    AfxGetThreadState()->m_pCurrentWinThread = this;
}

CWinApp::~CWinApp()
{
    delete m_pDocManager;
    delete m_pRecentFileList;
    if (m_atomApp)
        ::GlobalDeleteAtom(m_atomApp);
    if (m_atomSystemTopic)
        ::GlobalDeleteAtom(m_atomSystemTopic);
    // A background printer read may still be using the printer defaults, so it has to finish
    // before the handles are freed below.
    WaitForPrinterRead();
    for (LPCWSTR* p : {&m_pszAppName, &m_pszExeName, &m_pszHelpFilePath, &m_pszProfileName, &m_pszRegistryKey})
        ReplaceString(*p, nullptr);
    if (m_hDevMode)
        ::GlobalFree(m_hDevMode);
    if (m_hDevNames)
        ::GlobalFree(m_hDevNames);
    // Left alone if another application object has registered itself since.
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    // Without a main window nothing could ever end the loop.
    if (!m_pMainWnd)
        ::PostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    return CWinThread::OnIdle(lCount);
}

int CWinApp::ExitInstance()
{
    // An application with neither a recent-file list nor a preview page count leaves its profile
    // untouched.
    if (m_pRecentFileList || m_nNumPreviewPages)
        SaveStdProfileSettings();
    // After a normal loop this is the WM_QUIT message, whose wParam is the code given to
    // PostQuitMessage.
    return (int)m_msgCur.wParam;
}

void CWinApp::SetRegistryKey(LPCWSTR lpszRegistryKey)
{
    ReplaceString(m_pszRegistryKey, lpszRegistryKey);
    // The profile name gets its own copy, since each string is freed separately. Being set, it
    // also keeps AfxWinInit from choosing the INI name.
    ReplaceString(m_pszProfileName, m_pszAppName ? m_pszAppName : L"");
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key.GetString());
}

HCURSOR CWinApp::LoadCursor(LPCWSTR lpszResourceName) const
{
    return ::LoadCursorW(AfxGetResourceHandle(), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
}

HICON CWinApp::LoadIcon(LPCWSTR lpszResourceName) const
{
    return ::LoadIconW(AfxGetResourceHandle(), lpszResourceName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
}

int CWinApp::DoMessageBox(LPCWSTR lpszPrompt, UINT nType, UINT)
{
    // The box belongs to the main window when the user can reach it.
    HWND hWndOwner = ::GetActiveWindow();
    if (CWnd* pMain = AfxGetMainWnd()) {
        // A disabled main window usually has a modal dialog over it, so the active window stays
        // the owner then. Otherwise the last active popup is used, which puts the box above any
        // open dialog.
        if (pMain->m_hWnd && ::IsWindowEnabled(pMain->m_hWnd) && ::IsWindowVisible(pMain->m_hWnd))
            hWndOwner = ::GetLastActivePopup(pMain->m_hWnd);
    }
    // An icon chosen by the caller wins. Otherwise a plain MB_OK gets the exclamation mark and
    // MB_YESNO the question mark.
    if (!(nType & MB_ICONMASK)) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    return ::MessageBoxW(hWndOwner, lpszPrompt, m_pszAppName ? m_pszAppName : L"", nType);
}

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (CWinApp* pApp = AfxGetApp())
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return ::MessageBoxW(::GetActiveWindow(), lpszText, L"", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    // The default -1 means that the prompt's own id doubles as its help id.
    if (nIDHelp == (UINT)-1)
        nIDHelp = nIDPrompt;
    return AfxMessageBox(text.GetString(), nType, nIDHelp);
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return FALSE;
    AfxSetInstanceHandle(hInstance);
    pApp->m_hInstance = hInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;

    wchar_t path[MAX_PATH];
    DWORD len = ::GetModuleFileNameW(hInstance, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut off, and names taken from it would be wrong.
    if (len == 0 || len >= MAX_PATH)
        return FALSE;
    const wchar_t* title = wcsrchr(path, L'\\');
    title = title ? title + 1 : path;
    CString exeName(title);
    int dot = exeName.ReverseFind(L'.');
    // "Edit.exe" becomes "Edit", which later gives "Edit.INI". A dot in first place is kept, as
    // cutting there would leave an empty name.
    if (dot > 0)
        exeName = exeName.Left(dot);
    // Here and below, only names still null are filled, so those set by the constructor or by
    // SetRegistryKey survive.
    if (!pApp->m_pszExeName)
        pApp->m_pszExeName = _wcsdup(exeName.GetString());
    if (!pApp->m_pszAppName)
        pApp->m_pszAppName = _wcsdup(exeName.GetString());
    if (!pApp->m_pszProfileName) {
        CString ini = exeName + L".INI";
        pApp->m_pszProfileName = _wcsdup(ini.GetString());
    }
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow))
        return -1;
    int nResult;
    if (!pApp->InitApplication() || !pApp->InitInstance()) {
        // InitInstance may have failed after creating the main window, and no loop will run to
        // close it.
        if (pApp->m_pMainWnd && pApp->m_pMainWnd->m_hWnd)
            pApp->m_pMainWnd->DestroyWindow();
        // No message loop ran, so no quit message holds the exit code: what
        // InitInstance pumped last (a timer's tick between printed pages)
        // is not one. A quit it pumped still is.
        if (pApp->m_msgCur.message != WM_QUIT)
            pApp->m_msgCur = MSG{};
        nResult = pApp->ExitInstance();
    } else {
        nResult = pApp->Run();
    }
    // Comes after ExitInstance on both paths, so application cleanup can still use OLE.
    AfxOleTerm();
    return nResult;
}
