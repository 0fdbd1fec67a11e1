// The counting library: a message hook that the driver sets on a thread of
// the running program. It runs inside that program, on the hooked thread,
// each time the thread takes a message off its queue, and tallies it in the
// driver's mapping (MessageCount.h). The thread is the only writer.

#include "app/e2e/MessageCount.h"

#include <cwchar>

namespace {

// The driver's mapping, opened on the first message counted. The library
// stays loaded between the driver's runs: each run opens the same mapping,
// which lives on while this view does, and zeroes it first.
MessageCounts* Counts()
{
    static MessageCounts* counts = nullptr;
    if (!counts) {
        if (HANDLE mapping = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, kMessageCountMapping)) {
            counts = static_cast<MessageCounts*>(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(MessageCounts)));
            ::CloseHandle(mapping);
        }
    }
    return counts;
}

void Tally(const MSG& msg)
{
    MessageCounts* counts = Counts();
    if (!counts)
        return;
    const bool timer = msg.message == WM_TIMER;
    wchar_t windowClass[64] = L"";
    if (timer && msg.hwnd)
        ::GetClassNameW(msg.hwnd, windowClass, 64);
    const UINT_PTR timerId = timer ? msg.wParam : 0;
    for (LONG i = 0; i < counts->rows; ++i) {
        MessageCountRow& row = counts->row[i];
        if (row.message == msg.message && row.timerId == timerId && std::wcscmp(row.windowClass, windowClass) == 0) {
            ::InterlockedIncrement(&row.count);
            return;
        }
    }
    if (counts->rows == kMessageCountRows) {
        ::InterlockedIncrement(&counts->overflow);
        return;
    }
    MessageCountRow& row = counts->row[counts->rows];
    row.message = msg.message;
    row.timerId = timerId;
    std::wcscpy(row.windowClass, windowClass);
    row.count = 1;
    ::InterlockedIncrement(&counts->rows);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK QuilletCountMessage(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && wParam == PM_REMOVE)
        Tally(*reinterpret_cast<const MSG*>(lParam));
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
