/*
 * Fills the page in two steps: choosing a category rebuilds the command list from the object list
 * kept as that category's item data, and choosing a command looks up its description. The entries
 * of the command list point at the category's own buttons, not at copies. Text reaches the
 * description control through UpdateData, so a handler changes m_strButtonDescription first and
 * then calls UpdateData(FALSE).
 */
#include "ZYSPCustomizePage.h"

#include "ZYSPToolbarCustomize.h"

#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/res/ToolkitResource.h"
#include "toolkit/res/ZYSPCustomizeResource.h"

#include "classlib/DataExchange.h"
#include "classlib/FrameWnd.h"

IMPLEMENT_DYNAMIC(CZYSPCustomizePage, CZYSPPropertyPage)

BEGIN_MESSAGE_MAP(CZYSPCustomizePage, CZYSPPropertyPage)
    ON_LBN_SELCHANGE(IDC_ZYSP_CATEGORIES, OnSelchangeCategory)
    ON_LBN_SELCHANGE(IDC_ZYSP_COMMANDS, OnSelchangeCommands)
END_MESSAGE_MAP()

CZYSPCustomizePage::CZYSPCustomizePage(CFrameWnd* frame)
    : CZYSPPropertyPage(IDD_ZYSP_CUSTOMIZE_COMMANDS), m_pParentFrame(frame)
{
}

void CZYSPCustomizePage::DoDataExchange(CDataExchange* dx)
{
    CZYSPPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_ZYSP_CATEGORIES, m_wndCategory);
    DDX_Control(dx, IDC_ZYSP_COMMANDS, m_wndTools);
    DDX_Text(dx, IDC_ZYSP_COMMAND_DESCRIPTION, m_strButtonDescription);
}

BOOL CZYSPCustomizePage::OnInitDialog()
{
    CZYSPPropertyPage::OnInitDialog();
    if (const CZYSPToolbarCustomize* sheet = ZYSPCustomizeSheetOf(this))
        sheet->FillCategoriesList(m_wndCategory, TRUE);
    if (m_wndCategory.GetCount() > 0) {
        // SetCurSel sends no selection notification, so the handler is called by hand to fill the
        // command list for the first category.
        m_wndCategory.SetCurSel(0);
        OnSelchangeCategory();
    }
    return TRUE;
}

void CZYSPCustomizePage::OnSelchangeCategory()
{
    UpdateData();
    const int selected = m_wndCategory.GetCurSel();
    if (selected < 0)
        return;
    CWaitCursor wait;
    m_wndTools.SetRedraw(FALSE);
    m_wndTools.ResetContent();
    m_strButtonDescription.Empty();
    // The old selection belongs to the category being left, so it is dropped together with its
    // description before the list is refilled.
    m_pSelButton = nullptr;
    UpdateData(FALSE);

    CString category;
    m_wndCategory.GetText(selected, category);
    const bool allCommands = category == m_strAllCommands;
    const auto* buttons = static_cast<const CObList*>(m_wndCategory.GetItemDataPtr(selected));
    const CZYSPToolbarCustomize* sheet = ZYSPCustomizeSheetOf(this);
    for (POSITION pos = buttons ? buttons->GetHeadPosition() : nullptr; pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(buttons->GetNext(pos));
        // A command without an image is marked on the shared button itself, so the mark outlasts
        // this list.
        if (button->m_nID != static_cast<UINT>(-1) && GetCommandManager()->GetCommandImage(button->m_nID) < 0)
            button->m_bUserButton = TRUE;
        // The custom text replaces the plain one where the plain one could be ambiguous: among all
        // commands, or when the sheet counts it more than once in this category.
        const bool byLabel = !button->m_strTextCustom.IsEmpty() &&
                             (allCommands || (sheet && sheet->CountButtonsWithText(button->m_strText, *buttons) > 1));
        const CString& text = byLabel ? button->m_strTextCustom : button->m_strText;
        int at = -1;
        // The new entry goes before the first one that compares greater: "Cut" lands at index 1
        // between "Copy" and "Paste", while "Zoom" finds none and is appended.
        if (allCommands) {
            CString other;
            for (int i = 0; i < m_wndTools.GetCount() && at < 0; ++i) {
                m_wndTools.GetText(i, other);
                if (other.Compare(text) > 0)
                    at = i;
            }
        }
        const int index = at >= 0 ? m_wndTools.InsertString(at, text) : m_wndTools.AddString(text);
        m_wndTools.SetItemDataPtr(index, button);
    }
    m_wndTools.SetRedraw(TRUE);
    m_wndTools.Invalidate();
}

void CZYSPCustomizePage::OnSelchangeCommands()
{
    m_strButtonDescription.Empty();
    m_pSelButton = m_wndTools.GetButton(m_wndTools.GetCurSel());
    if (m_pSelButton) {
        // With an ID of 0 there is no command to look a message up for, so the button's own text
        // serves as the description.
        if (m_pSelButton->m_nID == 0) {
            m_strButtonDescription = m_pSelButton->m_strText;
        } else {
            CFrameWnd* frame = m_pParentFrame ? m_pParentFrame : GetParentFrame();
            if (frame)
                frame->GetMessageString(m_pSelButton->m_nID, m_strButtonDescription);
        }
    }
    UpdateData(FALSE);
}
