#pragma once
// The OLE document classes, thin: this program never embeds, links or
// selects an OLE item, so the documents keep a list of items, answer every
// in-place and selection query with "none" and disable the OLE editing
// commands. CDocItem is an item of such a document.

#include "classlib/Document.h"

class COleClientItem;
class COleServerItem;
class CView;
class CWnd;

class COleDocument;

class CDocItem : public CCmdTarget {
    DECLARE_SERIAL(CDocItem)
public:
    CDocItem() = default;
    ~CDocItem() override;   // leaves its document

    COleDocument* GetDocument() const { return m_pDocument; }
    // A blank item has no content worth storing.
    virtual BOOL IsBlank() const { return FALSE; }

protected:
    COleDocument* m_pDocument = nullptr;    // not owned; set by COleDocument::AddItem

    friend class COleDocument;
};

class COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
public:
    COleDocument() = default;
    ~COleDocument() override;   // deletes the items it still holds

    // The document owns an added item until RemoveItem gives it back.
    virtual void AddItem(CDocItem* pItem);
    virtual void RemoveItem(CDocItem* pItem);
    POSITION GetStartPosition() const { return m_docItemList.GetHeadPosition(); }
    virtual CDocItem* GetNextItem(POSITION& rPosition) const;
    // The next item of that kind, skipping the others; null at the end.
    virtual COleClientItem* GetNextClientItem(POSITION& rPosition) const;
    virtual COleServerItem* GetNextServerItem(POSITION& rPosition) const;
    BOOL HasBlankItems() const;

    // Nothing is ever active in place or selected.
    virtual COleClientItem* GetInPlaceActiveItem(CWnd* pWnd);
    virtual COleClientItem* GetPrimarySelectedItem(CView* pView);
    // Whether this document is a server's document active in place elsewhere.
    virtual BOOL IsInPlaceActive() const { return FALSE; }

    void OnCloseDocument() override;

protected:
    // Paste Link, Edit Links, Convert and the object verbs: none applies to
    // a document without OLE items, so each is disabled.
    afx_msg void OnUpdatePasteLinkMenu(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditLinksMenu(CCmdUI* pCmdUI);
    afx_msg void OnUpdateObjectVerbMenu(CCmdUI* pCmdUI);

    CPtrList m_docItemList;     // items owned

    DECLARE_MESSAGE_MAP()
};

// A document that could be the source of links; this program registers no
// class for that, so it only keeps the type.
class COleLinkingDoc : public COleDocument {
    DECLARE_DYNAMIC(COleLinkingDoc)
public:
    COleLinkingDoc() = default;
};

// A server document: it makes its embedded item on request and is never
// embedded or active in place itself.
class COleServerDoc : public COleLinkingDoc {
    DECLARE_DYNAMIC(COleServerDoc)
public:
    COleServerDoc() = default;

    // Made by OnGetEmbeddedItem on the first call; the document owns it.
    COleServerItem* GetEmbeddedItem();
    BOOL IsEmbedded() const { return m_bEmbedded; }
    BOOL IsInPlaceActive() const override { return FALSE; }
    COleClientItem* GetInPlaceActiveItem(CWnd* pWnd) override;

    // Show: the document's first frame is activated; hide: only an embedded
    // document's frames would hide, so nothing happens here.
    virtual void OnShowDocument(BOOL bShow);

    void RemoveItem(CDocItem* pItem) override;

protected:
    // The item that stands for the whole document: a new item of this
    // document (it adds itself), or null for none.
    virtual COleServerItem* OnGetEmbeddedItem();

    COleServerItem* m_pEmbeddedItem = nullptr;  // one of the document's items
};
