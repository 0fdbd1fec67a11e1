#pragma once
// CQVBaseWinApplication: the Windows layer of the framework's application,
// over the class library's application object and the toolkit's workspace.
// It runs start-up and exit, owns the printer defaults, registers the
// document types with the shell and, before the toolkit reads its state,
// puts the built-in default settings in place when they are missing,
// outdated or the user holds Ctrl.

#include "framework/AbstractApp.h"
#include "framework/ShellRegistration.h"

#include "toolkit/frames/ZYSPWorkspace.h"

#include "classlib/WinApp.h"

// String ids the application supplies: the registry key (company), the
// profile name (product), and the folder below the company's in the
// application-data folder.
inline constexpr UINT kAppCompanyStringId = 931;
inline constexpr UINT kAppProductStringId = 932;
inline constexpr UINT kAppFolderStringId = 933;

// The resource type of the default-settings scripts.
inline constexpr wchar_t kDefaultSettingsResourceType[] = L"FLDT";

class CQVBaseWinApplication : public CWinApp, public CZYSPWorkspace, public CQVAbstractApp {
    DECLARE_DYNAMIC(CQVBaseWinApplication)
public:
    explicit CQVBaseWinApplication(LPCWSTR appName = nullptr);
    ~CQVBaseWinApplication() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // While a toolkit menu is open its keys go to it before the window with
    // the focus sees them.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The toolkit's pre-load hook: the settings reset.
    void OnBeforeLoadState() override { ResetSettings(); }

    // ---- Virtual operations, in their order ----
    // Reads the default printer into the page metrics; reset first frees the
    // printer handles, so that the system's default is read again.
    virtual void InitPrinterDefaults(BOOL reset);
    virtual HGLOBAL* GetDevModeHandle() { WaitForPrinterRead(); return &m_hDevMode; }
    virtual HGLOBAL* GetDevNamesHandle() { WaitForPrinterRead(); return &m_hDevNames; }
    // Opens the toolkit's customise sheet over the main frame (modeless,
    // it deletes itself); userToolbars lets the user create toolbars.
    virtual void ShowCustomizeSheet(BOOL userToolbars);
    // Writes the shell registration of every type GetDocumentTypeInfo
    // describes under HKEY_CLASSES_ROOT.
    virtual void RegisterDocumentTypes();
    // The type of that index; FALSE ends the list.
    virtual BOOL GetDocumentTypeInfo(int index, DocumentTypeInfo& info) = 0;
    virtual void GetSplashBitmap(UINT& firstId, UINT& bitmapId)
    {
        firstId = 0;
        bitmapId = 0;
    }
    virtual BOOL InitOle();

    // Deletes the workspace's stored state and imports the default-settings
    // script, when Ctrl is held, the stored version is outdated or the state
    // was never written. The script's values are in the registry on return.
    void ResetSettings();
    // The registration of every document type, written below root.
    void WriteDocumentTypes(HKEY root);

protected:
    void WaitForPrinterMetrics() const override { WaitForPrinterRead(); }
};
