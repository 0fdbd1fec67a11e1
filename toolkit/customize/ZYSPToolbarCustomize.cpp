/*
 * Gathers a frame's commands into named lists of button copies and runs the modeless sheet whose
 * pages show them. The constructor makes the pages, loads the name of the full list, then walks
 * the menus: AddMenuCommands hands items to AddButton, which filters them, cleans their text and
 * stores copies through AddButtonTo. The map owns the lists and the lists own the buttons, so
 * pointers given to controls or callers last no longer than the sheet. Create opens the window and
 * turns customise mode on; closing runs through OnCommand and DestroyWindow to PostNcDestroy,
 * which turns the mode off and deletes the sheet.
 */
#include "ZYSPToolbarCustomize.h"

#include "ZYSPCustomizePage.h"
#include "ZYSPKeyboardPage.h"
#include "ZYSPMenuPage.h"
#include "ZYSPMousePage.h"
#include "ZYSPOptionsPage.h"
#include "ZYSPToolbarsPage.h"
#include "ZYSPToolsPage.h"

#include "toolkit/customize/ZYSPContextMenuManager.h"
#include "toolkit/customize/ZYSPKeyboardManager.h"
#include "toolkit/customize/ZYSPMouseManager.h"
#include "toolkit/customize/ZYSPTearOffManager.h"
#include "toolkit/customize/ZYSPUserToolsManager.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/controls/ZYSPReBar.h"
#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/docking/ZYSPStackBar.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/frames/ZYSPMDIFrameWnd.h"
#include "toolkit/frames/ZYSPMenuBar.h"
#include "toolkit/frames/ZYSPToolkitFrame.h"
#include "toolkit/frames/ZYSPWorkspace.h"
#include "toolkit/res/ToolkitResource.h"
#include "toolkit/res/ZYSPCustomizeResource.h"

#include "classlib/ControlBar.h"
#include "classlib/Controls.h"
#include "classlib/DocTemplate.h"
#include "classlib/FrameWnd.h"
#include "classlib/WinApp.h"

#include <cwctype>

IMPLEMENT_DYNAMIC(CZYSPToolbarCustomize, CPropertySheet)

BEGIN_MESSAGE_MAP(CZYSPToolbarCustomize, CPropertySheet)
    ON_WM_CREATE()
    ON_MESSAGE(WM_HELP, OnHelp)
    ON_WM_CONTEXTMENU()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// Added to a control id to get its topic: control 16601 has topic 16601 + 266240 = 282841. The
// table below and OnHelp both use it, so the two routes to a topic agree.
constexpr DWORD kHelpTopicBase = 0x41000;

// Every control of the customise pages with its help topic.
const DWORD* BuildHelpIds()
{
    // Two entries per control plus the closing pair: 2 * 34 + 2 = 70. The six counts are the sizes
    // of the ranges below, so a range that grows must raise its count here too, or the loop writes
    // past the array.
    static DWORD ids[2 * (3 + 7 + 6 + 4 + 7 + 7) + 2];
    static const struct {
        DWORD first;
        DWORD last;
    } ranges[] = {{16601, 16603}, {16611, 16617}, {16621, 16626}, {16631, 16634}, {16641, 16647}, {16651, 16657}};
    int at = 0;
    for (const auto& range : ranges) {
        for (DWORD id = range.first; id <= range.last; ++id) {
            ids[at++] = id;
            ids[at++] = id + kHelpTopicBase;
        }
    }
    // WinHelp reads such a table up to a pair of zeros, so the terminator must stay last.
    ids[at++] = 0;
    ids[at] = 0;
    return ids;
}

// The local object is declared first and lives to the end of the function, so the string is looked
// up while it is in effect.
CString LoadToolkitString(UINT id)
{
    CZYSPLocalResource local;
    CString text;
    text.LoadString(id);
    return text;
}

// The class library's window commands, 0xE130 to 0xE13F: the Window menu holds them.
constexpr UINT kFirstWindowCommand = 57648;
constexpr UINT kLastWindowCommand = 57663;

// Windows that stay usable while customising: the bars and their docks.
bool KeepsEnabledWhileCustomizing(HWND child)
{
    // A child without a permanent C++ object cannot be classed, so it counts as an ordinary window
    // and is disabled during customising.
    CWnd* wnd = CWnd::FromHandlePermanent(child);
    if (!wnd)
        return false;
    return wnd->IsKindOf(RUNTIME_CLASS(CDockBar)) || wnd->IsKindOf(RUNTIME_CLASS(CZYSPDockBar)) ||
           wnd->IsKindOf(RUNTIME_CLASS(CZYSPStackBar)) || wnd->IsKindOf(RUNTIME_CLASS(CZYSPReBar)) ||
           wnd->IsKindOf(RUNTIME_CLASS(CZYSPToolBar));
}

// Every blank's next character upper-cased, the blanks gone and the text
// cut at its first tab: "FilePage setup...\tCtrl+P" -> "FilePageSetup...".
CString MakePathLabel(const CString& text)
{
    // The flag stays set across several blanks, so "Page  setup" also gives "PageSetup". The first
    // character keeps its case unless a blank comes before it.
    CString label;
    bool upper = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t c = text[i];
        if (c == L'\t')
            break;
        if (c == L' ') {
            upper = true;
            continue;
        }
        if (upper)
            c = static_cast<wchar_t>(std::towupper(c));
        upper = false;
        label += c;
    }
    return label;
}

CString MenuItemText(HMENU menu, int position)
{
    // Room for 511 characters and the terminator; a longer item text is cut. The accelerator part
    // after the tab is kept here, since MakePathLabel and ComputeButtonText cut it themselves.
    wchar_t buffer[512] = {};
    ::GetMenuStringW(menu, position, buffer, 511, MF_BYPOSITION);
    CString text(buffer);
    text.Remove(L'&');
    return text;
}

// Sub-menu buttons carry the id -1 and do not count, nor does id 0. A category with nothing else
// is treated as empty and is left out unless the caller asks for empty ones.
bool HasCommand(const CObList& buttons)
{
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        const UINT id = static_cast<const CZYSPToolbarButton*>(buttons.GetNext(pos))->m_nID;
        if (id != 0 && id != static_cast<UINT>(-1))
            return true;
    }
    return false;
}

// The categories in their order, then "All Commands", each with its list as
// item data; a list or a combo box.
template <class Control>
void FillCategories(const CZYSPToolbarCustomize& sheet, Control& control, BOOL includeEmpty)
{
    // The item data points to the sheet's own list, not to a copy, so the control must not use it
    // after the sheet is gone. The pointer is set at the index AddString returns, because a sorted
    // control may insert the name anywhere.
    auto add = [&](const CString& name) {
        const CObList* buttons = sheet.GetCategory(name);
        if (!buttons || (!includeEmpty && !HasCommand(*buttons)))
            return;
        const int at = control.AddString(name);
        control.SetItemDataPtr(at, const_cast<CObList*>(buttons));
    };
    for (const CString& name : sheet.GetCategoryOrder())
        add(name);
    add(sheet.GetAllCommandsName());
}

} // namespace

// The order of the steps matters: the flags are settled before they choose pages, and the name of
// the full list is loaded before a button is added, since AddButton and CategoryList compare
// category names with it. The Commands, Toolbars, Keyboard, Menu and Mouse pages are created even
// when they are not added to the sheet, so code here can call them without a null check.
CZYSPToolbarCustomize::CZYSPToolbarCustomize(CFrameWnd* frame, BOOL autoCategories, UINT flags,
                                             const CList<CRuntimeClass*, CRuntimeClass*>* extraPages)
    : CPropertySheet(L"", frame), m_pParentFrame(frame), m_bAutoSetFromMenus(autoCategories), m_uiFlags(flags)
{
    m_ButtonsByName.InitHashTable(17);
    if (extraPages) {
        for (POSITION pos = extraPages->GetHeadPosition(); pos;) {
            CRuntimeClass* pageClass = extraPages->GetNext(pos);
            // The smart pointer holds the new object until it proves to be a property page. A null
            // class gives no object, and an object of another kind is destroyed at the end of the
            // pass.
            std::unique_ptr<CObject> object(pageClass ? pageClass->CreateObject() : nullptr);
            if (auto* page = DYNAMIC_DOWNCAST(CPropertyPage, object.get())) {
                object.release();
                m_extraPages.emplace_back(page);
            }
        }
    }
    // The caller's wish for the 2000 look is dropped when there is no visual manager or it refuses
    // that look, so GetFlags reports what is in force.
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    if (!look || !look->IsLook2000Allowed())
        m_uiFlags &= ~ZYSP_CUSTOMIZE_LOOK_2000;
    m_uiFlags &= ~ZYSP_CUSTOMIZE_RESERVED;

    const BOOL hasMenuBar = FindMenuBar(frame) != nullptr;
    m_pCustomizePage = std::make_unique<CZYSPCustomizePage>(frame);
    m_pToolbarsPage = std::make_unique<CZYSPToolbarsPage>(frame);
    m_pKeyboardPage = std::make_unique<CZYSPKeyboardPage>(frame, autoCategories);
    m_pMenuPage = std::make_unique<CZYSPMenuPage>(frame, autoCategories);
    m_pMousePage = std::make_unique<CZYSPMousePage>(frame);
    AddPage(m_pCustomizePage.get());
    AddPage(m_pToolbarsPage.get());
    // The page object can exist without being in the sheet when there is no user-tools manager.
    // HasToolsPage therefore checks the page index and not just the pointer.
    if (!(m_uiFlags & ZYSP_CUSTOMIZE_NO_TOOLS)) {
        m_pToolsPage = std::make_unique<CZYSPToolsPage>();
        if (g_pUserToolsManager)
            AddPage(m_pToolsPage.get());
    }
    // Shortcuts are edited against the frame's accelerator table, so a keyboard manager alone is
    // not enough for the page.
    if (g_pKeyboardManager && frame && frame->m_hAccelTable)
        AddPage(m_pKeyboardPage.get());
    if (g_pContextMenuManager || hasMenuBar)
        AddPage(m_pMenuPage.get());
    if (g_pMouseManager)
        AddPage(m_pMousePage.get());
    for (auto& page : m_extraPages)
        AddPage(page.get());
    if (!(m_uiFlags & ZYSP_CUSTOMIZE_NO_OPTIONS)) {
        m_pOptionsPage = std::make_unique<CZYSPOptionsPage>(hasMenuBar);
        AddPage(m_pOptionsPage.get());
    }

    const CString caption = LoadToolkitString(IDS_ZYSP_CUSTOMIZE);
    m_strAllCommands = LoadToolkitString(IDS_ZYSP_ALL_COMMANDS);
    m_pCustomizePage->SetAllCommandsName(m_strAllCommands);
    m_pKeyboardPage->SetAllCommandsName(m_strAllCommands);
    SetTitle(caption);

    if (m_bAutoSetFromMenus)
        SetupFromMenus();

    // Added after the menus, so that its category follows theirs in the order. The button has no
    // command id and no menu; AddButton stores a copy, so a local object will do.
    const CString newMenu = LoadToolkitString(IDS_ZYSP_NEW_MENU);
    CZYSPToolbarMenuButton newMenuButton(0, nullptr, -1, newMenu);
    AddButton(newMenu, &newMenuButton);
}

CZYSPToolbarCustomize::~CZYSPToolbarCustomize()
{
    // The map holds untyped pointers and frees nothing itself. Each pass takes over one list,
    // deletes its buttons, then the list; GetNextAssoc has already moved on by then and does not
    // look into the old value.
    POSITION pos = m_ButtonsByName.GetStartPosition();
    while (pos) {
        CString name;
        void* value = nullptr;
        m_ButtonsByName.GetNextAssoc(pos, name, value);
        std::unique_ptr<CObList> buttons(static_cast<CObList*>(value));
        while (!buttons->IsEmpty())
            delete buttons->RemoveHead();
    }
    m_ButtonsByName.RemoveAll();
}

CZYSPToolbarCustomize* ZYSPCustomizeSheetOf(const CPropertyPage* page)
{
    // A null page, or a page living in some other kind of sheet, gives null.
    return page ? DYNAMIC_DOWNCAST(CZYSPToolbarCustomize, page->GetParentSheet()) : nullptr;
}

CZYSPToolbarCustomize* CZYSPToolbarCustomize::GetOpenSheet()
{
    // The registered pointer is of the link interface, so a run-time cast is needed to reach the
    // sheet; with no sheet open the cast of null stays null.
    return dynamic_cast<CZYSPToolbarCustomize*>(ZYSPGetOpenCustomizeSheet());
}

const DWORD* CZYSPToolbarCustomize::GetHelpIds()
{
    // The table is filled on the first call, and later calls return the same array.
    static const DWORD* ids = BuildHelpIds();
    return ids;
}

CZYSPMenuBar* CZYSPToolbarCustomize::FindMenuBar(CFrameWnd* frame)
{
    CZYSPToolkitFrame* toolkitFrame = ZYSPToolkitFrameOf(frame);
    return toolkitFrame ? toolkitFrame->GetFrameImpl().GetMenuBar() : nullptr;
}

// ---- Window ----

BOOL CZYSPToolbarCustomize::Create()
{
    if (!CPropertySheet::Create(m_pParentFrame)) {
        // Destroyed on the way: the creator deletes the sheet.
        return FALSE;
    }
    // Set after the window stands. If creation fails half-way, PostNcDestroy runs with the flag
    // still FALSE and neither leaves customise mode nor deletes the object the creator still
    // holds.
    m_bCreated = TRUE;
    EnableCustomizeMode(TRUE);
    return TRUE;
}

int CZYSPToolbarCustomize::OnCreate(LPCREATESTRUCT createStruct)
{
    if (CWnd::OnCreate(createStruct) == -1)
        return -1;
    if (m_uiFlags & ZYSP_CUSTOMIZE_CONTEXT_HELP)
        ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    // Registered while the window is being created, before customise mode starts, so code reacting
    // to the mode can already find the sheet.
    ZYSPSetOpenCustomizeSheet(this);
    return 0;
}

void CZYSPToolbarCustomize::PostNcDestroy()
{
    // The registration is cleared only when it is this sheet's, so another sheet registered
    // meanwhile stays known.
    if (ZYSPGetOpenCustomizeSheet() == this)
        ZYSPSetOpenCustomizeSheet(nullptr);
    CPropertySheet::PostNcDestroy();
    if (m_bCreated) {
        // The mode is left while the object is still whole, because EnableCustomizeMode reads the
        // frame member. After the delete nothing here may touch a member.
        EnableCustomizeMode(FALSE);
        delete this;
    }
}

BOOL CZYSPToolbarCustomize::OnInitDialog()
{
    // The base class must run first: the buttons are moved and restyled on top of the layout it
    // leaves.
    const BOOL result = CPropertySheet::OnInitDialog();
    MoveCloseButton();
    return result;
}

// Adds a strip below the pages for the Close and Help buttons. The sheet grows by the button's
// height plus 16 pixels: a button 23 high gives a strip of 39, with 4 pixels above the button and
// 12 below.
void CZYSPToolbarCustomize::MoveCloseButton()
{
    CWnd* cancel = GetDlgItem(IDCANCEL);
    CWnd* help = GetDlgItem(IDHELP);
    if (!cancel)
        return;
    CRect sheet;
    GetWindowRect(&sheet);
    CRect client;
    GetClientRect(&client);
    CRect button;
    cancel->GetWindowRect(&button);
    const int buttonHeight = button.Height();
    // Taken before the window grows: the old bottom of the client area is the top of the new
    // strip.
    const int stripTop = client.bottom;
    SetWindowPos(nullptr, 0, 0, sheet.Width(), sheet.Height() + buttonHeight + 16,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    cancel->ShowWindow(SW_SHOW);
    cancel->EnableWindow(TRUE);
    // Moves the default role from OK to Cancel. The style changes the look, while DM_SETDEFID
    // makes Enter press the button, so both are needed.
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->ModifyStyle(BS_DEFPUSHBUTTON, BS_PUSHBUTTON);
    cancel->ModifyStyle(BS_PUSHBUTTON, BS_DEFPUSHBUTTON);
    SendMessage(DM_SETDEFID, IDCANCEL);
    cancel->SetWindowText(LoadToolkitString(IDS_ZYSP_CUSTOMIZE_CLOSE));
    // Right-aligned with a margin of 8: a client width of 400 and a button of 75 put it at 317.
    // Only the height changed above, so the old right edge still holds. The zero sizes are ignored
    // because of SWP_NOSIZE.
    cancel->SetWindowPos(nullptr, client.right - button.Width() - 8, stripTop + 4, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    if (!help)
        return;
    // The constructor's default flags, 0x1F, contain this bit (0x10), so a sheet made with them
    // has no Help button.
    if (m_uiFlags & ZYSP_CUSTOMIZE_NOHELP) {
        help->ShowWindow(SW_HIDE);
        help->EnableWindow(FALSE);
        return;
    }
    HBITMAP image = nullptr;
    {
        CZYSPLocalResource local;
        image = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_ZYSP_CUSTOMIZE_HELP),
                                                  IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
    }
    BITMAP info{};
    // With the bitmap loaded, the button shrinks or grows to the image plus 8 pixels each way;
    // otherwise it keeps its text and size.
    if (image && ::GetObjectW(image, sizeof(info), &info)) {
        help->ModifyStyle(0, BS_BITMAP);
        HBITMAP old = reinterpret_cast<HBITMAP>(help->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image)));
        // BM_SETIMAGE hands back the image the button had before, which the button no longer uses,
        // so it is freed here.
        if (old && old != image)
            ::DeleteObject(old);
        help->SetWindowPos(nullptr, 8, stripTop + 4, info.bmWidth + 8, info.bmHeight + 8, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        help->SetWindowPos(nullptr, 8, stripTop + 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    help->ShowWindow(SW_SHOW);
    help->EnableWindow(TRUE);
}

BOOL CZYSPToolbarCustomize::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDCANCEL:
        // HasToolsPage comes first because it also proves the manager pointer is not null. When
        // the check fails the sheet stays open, the Tools page is brought to the front and the
        // command counts as handled.
        if (HasToolsPage() && !CheckToolsValidity(g_pUserToolsManager->GetUserTools())) {
            if (GetActivePage() != m_pToolsPage.get())
                SetActivePage(m_pToolsPage.get());
            return TRUE;
        }
        // The window's destruction ends in PostNcDestroy, which deletes this object, so the code
        // must return at once without using a member.
        DestroyWindow();
        return TRUE;
    case IDHELP:
        // The frame gets the index of the active page and the sheet itself, the same message
        // OnHelp sends for F1.
        if (m_pParentFrame)
            m_pParentFrame->SendMessage(ZYSTOOLBAR_CUSTOMIZEHELP, GetActiveIndex(), reinterpret_cast<LPARAM>(this));
        return TRUE;
    default:
        return CPropertySheet::OnCommand(wParam, lParam);
    }
}

// Going through OnCommand also means that a failed tools check keeps the sheet open here.
void CZYSPToolbarCustomize::OnClose()
{
    // The system sheet would cancel its pages, and the Toolbars page's
    // reset notification would ask to reset a bar: close as Close does.
    OnCommand(IDCANCEL, 0);
}

LRESULT CZYSPToolbarCustomize::OnHelp(WPARAM, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
    // A popup needs the context-help flag and a window as the source; any other request goes to
    // the frame. Without a help file the request ends here with no popup, still reported as
    // handled.
    if ((m_uiFlags & ZYSP_CUSTOMIZE_CONTEXT_HELP) && info && info->iContextType == HELPINFO_WINDOW) {
        CWinApp* app = AfxGetApp();
        if (app && app->m_pszHelpFilePath)
            ::WinHelpW(static_cast<HWND>(info->hItemHandle), app->m_pszHelpFilePath, HELP_CONTEXTPOPUP,
                       info->iCtrlId + kHelpTopicBase);
        return TRUE;
    }
    if (m_pParentFrame)
        m_pParentFrame->SendMessage(ZYSTOOLBAR_CUSTOMIZEHELP, GetActiveIndex(), reinterpret_cast<LPARAM>(this));
    return TRUE;
}

void CZYSPToolbarCustomize::OnContextMenu(CWnd* wnd, CPoint)
{
    if (!(m_uiFlags & ZYSP_CUSTOMIZE_CONTEXT_HELP))
        return;
    // The whole table is passed on, since the workspace has to find the topic for the clicked
    // control.
    if (CZYSPWorkspace* workspace = CZYSPWorkspace::GetWorkspace())
        workspace->OnWorkspaceHelp(wnd, GetHelpIds());
}

// ---- Customise mode ----

BOOL CZYSPToolbarCustomize::EnableCustomizeMode(BOOL on)
{
    // Also reached from PostNcDestroy, when the frame's window may already be gone; there is then
    // nothing to switch back.
    if (!m_pParentFrame || !m_pParentFrame->GetSafeHwnd())
        return FALSE;
    // Walks the direct children only. A dock or rebar that is skipped keeps its own children
    // reachable as well, while disabling a parent would block input to the bars inside it.
    for (HWND child = ::GetWindow(m_pParentFrame->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!KeepsEnabledWhileCustomizing(child))
            ::EnableWindow(child, !on);
    }
    // The toolbars are switched before the frame is told, so its handler already sees the new
    // mode. On entering, the frame's answer becomes the result.
    CZYSPToolBar::SetCustomizeMode(on);
    const LRESULT answer = m_pParentFrame->SendMessage(ZYSTOOLBAR_CUSTOMIZE, on ? 1 : 0, 0);
    if (on)
        return static_cast<BOOL>(answer);
    CFrameWnd* active = m_pParentFrame->GetActiveFrame();
    if (!active)
        return FALSE;
    // Posted, not sent, so that the frame takes the focus after the current handling, such as the
    // sheet's destruction, has finished.
    active->PostMessage(WM_SETFOCUS);
    return TRUE;
}

void CZYSPToolbarCustomize::EnableUserDefinedToolbars(BOOL on)
{
    // The constructor makes the Toolbars page whatever the flags are, so the pointer needs no
    // check here or in the two methods below.
    m_pToolbarsPage->EnableUserDefinedToolbars(on);
}

BOOL CZYSPToolbarCustomize::IsUserDefinedToolbarsEnabled() const
{
    return m_pToolbarsPage->IsUserDefinedToolbarsEnabled();
}

void CZYSPToolbarCustomize::ShowToolBar(CZYSPToolBar* bar, BOOL shown)
{
    m_pToolbarsPage->ShowToolBar(bar, shown);
}

// ---- Categories ----

CObList* CZYSPToolbarCustomize::CategoryList(LPCWSTR name, BOOL create)
{
    void* value = nullptr;
    if (m_ButtonsByName.Lookup(name, value))
        return static_cast<CObList*>(value);
    if (!create)
        return nullptr;
    auto list = std::make_unique<CObList>();
    m_ButtonsByName.SetAt(name, list.get());
    // The full list is kept out of the order because FillCategories adds it last by itself. The
    // comparison is of the text, not of the pointers.
    if (m_strAllCommands != name)
        m_categoryOrder.emplace_back(name);
    return list.release();
}

const CObList* CZYSPToolbarCustomize::GetCategory(LPCWSTR name) const
{
    void* value = nullptr;
    return m_ButtonsByName.Lookup(name, value) ? static_cast<const CObList*>(value) : nullptr;
}

BOOL CZYSPToolbarCustomize::HasToolsPage()
{
    // The page is missing when the flags forbid it, and has no index when the sheet was built
    // without a manager. The manager is tested again because it may have gone since.
    return m_pToolsPage && g_pUserToolsManager && GetPageIndex(m_pToolsPage.get()) >= 0;
}

BOOL CZYSPToolbarCustomize::ComputeButtonText(const CZYSPToolbarButton& button, CString& text) const
{
    const UINT id = button.m_nID;
    // Commands that toolbars must not carry are refused before a text is looked for.
    if (CZYSPToolBar::IsSystemCommand(id) || CZYSPToolBar::GetRemovedCommands().Find(id))
        return FALSE;
    if (CZYSPToolBar::IsUserToolCommand(id)) {
        // A tool is listed by its label; an id without a tool is no command.
        const CZYSPUserTool* tool = g_pUserToolsManager ? g_pUserToolsManager->FindTool(id) : nullptr;
        if (!tool)
            return FALSE;
        text = tool->m_strLabel;
    } else {
        text = button.m_strText;
    }
    // Cleans the label for display: "&Open...\tCtrl+O" becomes "Open...". The duplicate test in
    // AddButtonTo compares texts in this cleaned form.
    text.Trim();
    if (!text.IsEmpty()) {
        text.Remove(L'&');
        const int tab = text.Find(L'\t');
        if (tab >= 0)
            text = text.Left(tab);
    }
    // A button without a text of its own, such as one with just an image, is named by its
    // command's tooltip. If that is empty too, the result is FALSE and AddButton leaves the button
    // out.
    if (text.IsEmpty())
        ZYSPCommandTooltipText(id, text);
    return !text.IsEmpty();
}

BOOL CZYSPToolbarCustomize::AddButtonTo(LPCWSTR category, const CZYSPToolbarButton& button, const CString& text,
                                        int index)
{
    if (CObList* existing = CategoryList(category, FALSE)) {
        for (POSITION pos = existing->GetHeadPosition(); pos;) {
            auto* other = static_cast<CZYSPToolbarButton*>(existing->GetNext(pos));
            // A command is known by its id, so the same command met in several menus is stored
            // once, and the first one wins. Sub-menus all share the id -1 and are told apart by
            // their text instead.
            const bool sameCommand = other->m_nID == button.m_nID && button.m_nID != static_cast<UINT>(-1);
            const bool sameSubMenu = other->m_nID == static_cast<UINT>(-1) && button.m_nID == static_cast<UINT>(-1) &&
                                     other->m_strText == text;
            if (sameCommand || sameSubMenu) {
                if (other->m_strText.IsEmpty())
                    other->m_strText = text;
                return FALSE;
            }
        }
    }
    CObList* list = CategoryList(category, TRUE);
    // The copy is made from the button's own runtime class, so a menu button stays a menu button.
    // If the class gives no toolbar button, the smart pointer destroys the object and nothing is
    // added.
    std::unique_ptr<CObject> object(button.GetRuntimeClass()->CreateObject());
    auto* copy = DYNAMIC_DOWNCAST(CZYSPToolbarButton, object.get());
    if (!copy)
        return FALSE;
    copy->CopyFrom(button);
    // Must follow CopyFrom, which would otherwise bring back the uncleaned text.
    copy->m_strText = text;
    copy->OnAddToCustomizePage();
    // FindIndex gives null past the end, so an index of 5 in a list of 3 appends, just as -1 does.
    POSITION before = index >= 0 ? list->FindIndex(index) : nullptr;
    if (before)
        list->InsertBefore(before, copy);
    else
        list->AddTail(copy);
    // The list owns the copy from here on; the destructor of the sheet deletes it.
    object.release();
    return TRUE;
}

void CZYSPToolbarCustomize::AddButton(LPCWSTR category, const CZYSPToolbarButton* button, int index)
{
    if (!button || !category)
        return;
    CString text;
    // The text is worked out once and used for both categories, so a command carries the same name
    // in each.
    if (!ComputeButtonText(*button, text))
        return;
    // A tool's copy draws the tool's icon, at image index 0.
    std::unique_ptr<CObject> object;
    // The caller's button is const and stays unchanged, so the image is set on a temporary copy.
    // That copy is declared outside this block because the pointer to it is used until the end of
    // the method.
    if (CZYSPToolBar::IsUserToolCommand(button->m_nID)) {
        object.reset(button->GetRuntimeClass()->CreateObject());
        if (auto* copy = DYNAMIC_DOWNCAST(CZYSPToolbarButton, object.get())) {
            copy->CopyFrom(*button);
            copy->SetImage(0);
            button = copy;
        }
    }
    AddButtonTo(category, *button, text, index);
    // The position asked for applies to the named category; the full list always appends. Without
    // the test a command added straight to the full list would be offered to it twice.
    if (m_strAllCommands != category)
        AddButtonTo(m_strAllCommands, *button, text, -1);
}

void CZYSPToolbarCustomize::AddUserToolsToCategory(LPCWSTR category)
{
    if (!g_pUserToolsManager)
        return;
    const CObList& tools = g_pUserToolsManager->GetUserTools();
    for (POSITION pos = tools.GetHeadPosition(); pos;) {
        const auto* tool = static_cast<const CZYSPUserTool*>(tools.GetNext(pos));
        // A local button is enough because AddButton stores its own copy. Calling this again adds
        // nothing new, as the ids are already in the category.
        CZYSPToolbarButton button(tool->GetCommandId(), -1, tool->m_strLabel);
        AddButton(category, &button);
    }
}

// Walks a menu recursively. With automatic categories, a top-level popup names the category and
// deeper popups keep it, while the prefix grows with each level: "Recent" inside "File" still
// fills "File" but passes the prefix "FileRecent". Without them, no category or prefix is passed
// down and the commands land in the full list alone.
void CZYSPToolbarCustomize::AddMenuCommands(HMENU menu, BOOL addSubMenuButtons, LPCWSTR category, LPCWSTR prefix)
{
    if (!menu || !::IsMenu(menu))
        return;
    const ZYSPUserToolCommands* tools = CZYSPToolBar::GetUserTools();
    bool windowMenu = false;
    for (int position = 0, count = ::GetMenuItemCount(menu); position < count; ++position) {
        // Windows answers 0 for a separator and -1 for an item that opens a sub-menu, which is
        // what the tests below rely on.
        const UINT id = ::GetMenuItemID(menu, position);
        CString text = MenuItemText(menu, position);
        if (id == 0)
            continue;
        // Noted for this menu level only; each recursive call has a flag of its own.
        if (id >= kFirstWindowCommand && id <= kLastWindowCommand)
            windowMenu = true;
        if (id == static_cast<UINT>(-1)) {
            HMENU subMenu = ::GetSubMenu(menu, position);
            if (!subMenu)
                continue;
            // The call takes the text by reference, so it comes before the text is used as
            // category, button label and prefix.
            const UINT tearOffId = g_pTearOffManager ? CZYSPTearOffManager::ExtractTearOffID(text) : 0;
            const CString subCategory = category ? CString(category) : text;
            if (m_bAutoSetFromMenus) {
                if (addSubMenuButtons) {
                    CZYSPToolbarMenuButton subMenuButton(static_cast<UINT>(-1), subMenu, -1, text);
                    if (tearOffId != 0)
                        subMenuButton.SetTearOffId(tearOffId);
                    AddButton(subCategory, &subMenuButton);
                }
                const CString subPrefix = CString(prefix ? prefix : L"") + text;
                AddMenuCommands(subMenu, addSubMenuButtons, subCategory, subPrefix);
            } else {
                AddMenuCommands(subMenu, addSubMenuButtons, nullptr, nullptr);
            }
            continue;
        }
        // The placeholder item stands for the user's tools: inside a category it is replaced by
        // one button for each tool and is not listed itself.
        if (category && tools && tools->placeholderId != 0 && id == tools->placeholderId) {
            AddUserToolsToCategory(category);
            continue;
        }
        // The path label goes to the custom text, which FillAllCommandsList prefers, while the
        // plain text stays the name shown in the category.
        CZYSPToolbarButton button(id, -1, text);
        // An item without text is listed by its tooltip: a label of the
        // path alone would name no command.
        if (prefix && !text.IsEmpty())
            button.m_strTextCustom = MakePathLabel(CString(prefix) + text);
        AddButton(category ? category : m_strAllCommands.GetString(), &button);
    }
    // The Window menu's commands bring the frame's windows-dialog command along.
    auto* mdiFrame = DYNAMIC_DOWNCAST(CZYSPMDIFrameWnd, m_pParentFrame);
    // SetupFromMenus passes FALSE for sub-menu buttons, so this command is added only for callers
    // that ask for them.
    if (addSubMenuButtons && windowMenu && mdiFrame && mdiFrame->GetWindowsDialogCommand() != 0) {
        CZYSPToolbarButton button(mdiFrame->GetWindowsDialogCommand(), -1, mdiFrame->GetWindowsDialogText());
        AddButton(category ? category : m_strAllCommands.GetString(), &button);
    }
}

void CZYSPToolbarCustomize::SetupFromMenus()
{
    // The templates' menus come before the frame's, which fixes the order of the categories and,
    // as duplicates are refused, which menu gives a shared command its label.
    if (CWinApp* app = AfxGetApp()) {
        for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
            auto* docTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, app->GetNextDocTemplate(pos));
            if (docTemplate && docTemplate->m_hMenuShared)
                AddMenuCommands(docTemplate->m_hMenuShared, FALSE);
        }
    }
    HMENU defaultMenu = m_pParentFrame ? m_pParentFrame->m_hMenuDefault : nullptr;
    // A frame whose menu is held by the toolkit menu bar may have no default menu of its own, so
    // the bar is asked next.
    if (!defaultMenu) {
        if (CZYSPMenuBar* menuBar = FindMenuBar(m_pParentFrame))
            defaultMenu = menuBar->GetDefaultMenu();
    }
    if (defaultMenu)
        AddMenuCommands(defaultMenu, FALSE);
}

void CZYSPToolbarCustomize::FillCategoriesList(CListBox& list, BOOL includeEmpty) const
{
    // Entries are added to whatever the control already holds; unlike FillAllCommandsList, nothing
    // is cleared first.
    FillCategories(*this, list, includeEmpty);
}

void CZYSPToolbarCustomize::FillCategoriesCombo(CComboBox& combo, BOOL includeEmpty) const
{
    FillCategories(*this, combo, includeEmpty);
}

void CZYSPToolbarCustomize::FillAllCommandsList(CListBox& list) const
{
    list.ResetContent();
    const CObList* buttons = GetCategory(m_strAllCommands);
    if (!buttons)
        return;
    for (POSITION pos = buttons->GetHeadPosition(); pos;) {
        const auto* button = static_cast<const CZYSPToolbarButton*>(buttons->GetNext(pos));
        // The index comes from AddString because a sorted list box may place the entry anywhere;
        // the id must go with that entry.
        const int at = list.AddString(button->m_strTextCustom.IsEmpty() ? button->m_strText : button->m_strTextCustom);
        list.SetItemData(at, button->m_nID);
    }
}

// The pointer belongs to the stored button's string: copy it if it has to outlive the sheet. The
// id -1 would find the first sub-menu button, since those share it.
LPCWSTR CZYSPToolbarCustomize::GetCommandText(UINT id) const
{
    const CObList* buttons = GetCategory(m_strAllCommands);
    if (!buttons)
        return nullptr;
    for (POSITION pos = buttons->GetHeadPosition(); pos;) {
        const auto* button = static_cast<const CZYSPToolbarButton*>(buttons->GetNext(pos));
        if (button->m_nID == id)
            return button->m_strText.GetString();
    }
    return nullptr;
}

int CZYSPToolbarCustomize::CountButtonsWithText(LPCWSTR text, const CObList& buttons) const
{
    int count = 0;
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        // Compares whole texts exactly. Stored texts have lost their ampersands and accelerator
        // part, so the text passed in must be in that form to match.
        if (static_cast<const CZYSPToolbarButton*>(buttons.GetNext(pos))->m_strText == text)
            ++count;
    }
    return count;
}
