#include "framework/TimerIFace.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// What StopTimer needs to know of a started timer: every tick passes through
// DispatchTick, which consults this before it touches the owner.
struct TimerEntry {
    LPTIMECALLBACK callback = nullptr;
    bool stopping = false;
    DWORD tickThread = 0;   // thread of the running tick, 0 when none runs
    HANDLE idle = ::CreateEventW(nullptr, TRUE, TRUE, nullptr);   // owned; set while no tick runs

    ~TimerEntry()
    {
        if (idle)
            ::CloseHandle(idle);
    }
};

std::mutex& TimersLock()
{
    static std::mutex lock;
    return lock;
}

std::map<UINT, std::shared_ptr<TimerEntry>>& Timers()
{
    static std::map<UINT, std::shared_ptr<TimerEntry>> timers;
    return timers;
}

void CALLBACK DispatchTick(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2)
{
    std::shared_ptr<TimerEntry> entry;
    {
        std::lock_guard<std::mutex> hold(TimersLock());
        auto it = Timers().find(uTimerID);
        // A tick that the service delivers after StopTimer finds no entry.
        if (it == Timers().end() || it->second->stopping)
            return;
        entry = it->second;
        entry->tickThread = ::GetCurrentThreadId();
        ::ResetEvent(entry->idle);
    }
    entry->callback(uTimerID, uMsg, dwUser, dw1, dw2);
    std::lock_guard<std::mutex> hold(TimersLock());
    entry->tickThread = 0;
    ::SetEvent(entry->idle);
}

// Waits for the event while handling the messages other threads send to this
// one: a tick may be blocked in SendMessage to the thread that waits for it.
void WaitLettingSentMessagesThrough(HANDLE event)
{
    for (;;) {
        DWORD result = ::MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_SENDMESSAGE);
        if (result != WAIT_OBJECT_0 + 1)
            return;
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace

UINT CQVTimerIFace::StartTimer(UINT nPeriod, LPTIMECALLBACK pCallback)
{
    auto entry = std::make_shared<TimerEntry>();
    if (!entry->idle)
        return 0;
    entry->callback = pCallback ? pCallback : &CQVTimerIFace::TimerProc;
    // Held across timeSetEvent so that a first tick waits for the entry.
    std::lock_guard<std::mutex> hold(TimersLock());
    UINT id = SetTimerEvent(nPeriod, nPeriod, &DispatchTick, reinterpret_cast<DWORD_PTR>(this), TIME_PERIODIC);
    if (id)
        Timers()[id] = entry;
    return id;
}

void CQVTimerIFace::StopTimer(UINT nTimerID)
{
    if (!nTimerID)
        return;
    std::shared_ptr<TimerEntry> entry;
    {
        std::lock_guard<std::mutex> hold(TimersLock());
        auto it = Timers().find(nTimerID);
        if (it != Timers().end()) {
            entry = it->second;
            entry->stopping = true;
        }
    }
    ::timeKillEvent(nTimerID);
    if (!entry)
        return;
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(TimersLock());
            // No tick runs, or the running one is the caller itself.
            if (entry->tickThread == 0 || entry->tickThread == ::GetCurrentThreadId()) {
                auto it = Timers().find(nTimerID);
                if (it != Timers().end() && it->second == entry)
                    Timers().erase(it);
                return;
            }
        }
        WaitLettingSentMessagesThrough(entry->idle);
    }
}

void CQVTimerIFace::OnTimer(UINT)
{
}

void CALLBACK CQVTimerIFace::TimerProc(UINT uTimerID, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    if (dwUser)
        reinterpret_cast<CQVTimerIFace*>(dwUser)->OnTimer(uTimerID);
}
