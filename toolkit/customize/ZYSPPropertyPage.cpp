/*
 * Routes a page's or dialog's messages through its embedded CZYSPDlgImpl so that toolkit popups
 * and bars work inside it. For translated messages and commands m_Impl goes first, and the
 * classlib base runs only if m_Impl returns zero. The two classes hold parallel code because they
 * derive from different bases; a change to one usually belongs in the other.
 */
#include "ZYSPPropertyPage.h"

#include "toolkit/menus/ZYSPPopupMenu.h"

IMPLEMENT_DYNCREATE(CZYSPPropertyPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CZYSPDialog, CDialog)

BEGIN_MESSAGE_MAP(CZYSPPropertyPage, CPropertyPage)
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CZYSPDialog, CDialog)
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
END_MESSAGE_MAP()

namespace {

// The implementation gets the state before the default procedure does. Calling DefWindowProcW
// directly bypasses the base class's handler, and the zero lParam leaves repainting of the caption
// switched on.
BOOL NcActivate(CWnd& dialog, CZYSPDlgImpl& impl, BOOL active)
{
    impl.FixNcActivateState(active);
    return (BOOL)::DefWindowProcW(dialog.m_hWnd, WM_NCACTIVATE, active, 0);
}

} // namespace

CZYSPPropertyPage::CZYSPPropertyPage() = default;

CZYSPPropertyPage::CZYSPPropertyPage(UINT templateId, UINT captionId) : CPropertyPage(templateId, captionId) {}

void CZYSPPropertyPage::SetActiveMenu(CZYSPPopupMenu* popup)
{
    m_Impl.SetActiveMenu(popup);   // records the active popup and sets the mouse hook
}

void CZYSPPropertyPage::HideControl(UINT id)
{
    if (CWnd* control = GetDlgItem(id)) {
        // Hiding alone is not enough, since a hidden control can still be reached by its keyboard
        // mnemonic; disabling it stops that.
        control->ShowWindow(SW_HIDE);
        control->EnableWindow(FALSE);
    }
}

BOOL CZYSPPropertyPage::PreTranslateMessage(MSG* msg)
{
    return m_Impl.PreTranslateMessage(msg) || CPropertyPage::PreTranslateMessage(msg);
}

BOOL CZYSPPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return m_Impl.OnCommand(wParam, lParam) || CPropertyPage::OnCommand(wParam, lParam);
}

void CZYSPPropertyPage::OnActivate(UINT state, CWnd* other, BOOL)
{
    m_Impl.OnActivate(state, other);
}

BOOL CZYSPPropertyPage::OnNcActivate(BOOL active)
{
    return NcActivate(*this, m_Impl, active);
}

void CZYSPDialog::SetActiveMenu(CZYSPPopupMenu* popup)
{
    m_Impl.SetActiveMenu(popup);   // records the active popup and sets the mouse hook
}

BOOL CZYSPDialog::PreTranslateMessage(MSG* msg)
{
    return m_Impl.PreTranslateMessage(msg) || CDialog::PreTranslateMessage(msg);
}

BOOL CZYSPDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return m_Impl.OnCommand(wParam, lParam) || CDialog::OnCommand(wParam, lParam);
}

void CZYSPDialog::OnActivate(UINT state, CWnd* other, BOOL)
{
    m_Impl.OnActivate(state, other);
}

BOOL CZYSPDialog::OnNcActivate(BOOL active)
{
    return NcActivate(*this, m_Impl, active);
}
