#pragma once
// Lock keys in tests. ScopedThreadKeyToggle sets a lock key's toggle in this
// thread's key state only (what GetKeyState answers here), and puts the
// state back when it goes. KeyEventRecorder records the keyboard events of
// the whole desktop (a low-level hook on a thread of its own), so that a test
// sees the presses a simulated key gives wherever they are delivered. Tests
// that press lock keys for real restore the state they change.

#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class ScopedThreadKeyToggle {
public:
    ScopedThreadKeyToggle(int key, bool on)
    {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        ::GetKeyboardState(state);
        state[key] = static_cast<BYTE>(on ? (state[key] | 1) : (state[key] & ~1));
        ::SetKeyboardState(state);
    }
    ~ScopedThreadKeyToggle() { ::SetKeyboardState(m_saved); }
    ScopedThreadKeyToggle(const ScopedThreadKeyToggle&) = delete;
    ScopedThreadKeyToggle& operator=(const ScopedThreadKeyToggle&) = delete;

private:
    BYTE m_saved[256] = {};
};

class KeyEventRecorder {
public:
    struct Event {
        DWORD vk;
        DWORD flags;   // LLKHF_*
    };

    KeyEventRecorder() : m_thread([this] { Run(); })
    {
        // The hook is in place before the first event a test makes.
        while (!m_ready)
            std::this_thread::yield();
    }
    ~KeyEventRecorder()
    {
        ::PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    KeyEventRecorder(const KeyEventRecorder&) = delete;
    KeyEventRecorder& operator=(const KeyEventRecorder&) = delete;

    bool Hooked() const { return m_hooked; }
    std::vector<Event> EventsOf(DWORD vk) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Event> found;
        for (const Event& event : m_events) {
            if (event.vk == vk)
                found.push_back(event);
        }
        return found;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HC_ACTION && s_recorder) {
            const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
            std::lock_guard<std::mutex> lock(s_recorder->m_mutex);
            s_recorder->m_events.push_back({info->vkCode, info->flags});
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    void Run()
    {
        m_threadId = ::GetCurrentThreadId();
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);   // the queue the quit message needs
        s_recorder = this;
        HHOOK hook = ::SetWindowsHookExW(WH_KEYBOARD_LL, &Hook, ::GetModuleHandleW(nullptr), 0);
        m_hooked = hook != nullptr;
        m_ready = true;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
            ::DispatchMessageW(&msg);
        if (hook)
            ::UnhookWindowsHookEx(hook);
        s_recorder = nullptr;
    }

    static inline KeyEventRecorder* s_recorder = nullptr;
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_hooked{false};
    DWORD m_threadId = 0;
    std::thread m_thread;   // last: it starts with the members above in place
};
