/*
 * Runs and paints the opening animation of a popup menu from three bitmaps: the screen behind it,
 * the finished menu and the composed output. Start sets the kind and the sizes, Capture fills the
 * bitmaps, Tick advances the progress by the clock and Paint composes the current picture. Start
 * releases the bitmaps, so Capture has to come after it. Tick writes m_animated or m_fade and
 * Paint reads them; Finish jumps to the full size and frees the bitmaps.
 */
#include "toolkit/menus/ZYSPPopupAnimation.h"

#include "toolkit/commandbars/ZYSPColorArithmetic.h"

#include <cmath>

int ZYSPMenuAnimationForDisplay(int animation, int bitsPerPixel)
{
    // Blending needs more colours than a display of 8 bits or fewer offers, so a fade is dropped
    // there; the other kinds pass unchanged.
    return animation == ZYSPMenuAnimationFade && bitsPerPixel <= 8 ? ZYSPMenuAnimationNone : animation;
}

void CZYSPPopupAnimation::Start(int kind, CSize menuSize, int shadowDepth, CSize cell, long nowMs)
{
    Release();
    m_kind = kind;
    m_menuSize = menuSize;
    m_shadowDepth = shadowDepth;
    m_cell = cell;
    m_fade = 0;
    m_lastTick = nowMs;
    // Without an animation the popup is finished from the start, and Tick returns false at once.
    m_finished = kind == ZYSPMenuAnimationNone;
    m_animated = FullSize();
    // Unfold starts from a single cell and grows both ways; slide has its full width and starts
    // one cell high.
    if (kind == ZYSPMenuAnimationUnfold)
        m_animated = cell;
    else if (kind == ZYSPMenuAnimationSlide)
        m_animated.cy = cell.cy;
}

void CZYSPPopupAnimation::SetShadowDepth(int depth)
{
    // Compared before the depth changes, because FullSize depends on it. A popup partly open keeps
    // its current size.
    const bool full = m_animated == FullSize();
    m_shadowDepth = depth;
    if (full || m_kind == ZYSPMenuAnimationFade)
        m_animated = FullSize();
}

bool CZYSPPopupAnimation::Tick(long nowMs)
{
    if (m_finished)
        return false;
    // Rounded to whole periods: 1.4 periods since the last tick give one step, 1.6 give two.
    const int steps = static_cast<int>(std::lround(static_cast<double>(nowMs - m_lastTick) / kZYSPMenuAnimationPeriod));
    m_lastTick = nowMs;
    switch (m_kind) {
    case ZYSPMenuAnimationUnfold:
        m_animated.cx += steps * m_cell.cx;
        m_animated.cy += steps * m_cell.cy;
        break;
    case ZYSPMenuAnimationSlide:
        m_animated.cy += steps * m_cell.cy;
        break;
    case ZYSPMenuAnimationFade:
        // The fade gains 10 a tick whatever time has passed: from 0 the tenth tick reaches 100 and
        // goes on, the eleventh passes 100 and ends it.
        m_fade += 10;
        if (m_fade > 100 + 10 * steps)
            m_fade = 101;
        break;
    default:
        break;
    }
    // Unfold ends when either side is reached. A 200 by 300 menu with shadow 4 and cells of 20 by
    // 20 ends after ten steps, at 220 by 220, and Finish supplies the remaining height.
    const bool done = (m_kind != ZYSPMenuAnimationFade && m_animated.cy - m_shadowDepth >= m_menuSize.cy) ||
                      (m_kind == ZYSPMenuAnimationUnfold && m_animated.cx - m_shadowDepth >= m_menuSize.cx) ||
                      (m_kind == ZYSPMenuAnimationFade && m_fade > 100);
    if (done)
        Finish();
    // True only on the tick that ends the animation; later ticks return false.
    return done;
}

void CZYSPPopupAnimation::Finish()
{
    m_finished = true;
    m_animated = FullSize();
    Release();
}

bool CZYSPPopupAnimation::MakeBitmaps(HDC reference, CSize size, bool dib)
{
    CBitmap* bitmaps[] = {&m_screen, &m_menu, &m_output};
    DWORD** bits[] = {&m_screenBits, &m_menuBits, &m_outputBits};
    for (int i = 0; i < 3; ++i) {
        HBITMAP made = nullptr;
        // A DIB section gives direct access to its pixels. A compatible bitmap leaves the bit
        // pointers null, and Paint then works by BitBlt alone.
        if (dib) {
            BITMAPINFO info = {};
            info.bmiHeader.biSize = sizeof(info.bmiHeader);
            info.bmiHeader.biWidth = size.cx;
            info.bmiHeader.biHeight = size.cy;   // bottom-up
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            void* pixels = nullptr;
            made = ::CreateDIBSection(reference, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
            *bits[i] = static_cast<DWORD*>(pixels);
        } else {
            made = ::CreateCompatibleBitmap(reference, size.cx, size.cy);
        }
        if (!made) {
            // Drops the bitmaps already attached, so a failure leaves no partial set.
            Release();
            return false;
        }
        bitmaps[i]->Attach(made);
    }
    return true;
}

bool CZYSPPopupAnimation::Capture(HDC background, CPoint backgroundOrigin, CSize size, int bitsPerPixel,
                                  const std::function<void(CDC&)>& drawMenu)
{
    Release();
    if (size.cx <= 0 || size.cy <= 0)
        return false;
    // A fade needs the pixels whatever the colour depth.
    const bool dib = m_kind == ZYSPMenuAnimationFade || bitsPerPixel > 8;
    if (!MakeBitmaps(background, size, dib))
        return false;
    m_size = size;

    HDC memory = ::CreateCompatibleDC(background);
    if (!memory) {
        Release();
        return false;
    }
    HGDIOBJ old = ::SelectObject(memory, m_screen.GetSafeHandle());
    ::BitBlt(memory, 0, 0, size.cx, size.cy, background, backgroundOrigin.x, backgroundOrigin.y, SRCCOPY);
    HDC menuDC = ::CreateCompatibleDC(background);
    if (!menuDC) {
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        Release();
        return false;
    }
    // The screen stays behind the parts the menu does not paint (its shadow).
    HGDIOBJ oldMenu = ::SelectObject(menuDC, m_menu.GetSafeHandle());
    ::BitBlt(menuDC, 0, 0, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    {
        CDC dc;
        dc.Attach(menuDC);
        drawMenu(dc);
        // The wrapper must let go of menuDC, which is still used and deleted below.
        dc.Detach();
    }
    ::GdiFlush();
    ::SelectObject(menuDC, oldMenu);
    ::DeleteDC(menuDC);
    return true;
}

void CZYSPPopupAnimation::Paint(HDC window)
{
    if (!IsCaptured())
        return;
    HDC output = ::CreateCompatibleDC(window);
    if (!output)
        return;
    HGDIOBJ oldOutput = ::SelectObject(output, m_output.GetSafeHandle());
    // The blend reads and writes bitmap memory directly, so pending GDI drawing is flushed first.
    if (m_kind == ZYSPMenuAnimationFade && m_screenBits && m_menuBits && m_outputBits) {
        ::GdiFlush();
        // At m_fade 30 the screen's weight is 70.
        const int screenWeight = 100 - m_fade;
        const size_t count = static_cast<size_t>(m_size.cx) * static_cast<size_t>(m_size.cy);
        // The channels blend alike, so the DIB's BGR order needs no swap.
        for (size_t i = 0; i < count; ++i)
            m_outputBits[i] = BlendColors(m_screenBits[i], m_menuBits[i], screenWeight);
    } else {
        HDC source = ::CreateCompatibleDC(window);
        if (!source) {
            ::SelectObject(output, oldOutput);
            ::DeleteDC(output);
            return;
        }
        HGDIOBJ oldSource = ::SelectObject(source, m_screen.GetSafeHandle());
        ::BitBlt(output, 0, 0, m_size.cx, m_size.cy, source, 0, 0, SRCCOPY);
        ::SelectObject(source, m_menu.GetSafeHandle());
        // A long step can carry m_animated past the bitmap, hence the limit.
        const int width = std::min(m_animated.cx, m_size.cx);
        const int height = std::min(m_animated.cy, m_size.cy);
        // Growing from the right, 60 of 200 pixels land at x 140. The source is still read from
        // its top left corner.
        const int x = m_fromLeft ? 0 : m_size.cx - width;
        const int y = m_fromTop ? 0 : m_size.cy - height;
        ::BitBlt(output, x, y, width, height, source, 0, 0, SRCCOPY);
        ::SelectObject(source, oldSource);
        ::DeleteDC(source);
    }
    ::BitBlt(window, 0, 0, m_size.cx, m_size.cy, output, 0, 0, SRCCOPY);
    ::SelectObject(output, oldOutput);
    ::DeleteDC(output);
}

void CZYSPPopupAnimation::Release()
{
    m_screen.DeleteObject();
    m_menu.DeleteObject();
    m_output.DeleteObject();
    // The pixel memory belongs to the DIB sections and goes with them, so the pointers are cleared
    // together with the bitmaps.
    m_screenBits = m_menuBits = m_outputBits = nullptr;
    m_size = CSize();
}
