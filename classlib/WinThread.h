#pragma once
// CWinThread: a thread with the class library's message loop (pre-translation
// through the window chain, idle processing) or a plain worker function.

#include "classlib/CmdTarget.h"

class CWnd;

using AFX_THREADPROC = UINT (*)(LPVOID pParam);

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;     // not owned; its destruction ends the loop
    CWnd* m_pActiveWnd = nullptr;   // not owned
    BOOL m_bAutoDelete = TRUE;      // the thread deletes this object when it ends
    HANDLE m_hThread = nullptr;     // owned; closed by the destructor
    DWORD m_nThreadID = 0;
    LPVOID m_pThreadParams = nullptr;
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    MSG m_msgCur{};

    operator HANDLE() const { return this ? m_hThread : nullptr; }

    // Starts the thread (suspended with CREATE_SUSPENDED).
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                      LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
    BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
    { return ::PostThreadMessageW(m_nThreadID, message, wParam, lParam); }

    virtual CWnd* GetMainWnd();
    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    // lCount 0 first: the base updates the main window's bars and controls
    // (WM_IDLEUPDATECMDUI); then temporary objects are freed. TRUE asks for
    // more idle calls.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    virtual void Delete();

protected:
    static unsigned __stdcall ThreadEntry(void* pParam);
    // The last mouse position, to tell real mouse moves from repeats.
    POINT m_ptCursorLast{-1, -1};
    UINT m_nMsgLast = 0;
};

// Caller does not own the result: with m_bAutoDelete the thread deletes it.
// Null when the thread cannot be started.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the calling thread (deleting its object when bDelete and auto-delete).
[[noreturn]] void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);

CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();

// One message through the current thread's pre-translation and dispatch;
// FALSE on WM_QUIT. Works on threads without a CWinThread too.
BOOL AfxPumpMessage();
BOOL AfxIsIdleMessage(MSG* pMsg);
