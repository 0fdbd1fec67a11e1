// How a popup menu bar answers the user: sub-menus opening and closing after
// the menu-show delay, the keyboard and mnemonics, the mouse across the
// chain of popups, and running the chosen command.

#include "ZYSPPopupMenuBar.h"

#include "ZYSPLookReaders.h"
#include "ZYSPPopupMenuLink.h"
#include "ZYSPToolbarMenuButton.h"

#include "classlib/AfxRes.h"

#include <algorithm>

namespace {


// Either sign is enough, so an item that has a command of its own but draws the arrow also counts
// as having a sub-menu. A null item gives false.
bool HasSubMenu(const CZYSPToolbarMenuButton* item)
{
    return item && (item->m_nID == kZYSPSubMenuCommand || item->m_bDrawDownArrow);
}

// The bar, when it is still alive after a call that may have closed its
// popup (and with it the bar).
bool StillAlive(HWND window, const CWnd* bar)
{
    // Only the pointer value of bar is compared, so the test works after the bar has been deleted.
    // Callers must copy m_hWnd before the risky call, because the member can no longer be read
    // afterwards.
    return ::IsWindow(window) && CWnd::FromHandlePermanent(window) == bar;
}

} // namespace

// ---- Sub-menus ----

void CZYSPPopupMenuBar::SetHot(int index)
{
    // Moving the hot item has up to four effects, in this order: the sub-menu left behind is
    // closed or scheduled to close, the new item is told, a close pending in the parent popup is
    // called off, and so is one pending on this very item.
    CZYSPToolbarMenuButton* open = GetOpenItem();
    CZYSPToolbarMenuButton* item = MenuItem(index);
    // The shared delay is -1 until it has been read, and a negative value here falls back to 500.
    const int delay = s_menuShowDelay >= 0 ? s_menuShowDelay : kDefaultMenuShowDelay;

    if (open && open != item) {
        // While customising, or when a key moved the highlight, the old sub-menu closes now. The
        // mouse gets the delay instead, so the pointer can cross other rows on its way into the
        // sub-menu.
        if (IsCustomizeMode() || m_bHandlingKeyDown) {
            KillTimer(kCloseTimer);
            if (m_pDelayedClosePopupMenuButton == open)
                m_pDelayedClosePopupMenuButton = nullptr;
            open->OnCancelMode();
            if (CZYSPPopupMenu* popup = GetHostPopup())
                ZYSPPopupMenus().activate(popup);
        } else if (m_pDelayedClosePopupMenuButton != open) {
            m_pDelayedClosePopupMenuButton = open;
            open->m_bToBeClosed = TRUE;
            // The close is due one millisecond before an open started with factor 1: at 499
            // against 500 for the default delay. The max keeps a delay of 0 from turning into a
            // huge unsigned interval.
            SetTimer(kCloseTimer, static_cast<UINT>(std::max(0, delay - 1)), nullptr);
            InvalidateButton(ButtonToIndex(open));
        }
    }
    if (item && item != open && HasSubMenu(item) && !(item->m_nStyle & TBBS_DISABLED))
        item->OnClick(this, TRUE);

    if (index >= 0) {
        // Back in a sub-menu whose item in the parent popup was closing.
        if (CZYSPPopupMenu* popup = GetHostPopup()) {
            // The pointer may have crossed a sibling row in the parent popup on its way here,
            // which scheduled this popup's own item for closing. Reaching a row here cancels that,
            // or the popup would vanish under the pointer.
            CZYSPToolbarMenuButton* parentItem = ZYSPPopupMenus().parentButton(popup);
            auto* parentBar = parentItem ? DYNAMIC_DOWNCAST(CZYSPPopupMenuBar, parentItem->GetParentWnd()) : nullptr;
            if (parentBar && parentBar->GetPendingClose() == parentItem)
                parentBar->RestoreDelayedSubMenu();
        }
    }
    // The pointer came back to the open item before the close timer fired, so the sub-menu stays.
    if (item && item == open && m_pDelayedClosePopupMenuButton == item) {
        KillTimer(kCloseTimer);
        m_pDelayedClosePopupMenuButton = nullptr;
        item->m_bToBeClosed = FALSE;
        InvalidateButton(index);
    }
    // Set last, so everything called above still sees the previous hot index. OnTimer later
    // compares the pending item with this value before opening it.
    m_iHot = index;
}

// Holds one pending open at a time: a new button replaces the earlier one, and null just cancels
// it. A factor below 1 counts as 1; with a delay of 500, factor 2 waits 1000 milliseconds.
void CZYSPPopupMenuBar::StartDelayedOpen(CZYSPToolbarMenuButton* button, int factor)
{
    if (m_pDelayedPopupMenuButton)
        KillTimer(kOpenTimer);
    m_pDelayedPopupMenuButton = button;
    // This item's sub-menu is still open and only waiting to close, so keeping it is enough and no
    // open timer is started.
    if (button && button == m_pDelayedClosePopupMenuButton) {
        RestoreDelayedSubMenu();
        m_pDelayedPopupMenuButton = nullptr;
        return;
    }
    if (!button)
        return;
    const int delay = s_menuShowDelay >= 0 ? s_menuShowDelay : kDefaultMenuShowDelay;
    SetTimer(kOpenTimer, static_cast<UINT>(delay * std::max(1, factor)), nullptr);
}

// Calls off the pending close and highlights the item again. If the item has left the bar nothing
// is done here, and the close timer clears the stale pointer when it fires.
void CZYSPPopupMenuBar::RestoreDelayedSubMenu()
{
    CZYSPToolbarMenuButton* item = StillListed(m_pDelayedClosePopupMenuButton);
    if (!item)
        return;
    m_pDelayedClosePopupMenuButton = nullptr;
    KillTimer(kCloseTimer);
    HighlightOpenItem(item, ButtonToIndex(item));
}

void CZYSPPopupMenuBar::HighlightOpenItem(CZYSPToolbarMenuButton* item, int index)
{
    item->m_bToBeClosed = FALSE;
    if (index != m_iHot)
        SetHot(index);
    // Read after SetHot, so the row repainted as the old one is whichever is highlighted at this
    // moment.
    const int old = m_iHighlighted;
    m_iHighlighted = index;
    InvalidateButton(old);
    InvalidateButton(index);
}

// Carries out the pending close now instead of dropping it; RestoreDelayedSubMenu is the call that
// keeps the sub-menu. The pointer is cleared before OnCancelMode, so code reached from there finds
// no close pending.
void CZYSPPopupMenuBar::CancelDelayedSubMenu()
{
    KillTimer(kCloseTimer);
    CZYSPToolbarMenuButton* item = StillListed(m_pDelayedClosePopupMenuButton);
    m_pDelayedClosePopupMenuButton = nullptr;
    if (item)
        item->OnCancelMode();
}

void CZYSPPopupMenuBar::OnTimer(UINT_PTR id)
{
    if (id == kOpenTimer) {
        // A window timer repeats until it is killed, so each of the two is stopped as soon as it
        // fires and acts once.
        KillTimer(kOpenTimer);
        if (m_wndToolTip.GetSafeHwnd())
            m_wndToolTip.Pop();
        // A sibling still waiting to close is closed first, so that its sub-menu does not stay up
        // beside the one about to open.
        if (CZYSPToolbarMenuButton* closing = StillListed(m_pDelayedClosePopupMenuButton)) {
            KillTimer(kCloseTimer);
            m_pDelayedClosePopupMenuButton = nullptr;
            closing->OnCancelMode();
        }
        CZYSPToolbarMenuButton* item = StillListed(m_pDelayedPopupMenuButton);
        m_pDelayedPopupMenuButton = nullptr;
        // The pointer may have moved on during the delay, so the item opens only if it is still
        // listed and still hot.
        if (item && ButtonToIndex(item) == m_iHot && m_iHot >= 0)
            item->OpenPopupMenu();
        return;
    }
    if (id == kCloseTimer) {
        KillTimer(kCloseTimer);
        CZYSPToolbarMenuButton* closing = StillListed(m_pDelayedClosePopupMenuButton);
        m_pDelayedClosePopupMenuButton = nullptr;
        if (closing) {
            closing->OnCancelMode();
            // With the sub-menu gone, the popup that holds this bar is made the active one again.
            if (CZYSPPopupMenu* popup = GetHostPopup())
                ZYSPPopupMenus().activate(popup);
        }
        return;
    }
    CZYSPToolBar::OnTimer(id);
}

// ---- Commands ----

BOOL CZYSPPopupMenuBar::OnSendCommand(const CZYSPToolbarButton* button)
{
    // The parameter is const, but the click handlers called below are not.
    auto* item = const_cast<CZYSPToolbarButton*>(button);
    if (!item || (item->m_nStyle & TBBS_DISABLED) || item->m_nID == kZYSPSubMenuCommand || item->IsDroppedDown())
        return FALSE;
    // The item gets the first chance to handle the choice itself; TRUE from it means RunCommand is
    // skipped, and with it the closing of the popup done there.
    if (auto* menuItem = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, item); menuItem && menuItem->OnClickMenuItem())
        return TRUE;
    // The show-all item acts through its own OnClick and never reaches RunCommand, which would
    // close the menu.
    if (ZYSPReadButton(item).kinds & ZYSPButtonShowAll) {
        item->OnClick(this, FALSE);
        return TRUE;
    }
    RunCommand(item->m_nID);
    return TRUE;
}

void CZYSPPopupMenuBar::SetInCommand(BOOL inCommand)
{
    // Set directly because a bar in a plain window has no popup for the loop to start from. The
    // loop then goes upwards only, so sub-menus opened below this bar are not marked.
    m_bInCommand = inCommand;
    const ZYSPPopupMenuLink& popups = ZYSPPopupMenus();
    for (CZYSPPopupMenu* popup = GetHostPopup(); popup; popup = popups.parentPopup(popup)) {
        if (CZYSPPopupMenuBar* bar = popups.menuBar(popup))
            bar->m_bInCommand = inCommand;
    }
}

// Ends the menu and runs command. Command 0 runs nothing but still resets the prompt, deactivates
// the root toolbar and closes the popup, which is how ChooseItem dismisses the menu for a disabled
// item.
void CZYSPPopupMenuBar::RunCommand(UINT command)
{
    const ZYSPPopupMenuLink& popups = ZYSPPopupMenus();
    CZYSPPopupMenu* popup = GetHostPopup();
    if (CWnd* target = MessageTarget(); target && target->GetSafeHwnd())
        target->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    if (CZYSPToolBar* root = GetChainRootBar())
        root->Deactivate();

    if (command != 0) {
        SetInCommand(TRUE);
        popups.playCommandSound();
        // A tracked menu hands its choice to the tracking code: no WM_COMMAND is posted and no
        // usage is recorded.
        if (m_bTrackMode) {
            popups.chooseTrackedCommand(command);
        } else {
            RecordCommandUsage(command);
            CWnd* popupTarget = popup ? popups.messageTarget(popup) : nullptr;
            const ZYSPUserToolCommands* tools = GetUserTools();
            // The popup's message target comes first. Without one, a user tool may take the
            // command, and only if it does not is the command posted to the owner, or to the
            // parent when there is no owner.
            if (popupTarget && popupTarget->GetSafeHwnd()) {
                // Posted rather than sent, so this function can go on to close the popup without
                // waiting for the command's handler to run.
                popupTarget->PostMessage(WM_COMMAND, command);
            } else if (!(IsUserToolCommand(command) && tools->invoke && tools->invoke(command))) {
                CWnd* owner = GetOwner();
                if (!owner)
                    owner = GetParent();
                if (owner && owner->GetSafeHwnd())
                    owner->PostMessage(WM_COMMAND, command);
            }
        }
        // The marks are cleared before the popup is destroyed, since the walk up the chain needs
        // the popup and this bar alive.
        SetInCommand(FALSE);
    }
    // Closing the popup closes the chain; this bar goes with it.
    if (CWnd* window = popup ? popups.window(popup) : nullptr; window && window->GetSafeHwnd())
        window->DestroyWindow();
}

// ---- Keyboard ----

int CZYSPPopupMenuBar::NextSelectable(int from, int step) const
{
    // Separators and rows with an empty rectangle are passed over; disabled rows are not. With 5
    // items, from 0 and step -1 the first try is ((0 - 1) % 5 + 5) % 5 = 4. The last try is from
    // itself, so a lone selectable row finds itself again, and an empty bar skips the loop and its
    // division by zero.
    const int count = GetCount();
    for (int tried = 1; tried <= count; ++tried) {
        const int index = ((from + step * tried) % count + count) % count;
        const CZYSPToolbarButton* button = GetButton(index);
        if (button && !button->IsSeparator() && !button->Rect().IsRectEmpty())
            return index;
    }
    return -1;
}

void CZYSPPopupMenuBar::MoveHighlight(int index)
{
    // NextSelectable found no row, so the present highlight stays.
    if (index < 0)
        return;
    const int old = m_iHighlighted;
    m_iHighlighted = index;
    if (IsCustomizeMode())
        m_iSelected = index;
    // A key that moves away from an open sub-menu closes it at once.
    if (CZYSPToolbarMenuButton* open = GetOpenItem(); open && open != MenuItem(index)) {
        // The flag makes SetHot close the open sub-menu without the delay. It must be reset
        // straight after, or later mouse moves would also close at once.
        m_bHandlingKeyDown = TRUE;
        SetHot(index);
        m_bHandlingKeyDown = FALSE;
    }
    InvalidateButton(old);
    InvalidateButton(index);
    UpdateWindow();
    if (const CZYSPToolbarButton* button = GetButton(index); button && button->m_nID != kZYSPSubMenuCommand)
        ShowCommandMessageString(button->m_nID);
}

void CZYSPPopupMenuBar::ChooseItem(CZYSPToolbarMenuButton* item)
{
    const int index = ButtonToIndex(item);
    if (HasSubMenu(item)) {
        MoveHighlight(index);
        // Once the sub-menu is up, Home puts the highlight on its first selectable row, so the
        // user can carry on from the keyboard.
        if (item->OpenPopupMenu()) {
            if (CZYSPPopupMenuBar* subBar = ZYSPPopupMenus().menuBar(item->GetPopupMenu()))
                subBar->OnKey(VK_HOME);
        }
        return;
    }
    if (item->m_nStyle & TBBS_DISABLED) {
        RunCommand(0);
        return;
    }
    OnSendCommand(item);
}

BOOL CZYSPPopupMenuBar::OnKey(UINT key)
{
    const int count = GetCount();
    switch (key) {
    case VK_RETURN: {
        CZYSPToolbarMenuButton* item = MenuItem(m_iHighlighted);
        // Enter tries to open a sub-menu first and sends the command only when none opened. The
        // key counts as handled even with nothing highlighted.
        if (item && !item->OpenPopupMenu()) {
            if (CWnd* target = MessageTarget(); target && target->GetSafeHwnd())
                target->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
            OnSendCommand(item);
        }
        return TRUE;
    }
    case VK_UP:
        // With no highlight the search starts at count, not -1. For 5 items, count gives 4, the
        // last row, while -1 would give 3 and miss it.
        MoveHighlight(NextSelectable(m_iHighlighted < 0 ? count : m_iHighlighted, -1));
        return TRUE;
    case VK_END:
        MoveHighlight(NextSelectable(count, -1));
        return TRUE;
    case VK_DOWN:
        // No special case is needed here: from -1 a step of 1 lands on row 0.
        MoveHighlight(NextSelectable(m_iHighlighted, 1));
        return TRUE;
    case VK_HOME:
        MoveHighlight(NextSelectable(-1, 1));
        return TRUE;
    default:
        break;
    }
    // Mnemonics are off while customising and while Ctrl is down; the key is then reported as not
    // handled.
    if (IsCustomizeMode() || (::GetKeyState(VK_CONTROL) & 0x8000))
        return FALSE;
    if (auto* item = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, FindMnemonic(key))) {
        ChooseItem(item);
        return TRUE;
    }
    // In a short menu the mnemonic of a hidden item still works: its command runs directly,
    // without the menu being expanded.
    if (s_bRecentlyUsedMenus && !m_bAreAllCommandsShown) {
        if (const UINT command = GetHiddenItemCommand(key)) {
            RunCommand(command);
            return TRUE;
        }
    }
    return FALSE;
}

// ---- Mouse ----

CZYSPToolBar* CZYSPPopupMenuBar::FindBarAtPoint(CPoint screenPoint) const
{
    // The search begins at the parent popup, so this bar is never the answer. Where popups
    // overlap, the one nearest to this bar wins, and the root toolbar is tried last.
    const ZYSPPopupMenuLink& popups = ZYSPPopupMenus();
    CZYSPPopupMenu* popup = GetHostPopup();
    for (CZYSPPopupMenu* parent = popup ? popups.parentPopup(popup) : nullptr; parent;
         parent = popups.parentPopup(parent)) {
        CZYSPPopupMenuBar* bar = popups.menuBar(parent);
        CRect rect;
        if (bar && bar->GetSafeHwnd()) {
            bar->GetWindowRect(&rect);
            if (rect.PtInRect(screenPoint))
                return bar;
        }
    }
    if (CZYSPToolBar* root = GetChainRootBar()) {
        CRect rect;
        root->GetWindowRect(&rect);
        if (rect.PtInRect(screenPoint))
            return root;
    }
    return nullptr;
}

void CZYSPPopupMenuBar::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bFirstMove) {
        // The move the system sends when the popup appears under a still
        // pointer is not the user's: it must not take the highlight from
        // the item the keys chose. The first move that goes anywhere is.
        CPoint screen = point;
        ClientToScreen(&screen);
        if (screen == m_ptCursorAtCreate)
            return;
        m_bFirstMove = FALSE;
    }
    CRect client;
    GetClientRect(&client);
    // A point outside belongs to another bar of the chain if one lies there. That bar gets the
    // move in its own client coordinates, and this bar's highlight is left alone.
    if (!client.PtInRect(point) && !IsCustomizeMode()) {
        CPoint screen = point;
        ClientToScreen(&screen);
        if (CZYSPToolBar* bar = FindBarAtPoint(screen)) {
            bar->ScreenToClient(&screen);
            bar->SendMessage(WM_MOUSEMOVE, flags, MAKELPARAM(screen.x, screen.y));
            return;
        }
    }
    CZYSPToolBar::OnMouseMove(flags, point);
}

void CZYSPPopupMenuBar::KeepSubMenuOpen(CZYSPToolbarMenuButton* item)
{
    const int index = ButtonToIndex(item);
    if (index < 0)
        return;
    // The sub-menu is already open, so a pending open has nothing left to do.
    if (m_pDelayedPopupMenuButton == item) {
        KillTimer(kOpenTimer);
        m_pDelayedPopupMenuButton = nullptr;
    }
    // RestoreDelayedSubMenu stops the close timer and highlights the item as well, so nothing more
    // is needed after it.
    if (m_pDelayedClosePopupMenuButton == item) {
        RestoreDelayedSubMenu();
        return;
    }
    HighlightOpenItem(item, index);
}

void CZYSPPopupMenuBar::OnLButtonDown(UINT flags, CPoint point)
{
    m_bFirstClick = FALSE;
    m_bAcceptButtonUp = TRUE;
    CRect client;
    GetClientRect(&client);
    // Saved now for StillAlive, because the messages and base calls below may destroy this bar.
    const HWND self = m_hWnd;
    if (!client.PtInRect(point) && !IsCustomizeMode()) {
        CPoint screen = point;
        ClientToScreen(&screen);
        if (CZYSPToolBar* bar = FindBarAtPoint(screen)) {
            bar->ScreenToClient(&screen);
            bar->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(screen.x, screen.y));
            if (!StillAlive(self, this))
                return;
        }
    }
    // Stays -1 for a press outside the bar or while customising, so neither of the checks for an
    // open sub-menu applies to it.
    int pressed = -1;
    if (client.PtInRect(point) && !IsCustomizeMode()) {
        // The pointer is on the item whatever motion brought it there (one
        // the system never reported, or one taken for the popup's own): the
        // item takes the press as if the pointer had come to it.
        m_bFirstMove = FALSE;
        pressed = HitTest(point);
        if (pressed >= 0 && pressed != m_iHighlighted) {
            // No point inside the client area equals (-1, -1), so the position passed on next
            // cannot match the last recorded one.
            m_ptLastMouse = CPoint(-1, -1);
            CZYSPToolBar::OnMouseMove(flags, point);
            if (!StillAlive(self, this))
                return;
        }
        // A click on an item whose sub-menu is open keeps it open.
        if (CZYSPToolbarMenuButton* item = MenuItem(pressed); item && item == GetOpenItem()) {
            KeepSubMenuOpen(item);
            m_iButtonCapture = pressed;
            return;
        }
    }
    CZYSPToolBar::OnLButtonDown(flags, point);
    if (!StillAlive(self, this))
        return;
    // The sub-menu the press opened stays open with its item highlighted.
    if (CZYSPToolbarMenuButton* item = MenuItem(pressed); item && item == GetOpenItem())
        KeepSubMenuOpen(item);
}

void CZYSPPopupMenuBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (!IsCustomizeMode()) {
        CRect client;
        GetClientRect(&client);
        // The button that opened the popup may be released outside it, and that release must not
        // close it. While m_bFirstClick is set, such a release falls through and clears the flag;
        // after that, or after any press here, an outside release goes to the bar under it and
        // closes the popup.
        if (!client.PtInRect(point) && !m_bFirstClick) {
            CPoint screen = point;
            ClientToScreen(&screen);
            CZYSPPopupMenu* popup = GetHostPopup();
            const HWND self = m_hWnd;
            if (CZYSPToolBar* bar = FindBarAtPoint(screen)) {
                bar->ScreenToClient(&screen);
                bar->SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(screen.x, screen.y));
            }
            // The bar that received the release may already have closed this popup, so the window
            // is destroyed only if this bar survived.
            if (StillAlive(self, this) && popup) {
                if (CWnd* window = ZYSPPopupMenus().window(popup); window && window->GetSafeHwnd())
                    window->DestroyWindow();
            }
            return;
        }
        // The release of the click that opened the popup, or one inside it.
        if (m_bAcceptButtonUp)
            m_iButtonCapture = m_iHighlighted;
    }
    m_bFirstClick = FALSE;
    if (m_bAcceptButtonUp)
        CZYSPToolBar::OnLButtonUp(flags, point);
}

void CZYSPPopupMenuBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    const CZYSPToolbarButton* button = GetButton(HitTest(point));
    // A double click on an item that only opens a sub-menu is dropped. An item that draws the
    // arrow but has its own command still goes to the toolbar.
    if (button && button->m_nID == kZYSPSubMenuCommand)
        return;
    CZYSPToolBar::OnLButtonDblClk(flags, point);
}
