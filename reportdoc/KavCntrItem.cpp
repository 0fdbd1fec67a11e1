/*
 * Connects an embedded OLE item to its document and view: a change redraws all views, the position
 * comes from the item's extent, and activation closes another item active in the same view.
 * FindItemView supplies the view: CanActivate refuses without one, and OnActivate uses it to look
 * for the other item.
 */
#include "reportdoc/KavCntrItem.h"

#include "classlib/DC.h"
#include "classlib/View.h"
#include "reportdoc/KavDocument.h"

IMPLEMENT_SERIAL(CKavCntrItem, COleClientItem, 0)

namespace {

constexpr int kItemOffset = 10;
constexpr int kDefaultItemSize = 200;
// HIMETRIC units are hundredths of a millimetre: an extent of 5080 at 96 pixels per inch becomes
// 192 pixels.
constexpr int kHimetricPerInch = 2540;

}  // namespace

CKavCntrItem::CKavCntrItem(CKavDocument* pContainer) : COleClientItem(pContainer)
{
}

void CKavCntrItem::OnChange(OLE_NOTIFICATION nCode, DWORD dwParam)
{
    COleClientItem::OnChange(nCode, dwParam);
    if (COleDocument* pDoc = GetDocument())
        pDoc->UpdateAllViews(nullptr);
}

void CKavCntrItem::OnGetItemPosition(CRect& rPosition)
{
    // Stays empty if the extent is known but no view window exists to supply the resolution.
    rPosition.SetRectEmpty();
    SIZE extent = {0, 0};
    if (!GetExtent(&extent, m_nDrawAspect)) {
        rPosition.SetRect(kItemOffset, kItemOffset, kItemOffset + kDefaultItemSize, kItemOffset + kDefaultItemSize);
        return;
    }
    CView* pView = GetActiveView();
    if (!pView || !pView->GetSafeHwnd())
        return;
    CClientDC dc(pView);
    const int width = ::MulDiv(extent.cx, dc.GetDeviceCaps(LOGPIXELSX), kHimetricPerInch);
    const int height = ::MulDiv(extent.cy, dc.GetDeviceCaps(LOGPIXELSY), kHimetricPerInch);
    rPosition.SetRect(kItemOffset, kItemOffset, kItemOffset + width, kItemOffset + height);
}

BOOL CKavCntrItem::OnChangeItemPosition(const CRect& rectPos)
{
    return COleClientItem::OnChangeItemPosition(rectPos);
}

void CKavCntrItem::OnActivate()
{
    // One item in place per view: another one is closed first.
    COleDocument* pDoc = GetDocument();
    CView* pView = FindItemView();
    if (pDoc && pView) {
        COleClientItem* pOther = pDoc->GetInPlaceActiveItem(pView);
        if (pOther && pOther != this)
            pOther->Close();
    }
    COleClientItem::OnActivate();
}

void CKavCntrItem::OnDeactivateUI(BOOL bUndoable)
{
    COleClientItem::OnDeactivateUI(bUndoable);
    // An inside-out object can stay active in place after losing its tools, so it is hidden as
    // well.
    DWORD status = 0;
    if (m_lpObject && SUCCEEDED(m_lpObject->GetMiscStatus(m_nDrawAspect, &status)) && (status & OLEMISC_INSIDEOUT))
        DoVerb(OLEIVERB_HIDE, nullptr);
}

BOOL CKavCntrItem::CanActivate()
{
    auto* pDoc = dynamic_cast<COleServerDoc*>(GetDocument());
    // A document that is itself active in place inside another container takes no nested
    // activation.
    if (!pDoc || pDoc->IsInPlaceActive())
        return FALSE;
    if (m_nDrawAspect == DVASPECT_ICON)
        return FALSE;
    return FindItemView() != nullptr;
}

CView* CKavCntrItem::FindItemView() const
{
    COleDocument* pDoc = GetDocument();
    if (!pDoc)
        return nullptr;
    if (CView* pView = GetActiveView())
        return pView;
    // Climbs from the focus window through its parents. Only windows that already have a permanent
    // CWnd object can match; none is created.
    for (HWND hWnd = ::GetFocus(); hWnd; hWnd = ::GetParent(hWnd)) {
        auto* pView = dynamic_cast<CView*>(CWnd::FromHandlePermanent(hWnd));
        if (pView && pView->GetDocument() == pDoc)
            return pView;
    }
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos ? pDoc->GetNextView(pos) : nullptr;
}

void CKavCntrItem::Serialize(CArchive& ar)
{
    COleClientItem::Serialize(ar);
}
