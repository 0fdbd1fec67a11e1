#pragma once
// CQVWinDropTarget: the OLE drop target of a pane window; every callback goes
// to the window's CQVDragDropPane.

#include "classlib/OleDropTarget.h"

class CQVDragDropPane;

class CQVWinDropTarget : public COleDropTarget {
    DECLARE_DYNAMIC(CQVWinDropTarget)
public:
    CQVWinDropTarget() = default;

    // Windows that are not panes answer no effect.
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

    // The pane that the window is, or null.
    static CQVDragDropPane* PaneOf(CWnd* pWnd);
};
