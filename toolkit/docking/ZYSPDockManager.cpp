#include "ZYSPDockManager.h"

#include "ZYSPFrameKinds.h"
#include "ZYSPGlobalUtils.h"

#include "classlib/FrameWnd.h"
#include "toolkit/commandbars/ZYSPBaseControlBar.h"

IMPLEMENT_DYNAMIC(CZYSPDockManager, CObject)

BOOL CZYSPDockManager::m_bRestoringDockState = FALSE;

BOOL CZYSPDockManager::Create(CFrameWnd* frame)
{
    m_frame = frame;
    return TRUE;
}

BOOL CZYSPDockManager::AddControlBar(CZYSPBaseControlBar* bar, BOOL tail, BOOL autoHide, BOOL insertBeforeFloating)
{
    CObList& list = autoHide ? m_autoHideBars : m_bars;
    if (!bar || list.Find(bar))
        return FALSE;
    if (tail) {
        list.AddTail(bar);
    } else if (insertBeforeFloating) {
        POSITION before = nullptr;
        for (POSITION at = list.GetHeadPosition(); at && !before;) {
            POSITION current = at;
            if (static_cast<CZYSPBaseControlBar*>(list.GetNext(at))->AllowFloating())
                before = current;
        }
        if (before)
            list.InsertBefore(before, bar);
        else
            list.AddTail(bar);
    } else {
        list.AddHead(bar);
    }
    bar->m_pDockSite = m_frame;
    return TRUE;
}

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
    if (!at)
        return;
    list.RemoveAt(at);
    if (destroy && bar->GetSafeHwnd())
        bar->DestroyWindow();
    if (adjustLayout)
        ZYSPAdjustFrameDockingLayout(m_frame, nullptr);
}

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

CZYSPBaseControlBar* CZYSPDockManager::FindBarByID(UINT id, BOOL)
{
    for (const CObList* list : {&m_autoHideBars, &m_bars}) {
        for (POSITION at = list->GetHeadPosition(); at;) {
            auto* bar = static_cast<CZYSPBaseControlBar*>(list->GetNext(at));
            if (bar->GetSafeHwnd() && static_cast<UINT>(bar->GetDlgCtrlID()) == id)
                return bar;
        }
    }
    return nullptr;
}

CZYSPBaseControlBar* CZYSPDockManager::ControlBarFromPoint(CPoint point, int sensitivity, BOOL exactBar,
                                                           CRuntimeClass* runtimeClass, BOOL checkVisibility,
                                                           const CZYSPBaseControlBar* barToIgnore)
{
    for (POSITION at = m_bars.GetHeadPosition(); at;) {
        auto* bar = static_cast<CZYSPBaseControlBar*>(m_bars.GetNext(at));
        if (runtimeClass && !bar->IsKindOf(runtimeClass))
            continue;
        if (bar == barToIgnore || !bar->GetSafeHwnd())
            continue;
        if (checkVisibility && !(bar->GetStyle() & WS_VISIBLE))
            continue;
        CRect rect;
        bar->GetWindowRect(&rect);
        if (!exactBar)
            rect.InflateRect(sensitivity, sensitivity);
        if (rect.PtInRect(point))
            return bar;
    }
    return nullptr;
}
