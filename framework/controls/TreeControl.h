#pragma once
// The tree control kind: a hierarchy of text items, each carrying a data
// object that the tree owns, with selection, expansion, in-place label
// editing with its edit commands, and an insertion mark for drag and drop.
// Items are the tree view's item handles; a null parent means the top level.

#include "framework/controls/Control.h"
#include "framework/controls/ItemData.h"
#include "framework/SplitLayout.h"

#include <commctrl.h>

class CQVTreeCtrlImp : public virtual CQVCtrlImp {
public:
    virtual int ReservedTreeQuery() = 0;
    // insertAfter null: first among its siblings.
    virtual HTREEITEM InsertItem(const wchar_t* text, HTREEITEM parent, HTREEITEM insertAfter) = 0;
    // Empty for a null item.
    virtual CString GetItemText(HTREEITEM item) const = 0;
    virtual bool SetItemText(HTREEITEM item, const wchar_t* text) = 0;
    // Deletes the data objects of the item and all below it, then the item.
    virtual bool DeleteItem(HTREEITEM item) = 0;
    virtual bool DeleteAllItems() = 0;
    // Among the top-level items only, the first whose text is exactly text.
    virtual bool SelectItemByText(const wchar_t* text) = 0;
    virtual bool SelectItem(HTREEITEM item) = 0;
    virtual void ReservedTreeOp() = 0;
    virtual HTREEITEM GetSelectedItem() const = 0;
    // The item's top-level ancestor, or the item itself at the top level.
    virtual HTREEITEM GetTopLevelItem(HTREEITEM item) const = 0;
    virtual bool SetFirstVisible(HTREEITEM item) = 0;
    virtual CQVDBItemUserData* GetItemData(HTREEITEM item) const = 0;
    // Once stored, the previous object (unless it is data itself) is deleted.
    virtual bool SetItemData(HTREEITEM item, CQVDBItemUserData* data) = 0;
    virtual HTREEITEM GetRootItem() const = 0;
    // previous null: the first child; else previous's next sibling; null at the end.
    virtual HTREEITEM GetNextChild(HTREEITEM parent, HTREEITEM previous) const = 0;
    // code: TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE.
    virtual bool Expand(HTREEITEM item, UINT code) = 0;
    virtual bool IsExpanded(HTREEITEM item) const = 0;
    virtual bool IsItemSelected(HTREEITEM item) const = 0;
    virtual bool EnsureVisible(HTREEITEM item) = 0;
    virtual void ReservedTreeOp2() = 0;
    // The edit box, or null when the label cannot be edited.
    virtual HWND EditLabel(HTREEITEM item) = 0;
    virtual void EndEditLabel(bool cancel) = 0;
    virtual bool IsEditing() const = 0;
    virtual bool IsEditModified() const = 0;
    // Before or after the item; a null item removes the mark. Always true.
    virtual bool SetInsertMark(HTREEITEM item, bool after, bool redraw) = 0;
    virtual HTREEITEM HitTest(int x, int y, UINT* flags) const = 0;
    virtual bool GetItemRect(HTREEITEM item, RECT* rect, bool textOnly) const = 0;
    // The label editor's commands; false when no label is being edited.
    virtual bool Cut() = 0;
    virtual bool Clear() = 0;
    virtual bool Copy() = 0;
    virtual bool Paste() = 0;
    virtual bool CanCut() const = 0;
    virtual bool CanCopy() const = 0;
    virtual bool CanClear() const = 0;
    virtual bool CanPaste() const = 0;
    // Runs once the implementation works on a window.
    virtual void InitImp() = 0;
    // An item and its data object in one step: the tree owns data from now
    // on (and deletes it when no item could be made). insertAfter may also be
    // TVI_LAST; expanded shows the item's children, also those put in later.
    virtual HTREEITEM InsertItemWithData(const wchar_t* text, HTREEITEM parent, HTREEITEM insertAfter,
                                         CQVDBItemUserData* data, bool expanded) = 0;
    // From BeginFill to the matching EndFill the tree is neither laid out nor
    // drawn after each item put in or deleted, but once at the end: filling
    // it with thousands of items costs as many steps, not their square.
    virtual void BeginFill() = 0;
    virtual void EndFill() = 0;
};

// Without an implementation every operation answers false, 0, null or an empty text.
class CQVTreeControl : public CQVControl {
public:
    void Attach(HWND hWnd) override;
    // A new tree view window; false when the factory gives none.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

    int ReservedTreeQuery();
    HTREEITEM InsertItem(const wchar_t* text, HTREEITEM parent, HTREEITEM insertAfter);
    // The item with its data object, which the tree owns from now on.
    HTREEITEM InsertItem(const wchar_t* text, HTREEITEM parent, HTREEITEM insertAfter, CQVDBItemUserData* data,
                         bool expanded);
    void BeginFill();
    void EndFill();
    CString GetItemText(HTREEITEM item) const;
    bool SetItemText(HTREEITEM item, const wchar_t* text);
    bool DeleteItem(HTREEITEM item);
    bool DeleteAllItems();
    bool SelectItemByText(const wchar_t* text);
    bool SelectItem(HTREEITEM item);
    void ReservedTreeOp();
    HTREEITEM HitTest(int x, int y, UINT* flags) const;
    bool GetItemRect(HTREEITEM item, RECT* rect, bool textOnly) const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetTopLevelItem(HTREEITEM item) const;
    bool SetFirstVisible(HTREEITEM item);
    HWND EditLabel(HTREEITEM item);
    void EndEditLabel(bool cancel);
    bool IsEditingLabel() const;
    // Set by the tree's owner while it handles the end of a label edit: the
    // label counts as edited no more, and ending it again (from what the new
    // text sets off) would end it a second time with the same text.
    void SetEditEnding(bool ending) { m_bEditEnding = ending; }
    bool IsLabelModified() const;
    CQVDBItemUserData* GetItemData(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, CQVDBItemUserData* data);
    HTREEITEM GetRootItem() const;
    HTREEITEM GetNextChildItem(HTREEITEM parent, HTREEITEM previous) const;
    bool Expand(HTREEITEM item, UINT code);
    bool IsExpanded(HTREEITEM item) const;
    bool IsItemSelected(HTREEITEM item) const;
    bool EnsureVisible(HTREEITEM item);
    void ReservedTreeOp2();
    bool SetInsertMark(HTREEITEM item, bool after, bool redraw);
    bool CutLabelText();
    bool CopyLabelText();
    bool DeleteLabelText();
    bool PasteLabelText();
    bool CanCutLabelText() const;
    bool CanCopyLabelText() const;
    bool CanDeleteLabelText() const;
    bool CanPasteLabelText() const;

private:
    CQVTreeCtrlImp* Tree() const { return KindImp<CQVTreeCtrlImp>(); }

    bool m_bEditEnding = false;
};

// Many items put into a tree while it lives (CQVTreeControl::BeginFill).
class CQVTreeFill {
public:
    explicit CQVTreeFill(CQVTreeControl& tree) : tree_(tree) { tree_.BeginFill(); }
    ~CQVTreeFill() { tree_.EndFill(); }
    CQVTreeFill(const CQVTreeFill&) = delete;
    CQVTreeFill& operator=(const CQVTreeFill&) = delete;

private:
    CQVTreeControl& tree_;
};

// A tree that is also a node of a split layout, so that it can be a pane of
// a document window.
class CQVTreeControlSplit : public CQVTreeControl, public CQVSplitItem {
public:
    // The implementation's window; null without one.
    CWnd* GetWindowObject() override;
    const CWnd* GetWindowObject() const override;

    using CQVTreeControl::Show;
    using CQVSplitItem::Show;
};
