#pragma once
// Encoding of blue, green, red, 0 rows into the bytes of a picture file
// through the imaging component's encoders.

#include "PictureFormat.h"
#include "WicSession.h"

#include <cstdint>
#include <vector>

// format: one of the five file formats or PackedDib (a BMP without its file
// header). A JPEG of all-gray pixels is written with one component.
bool EncodePicture(IWICImagingFactory* factory, const uint8_t* pixels, int32_t width, int32_t height,
                   size_t stride, PictureFormat format, int32_t jpegQuality, std::vector<uint8_t>& encoded);
