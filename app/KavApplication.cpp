/*
 * Holds the application object, which takes the program from its command line to a first document
 * and then serves the application-wide commands. The constructor registers callbacks for
 * documents, help, font preview and template panes, and the destructor takes them back.
 * InitInstance() reads the command line, lets the framework create the frame, then has
 * ProcessShellCommand() open, print or run the start-up choice from m_prefs. New reports are made
 * by sending ID_FILE_NEW; a wizard result waits in m_pendingWizardDocument until
 * TakeWizardResult() collects it during that command. Fonts and templates are loaded in
 * InitializeApp().
 */
#include "app/KavApplication.h"

#include "app/DocProperties.h"
#include "app/KavAboutBox.h"
#include "app/KavEggs.h"
#include "app/KavMainFrame.h"
#include "app/KavPrefDlg.h"
#include "app/KavReportWizard.h"
#include "app/KavStartupDlg.h"
#include "app/TextProperties.h"
#include "resources/QuilletResource.h"
#include "resources/ShellDialogs.h"

#include "framework/AboutDialog.h"
#include "framework/ActiveView.h"
#include "framework/DragInfo.h"
#include "framework/HelpDisplay.h"
#include "framework/StatusBar.h"
#include "framework/View.h"
#include "framework/textpanel/TextPanel.h"

#include "document/commands/BaseDocument.h"
#include "document/files/KavTemplateTags.h"
#include "document/files/XmlSerializer.h"
#include "document/model/Template.h"
#include "document/model/TemplateManager.h"
#include "base/win/PayloadFormats.h"
#include "reportdoc/KavDocument.h"
#include "reportdoc/command/ExportPropDlg.h"

#include "toolkit/appbuttons/QVColorMenuButton.h"
#include "toolkit/appbuttons/QVComboBoxButtons.h"
#include "toolkit/appbuttons/QVFontLists.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/docking/ZYSPDockingControlBar.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "framework/dialogs/FileDialogs.h"
#include "framework/dialogs/QVDialog.h"
#include "base/graphics/FontFaces.h"
#include "base/graphics/GdiPlus.h"
#include "base/images/ImageManager.h"
#include "base/text/PathUtils.h"
#include "base/win/ModuleInfo.h"

#include "classlib/AfxRes.h"
#include "classlib/CommandLineInfo.h"
#include "classlib/Controls.h"
#include "classlib/DC.h"
#include "classlib/Document.h"
#include "classlib/View.h"

#include <algorithm>
#include <cwctype>

namespace {

// Registered before the entry function runs, so that every window and
// clipboard user of the run finds them (the drag formats, the payload
// formats, then the application's own messages).
struct KavRegistrations : KavRegisteredIds {
    // The format functions are called for their effect alone, and their results are dropped. Just
    // the two message numbers are kept; Windows gives the same number for the same string in each
    // process of the session, so these strings must not change.
    KavRegistrations()
    {
        GetDragObjectFormat();
        GetDragIconFormat();
        GetDragInfoFormat();
        GetSectionsClipboardFormat();
        GetPicturesClipboardFormat();
        GetPictureFilesClipboardFormat();
        imageLoaded = ::RegisterWindowMessageW(L"IMAGE_ITEM_LOADED__REPL_IMG");
        contextHelp = ::RegisterWindowMessageW(L"show_ContextHelp");
    }
};
const KavRegistrations registrations;

constexpr UINT kFormatTextToolbarResource = IDR_FORMAT_TEXT_TOOLBAR;
constexpr wchar_t kWorkspaceSection[] = L"Quorvan\\Quillet\\Settings";

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// A dialog's help request: its topic in the help file it names, or in the
// program's own.
void OpenDialogHelp(const QVHelpRequest& request)
{
    ShowHelpTopic(request.topic, L"", request.helpFile.IsEmpty() ? nullptr : request.helpFile.GetString(), nullptr);
}

BOOL FontPreviewOfApplication()
{
    CKavApplication* app = GetApplication();
    // Code may ask for the preview before or after the application object exists; the answer is
    // then TRUE.
    return app ? app->ShowFontNamesInOwnFace() : TRUE;
}

// Called by EnumFontFamiliesExW for each family and character set. It returns 1 on each path
// because 0 would end the enumeration, so a skipped font must return 1 too.
int CALLBACK AddFontFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM)
{
    // Raster fonts do not scale with the page: they are not offered.
    if (!(type & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE)))
        return 1;
    // Windows can set both type bits for one font, so each is translated by itself and the two are
    // combined.
    const uint32_t flags = ((type & TRUETYPE_FONTTYPE) ? uint32_t(kFontTrueType) : 0u) | ((type & DEVICE_FONTTYPE) ? uint32_t(kFontDevice) : 0u);
    SystemFontList::Instance().AddFamily(font->lfFaceName, flags, font->lfCharSet);
    // EnumFontFamiliesExW passes a larger structure that begins with the LOGFONTW, which makes
    // this cast valid. The callback must not be used with an enumeration that passes a bare
    // LOGFONTW.
    const auto* extended = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
    CharsetScriptTable::Instance().SetIfEmpty(font->lfCharSet, extended->elfScript);
    return 1;
}

std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

// The file names in folder matching pattern, as the file system lists them.
std::vector<std::wstring> FilesMatching(const std::wstring& folder, const wchar_t* pattern)
{
    // The folder must end in a backslash, because the pattern is simply appended to it. The result
    // holds bare names without the folder, and is empty when nothing matches or the folder does
    // not exist.
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found = {};
    HANDLE search = ::FindFirstFileW((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already delivered the first entry, so it is handled before the next one
    // is requested.
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

// Loads each matching file into a new Template and hands it to add, which takes ownership. The
// extension has to be four characters in lower case, dot included, because it is compared with the
// last four characters of the lowered name. Files that fail to load are skipped and not counted,
// so one bad file does not stop the rest.
template <class Template, class Add>
int InstallTemplateFiles(const std::wstring& folder, const wchar_t* pattern, const wchar_t* extension,
                         CKavTemplateTags& tags, CKavXmlSerializer& serializer, Add add)
{
    int installed = 0;
    for (const std::wstring& name : FilesMatching(folder, pattern)) {
        // The short-name match also lists longer extensions ("x.kvtx").
        const std::wstring lower = Lower(name);
        // "Cover.KVT" is lowered to "cover.kvt" and passes for ".kvt"; "x.kvtx" ends in "kvtx" and
        // is left out. The length test comes first because the subtraction would wrap around for a
        // shorter name.
        if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, extension) != 0)
            continue;
        auto loaded = std::make_unique<Template>();
        // The template is known by its lower-case name, while the file is opened under the name
        // the file system gave.
        loaded->SetFileName(lower);
        if (!serializer.LoadTemplate((folder + name).c_str(), &tags, loaded.get()))
            continue;
        add(std::move(loaded));
        ++installed;
    }
    return installed;
}

} // namespace

IMPLEMENT_DYNAMIC(CKavApplication, CQVBaseApplication)

BEGIN_MESSAGE_MAP(CKavApplication, CQVBaseApplication)
    ON_COMMAND(ID_NEW_WITH_WIZARD, OnFileNewWithWizard)
    ON_UPDATE_COMMAND_UI(ID_NEW_WITH_WIZARD, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_UPDATE_COMMAND_UI(ID_APP_ABOUT, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_NEW_FROM_TEMPLATE, OnNewFromTemplate)
    ON_UPDATE_COMMAND_UI(ID_NEW_FROM_TEMPLATE, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_PRODUCT_WEB_SITE, OnProductWebSite)
    ON_UPDATE_COMMAND_UI(ID_PRODUCT_WEB_SITE, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_GET_LATEST_UPDATE, OnGetLatestUpdate)
    ON_UPDATE_COMMAND_UI(ID_GET_LATEST_UPDATE, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_PREFERENCES, OnPreferences)
    ON_UPDATE_COMMAND_UI(ID_PREFERENCES, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_CLOSE_WINDOW, OnCloseWindow)
    ON_UPDATE_COMMAND_UI(ID_CLOSE_WINDOW, OnUpdateCloseWindow)
    ON_COMMAND(ID_CLOSE_ALL, OnCloseAll)
    ON_UPDATE_COMMAND_UI(ID_CLOSE_ALL, OnUpdateCloseAll)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND_RANGE(ID_VIEW_FORMAT_TEXT, ID_VIEW_EDIT_TREE, OnViewToolbar)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_FORMAT_TEXT, ID_VIEW_EDIT_TREE, OnUpdateViewToolbar)
    ON_COMMAND(ID_TOGGLE_STATUS_BAR, OnToggleStatusBar)
    ON_COMMAND(ID_CUSTOMIZE_TOOLBARS, OnCustomizeToolbars)
    ON_UPDATE_COMMAND_UI(ID_CUSTOMIZE_TOOLBARS, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_TOGGLE_STATUS_BAR, OnUpdateToggleStatusBar)
    ON_COMMAND(ID_ADD_GALLERY_FOLDER, OnAddGalleryFolder)
    ON_UPDATE_COMMAND_UI(ID_ADD_GALLERY_FOLDER, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_CLOSE_GALLERY_FOLDER, OnCloseGalleryFolder)
    ON_UPDATE_COMMAND_UI(ID_CLOSE_GALLERY_FOLDER, OnUpdateGalleryFolders)
    ON_COMMAND(ID_CLOSE_GALLERY_FOLDERS, OnCloseGalleryFolders)
    ON_UPDATE_COMMAND_UI(ID_CLOSE_GALLERY_FOLDERS, OnUpdateGalleryFolders)
    ON_COMMAND(ID_VIEW_IMAGE_GALLERY, OnViewImageGallery)
    ON_UPDATE_COMMAND_UI(ID_VIEW_IMAGE_GALLERY, OnUpdateViewImageGallery)
    ON_COMMAND(ID_GALLERY_SELECT_ALL, OnGallerySelectAll)
    ON_UPDATE_COMMAND_UI(ID_GALLERY_SELECT_ALL, OnUpdateGallerySelectAll)
END_MESSAGE_MAP()

const KavRegisteredIds& GetKavRegisteredIds()
{
    return registrations;
}

// Returns null when there is no application object or it is of another class, so callers test the
// result before using it.
CKavApplication* GetApplication()
{
    return dynamic_cast<CKavApplication*>(GetQVApplication());
}

// m_prefs is created in the initialiser list because the body already reads the cache size from
// it. The callbacks installed below refer to this object, so each of them needs its counterpart in
// the destructor.
CKavApplication::CKavApplication() : CQVBaseApplication(L"Quillet"), m_prefs(std::make_unique<CKavPrefs>())
{
    SetRegistryBase(kWorkspaceSection);
    ZYSPInstallPopupMenus();
    // Buttons move between bars by Alt-drag at any time, not only in the customise sheet.
    CZYSPToolBar::EnableAltCustomization(TRUE);
    StartupGdiPlus();
    // Auto-hidden panes stay out of the layout until they slide in.
    CZYSPDockingControlBar::m_bHideInAutoHideMode = TRUE;
    // The second argument is the control id by which FindBar() and ToolbarOfCommand() later look
    // the bar up, so the ids must agree in all these places.
    m_toolBarManager.AddToolbar(IDR_MAIN_TOOLBAR, IDW_MAIN_TOOLBAR, IDS_MAIN_TOOLBAR, TRUE, FALSE);
    m_toolBarManager.AddToolbar(IDR_EDIT_TREE_TOOLBAR, IDW_EDIT_TREE_TOOLBAR, IDS_EDIT_TREE_TOOLBAR, TRUE, FALSE);
    m_toolBarManager.AddToolbar(IDR_FORMAT_TEXT_TOOLBAR, IDW_FORMAT_TEXT_TOOLBAR, IDS_FORMAT_TEXT_TOOLBAR, TRUE, FALSE);
    GetImageManager().SetCacheLimits(static_cast<uint32_t>(m_prefs->imageCacheKb));
    KavSetDocumentHost(this);
    SetFontPreviewQuery(FontPreviewOfApplication);
    SetHelpOpener(OpenDialogHelp);
    CKavTemplateManager::Instance().SetPanesRefresher([this] { RefreshAllTemplatePanes(); });
}

CKavApplication::~CKavApplication()
{
    // ExitApp() normally deletes the bar first and sets the pointer to null; this covers a run
    // that ends without it and cannot delete the bar twice.
    if (m_galleryBar) {
        DeleteImageGalleryBar(m_galleryBar);
        m_galleryBar = nullptr;
    }
    CKavTemplateManager::Instance().SetPanesRefresher({});
    SetFontPreviewQuery(nullptr);
    // The help opener and the document host are cleared only if they are still the ones set by the
    // constructor, so a replacement installed since then stays in place.
    if (GetHelpOpener() == OpenDialogHelp)
        SetHelpOpener(nullptr);
    if (KavGetDocumentHost() == this)
        KavSetDocumentHost(nullptr);
    // Released by hand because members are otherwise destroyed after the destructor's body, and so
    // after ShutdownGdiPlus(); GDI+ objects must be gone before it shuts down.
    m_pendingWizardDocument.reset();
    ShutdownGdiPlus();
}

// FALSE tells the message loop not to start another round of idle work after this message. Without
// the first test, each blink of the text caret would update the state of the commands.
BOOL CKavApplication::IsIdleMessage(MSG* pMsg)
{
    if (pMsg && CQVTextPanel::IsBlinkTick(*pMsg))
        return FALSE;
    // A key's release changes nothing a command's state depends on: the
    // press and its character already started an idle update, and a second
    // one for each key typed took as long again over every bar's commands.
    if (pMsg && pMsg->message == WM_KEYUP)
        return FALSE;
    return CQVBaseApplication::IsIdleMessage(pMsg);
}

BOOL CKavApplication::InitInstance()
{
    // The command line is read before the framework shows the main window,
    // so that printing from it never shows the window.
    CCommandLineInfo info;
    AfxParseCommandLine(info, GetStartupCommandLine().GetString());
    m_keepMainWindowHidden =
        info.m_nShellCommand == CCommandLineInfo::FilePrint || info.m_nShellCommand == CCommandLineInfo::FilePrintTo;
    if (m_keepMainWindowHidden)
        m_nCmdShow = SW_HIDE;
    if (!CQVBaseApplication::InitInstance())
        return FALSE;
    // These steps need a successful base start, which also creates the main frame. The gallery is
    // not restored when printing, since the window stays hidden.
    GetImageManager().InitializeLibrary();
    m_printerPaper.width = GetPageMetrics().paperWidth;
    m_printerPaper.height = GetPageMetrics().paperHeight;
    if (!m_keepMainWindowHidden)
        RestoreGallery();
    // CreateMainFrame() puts the frame into queueing mode, so DDE requests that arrive during
    // start-up wait until here, when the image library and gallery are ready.
    if (auto* frame = DYNAMIC_DOWNCAST(CQVMainFrame, m_pMainWnd))
        frame->ExecuteQueuedDdeCommands();
    m_pMainWnd->DragAcceptFiles(TRUE);
    return ProcessShellCommand(info);
}

// ---- Start-up ----

BOOL CKavApplication::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!m_pMainWnd) {
            RunStartupAction();
            return FALSE;
        }
        m_nCmdShow = SW_SHOWNORMAL;
        RunStartupAction();
        return TRUE;
    // The result of OpenFile() is ignored, so the program stays open with its main window even
    // when the file could not be opened.
    case CCommandLineInfo::FileOpen:
        m_nCmdShow = SW_SHOWNORMAL;
        OpenFile(info.m_strFileName);
        return TRUE;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        m_nCmdShow = SW_HIDE;
        if (OpenFile(info.m_strFileName) && m_pMainWnd) {
            // The handler of the print command can find the command line here. SendMessage returns
            // only after the handler has finished, so the pointer to the caller's local object is
            // valid for exactly that time and is cleared afterwards.
            m_pCmdInfo = &info;
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
            m_pCmdInfo = nullptr;
        }
        return FALSE;
    case CCommandLineInfo::FileDDE:
        m_pCmdInfo = nullptr;
        m_nCmdShow = SW_SHOWNORMAL;
        return TRUE;
    case CCommandLineInfo::AppUnregister: {
        const BOOL removed = Unregister();
        // An embedded run gets no message box. The quit message posted afterwards ends the message
        // loop that the TRUE result lets start.
        if (!info.m_bRunEmbedded)
            AfxMessageBox(removed ? AFX_IDP_UNREG_DONE : AFX_IDP_UNREG_FAILURE, MB_OK);
        ::PostQuitMessage(0);
        return TRUE;
    }
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::FileNothing:
    default:
        return TRUE;
    }
}

// Chooses the way to open a file by its extension, in any letter case. "kvd" opens as a document
// and gives TRUE whatever the framework's open returns; "kvn" opens as a template and becomes an
// untitled report; others give FALSE.
BOOL CKavApplication::OpenFile(const CString& path)
{
    const std::wstring text = path.GetString();
    const size_t dot = text.find_last_of(L'.');
    const size_t slash = text.find_last_of(L"\\/");
    // A dot before the last separator belongs to a folder: in "C:\my.docs\report" the dot is at 5
    // and the last backslash at 10, so the file has no extension and is refused.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return FALSE;
    const std::wstring extension = Lower(text.substr(dot + 1));
    if (extension == L"kvd") {
        OpenDocumentFile(path.GetString());
        return TRUE;
    }
    if (extension == L"kvn") {
        CDocument* document = OpenTemplateFile(path);
        if (!document)
            return FALSE;
        if (auto* report = dynamic_cast<CKavDocument*>(document))
            report->MakeUntitled();
        return TRUE;
    }
    return FALSE;
}

// Turns the preferred start-up mode into a command. kStartDefaultTemplate has no case of its own
// and takes the default branch, which makes a new document.
void CKavApplication::RunStartupAction()
{
    switch (m_prefs->startUpMode) {
    case CKavPrefs::kStartWizard:
        // The mode is read a second time because it may change while the wizard runs. It was
        // kStartWizard on entry, so after a cancel a new document is made only if the mode has
        // become kStartDefaultTemplate in the meantime.
        if (!NewDocumentWithWizard() && m_prefs->startUpMode == CKavPrefs::kStartDefaultTemplate)
            RunCommand(ID_FILE_NEW);
        break;
    case CKavPrefs::kStartBrowseTemplate:
        RunCommand(ID_NEW_FROM_TEMPLATE);
        break;
    case CKavPrefs::kStartLastDocument:
        // Set before the command is run, because the command's handler does its work before
        // RunCommand() returns.
        m_openLastDocument = true;
        RunCommand(ID_FILE_OPEN);
        break;
    case CKavPrefs::kStartDialog: {
        bool dontShowAgain = false;
        switch (RunStartupDialog(dontShowAgain)) {
        case kChoiceNew:
            RunCommand(ID_FILE_NEW);
            break;
        case kChoiceWizard:
            NewDocumentWithWizard();
            break;
        case kChoiceTemplate:
            RunCommand(ID_NEW_FROM_TEMPLATE);
            break;
        case kChoiceOpen:
            RunCommand(ID_FILE_OPEN);
            break;
        default:
            break;
        }
        // Affects later starts only, since the choice made in the dialog has been carried out by
        // now; from then on RunStartupAction() goes straight to a new document.
        if (dontShowAgain)
            m_prefs->startUpMode = CKavPrefs::kStartDefaultTemplate;
        break;
    }
    default:
        RunCommand(ID_FILE_NEW);
        break;
    }
}

// Runs the wizard, parks its document and template path in members, and sends ID_FILE_NEW so that
// the new report can collect them. FALSE means the user cancelled; TRUE means the wizard was
// completed, not that a report took the result.
BOOL CKavApplication::NewDocumentWithWizard()
{
    // The rich edit library must be loaded before a dialog with such a control is created,
    // otherwise Windows cannot create the control and the dialog does not open.
    AfxInitRichEdit2();
    std::unique_ptr<CKavWizardDocument> result;
    std::wstring templatePath;
    if (RunReportWizard(result, templatePath) == IDCANCEL)
        return FALSE;
    m_pendingWizardDocument = std::move(result);
    m_wizardTemplatePath = templatePath;
    RunCommand(ID_FILE_NEW);
    // A result no new report took over goes here.
    m_pendingWizardDocument.reset();
    return TRUE;
}

INT_PTR CKavApplication::RunReportWizard(std::unique_ptr<CKavWizardDocument>& result, std::wstring& templatePath)
{
    CKavReportWizard wizard(L"", nullptr, 0);
    const INT_PTR answer = wizard.DoModal();
    // The tree the wizard still points into goes with its document.
    wizard.m_currentSection = nullptr;
    // Taken out after a cancel as well. The local is declared after the wizard, so it is destroyed
    // before it; this is why the wizard's section pointer has to be cleared first. The result and
    // templatePath stay untouched on cancel.
    std::unique_ptr<CKavWizardDocument> document = wizard.TakeDocument();
    if (answer == IDCANCEL)
        return IDCANCEL;
    result = std::move(document);
    templatePath = wizard.GetTemplatePath();
    return answer;
}

int CKavApplication::RunStartupDialog(bool& dontShowAgain)
{
    CKavStartupDlg dialog;
    dialog.DoModal();
    // Esc closes without a choice of its own: the last button the mouse was
    // over, or a new document, is what the user gets.
    dontShowAgain = dialog.IsChecked();
    return dialog.GetChoice();
}

// Sends the command through the main window so that it follows the usual routing, or straight to
// the application's own handlers while no window exists. Both ways finish the command before
// returning, and NewDocumentWithWizard() relies on that.
void CKavApplication::RunCommand(UINT commandId)
{
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
        m_pMainWnd->SendMessage(WM_COMMAND, commandId);
    else
        OnCmdMsg(commandId, CN_COMMAND, nullptr, nullptr);
}

// Hands ownership to the caller and leaves the member empty, so a second call gives null.
std::unique_ptr<CKavWizardDocument> CKavApplication::TakeWizardResult()
{
    return std::move(m_pendingWizardDocument);
}

// ---- Start-up data ----

void CKavApplication::InitializeApp()
{
    CQVBaseApplication::InitializeApp();
    // The constructor set these limits from freshly created preferences; they are applied again
    // once the base class has done its part of the start-up.
    GetImageManager().SetCacheLimits(static_cast<uint32_t>(m_prefs->imageCacheKb));
    EnumerateFonts();
    InstallTemplates(GetDataFolder());
}

std::wstring CKavApplication::GetDataFolder()
{
    // The closing backslash is required: InstallTemplates() appends patterns and file names
    // directly to this path.
    return GetModuleFolder() + L"DATA\\";
}

// Returns how many templates were loaded from both kinds of file: two from .kvt and three from
// .kvl give 5. Without a tag table nothing can be parsed, so it returns 0 before looking at the
// folder.
int CKavApplication::InstallTemplates(const std::wstring& folder)
{
    CKavTemplateTags tags;
    if (!tags.BuildTagTable())
        return 0;
    CKavXmlSerializer serializer;
    CKavTemplateManager& manager = CKavTemplateManager::Instance();
    int installed = InstallTemplateFiles<CKavTitlePageTemplate>(
        folder, L"*.kvt", L".kvt", tags, serializer,
        [&](std::unique_ptr<CKavTitlePageTemplate> loaded) { manager.AddTitlePageTemplate(std::move(loaded)); });
    installed += InstallTemplateFiles<CKavPageTemplate>(
        folder, L"*.kvl", L".kvl", tags, serializer,
        [&](std::unique_ptr<CKavPageTemplate> loaded) { manager.AddPageTemplate(std::move(loaded)); });
    return installed;
}

void CKavApplication::EnumerateFonts()
{
    LOGFONTW wanted = {};
    // DEFAULT_CHARSET with an empty face name makes Windows report each family in each character
    // set, so AddFontFamily() can see the same name several times.
    wanted.lfCharSet = DEFAULT_CHARSET;
    CDC printer;
    HDC screen = nullptr;
    HDC device = nullptr;
    // The printer's fonts are preferred and the screen is the fallback. Only the fallback sets the
    // screen variable, which therefore also tells whether a DC has to be released; the printer DC
    // is freed by its CDC object.
    if (CreatePrinterDC(printer) && printer.GetSafeHdc())
        device = printer.GetSafeHdc();
    else
        device = screen = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(device, &wanted, AddFontFamily, 0, 0);
    if (screen)
        ::ReleaseDC(nullptr, screen);
    // Looked up after the enumeration, since the list it searches is filled by that call.
    m_defaultFont.name = L"Arial";
    m_defaultFont.entry = SystemFontList::Instance().Find(L"Arial");
    SetFontLists(GetDocumentFonts(), &SystemFontList::Instance());
}

// ---- Settings ----

void CKavApplication::SaveSettings()
{
    // The key comes from the same string resource that LoadSettings() uses; the two must stay
    // equal or saved preferences would not be found again.
    m_prefs->Save(LoadText(kKavSettingsKeyStringId).GetString());
}

void CKavApplication::LoadSettings()
{
    m_prefs->Load(LoadText(kKavSettingsKeyStringId).GetString());
}

void CKavApplication::SetSettingsPath()
{
    SetRegistryBase(kWorkspaceSection);
}

// Picks the default settings for the current screen. If the display mode cannot be read, the width
// counts as 0 and the 800 set is chosen.
WORD CKavApplication::GetDefaultSettingsResource()
{
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    if (!::EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode))
        mode.dmPelsWidth = 0;
    return DefaultSettingsForWidth(mode.dmPelsWidth);
}

// The limit itself belongs to the smaller set: 800 gives the 800 resource, 801 and 1920 give the
// 1024 one.
WORD CKavApplication::DefaultSettingsForWidth(DWORD width)
{
    return width > 800 ? IDR_DEFAULT_SETTINGS_1024 : IDR_DEFAULT_SETTINGS_800;
}

// The gallery bar goes before the base class shuts down, and the cleared pointer keeps the
// destructor from deleting it again.
void CKavApplication::ExitApp()
{
    if (m_galleryBar) {
        DeleteImageGalleryBar(m_galleryBar);
        m_galleryBar = nullptr;
    }
    CQVBaseApplication::ExitApp();
}

// ---- Main frame and bars ----

CFrameWnd* CKavApplication::CreateMainFrame()
{
    auto* frame = new CKavMainFrame;   // deletes itself with its window
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr))
        return nullptr;
    // Requests are held back from the moment the frame exists; InitInstance() runs them when it
    // has finished its own steps.
    frame->SetQueueingDde(true);
    // The frame's stored placement chose how to show it; printing keeps it hidden.
    if (m_keepMainWindowHidden)
        m_nCmdShow = SW_HIDE;
    return frame;
}

void CKavApplication::GetSplashBitmap(UINT& firstId, UINT& bitmapId)
{
    firstId = bitmapId = IDB_SPLASH;
}

UINT CKavApplication::GetAboutBitmap()
{
    return IDB_ABOUT;
}

// Builds the help folder below the program's folder with a closing backslash, adding the separator
// between them only when it is absent. The path stays empty if the program's folder is unknown.
void CKavApplication::GetHelpPath(CString& path)
{
    path = GetModuleFolder().c_str();
    if (path.IsEmpty())
        return;
    if (path[path.GetLength() - 1] != L'\\')
        path += L'\\';
    path += LoadText(IDS_HELP_FOLDER);
    path += L'\\';
}

// Describes two panes: the first is 220 wide and the second stretches over the remaining width.
// FALSE for other indexes tells the caller there is no such pane.
BOOL CKavApplication::GetStatusPaneInfo(int index, UINT& id, UINT& style, int& width)
{
    switch (index) {
    case 0:
        id = 0;
        style = 0;
        width = 220;
        return TRUE;
    case 1:
        id = 0;
        style = SBPS_STRETCH;
        width = 300;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CKavApplication::ShowFontNamesInOwnFace()
{
    return m_prefs->wysiwygFontList ? TRUE : FALSE;
}

// A reset brings back the plain buttons of the toolbar resource, so the font, size and colour
// controls have to be put in their place again. Other bars have no such controls and return at
// once.
void CKavApplication::OnToolbarReset(UINT resourceId)
{
    if (resourceId != kFormatTextToolbarResource)
        return;
    CZYSPToolBar* bar = m_toolBarManager.FindBar(IDW_FORMAT_TEXT_TOOLBAR);
    if (!bar)
        return;
    bar->ReplaceButton(kQVFontNameCommand,
                       CQVFontNameComboBoxButton(kQVFontNameCommand, CQVFontNameComboBoxButton::kStyle,
                                                 CQVFontNameComboBoxButton::kWidth),
                       TRUE);
    bar->ReplaceButton(kQVFontSizeCommand,
                       CQVFontSizeComboBoxButton(kQVFontSizeCommand, CBS_DROPDOWN, CQVFontSizeComboBoxButton::kWidth),
                       TRUE);
    CColorMenuButton color(kQVTextColorCommand, L"", nullptr);
    color.EnableOtherButton(LoadText(IDS_MORE_COLOR).GetString(), TRUE, TRUE);
    color.SetMenuOnly(TRUE);
    bar->ReplaceButton(kQVTextColorCommand, color, TRUE);
    // Comes last because it works on the font buttons just put in, adapting them to the bar's
    // current alignment.
    SwapFontControls(static_cast<UINT>(bar->GetDlgCtrlID()), bar->GetCurrentAlignment());
}

void CKavApplication::OnAfterLoadState()
{
    CQVBaseApplication::OnAfterLoadState();
    // A menu button's stored form keeps no menu-only flag: the restored
    // text-colour buttons get it back, so that a click on one opens its
    // colours after a restart as it did on the first start.
    for (int i = 0; CZYSPToolBar* bar = m_toolBarManager.GetBar(i); ++i)
        for (int b = 0; b < bar->GetCount(); ++b)
            if (auto* color = dynamic_cast<CColorMenuButton*>(bar->GetButton(b)))
                color->SetMenuOnly(TRUE);
}

void CKavApplication::SwapFontControls(UINT controlId, DWORD alignment)
{
    if (CZYSPToolBar* bar = m_toolBarManager.FindBar(controlId))
        ReplaceFontButtonsForAlignment(*bar, alignment);
}

// Searches the bars in manager order and returns the first match, so a command present on two bars
// gives the button of the earlier one. Null means that no bar has it.
CZYSPToolbarButton* CKavApplication::FindToolbarButton(UINT commandId)
{
    for (int i = 0; CZYSPToolBar* bar = m_toolBarManager.GetBar(i); ++i) {
        for (int b = 0; b < bar->GetCount(); ++b) {
            CZYSPToolbarButton* button = bar->GetButton(b);
            if (button && button->m_nID == commandId)
                return button;
        }
    }
    return nullptr;
}

// ---- Gallery ----

CPictCollectBar* CKavApplication::GetImageGalleryBar()
{
    // Created on first use. The application keeps ownership, and callers must not delete the bar;
    // other methods test the member itself so that they do not create a gallery nobody asked for.
    if (!m_galleryBar)
        m_galleryBar = CreateImageGalleryBar();
    return m_galleryBar;
}

void CKavApplication::SaveGalleryPlacement()
{
    if (m_galleryBar)
        SaveGalleryPlacement(m_galleryBar);
}

void CKavApplication::ShowApplicationBars(CFrameWnd*, BOOL show)
{
    if (!m_galleryBar)
        return;
    if (!show) {
        // Remembers whether the user had the gallery open, so that the matching call with show set
        // restores it only in that case. Calls have to alternate: a second hide would record the
        // already hidden state.
        m_galleryShownBeforePreview = IsGalleryVisible(m_galleryBar);
        ShowGallery(m_galleryBar, false);
    } else if (m_galleryShownBeforePreview) {
        ShowGallery(m_galleryBar, true);
    }
}

void CKavApplication::RefreshAllTemplatePanes()
{
    // The framework keeps the position of this walk, as GetNextDocument() takes no argument, so
    // nothing inside the loop may start another walk over the documents.
    for (CQVDocument* document = GetFirstDocument(); document; document = GetNextDocument()) {
        if (auto* report = dynamic_cast<CKavDocument*>(document))
            report->RefreshTemplatesPane();
    }
}

// ---- Document host ----

std::wstring CKavApplication::GetDefaultAuthor()
{
    std::wstring owner;
    GetRegisteredOwner(&owner, nullptr);
    return owner;
}

std::wstring CKavApplication::GetDefaultCompany()
{
    std::wstring organization;
    GetRegisteredOwner(nullptr, &organization);
    return organization;
}

// Copies the fields into the sheet's two structures, runs the sheet and copies the values back
// together with a changed flag for each, so the caller can apply only what the user touched. On
// cancel it returns false and leaves the fields as they were.
bool CKavApplication::RunTextProperties(KavTextProperties& fields)
{
    TextCharProps character;
    character.color = fields.color;
    character.font = fields.faceName;
    character.size = fields.size;
    character.bold = fields.bold ? 1 : 0;
    character.italic = fields.italic ? 1 : 0;
    character.underline = fields.underline ? 1 : 0;
    TextParaProps paragraph;
    paragraph.alignment = BYTE(fields.alignment);
    paragraph.firstLineIndent = fields.firstLineIndent;
    paragraph.leftIndent = fields.leftIndent;
    paragraph.rightIndent = fields.rightIndent;
    if (RunTextPropertiesSheet(character, paragraph) != IDOK)
        return false;
    fields.color = character.color;
    fields.faceName = character.font;
    // Just the low 16 bits are the size: 0x1000C comes back as 12.
    fields.size = character.size & 0xFFFF;
    // The sheet's value is a number and not a plain flag; anything other than 1 counts as off
    // here, and the changed flag below has to be read with it.
    fields.bold = character.bold == 1;
    fields.italic = character.italic == 1;
    fields.underline = character.underline == 1;
    fields.colorChanged = character.colorChanged != 0;
    fields.faceChanged = character.fontChanged != 0;
    fields.sizeChanged = character.sizeChanged != 0;
    fields.boldChanged = character.boldChanged != 0;
    fields.italicChanged = character.italicChanged != 0;
    fields.underlineChanged = character.underlineChanged != 0;
    fields.alignment = paragraph.alignment;
    fields.firstLineIndent = float(paragraph.firstLineIndent);
    fields.leftIndent = float(paragraph.leftIndent);
    fields.rightIndent = float(paragraph.rightIndent);
    fields.alignmentChanged = paragraph.alignmentChanged != 0;
    fields.firstLineChanged = paragraph.firstLineChanged != 0;
    fields.leftIndentChanged = paragraph.leftChanged != 0;
    fields.rightIndentChanged = paragraph.rightChanged != 0;
    return true;
}

INT_PTR CKavApplication::RunTextPropertiesSheet(TextCharProps& character, TextParaProps& paragraph)
{
    CTextProperties sheet(character, paragraph, LoadText(IDS_TEXT_PROPERTIES).GetString(), nullptr, 0);
    // Removes the Apply button, since the values are copied back only after the sheet closes with
    // OK. The flag has an effect only if set before DoModal().
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    return sheet.DoModal();
}

void CKavApplication::RunDocumentProperties(CKavDocument& document, int page)
{
    RunDocumentPropertiesSheet(document, m_pMainWnd, page);
}

bool CKavApplication::RunReportPropertiesDialog(CKavDocProperties& properties, bool& changed, bool& grayscaleChanged)
{
    return RunExportPropDlg(properties, *m_prefs, m_pMainWnd, changed, grayscaleChanged);
}

// ---- Commands ----

void CKavApplication::OnFileNewWithWizard()
{
    NewDocumentWithWizard();
}

void CKavApplication::OnUpdateAlwaysEnabled(CCmdUI* cmdUI)
{
    cmdUI->Enable(TRUE);
}

namespace {

// The message map sends a whole range of ids to the toolbar handlers, so an id inside it may
// belong to no bar; 0 tells them to do nothing.
UINT ToolbarOfCommand(UINT commandId)
{
    switch (commandId) {
    case ID_VIEW_MAIN_TOOLBAR:
        return IDW_MAIN_TOOLBAR;
    case ID_VIEW_EDIT_TREE:
        return IDW_EDIT_TREE_TOOLBAR;
    case ID_VIEW_FORMAT_TEXT:
        return IDW_FORMAT_TEXT_TOOLBAR;
    default:
        return 0;
    }
}

} // namespace

void CKavApplication::OnViewToolbar(UINT commandId)
{
    if (const UINT bar = ToolbarOfCommand(commandId))
        m_toolBarManager.ToggleBar(bar);
}

void CKavApplication::OnUpdateViewToolbar(CCmdUI* cmdUI)
{
    const UINT barId = ToolbarOfCommand(cmdUI->m_nID);
    CZYSPToolBar* bar = barId ? m_toolBarManager.FindBar(barId) : nullptr;
    if (!bar)
        return;
    cmdUI->Enable(TRUE);
    // The check mark follows the window's real state, so it is right even when the bar was closed
    // by other means than this command.
    cmdUI->SetCheck(bar->IsWindowVisible() ? 1 : 0);
}

void CKavApplication::OnToggleStatusBar()
{
    ToggleStatusBar();
}

void CKavApplication::OnUpdateToggleStatusBar(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_statusBar != nullptr);
    cmdUI->SetCheck(IsStatusBarVisible() ? 1 : 0);
}

// ---- Application commands ----

namespace {

constexpr int32_t kReportTemplateKind = 0x4000;

}  // namespace

void CKavApplication::OnAppAbout()
{
    RunAboutBox();
}

void CKavApplication::RunAboutBox()
{
    // This is a reference to settings the framework shares, so the colours outlast this dialog.
    // They are set before the dialog object is constructed.
    QVAboutSettings& settings = GetAboutSettings();
    settings.pictureBackground = 0xC37C00;
    settings.textColor = 0;
    CKavAboutBox dialog;
    dialog.SetEggsHelper(std::make_unique<CKavEggs>());
    dialog.m_productName = LoadText(IDS_PRODUCT);
    dialog.m_productAddress = LoadText(IDS_PRODUCT_URL);
    dialog.m_companyName = LoadText(IDS_COMPANY);
    dialog.m_companyAddress = LoadText(IDS_COMPANY_URL);
    dialog.DoModal();
}

// OK without a selected file is treated like Cancel. The path is written only on IDOK, with the
// first file of the selection.
INT_PTR CKavApplication::ChooseTemplateFile(CString& path)
{
    CQVImportFileDialog dialog(GetFileFormats(), kReportTemplateKind, kReportTemplateKind, nullptr, false, nullptr,
                               false, m_pMainWnd);
    dialog.SetInitialFolder(m_prefs->GetTemplateFolder().c_str());
    const INT_PTR result = dialog.DoModal();
    CStringList paths;
    if (result != IDOK || dialog.GetSelectedPaths(paths) == 0)
        return IDCANCEL;
    path = paths.GetHead();
    return IDOK;
}

void CKavApplication::OnNewFromTemplate()
{
    CString path;
    if (ChooseTemplateFile(path) != IDOK)
        return;
    auto* report = dynamic_cast<CKavDocument*>(OpenTemplateFile(path));
    if (!report)
        return;
    // Reached only when the template really opened as a report, so a cancelled choice or a failed
    // load leaves the remembered folder alone.
    report->MakeUntitled();
    std::wstring folder = GetPathFolder(path.GetString());
    if (folder.empty())
        return;
    // The stored folder ends in one backslash whether or not GetPathFolder() supplied it.
    if (folder.back() != L'\\')
        folder += L'\\';
    m_prefs->SetTemplateFolder(folder);
}

void CKavApplication::OnProductWebSite()
{
    OpenUrl(LoadText(IDS_PRODUCT_URL));
}

void CKavApplication::OnGetLatestUpdate()
{
    OpenUrl(LoadText(IDS_UPDATE_URL));
}

bool CKavApplication::RunPreferencesDialog()
{
    CKavPrefDlg dialog(*m_prefs);
    return dialog.DoModal() == IDOK;
}

void CKavApplication::OnPreferences()
{
    // The dialog works on m_prefs directly, so the old value has to be saved first. The font
    // controls are refreshed only when this one setting differs afterwards, whichever button
    // closed the dialog.
    const BOOL ownFace = ShowFontNamesInOwnFace();
    RunPreferencesDialog();
    if (ShowFontNamesInOwnFace() != ownFace)
        RefreshFontControls();
}

void CKavApplication::RefreshFontControls()
{
    RefreshFonts(FALSE);
}

void CKavApplication::OnCloseWindow()
{
    if (CQVView* view = GetActiveQVView()) {
        // Goes through the frame's own close handling, as if the user had closed the window, so
        // the document can still ask about unsaved changes.
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->SendMessage(WM_CLOSE);
    }
}

void CKavApplication::OnUpdateCloseWindow(CCmdUI* cmdUI)
{
    cmdUI->Enable(GetActiveQVView() != nullptr);
}

namespace {

// Collects the reports into a vector and finishes the framework's walk first, so that callers can
// run code on each report without disturbing the walk's position. Documents of other classes are
// left out.
std::vector<CKavDocument*> OpenReports(CQVBaseApplication& app)
{
    std::vector<CKavDocument*> reports;
    for (CQVDocument* document = app.GetFirstDocument(); document; document = app.GetNextDocument()) {
        if (auto* report = dynamic_cast<CKavDocument*>(document))
            reports.push_back(report);
    }
    return reports;
}

// Uses the document's first view; null when it has no view or the view has no parent frame.
CFrameWnd* FrameOfDocument(CDocument& document)
{
    POSITION pos = document.GetFirstViewPosition();
    CView* view = pos ? document.GetNextView(pos) : nullptr;
    return view ? view->GetParentFrame() : nullptr;
}

}  // namespace

void CKavApplication::OnCloseAll()
{
    // All reports are asked before one is closed: with three open, a refusal by the third leaves
    // the first two open as well.
    const std::vector<CKavDocument*> reports = OpenReports(*this);
    if (reports.empty())
        return;
    // Each report is asked with its own frame: asked with another one it
    // would agree without offering to save, and its changes would be lost.
    for (CKavDocument* report : reports) {
        if (!report->CanCloseFrame(FrameOfDocument(*report)))
            return;
    }
    CloseAllDocuments(FALSE);
}

void CKavApplication::OnUpdateCloseAll(CCmdUI* cmdUI)
{
    cmdUI->Enable(!OpenReports(*this).empty());
}

void CKavApplication::OnFilePrintSetup()
{
    CWinApp::OnFilePrintSetup();
    // The dialog may have changed the printer or the paper, so the defaults are read again; this
    // also happens after a cancel, because the dialog's result is not available here.
    InitPrinterDefaults(FALSE);
}
