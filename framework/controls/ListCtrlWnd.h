#pragma once
// The list view window of the list control and the thumbnail list. It owns
// the data object of each item, starts a drag once the pointer has moved
// more than 5 pixels with the button down (when dragging is enabled), shows
// a context menu, paints a background picture while it has no items, and
// keeps Return, Escape and Delete for its label editor inside dialogs.
// Whatever moves its contents (scroll bars, wheel, keys, a resize, a scroll
// asked by a message) is reported to the parent once it is over, as
// LVN_ENDSCROLL, so that the owner can load what came into view first.

#include "framework/DragDropPane.h"
#include "framework/controls/ItemData.h"
#include "framework/controls/LabelEdit.h"
#include "framework/controls/PaneLinks.h"

#include "classlib/CommonControls.h"

class CQVListCtrlWnd : public CListCtrl, public CQVDragDropPane {
public:
    CQVListCtrlWnd() = default;
    // Destroys a window it still holds while it is still this class, so
    // that the items' data objects go with it.
    ~CQVListCtrlWnd() override;

    // Single selection is the list view's style: multiple clears it.
    virtual void SetMultiSelect(bool multiSelect);
    virtual bool IsMultiSelect() const;
    // While editing: Escape (cancel) or Return to the edit box.
    virtual void EndEditLabel(bool cancel);
    // Read-only clears the edit-labels style.
    virtual void SetLabelsReadOnly(bool readOnly);
    // The picture shown while the list is empty; false when it cannot be loaded.
    virtual bool LoadBackgroundBitmap(UINT bitmapId);
    virtual bool ReservedQuery() { return false; }
    virtual int ReservedValue() { return 0; }

    // Drags go to the drag handler (SetDragHandler) once the pointer has
    // moved more than 5 pixels from where the left button went down.
    void EnableDrag(bool enable) { m_dragEnabled = enable; }
    bool IsDragEnabled() const { return m_dragEnabled; }
    void SetContextMenu(UINT menuId) { m_links.SetContextMenu(menuId); }
    void SetFocusManager(CQVFocusManager* manager, int focusIndex) { m_links.SetFocusManager(manager, focusIndex); }

    // The item's data object; null when it has none or does not exist.
    CQVDBItemUserData* GetItemData(int index) const;
    // Stores the object; with deletePrevious the old one is deleted once the
    // change has succeeded (never the new one itself).
    bool SetItemData(int index, CQVDBItemUserData* data, bool deletePrevious);
    // Deletes the item, and once that succeeded its data object.
    bool DeleteItem(int index);
    // Deletes the items one by one from the last; the answer of the last
    // deletion, false for an empty list.
    bool DeleteAllItems();

    // The label editor's commands, as the tree's.
    CQVLabelEdit LabelEdit() const;
    bool IsEditing() const { return LabelEdit().IsEditing(); }
    bool IsEditModified() const { return LabelEdit().IsModified(); }
    bool Cut() { return LabelEdit().Cut(); }
    bool Copy() { return LabelEdit().Copy(); }
    bool Clear() { return LabelEdit().Clear(); }
    bool Paste() { return LabelEdit().Paste(); }
    bool CanCut() const { return LabelEdit().CanCut(); }
    bool CanCopy() const { return LabelEdit().CanCopy(); }
    bool CanClear() const { return LabelEdit().CanClear(); }
    bool CanPaste() const { return LabelEdit().CanPaste(); }

    // Deletes every item's data object, from the last item, leaving the
    // items without data.
    void DeleteAllItemData();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CQVPaneLinks m_links;
    bool m_dragEnabled = false;
    CPoint m_pressPoint{-1, -1};  // where the left button went down; (-1, -1) when up
    CBitmap m_background;  // shown while the list is empty
};
