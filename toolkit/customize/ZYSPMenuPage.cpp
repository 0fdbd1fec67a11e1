/*
 * Puts the menu of a chosen document template, or the default menu, on the frame's menu bar for
 * editing, and stores the edited bar in the menu store under its menu handle. OnInitDialog stores
 * the bar as it stands and fills the lists; a later choice stores the bar under the menu shown so
 * far before it loads the next. m_hmenuSelected is the menu on show and m_hmenuCurr the one to put
 * back, so both must follow when a reset replaces a handle. A context menu is edited in a popup
 * window of its own instead. OnDestroy stores the last edits, then puts m_hmenuCurr back.
 */
#include "ZYSPMenuPage.h"

#include "ZYSPToolbarCustomize.h"

#include "toolkit/commandbars/ZYSPMenuHash.h"
#include "toolkit/customize/ZYSPContextMenuManager.h"
#include "toolkit/menus/ZYSPPopupMenu.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/frames/ZYSPMenuBar.h"
#include "toolkit/frames/ZYSPToolkitFrame.h"
#include "toolkit/res/ToolkitResource.h"
#include "toolkit/res/ZYSPCustomizeResource.h"

#include "classlib/DataExchange.h"
#include "classlib/DocTemplate.h"
#include "classlib/FrameWnd.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNCREATE(CZYSPMenuPage, CZYSPPropertyPage)

BEGIN_MESSAGE_MAP(CZYSPMenuPage, CZYSPPropertyPage)
    ON_CBN_SELCHANGE(IDC_ZYSP_FRAME_MENUS, OnSelchangeMenu)
    ON_BN_CLICKED(IDC_ZYSP_RESET_FRAME_MENU, OnResetFrameMenu)
    ON_CBN_SELCHANGE(IDC_ZYSP_CONTEXT_MENUS, OnSelchangeContextMenu)
    ON_BN_CLICKED(IDC_ZYSP_RESET_CONTEXT_MENU, OnResetContextMenu)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

CString LoadToolkitString(UINT id)
{
    CZYSPLocalResource local;
    CString text;
    text.LoadString(id);
    return text;
}

// The first live menu bar of the toolkit, or null.
CZYSPMenuBar* FirstMenuBar()
{
    const CObList& bars = CZYSPToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CZYSPMenuBar, bars.GetNext(pos));
        // The list can hold a bar without a live window, which is passed over because the page
        // goes on to rebuild and store the bar it gets.
        if (bar && ::IsWindow(bar->GetSafeHwnd()))
            return bar;
    }
    return nullptr;
}

// Where the last context popup stood, for the next one (screen).
CPoint g_contextPopupPoint(0, 0);

// A context popup that tells its page when it goes.
class CContextPopup : public CZYSPPopupMenu {
public:
    explicit CContextPopup(CZYSPMenuPage& page) : m_page(page) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The page is told before the base class handles the message: the popup's window still
        // exists then, so its position can still be read.
        if (message == WM_DESTROY)
            m_page.OnContextMenuClosed(this);
        return CZYSPPopupMenu::WindowProc(message, wParam, lParam);
    }

private:
    CZYSPMenuPage& m_page;   // closes the popup before it goes
};

} // namespace

// Animation and shadows start from the toolbar's static settings, because OnDestroy writes both
// back even when the user changed nothing.
CZYSPMenuPage::CZYSPMenuPage(CFrameWnd* frame, BOOL autoCategories)
    : CZYSPPropertyPage(IDD_ZYSP_CUSTOMIZE_MENU), m_pParentFrame(frame), m_bAutoSet(autoCategories),
      m_iMenuAnimationType(CZYSPToolBar::s_menuAnimation), m_bMenuShadows(CZYSPToolBar::s_bMenuShadows),
      m_pMenuBar(CZYSPToolbarCustomize::FindMenuBar(frame))
{
}

void CZYSPMenuPage::DoDataExchange(CDataExchange* dx)
{
    CZYSPPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_ZYSP_FRAME_MENUS, m_wndMenuesList);
    DDX_Control(dx, IDC_ZYSP_CONTEXT_MENUS, m_wndContextMenus);
    DDX_Control(dx, IDC_ZYSP_MENU_ICON, m_wndIcon);
    DDX_Text(dx, IDC_ZYSP_MENU_DESCRIPTION, m_strMenuDescr);
    DDX_CBIndex(dx, IDC_ZYSP_MENU_ANIMATION, m_iMenuAnimationType);
    DDX_Check(dx, IDC_ZYSP_MENU_SHADOWS, m_bMenuShadows);
}

// Entries are told apart by the template pointer in their item data, and the default entry stores
// null. A template that OnInitDialog left out because another with its resource id was listed
// first gives -1.
int CZYSPMenuPage::FindEntry(const CMultiDocTemplate* docTemplate) const
{
    for (int i = 0; i < m_wndMenuesList.GetCount(); ++i) {
        if (m_wndMenuesList.GetItemDataPtr(i) == docTemplate)
            return i;
    }
    return -1;
}

BOOL CZYSPMenuPage::OnInitDialog()
{
    CZYSPPropertyPage::OnInitDialog();
    if (CWnd* animations = GetDlgItem(IDC_ZYSP_MENU_ANIMATION)) {
        // The setting is the index in the list, not the text, so the order counts: in an unsorted
        // list Slide is 2, and 2 is what OnDestroy writes to s_menuAnimation.
        for (LPCWSTR name : {L"None", L"Unfold", L"Slide", L"Fade"})
            animations->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    if (!m_pMenuBar)
        m_pMenuBar = FirstMenuBar();

    if (m_pMenuBar) {
        // OnDestroy clears this link again, so the bar is not left with a pointer to a page that
        // has gone.
        m_pMenuBar->SetMenuPage(static_cast<CZYSPMenuPageLink*>(this));
        m_hmenuCurr = m_pMenuBar->GetHMenu();
        m_pMenuBar->SetHot(-1);
        // The first OnSelchangeMenu stores nothing, since m_hmenuSelected is still null, so the
        // bar's starting state has to be stored here.
        ZYSPMenuStore().SaveMenuBar(m_hmenuCurr, m_pMenuBar);
        int selected = -1;
        CWinApp* app = AfxGetApp();
        if (m_bAutoSet && app) {
            for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
                auto* docTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, app->GetNextDocTemplate(pos));
                if (!docTemplate || !docTemplate->m_hMenuShared)
                    continue;
                bool listed = false;
                // Templates with the same resource id share one entry, that of the first one met.
                // With ids 130, 131 and 130, the third template is skipped.
                for (int i = 0; i < m_wndMenuesList.GetCount() && !listed; ++i) {
                    const auto* other = static_cast<const CMultiDocTemplate*>(m_wndMenuesList.GetItemDataPtr(i));
                    listed = other && other->GetResourceID() == docTemplate->GetResourceID();
                }
                if (listed)
                    continue;
                CString name;
                docTemplate->GetDocString(name, CDocTemplate::fileNewName);
                const int index = m_wndMenuesList.AddString(name);
                m_wndMenuesList.SetItemDataPtr(index, docTemplate);
                if (docTemplate->m_hMenuShared == m_hmenuCurr)
                    selected = index;
            }
        }
        const int defaultIndex = m_wndMenuesList.AddString(LoadToolkitString(IDS_ZYSP_DEFAULT_MENU));
        m_wndMenuesList.SetItemDataPtr(defaultIndex, nullptr);
        // No listed template owns the menu on the bar, so the page starts on the default entry.
        // This is also the case when m_bAutoSet is off, as no template is listed then.
        if (selected < 0) {
            selected = defaultIndex;
            m_bIsDefaultMDIFrameMenu = TRUE;
        }
        m_wndMenuesList.SetCurSel(selected);
    } else {
        m_wndMenuesList.EnableWindow(FALSE);
        if (CWnd* reset = GetDlgItem(IDC_ZYSP_RESET_FRAME_MENU))
            reset->EnableWindow(FALSE);
        m_strMenuDescr = LoadToolkitString(IDS_ZYSP_CANT_CUSTOMIZE_MENU);
    }

    // The dashes stay first whatever the sorted names.
    m_wndContextMenus.InsertString(0, LoadToolkitString(IDS_ZYSP_NO_CONTEXT_MENU));
    m_wndContextMenus.SetCurSel(0);
    if (g_pContextMenuManager) {
        CStringList names;
        g_pContextMenuManager->GetMenuNames(names);
        for (POSITION pos = names.GetHeadPosition(); pos;)
            m_wndContextMenus.AddString(names.GetNext(pos));
        // The dashes already count as one entry, so a single registered menu gives 2 and enables
        // the list, while none gives 1 and disables it.
        const BOOL any = m_wndContextMenus.GetCount() > 1;
        m_wndContextMenus.EnableWindow(any);
        if (CWnd* label = GetDlgItem(IDC_ZYSP_CONTEXT_LABEL))
            label->EnableWindow(any);
    } else {
        for (UINT id : {IDC_ZYSP_CONTEXT_LABEL, IDC_ZYSP_CONTEXT_MENUS, IDC_ZYSP_CONTEXT_HINT, IDC_ZYSP_CONTEXT_GROUP,
                        IDC_ZYSP_RESET_CONTEXT_MENU})
            HideControl(id);
    }

    const CZYSPToolbarCustomize* sheet = ZYSPCustomizeSheetOf(this);
    // Without a sheet the flags are 0, which hides both the shadow and the animation controls.
    const UINT flags = sheet ? sheet->GetFlags() : 0;
    if (!(flags & ZYSP_CUSTOMIZE_MENU_SHADOWS))
        HideControl(IDC_ZYSP_MENU_SHADOWS);
    if (!(flags & ZYSP_CUSTOMIZE_MENU_ANIMATIONS)) {
        HideControl(IDC_ZYSP_ANIMATION_LABEL);
        HideControl(IDC_ZYSP_MENU_ANIMATION);
    }
    // The animation names have been added by now, so the stored index can be selected; with an
    // empty list there would be nothing to select.
    UpdateData(FALSE);
    // Selecting an entry from code sends no CBN_SELCHANGE, so the handler is called directly to
    // load the menu, its description and its icon.
    if (m_pMenuBar)
        OnSelchangeMenu();
    return TRUE;
}

// Stores the bar under the outgoing menu, then loads the chosen one. A null m_hmenuSelected means
// there is nothing to store, as on the first call or when SelectFrameMenu was told not to save.
void CZYSPMenuPage::OnSelchangeMenu()
{
    // Fetches the animation and shadow choices first, because the UpdateData(FALSE) below rewrites
    // the controls from the members and would otherwise undo what the user just picked.
    UpdateData();
    if (!m_pMenuBar)
        return;
    if (m_hmenuSelected) {
        m_pMenuBar->SetHot(-1);
        ZYSPMenuStore().SaveMenuBar(m_hmenuSelected, m_pMenuBar);
    }
    const int selected = m_wndMenuesList.GetCurSel();
    if (selected < 0) {
        m_strMenuDescr.Empty();
        m_wndIcon.SetIcon(nullptr);
        m_hmenuSelected = nullptr;
        UpdateData(FALSE);
        return;
    }
    auto* docTemplate = static_cast<CMultiDocTemplate*>(m_wndMenuesList.GetItemDataPtr(selected));
    HICON icon = nullptr;
    HMENU menu = nullptr;
    if (docTemplate) {
        docTemplate->GetDocString(m_strMenuDescr, CDocTemplate::regFileTypeName);
        // The icon is looked up under the template's own resource id, the same one its menu is
        // loaded from on a reset. LoadIcon returns a shared icon, so the page must not destroy it.
        icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(docTemplate->GetResourceID()));
        if (!icon)
            icon = ::LoadIconW(nullptr, IDI_APPLICATION);
        menu = docTemplate->m_hMenuShared;
    } else {
        m_strMenuDescr = LoadToolkitString(IDS_ZYSP_DEFAULT_MENU_DESCR);
        // The default entry has no template to take an icon from, so the main window's class icon
        // is shown. It stays null when there is no main window or its class has none.
        if (CWnd* main = AfxGetMainWnd())
            icon = reinterpret_cast<HICON>(::GetClassLongPtrW(main->GetSafeHwnd(), GCLP_HICON));
        menu = m_pMenuBar->GetDefaultMenu();
    }
    m_pMenuBar->CreateFromMenu(menu, FALSE, FALSE);
    m_wndIcon.SetIcon(icon);
    m_hmenuSelected = menu;
    UpdateData(FALSE);
}

// Returns FALSE, with nothing changed, when there is no bar, the list has no window yet or the
// template is not listed. Without save the shown menu is forgotten first, so OnSelchangeMenu does
// not store the bar's present buttons under it.
BOOL CZYSPMenuPage::SelectFrameMenu(CMultiDocTemplate* docTemplate, BOOL save)
{
    if (!m_pMenuBar || !m_wndMenuesList.GetSafeHwnd())
        return FALSE;
    const int index = FindEntry(docTemplate);
    if (index < 0)
        return FALSE;
    if (!save)
        m_hmenuSelected = nullptr;
    // Read before the switch: closing the page then puts back the menu that was on the bar at this
    // call, not the one from when the page opened.
    m_hmenuCurr = m_pMenuBar->GetHMenu();
    m_wndMenuesList.SetCurSel(index);
    OnSelchangeMenu();
    return TRUE;
}

// Loads a fresh copy of the selected menu from its resource, hands the new handle to the template
// or the frame, the bar, the store and the page, and only then destroys the old one. If the
// resource cannot be loaded it returns before anything is replaced.
void CZYSPMenuPage::OnResetFrameMenu()
{
    UpdateData();
    const int selected = m_wndMenuesList.GetCurSel();
    if (!m_pMenuBar || selected < 0)
        return;
    CString name;
    m_wndMenuesList.GetLBText(selected, name);
    CString question;
    question.Format(LoadToolkitString(IDS_ZYSP_RESET_MENU), name.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;

    auto* docTemplate = static_cast<CMultiDocTemplate*>(m_wndMenuesList.GetItemDataPtr(selected));
    HMENU old = nullptr;
    HMENU fresh = nullptr;
    if (docTemplate) {
        fresh = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(docTemplate->GetResourceID()));
        if (!fresh)
            return;
        old = docTemplate->m_hMenuShared;
        docTemplate->m_hMenuShared = fresh;
        m_pMenuBar->CreateFromMenu(fresh, FALSE, TRUE);
        UpdateTemplateChildMenus(docTemplate);
        // The frame can change the rebuilt bar in answer to this message, and a nonzero answer has
        // the bar laid out again. The bar is stored after that, so the store includes the frame's
        // changes.
        if (m_pParentFrame && m_pParentFrame->SendMessage(ZYSTOOLBAR_RESETMENU, docTemplate->GetResourceID()))
            m_pMenuBar->AdjustLayout();
        ZYSPMenuStore().SaveMenuBar(fresh, m_pMenuBar);
        // If the replaced menu was the one to put back on closing, the new handle takes its place,
        // since the old one is destroyed below and OnDestroy would load a dead handle.
        if (old == m_hmenuCurr)
            m_hmenuCurr = fresh;
    } else {
        const UINT resourceId = m_pMenuBar->GetDefaultMenuResId();
        if (!resourceId)
            return;
        fresh = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(resourceId));
        if (!fresh)
            return;
        // Fetched before the new menu goes to the bar and the frame, because the old handle is
        // still needed below to drop its stored state and destroy it.
        old = m_pMenuBar->GetDefaultMenu();
        m_pMenuBar->CreateFromMenu(fresh, TRUE, TRUE);
        if (m_pParentFrame && m_pParentFrame->SendMessage(ZYSTOOLBAR_RESETMENU, resourceId))
            m_pMenuBar->AdjustLayout();
        if (CZYSPToolkitFrame* frame = ZYSPToolkitFrameOf(m_pParentFrame))
            frame->SetDefaultMenu(fresh);
        ZYSPMenuStore().SaveMenuBar(fresh, m_pMenuBar);
        if (m_bIsDefaultMDIFrameMenu || old == m_hmenuCurr)
            m_hmenuCurr = fresh;
    }
    m_hmenuSelected = fresh;
    if (m_pParentFrame)
        m_pParentFrame->OnUpdateFrameMenu(nullptr);
    // The frame may have put its own menu on the bar: the page keeps showing
    // the menu it reset.
    if (m_pMenuBar->GetHMenu() != fresh)
        m_pMenuBar->CreateFromMenu(fresh, FALSE, FALSE);
    // This comes last, when the new handle is in place. The stored state goes too, because Windows
    // can reuse the value of a destroyed handle and a later menu would then match the old entry.
    if (old && old != fresh) {
        ZYSPMenuStore().RemoveMenu(old);
        ::DestroyMenu(old);
    }
    m_pMenuBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_FRAME);
}

// Needs the popup's window to exist, so it runs before WM_CLOSE is sent or during WM_DESTROY. The
// position is kept outside the page and so outlasts it; the first popup opens at 0, 0.
void CZYSPMenuPage::KeepContextPopupState(CZYSPPopupMenu& popup)
{
    CRect rect;
    popup.GetWindowRect(&rect);
    g_contextPopupPoint = rect.TopLeft();
    if (HMENU menu = popup.GetHMenu())
        ZYSPMenuStore().SaveMenuBar(menu, popup.GetMenuBar());
}

void CZYSPMenuPage::CloseContextPopup()
{
    CZYSPPopupMenu* popup = m_pMenuPopup;
    // Cleared before the close, because WM_CLOSE leads back into OnContextMenuClosed while
    // SendMessage is still running. That call then finds no match, so the state is not stored
    // twice and the user's new choice in the list is not set back to the dashes.
    m_pMenuPopup = nullptr;
    if (!popup || !::IsWindow(popup->GetSafeHwnd()))
        return;
    KeepContextPopupState(*popup);
    popup->SendMessage(WM_CLOSE);
}

void CZYSPMenuPage::OnContextMenuClosed(CZYSPPopupMenu* popup)
{
    // A popup the page closes itself was forgotten first.
    if (!popup || popup != m_pMenuPopup)
        return;
    KeepContextPopupState(*popup);
    m_pMenuPopup = nullptr;
    m_uiContextMenuId = 0;
    if (m_wndContextMenus.GetSafeHwnd())
        m_wndContextMenus.SetCurSel(0);
    if (CWnd* reset = GetDlgItem(IDC_ZYSP_RESET_CONTEXT_MENU))
        reset->EnableWindow(FALSE);
}

// Closes the open popup, which stores its items and position, then opens the chosen menu at that
// position. Entry 0 is the dashes and only closes. The reset button goes off first and comes on
// again only once a popup stands, so the early returns leave it off.
void CZYSPMenuPage::OnSelchangeContextMenu()
{
    UpdateData();
    CWnd* reset = GetDlgItem(IDC_ZYSP_RESET_CONTEXT_MENU);
    if (reset)
        reset->EnableWindow(FALSE);
    if (!g_pContextMenuManager)
        return;
    CloseContextPopup();
    m_uiContextMenuId = 0;
    const int selected = m_wndContextMenus.GetCurSel();
    if (selected <= 0)
        return;
    CString name;
    m_wndContextMenus.GetLBText(selected, name);
    UINT menuId = 0;
    HMENU menu = g_pContextMenuManager->GetMenuByName(name, &menuId);
    // The popup's items are in the first submenu of the registered menu; null means that the first
    // item opens no submenu.
    HMENU popupMenu = menu ? ::GetSubMenu(menu, 0) : nullptr;
    if (!popupMenu) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    m_uiContextMenuId = menuId;
    CWnd* owner = m_pParentFrame ? m_pParentFrame->GetTopLevelFrame() : AfxGetMainWnd();
    auto* popup = new CContextPopup(*this);
    // The popup must not destroy this menu, which the manager hands out again by name for the next
    // opening and for a reset.
    popup->SetDestroyMenu(FALSE);
    // The popup window deletes itself, also when it cannot be made.
    if (!popup->Create(owner, g_contextPopupPoint.x, g_contextPopupPoint.y, popupMenu)) {
        AfxMessageBox(L"Can't create context menu!");
        return;
    }
    popup->SetWindowText(name);
    m_pMenuPopup = popup;
    if (reset)
        reset->EnableWindow(TRUE);
}

// Rebuilds the open popup's bar from the registered menu, then lets the frame adjust it. Only the
// reopening at the end stores the result, so the frame's message has to come before it.
void CZYSPMenuPage::OnResetContextMenu()
{
    if (!g_pContextMenuManager || !m_pMenuPopup)
        return;
    const int selected = m_wndContextMenus.GetCurSel();
    if (selected <= 0)
        return;
    CString name;
    m_wndContextMenus.GetLBText(selected, name);
    CString question;
    question.Format(LoadToolkitString(IDS_ZYSP_RESET_MENU), name.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    HMENU menu = g_pContextMenuManager->GetMenuByName(name);
    HMENU popupMenu = menu ? ::GetSubMenu(menu, 0) : nullptr;
    if (!popupMenu) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    m_pMenuPopup->GetMenuBar()->BuildFromMenu(popupMenu);
    if (m_pParentFrame)
        m_pParentFrame->SendMessage(ZYSTOOLBAR_RESETCONTEXTMENU, m_uiContextMenuId,
                                    reinterpret_cast<LPARAM>(m_pMenuPopup));
    // Keeps the reset items and opens the popup again with them.
    OnSelchangeContextMenu();
    // Reopening closed the old popup and may have failed to make a new one, so the pointer has to
    // be tested again.
    if (m_pMenuPopup)
        m_pMenuPopup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CZYSPMenuPage::OnDestroy()
{
    // The child controls still exist while their parent handles WM_DESTROY, so the last choices
    // can still be read.
    UpdateData();
    CloseContextPopup();
    CZYSPToolBar::s_menuAnimation = m_iMenuAnimationType;
    if (m_pMenuBar) {
        m_pMenuBar->SetMenuPage(nullptr);
        // Stored before the starting menu replaces the buttons: if the page opened on menu A and
        // shows B, the edits go under B and then A is loaded.
        if (m_hmenuSelected)
            ZYSPMenuStore().SaveMenuBar(m_hmenuSelected, m_pMenuBar);
        if (m_hmenuCurr)
            m_pMenuBar->CreateFromMenu(m_hmenuCurr, FALSE, FALSE);
    }
    CZYSPToolBar::s_bMenuShadows = m_bMenuShadows;
    CZYSPPropertyPage::OnDestroy();
}
