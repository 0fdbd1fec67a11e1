/*
 * Keeps the bars that share one row of a dock bar in order, apart from each other and inside the
 * row. A new bar's window is placed first and then passed to OnInsertControlBar, which reads the
 * list position from where the window stands. Drags run through MoveControlBar and SwapOrPush, a
 * new row length through RepositionBars, and both rely on the walks that resolve overlaps and
 * shift neighbours. Changes of height and visibility are reported to the dock bar, which owns the
 * row and may delete it. Most rectangles here are in screen coordinates and are converted just
 * before a window is moved.
 */
#include "ZYSPDockBarRow.h"

#include "ZYSPDockBar.h"

#include "classlib/FrameWnd.h"
#include "toolkit/commandbars/ZYSPControlBar.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CZYSPDockBarRow, CObject)

namespace {

constexpr UINT kMoveFlags = SWP_NOZORDER | SWP_NOACTIVATE;
// SWP_FRAMECHANGED makes the window work out its non-client area again even when its size stays
// the same.
constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
// With SWP_NOSIZE the zero width and height passed along with these flags are ignored.
constexpr UINT kKeepSizeFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
// Auto-hide toolbars of one group overlap by this much.
constexpr int kGroupOverlap = 1;

} // namespace

// The fix-up walks run over the windows while bars are placed, and over the
// saved rectangles while the row is arranged again; one walk serves both.
struct CZYSPDockBarRow::RectOps {
    // Holds a reference to the row, so an ops object must not outlive it; here each one lives for
    // a single call.
    explicit RectOps(CZYSPDockBarRow& row) : row(row) {}
    virtual ~RectOps() = default;
    virtual CRect Get(CZYSPControlBar* bar) const = 0;   // screen
    // A positive delta moves the bar towards the row's end, a negative one towards its start.
    virtual void Offset(CZYSPControlBar* bar, int delta) const = 0;
    // Answers the amount applied.
    virtual int Stretch(CZYSPControlBar* bar, int amount) const = 0;
    // The single bar that had to shrink goes to the row's start.
    virtual void PlaceAtStart(CZYSPControlBar* bar) const = 0;
    CZYSPDockBarRow& row;
};

// Works on the live windows. Get reads the window each time, so a walk sees the moves it has just
// made.
struct CZYSPDockBarRow::WindowOps : RectOps {
    using RectOps::RectOps;
    CRect Get(CZYSPControlBar* bar) const override { return row.WindowRect(bar); }
    void Offset(CZYSPControlBar* bar, int delta) const override { row.OffsetAlong(bar, delta); }
    int Stretch(CZYSPControlBar* bar, int amount) const override { return bar->StretchBarBy(amount); }
    void PlaceAtStart(CZYSPControlBar* bar) const override
    {
        // The coordinates are relative to the dock bar's client area, so the row's offset goes
        // into the direction across the row.
        const int x = row.IsHorizontal() ? 0 : row.m_nRowOffset;
        const int y = row.IsHorizontal() ? row.m_nRowOffset : 0;
        bar->SetWindowPos(nullptr, x, y, 0, 0, kKeepSizeFlags, nullptr);
    }
};

// Works on m_rectSavedDockedRect alone, so a whole arrangement can be worked out before a single
// window moves.
struct CZYSPDockBarRow::SavedOps : RectOps {
    using RectOps::RectOps;
    CRect Get(CZYSPControlBar* bar) const override { return bar->m_rectSavedDockedRect; }
    void Offset(CZYSPControlBar* bar, int delta) const override
    {
        bar->m_rectSavedDockedRect.OffsetRect(row.IsHorizontal() ? delta : 0, row.IsHorizontal() ? 0 : delta);
    }
    int Stretch(CZYSPControlBar* bar, int amount) const override { return row.StretchSavedRect(bar, amount); }
    void PlaceAtStart(CZYSPControlBar*) const override {}
};

CZYSPDockBarRow::CZYSPDockBarRow(CZYSPDockBar* dockBar, int offset, int height)
    : m_nRowHeight(height), m_nRowOffset(offset), m_pParentDockBar(dockBar)
{
    // Move later uses this alignment to shift the bars. Without a dock bar the member keeps its
    // initial value.
    if (dockBar)
        m_dwRowAlignment = dockBar->GetCurrentAlignment();
}

// ---- Helpers ----

BOOL CZYSPDockBarRow::TakesPart(const CZYSPControlBar* bar) const
{
    // With m_bIgnoreBarVisibility set, hidden bars keep their share of the row in each walk that
    // asks here.
    return m_bIgnoreBarVisibility || bar->IsVisible();
}

int CZYSPDockBarRow::IndexOf(const CZYSPControlBar* bar) const
{
    // Callers use -1 to turn away a bar that is not in this row.
    auto at = std::find(m_bars.begin(), m_bars.end(), bar);
    return at == m_bars.end() ? -1 : static_cast<int>(at - m_bars.begin());
}

CRect CZYSPDockBarRow::WindowRect(const CZYSPControlBar* bar) const
{
    CRect rect;
    bar->GetWindowRect(&rect);
    return rect;
}

CRect CZYSPDockBarRow::DesiredRect(const CZYSPControlBar* bar) const
{
    CRect rect;
    bar->GetDesiredRectOnScreen(rect);
    return rect;
}

void CZYSPDockBarRow::OffsetAlong(CZYSPControlBar* bar, int delta)
{
    if (delta == 0)
        return;
    // GetWindowRect answers in screen coordinates, but a child window is positioned in its
    // parent's client coordinates. Without the conversion the bar would jump by the parent's place
    // on the screen.
    CRect rect = WindowRect(bar);
    if (CWnd* parent = bar->GetParent())
        parent->ScreenToClient(&rect);
    rect.OffsetRect(IsHorizontal() ? delta : 0, IsHorizontal() ? 0 : delta);
    bar->SetWindowPos(nullptr, rect.left, rect.top, 0, 0, kKeepSizeFlags, nullptr);
}

void CZYSPDockBarRow::GetRectOnScreen(CRect& rect) const
{
    // The row spans the dock bar's whole window along its length and its own slice across. A
    // horizontal row with offset 26 and height 24 reaches from 26 to 50 below the dock bar's top.
    m_pParentDockBar->GetWindowRect(&rect);
    if (IsHorizontal()) {
        rect.top += m_nRowOffset;
        rect.bottom = rect.top + m_nRowHeight;
    } else {
        rect.left += m_nRowOffset;
        rect.right = rect.left + m_nRowHeight;
    }
}

void CZYSPDockBarRow::GetClientRect(CRect& rect) const
{
    CRect dock;
    m_pParentDockBar->GetClientRect(&dock);
    // The rectangle starts at 0,0 and leaves out m_nRowOffset, so it gives the row's size and not
    // its place in the dock bar.
    rect = IsHorizontal() ? CRect(0, 0, dock.Width(), m_nRowHeight) : CRect(0, 0, m_nRowHeight, dock.Height());
}

// ---- Queries ----

void CZYSPDockBarRow::GetFreeRect(CRect& rect) const
{
    GetRectOnScreen(rect);
    for (CZYSPControlBar* bar : m_bars) {
        if (!TakesPart(bar))
            continue;
        const int length = Length(WindowRect(bar));
        if (IsHorizontal())
            rect.DeflateRect(length, 0);
        else
            rect.DeflateRect(0, length);
    }
}

int CZYSPDockBarRow::GetVisibleBarCount() const
{
    return static_cast<int>(std::count_if(m_bars.begin(), m_bars.end(),
                                          [this](const CZYSPControlBar* bar) { return TakesPart(bar); }));
}

void CZYSPDockBarRow::CalcFixedLayout(CSize& size, BOOL stretch, BOOL horizontal)
{
    // A hidden row has no thickness, so it adds nothing to the dock bar, while its huge length
    // sets no limit along the row.
    if (!m_bVisible) {
        size = horizontal ? CSize(32767, 0) : CSize(0, 32767);
        return;
    }
    int along = 0;
    int across = 0;
    for (CZYSPControlBar* bar : m_bars) {
        if (!TakesPart(bar))
            continue;
        // Lengths add up and the thickest bar decides the other direction. In a horizontal row,
        // bars of 200 x 25 and 100 x 30 with an extra space of 2 give 300 x 32.
        const CSize barSize = bar->CalcFixedLayout(stretch, horizontal);
        along += horizontal ? barSize.cx : barSize.cy;
        across = std::max<int>(across, horizontal ? barSize.cy : barSize.cx);
    }
    if (m_nExtraSpace > 0)
        across += m_nExtraSpace;
    size = horizontal ? CSize(along, across) : CSize(across, along);
}

int CZYSPDockBarRow::GetAvailableLength(BOOL useDesired) const
{
    CRect row;
    GetRectOnScreen(row);
    // A negative answer is the length the bars lack. A row of 500 with bars of 300 and 250 gives
    // -50. Desired rectangles show what the bars would like to have, window rectangles what they
    // take now.
    int free = Length(row);
    for (CZYSPControlBar* bar : m_bars) {
        if (TakesPart(bar))
            free -= Length(useDesired ? DesiredRect(bar) : WindowRect(bar));
    }
    return free;
}

int CZYSPDockBarRow::AvailableLength(const RectOps& ops) const
{
    // The same sum as GetAvailableLength, but read through ops so that it also works on the saved
    // rectangles.
    CRect row;
    GetRectOnScreen(row);
    int free = Length(row);
    for (CZYSPControlBar* bar : m_bars) {
        if (TakesPart(bar))
            free -= Length(ops.Get(bar));
    }
    return free;
}

BOOL CZYSPDockBarRow::HasFullRowBar() const
{
    return std::any_of(m_bars.begin(), m_bars.end(), [](CZYSPControlBar* bar) { return !bar->AllowsRowSiblings(); });
}

int CZYSPDockBarRow::CalcMaxThickness(BOOL onlyVisible) const
{
    int thickness = 0;
    for (CZYSPControlBar* bar : m_bars) {
        // Asks the bar itself, not TakesPart, so m_bIgnoreBarVisibility has no effect on this
        // measure.
        if (onlyVisible && !bar->IsVisible())
            continue;
        const CRect rect = WindowRect(bar);
        thickness = std::max<int>(thickness, IsHorizontal() ? rect.Height() : rect.Width());
    }
    return thickness + m_nExtraSpace;
}

int CZYSPDockBarRow::GetDistanceToEdge(CZYSPControlBar* bar, BOOL fromStart) const
{
    // Without a bar, the outermost one taking part at the chosen end is measured, which gives the
    // gap between that edge and the bars. If none takes part the answer is 0.
    if (!bar) {
        for (int i = 0; i < static_cast<int>(m_bars.size()) && !bar; ++i) {
            CZYSPControlBar* candidate = m_bars[fromStart ? i : m_bars.size() - 1 - i];
            if (TakesPart(candidate))
                bar = candidate;
        }
    }
    if (!bar)
        return 0;
    CRect row;
    GetRectOnScreen(row);
    const CRect rect = WindowRect(bar);
    return fromStart ? Along(rect) - Along(row) : AlongEnd(row) - AlongEnd(rect);
}

int CZYSPDockBarRow::GetLastBarEnd() const
{
    if (m_bars.empty())
        return 0;
    CRect rect = WindowRect(m_bars.back());
    // AddControlBar uses the result as a position inside the dock bar, hence client coordinates.
    m_pParentDockBar->ScreenToClient(&rect);
    return AlongEnd(rect);
}

// ---- Adding and removing bars ----

void CZYSPDockBarRow::AddControlBar(CZYSPControlBar* bar, int, LPCRECT rect, BOOL afterLast)
{
    // The size is worked out for this row's direction before placing, as a bar coming from
    // elsewhere may have been laid out the other way.
    const CSize size = bar->CalcFixedLayout(FALSE, IsHorizontal());
    int along = 0;
    int across = m_nRowOffset;
    if (!rect || ::IsRectEmpty(rect)) {
        if (afterLast && !m_bars.empty())
            along = GetLastBarEnd();
        if (m_nExtraAlignment == 1)
            across += m_nExtraSpace;
    } else {
        CRect row;
        GetRectOnScreen(row);
        // A given rectangle is in screen coordinates, and only its start along the row counts. A
        // left edge of 340 in a row starting at 300 puts the bar at 40.
        along = Along(CRect(*rect)) - Along(row);
    }
    const int x = IsHorizontal() ? along : across;
    const int y = IsHorizontal() ? across : along;
    bar->SetWindowPos(nullptr, x, y, size.cx, size.cy, kPlaceFlags, nullptr);
    // The window must already stand in its place, because the insertion reads the list position
    // from it. The desired rectangle is updated last, after the fix-up may have moved the bar
    // again.
    OnInsertControlBar(bar);
    bar->UpdateDesiredRect();
}

void CZYSPDockBarRow::AddControlBarAt(CZYSPControlBar* bar, BOOL atCursor)
{
    CRect window = WindowRect(bar);
    CPoint position = window.TopLeft();
    if (atCursor) {
        // The point where the bar was grabbed stays under the cursor.
        ::GetCursorPos(&position);
        // The grab point counts from the client area, but the window is placed by its outer
        // corner, so the border between the two is taken off as well. With the cursor at 400, a
        // grab point of 10 and a border of 3, the window's left edge goes to 387.
        CPoint clientOrigin(0, 0);
        bar->ClientToScreen(&clientOrigin);
        position -= bar->GetDragStartPoint();
        position -= clientOrigin - window.TopLeft();
    }
    m_pParentDockBar->ScreenToClient(&position);
    if (IsHorizontal())
        position.y = m_nRowOffset;
    else
        position.x = m_nRowOffset;
    bar->SetWindowPos(nullptr, position.x, position.y, 0, 0, kKeepSizeFlags, nullptr);
    OnInsertControlBar(bar);
    bar->UpdateDesiredRect();
}

void CZYSPDockBarRow::OnInsertControlBar(CZYSPControlBar* bar)
{
    // Taken before the list changes. The bar goes in front of the first bar for which
    // IsPointBefore holds, or to the end when there is none.
    CRect window = WindowRect(bar);
    CPoint start = window.TopLeft();
    m_pParentDockBar->ScreenToClient(&start);
    auto before = std::find_if(m_bars.begin(), m_bars.end(),
                               [&](CZYSPControlBar* other) { return other->IsPointBefore(start, FALSE); });
    m_bars.insert(before, bar);
    // Comes after the insertion, since the row's visibility is worked out from m_bars.
    UpdateVisibleState(TRUE);
    const int thickness = IsHorizontal() ? window.Height() : window.Width();
    // The row grows for a thicker bar but never shrinks here. A bar 30 thick with an extra space
    // of 2 raises a row of 26 to 32.
    if (m_nRowHeight < thickness + m_nExtraSpace)
        m_pParentDockBar->ResizeRow(this, thickness + m_nExtraSpace, TRUE);
    bar->m_pDockBarRow = this;
    // The new bar stays put as far as the row allows and its neighbours give way, which needs the
    // bar to be in m_bars already.
    FixupBarRects(bar);
}

BOOL CZYSPDockBarRow::RemoveControlBar(CZYSPControlBar* bar)
{
    const int index = IndexOf(bar);
    if (index < 0)
        return FALSE;
    // Asks for far more than a row would offer, so that the bar can regain length it gave up while
    // squeezed in here.
    bar->StretchBarBy(65535);
    m_bars.erase(m_bars.begin() + index);
    bar->m_pDockBarRow = nullptr;
    if (m_bars.empty()) {
        // Deletes this row.
        m_pParentDockBar->RemoveRow(this);
        return TRUE;
    }
    // The remaining bars first go back to their desired places, then take up the length that came
    // free.
    ApplyDesiredRects(TRUE, bar);
    ExpandStretchedBars();
    UpdateVisibleState(FALSE);
    // Hidden bars count too, so the row stays thick enough for one that is shown again later.
    const int thickness = CalcMaxThickness(FALSE);
    if (thickness < m_nRowHeight)
        m_pParentDockBar->ResizeRow(this, thickness, TRUE);
    return TRUE;
}

BOOL CZYSPDockBarRow::ReplaceControlBar(CZYSPControlBar* oldBar, CZYSPControlBar* newBar)
{
    const int index = IndexOf(oldBar);
    if (index < 0)
        return FALSE;
    // Only the list entry changes. Neither window is moved or resized, and m_pDockBarRow is not
    // set here for either bar.
    m_bars[index] = newBar;
    return TRUE;
}

BOOL CZYSPDockBarRow::ShowControlBar(CZYSPControlBar* bar, BOOL show, BOOL delay)
{
    if (IndexOf(bar) < 0)
        return FALSE;
    bar->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    UpdateVisibleState(delay);
    if (show) {
        // Comes before the fix-up, which reads the window's size and would otherwise work with the
        // old one.
        bar->AdjustButtonLayout();
        FixupBarRects(bar);
    } else {
        ExpandStretchedBars();
    }
    if (!delay) {
        CRect client;
        GetClientRect(client);
        m_pParentDockBar->RepositionRows(client);
        // With type -1 and no expansion, bars are brought back into the row but not moved towards
        // their desired places.
        RepositionBars(client, -1, FALSE, 0);
    }
    return TRUE;
}

// ---- Visibility, height and offset ----

void CZYSPDockBarRow::UpdateVisibleState(BOOL noAdjust)
{
    CWnd* frame = m_pParentDockBar->GetDockSiteFrame();
    if (!frame)
        frame = m_pParentDockBar->GetParent();
    const BOOL frameVisible = frame && frame->IsWindowVisible();
    BOOL visible = FALSE;
    for (CZYSPControlBar* bar : m_bars) {
        // While the frame is still hidden, a bar restored from the registry is judged by its
        // stored state. For the others the style bit is read, since IsWindowVisible would answer
        // FALSE for a shown bar inside a hidden parent.
        if (!frameVisible && bar->IsRestoredFromRegistry())
            visible = bar->GetRecentVisibleState();
        else
            visible = (bar->GetStyle() & WS_VISIBLE) != 0;
        if (visible)
            break;
    }
    // The dock bar hears of it only when the state really changes, and one visible bar is enough
    // to show the row. An empty row counts as hidden.
    if (visible != m_bVisible)
        ShowRow(visible, noAdjust);
    m_bVisible = visible;
}

void CZYSPDockBarRow::ShowRow(BOOL show, BOOL noAdjust)
{
    // Set before the dock bar is told, so that a layout it asks for already counts this row in or
    // out.
    m_bVisible = show;
    m_pParentDockBar->ShowRow(this, show, !noAdjust);
}

void CZYSPDockBarRow::Resize(int delta)
{
    m_nRowHeight += delta;
    for (CZYSPControlBar* bar : m_bars)
        bar->AdjustLayout();
}

void CZYSPDockBarRow::Move(int delta)
{
    // Hidden bars move as well, so they are in the right place when shown again. The offset
    // follows by the same delta to stay in step with the windows.
    for (CZYSPControlBar* bar : m_bars)
        bar->MoveByAlignment(m_dwRowAlignment, delta);
    m_nRowOffset += delta;
}

// ---- Fixing up the bars' places ----

void CZYSPDockBarRow::FixupBarRects(CZYSPControlBar* bar)
{
    FixupRects(WindowOps(*this), bar);
}

void CZYSPDockBarRow::FixupRects(const RectOps& ops, CZYSPControlBar* bar)
{
    CRect client;
    GetClientRect(client);
    if (m_bars.empty() || client.IsRectEmpty())
        return;
    // Moving bars does not alter this sum, so it still holds after the overlaps and shifts below.
    const int free = AvailableLength(ops);
    if (GetVisibleBarCount() == 1 && free < 0) {
        auto only = std::find_if(m_bars.begin(), m_bars.end(), [this](CZYSPControlBar* b) { return TakesPart(b); });
        ops.Stretch(*only, free);
        ops.PlaceAtStart(*only);
        return;
    }
    // The given bar is the fixed point: bars before it are pushed towards the start, those after
    // it towards the end. Without one, the first bar taking part serves as the fixed point.
    if (bar)
        ResolveOverlaps(ops, bar, FALSE);
    CZYSPControlBar* first = nullptr;
    CZYSPControlBar* last = nullptr;
    for (CZYSPControlBar* candidate : m_bars) {
        if (!TakesPart(candidate))
            continue;
        if (!first)
            first = candidate;
        last = candidate;
    }
    if (!first)
        return;
    ResolveOverlaps(ops, bar ? bar : first, TRUE);

    CRect row;
    GetRectOnScreen(row);
    // A first bar hanging out before the row's start is moved in, and it pushes the next ones only
    // as far as they would overlap.
    const int before = Along(row) - Along(ops.Get(first));
    if (before > 0)
        ShiftControlBars(ops, first, before, TRUE);

    const int overflow = AlongEnd(ops.Get(last)) - AlongEnd(row);
    if (overflow < 1)
        return;
    // There is spare length, so the last bar can move back inside and close gaps on the way. No
    // bar has to shrink.
    if (free >= 1) {
        ShiftControlBars(ops, last, -overflow, FALSE);
        return;
    }
    // The overhang beyond the real shortage consists of gaps, so those are closed first. With a
    // row of 500, bars of 550 in all and the last one ending at 580, the overflow is 80 and the
    // shortage 50, so the bars shift back by 30.
    const int shortage = -free;
    if (overflow > shortage)
        ShiftControlBars(ops, last, -(overflow - shortage), FALSE);
    int missing = free;
    for (int i = static_cast<int>(m_bars.size()) - 1; i >= 0 && missing < 0; --i) {
        CZYSPControlBar* candidate = m_bars[i];
        if (!TakesPart(candidate))
            continue;
        // From the last bar to the first, each shrinks as far as it can and moves back by what is
        // still missing. With 50 missing and a last bar that gives 20, that bar moves back 30 and
        // the one before it is asked for 30.
        const int given = ops.Stretch(candidate, missing);
        if (given != missing)
            ops.Offset(candidate, missing - given);
        missing -= given;
    }
}

void CZYSPDockBarRow::ResolveOverlaps(CZYSPControlBar* bar, BOOL forward)
{
    ResolveOverlaps(WindowOps(*this), bar, forward);
}

void CZYSPDockBarRow::ResolveOverlaps(const RectOps& ops, CZYSPControlBar* bar, BOOL forward)
{
    const int start = IndexOf(bar);
    if (start < 0)
        return;
    const int step = forward ? 1 : -1;
    CZYSPControlBar* previous = bar;
    for (int i = start + step; i >= 0 && i < static_cast<int>(m_bars.size()); i += step) {
        CZYSPControlBar* current = m_bars[i];
        if (!TakesPart(current))
            continue;
        // Read again on each step, so a push passes on to the next bar. The given bar itself never
        // moves, and gaps between bars that do not overlap are left alone. If one bar ends at 120
        // and the next starts at 100, the next moves by 20.
        const CRect before = ops.Get(previous);
        const CRect rect = ops.Get(current);
        const int overlap = forward ? AlongEnd(before) - Along(rect) : AlongEnd(rect) - Along(before);
        if (overlap > 0)
            ops.Offset(current, forward ? overlap : -overlap);
        previous = current;
    }
}

void CZYSPDockBarRow::ShiftControlBars(CZYSPControlBar* bar, int delta, BOOL forward)
{
    ShiftControlBars(WindowOps(*this), bar, delta, forward);
}

void CZYSPDockBarRow::ShiftControlBars(const RectOps& ops, CZYSPControlBar* bar, int delta, BOOL forward)
{
    if (delta == 0 || m_bars.empty())
        return;
    int start = bar ? IndexOf(bar) : (forward ? 0 : static_cast<int>(m_bars.size()) - 1);
    if (start < 0)
        return;
    const int step = forward ? 1 : -1;
    CZYSPControlBar* previous = nullptr;
    for (int i = start; i >= 0 && i < static_cast<int>(m_bars.size()); i += step) {
        CZYSPControlBar* current = m_bars[i];
        if (!TakesPart(current))
            continue;
        // The first bar moves by the whole delta, later ones only by the overlap this causes, and
        // the walk ends at the first gap that absorbs it. With bars at 0-100 and 110-200 and a
        // delta of 30, the first goes to 30-130 and the second moves by 20.
        int amount = delta;
        if (previous) {
            const CRect before = ops.Get(previous);
            const CRect rect = ops.Get(current);
            amount = forward ? AlongEnd(before) - Along(rect) : Along(before) - AlongEnd(rect);
        }
        // The sign of delta must match the direction: positive with forward, negative without.
        // Otherwise nothing moves.
        if (forward ? amount <= 0 : amount >= 0)
            break;
        ops.Offset(current, amount);
        previous = current;
    }
}

void CZYSPDockBarRow::OffsetControlBar(CZYSPControlBar* bar, int distance, BOOL forward)
{
    // Callers pass a plain distance; forward alone decides the direction.
    distance = std::abs(distance);
    OffsetAlong(bar, forward ? distance : -distance);
}

void CZYSPDockBarRow::MoveControlBarTo(CZYSPControlBar* bar, const CRect& rectOnScreen)
{
    // Only the start along the row is matched. The bar's size and its place across the row stay as
    // they are.
    OffsetAlong(bar, Along(rectOnScreen) - Along(WindowRect(bar)));
}

void CZYSPDockBarRow::ExpandStretchedBars()
{
    int length = GetAvailableLength(FALSE);
    for (CZYSPControlBar* bar : m_bars) {
        if (length <= 0)
            break;
        // Spare length is handed out from the first bar on. With 70 free and a first bar that
        // takes 50, the next is offered 20.
        if (TakesPart(bar))
            length -= bar->StretchBarBy(length);
    }
    // A bar that grew may now cover its neighbour, so the places are fixed up afterwards.
    FixupBarRects(nullptr);
}

void CZYSPDockBarRow::ApplyDesiredRects(BOOL apply, CZYSPControlBar* barToSkip)
{
    for (CZYSPControlBar* bar : m_bars) {
        if (bar == barToSkip || !TakesPart(bar))
            continue;
        // Works in two directions: without apply, each bar's desired rectangle is updated; with
        // it, the windows are moved back to their desired places.
        if (!apply) {
            bar->UpdateDesiredRect();
            continue;
        }
        const CRect desired = DesiredRect(bar);
        if (desired != WindowRect(bar))
            MoveControlBarTo(bar, desired);
    }
}

// ---- Dragging along the row ----

BOOL CZYSPDockBarRow::CanMoveBar(CZYSPControlBar* bar, BOOL forward, int& room) const
{
    CRect row;
    GetRectOnScreen(row);
    const CRect rect = WindowRect(bar);
    int others = 0;
    for (CZYSPControlBar* other : m_bars) {
        if (other == bar || !TakesPart(other))
            continue;
        // Selects the bars lying ahead in the direction of the move. The comparison needs forward
        // to be exactly TRUE or FALSE.
        const BOOL before = Along(WindowRect(other)) < Along(rect);
        if (before != forward)
            others += Length(WindowRect(other));
    }
    if (forward) {
        // The gaps ahead count as room because the neighbours can be pushed together. In a row
        // ending at 500, a bar ending at 200 with one bar of 80 ahead has 220. Towards the start
        // the room is negative, like the move.
        room = AlongEnd(row) - AlongEnd(rect) - others;
        return room > 0;
    }
    room = Along(row) - Along(rect) + others;
    return room < 0;
}

void CZYSPDockBarRow::MoveControlBar(CZYSPControlBar* bar, int dx, int dy, BOOL swapAllowed, HDWP batch)
{
    if (IndexOf(bar) < 0)
        return;
    int move = IsHorizontal() ? dx : dy;
    const BOOL forward = move >= 0;
    int room = 0;
    if (!CanMoveBar(bar, forward, room))
        return;
    // The move is cut to the room left, both having the same sign. A move of -40 with a room of
    // -15 becomes -15.
    if (std::abs(room) < std::abs(move))
        move = room;
    CRect moved = WindowRect(bar);
    moved.OffsetRect(IsHorizontal() ? move : 0, IsHorizontal() ? 0 : move);
    // The neighbours give way while the bar still stands at its old place, since the swap test
    // compares against that place.
    SwapOrPush(moved, bar, forward, IsHorizontal() ? move : 0, IsHorizontal() ? 0 : move, swapAllowed, batch);
    MoveControlBarTo(bar, moved);
    FixupBarRects(bar);
}

void CZYSPDockBarRow::SwapOrPush(const CRect& moved, CZYSPControlBar* bar, BOOL forward, int dx, int dy,
                                 BOOL swapAllowed, HDWP)
{
    if (m_bars.size() <= 1 || GetVisibleBarCount() <= 1)
        return;
    const int move = IsHorizontal() ? dx : dy;
    const CRect current = WindowRect(bar);
    CZYSPControlBar* other = nullptr;
    for (CZYSPControlBar* candidate : m_bars) {
        CRect overlap;
        if (candidate != bar && TakesPart(candidate) && overlap.IntersectRect(WindowRect(candidate), moved)) {
            other = candidate;
            break;
        }
    }

    if (other && swapAllowed) {
        const CRect desired = DesiredRect(other);
        CRect overlap;
        const BOOL desiredBefore = Along(desired) < Along(current);
        // A swap needs the neighbour's desired place to be touched and to lie behind the dragged
        // bar, seen in the direction of the move. Otherwise the neighbour is just pushed on.
        if (overlap.IntersectRect(moved, desired) && desiredBefore == forward) {
            // The neighbour jumps to the far side of the dragged bar.
            const int length = Length(WindowRect(other));
            // Dragging forward with the moved bar starting at 150, a neighbour of 60 lands at
            // 90-150, right behind it.
            const int start = forward ? Along(moved) - length : AlongEnd(moved);
            OffsetAlong(other, start - Along(WindowRect(other)));
            m_bars.erase(m_bars.begin() + IndexOf(other));
            // Looked up after the erase, which may have shifted the dragged bar's index. The list
            // order has to follow the new order on the screen, as the walks depend on it.
            const int at = IndexOf(bar);
            m_bars.insert(m_bars.begin() + (forward ? at : at + 1), other);
            ResolveOverlaps(other, !forward);
            // The jump frees the neighbour's length ahead, of which the dragged bar uses its own
            // move. With a length of 60 and a move of 5, displaced bars ahead come back by 55.
            const int back = length - std::abs(move);
            const int step = forward ? 1 : -1;
            for (int i = IndexOf(bar) + step; i >= 0 && i < static_cast<int>(m_bars.size()); i += step) {
                CZYSPControlBar* ahead = m_bars[i];
                if (TakesPart(ahead) && DesiredRect(ahead) != WindowRect(ahead))
                    OffsetAlong(ahead, forward ? -back : back);
            }
            return;
        }
    }

    if (other) {
        CRect overlap;
        overlap.IntersectRect(WindowRect(other), moved);
        // Pushed by just the overlap, and the bars beyond it are then pushed on in turn.
        OffsetControlBar(other, Length(overlap), forward);
        ResolveOverlaps(other, forward);
    }

    // The bars behind follow back towards their desired places.
    const int step = forward ? -1 : 1;
    for (int i = IndexOf(bar) + step; i >= 0 && i < static_cast<int>(m_bars.size()); i += step) {
        CZYSPControlBar* behind = m_bars[i];
        if (!TakesPart(behind))
            continue;
        const CRect window = WindowRect(behind);
        const CRect desired = DesiredRect(behind);
        if (window == desired)
            continue;
        // When the desired place lies in the direction of the move, the bar does not go past it:
        // with a move of 20 and 12 left to go, it moves 12.
        const int toDesired = Along(desired) - Along(window);
        int amount = move;
        if (forward ? toDesired >= 0 : toDesired <= 0)
            amount = forward ? std::min(move, toDesired) : std::max(move, toDesired);
        OffsetAlong(behind, amount);
        ResolveOverlaps(behind, !forward);
    }
}

void CZYSPDockBarRow::KeepBarInRow(CZYSPControlBar* bar, const CRect& rectOnScreen)
{
    const CRect window = WindowRect(bar);
    if (Along(window) < Along(rectOnScreen)) {
        const int delta = Along(rectOnScreen) - Along(window);
        // The delta is passed for both directions because MoveControlBar picks the one along the
        // row. Swapping is off, so the order of the bars is kept.
        MoveControlBar(bar, delta, delta, FALSE, nullptr);
    } else if (AlongEnd(window) > AlongEnd(rectOnScreen)) {
        const int delta = AlongEnd(rectOnScreen) - AlongEnd(window);
        MoveControlBar(bar, delta, delta, FALSE, nullptr);
    }
}

// ---- The dock bar changed its length ----

void CZYSPDockBarRow::RepositionBars(const CRect& rect, int type, BOOL expand, int delta)
{
    CRect row;
    GetRectOnScreen(row);
    if (GetVisibleBarCount() == 0 || row.IsRectEmpty())
        return;
    // The row's rectangle comes from the dock bar's window, so change is the difference between
    // the new length and the one the window has now.
    const int newLength = Length(rect);
    const int change = newLength - Length(row);

    // A bar that allows no siblings fills the row, so there are no places to share out, and it is
    // repainted at once.
    if (HasFullRowBar()) {
        CZYSPControlBar* first = m_bars.front();
        const int cx = IsHorizontal() ? newLength : m_nRowHeight;
        const int cy = IsHorizontal() ? m_nRowHeight : newLength;
        first->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, nullptr);
        first->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }

    // Based on the desired lengths, so it is negative while the bars want more than the row has,
    // even if the squeezed windows fit.
    const int free = GetAvailableLength(TRUE);
    if (free < 0 && expand) {
        // Length comes back to the bars first to first.
        int remaining = change;
        for (size_t i = 0; i < m_bars.size() && remaining >= 1; ++i) {
            if (!TakesPart(m_bars[i]))
                continue;
            // Each bar takes what it can and all later ones move on by that much. With a change of
            // 40 and a first bar that takes 30, the next is offered 10.
            const int grown = m_bars[i]->StretchBarBy(remaining);
            if (grown != 0) {
                for (size_t j = i + 1; j < m_bars.size(); ++j) {
                    if (TakesPart(m_bars[j]))
                        OffsetAlong(m_bars[j], grown);
                }
            }
            remaining -= grown;
        }
    } else if (!expand && (free < 0 || free < std::abs(change))) {
        const BOOL fromStart = type == 1 || type == 3;
        const int sign = change < 0 ? -1 : 1;
        int part = change;
        if (free >= 0) {
            const int gap = GetDistanceToEdge(nullptr, fromStart);
            ShiftControlBars(nullptr, sign * (free - gap), fromStart);
            // The free length absorbs part of the change and the bars bear the rest. If the row
            // shrinks by 100 with 40 free, they must give 60.
            part = sign * (std::abs(change) - free);
        }
        for (int i = static_cast<int>(m_bars.size()) - 1; i >= 0; --i) {
            CZYSPControlBar* bar = m_bars[i];
            if (!TakesPart(bar))
                continue;
            // If a bar gives 25 of those 60, it is moved by the remaining 35, which then becomes
            // the next bar's part. The walk ends once a bar gives all that is asked.
            const int given = bar->StretchBarBy(part);
            const int rest = std::abs(part) - std::abs(given);
            if (rest != 0)
                OffsetAlong(bar, fromStart ? rest : -rest);
            if (given == part)
                break;
            part -= given;
        }
        return;
    }

    // The row keeps its start and gets its new end. Both outer bars are checked against this, and
    // MoveControlBar pushes the others along as needed.
    CRect extent = row;
    (IsHorizontal() ? extent.right : extent.bottom) = Along(row) + newLength;
    CZYSPControlBar* first = nullptr;
    CZYSPControlBar* last = nullptr;
    for (CZYSPControlBar* bar : m_bars) {
        if (!TakesPart(bar))
            continue;
        if (!first)
            first = bar;
        last = bar;
    }
    KeepBarInRow(first, extent);
    if (last != first)
        KeepBarInRow(last, extent);
    if (type == -1 || !expand || free + change < 1)
        return;
    const BOOL alongChange = IsHorizontal() ? (type == 1 || type == 2) : (type == 3 || type == 6);
    if (!alongChange)
        return;
    for (CZYSPControlBar* bar : m_bars) {
        if (!TakesPart(bar))
            continue;
        const CRect window = WindowRect(bar);
        const CRect desired = DesiredRect(bar);
        if (window == desired)
            continue;
        const int toDesired = Along(desired) - Along(window);
        // Bars drift back by at most delta per call. One that stands 25 past its desired place
        // with a delta of 10 moves by -10.
        const int step = std::min(std::abs(delta), std::abs(toDesired)) * (toDesired < 0 ? -1 : 1);
        int room = 0;
        if (step != 0 && CanMoveBar(bar, step > 0, room))
            MoveControlBar(bar, step, step, FALSE, nullptr);
    }
}

int CZYSPDockBarRow::StretchSavedRect(CZYSPControlBar* bar, int amount)
{
    // Growth stops at the length the bar lacks, shrinking at what it can still give. The start
    // stays and the end moves, and the answer keeps its sign: -50 with 20 to give yields -20.
    if (amount > 0)
        amount = std::min(amount, bar->GetLengthDeficit());
    else if (amount < 0)
        amount = -std::min(-amount, bar->GetAvailableShrink());
    (IsHorizontal() ? bar->m_rectSavedDockedRect.right : bar->m_rectSavedDockedRect.bottom) += amount;
    return amount;
}

void CZYSPDockBarRow::ArrangeBars()
{
    if (m_bars.empty())
        return;
    for (CZYSPControlBar* bar : m_bars) {
        // Overwrites the saved rectangles with the present places, which are the starting point
        // for the calculation.
        if (TakesPart(bar))
            bar->m_rectSavedDockedRect = WindowRect(bar);
    }
    const SavedOps ops(*this);
    int free = AvailableLength(ops);
    // A shortage goes to the first bar alone; spare length as far as it goes.
    for (CZYSPControlBar* bar : m_bars) {
        if (!TakesPart(bar))
            continue;
        free -= ops.Stretch(bar, free);
        if (free <= 0)
            break;
    }
    // Settles the overlaps and overhang that the new lengths left, still without touching a
    // window.
    FixupRects(ops, nullptr);
    for (CZYSPControlBar* bar : m_bars) {
        if (!TakesPart(bar))
            continue;
        CRect saved = bar->m_rectSavedDockedRect;
        // Compared while both are in screen coordinates. A bar that already fits is left alone, so
        // a window moves at most once.
        if (saved == WindowRect(bar))
            continue;
        m_pParentDockBar->ScreenToClient(&saved);
        bar->SetWindowPos(nullptr, saved.left, saved.top, saved.Width(), saved.Height(), kMoveFlags, nullptr);
    }
}

// ---- Auto-hide strips ----

void CZYSPDockBarRow::ArrangeAutoHideBars(int start, int gap)
{
    CRect row;
    GetClientRect(row);
    int position = Along(row) + start;
    for (CZYSPControlBar* bar : m_bars) {
        if (!TakesPart(bar))
            continue;
        if (!bar->IsFirstInGroup())
            position -= gap + kGroupOverlap;
        const CRect window = WindowRect(bar);
        const int length = Length(window);
        const int x = IsHorizontal() ? position : m_nRowOffset;
        const int y = IsHorizontal() ? m_nRowOffset : position;
        bar->SetWindowPos(nullptr, x, y, 0, 0, kKeepSizeFlags, nullptr);
        const CSize size = bar->StretchBar(length, !IsHorizontal());
        // Advances by the size StretchBar answers, not by the length measured before it.
        position += (IsHorizontal() ? size.cx : size.cy) + gap;
    }
}

BOOL CZYSPDockBarRow::GetGroup(CZYSPControlBar* bar, std::vector<CZYSPControlBar*>& group) const
{
    int index = IndexOf(bar);
    if (index < 0)
        return FALSE;
    // Goes back to the bar marked first, then collects up to the one marked last, hidden bars
    // included. The bars are appended to group without clearing it, and if the last mark is
    // missing the answer is FALSE although bars were added.
    while (index >= 0 && !m_bars[index]->IsFirstInGroup())
        --index;
    if (index < 0)
        return FALSE;
    for (; index < static_cast<int>(m_bars.size()); ++index) {
        group.push_back(m_bars[index]);
        if (m_bars[index]->IsLastInGroup())
            return TRUE;
    }
    return FALSE;
}
