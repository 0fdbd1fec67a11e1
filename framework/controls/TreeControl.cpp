/*
 * Gives callers one tree interface that works whether or not a tree exists behind it. Attach and
 * Create obtain an implementation from the controls factory, and the other methods fetch it
 * through Tree() and pass the call on, or answer with a neutral value when there is none. The only
 * state kept here is the flag for a label edit that is just ending. The split variant also finds
 * the window object behind the implementation, for use as a layout pane.
 */
#include "framework/controls/TreeControl.h"

#include "framework/controls/ControlsFactory.h"
#include "framework/controls/CtrlImpWin.h"

#include "classlib/Wnd.h"

void CQVTreeControl::Attach(HWND hWnd)
{
    Detach();
    SetImp(GetControlsFactory()->CreateTreeImp(hWnd));
    // The factory may give no tree for this window; the control then stays usable but empty.
    if (CQVTreeCtrlImp* tree = Tree())
        tree->InitImp();
}

bool CQVTreeControl::Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    SetImp(GetControlsFactory()->CreateTreeWindow(exStyle, style, rect, parent, id));
    return Tree() != nullptr;
}

int CQVTreeControl::ReservedTreeQuery()
{
    return Tree() ? Tree()->ReservedTreeQuery() : 0;
}

HTREEITEM CQVTreeControl::InsertItem(const wchar_t* text, HTREEITEM parent, HTREEITEM insertAfter)
{
    return Tree() ? Tree()->InsertItem(text, parent, insertAfter) : nullptr;
}

HTREEITEM CQVTreeControl::InsertItem(const wchar_t* text, HTREEITEM parent, HTREEITEM insertAfter,
                                     CQVDBItemUserData* data, bool expanded)
{
    if (!Tree()) {
        // The caller has handed data over with this call, so it is deleted here when no tree can
        // take it; the caller must not use or delete it afterwards.
        delete data;
        return nullptr;
    }
    return Tree()->InsertItemWithData(text, parent, insertAfter, data, expanded);
}

void CQVTreeControl::BeginFill()
{
    // No record of the fill is kept here. The implementation must stay the same until EndFill, or
    // the closing call would reach a tree that never began one.
    if (Tree())
        Tree()->BeginFill();
}

void CQVTreeControl::EndFill()
{
    if (Tree())
        Tree()->EndFill();
}

CString CQVTreeControl::GetItemText(HTREEITEM item) const
{
    return Tree() ? Tree()->GetItemText(item) : CString();
}

bool CQVTreeControl::SetItemText(HTREEITEM item, const wchar_t* text)
{
    return Tree() && Tree()->SetItemText(item, text);
}

bool CQVTreeControl::DeleteItem(HTREEITEM item)
{
    return Tree() && Tree()->DeleteItem(item);
}

bool CQVTreeControl::DeleteAllItems()
{
    return Tree() && Tree()->DeleteAllItems();
}

bool CQVTreeControl::SelectItemByText(const wchar_t* text)
{
    return Tree() && Tree()->SelectItemByText(text);
}

bool CQVTreeControl::SelectItem(HTREEITEM item)
{
    return Tree() && Tree()->SelectItem(item);
}

void CQVTreeControl::ReservedTreeOp()
{
    if (Tree())
        Tree()->ReservedTreeOp();
}

HTREEITEM CQVTreeControl::HitTest(int x, int y, UINT* flags) const
{
    // Without a tree, flags is not written, so look at the returned item before reading it.
    return Tree() ? Tree()->HitTest(x, y, flags) : nullptr;
}

bool CQVTreeControl::GetItemRect(HTREEITEM item, RECT* rect, bool textOnly) const
{
    // Without a tree, rect stays as the caller left it; use it only after true.
    return Tree() && Tree()->GetItemRect(item, rect, textOnly);
}

HTREEITEM CQVTreeControl::GetSelectedItem() const
{
    return Tree() ? Tree()->GetSelectedItem() : nullptr;
}

HTREEITEM CQVTreeControl::GetTopLevelItem(HTREEITEM item) const
{
    return Tree() ? Tree()->GetTopLevelItem(item) : nullptr;
}

bool CQVTreeControl::SetFirstVisible(HTREEITEM item)
{
    return Tree() && Tree()->SetFirstVisible(item);
}

HWND CQVTreeControl::EditLabel(HTREEITEM item)
{
    return Tree() ? Tree()->EditLabel(item) : nullptr;
}

void CQVTreeControl::EndEditLabel(bool cancel)
{
    // While the owner handles the end of an edit, the new text may set off code that ends the edit
    // again. The flag turns that second call into nothing, so the same text is not handled twice.
    if (Tree() && !m_bEditEnding)
        Tree()->EndEditLabel(cancel);
}

bool CQVTreeControl::IsEditingLabel() const
{
    return Tree() && !m_bEditEnding && Tree()->IsEditing();
}

bool CQVTreeControl::IsLabelModified() const
{
    // Unlike IsEditingLabel, this ignores the ending flag, so the owner can still ask the tree
    // while handling the end of the edit.
    return Tree() && Tree()->IsEditModified();
}

CQVDBItemUserData* CQVTreeControl::GetItemData(HTREEITEM item) const
{
    return Tree() ? Tree()->GetItemData(item) : nullptr;
}

bool CQVTreeControl::SetItemData(HTREEITEM item, CQVDBItemUserData* data)
{
    // Without a tree, data is not deleted, unlike in InsertItem: it remains the caller's.
    return Tree() && Tree()->SetItemData(item, data);
}

HTREEITEM CQVTreeControl::GetRootItem() const
{
    return Tree() ? Tree()->GetRootItem() : nullptr;
}

HTREEITEM CQVTreeControl::GetNextChildItem(HTREEITEM parent, HTREEITEM previous) const
{
    // To walk the children, start with previous null and pass each result back in until null
    // comes. When deleting on the way, fetch the next item first, since the walk continues from
    // previous.
    return Tree() ? Tree()->GetNextChild(parent, previous) : nullptr;
}

bool CQVTreeControl::Expand(HTREEITEM item, UINT code)
{
    return Tree() && Tree()->Expand(item, code);
}

bool CQVTreeControl::IsExpanded(HTREEITEM item) const
{
    return Tree() && Tree()->IsExpanded(item);
}

bool CQVTreeControl::IsItemSelected(HTREEITEM item) const
{
    return Tree() && Tree()->IsItemSelected(item);
}

bool CQVTreeControl::EnsureVisible(HTREEITEM item)
{
    return Tree() && Tree()->EnsureVisible(item);
}

void CQVTreeControl::ReservedTreeOp2()
{
    if (Tree())
        Tree()->ReservedTreeOp2();
}

bool CQVTreeControl::SetInsertMark(HTREEITEM item, bool after, bool redraw)
{
    // The implementation always answers true, so false here means that there is no tree.
    return Tree() && Tree()->SetInsertMark(item, after, redraw);
}

bool CQVTreeControl::CutLabelText()
{
    return Tree() && Tree()->Cut();
}

bool CQVTreeControl::CopyLabelText()
{
    return Tree() && Tree()->Copy();
}

bool CQVTreeControl::DeleteLabelText()
{
    return Tree() && Tree()->Clear();
}

bool CQVTreeControl::PasteLabelText()
{
    return Tree() && Tree()->Paste();
}

bool CQVTreeControl::CanCutLabelText() const
{
    return Tree() && Tree()->CanCut();
}

bool CQVTreeControl::CanCopyLabelText() const
{
    return Tree() && Tree()->CanCopy();
}

bool CQVTreeControl::CanDeleteLabelText() const
{
    return Tree() && Tree()->CanClear();
}

bool CQVTreeControl::CanPasteLabelText() const
{
    return Tree() && Tree()->CanPaste();
}

// ---- Tree as a split node ----

CWnd* CQVTreeControlSplit::GetWindowObject()
{
    // The cast gives null both for no implementation and for one that is not based on a window.
    auto* imp = dynamic_cast<CQVCtrlImpWin*>(GetImp());
    // FromHandlePermanent only looks up an object already bound to the window and creates none, so
    // a window without such an object also gives null.
    return imp ? CWnd::FromHandlePermanent(imp->GetHwnd()) : nullptr;
}

const CWnd* CQVTreeControlSplit::GetWindowObject() const
{
    // Keep this lookup the same as in the non-const version, so that both find the same window.
    auto* imp = dynamic_cast<const CQVCtrlImpWin*>(GetImp());
    return imp ? CWnd::FromHandlePermanent(imp->GetHwnd()) : nullptr;
}
