#pragma once
// One button of a caption strip: the hit code it answers, its place relative
// to the owner's window rectangle and its pushed, highlighted and hidden
// states. The looks draw it.

#include "classlib/Geometry.h"
#include "classlib/Object.h"

#include <windows.h>

class CZYSPCaptionButton : public CObject {
public:
    explicit CZYSPCaptionButton(UINT hit = 0) : m_nHit(hit) {}

    // The standard menu glyph plus twice the margin plus the look's extra
    // size: 13 x 13 in the base and flat looks.
    static CSize GetSize();

    // Its rectangle relative to the owner's window; empty at its place when
    // hidden.
    CRect GetRect() const;
    void Move(CPoint topLeft) { m_ptOrg = topLeft; }
    UINT GetHit() const { return m_nHit; }

    BOOL m_bPushed = FALSE;
    BOOL m_bFocused = FALSE;   // the cursor is over it
    BOOL m_bHidden = FALSE;
    UINT m_nHit = 0;
    CPoint m_ptOrg;

    static const int m_nButtonMargin = 2;
};
