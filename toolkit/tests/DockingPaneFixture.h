#pragma once
// The docking pane tests' fixture: panes made and docked at the left side of
// the toolkit test application's main frame, with the points and rectangles
// their mouse messages need.

#include "ToolkitAppFixture.h"

#include "classlib/tests/ForegroundTestSupport.h"

#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/docking/ZYSPDockingControlBar.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace docking_pane_tests {

// Records what each caption paint saw.
class CRecordingPane : public CZYSPDockingControlBar {
public:
    void DrawCaption(CDC* dc, CRect rect) override
    {
        ++m_paints;
        m_paintedActive = IsActive();
        GetWindowText(m_paintedTitle);
        CZYSPDockingControlBar::DrawCaption(dc, rect);
    }
    // Each animation step: its direction and where it left the pane.
    BOOL OnSlide(BOOL slideOut) override
    {
        const BOOL moved = CZYSPDockingControlBar::OnSlide(slideOut);
        CRect rect;
        GetWindowRect(&rect);
        m_slides.push_back({slideOut, rect});
        return moved;
    }
    // Auto-hidden, the pane grows out of its strip instead of moving out.
    void UseStretchAnimation() { m_nAnimationMode = 2; }
    BOOL CheckStopSlideCondition() override
    {
        ++m_stopChecks;
        return CZYSPDockingControlBar::CheckStopSlideCondition();
    }
    struct SlideStep {
        BOOL out;
        CRect rect;   // screen
    };
    int m_paints = 0;
    BOOL m_paintedActive = FALSE;
    CString m_paintedTitle;
    std::vector<SlideStep> m_slides;
    int m_stopChecks = 0;
};

inline CRect ScreenRect(const CWnd* window)
{
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
}

inline CRect ClientOnScreen(CWnd* window)
{
    CRect rect;
    window->GetClientRect(&rect);
    window->ClientToScreen(&rect);
    return rect;
}

inline LPARAM PointParam(CPoint point)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(point.x)), static_cast<WORD>(static_cast<short>(point.y)));
}

// The font's text height, without the line's extra.
inline int RegularFontHeight()
{
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(screen, zyspGlobalData.regularFont.GetSafeHandle());
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(screen, &metrics);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    return metrics.tmHeight;
}

constexpr DWORD kAllButAutoHide = ZYSP_CBRS_FLOAT | ZYSP_CBRS_RESIZE | ZYSP_CBRS_CLOSE;

class DockingPaneTest : public ToolkitAppTest {
protected:
    void TearDown() override
    {
        ToolkitAppTest::TearDown();
        m_panes.clear();
    }

    CZYSPDockManager& Manager() { return m_frame->GetDockManager(); }

    template <class Pane = CRecordingPane>
    Pane* NewPane(UINT id, CSize size, DWORD style = WS_CHILD | WS_VISIBLE | WS_CAPTION, BOOL hasGripper = FALSE,
                  DWORD controlBarStyle = ZYSP_PANE_STYLE, LPCTSTR title = L"Pane")
    {
        auto pane = std::make_unique<Pane>();
        if (!pane->Create(title, m_frame, CRect(0, 0, size.cx, size.cy), hasGripper, id, style | CBRS_LEFT, 0x20,
                          controlBarStyle))
            return nullptr;
        pane->EnableDocking(CBRS_ALIGN_ANY);
        Pane* made = pane.get();
        m_panes.push_back(std::move(pane));
        return made;
    }

    // A pane docked at the frame's left side.
    CRecordingPane* DockedPane(UINT id, CSize size = CSize(150, 200), DWORD controlBarStyle = ZYSP_PANE_STYLE,
                               DWORD style = WS_CHILD | WS_VISIBLE | WS_CAPTION, BOOL hasGripper = FALSE)
    {
        CRecordingPane* pane = NewPane(id, size, style, hasGripper, controlBarStyle);
        if (!pane || !pane->DockToFrameWindow(CBRS_ALIGN_LEFT))
            return nullptr;
        PumpPending();
        return pane;
    }

    // The frame's client area left by the bars, on screen.
    CRect ClientAreaOnScreen()
    {
        CRect rect = Manager().GetClientAreaBounds();
        m_frame->ClientToScreen(&rect);
        return rect;
    }

    // The centre of a caption button, on screen.
    static CPoint ButtonCentre(CZYSPDockingControlBar* pane, int index)
    {
        CRect rect = pane->GetCaptionButton(index).GetRect();
        rect.OffsetRect(ScreenRect(pane).TopLeft());
        return rect.CenterPoint();
    }

    // The messages of a press on the caption: the move over it, then the
    // button going down and up with the mouse held by the pane.
    static void PressAndRelease(CZYSPDockingControlBar* pane, CPoint down, CPoint up)
    {
        pane->SendMessage(WM_NCMOUSEMOVE, static_cast<WPARAM>(pane->HitTest(down)), PointParam(down));
        CPoint clientDown = down;
        pane->ScreenToClient(&clientDown);
        pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(clientDown));
        CPoint clientUp = up;
        pane->ScreenToClient(&clientUp);
        pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(clientUp));
        pane->SendMessage(WM_LBUTTONUP, 0, PointParam(clientUp));
    }

    std::vector<std::unique_ptr<CRecordingPane>> m_panes;
};

} // namespace docking_pane_tests
