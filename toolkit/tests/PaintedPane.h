#pragma once
// A docking pane that paints its body, and what a window shows compared with
// a full repaint of it, for tests of what the panes leave unpainted.

#include "DockingPaneFixture.h"
#include "MemoryCanvas.h"

#include "classlib/DC.h"

#include <string>
#include <vector>

namespace docking_pane_tests {

// A pane whose body is painted, as a user's content is, so that a place its
// painting misses shows.
class CPaintedPane : public CRecordingPane {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT)
            return CRecordingPane::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
        return 0;
    }
};

// The window's pixels with its children's, as they are once every pending
// paint is done.
inline std::vector<COLORREF> ShownPixels(CWnd* window)
{
    window->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const CRect rect = ScreenRect(window);
    MemoryCanvas canvas(rect.Width(), rect.Height(), RGB(1, 2, 3));
    HDC dc = ::GetWindowDC(window->GetSafeHwnd());
    ::BitBlt(canvas.Dc().GetSafeHdc(), 0, 0, rect.Width(), rect.Height(), dc, 0, 0, SRCCOPY);
    ::ReleaseDC(window->GetSafeHwnd(), dc);
    return canvas.Pixels();
}

// The window's pixels as a full repaint of it and its children draws them.
inline std::vector<COLORREF> RepaintedPixels(CWnd* window)
{
    window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return ShownPixels(window);
}

// Where the window as it is shown differs from its full repaint: "x,y" of
// the first pixel and the count of the others, or empty.
inline std::string DifferenceFromRepaint(CWnd* window)
{
    const int width = ScreenRect(window).Width();
    const std::vector<COLORREF> shown = ShownPixels(window);
    const std::vector<COLORREF> repainted = RepaintedPixels(window);
    if (shown.size() != repainted.size())
        return "sizes differ";
    int count = 0;
    std::string first;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == repainted[i])
            continue;
        if (count++ == 0)
            first = std::to_string(static_cast<int>(i) % width) + "," + std::to_string(static_cast<int>(i) / width);
    }
    return count ? first + " and " + std::to_string(count - 1) + " more" : std::string();
}

} // namespace docking_pane_tests
