#include "framework/PrintPreviewView.h"

#include "framework/ActiveView.h"
#include "framework/Document.h"
#include "framework/View.h"

#include "classlib/AfxRes.h"
#include "classlib/FrameWnd.h"

IMPLEMENT_DYNCREATE(CQVPrintPreviewView, CZYSPPrintPreviewView)

BEGIN_MESSAGE_MAP(CQVPrintPreviewView, CZYSPPrintPreviewView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPage)
END_MESSAGE_MAP()

namespace {

// Grown on every side so that the button's frame repaints with it.
constexpr int kNumPageButtonMargin = 3;

}  // namespace

int CQVPrintPreviewView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZYSPPrintPreviewView::OnCreate(lpcs) == -1)
        return -1;
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    if (CZYSPPrintPreviewToolBar* pBar = GetToolBar()) {
        // The label first, so that the labelled layout measures it.
        const int index = pBar->CommandToIndex(AFX_ID_PREVIEW_NUMPAGE);
        CString text;
        if (index >= 0 && text.LoadString(AFX_IDS_ONEPAGE))
            pBar->SetButtonText(index, text.GetString());
        pBar->SetShowTextLabels(TRUE);
    }
    AdjustToolBarLayout();
    return 0;
}

void CQVPrintPreviewView::OnSize(UINT nType, int cx, int cy)
{
    CPreviewView::OnSize(nType, cx, cy);
    AdjustToolBarLayout();
}

void CQVPrintPreviewView::OnUpdateNumPage(CCmdUI* pCmdUI)
{
    CZYSPPrintPreviewView::OnUpdatePreviewNumPage(pCmdUI);
    // Only a new label: the update comes at every idle moment, and a repaint
    // each time would push the bar to the screen after every scroll step.
    if (GetPagesShown() == m_nLabelPages)
        return;
    m_nLabelPages = GetPagesShown();
    CZYSPPrintPreviewToolBar* pBar = GetToolBar();
    const int index = pBar ? pBar->CommandToIndex(AFX_ID_PREVIEW_NUMPAGE) : -1;
    if (index < 0)
        return;
    CRect rect;
    pBar->GetItemRect(index, &rect);
    rect.InflateRect(kNumPageButtonMargin, kNumPageButtonMargin);
    pBar->InvalidateRect(&rect);
}

void CQVPrintPreviewView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate) {
        CQVView* pView = GetActiveQVView();
        if (CQVDocument* pDoc = pView ? pView->GetQVDocument() : nullptr)
            SetCurrentPage(static_cast<UINT>(pDoc->GetPreviewPageIndex() + 1), TRUE);
    }
    CZYSPPrintPreviewView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}
