// Wine: GDI+ draws a string narrower or wider than MeasureString (and GDI's
// extents) report at some pixel sizes, by some percent, on a device mapped as
// the print preview maps a page (MM_ANISOTROPIC, printer units to screen).
// Prints, for a sweep of preview widths, the measured end of a line against
// the last inked column. Run under Xvfb: wine TextDrawnWidth.exe
// Build: x86_64-w64-mingw32-g++-posix -O1 TextDrawnWidth.cpp -o TextDrawnWidth.exe -static -lgdiplus -lgdi32
#include <windows.h>
#include <gdiplus.h>
#include <cstdio>
#include <string>
using namespace Gdiplus;
static int LastInk(HDC mem, int w, int h) {
    for (int x = w - 1; x >= 0; --x) for (int y = 0; y < h; ++y) {
        COLORREF c = GetPixel(mem, x, y);
        if (GetRValue(c) < 160) return x;
    }
    return -1;
}
int main(int argc, char** argv) {
    GdiplusStartupInput in; ULONG_PTR tok; GdiplusStartup(&tok, &in, nullptr);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    const int W = 1200, H = 80;
    HBITMAP bmp = CreateCompatibleBitmap(screen, W, H);
    SelectObject(mem, bmp);
    const int printerW = 2330, printerH = 3300;
    std::wstring text = L"We walked through the market in the morning";
    for (int screenW = 300; screenW <= 1100; screenW += 20) {
        int screenH = screenW * printerH / printerW;
        RECT all{0, 0, W, H};
        FillRect(mem, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        SaveDC(mem);
        SetMapMode(mem, MM_ANISOTROPIC);
        SetWindowExtEx(mem, printerW, printerH, nullptr);
        SetViewportExtEx(mem, screenW, screenH, nullptr);
        double m = 0;
        {
            Graphics g(mem);
            g.SetTextRenderingHint(TextRenderingHintAntiAlias);
            Font f(L"Arial", 10 * 300.0 / 72, FontStyleRegular, UnitPixel);
            StringFormat fmt(StringFormat::GenericTypographic());
            RectF b; g.MeasureString(text.c_str(), -1, &f, PointF(0,0), &fmt, &b);
            m = b.Width;
            SolidBrush black(Color(255, 0, 0, 0));
            g.DrawString(text.c_str(), -1, &f, PointF(0, 0), &fmt, &black);
        }
        RestoreDC(mem, -1);
        double s = double(screenW) / printerW;
        int ink = LastInk(mem, W, H);
        printf("screenW %4d scale %.3f measured %.1f (%.1f px) ink end %d  diff %.1f px\n", screenW, s, m, m * s, ink, m * s - ink);
    }
    GdiplusShutdown(tok);
}
