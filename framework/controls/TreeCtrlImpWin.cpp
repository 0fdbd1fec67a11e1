/*
 * Runs a tree view whose items may each own a heap data object, kept as a pointer in the item's
 * lParam. The implementation class checks that the window exists and passes calls on to m_tree;
 * without a window they usually return null, false or empty. The tree view does not know what the
 * pointers mean, so deleting items, destroying the window and giving it back all include a walk
 * that deletes the data while the items can still be reached.
 */
#include "framework/controls/TreeCtrlImpWin.h"

#include "framework/controls/WindowBinding.h"

#include <cwchar>

namespace {

// SelectItemByText reads at most this many characters of a label.
const int kLabelChars = 1023;

}  // namespace

// ---- Tree view window ----

BEGIN_MESSAGE_MAP(CQVTreeCtrlWnd, CTreeCtrl)
    ON_WM_RBUTTONDOWN()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CQVTreeCtrlWnd::~CQVTreeCtrlWnd()
{
    // The handle must still map to this object; a window since bound to another object, or to
    // none, is left alone.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

CQVDBItemUserData* CQVTreeCtrlWnd::GetItemData(HTREEITEM item) const
{
    if (!m_hWnd || !item)
        return nullptr;
    return reinterpret_cast<CQVDBItemUserData*>(CTreeCtrl::GetItemData(item));
}

void CQVTreeCtrlWnd::DeleteSubtreeData(HTREEITEM item)
{
    // The item is cleared before the delete, so it does not hold a freed pointer. A second walk
    // over the same items, as when the window is destroyed after DeleteItemData, finds null and
    // deletes nothing.
    CQVDBItemUserData* data = GetItemData(item);
    SetItemData(item, 0);
    delete data;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        DeleteSubtreeData(child);
}

void CQVTreeCtrlWnd::DeleteItemData(HTREEITEM item)
{
    if (!m_hWnd)
        return;
    if (item) {
        DeleteSubtreeData(item);
        return;
    }
    for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top))
        DeleteSubtreeData(top);
}

CQVLabelEdit CQVTreeCtrlWnd::LabelEdit() const
{
    // The edit control exists only while a label is being edited, so its handle is fetched on each
    // call and is null at other times.
    return CQVLabelEdit(m_hWnd ? (HWND)SendMessage(TVM_GETEDITCONTROL) : nullptr);
}

void CQVTreeCtrlWnd::OnRButtonDown(UINT flags, CPoint point)
{
    CTreeCtrl::OnRButtonDown(flags, point);
    // Empty space selects nothing: the click leaves no item selected.
    SelectItem(HitTest(point));
    m_links.ShowContextMenu(m_hWnd, point);
}

void CQVTreeCtrlWnd::OnSetFocus(CWnd* pOldWnd)
{
    m_links.ReportFocus();
    CTreeCtrl::OnSetFocus(pOldWnd);
}

void CQVTreeCtrlWnd::OnDestroy()
{
    // During WM_DESTROY the items are still there to walk; once the control has freed them, the
    // pointers to their data are lost.
    DeleteItemData(nullptr);
    CTreeCtrl::OnDestroy();
}

// ---- Tree control implementation ----

CQVTreeCtrlImpWin::CQVTreeCtrlImpWin(HWND hWnd) : CQVCtrlImpWin(hWnd)
{
    // m_madeWindow stays false for a window taken over here, so the destructor gives it back
    // instead of destroying it.
    SubclassUnbound(m_tree, hWnd);
}

CQVTreeCtrlImpWin::~CQVTreeCtrlImpWin()
{
    if (!m_tree.m_hWnd)
        return;
    // Destroying the window sends WM_DESTROY, and OnDestroy deletes the data; giving the window
    // back sends no such message.
    if (m_madeWindow) {
        m_tree.DestroyWindow();
        return;
    }
    // Once given back, the window would hold objects that no one deletes.
    m_tree.DeleteItemData(nullptr);
    GiveBack(m_tree);
}

bool CQVTreeCtrlImpWin::Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (m_tree.m_hWnd)
        return false;
    AfxInitCommonControls();
    m_madeWindow = m_tree.CreateEx(exStyle, WC_TREEVIEWW, L"", style, rect, parent, id) != FALSE;
    return m_madeWindow;
}

void CQVTreeCtrlImpWin::EnableDropTarget(bool enable)
{
    m_tree.EnableDropTarget(&m_tree, enable);
}

HTREEITEM CQVTreeCtrlImpWin::InsertItem(const wchar_t* text, HTREEITEM parent, HTREEITEM insertAfter)
{
    if (!m_tree.m_hWnd)
        return nullptr;
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent ? parent : TVI_ROOT;
    // Null means first, not last: adding A, B and C with a null insertAfter leaves them as C, B,
    // A. TVI_LAST keeps the order of the calls.
    insert.hInsertAfter = insertAfter ? insertAfter : TVI_FIRST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_STATE | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(text ? text : L"");
    insert.item.lParam = 0;
    return m_tree.InsertItem(&insert);
}

// Takes ownership of data whatever happens: the new item holds it, or it is deleted here when
// there is no window or the insertion fails. The caller must not use data after a null result.
HTREEITEM CQVTreeCtrlImpWin::InsertItemWithData(const wchar_t* text, HTREEITEM parent, HTREEITEM insertAfter,
                                                CQVDBItemUserData* data, bool expanded)
{
    HTREEITEM item = nullptr;
    if (m_tree.m_hWnd) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent ? parent : TVI_ROOT;
        insert.hInsertAfter = insertAfter ? insertAfter : TVI_FIRST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_STATE | TVIF_PARAM;
        insert.item.pszText = const_cast<wchar_t*>(text ? text : L"");
        // Expanded once as well: as after an expansion, the tree does not
        // tell its owner of a first expansion that has happened.
        insert.item.stateMask = TVIS_EXPANDED | TVIS_EXPANDEDONCE;
        insert.item.state = expanded ? TVIS_EXPANDED | TVIS_EXPANDEDONCE : 0;
        insert.item.lParam = reinterpret_cast<LPARAM>(data);
        item = m_tree.InsertItem(&insert);
    }
    if (!item)
        delete data;
    return item;
}

void CQVTreeCtrlImpWin::BeginFill()
{
    // Fills may nest, and only the outermost pair touches the window: two calls take m_fills from
    // 0 to 2, the first EndFill only brings it to 1, and the second reaches 0 and turns drawing
    // back on.
    if (m_fills++ == 0 && m_tree.m_hWnd)
        m_tree.SetRedraw(FALSE);
}

void CQVTreeCtrlImpWin::EndFill()
{
    // An EndFill without a BeginFill stops at the first test, so the count cannot go below zero.
    if (m_fills == 0 || --m_fills > 0 || !m_tree.m_hWnd)
        return;
    m_tree.SetRedraw(TRUE);
    // Turning drawing back on does not by itself show what changed.
    m_tree.Invalidate();
}

CString CQVTreeCtrlImpWin::GetItemText(HTREEITEM item) const
{
    if (!m_tree.m_hWnd || !item)
        return CString();
    return m_tree.GetItemText(item);
}

bool CQVTreeCtrlImpWin::SetItemText(HTREEITEM item, const wchar_t* text)
{
    return m_tree.m_hWnd && item && m_tree.SetItemText(item, text ? text : L"");
}

bool CQVTreeCtrlImpWin::DeleteItem(HTREEITEM item)
{
    if (!m_tree.m_hWnd || !item)
        return false;
    // The data goes first because the item and its children hold the only record of it. If the
    // deletion then fails, the items remain, without data.
    m_tree.DeleteItemData(item);
    return m_tree.DeleteItem(item) != FALSE;
}

bool CQVTreeCtrlImpWin::DeleteAllItems()
{
    if (!m_tree.m_hWnd)
        return false;
    m_tree.DeleteItemData(nullptr);
    return m_tree.DeleteAllItems() != FALSE;
}

// Looks at top-level items only, compares case-sensitively, and selects the first match.
bool CQVTreeCtrlImpWin::SelectItemByText(const wchar_t* text)
{
    if (!m_tree.m_hWnd || !text)
        return false;
    for (HTREEITEM top = m_tree.GetRootItem(); top; top = m_tree.GetNextSiblingItem(top)) {
        wchar_t label[kLabelChars + 1] = L"";
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = top;
        item.pszText = label;
        // The size counts the terminator: 1024 places hold 1023 characters, and a longer label is
        // compared by its first 1023.
        item.cchTextMax = kLabelChars + 1;
        if (m_tree.GetItem(&item) && std::wcscmp(label, text) == 0)
            return m_tree.SelectItem(top) != FALSE;
    }
    return false;
}

bool CQVTreeCtrlImpWin::SelectItem(HTREEITEM item)
{
    // A null item is let through on purpose of the call: it clears the selection.
    return m_tree.m_hWnd && m_tree.SelectItem(item);
}

HTREEITEM CQVTreeCtrlImpWin::GetSelectedItem() const
{
    return m_tree.m_hWnd ? m_tree.GetSelectedItem() : nullptr;
}

HTREEITEM CQVTreeCtrlImpWin::GetTopLevelItem(HTREEITEM item) const
{
    if (!m_tree.m_hWnd)
        return nullptr;
    while (item) {
        HTREEITEM parent = m_tree.GetParentItem(item);
        if (!parent)
            break;
        item = parent;
    }
    return item;
}

bool CQVTreeCtrlImpWin::SetFirstVisible(HTREEITEM item)
{
    return m_tree.m_hWnd && m_tree.SelectSetFirstVisible(item);
}

CQVDBItemUserData* CQVTreeCtrlImpWin::GetItemData(HTREEITEM item) const
{
    return m_tree.GetItemData(item);
}

bool CQVTreeCtrlImpWin::SetItemData(HTREEITEM item, CQVDBItemUserData* data)
{
    if (!m_tree.m_hWnd || !item)
        return false;
    // The item takes over data once it is stored, and only then is the previous object deleted. On
    // failure the caller still owns data and the old object stays in place. Setting the same
    // pointer again must not free it.
    CQVDBItemUserData* previous = m_tree.GetItemData(item);
    if (!m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(data)))
        return false;
    if (previous != data)
        delete previous;
    return true;
}

HTREEITEM CQVTreeCtrlImpWin::GetRootItem() const
{
    return m_tree.m_hWnd ? m_tree.GetRootItem() : nullptr;
}

// Walks one level: start with a null previous, then pass the last result until null comes back. A
// null parent means the top level. The next sibling is found from previous, so previous must still
// exist when the call is made.
HTREEITEM CQVTreeCtrlImpWin::GetNextChild(HTREEITEM parent, HTREEITEM previous) const
{
    if (!m_tree.m_hWnd)
        return nullptr;
    HTREEITEM first = m_tree.GetChildItem(parent ? parent : TVI_ROOT);
    if (!first)
        return nullptr;
    return previous ? m_tree.GetNextSiblingItem(previous) : first;
}

bool CQVTreeCtrlImpWin::Expand(HTREEITEM item, UINT code)
{
    return m_tree.m_hWnd && item && m_tree.Expand(item, code);
}

bool CQVTreeCtrlImpWin::IsExpanded(HTREEITEM item) const
{
    return m_tree.m_hWnd && item && (m_tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED);
}

bool CQVTreeCtrlImpWin::IsItemSelected(HTREEITEM item) const
{
    return m_tree.m_hWnd && item && (m_tree.GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED);
}

bool CQVTreeCtrlImpWin::EnsureVisible(HTREEITEM item)
{
    return m_tree.m_hWnd && item && m_tree.EnsureVisible(item);
}

HWND CQVTreeCtrlImpWin::EditLabel(HTREEITEM item)
{
    if (!m_tree.m_hWnd || !item)
        return nullptr;
    return (HWND)m_tree.SendMessage(TVM_EDITLABELW, 0, (LPARAM)item);
}

bool CQVTreeCtrlImpWin::SetInsertMark(HTREEITEM item, bool after, bool redraw)
{
    if (!m_tree.m_hWnd)
        return true;
    m_tree.SendMessage(TVM_SETINSERTMARK, after, (LPARAM)item);
    if (redraw) {
        CRect rect;
        // Without an item, or when its rectangle is not available, as inside a collapsed parent,
        // the whole client is repainted.
        if (!item || !m_tree.GetItemRect(item, &rect, FALSE))
            m_tree.GetClientRect(&rect);
        m_tree.InvalidateRect(&rect);
        m_tree.UpdateWindow();
    }
    return true;
}

HTREEITEM CQVTreeCtrlImpWin::HitTest(int x, int y, UINT* flags) const
{
    if (!m_tree.m_hWnd)
        return nullptr;
    return m_tree.HitTest(CPoint(x, y), flags);
}

bool CQVTreeCtrlImpWin::GetItemRect(HTREEITEM item, RECT* rect, bool textOnly) const
{
    return m_tree.m_hWnd && item && rect && m_tree.GetItemRect(item, rect, textOnly);
}
