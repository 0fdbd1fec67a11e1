/*
 * Turns window messages into the view's own operations: painting, printing and preview, scrolling,
 * mouse and key input, and both ends of drag and drop. Painting leaves the update region in
 * m_paintRegion, which GetRegionRects turns into rectangles. Messages from the view's scroll bars
 * end in OnScroll, wheel notches in ScrollLines. A drag out of the view runs through StartDrag and
 * a CQVWinSrvrItem; for a drag into it, OnDragEnter works out m_dropEffect and OnDragOver answers
 * from it. The printing steps ask one print interface, with a one-page default when the view has
 * none.
 */
#include "framework/WinView.h"

#include "framework/BaseApplication.h"
#include "framework/Document.h"
#include "framework/PrintPreviewView.h"
#include "framework/DroppedData.h"
#include "framework/WinSrvrItem.h"
#include "framework/WinWheelWnd.h"

#include "base/graphics/GdiPlusDraw.h"
#include "base/graphics/Geometry.h"
#include "classlib/AfxRes.h"
#include "classlib/Controls.h"
#include "classlib/DC.h"
#include "classlib/FrameWnd.h"
#include "classlib/HeldDrawing.h"
#include "classlib/Preview.h"
#include "classlib/Print.h"

#include <memory>

IMPLEMENT_DYNCREATE(CQVWinView, CView)

BEGIN_MESSAGE_MAP(CQVWinView, CView)
    ON_WM_CREATE()
    ON_WM_PAINT()
    AFX_WM(WM_SIZE, self_->OnWmSize((UINT)call_.wParam, (short)LOWORD(call_.lParam), (short)HIWORD(call_.lParam));)
    AFX_MOUSE(WM_LBUTTONDOWN, OnLButtonDownMsg)
    AFX_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClkMsg)
    AFX_MOUSE(WM_LBUTTONUP, OnLButtonUpMsg)
    AFX_MOUSE(WM_RBUTTONDOWN, OnRButtonDownMsg)
    AFX_MOUSE(WM_MOUSEMOVE, OnMouseMoveMsg)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    AFX_KEY(WM_KEYDOWN, OnKeyDownMsg)
    AFX_KEY(WM_KEYUP, OnKeyUpMsg)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_MBUTTONDOWN()
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdateFilePrintPreview)
END_MESSAGE_MAP()

namespace {

// The scan code of the left Shift key.
constexpr UINT kLeftShiftScanCode = 42;

bool CtrlInKeyState(DWORD dwKeyState)
{
    return (dwKeyState & MK_CONTROL) != 0;
}

// What a document without a print interface prints: its view as one page,
// since nothing else would ever end an open range.
class CQVOnePagePrintIFace : public CQVPrintIFace {
public:
    // A minimum page of 1 gives the range 1 to 1.
    void BeginPrinting(CPrintInfo* pInfo) override { pInfo->SetMaxPage(pInfo->GetMinPage()); }
};

// The frame whose bars the application hides around print preview.
CFrameWnd* MainFrameOfApp()
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain && pMain->IsFrameWnd() ? static_cast<CFrameWnd*>(pMain) : nullptr;
}

// The preview shows in the main frame when there is one, else in the view's own.
CPreviewView* ActivePreviewOf(CView* pView)
{
    // Either frame may be null, and both may be the same one; the first whose active view is a
    // preview decides.
    for (CFrameWnd* pFrame : {MainFrameOfApp(), pView->GetParentFrame()}) {
        if (auto* pPreview = pFrame ? DYNAMIC_DOWNCAST(CPreviewView, pFrame->GetActiveView()) : nullptr)
            return pPreview;
    }
    return nullptr;
}

void ShowApplicationBarsIn(CFrameWnd* pFrame, CQVBaseApplication* pApp, BOOL bShow)
{
    pApp->ShowToolbars(pFrame, bShow);
    pApp->ShowApplicationBars(pFrame, bShow);
}

}  // namespace

// The region starts empty and is reused by every paint, since GetUpdateRgn fills an existing
// region and does not create one.
CQVWinView::CQVWinView() : m_paintRegion(::CreateRectRgn(0, 0, 0, 0))
{
}

CQVWinView::~CQVWinView()
{
    if (m_paintRegion)
        ::DeleteObject(m_paintRegion);
}

CQVDocument* CQVWinView::GetQVDocument()
{
    return DYNAMIC_DOWNCAST(CQVDocument, GetDocument());
}

int CQVWinView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    // Registering as a drop target needs a window handle, so it waits until the base class has
    // accepted the creation.
    m_dropTarget.Register(this);
    return 0;
}

// ---- Painting ----

void CQVWinView::OnPaint()
{
    CRect client;
    GetClientRect(&client);
    // The update region must be fetched before CPaintDC is constructed, because BeginPaint
    // validates the window and the region would then come back empty.
    const int kind = ::GetUpdateRgn(m_hWnd, m_paintRegion, FALSE);
    // A paint without an update region, such as a WM_PAINT sent directly, covers the whole client
    // area.
    if (kind == ERROR || kind == NULLREGION)
        ::SetRectRgn(m_paintRegion, client.left, client.top, client.right, client.bottom);
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    ::SelectClipRgn(dc.GetSafeHdc(), m_paintRegion);
    OnDraw(&dc);
}

void CQVWinView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CQVGdiPlusDraw graphics;
    graphics.ConstructOnPaintDC(pDC->GetSafeHdc());
    // Draw gets the whole client rectangle even for a small update; the clip region that OnPaint
    // selected limits what reaches the screen.
    Draw(graphics, client);
    graphics.EndDrawing();
}

// ---- Printing and print preview ----

CQVPrintIFace& CQVWinView::GetPrintIFaceOrDefault()
{
    if (CQVPrintIFace* pIFace = GetPrintIFace())
        return *pIFace;
    // One instance, made on first use, serves all views that have no interface of their own.
    static CQVOnePagePrintIFace s_onePage;
    return s_onePage;
}

BOOL CQVWinView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // The interface sets the page range before DoPreparePrinting, so that the print dialog can
    // show it. A FALSE from there, as on cancel, ends the job.
    GetPrintIFaceOrDefault().BeginPrinting(pInfo);
    if (!DoPreparePrinting(pInfo))
        return FALSE;
    UpdateWindow();   // what the print dialog covered
    return TRUE;
}

void CQVWinView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (pInfo && pInfo->m_pPD)
        GetPrintIFaceOrDefault().PrepareDevice(pDC, pInfo);
}

void CQVWinView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    // The mapping mode is set after the base call, so one unit is one pixel before the interface
    // adjusts the context. OnPaint passes no print information, so screen painting stops at this
    // step.
    pDC->SetMapMode(MM_TEXT);
    if (pInfo)
        GetPrintIFaceOrDefault().PrepareDC(pDC, pInfo);
}

void CQVWinView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // A page the interface declines is still emitted, blank.
    if (!GetPrintIFaceOrDefault().UpdateScale(pDC, pInfo))
        return;
    const int nPage = static_cast<int>(pInfo->m_nCurPage);
    CQVGdiPlusDraw graphics;
    graphics.ConstructOnDC(pDC->GetSafeHdc());
    // The resolution is that of the device context being printed on: a 600 dpi printer gives 600,
    // whatever the screen has.
    graphics.SetDpiValue(static_cast<float>(pDC->GetDeviceCaps(LOGPIXELSY)));
    graphics.SetFixedDpi(true);
    graphics.SetPreview(pInfo->m_bPreview != FALSE);
    PreparePrintPage(graphics, nPage);
    PrintPage(graphics, nPage);
    EndPrintPage();
}

void CQVWinView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    GetPrintIFaceOrDefault().EndPrinting(pDC, pInfo);
}

void CQVWinView::OnFilePrintPreview()
{
    CFrameWnd* pMainFrame = MainFrameOfApp();
    // Without a main frame the application stays null, and the steps for bars, status texts and
    // start page are all skipped.
    CQVBaseApplication* pApp = pMainFrame ? GetQVApplication() : nullptr;
    // The main window shows the preview in one update: its bars gone and
    // the page the document asks for drawn.
    CHeldDrawing held(pMainFrame ? pMainFrame->m_hWnd : nullptr);
    if (pApp) {
        ShowApplicationBarsIn(pMainFrame, pApp, FALSE);
        pApp->SetStatusTexts(L"", L"", static_cast<LPCWSTR>(nullptr));
    }
    auto* pState = new CPrintPreviewState;
    // FALSE means that OnEndPrintPreview will not run, so the state is deleted here and the bars
    // are restored. After TRUE the state belongs to the preview and must not be touched.
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CQVPrintPreviewView), pState)) {
        delete pState;
        // No preview will end to bring them back.
        if (pApp)
            ShowApplicationBarsIn(pMainFrame, pApp, TRUE);
        // Drawing is released before the message box, so the main window can repaint while the box
        // is open.
        held.Release();
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return;
    }
    if (pApp)
        pApp->SetStatusTexts(L"", L"", static_cast<LPCWSTR>(nullptr));
    // The page the document asks for, once a printer is known.
    HGLOBAL* pDevMode = pApp ? pApp->GetDevModeHandle() : nullptr;
    if (pDevMode && *pDevMode) {
        if (CPreviewView* pPreview = ActivePreviewOf(this)) {
            pPreview->SetCurrentPage(static_cast<UINT>(GetPrintIFaceOrDefault().GetStartPage()), TRUE);
            pPreview->PreparePages();
        }
    }
}

void CQVWinView::OnUpdateFilePrintPreview(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CQVWinView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    CFrameWnd* pMainFrame = MainFrameOfApp();
    // The document's window comes back in one update, with its bars.
    CHeldDrawing held(pMainFrame ? pMainFrame->m_hWnd : nullptr);
    // The base class closes the preview first; the bars return only after that.
    CView::OnEndPrintPreview(pDC, pInfo, point, pView);
    CQVBaseApplication* pApp = pMainFrame ? GetQVApplication() : nullptr;
    if (!pApp)
        return;
    ShowApplicationBarsIn(pMainFrame, pApp, TRUE);
    pApp->OnEndPrintPreview();
}

// Gives the rectangles of the last paint's region and the box around them. On false, the list is
// empty and the bounds are those of a default DoubleRect.
bool CQVWinView::GetRegionRects(std::vector<DoubleRect>& rects, DoubleRect& bounds)
{
    rects.clear();
    bounds = DoubleRect{};
    // The first call only asks for the size in bytes, which depends on the number of rectangles;
    // the second fills the buffer.
    const DWORD size = ::GetRegionData(m_paintRegion, 0, nullptr);
    if (size == 0)
        return false;
    std::vector<BYTE> bytes(size);
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    if (::GetRegionData(m_paintRegion, size, data) == 0 || data->rdh.nCount == 0)
        return false;
    const auto* rect = reinterpret_cast<const RECT*>(data->Buffer);
    // The box starts from the first rectangle and grows with the others: (0, 0, 10, 10) and (20,
    // 5, 30, 40) give (0, 0, 30, 40).
    CRect box(rect[0]);
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        rects.push_back(DoubleRect{double(rect[i].left), double(rect[i].top), double(rect[i].right),
                                   double(rect[i].bottom)});
        box.UnionRect(&box, &rect[i]);
    }
    bounds = DoubleRect{double(box.left), double(box.top), double(box.right), double(box.bottom)};
    return true;
}

// ---- Size and scrolling ----

void CQVWinView::OnWmSize(UINT nType, int cx, int cy)
{
    // Default processing of the message comes first, then the view's own layout.
    Default();
    OnSize(nType, cx, cy);
}

void CQVWinView::OnSize(UINT, int cx, int cy)
{
    // The resize comes before the scrolling reset, so the reset works on a view that already knows
    // its new size.
    OnResize(cx, cy);
    ResetScrolling();
}

void CQVWinView::ScrollWindowArea(const CRect& rect, int dx, int dy)
{
    // Nothing is invalidated here: the caller repaints the bands it uncovered.
    // The update region is asked for and dropped, since without one some
    // platforms invalidate the whole area.
    HRGN uncovered = ::CreateRectRgn(0, 0, 0, 0);
    ::ScrollWindowEx(m_hWnd, dx, dy, &rect, &rect, uncovered, nullptr, 0);
    ::DeleteObject(uncovered);
}

bool CQVWinView::IsUnhandledScrollFrom(CScrollBar* pScrollBar, CScrollBar* pBar)
{
    // Window handles are compared, not pointers, because two wrapper objects can stand for the
    // same control.
    if (!pScrollBar || !pBar || pScrollBar->GetSafeHwnd() != pBar->GetSafeHwnd())
        return false;
    // The bar itself is offered the message first; the view scrolls only when the bar leaves it
    // unhandled.
    return !ReflectLastMsg(pBar->GetSafeHwnd());
}

void CQVWinView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // The low byte carries the horizontal code and the high byte the vertical one, with 0xFF for
    // the axis that does not move. A line right, code 1, becomes 0xFF01; in OnVScroll a line down
    // becomes 0x01FF.
    if (IsUnhandledScrollFrom(pScrollBar, GetHScrollBar()))
        OnScroll(MAKEWORD(nSBCode, 0xFF), static_cast<int>(nPos));
    else
        CView::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CQVWinView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (IsUnhandledScrollFrom(pScrollBar, GetVScrollBar()))
        OnScroll(MAKEWORD(0xFF, nSBCode), static_cast<int>(nPos));
    else
        CView::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CQVWinView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // With Ctrl held the message counts as handled and nothing scrolls.
    if (nFlags & MK_CONTROL)
        return TRUE;
    bool bHorizontal = (nFlags & MK_SHIFT) != 0;
    if (HWND under = ::WindowFromPoint(pt)) {
        wchar_t className[32] = L"";
        ::GetClassNameW(under, className, 32);
        // A wheel turned over a horizontal scroll bar scrolls sideways even without Shift. The
        // pointer position is in screen coordinates, as WindowFromPoint needs.
        if (::lstrcmpiW(className, L"ScrollBar") == 0 && !(::GetWindowLongW(under, GWL_STYLE) & SBS_VERT))
            bHorizontal = true;
    }
    // A notch is one line either way; a finer wheel's steps add up to notches.
    if (const int lines = m_wheelNotches.Add(zDelta))
        ScrollLines(bHorizontal, lines);
    return (BOOL)Default();
}

void CQVWinView::OnMButtonDown(UINT nFlags, CPoint)
{
    // The test is for equality, so the wheel window starts only when no other button and neither
    // Shift nor Ctrl is down.
    if (nFlags == MK_MBUTTON)
        CQVWinWheelWnd::Start(this, true, true);
    else
        Default();
}

// ---- Mouse and keys ----

void CQVWinView::OnLButtonDownMsg(UINT, CPoint point)
{
    OnLButtonDown(point);
}

void CQVWinView::OnLButtonDblClkMsg(UINT, CPoint point)
{
    OnLButtonDblClk(point);
}

void CQVWinView::OnLButtonUpMsg(UINT, CPoint point)
{
    OnLButtonUp(point);
}

void CQVWinView::OnRButtonDownMsg(UINT, CPoint point)
{
    OnRButtonDown(point);
}

void CQVWinView::OnMouseMoveMsg(UINT, CPoint point)
{
    const bool bCaptured = ::GetCapture() == m_hWnd;
    if (bCaptured)
        m_bMouseInside = true;
    // A leave notification is delivered once per request, so it is asked for again only after
    // OnMouseLeave has cleared the flag. If the request fails, the flag stays false and the next
    // move tries again.
    if (!m_bMouseInside) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        track.dwHoverTime = static_cast<DWORD>(-1);
        if (::TrackMouseEvent(&track))
            m_bMouseInside = true;
    }
    // A press in the view that is dragged out of it starts a drag.
    if (bCaptured) {
        CPoint screen = point;
        ClientToScreen(&screen);
        // StartDrag returns when the drag is over or was refused, and OnMouseMove still receives
        // the point from before it.
        if (::WindowFromPoint(screen) != m_hWnd)
            StartDrag(point);
    }
    OnMouseMove(point);
    Default();
}

LRESULT CQVWinView::OnMouseLeave(WPARAM, LPARAM)
{
    m_bMouseInside = false;
    return 0;
}

QVKeyInfo CQVWinView::KeyInfo(UINT nChar) const
{
    // GetKeyState is negative while a key is down. It reflects the keyboard as of the message
    // being handled, not the present moment.
    return QVKeyInfo{nChar, ::GetKeyState(VK_SHIFT) < 0, ::GetKeyState(VK_MENU) < 0, ::GetKeyState(VK_CONTROL) < 0};
}

void CQVWinView::OnKeyDownMsg(UINT nChar, UINT, UINT nFlags)
{
    // Both Shift keys arrive as VK_SHIFT; the scan code in the low byte of the flags tells them
    // apart.
    if (nChar == VK_SHIFT && (nFlags & 0xFF) == kLeftShiftScanCode)
        m_bLeftShift = true;
    OnKeyDown(KeyInfo(nChar));
}

void CQVWinView::OnKeyUpMsg(UINT nChar, UINT, UINT nFlags)
{
    if (nChar == VK_SHIFT && (nFlags & 0xFF) == kLeftShiftScanCode)
        m_bLeftShift = false;
    OnKeyUp(KeyInfo(nChar));
}

// ---- Dragging from the view ----

bool CQVWinView::StartDrag(CPoint point)
{
    if (!CanStartDrag())
        return false;
    CQVDragInfo info;
    if (!GetDragInfo(point, info))
        return false;
    CRect rect(0, 0, 0, 0);
    // CreateDragTask may fill in the rectangle, in client coordinates. If it stays empty,
    // DoDragDrop is given null in its place.
    std::unique_ptr<CQVWinSrvrItem> task(CreateDragTask(info, point, rect));
    if (!task)
        return false;
    task->SetDragInfo(info);
    CRect start = rect;
    ClientToScreen(&start);
    const DROPEFFECT effect = task->DoDragDrop(this, rect.IsRectEmpty() ? nullptr : &start, point.x, point.y, 0);
    // The drag item is deleted before the view reacts, so OnDraggedAway runs with no drag item
    // left on the document.
    task.reset();
    // All bits of kDropEffectAcceptedMove must be present; an effect that shares only some of them
    // does not count as dragged away.
    if ((effect & kDropEffectAcceptedMove) == kDropEffectAcceptedMove)
        OnDraggedAway();
    // True means that a drag was run, even if it was cancelled or refused by the target.
    return true;
}

// ---- Dropping on the view ----

const wchar_t* CQVWinView::NextFileName(const wchar_t* pNames, const wchar_t* pEnd, CString& name)
{
    // Walks a list of zero-terminated names closed by an empty one. For "a", "b" and the closing
    // zero, the calls give "a", then "b", then an empty name with null.
    name.Empty();
    if (!pNames || pNames >= pEnd || !*pNames)
        return nullptr;
    const wchar_t* p = pNames;
    while (p < pEnd && *p)
        ++p;
    name = CString(pNames, static_cast<int>(p - pNames));
    // A last name that reaches pEnd without its zero is still delivered, together with null, so a
    // caller must look at the name before stopping.
    return p < pEnd ? p + 1 : nullptr;
}

bool CQVWinView::AcceptDroppedFiles(COleDataObject* pDataObject)
{
    CStringArray names;
    if (!ReadDroppedFileNames(pDataObject, names))
        return false;
    bool bAny = false;
    // The call stands before the ||, so every name is offered even after one has been accepted.
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        bAny = AcceptFileName(names[i]) || bAny;
    return bAny;
}

DROPEFFECT CQVWinView::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // Copy is the starting effect for data from elsewhere; it is withdrawn at the end when nothing
    // takes the data.
    m_dropEffect = DROPEFFECT_COPY;
    CQVDragInfo info;
    if (pDataObject->IsDataAvailable(GetDragInfoFormat()) && ReadDragInfo(pDataObject, info)) {
        CDroppedBlock payload(pDataObject, GetDragObjectFormat());
        if (payload.IsValid()) {
            m_dropEffect = DragEnterObject(point, info, payload.AsPayload()) ? kDropEffectAcceptedMove
                                                                             : DROPEFFECT_MOVE;
            // A copy is only answered, not stored: m_dropEffect keeps the move, so OnDragOver can
            // return to it once Ctrl is released.
            return info.IsCopy() || CtrlInKeyState(dwKeyState) ? DROPEFFECT_COPY : m_dropEffect;
        }
    }
    // Files are taken on entering the view, not on the drop. If no name is accepted, the other
    // formats are still tried.
    if (pDataObject->IsDataAvailable(CF_HDROP) && AcceptDroppedFiles(pDataObject))
        return m_dropEffect;
    bool bTaken = true;
    // Only S_OK counts. Data that could make just a static picture answers OLE_S_STATIC and goes
    // on to the branches below. Once a branch is chosen, its refusal is final and later formats
    // are not tried.
    if (::OleQueryCreateFromData(pDataObject->GetIDataObject(FALSE)) == S_OK) {
        bTaken = DragEnterOleObject(pDataObject);
    } else if (pDataObject->IsDataAvailable(CF_ENHMETAFILE) || pDataObject->IsDataAvailable(CF_METAFILEPICT)) {
        CLIPFORMAT cf = 0;
        for (CLIPFORMAT candidate : {CLIPFORMAT(CF_ENHMETAFILE), CLIPFORMAT(CF_METAFILEPICT)}) {
            STGMEDIUM medium{};
            // The data is fetched once as a trial, since an offered format may still fail to
            // deliver. The enhanced metafile is tried first; if neither arrives, cf stays 0 and
            // the drag is refused.
            if (pDataObject->GetData(candidate, &medium)) {
                ::ReleaseStgMedium(&medium);
                cf = candidate;
                break;
            }
        }
        bTaken = cf != 0 && DragEnterMetafile(pDataObject, cf);
    } else if (const CLIPFORMAT cf = FirstOfferedFormat(pDataObject, {CF_DIB, CF_BITMAP, CF_TIFF})) {
        bTaken = DragEnterBitmap(pDataObject, cf);
    } else if (const CLIPFORMAT cf = FirstOfferedFormat(pDataObject, {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT})) {
        bTaken = DragEnterText(pDataObject, cf);
    } else {
        // DragEnterOther is told of the unknown data, but the effect becomes none whatever it
        // does.
        bTaken = false;
        DragEnterOther(pDataObject);
    }
    if (!bTaken)
        m_dropEffect = DROPEFFECT_NONE;
    return m_dropEffect;
}

DROPEFFECT CQVWinView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CQVDragInfo info;
    const bool bInfo = pDataObject->IsDataAvailable(GetDragObjectFormat()) && ReadDragInfo(pDataObject, info);
    // Called for every move over the view; a null record tells it that the data is not the
    // program's own.
    DragOverObject(bInfo ? &info : nullptr, point);
    return (bInfo && info.IsCopy()) || CtrlInKeyState(dwKeyState) ? DROPEFFECT_COPY : m_dropEffect;
}

void CQVWinView::OnDragLeave()
{
    DragLeaveView();
    m_dropEffect = DROPEFFECT_NONE;
}

BOOL CQVWinView::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    CQVDragInfo info;
    if (pDataObject->IsDataAvailable(GetDragInfoFormat()) && ReadDragInfo(pDataObject, info)) {
        CDroppedBlock payload(pDataObject, GetDragObjectFormat());
        if (payload.IsValid()) {
            // A copy, asked for by either the effect or the record, counts as accepted, as does a
            // full accepted move. A plain DROPEFFECT_MOVE without a copy record passes false
            // unless it contains all the accepted-move bits.
            const bool bAccepted = (dropEffect & DROPEFFECT_COPY) ||
                                   (dropEffect & kDropEffectAcceptedMove) == kDropEffectAcceptedMove ||
                                   info.IsCopy();
            const CQVDragPayload data = payload.AsPayload();
            DropObject(&info, &data, point, bAccepted);
            return TRUE;
        }
    }
    // Without a readable record and payload, DropObject is still called with nulls, and only then
    // does OnDropOther get the data. The drop is reported as done either way.
    DropObject(nullptr, nullptr, point, true);
    OnDropOther(pDataObject);
    return TRUE;
}
