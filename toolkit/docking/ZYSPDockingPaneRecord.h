#pragma once
// A docking pane's own part of the stored docking layout, after the base
// bar's: where it last floated and was docked, and whether it floats.

#include "classlib/Geometry.h"

#include <windows.h>

class CArchive;

struct ZYSPDockingPaneRecord {
    CRect recentFloatingRect;   // screen
    CRect recentDockedRect;     // the dock bar's or frame's client coordinates
    BOOL floating = FALSE;

    // Fields one by one: RECT as left, top, right, bottom, then the flag.
    void Write(CArchive& ar) const;
    void Read(CArchive& ar);
};
