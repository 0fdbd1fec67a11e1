#pragma once
// Counts, window by window, the messages sent to this thread's windows
// while it lives that the given test picks: a thread hook sees every one,
// whoever sends it. One counter at a time.

#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>

class SentMessageCounter {
public:
    using Pick = std::function<bool(const CWPSTRUCT&)>;

    explicit SentMessageCounter(Pick pick) : pick_(std::move(pick))
    {
        s_current = this;
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, ::GetCurrentThreadId());
    }
    ~SentMessageCounter() { Stop(); }
    SentMessageCounter(const SentMessageCounter&) = delete;
    SentMessageCounter& operator=(const SentMessageCounter&) = delete;

    bool IsCounting() const { return hook_ != nullptr; }
    void Stop()
    {
        if (hook_)
            ::UnhookWindowsHookEx(hook_);
        hook_ = nullptr;
        if (s_current == this)
            s_current = nullptr;
    }
    void Reset() { counts_.clear(); }

    int Of(HWND window) const
    {
        const auto found = counts_.find(window);
        return found == counts_.end() ? 0 : found->second;
    }
    int Total() const
    {
        int total = 0;
        for (const auto& [window, count] : counts_)
            total += count;
        return total;
    }
    int Most() const
    {
        int most = 0;
        for (const auto& [window, count] : counts_)
            most = std::max(most, count);
        return most;
    }

    // Picks a message by its number and, when given, its window.
    static Pick Message(UINT message, HWND window = nullptr)
    {
        return [message, window](const CWPSTRUCT& sent) {
            return sent.message == message && (!window || sent.hwnd == window);
        };
    }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HC_ACTION && s_current) {
            const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
            if (s_current->pick_(sent))
                ++s_current->counts_[sent.hwnd];
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline SentMessageCounter* s_current = nullptr;
    Pick pick_;
    HHOOK hook_ = nullptr;
    std::map<HWND, int> counts_;
};
