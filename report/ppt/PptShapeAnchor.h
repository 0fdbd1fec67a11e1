#pragma once
// Where a page object's shape goes on a slide, in master units.

#include "base/graphics/Geometry.h"

#include <cstdint>

// A shape's place in master units (1/576 inch).
struct PptAnchor {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const PptAnchor&, const PptAnchor&) = default;
};

// A page rectangle (fractions of the page) scaled to a slide of the given
// size in master units; corners truncated.
PptAnchor PageRectAnchor(const DoubleRect& rect, double slideWidth, double slideHeight);
// A picture of width x height pixels fitted into the frame (scaled
// rectangle) and centred; the frame itself when the picture has no size.
PptAnchor FitPictureAnchor(const DoubleRect& frame, int width, int height);
// A box of the given size (master units) placed in the slide by placement
// code 0 to 8 (other codes: top left).
PptAnchor PlaceAnchor(double width, double height, int32_t placement, double slideWidth, double slideHeight);
// For a rotation of exactly 90 or 270 degrees (either sign): the anchor
// turned about its centre; otherwise unchanged.
PptAnchor TurnAnchor(const PptAnchor& anchor, int32_t rotationDegrees);
