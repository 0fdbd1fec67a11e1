#pragma once
// Sizes and headers of the RasterImage blocks the entries hand out.

#include "RasterImageApi.h"
#include "RasterSettings.h"

#include <cstdint>

// Byte size of a block of width x height pixels, 0 when over the limits.
int RasterBlockSize(int64_t width, int64_t height, const RasterSettings& settings);

// Writes the header of a tightly packed block and answers its pixel rows.
uint8_t* StartRasterBlock(RasterImage* block, int32_t width, int32_t height);

// Files larger than this are not read.
constexpr size_t kMaxPictureFileBytes = size_t(1) << 30;
