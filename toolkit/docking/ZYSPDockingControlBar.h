#pragma once
// The resizable docking pane. Here: what the container tree and the sliders
// of a frame side read and set on a pane (its share of the node that holds
// it, its default slider, the resizing-by-slider flag) and what makes it a
// pane for the docking code.

#include "toolkit/commandbars/ZYSPControlBar.h"

class CZYSPSlider;

class CZYSPDockingControlBar : public CZYSPControlBar {
    DECLARE_DYNCREATE(CZYSPDockingControlBar)
public:
    CZYSPDockingControlBar();
    ~CZYSPDockingControlBar() override;

    // ---- Overrides of the movable bar ----
    BOOL IsResizable() const override { return TRUE; }
    BOOL IsDockingPane() const override { return TRUE; }
    // Another pane, or a window whose parent is one.
    BOOL CanAcceptBar(const CZYSPBaseControlBar* bar) const override;
    // The window's current size.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

    // ---- What the container tree keeps per pane ----
    int GetLastPercentInContainer() const { return m_nLastPercent; }
    void SetLastPercentInContainer(int percent) { m_nLastPercent = percent; }
    BOOL IsResizingBySlider() const { return m_bIsResizing; }
    void SetResizingBySlider(BOOL resizing) { m_bIsResizing = resizing; }

    // The slider whose container tree holds the pane, or null.
    CZYSPSlider* GetDefaultSlider() const;
    // When the handle differs, the old slider's tree lets the pane go first.
    void SetDefaultSlider(HWND slider);

protected:
    int m_nLastPercent = 100;
    BOOL m_bIsResizing = FALSE;
    HWND m_hDefaultSlider = nullptr;
};
