// How a combo-box button measures and paints itself: the flat box in the
// active look on a horizontal bar, a plain button elsewhere, and a small
// combo picture in the customise lists.

#include "ZYSPToolbarComboBoxButton.h"

#include "ZYSPTextColorScope.h"
#include "ZYSPVisualManager.h"

#include "toolkit/docking/ZYSPGlobalData.h"

#include <algorithm>

CSize CZYSPToolbarComboBoxButton::OnCalculateSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    // Compared before the next line overwrites the stored layout, and reduced to true or false
    // first because a BOOL may hold any nonzero value. The field starts as TRUE, so a first
    // vertical layout counts as a turn.
    const BOOL turned = (m_bHorizontalLayout != FALSE) != (horizontal != FALSE);
    m_bHorizontalLayout = horizontal;
    m_nLabelWidth = 0;
    m_nLabelHeight = 0;
    if (m_pWndCombo && m_pWndCombo->GetSafeHwnd() && m_pWndCombo->IsWindowVisible())
        m_pWndCombo->ShowWindow(SW_HIDE);
    // The bar tells a button only when it hides or shows it; the edit
    // window has to follow a change of orientation as well.
    if (turned)
        OnShow(!m_bHidden);
    if (!horizontal)
        return CZYSPToolbarButton::OnCalculateSize(dc, defaultSize, horizontal);

    // DT_CALCRECT only measures: the text wraps at the button width and the rectangle grows
    // downwards. OnDraw uses the stored height to place the label.
    if (m_bTextBelow && !m_strText.IsEmpty()) {
        CRect label(0, 0, m_iWidth, defaultSize.cy);
        dc->DrawText(m_strText, &label, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
        m_nLabelWidth = label.Width();
        m_nLabelHeight = label.Height();
    }
    int height = defaultSize.cy;
    // A hidden window still has a rectangle, so the combo window sets the height in place of the
    // bar's default. With a width of 150, a window 22 high and a label 16 high, the button takes
    // 150 by 38.
    if (m_pWndCombo && m_pWndCombo->GetSafeHwnd()) {
        CRect window;
        m_pWndCombo->GetWindowRect(&window);
        height = window.Height();
    }
    return CSize(m_iWidth, height + m_nLabelHeight);
}

void CZYSPToolbarComboBoxButton::OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal,
                                        BOOL customizeMode, BOOL highlighted, BOOL drawBorder, BOOL grayDisabled)
{
    if (!m_pWndCombo || !m_pWndCombo->GetSafeHwnd() || !horizontal) {
        CZYSPToolbarButton::OnDraw(dc, rect, images, horizontal, customizeMode, highlighted, drawBorder,
                                   grayDisabled);
        return;
    }
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    const BOOL disabled = IsDrawnDisabled();
    const COLORREF textColor =
        look->GetToolbarButtonTextColor(this, highlighted ? ButtonsIsHighlighted : ButtonsIsRegular);
    const BOOL dropped = m_pWndCombo->GetDroppedState();
    const BOOL hot = highlighted || m_bIsHotEdit;

    // The order matters: the fill covers the inside of the box up to its right edge, so the drop
    // button is painted after it. Deflating by 2 keeps the fill off the border.
    look->OnDrawComboBorder(dc, m_rectCombo, disabled, dropped, hot, this);
    CRect inside = m_rectCombo;
    inside.DeflateRect(2, 2);
    if (disabled) {
        dc->FillSolidRect(&inside, zyspGlobalData.buttonFaceColor);
        dc->Draw3dRect(&inside, zyspGlobalData.highlight3dColor, zyspGlobalData.highlight3dColor);
    } else {
        dc->FillSolidRect(&inside, ::GetSysColor(COLOR_WINDOW));
    }
    look->OnDrawComboDropButton(dc, m_rectButton, disabled, dropped, hot, this);

    // An editable combo shows its text in its edit window.
    if (!m_strEdit.IsEmpty() && !m_pWndEdit) {
        CRect text = m_rectCombo;
        text.right = m_rectButton.left;
        text.DeflateRect(2, 2);
        ZYSPTextColorScope keep(dc, textColor);
        // DrawItem is called directly with a structure filled in here. Its state flags stay 0, so
        // the item is announced as neither selected nor focused. With no selection GetCurSel gives
        // -1, which passes through the unsigned itemID and back to -1 for GetItemData.
        if (IsOwnerDrawnCombo()) {
            DRAWITEMSTRUCT item = {};
            item.CtlType = ODT_COMBOBOX;
            item.CtlID = m_nID;
            item.itemID = static_cast<UINT>(m_pWndCombo->GetCurSel());
            item.hwndItem = m_pWndCombo->m_hWnd;
            item.hDC = dc->GetSafeHdc();
            item.rcItem = text;
            item.itemData = m_pWndCombo->GetItemData(static_cast<int>(item.itemID));
            m_pWndCombo->DrawItem(&item);
        } else {
            dc->DrawText(m_strEdit, &text, DT_SINGLELINE | DT_VCENTER);
        }
    }

    if (m_bTextBelow && !m_strText.IsEmpty()) {
        // Centres the label between box and button bottom. With the box ending at 24, the button
        // at 44 and a label 16 high, the top is (24 + 44 - 16) / 2 = 26, leaving 2 above and
        // below.
        CRect label(m_rect.left, (m_rectCombo.bottom + m_rect.bottom - m_nLabelHeight) / 2, m_rect.right,
                    m_rect.bottom);
        ZYSPTextColorScope keep(dc, textColor);
        dc->DrawText(m_strText, &label, DT_CENTER | DT_WORDBREAK);
    }
}

int CZYSPToolbarComboBoxButton::OnDrawOnCustomizeList(CDC* dc, const CRect& rect, BOOL selected)
{
    const int used = CZYSPToolbarButton::OnDrawOnCustomizeList(dc, rect, selected);
    CRect box = rect;
    // The box takes what the base drawing left over, but at least 20. In a row 120 wide with 80
    // used it gets 40; with 110 used it gets 20 and covers the last 10 of the used part.
    box.left = box.right - std::max<int>(rect.Width() - used, 20);
    box.DeflateRect(2, 3);
    dc->FillSolidRect(&box, ::GetSysColor(COLOR_WINDOW));
    dc->Draw3dRect(&box, zyspGlobalData.darkShadow3dColor, zyspGlobalData.highlight3dColor);
    box.DeflateRect(1, 1);
    dc->Draw3dRect(&box, zyspGlobalData.buttonShadowColor, zyspGlobalData.light3dColor);

    CRect arrow = box;
    // Makes the arrow part as wide as the box is high. Its edge colours run light to dark, the
    // reverse of the box, so it looks raised inside a sunken frame.
    arrow.left = arrow.right - arrow.Height();
    arrow.DeflateRect(1, 1);
    dc->FillSolidRect(&arrow, zyspGlobalData.buttonFaceColor);
    dc->Draw3dRect(&arrow, zyspGlobalData.highlight3dColor, zyspGlobalData.darkShadow3dColor);
    // No button is passed, so a look's drop button drawing has to accept null.
    CZYSPVisualManager::GetInstance()->OnDrawComboDropButton(dc, arrow, FALSE, FALSE, FALSE, nullptr);
    return rect.Width();
}
