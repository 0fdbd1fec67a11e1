#pragma once
// A decoded picture as one heap block: the RasterImage header of the raster
// library's contract, then height rows of bytesPerRow bytes; each pixel is
// blue, green, red, 0. Allocated as a byte array and freed by whoever
// receives it; RasterImagePtr says so in the type.

#include "imagelib/RasterImageApi.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct RasterImageDeleter {
    void operator()(RasterImage* image) const;
};

// A block that belongs to whoever holds the pointer.
using RasterImagePtr = std::unique_ptr<RasterImage, RasterImageDeleter>;
// A block shared by a cache and those who draw it: it goes with the last one.
using RasterImageRef = std::shared_ptr<const RasterImage>;

// Header plus rows; 0 for a damaged header (negative sizes, rows shorter
// than 4 bytes a pixel, or a total beyond 2 GB).
size_t RasterImageByteSize(const RasterImage* image);

// An uninitialised block of that many bytes, or null when the size cannot
// hold a header or the allocation fails.
RasterImagePtr AllocateRasterImage(size_t byteSize);

// A new copy of the whole block, or null.
RasterImagePtr CopyRasterImage(const RasterImage* image);

// A new block of the same header whose every pixel is gray =
// (blue + green + red) / 3, the fourth byte 0; null for no picture.
RasterImagePtr MakeGrayscaleCopy(const RasterImage* image);

// Frees a block handed over as a plain pointer.
void FreeRasterImage(RasterImage* image);
