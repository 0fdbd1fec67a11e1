#pragma once
// The format records of a rich text: one character run, one paragraph run,
// the frame settings, and the masked change records that apply to a range.

#include "base/graphics/Color.h"

#include <cstdint>

class CQVBlockArchive;
class CQVIndexDecoder;
struct IndexEntry;

enum TextCharStyle : uint8_t {
    kTextBold = 0x01,
    kTextItalic = 0x02,
    kTextUnderline = 0x04,
    kTextStrikeOut = 0x08,
    kTextOutline = 0x10,
    kTextShadow = 0x20,
};

enum TextCharPosition : uint8_t {
    kTextNormal = 0,
    kTextSuperscript = 1,
    kTextSubscript = 2,
};

enum TextAlignment : uint8_t {
    kAlignLeft = 0,
    kAlignCentre = 1,
    kAlignRight = 2,
};

// Colour equality of text runs: same kind and, for kinds 0 to 3, the same
// value bytes; the flag byte does not count and other kinds never match.
bool TextColorsEqual(const QVColor& a, const QVColor& b);

struct TextCharFormat {
    int32_t length = 0;
    uint8_t style = 0;
    uint8_t charset = 0;
    uint16_t size = 10;
    int32_t font = 0;  // index in the owner's font table; -1 when there was none
    QVColor color;
    float spacing = 0;
    uint8_t position = kTextNormal;
    uint8_t flags = 0;  // kept and stored for the owner; never interpreted

    // Answered where no run exists.
    static const TextCharFormat& Default();

    void Reset() { *this = TextCharFormat(); }
    void Assign(const TextCharFormat& other) { *this = other; }
    // Every field but the length.
    bool Equals(const TextCharFormat& other) const;

    void SetFontByName(const wchar_t* faceName, CQVIndexDecoder* table);
    const wchar_t* GetFontName(const CQVIndexDecoder* table) const;
    // The entry used for drawing: "Arial" for a face that is not installed.
    const IndexEntry& GetFontEntry(const CQVIndexDecoder* table) const;

    // Both directions; a damaged archive raises CQVArchiveException.
    void Serialize(CQVBlockArchive& archive);
};

struct TextParaFormat {
    int32_t length = 0;
    float leftIndent = 0;   // lengths in tenths of a millimetre
    float rightIndent = 0;
    float firstLineIndent = 0;
    float spaceBefore = 0;
    float spaceAfter = 0;
    float lineSpacing = 0;  // 0 natural, -p p per cent of natural, p fixed
    uint8_t alignment = kAlignLeft;

    void Reset() { *this = TextParaFormat(); }
    void Assign(const TextParaFormat& other) { *this = other; }

    // Where a line of width lineWidth starts within available width.
    double GetAlignOffset(double available, double lineWidth) const;
    double GetLineHeight(double naturalHeight) const;

    void Serialize(CQVBlockArchive& archive);
};

struct TextFrameFormat {
    uint8_t verticalAlign = 0;  // 0 top, 1 centre, 2 bottom
    int32_t values[4] = {0, 0, 0, 0};  // kept and stored for the owner
    QVColor background = FrameBackground();
    int32_t extra = 0;  // copied, never stored

    void Assign(const TextFrameFormat& other) { *this = other; }
    // The extra value is neither written nor read.
    void Serialize(CQVBlockArchive& archive);

private:
    static QVColor FrameBackground()
    {
        QVColor color;
        color.flag = 1;
        return color;
    }
};

enum TextCharMask : uint32_t {
    kCharMaskStyleBits = 0x000000FF,
    kCharMaskSize = 0x00010000,
    kCharMaskColor = 0x00020000,
    kCharMaskFont = 0x00040000,
    kCharMaskCharset = 0x00080000,  // reported by range queries, never applied
    kCharMaskPosition = 0x00100000,
    kCharMaskUniform = 0x00200000,  // no field; always reported uniform
    kCharMaskSpacing = 0x00400000,
    kCharMaskWholeStyle = 0x10000000,
    kCharMaskStepSize = 0x20000000,
    kCharMaskAllFields = 0x007F00FF,
};

enum TextParaMask : uint32_t {
    kParaMaskAlign = 0x01,
    kParaMaskLeftIndent = 0x02,
    kParaMaskRightIndent = 0x04,
    kParaMaskFirstLine = 0x08,
    kParaMaskSpaceBefore = 0x10,
    kParaMaskSpaceAfter = 0x20,
    kParaMaskLineSpacing = 0x40,
    kParaMaskAllFields = 0x7F,
};

struct TextCharFormatChange {
    int32_t start = 0;
    int32_t end = -1;  // negative: to the end of the text
    uint32_t mask = 0;
    uint8_t style = 0;
    uint8_t charset = 0;  // carried, never applied
    int16_t size = 0;
    int32_t font = 0;
    QVColor color;
    float spacing = 0;
    uint8_t position = 0;
    uint8_t grow = 1;  // with kCharMaskStepSize: 1 next larger, 0 next smaller size
};

struct TextParaFormatChange {
    int32_t start = 0;
    int32_t end = -1;
    uint32_t mask = 0;
    float leftIndent = 0;
    float rightIndent = 0;
    float firstLineIndent = 0;
    float spaceBefore = 0;
    float spaceAfter = 0;
    float lineSpacing = 0;
    uint8_t alignment = 0;
};
