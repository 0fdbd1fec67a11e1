// The popup's painting: the menu with its border, shadow, side band, tear-off
// strip and scroll buttons, the animation frames, the shadow kept in step
// with the windows under it, and scrolling.

#include "toolkit/menus/ZYSPPopupMenu.h"

#include "toolkit/commandbars/ZYSPDrawManager.h"
#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/frames/ZYSPToolkitFrame.h"
#include "toolkit/menus/ZYSPPopupShadow.h"

#include <ctime>

namespace {

long TickMs()
{
    return static_cast<long>(std::clock() * 1000L / CLOCKS_PER_SEC);
}

// The window whose pixels lie under the shadow.
CWnd* TopLevelUnder(const CWnd& popup)
{
    // The owner of a popup may itself sit inside a larger window, so the climb goes on to the root
    // of its parent chain. The result is null for a popup without an owner, and callers must test
    // for it.
    HWND owner = ::GetWindow(popup.GetSafeHwnd(), GW_OWNER);
    HWND top = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    return top ? CWnd::FromHandle(top) : nullptr;
}

} // namespace

// Reports the background as erased without filling anything, since DrawMenu and the animation
// frames bring their own background. A fill here would flash between paints and wipe the screen
// pixels that the shadow strips show.
BOOL CZYSPPopupMenu::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// Paints the menu directly once the animation is over or while customizing. Before that it builds
// the animation's images on the first paint that succeeds and lets m_animation paint its current
// frame from them.
void CZYSPPopupMenu::OnPaint()
{
    // The paint DC comes first on purpose: it validates the update region, so even the early
    // return below does not leave Windows sending WM_PAINT without end.
    CPaintDC dc(this);
    if (m_animation.IsFinished() || CZYSPToolBar::IsCustomizeMode()) {
        DrawMenu(&dc);
        return;
    }
    if (!m_animation.IsCaptured()) {
        CRect window;
        GetWindowRect(&window);
        HDC screen = ::GetDC(nullptr);
        HDC under = ::CreateCompatibleDC(screen);
        // The popup may already cover the screen here, so the copy made by CaptureScreenUnder is
        // preferred. That bitmap is window-sized and is read from (0, 0), while the live screen,
        // the fallback, is read from the window's top-left corner. A non-null old tells which of
        // the two is in use.
        HGDIOBJ old = under && m_bmpScreenUnder.GetSafeHandle() ? ::SelectObject(under, m_bmpScreenUnder.GetSafeHandle())
                                                                : nullptr;
        const bool captured =
            m_animation.Capture(old ? under : screen, old ? CPoint(0, 0) : window.TopLeft(), window.Size(),
                                ScreenBitsPerPixel(), [this](CDC& image) { DrawFinishedMenu(image); });
        if (old)
            ::SelectObject(under, old);
        if (under)
            ::DeleteDC(under);
        ::ReleaseDC(nullptr, screen);
        if (!captured)
            return;   // the next paint tries again
    }
    m_animation.Paint(dc.GetSafeHdc());
}

void CZYSPPopupMenu::DrawFinishedMenu(CDC& dc)
{
    DrawMenu(&dc);
    CRect bar;
    // The bar's screen rectangle becomes client coordinates, which are also the image's
    // coordinates. The origin has to move before the clip is set, because the clip is given in the
    // shifted coordinates: for a bar at (2, 30), its own (0, 0) then lands on image pixel (2, 30),
    // and rows outside the bar's rectangle are cut off.
    m_wndMenuBar.GetWindowRect(&bar);
    ScreenToClient(&bar);
    // The bar is hidden while the animation runs: it paints into the image.
    const int saved = dc.SaveDC();
    ::SetViewportOrgEx(dc.GetSafeHdc(), bar.left, bar.top, nullptr);
    ::IntersectClipRect(dc.GetSafeHdc(), 0, 0, bar.Width(), bar.Height());
    m_wndMenuBar.DoPaint(&dc);
    // Undoes both the shifted origin and the clip, so the caller gets the DC back as it was.
    dc.RestoreDC(saved);
}

// Works from the outside in, shrinking rect on the way: first the shadow depth comes off the right
// and bottom, then 2 pixels of border off each side. With a client area of 210 by 310 and a depth
// of 5, the border is drawn around 205 by 305 and the side band gets what lies inside 201 by 301.
// pDC may be the window or an animation image.
void CZYSPPopupMenu::DrawMenu(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    const BOOL customizing = CZYSPToolBar::IsCustomizeMode();
    // In customize mode no shadow is drawn and no room is set aside for one. HitTest and
    // RecalcScrollButtons make the same exception, and the three must agree or the parts shift
    // against each other.
    if (!customizing && m_iShadowSize > 0) {
        const int depth = m_iShadowSize;
        // The first shadow darkens what lay under the window, not the
        // window's own pixels.
        if (!m_bmpShadowRight.GetSafeHandle() && m_bmpScreenUnder.GetSafeHandle()) {
            HDC under = ::CreateCompatibleDC(pDC->GetSafeHdc());
            HGDIOBJ old = ::SelectObject(under, m_bmpScreenUnder.GetSafeHandle());
            ::BitBlt(pDC->GetSafeHdc(), rect.right - depth, 0, depth, rect.bottom, under, rect.right - depth, 0, SRCCOPY);
            ::BitBlt(pDC->GetSafeHdc(), 0, rect.bottom - depth, rect.right, depth, under, 0, rect.bottom - depth,
                     SRCCOPY);
            ::SelectObject(under, old);
            ::DeleteDC(under);
        }
        CZYSPDrawManager draw(*pDC);
        rect.right -= depth;
        rect.bottom -= depth;
        // The two strip bitmaps go in by address because they are kept between paints. While they
        // exist, the copy above is skipped; UpdateShadow deletes them to make the next paint start
        // again from m_bmpScreenUnder.
        draw.DrawShadow(rect, depth, 100, 65, &m_bmpShadowBottom, &m_bmpShadowRight);
    }
    CZYSPVisualManager::GetInstance()->OnDrawMenuBorder(pDC, this, rect);
    rect.DeflateRect(2, 2);

    if (m_iLogoWidth > 0) {
        // HitTest passes the same width, the band plus 2, so a change here has to be made there
        // too.
        const CRect band = ZYSPSideBandRect(rect, m_iLogoWidth + 2, m_nLogoLocation);
        if (CZYSPToolkitFrame* frame = ZYSPToolkitFrameOf(GetMenuFrame()))
            frame->OnDrawMenuLogo(pDC, this, band);
    }
    // For the tear-off strip and both scroll buttons an empty rectangle means that the part is
    // absent; there is no separate flag.
    if (!m_rectTearOffCaption.IsRectEmpty())
        CZYSPVisualManager::GetInstance()->OnDrawTearOffCaption(pDC, m_rectTearOffCaption, m_bIsTearOffCaptionActive);
    if (!m_rectScrollUp.IsRectEmpty())
        DrawScrollButton(pDC, m_rectScrollUp, CZYSPMenuImages::ArrowUp, m_iScrollMode < 0);
    if (!m_rectScrollDn.IsRectEmpty())
        DrawScrollButton(pDC, m_rectScrollDn, CZYSPMenuImages::ArrowDown, m_iScrollMode > 0);
    // This is also reached when the menu is drawn into an animation image, so IsPainted can be
    // TRUE before the finished menu stands on the screen.
    m_bShown = TRUE;
}

// Copies the screen into a bitmap of the window's size, addressed relative to the window's corner.
// It has to run after the window has its place and before it is shown, or the popup would copy
// itself.
void CZYSPPopupMenu::CaptureScreenUnder()
{
    // The old copy goes before the early return, so a popup that moved or needs no copy is not
    // left with a stale one.
    m_bmpScreenUnder.DeleteObject();
    CRect window;
    GetWindowRect(&window);
    if (window.IsRectEmpty() || (m_iShadowSize <= 0 && m_animation.IsFinished()))
        return;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, window.Width(), window.Height());
    if (memory && bitmap) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        if (m_animation.IsFinished()) {
            // Only the shadow needs the screen: reading it back is slow.
            CRect right, bottom;
            // Strips are in screen coordinates and the bitmap in window coordinates. With the
            // window's left edge at 100, a strip starting at 305 goes to column 205. The rest of
            // the bitmap stays unset, which is enough as long as only the shadow reads it.
            ZYSPShadowStrips(window, m_iShadowSize, right, bottom);
            for (const CRect& strip : {right, bottom})
                ::BitBlt(memory, strip.left - window.left, strip.top - window.top, strip.Width(), strip.Height(),
                         screen, strip.left, strip.top, SRCCOPY);
        } else {
            ::BitBlt(memory, 0, 0, window.Width(), window.Height(), screen, window.left, window.top, SRCCOPY);
        }
        ::SelectObject(memory, old);
        // The member owns the bitmap from here on. Only when there was no memory DC to fill it
        // does the handle have to be deleted by hand.
        m_bmpScreenUnder.Attach(bitmap);
    } else if (bitmap) {
        ::DeleteObject(bitmap);
    }
    if (memory)
        ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
}

void CZYSPPopupMenu::DrawScrollButton(CDC* pDC, CRect rect, int image, BOOL highlighted)
{
    CRect face = rect;
    // RecalcScrollButtons leaves a gap of 2 pixels above each button. The face covers it too,
    // since nothing is erased beforehand.
    face.top -= 2;
    ::FillRect(pDC->GetSafeHdc(), &face, ::GetSysColorBrush(COLOR_BTNFACE));
    const CSize glyph = CZYSPMenuImages::GetMenuImageSize();
    // Centres the glyph in the button proper, without the gap. In a button 100 wide, a glyph 9
    // wide starts 45 pixels from the left, the odd pixel going to the right.
    const CPoint topLeft(rect.left + (rect.Width() - glyph.cx) / 2, rect.top + (rect.Height() - glyph.cy) / 2);
    CZYSPMenuImages::DrawMenuImage(pDC, image, topLeft, CZYSPMenuImages::ImageBlack);
    if (highlighted)
        pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
}

// ---- Shadow ----

void CZYSPPopupMenu::CheckShadow(BOOL bNoResize)
{
    // Keeps the shadow only when the menu and its shadow fit inside the top-level window below,
    // the one UpdateShadow later reads pixels from. Position and menu size must be set before the
    // call, as the test uses the members and not the window's rectangle.
    if (m_iShadowSize <= 0 || !::IsWindow(m_hWnd))
        return;
    CWnd* top = TopLevelUnder(*this);
    CRect topRect;
    const CRect menu(m_iLeft, m_iTop, m_iLeft + m_nMenuWidth, m_iTop + m_nMenuHeight);
    if (top)
        top->GetWindowRect(&topRect);
    if (top && ZYSPShadowFitsInside(menu, m_iShadowSize, topRect)) {
        top->UpdateWindow();   // the shadow is taken from its finished pixels
        return;
    }
    // Without a suitable window below, the shadow is given up for good: the popup and the
    // animation both get depth 0, and the window shrinks to the bare menu. With bNoResize its size
    // is left to the caller.
    m_iShadowSize = 0;
    m_animation.SetShadowDepth(0);
    if (!bNoResize)
        SetWindowPos(nullptr, 0, 0, m_nMenuWidth, m_nMenuHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Takes the shadow off, lets the window below repaint the uncovered strips, copies them and puts
// the shadow back. A changed rectangle that touches neither strip ends the work early.
void CZYSPPopupMenu::UpdateShadow(LPCRECT rectChanged)
{
    if (m_iShadowSize <= 0 || !::IsWindow(m_hWnd) || CZYSPToolBar::IsCustomizeMode())
        return;
    CRect window;
    GetWindowRect(&window);
    CRect right, bottom;
    ZYSPShadowStrips(window, m_iShadowSize, right, bottom);
    CRect overlap;
    if (rectChanged && !overlap.IntersectRect(&right, rectChanged) && !overlap.IntersectRect(&bottom, rectChanged))
        return;

    const int depth = m_iShadowSize;
    m_bmpShadowRight.DeleteObject();
    m_bmpShadowBottom.DeleteObject();
    // The depth is 0 while the window is resized and the one below repaints. A nested call
    // arriving through either of them then stops at the first test instead of starting the same
    // work again.
    m_iShadowSize = 0;
    SetWindowPos(nullptr, 0, 0, window.Width() - depth, window.Height() - depth,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    CWnd* top = TopLevelUnder(*this);
    CRect topRect;
    if (top) {
        top->GetWindowRect(&topRect);
        for (const CRect& strip : {right, bottom}) {
            CRect inTop = strip;
            top->ScreenToClient(&inTop);
            // RDW_UPDATENOW makes the window and its children paint before the call returns, so
            // the copy below finds finished pixels.
            top->RedrawWindow(&inTop, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
        }
    }
    // The popup is narrower now: what lay under the strips is uncovered. It
    // is read from the window under, just repainted, rather than from the
    // screen, which may not show that painting yet.
    HWND source = top ? top->GetSafeHwnd() : nullptr;
    // A window DC has its origin at the window's outer corner, so strips are shifted by that
    // corner: with the window at (100, 50), screen point (305, 400) is read from (205, 350).
    // Without a window below, a null handle gives the DC of the whole screen and the shift is
    // zero.
    HDC from = ::GetWindowDC(source);
    const CPoint origin = top ? topRect.TopLeft() : CPoint(0, 0);
    if (!m_bmpScreenUnder.GetSafeHandle()) {
        HBITMAP bitmap = ::CreateCompatibleBitmap(from, window.Width(), window.Height());
        if (bitmap)
            m_bmpScreenUnder.Attach(bitmap);
    }
    if (HDC memory = m_bmpScreenUnder.GetSafeHandle() ? ::CreateCompatibleDC(from) : nullptr) {
        HGDIOBJ old = ::SelectObject(memory, m_bmpScreenUnder.GetSafeHandle());
        for (const CRect& strip : {right, bottom})
            ::BitBlt(memory, strip.left - window.left, strip.top - window.top, strip.Width(), strip.Height(), from,
                     strip.left - origin.x, strip.top - origin.y, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
    }
    ::ReleaseDC(source, from);
    // The depth must be back before the window grows, because the painting that follows uses it to
    // tell the menu from its shadow.
    m_iShadowSize = depth;
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (CRect strip : {right, bottom}) {
        ScreenToClient(&strip);
        RedrawWindow(&strip, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void CZYSPPopupMenu::UpdateAllShadows(LPCRECT rect)
{
    // Walks from the active popup up through its parents, so the innermost popup is refreshed
    // first. With no active popup nothing happens.
    for (CZYSPPopupMenu* popup = s_pActivePopupMenu; popup; popup = popup->GetParentPopup())
        popup->UpdateShadow(rect);
}

int CZYSPPopupMenu::HitTest(CPoint ptScreen) const
{
    if (!::IsWindow(m_hWnd))
        return ZYSPPopupHitOutside;
    CRect client;
    GetClientRect(&client);
    CPoint point = ptScreen;
    ScreenToClient(&point);
    // The regions must match what DrawMenu paints, so the depth is 0 while customizing.
    const int depth = CZYSPToolBar::IsCustomizeMode() ? 0 : m_iShadowSize;
    return ZYSPPopupHitTest(client.Size(), point, depth, m_iLogoWidth > 0 ? m_iLogoWidth + 2 : 0, m_nLogoLocation,
                            m_rectTearOffCaption);
}

// ---- Scrolling ----

BOOL CZYSPPopupMenu::IsScrollDownAvailable()
{
    // Depends on m_iMenuBarHeight and on the rows having been laid out by AdjustLocations. An
    // exact fit needs no scrolling: in a bar 150 high, a last row ending at 150 gives FALSE and
    // one ending at 151 gives TRUE.
    const int count = m_wndMenuBar.GetCount();
    if (count == 0)
        return FALSE;
    CRect last;
    m_wndMenuBar.GetItemRect(count - 1, &last);
    return last.bottom > m_iMenuBarHeight;
}

// Starts from the client area and takes off, in order, the shadow, the border, the side band, the
// tear-off strip and the scroll buttons. What remains is the bar's place. The up button depends
// only on the first visible row, the down button on a measurement made after the up button has its
// room.
BOOL CZYSPPopupMenu::RecalcScrollButtons(BOOL bForce)
{
    CRect area;
    GetClientRect(&area);
    if (!CZYSPToolBar::IsCustomizeMode()) {
        area.right -= m_iShadowSize;
        area.bottom -= m_iShadowSize;
    }
    area.DeflateRect(2, 2);
    if (m_iLogoWidth > 0) {
        switch (m_nLogoLocation) {
        case ZYSPSideBandRight: area.right -= m_iLogoWidth; break;
        case ZYSPSideBandTop: area.top += m_iLogoWidth; break;
        case ZYSPSideBandBottom: area.bottom -= m_iLogoWidth; break;
        default: area.left += m_iLogoWidth; break;
        }
    }
    if (!m_rectTearOffCaption.IsRectEmpty())
        area.top += m_rectTearOffCaption.Height();

    const CRect oldUp = m_rectScrollUp;
    const CRect oldDown = m_rectScrollDn;
    m_rectScrollUp.SetRectEmpty();
    m_rectScrollDn.SetRectEmpty();
    if (m_bScrollable) {
        if (m_wndMenuBar.GetFirstVisibleRow() > 0) {
            // Each button costs its height plus the gap of 2. With an area 200 high and buttons 12
            // high, the up button leaves 186 for the rows, and a down button as well leaves 172.
            m_rectScrollUp = CRect(area.left, area.top + 2, area.right, area.top + 2 + m_iScrollBtnHeight);
            area.top += m_iScrollBtnHeight + 2;
        }
        // Whether the rows run past the end is measured with the bar in its
        // place without the down button.
        m_iMenuBarHeight = area.Height();
        // No redraw here, as the bar may be shortened again once the down button is known to be
        // needed.
        m_wndMenuBar.SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        m_wndMenuBar.AdjustLocations();
        if (IsScrollDownAvailable()) {
            m_rectScrollDn = CRect(area.left, area.bottom - m_iScrollBtnHeight, area.right, area.bottom);
            area.bottom -= m_iScrollBtnHeight + 2;
        }
    } else if (!m_animation.IsFinished()) {
        KillTimer(kScrollTimer);
        m_iScrollMode = 0;
    }

    // Whole rectangles are compared, so a button that only moved or changed its width counts as
    // changed too.
    const BOOL changed = oldUp != m_rectScrollUp || oldDown != m_rectScrollDn;
    if (!changed && !bForce) {
        m_wndMenuBar.AdjustLocations();
        m_wndMenuBar.Invalidate();
        return FALSE;
    }
    m_iMenuBarHeight = area.Height();
    m_wndMenuBar.SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndMenuBar.AdjustLocations();
    m_wndMenuBar.Invalidate();
    if (changed) {
        // Old and new places are both invalidated: a button that vanished must be painted over
        // just as one that appeared must be drawn. Each grows by the 2 pixels that
        // DrawScrollButton fills above the rectangle.
        for (const CRect* rect : {&oldUp, &oldDown, static_cast<const CRect*>(&m_rectScrollUp),
                                  static_cast<const CRect*>(&m_rectScrollDn)}) {
            if (!rect->IsRectEmpty()) {
                CRect face = *rect;
                face.top -= 2;
                InvalidateRect(&face);
            }
        }
        UpdateWindow();
    }
    return changed;
}

void CZYSPPopupMenu::OnMouseMove(UINT nFlags, CPoint point)
{
    CMiniFrameWnd::OnMouseMove(nFlags, point);
    if (m_bTearOffTracking) {
        if (!m_rectTearOffCaption.PtInRect(point)) {
            // The tracking state is cleared first, because releasing the capture and tearing off
            // can both send messages back here, and a second mouse move must not tear the menu off
            // again. The popup is not touched after TearOffMenu.
            m_bTearOffTracking = FALSE;
            m_bIsTearOffCaptionActive = FALSE;
            ::ReleaseCapture();
            TearOffMenu(point);
        }
        return;
    }
    // Once scrolling runs, the timer alone decides when it stops.
    if (!m_bScrollable || m_iScrollMode != 0)
        return;
    if (!m_rectScrollUp.IsRectEmpty() && m_rectScrollUp.PtInRect(point) && m_wndMenuBar.GetFirstVisibleRow() > 0) {
        m_iScrollMode = -1;
        InvalidateRect(&m_rectScrollUp);
    } else if (!m_rectScrollDn.IsRectEmpty() && m_rectScrollDn.PtInRect(point) && IsScrollDownAvailable()) {
        m_iScrollMode = 1;
        InvalidateRect(&m_rectScrollDn);
    } else {
        return;
    }
    // The first step comes with the first tick, 80 ms from now, so merely crossing a button does
    // not scroll.
    SetTimer(kScrollTimer, kScrollPeriod, nullptr);
}

void CZYSPPopupMenu::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kAnimationTimer)
        OnAnimationTimer();
    else if (nIDEvent == kScrollTimer)
        OnScrollTimer();
    else
        CMiniFrameWnd::OnTimer(nIDEvent);
}

void CZYSPPopupMenu::OnScrollTimer()
{
    // An item still open is cancelled before the rows move under it.
    if (CZYSPToolbarMenuButton* open = m_wndMenuBar.GetOpenItem())
        open->OnCancelMode();
    // The cursor is asked for directly, since a mouse resting on the button sends no moves and
    // scrolling must go on all the same.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    const CRect& button = m_iScrollMode < 0 ? m_rectScrollUp : m_rectScrollDn;
    const bool canStep = m_iScrollMode < 0 ? m_wndMenuBar.GetFirstVisibleRow() > 0 : IsScrollDownAvailable() != FALSE;
    if (m_iScrollMode != 0 && canStep && !button.IsRectEmpty() && button.PtInRect(cursor)) {
        // The scroll mode doubles as the step: with row 3 first, -1 makes it row 2 and 1 makes it
        // row 4. When scrolling up reaches row 0, the up button's rectangle becomes empty and the
        // next tick stops the timer.
        m_wndMenuBar.SetFirstVisibleRow(m_wndMenuBar.GetFirstVisibleRow() + m_iScrollMode);
        RecalcScrollButtons(FALSE);
        return;
    }
    KillTimer(kScrollTimer);
    // The mode is reset before the repaint, so that the button is drawn without its highlight.
    m_iScrollMode = 0;
    InvalidateRect(&m_rectScrollUp);
    InvalidateRect(&m_rectScrollDn);
}

void CZYSPPopupMenu::OnAnimationTimer()
{
    if (m_animation.Tick(TickMs())) {
        KillTimer(kAnimationTimer);
        // The bar stayed hidden so as not to paint over the frames. It is shown now in its place,
        // without taking the activation.
        m_wndMenuBar.SetWindowPos(nullptr, 0, 0, 0, 0,
                                  SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_wndMenuBar.ValidateRect(nullptr);
    }
    Invalidate();
    // Paints at once instead of waiting for an idle queue, so that frames keep pace with the
    // timer.
    UpdateWindow();
}
