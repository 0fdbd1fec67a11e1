/*
 * Supplies the default answers of an OLE item in a container document: it refuses verbs,
 * activation and moves, and its position is empty. A change notification marks the document
 * modified. Of its own state, only the draw aspect goes through the archive, after the base class
 * data.
 */
#include "classlib/OleClientItem.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"

IMPLEMENT_DYNAMIC(COleClientItem, CDocItem)

COleClientItem::COleClientItem(COleDocument* pContainerDoc)
{
    if (pContainerDoc)
        pContainerDoc->AddItem(this);
}

BOOL COleClientItem::GetExtent(LPSIZE lpSize, DVASPECT nDrawAspect)
{
    if (!m_lpObject || !lpSize)
        return FALSE;
    SIZEL size{};
    // An aspect of -1 means the item's own. The result lands in a local first, so a failed call
    // leaves lpSize untouched.
    if (FAILED(m_lpObject->GetExtent(nDrawAspect == (DVASPECT)-1 ? m_nDrawAspect : nDrawAspect, &size)))
        return FALSE;
    lpSize->cx = size.cx;
    lpSize->cy = size.cy;
    return TRUE;
}

void COleClientItem::OnChange(OLE_NOTIFICATION, DWORD)
{
    if (m_pDocument)
        m_pDocument->SetModifiedFlag();
}

void COleClientItem::OnGetItemPosition(CRect& rPosition)
{
    rPosition.SetRectEmpty();
}

BOOL COleClientItem::OnChangeItemPosition(const CRect&)
{
    return FALSE;   // never active in place
}

void COleClientItem::OnActivate()
{
}

void COleClientItem::OnDeactivateUI(BOOL)
{
}

BOOL COleClientItem::CanActivate()
{
    return FALSE;
}

BOOL COleClientItem::DoVerb(LONG, CView*, LPMSG)
{
    return FALSE;   // no object to run a verb on
}

void COleClientItem::Close(OLECLOSE)
{
}

void COleClientItem::Serialize(CArchive& ar)
{
    CDocItem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (DWORD)m_nDrawAspect;
        return;
    }
    DWORD aspect = 0;
    ar >> aspect;
    // Just the single aspects 1, 2, 4 and 8 pass; a combination such as 3 throws before
    // m_nDrawAspect is changed.
    if (aspect != DVASPECT_CONTENT && aspect != DVASPECT_THUMBNAIL && aspect != DVASPECT_ICON &&
        aspect != DVASPECT_DOCPRINT)
        AfxThrowArchiveException(CArchiveException::genericException);
    m_nDrawAspect = (DVASPECT)aspect;
}
