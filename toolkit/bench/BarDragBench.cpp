// Drags a floating toolbar's frame 1,000 steps over a frame with 12 docked
// toolbars in 4 rows, once in immediate mode (the frame moves and the dock
// manager judges every step) and once in outline mode (the outline is drawn
// and the docked outline worked out every step), and prints the
// milliseconds per step.
//
//     scripts/wine-run.sh build build/toolkit/bench/bar_drag_bench.exe [steps]

#include "BarTestSupport.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"

#include "classlib/AfxRes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 4;
constexpr int kBarsPerRow = 3;
constexpr UINT kFirstCommand = 46000;

// Ticks divided by the frequency are seconds, times 1000 milliseconds: 25,000 ticks at 10,000,000
// per second give 2.5.
double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::unique_ptr<CZYSPToolBar> MakeBar(CFrameWnd& frame, UINT id, int buttons)
{
    auto bar = std::make_unique<CZYSPToolBar>();
    if (!bar->Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_SIZE_DYNAMIC, id))
        return nullptr;
    // Button b gets command 46000 + b and image b, so different bars repeat the same commands.
    for (int b = 0; b < buttons; ++b)
        bar->InsertButton(new CZYSPToolbarButton(kFirstCommand + b, b, nullptr, FALSE, TRUE));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
}

// One drag of steps moves; answers the milliseconds per step.
double Drag(CZYSPMiniFrameWnd* frame, const CRect& area, int steps, bool wholeArea)
{
    CRect window, caption;
    frame->GetWindowRect(&window);
    frame->GetCaptionRect(caption);
    // The caption rectangle is taken as relative to the window's corner, hence the sum is a screen
    // point.
    CPoint grab = window.TopLeft() + caption.CenterPoint();
    ::SetCursorPos(grab.x, grab.y);
    CPoint client = grab;
    frame->ScreenToClient(&client);
    frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));

    // A path that sweeps the area: the client area only in immediate mode,
    // where resting over a dock bar would dock the bar.
    CRect path = area;
    // A quarter is cut from each side, so an area 1000 wide keeps its middle 500.
    if (!wholeArea)
        path.DeflateRect(area.Width() / 4, area.Height() / 4);
    LARGE_INTEGER frequency, from, to;
    QueryPerformanceFrequency(&frequency);
    // The clock starts after the button press and stops before the release, so only the moves are
    // measured.
    QueryPerformanceCounter(&from);
    for (int step = 0; step < steps; ++step) {
        // Both factors run between 0 and 1. Step 0 starts at half the width and the full height; x
        // repeats after about 314 steps and y after about 449, so the path keeps shifting instead
        // of retracing one loop.
        const double t = static_cast<double>(step) / 50.0;
        const int x = path.left + static_cast<int>((0.5 + 0.5 * std::sin(t)) * path.Width());
        const int y = path.top + static_cast<int>((0.5 + 0.5 * std::cos(t * 0.7)) * path.Height());
        ::SetCursorPos(x, y);
        // The message carries no position, so the cursor has to be set before it. SendMessage
        // returns only once the move is handled, which puts that work inside the measured time.
        frame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    }
    QueryPerformanceCounter(&to);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    frame->ScreenToClient(&cursor);
    frame->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));
    return Milliseconds(from, to, frequency) / steps;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // _wtoi gives 0 for text that is not a number, and the minimum of 1 keeps Drag from dividing
    // by zero.
    const int steps = argc > 1 ? std::max(1, _wtoi(argv[1])) : 1000;

    CTestDockFrame frame;
    if (!CreateDockingFrame(frame, 1000, 700)) {
        std::fprintf(stderr, "cannot create the docking frame\n");
        return 1;
    }
    CZYSPDockManager& manager = frame.m_dockManager;
    frame.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame.ShowWindow(SW_SHOWNOACTIVATE);

    const UINT rowSides[kRows] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM,
                                  AFX_IDW_DOCKBAR_LEFT};
    std::vector<std::unique_ptr<CZYSPToolBar>> bars;
    for (int row = 0; row < kRows; ++row) {
        CZYSPToolBar* previous = nullptr;
        for (int i = 0; i < kBarsPerRow; ++i) {
            // Ids run from 0xE900 to 0xE90B (row 3, bar 2 is 0xE900 + 11), and the bars of a row
            // have 8, 10 and 12 buttons.
            auto bar = MakeBar(frame, 0xE900 + row * kBarsPerRow + i, 8 + i * 2);
            if (!bar) {
                std::fprintf(stderr, "cannot create a toolbar\n");
                return 1;
            }
            if (!previous) {
                manager.DockControlBar(bar.get(), rowSides[row]);
            } else {
                CRect after;
                previous->GetWindowRect(&after);
                after.OffsetRect(after.Width() + 1, 0);
                // On a vertical dock bar the sideways shift is taken back and the rectangle goes
                // below instead: for a bar 30 wide and 200 high, 31 right, then 31 left and 201
                // down.
                if (!previous->GetParentDockBar()->IsHorizontal())
                    after.OffsetRect(-after.Width() - 1, after.Height() + 1);
                manager.DockControlBar(bar.get(), rowSides[row], &after);
            }
            previous = bar.get();
            // Moving the owner does not move the toolbar, so previous stays valid.
            bars.push_back(std::move(bar));
        }
    }

    auto floating = MakeBar(frame, 0xE950, 10);
    if (!floating) {
        std::fprintf(stderr, "cannot create the floating toolbar\n");
        return 1;
    }
    manager.DockControlBar(floating.get(), AFX_IDW_DOCKBAR_TOP);
    floating->FloatControlBar(CRect(300, 300, 400, 330), 5, true);
    // The mini frame exists only after floating; the cast gives null when the parent is of another
    // class.
    auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, floating->GetParentMiniFrame(TRUE));
    if (!miniFrame) {
        std::fprintf(stderr, "cannot float the toolbar\n");
        return 1;
    }

    CRect area;
    frame.GetWindowRect(&area);
    std::printf("%d docked toolbars, one floating; %d drag steps per mode over %d x %d\n",
                static_cast<int>(bars.size()), steps, area.Width(), area.Height());
    floating->SetDockingMode(1);
    std::printf("immediate mode: %.3f ms per step\n", Drag(miniFrame, area, steps, false));
    // This drag uses the same mini frame again, so the bar must still be floating after the first
    // one.
    floating->SetDockingMode(2);
    std::printf("outline mode: %.3f ms per step\n", Drag(miniFrame, area, steps, true));

    frame.DestroyWindow();
    return 0;
}
