/*
 * Implements two buttons that open or extend menus: one gathers a toolbar's hidden buttons into a
 * popup, the other makes a shortened popup show everything. The chevron depends on its bar, which
 * fills the list of hidden buttons; the drawing code reads that list to choose glyphs, and
 * CreatePopupMenu turns it into menu items. The expand button keeps no state of its own and acts
 * on the popup that hosts the clicked menu bar. Popups are reached through the ZYSPPopupMenus
 * link, and borders are drawn by the visual manager.
 */
#include "ZYSPCustomizeButton.h"

#include "ZYSPLookReaders.h"
#include "ZYSPMenuImages.h"
#include "ZYSPPopupMenuBar.h"
#include "ZYSPPopupMenuLink.h"
#include "ZYSPToolBar.h"
#include "ZYSPVisualManager.h"
#include "toolkit/customize/ZYSPKeyHelper.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/WinApp.h"

#include <memory>

IMPLEMENT_SERIAL(CCustomizeButton, CZYSPToolbarMenuButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNCREATE(CZYSPShowAllButton, CZYSPToolbarMenuButton)

namespace {

// The face leaves the first pixels to the bar's edge.
constexpr int kChevronFaceInset = 5;
constexpr UINT kPressedStates = TBBS_CHECKED | TBBS_PRESSED;

// The constant exists for its initialiser, which registers the reader during static
// initialisation. The reader marks the expand button's kind and makes the chevron count as not
// editable.
const bool showAllFactsRead = ZYSPAddLookReader<ZYSPButtonReader>(
    [](const CZYSPToolbarButton& button, ZYSPButtonFacts& facts) {
        if (button.IsKindOf(RUNTIME_CLASS(CZYSPShowAllButton)))
            facts.kinds |= ZYSPButtonShowAll;
        if (button.IsKindOf(RUNTIME_CLASS(CCustomizeButton)))
            facts.editable = false;
    });

ZYSPButtonState BorderState(UINT style, BOOL open, BOOL highlighted)
{
    // Pressed is tested first, so a checked button, or one whose menu is open, looks pressed even
    // under the mouse. A disabled or indeterminate button gets no highlight.
    if ((style & kPressedStates) || open)
        return ButtonsIsPressed;
    if (highlighted && !(style & (TBBS_CHECKED | TBBS_DISABLED | TBBS_INDETERMINATE)))
        return ButtonsIsHighlighted;
    return ButtonsIsRegular;
}

// The second part of a command's string: after the first new-line, up to
// the next one.
CString CommandMenuText(UINT id)
{
    CString text;
    ZYSPCommandTooltipText(id, text);
    const int end = text.Find(L'\n');
    // A string with no further new-line is used whole.
    return end >= 0 ? text.Left(end) : text;
}

} // namespace

// ---- The chevron ----

CCustomizeButton::CCustomizeButton(int command, LPCWSTR label)
    : m_iCustomizeCmdId(command), m_strCustomizeText(label ? label : L"")
{
}

void CCustomizeButton::OnChangeParentWnd(CWnd* parent)
{
    CZYSPToolbarButton::OnChangeParentWnd(parent);
    // Null when the parent is not a toolbar; the button then counts as not floating, and its menu
    // is built without images.
    m_pWndParentToolbar = DYNAMIC_DOWNCAST(CZYSPToolBar, parent);
    m_pWndParent = parent;
    m_bText = FALSE;
    // A new parent undoes a collapse, so SetCollapsed has to come after this call to have effect.
    m_bIsEmpty = FALSE;
}

CSize CCustomizeButton::OnCalculateSize(CDC*, const CSize& defaultSize, BOOL horizontal)
{
    if (m_bIsEmpty)
        return CSize(0, 0);
    if (m_strText.IsEmpty())
        m_strText.LoadString(IDS_ZYSP_MORE_BUTTONS);
    // A floating bar gives the chevron no room, whatever the hidden list holds.
    if (m_pWndParentToolbar && m_pWndParentToolbar->IsFloating())
        return CSize(0, 0);
    // The glyph has 4 pixels of room besides the inset: one 9 pixels wide gives 9 + 4 + 5 = 18
    // along a horizontal bar, while the size across the bar is the default one.
    const CSize glyph = CZYSPMenuImages::GetMenuImageSize();
    if (horizontal)
        return CSize(glyph.cx + 4 + kChevronFaceInset, defaultSize.cy);
    return CSize(defaultSize.cx, glyph.cy + 4 + kChevronFaceInset);
}

void CCustomizeButton::OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages*, BOOL horizontal, BOOL customizeMode,
                              BOOL highlighted, BOOL, BOOL)
{
    if (m_bMenuMode)
        return;
    m_bHorz = horizontal;
    CRect face = rect;
    if (horizontal)
        face.left += kChevronFaceInset;
    else
        face.top += kChevronFaceInset;
    const BOOL open = IsDroppedDown();
    FillInterior(dc, face, highlighted || open);

    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    // Glyphs move one pixel right and down while pressed or open, except in a flat look.
    const bool shifts = ((m_nStyle & kPressedStates) || open) && !(look && look->flatMenuLook);
    const CSize glyph = CZYSPMenuImages::GetMenuImageSize();
    const auto draw = [&](CRect box, int image) {
        if (shifts)
            box.OffsetRect(1, 1);
        CZYSPMenuImages::DrawCentered(dc, box, image, CZYSPMenuImages::ImageBlack);
    };
    // The two glyphs sit at opposite ends across the bar, so both can show at once: the customise
    // arrow at the bottom of a horizontal bar or the left of a vertical one, the chevrons at the
    // top or right.
    if (m_iCustomizeCmdId > 0) {
        if (horizontal)
            draw(CRect(rect.left + kChevronFaceInset, rect.bottom - glyph.cy - 4, rect.right, rect.bottom),
                 CZYSPMenuImages::ArrowDown);
        else
            draw(CRect(rect.left, rect.top + kChevronFaceInset, rect.left + glyph.cx + 4, rect.bottom),
                 CZYSPMenuImages::ArrowLeft);
    }
    if (!m_lstInvisibleButtons.IsEmpty()) {
        if (horizontal)
            draw(CRect(rect.left + kChevronFaceInset, rect.top, rect.right, rect.top + glyph.cy + 4),
                 CZYSPMenuImages::ChevronsRight);
        else
            draw(CRect(rect.right - glyph.cx - 4, rect.top + kChevronFaceInset, rect.right, rect.bottom),
                 CZYSPMenuImages::ChevronsDown);
    }
    // No border in customise mode; the interior and glyphs are already drawn by then.
    if (customizeMode || !look)
        return;
    const ZYSPButtonState state = BorderState(m_nStyle, open, highlighted);
    if (state != ButtonsIsRegular)
        look->OnDrawButtonBorder(dc, this, face, state);
}

CZYSPPopupMenu* CCustomizeButton::CreatePopupMenu()
{
    const ZYSPPopupMenuLink& popups = ZYSPPopupMenus();
    CZYSPPopupMenu* popup = CZYSPToolbarMenuButton::CreatePopupMenu();
    if (!popup)
        return nullptr;
    CZYSPToolBar* items = popups.menuBar(popup);
    // Without a menu bar inside it the popup is returned as created, with no items added.
    if (!items)
        return popup;
    const BOOL withImages = m_pWndParentToolbar && !m_pWndParentToolbar->IsLocked();

    bool anyAdded = false;
    // A separator is only noted here and inserted before the next real item, so runs shrink to one
    // and those at either end vanish: separator, A, separator, separator, B, separator gives A,
    // separator, B.
    bool separatorPending = false;
    const auto addItem = [&](CZYSPToolbarMenuButton& item) {
        if (separatorPending && anyAdded)
            items->InsertSeparator();
        separatorPending = false;
        if (ZYSPIsRealCommand(item.m_nID) && item.m_strText.IsEmpty())
            item.m_strText = CommandMenuText(item.m_nID);
        item.m_bText = TRUE;
        // Only a successful insertion counts, so a rejected item does not lead to a separator at
        // the top of the menu.
        if (items->InsertButtonCopy(item) >= 0)
            anyAdded = true;
    };
    for (POSITION pos = m_lstInvisibleButtons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_lstInvisibleButtons.GetNext(pos));
        if (button->IsSeparator() || button->m_nID == 0) {
            separatorPending = true;
            continue;
        }
        if (auto* menuButton = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, button)) {
            // Made through the runtime class so that a derived menu button keeps its type. Working
            // on a copy matters because addItem changes the text and m_bText, which must not reach
            // the button on the bar. The temporary is deleted at the end of this block.
            std::unique_ptr<CZYSPToolbarMenuButton> copy(
                static_cast<CZYSPToolbarMenuButton*>(menuButton->GetRuntimeClass()->CreateObject()));
            copy->CopyFrom(*menuButton);
            addItem(*copy);
            continue;
        }
        // Other buttons become plain menu items with the same command; -1 means no image.
        CZYSPToolbarMenuButton item(button->m_nID, nullptr, withImages ? button->GetImage() : -1,
                                    button->m_strText, button->m_bUserButton);
        // A combo box shows its command's menu text, not its contents.
        if (ZYSPIsRealCommand(button->m_nID) && (button->GetHwnd() || button->m_strText.IsEmpty()))
            item.m_strText = CommandMenuText(button->m_nID);
        if (!withImages) {
            // A locked bar's images live in its own strips: none here, and
            // none looked up for the command.
            item.m_bLocked = TRUE;
            item.m_iImage = -1;
            item.m_iUserImage = -1;
            item.m_bImage = FALSE;
        }
        addItem(item);
    }
    if (m_iCustomizeCmdId > 0) {
        // A separator still pending from the list is dropped here, so the customise item has
        // exactly one above it, or none when it stands alone.
        if (anyAdded)
            items->InsertSeparator();
        CZYSPToolbarMenuButton customize(static_cast<UINT>(m_iCustomizeCmdId), nullptr, -1, m_strCustomizeText);
        customize.m_bText = TRUE;
        customize.m_bImage = FALSE;
        items->InsertButtonCopy(customize);
    }
    if (m_pWndParentToolbar) {
        // Commands from the menu go to the bar's owner, or to its parent when it has no owner.
        CWnd* target = m_pWndParentToolbar->GetOwner();
        m_pWndMessage = target ? target : m_pWndParentToolbar->GetParent();
    }
    return popup;
}

void CCustomizeButton::CopyFrom(const CZYSPToolbarButton& source)
{
    // The hidden buttons and the parent toolbar are not carried over below: they belong to the bar
    // the source sits on, and OnChangeParentWnd sets the parent anew. A source of another class
    // leaves the chevron's own fields as they were.
    CZYSPToolbarMenuButton::CopyFrom(source);
    const auto* chevron = DYNAMIC_DOWNCAST(CCustomizeButton, const_cast<CZYSPToolbarButton*>(&source));
    if (!chevron)
        return;
    m_iCustomizeCmdId = chevron->m_iCustomizeCmdId;
    m_strCustomizeText = chevron->m_strCustomizeText;
    m_bIsEmpty = chevron->m_bIsEmpty;
}

// ---- The expand button ----

CSize CZYSPShowAllButton::OnCalculateSize(CDC*, const CSize&, BOOL)
{
    return CSize(50, CZYSPMenuImages::GetMenuImageSize().cy + 6);
}

void CZYSPShowAllButton::OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages*, BOOL, BOOL, BOOL highlighted, BOOL,
                                BOOL)
{
    CRect face = rect;
    // Leaves one pixel row free above and below the face.
    face.DeflateRect(0, 1);
    FillInterior(dc, face, highlighted);
    CZYSPMenuImages::DrawCentered(dc, face, CZYSPMenuImages::ChevronsDown, CZYSPMenuImages::ImageBlack);
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    if (!look)
        return;
    if (m_nStyle & kPressedStates)
        look->OnDrawButtonBorder(dc, this, face, ButtonsIsPressed);
    else if (highlighted)
        look->OnDrawButtonBorder(dc, this, face, ButtonsIsHighlighted);
}

BOOL CZYSPShowAllButton::OnClick(CWnd* bar, BOOL delay)
{
    auto* menuBar = DYNAMIC_DOWNCAST(CZYSPPopupMenuBar, bar);
    if (!menuBar)
        return FALSE;
    // An immediate click expands the popup at once; a delayed one only starts the timer, and only
    // if the toolbar-wide setting allows it. Both count as handled, even when nothing opens.
    if (!delay) {
        if (CZYSPPopupMenu* popup = menuBar->GetHostPopup())
            ZYSPPopupMenus().showAllCommands(popup);
    } else if (CZYSPToolBar::s_bShowAllMenusAfterDelay) {
        menuBar->StartDelayedOpen(this, 2);
    }
    return TRUE;
}

BOOL CZYSPShowAllButton::OnToolHitTest(const CWnd*, TOOLINFOW* info)
{
    if (!info)
        return FALSE;
    // The CString is a temporary that dies with this statement, so the tip gets its own malloc
    // copy, which the receiver of info has to release with free.
    info->lpszText = _wcsdup(ZYSPExpandTooltipText());
    info->uId = 0;
    return TRUE;
}

CString ZYSPExpandTooltipText()
{
    // Describes Ctrl+Down as an accelerator so that the key helper supplies the key names, which
    // then fill the placeholder in the loaded pattern.
    ACCEL accel = {};
    accel.fVirt = FVIRTKEY | FCONTROL;
    accel.key = VK_DOWN;
    CString keys;
    CZYSPKeyHelper(&accel).Format(keys);
    CString pattern;
    pattern.LoadString(IDS_ZYSP_EXPAND);
    CString text;
    text.Format(pattern, static_cast<LPCWSTR>(keys));
    return text;
}
