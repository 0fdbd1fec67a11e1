#include "base/richtext/FontSizes.h"

#include <iterator>

namespace {

constexpr int kStandardSizes[] = {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kSizeCount = static_cast<int>(std::size(kStandardSizes));

}  // namespace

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
