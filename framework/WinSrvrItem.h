#pragma once
// CQVWinSrvrItem: the drag task. An OLE server item of a framework document
// that carries the drag-information record, puts the program's formats into
// the data source of a drag or a clipboard copy, and runs the drag with a
// drag image. It lives for one drag and is deleted by the code that made it.

#include "framework/DragInfo.h"

#include "classlib/ImageList.h"
#include "classlib/OleServerItem.h"

#include <memory>
#include <vector>

class CQVDocument;
class CWnd;

class CQVWinSrvrItem : public CDocObjectServerItem {
    DECLARE_DYNCREATE(CQVWinSrvrItem)
public:
    // For the active document of the active frame of this thread's main
    // window, when that is a framework document; else for none.
    CQVWinSrvrItem();
    explicit CQVWinSrvrItem(CQVDocument* pDocument);
    ~CQVWinSrvrItem() override;     // deletes the drag and icon bitmaps

    virtual CQVDocument* GetQVDocument();
    virtual void SetDragging(BOOL bDragging) { m_bDragging = bDragging; }
    // Runs the drag with the allowed effects 11 and answers the effect of
    // the drop (DROPEFFECT_NONE when cancelled). lpRectStart, in screen
    // coordinates, is where the pointer may move before the drag starts
    // (null: a small square around it); its size is the item's size. The
    // item's drag offset takes the place of x and y.
    virtual DROPEFFECT DoDragDrop(CWnd* pWnd, LPCRECT lpRectStart, int x, int y, DWORD dwFlags);
    virtual void SetAppValue(DWORD dwValue) { m_dwAppValue = dwValue; }
    // A ready drag-image list, shared with the pane that made it.
    virtual void SetDragImageList(std::shared_ptr<CImageList> pList) { m_pDragImageList = std::move(pList); }
    // Takes the bitmap (the item deletes it); FALSE for none.
    virtual BOOL SetDragBitmap(HBITMAP hBitmap);
    // ResetData, then FillItemData, then OfferDelayedFormats.
    virtual void PrepareData();
    // The record's copy into the item's own record.
    virtual void SetDragInfo(const CQVDragInfo& info) { m_dragInfo.CopyFrom(info); }
    virtual void ResetData();
    // Only CF_ENHMETAFILE, rendered on request through RenderEnhMetafile.
    virtual void OfferDelayedFormats();
    virtual void FillItemData(CQVDocument* /*pDocument*/) {}
    // The record, then the icon, then the object payload.
    virtual void FillDataSource(COleDataSource* pDataSource);
    // Runs first in DoDragDrop, with its flags.
    virtual void OnBeforeDrag(DWORD /*dwFlags*/) {}
    // Rendering of the standard formats; none is rendered here.
    virtual BOOL RenderEnhMetafile(LPFORMATETC /*lpFormatEtc*/, LPSTGMEDIUM /*lpStgMedium*/) { return FALSE; }
    virtual BOOL RenderText(LPFORMATETC /*lpFormatEtc*/, LPSTGMEDIUM /*lpStgMedium*/) { return FALSE; }
    virtual BOOL RenderBitmap(LPFORMATETC /*lpFormatEtc*/, LPSTGMEDIUM /*lpStgMedium*/) { return FALSE; }
    virtual BOOL RenderUnicodeText(LPFORMATETC /*lpFormatEtc*/, LPSTGMEDIUM /*lpStgMedium*/) { return FALSE; }
    // The application adds the object-format payload here.
    virtual void FillObjectData(COleDataSource* /*pDataSource*/) {}
    // The icon values and pixels, when an icon bitmap is held; the bitmap
    // is deleted and the values cleared afterwards.
    virtual void FillIconData(COleDataSource* pDataSource);

    // Takes hBitmap as the icon bitmap with its three values; pixels must
    // hold the b x c pixel bytes that go with them. FALSE, taking nothing,
    // for no bitmap or too few pixels.
    BOOL SetIconData(HBITMAP hBitmap, DWORD a, DWORD b, DWORD c, std::vector<BYTE> pixels);
    void SetDragOffset(CPoint offset) { m_ptDragOffset = offset; }

    BOOL IsDragging() const { return m_bDragging; }
    const CQVDragInfo& GetDragInfo() const { return m_dragInfo; }
    DWORD GetAppValue() const { return m_dwAppValue; }
    HBITMAP GetDragBitmap() const { return m_hDragBitmap; }
    const CRect& GetStartRect() const { return m_rectStartDrag; }
    // The data source of the drag that is running, or null.
    COleDataSource* GetLastDataSource() const { return m_pLastDataSource; }

    // A new data source (the caller's: one reference) with the record, icon
    // and payload, then the class library's item formats.
    COleDataSource* OnGetClipboardData(BOOL bIncludeLink, LPPOINT lpOffset, LPSIZE lpSize) override;
    // The class library's rendering first, then the Render operations.
    BOOL OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium) override;
    // Nothing of its own to draw.
    BOOL OnDraw(CDC* pDC, CSize& rSize) override;
    // The verbs from open (-2) to primary+1 show the document.
    void OnDoVerb(LONG iVerb) override;

protected:
    void DeleteIconBitmap();

    BOOL m_bDragging = FALSE;
    CQVDragInfo m_dragInfo;
    HBITMAP m_hIconBitmap = nullptr;    // owned
    DWORD m_iconValues[3] = {0, 0, 0};
    std::vector<BYTE> m_iconPixels;
    CString m_strText;
    DWORD m_dwAppValue = 0;
    CPoint m_ptDragOffset{0, 0};
    CRect m_rectStartDrag{0, 0, 0, 0};
    COleDataSource* m_pLastDataSource = nullptr;    // not owned: the running drag's
    HBITMAP m_hDragBitmap = nullptr;    // owned
    std::shared_ptr<CImageList> m_pDragImageList;
};
