#pragma once
// COleDropSource: the source side of an OLE drag. It waits for the drag to
// really begin (OnBeginDrag), tells OLE whether to go on (QueryContinueDrag)
// and shows the cursor for each drop effect (GiveFeedback).

#include "classlib/CmdTarget.h"
#include "classlib/OleInterfacePart.h"
#include "classlib/Geometry.h"

#include <ole2.h>

class CWnd;
using DROPEFFECT = DWORD;

class COleDropSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropSource)
public:
    COleDropSource();

    // Called with the window that has the focus before the OLE drag. Holds
    // the mouse until the pointer leaves m_rectStartDrag or the drag delay
    // passes with the button still down (the drag starts: TRUE), or until
    // the button is released, the other button pressed or Esc pressed
    // (FALSE: no drag). Decides which button drops and which cancels.
    virtual BOOL OnBeginDrag(CWnd* pWnd);
    // Esc or the cancelling button cancel; releasing the dropping button
    // drops, when the drag has started, and cancels otherwise.
    virtual SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState);
    // The system's drag cursors.
    virtual SCODE GiveFeedback(DROPEFFECT dropEffect);

    LPUNKNOWN GetInterface(const IID* iid) override;

    // The drag-start square around a pointer and the drag delay: the
    // system's settings ([windows] DragMinDist and DragDelay) or their
    // documented defaults.
    static int PASCAL GetDragMinDist();
    static UINT PASCAL GetDragDelay();

    BOOL m_bDragStarted = FALSE;
    DWORD m_dwButtonCancel = 0;     // MK_ bits
    DWORD m_dwButtonDrop = 0;
    CRect m_rectStartDrag;          // screen coordinates

private:
    struct XDropSource final : CInterfacePart<IDropSource> {
        COleDropSource* m_pThis = nullptr;  // not owned: the object this is part of
        HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) override;
        HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD dwEffect) override;
    } m_xDropSource;
};
