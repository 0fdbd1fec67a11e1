#pragma once
// The application's colour record, copied by value everywhere colours are kept
// (text formats, frames, watermarks) and stored in block archives.

#include <windows.h>
#include <cstdint>

class CQVBlockArchive;

enum QVColorKind : uint8_t {
    kColorValue = 0,  // a plain 32-bit value
    kColorRgb = 1,    // value bytes: 0, red, green, blue
    kColorArgb = 2,   // value bytes: alpha, red, green, blue
    kColorCmyk = 3,   // value bytes: cyan, magenta, yellow, black
};

// Byte 0 of the result is 0; bytes 1 to 3 are red, green and blue.
uint32_t CmykToRgb(uint32_t cmyk);

struct QVColor {
    uint8_t kind = kColorRgb;
    uint8_t flag = 0;     // meaning given by the record that holds the colour
    uint8_t zero[2] = {0, 0};
    uint8_t value[4] = {0, 0, 0, 0};

    QVColor() = default;
    static QVColor FromColorRef(COLORREF color);
    static QVColor FromRgb(uint8_t red, uint8_t green, uint8_t blue);
    static QVColor FromArgb(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);
    static QVColor FromCmyk(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black);
    static QVColor FromValue(uint32_t value);

    void Assign(const QVColor& other) { *this = other; }

    // Writes or reads the colour by the archive's direction. A load changes
    // the colour only when it succeeds: false for CMYK inks out of range;
    // a damaged archive raises its read error.
    bool Serialize(CQVBlockArchive& archive);

    uint32_t GetValue() const;      // the four value bytes, byte 0 lowest
    void SetValue(uint32_t v);

    // The colour as drawn: ARGB with alpha in the top byte (GDI+ order).
    uint32_t ToDrawArgb() const;
    COLORREF ToColorRef() const;    // opaque red, green, blue as drawn

    friend bool operator==(const QVColor&, const QVColor&) = default;
};
static_assert(sizeof(QVColor) == 8);
