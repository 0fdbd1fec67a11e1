/*
 * Takes the mapping's scale from the surface's resolution, rounds text units to whole pixels and
 * maps device rectangles back to text units.
 */
#include "base/textlayout/TextViewMapping.h"

#include "base/graphics/Graphics.h"

TextViewMapping::TextViewMapping(IQVGraphics* surface, int x, int y)
    : graphics(surface), offsetX(x), offsetY(y), scale(surface ? surface->GetDpi() / 254.0 : 1)
{
    // FromDeviceX and FromDeviceY divide by the scale.
    if (scale <= 0)
        scale = 1;
}

int TextViewMapping::Round(double value)
{
    return static_cast<int>(value > 0 ? value + 0.5000001 : value < 0 ? value - 0.5000001 : 0);
}

DoubleRect TextViewMapping::FromDevice(const DoubleRect& rect) const
{
    return {FromDeviceX(rect.left), FromDeviceY(rect.top), FromDeviceX(rect.right), FromDeviceY(rect.bottom)};
}
