#include "FittedSize.h"

namespace {

// Candidate whose long side is t: the short side scaled and rounded, at least 1.
int64_t ShortSide(int64_t longSide, int64_t shortSide, int64_t t)
{
    int64_t value = (2 * shortSide * t + longSide) / (2 * longSide);
    return value < 1 ? 1 : value;
}

} // namespace

PixelSize FitInto(int32_t width, int32_t height, int32_t maxWidth, int32_t maxHeight)
{
    if (width <= 0 || height <= 0)
        return {0, 0};
    const bool landscape = width >= height;
    const int64_t longSide = landscape ? width : height;
    const int64_t shortSide = landscape ? height : width;
    const int64_t longLimit = (landscape ? maxWidth : maxHeight) > 0 ? (landscape ? maxWidth : maxHeight) : longSide;
    const int64_t shortLimit =
        (landscape ? maxHeight : maxWidth) > 0 ? (landscape ? maxHeight : maxWidth) : shortSide;

    // Largest t with t <= longLimit and ShortSide(t) <= shortLimit; ShortSide
    // grows with t, so start from an upper estimate and step down.
    int64_t t = longSide;
    if (t > longLimit)
        t = longLimit;
    // ShortSide(t) <= shortLimit holds for every t below (2 L limit + L) / (2 s).
    int64_t estimate = (2 * longSide * shortLimit + longSide) / (2 * shortSide) + 1;
    if (t > estimate)
        t = estimate;
    while (t > 1 && ShortSide(longSide, shortSide, t) > shortLimit)
        --t;
    if (t < 1)
        t = 1;
    const int64_t other = ShortSide(longSide, shortSide, t);
    return landscape ? PixelSize{int32_t(t), int32_t(other)} : PixelSize{int32_t(other), int32_t(t)};
}
