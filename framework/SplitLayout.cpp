/*
 * Lays out a binary tree of panes whose sizes are read back from the windows rather than cached.
 * Layout hands each node its new size and the shift of its origin, divides the extent along the
 * splitter's axis between both children, and recurses until the leaves call SetWindowPos. MoveBar
 * works with one signed delta instead: it adjusts the panes touching the bar, shifts the bar, then
 * records the share by which later layouts divide. InsertSplitter grows the tree by linking a new
 * splitter where a node stood. Because shares come from real window sizes, windows must be placed
 * before a share is recorded.
 */
#include "framework/SplitLayout.h"

#include "framework/controls/ControlsFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Child panes are placed without touching the z-order and repainted whole:
// their old bits are wrong after a proportional resize.
constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOCOPYBITS | SWP_NOACTIVATE;

// For a child window the rectangle is in the parent's client coordinates, which is what
// SetWindowPos expects back. A missing window or a failed call gives an empty rectangle, so such a
// node counts as having no extent.
CRect NormalRect(const CWnd* wnd)
{
    if (!wnd || !wnd->m_hWnd)
        return CRect();
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement fails unless length is set beforehand.
    placement.length = sizeof placement;
    if (!::GetWindowPlacement(wnd->m_hWnd, &placement))
        return CRect();
    return CRect(placement.rcNormalPosition);
}

// Sizes and moves a window; null for a missing window does nothing.
void PlaceWindow(CWnd* wnd, int x, int y, int width, int height, UINT flags)
{
    // Negative sizes are cut to zero below, and the window is repainted at once instead of waiting
    // for its next paint message.
    if (!wnd || !wnd->m_hWnd)
        return;
    ::SetWindowPos(wnd->m_hWnd, nullptr, x, y, std::max(width, 0), std::max(height, 0), flags);
    ::UpdateWindow(wnd->m_hWnd);
}

}  // namespace

// ---- CQVSplitItem: a leaf over its window ----

CQVSplitItem::~CQVSplitItem()
{
    // Reached with a parent only when the node goes before its splitter. A splitter being
    // destroyed clears this link first, so the call never goes back into it.
    if (m_pSplitParent)
        m_pSplitParent->ReplaceChild(this, nullptr);
}

bool CQVSplitItem::CanSplit(int, bool)
{
    return true;
}

// Only the direction that shrinks the node can be refused. A pane 100 wide with a minimum of 80,
// lying after the bar, refuses a delta of 30 because 70 is left; a delta of -30 widens it and
// passes.
bool CQVSplitItem::CheckMinSize(int delta, bool sideBySide, bool secondSide)
{
    const int size = sideBySide ? Width() : Height();
    const int minimum = sideBySide ? m_nMinWidth : m_nMinHeight;
    if (delta > 0 && secondSide)
        return size - delta >= minimum;
    if (delta < 0 && !secondSide)
        return size + delta >= minimum;
    return true;
}

bool CQVSplitItem::IsCollapsible()
{
    return m_bCollapsible;
}

bool CQVSplitItem::IsSplitter()
{
    return false;
}

int CQVSplitItem::Width()
{
    return NormalRect(GetWindow()).Width();
}

int CQVSplitItem::Height()
{
    return NormalRect(GetWindow()).Height();
}

CPoint CQVSplitItem::TopLeft()
{
    return NormalRect(GetWindow()).TopLeft();
}

CRect CQVSplitItem::ClientRect()
{
    CRect rect;
    if (CWnd* wnd = GetWindow(); wnd && wnd->m_hWnd)
        ::GetClientRect(wnd->m_hWnd, &rect);
    return rect;
}

CRect CQVSplitItem::WindowRect()
{
    return NormalRect(GetWindow());
}

// Takes an absolute rectangle in the parent's coordinates, unlike Layout and MoveResize, which
// work from the present position.
void CQVSplitItem::SetRect(const CRect& rect)
{
    PlaceWindow(GetWindow(), rect.left, rect.top, rect.Width(), rect.Height(), kPlaceFlags);
}

void CQVSplitItem::PlaceBy(int width, int height, int dx, int dy, UINT extraFlags)
{
    const CPoint topLeft = TopLeft();
    UINT flags = kPlaceFlags | extraFlags;
    // A pure resize leaves the position out of the call altogether.
    if (dx == 0 && dy == 0)
        flags |= SWP_NOMOVE;
    PlaceWindow(GetWindow(), topLeft.x + dx, topLeft.y + dy, width, height, flags);
}

void CQVSplitItem::Layout(int width, int height, int dx, int dy)
{
    PlaceBy(width, height, dx, dy, 0);
}

int CQVSplitItem::GetTotalWidth()
{
    return Width();
}

int CQVSplitItem::GetTotalHeight()
{
    return Height();
}

void CQVSplitItem::Hide()
{
    if (CWnd* wnd = GetWindow(); wnd && wnd->m_hWnd)
        ::ShowWindow(wnd->m_hWnd, SW_HIDE);
}

void CQVSplitItem::Show()
{
    if (CWnd* wnd = GetWindow(); wnd && wnd->m_hWnd)
        ::ShowWindow(wnd->m_hWnd, SW_SHOW);
}

void CQVSplitItem::HideAll()
{
    Hide();
}

void CQVSplitItem::ShowAll()
{
    Show();
}

CWnd* CQVSplitItem::GetWindow()
{
    return GetWindowObject();
}

const CWnd* CQVSplitItem::GetWindow() const
{
    return GetWindowObject();
}

CWnd* CQVSplitItem::GetWindowFor(int)
{
    return GetWindow();
}

const CWnd* CQVSplitItem::GetWindowFor2(int) const
{
    return GetWindow();
}

void CQVSplitItem::ShiftResizeBy(int dx, int dy, int dw, int dh)
{
    MoveResize(dx, dy, dw, dh);
}

// A cross-cast: a pane class derives from both CWnd and CQVSplitItem, and the window is found
// through the object's dynamic type. If it is null, sizes read as zero and placements do nothing.
CWnd* CQVSplitItem::GetWindowObject()
{
    return dynamic_cast<CWnd*>(this);
}

const CWnd* CQVSplitItem::GetWindowObject() const
{
    return dynamic_cast<const CWnd*>(this);
}

void CQVSplitItem::MoveResize(int dx, int dy, int dw, int dh)
{
    CWnd* wnd = GetWindow();
    const CRect rect = NormalRect(wnd);
    UINT flags = kPlaceFlags;
    if (dx == 0 && dy == 0)
        flags |= SWP_NOMOVE;
    if (dw == 0 && dh == 0)
        flags |= SWP_NOSIZE;
    PlaceWindow(wnd, rect.left + dx, rect.top + dy, rect.Width() + dw, rect.Height() + dh, flags);
}

void CQVSplitItem::RefreshWindows() {}

// Turns the flags into one shift and one signed growth; amount itself may be negative, in which
// case grow shrinks the node.
void CQVSplitItem::ShiftResize(int amount, bool sideBySide, bool grow, bool move, bool resize)
{
    const int growth = resize ? (grow ? amount : -amount) : 0;
    const int shift = move ? amount : 0;
    if (sideBySide)
        MoveResize(shift, 0, growth, 0);
    else
        MoveResize(0, shift, 0, growth);
}

// The edge away from the bar stands still. For a bar moved by 10, a pane after it at 104 and 96
// wide goes to 114 and 86 wide, still ending at 200; a pane before it just gets 10 wider.
void CQVSplitItem::AdjustToBarMove(int amount, bool sideBySide, bool firstSide)
{
    ShiftResize(amount, sideBySide, firstSide, !firstSide, true);
}

// ---- CQVSplitterIFace ----

CQVSplitterIFace::CQVSplitterIFace(bool sideBySide, int barLength)
    : m_bSideBySide(sideBySide), m_nBarLength(barLength)
{
}

CQVSplitterIFace::~CQVSplitterIFace()
{
    // Each slot is emptied and the child's parent link cleared before a delete, so the child's own
    // destructor finds no parent to call ReplaceChild on.
    for (CQVSplitItem** child : {&m_pFirst, &m_pSecond}) {
        CQVSplitItem* node = *child;
        if (!node)
            continue;
        *child = nullptr;
        node->SetSplitParent(nullptr);
        if (node->IsSplitter())
            delete node;
    }
}

// Overwrites both slots without unlinking or deleting what they held, so it suits a splitter that
// has no children yet.
void CQVSplitterIFace::SetChildren(CQVSplitItem* first, CQVSplitItem* second)
{
    m_pFirst = first;
    m_pSecond = second;
    if (first)
        first->SetSplitParent(this);
    if (second)
        second->SetSplitParent(this);
}

// The replaced node keeps its parent pointer; the caller has to set it anew, as InsertSplitter
// does through SetChildren. A node that is neither child changes nothing.
void CQVSplitterIFace::ReplaceChild(CQVSplitItem* old, CQVSplitItem* now)
{
    if (m_pFirst == old)
        m_pFirst = now;
    else if (m_pSecond == old)
        m_pSecond = now;
    else
        return;
    if (now)
        now->SetSplitParent(this);
}

int CQVSplitterIFace::AxisExtent(CQVSplitItem* node)
{
    if (!node)
        return 0;
    return m_bSideBySide ? node->GetTotalWidth() : node->GetTotalHeight();
}

// Here the moving bar belongs to a splitter further up. On the same axis just the child facing
// that bar is asked; across it both children change, so both must agree. A missing child agrees,
// but a splitter with no children refuses.
bool CQVSplitterIFace::CheckMinSize(int delta, bool sideBySide, bool secondSide)
{
    if (!m_pFirst && !m_pSecond)
        return false;
    if (sideBySide == m_bSideBySide) {
        // Only the child next to the moving bar changes size.
        CQVSplitItem* next = secondSide ? m_pFirst : m_pSecond;
        return !next || next->CheckMinSize(delta, sideBySide, secondSide);
    }
    return (!m_pFirst || m_pFirst->CheckMinSize(delta, sideBySide, secondSide)) &&
           (!m_pSecond || m_pSecond->CheckMinSize(delta, sideBySide, secondSide));
}

bool CQVSplitterIFace::CanMoveBar(int delta)
{
    if (!m_pFirst && !m_pSecond)
        return false;
    return (!m_pFirst || m_pFirst->CheckMinSize(delta, m_bSideBySide, false)) &&
           (!m_pSecond || m_pSecond->CheckMinSize(delta, m_bSideBySide, true));
}

// A missing child counts as not collapsible, so a splitter with one child is not collapsible
// either.
bool CQVSplitterIFace::IsCollapsible()
{
    return IsChildCollapsible(true) && IsChildCollapsible(false);
}

bool CQVSplitterIFace::IsSplitter()
{
    return true;
}

void CQVSplitterIFace::Layout(int width, int height, int dx, int dy)
{
    if (!m_pFirst && !m_pSecond)
        return;
    if (!m_pFirst || !m_pSecond) {
        PlaceBar(dx, dy, m_bSideBySide ? kSplitBarThickness : width, m_bSideBySide ? height : kSplitBarThickness);
        (m_pFirst ? m_pFirst : m_pSecond)->Layout(width, height, 0, 0);
        return;
    }

    const int extent = m_bSideBySide ? width : height;
    const int first = AxisExtent(m_pFirst);
    const int second = AxisExtent(m_pSecond);
    // Positive when there is room to give out. With sides of 200 and 200 in an extent of 504,
    // change is 504 - 404 = 100.
    const int change = extent - (kSplitBarThickness + second + first);
    int firstChange;
    int secondChange;
    if (extent <= kSplitBarThickness || (first == 0 && second == 0)) {
        // Nothing to share by: halves of a growth; a shrink is not passed on.
        firstChange = secondChange = change < 0 ? 0 : change / 2;
    } else if (!m_bUserCollapsed) {
        // Shared by the last placement, not by the present sizes: rounding
        // each step's share would drift, a few pixels at a time, and a side
        // squeezed to nothing would never come back.
        const int room = extent - kSplitBarThickness;
        // A share of 0.25 in an extent of 404 leaves a room of 400 and makes the first side 100.
        // The second side takes the rest, so rounding leaves no gap or overlap.
        const int firstSize = int(std::lround(m_dLayoutShare * room));
        firstChange = firstSize - first;
        secondChange = change - firstChange;
    } else {
        // A side the user collapsed stays collapsed: the change is shared
        // by the present sizes.
        firstChange = int(int64_t(first) * change / (first + second));
        // Sides of 300 and 100 take a change of -40 as -30 and -10. A side of zero gets a share of
        // zero and so stays closed. The product is formed in 64 bits so that it cannot overflow.
        secondChange = change - firstChange;
        // A side squeezed to nothing leaves the other side the whole extent.
        if (second + secondChange <= 0) {
            secondChange = -second;
            firstChange = change - secondChange;
        } else if (first + firstChange <= 0) {
            firstChange = -first;
            secondChange = change - firstChange;
        }
    }

    // PlaceBar and Layout take shifts from the present position, so the bar and the second child
    // both move by the node's own shift plus the first child's growth: with dx 10 and a growth of
    // 50, by 60. Across the axis both children get the full size.
    if (m_bSideBySide) {
        PlaceBar(dx + firstChange, dy, kSplitBarThickness, height);
        m_pFirst->Layout(first + firstChange, height, dx, dy);
        m_pSecond->Layout(second + secondChange, height, dx + firstChange, dy);
    } else {
        PlaceBar(dx, dy + firstChange, width, kSplitBarThickness);
        m_pFirst->Layout(width, first + firstChange, dx, dy);
        m_pSecond->Layout(width, second + secondChange, dx, dy + firstChange);
    }
}

// Along the axis the sum includes the bar, even when a child is missing. Across it one child's
// answer stands for both, since Layout gives them the same size there.
int CQVSplitterIFace::GetTotalWidth()
{
    CQVSplitItem* lead = m_pFirst ? m_pFirst : m_pSecond;
    if (!m_bSideBySide)
        return lead ? lead->GetTotalWidth() : 0;
    return (m_pFirst ? m_pFirst->GetTotalWidth() : 0) + (m_pSecond ? m_pSecond->GetTotalWidth() : 0) +
           kSplitBarThickness;
}

int CQVSplitterIFace::GetTotalHeight()
{
    CQVSplitItem* lead = m_pFirst ? m_pFirst : m_pSecond;
    if (m_bSideBySide)
        return lead ? lead->GetTotalHeight() : 0;
    return (m_pFirst ? m_pFirst->GetTotalHeight() : 0) + (m_pSecond ? m_pSecond->GetTotalHeight() : 0) +
           kSplitBarThickness;
}

void CQVSplitterIFace::Hide()
{
    HideBar();
    HideAll();
}

void CQVSplitterIFace::Show()
{
    ShowBar();
    ShowAll();
}

// Passes down through nested splitters until each leaf hides its own window.
void CQVSplitterIFace::HideAll()
{
    if (m_pFirst)
        m_pFirst->HideAll();
    if (m_pSecond)
        m_pSecond->HideAll();
}

void CQVSplitterIFace::ShowAll()
{
    if (m_pFirst)
        m_pFirst->ShowAll();
    if (m_pSecond)
        m_pSecond->ShowAll();
}

void CQVSplitterIFace::RefreshWindows()
{
    if (m_pFirst)
        m_pFirst->RefreshWindows();
    if (m_pSecond)
        m_pSecond->RefreshWindows();
}

// Left empty so that a caller cannot move the bar apart from its children; this class shifts its
// own bar by naming the CQVSplitItem version.
void CQVSplitterIFace::ShiftResize(int, bool, bool, bool, bool) {}

void CQVSplitterIFace::AdjustToBarMove(int amount, bool sideBySide, bool firstSide)
{
    if (!m_pFirst && !m_pSecond)
        return;
    // A bar on the same axis touches just one child: the second when this splitter lies before it,
    // the first when after. The other child and this splitter's own bar stay put.
    if (sideBySide == m_bSideBySide) {
        if (CQVSplitItem* next = firstSide ? m_pSecond : m_pFirst)
            next->AdjustToBarMove(amount, sideBySide, firstSide);
        return;
    }
    if (m_pFirst)
        m_pFirst->AdjustToBarMove(amount, sideBySide, firstSide);
    if (m_pSecond)
        m_pSecond->AdjustToBarMove(amount, sideBySide, firstSide);
    // For a bar across this axis, this splitter's own bar changes length and position along with
    // its panes.
    CQVSplitItem::ShiftResize(amount, sideBySide, firstSide, !firstSide, true);
}

int CQVSplitterIFace::MoveBar(int delta, bool sideBySide, bool)
{
    if (!m_pFirst && !m_pSecond)
        return 0;
    // Moving left, a bar that comes first is shifted before the panes grow
    // over its old place.
    const bool shiftFirst = delta < 0 && sideBySide && m_bBarFirst;
    if (shiftFirst)
        CQVSplitItem::ShiftResize(delta, sideBySide, false, true, false);
    // No minimum size is checked here; the drag code asks CanMoveBar first, while Collapse and
    // Restore go past the minimums.
    if (m_pFirst)
        m_pFirst->AdjustToBarMove(delta, sideBySide, true);
    if (m_pSecond)
        m_pSecond->AdjustToBarMove(delta, sideBySide, false);
    if (!shiftFirst)
        CQVSplitItem::ShiftResize(delta, sideBySide, false, true, false);

    const int first = AxisExtent(m_pFirst);
    const int second = AxisExtent(m_pSecond);
    // Skipped when the move closes a side, so the ratio that Collapse saved just before survives
    // for Restore.
    if (first > 0 && kSplitBarThickness < second)
        m_dRestoreRatio = double(first) / double(first + kSplitBarThickness + second);
    RememberLayoutShare();
    return second;
}

// With both extents zero the old share is kept, which also avoids a division by zero.
void CQVSplitterIFace::RememberLayoutShare()
{
    m_bUserCollapsed = false;
    const int first = AxisExtent(m_pFirst);
    const int second = AxisExtent(m_pSecond);
    if (first + second > 0)
        m_dLayoutShare = double(first) / double(first + second);
}

bool CQVSplitterIFace::IsSideBySide()
{
    return m_bSideBySide;
}

bool CQVSplitterIFace::IsChildCollapsible(bool first)
{
    CQVSplitItem* child = first ? m_pFirst : m_pSecond;
    return child && child->IsCollapsible();
}

void CQVSplitterIFace::Collapse(bool towardFirst, CPoint point)
{
    bool first = towardFirst;
    // When the preferred side may not collapse the other is tried, and if neither may, nothing
    // changes.
    if (!IsChildCollapsible(first)) {
        first = !first;
        if (!IsChildCollapsible(first))
            return;
    }
    m_ptRemembered = point;
    const int firstExtent = AxisExtent(m_pFirst);
    const int secondExtent = AxisExtent(m_pSecond);
    // Saved before the bar moves. Sides of 96 and 100 give 96 / 200 = 0.48. Collapsing the first
    // moves the bar by -96; collapsing the second moves it by 96 and leaves that side 4 pixels.
    // MoveBar clears m_bUserCollapsed, so the flag can only be set after it.
    m_dRestoreRatio = double(firstExtent) / double(secondExtent + kSplitBarThickness + firstExtent);
    if (first)
        MoveBar(-firstExtent, m_bSideBySide, true);
    else
        MoveBar(std::max(secondExtent - kSplitBarThickness, 0), m_bSideBySide, false);
    // A side the user collapsed stays so; a layout does not give it back.
    m_bUserCollapsed = true;
}

// The two tests differ because Collapse takes the first side to zero but leaves the second a bar's
// thickness. Only sizes count, so a side squeezed shut by a small window is collapsed too.
bool CQVSplitterIFace::IsCollapsed()
{
    if (!m_pFirst || !m_pSecond)
        return false;
    return AxisExtent(m_pFirst) == 0 || AxisExtent(m_pSecond) <= kSplitBarThickness;
}

void CQVSplitterIFace::Restore()
{
    if (!IsCollapsed())
        return;
    // The ratio applies to the present total, so the old proportion returns even after a resize.
    // At 200 with 0.48 the first side goes back to 96.
    const int total = m_bSideBySide ? GetTotalWidth() : GetTotalHeight();
    // Rounded: the product of a remembered share and the same total may fall
    // a hair short of a whole pixel.
    const int share = int(std::lround(total * m_dRestoreRatio));
    MoveBar(share - AxisExtent(m_pFirst), m_bSideBySide, true);
}

CQVSplitterIFace* CQVSplitterIFace::FindAncestor(bool sideBySide)
{
    // The search starts at the parent, so a splitter never finds itself.
    for (CQVSplitterIFace* up = m_pSplitParent; up; up = up->GetSplitParent()) {
        if (up->IsSideBySide() == sideBySide)
            return up;
    }
    return nullptr;
}

// ---- CQVSplitManager ----

CQVSplitManager::~CQVSplitManager()
{
    // Deleting the root splitter takes the nested splitters with it; a root that is a pane is
    // merely linked and is left alone.
    if (m_pRoot && m_pRoot->IsSplitter())
        delete m_pRoot;
}

CQVSplitterIFace* CQVSplitManager::Split(CQVSplitItem* node, CQVSplitItem* newNode, bool nodeFirst, bool sideBySide,
                                         int position, CWnd* parent, UINT barId, bool barFirst)
{
    if (!node || !newNode || node == newNode || !node->CanSplit(position, sideBySide))
        return nullptr;
    // A node already in a tree would be linked twice.
    if (newNode->GetSplitParent() || newNode == m_pRoot)
        return nullptr;
    return InsertSplitter(node, newNode, nodeFirst, sideBySide, position, parent, barId, true, barFirst);
}

// Uses node and newNode unchecked, so the tests in Split have to hold for a direct call as well.
CQVSplitterIFace* CQVSplitManager::InsertSplitter(CQVSplitItem* node, CQVSplitItem* newNode, bool nodeFirst,
                                                  bool sideBySide, int position, CWnd* parent, UINT barId,
                                                  bool visible, bool barFirst)
{
    const CRect whole = node->WindowRect();
    const int half = kSplitBarThickness / 2;
    CRect before = whole;
    CRect after = whole;
    CRect bar = whole;
    // With a left edge of 0 and a position of 100, the first part ends at 98, the bar covers 98 to
    // 102 and the second part starts at 102.
    if (sideBySide) {
        before.right = bar.left = whole.left + position - half;
        after.left = bar.right = whole.left + position + half;
    } else {
        before.bottom = bar.top = whole.top + position - half;
        after.top = bar.bottom = whole.top + position + half;
    }
    const int barLength = sideBySide ? whole.Height() : whole.Width();

    // The bar first: when it cannot be made the panes keep their places.
    CQVSplitItem* made = GetControlsFactory()->CreateSplitter(sideBySide, position, bar, parent, visible, barId,
                                                              barLength);
    // An item that is not a splitter is of no use here and is deleted; deleting null does nothing.
    auto* splitter = dynamic_cast<CQVSplitterIFace*>(made);
    if (!splitter) {
        delete made;
        return nullptr;
    }
    splitter->SetBarFirst(barFirst);

    node->SetRect(nodeFirst ? before : after);
    newNode->SetRect(nodeFirst ? after : before);

    // The old parent must be relinked before SetChildren, which overwrites node's parent pointer.
    if (CQVSplitterIFace* oldParent = node->GetSplitParent())
        oldParent->ReplaceChild(node, splitter);
    splitter->SetChildren(nodeFirst ? node : newNode, nodeFirst ? newNode : node);
    // Reads the sizes back from the windows, so both SetRect calls must come first.
    splitter->RememberLayoutShare();
    if (node == m_pRoot)
        m_pRoot = splitter;
    return splitter;
}
