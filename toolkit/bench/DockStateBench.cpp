// Saves the docking layout of a frame with two panes in a tree, a tabbed
// pane of three, two panes floating together, a tabbed pane of two floating
// with another pane and an auto-hidden pane, and restores it many times;
// prints the milliseconds per save and per restore.
//
//     scripts/wine-run.sh build build/toolkit/bench/dock_state_bench.exe [rounds]

#include "BarTestSupport.h"

#include "toolkit/docking/ZYSPBaseTabbedBar.h"
#include "toolkit/docking/ZYSPDockingControlBar.h"
#include "toolkit/docking/ZYSPMultiMiniFrameWnd.h"
#include "toolkit/docking/ZYSPRegistry.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr LPCWSTR kProfile = L"SOFTWARE\\Quorvan\\QuilletBench\\DockState\\";
constexpr LPCWSTR kProfileKey = L"SOFTWARE\\Quorvan\\QuilletBench\\DockState";
constexpr UINT kFrameId = 128;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 100;

    CTestDockFrame frame;
    if (!CreateDockingFrame(frame, 1000, 700) || !frame.m_dockManager.EnableAutoHideBars(CBRS_ALIGN_ANY)) {
        std::fprintf(stderr, "cannot create the docking frame\n");
        return 1;
    }
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    CZYSPDockManager& manager = frame.m_dockManager;

    std::vector<std::unique_ptr<CZYSPDockingControlBar>> panes;
    const auto pane = [&](UINT id, DWORD extraStyle) -> CZYSPDockingControlBar* {
        auto made = std::make_unique<CZYSPDockingControlBar>();
        if (!made->Create(L"Pane", &frame, CRect(0, 0, 180, 200), TRUE, id,
                          WS_CHILD | WS_VISIBLE | WS_CAPTION | CBRS_LEFT | extraStyle))
            return nullptr;
        made->EnableDocking(CBRS_ALIGN_ANY);
        if (!made->DockToFrameWindow(CBRS_ALIGN_LEFT))
            return nullptr;
        panes.push_back(std::move(made));
        return panes.back().get();
    };
    CZYSPDockingControlBar* first = pane(4200, 0);
    CZYSPDockingControlBar* second = pane(4201, 0);
    CZYSPDockingControlBar* floating = pane(4210, CBRS_FLOAT_MULTI);
    CZYSPDockingControlBar* joining = pane(4211, CBRS_FLOAT_MULTI);
    CZYSPDockingControlBar* hidden = pane(4220, 0);
    CZYSPDockingControlBar* tabs[] = {pane(4230, 0), pane(4231, 0), pane(4232, 0)};
    CZYSPDockingControlBar* floatingTabs[] = {pane(4240, CBRS_FLOAT_MULTI), pane(4241, CBRS_FLOAT_MULTI)};
    CZYSPDockingControlBar* besideTabs = pane(4242, CBRS_FLOAT_MULTI);
    if (!first || !second || !floating || !joining || !hidden || !second->DockToWindow(first, CBRS_ALIGN_BOTTOM) ||
        !tabs[0] || !tabs[1] || !tabs[2] || !floatingTabs[0] || !floatingTabs[1] || !besideTabs) {
        std::fprintf(stderr, "cannot dock the panes\n");
        return 1;
    }
    for (CZYSPDockingControlBar* tab : {tabs[1], tabs[2]}) {
        tab->UndockControlBar(FALSE);
        if (!tab->AttachToTabbedBar(tabs[0], 5, TRUE)) {
            std::fprintf(stderr, "cannot make the tabbed pane\n");
            return 1;
        }
    }
    // The drop point is the cursor's: another program may move it meanwhile.
    const auto dockBeside = [&](CZYSPDockingControlBar* target, CZYSPDockingControlBar* bar) {
        auto* group = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, target->GetParentMiniFrame());
        bool joined = false;
        for (int attempt = 0; group && !joined && attempt < 20; ++attempt) {
            CRect rect;
            target->GetWindowRect(&rect);
            ::SetCursorPos(rect.right - 3, rect.CenterPoint().y);
            joined = !group->DockControlBarAtCursor(bar);
            Pump();
        }
        return joined;
    };
    floating->FloatControlBar(CRect(400, 200, 620, 420), 2, true);
    Pump();
    const bool joined = dockBeside(floating, joining);
    floatingTabs[0]->FloatControlBar(CRect(650, 200, 910, 420), 2, true);
    Pump();
    floatingTabs[1]->UndockControlBar(FALSE);
    CZYSPDockingControlBar* floatingTabbed = nullptr;
    floatingTabs[1]->AttachToTabbedBar(floatingTabs[0], 5, TRUE, &floatingTabbed);
    Pump();
    if (!floatingTabbed || !dockBeside(floatingTabbed, besideTabs)) {
        std::fprintf(stderr, "cannot float the tabbed pane with another pane\n");
        return 1;
    }
    if (!joined || !hidden->DockToFrameWindow(CBRS_ALIGN_RIGHT) ||
        !hidden->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, nullptr, FALSE)) {
        std::fprintf(stderr, "cannot float or pin the panes\n");
        return 1;
    }
    Pump();

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    double saving = 0;
    double restoring = 0;
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        LARGE_INTEGER start, saved, restored;
        QueryPerformanceCounter(&start);
        if (!manager.SaveState(kProfile, kFrameId))
            ++failures;
        QueryPerformanceCounter(&saved);
        if (!manager.LoadState(kProfile, kFrameId))
            ++failures;
        manager.SetDockState();
        QueryPerformanceCounter(&restored);
        Pump();
        // Every round must bring the floating tabs back together.
        CZYSPBaseTabbedBar* restoredTabs = ZYSPGetTabbedBarOf(floatingTabs[0]);
        if (!restoredTabs || ZYSPGetTabbedBarOf(floatingTabs[1]) != restoredTabs || !restoredTabs->GetParentMiniFrame() ||
            besideTabs->GetParentMiniFrame() != restoredTabs->GetParentMiniFrame())
            ++failures;
        saving += Milliseconds(start, saved, frequency);
        restoring += Milliseconds(saved, restored, frequency);
    }
    std::printf("2 panes in a tree, a tabbed pane of 3, 2 floating together, a floating tabbed pane of 2 with a pane, "
                "1 auto-hidden; %d rounds, %d failures\n",
                rounds, failures);
    std::printf("save: %.3f ms per save\n", saving / rounds);
    std::printf("restore: %.3f ms per restore (load and apply)\n", restoring / rounds);

    CZYSPRegistry registry(FALSE, FALSE);
    registry.DeleteKey(kProfileKey);
    frame.DestroyWindow();
    return failures == 0 ? 0 : 1;
}
