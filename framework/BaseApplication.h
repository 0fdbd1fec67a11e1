#pragma once
// CQVBaseApplication: the portable top layer of the framework's
// application: the toolbar manager, the status bar, the document manager
// and document iteration, the version, folders and links. The application's
// own class derives from it. Also the framework-wide accessors of the
// running application and the small utilities around version texts and links.

#include "framework/ActiveView.h"
#include "framework/BaseWinApplication.h"
#include "framework/QVToolBarManager.h"

#include <memory>

class CZYFormatInfo;

class CQVBaseApplication : public CQVBaseWinApplication {
    DECLARE_DYNAMIC(CQVBaseApplication)
public:
    explicit CQVBaseApplication(LPCWSTR appName = nullptr);
    ~CQVBaseApplication() override;

    // The application hook first, then the class library's idle work.
    BOOL OnIdle(LONG lCount) override;

    // ---- CQVAbstractApp ----
    void InitializeApp() override;
    void ExitApp() override;
    void OnMainFrameCreate(CZYSPMDIFrameWnd* frame) override;
    void GetSettingsResetRequest(BOOL& ctrlHeld, WORD& resourceId, BOOL& clearOnly) override;
    WORD GetDefaultSettingsResource() override { return 0; }
    CQVToolBarManager* GetToolBarManager() override { return &m_toolBarManager; }
    void SetSettingsPath() override {}
    // A bar that cannot be made leaves the status bar null.
    BOOL CreateStatusBar(CFrameWnd* frame) override;
    CQVStatusBar* GetStatusBar() override { return m_statusBar; }
    DWORD GetInstanceStamp() override { return m_instanceStamp; }
    CZYFormatInfo* GetFormatInfo() override;
    CQVDocManager* GetDocManager() override;
    CQVDocument* GetFirstDocument() override;
    CQVDocument* GetNextDocument() override;
    CString GetAppDataFolder() override;
    void IsSettingsVersionCurrent(BOOL& current) override;
    void RestoreStatusBarState() override;
    void OnAppIdle() override {}

    // ---- Virtual operations, in their order ----
    virtual void OnReservedHook1() {}
    virtual void OnReservedHook2() {}
    virtual void ShowToolbars(CFrameWnd* frame, BOOL show);
    virtual void ApplyToolbarVisibility();
    virtual void ShowApplicationBars(CFrameWnd*, BOOL) {}
    // Turns a folder into the folder of the help file.
    virtual void GetHelpPath(CString& path) = 0;
    // The application-data folder, then the company's and the program's
    // folders (strings 931 and 933), each with a backslash; with create each
    // folder is made (one that exists is no error).
    virtual void GetSettingsFolder(CString& path, BOOL create);
    virtual BOOL QueryExtraText(int number, CString& text, int& outNumber);
    virtual UINT GetAboutBitmap() = 0;
    // Pane 0's text (null keeps it), then the further panes' texts, ended by null.
    virtual void SetStatusTexts(LPCWSTR first, ...);
    virtual void OnEndPrintPreview() {}
    virtual bool IsStatusBarVisible();
    virtual void ToggleStatusBar();
    virtual int GetVersionNumber();
    virtual CString GetVersionString();
    virtual BOOL OpenUrl(LPCWSTR url);
    // Empty: the shell's own handler opens links.
    virtual CString GetBrowserPath() { return CString(); }
    virtual BOOL ShowFontNamesInOwnFace() { return TRUE; }
    virtual void BuildFormatInfo() {}
    virtual void OnBeforeCreateToolbars(CZYSPMDIFrameWnd*) {}
    virtual CDocManager* CreateDocManager();
    // The application's pane of that index; FALSE when there is none.
    virtual BOOL GetStatusPaneInfo(int index, UINT& id, UINT& style, int& width);
    virtual void OnAfterCreateToolbars() {}

protected:
    // The help file at its first page (ShowHelpTopic); always enabled.
    afx_msg void OnHelp();
    afx_msg void OnUpdateHelp(CCmdUI* cmdUI);
    // New and Open go to the class library's handlers (the document manager's).
    DECLARE_MESSAGE_MAP()

    CQVToolBarManager m_toolBarManager;
    CQVStatusBar* m_statusBar = nullptr;    // owned through the status bar of the run
    // The process id: unlike a tick count it differs between instances
    // started in the same tick.
    DWORD m_instanceStamp = 0;
    CZYFormatInfo* m_formatInfo = nullptr;  // owned; the head of the chain
    int m_versionNumber = -1;
    CString m_versionString;
};

// The running application as the framework's application, or null.
CQVBaseApplication* GetQVApplication();

// The number of a version text "major.minor[.minor2][.build]":
// (major × 100 + minor) × 1000 + build, or major × 100000 without a dot.
// Each part counts its first nine characters.
int ParseVersionNumber(LPCWSTR text);
// The text as a link: "http://" put before a text without a known URL prefix.
CString LinkTarget(LPCWSTR text);
// Opens LinkTarget(text) with the shell, maximised; TRUE when the shell took it.
BOOL OpenLink(LPCWSTR text);
// Opens program with argument (0 on success, 2 on failure); without a
// program, the argument as a link (0 opened, 1 not).
int RunProgram(LPCWSTR program, LPCWSTR argument);
// Takes the place of the shell's "open" for OpenLink and RunProgram (null
// restores it), so that a caller can watch what is opened. Answers as
// ShellExecute does: above 32 on success.
using ShellOpenHandler = INT_PTR (*)(LPCWSTR file, LPCWSTR parameters, int showCommand);
void SetShellOpenHandler(ShellOpenHandler handler);
// Opens file with the shell's "open" (or the handler above), shown as asked.
INT_PTR ShellOpenFile(LPCWSTR file, int showCommand);
