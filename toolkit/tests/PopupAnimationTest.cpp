/*
 * Checks the menu popup animation by handing it made-up times, so nothing waits for a real clock.
 * Start fixes the kind, the sizes and the start time; each Tick then moves the uncovered size or
 * the fade percentage on until the animation is finished. For the picture, Capture takes the
 * screen behind the popup and an image of the menu, and Paint composes a frame from both at the
 * stage the ticks have reached. The pixel tests therefore do their ticks and set the corner before
 * capturing, and release the images with Finish.
 */
#include "BarTestSupport.h"
#include "MemoryCanvas.h"

#include "toolkit/commandbars/ZYSPColorArithmetic.h"
#include "toolkit/menus/ZYSPPopupAnimation.h"

#include <gtest/gtest.h>

namespace {

// The cell fits the menu's width 4 times and its height 15 times, so an unfolding menu is always
// done in width first. With the shadow the full size is 206 x 306.
const CSize kMenu(200, 300);
const CSize kCell(50, 20);
constexpr int kShadow = 6;

struct TickCase {
    long at;          // ms since the start
    CSize animated;   // uncovered after that tick
    int fade;
    bool finished;
};

// Ticks run in order on one animation, since each step depends on the time of the tick before it.
void RunTicks(CZYSPPopupAnimation& animation, const std::vector<TickCase>& ticks, const char* what)
{
    for (const TickCase& t : ticks) {
        animation.Tick(t.at);
        EXPECT_EQ(animation.AnimatedSize(), t.animated) << what << " at " << t.at;
        EXPECT_EQ(animation.FadePercentage(), t.fade) << what << " at " << t.at;
        EXPECT_EQ(animation.IsFinished(), t.finished) << what << " at " << t.at;
    }
}

} // namespace

// Only the fade depends on the colour depth: at 8 bits and below it becomes no animation, while
// unfold and slide pass through unchanged.
TEST(PopupAnimation, FadeIsSwitchedOffOnAPaletteDisplayOnly)
{
    struct Case { int animation, bits, expected; };
    const Case cases[] = {
        {ZYSPMenuAnimationFade, 8, ZYSPMenuAnimationNone}, {ZYSPMenuAnimationFade, 4, ZYSPMenuAnimationNone},
        {ZYSPMenuAnimationFade, 16, ZYSPMenuAnimationFade}, {ZYSPMenuAnimationFade, 32, ZYSPMenuAnimationFade},
        {ZYSPMenuAnimationUnfold, 8, ZYSPMenuAnimationUnfold}, {ZYSPMenuAnimationSlide, 8, ZYSPMenuAnimationSlide},
        {ZYSPMenuAnimationNone, 8, ZYSPMenuAnimationNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZYSPMenuAnimationForDisplay(c.animation, c.bits), c.expected) << c.animation << " at " << c.bits;
}

TEST(PopupAnimation, StepsFollowTheTimeSinceThePreviousTick)
{
    const CSize full(kMenu.cx + kShadow, kMenu.cy + kShadow);
    CZYSPPopupAnimation unfold;
    // One step is 30 ms and one cell. The tick at 1044 comes 14 ms after the last and rounds to no
    // step; 1104 comes 60 ms later and takes two, from 100 x 40 to 200 x 80. The next step would
    // pass the width of 200, so it jumps to the full size.
    unfold.Start(ZYSPMenuAnimationUnfold, kMenu, kShadow, kCell, 1000);
    EXPECT_EQ(unfold.AnimatedSize(), kCell);
    EXPECT_FALSE(unfold.IsFinished());
    // A late tick takes the steps it missed (rounded); the width reaching the
    // menu's ends the animation before the height does.
    RunTicks(unfold,
             {{1030, {100, 40}, 0, false}, {1044, {100, 40}, 0, false}, {1104, {200, 80}, 0, false},
              {1134, full, 0, true}, {1500, full, 0, true}},
             "unfold");

    CZYSPPopupAnimation slide;
    // A slide has the full width from the start and grows in height only: 300 ms between ticks
    // adds 10 cells, from 40 to 240, and it ends when 320 would pass the menu's 300.
    slide.Start(ZYSPMenuAnimationSlide, kMenu, kShadow, kCell, 0);
    EXPECT_EQ(slide.AnimatedSize(), CSize(full.cx, kCell.cy));
    RunTicks(slide, {{30, {full.cx, 40}, 0, false}, {330, {full.cx, 240}, 0, false}, {390, {full.cx, 280}, 0, false}, {450, full, 0, true}},
             "slide");

    CZYSPPopupAnimation fade;
    fade.Start(ZYSPMenuAnimationFade, kMenu, kShadow, kCell, 0);
    EXPECT_EQ(fade.AnimatedSize(), full);
    std::vector<TickCase> fadeTicks;
    for (int i = 1; i <= 10; ++i)
        fadeTicks.push_back({30L * i, full, 10 * i, false});
    // Past 100 it ends; a tick that came early is cut to 101.
    fadeTicks.push_back({330, full, 110, true});
    RunTicks(fade, fadeTicks, "fade");
    CZYSPPopupAnimation lateFade;
    lateFade.Start(ZYSPMenuAnimationFade, kMenu, kShadow, kCell, 0);
    fadeTicks.clear();
    for (int i = 1; i <= 10; ++i)
        fadeTicks.push_back({30L * i, full, 10 * i, false});
    // Only 5 ms after the tick at 300, less than half a step, and still the fade must end rather
    // than stay at 100.
    fadeTicks.push_back({305, full, 101, true});
    RunTicks(lateFade, fadeTicks, "early tick");

    CZYSPPopupAnimation none;
    none.Start(ZYSPMenuAnimationNone, kMenu, kShadow, kCell, 0);
    EXPECT_TRUE(none.IsFinished());
    EXPECT_EQ(none.AnimatedSize(), full);
}

// Taking the shadow away after Start shrinks the full size from 206 x 306 to the menu's own, but
// leaves an unfolding menu at its first cell.
TEST(PopupAnimation, FadeWithoutShadowUncoversTheMenuOnly)
{
    CZYSPPopupAnimation fade;
    fade.Start(ZYSPMenuAnimationFade, kMenu, kShadow, kCell, 0);
    fade.SetShadowDepth(0);
    EXPECT_EQ(fade.AnimatedSize(), kMenu);

    CZYSPPopupAnimation unfold;
    unfold.Start(ZYSPMenuAnimationUnfold, kMenu, kShadow, kCell, 0);
    unfold.SetShadowDepth(0);
    EXPECT_EQ(unfold.AnimatedSize(), kCell);
}

TEST(PopupAnimation, FramesAreComposedFromTheScreenAndTheMenuImage)
{
    const COLORREF screenColor = RGB(200, 40, 0);
    const COLORREF menuColor = RGB(0, 120, 240);
    const CSize size(40, 30);
    // The screen is black outside the 40 x 30 area at (10, 10), so a capture from the wrong origin
    // would show up as black.
    MemoryCanvas screen(60, 50, RGB(0, 0, 0));
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            screen.Set(10 + x, 10 + y, screenColor);
    auto drawMenu = [&](CDC& dc) {
        const CRect menu(0, 0, size.cx - 4, size.cy - 4);   // the shadow's corner stays screen
        ::SetBkColor(dc.GetSafeHdc(), menuColor);
        ::ExtTextOutW(dc.GetSafeHdc(), 0, 0, ETO_OPAQUE, &menu, nullptr, 0, nullptr);
    };

    struct Case {
        const char* what;
        int kind;
        bool fromLeft, fromTop;
        int ticks;
        int bitsPerPixel;
        CPoint menuPixel, screenPixel;
        COLORREF blended;   // fade: the colour everywhere in the menu
    };
    // Without ticks the first 20 x 10 cell is uncovered, at the corner given, and the slide shows
    // 10 rows at full width. Five ticks bring the fade to 50 percent; (38, 28) lies outside the 36
    // x 26 menu, where blending the screen with itself changes nothing.
    const Case cases[] = {
        {"unfold from the top left", ZYSPMenuAnimationUnfold, true, true, 0, 32, {5, 5}, {30, 25}, 0},
        {"unfold from the bottom right", ZYSPMenuAnimationUnfold, false, false, 0, 32, {35, 25}, {5, 5}, 0},
        {"slide on a palette display", ZYSPMenuAnimationSlide, true, true, 0, 8, {35, 5}, {35, 25}, 0},
        {"fade half way", ZYSPMenuAnimationFade, true, true, 5, 32, {5, 5}, {38, 28},
         BlendColors(screenColor, menuColor, 50)},
    };
    for (const Case& c : cases) {
        CZYSPPopupAnimation animation;
        animation.Start(c.kind, CSize(size.cx - 4, size.cy - 4), 4, CSize(20, 10), 0);
        animation.SetFrom(c.fromLeft, c.fromTop);
        for (int i = 1; i <= c.ticks; ++i)
            animation.Tick(30L * i);
        ASSERT_TRUE(animation.Capture(screen.Dc().GetSafeHdc(), CPoint(10, 10), size, c.bitsPerPixel, drawMenu))
            << c.what;
        MemoryCanvas window(size.cx, size.cy, RGB(1, 2, 3));
        animation.Paint(window.Dc().GetSafeHdc());
        const COLORREF inMenu = c.kind == ZYSPMenuAnimationFade ? c.blended : menuColor;
        EXPECT_EQ(window.Get(c.menuPixel.x, c.menuPixel.y), inMenu) << c.what;
        EXPECT_EQ(window.Get(c.screenPixel.x, c.screenPixel.y), screenColor) << c.what;
        animation.Finish();
        EXPECT_FALSE(animation.IsCaptured()) << c.what;
    }
}

// An area without width cannot be captured. Painting afterwards must leave the window's own
// colour, which differs from the screen's so that either kind of stray painting would be seen.
TEST(PopupAnimation, CaptureOfNothingFailsAndPaintsNothing)
{
    CZYSPPopupAnimation animation;
    animation.Start(ZYSPMenuAnimationFade, kMenu, 0, kCell, 0);
    MemoryCanvas screen(10, 10, RGB(9, 9, 9));
    EXPECT_FALSE(animation.Capture(screen.Dc().GetSafeHdc(), CPoint(), CSize(0, 10), 32, [](CDC&) {}));
    EXPECT_FALSE(animation.IsCaptured());
    MemoryCanvas window(10, 10, RGB(1, 2, 3));
    animation.Paint(window.Dc().GetSafeHdc());
    EXPECT_EQ(window.Get(5, 5), RGB(1, 2, 3));
}
