/*
 * Creates the application's toolbars from registered descriptions and shows, hides and destroys
 * them together with bars made elsewhere. A description and its bar share the same index in two
 * lists, so AddToolbar calls must come before AppendBar, and CreateToolbars then makes the
 * windows. HideToolbarsKeepingState records one visibility bit per bar, which ShowToolbars uses up
 * and ApplyVisibility leaves in place. The settings version is read and written through a key
 * stack supplied by an accessor; without one, loading reports no match and saving does nothing.
 */
#include "QVToolBarManager.h"

#include "base/win/RegistryKeyStack.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/frames/ZYSPMDIFrameWnd.h"
#include "toolkit/frames/ZYSPWorkspace.h"

#include "classlib/WinApp.h"

namespace {

constexpr LPCWSTR kVersionValue = L"ToolBars Settings Version";
QVKeyStackAccessor appKeyStack = nullptr;

} // namespace

void QVSetAppKeyStackAccessor(QVKeyStackAccessor accessor)
{
    appKeyStack = accessor;
}

RegistryKeyStack* QVAppKeyStack()
{
    return appKeyStack ? appKeyStack() : nullptr;
}

CQVToolBarManager::~CQVToolBarManager()
{
    // A virtual call from a destructor stops at this class: an override of DestroyAllBars does not
    // run here.
    DestroyAllBars();
}

void CQVToolBarManager::DestroyAllBars()
{
    for (CZYSPToolBar* bar : m_bars) {
        // A bar may have no window, because it was never created or its window is already gone,
        // but the object is deleted either way.
        if (::IsWindow(bar->GetSafeHwnd()))
            bar->DestroyWindow();
        delete bar;
    }
    m_bars.clear();
}

// With three descriptions and no bars yet, three windowless bars are added first and the given one
// gets index 3.
void CQVToolBarManager::AppendBar(CZYSPToolBar* bar)
{
    // Bars for descriptions added later would take its place in the list.
    for (size_t i = m_bars.size(); i < m_descriptions.size(); ++i)
        m_bars.push_back(new CZYSPToolBar);
    if (bar)
        m_bars.push_back(bar);
}

CZYSPToolBar* CQVToolBarManager::FindBar(UINT controlId) const
{
    for (CZYSPToolBar* bar : m_bars) {
        if (bar->GetID() == controlId)
            return bar;
    }
    return nullptr;
}

CZYSPToolBar* CQVToolBarManager::GetBar(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_bars.size() ? m_bars[static_cast<size_t>(index)] : nullptr;
}

void CQVToolBarManager::AddToolbar(int resourceId, int controlId, int nameId, BOOL visible, BOOL locked)
{
    ToolbarDescription description;
    description.resourceId = resourceId;
    description.controlId = controlId;
    description.nameId = nameId;
    description.visible = visible ? 1 : 0;
    description.locked = locked ? 1 : 0;
    m_descriptions.push_back(description);
}

BOOL CQVToolBarManager::CreateToolbars(CZYSPMDIFrameWnd* mainFrame)
{
    HKEY settings = OpenSettingsKey(QVAppKeyStack());
    if (mainFrame)
        mainFrame->EnableDocking(CBRS_ALIGN_ANY);
    for (size_t i = m_bars.size(); i < m_descriptions.size(); ++i)
        m_bars.push_back(new CZYSPToolBar);
    for (size_t i = 0; i < m_descriptions.size() && mainFrame; ++i) {
        const ToolbarDescription& description = m_descriptions[i];
        CZYSPToolBar* bar = m_bars[i];
        if (::IsWindow(bar->GetSafeHwnd()))
            continue;   // made by an earlier call
        // A bar that fails here stays in its slot without a window, so a later call tries it
        // again.
        if (!bar->Create(mainFrame, kQVToolBarStyle, static_cast<UINT>(description.controlId)))
            continue;
        BOOL loaded = FALSE;
        LoadBarResource(description, bar, settings, &loaded);
        CString name;
        name.LoadString(static_cast<UINT>(description.nameId));
        bar->SetWindowText(name);
        bar->EnableDocking(CBRS_ALIGN_ANY);
        // The user may hide it: its check box on the customise sheet's
        // Toolbars page, the close button of its floating frame.
        bar->SetControlBarStyle(bar->GetControlBarStyle() | ZYSP_CBRS_CLOSE);
        // Dragged live: it moves along its row, into rows, out to float and
        // docks again where it is held. Behind an outline a toolbar can only
        // float.
        bar->SetDockingMode(1);
        mainFrame->DockControlBar(bar);
    }
    if (settings)
        ::RegCloseKey(settings);
    return TRUE;
}

RegistryKeyStack* CQVToolBarManager::PushSettingsKey(BOOL create) const
{
    RegistryKeyStack* keys = QVAppKeyStack();
    CZYSPWorkspace* workspace = CZYSPWorkspace::GetWorkspace();
    if (!keys || !workspace)
        return nullptr;
    // The stack takes a key path without the workspace path's backslash.
    CString path = workspace->GetRegSectionPath();
    path.TrimRight(L'\\');
    // A failed push leaves nothing to pop, so callers call Pop only after a non-null answer.
    return keys->Push(path, create) ? keys : nullptr;
}

void CQVToolBarManager::SaveSettings()
{
    RegistryKeyStack* keys = PushSettingsKey(TRUE);
    if (!keys)
        return;
    const DWORD version = kSettingsVersion;
    keys->WriteValue(kVersionValue, REG_DWORD, &version, sizeof(version));
    keys->Pop();
}

void CQVToolBarManager::LoadSettings(BOOL& majorMatches, BOOL* minorMatches)
{
    // Both answers start as FALSE so that each early exit and an unusable value count as a
    // mismatch.
    majorMatches = FALSE;
    if (minorMatches)
        *minorMatches = FALSE;
    RegistryKeyStack* keys = PushSettingsKey(FALSE);
    if (!keys)
        return;
    DWORD stored = 0;
    DWORD type = 0;
    DWORD size = sizeof(stored);
    if (keys->ReadValue(kVersionValue, &type, &stored, &size) == ERROR_SUCCESS && type == REG_DWORD
        && size == sizeof(stored)) {
        // Against the current 0x00000000, a stored 0x00000002 matches in the major half (0 and 0)
        // but not in the minor (2 and 0).
        majorMatches = HIWORD(stored) == HIWORD(kSettingsVersion);
        if (minorMatches)
            *minorMatches = LOWORD(stored) == LOWORD(kSettingsVersion);
    }
    keys->Pop();
}

CZYSPMDIFrameWnd* CQVToolBarManager::MainFrame()
{
    return DYNAMIC_DOWNCAST(CZYSPMDIFrameWnd, AfxGetMainWnd());
}

BOOL CQVToolBarManager::ToggleBar(UINT controlId)
{
    CZYSPToolBar* bar = FindBar(controlId);
    if (!bar)
        return FALSE;
    ShowBar(bar, MainFrame(), !bar->IsVisible());
    return TRUE;
}

void CQVToolBarManager::ShowToolbars()
{
    CZYSPMDIFrameWnd* frame = MainFrame();
    // Bars added since the hiding have no bit and are left alone.
    for (size_t i = 0; i < m_bars.size() && i < m_visibility.size(); ++i) {
        if (m_visibility[i])
            ShowBar(m_bars[i], frame, TRUE);
    }
    m_visibility.clear();
}

void CQVToolBarManager::HideToolbarsKeepingState()
{
    CZYSPMDIFrameWnd* frame = MainFrame();
    m_visibility.clear();
    for (CZYSPToolBar* bar : m_bars) {
        // Read before hiding, since afterwards each bar would count as hidden.
        m_visibility.push_back(bar->IsVisible() != FALSE);
        ShowBar(bar, frame, FALSE);
    }
}

void CQVToolBarManager::ApplyVisibility()
{
    // Bits match bars by index, so a list of another length is not applied.
    if (m_visibility.size() != m_bars.size())
        return;
    CZYSPMDIFrameWnd* frame = MainFrame();
    for (size_t i = 0; i < m_bars.size(); ++i)
        ShowBar(m_bars[i], frame, m_visibility[i] ? TRUE : FALSE);
}

void CQVToolBarManager::ShowBar(CZYSPToolBar* bar, CZYSPMDIFrameWnd* frame, BOOL show)
{
    // Bars still waiting for CreateToolbars have no window and are passed over.
    if (frame && bar && ::IsWindow(bar->GetSafeHwnd()))
        frame->ShowControlBar(bar, show, FALSE, FALSE);
}

// Works from the resource alone and ignores the key; an override gets from CreateToolbars the key
// that OpenSettingsKey answered.
BOOL CQVToolBarManager::LoadBarResource(const ToolbarDescription& description, CZYSPToolBar* bar, HKEY,
                                        BOOL* loaded)
{
    const BOOL result = bar->LoadToolBar(static_cast<UINT>(description.resourceId), 0, 0, description.locked);
    if (loaded)
        *loaded = result;
    return result;
}
