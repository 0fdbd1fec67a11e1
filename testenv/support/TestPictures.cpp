/*
 * Builds BMP files in memory, spoils JPEG files and fills raw pixel buffers with noise. The solid
 * and pattern pictures both go through MakeBmp, which asks a callback for each pixel. The same
 * arguments give the same bytes in each run, provided the callback is itself repeatable.
 */
#include "TestPictures.h"

#include <algorithm>
#include <cstring>

std::string MakeBmp(int width, int height, const std::function<Rgb(int x, int y)>& colourAt)
{
    // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, so stride is 16, and
    // at height 2 the file has 54 + 32 = 86 bytes.
    const int stride = (width * 3 + 3) & ~3;
    std::string file(54 + size_t(stride) * height, '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&file[at], &v, 2); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, uint32_t(stride * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb colour = colourAt(x, y);
            // The top row is stored last: with height 2 and stride 16, y = 0 starts at byte 70 and
            // y = 1 at 54.
            char* out = &file[54 + size_t(height - 1 - y) * stride + size_t(x) * 3];
            out[0] = char(colour.blue);
            out[1] = char(colour.green);
            out[2] = char(colour.red);
        }
    return file;
}

std::string MakeSolidBmp(int width, int height, Rgb colour)
{
    return MakeBmp(width, height, [colour](int, int) { return colour; });
}

Rgb PatternColour(int x, int y)
{
    // The casts wrap modulo 256: x = 100, y = 60 gives red 160, green 44 and blue 44.
    return {uint8_t(x + y), uint8_t(y * 5), uint8_t(x * 3)};
}

std::string MakePatternBmp(int width, int height)
{
    return MakeBmp(width, height, PatternColour);
}

DamagedJpegs DamageJpeg(const std::string& jpeg)
{
    // FF DA is the JPEG start-of-scan marker; the garbage copy keeps it and replaces what follows.
    const size_t scan = jpeg.find("\xFF\xDA");
    if (scan == std::string::npos)
        return {};
    std::string garbage = jpeg.substr(0, scan + 2);
    for (int i = 0; i < 3000; ++i)
        garbage += static_cast<char>((i * 37 + 11) & 0xFF);
    return {jpeg.substr(0, jpeg.size() / 2), garbage};
}

void FillNoisyFields(uint8_t* pixels, int width, int height, int stride, int seed)
{
    uint32_t state = 2463534242u ^ (uint32_t(seed) * 2654435761u);
    for (int y = 0; y < height; ++y) {
        uint8_t* p = pixels + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x, p += 4) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // One noise value from -32 to 31 shifts all three channels of a pixel; the clamps stop
            // the sums from wrapping.
            const int noise = int(state & 63) - 32;
            p[0] = uint8_t(std::clamp((x * 255) / width + noise, 0, 255));
            p[1] = uint8_t(std::clamp((y * 255) / height + noise, 0, 255));
            p[2] = uint8_t(std::clamp(((x + y + seed * 97) % 512) / 2 + noise, 0, 255));
            p[3] = 0;
        }
    }
}
