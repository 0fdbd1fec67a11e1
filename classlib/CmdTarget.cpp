/*
 * Routes messages and commands through chains of message maps, searched from the most derived
 * class to the base. OnCmdMsg splits a notification code into message and code, and DispatchCmd
 * runs the first matching handler that does not decline. CCmdUI::DoUpdate sends itself along the
 * same route, so update handlers change the menu item or control through it. The wait cursor
 * functions share a nesting count held in the thread state, not in the target, so begin and end
 * calls must pair up.
 */
#include "classlib/CmdTarget.h"

#include "classlib/Menu.h"
#include "classlib/ThreadState.h"
#include "classlib/Wnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

DWORD CCmdTarget::InternalRelease()
{
    // An extra release stays at 0; decrementing would wrap the unsigned count.
    if (m_dwRef == 0)
        return 0;
    DWORD left = --m_dwRef;
    // The object may be gone after this call, so the result comes from the local copy.
    if (left == 0)
        OnFinalRelease();
    return left;
}

void CCmdTarget::OnFinalRelease()
{
    delete this;
}

LPUNKNOWN CCmdTarget::GetInterface(const IID*)
{
    return nullptr;
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // An entry with a null pfn ends a map's list, and the null base here ends the chain. Both
    // search loops rely on these.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* pMap, UINT message)
{
    // Windows sends a separate colour message for each kind of control; one WM_CTLCOLOR entry in a
    // map serves the whole range, and likewise for the reflected ones.
    const bool ctlColor = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    const bool reflectedCtlColor =
        message >= WM_REFLECT_BASE + WM_CTLCOLORMSGBOX && message <= WM_REFLECT_BASE + WM_CTLCOLORSTATIC;
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfn; ++e) {
            if (e->nCode != 0 || e->nID != 0)
                continue;   // a command or notification entry
            if (e->pnRegistered) {
                // A registered message gets its number at run time, from 0xC000 up, so the entry
                // points to a variable that is read at each lookup.
                if (message >= 0xC000 && *e->pnRegistered == message)
                    return e;
                continue;
            }
            if (e->nMessage == message)
                return e;
            if (ctlColor && e->nMessage == WM_CTLCOLOR)
                return e;
            if (reflectedCtlColor && e->nMessage == WM_REFLECT_BASE + WM_CTLCOLOR)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::DispatchCmd(UINT nMsg, UINT wCode, UINT nID, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfn; ++e) {
            // An entry covers a range of IDs: one from 100 to 110 takes 105. A single command has
            // both ends equal.
            if (e->pnRegistered || e->nMessage != nMsg || e->nCode != wCode || nID < e->nID || nID > e->nLastID)
                continue;
            // A query: the target is reported and the handler is not run.
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                return TRUE;
            }
            AFX_MSGCALL call{nMsg, 0, 0, 0, nID, wCode, pExtra};
            // A handler that returns FALSE declines, and the search goes on, through the base
            // class maps too.
            if (e->pfn(this, call))
                return TRUE;
        }
    }
    return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT nMsg = WM_COMMAND;
    UINT wCode = AFX_UPDATE_CODE;
    // The update code is tested first because it must not be split. Otherwise MAKELONG(code,
    // WM_NOTIFY) gives WM_NOTIFY and code, while a plain control code such as EN_CHANGE has a high
    // word of 0 and becomes WM_COMMAND.
    if (static_cast<UINT>(nCode) != CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(static_cast<UINT>(nCode));
        wCode = LOWORD(static_cast<UINT>(nCode));
        if (nMsg == 0)
            nMsg = WM_COMMAND;
    }
    return DispatchCmd(nMsg, wCode, nID, pExtra, pHandlerInfo);
}

void CCmdTarget::BeginWaitCursor()
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // Only the outermost call saves the cursor; a nested one would save the hourglass itself.
    if (state->m_nWaitCursorCount++ == 0)
        state->m_hcurWaitCursorRestore = previous;
}

void CCmdTarget::EndWaitCursor()
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_nWaitCursorCount == 0)
        return;
    if (--state->m_nWaitCursorCount == 0) {
        SetCursor(state->m_hcurWaitCursorRestore ? state->m_hcurWaitCursorRestore
                                                 : LoadCursorW(nullptr, IDC_ARROW));
        state->m_hcurWaitCursorRestore = nullptr;
    }
}

void CCmdTarget::RestoreWaitCursor()
{
    if (AfxGetThreadState()->m_nWaitCursorCount > 0)
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

// ---- CCmdUI ----

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu) {
        // An item that opens a popup is left alone, yet still counts as changed below, so DoUpdate
        // does not go on to its default.
        if (!m_pSubMenu)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        // Move the focus on before it is stranded on a disabled control.
        if (!bOn && GetFocus() == m_pOther->m_hWnd) {
            HWND hWndParent = ::GetParent(m_pOther->m_hWnd);
            if (hWndParent)
                ::SendMessageW(hWndParent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        // BM_SETCHECK means something only to buttons, so the control is first asked whether it is
        // one.
        if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
            m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu && !m_pSubMenu) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        // The current flags are read first so that only the radio and check bits change.
        if (GetMenuItemInfoW(m_pMenu->m_hMenu, m_nIndex, TRUE, &info)) {
            info.fType = bOn ? (info.fType | MFT_RADIOCHECK) : (info.fType & ~MFT_RADIOCHECK);
            info.fState = bOn ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
            SetMenuItemInfoW(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
        }
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCWSTR lpszText)
{
    if (!lpszText)
        lpszText = L"";
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        // ModifyMenu sets the state anew, so the old check and grey bits are carried over. The
        // type bits go, because the item becomes a string, and so does the high byte, which holds
        // an item count for popups.
        state &= ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | 0xFF00);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    } else if (m_pOther) {
        wchar_t current[512];
        ::GetWindowTextW(m_pOther->m_hWnd, current, 512);
        // Update handlers run often; skipping an equal text avoids needless repainting.
        if (wcscmp(current, lpszText) != 0)
            ::SetWindowTextW(m_pOther->m_hWnd, lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE;    // separators and sub-menu entries are not commands
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        // Passing info makes this a query, so the command is not carried out. The item ends up
        // enabled if a handler exists and disabled if not.
        AFX_CMDHANDLERINFO info{nullptr};
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
    }
    return bResult;
}

// ---- CWaitCursor ----

CWaitCursor::CWaitCursor()
{
    // A temporary target will do, as the count and the saved cursor outlive it in the thread
    // state.
    CCmdTarget().BeginWaitCursor();
}

CWaitCursor::~CWaitCursor()
{
    CCmdTarget().EndWaitCursor();
}

void CWaitCursor::Restore()
{
    CCmdTarget().RestoreWaitCursor();
}
