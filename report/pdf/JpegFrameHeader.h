#pragma once
// The frame header of a JPEG file: picture size and component count, read
// from the start-of-frame segment without decoding anything.

#include <cstddef>
#include <cstdint>

struct JpegFrameInfo {
    int width = 0;
    int height = 0;
    int components = 0; // 1 gray, 3 YCbCr or RGB, 4 CMYK or YCCK
};

// False when the bytes do not start with a JPEG marker or no frame header
// comes before the scan data or the end of the bytes.
bool ReadJpegFrameHeader(const uint8_t* bytes, size_t size, JpegFrameInfo& info);
