// Tabbed panes: tabs coming and going, the stored form, docking back as a
// whole or tab by tab, and auto-hiding tab by tab.

#include "ZYSPBaseTabbedBar.h"

#include "ZYSPAutoHideDockBar.h"
#include "ZYSPAutoHideToolBar.h"
#include "ZYSPDockingCBWrapper.h"
#include "ZYSPMiniFrameWnd.h"
#include "ZYSPMultiMiniFrameWnd.h"
#include "ZYSPNames.h"
#include "ZYSPSlider.h"

#include "toolkit/controls/ZYSPTabWnd.h"

#include "classlib/Archive.h"
#include "classlib/DC.h"
#include "classlib/FrameWnd.h"

#include <memory>
#include <vector>

// Implements a docking pane whose content is a tab window, with other bars as its tabs. Tabs come
// in through AddTab, which reparents a bar or empties another tabbed bar into this one, and leave
// through FloatTab, DetachBar, RemoveBar or TakeOutTab. The tab window exists only from the
// derived class's OnCreate until OnNcDestroy, so code that may run outside that span has to test
// m_pTabWnd or rely on GetTabsNum giving 0. Docking back and auto-hiding first send visible
// detachable panes off one by one, then handle what remains as a single bar.
IMPLEMENT_DYNAMIC(CZYSPBaseTabbedBar, CZYSPDockingControlBar)
IMPLEMENT_SERIAL(CZYSPTabbedControlBar, CZYSPBaseTabbedBar, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CZYSPBaseTabbedBar, CZYSPDockingControlBar)
    ON_WM_SIZE()
    ON_WM_NCDESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_REGISTERED_MESSAGE(ZYSM_ONCHANGE_ACTIVE_TAB, OnChangeActiveTab)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CZYSPTabbedControlBar, CZYSPBaseTabbedBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

constexpr UINT kTabWndId = 101;

} // namespace

// Climbs two levels: the window's parent must be a tab window, and that window's parent a tabbed
// bar. Null comes back when either step fails, or when the window is null or has no handle.
CZYSPBaseTabbedBar* ZYSPGetTabbedBarOf(const CWnd* window)
{
    CWnd* tabWnd = window && window->GetSafeHwnd() ? window->GetParent() : nullptr;
    if (!tabWnd || !ZYSPIsKindOfClassNamed(tabWnd, "CZYSPBaseTabWnd"))
        return nullptr;
    return DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, tabWnd->GetParent());
}

// ---- CZYSPBaseTabbedBar ----

CZYSPBaseTabbedBar::CZYSPBaseTabbedBar(BOOL autoDestroy) : m_bAutoDestroy(autoDestroy)
{
    m_dwEnabledAlignment = CBRS_ALIGN_ANY;
    m_bCheckIdOnCreate = FALSE;
}

CZYSPBaseTabbedBar::~CZYSPBaseTabbedBar()
{
    // OnNcDestroy normally deletes the tab window and clears the pointer, which makes this a
    // delete of null. It matters for a bar that goes away with the pointer still set.
    delete m_pTabWnd;
}

int CZYSPBaseTabbedBar::GetTabsNum() const
{
    // The 0 without a tab window is what lets loops bounded by GetTabsNum() use m_pTabWnd without
    // a check of their own.
    return m_pTabWnd ? m_pTabWnd->GetTabsNum() : 0;
}

int CZYSPBaseTabbedBar::GetVisibleTabsNum() const
{
    return m_pTabWnd ? m_pTabWnd->GetVisibleTabsNum() : 0;
}

BOOL CZYSPBaseTabbedBar::IsHideSingleTab() const
{
    return m_pTabWnd ? m_pTabWnd->IsHideSingleTab() : FALSE;
}

// ---- Tabs coming ----

BOOL CZYSPBaseTabbedBar::AddTab(CWnd* bar, BOOL visible, BOOL setActive, BOOL detachable)
{
    if (!bar || !m_pTabWnd)
        return FALSE;
    // A tabbed bar is never nested as a tab; its tabs move over singly and the emptied bar is
    // destroyed. The result is FALSE because bar itself did not become a tab, so a caller can't
    // read FALSE as "nothing happened" and must not use bar afterwards: an auto-destroying one has
    // been deleted.
    if (auto* merged = DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, bar)) {
        CZYSPBaseTabWnd* tabs = merged->GetUnderlinedWindow();
        const int count = tabs ? tabs->GetTabsNum() : 0;
        // A tab takes from the merged bar the part of its recent places that
        // describes the state this bar is not in.
        const BOOL copyDockedPart = GetParentMiniFrame(TRUE) != nullptr;
        for (int i = 0; i < count; ++i) {
            CWnd* window = tabs->GetTabWnd(i);
            if (!window)
                continue;
            const BOOL tabVisible = tabs->IsTabVisible(i);
            if (auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, window)) {
                pane->EnableGripper(FALSE);
                pane->GetRecentDockInfo().CopyFrom(merged->GetRecentDockInfo(), copyDockedPart);
            }
            // tabVisible serves both as visibility and as the wish to be active, so each visible
            // tab is activated in turn and the last one wins. With A visible, B hidden and C
            // visible, C ends up active.
            AddTab(window, tabVisible, tabVisible, tabs->IsTabDetachable(i));
        }
        // The old entries go before the emptied bar is destroyed, because the windows they refer
        // to are now tabs of this bar.
        tabs->RemoveAllTabs();
        merged->DestroyWindow();
        return FALSE;
    }
    if (auto* controlBar = DYNAMIC_DOWNCAST(CZYSPControlBar, bar)) {
        // The two notices have to bracket SetParent, and the second one needs the former parent
        // that SetParent returns.
        controlBar->OnBeforeChangeParent(m_pTabWnd, TRUE);
        CWnd* oldParent = controlBar->SetParent(m_pTabWnd);
        controlBar->OnAfterChangeParent(oldParent);
        if (controlBar->IsDockingPane())
            controlBar->EnableGripper(FALSE);
    }
    CString label;
    bar->GetWindowText(label);
    const int index = m_pTabWnd->AddTab(bar, label, -1, detachable);
    if (index < 0)
        return FALSE;
    m_pTabWnd->SetTabHicon(index, reinterpret_cast<HICON>(bar->SendMessage(WM_GETICON, ICON_SMALL)));
    // setActive counts only for a visible tab; one added hidden is hidden without any activation.
    if (!visible)
        m_pTabWnd->ShowTab(index, FALSE, TRUE, FALSE);
    else if (setActive)
        m_pTabWnd->SetActiveTab(index);
    return TRUE;
}

// ---- Tabs going ----

BOOL CZYSPBaseTabbedBar::FloatTab(CWnd* bar, int index, int method, BOOL hide)
{
    if (!bar || !m_pTabWnd)
        return FALSE;
    CString text;
    bar->GetWindowText(text);
    // A window without text takes its tab's label, so that it still has a title outside the tabs.
    // This must precede RemoveTab, after which index no longer stands for this tab.
    if (text.IsEmpty()) {
        CString label;
        m_pTabWnd->GetTabLabel(index, label);
        bar->SetWindowText(label);
    }
    m_pTabWnd->RemoveTab(index, TRUE);
    if (method == 1)
        m_pTabWnd->SendMessage(WM_LBUTTONUP);
    auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, bar);
    if (pane)
        pane->StoreRecentTabInfo();
    if (method == 2 && pane) {
        // Inside a multi-pane floating frame, that frame puts the pane back and TRUE is returned
        // whatever it answers. The recorded frame tried below must accept the pane, otherwise the
        // pane is floated instead.
        if (auto* multi = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, GetParentMiniFrame())) {
            multi->DockRecentControlBar(pane);
            return TRUE;
        }
        const HWND recentFrame = pane->GetRecentDockInfo().m_hRecentMiniFrame;
        // The handle was recorded earlier and its window may be gone since, so it is tested before
        // the lookup. The cast then rejects a handle that now belongs to another kind of window.
        auto* recentMulti = recentFrame && ::IsWindow(recentFrame)
                                ? DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, CWnd::FromHandlePermanent(recentFrame))
                                : nullptr;
        if (GetDefaultSlider() && recentMulti && recentMulti->DockRecentControlBar(pane))
            return TRUE;
    }
    auto* controlBar = DYNAMIC_DOWNCAST(CZYSPControlBar, bar);
    if (!controlBar)
        return FALSE;
    return controlBar->FloatControlBar(controlBar->GetRecentDockInfo().m_rectRecentFloatingRect, method, !hide);
}

BOOL CZYSPBaseTabbedBar::DetachBar(CWnd* bar, BOOL hide)
{
    if (!bar || !m_pTabWnd)
        return FALSE;
    const int index = m_pTabWnd->GetTabFromHwnd(bar->GetSafeHwnd());
    if (index < 0)
        return FALSE;
    return m_pTabWnd->DetachTab(0, index, hide);
}

// TRUE means the bar was removed and this object still stands, with tabs left or allowed to stay
// empty. FALSE means either that nothing was removed or that this bar has been destroyed with its
// last tab.
BOOL CZYSPBaseTabbedBar::RemoveBar(CWnd* bar)
{
    if (!bar || !m_pTabWnd)
        return FALSE;
    const int index = m_pTabWnd->GetTabFromHwnd(bar->GetSafeHwnd());
    if (index < 0)
        return FALSE;
    m_pTabWnd->RemoveTab(index, TRUE);
    if (m_pTabWnd->GetTabsNum() > 0)
        return TRUE;
    if (!DestroyWhenEmpty()) {
        m_pTabWnd->ShowWindow(SW_HIDE);
        return TRUE;
    }
    // The empty bar leaves its floating frame or dock site while its window still exists.
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame()))
        miniFrame->RemoveControlBar(this, FALSE, FALSE);
    else
        UndockControlBar(FALSE);
    // For an auto-destroying bar this ends in PostNcDestroy deleting the object, so no member may
    // be touched after it.
    DestroyWindow();
    return FALSE;
}

BOOL CZYSPBaseTabbedBar::ShowTab(CWnd* bar, BOOL show, BOOL delay, BOOL activate)
{
    if (!bar || !m_pTabWnd)
        return FALSE;
    const int index = m_pTabWnd->GetTabFromHwnd(bar->GetSafeHwnd());
    const BOOL result = m_pTabWnd->ShowTab(index, show, !delay, activate);
    // The whole bar follows its tabs: hiding the last visible tab hides it, and showing a first
    // one brings it back.
    ShowControlBar(m_pTabWnd->GetVisibleTabsNum() > 0, delay, activate);
    return result;
}

// ---- Finding tabs ----

CWnd* CZYSPBaseTabbedBar::FindBarByID(UINT id)
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        CWnd* window = m_pTabWnd->GetTabWnd(i);
        if (window && window->GetSafeHwnd() && static_cast<UINT>(window->GetDlgCtrlID()) == id)
            return window;
    }
    return nullptr;
}

CWnd* CZYSPBaseTabbedBar::FindBarByTabNumber(int index, BOOL unwrap)
{
    // Valid indexes run from 0 to the tab count less one: with three tabs, 2 is accepted, while 3
    // and -1 give null.
    if (!m_pTabWnd || index < 0 || index >= m_pTabWnd->GetTabsNum())
        return nullptr;
    return unwrap ? m_pTabWnd->GetTabWndNoWrapper(index) : m_pTabWnd->GetTabWnd(index);
}

CWnd* CZYSPBaseTabbedBar::GetFirstVisibleTab(int& index)
{
    index = -1;
    return m_pTabWnd ? m_pTabWnd->GetFirstVisibleTab(index) : nullptr;
}

// ---- Stored form ----

void CZYSPBaseTabbedBar::Serialize(CArchive& ar)
{
    // The base data comes first and the flag follows as a LONG. Both directions must keep this
    // order and width, or everything read later from the archive shifts. The tabs themselves go
    // through SerializeTabWindow.
    CZYSPDockingControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_bAutoDestroy);
    } else {
        LONG autoDestroy = 0;
        ar >> autoDestroy;
        m_bAutoDestroy = autoDestroy;
    }
}

void CZYSPBaseTabbedBar::ApplyRestoredTabInfo()
{
    if (m_pTabWnd)
        m_pTabWnd->ApplyRestoredTabs();
}

void CZYSPBaseTabbedBar::SerializeTabWindow(CArchive& ar)
{
    if (m_pTabWnd)
        m_pTabWnd->Serialize(ar);
}

void CZYSPBaseTabbedBar::SaveSiblingBarIDs(CArchive& ar)
{
    // Without tabs nothing is written, not even a zero count, so a reader can't expect a count for
    // an empty bar.
    if (!ar.IsStoring() || GetTabsNum() == 0)
        return;
    ar << static_cast<LONG>(GetTabsNum());
    for (int i = 0; i < GetTabsNum(); ++i) {
        CWnd* window = m_pTabWnd->GetTabWnd(i);
        // A tab without a live window is stored as 0, which keeps the entries in step with the
        // count: three tabs with a dead middle one give 3, id, 0, id.
        ar << static_cast<LONG>(window && window->GetSafeHwnd() ? window->GetDlgCtrlID() : 0);
    }
}

BOOL CZYSPBaseTabbedBar::LoadState(LPCTSTR profileName, int id, int index)
{
    // The result speaks for the bar's own state only; what the tabs' LoadState calls return is
    // dropped, unlike in SaveState.
    const BOOL loaded = CZYSPDockingControlBar::LoadState(profileName, id, index);
    for (int i = 0; i < GetTabsNum(); ++i) {
        if (auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, m_pTabWnd->GetTabWnd(i)))
            bar->LoadState(profileName, id, index);
    }
    return loaded;
}

BOOL CZYSPBaseTabbedBar::SaveState(LPCTSTR profileName, int id, int index)
{
    BOOL saved = CZYSPDockingControlBar::SaveState(profileName, id, index);
    for (int i = 0; i < GetTabsNum(); ++i) {
        // The call stands to the left of && so that every tab is saved even after an earlier
        // failure. The other way round, the first FALSE would skip the remaining tabs.
        if (auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, m_pTabWnd->GetTabWnd(i)))
            saved = bar->SaveState(profileName, id, index) && saved;
    }
    return saved;
}

// ---- Looks and layout ----

HICON CZYSPBaseTabbedBar::GetBarIcon(BOOL big)
{
    if (HICON own = reinterpret_cast<HICON>(SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL)))
        return own;
    CWnd* active = m_pTabWnd ? m_pTabWnd->GetActiveWnd() : nullptr;
    if (auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, active))
        return bar->GetBarIcon(big);
    return active ? reinterpret_cast<HICON>(active->SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL)) : nullptr;
}

BOOL CZYSPBaseTabbedBar::FloatControlBar(CRect rect, int method, bool show)
{
    const BOOL floated = CZYSPDockingControlBar::FloatControlBar(rect, method, show);
    CWnd* active = m_pTabWnd ? m_pTabWnd->GetActiveWnd() : nullptr;
    // The frame is looked up after the base call, since floating is what may put the bar into it.
    // It then shows the small icon of the active tab.
    if (CWnd* miniFrame = GetParentMiniFrame(); miniFrame && active) {
        const HICON icon = reinterpret_cast<HICON>(active->SendMessage(WM_GETICON, ICON_SMALL));
        miniFrame->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    return floated;
}

void CZYSPBaseTabbedBar::AdjustLayout()
{
    CZYSPDockingControlBar::AdjustLayout();
    if (m_pTabWnd && m_pTabWnd->GetSafeHwnd())
        m_pTabWnd->RecalcLayout();
}

void CZYSPBaseTabbedBar::StoreRecentDockInfo()
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        if (auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, m_pTabWnd->GetTabWnd(i)))
            pane->StoreRecentTabInfo();
    }
    CZYSPDockingControlBar::StoreRecentDockInfo();
}

// ---- Docking back and auto-hide, tab by tab ----

void CZYSPBaseTabbedBar::TakeOutTab(int index, CWnd* frame)
{
    // Anything but a docking pane is left in its tab. A null frame leaves the pane's parent and
    // owner alone, as DoDock wants because it docks the pane right afterwards; SetAutoHideMode
    // passes the dock site's frame.
    auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, m_pTabWnd->GetTabWnd(index));
    if (!pane)
        return;
    // Removal shifts the indexes of later tabs, so a caller that takes out several must go from
    // the last to the first.
    m_pTabWnd->RemoveTab(index, FALSE);
    // AddTab switched the gripper off for the time in the tabs.
    pane->EnableGripper(TRUE);
    pane->StoreRecentTabInfo();
    if (frame) {
        pane->OnBeforeChangeParent(frame);
        CWnd* oldParent = pane->SetParent(frame);
        pane->SetOwner(frame);
        pane->OnAfterChangeParent(oldParent);
    }
}

BOOL CZYSPBaseTabbedBar::ShowRemainingTabs()
{
    if (GetVisibleTabsNum() == 0)
        return FALSE;
    // The active tab may have been taken out or be hidden, so the first visible one takes over
    // before the layout is computed.
    if (m_pTabWnd->GetActiveTab() < 0 || !m_pTabWnd->IsTabVisible(m_pTabWnd->GetActiveTab())) {
        int first = -1;
        m_pTabWnd->GetFirstVisibleTab(first);
        m_pTabWnd->SetActiveTab(first);
    }
    m_pTabWnd->RecalcLayout();
    ShowControlBar(TRUE, FALSE, FALSE);
    return TRUE;
}

// A tab that may go its own way: a visible detachable docking pane.
static bool TabGoesOnItsOwn(CZYSPBaseTabWnd* tabs, int index)
{
    auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, tabs->GetTabWnd(index));
    return pane && tabs->IsTabVisible(index) && tabs->IsTabDetachable(index);
}

BOOL CZYSPBaseTabbedBar::DoDock(CZYSPDockBar* dockBar, LPCRECT rect, int method)
{
    if (method != 2 || !m_pTabWnd)
        return CZYSPDockingControlBar::DoDock(dockBar, rect, method);
    const BOOL floatingPlace = GetParentMiniFrame() != nullptr;
    // With a recorded container or tab container of its own, the bar docks back whole and its tabs
    // stay together.
    if (m_recentDockInfo.GetRecentContainer(!floatingPlace) || m_recentDockInfo.GetRecentTabContainer(!floatingPlace))
        return CZYSPDockingControlBar::DoDock(dockBar, rect, method);

    // No place of its own: every tab that can goes back to its own place.
    ShowControlBar(FALSE, TRUE, FALSE);
    // Going backwards keeps the indexes still to be visited valid: after taking tab 3 out of four,
    // tabs 0 to 2 have not moved.
    for (int i = GetTabsNum() - 1; i >= 0; --i) {
        if (!TabGoesOnItsOwn(m_pTabWnd, i))
            continue;
        auto* pane = static_cast<CZYSPDockingControlBar*>(m_pTabWnd->GetTabWnd(i));
        TakeOutTab(i, nullptr);
        pane->DockToDockBar(nullptr, nullptr, 2);
    }
    if (GetTabsNum() == 0) {
        if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame())) {
            miniFrame->RemoveControlBar(this, FALSE, FALSE);
            // Posted rather than sent, so the frame checks whether it is empty only after this
            // call has returned to the message loop.
            miniFrame->PostMessage(ZYSPMSG_CHECKEMPTYMINIFRAME);
        }
        DestroyWindow();
        return FALSE;
    }
    // Only hidden tabs are left: the bar stays hidden where it is and isn't docked, yet the result
    // is TRUE because it still exists.
    if (!ShowRemainingTabs())
        return TRUE;
    return CZYSPDockingControlBar::DoDock(dockBar, rect, method);
}

CZYSPAutoHideToolBar* CZYSPBaseTabbedBar::SetAutoHideMode(BOOL mode, DWORD alignment, CZYSPAutoHideToolBar* toolBar,
                                                        BOOL useTimer)
{
    if (!mode || !m_pTabWnd)
        return CZYSPDockingControlBar::SetAutoHideMode(mode, alignment, toolBar, useTimer);
    ShowControlBar(FALSE, TRUE, FALSE);
    CWnd* frame = GetDockSiteFrame();
    // Read before any tab goes, since removals change the active tab. The loop compares it with
    // indexes that are still the original ones, as it runs from the end.
    const int active = m_pTabWnd->GetActiveTab();
    std::vector<CZYSPDockingControlBar*> taken;   // in tab order
    CZYSPDockingControlBar* activePane = nullptr;
    for (int i = GetTabsNum() - 1; i >= 0; --i) {
        if (!TabGoesOnItsOwn(m_pTabWnd, i))
            continue;
        auto* pane = static_cast<CZYSPDockingControlBar*>(m_pTabWnd->GetTabWnd(i));
        if (i == active)
            activePane = pane;
        TakeOutTab(i, frame);
        // Inserting at the front undoes the backward walk: panes taken as 2, 1, 0 end up as 0, 1,
        // 2.
        taken.insert(taken.begin(), pane);
    }

    CZYSPAutoHideToolBar* result = nullptr;
    BOOL anyActive = FALSE;
    for (CZYSPDockingControlBar* pane : taken) {
        // Each pane gets a tool bar of its own, as null is passed for it, and only the formerly
        // active pane asks for the timer.
        CZYSPAutoHideToolBar* paneBar = pane->SetAutoHideMode(TRUE, alignment, nullptr, pane == activePane);
        if (!paneBar)
            continue;
        paneBar->SetFirstInGroup(pane == taken.front());
        paneBar->SetLastInGroup(pane == taken.back());
        paneBar->SetActiveInGroup(pane == activePane);
        anyActive = anyActive || pane == activePane;
        result = paneBar;
    }
    if (result) {
        // If the active pane wasn't among those hidden, the last tool bar obtained becomes the
        // active one, so the group isn't left without one.
        if (!anyActive)
            result->SetActiveInGroup(TRUE);
        if (CZYSPDockBar* strip = result->GetParentDockBar())
            strip->AdjustLayout();
    }

    // Tabs that could not go singly are auto-hidden together as this bar, and that call's tool bar
    // replaces the last pane's as the result.
    if (GetTabsNum() > 0 && ShowRemainingTabs())
        result = CZYSPDockingControlBar::SetAutoHideMode(TRUE, alignment, toolBar, useTimer);
    if (result)
        result->UpdateVisibility();
    return result;
}

// ---- Messages ----

void CZYSPBaseTabbedBar::OnSize(UINT type, int cx, int cy)
{
    CZYSPDockingControlBar::OnSize(type, cx, cy);
    if (m_pTabWnd && m_pTabWnd->GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        m_pTabWnd->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(),
                                SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
    }
}

void CZYSPBaseTabbedBar::OnNcDestroy()
{
    // Must come before the base handler, which ends in PostNcDestroy and may delete this object.
    // The tab window's own handle is already gone, as Windows destroys children before the
    // parent's WM_NCDESTROY.
    delete m_pTabWnd;
    m_pTabWnd = nullptr;
    CZYSPDockingControlBar::OnNcDestroy();
}

void CZYSPBaseTabbedBar::PostNcDestroy()
{
    CZYSPDockingControlBar::PostNcDestroy();
    // Has to stay the last statement. A bar with this flag set must therefore be created with new
    // and not be deleted by its owner as well.
    if (m_bAutoDestroy)
        delete this;
}

BOOL CZYSPBaseTabbedBar::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased; the tab window is sized to cover the client area, so
    // painting beneath it would only flicker.
    return TRUE;
}

void CZYSPBaseTabbedBar::OnSetFocus(CWnd* oldFocus)
{
    CZYSPDockingControlBar::OnSetFocus(oldFocus);
    if (m_pTabWnd && m_pTabWnd->GetSafeHwnd())
        m_pTabWnd->SetFocus();
}

LRESULT CZYSPBaseTabbedBar::OnChangeActiveTab(WPARAM index, LPARAM)
{
    CString label;
    // The caption changes only when the label can be read and the option is on, but OnActivateTab
    // runs in either case.
    if (m_pTabWnd && m_pTabWnd->GetTabLabel(static_cast<int>(index), label) && m_bSetCaptionTextToTabName)
        SetWindowText(label);
    OnActivateTab(static_cast<int>(index));
    return 0;
}

// ---- CZYSPTabbedControlBar ----

CZYSPTabbedControlBar::CZYSPTabbedControlBar(BOOL autoDestroy) : CZYSPBaseTabbedBar(autoDestroy) {}

int CZYSPTabbedControlBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZYSPDockingControlBar::OnCreate(lpcs) == -1)
        return -1;
    // Held by the smart pointer until creation succeeds, so the early return frees it and
    // m_pTabWnd never points to a half-made tab window.
    auto tabWnd = std::make_unique<CZYSPTabWnd>();
    if (!tabWnd->Create(CZYSPTabWnd::STYLE_3D, CRect(0, 0, lpcs->cx, lpcs->cy), this, kTabWndId,
                        CZYSPBaseTabWnd::LOCATION_BOTTOM, FALSE))
        return -1;
    // The panes outlive their tabs.
    tabWnd->SetAutoDestroyWindows(FALSE);
    tabWnd->HideSingleTab(TRUE);
    tabWnd->EnableWrapping(TRUE);
    m_pTabWnd = tabWnd.release();
    return 0;
}

void CZYSPTabbedControlBar::GetTabArea(CRect& top, CRect& bottom) const
{
    top.SetRectEmpty();
    bottom.SetRectEmpty();
    if (!m_pTabWnd || !m_pTabWnd->GetSafeHwnd())
        return;
    CRect tabsTop, tabsBottom;
    m_pTabWnd->GetTabArea(tabsTop, tabsBottom);
    // Whichever strip is not empty is used, the bottom one first. The tab location then decides
    // which output receives it, in screen coordinates, and the other output stays empty.
    CRect strip = tabsBottom.IsRectEmpty() ? tabsTop : tabsBottom;
    m_pTabWnd->ClientToScreen(&strip);
    (m_pTabWnd->GetLocation() == CZYSPBaseTabWnd::LOCATION_BOTTOM ? bottom : top) = strip;
}

BOOL CZYSPTabbedControlBar::IsTabLocationBottom() const
{
    // Without a tab window the answer matches the location OnCreate will ask for.
    return !m_pTabWnd || m_pTabWnd->GetLocation() == CZYSPBaseTabWnd::LOCATION_BOTTOM;
}

void CZYSPTabbedControlBar::OnPressCloseButton()
{
    if (!m_pTabWnd)
        return;
    if (m_pTabWnd->GetVisibleTabsNum() == 1)
        CZYSPDockingControlBar::OnPressCloseButton();
    m_pTabWnd->ShowTab(m_pTabWnd->GetActiveTab(), FALSE, TRUE, FALSE);
}

BOOL CZYSPTabbedControlBar::FloatTab(CWnd* bar, int index, int method, BOOL hide)
{
    // A lone tab isn't floated out, as that would leave an empty bar behind. DetachBar below is
    // less strict and accepts the last tab too.
    if (GetTabsNum() < 2)
        return FALSE;
    return CZYSPBaseTabbedBar::FloatTab(bar, index, method, hide);
}

BOOL CZYSPTabbedControlBar::DetachBar(CWnd* bar, BOOL hide)
{
    if (GetTabsNum() < 1)
        return FALSE;
    return CZYSPBaseTabbedBar::DetachBar(bar, hide);
}
