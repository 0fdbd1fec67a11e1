#pragma once
// The opening animation of a popup menu: how much of the menu is uncovered
// after each timer tick, and the frames, composed off-screen from the screen
// that lay under the popup and an image of the finished menu, then copied to
// the window in one BitBlt.

#include "classlib/DC.h"
#include "classlib/GdiObject.h"
#include "classlib/Geometry.h"

#include <windows.h>

#include <functional>

// The toolbar option "MenuAnimation".
enum ZYSPMenuAnimationKind {
    ZYSPMenuAnimationNone = 0,
    ZYSPMenuAnimationUnfold = 1,
    ZYSPMenuAnimationSlide = 2,
    ZYSPMenuAnimationFade = 3,
};

constexpr UINT kZYSPMenuAnimationPeriod = 30;   // ms between frames

// The animation a display of bitsPerPixel can show: fading blends true
// colours, so a palette display gets none.
int ZYSPMenuAnimationForDisplay(int animation, int bitsPerPixel);

class CZYSPPopupAnimation {
public:
    CZYSPPopupAnimation() = default;
    CZYSPPopupAnimation(const CZYSPPopupAnimation&) = delete;
    CZYSPPopupAnimation& operator=(const CZYSPPopupAnimation&) = delete;

    // menuSize without shadow; cell is one column by one row of the bar, the
    // first step of an unfold. Without a kind the animation is finished.
    void Start(int kind, CSize menuSize, int shadowDepth, CSize cell, long nowMs);
    // The popup lost its shadow, or was placed anew.
    void SetShadowDepth(int depth);
    void SetMenuSize(CSize menuSize) { m_menuSize = menuSize; }
    void SetFrom(bool fromLeft, bool fromTop)
    {
        m_fromLeft = fromLeft;
        m_fromTop = fromTop;
    }
    // One timer tick: grows by the 30 ms steps since the previous tick.
    // TRUE when the animation has just finished.
    bool Tick(long nowMs);
    void Finish();

    int Kind() const { return m_kind; }
    bool IsFinished() const { return m_finished; }
    CSize AnimatedSize() const { return m_animated; }
    int FadePercentage() const { return m_fade; }
    bool FromLeft() const { return m_fromLeft; }
    bool FromTop() const { return m_fromTop; }

    // ---- Off-screen frames ----
    // Takes the background at backgroundOrigin of background (the screen
    // under the window) and the finished menu as drawMenu paints it, both
    // size (the window's). Fade, and any display deeper than 8 bits per
    // pixel, use 32-bit DIB sections; else compatible bitmaps. FALSE when a
    // bitmap cannot be made: nothing is kept and the next paint tries again.
    bool Capture(HDC background, CPoint backgroundOrigin, CSize size, int bitsPerPixel,
                 const std::function<void(CDC&)>& drawMenu);
    bool IsCaptured() const { return m_output.GetSafeHandle() != nullptr; }
    // Composes the current frame and copies it to the window's DC.
    void Paint(HDC window);
    void Release();

private:
    bool MakeBitmaps(HDC reference, CSize size, bool dib);
    CSize FullSize() const { return CSize(m_menuSize.cx + m_shadowDepth, m_menuSize.cy + m_shadowDepth); }

    int m_kind = ZYSPMenuAnimationNone;
    CSize m_menuSize;
    int m_shadowDepth = 0;
    CSize m_cell;
    CSize m_animated;
    int m_fade = 0;               // 0 to 101
    bool m_fromLeft = true;
    bool m_fromTop = true;
    bool m_finished = true;
    long m_lastTick = 0;

    CSize m_size;                 // of the captured images
    CBitmap m_screen;             // what lay under the popup
    CBitmap m_menu;               // the finished menu
    CBitmap m_output;             // the composed frame
    DWORD* m_screenBits = nullptr;   // the DIB sections' pixels, owned by the bitmaps
    DWORD* m_menuBits = nullptr;
    DWORD* m_outputBits = nullptr;
};
