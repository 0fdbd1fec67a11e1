#pragma once
// Turning a picture by any angle with our own bilinear sampling in fixed-point
// arithmetic; the corners of the bounding box take the background colour.

#include "FittedSize.h"

#include <cstdint>

struct RotationPlan {
    int64_t cosine;  // of the angle, in 1/65536
    int64_t sine;
    PixelSize size;  // bounding box of the turned picture
};

// degrees clockwise, any value; size 0 x 0 when the box would be unreasonable.
RotationPlan PlanRotation(int32_t width, int32_t height, int32_t degrees);

// src: tightly packed rows; dst: plan.size rows of 4 x width bytes.
void RotatePixels(const uint8_t* src, int32_t width, int32_t height, const RotationPlan& plan, uint8_t* dst,
                  uint8_t backgroundBlue, uint8_t backgroundGreen, uint8_t backgroundRed);
