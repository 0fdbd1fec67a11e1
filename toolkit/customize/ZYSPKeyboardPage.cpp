/*
 * Lets the user view and change which keys run a command. The category fills the command list, the
 * target (a document template or the frame) fills m_entries with a copy of its accelerator table,
 * and command and copy together give the list of current keys. Assign and Remove edit the copy,
 * then InstallEntries builds a whole new table from it and installs it through the keyboard
 * manager. List rows refer to keys by index into m_entries, so that list must be rebuilt when
 * entries are removed or reloaded.
 */
#include "ZYSPKeyboardPage.h"

#include "ZYSPToolbarCustomize.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/customize/ZYSPKeyHelper.h"
#include "toolkit/customize/ZYSPKeyboardManager.h"
#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/res/ToolkitResource.h"
#include "toolkit/res/ZYSPCustomizeResource.h"

#include "classlib/DataExchange.h"
#include "classlib/DocTemplate.h"
#include "classlib/FrameWnd.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNAMIC(CZYSPKeyboardPage, CZYSPPropertyPage)

BEGIN_MESSAGE_MAP(CZYSPKeyboardPage, CZYSPPropertyPage)
    ON_CBN_SELCHANGE(IDC_ZYSP_KEY_CATEGORIES, OnSelchangeCategory)
    ON_LBN_SELCHANGE(IDC_ZYSP_KEY_COMMANDS, OnSelchangeCommands)
    ON_CBN_SELCHANGE(IDC_ZYSP_KEY_TARGET, OnSelchangeTarget)
    ON_LBN_SELCHANGE(IDC_ZYSP_KEY_CURRENT, OnSelchangeCurrentKeys)
    ON_EN_CHANGE(IDC_ZYSP_KEY_NEW, OnUpdateNewShortcutKey)
    ON_BN_CLICKED(IDC_ZYSP_KEY_ASSIGN, OnAssign)
    ON_BN_CLICKED(IDC_ZYSP_KEY_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_ZYSP_KEY_RESET_ALL, OnResetAll)
END_MESSAGE_MAP()

namespace {

// The flags that decide whether two entries are the same key. Others, such as FNOINVERT, are
// masked out: stored flags 0x0B and captured flags 0x09 both mean Ctrl plus a virtual key.
constexpr BYTE kCompareFlags = FVIRTKEY | FSHIFT | FCONTROL | FALT;

CString LoadToolkitString(UINT id)
{
    CZYSPLocalResource local;
    CString text;
    text.LoadString(id);
    return text;
}

// Returns the entries of a table in table order, none for a null handle. It is a copy, so it stays
// usable after the table is destroyed.
std::vector<ACCEL> TableEntries(HACCEL table)
{
    std::vector<ACCEL> entries;
    const int count = table ? ::CopyAcceleratorTableW(table, nullptr, 0) : 0;
    if (count > 0) {
        entries.resize(static_cast<size_t>(count));
        ::CopyAcceleratorTableW(table, entries.data(), count);
    }
    return entries;
}

void EnableItem(CWnd& page, UINT id, BOOL on)
{
    if (CWnd* item = page.GetDlgItem(id))
        item->EnableWindow(on);
}

} // namespace

CZYSPKeyboardPage::CZYSPKeyboardPage(CFrameWnd* frame, BOOL autoCategories)
    : CZYSPPropertyPage(IDD_ZYSP_CUSTOMIZE_KEYBOARD), m_pParentFrame(frame), m_bAutoSet(autoCategories)
{
}

void CZYSPKeyboardPage::DoDataExchange(CDataExchange* dx)
{
    CZYSPPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_ZYSP_KEY_CATEGORIES, m_wndCategoryList);
    DDX_Control(dx, IDC_ZYSP_KEY_COMMANDS, m_wndCommandsList);
    DDX_Control(dx, IDC_ZYSP_KEY_TARGET, m_wndViewTypeList);
    DDX_Control(dx, IDC_ZYSP_KEY_CURRENT, m_wndCurrentKeysList);
    DDX_Control(dx, IDC_ZYSP_KEY_NEW, m_wndNewKey);
    DDX_Control(dx, IDC_ZYSP_KEY_TARGET_ICON, m_wndViewIcon);
    DDX_Text(dx, IDC_ZYSP_KEY_DESCRIPTION, m_strDescription);
    DDX_Text(dx, IDC_ZYSP_KEY_ASSIGNED_TO, m_strAssignedTo);
}

// The frame given at construction, else the application's main window. It can be null, so callers
// test it.
CFrameWnd* CZYSPKeyboardPage::Frame() const
{
    if (m_pParentFrame)
        return m_pParentFrame;
    CWinApp* app = AfxGetApp();
    return app ? DYNAMIC_DOWNCAST(CFrameWnd, app->m_pMainWnd) : nullptr;
}

BOOL CZYSPKeyboardPage::OnInitDialog()
{
    CZYSPPropertyPage::OnInitDialog();
    if (const CZYSPToolbarCustomize* sheet = ZYSPCustomizeSheetOf(this))
        sheet->FillCategoriesCombo(m_wndCategoryList, FALSE);
    if (m_wndCategoryList.GetCount() > 0) {
        m_wndCategoryList.SetCurSel(0);
        OnSelchangeCategory();
    }

    if (m_bAutoSet) {
        if (CWinApp* app = AfxGetApp()) {
            for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
                auto* docTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, app->GetNextDocTemplate(pos));
                if (!docTemplate || !docTemplate->m_hAccelTable)
                    continue;
                // Templates with the same resource ID are listed once, under the first one found;
                // the keyboard manager also stores tables by that ID.
                bool listed = false;
                for (int i = 0; i < m_wndViewTypeList.GetCount() && !listed; ++i) {
                    const auto* other = static_cast<const CMultiDocTemplate*>(m_wndViewTypeList.GetItemDataPtr(i));
                    listed = other && other->GetResourceID() == docTemplate->GetResourceID();
                }
                if (listed)
                    continue;
                CString name;
                docTemplate->GetDocString(name, CDocTemplate::fileNewName);
                const int at = m_wndViewTypeList.AddString(name);
                m_wndViewTypeList.SetItemDataPtr(at, docTemplate);
            }
        }
    }
    CFrameWnd* frame = Frame();
    if (frame && frame->m_hAccelTable) {
        const int at = m_wndViewTypeList.AddString(LoadToolkitString(IDS_ZYSP_DEFAULT_ACCEL));
        // Null item data stands for the frame's own table: OnSelchangeTarget then leaves
        // m_pSelTemplate null, and InstallEntries passes the frame instead of a template.
        m_wndViewTypeList.SetItemDataPtr(at, nullptr);
        m_wndViewTypeList.SetCurSel(at);
    }
    if (m_wndViewTypeList.GetCurSel() < 0 && m_wndViewTypeList.GetCount() > 0)
        m_wndViewTypeList.SetCurSel(0);
    // Setting a selection from code sends no change notification, so the handler is called
    // directly. It also copes with an empty target list, where the selection is still -1.
    OnSelchangeTarget();
    return TRUE;
}

void CZYSPKeyboardPage::OnSelchangeCategory()
{
    UpdateData();
    m_wndCommandsList.ResetContent();
    m_wndCurrentKeysList.ResetContent();
    // Dropped before the command list is refilled, so it can't go on naming a button of the
    // previous category.
    m_pSelButton = nullptr;
    const int selected = m_wndCategoryList.GetCurSel();
    if (selected >= 0) {
        CString category;
        m_wndCategoryList.GetLBText(selected, category);
        const bool allCommands = category == m_strAllCommands;
        const auto* buttons = static_cast<const CObList*>(m_wndCategoryList.GetItemDataPtr(selected));
        const CZYSPToolbarCustomize* sheet = ZYSPCustomizeSheetOf(this);
        for (POSITION pos = buttons ? buttons->GetHeadPosition() : nullptr; pos;) {
            auto* button = static_cast<CZYSPToolbarButton*>(buttons->GetNext(pos));
            // IDs 0 and -1 name no command a key could be given to.
            if (button->m_nID == 0 || button->m_nID == static_cast<UINT>(-1))
                continue;
            // The custom text tells apart commands that would otherwise read the same: it is used
            // in the list of all commands, and where a category has more than one button with this
            // text. A button without custom text keeps its normal one.
            const bool byLabel = !button->m_strTextCustom.IsEmpty() &&
                                 (allCommands || (sheet && sheet->CountButtonsWithText(button->m_strText, *buttons) > 1));
            const int at = m_wndCommandsList.AddString(byLabel ? button->m_strTextCustom : button->m_strText);
            // The row only points to the button, which belongs to the category's list.
            m_wndCommandsList.SetItemDataPtr(at, button);
        }
    }
    m_wndNewKey.EnableWindow(FALSE);
    // In an empty list this selects nothing; OnSelchangeCommands then finds no button and leaves
    // the new key box disabled.
    m_wndCommandsList.SetCurSel(0);
    OnSelchangeCommands();
}

void CZYSPKeyboardPage::ShowIcon(HICON icon)
{
    if (m_wndViewIcon.GetSafeHwnd())
        m_wndViewIcon.SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon));
}

// Loads the selected target's table into m_entries. All target state is cleared first, so that
// with nothing selected no earlier template or table remains. It ends in OnSelchangeCommands
// because the rows of current keys index the old entries.
void CZYSPKeyboardPage::OnSelchangeTarget()
{
    m_entries.clear();
    m_selectedEntry = -1;
    m_hAccelTable = nullptr;
    m_pSelTemplate = nullptr;
    const int selected = m_wndViewTypeList.GetCurSel();
    if (selected < 0) {
        ShowIcon(nullptr);
        OnSelchangeCommands();
        return;
    }
    HICON icon = nullptr;
    m_pSelTemplate = static_cast<CMultiDocTemplate*>(m_wndViewTypeList.GetItemDataPtr(selected));
    if (m_pSelTemplate) {
        icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_pSelTemplate->GetResourceID()));
        m_hAccelTable = m_pSelTemplate->m_hAccelTable;
    } else if (CFrameWnd* frame = Frame()) {
        icon = reinterpret_cast<HICON>(::GetClassLongPtrW(frame->GetSafeHwnd(), GCLP_HICON));
        m_hAccelTable = frame->m_hAccelTable;
    }
    // A target without an icon of its own shows the system's application icon.
    ShowIcon(icon ? icon : ::LoadIconW(nullptr, IDI_APPLICATION));
    m_entries = TableEntries(m_hAccelTable);
    OnSelchangeCommands();
}

// Rebuilds everything that depends on the selected command: its description, its keys and the
// state of the controls. The key selection goes too, so Remove stays disabled until a key is
// picked.
void CZYSPKeyboardPage::OnSelchangeCommands()
{
    m_strDescription.Empty();
    m_wndCurrentKeysList.ResetContent();
    m_selectedEntry = -1;
    EnableItem(*this, IDC_ZYSP_KEY_REMOVE, FALSE);
    const int selected = m_wndCommandsList.GetCurSel();
    m_pSelButton = selected >= 0 ? static_cast<CZYSPToolbarButton*>(m_wndCommandsList.GetItemDataPtr(selected)) : nullptr;
    if (!m_pSelButton) {
        m_wndNewKey.EnableWindow(FALSE);
        UpdateData(FALSE);
        return;
    }
    if (CFrameWnd* frame = Frame())
        frame->GetMessageString(m_pSelButton->m_nID, m_strDescription);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].cmd != m_pSelButton->m_nID)
            continue;
        CString text;
        CZYSPKeyHelper(&m_entries[i]).Format(text);
        const int at = m_wndCurrentKeysList.AddString(text);
        // The row carries the index in m_entries, as its position in the list differs: with
        // commands 100, 200, 100 in the table, command 100 gets two rows with data 0 and 2.
        m_wndCurrentKeysList.SetItemData(at, i);
    }
    m_wndNewKey.EnableWindow(TRUE);
    UpdateData(FALSE);
}

void CZYSPKeyboardPage::OnSelchangeCurrentKeys()
{
    const int selected = m_wndCurrentKeysList.GetCurSel();
    m_selectedEntry = selected >= 0 ? static_cast<int>(m_wndCurrentKeysList.GetItemData(selected)) : -1;
    EnableItem(*this, IDC_ZYSP_KEY_REMOVE, m_selectedEntry >= 0);
}

// Runs whenever the text of the key box changes, so also while only modifiers are held; the label
// and the Assign button stay off until a main key completes the combination.
void CZYSPKeyboardPage::OnUpdateNewShortcutKey()
{
    m_strAssignedTo.Empty();
    if (CWnd* label = GetDlgItem(IDC_ZYSP_KEY_ASSIGNED_LABEL))
        label->ShowWindow(SW_HIDE);
    EnableItem(*this, IDC_ZYSP_KEY_ASSIGN, FALSE);
    if (m_wndNewKey.IsKeyDefined()) {
        const ACCEL* wanted = m_wndNewKey.GetAccel();
        const ACCEL* used = nullptr;
        for (const ACCEL& entry : m_entries) {
            // Only the selected target's keys are searched: the same combination may be in use in
            // another target's table.
            if (entry.key == wanted->key && (entry.fVirt & kCompareFlags) == (wanted->fVirt & kCompareFlags)) {
                used = &entry;
                break;
            }
        }
        if (used) {
            const CZYSPToolbarCustomize* sheet = ZYSPCustomizeSheetOf(this);
            LPCWSTR text = sheet ? sheet->GetCommandText(used->cmd) : nullptr;
            // The key is taken, so Assign stays disabled; the user sees the command that holds it,
            // or question marks when no text is known for it.
            m_strAssignedTo = text ? text : L"????";
        } else {
            m_strAssignedTo = LoadToolkitString(IDS_ZYSP_UNASSIGNED);
            EnableItem(*this, IDC_ZYSP_KEY_ASSIGN, m_pSelButton != nullptr);
        }
        if (CWnd* label = GetDlgItem(IDC_ZYSP_KEY_ASSIGNED_LABEL))
            label->ShowWindow(SW_SHOW);
    }
    SetDlgItemText(IDC_ZYSP_KEY_ASSIGNED_TO, m_strAssignedTo);
}

// Makes m_entries the target's table. The whole table is built anew, since an accelerator table
// can't be edited in place.
BOOL CZYSPKeyboardPage::InstallEntries()
{
    BOOL installed = g_pKeyboardManager &&
                     g_pKeyboardManager->UpdateAccelTable(m_pSelTemplate, m_entries.data(),
                                                          static_cast<int>(m_entries.size()),
                                                          m_pSelTemplate ? nullptr : Frame());
    CFrameWnd* frame = Frame();
    // Read again because a successful install destroyed the table the old handle named.
    m_hAccelTable = m_pSelTemplate ? m_pSelTemplate->m_hAccelTable : (frame ? frame->m_hAccelTable : nullptr);
    // A table that could not be made (none can hold no key) was not
    // installed: the page shows the keys the target still has.
    if (!installed)
        m_entries = TableEntries(m_hAccelTable);
    return installed;
}

void CZYSPKeyboardPage::OnAssign()
{
    if (!m_pSelButton || !m_wndNewKey.IsKeyDefined())
        return;
    ACCEL entry = *m_wndNewKey.GetAccel();
    // The captured entry has command 0 and gets the selected command here.
    entry.cmd = static_cast<WORD>(m_pSelButton->m_nID);
    // Added before the install and not taken back here on failure: InstallEntries then reloads
    // m_entries from the target, which drops the new key.
    m_entries.push_back(entry);
    if (InstallEntries()) {
        CString text;
        CZYSPKeyHelper(&m_entries.back()).Format(text);
        const int at = m_wndCurrentKeysList.AddString(text);
        // The new entry is last, so the indexes in the existing rows stay right: after 5 entries
        // it gets index 5.
        m_wndCurrentKeysList.SetItemData(at, m_entries.size() - 1);
    } else {
        ::MessageBeep(static_cast<UINT>(-1));
    }
    m_wndNewKey.ResetKey();
    OnUpdateNewShortcutKey();
    m_wndCommandsList.SetFocus();
}

void CZYSPKeyboardPage::OnRemove()
{
    if (m_selectedEntry < 0 || m_selectedEntry >= static_cast<int>(m_entries.size()))
        return;
    m_entries.erase(m_entries.begin() + m_selectedEntry);
    if (!InstallEntries())
        ::MessageBeep(static_cast<UINT>(-1));
    // Erasing moves later entries down, so that old index 3 becomes 2 when 2 is removed; the rows
    // are therefore made again. After a failed install this brings the key back into the list.
    OnSelchangeCommands();
    m_wndCommandsList.SetFocus();
}

void CZYSPKeyboardPage::OnResetAll()
{
    if (AfxMessageBox(LoadToolkitString(IDS_ZYSP_RESET_KEYBOARD), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (g_pKeyboardManager)
        g_pKeyboardManager->ResetAll();
    // Sent after the tables are reset and before the page reads them, so the page also picks up
    // what the frame changes in its handler.
    if (CFrameWnd* frame = Frame())
        frame->SendMessage(ZYSTOOLBAR_RESETKEYBAORD);
    // The reset may have destroyed the table shown, so the handle and the entries are read again
    // from the target.
    OnSelchangeTarget();
    OnSelchangeCommands();
}
