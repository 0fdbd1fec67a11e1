#pragma once
// CQVView: the framework view's portable logic. The content lies at an
// origin kept by the view tool; scrolling moves the origin and the two
// scroll bars of the document frame's page frame together; drawing goes
// through a back buffer that is reused and only grows.

#include "framework/ViewTool.h"
#include "framework/WinView.h"

#include "base/graphics/BitmapHolder.h"

#include <memory>

class CQVGdiPlusDraw;

class CQVView : public CQVWinView {
    DECLARE_DYNCREATE(CQVView)
public:
    CQVView();
    ~CQVView() override;

    // Called once the document has the view: back buffer, view tool, page
    // frame (the parent, when it is one), then ResetView.
    virtual void InitView(CQVDocument* pDocument);
    virtual void OnViewInitialized() {}
    virtual void OnViewReset() {}
    virtual CPoint GetScrollOffset() { return CPoint(0, 0); }
    CPoint GetOrigin() override;
    virtual void SetOrigin(CPoint point);
    virtual void GetScrollRange(CScrollBar* pBar, int& nMin, int& nMax);
    // Range, page (nPage - 1 on the bar) and position together; the bar is redrawn.
    virtual void SetScrollInfo(CScrollBar* pBar, int nMin, int nMax, int nPage, int nPos, bool bRedraw);
    virtual void CreateViewTool();
    // The back buffer is at least width x height afterwards (each at least 1);
    // it never shrinks.
    virtual void EnsureBackBuffer(int width, int height);
    virtual void ApplyOrigin(IQVGraphics& graphics);
    // Solid white over pRect, or over the client when null.
    virtual void FillBackground(IQVGraphics& graphics, const CRect* pRect);
    // Scrolls the client area by (dx, dy) and repaints only the bands it uncovered.
    virtual void ScrollWindowContent(int nUnused, int dx, int dy);

    void OnLButtonDown(CPoint point) override;
    void OnLButtonUp(CPoint point) override;
    void GetContentSize(CSize& size) override { size = CSize(100, 100); }
    void UpdateScrollBars() override;
    void InitScrollBars() override;
    void ResetView() override;
    void ScrollContent(int dx, int dy) override;
    void ScrollLines(bool bHorizontal, int nCount) override;
    void OnScroll(UINT nCodes, int nPosition) override;
    bool ScrollX(int dx) override;
    bool ScrollY(int dy) override;
    void AutoScroll(int dx, int dy) override;
    void OnResize(int cx, int cy) override;
    void Draw(IQVGraphics& graphics, const CRect& rect) override;

    CQVViewTool* GetViewTool() const { return m_pViewTool.get(); }
    // 0 x 0 before the first EnsureBackBuffer.
    CSize GetBackBufferSize() const;

    // Layout values for the application's views.
    int m_nLayoutMarginX = 5;
    int m_nLayoutMarginY = 5;
    int m_nLayoutWidth = 150;
    int m_nLayoutHeight = 150;

private:
    // One axis of ScrollX and ScrollY.
    bool ScrollAxis(CScrollBar* pBar, int delta, bool bHorizontal);
    // The bar's range, page and position after the content moved (one axis
    // of UpdateScrollBars).
    void UpdateAxis(CScrollBar* pBar, int clientExtent, int contentLow, int contentHigh, int unionLow,
                    int unionHigh);

    std::unique_ptr<CQVViewTool> m_pViewTool;        // owned; null until InitView
    std::unique_ptr<CQVBitmapHolder> m_pBackBuffer;  // owned; null until EnsureBackBuffer
    std::unique_ptr<CQVGdiPlusDraw> m_pBackDraw;     // owned: draws on m_pBackBuffer
};
