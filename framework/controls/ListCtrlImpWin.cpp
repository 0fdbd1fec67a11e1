#include "framework/controls/ListCtrlImpWin.h"

#include "framework/controls/WindowBinding.h"

CQVListCtrlImpWin::CQVListCtrlImpWin(HWND hWnd) : CQVCtrlImpWin(hWnd)
{
    SubclassUnbound(m_list, hWnd);
}

CQVListCtrlImpWin::~CQVListCtrlImpWin()
{
    // Once given back, the window would hold objects that no one deletes.
    if (m_list.m_hWnd)
        m_list.DeleteAllItemData();
    GiveBack(m_list);
}

bool CQVListCtrlImpWin::Create(DWORD, DWORD, const RECT&, CWnd*, UINT)
{
    return false;
}

int CQVListCtrlImpWin::InsertColumn(int index, const LVCOLUMNW& column)
{
    return m_list.m_hWnd ? m_list.InsertColumn(index, &column) : -1;
}

bool CQVListCtrlImpWin::DeleteColumn(int index)
{
    return m_list.m_hWnd && m_list.DeleteColumn(index);
}

int CQVListCtrlImpWin::InsertItem(const LVITEMW& item)
{
    return m_list.m_hWnd ? m_list.InsertItem(&item) : -1;
}

bool CQVListCtrlImpWin::DeleteItem(int index)
{
    return m_list.DeleteItem(index);
}

bool CQVListCtrlImpWin::DeleteAllItems()
{
    return m_list.m_hWnd && m_list.DeleteAllItems();
}

int CQVListCtrlImpWin::GetItemCount() const
{
    return m_list.m_hWnd ? m_list.GetItemCount() : 0;
}

bool CQVListCtrlImpWin::GetItem(LVITEMW& item) const
{
    return m_list.m_hWnd && m_list.GetItem(&item);
}

CQVDBItemUserData* CQVListCtrlImpWin::GetItemData(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return NoListItemData();
    return m_list.GetItemData(index);
}

bool CQVListCtrlImpWin::SetItemData(int index, CQVDBItemUserData* data)
{
    return m_list.SetItemData(index, data, false);
}

UINT CQVListCtrlImpWin::GetItemState(int index, UINT mask) const
{
    return m_list.m_hWnd ? m_list.GetItemState(index, mask) : 0;
}

bool CQVListCtrlImpWin::SetItemState(int index, UINT state, UINT mask)
{
    return m_list.m_hWnd && m_list.SetItemState(index, state, mask);
}

bool CQVListCtrlImpWin::SetItem(const LVITEMW& item)
{
    return m_list.m_hWnd && m_list.SetItem(&item);
}

int CQVListCtrlImpWin::HitTest(int x, int y, UINT* flags) const
{
    if (!m_list.m_hWnd)
        return -1;
    return m_list.HitTest(CPoint(x, y), flags);
}

int CQVListCtrlImpWin::GetHotItem() const
{
    int hot = m_list.m_hWnd ? m_list.GetHotItem() : -1;
    return hot >= 0 && hot < GetItemCount() ? hot : -1;
}

int CQVListCtrlImpWin::GetFirstSelected() const
{
    return GetNextSelected(-1);
}

int CQVListCtrlImpWin::GetNextSelected(int index) const
{
    return m_list.m_hWnd ? m_list.GetNextItem(index, LVNI_SELECTED) : -1;
}

void CQVListCtrlImpWin::LockUpdate()
{
    if (m_list.m_hWnd)
        ::LockWindowUpdate(m_list.m_hWnd);
}

void CQVListCtrlImpWin::UnlockUpdate()
{
    if (m_list.m_hWnd)
        ::LockWindowUpdate(nullptr);
}
