#pragma once
// A toolbar drop source for tests: it drops where the test placed the cursor
// as soon as OLE asks, or cancels as Esc does.

#include "toolkit/commandbars/ZYSPToolbarDropTarget.h"

class PlacingDropSource : public CZYSPToolbarDropSource {
public:
    BOOL OnBeginDrag(CWnd*) override
    {
        LoadCursors();
        ++m_begins;
        ::SetCursorPos(m_dropAt.x, m_dropAt.y);
        m_bEscapePressed = FALSE;
        m_bQueried = FALSE;
        m_bDragStarted = TRUE;
        m_bDragBegan = TRUE;
        m_dwButtonDrop = MK_LBUTTON;
        m_dwButtonCancel = MK_RBUTTON;
        return TRUE;
    }
    SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override
    {
        return CZYSPToolbarDropSource::QueryContinueDrag(escapePressed || m_escape, keyState & ~MK_LBUTTON);
    }
    CPoint m_dropAt;
    bool m_escape = false;
    int m_begins = 0;
};
