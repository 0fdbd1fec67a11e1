/*
 * Hands sound requests from callers to one worker thread through a single atomic slot and an
 * auto-reset event. Request starts the worker if needed, fills the slot and sets the event; Work
 * wakes, empties the slot and plays. The program's player calls through a replaceable function
 * pointer that is read for each sound, so a new function takes effect without restarting the
 * worker.
 */
#include "toolkit/commandbars/ZYSPMenuSound.h"

#include <mmsystem.h>
#include <process.h>

namespace {

void PlaySystemMenuSound(int sound)
{
    // Without SND_ASYNC the call lasts as long as the sound, which holds up the worker and not the
    // caller of PlayMenuSound.
    const wchar_t* alias = sound == ZYSPMenuSoundCommand ? L"MenuCommand" : L"MenuPopup";
    ::PlaySoundW(alias, nullptr, SND_ALIAS | SND_NOWAIT | SND_NODEFAULT);
}

std::atomic<ZYSPMenuSoundCall> g_soundCall{&PlaySystemMenuSound};

void CallCurrentSound(int sound)
{
    g_soundCall.load()(sound);
}

CZYSPMenuSoundPlayer& ProgramPlayer()
{
    static CZYSPMenuSoundPlayer player(&CallCurrentSound, &CZYSPMenuSoundPlayer::StartRuntimeThread);
    return player;
}

} // namespace

void PlayMenuSound(int nSound)
{
    ProgramPlayer().Request(nSound);
}

ZYSPMenuSoundCall ZYSPSetMenuSoundCall(ZYSPMenuSoundCall call)
{
    return g_soundCall.exchange(call ? call : &PlaySystemMenuSound);
}

CZYSPMenuSoundPlayer::CZYSPMenuSoundPlayer(ZYSPMenuSoundCall play, StartThread start)
    : m_play(play), m_start(start), m_wake(::CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
}

CZYSPMenuSoundPlayer::~CZYSPMenuSoundPlayer()
{
    // The flag must be set before the event, or the worker could wake, miss it and sleep again
    // while the destructor waits forever.
    m_stopping = true;
    if (m_wake)
        ::SetEvent(m_wake);
    if (m_thread) {
        ::WaitForSingleObject(m_thread, INFINITE);
        ::CloseHandle(m_thread);
    }
    if (m_wake)
        ::CloseHandle(m_wake);
}

HANDLE CZYSPMenuSoundPlayer::StartRuntimeThread(unsigned(__stdcall* proc)(void*), void* arg)
{
    auto handle = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, proc, arg, 0, nullptr));
    if (handle && handle != INVALID_HANDLE_VALUE)
        ::SetThreadPriority(handle, THREAD_PRIORITY_BELOW_NORMAL);
    return handle;
}

void CZYSPMenuSoundPlayer::Request(int sound)
{
    // The first test spares the lock once a worker exists; the second, under the lock, keeps two
    // callers from both starting one.
    if (m_request.load() == kNoWorker) {
        std::lock_guard<std::mutex> lock(m_startLock);
        if (m_request.load() == kNoWorker) {
            if (!m_wake)
                return;
            HANDLE thread = m_start(&WorkerProc, this);
            if (!thread || thread == INVALID_HANDLE_VALUE)
                return;   // the next request tries again
            m_thread = thread;
            m_request = 0;
        }
    }
    // The slot is filled before the event is set; the other way round, the worker could find 0 and
    // sleep with a request waiting.
    m_request = sound;
    ::SetEvent(m_wake);
}

unsigned __stdcall CZYSPMenuSoundPlayer::WorkerProc(void* player)
{
    static_cast<CZYSPMenuSoundPlayer*>(player)->Work();
    return 0;
}

void CZYSPMenuSoundPlayer::Work()
{
    while (::WaitForSingleObject(m_wake, INFINITE) == WAIT_OBJECT_0 && !m_stopping) {
        // One exchange takes the request and clears it, so nothing that
        // arrives while the sound plays is lost.
        const int sound = m_request.exchange(0);
        // A wake-up may find 0: if a request fills the slot just before the exchange, its own
        // SetEvent comes afterwards and wakes the worker once more.
        if (sound == ZYSPMenuSoundCommand || sound == ZYSPMenuSoundPopup)
            m_play(sound);
    }
}
