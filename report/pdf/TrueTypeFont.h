#pragma once
// The tables of one TrueType font, read either from a font file in memory
// (a single font or one face of a collection) or table by table from the
// system, with the character-to-glyph lookup of its Unicode cmap.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using FontBytes = std::vector<uint8_t>;

// A four-character table tag as the big-endian number the font stores.
constexpr uint32_t TrueTypeTag(const char* tag)
{
    return (uint32_t(uint8_t(tag[0])) << 24) | (uint32_t(uint8_t(tag[1])) << 16) |
           (uint32_t(uint8_t(tag[2])) << 8) | uint32_t(uint8_t(tag[3]));
}

// Big-endian readers over a byte block; the caller checks the bounds.
inline uint16_t ReadU16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline int16_t ReadS16(const uint8_t* p) { return int16_t(ReadU16(p)); }
inline uint32_t ReadU32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
void WriteU16(uint8_t* p, uint16_t value);
void WriteU32(uint8_t* p, uint32_t value);

class TrueTypeFont {
public:
    // Answers the whole table of a tag, or nothing when the font lacks it.
    using TableReader = std::function<std::optional<FontBytes>(uint32_t tag)>;

    // The tables a subset and the glyph lookup need; the others are not read.
    static const std::vector<uint32_t>& NeededTags();

    // A font file: a TrueType font, or a collection ("ttcf") of which faceIndex
    // is taken. False with a reason for data that is not such a file.
    bool LoadFile(const uint8_t* data, size_t size, uint32_t faceIndex, std::string* error);
    // Reads each needed table through reader (the system's font data by tag).
    bool LoadTables(const TableReader& reader, std::string* error);

    bool HasTable(uint32_t tag) const { return tables_.count(tag) != 0; }
    // Empty when the font lacks the table.
    const FontBytes& Table(uint32_t tag) const;

    // The glyph of a UTF-16 code unit through the platform 3 Unicode cmap
    // (format 4); 0 when the code has no glyph or the font has no such cmap.
    uint16_t GlyphOf(uint16_t code) const { return codeToGlyph_.empty() ? 0 : codeToGlyph_[code]; }
    bool HasUnicodeCmap() const { return !codeToGlyph_.empty(); }

private:
    bool Finish(std::string* error);
    void BuildCodeToGlyph();

    std::map<uint32_t, FontBytes> tables_;
    std::vector<uint16_t> codeToGlyph_; // 65536 entries, or empty
};
