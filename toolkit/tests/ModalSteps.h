#pragma once
// Acting on modal dialogs of the test thread as a user would: each step
// waits for a visible window of this thread with its caption, then runs on
// it from a timer of the modal loop. A step may open another modal dialog;
// the next step then runs inside that dialog's loop. Steps that never find
// their window cancel every dialog of the thread after the deadline, so a
// failing test ends instead of hanging.

#include <windows.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>

class ModalSteps {
public:
    using Step = std::function<void(HWND)>;

    ModalSteps() { s_current = this; }
    ~ModalSteps()
    {
        Stop();
        s_current = nullptr;
    }
    ModalSteps(const ModalSteps&) = delete;
    ModalSteps& operator=(const ModalSteps&) = delete;

    // Runs step on the first visible window of this thread captioned caption.
    void Then(const std::wstring& caption, Step step) { m_steps.push_back({caption, std::move(step)}); }

    // Starts the timer; call before DoModal.
    void Start()
    {
        m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        m_timer = ::SetTimer(nullptr, 0, 30, &ModalSteps::OnTimer);
    }
    void Stop()
    {
        if (m_timer)
            ::KillTimer(nullptr, m_timer);
        m_timer = 0;
    }
    bool AllRan() const { return m_steps.empty() && !m_timedOut; }
    bool TimedOut() const { return m_timedOut; }

    // The dialog's end, as its OK or Cancel button sends it.
    static void Press(HWND dialog, int id)
    {
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    }

private:
    struct Pending {
        std::wstring caption;
        Step step;
    };
    struct Search {
        const std::wstring* caption;
        HWND found;
    };

    static BOOL CALLBACK Visit(HWND window, LPARAM param)
    {
        auto* search = reinterpret_cast<Search*>(param);
        wchar_t text[128] = L"";
        ::GetWindowTextW(window, text, 128);
        if (::IsWindowVisible(window) && *search->caption == text) {
            search->found = window;
            return FALSE;
        }
        return TRUE;
    }
    static BOOL CALLBACK CancelDialog(HWND window, LPARAM)
    {
        wchar_t name[16] = L"";
        if (::GetClassNameW(window, name, 16) && wcscmp(name, L"#32770") == 0)
            Press(window, IDCANCEL);
        return TRUE;
    }

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        ModalSteps* self = s_current;
        if (!self)
            return;
        if (self->m_steps.empty())
            return;
        if (std::chrono::steady_clock::now() > self->m_deadline) {
            self->m_timedOut = true;
            self->m_steps.clear();
            ::EnumThreadWindows(::GetCurrentThreadId(), &CancelDialog, 0);
            return;
        }
        Search search{&self->m_steps.front().caption, nullptr};
        ::EnumThreadWindows(::GetCurrentThreadId(), &Visit, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            return;
        Step step = std::move(self->m_steps.front().step);
        self->m_steps.pop_front();
        step(search.found);
    }

    std::deque<Pending> m_steps;
    UINT_PTR m_timer = 0;
    bool m_timedOut = false;
    std::chrono::steady_clock::time_point m_deadline;
    static inline ModalSteps* s_current = nullptr;
};
