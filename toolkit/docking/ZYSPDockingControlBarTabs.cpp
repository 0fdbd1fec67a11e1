// A docking pane becoming a tab: joining or making a tabbed pane in the
// target's place, and remembering which tabbed pane held it.

#include "ZYSPDockingControlBar.h"

#include "ZYSPBaseTabbedBar.h"
#include "ZYSPMiniFrameWnd.h"
#include "ZYSPSlider.h"

#include "classlib/FrameWnd.h"

#include <memory>

// Builds an empty tabbed pane with this pane's parent, rectangle and recent docking places.
// Returns null when the created object is no CZYSPBaseTabbedBar, when there is no parent or when
// the window cannot be made; the unique_ptr then still deletes the object.
CZYSPDockingControlBar* CZYSPDockingControlBar::CreateTabbedControlBar()
{
    CRuntimeClass* tabbedClass = m_pTabbedControlBarRTC ? m_pTabbedControlBarRTC : RUNTIME_CLASS(CZYSPTabbedControlBar);
    std::unique_ptr<CObject> object(tabbedClass->CreateObject());
    auto* tabbed = DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, object.get());
    CWnd* parent = GetParent();
    if (!tabbed || !parent)
        return nullptr;
    tabbed->SetAutoDestroy(TRUE);
    CRect rect;
    GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    // The upper word comes from the window style and the lower word from the bar style, so the two
    // sets of bits cannot mix: 0x56000003 and 0x00002800 give 0x56002800 before CBRS_FLOAT_MULTI
    // is added.
    const DWORD style = (GetStyle() & 0xFFFF0000) | (GetBarStyle() & 0xFFFF) | CBRS_FLOAT_MULTI;
    if (!tabbed->Create(L"", parent, rect, TRUE, static_cast<UINT>(-1), style, 0x20, ZYSP_PANE_STYLE))
        return nullptr;
    object.release();   // the window owns it now
    tabbed->m_recentDockInfo.m_rectRecentFloatingRect = m_recentDockInfo.m_rectRecentFloatingRect;
    tabbed->m_recentDockInfo.GetRecentDockedRect() = m_recentDockInfo.GetRecentDockedRect();
    tabbed->m_recentDockInfo.GetRecentRect(FALSE) = m_recentDockInfo.GetRecentRect(FALSE);
    return tabbed;
}

// A target that is a tabbed pane, or already sits in one, is joined as it is; any other target is
// first wrapped in a new tabbed pane. Null means that the attach was refused or the wrapping
// failed, and *tabbedBarOut is then null too.
CZYSPDockingControlBar* CZYSPDockingControlBar::AttachToTabbedBar(CZYSPDockingControlBar* target, int method,
                                                                   BOOL setActive,
                                                                   CZYSPDockingControlBar** tabbedBarOut)
{
    if (tabbedBarOut)
        *tabbedBarOut = nullptr;
    if (!IsDockingPane() || !target || !target->IsDockingPane() || target == this)
        return nullptr;

    CZYSPBaseTabbedBar* tabbed = DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, target);
    if (!tabbed)
        tabbed = ZYSPGetTabbedBarOf(target);
    BOOL hasTargetRect = FALSE;
    CRect targetRect;
    if (!tabbed) {
        // Place and rectangle are taken while the target still stands on its own; the tabbed pane
        // is moved to this rectangle at the end.
        target->StoreRecentDockInfo();
        target->GetWindowRect(&targetRect);
        if (CWnd* parent = target->GetParent())
            parent->ScreenToClient(&targetRect);
        hasTargetRect = TRUE;
        tabbed = static_cast<CZYSPBaseTabbedBar*>(target->CreateTabbedControlBar());
        if (!tabbed)
            return nullptr;
        // Asked before ReplaceWith gives the target's place away, because the undocking below
        // depends on where the target was.
        CWnd* targetFrame = target->GetParentMiniFrame();
        // Inserted ahead of the replacement, so a failing ReplaceWith has to take the tabbed pane
        // out of the dock manager again before destroying it.
        InsertControlBar(tabbed, target, TRUE);
        if (!target->ReplaceWith(tabbed, FALSE)) {
            RemoveFromDockManager(tabbed, FALSE);
            tabbed->DestroyWindow();
            return nullptr;
        }
        tabbed->EnableDocking(target->GetEnabledAlignment());
        tabbed->SetAlignment(target->GetCurrentAlignment());
        // In a floating frame the tabbed pane has already taken the target's
        // slot; undocking there would empty the frame.
        if (!targetFrame)
            target->UndockControlBar(TRUE);
        tabbed->AddTab(target, TRUE, setActive, TRUE);
        target->EnableGripper(FALSE);
    }

    EnableGripper(FALSE);
    CZYSPDockBar* noDockBar = nullptr;
    OnBeforeDock(noDockBar, nullptr, method);
    OnBeforeChangeParent(tabbed, TRUE);
    ChangeParent(tabbed, method);
    // A merged tabbed pane is destroyed (and may delete itself) by AddTab.
    const BOOL merging = IsKindOf(RUNTIME_CLASS(CZYSPBaseTabbedBar));
    CWnd* oldParent = tabbed;
    const BOOL added = tabbed->AddTab(this, TRUE, setActive, TRUE);
    if (added) {
        OnAfterChangeParent(oldParent);
        OnAfterDock(nullptr, nullptr, method);
    }
    if (hasTargetRect)
        tabbed->CWnd::SetWindowPos(nullptr, targetRect.left, targetRect.top, targetRect.Width(),
                                   targetRect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (added)
        tabbed->AdjustDockingLayout();
    tabbed->AdjustLayout();
    if (tabbedBarOut)
        *tabbedBarOut = tabbed;
    // After a merge that reports no added tab this object may be gone, so the caller gets the
    // tabbed pane and must go on with that pointer.
    if (merging && !added)
        return tabbed;
    return this;
}

// Does nothing for a pane outside a tabbed pane. For a floating tabbed pane the mini frame keeps
// the record; for a docked one its default slider does, and without a slider nothing is stored.
void CZYSPDockingControlBar::StoreRecentTabInfo()
{
    CZYSPBaseTabbedBar* tabbed = ZYSPGetTabbedBarOf(this);
    if (!tabbed)
        return;
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, tabbed->GetParentMiniFrame())) {
        miniFrame->StoreRecentTabInfo(this, tabbed);
        return;
    }
    CZYSPSlider* slider = tabbed->GetDefaultSlider();
    if (!slider)
        return;
    slider->StoreRecentDockInfo(this, tabbed);
    // GetRecentDockedRect() hands out a reference, so the rectangle is converted in place, after
    // the slider's store and not before it.
    if (CFrameWnd* frame = GetDockSiteFrame())
        frame->ScreenToClient(&m_recentDockInfo.GetRecentDockedRect());
    // Kept as a handle, so a slider destroyed later leaves no dangling pointer here.
    m_recentDockInfo.m_hRecentDefaultSlider = slider->GetSafeHwnd();
    m_recentDockInfo.m_dwRecentAlignmentToFrame = slider->GetCurrentAlignment();
}
