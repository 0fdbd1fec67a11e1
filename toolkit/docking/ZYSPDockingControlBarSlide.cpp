// A docking pane in auto-hide mode: pinning it away to a button on its
// side's strip and back, and sliding it out over the frame and in again on
// the pane's window timers.

#include "ZYSPDockingControlBar.h"

#include "ZYSPAutoHideButton.h"
#include "ZYSPAutoHideDockBar.h"
#include "ZYSPAutoHideToolBar.h"
#include "ZYSPDockBarRow.h"
#include "ZYSPDockManager.h"
#include "ZYSPSlider.h"

#include "classlib/FrameWnd.h"

#include <algorithm>
#include <vector>

// Milliseconds between checks whether the cursor has left a pane that is out. The window timer
// repeats until it is killed, so the check recurs at this interval.
int CZYSPDockingControlBar::m_nTimeOutBeforeAutoHide = 700;
// Requested milliseconds per slide step. Windows raises such small values to its timer minimum of
// 10, so twelve steps take at least about 120 ms.
int CZYSPDockingControlBar::m_nSlideDefaultTimeOut = 1;
// Divides the pane's extent into steps: 240 pixels give steps of 20.
int CZYSPDockingControlBar::m_nSlideSteps = 12;
// When set, Slide leaves the step at the pane's whole extent, so the first timer tick completes
// the movement.
BOOL CZYSPDockingControlBar::m_bDisableAnimation = FALSE;

namespace {

// At these sides the pane slides along its height; at the left and right it slides along its
// width.
constexpr DWORD kAcrossHeight = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;

// A window's rectangle in the coordinates of frame's client area.
CRect OnFrame(const CWnd* window, const CWnd* frame)
{
    CRect rect;
    window->GetWindowRect(&rect);
    frame->ScreenToClient(&rect);
    return rect;
}

// Takes a rectangle in the frame's client coordinates, as OnFrame returns it. For a window with
// another parent it goes through screen coordinates, since converting directly between two client
// areas would need their offset.
void MoveTo(CWnd* window, const CWnd* frame, const CRect& onFrame)
{
    CRect rect = onFrame;
    // Windows are placed in their parent's coordinates.
    if (CWnd* parent = window->GetParent(); parent && parent != frame) {
        frame->ClientToScreen(&rect);
        parent->ScreenToClient(&rect);
    }
    window->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

// Null while the pane has no auto-hide toolbar, which is so before pinning and again after
// UnsetAutoHideMode.
CZYSPDockBar* CZYSPDockingControlBar::GetAutoHideStrip() const
{
    return m_pAutoHideBar ? m_pAutoHideBar->GetParentDockBar() : nullptr;
}

// The size perpendicular to the pane's side: 200 for a pane of 200 by 600 at the left, 150 for one
// of 600 by 150 at the top.
int CZYSPDockingControlBar::ExtentAcross(const CRect& rect) const
{
    return (GetCurrentAlignment() & kAcrossHeight) ? rect.Height() : rect.Width();
}

// The id is zeroed even if the window is gone. KillTimer does not remove a WM_TIMER already in the
// queue, so OnTimer compares ids and such a late message no longer matches.
void CZYSPDockingControlBar::KillSlideTimer()
{
    if (m_nSlideTimer && GetSafeHwnd())
        KillTimer(m_nSlideTimer);
    m_nSlideTimer = 0;
}

// Works like KillSlideTimer, for the timer that checks whether the cursor has left.
void CZYSPDockingControlBar::KillMouseLeaveTimer()
{
    if (m_nAutoHideConditionTimerID && GetSafeHwnd())
        KillTimer(m_nAutoHideConditionTimerID);
    m_nAutoHideConditionTimerID = 0;
}

// ---- Entering and leaving auto-hide mode ----

CZYSPAutoHideToolBar* CZYSPDockingControlBar::SetAutoHideMode(BOOL mode, DWORD alignment,
                                                               CZYSPAutoHideToolBar* toolBar, BOOL useTimer)
{
    // Pinning returns the toolbar that now holds the pane, or null if the pane could not be
    // pinned. Unpinning returns the toolbar it had. Asking for a pin that is already in place
    // changes nothing.
    CFrameWnd* frame = GetDockSiteFrame();
    CZYSPDockManager* manager = GetDockSiteDockManager();
    if (!frame || !manager)
        return nullptr;

    if (!mode) {
        if (!m_bPinState)
            return nullptr;
        // Fetched first, because unpinning clears the member. Going through the strip brings back
        // the toolbar's whole group; without a strip just this pane returns.
        CZYSPAutoHideToolBar* own = m_pAutoHideBar;
        if (auto* strip = DYNAMIC_DOWNCAST(CZYSPAutoHideDockBar, GetAutoHideStrip()))
            strip->UnsetAutoHideMode(own);
        else
            UnsetAutoHideMode(nullptr);
        return own;
    }
    if (m_bPinState)
        return m_pAutoHideBar;

    const BOOL wasVisible = (GetStyle() & WS_VISIBLE) != 0;
    // Set before the toolbar is found, because UnsetAutoHideMode, used below to back out, does
    // nothing unless the pane is marked as pinned.
    m_bPinState = TRUE;
    // The docked area is measured before the pane leaves it, so that part of the frame can be
    // repainted afterwards.
    const CRect area = OnFrame(this, frame);
    // Has to come before undocking, which clears the slider this record is taken from. Unpinning
    // uses the record to find the way back.
    StoreRecentDockInfo();
    UndockControlBar(TRUE);

    CZYSPSlider* slider = CreateDefaultSlider(alignment, frame);
    if (!slider) {
        // Nothing but the mark has to be undone at this point, so the pane docks straight back at
        // its recent place. The cast on the null pointer settles which DoDock overload is meant.
        m_bPinState = FALSE;
        DoDock(static_cast<CZYSPBaseControlBar*>(nullptr), nullptr, 2);
        return nullptr;
    }
    slider->SetAutoHideMode(TRUE);
    slider->AddControlBar(this);
    slider->SetAlignment(alignment);
    m_hDefaultSlider = slider->GetSafeHwnd();
    SetAlignment(alignment);

    CZYSPAutoHideToolBar* result = manager->AutoHideBar(this, toolBar);
    if (!result) {
        // No strip on that side: the pane goes back where it was.
        UnsetAutoHideMode(nullptr);
        return nullptr;
    }
    // RDW_UPDATENOW paints at once, so pane, slider and the vacated area are up to date before the
    // pane is put away.
    if (wasVisible) {
        RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        slider->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        frame->RedrawWindow(&area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    } else {
        ShowWindow(SW_SHOWNOACTIVATE);
    }
    // With the timer the pane stays out until a check finds the cursor elsewhere; without it the
    // pane is hidden immediately.
    if (useTimer) {
        KillMouseLeaveTimer();
        m_nAutoHideConditionTimerID = SetTimer(kMouseLeaveTimer, static_cast<UINT>(m_nTimeOutBeforeAutoHide));
    } else {
        Slide(FALSE, FALSE);
    }
    return result;
}

// Brings the pane back, as a tab of tabbedBar if one is given and otherwise at its recent place.
// If neither works the pane is not shown, and the pin has been cleared all the same.
void CZYSPDockingControlBar::UnsetAutoHideMode(CZYSPDockingControlBar* tabbedBar)
{
    if (!m_bPinState)
        return;
    // Cleared first: from here on Slide and OnSlide return at once if anything below calls them.
    m_bPinState = FALSE;
    KillSlideTimer();
    KillMouseLeaveTimer();
    m_bIsSliding = FALSE;
    m_nSlideStep = 0;
    BOOL wasActiveInGroup = TRUE;
    if (CZYSPAutoHideToolBar* toolBar = m_pAutoHideBar) {
        // Asked before the toolbar drops the pane. Without a toolbar the value stays TRUE, and the
        // pane is activated when it comes back.
        wasActiveInGroup = toolBar->IsActiveInGroup();
        // The members are emptied before the toolbar is told, so a call back into this pane during
        // the removal finds no toolbar or button.
        m_pAutoHideBar = nullptr;
        m_pAutoHideButton = nullptr;
        toolBar->RemoveAutoHideWindow(this);
    }
    if (CZYSPSlider* slider = GetDefaultSlider()) {
        // Emptied before the removal for the same reason; the local pointer still reaches the
        // slider.
        m_hDefaultSlider = nullptr;
        slider->RemoveControlBar(this);
    }
    m_hDefaultSlider = nullptr;
    // Method 2 in the other branch means the recent place, the one recorded when the pane was
    // pinned.
    if (tabbedBar) {
        if (!AttachToTabbedBar(tabbedBar, 3, wasActiveInGroup))
            return;
    } else if (!DockToDockBar(nullptr, nullptr, 2)) {
        return;
    }
    ShowControlBar(TRUE, FALSE, wasActiveInGroup);
    AdjustDockingLayout();
}

// Unpins a whole group, so panes pinned together come back together. A toolbar that is in no row,
// or alone in its group, is handled by itself, and null does nothing.
void CZYSPAutoHideDockBar::UnsetAutoHideMode(CZYSPAutoHideToolBar* toolBar)
{
    std::vector<CZYSPControlBar*> group;
    CZYSPDockBarRow* row = toolBar ? FindRowByControlBar(toolBar) : nullptr;
    if (!row || !row->GetGroup(toolBar, group) || group.size() <= 1) {
        if (toolBar)
            toolBar->UnsetAutoHideMode(nullptr);
        return;
    }
    // The first pane of the group comes back first; the others join it.
    std::vector<CZYSPAutoHideToolBar*> toolBars;
    for (CZYSPControlBar* bar : group) {
        if (auto* member = DYNAMIC_DOWNCAST(CZYSPAutoHideToolBar, bar))
            toolBars.push_back(member);
    }
    if (toolBars.empty())
        return;
    // The pane is fetched before its toolbar lets go of it. With three toolbars, the first pane
    // docks at its recent place and the second and third attach to it, so it has to be docked
    // before the loop starts.
    CZYSPDockingControlBar* first = toolBars.front()->GetFirstPane();
    toolBars.front()->UnsetAutoHideMode(nullptr);
    for (size_t i = 1; i < toolBars.size(); ++i)
        toolBars[i]->UnsetAutoHideMode(first);
}

// ---- Sliding ----

void CZYSPDockingControlBar::Slide(BOOL slideOut, BOOL useTimer)
{
    // Needs a pinned pane with slider, frame and manager. If one is missing, no timer is touched
    // and nothing moves.
    if (!m_bPinState)
        return;
    CZYSPSlider* slider = GetDefaultSlider();
    CFrameWnd* frame = GetDockSiteFrame();
    CZYSPDockManager* manager = GetDockSiteDockManager();
    if (!slider || !frame || !manager)
        return;
    // A new slide replaces whatever is running, so two slides cannot pull the pane in opposite
    // directions, and the cursor check does not fire in the middle.
    KillSlideTimer();
    KillMouseLeaveTimer();

    const CRect current = OnFrame(this, frame);
    // Here one step covers the whole distance. Mode 2 changes the pane's size while sliding, so
    // its current extent may be partial and the restored one is used.
    if (!useTimer || m_bDisableAnimation)
        m_nSlideDelta = m_nAnimationMode == 2 ? ExtentAcross(m_rectRestored) : ExtentAcross(current);
    // Without a timer the pane is always put away, whatever slideOut says. Its rectangle is saved
    // before the single step shifts or shrinks it.
    if (!useTimer) {
        m_rectRestored = current;
        m_bIsSliding = FALSE;
        m_nSlideStep = 0;
        OnSlide(FALSE);
        ShowWindow(SW_HIDE);
        slider->ShowWindow(SW_HIDE);
        return;
    }

    // Other panes that are out are hidden first, and the slider is aligned before it and the pane
    // become visible.
    if (slideOut) {
        manager->HideAutoHideBars(this, FALSE);
        manager->AlignAutoHideBar(slider, FALSE);
        ShowWindow(SW_SHOWNOACTIVATE);
        slider->ShowWindow(SW_SHOWNOACTIVATE);
    }
    // The pane is raised before its slider, which leaves the slider above it. In mode 1 the strips
    // are raised last and so cover both.
    CWnd::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    slider->CWnd::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The pane slides out from under the strips.
    if (m_nAnimationMode == 1)
        manager->BringAutoHideStripsToTop();

    m_bIsHiding = !slideOut;
    m_nSlideTimer = SetTimer(slideOut ? kSlideOutTimer : kSlideInTimer, static_cast<UINT>(m_nSlideDefaultTimeOut));
    if (!m_bDisableAnimation) {
        int extent = 0;
        if (m_nAnimationMode == 1) {
            extent = ExtentAcross(OnFrame(this, frame));
        } else {
            // The full size is recorded just when sliding in starts from rest. In the middle of a
            // slide the pane is partly shrunk, and recording that would lose the size it has to
            // grow back to.
            if (!slideOut && !m_bIsSliding)
                m_rectRestored = OnFrame(this, frame);
            extent = ExtentAcross(m_rectRestored);
        }
        // At 250 pixels the step is 250 / 12 = 20. An 8 pixel pane would get 0 and stand still for
        // ever, hence the minimum of 1.
        m_nSlideDelta = std::max(1, extent / m_nSlideSteps);
    }
    // Set after the size was recorded above, since that test needs to know whether a slide was
    // already running.
    m_bIsSliding = TRUE;
    m_nSlideStep = 0;
}

// Makes one step, from the timer or from Slide's immediate hide. It works out both rectangles in
// frame coordinates and then moves pane and slider together. It does not decide when to stop;
// IsSlideFinished does.
BOOL CZYSPDockingControlBar::OnSlide(BOOL slideOut)
{
    CZYSPSlider* slider = GetDefaultSlider();
    CFrameWnd* frame = GetDockSiteFrame();
    if (!m_bPinState || !slider || !frame)
        return FALSE;
    ++m_nSlideStep;
    CRect pane = OnFrame(this, frame);
    CRect bar = OnFrame(slider, frame);
    const DWORD side = GetCurrentAlignment() & CBRS_ALIGN_ANY;

    if (m_nAnimationMode == 1) {
        // Out moves toward the frame's interior, in back toward the strip.
        const int step = slideOut ? m_nSlideDelta : -m_nSlideDelta;
        CSize offset(0, 0);
        switch (side) {
        case CBRS_ALIGN_LEFT:
            offset.cx = step;
            break;
        case CBRS_ALIGN_RIGHT:
            offset.cx = -step;
            break;
        case CBRS_ALIGN_TOP:
            offset.cy = step;
            break;
        case CBRS_ALIGN_BOTTOM:
            offset.cy = -step;
            break;
        default:
            break;
        }
        pane.OffsetRect(offset);
        bar.OffsetRect(offset);
        // Sliding out must end exactly at the strip, so an overshoot is taken back. With the
        // strip's right edge at 24 and a step of 20, a left pane at 15 goes to 35 and then back by
        // 11 to 24. Sliding in needs no such correction, as the pane is hidden at the end.
        if (slideOut) {
            if (CZYSPDockBar* strip = GetAutoHideStrip()) {
                const CRect edge = OnFrame(strip, frame);
                CSize back(0, 0);
                switch (side) {
                case CBRS_ALIGN_LEFT:
                    back.cx = -std::max<int>(0, pane.left - edge.right);
                    break;
                case CBRS_ALIGN_RIGHT:
                    back.cx = std::max<int>(0, edge.left - pane.right);
                    break;
                case CBRS_ALIGN_TOP:
                    back.cy = -std::max<int>(0, pane.top - edge.bottom);
                    break;
                case CBRS_ALIGN_BOTTOM:
                    back.cy = std::max<int>(0, edge.top - pane.bottom);
                    break;
                default:
                    break;
                }
                pane.OffsetRect(back);
                bar.OffsetRect(back);
            }
        }
    } else {
        // The inner edge grows to the full extent or shrinks to nothing.
        const int full = ExtentAcross(m_rectRestored);
        // The last step is cut to fit: with a full extent of 250 and steps of 20, twelve steps
        // reach 240 and the thirteenth stops at 250 instead of 260. Sliding in stops at 0 in the
        // same way.
        const int extent = std::clamp(ExtentAcross(pane) + (slideOut ? m_nSlideDelta : -m_nSlideDelta), 0, full);
        const int thickness = slider->GetThickness();
        switch (side) {
        // The edge at the strip stays put while the opposite one moves, and the slider is placed
        // directly against that moving edge. The other sides mirror this.
        case CBRS_ALIGN_LEFT:
            pane.right = pane.left + extent;
            bar = CRect(pane.right, bar.top, pane.right + thickness, bar.bottom);
            break;
        case CBRS_ALIGN_RIGHT:
            pane.left = pane.right - extent;
            bar = CRect(pane.left - thickness, bar.top, pane.left, bar.bottom);
            break;
        case CBRS_ALIGN_TOP:
            pane.bottom = pane.top + extent;
            bar = CRect(bar.left, pane.bottom, bar.right, pane.bottom + thickness);
            break;
        case CBRS_ALIGN_BOTTOM:
            pane.top = pane.bottom - extent;
            bar = CRect(bar.left, pane.top - thickness, bar.right, pane.top);
            break;
        default:
            break;
        }
    }
    MoveTo(this, frame, pane);
    MoveTo(slider, frame, bar);
    return TRUE;
}

// Also answers TRUE when the position cannot be judged, as without frame, strip or a known side,
// so that OnTimer stops its timer instead of running on.
BOOL CZYSPDockingControlBar::IsSlideFinished(BOOL slideOut)
{
    CFrameWnd* frame = GetDockSiteFrame();
    if (!m_bPinState || !frame)
        return TRUE;
    const CRect pane = OnFrame(this, frame);
    if (m_nAnimationMode != 1) {
        const int extent = ExtentAcross(pane);
        // Out is done at the full extent and in at nothing. The clamping in OnSlide makes both
        // reachable exactly.
        return slideOut ? extent >= ExtentAcross(m_rectRestored) : extent < 1;
    }
    CZYSPDockBar* strip = GetAutoHideStrip();
    if (!strip)
        return TRUE;
    const CRect edge = OnFrame(strip, frame);
    switch (GetCurrentAlignment() & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT:
        // Out is done when the pane has cleared the strip, which the correction in OnSlide makes
        // an exact hit. In is done when its far edge has passed behind the strip's inner edge.
        return slideOut ? pane.left >= edge.right : pane.right <= edge.right;
    case CBRS_ALIGN_TOP:
        return slideOut ? pane.top >= edge.bottom : pane.bottom <= edge.bottom;
    case CBRS_ALIGN_RIGHT:
        return slideOut ? pane.right <= edge.left : pane.left >= edge.left;
    case CBRS_ALIGN_BOTTOM:
        return slideOut ? pane.bottom <= edge.top : pane.top >= edge.top;
    default:
        return TRUE;
    }
}

// Slides the pane in once nothing holds it out, and returns TRUE if it did. An active, focused or
// resizing pane stays, and so does one whose tooltip shows or whose button, area or slider is
// under the cursor.
BOOL CZYSPDockingControlBar::CheckStopSlideCondition()
{
    const HWND focus = ::GetFocus();
    // Focus in a child, such as an edit field inside the pane, counts as focus in the pane.
    const BOOL focused = focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
    if (m_bActive || focused || m_bIsResizing || !m_bPinState)
        return FALSE;
    if (m_wndToolTip.GetSafeHwnd() && m_wndToolTip.IsWindowVisible())
        return FALSE;
    CZYSPSlider* slider = GetDefaultSlider();
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if (m_pAutoHideBar && m_pAutoHideButton && m_pAutoHideBar->GetSafeHwnd()) {
        CRect button = m_pAutoHideButton->GetRect();
        m_pAutoHideBar->ClientToScreen(&button);
        if (button.PtInRect(cursor))
            return FALSE;
    }
    CRect area;
    GetWindowRect(&area);
    // Pane and slider count as one area, so moving onto the slider to resize does not send the
    // pane away.
    if (slider) {
        CRect sliderRect;
        slider->GetWindowRect(&sliderRect);
        area.UnionRect(&area, &sliderRect);
    }
    if (area.PtInRect(cursor)) {
        // Lying within the rectangle is not enough: if another window covers the pane at that
        // point, the cursor counts as having left.
        const HWND under = ::WindowFromPoint(cursor);
        const HWND sliderHandle = slider ? slider->GetSafeHwnd() : nullptr;
        if (under && (under == m_hWnd || ::IsChild(m_hWnd, under) || under == sliderHandle ||
                      (sliderHandle && ::IsChild(sliderHandle, under))))
            return FALSE;
    }
    Slide(FALSE, TRUE);
    return TRUE;
}

void CZYSPDockingControlBar::OnTimer(UINT_PTR id)
{
    // The id must also be that of the slide now running, so a tick left over from a killed or
    // reversed slide moves nothing.
    if ((id == kSlideInTimer || id == kSlideOutTimer) && id == m_nSlideTimer) {
        const BOOL slideOut = id == kSlideOutTimer;
        m_bIsHiding = !slideOut;
        OnSlide(slideOut);
        if (IsSlideFinished(slideOut)) {
            // Stopped before the follow-up work, so no further step is taken once the end is
            // reached.
            KillSlideTimer();
            m_bIsSliding = FALSE;
            m_nSlideStep = 0;
            CZYSPSlider* slider = GetDefaultSlider();
            if (slideOut) {
                RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE | RDW_UPDATENOW);
                if (slider)
                    slider->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                KillMouseLeaveTimer();
                // Checking for the cursor starts when the pane is fully out, so a slide is not
                // turned back halfway by the check.
                m_nAutoHideConditionTimerID = SetTimer(kMouseLeaveTimer, static_cast<UINT>(m_nTimeOutBeforeAutoHide));
            } else {
                // The windows stay visible through the whole inward slide and are hidden at its
                // end.
                ShowWindow(SW_HIDE);
                if (slider)
                    slider->ShowWindow(SW_HIDE);
            }
        }
    } else if (id == kMouseLeaveTimer && id == m_nAutoHideConditionTimerID) {
        // Sliding in killed the check and started its own timer.
        CheckStopSlideCondition();
    }
    // Reached for these timers as well as for others, so the default handling still sees each
    // message.
    Default();
}
