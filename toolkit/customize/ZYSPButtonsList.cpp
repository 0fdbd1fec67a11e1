/*
 * Lays out borrowed toolbar buttons in wrapping rows, scrolls them vertically, paints them into a
 * buffer and tracks one selected button. Button rectangles are stored in unscrolled coordinates,
 * and the scroll offset is subtracted only when a button is drawn, hit-tested or invalidated.
 * SetImages fixes the cell size and empties the list, so it has to run before the buttons are
 * added. Mouse, keyboard and focus selections all go through the SelectButton overload that takes
 * a button, which scrolls to it and notifies the parent.
 */
#include "toolkit/customize/ZYSPButtonsList.h"

#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/customize/ZYSPBufferedPaint.h"

#include "classlib/DC.h"

#include <algorithm>

namespace {

constexpr int kHorzMargin = 4;
constexpr int kVertMargin = 5;
constexpr int kButtonGap = 4;
constexpr int kRowGap = 5;

} // namespace

BEGIN_MESSAGE_MAP(CButtonsList, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_ENABLE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CButtonsList::SetImages(CZYSPToolBarImages* images)
{
    m_pImages = images;
    if (images) {
        const CSize image = images->GetImageSize();
        // The cell leaves room around the image: a 16 x 15 image gives a 22 x 22 button.
        m_sizeButton = CSize(image.cx + 6, image.cy + 7);
    }
    // Buttons placed for the former cell size are dropped rather than laid out again.
    RemoveAll();
}

void CButtonsList::AddButton(CZYSPToolbarButton* button)
{
    if (!button)
        return;
    m_Buttons.AddTail(button);
    button->OnChangeParentWnd(this);
    // Does nothing while the list has no window; the first DrawItem then makes up for the missing
    // layout.
    RebuildLocations();
    // A button with a window control of its own is only a picture here, so that control must not
    // take input.
    if (HWND control = button->GetHwnd())
        ::EnableWindow(control, FALSE);
}

void CButtonsList::RemoveAll()
{
    // The buttons must still exist at this point, since each is told that it has lost its parent
    // window. Delete them only after this call.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;)
        static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos))->OnChangeParentWnd(nullptr);
    m_Buttons.RemoveAll();
    m_pSelButton = nullptr;
    m_iScrollOffset = 0;
    m_iScrollTotal = 0;
    // The scroll bar is kept once created, so its range and thumb have to follow the zeroed
    // offset.
    if (m_wndScrollBar.GetSafeHwnd()) {
        m_wndScrollBar.SetScrollRange(0, 0);
        m_wndScrollBar.SetScrollPos(0);
    }
    if (m_hWnd)
        Invalidate();
}

CZYSPToolbarButton* CButtonsList::GetButton(int index) const
{
    POSITION pos = index >= 0 ? m_Buttons.FindIndex(index) : nullptr;
    return pos ? static_cast<CZYSPToolbarButton*>(m_Buttons.GetAt(pos)) : nullptr;
}

BOOL CButtonsList::SelectButton(int image)
{
    // Clearing the selection counts as success and notifies the parent too.
    if (image < 0) {
        SelectButton(static_cast<CZYSPToolbarButton*>(nullptr));
        return TRUE;
    }
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        // If several buttons show the same image, the first one wins. Without a match the current
        // selection stays.
        if (button->GetImage() == image) {
            SelectButton(button);
            return TRUE;
        }
    }
    return FALSE;
}

void CButtonsList::SelectButton(CZYSPToolbarButton* button)
{
    // Both the old and the new button are repainted, because the selection frame moves from one to
    // the other.
    InvalidateButton(m_pSelButton);
    m_pSelButton = button;
    InvalidateButton(m_pSelButton);
    if (button && m_hWnd) {
        // A selection wholly above or below the visible rows is scrolled to,
        // its bottom edge at the bottom of the area.
        const CRect area = GetButtonsArea();
        const CRect shown = ShownRect(button);
        // A partly visible button is left where it is. With an area from 5 to 105, a button at 113
        // to 135 scrolls to 135 - 105 = 30 and then shows at 83 to 105. For a button above the
        // area the result may be negative, which ScrollTo clamps to 0.
        if (shown.bottom <= area.top || shown.top >= area.bottom)
            ScrollTo(button->Rect().bottom - area.bottom);
    }
    // Notification code 0 is BN_CLICKED, so the parent sees an ordinary button click. It is sent
    // synchronously, even when the same button is selected again or the selection comes from code.
    if (CWnd* parent = m_hWnd ? GetParent() : nullptr)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- Layout and scrolling ----

CRect CButtonsList::GetButtonsArea() const
{
    CRect area;
    GetClientRect(&area);
    // The scroll bar's strip is reserved even while there is no bar, so the rows do not wrap
    // differently when one appears.
    area.right -= ::GetSystemMetrics(SM_CXVSCROLL) + 1;
    area.DeflateRect(kHorzMargin, kVertMargin);
    return area;
}

// Fills rows from left to right, then derives the scroll range from the row count. It must run
// again whenever the buttons, the cell size or the window size change.
void CButtonsList::RebuildLocations()
{
    if (!m_hWnd)
        return;
    m_bInited = TRUE;
    const CRect area = GetButtonsArea();
    CClientDC dc(this);
    const int rowStep = m_sizeButton.cy + kRowGap;
    int x = area.left;
    int y = area.top;
    int rows = m_Buttons.IsEmpty() ? 0 : 1;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        int width = button->OnCalculateSize(&dc, m_sizeButton, TRUE).cx;
        // An oversized button is cut to the width of the area and gets a row to itself. A button
        // that starts a row is not wrapped again, so no row stays empty.
        width = std::min(width, area.Width());
        if (x > area.left && x + width > area.right) {
            x = area.left;
            y += rowStep;
            ++rows;
        }
        button->SetRect(CRect(x, y, x + width, y + m_sizeButton.cy));
        x += width + kButtonGap;
    }

    // The last row needs no gap below it, hence the added kRowGap. With 22-pixel buttons the step
    // is 27, and a height of 76 holds (76 + 5) / 27 = 3 rows. A partly visible row does not count.
    m_iScrollPage = rowStep > 0 ? std::max(0, (area.Height() + kRowGap) / rowStep) : 0;
    const int hiddenRows = std::max(0, rows - m_iScrollPage);
    // Five rows with three visible leave two hidden, so the largest offset is 2 * 27 = 54.
    m_iScrollTotal = hiddenRows * rowStep;
    if (hiddenRows > 0 && !m_wndScrollBar.GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        CRect bar(client.right - 1 - ::GetSystemMetrics(SM_CXVSCROLL), client.top + 1, client.right - 1,
                  client.bottom - 1);
        m_wndScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, bar, this, 1);
    }
    if (m_wndScrollBar.GetSafeHwnd()) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = m_iScrollTotal;
        // With a page size of 0 the thumb can reach nMax itself, which is the largest offset; a
        // real page size would stop it earlier.
        info.nPage = 0;
        // The range may have shrunk since the last layout, for example after the window grew.
        m_iScrollOffset = std::clamp(m_iScrollOffset, 0, m_iScrollTotal);
        info.nPos = m_iScrollOffset;
        m_wndScrollBar.SetScrollInfo(&info);
    } else {
        m_iScrollOffset = 0;
    }
    Invalidate();
}

void CButtonsList::ScrollTo(int offset)
{
    // Callers may overshoot at either end; the clamp keeps the offset within 0 and m_iScrollTotal.
    offset = std::clamp(offset, 0, m_iScrollTotal);
    if (offset == m_iScrollOffset)
        return;
    m_iScrollOffset = offset;
    if (m_wndScrollBar.GetSafeHwnd())
        m_wndScrollBar.SetScrollPos(offset);
    // Only the part beside the scroll bar is repainted, as the bar is a child window that draws
    // itself.
    CRect left;
    GetClientRect(&left);
    left.right -= ::GetSystemMetrics(SM_CXVSCROLL) + 1;
    InvalidateRect(&left);
}

void CButtonsList::OnVScroll(UINT code, UINT position, CScrollBar*)
{
    const int rowStep = m_sizeButton.cy + kRowGap;
    int offset = m_iScrollOffset;
    switch (code) {
    case SB_LINEUP: offset -= rowStep; break;
    case SB_LINEDOWN: offset += rowStep; break;
    case SB_PAGEUP: offset -= m_iScrollPage * rowStep; break;
    case SB_PAGEDOWN: offset += m_iScrollPage * rowStep; break;
    // Rounds to the nearest row: with a step of 27, position 40 gives (40 + 13) / 27 * 27 = 27,
    // and position 41 gives 54.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The thumb snaps to whole rows.
        offset = rowStep > 0 ? (static_cast<int>(position) + rowStep / 2) / rowStep * rowStep : 0;
        break;
    case SB_TOP: offset = 0; break;
    case SB_BOTTOM: offset = m_iScrollTotal; break;
    default: return;
    }
    ScrollTo(offset);
}

void CButtonsList::OnSize(UINT type, int cx, int cy)
{
    CButton::OnSize(type, cx, cy);
    RebuildLocations();
}

CRect CButtonsList::ShownRect(const CZYSPToolbarButton* button) const
{
    CRect rect = button ? button->Rect() : CRect();
    rect.OffsetRect(0, -m_iScrollOffset);
    return rect;
}

void CButtonsList::InvalidateButton(CZYSPToolbarButton* button)
{
    if (!button || !m_hWnd)
        return;
    CRect rect = ShownRect(button);
    // The selection frame is drawn one pixel outside the button, so the button's own rectangle
    // would leave traces of it.
    rect.InflateRect(2, 2);
    InvalidateRect(&rect);
}

CZYSPToolbarButton* CButtonsList::HitTest(CPoint point) const
{
    // A row scrolled partly out of the area can reach into the margins, where a press must not hit
    // it.
    if (!GetButtonsArea().PtInRect(point))
        return nullptr;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        if (ShownRect(button).PtInRect(point))
            return button;
    }
    return nullptr;
}

// ---- Painting ----

void CButtonsList::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    if (!m_bInited)
        RebuildLocations();
    CRect client;
    GetClientRect(&client);
    // Paint fills the whole client area, which is why OnEraseBkgnd can skip erasing and avoid
    // flicker.
    ZYSPPaintBuffered(drawItem->hDC, client, [&](HDC target) { Paint(target, client); });
}

void CButtonsList::Paint(HDC target, const CRect& client)
{
    CDC* dc = CDC::FromHandle(target);
    ::FillRect(target, &client, ::GetSysColorBrush(COLOR_BTNFACE));

    const BOOL enabled = IsWindowEnabled();
    CRect clip = client;
    clip.right -= ::GetSystemMetrics(SM_CXVSCROLL) + 1;
    clip.DeflateRect(1, 1);
    // The saved state lets the clip be lifted again before the border is drawn, since the clip
    // excludes the outermost pixels.
    const int saved = ::SaveDC(target);
    dc->IntersectClipRect(&clip);
    CZYSPDrawState state;
    const BOOL prepared = m_pImages && m_pImages->PrepareDraw(state);
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CZYSPToolbarButton*>(m_Buttons.GetNext(pos));
        const CRect shown = ShownRect(button);
        CRect visible;
        if (!visible.IntersectRect(&shown, &clip))
            continue;
        // Style and rectangle are changed only for the duration of OnDraw and then put back, so
        // painting leaves the stored layout and the button's own state untouched.
        const UINT style = button->m_nStyle;
        button->m_nStyle = enabled ? (style & ~TBBS_DISABLED) : (style | TBBS_DISABLED);
        const CRect place = button->Rect();
        button->SetRect(shown);
        button->OnDraw(dc, shown, prepared ? m_pImages : nullptr, TRUE, FALSE, FALSE, FALSE);
        button->SetRect(place);
        button->m_nStyle = style;
        if (button == m_pSelButton && enabled) {
            CRect frame = shown;
            // A focused list shows a sunken edge around the selected button; an unfocused one
            // shows two nested dotted frames.
            if (m_bFocused) {
                frame.InflateRect(1, 1);
                ::DrawEdge(target, &frame, BDR_SUNKENOUTER, BF_RECT);
            } else {
                ::DrawFocusRect(target, &frame);
                frame.InflateRect(1, 1);
                ::DrawFocusRect(target, &frame);
            }
        }
    }
    // EndDraw is paired only with a PrepareDraw that succeeded.
    if (prepared)
        m_pImages->EndDraw(state);
    ::RestoreDC(target, saved);
    CRect border = client;
    ::DrawEdge(target, &border, EDGE_SUNKEN, BF_RECT);
}

// ---- Input ----

void CButtonsList::OnLButtonDown(UINT, CPoint point)
{
    // The focus comes first because OnSetFocus may select the first button. The hit test then has
    // the last word, and a press on empty space clears the selection.
    SetFocus();
    SelectButton(HitTest(point));
}

void CButtonsList::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // The navigation keys below read the head, tail or current position, which would be null in an
    // empty list. The four arrow key codes are contiguous from VK_LEFT to VK_DOWN.
    if (m_Buttons.IsEmpty() && (key == VK_HOME || key == VK_END || (key >= VK_LEFT && key <= VK_DOWN)))
        return;
    auto at = [this](POSITION pos) { return static_cast<CZYSPToolbarButton*>(m_Buttons.GetAt(pos)); };
    POSITION current = m_pSelButton ? m_Buttons.Find(m_pSelButton) : nullptr;
    switch (key) {
    case VK_HOME:
        SelectButton(at(m_Buttons.GetHeadPosition()));
        return;
    case VK_END:
        SelectButton(at(m_Buttons.GetTailPosition()));
        return;
    case VK_LEFT:
    case VK_UP:
        if (!current) {
            SelectButton(at(m_Buttons.GetHeadPosition()));
        } else {
            // GetPrev steps the position and leaves null before the first button, so the selection
            // stops at the ends instead of wrapping. Up and down move by one button, not by one
            // row.
            m_Buttons.GetPrev(current);
            if (current)
                SelectButton(at(current));
        }
        return;
    case VK_RIGHT:
    case VK_DOWN:
        if (!current) {
            SelectButton(at(m_Buttons.GetHeadPosition()));
        } else {
            m_Buttons.GetNext(current);
            if (current)
                SelectButton(at(current));
        }
        return;
    default:
        CButton::OnKeyDown(key, repeat, flags);
    }
}

void CButtonsList::OnSetFocus(CWnd* oldWnd)
{
    CButton::OnSetFocus(oldWnd);
    m_bFocused = TRUE;
    // Gives the arrow keys a starting point; the parent is notified as for a click.
    if (!m_pSelButton && !m_Buttons.IsEmpty())
        SelectButton(static_cast<CZYSPToolbarButton*>(m_Buttons.GetHead()));
    InvalidateButton(m_pSelButton);
}

void CButtonsList::OnKillFocus(CWnd* newWnd)
{
    CButton::OnKillFocus(newWnd);
    m_bFocused = FALSE;
    InvalidateButton(m_pSelButton);
}

void CButtonsList::OnSysColorChange()
{
    CButton::OnSysColorChange();
    if (m_pImages)
        m_pImages->Reload();
    Invalidate();
}

void CButtonsList::OnEnable(BOOL enable)
{
    CButton::OnEnable(enable);
    // Paint takes the buttons' disabled look and the selection frame from the window's enabled
    // state.
    RedrawWindow();
}
