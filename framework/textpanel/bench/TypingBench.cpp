// Types characters one by one into a text panel showing a long formatted
// note, as a user does, and prints the time per keystroke: for the first
// keys on their own (a user meets those first), for the rest, and the
// slowest keys with their numbers. Each keystroke's layout and repaint are
// inside its time.
//
//     scripts/wine-run.sh build build/framework/textpanel/bench/typing_bench.exe [keystrokes] [pages] [width height] [middle|first]
//
// The note has 3,000 characters a page in paragraphs of about 600, with a
// change of bold, italic, size or colour every 40 characters. Typing goes
// on in the middle of the note (or on its first line), with a space every
// sixth character and a new paragraph every 400.

#include "base/graphics/GdiPlus.h"
#include "framework/textpanel/TextPanel.h"
#include "base/textlayout/ScreenGraphics.h"
#include "base/textlayout/TextObject.h"
#include "framework/textpanel/bench/LongNote.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <numeric>
#include <string>
#include <vector>

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return 1000.0 * double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

constexpr int kFirstKeys = 300;

// The process's CPU time so far, user and kernel: on a loaded machine the
// clock on the wall also counts the time others had the processor.
double CpuMilliseconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    auto ms = [](const FILETIME& t) { return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4; };
    return ms(kernel) + ms(user);
}

// Mean, median and largest of keys [from, to).
void PrintKeys(const char* what, const std::vector<double>& times, int from, int to)
{
    if (from >= to)
        return;
    std::vector<double> part(times.begin() + from, times.begin() + to);
    const double mean = std::accumulate(part.begin(), part.end(), 0.0) / double(part.size());
    std::sort(part.begin(), part.end());
    std::printf("%s (keys %d-%d): mean %.3f ms, median %.3f ms, largest %.3f ms\n", what, from + 1, to, mean,
                part[part.size() / 2], part.back());
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int keystrokes = argc > 1 ? std::max(1, _wtoi(argv[1])) : 10000;
    const int pages = argc > 2 ? std::max(1, _wtoi(argv[2])) : 50;
    const int width = argc > 4 ? std::max(100, _wtoi(argv[3])) : 640;
    const int height = argc > 4 ? std::max(100, _wtoi(argv[4])) : 480;
    const bool firstLine = argc > 5 && std::wcscmp(argv[5], L"first") == 0;
    if (!StartupGdiPlus()) {
        std::fprintf(stderr, "GDI+ does not start\n");
        return 1;
    }
    int result = 0;
    {
        CWnd frame;
        if (!frame.CreateEx(0, AfxRegisterWndClass(0), L"typing", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                            nullptr)) {
            std::fprintf(stderr, "cannot create the window\n");
            return 1;
        }
        CQVTextPanel panel;
        if (!panel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &frame, 1159)) {
            std::fprintf(stderr, "cannot create the panel\n");
            return 1;
        }
        CQVTextObject note;
        const std::wstring chars = MakeLongNote(pages);
        note.SetText(chars.c_str(), int(chars.size()));
        FormatLongNote(note);
        panel.AttachText(&note);
        panel.Redraw(true);
        panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        const int at = firstLine ? 0 : note.GetLength() / 2;
        panel.SetSelection(at, at);
        panel.UpdateWindow();
        const int before = note.GetLength();

        LARGE_INTEGER frequency, start, end;
        QueryPerformanceFrequency(&frequency);
        std::vector<double> times(size_t(keystrokes), 0.0);
        const int first = std::min(keystrokes, kFirstKeys);
        double cpu[3] = {CpuMilliseconds(), 0, 0};
        QueryPerformanceCounter(&start);
        LARGE_INTEGER beforeKey = start;
        for (int i = 0; i < keystrokes; ++i) {
            const wchar_t c = i % 400 == 399 ? L'\r' : i % 6 == 5 ? L' ' : wchar_t(L'a' + i % 26);
            panel.SendMessage(WM_CHAR, c, 1);
            LARGE_INTEGER afterKey;
            QueryPerformanceCounter(&afterKey);
            times[size_t(i)] = Milliseconds(beforeKey, afterKey, frequency);
            beforeKey = afterKey;
            if (i + 1 == first)
                cpu[1] = CpuMilliseconds();
        }
        cpu[2] = CpuMilliseconds();
        end = beforeKey;

        const double total = Milliseconds(start, end, frequency);
        if (note.GetLength() != before + keystrokes) {
            std::fprintf(stderr, "typed %d characters, the note grew by %d\n", keystrokes, note.GetLength() - before);
            result = 1;
        }
        std::printf("%d pages (%d characters, %d lines), typing %s, window %d x %d: %d keystrokes in %.0f ms, %.3f ms "
                    "per keystroke\n",
                    pages, before, note.GetLines().GetCount(), firstLine ? "on the first line" : "in the middle",
                    width, height, keystrokes, total, total / keystrokes);
        std::printf("CPU a key: first keys %.3f ms", (cpu[1] - cpu[0]) / first);
        if (keystrokes > first)
            std::printf(", the rest %.3f ms", (cpu[2] - cpu[1]) / (keystrokes - first));
        std::printf("\n");
        std::printf("first key: %.3f ms\n", times[0]);
        PrintKeys("first keys", times, 0, first);
        PrintKeys("the rest", times, first, keystrokes);
        std::vector<int> order(static_cast<size_t>(keystrokes));
        std::iota(order.begin(), order.end(), 0);
        const size_t shown = std::min<size_t>(order.size(), 5);
        std::partial_sort(order.begin(), order.begin() + shown, order.end(),
                          [&](int a, int b) { return times[size_t(a)] > times[size_t(b)]; });
        std::printf("slowest keys:");
        for (size_t i = 0; i < shown; ++i)
            std::printf(" #%d %.3f ms", order[i] + 1, times[size_t(order[i])]);
        std::printf("\n");
        panel.DetachText();
        panel.DestroyWindow();
        frame.DestroyWindow();
    }
    ReleaseScreenGraphics();
    ShutdownGdiPlus();
    return result;
}
