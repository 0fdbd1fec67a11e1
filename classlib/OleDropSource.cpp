/*
 * Runs the source side of a drag in two stages. OnBeginDrag picks the dropping and cancelling
 * buttons, then waits in a small message loop until the press proves to be a drag or not, and
 * leaves the answer in m_bDragStarted. During the platform's drag loop, calls arrive at the
 * XDropSource member, which passes them to the virtual methods of the same names.
 * QueryContinueDrag reads the buttons and the flag, so OnBeginDrag has to run first.
 */
#include "classlib/OleDropSource.h"

#include "classlib/Exceptions.h"
#include "classlib/Wnd.h"

IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)

namespace {

int VirtualKeyOf(DWORD mkButton)
{
    return mkButton == MK_RBUTTON ? VK_RBUTTON : mkButton == MK_MBUTTON ? VK_MBUTTON : VK_LBUTTON;
}

DWORD ButtonDownOf(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: return MK_LBUTTON;
    case WM_RBUTTONDOWN: return MK_RBUTTON;
    case WM_MBUTTONDOWN: return MK_MBUTTON;
    default: return 0;
    }
}

// Any other message gives 0, which equals neither button that OnBeginDrag picks, so its
// comparisons fail for it.
DWORD ButtonUpOf(UINT message)
{
    switch (message) {
    case WM_LBUTTONUP: return MK_LBUTTON;
    case WM_RBUTTONUP: return MK_RBUTTON;
    case WM_MBUTTONUP: return MK_MBUTTON;
    default: return 0;
    }
}

}  // namespace

COleDropSource::COleDropSource()
{
    // m_pThis reaches the virtual callbacks, m_pOwner the shared reference count and GetInterface;
    // both must be set before the interface is handed out.
    m_xDropSource.m_pThis = this;
    m_xDropSource.m_pOwner = this;
}

LPUNKNOWN COleDropSource::GetInterface(const IID* iid)
{
    if (*iid == IID_IUnknown || *iid == IID_IDropSource)
        return &m_xDropSource;
    return CCmdTarget::GetInterface(iid);
}

int PASCAL COleDropSource::GetDragMinDist()
{
    return (int)::GetProfileIntW(L"windows", L"DragMinDist", DD_DEFDRAGMINDIST);
}

UINT PASCAL COleDropSource::GetDragDelay()
{
    return ::GetProfileIntW(L"windows", L"DragDelay", DD_DEFDRAGDELAY);
}

BOOL COleDropSource::OnBeginDrag(CWnd* pWnd)
{
    // A drag with the right button alone drops on its release and is
    // cancelled by the left one; every other drag the other way round.
    if (::GetKeyState(VK_RBUTTON) < 0 && ::GetKeyState(VK_LBUTTON) >= 0) {
        m_dwButtonDrop = MK_RBUTTON;
        m_dwButtonCancel = MK_LBUTTON;
    } else {
        m_dwButtonDrop = MK_LBUTTON;
        m_dwButtonCancel = MK_RBUTTON;
    }
    if (m_bDragStarted)
        return TRUE;
    POINT ptCursor{};
    ::GetCursorPos(&ptCursor);
    // An empty rectangle contains no point, so with one the drag starts here without a wait.
    if (!m_rectStartDrag.PtInRect(ptCursor)) {
        m_bDragStarted = TRUE;
        return TRUE;
    }

    HWND hWnd = pWnd->GetSafeHwnd();
    if (hWnd)
        ::SetCapture(hWnd);
    const DWORD dwStart = ::GetTickCount();
    const UINT nDelay = GetDragDelay();
    bool bCancelled = false;
    while (!m_bDragStarted && !bCancelled) {
        if (hWnd && ::GetCapture() != hWnd) {
            bCancelled = true;  // another window took the mouse
            break;
        }
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE) ||
            ::PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
            if (msg.message == WM_MOUSEMOVE) {
                if (!m_rectStartDrag.PtInRect(msg.pt))
                    m_bDragStarted = TRUE;
            } else if (ButtonUpOf(msg.message) == m_dwButtonDrop || ButtonDownOf(msg.message) == m_dwButtonCancel) {
                bCancelled = true;
            } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
                bCancelled = true;
            }
            // Queued input is used up before the clock is read, so a release or Escape already
            // waiting wins over a delay that has run out.
            continue;
        }
        // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 it
        // gives 0x20, 32 ms.
        DWORD dwElapsed = ::GetTickCount() - dwStart;
        if (dwElapsed >= nDelay) {
            // Held long enough, as long as it is still held.
            if (::GetKeyState(VirtualKeyOf(m_dwButtonDrop)) < 0)
                m_bDragStarted = TRUE;
            else
                bCancelled = true;
            break;
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, nDelay - dwElapsed, QS_INPUT | QS_SENDMESSAGE);
    }
    // Capture that has passed to another window must stay there.
    if (hWnd && ::GetCapture() == hWnd)
        ::ReleaseCapture();
    return m_bDragStarted;
}

SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    // Cancelling is tested first. With the left button dropping, MK_LBUTTON | MK_RBUTTON cancels,
    // MK_LBUTTON alone goes on, and 0 drops a drag that has started.
    if (bEscapePressed || (dwKeyState & m_dwButtonCancel)) {
        m_bDragStarted = FALSE;
        return DRAGDROP_S_CANCEL;
    }
    if (!(dwKeyState & m_dwButtonDrop))
        return m_bDragStarted ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
    return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

// ---- IDropSource ----

HRESULT COleDropSource::XDropSource::QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState)
{
    try {
        return m_pThis->QueryContinueDrag(fEscapePressed, grfKeyState);
    } catch (CException* e) {
        // A C++ exception must not cross the COM boundary, so a failed callback ends the drag as
        // cancelled.
        e->Delete();
        return DRAGDROP_S_CANCEL;
    }
}

HRESULT COleDropSource::XDropSource::GiveFeedback(DWORD dwEffect)
{
    try {
        return m_pThis->GiveFeedback(dwEffect);
    } catch (CException* e) {
        e->Delete();
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
}
