/*
 * Runs a floating frame that holds several docking panes at once, split among them by a tree of
 * container nodes and sliders. The tree in m_barContainerManager says which panes are here, while
 * the base class knows one hosted bar by handle, and a map finds floating bars by control id;
 * adding, removing and docking must keep the three in step. A docking that empties the frame hides
 * it and posts ZYSPMSG_CHECKEMPTYMINIFRAME, on which OnCheckEmptyState destroys it. Loading needs
 * Serialize first and RestoreAfterLoad second, before any layout has moved the stored sliders.
 */
#include "ZYSPMultiMiniFrameWnd.h"

#include "ZYSPBarContainer.h"
#include "ZYSPBaseTabbedBar.h"
#include "ZYSPDockBar.h"
#include "ZYSPDockManager.h"
#include "ZYSPDockingControlBar.h"
#include "ZYSPGlobalUtils.h"
#include "ZYSPFrameKinds.h"
#include "ZYSPNames.h"
#include "ZYSPRecentDockInfo.h"
#include "ZYSPSavedTabs.h"
#include "ZYSPSlider.h"

#include "classlib/Archive.h"
#include "classlib/FrameWnd.h"

#include <algorithm>
#include <map>

IMPLEMENT_SERIAL(CZYSPMultiMiniFrameWnd, CZYSPMiniFrameWnd, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CZYSPMultiMiniFrameWnd, CZYSPMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_GETMINMAXINFO()
    ON_WM_LBUTTONDBLCLK()
    ON_REGISTERED_MESSAGE(ZYSPMSG_CHECKEMPTYMINIFRAME, OnCheckEmptyState)
END_MESSAGE_MAP()

namespace {

// Reads the window's own WS_VISIBLE bit, which stays set while a parent is hidden.
// GetFirstVisibleBar can therefore still name a pane when the whole frame is hidden;
// IsWindowVisible would answer FALSE for it.
BOOL IsVisibleWindow(const CWnd* window)
{
    return window && window->GetSafeHwnd() && (window->GetStyle() & WS_VISIBLE) != 0;
}

// The dragged pane goes on moving after its frame docked.
void ContinueDrag(CWnd* window)
{
    if (!window || !window->GetSafeHwnd())
        return;
    if (auto* bar = DYNAMIC_DOWNCAST(CZYSPControlBar, window)) {
        bar->EnterDragMode(FALSE);
        return;
    }
    // A window that is no movable bar gets a left button press at the cursor instead, in its own
    // client coordinates, so that its normal handler starts the drag.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    window->ScreenToClient(&cursor);
    window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cursor.x, cursor.y));
}

// Where each node's slider was read to lie, in the frame's client area.
using SplitPlaces = std::map<const CZYSPBarContainer*, CRect>;

// Walks the tree from node down. A slider that does not exist, is hidden or belongs to another
// parent leaves no entry, and PlaceBySplits then treats that node as unsplit.
void ReadSplits(CWnd* frame, const CZYSPBarContainer* node, SplitPlaces& splits)
{
    if (!node)
        return;
    CZYSPSlider* slider = node->GetSlider();
    if (slider && slider->GetSafeHwnd() && (slider->GetStyle() & WS_VISIBLE) && slider->GetParent() == frame) {
        CRect split;
        slider->GetWindowRect(&split);
        frame->ScreenToClient(&split);
        splits[node] = split;
    }
    ReadSplits(frame, node->GetContainer(TRUE), splits);
    ReadSplits(frame, node->GetContainer(FALSE), splits);
}

// A loaded tree takes the splits its stored sliders showed: each part of a
// node gets the space on its side of the node's slider, so that the layout
// that follows keeps it.
void PlaceBySplits(const SplitPlaces& splits, CZYSPBarContainer* node, CRect rect)
{
    if (!node)
        return;
    CRect first = rect;
    CRect second = rect;
    // Without an entry both parts keep the whole of rect, so a node with no usable slider hands
    // its full space down on either side.
    if (const auto found = splits.find(node); found != splits.end()) {
        const CRect& split = found->second;
        if (node->IsSliderHorz()) {
            // With rect from 0 to 300 and a slider from 100 to 104, the first part gets 0 to 100
            // and the second 104 to 300. A slider at 400 to 404 lies outside: the first part takes
            // all 300 and the second becomes empty at 300, not negative. Starting the second clamp
            // at first.bottom keeps the parts from overlapping.
            first.bottom = std::clamp(split.top, rect.top, rect.bottom);
            second.top = std::clamp(split.bottom, first.bottom, rect.bottom);
        } else {
            first.right = std::clamp(split.left, rect.left, rect.right);
            second.left = std::clamp(split.right, first.right, rect.right);
        }
    }
    for (const BOOL firstPart : {TRUE, FALSE}) {
        const CRect& part = firstPart ? first : second;
        // The qualified call moves the bare window through CWnd even where a pane class has its
        // own SetWindowPos. Here the panes just need their starting sizes; RestoreAfterLoad runs
        // the real layout afterwards.
        if (CZYSPDockingControlBar* pane = node->GetBar(firstPart); pane && pane->GetSafeHwnd())
            pane->CWnd::SetWindowPos(nullptr, part.left, part.top, part.Width(), part.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
        PlaceBySplits(splits, node->GetContainer(firstPart), part);
    }
}

} // namespace

int CZYSPMultiMiniFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZYSPMiniFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    // The container manager is tied to this frame, so it is created after the base class has
    // finished its part. Answering -1 makes Windows give up the creation of the window.
    return m_barContainerManager.Create(this, nullptr) ? 0 : -1;
}

// Answers a copy of the tree's list, hidden panes included, so a caller can loop over it while
// panes leave the tree. The copy does not follow such changes: a loop that may lose panes has to
// look them up again, as RestoreAfterLoad does.
std::vector<CZYSPDockingControlBar*> CZYSPMultiMiniFrameWnd::Panes() const
{
    std::vector<CZYSPDockingControlBar*> panes;
    const CObList& bars = m_barContainerManager.GetBars();
    for (POSITION at = bars.GetHeadPosition(); at;)
        panes.push_back(static_cast<CZYSPDockingControlBar*>(bars.GetNext(at)));
    return panes;
}

// ---- The panes ----

BOOL CZYSPMultiMiniFrameWnd::CanBeDockedToBar(const CZYSPDockBar* dockBar) const
{
    if (!dockBar)
        return FALSE;
    // One pane that the dock bar accepts is enough; the others are not asked for their consent.
    for (CZYSPDockingControlBar* pane : Panes()) {
        if (dockBar->CanAcceptBar(pane))
            return TRUE;
    }
    return FALSE;
}

void CZYSPMultiMiniFrameWnd::AddControlBar(CZYSPBaseControlBar* bar)
{
    auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, bar);
    // Takes the first pane only, because a second one would need a target and a side that this
    // call does not have. Further panes come in through DockControlBarAtCursor, DockMiniFrame or
    // DockRecentControlBar.
    if (!pane || !m_barContainerManager.IsEmpty())
        return;
    m_barContainerManager.AddControlBar(pane);
    CZYSPMiniFrameWnd::AddControlBar(bar);
    // Alone in the frame, the pane's title is the frame's.
    pane->EnableGripper(FALSE);
    StartRollUpIfAllowed();
}

int CZYSPMultiMiniFrameWnd::RemoveControlBar(CZYSPBaseControlBar* bar, BOOL destroy, BOOL hideWhenEmpty)
{
    if (auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, bar))
        m_barContainerManager.RemoveControlBar(pane);
    AddRemoveBarFromMap(bar, FALSE);
    // Counted after the pane has left the tree, hidden panes included, so 0 means that the frame
    // is really empty and not just that nothing shows.
    const int remaining = GetControlBarCount();
    if (m_barContainerManager.IsEmpty()) {
        // The base class is told to forget the bar but not to destroy or hide anything; this
        // method decides that itself below.
        CZYSPMiniFrameWnd::RemoveControlBar(bar, FALSE, FALSE);
        m_bHideWhenEmpty = hideWhenEmpty;
    } else if (bar && bar->m_hWnd == m_hEmbeddedBar) {
        // The hosted role, title and icons go to the first pane left.
        CZYSPMiniFrameWnd::ReplaceControlBar(bar, m_barContainerManager.GetFirstBar());
    }
    // Removing the last pane with destroy set leaves 0 and posts the check that destroys the frame
    // later, outside this call. Removing one of two leaves 1: the rest is laid out again and the
    // caption repainted, since the title may have changed. An empty frame without destroy just
    // stays.
    if (destroy && remaining == 0) {
        PostMessage(ZYSPMSG_CHECKEMPTYMINIFRAME);
    } else if (remaining > 0) {
        OnBarsChanged();
        AdjustBarLayout();
        SendMessage(WM_NCPAINT);
    }
    // The pane that left may have been the one that wanted the frame to roll up.
    StopRollUpIfNotRequired();
    return remaining;
}

void CZYSPMultiMiniFrameWnd::ReplaceControlBar(CZYSPBaseControlBar* oldBar, CZYSPBaseControlBar* newBar)
{
    // The tree and the base class each keep their own note of the bar, so both have to be told of
    // the exchange.
    m_barContainerManager.ReplaceControlBar(DYNAMIC_DOWNCAST(CZYSPDockingControlBar, oldBar),
                                            DYNAMIC_DOWNCAST(CZYSPDockingControlBar, newBar));
    CZYSPMiniFrameWnd::ReplaceControlBar(oldBar, newBar);
}

void CZYSPMultiMiniFrameWnd::OnBarsChanged()
{
    // A hidden frame is left alone. ShowControlBar therefore shows the frame before it calls this,
    // or the grippers would not be updated.
    if (!IsWindowVisible())
        return;
    // With one visible pane the frame's caption carries its title and the gripper would repeat it.
    // With two or more, the panes need grippers to be told apart and dragged singly.
    const BOOL single = GetVisibleBarCount() == 1;
    m_barContainerManager.EnableGrippers(!single);
    // Nothing moves or changes size; SWP_FRAMECHANGED makes Windows calculate the non-client area
    // anew.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

int CZYSPMultiMiniFrameWnd::GetControlBarCount() const
{
    return static_cast<int>(m_barContainerManager.GetBars().GetCount());
}

int CZYSPMultiMiniFrameWnd::GetVisibleBarCount() const
{
    return m_barContainerManager.GetVisibleBarCount();
}

CZYSPBaseControlBar* CZYSPMultiMiniFrameWnd::GetFirstVisibleBar() const
{
    for (CZYSPDockingControlBar* pane : Panes()) {
        if (IsVisibleWindow(pane))
            return pane;
    }
    return nullptr;
}

CZYSPBaseControlBar* CZYSPMultiMiniFrameWnd::GetControlBar() const
{
    // The hosted bar may be gone or not set, for instance after it was destroyed elsewhere; the
    // first visible pane then stands in for it.
    if (CZYSPBaseControlBar* hosted = CZYSPMiniFrameWnd::GetControlBar())
        return hosted;
    return GetFirstVisibleBar();
}

void CZYSPMultiMiniFrameWnd::GetCaptionText(CString& text) const
{
    text.Empty();
    // With two or more visible panes the text stays empty, because their own grippers show the
    // titles.
    if (GetVisibleBarCount() == 1) {
        if (CZYSPBaseControlBar* pane = GetFirstVisibleBar())
            pane->GetWindowText(text);
    }
}

CZYSPBaseControlBar* CZYSPMultiMiniFrameWnd::HitTestDockingTarget(CPoint point, CRect& rect)
{
    rect.SetRectEmpty();
    // A frame rolled up to its caption shows no panes to dock beside.
    if (IsRolledUp())
        return nullptr;
    BOOL drawTab = FALSE;
    CZYSPDockingControlBar* target = nullptr;
    zyspGlobalUtils.CalcExpectedDockedRect(m_barContainerManager, this, point, rect, drawTab, target);
    return target;
}

CZYSPBaseControlBar* CZYSPMultiMiniFrameWnd::ControlBarFromPoint(CPoint point, BOOL onlyVisible) const
{
    if (onlyVisible && !IsWindowVisible())
        return nullptr;
    BOOL onTab = FALSE;
    BOOL onCaption = FALSE;
    return const_cast<CZYSPBarContainerManager&>(m_barContainerManager).BarFromPoint(point, 0, TRUE, onTab, onCaption);
}

// ---- Layout ----

void CZYSPMultiMiniFrameWnd::AdjustBarLayout()
{
    CRect client;
    GetClientRect(&client);
    // The 20 is only the room reserved at first; Windows enlarges the structure when more windows
    // are added. Beginning can fail with null, hence the test before the end call.
    HDWP hdwp = ::BeginDeferWindowPos(20);
    m_barContainerManager.ResizeContainers(client, hdwp);
    if (hdwp)
        ::EndDeferWindowPos(hdwp);
}

void CZYSPMultiMiniFrameWnd::RecalcLayout()
{
    // The panes arrange their own insides here, which AdjustBarLayout alone does not ask of them.
    for (CZYSPDockingControlBar* pane : Panes())
        pane->AdjustLayout();
    AdjustBarLayout();
}

void CZYSPMultiMiniFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The buttons must have their new places before WM_NCPAINT draws them. The message is sent,
    // not posted, so the caption is repainted before this handler returns.
    AdjustBarLayout();
    LayoutCaptionButtons();
    SendMessage(WM_NCPAINT);
}

void CZYSPMultiMiniFrameWnd::OnSizing(UINT side, LPRECT rect)
{
    // No toolbar snapping: the panes take the new client area as it comes.
    CWnd::OnSizing(side, rect);
}

void CZYSPMultiMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CWnd::OnGetMinMaxInfo(info);
    CSize minimum;
    // The smallest size comes from the whole tree rather than from the hosted bar, and CalcMinSize
    // turns it into the limits for the frame window.
    m_barContainerManager.GetMinSize(minimum);
    CalcMinSize(minimum, info);
}

BOOL CZYSPMultiMiniFrameWnd::SaveState(LPCTSTR profileName, UINT)
{
    // The index is not used: the panes store their own states, and the frame writes nothing of
    // itself here.
    for (CZYSPDockingControlBar* pane : Panes())
        pane->SaveState(profileName, -1, -1);
    return TRUE;
}

BOOL CZYSPMultiMiniFrameWnd::LoadState(LPCTSTR profileName, UINT)
{
    for (CZYSPDockingControlBar* pane : Panes())
        pane->LoadState(profileName, -1, -1);
    return TRUE;
}

void CZYSPMultiMiniFrameWnd::StoreRecentDockInfo(CZYSPBaseControlBar* bar)
{
    auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, bar);
    if (!pane)
        return;
    BOOL firstPart = TRUE;
    CZYSPBarContainer* node = m_barContainerManager.FindContainer(pane, firstPart);
    if (!node)
        return;
    CZYSPRecentDockInfo& info = pane->GetRecentDockInfo();
    // The FALSE part is the one DockRecentControlBar reads back through GetRecentContainer(FALSE).
    // The percentage notes the pane's share of its node. This has to run while the pane is still
    // in the tree, or FindContainer has no node to give.
    info.Part(FALSE).StoreDockInfo(node, pane, nullptr, pane->GetLastPercentInContainer());
    info.m_hRecentMiniFrame = m_hWnd;
}

void CZYSPMultiMiniFrameWnd::ShowControlBar(CZYSPBaseControlBar* bar, BOOL show)
{
    auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, bar);
    if (!pane)
        return;
    // The containers must know which panes show before GetVisibleBarCount is asked below, since
    // the frame hides when that count is 0.
    m_barContainerManager.CheckAndUpdateVisibility();
    if (show)
        ShowWindow(SW_SHOWNOACTIVATE);
    else if (GetVisibleBarCount() == 0)
        ShowWindow(SW_HIDE);
    OnBarsChanged();
    AdjustBarLayout();
    // Repeats the frame change for a frame that has just been hidden, where OnBarsChanged returned
    // early.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CZYSPMultiMiniFrameWnd::ValidateControlBar()
{
    m_barContainerManager.RemoveInvalidBars();
}

void CZYSPMultiMiniFrameWnd::StoreRecentFloatingRect()
{
    CZYSPMiniFrameWnd::StoreRecentFloatingRect();
    // The panes get copies of the rectangle, so one that leaves this frame still knows where it
    // last floated.
    for (CZYSPDockingControlBar* pane : Panes())
        pane->GetRecentDockInfo().m_rectRecentFloatingRect = m_rectRecentFloatingRect;
}

void CZYSPMultiMiniFrameWnd::CloseMiniFrame()
{
    if (!CanBeClosed())
        return;
    ShowWindow(SW_HIDE);
    m_barContainerManager.HideAll();
}

void CZYSPMultiMiniFrameWnd::StartRollUpIfAllowed()
{
    for (CZYSPDockingControlBar* pane : Panes()) {
        // Style bit 0x10 is a pane's wish to roll up, and a single pane that has it is enough for
        // the whole frame.
        if (pane->GetControlBarStyle() & 0x10) {
            CZYSPMiniFrameWnd::StartRollUpIfAllowed();
            return;
        }
    }
}

void CZYSPMultiMiniFrameWnd::StopRollUpIfNotRequired()
{
    // The mirror of StartRollUpIfAllowed: of two panes with bit 0x10, the first to leave changes
    // nothing, and the base class is asked to stop only once the second has gone too.
    for (CZYSPDockingControlBar* pane : Panes()) {
        if (pane->GetControlBarStyle() & 0x10)
            return;
    }
    CZYSPMiniFrameWnd::StopRollUpIfNotRequired();
}

// ---- Docking ----

BOOL CZYSPMultiMiniFrameWnd::DockControlBarAtCursor(CZYSPDockingControlBar* bar)
{
    // The answer is inverted, as in DockFrame: TRUE means the bar did not dock here, FALSE that it
    // did.
    if (!bar)
        return TRUE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CZYSPDockingControlBar* target = nullptr;
    DWORD alignment = 0;
    BOOL onTab = FALSE;
    BOOL onCaption = FALSE;
    zyspGlobalUtils.FindDockingTarget(m_barContainerManager, cursor, target, alignment, onTab, onCaption);
    if (!target || !(alignment & CBRS_ALIGN_ANY))
        return TRUE;
    bar->UndockControlBar(FALSE);
    // Read before SetParent, after which GetParent would answer this frame. It is kept as a handle
    // because the CWnd that GetParent answers may be a temporary object.
    const HWND oldParent = bar->GetParent() ? bar->GetParent()->GetSafeHwnd() : nullptr;
    bar->SetParent(this);
    bar->OnAfterChangeParent(CWnd::FromHandle(oldParent));
    BOOL docked = m_barContainerManager.InsertControlBar(bar, target, alignment);
    if (docked) {
        bar->SetBarStyle(bar->GetBarStyle() | CBRS_FLOATING);
        RegisterBar(bar);
        OnBarsChanged();
        AdjustBarLayout();
        SendMessage(WM_NCPAINT);
    }
    StartRollUpIfAllowed();
    return !docked;
}

BOOL CZYSPMultiMiniFrameWnd::DockMiniFrame(CZYSPMiniFrameWnd* otherFrame, int method)
{
    auto* other = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, otherFrame);
    if (!other || other == this)
        return TRUE;
    CZYSPDockingControlBar* target = nullptr;
    DWORD alignment = CBRS_ALIGN_LEFT;
    BOOL onTab = FALSE;
    BOOL onCaption = FALSE;
    // Methods 1 and 5 dock where the cursor is. With another method target stays null, so the test
    // below answers TRUE and both frames stay as they were.
    if (method == 1 || method == 5) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        zyspGlobalUtils.FindDockingTarget(m_barContainerManager, cursor, target, alignment, onTab, onCaption);
    }
    if (!target || !(alignment & CBRS_ALIGN_ANY))
        return TRUE;
    // Becoming tabs belongs to the tabbed panes; beside the target it is.
    CZYSPBaseControlBar* continuing = other->GetFirstVisibleBar();
    // The list and the pane to go on dragging are taken before the merge, which empties the other
    // frame's tree; afterwards other->Panes() would no longer name them.
    const std::vector<CZYSPDockingControlBar*> moving = other->Panes();
    if (!m_barContainerManager.AddContainerManagerBeside(target, alignment, other->m_barContainerManager, TRUE))
        return TRUE;
    // The emptied frame hosts nothing any more.
    other->CZYSPMiniFrameWnd::RemoveControlBar(other->CZYSPMiniFrameWnd::GetControlBar(), FALSE, FALSE);
    for (CZYSPDockingControlBar* pane : moving) {
        // A pane that the merge has already made a child of this frame skips the change of parent
        // but is still entered in the id map.
        if (pane->GetParent() != this) {
            const HWND oldParent = pane->GetParent() ? pane->GetParent()->GetSafeHwnd() : nullptr;
            pane->SetParent(this);
            pane->OnAfterChangeParent(CWnd::FromHandle(oldParent));
        }
        RegisterBar(pane);
    }
    // Posted: the emptied frame may be the one whose move brought it here.
    other->ShowWindow(SW_HIDE);
    other->MoveWindow(other->GetRecentFloatingRect());
    other->PostMessage(ZYSPMSG_CHECKEMPTYMINIFRAME);
    OnBarsChanged();
    AdjustBarLayout();
    SendMessage(WM_NCPAINT);
    // Method 1 is a live drag, so the mouse button is still down and the pane keeps following it.
    // Method 5 comes from DockByOutline, where the drag is over.
    if (method == 1)
        ContinueDrag(continuing);
    StartRollUpIfAllowed();
    return FALSE;
}

BOOL CZYSPMultiMiniFrameWnd::DockRecentControlBar(CZYSPDockingControlBar* bar)
{
    if (!bar)
        return FALSE;
    // The node noted by StoreRecentDockInfo when the pane left. Without one there is no place to
    // return to, and here FALSE means that nothing was docked, unlike in DockMiniFrame.
    CZYSPBarContainer* node = bar->GetRecentDockInfo().GetRecentContainer(FALSE);
    if (!node)
        return FALSE;
    const HWND oldParent = bar->GetParent() ? bar->GetParent()->GetSafeHwnd() : nullptr;
    bar->SetParent(this);
    bar->OnAfterChangeParent(CWnd::FromHandle(oldParent));
    RegisterBar(bar);
    CZYSPBaseControlBar* placed = m_barContainerManager.AddControlBarToRecentPlace(bar, node);
    // The pane takes the hosted role only if no other has it, as when it returns to an empty
    // frame.
    if (!CZYSPMiniFrameWnd::GetControlBar() && placed)
        CZYSPMiniFrameWnd::AddControlBar(placed);
    if (GetVisibleBarCount() == 1 && GetFirstVisibleBar() == bar)
        MoveWindow(GetRecentFloatingRect());
    bar->ShowControlBar(TRUE, FALSE, TRUE);
    StartRollUpIfAllowed();
    return TRUE;
}

void CZYSPMultiMiniFrameWnd::DockBarBack(CZYSPDockingControlBar* bar)
{
    if (!bar)
        return;
    AddRemoveBarFromMap(bar, FALSE);
    bar->DockToDockBar(nullptr, nullptr, 2);
}

BOOL CZYSPMultiMiniFrameWnd::InsertControlBar(CZYSPBaseControlBar* bar, CZYSPBaseControlBar* target, BOOL)
{
    // The frame's tree places its panes, so there is no order to keep. As the
    // dock manager answers for its list: FALSE for a bar that is one of the
    // frame's already, or a target that is not.
    return bar && target && target->GetParentMiniFrame(TRUE) == this && bar->GetParentMiniFrame(TRUE) != this;
}

BOOL CZYSPMultiMiniFrameWnd::RegisterBar(CZYSPBaseControlBar* bar)
{
    AddRemoveBarFromMap(bar, TRUE);
    return TRUE;
}

BOOL CZYSPMultiMiniFrameWnd::DockAtFrameSide(DWORD side, BOOL outer)
{
    CZYSPDockManager* manager = GetDockManager();
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, GetDockSite());
    if (!manager || !frame)
        return FALSE;
    CZYSPSlider* slider = CZYSPDockingControlBar::CreateDefaultSlider(side, frame);
    if (!slider)
        return FALSE;
    // Listed before AddContainerManager hands the tree to the slider, because the loop below still
    // needs the panes.
    const std::vector<CZYSPDockingControlBar*> panes = Panes();
    for (CZYSPDockingControlBar* pane : panes)
        AddRemoveBarFromMap(pane, FALSE);
    // When the slider does not take the tree, it is destroyed so that no empty slider is left in
    // the main frame.
    if (!slider->AddContainerManager(m_barContainerManager, outer)) {
        slider->DestroyWindow();
        return FALSE;
    }
    if (outer)
        manager->AddControlBar(slider, FALSE, FALSE, TRUE);
    else
        manager->AddControlBar(slider);
    for (CZYSPDockingControlBar* pane : panes) {
        // The panes now belong to the main frame, so the floating mark goes, and
        // OnAfterChangeParent is given this frame as the parent they came from.
        pane->SetBarStyle(pane->GetBarStyle() & ~CBRS_FLOATING);
        pane->OnAfterChangeParent(this);
    }
    CZYSPMiniFrameWnd::RemoveControlBar(CZYSPMiniFrameWnd::GetControlBar(), FALSE, FALSE);
    ZYSPAdjustFrameDockingLayout(frame, nullptr);
    return TRUE;
}

BOOL CZYSPMultiMiniFrameWnd::DockFrame(int status, CZYSPBaseControlBar* target, int method)
{
    if (status == 0 || !GetDockManager())
        return TRUE;
    // The places are noted first, while the panes still have their nodes in this tree; once the
    // tree has moved they could not be found.
    for (CZYSPDockingControlBar* pane : Panes())
        StoreRecentDockInfo(pane);
    CZYSPDockingControlBar* first = m_barContainerManager.GetFirstBar();
    CZYSPBaseControlBar* firstVisible = GetFirstVisibleBar();
    if (auto* targetPane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, target)) {
        // Both sides must agree: the target has to accept the first pane and the first pane the
        // target. Otherwise the frame just keeps moving.
        if (!first || !targetPane->CanAcceptBar(first) || !first->CanAcceptBar(targetPane))
            return TRUE;
        if (status == 2) {
            // The move ends before the panes leave, so the frame no longer holds the mouse while
            // it is being emptied.
            EndMoving();
            const std::vector<CZYSPDockingControlBar*> panes = Panes();
            for (CZYSPDockingControlBar* pane : panes)
                AddRemoveBarFromMap(pane, FALSE);
            for (CZYSPDockingControlBar* pane : panes)
                pane->AttachToTabbedBar(targetPane, method, TRUE);
            ShowWindow(SW_HIDE);
            MoveWindow(GetRecentFloatingRect());
            SendMessage(WM_CANCELMODE);
            // Posted: this frame's own move brought it here.
            PostMessage(ZYSPMSG_CHECKEMPTYMINIFRAME);
            return FALSE;
        }
        if (status != 1)
            return TRUE;
        CPoint cursor;
        ::GetCursorPos(&cursor);
        DWORD side = 0;
        // Being over the target is not enough: the cursor must lie within the docking sensitivity
        // of one of its edges, and side tells which.
        if (!zyspGlobalUtils.CheckAlignment(cursor, targetPane, CZYSPDockManager::m_nDockSensitivity, FALSE, side,
                                            CBRS_ALIGN_ANY))
            return TRUE;
        EndMoving();
        for (CZYSPDockingControlBar* pane : Panes())
            AddRemoveBarFromMap(pane, FALSE);
        if (!targetPane->DockContainer(m_barContainerManager, side, method))
            return TRUE;
        CZYSPMiniFrameWnd::RemoveControlBar(CZYSPMiniFrameWnd::GetControlBar(), FALSE, FALSE);
        FinishDocking(targetPane, firstVisible, method);
        return FALSE;
    }
    // Reached when target is no docking pane, null included: the frame then tries the sides of the
    // main frame, and keeps moving if the cursor is near none.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    DWORD side = 0;
    BOOL outer = FALSE;
    CZYSPDockManager* manager = GetDockManager();
    if (!manager->IsPointNearDockBar(cursor, side, outer) || !side)
        return TRUE;
    EndMoving();
    if (!DockAtFrameSide(side, outer))
        return TRUE;
    FinishDocking(nullptr, firstVisible, method);
    return FALSE;
}

void CZYSPMultiMiniFrameWnd::FinishDocking(CZYSPDockingControlBar* target, CZYSPBaseControlBar* firstVisible,
                                           int method)
{
    const HWND own = m_hWnd;
    // Posted: this frame's own move may have brought it here.
    if (m_barContainerManager.IsEmpty())
        ShowWindow(SW_HIDE);
    MoveWindow(GetRecentFloatingRect());
    PostMessage(ZYSPMSG_CHECKEMPTYMINIFRAME);
    if (firstVisible && method == 1)
        ContinueDrag(firstVisible);
    if (target) {
        // After docking beside a pane, the target arranges its surroundings. At a frame side there
        // is no target, so the first visible pane does it and takes the focus.
        target->AdjustLayout();
    } else if (firstVisible && firstVisible->GetSafeHwnd()) {
        firstVisible->AdjustDockingLayout();
        firstVisible->SetFocus();
    }
    // Continuing the drag or setting the focus runs other handlers, in which the posted check may
    // destroy this frame. The local copy of the handle can be tested without touching the object.
    if (::IsWindow(own))
        StartRollUpIfAllowed();
}

CZYSPBaseControlBar* CZYSPMultiMiniFrameWnd::DockByOutline(BOOL& docked)
{
    docked = FALSE;
    // GetKeyState is negative while the key is down: holding Ctrl keeps the frame floating
    // wherever it is dropped.
    if (::GetKeyState(VK_CONTROL) < 0)
        return nullptr;
    CZYSPDockManager* manager = GetDockManager();
    if (!manager)
        return nullptr;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    auto* pane = DYNAMIC_DOWNCAST(CZYSPDockingControlBar,
                                  manager->ControlBarFromPoint(cursor, 0, TRUE, nullptr, TRUE, nullptr));
    CWnd* otherFrame = manager->MiniFrameFromPoint(cursor, this, TRUE);
    if (auto* other = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, otherFrame)) {
        // The outcome travels in docked, negated because DockMiniFrame and DockFrame answer FALSE
        // on success. Another frame under the cursor settles the matter: if it refuses, no frame
        // side is tried.
        docked = !other->DockMiniFrame(this, 5);
        return nullptr;
    }
    docked = !DockFrame(1, pane, 5);
    return nullptr;
}

void CZYSPMultiMiniFrameWnd::OnLButtonDblClk(UINT, CPoint)
{
    // All places are noted before the first pane leaves. In one loop, the first departure could
    // change the nodes from which the next pane's place is read.
    for (CZYSPDockingControlBar* pane : Panes())
        StoreRecentDockInfo(pane);
    StoreRecentFloatingRect();
    for (CZYSPDockingControlBar* pane : Panes()) {
        AddRemoveBarFromMap(pane, FALSE);
        DockBarBack(pane);
    }
    // Posted: the frame may go, and this is its own message.
    PostMessage(ZYSPMSG_CHECKEMPTYMINIFRAME);
}

LRESULT CZYSPMultiMiniFrameWnd::OnCheckEmptyState(WPARAM, LPARAM)
{
    if (CZYSPBarContainer* root = m_barContainerManager.GetRoot())
        root->ReleaseEmptyNodes();
    // Nodes a pane's recent place still holds do not keep a frame without
    // panes.
    if (m_barContainerManager.IsEmpty()) {
        // Cancelling first ends a move that still holds the mouse. After DestroyWindow the handler
        // returns at once and touches no member, as the object may be gone.
        SendMessage(WM_CANCELMODE);
        DestroyWindow();
        return 0;
    }
    // Panes that are all hidden still need their frame, so it is hidden and kept for when one is
    // shown again.
    if (GetVisibleBarCount() == 0) {
        ShowWindow(SW_HIDE);
        SendMessage(WM_CANCELMODE);
    }
    return 0;
}

// ---- Stored form ----

void CZYSPMultiMiniFrameWnd::Serialize(CArchive& ar)
{
    // The base record comes before the tree; reading and writing share this order, so changing it
    // breaks stored layouts.
    CZYSPMiniFrameWnd::Serialize(ar);
    m_barContainerManager.Serialize(ar);
}

void CZYSPMultiMiniFrameWnd::RestoreAfterLoad(CZYSPDockManager* dockManager)
{
    if (m_barContainerManager.IsEmpty()) {
        PostMessage(ZYSPMSG_CHECKEMPTYMINIFRAME);
        return;
    }
    // Taken before anything lays the tree out.
    SplitPlaces splits;
    ReadSplits(this, m_barContainerManager.GetRoot(), splits);
    std::vector<CZYSPBaseTabbedBar*> withoutTabs;
    for (CZYSPDockingControlBar* pane : Panes()) {
        // Collecting tabs may take a pane out of this frame.
        if (!m_barContainerManager.GetBars().Find(pane))
            continue;
        if (auto* tabbed = DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, pane)) {
            if (dockManager)
                ZYSPCollectSavedTabs(*dockManager, tabbed, &m_barContainerManager, this);
            // Tabbed panes that found none of their tabs are gathered here and removed after the
            // loop.
            if (tabbed->GetTabsNum() == 0)
                withoutTabs.push_back(tabbed);
            continue;
        }
        // From here on the pane is freed from wherever it sits now, be it a tab, auto-hide mode,
        // another floating frame or a docked place, and made a child of this frame as the loaded
        // tree says.
        if (pane->IsTabbed())
            ZYSPTakeOutOfTab(pane, GetDockSite());
        if (pane->IsAutoHideMode())
            pane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, FALSE);
        CWnd* otherFrame = pane->GetParentMiniFrame();
        if (otherFrame && otherFrame != this) {
            if (auto* other = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, otherFrame))
                other->RemoveControlBar(pane, FALSE, FALSE);
        } else if (!otherFrame) {
            pane->UndockControlBar(TRUE);
        }
        if (pane->GetParent() != this) {
            const HWND oldParent = pane->GetParent() ? pane->GetParent()->GetSafeHwnd() : nullptr;
            pane->SetParent(this);
            pane->OnAfterChangeParent(CWnd::FromHandle(oldParent));
        }
        pane->SetBarStyle(pane->GetBarStyle() | CBRS_FLOATING);
    }
    for (CZYSPBaseTabbedBar* tabbed : withoutTabs) {
        RemoveControlBar(tabbed, FALSE, TRUE);
        tabbed->DestroyWindow();
    }
    const std::vector<CZYSPDockingControlBar*> panes = Panes();
    if (panes.empty()) {
        // Sent, not posted: the check may destroy the frame before this call returns, so nothing
        // of it may be used afterwards.
        SendMessage(ZYSPMSG_CHECKEMPTYMINIFRAME);
        return;
    }
    for (CZYSPDockingControlBar* pane : panes) {
        // A pane with a restored state follows its saved visibility; one without keeps what its
        // window style says now.
        const BOOL visible = pane->IsRestoredFromRegistry() ? pane->GetRecentVisibleState()
                                                            : (pane->GetStyle() & WS_VISIBLE) != 0;
        pane->ShowWindow(visible ? SW_SHOWNOACTIVATE : SW_HIDE);
        RegisterBar(pane);
    }
    // The base version is called by name because this class's own AddControlBar refuses a pane
    // once the tree is not empty, which it is after loading.
    CZYSPMiniFrameWnd::AddControlBar(panes.front());
    StartRollUpIfAllowed();
    // Setting the same buttons again fits them to the bar just hosted, since the close button
    // depends on whether that bar can be closed.
    SetCaptionButtons(GetCaptionButtons());
    CRect client;
    GetClientRect(&client);
    // The sizes must be set before AdjustBarLayout, which works from them; OnBarsChanged comes
    // last to settle grippers and caption.
    PlaceBySplits(splits, m_barContainerManager.GetRoot(), client);
    AdjustBarLayout();
    OnBarsChanged();
}
