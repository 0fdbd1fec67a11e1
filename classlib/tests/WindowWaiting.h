#pragma once
// Waiting for windows in tests: pumping this thread's messages until a
// condition holds, and a watcher thread that acts on a window of a class
// once this thread shows one (a popup menu, a message box).

#include "classlib/tests/ForegroundTestSupport.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

// Watches thread threadId for a visible window of class className; calls
// onFound with it from the watching thread once. Joined by the destructor.
class CWindowClassWatcher {
public:
    CWindowClassWatcher(DWORD threadId, std::wstring className, std::function<void(HWND)> onFound)
        : m_threadId(threadId), m_className(std::move(className)), m_onFound(std::move(onFound)),
          m_thread([this] { Run(); })
    {
    }
    ~CWindowClassWatcher()
    {
        m_stop = true;
        m_thread.join();
    }
    bool Found() const { return m_found; }

private:
    struct Search {
        const std::wstring* className;
        HWND found;
    };
    static BOOL CALLBACK Visit(HWND hWnd, LPARAM lParam)
    {
        auto* search = reinterpret_cast<Search*>(lParam);
        wchar_t name[64];
        if (::IsWindowVisible(hWnd) && ::GetClassNameW(hWnd, name, 64) && *search->className == name) {
            search->found = hWnd;
            return FALSE;
        }
        return TRUE;
    }
    void Run()
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            Search search{&m_className, nullptr};
            ::EnumThreadWindows(m_threadId, &Visit, (LPARAM)&search);
            if (search.found) {
                m_found = true;
                m_onFound(search.found);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    DWORD m_threadId;
    std::wstring m_className;
    std::function<void(HWND)> m_onFound;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_found{false};
    std::thread m_thread;  // last: starts after the fields it reads
};
