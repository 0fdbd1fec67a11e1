#pragma once
// A decoded picture as one heap block: the header below, then height rows of
// bytesPerRow bytes; each pixel is blue, green, red, 0. Allocated with new[]
// of bytes and freed with delete[] by whoever receives it.

#include <cstdint>

struct RasterImage {
    int32_t width;
    int32_t height;
    int32_t bytesPerRow;

    uint8_t* Rows() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* Rows() const { return reinterpret_cast<const uint8_t*>(this + 1); }
};
static_assert(sizeof(RasterImage) == 12);
