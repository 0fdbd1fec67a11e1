#pragma once
// CWinApp: the one application object. It is the main thread's CWinThread,
// names the application, and keeps its settings in the registry under
// HKEY_CURRENT_USER\Software\<registry key>\<profile name> (or in an INI file
// when no registry key is set).

#include "classlib/CollectionHelpers.h"
#include "classlib/String.h"
#include "classlib/WinThread.h"

#include <commdlg.h>

#include <functional>
#include <mutex>
#include <thread>

class CCommandLineInfo;
class CDC;
class CDocManager;
class CDocTemplate;
class CDocument;
class CPrintDialog;
class CRecentFileList;

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The object registers itself as the application and as the current
    // thread's CWinThread.
    explicit CWinApp(LPCWSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Each of these strings is malloc'd and owned by the application object;
    // code that replaces one frees the old one and stores a _wcsdup.
    LPCWSTR m_pszAppName = nullptr;
    LPCWSTR m_pszExeName = nullptr;
    LPCWSTR m_pszHelpFilePath = nullptr;
    LPCWSTR m_pszProfileName = nullptr;
    LPCWSTR m_pszRegistryKey = nullptr;

    HINSTANCE m_hInstance = nullptr;
    LPWSTR m_lpCmdLine = nullptr;   // not owned
    int m_nCmdShow = SW_SHOWNORMAL;
    HGLOBAL m_hDevMode = nullptr;   // printer defaults, owned
    HGLOBAL m_hDevNames = nullptr;

    CDocManager* m_pDocManager = nullptr;          // owned
    CRecentFileList* m_pRecentFileList = nullptr;  // owned
    // Not owned: the command line while a print or print-to from it (or
    // from DDE) runs, so that printing can find the printer it names.
    CCommandLineInfo* m_pCmdInfo = nullptr;
    // The shell's DDE conversation: application and "system" topic atoms
    // (EnableShellOpen); 0 when shell open is off.
    ATOM m_atomApp = 0;
    ATOM m_atomSystemTopic = 0;
    UINT m_nNumPreviewPages = 0;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;

    // Settings go to the registry from now on; the profile name becomes the
    // application name.
    void SetRegistryKey(LPCWSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    // Caller closes the keys; null when they cannot be opened or made.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCWSTR lpszSection);

    UINT GetProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue);
    CString GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault = nullptr);
    // A null entry removes the whole section, a null value the entry.
    BOOL WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue);
    // *ppData is new[]'d and owned by the caller; FALSE (and null) when the
    // entry is missing or not binary.
    BOOL GetProfileBinary(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPBYTE pData, UINT nBytes);

    HCURSOR LoadCursor(LPCWSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCWSTR lpszCursorName) const { return ::LoadCursorW(nullptr, lpszCursorName); }
    HICON LoadIcon(LPCWSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCWSTR lpszIconName) const { return ::LoadIconW(nullptr, lpszIconName); }

    virtual int DoMessageBox(LPCWSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    // ---- Documents ----
    // The manager is made on first use; it owns auto-delete templates.
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCWSTR lpszFileName);
    virtual void AddToRecentFileList(LPCWSTR lpszPathName);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    int GetOpenDocumentCount();
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();
    afx_msg BOOL OnOpenRecentFile(UINT nID);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    // Reads the recent-file list (nMaxMRU entries, 0 for none) and the
    // preview page count from the profile; ExitInstance writes them back.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();

    // ---- Command line and shell ----
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Runs what the command line asks; FALSE ends the program (printing,
    // registering, or a failure).
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // The main frame answers the shell's DDE conversation from now on.
    void EnableShellOpen();
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    void UnregisterShellFileTypes();
    // Removes the application's profile and its shell file types; FALSE
    // when something could not be removed.
    virtual BOOL Unregister();
    // open, print and printto from the shell; FALSE for anything else.
    virtual BOOL OnDDECommand(LPWSTR lpszCommand);

    // ---- Printer defaults ----
    // Fills hDevMode / hDevNames with the application's printer (the
    // system's default the first time); FALSE when there is no printer.
    BOOL GetPrinterDeviceDefaults(PRINTDLGW* pPrintDlg);
    // A DC for the application's printer; FALSE when there is none.
    BOOL CreatePrinterDC(CDC& dc);
    // Replaces the printer (the handles become the application's).
    void SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld = TRUE);
    virtual INT_PTR DoPrintDialog(CPrintDialog* pPD);
    afx_msg void OnFilePrintSetup();
    // The spooler is slow to answer (tens of milliseconds): the first read
    // of the printer may run on a thread of its own while the program
    // starts. Every use of the printer defaults above waits for it, as must
    // any other code that reads them; one read at a time.
    void ReadPrinterInBackground(std::function<void()> read);
    void WaitForPrinterRead() const;

protected:
    // Takes the system's default printer when none is chosen (or when asked).
    void UpdatePrinterSelection(BOOL bForceDefaults);

    DECLARE_MESSAGE_MAP()

private:
    mutable std::mutex m_printerReadLock;
    mutable std::thread m_printerRead;
};

CWinApp* AfxGetApp();
LPCWSTR AfxGetAppName();

// Fills the application's module, command line and names; FALSE without one.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);
// The body of the program's wWinMain: init, InitInstance, Run.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);

int AfxMessageBox(LPCWSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
