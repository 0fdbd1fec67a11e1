#pragma once
// COleDropTarget: makes a window an OLE drop target. The platform's calls
// arrive as the virtual callbacks below with the window, the data object,
// the key state and the point in the window's client coordinates. By default
// a view gets them through its own drop virtuals; any other window answers
// no effect.

#include "classlib/CmdTarget.h"
#include "classlib/Geometry.h"
#include "classlib/OleDataObject.h"
#include "classlib/OleInterfacePart.h"

class CWnd;
using DROPEFFECT = DWORD;

class COleDropTarget : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropTarget)
public:
    COleDropTarget();
    ~COleDropTarget() override;     // revokes a registration still in force

    // FALSE when this target already serves a window, the window is
    // registered with another target, or OLE is not initialised.
    BOOL Register(CWnd* pWnd);
    // Also done when the window is destroyed.
    void Revoke();

    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // (DROPEFFECT)-1 when not handled: OnDrop is called instead.
    virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                DROPEFFECT dropList, CPoint point);
    // DROPEFFECT_SCROLL (with the effect to show) while the pointer scrolls
    // the window; the other callbacks are not called meanwhile. A view that
    // answers DROPEFFECT_SCROLL alone gets AutoScroll.
    virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

    LPUNKNOWN GetInterface(const IID* iid) override;

    // The window this target serves, or null.
    HWND m_hWnd = nullptr;

    // The auto-scroll border inside the client area, the wait before the
    // first scroll and between scrolls: the system's settings
    // ([windows] DragScrollInset, DragScrollDelay, DragScrollInterval) or
    // their documented defaults.
    static int PASCAL GetScrollInset();
    static UINT PASCAL GetScrollDelay();
    static UINT PASCAL GetScrollInterval();

protected:
    // Scrolls a window that has scroll bars while the pointer rests in its
    // scroll border: WM_HSCROLL / WM_VSCROLL line steps after the delay, then
    // at each interval. Answers DROPEFFECT_SCROLL with the effect the keys
    // ask for, or DROPEFFECT_NONE outside the border.
    DROPEFFECT AutoScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

    LPDATAOBJECT m_lpDataObject = nullptr;  // the drag's, add-ref'd between enter and leave or drop
    UINT m_nScrollDirection;                // MAKEWORD(horizontal, vertical) SB_ code, 0xFFFF: none
    DWORD m_dwLastTick = 0;
    UINT m_nScrollDelay = 0;

private:
    CWnd* TargetWnd() const;
    // The answer to DragEnter and DragOver: auto-scroll first, else the
    // callback; then limited to what the source allows.
    DROPEFFECT DragEnterOrOver(bool bEnter, DWORD dwKeyState, POINTL pt, DWORD dwEffects);

    struct XDropTarget final : CInterfacePart<IDropTarget> {
        COleDropTarget* m_pThis = nullptr;  // not owned: the object this is part of
        HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                            DWORD* pdwEffect) override;
        HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
        HRESULT STDMETHODCALLTYPE DragLeave() override;
        HRESULT STDMETHODCALLTYPE Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    } m_xDropTarget;
};

// An effect the target chose, as the source allows it: a copy or move the
// source does not allow becomes the other one when allowed; otherwise none.
DROPEFFECT AfxFilterDropEffect(DROPEFFECT dropEffect, DROPEFFECT dwEffects);
