/*
 * Edits the user tools in place. The list's callbacks carry adding, removing, renaming and moving
 * over to the global manager, while the edits write into the selected tool. A new selection
 * reaches the page through OnSelectTool, which fills the edits, and typing comes back through
 * OnUpdateTool. Two flags keep these paths apart: the edits are not read before set-up ends or
 * while the page itself is filling them. Without a manager the page still opens, but no tool can
 * be created.
 */
#include "ZYSPToolsPage.h"

#include "ZYSPToolbarCustomize.h"

#include "toolkit/customize/ZYSPUserToolsManager.h"
#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/res/ToolkitResource.h"
#include "toolkit/res/ZYSPCustomizeResource.h"

#include "classlib/CommonDialogs.h"
#include "classlib/DataExchange.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNAMIC(CZYSPToolsPage, CZYSPPropertyPage)

BEGIN_MESSAGE_MAP(CZYSPToolsPage, CZYSPPropertyPage)
    ON_EN_CHANGE(IDC_ZYSP_TOOL_COMMAND, OnUpdateTool)
    ON_EN_CHANGE(IDC_ZYSP_TOOL_ARGUMENTS, OnUpdateTool)
    ON_EN_CHANGE(IDC_ZYSP_TOOL_INITIAL_DIR, OnUpdateTool)
    ON_BN_CLICKED(IDC_ZYSP_TOOL_BROWSE, OnBrowseCommand)
    ON_BN_CLICKED(IDC_ZYSP_TOOL_ARGUMENTS_MENU, OnArgumentsMenu)
    ON_BN_CLICKED(IDC_ZYSP_TOOL_INITIAL_DIR_MENU, OnInitialDirMenu)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The popup of a menu resource (its first sub-menu), or the menu itself.
HMENU PopupOf(HMENU menu)
{
    // A loaded menu resource is a menu bar, and its first sub-menu is what can pop up. The caller
    // must still keep the outer handle, because destroying that one frees the sub-menu with it.
    HMENU sub = menu ? ::GetSubMenu(menu, 0) : nullptr;
    return sub ? sub : menu;
}

void DestroyOwnedMenu(HMENU& menu)
{
    if (menu)
        ::DestroyMenu(menu);
    // Clearing the handle lets both OnDestroy and the destructor call this without destroying a
    // menu twice.
    menu = nullptr;
}

} // namespace

// ---- The list ----

CZYSPUserTool* CToolsList::GetTool(int index) const
{
    // An index of -1 for no selection gives null, and so does an item whose data is still 0.
    return index >= 0 && index < GetCount() ? reinterpret_cast<CZYSPUserTool*>(GetItemData(index)) : nullptr;
}

void CToolsList::OnSelectionChanged()
{
    m_page.OnSelectTool(GetTool(GetSelItem()));
}

BOOL CToolsList::OnBeforeRemoveItem(int index)
{
    // The tool leaves the manager before the item goes. Clearing the item data and the page's
    // pointer afterwards means that a selection change later in the removal hands the sheet null
    // as the previous tool, not the removed one.
    if (CZYSPUserTool* tool = GetTool(index); tool && g_pUserToolsManager)
        g_pUserToolsManager->RemoveTool(tool);
    // The item's data now points at nothing: nobody may read it again.
    SetItemData(index, 0);
    m_page.ForgetSelectedTool();
    return TRUE;
}

void CToolsList::OnAfterAddItem(int index)
{
    // The list already shows the item when its tool is made. If the manager cannot give one, the
    // item is taken out again, so no entry stays without a tool.
    CZYSPUserTool* tool = m_page.CreateNewTool();
    if (!tool) {
        RemoveItem(index);
        return;
    }
    tool->m_strLabel = GetItemText(index);
    SetItemData(index, reinterpret_cast<DWORD_PTR>(tool));
    // Reported once the item data is set, so that the page finds the new tool and fills and
    // enables its edits.
    OnSelectionChanged();
}

void CToolsList::OnAfterRenameItem(int index)
{
    if (CZYSPUserTool* tool = GetTool(index))
        tool->m_strLabel = GetItemText(index);
}

void CToolsList::OnAfterMoveItemUp(int index)
{
    // Repeats the move in the manager, so that its order follows the list's.
    if (CZYSPUserTool* tool = GetTool(index); tool && g_pUserToolsManager)
        g_pUserToolsManager->MoveToolUp(tool);
}

void CToolsList::OnAfterMoveItemDown(int index)
{
    if (CZYSPUserTool* tool = GetTool(index); tool && g_pUserToolsManager)
        g_pUserToolsManager->MoveToolDown(tool);
}

// ---- The page ----

CZYSPToolsPage::CZYSPToolsPage() : CZYSPPropertyPage(IDD_ZYSP_CUSTOMIZE_TOOLS) {}

CZYSPToolsPage::~CZYSPToolsPage()
{
    // After OnDestroy both handles are already null; this covers a page that ends without it.
    DestroyOwnedMenu(m_menuArguments);
    DestroyOwnedMenu(m_menuInitialDir);
}

void CZYSPToolsPage::DoDataExchange(CDataExchange* dx)
{
    CZYSPPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_ZYSP_TOOL_ARGUMENTS_MENU, m_wndArgumentsMenuBtn);
    DDX_Control(dx, IDC_ZYSP_TOOL_INITIAL_DIR_MENU, m_wndInitialDirMenuBtn);
    DDX_Text(dx, IDC_ZYSP_TOOL_COMMAND, m_strCommand);
    DDX_Text(dx, IDC_ZYSP_TOOL_ARGUMENTS, m_strArguments);
    DDX_Text(dx, IDC_ZYSP_TOOL_INITIAL_DIR, m_strInitialDirectory);
}

BOOL CZYSPToolsPage::OnInitDialog()
{
    CZYSPPropertyPage::OnInitDialog();
    // The label's text is the list's title, which shows no mnemonic.
    CString title;
    GetDlgItemText(IDC_ZYSP_TOOLS_LIST, title);
    title.Remove(L'&');
    SetDlgItemText(IDC_ZYSP_TOOLS_LIST, title);
    m_wndToolsList.SubclassDlgItem(IDC_ZYSP_TOOLS_LIST, this);
    m_wndToolsList.SetStandardButtons(CZYSPEditListBase::BUTTON_NEW | CZYSPEditListBase::BUTTON_DELETE |
                                      CZYSPEditListBase::BUTTON_UP | CZYSPEditListBase::BUTTON_DOWN);
    // The sheet is told before the tools are read, so tools it adds to the manager in this call
    // are listed below.
    if (CZYSPToolbarCustomize* sheet = ZYSPCustomizeSheetOf(this))
        sheet->OnInitToolsPage();

    if (g_pUserToolsManager) {
        const CObList& tools = g_pUserToolsManager->GetUserTools();
        for (POSITION pos = tools.GetHeadPosition(); pos;) {
            auto* tool = static_cast<CZYSPUserTool*>(tools.GetNext(pos));
            m_wndToolsList.AddItem(tool->m_strLabel, reinterpret_cast<DWORD_PTR>(tool));
        }
        // The insertion menus come from the application's resources.
        auto attachMenu = [](UINT menuId, HMENU& owned, CZYSPMenuButton& button) {
            // A menu id of 0 means that the application offers no such menu, and the button is
            // left as the dialog made it.
            if (menuId == 0)
                return;
            owned = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
            if (!owned)
                return;
            // The button only borrows the popup; the page keeps the outer menu and destroys it.
            button.m_hMenu = PopupOf(owned);
            button.m_bRightArrow = TRUE;
            button.ShowWindow(SW_SHOW);
        };
        attachMenu(g_pUserToolsManager->GetInitialDirMenuId(), m_menuInitialDir, m_wndInitialDirMenuBtn);
        attachMenu(g_pUserToolsManager->GetArgumentsMenuId(), m_menuArguments, m_wndArgumentsMenuBtn);
    }
    // Change notices from the edits count from here on; those raised during set-up were ignored.
    m_bInitialized = TRUE;
    EnableControls();
    return TRUE;
}

void CZYSPToolsPage::EnableControls()
{
    const BOOL on = m_pSelTool != nullptr;
    for (UINT id : {IDC_ZYSP_TOOL_COMMAND, IDC_ZYSP_TOOL_ARGUMENTS, IDC_ZYSP_TOOL_INITIAL_DIR, IDC_ZYSP_TOOL_BROWSE,
                    IDC_ZYSP_TOOL_ARGUMENTS_MENU, IDC_ZYSP_TOOL_INITIAL_DIR_MENU}) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on);
    }
}

void CZYSPToolsPage::WriteControls()
{
    // Setting an edit's text raises EN_CHANGE at once, and the flag makes OnUpdateTool ignore it.
    // Otherwise, with the command of tool B written while the arguments edit still shows tool A's,
    // a read-back could store A's arguments in B.
    m_bWriting = TRUE;
    UpdateData(FALSE);
    m_bWriting = FALSE;
}

void CZYSPToolsPage::OnSelectTool(CZYSPUserTool* tool)
{
    if (tool) {
        m_strCommand = tool->GetCommand();
        m_strArguments = tool->m_strArguments;
        m_strInitialDirectory = tool->m_strInitialDirectory;
    } else {
        m_strCommand.Empty();
        m_strArguments.Empty();
        m_strInitialDirectory.Empty();
    }
    CZYSPToolbarCustomize* sheet = ZYSPCustomizeSheetOf(this);
    // The sheet hears of the old tool while it is still the selected one, and of the new one after
    // the controls show it.
    if (sheet)
        sheet->OnBeforeChangeTool(m_pSelTool);
    // Must change before EnableControls, which enables the edits and buttons only when a tool is
    // set.
    m_pSelTool = tool;
    WriteControls();
    EnableControls();
    if (sheet)
        sheet->OnAfterChangeTool(m_pSelTool);
}

void CZYSPToolsPage::OnUpdateTool()
{
    if (!m_bInitialized || m_bWriting)
        return;
    UpdateData();
    if (m_pSelTool) {
        m_pSelTool->SetCommand(m_strCommand);
        m_pSelTool->m_strArguments = m_strArguments;
        m_pSelTool->m_strInitialDirectory = m_strInitialDirectory;
    } else {
        // Text that arrives with no tool selected belongs to nothing, so it is dropped and the
        // edits are emptied.
        m_strCommand.Empty();
        m_strArguments.Empty();
        m_strInitialDirectory.Empty();
        WriteControls();
    }
}

void CZYSPToolsPage::OnOK()
{
    OnUpdateTool();
    CZYSPPropertyPage::OnOK();
}

BOOL CZYSPToolsPage::OnKillActive()
{
    if (!CZYSPPropertyPage::OnKillActive())
        return FALSE;
    CZYSPToolbarCustomize* sheet = ZYSPCustomizeSheetOf(this);
    // Returning FALSE keeps this page active, so a failed validity check holds the user here. With
    // no sheet or no manager there is nothing to check.
    return !sheet || !g_pUserToolsManager || sheet->CheckToolsValidity(g_pUserToolsManager->GetUserTools());
}

CZYSPUserTool* CZYSPToolsPage::CreateNewTool()
{
    if (!g_pUserToolsManager)
        return nullptr;
    if (CZYSPUserTool* tool = g_pUserToolsManager->CreateNewTool())
        return tool;
    CString format;
    {
        // The inner block ends the resource switch as soon as the string is loaded, before the
        // message box opens.
        CZYSPLocalResource local;
        format.LoadString(IDS_ZYSP_TOO_MANY_TOOLS);
    }
    CString message;
    message.Format(format, g_pUserToolsManager->GetMaxTools());
    AfxMessageBox(message, MB_OK);
    return nullptr;
}

void CZYSPToolsPage::OnBrowseCommand()
{
    if (!g_pUserToolsManager)
        return;
    // Both strings are named locals because the dialog is given pointers into them, which must
    // stay valid until DoModal returns. An empty one is passed as null.
    const CString defExt = g_pUserToolsManager->GetDefExt();
    const CString filter = g_pUserToolsManager->GetFilter();
    CFileDialog dialog(TRUE, defExt.IsEmpty() ? nullptr : defExt.GetString(), nullptr, 0,
                       filter.IsEmpty() ? nullptr : filter.GetString(), this);
    if (dialog.DoModal() != IDOK)
        return;
    m_strCommand = dialog.GetPathName();
    WriteControls();
    // WriteControls suppresses the change notice, so the chosen path would not reach the tool
    // without this call.
    OnUpdateTool();
}

void CZYSPToolsPage::InsertMenuText(const CZYSPMenuButton& button, UINT editId)
{
    CWnd* edit = GetDlgItem(editId);
    // A result of 0 or less means that no item was chosen.
    if (!edit || button.m_nMenuResult <= 0)
        return;
    CString text;
    // The item's command id is also the id of its text: choosing item 5000 inserts string 5000.
    if (!text.LoadString(static_cast<UINT>(button.m_nMenuResult)))
        return;
    // Typed characters go in at the caret and replace a selection, and the edit's change notices
    // then store the text in the tool through OnUpdateTool.
    for (int i = 0; i < text.GetLength(); ++i)
        edit->SendMessage(WM_CHAR, static_cast<WPARAM>(text[i]), 1);
}

void CZYSPToolsPage::OnArgumentsMenu()
{
    InsertMenuText(m_wndArgumentsMenuBtn, IDC_ZYSP_TOOL_ARGUMENTS);
}

void CZYSPToolsPage::OnInitialDirMenu()
{
    InsertMenuText(m_wndInitialDirMenuBtn, IDC_ZYSP_TOOL_INITIAL_DIR);
}

void CZYSPToolsPage::OnDestroy()
{
    // Cleared first, so that change notices during the teardown are ignored. The buttons then let
    // go of their popups before the menus holding them are destroyed.
    m_bInitialized = FALSE;
    m_wndArgumentsMenuBtn.m_hMenu = nullptr;
    m_wndInitialDirMenuBtn.m_hMenu = nullptr;
    DestroyOwnedMenu(m_menuArguments);
    DestroyOwnedMenu(m_menuInitialDir);
    CZYSPPropertyPage::OnDestroy();
}
