#pragma once
// The size a picture is reduced to so that it fits a box, in integer
// arithmetic. The candidate sizes form one chain that grows on both sides
// (parametrised by the longer side), and the fit is the largest candidate
// inside the box; so fitting into a fitted size gives that size again.

#include <cstdint>

struct PixelSize {
    int32_t width;
    int32_t height;
};

// maxWidth or maxHeight of 0 or less leaves that side unbounded. A picture
// that fits already keeps its size; nothing is enlarged.
PixelSize FitInto(int32_t width, int32_t height, int32_t maxWidth, int32_t maxHeight);
