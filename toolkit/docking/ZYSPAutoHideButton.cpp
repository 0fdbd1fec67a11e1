/*
 * Measures, draws and operates the button of one auto-hidden pane. GetTextSize feeds GetSize, and
 * GetSize gives the rectangle that OnDraw fills, frames and then populates with icon and title.
 * The alignment decides the direction: on a top or bottom strip the length runs horizontally,
 * otherwise vertically with the vertical font. The title's length drops to zero while the toolbar
 * is not the active one of its group, so a change of that state changes the button's size. Sliding
 * and leaving auto-hide mode are passed on to the pane.
 */
#include "ZYSPAutoHideButton.h"

#include "ZYSPAutoHideToolBar.h"
#include "ZYSPDockingControlBar.h"
#include "ZYSPGlobalData.h"
#include "ZYSPGlobalUtils.h"

#include "classlib/DC.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZYSPAutoHideButton, CObject)

namespace {

// The margin plus the border on both sides.
constexpr int kFrameExtent = CZYSPAutoHideButton::m_nMarginSize + 2 * CZYSPAutoHideButton::m_nBorderSize;

} // namespace

BOOL CZYSPAutoHideButton::Create(CZYSPAutoHideToolBar* toolBar, CZYSPDockingControlBar* pane, DWORD alignment)
{
    // GetSize below depends on all three members, so they are set before it is called.
    m_pParentBar = toolBar;
    m_pAutoHideWindow = pane;
    m_dwAlignment = alignment & CBRS_ALIGN_ANY;
    if (pane)
        pane->SetAutoHideParents(toolBar, this);
    const CSize size = GetSize();
    m_rect = CRect(0, 0, size.cx, size.cy);
    m_bVisible = TRUE;
    return TRUE;
}

BOOL CZYSPAutoHideButton::ShowButton(BOOL show)
{
    m_bVisible = show;
    return m_bVisible;
}

CRect CZYSPAutoHideButton::BorderFor(DWORD alignment)
{
    // A top strip's button is open at its top; the others are that border
    // turned toward their own edge.
    CRect border(m_nBorderSize, 0, m_nBorderSize, m_nBorderSize);
    // The rectangle holds four thicknesses, not a position: (1, 0, 1, 1) for a top strip, which
    // the default case returns unturned.
    switch (alignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT:
        CZYSPGlobalUtils::FlipRect(border, -90);
        break;
    case CBRS_ALIGN_RIGHT:
        CZYSPGlobalUtils::FlipRect(border, 90);
        break;
    case CBRS_ALIGN_BOTTOM:
        CZYSPGlobalUtils::FlipRect(border, 180);
        break;
    default:
        break;
    }
    return border;
}

CSize CZYSPAutoHideButton::GetTextSize() const
{
    if (!m_pAutoHideWindow || !m_pAutoHideWindow->GetSafeHwnd())
        return CSize(0, 0);
    CString title;
    m_pAutoHideWindow->GetWindowText(title);
    CWindowDC dc(nullptr);
    // The fonts are shared globals, so the old one is selected back before the DC goes.
    CFont* old = dc.SelectObject(IsHorizontal() ? &zyspGlobalData.regularFont : &zyspGlobalData.verticalFont);
    CSize size = title.IsEmpty() ? CSize(0, 0) : dc.GetTextExtent(title);
    dc.SelectObject(old);
    // A fixed thickness whatever the title, so that buttons line up.
    size.cy = IsHorizontal() ? zyspGlobalData.textHeightHorizontal : zyspGlobalData.textHeightVertical;
    // Only the length shrinks; cy is kept, so the button's thickness does not jump as the active
    // state moves through a group.
    if (m_pParentBar && !m_pParentBar->IsActiveInGroup())
        size.cx = 0;
    return size;
}

CSize CZYSPAutoHideButton::GetSize() const
{
    const CSize text = GetTextSize();
    const HICON icon = m_pAutoHideWindow ? m_pAutoHideWindow->GetBarIcon(FALSE) : nullptr;
    const CSize iconSize = icon ? CSize(zyspGlobalData.smallIconSize) : CSize(0, 0);
    const BOOL horizontal = IsHorizontal();
    // Lengths along the strip for a 16 by 16 icon: with a title 50 long, 4 + 50 + (10 + 16) + 16 =
    // 96; with the icon alone, 4 + 0 + 3 + 16 = 23; with neither icon nor title length, 4 + 0 + 22
    // + 0 = 26. Beside a title the icon's extent counts twice, which leaves room after the text.
    int gap = 0;
    if (icon && text.cx > 0)
        gap = m_nTextMargin + (horizontal ? iconSize.cx : iconSize.cy);
    else if (icon)
        gap = m_nMarginSize + 1;
    else
        gap = m_nMarginSize + m_nTextSizeNoIcon;
    if (horizontal)
        return CSize(kFrameExtent + text.cx + gap + iconSize.cx, kFrameExtent + std::max<int>(iconSize.cy, text.cy));
    // The text size is (length, thickness) in both orientations, so here its cy competes with the
    // icon's width and its cx adds to the height.
    return CSize(kFrameExtent + std::max<int>(iconSize.cx, text.cy), kFrameExtent + iconSize.cy + text.cx + gap);
}

void CZYSPAutoHideButton::OnFillBackground(CDC* dc, CRect rect)
{
    dc->FillRect(&rect, &zyspGlobalData.faceBrush);
}

void CZYSPAutoHideButton::OnDrawBorder(CDC* dc, CRect rect, int left, int top, int right, int bottom)
{
    const COLORREF shadow = zyspGlobalData.buttonShadowColor;
    // The side strips take the full height and the top and bottom ones the full width; a shared
    // corner is painted twice in the same colour.
    if (left > 0)
        dc->FillSolidRect(rect.left, rect.top, left, rect.Height(), shadow);
    if (top > 0)
        dc->FillSolidRect(rect.left, rect.top, rect.Width(), top, shadow);
    if (right > 0)
        dc->FillSolidRect(rect.right - right, rect.top, right, rect.Height(), shadow);
    if (bottom > 0)
        dc->FillSolidRect(rect.left, rect.bottom - bottom, rect.Width(), bottom, shadow);
}

void CZYSPAutoHideButton::OnDraw(CDC* dc)
{
    // Measured anew because the title or the active state may have changed since the last drawing.
    // The toolbar's hit test reads m_rect, so it must match what is drawn here.
    const CSize size = GetSize();
    m_rect = CRect(0, 0, size.cx, size.cy);
    CRect rect = m_rect;
    OnFillBackground(dc, rect);
    const CRect border = BorderFor(m_dwAlignment);
    OnDrawBorder(dc, rect, border.left, border.top, border.right, border.bottom);
    rect.DeflateRect(border.left, border.top, border.right, border.bottom);
    if (!m_pAutoHideWindow)
        return;
    rect.DeflateRect(m_nMarginSize, m_nMarginSize);

    const BOOL horizontal = IsHorizontal();
    const HICON icon = m_pAutoHideWindow->GetBarIcon(FALSE);
    const CSize iconSize(zyspGlobalData.smallIconSize);
    CRect text = rect;
    if (icon) {
        if (horizontal) {
            ::DrawIconEx(dc->GetSafeHdc(), rect.left, rect.top + (rect.Height() - iconSize.cy) / 2, icon, iconSize.cx,
                         iconSize.cy, 0, nullptr, DI_NORMAL);
            // With a 16 wide icon on a top strip the content starts at 1 + 2 = 3, the icon ends at
            // 19 and the title begins at 29.
            text.left += iconSize.cx + m_nTextMargin;
        } else {
            ::DrawIconEx(dc->GetSafeHdc(), rect.left + (rect.Width() - iconSize.cx) / 2, rect.top, icon, iconSize.cx,
                         iconSize.cy, 0, nullptr, DI_NORMAL);
            text.top += iconSize.cy + m_nTextMargin;
        }
    } else if (horizontal) {
        text.left += m_nMarginSize;
    } else {
        text.top += m_nMarginSize;
    }

    CString title;
    m_pAutoHideWindow->GetWindowText(title);
    const BOOL active = m_pParentBar && m_pParentBar->IsActiveInGroup();
    // For an inactive pane the icon stands alone; without an icon the title is drawn even then.
    if (title.IsEmpty() || (!active && icon))
        return;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(zyspGlobalData.buttonTextColor);
    if (horizontal) {
        CFont* old = dc->SelectObject(&zyspGlobalData.regularFont);
        dc->DrawText(title, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        dc->SelectObject(old);
    } else {
        CFont* old = dc->SelectObject(&zyspGlobalData.verticalFont);
        // The downward text line hangs from its left edge: centre it across.
        text.left = text.right - (text.right - zyspGlobalData.textHeightVertical - text.left + 1) / 2;
        text.top += m_nTextMargin;
        // With 20 across and a text height of 14, left was put (20 - 14 + 1) / 2 = 3 before right.
        // The glyphs need more than those 3 pixels, hence DT_NOCLIP.
        dc->DrawText(title, &text, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
        dc->SelectObject(old);
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
}

void CZYSPAutoHideButton::ShowAttachedWindow(BOOL show)
{
    if (!m_pAutoHideWindow || !m_pAutoHideWindow->GetSafeHwnd())
        return;
    // The pane's own WS_VISIBLE bit decides, so a repeated call does not slide it again but still
    // passes the active state to the toolbar.
    const BOOL visible = (m_pAutoHideWindow->GetStyle() & WS_VISIBLE) != 0;
    if (show && !visible)
        m_pAutoHideWindow->Slide(TRUE, TRUE);
    else if (!show && visible)
        m_pAutoHideWindow->Slide(FALSE, TRUE);
    if (m_pParentBar)
        m_pParentBar->SetActiveInGroup(show);
}

void CZYSPAutoHideButton::UnsetAutoHideMode(CZYSPDockingControlBar* tabbedBar)
{
    // Leaving can delete this button through the toolbar's RemoveAutoHideWindow, so nothing here
    // touches it after the call.
    if (m_pAutoHideWindow)
        m_pAutoHideWindow->UnsetAutoHideMode(tabbedBar);
}
