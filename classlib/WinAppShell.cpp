// CWinApp and the shell: the command line, shell file types, DDE commands
// and unregistration.

#include "classlib/WinApp.h"

#include "classlib/AfxRes.h"
#include "classlib/CommandLineInfo.h"
#include "classlib/DocManager.h"
#include "classlib/Wnd.h"

// Turns the process command line into an action and manages the application's shell registration.
// ParseCommandLine fills the CCommandLineInfo that ProcessShellCommand then acts on, whose result
// tells the caller whether to go on running. File types and DDE commands are passed to the
// document manager if there is one. Unregister removes both the stored settings and the file
// types.
void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    AfxParseCommandLine(rCmdInfo, ::GetCommandLineW());
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The command is routed first so that a handler for ID_FILE_NEW can take it; OnFileNew
        // runs only if none did.
        if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName.GetString()) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        // Print without showing anything, then end.
        m_nCmdShow = SW_HIDE;
        if (OpenDocumentFile(rCmdInfo.m_strFileName.GetString()) && m_pMainWnd) {
            // The handler can read the command line details through m_pCmdInfo while the message
            // is being sent. SendMessage returns after handling, so the pointer is cleared before
            // rCmdInfo can go away.
            m_pCmdInfo = &rCmdInfo;
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
            m_pCmdInfo = nullptr;
        }
        return FALSE;
    }
    case CCommandLineInfo::FileDDE:
        return TRUE;   // the shell's DDE command follows
    case CCommandLineInfo::AppRegister:
        RegisterShellFileTypes(TRUE);
        return FALSE;
    case CCommandLineInfo::AppUnregister: {
        BOOL bUnregistered = Unregister();
        // An embedded run gets no message box, only the FALSE that ends it.
        if (!rCmdInfo.m_bRunEmbedded)
            AfxMessageBox(bUnregistered ? AFX_IDP_UNREG_DONE : AFX_IDP_UNREG_FAILURE);
        return FALSE;
    }
    case CCommandLineInfo::FileNothing:
    default:
        return TRUE;
    }
}

void CWinApp::EnableShellOpen()
{
    // Global atoms are reference counted, so a second call must not add them again.
    if (m_atomApp)
        return;
    m_atomApp = ::GlobalAddAtomW(m_pszExeName ? m_pszExeName : (m_pszAppName ? m_pszAppName : L""));
    m_atomSystemTopic = ::GlobalAddAtomW(L"system");
}

void CWinApp::RegisterShellFileTypes(BOOL bCompat)
{
    if (m_pDocManager)
        m_pDocManager->RegisterShellFileTypes(bCompat);
}

void CWinApp::UnregisterShellFileTypes()
{
    if (m_pDocManager)
        m_pDocManager->UnregisterShellFileTypes();
}

BOOL CWinApp::Unregister()
{
    BOOL bSuccess = TRUE;
    if (m_pszRegistryKey && *m_pszRegistryKey && m_pszProfileName) {
        CString company = CString(L"Software\\") + m_pszRegistryKey;
        CString key = company + L"\\" + m_pszProfileName;
        LONG rc = ::RegDeleteTreeW(HKEY_CURRENT_USER, key.GetString());
        if (rc == ERROR_SUCCESS)
            rc = ::RegDeleteKeyW(HKEY_CURRENT_USER, key.GetString());
        // Settings that were never stored, or are already gone, do not count as a failure.
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
            bSuccess = FALSE;
        ::RegDeleteKeyW(HKEY_CURRENT_USER, company.GetString());   // only goes when empty
    } else if (m_pszProfileName && *m_pszProfileName) {
        // The INI file the profile functions write (in the Windows folder
        // unless the name holds a path).
        CString ini = m_pszProfileName;
        // A bare name such as "App.ini" gets the Windows folder put in front; a name with a
        // separator or a colon is used as it is.
        if (ini.FindOneOf(L"\\/:") < 0) {
            wchar_t windows[MAX_PATH];
            UINT n = ::GetWindowsDirectoryW(windows, MAX_PATH);
            ini = CString(windows, (int)n) + L"\\" + ini;
        }
        if (!::DeleteFileW(ini.GetString()) && ::GetLastError() != ERROR_FILE_NOT_FOUND)
            bSuccess = FALSE;
    }
    // The file types are removed even if deleting the settings failed, and either failure makes
    // the result FALSE.
    if (m_pDocManager && !m_pDocManager->UnregisterShellFileTypes())
        bSuccess = FALSE;
    return bSuccess;
}

BOOL CWinApp::OnDDECommand(LPWSTR lpszCommand)
{
    // Without a document manager the command is reported as not handled.
    return m_pDocManager && m_pDocManager->OnDDECommand(lpszCommand);
}
