/*
 * Fixes the style of the document window and adds the scroller bars once its view exists.
 */
#include "framework/WinFrame.h"

IMPLEMENT_DYNCREATE(CQVWinFrame, CZYSPMDIChildWnd)

BEGIN_MESSAGE_MAP(CQVWinFrame, CZYSPMDIChildWnd)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

BOOL CQVWinFrame::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!CZYSPMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    // Assigned after the base call, so it replaces the style the base prepared.
    cs.style = kFrameStyle;
    return TRUE;
}

BOOL CQVWinFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (!CZYSPMDIChildWnd::OnCreateClient(lpcs, pContext))
        return FALSE;
    return CreateScrollBars(this, GetScrollBarMode());
}

void CQVWinFrame::ActivateFrame(int nCmdShow)
{
    CZYSPMDIChildWnd::ActivateFrame(nCmdShow);
}
