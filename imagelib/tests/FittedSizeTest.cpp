// The fitting rule itself over many sizes: inside the box, shape kept, and a
// second fit into the first result gives that result.

#include "FittedSize.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

TEST(RasterFittedSize, EveryFitIsStableInsideItsBoxAndKeepsTheShape)
{
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> side(1, 6000), narrow(1, 12), box(-1, 3000);
    for (int i = 0; i < 200000; ++i) {
        const int width = i % 4 == 0 ? narrow(random) : side(random);
        const int height = i % 4 == 1 ? narrow(random) : side(random);
        const int maxWidth = box(random), maxHeight = box(random);
        const PixelSize fit = FitInto(width, height, maxWidth, maxHeight);
        ASSERT_GE(fit.width, 1);
        ASSERT_GE(fit.height, 1);
        ASSERT_LE(fit.width, width);
        ASSERT_LE(fit.height, height);
        if (maxWidth > 0) {
            ASSERT_LE(fit.width, maxWidth) << width << "x" << height;
        }
        if (maxHeight > 0) {
            ASSERT_LE(fit.height, maxHeight) << width << "x" << height;
        }
        // Off by at most the rounding of the shorter side (which never drops below 1).
        const int64_t skew = std::llabs(int64_t(fit.width) * height - int64_t(fit.height) * width);
        ASSERT_LE(skew, std::max(width, height)) << width << "x" << height << " -> " << fit.width << "x" << fit.height;
        const PixelSize again = FitInto(width, height, fit.width, fit.height);
        ASSERT_EQ(fit.width, again.width) << width << "x" << height << " into " << maxWidth << "x" << maxHeight;
        ASSERT_EQ(fit.height, again.height) << width << "x" << height << " into " << maxWidth << "x" << maxHeight;
    }
    EXPECT_EQ(0, FitInto(0, 5, 10, 10).width);
}
