#pragma once
// CView: a child window of a frame that shows a document. It draws through
// OnDraw, hears of document changes in OnUpdate and passes commands it does
// not handle on to its document. The printing and OLE drag-and-drop hooks
// are declared here; the printing and OLE layers give them their behaviour.

#include "classlib/CreateContext.h"
#include "classlib/Wnd.h"

#include <ole2.h>

// The DROPEFFECT_* flags of a drag (the same typedef may appear in the OLE layer).
typedef DWORD DROPEFFECT;

class CDocument;
class COleDataObject;
class CPreviewView;
struct CPrintInfo;
struct CPrintPreviewState;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return CWnd::GetParentFrame(); }

    virtual BOOL IsSelected(const CObject* pDocItem) const;
    virtual void OnInitialUpdate();
    // Repaints the whole view by default.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);

    // ---- Printing (given their behaviour by the printing layer) ----
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);
    // The print dialog, or the printer defaults when printing directly or
    // previewing; FALSE when cancelled or when there is no printer.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // The print loop (ViewPrint.cpp); ID_FILE_PRINT_DIRECT prints without the dialog.
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    // Takes the main frame over with a pPreviewViewClass view that previews
    // pPrintView, under the dialog bar nIDResource. pState becomes the
    // preview's on success; FALSE leaves it to the caller.
    BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                        CPrintPreviewState* pState);

    // ---- OLE drop target (used by the OLE layer's COleDropTarget) ----
    virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave();
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // (DROPEFFECT)-1 leaves the drop to OnDrop.
    virtual DROPEFFECT OnDropEx(COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                CPoint point);
    virtual DROPEFFECT OnDragScroll(DWORD dwKeyState, CPoint point);

    // The view first, then its document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void PostNcDestroy() override;   // views delete themselves

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

    CDocument* m_pDocument = nullptr;  // not owned

    friend class CDocument;
    DECLARE_MESSAGE_MAP()
};
