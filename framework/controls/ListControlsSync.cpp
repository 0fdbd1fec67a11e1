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

BOOL CQVListControlsMutex::Lock(DWORD timeout)
{
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        DWORD wait = INFINITE;
        if (timeout != INFINITE) {
            const ULONGLONG elapsed = ::GetTickCount64() - start;
            wait = elapsed >= timeout ? 0 : DWORD(timeout - elapsed);
        }
        const DWORD result = ::MsgWaitForMultipleObjects(1, &m_hObject, FALSE, wait, QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED_0)
            return TRUE;
        if (result != WAIT_OBJECT_0 + 1)
            return FALSE;
        // Peeking delivers the sent messages; nothing is taken from the queue.
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}
