#pragma once
// Colour arithmetic of the looks: scaling, blending and HLS conversion of
// COLORREF values (0x00BBGGRR, channels 0 to 255).

#include <windows.h>

// Each channel x percent / 100, capped at 255.
COLORREF ScaleColor(COLORREF color, int percent);
COLORREF ScaleChannels(COLORREF color, double redFactor, double greenFactor, double blueFactor);
// channel x factor, rounded; a black channel brightened by a factor above 1
// takes (factor - 1) x 255 so that black can lighten too. Capped at 255.
int ScaleChannel(int channel, double factor);
// percent of first and the rest of second, per channel.
COLORREF BlendColors(COLORREF first, COLORREF second, int percent);

// hue, saturation and lightness all 0 to 1.
void ConvertRGBToHLS(COLORREF color, double& hue, double& saturation, double& lightness);
COLORREF ConvertHLSToRGB(double hue, double lightness, double saturation);
double HueToChannel(double m1, double m2, double hue);
// hue in degrees; the arithmetic is single-precision.
COLORREF ConvertHLSToRGBDegrees(double hue, double lightness, double saturation);
BYTE HueToChannelDegrees(float m1, float m2, float hue);
