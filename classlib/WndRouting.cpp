// How CWnd routes what it receives: the map lookup, commands and
// notifications, reflection back to child controls, and pre-translation along
// the parent chain.

#include "classlib/Wnd.h"

#include "classlib/DC.h"
#include "classlib/Menu.h"
#include "classlib/ThreadState.h"

// Sends each message that reaches a CWnd to its handler, giving child controls first refusal on
// what they sent their parent. OnWndMsg separates commands and notifications, which travel through
// OnCmdMsg, from messages looked up in the map. The handlers for owner-drawn items, scrolling and
// colors offer the message to the child's object, where it is reflected with WM_REFLECT_BASE
// added, and fall back on Default. ReflectLastMsg and Default both read the thread's
// m_lastSentMsg, so they work only while AfxCallWndProc is handling that message. Pre-translation
// is a separate walk up the parent chain.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_CHARTOITEM()
    ON_WM_VKEYTOITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_PARENTNOTIFY()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

// Records what update handlers say about a command without showing it.
class CTestCmdUI : public CCmdUI {
public:
    // Starts TRUE, so a command without an update handler counts as enabled and still runs.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCWSTR) override {}
};

// Offers a message from a child control to the child's own object.
BOOL SendChildNotify(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only a permanent object is asked; a temporary wrapper made by FromHandle would be a plain
    // CWnd without the control's own handlers.
    CWnd* pChild = CWnd::FromHandlePermanent(hWndChild);
    if (!pChild)
        return FALSE;
    LRESULT ignored = 0;
    return pChild->OnChildNotify(message, wParam, lParam, pResult ? pResult : &ignored);
}

UINT CtlColorType(UINT message)
{
    // Plain and reflected messages give the same type: WM_CTLCOLOREDIT is one above
    // WM_CTLCOLORMSGBOX and yields 1 either way. Messages outside the range yield 0, the same
    // value as a message box.
    if (message >= WM_REFLECT_BASE)
        message -= WM_REFLECT_BASE;
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC ? message - WM_CTLCOLORMSGBOX : 0;
}

}  // namespace

// FALSE makes WindowProc pass the message to DefWindowProc. pResult is written only on TRUE,
// because handlers fill the local lResult first.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        // OnNotify reads the header without a check, so a null lParam must stop here.
        if (!lParam || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else {
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message);
        if (!entry)
            return FALSE;
        AFX_MSGCALL call{message, wParam, lParam, 0, 0, CtlColorType(message), nullptr};
        // A matching entry can still decline the message, which then counts as not handled.
        if (!entry->pfn(this, call))
            return FALSE;
        lResult = call.result;
    }
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (!hWndCtrl) {
        // Menu or accelerator: a command that its update handler disabled
        // is not run.
        if (nID == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        // The return value is not needed: only an Enable call recorded in state can stop the
        // command.
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        // TRUE marks the disabled command as dealt with, so it does not go on to the default
        // procedure.
        if (!state.m_bEnabled)
            return TRUE;
        // The high word is 1 from an accelerator and 0 from a menu; both are routed under the same
        // code.
        nCode = CN_COMMAND;
    } else {
        // While this window is the locked-out one, control commands are swallowed as handled.
        // OnNotify makes the same test but answers FALSE, which leaves the notification to the
        // default procedure.
        if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
            return TRUE;
        if (SendChildNotify(hWndCtrl, WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
        // Checked after reflection, so a control with id 0 still hears its own notifications
        // although the parent does not route them.
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
        return FALSE;
    if (SendChildNotify(hWndCtrl, WM_NOTIFY, pNMHDR->idFrom, lParam, pResult))
        return TRUE;
    // Routed by the sender's control id, so that a tooltip (id 0) reaches
    // handlers for any tool.
    UINT nID = hWndCtrl ? (UINT)::GetDlgCtrlID(hWndCtrl) : (UINT)pNMHDR->idFrom;
    AFX_NOTIFY notify{pResult, pNMHDR};
    // The code goes in the low word and the message in the high word. NM_CLICK, which is -2,
    // becomes 0xFFFE there, and with WM_NOTIFY (0x4E) the whole is 0x004EFFFE.
    return OnCmdMsg(nID, MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT ignored = 0;
    if (!pResult)
        pResult = &ignored;
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        // The added base keeps a reflected message apart from the same message sent to the control
        // for itself, so each has its own map entry.
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND:
        // Id 0 is used because the control is looking in its own map, where the id its parent gave
        // it plays no part.
        if (OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
            *pResult = 1;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{pResult, pNMHDR};
        return OnCmdMsg(0, MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
        // A null brush counts as not handled, so the parent goes on to choose the color.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult) && *pResult != 0;
        return FALSE;
    }
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    // AfxCallWndProc saves and restores this record around nested messages, so it again describes
    // the current message after a handler has sent others.
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return SendChildNotify(hWndChild, msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    LRESULT ignored = 0;
    // Offers the message to this object itself, with no handle lookup.
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult ? pResult : &ignored);
}

// ---- Messages that belong to a child control first ----

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS)
{
    // For a menu, hwndItem carries an HMENU, so it must be looked up among menus and not windows.
    if (lpDIS->CtlType == ODT_MENU) {
        if (CMenu* pMenu = CMenu::FromHandlePermanent((HMENU)lpDIS->hwndItem)) {
            pMenu->DrawItem(lpDIS);
            return;
        }
    } else if (SendChildNotify(lpDIS->hwndItem, WM_DRAWITEM, (WPARAM)nIDCtl, (LPARAM)lpDIS, nullptr)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS)
{
    // This structure has no window handle, so a menu is found by its item id and a control by its
    // dialog id.
    if (lpMIS->CtlType == ODT_MENU) {
        if (CMenu* pMenu = CMenu::FindPopupMenuFromID(::GetMenu(m_hWnd), lpMIS->itemID)) {
            pMenu->MeasureItem(lpMIS);
            return;
        }
    } else if (HWND hWndChild = ::GetDlgItem(m_hWnd, nIDCtl)) {
        // Sent while the control is being created: the creation hook has
        // bound its object already.
        if (SendChildNotify(hWndChild, WM_MEASUREITEM, (WPARAM)nIDCtl, (LPARAM)lpMIS, nullptr))
            return;
    }
    Default();
}

int CWnd::OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCIS)
{
    LRESULT result = 0;
    // The child's answer is the sort order itself, so it is returned even when it is 0.
    if (SendChildNotify(lpCIS->hwndItem, WM_COMPAREITEM, (WPARAM)nIDCtl, (LPARAM)lpCIS, &result))
        return (int)result;
    return (int)Default();
}

void CWnd::OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDIS)
{
    if (SendChildNotify(lpDIS->hwndItem, WM_DELETEITEM, (WPARAM)nIDCtl, (LPARAM)lpDIS, nullptr))
        return;
    Default();
}

int CWnd::OnCharToItem(UINT, CWnd* pListBox, UINT)
{
    LRESULT result = 0;
    if (pListBox && ReflectLastMsg(pListBox->m_hWnd, &result))
        return (int)result;
    return (int)Default();
}

int CWnd::OnVKeyToItem(UINT, CWnd* pListBox, UINT)
{
    LRESULT result = 0;
    if (pListBox && ReflectLastMsg(pListBox->m_hWnd, &result))
        return (int)result;
    return (int)Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // A null pScrollBar means the window's own scroll bar moved, and there is no child to ask.
    if (pScrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam)
{
    // Only for these two events is lParam a child's handle; for mouse events it holds coordinates.
    if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) && ReflectLastMsg((HWND)lParam))
        return;
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    LRESULT result = 0;
    // Turns the type back into its message, the reverse of CtlColorType: 6 gives
    // WM_CTLCOLORSTATIC. Success here implies a brush that is not null when ReflectChildNotify
    // answered.
    if (pWnd && SendChildNotify(pWnd->m_hWnd, WM_CTLCOLORMSGBOX + nCtlColor, (WPARAM)pDC->GetSafeHdc(),
                                (LPARAM)pWnd->m_hWnd, &result))
        return (HBRUSH)result;
    return (HBRUSH)Default();
}

// ---- Pre-translation ----

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip code only looks on; FALSE lets the message continue to the next parent and to
    // dispatch.
    if (m_nFlags & WF_TOOLTIPS)
        FilterToolTipMessage(pMsg);
    return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // ::GetParent gives the owner of a popup, so owned popups pass their
    // keys to the window that owns them.
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        // Tested after the call, so the stop window has its turn too. A thread message with a null
        // hwnd never enters the loop.
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

BOOL CWnd::PreTranslateInput(LPMSG lpMsg)
{
    if ((lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST) &&
        (lpMsg->message < WM_MOUSEFIRST || lpMsg->message > WM_MOUSELAST))
        return FALSE;
    // TRUE means the dialog manager has already processed the message, so it must not be
    // dispatched again.
    return ::IsDialogMessageW(m_hWnd, lpMsg);
}
