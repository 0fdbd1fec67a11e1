#pragma once
// COleClientItem: an OLE object embedded in a document. This program never
// creates one: the class gives its derived items the notifications and
// queries to override, each answering as for an empty item that is never
// active in place.

#include "classlib/Geometry.h"
#include "classlib/OleDocument.h"

#include <ole2.h>

class CView;

enum OLE_NOTIFICATION {
    OLE_CHANGED,
    OLE_SAVED,
    OLE_CLOSED,
    OLE_RENAMED,
    OLE_CHANGED_STATE,
    OLE_CHANGED_ASPECT,
};

class COleClientItem : public CDocItem {
    DECLARE_DYNAMIC(COleClientItem)
public:
    enum ItemState { emptyState, loadedState, openState, activeState, activeUIState };

    // The item joins pContainerDoc when one is given.
    explicit COleClientItem(COleDocument* pContainerDoc = nullptr);

    COleDocument* GetDocument() const { return m_pDocument; }
    UINT GetItemState() const { return emptyState; }
    BOOL IsInPlaceActive() const { return FALSE; }
    CView* GetActiveView() const { return nullptr; }
    // The object's extent in HIMETRIC in the aspect (-1: the draw aspect);
    // FALSE for an empty item.
    BOOL GetExtent(LPSIZE lpSize, DVASPECT nDrawAspect = (DVASPECT)-1);

    // The object changed: the document is marked modified.
    virtual void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam);
    virtual void OnGetItemPosition(CRect& rPosition);
    virtual BOOL OnChangeItemPosition(const CRect& rectPos);
    virtual void OnActivate();
    virtual void OnDeactivateUI(BOOL bUndoable);
    virtual BOOL CanActivate();
    virtual BOOL DoVerb(LONG nVerb, CView* pView, LPMSG lpMsg = nullptr);
    virtual void Close(OLECLOSE dwCloseOption = OLECLOSE_SAVEIFDIRTY);

    // The draw aspect, the only state an empty item has.
    void Serialize(CArchive& ar) override;

    DVASPECT m_nDrawAspect = DVASPECT_CONTENT;
    LPOLEOBJECT m_lpObject = nullptr;   // not owned; null: no object is loaded
};
