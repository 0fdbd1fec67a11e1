/*
 * Lays out a property sheet so that its tab control and pages fill its window. Dialog
 * initialisation, each WM_SIZE and a tab selection change all end in ResizePages, which works from
 * the current client size and stores nothing.
 */
#include "ZYSPPropertySheetCtrl.h"

#include "classlib/CommonControls.h"
#include "classlib/WindowMessageMap.h"

IMPLEMENT_DYNAMIC(CPropertySheetCtrl, CPropertySheet)

BEGIN_MESSAGE_MAP(CPropertySheetCtrl, CPropertySheet)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CPropertySheetCtrl::CPropertySheetCtrl(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage)
{
}

BOOL CPropertySheetCtrl::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    // Dialog navigation enters the sheet's pages.
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    ResizePages();
    return result;
}

void CPropertySheetCtrl::OnSize(UINT type, int cx, int cy)
{
    CPropertySheet::OnSize(type, cx, cy);
    ResizePages();
}

BOOL CPropertySheetCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    CTabCtrl* tab = GetTabControl();
    if (header->code == static_cast<UINT>(TCN_SELCHANGE) && tab && header->hwndFrom == tab->m_hWnd) {
        // Sizes the existing pages before the switch; a page made by the default handling below
        // has no window yet and is skipped here.
        ResizePages();
        // The sheet shows the chosen page, making it at the size the sheet
        // had when it was created the first time it is chosen: size it again.
        *result = DefWindowProc(WM_NOTIFY, wParam, lParam);
        ResizePages();
        return TRUE;
    }
    return CPropertySheet::OnNotify(wParam, lParam, result);
}

void CPropertySheetCtrl::ResizePages()
{
    CTabCtrl* tab = GetTabControl();
    // A size message can come before the tab control exists; there is nothing to lay out then.
    if (!tab || !tab->m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    tab->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
    // With a 2-pixel edge, a client area 300 wide and 200 high gives pages 294 wide; a page whose
    // top is at 24 becomes 200 - 24 - 2 = 174 high.
    const int width = client.Width() - 3 * GetSystemMetrics(SM_CXEDGE);
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        if (!page || !page->m_hWnd)
            continue;
        CRect place;
        page->GetWindowRect(&place);
        // The tab control was just put at 0,0 of the sheet, so its coordinates serve for placing
        // the pages too.
        tab->ScreenToClient(&place);
        page->SetWindowPos(nullptr, place.left, place.top, width,
                           client.Height() - place.top - GetSystemMetrics(SM_CYEDGE),
                           SWP_NOACTIVATE | SWP_NOZORDER);
    }
}

BOOL CPropertySheetCtrl::PreTranslateMessage(MSG* msg)
{
    if (m_hAccel && ::TranslateAcceleratorW(m_hWnd, m_hAccel, msg))
        return TRUE;
    return CPropertySheet::PreTranslateMessage(msg);
}

void CPropertySheetCtrl::PostNcDestroy()
{
    CPropertySheet::PostNcDestroy();
    // Must stay last, as no member may be touched after it; a modal sheet still belongs to its
    // caller.
    if (m_bModeless)
        delete this;
}
