/*
 * Gives toolbars a minimum size that follows their orientation and repaints at once when a stretch
 * misses the desired width.
 */
#include "ZYSPBaseToolBar.h"

IMPLEMENT_DYNCREATE(CZYSPBaseToolBar, CZYSPControlBar)

CSize CZYSPBaseToolBar::GetMinSize() const
{
    return IsHorizontal() ? CSize(40, 16) : CSize(16, 40);
}

void CZYSPBaseToolBar::OnAfterStretch(int)
{
    CRect client;
    GetClientRect(&client);
    if (client.Width() != m_rectDesired.Width()) {
        Invalidate();
        UpdateWindow();
    }
}
