#pragma once
// The dock bar on one side of a toolkit frame, which holds docked bars in
// rows. Here: what a movable bar asks of it; rows and docking build on it.

#include "toolkit/commandbars/ZYSPBaseControlBar.h"

class CZYSPDockBar : public CZYSPBaseControlBar {
    DECLARE_DYNAMIC(CZYSPDockBar)
public:
    CZYSPDockBar() = default;
    ~CZYSPDockBar() override = default;

    // A dock bar stays with its frame side.
    BOOL AllowFloating() const override { return FALSE; }
    // A dock bar is never resizable, so it takes any bar.
    BOOL CanAcceptBar(const CZYSPBaseControlBar*) const override { return TRUE; }
    BOOL IsResizable() const override { return FALSE; }
};
