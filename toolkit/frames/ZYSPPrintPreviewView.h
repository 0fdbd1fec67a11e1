#pragma once
// The print preview in the toolkit's look: the preview's buttons are a
// toolkit toolbar on the class library's preview bar, and the page numbers
// go to the toolkit status bar. The toolkit frames hide their own bars while
// it runs and give it the client area.

#include "toolkit/commandbars/ZYSPToolBar.h"

#include "classlib/Preview.h"

class CZYSPStatusBar;

class CZYSPPrintPreviewToolBar : public CZYSPToolBar {
    DECLARE_DYNCREATE(CZYSPPrintPreviewToolBar)
public:
    // The toolbar's own hit test, its tooltips read from the toolkit's strings.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;

protected:
    // No context menu of toolbars on the preview's bar.
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

class CZYSPPrintPreviewView : public CPreviewView {
    DECLARE_DYNCREATE(CZYSPPrintPreviewView)
public:
    CZYSPPrintPreviewView();
    ~CZYSPPrintPreviewView() override;

    // The page text goes to the status bar's stretch pane, or to the frame
    // as WM_SETMESSAGESTRING without a toolkit status bar.
    void OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed) override;

    // ---- Virtual operations ----
    // The preview bar takes the toolbar's height across the frame.
    virtual void AdjustToolBarLayout();

    // Null when the toolbar could not be made.
    CZYSPPrintPreviewToolBar* GetToolBar() { return m_wndToolBar.GetSafeHwnd() ? &m_wndToolBar : nullptr; }
    int GetOnePageImage() const { return m_iOnePageImageIndex; }
    int GetTwoPageImage() const { return m_iTwoPageImageIndex; }
    int GetPageCountButton() const { return m_iPagesBtnIndex; }
    CZYSPStatusBar* GetStatusBar() const { return m_pWndStatusBar; }

protected:
    // The toolkit's toolbar on the preview bar; FALSE leaves the preview
    // without it.
    BOOL CreateToolBar();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnUpdatePreviewNumPage(CCmdUI* pCmdUI);

    CZYSPPrintPreviewToolBar m_wndToolBar;
    int m_iOnePageImageIndex = -1;
    int m_iTwoPageImageIndex = -1;
    int m_iPagesBtnIndex = -1;
    CZYSPStatusBar* m_pWndStatusBar = nullptr;   // not owned

    DECLARE_MESSAGE_MAP()
};
