#include "framework/controls/ListCtrlWnd.h"

#include "framework/controls/FittedPicture.h"

#include "classlib/DC.h"

namespace {

// A drag starts once the pointer is further than this from the press point.
const int kDragDistance = 5;

}  // namespace

BEGIN_MESSAGE_MAP(CQVListCtrlWnd, CListCtrl)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

LRESULT CQVListCtrlWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_SIZE:
    case LVM_SCROLL:
    case LVM_ENSUREVISIBLE:
    case LVM_ARRANGE:
        break;
    default:
        return CListCtrl::WindowProc(message, wParam, lParam);
    }
    POINT before{};
    ::SendMessageW(m_hWnd, LVM_GETORIGIN, 0, LPARAM(&before));
    const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
    POINT after{};
    if (::IsWindow(m_hWnd) && ::SendMessageW(m_hWnd, LVM_GETORIGIN, 0, LPARAM(&after))
        && (after.x != before.x || after.y != before.y || message == WM_SIZE)) {
        if (HWND parent = ::GetParent(m_hWnd)) {
            NMLVSCROLL notice{};
            notice.hdr.hwndFrom = m_hWnd;
            notice.hdr.idFrom = UINT_PTR(::GetDlgCtrlID(m_hWnd));
            notice.hdr.code = LVN_ENDSCROLL;
            notice.dx = after.x - before.x;
            notice.dy = after.y - before.y;
            ::SendMessageW(parent, WM_NOTIFY, notice.hdr.idFrom, LPARAM(&notice));
        }
    }
    return result;
}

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

CQVDBItemUserData* CQVListCtrlWnd::GetItemData(int index) const
{
    if (!m_hWnd)
        return nullptr;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (!GetItem(&item))
        return nullptr;
    return reinterpret_cast<CQVDBItemUserData*>(item.lParam);
}

bool CQVListCtrlWnd::SetItemData(int index, CQVDBItemUserData* data, bool deletePrevious)
{
    if (!m_hWnd)
        return false;
    CQVDBItemUserData* previous = GetItemData(index);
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
    CQVDBItemUserData* data = GetItemData(index);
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
        CQVDBItemUserData* data = GetItemData(index);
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

int CQVListCtrlWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    int result = CListCtrl::OnCreate(lpCreateStruct);
    if (result != -1)
        RegisterDropTarget(this);
    return result;
}

void CQVListCtrlWnd::OnLButtonDown(UINT flags, CPoint point)
{
    CListCtrl::OnLButtonDown(flags, point);
    if (!m_dragEnabled)
        return;
    SetCapture();
    m_pressPoint = point;
}

void CQVListCtrlWnd::OnMouseMove(UINT flags, CPoint point)
{
    CListCtrl::OnMouseMove(flags, point);
    if (!m_dragEnabled || ::GetCapture() != m_hWnd)
        return;
    int dx = point.x - m_pressPoint.x, dy = point.y - m_pressPoint.y;
    if (dx * dx + dy * dy <= kDragDistance * kDragDistance)
        return;
    ::ReleaseCapture();
    BeginDrag(point);
}

void CQVListCtrlWnd::OnLButtonUp(UINT flags, CPoint point)
{
    CListCtrl::OnLButtonUp(flags, point);
    if (!m_dragEnabled)
        return;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_pressPoint = CPoint(-1, -1);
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
