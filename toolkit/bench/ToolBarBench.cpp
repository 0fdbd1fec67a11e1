// Lays out and paints a toolbar of 60 buttons many times at changing widths
// and prints the milliseconds per layout and per paint.
//
//     scripts/wine-run.sh build build/toolkit/bench/toolbar_bench.exe [rounds] [base]
//
// The flat look paints unless "base" asks for the base look.

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPVisualManagerXP.h"

#include "classlib/ControlBar.h"
#include "classlib/FrameWnd.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace {

// Counts the images in the strip as well as the buttons, since button i shows image i.
constexpr int kButtons = 60;
constexpr UINT kFirstCommand = 42000;

class CBenchFrame : public CFrameWnd {
public:
    // The frame is a local of wmain, so the self-deletion that MFC's CFrameWnd does here must not
    // happen.
    void PostNcDestroy() override {}
};

// 60 images of 16 x 15, each its own colour.
HBITMAP MakeStrip()
{
    const int width = 16 * kButtons;
    BITMAPINFO info = {};
    // The negative height makes the bitmap top-down, so row y starts at y * width. At 32 bits a
    // pixel the rows need no padding.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -15, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<DWORD*>(bits);
    // Red comes from the image number, green from the row and blue from the column within the
    // image. At x = 83, y = 2 that is image 5, column 3: red 20, green 32, blue 48. The largest
    // values are 236, 224 and 240, so none spills into its neighbour.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = static_cast<DWORD>((x / 16) * 4 << 16 | y * 16 << 8 | (x % 16) * 16);
    return bitmap;
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 1000;
    const bool baseLook = argc > 2 && std::wcscmp(argv[2], L"base") == 0;
    CZYSPVisualManager::SetDefaultManager(baseLook ? nullptr : RUNTIME_CLASS(CZYSPVisualManagerXP));

    CBenchFrame frame;
    // The frame is created without WS_VISIBLE and is not shown later; painting goes to the memory
    // canvas below, not to the screen.
    if (!frame.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_OVERLAPPEDWINDOW, 0, 0, 1400, 400, nullptr, nullptr)) {
        std::fprintf(stderr, "cannot create the frame\n");
        return 1;
    }
    CZYSPToolBar bar;
    if (!bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_SIZE_DYNAMIC, 0xE900)) {
        std::fprintf(stderr, "cannot create the toolbar\n");
        return 1;
    }
    HBITMAP strip = MakeStrip();
    CZYSPToolBar::GetSharedImages(ZYSPStripNormal).AddImage(strip);
    DeleteObject(strip);
    for (int i = 0; i < kButtons; ++i) {
        bar.InsertButton(new CZYSPToolbarButton(kFirstCommand + i, i, nullptr, FALSE, TRUE));
        // A separator follows each full group of eight, so 60 buttons get 7 of them and the last
        // group has four buttons.
        if (i % 8 == 7)
            bar.InsertSeparator();
    }
    bar.AdjustButtonLayout();

    HDC screen = GetDC(nullptr);
    CDC canvas;
    canvas.Attach(CreateCompatibleDC(screen));
    // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and one
    // compatible with it would be monochrome too.
    HBITMAP canvasBitmap = CreateCompatibleBitmap(screen, 1400, 400);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldCanvasBitmap = SelectObject(canvas.GetSafeHdc(), canvasBitmap);

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    double layoutTotal = 0;
    double paintTotal = 0;
    for (int round = 0; round < rounds; ++round) {
        // Round 0 asks for 200, round 1 for 237, and round 33 wraps to 221. As 37 and 1200 share
        // no factor, no width comes back within 1200 rounds.
        const int width = 200 + (round * 37) % 1200;
        LARGE_INTEGER start, laidOut, painted;
        QueryPerformanceCounter(&start);
        // The layout time covers the committed size calculation, the resize of the window and the
        // placing of the buttons.
        const CSize size = bar.CalcSize(LM_HORZ | LM_COMMIT, width);
        bar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        bar.AdjustLocations();
        // One reading ends the layout and starts the paint, so no time falls between the two.
        QueryPerformanceCounter(&laidOut);
        bar.DoPaint(&canvas);
        QueryPerformanceCounter(&painted);
        layoutTotal += Milliseconds(start, laidOut, frequency);
        paintTotal += Milliseconds(laidOut, painted, frequency);
    }
    std::printf("toolbar of %d buttons, %s look, %d rounds at widths 200..1399\n", kButtons, baseLook ? "base" : "flat",
                rounds);
    std::printf("layout: %.3f ms each\n", layoutTotal / rounds);
    std::printf("paint:  %.3f ms each\n", paintTotal / rounds);

    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(canvas.GetSafeHdc(), oldCanvasBitmap);
    DeleteObject(canvasBitmap);
    bar.DestroyWindow();
    frame.DestroyWindow();
    return 0;
}
