#include "framework/SplitFrame.h"

IMPLEMENT_DYNCREATE(CQVSplitFrame, CQVBaseFrame)

BEGIN_MESSAGE_MAP(CQVSplitFrame, CQVBaseFrame)
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CQVSplitFrame::OnSize(UINT nType, int cx, int cy)
{
    // The size a maximised window is made at: the maximised size follows.
    if (IsSizeBeforeMaximise(nType)) {
        CQVBaseFrame::OnSize(nType, cx, cy);
        return;
    }
    // Only one window can be locked at a time: one that was not locked here
    // is not unlocked here either.
    const BOOL bLocked = LockWindowUpdate();
    CQVBaseFrame::OnSize(nType, cx, cy);
    if (m_pRoot && nType != SIZE_MINIMIZED && (cx != 0 || cy != 0))
        m_pRoot->Layout(cx, cy, 0, 0);
    if (bLocked)
        UnlockWindowUpdate();
}
