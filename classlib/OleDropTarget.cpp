/*
 * Turns the platform's drop target calls on a registered window into virtual callbacks, which by
 * default forward to a view. DragEnter keeps the data object, and DragEnterOrOver then asks
 * OnDragScroll first and the enter or over callback only when nothing scrolls. m_nScrollDirection
 * carries the state between calls: any value but kNoScroll means that the callbacks are suspended
 * while the pointer scrolls. DragLeave or Drop ends the drag and releases the data object.
 * Register must succeed before calls can arrive, and Revoke undoes it.
 */
#include "classlib/OleDropTarget.h"

#include "classlib/Exceptions.h"
#include "classlib/View.h"
#include "classlib/Wnd.h"

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

namespace {

constexpr UINT kNoScroll = 0xFFFF;
constexpr BYTE kNoScrollCode = 0xFF;

// The effect that the keys held during a drag ask for, as the shell reads
// them: Ctrl copies, Ctrl+Shift links, Shift or Alt moves; moving is the rule.
DROPEFFECT EffectOfKeys(DWORD dwKeyState)
{
    if ((dwKeyState & (MK_CONTROL | MK_SHIFT)) == (MK_CONTROL | MK_SHIFT))
        return DROPEFFECT_LINK;
    if (dwKeyState & MK_CONTROL)
        return DROPEFFECT_COPY;
    return DROPEFFECT_MOVE;
}

}  // namespace

// The scroll flag is set aside so that it cannot count as a match, and is put back on each way
// out. A scrolling copy, 0x80000001, for a source that allows only moves, 2, becomes 0x80000002; a
// link, 4, for the same source becomes no effect, with no substitute tried.
DROPEFFECT AfxFilterDropEffect(DROPEFFECT dropEffect, DROPEFFECT dwEffects)
{
    const DROPEFFECT scroll = dropEffect & DROPEFFECT_SCROLL;
    dropEffect &= ~DROPEFFECT_SCROLL;
    if (dropEffect == DROPEFFECT_NONE || (dropEffect & dwEffects))
        return dropEffect | scroll;
    if (dropEffect == DROPEFFECT_COPY && (dwEffects & DROPEFFECT_MOVE))
        return DROPEFFECT_MOVE | scroll;
    if (dropEffect == DROPEFFECT_MOVE && (dwEffects & DROPEFFECT_COPY))
        return DROPEFFECT_COPY | scroll;
    return DROPEFFECT_NONE | scroll;
}

COleDropTarget::COleDropTarget() : m_nScrollDirection(kNoScroll)
{
    m_xDropTarget.m_pThis = this;
    m_xDropTarget.m_pOwner = this;
}

COleDropTarget::~COleDropTarget()
{
    // The system's references to m_xDropTarget must be cut before the member goes away with this
    // object. A data object is still held here if a drag was under way.
    Revoke();
    if (m_lpDataObject) {
        m_lpDataObject->Release();
        m_lpDataObject = nullptr;
    }
}

LPUNKNOWN COleDropTarget::GetInterface(const IID* iid)
{
    if (*iid == IID_IUnknown || *iid == IID_IDropTarget)
        return &m_xDropTarget;
    return CCmdTarget::GetInterface(iid);
}

int PASCAL COleDropTarget::GetScrollInset()
{
    return (int)::GetProfileIntW(L"windows", L"DragScrollInset", DD_DEFSCROLLINSET);
}

UINT PASCAL COleDropTarget::GetScrollDelay()
{
    return ::GetProfileIntW(L"windows", L"DragScrollDelay", DD_DEFSCROLLDELAY);
}

UINT PASCAL COleDropTarget::GetScrollInterval()
{
    return ::GetProfileIntW(L"windows", L"DragScrollInterval", DD_DEFSCROLLINTERVAL);
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    HWND hWnd = pWnd->GetSafeHwnd();
    if (m_hWnd || !hWnd)
        return FALSE;
    IDropTarget* pTarget = &m_xDropTarget;
    // A strong lock for as long as the registration lasts; releasing it
    // with Revoke disconnects whatever references the system still holds.
    if (FAILED(::CoLockObjectExternal(pTarget, TRUE, FALSE)))
        return FALSE;
    // Fails, for one, when the window already has a drop target; the lock taken above is then
    // undone, so a failed Register leaves nothing behind.
    if (FAILED(::RegisterDragDrop(hWnd, pTarget))) {
        ::CoLockObjectExternal(pTarget, FALSE, TRUE);
        return FALSE;
    }
    // Set only once both steps have succeeded: a non-null m_hWnd means registered, which is what
    // Revoke and the test at the top go by.
    m_hWnd = hWnd;
    if (CWnd::FromHandlePermanent(hWnd) == pWnd)
        pWnd->m_pDropTarget = this;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // Makes a second call harmless, such as the destructor's after an explicit Revoke.
    if (!m_hWnd)
        return;
    ::RevokeDragDrop(m_hWnd);
    ::CoLockObjectExternal(&m_xDropTarget, FALSE, TRUE);
    // The window may have been given another target's pointer meanwhile; only our own is cleared.
    if (CWnd* pWnd = CWnd::FromHandlePermanent(m_hWnd); pWnd && pWnd->m_pDropTarget == this)
        pWnd->m_pDropTarget = nullptr;
    m_hWnd = nullptr;
    m_nScrollDirection = kNoScroll;
}

// ---- Default callbacks: a view's own, none for other windows ----

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CView* pView = DYNAMIC_DOWNCAST(CView, pWnd);
    return pView ? pView->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CView* pView = DYNAMIC_DOWNCAST(CView, pWnd);
    return pView ? pView->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (CView* pView = DYNAMIC_DOWNCAST(CView, pWnd))
        pView->OnDragLeave();
}

BOOL COleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    CView* pView = DYNAMIC_DOWNCAST(CView, pWnd);
    return pView ? pView->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                    DROPEFFECT dropList, CPoint point)
{
    CView* pView = DYNAMIC_DOWNCAST(CView, pWnd);
    return pView ? pView->OnDropEx(pDataObject, dropDefault, dropList, point) : (DROPEFFECT)-1;
}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    CView* pView = DYNAMIC_DOWNCAST(CView, pWnd);
    if (!pView)
        return DROPEFFECT_NONE;
    // A view that answers DROPEFFECT_SCROLL alone asks for the class
    // library's scrolling.
    DROPEFFECT dropEffect = pView->OnDragScroll(dwKeyState, point);
    // The comparison is exact: a view that adds an effect to the scroll flag does its own
    // scrolling, and its answer passes through unchanged.
    return dropEffect == DROPEFFECT_SCROLL ? AutoScroll(pWnd, dwKeyState, point) : dropEffect;
}

DROPEFFECT COleDropTarget::AutoScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    CRect rectClient;
    pWnd->GetClientRect(&rectClient);
    CRect rectInner = rectClient;
    const int inset = GetScrollInset();
    rectInner.InflateRect(-inset, -inset);

    BYTE horz = kNoScrollCode;
    BYTE vert = kNoScrollCode;
    // Only the band between the two rectangles scrolls. In a client area 200 wide and 100 high
    // with an inset of 10, the inner one runs from 10 to 190 and 10 to 90, so the point (195, 50)
    // lies in the right-hand band.
    if (rectClient.PtInRect(point) && !rectInner.PtInRect(point)) {
        const DWORD style = (DWORD)::GetWindowLongW(pWnd->m_hWnd, GWL_STYLE);
        if (style & WS_HSCROLL) {
            if (point.x < rectInner.left)
                horz = SB_LINEUP;
            else if (point.x >= rectInner.right)
                horz = SB_LINEDOWN;
        }
        if (style & WS_VSCROLL) {
            if (point.y < rectInner.top)
                vert = SB_LINEUP;
            else if (point.y >= rectInner.bottom)
                vert = SB_LINEDOWN;
        }
    }
    // Horizontal code in the low byte, vertical in the high one: scrolling right only gives
    // 0xFF01, and no scrolling on either axis gives 0xFFFF, which is kNoScroll.
    const UINT direction = MAKEWORD(horz, vert);
    if (direction == kNoScroll) {
        m_nScrollDirection = kNoScroll;
        return DROPEFFECT_NONE;
    }
    const DWORD now = ::GetTickCount();
    // A new direction, also a turn from one edge to another, starts the longer wait afresh. With a
    // delay of 300 ms and an interval of 100, steps come at 300, 400 and 500 ms at the earliest,
    // since they are sent only when a drag call arrives.
    if (direction != m_nScrollDirection) {
        m_nScrollDirection = direction;
        m_dwLastTick = now;
        m_nScrollDelay = GetScrollDelay();
    }
    if (now - m_dwLastTick >= m_nScrollDelay) {
        if (horz != kNoScrollCode)
            ::SendMessageW(pWnd->m_hWnd, WM_HSCROLL, MAKEWPARAM(horz, 0), 0);
        if (vert != kNoScrollCode)
            ::SendMessageW(pWnd->m_hWnd, WM_VSCROLL, MAKEWPARAM(vert, 0), 0);
        m_dwLastTick = now;
        m_nScrollDelay = GetScrollInterval();
    }
    // The scroll flag is answered during the initial delay too, so the other callbacks are
    // suspended as soon as the pointer enters the border.
    return DROPEFFECT_SCROLL | EffectOfKeys(dwKeyState);
}

// ---- IDropTarget ----

CWnd* COleDropTarget::TargetWnd() const
{
    return CWnd::FromHandle(m_hWnd);
}

DROPEFFECT COleDropTarget::DragEnterOrOver(bool bEnter, DWORD dwKeyState, POINTL pt, DWORD dwEffects)
{
    CWnd* pWnd = TargetWnd();
    CPoint point(pt.x, pt.y);
    ::ScreenToClient(m_hWnd, &point);

    // Must be read before OnDragScroll, because AutoScroll changes m_nScrollDirection.
    const bool bWasScrolling = m_nScrollDirection != kNoScroll;
    DROPEFFECT dropEffect = OnDragScroll(pWnd, dwKeyState, point);
    if (dropEffect & DROPEFFECT_SCROLL) {
        // The pointer went into the scroll border: the drag leaves the
        // target's own handling until it comes out again.
        if (!bWasScrolling && !bEnter)
            OnDragLeave(pWnd);
        // Any value other than kNoScroll will do; it lets the next call know that scrolling was
        // under way.
        if (m_nScrollDirection == kNoScroll)
            m_nScrollDirection = 0;    // scrolling by an override's own rule
        return AfxFilterDropEffect(dropEffect, dwEffects);
    }
    m_nScrollDirection = kNoScroll;
    COleDataObject dataObject;
    dataObject.Attach(m_lpDataObject, FALSE);
    // Entering the border sent OnDragLeave, or the drag began there and OnDragEnter was never
    // sent; either way the callbacks need a fresh enter before any drag-over.
    if (bEnter || bWasScrolling)
        dropEffect = OnDragEnter(pWnd, &dataObject, dwKeyState, point);
    else
        dropEffect = OnDragOver(pWnd, &dataObject, dwKeyState, point);
    return AfxFilterDropEffect(dropEffect, dwEffects);
}

HRESULT COleDropTarget::XDropTarget::DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (!pdwEffect || !pDataObj)
        return E_INVALIDARG;
    COleDropTarget* pThis = m_pThis;
    // A reference left from an enter that no leave or drop followed.
    if (pThis->m_lpDataObject)
        pThis->m_lpDataObject->Release();
    pThis->m_lpDataObject = pDataObj;
    pDataObj->AddRef();
    pThis->m_nScrollDirection = kNoScroll;
    try {
        *pdwEffect = pThis->DragEnterOrOver(true, grfKeyState, pt, *pdwEffect);
    } catch (CException* e) {
        *pdwEffect = DROPEFFECT_NONE;
        e->Delete();
    }
    return S_OK;
}

HRESULT COleDropTarget::XDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (!pdwEffect)
        return E_INVALIDARG;
    COleDropTarget* pThis = m_pThis;
    // A drag-over without an enter before it has no data object to offer.
    if (!pThis->m_lpDataObject) {
        *pdwEffect = DROPEFFECT_NONE;
        return E_UNEXPECTED;
    }
    try {
        *pdwEffect = pThis->DragEnterOrOver(false, grfKeyState, pt, *pdwEffect);
    } catch (CException* e) {
        *pdwEffect = DROPEFFECT_NONE;
        e->Delete();
    }
    return S_OK;
}

HRESULT COleDropTarget::XDropTarget::DragLeave()
{
    COleDropTarget* pThis = m_pThis;
    const bool bScrolling = pThis->m_nScrollDirection != kNoScroll;
    pThis->m_nScrollDirection = kNoScroll;
    try {
        // While scrolling, the callbacks have either had their OnDragLeave already or never had an
        // enter, so none is sent now.
        if (!bScrolling)
            pThis->OnDragLeave(pThis->TargetWnd());
    } catch (CException* e) {
        e->Delete();
    }
    if (pThis->m_lpDataObject) {
        pThis->m_lpDataObject->Release();
        pThis->m_lpDataObject = nullptr;
    }
    return S_OK;
}

HRESULT COleDropTarget::XDropTarget::Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (!pdwEffect || !pDataObj)
        return E_INVALIDARG;
    COleDropTarget* pThis = m_pThis;
    // On the way in this holds the effects the source allows; at the end the same variable takes
    // the result, so it is saved first.
    const DWORD dwEffects = *pdwEffect;
    const bool bWasScrolling = pThis->m_nScrollDirection != kNoScroll;
    pThis->m_nScrollDirection = kNoScroll;
    CWnd* pWnd = pThis->TargetWnd();
    CPoint point(pt.x, pt.y);
    ::ScreenToClient(pThis->m_hWnd, &point);
    COleDataObject dataObject;
    dataObject.Attach(pDataObj, FALSE);
    DROPEFFECT dropEffect = DROPEFFECT_NONE;
    try {
        // The effect for the keys held at the drop, as the last drag-over
        // would have answered it.
        DROPEFFECT dropDefault = bWasScrolling ? pThis->OnDragEnter(pWnd, &dataObject, grfKeyState, point)
                                               : pThis->OnDragOver(pWnd, &dataObject, grfKeyState, point);
        // The scroll flag says nothing about what to do with the data, so the drop callbacks do
        // not get it.
        dropDefault = AfxFilterDropEffect(dropDefault, dwEffects) & ~DROPEFFECT_SCROLL;
        dropEffect = pThis->OnDropEx(pWnd, &dataObject, dropDefault, dwEffects, point);
        // Any other answer from OnDropEx is final and is reported as it is. On -1 the default
        // effect goes to OnDrop, which is skipped when that effect is none; a FALSE from OnDrop
        // reports no effect.
        if (dropEffect == (DROPEFFECT)-1) {
            dropEffect = dropDefault;
            if (dropEffect != DROPEFFECT_NONE && !pThis->OnDrop(pWnd, &dataObject, dropEffect, point))
                dropEffect = DROPEFFECT_NONE;
        }
    } catch (CException* e) {
        dropEffect = DROPEFFECT_NONE;
        e->Delete();
    }
    // A drop ends the drag without a DragLeave, so the reference taken on entering is released
    // here, also after an exception.
    if (pThis->m_lpDataObject) {
        pThis->m_lpDataObject->Release();
        pThis->m_lpDataObject = nullptr;
    }
    *pdwEffect = dropEffect;
    return S_OK;
}
