/*
 * Puts critical sections, mutexes and events behind one Lock and Unlock interface, so that
 * CSingleLock can work through a base pointer. The mutex and the event wait on the handle in the
 * base class, while the critical section replaces that wait with its own. CSingleLock borrows the
 * object, which therefore has to outlive it.
 */
#pragma once
// Synchronisation objects and the scoped lock over them.

#include "classlib/Object.h"

class CSyncObject : public CObject {
    DECLARE_DYNAMIC(CSyncObject)
public:
    explicit CSyncObject(LPCWSTR pstrName);
    ~CSyncObject() override;   // closes the handle

    HANDLE m_hObject = nullptr;
    operator HANDLE() const { return m_hObject; }

    // Waits on m_hObject, so a class without a handle has to override it. FALSE means timeout or
    // failure.
    virtual BOOL Lock(DWORD dwTimeout = INFINITE);
    virtual BOOL Unlock() = 0;
    virtual BOOL Unlock(LONG, LPLONG = nullptr) { return TRUE; }
};

class CCriticalSection : public CSyncObject {
    DECLARE_DYNAMIC(CCriticalSection)
public:
    CCriticalSection();
    ~CCriticalSection() override;

    CRITICAL_SECTION m_sect;
    operator CRITICAL_SECTION*() { return &m_sect; }

    // A critical section has no timeout: Lock waits.
    BOOL Lock() { ::EnterCriticalSection(&m_sect); return TRUE; }
    // Needed for calls through CSyncObject, which would otherwise wait on the null handle; the
    // timeout is ignored.
    BOOL Lock(DWORD) override { return Lock(); }
    BOOL Unlock() override { ::LeaveCriticalSection(&m_sect); return TRUE; }
};

class CMutex : public CSyncObject {
    DECLARE_DYNAMIC(CMutex)
public:
    // Raises a resource exception when the mutex cannot be made.
    explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCWSTR lpszName = nullptr,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);
    // Succeeds only on the thread that owns the mutex.
    BOOL Unlock() override { return ::ReleaseMutex(m_hObject); }
};

class CEvent : public CSyncObject {
    DECLARE_DYNAMIC(CEvent)
public:
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCWSTR lpszName = nullptr,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);
    BOOL SetEvent() { return ::SetEvent(m_hObject); }
    BOOL ResetEvent() { return ::ResetEvent(m_hObject); }
    BOOL PulseEvent() { return ::PulseEvent(m_hObject); }
    // Nothing to give back: a successful wait has already reset an auto-reset event, and a
    // manual-reset one stays signalled until ResetEvent.
    BOOL Unlock() override { return TRUE; }
};

// Locks a synchronisation object for a scope; unlocks on destruction.
class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock() { Unlock(); }
    // A copy would release the same acquisition a second time.
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD dwTimeOut = INFINITE);
    BOOL Unlock();
    BOOL Unlock(LONG lCount, LPLONG lPrevCount = nullptr);
    BOOL IsLocked() const { return m_bAcquired; }

private:
    CSyncObject* m_pObject;     // not owned
    HANDLE m_hObject;
    // Makes a repeated Lock return at once without acquiring again, so one Unlock is enough.
    BOOL m_bAcquired = FALSE;
};
