/*
 * Ties the toolbar manager, status bar, document manager and settings locations to one application
 * object, and turns version texts and links into numbers and shell calls. The constructor installs
 * two free functions as hooks for the settings folder and the registry key stack; they look up the
 * running application when called, and the destructor removes them. The base class's InitInstance
 * calls InitializeApp once the main frame exists, and its ExitInstance calls ExitApp. Links and
 * programs are opened through ShellOpen, where an installed handler replaces ShellExecuteW.
 */
#include "framework/BaseApplication.h"

#include "framework/DocManager.h"
#include "framework/Document.h"
#include "framework/HelpDisplay.h"
#include "framework/StatusBar.h"

#include "classlib/AfxRes.h"

#include "base/io/FileHelpers.h"
#include "base/io/FormatInfo.h"
#include "base/text/TextScan.h"
#include "base/win/FrameworkServices.h"
#include "base/win/ModuleInfo.h"
#include "toolkit/frames/ZYSPMDIFrameWnd.h"

#include <shellapi.h>

#include <climits>
#include <cstdarg>
#include <vector>

IMPLEMENT_DYNAMIC(CQVBaseApplication, CQVBaseWinApplication)

BEGIN_MESSAGE_MAP(CQVBaseApplication, CQVBaseWinApplication)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_UPDATE_COMMAND_UI(ID_HELP, OnUpdateHelp)
END_MESSAGE_MAP()

namespace {

constexpr int kMaxStatusPanes = 32;

// Without a running framework application this answers the plain application-data folder.
// Otherwise it passes TRUE, so asking for the folder also makes it.
std::wstring ApplicationSettingsFolder()
{
    CQVBaseApplication* app = GetQVApplication();
    if (!app)
        return GetLocalAppDataFolder();
    CString folder;
    app->GetSettingsFolder(folder, TRUE);
    return folder.GetString();
}

RegistryKeyStack* ApplicationKeyStack()
{
    CQVBaseApplication* app = GetQVApplication();
    return app ? &app->GetRegistry() : nullptr;
}

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

CQVBaseApplication::CQVBaseApplication(LPCWSTR appName) : CQVBaseWinApplication(appName)
{
    // Read while the program starts; the class is still being built, so the
    // read is this layer's own.
    ReadPrinterInBackground([this] { CQVBaseWinApplication::InitPrinterDefaults(TRUE); });
    m_instanceStamp = ::GetCurrentProcessId();
    SetSettingsFolderSource(ApplicationSettingsFolder);
    QVSetAppKeyStackAccessor(ApplicationKeyStack);
}

CQVBaseApplication::~CQVBaseApplication()
{
    // The background read started in the constructor captures this, so it has to end before any
    // member goes away.
    WaitForPrinterRead();
    m_toolBarManager.SaveSettings();
    // Only the bar that is still the shared one is deleted here; a pointer that differs from it is
    // just dropped.
    if (m_statusBar && m_statusBar == GetQVStatusBar())
        DeleteQVStatusBar();
    m_statusBar = nullptr;
    delete m_formatInfo;
    m_formatInfo = nullptr;
    // The hooks go last, so they are still in place while the toolbar settings are saved above.
    SetSettingsFolderSource(nullptr);
    QVSetAppKeyStackAccessor(nullptr);
}

BOOL CQVBaseApplication::OnIdle(LONG lCount)
{
    OnAppIdle();
    return CQVBaseWinApplication::OnIdle(lCount);
}

void CQVBaseApplication::InitializeApp()
{
    // The document manager is made before AddDocTemplates, so that the templates have a manager to
    // join. Derived classes replace it through CreateDocManager.
    LoadSettings();
    m_pDocManager = CreateDocManager();
    AddDocTemplates();
}

void CQVBaseApplication::ExitApp()
{
    SaveSettings();
}

void CQVBaseApplication::OnMainFrameCreate(CZYSPMDIFrameWnd* frame)
{
    OnBeforeCreateToolbars(frame);
    m_toolBarManager.CreateToolbars(frame);
    OnAfterCreateToolbars();
}

// GetKeyState is negative while the key is down. With the default resource id of 0, ResetSettings
// can still delete the stored state but imports no script afterwards.
void CQVBaseApplication::GetSettingsResetRequest(BOOL& ctrlHeld, WORD& resourceId, BOOL& clearOnly)
{
    ctrlHeld = ::GetKeyState(VK_CONTROL) < 0;
    resourceId = GetDefaultSettingsResource();
    clearOnly = FALSE;
}

BOOL CQVBaseApplication::CreateStatusBar(CFrameWnd* frame)
{
    // Cleared first, so that a failed creation does not leave the pointer to an earlier bar.
    m_statusBar = nullptr;
    CQVStatusBar* bar = nullptr;
    if (!CreateQVStatusBar(frame, bar))
        return FALSE;
    m_statusBar = bar;
    std::vector<UINT> ids;
    std::vector<UINT> styles;
    std::vector<int> widths;
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    // The next index is the number of panes gathered so far, which keeps the three lists parallel.
    // GetStatusPaneInfo ends the loop with FALSE; the limit stops an override that never does.
    while (static_cast<int>(ids.size()) < kMaxStatusPanes && GetStatusPaneInfo(static_cast<int>(ids.size()), id, style, width)) {
        ids.push_back(id);
        styles.push_back(style);
        widths.push_back(width);
    }
    if (!bar->SetIndicators(ids.data(), static_cast<int>(ids.size())))
        return FALSE;
    // SetIndicators has to come first: it makes the panes that are addressed by index here.
    for (size_t i = 0; i < ids.size(); ++i)
        bar->SetPaneInfo(static_cast<int>(i), ids[i], styles[i], widths[i]);
    return TRUE;
}

CZYFormatInfo* CQVBaseApplication::GetFormatInfo()
{
    // Built on first use. BuildFormatInfo does nothing in this class, so the result stays null,
    // and the build is tried again on the next call, until an override sets m_formatInfo.
    if (!m_formatInfo)
        BuildFormatInfo();
    return m_formatInfo;
}

CQVDocManager* CQVBaseApplication::GetDocManager()
{
    return DYNAMIC_DOWNCAST(CQVDocManager, m_pDocManager);
}

CQVDocument* CQVBaseApplication::GetFirstDocument()
{
    CQVDocManager* manager = GetDocManager();
    // Null means no manager, the end of the documents, or a document that is not a CQVDocument.
    return manager ? DYNAMIC_DOWNCAST(CQVDocument, manager->GetFirstDocument()) : nullptr;
}

CQVDocument* CQVBaseApplication::GetNextDocument()
{
    CQVDocManager* manager = GetDocManager();
    return manager ? DYNAMIC_DOWNCAST(CQVDocument, manager->GetNextDocument()) : nullptr;
}

CString CQVBaseApplication::GetAppDataFolder()
{
    return CString(GetLocalAppDataFolder().c_str());
}

void CQVBaseApplication::IsSettingsVersionCurrent(BOOL& current)
{
    m_toolBarManager.LoadSettings(current, nullptr);
}

void CQVBaseApplication::RestoreStatusBarState()
{
    if (m_statusBar)
        m_statusBar->RestoreBarState();
}

void CQVBaseApplication::ShowToolbars(CFrameWnd*, BOOL show)
{
    if (show)
        m_toolBarManager.ShowToolbars();
    else
        m_toolBarManager.HideToolbarsKeepingState();
}

void CQVBaseApplication::ApplyToolbarVisibility()
{
    m_toolBarManager.ApplyVisibility();
}

void CQVBaseApplication::GetSettingsFolder(CString& path, BOOL create)
{
    // The first name is added without a separator, so GetAppDataFolder has to end in a backslash.
    // The company's folder is made before the program's folder inside it.
    path = GetAppDataFolder();
    for (UINT id : {kAppCompanyStringId, kAppFolderStringId}) {
        path += LoadText(id);
        path += L"\\";
        if (create)
            MakeFolder(path.GetString());
    }
}

BOOL CQVBaseApplication::QueryExtraText(int, CString& text, int& outNumber)
{
    text.Empty();
    outNumber = 0;
    return FALSE;
}

void CQVBaseApplication::SetStatusTexts(LPCWSTR first, ...)
{
    if (!m_statusBar)
        return;
    std::vector<LPCWSTR> more;
    va_list texts;
    va_start(texts, first);
    // Only a null ends the argument list, so a caller must pass one even when there are no further
    // texts.
    for (LPCWSTR text = va_arg(texts, LPCWSTR); text; text = va_arg(texts, LPCWSTR))
        more.push_back(text);
    va_end(texts);
    // SetPaneTexts gets no count; this null tells it where the texts end.
    more.push_back(nullptr);
    m_statusBar->SetPaneTexts(first, more.data());
}

bool CQVBaseApplication::IsStatusBarVisible()
{
    CQVStatusBar* bar = GetStatusBar();
    // A bar object without a window counts as hidden.
    return bar && bar->GetSafeHwnd() && bar->IsWindowVisible();
}

void CQVBaseApplication::ToggleStatusBar()
{
    if (m_statusBar)
        m_statusBar->ToggleVisible();
}

int CQVBaseApplication::GetVersionNumber()
{
    // -1 marks a number not worked out yet. ParseVersionNumber cannot return it, as its parts are
    // never negative and the result is capped at INT_MAX.
    if (m_versionNumber == -1)
        m_versionNumber = ParseVersionNumber(GetVersionString().GetString());
    return m_versionNumber;
}

CString CQVBaseApplication::GetVersionString()
{
    if (m_versionString.IsEmpty())
        m_versionString = GetModuleVersionString().c_str();
    return m_versionString;
}

BOOL CQVBaseApplication::OpenUrl(LPCWSTR url)
{
    // With the default empty browser path RunProgram opens the url as a link, adding a prefix if
    // it has none. With a path, the url is handed to that program unchanged.
    return RunProgram(GetBrowserPath().GetString(), url) == 0;
}

void CQVBaseApplication::OnHelp()
{
    ShowHelpTopic(L"", L"", nullptr, nullptr);
}

void CQVBaseApplication::OnUpdateHelp(CCmdUI* cmdUI)
{
    cmdUI->Enable(TRUE);
}

CDocManager* CQVBaseApplication::CreateDocManager()
{
    return new CQVDocManager;
}

BOOL CQVBaseApplication::GetStatusPaneInfo(int, UINT&, UINT&, int&)
{
    return FALSE;
}

CQVBaseApplication* GetQVApplication()
{
    return DYNAMIC_DOWNCAST(CQVBaseApplication, AfxGetApp());
}

// ---- Utilities ----

namespace {

// Nine digits also keep the sums within long long: 999,999,999 × 100,000 is about 10^14. Only the
// final result needs capping to int.
constexpr size_t kVersionPartLength = 9;   // and the terminator: ten characters

// The leading digits of part, as a number.
long long PartNumber(const std::wstring& part)
{
    long long number = 0;
    for (wchar_t c : part) {
        if (c < L'0' || c > L'9')
            break;
        number = number * 10 + (c - L'0');
    }
    return number;
}

// Characters past the limit are dropped without an error, so an overlong part keeps its leading
// digits.
void Collect(std::wstring& part, wchar_t c)
{
    if (part.size() < kVersionPartLength)
        part += c;
}

ShellOpenHandler shellOpenHandler = nullptr;

// The default show command serves links and programs; ShellOpenFile passes its caller's own.
INT_PTR ShellOpen(LPCWSTR file, LPCWSTR parameters, int showCommand = SW_SHOWMAXIMIZED)
{
    if (shellOpenHandler)
        return shellOpenHandler(file, parameters, showCommand);
    return reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", file, parameters, nullptr, showCommand));
}

}  // namespace

int ParseVersionNumber(LPCWSTR text)
{
    const std::wstring version = text ? text : L"";
    std::wstring major;
    std::wstring minor;
    std::wstring build;
    size_t pos = 0;
    for (; pos < version.size() && version[pos] != L'.'; ++pos)
        Collect(major, version[pos]);
    // An empty major counts as 1, so null or empty text gives 100000 and ".5" gives 105000. A
    // major that starts with a non-digit gives 0.
    const long long majorNumber = major.empty() ? 1 : PartNumber(major);
    if (pos == version.size())
        return static_cast<int>(std::min<long long>(majorNumber * 100000, INT_MAX));
    int dots = 1;
    for (++pos; pos < version.size(); ++pos) {
        const wchar_t c = version[pos];
        if (c == L'.') {
            // Leaves pos on the third dot; the build loop below steps over it.
            if (++dots == 3)
                break;
            continue;   // the second dot joins the two minor parts
        }
        Collect(minor, c);
    }
    if (dots == 3) {
        // Later dots are collected as well, but PartNumber stops at the first of them, so "15.3"
        // counts as 15.
        for (++pos; pos < version.size(); ++pos)
            Collect(build, version[pos]);
    }
    const long long number = (majorNumber * 100 + PartNumber(minor)) * 1000 + PartNumber(build);
    return static_cast<int>(std::min<long long>(number, INT_MAX));
}

void SetShellOpenHandler(ShellOpenHandler handler)
{
    shellOpenHandler = handler;
}

INT_PTR ShellOpenFile(LPCWSTR file, int showCommand)
{
    return ShellOpen(file, nullptr, showCommand);
}

CString LinkTarget(LPCWSTR text)
{
    CString link = text ? text : L"";
    if (!FindUrlPrefix(link.GetString()))
        link = L"http://" + link;
    return link;
}

BOOL OpenLink(LPCWSTR text)
{
    return ShellOpen(LinkTarget(text).GetString(), nullptr) > 32;
}

int RunProgram(LPCWSTR program, LPCWSTR argument)
{
    // The argument takes the link route only here; with a program it is passed on as it stands.
    if (!program || !*program)
        return OpenLink(argument) ? 0 : 1;
    return ShellOpen(program, argument) > 32 ? 0 : 2;
}
