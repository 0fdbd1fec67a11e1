#pragma once
// What the progress windows of this thread are told while an operation
// runs, in order, as the messages reach their controls: the texts, and the
// bar's ranges, positions and steps. A thread hook sees every message sent
// to them, whoever made the window.

#include "framework/res/BaseDialogs.h"

#include <windows.h>
#include <commctrl.h>

#include <cwchar>
#include <string>
#include <vector>

struct ProgressEvent {
    enum Kind { Text, Range, Position, Step };
    Kind kind = Text;
    std::wstring text;
    int first = 0;    // the range's low end, or the position
    int second = 0;   // the range's high end
};

class ProgressRecorder {
public:
    ProgressRecorder()
    {
        s_current = this;
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, Record, nullptr, ::GetCurrentThreadId());
    }
    ~ProgressRecorder()
    {
        if (hook_)
            ::UnhookWindowsHookEx(hook_);
        s_current = nullptr;
    }
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    bool IsRecording() const { return hook_ != nullptr; }

    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (const ProgressEvent& event : events)
            if (event.kind == ProgressEvent::Text)
                texts.push_back(event.text);
        return texts;
    }
    // The index of the first event of that kind at or after from (and with
    // that text for a text), or -1.
    int Find(ProgressEvent::Kind kind, size_t from = 0, const std::wstring& text = L"") const
    {
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].kind == kind && (kind != ProgressEvent::Text || events[i].text == text))
                return static_cast<int>(i);
        return -1;
    }
    int Count(ProgressEvent::Kind kind, size_t from = 0, size_t to = SIZE_MAX) const
    {
        int count = 0;
        for (size_t i = from; i < events.size() && i < to; ++i)
            count += events[i].kind == kind;
        return count;
    }

    std::vector<ProgressEvent> events;

private:
    static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HC_ACTION && s_current)
            s_current->Take(*reinterpret_cast<const CWPSTRUCT*>(lParam));
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static bool IsProgressBar(HWND window)
    {
        wchar_t name[64] = L"";
        ::GetClassNameW(window, name, 64);
        return std::wcscmp(name, PROGRESS_CLASSW) == 0;
    }

    void Take(const CWPSTRUCT& message)
    {
        if (IsProgressBar(message.hwnd)) {
            if (message.message == PBM_SETRANGE32)
                events.push_back({ProgressEvent::Range, L"", int(message.wParam), int(message.lParam)});
            else if (message.message == PBM_SETPOS)
                events.push_back({ProgressEvent::Position, L"", int(message.wParam), 0});
            else if (message.message == PBM_STEPIT)
                events.push_back({ProgressEvent::Step, L"", 0, 0});
            return;
        }
        // The text beside a progress window's bar.
        if (message.message != WM_SETTEXT || ::GetDlgCtrlID(message.hwnd) != IDC_PROGRESS_TEXT)
            return;
        HWND bar = ::GetDlgItem(::GetParent(message.hwnd), IDC_PROGRESS_BAR);
        if (bar && IsProgressBar(bar))
            events.push_back({ProgressEvent::Text, message.lParam ? reinterpret_cast<LPCWSTR>(message.lParam) : L"",
                              0, 0});
    }

    static inline ProgressRecorder* s_current = nullptr;
    HHOOK hook_ = nullptr;
};
