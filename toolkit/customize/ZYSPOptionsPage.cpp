/*
 * Shows the toolkit's global display settings as check boxes and applies a change at once. The
 * constructor copies the current settings into members, and the dialog data exchange moves them to
 * and from the boxes. A click handler calls UpdateData first, then passes its own member on to
 * CZYSPToolBar or the visual manager. OnInitDialog hides what does not apply, and
 * EnableDependentBoxes keeps the secondary boxes in step with the ones they depend on.
 */
#include "ZYSPOptionsPage.h"

#include "ZYSPToolbarCustomize.h"

#include "toolkit/commandbars/ZYSPCmdUsageCount.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/res/ToolkitResource.h"
#include "toolkit/res/ZYSPCustomizeResource.h"

#include "classlib/DataExchange.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNCREATE(CZYSPOptionsPage, CZYSPPropertyPage)

BEGIN_MESSAGE_MAP(CZYSPOptionsPage, CZYSPPropertyPage)
    ON_BN_CLICKED(IDC_ZYSP_SHOW_TOOLTIPS, OnShowTooltips)
    ON_BN_CLICKED(IDC_ZYSP_SHOW_SHORTCUTS, OnShowShortcutKeys)
    ON_BN_CLICKED(IDC_ZYSP_LARGE_ICONS, OnLargeIcons)
    ON_BN_CLICKED(IDC_ZYSP_LOOK_2000, OnLook2000)
    ON_BN_CLICKED(IDC_ZYSP_RECENTLY_USED_MENUS, OnRecentlyUsedMenus)
    ON_BN_CLICKED(IDC_ZYSP_SHOW_ALL_AFTER_DELAY, OnShowAllAfterDelay)
    ON_BN_CLICKED(IDC_ZYSP_RESET_USAGE_DATA, OnResetUsageData)
    ON_BN_CLICKED(IDC_ZYSP_VISUALIZATIONS, OnVisualizations)
END_MESSAGE_MAP()

CZYSPOptionsPage::CZYSPOptionsPage(BOOL hasMenuBar)
    : CZYSPPropertyPage(IDD_ZYSP_CUSTOMIZE_OPTIONS), m_bHasMenuBar(hasMenuBar),
      m_bShowTooltips(CZYSPToolBar::s_bShowTooltips), m_bShowShortcutKeys(CZYSPToolBar::s_bShowShortcutKeys),
      m_bRecentlyUsedMenus(CZYSPToolBar::s_bRecentlyUsedMenus),
      m_bShowAllMenusDelay(CZYSPToolBar::s_bShowAllMenusAfterDelay), m_bLargeIcons(CZYSPToolBar::IsLargeIcons())
{
    // With no visual manager the box simply starts unchecked.
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    m_bLook2000 = look && look->IsLook2000();
}

void CZYSPOptionsPage::DoDataExchange(CDataExchange* dx)
{
    CZYSPPropertyPage::DoDataExchange(dx);
    DDX_Check(dx, IDC_ZYSP_SHOW_TOOLTIPS, m_bShowTooltips);
    DDX_Check(dx, IDC_ZYSP_SHOW_SHORTCUTS, m_bShowShortcutKeys);
    DDX_Check(dx, IDC_ZYSP_LARGE_ICONS, m_bLargeIcons);
    DDX_Check(dx, IDC_ZYSP_LOOK_2000, m_bLook2000);
    DDX_Check(dx, IDC_ZYSP_RECENTLY_USED_MENUS, m_bRecentlyUsedMenus);
    DDX_Check(dx, IDC_ZYSP_SHOW_ALL_AFTER_DELAY, m_bShowAllMenusDelay);
}

// Works from the members, not the boxes, so a handler must call UpdateData before it.
void CZYSPOptionsPage::EnableDependentBoxes()
{
    if (CWnd* shortcuts = GetDlgItem(IDC_ZYSP_SHOW_SHORTCUTS))
        shortcuts->EnableWindow(m_bShowTooltips);
    // When the personalised-menus group is hidden this is skipped; otherwise it could enable again
    // a box that HideControl has disabled.
    if (CWnd* delay = GetDlgItem(IDC_ZYSP_SHOW_ALL_AFTER_DELAY); delay && m_bPersonalMenus)
        delay->EnableWindow(m_bRecentlyUsedMenus);
}

BOOL CZYSPOptionsPage::OnInitDialog()
{
    CZYSPPropertyPage::OnInitDialog();
    // The group needs both a menu bar and a non-empty set of basic commands. This must be settled
    // before EnableDependentBoxes, which reads it.
    m_bPersonalMenus = !CZYSPToolBar::GetBasicCommands().IsEmpty() && m_bHasMenuBar;
    if (!m_bPersonalMenus) {
        for (UINT id : {IDC_ZYSP_RECENTLY_USED_MENUS, IDC_ZYSP_RESET_USAGE_DATA, IDC_ZYSP_PERSONAL_LABEL,
                        IDC_ZYSP_PERSONAL_LINE, IDC_ZYSP_SHOW_ALL_AFTER_DELAY})
            HideControl(id);
    }
    const CZYSPToolbarCustomize* sheet = ZYSPCustomizeSheetOf(this);
    // The Look 2000 box is opt-in: it is hidden unless the page sits in a customise sheet that
    // carries the flag.
    if (!sheet || !(sheet->GetFlags() & ZYSP_CUSTOMIZE_LOOK_2000))
        HideControl(IDC_ZYSP_LOOK_2000);
    HideControl(IDC_ZYSP_VISUALIZATIONS);
    EnableDependentBoxes();
    return TRUE;
}

void CZYSPOptionsPage::OnShowTooltips()
{
    // Reads every box into its member, but only the setting for the clicked box is passed on.
    // Without this call the member would still hold the value from before the click.
    UpdateData();
    CZYSPToolBar::s_bShowTooltips = m_bShowTooltips;
    EnableDependentBoxes();
}

void CZYSPOptionsPage::OnShowShortcutKeys()
{
    UpdateData();
    CZYSPToolBar::s_bShowShortcutKeys = m_bShowShortcutKeys;
}

void CZYSPOptionsPage::OnLargeIcons()
{
    UpdateData();
    CZYSPToolBar::SetLargeIcons(m_bLargeIcons);
}

void CZYSPOptionsPage::OnLook2000()
{
    UpdateData();
    if (CZYSPVisualManager* look = CZYSPVisualManager::GetInstance())
        look->SetLook2000(m_bLook2000);
    // The look can affect borders and child windows as well as the client area, hence RDW_FRAME
    // and RDW_ALLCHILDREN. The windows are only invalidated here and paint when their messages are
    // handled.
    if (CWnd* main = AfxGetMainWnd())
        main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CZYSPOptionsPage::OnRecentlyUsedMenus()
{
    UpdateData();
    CZYSPToolBar::s_bRecentlyUsedMenus = m_bRecentlyUsedMenus;
    // The delay box follows this one: turning off recently used menus greys it but leaves its own
    // check mark and setting alone.
    EnableDependentBoxes();
}

void CZYSPOptionsPage::OnShowAllAfterDelay()
{
    UpdateData();
    CZYSPToolBar::s_bShowAllMenusAfterDelay = m_bShowAllMenusDelay;
}

void CZYSPOptionsPage::OnResetUsageData()
{
    CString question;
    {
        // Scoped to the string load, so that local is gone before the message box opens.
        CZYSPLocalResource local;
        question.LoadString(IDS_ZYSP_RESET_USAGE_DATA);
    }
    // Any answer other than Yes leaves the usage counts as they are.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
        ZYSPCommandUsage().Reset();
}
