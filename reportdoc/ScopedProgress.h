#pragma once
// A progress window for one load, save or report, shown while the object
// lives once the operation has taken half a second, and gone with it.

#include "framework/dialogs/ProgressWnd.h"
#include "classlib/Wnd.h"

class ScopedProgress {
public:
    ScopedProgress(HWND owner, const wchar_t* text) : window_(owner ? CWnd::FromHandle(owner) : nullptr)
    {
        window_.SetRange(1, 100);
        window_.SetStep(1);
        if (text)
            window_.SetText(text);
        window_.ShowAfter(kShowDelayMs);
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

private:
    CQVProgressWnd window_;
};
