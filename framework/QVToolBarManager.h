#pragma once
// The application's toolbars: one description per toolbar, registered while
// the application is constructed; the bars made from them in the main
// frame; showing and hiding them all at once; and the toolbar settings
// version kept in the workspace's registry key, by which the start-up
// decides whether the saved toolkit state may be used.

#include "classlib/String.h"

#include <windows.h>

#include <vector>

class CWnd;
class CZYSPMDIFrameWnd;
class CZYSPToolBar;
class RegistryKeyStack;

struct ToolbarDescription {
    int resourceId = 0;
    int controlId = 0;
    int nameId = 0;   // string id of the bar's name
    BYTE visible = 1;
    BYTE locked = 0;
};

// The window style the bars are created with: child, visible, gripper, top,
// bottom border, fly-by prompts, tooltips, dynamic size.
inline constexpr DWORD kQVToolBarStyle = 0x50402834;

class CQVToolBarManager {
public:
    // Major version in the high 16 bits, minor in the low.
    static constexpr DWORD kSettingsVersion = 0x00000000;

    CQVToolBarManager() = default;
    CQVToolBarManager(const CQVToolBarManager&) = delete;
    CQVToolBarManager& operator=(const CQVToolBarManager&) = delete;

    // ---- Virtual operations, in their order ----
    virtual ~CQVToolBarManager();
    virtual void DestroyAllBars();
    virtual CZYSPToolBar* FindBar(UINT controlId) const;
    virtual CZYSPToolBar* GetBar(int index) const;
    virtual void AddToolbar(int resourceId, int controlId, int nameId, BOOL visible, BOOL locked);
    virtual BOOL CreateToolbars(CZYSPMDIFrameWnd* mainFrame);
    virtual void ClearDescriptions() { m_descriptions.clear(); }
    virtual void SaveSettings();
    // minorMatches may be null.
    virtual void LoadSettings(BOOL& majorMatches, BOOL* minorMatches);
    virtual const std::vector<ToolbarDescription>& GetDescriptions() const { return m_descriptions; }
    virtual void OnHook(LPVOID) {}
    // FALSE when no managed bar has the id.
    virtual BOOL ToggleBar(UINT controlId);
    virtual void ShowToolbars();
    virtual void HideToolbarsKeepingState();
    virtual void ApplyVisibility();
    virtual void ShowBar(CZYSPToolBar* bar, CZYSPMDIFrameWnd* frame, BOOL show);
    virtual BOOL LoadBarResource(const ToolbarDescription& description, CZYSPToolBar* bar, HKEY settingsKey,
                                 BOOL* loaded);
    // This manager keeps no per-bar settings of its own: null.
    virtual HKEY OpenSettingsKey(RegistryKeyStack*) { return nullptr; }

    // Takes a bar made elsewhere (the main frame's menu bar) into the list,
    // so that it is shown, hidden and destroyed with the toolbars. Owned.
    void AppendBar(CZYSPToolBar* bar);

    // How many visibility bits HideToolbarsKeepingState remembered.
    size_t GetVisibilityMemorySize() const { return m_visibility.size(); }

private:
    // The settings key pushed on the application's key stack, or null;
    // the caller pops it.
    RegistryKeyStack* PushSettingsKey(BOOL create) const;
    static CZYSPMDIFrameWnd* MainFrame();

    std::vector<CZYSPToolBar*> m_bars;   // owned, in description order
    std::vector<ToolbarDescription> m_descriptions;
    std::vector<bool> m_visibility;
};

// The application's registry key stack, which the application framework
// connects; null until then (and the settings are neither read nor written).
using QVKeyStackAccessor = RegistryKeyStack* (*)();
void QVSetAppKeyStackAccessor(QVKeyStackAccessor accessor);
RegistryKeyStack* QVAppKeyStack();
