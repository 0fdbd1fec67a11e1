#pragma once
// The outline that follows the mouse while a floating frame or a bar is
// dragged in outline mode: a thick outline where the dragged object would
// float, a thinner one where it would dock. It is drawn with exclusive-or on
// the desktop, so drawing the same rectangle twice erases it.

#include "classlib/Geometry.h"

#include <windows.h>

class CWnd;
class CZYSPBaseControlBar;
class CZYSPDockManager;

class CZYSPDragFrameImpl {
public:
    CZYSPDragFrameImpl();
    virtual ~CZYSPDragFrameImpl() = default;
    CZYSPDragFrameImpl(const CZYSPDragFrameImpl&) = delete;
    CZYSPDragFrameImpl& operator=(const CZYSPDragFrameImpl&) = delete;

    // Binds the dragged window (a mini frame or a control bar) and finds the
    // dock manager its drop goes to.
    void Init(CWnd* draggedWindow);
    // One step while the mouse moves; nothing before the cursor left the
    // system drag distance unless forced.
    void MoveDragFrame(BOOL force = FALSE);
    // Erases whatever is shown; with clearAll the rectangles go too.
    void EndDrawDragFrame(BOOL clearAll = TRUE);
    // new and old are screen rectangles; first: nothing to erase.
    static void DrawDragRect(const CRect& newRect, const CRect& oldRect, BOOL first, int newThickness,
                             int oldThickness);
    // The tab-shaped outline over target; erase draws it once more.
    void DrawTabOutline(CZYSPBaseControlBar* target, BOOL erase);

    CZYSPDockManager* GetDockManager() const { return m_pDockManager; }
    BOOL IsDragging() const { return m_bDragging; }
    int GetThickness() const { return m_nThickness; }

    CPoint m_ptHot;                 // last cursor point, screen
    CRect m_rectDrag;               // where it would float, screen
    CRect m_rectExpectedDocked;     // where it would dock; empty when it would float
    CZYSPBaseControlBar* m_pFinalTargetBar = nullptr;   // not owned: the target the last drag ended over
    BOOL m_bDockToTab = FALSE;
    BOOL m_bDragging = FALSE;
    int m_nInsertedTabID = -1;      // -1: no tab outline and no placeholder tab
    int m_nThickness = 4;

protected:
    CZYSPDockManager* m_pDockManager = nullptr;   // not owned
    CWnd* m_pDraggedWnd = nullptr;                // not owned
    CZYSPBaseControlBar* m_pTargetBar = nullptr;  // not owned
    BOOL m_bFrameTabDrawn = FALSE;

private:
    // Takes away the tab outline or the placeholder tab shown for the
    // current target.
    void RemoveTabPlaceholder();
    // Shows a tab drop over target; TRUE when it did.
    BOOL ShowTabDrop(CZYSPBaseControlBar* target, BOOL first);
};
