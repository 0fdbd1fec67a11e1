#pragma once
// COleServerItem: the data of a server document, or of a part of it, as the
// clipboard and drags offer it. Its own data source offers the item's
// picture, a metafile drawn by OnDraw on request; GetClipboardData adds the
// item's formats and an object descriptor to another data source.
// CDocObjectServerItem: the same for a document object, shown, opened and
// hidden by its verbs.

#include "classlib/Geometry.h"
#include "classlib/OleDataSource.h"
#include "classlib/OleDocument.h"

class CDC;

class COleServerItem : public CDocItem {
    DECLARE_DYNAMIC(COleServerItem)
public:
    // The item joins the document. With bAutoDelete the document deletes it
    // with itself.
    COleServerItem(COleServerDoc* pServerDoc, BOOL bAutoDelete);
    ~COleServerItem() override;

    COleServerDoc* GetDocument() const;
    // The item's own data source: its offers render through the item.
    COleDataSource* GetDataSource() { return &m_dataSource; }
    BOOL IsLinkedItem() const { return FALSE; }
    BOOL IsConnected() const { return FALSE; }

    // A new data source with the item's formats (caller owns it: one
    // reference). The item's delayed formats are rendered into it at once, so
    // that it does not need the item later.
    virtual COleDataSource* OnGetClipboardData(BOOL bIncludeLink, LPPOINT lpOffset, LPSIZE lpSize);
    // Adds the object descriptor (lpOffset and lpSize in pixels, or the
    // item's extent) and the item's own formats. No link: links need a
    // registered class, which this program has not.
    void GetClipboardData(COleDataSource* pDataSource, BOOL bIncludeLink = FALSE, LPPOINT lpOffset = nullptr,
                          LPSIZE lpSize = nullptr);
    // The item's own formats, rendered now.
    virtual void AddOtherClipboardData(COleDataSource* pDataSource);
    // Raises COleException when the clipboard refuses.
    void CopyToClipboard(BOOL bIncludeLink = FALSE);
    // A drag of the item's data; lpItemRect and ptOffset in the view's
    // pixels (the pointer's offset into the item).
    DROPEFFECT DoDragDrop(LPCRECT lpItemRect, CPoint ptOffset, BOOL bIncludeLink = FALSE,
                          DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE, LPCRECT lpRectStartDrag = nullptr);

    // Rendering of the item's delayed formats: a metafile picture is drawn
    // with OnDraw; other formats go to OnRenderGlobalData and
    // OnRenderFileData as in a data source.
    virtual BOOL OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium);
    virtual BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal);
    virtual BOOL OnRenderFileData(LPFORMATETC lpFormatEtc, CFile* pFile);
    virtual BOOL OnSetData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium, BOOL bRelease);

    // Draws the item into a metafile DC (mapping mode and window of its own
    // choosing). rSize comes as the item's extent in HIMETRIC units and may
    // be changed to the extent drawn.
    virtual BOOL OnDraw(CDC* pDC, CSize& rSize) = 0;
    // Other aspects than the content are not drawn.
    virtual BOOL OnDrawEx(CDC* pDC, DVASPECT nDrawAspect, CSize& rSize);
    // The extent in HIMETRIC units; FALSE when the item has none for the aspect.
    virtual BOOL OnGetExtent(DVASPECT nDrawAspect, CSize& rSize);

    // Verbs: primary, show and open show the document; hide hides it.
    virtual void OnDoVerb(LONG iVerb);
    virtual void OnShow();
    virtual void OnOpen();
    virtual void OnHide();

    BOOL m_bAutoDelete;

protected:
    // The picture as a METAFILEPICT medium, drawn now.
    BOOL GetMetafileData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium);
    // An OBJECTDESCRIPTOR block with the item's size and the pointer's offset.
    HGLOBAL GetObjectDescriptorData(LPPOINT lpOffset, LPSIZE lpSize);

private:
    // The item's data source: its rendering is the item's.
    class CItemDataSource : public COleDataSource {
    public:
        explicit CItemDataSource(COleServerItem* pItem) : m_pItem(pItem) {}
        BOOL OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium) override;
        BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal) override;
        BOOL OnRenderFileData(LPFORMATETC lpFormatEtc, CFile* pFile) override;
        BOOL OnSetData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium, BOOL bRelease) override;
        // The data source's own rendering, for the item's default.
        BOOL RenderAsDataSource(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium)
        { return COleDataSource::OnRenderData(lpFormatEtc, lpStgMedium); }

    private:
        COleServerItem* m_pItem;    // not owned: the item this is part of
    };
    CItemDataSource m_dataSource;
};

class CDocObjectServerItem : public COleServerItem {
    DECLARE_DYNAMIC(CDocObjectServerItem)
public:
    // No document object is ever active in place here: its verbs show,
    // open and hide the document as any server item's do.
    CDocObjectServerItem(COleServerDoc* pServerDoc, BOOL bAutoDelete);
};

// The registered "Object Descriptor" clipboard format.
CLIPFORMAT AfxObjectDescriptorFormat();
