#include "ZYSPToolbarMenuButton.h"

#include "ZYSPBaseControlBar.h"
#include "ZYSPLookReaders.h"
#include "ZYSPMenuImages.h"
#include "ZYSPPopupMenuBar.h"
#include "ZYSPPopupMenuLink.h"
#include "ZYSPStoredVersion.h"
#include "ZYSPToolBar.h"
#include "ZYSPVisualManager.h"
#include "toolkit/customize/ZYSPKeyboardManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"
#include "classlib/FrameWnd.h"
#include "classlib/WinApp.h"

#include <memory>

IMPLEMENT_SERIAL(CZYSPToolbarMenuButton, CZYSPToolbarButton, VERSIONABLE_SCHEMA | 1)

namespace {

// The stored version from which a menu button's record holds its tear-off id.
constexpr int kTearOffIdMajor = 4;
constexpr int kTearOffIdMinor = 71;

bool IsMenuBar(const CWnd* window)
{
    return window && ZYSPIsKindOfClassNamed(window, "CZYSPMenuBar");
}

CZYSPPopupMenuBar* AsPopupMenuBar(CWnd* window)
{
    return DYNAMIC_DOWNCAST(CZYSPPopupMenuBar, window);
}

const bool menuButtonFactsRead = ZYSPAddLookReader<ZYSPButtonReader>(
    [](const CZYSPToolbarButton& button, ZYSPButtonFacts& facts) {
        if (!button.IsKindOf(RUNTIME_CLASS(CZYSPToolbarMenuButton)))
            return;
        const auto& menuButton = static_cast<const CZYSPToolbarMenuButton&>(button);
        facts.kinds |= ZYSPButtonMenuButton;
        facts.inPopupMenuBar = menuButton.m_bMenuMode != FALSE;
        facts.popupOpen = menuButton.m_pPopupMenu != nullptr;
        if (menuButton.m_pPopupMenu) {
            CWnd* popup = ZYSPPopupMenus().window(menuButton.m_pPopupMenu);
            facts.popupVisible = popup && popup->GetSafeHwnd() && (popup->GetStyle() & WS_VISIBLE);
        }
    });

// The shortcut the frames' accelerators give command: the frame of the bar,
// the main frame, then its active frame.
BOOL FindShortcutText(UINT command, CWnd* bar, CString& text)
{
    CFrameWnd* candidates[3] = {};
    if (bar && bar->GetSafeHwnd())
        candidates[0] = bar->GetTopLevelFrame();
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd() && main->IsFrameWnd()) {
        candidates[1] = static_cast<CFrameWnd*>(main);
        candidates[2] = candidates[1]->GetActiveFrame();
    }
    for (CFrameWnd* frame : candidates) {
        if (frame && CZYSPKeyboardManager::GetShortcutText(command, text, frame, TRUE))
            return TRUE;
    }
    return FALSE;
}

void DeleteAll(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

} // namespace

// ---- Construction ----

CZYSPToolbarMenuButton::CZYSPToolbarMenuButton() = default;

CZYSPToolbarMenuButton::CZYSPToolbarMenuButton(UINT id, HMENU menu, int image, LPCWSTR text, BOOL userImage)
    : CZYSPToolbarButton(id, image, text, userImage)
{
    if (menu)
        CreateFromMenu(menu);
}

CZYSPToolbarMenuButton::~CZYSPToolbarMenuButton()
{
    if (m_pPopupMenu)
        ZYSPPopupMenus().setParentButton(m_pPopupMenu, nullptr);
    RemoveAllSubItems();
    SetTearOffId(0);
}

void CZYSPToolbarMenuButton::RemoveAllSubItems()
{
    DeleteAll(m_listCommands);
}

BOOL CZYSPToolbarMenuButton::StoresTearOffId()
{
    return ZYSPIsWorkspacePresent() && ZYSPStoredVersionAtLeast(kTearOffIdMajor, kTearOffIdMinor);
}

// ---- The archive ----

void CZYSPToolbarMenuButton::Serialize(CArchive& ar)
{
    CZYSPToolbarButton::Serialize(ar);
    const BOOL withTearOffId = StoresTearOffId();
    if (ar.IsStoring()) {
        if (withTearOffId)
            ar << static_cast<LONG>(m_uiTearOffBarID);
        ar.WriteCount(static_cast<DWORD_PTR>(m_listCommands.GetCount()));
        for (POSITION pos = m_listCommands.GetHeadPosition(); pos;)
            ar.WriteObject(m_listCommands.GetNext(pos));
        return;
    }

    LONG tearOffId = 0;
    if (withTearOffId)
        ar >> tearOffId;
    // Read aside: the sub-items change only when the whole list came back.
    CObList loaded(10);
    try {
        const DWORD_PTR count = ar.ReadCount();
        for (DWORD_PTR item = 0; item < count; ++item) {
            // Only menu buttons are made; another class stored here means
            // the archive is damaged.
            CObject* subItem = ar.ReadObject(RUNTIME_CLASS(CZYSPToolbarMenuButton));
            if (!subItem)
                AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
            loaded.AddTail(subItem);
        }
    } catch (CException*) {
        DeleteAll(loaded);
        throw;
    }
    RemoveAllSubItems();
    m_listCommands.AddTail(&loaded);
    loaded.RemoveAll();
    SetTearOffId(static_cast<UINT>(tearOffId));
}

void CZYSPToolbarMenuButton::CopyFrom(const CZYSPToolbarButton& source)
{
    CZYSPToolbarButton::CopyFrom(source);
    if (!source.IsKindOf(RUNTIME_CLASS(CZYSPToolbarMenuButton)))
        return;
    const auto& menuSource = static_cast<const CZYSPToolbarMenuButton&>(source);
    m_bDefault = menuSource.m_bDefault;
    m_bMenuOnly = menuSource.m_bMenuOnly;
    m_bIsRadio = menuSource.m_bIsRadio;
    m_pWndMessage = menuSource.m_pWndMessage;
    SetTearOffId(menuSource.m_uiTearOffBarID);

    RemoveAllSubItems();
    for (POSITION pos = menuSource.m_listCommands.GetHeadPosition(); pos;) {
        auto* subItem = static_cast<const CZYSPToolbarButton*>(menuSource.m_listCommands.GetNext(pos));
        std::unique_ptr<CObject> made(subItem->GetRuntimeClass()->CreateObject());
        auto* copy = DYNAMIC_DOWNCAST(CZYSPToolbarButton, made.get());
        if (!copy)
            continue;
        copy->CopyFrom(*subItem);
        m_listCommands.AddTail(made.release());
    }
}

BOOL CZYSPToolbarMenuButton::CompareWith(const CZYSPToolbarButton& other) const
{
    if (m_nID != other.m_nID)
        return FALSE;
    if (!other.IsKindOf(RUNTIME_CLASS(CZYSPToolbarMenuButton)))
        return m_listCommands.IsEmpty();
    const CObList& others = static_cast<const CZYSPToolbarMenuButton&>(other).m_listCommands;
    if (others.GetCount() != m_listCommands.GetCount())
        return FALSE;
    POSITION theirs = others.GetHeadPosition();
    for (POSITION mine = m_listCommands.GetHeadPosition(); mine;) {
        auto* left = static_cast<const CZYSPToolbarButton*>(m_listCommands.GetNext(mine));
        auto* right = static_cast<const CZYSPToolbarButton*>(others.GetNext(theirs));
        if (!left->CompareWith(*right))
            return FALSE;
    }
    return TRUE;
}

void CZYSPToolbarMenuButton::ResetImageToDefault()
{
    CZYSPToolbarButton::ResetImageToDefault();
    for (POSITION pos = m_listCommands.GetHeadPosition(); pos;)
        static_cast<CZYSPToolbarButton*>(m_listCommands.GetNext(pos))->ResetImageToDefault();
}

void CZYSPToolbarMenuButton::SetTearOffId(UINT id)
{
    // The tear-off manager is optional and this program has none, so the
    // id is only kept.
    m_uiTearOffBarID = id;
}

// ---- Menus ----

void ZYSPMenuButtonsFromMenu(HMENU menu, CObList& list)
{
    const int count = ::GetMenuItemCount(menu);
    const UINT defaultItem = ::GetMenuDefaultItem(menu, FALSE, GMDI_USEDISABLED);
    for (int position = 0; position < count; ++position) {
        const UINT id = ::GetMenuItemID(menu, position);
        wchar_t text[256] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(position), text, 255, MF_BYPOSITION);
        auto item = std::make_unique<CZYSPToolbarMenuButton>(id, nullptr, -1, text);
        if (id == 0)
            item->m_nStyle |= TBBS_SEPARATOR;
        else if (id == kZYSPSubMenuCommand)
            item->CreateFromMenu(::GetSubMenu(menu, position));
        // -1 is also "no default": a sub-menu entry is never the default.
        if (defaultItem != kZYSPSubMenuCommand && id == defaultItem)
            item->m_bDefault = TRUE;
        if (::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_MENUBREAK)
            item->m_nStyle |= TBBS_BREAK;
        list.AddTail(item.release());
    }
}

void CZYSPToolbarMenuButton::CreateFromMenu(HMENU menu)
{
    RemoveAllSubItems();
    if (menu && ::IsMenu(menu))
        ZYSPMenuButtonsFromMenu(menu, m_listCommands);
}

BOOL ZYSPAppendMenuItem(HMENU menu, const CZYSPToolbarButton& item)
{
    const auto* menuItem = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, const_cast<CZYSPToolbarButton*>(&item));
    UINT flags = (item.m_nStyle & TBBS_BREAK) ? MF_MENUBREAK : 0;
    // The tear-off manager knows its sub-menus by this flag.
    if (menuItem && menuItem->IsTearOffMenu())
        flags |= MF_MENUBARBREAK;
    if (item.IsSeparator() || item.m_nID == 0)
        return ::AppendMenuW(menu, MF_SEPARATOR | flags, 0, nullptr);
    const bool popup = item.m_nID == kZYSPSubMenuCommand || (menuItem && !menuItem->GetCommands().IsEmpty());
    if (!popup)
        return ::AppendMenuW(menu, MF_STRING | flags, item.m_nID, item.m_strText);
    HMENU subMenu = menuItem ? menuItem->CreateMenu() : ::CreatePopupMenu();
    const BOOL appended = subMenu && ::AppendMenuW(menu, MF_POPUP | MF_STRING | flags,
                                                   reinterpret_cast<UINT_PTR>(subMenu), item.m_strText);
    // Windows NT before 5 copies the sub-menu it is given.
    if (subMenu && (!appended || zyspGlobalData.isOldNT))
        ::DestroyMenu(subMenu);
    return appended;
}

HMENU CZYSPToolbarMenuButton::CreateMenu() const
{
    if (m_listCommands.IsEmpty() && ZYSPIsRealCommand(m_nID) && !m_bMenuOnly)
        return nullptr;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return nullptr;
    for (POSITION pos = m_listCommands.GetHeadPosition(); pos;) {
        auto* item = static_cast<const CZYSPToolbarButton*>(m_listCommands.GetNext(pos));
        if (!ZYSPAppendMenuItem(menu, *item)) {
            ::DestroyMenu(menu);
            return nullptr;
        }
        const auto* menuItem = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, const_cast<CZYSPToolbarButton*>(item));
        if (menuItem && menuItem->m_bDefault && ZYSPIsRealCommand(item->m_nID))
            ::SetMenuDefaultItem(menu, item->m_nID, FALSE);
    }
    return menu;
}

CZYSPPopupMenu* CZYSPToolbarMenuButton::CreatePopupMenu()
{
    return ZYSPPopupMenus().create();
}

// ---- The bar it lies on ----

void CZYSPToolbarMenuButton::OnChangeParentWnd(CWnd* parent)
{
    CZYSPToolbarButton::OnChangeParentWnd(parent);
    m_pWndParent = parent;
    const bool hasMenu = !m_listCommands.IsEmpty();
    if (IsMenuBar(parent)) {
        m_bText = TRUE;
        m_bImage = FALSE;
        m_bDrawDownArrow = m_nID != 0 && hasMenu;
    } else if (AsPopupMenuBar(parent)) {
        m_bMenuMode = TRUE;
        m_bText = TRUE;
        m_bImage = FALSE;
        m_bDrawDownArrow = m_nID == 0 || hasMenu;
    } else {
        m_bDrawDownArrow = m_nID == 0 || hasMenu;
        m_bMenuMode = FALSE;
    }
}

BOOL CZYSPToolbarMenuButton::IsSplit() const
{
    return m_bDrawDownArrow && ZYSPIsRealCommand(m_nID) && !m_bMenuOnly && !m_bMenuMode;
}

int CZYSPToolbarMenuButton::ArrowAllowance(BOOL horizontal) const
{
    const CSize glyph = CZYSPMenuImages::GetMenuImageSize();
    const int factor = CZYSPToolBar::IsLargeIcons() ? 2 : 1;
    return (horizontal ? glyph.cx : glyph.cy) * factor;
}

BOOL CZYSPToolbarMenuButton::IsCursorOnArrow() const
{
    if (!m_pWndParent || !m_pWndParent->GetSafeHwnd())
        return FALSE;
    // The press being handled tells where the cursor was when it went down.
    CPoint cursor;
    const MSG* current = CWnd::GetCurrentMessage();
    if (current && current->hwnd == m_pWndParent->m_hWnd
        && (current->message == WM_LBUTTONDOWN || current->message == WM_LBUTTONDBLCLK)) {
        cursor = CPoint(static_cast<short>(LOWORD(current->lParam)), static_cast<short>(HIWORD(current->lParam)));
    } else {
        ::GetCursorPos(&cursor);
        m_pWndParent->ScreenToClient(&cursor);
    }
    CRect rect = m_rect;
    if (m_bExtraSize) {
        const CSize extra = CZYSPVisualManager::GetInstance()->GetButtonExtraSize();
        rect.InflateRect(extra.cx / 2, extra.cy / 2);
    }
    if (m_bHorz)
        rect.left = rect.right - ArrowAllowance(TRUE) - 2;
    else
        rect.top = rect.bottom - ArrowAllowance(FALSE) - 2;
    return rect.PtInRect(cursor);
}

void CZYSPToolbarMenuButton::OnPopupMenuGone()
{
    m_pPopupMenu = nullptr;
    m_bClickedOnMenu = FALSE;
    InvalidateSelf(TRUE);
}

void CZYSPToolbarMenuButton::InvalidateSelf(BOOL updateNow) const
{
    if (!m_pWndParent || !m_pWndParent->GetSafeHwnd())
        return;
    CRect rect = m_rect;
    rect.InflateRect(4, 4);
    m_pWndParent->InvalidateRect(&rect);
    if (updateNow)
        m_pWndParent->UpdateWindow();
}

void CZYSPToolbarMenuButton::GetImageRect(CRect& rect) const
{
    const int margin = CZYSPVisualManager::GetInstance()->GetMenuImageMargin();
    rect = m_rect;
    rect.left += margin;
    rect.right = rect.left + CZYSPToolBar::GetMenuItemImageSize().cx + margin;
}

void CZYSPToolbarMenuButton::SetRadio()
{
    m_bIsRadio = TRUE;
    if (!m_pWndParent || !m_pWndParent->GetSafeHwnd())
        return;
    CRect image;
    GetImageRect(image);
    m_pWndParent->InvalidateRect(&image);
}

// ---- Measuring ----

CSize CZYSPToolbarMenuButton::OnCalculateSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    m_bHorz = horizontal;
    const int allowance = (m_bDrawDownArrow || m_bMenuMode) ? ArrowAllowance(horizontal) - 1 : 0;

    if (m_bMenuMode) {
        const int tab = m_strText.Find(L'\t');
        if (tab >= 0)
            m_strText = m_strText.Left(tab);
        CString shortcut;
        if (!ZYSPIsFrameSystemCommand(m_nID) && ZYSPIsRealCommand(m_nID) && FindShortcutText(m_nID, m_pWndParent, shortcut))
            m_strText += L"\t" + shortcut;
    }

    CSize size = CZYSPToolbarButton::OnCalculateSize(dc, defaultSize, horizontal);
    if (horizontal)
        size.cx += allowance;
    auto* popupBar = AsPopupMenuBar(m_pWndParent);
    if (m_bMenuMode) {
        size.cx += defaultSize.cx + 6;
        if (popupBar)
            size.cy = popupBar->GetRowHeight();
    }
    if (!horizontal && !popupBar)
        size.cy += allowance;
    if (!m_bMenuMode) {
        const int margins = 2 * CZYSPVisualManager::GetInstance()->GetMenuImageMargin();
        if (horizontal)
            size.cx += margins;
        else
            size.cy += margins;
    }
    return size;
}

// ---- Opening and closing ----

BOOL CZYSPToolbarMenuButton::OpenPopupMenu(CWnd* bar)
{
    if (m_pPopupMenu)
        return FALSE;
    if (!bar)
        bar = m_pWndParent;
    if (!bar || !bar->GetSafeHwnd())
        return FALSE;

    const ZYSPPopupMenuLink& popups = ZYSPPopupMenus();
    CRect rect = m_rect;
    bar->ClientToScreen(&rect);
    int x = rect.left;
    int y = rect.bottom - 1;
    int direction = 1;
    if (AsPopupMenuBar(m_pWndParent)) {
        CRect barRect;
        m_pWndParent->GetWindowRect(&barRect);
        x = barRect.right + 1;
        y = rect.top - 2;
        direction = 3;
    } else if (IsMenuBar(m_pWndParent) && !static_cast<CZYSPBaseControlBar*>(m_pWndParent)->IsHorizontal()) {
        x = rect.right + 1;
        y = rect.top;
        direction = 3;
    }

    HMENU menu = CreateMenu();
    if (!menu && !IsEmptyMenuAllowed())
        return FALSE;
    CZYSPPopupMenu* popup = CreatePopupMenu();
    if (!popup) {
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    // A popup that came with its own items does not take the menu.
    if (CZYSPToolBar* itsBar = popups.menuBar(popup); itsBar && itsBar->GetCount() > 0 && menu) {
        ::DestroyMenu(menu);
        menu = nullptr;
    }

    CWnd* target = m_pWndMessage;
    if (!target && AsPopupMenuBar(m_pWndParent)) {
        if (CZYSPPopupMenu* parentPopup = AsPopupMenuBar(m_pWndParent)->GetHostPopup())
            target = popups.messageTarget(parentPopup);
    }
    m_pPopupMenu = popup;
    popups.setParentButton(popup, this);
    popups.setDropDirection(popup, direction);
    popups.setMessageTarget(popup, target);
    if (!popups.show(popup, bar, x, y, menu)) {
        m_pPopupMenu = nullptr;
        return FALSE;
    }
    // The popup may have closed already while it was shown.
    return m_pPopupMenu != nullptr;
}

BOOL CZYSPToolbarMenuButton::OnClick(CWnd* bar, BOOL delay)
{
    m_bClickedOnMenu = FALSE;
    if (m_bDrawDownArrow && ZYSPIsRealCommand(m_nID) && !m_bMenuOnly && !m_bMenuMode && !delay) {
        if (!IsCursorOnArrow())
            return FALSE;
        m_bClickedOnMenu = TRUE;
    } else if (ZYSPIsRealCommand(m_nID) && !m_bDrawDownArrow && !m_bMenuOnly) {
        return FALSE;
    }

    auto* popupBar = AsPopupMenuBar(m_pWndParent);
    if (m_pPopupMenu) {
        // A second click on the button closes its menu.
        CZYSPPopupMenu* popup = m_pPopupMenu;
        ZYSPPopupMenus().closeMenu(popup, FALSE);
        m_pPopupMenu = nullptr;
    } else if (delay && popupBar && !CZYSPToolBar::IsCustomizeMode()) {
        popupBar->StartDelayedOpen(this, 1);
    } else {
        if (IsMenuBar(m_pWndParent)) {
            int openIndex = -1;
            CZYSPToolbarButton* open = static_cast<CZYSPToolBar*>(m_pWndParent)->GetDroppedDownButton(openIndex);
            if (open && open != this)
                open->OnCancelMode();
        }
        if (!OpenPopupMenu(bar))
            return FALSE;
    }
    InvalidateSelf(FALSE);
    return TRUE;
}

void CZYSPToolbarMenuButton::OnCancelMode()
{
    if (!m_pPopupMenu) {
        m_bToBeClosed = FALSE;
        return;
    }
    const ZYSPPopupMenuLink& popups = ZYSPPopupMenus();
    CZYSPPopupMenu* popup = m_pPopupMenu;
    CZYSPPopupMenuBar* popupBar = popups.menuBar(popup);
    if (popupBar && popupBar->IsInCommand())
        return;
    if (popupBar) {
        for (POSITION pos = popupBar->GetAllButtons().GetHeadPosition(); pos;)
            static_cast<CZYSPToolbarButton*>(popupBar->GetAllButtons().GetNext(pos))->OnCancelMode();
    }
    popups.saveCustomizedItems(popup);
    popups.closeMenu(popup, FALSE);
    m_pPopupMenu = nullptr;
    InvalidateSelf(TRUE);
    m_bToBeClosed = FALSE;
}

BOOL CZYSPToolbarMenuButton::OnBeforeDrag() const
{
    if (m_pPopupMenu) {
        if (CZYSPPopupMenuBar* popupBar = ZYSPPopupMenus().menuBar(m_pPopupMenu)) {
            for (POSITION pos = popupBar->GetAllButtons().GetHeadPosition(); pos;)
                static_cast<CZYSPToolbarButton*>(popupBar->GetAllButtons().GetNext(pos))->OnCancelMode();
        }
    }
    return TRUE;
}

void CZYSPToolbarMenuButton::OnAltDropped()
{
    auto* popupBar = AsPopupMenuBar(m_pWndParent);
    CZYSPPopupMenu* popup = popupBar ? popupBar->GetHostPopup() : nullptr;
    if (!popup)
        return;
    const ZYSPPopupMenuLink& popups = ZYSPPopupMenus();
    while (CZYSPPopupMenu* parent = popups.parentPopup(popup))
        popup = parent;
    popups.saveCustomizedItems(popup);
}
