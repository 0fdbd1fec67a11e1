/*
 * Keeps docked panes in a binary tree: a node splits its rectangle between a first and a second
 * part, each a bar or a child node, with a slider between them. Layout runs from the top down: a
 * node measures its live windows, works out the split, and hands rectangles and one deferred-move
 * handle on to bars, slider and children. Shares are remembered as percentages in the bars and
 * child nodes, so a part that comes back can get its old room. Emptied nodes fold into their
 * parent. Loading rebuilds the nodes first; plain bars are attached afterwards by their saved IDs.
 */
#include "ZYSPBarContainer.h"

#include "ZYSPBarContainerManager.h"
#include "ZYSPBaseTabbedBar.h"
#include "ZYSPDockingControlBar.h"
#include "ZYSPSlider.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"

#include <algorithm>
#include <memory>
#include <cmath>

IMPLEMENT_DYNAMIC(CZYSPBarContainer, CObject)

namespace {

CRect ScreenRectOf(const CWnd* window)
{
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
}

// The size along the split: a horizontal slider has its parts one above the other, so heights
// share the room, otherwise widths do.
int Extent(const CRect& rect, BOOL stacked)
{
    return stacked ? rect.Height() : rect.Width();
}

// Each dimension is taken on its own, so the answer can exceed both inputs: 100 by 20 and 40 by 60
// give 100 by 60.
CSize Larger(CSize a, CSize b)
{
    return CSize(std::max(a.cx, b.cx), std::max(a.cy, b.cy));
}

void WriteRect(CArchive& ar, const CRect& rect)
{
    ar << static_cast<LONG>(rect.left) << static_cast<LONG>(rect.top) << static_cast<LONG>(rect.right)
       << static_cast<LONG>(rect.bottom);
}

} // namespace

// The node does not own its bars: the destructor leaves them alone, while it deletes the child
// nodes and gets rid of a slider that is not the default one.
CZYSPBarContainer::CZYSPBarContainer(CZYSPBarContainerManager* manager, CZYSPDockingControlBar* firstBar,
                                     CZYSPDockingControlBar* secondBar, CZYSPSlider* slider)
    : m_pFirstBar(firstBar), m_pSecondBar(secondBar), m_pSlider(slider), m_pManager(manager)
{
}

CZYSPBarContainer::~CZYSPBarContainer()
{
    DeleteChildren();
    if (m_pSlider && !m_pSlider->IsDefault()) {
        // The slider deletes itself with its window; it leaves the manager's
        // list first and must not come back to a node that is going.
        CZYSPSlider* slider = m_pSlider;
        m_pSlider = nullptr;
        if (m_pManager)
            m_pManager->RemoveSlider(slider);
        slider->SetContainerManager(nullptr);
        // With a window, DestroyWindow ends in the slider deleting itself, so a delete here would
        // free it twice; without a window nothing else would free it.
        if (slider->GetSafeHwnd())
            slider->DestroyWindow();
        else
            delete slider;
    }
}

// ---- Counting ----

BOOL CZYSPBarContainer::IsAutoHideTree() const
{
    // The mode belongs to the whole tree and is read from the manager's default slider. Without a
    // manager or a default slider the tree counts as not auto-hidden.
    const CZYSPSlider* slider = m_pManager ? m_pManager->GetDefaultSlider() : nullptr;
    return slider && slider->IsAutoHideMode();
}

BOOL CZYSPBarContainer::Counts(const CWnd* window) const
{
    // The window's own style bit is tested and not its parents', so a pane in a hidden frame still
    // counts. In an auto-hide tree hidden panes count too, or the tree would have no size.
    return window && window->GetSafeHwnd() && ((window->GetStyle() & WS_VISIBLE) || IsAutoHideTree());
}

BOOL CZYSPBarContainer::IsSliderHorz() const
{
    // Without a slider the saved direction answers, so a node whose slider was handed over by Copy
    // still knows how its parts lie.
    return m_pSlider ? m_pSlider->IsHorizontal() : m_bSavedSliderHorz;
}

BOOL CZYSPBarContainer::IsFirstPane(const CZYSPBaseControlBar* bar) const
{
    return bar && bar == m_pFirstBar;
}

BOOL CZYSPBarContainer::IsEmpty() const
{
    // Hidden bars are content here, while a child node made up of empty nodes is not. Visibility
    // is a separate question, answered by HasVisibleBar.
    return !m_pFirstBar && !m_pSecondBar && (!m_pFirstChild || m_pFirstChild->IsEmpty()) &&
           (!m_pSecondChild || m_pSecondChild->IsEmpty());
}

BOOL CZYSPBarContainer::IsPartVisible(BOOL firstPart) const
{
    const CZYSPDockingControlBar* bar = GetBar(firstPart);
    const CZYSPBarContainer* child = GetContainer(firstPart);
    return (bar && bar->GetSafeHwnd() && (bar->GetStyle() & WS_VISIBLE)) || (child && child->HasVisibleBar());
}

BOOL CZYSPBarContainer::HasVisibleBar() const
{
    return IsPartVisible(TRUE) || IsPartVisible(FALSE);
}

BOOL CZYSPBarContainer::IsPartEmpty(BOOL firstPart, BOOL checkVisibility) const
{
    // With checkVisibility a part that holds only hidden bars is empty; without it, only a part
    // that holds no bar at all.
    if (checkVisibility)
        return !IsPartVisible(firstPart);
    const CZYSPBarContainer* child = GetContainer(firstPart);
    return !GetBar(firstPart) && (!child || child->IsEmpty());
}

// ---- Sizes ----

CRect CZYSPBarContainer::PartRect(BOOL firstPart) const
{
    CRect rect;
    if (const CZYSPDockingControlBar* bar = GetBar(firstPart); Counts(bar)) {
        rect = ScreenRectOf(bar);
        // A pane without a size yet is measured at its minimum size. Left empty, it would be taken
        // for a missing part by CurrentShare and by the code that stretches and moves parts.
        if (rect.IsRectEmpty()) {
            const CSize minSize = bar->GetMinSize();
            rect.right = rect.left + minSize.cx;
            rect.bottom = rect.top + minSize.cy;
        }
    }
    if (const CZYSPBarContainer* child = GetContainer(firstPart)) {
        CRect childRect;
        child->GetWindowRect(childRect, FALSE);
        // UnionRect ignores an empty rectangle, so a child with nothing to measure does not pull
        // the result toward the screen's origin.
        rect.UnionRect(&rect, &childRect);
    }
    return rect;
}

// Unites bars and child nodes in screen coordinates. The slider is not added: with both parts in
// place the union spans it anyway, and with a single part its thickness is left out.
void CZYSPBarContainer::GetWindowRect(CRect& rect, BOOL includeHidden) const
{
    rect.SetRectEmpty();
    const BOOL autoHide = IsAutoHideTree();
    for (BOOL firstPart : {TRUE, FALSE}) {
        if (const CZYSPDockingControlBar* bar = GetBar(firstPart); bar && bar->GetSafeHwnd()) {
            if (includeHidden || autoHide || (bar->GetStyle() & WS_VISIBLE)) {
                CRect barRect = ScreenRectOf(bar);
                if (barRect.IsRectEmpty()) {
                    const CSize minSize = bar->GetMinSize();
                    barRect.right = barRect.left + minSize.cx;
                    barRect.bottom = barRect.top + minSize.cy;
                }
                rect.UnionRect(&rect, &barRect);
            }
        }
        if (const CZYSPBarContainer* child = GetContainer(firstPart)) {
            if (includeHidden || autoHide || child->HasVisibleBar()) {
                CRect childRect;
                child->GetWindowRect(childRect, includeHidden);
                rect.UnionRect(&rect, &childRect);
            }
        }
    }
}

void CZYSPBarContainer::GetMinSize(CSize& size) const
{
    // Parts that do not count keep a zero size and so change neither the sum nor the maximum
    // below.
    CSize sizes[4] = {};
    if (Counts(m_pFirstBar))
        sizes[0] = m_pFirstBar->GetMinSize();
    if (Counts(m_pSecondBar))
        sizes[1] = m_pSecondBar->GetMinSize();
    if (m_pFirstChild && (m_pFirstChild->HasVisibleBar() || IsAutoHideTree()))
        m_pFirstChild->GetMinSize(sizes[2]);
    if (m_pSecondChild && (m_pSecondChild->HasVisibleBar() || IsAutoHideTree()))
        m_pSecondChild->GetMinSize(sizes[3]);

    // Along the split the minimums add up with the slider, across it the larger one decides. Parts
    // of 100 by 50 and 80 by 60 around a horizontal slider of 4 need 100 by 114.
    if (Counts(m_pSlider)) {
        const int thickness = m_pSlider->GetThickness();
        size = CSize(0, 0);
        for (const CSize& part : sizes) {
            if (m_pSlider->IsHorizontal()) {
                size.cx = std::max(size.cx, part.cx);
                size.cy += part.cy;
            } else {
                size.cy = std::max(size.cy, part.cy);
                size.cx += part.cx;
            }
        }
        (m_pSlider->IsHorizontal() ? size.cy : size.cx) += thickness;
        return;
    }
    size = Larger(sizes[0], sizes[1]);
    if (m_pFirstChild)
        size = sizes[2];
    if (m_pSecondChild)
        size = sizes[3];
}

// A hidden bar's minimum counts here, unlike in GetMinSize. OnMoveInternalSlider uses the answer
// as the least extent the first part may be pushed down to.
void CZYSPBarContainer::GetMinSizeFirst(CSize& size) const
{
    CSize barSize, childSize;
    if (m_pFirstBar)
        barSize = m_pFirstBar->GetMinSize();
    if (m_pFirstChild)
        m_pFirstChild->GetMinSize(childSize);
    size = Larger(barSize, childSize);
}

void CZYSPBarContainer::GetMinSizeSecond(CSize& size) const
{
    CSize barSize, childSize;
    if (m_pSecondBar)
        barSize = m_pSecondBar->GetMinSize();
    if (m_pSecondChild)
        m_pSecondChild->GetMinSize(childSize);
    size = Larger(barSize, childSize);
}

int CZYSPBarContainer::GetResizeStep() const
{
    // A node with neither bar nor child answers -1.
    int step = -1;
    if (m_pFirstBar)
        step = std::max(step, m_pFirstBar->GetResizeStep());
    if (m_pSecondBar)
        step = std::max(step, m_pSecondBar->GetResizeStep());
    if (m_pFirstChild)
        step = m_pFirstChild->GetResizeStep();
    if (m_pSecondChild) {
        const int second = m_pSecondChild->GetResizeStep();
        if (second >= step)
            step = second;
    }
    return step;
}

// ---- Layout ----

CWnd* CZYSPBarContainer::DockSite() const
{
    return m_pManager ? m_pManager->GetDockSite() : nullptr;
}

int CZYSPBarContainer::StoredPercent(BOOL firstPart) const
{
    int percent = 50;
    if (const CZYSPDockingControlBar* bar = GetBar(firstPart))
        percent = bar->GetLastPercentInContainer();
    else if (const CZYSPBarContainer* child = GetContainer(firstPart))
        percent = child->GetPercent();
    // A part that stood alone is recorded with 100. Taken literally, 0 or 100 would leave one side
    // without room when the split is made again, so both are read as half.
    return (percent == 0 || percent == 100) ? 50 : percent;
}

void CZYSPBarContainer::PlacePart(BOOL firstPart, CRect rect, int percent, HDWP& hdwp, BOOL redraw)
{
    if (CZYSPDockingControlBar* bar = GetBar(firstPart)) {
        // The handle is replaced by the result of each move, since deferring a move may hand back
        // a different one and the old one is then no longer valid.
        hdwp = bar->MoveWindow(rect, redraw, hdwp);
        bar->SetLastPercentInContainer(percent);
    }
    if (CZYSPBarContainer* child = GetContainer(firstPart)) {
        child->ResizeContainer(rect, hdwp, redraw);
        child->SetPercent(percent);
    }
}

// Measures the split from the windows as they stand. A stored value of -1 says that the live sizes
// can be relied on; another value is the first part's percentage to use instead, as when one part
// still covers the whole node because the other has only just been shown.
CZYSPBarContainer::Share CZYSPBarContainer::CurrentShare() const
{
    const BOOL stacked = IsSliderHorz();
    CRect current;
    GetWindowRect(current, FALSE);
    const CRect first = PartRect(TRUE);
    const CRect second = PartRect(FALSE);
    Share share;
    share.current = Extent(current, stacked);
    const int c = share.current;
    int f = Extent(first, stacked);
    const int s = Extent(second, stacked);
    // Both parts have a size and fit side by side within the node, so what is on the screen is the
    // split.
    if (f + s <= c && !first.IsRectEmpty() && !second.IsRectEmpty()) {
        share.stored = -1;
    } else if (f == c) {
        // The second part has just reappeared: it gets its stored share back.
        const int q = StoredPercent(FALSE);
        // With 400 pixels and a stored second share of 25, the first part gets 400 - 100 = 300 and
        // the stored first share becomes 75.
        f = c - c * q / 100;
        share.stored = 100 - q;
    } else if (s == c) {
        // The mirror case: the second part fills the node and the first one has reappeared. With
        // 400 pixels and a stored share of 30 the first part gets 120.
        share.stored = StoredPercent(TRUE);
        f = c * share.stored / 100;
    } else {
        share.stored = stacked ? 50 : -1;
    }
    share.first = f;
    // A node with no extent has no ratio; half stands in for it and the division by zero is
    // avoided.
    share.ratio = c != 0 ? static_cast<double>(f) / c * 100.0 : 50.0;
    // Only the ratio is corrected, as a share of 0 or 100 would leave one part with nothing. The
    // measured pixels in first stay as they are.
    if (share.ratio == 100.0 || share.ratio == 0.0)
        share.ratio = 50.0;
    return share;
}

void CZYSPBarContainer::ResizeContainer(CRect rect, HDWP& hdwp, BOOL redraw)
{
    // In an auto-hide tree presence means holding a bar, visible or not, so the split is laid out
    // even while its panes are hidden.
    const BOOL autoHide = IsAutoHideTree();
    const BOOL firstPresent = autoHide ? !IsPartEmpty(TRUE, FALSE) : IsPartVisible(TRUE);
    const BOOL secondPresent = autoHide ? !IsPartEmpty(FALSE, FALSE) : IsPartVisible(FALSE);
    if (!firstPresent && !secondPresent)
        return;
    // A lone part takes the whole rectangle, and its own stored percentage is not touched, so the
    // earlier split can be restored when the other part returns.
    if (!firstPresent || !secondPresent) {
        // The flag doubles as the choice of part: if only the second is present, firstPresent is
        // FALSE and selects the second.
        if (CZYSPDockingControlBar* bar = GetBar(firstPresent))
            hdwp = bar->MoveWindow(rect, redraw, hdwp);
        if (CZYSPBarContainer* child = GetContainer(firstPresent))
            child->ResizeContainer(rect, hdwp, redraw);
        return;
    }

    const BOOL stacked = IsSliderHorz();
    const Share share = CurrentShare();
    const int c = share.current;
    const int f = share.first;
    const int p = share.stored;
    double r = share.ratio;
    // Kept as the layout has always done it: a growing node gives its first
    // part the second part's share of the growth (100 - r), a shrinking one
    // takes the first part's own share (r). A first part at 25 per cent thus
    // gains 75 of 100 new pixels but loses only 25 of 100.
    const int delta = Extent(rect, stacked) - c;
    int newFirst = f;
    if (delta > 0)
        newFirst = f + static_cast<int>(std::trunc((100.0 - r) * delta / 100.0));
    else if (delta < 0)
        newFirst = f + static_cast<int>(std::trunc(r * delta / 100.0));
    else if (p != -1)
        r = p;

    // A node without a slider still leaves a gap of the default slider width between its parts.
    const int thickness = m_pSlider ? m_pSlider->GetThickness() : CZYSPBarContainerManager::m_nSliderWidth;
    // All three start as the whole rectangle, so only the edges at the slider have to be cut.
    // Stacked, with rect.top 10, newFirst 175 and thickness 4, the first part ends at 185, the
    // slider at 189, and the second part runs from 189 to the bottom.
    CRect firstRect = rect;
    CRect sliderRect = rect;
    CRect secondRect = rect;
    if (stacked) {
        firstRect.bottom = rect.top + newFirst;
        sliderRect.top = firstRect.bottom;
        sliderRect.bottom = sliderRect.top + thickness;
        secondRect.top = sliderRect.bottom;
    } else {
        firstRect.right = rect.left + newFirst;
        sliderRect.left = firstRect.right;
        sliderRect.right = sliderRect.left + thickness;
        secondRect.left = sliderRect.right;
    }
    // Rounding once and giving the second part the remainder keeps the sum at 100: a ratio of 33.3
    // is recorded as 33 and 67.
    const int percent = static_cast<int>(std::trunc(r));
    PlacePart(TRUE, firstRect, percent, hdwp, redraw);
    PlacePart(FALSE, secondRect, 100 - percent, hdwp, redraw);
    // A hidden slider stays where it is; UpdateSliderVisibility decides whether it shows.
    if (m_pSlider && m_pSlider->GetSafeHwnd() && (m_pSlider->GetStyle() & WS_VISIBLE))
        hdwp = m_pSlider->MoveWindow(sliderRect, TRUE, hdwp);
}

// Records the present split in the bars and child nodes without moving a window. It has to run
// while both parts still show, because once one is hidden its share can no longer be measured.
void CZYSPBarContainer::CalcRecentBarPercent()
{
    if (m_pFirstChild)
        m_pFirstChild->CalcRecentBarPercent();
    if (m_pSecondChild)
        m_pSecondChild->CalcRecentBarPercent();

    const BOOL firstPresent = IsPartVisible(TRUE);
    const BOOL secondPresent = IsPartVisible(FALSE);
    if (firstPresent != secondPresent) {
        // The lone part is marked 100, which StoredPercent later reads as half. The hidden part
        // keeps its earlier number, and that is the one that can bring the old split back.
        if (CZYSPDockingControlBar* bar = GetBar(firstPresent))
            bar->SetLastPercentInContainer(100);
        if (CZYSPBarContainer* child = GetContainer(firstPresent))
            child->SetPercent(100);
        return;
    }
    if (!firstPresent)
        return;
    const Share share = CurrentShare();
    // The stored share wins when there is one: a part that still covers the whole node says
    // nothing about how the room is to be divided.
    const double r = share.stored != -1 ? share.stored : share.ratio;
    const int percent = static_cast<int>(std::trunc(r));
    if (m_pFirstBar)
        m_pFirstBar->SetLastPercentInContainer(percent);
    if (m_pFirstChild)
        m_pFirstChild->SetPercent(percent);
    if (m_pSecondBar)
        m_pSecondBar->SetLastPercentInContainer(100 - percent);
    if (m_pSecondChild)
        m_pSecondChild->SetPercent(100 - percent);
}

// ---- Moving parts ----

namespace {

// The three rectangles of a node along its split (dock-site coordinates).
struct Parts {
    CRect first;
    CRect slider;
    CRect second;
};

} // namespace

// Windows are measured in screen coordinates but child windows are placed in their parent's client
// coordinates, so a measured rectangle is converted before it is used for a move. Without a dock
// site window it comes back unchanged.
static CRect ToDockSite(CWnd* dockSite, CRect rect)
{
    if (dockSite && dockSite->GetSafeHwnd())
        dockSite->ScreenToClient(&rect);
    return rect;
}

// An empty rectangle stands for a part that is absent or has no room, and nothing is moved. Unlike
// PlacePart this leaves the percentages of the parts passed in alone; CalcRecentBarPercent can
// record them afterwards.
static void PlaceWithoutPercent(CZYSPDockingControlBar* bar, CZYSPBarContainer* child, CRect rect, HDWP& hdwp)
{
    if (rect.IsRectEmpty())
        return;
    if (bar)
        hdwp = bar->MoveWindow(rect, TRUE, hdwp);
    if (child)
        child->ResizeContainer(rect, hdwp, TRUE);
}

// Moves the border between the parts and answers the offset that was really applied. The slider
// window is not moved here, so a caller has to shift it by the answer and not by the offset it
// asked for.
int CZYSPBarContainer::OnMoveInternalSlider(int offset, HDWP& hdwp)
{
    if (!m_pSlider)
        return 0;
    const BOOL stacked = IsSliderHorz();
    CWnd* dockSite = DockSite();
    CRect first = ToDockSite(dockSite, PartRect(TRUE));
    CRect second = ToDockSite(dockSite, PartRect(FALSE));
    CSize minFirst, minSecond;
    GetMinSizeFirst(minFirst);
    GetMinSizeSecond(minSecond);
    const int f = Extent(first, stacked);
    const int s = Extent(second, stacked);
    // Neither part may go below its minimum. With a first part of 100 and a minimum of 60, an
    // offset of -70 becomes -40; with a second part of 200 and a minimum of 50, at most +150 is
    // allowed. The second limit is applied last and wins if both cannot be met.
    offset = std::max(offset, static_cast<int>(stacked ? minFirst.cy : minFirst.cx) - f);
    offset = std::min(offset, s - static_cast<int>(stacked ? minSecond.cy : minSecond.cx));
    if (stacked) {
        first.bottom += offset;
        second.top += offset;
    } else {
        first.right += offset;
        second.left += offset;
    }
    PlaceWithoutPercent(m_pFirstBar, m_pFirstChild, first, hdwp);
    PlaceWithoutPercent(m_pSecondBar, m_pSecondChild, second, hdwp);
    return offset;
}

void CZYSPBarContainer::ResizePartOfContainer(int offset, BOOL firstPart, HDWP& hdwp)
{
    // The part grows toward the slider; the other part gives the room.
    const int moved = OnMoveInternalSlider(firstPart ? offset : -offset, hdwp);
    if (m_pSlider && m_pSlider->GetSafeHwnd()) {
        CRect rect = ToDockSite(DockSite(), ScreenRectOf(m_pSlider));
        // The slider follows the limited offset; with the requested one it would leave the border
        // as soon as a minimum cut the move short.
        rect.OffsetRect(IsSliderHorz() ? CPoint(0, moved) : CPoint(moved, 0));
        hdwp = m_pSlider->MoveWindow(rect, TRUE, hdwp);
    }
}

// A positive delta makes the node larger and a negative one smaller, whichever edge moves. The
// answer is the change after the limit, 0 when nothing could be done.
int CZYSPBarContainer::StretchContainer(int delta, BOOL horizontal, BOOL secondEdge, BOOL moveSlider, HDWP& hdwp)
{
    CWnd* dockSite = DockSite();
    CRect rect;
    GetWindowRect(rect, FALSE);
    rect = ToDockSite(dockSite, rect);
    CSize minSize;
    GetMinSize(minSize);
    const int extent = horizontal ? rect.Width() : rect.Height();
    // Only shrinking is limited. A width of 200 with a minimum of 150 turns -80 into -50, while
    // growth passes through unchanged.
    delta = std::max(delta, static_cast<int>(horizontal ? minSize.cx : minSize.cy) - extent);
    if (delta == 0)
        return 0;

    // Only the part at the moving edge changes when the stretch crosses the
    // slider; along the slider both parts and the slider change.
    const BOOL crossesSlider = m_pSlider && (IsSliderHorz() != horizontal);
    // Growing at the first edge means moving left or up, hence the minus sign: a left edge at 50
    // with a delta of 10 goes to 40.
    auto stretch = [&](CRect& r) {
        if (horizontal)
            (secondEdge ? r.right : r.left) += secondEdge ? delta : -delta;
        else
            (secondEdge ? r.bottom : r.top) += secondEdge ? delta : -delta;
    };
    CRect first = ToDockSite(dockSite, PartRect(TRUE));
    CRect second = ToDockSite(dockSite, PartRect(FALSE));
    CRect slider = m_pSlider && m_pSlider->GetSafeHwnd() ? ToDockSite(dockSite, ScreenRectOf(m_pSlider)) : CRect();
    const BOOL firstShown = !first.IsRectEmpty();
    const BOOL secondShown = !second.IsRectEmpty();
    if (crossesSlider && firstShown && secondShown) {
        if (secondEdge)
            stretch(second);
        else
            stretch(first);
    } else {
        // A lone part also ends up here and takes the whole change, whichever edge moves.
        if (firstShown)
            stretch(first);
        if (secondShown)
            stretch(second);
        if (!slider.IsRectEmpty())
            stretch(slider);
    }
    PlaceWithoutPercent(m_pFirstBar, m_pFirstChild, first, hdwp);
    PlaceWithoutPercent(m_pSecondBar, m_pSecondChild, second, hdwp);
    if (moveSlider && !slider.IsRectEmpty() && (m_pSlider->GetStyle() & WS_VISIBLE))
        hdwp = m_pSlider->MoveWindow(slider, TRUE, hdwp);
    return delta;
}

// Shifts the node without resizing its windows. The position in at starts at the new corner and is
// carried along the split, over the first part, the slider and the second part, so the three must
// be moved in that order.
void CZYSPBarContainer::Move(CPoint topLeft)
{
    CWnd* dockSite = DockSite();
    const BOOL stacked = IsSliderHorz();
    CPoint at = topLeft;
    HDWP none = nullptr;
    auto advance = [&](const CRect& placed) {
        if (stacked)
            at.y = placed.bottom;
        else
            at.x = placed.right;
    };
    auto movePart = [&](BOOL firstPart) {
        if (CZYSPDockingControlBar* bar = GetBar(firstPart); bar && bar->GetSafeHwnd()) {
            CRect rect = ToDockSite(dockSite, ScreenRectOf(bar));
            rect.OffsetRect(at - rect.TopLeft());
            bar->MoveWindow(rect, TRUE, none);
            advance(rect);
        }
        if (CZYSPBarContainer* child = GetContainer(firstPart)) {
            CRect rect;
            // Measured before the child moves, because moving changes the windows it is read from.
            // Hidden bars are included since they are moved as well, and the shifted copy tells
            // where the child ends.
            child->GetWindowRect(rect, TRUE);
            child->Move(at);
            rect = ToDockSite(dockSite, rect);
            rect.OffsetRect(at - rect.TopLeft());
            advance(rect);
        }
    };
    movePart(TRUE);
    if (m_pSlider && m_pSlider->GetSafeHwnd()) {
        CRect rect = ToDockSite(dockSite, ScreenRectOf(m_pSlider));
        rect.OffsetRect(at - rect.TopLeft());
        m_pSlider->MoveWindow(rect, TRUE, none);
        advance(rect);
    }
    movePart(FALSE);
}

void CZYSPBarContainer::OnShowBar(CZYSPDockingControlBar* bar, BOOL show)
{
    // Only hiding is handled: the other part then takes over the room of both.
    if (show || !bar)
        return;
    CRect whole;
    // Hidden bars are included because the pane may already be hidden at this point. Without it
    // the union could be just the other part, which would then not grow.
    GetWindowRect(whole, TRUE);
    whole = ToDockSite(DockSite(), whole);
    const BOOL firstPart = bar == m_pFirstBar;
    HDWP none = nullptr;
    if (CZYSPDockingControlBar* other = GetBar(!firstPart))
        other->MoveWindow(whole, TRUE, none);
    else if (CZYSPBarContainer* child = GetContainer(!firstPart))
        child->ResizeContainer(whole, none, TRUE);
}

// ---- Removing panes ----

BOOL CZYSPBarContainer::RemoveBar(CZYSPDockingControlBar* bar)
{
    BOOL firstPart = TRUE;
    // Find checks one kind of slot per walk, so first and second slots are searched in turn. The
    // walk that succeeds also tells DeleteBar which slot to clear; FALSE means the bar is not in
    // this subtree.
    CZYSPBarContainer* node = Find(bar, firstBarKind);
    if (!node) {
        node = Find(bar, secondBarKind);
        firstPart = FALSE;
    }
    if (!node)
        return FALSE;
    node->DeleteBar(bar, firstPart);
    return TRUE;
}

void CZYSPBarContainer::DeleteBar(CZYSPDockingControlBar* bar, BOOL firstPart)
{
    // The slot must still hold this very bar, or a different pane would be dropped from the tree.
    if (!bar || GetBar(firstPart) != bar)
        return;
    HDWP hdwp = ::BeginDeferWindowPos(10);
    const BOOL stacked = IsSliderHorz();
    const CRect barRect = ScreenRectOf(bar);
    // The room given up is the pane plus the slider that is no longer needed: a pane 150 high and
    // a horizontal slider of 4 free 154.
    const int freed = m_pSlider ? m_pSlider->GetThickness() + Extent(barRect, stacked) : 0;

    if (CZYSPDockingControlBar* other = GetBar(!firstPart)) {
        CRect whole;
        // The slot is cleared only further down, so the union still covers the leaving pane's
        // room. Cleared first, it would shrink to the other bar.
        GetWindowRect(whole, TRUE);
        CSize change;
        other->ResizeBar(change, whole, FALSE);
    } else if (CZYSPBarContainer* child = GetContainer(!firstPart); child && !child->IsEmpty()) {
        // The other side grows into the freed room, toward the removed pane.
        child->StretchContainer(freed, !stacked, !firstPart, TRUE, hdwp);
    }
    // With nothing left here the emptied part waits for the next layout of
    // the tree, which gives the ancestor's other part the room.
    SetBar(nullptr, firstPart);
    if (!m_pSlider) {
        m_pFirstBar = nullptr;
        m_pSecondBar = nullptr;
    }
    // Opening the batch or deferring a move into it can fail and leave a null handle; there is
    // then nothing to end.
    if (hdwp)
        ::EndDeferWindowPos(hdwp);
}

void CZYSPBarContainer::StoreRecentDockInfo(CZYSPDockingControlBar* bar)
{
    if (!bar)
        return;
    CZYSPSlider* slider = bar->GetDefaultSlider();
    // A pane in auto-hide mode and outside a miniframe keeps the place that was recorded before.
    if (slider && slider->IsAutoHideMode() && !bar->GetParentMiniFrame(TRUE))
        return;
    bar->GetRecentDockInfo().Part(TRUE).StoreDockInfo(this, bar, nullptr, bar->GetLastPercentInContainer());
}

// ---- Putting a pane back ----

CZYSPBaseControlBar* CZYSPBarContainer::AddRecentBar(CZYSPDockingControlBar* bar)
{
    // Answers what holds the slot in the end: the bar itself, or the tabbed pane that joins it
    // with the pane already there. A caller must go on with the answer and not with the bar it
    // passed in.
    if (!bar)
        return nullptr;
    CWnd* dockSite = DockSite();
    // A dock site that is not a miniframe counts as docked. The flag selects which of the pane's
    // remembered places is read: rectangle, side and percentage.
    const BOOL docked = !ZYSPIsKindOfClassNamed(dockSite, "CZYSPMiniFrameWnd");
    CZYSPRecentDockInfo& info = bar->GetRecentDockInfo();
    CRect rect = info.GetRecentRect(docked);
    const BOOL firstPart = info.IsRecentFirstPart(docked);
    int percent = info.GetRecentPercent(docked);
    if (percent == 0 || percent == 100)
        percent = 50;
    const CSize minSize = bar->GetMinSize();
    // The remembered size is raised to the minimum, so a pane stored very small comes back usable.
    rect.right = rect.left + std::max(static_cast<int>(rect.Width()), static_cast<int>(minSize.cx));
    rect.bottom = rect.top + std::max(static_cast<int>(rect.Height()), static_cast<int>(minSize.cy));

    // Has to be asked before the bar is put into its slot, since afterwards the node is no longer
    // empty.
    const BOOL wasEmpty = IsEmpty();
    const BOOL stacked = IsSliderHorz();
    const int thickness = m_pSlider ? m_pSlider->GetThickness() : CZYSPBarContainerManager::m_nSliderWidth;
    CRect node;
    GetWindowRect(node, FALSE);
    node = ToDockSite(dockSite, node);
    if (!wasEmpty && m_pSlider) {
        // In a node of 400 a first part at 30 per cent gets 120, counted from the near edge. A
        // second part at 30 per cent gets 400 - 280 - 4 = 116 with a slider of 4, counted from the
        // far edge, so the slider's room comes out of the returning second pane.
        const int c = Extent(node, stacked);
        rect = node;
        if (firstPart) {
            const int extent = c * percent / 100;
            (stacked ? rect.bottom : rect.right) = (stacked ? node.top : node.left) + extent;
        } else {
            const int extent = c - c * (100 - percent) / 100 - thickness;
            (stacked ? rect.top : rect.left) = (stacked ? node.bottom : node.right) - extent;
        }
    }
    HDWP hdwp = ::BeginDeferWindowPos(10);
    hdwp = bar->MoveWindow(rect, TRUE, hdwp);

    CZYSPBaseControlBar* result = bar;
    if (CZYSPBarContainer* child = GetContainer(firstPart)) {
        result = child->AddRecentBar(bar);
    } else if (CZYSPDockingControlBar* there = GetBar(firstPart)) {
        // The pane already there takes this one as a tab; the tabbed pane
        // takes its slot.
        CZYSPDockingControlBar* tabbed = nullptr;
        bar->AttachToTabbedBar(there, 2, TRUE, &tabbed);
        result = tabbed;
    } else {
        SetBar(bar, firstPart);
        CZYSPDockingControlBar* otherBar = GetBar(!firstPart);
        CZYSPBarContainer* otherChild = GetContainer(!firstPart);
        // A child node without bars does not count as holding the other side, so no room is set
        // aside for it.
        const BOOL otherHolds = otherBar || (otherChild && !otherChild->IsEmpty());
        if (otherHolds && m_pSlider && m_pSlider->GetSafeHwnd()) {
            // Slider and other part are fitted around the pane. If it takes 0 to 120 as the first
            // part, a slider of 4 gets 120 to 124 and the other part starts at 124; as the second
            // part the same is done from its near edge backwards.
            CRect other = node;
            CRect slider = node;
            if (firstPart) {
                (stacked ? slider.top : slider.left) = stacked ? rect.bottom : rect.right;
                (stacked ? slider.bottom : slider.right) = (stacked ? slider.top : slider.left) + thickness;
                (stacked ? other.top : other.left) = stacked ? slider.bottom : slider.right;
            } else {
                (stacked ? slider.bottom : slider.right) = stacked ? rect.top : rect.left;
                (stacked ? slider.top : slider.left) = (stacked ? slider.bottom : slider.right) - thickness;
                (stacked ? other.bottom : other.right) = stacked ? slider.top : slider.left;
            }
            PlaceWithoutPercent(otherBar, otherChild, other, hdwp);
            hdwp = m_pSlider->MoveWindow(slider, TRUE, hdwp);
        } else if (m_pSlider && m_pSlider->GetSafeHwnd()) {
            // With nothing on the other side there is nothing to divide.
            m_pSlider->ShowWindow(SW_HIDE);
        }
    }

    if (wasEmpty && result == bar) {
        // The nearest ancestor that holds something makes room for the pane.
        CZYSPBarContainer* child = this;
        for (CZYSPBarContainer* ancestor = m_pParent; ancestor; child = ancestor, ancestor = ancestor->m_pParent) {
            const BOOL onFirst = ancestor->m_pFirstChild == child;
            // A level whose other side holds nothing has no room to give, so the search goes on
            // upward. It ends at the first level that does, and outer levels keep their split.
            if (ancestor->IsPartEmpty(!onFirst, FALSE))
                continue;
            // The side with the pane is asked to grow by the pane's extent plus a slider: 120 and
            // 4 ask for 124. The other part's minimum may cut this down.
            if (ancestor->m_pSlider)
                ancestor->ResizePartOfContainer(Extent(rect, ancestor->IsSliderHorz()) + thickness, onFirst, hdwp);
            break;
        }
    }
    if (hdwp)
        ::EndDeferWindowPos(hdwp);
    return result;
}

// Builds a second tree of the same shape and moves the visible bars and sliders into it instead of
// sharing them. Hidden bars and sliders stay in this tree, so a window belongs to one of the two
// and not to both.
CZYSPBarContainer* CZYSPBarContainer::Copy(CZYSPBarContainer* newParent)
{
    CZYSPBarContainer* copy = m_pManager ? m_pManager->NewContainer() : new CZYSPBarContainer;
    copy->m_pManager = m_pManager;
    copy->m_pParent = newParent;
    copy->m_nPercent = m_nPercent;
    copy->m_bSavedSliderHorz = IsSliderHorz();
    for (BOOL firstPart : {TRUE, FALSE}) {
        // A reference to the member, so that clearing it below empties this node's slot.
        CZYSPDockingControlBar*& bar = firstPart ? m_pFirstBar : m_pSecondBar;
        if (bar && bar->GetSafeHwnd() && (bar->GetStyle() & WS_VISIBLE)) {
            copy->SetBar(bar, firstPart);
            bar = nullptr;
        }
        if (CZYSPBarContainer* child = GetContainer(firstPart))
            copy->SetContainer(child->Copy(copy), firstPart);
    }
    if (m_pSlider && m_pSlider->GetSafeHwnd() && (m_pSlider->GetStyle() & WS_VISIBLE)) {
        // The source keeps what it needs to make a slider again.
        m_dwSavedSliderStyle = m_pSlider->GetSliderStyle();
        // A client rectangle starts at 0, 0, so this keeps the slider's size and not its place.
        m_pSlider->GetClientRect(&m_rectSavedSliderRect);
        m_bSavedSliderHorz = m_pSlider->IsHorizontal();
        copy->m_pSlider = m_pSlider;
        m_pSlider = nullptr;
    }
    return copy;
}

void CZYSPBarContainer::RestoreSlider()
{
    // A style of zero means that Copy has saved nothing. A slider that is still here is kept.
    if (m_pSlider || !m_dwSavedSliderStyle || !m_pManager)
        return;
    CRect rect = m_rectSavedSliderRect;
    m_pSlider = m_pManager->CreateSlider(rect, m_dwSavedSliderStyle);
}

// ---- The tree ----

CZYSPBarContainer* CZYSPBarContainer::Find(const CObject* object, Kind kind)
{
    // Searches this node, then the whole first subtree, then the second. The object is only
    // compared by address, and kind decides with which pointer; a null object matches no slot, as
    // an empty slot is passed over.
    switch (kind) {
    case firstBarKind:
        if (m_pFirstBar && m_pFirstBar == object)
            return this;
        break;
    case secondBarKind:
        if (m_pSecondBar && m_pSecondBar == object)
            return this;
        break;
    case sliderKind:
        if (m_pSlider && m_pSlider == object)
            return this;
        break;
    case containerKind:
        if (this == object)
            return this;
        break;
    }
    for (CZYSPBarContainer* child : {m_pFirstChild, m_pSecondChild}) {
        if (child) {
            if (CZYSPBarContainer* found = child->Find(object, kind))
                return found;
        }
    }
    return nullptr;
}

// Only the pointer changes: the bar that was there is neither moved nor destroyed.
void CZYSPBarContainer::SetBar(CZYSPDockingControlBar* bar, BOOL firstPart)
{
    (firstPart ? m_pFirstBar : m_pSecondBar) = bar;
}

// Sets the child's parent link too, on which GetRoot, AddRecentBar and ReleaseEmptyNode depend.
// The former child is not deleted, so a caller that replaces one has to take care of it.
void CZYSPBarContainer::SetContainer(CZYSPBarContainer* child, BOOL firstPart)
{
    (firstPart ? m_pFirstChild : m_pSecondChild) = child;
    if (child)
        child->m_pParent = this;
}

CZYSPBarContainer* CZYSPBarContainer::GetRoot()
{
    CZYSPBarContainer* node = this;
    while (node->m_pParent)
        node = node->m_pParent;
    return node;
}

void CZYSPBarContainer::UpdateSliderVisibility()
{
    if (m_pFirstChild)
        m_pFirstChild->UpdateSliderVisibility();
    if (m_pSecondChild)
        m_pSecondChild->UpdateSliderVisibility();
    if (m_pSlider && m_pSlider->GetSafeHwnd()) {
        // The slider shows only between two visible parts, and showing it does not take the
        // activation away from the current window.
        const BOOL show = IsPartVisible(TRUE) && IsPartVisible(FALSE);
        m_pSlider->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
}

// ---- Emptied nodes ----

void CZYSPBarContainer::Release()
{
    const int before = m_nRefCount--;
    // The test uses the count from before the decrement, so 1 means that the last reference has
    // just gone.
    if (before <= 1) {
        // The node may delete itself in the next call. The manager is fetched first, and no member
        // may be touched afterwards.
        CZYSPBarContainerManager* manager = m_pManager;
        if (ReleaseEmptyNode() == notifyManager && manager)
            manager->NotifyEmpty();
    }
}

void CZYSPBarContainer::ReleaseEmptyNodes()
{
    // The tree may lose its default slider, and with it this node, when it
    // is told; that is done last, once the walk is over.
    CZYSPBarContainerManager* manager = m_pManager;
    if (ReleaseEmptyNodesWalk() && manager)
        manager->NotifyEmpty();
}

// Children are handled before their node, so a chain of emptied nodes folds in a single walk: once
// a leaf has gone, its parent's slot is already null when the parent is examined.
BOOL CZYSPBarContainer::ReleaseEmptyNodesWalk()
{
    BOOL notify = FALSE;
    // A child may delete itself; take both before walking.
    CZYSPBarContainer* children[] = {m_pFirstChild, m_pSecondChild};
    for (CZYSPBarContainer* child : children) {
        if (child && child->ReleaseEmptyNodesWalk())
            notify = TRUE;
    }
    if (ReleaseEmptyNode() == notifyManager)
        notify = TRUE;
    return notify;
}

CZYSPBarContainer::ReleaseResult CZYSPBarContainer::ReleaseEmptyNode()
{
    const int items = (m_pFirstBar != nullptr) + (m_pSecondBar != nullptr) + (m_pFirstChild != nullptr) +
                      (m_pSecondChild != nullptr);
    // Two items make a real split, and a referenced node is still in use; both stay. A child node
    // counts as an item even if it is empty itself.
    if (items > 1 || m_nRefCount > 0)
        return kept;
    const BOOL ownSlider = !m_pSlider || !m_pSlider->IsDefault();
    // The root, its direct children and a node with the default slider are not folded away; the
    // caller tells the manager instead.
    if (!ownSlider || !m_pParent || !m_pParent->m_pParent)
        return notifyManager;
    CZYSPBarContainer* parent = m_pParent;
    const BOOL firstPart = parent->m_pFirstChild == this;
    (firstPart ? parent->m_pFirstChild : parent->m_pSecondChild) = nullptr;
    // The one item left moves up into the slot this node had in its parent. A node that held only
    // bar A as a first part's child leaves A itself as the parent's first bar.
    if (m_pFirstBar || m_pSecondBar) {
        parent->SetBar(m_pFirstBar ? m_pFirstBar : m_pSecondBar, firstPart);
    } else if (CZYSPBarContainer* child = m_pFirstChild ? m_pFirstChild : m_pSecondChild) {
        parent->SetContainer(child, firstPart);
    }
    // The child now belongs to the parent. If the pointer stayed, the destructor would delete it
    // along with this node.
    m_pFirstChild = m_pSecondChild = nullptr;
    if (m_pSlider && m_pManager)
        m_pManager->RemoveSlider(m_pSlider);
    delete this;
    return deleted;
}

int CZYSPBarContainer::GetNodeCount() const
{
    int count = 1;
    for (const CZYSPBarContainer* child : {m_pFirstChild, m_pSecondChild}) {
        if (child)
            count += child->GetNodeCount();
    }
    return count;
}

int CZYSPBarContainer::GetTotalRefCount() const
{
    int count = m_nRefCount;
    for (const CZYSPBarContainer* child : {m_pFirstChild, m_pSecondChild}) {
        if (child)
            count += child->GetTotalRefCount();
    }
    return count;
}

// Each child's destructor does the same for its own children, so the whole subtree goes.
void CZYSPBarContainer::DeleteChildren()
{
    delete m_pFirstChild;
    delete m_pSecondChild;
    m_pFirstChild = m_pSecondChild = nullptr;
}

// ---- Loading ----

BOOL CZYSPBarContainer::SetBarByID(int id, CZYSPDockingControlBar* bar)
{
    // The first free slot with this ID takes the bar, first bar before second and the node before
    // its children. Since filled slots are passed over, a second call with the same ID goes on to
    // the next match. StorePart writes 0 for no pane, so a bar with ID 0 would land in a slot that
    // was stored empty.
    if (m_nSavedLeftBarID == id && !m_pFirstBar) {
        m_pFirstBar = bar;
        return TRUE;
    }
    if (m_nSavedRightBarID == id && !m_pSecondBar) {
        m_pSecondBar = bar;
        return TRUE;
    }
    for (CZYSPBarContainer* child : {m_pFirstChild, m_pSecondChild}) {
        if (child && child->SetBarByID(id, bar))
            return TRUE;
    }
    return FALSE;
}

// Clears slots whose bar has no window, throughout the subtree. The bar objects are not deleted.
void CZYSPBarContainer::RemoveInvalidBars()
{
    for (CZYSPDockingControlBar** bar : {&m_pFirstBar, &m_pSecondBar}) {
        if (*bar && !(*bar)->GetSafeHwnd())
            *bar = nullptr;
    }
    for (CZYSPBarContainer* child : {m_pFirstChild, m_pSecondChild}) {
        if (child)
            child->RemoveInvalidBars();
    }
}

void CZYSPBarContainer::StorePart(CArchive& ar, CZYSPDockingControlBar* bar)
{
    // The control ID is all that is stored for a plain pane. 0 stands for no pane, and -1
    // announces the longer record of a tabbed pane.
    const LONG id = bar ? bar->GetDlgCtrlID() : 0;
    auto* tabbed = DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, bar);
    if (id != -1 || !tabbed || tabbed->GetTabsNum() == 0) {
        // A tabbed pane without tabs is stored as no pane, so that the
        // record stays readable.
        ar << (id == -1 ? static_cast<LONG>(0) : id);
        return;
    }
    // LoadPart reads the marker, tab IDs, object, style and tab window in exactly this order, so a
    // change here needs the same change there.
    ar << static_cast<LONG>(-1);
    tabbed->SaveSiblingBarIDs(ar);
    ar << static_cast<const CObject*>(tabbed);
    ar << static_cast<LONG>(tabbed->GetStyle());
    tabbed->SerializeTabWindow(ar);
}

int CZYSPBarContainer::LoadPart(CArchive& ar, BOOL firstPart)
{
    LONG id = 0;
    ar >> id;
    // A plain pane is not made here; its ID goes back to the caller and waits for SetBarByID.
    if (id != -1)
        return id;
    CList<UINT, UINT>& tabIDs = firstPart ? m_lstFirstTabIDs : m_lstSecondTabIDs;
    tabIDs.RemoveAll();
    LONG count = 0;
    ar >> count;
    // StorePart does not write this record for a pane without tabs, so a count of zero or less
    // shows a damaged archive.
    if (count <= 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (LONG i = 0; i < count; ++i) {
        LONG tabID = 0;
        ar >> tabID;
        tabIDs.AddTail(static_cast<UINT>(tabID));
    }
    // Only a tabbed pane may come out of the record: any other class fails
    // the load before an object of it is made.
    CObject* object = ar.ReadObject(RUNTIME_CLASS(CZYSPBaseTabbedBar));
    // Holds the object while the steps below can still throw, so that a failed load does not leak
    // it.
    std::unique_ptr<CObject> owned(object);
    auto* tabbed = DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, object);
    LONG style = 0;
    ar >> style;
    CWnd* dockSite = DockSite();
    if (!tabbed || !dockSite)
        AfxThrowArchiveException(CArchiveException::genericException);
    // The archive made the object: its window owns it from now on.
    tabbed->SetAutoDestroy(TRUE);
    if (!tabbed->Create(L"", dockSite, tabbed->GetRestoredDockedRect(), TRUE, static_cast<UINT>(-1),
                        static_cast<DWORD>(style), 0x20, ZYSP_PANE_STYLE))
        AfxThrowArchiveException(CArchiveException::genericException);
    owned.release();
    // The tab window's data is read only after the pane has a window of its own.
    tabbed->SerializeTabWindow(ar);
    SetBar(tabbed, firstPart);
    // The slot is already filled, so SetBarByID will pass over it.
    return -1;
}

CZYSPDockingControlBar* CZYSPBarContainer::FindTabbedBarByTabID(UINT tabID) const
{
    for (BOOL firstPart : {TRUE, FALSE}) {
        const CList<UINT, UINT>& tabIDs = firstPart ? m_lstFirstTabIDs : m_lstSecondTabIDs;
        // The lists are those read by LoadPart, so this answers for tabs named in the record and
        // not for tabs added since. A list whose slot has no bar any more is ignored.
        if (GetBar(firstPart) && tabIDs.Find(tabID))
            return GetBar(firstPart);
    }
    for (CZYSPBarContainer* child : {m_pFirstChild, m_pSecondChild}) {
        if (CZYSPDockingControlBar* found = child ? child->FindTabbedBarByTabID(tabID) : nullptr)
            return found;
    }
    return nullptr;
}

const CList<UINT, UINT>& CZYSPBarContainer::GetSavedTabIDs(BOOL firstPart) const
{
    return firstPart ? m_lstFirstTabIDs : m_lstSecondTabIDs;
}

// A node's record is its first bar, its second bar, the slider's ID with its data or just 0, and
// then for each child a 1 followed by the child's own record, or a 0. Both directions have to keep
// this order, since nothing in the record marks where a field begins.
void CZYSPBarContainer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (CZYSPDockingControlBar* bar : {m_pFirstBar, m_pSecondBar})
            StorePart(ar, bar);
        if (m_pSlider) {
            ar << static_cast<LONG>(m_pSlider->GetSliderID());
            m_pSlider->Serialize(ar);
        } else {
            ar << static_cast<LONG>(0);
        }
        for (CZYSPBarContainer* child : {m_pFirstChild, m_pSecondChild}) {
            ar << static_cast<LONG>(child ? 1 : 0);
            if (child)
                child->Serialize(ar);
        }
        return;
    }

    m_nSavedLeftBarID = LoadPart(ar, TRUE);
    m_nSavedRightBarID = LoadPart(ar, FALSE);
    LONG sliderID = 0;
    ar >> sliderID;
    if (sliderID != 0) {
        m_nSavedSliderID = sliderID;
        // The slider reads its record and creates its window; the tree
        // keeps it.
        auto* slider = new CZYSPSlider(FALSE, DockSite());
        TRY
            slider->Serialize(ar);
        // The slider is not yet known to the node or the manager, so nobody else would free it. It
        // goes the same way as in the destructor, and the exception is passed on.
        CATCH_ALL(e)
            if (slider->GetSafeHwnd())
                slider->DestroyWindow();
            else
                delete slider;
            THROW_LAST();
        END_CATCH_ALL
        if (!slider->GetSafeHwnd()) {
            delete slider;
            AfxThrowArchiveException(CArchiveException::genericException);
        }
        // Only a slider with a window gets this far; from here on the destructor looks after it.
        m_pSlider = slider;
        if (m_pManager) {
            slider->SetContainerManager(m_pManager);
            m_pManager->m_lstSliders.AddTail(slider);
        }
    }
    for (BOOL firstPart : {TRUE, FALSE}) {
        LONG hasChild = 0;
        ar >> hasChild;
        if (!hasChild)
            continue;
        CZYSPBarContainer* child = m_pManager ? m_pManager->NewContainer() : new CZYSPBarContainer;
        // Linked before its record is read: if that throws, the child is still deleted together
        // with this node.
        SetContainer(child, firstPart);
        child->Serialize(ar);
    }
}
