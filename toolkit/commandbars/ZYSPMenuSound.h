#pragma once
// The system's menu sounds, played on one worker thread so that the
// user-interface thread never waits for audio. The worker sleeps on an event
// between requests, so an idle program spends no processor time on it; a
// request that arrives before the worker has taken the previous one replaces
// it, and each wake-up plays at most one sound.

#include <windows.h>

#include <atomic>
#include <mutex>

enum ZYSPMenuSound {
    ZYSPMenuSoundCommand = 1,   // "MenuCommand": a menu or toolbar command runs
    ZYSPMenuSoundPopup = 2,     // "MenuPopup": a popup menu or drop-down toolbar opens
};

// Requests nSound (ZYSPMenuSoundCommand or ZYSPMenuSoundPopup) from the
// program's player; the first request starts its worker.
void PlayMenuSound(int nSound);

// The call that makes the sound, run on the worker; the default plays the
// system event sound through PlaySoundW. Tests put in their own so that they
// run without an audio device. Returns the call it replaces.
using ZYSPMenuSoundCall = void (*)(int sound);
ZYSPMenuSoundCall ZYSPSetMenuSoundCall(ZYSPMenuSoundCall call);

// One player: a worker thread, started on the first request, that plays the
// latest request each time it wakes.
class CZYSPMenuSoundPlayer {
public:
    // Starts proc (arg) on a new thread; the thread's handle, or null or
    // INVALID_HANDLE_VALUE when it did not start.
    using StartThread = HANDLE (*)(unsigned(__stdcall* proc)(void*), void* arg);

    CZYSPMenuSoundPlayer(ZYSPMenuSoundCall play, StartThread start);
    // Stops the worker and waits for it.
    ~CZYSPMenuSoundPlayer();
    CZYSPMenuSoundPlayer(const CZYSPMenuSoundPlayer&) = delete;
    CZYSPMenuSoundPlayer& operator=(const CZYSPMenuSoundPlayer&) = delete;

    // Without a worker, starts one first; when that fails the request is
    // dropped and the next one tries again.
    void Request(int sound);
    bool HasWorker() const { return m_request.load() != kNoWorker; }

    // The C run-time's thread start at below-normal priority.
    static HANDLE StartRuntimeThread(unsigned(__stdcall* proc)(void*), void* arg);

private:
    static constexpr int kNoWorker = -2;
    static unsigned __stdcall WorkerProc(void* player);
    void Work();

    ZYSPMenuSoundCall m_play;
    StartThread m_start;
    std::atomic<int> m_request{kNoWorker};   // kNoWorker, 0 idle, or the sound to play
    std::atomic<bool> m_stopping{false};
    std::mutex m_startLock;                  // serialises the start of the worker
    HANDLE m_wake = nullptr;                 // owned, auto-reset: a request is waiting
    HANDLE m_thread = nullptr;               // owned
};
