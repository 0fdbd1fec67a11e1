#pragma once
// Frames and bars for the bar tests: a plain frame, a toolkit frame kind with
// its own dock manager, and a bar that records what it is asked.

#include "KeptFrame.h"

#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/docking/ZYSPDockManager.h"

#include "classlib/FrameWnd.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <chrono>
#include <ostream>
#include <vector>

inline void PrintTo(const CRect& rect, std::ostream* os)
{
    *os << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}
inline void PrintTo(const CSize& size, std::ostream* os)
{
    *os << size.cx << " x " << size.cy;
}

// A frame of the toolkit's kind for the tests: it embeds a dock manager and
// counts the docking layouts it is asked for. With m_managerLayout its dock
// manager lays the bars out as a toolkit frame's does: on a layout request,
// on RecalcLayout and on WM_SIZE.
class CTestDockFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestDockFrame)
public:
    CZYSPDockManager m_dockManager;
    int m_layoutCount = 0;
    BOOL m_managerLayout = FALSE;

    void RecalcLayout(BOOL notify = TRUE) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Kept by the test, as CKeptFrame.
    void PostNcDestroy() override {}
};

class CRecordingBar : public CZYSPControlBar {
    DECLARE_DYNCREATE(CRecordingBar)
public:
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override
    {
        m_updates.push_back({target, disableIfNoHandler});
    }
    void OnAfterChangeAlignment(DWORD style) override { m_alignmentChanges.push_back(style); }
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override
    {
        return stretch ? CZYSPControlBar::CalcFixedLayout(stretch, horizontal) : m_fixedSize;
    }

    CSize GetMinSize() const override { return m_minSize; }

    struct Update {
        CFrameWnd* target;
        BOOL disable;
    };
    std::vector<Update> m_updates;
    std::vector<DWORD> m_alignmentChanges;
    CSize m_fixedSize{120, 26};
    CSize m_minSize{1, 1};

    using CZYSPControlBar::m_dwStyle;
};

// Left hidden: the bars' own visibility is their style, and showing
// top-level windows under the test display costs seconds each.
inline BOOL CreateFrame(CFrameWnd& frame, int cx = 600, int cy = 400)
{
    return CreateTopLevel(frame, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, cx, cy);
}

inline BOOL CreateBar(CZYSPControlBar& bar, CWnd& parent, UINT id, DWORD barStyle = CBRS_TOP,
                      DWORD controlBarStyle = ZYSP_CBRS_FLOAT, RECT rect = {10, 10, 130, 36})
{
    return bar.Create(nullptr, WS_CHILD | WS_VISIBLE | barStyle, rect, &parent, id, controlBarStyle);
}

// What the screen itself shows in rect (screen coordinates), row by row.
inline std::vector<COLORREF> ScreenPixels(const CRect& rect)
{
    std::vector<COLORREF> pixels;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, rect.Width(), rect.Height());
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, rect.Width(), rect.Height(), screen, rect.left, rect.top, SRCCOPY);
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x)
            pixels.push_back(::GetPixel(memory, x, y));
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

// The screen in rect once it has settled: Wine hands a window's painting to
// the display a moment after it is done (when the thread next finds its queue
// empty), so each later reading follows a pump of this thread's messages, and
// readings are taken until two in a row agree (or 5 s pass).
inline std::vector<COLORREF> SettledScreenPixels(const CRect& rect)
{
    std::vector<COLORREF> now = ScreenPixels(rect);
    std::vector<COLORREF> last;
    PumpUntil([&] {
        PumpPending();
        last = now;
        now = ScreenPixels(rect);
        return now == last;
    }, std::chrono::seconds(60));
    return now;
}

// A shown-later toolkit frame kind that lays out through its own dock
// manager, with docking enabled on every side; false when either step fails.
inline bool CreateDockingFrame(CTestDockFrame& frame, int cx, int cy)
{
    if (!CreateFrame(frame, cx, cy))
        return false;
    frame.m_managerLayout = TRUE;
    frame.m_dockManager.Create(&frame);
    return frame.m_dockManager.EnableDocking(CBRS_ALIGN_ANY) != FALSE;
}
