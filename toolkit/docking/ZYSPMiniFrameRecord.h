#pragma once
// A floating frame's record inside the docking layout archive: its window
// style and rectangle, whether it was visible, the control id of the bar it
// hosts, its caption-button set and whether it was pinned. Written field by
// field, so the bytes are the same whatever the pointer size.

#include "classlib/Geometry.h"

#include <windows.h>

class CArchive;

struct ZYSPMiniFrameRecord {
    DWORD style = 0;
    CRect rect;                 // screen; a rolled-up frame gives its unrolled height
    BOOL visible = FALSE;       // read back and ignored
    int barId = 0;              // 0: no bar
    int captionButtons = 0;     // 1 pin, 2 close
    BOOL pinned = FALSE;

    void Write(CArchive& ar) const;
    // Archive errors are the archive's exceptions.
    void Read(CArchive& ar);
};
