#pragma once
// The docking manager that every toolkit frame embeds: the lists of bars laid
// out against the frame. This holds the list operations that the bars
// forward to it; layout, dock bars and persistence build on these lists.

#include "classlib/Geometry.h"
#include "classlib/List.h"
#include "classlib/Object.h"

#include <windows.h>

class CFrameWnd;
class CZYSPBaseControlBar;

class CZYSPDockManager : public CObject {
    DECLARE_DYNAMIC(CZYSPDockManager)
public:
    CZYSPDockManager() = default;
    ~CZYSPDockManager() override = default;

    // Stores the embedding frame; called from the frame's WM_CREATE.
    BOOL Create(CFrameWnd* frame);
    CFrameWnd* GetDockSiteFrameWnd() const { return m_frame; }

    // FALSE when bar is already in the list it goes to.
    BOOL AddControlBar(CZYSPBaseControlBar* bar, BOOL tail = TRUE, BOOL autoHide = FALSE,
                       BOOL insertBeforeFloating = FALSE);
    // FALSE when bar is listed already or target is not; the bar's dock site
    // stays as it is.
    BOOL InsertControlBar(CZYSPBaseControlBar* bar, CZYSPBaseControlBar* target, BOOL after = TRUE);
    // Takes bar out of the bar list (the auto-hide list when autoHide);
    // nothing when it is not listed.
    void RemoveControlBarFromDockManager(CZYSPBaseControlBar* bar, BOOL destroy = TRUE, BOOL adjustLayout = FALSE,
                                         BOOL autoHide = FALSE);
    // Within the sensitivity outside the outer-edge bounds (outer TRUE), else
    // across the edges of the client-area bounds, on a side with a dock bar.
    BOOL IsPointNearDockBar(CPoint point, DWORD& alignment, BOOL& outer) const;
    // A bar listed with id in the auto-hide list, then in the bar list.
    virtual CZYSPBaseControlBar* FindBarByID(UINT id, BOOL searchMiniFrames);
    // The first listed bar of runtimeClass (when given) whose window
    // rectangle, grown by sensitivity unless exactBar, holds the screen point.
    virtual CZYSPBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL exactBar,
                                                     CRuntimeClass* runtimeClass, BOOL checkVisibility = FALSE,
                                                     const CZYSPBaseControlBar* barToIgnore = nullptr);

    const CObList& GetBars() const { return m_bars; }
    // What the layout leaves of the frame's client area (frame client
    // coordinates): after the dock bars only, and after every bar.
    void SetLayoutBounds(const CRect& outerEdge, const CRect& clientArea)
    {
        m_rectOuterEdgeBounds = outerEdge;
        m_rectClientAreaBounds = clientArea;
    }
    DWORD GetDockingSides() const { return m_dwEnabledDockBars; }
    void SetDockingSides(DWORD sides) { m_dwEnabledDockBars = sides; }
    const CObList& GetAutoHideBars() const { return m_autoHideBars; }

    // Set while a saved layout is applied: bars then report their recent
    // visible state rather than their window style.
    static BOOL m_bRestoringDockState;
    // The band around frame edges, dock bars and panes that offers docking.
    static const int m_nDockSensitivity = 15;

private:
    CObList m_bars;           // not owned, in layout order
    CObList m_autoHideBars;   // not owned
    CFrameWnd* m_frame = nullptr;   // not owned
    CRect m_rectOuterEdgeBounds;
    CRect m_rectClientAreaBounds;
    DWORD m_dwEnabledDockBars = 0;   // sides that have a dock bar
};
