// The menu bar: its contents from menus and the menu store, the maximised
// child's buttons, keys, full-row sizing and its per-menu registry state.

#include "ZYSPMenuBar.h"

#include "toolkit/commandbars/ZYSPCmdUsageCount.h"
#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPCustomizeSheetLink.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPMenuHash.h"
#include "toolkit/commandbars/ZYSPMenuSound.h"
#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/commandbars/ZYSPPopupMenuLink.h"
#include "toolkit/customize/ZYSPToolbarMenuButtonsButton.h"
#include "toolkit/docking/ZYSPDockBarRow.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/docking/ZYSPRegistry.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/frames/ZYSPMDIFrameWnd.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/AfxRes.h"
#include "classlib/ControlBar.h"
#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/MDIFrameWnd.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNCREATE(CZYSPToolbarSystemMenuButton, CZYSPToolbarMenuButton)
IMPLEMENT_SERIAL(CZYSPMenuBar, CZYSPToolBar, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CZYSPMenuBar, CZYSPToolBar)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kExpandTimer = 1;
// Milliseconds that a menu stays open before OnTimer may show all its commands: five seconds.
constexpr UINT kExpandDelay = 5000;
constexpr UINT kIdlePrompt = 0xE001;
constexpr int kNoWrap = 32767;

// The constant exists so that the registration runs during static initialisation. The reader adds
// its own bit and leaves those set by others.
const bool menuBarFactsRead = ZYSPAddLookReader<ZYSPBarReader>(
    [](const CZYSPBaseControlBar& bar, ZYSPBarFacts& facts) {
        if (bar.IsKindOf(RUNTIME_CLASS(CZYSPMenuBar)))
            facts.kinds |= ZYSPBarMenuBar;
    });

const bool systemMenuButtonFactsRead = ZYSPAddLookReader<ZYSPButtonReader>(
    [](const CZYSPToolbarButton& button, ZYSPButtonFacts& facts) {
        if (button.IsKindOf(RUNTIME_CLASS(CZYSPToolbarSystemMenuButton)))
            facts.kinds |= ZYSPButtonSystemMenu;
    });

bool IsCaptionButton(const CZYSPToolbarButton* button)
{
    return button && button->IsKindOf(RUNTIME_CLASS(CZYSPToolbarMenuButtonsButton));
}

bool IsSystemMenuButton(const CZYSPToolbarButton* button)
{
    return button && button->IsKindOf(RUNTIME_CLASS(CZYSPToolbarSystemMenuButton));
}

// Also true for the system-menu button, whose class derives from the menu button's.
bool IsMenuButton(const CZYSPToolbarButton* button)
{
    return button && button->IsKindOf(RUNTIME_CLASS(CZYSPToolbarMenuButton));
}

// The close item of a system menu may not be chosen.
bool IsCloseGrayed(HMENU systemMenu)
{
    // GetMenuState answers -1 when the item is missing; that counts as grayed, as does a null
    // menu. The Close button is then disabled and a double click on the system button does
    // nothing.
    const UINT state = systemMenu ? ::GetMenuState(systemMenu, SC_CLOSE, MF_BYCOMMAND) : static_cast<UINT>(-1);
    return state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

// The text of an item by position; empty when it cannot be read.
CString MenuItemText(HMENU menu, int position)
{
    wchar_t text[256] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(position), text, 255, MF_BYPOSITION);
    return CString(text);
}

// The tear-off id carried in an item text ("\1id\1caption"); the text keeps
// the caption only.
UINT TakeTearOffId(CString& text)
{
    // With marker, 250, marker, File as text, end is 4: Mid(1, 3) gives 250 and the text becomes
    // File. Without a second marker the result is 0 and the text stays whole.
    if (text.IsEmpty() || text[0] != L'\1')
        return 0;
    const int end = text.Find(L'\1', 1);
    if (end < 0)
        return 0;
    const UINT id = static_cast<UINT>(_wtoi(text.Mid(1, end - 1)));
    text = text.Mid(end + 1);
    return id;
}

// A bar button for one item of a menu: a separator, a menu button for a
// popup entry, a command button otherwise. Null for an item that cannot be
// read.
std::unique_ptr<CZYSPToolbarButton> ButtonForItem(HMENU menu, int position, bool tearOff)
{
    // The caller owns the button returned. An entry with neither a popup nor a command id is
    // treated as a separator too, since there is nothing it could send.
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_ID;
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info))
        return nullptr;
    if ((info.fType & MFT_SEPARATOR) || (!info.hSubMenu && info.wID == 0)) {
        auto separator = std::make_unique<CZYSPToolbarButton>();
        separator->m_nStyle = TBBS_SEPARATOR;
        return separator;
    }
    CString text = MenuItemText(menu, position);
    if (info.hSubMenu) {
        const UINT tearOffId = tearOff ? TakeTearOffId(text) : 0;
        // A popup entry has no command of its own, so the button gets id 0 and no image, and
        // carries the submenu's handle.
        auto button = std::make_unique<CZYSPToolbarMenuButton>(0, info.hSubMenu, -1, text);
        button->m_bText = TRUE;
        button->m_bImage = FALSE;
        button->SetTearOffId(tearOffId);
        return button;
    }
    auto button = std::make_unique<CZYSPToolbarButton>(info.wID, -1, text);
    button->m_bText = TRUE;
    button->m_bImage = FALSE;
    return button;
}

// Passes over templates of other kinds and those without a shared menu. pos already stands behind
// the template returned, so the loops that use this need no step of their own. After the last
// template pos is null, and the next call answers null and ends the loop.
CMultiDocTemplate* NextMenuTemplate(POSITION& pos)
{
    CWinApp* app = AfxGetApp();
    while (app && pos) {
        auto* docTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, app->GetNextDocTemplate(pos));
        if (docTemplate && docTemplate->m_hMenuShared)
            return docTemplate;
    }
    return nullptr;
}

// Null without an application object, which makes the template loops end at once.
POSITION FirstTemplatePosition()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetFirstDocTemplatePosition() : nullptr;
}

} // namespace

// ---- The system-menu button ----

CZYSPToolbarSystemMenuButton::CZYSPToolbarSystemMenuButton(HMENU systemMenu, HICON icon)
    : CZYSPToolbarMenuButton(0, systemMenu, -1), m_hSysMenuIcon(icon), m_hSystemMenu(systemMenu)
{
}

// The handles are copied, not the menu or the icon: both buttons then refer to the same objects. A
// source of another class leaves these two members as they were.
void CZYSPToolbarSystemMenuButton::CopyFrom(const CZYSPToolbarButton& source)
{
    CZYSPToolbarMenuButton::CopyFrom(source);
    if (const auto* other = DYNAMIC_DOWNCAST(CZYSPToolbarSystemMenuButton, const_cast<CZYSPToolbarButton*>(&source))) {
        m_hSysMenuIcon = other->m_hSysMenuIcon;
        m_hSystemMenu = other->m_hSystemMenu;
    }
}

CSize CZYSPToolbarSystemMenuButton::OnCalculateSize(CDC*, const CSize& defaultSize, BOOL)
{
    return CSize(::GetSystemMetrics(SM_CXMENUSIZE), defaultSize.cy);
}

// The icon is centred in the row's height: 18 pixels in a row of 22 start 2 below its top. The
// rectangle's left edge is used as it is, because OnCalculateSize made the button exactly one
// menu-size wide.
void CZYSPToolbarSystemMenuButton::OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages*, BOOL, BOOL, BOOL, BOOL,
                                          BOOL)
{
    if (!m_hSysMenuIcon)
        return;
    const int cx = ::GetSystemMetrics(SM_CXMENUSIZE);
    const int cy = ::GetSystemMetrics(SM_CYMENUSIZE);
    ::DrawIconEx(dc->GetSafeHdc(), rect.left, rect.top + (rect.Height() - cy) / 2, m_hSysMenuIcon, cx, cy, 0,
                 nullptr, DI_NORMAL);
}

// The popup is built by the base class, then its items take their check marks and grayed state
// from the live system menu, which depends on the child's window state. The handle is tested
// first, as the child that owned the menu may be gone.
HMENU CZYSPToolbarSystemMenuButton::CreateMenu() const
{
    HMENU menu = CZYSPToolbarMenuButton::CreateMenu();
    if (!menu || !m_hSystemMenu || !::IsMenu(m_hSystemMenu))
        return menu;
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
        const UINT id = ::GetMenuItemID(menu, i);
        if (!ZYSPIsRealCommand(id))
            continue;
        // Items that the system menu does not have keep the state the base class gave them. For
        // the others the masked bits also clear a state, since unchecked and enabled are both
        // zero.
        const UINT live = ::GetMenuState(m_hSystemMenu, id, MF_BYCOMMAND);
        if (live == static_cast<UINT>(-1))
            continue;
        ::CheckMenuItem(menu, id, MF_BYCOMMAND | (live & MF_CHECKED));
        ::EnableMenuItem(menu, id, MF_BYCOMMAND | (live & (MF_GRAYED | MF_DISABLED)));
    }
    return menu;
}

// The first click of the pair may have opened the popup, so that is closed before the child goes.
// The child gets SC_CLOSE as from its own system menu and can still refuse. In customize mode a
// double click must not close a document.
void CZYSPToolbarSystemMenuButton::OnDblClk(CWnd* bar)
{
    if (CZYSPToolBar::IsCustomizeMode())
        return;
    if (m_pPopupMenu)
        ZYSPPopupMenus().closeMenu(m_pPopupMenu, FALSE);
    CFrameWnd* frame = bar ? bar->GetParentFrame() : nullptr;
    // The parent frame of a floating bar is its mini frame; the MDI frame is one step further up.
    if (frame && ZYSPIsKindOfClassNamed(frame, "CZYSPMiniDockFrameWnd"))
        frame = frame->GetParentFrame();
    auto* mdiFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, frame);
    CMDIChildWnd* child = mdiFrame ? mdiFrame->MDIGetActive() : nullptr;
    if (child && !IsCloseGrayed(m_hSystemMenu))
        child->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
}

// ---- Construction and creation ----

CZYSPMenuBar::CZYSPMenuBar()
{
    m_bFullRow = TRUE;
}

CZYSPMenuBar::~CZYSPMenuBar()
{
    // The layouts go with the bar: a menu handle made later may take the
    // number of one of these menus.
    CMenuHash& store = ZYSPMenuStore();
    // The same pass removes the template layouts and finds out whether a template holds the
    // current menu, which decides below who destroys it.
    bool shared = false;
    for (POSITION pos = FirstTemplatePosition(); CMultiDocTemplate* docTemplate = NextMenuTemplate(pos);) {
        store.RemoveMenu(docTemplate->m_hMenuShared);
        shared = shared || docTemplate->m_hMenuShared == m_hMenu;
    }
    store.RemoveMenu(m_hDefaultMenu);
    store.RemoveMenu(m_hMenu);
    // The current menu is the bar's own unless a template or the frame owns it.
    if (m_hMenu && ::IsMenu(m_hMenu) && m_hMenu != m_hDefaultMenu && !shared)
        ::DestroyMenu(m_hMenu);
}

BOOL CZYSPMenuBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // Set before the base class creates the window: OnCreate runs inside that call and uses this
    // frame to register the bar. It is null when the parent is no frame.
    m_pParentWnd = DYNAMIC_DOWNCAST(CFrameWnd, parent);
    return CZYSPToolBar::Create(parent, style, id);
}

BOOL CZYSPMenuBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, CRect margins, UINT id)
{
    m_pParentWnd = DYNAMIC_DOWNCAST(CFrameWnd, parent);
    return CZYSPToolBar::CreateEx(parent, controlStyle, style, margins, id);
}

int CZYSPMenuBar::OnCreate(LPCREATESTRUCT createStruct)
{
    if (CZYSPToolBar::OnCreate(createStruct) == -1)
        return -1;
    if (auto* frame = ZYSPToolkitFrameOf(m_pParentWnd))
        frame->GetFrameImpl().SetMenuBar(this);
    CString title;
    title.LoadString(IDS_ZYSP_MENU_BAR);
    SetWindowText(title);
    m_dwStyle |= CBRS_HIDE_INPLACE;
    CalcSysButtonSize();
    return 0;
}

// DrawFrameControl with DFCS_ADJUSTRECT shrinks the rectangle it is given to leave out the
// button's edge, and the rest is the size AdjustLocations uses. The drawing goes to a scratch
// bitmap and is dropped. If the bitmap or its context cannot be made, the last size stays.
void CZYSPMenuBar::CalcSysButtonSize()
{
    const int size = ::GetSystemMetrics(SM_CXMENUSIZE);
    CWindowDC screen(nullptr);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, size, size))
        return;
    CBitmap* old = memory.SelectObject(&bitmap);
    CRect rect(0, 0, size, size);
    ::DrawFrameControl(memory.GetSafeHdc(), &rect, DFC_CAPTION, DFCS_ADJUSTRECT);
    // The old bitmap goes back first, since a bitmap still selected into a context cannot be
    // deleted.
    memory.SelectObject(old);
    m_szSystemButton = CSize(rect.Width(), rect.Height());
}

void CZYSPMenuBar::OnSettingChange(UINT flags, LPCWSTR section)
{
    CZYSPToolBar::OnSettingChange(flags, section);
    // The menu metrics may have changed with the settings, so the button size is measured again
    // before the repaint.
    CalcSysButtonSize();
    Invalidate();
    UpdateWindow();
}

// ---- Contents from menus ----

void CZYSPMenuBar::CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu, BOOL bForceUpdate)
{
    // The focus goes back to the frame first, because the buttons it stands on may be replaced
    // below.
    if (m_hWnd && ::GetFocus() == m_hWnd && m_pParentWnd)
        m_pParentWnd->SetFocus();
    if (!hMenu || !::IsMenu(hMenu))
        return;
    // Asked for the menu it already shows, the bar keeps its buttons and only drops those of a
    // maximised child. Customize mode and a forced update go through the full rebuild.
    if (hMenu == m_hMenu && !IsCustomizeMode() && !bForceUpdate) {
        if (m_bMaximizeMode) {
            SetMaximizeMode(FALSE, nullptr, FALSE);
            InvalidateButton(0);
        }
    } else {
        // The outgoing layout must be stored under the old handle before m_hMenu changes, or the
        // user's changes to that menu would be lost or filed under the new one.
        if (m_hMenu)
            ZYSPMenuStore().SaveMenuBar(m_hMenu, this);
        // The flag is cleared because the whole button list is about to be replaced.
        // SetMaximizeMode below also needs it off: it returns at once when asked for the mode it
        // is in.
        const BOOL wasMaximized = m_bMaximizeMode;
        m_bMaximizeMode = FALSE;
        m_hMenu = hMenu;
        if (bDefaultMenu)
            m_hDefaultMenu = hMenu;
        // Read before the load, which can bring back another style: a layout stored while the bar
        // stood at the left must not turn a bar that is now at the top.
        const DWORD alignment = GetCurrentAlignment();

        if (!bForceUpdate && ZYSPMenuStore().LoadMenuBar(hMenu, this)) {
            m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | alignment;
            m_nSystemButtonsNum = 0;
        } else {
            FillFromMenu(hMenu);
        }
        auto* mdiFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentWnd);
        // The child's buttons come back only if the child active now is maximised; the old mode
        // alone does not say that.
        if (wasMaximized && mdiFrame) {
            BOOL maximized = FALSE;
            CMDIChildWnd* child = mdiFrame->MDIGetActive(&maximized);
            if (child && maximized)
                SetMaximizeMode(TRUE, child, TRUE);
        }
        if (m_hWnd)
            AdjustButtonLayout();
        RebuildMnemonics();
    }
    if (m_hWnd && !IsFullRow())
        AdjustSizeImmediate(TRUE);
}

// Replaces the buttons with one per readable item of the menu. It changes neither m_hMenu nor the
// menu store; callers do that. An entry that cannot be read is left out without stopping the rest.
void CZYSPMenuBar::FillFromMenu(HMENU hMenu)
{
    RemoveAllButtons();
    m_nSystemButtonsNum = 0;
    for (int position = 0, count = ::GetMenuItemCount(hMenu); position < count; ++position) {
        std::unique_ptr<CZYSPToolbarButton> button = ButtonForItem(hMenu, position, false);
        if (!button)
            continue;
        if (button->IsSeparator()) {
            InsertSeparator();
            continue;
        }
        // The bar owns the button from here on, but only if it took it; a refused button is
        // deleted with its pointer.
        if (InsertButton(button.get()) >= 0)
            button.release();
    }
}

// Fills m_OrigButtons with the items as the resource has them; LoadState and SaveState call this
// before they turn to the stored resource layout. The old entries go first, so a menu that fails
// to load leaves the list empty. Without a command manager the list stays empty as well, but the
// answer is TRUE.
BOOL CZYSPMenuBar::BuildOriginalItems(UINT uiMenuResId)
{
    while (!m_OrigButtons.IsEmpty())
        delete m_OrigButtons.RemoveHead();
    if (!GetCommandManager())
        return TRUE;
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(uiMenuResId));
    if (!menu)
        return FALSE;
    for (int position = 0, count = ::GetMenuItemCount(menu); position < count; ++position) {
        if (std::unique_ptr<CZYSPToolbarButton> button = ButtonForItem(menu, position, false))
            m_OrigButtons.AddTail(button.release());
    }
    ::DestroyMenu(menu);
    return TRUE;
}

// ---- The maximised child's buttons ----

CMDIFrameWnd* CZYSPMenuBar::GetOwnerMDIFrame() const
{
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentWnd);
}

BOOL CZYSPMenuBar::IsSystemMenuButtonAt(int index) const
{
    return IsSystemMenuButton(GetButton(index));
}

// m_nSystemButtonsNum counts the caption buttons at the end, not the system-menu button at the
// front, so that one is still included. A system button, five menus, three caption buttons and the
// customize button make 10 - 3 - 1 = 6.
int CZYSPMenuBar::GetRegularButtonsCount() const
{
    return GetCount() - m_nSystemButtonsNum - (m_pCustomizeBtn ? 1 : 0);
}

// Undoes AddChildButtons: the system button at the front first, then the caption buttons from the
// end, staying in front of the customize button. A button of another kind stops the loop, so a
// wrong count cannot delete a menu. Highlight and capture are reset, since the remaining buttons
// have new indexes.
void CZYSPMenuBar::RemoveChildButtons()
{
    if (IsSystemMenuButtonAt(0))
        RemoveButton(0);
    for (int removed = 0; removed < m_nSystemButtonsNum; ++removed) {
        const int index = GetCount() - 1 - (m_pCustomizeBtn ? 1 : 0);
        if (!IsCaptionButton(GetButton(index)))
            break;
        delete m_Buttons.GetAt(m_Buttons.FindIndex(index));
        m_Buttons.RemoveAt(m_Buttons.FindIndex(index));
    }
    m_nSystemButtonsNum = 0;
    m_iHighlighted = -1;
    m_iButtonCapture = -1;
}

void CZYSPMenuBar::AddChildButtons(CWnd* child, HMENU systemMenu, HICON icon)
{
    // The pointer keeps the button until the list has taken it; from then on the bar owns it.
    auto systemButton = std::make_unique<CZYSPToolbarSystemMenuButton>(systemMenu, icon);
    m_Buttons.AddHead(systemButton.get());
    systemButton.release()->OnChangeParentWnd(this);

    // The child's style decides which caption buttons appear. Close is added in either case,
    // disabled when the system menu does not allow it. The lambda counts just the buttons the bar
    // accepted, and RemoveChildButtons relies on that number.
    const DWORD style = child->GetStyle();
    const auto append = [this](UINT command, BOOL disabled) {
        auto button = std::make_unique<CZYSPToolbarMenuButtonsButton>(command);
        if (disabled)
            button->m_nStyle |= TBBS_DISABLED;
        if (InsertButton(button.get()) >= 0) {
            button.release();
            ++m_nSystemButtonsNum;
        }
    };
    m_nSystemButtonsNum = 0;
    if (style & WS_MINIMIZEBOX)
        append(SC_MINIMIZE, FALSE);
    if (style & WS_MAXIMIZEBOX)
        append(SC_RESTORE, FALSE);
    append(SC_CLOSE, IsCloseGrayed(systemMenu));
}

void CZYSPMenuBar::SetMaximizeMode(BOOL bMax, CWnd* pChild, BOOL bRecalcLayout)
{
    // Both sides are reduced to true or false, as a BOOL may hold any nonzero value. Asking for
    // the current mode does nothing, which prevents a second set of buttons.
    if ((bMax != FALSE) == (m_bMaximizeMode != FALSE))
        return;
    if (!bMax) {
        m_nSystemButtonsNumSaved = m_nSystemButtonsNum;
        RemoveChildButtons();
        m_bMaximizeMode = FALSE;
    } else {
        if (!pChild || !::IsWindow(pChild->GetSafeHwnd()))
            return;
        HMENU systemMenu = ::GetSystemMenu(pChild->GetSafeHwnd(), FALSE);
        m_hSysMenu = systemMenu && ::IsMenu(systemMenu) ? systemMenu : nullptr;
        // Without a usable system menu the mode is still entered, only without buttons. Menu and
        // icon are remembered for RestoreMaximizeMode.
        if (m_hSysMenu) {
            auto icon = reinterpret_cast<HICON>(pChild->SendMessage(WM_GETICON, ICON_SMALL));
            if (!icon)
                icon = reinterpret_cast<HICON>(::GetClassLongPtrW(pChild->GetSafeHwnd(), GCLP_HICONSM));
            m_hSysIcon = icon;
            AddChildButtons(pChild, m_hSysMenu, m_hSysIcon);
        }
        m_bMaximizeMode = TRUE;
    }
    if (bRecalcLayout && m_hWnd) {
        AdjustButtonLayout();
        if (!IsFullRow())
            AdjustSizeImmediate(TRUE);
    }
}

// Puts the child's buttons back after a reset, load or save has replaced the button list, using
// the menu and icon remembered by SetMaximizeMode. It does not ask whether the child is maximised;
// callers here use it only if the mode was on before.
void CZYSPMenuBar::RestoreMaximizeMode(BOOL bRecalcLayout)
{
    if (m_bMaximizeMode)
        return;
    CMDIFrameWnd* frame = GetOwnerMDIFrame();
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    if (!m_hSysMenu || !child)
        return;
    // The remembered menu may have gone with its child; the active child's menu then takes its
    // place.
    if (!::IsMenu(m_hSysMenu))
        m_hSysMenu = ::GetSystemMenu(child->GetSafeHwnd(), FALSE);
    if (m_hSysMenu)
        AddChildButtons(child, m_hSysMenu, m_hSysIcon);
    m_bMaximizeMode = TRUE;
    m_nSystemButtonsNum = m_nSystemButtonsNumSaved > 0 ? m_nSystemButtonsNum : m_nSystemButtonsNum;
    if (bRecalcLayout)
        RecalcParentLayout();
}

void CZYSPMenuBar::RecalcParentLayout()
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->RecalcLayout();
    if (m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
}

// Keeps dropped buttons between the child's buttons. In front of the system button the drop is
// refused with -1. With a system button, five menus and three caption buttons, firstCaption is 9 -
// 3 = 6, so a drop at 8 lands at 6.
int CZYSPMenuBar::FindDropIndex(int index) const
{
    if (!m_bMaximizeMode)
        return index;
    if (index == 0 && IsSystemMenuButtonAt(0))
        return -1;
    const int firstCaption = GetCount() - m_nSystemButtonsNum - (m_pCustomizeBtn ? 1 : 0);
    return std::min(index, firstCaption);
}

int CZYSPMenuBar::FindDropIndex(CPoint point, CRect& markerRect) const
{
    const int found = CZYSPToolBar::FindDropIndex(point, markerRect);
    const int index = FindDropIndex(found);
    if (index == found)
        return index;
    // The base class drew its marker for an index that was changed. It moves to the right edge of
    // the button before the new place: an edge at 240 gives a marker from 237 to 243.
    markerRect.SetRectEmpty();
    if (const CZYSPToolbarButton* last = GetButton(index - 1)) {
        const CRect rect = last->Rect();
        markerRect = CRect(rect.right - 3, rect.top, rect.right + 3, rect.bottom);
    }
    return index;
}

// ---- Layout ----

int CZYSPMenuBar::CalcMaxTextHeight()
{
    // One ordinary button with an image is enough to make the whole bar use toolbar button sizes.
    // The child's own buttons are left out, so maximising a document does not change the row
    // height. GetRowHeight and GetColumnWidth read this flag, hence it is set first.
    m_bHaveButtons = FALSE;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        if (!IsCaptionButton(button) && !IsSystemMenuButton(button) && button->m_bImage && button->HasImage()) {
            m_bHaveButtons = TRUE;
            break;
        }
    }
    return GetRowHeight();
}

// The larger of text and button height. Without images, a menu button of 22 counts as 20, so a
// text height of 18 gives a row of 20.
int CZYSPMenuBar::GetRowHeight() const
{
    const int textHeight = IsHorizontal() ? zyspGlobalData.textHeightHorizontal : zyspGlobalData.textHeightVertical;
    const int buttonHeight = m_bHaveButtons ? GetButtonSize().cy : s_sizeButton.cy - 2;
    return std::max(textHeight, buttonHeight);
}

int CZYSPMenuBar::GetColumnWidth() const
{
    return m_bHaveButtons ? GetButtonSize().cx : s_sizeButton.cx - 2;
}

CSize CZYSPMenuBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    if (GetCount() == 0)
        return GetButtonSize();
    return CalcSize((stretch ? LM_STRETCH : 0) | (horizontal ? LM_HORZ : 0), -1);
}

int CZYSPMenuBar::GetLengthDeficit() const
{
    // A bar that takes a full row reports a fixed, very large shortage instead of one worked out
    // from its buttons.
    return IsFullRow() ? 65535 : CZYSPToolBar::GetLengthDeficit();
}

CSize CZYSPMenuBar::CalcSize(DWORD mode, int length)
{
    SetHot(-1);
    CalcMaxTextHeight();
    if (!IsFullRow() || IsFloating())
        return CZYSPToolBar::CalcSize(mode, length);

    // The room comes from the dock row. While there is none, or its rectangle is still empty, the
    // parent's client area stands in.
    CRect area;
    if (m_pDockBarRow)
        m_pDockBarRow->GetClientRect(area);
    if (area.IsRectEmpty() && GetParent())
        GetParent()->GetClientRect(&area);
    const bool vertical = (mode & LM_VERTDOCK) || !(mode & LM_HORZ);
    CRect inside(0, 0, 0, 0);
    // Applied to an empty rectangle, the borders turn its size negative; negated, they are the
    // room the bar needs besides its buttons. A width of -10 gives 10, so in a row of 800 the
    // buttons wrap at 790.
    CalcInsideRect(inside, !vertical);
    const CSize insets(-inside.Width(), -inside.Height());
    m_nMaxBtnHeight = CZYSPToolBar::CalcMaxTextHeight();
    // An upright bar wraps at width 0, which puts the buttons below one another; its width then
    // follows from them and its length from the room.
    if (vertical) {
        WrapButtons(0);
        return CSize(CalcBarSize(TRUE).cx + insets.cx, area.Height());
    }
    // The row's length less the bar's own borders along it.
    WrapButtons(std::max<int>(0, area.Width() - insets.cx));
    CSize size(area.Width(), CalcBarSize(FALSE).cy + insets.cy);
    RebuildMnemonics();
    return size;
}

// The base class places all buttons in sequence; while a child is maximised its caption buttons
// are then moved to the far end of the bar.
void CZYSPMenuBar::AdjustLocations()
{
    CZYSPToolBar::AdjustLocations();
    if (!m_bMaximizeMode || !m_hWnd)
        return;
    const BOOL horizontal = IsHorizontal();
    CRect client;
    GetClientRect(&client);
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, horizontal);
    const CSize size = m_szSystemButton;
    // Starts in the bottom right corner and works backwards from the last button. In a client of
    // 800 by 24 with buttons of 18, the last spans 782 to 800, the next 763 to 781 and the third
    // 744 to 762. An upright bar stacks them upwards instead.
    CRect rect(client.right - size.cx, client.bottom - size.cy, client.right, client.bottom);
    if (!horizontal)
        rect.OffsetRect(0, 0);
    POSITION pos = m_Buttons.GetTailPosition();
    if (pos && m_pCustomizeBtn && m_Buttons.GetAt(pos) == m_pCustomizeBtn)
        m_Buttons.GetPrev(pos);
    for (int placed = 0; pos && placed < m_nSystemButtonsNum; ++placed) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetPrev(pos));
        if (!IsCaptionButton(button))
            break;
        const CRect old = button->Rect();
        // The layout of the base class may have hidden a button for want of room; in its fixed
        // place it shows again.
        button->m_bHidden = FALSE;
        button->SetRect(rect);
        if (old != rect)
            button->OnMove();
        if (horizontal)
            rect.OffsetRect(-(size.cx + 1), 0);
        else
            rect.OffsetRect(0, -(size.cy + 1));
    }
    UpdateTooltips();
}

// ---- Input ----

INT_PTR CZYSPMenuBar::OnToolHitTest(CPoint point, TOOLINFOW* info) const
{
    const int hit = const_cast<CZYSPMenuBar*>(this)->HitTest(point);
    // Menu titles report no tool, so no tip appears for them; other buttons are left to the base
    // class.
    if (IsMenuButton(GetButton(hit)))
        return -1;
    return CZYSPToolBar::OnToolHitTest(point, info);
}

// Caption buttons carry system commands, which go to the active child as WM_SYSCOMMAND and not to
// the owner as ordinary commands. TRUE tells the caller that the button was dealt with, even when
// there is no child or the command is not one of the three.
BOOL CZYSPMenuBar::OnSendCommand(const CZYSPToolbarButton* button)
{
    const auto* caption = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButtonsButton, const_cast<CZYSPToolbarButton*>(button));
    if (!caption)
        return CZYSPToolBar::OnSendCommand(button);
    const UINT command = caption->m_uiSystemCommand;
    if (command != SC_MINIMIZE && command != SC_CLOSE && command != SC_RESTORE)
        return TRUE;
    CMDIFrameWnd* frame = GetOwnerMDIFrame();
    if (!frame) {
        ::MessageBeep(static_cast<UINT>(-1));
        return TRUE;
    }
    if (CMDIChildWnd* child = frame->MDIGetActive())
        child->SendMessage(WM_SYSCOMMAND, command);
    return TRUE;
}

void CZYSPMenuBar::DropDownByKeyboard(CZYSPToolbarButton* button)
{
    DropDownMenu(button);
}

BOOL CZYSPMenuBar::PreTranslateMessage(MSG* msg)
{
    const int regular = GetCount() - m_nSystemButtonsNum;
    // The keys below work on a highlighted button while no menu is open; an open menu gets its
    // keys through the base class.
    if (msg->message != WM_KEYDOWN || IsAnyMenuDroppedDown() || m_iHighlighted < 0 || m_iHighlighted >= regular)
        return CZYSPToolBar::PreTranslateMessage(msg);

    CZYSPToolbarButton* hot = GetButton(m_iHighlighted);
    // Moves the highlight and repaints both buttons at once. The arrow keys go round: with six
    // buttons, right from 5 leads to 0 and left from 0 to 5.
    const auto move = [this, regular](int to) {
        const int old = m_iHighlighted;
        m_iHighlighted = to;
        InvalidateButton(old);
        InvalidateButton(to);
        UpdateWindow();
    };
    switch (msg->wParam) {
    case VK_RETURN:
        // A button that opens no menu runs its command instead. The command is posted, so it
        // starts after this key message is done with.
        if (!DropDownMenu(hot) && hot && ZYSPIsRealCommand(hot->m_nID)) {
            ZYSPPopupMenus().playCommandSound();
            RecordCommandUsage(hot->m_nID);
            if (CWnd* owner = GetOwner())
                owner->PostMessage(WM_COMMAND, hot->m_nID);
        }
        return TRUE;
    case VK_ESCAPE:
        // The focus goes back and the full display of commands ends; the base class still sees the
        // key for its own clean-up.
        Deactivate();
        RestoreFocus();
        SetShowAllCommands(FALSE);
        return CZYSPToolBar::PreTranslateMessage(msg);
    case VK_LEFT:
        move(m_iHighlighted > 0 ? m_iHighlighted - 1 : regular - 1);
        return TRUE;
    case VK_RIGHT:
        move(m_iHighlighted + 1 < regular ? m_iHighlighted + 1 : 0);
        return TRUE;
    case VK_DOWN:
        DropDownByKeyboard(hot);
        return TRUE;
    default:
        // Any other key may be the mnemonic of a button; one that is not goes to the base class.
        if (TranslateChar(static_cast<UINT>(msg->wParam)))
            return TRUE;
        return CZYSPToolBar::PreTranslateMessage(msg);
    }
}

void CZYSPMenuBar::OnSetFocus(CWnd* oldWnd)
{
    CZYSPToolBar::OnSetFocus(oldWnd);
    if (IsAnyMenuDroppedDown())
        return;
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_SETMESSAGESTRING, kIdlePrompt);
    if (m_iHighlighted < 0 && GetCount() > 0) {
        // While a child is maximised, index 0 is its system button, so the highlight starts on the
        // first real menu at 1.
        m_iHighlighted = (m_bMaximizeMode && IsSystemMenuButtonAt(0) && GetCount() > 1) ? 1 : 0;
        InvalidateButton(m_iHighlighted);
        UpdateWindow();
    }
}

void CZYSPMenuBar::SetHot(int index)
{
    CZYSPToolBar::SetHot(index);
    if (!m_hWnd)
        return;
    // Each change of the hot button starts the wait afresh, so moving from title to title does not
    // expand a menu. Once no menu is open, the next one starts with the short list again.
    KillTimer(kExpandTimer);
    if (IsAnyMenuDroppedDown())
        SetTimer(kExpandTimer, kExpandDelay, nullptr);
    else
        SetShowAllCommands(FALSE);
}

void CZYSPMenuBar::OnTimer(UINT_PTR id)
{
    if (id != kExpandTimer) {
        CZYSPToolBar::OnTimer(id);
        return;
    }
    // The timer is meant to fire once per wait; without this it would come again every five
    // seconds.
    KillTimer(kExpandTimer);
    int index = -1;
    auto* open = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, GetDroppedDownButton(index));
    CZYSPPopupMenu* popup = open ? open->GetPopupMenu() : nullptr;
    if (!popup)
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CZYSPPopupMenuBar* items = ZYSPPopupMenus().menuBar(popup);
    // Expands only if the cursor still rests on the title of the open menu. A cursor already among
    // the items must not see them shift, and a popup that shows everything needs nothing.
    if (open->Rect().PtInRect(cursor) && items && !items->AreAllCommandsShown())
        ZYSPPopupMenus().showAllCommands(popup);
}

void CZYSPMenuBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    const int hit = HitTest(point);
    auto* title = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, GetButton(hit));
    // A double click opens the full menu only where a short one is possible: recently used menus
    // are on, enough usage has been counted, and neither the full list nor customize mode is
    // active.
    const bool expands = title && !IsSystemMenuButton(title) && !IsShowAllCommands() && s_bRecentlyUsedMenus
                         && ZYSPCommandUsage().HasEnoughData() && !IsCustomizeMode();
    if (!expands) {
        CZYSPToolBar::OnLButtonDblClk(flags, point);
        return;
    }
    // Closing the short popup clears the flag: it is set for the new one.
    if (CZYSPPopupMenu* popup = title->GetPopupMenu())
        ZYSPPopupMenus().closeMenu(popup, FALSE);
    title->OnCancelMode();
    SetShowAllCommands(TRUE);
    if (DropDownMenu(title)) {
        m_iHighlighted = hit;
        InvalidateButton(hit);
        UpdateWindow();
    }
}

BOOL CZYSPMenuBar::SetDefaultButtonText(CZYSPToolbarButton* button)
{
    // The current menu is asked first, nested popups included, so the button gets the text the
    // user sees there; otherwise the base class supplies it.
    if (button && m_hMenu) {
        CString text;
        if (FindMenuItemText(m_hMenu, button->m_nID, text)) {
            button->m_strText = text;
            return TRUE;
        }
    }
    return CZYSPToolBar::SetDefaultButtonText(button);
}

// ---- Resets ----

BOOL CZYSPMenuBar::RestoreOriginalState()
{
    // Loads the menus afresh from the resources, first those of the templates, then the default
    // one. Each old handle is replaced in its holder, the open child windows and the store before
    // the menu is destroyed, so that none of them is left with a dead handle.
    CMenuHash& store = ZYSPMenuStore();
    if (m_hMenu)
        store.SaveMenuBar(m_hMenu, this);
    const BOOL wasMaximized = m_bMaximizeMode;
    // The child's buttons go before the layouts are rebuilt, so they are not stored as part of a
    // menu; RestoreMaximizeMode adds them again near the end.
    SetMaximizeMode(FALSE, nullptr, TRUE);

    auto* mdiFrame = GetOwnerMDIFrame();
    CMDIChildWnd* activeChild = mdiFrame ? mdiFrame->MDIGetActive() : nullptr;
    CDocument* activeDocument = activeChild ? activeChild->GetActiveDocument() : nullptr;
    HMENU toShow = nullptr;
    for (POSITION pos = FirstTemplatePosition(); CMultiDocTemplate* docTemplate = NextMenuTemplate(pos);) {
        HMENU fresh = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(docTemplate->GetResourceID()));
        // A template whose menu cannot be loaded keeps its old one.
        if (!fresh)
            continue;
        HMENU old = docTemplate->m_hMenuShared;
        docTemplate->m_hMenuShared = fresh;
        CreateFromMenu(fresh, FALSE, FALSE);
        store.SaveMenuBar(fresh, this);
        // The active document's template decides which menu is shown at the end.
        if (activeDocument && activeDocument->GetDocTemplate() == docTemplate)
            toShow = fresh;
        UpdateTemplateChildMenus(docTemplate);
        // Done after CreateFromMenu, which may just have stored the outgoing layout under this old
        // handle. Left there, it could be found by a later menu that gets the same handle number.
        store.RemoveMenu(old);
        if (m_hMenu == fresh)
            m_hMenu = fresh;
        ::DestroyMenu(old);
    }
    if (m_uiDefMenuResId) {
        HMENU fresh = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_uiDefMenuResId));
        if (fresh) {
            // Taken before CreateFromMenu, which overwrites m_hDefaultMenu.
            HMENU old = m_hDefaultMenu;
            OnDefaultMenuLoaded(fresh);
            CreateFromMenu(fresh, TRUE, FALSE);
            store.SaveMenuBar(fresh, this);
            // The default menu is shown only if no template menu was picked for an active
            // document.
            if (!toShow)
                toShow = fresh;
            if (auto* frame = ZYSPToolkitFrameOf(m_pParentWnd))
                frame->SetDefaultMenu(fresh);
            if (old && old != fresh) {
                store.RemoveMenu(old);
                ::DestroyMenu(old);
            }
        }
    }
    if (toShow && store.LoadMenuBar(toShow, this)) {
        m_hMenu = toShow;
        m_nSystemButtonsNum = 0;
        if (!m_bMaximizeMode)
            RecalcParentLayout();
    }
    if (auto* frame = ZYSPToolkitFrameOf(m_pParentWnd))
        frame->OnMenuBarMenuChanged(m_hMenu);
    if (wasMaximized)
        RestoreMaximizeMode(TRUE);
    // The old menus are gone: an open menu page shows the active one again.
    // The page registers itself as its menu-page link.
    if (auto* page = static_cast<CZYSPMenuPageLink*>(m_pMenuPage)) {
        auto* activeTemplate =
            activeDocument ? DYNAMIC_DOWNCAST(CMultiDocTemplate, activeDocument->GetDocTemplate()) : nullptr;
        if (!page->SelectFrameMenu(activeTemplate, FALSE))
            page->SelectFrameMenu(nullptr, FALSE);
    }
    return TRUE;
}

void CZYSPMenuBar::ResetAllImages()
{
    // The reset works on the buttons in the bar, so each stored menu is loaded in turn, reset and
    // stored again. The current layout is saved first and loaded last: the bar ends with the menu
    // it began with, and m_hMenu does not change.
    CMenuHash& store = ZYSPMenuStore();
    if (m_hMenu)
        store.SaveMenuBar(m_hMenu, this);
    const auto reset = [this, &store](HMENU menu) {
        if (menu && store.LoadMenuBar(menu, this)) {
            CZYSPToolBar::ResetAllImages();
            store.SaveMenuBar(menu, this);
        }
    };
    for (POSITION pos = FirstTemplatePosition(); CMultiDocTemplate* docTemplate = NextMenuTemplate(pos);)
        reset(docTemplate->m_hMenuShared);
    reset(m_hDefaultMenu);
    if (m_hMenu)
        store.LoadMenuBar(m_hMenu, this);
    RecalcParentLayout();
}

// ---- Registry ----

template <class Visit>
void CZYSPMenuBar::ForEachStoredMenu(Visit visit)
{
    // Each menu is visited with its resource id and a registry key. Templates use their resource
    // id as key, so a template of resource 130 is kept under 130, and the default menu uses 0 and
    // comes last. The default menu may be null; visitors have to test for that.
    if (m_bPerTemplate) {
        for (POSITION pos = FirstTemplatePosition(); CMultiDocTemplate* docTemplate = NextMenuTemplate(pos);)
            visit(docTemplate->m_hMenuShared, docTemplate->GetResourceID(), static_cast<int>(docTemplate->GetResourceID()));
    }
    visit(m_hDefaultMenu, m_uiDefMenuResId, 0);
}

BOOL CZYSPMenuBar::ResourceChangedSinceSaved(LPCTSTR path, int id, int menuKey)
{
    CZYSPRegistry registry(FALSE, TRUE);
    // Without a stored state there is nothing to trust, so the menu counts as changed and
    // LoadState builds it afresh.
    if (!registry.Open(ZYSPFormatBarKey(path, L"ZYSToolBar", id, menuKey)))
        return TRUE;
    // FALSE also without a stored resource layout: nothing says it changed.
    return LoadOriginalItems(registry);
}

BOOL CZYSPMenuBar::LoadState(LPCTSTR profileName, int id, int)
{
    const CString path = BuildRegistryPath(zyspMenuBarSection, profileName);
    if (id == -1)
        id = static_cast<int>(m_nID);
    const BOOL wasMaximized = m_bMaximizeMode;
    // The child's buttons must be gone before the menus pass through the bar, or they would be
    // stored with them.
    if (m_bMaximizeMode) {
        SetMaximizeMode(FALSE, nullptr, FALSE);
        m_bMaximizeMode = FALSE;
    }
    CMenuHash& store = ZYSPMenuStore();
    HMENU current = m_hMenu;
    // Uses the bar as a workbench: each menu's saved state is loaded into it and goes on to the
    // store. If there is no state, or the resource has changed, the buttons come from the menu
    // itself.
    ForEachStoredMenu([&](HMENU menu, UINT resourceId, int menuKey) {
        if (!menu || (menuKey == 0 && !resourceId && !m_hDefaultMenu))
            return;
        BuildOriginalItems(resourceId);
        const BOOL loaded = CZYSPToolBar::LoadState(path, id, menuKey);
        if (loaded && !ResourceChangedSinceSaved(path, id, menuKey)) {
            store.SaveMenuBar(menu, this);
            return;
        }
        if (!m_hWnd || !m_pParentWnd)
            return;
        FillFromMenu(menu);
        // The frame is told after the buttons are filled and before they are stored, so what it
        // changes in answer becomes part of the stored layout.
        m_pParentWnd->SendMessage(ZYSTOOLBAR_RESETMENU, resourceId);
        store.SaveMenuBar(menu, this);
        // The menu rebuilt last becomes the one shown; if none was rebuilt, the current menu
        // stays.
        current = menu;
    });
    m_hMenu = current;
    const BOOL loaded = m_hMenu && store.LoadMenuBar(m_hMenu, this);
    m_nSystemButtonsNum = 0;
    // The parent is laid out only once: here if no layout was loaded, otherwise by the call below.
    if (wasMaximized)
        RestoreMaximizeMode(!loaded);
    if (loaded)
        RecalcParentLayout();
    AdjustButtonLayout();
    RebuildMnemonics();
    return TRUE;
}

BOOL CZYSPMenuBar::SaveState(LPCTSTR profileName, int id, int)
{
    const CString path = BuildRegistryPath(zyspMenuBarSection, profileName);
    if (id == -1)
        id = static_cast<int>(m_nID);
    CMenuHash& store = ZYSPMenuStore();
    // The buttons in the bar are newer than their stored copy, so they are stored before the loop
    // loads other menus over them.
    if (m_hMenu)
        store.SaveMenuBar(m_hMenu, this);
    const BOOL wasMaximized = m_bMaximizeMode;
    SetMaximizeMode(FALSE, nullptr, FALSE);

    ForEachStoredMenu([&](HMENU menu, UINT resourceId, int menuKey) {
        // A menu without a stored layout is passed over, and nothing is written for it in this
        // run.
        if (!menu || !store.LoadMenuBar(menu, this))
            return;
        BuildOriginalItems(resourceId);
        CZYSPToolBar::SaveState(path, id, menuKey);
        // The resource layout always goes with the menu's state: a resource
        // that gains an item rebuilds the menu's layout at the next start.
        CZYSPRegistry registry(FALSE, FALSE);
        if (registry.CreateKey(ZYSPFormatBarKey(path, L"ZYSToolBar", id, menuKey)))
            SaveOriginalItems(registry);
    });
    // The loop left another menu's buttons in the bar; the current layout comes back here, without
    // child buttons, which are then added again.
    const BOOL loaded = m_hMenu && store.LoadMenuBar(m_hMenu, this);
    m_nSystemButtonsNum = 0;
    if (wasMaximized)
        RestoreMaximizeMode(!loaded);
    if (m_hWnd)
        AdjustSizeImmediate(TRUE);
    if (loaded)
        RecalcParentLayout();
    AdjustButtonLayout();
    return TRUE;
}

// ---- Free functions ----

BOOL FindMenuItemText(HMENU hMenu, UINT nCmd, CString& strText)
{
    // Id 0 is refused because separators have it; a search for it would find one of them.
    if (!hMenu || !::IsMenu(hMenu) || nCmd == 0)
        return FALSE;
    for (int position = 0, count = ::GetMenuItemCount(hMenu); position < count; ++position) {
        // Popups are searched to their full depth before the next item, and the first match wins.
        // A popup's own title is not compared. strText is untouched when the answer is FALSE.
        if (HMENU sub = ::GetSubMenu(hMenu, position)) {
            if (FindMenuItemText(sub, nCmd, strText))
                return TRUE;
            continue;
        }
        if (::GetMenuItemID(hMenu, position) == nCmd) {
            strText = MenuItemText(hMenu, position);
            return TRUE;
        }
    }
    return FALSE;
}

// Child windows keep their own copies of the template's menu and accelerator handles, so a new
// template menu has to be passed on before the old one is destroyed. The children are reached
// through the views of each document; one with several views is simply set more than once.
void UpdateTemplateChildMenus(CMultiDocTemplate* pTemplate)
{
    if (!pTemplate)
        return;
    for (POSITION docPos = pTemplate->GetFirstDocPosition(); docPos;) {
        CDocument* document = pTemplate->GetNextDoc(docPos);
        for (POSITION viewPos = document ? document->GetFirstViewPosition() : nullptr; viewPos;) {
            CView* view = document->GetNextView(viewPos);
            auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, view ? view->GetParentFrame() : nullptr);
            if (!child)
                continue;
            child->m_hMenuShared = pTemplate->m_hMenuShared;
            child->m_hAccelTable = pTemplate->m_hAccelTable;
        }
    }
}

// The result refers to a font shared through the global data: callers select it but must not
// delete or change it. Upright bars use the vertical font.
CFont& GetMenuFont(BOOL bHorz)
{
    return bHorz ? zyspGlobalData.regularFont : zyspGlobalData.verticalFont;
}
