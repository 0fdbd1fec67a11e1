/*
 * Lays out a server's bars in the container's frame and frees the frame wrappers without
 * destroying the container's windows; the default bar creation hooks make nothing and report
 * success.
 */
#include "classlib/OleIPFrameWnd.h"

IMPLEMENT_DYNAMIC(COleCntrFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(COleIPFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(COleDocIPFrameWnd, COleIPFrameWnd)

COleCntrFrameWnd::COleCntrFrameWnd(COleIPFrameWnd* pInPlaceFrame) : m_pInPlaceFrame(pInPlaceFrame)
{
}

void COleCntrFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd)
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposNoPosLeftOver);
}

COleIPFrameWnd::~COleIPFrameWnd()
{
    // Both pointers may name one wrapper; clearing the second keeps the loop from deleting it
    // twice.
    if (m_pDocFrame == m_pMainFrame)
        m_pDocFrame = nullptr;
    for (COleCntrFrameWnd** ppFrame : {&m_pMainFrame, &m_pDocFrame}) {
        if (*ppFrame) {
            // The window is the container's: only the wrapper goes.
            (*ppFrame)->Detach();
            delete *ppFrame;
            *ppFrame = nullptr;
        }
    }
}

BOOL COleIPFrameWnd::OnCreateControlBars(CFrameWnd*, CFrameWnd*)
{
    return TRUE;
}

BOOL COleIPFrameWnd::OnCreateControlBars(CWnd*, CWnd*)
{
    return TRUE;
}
