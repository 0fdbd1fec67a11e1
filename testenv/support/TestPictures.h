#pragma once
// Picture files made by hand for tests and benchmarks: 24-bit BMPs whose
// pixels the test chooses, so that decoders and writers can be checked.

#include <cstdint>
#include <functional>
#include <string>

struct Rgb {
    uint8_t red, green, blue;
};

// A 24-bit bottom-up BMP file; colourAt(x, y) gives each pixel, y counted from the top row.
std::string MakeBmp(int width, int height, const std::function<Rgb(int x, int y)>& colourAt);
// A BMP file of one colour.
std::string MakeSolidBmp(int width, int height, Rgb colour);
// The pattern every decoding test checks: a pixel tells where it is.
Rgb PatternColour(int x, int y);
// A BMP file of the pattern.
std::string MakePatternBmp(int width, int height);

// Fills 32-bit BGRX pixels with colour fields under noise that changes with
// every pixel and every seed: a picture no JPEG compresses away, like a
// camera's.
void FillNoisyFields(uint8_t* pixels, int width, int height, int stride, int seed);

// Two damaged copies of a JPEG file: cut in half, and its headers up to the
// start of the scan followed by bytes that are no picture. Both empty when
// the file has no scan.
struct DamagedJpegs {
    std::string cutShort;
    std::string garbageAfterHeader;
};
DamagedJpegs DamageJpeg(const std::string& jpeg);
