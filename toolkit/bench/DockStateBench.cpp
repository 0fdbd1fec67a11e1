// Saves the docking layout of a frame with two panes in a tree, a tabbed
// pane of three, two panes floating together, a tabbed pane of two floating
// with another pane and an auto-hidden pane, and restores it many times;
// prints the milliseconds per save and per restore. Then the same for the
// layout of the program's own main window: a menu bar's full row on top,
// two toolbars side by side in the next row, one in a row below, one at the
// left, a floating one and a pane docked at the right side (the gallery),
// restored as at a start: each bar's own values, then the manager's record.
//
//     scripts/wine-run.sh build build/toolkit/bench/dock_state_bench.exe [rounds]

#include "BarTestSupport.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/docking/ZYSPBaseTabbedBar.h"
#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPDockingControlBar.h"
#include "toolkit/docking/ZYSPMultiMiniFrameWnd.h"
#include "toolkit/docking/ZYSPRegistry.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The same key twice: with the trailing backslash as the prefix for saving and loading, without it
// for the deletion at the end. Change both together, or the cleanup misses what was saved.
constexpr LPCWSTR kProfile = L"SOFTWARE\\Quorvan\\QuilletBench\\DockState\\";
constexpr LPCWSTR kProfileKey = L"SOFTWARE\\Quorvan\\QuilletBench\\DockState";
// Saving and loading must pass the same id to find the same record.
constexpr UINT kFrameId = 128;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Handles what is queued, including messages posted meanwhile, and returns as soon as the queue is
// empty. It is called before places are read and outside the measured spans.
void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The program's own layout, restored rounds times; FALSE when it could not
// be made or did not come back.
bool ProgramLayout(int rounds)
{
    CTestDockFrame frame;
    if (!CreateDockingFrame(frame, 1024, 740) || !frame.m_dockManager.EnableAutoHideBars(CBRS_ALIGN_ANY))
        return false;
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    CZYSPDockManager& manager = frame.m_dockManager;
    std::vector<std::unique_ptr<CZYSPToolBar>> bars;
    // Bar 0 takes the full row, 1 and 2 stand side by side, 3 stays in a row below, 4 goes to the
    // left and 5 floats.
    for (UINT id = 0; id < 6; ++id) {
        auto bar = std::make_unique<CZYSPToolBar>();
        if (!bar->Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE940 + id))
            return false;
        // Ids are 16 apart per bar, so the 8 buttons of different bars never share one: bar 1 has
        // 0x8110 to 0x8117, bar 2 starts at 0x8120.
        for (UINT button = 0; button < 8; ++button)
            bar->InsertButton(new CZYSPToolbarButton(0x8100 + id * 16 + button, -1, L"Button"));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        bar->SetDockingMode(1);
        bars.push_back(std::move(bar));
    }
    bars[0]->SetFullRow(TRUE);
    // All six are docked at the top first; bars 2, 4 and 5 are then moved from there to their
    // final places.
    for (auto& bar : bars)
        manager.DockControlBar(bar.get(), AFX_IDW_DOCKBAR_TOP);
    CRect beside;
    bars[1]->GetWindowRect(&beside);
    // The wanted rectangle starts 4 pixels right of bar 1, which asks for a place in the same row.
    beside.OffsetRect(beside.Width() + 4, 0);
    manager.DockControlBar(bars[2].get(), AFX_IDW_DOCKBAR_TOP, &beside);
    manager.DockControlBar(bars[4].get(), AFX_IDW_DOCKBAR_LEFT);
    if (!bars[5]->FloatControlBar(CRect(400, 300, 700, 330), 2, true))
        return false;
    CZYSPDockingControlBar gallery;
    // The comma expression enables docking first and drops that result; only DockToFrameWindow
    // decides. Nothing of it runs when Create has failed.
    if (!gallery.Create(L"Gallery", &frame, CRect(0, 0, 200, 400), TRUE, 5971,
                        WS_CHILD | WS_VISIBLE | WS_CAPTION | CBRS_RIGHT) ||
        !(gallery.EnableDocking(CBRS_ALIGN_ANY), gallery.DockToFrameWindow(CBRS_ALIGN_RIGHT)))
        return false;
    // The layout has to settle before the places are stored, since every round is compared with
    // them.
    manager.AdjustDockingLayout();
    Pump();

    const auto place = [&] {
        std::vector<CRect> rects;
        for (auto& bar : bars) {
            CRect rect;
            bar->GetWindowRect(&rect);
            rects.push_back(rect);
        }
        return rects;
    };
    // These are exact screen rectangles, so moving the frame during the run would make every later
    // round count as failed. The gallery is not among them and is checked through its slider.
    const std::vector<CRect> stored = place();
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    double restoring = 0;
    double ownValues = 0;
    double record = 0;
    double applying = 0;
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        // Saving comes before the first time stamp, so this function measures restoring only.
        for (auto& bar : bars)
            bar->SaveState(kProfile);
        gallery.SaveState(kProfile);
        if (!manager.SaveState(kProfile, kFrameId))
            ++failures;
        LARGE_INTEGER start, own, loaded, restored;
        QueryPerformanceCounter(&start);
        // As the workspace loads them: the frame laid out once afterwards.
        manager.EnableLayout(FALSE);
        for (auto& bar : bars)
            bar->LoadState(kProfile);
        // Layout is switched on again before the single AdjustDockingLayout that places all the
        // bars.
        manager.EnableLayout(TRUE);
        manager.AdjustDockingLayout();
        QueryPerformanceCounter(&own);
        // Loading and applying are two steps, SetDockState being the second, and are timed apart.
        if (!manager.LoadState(kProfile, kFrameId))
            ++failures;
        QueryPerformanceCounter(&loaded);
        manager.SetDockState();
        QueryPerformanceCounter(&restored);
        // Neighbouring spans share a time stamp, so the three parts add up to the total in
        // restoring.
        ownValues += Milliseconds(start, own, frequency);
        record += Milliseconds(own, loaded, frequency);
        applying += Milliseconds(loaded, restored, frequency);
        Pump();
        // A round can add up to three failures: one for saving, one for loading and one for this
        // check, however many of its conditions fail.
        if (place() != stored || bars[4]->GetParentDockBar() != manager.FindDockBar(CBRS_ALIGN_LEFT, TRUE) ||
            !bars[5]->IsFloating() || !gallery.GetDefaultSlider())
            ++failures;
        restoring += Milliseconds(start, restored, frequency);
    }
    std::printf("the program's layout: a menu bar, 5 toolbars in 2 rows, at the left and floating, a pane at the "
                "right; %d rounds, %d failures\n",
                rounds, failures);
    std::printf("restore: %.3f ms per restore (own values, load and apply)\n", restoring / rounds);
    std::printf("  the toolbars' own values %.3f ms, the layout record %.3f ms, applying it %.3f ms\n",
                ownValues / rounds, record / rounds, applying / rounds);
    // The pane and the toolbars go before the frame that is their parent.
    gallery.DestroyWindow();
    for (auto& bar : bars)
        bar->DestroyWindow();
    frame.DestroyWindow();
    return failures == 0;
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
    // Makes a pane docked at the left and keeps it in panes, or answers null when a step fails.
    // The returned pointer stays valid while the vector grows, because only the owning pointers
    // move.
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
    // The order matters: first and second are tested before second is docked below first, and
    // every other pane is tested before it is used further down.
    if (!first || !second || !floating || !joining || !hidden || !second->DockToWindow(first, CBRS_ALIGN_BOTTOM) ||
        !tabs[0] || !tabs[1] || !tabs[2] || !floatingTabs[0] || !floatingTabs[1] || !besideTabs) {
        std::fprintf(stderr, "cannot dock the panes\n");
        return 1;
    }
    for (CZYSPDockingControlBar* tab : {tabs[1], tabs[2]}) {
        // Each pane is already docked by itself and is taken out of that place before it becomes a
        // tab of tabs[0].
        tab->UndockControlBar(FALSE);
        if (!tab->AttachToTabbedBar(tabs[0], 5, TRUE)) {
            std::fprintf(stderr, "cannot make the tabbed pane\n");
            return 1;
        }
    }
    // The drop point is the cursor's: another program may move it meanwhile.
    const auto dockBeside = [&](CZYSPDockingControlBar* target, CZYSPDockingControlBar* bar) {
        // A target that does not float in a multi mini frame gives null here; the loop is then
        // skipped and the answer is false.
        auto* group = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, target->GetParentMiniFrame());
        bool joined = false;
        for (int attempt = 0; group && !joined && attempt < 20; ++attempt) {
            CRect rect;
            target->GetWindowRect(&rect);
            ::SetCursorPos(rect.right - 3, rect.CenterPoint().y);
            // A zero result counts as joined. Each new attempt reads the rectangle and sets the
            // cursor again.
            joined = !group->DockControlBarAtCursor(bar);
            Pump();
        }
        return joined;
    };
    // The target must float before dockBeside can find its mini frame.
    floating->FloatControlBar(CRect(400, 200, 620, 420), 2, true);
    Pump();
    const bool joined = dockBeside(floating, joining);
    floatingTabs[0]->FloatControlBar(CRect(650, 200, 910, 420), 2, true);
    Pump();
    floatingTabs[1]->UndockControlBar(FALSE);
    CZYSPDockingControlBar* floatingTabbed = nullptr;
    // The call hands back the tabbed bar that now holds both panes; the next pane is docked beside
    // that bar, not beside a single tab. It stays null when no bar is handed back.
    floatingTabs[1]->AttachToTabbedBar(floatingTabs[0], 5, TRUE, &floatingTabbed);
    Pump();
    if (!floatingTabbed || !dockBeside(floatingTabbed, besideTabs)) {
        std::fprintf(stderr, "cannot float the tabbed pane with another pane\n");
        return 1;
    }
    // The pane was docked at the left when made; it moves to the right side first and is then
    // hidden at that same side.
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
    // Each round saves what the previous restore left, so a loss in one round carries into the
    // next.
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
        // The tabbed bar is looked up anew each round instead of trusting the earlier pointer. Its
        // mini frame is tested for null first, as two panes without one would otherwise compare
        // equal.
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

    frame.DestroyWindow();
    // This run saves under the same key and id as the first, whose frame is already destroyed. The
    // result is kept rather than returned at once, so the key is deleted even after a failure.
    const bool program = ProgramLayout(rounds);
    CZYSPRegistry registry(FALSE, FALSE);
    registry.DeleteKey(kProfileKey);
    // The exit code is 0 only when both layouts came through every round without a failure.
    return failures == 0 && program ? 0 : 1;
}
