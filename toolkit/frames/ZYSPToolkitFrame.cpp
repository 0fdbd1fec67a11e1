/*
 * Carries the behaviour that top-level toolkit frames share, as free functions that get the frame,
 * its CZYSPFrameImpl and its dock manager as arguments and keep no state of their own. The message
 * filter offers keyboard and mouse messages to the CZYSPFrameImpl and tells the caller by its
 * result how the message goes on. The bar commands find their bar in the dock manager by command
 * id. The destroy helper takes the frame's parts down in a fixed order.
 */
#include "ZYSPToolkitFrame.h"

#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPBaseControlBar.h"
#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/frames/ZYSPMenuBar.h"

#include "classlib/CmdTarget.h"
#include "classlib/ControlBar.h"
#include "classlib/FrameWnd.h"

#include <vector>

CZYSPToolkitFrame* ZYSPToolkitFrameOf(CWnd* window)
{
    // A cross-cast: CZYSPToolkitFrame is no base of CWnd, so only the run-time type of the window
    // can tell. A null window gives null.
    return dynamic_cast<CZYSPToolkitFrame*>(window);
}

void ZYSPPlaceFrameView(CWnd* view, const CRect& rect)
{
    if (!view)
        return;
    DWORD style = WS_CLIPSIBLINGS;
    // ModifyStyle below only adds bits, so a splitter that already has WS_CLIPCHILDREN keeps it.
    if (!ZYSPIsKindOfClassNamed(view, "CSplitterWnd"))
        style |= WS_CLIPCHILDREN;
    view->ModifyStyle(0, style);
    view->SetWindowPos(&CWnd::wndBottom, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
}

void ZYSPDestroyChildWindows(HWND frame, HWND except)
{
    // The handles are collected first, because destroying a window while walking GW_HWNDNEXT from
    // it would break the walk.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(frame, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child != except)
            children.push_back(child);
    }
    for (HWND child : children) {
        // Destroying one child can destroy or reparent another in the list, so each is checked
        // again just before its turn.
        if (::IsWindow(child) && ::GetParent(child) == frame)
            ::DestroyWindow(child);
    }
}

ZYSPFilterResult ZYSPFilterFrameMessage(CZYSPFrameImpl& impl, CFrameWnd* frame, MSG* msg, bool withAccelFlag)
{
    // Client mouse messages carry client coordinates. The casts to short keep negative ones: a low
    // word of 65531 becomes -5.
    const auto screenPoint = [msg]() {
        CPoint point(static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam)));
        if (CWnd::FromHandlePermanent(msg->hwnd))
            ::ClientToScreen(msg->hwnd, &point);
        return point;
    };
    switch (msg->message) {
    case WM_CONTEXTMENU:
    case WM_SYSKEYDOWN:
        if (CWnd* popup = CZYSPFrameImpl::GetActivePopup(); popup && msg->wParam == VK_MENU) {
            popup->SendMessage(WM_CLOSE);
            return ZYSPFilterConsumed;
        }
        if (impl.ProcessKeyboard(static_cast<int>(msg->wParam)))
            return ZYSPFilterConsumed;
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP: {
        // Non-client messages already carry screen coordinates, so nothing is converted here.
        const CPoint point(static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam)));
        if (impl.ProcessMouseClick(msg->message, point, msg->hwnd))
            return ZYSPFilterConsumed;
        break;
    }
    case WM_KEYDOWN: {
        // A first F1 alone is context help's, not the filter's.
        const bool plainHelp = msg->wParam == VK_F1 && !(msg->lParam & (1 << 30)) &&
                               !(::GetKeyState(VK_SHIFT) & 0x8000) && !(::GetKeyState(VK_CONTROL) & 0x8000) &&
                               !(::GetKeyState(VK_MENU) & 0x8000);
        if (plainHelp)
            break;
        // The key handler can clear processAccel without consuming the key, which then goes on
        // untranslated. Without withAccelFlag it gets null and ZYSPFilterNoTranslate cannot
        // result.
        BOOL processAccel = TRUE;
        if (impl.ProcessKeyboard(static_cast<int>(msg->wParam), withAccelFlag ? &processAccel : nullptr))
            return ZYSPFilterConsumed;
        if (!processAccel)
            return ZYSPFilterNoTranslate;
        break;
    }
    case WM_KEYUP:
        // Alt let go after Alt+letter opened a menu: the window procedure
        // takes that for Alt pressed alone and starts the system's own menu
        // loop, which then eats the keys meant for the open menu.
        if (msg->wParam == VK_MENU && CZYSPFrameImpl::GetActivePopup())
            return ZYSPFilterConsumed;
        break;
    case WM_SYSKEYUP:
        if (msg->wParam == VK_MENU && CZYSPFrameImpl::GetActivePopup())
            return ZYSPFilterConsumed;
        // Alt let go with no popup open moves the focus to the menu bar, or back to the frame when
        // the bar has it. The key is consumed even when the bar is hidden and the focus stays put.
        if (CZYSPMenuBar* menuBar = impl.GetMenuBar(); menuBar && msg->wParam == VK_MENU) {
            if (::GetFocus() == menuBar->GetSafeHwnd())
                frame->SetFocus();
            else if (menuBar->IsVisible())
                menuBar->SetFocus();
            return ZYSPFilterConsumed;
        }
        if (CZYSPFrameImpl::GetActivePopup()) {
            BOOL processAccel = TRUE;
            if (impl.ProcessKeyboard(static_cast<int>(msg->wParam), &processAccel))
                return ZYSPFilterConsumed;
        }
        break;
    case WM_MOUSEMOVE:
        if (impl.ProcessMouseMove(screenPoint()))
            return ZYSPFilterConsumed;
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        const CPoint point = screenPoint();
        // The click may have destroyed the window it was meant for; a message to a dead handle
        // must not go on.
        if (impl.ProcessMouseClick(msg->message, point, msg->hwnd) || !::IsWindow(msg->hwnd))
            return ZYSPFilterConsumed;
        // A right click on a dock bar asks the frame for its toolbar menu, at screen coordinates.
        // The message still passes on afterwards.
        if (msg->message == WM_RBUTTONUP && !CZYSPToolBar::IsCustomizeMode() &&
            DYNAMIC_DOWNCAST(CDockBar, CWnd::FromHandlePermanent(msg->hwnd)))
            frame->SendMessage(ZYSTOOLBAR_POPUPMENU, reinterpret_cast<WPARAM>(frame->GetSafeHwnd()),
                               MAKELPARAM(point.x, point.y));
        break;
    }
    default:
        break;
    }
    return ZYSPFilterPass;
}

void ZYSPUpdateBarCommand(CZYSPDockManager& manager, CCmdUI* cmdUI)
{
    CZYSPBaseControlBar* bar = manager.FindBarByID(cmdUI->m_nID, TRUE);
    if (!bar) {
        cmdUI->ContinueRouting();
        return;
    }
    // The bar's own style bit, unlike IsWindowVisible, stays set while a parent is hidden.
    cmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
}

BOOL ZYSPToggleBarCommand(CZYSPDockManager& manager, UINT id)
{
    CZYSPBaseControlBar* bar = manager.FindBarByID(id, TRUE);
    if (!bar)
        return FALSE;
    bar->ShowControlBar((bar->GetStyle() & WS_VISIBLE) == 0, FALSE, FALSE);
    return TRUE;
}

void ZYSPBeginFrameDestroy(CFrameWnd* frame, HACCEL& accelTable, CZYSPDockManager& manager, CZYSPFrameImpl& impl,
                           HWND except)
{
    if (accelTable) {
        ::DestroyAcceleratorTable(accelTable);
        // The caller's handle is cleared through the reference, so a second call does not destroy
        // the table again.
        accelTable = nullptr;
    }
    // Layout stops before the children go, so that no docking layout runs on a half-dismantled
    // frame.
    manager.EnableLayout(FALSE);
    ZYSPDestroyChildWindows(frame->GetSafeHwnd(), except);
    impl.OnFrameDestroyed();
}
