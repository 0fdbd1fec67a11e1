#pragma once
// The Windows splitter: a bar window 4 pixels thick between the two children
// of a split-tree node. Dragging it shows an XOR line and moves the children
// once, at button-up; a double-click collapses or restores a side.

#include "framework/SplitLayout.h"

// Length of the grip drawn in the middle of the bar, in pixels.
constexpr int kSplitGripLength = 30;

class CQVSplitterWin : public CWnd, public CQVSplitterIFace {
    DECLARE_DYNAMIC(CQVSplitterWin)
public:
    CQVSplitterWin(bool sideBySide, int barLength);
    ~CQVSplitterWin() override;

    // The window classes of bars between side-by-side and stacked children.
    static constexpr const wchar_t* kSideBySideClass = L"QV_HSplitter";
    static constexpr const wchar_t* kStackedClass = L"QV_VSplitter";

    virtual void ShowBar(bool show);
    // Moves the bar by delta along its axis without resizing it.
    virtual void MoveAlongAxis(int delta);

    using CWnd::GetWindow;
    using CQVSplitItem::GetWindow;
    void HideBar() override;
    void ShowBar() override;
    void GetTrackLimits(int& low, int& high) override;
    void PlaceBar(int dx, int dy, int width, int height) override;
    BOOL CreateBarWindow(const CRect& rect, CWnd* parent, UINT id, bool visible) override;
    void OnDraw(IQVGraphics& graphics) override;

    bool IsTracking() const { return m_hTrackDC != nullptr; }
    int GetTrackDelta() const { return m_nTrackDelta; }

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* newCapture);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // Draws (or, drawn again, erases) the tracking line at delta.
    void DrawTrackLine(int delta);
    // Erases the line and gives back the screen DC.
    void EndTracking();

    CPoint m_ptPress;           // in the bar's client coordinates
    HDC m_hTrackDC = nullptr;   // owned while dragging: the whole screen
    HPEN m_hTrackPen = nullptr; // owned while dragging
    HGDIOBJ m_hOldPen = nullptr;
    int m_nOldRop = 0;
    int m_nTrackDelta = 0;
};
