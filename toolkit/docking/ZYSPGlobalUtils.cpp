/*
 * Works out where a dragged bar may dock and carries bars from one parent to another.
 * CalcExpectedDockedRect drives the search: FindDockingTarget asks the container manager for the
 * pane under the point, CheckAlignment settles which edge is meant, and the remaining tests may
 * still refuse the pair. Points and rectangles in that search are screen coordinates. The only
 * state kept is the dialog flag, which GetDockManager sets in passing.
 */
#include "ZYSPGlobalUtils.h"

#include "ZYSPBarContainerManager.h"
#include "ZYSPDockManager.h"
#include "ZYSPDockingControlBar.h"
#include "ZYSPFrameKinds.h"

#include "classlib/Dialog.h"
#include "classlib/PropertySheet.h"
#include "toolkit/commandbars/ZYSPControlBar.h"

CZYSPGlobalUtils zyspGlobalUtils;


CZYSPDockManager* CZYSPGlobalUtils::GetDockManager(CWnd* window)
{
    if (!window)
        return nullptr;
    // Toolkit frames are tried first, then dialogs and property sheets, and OLE container frames
    // last.
    if (CZYSPDockManager* manager = ZYSPFindFrameDockManager(window, ZYSPFrameRank::frame, ZYSPFrameRank::mdiChild))
        return manager;
    if (window->IsKindOf(RUNTIME_CLASS(CDialog)) || window->IsKindOf(RUNTIME_CLASS(CPropertySheet))) {
        // Stays set: a later call for a toolkit frame does not clear it.
        m_bDialogApp = TRUE;
        return nullptr;
    }
    return ZYSPFindFrameDockManager(window, ZYSPFrameRank::oleContainerFrame, ZYSPFrameRank::oleContainerFrame);
}

BOOL CZYSPGlobalUtils::CheckAlignment(CPoint point, CWnd* window, int sensitivity, BOOL outerEdge, DWORD& alignment,
                                      DWORD enabledSides, LPCRECT rect)
{
    // A window takes precedence over rect, and with neither there is nothing to test. alignment is
    // written on a hit and otherwise keeps the caller's value.
    CRect bounds;
    if (window)
        window->GetWindowRect(&bounds);
    else if (rect)
        bounds = *rect;
    else
        return FALSE;

    // A docking pane's straddling bands reach over its caption and its
    // lower tab area; its tab area arrives with the pane's tabs.
    int captionHeight = 0;
    const int lowerTabHeight = 0;
    if (auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, window); bar && bar->IsDockingPane())
        captionHeight = bar->GetCaptionHeight();

    const int s = sensitivity;
    struct Band {
        DWORD side;
        CRect rect;
    };
    // With bounds (100, 100)-(300, 200) and s = 10 the top band is (90, 90)-(310, 100). PtInRect
    // leaves out the right and bottom edges, so y = 100 is already outside it.
    const Band outer[] = {
        {CBRS_ALIGN_TOP, {bounds.left - s, bounds.top - s, bounds.right + s, bounds.top}},
        {CBRS_ALIGN_LEFT, {bounds.left - s, bounds.top - s, bounds.left, bounds.bottom + s}},
        {CBRS_ALIGN_BOTTOM, {bounds.left - s, bounds.bottom, bounds.right + s, bounds.bottom + s}},
        {CBRS_ALIGN_RIGHT, {bounds.right, bounds.top - s, bounds.right + s, bounds.bottom + s}},
    };
    // For the same bounds and a caption of 20, the top band runs from y = 90 to 130.
    const Band straddling[] = {
        {CBRS_ALIGN_TOP, {bounds.left - s, bounds.top - s, bounds.right + s, bounds.top + captionHeight + s}},
        {CBRS_ALIGN_LEFT, {bounds.left - s, bounds.top - s, bounds.left + s, bounds.bottom + s}},
        {CBRS_ALIGN_BOTTOM, {bounds.left - s, bounds.bottom - lowerTabHeight - s, bounds.right + s, bounds.bottom + s}},
        {CBRS_ALIGN_RIGHT, {bounds.right - s, bounds.top - s, bounds.right + s, bounds.bottom + s}},
    };
    for (const Band& band : outerEdge ? outer : straddling) {
        // Bands overlap at the corners and the first match wins: (95, 95) is top, or left when top
        // is not enabled.
        if ((band.side & enabledSides) && band.rect.PtInRect(point)) {
            alignment = band.side;
            return TRUE;
        }
    }
    return FALSE;
}

CZYSPBaseControlBar* ZYSPHostedBarOf(CWnd* window)
{
    if (!window || !window->GetSafeHwnd())
        return nullptr;
    if (auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, window))
        return bar;
    // Looks at direct children only, from the top of the Z order. The permanent lookup passes over
    // child windows that have no lasting object of their own.
    for (HWND child = ::GetWindow(window->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, CWnd::FromHandlePermanent(child)))
            return bar;
    }
    return nullptr;
}

BOOL CZYSPGlobalUtils::FindDockingTarget(CZYSPBarContainerManager& manager, CPoint point,
                                         CZYSPDockingControlBar*& target, DWORD& alignment, BOOL& onTabArea,
                                         BOOL& onCaption)
{
    // alignment is not reset here; it changes when CheckAlignment finds an edge, so callers should
    // give it a starting value.
    target = nullptr;
    onTabArea = FALSE;
    onCaption = FALSE;
    // A mini frame's caption is asked first and ends the search.
    if (manager.CheckForMiniFrameCaption(point, target)) {
        onCaption = TRUE;
        return TRUE;
    }
    const int sensitivity = CZYSPDockManager::m_nDockSensitivity;
    target = manager.BarFromPoint(point, sensitivity, TRUE, onTabArea, onCaption);
    // Away from tabs and caption, a pane counts only near one of its edges; a point in its middle
    // drops it.
    if (target && !onTabArea && !onCaption &&
        !CheckAlignment(point, target, sensitivity, FALSE, alignment, CBRS_ALIGN_ANY))
        target = nullptr;
    if (!target)
        manager.BarFromPoint(point, sensitivity, FALSE, onTabArea, onCaption);
    return TRUE;
}

void CZYSPGlobalUtils::CalcExpectedDockedRect(CZYSPBarContainerManager& manager, CWnd* movingWindow, CPoint point,
                                              CRect& rect, BOOL& drawTab, CZYSPDockingControlBar*& target)
{
    drawTab = FALSE;
    // The side used for a hit on a caption or tab area, where no edge is worked out.
    DWORD alignment = CBRS_ALIGN_LEFT;
    target = nullptr;
    rect.SetRectEmpty();
    // The outputs are already cleared, so holding Ctrl reports no tab, no target and an empty
    // outline. A negative key state means the key is down.
    if (::GetKeyState(VK_CONTROL) < 0 || !movingWindow)
        return;
    BOOL onTabArea = FALSE;
    BOOL onCaption = FALSE;
    FindDockingTarget(manager, point, target, alignment, onTabArea, onCaption);
    if (!target)
        return;
    CZYSPBaseControlBar* movingBar = ZYSPHostedBarOf(movingWindow);
    CWnd* targetFrame = target->GetParentMiniFrame(TRUE);
    // Concerns a bar carried inside another window, such as its floating frame. Over a docked
    // target the two must share a side: a bar enabled for top and bottom gets no outline over a
    // pane docked left.
    if (movingBar && movingBar != movingWindow && movingBar->IsKindOf(RUNTIME_CLASS(CZYSPControlBar))) {
        if (!targetFrame && !(movingBar->GetEnabledAlignment() & target->GetCurrentAlignment()))
            return;
    }
    drawTab = onTabArea || onCaption;
    if (targetFrame && !CanAttachToMultiFrame(movingWindow)) {
        drawTab = FALSE;
        return;
    }
    // This refusal and those around it leave target set, so the empty rect is what tells the
    // caller that docking is off.
    if (!target->CanAcceptBar(movingBar)) {
        drawTab = FALSE;
        return;
    }
    // A pane can't dock beside itself, nor a floating frame beside a pane it holds.
    if (movingWindow == target || (targetFrame && movingWindow == targetFrame)) {
        drawTab = FALSE;
        return;
    }
    CRect targetRect;
    target->GetWindowRect(&targetRect);
    CRect movingRect;
    movingWindow->GetWindowRect(&movingRect);
    CRect slider;
    CRect rest;
    // Only rect is wanted; the other two rectangles are discarded.
    CZYSPBarContainerManager::CalcDockedRects(targetRect, movingRect.Size(), alignment, rect, slider, rest);
}

BOOL CZYSPGlobalUtils::CanAttachToMultiFrame(CWnd* window)
{
    // A mini frame answers for the bar it hosts once mini frames exist.
    auto* bar = DYNAMIC_DOWNCAST(CZYSPControlBar, window);
    if (!bar)
        return FALSE;
    // A bar already tabbed in a multi mini frame qualifies even without the style bit.
    if (bar->IsInMultiMiniFrame() && bar->IsTabbed())
        return TRUE;
    return (bar->GetBarStyle() & CBRS_FLOAT_MULTI) != 0;
}

void CZYSPGlobalUtils::SetNewParent(CObList& bars, CWnd* newParent, BOOL visibleOnly)
{
    for (POSITION at = bars.GetHeadPosition(); at;) {
        auto* bar = static_cast<CZYSPBaseControlBar*>(bars.GetNext(at));
        // Tests the bar's own visible bit, which stays set while a parent is hidden.
        if (!bar->GetSafeHwnd() || (visibleOnly && !(bar->GetStyle() & WS_VISIBLE)))
            continue;
        if (ZYSPIsKindOfClassNamed(bar, "CZYSPSlider")) {
            bar->SetParent(newParent);
            continue;
        }
        // Hidden across the change of parent, so it is not drawn at its old coordinates inside the
        // new one.
        bar->ShowWindow(SW_HIDE);
        bar->SetParent(newParent);
        CRect rect;
        bar->GetWindowRect(&rect);
        // A 200 by 30 bar goes to (-200, -30), so its far corner just touches the client origin
        // and nothing shows.
        bar->SetWindowPos(nullptr, -rect.Width(), -rect.Height(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Shows each bar that got this far, including one that was hidden before when visibleOnly
        // is FALSE.
        bar->ShowWindow(SW_SHOW);
    }
}

void CZYSPGlobalUtils::FlipRect(CRect& borders, int angle)
{
    // Borders (1, 2, 3, 4) as left, top, right, bottom become (4, 1, 2, 3) for 90 and (2, 3, 4, 1)
    // for -90, so the two undo each other.
    const CRect old = borders;
    switch (angle) {
    case 90:
        borders = CRect(old.bottom, old.left, old.top, old.right);
        break;
    case -90:
        borders = CRect(old.top, old.right, old.bottom, old.left);
        break;
    case 180:
        borders.top = old.bottom;
        borders.bottom = old.top;
        break;
    default:
        break;
    }
}

void ZYSPNonClientRects(CWnd* window, CRect& windowRect, CRect& clientRect)
{
    window->GetWindowRect(&windowRect);
    window->GetClientRect(&clientRect);
    window->ClientToScreen(&clientRect);
    // Must precede the next line, which zeroes the window's corner. A window at (100, 50) whose
    // client area starts at (104, 73) gives a client corner of (4, 23).
    clientRect.OffsetRect(-windowRect.left, -windowRect.top);
    windowRect.OffsetRect(-windowRect.left, -windowRect.top);
}

void ZYSPRedrawMovedPlace(CWnd* parent, const CRect& was, const CRect& now, BOOL nowShown)
{
    if (!parent || !parent->GetSafeHwnd() || now == was)
        return;
    // Without RDW_UPDATENOW the areas are only marked, and painting waits for the paint messages.
    const UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
    parent->RedrawWindow(&was, nullptr, flags);
    if (nowShown)
        parent->RedrawWindow(&now, nullptr, flags);
}
