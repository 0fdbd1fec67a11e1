#pragma once
// CFrameWnd as far as the window core needs it: the class that
// GetParentFrame and GetTopLevelFrame look for. Frames proper build on it.

#include "classlib/Wnd.h"

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    BOOL IsFrameWnd() const override { return TRUE; }

    // Commands without a handler are disabled in menus and bars.
    BOOL m_bAutoMenuEnable = TRUE;
};
