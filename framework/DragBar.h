#pragma once
// CQVDragBar: a dockable toolkit pane that hosts a framework pane outside
// the document windows (the image gallery). The derived bar lays its pane
// out after every size change.

#include "toolkit/docking/ZYSPDockingControlBar.h"

class CQVDragBar : public CZYSPDockingControlBar {
    DECLARE_DYNAMIC(CQVDragBar)
public:
    CQVDragBar() = default;

    CSize GetMinSize() const override { return CSize(1, 1); }

    // ---- Virtual operations, in their order ----
    // (Floating is the toolkit pane's IsFloating.)
    // Shown or hidden through the toolkit, at once and without activation.
    virtual void ShowBar();
    virtual void HideBar();
    virtual BOOL IsShown() const;
    // The floating mini frame's window rectangle; FALSE when docked.
    virtual BOOL GetFloatRect(CRect& rect) const;
    virtual void RecalcPaneLayout() = 0;
    // Whether the bar holds its panes (the derived bar answers).
    virtual BOOL HoldsPanes() const = 0;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
