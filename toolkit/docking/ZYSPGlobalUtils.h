#pragma once
// Docking utilities: the dock manager of the frame a window belongs to, the
// edge bands in which a point offers docking, re-parenting groups of bars,
// and rotating border values for side-aligned drawing.

#include "classlib/Geometry.h"
#include "classlib/List.h"
#include "classlib/Object.h"

class CWnd;
class CZYSPBarContainerManager;
class CZYSPBaseControlBar;
class CZYSPDockManager;
class CZYSPDockingControlBar;

class CZYSPGlobalUtils : public CObject {
public:
    CZYSPGlobalUtils() = default;
    ~CZYSPGlobalUtils() override = default;

    // The manager embedded in window when it is a toolkit frame; null and
    // the bars-in-dialog flag set for a dialog or property sheet.
    CZYSPDockManager* GetDockManager(CWnd* window);

    // Bounds are window's window rectangle, else rect. outerEdge: bands just
    // outside the bounds; otherwise bands across each edge (reaching a
    // docking pane's caption and lower tab area). Sides tested top, left,
    // bottom, right; only sides in enabledSides count.
    BOOL CheckAlignment(CPoint point, CWnd* window, int sensitivity, BOOL outerEdge, DWORD& alignment,
                        DWORD enabledSides = 0xF000, LPCRECT rect = nullptr);
    // The pane of a container tree under point (screen) that a pane dragged
    // there would dock beside: within the sensitivity of one of its edges,
    // which gives alignment, or on its tab area or caption. Always TRUE.
    BOOL FindDockingTarget(CZYSPBarContainerManager& manager, CPoint point, CZYSPDockingControlBar*& target,
                           DWORD& alignment, BOOL& onTabArea, BOOL& onCaption);
    // The outline (screen) that movingWindow would take docked beside the
    // target pane under point; empty when it would not dock there, and
    // while Ctrl is held.
    void CalcExpectedDockedRect(CZYSPBarContainerManager& manager, CWnd* movingWindow, CPoint point, CRect& rect,
                                BOOL& drawTab, CZYSPDockingControlBar*& target);
    // A movable bar (or a mini frame's bar) that may join a multi mini frame.
    BOOL CanAttachToMultiFrame(CWnd* window);
    // Sliders are only re-parented; other bars are parked just outside
    // newParent's client area until the next layout.
    void SetNewParent(CObList& bars, CWnd* newParent, BOOL visibleOnly = TRUE);
    // 90: (bottom, left, top, right); -90: (top, right, bottom, left); 180
    // swaps top and bottom; other angles change nothing.
    static void FlipRect(CRect& borders, int angle);

    BOOL m_bDialogApp = FALSE;   // bars live in a dialog, not a toolkit frame
};

// The bar a window carries: the window itself when it is a bar, else the
// first bar among its children (a floating frame's bar).
CZYSPBaseControlBar* ZYSPHostedBarOf(CWnd* window);

// A child of parent moved from was to now (parent's client coordinates):
// parent paints over its children, and a moved window keeps the pixels of
// its old place, so both places are painted again, the windows under them
// included. Nothing when the place did not change.
void ZYSPRedrawMovedPlace(CWnd* parent, const CRect& was, const CRect& now, BOOL nowShown = TRUE);

// For non-client painting: window's rectangle moved to (0, 0) and its
// client rectangle in those window coordinates.
void ZYSPNonClientRects(CWnd* window, CRect& windowRect, CRect& clientRect);

// The class-wide instance.
extern CZYSPGlobalUtils zyspGlobalUtils;
