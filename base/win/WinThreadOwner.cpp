#include "base/win/WinThreadOwner.h"

#include <algorithm>

namespace {

// A thread that has not yet made its message queue cannot be posted to; its
// quit request is repeated at this interval until it ends.
constexpr DWORD kRepostInterval = 50;

}  // namespace

CQVWinThreadOwner::QuitRequest CQVWinThreadOwner::RequestQuit(CWinThread* thread)
{
    QuitRequest request = {thread->m_nThreadID, nullptr, false};
    // A self-deleting thread closes its own handle as it ends: wait on a copy.
    const HANDLE process = GetCurrentProcess();
    if (!DuplicateHandle(process, thread->m_hThread, process, &request.handle, SYNCHRONIZE, FALSE, 0))
        request.handle = nullptr;
    request.posted = PostThreadMessageW(request.threadId, WM_QUIT, 0, 0) != FALSE;
    return request;
}

void CQVWinThreadOwner::WaitForAll(std::vector<QuitRequest>& requests)
{
    // The system waits on at most MAXIMUM_WAIT_OBJECTS handles at once.
    for (size_t first = 0; first < requests.size(); first += MAXIMUM_WAIT_OBJECTS) {
        const size_t last = std::min(requests.size(), first + MAXIMUM_WAIT_OBJECTS);
        std::vector<HANDLE> handles;
        for (size_t i = first; i < last; ++i)
            if (requests[i].handle)
                handles.push_back(requests[i].handle);
        if (handles.empty())
            continue;
        for (;;) {
            const bool allPosted = std::all_of(requests.begin() + first, requests.begin() + last,
                                               [](const QuitRequest& r) { return r.posted || !r.handle; });
            const DWORD result = WaitForMultipleObjects(DWORD(handles.size()), handles.data(), TRUE,
                                                        allPosted ? INFINITE : kRepostInterval);
            if (result != WAIT_TIMEOUT)
                break;
            for (size_t i = first; i < last; ++i)
                if (!requests[i].posted && requests[i].handle)
                    requests[i].posted = PostThreadMessageW(requests[i].threadId, WM_QUIT, 0, 0) != FALSE;
        }
    }
    for (QuitRequest& request : requests)
        if (request.handle)
            CloseHandle(request.handle);
    requests.clear();
}

CQVWinThreadOwner::~CQVWinThreadOwner()
{
    StopAllThreads();
}

void CQVWinThreadOwner::StopAllThreads()
{
    std::vector<QuitRequest> requests;
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (CWinThread* thread : threads_)
            requests.push_back(RequestQuit(thread));
    }
    // Wait outside the lock: an ending worker takes it to remove itself.
    WaitForAll(requests);
    std::lock_guard<std::mutex> hold(lock_);
    threads_.clear();
}

void CQVWinThreadOwner::RemoveThread(CWinThread* thread)
{
    std::lock_guard<std::mutex> hold(lock_);
    threads_.erase(std::remove(threads_.begin(), threads_.end(), thread), threads_.end());
}

void CQVWinThreadOwner::StopThread(CWinThread* thread)
{
    std::vector<QuitRequest> requests;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (std::find(threads_.begin(), threads_.end(), thread) == threads_.end())
            return;
        requests.push_back(RequestQuit(thread));
    }
    WaitForAll(requests);
    // A worker that did not remove itself has ended all the same.
    RemoveThread(thread);
}

BOOL CQVWinThreadOwner::AddThread(CWinThread* thread)
{
    if (!thread)
        return FALSE;
    std::lock_guard<std::mutex> hold(lock_);
    threads_.push_back(thread);
    return TRUE;
}

size_t CQVWinThreadOwner::GetThreadCount() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return threads_.size();
}
