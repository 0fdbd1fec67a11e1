#pragma once
// An OLE object embedded in a report document: the class library's client
// item with one in-place item per view, the inside-out objects hidden again
// when their interface goes, and a default place for an object whose size
// is unknown.

#include "classlib/OleClientItem.h"

class CKavDocument;

class CKavCntrItem : public COleClientItem {
    DECLARE_SERIAL(CKavCntrItem)
public:
    // The item joins pContainer when one is given.
    explicit CKavCntrItem(CKavDocument* pContainer = nullptr);

    void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam) override;
    // (10, 10) plus the object's extent in the device units of its view;
    // (10, 10, 210, 210) when the extent is unknown.
    void OnGetItemPosition(CRect& rPosition) override;
    BOOL OnChangeItemPosition(const CRect& rectPos) override;
    void OnActivate() override;
    void OnDeactivateUI(BOOL bUndoable) override;
    BOOL CanActivate() override;
    void Serialize(CArchive& ar) override;

protected:
    // The view the item would activate in: its own, the focused view of its
    // document, else the document's first view; null when there is none.
    CView* FindItemView() const;
};
