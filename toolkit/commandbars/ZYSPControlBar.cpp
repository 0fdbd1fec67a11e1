/*
 * Moves a bar between dock bars and floating frames, drags it with the mouse, and keeps its place
 * in the registry. A press starts the drag, mouse moves go to the dock bar or to an outline, and
 * the release, a cancel or Escape ends it. DockToDockBar and FloatControlBar change the bar's
 * home; both enclose the change of parent window between OnBeforeChangeParent, which leaves the
 * old row, and OnAfterChangeParent, which renews the desired rectangle. A mini frame emptied by a
 * drag is remembered by its handle until the drag ends. LoadState only fills members;
 * ApplyRestoredDockState acts on them later.
 */
#include "ZYSPControlBar.h"

#include "classlib/Exceptions.h"
#include "classlib/FrameWnd.h"
#include "toolkit/commandbars/ZYSPControlBarState.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/docking/ZYSPBaseTabbedBar.h"
#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPDockBarRow.h"
#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"
#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/docking/ZYSPRegistry.h"

#include <cstring>
#include <new>

// The number is assigned by Windows at run time, so it is no compile-time constant: a frame
// handles it with ON_REGISTERED_MESSAGE, not ON_MESSAGE.
const UINT ZYSTOOLBAR_POPUPMENU = RegisterWindowMessageW(L"ZYSTOOLBAR_POPUPMENU");

namespace {

// Pixels that CalcInsideRect takes off the leading side, left or top, for the gripper.
constexpr int kGripperSize = 7;
const CString kControlBarKeyName(L"ZYSPControlBar");

LPCWSTR ControlBarWindowClass()
{
    // The static string owns the characters behind the returned pointer; with a local one the
    // pointer would dangle on return.
    static CString name;
    name = ZYSPBarWindowClass(L"ZYSControlBar");
    return name;
}

} // namespace

// The class traits are part of the name, so a bar that asks for the same prefix with the same
// traits finds the class already registered and shares it.
CString ZYSPBarWindowClass(LPCWSTR prefix)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    HCURSOR cursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // Win32 takes a system colour plus one as a class background brush; such a value needs no
    // DeleteObject.
    HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    CString name;
    name.Format(L"%s:%x:%x:%x:%x", prefix, static_cast<UINT>(reinterpret_cast<UINT_PTR>(instance)), CS_DBLCLKS,
                static_cast<UINT>(reinterpret_cast<UINT_PTR>(cursor)),
                static_cast<UINT>(reinterpret_cast<UINT_PTR>(background)));
    WNDCLASSW existing = {};
    // Registers only when the lookup fails, so later calls just return the name. A failed
    // registration leaves through the exception and no name is returned.
    if (!::GetClassInfoW(instance, name, &existing)) {
        WNDCLASSW wc = {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = instance;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.lpszClassName = name;
        if (!AfxRegisterClass(&wc))
            AfxThrowResourceException();
    }
    return name;
}

// The cursor test comes first, so a bar whose rectangle has left the dock bar still stays while
// the cursor is inside.
BOOL ZYSPDockedBarStays(const CRect& desiredOnScreen, const CRect& dockBarRect, BOOL dockBarHorizontal,
                        CPoint cursor)
{
    if (dockBarRect.PtInRect(cursor))
        return TRUE;
    CRect overlap;
    if (!overlap.IntersectRect(&desiredOnScreen, &dockBarRect))
        return FALSE;
    const int length = dockBarHorizontal ? desiredOnScreen.Width() : desiredOnScreen.Height();
    const int shared = dockBarHorizontal ? overlap.Width() : overlap.Height();
    // Multiplying instead of dividing avoids rounding. A bar 200 long stays with 20 shared pixels
    // (200 >= 200) and leaves with 19 (190 < 200).
    return shared * 10 >= length;
}

BOOL ZYSPFloatingBarDocks(const CRect& barRect, const CRect& dockBarRect, CPoint cursor, int sensitivity)
{
    if (dockBarRect.PtInRect(cursor))
        return TRUE;
    int share = 0;   // percent of the bar beyond the cursor, towards the dock bar
    int distance = 0;
    // Each branch measures on the side where the cursor lies. With the dock bar's left edge at
    // 500, the cursor at 490 and a bar from 400 to 600, the share is 110 * 100 / 200 = 55 and the
    // distance 10. A sensitivity of 20 gives 11, which reaches 10, so the bar docks. A bar without
    // width or height gets share 0 instead of a division by zero.
    if (cursor.x < dockBarRect.left) {
        share = barRect.Width() ? (barRect.right - cursor.x) * 100 / barRect.Width() : 0;
        distance = dockBarRect.left - cursor.x;
    } else if (cursor.x >= dockBarRect.right) {
        share = barRect.Width() ? (cursor.x - barRect.left) * 100 / barRect.Width() : 0;
        distance = cursor.x - dockBarRect.right;
    } else if (cursor.y < dockBarRect.top) {
        share = barRect.Height() ? (barRect.bottom - cursor.y) * 100 / barRect.Height() : 0;
        distance = dockBarRect.top - cursor.y;
    } else {
        // PtInRect leaves out the bottom edge, so a cursor exactly on it, or on a dock bar without
        // thickness, arrives here with distance 0.
        share = barRect.Height() ? (cursor.y - barRect.top) * 100 / barRect.Height() : 0;
        distance = cursor.y - dockBarRect.bottom;
    }
    return sensitivity * share * 0.01 >= distance;
}

IMPLEMENT_DYNCREATE(CZYSPControlBar, CZYSPBaseControlBar)

BEGIN_MESSAGE_MAP(CZYSPControlBar, CZYSPBaseControlBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CANCELMODE()
    ON_WM_CHAR()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CZYSPControlBar::CZYSPControlBar()
    : m_pMiniFrameRTC(CRuntimeClass::FromName("CZYSPMiniFrameWnd"))
{
}

CZYSPControlBar::~CZYSPControlBar()
{
    // Deleted with its window alive: its row must not keep it.
    if (m_pDockBarRow)
        LeaveDockBar();
    delete[] m_pData;
}

// Two nestings count as tabbed: the bar directly in a tab window that belongs to a tabbed bar or
// tabbed toolbar, or the bar in a docking wrapper that itself sits in a tab window. The parent and
// grandparent windows decide, so the answer changes as soon as the bar gets a new parent.
BOOL CZYSPControlBar::IsTabbed() const
{
    CWnd* parent = GetParent();
    if (!parent)
        return FALSE;
    CWnd* grandParent = parent->GetParent();
    if (ZYSPIsKindOfClassNamed(parent, "CZYSPBaseTabWnd"))
        return ZYSPIsKindOfClassNamed(grandParent, "CZYSPBaseTabbedBar") || ZYSPIsKindOfClassNamed(grandParent, "CZYSPTabbedToolbar");
    return ZYSPIsKindOfClassNamed(parent, "CZYSPDockingCBWrapper") && ZYSPIsKindOfClassNamed(grandParent, "CZYSPBaseTabWnd");
}

// One shared alignment bit is enough. A null dock bar answers FALSE, so callers may pass the
// result of a failed lookup.
BOOL CZYSPControlBar::CanBeDocked(CZYSPDockBar* dockBar) const
{
    return dockBar && (dockBar->GetCurrentAlignment() & m_dwEnabledAlignment) != 0;
}

int CZYSPControlBar::GetStepValue() const
{
    return 10;
}

// How much the row still owes the bar along its orientation: desired 300 with a window of 240
// gives 60, and a window longer than desired gives 0. StretchBarBy uses it as the limit for
// growing.
int CZYSPControlBar::GetLengthDeficit() const
{
    CRect window;
    GetWindowRect(&window);
    const int deficit = IsHorizontal() ? m_rectDesired.Width() - window.Width()
                                       : m_rectDesired.Height() - window.Height();
    return deficit > 0 ? deficit : 0;
}

int CZYSPControlBar::GetAvailableShrink() const
{
    CRect window;
    GetWindowRect(&window);
    const CSize minSize = GetMinSize();
    return IsHorizontal() ? window.Width() - minSize.cx : window.Height() - minSize.cy;
}

// newRect is in screen coordinates until the parent conversion just before the move. sizeChange
// reports the change after the minimum was applied, which may differ from what the caller asked
// for.
void CZYSPControlBar::ResizeBar(CSize& sizeChange, CRect newRect, BOOL allowBelowMin)
{
    CRect old;
    GetWindowRect(&old);
    if (!allowBelowMin) {
        const CSize minSize = GetMinSize();
        if (newRect.Width() < minSize.cx) {
            // When only the left edge was dragged, the right edge must stay put. An old bar from
            // 100 to 200, dragged to 195..200 with a minimum of 20, becomes 180..200; in the other
            // cases the left edge is the fixed one. The height below follows the same rule.
            if (newRect.left != old.left && newRect.right == old.right)
                newRect.left = newRect.right - minSize.cx;
            else
                newRect.right = newRect.left + minSize.cx;
        }
        if (newRect.Height() < minSize.cy) {
            if (newRect.top != old.top && newRect.bottom == old.bottom)
                newRect.top = newRect.bottom - minSize.cy;
            else
                newRect.bottom = newRect.top + minSize.cy;
        }
    }
    sizeChange = CSize(newRect.Width() - old.Width(), newRect.Height() - old.Height());
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&newRect);
    CWnd::MoveWindow(&newRect);
}

// Works out the change of size that rect would bring, raised to the minimum size, without moving
// the window.
CSize CZYSPControlBar::GetResizeDelta(const CRect& rect) const
{
    CRect window;
    GetWindowRect(&window);
    const CSize minSize = GetMinSize();
    const int width = rect.Width() > minSize.cx ? rect.Width() : minSize.cx;
    const int height = rect.Height() > minSize.cy ? rect.Height() : minSize.cy;
    return CSize(width - window.Width(), height - window.Height());
}

// Growing stops at the desired length and shrinking at the minimum. With a window of 240, a
// desired length of 300 and a minimum of 1, a delta of 100 becomes 60 and one of -300 becomes
// -239. The caller must go on with the returned value, as the rest was not applied.
int CZYSPControlBar::StretchBarBy(int delta)
{
    if (delta > 0) {
        const int deficit = GetLengthDeficit();
        delta = delta < deficit ? delta : deficit;
    } else if (delta < 0) {
        const int shrink = GetAvailableShrink();
        delta = -delta < shrink ? delta : -shrink;
    }
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    (IsHorizontal() ? rect.right : rect.bottom) += delta;
    // This hook runs even for a delta of zero, while OnAfterStretch follows only an actual move.
    OnBeforeStretch(delta);
    if (delta != 0) {
        MoveWindow(rect, TRUE, nullptr);
        OnAfterStretch(delta);
    }
    return delta;
}

// A docked bar is tested against its own dock bar alone, and TRUE then means it should float; the
// dock bar found near the cursor is still handed back. A floating bar needs a dock bar near the
// cursor that accepts its alignment, and TRUE means it should dock.
BOOL CZYSPControlBar::CheckDockStateChange(int sensitivity, CZYSPDockBar*& dockBar)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Within the sensitivity of a dock bar: an empty one has no thickness
    // for the cursor to be in.
    dockBar = DYNAMIC_DOWNCAST(CZYSPDockBar, ControlBarFromPoint(cursor, sensitivity, false, RUNTIME_CLASS(CZYSPDockBar)));

    if (m_pParentDockBar) {
        CZYSPDockBar* parentDockBar = m_pParentDockBar;
        // While it is dragged the bar is where the drag put it, though its
        // row may hold it back.
        CRect desired = m_rectDrag;
        if (!m_bDragging)
            GetDesiredRectOnScreen(desired);
        CRect dockBarRect;
        parentDockBar->GetWindowRect(&dockBarRect);
        return !ZYSPDockedBarStays(desired, dockBarRect, parentDockBar->IsHorizontal(), cursor);
    }
    if (!dockBar || !CanBeDocked(dockBar))
        return FALSE;
    CRect barRect;
    GetWindowRect(&barRect);
    CRect dockBarRect;
    dockBar->GetWindowRect(&dockBarRect);
    return ZYSPFloatingBarDocks(barRect, dockBarRect, cursor, sensitivity);
}

// Also raises a flag that OnLButtonUp reads, so that the release still to come is not passed on to
// a mini frame. The place is stored before the drag is cancelled.
void CZYSPControlBar::StopDragging()
{
    m_bStopDragging = true;
    StoreRecentDockInfo();
    if (m_bDragging)
        CancelDrag();
}

void CZYSPControlBar::CancelDrag()
{
    if (GetDockingMode() == 2)
        m_dragFrame.EndDrawDragFrame(TRUE);
    // Released only when this bar holds it, so a capture taken over by another window is left
    // alone.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bDragging = false;
    SetDragMode(FALSE);
    if (m_hwndMiniFrameToBeClosed) {
        // The handle may outlive its window, so it is checked before use.
        if (::IsWindow(m_hwndMiniFrameToBeClosed))
            ::DestroyWindow(m_hwndMiniFrameToBeClosed);
        m_hwndMiniFrameToBeClosed = nullptr;
    }
}

// Gives the new frame the pin state that OnBeforeDock saved from the previous one, so pinning
// survives a stay in a dock bar.
void CZYSPControlBar::OnAfterFloat()
{
    SetAlignment(CBRS_ALIGN_TOP);
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame(TRUE)))
        miniFrame->SetPinned(m_nPinState);
}

// Has to run before the change of parent, because afterwards the mini frame can no longer be
// reached from the bar. Without a mini frame the last saved pin state stays.
BOOL CZYSPControlBar::OnBeforeDock(CZYSPDockBar*&, LPCRECT, int)
{
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame(TRUE)))
        m_nPinState = miniFrame->IsPinned();
    return TRUE;
}

void CZYSPControlBar::ClosePendingMiniFrame(const CWnd* keep)
{
    const HWND pending = m_hwndMiniFrameToBeClosed;
    if (!pending || (keep && keep->GetSafeHwnd() == pending))
        return;
    // Cleared before the window is destroyed, so a call that comes back here during the
    // destruction finds nothing pending.
    m_hwndMiniFrameToBeClosed = nullptr;
    if (::IsWindow(pending))
        ::DestroyWindow(pending);
}

BOOL CZYSPControlBar::Create(LPCTSTR className, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                             DWORD controlBarStyle, CCreateContext* context)
{
    return CreateEx(0, className, nullptr, style, rect, parent, id, controlBarStyle, context);
}

BOOL CZYSPControlBar::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                               const RECT& rect, CWnd* parent, UINT id, DWORD controlBarStyle,
                               CCreateContext* context)
{
    // A null or empty class name selects the shared control bar class.
    CString windowClass(className && *className ? className : ControlBarWindowClass());
    style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // Stored before the window exists, so messages handled during creation already see the id.
    m_nID = id;
    if (!CZYSPBaseControlBar::CreateEx(exStyle, windowClass, windowName, style, rect, parent, id, controlBarStyle,
                                       context))
        return FALSE;

    CRect onScreen(rect);
    if (parent)
        parent->ClientToScreen(&onScreen);
    // The recent rectangles are filled only while empty, so a place known earlier is not
    // overwritten by the creation rectangle. The floating rectangle is replaced whenever the
    // creation rectangle has an area.
    CRect& secondRect = m_recentDockInfo.GetRecentRect(FALSE);
    if (secondRect.IsRectEmpty())
        secondRect = onScreen;
    CRect& dockedRect = m_recentDockInfo.GetRecentDockedRect();
    if (dockedRect.IsRectEmpty())
        dockedRect = onScreen;
    if (!onScreen.IsRectEmpty())
        m_recentDockInfo.m_rectRecentFloatingRect = onScreen;

    SetOwner(parent);
    UpdateDesiredRect();
    if (CanFloat())
        m_dragFrame.Init(this);
    return TRUE;
}

// Gives the window its fixed layout size at once, touching it only when the size differs. The
// frame is laid out again only for a docked bar, and a caller that changes several bars can pass
// FALSE and lay out once at the end.
void CZYSPControlBar::AdjustSizeImmediate(BOOL recalcFrame)
{
    const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
    CRect window;
    GetWindowRect(&window);
    if (window.Size() != size)
        CWnd::SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    if (m_pParentDockBar) {
        UpdateDesiredRect();
        if (recalcFrame) {
            if (CFrameWnd* frame = GetDockSiteFrame())
                frame->RecalcLayout();
        }
    }
}

BOOL CZYSPControlBar::EnterDragMode(BOOL changeOffset)
{
    UpdateDesiredRect();
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Done before the early return, so the grab point is renewed even when no drag starts.
    // ResumeDragging passes FALSE to keep the point from the original press.
    if (changeOffset) {
        m_dragStartPoint = cursor;
        ScreenToClient(&m_dragStartPoint);
    }
    if (m_bDragging || !IsDocked())
        return FALSE;
    SetCapture();
    m_lastDragPoint = cursor;
    m_dragFrame.Init(this);
    m_dragFrame.m_ptHot = cursor;
    m_bDragging = true;
    SetDragMode(TRUE);
    // The drag rectangle starts at the window and is then moved by the cursor alone, so it can run
    // ahead of a bar that its row holds back.
    GetWindowRect(&m_rectDrag);
    return TRUE;
}

// For a floating bar the recent dock bar and row become null, which sends DoDock with method 2 to
// the dock manager. The stored rectangle is in the client coordinates of the dock bar, or of the
// dock site frame when there is no dock bar.
void CZYSPControlBar::StoreRecentDockInfo()
{
    m_recentDockInfo.m_pRecentDockBar = m_pParentDockBar;
    m_recentDockInfo.m_pRecentDockBarRow = m_pDockBarRow;
    // A floating bar keeps the row it came from: docked again, it goes back
    // there.
    if (m_pParentDockBar && m_pDockBarRow)
        m_recentDockInfo.m_nRecentRowIndex = m_pParentDockBar->GetRowIndex(m_pDockBarRow);
    CRect rect;
    GetWindowRect(&rect);
    if (m_pParentDockBar)
        m_pParentDockBar->ScreenToClient(&rect);
    else if (CFrameWnd* frame = GetDockSiteFrame())
        frame->ScreenToClient(&rect);
    m_recentDockInfo.GetRecentDockedRect() = rect;
}

// Expects LoadState to have filled the recent dock info. If no dock bar is found for the stored
// alignment, the bar is left as it is.
void CZYSPControlBar::ApplyRestoredDockState(CZYSPDockManager* manager)
{
    if (m_bRestoredFloating) {
        ShowControlBar(GetRecentVisibleState(), TRUE, FALSE);
        return;
    }
    CZYSPDockBar* dockBar = manager ? manager->FindDockBar(m_recentDockInfo.m_dwRecentAlignmentToFrame, TRUE) : nullptr;
    if (!dockBar)
        return;
    // Docked by its recent row index and docked rectangle.
    manager->DockControlBar(this, dockBar->GetDockBarID(), nullptr);
    // DockControlBar's outcome is read from the bar itself: unless it now sits in the wanted dock
    // bar, its visibility is left alone.
    if (m_pParentDockBar != dockBar)
        return;
    dockBar->ShowControlBar(this, GetRecentVisibleState(), TRUE);
    if (m_pDockBarRow) {
        CRect row;
        m_pDockBarRow->GetRectOnScreen(row);
        dockBar->ScreenToClient(&row);
        dockBar->RedrawWindow(&row, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    }
}

void CZYSPControlBar::SetBorders(int left, int top, int right, int bottom)
{
    m_cxLeftBorder = left;
    m_cyTopBorder = top;
    m_cxRightBorder = right;
    m_cyBottomBorder = bottom;
}

// Default margins, all four borders and a gripper turn a docked horizontal 200 by 30 bar into (14,
// 3, 193, 27): one pixel of border, then margins of 6 and 2, then 7 for the gripper on the left.
void CZYSPControlBar::CalcInsideRect(CRect& rect, BOOL horizontal) const
{
    const DWORD style = m_dwStyle;
    if (!IsFloating() && !IsTabbed()) {
        if (style & CBRS_BORDER_LEFT)
            ++rect.left;
        if (style & CBRS_BORDER_TOP)
            ++rect.top;
        if (style & CBRS_BORDER_RIGHT)
            --rect.right;
        if (style & CBRS_BORDER_BOTTOM)
            --rect.bottom;
    }
    if (horizontal) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        // A vertical bar uses the same margins turned by a quarter: the left margin applies at the
        // top and the top margin at the left. A 30 by 200 bar with the same settings becomes (3,
        // 14, 27, 193).
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
    if ((style & CBRS_GRIPPER) && !(style & CBRS_FLOATING)) {
        if (horizontal)
            rect.left += kGripperSize;
        else
            rect.top += kGripperSize;
    }
}

// The new block is obtained before the old one is freed, so running out of memory leaves the old
// elements intact. Elements are raw zeroed bytes with no constructors or destructors run, so they
// must be plain data. A count or size of zero or less leaves no block.
BOOL CZYSPControlBar::AllocElements(int count, int size)
{
    BYTE* data = nullptr;
    if (count > 0 && size > 0) {
        // The factors are widened first: as int, 50000 times 50000 would already overflow.
        data = new (std::nothrow) BYTE[static_cast<size_t>(count) * static_cast<size_t>(size)];
        if (!data)
            return FALSE;
        std::memset(data, 0, static_cast<size_t>(count) * static_cast<size_t>(size));
    }
    delete[] m_pData;
    m_pData = data;
    m_nCount = count;
    return TRUE;
}

// Combines the window's present position with the size from CalcFixedLayout. The result is
// relative to the parent, so it has to be renewed after a change of parent. Without a window
// nothing changes.
void CZYSPControlBar::UpdateDesiredRect()
{
    if (!m_hWnd)
        return;
    CRect window;
    GetWindowRect(&window);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&window);
    const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
    m_rectDesired = CRect(window.TopLeft(), size);
}

// Keeps the top left corner. The size lasts only until the next UpdateDesiredRect, which
// calculates it anew.
void CZYSPControlBar::SetDesiredSize(int cx, int cy)
{
    m_rectDesired.right = m_rectDesired.left + cx;
    m_rectDesired.bottom = m_rectDesired.top + cy;
}

void CZYSPControlBar::GetDesiredRectOnScreen(CRect& rect) const
{
    rect = m_rectDesired;
    if (CWnd* parent = GetParent())
        parent->ClientToScreen(&rect);
}

// Compares with the bar's leading edge: left in a horizontal dock bar, top in a vertical one. A
// point exactly on the edge is not before the bar, and without a dock bar the answer is TRUE.
BOOL CZYSPControlBar::IsPointBefore(CPoint point, BOOL inClient) const
{
    if (!m_pParentDockBar)
        return TRUE;
    CRect rect;
    GetWindowRect(&rect);
    if (!inClient)
        m_pParentDockBar->ScreenToClient(&rect);
    return m_pParentDockBar->IsHorizontal() ? point.x < rect.left : point.y < rect.top;
}

void CZYSPControlBar::SetParentWindow(CWnd* wnd)
{
    ::SetParent(m_hWnd, wnd ? wnd->m_hWnd : nullptr);
}

// Moves across the row's direction: a bar aligned left or right shifts in x, one aligned top or
// bottom in y. The saved docked rectangle shifts along so the two keep their distance.
void CZYSPControlBar::MoveByAlignment(DWORD alignment, int offset)
{
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    CPoint delta(0, 0);
    if (alignment & CBRS_ORIENT_VERT)
        delta.x = offset;
    else
        delta.y = offset;
    rect.OffsetRect(delta);
    m_rectSavedDockedRect.OffsetRect(delta);
    SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, nullptr);
}

// Whoever holds the bar decides its place. In a row only the desired rectangle is renewed, in a
// tab window nothing is done, and in a mini frame the frame arranges its bars.
void CZYSPControlBar::AdjustLayout()
{
    if (m_pDockBarRow) {
        UpdateDesiredRect();
        return;
    }
    // Inside a tab window the tabs place the bar.
    if (ZYSPIsKindOfClassNamed(GetParent(), "CZYSPTabWnd"))
        return;
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame(TRUE)))
        miniFrame->AdjustBarLayout();
}

// Runs while the bar still has its old parent, so the row and dock bar can drop it before the
// window moves away.
void CZYSPControlBar::OnBeforeChangeParent(CWnd*, BOOL)
{
    LeaveDockBar();
}

void CZYSPControlBar::LeaveDockBar()
{
    // The row knows the dock bar that holds the bar even when the parent
    // dock bar was already set to the next one.
    if (m_pDockBarRow)
        m_pDockBarRow->GetDockBar()->RemoveControlBar(this);
    else if (m_pParentDockBar)
        m_pParentDockBar->RemoveControlBar(this);
}

void CZYSPControlBar::OnAfterChangeParent(CWnd*)
{
    UpdateDesiredRect();
    // Under a dock bar the pointers are kept, since AttachToDockBar has already set the new one.
    // Under another parent they would name a place the bar has left.
    if (!DYNAMIC_DOWNCAST(CZYSPDockBar, GetParent())) {
        m_pParentDockBar = nullptr;
        m_pDockBarRow = nullptr;
    }
}

// With delay set the layout is left to the caller, which saves work when several bars are undocked
// in turn.
void CZYSPControlBar::UndockControlBar(BOOL delay)
{
    LeaveDockBar();
    if (!delay)
        AdjustDockingLayout();
}

void CZYSPControlBar::DoPaint(CDC* dc)
{
    CZYSPBaseControlBar::DoPaint(dc);
}

// An id of -1 means the bar's own id. That choice affects the key; the id stored inside the state
// is the bar's own in either case.
BOOL CZYSPControlBar::SaveState(LPCTSTR profileName, int id, int index)
{
    const CString basePath = BuildRegistryPath(zyspControlBarsSection, profileName);
    if (id == -1)
        id = static_cast<int>(m_nID);
    BOOL saved = FALSE;
    CZYSPRegistry registry(FALSE, FALSE);
    if (registry.CreateKey(ZYSPFormatBarKey(basePath, kControlBarKeyName, id, index))) {
        // A pane in a floating group is stored floating with its frame.
        CWnd* miniFrame = GetParentMiniFrame();
        if (miniFrame) {
            miniFrame->GetWindowRect(&m_recentDockInfo.m_rectRecentFloatingRect);
        } else {
            StoreRecentDockInfo();
            // Updated only while docked, so a bar without a dock bar keeps the last known side.
            if (m_pParentDockBar)
                m_recentDockInfo.m_dwRecentAlignmentToFrame = m_pParentDockBar->GetCurrentAlignment();
        }
        ZYSPControlBarState state;
        state.id = static_cast<int>(m_nID);
        state.rectRecentFloat = m_recentDockInfo.m_rectRecentFloatingRect;
        state.rectRecentDocked = m_recentDockInfo.GetRecentDockedRect();
        state.recentFrameAlignment = m_recentDockInfo.m_dwRecentAlignmentToFrame;
        state.recentRowIndex = m_recentDockInfo.m_nRecentRowIndex;
        state.isFloating = miniFrame != nullptr;
        state.mruWidth = m_nMRUWidth;
        state.pinState = m_nPinState;
        saved = state.Write(registry);
    }
    // The base state goes in any case; a failure of either is a failed save.
    const BOOL baseSaved = CZYSPBaseControlBar::SaveState(profileName, id, index);
    return saved && baseSaved;
}

// Moves nothing on the screen. A missing key answers FALSE before a member is changed and before
// the base class loads.
BOOL CZYSPControlBar::LoadState(LPCTSTR profileName, int id, int index)
{
    const CString basePath = BuildRegistryPath(zyspControlBarsSection, profileName);
    if (id == -1)
        id = static_cast<int>(m_nID);
    CZYSPRegistry registry(FALSE, TRUE);
    if (!registry.Open(ZYSPFormatBarKey(basePath, kControlBarKeyName, id, index)))
        return FALSE;
    // Filled with the current values first, so a value that Read does not set keeps what the bar
    // had.
    ZYSPControlBarState state;
    state.id = static_cast<int>(m_nID);
    state.rectRecentFloat = m_recentDockInfo.m_rectRecentFloatingRect;
    state.rectRecentDocked = m_rectRestoredDockedRect;
    state.recentFrameAlignment = m_recentDockInfo.m_dwRecentAlignmentToFrame;
    state.recentRowIndex = m_recentDockInfo.m_nRecentRowIndex;
    state.isFloating = m_bRestoredFloating;
    state.mruWidth = m_nMRUWidth;
    state.pinState = m_nPinState;
    state.Read(registry);
    m_nID = static_cast<UINT>(state.id);
    m_recentDockInfo.m_rectRecentFloatingRect = state.rectRecentFloat;
    m_rectRestoredDockedRect = state.rectRecentDocked;
    m_recentDockInfo.GetRecentDockedRect() = m_rectRestoredDockedRect;
    m_recentDockInfo.m_dwRecentAlignmentToFrame = state.recentFrameAlignment;
    m_recentDockInfo.m_nRecentRowIndex = state.recentRowIndex;
    m_bRestoredFloating = state.isFloating;
    m_nMRUWidth = state.mruWidth;
    m_nPinState = state.pinState;
    // Passes the id the key was opened with, not m_nID, which may just have been replaced by the
    // stored one.
    return CZYSPBaseControlBar::LoadState(profileName, id, index);
}

void CZYSPControlBar::OnLButtonDown(UINT flags, CPoint point)
{
    if (!m_bDragging && CanFloat()) {
        StoreRecentDockInfo();
        auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame(TRUE));
        // A mini frame with a single bar gets the press itself, in its own client coordinates.
        // With several bars the press belongs to this bar.
        if (miniFrame && miniFrame->GetControlBarCount() == 1) {
            // The frame moves as a whole.
            CPoint onFrame = point;
            MapWindowPoints(miniFrame, &onFrame, 1);
            miniFrame->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(onFrame.x, onFrame.y));
            m_bClickForwarded = TRUE;
            return;
        }
        EnterDragMode(TRUE);
        m_bClickForwarded = FALSE;
    }
    if (!GetParentMiniFrame(TRUE))
        Default();
}

void CZYSPControlBar::OnMouseMove(UINT, CPoint)
{
    if (!m_bDragging) {
        Default();
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // In outline dragging only the outline follows the mouse; the bar itself moves at the release.
    if (GetDockingMode() == 2) {
        m_dragFrame.MoveDragFrame();
        return;
    }
    const CSize delta = cursor - m_lastDragPoint;
    // Windows also sends mouse moves when the cursor has not moved, and those must not disturb the
    // row.
    if (delta.cx == 0 && delta.cy == 0)
        return;
    m_rectDrag.OffsetRect(delta);
    m_rectSavedDockedRect.OffsetRect(delta);
    // Stored before the dock bar is called: that call may float the bar, and a move handled
    // meanwhile must not count the same distance twice.
    m_lastDragPoint = cursor;
    // The dock bar moves the bar along, into another row, or out to float.
    if (m_pParentDockBar)
        m_pParentDockBar->MoveControlBar(this, cursor, delta.cx, delta.cy);
}

// Flags of 0xFFFF mark the release that FloatControlBar sends to end the drag. It gives up capture
// and drag state but neither drops the outline nor closes the pending frame, since the real button
// is still down.
void CZYSPControlBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_bDragging) {
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        m_bDragging = false;
        SetDragMode(FALSE);
        if (GetDockingMode() == 2 && flags != 0xFFFF) {
            // Copied first, so ending the outline cannot change the rectangle that the bar floats
            // to.
            const CRect rect = m_dragFrame.m_rectDrag;
            m_dragFrame.EndDrawDragFrame(TRUE);
            if (!rect.IsRectEmpty()) {
                BOOL handled = FALSE;
                CZYSPControlBar* bar = GetBarToFloat(handled);
                if (!handled && bar == this)
                    FloatControlBar(rect, 5, true);
            }
            return;
        }
        // The release that floating sends itself destroys nothing.
        if (flags != 0xFFFF)
            ClosePendingMiniFrame(nullptr);
        return;
    }
    auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame(TRUE));
    // After StopDragging the release is kept from the frame. That is the case after a double
    // click: the bar already floats when the button comes up, and the flag is cleared below for
    // the next click.
    if (miniFrame && miniFrame->IsWindowVisible() && !m_bStopDragging) {
        CPoint onFrame = point;
        MapWindowPoints(miniFrame, &onFrame, 1);
        miniFrame->SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(onFrame.x, onFrame.y));
        return;
    }
    m_bStopDragging = false;
    if (m_pDockBarRow)
        m_pDockBarRow->OnControlBarChanged();
    Default();
}

void CZYSPControlBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A floating bar docks back through its frame.
    auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame(TRUE));
    if (miniFrame && miniFrame->GetControlBarCount() == 1) {
        CPoint onFrame = point;
        MapWindowPoints(miniFrame, &onFrame, 1);
        miniFrame->SendMessage(WM_LBUTTONDBLCLK, flags, MAKELPARAM(onFrame.x, onFrame.y));
        return;
    }
    // The first click of the pair may have started a drag; it is ended and the docked place is
    // stored before the bar floats.
    StopDragging();
    if (CanFloat())
        FloatControlBar(m_recentDockInfo.m_rectRecentFloatingRect, 2, true);
}

void CZYSPControlBar::OnCancelMode()
{
    Default();
    if (m_bDragging)
        CancelDrag();
}

void CZYSPControlBar::OnChar(UINT ch, UINT, UINT)
{
    Default();
    if (ch == VK_ESCAPE && m_bDragging)
        CancelDrag();
}

void CZYSPControlBar::OnDestroy()
{
    // A tab leaves its tabbed bar first: the bar would keep a tab for a window
    // that is gone. Removing the last tab may take this window with it.
    if (CZYSPBaseTabbedBar* tabbed = ZYSPGetTabbedBarOf(this)) {
        // Copied to the stack, because after RemoveBar the window may be gone and the members must
        // not be relied on.
        const HWND self = m_hWnd;
        tabbed->RemoveBar(this);
        if (!::IsWindow(self))
            return;
    }
    Default();
}

// The mini frame is found through the window's parent, so this comes before the base call, where
// CWnd detaches the handle.
void CZYSPControlBar::OnNcDestroy()
{
    CZYSPMiniFrameWnd::AddRemoveBarFromMap(this, FALSE);
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame(TRUE)))
        miniFrame->RemoveControlBar(this, FALSE, FALSE);
    CZYSPBaseControlBar::OnNcDestroy();
}

void CZYSPControlBar::OnContextMenu(CWnd*, CPoint point)
{
    // Customising toolbars has menus of its own.
    if (CZYSPToolBar::IsCustomizeMode())
        return;
    CWnd* target = GetDockSiteFrame();
    if (!target)
        target = GetTopLevelFrame();
    // Packed as two 16-bit values, so the receiver must unpack them as signed. A menu opened from
    // the keyboard arrives as -1, -1 and is passed on like that.
    if (target)
        target->SendMessage(ZYSTOOLBAR_POPUPMENU, reinterpret_cast<WPARAM>(m_hWnd),
                            MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

// OnBeforeDock can veto the docking or replace the dock bar, since it gets the pointer by
// reference. OnAfterDock runs only when DoDock succeeded.
BOOL CZYSPControlBar::DockToDockBar(CZYSPDockBar* dockBar, LPCRECT rect, int method)
{
    if (!OnBeforeDock(dockBar, rect, method) || !DoDock(dockBar, rect, method))
        return FALSE;
    OnAfterDock(dockBar, rect, method);
    return TRUE;
}

BOOL CZYSPControlBar::DoDock(CZYSPDockBar* dockBar, LPCRECT param, int method)
{
    if (method == 2) {
        dockBar = m_recentDockInfo.m_pRecentDockBar;
        if (!dockBar) {
            CZYSPDockManager* manager = GetDockSiteDockManager();
            if (!manager)
                return FALSE;
            // Answers whether the bar ended up docked.
            manager->DockControlBar(this);
            return m_pDockBarRow != nullptr;
        }
    }
    if (!dockBar || !CanBeDocked(dockBar) || !dockBar->CanAcceptBar(this))
        return FALSE;
    // The window rectangle and the capture are read before AttachToDockBar, which reparents the
    // bar and sends the old frame a button-up that can end its move.
    CRect window;
    GetWindowRect(&window);
    CWnd* miniFrame = GetParentMiniFrame();
    const BOOL frameDragged = !miniFrame || ::GetCapture() == miniFrame->m_hWnd;
    AttachToDockBar(dockBar, method);
    if (method == 1) {
        dockBar->DockControlBar(this, method, &window);
        // The frame that was being dragged has lost the bar, so the bar itself takes the mouse and
        // the same drag goes on. The grab point stays as it was.
        if (miniFrame && frameDragged)
            ResumeDragging();
    } else {
        dockBar->DockControlBar(this, method, param);
    }
    return TRUE;
}

// The floating style is cleared and the borders are set before the alignment, so the style is that
// of a docked bar when SetAlignment runs.
void CZYSPControlBar::AttachToDockBar(CZYSPDockBar* dockBar, int method)
{
    m_pParentDockBar = dockBar;
    ChangeParent(dockBar, method);
    m_dwStyle = (m_dwStyle & ~CBRS_FLOATING) | CBRS_BORDER_ANY;
    SetAlignment(dockBar->GetCurrentAlignment());
}

void CZYSPControlBar::ChangeParent(CWnd* newParent, int method)
{
    OnBeforeChangeParent(newParent, FALSE);
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, GetParentMiniFrame(TRUE))) {
        // A frame left by a drag stays until the drag ends.
        const BOOL keep = method == 1 && !m_hwndMiniFrameToBeClosed;
        if (keep)
            m_hwndMiniFrameToBeClosed = miniFrame->m_hWnd;
        miniFrame->RemoveControlBar(this, FALSE, keep);
        miniFrame->SendMessage(WM_LBUTTONUP);
    }
    CWnd* oldParent = GetParent();
    HWND oldParentHandle = oldParent ? oldParent->m_hWnd : nullptr;
    SetParentWindow(newParent);
    OnAfterChangeParent(CWnd::FromHandle(oldParentHandle));
}

// TRUE also covers the cases where nothing happens: the bar is neither docked nor tabbed, may not
// float, or OnBeforeFloat refuses. FALSE means that no frame could be made, and the bar then still
// has its old parent.
BOOL CZYSPControlBar::FloatControlBar(CRect rect, int method, bool show)
{
    const BOOL tabbed = IsTabbed();
    if ((!IsDocked() && !tabbed) || !CanFloat())
        return TRUE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect oldPlace;
    GetWindowRect(&oldPlace);
    if (!OnBeforeFloat(rect, method))
        return TRUE;
    // The frame is made before the bar leaves its row, so a failure needs nothing undone.
    CZYSPMiniFrameWnd* miniFrame = CreateDefaultMiniframe(rect);
    if (!miniFrame)
        return FALSE;
    miniFrame->GetWindowRect(&m_recentDockInfo.m_rectRecentFloatingRect);

    OnBeforeChangeParent(miniFrame, FALSE);
    if (method == 1) {
        CPoint onBar = cursor;
        ScreenToClient(&onBar);
        // Ends the bar's own drag before the new frame starts to move, as only one window can hold
        // the capture.
        SendMessage(WM_LBUTTONUP, 0xFFFF, MAKELPARAM(onBar.x, onBar.y));
        // The frame a tab is dragged out of ends its own move as well.
        if (CWnd* oldFrame = tabbed ? GetParentMiniFrame() : nullptr) {
            CPoint onFrame = cursor;
            oldFrame->ScreenToClient(&onFrame);
            oldFrame->SendMessage(WM_LBUTTONUP, 0xFFFF, MAKELPARAM(onFrame.x, onFrame.y));
        }
    }
    CWnd* oldParent = GetParent();
    const HWND oldParentHandle = oldParent ? oldParent->m_hWnd : nullptr;
    SetParentWindow(miniFrame);
    OnAfterChangeParent(CWnd::FromHandle(oldParentHandle));
    miniFrame->AddControlBar(this);
    miniFrame->OnBarsChanged();
    CWnd::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (method == 1 && GetDockingMode() == 1)
        miniFrame->StartMoving(nullptr);
    OnAfterFloat();
    // Set before the layout calls, so CalcInsideRect no longer reserves room for the gripper.
    m_dwStyle |= CBRS_FLOATING;
    AdjustLayout();
    if (show)
        miniFrame->RecalcLayout();

    if (method == 1) {
        // The point where the bar was grabbed stays under the cursor.
        CRect frameRect;
        miniFrame->GetWindowRect(&frameRect);
        // The grab point is measured from the frame's corner with the bar in its new place. If it
        // falls outside, the middle of the frame or caption is used: grabbed at 350 in a frame 200
        // wide, x becomes 100 and the frame's left edge lands 100 left of the cursor.
        CPoint grabbed = m_dragStartPoint;
        ClientToScreen(&grabbed);
        grabbed -= frameRect.TopLeft();
        if (grabbed.x < 0 || grabbed.x >= frameRect.Width())
            grabbed.x = frameRect.Width() / 2;
        if (grabbed.y < 0 || grabbed.y >= frameRect.Height()) {
            CRect border;
            miniFrame->CalcBorderSize(border);
            grabbed.y = border.top + miniFrame->GetCaptionHeight() / 2;
        }
        miniFrame->CWnd::SetWindowPos(nullptr, cursor.x - grabbed.x, cursor.y - grabbed.y, 0, 0,
                                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The next move is counted from here, so the shift just made is not applied again.
        miniFrame->GetDragFrameImpl().m_ptHot = cursor;
    }
    if (show) {
        // Shown only after it was placed, so it does not flash up elsewhere first, and without
        // taking the activation from the main window.
        miniFrame->ShowWindow(SW_SHOWNOACTIVATE);
        if (CFrameWnd* dockSite = GetDockSiteFrame()) {
            dockSite->ScreenToClient(&oldPlace);
            dockSite->RedrawWindow(&oldPlace, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
    return TRUE;
}

CZYSPMiniFrameWnd* CZYSPControlBar::CreateDefaultMiniframe(CRect rect)
{
    CRuntimeClass* frameClass = m_pMiniFrameRTC ? m_pMiniFrameRTC : RUNTIME_CLASS(CZYSPMiniFrameWnd);
    auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, frameClass->CreateObject());
    if (!miniFrame)
        return nullptr;
    // The frame's border and caption lie around the bar's rectangle.
    const CRect border = CZYSPMiniFrameWnd::BorderSizeFor(this);
    // Grows the bar's rectangle outwards, with the caption on top. Borders of 3 and a caption of
    // 20 turn (100, 100, 300, 140) into (97, 77, 303, 143).
    CRect frameRect(rect.left - border.left, rect.top - border.top - ::GetSystemMetrics(SM_CYSMCAPTION),
                    rect.right + border.right, rect.bottom + border.bottom);
    CString title;
    GetWindowText(title);
    CWnd* dockSite = GetDockSiteFrame();
    // On failure the frame is disposed of by whether its window exists: a window that was created
    // takes the object with it, so deleting it as well would free it twice.
    if (!miniFrame->CreateEx(0, title, WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, frameRect, dockSite, 0)) {
        if (miniFrame->GetSafeHwnd())
            miniFrame->DestroyWindow();   // deletes itself
        else
            delete miniFrame;
        return nullptr;
    }
    return miniFrame;
}
