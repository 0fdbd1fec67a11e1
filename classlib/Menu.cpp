/*
 * Ties CMenu objects to menu handles through the current thread's m_menuMap. An object that took
 * its handle by Attach is the permanent one and destroys the menu with itself; one made by
 * FromHandle only borrows the handle and belongs to the temporary map. AfxUpdateMenuItems walks a
 * popup and passes each command item to the target's update handlers.
 */
#include "classlib/Menu.h"

#include "classlib/CmdTarget.h"
#include "classlib/Module.h"
#include "classlib/ThreadState.h"
#include "classlib/Wnd.h"

#include <memory>

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
void DeleteTempMenu(void* object)
{
    CMenu* pMenu = static_cast<CMenu*>(object);
    // Cleared first, because ~CMenu would otherwise destroy a menu that the temporary object only
    // borrowed.
    pMenu->m_hMenu = nullptr;
    delete pMenu;
}
}  // namespace

CMenu::~CMenu()
{
    DestroyMenu();
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu)
        return nullptr;
    CHandleMap& map = AfxGetThreadState()->m_menuMap;
    // The permanent object wins over a temporary one, so callers get the object, perhaps of a
    // derived class, that was attached to the handle.
    if (void* p = map.LookupPermanent(hMenu))
        return static_cast<CMenu*>(p);
    if (void* p = map.LookupTemporary(hMenu, 0))
        return static_cast<CMenu*>(p);
    auto temp = std::make_unique<CMenu>();
    temp->m_hMenu = hMenu;
    map.AddTemporary(hMenu, 0, temp.get(), &DeleteTempMenu);
    return temp.release();  // owned by the temporary map
}

CMenu* PASCAL CMenu::FromHandlePermanent(HMENU hMenu)
{
    return hMenu ? static_cast<CMenu*>(AfxGetThreadState()->m_menuMap.LookupPermanent(hMenu)) : nullptr;
}

void PASCAL CMenu::DeleteTempMap()
{
    AfxGetThreadState()->m_menuMap.DeleteTemp();
}

CMenu* PASCAL CMenu::FindPopupMenuFromID(HMENU hMenu, UINT nID)
{
    if (!hMenu)
        return nullptr;
    int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
            if (CMenu* pFound = FindPopupMenuFromID(hSub, nID))
                return pFound;
        } else if (::GetMenuItemID(hMenu, i) == nID) {
            // Null when the menu that holds nID has no permanent object; the calling level then
            // takes it as not found and searches on.
            return FromHandlePermanent(hMenu);
        }
    }
    return nullptr;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (!hMenu || m_hMenu)
        return FALSE;
    m_hMenu = hMenu;
    AfxGetThreadState()->m_menuMap.SetPermanent(hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    if (hMenu) {
        CHandleMap& map = AfxGetThreadState()->m_menuMap;
        // A temporary object is not the permanent entry and must not remove one that belongs to
        // another object.
        if (map.LookupPermanent(hMenu) == this)
            map.RemovePermanent(hMenu);
        m_hMenu = nullptr;
    }
    return hMenu;
}

BOOL CMenu::LoadMenu(LPCWSTR lpszResourceName)
{
    return Attach(::LoadMenuW(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Detach runs before the API call, so the map holds no entry for a handle that is already
    // destroyed.
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The length excludes the terminator, hence nLen + 1 below: for the text Open, 4 here and 5
    // there.
    int nLen = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (nLen <= 0) {
        rString.Empty();
        return 0;
    }
    ::GetMenuStringW(m_hMenu, nIDItem, rString.GetBuffer(nLen), nLen + 1, nFlags);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    TPMPARAMS params{};
    params.cbSize = sizeof params;
    // The rectangle, in screen coordinates, is the area the popup should not cover.
    if (lpRect)
        params.rcExclude = *lpRect;
    return ::TrackPopupMenuEx(m_hMenu, nFlags, x, y, pWnd->GetSafeHwnd(), lpRect ? &params : nullptr);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

void AfxUpdateMenuItems(CCmdTarget* pTarget, CMenu* pPopupMenu, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    // Handlers may add or remove items: the count is read again each time.
    for (state.m_nIndex = 0; state.m_nIndex < pPopupMenu->GetMenuItemCount(); ++state.m_nIndex) {
        state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
        state.m_nID = pPopupMenu->GetMenuItemID((int)state.m_nIndex);
        state.m_pSubMenu = nullptr;
        if (state.m_nID == 0 || state.m_nID == (UINT)-1)
            continue;   // separators; sub-menus are updated when they open
        // System commands and the MDI window list have no handlers of ours.
        const bool systemCommand = state.m_nID >= 0xF000;
        // An item such as SC_CLOSE (0xF060) is thus not disabled for want of a handler.
        state.DoUpdate(pTarget, bDisableIfNoHndler && !systemCommand);
    }
}
