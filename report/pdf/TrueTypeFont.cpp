/*
 * Loads the needed tables of one TrueType face and expands its Windows cmap into a flat array of
 * 65536 glyph numbers. LoadFile walks the directory of a font in memory, LoadTables asks a reader
 * for each tag; both drop the former contents first and end in Finish, which builds the lookup.
 * Table and GlyphOf then answer from the stored copies, so the source data is not needed after
 * loading.
 */
#include "TrueTypeFont.h"

namespace {

constexpr uint32_t kCollectionTag = 0x74746366; // "ttcf"
constexpr size_t kOffsetTableSize = 12;
constexpr size_t kDirectoryEntrySize = 16;

void SetError(std::string* error, const char* text)
{
    if (error)
        *error = text;
}

bool IsFontVersion(uint32_t version)
{
    // 1.0, Apple's "true" and "typ1"-less OpenType ("OTTO").
    return version == 0x00010000 || version == 0x74727565 || version == 0x4F54544F;
}

} // namespace

void WriteU16(uint8_t* p, uint16_t value)
{
    p[0] = uint8_t(value >> 8);
    p[1] = uint8_t(value);
}

void WriteU32(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value >> 24);
    p[1] = uint8_t(value >> 16);
    p[2] = uint8_t(value >> 8);
    p[3] = uint8_t(value);
}

const std::vector<uint32_t>& TrueTypeFont::NeededTags()
{
    static const std::vector<uint32_t> tags = {
        TrueTypeTag("cmap"), TrueTypeTag("cvt "), TrueTypeTag("fpgm"), TrueTypeTag("glyf"),
        TrueTypeTag("head"), TrueTypeTag("hhea"), TrueTypeTag("hmtx"), TrueTypeTag("loca"),
        TrueTypeTag("maxp"), TrueTypeTag("prep"),
    };
    return tags;
}

const FontBytes& TrueTypeFont::Table(uint32_t tag) const
{
    // One shared empty table lets the function return a reference even for a tag the font lacks.
    static const FontBytes empty;
    auto found = tables_.find(tag);
    return found == tables_.end() ? empty : found->second;
}

bool TrueTypeFont::LoadFile(const uint8_t* data, size_t size, uint32_t faceIndex, std::string* error)
{
    tables_.clear();
    codeToGlyph_.clear();
    if (!data || size < kOffsetTableSize) {
        SetError(error, "font file too short");
        return false;
    }
    size_t fontStart = 0;
    if (ReadU32(data) == kCollectionTag) {
        // Table offsets inside a collection count from the start of the file.
        uint32_t faces = ReadU32(data + 8);
        // The offsets of the faces start at byte 12, four bytes each. Face 1 occupies bytes 16 to
        // 19, so the file must have at least 20 bytes.
        if (faceIndex >= faces || 12 + 4 * size_t(faceIndex) + 4 > size) {
            SetError(error, "no such face in the font collection");
            return false;
        }
        fontStart = ReadU32(data + 12 + 4 * size_t(faceIndex));
        // Written as a subtraction, which cannot go below zero because size is at least
        // kOffsetTableSize by now.
        if (fontStart > size - kOffsetTableSize) {
            SetError(error, "font collection entry out of range");
            return false;
        }
    } else if (faceIndex != 0) {
        SetError(error, "not a font collection");
        return false;
    }
    const uint8_t* offsetTable = data + fontStart;
    if (!IsFontVersion(ReadU32(offsetTable))) {
        SetError(error, "not a TrueType font");
        return false;
    }
    size_t tableCount = ReadU16(offsetTable + 4);
    if (fontStart + kOffsetTableSize + tableCount * kDirectoryEntrySize > size) {
        SetError(error, "table directory out of range");
        return false;
    }
    const std::vector<uint32_t>& needed = NeededTags();
    for (size_t i = 0; i < tableCount; ++i) {
        const uint8_t* entry = offsetTable + kOffsetTableSize + i * kDirectoryEntrySize;
        uint32_t tag = ReadU32(entry);
        // Held in 64 bits so the sum cannot wrap: 0xFFFFFFFF + 2 would be 1 in 32 bits and pass
        // the range check.
        uint64_t offset = ReadU32(entry + 8);
        uint64_t length = ReadU32(entry + 12);
        // Applies to every directory entry, so a bad range fails the load even for a table that is
        // not needed.
        if (offset + length > size) {
            SetError(error, "font table out of range");
            return false;
        }
        for (uint32_t want : needed)
            if (want == tag)
                tables_[tag].assign(data + offset, data + offset + length);
    }
    return Finish(error);
}

bool TrueTypeFont::LoadTables(const TableReader& reader, std::string* error)
{
    tables_.clear();
    codeToGlyph_.clear();
    // A tag the reader has no answer for is simply left out; only a font without a single needed
    // table fails, in Finish.
    for (uint32_t tag : NeededTags()) {
        std::optional<FontBytes> table = reader(tag);
        if (table)
            tables_[tag] = std::move(*table);
    }
    return Finish(error);
}

bool TrueTypeFont::Finish(std::string* error)
{
    if (tables_.empty()) {
        SetError(error, "the font has no TrueType tables");
        return false;
    }
    // A missing or unusable cmap does not fail the load; HasUnicodeCmap tells the difference.
    BuildCodeToGlyph();
    return true;
}

// Every early return leaves codeToGlyph_ empty, so GlyphOf answers 0 for all codes.
void TrueTypeFont::BuildCodeToGlyph()
{
    const FontBytes& cmap = Table(TrueTypeTag("cmap"));
    if (cmap.size() < 4)
        return;
    size_t records = ReadU16(cmap.data() + 2);
    // A record count larger than the table is cut down to the records that fit.
    if (4 + records * 8 > cmap.size())
        records = (cmap.size() - 4) / 8;
    // The last Windows record of Unicode BMP (1) or symbol (0) encoding wins.
    std::optional<size_t> subtableOffset;
    for (size_t i = 0; i < records; ++i) {
        const uint8_t* record = cmap.data() + 4 + i * 8;
        uint16_t platform = ReadU16(record);
        uint16_t encoding = ReadU16(record + 2);
        if (platform == 3 && (encoding == 1 || encoding == 0))
            subtableOffset = ReadU32(record + 4);
    }
    if (!subtableOffset || *subtableOffset + 14 > cmap.size())
        return;
    const uint8_t* table = cmap.data() + *subtableOffset;
    size_t available = cmap.size() - *subtableOffset;
    if (ReadU16(table) != 4)
        return;
    // A stated length that is too small or runs past the table is replaced by what is really
    // there; the checks below measure against the result.
    size_t length = ReadU16(table + 2);
    if (length > available || length < 14)
        length = available;
    size_t segments = ReadU16(table + 6) / 2;
    // Format 4 holds four parallel arrays after a 14-byte header, with two padding bytes after the
    // end codes. Three segments put the end codes at 14, start codes at 22, deltas at 28 and range
    // offsets at 34, so at least 40 bytes are needed.
    size_t endCodes = 14, startCodes = 16 + 2 * segments, deltas = startCodes + 2 * segments,
           rangeOffsets = deltas + 2 * segments;
    if (rangeOffsets + 2 * segments > length)
        return;

    codeToGlyph_.assign(65536, 0);
    for (uint32_t code = 0; code < 65536; ++code) {
        // The first segment whose end reaches the code holds it, when it starts at or below it.
        size_t segment = 0;
        // Relies on the end codes being in ascending order, as the format demands.
        while (segment < segments && ReadU16(table + endCodes + 2 * segment) < code)
            ++segment;
        if (segment == segments)
            continue;
        uint16_t start = ReadU16(table + startCodes + 2 * segment);
        if (start > code)
            continue;
        uint16_t delta = ReadU16(table + deltas + 2 * segment);
        uint16_t rangeOffset = ReadU16(table + rangeOffsets + 2 * segment);
        uint16_t glyph;
        if (rangeOffset == 0) {
            // The sum is meant to wrap at 65536: code 65 with delta 65506 gives glyph 35.
            glyph = uint16_t(code + delta);
        } else {
            // A range offset counts from its own place in the array. With three segments, segment
            // 1 starting at code 65 and a range offset of 4, code 67 is read at 34 + 2 + 4 + 4 =
            // 44.
            size_t at = rangeOffsets + 2 * segment + rangeOffset + 2 * size_t(code - start);
            if (at + 2 > length)
                continue;
            glyph = ReadU16(table + at);
            // Zero means no glyph and must stay zero, so the delta is added to other values only.
            if (glyph != 0)
                glyph = uint16_t(glyph + delta);
        }
        codeToGlyph_[code] = glyph;
    }
}
