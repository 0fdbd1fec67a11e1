#pragma once
// The framed boxes that the sheet's previews draw their pictures in.

#include "base/graphics/Color.h"

class IQVGraphics;

// Fills x, y, width, height with fill and outlines it with a pen of
// penWidth in frame (black unless given).
void FillFramedRect(IQVGraphics& graphics, double x, double y, double width, double height, const QVColor& fill,
                    const QVColor& frame = QVColor::FromRgb(0, 0, 0), double penWidth = 1.0);
