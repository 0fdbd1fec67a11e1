#include "ZYSPWorkspace.h"

#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPStoredVersion.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/customize/ZYSPRebarState.h"
#include "toolkit/docking/ZYSPRegistry.h"
#include "toolkit/frames/ZYSPFrameImpl.h"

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
    static const ZYSPWorkspaceLink link = [] {
        ZYSPWorkspaceLink l;
        l.loadWindowPlacement = [](ZYSPStoredPlacement& placement) -> BOOL {
            return workspace && workspace->LoadWindowPlacement(placement.rect, placement.flags, placement.showCmd);
        };
        l.saveWindowPlacement = [](const ZYSPStoredPlacement& placement) {
            if (workspace)
                workspace->SaveWindowPlacement(placement.rect, placement.flags, placement.showCmd);
        };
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
    workspace = this;
    ZYSPSetWorkspacePresent(true);
    CZYSPFrameImpl::SetWorkspaceLink(&FrameLink());
}

CZYSPWorkspace::~CZYSPWorkspace()
{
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
    CString path = BuildRegistryPath(m_strRegSection, nullptr);
    if (subSection && *subSection) {
        path += subSection;
        path += L"\\";
    }
    return path;
}

BOOL CZYSPWorkspace::IsBarOfFrame(CWnd* bar, CZYSPFrameImpl* frameImpl) const
{
    if (!m_bLoadSaveFrameBarsOnly || !frameImpl)
        return TRUE;
    return bar->GetTopLevelFrame() == frameImpl->GetFrame();
}

BOOL CZYSPWorkspace::LoadState(LPCTSTR section, CZYSPFrameImpl* frameImpl)
{
    if (section)
        m_strRegSection = section;
    const CString path = GetRegSectionPath();
    OnBeforeLoadState();

    {
        CZYSPRegistry registry(FALSE, TRUE);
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
    if (m_bResourceUpdate)
        CZYSPToolbarButton::EnableStandardImageRegistration(FALSE);

    BOOL newResourceItems = FALSE;
    if (frameImpl) {
        CFrameWnd* frame = frameImpl->GetFrame();
        if (frame)
            LoadRebarsState(path, frame);
        for (CZYSPToolBar* bar : LiveToolbars()) {
            if (!IsBarOfFrame(bar, frameImpl) || bar->IsFloating())
                continue;
            bar->LoadState(path, -1, -1);
            newResourceItems = newResourceItems || bar->HasNewResourceItems();
        }
        frameImpl->LoadUserToolbars();
        frameImpl->LoadTearOffBars();
        // The docking layout last: it refers to the bars loaded above.
        frameImpl->LoadDockState(path);
        frameImpl->SetDockState();
    }

    if (m_bResourceUpdate)
        CZYSPToolbarButton::EnableStandardImageRegistration(TRUE);
    if (m_bForceImageReset || (m_bResourceUpdate && newResourceItems)) {
        for (CZYSPToolBar* bar : LiveToolbars())
            bar->ResetAllImages();
        if (frameImpl && frameImpl->GetFrame())
            frameImpl->GetFrame()->RecalcLayout(TRUE);
    }
    OnAfterLoadState();

    m_iSavedVersionMajor = kZYSPCurrentVersionMajor;
    m_iSavedVersionMinor = kZYSPCurrentVersionMinor;
    ZYSPSetStoredVersion(m_iSavedVersionMajor, m_iSavedVersionMinor);
    return TRUE;
}

BOOL CZYSPWorkspace::CleanState(LPCTSTR section)
{
    if (section)
        m_strRegSection = section;
    CZYSPRegistry registry(FALSE, FALSE);
    return registry.DeleteKey(GetRegSectionPath());
}

BOOL CZYSPWorkspace::SaveState(LPCTSTR section, CZYSPFrameImpl* frameImpl)
{
    if (!m_bSaveEnabled)
        return FALSE;
    if (section)
        m_strRegSection = section;
    const CString path = GetRegSectionPath();
    OnBeforeSaveState();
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

    if (frameImpl) {
        frameImpl->SaveDockState(path);
        for (CZYSPToolBar* bar : LiveToolbars()) {
            if (IsBarOfFrame(bar, frameImpl))
                bar->SaveState(path, -1, -1);
        }
        frameImpl->SaveUserToolbars(m_bLoadSaveFrameBarsOnly);
        frameImpl->SaveTearOffBars(m_bLoadSaveFrameBarsOnly);
        if (CFrameWnd* frame = frameImpl->GetFrame())
            SaveRebarsState(path, frame);
    }
    OnAfterSaveState();
    return TRUE;
}

BOOL CZYSPWorkspace::OnViewDoubleClick(CWnd*, int)
{
    // The application has no mouse manager to name a command for a view.
    return FALSE;
}

BOOL CZYSPWorkspace::ShowPopupMenu(UINT, const CPoint&, CWnd*)
{
    // Nor a context-menu manager.
    return FALSE;
}

BOOL CZYSPWorkspace::OnWorkspaceHelp(CWnd* wnd, const DWORD* helpIds)
{
    CWinApp* app = AfxGetApp();
    if (!wnd || !app || !app->m_pszHelpFilePath)
        return FALSE;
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
    rect = stored;
    return registry.Read(L"Flags", flags) && registry.Read(L"ShowCmd", showCmd);
}

BOOL CZYSPWorkspace::SaveWindowPlacement(const CRect& rect, int flags, int showCmd)
{
    CZYSPRegistry registry(FALSE, FALSE);
    if (!registry.CreateKey(GetRegSectionPath(kPlacementKey)))
        return FALSE;
    const RECT stored = rect;
    return registry.Write(L"MainWindowRect", stored) && registry.Write(L"Flags", static_cast<DWORD>(flags))
           && registry.Write(L"ShowCmd", static_cast<DWORD>(showCmd));
}
