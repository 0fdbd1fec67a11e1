#pragma once
// Our own look at an encoded picture before any decoder sees it: the format by
// its signature, the size its header declares and whether its data is all
// there, so that damaged, truncated and absurd pictures are refused early.

#include "PictureFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;
    int64_t width = 0;
    int64_t height = 0;
    int components = 0;  // colour components of a JPEG; 0 for other formats
    int precision = 0;   // bits per sample of a JPEG; 0 for other formats
};

// The format by its first bytes only (Unknown when none matches).
PictureFormat SniffPictureFormat(const uint8_t* data, size_t size);

// False for an unknown format, a header that does not hold together, a zero
// size, or data that ends before the picture does.
bool InspectPicture(const uint8_t* data, size_t size, PictureHeader& header);

// A BMP file made of a packed DIB (header, colours, bits); empty when the DIB
// header is not sound.
std::vector<uint8_t> WrapPackedDib(const uint8_t* data, size_t size);
