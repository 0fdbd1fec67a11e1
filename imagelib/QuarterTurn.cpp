/*
 * Works out where each pixel lands in the turned picture and copies its 4 bytes there, so src and
 * dst must not overlap.
 */
#include "QuarterTurn.h"

#include <cstring>

void TurnByQuarters(const uint8_t* src, int32_t width, int32_t height, int quarters, uint8_t* dst)
{
    const int32_t outWidth = (quarters & 1) ? height : width;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = src + static_cast<size_t>(y) * width * 4;
        for (int32_t x = 0; x < width; ++x) {
            int32_t tx = x, ty = y;
            // Clockwise, the top row becomes the last column: at height 2, pixel (0, 0) moves to
            // (1, 0).
            if (quarters == 1) {
                tx = height - 1 - y;
                ty = x;
            } else if (quarters == 2) {
                tx = width - 1 - x;
                ty = height - 1 - y;
            } else if (quarters == 3) {
                tx = y;
                ty = width - 1 - x;
            }
            std::memcpy(dst + (static_cast<size_t>(ty) * outWidth + tx) * 4, row + static_cast<size_t>(x) * 4, 4);
        }
    }
}
