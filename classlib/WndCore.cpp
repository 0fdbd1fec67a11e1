// CWnd's binding to window handles: the handle maps, the creation hook,
// subclassing, and the window procedure that every bound window runs.

#include "classlib/Wnd.h"

#include "classlib/Exceptions.h"
#include "classlib/Module.h"
#include "classlib/OleDropTarget.h"
#include "classlib/ThreadState.h"
#include "classlib/WinThread.h"

#include <memory>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

void DeleteTempWnd(void* object)
{
    CWnd* pWnd = static_cast<CWnd*>(object);
    pWnd->m_hWnd = nullptr;
    delete pWnd;
}

void EnsureDefaultClass()
{
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = AFX_WND_CLASS;
    AfxRegisterClass(&wc);
}

// What a message answers when its handler raised an exception.
LRESULT FailedMessageResult(HWND hWnd, UINT message)
{
    switch (message) {
    case WM_CREATE:
        return -1;      // the window is not created
    case WM_NCCREATE:
        return FALSE;
    case WM_PAINT:
        ::ValidateRect(hWnd, nullptr);  // no endless repainting
        return 0;
    default:
        return 0;
    }
}

}  // namespace

CWnd::CWnd() = default;

CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd) {}

CWnd::~CWnd()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // Destroyed while its window lives: the window must not keep calling
        // into a dead object.
        HWND hWnd = m_hWnd;
        if (::IsWindow(hWnd) && ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId())
            ::DestroyWindow(hWnd);
        if (m_hWnd == hWnd)
            Detach();
    }
}

const MSG* CWnd::GetCurrentMessage()
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    state->m_lastSentMsg.time = ::GetMessageTime();
    DWORD pos = ::GetMessagePos();
    state->m_lastSentMsg.pt = {(short)LOWORD(pos), (short)HIWORD(pos)};
    return &state->m_lastSentMsg;
}

// ---- Handle maps ----

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    CHandleMap& map = AfxGetThreadState()->m_wndMap;
    if (void* p = map.LookupPermanent(hWnd))
        return static_cast<CWnd*>(p);
    if (void* p = map.LookupTemporary(hWnd, 0))
        return static_cast<CWnd*>(p);
    auto temp = std::make_unique<CWnd>(hWnd);
    map.AddTemporary(hWnd, 0, temp.get(), &DeleteTempWnd);
    return temp.release();  // owned by the temporary map
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    return static_cast<CWnd*>(AfxGetThreadState()->m_wndMap.LookupPermanent(hWnd));
}

void PASCAL CWnd::DeleteTempMap()
{
    AfxGetThreadState()->m_wndMap.DeleteTemp();
}

BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || m_hWnd)
        return FALSE;
    m_hWnd = hWndNew;
    AfxGetThreadState()->m_wndMap.SetPermanent(hWndNew, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd) {
        CHandleMap& map = AfxGetThreadState()->m_wndMap;
        if (map.LookupPermanent(hWnd) == this)
            map.RemovePermanent(hWnd);
        m_hWnd = nullptr;
    }
    return hWnd;
}

WNDPROC* CWnd::GetSuperWndProcAddr()
{
    return &m_pfnSuper;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC oldProc = (WNDPROC)::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
    if (oldProc != &AfxWndProc)
        *GetSuperWndProcAddr() = oldProc;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), (int)nID);
    return hWndControl ? SubclassWindow(hWndControl) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    WNDPROC* lplpfn = GetSuperWndProcAddr();
    if (*lplpfn) {
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)*lplpfn);
        *lplpfn = nullptr;
    }
    return Detach();
}

// ---- The creation hook ----

LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (code == HCBT_CREATEWND && state->m_pWndInit) {
        HWND hWnd = (HWND)wParam;
        CWnd* pWndInit = state->m_pWndInit;
        state->m_pWndInit = nullptr;    // only the first window created
        pWndInit->Attach(hWnd);
        pWndInit->PreSubclassWindow();
        WNDPROC oldProc = (WNDPROC)::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
        if (oldProc != &AfxWndProc)
            *pWndInit->GetSuperWndProcAddr() = oldProc;
    }
    return CallNextHookEx(state->m_hHookCbt, code, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* pWnd)
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (!state->m_hHookCbt)
        state->m_hHookCbt = SetWindowsHookExW(WH_CBT, &AfxCbtFilterHook, nullptr, GetCurrentThreadId());
    ++state->m_nHookDepth;
    state->m_pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    BOOL created = state->m_pWndInit == nullptr;
    state->m_pWndInit = nullptr;
    if (--state->m_nHookDepth <= 0) {
        state->m_nHookDepth = 0;
        if (state->m_hHookCbt) {
            UnhookWindowsHookEx(state->m_hHookCbt);
            state->m_hHookCbt = nullptr;
        }
    }
    return created;
}

// ---- The window procedure ----

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    MSG saved = state->m_lastSentMsg;
    state->m_lastSentMsg.hwnd = hWnd;
    state->m_lastSentMsg.message = message;
    state->m_lastSentMsg.wParam = wParam;
    state->m_lastSentMsg.lParam = lParam;

    LRESULT lResult = 0;
    try {
        lResult = pWnd->WindowProc(message, wParam, lParam);
    } catch (CException* e) {
        // An exception must not unwind through the system's frames: the
        // message fails in the way its sender understands, and the user is
        // told (unless a CUserException says that happened already).
        lResult = FailedMessageResult(hWnd, message);
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
            e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
    }

    // A class that took WM_NCDESTROY without calling the base still lets go
    // of its window. pWnd may be deleted by now: look it up by handle.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
        pWnd->CleanUpAfterNcDestroy();

    state->m_lastSentMsg = saved;
    return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUERYAFXWNDPROC)
        return 1;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    WNDPROC* lplpfn = GetSuperWndProcAddr();
    if (lplpfn && *lplpfn)
        return ::CallWindowProcW(*lplpfn, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

void CWnd::OnNcDestroy()
{
    Default();
    CleanUpAfterNcDestroy();
}

void CWnd::CleanUpAfterNcDestroy()
{
    // The main window of a thread going away ends the thread's message loop.
    CWinThread* pThread = AfxGetThread();
    if (pThread && pThread->m_pMainWnd == this) {
        pThread->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    if (pThread && pThread->m_pActiveWnd == this)
        pThread->m_pActiveWnd = nullptr;

    if (m_pDropTarget)
        m_pDropTarget->Revoke();
    CancelToolTips();
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_hWndLastHit == m_hWnd) {
        state->m_hWndLastHit = nullptr;
        state->m_nLastHit = -1;
    }

    // Give the window its own procedure back, unless somebody subclassed it
    // after us.
    if ((WNDPROC)::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC) == &AfxWndProc) {
        WNDPROC* lplpfn = GetSuperWndProcAddr();
        if (*lplpfn)
            ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)*lplpfn);
    }
    Detach();
    PostNcDestroy();    // may delete this
}

void CWnd::PostNcDestroy() {}

void CWnd::PreSubclassWindow() {}

// ---- Creation ----

BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.lpszClass) {
        EnsureDefaultClass();
        cs.lpszClass = AFX_WND_CLASS;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd)
        return FALSE;
    CREATESTRUCTW cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }

    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (!AfxUnhookWindowCreate()) {
        // Failed before the first message: the object never met a window.
        PostNcDestroy();
        return FALSE;
    }
    // A window refused in WM_NCCREATE or WM_CREATE went through WM_NCDESTROY
    // and PostNcDestroy already.
    return hWnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    HWND hWnd = m_hWnd;
    BOOL permanent = FromHandlePermanent(hWnd) == this;
    BOOL result = ::DestroyWindow(hWnd);
    // A window that was only attached (never subclassed) sends us no
    // WM_NCDESTROY: let go of the handle here. A self-deleting object is gone
    // by now, so compare pointers only.
    if (permanent) {
        if (FromHandlePermanent(hWnd) == this)
            Detach();
    } else {
        m_hWnd = nullptr;
    }
    return result;
}
