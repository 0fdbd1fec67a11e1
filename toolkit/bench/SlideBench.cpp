// Slides an auto-hidden 300-pixel pane out over a frame and back in many
// times on its animation timer and prints the milliseconds per slide.
//
//     scripts/wine-run.sh build build/toolkit/bench/slide_bench.exe [rounds]

#include "BarTestSupport.h"

#include "toolkit/docking/ZYSPDockingControlBar.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Runs the pane's timers until its slide ends; FALSE after ten seconds.
bool PumpUntilSlideEnds(const CZYSPDockingControlBar& pane)
{
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 it
    // is 0x200, or 512 ms.
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (pane.IsSliding()) {
        if (::GetTickCount() - start > 10000)
            return false;
        // Handles one message per pass, so the state is tested after each one and the timing stops
        // at the message that ended the slide. Without a message it sleeps for at most 1 ms, which
        // also keeps the time limit checked.
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
    }
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 50;

    CTestDockFrame frame;
    // Auto-hiding is enabled on the frame's dock manager before the pane is pinned to the left
    // side below.
    if (!CreateDockingFrame(frame, 1000, 700) || !frame.m_dockManager.EnableAutoHideBars(CBRS_ALIGN_ANY)) {
        std::fprintf(stderr, "cannot create the docking frame\n");
        return 1;
    }
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    CZYSPDockingControlBar pane;
    // The order matters: the window must exist before it can dock, and it is docked left before it
    // is pinned away on that side. The first step that fails skips the others and ends the run.
    if (!pane.Create(L"Slide", &frame, CRect(0, 0, 300, 400), TRUE, 4100, WS_CHILD | WS_VISIBLE | CBRS_LEFT) ||
        !pane.DockToFrameWindow(CBRS_ALIGN_LEFT) ||
        !pane.SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE)) {
        std::fprintf(stderr, "cannot pin the pane away\n");
        return 1;
    }
    CRect rect;
    pane.GetWindowRect(&rect);

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    double outTotal = 0;
    double inTotal = 0;
    for (int round = 0; round < rounds; ++round) {
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        // Slide starts the movement and the pump below carries it to its end, so the measured time
        // includes the waits between timer steps and not just the work of moving.
        pane.Slide(TRUE, TRUE);
        if (!PumpUntilSlideEnds(pane)) {
            std::fprintf(stderr, "the slide out did not end\n");
            return 1;
        }
        QueryPerformanceCounter(&to);
        outTotal += Milliseconds(from, to, frequency);
        // A new start reading keeps the sums of the slide out from counting towards the slide in.
        QueryPerformanceCounter(&from);
        pane.Slide(FALSE, TRUE);
        if (!PumpUntilSlideEnds(pane)) {
            std::fprintf(stderr, "the slide in did not end\n");
            return 1;
        }
        QueryPerformanceCounter(&to);
        inTotal += Milliseconds(from, to, frequency);
    }
    std::printf("%d-pixel pane, %d slides out and in, %d steps of %d pixels\n", rect.Width(), rounds,
                CZYSPDockingControlBar::m_nSlideSteps, pane.GetSlideDelta());
    std::printf("slide out: %.2f ms per slide\n", outTotal / rounds);
    std::printf("slide in: %.2f ms per slide\n", inTotal / rounds);
    // The pane's window goes before its parent's, while both objects are still alive.
    pane.DestroyWindow();
    frame.DestroyWindow();
    return 0;
}
