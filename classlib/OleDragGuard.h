#pragma once
// Keeps a drag that the user started in the user's hands while a drop target
// in another program does not answer. The platform's drag loop calls the
// target under the pointer and waits for its answer; a target that hangs or
// whose program crashed would keep that wait, and the drag, going for good.
// For the length of one drag the guard stands between the loop and the drop
// source, and as the thread's message filter it cancels a pending call to
// the target when the user asks the drag to end:
// - the drop button let go, or the cancel button pressed, while a call made
//   before the drop was decided has waited some time (a target taking that
//   long over a drag-over has stopped answering);
// - Escape pressed, at any time, the drop itself included.
// A cancelled call makes the drag end as cancelled: every later call to the
// target is cancelled at once, and the source answers that the drag is over.
// A thread waiting for a call sees no input, so a watcher thread looks at
// the buttons and Escape and wakes the wait.

#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <thread>

class COleDragGuard final : public IDropSource, public IMessageFilter {
public:
    // dropButton and cancelButton: MK_LBUTTON, MK_RBUTTON or MK_MBUTTON, as
    // the drop source decided them. source (not owned) answers the loop's
    // questions while the target answers.
    COleDragGuard(IDropSource* source, DWORD dropButton, DWORD cancelButton);
    ~COleDragGuard();
    COleDragGuard(const COleDragGuard&) = delete;
    COleDragGuard& operator=(const COleDragGuard&) = delete;

    // The drop source to hand to the platform's drag loop.
    IDropSource* Source() { return this; }
    // A call to the target was cancelled: the drag ended without a drop.
    bool TargetStoppedAnswering() const { return m_stuck; }

    // How long a call made before the drop may keep waiting once the user
    // has let go of the drop button.
    static constexpr DWORD kReleaseGraceMs = 2000;

    // IUnknown: the guard lives on its drag's stack; references change nothing.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // IDropSource
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD dwEffect) override;
    // IMessageFilter
    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD dwCallType, HTASK htaskCaller, DWORD dwTickCount,
                                               LPINTERFACEINFO lpInterfaceInfo) override;
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK htaskCallee, DWORD dwTickCount, DWORD dwRejectType) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK htaskCallee, DWORD dwTickCount, DWORD dwPendingType) override;

private:
    // The watcher's loop: notes what the user does with the buttons and
    // Escape, and wakes the drag's thread, whose wait for a target's answer
    // sees no input, while the user asks the drag to end.
    void Watch();
    bool EndAsked() const { return m_released || m_cancelPressed || m_escapePressed; }

    IDropSource* m_source;  // not owned
    DWORD m_dropButton;
    DWORD m_cancelButton;
    DWORD m_threadId;
    IMessageFilter* m_previousFilter = nullptr;  // the thread's filter before the drag, given back after it
    bool m_filterRegistered = false;
    HANDLE m_done = nullptr;                     // set when the drag is over
    std::atomic<bool> m_released{false};         // the drop button was let go
    std::atomic<bool> m_cancelPressed{false};    // the cancel button was pressed
    std::atomic<bool> m_escapePressed{false};    // Escape was pressed (since the drop was decided)
    std::atomic<bool> m_dropDecided{false};      // the source answered that the drop happens
    std::atomic<bool> m_stuck{false};
    std::thread m_watcher;
};
