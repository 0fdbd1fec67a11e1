#pragma once
// Mix-in that gives an object periodic multimedia timers whose ticks arrive
// as OnTimer on the timer service's thread. An override acts on windows only
// through SendMessage and guards any other state it shares.

#include <windows.h>

#include <mmsystem.h>

class CQVTimerIFace {
public:
    CQVTimerIFace() = default;
    virtual ~CQVTimerIFace() = default;
    CQVTimerIFace(const CQVTimerIFace&) = delete;
    CQVTimerIFace& operator=(const CQVTimerIFace&) = delete;

    // A periodic timer whose delay and resolution are both nPeriod ms; each
    // tick calls pCallback (TimerProc when null) with this object as the user
    // value. The timer id, 0 when the timer did not start.
    virtual UINT StartTimer(UINT nPeriod, LPTIMECALLBACK pCallback = nullptr);
    // Returns only when no tick of the timer is running or can still start,
    // so the owner may go away right after. While it waits, messages sent to
    // this thread (a tick's SendMessage) are handled. Called from inside a
    // tick of that timer it does not wait for that tick. An id of 0 is ignored.
    virtual void StopTimer(UINT nTimerID);
    virtual void OnTimer(UINT nTimerID);

    // Calls OnTimer on the object named by dwUser, when there is one.
    static void CALLBACK TimerProc(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);

protected:
    // Asks the multimedia timer service for the timer; a test watches what is asked here.
    virtual UINT SetTimerEvent(UINT nDelay, UINT nResolution, LPTIMECALLBACK pCallback, DWORD_PTR dwUser, UINT nFlags)
    {
        return ::timeSetEvent(nDelay, nResolution, pCallback, dwUser, nFlags);
    }
};
