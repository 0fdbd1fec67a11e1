// The floating frame under the mouse: moving it live or behind the drag
// outline, the docking hold timer, the caption buttons' clicks, rolling up
// to the caption, sizing a toolbar's frame to the toolbar's wrapped sizes
// and dragging a bar just torn off a menu.

#include "ZYSPMiniFrameWnd.h"

#include "ZYSPDockBar.h"
#include "ZYSPDockManager.h"
#include "ZYSPDockingControlBar.h"

#include "classlib/FrameWnd.h"
#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPToolBar.h"

namespace {

// No bar, or a bar with no side enabled, can't dock.
BOOL MayDock(const CZYSPBaseControlBar* bar)
{
    return bar && (bar->GetEnabledAlignment() & CBRS_ALIGN_ANY) != 0;
}

} // namespace

// ---- Moving ----

BOOL CZYSPMiniFrameWnd::StartMoving(HWND pendingWindow)
{
    // A move already under way is left alone, and FALSE tells the caller that nothing was started.
    if (m_bCaptured)
        return FALSE;
    SetCapture();
    // The first pending window is kept; OnMovingStateChanged destroys it when the move ends.
    if (!m_hPendingWnd)
        m_hPendingWnd = pendingWindow;
    m_bCaptured = TRUE;
    OnMovingStateChanged(TRUE);
    ::GetCursorPos(&m_dragFrameImpl.m_ptHot);
    // Mode 1 moves the frame itself with the mouse, while mode 2 leaves it in place and moves an
    // outline.
    if (GetDockingMode() == 1)
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
    return TRUE;
}

void CZYSPMiniFrameWnd::EndMoving()
{
    // Capture may have passed to another window, which must not lose it here.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bCaptured = FALSE;
    OnMovingStateChanged(FALSE);
}

// Called at both ends of a move. The bar's drag mode follows the state, and the clean-up further
// down belongs to the end alone.
void CZYSPMiniFrameWnd::OnMovingStateChanged(BOOL moving)
{
    CZYSPControlBar* bar = GetHostedControlBar();
    if (bar)
        bar->SetDragMode(moving);
    if (moving)
        return;
    // The pending window may be this very frame or already gone, and neither may be destroyed
    // here.
    if (m_hPendingWnd && m_hPendingWnd != m_hWnd && ::IsWindow(m_hPendingWnd))
        ::DestroyWindow(m_hPendingWnd);
    m_hPendingWnd = nullptr;
    if (bar)
        bar->ClosePendingMiniFrame(this);
}

// Records where the frame floats before it moves or docks, so the bar can find that place again,
// and gives the bar the cursor in its own client coordinates as the start of the drag.
void CZYSPMiniFrameWnd::StoreRecentFloatingRect()
{
    GetWindowRect(&m_rectRecentFloatingRect);
    if (CZYSPControlBar* bar = GetHostedControlBar()) {
        bar->GetRecentDockInfo().m_rectRecentFloatingRect = m_rectRecentFloatingRect;
        CPoint cursor;
        ::GetCursorPos(&cursor);
        bar->ScreenToClient(&cursor);
        bar->SetDragStartPoint(cursor);
    }
}

void CZYSPMiniFrameWnd::SetDockingStatus(int status)
{
    // The caption is repainted only on a real change, which avoids flicker while the mouse moves.
    if (status == m_nDockingStatus)
        return;
    m_nDockingStatus = status;
    if (m_hWnd)
        SendMessage(WM_NCPAINT);
}

// Any running timer is stopped first, so a new delay starts from zero and a delay of 0 just
// cancels.
void CZYSPMiniFrameWnd::SetDockingTimer(UINT delay)
{
    if (m_nDockTimerID) {
        KillTimer(m_nDockTimerID);
        m_nDockTimerID = 0;
    }
    if (delay > 0 && m_hWnd)
        m_nDockTimerID = SetTimer(kDockingTimer, delay);
}

void CZYSPMiniFrameWnd::OnLButtonDown(UINT flags, CPoint point)
{
    // A press on a caption button starts no move; the button acts in OnLButtonUp, if the mouse is
    // still over it.
    if (m_nHot != 0) {
        m_nHitPressed = m_nHot;
        for (const auto& button : m_buttons) {
            if (button->GetHit() == m_nHitPressed) {
                button->m_bPushed = TRUE;
                RedrawCaptionButton(button.get());
            }
        }
        return;
    }
    StartMoving(nullptr);
    // Still the position before the drag, since no mouse move has been handled yet. OnChar hands
    // it back to the bar on Escape.
    StoreRecentFloatingRect();
    CWnd::OnLButtonDown(flags, point);
}

void CZYSPMiniFrameWnd::OnMouseMove(UINT flags, CPoint point)
{
    // Swallows a single mouse move, then clears itself.
    if (m_bBlockMove) {
        m_bBlockMove = FALSE;
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if (!m_bCaptured) {
        UpdateHotButton(cursor);
        CWnd::OnMouseMove(flags, point);
        return;
    }
    if (GetDockingMode() == 2) {
        m_dragFrameImpl.MoveDragFrame();
        return;
    }
    CZYSPDockManager* manager = GetDockManager();
    // FALSE from the manager means the frame must not follow the mouse this time.
    if (manager && !manager->OnMoveMiniFrame(this))
        return;
    // The manager's call can end the move, for instance through DockFrame, so the capture flag is
    // read again.
    if (!m_bCaptured)
        return;
    // Moves by the step since the last message: from (200, 100) to (205, 98) is (5, -2). The hot
    // point then advances to the cursor, or the next step would count this one twice.
    const CPoint last = m_dragFrameImpl.m_ptHot;
    MoveFrameBy(cursor.x - last.x, cursor.y - last.y);
    m_dragFrameImpl.m_ptHot = cursor;
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
}

// The same question to the manager when the system's own move loop drags the frame; its answer is
// not used here.
void CZYSPMiniFrameWnd::OnMoving(UINT side, LPRECT rect)
{
    CWnd::OnMoving(side, rect);
    if (CZYSPDockManager* manager = GetDockManager())
        manager->OnMoveMiniFrame(this);
}

void CZYSPMiniFrameWnd::OnTimer(UINT_PTR id)
{
    // Both timer fields are 0 while no timer runs, so an id of 0 must not match. The docking timer
    // lets the manager decide while the mouse rests and no move messages arrive.
    if (id == m_nDockTimerID && id != 0) {
        if (CZYSPDockManager* manager = GetDockManager())
            manager->OnMoveMiniFrame(this);
        return;
    }
    if (id == m_nRollTimerID && id != 0) {
        CheckRollUp();
        return;
    }
    CWnd::OnTimer(id);
}

void CZYSPMiniFrameWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_nHitPressed != 0 && !m_bCaptured) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        // The button under the cursor and the pressed code are taken before the state is cleared,
        // because the test below compares them.
        const CZYSPCaptionButton* under = FindButton(cursor);
        const UINT pressed = m_nHitPressed;
        m_nHitPressed = 0;
        m_nHot = 0;
        for (const auto& button : m_buttons) {
            button->m_bPushed = FALSE;
            button->m_bFocused = FALSE;
        }
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        // Sliding off a button before release cancels the click.
        if (under && under->GetHit() == pressed) {
            // The maximise code serves as the pin: while pinned, IsRollUpDue keeps answering
            // FALSE.
            if (pressed == HTMAXBUTTON) {
                m_bPinned = !m_bPinned;
                SendMessage(WM_NCPAINT);
            } else if (pressed == HTCLOSE && CanBeClosed()) {
                // Nothing in the frame is touched after closing; the handler returns at once.
                CloseMiniFrame();
            }
        }
        return;
    }
    if (m_bCaptured) {
        // The move ends first, so capture is released and the pending window gone before the bar
        // changes parents.
        EndMoving();
        BOOL docked = FALSE;
        DockAtMoveEnd(docked);
        if (!docked)
            m_dragFrameImpl.m_rectDrag.SetRectEmpty();
        if (docked)
            return;
    }
    CWnd::OnLButtonUp(flags, point);
}

// Finishes a move in either mode. In mode 1 it carries out the status and target chosen earlier;
// otherwise it docks by the outline or moves the frame there. The returned bar alone does not mean
// success: mode 1 returns the pane even when docked is FALSE.
CZYSPBaseControlBar* CZYSPMiniFrameWnd::DockAtMoveEnd(BOOL& docked)
{
    docked = FALSE;
    if (GetDockingMode() == 1) {
        auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, GetControlBar());
        // Status 1 docks beside the target and status 2 joins it as a tab.
        if (pane && m_nDockingStatus == 1) {
            docked = pane->DockToTarget(m_pDockingTarget, 1);
        } else if (pane && m_nDockingStatus == 2) {
            auto* target = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, m_pDockingTarget);
            docked = target && pane->AttachToTabbedBar(target, 1, TRUE) != nullptr;
        }
        // Used up here, so the next move does not start with an old target.
        m_nDockingStatus = 0;
        m_pDockingTarget = nullptr;
        return pane;
    }
    // Copied before the drag frame is ended, as the rectangle belongs to that same object.
    const CRect rect = m_dragFrameImpl.m_rectDrag;
    m_dragFrameImpl.EndDrawDragFrame(TRUE);
    CZYSPBaseControlBar* bar = DockByOutline(docked);
    CZYSPBaseControlBar* hosted = GetControlBar();
    // Not docked, and the bar is still this frame's child: the frame takes the place the outline
    // showed.
    if (!rect.IsRectEmpty() && !docked && hosted && hosted->GetParent() == this) {
        CWnd::SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        if (!IsWindowVisible())
            ShowWindow(SW_SHOWNOACTIVATE);
    }
    return bar;
}

CZYSPBaseControlBar* CZYSPMiniFrameWnd::DockByOutline(BOOL& docked)
{
    // Only docking panes dock where the outline showed them; a toolbar stays
    // floating at the outline.
    docked = FALSE;
    auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, GetControlBar());
    // Ctrl held at release keeps the pane floating.
    if (!pane || ::GetKeyState(VK_CONTROL) < 0)
        return nullptr;
    if (!(pane->GetStyle() & WS_VISIBLE) && GetDockingMode() == 2)
        pane->ShowWindow(SW_SHOWNOACTIVATE);
    CZYSPBaseControlBar* target = nullptr;
    // These codes differ from m_nDockingStatus: here 2 means beside the target and 3 means as a
    // tab, where that field uses 1 and 2.
    const int status = pane->GetDockingStatus(CZYSPDockManager::m_nDockSensitivity, target);
    if (status == 2 && target != pane) {
        docked = pane->DockToTarget(target, 5);
    } else if (status == 3 && target != pane) {
        auto* targetPane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, target);
        if (targetPane && targetPane->CanAcceptBar(pane))
            docked = pane->AttachToTabbedBar(targetPane, 5, TRUE) != nullptr;
    }
    return docked ? pane : nullptr;
}

// TRUE means nothing was done and the frame may go on moving. FALSE means the request was taken
// up, even if the docking itself did not succeed.
BOOL CZYSPMiniFrameWnd::DockFrame(int status, CZYSPBaseControlBar* target, int)
{
    if (status == 0)
        return TRUE;
    // A bar in another mini frame, alone or in a group, takes no frame.
    if (target && target->GetParentMiniFrame(TRUE) && !target->IsKindOf(RUNTIME_CLASS(CZYSPDockBar)))
        return TRUE;
    // Remembered because EndMoving clears the flag, and a bar docked in mid-drag has to carry the
    // drag on itself.
    const BOOL wasMoving = m_bCaptured;
    if (wasMoving)
        EndMoving();
    // Set just before DockAtMoveEnd, which reads and clears them in mode 1.
    m_nDockingStatus = status;
    m_pDockingTarget = target;
    BOOL docked = FALSE;
    CZYSPBaseControlBar* bar = DockAtMoveEnd(docked);
    if (bar && docked) {
        bar->AdjustDockingLayout();
        if (wasMoving) {
            if (auto* movable = DYNAMIC_DOWNCAST(CZYSPControlBar, bar))
                movable->EnterDragMode(FALSE);
        }
    }
    return FALSE;
}

BOOL CZYSPMiniFrameWnd::DockBarBack()
{
    CZYSPControlBar* bar = GetHostedControlBar();
    if (!MayDock(bar))
        return FALSE;
    return bar->DockToDockBar(nullptr, nullptr, 2);
}

void CZYSPMiniFrameWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    CZYSPControlBar* bar = GetHostedControlBar();
    if (MayDock(bar)) {
        // Saved before docking, so the bar keeps the place where it floated.
        StoreRecentFloatingRect();
        if (DockBarBack())
            return;
    }
    CWnd::OnLButtonDblClk(flags, point);
}

void CZYSPMiniFrameWnd::OnChar(UINT ch, UINT repeat, UINT flags)
{
    // Only Escape during a move is handled here; other characters go to the base class.
    if (ch != VK_ESCAPE || !m_bCaptured) {
        CWnd::OnChar(ch, repeat, flags);
        return;
    }
    if (GetDockingMode() == 2) {
        OnCancelMode();
        return;
    }
    EndMoving();
    SetDockingTimer(0);
    CZYSPControlBar* bar = GetHostedControlBar();
    if (MayDock(bar)) {
        // Puts back the rectangle from before the drag, so the next float does not start where the
        // cancelled move had got to.
        bar->GetRecentDockInfo().m_rectRecentFloatingRect = m_rectRecentFloatingRect;
        DockBarBack();
    }
}

void CZYSPMiniFrameWnd::OnCancelMode()
{
    for (const auto& button : m_buttons) {
        button->m_bPushed = FALSE;
        button->m_bFocused = FALSE;
    }
    m_nHitPressed = 0;
    m_nHot = 0;
    if (m_bCaptured && GetDockingMode() == 2) {
        m_dragFrameImpl.EndDrawDragFrame(TRUE);
        CZYSPControlBar* bar = GetHostedControlBar();
        // With the frame still hidden there is nothing for the user to see, so cancelling the
        // outline drag returns the bar to its dock and shows it there.
        if (!IsWindowVisible() && bar && bar->GetParent() == this && DockBarBack()) {
            bar->ShowControlBar(TRUE, FALSE, TRUE);
            return;
        }
    }
    if (m_bCaptured)
        EndMoving();
    SetDockingTimer(0);
    CWnd::OnCancelMode();
}

// ---- Roll-up ----

BOOL CZYSPMiniFrameWnd::IsMouseOverFrame() const
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    // The second test rejects a point where another window lies on top. It also rejects the
    // frame's own child windows, which does not matter in CheckRollUp, as a rolled-up frame has no
    // client area.
    return window.PtInRect(cursor) && ::WindowFromPoint(cursor) == m_hWnd;
}

// Looks at the rectangle alone, so a window lying over the frame does not make it roll up while
// the cursor is within its bounds.
BOOL CZYSPMiniFrameWnd::IsRollUpDue() const
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    return !window.PtInRect(cursor) && !m_bPinned;
}

void CZYSPMiniFrameWnd::StartRollUpIfAllowed()
{
    CZYSPBaseControlBar* bar = GetControlBar();
    if (bar && (bar->GetControlBarStyle() & ZYSP_CBRS_AUTO_ROLLUP))
        StartRollUp();
}

void CZYSPMiniFrameWnd::StopRollUpIfNotRequired()
{
    CZYSPBaseControlBar* bar = GetControlBar();
    if (!bar || !(bar->GetControlBarStyle() & ZYSP_CBRS_AUTO_ROLLUP))
        StopRollUp();
}

void CZYSPMiniFrameWnd::StartRollUp()
{
    // A timer already running is kept, so repeated calls do no harm.
    if (m_nRollTimerID || !m_hWnd)
        return;
    m_nRollTimerID = SetTimer(kRollUpTimer, kRollUpPeriod);
    // Adds button bit 1, which StopRollUp takes away again.
    SetCaptionButtons(m_nCaptionButtons | 1);
}

void CZYSPMiniFrameWnd::StopRollUp()
{
    if (m_nRollTimerID && m_hWnd)
        KillTimer(m_nRollTimerID);
    m_nRollTimerID = 0;
    if (m_nCaptionButtons & 1)
        SetCaptionButtons(m_nCaptionButtons & ~1);
}

void CZYSPMiniFrameWnd::CheckRollUp()
{
    CZYSPDockManager* manager = GetDockManager();
    // No size changes while the manager has updates locked; the next timer tick tries again.
    if (manager && manager->IsUpdateLocked())
        return;
    CRect window;
    GetWindowRect(&window);
    if (m_bRolledUp) {
        if (IsMouseOverFrame()) {
            CWnd::SetWindowPos(nullptr, 0, 0, window.Width(), m_nHeightBeforeRollUp,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            m_bRolledUp = FALSE;
        }
        return;
    }
    if (IsRollUpDue()) {
        CRect client;
        GetClientRect(&client);
        // Saved before shrinking, as unrolling restores exactly this height.
        m_nHeightBeforeRollUp = window.Height();
        // Leaves the non-client part: a frame 200 high with a client area of 170 becomes 30 high.
        CWnd::SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - client.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bRolledUp = TRUE;
    }
}

// ---- Sizing a toolbar's frame ----

void CZYSPMiniFrameWnd::OnSizing(UINT side, LPRECT rect)
{
    CWnd::OnSizing(side, rect);
    CRect window;
    GetWindowRect(&window);
    // Writing the current rectangle back refuses the sizing, as the height belongs to the roll-up.
    if (m_bRolledUp) {
        *rect = window;
        return;
    }
    auto* toolBar = DYNAMIC_DOWNCAST(CZYSPToolBar, GetControlBar());
    if (!toolBar)
        return;
    if (ZYSPIsKindOfClassNamed(toolBar, "CZYSPTabbedToolbar")) {
        *rect = window;
        return;
    }
    CRect border;
    CalcBorderSize(border);
    CRect client;
    GetClientRect(&client);
    const CRect proposed(*rect);
    // Corners count as sizing by height, since only the plain left and right edges set byWidth.
    const BOOL byWidth = side == WMSZ_LEFT || side == WMSZ_RIGHT;
    // The room left for the toolbar: a proposed width of 210 with borders of 3 on each side leaves
    // 204.
    const int length = byWidth ? proposed.Width() - border.left - border.right
                               : proposed.Height() - m_nCaptionHeight - border.top - border.bottom;
    if (byWidth ? proposed.Width() == window.Width() : proposed.Height() == window.Height())
        return;

    // The toolbar answers with the size of a whole wrapping, which may differ from the length
    // offered. LM_LENGTHY marks that length as a height.
    const CSize size = toolBar->CalcSize(LM_HORZ | LM_COMMIT | (byWidth ? 0 : LM_LENGTHY), length);
    if (size.cx == client.Width() && size.cy == client.Height()) {
        *rect = window;
        return;
    }
    // The non-client part is constant, so the window changes by the client's difference: window
    // 210, client 204 and a toolbar of 180 give 186.
    const int width = window.Width() + size.cx - client.Width();
    const int height = window.Height() + size.cy - client.Height();
    // The edge opposite the dragged one stays put. Other sides, the bottom included, keep the
    // right edge.
    if (side == WMSZ_RIGHT) {
        rect->left = window.left;
        rect->right = window.left + width;
    } else {
        rect->right = window.right;
        rect->left = window.right - width;
    }
    // The top edge stays for left, right and bottom; the top side and the corners keep the bottom
    // edge.
    if (side == WMSZ_LEFT || side == WMSZ_RIGHT || side == WMSZ_BOTTOM) {
        rect->top = window.top;
        rect->bottom = window.top + height;
    } else {
        rect->bottom = window.bottom;
        rect->top = window.bottom - height;
    }
    toolBar->AdjustLayout();
    BOOL fullDrag = TRUE;
    ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
    // With outline dragging the system would not resize the window until release, yet the toolbar
    // is already wrapped anew, so the frame is sized at once. A failed query leaves TRUE and skips
    // this.
    if (!fullDrag)
        CWnd::SetWindowPos(nullptr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Tear-off ----

BOOL CZYSPMiniFrameWnd::TrackTornOffBar(CWnd* popupMenu)
{
    const HWND popup = popupMenu ? popupMenu->GetSafeHwnd() : nullptr;
    // Only hidden, so that a cancelled drag can show the menu again.
    if (popup)
        ::ShowWindow(popup, SW_HIDE);
    MSG msg;
    // Paints what the hidden menu uncovered before the tracking loop starts.
    while (::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        ::DispatchMessageW(&msg);
    CZYSPBaseControlBar* bar = GetControlBar();
    if (!bar || (::GetCapture() && ::GetCapture() != bar->m_hWnd))
        return FALSE;
    const HWND barWindow = bar->m_hWnd;
    ::SetCapture(barWindow);
    // The cursor goes to the middle of the frame's top, 5 pixels down. The mouse handler below
    // keeps that grip: with a width of 200 and the cursor at x = 500, the left edge is at 400.
    CRect window;
    GetWindowRect(&window);
    ::SetCursorPos(window.left + window.Width() / 2, window.top + 5);

    BOOL accept = FALSE;
    BOOL done = FALSE;
    // Losing capture to another window also ends the loop, and accept is then still FALSE.
    while (!done && ::GetCapture() == barWindow) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        // 0 means WM_QUIT and -1 an error; both leave the loop.
        if (got <= 0) {
            // The quit goes on to the outer loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE: {
            CPoint cursor;
            ::GetCursorPos(&cursor);
            GetWindowRect(&window);
            CWnd::SetWindowPos(nullptr, cursor.x - window.Width() / 2, cursor.y - 5, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        case WM_LBUTTONUP:
            accept = TRUE;
            done = TRUE;
            break;
        case WM_RBUTTONDOWN:
            done = TRUE;
            break;
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                done = TRUE;
            break;
        // Other keyboard messages are dropped, so typing reaches no window during the drag.
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            break;
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            break;
        }
    }
    if (::GetCapture() == barWindow)
        ::ReleaseCapture();
    // Messages dispatched in the loop may have destroyed the menu, so the handle is checked again.
    if (popup && ::IsWindow(popup)) {
        // A drop closes the menu and gives focus back to the dock site's top-level window.
        if (accept) {
            ::SendMessageW(popup, WM_CLOSE, 0, 0);
            if (CWnd* dockSite = GetDockSite()) {
                if (CWnd* topLevel = dockSite->GetTopLevelParent())
                    topLevel->SetFocus();
            }
        } else {
            ::ShowWindow(popup, SW_SHOWNOACTIVATE);
        }
    }
    return accept;
}
