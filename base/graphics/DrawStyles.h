#pragma once
// Descriptions of brushes and pens that drawing code fills in and hands to
// IQVGraphics; the drawing surface turns them into its own objects.

#include "base/graphics/Color.h"

#include <cstdint>
#include <vector>

enum QVBrushKind : int32_t {
    kBrushSolid = 1,
    kBrushHatch = 2,
    kBrushLinearGradient = 3,
};

struct CQVBrush {
    QVColor foreground;
    QVColor background;
    int32_t kind = kBrushSolid;   // any other kind draws nothing
    int32_t hatchIndex = 6;       // 0..11, see the hatch table of the GDI+ surface
    double startX = 0, startY = 0;  // gradient: foreground here
    double endX = 0, endY = 0;      // gradient: background here
};

enum QVDashKind : int32_t {
    kDashSolid = 0,
    kDashDash = 1,
    kDashDot = 2,
    kDashDashDot = 3,
    kDashDashDotDot = 4,
    kDashCustom = 5,
};

struct QVPen {
    double width = 1.0;    // world units
    QVColor color;
    int32_t dashKind = kDashSolid;
    std::vector<double> dashPattern;  // kDashCustom only
};

// A font's vertical measures on one surface, in device units.
struct QVFontMetrics {
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t externalLeading = 0;
    int32_t underlineOffset = 0;   // from the top of the cell
    int32_t underlineThickness = 0;
    int32_t strikeOutOffset = 0;   // from the top of the cell
    int32_t strikeOutThickness = 0;
};
