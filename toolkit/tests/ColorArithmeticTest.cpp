/*
 * Feeds tables of inputs and expected results to the colour functions, without a window. The
 * scaling and blending cases fix how each channel is rounded, cut off and capped; the others cover
 * the conversion from RGB to hue, lightness and saturation and back, with hue as a fraction of the
 * circle or in degrees. Channel values must match exactly, fractional results within 1e-9.
 */
#include "toolkit/commandbars/ZYSPColorArithmetic.h"

#include <gtest/gtest.h>

TEST(ColorArithmetic, ScaleChannelRoundsLightensBlackAndCaps)
{
    struct Case { int channel; double factor; int expected; };
    // A channel of 0 cannot grow by multiplying, so a factor above 1 lifts it by the excess: 0.3 *
    // 255 = 76.5 gives 77. Other values are multiplied and rounded, 101 * 0.5 = 50.5 to 51, and
    // capped at 255.
    const Case cases[] = {
        {0, 1.3, 77}, {200, 1.3, 255}, {100, 0.5, 50}, {0, 0.5, 0}, {0, 1.0, 0},
        {0, 2.0, 255}, {10, 1.0, 10}, {101, 0.5, 51}, {255, 0.94, 240}, {1, 1.3, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleChannel(c.channel, c.factor), c.expected) << c.channel << " x " << c.factor;
}

TEST(ColorArithmetic, ColourScalingAndBlendingWorkPerChannel)
{
    struct Case { const char* what; COLORREF result; COLORREF expected; };
    // ScaleColor and BlendColors drop the fraction: 51 at 50 per cent is 25. The blend percentage
    // is the weight of the first colour, so 25 gives 255 * 0.25 = 63 and 255 * 0.75 = 191.
    const Case cases[] = {
        {"scale 50", ScaleColor(RGB(200, 100, 51), 50), RGB(100, 50, 25)},
        {"scale 150 caps", ScaleColor(RGB(200, 100, 50), 150), RGB(255, 150, 75)},
        {"scale 0", ScaleColor(RGB(200, 100, 50), 0), RGB(0, 0, 0)},
        {"channels", ScaleChannels(RGB(0, 100, 200), 1.3, 0.5, 1.3), RGB(77, 50, 255)},
        {"blend 25", BlendColors(RGB(255, 0, 100), RGB(0, 255, 0), 25), RGB(63, 191, 25)},
        {"blend 100", BlendColors(RGB(1, 2, 3), RGB(4, 5, 6), 100), RGB(1, 2, 3)},
        {"blend 0", BlendColors(RGB(1, 2, 3), RGB(4, 5, 6), 0), RGB(4, 5, 6)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(ColorArithmetic, RgbToHlsFollowsTheMaximumChannel)
{
    struct Case { COLORREF color; double hue, saturation, lightness; };
    const Case cases[] = {
        {RGB(128, 128, 128), 0, 0, 128 / 255.0},
        {RGB(255, 0, 0), 0, 1, 0.5},
        {RGB(0, 255, 0), 1 / 3.0, 1, 0.5},
        {RGB(0, 0, 255), 2 / 3.0, 1, 0.5},
        {RGB(255, 0, 255), 5 / 6.0, 1, 0.5},          // a negative hue wraps
        {RGB(255, 128, 128), 0, 1, (255 + 128) / 510.0},   // lightness above one half
        {RGB(0, 0, 0), 0, 0, 0},
    };
    for (const Case& c : cases) {
        double h = -1, s = -1, l = -1;
        ConvertRGBToHLS(c.color, h, s, l);
        EXPECT_NEAR(h, c.hue, 1e-9) << std::hex << c.color;
        EXPECT_NEAR(s, c.saturation, 1e-9) << std::hex << c.color;
        EXPECT_NEAR(l, c.lightness, 1e-9) << std::hex << c.color;
    }
}

TEST(ColorArithmetic, HlsToRgbInFractionsAndDegrees)
{
    // Lightness comes before saturation here, while ConvertRGBToHLS returns saturation before
    // lightness. Both are doubles, so a swap still compiles.
    struct Case { double hue, lightness, saturation; COLORREF expected; };
    const Case fractions[] = {
        {0, 0.5, 1, 0x0000FF},
        {1 / 3.0, 0.5, 1, RGB(0, 255, 0)},
        {2 / 3.0, 0.5, 1, RGB(0, 0, 255)},
        {0, 0.5, 0, RGB(127, 127, 127)},
        {0, 0.75, 1, RGB(255, 127, 127)},
    };
    for (const Case& c : fractions)
        EXPECT_EQ(ConvertHLSToRGB(c.hue, c.lightness, c.saturation), c.expected) << c.hue << " " << c.lightness;
    const Case degrees[] = {
        {0, 0.5, 1, RGB(255, 0, 0)},
        {120, 0.5, 1, RGB(0, 255, 0)},
        {240, 0.5, 1, RGB(0, 0, 255)},
        {60, 0.5, 1, RGB(255, 255, 0)},
        {0, 0.5, 0, RGB(127, 127, 127)},
    };
    for (const Case& c : degrees)
        EXPECT_EQ(ConvertHLSToRGBDegrees(c.hue, c.lightness, c.saturation), c.expected) << c.hue;
}

TEST(ColorArithmetic, HueToChannelWrapsOnceAndFollowsTheFourSegments)
{
    struct Case { double hue; double expected; };
    // For the range 0 to 1 the value rises until 1/6 (6 * 0.1 = 0.6), stays at 1 until 1/2, falls
    // until 2/3 (6 * (2/3 - 0.6) = 0.4) and is 0 after that. Hues outside 0 to 1 are shifted by
    // one turn: -0.9 and 1.1 both act as 0.1.
    const Case cases[] = {
        {0.1, 0.6}, {0.3, 1}, {0.6, 0.4}, {0.9, 0}, {-0.9, 0.6}, {1.1, 0.6},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HueToChannel(0, 1, c.hue), c.expected, 1e-9) << c.hue;
    struct DegreeCase { float hue; int expected; };
    const DegreeCase degrees[] = {
        {30, 127}, {100, 255}, {210, 127}, {300, 0}, {-330, 127}, {390, 127},
    };
    for (const DegreeCase& c : degrees)
        EXPECT_EQ(HueToChannelDegrees(0, 1, c.hue), c.expected) << c.hue;
}
