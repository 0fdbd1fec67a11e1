#pragma once
// Driving modal dialogs as a user would: a script runs on a thread of its
// own, finds the test thread's dialog windows and sends them the messages
// of clicks and typing, while the test thread sits in the dialog's modal
// loop. Whatever the script leaves open is cancelled, so a failed step
// never hangs the test.

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

// A visible top-level window of thread threadId for which match holds, or
// null after the deadline.
inline HWND WaitForThreadWindow(DWORD threadId, const std::function<bool(HWND)>& match,
                                std::chrono::milliseconds deadline = std::chrono::seconds(60))
{
    struct Search {
        const std::function<bool(HWND)>* match;
        HWND found;
    };
    auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        Search search{&match, nullptr};
        ::EnumThreadWindows(
            threadId,
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                auto* s = reinterpret_cast<Search*>(lParam);
                if (::IsWindowVisible(hWnd) && (*s->match)(hWnd)) {
                    s->found = hWnd;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found || std::chrono::steady_clock::now() > end)
            return search.found;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Waits until cond holds; false after the deadline.
inline bool WaitFor(const std::function<bool()>& cond, std::chrono::milliseconds deadline = std::chrono::seconds(60))
{
    auto end = std::chrono::steady_clock::now() + deadline;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline std::wstring WindowText(HWND hWnd)
{
    wchar_t text[1024] = L"";
    ::SendMessageTimeoutW(hWnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
    return text;
}

inline bool IsDialogClass(HWND hWnd)
{
    wchar_t name[32] = L"";
    return ::GetClassNameW(hWnd, name, 32) && wcscmp(name, L"#32770") == 0;
}

inline std::function<bool(HWND)> DialogTitled(std::wstring title)
{
    return [title](HWND hWnd) { return IsDialogClass(hWnd) && WindowText(hWnd) == title; };
}

// A message box: a dialog with a static text child showing text.
inline std::function<bool(HWND)> MessageBoxShowing(std::wstring text)
{
    return [text](HWND hWnd) {
        if (!IsDialogClass(hWnd))
            return false;
        for (HWND child = ::GetWindow(hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (WindowText(child) == text)
                return true;
        return false;
    };
}

// The button press a click sends to the dialog.
inline void PressButton(HWND hDlg, int id)
{
    ::PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, id)));
}

class CDialogScript {
public:
    // script gets the id of the test thread, which runs the dialog.
    explicit CDialogScript(std::function<void(DWORD)> script)
        : m_testThread(::GetCurrentThreadId()), m_script(std::move(script)), m_thread([this] { Run(); })
    {
    }
    ~CDialogScript() { Finish(); }
    // Called by the test thread once its dialog has returned.
    void Finish()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    bool ScriptEnded() const { return m_scriptEnded; }

private:
    void Run()
    {
        m_script(m_testThread);
        m_scriptEnded = true;
        // Cancels what is still open until the test thread is back.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!m_done && std::chrono::steady_clock::now() < end) {
            if (HWND hDlg = WaitForThreadWindow(m_testThread, IsDialogClass, std::chrono::milliseconds(200)))
                ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        }
    }

    DWORD m_testThread;
    std::function<void(DWORD)> m_script;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_scriptEnded{false};
    std::thread m_thread;  // last: starts after the fields it reads
};
