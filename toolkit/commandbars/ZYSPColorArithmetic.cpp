/*
 * Scales and blends colours channel by channel and converts them to and from hue, lightness and
 * saturation. Both conversions back to RGB derive a lowest and a highest channel value, then read
 * red, green and blue off one hue curve at points a third of a turn apart. One pair measures hue
 * as a fraction of a turn, the other in degrees.
 */
#include "ZYSPColorArithmetic.h"

#include <algorithm>

namespace {

int Capped(int channel)
{
    // Only the upper end is bounded, so percentages and factors must not be negative.
    return std::min(channel, 255);
}

} // namespace

COLORREF ScaleColor(COLORREF color, int percent)
{
    return RGB(Capped(GetRValue(color) * percent / 100), Capped(GetGValue(color) * percent / 100),
               Capped(GetBValue(color) * percent / 100));
}

int ScaleChannel(int channel, double factor)
{
    int scaled = static_cast<int>(channel * factor + 0.5);
    // Multiplying 0 would stay 0; with factor 1.2 a black channel becomes 51 instead.
    if (channel == 0 && factor > 1)
        scaled = static_cast<int>((factor - 1) * 255 + 0.5);
    return Capped(scaled);
}

COLORREF ScaleChannels(COLORREF color, double redFactor, double greenFactor, double blueFactor)
{
    return RGB(ScaleChannel(GetRValue(color), redFactor), ScaleChannel(GetGValue(color), greenFactor),
               ScaleChannel(GetBValue(color), blueFactor));
}

COLORREF BlendColors(COLORREF first, COLORREF second, int percent)
{
    // With percent 25, channels 200 and 100 give (5000 + 7500) / 100 = 125.
    auto blend = [percent](int a, int b) { return (percent * a + (100 - percent) * b) / 100; };
    return RGB(blend(GetRValue(first), GetRValue(second)), blend(GetGValue(first), GetGValue(second)),
               blend(GetBValue(first), GetBValue(second)));
}

void ConvertRGBToHLS(COLORREF color, double& hue, double& saturation, double& lightness)
{
    const double r = GetRValue(color) / 255.0;
    const double g = GetGValue(color) / 255.0;
    const double b = GetBValue(color) / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    lightness = (high + low) / 2;
    // A grey has no hue, and returning here keeps the zero difference out of the divisions below.
    if (high == low) {
        saturation = 0;
        hue = 0;
        return;
    }
    const double d = high - low;
    saturation = lightness < 0.5 ? d / (high + low) : d / (2 - high - low);
    // Hue is counted in sixths of a turn from the strongest channel: red starts at 0, green at 2,
    // blue at 4. Red with more blue than green comes out negative and is wrapped below, so -0.5 /
    // 6 ends as about 0.917.
    if (r == high)
        hue = (g - b) / d;
    else if (g == high)
        hue = 2 + (b - r) / d;
    else
        hue = 4 + (r - g) / d;
    hue /= 6;
    if (hue < 0)
        hue += 1;
}

double HueToChannel(double m1, double m2, double hue)
{
    // One wrap is enough, as callers shift a hue of 0 to 1 by only a third.
    if (hue < 0)
        hue += 1;
    else if (hue > 1)
        hue -= 1;
    if (6 * hue < 1)
        return m1 + (m2 - m1) * 6 * hue;
    if (2 * hue < 1)
        return m2;
    if (3 * hue < 2)
        return m1 + (m2 - m1) * (2.0 / 3 - hue) * 6;
    return m1;
}

COLORREF ConvertHLSToRGB(double hue, double lightness, double saturation)
{
    if (saturation == 0) {
        const int grey = static_cast<int>(lightness * 255);
        return RGB(grey, grey, grey);
    }
    // m2 is the highest channel and m1 the lowest, with lightness as their mean: lightness 0.5 at
    // saturation 1 gives 1 and 0.
    const double m2 = lightness <= 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    const double m1 = 2 * lightness - m2;
    return RGB(static_cast<int>(HueToChannel(m1, m2, hue + 1.0 / 3) * 255),
               static_cast<int>(HueToChannel(m1, m2, hue) * 255),
               static_cast<int>(HueToChannel(m1, m2, hue - 1.0 / 3) * 255));
}

BYTE HueToChannelDegrees(float m1, float m2, float hue)
{
    if (hue < 0)
        hue += 360;
    else if (hue > 360)
        hue -= 360;
    // Hues from 240 degrees up keep this lowest value.
    float value = m1 * 255;
    if (hue < 60)
        value = (m1 + (m2 - m1) * hue / 60) * 255;
    else if (hue < 180)
        value = m2 * 255;
    else if (hue < 240)
        value = (m1 + (m2 - m1) * (240 - hue) / 60) * 255;
    return static_cast<BYTE>(value);
}

COLORREF ConvertHLSToRGBDegrees(double hue, double lightness, double saturation)
{
    if (saturation == 0) {
        const int grey = static_cast<int>(lightness * 255);
        return RGB(grey, grey, grey);
    }
    const float l = static_cast<float>(lightness);
    const float s = static_cast<float>(saturation);
    const float h = static_cast<float>(hue);
    const float m2 = l <= 0.5f ? l * (1 + s) : l + s - l * s;
    const float m1 = 2 * l - m2;
    return RGB(HueToChannelDegrees(m1, m2, h + 120), HueToChannelDegrees(m1, m2, h),
               HueToChannelDegrees(m1, m2, h - 120));
}
