#pragma once
// The tree control kind over a tree view window: one the implementation
// makes with Create, or a dialog's that it subclasses for as long as it lives.

#include "framework/DragDropPane.h"
#include "framework/controls/CtrlImpWin.h"
#include "framework/controls/LabelEdit.h"
#include "framework/controls/PaneLinks.h"
#include "framework/controls/TreeControl.h"

#include "classlib/CommonControls.h"

// The tree view window: owns its items' data objects, selects the item under
// a right click and shows the context menu there, reports the focus, and is
// a drop pane whose drops its owner hands on to a drop delegate.
class CQVTreeCtrlWnd : public CTreeCtrl, public CQVDragDropPane {
public:
    CQVTreeCtrlWnd() = default;
    // Destroys a window it still holds while it is still this class, so
    // that the items' data objects go with it.
    ~CQVTreeCtrlWnd() override;

    void SetContextMenu(UINT menuId) { m_links.SetContextMenu(menuId); }
    void SetFocusManager(CQVFocusManager* manager, int focusIndex) { m_links.SetFocusManager(manager, focusIndex); }

    CQVDBItemUserData* GetItemData(HTREEITEM item) const;
    // Deletes the data objects of the item and then of its children, first
    // child first, depth first, leaving the items without data; the whole
    // tree, one top-level item after another, for null.
    void DeleteItemData(HTREEITEM item);
    CQVLabelEdit LabelEdit() const;

protected:
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void DeleteSubtreeData(HTREEITEM item);

    CQVPaneLinks m_links;
};

class CQVTreeCtrlImpWin : public CQVCtrlImpWin, public virtual CQVTreeCtrlImp {
public:
    // Subclasses the tree view; GetHwnd is null when that failed (or for null
    // until Create).
    explicit CQVTreeCtrlImpWin(HWND hWnd);
    // Destroys a window it made; gives a dialog's back, deleting the data
    // objects nobody would own.
    ~CQVTreeCtrlImpWin() override;

    // A tree view window; false when one exists already.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    void SetContextMenu(UINT menuId) override { m_tree.SetContextMenu(menuId); }
    void SetFocusManager(CQVFocusManager* manager, int focusIndex) override
    {
        m_tree.SetFocusManager(manager, focusIndex);
    }
    // The tree window's drops go to handler.
    void SetDropHandler(CQVDragDropPane* handler) override { m_tree.SetDropDelegate(handler); }
    // Registers the tree window as a drop target, or revokes it.
    void EnableDropTarget(bool enable) override;
    HWND GetHwnd() const override { return m_tree.m_hWnd; }

    int ReservedTreeQuery() override { return 0; }
    HTREEITEM InsertItem(const wchar_t* text, HTREEITEM parent, HTREEITEM insertAfter) override;
    CString GetItemText(HTREEITEM item) const override;
    bool SetItemText(HTREEITEM item, const wchar_t* text) override;
    bool DeleteItem(HTREEITEM item) override;
    bool DeleteAllItems() override;
    bool SelectItemByText(const wchar_t* text) override;
    bool SelectItem(HTREEITEM item) override;
    void ReservedTreeOp() override {}
    HTREEITEM GetSelectedItem() const override;
    HTREEITEM GetTopLevelItem(HTREEITEM item) const override;
    bool SetFirstVisible(HTREEITEM item) override;
    CQVDBItemUserData* GetItemData(HTREEITEM item) const override;
    bool SetItemData(HTREEITEM item, CQVDBItemUserData* data) override;
    HTREEITEM GetRootItem() const override;
    HTREEITEM GetNextChild(HTREEITEM parent, HTREEITEM previous) const override;
    bool Expand(HTREEITEM item, UINT code) override;
    bool IsExpanded(HTREEITEM item) const override;
    bool IsItemSelected(HTREEITEM item) const override;
    bool EnsureVisible(HTREEITEM item) override;
    void ReservedTreeOp2() override {}
    HWND EditLabel(HTREEITEM item) override;
    void EndEditLabel(bool cancel) override { m_tree.LabelEdit().End(cancel); }
    bool IsEditing() const override { return m_tree.LabelEdit().IsEditing(); }
    bool IsEditModified() const override { return m_tree.LabelEdit().IsModified(); }
    bool SetInsertMark(HTREEITEM item, bool after, bool redraw) override;
    HTREEITEM HitTest(int x, int y, UINT* flags) const override;
    bool GetItemRect(HTREEITEM item, RECT* rect, bool textOnly) const override;
    bool Cut() override { return m_tree.LabelEdit().Cut(); }
    bool Clear() override { return m_tree.LabelEdit().Clear(); }
    bool Copy() override { return m_tree.LabelEdit().Copy(); }
    bool Paste() override { return m_tree.LabelEdit().Paste(); }
    bool CanCut() const override { return m_tree.LabelEdit().CanCut(); }
    bool CanCopy() const override { return m_tree.LabelEdit().CanCopy(); }
    bool CanClear() const override { return m_tree.LabelEdit().CanClear(); }
    bool CanPaste() const override { return m_tree.LabelEdit().CanPaste(); }
    void InitImp() override {}
    HTREEITEM InsertItemWithData(const wchar_t* text, HTREEITEM parent, HTREEITEM insertAfter,
                                 CQVDBItemUserData* data, bool expanded) override;
    // The tree view is told not to redraw (WM_SETREDRAW) while filling, which
    // also spares it the layout after every item.
    void BeginFill() override;
    void EndFill() override;

    CQVTreeCtrlWnd& GetTreeWnd() { return m_tree; }

private:
    CQVTreeCtrlWnd m_tree;  // a dialog's tree view, or the one Create made
    bool m_madeWindow = false;
    int m_fills = 0;  // BeginFill calls not yet ended
};
