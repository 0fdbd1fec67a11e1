#pragma once
// What every toolkit top-level frame shares, embedded in each: the user-defined
// and torn-off toolbars, the keyboard and mouse filter that lets the toolkit's
// popup menus behave like system menus, and the ties to the workspace (its
// state loaded once the frame exists, saved with the window placement when it
// closes). The workspace, menu bar and popup menus are built on top of the
// frames: they reach the frames through the links below, which stay empty
// until they are linked in.

#include "classlib/Geometry.h"
#include "classlib/List.h"
#include "classlib/String.h"

#include <windows.h>

#include <vector>

class CDockState;

class CFrameWnd;
class CWnd;
class CZYSPControlBar;
class CZYSPDockManager;
class CZYSPFrameImpl;
class CZYSPMenuBar;
class CZYSPToolBar;

// A placement read from the registry.
struct ZYSPStoredPlacement {
    CRect rect;          // normal position, screen coordinates
    int flags = 0;
    int showCmd = SW_SHOWNORMAL;
};

// What the frames need of the workspace; installed by the workspace, null
// without one.
struct ZYSPWorkspaceLink {
    // FALSE when nothing is saved or it cannot be read.
    BOOL (*loadWindowPlacement)(ZYSPStoredPlacement& placement) = nullptr;
    void (*saveWindowPlacement)(const ZYSPStoredPlacement& placement) = nullptr;
    void (*loadState)(CZYSPFrameImpl& frameImpl) = nullptr;
    void (*saveFrameState)(CZYSPFrameImpl& frameImpl) = nullptr;
    // The workspace's registry path, ending in a backslash.
    CString (*regSectionPath)() = nullptr;
};

// Where a screen point lies on a popup menu window.
enum ZYSPPopupHit {
    ZYSPPopupHitMenu = 0,
    ZYSPPopupHitRightShadow = 1,
    ZYSPPopupHitBottomShadow = 2,
    ZYSPPopupHitSideBand = 3,
    ZYSPPopupHitOutside = 4,
    ZYSPPopupHitTearOff = 5,
};

// The active toolkit popup menu as a window, from the popup menu class; null
// without one.
struct ZYSPPopupLink {
    CWnd* (*activePopup)() = nullptr;
    void (*setActivePopup)(CWnd* popup) = nullptr;
    // The popup is running its command and must stay.
    BOOL (*isInCommand)(CWnd* popup) = nullptr;
    // A bar of the popup's chain (its parent popups, the bar that opened it)
    // lies under the screen point.
    BOOL (*isChainBarAt)(CWnd* popup, CPoint screenPoint) = nullptr;
    // A ZYSPPopupHit.
    int (*hitTest)(CWnd* popup, CPoint screenPoint) = nullptr;
    // The point lies on the menu button that opened the popup.
    BOOL (*isOnOpeningButton)(CWnd* popup, CPoint screenPoint) = nullptr;
    // The popup whose item opened this one; null for the first of a chain.
    CWnd* (*parentPopup)(CWnd* popup) = nullptr;
    // The bar whose button opened the popup; null for a popup no button
    // opened.
    CWnd* (*parentBar)(CWnd* popup) = nullptr;
    // The popup's bar stops waiting to close a sub-menu.
    void (*cancelPendingClose)(CWnd* popup) = nullptr;
    // An item of the popup has a command in [first, last].
    BOOL (*hasCommandIn)(CWnd* popup, UINT first, UINT last) = nullptr;
    // Appends a row to the popup: a separator for command 0.
    void (*appendItem)(CWnd* popup, UINT command, LPCWSTR text, BOOL checked) = nullptr;
    // The popup has been painted in full: it is being made active again.
    BOOL (*isPainted)(CWnd* popup) = nullptr;
    // The frame the popups report to in place of their own top-level frame
    // (an in-place frame while its server is active), null for none.
    CFrameWnd* (*designatedMenuFrame)() = nullptr;
    void (*setDesignatedMenuFrame)(CFrameWnd* frame) = nullptr;
};

// The work area of the monitor nearest point, or the primary one's when the
// monitor cannot be asked.
CRect ZYSPWorkAreaNear(CPoint point);

// The show commands a start-up command line may ask for that win over the
// saved placement.
BOOL ZYSPIsForcedShowCommand(int showCmd);

// Applies a loaded placement (or its absence, loaded FALSE) to the creation
// rectangle and the application's show command; workArea is the work area of
// the monitor nearest the saved corner.
void ZYSPApplyWindowPlacement(CREATESTRUCTW& cs, int& appShowCmd, BOOL loaded,
                              const ZYSPStoredPlacement& placement, const CRect& workArea);

class CZYSPFrameImpl {
public:
    explicit CZYSPFrameImpl(CFrameWnd* frame);
    virtual ~CZYSPFrameImpl();
    CZYSPFrameImpl(const CZYSPFrameImpl&) = delete;
    CZYSPFrameImpl& operator=(const CZYSPFrameImpl&) = delete;

    static void SetWorkspaceLink(const ZYSPWorkspaceLink* link) { s_workspace = link; }
    static const ZYSPWorkspaceLink* GetWorkspaceLink() { return s_workspace; }
    static void SetPopupLink(const ZYSPPopupLink* link) { s_popup = link; }
    static const ZYSPPopupLink* GetPopupLink() { return s_popup; }
    // Windows of the live toolkit frames, in creation order.
    static const std::vector<CFrameWnd*>& GetLiveFrames();
    // WM_SIZING: true when the proposed rectangle changes frame's size, so
    // its docking layout must follow during the drag.
    static bool SizingChangesSize(CWnd* frame, LPCRECT proposed);

    // ---- Creation and persistence ----
    void SetDockManager(CZYSPDockManager* manager) { m_pDockManager = manager; }
    CZYSPDockManager* GetDockManager() const { return m_pDockManager; }
    CFrameWnd* GetFrame() const { return m_pFrame; }
    void SetResourceId(UINT id) { m_nIDDefaultResource = id; }
    UINT GetResourceId() const { return m_nIDDefaultResource; }
    void LoadFrameState();
    void RestoreWindowPlacement(CREATESTRUCTW& cs);
    void OnCloseFrame();
    // The frame joins and leaves the list of live frames with its window.
    void OnFrameCreated();
    void OnFrameDestroyed();

    // ---- The menu bar ----
    // The bar takes the frame's Win32 menu as its default menu, and the
    // window loses it.
    void SetMenuBar(CZYSPMenuBar* bar);
    // The frame's own Win32 menu, set only when it changes: setting one
    // frames and lays out the whole window again, even to the same menu.
    static void PutWin32Menu(HWND frame, HMENU menu);
    CZYSPMenuBar* GetMenuBar() const { return m_pMenuBar; }
    HMENU GetDefaultMenu() const { return m_hDefaultMenu; }
    void SetDefaultMenu(HMENU menu) { m_hDefaultMenu = menu; }
    void DeactivateMenu();

    // ---- User-defined and torn-off toolbars ----
    void SetUserToolbarRange(UINT first, UINT last)
    {
        m_uiUserToolbarFirst = first;
        m_uiUserToolbarLast = last;
    }
    BOOL IsUserDefinedToolbar(const CZYSPControlBar* bar) const;
    // Null after telling the user when no id is free.
    CZYSPToolBar* CreateNewToolbar(LPCTSTR name);
    BOOL DeleteToolbar(CZYSPToolBar* bar);
    void LoadUserToolbars();
    void SaveUserToolbars(BOOL onlyThisFrame);
    void AddTearOffBar(CZYSPToolBar* bar);
    void RemoveTearOffBar(CWnd* bar);
    void LoadTearOffBars();
    void SaveTearOffBars(BOOL onlyThisFrame);
    // The docking layout of the frame under path, by its resource id.
    BOOL LoadDockState(LPCTSTR path);
    BOOL SaveDockState(LPCTSTR path);
    void SetDockState();
    // Whether the class library's loaded dock state may be applied: always.
    virtual BOOL IsDockStateValid(const CDockState&) { return TRUE; }
    const CObList& GetUserToolbars() const { return m_listUserDefinedToolbars; }
    const CObList& GetTearOffBars() const { return m_listTearOffToolbars; }

    // ---- The message filter ----
    // TRUE when the key was consumed; *processAccel FALSE when accelerators
    // must not be translated.
    BOOL ProcessKeyboard(int key, BOOL* processAccel = nullptr);
    BOOL ProcessMenuChar(UINT character);
    BOOL ProcessMouseClick(UINT message, CPoint screenPoint, HWND window);
    static BOOL ProcessMouseMove(CPoint screenPoint);
    // A click at the screen point while a popup is open: a click on the
    // popup's shadow or on the button that opened it closes the popup and is
    // consumed (TRUE); one elsewhere closes it and goes on to its window.
    // owner takes the focus from a toolbar that had it.
    static BOOL ProcessPopupClick(CPoint screenPoint, CWnd* owner);
    // The popup becomes the active one; a docked bar that opened its chain
    // takes the keyboard focus while the option below is on.
    BOOL OnShowPopupMenu(CWnd* popup);
    // Whether the bar whose popup menu opens takes the keyboard focus; on
    // until an application switches it off.
    static BOOL PopupBarTakesFocus() { return s_bPopupBarTakesFocus; }
    static void SetPopupBarTakesFocus(BOOL takes) { s_bPopupBarTakesFocus = takes; }

    static CWnd* GetActivePopup();
    static void SetActivePopup(CWnd* popup);
    static CFrameWnd* GetDesignatedMenuFrame();
    static void SetDesignatedMenuFrame(CFrameWnd* frame);

private:
    static CString TearOffPrefix();
    // A new toolbar of the user's kind, or null.
    CZYSPToolBar* CreateUserStyleBar(CZYSPToolBar* bar, UINT id);
    BOOL BelongsHere(CWnd* bar) const;

    UINT m_uiUserToolbarFirst = static_cast<UINT>(-1);
    UINT m_uiUserToolbarLast = static_cast<UINT>(-1);
    CObList m_listUserDefinedToolbars{10};   // not owned
    CObList m_listTearOffToolbars{10};       // owned: made from popups, deleted here
    CString m_strControlBarRegEntry;         // empty: the workspace path
    CFrameWnd* m_pFrame = nullptr;           // owner, not owned
    CZYSPMenuBar* m_pMenuBar = nullptr;      // not owned
    HMENU m_hDefaultMenu = nullptr;          // the frame's, not owned
    CZYSPDockManager* m_pDockManager = nullptr;   // the frame's, not owned
    UINT m_nIDDefaultResource = 0;

    static const ZYSPWorkspaceLink* s_workspace;
    static const ZYSPPopupLink* s_popup;
    static BOOL s_bPopupBarTakesFocus;
};
