// A docking pane's places: its default slider, docking at a frame side and
// beside other panes, back at its recent place, showing and hiding there,
// and leaving it.

#include "ZYSPDockingControlBar.h"

#include "ZYSPAutoHideButton.h"
#include "ZYSPBarContainer.h"
#include "ZYSPBaseTabbedBar.h"
#include "ZYSPAutoHideToolBar.h"
#include "ZYSPBarContainerManager.h"
#include "ZYSPDockBar.h"
#include "ZYSPDockManager.h"
#include "ZYSPGlobalUtils.h"
#include "ZYSPMiniFrameWnd.h"
#include "ZYSPMultiMiniFrameWnd.h"
#include "ZYSPSlider.h"

#include "toolkit/controls/ZYSPBaseTabWnd.h"

#include "classlib/FrameWnd.h"

#include <vector>

// ---- The default slider ----

CZYSPSlider* CZYSPDockingControlBar::GetDefaultSlider() const
{
    // The slider is kept as a window handle, so once its window has been destroyed callers get
    // null here instead of a stale object. A null result is the normal state of a pane that sits
    // beside no slider, and callers test for it.
    if (!m_hDefaultSlider || !::IsWindow(m_hDefaultSlider))
        return nullptr;
    return DYNAMIC_DOWNCAST(CZYSPSlider, CWnd::FromHandlePermanent(m_hDefaultSlider));
}

// Leaves the old slider's container tree before the handle changes, while GetDefaultSlider still
// finds it. The same handle returns early, as going on would take the pane out of the tree it is
// staying in. Adding the pane to the new slider's tree is left to the caller.
void CZYSPDockingControlBar::SetDefaultSlider(HWND slider)
{
    if (slider == m_hDefaultSlider)
        return;
    if (CZYSPSlider* old = GetDefaultSlider()) {
        if (CZYSPBarContainerManager* manager = old->GetContainerManager())
            manager->RemoveControlBar(this);
    }
    m_hDefaultSlider = slider;
}

// Reuses the caller's slider object if one is passed, else makes one. When the window cannot be
// created, an object made here is deleted, while a passed one stays with its caller.
CZYSPSlider* CZYSPDockingControlBar::CreateDefaultSlider(DWORD alignment, CWnd* parent, CZYSPSlider* slider)
{
    // A slider at the left or right side runs vertically. Every other alignment, 0 included, gives
    // a horizontal one.
    const DWORD orientation = (alignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) ? ZYSP_SS_VERT : ZYSP_SS_HORZ;
    const bool made = slider == nullptr;
    if (made)
        slider = new CZYSPSlider(TRUE, parent);
    else
        slider->SetDefault(TRUE);
    const int thickness = CZYSPSlider::m_nDefaultWidth;
    if (!slider->CreateEx(0, WS_VISIBLE | orientation, CRect(0, 0, thickness, thickness), parent, -1, nullptr)) {
        if (made)
            delete slider;
        return nullptr;
    }
    slider->SetAlignment(alignment);
    return slider;
}

// ---- Docking ----

BOOL CZYSPDockingControlBar::DockToFrameWindow(DWORD alignment, LPCRECT rect, DWORD, CZYSPBaseControlBar*, int,
                                               BOOL outerEdge)
{
    // Both are looked up before anything changes, so this FALSE leaves the pane where it was. The
    // failure further down comes after the pane has changed parent and left its old slider.
    CFrameWnd* frame = GetDockSiteFrame();
    CZYSPDockManager* manager = GetDockSiteDockManager();
    if (!frame || !manager)
        return FALSE;
    // The parent changes first: once the frame is the parent, UndockControlBar no longer turns off
    // into its mini frame branch and goes on to the slider and the dock manager.
    ChangeParent(frame, 0);
    if (GetDefaultSlider())
        UndockControlBar(TRUE);

    // Docking at a frame side starts a slider of its own, whereas DockToWindow joins the slider of
    // its target.
    CZYSPSlider* slider = CreateDefaultSlider(alignment, frame);
    if (!slider) {
        ShowWindow(SW_SHOW);
        return FALSE;
    }
    SetDefaultSlider(slider->GetSafeHwnd());

    // The dock manager may cut the pane's rectangle down for the client area. The window is
    // resized just when that changed something, and before the slider takes the pane in.
    CRect window;
    GetWindowRect(&window);
    CRect fitted = window;
    manager->AdjustRectToClientArea(fitted, alignment);
    if (fitted != window)
        CWnd::SetWindowPos(nullptr, 0, 0, fitted.Width(), fitted.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    slider->AddControlBar(this);
    // The two branches register the pair in opposite orders: slider then pane at the outer edge,
    // pane then slider otherwise. The order of the calls is part of the placement, so keep it.
    if (outerEdge) {
        manager->AddControlBar(slider, FALSE, FALSE, TRUE);
        manager->AddControlBar(this, FALSE, FALSE, TRUE);
    } else {
        AddToDockManager(this);
        AddToDockManager(slider);
    }
    SetAlignment(alignment);
    // The side is read back from the pane, so that the slider and the recent dock record agree
    // with what SetAlignment left there. DoDock later uses the recorded side when the pane cannot
    // return to its former node.
    slider->SetAlignment(GetCurrentAlignment());
    m_recentDockInfo.m_dwRecentAlignmentToFrame = GetCurrentAlignment();
    EnableGripper(TRUE);
    // The rectangle gives a size, not a position: (10, 20, 210, 420) makes the pane 200 by 400.
    // Coming after the fitting above, it has the last word before the layout runs.
    if (rect) {
        const CRect size(*rect);
        CWnd::SetWindowPos(nullptr, 0, 0, size.Width(), size.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    AdjustDockingLayout();
    return TRUE;
}

// Docks beside target by entering the container tree of target's slider; no slider is created. A
// target without slider or tree is refused before the pane leaves its present place, and the pane
// is just shown.
BOOL CZYSPDockingControlBar::DockToWindow(CZYSPDockingControlBar* target, DWORD alignment, LPCRECT rect)
{
    CZYSPSlider* slider = target ? target->GetDefaultSlider() : nullptr;
    CZYSPBarContainerManager* tree = slider ? slider->GetContainerManager() : nullptr;
    if (!tree) {
        ShowWindow(SW_SHOW);
        return FALSE;
    }
    // TRUE puts off the layout, because AdjustDockingLayout at the end covers both the leaving and
    // the arriving.
    if (GetDefaultSlider())
        UndockControlBar(TRUE);
    if (CFrameWnd* frame = target->GetDockSiteFrame())
        ChangeParent(frame, 0);

    const BOOL inserted = tree->InsertControlBar(this, target, alignment, rect);
    // Runs before the result is tested, so the slider's visibility is also checked after a refused
    // insertion.
    slider->CheckVisibility();
    if (!inserted)
        return FALSE;
    // The tree above decides the geometry; this enters the pane in the docking order next to its
    // target.
    InsertControlBar(this, target, TRUE);
    SetDefaultSlider(slider->GetSafeHwnd());
    // The pane takes the frame side of the shared slider. The alignment argument is a different
    // thing: it says at which side of the target the pane goes, and is 0 when DoDock passes a
    // rectangle instead.
    SetAlignment(slider->GetCurrentAlignment());
    EnableGripper(TRUE);
    // Nothing moves or changes size here. SWP_FRAMECHANGED has the non-client area worked out
    // again after EnableGripper, and SWP_SHOWWINDOW shows the pane without a redraw.
    CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_FRAMECHANGED |
                           SWP_SHOWWINDOW);
    AdjustDockingLayout();
    return TRUE;
}

// Merges a whole tree of panes into this pane's slider: each pane is registered next to this one,
// taken out of its old slider's tree and pointed at the new slider, and then the tree is handed
// over in one piece. Without a slider of its own this pane refuses, and nothing has changed.
BOOL CZYSPDockingControlBar::DockContainer(CZYSPBarContainerManager& manager, DWORD alignment, int)
{
    CZYSPSlider* slider = GetDefaultSlider();
    if (!slider)
        return FALSE;
    // Copied: leaving an old slider changes that slider's lists.
    std::vector<CZYSPDockingControlBar*> panes;
    for (POSITION at = manager.GetBars().GetHeadPosition(); at;)
        panes.push_back(static_cast<CZYSPDockingControlBar*>(manager.GetBars().GetNext(at)));
    for (CZYSPDockingControlBar* pane : panes) {
        InsertControlBar(pane, this, TRUE);
        CZYSPSlider* old = pane->GetDefaultSlider();
        // A pane whose old tree is the very tree being docked must stay in it, since that tree is
        // passed on whole below. Removing it here would empty the tree before it arrives.
        if (old && old != slider) {
            if (CZYSPBarContainerManager* oldTree = old->GetContainerManager(); oldTree && oldTree != &manager)
                oldTree->RemoveControlBar(pane);
        }
        // Written directly, because SetDefaultSlider would remove the pane from its old slider's
        // tree even where the test above has just spared it.
        pane->m_hDefaultSlider = slider->GetSafeHwnd();
        pane->SetAlignment(GetCurrentAlignment());
    }
    return slider->AddContainerManagerBeside(manager, this, alignment);
}

BOOL CZYSPDockingControlBar::DoDock(CZYSPDockBar* dockBar, LPCRECT rect, int method)
{
    // The cast selects the overload below; without it the call would resolve to this same method
    // and recurse without end.
    return DoDock(static_cast<CZYSPBaseControlBar*>(dockBar), rect, method);
}

// The method picks the way to dock: 2 and 3 return to the recent place, 1 and 5 go by the cursor,
// and 4 needs a rectangle. Past the acceptance test, the recent place is worked out without
// looking at target.
BOOL CZYSPDockingControlBar::DoDock(CZYSPBaseControlBar* target, LPCRECT rect, int method)
{
    if ((target && !target->CanAcceptBar(this)) || (method == 4 && !rect))
        return FALSE;
    // Ends the state that EnterDragMode began.
    m_bPrepareToFloat = FALSE;

    if (method == 2 || method == 3) {
        // The pane is hidden while its parent changes and is shown again at its new place, so the
        // steps between are not seen.
        CFrameWnd* frame = GetDockSiteFrame();
        ShowWindow(SW_HIDE);
        if (frame)
            ChangeParent(frame, method);
        const DWORD side = m_recentDockInfo.m_dwRecentAlignmentToFrame;
        SetAlignment(side);
        CZYSPSlider* recent = m_recentDockInfo.GetRecentDefaultSlider();
        // A passed rectangle wins over the recorded one. Either matters just for the fallback at
        // the frame side, as a tab or a former node brings its own size.
        const CRect recentRect = rect ? CRect(*rect) : m_recentDockInfo.GetRecentDockedRect();
        if (CZYSPBarContainer* tabNode = m_recentDockInfo.GetRecentTabContainer(TRUE); recent && tabNode) {
            // Back as a tab of the tabbed pane that held it.
            auto* tabbed = DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar,
                                            tabNode->GetBar(m_recentDockInfo.IsRecentFirstPart(TRUE)));
            // The node may by now hold something other than a live tabbed pane. In that case
            // control falls through to the recent slider below.
            if (tabbed && tabbed->GetSafeHwnd()) {
                CZYSPDockingControlBar* result = AttachToTabbedBar(tabbed, 2, TRUE);
                ShowWindow(SW_SHOW);
                tabbed->ShowControlBar(TRUE, FALSE, FALSE);
                AdjustDockingLayout();
                return result != nullptr;
            }
        }
        if (recent) {
            SetDefaultSlider(recent->GetSafeHwnd());
            EnableGripper(TRUE);
            InsertControlBar(this, recent, FALSE);
            ShowWindow(SW_SHOW);
            // The answer has three meanings: this pane means it is back in its node, another bar
            // means that bar is laid out and docking reports failure, and null means there is no
            // node to return to.
            CZYSPBaseControlBar* placed = recent->AddRecentControlBar(this);
            if (placed == this) {
                AdjustDockingLayout();
                return TRUE;
            }
            if (placed) {
                placed->AdjustLayout();
                return FALSE;
            }
            // Its node is gone: the pane docks at its side rather than stay
            // shown outside every tree.
            RemoveFromDockManager(this, FALSE);
            // Cleared directly, since SetDefaultSlider would ask the slider's tree to remove a
            // pane it did not take in. With the handle empty, DockToFrameWindow below also skips
            // its undocking and makes a new slider.
            m_hDefaultSlider = nullptr;
        }
        ShowWindow(SW_SHOW);
        return DockToFrameWindow(side, &recentRect, 1, nullptr, -1, FALSE);
    }

    const BOOL byMouse = method == 1 || method == 5;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // With no target, a pane can dock just at a frame side, and just by mouse. The side is tested
    // separately, as being near the dock site does not by itself name one.
    if (!target) {
        DWORD side = 0;
        BOOL outer = FALSE;
        if (byMouse && IsPointNearDockSite(cursor, side, outer) && side != 0)
            return DockToFrameWindow(side, nullptr, 1, nullptr, -1, outer);
        return FALSE;
    }
    // Docking beside something needs a container tree, which is reached through another docking
    // pane; other kinds of bar are refused.
    auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, target);
    if (!pane)
        return FALSE;
    if (byMouse) {
        DWORD side = 0;
        // The cursor must lie within the sensitivity distance of one of the pane's edges; that
        // edge becomes the side to dock at.
        if (!zyspGlobalUtils.CheckAlignment(cursor, pane, CZYSPDockManager::m_nDockSensitivity, FALSE, side,
                                            CBRS_ALIGN_ANY))
            return FALSE;
        return DockToWindow(pane, side);
    }
    if (rect)
        return DockToWindow(pane, 0, rect);
    return FALSE;
}

// Asks the dock manager what lies under the cursor. GetBarToFloat reads the answers as 0 for no
// target, 2 for docking and 3 for joining as a tab. The target is reset first, so a caller without
// a manager gets 0 and null.
int CZYSPDockingControlBar::GetDockingStatus(int sensitivity, CZYSPBaseControlBar*& target)
{
    target = nullptr;
    CZYSPDockManager* manager = GetDockSiteDockManager();
    if (!manager)
        return 0;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    return manager->DetermineBarAndStatus(cursor, sensitivity, GetEnabledAlignment(), target, this, this);
}

// The dock bar is always handed back as null here; the return value alone tells whether the cursor
// is over a place to dock.
BOOL CZYSPDockingControlBar::CheckDockStateChange(int sensitivity, CZYSPDockBar*& dockBar)
{
    dockBar = nullptr;
    CZYSPBaseControlBar* target = nullptr;
    return GetDockingStatus(sensitivity, target) != 0;
}

// OnBeforeDock can veto the docking, and OnAfterDock, which sets the focus, runs after a success
// alone.
BOOL CZYSPDockingControlBar::DockToTarget(CZYSPBaseControlBar* target, int method)
{
    CZYSPDockBar* noDockBar = nullptr;
    if (!OnBeforeDock(noDockBar, nullptr, method) || !DoDock(target, nullptr, method))
        return FALSE;
    OnAfterDock(nullptr, nullptr, method);
    return TRUE;
}

// Decides what a drop at the cursor does. The result is the bar for the caller to go on with, or
// null if there is none, and handled is set apart from it.
CZYSPControlBar* CZYSPDockingControlBar::GetBarToFloat(BOOL& handled)
{
    handled = FALSE;
    CZYSPBaseControlBar* target = nullptr;
    const int status = GetDockingStatus(CZYSPDockManager::m_nDockSensitivity, target);
    // Holding Ctrl suppresses docking, and so does hovering over the pane itself; GetKeyState is
    // negative while the key is down.
    if (target == this || ::GetKeyState(VK_CONTROL) < 0)
        return nullptr;
    auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, target);
    if (status == 2) {
        if (pane && pane->IsInMultiMiniFrame()) {
            // Joining a floating group needs the multi-float style, so a pane without it is turned
            // away here.
            if (!(GetBarStyle() & CBRS_FLOAT_MULTI))
                return nullptr;
            auto* multi = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, pane->GetParentMiniFrame());
            handled = multi && !multi->DockControlBarAtCursor(this);
            return this;
        }
        // Method 5 makes DoDock work from the cursor position. Null is returned either way;
        // handled tells whether the docking succeeded.
        handled = DockToTarget(target, 5);
        return nullptr;
    }
    // The pane leaves its old place before it is attached. What comes back is the tabbed pane that
    // now holds it, not this pane, and null if attaching failed.
    if (status == 3 && pane && pane->CanAcceptBar(this)) {
        UndockControlBar(FALSE);
        CZYSPDockingControlBar* tabbed = nullptr;
        AttachToTabbedBar(pane, 5, TRUE, &tabbed);
        handled = tabbed != nullptr;
        return tabbed;
    }
    // Away from every target the pane floats where it was dropped.
    return status == 0 ? this : nullptr;
}

// Puts bar in this pane's place. In a mini frame the frame does the whole exchange and
// addToManager has no effect. When docked, the dock manager's entries change just after the slider
// has accepted the swap, so a refusal leaves the registration as it was.
BOOL CZYSPDockingControlBar::ReplaceWith(CZYSPDockingControlBar* bar, BOOL addToManager)
{
    if (!bar)
        return FALSE;
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame())) {
        miniFrame->ReplaceControlBar(this, bar);
        return TRUE;
    }
    CZYSPSlider* slider = GetDefaultSlider();
    if (!slider)
        return FALSE;
    if (!slider->ReplaceControlBar(this, bar))
        return FALSE;
    RemoveFromDockManager(this, FALSE);
    if (addToManager)
        AddToDockManager(bar);
    return TRUE;
}

// A floating pane leaves its mini frame and nothing else is touched. A docked one leaves its
// slider's tree, forgets the slider and leaves the dock manager. Pass TRUE for delay when the
// caller runs the layout itself afterwards.
void CZYSPDockingControlBar::UndockControlBar(BOOL delay)
{
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame())) {
        miniFrame->RemoveControlBar(this, FALSE, FALSE);
        return;
    }
    if (CZYSPSlider* slider = GetDefaultSlider())
        slider->RemoveControlBar(this);
    m_hDefaultSlider = nullptr;
    RemoveFromDockManager(this, FALSE);
    if (!delay && !IsFloating())
        AdjustDockingLayout();
}

// Records the place that DoDock returns to with methods 2 and 3, so it has to run before the pane
// is undocked. A tabbed pane records its tab, a floating one leaves it to its mini frame, and a
// docked one records node, slider and side.
void CZYSPDockingControlBar::StoreRecentDockInfo()
{
    CZYSPControlBar::StoreRecentDockInfo();
    if (IsTabbed()) {
        StoreRecentTabInfo();
        return;
    }
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame())) {
        miniFrame->StoreRecentDockInfo(this);
        return;
    }
    CZYSPSlider* slider = GetDefaultSlider();
    if (!slider)
        return;
    slider->StoreRecentDockInfo(this, this);
    // The rectangle is converted in place from screen to frame client coordinates, so it still
    // fits after the frame has moved.
    if (CFrameWnd* frame = GetDockSiteFrame())
        frame->ScreenToClient(&m_recentDockInfo.GetRecentDockedRect());
    m_recentDockInfo.m_hRecentDefaultSlider = slider->GetSafeHwnd();
    m_recentDockInfo.m_dwRecentAlignmentToFrame = slider->GetCurrentAlignment();
}

// ---- Showing and hiding ----

void CZYSPDockingControlBar::ShowControlBar(BOOL show, BOOL delay, BOOL activate)
{
    // The cases are tried in order: pinned, a tab of a tabbed pane, a member of a tabbed or
    // floating group, and last a pane docked at its slider. Each of the first three returns, so
    // the slider code at the end runs for plainly docked panes.
    if (m_bPinState) {
        if (IsHideInAutoHideMode()) {
            // A pane that is out is put away without animation before its button is dealt with.
            if (!show && (GetStyle() & WS_VISIBLE))
                Slide(FALSE, FALSE);
            if (m_pAutoHideBar) {
                m_pAutoHideBar->ShowAutoHideWindow(this, show, delay);
                if (!delay)
                    AdjustDockingLayout();
            }
        } else if (m_pAutoHideButton) {
            m_pAutoHideButton->ShowAttachedWindow(TRUE);
            if (show && activate) {
                SetFocus();
                // CheckStopSlideCondition does not slide an active pane back in, so setting this
                // keeps it out.
                m_bActive = TRUE;
            }
        }
        return;
    }
    if (CZYSPBaseTabbedBar* tabbed = ZYSPGetTabbedBarOf(this)) {
        CZYSPBaseTabWnd* tabs = tabbed->GetUnderlinedWindow();
        const int index = tabs ? tabs->GetTabFromHwnd(m_hWnd) : -1;
        if (index < 0)
            return;
        const BOOL tabbedHidden = !(tabbed->GetStyle() & WS_VISIBLE);
        if (show && tabbedHidden && tabbed->GetTabsNum() > 1) {
            tabs->ShowTab(index, TRUE, !delay, TRUE);
            return;
        }
        tabs->ShowTab(index, show, !delay, FALSE);
        // A tabbed pane shows while it has a visible tab.
        if (tabs->GetVisibleTabsNum() == 0 || (show && tabbedHidden))
            tabbed->ShowControlBar(show, delay, activate);
        return;
    }
    if (IsTabbed() || GetParentMiniFrame()) {
        CZYSPControlBar::ShowControlBar(show, delay, activate);
        // A group shows the pane in its tree and hides once none is shown.
        if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame()))
            miniFrame->ShowControlBar(this, show);
        return;
    }
    // Shown without activation, so the focus stays where the user has it.
    ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    CZYSPSlider* slider = GetDefaultSlider();
    if (!slider)
        return;
    // A pane that comes back takes at most half of its node.
    if (show)
        m_nLastPercent = m_nLastPercent < 50 ? m_nLastPercent + 1 : 50;
    // By now the percentage has been raised by one or capped: a former 30 has become 31, 49 has
    // become 50 and 80 has become 50. On hiding it is left alone.
    slider->ShowControlBar(this, show);
    if (!delay)
        AdjustDockingLayout();
}

// ---- Parents ----

void CZYSPDockingControlBar::OnBeforeChangeParent(CWnd* newParent, BOOL delay)
{
    // Moving into a mini frame or a tab window takes the pane out of its slider here. Other
    // parents, such as the main frame, do not, which is why DockToFrameWindow undocks by itself.
    if (ZYSPIsKindOfClassNamed(newParent, "CZYSPMiniFrameWnd") || ZYSPIsKindOfClassNamed(newParent, "CZYSPBaseTabWnd"))
        UndockControlBar(delay);
    CZYSPControlBar::OnBeforeChangeParent(newParent, delay);
}

void CZYSPDockingControlBar::OnAfterChangeParent(CWnd* oldParent)
{
    CZYSPControlBar::OnAfterChangeParent(oldParent);
    // Done after the change, since the test needs the new parent in place.
    if (GetParentMiniFrame())
        CZYSPMiniFrameWnd::AddRemoveBarFromMap(this, TRUE);
}

BOOL CZYSPDockingControlBar::OnBeforeFloat(CRect& rect, int method)
{
    // The base class receives the rectangle by reference and may alter it, so the size is applied
    // after this call.
    const BOOL result = CZYSPControlBar::OnBeforeFloat(rect, method);
    if (method == 1)
        m_bPrepareToFloat = FALSE;
    // The floating frame sizes itself around the pane: the pane takes the
    // floating size first, not its docked one.
    if (result && !rect.IsRectEmpty())
        CWnd::SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return result;
}

void CZYSPDockingControlBar::OnAfterDock(CZYSPDockBar*, LPCRECT, int)
{
    // Restoring a saved state can dock many panes in turn, and each would otherwise grab the
    // focus.
    if (!CZYSPDockManager::m_bRestoringDockState)
        SetFocus();
}

BOOL CZYSPDockingControlBar::EnterDragMode(BOOL changeOffset)
{
    // Stays set until DoDock gets past its first checks or OnBeforeFloat is called with method 1.
    m_bPrepareToFloat = TRUE;
    return CZYSPControlBar::EnterDragMode(changeOffset);
}
