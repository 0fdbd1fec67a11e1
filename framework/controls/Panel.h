#pragma once
// CQVPanel: the panel logic shared by concrete panels: a left press takes
// the mouse capture, a move of more than 5 pixels with it begins a drag, and
// scrolling moves the contents and repaints only what they uncover.

#include "framework/controls/WinPanel.h"

class CQVPanel : public CQVWinPanel {
    DECLARE_DYNAMIC(CQVPanel)
public:
    CQVPanel() = default;

    // Moves beyond this distance from the press begin a drag.
    static constexpr int kDragThreshold = 5;

    void Redraw(bool invalidate) override;
    int GetLineHeight() override { return 1; }
    bool OnLButtonDown(CPoint point) override;
    bool OnLButtonUp(CPoint point) override;
    bool OnMouseMove(CPoint point) override;
    void OnSize() override {}
    void ScrollBy(int dx, int dy) override;

    CPoint GetPressPoint() const { return m_ptPress; }

private:
    CPoint m_ptPress;  // client point of the press that took the capture
};
