#pragma once
// CQVWinView: the class-library view of the framework. It turns window
// messages into the operations of CQVAbstractView, keeps the region of the
// last paint, draws through GDI+, and is an OLE drop target that sorts what
// is dragged over it by format.

#include "framework/AbstractView.h"

#include "classlib/OleDropTarget.h"
#include "classlib/View.h"

class CPreviewView;
class CStringArray;
struct CPrintInfo;

class CQVWinView : public CView, public CQVAbstractView {
    DECLARE_DYNCREATE(CQVWinView)
public:
    CQVWinView();
    ~CQVWinView() override;

    // The window classes have handlers of these names too; calls here mean
    // the view's operations.
    using CQVAbstractView::OnKeyDown;
    using CQVAbstractView::OnKeyUp;
    using CQVAbstractView::OnLButtonDblClk;
    using CQVAbstractView::OnLButtonDown;
    using CQVAbstractView::OnLButtonUp;
    using CQVAbstractView::OnMouseMove;
    using CQVAbstractView::OnRButtonDown;
    using CQVAbstractView::OnSize;

    // Starts the drag of this view's data from point; false when none started.
    virtual bool StartDrag(CPoint point);
    // The name at pNames and the position after its terminator (null at
    // the empty name that ends the list, or at pEnd).
    virtual const wchar_t* NextFileName(const wchar_t* pNames, const wchar_t* pEnd, CString& name);
    // A drop of data that is not application data.
    virtual void OnDropOther(COleDataObject* /*pDataObject*/) {}
    // Each dropped file name goes to AcceptFileName; whether any was accepted.
    virtual bool AcceptDroppedFiles(COleDataObject* pDataObject);
    virtual bool DragEnterBitmap(COleDataObject* /*pDataObject*/, CLIPFORMAT /*cfFormat*/) { return true; }
    virtual bool DragEnterText(COleDataObject* /*pDataObject*/, CLIPFORMAT /*cfFormat*/) { return false; }
    virtual bool DragEnterOleObject(COleDataObject* /*pDataObject*/) { return false; }
    virtual bool DragEnterMetafile(COleDataObject* /*pDataObject*/, CLIPFORMAT /*cfFormat*/) { return false; }
    virtual bool DragEnterOther(COleDataObject* /*pDataObject*/) { return false; }

    CQVDocument* GetQVDocument() override;
    bool CanDraw() override { return true; }
    // OnResize, then the scroll bars start again for the new size.
    void OnSize(UINT nType, int cx, int cy) override;
    void ScrollWindowArea(const CRect& rect, int dx, int dy) override;
    bool GetRegionRects(std::vector<DoubleRect>& rects, DoubleRect& bounds) override;
    HRGN GetUpdateRegion() override { return m_paintRegion; }
    // The framework views draw through Draw and the drawing interface.
    void OnDraw(CDC* pDC) override;

    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave() override;
    // Always TRUE.
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;

    // ---- Printing: the document's print interface decides about pages,
    // PreparePrintPage, PrintPage and EndPrintPage draw them ----
    // The print interface sets the range before the print dialog.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // The class library's end of preview, then the application's bars back.
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;
    // The document's print interface, or the framework's defaults for a
    // document without one (start page 1, one page, every page drawn).
    CQVPrintIFace& GetPrintIFaceOrDefault();

    DROPEFFECT GetDropEffect() const { return m_dropEffect; }
    COleDropTarget& GetDropTarget() { return m_dropTarget; }
    bool IsMouseInside() const { return m_bMouseInside; }

protected:
    // What the next wheel message adds to make whole notches.
    CQVWheelNotches m_wheelNotches;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnPaint();
    afx_msg void OnWmSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDownMsg(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClkMsg(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUpMsg(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDownMsg(UINT nFlags, CPoint point);
    afx_msg void OnMouseMoveMsg(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg void OnKeyDownMsg(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUpMsg(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    // Print preview with the application's bars hidden and status panes
    // emptied while it shows.
    afx_msg void OnFilePrintPreview();
    afx_msg void OnUpdateFilePrintPreview(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    QVKeyInfo KeyInfo(UINT nChar) const;
    // The bar's message, when it came from pBar and the bar did not take it.
    bool IsUnhandledScrollFrom(CScrollBar* pScrollBar, CScrollBar* pBar);

    HRGN m_paintRegion = nullptr;   // owned
    COleDropTarget m_dropTarget;
    DROPEFFECT m_dropEffect = DROPEFFECT_NONE;
    bool m_bMouseInside = false;
};
