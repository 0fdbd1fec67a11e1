/*
 * Runs a popup menu window from creation to destruction, whether it is a sub-menu, drops from a
 * toolbar button or is a context menu with no button. Create makes the window; WM_CREATE builds
 * the inner menu bar, fills it from the HMENU, asks the frame to accept the popup and lays it out,
 * and Create then captures the screen beneath and shows it. Popups form a chain through the
 * buttons that opened them, and keys, closing and customized items travel up that chain. Closing
 * destroys the object, so the order of steps in CloseMenu, OnDestroy and PostNcDestroy matters.
 */
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "toolkit/commandbars/ZYSPBaseControlBar.h"
#include "toolkit/commandbars/ZYSPCustomizeButton.h"
#include "toolkit/commandbars/ZYSPMenuHash.h"
#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/commandbars/ZYSPMenuSound.h"
#include "toolkit/commandbars/ZYSPPopupMenuLink.h"
#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/customize/ZYSPContextMenuManager.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"
#include "toolkit/frames/ZYSPDlgImpl.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/frames/ZYSPToolkitFrame.h"
#include "toolkit/menus/ZYSPPopupPlacement.h"
#include "toolkit/menus/ZYSPPopupShadow.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/AfxRes.h"
#include "classlib/RecentFileList.h"
#include "classlib/WinApp.h"

#include <ctime>
#include <memory>

// The runtime class made here is what lets FromWindow recognise a popup among plain CWnd pointers.
IMPLEMENT_DYNCREATE(CZYSPPopupMenu, CMiniFrameWnd)

CZYSPPopupMenu* CZYSPPopupMenu::s_pActivePopupMenu = nullptr;
// While set, this frame wins over the one GetMenuFrame would find through the window's parent or
// the opening button.
CFrameWnd* CZYSPPopupMenu::s_pMenuFrame = nullptr;

BEGIN_MESSAGE_MAP(CZYSPPopupMenu, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

namespace {

// Pixels added to the window's height for the strip by which a menu can be dragged off.
constexpr int kTearOffHeight = 10;
// Serves twice: as the command of the placeholder row in the menu resource, and as the base to
// which a recent file's list index is added.
constexpr UINT kMruFirst = ID_FILE_MRU_FILE1;

long NowMs()
{
    return static_cast<long>(std::clock() * 1000L / CLOCKS_PER_SEC);
}

// Null for an ordinary toolbar, which is how the code below tells a popup opened from another menu
// from one opened from a bar.
CZYSPPopupMenuBar* AsPopupMenuBar(CWnd* window)
{
    return DYNAMIC_DOWNCAST(CZYSPPopupMenuBar, window);
}

// The frame hooks the popup calls, of whichever toolkit frame it is.
CZYSPToolkitFrame* AsToolkitFrame(CWnd* frame)
{
    return ZYSPToolkitFrameOf(frame);
}

// Null for a window of another class, so the frame hooks below can be handed a popup as a plain
// CWnd.
CZYSPPopupMenu* FromWindow(CWnd* window)
{
    return DYNAMIC_DOWNCAST(CZYSPPopupMenu, window);
}

// ---- What the bars and the frames reach the popups through ----

const ZYSPPopupMenuLink& BarLink()
{
    // Built on the first call and kept for the life of the program, since ZYSPInstallPopupMenus
    // hands out its address.
    static const ZYSPPopupMenuLink link = [] {
        ZYSPPopupMenuLink l;
        l.create = []() -> CZYSPPopupMenu* { return new CZYSPPopupMenu; };
        l.show = [](CZYSPPopupMenu* popup, CWnd* parent, int x, int y, HMENU menu) -> BOOL {
            return popup->Create(parent, x, y, menu);
        };
        l.window = [](CZYSPPopupMenu* popup) -> CWnd* { return popup; };
        l.fromWindow = [](CWnd* window) { return FromWindow(window); };
        // Accepts a null popup, unlike most of its neighbours, which dereference what they are
        // given.
        l.menuBar = [](CZYSPPopupMenu* popup) -> CZYSPPopupMenuBar* { return popup ? popup->GetMenuBar() : nullptr; };
        l.setParentButton = [](CZYSPPopupMenu* popup, CZYSPToolbarMenuButton* button) {
            popup->SetParentButton(button);
        };
        l.parentButton = [](CZYSPPopupMenu* popup) { return popup->GetParentButton(); };
        l.parentPopup = [](CZYSPPopupMenu* popup) { return popup->GetParentPopup(); };
        l.activePopup = []() -> CZYSPPopupMenu* {
            CZYSPPopupMenu* popup = CZYSPPopupMenu::GetActiveMenu();
            // A popup that is registered as active but has no window is reported as none.
            return popup && ::IsWindow(popup->GetSafeHwnd()) ? popup : nullptr;
        };
        l.setDropDirection = [](CZYSPPopupMenu* popup, int direction) { popup->SetDropDirection(direction); };
        l.setMessageTarget = [](CZYSPPopupMenu* popup, CWnd* target) { popup->SetMessageWnd(target); };
        l.messageTarget = [](CZYSPPopupMenu* popup) { return popup->GetMessageWnd(); };
        l.isTrackMode = [](CZYSPPopupMenu* popup) { return popup->IsTrackMode(); };
        l.closeMenu = [](CZYSPPopupMenu* popup, BOOL closeParent) {
            // The flag has to be set before the message goes out: OnDestroy reads it while
            // WM_CLOSE is being handled, to decide whether the parent menu closes as well.
            popup->SetAutoCloseParent(closeParent);
            if (::IsWindow(popup->GetSafeHwnd()))
                popup->SendMessage(WM_CLOSE);
        };
        l.saveCustomizedItems = [](CZYSPPopupMenu* popup) { popup->SaveCustomizedItems(); };
        l.activate = [](CZYSPPopupMenu* popup) { CZYSPPopupMenu::PrepareForShow(popup->GetMenuFrame(), popup); };
        l.recalcLayout = [](CZYSPPopupMenu* popup) { popup->RecalcLayout(); };
        l.playCommandSound = [] { PlayMenuSound(ZYSPMenuSoundCommand); };
        l.showAllCommands = [](CZYSPPopupMenu* popup) { popup->ShowAllCommands(); };
        l.drawMenuImage = [](CZYSPPopupMenu* popup, CDC* dc, const CZYSPToolbarMenuButton* button,
                             const CRect& imageRect) -> BOOL {
            CZYSPToolkitFrame* frame = AsToolkitFrame(popup->GetMenuFrame());
            return frame && frame->OnDrawMenuImage(dc, button, imageRect);
        };
        l.chooseTrackedCommand = [](UINT command) {
            if (g_pContextMenuManager)
                g_pContextMenuManager->SetTrackedCommand(command);
        };
        return l;
    }();
    return link;
}

// The frames see popups as plain windows, so the entries that take one turn it back with
// FromWindow, and most answer with a neutral value when it is not a popup.
const ZYSPPopupLink& FrameLink()
{
    static const ZYSPPopupLink link = [] {
        ZYSPPopupLink l;
        l.activePopup = []() -> CWnd* { return CZYSPPopupMenu::GetActiveMenu(); };
        l.setActivePopup = [](CWnd* popup) { CZYSPPopupMenu::SetActiveMenu(FromWindow(popup)); };
        l.designatedMenuFrame = [] { return CZYSPPopupMenu::GetDesignatedMenuFrame(); };
        l.setDesignatedMenuFrame = [](CFrameWnd* frame) { CZYSPPopupMenu::SetMenuFrame(frame); };
        l.isInCommand = [](CWnd* popup) -> BOOL {
            CZYSPPopupMenu* menu = FromWindow(popup);
            return menu && menu->IsInCommand();
        };
        l.isChainBarAt = [](CWnd* popup, CPoint point) {
            CZYSPPopupMenu* menu = FromWindow(popup);
            return static_cast<BOOL>(menu && menu->GetMenuBar()->FindBarAtPoint(point) != nullptr);
        };
        l.hitTest = [](CWnd* popup, CPoint point) {
            CZYSPPopupMenu* menu = FromWindow(popup);
            return menu ? menu->HitTest(point) : static_cast<int>(ZYSPPopupHitOutside);
        };
        l.isOnOpeningButton = [](CWnd* popup, CPoint point) {
            CZYSPPopupMenu* menu = FromWindow(popup);
            CZYSPToolbarMenuButton* button = menu ? menu->GetParentButton() : nullptr;
            CWnd* bar = button ? button->GetParentWnd() : nullptr;
            // The button may outlive its bar's window, and without a window the screen point
            // cannot be converted.
            if (!bar || !::IsWindow(bar->GetSafeHwnd()))
                return FALSE;
            bar->ScreenToClient(&point);
            return static_cast<BOOL>(button->Rect().PtInRect(point));
        };
        l.parentPopup = [](CWnd* popup) -> CWnd* {
            CZYSPPopupMenu* menu = FromWindow(popup);
            return menu ? menu->GetParentPopup() : nullptr;
        };
        l.parentBar = [](CWnd* popup) -> CWnd* {
            CZYSPPopupMenu* menu = FromWindow(popup);
            CZYSPToolbarMenuButton* button = menu ? menu->GetParentButton() : nullptr;
            return button ? button->GetParentWnd() : nullptr;
        };
        l.cancelPendingClose = [](CWnd* popup) {
            if (CZYSPPopupMenu* menu = FromWindow(popup))
                menu->GetMenuBar()->CancelDelayedSubMenu();
        };
        l.hasCommandIn = [](CWnd* popup, UINT first, UINT last) -> BOOL {
            CZYSPPopupMenu* menu = FromWindow(popup);
            // A null menu gives a count of 0, so the body, which dereferences menu, does not run.
            for (int i = 0, n = menu ? menu->GetMenuItemCount() : 0; i < n; ++i) {
                const UINT id = menu->GetMenuBar()->GetItemID(i);
                if (id >= first && id <= last)
                    return TRUE;
            }
            return FALSE;
        };
        l.appendItem = [](CWnd* popup, UINT command, LPCWSTR text, BOOL checked) {
            CZYSPPopupMenu* menu = FromWindow(popup);
            if (!menu)
                return;
            // Command 0 stands for a separator here; text and checked are then ignored.
            if (command == 0) {
                menu->InsertSeparator();
                return;
            }
            CZYSPToolbarMenuButton item(command, nullptr, -1, text);
            if (checked)
                item.m_nStyle |= TBBS_CHECKED;
            menu->InsertItem(item);
        };
        l.isPainted = [](CWnd* popup) -> BOOL {
            CZYSPPopupMenu* menu = FromWindow(popup);
            return menu && menu->IsPainted();
        };
        return l;
    }();
    return link;
}

} // namespace

// Called from every popup's constructor. Repeating it does no harm, because both tables are static
// and the same two addresses are stored again.
void ZYSPInstallPopupMenus()
{
    ZYSPSetPopupMenuLink(&BarLink());
    CZYSPFrameImpl::SetPopupLink(&FrameLink());
}

CZYSPPopupMenu::CZYSPPopupMenu() : CZYSPPopupMenu(m_wndPlainMenuBar) {}

// The bar comes in by reference so that a derived popup can supply its own kind; the default
// constructor passes the plain bar member. Animation kind and shadow depth are settled here from
// the screen's colour depth, before Create reads them.
CZYSPPopupMenu::CZYSPPopupMenu(CZYSPPopupMenuBar& ownBar) : m_wndMenuBar(ownBar)
{
    ZYSPInstallPopupMenus();
    // Image height plus 4 pixels: with images 16 high, a scroll button is 20 high.
    m_iScrollBtnHeight = CZYSPMenuImages::GetMenuImageSize().cy + 4;
    const int bits = ScreenBitsPerPixel();
    m_iShadowSize = ZYSPMenuShadowDepth(CZYSPToolBar::s_bMenuShadows != FALSE, CZYSPToolBar::IsCustomizeMode() != FALSE,
                                        bits, CZYSPVisualManager::GetInstance()->menuShadowDepth);
    // Fading needs true colour: on a palette display it goes for good.
    CZYSPToolBar::s_menuAnimation = ZYSPMenuAnimationForDisplay(CZYSPToolBar::s_menuAnimation, bits);
}

CZYSPPopupMenu::~CZYSPPopupMenu()
{
    // The HMENU belongs to the popup only when m_bAutoDestroyMenu is set; otherwise whoever passed
    // it to Create still owns it.
    if (m_bAutoDestroyMenu && m_hMenu)
        ::DestroyMenu(m_hMenu);
    // OnDestroy clears this too, but a popup whose window was never made does not get there, and
    // the static pointer must not outlive the object.
    if (s_pActivePopupMenu == this)
        s_pActivePopupMenu = nullptr;
}

// Depth is bits per pixel times planes, as a device may spread its colour over either: 32 bits in
// 1 plane give 32, 1 bit in 4 planes gives 4.
int CZYSPPopupMenu::ScreenBitsPerPixel()
{
    HDC screen = ::GetDC(nullptr);
    const int bits = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
    ::ReleaseDC(nullptr, screen);
    return bits;
}

// ---- Creation ----

BOOL CZYSPPopupMenu::Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL bLocked, BOOL bOwnMessage)
{
    PlayMenuSound(ZYSPMenuSoundPopup);
    // The registration answers in a buffer that the next one overwrites.
    static const CString className(
        AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
    // Stored before the window is made, because InitMenuBar reads it from within WM_CREATE.
    m_hMenu = hMenu;

    // The pair -1, -1 means that no position was given. The popup then goes 5 pixels inside the
    // parent's client corner, so a corner at (100, 200) on the screen gives (105, 205); without a
    // parent it goes to (0, 0).
    if (x == -1 && y == -1) {
        CPoint corner(0, 0);
        if (pWndParent) {
            pWndParent->ClientToScreen(&corner);
            corner.Offset(5, 5);
        }
        x = corner.x;
        y = corner.y;
    }
    // Two copies are kept: PlaceWindow overwrites m_iLeft and m_iTop with the final place, while
    // the requested pair stays as the starting point for later layouts.
    m_iLeft = m_iLeftRequested = x;
    m_iTop = m_iTopRequested = y;

    const BOOL animate = CZYSPToolBar::s_menuAnimation != ZYSPMenuAnimationNone && !CZYSPToolBar::IsCustomizeMode();
    // The sizes are still unknown, but the kind must be set now: OnCreate asks whether an
    // animation is running to decide if the bar starts out visible. The real sizes follow in the
    // second Start below.
    m_animation.Start(animate ? CZYSPToolBar::s_menuAnimation : ZYSPMenuAnimationNone, CSize(), m_iShadowSize,
                      CSize(), NowMs());

    // A sub-menu takes over its parent's track mode, and its message window unless one was set
    // beforehand.
    if (CZYSPPopupMenu* parentPopup = GetParentPopup()) {
        m_bTrackMode = parentPopup->m_bTrackMode;
        if (!m_pMessageWnd)
            m_pMessageWnd = parentPopup->m_pMessageWnd;
    }
    // Comes after the inheritance above, so an explicit request beats both the parent menu's
    // target and one set earlier.
    if (bOwnMessage)
        m_pMessageWnd = pWndParent;

    // The popup is owned by the parent's owner if it has one, else by the parent's own parent, and
    // by pWndParent itself when it has neither.
    CWnd* owner = nullptr;
    if (pWndParent) {
        HWND ownerWindow = ::GetWindow(pWndParent->GetSafeHwnd(), GW_OWNER);
        if (!ownerWindow)
            ownerWindow = ::GetParent(pWndParent->GetSafeHwnd());
        owner = ownerWindow ? CWnd::FromHandle(ownerWindow) : pWndParent;
    }
    // While this is set, a refusal by the frame makes PrepareForShow return FALSE without calling
    // CloseMenu; the failure then travels through InitMenuBar and OnCreate and ends the creation.
    // It is not reset on the failing path because the object is gone by then.
    m_bCreating = TRUE;
    // A window that fails in WM_CREATE is destroyed, and this object with it.
    if (!CMiniFrameWnd::CreateEx(0, className.GetString(), m_strTitle.GetString(), WS_POPUP, CRect(x, y, x, y), owner, 0))
        return FALSE;
    m_bCreating = FALSE;
    m_wndMenuBar.SetLocked(bLocked);

    // WM_CREATE has laid the menu out by now, so column width, row height and menu size are known
    // and the animation can be started again with them.
    if (!m_animation.IsFinished()) {
        CSize cell(m_wndMenuBar.GetColumnWidth(), m_wndMenuBar.GetRowHeight());
        m_animation.Start(CZYSPToolBar::s_menuAnimation, CSize(m_nMenuWidth, m_nMenuHeight), m_iShadowSize, cell,
                          NowMs());
        SetTimer(kAnimationTimer, kZYSPMenuAnimationPeriod, nullptr);
    }
    // The depth is passed to the animation again below, so that its frames use whatever
    // m_iShadowSize is after this check.
    CheckShadow(FALSE);
    if (!m_animation.IsFinished())
        m_animation.SetShadowDepth(m_iShadowSize);

    // Has to happen before the window is shown, or the captured image would contain the popup
    // itself.
    CaptureScreenUnder();
    // The window was created empty and hidden, and PlaceWindow has already sized it. Showing it
    // without activation leaves the focus and the active caption with the application's window.
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (CZYSPToolBar::IsCustomizeMode())
        m_wndMenuBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return TRUE;
}

// A return of -1 makes Windows destroy the new window, which is how every failure in here reaches
// Create.
int CZYSPPopupMenu::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    DWORD style = WS_CHILD | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE | CBRS_TOOLTIPS | CBRS_FLYBY;
    // During an animation the bar stays hidden, so that the finished menu does not show before the
    // frames that uncover it. Customizing shows it at once.
    if (m_animation.IsFinished() || CZYSPToolBar::IsCustomizeMode())
        style |= WS_VISIBLE;
    if (!m_wndMenuBar.Create(this, style, 1))
        return -1;
    CZYSPPopupMenu* parentPopup = GetParentPopup();
    m_wndMenuBar.SetTrackMode(m_bTrackMode);
    // The width limit comes from the parent menu when there is one. It is also copied into this
    // popup, so that the next level down finds it in turn.
    m_wndMenuBar.SetMaxWidth(parentPopup ? parentPopup->m_iMaxWidth : m_iMaxWidth);
    if (parentPopup)
        m_iMaxWidth = parentPopup->m_iMaxWidth;
    // A sub-menu's window is owned by the menu it opened from, which closes
    // with it when an item is chosen: its commands go where that menu's go.
    m_wndMenuBar.SetOwner(parentPopup ? parentPopup->m_wndMenuBar.GetOwner() : GetParent());
    return InitMenuBar() ? 0 : -1;
}

// Fills the bar and readies it for display: items from the menu, recent files, user tools, command
// states, the frame's consent and finally the layout. ShowAllCommands runs it a second time on a
// living window. FALSE means that the menu could not be built or the frame refused it.
BOOL CZYSPPopupMenu::InitMenuBar()
{
    if (m_hMenu) {
        // A menu without an opening button is a context menu and shows all its commands from the
        // start; hiding some applies to menus dropped from a button.
        const BOOL showAll = !m_pParentBtn || CZYSPToolBar::IsShowAllCommands() || CZYSPToolBar::IsCustomizeMode();
        // A context menu shows the items the user gave it, when stored.
        const BOOL stored = !m_pParentBtn && ZYSPMenuStore().LoadMenuBar(m_hMenu, &m_wndMenuBar);
        // Items loaded from the store replace the ones from the HMENU; BuildFromMenu runs only
        // when nothing was loaded.
        if (!stored && !m_wndMenuBar.BuildFromMenu(m_hMenu, showAll))
            return FALSE;
    }

    CWinApp* app = AfxGetApp();
    if (!CZYSPToolBar::IsCustomizeMode() && app && app->m_pRecentFileList) {
        // Looks for the placeholder row. Its text is compared as well as its command, because the
        // first recent file carries the same command kMruFirst.
        for (int i = 0, n = m_wndMenuBar.GetCount(); i < n; ++i) {
            CZYSPToolbarButton* item = m_wndMenuBar.GetButton(i);
            if (!item || item->m_nID != kMruFirst || item->m_strText != L"Recent File")
                continue;
            // Must be asked before the removal below. Afterwards index i names the row that
            // followed the placeholder, which may be the separator closing the list.
            const BOOL separatorBefore = i > 0 && (m_wndMenuBar.GetButton(i - 1)->m_nStyle & TBBS_SEPARATOR);
            m_wndMenuBar.RemoveButton(i);
            wchar_t directory[MAX_PATH + 1] = {};
            ::GetCurrentDirectoryW(MAX_PATH, directory);
            CString current(directory);
            if (current.IsEmpty() || current[current.GetLength() - 1] != L'\\')
                current += L'\\';
            // Counts the rows really added, apart from the list index. If entry 0 has no name and
            // entry 1 has, the row reads "&1 name" and sits at i, but its command is kMruFirst +
            // 1, so it still opens the right file.
            int inserted = 0;
            const CRecentFileList& list = *app->m_pRecentFileList;
            for (int entry = 0; entry < list.GetSize(); ++entry) {
                CString name;
                if (!list.GetDisplayName(name, entry, current.GetString(), current.GetLength()))
                    continue;
                CString text;
                text.Format(L"&%d %s", inserted + 1, name.GetString());
                CZYSPToolbarMenuButton file(kMruFirst + entry, nullptr, -1, text.GetString());
                m_wndMenuBar.InsertButtonCopy(file, i + inserted);
                ++inserted;
            }
            // Nothing to list: the separator that framed the list goes too.
            if (inserted == 0 && separatorBefore && i < m_wndMenuBar.GetCount() &&
                (m_wndMenuBar.GetButton(i)->m_nStyle & TBBS_SEPARATOR))
                m_wndMenuBar.RemoveButton(i);
            // The rows have moved and n is out of date, so the loop cannot go on; one placeholder
            // is expanded.
            break;
        }
    }

    // In customize mode the placeholder stays as it is, so that the user's arrangement is saved
    // with it and not with the expanded tools.
    if (const ZYSPUserToolCommands* tools = CZYSPToolBar::GetUserTools();
        tools && tools->placeholderId && !CZYSPToolBar::IsCustomizeMode()) {
        ExpandUserTools(*tools);
    }

    // The states are updated against the frame that is the command target, or the menu's frame if
    // the target is another kind of window.
    CWnd* target = m_wndMenuBar.GetCommandTarget();
    auto* frameTarget = DYNAMIC_DOWNCAST(CFrameWnd, target);
    m_wndMenuBar.OnUpdateCmdUI(frameTarget ? frameTarget : GetMenuFrame(), TRUE);

    // Comes before the layout because the frame's hook and the "show all" row can still add items,
    // and the size must count them.
    if (!PrepareForShow(GetMenuFrame(), this))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

// Replaces the first placeholder by the user's tools and frames them with separators. With Open,
// placeholder, Exit and two tools, the result is Open, separator, tool 1, tool 2, separator, Exit.
// With no tools the placeholder simply goes.
void CZYSPPopupMenu::ExpandUserTools(const ZYSPUserToolCommands& tools)
{
    auto isSeparator = [this](int index) {
        const CZYSPToolbarButton* item = m_wndMenuBar.GetButton(index);
        return item && (item->m_nStyle & TBBS_SEPARATOR) != 0;
    };
    int at = -1;
    for (int i = 0; i < m_wndMenuBar.GetCount() && at < 0; ++i) {
        if (m_wndMenuBar.GetButton(i)->m_nID == tools.placeholderId)
            at = i;
    }
    if (at >= 0) {
        m_wndMenuBar.RemoveButton(at);
        // Either callback may be unset, which counts as having no tools.
        const int count = tools.toolCount && tools.toolAt ? tools.toolCount() : 0;
        int next = at;
        // No separator is added at the top of the menu or directly below an existing one. next
        // then moves on, so the tools land after it.
        if (count > 0 && at > 0 && !isSeparator(at - 1))
            m_wndMenuBar.InsertSeparator(next++);
        for (int tool = 0; tool < count; ++tool) {
            UINT id = 0;
            CString label;
            if (!tools.toolAt(tool, id, label))
                continue;
            // A user image of the command shows; else the row draws the tool's icon.
            const int image = GetCommandImageIndex(id, TRUE);
            CZYSPToolbarMenuButton item(id, nullptr, image, label.GetString(), image >= 0);
            m_wndMenuBar.InsertButtonCopy(item, next++);
        }
        if (count > 0 && next < m_wndMenuBar.GetCount())
            m_wndMenuBar.InsertSeparator(next);
    }
    // Runs from the end so that a removal does not shift rows still to be visited. It drops any
    // further placeholders and the second of two neighbouring separators, such as the closing one
    // added above when the menu already had one there.
    for (int i = m_wndMenuBar.GetCount() - 1; i >= 0; --i) {
        if (m_wndMenuBar.GetButton(i)->m_nID == tools.placeholderId || (i > 0 && isSeparator(i) && isSeparator(i - 1)))
            m_wndMenuBar.RemoveButton(i);
    }
}

// Tries the designated frame, then the frame above the popup's parent window, then the one above
// the opening button's bar. The last serves a popup that has no window yet. It can return null,
// and callers must expect that.
CFrameWnd* CZYSPPopupMenu::GetMenuFrame() const
{
    if (s_pMenuFrame)
        return s_pMenuFrame;
    CWnd* parent = m_hWnd ? GetParent() : nullptr;
    if (!parent && m_pParentBtn && m_pParentBtn->GetParentWnd())
        parent = m_pParentBtn->GetParentWnd();
    return parent ? parent->GetTopLevelFrame() : nullptr;
}

// Makes pPopup the active menu for its dialog or frame; null tells the frame that no popup is
// left. FALSE means that the frame refused. It runs when a popup is built and again when a closing
// sub-menu hands activity back to its parent, so its steps must bear repeating.
BOOL CZYSPPopupMenu::PrepareForShow(CFrameWnd* pFrame, CZYSPPopupMenu* pPopup)
{
    if (pPopup) {
        if (CZYSPDlgImpl* dialog = CZYSPDlgImpl::FromDialog(pPopup->m_pMessageWnd))
            dialog->SetActiveMenu(pPopup);
    }
    if (CZYSPToolkitFrame* frame = AsToolkitFrame(pFrame)) {
        if (!frame->OnShowPopupMenu(pPopup)) {
            // While the window is being made, failing its creation is what
            // closes it.
            if (pPopup && !pPopup->m_bClosing && !pPopup->m_bCreating)
                pPopup->CloseMenu(FALSE);
            return FALSE;
        }
    } else if (pPopup && !CZYSPDlgImpl::FromDialog(pPopup->m_pMessageWnd)) {
        // With neither a toolkit frame nor a dialog to keep track of the popup, it is recorded
        // here directly.
        s_pActivePopupMenu = pPopup;
    }
    // A button's menu that hides some commands ends in a row that reveals them. The last item is
    // checked first because this method can run several times for the same popup.
    if (pPopup && pPopup->m_pParentBtn && !pPopup->m_wndMenuBar.AreAllCommandsShown()) {
        const int count = pPopup->m_wndMenuBar.GetCount();
        CZYSPToolbarButton* last = count > 0 ? pPopup->m_wndMenuBar.GetButton(count - 1) : nullptr;
        if (!DYNAMIC_DOWNCAST(CZYSPShowAllButton, last)) {
            // The bar takes over the row only if the insertion succeeds; otherwise the unique_ptr
            // deletes it.
            auto expand = std::make_unique<CZYSPShowAllButton>();
            if (pPopup->m_wndMenuBar.InsertButton(expand.get()) >= 0)
                expand.release();
        }
    }
    // A tracked popup becomes the active one even when a toolkit frame or a dialog has handled it
    // above.
    if (pPopup && pPopup->m_bTrackMode)
        s_pActivePopupMenu = pPopup;
    return TRUE;
}

// ---- Placement ----

void CZYSPPopupMenu::RecalcLayout(BOOL)
{
    // The resize below comes back here through the frame's WM_SIZE.
    if (m_bInRecalcLayout || !::IsWindow(m_hWnd) || !::IsWindow(m_wndMenuBar.GetSafeHwnd()))
        return;
    m_bInRecalcLayout = TRUE;
    PlaceWindow();
    m_bInRecalcLayout = FALSE;
}

// Works out the window's size and its opener, lets ZYSPPlacePopupMenu choose the place, then moves
// the window there. The chosen direction, scrolling and animation corner are kept in members for
// the other methods.
void CZYSPPopupMenu::PlaceWindow()
{
    const BOOL customizing = CZYSPToolBar::IsCustomizeMode();
    const BOOL tearOff = m_pParentBtn && m_pParentBtn->GetTearOffId() != 0 && !customizing;

    // Placed from the corner asked for, never from where the last placement
    // put it: a popup moved above its button would otherwise flip below it
    // when it lays out again.
    ZYSPPopupPlacementRequest request;
    request.workArea = ZYSPWorkAreaNear(CPoint(m_iLeftRequested, m_iTopRequested));
    request.requested = CPoint(m_iLeftRequested, m_iTopRequested);
    request.dropDirection = m_iDropDirection;

    // The bar gets a border of 2 pixels on each side. A bar of 200 by 300 with a tear-off strip
    // and no side band gives a menu of 204 by 314, with the strip from (2, 2) to (202, 12).
    CSize size = m_wndMenuBar.CalcBarSize(TRUE);
    size.cx += 4;
    size.cy += 4;
    // A band at the top or bottom adds to the height, one at the side to the width.
    if (m_nLogoLocation == ZYSPSideBandTop || m_nLogoLocation == ZYSPSideBandBottom)
        size.cy += m_iLogoWidth;
    else
        size.cx += m_iLogoWidth;
    m_rectTearOffCaption.SetRectEmpty();
    if (tearOff) {
        m_rectTearOffCaption = CRect(2, 2, 2 + size.cx - 4, 2 + kTearOffHeight);
        size.cy += kTearOffHeight;
        // Layout runs repeatedly, so the tooltip is made the first time and then kept.
        if (!m_wndToolTip.GetSafeHwnd() && m_wndToolTip.Create(this, TTS_ALWAYSTIP)) {
            m_wndToolTip.Activate(TRUE);
            CString tip;
            tip.LoadString(IDS_ZYSP_DRAG_TO_FLOAT);
            m_wndToolTip.AddTool(this, tip.GetString(), &m_rectTearOffCaption, 1);
        }
    }
    request.size = size;

    // The parent menu is tested first, because the bar inside a popup can also pass as a toolbar
    // in the second test. With neither, as for a context menu, the request keeps its default
    // opener.
    if (CZYSPPopupMenu* parentPopup = GetParentPopup()) {
        request.opener = ZYSPPopupPlacementRequest::Opener::parentPopup;
        parentPopup->GetWindowRect(&request.parentPopupRect);
        request.parentRowHeight = parentPopup->m_wndMenuBar.GetRowHeight();
    } else if (CZYSPToolBar* bar = GetParentToolBar()) {
        request.opener = ZYSPPopupPlacementRequest::Opener::barButton;
        // Rect is in the bar's client coordinates, whereas the placement works in screen
        // coordinates.
        request.buttonRect = m_pParentBtn->Rect();
        bar->ClientToScreen(&request.buttonRect);
        request.verticalBar = !bar->IsHorizontal();
        bar->GetWindowRect(&request.barRect);
    }

    const ZYSPPopupPlacement placement = ZYSPPlacePopupMenu(request);
    m_iLeft = placement.rect.left;
    m_iTop = placement.rect.top;
    // The direction actually used is written back and becomes the wish of the next layout.
    m_iDropDirection = placement.dropDirection;
    m_bScrollable = placement.scrolling;
    m_animation.SetFrom(placement.animateFromLeft, placement.animateFromTop);
    m_nMenuWidth = placement.rect.Width();
    m_nMenuHeight = placement.rect.Height();
    // The menu's size without the shadow, which the animation adds by itself.
    m_animation.SetMenuSize(CSize(m_nMenuWidth, m_nMenuHeight));

    // Switched off half-way through an animation: the window stays as it is.
    if (!m_animation.IsFinished() && CZYSPToolBar::s_menuAnimation == ZYSPMenuAnimationNone && !customizing)
        return;
    const int shadow = customizing ? 0 : m_iShadowSize;
    // The shadow lies inside the window, to the right of the menu and below it: a menu of 204 by
    // 314 with depth 4 needs a window of 208 by 318. The size change sends WM_SIZE at once, so
    // OnSize runs before this returns.
    SetWindowPos(nullptr, m_iLeft, m_iTop, m_nMenuWidth + shadow, m_nMenuHeight + shadow,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (customizing)
        m_wndMenuBar.AdjustLocations();

    // The shadow is taken from the button's finished look.
    if (shadow > 0 && m_pParentBtn && m_pParentBtn->GetParentWnd() &&
        ::IsWindow(m_pParentBtn->GetParentWnd()->GetSafeHwnd())) {
        CWnd* bar = m_pParentBtn->GetParentWnd();
        CRect window(m_iLeft, m_iTop, m_iLeft + m_nMenuWidth + shadow, m_iTop + m_nMenuHeight + shadow);
        CRect right, bottom;
        ZYSPShadowStrips(window, shadow, right, bottom);
        CRect button = m_pParentBtn->Rect();
        bar->ClientToScreen(&button);
        CRect overlap;
        // The opening button matters only if one of the two shadow strips covers it. It is then
        // repainted immediately, not at the next idle moment, since its pixels are read as the
        // shadow's background.
        if (overlap.IntersectRect(&right, &button) || overlap.IntersectRect(&bottom, &button)) {
            CRect client = m_pParentBtn->Rect();
            bar->RedrawWindow(&client, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        }
    }
}

// WM_SIZE can arrive while the window is being created, before the bar exists, hence the check.
void CZYSPPopupMenu::OnSize(UINT nType, int cx, int cy)
{
    CMiniFrameWnd::OnSize(nType, cx, cy);
    if (!::IsWindow(m_wndMenuBar.GetSafeHwnd()))
        return;
    RecalcScrollButtons(TRUE);
    if (m_iLogoWidth > 0) {
        CRect client;
        GetClientRect(&client);
        // The band is measured 2 pixels wider than the logo to take in the menu's border.
        const CRect band = ZYSPSideBandRect(client, m_iLogoWidth + 2, m_nLogoLocation);
        RedrawWindow(&band, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

// ---- The chain ----

CZYSPPopupMenu* CZYSPPopupMenu::GetParentPopup() const
{
    // The chain is followed from the opening button to its bar and from there to the popup around
    // that bar. Null for a context menu and for a menu dropped from an ordinary toolbar.
    if (!m_pParentBtn)
        return nullptr;
    CZYSPPopupMenuBar* bar = AsPopupMenuBar(m_pParentBtn->GetParentWnd());
    return bar ? FromWindow(bar->GetParent()) : nullptr;
}

// The result may be the bar inside a parent popup; callers that need a real toolbar also test it
// with AsPopupMenuBar.
CZYSPToolBar* CZYSPPopupMenu::GetParentToolBar() const
{
    return m_pParentBtn ? DYNAMIC_DOWNCAST(CZYSPToolBar, m_pParentBtn->GetParentWnd()) : nullptr;
}

// Null when nothing is highlighted and also when the highlighted row is not a menu button, such as
// a separator.
CZYSPToolbarMenuButton* CZYSPPopupMenu::GetSelItem()
{
    return DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, m_wndMenuBar.GetHighlightedButton());
}

CZYSPToolbarMenuButton* CZYSPPopupMenu::GetMenuItem(int index) const
{
    return DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, m_wndMenuBar.GetButton(index));
}

BOOL CZYSPPopupMenu::InsertItem(const CZYSPToolbarMenuButton& button, int index)
{
    return m_wndMenuBar.InsertButtonCopy(button, index) >= 0;
}

BOOL CZYSPPopupMenu::InsertSeparator(int index)
{
    return m_wndMenuBar.InsertSeparator(index) >= 0;
}

// ---- Closing ----

void CZYSPPopupMenu::CloseMenu(BOOL bSetFocusToBar)
{
    // Set first, so that PrepareForShow does not start a second CloseMenu on this popup if the
    // frame refuses it meanwhile.
    m_bClosing = TRUE;
    SaveCustomizedItems();
    CFrameWnd* frame = GetMenuFrame();
    if (CZYSPPopupMenu* parentPopup = GetParentPopup()) {
        // Closing one level must leave the parent open, and OnDestroy would otherwise pass
        // WM_CLOSE on to it.
        m_bAutoCloseParent = FALSE;
        PrepareForShow(frame, parentPopup);
    } else {
        PrepareForShow(frame, nullptr);
        if (CZYSPDlgImpl* dialog = CZYSPDlgImpl::FromDialog(m_pMessageWnd); dialog && dialog->GetActiveMenu() == this)
            dialog->SetActiveMenu(nullptr);
        // Reached only for the outermost menu; for a sub-menu the parent menu goes on handling the
        // keys.
        if (bSetFocusToBar) {
            if (CZYSPToolBar* bar = GetParentToolBar())
                bar->SetFocus();
        }
    }
    // Sent, not posted: the window is destroyed during the call and this object goes with it, so
    // nothing may follow here.
    SendMessage(WM_CLOSE);
}

// Writes the rearranged items back into the opening buttons, from this popup outwards. The order
// matters: a sub-menu's button is a row of its parent's bar, so it must be up to date before that
// bar is exported in the next round.
void CZYSPPopupMenu::SaveCustomizedItems()
{
    if (!CZYSPToolBar::IsCustomizeMode())
        return;
    for (CZYSPPopupMenu* popup = this; popup && popup->m_pParentBtn; popup = popup->GetParentPopup()) {
        HMENU menu = popup->m_wndMenuBar.ExportToMenu();
        if (!menu)
            continue;
        popup->m_pParentBtn->CreateFromMenu(menu);
        ::DestroyMenu(menu);
    }
}

void CZYSPPopupMenu::CancelSubItems()
{
    // GetNext moves the position on before OnCancelMode runs, so the walk does not depend on the
    // row just cancelled.
    for (POSITION at = m_wndMenuBar.GetAllButtons().GetHeadPosition(); at;)
        static_cast<CZYSPToolbarButton*>(m_wndMenuBar.GetAllButtons().GetNext(at))->OnCancelMode();
}

// Rebuilds the open menu with its hidden commands. The steps depend on each other: the setting
// comes before InitMenuBar reads it, and the window is hidden before the screen beneath is
// captured again.
void CZYSPPopupMenu::ShowAllCommands()
{
    if (!m_pParentBtn)
        return;
    CZYSPToolBar* parentBar = GetParentToolBar();
    CZYSPToolBar::SetShowAllCommands(TRUE);
    PlayMenuSound(ZYSPMenuSoundPopup);
    ShowWindow(SW_HIDE);
    // The kept shadow images fit the old size and background, so they are dropped before the menu
    // is placed anew.
    m_bmpShadowRight.DeleteObject();
    m_bmpShadowBottom.DeleteObject();
    m_iLeft = m_iLeftRequested;
    m_iTop = m_iTopRequested;
    // Built anew, it is shown for the first time again: the frame adds its
    // items to it once more.
    m_bShown = FALSE;
    InitMenuBar();
    CheckShadow(FALSE);
    CaptureScreenUnder();
    ShowWindow(SW_SHOWNOACTIVATE);
    if (parentBar && ::IsWindow(parentBar->GetSafeHwnd())) {
        CRect button = m_pParentBtn->Rect();
        parentBar->RedrawWindow(&button, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    }
}

void CZYSPPopupMenu::OnDestroy()
{
    // A sub-menu closes the menu it opened from, which owns its window and so
    // destroys it again while this runs: once is enough.
    if (m_bDestroying)
        return;
    m_bDestroying = TRUE;
    // Looked up while the window, its parent and the button can still lead to the frame; it is
    // needed at the end of the teardown.
    CFrameWnd* frame = GetMenuFrame();
    if (m_pParentBtn) {
        SaveCustomizedItems();
        CZYSPToolbarMenuButton* button = m_pParentBtn;
        button->OnPopupMenuGone();
        CZYSPPopupMenu* parentPopup = GetParentPopup();
        // Closes the chain upwards: the parent's own OnDestroy repeats this test, so choosing an
        // item in a deep sub-menu closes the levels above it one by one. CloseMenu clears the flag
        // to close a single level, and customizing keeps the parents open.
        if (parentPopup && m_bAutoCloseParent && !CZYSPToolBar::IsCustomizeMode() &&
            ::IsWindow(parentPopup->GetSafeHwnd()))
            parentPopup->SendMessage(WM_CLOSE);
    } else {
        CZYSPToolBar::SetShowAllCommands(FALSE);
    }
    if (CZYSPDlgImpl* dialog = CZYSPDlgImpl::FromDialog(m_pMessageWnd); dialog && dialog->GetActiveMenu() == this)
        dialog->SetActiveMenu(nullptr);
    if (CZYSPToolkitFrame* toolkitFrame = AsToolkitFrame(frame))
        toolkitFrame->OnClosePopupMenu(this);
    // Cleared only if it still names this popup. CloseMenu may have made the parent active
    // already, and that must remain.
    if (s_pActivePopupMenu == this)
        s_pActivePopupMenu = nullptr;
    // No active popup means that the chain is gone, so the toolbar can drop its menu state, unless
    // it holds the focus and the user is still moving about in it.
    if (!CZYSPToolBar::IsCustomizeMode() && !s_pActivePopupMenu) {
        CZYSPToolBar* bar = GetParentToolBar();
        if (bar && ::IsWindow(bar->GetSafeHwnd()) && !AsPopupMenuBar(bar) && CWnd::GetFocus() != bar)
            bar->Deactivate();
        // The last menu of a chain takes its items' prompts along: a context
        // menu has no bar that would put the idle prompt back.
        if (!GetParentPopup() && ::IsWindow(m_wndMenuBar.GetSafeHwnd()))
            m_wndMenuBar.ShowCommandMessageString(static_cast<UINT>(-1));
    }
    CMiniFrameWnd::OnDestroy();
}

void CZYSPPopupMenu::PostNcDestroy()
{
    if (m_pParentBtn) {
        // Cleared before OnCancelMode, so that the button does not act on a popup whose window no
        // longer exists. Both steps come before the base call, which deletes this object.
        m_pParentBtn->m_pPopupMenu = nullptr;
        m_pParentBtn->OnCancelMode();
    }
    CMiniFrameWnd::PostNcDestroy();
}

// Closes the menu when the user switches to another application, except while customizing or while
// the bar is carrying out a command.
void CZYSPPopupMenu::OnActivateApp(BOOL bActive, DWORD)
{
    if (bActive || CZYSPToolBar::IsCustomizeMode() || m_wndMenuBar.IsInCommand())
        return;
    if (m_bTrackMode)
        m_bClosing = TRUE;
    // Posted, so that Windows finishes the activation change before the popup is destroyed.
    PostMessage(WM_CLOSE);
}

int CZYSPPopupMenu::OnMouseActivate(CWnd*, UINT, UINT)
{
    // A click is still delivered, but does not activate the popup, so the application's window
    // keeps the focus.
    return MA_NOACTIVATE;
}

// ---- Routing ----

BOOL CZYSPPopupMenu::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The popup and its base class come first and the message window second. That window may have
    // been destroyed while the menu was open, so it is checked on each call.
    if (CMiniFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pMessageWnd && ::IsWindow(m_pMessageWnd->GetSafeHwnd()) &&
           m_pMessageWnd->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CZYSPPopupMenu::PreTranslateMessage(MSG* pMsg)
{
    if (m_wndToolTip.GetSafeHwnd())
        m_wndToolTip.RelayEvent(pMsg);
    return CMiniFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CZYSPPopupMenu::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The strip is drawn as active exactly as long as its tooltip shows; it is repainted at once
    // to keep in step.
    if (header && m_wndToolTip.GetSafeHwnd() && header->hwndFrom == m_wndToolTip.GetSafeHwnd()) {
        if (header->code == TTN_SHOW || header->code == TTN_POP) {
            m_bIsTearOffCaptionActive = header->code == TTN_SHOW;
            InvalidateRect(&m_rectTearOffCaption);
            UpdateWindow();
        }
    }
    return CMiniFrameWnd::OnNotify(wParam, lParam, pResult);
}

// ---- Keyboard ----

void CZYSPPopupMenu::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CZYSPToolBar* parentBar = GetParentToolBar();
    switch (nChar) {
    case VK_ESCAPE:
        CloseMenu(TRUE);
        return;
    case VK_LEFT:
        // On a menu dropped from a toolbar, Left moves to the neighbouring menu; in a sub-menu it
        // closes just this level.
        if (parentBar && !AsPopupMenuBar(parentBar)) {
            parentBar->PrevMenu();
            return;
        }
        if (m_pParentBtn && m_pParentBtn->GetPopupMenu() == this) {
            CloseMenu(FALSE);
            return;
        }
        break;
    case VK_RIGHT: {
        // A sub-menu opened by key appears without animation. The setting is global, so it is put
        // back below before either way out of this case.
        const int savedAnimation = CZYSPToolBar::s_menuAnimation;
        CZYSPToolBar::s_menuAnimation = ZYSPMenuAnimationNone;
        BOOL handled = FALSE;
        CZYSPToolbarMenuButton* item = GetSelItem();
        // Only rows that can lead to a sub-menu are tried: those with command -1 or 0, or those
        // that allow an empty menu. If none opens, the key moves the toolbar to its next menu.
        if (item && (item->m_nID == static_cast<UINT>(-1) || item->m_nID == 0 || item->IsEmptyMenuAllowed()) &&
            item->OpenPopupMenu()) {
            if (CZYSPPopupMenu* child = item->GetPopupMenu())
                child->m_wndMenuBar.OnKey(VK_HOME);
            handled = TRUE;
        } else if (parentBar && !AsPopupMenuBar(parentBar)) {
            parentBar->NextMenu();
            handled = TRUE;
        } else if (CZYSPPopupMenu* parentPopup = GetParentPopup()) {
            // Nothing opens from here and the opener is another menu, so that menu gets the key
            // and runs the same tests, up to the one on the toolbar.
            parentPopup->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
            handled = TRUE;
        }
        CZYSPToolBar::s_menuAnimation = savedAnimation;
        if (handled)
            return;
        break;
    }
    case VK_DOWN:
        // Ctrl+Down reveals the hidden commands; when there are none, or without Ctrl, the key
        // moves the highlight like the others below.
        if ((::GetKeyState(VK_CONTROL) & 0x8000) && !m_wndMenuBar.AreAllCommandsShown()) {
            ShowAllCommands();
            return;
        }
        [[fallthrough]];
    case VK_RETURN:
    case VK_UP:
    case VK_HOME:
    case VK_END:
        if (!CZYSPToolBar::IsCustomizeMode())
            m_wndMenuBar.OnKey(nChar);
        // Return can run a command and destroy this popup. It is tested first, so that no member
        // is read after that key.
        if (nChar != VK_RETURN && m_bScrollable && ::IsWindow(m_hWnd))
            ScrollIntoView(m_wndMenuBar.GetHighlightedIndex());
        return;
    default:
        break;
    }
    // Remaining keys go to the bar first, and to the base class only if the bar does not use them.
    if (!m_wndMenuBar.OnKey(nChar))
        CMiniFrameWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Scrolls by whole rows, one more than the distance divided by the row height. With rows of 20, an
// item ending at 230 in an area ending at 200 scrolls by 30 / 20 + 1 = 2 rows and then ends at
// 190. An item already in view changes nothing.
void CZYSPPopupMenu::ScrollIntoView(int index)
{
    if (index < 0)
        return;
    // At least 1, because the height is used as a divisor.
    const int rowHeight = std::max(1, m_wndMenuBar.GetRowHeight());
    // Scroll buttons that come or go change the bar's area, so the item is measured once more. Two
    // passes are the limit, which keeps the buttons and the offset from chasing each other.
    for (int pass = 0; pass < 2; ++pass) {
        CRect item;
        m_wndMenuBar.GetItemRect(index, &item);
        CRect area;
        m_wndMenuBar.GetClientRect(&area);
        int offset = m_wndMenuBar.GetFirstVisibleRow();
        if (item.top < area.top)
            offset += (item.top - area.top) / rowHeight - 1;
        else if (item.bottom > area.bottom)
            offset += (item.bottom - area.bottom) / rowHeight + 1;
        else
            return;
        // With 30 items, a menu 200 high and rows of 20, the last offset is 30 - 10 + 1 = 21. With
        // 5 items it would be -4, so the limit is raised to 0, as std::clamp needs an upper bound
        // not below the lower one.
        const int last = m_wndMenuBar.GetCount() - m_nMenuHeight / rowHeight + 1;
        offset = std::clamp(offset, 0, std::max(0, last));
        m_wndMenuBar.SetFirstVisibleRow(offset);
        if (!RecalcScrollButtons(FALSE))
            return;
    }
}

// ---- Tear-off ----

void CZYSPPopupMenu::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!CZYSPToolBar::IsCustomizeMode() && m_rectTearOffCaption.PtInRect(point)) {
        m_bTearOffTracking = TRUE;
        m_bIsTearOffCaptionActive = TRUE;
        // With the mouse captured, the button's release arrives here even if the pointer has left
        // the popup.
        SetCapture();
        InvalidateRect(&m_rectTearOffCaption);
        return;
    }
    CMiniFrameWnd::OnLButtonDown(nFlags, point);
}

void CZYSPPopupMenu::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bTearOffTracking) {
        m_bTearOffTracking = FALSE;
        m_bIsTearOffCaptionActive = FALSE;
        ::ReleaseCapture();
        InvalidateRect(&m_rectTearOffCaption);
        return;
    }
    CMiniFrameWnd::OnLButtonUp(nFlags, point);
}

// Turns the menu into a floating toolbar at point and lets the user drag it. It needs a tear-off
// id and a toolkit frame. After TRUE the popup is closed and must not be used; FALSE leaves it
// open.
BOOL CZYSPPopupMenu::TearOffMenu(CPoint point)
{
    const UINT id = m_pParentBtn ? m_pParentBtn->GetTearOffId() : 0;
    CFrameWnd* frameWnd = GetMenuFrame();
    CZYSPToolkitFrame* frame = AsToolkitFrame(frameWnd);
    if (!id || !frame)
        return FALSE;
    ClientToScreen(&point);
    CZYSPToolBar* bar = nullptr;
    const CObList& tornOff = frame->GetFrameImpl().GetTearOffBars();
    // A menu torn off earlier has a bar with the same id, which is used again instead of making a
    // second one.
    for (POSITION at = tornOff.GetHeadPosition(); at && !bar;) {
        auto* candidate = static_cast<CZYSPToolBar*>(tornOff.GetNext(at));
        if (candidate && static_cast<UINT>(candidate->GetDlgCtrlID()) == id)
            bar = candidate;
    }
    // Remembers who made the bar: an abandoned drag deletes a bar made here but leaves an earlier
    // one in place.
    const BOOL created = bar == nullptr;
    if (!bar) {
        CString name = m_pParentBtn->m_strText;
        // The mnemonic marks would show in the title: "&File" becomes "File".
        name.Remove(L'&');
        bar = CreateTearOffBar(frameWnd, id, name.GetString());
        if (!bar)
            return FALSE;
        // The frame can still refuse. The bar is not in the frame's list yet, so destroying and
        // deleting it is enough.
        if (!frame->OnTearOffMenu(this, bar)) {
            bar->DestroyWindow();
            delete bar;
            return FALSE;
        }
        frame->GetFrameImpl().AddTearOffBar(bar);
    }
    bar->SetOwner(frameWnd);
    const CSize size = bar->CalcFixedLayout(FALSE, TRUE);
    const CRect place(point, size);
    // A bar that already floats is moved and keeps its size; otherwise it is floated with the size
    // calculated above.
    if (bar->IsFloating()) {
        if (CWnd* miniFrame = bar->GetParentMiniFrame(TRUE))
            miniFrame->SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        bar->FloatControlBar(place, 5, true);
    }
    bar->ShowWindow(SW_SHOWNOACTIVATE);
    if (CWnd* miniFrame = bar->GetParentMiniFrame(TRUE))
        miniFrame->ShowWindow(SW_SHOWNOACTIVATE);
    frameWnd->RecalcLayout();

    auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, bar->GetParentMiniFrame(TRUE));
    // Without a mini frame of the toolkit's kind there is no drag to follow, so the tear-off
    // counts as done.
    if (!miniFrame) {
        CloseMenu(FALSE);
        return TRUE;
    }
    // The menu's button shows released while its menu is away.
    if (m_pParentBtn && m_pParentBtn->GetParentWnd()) {
        CRect buttonRect = m_pParentBtn->Rect();
        buttonRect.InflateRect(4, 4);
        m_pParentBtn->GetParentWnd()->RedrawWindow(&buttonRect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    // An accepted drop closes this popup: nothing of it may be touched after.
    if (miniFrame->TrackTornOffBar(this))
        return TRUE;
    if (created) {
        // Taken off the frame's list before it is deleted, so that the list does not keep a
        // pointer to it.
        frame->GetFrameImpl().RemoveTearOffBar(bar);
        bar->DestroyWindow();
        delete bar;
    }
    return FALSE;
}

// Builds the bar from the HMENU and not from the popup's rows, so recent files and user tools
// expanded there do not appear. The caller owns the returned bar; an early return lets the
// unique_ptr delete it.
CZYSPToolBar* CZYSPPopupMenu::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName)
{
    if (!m_hMenu || !pWndMain)
        return nullptr;
    auto bar = std::make_unique<CZYSPToolBar>();
    if (!bar->Create(pWndMain, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE, uiID))
        return nullptr;
    bar->SetWindowText(lpszName);
    const int count = ::GetMenuItemCount(m_hMenu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        // Filled anew for each item, because the call overwrites cch with the length it found. The
        // 255 leaves room for the terminator, and longer texts are cut.
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 255;
        if (!::GetMenuItemInfoW(m_hMenu, static_cast<UINT>(i), TRUE, &info))
            continue;
        CString label(text);
        // A tab parts the label from its shortcut: "Open\tCtrl+O" gives "Open".
        const int tab = label.Find(L'\t');
        if (tab >= 0)
            label = label.Left(tab);
        if (info.hSubMenu) {
            auto* button = new CZYSPToolbarMenuButton(static_cast<UINT>(-1), info.hSubMenu, -1, label.GetString());
            button->m_bText = TRUE;
            bar->InsertButton(button);
        } else if (info.fType & MFT_SEPARATOR) {
            // A separator at the very end of the menu would divide nothing and is left out.
            if (i < count - 1)
                bar->InsertSeparator();
        } else if (!CZYSPToolBar::IsSystemCommand(info.wID)) {
            auto* button = new CZYSPToolbarButton(info.wID, CZYSPToolBar::GetDefaultImage(info.wID), label.GetString());
            // A command with an image shows just that; the label is displayed only where there is
            // no image.
            button->m_bText = button->GetImage() < 0;
            // The bar owns the button once it has been inserted; after a failure it is still ours
            // to delete.
            if (bar->InsertButton(button) < 0)
                delete button;
        }
    }
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar.release();
}
