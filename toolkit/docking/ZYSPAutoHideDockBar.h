#pragma once
// The auto-hide strip of one frame side: a dock bar that takes only
// auto-hide toolbars, in one row, from its corner offset on so that strips
// of adjacent sides do not overlap in the frame's corners.

#include "ZYSPDockBar.h"

class CZYSPAutoHideToolBar;

class CZYSPAutoHideDockBar : public CZYSPDockBar {
    DECLARE_DYNCREATE(CZYSPAutoHideDockBar)
public:
    CZYSPAutoHideDockBar() = default;
    ~CZYSPAutoHideDockBar() override = default;

    // Only auto-hide toolbars.
    BOOL CanAcceptBar(const CZYSPBaseControlBar* bar) const override;
    void DockControlBar(CZYSPControlBar* bar, int dockMethod, LPCRECT rect = nullptr) override;
    void RepositionRows(const CRect& rect) override;

    // The panes of toolBar's group leave auto-hide mode: alone, to their
    // recent places; in a group, the first to its place and the others as
    // its tabs.
    void UnsetAutoHideMode(CZYSPAutoHideToolBar* toolBar);

    // Start (left or top) and end (right or bottom) corner offsets.
    void SetOffsetLeft(int offset) { m_nOffsetLeft = offset; }
    void SetOffsetRight(int offset) { m_nOffsetRight = offset; }
    int GetOffsetLeft() const { return m_nOffsetLeft; }
    int GetOffsetRight() const { return m_nOffsetRight; }

    // Added to a new row's thickness.
    static int m_nExtraSpace;

protected:
    afx_msg void OnPaint();

    int m_nOffsetLeft = 0;
    int m_nOffsetRight = 0;

    DECLARE_MESSAGE_MAP()
};
