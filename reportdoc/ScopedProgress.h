#pragma once
// A progress window for one load, save or report, shown while the object
// lives once the operation has taken half a second, and gone with it: a
// quick one makes no window.

#include "framework/dialogs/ProgressWnd.h"
#include "classlib/Wnd.h"

class ScopedProgress {
public:
    ScopedProgress(HWND owner, const wchar_t* text)
        : window_(owner ? CWnd::FromHandle(owner) : nullptr, 0, CQVProgressWnd::Made::whenShown)
    {
        window_.SetRange(1, 100);
        window_.SetStep(1);
        if (text)
            window_.SetText(text);
        window_.ShowAfter(ShowDelayMs());
    }
    ~ScopedProgress() { Hide(); }
    ScopedProgress(const ScopedProgress&) = delete;
    ScopedProgress& operator=(const ScopedProgress&) = delete;

    void Hide()
    {
        if (window_.IsCreated()) {
            window_.Hide();
            window_.DestroyWindow();
        }
    }
    CQVProgressWnd* Window() { return &window_; }

    static constexpr DWORD kShowDelayMs = 500;
    // The delay windows made from now on wait; 0 shows one at its first change.
    static DWORD& ShowDelayMs()
    {
        static DWORD delay = kShowDelayMs;
        return delay;
    }
    // While one lives, windows show at their first change.
    struct ShownAtOnce {
        ShownAtOnce() { ShowDelayMs() = 0; }
        ~ShownAtOnce() { ShowDelayMs() = kShowDelayMs; }
    };

private:
    CQVProgressWnd window_;
};
