// Subsets of the Liberation fonts that the test prefix installs in place of
// "Arial", "Times New Roman" and "Courier New".
#include "FontTestSupport.h"

#include "report/pdf/PdfFontData.h"
#include "report/pdf/TrueTypeSubset.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One lookup: the character code in a face and style, and the glyph number it must give. Glyph 0
// means that the font has no glyph for the code.
struct CmapCase {
    const wchar_t* face;
    uint8_t style;
    uint16_t code;
    uint16_t glyph;
};

// Glyph numbers read from the font files by an independent reader.
const CmapCase kCmapCases[] = {
    {L"Arial", 0, 'A', 36},
    {L"Arial", 0, 'a', 68},
    {L"Arial", 0, ' ', 3},
    {L"Arial", 0, 0x00E9, 169},
    {L"Arial", 0, 0x20AC, 549},
    {L"Arial", 0, 0xFB01, 661},
    {L"Arial", 0, 0x4E00, 0},   // not in the font
    {L"Arial", 0, 0xFFFF, 0},
    {L"Times New Roman", 1, 'A', 36},
    {L"Times New Roman", 1, 0x20AC, 547},
    {L"Times New Roman", 1, 0xFB01, 659},
    {L"Courier New", 0, 0x00C5, 133},
    {L"Courier New", 0, 0xFB01, 660},
};

// The lookups go through codes inside and outside the fonts; 0x4E00 and 0xFFFF must give glyph 0
// rather than fail.
TEST(TrueTypeFontTest, CmapLookupsGiveTheFontsGlyphs)
{
    for (const CmapCase& c : kCmapCases) {
        TrueTypeFont font = LoadInstalledFont(c.face, c.style);
        // Stops here if there is no Unicode map, since the lookup below would then tell nothing.
        ASSERT_TRUE(font.HasUnicodeCmap()) << "face " << c.face;
        EXPECT_EQ(font.GlyphOf(c.code), c.glyph) << "face " << c.face << " code " << c.code;
    }
}

TEST(TrueTypeFontTest, GlyphMapHoldsEveryCodeAndListsUsedGlyphsOnce)
{
    TrueTypeFont font = LoadInstalledFont(L"Arial");
    std::vector<uint16_t> map, glyphs;
    // 'A' is passed twice and 0x4E00 has no glyph. The used glyphs come out as 0, 36, 68: glyph 0
    // leads the list, the repeat adds nothing, and the unmapped code falls on glyph 0.
    BuildGlyphMap(font, {'A', 'a', 'A', 0x4E00}, map, glyphs);
    ASSERT_EQ(map.size(), 65536u);
    EXPECT_EQ(map['A'], 36);
    // This code is not among the used ones; the map still covers it, as it is built for the whole
    // font.
    EXPECT_EQ(map[0x00E9], 169);
    EXPECT_EQ(map[0x4E00], 0);
    // The last entry holds 0xFFFF itself, unlike GlyphOf, which gives 0 for that code.
    EXPECT_EQ(map[0xFFFF], 0xFFFF);
    EXPECT_EQ(glyphs, (std::vector<uint16_t>{0, 36, 68}));
}

// Packs two installed faces into one collection by hand, loads the second and expects the same
// tables and the same subset as from the face on its own.
TEST(TrueTypeFontTest, LoadsOneFaceOfACollection)
{
    // A collection of two faces; the table offsets count from the start of the collection.
    TrueTypeFont sans = LoadInstalledFont(L"Arial");
    TrueTypeFont serif = LoadInstalledFont(L"Times New Roman", 1);
    // Puts a loaded font's tables back together as a file of its own, skipping those the font does
    // not have.
    auto fileOf = [](const TrueTypeFont& font) {
        std::vector<std::pair<uint32_t, FontBytes>> tables;
        for (uint32_t tag : TrueTypeFont::NeededTags())
            if (font.HasTable(tag))
                tables.push_back({tag, font.Table(tag)});
        return MakeFontFile(tables);
    };
    FontBytes first = fileOf(sans), second = fileOf(serif);
    // Header of a collection with two faces: tag, version and face count of 4 bytes each, then two
    // 4-byte offsets, 20 in total. The offsets are filled in once the faces have been placed.
    FontBytes collection(20, 0);
    WriteU32(collection.data(), TrueTypeTag("ttcf"));
    WriteU32(collection.data() + 4, 0x00010000);
    WriteU32(collection.data() + 8, 2);
    // Moves a font file to the end of the collection. Its table records start at byte 12, take 16
    // bytes each and hold the table's offset at byte 8. Each offset is raised by the file's start:
    // a table at 200 in a file placed at 20 is recorded at 220.
    auto append = [&collection](const FontBytes& file) {
        uint32_t start = uint32_t(collection.size());
        FontBytes moved = file;
        for (size_t i = 0; i < ReadU16(file.data() + 4); ++i)
            WriteU32(moved.data() + 12 + 16 * i + 8, ReadU32(file.data() + 12 + 16 * i + 8) + start);
        collection.insert(collection.end(), moved.begin(), moved.end());
        return start;
    };
    uint32_t firstStart = append(first);
    uint32_t secondStart = append(second);
    // The data pointer is fetched again here, since appending may have moved the buffer.
    WriteU32(collection.data() + 12, firstStart);
    WriteU32(collection.data() + 16, secondStart);

    TrueTypeFont face;
    std::string error;
    // Faces count from 0, so 1 asks for the second.
    ASSERT_TRUE(face.LoadFile(collection.data(), collection.size(), 1, &error)) << error;
    for (uint32_t tag : TrueTypeFont::NeededTags())
        EXPECT_EQ(face.Table(tag), serif.Table(tag)) << "tag " << tag;
    // Tells the faces apart: this code is glyph 547 in the serif face and 549 in the sans one.
    EXPECT_EQ(face.GlyphOf(0x20AC), 547);

    FontBytes fromCollection, fromTables;
    ASSERT_TRUE(BuildFontSubset(face, {0, 36, 68}, fromCollection, &error)) << error;
    ASSERT_TRUE(BuildFontSubset(serif, {0, 36, 68}, fromTables, &error)) << error;
    EXPECT_EQ(fromCollection, fromTables);

    // With two faces, 2 is the first index out of range.
    EXPECT_FALSE(face.LoadFile(collection.data(), collection.size(), 2, &error));
    EXPECT_EQ(error, "no such face in the font collection");
}

// Each case spoils a small valid file in one way, by cutting it or by overwriting four bytes, and
// expects the exact reason for the refusal.
TEST(TrueTypeFontTest, DamagedFilesAreRefusedWithAReason)
{
    TrueTypeFont sans = LoadInstalledFont(L"Arial");
    // Two tables are enough here. The directory then takes 12 + 2 * 16 = 44 bytes, which is why
    // keeping 40 cuts it and keeping 8 does not even leave the header.
    FontBytes good = MakeFontFile({{TrueTypeTag("cmap"), sans.Table(TrueTypeTag("cmap"))},
                                   {TrueTypeTag("head"), sans.Table(TrueTypeTag("head"))}});
    struct Case {
        const char* what;
        size_t keep;  // bytes of the file kept
        bool patch;   // write value at offset
        size_t at;
        uint32_t value;
        const char* error;
    };
    // 12 + 8 is the offset field of the first table record; the value written there points far
    // beyond the file.
    const Case cases[] = {
        {"too short", 8, false, 0, 0, "font file too short"},
        {"wrong version", good.size(), true, 0, 0x12345678, "not a TrueType font"},
        {"directory past the end", 40, false, 0, 0, "table directory out of range"},
        {"table past the end", good.size(), true, 12 + 8, 0x7FFFFFFF, "font table out of range"},
        {"collection without the face", good.size(), true, 0, TrueTypeTag("ttcf"), "no such face in the font collection"},
    };
    for (const Case& c : cases) {
        // Patched cases keep the whole file, so the write stays within the copy.
        FontBytes file(good.begin(), good.begin() + c.keep);
        if (c.patch)
            WriteU32(file.data() + c.at, c.value);
        TrueTypeFont font;
        std::string error;
        EXPECT_FALSE(font.LoadFile(file.data(), file.size(), 0, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// ---- subsets ---------------------------------------------------------------

struct ParsedSubset {
    // The directory fields are read straight from the bytes, so the tests can check them apart
    // from what the font loader makes of the file.
    uint16_t tableCount = 0, searchRange = 0, entrySelector = 0, rangeShift = 0;
    std::vector<uint32_t> tags;
    TrueTypeFont font;
};

// The header holds the table count at byte 4 and the three search fields after it; the records
// follow from byte 12, 16 bytes each, with the tag first.
ParsedSubset ParseSubset(const FontBytes& subset)
{
    ParsedSubset parsed;
    parsed.tableCount = ReadU16(subset.data() + 4);
    parsed.searchRange = ReadU16(subset.data() + 6);
    parsed.entrySelector = ReadU16(subset.data() + 8);
    parsed.rangeShift = ReadU16(subset.data() + 10);
    for (size_t i = 0; i < parsed.tableCount; ++i)
        parsed.tags.push_back(ReadU32(subset.data() + 12 + 16 * i));
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
    // nothing.
    EXPECT_TRUE(parsed.font.LoadFile(subset.data(), subset.size(), 0, &error)) << error;
    return parsed;
}

// A subset keeps the font's glyph numbers: glyphs that are not listed lose their outline but keep
// their place, so text written with the old numbers still finds its glyphs.
TEST(TrueTypeSubsetTest, KeepsListedGlyphsAndEmptiesTheRest)
{
    const std::pair<const wchar_t*, uint8_t> faces[] = {{L"Arial", 0}, {L"Times New Roman", 1}, {L"Courier New", 0}};
    for (auto [face, style] : faces) {
        TrueTypeFont font = LoadInstalledFont(face, style);
        FontBytes subset;
        std::string error;
        // Given out of order, to show that the list need not be sorted.
        ASSERT_TRUE(BuildFontSubset(font, {0, 68, 36}, subset, &error)) << error;
        ParsedSubset parsed = ParseSubset(subset);
        ASSERT_EQ(GlyphCount(parsed.font), GlyphCount(font));
        EXPECT_EQ(parsed.font.Table(TrueTypeTag("loca")).size(), font.Table(TrueTypeTag("loca")).size());
        for (uint16_t glyph = 0; glyph < GlyphCount(font); ++glyph) {
            FontBytes kept = GlyphBytes(parsed.font, glyph);
            if (glyph == 0 || glyph == 36 || glyph == 68) {
                FontBytes original = GlyphBytes(font, glyph);
                // Outlines are padded to a multiple of 4 bytes, so a kept glyph may be longer than
                // the original. This check comes first because the comparison below reads the
                // original's length from the kept bytes.
                ASSERT_GE(kept.size(), original.size());
                EXPECT_EQ(kept.size() % 4, 0u);
                EXPECT_TRUE(std::equal(original.begin(), original.end(), kept.begin())) << "glyph " << glyph;
            } else {
                EXPECT_TRUE(kept.empty()) << face << " glyph " << glyph;
            }
        }
        // The last loca entry is the end of the new glyph data.
        EXPECT_EQ(GlyphBytes(parsed.font, 68).size() + GlyphBytes(parsed.font, 36).size() +
                      GlyphBytes(parsed.font, 0).size(),
                  parsed.font.Table(TrueTypeTag("glyf")).size());
        // Tables that are not rebuilt are copied unchanged.
        for (const char* tag : {"cvt ", "fpgm", "hhea", "hmtx", "maxp", "prep"})
            EXPECT_EQ(parsed.font.Table(TrueTypeTag(tag)),
                      font.Table(TrueTypeTag(tag)));
    }
}

// A composite glyph draws others by number, so a subset without them would show it incomplete. The
// test checks the closing step by itself, then the subset built with it.
TEST(TrueTypeSubsetTest, CompositeGlyphsBringTheirComponents)
{
    TrueTypeFont font = LoadInstalledFont(L"Arial");
    struct Case {
        uint16_t code;
        std::vector<uint16_t> expected; // the glyph and its components, at every depth
    };
    const Case cases[] = {
        {0x00E9, {169, 72, 116}},      // e acute: e and the acute accent
        {0x0400, {412, 136, 40, 673}}, // Cyrillic Ie grave, built from E grave, itself a composite
        {'A', {36}},
    };
    for (const Case& c : cases) {
        // CloseOverComponents adds to this list in place. For 0x0400 it has to go two levels down:
        // 412 leads to 136, which leads to 40.
        std::vector<uint16_t> glyphs = {0, font.GlyphOf(c.code)};
        std::string error;
        ASSERT_TRUE(CloseOverComponents(font, glyphs, &error)) << error;
        std::vector<uint16_t> expected = c.expected;
        expected.push_back(0);
        // Sorted on both sides, as the order in which components are found does not matter here.
        std::sort(glyphs.begin(), glyphs.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(glyphs, expected) << "code " << c.code;

        FontBytes subset;
        // Only the composite is passed, not the closed list from above, so BuildFontSubset has to
        // find the components itself.
        ASSERT_TRUE(BuildFontSubset(font, {0, font.GlyphOf(c.code)}, subset, &error)) << error;
        ParsedSubset parsed = ParseSubset(subset);
        for (uint16_t glyph : c.expected)
            EXPECT_FALSE(GlyphBytes(parsed.font, glyph).empty()) << "code " << c.code << " glyph " << glyph;
    }
}

// Recomputes the sum of each table from the subset's bytes and compares it with the directory,
// then sums the whole file.
TEST(TrueTypeSubsetTest, TableChecksumsFollowTheTrueTypeRules)
{
    TrueTypeFont font = LoadInstalledFont(L"Arial");
    FontBytes subset;
    ASSERT_TRUE(BuildFontSubset(font, {0, 36, 68, 169}, subset, nullptr));
    ParsedSubset parsed = ParseSubset(subset);
    for (size_t i = 0; i < parsed.tableCount; ++i) {
        // A record holds the tag, checksum, offset and length at bytes 0, 4, 8 and 12.
        const uint8_t* entry = subset.data() + 12 + 16 * i;
        uint32_t offset = ReadU32(entry + 8), length = ReadU32(entry + 12);
        EXPECT_EQ(offset % 4, 0u);
        // A copy, because the adjustment is zeroed in it while the subset must stay whole for the
        // sum over the file below.
        FontBytes table(subset.begin() + offset, subset.begin() + offset + length);
        if (ReadU32(entry) == TrueTypeTag("head")) {
            // The head table is summed with its checksum adjustment taken as zero.
            EXPECT_NE(ReadU32(table.data() + 8), ReadU32(font.Table(TrueTypeTag("head")).data() + 8));
            WriteU32(table.data() + 8, 0);
        }
        EXPECT_EQ(ReadU32(entry + 4), TableChecksum(table.data(), table.size())) << "table " << i;
    }
    // The adjustment makes the whole file sum to the TrueType magic number.
    EXPECT_EQ(TableChecksum(subset.data(), subset.size()), 0xB1B0AFBAu);
    // Odd lengths are summed as if padded with zeros.
    const uint8_t odd[] = {0, 0, 0, 1, 2};
    // The first four bytes give 1, and the lone 2 counts as 0x02000000, which makes 0x02000001.
    EXPECT_EQ(TableChecksum(odd, 5), 0x02000001u);
}

// Leaves tables out of the source font to get subsets with different table counts.
TEST(TrueTypeSubsetTest, SearchRangeFieldsFollowTheTableCount)
{
    TrueTypeFont installed = LoadInstalledFont(L"Arial");
    struct Case {
        std::vector<const char*> left_out;
        uint16_t tables, searchRange, entrySelector, rangeShift;
    };
    // With 9 tables the largest power of two that fits is 8: the range is 8 * 16 = 128, the
    // selector is 3 as 2 to the 3rd is 8, and the shift is 9 * 16 - 128 = 16. With 6 tables it is
    // 4, giving 64, 2 and 96 - 64 = 32. A count that is itself a power of two gives a shift of 0.
    const Case cases[] = {
        {{}, 9, 128, 3, 16},
        {{"prep"}, 8, 128, 3, 0},
        {{"cvt ", "fpgm", "prep"}, 6, 64, 2, 32},
        {{"cvt ", "fpgm", "prep", "hhea", "hmtx"}, 4, 64, 2, 0},
    };
    for (const Case& c : cases) {
        TrueTypeFont font;
        ASSERT_TRUE(font.LoadTables(
            [&](uint32_t tag) -> std::optional<FontBytes> {
                // Returning nullopt tells the loader that the font has no such table. Tags are
                // four characters, so "cvt " needs its space.
                for (const char* out : c.left_out)
                    if (tag == TrueTypeTag(out))
                        return std::nullopt;
                return installed.Table(tag);
            },
            nullptr));
        FontBytes subset;
        ASSERT_TRUE(BuildFontSubset(font, {0, 36}, subset, nullptr));
        ParsedSubset parsed = ParseSubset(subset);
        EXPECT_EQ(parsed.tableCount, c.tables);
        EXPECT_EQ(parsed.searchRange, c.searchRange);
        EXPECT_EQ(parsed.entrySelector, c.entrySelector);
        EXPECT_EQ(parsed.rangeShift, c.rangeShift);
        // Tables stay in their fixed order.
        EXPECT_TRUE(std::is_sorted(parsed.tags.begin(), parsed.tags.end(), [](uint32_t a, uint32_t b) {
            // Compares positions in the fixed list, not the tag values.
            const std::vector<uint32_t>& order = SubsetTableTags();
            return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
        }));
    }
}

// The damaged fonts still load; it is BuildFontSubset that has to notice the fault, name it and
// leave the output empty.
TEST(TrueTypeSubsetTest, DamagedOutlinesAreRefused)
{
    TrueTypeFont installed = LoadInstalledFont(L"Arial");
    struct Case {
        const char* what;
        uint32_t tag;
        size_t at;       // where the table is damaged
        uint16_t value;  // written there; with keep set the table is cut instead
        // 0 means overwrite two bytes instead of cutting, and 1 means an empty table; other values
        // are the length to keep.
        size_t keep;
        const char* error;
    };
    // The composite e acute (169) begins at its loca offset; its first component's glyph index at 10 + 2.
    const FontBytes& loca = installed.Table(TrueTypeTag("loca"));
    // Short loca entries are two bytes and hold half the offset, so glyph 169 is read at byte 338
    // and doubled.
    size_t eacute = size_t(ReadU16(loca.data() + 2 * 169)) * 2;
    // In the third case entry 50 becomes 0xFFFF, that is offset 131070. The last case replaces the
    // number of the first component, which follows the glyph's 10-byte header and 2 bytes of
    // flags.
    const Case cases[] = {
        {"no glyf", TrueTypeTag("glyf"), 0, 0, 1, "the font lacks the tables of TrueType outlines"},
        {"short loca", TrueTypeTag("loca"), 0, 0, 100, "the glyph location table is too short"},
        {"loca past glyf", TrueTypeTag("loca"), 2 * 50, 0xFFFF, 0, "the glyph location table points outside the glyph data"},
        {"component beyond the font", TrueTypeTag("glyf"), eacute + 12, 0xFFF0, 0,
         "a composite glyph names a glyph the font lacks"},
    };
    for (const Case& c : cases) {
        TrueTypeFont font;
        ASSERT_TRUE(font.LoadTables(
            [&](uint32_t tag) -> std::optional<FontBytes> {
                FontBytes table = installed.Table(tag);
                if (tag == c.tag) {
                    if (c.keep)
                        table.resize(c.keep == 1 ? 0 : c.keep);
                    else
                        WriteU16(table.data() + c.at, c.value);
                }
                return table;
            },
            nullptr));
        FontBytes subset;
        std::string error;
        EXPECT_FALSE(BuildFontSubset(font, {0, 169}, subset, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_TRUE(subset.empty());
    }
}

// Builds a tiny font by hand that just fits short offsets, so that padding alone forces the subset
// into the long format.
TEST(TrueTypeSubsetTest, ASubsetThatOutgrowsShortOffsetsSwitchesToLongOnes)
{
    // Three glyphs of 43690 bytes fill short offsets exactly (131070 bytes);
    // padding each to 4 bytes passes the 16-bit limit of offset / 2.
    const uint32_t glyphSize = 43690;
    // The zeroed head leaves the offset format at 0, which is short; loca has room for four 2-byte
    // entries, one more than there are glyphs.
    FontBytes head(54, 0), maxp(6, 0), loca(8, 0), glyf(3 * glyphSize, 0x11);
    WriteU16(maxp.data() + 4, 3);
    // The last entry is 131070 / 2 = 65535, the largest value that 16 bits can hold.
    for (uint16_t g = 0; g <= 3; ++g)
        WriteU16(loca.data() + 2 * g, uint16_t(g * glyphSize / 2));
    for (uint32_t g = 0; g < 3; ++g)
        WriteU16(glyf.data() + g * glyphSize, 1); // one contour: a simple glyph
    TrueTypeFont font;
    ASSERT_TRUE(font.LoadTables(
        [&](uint32_t tag) -> std::optional<FontBytes> {
            if (tag == TrueTypeTag("head")) return head;
            if (tag == TrueTypeTag("maxp")) return maxp;
            if (tag == TrueTypeTag("loca")) return loca;
            if (tag == TrueTypeTag("glyf")) return glyf;
            return std::nullopt;
        },
        nullptr));
    FontBytes subset;
    std::string error;
    ASSERT_TRUE(BuildFontSubset(font, {0, 1, 2}, subset, &error)) << error;
    ParsedSubset parsed = ParseSubset(subset);
    // Byte 50 of head holds the offset format, which has to change together with loca, or readers
    // would take the entries for short ones.
    EXPECT_EQ(ReadS16(parsed.font.Table(TrueTypeTag("head")).data() + 50), 1);
    const FontBytes& newLoca = parsed.font.Table(TrueTypeTag("loca"));
    ASSERT_EQ(newLoca.size(), 16u);
    // 43690 leaves 2 when divided by 4, so each glyph grows to 43692. The end is then 131076,
    // whose half, 65538, no longer fits 16 bits.
    for (uint32_t g = 0; g <= 3; ++g)
        EXPECT_EQ(ReadU32(newLoca.data() + 4 * g), g * (glyphSize + 2));
    EXPECT_EQ(GlyphBytes(parsed.font, 2).size(), glyphSize + 2);
}

// Points the first component of e acute back at e acute, which would keep a walk going for ever if
// it did not skip glyphs it already has.
TEST(TrueTypeSubsetTest, ACompositeThatNamesItselfEndsTheWalk)
{
    TrueTypeFont installed = LoadInstalledFont(L"Arial");
    const FontBytes& loca = installed.Table(TrueTypeTag("loca"));
    size_t eacute = size_t(ReadU16(loca.data() + 2 * 169)) * 2;
    TrueTypeFont font;
    ASSERT_TRUE(font.LoadTables(
        [&](uint32_t tag) -> std::optional<FontBytes> {
            FontBytes table = installed.Table(tag);
            if (tag == TrueTypeTag("glyf"))
                WriteU16(table.data() + eacute + 12, 169);
            return table;
        },
        nullptr));
    std::vector<uint16_t> glyphs = {0, 169};
    ASSERT_TRUE(CloseOverComponents(font, glyphs, nullptr));
    std::sort(glyphs.begin(), glyphs.end());
    // Glyph 72 is gone because its reference was the one overwritten; the second component, 116,
    // must still be found after the loop is met.
    EXPECT_EQ(glyphs, (std::vector<uint16_t>{0, 116, 169}));
}

} // namespace
