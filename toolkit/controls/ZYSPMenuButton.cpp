/*
 * Runs a button whose press opens a menu at once instead of clicking on release. Mouse and
 * keyboard both lead to ShowMenu, which blocks while the menu is tracked, stores the chosen item
 * in m_nMenuResult, notifies the parent and then resets the pressed look. Messages that arrive
 * during tracking can reach the button, so m_bMenuIsActive guards against reopening and tells
 * KeepPressedLook when to hold the look.
 */
#include "toolkit/controls/ZYSPMenuButton.h"

#include "toolkit/customize/ZYSPContextMenuManager.h"

#include "toolkit/commandbars/ZYSPMenuImages.h"

IMPLEMENT_DYNCREATE(CZYSPMenuButton, CZYSPButton)

BEGIN_MESSAGE_MAP(CZYSPMenuButton, CZYSPButton)
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {
constexpr int kArrowMargin = 10;
}

CSize CZYSPMenuButton::SizeToContent(BOOL calcOnly)
{
    // The base is asked only to measure, so the window is resized once, with the arrow included.
    CSize size = CZYSPButton::SizeToContent(TRUE);
    size.cx += CZYSPMenuImages::GetMenuImageSize().cx;
    if (!calcOnly && m_hWnd)
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
}

void CZYSPMenuButton::OnDraw(CDC* dc, const CRect& rect, UINT state)
{
    CZYSPMenuImages::InitMenuImages();
    const CSize arrow = CZYSPMenuImages::GetMenuImageSize();
    CRect content = rect;
    content.right -= arrow.cx + kArrowMargin;
    CZYSPButton::OnDraw(dc, content, state);

    CRect strip = rect;
    strip.left = content.right;
    // Centres the arrow in its strip: an arrow 9 wide gets a strip of 19, so it starts (19 - 9) /
    // 2 = 5 from the strip's left edge.
    const CPoint at(strip.left + (strip.Width() - arrow.cx) / 2, strip.top + (strip.Height() - arrow.cy) / 2);
    const int glyph = m_bRightArrow ? CZYSPMenuImages::WideArrowRight : CZYSPMenuImages::WideArrowDown;
    const int tone = (state & ODS_DISABLED) ? CZYSPMenuImages::ImageGray : CZYSPMenuImages::ImageBlack;
    CZYSPMenuImages::DrawMenuImage(dc, glyph, at, tone);
}

void CZYSPMenuButton::ShowMenu()
{
    if (!m_hMenu || m_bMenuIsActive)
        return;
    CRect window;
    GetWindowRect(&window);
    const CPoint anchor = m_bRightArrow ? CPoint(window.right, window.top) : CPoint(window.left, window.bottom);
    if (m_bStayPressed) {
        m_bPushed = TRUE;
        m_bHighlighted = TRUE;
    }
    m_bMenuIsActive = TRUE;
    Invalidate();
    // Painting is forced now because tracking blocks this method until the menu closes.
    UpdateWindow();

    // The toolkit's popup, when asked for, shows the menu as customised.
    const int chosen =
        !m_bOSMenu && g_pContextMenuManager
            ? static_cast<int>(g_pContextMenuManager->TrackPopupMenu(m_hMenu, anchor.x, anchor.y, this))
            : static_cast<int>(::TrackPopupMenu(m_hMenu, TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, anchor.x,
                                                anchor.y, 0, m_hWnd, nullptr));
    // Zero means the menu was dismissed, and m_nMenuResult keeps its earlier value. The result is
    // set before the parent is told, since the parent reads it while handling the command.
    if (chosen != 0) {
        m_nMenuResult = chosen;
        SendCommandToParent();
    }

    m_bPushed = m_bHighlighted = m_bMenuIsActive = FALSE;
    Invalidate();
    UpdateWindow();
    if (m_bCaptured) {
        m_bCaptured = FALSE;
        // Capture is released only if this window still holds it; another window may have taken it
        // meanwhile.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

UINT CZYSPMenuButton::OnGetDlgCode()
{
    // Without this a dialog would use the Down key to move the focus, and OnKeyDown would not see
    // it.
    return DLGC_WANTARROWS;
}

void CZYSPMenuButton::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_SPACE || key == VK_DOWN) {
        ShowMenu();
        return;
    }
    CZYSPButton::OnKeyDown(key, repeat, flags);
}

void CZYSPMenuButton::OnLButtonDown(UINT, CPoint)
{
    SetFocus();
    ShowMenu();
}

bool CZYSPMenuButton::KeepPressedLook()
{
    if (!(m_bMenuIsActive && m_bStayPressed))
        return false;
    // Clears the click and hover tracking but leaves m_bPushed and m_bHighlighted set, as ShowMenu
    // resets those once the menu closes.
    m_bClickedInside = FALSE;
    m_bHover = FALSE;
    if (m_bCaptured) {
        m_bCaptured = FALSE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    return true;
}

void CZYSPMenuButton::OnLButtonUp(UINT flags, CPoint point)
{
    if (!KeepPressedLook())
        CZYSPButton::OnLButtonUp(flags, point);
}

void CZYSPMenuButton::OnKillFocus(CWnd* newFocus)
{
    if (KeepPressedLook()) {
        // Goes straight to CButton, skipping the CZYSPButton handling so that the held look stays
        // under ShowMenu's control.
        CButton::OnKillFocus(newFocus);
        return;
    }
    CZYSPButton::OnKillFocus(newFocus);
}
