#pragma once
// The lock that multi-threaded thumbnail lists hold around every operation:
// one named mutex shared by every such list of every running instance, so a
// worker thread or another instance never touches a list, its image list or
// its bitmaps while an operation is under way.

#include "classlib/Sync.h"

// The mutex's system-wide name.
extern const wchar_t kListControlsSyncMutexName[];

// A scoped lock whose release first completes this thread's batched GDI
// calls, so drawing done under the lock is finished before another thread
// proceeds. A mutex whose owner died holding it counts as acquired (the
// class library's Lock answers so for an abandoned wait).
class CQVSingleLock : public CSingleLock {
public:
    explicit CQVSingleLock(CSyncObject* object, BOOL initialLock = FALSE) : CSingleLock(object, initialLock) {}
    ~CQVSingleLock();
    BOOL Unlock();
};

// The list controls' mutex: created, or opened when another list or
// instance made it, unowned and with default security. Raises the class
// library's resource exception when it cannot be made.
class CQVListControlsMutex : public CMutex {
public:
    CQVListControlsMutex() : CMutex(FALSE, kListControlsSyncMutexName) {}
    // While waiting, messages that other threads send to this thread's
    // windows are delivered: the thread holding the mutex may be inside a
    // list operation that sends to a list of this thread, and would never
    // release it otherwise. An abandoned mutex counts as acquired.
    // A thread that holds the mutex already takes it again, and lets go of
    // all but the outermost hold, without asking the system: operations
    // nest (an operation calls others), and each wait and release is a
    // round trip to the system's server under Wine.
    BOOL Lock(DWORD timeout = INFINITE) override;
    BOOL Unlock() override;
};
