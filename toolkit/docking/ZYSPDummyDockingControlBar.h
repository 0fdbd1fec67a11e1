#pragma once

#include "toolkit/docking/ZYSPDockingControlBar.h"

#include "classlib/DC.h"

// The placeholder tab shown inside a tabbed pane while a drop there would
// add a tab: a hidden pane that paints nothing.
class CZYSPDummyDockingControlBar : public CZYSPDockingControlBar {
    DECLARE_DYNCREATE(CZYSPDummyDockingControlBar)
protected:
    afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    DECLARE_MESSAGE_MAP()
};

// The toolkit's one placeholder pane; its window is made on first use.
CZYSPDummyDockingControlBar& ZYSPPlaceholderPane();
