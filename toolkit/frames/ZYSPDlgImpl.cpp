/*
 * Routes a dialog's keys and mouse clicks to the popup menu opened from it. Each object is listed
 * in LiveDialogs for its whole life, so that FromDialog can find it by its window. SetActiveMenu
 * makes an object the active one and sets a thread mouse hook for clicks outside the dialog; input
 * inside comes through PreTranslateMessage. Both ways lead to CZYSPFrameImpl, which holds the
 * active popup for frames and dialogs alike.
 */
#include "ZYSPDlgImpl.h"

#include "ZYSPFrameImpl.h"

#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPToolBar.h"

#include "classlib/ControlBar.h"
#include "classlib/Wnd.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

namespace {

// Built on first use, so an object made by a static initializer elsewhere can already enter
// itself. No lock guards the list.
std::vector<CZYSPDlgImpl*>& LiveDialogs()
{
    static std::vector<CZYSPDlgImpl*> dialogs;
    return dialogs;
}

// One active dialog and one hook serve all objects of this class.
CZYSPDlgImpl* g_activeDialog = nullptr;
HHOOK g_mouseHook = nullptr;

void RemoveHook()
{
    if (g_mouseHook) {
        ::UnhookWindowsHookEx(g_mouseHook);
        g_mouseHook = nullptr;
    }
}

} // namespace

CZYSPDlgImpl::CZYSPDlgImpl(CWnd* dialog) : m_pDialog(dialog)
{
    LiveDialogs().push_back(this);
}

CZYSPDlgImpl::~CZYSPDlgImpl()
{
    auto& dialogs = LiveDialogs();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
    // A dialog that goes while its popup is open takes its hook along.
    if (g_activeDialog == this) {
        g_activeDialog = nullptr;
        RemoveHook();
    }
}

CZYSPDlgImpl* CZYSPDlgImpl::FromDialog(const CWnd* dialog)
{
    if (!dialog)
        return nullptr;
    for (CZYSPDlgImpl* impl : LiveDialogs()) {
        if (impl->m_pDialog == dialog)
            return impl;
    }
    return nullptr;
}

CZYSPDlgImpl* CZYSPDlgImpl::GetActive()
{
    return g_activeDialog;
}

void CZYSPDlgImpl::SetActiveMenu(CWnd* popup)
{
    CZYSPFrameImpl::SetActivePopup(popup);
    m_pActiveMenu = popup;
    if (popup) {
        // A hook already set is kept when another popup opens; setting a second would lose the
        // handle of the first.
        if (!g_mouseHook)
            g_mouseHook = ::SetWindowsHookExW(WH_MOUSE, &MouseHook, nullptr, ::GetCurrentThreadId());
        g_activeDialog = this;
    } else {
        RemoveHook();
        if (g_activeDialog == this)
            g_activeDialog = nullptr;
    }
}

LRESULT CALLBACK CZYSPDlgImpl::MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    // Copied first, because the click below can close the popup and so clear g_mouseHook before
    // the call at the end.
    HHOOK hook = g_mouseHook;
    // A negative code must be passed on untouched. The result of the click is not used, so the
    // click still reaches its window.
    if (code >= 0 && g_activeDialog) {
        switch (wParam) {
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            const auto* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
            CRect dialogRect;
            ::GetWindowRect(g_activeDialog->m_pDialog->GetSafeHwnd(), &dialogRect);
            // Clicks inside the dialog reach its message filter.
            if (!dialogRect.PtInRect(mouse->pt))
                g_activeDialog->ProcessMouseClick(mouse->pt);
            break;
        }
        default:
            break;
        }
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

BOOL CZYSPDlgImpl::ProcessMouseClick(CPoint screenPoint)
{
    return CZYSPFrameImpl::ProcessPopupClick(screenPoint, m_pDialog);
}

BOOL CZYSPDlgImpl::PreTranslateMessage(MSG* msg)
{
    CWnd* popup = CZYSPFrameImpl::GetActivePopup();
    // Client-area messages carry client coordinates. The macros keep the sign, so a point at -5,
    // as on a monitor left of the primary one, does not become 65531.
    auto screenPoint = [msg] {
        CPoint point(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
        ::ClientToScreen(msg->hwnd, &point);
        return point;
    };
    switch (msg->message) {
    case WM_CONTEXTMENU:
    case WM_SYSKEYDOWN:
        if (popup && msg->wParam == VK_MENU) {
            popup->SendMessage(WM_CLOSE);
            return TRUE;
        }
        return FALSE;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
        // Non-client messages already carry screen coordinates, so nothing is converted here.
        return ProcessMouseClick(CPoint(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)));
    case WM_KEYDOWN:
        if (popup) {
            popup->SendMessage(WM_KEYDOWN, msg->wParam, 0);
            return TRUE;
        }
        return FALSE;
    case WM_SYSKEYUP:
        // While a popup is open the release is swallowed; default handling of a released Alt would
        // activate the window's menu.
        return popup != nullptr;
    case WM_MOUSEMOVE:
        return CZYSPFrameImpl::ProcessMouseMove(screenPoint());
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        const CPoint point = screenPoint();
        // Closing a popup can destroy the window the message was meant for, and a message to a
        // dead handle must not go further.
        if (ProcessMouseClick(point) || !::IsWindow(msg->hwnd))
            return TRUE;
        if (msg->message == WM_RBUTTONUP && !CZYSPToolBar::IsCustomizeMode() &&
            DYNAMIC_DOWNCAST(CDockBar, CWnd::FromHandlePermanent(msg->hwnd)))
            m_pDialog->SendMessage(ZYSTOOLBAR_POPUPMENU, reinterpret_cast<WPARAM>(m_pDialog->GetSafeHwnd()),
                                   MAKELPARAM(point.x, point.y));
        return FALSE;
    }
    default:
        return FALSE;
    }
}

BOOL CZYSPDlgImpl::OnCommand(WPARAM wParam, LPARAM)
{
    // A high word of 1 marks an accelerator; a menu choice has 0 and is left to the dialog.
    if (HIWORD(wParam) != 1)
        return FALSE;
    const UINT id = LOWORD(wParam);
    CZYSPToolBar::RecordCommandUsage(id);
    if (CWnd* popup = CZYSPFrameImpl::GetActivePopup()) {
        // The accelerator only closes the popup, as Esc would.
        popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        return TRUE;
    }
    const ZYSPUserToolCommands* tools = CZYSPToolBar::GetUserTools();
    return tools && tools->invoke && tools->invoke(id);
}

void CZYSPDlgImpl::OnActivate(UINT state, CWnd* other)
{
    // The flag is worked out anew each time: set when the dialog itself is activated, or when the
    // window taking over answers that the two stay active together. With no other window known,
    // the frame is only repainted.
    m_pDialog->m_nFlags &= ~WF_STAYACTIVE;
    CWnd* test = state != WA_INACTIVE ? m_pDialog : other;
    if (test) {
        if (test == m_pDialog || test->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE) != 0)
            m_pDialog->m_nFlags |= WF_STAYACTIVE;
    } else {
        m_pDialog->SendMessage(WM_NCPAINT, 1);
    }
}

BOOL CZYSPDlgImpl::FixNcActivateState(BOOL& active)
{
    if (m_pDialog->m_nFlags & WF_STAYACTIVE)
        active = TRUE;
    // Tested after the flag, so a disabled dialog is drawn inactive even when WF_STAYACTIVE is
    // set.
    const BOOL enabled = m_pDialog->IsWindowEnabled();
    if (!enabled)
        active = FALSE;
    return enabled;
}
