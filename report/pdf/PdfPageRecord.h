#pragma once
// What the PDF writer keeps of each laid-out page and of each picture variant.

#include <cstdint>
#include <string>
#include <vector>

struct PdfPageRecord {
    std::wstring name;                  // the outline item's title
    float width = 0;                    // points
    float height = 0;
    std::vector<uint32_t> fontIndexes;  // into the font table, each once, in order of first use
    std::vector<uint32_t> imageIndexes; // into the image table, one per image object of the page
};

struct PdfImageRecord {
    // Image id << 3, plus quarter turns << 1, plus 1 for grayscale.
    uint32_t key = 0;
    int32_t rotation = 0; // degrees
    bool grayscale = false;
};

inline uint32_t PdfImageKey(uint32_t imageId, int32_t rotation, bool grayscale)
{
    return (imageId << 3) + (uint32_t(rotation / 90) << 1) + (grayscale ? 1 : 0);
}
