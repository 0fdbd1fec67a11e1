#pragma once
// CKavApplication: the one application object of the report program. It
// fills the framework's application hooks, owns the preferences, continues
// start-up with the command line and the start-up action the preferences
// choose, lists the fonts, installs the title-page and page templates of the
// program's DATA folder, swaps the Format Text toolbar's font controls when
// that bar changes side, and does the exit work. It is also the report
// document's host.
//
// Its dialogs (the wizard, the start-up dialog, the gallery's folder choice
// ...) run behind virtual operations that tests replace.

#include "framework/BaseApplication.h"

#include "document/prefs/KavPrefs.h"
#include "reportdoc/KavDocumentLinks.h"
#include "report/PageBuilder.h"

#include <memory>
#include <string>
#include <vector>

class CCommandLineInfo;
class CKavWizardDocument;
class CZYSPToolbarButton;
struct FontFamilyEntry;
struct TextCharProps;
struct TextParaProps;

// The gallery docking bar, made by the gallery's own code; the application
// only keeps and deletes it.
class CPictCollectBar;

// The registry path of the preferences (string 934).
inline constexpr UINT kKavSettingsKeyStringId = 934;

// The default font record: the name and its installed family (none when the
// font is not installed), set by EnumerateFonts.
struct KavDefaultFont {
    std::wstring name = L"Arial";
    const FontFamilyEntry* entry = nullptr;
};

class CKavApplication : public CQVBaseApplication, public IKavDocumentHost {
    DECLARE_DYNAMIC(CKavApplication)
public:
    // Start-up dialog choices (CKavStartupDlg).
    enum StartupChoice { kChoiceNone = 0, kChoiceNew = 1, kChoiceWizard = 2, kChoiceTemplate = 3, kChoiceOpen = 4 };

    CKavApplication();
    ~CKavApplication() override;

    BOOL InitInstance() override;
    // A note's caret blink and a key's release are no reason to update
    // every command's state.
    BOOL IsIdleMessage(MSG* pMsg) override;

    // ---- Framework hooks ----
    void InitializeApp() override;
    void ExitApp() override;
    void SaveSettings() override;
    void LoadSettings() override;
    void OnToolbarReset(UINT resourceId) override;
    void OnAfterLoadState() override;
    // 1002 on a display wider than 800 pixels, else 1001.
    WORD GetDefaultSettingsResource() override;
    static WORD DefaultSettingsForWidth(DWORD width);
    void SetSettingsPath() override;
    // Report documents (131) and report templates (140).
    void AddDocTemplates() override;
    CFrameWnd* CreateMainFrame() override;
    BOOL GetDocumentTypeInfo(int index, DocumentTypeInfo& info) override;
    // The shell's direct command lines for ".kvd" and ".kvn" (no DDE).
    void RegisterDocumentTypes() override;
    void GetSplashBitmap(UINT& firstId, UINT& bitmapId) override;
    UINT GetAboutBitmap() override;
    void GetHelpPath(CString& path) override;
    void ShowApplicationBars(CFrameWnd* frame, BOOL show) override;
    BOOL ShowFontNamesInOwnFace() override;
    BOOL GetStatusPaneInfo(int index, UINT& id, UINT& style, int& width) override;
    void OnAfterCreateToolbars() override {}
    // The program's formats, then the raster library's.
    void BuildFormatInfo() override;
    CDocManager* CreateDocManager() override;

    // ---- Own operations ----
    virtual void EnumerateFonts();
    // Replaces the font combos of the bar of that control id by menu buttons
    // on a vertical side and back on a horizontal one, at their places.
    void SwapFontControls(UINT controlId, DWORD alignment);
    // Runs what the command line asks (the class library's shell commands);
    // FALSE ends the run.
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    // Opens a ".kvd" report or a ".kvn" template as a new report; any other
    // extension opens nothing (FALSE).
    BOOL OpenFile(const CString& path);
    void RunStartupAction();
    // The report wizard, then a new report from its result; TRUE when accepted.
    BOOL NewDocumentWithWizard();
    // Loads the "*.kvt" title-page and "*.kvl" page templates of folder
    // (ending with a backslash) into the template manager; a file that does
    // not load is skipped. Answers how many were installed.
    int InstallTemplates(const std::wstring& folder);
    CPictCollectBar* GetImageGalleryBar();
    void SaveGalleryPlacement();
    // At start: the gallery comes back with the folders the last run left
    // in it, at its stored place, shown or hidden as it was.
    void RestoreGallery();
    void RefreshAllTemplatePanes();
    CZYSPToolbarButton* FindToolbarButton(UINT commandId);
    const KavDefaultFont& GetDefaultFont() const { return m_defaultFont; }
    bool IsOpenLastDocument() const { return m_openLastDocument; }
    void SetOpenLastDocument(bool open) { m_openLastDocument = open; }

    // ---- IKavDocumentHost ----
    CKavPrefs& GetPrefs() override { return *m_prefs; }
    std::unique_ptr<CKavWizardDocument> TakeWizardResult() override;
    std::wstring GetWizardPath() override { return m_wizardTemplatePath; }
    std::wstring GetDefaultAuthor() override;
    std::wstring GetDefaultCompany() override;
    const CZYFormatInfo* GetFileFormats() override { return GetFormatInfo(); }
    PrinterPageSize& GetPrinterPageSize() override { return m_printerPaper; }
    CWnd* GetMainWindow() override { return m_pMainWnd; }
    bool RunPreferencesDialog() override;
    bool RunReportPropertiesDialog(CKavDocProperties& properties, bool& changed, bool& grayscaleChanged) override;
    COleServerItem* CreateEmbeddedItem(CKavDocument&) override { return nullptr; }
    // The multi-select "Open Image" dialog with a preview, in the image
    // folder, which becomes the folder of the first chosen picture.
    bool BrowseForImages(std::vector<std::wstring>& paths) override;
    // The text properties sheet over the fields; false after Cancel.
    bool RunTextProperties(KavTextProperties& fields) override;
    // The document properties sheet over the main window.
    void RunDocumentProperties(CKavDocument& document, int page) override;
    // The document's Print Setup: the program's own, whose printer it reads again.
    void RunPrintSetup() override { OnFilePrintSetup(); }
    int CountSelectedGalleryImages() override;
    bool GetSelectedGalleryImagePaths(std::vector<std::wstring>& paths) override;

protected:
    // ---- Seams that later parts of the program fill ----
    // The modal report wizard: after Finish its document and the template
    // it loaded, and a result other than IDCANCEL; after Cancel IDCANCEL,
    // the wizard's document deleted.
    virtual INT_PTR RunReportWizard(std::unique_ptr<CKavWizardDocument>& result, std::wstring& templatePath);
    // The modal text properties sheet (without Apply) over the two records.
    virtual INT_PTR RunTextPropertiesSheet(TextCharProps& character, TextParaProps& paragraph);
    // The modal start-up dialog: one of StartupChoice, and whether its
    // "do not show again" box was ticked.
    virtual int RunStartupDialog(bool& dontShowAgain);
    // Makes the gallery bar in the main frame at its kept place; null when
    // it cannot be made.
    virtual CPictCollectBar* CreateImageGalleryBar();
    virtual void DeleteImageGalleryBar(CPictCollectBar* bar);
    virtual bool IsGalleryVisible(CPictCollectBar* bar);
    virtual void ShowGallery(CPictCollectBar* bar, bool show);
    virtual void SaveGalleryPlacement(CPictCollectBar* bar);
    // The folder the Add Folder command adds; IDOK with it.
    virtual INT_PTR ChooseGalleryFolder(CString& folder);
    // The folder of the installed templates: the program's DATA folder.
    virtual std::wstring GetDataFolder();
    // The command line start-up reads (the program's, with its name first).
    virtual CString GetStartupCommandLine() { return ::GetCommandLineW(); }
    // Runs a command of the main window (New, Open ...).
    virtual void RunCommand(UINT commandId);
    // Opens a report template as a new document; null when it cannot.
    virtual CDocument* OpenTemplateFile(const CString& path);
    // The modal About box, with the team picture behind its hidden spot.
    virtual void RunAboutBox();
    // Asks for a report template to start from; IDOK with its path.
    virtual INT_PTR ChooseTemplateFile(CString& path);
    // The font-name controls of the toolbars draw names anew.
    virtual void RefreshFontControls();

    afx_msg void OnFileNewWithWizard();
    afx_msg void OnAppAbout();
    afx_msg void OnNewFromTemplate();
    afx_msg void OnProductWebSite();
    afx_msg void OnGetLatestUpdate();
    afx_msg void OnPreferences();
    afx_msg void OnCloseWindow();
    afx_msg void OnUpdateCloseWindow(CCmdUI* cmdUI);
    afx_msg void OnCloseAll();
    afx_msg void OnUpdateCloseAll(CCmdUI* cmdUI);
    afx_msg void OnFilePrintSetup();
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* cmdUI);
    afx_msg void OnViewToolbar(UINT commandId);
    afx_msg void OnUpdateViewToolbar(CCmdUI* cmdUI);
    afx_msg void OnToggleStatusBar();
    afx_msg void OnCustomizeToolbars() { ShowCustomizeSheet(FALSE); }
    afx_msg void OnUpdateToggleStatusBar(CCmdUI* cmdUI);
    // The image gallery's commands.
    afx_msg void OnAddGalleryFolder();
    afx_msg void OnCloseGalleryFolder();
    afx_msg void OnCloseGalleryFolders();
    afx_msg void OnUpdateGalleryFolders(CCmdUI* cmdUI);
    afx_msg void OnViewImageGallery();
    afx_msg void OnUpdateViewImageGallery(CCmdUI* cmdUI);
    afx_msg void OnGallerySelectAll();
    afx_msg void OnUpdateGallerySelectAll(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

    CPictCollectBar* m_galleryBar = nullptr;
    bool m_openLastDocument = false;
    std::unique_ptr<CKavPrefs> m_prefs;
    bool m_galleryShownBeforePreview = false;
    // Held only while the New command after an accepted wizard runs; the
    // new report takes it over (TakeWizardResult).
    std::unique_ptr<CKavWizardDocument> m_pendingWizardDocument;
    std::wstring m_wizardTemplatePath;
    PrinterPageSize m_printerPaper;
    KavDefaultFont m_defaultFont;
    // Printing from the command line: the main window is never shown.
    bool m_keepMainWindowHidden = false;
};

// The running application, or null.
CKavApplication* GetApplication();

// The open dialogs' preview of a picture file: a bitmap the caller owns, or null.
HBITMAP ImageFileToDib(const CString* path, int);

// Runs the open dialog for several files of the given kinds (picture files
// with a preview); false when cancelled.
bool ChooseFilesToOpen(const CZYFormatInfo* formats, int32_t kinds, int32_t defaultKind, bool preview, LPCWSTR title,
                       const std::wstring& folder, CWnd* owner, std::vector<std::wstring>& paths);

// The application's registered window messages, registered with the
// clipboard formats by the program's initialisers before start-up.
struct KavRegisteredIds {
    UINT imageLoaded = 0;   // "IMAGE_ITEM_LOADED__REPL_IMG"
    UINT contextHelp = 0;   // "show_ContextHelp"
};
const KavRegisteredIds& GetKavRegisteredIds();
