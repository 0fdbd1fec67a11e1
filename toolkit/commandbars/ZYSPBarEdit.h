#pragma once
// The edit window of a toolbar button that holds one (edit-box and editable
// combo buttons): its button is hot while it is focused or under the mouse,
// Tab moves on to the next control of the bar and Esc gives the focus back to
// the frame.

#include "classlib/Controls.h"

class CZYSPBarEdit : public CEdit {
    DECLARE_DYNAMIC(CZYSPBarEdit)
protected:
    // The owning button's hot state.
    virtual void SetButtonHot(BOOL hot) = 0;
    // Tab and Esc as above; TRUE when the key was one of them.
    BOOL HandleTabOrEscape(UINT key);

    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bTracking = FALSE;   // a leave notification is requested
};
