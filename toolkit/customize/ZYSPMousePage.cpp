/*
 * Lets the user choose, for a registered view, the command that a double-click in it runs.
 * OnInitDialog fills both lists and selects the first view; that selection triggers
 * OnItemchangedViews, which reads the view's stored command and makes the radio buttons, command
 * list and description agree with it. The remaining handlers write the user's choice back through
 * g_pMouseManager. They all depend on m_iCurrViewId, and command 0 stands for no command
 * throughout.
 */
#include "ZYSPMousePage.h"

#include "ZYSPToolbarCustomize.h"

#include "toolkit/customize/ZYSPMouseManager.h"
#include "toolkit/res/ZYSPCustomizeResource.h"

#include "classlib/DataExchange.h"
#include "classlib/FrameWnd.h"
#include "classlib/WinApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CZYSPMousePage, CZYSPPropertyPage)

BEGIN_MESSAGE_MAP(CZYSPMousePage, CZYSPPropertyPage)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ZYSP_MOUSE_VIEWS, OnItemchangedViews)
    ON_LBN_SELCHANGE(IDC_ZYSP_MOUSE_COMMANDS, OnSelchangeCommands)
    ON_BN_CLICKED(IDC_ZYSP_MOUSE_NO_COMMAND, OnNoDoubleClick)
    ON_BN_CLICKED(IDC_ZYSP_MOUSE_USE_COMMAND, OnUseDoubleClick)
END_MESSAGE_MAP()

CZYSPMousePage::CZYSPMousePage(CFrameWnd* frame)
    : CZYSPPropertyPage(IDD_ZYSP_CUSTOMIZE_MOUSE), m_pParentFrame(frame)
{
}

void CZYSPMousePage::DoDataExchange(CDataExchange* dx)
{
    CZYSPPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_ZYSP_MOUSE_VIEWS, m_wndListOfViews);
    DDX_Control(dx, IDC_ZYSP_MOUSE_COMMANDS, m_wndListOfCommands);
    DDX_Text(dx, IDC_ZYSP_MOUSE_DESCRIPTION, m_strCommandDescription);
}

// Falls back to the application's main window when no frame was given. The result is null if that
// window is not a CFrameWnd, so callers must test it.
CFrameWnd* CZYSPMousePage::Frame() const
{
    if (m_pParentFrame)
        return m_pParentFrame;
    CWinApp* app = AfxGetApp();
    return app ? DYNAMIC_DOWNCAST(CFrameWnd, app->m_pMainWnd) : nullptr;
}

BOOL CZYSPMousePage::OnInitDialog()
{
    CZYSPPropertyPage::OnInitDialog();
    CStringList names;
    if (g_pMouseManager)
        g_pMouseManager->GetViewNames(names);

    const int iconWidth = ::GetSystemMetrics(SM_CXSMICON);
    const int iconHeight = ::GetSystemMetrics(SM_CYSMICON);
    // The list is created at the same icon size that LoadImageW is asked for below, with room for
    // one image per view.
    m_ViewsImages.Create(iconWidth, iconHeight, ILC_COLOR32 | ILC_MASK, static_cast<int>(names.GetCount()), 1);
    m_wndListOfViews.SetImageList(&m_ViewsImages, LVSIL_SMALL);
    CRect client;
    m_wndListOfViews.GetClientRect(&client);
    m_wndListOfViews.InsertColumn(0, L"", LVCFMT_LEFT, client.Width() - 1);

    int widest = 0;
    for (POSITION pos = names.GetHeadPosition(); pos;) {
        const CString name = names.GetNext(pos);
        // No null test is needed here: without a manager, names stays empty and the loop does not
        // run.
        const int viewId = g_pMouseManager->GetViewIdByName(name);
        // Stays -1 when the view has no icon id or its icon does not load.
        int image = -1;
        if (const UINT iconId = g_pMouseManager->GetViewIconID(viewId)) {
            if (HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                                             iconWidth, iconHeight, LR_DEFAULTCOLOR))) {
                // The image list keeps its own copy, so the loaded icon has to be destroyed here
                // or it would leak.
                image = ImageList_AddIcon(m_ViewsImages.GetSafeHandle(), icon);
                ::DestroyIcon(icon);
            }
        }
        // Before the first item whose text is greater: the names in order.
        int at = 0;
        // With "Help" and "View" already in the list, "Main" stops at row 1 and pushes "View"
        // down. Compare is case-sensitive, and an equal name goes after the one already there.
        for (const int count = m_wndListOfViews.GetItemCount(); at < count; ++at) {
            if (m_wndListOfViews.GetItemText(at, 0).Compare(name) > 0)
                break;
        }
        at = m_wndListOfViews.InsertItem(at, name, image);
        // Sorting separates a row's number from the manager's order, so the view id travels with
        // the row as item data.
        m_wndListOfViews.SetItemData(at, static_cast<DWORD_PTR>(viewId));
        widest = std::max(widest, m_wndListOfViews.GetStringWidth(name));
    }
    m_wndListOfViews.SetColumnWidth(0, widest + iconWidth + 10);

    // The commands must be in the list before a view is selected below, because OnItemchangedViews
    // searches them for the view's command.
    if (const CZYSPToolbarCustomize* sheet = ZYSPCustomizeSheetOf(this))
        sheet->FillAllCommandsList(m_wndListOfCommands);
    // This is the state for no command. It is set before the selection below, whose notification
    // may switch it to the other state.
    EnableCommandList(FALSE);
    CheckRadioButton(IDC_ZYSP_MOUSE_NO_COMMAND, IDC_ZYSP_MOUSE_USE_COMMAND, IDC_ZYSP_MOUSE_NO_COMMAND);
    if (m_wndListOfViews.GetItemCount() > 0) {
        // The list view sends LVN_ITEMCHANGED during this call, so OnItemchangedViews has run and
        // set m_iCurrViewId by the time it returns.
        m_wndListOfViews.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_wndListOfViews.EnsureVisible(0, FALSE);
    }
    return TRUE;
}

void CZYSPMousePage::EnableCommandList(BOOL on)
{
    m_wndListOfCommands.EnableWindow(on);
    if (CWnd* description = GetDlgItem(IDC_ZYSP_MOUSE_DESCRIPTION))
        description->EnableWindow(on);
}

void CZYSPMousePage::ShowDescription(UINT command)
{
    // Emptied first, so that command 0 or a missing frame blanks the text instead of leaving the
    // previous command's description.
    m_strCommandDescription.Empty();
    if (command != 0) {
        if (CFrameWnd* frame = Frame())
            frame->GetMessageString(command, m_strCommandDescription);
    }
    SetDlgItemText(IDC_ZYSP_MOUSE_DESCRIPTION, m_strCommandDescription);
}

void CZYSPMousePage::OnItemchangedViews(NMHDR* header, LRESULT* result)
{
    if (result)
        *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // Moving from row 0 to row 1 reports a loss for row 0 and a gain for row 1; only the gain
    // passes. A lost selection is ignored, so m_iCurrViewId keeps the last view chosen.
    if (!change || !(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED) ||
        (change->uOldState & LVIS_SELECTED))
        return;
    m_iCurrViewId = static_cast<int>(m_wndListOfViews.GetItemData(change->iItem));
    const UINT command = g_pMouseManager ? g_pMouseManager->GetViewDblClickCommand(m_iCurrViewId) : 0;
    if (command != 0) {
        CheckRadioButton(IDC_ZYSP_MOUSE_NO_COMMAND, IDC_ZYSP_MOUSE_USE_COMMAND, IDC_ZYSP_MOUSE_USE_COMMAND);
        EnableCommandList(TRUE);
        ShowDescription(command);
        int at = -1;
        for (int i = 0; i < m_wndListOfCommands.GetCount() && at < 0; ++i) {
            if (m_wndListOfCommands.GetItemData(i) == command)
                at = i;
        }
        // If the stored command is not in the list, at is still -1 and this clears the selection.
        // SetCurSel sends no LBN_SELCHANGE, so nothing is written back to the manager.
        m_wndListOfCommands.SetCurSel(at);
        if (at >= 0)
            m_wndListOfCommands.SetTopIndex(at);
    } else {
        CheckRadioButton(IDC_ZYSP_MOUSE_NO_COMMAND, IDC_ZYSP_MOUSE_USE_COMMAND, IDC_ZYSP_MOUSE_NO_COMMAND);
        EnableCommandList(FALSE);
        m_wndListOfCommands.SetCurSel(-1);
        ShowDescription(0);
    }
}

void CZYSPMousePage::OnSelchangeCommands()
{
    if (m_iCurrViewId < 0) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // GetCurSel gives a negative value when nothing is selected, which is stored as command 0.
    const int selected = m_wndListOfCommands.GetCurSel();
    const UINT command = selected >= 0 ? static_cast<UINT>(m_wndListOfCommands.GetItemData(selected)) : 0;
    ShowDescription(command);
    if (g_pMouseManager)
        g_pMouseManager->SetViewDblClickCommand(m_iCurrViewId, command);
}

// The controls go back to the no-command state even if there is no current view to store it for.
void CZYSPMousePage::OnNoDoubleClick()
{
    if (m_iCurrViewId >= 0 && g_pMouseManager)
        g_pMouseManager->SetViewDblClickCommand(m_iCurrViewId, 0);
    EnableCommandList(FALSE);
    m_wndListOfCommands.SetCurSel(-1);
    ShowDescription(0);
}

void CZYSPMousePage::OnUseDoubleClick()
{
    // The list is enabled before the view test, so it opens even when the call then beeps and
    // stores nothing.
    EnableCommandList(TRUE);
    if (m_iCurrViewId < 0) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // The view holds command 0 until a choice in the list makes OnSelchangeCommands store another.
    if (g_pMouseManager)
        g_pMouseManager->SetViewDblClickCommand(m_iCurrViewId, 0);
}
