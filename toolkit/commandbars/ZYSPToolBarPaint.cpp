// The toolbar's painting: everything goes through one off-screen bitmap of
// the client size, and each strip is prepared once per change of strip.

#include "ZYSPToolBar.h"

#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include <commctrl.h>

namespace {

bool HasImages(const CZYSPToolBarImages& strip)
{
    return strip.GetCount() > 0;
}

// The strip that is prepared for drawing at the moment; switching ends the
// drawing with the previous one.
class CPreparedStrip {
public:
    // Image size and fading stay the same for the object's lifetime, so strips can change between
    // buttons but these cannot.
    CPreparedStrip(CSize imageSize, BOOL faded) : m_imageSize(imageSize), m_faded(faded) {}
    ~CPreparedStrip() { End(); }

    // Null when strip is null or cannot be prepared.
    CZYSPToolBarImages* Use(CZYSPToolBarImages* strip)
    {
        // Neighbouring buttons mostly share a strip, and asking for the prepared one again costs
        // nothing. A strip whose preparation failed is tried again, since m_prepared is then
        // false.
        if (strip == m_strip && m_prepared)
            return m_strip;
        End();
        m_strip = strip;
        if (strip)
            m_prepared = strip->PrepareDraw(m_state, m_imageSize.cx, m_imageSize.cy, m_faded) != FALSE;
        return m_prepared ? m_strip : nullptr;
    }
    void End()
    {
        // EndDraw needs the same state that PrepareDraw filled, so the state is reset only
        // afterwards.
        if (m_prepared)
            m_strip->EndDraw(m_state);
        m_prepared = false;
        m_state = CZYSPDrawState();
    }

private:
    CSize m_imageSize;
    BOOL m_faded;
    CZYSPToolBarImages* m_strip = nullptr;   // not owned
    bool m_prepared = false;
    CZYSPDrawState m_state;
};

} // namespace

void CZYSPToolBar::DrawSeparator(CDC* dc, const CRect& rect, BOOL horizontal)
{
    CZYSPVisualManager::GetInstance()->OnDrawSeparator(dc, this, rect, horizontal);
}

// Skips buttons that are hidden or outside the clip region. images may be null, for a button
// without an image or a strip that could not be prepared.
void CZYSPToolBar::DrawButton(CDC* dc, CZYSPToolbarButton* button, CZYSPToolBarImages* images, BOOL highlight,
                              BOOL drawDisabled)
{
    const CRect rect = button->Rect();
    if (button->m_bHidden || !dc->RectVisible(&rect))
        return;
    // The customize look needs ordinary customize mode and an unlocked bar; a locked bar keeps its
    // normal look.
    const BOOL customizeLook = s_bCustomizeMode && !s_bAltCustomizeMode && !m_bLocked;
    // Greying is turned off for an image from a disabled strip, which is a separate set of images
    // for that state.
    button->OnDraw(dc, rect, images, IsHorizontal(), customizeLook, highlight, m_bDrawBorders,
                   m_bGrayDisabledButtons && !drawDisabled);
}

// Paints in layers: background, buttons, selection frame, drag marker, then one copy to the
// target. Button rectangles come from the last AdjustLocations; nothing is laid out here.
void CZYSPToolBar::DoPaint(CDC* dc)
{
    CRect clip;
    dc->GetClipBox(&clip);
    CRect client;
    GetClientRect(&client);

    CDC memoryDC;
    CBitmap memoryBitmap;
    CDC* paintDC = dc;
    HGDIOBJ oldBitmap = nullptr;
    // The bitmap is made from dc, because a new memory DC holds a monochrome one. If either object
    // cannot be created, painting goes straight to dc.
    if (memoryDC.CreateCompatibleDC(dc)
        && memoryBitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height())) {
        oldBitmap = ::SelectObject(memoryDC.GetSafeHdc(), memoryBitmap.GetSafeHandle());
        paintDC = &memoryDC;
    }

    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    if (GetStyle() & TBSTYLE_TRANSPARENT)
        m_Impl.DrawParentBackground(paintDC);
    else
        look->OnFillBarBackground(paintDC, this, client, clip);
    OnFillBackground(paintDC);
    paintDC->SetTextColor(zyspGlobalData.buttonTextColor);
    paintDC->SetBkMode(TRANSPARENT);

    const BOOL large = s_bLargeIcons && m_bLargeIconsAreEnbaled && !m_bMenuMode;
    auto choose = [this, large](ZYSPToolBarStrip largeStrip, ZYSPToolBarStrip smallStrip) {
        // A large strip without images falls back to the small one, for each kind of strip on its
        // own.
        return large && HasImages(StripOf(largeStrip)) ? &StripOf(largeStrip) : &StripOf(smallStrip);
    };
    CZYSPToolBarImages* normal = choose(ZYSPStripLargeNormal, ZYSPStripNormal);
    CZYSPToolBarImages* cold = choose(ZYSPStripLargeCold, ZYSPStripCold);
    CZYSPToolBarImages* disabled = choose(ZYSPStripLargeDisabled, ZYSPStripDisabled);
    CZYSPToolBarImages* menu = &StripOf(ZYSPStripMenu);
    CZYSPToolBarImages* menuDisabled = &StripOf(ZYSPStripMenuDisabled);
    if (normal->GetTransparentColor() != zyspGlobalData.buttonFaceColor)
        normal->SetTransparentColor(zyspGlobalData.buttonFaceColor);

    const BOOL horizontal = IsHorizontal();
    HGDIOBJ oldFont = ::SelectObject(paintDC->GetSafeHdc(), horizontal ? zyspGlobalData.regularFont.GetSafeHandle()
                                                                         : zyspGlobalData.verticalFont.GetSafeHandle());
    // The fade flag belongs to the shared visual manager, so it is saved here and put back after
    // the buttons are drawn.
    const BOOL savedFade = look->fadeInactiveImages;
    const CSize imageSize = m_bMenuMode ? GetMenuItemImageSize() : GetImageSize();
    {
        // The inner scope ends the last strip's drawing before the fade flag is restored and the
        // bitmap copied.
        CPreparedStrip prepared(imageSize, savedFade);
        // With a cold strip, inactive buttons have images of their own, so fading is switched off
        // while the buttons are drawn.
        if (HasImages(*cold))
            look->fadeInactiveImages = FALSE;
        // A bar without any images (text or user-image buttons only) still
        // paints; only a strip with images that cannot be prepared stops it.
        if (!HasImages(*normal) || prepared.Use(normal)) {
            int index = 0;
            // The index advances in the loop header, so separators and buttons outside the clip
            // are counted too and it still matches m_iHighlighted and m_iButtonCapture.
            for (POSITION pos = m_Buttons.GetHeadPosition(); pos; ++index) {
                auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
                if (button->m_nStyle & TBBS_SEPARATOR) {
                    CRect rect;
                    // The display rectangle differs from the button's own for a separator that
                    // ends a row, so clipping has to test this one.
                    GetButtonDisplayRect(button, rect, horizontal);
                    CRect visible;
                    if (!button->m_bHidden && visible.IntersectRect(&rect, &clip))
                        DrawSeparator(paintDC, rect, horizontal && !button->m_bWrap);
                    continue;
                }
                CRect visible;
                const CRect rect = button->Rect();
                if (!visible.IntersectRect(&rect, &clip))
                    continue;

                // In customize mode disabled buttons take the images of enabled ones.
                const BOOL isDisabled = (button->m_nStyle & TBBS_DISABLED) && !s_bCustomizeMode;
                BOOL highlight = FALSE;
                // An unlocked bar in customize mode highlights nothing. Otherwise, outside menu
                // mode, a captured button takes the highlight from the others: with 5 captured and
                // the highlight on 3, only 5 shows it.
                if (!(s_bCustomizeMode && !m_bLocked)) {
                    if (m_bMenuMode)
                        highlight = index == m_iHighlighted;
                    else
                        highlight = (index == m_iHighlighted && (m_iButtonCapture == -1 || m_iButtonCapture == index))
                                    || index == m_iButtonCapture;
                }

                CZYSPToolBarImages* strip = normal;
                BOOL fromDisabledStrip = FALSE;
                // User buttons draw from the shared user images, whatever their state; a negative
                // image index means no strip at all.
                if (button->m_bUserButton) {
                    strip = button->GetImage() >= 0 ? s_pUserImages : nullptr;
                } else if (m_bMenuMode) {
                    // The order is the disabled menu strip, the plain menu strip, the toolbar's
                    // disabled strip, and last the normal one. fromDisabledStrip is set only for
                    // the two disabled strips, so the others can still be greyed in DrawButton.
                    if (isDisabled) {
                        if (HasImages(*menuDisabled)) {
                            strip = menuDisabled;
                            fromDisabledStrip = TRUE;
                        } else if (HasImages(*menu)) {
                            strip = menu;
                        } else if (HasImages(*disabled)) {
                            strip = disabled;
                            fromDisabledStrip = TRUE;
                        }
                    } else if (HasImages(*menu)) {
                        strip = menu;
                    }
                } else if (isDisabled) {
                    if (HasImages(*disabled)) {
                        strip = disabled;
                        fromDisabledStrip = TRUE;
                    }
                } else if (!highlight && !(button->m_nStyle & TBBS_PRESSED) && !button->IsDroppedDown()
                           && HasImages(*cold)) {
                    // Cold images are for buttons at rest: enabled, not highlighted, not pressed
                    // and not dropped down.
                    strip = cold;
                }
                DrawButton(paintDC, button, prepared.Use(strip), highlight, fromDisabledStrip);
            }

            // The result may be null, so it is tested before use below.
            CZYSPToolbarButton* selected = GetButton(m_iSelected);
            if (s_bCustomizeMode && s_pSelToolbar == this && !m_bLocked && selected && selected->CanBeStored()) {
                CRect frame = selected->Rect();
                // A button with its own window gets a frame one pixel higher at top and bottom.
                if (selected->GetHwnd())
                    frame.InflateRect(0, 1);
                const COLORREF color = paintDC->GetTextColor();
                paintDC->Draw3dRect(&frame, color, color);
                // The second rectangle inside the first makes the frame two pixels thick.
                frame.DeflateRect(1, 1);
                paintDC->Draw3dRect(&frame, color, color);
            }
        }
    }
    look->fadeInactiveImages = savedFade;
    ::SelectObject(paintDC->GetSafeHdc(), oldFont);
    // Drawn after the buttons, so that the marker lies on top of them.
    if (!m_rectDrag.IsRectEmpty())
        DrawDragMarker(paintDC, m_rectDrag);

    // Only the clip area is copied. The old bitmap then goes back into the memory DC, because
    // memoryBitmap is destroyed before memoryDC and a bitmap still selected cannot be deleted.
    if (paintDC != dc) {
        dc->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memoryDC, clip.left, clip.top, SRCCOPY);
        ::SelectObject(memoryDC.GetSafeHdc(), oldBitmap);
    }
}
