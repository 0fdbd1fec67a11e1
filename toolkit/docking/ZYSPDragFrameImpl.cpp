/*
 * Tracks one drag from Init through repeated MoveDragFrame calls to EndDrawDragFrame. Each move
 * asks the dock manager for the expected place and shows either an outline or a tab drop. A tab
 * drop is a placeholder tab where the target shows a tab strip, and a drawn tab shape otherwise.
 * Because drawing twice erases, the stored rectangles, thickness and tab id must match what is on
 * the screen at every step. The dock manager's updates stay locked from the first real move until
 * the end.
 */
#include "ZYSPDragFrameImpl.h"

#include "ZYSPBaseTabbedBar.h"
#include "ZYSPDockManager.h"
#include "ZYSPDummyDockingControlBar.h"
#include "ZYSPMultiMiniFrameWnd.h"
#include "ZYSPFrameKinds.h"
#include "ZYSPGlobalData.h"
#include "ZYSPMiniFrameWnd.h"

#include "classlib/DC.h"
#include <cstdlib>
#include "classlib/FrameWnd.h"
#include "classlib/WinThread.h"
#include "toolkit/controls/ZYSPBaseTabWnd.h"
#include "toolkit/commandbars/ZYSPControlBar.h"

namespace {

// Read once: the system drag distance does not change while the program runs.
const int dragDistanceX = ::GetSystemMetrics(SM_CXDRAG);
const int dragDistanceY = ::GetSystemMetrics(SM_CYDRAG);

} // namespace

IMPLEMENT_DYNCREATE(CZYSPDummyDockingControlBar, CZYSPDockingControlBar)

BEGIN_MESSAGE_MAP(CZYSPDummyDockingControlBar, CZYSPDockingControlBar)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CZYSPDummyDockingControlBar& ZYSPPlaceholderPane()
{
    static CZYSPDummyDockingControlBar placeholder;
    return placeholder;
}

namespace {

void CreatePlaceholderFor(CWnd* draggedWindow)
{
    // The placeholder window is made once and then reused. With neither a main window nor a
    // top-level frame it stays without a window, and ShowTabDrop then refuses to insert a tab.
    CZYSPDummyDockingControlBar& placeholder = ZYSPPlaceholderPane();
    if (placeholder.GetSafeHwnd())
        return;
    CWnd* parent = AfxGetMainWnd();
    if (!parent && draggedWindow)
        parent = draggedWindow->GetTopLevelFrame();
    if (parent)
        placeholder.Create(L"", parent, CRect(0, 0, 0, 0), FALSE, static_cast<UINT>(-2), WS_CHILD, 0x20,
                           ZYSP_PANE_STYLE);
}

// The title a tab for the dragged window would carry.
CString DraggedTitle(CWnd* draggedWindow)
{
    CString title;
    // A mini frame is replaced by the pane it holds, while a dragged bar gives its own text. A
    // frame without such a pane gives an empty title.
    CWnd* source = draggedWindow;
    if (auto* multi = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, draggedWindow))
        source = multi->GetFirstVisibleBar();
    else if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, draggedWindow))
        source = miniFrame->GetControlBar();
    if (source)
        source->GetWindowText(title);
    return title;
}

} // namespace

CZYSPDragFrameImpl::CZYSPDragFrameImpl() : m_nThickness(zyspGlobalData.dragFrameOutline) {}

void CZYSPDragFrameImpl::Init(CWnd* draggedWindow)
{
    m_pDraggedWnd = draggedWindow;
    // Cleared first, so that a null window or one without a toolkit frame leaves MoveDragFrame and
    // EndDrawDragFrame doing nothing.
    m_pDockManager = nullptr;
    if (!draggedWindow)
        return;
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, draggedWindow)) {
        m_pDockManager = ZYSPFindFrameDockManager(miniFrame->GetDockSite());
    } else if (auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, draggedWindow)) {
        // A bar inside a mini frame takes the manager of that frame's dock site; otherwise it asks
        // its own dock site.
        auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, bar->GetParentMiniFrame(TRUE));
        m_pDockManager = miniFrame ? ZYSPFindFrameDockManager(miniFrame->GetDockSite())
                                   : bar->GetDockSiteDockManager();
    }
}

void CZYSPDragFrameImpl::DrawDragRect(const CRect& newRect, const CRect& oldRect, BOOL first, int newThickness,
                                      int oldThickness)
{
    // The desktop's window DC reaches over every window, also one whose
    // updates are locked.
    HWND desktop = ::GetDesktopWindow();
    HDC hdc = ::GetDCEx(desktop, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (!hdc)
        return;
    CDC dc;
    dc.Attach(hdc);
    dc.DrawDragRect(&newRect, CSize(newThickness, newThickness), first ? nullptr : &oldRect,
                    CSize(oldThickness, oldThickness));
    // The DC belongs to the desktop and is released below; left attached, it would be deleted by
    // the CDC destructor.
    dc.Detach();
    ::ReleaseDC(desktop, hdc);
}

void CZYSPDragFrameImpl::MoveDragFrame(BOOL force)
{
    m_pFinalTargetBar = nullptr;
    if (!m_pDraggedWnd || !m_pDockManager)
        return;
    CreatePlaceholderFor(m_pDraggedWnd);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The threshold holds only until the first outline exists, and m_ptHot must hold the starting
    // point by then. With a drag distance of 4, a move by (3, 3) is ignored and one by (4, 0)
    // starts the drag.
    if (m_rectDrag.IsRectEmpty() && !force && std::abs(cursor.x - m_ptHot.x) < dragDistanceX &&
        std::abs(cursor.y - m_ptHot.y) < dragDistanceY)
        return;

    m_bDragging = TRUE;
    if (!m_pDockManager->IsUpdateLocked())
        m_pDockManager->LockUpdate(TRUE);
    // What is on the screen now: the docking outline if there was one, else the floating one. It
    // has to be read before m_rectDrag is filled or moved below.
    const CRect previous = m_rectExpectedDocked.IsRectEmpty() ? m_rectDrag : m_rectExpectedDocked;

    BOOL first = FALSE;
    if (m_rectDrag.IsRectEmpty()) {
        m_pDraggedWnd->GetWindowRect(&m_rectDrag);
        auto* bar = DYNAMIC_DOWNCAST(CZYSPControlBar, m_pDraggedWnd);
        if (bar && !bar->IsFloating()) {
            // A docked bar shows the size it floats at.
            const CRect floating = bar->GetRecentDockInfo().m_rectRecentFloatingRect;
            if (!floating.IsRectEmpty()) {
                m_rectDrag.right = m_rectDrag.left + floating.Width();
                m_rectDrag.bottom = m_rectDrag.top + floating.Height();
            }
            // If the floating size no longer reaches the cursor, the rectangle slides sideways
            // until its left edge is 5 pixels left of it: for a hot point at x 480 the left edge
            // becomes 475.
            if (!m_rectDrag.PtInRect(m_ptHot))
                m_rectDrag.OffsetRect(m_ptHot.x - 5 - m_rectDrag.left, 0);
        }
        first = TRUE;
    }

    CRect expected;
    BOOL drawTab = FALSE;
    CZYSPBaseControlBar* target = nullptr;
    m_pDockManager->CalcExpectedDockedRect(m_pDraggedWnd, cursor, expected, drawTab, target);
    // The tab drop is taken down while m_pTargetBar still names the old target, since
    // RemoveTabPlaceholder works on that member. No plain outline is on the screen then, hence
    // first.
    if (m_nInsertedTabID != -1 && (target != m_pTargetBar || !drawTab)) {
        RemoveTabPlaceholder();
        first = TRUE;
    }
    m_pTargetBar = target;
    const BOOL mayBeTab = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, m_pDraggedWnd) || m_pDraggedWnd->IsKindOf(RUNTIME_CLASS(CZYSPDockingControlBar));
    // Returning here leaves m_ptHot as it was, so the next outline step catches up on the whole
    // way: from x 200 over a tab at 230 to 260, it moves the rectangle by 60.
    if (drawTab && target && mayBeTab && ShowTabDrop(target, first))
        return;

    m_rectDrag.OffsetRect(cursor - m_ptHot);
    m_ptHot = cursor;
    m_rectExpectedDocked = expected;
    const int thickness = expected.IsRectEmpty() ? zyspGlobalData.dragFrameOutline : zyspGlobalData.dragFrameInner;
    CRect outline;
    if (expected.IsRectEmpty()) {
        // Keeps the floating outline under the cursor: one 200 wide with the cursor at x 500 gets
        // its left edge at 400 and its top 5 pixels above the cursor.
        if (!m_rectDrag.PtInRect(cursor))
            m_rectDrag.OffsetRect(cursor.x - m_rectDrag.Width() / 2 - m_rectDrag.left, cursor.y - 5 - m_rectDrag.top);
        outline = m_rectDrag;
    } else {
        outline = expected;
    }
    DrawDragRect(outline, previous, first, thickness, m_nThickness);
    m_nThickness = thickness;
}

void CZYSPDragFrameImpl::EndDrawDragFrame(BOOL clearAll)
{
    if (!m_pDockManager)
        return;
    const CRect shown = m_rectExpectedDocked.IsRectEmpty() ? m_rectDrag : m_rectExpectedDocked;
    // A plain outline is erased by drawing it again with the thickness it was drawn with. A tab
    // drop has no such outline left and is noted as a drop into a tab instead.
    if (m_nInsertedTabID == -1) {
        if (!shown.IsRectEmpty())
            DrawDragRect(shown, shown, TRUE, m_nThickness, m_nThickness);
    } else {
        m_bDockToTab = TRUE;
    }
    if (clearAll) {
        // Has to come before the id and the target are cleared, as both are needed to remove the
        // tab drop.
        if (m_pTargetBar && m_nInsertedTabID != -1)
            RemoveTabPlaceholder();
        m_nInsertedTabID = -1;
        m_rectDrag.SetRectEmpty();
        m_rectExpectedDocked.SetRectEmpty();
        m_pFinalTargetBar = m_pTargetBar;
        m_pTargetBar = nullptr;
    }
    m_bDragging = FALSE;
    if (m_pDockManager->IsUpdateLocked())
        m_pDockManager->LockUpdate(FALSE);
}

// ---- Tab drops ----

void CZYSPDragFrameImpl::DrawTabOutline(CZYSPBaseControlBar* target, BOOL erase)
{
    if (!target || !target->GetSafeHwnd())
        return;
    // For a window from (100, 100) to (300, 250) with t = 20 and e = 2, body ends at y 230, tab
    // spans (110, 230) to (150, 250) and join (112, 228) to (148, 232). Join covers the touching
    // edges of the other two and cancels them, so the tab opens into the body.
    const int t = zyspGlobalData.textHeightHorizontal + 2;
    const int e = zyspGlobalData.dragFrameInner;
    CRect window;
    target->GetWindowRect(&window);
    const CRect body(window.left, window.top, window.right, window.bottom - t);
    int tabRight = window.left + 50;
    // A window too narrow for the 50 pixels ends the tab inside its right edge: with left 100,
    // right 140 and e = 2, at 134.
    if (tabRight >= window.right)
        tabRight = window.right - e - 4;
    const CRect tab(window.left + 10, window.bottom - t, tabRight, window.bottom);
    const CRect join(window.left + 10 + e, window.bottom - t - e, tabRight - e, window.bottom - t + e);
    for (const CRect& rect : {body, tab, join})
        DrawDragRect(rect, rect, TRUE, e, e);
    m_bFrameTabDrawn = !erase;
}

BOOL CZYSPDragFrameImpl::ShowTabDrop(CZYSPBaseControlBar* target, BOOL first)
{
    auto* tabbed = DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, target);
    CZYSPBaseTabWnd* tabs = tabbed ? tabbed->GetUnderlinedWindow() : nullptr;
    const int visible = tabs ? tabs->GetVisibleTabsNum() : 0;
    // With single tabs hidden, one visible tab means no strip and two mean a strip; otherwise one
    // is enough.
    const BOOL stripShown = tabs && (tabs->IsHideSingleTab() ? visible > 1 : visible > 0);
    const CRect shown = m_rectExpectedDocked.IsRectEmpty() ? m_rectDrag : m_rectExpectedDocked;
    if (!stripShown) {
        if (m_nInsertedTabID == -1) {
            if (!first && !shown.IsRectEmpty())
                DrawDragRect(shown, shown, TRUE, m_nThickness, m_nThickness);
            DrawTabOutline(target, FALSE);
            // Only a mark that the outline is shown, not a tab position. It keeps further moves
            // over the same target from drawing again, which would erase the shape.
            m_nInsertedTabID = 1;
        }
        return TRUE;
    }
    if (m_nInsertedTabID == -1) {
        if (!first && !shown.IsRectEmpty())
            DrawDragRect(shown, shown, TRUE, m_nThickness, m_nThickness);
        CZYSPDummyDockingControlBar& placeholder = ZYSPPlaceholderPane();
        if (!placeholder.GetSafeHwnd())
            return FALSE;
        // The count before the insertion is the index past the last tab: with three tabs the
        // placeholder gets 3.
        m_nInsertedTabID = tabs->GetTabsNum();
        tabs->InsertTab(&placeholder, DraggedTitle(m_pDraggedWnd), m_nInsertedTabID, -1, TRUE);
    }
    return TRUE;
}

void CZYSPDragFrameImpl::RemoveTabPlaceholder()
{
    auto* tabbed = DYNAMIC_DOWNCAST(CZYSPBaseTabbedBar, m_pTargetBar);
    CZYSPBaseTabWnd* tabs = tabbed ? tabbed->GetUnderlinedWindow() : nullptr;
    // m_bFrameTabDrawn tells which kind of tab drop is up: a drawn shape is erased by drawing it
    // again, a placeholder tab is taken out of the strip.
    if (!tabs || m_bFrameTabDrawn) {
        if (m_bFrameTabDrawn)
            DrawTabOutline(m_pTargetBar, TRUE);
    } else {
        CZYSPDummyDockingControlBar& placeholder = ZYSPPlaceholderPane();
        if (placeholder.GetSafeHwnd())
            placeholder.ShowWindow(SW_HIDE);
        // Found by its window, since m_nInsertedTabID only records where the tab was inserted.
        const int index = placeholder.GetSafeHwnd() ? tabs->GetTabFromHwnd(placeholder.GetSafeHwnd()) : -1;
        // The layout recalculates only while no drag is reported.
        const BOOL locked = m_pDockManager && m_pDockManager->IsUpdateLocked();
        if (locked)
            m_pDockManager->LockUpdate(FALSE);
        if (index >= 0)
            tabs->RemoveTab(index, TRUE);
        if (locked)
            m_pDockManager->LockUpdate(TRUE);
    }
    m_nInsertedTabID = -1;
}
