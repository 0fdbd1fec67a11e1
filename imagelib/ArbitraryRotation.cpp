/*
 * Turns a picture in two steps that share one RotationPlan. PlanRotation fixes the sine, the
 * cosine and the bounding box, the caller provides a buffer of that size, and RotatePixels fills
 * it. The second step walks the output and looks up where each pixel came from, so the result has
 * no holes whatever the angle.
 */
#include "ArbitraryRotation.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr int64_t kOne = 65536;
}

RotationPlan PlanRotation(int32_t width, int32_t height, int32_t degrees)
{
    // The remainder keeps the sign, so -90 stays -90 and turns the other way.
    const double radians = static_cast<double>(degrees % 360) * 3.14159265358979323846 / 180.0;
    RotationPlan plan{};
    plan.cosine = std::llround(std::cos(radians) * kOne);
    plan.sine = std::llround(std::sin(radians) * kOne);
    const int64_t c = std::llabs(plan.cosine), s = std::llabs(plan.sine);
    // At 90 degrees the cosine rounds to 0 and the sine to 65536, so 200 x 100 gives exactly 100 x
    // 200.
    int64_t w = (width * c + height * s + kOne / 2) / kOne;
    int64_t h = (width * s + height * c + kOne / 2) / kOne;
    if (w < 1)
        w = 1;
    if (h < 1)
        h = 1;
    // With an empty box the loops of RotatePixels do not run, so nothing is written.
    if (w > INT32_MAX / 4 || h > INT32_MAX / 4)
        w = h = 0;
    plan.size = {static_cast<int32_t>(w), static_cast<int32_t>(h)};
    return plan;
}

void RotatePixels(const uint8_t* src, int32_t width, int32_t height, const RotationPlan& plan, uint8_t* dst,
                  uint8_t backgroundBlue, uint8_t backgroundGreen, uint8_t backgroundRed)
{
    const uint8_t background[4] = {backgroundBlue, backgroundGreen, backgroundRed, 0};
    const int64_t outWidth = plan.size.width, outHeight = plan.size.height;
    // Source position of an output pixel centre, in 1/65536 pixel, measured
    // from the centre of source pixel (0, 0): turning back by the angle.
    const int64_t centreX = (static_cast<int64_t>(width) - 1) * kOne / 2;
    const int64_t centreY = (static_cast<int64_t>(height) - 1) * kOne / 2;
    for (int64_t y = 0; y < outHeight; ++y) {
        // Distance of the pixel centre from the middle of the box: with 4 rows, row 0 lies at -1.5
        // pixels.
        const int64_t dy = (2 * y + 1 - outHeight) * (kOne / 2);
        uint8_t* out = dst + static_cast<size_t>(y) * static_cast<size_t>(outWidth) * 4;
        for (int64_t x = 0; x < outWidth; ++x, out += 4) {
            const int64_t dx = (2 * x + 1 - outWidth) * (kOne / 2);
            const int64_t sx = ((dx * plan.cosine + dy * plan.sine) >> 16) + centreX;
            const int64_t sy = ((dy * plan.cosine - dx * plan.sine) >> 16) + centreY;
            // The shift rounds down below zero too: -0.5 becomes pixel -1 with fraction 128, which
            // blends the edge half with the background.
            const int64_t ix = sx >> 16, iy = sy >> 16;
            const uint32_t fx = static_cast<uint32_t>((sx & 0xFFFF) >> 8), fy = static_cast<uint32_t>((sy & 0xFFFF) >> 8);
            const uint8_t* taps[4];
            for (int k = 0; k < 4; ++k) {
                const int64_t tx = ix + (k & 1), ty = iy + (k >> 1);
                taps[k] = (tx >= 0 && ty >= 0 && tx < width && ty < height)
                              ? src + (static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(tx)) * 4
                              : background;
            }
            for (int c = 0; c < 3; ++c) {
                const uint32_t top = taps[0][c] * (256 - fx) + taps[1][c] * fx;
                const uint32_t bottom = taps[2][c] * (256 - fx) + taps[3][c] * fx;
                // The four weights add up to 65536, so the sum divided by it cannot exceed 255.
                out[c] = static_cast<uint8_t>((top * (256 - fy) + bottom * fy + 32768) >> 16);
            }
            out[3] = 0;
        }
    }
}
