/*
 * Counts start-ups so that GDI+ runs from the first successful StartupGdiPlus to the
 * ShutdownGdiPlus that matches the last one.
 */
#include "base/graphics/GdiPlus.h"

namespace {
ULONG_PTR g_token = 0;
int g_startCount = 0;
}

bool StartupGdiPlus()
{
    if (g_startCount > 0) {
        ++g_startCount;
        return true;
    }
    Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, nothing suppressed
    if (Gdiplus::GdiplusStartup(&g_token, &input, nullptr) != Gdiplus::Ok) {
        g_token = 0;
        return false;
    }
    g_startCount = 1;
    return true;
}

void ShutdownGdiPlus()
{
    // A call without a start-up does nothing. From a count of 2, the first call leaves 1 and
    // returns; the second reaches 0 and ends GDI+.
    if (g_startCount == 0 || --g_startCount > 0)
        return;
    Gdiplus::GdiplusShutdown(g_token);
    g_token = 0;
}

const Gdiplus::StringFormat* GetTypographicFormat()
{
    if (g_startCount == 0)
        return nullptr;
    // GenericTypographic returns GDI+'s own object, valid until shutdown.
    return Gdiplus::StringFormat::GenericTypographic();
}
