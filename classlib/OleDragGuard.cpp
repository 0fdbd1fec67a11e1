#include "classlib/OleDragGuard.h"

#include <rpc.h>
#include <tlhelp32.h>

namespace {

// How often the watcher looks at the buttons and Escape.
constexpr DWORD kWatchIntervalMs = 50;

int VirtualKeyOf(DWORD mkButton)
{
    return mkButton == MK_RBUTTON ? VK_RBUTTON : mkButton == MK_MBUTTON ? VK_MBUTTON : VK_LBUTTON;
}

bool KeyDown(int vk)
{
    return (::GetAsyncKeyState(vk) & 0x8000) != 0;
}

// Down now, or pressed since the last look: a quick tap counts too.
bool KeyPressed(int vk)
{
    return (::GetAsyncKeyState(vk) & 0x8001) != 0;
}

// Cancels the remote calls that the process's other threads are making.
// Under Wine a thread of a single-threaded apartment makes its calls through
// a worker thread and waits for it, and the wait ignores a message filter's
// cancel: only cancelling the worker's call ends it. On Windows the calling
// thread makes the call itself and the filter's answer ends it; there the
// other threads have no call of the drag to cancel.
void CancelOutgoingCalls()
{
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    const DWORD process = ::GetCurrentProcessId();
    const DWORD self = ::GetCurrentThreadId();
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != process || entry.th32ThreadID == self)
            continue;
        if (HANDLE thread = ::OpenThread(THREAD_ALL_ACCESS, FALSE, entry.th32ThreadID)) {
            ::RpcCancelThreadEx(thread, 0);
            ::CloseHandle(thread);
        }
    }
    ::CloseHandle(snapshot);
}

}  // namespace

COleDragGuard::COleDragGuard(IDropSource* source, DWORD dropButton, DWORD cancelButton)
    : m_source(source), m_dropButton(dropButton ? dropButton : MK_LBUTTON), m_cancelButton(cancelButton),
      m_threadId(::GetCurrentThreadId())
{
    // Only a thread of a single-threaded apartment has a message filter; in
    // any other the guard only answers for the source.
    m_filterRegistered = SUCCEEDED(::CoRegisterMessageFilter(this, &m_previousFilter));
    m_done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (m_done)
        m_watcher = std::thread([this] { Watch(); });
}

COleDragGuard::~COleDragGuard()
{
    if (m_watcher.joinable()) {
        ::SetEvent(m_done);
        m_watcher.join();
    }
    if (m_done)
        ::CloseHandle(m_done);
    if (m_filterRegistered) {
        // The apartment takes a reference of its own to the filter given back.
        ::CoRegisterMessageFilter(m_previousFilter, nullptr);
        if (m_previousFilter)
            m_previousFilter->Release();
    }
}

void COleDragGuard::Watch()
{
    while (::WaitForSingleObject(m_done, kWatchIntervalMs) == WAIT_TIMEOUT) {
        if (!KeyDown(VirtualKeyOf(m_dropButton)))
            m_released = true;
        if (m_cancelButton && KeyPressed(VirtualKeyOf(m_cancelButton)))
            m_cancelPressed = true;
        if (KeyPressed(VK_ESCAPE))
            m_escapePressed = true;
        if (EndAsked())
            ::PostThreadMessageW(m_threadId, WM_NULL, 0, 0);
    }
}

HRESULT COleDragGuard::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDropSource)
        *ppv = static_cast<IDropSource*>(this);
    else if (riid == IID_IMessageFilter)
        *ppv = static_cast<IMessageFilter*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

HRESULT COleDragGuard::QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState)
{
    if (m_stuck)
        return DRAGDROP_S_CANCEL;
    const HRESULT hr = m_source ? m_source->QueryContinueDrag(fEscapePressed, grfKeyState) : DRAGDROP_S_CANCEL;
    if (hr == DRAGDROP_S_DROP) {
        // From here on only Escape ends a drop the target is slow over.
        m_escapePressed = false;
        m_dropDecided = true;
    }
    return hr;
}

HRESULT COleDragGuard::GiveFeedback(DWORD dwEffect)
{
    return m_source ? m_source->GiveFeedback(dwEffect) : DRAGDROP_S_USEDEFAULTCURSORS;
}

DWORD COleDragGuard::HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO)
{
    return SERVERCALL_ISHANDLED;
}

DWORD COleDragGuard::RetryRejectedCall(HTASK, DWORD, DWORD)
{
    // A target that rejects a call is not asked again: the drag goes on without it.
    return static_cast<DWORD>(-1);
}

DWORD COleDragGuard::MessagePending(HTASK, DWORD dwTickCount, DWORD)
{
    bool cancel = m_stuck;
    if (!cancel && m_dropDecided)
        cancel = m_escapePressed;
    else if (!cancel)
        cancel = m_escapePressed || m_cancelPressed || (m_released && dwTickCount >= kReleaseGraceMs);
    if (!cancel)
        return PENDINGMSG_WAITDEFPROCESS;
    m_stuck = true;
    CancelOutgoingCalls();
    return PENDINGMSG_CANCELCALL;
}
