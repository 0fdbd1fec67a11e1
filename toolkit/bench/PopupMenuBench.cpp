// Opens and closes a popup menu of 40 items with a shadow many times and
// prints the milliseconds from Create to the first paint of the menu and to
// the menu shown whole, without animation and with each animation.
//
//     scripts/wine-run.sh build build/toolkit/bench/popup_menu_bench.exe [rounds]

#include "toolkit/commandbars/ZYSPMenuSound.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPVisualManagerXP.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/FrameWnd.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace {

// Sets both the loop in MakeMenu and the count in the printed heading; separators are included in
// the 40.
constexpr int kItems = 40;
constexpr UINT kFirstCommand = 42000;

// MFC's CFrameWnd deletes itself in PostNcDestroy. The frame here is a local of wmain, so the
// override does nothing and leaves the object to its scope.
class CBenchFrame : public CFrameWnd {
public:
    void PostNcDestroy() override {}
};

// Every eighth entry (i = 7, 15, 23, 31, 39) is a separator, which leaves 35 commands. Ids follow
// the position, separators counted: the first entry is 42000 and the entry at i = 10 is 42010.
HMENU MakeMenu()
{
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < kItems; ++i) {
        wchar_t text[64];
        std::swprintf(text, 64, L"Menu item number %d\tCtrl+%d", i + 1, i % 10);
        ::AppendMenuW(menu, (i % 8 == 7) ? MF_SEPARATOR : MF_STRING, kFirstCommand + static_cast<UINT>(i), text);
    }
    return menu;
}

void PumpPending()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Timing {
    double created = 0;      // Create to its return: the window made, placed and shown
    double firstPaint = 0;   // Create to the menu's first paint (or first animation frame)
    double whole = 0;        // Create to the menu shown whole
    int shadowed = 0;
    int failed = 0;
};

// Opens and closes a new popup in each round and averages the three times over the rounds whose
// Create succeeded. All three run from the same start reading, so they are nested and must not be
// added up.
Timing Run(CFrameWnd& frame, int animation, int rounds)
{
    // The setting is static and stays in force after the return, so each Run sets its own kind
    // before its first popup.
    CZYSPToolBar::s_menuAnimation = animation;
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    Timing timing;
    for (int round = 0; round < rounds; ++round) {
        LARGE_INTEGER start, created, painted, whole;
        ::QueryPerformanceCounter(&start);
        auto* popup = new CZYSPPopupMenu;   // deletes itself with its window
        if (!popup->Create(&frame, 100, 80, MakeMenu())) {
            ++timing.failed;
            continue;
        }
        ::QueryPerformanceCounter(&created);
        popup->UpdateWindow();
        // The wait ends at the first message or after 5 ms, so the flag is looked at again even
        // when no message comes.
        while (!popup->IsPainted()) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            PumpPending();
        }
        ::QueryPerformanceCounter(&painted);
        while (!popup->IsAnimationFinished()) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            PumpPending();
        }
        // What is still queued after the last animation step is handled before the clock is read,
        // so it counts towards the whole menu.
        PumpPending();
        ::QueryPerformanceCounter(&whole);
        timing.created += Milliseconds(start, created, frequency);
        timing.firstPaint += Milliseconds(start, painted, frequency);
        timing.whole += Milliseconds(start, whole, frequency);
        // Has to be read before WM_CLOSE: the popup deletes itself with its window, and the
        // pointer must not be used after that.
        if (popup->GetShadowDepth() > 0)
            ++timing.shadowed;
        popup->SendMessage(WM_CLOSE);
        PumpPending();
    }
    // Failed rounds added no time, so 200 rounds with 3 failures divide by 197. If every round
    // failed, the divisor is 1 and the averages stay 0.
    const int done = std::max(1, rounds - timing.failed);
    timing.created /= done;
    timing.firstPaint /= done;
    timing.whole /= done;
    return timing;
}

// The bench makes no sound.
void Silent(int) {}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // _wtoi gives 0 for text that is no number, and the lower bound turns that into one round.
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 200;
    ZYSPSetMenuSoundCall(&Silent);
    ZYSPInstallPopupMenus();
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CZYSPVisualManagerXP));
    CZYSPToolBar::s_bMenuShadows = TRUE;

    CBenchFrame frame;
    if (!frame.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 1000,
                        nullptr, nullptr)) {
        std::fprintf(stderr, "cannot create the frame\n");
        return 1;
    }
    // The menu's commands have no handlers in this frame; with automatic enabling on, MFC's frame
    // would grey them.
    frame.m_bAutoMenuEnable = FALSE;
    frame.UpdateWindow();
    PumpPending();

    std::printf("popup menu of %d items, %d rounds each\n", kItems, rounds);
    const struct {
        const char* name;
        int animation;
    } kinds[] = {{"no animation", 0}, {"unfold", 1}, {"slide", 2}, {"fade", 3}};
    int status = 0;
    for (const auto& kind : kinds) {
        const Timing timing = Run(frame, kind.animation, rounds);
        std::printf("%-13s created %7.3f ms, first paint %7.3f ms, whole menu %8.3f ms, shadow in %d of %d, failed %d\n",
                    kind.name, timing.created, timing.firstPaint, timing.whole, timing.shadowed,
                    rounds - timing.failed, timing.failed);
        // A failed round makes the exit code 1, but the remaining kinds are still measured.
        if (timing.failed)
            status = 1;
    }
    frame.DestroyWindow();
    return status;
}
