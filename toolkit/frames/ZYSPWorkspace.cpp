/*
 * Loads and saves the toolkit's persistent state through one current workspace object, held in a
 * file-level pointer and reached by the frames through a table of callbacks. LoadState and
 * SaveState go through the parts in a fixed order, under a registry path built from
 * m_strRegSection. The stored version is published before the bars read their data, and the
 * docking layout follows the bars it refers to. The customisation managers are made on request and
 * owned here, but loaded and saved through their global pointers, so a manager has to exist before
 * LoadState to get its stored state.
 */
#include "ZYSPWorkspace.h"

#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPStoredVersion.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/customize/ZYSPContextMenuManager.h"
#include "toolkit/customize/ZYSPKeyboardManager.h"
#include "toolkit/customize/ZYSPMouseManager.h"
#include "toolkit/customize/ZYSPRebarState.h"
#include "toolkit/customize/ZYSPTearOffManager.h"
#include "toolkit/customize/ZYSPUserToolsManager.h"
#include "toolkit/menus/ZYSPPopupMenu.h"
#include "toolkit/res/ToolkitResource.h"
#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/docking/ZYSPRegistry.h"
#include "toolkit/frames/ZYSPFrameImpl.h"

#include "classlib/DockState.h"
#include "classlib/FrameWnd.h"
#include "classlib/WinApp.h"

#include <vector>

namespace {

CZYSPWorkspace* workspace = nullptr;   // the application's, not owned

constexpr LPCWSTR kVersionKey = L"ZYSControlBarVersion";
constexpr LPCWSTR kPlacementKey = L"WindowPlacement";

// How the frames reach the workspace.
const ZYSPWorkspaceLink& FrameLink()
{
    // Built once. The lambdas capture nothing and look at the workspace pointer on each call, so
    // the table outlives any one workspace and answers FALSE or an empty path when there is none.
    static const ZYSPWorkspaceLink link = [] {
        ZYSPWorkspaceLink l;
        l.loadWindowPlacement = [](ZYSPStoredPlacement& placement) -> BOOL {
            return workspace && workspace->LoadWindowPlacement(placement.rect, placement.flags, placement.showCmd);
        };
        l.saveWindowPlacement = [](const ZYSPStoredPlacement& placement) {
            if (workspace)
                workspace->SaveWindowPlacement(placement.rect, placement.flags, placement.showCmd);
        };
        // The null section keeps the registry base that was set last, so a frame loads from the
        // section the application chose.
        l.loadState = [](CZYSPFrameImpl& frameImpl) {
            if (workspace)
                workspace->LoadState(nullptr, &frameImpl);
        };
        l.saveFrameState = [](CZYSPFrameImpl& frameImpl) {
            if (workspace)
                workspace->SaveFrameState(&frameImpl);
        };
        l.regSectionPath = []() -> CString { return workspace ? workspace->GetRegSectionPath() : CString(); };
        return l;
    }();
    return link;
}

// The live toolbars now: loading one may create or destroy others.
std::vector<CZYSPToolBar*> LiveToolbars()
{
    std::vector<CZYSPToolBar*> bars;
    const CObList& all = CZYSPToolBar::GetAllToolbars();
    for (POSITION pos = all.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZYSPToolBar*>(all.GetNext(pos));
        if (bar && ::IsWindow(bar->GetSafeHwnd()))
            bars.push_back(bar);
    }
    return bars;
}

} // namespace

CZYSPWorkspace::CZYSPWorkspace(BOOL resourceUpdate) : m_bResourceUpdate(resourceUpdate)
{
    // The workspace constructed last becomes the current one, even if another is still alive.
    workspace = this;
    ZYSPSetWorkspacePresent(true);
    CZYSPFrameImpl::SetWorkspaceLink(&FrameLink());
}

CZYSPWorkspace::~CZYSPWorkspace()
{
    // The managers go in an explicit order, and before the workspace pointer is cleared, so
    // GetWorkspace still answers while their destructors run.
    m_tearOffManager.reset();
    m_userToolsManager.reset();
    m_keyboardManager.reset();
    m_contextMenuManager.reset();
    m_mouseManager.reset();
    // A workspace that a later one has replaced must not take down its successor's registration.
    if (workspace != this)
        return;
    workspace = nullptr;
    ZYSPSetWorkspacePresent(false);
    CZYSPFrameImpl::SetWorkspaceLink(nullptr);
}

CZYSPWorkspace* CZYSPWorkspace::GetWorkspace()
{
    return workspace;
}

CString CZYSPWorkspace::GetRegSectionPath(LPCTSTR subSection) const
{
    // The subsection is appended without a separator in front, so this relies on BuildRegistryPath
    // ending its result with a backslash.
    CString path = BuildRegistryPath(m_strRegSection, nullptr);
    if (subSection && *subSection) {
        path += subSection;
        path += L"\\";
    }
    return path;
}

BOOL CZYSPWorkspace::IsBarOfFrame(CWnd* bar, CZYSPFrameImpl* frameImpl) const
{
    // Without the restriction, or without a frame to compare with, every bar counts as belonging.
    if (!m_bLoadSaveFrameBarsOnly || !frameImpl)
        return TRUE;
    return bar->GetTopLevelFrame() == frameImpl->GetFrame();
}

BOOL CZYSPWorkspace::LoadState(LPCTSTR section, CZYSPFrameImpl* frameImpl)
{
    // The section is remembered, not just used for this call: later loads, saves and window
    // placements without a section use it too.
    if (section)
        m_strRegSection = section;
    const CString path = GetRegSectionPath();
    // The path is fixed before this hook runs, but the version key and the class library's dock
    // state are looked up after it from m_strRegSection. An override has to leave the registry
    // base alone if all parts are to come from one section.
    OnBeforeLoadState();

    {
        CZYSPRegistry registry(FALSE, TRUE);
        // When the key cannot be opened the version members keep their values: -1 on a first load,
        // the current version after an earlier load or save.
        if (registry.Open(GetRegSectionPath(kVersionKey))) {
            registry.Read(L"Major", m_iSavedVersionMajor);
            registry.Read(L"Minor", m_iSavedVersionMinor);
        }
    }
    // The bars read by it which fields their stored data holds.
    ZYSPSetStoredVersion(m_iSavedVersionMajor, m_iSavedVersionMinor);
    ZYSPSetKeepOriginalItems(m_bResourceUpdate != FALSE);

    CZYSPToolBar::LoadParameters(path);
    if (CZYSPCommandManager* commands = GetCommandManager())
        commands->LoadState(path);
    // Registration stays off while the bars load and is turned on again below. An early return
    // added between the two would leave it off.
    if (m_bResourceUpdate)
        CZYSPToolbarButton::EnableStandardImageRegistration(FALSE);

    BOOL newResourceItems = FALSE;
    if (frameImpl) {
        CFrameWnd* frame = frameImpl->GetFrame();
        if (frame)
            LoadRebarsState(path, frame);
        // Each toolbar that takes its stored buttons would lay the frame out
        // again; the frame is laid out once they all have them.
        CZYSPDockManager* manager = frameImpl->GetDockManager();
        // The previous setting is kept, so that a layout the caller had already switched off does
        // not come back on after the loop.
        const BOOL layoutEnabled = manager && manager->IsLayoutEnabled();
        if (manager)
            manager->EnableLayout(FALSE);
        for (CZYSPToolBar* bar : LiveToolbars()) {
            // Floating bars are passed over here, as are bars of other frames when only this
            // frame's are wanted.
            if (!IsBarOfFrame(bar, frameImpl) || bar->IsFloating())
                continue;
            bar->LoadState(path, -1, -1);
            // One bar with new items is enough; once the flag is set the remaining bars are no
            // longer asked.
            newResourceItems = newResourceItems || bar->HasNewResourceItems();
        }
        if (manager) {
            manager->EnableLayout(layoutEnabled);
            manager->AdjustDockingLayout();
        }
        frameImpl->LoadUserToolbars();
        frameImpl->LoadTearOffBars();
        // The docking layout last: it refers to the bars loaded above. The
        // class library's own state is read, only to be judged.
        CDockState dockState;
        // The class library's state lies under the plain section name with a suffix, not under
        // path.
        dockState.LoadState(m_strRegSection + zyspDockStateSuffix);
        // If the class library's state is judged invalid, the toolkit's docking layout is neither
        // read nor applied, though the toolbars keep the buttons loaded above.
        if (frameImpl->IsDockStateValid(dockState)) {
            frameImpl->LoadDockState(path);
            frameImpl->SetDockState();
        }
    }

    // The global pointers are tested, not the members, so a manager that was not made by this
    // workspace is loaded as well.
    if (g_pMouseManager)
        g_pMouseManager->LoadState(path);
    if (g_pContextMenuManager)
        g_pContextMenuManager->LoadState(path);
    if (g_pKeyboardManager)
        g_pKeyboardManager->LoadState(path, frameImpl ? frameImpl->GetFrame() : nullptr);
    if (g_pUserToolsManager)
        g_pUserToolsManager->LoadState(path);

    if (m_bResourceUpdate)
        CZYSPToolbarButton::EnableStandardImageRegistration(TRUE);
    // New items alone do not reset images: the workspace must also have been constructed with
    // resourceUpdate. m_bForceImageReset needs neither.
    if (m_bForceImageReset || (m_bResourceUpdate && newResourceItems)) {
        // The list is taken afresh, since the steps above may have created or destroyed bars. The
        // reset covers the live bars of all frames, not only those loaded.
        for (CZYSPToolBar* bar : LiveToolbars())
            bar->ResetAllImages();
        if (frameImpl && frameImpl->GetFrame())
            frameImpl->GetFrame()->RecalcLayout(TRUE);
    }
    // The version members still hold what was read from the registry, so an override can use
    // GetDataVersionMajor to convert older data. They change to the current version only
    // afterwards.
    OnAfterLoadState();

    m_iSavedVersionMajor = kZYSPCurrentVersionMajor;
    m_iSavedVersionMinor = kZYSPCurrentVersionMinor;
    ZYSPSetStoredVersion(m_iSavedVersionMajor, m_iSavedVersionMinor);
    return TRUE;
}

BOOL CZYSPWorkspace::CleanState(LPCTSTR section)
{
    // As in LoadState, a given section becomes the base for later calls.
    if (section)
        m_strRegSection = section;
    CZYSPRegistry registry(FALSE, FALSE);
    return registry.DeleteKey(GetRegSectionPath());
}

BOOL CZYSPWorkspace::SaveState(LPCTSTR section, CZYSPFrameImpl* frameImpl)
{
    // With saving disabled nothing happens at all: the section is not remembered and the hooks do
    // not run.
    if (!m_bSaveEnabled)
        return FALSE;
    if (section)
        m_strRegSection = section;
    const CString path = GetRegSectionPath();
    OnBeforeSaveState();
    // The current version is published before any bar writes, so that the bars and the version key
    // agree on the format.
    m_iSavedVersionMajor = kZYSPCurrentVersionMajor;
    m_iSavedVersionMinor = kZYSPCurrentVersionMinor;
    ZYSPSetStoredVersion(m_iSavedVersionMajor, m_iSavedVersionMinor);

    {
        CZYSPRegistry registry(FALSE, FALSE);
        if (registry.CreateKey(GetRegSectionPath(kVersionKey))) {
            registry.Write(L"Major", static_cast<DWORD>(kZYSPCurrentVersionMajor));
            registry.Write(L"Minor", static_cast<DWORD>(kZYSPCurrentVersionMinor));
        }
    }
    CZYSPToolBar::SaveParameters(path);
    if (CZYSPCommandManager* commands = GetCommandManager())
        commands->SaveState(path);

    // Without a frame only the shared parts are saved: toolbar options, commands, user images and
    // the managers.
    if (frameImpl) {
        if (CFrameWnd* frame = frameImpl->GetFrame()) {
            // Stored for the next LoadState, which uses it only to decide whether the toolkit's
            // docking layout may be applied.
            CDockState dockState;
            frame->GetDockState(dockState);
            dockState.SaveState(m_strRegSection + zyspDockStateSuffix);
        }
        frameImpl->SaveDockState(path);
        // Unlike the loop in LoadState, this one includes floating bars.
        for (CZYSPToolBar* bar : LiveToolbars()) {
            if (IsBarOfFrame(bar, frameImpl))
                bar->SaveState(path, -1, -1);
        }
        frameImpl->SaveUserToolbars(m_bLoadSaveFrameBarsOnly);
        frameImpl->SaveTearOffBars(m_bLoadSaveFrameBarsOnly);
        if (CFrameWnd* frame = frameImpl->GetFrame())
            SaveRebarsState(path, frame);
    }
    // The user image strip keeps a file of its own.
    if (CZYSPToolBarImages* userImages = CZYSPToolBar::GetUserImages())
        userImages->Save();
    if (g_pMouseManager)
        g_pMouseManager->SaveState(path);
    if (g_pContextMenuManager)
        g_pContextMenuManager->SaveState(path);
    if (g_pKeyboardManager)
        g_pKeyboardManager->SaveState(path, frameImpl ? frameImpl->GetFrame() : nullptr);
    if (g_pUserToolsManager)
        g_pUserToolsManager->SaveState(path);
    OnAfterSaveState();
    return TRUE;
}

BOOL CZYSPWorkspace::OnViewDoubleClick(CWnd* view, int viewId)
{
    if (!g_pMouseManager)
        return FALSE;
    const UINT command = g_pMouseManager->GetViewDblClickCommand(viewId);
    // Both 0 and -1 count as no command assigned to the view; the user hears a beep and the caller
    // gets FALSE.
    if (command == 0 || command == static_cast<UINT>(-1)) {
        ::MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    // User tools are tried first. Only a command that no tool takes goes out as WM_COMMAND.
    if (g_pUserToolsManager && g_pUserToolsManager->InvokeTool(command))
        return TRUE;
    // The target is the designated menu frame, else the view's top-level frame, else, without a
    // view, the main window. The result is TRUE even when none of them has a window.
    CWnd* target = CZYSPPopupMenu::GetDesignatedMenuFrame();
    if (!target)
        target = view ? view->GetTopLevelFrame() : AfxGetMainWnd();
    if (target && target->GetSafeHwnd())
        target->SendMessage(WM_COMMAND, command, 0);
    return TRUE;
}

BOOL CZYSPWorkspace::ShowPopupMenu(UINT menuResId, const CPoint& point, CWnd* wnd)
{
    return g_pContextMenuManager && g_pContextMenuManager->ShowPopupMenu(menuResId, point.x, point.y, wnd, FALSE);
}

BOOL CZYSPWorkspace::InitMouseManager()
{
    // The global pointer decides, so a manager made elsewhere also blocks a second one.
    if (g_pMouseManager)
        return FALSE;
    // Made by its runtime class, as an application may give a derived one.
    m_mouseManager.reset(static_cast<CZYSPMouseManager*>(RUNTIME_CLASS(CZYSPMouseManager)->CreateObject()));
    return m_mouseManager != nullptr;
}

BOOL CZYSPWorkspace::InitContextMenuManager()
{
    if (g_pContextMenuManager)
        return FALSE;
    m_contextMenuManager = std::make_unique<CZYSPContextMenuManager>();
    return TRUE;
}

BOOL CZYSPWorkspace::InitKeyboardManager()
{
    if (g_pKeyboardManager)
        return FALSE;
    m_keyboardManager = std::make_unique<CZYSPKeyboardManager>();
    return TRUE;
}

BOOL CZYSPWorkspace::EnableUserTools(UINT placeholderId, UINT firstId, UINT lastId, CRuntimeClass* toolClass,
                                     UINT argumentsMenuId, UINT initialDirMenuId)
{
    // The id range is inclusive: 500 to 500 is accepted as a range for one tool, while 500 to 499
    // is refused.
    if (g_pUserToolsManager || firstId == 0 || lastId < firstId)
        return FALSE;
    m_userToolsManager = std::make_unique<CZYSPUserToolsManager>(placeholderId, firstId, lastId, toolClass,
                                                                 argumentsMenuId, initialDirMenuId);
    CString filter;
    {
        // The braces keep local alive just for the string load, so its effect ends before the
        // manager is used again.
        CZYSPLocalResource local;
        filter.LoadString(IDS_ZYSP_TOOL_FILE_FILTER);
    }
    m_userToolsManager->SetFilter(filter, L"exe");
    return TRUE;
}

BOOL CZYSPWorkspace::EnableTearOffMenus(UINT firstId, UINT lastId)
{
    if (g_pTearOffManager)
        return FALSE;
    m_tearOffManager = std::make_unique<CZYSPTearOffManager>();
    return m_tearOffManager->Initialize(firstId, lastId);
}

BOOL CZYSPWorkspace::OnWorkspaceHelp(CWnd* wnd, const DWORD* helpIds)
{
    CWinApp* app = AfxGetApp();
    if (!wnd || !app || !app->m_pszHelpFilePath)
        return FALSE;
    // WinHelp expects pairs of control id and help context id here, ended by a zero, so helpIds
    // must be such an array.
    return ::WinHelpW(wnd->GetSafeHwnd(), app->m_pszHelpFilePath, HELP_CONTEXTMENU,
                      reinterpret_cast<ULONG_PTR>(helpIds));
}

BOOL CZYSPWorkspace::LoadWindowPlacement(CRect& rect, int& flags, int& showCmd)
{
    CZYSPRegistry registry(FALSE, TRUE);
    if (!registry.Open(GetRegSectionPath(kPlacementKey)))
        return FALSE;
    RECT stored = {};
    if (!registry.Read(L"MainWindowRect", stored))
        return FALSE;
    // From here on rect is overwritten even if the flags or the show command fail to read, so a
    // caller must go by the result, not by the rectangle.
    rect = stored;
    return registry.Read(L"Flags", flags) && registry.Read(L"ShowCmd", showCmd);
}

BOOL CZYSPWorkspace::SaveWindowPlacement(const CRect& rect, int flags, int showCmd)
{
    CZYSPRegistry registry(FALSE, FALSE);
    if (!registry.CreateKey(GetRegSectionPath(kPlacementKey)))
        return FALSE;
    const RECT stored = rect;
    // Writing stops at the first failure. The value names and types have to match those
    // LoadWindowPlacement reads.
    return registry.Write(L"MainWindowRect", stored) && registry.Write(L"Flags", static_cast<DWORD>(flags))
           && registry.Write(L"ShowCmd", static_cast<DWORD>(showCmd));
}
