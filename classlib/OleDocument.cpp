/*
 * Keeps a document's items in one owning list and keeps each item's back pointer in step with it.
 * AddItem and RemoveItem change both sides together, and the destructors of item and document each
 * undo the link, whichever goes first. The GetNext methods walk the list through a caller-held
 * position, while the server document also remembers one of its items as the embedded one.
 */
#include "classlib/OleDocument.h"

#include "classlib/Archive.h"
#include "classlib/FrameWnd.h"
#include "classlib/OleClientItem.h"
#include "classlib/OleServerItem.h"
#include "classlib/View.h"

IMPLEMENT_SERIAL(CDocItem, CCmdTarget, 1)
IMPLEMENT_DYNAMIC(COleDocument, CDocument)
IMPLEMENT_DYNAMIC(COleLinkingDoc, COleDocument)
IMPLEMENT_DYNAMIC(COleServerDoc, COleLinkingDoc)

CDocItem::~CDocItem()
{
    // RemoveItem is virtual, so a server document also forgets the item if it was the embedded
    // one.
    if (m_pDocument)
        m_pDocument->RemoveItem(this);
}

BEGIN_MESSAGE_MAP(COleDocument, CDocument)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_LINK, OnUpdatePasteLinkMenu)
    ON_UPDATE_COMMAND_UI(ID_OLE_EDIT_LINKS, OnUpdateEditLinksMenu)
    ON_UPDATE_COMMAND_UI(ID_OLE_EDIT_CONVERT, OnUpdateObjectVerbMenu)
    ON_UPDATE_COMMAND_UI_RANGE(ID_OLE_VERB_FIRST, ID_OLE_VERB_LAST, OnUpdateObjectVerbMenu)
END_MESSAGE_MAP()

COleDocument::~COleDocument()
{
    while (!m_docItemList.IsEmpty()) {
        CDocItem* pItem = static_cast<CDocItem*>(m_docItemList.RemoveHead());
        // Cleared before the delete, or the item's destructor would call RemoveItem on a document
        // that is already being destroyed.
        pItem->m_pDocument = nullptr;
        delete pItem;
    }
}

void COleDocument::AddItem(CDocItem* pItem)
{
    if (!pItem || pItem->m_pDocument == this)
        return;
    // The item leaves its old document first, so that two lists cannot both own and delete it.
    if (pItem->m_pDocument)
        pItem->m_pDocument->RemoveItem(pItem);
    m_docItemList.AddTail(pItem);
    pItem->m_pDocument = this;
}

void COleDocument::RemoveItem(CDocItem* pItem)
{
    // An item that is not in the list is ignored. One that is found is only unlinked, and the
    // caller then owns it.
    if (POSITION pos = m_docItemList.Find(pItem)) {
        m_docItemList.RemoveAt(pos);
        pItem->m_pDocument = nullptr;
    }
}

CDocItem* COleDocument::GetNextItem(POSITION& rPosition) const
{
    return rPosition ? static_cast<CDocItem*>(m_docItemList.GetNext(rPosition)) : nullptr;
}

COleClientItem* COleDocument::GetNextClientItem(POSITION& rPosition) const
{
    while (rPosition) {
        // Each step moves rPosition on. With a server item, a client item and another server item,
        // the first call returns the client item and the second returns null.
        if (auto* pItem = DYNAMIC_DOWNCAST(COleClientItem, GetNextItem(rPosition)))
            return pItem;
    }
    return nullptr;
}

COleServerItem* COleDocument::GetNextServerItem(POSITION& rPosition) const
{
    while (rPosition) {
        if (auto* pItem = DYNAMIC_DOWNCAST(COleServerItem, GetNextItem(rPosition)))
            return pItem;
    }
    return nullptr;
}

BOOL COleDocument::HasBlankItems() const
{
    for (POSITION pos = GetStartPosition(); pos;) {
        if (GetNextItem(pos)->IsBlank())
            return TRUE;
    }
    return FALSE;
}

COleClientItem* COleDocument::GetInPlaceActiveItem(CWnd*)
{
    return nullptr;
}

COleClientItem* COleDocument::GetPrimarySelectedItem(CView*)
{
    return nullptr;
}

void COleDocument::OnCloseDocument()
{
    // Items that stand for the document go before it does.
    for (POSITION pos = GetStartPosition(); pos;) {
        // pos has moved on before Close runs, so the item may leave the list while closing.
        if (COleClientItem* pItem = GetNextClientItem(pos))
            pItem->Close();
    }
    CDocument::OnCloseDocument();
}

void COleDocument::OnUpdatePasteLinkMenu(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void COleDocument::OnUpdateEditLinksMenu(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void COleDocument::OnUpdateObjectVerbMenu(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

// ---- Server documents ----

COleServerItem* COleServerDoc::OnGetEmbeddedItem()
{
    return nullptr;
}

COleServerItem* COleServerDoc::GetEmbeddedItem()
{
    // A null result is not remembered: the next call asks OnGetEmbeddedItem again.
    if (!m_pEmbeddedItem) {
        m_pEmbeddedItem = OnGetEmbeddedItem();
        // An item made for another document is not this one's.
        if (m_pEmbeddedItem && m_pEmbeddedItem->GetDocument() != this)
            m_pEmbeddedItem = nullptr;
    }
    return m_pEmbeddedItem;
}

void COleServerDoc::RemoveItem(CDocItem* pItem)
{
    // Forgotten here so that GetEmbeddedItem cannot return an item the document no longer owns.
    if (pItem == m_pEmbeddedItem)
        m_pEmbeddedItem = nullptr;
    COleLinkingDoc::RemoveItem(pItem);
}

COleClientItem* COleServerDoc::GetInPlaceActiveItem(CWnd*)
{
    return nullptr;
}

void COleServerDoc::OnShowDocument(BOOL bShow)
{
    if (!bShow)
        return;
    // Without a view, or a frame around it, nothing is activated.
    POSITION pos = GetFirstViewPosition();
    CView* pView = pos ? GetNextView(pos) : nullptr;
    if (CFrameWnd* pFrame = pView ? pView->GetParentFrame() : nullptr) {
        pFrame->ActivateFrame();
        if (CFrameWnd* pTop = pFrame->GetTopLevelFrame(); pTop && pTop != pFrame)
            pTop->ActivateFrame();
    }
}
