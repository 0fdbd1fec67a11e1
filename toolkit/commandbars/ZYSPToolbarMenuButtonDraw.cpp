// How a menu button paints itself: as a button with an arrow part on menu
// bars and toolbars, as a menu row in a popup menu bar, and in the customise
// sheet's command lists.

#include "ZYSPToolbarMenuButton.h"

#include "ZYSPCommandManager.h"
#include "ZYSPLookReaders.h"
#include "ZYSPMenuImages.h"
#include "ZYSPPopupMenuBar.h"
#include "ZYSPPopupMenuLink.h"
#include "ZYSPToolBar.h"
#include "ZYSPTextColorScope.h"
#include "ZYSPToolBarImages.h"
#include "ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include "classlib/GdiObject.h"

namespace {

// The style bits that make a bar button look pushed in. The flat look masks both off while the
// base class draws the content.
constexpr UINT kCheckedOrPressed = TBBS_CHECKED | TBBS_PRESSED;
const wchar_t kEllipsis[] = L"...";

// The -1 for other ids fails the test for glyph >= 0 in DrawMenuItem, so those rows keep an empty
// image column.
int SystemCommandGlyph(UINT id)
{
    switch (id) {
    case SC_MINIMIZE: return CZYSPMenuImages::Minimize;
    case SC_MAXIMIZE: return CZYSPMenuImages::Maximize;
    case SC_CLOSE: return CZYSPMenuImages::Close;
    case SC_RESTORE: return CZYSPMenuImages::Restore;
    default: return -1;
    }
}

// Measures one line in the font now selected into dc, so the bold font of a default item must be
// selected before this is called. DT_CALCRECT writes the extent into the rectangle and paints
// nothing.
int TextWidth(CDC* dc, const CString& text)
{
    CRect measured(0, 0, 0, 0);
    dc->DrawText(text, &measured, DT_SINGLELINE | DT_CALCRECT);
    return measured.Width();
}

} // namespace

// Chooses the painter by m_bMenuMode alone. A menu row takes neither horizontal nor drawBorder: it
// has one layout and puts borders round its image area only.
void CZYSPToolbarMenuButton::OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal,
                                    BOOL customizeMode, BOOL highlighted, BOOL drawBorder, BOOL grayDisabled)
{
    if (m_bMenuMode)
        DrawMenuItem(dc, rect, images, customizeMode, highlighted, grayDisabled);
    else
        DrawBarButton(dc, rect, images, horizontal, customizeMode, highlighted, drawBorder, grayDisabled);
}

// Paints in layers: the interior over the whole button, the base class's content beside the arrow
// part, the arrow, then the border. The base class is called with fill and border turned off,
// because both are done here over the full rectangle.
void CZYSPToolbarMenuButton::DrawBarButton(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal,
                                           BOOL customizeMode, BOOL highlighted, BOOL drawBorder, BOOL grayDisabled)
{
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    m_bHorz = horizontal;
    // An open popup keeps the button highlighted even when the caller no longer passes it as hot.
    highlighted = highlighted || IsDroppedDown();
    FillInterior(dc, rect, highlighted);

    const int factor = CZYSPToolBar::IsLargeIcons() ? 2 : 1;
    const CSize glyph = CZYSPMenuImages::GetMenuImageSize();
    const CSize arrowSize(glyph.cx * factor, glyph.cy * factor);

    CRect content = rect;
    // Half of the extra size less one pixel comes off each side: an extra width of 6 takes 6 / 2 -
    // 1 = 2 pixels left and right.
    if (m_bExtraSize) {
        const CSize extra = look->GetButtonExtraSize();
        content.DeflateRect(extra.cx / 2 - 1, extra.cy / 2 - 1);
    }
    const int margin = look->GetMenuImageMargin();
    if (horizontal)
        content.DeflateRect(margin, 0);
    else
        content.DeflateRect(0, margin);
    CRect arrowPart;
    // The arrow part is cut from the end of the content, two pixels larger than the glyph. With
    // content.right at 60 and a glyph 9 wide it spans 49 to 60 and the label must end at 49; with
    // large icons it starts at 60 - 18 - 2 = 40.
    if (m_bDrawDownArrow) {
        if (horizontal) {
            arrowPart = CRect(content.right - arrowSize.cx - 2, content.top, content.right, content.bottom);
            content.right = arrowPart.left;
        } else {
            arrowPart = CRect(content.left, content.bottom - arrowSize.cy - 2, content.right, content.bottom);
            content.bottom = arrowPart.top;
        }
    }

    // The style is altered for the base class call only, and the first matching case wins. The
    // flat look never shows the content pushed, a split button opened by its arrow leaves the
    // command part up, and otherwise an open popup presses the button.
    const UINT savedStyle = m_nStyle;
    if (look->flatMenuLook)
        m_nStyle &= ~kCheckedOrPressed;
    else if (IsSplit() && m_bClickedOnMenu)
        m_nStyle &= ~TBBS_PRESSED;
    else if (m_pPopupMenu)
        m_nStyle |= TBBS_PRESSED;
    // The face is filled already, over the whole button.
    const BOOL savedDisableFill = m_bDisableFill;
    m_bDisableFill = TRUE;
    CZYSPToolbarButton::OnDraw(dc, content, images, horizontal, customizeMode, highlighted, FALSE, grayDisabled);
    m_bDisableFill = savedDisableFill;
    // Must be restored before the code below, which judges arrow and border by the button's own
    // style.
    m_nStyle = savedStyle;

    const bool pressed = (m_nStyle & kCheckedOrPressed) != 0;
    if (m_bDrawDownArrow) {
        CRect arrowRect = arrowPart;
        if (pressed || m_pPopupMenu)
            arrowRect.OffsetRect(1, 1);
        // Only a split button gets a border of its own round the arrow, and not in the flat look
        // while its popup is open.
        if (IsSplit() && (highlighted || pressed || m_pPopupMenu) && !(look->flatMenuLook && m_pPopupMenu)) {
            const bool down = (m_nStyle & TBBS_PRESSED) || m_pPopupMenu;
            look->OnDrawButtonBorder(dc, this, arrowPart, down ? ButtonsIsPressed : ButtonsIsHighlighted);
        }
        // While customising, the disabled bit does not count; what matters is whether the item can
        // be edited.
        const bool disabled = customizeMode ? !IsEditable() : (m_nStyle & TBBS_DISABLED) != 0;
        const int image = (!horizontal || m_bMenuOnly) ? CZYSPMenuImages::ArrowRight : CZYSPMenuImages::ArrowDown;
        CZYSPMenuImages::DrawCentered(dc, arrowRect, image, disabled ? CZYSPMenuImages::ImageGray : CZYSPMenuImages::ImageBlack,
                          factor > 1 ? arrowSize : CSize(0, 0));
    }

    if (customizeMode || !drawBorder)
        return;
    if (pressed || m_pPopupMenu) {
        // The raised border round the whole button goes first, then the pressed one round the
        // arrow part, pulled in by a pixel at the right and bottom.
        if (IsSplit() && m_bClickedOnMenu && !look->flatMenuLook) {
            look->OnDrawButtonBorder(dc, this, rect, ButtonsIsHighlighted);
            CRect arrowBorder = arrowPart;
            arrowBorder.right--;
            arrowBorder.bottom--;
            look->OnDrawButtonBorder(dc, this, arrowBorder, ButtonsIsPressed);
        } else {
            look->OnDrawButtonBorder(dc, this, rect, ButtonsIsPressed);
        }
    } else if (highlighted && !(m_nStyle & (TBBS_CHECKED | TBBS_DISABLED | TBBS_INDETERMINATE))) {
        // Checked, disabled and indeterminate buttons get no hot border.
        look->OnDrawButtonBorder(dc, this, rect, ButtonsIsHighlighted);
    }
}

// Works from the image column to the right, and early results steer later steps. A drawn image
// replaces the check glyph and the system glyph, and an image, a check or a system glyph keeps the
// highlight band out of the column.
void CZYSPToolbarMenuButton::DrawMenuItem(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL customizeMode,
                                          BOOL highlighted, BOOL grayDisabled)
{
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    const ZYSPToolbarSettings settings = ZYSPReadToolbarSettings();
    const int margin = look->GetMenuImageMargin();
    const CSize imageSize = CZYSPToolBar::GetMenuItemImageSize();
    auto* popupBar = DYNAMIC_DOWNCAST(CZYSPPopupMenuBar, m_pWndParent);

    // 1. Facts.
    const bool noImage = GetCommandManager()->IsShownWithoutImage(m_nID) != FALSE;
    // Both callbacks of the settings may be empty, so they are tested before isUserTool is called.
    const bool userTool = !m_bUserButton && settings.isUserTool && settings.drawUserToolIcon
                          && settings.isUserTool(m_nID);
    const bool disabled = customizeMode ? !IsEditable() : (m_nStyle & TBBS_DISABLED) != 0;
    // The row of an open sub-menu stays highlighted until its popup is marked for closing.
    if (m_pPopupMenu && !m_bToBeClosed)
        highlighted = TRUE;
    // Separators share id 0 and sub-menu entries share -1, so comparing ids alone could mark
    // several rows as the default.
    const bool isDefault = popupBar && popupBar->GetDefaultMenuId() == m_nID && ZYSPIsRealCommand(m_nID) && !m_bMenuOnly;
    const bool checked = (m_nStyle & (TBBS_CHECKED | TBBS_INDETERMINATE)) != 0;

    // 2. The image column and its area.
    const CRect imageColumn(rect.left + margin, rect.top, rect.left + margin + imageSize.cx + margin, rect.bottom);
    // With rect.left 0, margin 2 and an image 16 wide, the column runs from 2 to 20 and this area
    // from 1 to 21, one pixel shorter at top and bottom.
    CRect imageArea = imageColumn;
    imageArea.InflateRect(1, 0);
    imageArea.DeflateRect(0, 1);

    // 3. Rarely used items of a short menu opened from a button.
    const bool fromButton = popupBar && popupBar->GetHostPopup()
                            && ZYSPPopupMenus().parentButton(popupBar->GetHostPopup());
    const bool rarelyUsed = CZYSPToolBar::s_bRecentlyUsedMenus && fromButton
                            && CZYSPToolBar::IsCommandRarelyUsed(m_nID);
    // 4. An image is shown in menus whatever the show-image flag says.
    const bool showsImage = !noImage && HasImage() && images;
    auto fillCheckArea = [&](const CRect& area) {
        look->OnFillButtonInterior(dc, this, area, ButtonsIsPressed);
    };
    // This only asks for the pressed fill. The base visual manager paints it just for buttons with
    // the checked or indeterminate bit, so a rarely used, unchecked row looks plain there.
    if ((checked && !highlighted) || (rarelyUsed && !(highlighted && checked) && (showsImage || checked)))
        fillCheckArea(imageArea);

    // 5. Clipped to the row.
    const int savedDC = dc->SaveDC();
    // The clip stays narrowed until RestoreDC at the end, so a return added in between would leave
    // the caller's dc clipped to this row.
    dc->IntersectClipRect(&rect);
    FillInterior(dc, imageArea, highlighted);

    // 6, 7. The image.
    bool imageDrawn = false;
    if (showsImage && GetImage() >= 0) {
        const CSize drawSize = images->GetDrawSize();
        CPoint at(imageColumn.left + (imageColumn.Width() - drawSize.cx) / 2,
                  imageColumn.top + (imageColumn.Height() - drawSize.cy) / 2);
        if (checked && !customizeMode && !look->hotImageShadow)
            at.Offset(1, 1);
        if (userTool) {
            settings.drawUserToolIcon(m_nID, dc, CRect(at, drawSize));
        } else {
            // The shadow copy is drawn first and the image one pixel up and left over it; the
            // other order would cover the image.
            const bool shadowed = highlighted && !customizeMode && look->hotImageShadow && !checked && !disabled;
            const BOOL disabledForm = disabled && grayDisabled;
            const BOOL faded = !highlighted && look->fadeInactiveImages;
            if (shadowed) {
                images->Draw(dc, at.x, at.y, GetImage(), FALSE, FALSE, FALSE, TRUE, faded);
                images->Draw(dc, at.x - 1, at.y - 1, GetImage(), FALSE, disabledForm, FALSE, FALSE, faded);
            } else {
                images->Draw(dc, at.x, at.y, GetImage(), FALSE, disabledForm, FALSE, FALSE, faded);
            }
        }
        imageDrawn = true;
    }
    // The popup's host may paint the image area itself. Its answer then counts as an image for the
    // check, the borders and the band below.
    if (!imageDrawn && popupBar && popupBar->GetHostPopup())
        imageDrawn = ZYSPPopupMenus().drawMenuImage(popupBar->GetHostPopup(), dc, this, imageArea) != FALSE;

    // 8. Check marks and image borders.
    const int tone = disabled ? CZYSPMenuImages::ImageGray : CZYSPMenuImages::ImageBlack;
    if (checked) {
        // With an image, the checked state shows only through the fill and the pressed border.
        if (!imageDrawn) {
            CRect checkArea = imageColumn;
            checkArea.DeflateRect(0, 1);
            if (rarelyUsed)
                fillCheckArea(checkArea);
            FillInterior(dc, checkArea, highlighted);
            CZYSPMenuImages::DrawCentered(dc, checkArea, m_bIsRadio ? CZYSPMenuImages::Bullet : CZYSPMenuImages::Check, tone);
        }
        look->OnDrawButtonBorder(dc, this, imageArea, ButtonsIsPressed);
    } else if (highlighted && imageDrawn) {
        look->OnDrawButtonBorder(dc, this, imageArea, ButtonsIsHighlighted);
    }

    // 9. The MDI system commands' glyphs.
    bool systemImage = false;
    if (!imageDrawn && !checked) {
        const int glyph = SystemCommandGlyph(m_nID);
        if (glyph >= 0) {
            CRect glyphArea = imageArea;
            glyphArea.DeflateRect(margin, margin);
            CZYSPMenuImages::DrawCentered(dc, glyphArea, glyph, tone);
            if (highlighted)
                look->OnDrawButtonBorder(dc, this, imageArea, ButtonsIsHighlighted);
            systemImage = true;
        }
    }

    // 10. The text area and the highlight.
    CRect textArea(imageColumn.right + margin + 2, rect.top, rect.right, rect.bottom);
    COLORREF textColor = 0;
    if (highlighted) {
        // The band starts right of the image column so that it does not paint over what is there;
        // with an empty column it starts at the image area.
        CRect band(imageColumn.right, rect.top, rect.right - 1, rect.bottom);
        if (!imageDrawn && !checked && !systemImage)
            band.left = imageArea.left;
        textColor = disabled ? zyspGlobalData.grayTextColor : zyspGlobalData.selectionTextColor;
        // textColor goes in by reference, so a look can replace it. The texts and the arrow must
        // therefore be drawn after this call.
        look->OnHighlightMenuItem(dc, this, band, textColor);
    } else {
        textColor = disabled ? zyspGlobalData.grayTextColor : zyspGlobalData.buttonTextColor;
    }
    textArea.left += 3;

    // 11. Label and shortcut; a label wider than the menu allows is cut.
    CString label = m_strText;
    CString shortcut;
    // Splits at the first tab: "Open\tCtrl+O" gives the label "Open" and the shortcut "Ctrl+O".
    if (const int tab = m_strText.Find(L'\t'); tab >= 0) {
        label = m_strText.Left(tab);
        shortcut = m_strText.Mid(tab + 1);
    }
    // Selected before the measuring below, since bold text has other widths.
    CFont* oldFont = isDefault ? dc->SelectObject(&zyspGlobalData.boldFont) : nullptr;
    if (!m_bWholeText) {
        // Drops one character at a time until label and ellipsis fit. The test for an empty label
        // ends the loop when not even the ellipsis fits.
        while (!label.IsEmpty() && TextWidth(dc, label + kEllipsis) > textArea.Width())
            label = label.Left(label.GetLength() - 1);
        label += kEllipsis;
    }

    // 12. The texts, with a highlight echo for disabled rows.
    CRect shortcutArea = textArea;
    // Shortcuts end a glyph's width and 3 pixels before the edge, which leaves room for the
    // sub-menu arrow.
    shortcutArea.right = rect.right - CZYSPMenuImages::GetMenuImageSize().cx - 3;
    auto drawTexts = [&](COLORREF color, CPoint offset) {
        ZYSPTextColorScope scope(dc, color);
        CRect labelRect = textArea;
        labelRect.OffsetRect(offset);
        dc->DrawText(label, &labelRect, DT_SINGLELINE | DT_VCENTER);
        if (!shortcut.IsEmpty()) {
            CRect keyRect = shortcutArea;
            keyRect.OffsetRect(offset);
            dc->DrawText(shortcut, &keyRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        }
    };
    // The light copy goes first, one pixel down and right, so that the grey text lies over it and
    // looks etched.
    if (disabled && !highlighted)
        drawTexts(zyspGlobalData.highlight3dColor, CPoint(1, 1));
    drawTexts(textColor, CPoint(0, 0));
    if (oldFont)
        dc->SelectObject(oldFont);

    // 13. The sub-menu arrow.
    if (m_nID == kZYSPSubMenuCommand || m_bDrawDownArrow || m_bMenuOnly) {
        // The arrow is a character of the symbol font, so it takes the row's text colour like the
        // label.
        CFont* previous = dc->SelectObject(&zyspGlobalData.symbolFont);
        ZYSPTextColorScope scope(dc, textColor);
        CRect arrowRect = rect;
        dc->DrawText(CString(L"4"), &arrowRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        dc->SelectObject(previous);
    }
    dc->RestoreDC(savedDC);
}

// The arrow is painted inside rect and adds nothing to the returned width, which is the base
// class's.
int CZYSPToolbarMenuButton::OnDrawOnCustomizeList(CDC* dc, const CRect& rect, BOOL selected)
{
    const int width = CZYSPToolbarButton::OnDrawOnCustomizeList(dc, rect, selected);
    // An entry with id 0 gets the arrow in any case, others only when they have sub-items.
    if (m_nID != 0 && m_listCommands.IsEmpty())
        return width;
    const CSize glyph = CZYSPMenuImages::GetMenuImageSize();
    const CRect arrow(rect.right - glyph.cx - 2, rect.top, rect.right - 2, rect.bottom);
    CZYSPMenuImages::DrawCentered(dc, arrow, CZYSPMenuImages::ArrowRight,
                      selected ? CZYSPMenuImages::ImageWhite : CZYSPMenuImages::ImageBlack);
    // An etched line left of the arrow.
    const int x = arrow.left - 2;
    // With rect.right 100 and a glyph 9 wide the arrow starts at 89, the dark line takes column 87
    // and the light one column 88.
    CRect shadow(x, rect.top + 2, x + 1, rect.bottom - 2);
    dc->FillSolidRect(&shadow, zyspGlobalData.buttonShadowColor);
    shadow.OffsetRect(1, 0);
    dc->FillSolidRect(&shadow, zyspGlobalData.highlight3dColor);
    return width;
}
