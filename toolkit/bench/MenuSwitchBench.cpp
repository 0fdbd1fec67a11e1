// Switches the active document between two documents of the test
// application's two templates many times. Each switch stores the menu bar's
// layout for the menu it leaves and loads the one for the menu it shows
// from the menu store's files; prints milliseconds per switch.
//
//     scripts/wine-run.sh build build/toolkit/bench/menu_switch_bench.exe [switches]

#include "TestApp.h"

#include "toolkit/commandbars/ZYSPMenuHash.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace {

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

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int switches = argc > 1 ? std::max(2, _wtoi(argv[1])) : 500;
    CTkTestApp app;
    app.SetRegistryBase(L"Quorvan\\ToolkitTestApp\\MenuSwitchBench");
    app.CleanState();
    // No state is saved at the end: the workspace stays clean.
    app.EnableSaving(FALSE);
    if (!app.CreateMainWindow()) {
        std::fprintf(stderr, "cannot create the main window\n");
        return 1;
    }
    auto* frame = static_cast<CTkAppMainFrame*>(app.m_pMainWnd);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    CTkAppChildFrame* sheet = app.NewDocument(false);
    CTkAppChildFrame* note = app.NewDocument(true);
    if (!sheet || !note) {
        std::fprintf(stderr, "cannot open the documents\n");
        return 1;
    }
    PumpPending();
    // Both menus carry a customised layout, as after a user's changes.
    frame->MDIActivate(sheet);
    PumpPending();
    frame->m_wndMenuBar.RemoveButton(1);
    frame->MDIActivate(note);
    PumpPending();
    frame->m_wndMenuBar.RemoveButton(1);

    LARGE_INTEGER frequency;
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    ::QueryPerformanceFrequency(&frequency);
    int wrong = 0;
    ::QueryPerformanceCounter(&start);
    for (int i = 0; i < switches; ++i) {
        const bool toSheet = i % 2 == 0;
        frame->MDIActivate(toSheet ? static_cast<CWnd*>(sheet) : note);
        PumpPending();
        if (frame->m_wndMenuBar.GetCount() != 2)
            ++wrong;
    }
    ::QueryPerformanceCounter(&end);
    const double total = Milliseconds(start, end, frequency);
    std::printf("%d document switches: %.3f ms per switch (%.1f ms in all), %d showed a wrong layout\n", switches,
                total / switches, total, wrong);

    // The store's share: the save of the menu left and the load of the
    // menu shown, without the layout and painting around them.
    CMenuHash& store = ZYSPMenuStore();
    HMENU menus[2] = {app.m_template->m_hMenuShared, app.m_noteTemplate->m_hMenuShared};
    CZYSPMenuBar& bar = frame->m_wndMenuBar;
    int failed = 0;
    ::QueryPerformanceCounter(&start);
    for (int i = 0; i < switches; ++i) {
        if (!store.SaveMenuBar(menus[i % 2], &bar) || !store.LoadMenuBar(menus[(i + 1) % 2], &bar))
            ++failed;
    }
    ::QueryPerformanceCounter(&end);
    const double storeTotal = Milliseconds(start, end, frequency);
    std::printf("menu store alone: %.3f ms per save and load (%d failed)\n", storeTotal / switches, failed);
    app.CloseAllDocuments(FALSE);
    frame->DestroyWindow();
    app.CleanState();
    return wrong == 0 && failed == 0 ? 0 : 1;
}
