#pragma once
// Helpers for tests of dialogs: a thread that finds a box the test thread
// shows modally and answers it, and waiting for a condition.

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

// Waits (pumping nothing) until pred holds or the deadline passes.
inline bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds deadline = std::chrono::seconds(60))
{
    auto end = std::chrono::steady_clock::now() + deadline;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Watches thread threadId for a new dialog-class window (a message box or a
// common dialog) other than hWndExcept; when one shows up, calls onFound with
// it from the watching thread. Joined by the destructor.
class CDialogWatcher {
public:
    CDialogWatcher(DWORD threadId, HWND hWndExcept, std::function<void(HWND)> onFound)
        : m_threadId(threadId), m_hWndExcept(hWndExcept), m_onFound(std::move(onFound)),
          m_thread([this] { Run(); })
    {
    }
    ~CDialogWatcher()
    {
        m_stop = true;
        m_thread.join();
    }
    bool Found() const { return m_found; }

private:
    struct Search {
        HWND except;
        HWND found;
    };
    static BOOL CALLBACK Visit(HWND hWnd, LPARAM lParam)
    {
        auto* search = reinterpret_cast<Search*>(lParam);
        wchar_t className[16];
        if (hWnd != search->except && ::IsWindowVisible(hWnd) && ::GetClassNameW(hWnd, className, 16) &&
            wcscmp(className, L"#32770") == 0) {
            search->found = hWnd;
            return FALSE;
        }
        return TRUE;
    }
    void Run()
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            Search search{m_hWndExcept, nullptr};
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
    HWND m_hWndExcept;
    std::function<void(HWND)> m_onFound;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_found{false};
    std::thread m_thread;
};

// Reads a message box's text and presses its OK button.
class CMessageBoxCloser {
public:
    explicit CMessageBoxCloser(HWND hWndExcept = nullptr)
        : m_watcher(::GetCurrentThreadId(), hWndExcept, [this](HWND hBox) {
              wchar_t text[512] = L"";
              ::GetDlgItemTextW(hBox, 0xFFFF, text, 512);    // the box's text item
              m_text = text;
              ::PostMessageW(hBox, WM_COMMAND, IDOK, 0);
          })
    {
    }
    bool Found() const { return m_watcher.Found(); }
    const std::wstring& Text() const { return m_text; }

private:
    std::wstring m_text;
    CDialogWatcher m_watcher;   // last: stops before m_text goes
};
