/*
 * Owns context menus loaded from resources, finds them by id or name, shows them as toolkit popups
 * and keeps their customised layouts. Both maps hold the same menu handle, which is destroyed
 * through the id map alone. What is shown is the first submenu of each loaded menu, and that
 * submenu's handle is also the key of its layout in ZYSPMenuStore. TrackPopupMenu adds a modal
 * message loop to the normal display path, while SaveState and LoadState carry layouts between the
 * store and the registry through a hidden bar.
 */
#include "toolkit/customize/ZYSPContextMenuManager.h"

#include "toolkit/commandbars/ZYSPMenuHash.h"
#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/customize/ZYSPTearOffManager.h"
#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/docking/ZYSPRegistry.h"
#include "toolkit/frames/ZYSPDlgImpl.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/BarStyles.h"
#include "classlib/WinApp.h"

#include <vector>

CZYSPContextMenuManager* g_pContextMenuManager = nullptr;

namespace {

constexpr UINT kHashSize = 17;
constexpr UINT kHiddenBarId = 0xE800;
constexpr DWORD kHiddenBarStyle = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM |
                                  CBRS_HIDE_INPLACE;

// The popup bars that stand for the menus while their state is stored,
// created on the desktop and never shown.
class HiddenMenuBar {
public:
    HiddenMenuBar() { m_created = m_bar.Create(CWnd::FromHandle(::GetDesktopWindow()), kHiddenBarStyle, kHiddenBarId); }
    ~HiddenMenuBar()
    {
        // The window must go before m_bar is destructed as a member.
        if (m_created && m_bar.GetSafeHwnd())
            m_bar.DestroyWindow();
    }
    HiddenMenuBar(const HiddenMenuBar&) = delete;
    HiddenMenuBar& operator=(const HiddenMenuBar&) = delete;

    BOOL IsCreated() const { return m_created; }
    CZYSPPopupMenuBar& Bar() { return m_bar; }

private:
    CZYSPPopupMenuBar m_bar;
    BOOL m_created = FALSE;
};

CString StatePath(LPCTSTR profile)
{
    return BuildRegistryPath(zyspContextMenuManagerKey, profile);
}

} // namespace

CZYSPContextMenuManager::CZYSPContextMenuManager()
{
    // The table sizes have to be set before the first entry goes in.
    m_Menus.InitHashTable(kHashSize);
    m_MenuNames.InitHashTable(kHashSize);
    g_pContextMenuManager = this;
}

CZYSPContextMenuManager::~CZYSPContextMenuManager()
{
    for (POSITION pos = m_Menus.GetStartPosition(); pos;) {
        UINT id = 0;
        HMENU menu = nullptr;
        m_Menus.GetNextAssoc(pos, id, menu);
        // A later menu may get the same handle: it must not inherit this layout.
        if (HMENU popupMenu = ::GetSubMenu(menu, 0))
            ZYSPMenuStore().RemoveMenu(popupMenu);
        ::DestroyMenu(menu);
    }
    // A manager constructed later has replaced the pointer, and that one must stay reachable.
    if (g_pContextMenuManager == this)
        g_pContextMenuManager = nullptr;
}

BOOL CZYSPContextMenuManager::AddMenu(LPCTSTR name, UINT menuId, UINT menuResId)
{
    HMENU existing = nullptr;
    // Duplicates are refused before anything is loaded. Replacing an entry would lose a handle or
    // leave the two maps with different menus.
    if (!name || !*name || m_Menus.Lookup(menuId, existing) || m_MenuNames.Lookup(name, existing))
        return FALSE;
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuResId));
    if (!menu)
        return FALSE;
    m_Menus.SetAt(menuId, menu);
    m_MenuNames.SetAt(name, menu);
    return TRUE;
}

HMENU CZYSPContextMenuManager::GetMenuById(UINT menuId) const
{
    HMENU menu = nullptr;
    return m_Menus.Lookup(menuId, menu) ? menu : nullptr;
}

HMENU CZYSPContextMenuManager::GetMenuByName(LPCTSTR name, UINT* menuId) const
{
    HMENU menu = nullptr;
    if (!name || !m_MenuNames.Lookup(name, menu))
        return nullptr;
    // The maps are keyed one way only, so the id is found by searching for the handle. An unknown
    // name has already returned, leaving *menuId unchanged.
    if (menuId) {
        for (POSITION pos = m_Menus.GetStartPosition(); pos;) {
            UINT id = 0;
            HMENU candidate = nullptr;
            m_Menus.GetNextAssoc(pos, id, candidate);
            if (candidate == menu)
                *menuId = id;
        }
    }
    return menu;
}

void CZYSPContextMenuManager::GetMenuNames(CStringList& names) const
{
    for (POSITION pos = m_MenuNames.GetStartPosition(); pos;) {
        CString name;
        HMENU menu = nullptr;
        m_MenuNames.GetNextAssoc(pos, name, menu);
        names.AddTail(name);
    }
}

BOOL CZYSPContextMenuManager::ShowPopupMenu(UINT menuId, int x, int y, CWnd* wnd, BOOL ownMessage)
{
    HMENU menu = GetMenuById(menuId);
    // A menu resource loads as a menu bar, so the popup to show is its first submenu.
    HMENU popupMenu = menu ? ::GetSubMenu(menu, 0) : nullptr;
    if (!popupMenu)
        return FALSE;
    // A WM_CONTEXTMENU message from the keyboard carries -1, -1 as its position. The menu then
    // opens 5 pixels inside the window's client corner.
    if (x == -1 && y == -1 && wnd && wnd->GetSafeHwnd()) {
        CPoint corner(5, 5);
        wnd->ClientToScreen(&corner);
        x = corner.x;
        y = corner.y;
    }
    return ShowPopupMenuImpl(popupMenu, x, y, wnd, ownMessage, TRUE) != nullptr;
}

CZYSPPopupMenu* CZYSPContextMenuManager::ShowPopupMenuImpl(HMENU menu, int x, int y, CWnd* wnd, BOOL ownMessage,
                                                           BOOL menuNotOwned)
{
    // A toolkit dialog routes the popup's messages itself only when asked to.
    if (!menu || (wnd && CZYSPDlgImpl::FromDialog(wnd) && !ownMessage))
        return nullptr;
    // Has to come before Create, which builds the popup from this menu.
    if (g_pTearOffManager)
        g_pTearOffManager->SetupTearOffMenus(menu);
    if (m_bTrackMode)
        ownMessage = TRUE;
    // Without message handling of its own, the popup is given to the nearest window that is not a
    // child: for a view inside a frame, that is the frame.
    if (!ownMessage) {
        while (wnd && (wnd->GetStyle() & WS_CHILD))
            wnd = wnd->GetParent();
    }

    auto* popup = new CZYSPPopupMenu;
    // Only the system of old gave the popup the menu to destroy.
    popup->SetDestroyMenu(FALSE);
    (void)menuNotOwned;
    popup->SetTrackMode(m_bTrackMode);

    if (CZYSPDlgImpl* dialog = CZYSPDlgImpl::GetActive()) {
        // SendMessage returns only after the close has been handled, so the dialog's open menu is
        // dealt with before the new popup is created.
        if (CWnd* open = dialog->GetActiveMenu(); open && ::IsWindow(open->GetSafeHwnd()))
            open->SendMessage(WM_CLOSE);
    }
    if (!popup->Create(wnd, x, y, menu, FALSE, ownMessage))
        return nullptr;
    return popup;
}

// Shows the menu and returns only when its window is gone. The result is the command recorded in
// m_nLastCommandID meanwhile, or 0 if there was none.
UINT CZYSPContextMenuManager::TrackPopupMenu(HMENU menu, int x, int y, CWnd* focusWnd)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 0;
    m_nLastCommandID = 0;
    m_bTrackMode = TRUE;
    CZYSPPopupMenu* popup = ShowPopupMenuImpl(menu, x, y, focusWnd, TRUE, TRUE);
    CWnd* parent = focusWnd ? focusWnd->GetParent() : nullptr;
    CZYSPDlgImpl* dialog = parent ? CZYSPDlgImpl::FromDialog(parent) : nullptr;
    if (dialog && popup)
        dialog->SetActiveMenu(popup);
    // The popup received the mode when it was set up. Clearing it before the loop keeps menus
    // opened from within the loop out of track mode.
    m_bTrackMode = FALSE;

    // The loop tests only the window handle, so it does not depend on the popup object outliving
    // its window. If the popup was not created, the loop is skipped.
    const HWND popupWindow = popup ? popup->GetSafeHwnd() : nullptr;
    LONG idleCount = 0;
    while (popupWindow && ::IsWindow(popupWindow)) {
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The quit message is posted again so that the outer message loop also ends.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (!app->PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            idleCount = 0;
            continue;
        }
        // OnIdle is called with a rising count while it asks for more time. Once it returns 0,
        // WaitMessage sleeps until input arrives, and the next message restarts the count.
        if (app->OnIdle(idleCount++))
            continue;
        ::WaitMessage();
    }
    // Reached on each way out of the loop, including a quit and a popup that failed to open, so
    // the dialog keeps no stale pointer.
    if (dialog)
        dialog->SetActiveMenu(nullptr);
    return m_nLastCommandID;
}

BOOL CZYSPContextMenuManager::SaveState(LPCTSTR profile)
{
    const CString path = StatePath(profile);
    for (POSITION pos = m_Menus.GetStartPosition(); pos;) {
        UINT id = 0;
        HMENU menu = nullptr;
        m_Menus.GetNextAssoc(pos, id, menu);
        HMENU popupMenu = ::GetSubMenu(menu, 0);
        if (!popupMenu)
            continue;
        // A new bar for each menu keeps one menu's buttons out of the next one's state.
        HiddenMenuBar hidden;
        if (!hidden.IsCreated())
            return FALSE;
        // A menu for which the store yields no layout is skipped and is not an error. A failed
        // write ends the save, and menus written before it stay written. The menu id tells the
        // entries apart under the common path.
        if (ZYSPMenuStore().LoadMenuBar(popupMenu, &hidden.Bar()) &&
            !hidden.Bar().SaveState(path, static_cast<int>(id), -1))
            return FALSE;
    }
    return TRUE;
}

BOOL CZYSPContextMenuManager::LoadState(LPCTSTR profile)
{
    const CString path = StatePath(profile);
    for (POSITION pos = m_Menus.GetStartPosition(); pos;) {
        UINT id = 0;
        HMENU menu = nullptr;
        m_Menus.GetNextAssoc(pos, id, menu);
        HMENU popupMenu = ::GetSubMenu(menu, 0);
        HiddenMenuBar hidden;
        // The bar starts out with the menu's resource content, and LoadState is then applied to
        // it.
        if (!popupMenu || !hidden.IsCreated() || !hidden.Bar().BuildFromMenu(popupMenu))
            return FALSE;
        // A menu without saved state is no failure: the store is simply left as it is for that
        // menu.
        if (hidden.Bar().LoadState(path, static_cast<int>(id), -1))
            ZYSPMenuStore().SaveMenuBar(popupMenu, &hidden.Bar());
    }
    return TRUE;
}
