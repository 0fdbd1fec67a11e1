/*
 * Lists toolbars and applies the user's choices to them directly. An entry carries its toolbar's
 * pointer as item data, so a handler gets from the selected index to the bar, and FindEntry goes
 * the other way. UpdateControls caches the selected bar and sets the buttons to suit it; the
 * Reset, Rename, Delete and text-label handlers work on that cached pointer, so code that changes
 * the selection or the entries must call it afterwards. Making and deleting a toolbar is left to
 * the parent frame, which is asked by message.
 */
#include "ZYSPToolbarsPage.h"

#include "ZYSPToolbarCustomize.h"
#include "ZYSPToolbarNameDlg.h"

#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPDropDownToolbarButton.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/res/ToolkitResource.h"
#include "toolkit/res/ZYSPCustomizeResource.h"

#include "classlib/DataExchange.h"
#include "classlib/FrameWnd.h"
#include "classlib/MiniFrameWnd.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNAMIC(CZYSPToolbarsPage, CZYSPPropertyPage)

BEGIN_MESSAGE_MAP(CZYSPToolbarsPage, CZYSPPropertyPage)
    ON_LBN_SELCHANGE(IDC_ZYSP_TOOLBAR_LIST, OnSelchangeToolbarList)
    ON_LBN_DBLCLK(IDC_ZYSP_TOOLBAR_LIST, OnDblclkToolbarList)
    ON_CONTROL(CLBN_CHKCHANGE, IDC_ZYSP_TOOLBAR_LIST, OnCheckChange)
    ON_BN_CLICKED(IDC_ZYSP_TEXT_LABELS, OnShowTextLabels)
    ON_BN_CLICKED(IDC_ZYSP_RESET_TOOLBAR, OnResetToolbar)
    ON_BN_CLICKED(IDC_ZYSP_RESET_ALL, OnResetAllToolbars)
    ON_BN_CLICKED(IDC_ZYSP_NEW_TOOLBAR, OnNewToolbar)
    ON_BN_CLICKED(IDC_ZYSP_RENAME_TOOLBAR, OnRenameToolbar)
    ON_BN_CLICKED(IDC_ZYSP_DELETE_TOOLBAR, OnDeleteToolbar)
END_MESSAGE_MAP()

namespace {

// Without an argument the string is returned just as loaded, so a percent sign in it is not read
// as a format. With one, the string must hold a single string placeholder.
CString FormatToolkitString(UINT id, LPCWSTR argument = nullptr)
{
    CZYSPLocalResource local;
    CString format;
    format.LoadString(id);
    if (!argument)
        return format;
    CString text;
    text.Format(format, argument);
    return text;
}

bool AskYesNo(const CString& question)
{
    return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

CString BarText(CZYSPToolBar& bar)
{
    CString text;
    bar.GetWindowText(text);
    return text;
}

// The toolbar resources' default image of each command, which the toolbar
// class keeps for its family.
struct DefaultImages : CZYSPToolBar {
    // Deriving from the toolbar class gives this function access to the family's static map; no
    // object of the type is made.
    static const CMap<UINT, UINT, int, int>& Get() { return s_DefaultImages; }
};

} // namespace

CZYSPToolbarsPage::CZYSPToolbarsPage(CFrameWnd* frame)
    : CZYSPPropertyPage(IDD_ZYSP_CUSTOMIZE_TOOLBARS), m_pParentFrame(frame)
{
}

void CZYSPToolbarsPage::DoDataExchange(CDataExchange* dx)
{
    CZYSPPropertyPage::DoDataExchange(dx);
    DDX_Check(dx, IDC_ZYSP_TEXT_LABELS, m_bTextLabels);
}

int CZYSPToolbarsPage::AddEntry(CZYSPToolBar* bar, LPCWSTR text)
{
    // The later calls use the index that AddString answers, so they do not depend on where in the
    // list the entry lands.
    const int index = m_wndToolbarsList.AddString(text);
    m_wndToolbarsList.SetItemDataPtr(index, bar);
    m_wndToolbarsList.SetCheck(index, bar->IsWindowVisible() ? 1 : 0);
    // A bar that cannot be closed gets a disabled check, since clearing it would mean hiding the
    // bar.
    m_wndToolbarsList.EnableCheck(index, bar->CanBeClosed());
    return index;
}

CZYSPToolBar* CZYSPToolbarsPage::EntryBar(int index) const
{
    // Callers may pass GetCurSel's result unchecked: with 3 entries, 0 to 2 give a bar, while 3
    // and the -1 of no selection give null.
    if (index < 0 || index >= m_wndToolbarsList.GetCount())
        return nullptr;
    return static_cast<CZYSPToolBar*>(m_wndToolbarsList.GetItemDataPtr(index));
}

int CZYSPToolbarsPage::FindEntry(const CZYSPToolBar* bar) const
{
    // ShowToolBar can be called before the list has a window; -1 then makes it do nothing.
    if (!m_wndToolbarsList.GetSafeHwnd())
        return -1;
    for (int i = 0; i < m_wndToolbarsList.GetCount(); ++i) {
        if (EntryBar(i) == bar)
            return i;
    }
    return -1;
}

BOOL CZYSPToolbarsPage::OnInitDialog()
{
    CZYSPPropertyPage::OnInitDialog();
    // Must come before the AddEntry calls below, which reach the list box through this member.
    m_wndToolbarsList.SubclassDlgItem(IDC_ZYSP_TOOLBAR_LIST, this);
    // The buttons are disabled as well as hidden, because a hidden control can still answer its
    // mnemonic. UpdateControls tests the same flag, so it does not enable Rename or Delete again.
    if (!m_bUserDefinedToolbars) {
        for (UINT id : {IDC_ZYSP_NEW_TOOLBAR, IDC_ZYSP_RENAME_TOOLBAR, IDC_ZYSP_DELETE_TOOLBAR}) {
            if (CWnd* button = GetDlgItem(id)) {
                button->EnableWindow(FALSE);
                button->ShowWindow(SW_HIDE);
            }
        }
    }
    CWnd* ownTop = m_pParentFrame ? m_pParentFrame->GetTopLevelFrame() : nullptr;
    const CObList& bars = CZYSPToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZYSPToolBar*>(bars.GetNext(pos));
        // Passes over bars without a live window, bars whose handle is not permanently mapped to
        // this very object, drop-down bars and bars that ask not to be listed.
        if (!bar || !::IsWindow(bar->GetSafeHwnd()) || CWnd::FromHandlePermanent(bar->m_hWnd) != bar ||
            bar->IsKindOf(RUNTIME_CLASS(CZYSPDropDownToolBar)) || !bar->AllowShowOnList())
            continue;
        // With a parent frame, bars under another top-level frame are left out; without one, this
        // test lets every bar through.
        if (ownTop && bar->GetTopLevelFrame() != ownTop)
            continue;
        CString text = BarText(*bar);
        if (text.IsEmpty())
            text = FormatToolkitString(IDS_ZYSP_UNTITLED_TOOLBAR);
        AddEntry(bar, text);
    }
    const CZYSPToolbarCustomize* sheet = ZYSPCustomizeSheetOf(this);
    // A page that is not in a customise sheet hides the text-label box too.
    if (!sheet || !(sheet->GetFlags() & ZYSP_CUSTOMIZE_TEXT_LABELS)) {
        if (CWnd* box = GetDlgItem(IDC_ZYSP_TEXT_LABELS))
            box->ShowWindow(SW_HIDE);
    }
    UpdateControls();
    return TRUE;
}

void CZYSPToolbarsPage::UpdateControls()
{
    const int selected = m_wndToolbarsList.GetCurSel();
    // Null when nothing is selected, and the tests below then disable Reset, Delete, Rename and
    // the text-label box together. New is not touched, as it needs no selection.
    m_pSelectedToolbar = EntryBar(selected);
    CZYSPToolBar* bar = m_pSelectedToolbar;
    auto enable = [this](UINT id, BOOL on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on);
    };
    enable(IDC_ZYSP_RESET_TOOLBAR, bar && bar->CanBeReset());
    enable(IDC_ZYSP_DELETE_TOOLBAR, m_bUserDefinedToolbars && bar && bar->IsUserDefined());
    enable(IDC_ZYSP_RENAME_TOOLBAR, m_bUserDefinedToolbars && bar && bar->IsUserDefined());
    enable(IDC_ZYSP_TEXT_LABELS, bar && bar->AllowChangeTextLabels());
    // Set before UpdateData(FALSE), which copies it to the check box. With no bar selected the box
    // shows unchecked.
    m_bTextLabels = bar && bar->IsTextLabels();
    UpdateData(FALSE);
}

void CZYSPToolbarsPage::OnSelchangeToolbarList()
{
    UpdateControls();
}

void CZYSPToolbarsPage::OnDblclkToolbarList()
{
    const int selected = m_wndToolbarsList.GetCurSel();
    CZYSPToolBar* bar = EntryBar(selected);
    if (bar && bar->CanBeClosed()) {
        m_wndToolbarsList.SetCheck(selected, !m_wndToolbarsList.GetCheck(selected));
        // Called directly so that the toggled check takes effect on the bar: an unchecked entry
        // becomes checked here, and the handler then shows its bar.
        OnCheckChange();
    } else {
        ::MessageBeep(static_cast<UINT>(-1));
    }
    UpdateControls();
}

void CZYSPToolbarsPage::OnCheckChange()
{
    // The entry acted on is the selected one, so a caller must have the changed entry selected
    // first.
    const int selected = m_wndToolbarsList.GetCurSel();
    CZYSPToolBar* bar = EntryBar(selected);
    if (!bar)
        return;
    const BOOL checked = m_wndToolbarsList.GetCheck(selected) != 0;
    if (bar->CanBeClosed()) {
        bar->ShowControlBar(checked, FALSE, TRUE);
    } else if (!checked) {
        // The bar stays visible, so the cleared check is put back to match it.
        m_wndToolbarsList.SetCheck(selected, 1);
        ::MessageBeep(static_cast<UINT>(-1));
    }
}

void CZYSPToolbarsPage::ShowToolBar(CZYSPToolBar* bar, BOOL shown)
{
    // Changes the check alone and does not show or hide the bar, so it can mirror a change of
    // visibility made elsewhere.
    const int index = FindEntry(bar);
    if (index >= 0)
        m_wndToolbarsList.SetCheck(index, shown ? 1 : 0);
}

void CZYSPToolbarsPage::OnShowTextLabels()
{
    // Brings the box's new state into m_bTextLabels before it is passed to the bar.
    UpdateData();
    if (m_pSelectedToolbar)
        m_pSelectedToolbar->SetShowTextLabels(m_bTextLabels);
}

void CZYSPToolbarsPage::OnReset()
{
    // Tested again here because this method is public and can be called without the button, whose
    // enabled state would otherwise guard it.
    CZYSPToolBar* bar = m_pSelectedToolbar;
    if (!bar || !bar->CanBeReset())
        return;
    if (AskYesNo(FormatToolkitString(IDS_ZYSP_RESET_TOOLBAR, BarText(*bar))))
        bar->RestoreOriginalState();
    UpdateControls();
}

void CZYSPToolbarsPage::OnResetAllToolbars()
{
    if (!AskYesNo(FormatToolkitString(IDS_ZYSP_RESET_ALL_TOOLBARS)))
        return;
    CZYSPCommandManager* images = GetCommandManager();
    // Clearing comes first, so a command without an entry in the default map ends with no image
    // instead of keeping a customised one.
    images->ClearAllImages();
    const auto& defaults = DefaultImages::Get();
    for (POSITION pos = defaults.GetStartPosition(); pos;) {
        UINT command = 0;
        int image = -1;
        defaults.GetNextAssoc(pos, command, image);
        images->SetCommandImage(command, image);
    }
    // Goes through the list's entries, so toolbars that OnInitDialog left out are not restored.
    for (int i = 0; i < m_wndToolbarsList.GetCount(); ++i) {
        CZYSPToolBar* bar = EntryBar(i);
        if (bar && bar->CanBeReset())
            bar->RestoreOriginalState();
    }
    UpdateControls();
}

void CZYSPToolbarsPage::OnNewToolbar()
{
    CToolbarNameDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    if (!m_pParentFrame) {
        ::MessageBeep(MB_ICONINFORMATION);
        return;
    }
    // The frame makes the bar and answers its pointer as the message's result; zero leaves the
    // list as it was. SendMessage returns only after the frame has handled the message, so the
    // dialog's string outlives the pointer passed here.
    auto* bar = reinterpret_cast<CZYSPToolBar*>(
        m_pParentFrame->SendMessage(ZYSTOOLBAR_CREATE, 0, reinterpret_cast<LPARAM>(dialog.m_strToolbarName.GetString())));
    if (!bar)
        return;
    const int index = AddEntry(bar, dialog.m_strToolbarName);
    // Checks the entry whatever visibility AddEntry found in the new bar.
    m_wndToolbarsList.SetCheck(index, 1);
    // Selecting from code sends no LBN_SELCHANGE, hence the explicit UpdateControls below.
    m_wndToolbarsList.SetCurSel(index);
    m_wndToolbarsList.SetTopIndex(index);
    UpdateControls();
}

void CZYSPToolbarsPage::OnRenameToolbar()
{
    CZYSPToolBar* bar = m_pSelectedToolbar;
    if (!bar)
        return;
    CToolbarNameDlg dialog(this);
    dialog.m_strToolbarName = BarText(*bar);
    if (dialog.DoModal() != IDOK)
        return;
    bar->SetWindowText(dialog.m_strToolbarName);
    // A floating bar's frame shows the name in its caption.
    if (CWnd* floating = bar->GetParentMiniFrame(TRUE)) {
        floating->SetWindowText(dialog.m_strToolbarName);
        // A region value of 1 asks for the whole window frame to be repainted, so the new caption
        // shows at once.
        floating->SendMessage(WM_NCPAINT, 1);
    } else if (auto* mini = DYNAMIC_DOWNCAST(CMiniFrameWnd, bar->GetParentFrame())) {
        mini->SetWindowText(dialog.m_strToolbarName);
    }
    // A list box cannot change an entry's text in place, so the entry is removed and added again.
    // AddEntry reads the check from the bar's visibility anew, and the index may differ from the
    // old one.
    const int old = FindEntry(bar);
    if (old >= 0)
        m_wndToolbarsList.DeleteString(old);
    const int index = AddEntry(bar, dialog.m_strToolbarName);
    m_wndToolbarsList.SetCurSel(index);
    m_wndToolbarsList.SetTopIndex(index);
    UpdateControls();
}

void CZYSPToolbarsPage::OnDeleteToolbar()
{
    CZYSPToolBar* bar = m_pSelectedToolbar;
    if (!bar)
        return;
    if (!m_pParentFrame) {
        ::MessageBeep(MB_ICONINFORMATION);
        return;
    }
    if (!AskYesNo(FormatToolkitString(IDS_ZYSP_DELETE_TOOLBAR, BarText(*bar))))
        return;
    // Looked up while the bar still exists. Once the frame has deleted it, the pointer is not used
    // again, and only the entry is removed.
    const int index = FindEntry(bar);
    if (!m_pParentFrame->SendMessage(ZYSTOOLBAR_DELETE, 0, reinterpret_cast<LPARAM>(bar))) {
        ::MessageBeep(MB_ICONINFORMATION);
        return;
    }
    if (index >= 0)
        m_wndToolbarsList.DeleteString(index);
    // Moves to the first entry, or to no selection when the list is now empty. UpdateControls then
    // replaces the cached pointer to the deleted bar.
    m_wndToolbarsList.SetCurSel(0);
    UpdateControls();
}
