/*
 * Builds a smaller TrueType file that holds the outlines of chosen glyphs and of the glyphs they
 * are composed of. GlyphLocations reads where each outline lies, CloseOver extends the list by
 * components, and BuildFontSubset copies the outlines and writes new location, header and
 * directory data around them. Glyph numbers stay as they were, with unlisted glyphs left empty, so
 * component references, the metrics table and the caller's code-to-glyph map remain valid without
 * renumbering.
 */
#include "TrueTypeSubset.h"

#include <algorithm>
#include <set>

namespace {

// Flag bits of a component record; they decide how many bytes the record takes up.
constexpr uint16_t kArgsAreWords = 0x0001;
constexpr uint16_t kHaveScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kHaveXYScale = 0x0040;
constexpr uint16_t kHaveTwoByTwo = 0x0080;

// Byte positions inside the "head" table; the minimum size of 54 checked in Load covers both.
constexpr size_t kHeadChecksumAdjustment = 8;
constexpr size_t kHeadIndexToLocFormat = 50;
constexpr uint32_t kChecksumMagic = 0xB1B0AFBA;

void SetError(std::string* error, const char* text)
{
    if (error)
        *error = text;
}

// The glyph layout of a font: where each glyph's data lies in "glyf".
class GlyphLocations {
public:
    // Checks and decodes all offsets at once, so Data and Size can index without further checks
    // for glyphs below GlyphCount.
    bool Load(const TrueTypeFont& font, std::string* error)
    {
        const FontBytes& head = font.Table(TrueTypeTag("head"));
        const FontBytes& maxp = font.Table(TrueTypeTag("maxp"));
        const FontBytes& loca = font.Table(TrueTypeTag("loca"));
        glyf_ = &font.Table(TrueTypeTag("glyf"));
        if (head.size() < 54 || maxp.size() < 6 || loca.empty() || glyf_->empty()) {
            SetError(error, "the font lacks the tables of TrueType outlines");
            return false;
        }
        longOffsets_ = ReadS16(head.data() + kHeadIndexToLocFormat) != 0;
        glyphCount_ = ReadU16(maxp.data() + 4);
        size_t entrySize = longOffsets_ ? 4 : 2;
        if (loca.size() < (size_t(glyphCount_) + 1) * entrySize) {
            SetError(error, "the glyph location table is too short");
            return false;
        }
        // One entry more than there are glyphs: the last one marks the end of the last glyph.
        offsets_.resize(size_t(glyphCount_) + 1);
        for (size_t i = 0; i <= glyphCount_; ++i) {
            const uint8_t* p = loca.data() + i * entrySize;
            // Short entries hold half the offset: a stored 50 means byte 100.
            offsets_[i] = longOffsets_ ? ReadU32(p) : uint32_t(ReadU16(p)) * 2;
            // Ascending offsets keep Size from wrapping below zero, and the upper bound keeps each
            // glyph inside the table.
            if (offsets_[i] > glyf_->size() || (i > 0 && offsets_[i] < offsets_[i - 1])) {
                SetError(error, "the glyph location table points outside the glyph data");
                return false;
            }
        }
        return true;
    }

    uint16_t GlyphCount() const { return glyphCount_; }
    bool LongOffsets() const { return longOffsets_; }
    const uint8_t* Data(uint16_t glyph) const { return glyf_->data() + offsets_[glyph]; }
    size_t Size(uint16_t glyph) const { return offsets_[glyph + 1] - offsets_[glyph]; }

private:
    // Points into the font's own table, so the font must outlive this object.
    const FontBytes* glyf_ = nullptr;
    std::vector<uint32_t> offsets_;
    uint16_t glyphCount_ = 0;
    bool longOffsets_ = false;
};

// The glyphs a composite glyph is built from; empty for a simple glyph.
bool ComponentsOf(const GlyphLocations& glyphs, uint16_t glyph, std::vector<uint16_t>& components,
                  std::string* error)
{
    components.clear();
    size_t size = glyphs.Size(glyph);
    const uint8_t* data = glyphs.Data(glyph);
    // A glyph starts with its contour count and four box values, ten bytes in all, and a count of
    // -1 marks a composite. A glyph without outlines, such as a space, has size 0 and counts as
    // simple.
    if (size < 10 || ReadS16(data) != -1)
        return true;
    size_t at = 10;
    uint16_t flags;
    do {
        if (at + 4 > size) {
            SetError(error, "a composite glyph runs past its data");
            return false;
        }
        flags = ReadU16(data + at);
        uint16_t component = ReadU16(data + at + 2);
        if (component >= glyphs.GlyphCount()) {
            SetError(error, "a composite glyph names a glyph the font lacks");
            return false;
        }
        components.push_back(component);
        // Flags and glyph number take four bytes, followed by two arguments of one or two bytes
        // each and an optional transform. Word arguments with a single scale make 4 + 4 + 2 = 10
        // bytes, so a record at 10 is followed by one at 20.
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        if (flags & kHaveScale)
            at += 2;
        else if (flags & kHaveXYScale)
            at += 4;
        else if (flags & kHaveTwoByTwo)
            at += 8;
    } while (flags & kMoreComponents);
    return true;
}

// Fills up to a multiple of four with zeros; 10 bytes appended to an empty block make 12. Table
// starts in the file and glyph offsets in "glyf" depend on this alignment.
void AppendPadded(FontBytes& out, const uint8_t* data, size_t size)
{
    out.insert(out.end(), data, data + size);
    out.resize((out.size() + 3) & ~size_t(3), 0);
}

} // namespace

// In ascending tag order, because BuildFontSubset writes the directory in this order and the
// format wants it sorted. There is no "cmap", as the PDF brings its own map from codes to glyphs.
const std::vector<uint32_t>& SubsetTableTags()
{
    static const std::vector<uint32_t> tags = {
        TrueTypeTag("cvt "), TrueTypeTag("fpgm"), TrueTypeTag("glyf"), TrueTypeTag("head"), TrueTypeTag("hhea"),
        TrueTypeTag("hmtx"), TrueTypeTag("loca"), TrueTypeTag("maxp"), TrueTypeTag("prep"),
    };
    return tags;
}

// Adds the data as big-endian 32-bit words, wrapping on overflow, with a short tail filled up with
// zeros. The bytes 00 00 00 01 02 give 1 + 0x02000000 = 0x02000001.
uint32_t TableChecksum(const uint8_t* data, size_t size)
{
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 4 <= size; i += 4)
        sum += ReadU32(data + i);
    if (i < size) {
        uint8_t last[4] = {0, 0, 0, 0};
        for (size_t k = 0; i + k < size; ++k)
            last[k] = data[i + k];
        sum += ReadU32(last);
    }
    return sum;
}

static bool CloseOver(const GlyphLocations& locations, std::vector<uint16_t>& glyphs, std::string* error)
{
    // Keeps the test for known glyphs quick. Duplicates already in the caller's list stay there;
    // BuildFontSubset removes them later.
    std::set<uint16_t> listed(glyphs.begin(), glyphs.end());
    std::vector<uint16_t> components;
    // The list grows while it is walked, so components of components are reached too;
    // each glyph is visited once, which also ends a damaged font's component cycle.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Must precede ComponentsOf, which looks up the glyph's offsets by number.
        if (glyphs[i] >= locations.GlyphCount()) {
            SetError(error, "a listed glyph is beyond the font's glyph count");
            return false;
        }
        if (!ComponentsOf(locations, glyphs[i], components, error))
            return false;
        for (uint16_t component : components)
            if (listed.insert(component).second)
                glyphs.push_back(component);
    }
    return true;
}

// Extends the caller's list in place, in order of discovery. If the walk fails midway, the
// components found so far remain in it.
bool CloseOverComponents(const TrueTypeFont& font, std::vector<uint16_t>& glyphs, std::string* error)
{
    GlyphLocations locations;
    return locations.Load(font, error) && CloseOver(locations, glyphs, error);
}

// Works on its own copy of the glyph list. When the outlines cannot be read or a listed glyph is
// out of range, it returns false and subset is left empty.
bool BuildFontSubset(const TrueTypeFont& font, std::vector<uint16_t> glyphs, FontBytes& subset, std::string* error)
{
    subset.clear();
    GlyphLocations locations;
    if (!locations.Load(font, error) || !CloseOver(locations, glyphs, error))
        return false;
    // The offset loop below moves forward only, so it needs the glyphs ascending and each once.
    std::sort(glyphs.begin(), glyphs.end());
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());

    // Glyph g's new offset is newOffsets[g]; unlisted glyphs are empty.
    FontBytes glyf;
    std::vector<uint32_t> newOffsets(size_t(locations.GlyphCount()) + 1, 0);
    size_t next = 0;
    // Glyphs skipped on the way get the same offset as their successor, which makes them empty.
    // With glyphs 0 and 3 of 20 and 10 bytes, glyph 0 starts at 0, glyphs 1 to 3 at 20, and
    // everything after at 32.
    for (uint16_t glyph : glyphs) {
        for (; next <= glyph; ++next)
            newOffsets[next] = uint32_t(glyf.size());
        AppendPadded(glyf, locations.Data(glyph), locations.Size(glyph));
    }
    for (; next < newOffsets.size(); ++next)
        newOffsets[next] = uint32_t(glyf.size());

    // Short offsets hold offset / 2 in 16 bits; a subset that outgrows them switches to long ones.
    bool longOffsets = locations.LongOffsets() || glyf.size() / 2 > 0xFFFF;
    // Padded glyphs make every offset even, so halving loses nothing. A glyph block of 131068
    // bytes still fits short offsets, one of 131072 does not.
    FontBytes loca(newOffsets.size() * (longOffsets ? 4 : 2));
    for (size_t i = 0; i < newOffsets.size(); ++i) {
        if (longOffsets)
            WriteU32(loca.data() + 4 * i, newOffsets[i]);
        else
            WriteU16(loca.data() + 2 * i, uint16_t(newOffsets[i] / 2));
    }
    // A copy, since the font is const. Its format field must agree with the entry size just used
    // for "loca", and the adjustment must be zero while the checksums are taken.
    FontBytes head = font.Table(TrueTypeTag("head"));
    WriteU16(head.data() + kHeadIndexToLocFormat, longOffsets ? 1 : 0);
    WriteU32(head.data() + kHeadChecksumAdjustment, 0);

    struct Entry {
        uint32_t tag;
        const FontBytes* data;
    };
    std::vector<Entry> entries;
    for (uint32_t tag : SubsetTableTags()) {
        const FontBytes* data = &font.Table(tag);
        if (tag == TrueTypeTag("glyf"))
            data = &glyf;
        else if (tag == TrueTypeTag("loca"))
            data = &loca;
        else if (tag == TrueTypeTag("head"))
            data = &head;
        else if (data->empty())
            continue;
        entries.push_back({tag, data});
    }

    uint16_t tableCount = uint16_t(entries.size());
    // The directory header carries values for a binary search: the largest power of two not above
    // the table count, its logarithm and the remainder, in units of 16 bytes. Nine tables give
    // 128, 3 and 16.
    uint16_t power = 1, log2 = 0;
    while (power * 2 <= tableCount) {
        power *= 2;
        ++log2;
    }
    // Space for the whole directory is reserved first, so subset.size() is the file offset of the
    // next table: 12 + 16 * 9 = 156 for the first of nine.
    subset.resize(12 + 16 * entries.size(), 0);
    WriteU32(subset.data(), 0x00010000);
    WriteU16(subset.data() + 4, tableCount);
    WriteU16(subset.data() + 6, uint16_t(power * 16));
    WriteU16(subset.data() + 8, log2);
    WriteU16(subset.data() + 10, uint16_t(tableCount * 16 - power * 16));
    size_t headOffset = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const FontBytes& data = *entries[i].data;
        // Taken anew on each pass, and not used after AppendPadded, which may move the buffer.
        uint8_t* entry = subset.data() + 12 + 16 * i;
        WriteU32(entry, entries[i].tag);
        WriteU32(entry + 4, TableChecksum(data.data(), data.size()));
        WriteU32(entry + 8, uint32_t(subset.size()));
        // The size recorded is the one without padding.
        WriteU32(entry + 12, uint32_t(data.size()));
        if (entries[i].tag == TrueTypeTag("head"))
            headOffset = subset.size();
        AppendPadded(subset, data.data(), data.size());
    }
    // The whole file, with the adjustment still zero, sums to the magic number once it is set.
    uint32_t adjustment = kChecksumMagic - TableChecksum(subset.data(), subset.size());
    // Only the field in "head" is set; the directory keeps the checksum of "head" taken with a
    // zero adjustment, as the format defines it.
    WriteU32(subset.data() + headOffset + kHeadChecksumAdjustment, adjustment);
    return true;
}
