// Resizes a frame with 12 docked toolbars in 4 rows (two rows at the top,
// one at the bottom, one at the left) many times and prints the
// milliseconds per docking layout.
//
//     scripts/wine-run.sh build build/toolkit/bench/dock_layout_bench.exe [rounds] [hidden]
//
// The frame is shown unless "hidden" asks for a hidden one.

#include "BarTestSupport.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPDockBarRow.h"

#include "classlib/AfxRes.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 4;
constexpr int kBarsPerRow = 3;
constexpr UINT kFirstCommand = 44000;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 1000;

    CTestDockFrame frame;
    if (!CreateDockingFrame(frame, 1200, 800)) {
        std::fprintf(stderr, "cannot create the docking frame\n");
        return 1;
    }
    CZYSPDockManager& manager = frame.m_dockManager;
    if (!(argc > 2 && std::wcscmp(argv[2], L"hidden") == 0))
        frame.ShowWindow(SW_SHOWNOACTIVATE);

    const UINT rowSides[kRows] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM,
                                  AFX_IDW_DOCKBAR_LEFT};
    std::vector<std::unique_ptr<CZYSPToolBar>> bars;
    for (int row = 0; row < kRows; ++row) {
        CZYSPToolBar* previous = nullptr;
        for (int i = 0; i < kBarsPerRow; ++i) {
            auto bar = std::make_unique<CZYSPToolBar>();
            if (!bar->Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE900 + row * kBarsPerRow + i)) {
                std::fprintf(stderr, "cannot create a toolbar\n");
                return 1;
            }
            for (int b = 0; b < 8 + i * 2; ++b)
                bar->InsertButton(new CZYSPToolbarButton(kFirstCommand + b, b, nullptr, FALSE, TRUE));
            bar->EnableDocking(CBRS_ALIGN_ANY);
            if (!previous) {
                // Each first toolbar docked by the frame opens a row.
                manager.DockControlBar(bar.get(), rowSides[row]);
            } else {
                // The others join it, after the one before.
                CRect after;
                previous->GetWindowRect(&after);
                after.OffsetRect(after.Width() + 1, 0);
                if (previous->GetParentDockBar()->IsHorizontal() == FALSE)
                    after.OffsetRect(-after.Width() - 1, after.Height() + 1);
                manager.DockControlBar(bar.get(), rowSides[row], &after);
            }
            previous = bar.get();
            bars.push_back(std::move(bar));
        }
    }
    int rowCount = 0;
    for (DWORD side : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT})
        rowCount += manager.FindDockBar(side, TRUE)->GetRowCount();

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int round = 0; round < rounds; ++round) {
        // Widths and heights that make the rows shrink and grow again.
        const int width = 300 + (round * 97) % 1100;
        const int height = 300 + (round * 61) % 600;
        frame.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    QueryPerformanceCounter(&end);
    const int layouts = frame.m_layoutCount;
    std::printf("%d toolbars in %d rows, %d frame resizes at 300..1399 x 300..899\n",
                static_cast<int>(bars.size()), rowCount, rounds);
    std::printf("layout: %.3f ms per resize (%d docking layouts)\n", Milliseconds(start, end, frequency) / rounds,
                layouts);

    // What the docking pass costs without a size change, what the
    // toolbars' own sizing takes of it, and a frame without bars.
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    for (int round = 0; round < rounds; ++round)
        manager.AdjustDockingLayout();
    QueryPerformanceCounter(&to);
    std::printf("same size: %.3f ms per docking layout\n", Milliseconds(from, to, frequency) / rounds);
    QueryPerformanceCounter(&from);
    for (int round = 0; round < rounds; ++round) {
        for (auto& bar : bars)
            bar->CalcFixedLayout(FALSE, bar->IsHorizontal());
    }
    QueryPerformanceCounter(&to);
    std::printf("of which the 12 toolbars' fixed layouts: %.3f ms\n", Milliseconds(from, to, frequency) / rounds);
    CTestDockFrame empty;
    if (CreateFrame(empty, 1200, 800)) {
        QueryPerformanceCounter(&from);
        for (int round = 0; round < rounds; ++round)
            empty.SetWindowPos(nullptr, 0, 0, 300 + (round * 97) % 1100, 300 + (round * 61) % 600,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        QueryPerformanceCounter(&to);
        std::printf("a frame without bars: %.3f ms per resize\n", Milliseconds(from, to, frequency) / rounds);
        empty.DestroyWindow();
    }

    frame.DestroyWindow();
    return 0;
}
