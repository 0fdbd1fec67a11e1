/*
 * Passes OLE drag callbacks on to the pane that is the target window. Each callback looks its pane
 * up afresh, so the target keeps no pane pointer that could go stale.
 */
#include "framework/WinDropTarget.h"

#include "framework/DragDropPane.h"

#include "classlib/Wnd.h"

IMPLEMENT_DYNAMIC(CQVWinDropTarget, COleDropTarget)

CQVDragDropPane* CQVWinDropTarget::PaneOf(CWnd* pWnd)
{
    // The cast yields null for a null window and for windows of other classes, which the callbacks
    // must test.
    return dynamic_cast<CQVDragDropPane*>(pWnd);
}

DROPEFFECT CQVWinDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CQVDragDropPane* pPane = PaneOf(pWnd);
    return pPane ? pPane->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CQVWinDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CQVDragDropPane* pPane = PaneOf(pWnd);
    return pPane ? pPane->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL CQVWinDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    CQVDragDropPane* pPane = PaneOf(pWnd);
    return pPane ? pPane->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

void CQVWinDropTarget::OnDragLeave(CWnd* pWnd)
{
    // Leave has no result, so a window that is no pane is simply passed over.
    if (CQVDragDropPane* pPane = PaneOf(pWnd))
        pPane->OnDragLeave();
}

DROPEFFECT CQVWinDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    CQVDragDropPane* pPane = PaneOf(pWnd);
    return pPane ? pPane->OnDragScroll(dwKeyState, point) : DROPEFFECT_NONE;
}
