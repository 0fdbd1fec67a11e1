/*
 * Puts a toolkit toolbar inside the class library's preview bar and keeps it in step with the
 * print preview view. On creation the view builds the toolbar, enters it in the dock manager,
 * sizes it and looks up the frame's status bar. Later size changes repeat the layout, command
 * updates swap the image of the page-count button, and page numbers go to the status bar or,
 * without one, to the frame as message text. Destruction clears the pane and takes the toolbar
 * down before the base class cleans up.
 */
#include "ZYSPPrintPreviewView.h"

#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/controls/ZYSPStatusBar.h"
#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/AfxRes.h"
#include "classlib/FrameWnd.h"
#include "classlib/PreviewPageText.h"

IMPLEMENT_DYNCREATE(CZYSPPrintPreviewToolBar, CZYSPToolBar)
IMPLEMENT_DYNCREATE(CZYSPPrintPreviewView, CPreviewView)

BEGIN_MESSAGE_MAP(CZYSPPrintPreviewToolBar, CZYSPToolBar)
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CZYSPPrintPreviewView, CPreviewView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdatePreviewNumPage)
END_MESSAGE_MAP()

namespace {

// WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE and the
// 3-D border bit.
constexpr DWORD kPreviewToolBarStyle = 0x50402808;
constexpr int kStretchPane = 255;

// Gives null for a missing frame, for a status bar of another class and for a window without a
// permanent C++ object, so callers need only one test.
CZYSPStatusBar* ToolkitStatusBarOf(CFrameWnd* frame)
{
    if (!frame || !frame->GetSafeHwnd())
        return nullptr;
    return DYNAMIC_DOWNCAST(CZYSPStatusBar,
                            CWnd::FromHandlePermanent(::GetDlgItem(frame->GetSafeHwnd(), AFX_IDW_STATUS_BAR)));
}

} // namespace

// ---- CZYSPPrintPreviewToolBar ----

INT_PTR CZYSPPrintPreviewToolBar::OnToolHitTest(CPoint point, TOOLINFOW* info) const
{
    CZYSPLocalResource toolkitResources;
    return CZYSPToolBar::OnToolHitTest(point, info);
}

// The empty handler swallows the message, so neither the base toolbar nor a parent window gets to
// show a menu for it.
void CZYSPPrintPreviewToolBar::OnContextMenu(CWnd*, CPoint) {}

void CZYSPPrintPreviewToolBar::OnDestroy()
{
    // The bar leaves the frame's layout with the preview; its window goes
    // with the preview bar.
    if (CZYSPDockManager* manager = GetDockSiteDockManager())
        manager->RemoveControlBarFromDockManager(this, FALSE, FALSE, FALSE);
    CZYSPToolBar::OnDestroy();
}

// ---- CZYSPPrintPreviewView ----

CZYSPPrintPreviewView::CZYSPPrintPreviewView() = default;

CZYSPPrintPreviewView::~CZYSPPrintPreviewView() = default;

BOOL CZYSPPrintPreviewView::CreateToolBar()
{
    if (!m_pToolBar || !m_pToolBar->GetSafeHwnd())
        return FALSE;
    CZYSPLocalResource toolkitResources;
    if (!m_wndToolBar.Create(m_pToolBar, kPreviewToolBarStyle, AFX_IDW_TOOLBAR))
        return FALSE;
    if (!m_wndToolBar.LoadToolBar(IDR_ZYSP_PRINT_PREVIEW, 0, 0, TRUE)) {
        // Without a window handle the other methods treat the toolbar as absent; a half-loaded one
        // would pass their tests.
        m_wndToolBar.DestroyWindow();
        return FALSE;
    }
    // The window's parent is the preview bar, but its commands have to reach the view.
    m_wndToolBar.SetOwner(this);

    // The page-count button shows what pressing it switches to: the image
    // of the two-page button, which itself never shows.
    if (CZYSPToolbarButton* pages = m_wndToolBar.GetButton(m_wndToolBar.CommandToIndex(AFX_ID_PREVIEW_NUMPAGE)))
        m_iOnePageImageIndex = pages->GetImage();
    const int twoPages = m_wndToolBar.CommandToIndex(ID_ZYSP_PREVIEW_TWOPAGE);
    if (CZYSPToolbarButton* button = m_wndToolBar.GetButton(twoPages)) {
        m_iTwoPageImageIndex = button->GetImage();
        m_wndToolBar.RemoveButton(twoPages);
    }
    // Looked up only after the removal, which shifts later buttons: with the two-page button at 2
    // and the page-count button at 3, the latter ends up at 2.
    m_iPagesBtnIndex = m_wndToolBar.CommandToIndex(AFX_ID_PREVIEW_NUMPAGE);

    for (UINT labelled : {static_cast<UINT>(AFX_ID_PREVIEW_CLOSE), static_cast<UINT>(AFX_ID_PREVIEW_PRINT)}) {
        const int index = m_wndToolBar.CommandToIndex(labelled);
        if (index >= 0)
            m_wndToolBar.SetButtonLabel(index, nullptr, TRUE, TRUE);
    }
    return TRUE;
}

int CZYSPPrintPreviewView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPreviewView::OnCreate(lpcs) == -1)
        return -1;
    if (!CreateToolBar())
        return 0;   // the preview runs without the toolkit's toolbar

    // At the head of the list: the preview's bar lies above every other.
    if (CZYSPDockManager* manager = m_wndToolBar.GetDockSiteDockManager())
        manager->AddControlBar(&m_wndToolBar, FALSE);
    AdjustToolBarLayout();

    m_pWndStatusBar = ToolkitStatusBarOf(GetParentFrame());
    if (m_pWndStatusBar)
        m_pWndStatusBar->SetPaneText(kStretchPane, nullptr, TRUE);
    return 0;
}

// Both windows get the frame's client width and the toolbar's own height: a client 800 wide and a
// toolbar 28 high give 800 by 28 for each. Does nothing until both windows exist, so an early
// WM_SIZE is harmless.
void CZYSPPrintPreviewView::AdjustToolBarLayout()
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame || !m_wndToolBar.GetSafeHwnd() || !m_pToolBar || !m_pToolBar->GetSafeHwnd())
        return;
    const CSize size = m_wndToolBar.CalcFixedLayout(TRUE, TRUE);
    CRect client;
    frame->GetClientRect(&client);
    m_pToolBar->SetWindowPos(nullptr, 0, 0, client.Width(), size.cy,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Must precede RecalcLayout, which takes the preview bar's height from this default size.
    m_pToolBar->m_sizeDefault.cy = size.cy;
    m_wndToolBar.SetWindowPos(nullptr, 0, 0, client.Width(), size.cy,
                              SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
    frame->RecalcLayout(TRUE);
    frame->UpdateWindow();
}

void CZYSPPrintPreviewView::OnSize(UINT nType, int cx, int cy)
{
    CPreviewView::OnSize(nType, cx, cy);
    AdjustToolBarLayout();
}

void CZYSPPrintPreviewView::OnUpdatePreviewNumPage(CCmdUI* pCmdUI)
{
    CPreviewView::OnUpdateNumPageChange(pCmdUI);
    CZYSPToolbarButton* button = m_wndToolBar.GetSafeHwnd() ? m_wndToolBar.GetButton(m_iPagesBtnIndex) : nullptr;
    if (!button)
        return;
    const int image = GetPagesShown() == 1 ? m_iTwoPageImageIndex : m_iOnePageImageIndex;
    // Command updates recur, so an unchanged image returns here and spares a repaint; a negative
    // index means no image was found.
    if (image < 0 || button->GetImage() == image)
        return;
    button->SetImage(image);
    m_wndToolBar.InvalidateButton(m_iPagesBtnIndex);
}

void CZYSPPrintPreviewView::OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed)
{
    CString text;
    if (!AfxFormatPreviewPageNumber(m_pPreviewInfo, nPage, nPagesDisplayed, text))
        return;
    if (m_pWndStatusBar && m_pWndStatusBar->GetSafeHwnd()) {
        m_pWndStatusBar->SetPaneText(kStretchPane, text, TRUE);
        return;
    }
    // SendMessage returns only after the frame has handled the string, so the local text lives
    // long enough.
    if (CFrameWnd* frame = GetParentFrame())
        frame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

// The status bar is looked up afresh and the stored pointer is only compared, not followed, since
// it may be stale by now.
void CZYSPPrintPreviewView::OnDestroy()
{
    // The status bar may have gone before the view when the frame closes.
    if (CZYSPStatusBar* statusBar = ToolkitStatusBarOf(GetParentFrame()); statusBar && statusBar == m_pWndStatusBar)
        statusBar->SetPaneText(kStretchPane, nullptr, TRUE);
    m_pWndStatusBar = nullptr;
    // Destroying the window runs the toolbar's own OnDestroy, which takes it out of the dock
    // manager while the view still exists.
    if (m_wndToolBar.GetSafeHwnd())
        m_wndToolBar.DestroyWindow();
    CPreviewView::OnDestroy();
}
