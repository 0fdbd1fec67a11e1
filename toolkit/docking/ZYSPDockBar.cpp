/*
 * Keeps the rows of bars along one side of a frame and sizes its own window to the space they
 * take. Docking picks or adds a row and hands the bar to it; dragging moves the bar within its
 * row, to another row or out to float. m_rows owns the rows and m_bars lists the docked bars
 * without owning them, so both must change together. Row offsets and the window's thickness are
 * also kept in step: a visible row that appears, goes or changes height shifts the rows after it
 * and resizes the window by the same amount.
 */
#include "ZYSPDockBar.h"

#include "ZYSPDockBarRow.h"
#include "ZYSPDockManager.h"

#include "classlib/AfxRes.h"
#include "classlib/DC.h"
#include "classlib/FrameWnd.h"
#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CZYSPDockBar, CZYSPBaseControlBar)

BEGIN_MESSAGE_MAP(CZYSPDockBar, CZYSPBaseControlBar)
    ON_WM_NCDESTROY()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

// A docked bar starts this far from the bar it is docked before.
constexpr int kLeftOfGap = 10;

// Bits other than the side are masked off first; a style naming no single side gets the top bar's
// id.
UINT DockBarIdOf(DWORD side)
{
    switch (side & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT:
        return AFX_IDW_DOCKBAR_LEFT;
    case CBRS_ALIGN_RIGHT:
        return AFX_IDW_DOCKBAR_RIGHT;
    case CBRS_ALIGN_BOTTOM:
        return AFX_IDW_DOCKBAR_BOTTOM;
    default:
        return AFX_IDW_DOCKBAR_TOP;
    }
}

} // namespace

CZYSPDockBar::CZYSPDockBar() = default;

CZYSPDockBar::~CZYSPDockBar()
{
    // Destroyed here so that the rows go through this class's handlers.
    if (m_hWnd)
        DestroyWindow();
}

// ---- Creation ----

BOOL CZYSPDockBar::Create(DWORD alignment, CRect rect, CWnd* parent, DWORD controlBarStyle, CCreateContext* context)
{
    return CreateEx(0, alignment, rect, parent, controlBarStyle, context);
}

// The extended style and the caller's rectangle are ignored: the place comes from the parent's
// client area. With a client area of 800 x 600, a bar on the right starts with left and right both
// at 800.
BOOL CZYSPDockBar::CreateEx(DWORD, DWORD alignment, CRect, CWnd* parent, DWORD controlBarStyle,
                            CCreateContext* context)
{
    if (!parent)
        return FALSE;
    alignment &= CBRS_ALIGN_ANY;
    EnableDocking(GetEnabledAlignment() | alignment);
    SetAlignment(alignment);
    const CString windowClass = ZYSPBarWindowClass(L"ZYSDockBar");

    // Zero thickness at the side; the first row makes it grow.
    CRect rect;
    parent->GetClientRect(&rect);
    switch (alignment) {
    case CBRS_ALIGN_LEFT:
        rect.right = 0;
        break;
    case CBRS_ALIGN_TOP:
        rect.bottom = rect.top;
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left = rect.right;
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top = rect.bottom;
        break;
    default:
        break;
    }
    m_nDockBarID = DockBarIdOf(alignment);
    // Null when the parent is not a frame window.
    m_pDockSite = DYNAMIC_DOWNCAST(CFrameWnd, parent);
    const DWORD style = alignment | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // The base bar ORs the style into the bar style; only the side belongs
    // there.
    const BOOL created = CZYSPBaseControlBar::CreateEx(0, windowClass, nullptr, style, rect, parent, m_nDockBarID,
                                                       controlBarStyle, context);
    m_dwStyle = (m_dwStyle & ~(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)) | alignment;
    return created;
}

// ---- Messages ----

void CZYSPDockBar::OnDestroy()
{
    // Set before anything else, because RemoveControlBar reads it to skip row layout while the
    // windows are going away.
    m_bDestroying = TRUE;
    if (CZYSPDockManager* manager = GetDockSiteDockManager())
        manager->RemoveControlBarFromDockManager(this, FALSE, FALSE);
    Default();
}

void CZYSPDockBar::OnNcDestroy()
{
    Default();
}

void CZYSPDockBar::PostNcDestroy()
{
    // Bars may outlive the dock bar, so their row pointers are cleared before m_rows is emptied,
    // which deletes the rows.
    for (CZYSPControlBar* bar : m_bars)
        bar->m_pDockBarRow = nullptr;
    m_bars.clear();
    m_rows.clear();
    if (m_bAutoDelete)
        delete this;
}

BOOL CZYSPDockBar::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CZYSPVisualManager::GetInstance()->OnFillBarBackground(dc, this, client, client);
    return TRUE;
}

void CZYSPDockBar::OnPaint()
{
    // The background comes with WM_ERASEBKGND.
    CPaintDC dc(this);
}

// Passes the request to the top-level frame, with the screen point packed into two 16-bit halves.
// Coordinates can be negative on a second monitor, so the receiver must read the halves as signed
// values. Nothing is sent while customizing or dragging.
void CZYSPDockBar::OnContextMenu(CWnd*, CPoint point)
{
    if (CZYSPToolBar::IsCustomizeMode() || IsDragMode())
        return;
    if (CWnd* target = GetTopLevelFrame())
        target->SendMessage(ZYSTOOLBAR_POPUPMENU, 0,
                            MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

// ---- Queries ----

BOOL CZYSPDockBar::IsDragMode() const
{
    return std::any_of(m_bars.begin(), m_bars.end(), [](CZYSPControlBar* bar) { return bar->IsDragMode(); });
}

CZYSPDockBarRow* CZYSPDockBar::GetRow(int index) const
{
    return index >= 0 && index < GetRowCount() ? m_rows[index].get() : nullptr;
}

// Compares addresses only and never looks into the row, so it can also test a remembered pointer
// whose row may be gone. DockControlBar depends on this for the recent row.
int CZYSPDockBar::RowPosition(const CZYSPDockBarRow* row) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].get() == row)
            return static_cast<int>(i);
    }
    return -1;
}

// An unknown row gives 0, the same as the first row; use RowPosition where the two must be told
// apart.
int CZYSPDockBar::GetRowIndex(const CZYSPDockBarRow* row) const
{
    return std::max(0, RowPosition(row));
}

CZYSPDockBarRow* CZYSPDockBar::FindRowByControlBar(const CZYSPBaseControlBar* bar) const
{
    for (const auto& row : m_rows) {
        const auto& bars = row->GetControlBars();
        if (std::find(bars.begin(), bars.end(), bar) != bars.end())
            return row.get();
    }
    return nullptr;
}

CZYSPBaseControlBar* CZYSPDockBar::FindBarByID(UINT id) const
{
    for (CZYSPControlBar* bar : m_bars) {
        if (bar->GetSafeHwnd() && static_cast<UINT>(bar->GetDlgCtrlID()) == id)
            return bar;
    }
    // A dialog bar's own controls answer too.
    for (CZYSPControlBar* bar : m_bars) {
        if (!bar->GetSafeHwnd() || !bar->IsKindOf(RUNTIME_CLASS(CZYSPControlBar)))
            continue;
        // The first bar with such a child ends the search. The result is null when that child has
        // no permanent window object or is not a bar.
        if (HWND child = ::GetDlgItem(bar->m_hWnd, static_cast<int>(id)))
            return DYNAMIC_DOWNCAST(CZYSPBaseControlBar, CWnd::FromHandlePermanent(child));
    }
    return nullptr;
}

CZYSPControlBar* CZYSPDockBar::ControlBarFromPoint(CPoint screenPoint) const
{
    for (CZYSPControlBar* bar : m_bars) {
        CRect rect;
        bar->GetWindowRect(&rect);
        if (rect.PtInRect(screenPoint))
            return bar;
    }
    return nullptr;
}

CZYSPDockBarRow* CZYSPDockBar::NextVisibleRow(const CZYSPDockBarRow* row, BOOL forward) const
{
    const int position = RowPosition(row);
    if (position < 0)
        return nullptr;
    const int step = forward ? 1 : -1;
    for (int i = position + step; i >= 0 && i < GetRowCount(); i += step) {
        if (m_rows[i]->IsVisible())
            return m_rows[i].get();
    }
    return nullptr;
}

// Hidden rows are skipped. When no row is hit, outer tells on which side the point lies: TRUE only
// above a horizontal dock bar or left of a vertical one. With the window's top at 100, y = 95 sets
// it, while a point below the last row leaves it FALSE. DockControlBar then puts a new row first
// or last accordingly.
CZYSPDockBarRow* CZYSPDockBar::RowFromPoint(CPoint screenPoint, BOOL& outer) const
{
    outer = FALSE;
    for (const auto& row : m_rows) {
        if (!row->IsVisible())
            continue;
        CRect rect;
        row->GetRectOnScreen(rect);
        if (rect.PtInRect(screenPoint))
            return row.get();
    }
    CRect window;
    GetWindowRect(&window);
    outer = IsHorizontal() ? screenPoint.y < window.top : screenPoint.x < window.left;
    return nullptr;
}

CZYSPDockBarRow* CZYSPDockBar::RowFromClientPoint(CPoint clientPoint, BOOL& outer) const
{
    ClientToScreen(&clientPoint);
    return RowFromPoint(clientPoint, outer);
}

// ---- Docking ----

CZYSPDockBarRow* CZYSPDockBar::CreateRow(CZYSPDockBar* dockBar, int offset, int height)
{
    auto row = std::make_unique<CZYSPDockBarRow>(dockBar, offset, height);
    return row->IsValid() ? row.release() : nullptr;
}

void CZYSPDockBar::DockControlBar(CZYSPControlBar* bar, int dockMethod, LPCRECT rect)
{
    // A bar already docked here is left alone, so m_bars holds no duplicates.
    if (!bar || std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end())
        return;
    const BOOL horizontal = IsHorizontal();
    CRect placement = rect ? CRect(*rect) : CRect();
    const CSize size = bar->CalcFixedLayout(FALSE, horizontal);
    const int thickness = horizontal ? size.cy : size.cx;

    CZYSPDockBarRow* row = nullptr;
    BOOL outer = FALSE;
    CZYSPRecentDockInfo& recent = bar->GetRecentDockInfo();
    CRect recentOnScreen = recent.GetRecentDockedRect();
    ClientToScreen(&recentOnScreen);
    // Method 1 docks at the cursor. Method 2 returns the bar to its recent row if that still
    // exists, else to the recent index or rectangle. Method 4 uses the caller's rectangle, or the
    // recent place when that is empty. Any other method leaves row null and gets a new row at the
    // end.
    if (dockMethod == 1) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        row = RowFromPoint(cursor, outer);
    } else if (dockMethod == 2 && RowPosition(recent.m_pRecentDockBarRow) >= 0) {
        row = recent.m_pRecentDockBarRow;
        placement = recentOnScreen;
    } else if (dockMethod == 2 || dockMethod == 4) {
        const int index = std::max(0, recent.m_nRecentRowIndex);
        // While state is being restored, missing rows are added as empty ones up to the saved
        // index: with one row present and index 2, two more are made. This way the order in which
        // bars come back does not change their rows.
        if (CZYSPDockManager::m_bRestoringDockState) {
            // Bars restored later fill the rows at their own indexes.
            while (GetRowCount() <= index) {
                if (!AddRow(nullptr, thickness))
                    return;
            }
            row = GetRow(index);
        } else if (dockMethod == 2 && index < GetRowCount()) {
            row = GetRow(index);
        } else if (dockMethod == 2 && !recent.GetRecentDockedRect().IsRectEmpty()) {
            row = RowFromPoint(recentOnScreen.TopLeft(), outer);
        } else if (dockMethod == 4 && !placement.IsRectEmpty()) {
            row = RowFromPoint(placement.TopLeft(), outer);
        }
        if (!row && !(row = AddRow(nullptr, thickness)))
            return;
        // A caller's rectangle places the bar; else its recent place.
        if (dockMethod != 4 || placement.IsRectEmpty())
            placement = recent.GetRecentDockedRect().IsRectEmpty() ? CRect() : recentOnScreen;
    }

    if (row) {
        // A bar that fills its row shares it with nobody, and a bar that refuses siblings needs an
        // empty row. In both cases a fresh row goes directly after the one found, or at the end
        // when that was the last.
        if (row->HasFullRowBar() || !(bar->AllowsRowSiblings() || row->IsEmpty())) {
            CZYSPDockBarRow* before = row;
            if (!outer) {
                const int position = RowPosition(row);
                before = position + 1 < GetRowCount() ? GetRow(position + 1) : nullptr;
            }
            row = AddRow(before, thickness);
        }
    } else {
        // GetRow(0) is null when there are no rows yet, which makes AddRow append.
        row = AddRow(outer ? GetRow(0) : nullptr, thickness);
    }
    if (!row)
        return;

    row->AddControlBar(bar, dockMethod, placement.IsRectEmpty() ? nullptr : &placement, FALSE);
    // Being placed in the row can change the bar's size, so it is measured again and the row takes
    // the new thickness.
    const CSize docked = bar->CalcFixedLayout(FALSE, horizontal);
    if (docked != size)
        ResizeRow(row, horizontal ? docked.cy : docked.cx, TRUE);
    m_bars.push_back(bar);
    AdjustDockingLayout();
    ShowWindow(SW_SHOWNOACTIVATE);
}

// Docks bar into leftOf's row, just before it: to its left in a horizontal row, above it in a
// vertical one. With leftOf starting at x = 200 and a bar 80 wide, the rectangle runs from 110 to
// 190. Returns FALSE when bar is null or leftOf is in no row here.
BOOL CZYSPDockBar::DockControlBarLeftOf(CZYSPControlBar* bar, CZYSPControlBar* leftOf)
{
    CZYSPDockBarRow* row = FindRowByControlBar(leftOf);
    if (!bar || !row)
        return FALSE;
    CRect next;
    leftOf->GetWindowRect(&next);
    const CSize size = bar->CalcFixedLayout(FALSE, IsHorizontal());
    CRect rect = IsHorizontal()
                     ? CRect(next.left - kLeftOfGap - size.cx, next.top, next.left - kLeftOfGap, next.bottom)
                     : CRect(next.left, next.top - kLeftOfGap - size.cy, next.right, next.top - kLeftOfGap);
    bar->AttachToDockBar(this, 4);
    // Visibility is ignored only while the bar is inserted; the flag must be reset before the
    // layout below runs.
    row->SetIgnoreBarVisibility(TRUE);
    row->AddControlBar(bar, 4, &rect, FALSE);
    row->SetIgnoreBarVisibility(FALSE);
    m_bars.insert(std::find(m_bars.begin(), m_bars.end(), leftOf), bar);
    AdjustDockingLayout();
    StoreDesiredRects();
    return TRUE;
}

void CZYSPDockBar::RemoveControlBar(CZYSPControlBar* bar, int)
{
    auto at = std::find(m_bars.begin(), m_bars.end(), bar);
    if (at == m_bars.end())
        return;
    m_bars.erase(at);
    // The row is found through its own list of bars, so this still works after the erase from
    // m_bars.
    CZYSPDockBarRow* row = FindRowByControlBar(bar);
    if (!row)
        return;
    if (m_bDestroying) {
        // The windows go with the frame: no layout any more.
        bar->m_pDockBarRow = nullptr;
        return;
    }
    row->RemoveControlBar(bar);
}

// TRUE can come only from floating the bar; moves that keep it docked return FALSE, even when they
// succeed.
BOOL CZYSPDockBar::MoveControlBar(CZYSPControlBar* bar, CPoint, int dx, int dy)
{
    CZYSPDockBarRow* row = FindRowByControlBar(bar);
    if (!row)
        return FALSE;
    // A dragged bar goes where the drag has taken it so far, so that slow
    // moves add up; otherwise its desired place moves by the step.
    CRect desired = bar->GetDragRect();
    if (!bar->IsDragging()) {
        bar->GetDesiredRectOnScreen(desired);
        desired.OffsetRect(dx, dy);
    }
    CRect rowRect;
    row->GetRectOnScreen(rowRect);

    CZYSPDockBar* target = nullptr;
    // Floating is decided first; the row logic below applies only to a bar that stays docked.
    if (bar->CheckDockStateChange(CZYSPDockManager::m_nDockSensitivity, target)) {
        bar->OffsetSavedRect(dx, dy);
        return bar->FloatControlBar(desired, 1, true);
    }

    const BOOL horizontal = IsHorizontal();
    BOOL outer = FALSE;
    CZYSPDockBarRow* under = RowFromPoint(desired.CenterPoint(), outer);
    // Positive when the bar has moved towards the first row, negative when towards the last. For a
    // row from 40 to 66 and a bar now at 20 to 46, both differences are 20. The bar is 26 thick
    // and two thirds of that is 17, so 20 is far enough to leave the row.
    const int displacement = horizontal ? std::min(rowRect.bottom - desired.bottom, rowRect.top - desired.top)
                                        : std::min(rowRect.right - desired.right, rowRect.left - desired.left);
    const int thickness = horizontal ? desired.Height() : desired.Width();
    if (thickness * 2 / 3 < std::abs(displacement)) {
        // A bar with siblings gets a row of its own next to the old one: before it when moving up
        // or left, otherwise before the next visible row, or at the end if there is none.
        if (row->GetControlBars().size() > 1 && displacement < row->GetRowHeight()) {
            row->RemoveControlBar(bar);
            CZYSPDockBarRow* before = displacement > 0 ? row : NextVisibleRow(row, TRUE);
            if (CZYSPDockBarRow* own = AddRow(before, thickness))
                own->AddControlBarAt(bar, TRUE);
            return FALSE;
        }
        if (under && under != row) {
            // A row with a full-row bar can't take in another bar, so the two rows change places
            // instead; otherwise the bar joins the row under it.
            if (row->HasFullRowBar())
                SwapRows(under, row);
            else if (under->HasFullRowBar())
                SwapRows(row, under);
            else {
                row->RemoveControlBar(bar);
                under->AddControlBarAt(bar, TRUE);
            }
        }
        return FALSE;
    }
    // Across a vertical dock bar the row's width is its thickness.
    const int rowThickness = horizontal ? rowRect.Height() : rowRect.Width();
    if (std::abs(displacement) >= rowThickness)
        return FALSE;
    // The batch lets the bars of the row move together in one step; it is ended only if Windows
    // could create it.
    HDWP batch = ::BeginDeferWindowPos(static_cast<int>(row->GetControlBars().size()));
    row->MoveControlBar(bar, dx, dy, TRUE, batch);
    if (batch)
        ::EndDeferWindowPos(batch);
    return FALSE;
}

// ---- Rows ----

void CZYSPDockBar::MoveRowsAfter(const CZYSPDockBarRow* row, int delta)
{
    const int position = RowPosition(row);
    if (position < 0 || delta == 0)
        return;
    for (int i = position + 1; i < GetRowCount(); ++i)
        m_rows[i]->Move(delta);
}

void CZYSPDockBar::OnInsertRow(CZYSPDockBarRow* row)
{
    MoveRowsAfter(row, row->GetRowHeight());
}

void CZYSPDockBar::OnRemoveRow(CZYSPDockBarRow* row, BOOL byShow)
{
    // A hidden row takes up no space, so removing it moves nothing. byShow marks a row that is
    // just being hidden, whose space must be closed up whatever its visibility says by now.
    if (!row->IsVisible() && !byShow)
        return;
    MoveRowsAfter(row, -row->GetRowHeight());
}

// A hidden row takes its new height, but the rows after it stay where they are.
int CZYSPDockBar::OnResizeRow(CZYSPDockBarRow* row, int delta)
{
    row->Resize(delta);
    if (row->IsVisible())
        MoveRowsAfter(row, delta);
    return delta;
}

void CZYSPDockBar::OnShowRow(CZYSPDockBarRow* row, BOOL show)
{
    if (show)
        OnInsertRow(row);
    else
        OnRemoveRow(row, TRUE);
}

// Moves only the inner edge, so the side against the frame stays put. A bottom dock bar with its
// top at 600 and a delta of 26 gets its top at 574; a negative delta shrinks it.
void CZYSPDockBar::ResizeDockBar(int delta, BOOL adjustLayout)
{
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    switch (GetCurrentAlignment()) {
    case CBRS_ALIGN_LEFT:
        rect.right += delta;
        break;
    case CBRS_ALIGN_TOP:
        rect.bottom += delta;
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left -= delta;
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top -= delta;
        break;
    default:
        break;
    }
    CWnd::MoveWindow(&rect, TRUE);
    if (adjustLayout)
        AdjustDockingLayout();
}

// Inserts an empty row in front of before, or at the end when before is null. The offset is the
// sum of the visible rows ahead: heights 26 and 30 with a hidden row between them give 56. Returns
// null if before is not a row here or the new row can't be created.
CZYSPDockBarRow* CZYSPDockBar::AddRow(CZYSPDockBarRow* before, int height)
{
    const int beforePosition = before ? RowPosition(before) : GetRowCount();
    if (beforePosition < 0)
        return nullptr;
    int offset = 0;
    for (int i = 0; i < beforePosition; ++i) {
        if (m_rows[i]->IsVisible())
            offset += m_rows[i]->GetRowHeight();
    }
    // The window grows before the row exists, so a failed creation has to take the same height
    // back.
    ResizeDockBar(height, TRUE);
    std::unique_ptr<CZYSPDockBarRow> row(CreateRow(this, offset, height));
    if (!row) {
        ResizeDockBar(-height, TRUE);
        return nullptr;
    }
    CZYSPDockBarRow* added = row.get();
    m_rows.insert(m_rows.begin() + beforePosition, std::move(row));
    // The row must already be in m_rows here, since the rows to shift are found from its position.
    // An appended row has none after it.
    if (before)
        OnInsertRow(added);
    return added;
}

void CZYSPDockBar::RemoveRow(CZYSPDockBarRow* row)
{
    const int position = RowPosition(row);
    if (position < 0)
        return;
    // Shrinking and shifting both need the row's height and position, so they come before the
    // erase, which deletes the row. The caller's pointer is invalid afterwards.
    if (row->IsVisible())
        ResizeDockBar(-row->GetRowHeight(), TRUE);
    OnRemoveRow(row, FALSE);
    m_rows.erase(m_rows.begin() + RowPosition(row));
}

// Returns the change made, or 0 when refused. A row with bars can't shrink below its minimum: at
// height 30 with a minimum of 26, asking for 20 changes nothing, while 26 returns -4. Growing is
// not checked.
int CZYSPDockBar::ResizeRow(CZYSPDockBarRow* row, int newHeight, BOOL adjustLayout)
{
    const int delta = newHeight - row->GetRowHeight();
    if (delta < 0 && !row->IsEmpty()) {
        CSize minimum;
        row->CalcFixedLayout(minimum, TRUE, IsHorizontal());
        if (newHeight < (IsHorizontal() ? minimum.cy : minimum.cx))
            return 0;
    }
    OnResizeRow(row, delta);
    // A hidden row takes no space in the dock bar.
    if (row->IsVisible())
        ResizeDockBar(delta, adjustLayout);
    return delta;
}

void CZYSPDockBar::ShowRow(CZYSPDockBarRow* row, BOOL show, BOOL adjustLayout)
{
    OnShowRow(row, show);
    ResizeDockBar(show ? row->GetRowHeight() : -row->GetRowHeight(), adjustLayout);
}

// Swaps only rows with no other visible row between them. Each moves by the other's height: with
// 26 above 40, the upper goes down 40 and the lower up 26. The total thickness stays the same, so
// the window needs no resizing.
void CZYSPDockBar::SwapRows(CZYSPDockBarRow* first, CZYSPDockBarRow* second)
{
    if (second != NextVisibleRow(first, TRUE) && second != NextVisibleRow(first, FALSE))
        return;
    const int firstPosition = RowPosition(first);
    const int secondPosition = RowPosition(second);
    CZYSPDockBarRow* upper = firstPosition < secondPosition ? first : second;
    CZYSPDockBarRow* lower = upper == first ? second : first;
    const int upperHeight = upper->GetRowHeight();
    upper->Move(lower->GetRowHeight());
    lower->Move(-upperHeight);
    std::swap(m_rows[firstPosition], m_rows[secondPosition]);
    // Makes the swapped places the desired ones for the bars.
    StoreDesiredRects();
}

// Compares the new rectangle with the present client area. With equal sizes the bars are only
// arranged again; otherwise each changed dimension is passed on as a direction and an amount.
// Going from 800 to 700 wide gives FALSE and 100.
void CZYSPDockBar::RepositionRows(const CRect& rect)
{
    CRect client;
    GetClientRect(&client);
    if (rect.Width() == client.Width() && rect.Height() == client.Height()) {
        for (const auto& row : m_rows)
            row->ArrangeBars();
        return;
    }
    const int dw = rect.Width() - client.Width();
    const int dh = rect.Height() - client.Height();
    for (const auto& row : m_rows) {
        if (dw != 0)
            row->RepositionBars(rect, 2, dw > 0, std::abs(dw));
        if (dh != 0)
            row->RepositionBars(rect, 6, dh > 0, std::abs(dh));
    }
}

void CZYSPDockBar::StoreDesiredRects()
{
    for (const auto& row : m_rows)
        row->ApplyDesiredRects(FALSE, nullptr);
}

// FALSE when bar is not a CZYSPControlBar or is in no row here; otherwise the row decides.
BOOL CZYSPDockBar::ShowControlBar(CZYSPBaseControlBar* bar, BOOL show, BOOL delay)
{
    auto* controlBar = DYNAMIC_DOWNCAST(CZYSPControlBar, bar);
    CZYSPDockBarRow* row = FindRowByControlBar(bar);
    if (!controlBar || !row)
        return FALSE;
    return row->ShowControlBar(controlBar, show, delay);
}

HDWP CZYSPDockBar::SetDockBarPos(const CWnd* insertAfter, const CRect& rect, UINT flags, HDWP deferInfo)
{
    return SetWindowPos(insertAfter, rect.left, rect.top, rect.Width(), rect.Height(), flags | SWP_NOACTIVATE,
                        deferInfo);
}

// ---- Layout ----

CSize CZYSPDockBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    // Copied: resizing a row may not disturb the walk.
    std::vector<CZYSPDockBarRow*> rows;
    for (const auto& row : m_rows)
        rows.push_back(row.get());
    for (CZYSPDockBarRow* row : rows) {
        if (!row->IsVisible())
            continue;
        CSize size;
        row->CalcFixedLayout(size, stretch, horizontal);
        const int thickness = IsHorizontal() ? size.cy : size.cx;
        // FALSE keeps ResizeDockBar from calling AdjustDockingLayout in the middle of this
        // calculation. The window still changes size at once, so the rectangle read below already
        // includes the new thicknesses.
        if (thickness > 0 && thickness != row->GetRowHeight())
            ResizeRow(row, thickness, FALSE);
    }
    CRect window;
    GetWindowRect(&window);
    return window.Size();
}

void CZYSPDockBar::AdjustButtonLayout()
{
    // A copy, so the loop stays valid if adjusting a bar changes m_bars.
    const std::vector<CZYSPControlBar*> bars = m_bars;
    for (CZYSPControlBar* bar : bars) {
        if (m_bFrameLayoutPass)
            bar->AdjustButtonLayoutForFrame();
        else
            bar->AdjustButtonLayout();
    }
}
