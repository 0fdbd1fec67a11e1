// Fills the pictures pane with a section of camera-sized JPEGs (500 distinct
// pictures of 4000 x 3000 at quality 90 by default: colour fields under
// fresh noise, each its own) and reports:
//   - the time until the list is shown and until the last thumbnail has
//     arrived from the loading thread;
//   - the interface thread's longest stall meanwhile: the refill itself and
//     the longest single message it handled, whichever is longer;
//   - the interface thread's time inside the thumbnail messages, in all and
//     as a share of the load;
//   - with a cold cache again, refilled and scrolled to the end at once:
//     the time until every thumbnail in view has arrived;
//   - the process's peak memory.
// The pictures are written once into the folder (default %TEMP%\pictures_pane_bench)
// and kept there for later runs and for imagelib_bench pool on the same files.
//
//     scripts/wine-run.sh build build/app/bench/pictures_pane_bench.exe [pictures] [folder]

#include "app/KavApplication.h"
#include "app/KavControlsWnd.h"
#include "app/KavPicThreadWin.h"
#include "app/bench/CameraPictures.h"
#include "resources/PicturesPane.h"

#include "base/images/ImageDecoding.h"
#include "base/images/ImageManager.h"
#include "document/model/Picture.h"

#include "classlib/WinApp.h"

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Run {
    double shown = 0;        // the refill, until the list is painted
    double last = 0;         // until the last thumbnail message was handled
    double longest = 0;      // the refill or the longest single message
    double inMessages = 0;   // inside the thumbnail messages
    double inView = 0;       // until every thumbnail in view had come
    int messages = 0;
};

// The loaded-thumbnail messages taken from the queue, by the loop below or
// by the pane itself, which takes those waiting behind the one it handles.
std::vector<uint32_t> g_taken;
UINT g_loadedMessage = 0;

LRESULT CALLBACK RecordTaken(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == g_loadedMessage)
        g_taken.push_back(uint32_t(msg->wParam));
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Items whose rectangle meets the list's client area.
std::vector<int> ItemsInView(HWND list)
{
    std::vector<int> items;
    RECT client{};
    ::GetClientRect(list, &client);
    const int count = int(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT item{};
        item.left = LVIR_BOUNDS;
        RECT common{};
        if (::SendMessageW(list, LVM_GETITEMRECT, WPARAM(i), LPARAM(&item)) && ::IntersectRect(&common, &item, &client))
            items.push_back(i);
    }
    return items;
}

// Refills the pane and handles messages until every loading thread has
// ended; with scrollToEnd the list is scrolled to its last item right after
// the refill, and the time until the items then in view have their
// thumbnails is measured.
Run Fill(CKavControlsWnd& pane, const CKavControlsWnd::PictureList& pictures, bool scrollToEnd)
{
    Run run;
    HWND list = pane.GetControlHandle(IDC_PICTURE_LIST);
    const Clock::time_point start = Clock::now();
    pane.ShowSectionPictures(pictures);
    pane.UpdateWindow();
    const Clock::time_point shown = Clock::now();
    run.shown = Milliseconds(start, shown);
    run.longest = run.shown;

    std::set<uint32_t> waitingInView;
    Clock::time_point scrolled = shown;
    if (scrollToEnd) {
        ::SendMessageW(list, LVM_ENSUREVISIBLE, WPARAM(pictures.size() - 1), FALSE);
        ::UpdateWindow(list);
        scrolled = Clock::now();
        for (const int i : ItemsInView(list))
            waitingInView.insert(uint32_t(pictures[size_t(i)]->GetImageId()));
    }

    Clock::time_point last = shown;
    const UINT loaded = GetKavRegisteredIds().imageLoaded;
    g_loadedMessage = loaded;
    g_taken.clear();
    HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, &RecordTaken, nullptr, ::GetCurrentThreadId());
    size_t seen = 0;
    MSG msg;
    for (;;) {
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const Clock::time_point before = Clock::now();
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            const Clock::time_point after = Clock::now();
            run.longest = std::max(run.longest, Milliseconds(before, after));
            if (msg.message == loaded) {
                last = after;
                run.inMessages += Milliseconds(before, after);
                for (; seen < g_taken.size(); ++seen)
                    if (waitingInView.erase(g_taken[seen]) && waitingInView.empty())
                        run.inView = Milliseconds(scrolled, after);
            }
            continue;
        }
        if (CKavPicThreadWin::GetLiveCount() == 0)
            break;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    ::UnhookWindowsHookEx(hook);
    run.messages = int(g_taken.size());
    run.last = Milliseconds(start, last);
    return run;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int count = argc > 1 ? std::max(1, _wtoi(argv[1])) : 500;
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = argc > 2 ? std::wstring(argv[2]) : std::wstring(temp) + L"pictures_pane_bench";

    CImageManager& images = GetImageManager();
    images.InitializeLibrary();
    if (!WriteMissingCameraPictures(images.GetLibrary(), folder, count)) {
        std::fprintf(stderr, "could not write the pictures\n");
        return 1;
    }
    // Room for every thumbnail, so that none is read twice.
    const uint32_t roomForAll = uint32_t(count) * 100 + 1000;
    images.SetCacheLimits(roomForAll);

    CKavControlsWnd::PictureList pictures;
    for (int i = 0; i < count; ++i) {
        CQVRefPtr<CKavPicture> picture(new CKavPicture());
        picture->SetImageId(int32_t(images.AddImageFile(CameraPicturePath(folder, i))));
        picture->SetDescription(L"Picture " + std::to_wstring(i));
        pictures.push_back(picture);
    }

    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_WINDOW + 1)), L"Pictures pane bench",
                       WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 720, nullptr, nullptr))
        return 1;
    CRect client;
    host.GetClientRect(&client);
    CKavControlsWnd pane;
    if (!pane.CreateControlsWnd(IDD_PICTURES_PANE, IDD_PICTURES_PANE, client, &host, 0x54000000, WS_EX_WINDOWEDGE,
                                nullptr)) {
        std::fprintf(stderr, "could not make the pane\n");
        return 1;
    }
    host.UpdateWindow();

    const Run load = Fill(pane, pictures, false);
    // A cold cache again: one thumbnail kept, then room for all.
    images.SetCacheLimits(0);
    images.SetCacheLimits(roomForAll);
    const Run scroll = Fill(pane, pictures, true);

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory);
    std::printf("%d distinct pictures of %d x %d\n", count, kCameraPictureWidth, kCameraPictureHeight);
    std::printf("list shown:           %9.1f ms\n", load.shown);
    std::printf("last thumbnail:       %9.1f ms (%d messages)\n", load.last, load.messages);
    std::printf("longest stall:        %9.1f ms (the refill or one message)\n", load.longest);
    std::printf("thumbnail messages:   %9.1f ms on the interface thread in all, %.1f%% of the load\n",
                load.inMessages, load.last > 0 ? 100.0 * load.inMessages / load.last : 0.0);
    std::printf("in view after scroll: %9.1f ms (scrolled to the end right after a cold refill; longest stall %.1f ms)\n",
                scroll.inView, scroll.longest);
    std::printf("peak memory:          %9.1f MB working set, %.1f MB private\n",
                memory.PeakWorkingSetSize / 1048576.0, memory.PeakPagefileUsage / 1048576.0);
    pane.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
