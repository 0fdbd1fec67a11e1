/*
 * Creates the page frame's two scroller bars and hands out the scroll-bar controls inside them.
 */
#include "framework/WinBasePageFrame.h"

CScrollBar* CQVWinBasePageFrame::GetHorzScrollBar()
{
    return m_wndHorzBar.GetScrollBarCtrl();
}

CScrollBar* CQVWinBasePageFrame::GetVertScrollBar()
{
    return m_wndVertBar.GetScrollBarCtrl();
}

BOOL CQVWinBasePageFrame::CreateScrollBars(CWnd* pFrame, int nMode)
{
    // A failure here returns before the mode is stored or the horizontal bar is tried.
    if (!m_wndVertBar.Create(pFrame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT | CBRS_HIDE_INPLACE,
                             kVertBarId))
        return FALSE;
    m_nScrollBarMode = nMode;
    return m_wndHorzBar.Create(pFrame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP | CBRS_HIDE_INPLACE,
                               kHorzBarId);
}
