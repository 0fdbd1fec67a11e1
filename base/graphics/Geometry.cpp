/*
 * Orders, joins and fits rectangles. An empty rectangle counts as no area at all in a union, and a
 * fit that cannot be computed gives the zero rectangle. The fitting works in doubles throughout
 * and rounds only the four finished edges.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

void DoubleRect::Normalize()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

bool DoubleRect::Union(const DoubleRect& a, const DoubleRect& b)
{
    // Copies, because a or b may be this very rectangle, which is overwritten below.
    const DoubleRect first = a;
    const DoubleRect second = b;
    if (first.IsEmpty() && second.IsEmpty()) {
        *this = DoubleRect();
        return false;
    }
    if (first.IsEmpty()) {
        *this = second;
    } else if (second.IsEmpty()) {
        *this = first;
    } else {
        left = std::min(first.left, second.left);
        top = std::min(first.top, second.top);
        right = std::max(first.right, second.right);
        bottom = std::max(first.bottom, second.bottom);
    }
    return true;
}

namespace {

// The cast truncates towards zero, so half is added away from it: 2.5 gives 3 and -2.5 gives -3.
// The extra 0.0000001 lets a half that came out slightly low still round outwards.
LONG RoundHalfAway(double value)
{
    return static_cast<LONG>(value < 0 ? value - 0.5000001 : value + 0.5000001);
}

} // namespace

RECT FitRectProportional(const RECT& source, const RECT& target)
{
    RECT fitted = {0, 0, 0, 0};
    // Converted before subtracting, so that far apart LONG edges cannot overflow.
    const double sourceWidth = static_cast<double>(source.right) - source.left;
    const double sourceHeight = static_cast<double>(source.bottom) - source.top;
    const double targetWidth = static_cast<double>(target.right) - target.left;
    const double targetHeight = static_cast<double>(target.bottom) - target.top;
    if (targetWidth == 0 || targetHeight == 0 || (sourceWidth == 0 && sourceHeight == 0))
        return fitted;
    // The tighter direction decides: 200 by 100 into 100 by 100 has ratios 2 and 1, so the factor
    // is 0.5 and the result is 100 by 50 with its top at 25.
    const double factor = 1 / std::max(sourceWidth / targetWidth, sourceHeight / targetHeight);
    // The larger ratio can still be 0, as for a source of width 0 and negative height, and the
    // factor is then infinite.
    if (!std::isfinite(factor))
        return fitted;
    const double width = sourceWidth * factor;
    const double height = sourceHeight * factor;
    const double left = target.left + (targetWidth - width) / 2;
    const double top = target.top + (targetHeight - height) / 2;
    fitted.left = RoundHalfAway(left);
    fitted.top = RoundHalfAway(top);
    fitted.right = RoundHalfAway(left + width);
    fitted.bottom = RoundHalfAway(top + height);
    return fitted;
}
