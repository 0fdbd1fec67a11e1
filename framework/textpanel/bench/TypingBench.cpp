// Types characters one by one into a text panel showing a long formatted
// note, as a user does, and prints the mean time per keystroke: each
// keystroke's layout and repaint are inside the time.
//
//     scripts/wine-run.sh build build/framework/textpanel/bench/typing_bench.exe [keystrokes] [pages] [width height]
//
// The note has 3,000 characters a page in paragraphs of about 600, with a
// change of bold, italic, size or colour every 40 characters. Typing goes
// on in the middle of the note, with a space every sixth character and a
// new paragraph every 400.

#include "base/graphics/GdiPlus.h"
#include "framework/textpanel/TextPanel.h"
#include "base/textlayout/ScreenGraphics.h"
#include "base/textlayout/TextObject.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr int kCharsPerPage = 3000;
constexpr int kParagraphLength = 600;
constexpr int kFormatStep = 40;

std::wstring MakeNote(int pages)
{
    static const wchar_t* const words[] = {L"report", L"section", L"picture", L"note", L"the", L"of", L"and",
                                           L"description", L"layout", L"with", L"a", L"page", L"template"};
    std::wstring text;
    const size_t length = size_t(pages) * kCharsPerPage;
    size_t paragraph = 0;
    for (size_t i = 0; text.size() < length; ++i) {
        text += words[(i * 7 + i / 5) % (sizeof(words) / sizeof(words[0]))];
        if (text.size() - paragraph >= kParagraphLength) {
            text += L'\n';
            paragraph = text.size();
        } else {
            text += L' ';
        }
    }
    text.resize(length);
    return text;
}

void FormatNote(CQVTextObject& text)
{
    const int length = text.GetLength();
    for (int start = 0, step = 0; start < length; start += kFormatStep, ++step) {
        TextCharFormatChange change;
        change.start = start;
        change.end = std::min(length, start + kFormatStep);
        switch (step % 4) {
        case 0:
            change.mask = kTextBold;
            change.style = kTextBold;
            break;
        case 1:
            change.mask = kTextItalic;
            change.style = kTextItalic;
            break;
        case 2:
            change.mask = kCharMaskSize;
            change.size = 14;
            break;
        default:
            change.mask = kCharMaskColor;
            change.color = QVColor::FromRgb(40, 90, 160);
            break;
        }
        text.ApplyCharFormat(change);
    }
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return 1000.0 * double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int keystrokes = argc > 1 ? std::max(1, _wtoi(argv[1])) : 10000;
    const int pages = argc > 2 ? std::max(1, _wtoi(argv[2])) : 50;
    const int width = argc > 4 ? std::max(100, _wtoi(argv[3])) : 640;
    const int height = argc > 4 ? std::max(100, _wtoi(argv[4])) : 480;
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
        const std::wstring chars = MakeNote(pages);
        note.SetText(chars.c_str(), int(chars.size()));
        FormatNote(note);
        panel.AttachText(&note);
        panel.Redraw(true);
        panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        const int at = note.GetLength() / 2;
        panel.SetSelection(at, at);
        panel.UpdateWindow();
        const int before = note.GetLength();

        LARGE_INTEGER frequency, start, end;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        for (int i = 0; i < keystrokes; ++i) {
            const wchar_t c = i % 400 == 399 ? L'\r' : i % 6 == 5 ? L' ' : wchar_t(L'a' + i % 26);
            panel.SendMessage(WM_CHAR, c, 1);
        }
        QueryPerformanceCounter(&end);

        const double total = Milliseconds(start, end, frequency);
        if (note.GetLength() != before + keystrokes) {
            std::fprintf(stderr, "typed %d characters, the note grew by %d\n", keystrokes, note.GetLength() - before);
            result = 1;
        }
        std::printf("%d pages (%d characters, %d lines): %d keystrokes in %.0f ms, %.3f ms per keystroke\n", pages,
                    before, note.GetLines().GetCount(), keystrokes, total, total / keystrokes);
        panel.DetachText();
        panel.DestroyWindow();
        frame.DestroyWindow();
    }
    ReleaseScreenGraphics();
    ShutdownGdiPlus();
    return result;
}
