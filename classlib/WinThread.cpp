#include "classlib/WinThread.h"

#include "classlib/Exceptions.h"
#include "classlib/ThreadState.h"
#include "classlib/WinApp.h"
#include "classlib/Wnd.h"

#include <process.h>

#include <algorithm>
#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

bool IsIdleMessageAt(MSG* pMsg, POINT& ptLast, UINT& nMsgLast)
{
    // Repeated mouse moves at one point and the caret blink (WM_SYSTIMER)
    // do not restart idle processing.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (pMsg->message == nMsgLast && pMsg->pt.x == ptLast.x && pMsg->pt.y == ptLast.y)
            return false;
        ptLast = pMsg->pt;
        nMsgLast = pMsg->message;
        return true;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

}  // namespace

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pThreadParams(pParam), m_pfnThreadProc(pfnThreadProc)
{
}

CWinThread::~CWinThread()
{
    if (m_hThread)
        ::CloseHandle(m_hThread);
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_pCurrentWinThread == this)
        state->m_pCurrentWinThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (m_hThread)
        return FALSE;
    unsigned id = 0;
    uintptr_t h = _beginthreadex(lpSecurityAttrs, nStackSize, &CWinThread::ThreadEntry, this,
                                 dwCreateFlags | CREATE_SUSPENDED, &id);
    if (!h)
        return FALSE;
    m_hThread = (HANDLE)h;
    m_nThreadID = id;
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    return TRUE;
}

unsigned __stdcall CWinThread::ThreadEntry(void* pParam)
{
    CWinThread* pThread = static_cast<CWinThread*>(pParam);
    AfxGetThreadState()->m_pCurrentWinThread = pThread;
    // A queue of its own at once, so that messages posted to the thread
    // before its loop starts are kept.
    MSG msg;
    ::PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);

    UINT nResult;
    try {
        if (pThread->m_pfnThreadProc) {
            nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
        } else if (pThread->InitInstance()) {
            nResult = (UINT)pThread->Run();
        } else {
            nResult = (UINT)pThread->ExitInstance();
        }
    } catch (CException* e) {
        // An escaped exception ends this thread, not the program.
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
            e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
        nResult = (UINT)-1;
    }
    if (pThread->m_bAutoDelete)
        pThread->Delete();
    AfxTermThreadState();
    return nResult;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    CWinThread* pThread = AfxGetThreadState()->m_pCurrentWinThread;
    if (pThread && bDelete && pThread->m_bAutoDelete)
        pThread->Delete();
    AfxTermThreadState();
    _endthreadex(nExitCode);
    __builtin_unreachable();
}

void CWinThread::Delete()
{
    delete this;
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pMainWnd;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;   // a user-interface thread says what it does
}

int CWinThread::ExitInstance()
{
    return (int)m_msgCur.wParam;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    return IsIdleMessageAt(pMsg, m_ptCursorLast, m_nMsgLast);
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    // Thread messages (no window) go to the thread's own map.
    if (!pMsg->hwnd) {
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), pMsg->message);
        if (entry) {
            AFX_MSGCALL call{pMsg->message, pMsg->wParam, pMsg->lParam, 0, 0, 0, nullptr};
            entry->pfn(this, call);
            return TRUE;
        }
    }
    CWnd* pMainWnd = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg))
        return TRUE;
    // Windows outside the main window's tree (modeless popups without an
    // owner) still get the main window's accelerators.
    if (pMainWnd && pMainWnd->m_hWnd && pMsg->hwnd) {
        HWND hWndTop = pMsg->hwnd;
        while (HWND hWndUp = ::GetParent(hWndTop))
            hWndTop = hWndUp;
        if (hWndTop != pMainWnd->m_hWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage()
{
    BOOL got = ::GetMessageW(&m_msgCur, nullptr, 0, 0) > 0;
    AfxGetThreadState()->m_msgCur = m_msgCur;
    if (!got)
        return FALSE;   // WM_QUIT (or a broken queue)
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

namespace {

// The idle update of every window below a frame that has a class object,
// parents before their children. Runs at each idle, over a hundred windows:
// the thread's class objects name them, where listing the system's windows
// asks the Wine server once for each window below the frame, some forty
// trips at every idle. Windows made by a handler of this pass are updated at
// the next idle.
void SendIdleUpdateToDescendants(HWND hWnd)
{
    std::vector<std::pair<int, HWND>> below;  // depth, window
    AfxGetThreadState()->m_wndMap.ForEachPermanent([&](const void* handle, void*) {
        HWND child = static_cast<HWND>(const_cast<void*>(handle));
        if (!::IsChild(hWnd, child))
            return;
        int depth = 0;
        for (HWND up = child; up && up != hWnd; up = ::GetAncestor(up, GA_PARENT))
            ++depth;
        below.emplace_back(depth, child);
    });
    std::sort(below.begin(), below.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return reinterpret_cast<UINT_PTR>(a.second) < reinterpret_cast<UINT_PTR>(b.second);
    });
    for (const auto& [depth, child] : below) {
        // A handler before it may have destroyed it.
        if (CWnd* pWnd = CWnd::FromHandlePermanent(child))
            AfxCallWndProc(pWnd, child, WM_IDLEUPDATECMDUI, TRUE, 0);
    }
}

}  // namespace

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd && pMainWnd->m_hWnd && ::IsWindowVisible(pMainWnd->m_hWnd) && !::IsIconic(pMainWnd->m_hWnd)) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            SendIdleUpdateToDescendants(pMainWnd->m_hWnd);
        }
        // Other visible frames of the thread too (floating bars' frames);
        // a handler may create or destroy frames, so walk a copy and check
        // each one is still alive.
        const std::vector<CFrameWnd*> frames = AfxGetThreadState()->m_frameList;
        for (CFrameWnd* pFrame : frames) {
            const auto& live = AfxGetThreadState()->m_frameList;
            if (std::find(live.begin(), live.end(), pFrame) == live.end())
                continue;
            HWND hWnd = pFrame->m_hWnd;
            if (!hWnd || pFrame == pMainWnd || !::IsWindowVisible(hWnd))
                continue;
            if (pMainWnd && pMainWnd->m_hWnd && ::IsChild(pMainWnd->m_hWnd, hWnd))
                continue;   // reached through the main window already
            AfxCallWndProc(pFrame, hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            SendIdleUpdateToDescendants(hWnd);
        }
        return TRUE;
    }
    AfxDeleteTempMaps();
    return FALSE;
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    MSG msg;
    for (;;) {
        while (bIdle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

// ---- Starting threads ----

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    auto pThread = std::make_unique<CWinThread>(pfnThreadProc, pParam);
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs))
        return nullptr;
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    return pThread.release();   // owned by the thread (auto-delete) or the caller
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (!pThreadClass || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
        return nullptr;
    std::unique_ptr<CObject> object(pThreadClass->CreateObject());
    CWinThread* pThread = static_cast<CWinThread*>(object.get());
    if (!pThread || !pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs))
        return nullptr;
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    object.release();   // owned by the thread (auto-delete) or the caller
    return pThread;
}

CWinThread* AfxGetThread()
{
    CWinThread* pThread = AfxGetThreadState()->m_pCurrentWinThread;
    return pThread;
}

CWnd* AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    return pThread ? pThread->GetMainWnd() : nullptr;
}

BOOL AfxPumpMessage()
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->PumpMessage();
    MSG& msg = AfxGetThreadState()->m_msgCur;
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0)
        return FALSE;
    if (msg.message != WM_KICKIDLE && !CWnd::WalkPreTranslateTree(nullptr, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

BOOL AfxIsIdleMessage(MSG* pMsg)
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->IsIdleMessage(pMsg);
    static thread_local POINT ptLast{-1, -1};
    static thread_local UINT nMsgLast = 0;
    return IsIdleMessageAt(pMsg, ptLast, nMsgLast);
}
