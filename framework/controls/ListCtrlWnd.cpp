#include "framework/controls/ListCtrlWnd.h"

#include "framework/controls/FittedPicture.h"

#include "classlib/DC.h"

BEGIN_MESSAGE_MAP(CQVListCtrlWnd, CListCtrl)
    ON_WM_RBUTTONDOWN()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CQVListCtrlWnd::~CQVListCtrlWnd()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

void CQVListCtrlWnd::SetMultiSelect(bool multiSelect)
{
    if (IsMultiSelect() != multiSelect)
        ModifyStyle(multiSelect ? LVS_SINGLESEL : 0, multiSelect ? 0 : LVS_SINGLESEL);
}

bool CQVListCtrlWnd::IsMultiSelect() const
{
    return (GetStyle() & LVS_SINGLESEL) == 0;
}

void CQVListCtrlWnd::EndEditLabel(bool cancel)
{
    LabelEdit().End(cancel);
}

void CQVListCtrlWnd::SetLabelsReadOnly(bool readOnly)
{
    bool readOnlyNow = (GetStyle() & LVS_EDITLABELS) == 0;
    if (readOnlyNow != readOnly)
        ModifyStyle(readOnly ? LVS_EDITLABELS : 0, readOnly ? 0 : LVS_EDITLABELS);
}

bool CQVListCtrlWnd::LoadBackgroundBitmap(UINT bitmapId)
{
    m_background.DeleteObject();
    return m_background.LoadBitmap(bitmapId) != FALSE;
}

CQVLabelEdit CQVListCtrlWnd::LabelEdit() const
{
    return CQVLabelEdit(m_hWnd ? (HWND)SendMessage(LVM_GETEDITCONTROL) : nullptr);
}

CQVItemData* CQVListCtrlWnd::GetItemData(int index) const
{
    if (!m_hWnd)
        return nullptr;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (!GetItem(&item))
        return nullptr;
    return reinterpret_cast<CQVItemData*>(item.lParam);
}

bool CQVListCtrlWnd::SetItemData(int index, CQVItemData* data, bool deletePrevious)
{
    if (!m_hWnd)
        return false;
    CQVItemData* previous = GetItemData(index);
    if (!CListCtrl::SetItemData(index, reinterpret_cast<DWORD_PTR>(data)))
        return false;
    if (deletePrevious && previous != data)
        delete previous;
    return true;
}

bool CQVListCtrlWnd::DeleteItem(int index)
{
    if (!m_hWnd)
        return false;
    CQVItemData* data = GetItemData(index);
    if (!CListCtrl::DeleteItem(index))
        return false;
    delete data;
    return true;
}

bool CQVListCtrlWnd::DeleteAllItems()
{
    bool deleted = false;
    for (int index = GetItemCount() - 1; index >= 0; --index)
        deleted = DeleteItem(index);
    if (m_background.GetSafeHandle())
        Invalidate();
    return deleted;
}

void CQVListCtrlWnd::DeleteAllItemData()
{
    for (int index = GetItemCount() - 1; index >= 0; --index) {
        CQVItemData* data = GetItemData(index);
        CListCtrl::SetItemData(index, 0);
        delete data;
    }
}

BOOL CQVListCtrlWnd::PreTranslateMessage(MSG* pMsg)
{
    // Inside a dialog these keys would press its buttons or delete items;
    // while a label is edited they belong to the edit box.
    if (pMsg->message == WM_KEYDOWN && IsEditing()
        && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_DELETE)) {
        ::TranslateMessage(pMsg);
        ::DispatchMessageW(pMsg);
        return TRUE;
    }
    return CListCtrl::PreTranslateMessage(pMsg);
}

void CQVListCtrlWnd::OnRButtonDown(UINT flags, CPoint point)
{
    CListCtrl::OnRButtonDown(flags, point);
    int hit = HitTest(point);
    if (hit >= 0)
        SetHotItem(hit);
    m_links.ShowContextMenu(m_hWnd, point);
}

void CQVListCtrlWnd::OnSetFocus(CWnd* pOldWnd)
{
    m_links.ReportFocus();
    CListCtrl::OnSetFocus(pOldWnd);
}

BOOL CQVListCtrlWnd::OnEraseBkgnd(CDC* pDC)
{
    BOOL erased = CListCtrl::OnEraseBkgnd(pDC);
    if (GetItemCount() == 0 && m_background.GetSafeHandle()) {
        CRect client;
        GetClientRect(&client);
        DrawFittedBitmap(pDC->GetSafeHdc(), client, (HBITMAP)m_background.GetSafeHandle());
    }
    return erased;
}

void CQVListCtrlWnd::OnDestroy()
{
    DeleteAllItemData();
    CListCtrl::OnDestroy();
}
