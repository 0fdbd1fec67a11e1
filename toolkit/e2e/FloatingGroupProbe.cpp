// Asks the running floating group program (FloatingGroupApp.cpp) to write
// where its panes are, or with "repaint" to paint its floating frames anew:
// the message is sent to each top-level window of the session until one
// answers. Waits up to 20 s for one; exit 1 without.
//
//   toolkit_floating_group_probe.exe [repaint]

#include "FloatingGroupReport.h"

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <thread>

namespace {

UINT message = kFloatingGroupReportMessage;

BOOL CALLBACK AskWindow(HWND window, LPARAM answered)
{
    DWORD_PTR result = 0;
    if (::GetWindow(window, GW_OWNER) ||
        !::SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) ||
        result != static_cast<DWORD_PTR>(kFloatingGroupReportAnswer))
        return TRUE;
    *reinterpret_cast<bool*>(answered) = true;
    return FALSE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1 && std::wcscmp(argv[1], L"repaint") == 0)
        message = kFloatingGroupRepaintMessage;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool answered = false;
    while (!answered) {
        ::EnumWindows(AskWindow, reinterpret_cast<LPARAM>(&answered));
        if (answered || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!answered) {
        std::fwprintf(stderr, L"floating group probe: no program answered\n");
        return 1;
    }
    return 0;
}
