// How a toolbar button measures and paints itself, on a bar and in the
// customise sheet's command lists.

#include "ZYSPToolbarButton.h"

#include "ZYSPLookReaders.h"
#include "ZYSPTextColorScope.h"
#include "ZYSPToolBarImages.h"
#include "ZYSPVisualManager.h"

#include "classlib/GdiObject.h"

#include <algorithm>

namespace {

// Measures a toolbar button and paints it in layers: face, image, label, then border.
// OnCalculateSize must run before OnDraw for a label under the image, because it leaves the
// measured label size in the button and OnDraw places the text with it. Both strip mnemonics with
// the same helper, so the width reserved beside an image matches the text drawn there. The
// customise list reuses OnDraw for its image column, with the side label switched off for that
// call, and then writes the text itself.
constexpr UINT kCheckedOrPressed = TBBS_CHECKED | TBBS_PRESSED;

// The label as drawn without prefix handling, and the index in it of the
// mnemonic letter (-1 for none). "&&" is a literal ampersand.
struct PlainLabel {
    CString text;
    int mnemonic = -1;
};

// Copies the label without its prefix characters and notes where the first mnemonic lands in the
// result. "Save && E&xit" becomes "Save & Exit" with mnemonic 8, the x. Later lone ampersands are
// dropped without moving the index, and one at the very end marks nothing.
PlainLabel StripMnemonics(const CString& label)
{
    PlainLabel plain;
    const int length = label.GetLength();
    for (int i = 0; i < length; ++i) {
        const wchar_t ch = label[i];
        if (ch != L'&') {
            plain.text += ch;
            continue;
        }
        // The pair is tested before the lone ampersand and its second half is skipped; otherwise
        // that half would be taken for a mnemonic. "&&&x" thus gives "&x" with mnemonic 1.
        if (i + 1 < length && label[i + 1] == L'&') {
            plain.text += L'&';
            ++i;
        } else if (i + 1 < length && plain.mnemonic < 0) {
            plain.mnemonic = plain.text.GetLength();
        }
    }
    return plain;
}

} // namespace

CString CZYSPToolbarButton::LabelWithoutMnemonics() const
{
    return StripMnemonics(m_strText).text;
}

void CZYSPToolbarButton::FillInterior(CDC* dc, const CRect& rect, BOOL highlighted)
{
    if (m_bDisableFill)
        return;
    ZYSPButtonState state = ButtonsIsRegular;
    // While the user customises toolbars every face stays regular. Otherwise the highlight wins
    // over checked or pressed.
    if (!ZYSPReadToolbarSettings().customizing) {
        if (highlighted)
            state = ButtonsIsHighlighted;
        else if (m_nStyle & kCheckedOrPressed)
            state = ButtonsIsPressed;
    }
    CZYSPVisualManager::GetInstance()->OnFillButtonInterior(dc, this, rect, state);
}

// Starts from the bar's default size, takes the image's part away when there is none to draw, and
// adds the label in the direction it runs.
CSize CZYSPToolbarButton::OnCalculateSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    CSize size = defaultSize;
    if (IsSeparator()) {
        // A separator changes the size along the bar and keeps the default across it. Its m_iImage
        // is a width on a horizontal bar, with 8 for values below 1; a vertical bar uses 8
        // whatever it holds.
        if (horizontal)
            size.cx = m_iImage >= 1 ? m_iImage : 8;
        else
            size.cy = 8;
        return size;
    }
    // Without an image the length along the bar falls back to the look's extra size or to zero, so
    // a button with neither image nor label can measure nothing.
    if (!m_bImage || !HasImage()) {
        const CSize extra = m_bExtraSize ? CZYSPVisualManager::GetInstance()->GetButtonExtraSize() : CSize(0, 0);
        if (horizontal)
            size.cx = extra.cx;
        else
            size.cy = extra.cy;
    }
    // Cleared before the empty-text return, so a label that was removed leaves no old measurements
    // for OnDraw.
    m_nLabelWidth = 0;
    m_nLabelHeight = 0;
    if (m_strText.IsEmpty())
        return size;
    if (IsTextBelowOn(horizontal)) {
        // The text may wrap within three default button widths. With a default of 23 by 22 and a
        // text measured as 40 by 13, the label width is 46 and the button becomes 58 by 36.
        CRect text(0, 0, defaultSize.cx * 3, defaultSize.cy);
        dc->DrawText(m_strText, &text, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
        m_nLabelWidth = text.Width() + 6;
        m_nLabelHeight = text.Height();
        size.cx = std::max<int>(size.cx, m_nLabelWidth) + 12;
        size.cy += m_nLabelHeight + 1;
    } else if (m_bText) {
        // Ampersands would count in the extent, so the plain text is measured. On a vertical bar
        // the text runs down, and the same extent goes into the height.
        const int extent = dc->GetTextExtent(LabelWithoutMnemonics()).cx;
        if (horizontal)
            size.cx += extent + 9;
        else
            size.cy += extent + 9;
    }
    return size;
}

void CZYSPToolbarButton::OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal,
                                BOOL customizeMode, BOOL highlighted, BOOL drawBorder, BOOL grayDisabled)
{
    m_bHorz = horizontal;
    FillInterior(dc, rect, highlighted);

    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    const ZYSPToolbarSettings settings = ZYSPReadToolbarSettings();
    const CSize imageSize = images ? images->GetDrawSize() : CSize(0, 0);
    // A user image takes precedence over the tool's own icon. Both callbacks are checked for
    // presence before isUserTool is called.
    const bool userTool = !m_bUserButton && settings.isUserTool && settings.drawUserToolIcon
                          && settings.isUserTool(m_nID);

    CRect inner = rect;
    if (m_bExtraSize) {
        const CSize extra = look->GetButtonExtraSize();
        inner.DeflateRect(extra.cx / 2, extra.cy / 2);
    }

    const bool textBelow = IsTextBelowOn(horizontal);
    const bool sideLabel = m_bText && !m_strText.IsEmpty() && !textBelow;
    const PlainLabel plain = StripMnemonics(m_strText);
    // This length is taken off the image's box, so the image is centred in what the label leaves.
    // A 72 pixel button with a 40 pixel text keeps a box of 26, and a 16 pixel image starts 5
    // pixels in.
    const int sideLabelWidth = sideLabel ? dc->GetTextExtent(plain.text).cx + 6 : 0;

    int boxWidth = inner.Width();
    int boxHeight = inner.Height();
    if (textBelow)
        boxHeight = imageSize.cy + 6;
    else if (horizontal)
        boxWidth -= sideLabelWidth;
    else
        boxHeight -= sideLabelWidth;
    CPoint imageAt(inner.left + (boxWidth - imageSize.cx) / 2, inner.top + (boxHeight - imageSize.cy) / 2);

    // On a vertical bar textX counts from the right edge, not the left.
    int textX = 3;
    int textY = 3;
    if (sideLabel) {
        TEXTMETRICW metrics = {};
        dc->GetTextMetrics(&metrics);
        if (horizontal)
            textY = (boxHeight - metrics.tmHeight - 1) / 2;
        else
            textX = (boxWidth - metrics.tmHeight + 1) / 2;
    }

    const bool checkedOrPressed = (m_nStyle & kCheckedOrPressed) != 0;
    const bool raised = highlighted && !customizeMode && !IsDroppedDown() && look->hotImageShadow
                        && !(m_nStyle & (kCheckedOrPressed | TBBS_DISABLED));
    // Image and label move one pixel right and down together. Since textX is a distance from the
    // right edge on a vertical bar, it shrinks there.
    if (checkedOrPressed && !customizeMode && !look->hotImageShadow) {
        imageAt.Offset(1, 1);
        ++textY;
        textX += horizontal ? 1 : -1;
    }
    const BOOL faded = !highlighted && look->fadeInactiveImages;

    const bool drawsImage = m_bImage && HasImage();
    if (drawsImage && images) {
        if (userTool) {
            settings.drawUserToolIcon(m_nID, dc, CRect(imageAt, imageSize));
        } else {
            // A disabled button that is also pressed keeps its normal image, as does any button in
            // customise mode.
            const BOOL disabledForm = !customizeMode && (m_nStyle & TBBS_DISABLED) && !(m_nStyle & TBBS_PRESSED)
                                      && grayDisabled;
            const int image = GetImage();
            // The unshifted pass must come first: the second image is drawn over it, one pixel up
            // and to the left.
            if (raised) {
                images->Draw(dc, imageAt.x, imageAt.y, image, FALSE, FALSE, FALSE, TRUE, faded);
                images->Draw(dc, imageAt.x - 1, imageAt.y - 1, image, FALSE, disabledForm, FALSE, FALSE, faded);
            } else {
                images->Draw(dc, imageAt.x, imageAt.y, image, FALSE, disabledForm, FALSE, FALSE, faded);
            }
        }
    }

    // A label below the image does not depend on m_bText, just as OnCalculateSize measures it
    // without asking.
    if ((m_bText && !m_strText.IsEmpty()) || textBelow) {
        const ZYSPButtonState state =
            highlighted ? ButtonsIsHighlighted : (checkedOrPressed ? ButtonsIsPressed : ButtonsIsRegular);
        const COLORREF textColor = look->GetToolbarButtonTextColor(this, state);
        ZYSPTextColorScope keep(dc, textColor);
        if (textBelow) {
            textY += imageSize.cy + 3;
            // Centres a field of the measured width. For a 40 pixel text the field is 46, and the
            // 3 taken off at the left still leave 43.
            CRect label((inner.left + inner.right - m_nLabelWidth) / 2 + textX, inner.top + textY,
                        (inner.left + inner.right + m_nLabelWidth) / 2, inner.bottom);
            if (m_bExtraSize)
                label.top += look->GetButtonExtraSize().cy / 2;
            dc->DrawText(m_strText, &label, DT_CENTER | DT_WORDBREAK);
        } else {
            if (drawsImage) {
                if (horizontal)
                    textX += imageSize.cx + 3;
                else
                    textY += imageSize.cy + 3;
            }
            if (horizontal) {
                CRect label(inner.left + textX + 3, inner.top + textY, inner.right, inner.bottom);
                dc->DrawText(m_strText, &label, DT_SINGLELINE);
            } else {
                // The bar has selected its vertical font: the text runs down
                // from the top, its ascent towards the right edge.
                const int top = inner.top + textY + 3;
                CRect label(inner.right - textX, top, inner.right, inner.bottom);
                dc->DrawText(plain.text, &label, DT_SINGLELINE | DT_NOCLIP);
                // The plain text has no prefix for DrawText to underline, so the line is drawn by
                // hand along the letter. If the text before the letter is 12 wide and 18 with it,
                // the line runs from 12 to 18 below the top.
                if (plain.mnemonic >= 0) {
                    CRect before(0, 0, 0, 0);
                    CRect through(0, 0, 0, 0);
                    dc->DrawText(plain.text.Left(plain.mnemonic), &before, DT_SINGLELINE | DT_CALCRECT);
                    dc->DrawText(plain.text.Left(plain.mnemonic + 1), &through, DT_SINGLELINE | DT_CALCRECT);
                    CPen pen;
                    pen.CreatePen(PS_SOLID, 1, textColor);
                    CPen* oldPen = dc->SelectObject(&pen);
                    dc->MoveTo(inner.left + 3, top + before.Width());
                    dc->LineTo(inner.left + 3, top + through.Width());
                    // The old pen goes back before the new one is destroyed; GDI cannot delete a
                    // pen that is still selected.
                    dc->SelectObject(oldPen);
                }
            }
        }
    }

    // The border follows the full rectangle, not the one reduced by the extra size. A checked or
    // pressed button gets its border even when disabled, while a highlight border needs an
    // enabled, determinate button.
    if (!customizeMode && HaveHotBorder() && drawBorder) {
        if (checkedOrPressed)
            look->OnDrawButtonBorder(dc, this, rect, ButtonsIsPressed);
        else if (highlighted && !(m_nStyle & (TBBS_CHECKED | TBBS_DISABLED | TBBS_INDETERMINATE)))
            look->OnDrawButtonBorder(dc, this, rect, ButtonsIsHighlighted);
    }
}

int CZYSPToolbarButton::OnDrawOnCustomizeList(CDC* dc, const CRect& rect, BOOL selected)
{
    const ZYSPToolbarSettings settings = ZYSPReadToolbarSettings();
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    // Only the image: the list draws the text itself.
    const BOOL showText = m_bText;
    // OnDraw reads this member, so it is changed for the call and put back below. A return added
    // in between would leave the button without its label on the bar.
    m_bText = FALSE;

    const int imageWidth = settings.images ? settings.images->GetImageSize().cx : 0;
    // The column is sized by the standard images even for a user image, so the texts of all rows
    // line up.
    const int columnWidth = imageWidth + 6;
    CZYSPToolBarImages* images = m_bUserButton ? settings.userImages : settings.images;

    // A selected row is filled from the end of the image column; OnDraw paints the column's own
    // face.
    CRect fill = rect;
    if (selected && HasImage())
        fill.left += columnWidth;
    const COLORREF textColor = look->OnFillCommandsListBackground(dc, fill, selected);

    if (HasImage()) {
        const CRect column(rect.left, rect.top, rect.left + columnWidth, rect.bottom);
        if (!m_bUserButton && settings.isUserTool && settings.drawUserToolIcon && settings.isUserTool(m_nID)) {
            settings.drawUserToolIcon(m_nID, dc, column);
        } else if (images) {
            CZYSPDrawState state;
            if (images->PrepareDraw(state, 0, 0, look->fadeInactiveImages)) {
                OnDraw(dc, column, images, TRUE, TRUE, selected, TRUE, TRUE);
                images->EndDraw(state);
            }
        }
    }
    m_bText = showText;

    if (m_strText.IsEmpty())
        return columnWidth;
    CRect text = rect;
    text.left = rect.left + imageWidth + 10;
    ZYSPTextColorScope keep(dc, textColor);
    dc->DrawText(m_strText, &text, DT_SINGLELINE | DT_VCENTER);
    // The text's share is capped at the room left in the row.
    return columnWidth + std::min<int>(dc->GetTextExtent(m_strText).cx, text.Width());
}
