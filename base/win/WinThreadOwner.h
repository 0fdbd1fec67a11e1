#pragma once
// Mix-in of a window that owns worker threads: it asks them to quit and
// waits for them, at the latest when it is destroyed, so that no worker still
// posts to a window that is going away.

#include "classlib/WinThread.h"

#include <mutex>
#include <vector>

class CQVWinThreadOwner {
public:
    CQVWinThreadOwner() = default;
    // Posts WM_QUIT to every registered thread and waits until all have ended.
    virtual ~CQVWinThreadOwner();
    CQVWinThreadOwner(const CQVWinThreadOwner&) = delete;
    CQVWinThreadOwner& operator=(const CQVWinThreadOwner&) = delete;

    // Called by a worker (on its own thread) as it ends; it is not stopped.
    virtual void RemoveThread(CWinThread* thread);
    // Posts WM_QUIT to a registered thread and waits until it has ended.
    virtual void StopThread(CWinThread* thread);
    virtual BOOL AddThread(CWinThread* thread);
    // Posts WM_QUIT to every registered thread and waits until all have
    // ended, so that an owner can stop its workers before its own members go.
    void StopAllThreads();

    size_t GetThreadCount() const;

private:
    struct QuitRequest {
        DWORD threadId;
        HANDLE handle;  // owned: a duplicate, valid even when the thread object is gone
        bool posted;
    };
    // Under the lock: asks one thread to quit and keeps a handle to wait on.
    static QuitRequest RequestQuit(CWinThread* thread);
    static void WaitForAll(std::vector<QuitRequest>& requests);

    mutable std::mutex lock_;
    std::vector<CWinThread*> threads_;  // not owned: workers delete themselves
};
