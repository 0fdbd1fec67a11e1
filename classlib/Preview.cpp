/*
 * Shows the pages of a print job in the frame, at the place of the view being previewed.
 * CView::DoPrintPreview switches the frame over with OnSetPreviewMode, creates the tool bar and
 * the CPreviewView, and starts the job with SetPrintView. OnPreviewClose leads to
 * OnEndPrintPreview, which puts the frame back and destroys the preview view. Pages are drawn by
 * the print view through a CPreviewDC, which draws into a bitmap while the printer DC supplies the
 * mapping. Those bitmaps are kept by page and size, and OnDraw copies them to the window. Page,
 * zoom and scroll offset decide what shows, so changing them calls for new scroll bars and a
 * repaint.
 */
#include "classlib/Preview.h"
#include "classlib/PreviewPageText.h"

#include "classlib/HeldDrawing.h"

#include "classlib/Document.h"
#include "classlib/WinApp.h"
#include "classlib/WinThread.h"

#include <algorithm>
#include <numeric>

IMPLEMENT_DYNAMIC(CPreviewDC, CDC)
IMPLEMENT_DYNCREATE(CPreviewView, CView)

// ---- CPreviewDC ----

void CPreviewDC::SetPageRect(const CRect& rectScreen, CSize sizePrinter)
{
    m_rectScreen = rectScreen;
    // The size divides in MirrorMapping, so neither side may be zero.
    m_sizePrinter = CSize(std::max(1, (int)sizePrinter.cx), std::max(1, (int)sizePrinter.cy));
    MirrorMapping();
}

void CPreviewDC::SetOutputDC(HDC hDC)
{
    // A new output DC has a mapping of its own, so the current one is carried over at once.
    m_hDC = hDC;
    MirrorMapping();
}

int CPreviewDC::SetMapMode(int nMapMode)
{
    int nOld = CDC::SetMapMode(nMapMode);
    // Mirroring comes last, because it reads the new mapping from the attribute DC and rewrites
    // the output DC's. The setters below follow the same pattern; one that left it out would let
    // drawing and measuring drift apart.
    MirrorMapping();
    return nOld;
}

CPoint CPreviewDC::SetViewportOrg(int x, int y)
{
    CPoint old = CDC::SetViewportOrg(x, y);
    MirrorMapping();
    return old;
}

CPoint CPreviewDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    CPoint old = CDC::OffsetViewportOrg(nWidth, nHeight);
    MirrorMapping();
    return old;
}

CSize CPreviewDC::SetViewportExt(int cx, int cy)
{
    CSize old = CDC::SetViewportExt(cx, cy);
    MirrorMapping();
    return old;
}

CPoint CPreviewDC::SetWindowOrg(int x, int y)
{
    CPoint old = CDC::SetWindowOrg(x, y);
    MirrorMapping();
    return old;
}

CSize CPreviewDC::SetWindowExt(int cx, int cy)
{
    CSize old = CDC::SetWindowExt(cx, cy);
    MirrorMapping();
    return old;
}

namespace {

// num/den reduced until both fit the 32-bit extents GDI takes.
void FitRatio(long long& num, long long& den)
{
    // The gcd is taken of absolute values, so the signs survive. 6000/4800 has the gcd 1200 and
    // becomes 5/4.
    long long g = std::gcd(num < 0 ? -num : num, den < 0 ? -den : den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    // Halving both sides keeps the ratio nearly exact: 6000000001/4000000000 becomes
    // 1500000000/1000000000 after two rounds.
    while (num > INT_MAX || num < -INT_MAX || den > INT_MAX || den < -INT_MAX) {
        num /= 2;
        den /= 2;
    }
    // A small side can be halved down to zero, and GDI does not accept a zero extent.
    if (num == 0)
        num = 1;
    if (den == 0)
        den = 1;
}

}  // namespace

void CPreviewDC::MirrorMapping()
{
    // Both DCs are needed, and they must differ: mirroring a DC onto itself would scale its
    // mapping again at each call.
    if (!m_hDC || !m_hAttribDC || m_hDC == m_hAttribDC)
        return;
    POINT wo, vo;
    SIZE we, ve;
    ::GetWindowOrgEx(m_hAttribDC, &wo);
    ::GetWindowExtEx(m_hAttribDC, &we);
    ::GetViewportOrgEx(m_hAttribDC, &vo);
    ::GetViewportExtEx(m_hAttribDC, &ve);
    // logical -> printer pixels (the attribute DC's mapping) -> page on the screen.
    long long numX = (long long)ve.cx * m_rectScreen.Width(), denX = (long long)we.cx * m_sizePrinter.cx;
    // The products can exceed 32 bits. With a viewport extent of 2000, a window extent of 1000, a
    // page 600 pixels high on the screen and 4800 on the printer, this is 1200000/4800000, or 1/4:
    // 1000 logical units are 2000 printer pixels and 250 on the screen. A negative extent keeps
    // its sign, and so the axis its direction.
    long long numY = (long long)ve.cy * m_rectScreen.Height(), denY = (long long)we.cy * m_sizePrinter.cy;
    // The axes are reduced apart and may differ in scale, which MM_ANISOTROPIC allows. That mode
    // must be set before the extents, since the fixed modes ignore them.
    FitRatio(numX, denX);
    FitRatio(numY, denY);
    ::SetMapMode(m_hDC, MM_ANISOTROPIC);
    ::SetWindowOrgEx(m_hDC, wo.x, wo.y, nullptr);
    ::SetWindowExtEx(m_hDC, (int)denX, (int)denY, nullptr);
    ::SetViewportExtEx(m_hDC, (int)numX, (int)numY, nullptr);
    ::SetViewportOrgEx(m_hDC, m_rectScreen.left + ::MulDiv(vo.x, m_rectScreen.Width(), m_sizePrinter.cx),
                       m_rectScreen.top + ::MulDiv(vo.y, m_rectScreen.Height(), m_sizePrinter.cy), nullptr);
}

// ---- Taking the frame over ----

namespace {

void PreviewCloseProc(CFrameWnd* pFrameWnd)
{
    // The preview stands at the main pane's place.
    auto* pView = DYNAMIC_DOWNCAST(CPreviewView, CWnd::FromHandlePermanent(::GetDlgItem(pFrameWnd->m_hWnd,
                                                                                         AFX_IDW_PANE_FIRST)));
    // Another kind of window at that place gives null, and nothing is closed.
    if (pView)
        pView->OnPreviewClose();
}

CFrameWnd* PreviewFrameOf(CView* pView)
{
    CWnd* pMain = AfxGetMainWnd();
    // The main frame is preferred, so the preview of a view in a child frame takes over the whole
    // main window.
    if (pMain && pMain->IsFrameWnd())
        return static_cast<CFrameWnd*>(pMain);
    return pView->GetParentFrame();
}

}  // namespace

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // The first 32 bars: visible ones are noted and take the visibility the
    // state holds (none on the way in, their old one on the way out).
    DWORD dwOldStates = 0;
    // The same pState goes in and out: each call swaps the stored visibility with the current one,
    // so the second call restores what the first one found.
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        UINT nID = (UINT)pBar->GetDlgCtrlID();
        // Bars outside the range have no bit in the mask and are left alone, as is the preview's
        // own bar.
        if (nID < AFX_IDW_CONTROLBAR_FIRST || nID > AFX_IDW_CONTROLBAR_FIRST + 31 || nID == AFX_IDW_PREVIEW_BAR)
            continue;
        // A bar whose id is the first one plus 2 gets the bit 1 << 2 = 4.
        DWORD dwMask = 1u << (nID - AFX_IDW_CONTROLBAR_FIRST);
        if (pBar->IsVisible())
            dwOldStates |= dwMask;
        // The status bar stays: the preview shows its pages there.
        if (nID != AFX_IDW_STATUS_BAR)
            ShowControlBar(pBar, (pState->dwStates & dwMask) != 0, TRUE);
    }
    // Stored only after the loop, which still reads the old states.
    pState->dwStates = dwOldStates;

    if (bPreview) {
        m_lpfnCloseProc = pState->lpfnCloseProc ? pState->lpfnCloseProc : PreviewCloseProc;
        // The main pane is hidden, not destroyed, and gives up its id, which leaves the place of
        // the first pane free for the preview view.
        if (HWND hWnd = ::GetDlgItem(m_hWnd, (int)pState->nIDMainPane)) {
            ::SetWindowLongPtrW(hWnd, GWLP_ID, AFX_IDW_PANE_SAVE);
            ::ShowWindow(hWnd, SW_HIDE);
        }
        // The menu is only detached; its handle waits in the state for the way back. A child
        // window has no menu bar, hence the style test.
        pState->hMenu = ::GetMenu(m_hWnd);
        if (pState->hMenu && !(GetStyle() & WS_CHILD))
            ::SetMenu(m_hWnd, nullptr);
        pState->hAccelTable = m_hAccelTable;
        m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(AFX_IDR_PREVIEW_ACCEL));
    } else {
        m_lpfnCloseProc = nullptr;
        if (HWND hWnd = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_SAVE)) {
            // The preview window still exists at this point. It is moved to another id first, so
            // that two children do not share one when the main pane takes its own back.
            if (HWND hWndPreview = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
                ::SetWindowLongPtrW(hWndPreview, GWLP_ID, AFX_IDW_PANE_SAVE + 1);
            ::SetWindowLongPtrW(hWnd, GWLP_ID, (LONG_PTR)pState->nIDMainPane);
            ::ShowWindow(hWnd, SW_SHOW);
        }
        if (pState->hMenu && !(GetStyle() & WS_CHILD))
            ::SetMenu(m_hWnd, pState->hMenu);
        m_hAccelTable = pState->hAccelTable;
        // On the way in the layout waits until DoPrintPreview has created the view.
        RecalcLayout();
    }
}

// TRUE means that the preview has taken pState over and the caller must not delete it. FALSE
// leaves it with the caller.
BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                           CPrintPreviewState* pState)
{
    CFrameWnd* pParent = PreviewFrameOf(this);
    if (!pParent || !pPreviewViewClass || !pState)
        return FALSE;
    CObject* pObject = pPreviewViewClass->CreateObject();
    auto* pView = DYNAMIC_DOWNCAST(CPreviewView, pObject);
    // A class that is no CPreviewView gives null here while pObject may be set, so the object is
    // deleted through pObject.
    if (!pView) {
        delete pObject;
        return FALSE;
    }
    // From here on the destructor of pView would delete the state, so a failure must clear this
    // pointer before the view goes.
    pView->m_pPreviewState = pState;
    pView->m_pOrigView = this;
    // The frame shows the preview in one update, its page drawn.
    CHeldDrawing held(pParent->m_hWnd);
    pParent->OnSetPreviewMode(TRUE, pState);

    auto undo = [&] {
        pParent->OnSetPreviewMode(FALSE, pState);
        pView->m_pPreviewState = nullptr;   // stays the caller's
    };
    pView->m_pToolBar = new CDialogBar;
    if (!pView->m_pToolBar->Create(pParent, MAKEINTRESOURCEW(nIDResource), CBRS_TOP, AFX_IDW_PREVIEW_BAR)) {
        CDialogBar* pBar = pView->m_pToolBar;
        // The bar does not delete itself yet, so it is deleted by hand, and the member is cleared
        // so that nobody uses it afterwards.
        pView->m_pToolBar = nullptr;
        if (pBar->m_hWnd)
            pBar->DestroyWindow();
        delete pBar;
        undo();
        delete pView;
        return FALSE;
    }
    // Set only once the bar exists: from now on destroying its window also deletes the object,
    // which OnPreviewClose relies on.
    pView->m_pToolBar->m_bAutoDelete = TRUE;

    CCreateContext context;
    context.m_pCurrentFrame = pParent;
    context.m_pCurrentDoc = GetDocument();
    context.m_pLastView = this;
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, AFX_IDW_PANE_FIRST,
                       &context)) {
        // The window may have existed and taken the object with it.
        if (pView->m_pToolBar && pView->m_pToolBar->m_hWnd)
            pView->m_pToolBar->DestroyWindow();
        undo();
        return FALSE;
    }

    // Noted before the preview becomes active; OnEndPrintPreview makes this view active again.
    pState->pViewActiveOld = pParent->GetActiveView();
    // The view active in the active frame is told directly that it loses activation. With child
    // frames that frame may be another than pParent.
    if (CView* pActive = pParent->GetActiveFrame()->GetActiveView())
        pActive->OnActivateView(FALSE, pActive, pActive);
    if (!pView->SetPrintView(pPrintView)) {
        pView->OnPreviewClose();
        return TRUE;   // the preview closed itself and took the state along
    }
    pParent->SetActiveView(pView);
    // Sets the state of the buttons now instead of at the next idle time; TRUE also disables
    // buttons without a handler.
    pView->m_pToolBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    // The view was created with an empty rectangle. It needs its real size before PreparePages, as
    // the page images are made to fit the client area.
    pParent->RecalcLayout();
    // The pages are drawn off screen before the frame shows them.
    pView->PreparePages();
    return TRUE;
}

void CView::OnFilePrintPreview()
{
    auto* pState = new CPrintPreviewState;
    // This view is both the one to return to and the one that prints the pages.
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), pState)) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        delete pState;
    }
}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView)
{
    // SetPrintView stores m_pPrintView before it asks for preparation, so OnEndPrinting is called
    // even when the preparation was refused.
    if (pView->m_pPrintView)
        pView->m_pPrintView->OnEndPrinting(pDC, pInfo);
    CFrameWnd* pParent = PreviewFrameOf(this);
    CHeldDrawing held(pParent->m_hWnd);
    pParent->OnSetPreviewMode(FALSE, pView->m_pPreviewState);
    // The state belongs to pView, so it is read before DestroyWindow below; after that neither may
    // be touched.
    pParent->SetActiveView(pView->m_pPreviewState->pViewActiveOld);
    // When the preview took over another frame than this view's own, the view is told itself that
    // it is active again, the counterpart of the call in DoPrintPreview.
    if (pParent != GetParentFrame())
        OnActivateView(TRUE, this, this);
    pView->DestroyWindow();   // the object goes with its window
    pParent->RecalcLayout();
    // The idle text replaces the page number in the status bar.
    pParent->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
}

// ---- CPreviewView ----

BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
END_MESSAGE_MAP()

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView()
{
    ForgetPageImages();
    m_dcPrint.Detach();   // the print information deletes the printer DC
    // The DC object would delete the handles it still holds, but it owns neither the printer DC
    // nor the output DC.
    if (m_pPreviewDC) {
        m_pPreviewDC->ReleaseOutputDC();
        m_pPreviewDC->ReleaseAttribDC();
    }
    delete m_pPreviewDC;
    delete m_pPreviewInfo;
    // Null when DoPrintPreview has given the state back to its caller.
    delete m_pPreviewState;
}

BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    m_pPrintView = pPrintView;
    m_pPreviewInfo = new CPrintInfo;
    m_pPreviewInfo->m_bPreview = TRUE;
    // OnPreparePrinting has to supply the printer DC, on which all page measures rest. On FALSE
    // DoPrintPreview closes the preview.
    if (!pPrintView->OnPreparePrinting(m_pPreviewInfo) || !m_pPreviewInfo->m_pPD->m_pd.hDC)
        return FALSE;
    m_dcPrint.Attach(m_pPreviewInfo->m_pPD->m_pd.hDC);
    m_dcPrint.m_bPrinting = TRUE;
    m_pPreviewDC = new CPreviewDC;
    m_pPreviewDC->SetAttribDC(m_dcPrint.m_hDC);
    m_pPreviewDC->m_bPrinting = TRUE;
    // What OnBeginPrinting changes in the printer DC, such as its mapping, is undone, so that it
    // does not leak into the pages. No output DC is set yet, so mirroring does nothing here.
    int nSaved = ::SaveDC(m_dcPrint.m_hDC);
    pPrintView->OnBeginPrinting(m_pPreviewDC, m_pPreviewInfo);
    ::RestoreDC(m_dcPrint.m_hDC, nSaved);
    // Brought to one or two pages: 0 becomes 1, and 5 becomes 2.
    m_nPages = std::clamp(m_pPreviewInfo->m_nNumPreviewPages, 1u, 2u);
    m_nZoomOutPages = m_nPages;
    SetCurrentPage(m_pPreviewInfo->GetFromPage(), TRUE);
    return TRUE;
}

void CPreviewView::SetCurrentPage(UINT nPage, BOOL)
{
    if (!m_pPreviewInfo)
        return;
    // A request outside the job is pulled to its nearest end: with pages 1 to 5, page 6 shows page
    // 5. Callers may therefore overshoot.
    m_nCurrentPage = std::clamp(nPage, m_pPreviewInfo->GetMinPage(), m_pPreviewInfo->GetMaxPage());
    // Another page shows from its top.
    m_ptScroll.y = 0;
    UpdateScrollBars();
    Invalidate(TRUE);
}

CSize CPreviewView::PrinterPageSize() const
{
    // The printable area in printer pixels, the basis of all scaling here.
    return CSize(m_dcPrint.GetDeviceCaps(HORZRES), m_dcPrint.GetDeviceCaps(VERTRES));
}

CRect CPreviewView::GetPageRect(UINT nIndex) const
{
    CRect page = UnscrolledPageRect(nIndex);
    // In client coordinates; the left or top is negative once the page is scrolled past the view's
    // edge.
    page.OffsetRect(-m_ptScroll.x, -m_ptScroll.y);
    return page;
}

CRect CPreviewView::UnscrolledPageRect(UINT nIndex) const
{
    CRect client;
    GetClientRect(&client);
    const CSize sizePrinter = PrinterPageSize();
    if (sizePrinter.cx <= 0 || sizePrinter.cy <= 0)
        return CRect();
    const int margin = 8;
    // Two pages show side by side only when zoomed out; any zoom shows one.
    const UINT nShown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    // A client width of 1000 with two pages gives (1000 - 8) / 2 - 8 = 488. The cells start at 8
    // and 504, and the second ends at 992, leaving the margin of 8.
    const int cellWidth = (client.Width() - margin) / (int)nShown - margin;
    const int cellHeight = client.Height() - 2 * margin;
    // The whole page fits the cell; zooming enlarges it from the top left.
    double scale = std::min((double)cellWidth / sizePrinter.cx, (double)cellHeight / sizePrinter.cy);
    // Each zoom step adds the fitted scale once more: 0.1 becomes 0.2 in state 1 and 0.3 in state
    // 2.
    scale *= 1 + m_nZoomState;
    const int width = (int)(sizePrinter.cx * scale), height = (int)(sizePrinter.cy * scale);
    // A page smaller than its cell is centred. For a larger one the difference is negative, and
    // the maximum pins it to the margin: with a cell of 488 and a page of 800, -156 becomes 0.
    const int left = margin + (int)nIndex * (cellWidth + margin) + std::max(0, (cellWidth - width) / 2);
    const int top = margin + std::max(0, (cellHeight - height) / 2);
    return CRect(left, top, left + width, top + height);
}

BOOL CPreviewView::OnEraseBkgnd(CDC*)
{
    return TRUE;   // OnDraw paints everything
}

namespace {

// Pages kept drawn: the one or two shown and those shown just before.
constexpr size_t kKeptPageImages = 4;

HBITMAP CreateScreenBitmap(HDC hReference, CSize size)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;   // top-down
    info.bmiHeader.biPlanes = 1;
    // Four bytes a pixel whatever the screen's depth: an image of 800 by 1100 takes 3520000 bytes.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return ::CreateDIBSection(hReference, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

}  // namespace

void CPreviewView::ForgetPageImages()
{
    // No image may be selected into a DC now, as GDI does not delete a selected bitmap.
    for (PageImage& image : m_pageImages)
        ::DeleteObject(image.hBitmap);
    m_pageImages.clear();
}

HBITMAP CPreviewView::PageImageOf(UINT nPage, CSize size, HDC hReference)
{
    // The size is part of the key, so zooming or resizing draws a page anew, and images of the old
    // size age out.
    auto kept = std::find_if(m_pageImages.begin(), m_pageImages.end(),
                             [&](const PageImage& image) { return image.nPage == nPage && image.size == size; });
    if (kept != m_pageImages.end()) {
        // The image found moves to the front and the others keep their order: A, B, C with C
        // wanted becomes C, A, B. The front is thus the one used last.
        std::rotate(m_pageImages.begin(), kept, kept + 1);
        return m_pageImages.front().hBitmap;
    }
    HBITMAP hBitmap = DrawPageImage(nPage, size, hReference);
    // A failure is not kept, so the next paint tries again.
    if (!hBitmap)
        return nullptr;
    m_pageImages.insert(m_pageImages.begin(), PageImage{nPage, size, hBitmap});
    // The oldest images go from the back. The limit must stay at two or more: OnDraw holds the
    // handle of the first page while it fetches the second. The handles remain the cache's, and
    // callers must not delete them.
    while (m_pageImages.size() > kKeptPageImages) {
        ::DeleteObject(m_pageImages.back().hBitmap);
        m_pageImages.pop_back();
    }
    return hBitmap;
}

void CPreviewView::PreparePages()
{
    if (!m_hWnd || !m_pPreviewInfo || !m_pPreviewDC)
        return;
    HDC hReference = ::GetDC(m_hWnd);
    if (!hReference)
        return;
    const UINT nShown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    for (UINT i = 0; i < nShown; ++i) {
        const UINT nPage = m_nCurrentPage + i;
        const CRect rectPage = GetPageRect(i);
        // The order of the tests matters: a page past the end or without room must not reach the
        // drawing.
        if (nPage > m_pPreviewInfo->GetMaxPage() || rectPage.IsRectEmpty() || !PageImageOf(nPage, rectPage.Size(), hReference))
            break;
    }
    // Drawing leaves the number of the last page drawn here, so the first page shown is put back.
    m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
    ::ReleaseDC(m_hWnd, hReference);
}

HBITMAP CPreviewView::DrawPageImage(UINT nPage, CSize size, HDC hReference)
{
    // A very small window makes the sizes from UnscrolledPageRect zero or negative: a client width
    // of 0 with one page gives a cell of -16.
    if (size.cx <= 0 || size.cy <= 0)
        return nullptr;
    HBITMAP hBitmap = CreateScreenBitmap(hReference, size);
    HDC hMemory = hBitmap ? ::CreateCompatibleDC(hReference) : nullptr;
    if (!hMemory) {
        if (hBitmap)
            ::DeleteObject(hBitmap);
        return nullptr;
    }
    HGDIOBJ hOld = ::SelectObject(hMemory, hBitmap);
    const CSize sizePrinter = PrinterPageSize();
    m_pPreviewInfo->m_nCurPage = nPage;
    // Set before OnPrepareDC, which may clear it to say that the page does not exist.
    m_pPreviewInfo->m_bContinuePrinting = TRUE;
    // The print view may change the mapping, fonts and colours of both DCs. Restoring them lets
    // every page start from the same state.
    const int nSavedPrinter = ::SaveDC(m_dcPrint.m_hDC);
    const int nSavedMemory = ::SaveDC(hMemory);
    // The output DC comes before the page rectangle, so that SetPageRect mirrors its mapping into
    // hMemory. The rectangle starts at 0, 0 because the bitmap holds just this page, wherever it
    // will be shown.
    m_pPreviewDC->SetOutputDC(hMemory);
    m_pPreviewDC->SetPageRect(CRect(CPoint(0, 0), size), sizePrinter);
    m_pPrintView->OnPrepareDC(m_pPreviewDC, m_pPreviewInfo);
    const bool drawn = m_pPreviewInfo->m_bContinuePrinting != FALSE;
    if (drawn) {
        // The paper, in the bitmap's pixels.
        const int nSaved = ::SaveDC(hMemory);
        ::SetMapMode(hMemory, MM_TEXT);
        ::SetViewportOrgEx(hMemory, 0, 0, nullptr);
        ::SetWindowOrgEx(hMemory, 0, 0, nullptr);
        // OnPrepareDC has already set the page's mapping, so it is replaced by plain pixels for
        // this fill and then restored.
        const RECT paper{0, 0, size.cx, size.cy};
        ::SetBkColor(hMemory, RGB(255, 255, 255));
        ::ExtTextOutW(hMemory, 0, 0, ETO_OPAQUE, &paper, nullptr, 0, nullptr);
        ::RestoreDC(hMemory, nSaved);
        // The printer's page in device pixels is turned into the logical units of the print view.
        // This must follow OnPrepareDC, which chooses those units.
        m_pPreviewInfo->m_rectDraw.SetRect(0, 0, sizePrinter.cx, sizePrinter.cy);
        m_pPreviewDC->DPtoLP(&m_pPreviewInfo->m_rectDraw);
        m_pPrintView->OnPrint(m_pPreviewDC, m_pPreviewInfo);
    }
    // The preview DC lets go of hMemory before that is deleted. Flushing finishes the batched
    // drawing, and selecting the old bitmap back frees hBitmap for other DCs.
    m_pPreviewDC->ReleaseOutputDC();
    ::RestoreDC(hMemory, nSavedMemory);
    ::RestoreDC(m_dcPrint.m_hDC, nSavedPrinter);
    ::GdiFlush();
    ::SelectObject(hMemory, hOld);
    ::DeleteDC(hMemory);
    // Nothing was printed, so null tells OnDraw and PreparePages to stop at this page.
    if (!drawn) {
        ::DeleteObject(hBitmap);
        return nullptr;
    }
    return hBitmap;
}

void CPreviewView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    // The pages are copied from their images drawn off screen, and every
    // pixel of the view is drawn once, straight to the window: no page half
    // drawn and no background where a page goes, and a scroll step costs
    // one copy of what shows, no bitmap made and filled anew.
    struct ShownPage {
        CRect rect;
        HBITMAP hImage = nullptr;
    };
    // The two places match the upper limit of nShown below; raising one needs the other raised
    // too.
    ShownPage shown[2];
    UINT nDisplayed = 0;
    HDC hTarget = pDC->m_hDC;
    if (m_pPreviewInfo && m_pPreviewDC) {
        const UINT nShown = std::min(m_nZoomState == ZOOM_OUT ? m_nPages : 1u, 2u);
        for (UINT i = 0; i < nShown; ++i) {
            const UINT nPage = m_nCurrentPage + i;
            // On the last page in two-page mode only one page is shown.
            if (nPage > m_pPreviewInfo->GetMaxPage())
                break;
            const CRect rectPage = GetPageRect(i);
            HBITMAP hImage = PageImageOf(nPage, rectPage.Size(), hTarget);
            if (!hImage)
                break;
            shown[nDisplayed++] = ShownPage{rectPage, hImage};
        }
        m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
    }

    // This also saves the clip region, which shrinks step by step below and comes back with
    // RestoreDC.
    const int nSaved = ::SaveDC(hTarget);
    ::SetMapMode(hTarget, MM_TEXT);
    ::SetViewportOrgEx(hTarget, 0, 0, nullptr);
    ::SetWindowOrgEx(hTarget, 0, 0, nullptr);
    // An opaque text call without text fills the rectangle with the background colour, so no brush
    // has to be made.
    auto fill = [hTarget](const CRect& rect, COLORREF colour) {
        ::SetBkColor(hTarget, colour);
        ::ExtTextOutW(hTarget, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    };
    // The pages, then their shadows, then the background: each where the
    // ones before are not.
    if (HDC hPage = nDisplayed ? ::CreateCompatibleDC(hTarget) : nullptr) {
        // The DC's own bitmap is selected back at the end, so the cached images are free for
        // deletion.
        HGDIOBJ hOld = ::GetCurrentObject(hPage, OBJ_BITMAP);
        for (UINT i = 0; i < nDisplayed; ++i) {
            const CRect& rect = shown[i].rect;
            ::SelectObject(hPage, shown[i].hImage);
            ::BitBlt(hTarget, rect.left, rect.top, rect.Width(), rect.Height(), hPage, 0, 0, SRCCOPY);
            ::ExcludeClipRect(hTarget, rect.left, rect.top, rect.right, rect.bottom);
        }
        ::SelectObject(hPage, hOld);
        ::DeleteDC(hPage);
    }
    for (UINT i = 0; i < nDisplayed; ++i) {
        CRect shadow(shown[i].rect);
        // The page itself is already clipped out, so only a strip of three pixels shows: a page
        // from 100 to 500 leaves 500 to 503 on the right, and the same below.
        shadow.OffsetRect(3, 3);
        fill(shadow, RGB(0, 0, 0));
        ::ExcludeClipRect(hTarget, shadow.left, shadow.top, shadow.right, shadow.bottom);
    }
    // The whole client area is given, but the clipping leaves only what pages and shadows do not
    // cover.
    fill(client, ::GetSysColor(COLOR_APPWORKSPACE));
    ::RestoreDC(hTarget, nSaved);
    if (nDisplayed)
        OnDisplayPageNumber(m_nCurrentPage, nDisplayed);
}

BOOL AfxFormatPreviewPageNumber(const CPrintInfo* pInfo, UINT nPage, UINT nPagesDisplayed, CString& text)
{
    CString part;
    // The description holds two formats separated by a line break: the first for one page, the
    // second for a range.
    const int nSub = nPagesDisplayed == 1 ? 0 : 1;
    if (!pInfo || !AfxExtractSubString(part, pInfo->m_strPageDesc.GetString(), nSub))
        return FALSE;
    // The first format takes one number, the second the first and last page: page 3 with two shown
    // gives 3 and 4. The formats must match these arguments.
    if (nSub == 0)
        text.Format(part.GetString(), nPage);
    else
        text.Format(part.GetString(), nPage, nPage + nPagesDisplayed - 1);
    return TRUE;
}

void CPreviewView::OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed)
{
    CString text;
    if (!AfxFormatPreviewPageNumber(m_pPreviewInfo, nPage, nPagesDisplayed, text))
        return;
    // SendMessage returns only when the text has been handled, so the local string lives long
    // enough.
    if (CFrameWnd* pFrame = PreviewFrameOf(this))
        pFrame->SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)text.GetString());
}

void CPreviewView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CPreviewView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateScrollBars();
    Invalidate(TRUE);
}

void CPreviewView::UpdateScrollBars()
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // The page with its margin and shadow, from the view's top left corner.
    const CRect page = UnscrolledPageRect(0);
    const int margin = 8;
    // The 3 is the offset of the shadow in OnDraw and the margin that of UnscrolledPageRect, so
    // they change together. Zoomed out, the extent 0 hides the bar, since the pages fit.
    const int width = m_nZoomState == ZOOM_OUT ? 0 : page.right + margin + 3;
    const int height = m_nZoomState == ZOOM_OUT ? 0 : page.bottom + margin + 3;
    auto set = [this](int bar, int extent, int shown, LONG& pos) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        if (extent > shown) {
            // The last position a bar reaches is nMax - nPage + 1. An extent of 1000 with 600
            // shown gives nMax 999 and positions 0 to 400.
            info.nMax = extent - 1;
            info.nPage = UINT(shown);
            // pos refers into m_ptScroll, so a window that grows pulls the offset back into range.
            pos = std::clamp<LONG>(pos, 0, extent - shown);
        } else {
            info.nMax = 0;
            info.nPage = 0;
            pos = 0;
        }
        info.nPos = pos;
        info.fMask = SIF_ALL;
        ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
        ::ShowScrollBar(m_hWnd, bar, extent > shown);
    };
    // Showing one bar narrows the room for the other: twice settles it.
    for (int pass = 0; pass < 2; ++pass) {
        GetClientRect(&client);
        set(SB_HORZ, width, client.Width(), m_ptScroll.x);
        set(SB_VERT, height, client.Height(), m_ptScroll.y);
    }
}

void CPreviewView::ScrollBy(int dx, int dy)
{
    const CPoint before = m_ptScroll;
    for (const int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        // UpdateScrollBars sets a page size of 0 where there is nothing to scroll, so that axis is
        // skipped.
        if (!::GetScrollInfo(m_hWnd, bar, &info) || info.nPage == 0)
            continue;
        LONG& pos = bar == SB_HORZ ? m_ptScroll.x : m_ptScroll.y;
        const int delta = bar == SB_HORZ ? dx : dy;
        // Every step ends within the range, so callers may pass distances that are too large.
        pos = std::clamp<LONG>(pos + delta, 0, std::max(0, info.nMax - int(info.nPage) + 1));
        ::SetScrollPos(m_hWnd, bar, pos, TRUE);
    }
    // At the end of the range nothing moves and nothing is repainted.
    if (m_ptScroll != before) {
        // Shown at once, with the scroll bar that moved.
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void CPreviewView::OnHScroll(UINT nSBCode, UINT, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // SIF_ALL includes the track position in 32 bits; the position in the message itself has only
    // 16.
    info.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, SB_HORZ, &info);
    switch (nSBCode) {
    case SB_LINELEFT: ScrollBy(-40, 0); break;
    case SB_LINERIGHT: ScrollBy(40, 0); break;
    case SB_PAGELEFT: ScrollBy(-client.Width(), 0); break;
    case SB_PAGERIGHT: ScrollBy(client.Width(), 0); break;
    case SB_LEFT: ScrollBy(-m_ptScroll.x, 0); break;
    // nMax is more than the way left, and ScrollBy cuts it at the end.
    case SB_RIGHT: ScrollBy(info.nMax, 0); break;
    case SB_THUMBTRACK:
    // The thumb gives an absolute position, which is turned into a distance for ScrollBy.
    case SB_THUMBPOSITION: ScrollBy(info.nTrackPos - m_ptScroll.x, 0); break;
    default: break;
    }
}

void CPreviewView::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, SB_VERT, &info);
    // The same steps as in OnHScroll, on the other axis.
    switch (nSBCode) {
    case SB_LINEUP: ScrollBy(0, -40); break;
    case SB_LINEDOWN: ScrollBy(0, 40); break;
    case SB_PAGEUP: ScrollBy(0, -client.Height()); break;
    case SB_PAGEDOWN: ScrollBy(0, client.Height()); break;
    case SB_TOP: ScrollBy(0, -m_ptScroll.y); break;
    case SB_BOTTOM: ScrollBy(0, info.nMax); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollBy(0, info.nTrackPos - m_ptScroll.y); break;
    default: break;
    }
}

BOOL CPreviewView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Three lines a notch, down when the wheel turns towards the user; a
    // whole page that fits turns the pages instead.
    if (m_nZoomState == ZOOM_OUT) {
        if (zDelta < 0)
            OnNextPage();
        else if (zDelta > 0)
            OnPrevPage();
        return TRUE;
    }
    // A notch of 120 moves 120 pixels, three times the 40 of an arrow key. Finer wheels move in
    // proportion: 30 gives 30 pixels.
    ScrollBy(0, -zDelta * 120 / WHEEL_DELTA);
    return TRUE;
}

void CPreviewView::OnKeyDown(UINT nChar, UINT, UINT)
{
    CRect client;
    GetClientRect(&client);
    const bool zoomed = m_nZoomState != ZOOM_OUT;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    // The greatest scroll position, or 0 when there is no vertical bar, in which case Page Down
    // turns the page at once.
    const LONG bottom = ::GetScrollInfo(m_hWnd, SB_VERT, &info) && info.nPage ? info.nMax - LONG(info.nPage) + 1 : 0;
    switch (nChar) {
    case VK_NEXT:
        // Page Down first scrolls to the foot of an enlarged page and then goes on to the next
        // one, which shows from its top.
        if (zoomed && m_ptScroll.y < bottom)
            ScrollBy(0, client.Height());
        else
            OnNextPage();
        break;
    case VK_PRIOR:
        // Going back also shows the previous page from its top, not from its foot.
        if (zoomed && m_ptScroll.y > 0)
            ScrollBy(0, -client.Height());
        else
            OnPrevPage();
        break;
    case VK_DOWN: ScrollBy(0, 40); break;
    case VK_UP: ScrollBy(0, -40); break;
    case VK_RIGHT: ScrollBy(40, 0); break;
    case VK_LEFT: ScrollBy(-40, 0); break;
    case VK_HOME: ScrollBy(-m_ptScroll.x, -m_ptScroll.y); break;
    // 1 << 20 is 1048576 pixels, meant only to pass the end; ScrollBy stops at the last position.
    case VK_END: ScrollBy(0, 1 << 20); break;
    default: Default(); break;
    }
}

void CPreviewView::OnLButtonDown(UINT, CPoint)
{
    // Clicks zoom in step by step. Once at the largest level they alternate between the top two.
    if (m_nZoomState == ZOOM_IN)
        OnZoomOut();
    else
        OnZoomIn();
}

void CPreviewView::OnPreviewClose()
{
    if (m_pToolBar) {
        CDialogBar* pBar = m_pToolBar;
        // Cleared before the bar goes, so a repeated call does not destroy it twice.
        m_pToolBar = nullptr;
        pBar->DestroyWindow();   // deletes itself
    }
    if (m_pPreviewInfo)
        m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
    // OnEndPrintPreview takes a print information in any case, so an empty one serves when
    // SetPrintView has made none.
    CPrintInfo emptyInfo;
    // This destroys the window and the object with it, so nothing may touch a member afterwards.
    m_pOrigView->OnEndPrintPreview(m_pPreviewDC, m_pPreviewInfo ? m_pPreviewInfo : &emptyInfo, CPoint(0, 0), this);
}

void CPreviewView::OnNextPage()
{
    // Moves by one page even when two are shown: 1 and 2 become 2 and 3.
    SetCurrentPage(m_nCurrentPage + 1, TRUE);
}

void CPreviewView::OnPrevPage()
{
    if (m_nCurrentPage > 1)
        SetCurrentPage(m_nCurrentPage - 1, TRUE);
}

void CPreviewView::OnNumPageChange()
{
    m_nPages = m_nPages == 1 ? 2 : 1;
    m_nZoomOutPages = m_nPages;
    if (CWinApp* pApp = AfxGetApp())
        pApp->m_nNumPreviewPages = m_nPages;   // the next preview starts so
    // The page stays the same; the call is for its new scroll bars and repaint.
    SetCurrentPage(m_nCurrentPage, TRUE);
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoomState < ZOOM_IN) {
        ++m_nZoomState;
        // The old offset belongs to another page size, so each zoom step starts at the top left.
        m_ptScroll = CPoint(0, 0);
        UpdateScrollBars();
        Invalidate(TRUE);
    }
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoomState > ZOOM_OUT) {
        --m_nZoomState;
        m_ptScroll = CPoint(0, 0);
        UpdateScrollBars();
        Invalidate(TRUE);
    }
}

void CPreviewView::OnPreviewPrint()
{
    // Closing deletes this view: keep what printing needs.
    CView* pOrigView = m_pOrigView;
    OnPreviewClose();
    // The original view may not have outlived the close, so its window is checked. The command
    // runs as if chosen from the menu.
    if (pOrigView && ::IsWindow(pOrigView->m_hWnd))
        pOrigView->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    const UINT nShown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    // What counts is the last page shown: with 5 pages and two shown from page 4, 4 + 2 - 1 = 5 is
    // not below 5, so the button is off.
    pCmdUI->Enable(m_pPreviewInfo && m_nCurrentPage + nShown - 1 < m_pPreviewInfo->GetMaxPage());
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    // A job of one page keeps the button while two-page mode is on, so that the user can switch
    // back.
    pCmdUI->Enable(m_nZoomState == ZOOM_OUT && m_pPreviewInfo &&
                   (m_pPreviewInfo->GetMaxPage() > 1 || m_nPages > 1));
    // The button says what pressing it switches to.
    CString text;
    text.LoadString(m_nPages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE);
    pCmdUI->SetText(text.GetString());
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState != ZOOM_IN);
}

void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState != ZOOM_OUT);
}
