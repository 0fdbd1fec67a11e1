#pragma once
// Encoded test pictures made with the imaging component directly, so that the
// library's decoders are checked against files it did not write itself.

#include "RasterLibrary.h"

#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <vector>

// pixels as 32-bit blue, green, red, alpha (alpha taken as given); the encoder
// is asked for pixelFormat. Indexed formats get a palette of the pixels'
// distinct colours (at most 256), so that they are kept exactly.
std::vector<uint8_t> WicEncode(const GUID& container, const Pixels& pixels, const GUID& pixelFormat,
                               bool withAlpha = false);

// A packed DIB (BITMAPINFOHEADER and bottom-up rows) of 24 or 32 bits.
std::vector<uint8_t> MakePackedDib(const Pixels& pixels, int bitCount);
