#include "framework/controls/ListControlsSync.h"

const wchar_t kListControlsSyncMutexName[] = L"Scaffex_ListControlsSync_Mutex";

CQVSingleLock::~CQVSingleLock()
{
    Unlock();
}

BOOL CQVSingleLock::Unlock()
{
    if (IsLocked())
        ::GdiFlush();
    return CSingleLock::Unlock();
}

namespace {

// How many times this thread holds the list controls' mutex: one system-wide
// mutex, whichever of its handles took it.
thread_local int t_holds = 0;

}  // namespace

BOOL CQVListControlsMutex::Lock(DWORD timeout)
{
    if (t_holds > 0) {
        ++t_holds;
        return TRUE;
    }
    // Free most of the time: taken without looking at the message queue.
    DWORD now = ::WaitForSingleObject(m_hObject, 0);
    if (now == WAIT_OBJECT_0 || now == WAIT_ABANDONED) {
        t_holds = 1;
        return TRUE;
    }
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        DWORD wait = INFINITE;
        if (timeout != INFINITE) {
            const ULONGLONG elapsed = ::GetTickCount64() - start;
            wait = elapsed >= timeout ? 0 : DWORD(timeout - elapsed);
        }
        const DWORD result = ::MsgWaitForMultipleObjects(1, &m_hObject, FALSE, wait, QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED_0) {
            t_holds = 1;
            return TRUE;
        }
        if (result != WAIT_OBJECT_0 + 1)
            return FALSE;
        // Peeking delivers the sent messages; nothing is taken from the queue.
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

BOOL CQVListControlsMutex::Unlock()
{
    if (t_holds > 1) {
        --t_holds;
        return TRUE;
    }
    if (!::ReleaseMutex(m_hObject))
        return FALSE;
    t_holds = 0;
    return TRUE;
}
