#include "framework/BaseWinApplication.h"

#include "framework/SettingsScript.h"
#include "framework/SplashScreen.h"

#include "base/text/PathUtils.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/customize/ZYSPToolbarCustomize.h"
#include "toolkit/docking/ZYSPRegistry.h"
#include "toolkit/frames/ZYSPFrameImpl.h"

#include "classlib/Controls.h"
#include "classlib/FrameWnd.h"
#include "classlib/DC.h"
#include "classlib/OleInit.h"

#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CQVBaseWinApplication, CWinApp)

namespace {

constexpr wchar_t kVersionKey[] = L"ZYSControlBarVersion";
constexpr DWORD kModulePathLimit = 2048;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

std::wstring ModulePath()
{
    std::vector<wchar_t> path(kModulePathLimit + 1);
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), kModulePathLimit);
    return std::wstring(path.data(), length);
}

// Shows a frame maximised over its monitor's work area while its normal
// place stays as stored. The hidden frame first takes the work area as a
// window not yet maximised: a display without a window manager (Wine on a
// bare X server) never resizes a maximised window and would show it at its
// size from before, cut off. Wine then moves a maximised window given its
// placement to (0, 0), the maximised position brought onto the screen,
// which pushes its right and bottom edges off a screen that no window
// manager puts right: the frame goes back to where maximising put it.
void ShowMaximised(CWnd& frame)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    const BOOL placed = frame.GetWindowPlacement(&placement);
    CRect made;
    frame.GetWindowRect(&made);
    const BOOL zoomed = frame.IsZoomed();
    frame.ModifyStyle(WS_MAXIMIZE, 0);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfoW(::MonitorFromWindow(frame.m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        const CRect work(monitor.rcWork);
        CRect covered;
        if (zoomed && covered.IntersectRect(made, work) && covered == work) {
            // Made maximised already: it keeps that place as a window not
            // maximised, which the display's window takes, and the frame's
            // size does not change (no layout, no paint, until it is shown).
            frame.SetWindowPos(nullptr, made.left, made.top, made.Width(), made.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        } else {
            frame.SetWindowPos(nullptr, work.left, work.top, work.Width(), work.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    if (placed) {
        CRect maximised;
        frame.GetWindowRect(&maximised);
        placement.showCmd = SW_SHOWMAXIMIZED;
        placement.flags = 0;
        frame.SetWindowPlacement(&placement);
        CRect now;
        frame.GetWindowRect(&now);
        if (now != maximised && frame.IsZoomed())
            frame.SetWindowPos(nullptr, maximised.left, maximised.top, maximised.Width(), maximised.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace

CQVBaseWinApplication::CQVBaseWinApplication(LPCWSTR appName) : CWinApp(appName) {}

CQVBaseWinApplication::~CQVBaseWinApplication() = default;

BOOL CQVBaseWinApplication::InitOle()
{
    if (AfxOleInit())
        return TRUE;
    AfxMessageBox(L"OLE Initialization Failed!", MB_OK);
    return FALSE;
}

BOOL CQVBaseWinApplication::InitInstance()
{
    if (!InitOle())
        return FALSE;
    AfxInitCommonControls();
    if (!CWinApp::InitInstance())
        return FALSE;
    m_registry.SetRoot(HKEY_CURRENT_USER);

    UINT firstId = 0;
    UINT bitmapId = 0;
    GetSplashBitmap(firstId, bitmapId);
    CQVSplashScreen::ShowSplashScreen(firstId, bitmapId);

    const CString company = LoadText(kAppCompanyStringId);
    const CString product = LoadText(kAppProductStringId);
    SetRegistryKey(company.GetString());
    free(const_cast<LPWSTR>(m_pszProfileName));
    m_pszProfileName = _wcsdup(product.GetString());
    LoadStdProfileSettings(4);
    SetSettingsPath();

    CFrameWnd* frame = CreateMainFrame();
    if (!frame)
        return FALSE;
    m_pMainWnd = frame;
    InitializeApp();

    EnableShellOpen();
    RegisterShellFileTypes(TRUE);

    if (m_nCmdShow == SW_SHOWMAXIMIZED && !frame->IsWindowVisible())
        ShowMaximised(*frame);
    else
        frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}

BOOL CQVBaseWinApplication::PreTranslateMessage(MSG* msg)
{
    // A key is offered to the windows from the focus upwards; a text panel or
    // a list that handles its own keys there would move its caret or
    // selection under an open menu. The main frame's filter hands the key to
    // the menu first.
    const bool key = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    if (key && CZYSPFrameImpl::GetActivePopup() && m_pMainWnd && ::IsWindow(m_pMainWnd->GetSafeHwnd()) &&
        msg->hwnd != m_pMainWnd->GetSafeHwnd() && m_pMainWnd->PreTranslateMessage(msg))
        return TRUE;
    return CWinApp::PreTranslateMessage(msg);
}

int CQVBaseWinApplication::ExitInstance()
{
    RegisterDocumentTypes();
    ExitApp();
    CZYSPVisualManager::SetDefaultManager(nullptr);
    return CWinApp::ExitInstance();
}

void CQVBaseWinApplication::InitPrinterDefaults(BOOL reset)
{
    WaitForPrinterRead();
    if (reset) {
        if (m_hDevMode)
            ::GlobalFree(m_hDevMode);
        if (m_hDevNames)
            ::GlobalFree(m_hDevNames);
        m_hDevMode = nullptr;
        m_hDevNames = nullptr;
    }
    if (!m_hDevMode || !m_hDevNames) {
        PRINTDLGW query = {};
        query.lStructSize = sizeof(query);
        GetPrinterDeviceDefaults(&query);
    }
    CDC dc;
    if (!CreatePrinterDC(dc) || !dc.GetSafeHdc()) {
        m_page = PrinterPageMetrics();
        return;
    }
    PrinterDeviceUnits units;
    units.dpiX = dc.GetDeviceCaps(LOGPIXELSX);
    units.dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    units.offset.x = dc.GetDeviceCaps(PHYSICALOFFSETX);
    units.offset.y = dc.GetDeviceCaps(PHYSICALOFFSETY);
    units.pageSize.x = dc.GetDeviceCaps(PHYSICALWIDTH);
    units.pageSize.y = dc.GetDeviceCaps(PHYSICALHEIGHT);
    units.horzRes = dc.GetDeviceCaps(HORZRES);
    units.vertRes = dc.GetDeviceCaps(VERTRES);
    m_page = ComputePrinterPageMetrics(units);
    if (m_hDevMode) {
        if (const auto* mode = static_cast<const DEVMODEW*>(::GlobalLock(m_hDevMode))) {
            m_orientation = mode->dmOrientation;
            m_scale = mode->dmScale;
            ::GlobalUnlock(m_hDevMode);
        }
    }
}

void CQVBaseWinApplication::ResetSettings()
{
    const CString path = GetRegSectionPath(L"");
    BOOL ctrlHeld = FALSE;
    WORD resourceId = 0;
    BOOL clearOnly = FALSE;
    GetSettingsResetRequest(ctrlHeld, resourceId, clearOnly);
    BOOL versionCurrent = TRUE;
    IsSettingsVersionCurrent(versionCurrent);

    BOOL reset = ctrlHeld || !versionCurrent;
    if (!reset) {
        CZYSPRegistry registry(FALSE, TRUE);
        reset = !registry.Open(GetRegSectionPath(kVersionKey));
    }
    if (reset || clearOnly) {
        CZYSPRegistry registry(FALSE, FALSE);
        registry.DeleteKey(path);
    }
    if (!reset || clearOnly || resourceId == 0)
        return;

    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), kDefaultSettingsResourceType);
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const char* bytes = loaded ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
    if (!bytes)
        return;
    SettingsScript script;
    CString section = path;
    if (ParseSettingsScript(bytes, ::SizeofResource(module, found), section.GetString(), script))
        WriteSettingsScript(HKEY_CURRENT_USER, script);
}

void CQVBaseWinApplication::RegisterDocumentTypes()
{
    WriteDocumentTypes(HKEY_CLASSES_ROOT);
}

void CQVBaseWinApplication::WriteDocumentTypes(HKEY root)
{
    const std::wstring modulePath = ModulePath();
    std::wstring title;
    if (!SplitPath(modulePath, nullptr, &title, nullptr) || title.empty())
        title = m_pszExeName ? m_pszExeName : L"";
    DocumentTypeInfo info;
    for (int index = 0; GetDocumentTypeInfo(index, info); ++index) {
        WriteShellRegistration(root, BuildShellRegistration(info, modulePath, title));
        info = DocumentTypeInfo();
    }
}

void CQVBaseWinApplication::ShowCustomizeSheet(BOOL userToolbars)
{
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, m_pMainWnd);
    if (!frame)
        return;
    auto sheet = std::make_unique<CZYSPToolbarCustomize>(frame, TRUE, 0x1F);
    if (userToolbars)
        sheet->EnableUserDefinedToolbars(TRUE);
    // Once its window stands the sheet deletes itself when it closes.
    if (sheet->Create())
        sheet.release();
}
