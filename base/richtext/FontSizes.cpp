/*
 * Steps a font size up or down a sorted table and turns typed text into whole points. The two step
 * functions scan from opposite ends, so the first size that fits is the nearest one.
 */
#include "base/richtext/FontSizes.h"

#include "base/text/LengthUnits.h"

#include <cmath>
#include <cwchar>
#include <iterator>

namespace {

constexpr int kStandardSizes[] = {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kSizeCount = static_cast<int>(std::size(kStandardSizes));
// One point in tenths of a millimetre.
constexpr double kPointInTenthsOfMillimetre = 3.52777777777778;

}  // namespace

// Between two sizes the upper one is the answer: 13 gives 14, while 14 itself moves on to 16.
int GetNextFontSize(int size)
{
    for (int i = 0; i < kSizeCount; ++i) {
        if (kStandardSizes[i] >= size) {
            if (kStandardSizes[i] != size)
                return kStandardSizes[i];
            return i + 1 < kSizeCount ? kStandardSizes[i + 1] : kStandardSizes[i];
        }
    }
    return kStandardSizes[kSizeCount - 1];
}

// The mirror image: 13 gives 12, and 12 gives 11.
int GetPrevFontSize(int size)
{
    for (int i = kSizeCount - 1; i >= 0; --i) {
        if (kStandardSizes[i] <= size) {
            if (kStandardSizes[i] != size)
                return kStandardSizes[i];
            return i > 0 ? kStandardSizes[i - 1] : kStandardSizes[i];
        }
    }
    return size;
}

int ParseFontSizeText(const wchar_t* text)
{
    if (!text)
        return 0;
    wchar_t* rest = nullptr;
    double size = std::wcstod(text, &rest);
    // No number at the start, infinity and NaN all count as no size.
    if (rest == text || !std::isfinite(size))
        return 0;
    const int unit = FindLengthUnit(rest);
    // The factor gives the unit in tenths of a millimetre: with factor 10, a typed 5 is 50 /
    // 3.5278 = 14.17, so 14 points.
    if (unit >= 0 && unit != kUnitPoints)
        size = size * LengthUnitTable[unit].factor / kPointInTenthsOfMillimetre;
    const double rounded = std::floor(size + 0.5);
    // Far beyond any limit either way: the caller limits or refuses it.
    if (rounded > 1e6)
        return 1000000;
    return rounded < -1e6 ? -1000000 : static_cast<int>(rounded);
}
