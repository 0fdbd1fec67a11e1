#pragma once
// The library's settings: built-in values, changed by the configuration files
// that Marvok_InitializeRaster reads. Each call works on a snapshot.

#include <cstdint>
#include <map>
#include <string>

struct RasterSettings {
    // Largest picture decoded or made, in pixels and per side; a header that
    // claims more is refused before anything is allocated.
    int64_t maxPixels = 150000000;
    int32_t maxSide = 65535;
    // Use the decoder's own reduced decoding for fitted reads when it has one.
    bool scaledDecoding = true;
    // JPEG quality of WriteRasterImageToMemory, which gets none from its caller.
    int32_t jpegQuality = 90;
    // Colour behind transparent pixels and in the corners of turned pictures.
    uint8_t backgroundRed = 255;
    uint8_t backgroundGreen = 255;
    uint8_t backgroundBlue = 255;
    // Format names shown in the format list, keyed by the format's short name.
    std::map<std::string, std::wstring> formatNames;
};

// Hard ceilings that no configuration raises: a block must fit an int size.
constexpr int64_t kMaxPixelsCeiling = 500000000;
constexpr int32_t kMaxSideCeiling = 1 << 20;

RasterSettings CurrentRasterSettings();
void ReplaceRasterSettings(const RasterSettings& settings);

// Applies the "key = value" lines of one configuration text; unknown keys and
// bad values are passed over.
void ApplyRasterConfigText(const std::string& text, RasterSettings& settings);

// Reads configure.rcf at the path and the other nine files beside it; answers
// whether configure.rcf was read. The settings start from the built-in values.
bool LoadRasterConfiguration(const std::wstring& configurePath);

// The ten configuration files, in the order they are written and read.
extern const char* const kRasterConfigNames[10];
