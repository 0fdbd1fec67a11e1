#pragma once
// The library as its callers see it: loaded by name from the test's folder,
// entries resolved with GetProcAddress, blocks as byte vectors.

#include "imagelib/RasterImageApi.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct RasterLibrary {
    HMODULE module = nullptr;
    PFN_ReadRasterImage ReadRasterImage = nullptr;
    PFN_ReadLQRasterImage ReadLQRasterImage = nullptr;
    PFN_ReadRasterImageWH ReadRasterImageWH = nullptr;
    PFN_ReadRasterImageFromMemory ReadRasterImageFromMemory = nullptr;
    PFN_ReadRasterImageTypeFromMemory ReadRasterImageTypeFromMemory = nullptr;
    PFN_WriteRasterImageToMemory WriteRasterImageToMemory = nullptr;
    PFN_SaveRasterImage SaveRasterImage = nullptr;
    PFN_RotateRasterImage RotateRasterImage = nullptr;
    PFN_ResizeRasterImage ResizeRasterImage = nullptr;
    PFN_TestRasterFormat TestRasterFormat = nullptr;
    PFN_CreateFormatList CreateFormatList = nullptr;
    PFN_DisposeFormatList DisposeFormatList = nullptr;
    PFN_Marvok_InitializeRaster Marvok_InitializeRaster = nullptr;

    // The process's one copy, loaded on first use; every entry resolved or a
    // test failure.
    static const RasterLibrary& Get();
};

// A decoded block kept as bytes, with pixel access.
struct Picture {
    std::vector<uint8_t> block;
    bool Empty() const { return block.size() < RASTER_IMAGE_HEADER_SIZE; }
    const RasterImage& Header() const { return *reinterpret_cast<const RasterImage*>(block.data()); }
    int Width() const { return Header().width; }
    int Height() const { return Header().height; }
    const uint8_t* Pixel(int x, int y) const
    {
        return block.data() + RASTER_IMAGE_HEADER_SIZE + static_cast<size_t>(y) * Header().bytesPerRow + size_t(x) * 4;
    }
};

// Tightly packed blue, green, red, 0 rows of a made-up picture.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
    uint8_t* At(int x, int y) { return &bytes[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &bytes[(static_cast<size_t>(y) * width + x) * 4]; }
    // The same pixels as a RasterImage block.
    std::vector<uint8_t> Block() const;
};

// Runs the two passes of a reading entry: the first must give the size, the
// second must fill exactly that. An empty picture when the first pass fails.
Picture ReadFile(const std::string& path);
Picture ReadFitted(const std::string& path, int& width, int& height);
Picture ReadMemory(const std::vector<uint8_t>& bytes, const char* formatName);
Picture Rotate(const Pixels& pixels, int degrees);
Picture Resize(const Pixels& pixels, int newWidth, int newHeight);
std::vector<uint8_t> Encode(const Pixels& pixels, const char* formatName);

// Pictures of a few flat colour blocks; blockSize pixels a block.
Pixels BlockPattern(int width, int height, int blockSize);
// The colour BlockPattern gives the block at (x, y).
const uint8_t* BlockColour(int x, int y, int blockSize);

// Largest difference of blue, green or red between two pixels.
int PixelDistance(const uint8_t* a, const uint8_t* b);

std::string Utf8(const std::wstring& text);
void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::wstring& path);
