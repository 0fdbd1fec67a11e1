#pragma once
// The list control kind: a report-style list view whose items each carry a
// data object, through the control model. Made by the controls factory over
// an existing list view only; there is no wrapper of its own.

#include "framework/controls/CtrlImp.h"
#include "framework/controls/ItemData.h"

#include <commctrl.h>

// GetItemData's answer for an index that names no item (-1, or at or past
// the count); callers test for it.
inline CQVDBItemUserData* NoListItemData()
{
    return reinterpret_cast<CQVDBItemUserData*>(INT_PTR(-1));
}

class CQVListCtrlImp : public virtual CQVCtrlImp {
public:
    virtual int InsertColumn(int index, const LVCOLUMNW& column) = 0;
    virtual bool DeleteColumn(int index) = 0;
    virtual int InsertItem(const LVITEMW& item) = 0;
    // Deletes the item and, once that succeeded, its data object.
    virtual bool DeleteItem(int index) = 0;
    // From the last item to the first; the answer of the last deletion,
    // false for an empty list.
    virtual bool DeleteAllItems() = 0;
    virtual int GetItemCount() const = 0;
    // Reads the attributes item.mask asks for.
    virtual bool GetItem(LVITEMW& item) const = 0;
    // NoListItemData() for an index that names no item.
    virtual CQVDBItemUserData* GetItemData(int index) const = 0;
    // The previous object stays alive: its owner deletes it.
    virtual bool SetItemData(int index, CQVDBItemUserData* data) = 0;
    virtual UINT GetItemState(int index, UINT mask) const = 0;
    virtual bool SetItemState(int index, UINT state, UINT mask) = 0;
    virtual bool SetItem(const LVITEMW& item) = 0;
    // -1 when no item is at the client point; flags says where it lies.
    virtual int HitTest(int x, int y, UINT* flags) const = 0;
    // -1 when the hot item is not a valid index.
    virtual int GetHotItem() const = 0;
    virtual int GetFirstSelected() const = 0;
    virtual int GetNextSelected(int index) const = 0;
    // Stops and restarts painting; one window at a time can be locked.
    virtual void LockUpdate() = 0;
    virtual void UnlockUpdate() = 0;
};
