/*
 * Turns page rectangles, picture sizes and placement codes into whole-number slide anchors. The
 * first three functions calculate in double and drop fractions once, at the end, through
 * Truncated. TurnAnchor takes a finished anchor and stays in integers.
 */
#include "report/ppt/PptShapeAnchor.h"

#include <algorithm>

namespace {
// The casts cut toward zero: 10.9 becomes 10 and -10.9 becomes -10.
PptAnchor Truncated(double left, double top, double right, double bottom)
{
    return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
            static_cast<int32_t>(bottom)};
}
}

PptAnchor PageRectAnchor(const DoubleRect& rect, double slideWidth, double slideHeight)
{
    return Truncated(rect.left * slideWidth, rect.top * slideHeight, rect.right * slideWidth,
                     rect.bottom * slideHeight);
}

PptAnchor FitPictureAnchor(const DoubleRect& frame, int width, int height)
{
    const double frameWidth = frame.right - frame.left;
    const double frameHeight = frame.bottom - frame.top;
    if (width <= 0 || height <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return Truncated(frame.left, frame.top, frame.right, frame.bottom);
    // The tighter side decides the scale. A 200 x 100 picture in a 100 x 100 frame has ratios 2
    // and 1, so it shrinks to 100 x 50 and sits 25 below the frame's top.
    const double scale = 1.0 / std::max(width / frameWidth, height / frameHeight);
    const double w = width * scale;
    const double h = height * scale;
    const double left = frame.left + (frameWidth - w) / 2;
    const double top = frame.top + (frameHeight - h) / 2;
    return Truncated(left, top, left + w, top + h);
}

PptAnchor PlaceAnchor(double width, double height, int32_t placement, double slideWidth, double slideHeight)
{
    double left = 0;
    double top = 0;
    // Codes run row by row: 5 gives column 2 and row 1, the right edge at middle height.
    if (placement >= 0 && placement <= 8) {
        const int column = placement % 3;
        const int row = placement / 3;
        left = column == 0 ? 0 : column == 1 ? (slideWidth - width) / 2 : slideWidth - width;
        top = row == 0 ? 0 : row == 1 ? (slideHeight - height) / 2 : slideHeight - height;
    }
    return Truncated(left, top, left + width, top + height);
}

PptAnchor TurnAnchor(const PptAnchor& anchor, int32_t rotationDegrees)
{
    if (rotationDegrees != 90 && rotationDegrees != -90 && rotationDegrees != 270 && rotationDegrees != -270)
        return anchor;
    const int32_t width = anchor.right - anchor.left;
    const int32_t height = anchor.bottom - anchor.top;
    const int32_t g = width / 2;
    const int32_t o = height / 2;
    const int32_t cx = anchor.left + g;
    const int32_t cy = anchor.top + o;
    // Far edges add the full size less its half, so odd sizes survive. (0, 0, 100, 40) becomes
    // (30, -30, 70, 70).
    return {cx - o, cy - g, cx + height - o, cy + width - g};
}
