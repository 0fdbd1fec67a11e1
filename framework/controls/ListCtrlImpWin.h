#pragma once
// The list control kind over a dialog's list view, which it subclasses as a
// CQVListCtrlWnd for as long as it lives.

#include "framework/controls/CtrlImpWin.h"
#include "framework/controls/ListCtrlImp.h"
#include "framework/controls/ListCtrlWnd.h"

class CQVListCtrlImpWin : public CQVCtrlImpWin, public virtual CQVListCtrlImp {
public:
    // Subclasses the list view; GetHwnd is null when that failed.
    explicit CQVListCtrlImpWin(HWND hWnd);
    // Gives the window back, deleting the data objects nobody would own.
    ~CQVListCtrlImpWin() override;

    // The list control only attaches to an existing list view.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    void SetContextMenu(UINT menuId) override { m_list.SetContextMenu(menuId); }
    void SetFocusManager(CQVFocusManager* manager, int focusIndex) override
    {
        m_list.SetFocusManager(manager, focusIndex);
    }
    HWND GetHwnd() const override { return m_list.m_hWnd; }

    int InsertColumn(int index, const LVCOLUMNW& column) override;
    bool DeleteColumn(int index) override;
    int InsertItem(const LVITEMW& item) override;
    bool DeleteItem(int index) override;
    bool DeleteAllItems() override;
    int GetItemCount() const override;
    bool GetItem(LVITEMW& item) const override;
    CQVDBItemUserData* GetItemData(int index) const override;
    bool SetItemData(int index, CQVDBItemUserData* data) override;
    UINT GetItemState(int index, UINT mask) const override;
    bool SetItemState(int index, UINT state, UINT mask) override;
    bool SetItem(const LVITEMW& item) override;
    int HitTest(int x, int y, UINT* flags) const override;
    int GetHotItem() const override;
    int GetFirstSelected() const override;
    int GetNextSelected(int index) const override;
    void LockUpdate() override;
    void UnlockUpdate() override;

    CQVListCtrlWnd& GetListWnd() { return m_list; }

private:
    CQVListCtrlWnd m_list;  // bound to the dialog's list view
};
