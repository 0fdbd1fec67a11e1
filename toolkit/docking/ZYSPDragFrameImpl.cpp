#include "ZYSPDragFrameImpl.h"

#include "ZYSPDockManager.h"
#include "ZYSPFrameKinds.h"
#include "ZYSPGlobalData.h"
#include "ZYSPMiniFrameWnd.h"

#include "classlib/DC.h"
#include <cstdlib>
#include "classlib/FrameWnd.h"
#include "toolkit/commandbars/ZYSPControlBar.h"

namespace {

// Read once: the system drag distance does not change while the program runs.
const int dragDistanceX = ::GetSystemMetrics(SM_CXDRAG);
const int dragDistanceY = ::GetSystemMetrics(SM_CYDRAG);

} // namespace

CZYSPDragFrameImpl::CZYSPDragFrameImpl() : m_nThickness(zyspGlobalData.dragFrameOutline) {}

void CZYSPDragFrameImpl::Init(CWnd* draggedWindow)
{
    m_pDraggedWnd = draggedWindow;
    m_pDockManager = nullptr;
    if (!draggedWindow)
        return;
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, draggedWindow)) {
        m_pDockManager = ZYSPFindFrameDockManager(miniFrame->GetDockSite());
    } else if (auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, draggedWindow)) {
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
    dc.Detach();
    ::ReleaseDC(desktop, hdc);
}

void CZYSPDragFrameImpl::MoveDragFrame(BOOL force)
{
    m_pFinalTargetBar = nullptr;
    if (!m_pDraggedWnd || !m_pDockManager)
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if (m_rectDrag.IsRectEmpty() && !force && std::abs(cursor.x - m_ptHot.x) < dragDistanceX &&
        std::abs(cursor.y - m_ptHot.y) < dragDistanceY)
        return;

    m_bDragging = TRUE;
    if (!m_pDockManager->IsUpdateLocked())
        m_pDockManager->LockUpdate(TRUE);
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
            if (!m_rectDrag.PtInRect(m_ptHot))
                m_rectDrag.OffsetRect(m_ptHot.x - 5 - m_rectDrag.left, 0);
        }
        first = TRUE;
    }

    CRect expected;
    BOOL drawTab = FALSE;
    CZYSPBaseControlBar* target = nullptr;
    m_pDockManager->CalcExpectedDockedRect(m_pDraggedWnd, cursor, expected, drawTab, target);
    m_pTargetBar = target;

    m_rectDrag.OffsetRect(cursor - m_ptHot);
    m_ptHot = cursor;
    m_rectExpectedDocked = expected;
    const int thickness = expected.IsRectEmpty() ? zyspGlobalData.dragFrameOutline : zyspGlobalData.dragFrameInner;
    CRect outline;
    if (expected.IsRectEmpty()) {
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
    if (m_nInsertedTabID == -1) {
        if (!shown.IsRectEmpty())
            DrawDragRect(shown, shown, TRUE, m_nThickness, m_nThickness);
    } else {
        m_bDockToTab = TRUE;
    }
    if (clearAll) {
        // Tab outlines and placeholder tabs come with the tabbed panes.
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
