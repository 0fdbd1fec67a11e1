#pragma once
// How text units (tenths of a millimetre) map to a drawing surface's pixels,
// for drawing and for the editor's hit tests.

#include "base/graphics/Geometry.h"

class IQVGraphics;

struct TextViewMapping {
    IQVGraphics* graphics = nullptr;  // not owned; may be null
    int offsetX = 0;  // device pixels; the scroll position enters here
    int offsetY = 0;
    double scale = 1;  // dots per inch / 254; 1 without graphics

    TextViewMapping() = default;
    // Takes the scale from the graphics' resolution.
    TextViewMapping(IQVGraphics* surface, int x, int y);

    // Half away from zero, a hair past the half.
    static int Round(double value);
    int ToDeviceX(double x) const { return Round(x * scale) + offsetX; }
    int ToDeviceY(double y) const { return Round(y * scale) + offsetY; }
    double FromDeviceX(double x) const { return (x - offsetX) / scale; }
    double FromDeviceY(double y) const { return (y - offsetY) / scale; }
    // Corner by corner.
    DoubleRect FromDevice(const DoubleRect& rect) const;
};
