/*
 * Lays out a frame window by cutting its client area down bar by bar in list order, and tracks the
 * floating frames and auto-hide sliders that go with it. List order is therefore the layout: an
 * earlier bar takes the outer place. AdjustDockingLayout leaves two rectangles in frame client
 * coordinates, the outer edge and the remaining client area; the docking searches and the
 * auto-hide placement read them, so a layout has to run first. A dragged floating frame enters
 * through OnMoveMiniFrame, which finds a target, waits out a delay and then docks.
 */
#include "ZYSPDockManager.h"

#include "ZYSPAutoHideDockBar.h"
#include "ZYSPAutoHideToolBar.h"
#include "ZYSPBaseTabbedBar.h"
#include "ZYSPDockBar.h"
#include "ZYSPDockingControlBar.h"
#include "ZYSPFrameKinds.h"
#include "ZYSPGlobalData.h"
#include "ZYSPGlobalUtils.h"
#include "ZYSPMiniFrameWnd.h"
#include "ZYSPMultiMiniFrameWnd.h"
#include "ZYSPSlider.h"

#include "classlib/AfxRes.h"
#include "classlib/FrameWnd.h"
#include "classlib/Wnd.h"
#include "toolkit/commandbars/ZYSPBaseToolBar.h"
#include "toolkit/commandbars/ZYSPControlBar.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CZYSPDockManager, CObject)

BOOL CZYSPDockManager::m_bRestoringDockState = FALSE;

namespace {

// Dock bars are appended in this order and the layout cuts space in list order. Sides enabled in
// one call thus give top and bottom the full width, and left and right the height between them.
constexpr DWORD kSideOrder[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};

// The cast is unchecked, so whatever goes into m_bars or m_autoHideBars has to be a
// CZYSPBaseControlBar.
CZYSPBaseControlBar* AsBar(CObject* object)
{
    return static_cast<CZYSPBaseControlBar*>(object);
}

// Reads the window's own style bit instead of asking IsWindowVisible, which also looks at the
// parents. A bar inside a hidden frame still counts as visible here.
BOOL IsVisibleWindow(const CWnd* window)
{
    return window->GetSafeHwnd() && (window->GetStyle() & WS_VISIBLE) != 0;
}

} // namespace

CZYSPDockManager::~CZYSPDockManager()
{
    // The bars are windows of the frame and die with it.
    m_bars.RemoveAll();
    m_autoHideBars.RemoveAll();
    m_miniFrames.RemoveAll();
}

// Only notes the frame. Dock bars are made later by the enabling calls, which fail for a side
// while the frame is null.
BOOL CZYSPDockManager::Create(CFrameWnd* frame)
{
    m_frame = frame;
    return TRUE;
}

// ---- Enabling ----

BOOL CZYSPDockManager::EnableDocking(DWORD sides)
{
    // Sides that already have a dock bar are skipped, so a second call adds just the missing ones.
    // When a side fails, the sides made before it stay enabled and the method returns without a
    // layout.
    for (DWORD side : kSideOrder) {
        if (!(sides & side) || (m_dwEnabledDockBars & side))
            continue;
        auto* dockBar = static_cast<CZYSPDockBar*>(RUNTIME_CLASS(CZYSPDockBar)->CreateObject());
        if (!dockBar || !m_frame || !dockBar->Create(side, CRect(0, 0, 0, 0), m_frame, 0, nullptr)) {
            delete dockBar;
            return FALSE;
        }
        // With auto-delete the object goes away with its window, which is why the destructor above
        // empties the lists and deletes nothing.
        dockBar->SetAutoDelete(TRUE);
        m_bars.AddTail(dockBar);
        m_dwEnabledDockBars |= side;
    }
    AdjustDockingLayout();
    return TRUE;
}

// Gives each wanted side a strip that auto-hide toolbars dock to. The ordinary dock bar of the
// side is enabled first, so the strip comes after it in the list and lies further in; AutoHideBar
// counts on that order when it searches from the tail.
BOOL CZYSPDockManager::EnableAutoHideBars(DWORD sides)
{
    for (DWORD side : kSideOrder) {
        if (!(sides & side) || (m_dwEnabledSlideBars & side))
            continue;
        if (!(m_dwEnabledDockBars & side))
            EnableDocking(side);
        // The strips' dock bar class is known by name: a program without
        // auto-hide panes does not link it.
        CRuntimeClass* stripClass = CRuntimeClass::FromName("CZYSPAutoHideDockBar");
        CObject* object = stripClass ? stripClass->CreateObject() : nullptr;
        // Null when the class is not linked in, and also when the named class is no dock bar; both
        // end in the failure branch.
        auto* dockBar = DYNAMIC_DOWNCAST(CZYSPDockBar, object);
        if (!dockBar || !m_frame || !dockBar->Create(side, CRect(0, 0, 0, 0), m_frame, 0, nullptr)) {
            // Deletes the created object and not the cast pointer, so an object that failed the
            // cast is freed as well.
            delete object;
            return FALSE;
        }
        dockBar->SetAutoDelete(TRUE);
        m_bars.AddTail(dockBar);
        m_dwEnabledSlideBars |= side;
    }
    AdjustDockingLayout();
    return TRUE;
}

// ---- The lists ----

BOOL CZYSPDockManager::AddControlBar(CZYSPBaseControlBar* bar, BOOL tail, BOOL autoHide, BOOL insertBeforeFloating)
{
    // The two lists are independent: the duplicate test below looks at the chosen list alone, so a
    // slider may stand in both.
    CObList& list = autoHide ? m_autoHideBars : m_bars;
    if (!bar || list.Find(bar))
        return FALSE;
    if (tail) {
        list.AddTail(bar);
    } else if (insertBeforeFloating) {
        // Finds the first bar that may float and puts the new one in front of it, which gives the
        // new bar the outer place. Without such a bar it goes to the tail.
        POSITION before = nullptr;
        for (POSITION at = list.GetHeadPosition(); at && !before;) {
            POSITION current = at;
            if (AsBar(list.GetNext(at))->AllowFloating())
                before = current;
        }
        if (before)
            list.InsertBefore(before, bar);
        else
            list.AddTail(bar);
    } else {
        // At the head the bar is the first to be cut from the client area, so it lies outside the
        // bars that share its side.
        list.AddHead(bar);
    }
    bar->m_pDockSite = m_frame;
    return TRUE;
}

// Places a bar next to one that is already listed. A bar inserted after its target gets its space
// from what the target left over. A null or listed bar, or a target that is null or not in m_bars,
// changes nothing. No layout is run here.
BOOL CZYSPDockManager::InsertControlBar(CZYSPBaseControlBar* bar, CZYSPBaseControlBar* target, BOOL after)
{
    if (!bar || m_bars.Find(bar))
        return FALSE;
    POSITION at = target ? m_bars.Find(target) : nullptr;
    if (!at)
        return FALSE;
    if (after)
        m_bars.InsertAfter(at, bar);
    else
        m_bars.InsertBefore(at, bar);
    return TRUE;
}

void CZYSPDockManager::RemoveControlBarFromDockManager(CZYSPBaseControlBar* bar, BOOL destroy, BOOL adjustLayout,
                                                       BOOL autoHide)
{
    CObList& list = autoHide ? m_autoHideBars : m_bars;
    POSITION at = bar ? list.Find(bar) : nullptr;
    // A bar that is not in the chosen list is left entirely alone: it is neither destroyed nor
    // does a layout follow.
    if (!at)
        return;
    // Unlisted before it is destroyed, so code that runs during the destruction no longer meets
    // the bar in this list.
    list.RemoveAt(at);
    if (destroy && bar->GetSafeHwnd())
        bar->DestroyWindow();
    // Through the frame, so that its client area follows.
    if (adjustLayout)
        ZYSPAdjustFrameDockingLayout(m_frame, nullptr);
}

// Notes a floating frame once; a null or known frame answers FALSE. The list does not own the
// frames.
BOOL CZYSPDockManager::AddMiniFrame(CWnd* frame)
{
    if (!frame || m_miniFrames.Find(frame))
        return FALSE;
    m_miniFrames.AddTail(frame);
    return TRUE;
}

BOOL CZYSPDockManager::RemoveMiniFrame(CWnd* frame)
{
    POSITION at = frame ? m_miniFrames.Find(frame) : nullptr;
    if (!at)
        return FALSE;
    m_miniFrames.RemoveAt(at);
    return TRUE;
}

// Docks in one of three ways, by what the bar can do. A bar that can neither be resized nor float
// just joins the list, a bar of fixed size goes into a dock bar's rows, and a resizable one docks
// to a side of the frame.
void CZYSPDockManager::DockControlBar(CZYSPBaseControlBar* bar, UINT dockBarId, LPCRECT rect)
{
    if (!bar || m_bars.IsEmpty())
        return;
    bar->UndockControlBar(TRUE);
    if (!bar->CanBeResized() && !bar->CanFloat()) {
        AddControlBar(bar);
        return;
    }
    if (!bar->IsResizable()) {
        // With an id of 0 the first dock bar that suits the bar and accepts it is taken; otherwise
        // just the one with that id. A dock bar that refuses lets the search go on.
        for (POSITION at = m_bars.GetHeadPosition(); at;) {
            auto* dockBar = DYNAMIC_DOWNCAST(CZYSPDockBar, m_bars.GetNext(at));
            if (!dockBar || (dockBarId != 0 && dockBar->GetDockBarID() != dockBarId))
                continue;
            if (!bar->CanBeDocked(dockBar) || !dockBar->CanAcceptBar(bar))
                continue;
            if (bar->DockToDockBar(dockBar, rect, 4)) {
                bar->Invalidate(TRUE);
                break;
            }
        }
        return;
    }
    // An id of 0 keeps the side the bar already has. That side is then not checked against the
    // enabled sides below.
    DWORD side = bar->GetCurrentAlignment();
    if (dockBarId != 0) {
        switch (dockBarId) {
        case AFX_IDW_DOCKBAR_TOP:
            // The border flag names the edge that faces the client area, opposite the docked side.
            side = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            side = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            side = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            side = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
            break;
        default:
            return;
        }
        // The mask drops the border flag, so the test is about sides alone. Without it a border
        // bit that is also set in the enabled alignment could let a forbidden side through.
        if (!(bar->GetEnabledAlignment() & side & CBRS_ALIGN_ANY))
            return;
    }
    bar->DockToFrameWindow(side, rect, 1, nullptr, -1, FALSE);
}

// ---- Searches ----

CZYSPBaseControlBar* CZYSPDockManager::ControlBarFromPointWithEdge(CPoint point, int sensitivity, DWORD& alignment,
                                                                   CRuntimeClass* runtimeClass,
                                                                   const CZYSPBaseControlBar* barToIgnore)
{
    // The point has to lie on the bar itself, since the search runs with exactBar set; the
    // sensitivity matters only for the edge test after it. The class is checked on the bar that
    // was hit, so a bar of another class at the point ends the search with null instead of being
    // passed over.
    alignment = 0;
    CZYSPBaseControlBar* bar = ControlBarFromPoint(point, sensitivity, TRUE, nullptr, FALSE, barToIgnore);
    if (!bar || (runtimeClass && !bar->IsKindOf(runtimeClass)))
        return nullptr;
    if (!zyspGlobalUtils.CheckAlignment(point, bar, sensitivity, FALSE, alignment, CBRS_ALIGN_ANY))
        return nullptr;
    return bar;
}

// Answers the first match in list order, which need not be the topmost window at the point. Here a
// bar of another class is passed over and the search goes on.
CZYSPBaseControlBar* CZYSPDockManager::ControlBarFromPoint(CPoint point, int sensitivity, BOOL exactBar,
                                                           CRuntimeClass* runtimeClass, BOOL checkVisibility,
                                                           const CZYSPBaseControlBar* barToIgnore)
{
    for (POSITION at = m_bars.GetHeadPosition(); at;) {
        CZYSPBaseControlBar* bar = AsBar(m_bars.GetNext(at));
        if (runtimeClass && !bar->IsKindOf(runtimeClass))
            continue;
        if (bar == barToIgnore || !bar->GetSafeHwnd())
            continue;
        if (checkVisibility && !(bar->GetStyle() & WS_VISIBLE))
            continue;
        CRect rect;
        bar->GetWindowRect(&rect);
        // Widens the hit area around the bar. A bar from 100 to 200 with a sensitivity of 10 is
        // hit from 90 to 209, as PtInRect leaves out the right and bottom edges.
        if (!exactBar)
            rect.InflateRect(sensitivity, sensitivity);
        if (rect.PtInRect(point))
            return bar;
    }
    return nullptr;
}

CWnd* CZYSPDockManager::MiniFrameFromPoint(CPoint point, CWnd* frameToIgnore, BOOL multiOnly)
{
    for (POSITION at = m_miniFrames.GetHeadPosition(); at;) {
        auto* frame = static_cast<CWnd*>(m_miniFrames.GetNext(at));
        // The dragged frame usually lies under the cursor itself, so callers pass it as the one to
        // ignore; otherwise it could be its own target.
        if (frame == frameToIgnore || !frame->GetSafeHwnd() || !frame->IsWindowVisible())
            continue;
        if (multiOnly && !ZYSPIsKindOfClassNamed(frame, "CZYSPMultiMiniFrameWnd"))
            continue;
        CRect rect;
        frame->GetWindowRect(&rect);
        if (rect.PtInRect(point))
            return frame;
    }
    return nullptr;
}

// Answers what a drop at the point would do: a pane's own docking status, 2 for a side of the
// frame, or 0 for neither. The bar comes back set only when a pane gave the answer.
int CZYSPDockManager::DetermineBarAndStatus(CPoint point, int sensitivity, DWORD enabledSides, CZYSPBaseControlBar*& bar,
                                            const CZYSPBaseControlBar* barToIgnore,
                                            const CZYSPBaseControlBar* movingBar)
{
    bar = ControlBarFromPoint(point, sensitivity, TRUE, RUNTIME_CLASS(CZYSPDockingControlBar), TRUE, barToIgnore);
    // The search was limited to this class, so the cast holds; a null result skips the block.
    if (auto* pane = static_cast<CZYSPDockingControlBar*>(bar)) {
        // A floating pane takes another only when both may share a frame.
        const BOOL bothMulti = movingBar && (movingBar->GetBarStyle() & CBRS_FLOAT_MULTI) &&
                               (pane->GetBarStyle() & CBRS_FLOAT_MULTI);
        if (!pane->GetParentMiniFrame(TRUE) || bothMulti)
            return pane->GetDockingStatusAt(point, sensitivity);
    }
    // A floating pane that may not share its frame was found but does not count. Clearing it keeps
    // the caller from taking it for the target.
    bar = nullptr;
    DWORD side = 0;
    BOOL outer = FALSE;
    if (IsPointNearDockBar(point, side, outer) && (side & enabledSides))
        return 2;
    return 0;
}

// Searches the auto-hide panes first, then the listed bars together with the tabs and rows inside
// them, and floating bars last if asked. With duplicate ids this order decides which bar is
// answered.
CZYSPBaseControlBar* CZYSPDockManager::FindBarByID(UINT id, BOOL searchMiniFrames)
{
    for (POSITION at = m_autoHideBars.GetHeadPosition(); at;) {
        CZYSPBaseControlBar* bar = AsBar(m_autoHideBars.GetNext(at));
        // An auto-hide slider answers with its pane.
        if (auto* slider = DYNAMIC_DOWNCAST(CZYSPSlider, bar))
            bar = slider->GetFirstControlBar();
        // The slider may have had no pane, so bar can be null at this point.
        if (bar && bar->GetSafeHwnd() && static_cast<UINT>(bar->GetDlgCtrlID()) == id)
            return bar;
    }
    for (POSITION at = m_bars.GetHeadPosition(); at;) {
        CZYSPBaseControlBar* bar = AsBar(m_bars.GetNext(at));
        if (bar->GetSafeHwnd() && static_cast<UINT>(bar->GetDlgCtrlID()) == id)
            return bar;
        if (auto* tabbed = DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, bar); tabbed && tabbed->GetSafeHwnd()) {
            if (auto* tab = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, tabbed->FindBarByID(id)))
                return tab;
        }
        if (auto* dockBar = DYNAMIC_DOWNCAST(CZYSPDockBar, bar)) {
            if (CZYSPBaseControlBar* found = dockBar->FindBarByID(id))
                return found;
        }
    }
    if (searchMiniFrames) {
        for (POSITION at = m_miniFrames.GetHeadPosition(); at;) {
            CZYSPBaseControlBar* bar = ZYSPHostedBarOf(static_cast<CWnd*>(m_miniFrames.GetNext(at)));
            if (bar && static_cast<UINT>(bar->GetDlgCtrlID()) == id)
                return bar;
        }
        if (CZYSPBaseControlBar* bar = CZYSPMiniFrameWnd::FindFloatingBarByID(id))
            return bar;
    }
    return nullptr;
}

// The direction matters where a side has both a dock bar and an auto-hide strip.
// EnableAutoHideBars appends the strip after the dock bar, so a search from the tail meets the
// strip first.
CZYSPDockBar* CZYSPDockManager::FindDockBar(DWORD alignment, BOOL fromHead)
{
    POSITION at = fromHead ? m_bars.GetHeadPosition() : m_bars.GetTailPosition();
    while (at) {
        CObject* object = fromHead ? m_bars.GetNext(at) : m_bars.GetPrev(at);
        auto* dockBar = DYNAMIC_DOWNCAST(CZYSPDockBar, object);
        // The argument is masked to its side bits, so callers may pass a full style with border
        // flags.
        if (dockBar && dockBar->GetCurrentAlignment() == (alignment & CBRS_ALIGN_ANY))
            return dockBar;
    }
    return nullptr;
}

// Looks the bar up by id in the dock bars and then compares pointers, so another bar with the same
// id is not mistaken for it.
CZYSPDockBar* CZYSPDockManager::FindDockBarByControlBar(const CZYSPBaseControlBar* bar)
{
    if (!bar || !bar->GetSafeHwnd())
        return nullptr;
    const UINT id = static_cast<UINT>(bar->GetDlgCtrlID());
    for (POSITION at = m_bars.GetHeadPosition(); at;) {
        auto* dockBar = DYNAMIC_DOWNCAST(CZYSPDockBar, m_bars.GetNext(at));
        if (dockBar && dockBar->FindBarByID(id) == bar)
            return dockBar;
    }
    return nullptr;
}

// Tries the outer edge first and the inner client area second, so where both are near, the outer
// one wins. Only sides with an enabled dock bar can match. The bounds are those of the last
// layout, turned into screen coordinates to match the point.
BOOL CZYSPDockManager::IsPointNearDockBar(CPoint point, DWORD& alignment, BOOL& outer) const
{
    if (!m_frame || !m_frame->GetSafeHwnd())
        return FALSE;
    CRect bounds = m_rectOuterEdgeBounds;
    m_frame->ClientToScreen(&bounds);
    outer = TRUE;
    if (zyspGlobalUtils.CheckAlignment(point, nullptr, m_nDockSensitivity, TRUE, alignment, m_dwEnabledDockBars,
                                       &bounds))
        return TRUE;
    bounds = m_rectClientAreaBounds;
    m_frame->ClientToScreen(&bounds);
    outer = FALSE;
    return zyspGlobalUtils.CheckAlignment(point, nullptr, m_nDockSensitivity, FALSE, alignment, m_dwEnabledDockBars,
                                          &bounds);
}

void CZYSPDockManager::CalcExpectedDockedRect(CWnd* movingWindow, CPoint point, CRect& rect, BOOL& drawTab,
                                              CZYSPBaseControlBar*& target)
{
    // An empty rectangle tells the caller that nothing would dock. It is set before the Ctrl test,
    // as holding Ctrl turns docking off during a drag.
    rect.SetRectEmpty();
    drawTab = FALSE;
    if (::GetKeyState(VK_CONTROL) < 0)
        return;
    target = nullptr;
    // Beside a pane docked at a side, its slider's tree answers.
    auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar,
                                  ControlBarFromPoint(point, m_nDockSensitivity, TRUE, nullptr, TRUE, nullptr));
    if (CZYSPSlider* slider = pane ? pane->GetDefaultSlider() : nullptr) {
        CZYSPBaseControlBar* movingBar = ZYSPHostedBarOf(movingWindow);
        // The pane is asked only when the moving window hosts a bar; where the window is the bar
        // itself the test is passed over.
        if (movingBar && movingBar != movingWindow && !pane->CanAcceptBar(movingBar))
            return;
        CZYSPDockingControlBar* paneTarget = nullptr;
        slider->CalcExpectedDockedRect(movingWindow, point, rect, drawTab, paneTarget);
        target = paneTarget;
        return;
    }
    DWORD side = 0;
    BOOL outer = FALSE;
    if (!movingWindow || !IsPointNearDockBar(point, side, outer))
        return;
    // A window without a hosted bar is not restricted to sides.
    if (CZYSPBaseControlBar* bar = ZYSPHostedBarOf(movingWindow); bar && !(bar->GetEnabledAlignment() & side))
        return;
    CRect moving;
    movingWindow->GetWindowRect(&moving);
    // The chosen bounds are cut to the moving window's thickness at the docked side. With bounds
    // from 0 to 800 and a window 250 wide, docking left gives 0 to 250 and docking right gives 550
    // to 800.
    rect = outer ? m_rectOuterEdgeBounds : m_rectClientAreaBounds;
    switch (side) {
    case CBRS_ALIGN_LEFT:
        rect.right = rect.left + moving.Width();
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left = rect.right - moving.Width();
        break;
    case CBRS_ALIGN_TOP:
        rect.bottom = rect.top + moving.Height();
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top = rect.bottom - moving.Height();
        break;
    default:
        break;
    }
    // The limit is worked out in frame client coordinates, so it has to be applied before the
    // conversion to the screen.
    AdjustRectToClientArea(rect, side);
    m_frame->ClientToScreen(&rect);
}

// Caps a docked rectangle at a percentage of the client area left by the last layout, holding the
// docked edge in place. With a height of 600 and a percentage of 80 the limit is 480: a top pane
// of 500 is cut to 480 and one of 300 is left alone. Answers whether the limit was applied.
BOOL CZYSPDockManager::AdjustRectToClientArea(CRect& rect, DWORD alignment)
{
    const int percent = zyspGlobalData.maxDockedPanePercent;
    const BOOL acrossHeight = (alignment & CBRS_ORIENT_HORZ) != 0;
    const int limit = (acrossHeight ? m_rectClientAreaBounds.Height() : m_rectClientAreaBounds.Width()) * percent / 100;
    const int thickness = acrossHeight ? rect.Height() : rect.Width();
    if (thickness < limit)
        return FALSE;
    switch (alignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_TOP:
        rect.bottom = rect.top + limit;
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top = rect.bottom - limit;
        break;
    case CBRS_ALIGN_LEFT:
        rect.right = rect.left + limit;
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left = rect.right - limit;
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

// ---- Layout ----

void CZYSPDockManager::AlignByRect(const CRect& bounds, CRect& rect, DWORD alignment, BOOL horizontal,
                                   BOOL resizable) const
{
    // Of the incoming rectangle only the thickness counts; position and length come from the
    // bounds. In bounds of 800 by 600 a bar 30 high aligned to the bottom becomes 0, 570, 800,
    // 600. Without a side the rectangle stays as it was.
    switch (alignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_TOP:
        rect = CRect(bounds.left, bounds.top, bounds.right, bounds.top + rect.Height());
        break;
    case CBRS_ALIGN_BOTTOM:
        rect = CRect(bounds.left, bounds.bottom - rect.Height(), bounds.right, bounds.bottom);
        break;
    case CBRS_ALIGN_LEFT:
        rect = CRect(bounds.left, bounds.top, bounds.left + rect.Width(), bounds.bottom);
        break;
    case CBRS_ALIGN_RIGHT:
        rect = CRect(bounds.right - rect.Width(), bounds.top, bounds.right, bounds.bottom);
        break;
    default:
        return;
    }
    // A bar of fixed size keeps its thickness even where the bounds are smaller.
    if (!resizable)
        return;
    // Too thick a bar is cut at its inner edge, so the docked edge stays put. In bounds from 500
    // to 600 a bottom bar 150 high starts at 450 and is cut to start at 500.
    if (horizontal && rect.Height() > bounds.Height()) {
        if (alignment & CBRS_ALIGN_TOP)
            rect.bottom = rect.top + bounds.Height();
        else
            rect.top = rect.bottom - bounds.Height();
    } else if (!horizontal && rect.Width() > bounds.Width()) {
        if (alignment & CBRS_ALIGN_LEFT)
            rect.right = rect.left + bounds.Width();
        else
            rect.left = rect.right - bounds.Width();
    }
}

// Places the listed bars one after another, each at its side of what the earlier ones left, and
// stores the outer edge and the remaining client area. A batch passed in is used but not ended
// here; without one the method makes its own, except in print preview.
void CZYSPDockManager::AdjustDockingLayout(HDWP hdwp)
{
    // Moving a bar can send messages that ask for a layout again. The flag turns such a call into
    // nothing while this pass is running.
    if (m_bAdjustingBarLayout || !m_frame || !m_frame->GetSafeHwnd())
        return;
    // Done before the next test, so that with layout turned off or no bars the client area is
    // still the frame's whole client area.
    m_frame->GetClientRect(&m_rectClientAreaBounds);
    if (!m_bEnableAdjustLayout || m_bars.IsEmpty())
        return;

    m_bAdjustingBarLayout = TRUE;
    // Where each bar was: what a move uncovers and what moved is painted
    // again once all are placed.
    std::vector<std::pair<HWND, CRect>> before;
    for (POSITION at = m_bars.GetHeadPosition(); at;) {
        CZYSPBaseControlBar* bar = AsBar(m_bars.GetNext(at));
        if (bar->GetSafeHwnd() && (bar->GetStyle() & WS_VISIBLE))
            before.emplace_back(bar->GetSafeHwnd(), CRect(AfxGetRectInParent(bar->GetSafeHwnd())));
    }
    // Remembers who began the batch, because only the one who did may end it. If none could be
    // made the bars move one by one.
    BOOL ownBatch = FALSE;
    if (!hdwp && !m_bIsPrintPreviewMode) {
        hdwp = ::BeginDeferWindowPos(static_cast<int>(m_bars.GetCount()));
        ownBatch = hdwp != nullptr;
    }

    // Kept in screen coordinates during the pass, since the bars' own rectangles come from
    // GetWindowRect.
    CRect remaining;
    m_frame->GetClientRect(&remaining);
    m_frame->ClientToScreen(&remaining);

    // The bars after the last dock bar lie inside the outer edge.
    POSITION boundary = nullptr;
    for (POSITION at = m_bars.GetTailPosition(); at;) {
        // GetPrev moves the position on before the test, so the current one is kept aside.
        POSITION current = at;
        if (m_bars.GetPrev(at)->IsKindOf(RUNTIME_CLASS(CZYSPDockBar))) {
            boundary = current;
            // Steps to the bar after the last dock bar. If the dock bar is the last entry the
            // boundary becomes null and the outer edge is settled after the loop.
            m_bars.GetNext(boundary);
            break;
        }
    }
    CRect outerEdge;

    for (POSITION at = m_bars.GetHeadPosition(); at;) {
        CZYSPBaseControlBar* bar = AsBar(m_bars.GetNext(at));
        const BOOL isDockBar = bar->IsKindOf(RUNTIME_CLASS(CZYSPDockBar));
        auto* slider = DYNAMIC_DOWNCAST(CZYSPSlider, bar);
        const BOOL movable = bar->IsKindOf(RUNTIME_CLASS(CZYSPControlBar)) || slider;
        // Control bars and sliders take part only while visible. Other bars take space even when
        // hidden, but a hidden dock bar does not during print preview or while the bars are hidden
        // for OLE.
        BOOL takesPart = bar->GetSafeHwnd() &&
                         ((bar->GetStyle() & WS_VISIBLE) ||
                          (!movable && (!isDockBar || (!m_bIsPrintPreviewMode && !m_bHiddenForOLE))));
        // Its slider places a pane docked at a side.
        if (auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, bar); pane && pane->GetDefaultSlider())
            takesPart = FALSE;
        if (takesPart) {
            const DWORD alignment = bar->GetCurrentAlignment();
            const BOOL horizontal = bar->IsHorizontal();
            const CSize size = bar->CalcFixedLayout(FALSE, horizontal);
            CRect rect;
            bar->GetWindowRect(&rect);
            // Brings the bar's rectangle to the thickness CalcFixedLayout asked for. Where it lies
            // does not matter yet, as AlignByRect keeps only that thickness.
            if (horizontal) {
                if (alignment & CBRS_ALIGN_TOP)
                    rect.bottom = rect.top + size.cy;
                else
                    rect.top = rect.bottom - size.cy;
            } else {
                if (alignment & CBRS_ALIGN_LEFT)
                    rect.right = rect.left + size.cx;
                else
                    rect.left = rect.right - size.cx;
            }
            AlignByRect(remaining, rect, alignment, horizontal, bar->IsResizable());
            // Rows work in the dock bar's own coordinates, hence the rectangle at 0, 0. A dock bar
            // without length has no room to spread its bars over and is skipped.
            if (isDockBar && (horizontal ? rect.Width() : rect.Height()) > 0)
                static_cast<CZYSPDockBar*>(bar)->RepositionRows(CRect(0, 0, rect.Width(), rect.Height()));
            if (slider) {
                slider->RepositionBars(rect, hdwp);
            } else {
                // Child windows are positioned in the parent's client coordinates, while the pass
                // works in screen coordinates.
                CRect onFrame = rect;
                m_frame->ScreenToClient(&onFrame);
                // A failed deferral ends deferral for the rest of the pass.
                hdwp = bar->SetWindowPos(nullptr, onFrame.left, onFrame.top, onFrame.Width(), onFrame.Height(),
                                         SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
            }
            // Takes the bar's space away from what is left. With the remaining area starting at 0,
            // a top bar 25 high moves its top to 25, and the next top bar begins there.
            switch (alignment & CBRS_ALIGN_ANY) {
            case CBRS_ALIGN_TOP:
                remaining.top = rect.bottom;
                break;
            case CBRS_ALIGN_BOTTOM:
                remaining.bottom = rect.top;
                break;
            case CBRS_ALIGN_LEFT:
                remaining.left = rect.right;
                break;
            case CBRS_ALIGN_RIGHT:
                remaining.right = rect.left;
                break;
            default:
                break;
            }
        }
        // The position has already moved on to the next bar, so it equals the boundary right after
        // the last dock bar was handled. For two dock bars followed by a slider, the outer edge is
        // what the dock bars left, before the slider takes its part.
        if (at && at == boundary)
            outerEdge = remaining;
    }

    m_rectClientAreaBounds = remaining;
    // No boundary was met, or the bars are hidden for OLE: the outer edge is then the same as the
    // client area.
    if (outerEdge.IsRectEmpty() || m_bHiddenForOLE)
        outerEdge = remaining;
    m_frame->ScreenToClient(&m_rectClientAreaBounds);
    m_frame->ScreenToClient(&outerEdge);
    // Compared before the member is overwritten. The new edge is stored before the panes slide in,
    // so whatever that sets off reads the new value.
    const BOOL outerEdgeMoved = outerEdge != m_rectOuterEdgeBounds;
    m_rectOuterEdgeBounds = outerEdge;
    // Slid-out panes were placed against the old edge.
    if (outerEdgeMoved)
        HideAutoHideBars(nullptr, TRUE);
    CalcAutoHideCorners();

    // The batch has to end before the redraw, which compares the old places with where the windows
    // now are.
    if (ownBatch && hdwp)
        ::EndDeferWindowPos(hdwp);
    RedrawMovedBars(before);
    // Cleared last, so a layout asked for by the sliding panes or the redraw is still turned away.
    m_bAdjustingBarLayout = FALSE;
}

void CZYSPDockManager::RedrawMovedBars(const std::vector<std::pair<HWND, CRect>>& before)
{
    for (const auto& [window, was] : before) {
        // A bar may have been destroyed or given another parent during the pass. Its old rectangle
        // would then have nothing to be compared with in this frame.
        if (::IsWindow(window) && ::GetParent(window) == m_frame->GetSafeHwnd())
            ZYSPRedrawMovedPlace(m_frame, was, CRect(AfxGetRectInParent(window)), ::IsWindowVisible(window));
    }
}

// Lets the bars lay out their buttons and the floating frames their contents, then places the
// bars. A call during a running or suspended layout does nothing and answers nonzero, while a
// layout that is turned off answers FALSE.
BOOL CZYSPDockManager::RecalcLayout(BOOL)
{
    if (m_bRecalcLayout)
        return m_bRecalcLayout;
    if (m_nLayoutSuspended != 0)
        return m_nLayoutSuspended;
    if (!m_bEnableAdjustLayout)
        return FALSE;
    m_bRecalcLayout = TRUE;
    // Copied: a bar that lays itself out may ask for this again.
    std::vector<CZYSPBaseControlBar*> bars;
    for (POSITION at = m_bars.GetHeadPosition(); at;)
        bars.push_back(AsBar(m_bars.GetNext(at)));
    for (CZYSPBaseControlBar* bar : bars) {
        // While the bars are hidden for OLE, just the ones still showing are worth laying out.
        if (!m_bHiddenForOLE || IsVisibleWindow(bar))
            bar->AdjustButtonLayoutForFrame();
    }
    if (!m_bHiddenForOLE) {
        for (POSITION at = m_miniFrames.GetHeadPosition(); at;) {
            if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, static_cast<CWnd*>(m_miniFrames.GetNext(at))))
                frame->RecalcLayout();
        }
    }
    // Comes after the bars arranged their buttons, because placing them asks for their size
    // through CalcFixedLayout.
    AdjustDockingLayout();
    m_bRecalcLayout = FALSE;
    return TRUE;
}

void CZYSPDockManager::SyncDesiredRects()
{
    // The dock bars store their rectangles before the layout, which may move the bars again.
    for (POSITION at = m_bars.GetHeadPosition(); at;) {
        if (auto* dockBar = DYNAMIC_DOWNCAST(CZYSPDockBar, m_bars.GetNext(at)))
            dockBar->StoreDesiredRects();
    }
    AdjustDockingLayout();
}

// Raises bars from the tail to the head, so the one nearest the head ends on top. A side of 0
// raises bars of whatever side.
void CZYSPDockManager::BringBarsToTop(DWORD alignment, BOOL excludeDocked)
{
    for (POSITION at = m_bars.GetTailPosition(); at;) {
        CZYSPBaseControlBar* bar = AsBar(m_bars.GetPrev(at));
        // Skips just the run of control bars and sliders at the tail. The first bar of another
        // kind clears the flag, and from there on towards the head nothing is skipped for its
        // kind.
        if (excludeDocked) {
            if (bar->IsKindOf(RUNTIME_CLASS(CZYSPControlBar)) || ZYSPIsKindOfClassNamed(bar, "CZYSPSlider"))
                continue;
            excludeDocked = FALSE;
        }
        const DWORD side = alignment & CBRS_ALIGN_ANY;
        if (bar->GetSafeHwnd() && (side == 0 || bar->GetCurrentAlignment() == side))
            bar->CWnd::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// ---- Docking a dragged floating frame ----

int CZYSPDockManager::GetDockingDelay(const CZYSPBaseControlBar* target, int status) const
{
    // Picks the wait by where the drop would go: a dock bar has the toolbar delay, a pane the pane
    // delay. Without a target, status 2 means a side of the frame and waits like a pane. Zero
    // means docking at once.
    if (target && target->IsKindOf(RUNTIME_CLASS(CZYSPDockBar)))
        return m_nTimeOutBeforeToolBarDock;
    if (target ? target->IsDockingPane() : status == 2)
        return m_nTimeOutBeforeDockingBarDock;
    return 0;
}

// Answers TRUE while the cursor has not rested long enough on the same target with the same
// status. With a delay of 500 and a first call at 1000, calls wait until 1500, which goes through.
// A change of target or status starts the time again.
BOOL CZYSPDockManager::WaitBeforeDocking(CZYSPBaseControlBar* target, int status, int delay, long now)
{
    if (delay > 0) {
        if (target != m_pLastTargetBar || status != m_statusLast) {
            m_pLastTargetBar = target;
            m_statusLast = status;
            m_clkLastTime = now;
        }
        if (now - m_clkLastTime < delay)
            return TRUE;
    }
    // Forgets the target once the wait is over or there was none, so coming back to it later waits
    // afresh.
    m_pLastTargetBar = nullptr;
    m_statusLast = 0;
    m_clkLastTime = now;
    return FALSE;
}

// Handles one step of dragging a floating frame, and is also what the docking timer needs to lead
// back to, since the waits below are measured again here. Joining a multi mini frame is tried
// first, then docking to a pane, dock bar or side. TRUE is answered while nothing happens or a
// wait runs, FALSE after DockByMouse succeeded, otherwise the answer of the docking call.
BOOL CZYSPDockManager::OnMoveMiniFrame(CWnd* window)
{
    auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, window);
    if (::GetKeyState(VK_CONTROL) < 0 || !miniFrame)
        return TRUE;
    auto* bar = DYNAMIC_DOWNCAST(CZYSPControlBar, miniFrame->GetControlBar());
    // Panes that float together join the multi mini frame they rest over.
    if (!bar || (bar->IsDockingPane() && (bar->GetBarStyle() & CBRS_FLOAT_MULTI))) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        auto* candidate = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, MiniFrameFromPoint(cursor, miniFrame, TRUE));
        // Frames that belong to different dock sites do not join.
        if (candidate && candidate->GetDockSite() == miniFrame->GetDockSite()) {
            const long now = DockingNow();
            // A new candidate starts its own wait. The timer is there because a cursor at rest
            // sends no further moves to measure the time by.
            if (!m_pPendingMultiFrame || m_pPendingMultiFrame != candidate) {
                m_pPendingMultiFrame = candidate;
                m_clkPendingMultiFrame = now;
                miniFrame->SetDockingTimer(m_nTimeOutBeforeDockingBarDock);
                return TRUE;
            }
            // The time has to pass the delay, not just reach it: with a delay of 500 begun at
            // 1000, 1500 still waits and 1501 joins.
            if (now - m_clkPendingMultiFrame <= m_nTimeOutBeforeDockingBarDock)
                return TRUE;
            m_pPendingMultiFrame = nullptr;
            m_clkPendingMultiFrame = now;
            miniFrame->SetDockingTimer(0);
            return candidate->DockMiniFrame(miniFrame, TRUE);
        }
    }
    // The cursor left the candidate, so coming back to it starts a new wait.
    m_pPendingMultiFrame = nullptr;
    if (!bar)
        return TRUE;
    if (!(bar->GetEnabledAlignment() & CBRS_ALIGN_ANY))
        return TRUE;

    CZYSPDockBar* dockBar = nullptr;
    CZYSPBaseControlBar* target = nullptr;
    int status = 0;
    // A pane answers with the docking status and the pane under the cursor.
    if (auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, bar)) {
        status = pane->GetDockingStatus(m_nDockSensitivity, target);
    } else {
        status = bar->CheckDockStateChange(m_nDockSensitivity, dockBar) ? 1 : 0;
        target = dockBar;
    }
    // A bar cannot dock to itself; its own window under the cursor counts as no docking.
    if (target == bar)
        status = 0;
    const int delay = GetDockingDelay(target, status);
    if (delay > 0) {
        // Worked out before WaitBeforeDocking, which overwrites the fields compared here.
        const BOOL newWait = target != m_pLastTargetBar || status != m_statusLast;
        if (WaitBeforeDocking(target, status, delay, DockingNow())) {
            // The timer is started for a new wait, or when it is not running. Starting it at each
            // mouse move would keep pushing its end further away.
            if (newWait || !miniFrame->IsDockingTimerRunning())
                miniFrame->SetDockingTimer(static_cast<UINT>(delay));
            // A pane's frame shows where it is about to go.
            if (bar->IsDockingPane())
                miniFrame->SetDockingStatus(status == 2 ? 1 : status == 3 ? 2 : 0);
            return TRUE;
        }
    } else {
        // Called for its side effect: a delay of 0 clears the remembered target.
        WaitBeforeDocking(target, status, 0, DockingNow());
    }
    miniFrame->SetDockingTimer(0);
    if (bar->IsDockingPane())
        miniFrame->SetDockingStatus(0);

    // DockFrame gets one less than the status, so 1, 2 and 3 become 0, 1 and 2. For 2 and 3 these
    // are the numbers SetDockingStatus was given during the wait.
    switch (status) {
    case 1:
        if (dockBar) {
            // A dock bar target is set only for bars that are not panes. If DockByMouse does not
            // take the bar, the call below goes on with the dock bar as its target.
            miniFrame->DockFrame(0, nullptr, TRUE);
            if (bar->DockByMouse(dockBar))
                return FALSE;
        }
        return miniFrame->DockFrame(0, target, TRUE);
    case 2:
        return miniFrame->DockFrame(1, target, TRUE);
    case 3: {
        const BOOL result = miniFrame->DockFrame(2, target, TRUE);
        AdjustDockingLayout();
        return result;
    }
    default:
        return miniFrame->DockFrame(0, target, TRUE);
    }
}

// ---- Hiding and showing ----

void CZYSPDockManager::HideBarsIn(const CObList& list)
{
    // Hides the visible windows of a list and notes them in m_hiddenBars. One that was hidden
    // before is not noted, so showing the bars again does not bring it up. Which bars are spared
    // depends on m_bHiddenForOLE, which the caller has to set beforehand.
    for (POSITION at = list.GetHeadPosition(); at;) {
        auto* window = static_cast<CWnd*>(list.GetNext(at));
        if (!IsVisibleWindow(window))
            continue;
        auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, window);
        if (m_bHiddenForOLE) {
            // Panes and their strips stay while the bars are hidden.
            if (!bar || ZYSPIsKindOfClassNamed(bar, "CZYSPStatusBar") ||
                ZYSPIsKindOfClassNamed(bar, "CZYSPDockingControlBar") ||
                ZYSPIsKindOfClassNamed(bar, "CZYSPAutoHideDockBar") || ZYSPIsKindOfClassNamed(bar, "CZYSPSlider"))
                continue;
            bar->ShowControlBar(FALSE, TRUE, FALSE);
        } else if (bar) {
            // For print preview the panes go too, and of the bars just the status bar stays.
            if (ZYSPIsKindOfClassNamed(bar, "CZYSPStatusBar"))
                continue;
            bar->ShowControlBar(FALSE, TRUE, FALSE);
        } else {
            window->ShowWindow(SW_HIDE);
        }
        m_hiddenBars.push_back(window);
    }
}

void CZYSPDockManager::ShowHiddenBars(int showCommand)
{
    for (CWnd* window : m_hiddenBars) {
        // A window destroyed in the meantime is passed over. The list is not emptied here but when
        // the next hiding starts.
        if (!window->GetSafeHwnd())
            continue;
        if (auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, window))
            bar->ShowControlBar(TRUE, TRUE, FALSE);
        else
            window->ShowWindow(showCommand);
    }
}

BOOL CZYSPDockManager::ShowControlBars(BOOL show)
{
    if (!show) {
        // A second hide is refused. It would clear the noted windows and find them hidden, leaving
        // nothing to show again.
        if (m_bHiddenForOLE)
            return FALSE;
        m_hiddenBars.clear();
        // Set before the lists are walked, since HideBarsIn chooses what to spare by this flag.
        m_bHiddenForOLE = TRUE;
        HideBarsIn(m_autoHideBars);
        HideBarsIn(m_bars);
        AdjustDockingLayout();
        return TRUE;
    }
    if (!m_bHiddenForOLE)
        return FALSE;
    // Cleared before the layout, so that hidden dock bars take part in it again.
    m_bHiddenForOLE = FALSE;
    ShowHiddenBars(SW_SHOW);
    AdjustDockingLayout();
    return TRUE;
}

// Shares m_hiddenBars with ShowControlBars. While the bars are hidden for OLE, preview therefore
// neither clears nor shows them and just keeps its flag. No layout is run here.
void CZYSPDockManager::SetPrintPreviewMode(BOOL preview, void*)
{
    if (preview) {
        if (!m_bIsPrintPreviewMode && !m_bHiddenForOLE) {
            m_hiddenBars.clear();
            HideBarsIn(m_autoHideBars);
            HideBarsIn(m_bars);
        }
        m_bIsPrintPreviewMode = TRUE;
        return;
    }
    if (m_bIsPrintPreviewMode && !m_bHiddenForOLE)
        ShowHiddenBars(SW_SHOWNOACTIVATE);
    m_bIsPrintPreviewMode = FALSE;
}

// Hides floating frames when the frame loses activation and brings them back when it returns. An
// MDI child hides all its visible ones, another frame only those that host a toolbar.
void CZYSPDockManager::OnActivateFrame(BOOL activate)
{
    if (!activate) {
        const BOOL childFrame = ZYSPIsKindOfClassNamed(m_frame, "CZYSPMDIChildWnd");
        for (POSITION at = m_miniFrames.GetHeadPosition(); at;) {
            auto* frame = static_cast<CWnd*>(m_miniFrames.GetNext(at));
            if (!IsVisibleWindow(frame))
                continue;
            if (!childFrame && !DYNAMIC_DOWNCAST(CZYSPBaseToolBar, ZYSPHostedBarOf(frame)))
                continue;
            frame->ShowWindow(SW_HIDE);
            // Window handles are kept instead of pointers, because a handle can be tested with
            // IsWindow after its frame is gone. The search keeps a frame from being noted twice
            // when deactivation comes again before activation.
            if (std::find(m_hiddenMiniFrames.begin(), m_hiddenMiniFrames.end(), frame->m_hWnd) ==
                m_hiddenMiniFrames.end())
                m_hiddenMiniFrames.push_back(frame->m_hWnd);
        }
        return;
    }
    for (HWND handle : m_hiddenMiniFrames) {
        if (!::IsWindow(handle))
            continue;
        // Answers null for a window without a lasting object. Together with the class test this
        // passes over a handle that now belongs to some other window.
        CWnd* frame = CWnd::FromHandlePermanent(handle);
        if (frame && ZYSPHostedBarOf(frame) && ZYSPIsKindOfClassNamed(frame, "CZYSPMiniFrameWnd"))
            frame->ShowWindow(SW_SHOWNOACTIVATE);
    }
    m_hiddenMiniFrames.clear();
}

void CZYSPDockManager::LockUpdate(BOOL lock)
{
    // The flag is kept even when the frame has no window yet.
    m_bLockUpdate = lock;
    if (!m_frame || !m_frame->GetSafeHwnd())
        return;
    if (lock)
        m_frame->LockWindowUpdate();
    else
        m_frame->UnlockWindowUpdate();
    for (const CObList* list : {&m_miniFrames, &m_bars}) {
        for (POSITION at = list->GetHeadPosition(); at;) {
            auto* window = static_cast<CWnd*>(list->GetNext(at));
            if (!window->GetSafeHwnd())
                continue;
            // Marks the whole client area as painted, dropping a pending repaint before the lock
            // changes.
            window->ValidateRect(nullptr);
            window->UpdateWindow();
            if (lock)
                window->LockWindowUpdate();
            else
                window->UnlockWindowUpdate();
        }
    }
}

// Sent one by one, with the frames' answers dropped; the result is TRUE even with no frames.
BOOL CZYSPDockManager::SendMessageToMiniFrames(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (POSITION at = m_miniFrames.GetHeadPosition(); at;) {
        auto* frame = static_cast<CWnd*>(m_miniFrames.GetNext(at));
        if (frame->GetSafeHwnd())
            frame->SendMessage(message, wParam, lParam);
    }
    return TRUE;
}

// The visible floating frames with a shown owner, from the top of the
// z-order down.
static std::vector<HWND> ShownMiniFrames(const CObList& miniFrames)
{
    std::vector<HWND> frames;
    // Top-level windows come from GetWindow in z-order, topmost first, and KeepMiniFramesAbove
    // relies on the result keeping that order.
    for (HWND window = ::GetWindow(::GetDesktopWindow(), GW_CHILD); window; window = ::GetWindow(window, GW_HWNDNEXT)) {
        const HWND owner = ::GetWindow(window, GW_OWNER);
        // Frames of a hidden or minimized owner are left out, as there is nothing to keep them
        // above.
        if (!::IsWindowVisible(window) || !owner || !::IsWindowVisible(owner) || ::IsIconic(owner))
            continue;
        for (POSITION at = miniFrames.GetHeadPosition(); at;)
            if (static_cast<CWnd*>(miniFrames.GetNext(at))->GetSafeHwnd() == window) {
                frames.push_back(window);
                break;
            }
    }
    return frames;
}

// Whether one of frames lies below its owner in the z-order.
static bool AnyBelowItsOwner(const std::vector<HWND>& frames)
{
    // Walks down from the owner; meeting the frame on the way means that it lies lower.
    for (HWND frame : frames)
        for (HWND w = ::GetWindow(::GetWindow(frame, GW_OWNER), GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT))
            if (w == frame)
                return true;
    return false;
}

// Only reacts to a change that touches the z-order. It moves nothing itself; KeepMiniFramesAbove
// does that.
void CZYSPDockManager::NoteOwnerMoved(const WINDOWPOS* pos)
{
    // The owner went over a floating frame: the queue is woken so that the
    // next idle puts the frames back (the window driver's change posts
    // nothing).
    if (pos && !(pos->flags & SWP_NOZORDER) && m_frame && AnyBelowItsOwner(ShownMiniFrames(m_miniFrames)))
        ::PostMessageW(m_frame->GetSafeHwnd(), WM_NULL, 0, 0);
}

void CZYSPDockManager::KeepMiniFramesAbove()
{
    // A drag or an open menu holds the mouse: the frames stay as they are.
    if (::GetCapture())
        return;
    const std::vector<HWND> frames = ShownMiniFrames(m_miniFrames);
    if (!AnyBelowItsOwner(frames))
        return;
    // Each goes right below the window above its owner, the lowest first, so
    // that they keep their order.
    std::map<HWND, HWND> aboveOwner;
    // The window above each owner is looked up before anything moves. After the first move the
    // window above the owner would be the frame just placed, and the next would go below it.
    for (HWND frame : frames) {
        const HWND owner = ::GetWindow(frame, GW_OWNER);
        if (!aboveOwner.count(owner)) {
            const HWND above = ::GetWindow(owner, GW_HWNDPREV);
            // With nothing above the owner, the frames go to the top.
            aboveOwner[owner] = above ? above : HWND_TOP;
        }
    }
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    // For the order A, owner, F1, F2 the lowest frame F2 goes below A first and then F1 does,
    // which gives A, F1, F2, owner.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        ::SetWindowPos(*it, aboveOwner[::GetWindow(*it, GW_OWNER)], 0, 0, 0, 0, flags);
}

// ---- Auto-hide ----

CZYSPAutoHideToolBar* CZYSPDockManager::AutoHideBar(CZYSPDockingControlBar* pane, CZYSPAutoHideToolBar* toolBar)
{
    if (!pane || !m_frame)
        return nullptr;
    const DWORD side = pane->GetCurrentAlignment() & CBRS_ALIGN_ANY;
    // Searched from the tail to meet the strip before the ordinary dock bar of the side. If there
    // is just the dock bar, the cast gives null.
    auto* strip = DYNAMIC_DOWNCAST(CZYSPAutoHideDockBar, FindDockBar(side, FALSE));
    if (!strip)
        return nullptr;
    // Remembered here because toolBar is set below, and only a new toolbar still has to be docked.
    const BOOL made = toolBar == nullptr;
    if (made) {
        auto owned = std::make_unique<CZYSPAutoHideToolBar>();
        if (!owned->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_frame, 1))
            return nullptr;
        // The window owns the object from here on.
        toolBar = owned.release();
    }
    toolBar->EnableDocking(CBRS_ALIGN_ANY);
    toolBar->AddAutoHideWindow(pane, side);
    if (made) {
        if (!(strip->GetStyle() & WS_VISIBLE))
            strip->ShowWindow(SW_SHOWNOACTIVATE);
        toolBar->DockToDockBar(strip, nullptr, 4);
    }
    // The layout comes first: a strip that has just appeared moves the outer edge, and the slider
    // is aligned to that edge.
    AdjustDockingLayout();
    if (CZYSPSlider* slider = pane->GetDefaultSlider()) {
        // A slider already in the auto-hide list is refused there, so a repeated call does not
        // list it twice.
        AddControlBar(slider, TRUE, TRUE);
        AlignAutoHideBar(slider, TRUE);
        // The pane is raised before the slider, so the slider ends above it and can be reached.
        pane->CWnd::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        slider->CWnd::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return toolBar;
}

// Places an auto-hide slider and its pane against the outer edge of the last layout. Visible, they
// lie inside that edge; otherwise the pane is put just outside it, with the slider inside.
BOOL CZYSPDockManager::AlignAutoHideBar(CZYSPSlider* slider, BOOL visible)
{
    if (!slider || !slider->GetSafeHwnd() || !m_frame)
        return FALSE;
    CZYSPDockingControlBar* pane = slider->GetFirstControlBar();
    const DWORD side = slider->GetCurrentAlignment() & CBRS_ALIGN_ANY;
    const BOOL acrossHeight = (side & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    const CRect bounds = m_rectOuterEdgeBounds;
    if (visible) {
        const CSize size = slider->CalcFixedLayout(FALSE, slider->IsHorizontal());
        // Only the thickness matters here, since AlignByRect takes the position and length from
        // the bounds.
        CRect rect = acrossHeight ? CRect(0, 0, bounds.Width(), size.cy) : CRect(0, 0, size.cx, bounds.Height());
        AlignByRect(bounds, rect, side, slider->IsHorizontal(), TRUE);
        m_frame->ClientToScreen(&rect);
        // No batch is passed, so the windows are not moved together with others.
        HDWP none = nullptr;
        slider->RepositionBars(rect, none);
        return TRUE;
    }
    if (!pane)
        return FALSE;
    // The pane's inner edge lies on the outer edge: all of it is behind the
    // strip, ready to slide out.
    CRect paneRect;
    // Only the size is used, so screen coordinates do no harm among the client coordinates around
    // them.
    pane->GetWindowRect(&paneRect);
    const int extent = acrossHeight ? paneRect.Height() : paneRect.Width();
    const int thickness = slider->GetThickness();
    CRect onPane;
    CRect onSlider;
    switch (side) {
    case CBRS_ALIGN_LEFT:
        // With the outer edge at 24 and a pane 200 wide, the pane goes from -176 to 24, and the
        // slider starts at 24.
        onPane = CRect(bounds.left - extent, bounds.top, bounds.left, bounds.bottom);
        onSlider = CRect(bounds.left, bounds.top, bounds.left + thickness, bounds.bottom);
        break;
    case CBRS_ALIGN_RIGHT:
        onPane = CRect(bounds.right, bounds.top, bounds.right + extent, bounds.bottom);
        onSlider = CRect(bounds.right - thickness, bounds.top, bounds.right, bounds.bottom);
        break;
    case CBRS_ALIGN_TOP:
        onPane = CRect(bounds.left, bounds.top - extent, bounds.right, bounds.top);
        onSlider = CRect(bounds.left, bounds.top, bounds.right, bounds.top + thickness);
        break;
    case CBRS_ALIGN_BOTTOM:
        onPane = CRect(bounds.left, bounds.bottom, bounds.right, bounds.bottom + extent);
        onSlider = CRect(bounds.left, bounds.bottom - thickness, bounds.right, bounds.bottom);
        break;
    default:
        return FALSE;
    }
    slider->SetWindowPos(nullptr, onSlider.left, onSlider.top, onSlider.Width(), onSlider.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    pane->SetWindowPos(nullptr, onPane.left, onPane.top, onPane.Width(), onPane.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    pane->AdjustLayout();
    return TRUE;
}

// Slides in the visible auto-hide panes except the one to keep; null keeps none. The layout calls
// it with immediately set, while its own guard still turns away a nested layout.
void CZYSPDockManager::HideAutoHideBars(CZYSPDockingControlBar* paneToKeep, BOOL immediately)
{
    // Copied: a pane that slides in at once may change the lists.
    std::vector<CZYSPDockingControlBar*> panes;
    for (POSITION at = m_autoHideBars.GetHeadPosition(); at;) {
        auto* slider = DYNAMIC_DOWNCAST(CZYSPSlider, m_autoHideBars.GetNext(at));
        if (CZYSPDockingControlBar* pane = slider ? slider->GetFirstControlBar() : nullptr)
            panes.push_back(pane);
    }
    for (CZYSPDockingControlBar* pane : panes) {
        if (pane != paneToKeep && pane->GetSafeHwnd() && (pane->GetStyle() & WS_VISIBLE))
            pane->Slide(FALSE, !immediately);
    }
}

void CZYSPDockManager::BringAutoHideStripsToTop()
{
    for (POSITION at = m_bars.GetHeadPosition(); at;) {
        auto* strip = DYNAMIC_DOWNCAST(CZYSPAutoHideDockBar, m_bars.GetNext(at));
        if (strip && strip->GetSafeHwnd())
            strip->CWnd::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Works out how far the buttons of an auto-hide strip have to stay away from a corner shared with
// a strip at a neighbouring side. The strip that runs through the corner gets the other one's
// thickness as its offset at that end.
void CZYSPDockManager::CalcAutoHideCorners()
{
    std::vector<CZYSPAutoHideDockBar*> strips;
    for (POSITION at = m_bars.GetHeadPosition(); at;) {
        if (auto* strip = DYNAMIC_DOWNCAST(CZYSPAutoHideDockBar, m_bars.GetNext(at)))
            strips.push_back(strip);
    }
    std::vector<CPoint> before;
    for (CZYSPAutoHideDockBar* strip : strips) {
        // A point serves as a pair here: x is the left offset and y the right one.
        before.emplace_back(strip->GetOffsetLeft(), strip->GetOffsetRight());
        // Reset first, so that a corner whose neighbour is gone does not keep its old offset.
        strip->SetOffsetLeft(0);
        strip->SetOffsetRight(0);
    }
    for (CZYSPAutoHideDockBar* s : strips) {
        CRect sr;
        s->GetWindowRect(&sr);
        const DWORD sSide = s->GetCurrentAlignment();
        for (CZYSPAutoHideDockBar* q : strips) {
            // Only a horizontal and a vertical strip can share a corner. Both orders of a pair
            // come up in the loops, but the branches below name one order per corner, so a corner
            // is handled once.
            if (q == s || q->IsHorizontal() == s->IsHorizontal())
                continue;
            CRect qr;
            q->GetWindowRect(&qr);
            if (qr.IsRectEmpty())
                continue;
            const DWORD qSide = q->GetCurrentAlignment();
            if (sSide == CBRS_ALIGN_LEFT && qSide == CBRS_ALIGN_TOP) {
                // The top strip runs through the corner when the left one starts at its bottom.
                // With the top strip from 0 to 24 in height and a left strip 24 wide that begins
                // at 24, the top strip's left offset becomes 24.
                if (sr.top == qr.bottom)
                    q->SetOffsetLeft(sr.Width());
                // Here the left strip runs through, and the top one starts at its right edge. On a
                // vertical strip the left offset is the one at the upper end.
                if (sr.right == qr.left)
                    s->SetOffsetLeft(qr.Height());
            } else if (sSide == CBRS_ALIGN_TOP && qSide == CBRS_ALIGN_RIGHT) {
                if (sr.right == qr.left)
                    q->SetOffsetLeft(sr.Height());
                if (sr.bottom == qr.top)
                    s->SetOffsetRight(qr.Width());
            } else if (sSide == CBRS_ALIGN_RIGHT && qSide == CBRS_ALIGN_BOTTOM) {
                if (sr.bottom == qr.top)
                    q->SetOffsetRight(sr.Width());
                if (sr.left == qr.right)
                    s->SetOffsetRight(qr.Height());
            } else if (sSide == CBRS_ALIGN_LEFT && qSide == CBRS_ALIGN_BOTTOM) {
                if (sr.bottom == qr.top)
                    q->SetOffsetLeft(sr.Width());
                if (sr.right == qr.left)
                    s->SetOffsetRight(qr.Height());
            }
        }
    }
    // A strip whose corner moved lays its buttons out again.
    for (size_t i = 0; i < strips.size(); ++i) {
        // Strips whose offsets came out as before are left alone, which spares them a new layout
        // of their rows at each pass.
        if (before[i] != CPoint(strips[i]->GetOffsetLeft(), strips[i]->GetOffsetRight())) {
            CRect client;
            strips[i]->GetClientRect(&client);
            strips[i]->RepositionRows(client);
        }
    }
}
