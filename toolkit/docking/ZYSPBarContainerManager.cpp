/*
 * Keeps the split layout of one dock site: a tree of two-part nodes says where the panes sit, and
 * two flat lists hold the panes and sliders for walks that need no tree. A pane comes in as the
 * root's first part, beside a listed pane whose rectangle is split, or at its remembered place.
 * The same pane then stands in both the tree and the list, so code that adds, replaces or removes
 * one has to change both. Taking over another manager's tree also moves window parents and manager
 * pointers. Create supplies the dock site and the root; without a root, inserting, removing and
 * sizing do nothing. In the stored form the tree comes before the pane ids, because loading
 * matches those ids to slots the tree has just read.
 */
#include "ZYSPBarContainerManager.h"

#include "ZYSPBarContainer.h"
#include "ZYSPBaseTabbedBar.h"
#include "ZYSPDockManager.h"
#include "ZYSPDockingControlBar.h"
#include "ZYSPGlobalData.h"
#include "ZYSPGlobalUtils.h"
#include "ZYSPSlider.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"
#include "classlib/FrameWnd.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CZYSPBarContainerManager, CObject)

int CZYSPBarContainerManager::m_nNextSliderID = 1;

namespace {

// Casts without a run-time check, so it may be given only objects taken from a list of panes.
CZYSPDockingControlBar* AsPane(CObject* object)
{
    return static_cast<CZYSPDockingControlBar*>(object);
}

// Reads the window's own WS_VISIBLE bit, so a pane inside a hidden dock site still counts as
// visible. Null and a window without a handle answer FALSE.
BOOL IsVisibleWindow(const CWnd* window)
{
    return window && window->GetSafeHwnd() && (window->GetStyle() & WS_VISIBLE);
}

// Screen coordinates; callers convert with ScreenToClient before they move anything in the dock
// site. The window must exist, so callers test the handle first where it may be missing.
CRect ScreenRectOf(const CWnd* window)
{
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
}

} // namespace

CZYSPBarContainerManager::CZYSPBarContainerManager() = default;

CZYSPBarContainerManager::~CZYSPBarContainerManager()
{
    // AddContainerManagerBeside clears the flag when it hands this manager's root to another tree.
    // The nodes then belong to that tree, and deleting them here would free them twice.
    if (!m_bDestroyRootContainer)
        return;
    // The sliders let go of the manager before the nodes are deleted, since a node destroys its
    // non-default slider as it goes.
    for (POSITION at = m_lstSliders.GetHeadPosition(); at;)
        static_cast<CZYSPSlider*>(m_lstSliders.GetNext(at))->SetContainerManager(nullptr);
    m_lstSliders.RemoveAll();
    // The nodes going ask this manager about their sliders: no tree then.
    CZYSPBarContainer* root = m_pRootContainer;
    m_pRootContainer = nullptr;
    delete root;
}

BOOL CZYSPBarContainerManager::Create(CWnd* dockSite, CZYSPSlider* defaultSlider, CRuntimeClass* containerClass)
{
    m_pDockSite = dockSite;
    m_pDefaultSlider = defaultSlider;
    // Has to be set before NewContainer runs, which reads it to choose the class of the root as of
    // later nodes.
    m_pContainerRTC = containerClass;
    m_pRootContainer = NewContainer();
    return m_pRootContainer != nullptr;
}

// The new node has no parent yet. The caller must hand it to SetContainer, which takes ownership,
// or keep it as the root.
CZYSPBarContainer* CZYSPBarContainerManager::NewContainer(CZYSPDockingControlBar* first,
                                                          CZYSPDockingControlBar* second, CZYSPSlider* slider)
{
    CZYSPBarContainer* node = nullptr;
    // Without a class, or when the class yields no container node, a plain CZYSPBarContainer is
    // used, so the result is not null.
    if (m_pContainerRTC)
        node = DYNAMIC_DOWNCAST(CZYSPBarContainer, m_pContainerRTC->CreateObject());
    if (!node)
        node = new CZYSPBarContainer;
    node->SetManager(this);
    node->SetBar(first, TRUE);
    node->SetBar(second, FALSE);
    node->SetSlider(slider);
    return node;
}

// ---- Panes coming in ----

void CZYSPBarContainerManager::AddControlBar(CZYSPDockingControlBar* bar)
{
    if (!bar || !m_pRootContainer)
        return;
    // No split is made here: the pane goes straight into the root's first part. A pane that
    // belongs beside another one comes in through InsertControlBar.
    m_pRootContainer->SetBar(bar, TRUE);
    m_lstControlBars.AddTail(bar);
}

CZYSPSlider* CZYSPBarContainerManager::CreateSlider(CRect rect, DWORD style, int id)
{
    // -1 asks for a fresh id from the counter that all managers share. A given id pushes the
    // counter past itself: id 7 with the counter at 3 stays 7 and leaves the counter at 8, so
    // later fresh ids do not meet it.
    if (id == -1) {
        id = m_nNextSliderID++;
    } else if (id >= m_nNextSliderID) {
        m_nNextSliderID = id + 1;
    }
    // An id already used by a listed slider is swapped for a fresh one: with slider 4 listed and
    // the counter at 9, asking for 4 gives 9. No second search is needed, as the counter lies
    // above the ids that went through here.
    for (POSITION at = m_lstSliders.GetHeadPosition(); at;) {
        if (static_cast<CZYSPSlider*>(m_lstSliders.GetNext(at))->GetSliderID() == id) {
            id = m_nNextSliderID++;
            break;
        }
    }
    auto* slider = new CZYSPSlider(FALSE, m_pDockSite);
    // On failure the slider has not been listed yet, so deleting it is enough and the callers can
    // stop on null with the tree unchanged.
    if (!slider->CreateEx(0, style | WS_VISIBLE, rect, m_pDockSite, id, nullptr)) {
        delete slider;
        return nullptr;
    }
    slider->ShowWindow(SW_SHOWNOACTIVATE);
    slider->SetContainerManager(this);
    m_lstSliders.AddTail(slider);
    return slider;
}

// Cuts target into pane, slider and remainder. The slider's width is taken from the remainder, not
// from the pane, and the three rectangles share the coordinate system of target.
BOOL CZYSPBarContainerManager::CalcDockedRects(const CRect& target, CSize barSize, DWORD alignment, CRect& bar,
                                               CRect& slider, CRect& rest)
{
    const DWORD side = alignment & CBRS_ALIGN_ANY;
    const BOOL stacked = side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
    // The pane gets its wanted size but at most half of the target: beside a target 200 wide, a
    // pane wanting 150 gets 100 and one wanting 80 gets 80.
    const int size = stacked ? std::min(target.Height() / 2, static_cast<int>(barSize.cy))
                             : std::min(target.Width() / 2, static_cast<int>(barSize.cx));
    // Each side below changes only the edges along its own axis, the others staying those of
    // target. With no single side given, all three stay equal to target and the answer is FALSE.
    bar = slider = rest = target;
    switch (side) {
    case CBRS_ALIGN_LEFT:
        bar.right = target.left + size;
        slider.left = bar.right;
        slider.right = slider.left + m_nSliderWidth;
        rest.left = slider.right;
        return TRUE;
    case CBRS_ALIGN_TOP:
        bar.bottom = target.top + size;
        slider.top = bar.bottom;
        slider.bottom = slider.top + m_nSliderWidth;
        rest.top = slider.bottom;
        return TRUE;
    case CBRS_ALIGN_RIGHT:
        bar.left = target.right - size;
        slider.right = bar.left;
        slider.left = slider.right - m_nSliderWidth;
        rest.right = slider.left;
        return TRUE;
    case CBRS_ALIGN_BOTTOM:
        bar.top = target.bottom - size;
        slider.bottom = bar.top;
        slider.top = slider.bottom - m_nSliderWidth;
        rest.bottom = slider.top;
        return TRUE;
    default:
        return FALSE;
    }
}

// Takes target in screen coordinates but answers part and rest in the dock site's client
// coordinates, ready for MoveWindow. Null means no slider could be made; nothing has been moved by
// then.
CZYSPSlider* CZYSPBarContainerManager::SplitBeside(const CRect& target, CSize size, CSize minSize, DWORD side,
                                                   CRect& part, CRect& rest)
{
    // The minimum raises the size first and CalcDockedRects caps it afterwards, so the cap wins: a
    // minimum width of 120 beside a target 200 wide still gives 100.
    const CSize partSize(std::max(size.cx, minSize.cx), std::max(size.cy, minSize.cy));
    CRect slider;
    CalcDockedRects(target, partSize, side, part, slider, rest);
    if (m_pDockSite) {
        // The slider is created as a child of the dock site, so its rectangle has to be converted
        // before CreateSlider as well.
        m_pDockSite->ScreenToClient(&part);
        m_pDockSite->ScreenToClient(&slider);
        m_pDockSite->ScreenToClient(&rest);
    }
    // Parts above and below each other need a horizontal slider between them, parts side by side a
    // vertical one.
    const BOOL stacked = side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
    return CreateSlider(slider, stacked ? ZYSP_SS_HORZ : ZYSP_SS_VERT, -1);
}

// Checks come first and the slider is created last among the steps that can fail, so a FALSE
// leaves windows, tree and list as they were. The rectangle argument is not used.
BOOL CZYSPBarContainerManager::InsertControlBar(CZYSPDockingControlBar* bar, CZYSPDockingControlBar* target,
                                                DWORD alignment, LPCRECT)
{
    if (!bar || !target || !m_pRootContainer)
        return FALSE;
    // The target must be listed as well as in the tree, because its list position decides where
    // the new pane goes in the order.
    POSITION targetAt = m_lstControlBars.Find(target);
    if (!targetAt)
        return FALSE;
    // Other style bits may come with the alignment; what remains after the mask must be exactly
    // one side, or the call is refused.
    const DWORD side = alignment & CBRS_ALIGN_ANY;
    const BOOL before = side == CBRS_ALIGN_LEFT || side == CBRS_ALIGN_TOP;
    const BOOL after = side == CBRS_ALIGN_RIGHT || side == CBRS_ALIGN_BOTTOM;
    if (!before && !after)
        return FALSE;
    BOOL targetFirst = TRUE;
    // FindContainer also tells which part of holder the target fills; that part later takes the
    // new node.
    CZYSPBarContainer* holder = FindContainer(target, targetFirst);
    if (!holder)
        return FALSE;

    CRect newBar, newTarget;
    CZYSPSlider* newSlider = SplitBeside(ScreenRectOf(target), ScreenRectOf(bar).Size(), bar->GetMinSize(), side,
                                         newBar, newTarget);
    if (!newSlider)
        return FALSE;
    HDWP none = nullptr;
    target->MoveWindow(newTarget, TRUE, none);
    bar->MoveWindow(newBar, TRUE, none);

    // A node's first part is its left or top one, so a pane docked left or above goes first and
    // the target second.
    CZYSPBarContainer* node = before ? NewContainer(bar, target, newSlider) : NewContainer(target, bar, newSlider);
    // The target now hangs in the new node, so its old slot is emptied. Otherwise FindContainer,
    // which meets holder before its children, would still find it there. With A alone in the
    // root's first part and B docked to its right, that part ends up holding a node with A and B.
    holder->SetBar(nullptr, targetFirst);
    holder->SetContainer(node, targetFirst);
    // The list follows the layout order: a pane docked left or above comes just before its target,
    // one docked right or below just after it.
    if (before)
        m_lstControlBars.InsertBefore(targetAt, bar);
    else
        m_lstControlBars.InsertAfter(targetAt, bar);
    return TRUE;
}

// Joins a whole subtree to one pane under a new node. The new node owns tree only on success;
// after FALSE it still belongs to the caller.
BOOL CZYSPBarContainerManager::InsertContainerBeside(CZYSPDockingControlBar* bar, CZYSPBarContainer* tree,
                                                     DWORD alignment)
{
    if (!bar || !tree)
        return FALSE;
    BOOL barFirst = TRUE;
    CZYSPBarContainer* holder = FindContainer(bar, barFirst);
    const DWORD side = alignment & CBRS_ALIGN_ANY;
    if (!holder || !(side == CBRS_ALIGN_LEFT || side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_RIGHT ||
                     side == CBRS_ALIGN_BOTTOM))
        return FALSE;
    CRect treeRect;
    // Hidden panes are left out of the wanted size, so the subtree asks only for the room it
    // shows.
    tree->GetWindowRect(treeRect, FALSE);
    CSize minSize;
    tree->GetMinSize(minSize);
    const BOOL treeFirst = side == CBRS_ALIGN_LEFT || side == CBRS_ALIGN_TOP;
    CRect part, rest;
    CZYSPSlider* newSlider = SplitBeside(ScreenRectOf(bar), treeRect.Size(), minSize, side, part, rest);
    if (!newSlider)
        return FALSE;
    HDWP hdwp = nullptr;
    bar->MoveWindow(rest, TRUE, hdwp);
    // The sizes are set first; Move then lays the parts out one after the other from the corner,
    // keeping those sizes.
    tree->ResizeContainer(part, hdwp, TRUE);
    tree->Move(part.TopLeft());
    CZYSPBarContainer* node = NewContainer(nullptr, nullptr, newSlider);
    // The pane takes the part that the tree does not: with the tree docked left, the tree is first
    // and the pane second.
    node->SetBar(bar, !treeFirst);
    node->SetContainer(tree, treeFirst);
    holder->SetBar(nullptr, barFirst);
    holder->SetContainer(node, barFirst);
    // Raised so that the panes just moved next to it do not cover it; place, size and activation
    // stay untouched.
    newSlider->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE, nullptr);
    return TRUE;
}

CZYSPBaseControlBar* CZYSPBarContainerManager::AddControlBarToRecentPlace(CZYSPDockingControlBar* bar,
                                                                           CZYSPBarContainer* recentNode)
{
    // The remembered node may have left this tree since, so it is used only if a search from the
    // root still finds it.
    if (!bar || !recentNode || !m_pRootContainer || !m_pRootContainer->Find(recentNode, CZYSPBarContainer::containerKind))
        return nullptr;
    // A node that still has a pane below it needs only its own slider back. For an empty one the
    // nodes above may have lost theirs too, so the whole chain up to the root is restored.
    if (!recentNode->IsEmpty()) {
        recentNode->RestoreSlider();
    } else {
        for (CZYSPBarContainer* node = recentNode; node; node = node->GetParentContainer())
            node->RestoreSlider();
    }
    CZYSPBaseControlBar* result = recentNode->AddRecentBar(bar);
    // The pane was not put into the node, so the list and the sliders are left alone and the
    // caller gets what the node answered.
    if (result != bar)
        return result;
    m_pRootContainer->UpdateSliderVisibility();

    // After the nearest earlier sibling it had that is still here.
    const BOOL docked = !ZYSPIsKindOfClassNamed(m_pDockSite, "CZYSPMiniFrameWnd");
    // A pane remembers its siblings separately for docking and for a mini frame. The same test
    // chose the list in RemoveControlBar.
    CList<HWND, HWND>& siblings = bar->GetRecentDockInfo().GetRecentSiblingList(docked);
    POSITION after = nullptr;
    // Walks back from the pane's own entry to the first sibling still listed. With A, B, C stored,
    // C coming back and B gone, B is passed over and C is inserted after A.
    POSITION own = siblings.Find(bar->GetSafeHwnd());
    if (own) {
        POSITION at = own;
        siblings.GetPrev(at);
        while (at && !after) {
            HWND handle = siblings.GetPrev(at);
            for (POSITION listed = m_lstControlBars.GetHeadPosition(); listed;) {
                POSITION current = listed;
                if (AsPane(m_lstControlBars.GetNext(listed))->GetSafeHwnd() == handle) {
                    after = current;
                    break;
                }
            }
        }
    }
    // An entry left from before is taken out first, so the pane is not listed twice.
    if (POSITION already = m_lstControlBars.Find(bar))
        m_lstControlBars.RemoveAt(already);
    // No earlier sibling is left, or the pane is missing from its own sibling list: it goes to the
    // head.
    if (after)
        m_lstControlBars.InsertAfter(after, bar);
    else
        m_lstControlBars.AddHead(bar);
    return bar;
}

BOOL CZYSPBarContainerManager::ReplaceControlBar(CZYSPDockingControlBar* oldBar, CZYSPDockingControlBar* newBar)
{
    if (!oldBar || !newBar)
        return FALSE;
    BOOL firstPart = TRUE;
    // Only the pointer in the slot changes; the node, its slider and its share stay, and the new
    // pane is not moved here.
    if (CZYSPBarContainer* node = FindContainer(oldBar, firstPart))
        node->SetBar(newBar, firstPart);
    if (POSITION at = m_lstControlBars.Find(oldBar)) {
        // Inserted before the old entry is removed, because the position is no longer valid after
        // RemoveAt. The new pane thus keeps the old one's place in the order.
        m_lstControlBars.InsertAfter(at, newBar);
        m_lstControlBars.RemoveAt(at);
    } else {
        m_lstControlBars.AddTail(newBar);
    }
    return TRUE;
}

// ---- Taking over another tree ----

void CZYSPBarContainerManager::AddVisibleBarsAndSliders(CObList& bars, CObList& sliders) const
{
    // Only copies pointers; this manager keeps its own entries until RemoveVisibleBarsAndSliders
    // is called, which therefore has to come second.
    for (POSITION at = m_lstControlBars.GetHeadPosition(); at;) {
        CObject* bar = m_lstControlBars.GetNext(at);
        if (IsVisibleWindow(AsPane(bar)))
            bars.AddTail(bar);
    }
    for (POSITION at = m_lstSliders.GetHeadPosition(); at;) {
        CObject* slider = m_lstSliders.GetNext(at);
        if (IsVisibleWindow(static_cast<CZYSPSlider*>(slider)))
            sliders.AddTail(slider);
    }
}

void CZYSPBarContainerManager::RemoveVisibleBarsAndSliders()
{
    for (CObList* list : {&m_lstControlBars, &m_lstSliders}) {
        for (POSITION at = list->GetHeadPosition(); at;) {
            // GetNext moves on before the entry may be removed, so the loop does not continue from
            // a deleted position.
            POSITION current = at;
            if (IsVisibleWindow(static_cast<CWnd*>(list->GetNext(at))))
                list->RemoveAt(current);
        }
    }
}

// Passes a subtree to another manager, nodes and sliders together: a slider left with the old
// manager would have its moves looked up in the wrong tree.
static void GiveNodesTo(CZYSPBarContainer* node, CZYSPBarContainerManager* manager)
{
    if (!node)
        return;
    node->SetManager(manager);
    if (CZYSPSlider* slider = node->GetSlider())
        slider->SetContainerManager(manager);
    GiveNodesTo(node->GetContainer(TRUE), manager);
    GiveNodesTo(node->GetContainer(FALSE), manager);
}

BOOL CZYSPBarContainerManager::AddContainerManager(CZYSPBarContainerManager& other, BOOL outerEdge)
{
    // Only an empty tree can take another one over, since the copy goes into the root's first
    // part.
    if (!m_pRootContainer || !m_pRootContainer->IsEmpty() || !other.m_pRootContainer)
        return FALSE;
    // Looked up before anything changes, so that without a dock manager both trees and their lists
    // stay as they are.
    CZYSPDockManager* dockManager = zyspGlobalUtils.GetDockManager(m_pDockSite);
    if (!dockManager)
        return FALSE;
    m_lstControlBars.RemoveAll();
    m_lstSliders.RemoveAll();
    // The entries are copied across before they are dropped from the other manager. Its hidden
    // panes stay listed there, just as Copy leaves them in the old nodes.
    other.AddVisibleBarsAndSliders(m_lstControlBars, m_lstSliders);
    other.RemoveVisibleBarsAndSliders();
    CZYSPBarContainer* copy = other.m_pRootContainer->Copy(m_pRootContainer);
    m_pRootContainer->SetContainer(copy, TRUE);
    GiveNodesTo(copy, this);

    // The windows change parent before their rectangles are converted and moved below, as
    // MoveWindow works in the client coordinates of the parent.
    zyspGlobalUtils.SetNewParent(m_lstControlBars, m_pDockSite, FALSE);
    zyspGlobalUtils.SetNewParent(m_lstSliders, m_pDockSite, FALSE);
    for (POSITION at = m_lstControlBars.GetHeadPosition(); at;) {
        CZYSPDockingControlBar* bar = AsPane(m_lstControlBars.GetNext(at));
        CRect rect = ScreenRectOf(bar);
        m_pDockSite->ScreenToClient(&rect);
        rect.OffsetRect(-rect.Width(), rect.Height());
        HDWP none = nullptr;
        bar->MoveWindow(rect, TRUE, none);
        // The panes take over the handle and side of this manager's default slider, in place of
        // those they had in the other frame.
        if (m_pDefaultSlider) {
            bar->SetDefaultSlider(m_pDefaultSlider->GetSafeHwnd());
            bar->SetAlignment(m_pDefaultSlider->GetCurrentAlignment());
        }
        dockManager->AddControlBar(bar, !outerEdge, FALSE, outerEdge);
        bar->EnableGripper(TRUE);
    }
    // GiveNodesTo reaches only sliders held by a node; this pass covers the listed ones as well.
    for (POSITION at = m_lstSliders.GetHeadPosition(); at;)
        static_cast<CZYSPSlider*>(m_lstSliders.GetNext(at))->SetContainerManager(this);
    m_pRootContainer->UpdateSliderVisibility();
    m_pRootContainer->CalcRecentBarPercent();
    return TRUE;
}

BOOL CZYSPBarContainerManager::AddContainerManagerBeside(CZYSPDockingControlBar* target, DWORD alignment,
                                                         CZYSPBarContainerManager& other, BOOL copy)
{
    if (!target || !m_lstControlBars.Find(target) || !other.m_pRootContainer)
        return FALSE;
    CObList bars;
    CObList sliders;
    // Collected before the tree is taken, as the same lists are needed below for the new parent
    // and for this manager's own lists.
    other.AddVisibleBarsAndSliders(bars, sliders);
    CZYSPBarContainer* tree = nullptr;
    if (copy) {
        tree = other.m_pRootContainer->Copy(nullptr);
        other.RemoveVisibleBarsAndSliders();
    } else {
        tree = other.m_pRootContainer;
        // Without a copy the other manager's own root moves into this tree, so its destructor must
        // no longer delete it. With a copy it keeps its root and the hidden panes in it.
        other.m_bDestroyRootContainer = FALSE;
    }
    CWnd* oldSite = other.m_pDockSite;
    // Done before the insertion, because InsertContainerBeside places the panes in client
    // coordinates of this dock site.
    zyspGlobalUtils.SetNewParent(bars, m_pDockSite, FALSE);
    zyspGlobalUtils.SetNewParent(sliders, m_pDockSite, FALSE);
    GiveNodesTo(tree, this);
    if (!InsertContainerBeside(target, tree, alignment)) {
        GiveNodesTo(tree, &other);
        zyspGlobalUtils.SetNewParent(bars, oldSite, FALSE);
        zyspGlobalUtils.SetNewParent(sliders, oldSite, FALSE);
        if (copy)
            delete tree;
        else
            other.m_bDestroyRootContainer = TRUE;
        return FALSE;
    }
    POSITION targetAt = m_lstControlBars.Find(target);
    const DWORD side = alignment & CBRS_ALIGN_ANY;
    const BOOL before = side == CBRS_ALIGN_LEFT || side == CBRS_ALIGN_TOP;
    POSITION insertAt = targetAt;
    for (POSITION at = bars.GetHeadPosition(); at;) {
        CObject* bar = bars.GetNext(at);
        // Both ways keep the order of the incoming panes. X and Y before the target give X, Y,
        // target, as each goes directly in front of it. After the target the insert position moves
        // along, giving target, X, Y; inserting behind the target each time would give Y before X.
        if (before) {
            m_lstControlBars.InsertBefore(targetAt, bar);
        } else {
            insertAt = m_lstControlBars.InsertAfter(insertAt, bar);
        }
        AsPane(bar)->EnableGripper(TRUE);
        AsPane(bar)->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    for (POSITION at = sliders.GetHeadPosition(); at;)
        m_lstSliders.AddTail(sliders.GetNext(at));
    m_pRootContainer->UpdateSliderVisibility();
    m_pRootContainer->CalcRecentBarPercent();
    return TRUE;
}

BOOL CZYSPBarContainerManager::AddContainerManagerToTab(CZYSPDockingControlBar* target,
                                                         CZYSPBarContainerManager& other)
{
    if (!target)
        return FALSE;
    // Copied: each pane leaves the other manager as it becomes a tab.
    std::vector<CZYSPDockingControlBar*> panes;
    for (POSITION at = other.m_lstControlBars.GetHeadPosition(); at;) {
        auto* pane = static_cast<CZYSPDockingControlBar*>(other.m_lstControlBars.GetNext(at));
        // Hidden panes are not made into tabs; they stay with the other manager.
        if (pane->GetStyle() & WS_VISIBLE)
            panes.push_back(pane);
    }
    for (CZYSPDockingControlBar* pane : panes)
        pane->AttachToTabbedBar(target, 1, TRUE);
    return TRUE;
}

// ---- Panes going ----

BOOL CZYSPBarContainerManager::RemoveControlBar(CZYSPDockingControlBar* bar)
{
    if (!m_pRootContainer)
        return FALSE;
    BOOL firstPart = TRUE;
    CZYSPBarContainer* node = FindContainer(bar, firstPart);
    if (!node)
        return FALSE;
    // The node is used again below for its slider, so it is looked up before the pane leaves it:
    // afterwards FindContainer could no longer find it by this pane.
    node->DeleteBar(bar, firstPart);
    m_pRootContainer->UpdateSliderVisibility();
    // Comes after UpdateSliderVisibility, so the node's slider ends up hidden whatever that call
    // decided. It is hidden and not destroyed, as the node may get a pane back. The default slider
    // is spared, because it borders the whole side.
    if (CZYSPSlider* slider = node->GetSlider(); slider && slider->GetSafeHwnd() && !slider->IsDefault())
        slider->ShowWindow(SW_HIDE);

    const BOOL docked = !ZYSPIsKindOfClassNamed(m_pDockSite, "CZYSPMiniFrameWnd");
    CList<HWND, HWND> siblings;
    // Taken while the pane is still listed, so that its own handle is among the siblings.
    // AddControlBarToRecentPlace starts its walk from that entry and would find no neighbour
    // without it.
    for (POSITION at = m_lstControlBars.GetHeadPosition(); at;)
        siblings.AddTail(AsPane(m_lstControlBars.GetNext(at))->GetSafeHwnd());
    bar->GetRecentDockInfo().SetRecentSiblingList(siblings, docked);
    if (POSITION at = m_lstControlBars.Find(bar))
        m_lstControlBars.RemoveAt(at);
    return TRUE;
}

// Only forgets the slider; its window is not destroyed here. The node's pointer is cleared too,
// since a node destroys the non-default slider it still holds when it is deleted.
void CZYSPBarContainerManager::RemoveSlider(CZYSPSlider* slider)
{
    if (!slider)
        return;
    if (POSITION at = m_lstSliders.Find(slider))
        m_lstSliders.RemoveAt(at);
    slider->SetContainerManager(nullptr);
    if (m_pRootContainer) {
        if (CZYSPBarContainer* node = m_pRootContainer->Find(slider, CZYSPBarContainer::sliderKind))
            node->SetSlider(nullptr);
    }
}

void CZYSPBarContainerManager::NotifyEmpty()
{
    if (m_pDefaultSlider)
        m_pDefaultSlider->CheckEmpty();
}

void CZYSPBarContainerManager::RemoveInvalidBars()
{
    for (POSITION at = m_lstControlBars.GetHeadPosition(); at;) {
        POSITION current = at;
        // Drops panes that have no window; the root then forgets the stored ids for which no pane
        // was found.
        if (!AsPane(m_lstControlBars.GetNext(at))->GetSafeHwnd())
            m_lstControlBars.RemoveAt(current);
    }
    if (m_pRootContainer)
        m_pRootContainer->RemoveInvalidBars();
}

// ---- Layout ----

void CZYSPBarContainerManager::GetWindowRect(CRect& rect) const
{
    // Emptied first, so that without a root the caller gets an empty rectangle and not an old
    // value.
    rect.SetRectEmpty();
    if (m_pRootContainer)
        m_pRootContainer->GetWindowRect(rect, FALSE);
}

void CZYSPBarContainerManager::GetAvailableSpace(CRect& rect) const
{
    CRect used;
    // Hidden panes and sliders count as used space here, while the root's rectangle takes in only
    // its visible parts.
    for (const CObList* list : {&m_lstControlBars, &m_lstSliders}) {
        for (POSITION at = list->GetHeadPosition(); at;) {
            auto* window = static_cast<CWnd*>(list->GetNext(at));
            if (window->GetSafeHwnd()) {
                CRect windowRect = ScreenRectOf(window);
                used.UnionRect(&used, &windowRect);
            }
        }
    }
    CRect available;
    GetWindowRect(available);
    // SubtractRect cuts only where the used rectangle spans the other one fully in one direction:
    // 0 to 300 less 0 to 200 at equal height leaves 200 to 300. A used area smaller both ways cuts
    // nothing.
    available.SubtractRect(&available, &used);
    rect = available;
}

void CZYSPBarContainerManager::ResizeContainers(CRect rect, HDWP& hdwp)
{
    // The panes are moved with redrawing: one moved without it keeps the
    // picture of its old place (a band left white where it grew) and leaves
    // its own pixels on the bars it uncovers.
    if (m_pRootContainer)
        m_pRootContainer->ResizeContainer(rect, hdwp, TRUE);
}

int CZYSPBarContainerManager::StretchContainer(int dockingMethod, BOOL grow, int amount, HDWP& hdwp)
{
    if (!m_pRootContainer)
        return 0;
    // Shrinking is a negative growth: amount 20 without grow passes -20. Only docking method 1
    // works along x, other values along y, and it is the right or bottom edge that moves.
    return m_pRootContainer->StretchContainer(grow ? amount : -amount, dockingMethod == 1, TRUE, TRUE, hdwp);
}

void CZYSPBarContainerManager::GetMinSize(CSize& size) const
{
    size = CSize(0, 0);
    if (m_pRootContainer)
        m_pRootContainer->GetMinSize(size);
}

void CZYSPBarContainerManager::GetMinMaxOffsets(CZYSPSlider* slider, int& minimum, int& maximum, int& step)
{
    // Offsets count from the slider's present place, negative towards the left or top. An unknown
    // slider keeps 0 and 0, and the step is -1 without a root.
    minimum = maximum = 0;
    step = m_pRootContainer ? m_pRootContainer->GetResizeStep() : -1;
    if (!slider || !slider->GetSafeHwnd() || !m_pRootContainer)
        return;
    const CRect sliderRect = ScreenRectOf(slider);

    if (slider->IsDefault()) {
        CRect root;
        m_pRootContainer->GetWindowRect(root, FALSE);
        CSize minSize;
        m_pRootContainer->GetMinSize(minSize);
        // Moves every edge inwards by the minimum size, so root.left now marks the left edge plus
        // the minimum width, and root.right the right edge less it.
        root.DeflateRect(minSize);
        CRect available;
        CZYSPDockManager* dockManager = zyspGlobalUtils.GetDockManager(m_pDockSite);
        if (dockManager && m_pDockSite) {
            // Bounds the travel away from the panes; converted to screen coordinates to match the
            // other rectangles.
            available = dockManager->GetClientAreaBounds();
            m_pDockSite->ClientToScreen(&available);
        }
        available.DeflateRect(m_nAvailableSpaceInset, m_nAvailableSpaceInset);
        // Towards the panes the root's minimum stops the slider, away from them the client area.
        // Docked left with the root from 0 to 200, minimum 50, slider from 200 to 204 and free
        // area up to 1000, the limits are 50 - 200 + 1 = -149 and 1000 - 204 - 1 = 795.
        switch (slider->GetCurrentAlignment()) {
        case CBRS_ALIGN_LEFT:
            minimum = root.left - sliderRect.left + 1;
            maximum = available.right - sliderRect.right - 1;
            break;
        case CBRS_ALIGN_TOP:
            minimum = root.top - sliderRect.top + 1;
            maximum = available.bottom - sliderRect.bottom - 1;
            break;
        case CBRS_ALIGN_RIGHT:
            minimum = available.left - sliderRect.left + 1;
            maximum = root.right - sliderRect.right - 1;
            break;
        case CBRS_ALIGN_BOTTOM:
            minimum = available.top - sliderRect.top + 1;
            maximum = root.bottom - sliderRect.bottom - 1;
            break;
        default:
            break;
        }
        return;
    }

    CZYSPBarContainer* node = m_pRootContainer->Find(slider, CZYSPBarContainer::sliderKind);
    if (!node)
        return;
    // An inner slider moves in the step of its own node, not in that of the root.
    step = node->GetResizeStep();
    CRect nodeRect;
    node->GetWindowRect(nodeRect, FALSE);
    CSize minFirst, minSecond;
    node->GetMinSizeFirst(minFirst);
    node->GetMinSizeSecond(minSecond);
    // Both parts keep their minimum. For a node from 0 to 400 high, minimums 60 and 80 and the
    // slider from 200 to 206, the limits are 60 - 200 + 1 = -139 and 400 - 80 - 206 - 1 = 113.
    if (slider->IsHorizontal()) {
        minimum = minFirst.cy + nodeRect.top - sliderRect.top + 1;
        maximum = nodeRect.bottom - minSecond.cy - sliderRect.bottom - 1;
    } else {
        // No + 1 on this side: the limits have always been uneven here.
        minimum = minFirst.cx + nodeRect.left - sliderRect.left;
        maximum = nodeRect.right - minSecond.cx - sliderRect.right - 1;
    }
}

int CZYSPBarContainerManager::OnMoveSlider(CZYSPSlider* slider, CSize offset, HDWP& hdwp)
{
    if (!slider || !m_pRootContainer)
        return 0;
    if (!slider->IsDefault()) {
        CZYSPBarContainer* node = m_pRootContainer->Find(slider, CZYSPBarContainer::sliderKind);
        if (!node)
            return 0;
        // Only the part of the offset across the slider counts. The node shifts space between its
        // two parts and keeps their minimums itself.
        return node->OnMoveInternalSlider(slider->IsHorizontal() ? offset.cy : offset.cx, hdwp);
    }
    CRect root;
    m_pRootContainer->GetWindowRect(root, FALSE);
    CSize minSize;
    m_pRootContainer->GetMinSize(minSize);
    // The default slider resizes the whole root at the edge facing it, and the opposite edge stays
    // put. Docked left with the root from 0 to 200 and minimum 50, an offset of -180 gives 50 and
    // not 20.
    switch (slider->GetCurrentAlignment()) {
    case CBRS_ALIGN_LEFT:
        root.right = std::max(root.right + offset.cx, root.left + minSize.cx);
        break;
    case CBRS_ALIGN_TOP:
        root.bottom = std::max(root.bottom + offset.cy, root.top + minSize.cy);
        break;
    case CBRS_ALIGN_RIGHT:
        root.left = std::min(root.left + offset.cx, root.right - minSize.cx);
        break;
    case CBRS_ALIGN_BOTTOM:
        root.top = std::min(root.top + offset.cy, root.bottom - minSize.cy);
        break;
    default:
        break;
    }
    // GetWindowRect answered in screen coordinates, but ResizeContainer expects those of the dock
    // site.
    if (m_pDockSite)
        m_pDockSite->ScreenToClient(&root);
    ResizeContainers(root, hdwp);
    return slider->IsHorizontal() ? offset.cy : offset.cx;
}

// ---- Visibility ----

BOOL CZYSPBarContainerManager::CheckAndUpdateVisibility()
{
    if (!m_pRootContainer)
        return FALSE;
    // Brings the sliders in line with the panes before answering; IsRootVisible gives the same
    // answer without touching them.
    m_pRootContainer->UpdateSliderVisibility();
    return m_pRootContainer->HasVisibleBar();
}

BOOL CZYSPBarContainerManager::IsRootVisible() const
{
    return m_pRootContainer && m_pRootContainer->HasVisibleBar();
}

int CZYSPBarContainerManager::GetVisibleBarCount() const
{
    int count = 0;
    for (POSITION at = m_lstControlBars.GetHeadPosition(); at;) {
        // Goes by each pane's own style, so hiding only the dock site does not change the count.
        if (IsVisibleWindow(AsPane(m_lstControlBars.GetNext(at))))
            ++count;
    }
    return count;
}

void CZYSPBarContainerManager::EnableGrippers(BOOL enable)
{
    for (POSITION at = m_lstControlBars.GetHeadPosition(); at;)
        AsPane(m_lstControlBars.GetNext(at))->EnableGripper(enable);
}

void CZYSPBarContainerManager::HideAll()
{
    // Sliders are hidden along with the panes, or they would stay behind alone. Lists and tree
    // keep their entries.
    for (const CObList* list : {&m_lstControlBars, &m_lstSliders}) {
        for (POSITION at = list->GetHeadPosition(); at;) {
            auto* window = static_cast<CWnd*>(list->GetNext(at));
            if (window->GetSafeHwnd())
                window->ShowWindow(SW_HIDE);
        }
    }
}

BOOL CZYSPBarContainerManager::CanAnyBarFloat() const
{
    for (POSITION at = m_lstControlBars.GetHeadPosition(); at;) {
        if (AsPane(m_lstControlBars.GetNext(at))->CanFloat())
            return TRUE;
    }
    return FALSE;
}

BOOL CZYSPBarContainerManager::CanAnyBarAllowInsertBefore() const
{
    for (POSITION at = m_lstControlBars.GetHeadPosition(); at;) {
        if (AsPane(m_lstControlBars.GetNext(at))->AllowFloating())
            return TRUE;
    }
    return FALSE;
}

CZYSPDockingControlBar* CZYSPBarContainerManager::GetFirstBar() const
{
    // First in list order. The test for an empty list is needed because GetHead may not be called
    // on one.
    return m_lstControlBars.IsEmpty() ? nullptr : AsPane(m_lstControlBars.GetHead());
}

CZYSPDockingControlBar* CZYSPBarContainerManager::GetFirstVisibleBar() const
{
    for (POSITION at = m_lstControlBars.GetHeadPosition(); at;) {
        CZYSPDockingControlBar* bar = AsPane(m_lstControlBars.GetNext(at));
        if (IsVisibleWindow(bar))
            return bar;
    }
    return nullptr;
}

void CZYSPBarContainerManager::SetResizingBySlider(BOOL resizing)
{
    for (POSITION at = m_lstControlBars.GetHeadPosition(); at;)
        AsPane(m_lstControlBars.GetNext(at))->SetResizingBySlider(resizing);
}

// ---- Searches ----

CZYSPDockingControlBar* CZYSPBarContainerManager::BarFromPoint(CPoint point, int sensitivity, BOOL exact,
                                                               BOOL& onTabArea, BOOL& onCaption)
{
    onTabArea = FALSE;
    onCaption = FALSE;
    // The first listed pane that matches wins. Tab area and caption are tried before the pane's
    // rectangle, so that the two flags can be set for them.
    for (POSITION at = m_lstControlBars.GetHeadPosition(); at;) {
        CZYSPDockingControlBar* bar = AsPane(m_lstControlBars.GetNext(at));
        if (!bar->GetSafeHwnd())
            continue;
        CRect top, bottom;
        bar->GetTabArea(top, bottom);
        if (top.PtInRect(point) || bottom.PtInRect(point)) {
            onTabArea = TRUE;
            return bar;
        }
        if (bar->HitTest(point, TRUE) == HTCAPTION) {
            onCaption = TRUE;
            return bar;
        }
        CRect rect = ScreenRectOf(bar);
        if (!rect.PtInRect(point))
            continue;
        // Inside a pane only a band along its edges counts. With the pane from 0 to 100 and
        // sensitivity 10, a point at 5 hits and one at 50 does not; with sensitivity 0 the whole
        // pane counts.
        CRect inner = rect;
        inner.DeflateRect(sensitivity, sensitivity);
        if (sensitivity == 0 || !inner.PtInRect(point))
            return bar;
    }
    // The looser pass takes the whole pane plus a margin around it. In the same example it accepts
    // 50, which the first pass let by, and 105, which lies outside the pane.
    if (!exact) {
        for (POSITION at = m_lstControlBars.GetHeadPosition(); at;) {
            CZYSPDockingControlBar* bar = AsPane(m_lstControlBars.GetNext(at));
            if (!bar->GetSafeHwnd())
                continue;
            CRect rect = ScreenRectOf(bar);
            rect.InflateRect(sensitivity, sensitivity);
            if (rect.PtInRect(point))
                return bar;
        }
    }
    return nullptr;
}

BOOL CZYSPBarContainerManager::CheckForMiniFrameCaption(CPoint, CZYSPDockingControlBar*& bar)
{
    // Multi mini frames answer for their captions.
    bar = nullptr;
    return FALSE;
}

void CZYSPBarContainerManager::StoreRecentDockInfo(CZYSPDockingControlBar* bar)
{
    BOOL firstPart = TRUE;
    if (CZYSPBarContainer* node = FindContainer(bar, firstPart))
        node->StoreRecentDockInfo(bar);
}

CZYSPBarContainer* CZYSPBarContainerManager::FindContainer(CZYSPDockingControlBar* bar, BOOL& firstPart) const
{
    // Without a root or a pane firstPart is left as it was, and after a search that found nothing
    // it is FALSE. It means something only when a node is returned.
    if (!m_pRootContainer || !bar)
        return nullptr;
    firstPart = TRUE;
    if (CZYSPBarContainer* node = m_pRootContainer->Find(bar, CZYSPBarContainer::firstBarKind))
        return node;
    firstPart = FALSE;
    // The whole tree has already been searched for the pane as a first part, so this second search
    // covers only second parts.
    return m_pRootContainer->Find(bar, CZYSPBarContainer::secondBarKind);
}

int CZYSPBarContainerManager::GetNodeCount() const
{
    return m_pRootContainer ? m_pRootContainer->GetNodeCount() : 0;
}

int CZYSPBarContainerManager::GetTotalRefCount() const
{
    return m_pRootContainer ? m_pRootContainer->GetTotalRefCount() : 0;
}

// ---- Stored form ----

void CZYSPBarContainerManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_pRootContainer) {
            // Emptied nodes other than the root are not stored.
            CZYSPBarContainer* children[] = {m_pRootContainer->GetContainer(TRUE), m_pRootContainer->GetContainer(FALSE)};
            for (CZYSPBarContainer* child : children) {
                if (child)
                    child->ReleaseEmptyNodesWalk();
            }
            m_pRootContainer->Serialize(ar);
        }
        // Written as a count and then one id per pane, in list order. A pane with id -1 is
        // followed by the id of its first tab: pane 101 and a tabbed pane whose first tab is 205
        // give 2, 101, -1, 205.
        ar << static_cast<LONG>(m_lstControlBars.GetCount());
        for (POSITION at = m_lstControlBars.GetHeadPosition(); at;) {
            CZYSPDockingControlBar* bar = AsPane(m_lstControlBars.GetNext(at));
            ar << static_cast<LONG>(bar->GetDlgCtrlID());
            if (bar->GetDlgCtrlID() == -1) {
                // A tabbed pane is known by its first tab.
                auto* tabbed = DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, bar);
                CWnd* firstTab = tabbed ? tabbed->FindBarByTabNumber(0) : nullptr;
                // A number is written even when there is no first tab, then 0, because the reader
                // expects one after each -1.
                ar << static_cast<LONG>(firstTab && firstTab->GetSafeHwnd() ? firstTab->GetDlgCtrlID() : 0);
            }
        }
        return;
    }

    CZYSPDockManager* dockManager = zyspGlobalUtils.GetDockManager(m_pDockSite);
    // A dock site without a dock manager of its own uses the one of its frame. If there is none
    // either, loading stops before anything is read.
    if (!dockManager)
        dockManager = zyspGlobalUtils.GetDockManager(zyspGlobalData.GetDockSiteFrameWnd(m_pDockSite));
    if (!dockManager)
        AfxThrowArchiveException(CArchiveException::genericException);
    if (!m_pRootContainer)
        m_pRootContainer = NewContainer();
    // Read before the list: it makes the tabbed panes again and brings in the ids of the slots,
    // which the loop below searches.
    m_pRootContainer->Serialize(ar);
    LONG count = 0;
    ar >> count;
    // A count can never be negative in a stored layout, so the archive is damaged.
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (LONG i = 0; i < count; ++i) {
        LONG id = 0;
        ar >> id;
        if (id == -1) {
            LONG tabID = 0;
            // Read even if no tabbed pane matches it; otherwise it would be taken for the id of
            // the next pane.
            ar >> tabID;
            CZYSPDockingControlBar* tabbed = m_pRootContainer->FindTabbedBarByTabID(static_cast<UINT>(tabID));
            if (tabbed && !m_lstControlBars.Find(tabbed))
                m_lstControlBars.AddTail(tabbed);
            continue;
        }
        // Panes whose ids match no bar are skipped.
        auto* bar = DYNAMIC_DOWNCAST(CZYSPDockingControlBar, dockManager->FindBarByID(static_cast<UINT>(id), TRUE));
        if (!bar || m_lstControlBars.Find(bar))
            continue;
        // Listed only if a slot in the tree took the pane, so that list and tree agree.
        if (m_pRootContainer->SetBarByID(id, bar))
            m_lstControlBars.AddTail(bar);
    }
    // Has to wait until the loop is done: earlier it would forget the ids of slots whose panes
    // were still to come.
    m_pRootContainer->RemoveInvalidBars();
}
