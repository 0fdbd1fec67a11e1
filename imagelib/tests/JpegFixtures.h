#pragma once
// JPEGs written with libjpeg for the decoder's tests, in the variants camera
// and print files come in, and the imaging component's own decode of them.

#include "RasterLibrary.h"

#include <cstdint>
#include <vector>

enum class JpegColour { YCbCr, Gray, Cmyk, Ycck };

struct JpegVariant {
    JpegColour colour = JpegColour::YCbCr;
    bool progressive = false;
    // CMYK and YCCK only: Adobe's marker, whose files store the inks inverted.
    bool adobe = true;
    int quality = 92;
    // An Exif block with this orientation (1 to 8) when not 0.
    int exifOrientation = 0;
};

// CMYK files carry the pixels as inks c = 255 - red, m = 255 - green,
// y = 255 - blue, k = 0, so that every variant shows the same picture.
std::vector<uint8_t> EncodeJpeg(const Pixels& pixels, const JpegVariant& variant);

// The imaging component's decode into 32-bit blue, green, red rows: what the
// library gave for every JPEG before it decoded them itself. Empty on failure.
Pixels WicDecode(const std::vector<uint8_t>& bytes);

// Smooth colour fields with some texture, like a photograph.
Pixels PhotoPattern(int width, int height);

// Largest and mean channel difference of two pictures of one size.
struct PictureDifference {
    int largest = 0;
    double mean = 0;
};
PictureDifference ComparePictures(const uint8_t* a, const uint8_t* b, int width, int height);
