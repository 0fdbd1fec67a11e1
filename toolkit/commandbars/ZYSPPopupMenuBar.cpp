// The popup menu bar's items and layout: building from and exporting to
// menus, the size of the menu in columns, the rows, the shading of rarely
// used items, and the customisation pieces.

#include "ZYSPPopupMenuBar.h"

#include "ZYSPCmdUsageCount.h"
#include "ZYSPCommandManager.h"
#include "ZYSPLookReaders.h"
#include "ZYSPMenuImages.h"
#include "ZYSPPopupMenuLink.h"
#include "ZYSPToolbarMenuButton.h"
#include "ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPRegistry.h"

#include "classlib/FrameWnd.h"
#include "classlib/Menu.h"
#include "classlib/WinApp.h"

#include <algorithm>
#include <cwchar>
#include <memory>

IMPLEMENT_SERIAL(CZYSPPopupMenuBar, CZYSPToolBar, VERSIONABLE_SCHEMA | 1)

int CZYSPPopupMenuBar::s_menuShowDelay = -1;
BOOL CZYSPPopupMenuBar::s_bAllowHighlightDisabled = FALSE;

namespace {

// Used both when the menu is measured and when its rows are placed; the two must agree, or the
// last rows miss the window.
constexpr int kSeparatorHeight = 8;
constexpr int kShortcutGap = 10;
const CSize kEmptyMenuSize(52, 22);
constexpr int kDropMarkerHalf = 3;
constexpr wchar_t kMenuShowDelayValue[] = L"MenuShowDelay";

// The bool exists only so that the registration runs at start-up. The bit is added with |= because
// other readers may already have set theirs in the same record.
const bool popupBarFactsRead = ZYSPAddLookReader<ZYSPBarReader>([](const CZYSPBaseControlBar& bar, ZYSPBarFacts& facts) {
    if (bar.IsKindOf(RUNTIME_CLASS(CZYSPPopupMenuBar)))
        facts.kinds |= ZYSPBarPopupMenuBar;
});

// A client DC with the menu font selected.
class CMenuFontDC : public CClientDC {
public:
    // The base DC is built before m_old, so the font can be selected in the initialiser list. The
    // destructor puts the old font back before the base gives up the DC.
    explicit CMenuFontDC(CWnd* bar)
        : CClientDC(bar), m_old(::SelectObject(GetSafeHdc(), zyspGlobalData.regularFont.GetSafeHandle()))
    {
    }
    ~CMenuFontDC() { ::SelectObject(GetSafeHdc(), m_old); }
    CMenuFontDC(const CMenuFontDC&) = delete;
    CMenuFontDC& operator=(const CMenuFontDC&) = delete;

private:
    HGDIOBJ m_old;
};

// The bold menu font while a default item is measured.
class CBoldWhile {
public:
    // When bold is false nothing is selected and m_old stays null, which tells the destructor to
    // leave the DC alone.
    CBoldWhile(CDC& dc, bool bold)
        : m_dc(dc), m_old(bold ? ::SelectObject(dc.GetSafeHdc(), zyspGlobalData.boldFont.GetSafeHandle()) : nullptr)
    {
    }
    ~CBoldWhile()
    {
        if (m_old)
            ::SelectObject(m_dc.GetSafeHdc(), m_old);
    }
    CBoldWhile(const CBoldWhile&) = delete;
    CBoldWhile& operator=(const CBoldWhile&) = delete;

private:
    CDC& m_dc;
    HGDIOBJ m_old;
};

} // namespace

BEGIN_MESSAGE_MAP(CZYSPPopupMenuBar, CZYSPToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CZYSPPopupMenuBar::CZYSPPopupMenuBar()
{
    m_bMenuMode = TRUE;
    // Every popup's bar takes the same id.
    m_bCheckIdOnCreate = FALSE;
    m_HiddenItemsAccel.InitHashTable(17);
}

CZYSPPopupMenuBar::~CZYSPPopupMenuBar() = default;

// ---- The popup chain ----

CZYSPPopupMenu* CZYSPPopupMenuBar::GetHostPopup() const
{
    // The popup is found through the parent window, so a bar without a window has none.
    if (!GetSafeHwnd())
        return nullptr;
    return ZYSPPopupMenus().fromWindow(GetParent());
}

// Climbs from the host popup to the outermost one, then goes to the bar that holds the button
// which opened it. The result is null for a context menu, which has no such button, and when that
// bar has no window or is itself a popup menu bar.
CZYSPToolBar* CZYSPPopupMenuBar::GetChainRootBar() const
{
    const ZYSPPopupMenuLink& popups = ZYSPPopupMenus();
    CZYSPPopupMenu* popup = GetHostPopup();
    if (!popup)
        return nullptr;
    while (CZYSPPopupMenu* parent = popups.parentPopup(popup))
        popup = parent;
    CZYSPToolbarMenuButton* button = popups.parentButton(popup);
    CWnd* bar = button ? button->GetParentWnd() : nullptr;
    if (!bar || !bar->GetSafeHwnd() || bar->IsKindOf(RUNTIME_CLASS(CZYSPPopupMenuBar)))
        return nullptr;
    return DYNAMIC_DOWNCAST(CZYSPToolBar, bar);
}

CWnd* CZYSPPopupMenuBar::MessageTarget() const
{
    if (CZYSPPopupMenu* popup = GetHostPopup()) {
        if (CWnd* target = ZYSPPopupMenus().messageTarget(popup))
            return target;
    }
    return GetOwner();
}

CZYSPToolbarMenuButton* CZYSPPopupMenuBar::MenuItem(int index) const
{
    return DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, GetButton(index));
}

// Returns null for an item that is no longer in the list, so a pointer kept across a rebuild can
// be tested before use.
CZYSPToolbarMenuButton* CZYSPPopupMenuBar::StillListed(CZYSPToolbarMenuButton* item) const
{
    return item && ButtonToIndex(item) >= 0 ? item : nullptr;
}

void CZYSPPopupMenuBar::RemoveAllButtons()
{
    // The timers and the two delayed pointers refer to items that the base call is about to
    // remove, so they are cleared first. Timers can exist only while there is a window.
    if (GetSafeHwnd()) {
        KillTimer(kOpenTimer);
        KillTimer(kCloseTimer);
    }
    m_pDelayedPopupMenuButton = nullptr;
    m_pDelayedClosePopupMenuButton = nullptr;
    CZYSPToolBar::RemoveAllButtons();
}

CZYSPToolbarMenuButton* CZYSPPopupMenuBar::GetOpenItem() const
{
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* item = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, m_Buttons.GetNext(pos));
        if (item && item->IsDroppedDown())
            return item;
    }
    return nullptr;
}

UINT CZYSPPopupMenuBar::GetHiddenItemCommand(UINT character) const
{
    UINT command = 0;
    // The character goes through the same MnemonicKey call that BuildFromMenu used when it stored
    // the key; 0 means that no hidden item has it.
    return m_HiddenItemsAccel.Lookup(MnemonicKey(character), command) ? command : 0;
}

// ---- Building from and exporting to menus ----

BOOL CZYSPPopupMenuBar::BuildFromMenu(HMENU menu, BOOL showAll)
{
    // All state taken from the former menu is reset before the handle is checked, so a FALSE
    // return leaves an empty bar without hidden keys or a default item.
    RemoveAllButtons();
    m_bAreAllCommandsShown = TRUE;
    m_HiddenItemsAccel.RemoveAll();
    m_uiDefaultMenuCmdId = 0;
    if (!menu || !::IsMenu(menu))
        return FALSE;

    // The application brings the menu up to date first.
    CWnd* target = nullptr;
    // The popup's own message target comes first, then the top-level frame of the root bar or of
    // this bar, and last the main window.
    CZYSPPopupMenu* popup = GetHostPopup();
    if (popup)
        target = ZYSPPopupMenus().messageTarget(popup);
    if (!target) {
        CZYSPToolBar* root = GetChainRootBar();
        CWnd* from = root ? static_cast<CWnd*>(root) : this;
        target = from->GetSafeHwnd() ? from->GetTopLevelFrame() : nullptr;
    }
    if (!target)
        target = AfxGetMainWnd();
    // SendMessage returns after the handler has run, so the items are counted only below, once the
    // application has changed the menu.
    if (target && target->GetSafeHwnd())
        target->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), m_iOffset);
    // The handler may have destroyed the menu, so the handle is tested a second time.
    if (!::IsMenu(menu))
        return FALSE;

    // A context menu (a popup without a button) is never shortened.
    const bool mayHide = !m_bTrackMode && !showAll && !IsShowAllCommands() && s_bRecentlyUsedMenus
                         && ZYSPCommandUsage().HasEnoughData()
                         && (!popup || ZYSPPopupMenus().parentButton(popup));
    const int count = ::GetMenuItemCount(menu);
    bool added = false;
    bool lastWasSeparator = false;
    for (int position = 0; position < count; ++position) {
        wchar_t text[256] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_TYPE | MIIM_SUBMENU | MIIM_ID | MIIM_STATE;
        info.dwTypeData = text;
        // One less than the array, so the last zero of text stays as a terminator.
        // GetMenuItemInfoW overwrites cch, which is why the structure is set up afresh for each
        // item.
        info.cch = 255;
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info))
            continue;
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        if (info.fType & MFT_SEPARATOR) {
            // A separator needs an item before it and may not follow another separator. With A,
            // separator, hidden B, separator, C, the second separator is skipped and one remains
            // between A and C.
            if (added && !lastWasSeparator && position != count - 1 && InsertSeparator() >= 0)
                lastWasSeparator = true;
            continue;
        }
        // Submenu items all get one shared id, because a submenu has no command of its own.
        const UINT id = info.hSubMenu ? kZYSPSubMenuCommand : info.wID;
        const CString label(text);
        if (mayHide && IsCommandRarelyUsed(id)) {
            // A rarely used command that is also in the removed list is left out silently: it
            // neither marks the menu as shortened nor gets a key.
            if (!GetRemovedCommands().Find(id)) {
                m_bAreAllCommandsShown = FALSE;
                // For "Save &As" the ampersand is at 5 and the key comes from the A at 6. An
                // ampersand at the very end has no letter after it and is ignored.
                const int amp = label.Find(L'&');
                if (amp >= 0 && amp < label.GetLength() - 1)
                    m_HiddenItemsAccel.SetAt(MnemonicKey(label[amp + 1]), id);
            }
            continue;
        }

        // A negative index means that the command has no image in the shared set, so the item is
        // created as one with a user image.
        const BOOL userImage = GetCommandImageIndex(id, FALSE) < 0;
        auto item = std::make_unique<CZYSPToolbarMenuButton>(id, info.hSubMenu, -1, label, userImage);
        item->m_bText = TRUE;
        item->m_bImage = item->HasImage();
        // A user tool stays enabled whatever state the menu gives it.
        if ((state & (MF_GRAYED | MF_DISABLED)) && !IsUserToolCommand(id))
            item->m_nStyle |= TBBS_DISABLED;
        item->SetTearOffId(0);
        if (state & MF_CHECKED)
            item->m_nStyle |= TBBS_CHECKED;
        if (info.fType & MFT_MENUBREAK)
            item->m_nStyle |= TBBS_BREAK;
        // The bar takes over the item only when the insertion succeeds; otherwise the unique_ptr
        // deletes it at the end of this pass.
        if (InsertButton(item.get()) >= 0) {
            item.release();
            added = true;
            lastWasSeparator = false;
        }
    }
    // Separators before hidden items or trailing ones would end the menu.
    while (GetCount() > 0 && GetButton(GetCount() - 1)->IsSeparator())
        RemoveButton(GetCount() - 1);

    // GMDI_USEDISABLED lets a disabled item count as the default. The shared submenu id is turned
    // into 0, because it would match each submenu item and measure them all in bold.
    const UINT defaultItem = ::GetMenuDefaultItem(menu, FALSE, GMDI_USEDISABLED);
    m_uiDefaultMenuCmdId = defaultItem == kZYSPSubMenuCommand ? 0 : defaultItem;
    return TRUE;
}

// The caller owns the returned menu. The export succeeds as a whole or not at all: if one item
// cannot be appended, the partly built menu is destroyed and null is returned.
HMENU CZYSPPopupMenuBar::ExportToMenu() const
{
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return nullptr;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        // Buttons of other kinds have no menu form.
        if (!button->IsSeparator() && !button->IsKindOf(RUNTIME_CLASS(CZYSPToolbarMenuButton)))
            continue;
        if (!ZYSPAppendMenuItem(menu, *button)) {
            ::DestroyMenu(menu);
            return nullptr;
        }
    }
    if (m_uiDefaultMenuCmdId != 0)
        ::SetMenuDefaultItem(menu, m_uiDefaultMenuCmdId, FALSE);
    return menu;
}

// ---- Sizes and layout ----

int CZYSPPopupMenuBar::RowHeight() const
{
    return GetRowHeight();
}

CSize CZYSPPopupMenuBar::ImageBox(CDC& dc) const
{
    // One pixel is added on each side of the image, and the box is at least as tall as the font
    // now selected in dc. A 16 x 16 image with a text height of 20 gives 18 x 20.
    CSize box = GetMenuItemImageSize() + CSize(2, 2);
    TEXTMETRICW metrics = {};
    dc.GetTextMetrics(&metrics);
    box.cy = std::max<LONG>(box.cy, metrics.tmHeight);
    return box;
}

// Measures the items from top to bottom and records the right edge of each column in m_arColumns,
// which AdjustLocations reads later. An empty bar, or one without a window, gets a fixed size and
// no columns.
CSize CZYSPPopupMenuBar::CalcBarSize(BOOL)
{
    m_arColumns.RemoveAll();
    if (m_Buttons.IsEmpty() || !GetSafeHwnd())
        return kEmptyMenuSize;

    CMenuFontDC dc(this);
    const CSize box = ImageBox(dc);
    const BOOL customizing = IsCustomizeMode();
    int edge = 0;
    int columnWidth = 0;
    int columnHeight = 0;
    int tallest = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        const bool isDefault = m_uiDefaultMenuCmdId != 0 && button->m_nID == m_uiDefaultMenuCmdId;
        CSize size;
        {
            CBoldWhile bold(dc, isDefault);
            size = button->OnCalculateSize(&dc, box, TRUE);
        }
        // The first item cannot open a second column, since nothing has been measured yet. Columns
        // of 100 and 80 pixels give a first edge of 101 and a total width of 101 + 80 + 2 = 183.
        // While customising, breaks are ignored and the menu is one column.
        if (!customizing && (button->m_nStyle & TBBS_BREAK) && columnWidth > 0 && columnHeight > 0) {
            edge += columnWidth + 1;
            m_arColumns.Add(static_cast<UINT>(edge));
            tallest = std::max(tallest, columnHeight);
            columnWidth = 0;
            columnHeight = 0;
        }
        if (button->IsSeparator()) {
            // Replaces the size the separator reported: its width of 0 can never widen the column.
            size = CSize(0, kSeparatorHeight);
        } else if (button->m_strText.Find(L'\t') > 0) {
            // A tab parts the label from its shortcut, and the gap keeps them from touching.
            // "Save" with a shortcut has its tab at 4 and gets the extra 10 pixels; a text that
            // begins with a tab does not.
            size.cx += kShortcutGap;
        }
        // A limit of zero or less means no limit. With a limit of 200, 198 pixels remain for the
        // item, so one that needs 199 is marked as not showing its whole text.
        button->m_bWholeText = m_iMaxWidth <= 0 || m_iMaxWidth - 2 >= size.cx;
        columnWidth = std::max<int>(columnWidth, size.cx);
        columnHeight += size.cy;
    }
    // No break follows the last column, so its height is compared here.
    tallest = std::max(tallest, columnHeight);
    int width = edge + columnWidth + 2;
    if (m_iMaxWidth > 0)
        width = std::min(width, m_iMaxWidth);
    // The last entry is the full width of the menu after the limit, including the two pixels of
    // border.
    m_arColumns.Add(static_cast<UINT>(width));
    return CSize(width, tallest + 2);
}

void CZYSPPopupMenuBar::AdjustLocations()
{
    if (m_Buttons.IsEmpty() || !GetSafeHwnd())
        return;
    // The offsets are computed once: the left one is at least 3 afterwards, so this test fails on
    // later calls. A 16 pixel image gives 16 / 2 + 3 = 11.
    if (m_xSeparatorOffsetLeft == 0) {
        m_xSeparatorOffsetLeft = GetMenuItemImageSize().cx / 2 + 3;
        m_xSeparatorOffsetRight = CZYSPMenuImages::GetMenuImageSize().cx;
    }
    CMenuFontDC dc(this);
    const CSize box = ImageBox(dc);
    CRect client;
    GetClientRect(&client);
    const BOOL customizing = IsCustomizeMode();
    // Must follow the same rule as CalcBarSize, which makes no column breaks while customising.
    const bool columns = !customizing && m_arColumns.GetSize() > 0;

    // Scrolling starts the layout above the window. With an offset of 2 and rows of 20 pixels, the
    // first item lies at client.top - 39, so two such rows are out of sight.
    const int top = client.top + 1 - m_iOffset * RowHeight();
    int column = 0;
    int left = client.left;
    int right = columns ? client.left + static_cast<int>(m_arColumns[0]) : client.right;
    int y = top;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        // A break on an item already at the top of its column is ignored, otherwise an empty
        // column would appear.
        if (columns && (button->m_nStyle & TBBS_BREAK) && y != top) {
            ++column;
            left = right + 1;
            // If there are more breaks than recorded edges, the column reaches to the right side
            // of the client area.
            right = column < m_arColumns.GetSize() ? client.left + static_cast<int>(m_arColumns[column]) : client.right;
            y = top;
        }
        CRect rect;
        if (button->IsSeparator()) {
            rect = CRect(left + m_xSeparatorOffsetLeft, y, right - m_xSeparatorOffsetRight, y + kSeparatorHeight);
        } else {
            // The same font and image box as in CalcBarSize are used, so that the row heights add
            // up to the measured height.
            CBoldWhile bold(dc, m_uiDefaultMenuCmdId != 0 && button->m_nID == m_uiDefaultMenuCmdId);
            const CSize size = button->OnCalculateSize(&dc, box, TRUE);
            rect = CRect(left, y, right, y + size.cy);
        }
        button->SetRect(rect);
        y = rect.bottom;
    }
    RebuildMnemonics();
    UpdateTooltips();

    // The release of the click that opened the menu must not choose the
    // item that the layout put under the cursor.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (client.PtInRect(cursor) && HitTest(cursor) >= 0)
        m_bAcceptButtonUp = FALSE;
}

void CZYSPPopupMenuBar::AdjustButtonLayout()
{
    if (!GetSafeHwnd())
        return;
    AdjustLocations();
    Invalidate();
    UpdateWindow();
    // Customising can change the size of the menu, so the host popup is laid out again too;
    // otherwise only the items inside the present window move.
    if (IsCustomizeMode()) {
        if (CZYSPPopupMenu* popup = GetHostPopup())
            ZYSPPopupMenus().recalcLayout(popup);
    }
}

void CZYSPPopupMenuBar::GetButtonDisplayRect(const CZYSPToolbarButton* button, CRect& rect, BOOL) const
{
    rect = button->Rect();
    // For a wrapping button the result is not the button but a strip of 5 pixels below it over the
    // full width: a bottom of 40 gives 40 to 45.
    if (button->m_bWrap) {
        CRect client;
        GetClientRect(&client);
        rect = CRect(client.left, rect.bottom, client.right, rect.bottom + 5);
    }
}

void CZYSPPopupMenuBar::SetFirstVisibleRow(int row)
{
    // Negative rows count as 0. This moves the item rectangles but does not itself invalidate the
    // window.
    m_iOffset = std::max(0, row);
    AdjustLocations();
}

// ---- Painting ----

void CZYSPPopupMenuBar::DrawSeparator(CDC* dc, const CRect& rect, BOOL)
{
    CZYSPVisualManager::GetInstance()->OnDrawSeparator(dc, this, rect, FALSE);
}

// Joins neighbouring rarely used items into runs and has the visual manager shade each run in one
// call. Nothing is shaded while customising or in a popup that no button opened.
void CZYSPPopupMenuBar::OnFillBackground(CDC* dc)
{
    if (IsCustomizeMode() || !s_bRecentlyUsedMenus)
        return;
    CZYSPPopupMenu* popup = GetHostPopup();
    if (!popup || !ZYSPPopupMenus().parentButton(popup))
        return;
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    bool inRun = false;
    CRect run;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        // A separator between two rarely used items belongs to their run.
        if (button->IsSeparator())
            continue;
        const CRect rect = button->Rect();
        if (IsCommandRarelyUsed(button->m_nID)) {
            if (!inRun)
                run = CRect(rect.left, rect.top, rect.right, rect.bottom);
            run.bottom = rect.bottom;
            inRun = true;
        } else if (inRun) {
            // The run is stretched to the top of the next ordinary item, which takes in a
            // separator between them. A rare item from 20 to 40, a separator of 8 and an item at
            // 48 give a run from 20 to 48.
            run.bottom = rect.top;
            look->OnHighlightRarelyUsedMenuItems(dc, run);
            inRun = false;
        }
    }
    // A run that reaches the end of the menu has no ordinary item to close it and stops at the
    // bottom of its last rare item.
    if (inRun)
        look->OnHighlightRarelyUsedMenuItems(dc, run);
}

void CZYSPPopupMenuBar::RepaintChangedStyle(int index, UINT old, UINT style)
{
    if (!GetSafeHwnd())
        return;
    // A check mark alone repaints only the image column.
    auto* item = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, GetButton(index));
    // The exclusive or leaves just the bits that changed, so equality means that the check mark
    // and nothing else differs.
    if (item && (old ^ style) == TBBS_CHECKED) {
        CRect image;
        item->GetImageRect(image);
        image.InflateRect(2 * ::GetSystemMetrics(SM_CXBORDER), 2 * ::GetSystemMetrics(SM_CYBORDER));
        InvalidateRect(&image);
        return;
    }
    // An item disabled both before and after is not repainted for other style changes. A changed
    // check mark on a menu item has already been handled above.
    if ((old & TBBS_DISABLED) && (style & TBBS_DISABLED))
        return;
    InvalidateButton(index);
}

// ---- Commands and tooltips ----

CWnd* CZYSPPopupMenuBar::GetCommandTarget() const
{
    if (m_bTrackMode)
        return nullptr;
    if (CZYSPPopupMenu* popup = GetHostPopup()) {
        // The message target is only a condition here: what is returned is the popup's own window.
        if (ZYSPPopupMenus().messageTarget(popup))
            return ZYSPPopupMenus().window(popup);
    }
    return CZYSPToolBar::GetCommandTarget();
}

INT_PTR CZYSPPopupMenuBar::OnToolHitTest(CPoint point, TOOLINFOW* info) const
{
    CZYSPToolbarButton* button = GetButton(const_cast<CZYSPPopupMenuBar*>(this)->HitTest(point));
    if (!button)
        return -1;
    // A submenu item reports id 0, which still counts as a hit; -1 means no item or no text.
    const UINT id = button->m_nID == kZYSPSubMenuCommand ? 0 : button->m_nID;
    // A button that fills in info itself also decides the id, and the bar's own tooltip text is
    // then not used.
    if (info && button->OnToolHitTest(this, info))
        return static_cast<INT_PTR>(info->uId);
    CString text;
    if (!GetTooltipText(button, text))
        return -1;
    if (info) {
        // The tooltip side frees the copy with the C allocator.
        info->lpszText = _wcsdup(text);
        info->rect = button->Rect();
        info->uId = id;
        info->hwnd = m_hWnd;
    }
    return static_cast<INT_PTR>(id);
}

// ---- Creation and destruction ----

int CZYSPPopupMenuBar::ReadMenuShowDelay(LPCTSTR key)
{
    CZYSPRegistry registry(FALSE, TRUE);
    CString value;
    if (!registry.Open(key) || !registry.Read(kMenuShowDelayValue, value))
        return kDefaultMenuShowDelay;
    wchar_t* end = nullptr;
    const long delay = std::wcstol(value, &end, 10);
    // wcstol leaves end at the start when it finds no number, so a text such as "abc" gives the
    // default.
    if (end == static_cast<LPCWSTR>(value))
        return kDefaultMenuShowDelay;
    // Values out of range become the maximum, not the nearest limit: "-1" gives kMaxMenuShowDelay.
    return delay < 0 || delay > kMaxMenuShowDelay ? kMaxMenuShowDelay : static_cast<int>(delay);
}

int CZYSPPopupMenuBar::OnCreate(LPCREATESTRUCT createStruct)
{
    if (CZYSPToolBar::OnCreate(createStruct) == -1)
        return -1;
    // The delay is shared by all popup bars; -1 marks it as not read yet, so the registry is
    // normally read for the first bar only.
    if (s_menuShowDelay < 0)
        s_menuShowDelay = ReadMenuShowDelay(L"Control Panel\\Desktop");
    ::GetCursorPos(&m_ptCursorAtCreate);
    return 0;
}

void CZYSPPopupMenuBar::OnDestroy()
{
    // Both timers and their item pointers are dropped before the submenus close, so no tick can
    // act on an item during the teardown.
    KillTimer(kOpenTimer);
    KillTimer(kCloseTimer);
    m_pDelayedPopupMenuButton = nullptr;
    m_pDelayedClosePopupMenuButton = nullptr;
    const ZYSPPopupMenuLink& popups = ZYSPPopupMenus();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* item = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, m_Buttons.GetNext(pos));
        if (!item || !item->GetPopupMenu())
            continue;
        // Saved first, while the submenu still exists.
        popups.saveCustomizedItems(item->GetPopupMenu());
        // Posting defers the close until after this handler, so a submenu does not come down while
        // the list is being walked.
        if (CWnd* window = popups.window(item->GetPopupMenu()); window && window->GetSafeHwnd())
            window->PostMessage(WM_CLOSE);
    }
    CZYSPToolBar::OnDestroy();
}

void CZYSPPopupMenuBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
{
    // No non-client area: the client area is the whole window.
}

LRESULT CZYSPPopupMenuBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (m_bTrackMode || !(GetStyle() & WS_VISIBLE))
        return 0;
    CWnd* target = GetCommandTarget();
    // When the command target is missing or is not a frame, the host popup's window is tried in
    // its place.
    if (!target || !target->IsFrameWnd()) {
        CZYSPPopupMenu* popup = GetHostPopup();
        target = popup ? ZYSPPopupMenus().window(popup) : nullptr;
    }
    // The static_cast relies on this IsFrameWnd test.
    if (target && target->IsFrameWnd())
        OnUpdateCmdUI(static_cast<CFrameWnd*>(target), static_cast<BOOL>(wParam));
    return 0;
}

// ---- Customisation ----

void CZYSPPopupMenuBar::DrawDragMarker(CDC* dc, const CRect& markerRect)
{
    // The marker is a line two pixels thick with a stepped bar at each end. For a rect 100 wide
    // and 6 high at the origin, the line lies on rows 2 and 3, the outer bars at x 0 and 99 are 6
    // pixels tall, and the inner ones at 1 and 98 are 4.
    CPen* oldPen = dc->SelectObject(&m_penDrag);
    const int middle = markerRect.CenterPoint().y;
    for (int line = 0; line < 2; ++line) {
        dc->MoveTo(markerRect.left, middle - 1 + line);
        dc->LineTo(markerRect.right, middle - 1 + line);
    }
    for (int index = 0; index < 2; ++index) {
        for (int x : {markerRect.left + index, markerRect.right - 1 - index}) {
            dc->MoveTo(x, markerRect.top + index);
            dc->LineTo(x, markerRect.bottom - index);
        }
    }
    // The old pen goes back because m_penDrag belongs to the bar and must not stay selected in the
    // caller's DC.
    dc->SelectObject(oldPen);
}

// Returns the index at which a dropped item is to be inserted and sets markerRect around that gap.
// Only point.y counts, which is enough because a menu being customised has a single column.
int CZYSPPopupMenuBar::FindDropIndex(CPoint point, CRect& markerRect) const
{
    CRect client;
    GetClientRect(&client);
    auto markerAt = [&](int y) { markerRect = CRect(client.left, y - kDropMarkerHalf, client.right, y + kDropMarkerHalf); };
    if (m_Buttons.IsEmpty()) {
        markerAt(client.top);
        return 0;
    }
    int index = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos; ++index) {
        const CRect rect = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos))->Rect();
        if (rect.bottom < point.y)
            continue;
        // The nearer edge decides. For an item from 20 to 40, y 35 is 5 from the bottom and 15
        // from the top, so the drop goes after it; y 25 goes before it, and so does the exact
        // middle at 30.
        if (rect.bottom - point.y < point.y - rect.top) {
            markerAt(rect.bottom);
            return index + 1;
        }
        markerAt(rect.top);
        return index;
    }
    // The point lies below the last item, so the drop goes to the end.
    markerAt(client.bottom);
    return GetCount();
}

// Makes a menu item from the dragged data, or returns null when there is none to make. The caller
// owns the result.
CZYSPToolbarMenuButton* CZYSPPopupMenuBar::CreateDroppedButton(COleDataObject* dataObject)
{
    std::unique_ptr<CZYSPToolbarButton> dropped(CZYSPToolbarButton::CreateFromDataObject(dataObject));
    if (!dropped)
        return nullptr;
    // An item of the right kind is handed over as it is; others are converted below and the
    // original is then deleted.
    if (dropped->IsKindOf(RUNTIME_CLASS(CZYSPToolbarMenuButton)))
        return static_cast<CZYSPToolbarMenuButton*>(dropped.release());
    // A locked button passes on no image: its index becomes -1 and m_bImage is cleared.
    auto item = std::make_unique<CZYSPToolbarMenuButton>(dropped->m_nID, nullptr,
                                                         dropped->m_bLocked ? -1 : dropped->GetImage(),
                                                         dropped->m_strText, dropped->m_bUserButton);
    item->m_bText = TRUE;
    item->m_bImage = !dropped->m_bLocked;
    dropped->ExportToMenuButton(*item);
    // ExportToMenuButton may change the text, so the test comes after it; an item that still has
    // none is refused.
    if (item->m_strText.IsEmpty())
        return nullptr;
    return item.release();
}

// Sets up the display choices for the selected item. The image-only choice is always greyed, since
// a menu item keeps its text; without an image the other two are greyed as well.
void CZYSPPopupMenuBar::PrepareButtonContextMenu(CMenu* menu)
{
    CZYSPToolbarButton* item = GetButton(m_iSelected);
    if (!IsCustomizeMode() || !menu || !item)
        return;
    item->m_bText = TRUE;
    menu->EnableMenuItem(kZYSPMenuItemImage, MF_BYCOMMAND | MF_GRAYED);
    if (!item->HasImage()) {
        menu->EnableMenuItem(kZYSPMenuItemTextOnly, MF_BYCOMMAND | MF_GRAYED);
        menu->EnableMenuItem(kZYSPMenuItemImageAndText, MF_BYCOMMAND | MF_GRAYED);
        return;
    }
    menu->EnableMenuItem(kZYSPMenuItemTextOnly, MF_BYCOMMAND | MF_ENABLED);
    menu->EnableMenuItem(kZYSPMenuItemImageAndText, MF_BYCOMMAND | MF_ENABLED);
    // The choice is looked up by command id, not in the item, and the two check marks are set to
    // opposite states so that exactly one shows.
    const BOOL textOnly = GetCommandManager()->IsShownWithoutImage(item->m_nID);
    menu->CheckMenuItem(kZYSPMenuItemTextOnly, MF_BYCOMMAND | (textOnly ? MF_CHECKED : MF_UNCHECKED));
    menu->CheckMenuItem(kZYSPMenuItemImageAndText, MF_BYCOMMAND | (textOnly ? MF_UNCHECKED : MF_CHECKED));
}

BOOL CZYSPPopupMenuBar::AcceptsDrop(const CZYSPToolbarButton* dragged, BOOL copy) const
{
    CZYSPPopupMenu* popup = GetHostPopup();
    // Moving a button into the menu it opens would take away the button this popup hangs from;
    // copying it leaves that button in place.
    return copy || !popup || dragged != ZYSPPopupMenus().parentButton(popup);
}

BOOL CZYSPPopupMenuBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // An lParam of 0 means that the command came from a menu or an accelerator and not from a
    // control. Both ids end here even when no item is selected, so the base class never gets them.
    if (lParam == 0 && (id == kZYSPMenuItemTextOnly || id == kZYSPMenuItemImageAndText)) {
        if (CZYSPToolbarButton* item = GetButton(m_iSelected)) {
            // The command manager receives the command id, so the setting belongs to the command
            // and not to this one item. The layout follows because the item may need a different
            // width.
            GetCommandManager()->EnableMenuImage(item->m_nID, id == kZYSPMenuItemImageAndText);
            AdjustButtonLayout();
        }
        return TRUE;
    }
    return CZYSPToolBar::OnCommand(wParam, lParam);
}
