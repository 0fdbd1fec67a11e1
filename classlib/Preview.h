#pragma once
// Print preview: the preview view takes the place of the frame's main pane
// and draws one or two pages of the printing view on the screen, through a
// DC whose attribute DC is the printer, so the view draws in printer units
// and GetDeviceCaps answers for the printer.

#include "classlib/ControlBar.h"
#include "classlib/DC.h"
#include "classlib/Print.h"
#include "classlib/View.h"

#include <vector>

class CPreviewDC : public CDC {
    DECLARE_DYNAMIC(CPreviewDC)
public:
    // The printer's printable area (device pixels) shows in rectScreen
    // (output device pixels).
    void SetPageRect(const CRect& rectScreen, CSize sizePrinter);
    void SetOutputDC(HDC hDC) override;
    void ReleaseOutputDC() override { m_hDC = nullptr; }

    int SetMapMode(int nMapMode) override;
    CPoint SetViewportOrg(int x, int y) override;
    CPoint OffsetViewportOrg(int nWidth, int nHeight) override;
    CSize SetViewportExt(int cx, int cy) override;
    CPoint SetWindowOrg(int x, int y) override;
    CSize SetWindowExt(int cx, int cy) override;

    // Gives the output DC the attribute DC's mapping, scaled to the page.
    void MirrorMapping();

private:
    CRect m_rectScreen;
    CSize m_sizePrinter{1, 1};
};

class CPreviewView : public CView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView();
    ~CPreviewView() override;

    // Prepares the preview of pPrintView (its OnPreparePrinting and
    // OnBeginPrinting); FALSE when there is no printer or it declines.
    virtual BOOL SetPrintView(CView* pPrintView);
    void SetCurrentPage(UINT nPage, BOOL bClearRatios);
    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetPagesShown() const { return m_nPages; }
    UINT GetZoomState() const { return m_nZoomState; }
    // The screen rectangle of the displayed page nIndex (0 or 1).
    CRect GetPageRect(UINT nIndex) const;
    // Forgets the pages drawn so far: the next paint draws them anew (what
    // they show has changed).
    void ForgetPageImages();
    // Draws off screen the pages the view shows now, unless kept: the next
    // paint only copies them.
    void PreparePages();

    // Tells the frame which pages show ("Page 1", "Pages 1-2").
    virtual void OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed);
    void OnDraw(CDC* pDC) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    enum ZoomState { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };

    CPrintPreviewState* m_pPreviewState = nullptr;   // owned
    CDialogBar* m_pToolBar = nullptr;                // deletes itself with its window
    CView* m_pOrigView = nullptr;                    // not owned: the view that started the preview
    CView* m_pPrintView = nullptr;                   // not owned
    CPrintInfo* m_pPreviewInfo = nullptr;            // owned
    CPreviewDC* m_pPreviewDC = nullptr;              // owned
    CDC m_dcPrint;                                   // the printer; its DC belongs to m_pPreviewInfo

    afx_msg void OnPreviewClose();

protected:
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnNumPageChange();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnPreviewPrint();
    afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePrevPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNumPageChange(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    // A zoomed page larger than the window scrolls: scroll bars, the wheel,
    // the arrows, Page Up and Page Down, Home and End.
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    CSize PrinterPageSize() const;
    // The shown page's rectangle before scrolling.
    CRect UnscrolledPageRect(UINT nIndex) const;
    // Sets the scroll bars for the zoom and the window's size, keeping the
    // scroll position within them.
    void UpdateScrollBars();
    // Moves the view by (dx, dy) pixels within the scroll ranges.
    void ScrollBy(int dx, int dy);

    // A page drawn off screen at the size it shows. The view shows pages
    // only from these, so that a page appears whole or not at all, and keeps
    // the last few: a scroll step, a repaint or a page shown again costs a
    // copy, not a drawing.
    struct PageImage {
        UINT nPage = 0;
        CSize size;
        HBITMAP hBitmap = nullptr;   // owned
    };
    // Page nPage drawn at size, kept or drawn now (reference: a DC of the
    // screen); null when the printing view declines the page.
    HBITMAP PageImageOf(UINT nPage, CSize size, HDC hReference);
    HBITMAP DrawPageImage(UINT nPage, CSize size, HDC hReference);

    UINT m_nCurrentPage = 1;
    UINT m_nPages = 1;          // pages side by side when zoomed out
    UINT m_nZoomOutPages = 1;
    UINT m_nZoomState = ZOOM_OUT;
    CPoint m_ptScroll{0, 0};    // how far a zoomed page is scrolled
    std::vector<PageImage> m_pageImages;   // the most recently shown first

    DECLARE_MESSAGE_MAP()
};
