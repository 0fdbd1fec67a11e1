#pragma once
// Turns the program's colour, brush and pen descriptions into GDI+ objects.

#include "base/graphics/DrawStyles.h"
#include "base/graphics/GdiPlus.h"

#include <memory>

Gdiplus::Color MakeGdiPlusColor(const QVColor& color);

// Hatch index 0..11 to its percentage pattern; 6 and anything unknown is 50 percent.
Gdiplus::HatchStyle HatchStyleFromIndex(int32_t index);

// Null for an unknown brush kind or when GDI+ refuses the brush.
std::unique_ptr<Gdiplus::Brush> MakeGdiPlusBrush(const CQVBrush& brush);
// Null when GDI+ refuses the pen.
std::unique_ptr<Gdiplus::Pen> MakeGdiPlusPen(const QVPen& pen);
