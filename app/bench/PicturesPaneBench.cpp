// Fills the pictures pane with a section of camera-sized JPEGs (500 distinct
// pictures of 4000 x 3000 at quality 90 by default: colour fields under
// fresh noise, each its own) and reports:
//   - the time until the list is shown and until the last thumbnail has
//     arrived from the loading thread and been painted;
//   - whether the window answered meanwhile: another thread sends it a
//     message every 20 ms from just before the refill until the last
//     thumbnail, and the longest wait for an answer is the longest pause a
//     user meets (the refill included);
//   - the interface thread's share of the load, everything the thumbnails
//     cost it counted (taking the messages from the queue, the handlers,
//     the list's repaints): the time it was not waiting for messages, and
//     its processor time, each over the wall time from the list shown to
//     the last thumbnail painted; beside them the time inside the thumbnail
//     messages alone, the taking and the repaints;
//   - with QUILLET_BENCH_SERVER_PIDS="X_PID WINESERVER_PID" (the Linux ids
//     of the display's X server and the Wine server, as the compare script
//     gives them), their processor time over the same span;
//   - with a cold cache again, refilled and scrolled to the end at once:
//     the time until every thumbnail in view has arrived;
//   - the process's peak memory.
// The load is done runs times (5 by default), each from a cold cache; every
// run is printed, then the medians and the spread of the share.
// The pictures are written once into the folder (default %TEMP%\pictures_pane_bench,
// also when given as -) and kept there for later runs and for imagelib_bench
// pool on the same files.
//
//     scripts/wine-run.sh build build/app/bench/pictures_pane_bench.exe [pictures] [folder] [runs] [quick]
//
// quick: the loads only, without the scroll and the memory (for the
// compare scripts, which time one load a process).

#include "app/KavApplication.h"
#include "app/KavControlsWnd.h"
#include "app/KavPicThreadWin.h"
#include "app/bench/CameraPictures.h"
#include "resources/PicturesPane.h"

#include "base/images/ImageDecoding.h"
#include "base/images/ImageManager.h"
#include "document/model/Picture.h"

#include "classlib/WinApp.h"

#include "testenv/support/ListItemImages.h"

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
    double lastShown = 0;    // until the list was painted after it
    double longest = 0;      // the refill or the longest single message
    double longestAnswer = 0;   // the longest wait for the window to answer
    int pauses = 0;             // waits of over 100 ms
    double busy = 0;         // not waiting for messages, the list shown to the last thumbnail painted
    double busyCpu = 0;      // the interface thread's processor time over that span
    double span = 0;         // that span's wall time
    double xServer = -1;     // the X server's processor time over the span (-1: not known)
    double wineServer = -1;  // the Wine server's
    double process = 0;      // the process's processor time, all its threads, the refill to the last thumbnail shown
    double inMessages = 0;   // inside the thumbnail messages
    double inView = 0;       // until every thumbnail in view had come
    double inPaint = 0;      // repainting the list
    double fetching = 0;     // taking the thumbnail messages from the queue
    double inLong = 0;       // inside the messages that took over 2 ms (the thread stalled or was preempted)
    int longMessages = 0;
    double threadTime = 0;   // the interface thread's processor time, the refill to the last message
    double cpuInMessages = 0;   // its processor time inside the thumbnail messages
    int messages = 0;
    int thumbnails = 0;
    int withoutThumbnail = 0;   // items still showing the placeholder at the end

    double Share() const { return span > 0 ? 100.0 * busy / span : 0.0; }
    double CpuShare() const { return span > 0 ? 100.0 * busyCpu / span : 0.0; }
    double MessageShare() const { return span > 0 ? 100.0 * inMessages / span : 0.0; }
};

double ThreadMilliseconds()
{
    FILETIME created{}, exited{}, kernel{}, user{};
    ::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user);
    const auto value = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return double(value(kernel) + value(user)) / 1e4;
}

// The process's processor time so far, all its threads (the loading pool's too).
double ProcessMilliseconds()
{
    FILETIME created{}, exited{}, kernel{}, user{};
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto value = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return double(value(kernel) + value(user)) / 1e4;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A Linux process's processor time so far, from its schedstat (the
// single-threaded servers'), in milliseconds; -1 when it cannot be read.
double LinuxProcessMilliseconds(int pid)
{
    if (pid <= 0)
        return -1;
    const std::wstring path = L"Z:\\proc\\" + std::to_wstring(pid) + L"\\schedstat";
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return -1;
    unsigned long long ns = 0;
    const bool read = std::fscanf(file, "%llu", &ns) == 1;
    std::fclose(file);
    return read ? double(ns) / 1e6 : -1;
}

struct ServerPids {
    int x = 0;
    int wine = 0;
};

ServerPids ServerPidsFromEnvironment()
{
    ServerPids pids;
    if (const char* value = std::getenv("QUILLET_BENCH_SERVER_PIDS"))
        std::sscanf(value, "%d %d", &pids.x, &pids.wine);
    return pids;
}

// Sends the window a message every 20 ms, as the system does to tell
// whether a window answers, and keeps the longest wait for the answer.
class AnswerProbe {
public:
    explicit AnswerProbe(HWND window) : window_(window), thread_([this] { Probe(); }) {}
    ~AnswerProbe() { Stop(); }
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    double Longest() const { return longest_; }
    int Pauses() const { return pauses_; }

private:
    void Probe()
    {
        while (!stop_) {
            const Clock::time_point sent = Clock::now();
            DWORD_PTR result = 0;
            ::SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result);
            const double waited = Milliseconds(sent, Clock::now());
            longest_ = std::max(longest_.load(), waited);
            if (waited > 100)
                ++pauses_;
            ::Sleep(20);
        }
    }

    HWND window_;
    std::atomic<bool> stop_{false};
    std::atomic<double> longest_{0};
    std::atomic<int> pauses_{0};
    std::thread thread_;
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
    const ServerPids servers = ServerPidsFromEnvironment();
    AnswerProbe probe(pane.GetSafeHwnd());
    const double processStart = ProcessMilliseconds();
    const Clock::time_point start = Clock::now();
    pane.ShowSectionPictures(pictures);
    pane.UpdateWindow();
    const Clock::time_point shown = Clock::now();
    const double threadStart = ThreadMilliseconds();
    const double xStart = LinuxProcessMilliseconds(servers.x);
    const double wineStart = LinuxProcessMilliseconds(servers.wine);
    double waiting = 0;   // in the wait for messages, from shown on
    run.shown = Milliseconds(start, shown);
    run.longest = run.shown;
    // No message handled yet: every item shows the placeholder.
    const COLORREF placeholder = ListItemImageCentre(list, 0);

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
    Clock::time_point lastShown = shown;
    bool paintAwaited = false;
    // The span ends with the last thumbnail shown: its times are read at
    // each possible end.
    double threadEnd = threadStart, xEnd = xStart, wineEnd = wineStart, waitingAtEnd = 0, processEnd = processStart;
    auto ends = [&] {
        threadEnd = ThreadMilliseconds();
        processEnd = ProcessMilliseconds();
        xEnd = LinuxProcessMilliseconds(servers.x);
        wineEnd = LinuxProcessMilliseconds(servers.wine);
        waitingAtEnd = waiting;
    };
    const UINT loaded = GetKavRegisteredIds().imageLoaded;
    g_loadedMessage = loaded;
    g_taken.clear();
    HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, &RecordTaken, nullptr, ::GetCurrentThreadId());
    size_t seen = 0;
    MSG msg;
    for (;;) {
        // Read before the queue is looked at: a thread that ends after an
        // empty look has posted its last messages, which the next look finds.
        const bool threadsEnded = CKavPicThreadWin::GetLiveCount() == 0;
        const Clock::time_point peek = Clock::now();
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const Clock::time_point before = Clock::now();
            const double cpuBefore = msg.message == loaded ? ThreadMilliseconds() : 0.0;
            if (msg.message == loaded)
                run.fetching += Milliseconds(peek, before);
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            const Clock::time_point after = Clock::now();
            if (msg.message == loaded)
                run.cpuInMessages += ThreadMilliseconds() - cpuBefore;
            run.longest = std::max(run.longest, Milliseconds(before, after));
            if (msg.message == WM_PAINT && msg.hwnd == list) {
                run.inPaint += Milliseconds(before, after);
                if (paintAwaited) {
                    lastShown = after;
                    paintAwaited = false;
                    ends();
                }
            }
            if (msg.message == loaded) {
                last = after;
                lastShown = after;
                // The thumbnails of items in view show with the list's next paint.
                paintAwaited = ::GetUpdateRect(list, nullptr, FALSE) != FALSE;
                ends();
                run.inMessages += Milliseconds(before, after);
                if (Milliseconds(before, after) > 2) {
                    run.inLong += Milliseconds(before, after);
                    ++run.longMessages;
                }
                for (; seen < g_taken.size(); ++seen)
                    if (waitingInView.erase(g_taken[seen]) && waitingInView.empty())
                        run.inView = Milliseconds(scrolled, after);
            }
            continue;
        }
        if (threadsEnded && !paintAwaited)
            break;
        const Clock::time_point waitFrom = Clock::now();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        waiting += Milliseconds(waitFrom, Clock::now());
    }
    ::UnhookWindowsHookEx(hook);
    probe.Stop();
    run.longestAnswer = probe.Longest();
    run.pauses = probe.Pauses();
    for (int i = 0; i < int(pictures.size()); ++i)
        if (ListItemImageCentre(list, i) == placeholder)
            ++run.withoutThumbnail;
    run.messages = int(g_taken.size());
    run.thumbnails = int(std::set<uint32_t>(g_taken.begin(), g_taken.end()).size());
    run.last = Milliseconds(start, last);
    run.lastShown = Milliseconds(start, lastShown);
    run.span = Milliseconds(shown, lastShown);
    run.busy = run.span - waitingAtEnd;
    run.busyCpu = threadEnd - threadStart;
    run.process = processEnd - processStart;
    run.threadTime = run.busyCpu;
    if (xStart >= 0 && xEnd >= 0)
        run.xServer = xEnd - xStart;
    if (wineStart >= 0 && wineEnd >= 0)
        run.wineServer = wineEnd - wineStart;
    return run;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int count = argc > 1 ? std::max(1, _wtoi(argv[1])) : 500;
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = argc > 2 && std::wstring(argv[2]) != L"-" ? std::wstring(argv[2])
                                                                          : std::wstring(temp) + L"pictures_pane_bench";
    const int runs = argc > 3 ? std::max(1, _wtoi(argv[3])) : 5;
    const bool quick = argc > 4 && std::wstring(argv[4]) == L"quick";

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

    std::printf("%d distinct pictures of %d x %d, %d loads from a cold cache\n", count, kCameraPictureWidth,
                kCameraPictureHeight, runs);
    std::vector<Run> loads;
    for (int r = 0; r < runs; ++r) {
        // A cold cache again: one thumbnail kept, then room for all.
        images.SetCacheLimits(0);
        images.SetCacheLimits(roomForAll);
        const Run load = Fill(pane, pictures, false);
        std::printf("run %d: list shown %.1f ms, last thumbnail %.1f ms, shown %.1f ms; longest wait for an answer "
                    "%.1f ms (%d over 100 ms), longest stall %.1f ms; the interface thread busy %.2f%% of the load "
                    "(processor time %.2f%%); thumbnail messages %.1f ms (%.2f%%: %d messages, %d thumbnails, %.3f ms "
                    "a thumbnail), taken from the queue in %.1f ms, list repaints %.1f ms; %.1f ms of the messages' "
                    "time in %d of over 2 ms",
                    r + 1, load.shown, load.last, load.lastShown, load.longestAnswer, load.pauses, load.longest,
                    load.Share(), load.CpuShare(), load.inMessages, load.MessageShare(), load.messages,
                    load.thumbnails, load.thumbnails ? load.inMessages / load.thumbnails : 0.0, load.fetching,
                    load.inPaint, load.inLong, load.longMessages);
        if (load.xServer >= 0 || load.wineServer >= 0)
            std::printf("; X server %.1f ms, Wine server %.1f ms of processor time", load.xServer, load.wineServer);
        std::printf("; the process %.1f ms of processor time from the refill to the last thumbnail on screen", load.process);
        std::printf("; %d items without their thumbnail\n", load.withoutThumbnail);
        std::fflush(stdout);
        loads.push_back(load);
    }
    const auto median = [&](auto field) {
        std::vector<double> values;
        for (const Run& load : loads)
            values.push_back(field(load));
        return Median(values);
    };
    const auto spread = [&](auto field) {
        double low = 0, high = 0;
        for (size_t i = 0; i < loads.size(); ++i) {
            const double value = field(loads[i]);
            low = i == 0 ? value : std::min(low, value);
            high = i == 0 ? value : std::max(high, value);
        }
        return std::make_pair(low, high);
    };
    const auto busy = spread([](const Run& r) { return r.Share(); });
    const auto answer = spread([](const Run& r) { return r.longestAnswer; });
    std::printf("medians of %d loads:\n", runs);
    std::printf("list shown:           %9.1f ms\n", median([](const Run& r) { return r.shown; }));
    std::printf("last thumbnail:       %9.1f ms (shown %.1f ms)\n", median([](const Run& r) { return r.last; }),
                median([](const Run& r) { return r.lastShown; }));
    std::printf("longest answer:       %9.1f ms the window took at most to answer (runs %.1f-%.1f ms; goal: 100 ms)\n",
                median([](const Run& r) { return r.longestAnswer; }), answer.first, answer.second);
    std::printf("longest stall:        %9.1f ms (the refill or one message)\n",
                median([](const Run& r) { return r.longest; }));
    std::printf("interface thread:     %9.2f %% of the load busy (runs %.2f-%.2f %%; goal: under 5 %%), processor "
                "time %.2f %%\n",
                median([](const Run& r) { return r.Share(); }), busy.first, busy.second,
                median([](const Run& r) { return r.CpuShare(); }));
    std::printf("thumbnail messages:   %9.1f ms on the interface thread in all (%.2f %%), %.3f ms a message, %.3f ms "
                "a thumbnail\n",
                median([](const Run& r) { return r.inMessages; }), median([](const Run& r) { return r.MessageShare(); }),
                median([](const Run& r) { return r.messages ? r.inMessages / r.messages : 0.0; }),
                median([](const Run& r) { return r.thumbnails ? r.inMessages / r.thumbnails : 0.0; }));
    std::printf("over 2 ms:            %9.1f ms of the messages' time in the few that took longer\n",
                median([](const Run& r) { return r.inLong; }));
    std::printf("processor time:       %9.1f ms inside the messages, of the interface thread's %.1f ms\n",
                median([](const Run& r) { return r.cpuInMessages; }), median([](const Run& r) { return r.threadTime; }));
    std::printf("taking them:          %9.1f ms from the queue\n", median([](const Run& r) { return r.fetching; }));
    std::printf("list repaints:        %9.1f ms\n", median([](const Run& r) { return r.inPaint; }));
    if (loads.front().xServer >= 0 || loads.front().wineServer >= 0)
        std::printf("servers:              %9.1f ms of the X server's processor time, %.1f ms of the Wine server's\n",
                    median([](const Run& r) { return r.xServer; }), median([](const Run& r) { return r.wineServer; }));
    if (!quick) {
        images.SetCacheLimits(0);
        images.SetCacheLimits(roomForAll);
        const Run scroll = Fill(pane, pictures, true);
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof memory;
        ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory);
        std::printf("in view after scroll: %9.1f ms (scrolled to the end right after a cold refill; longest stall "
                    "%.1f ms)\n",
                    scroll.inView, scroll.longest);
        std::printf("peak memory:          %9.1f MB working set, %.1f MB private\n",
                    memory.PeakWorkingSetSize / 1048576.0, memory.PeakPagefileUsage / 1048576.0);
    }
    pane.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
