/*
 * Checks how fonts are named, registered and cut down to the characters a report uses. The table
 * tests cover identifiers, escaped names, indexes and the recording of characters. The data tests
 * then load installed faces, compare widths and glyph numbers with known values, and read the
 * subset back as a font of its own. The last test covers fonts that cannot be subset.
 */
#include "report/pdf/PdfFontData.h"
#include "report/pdf/PdfFontTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(PdfFontTableTest, IdentifierXorsPairsOfCodeUnitsPlusStyle)
{
    const struct {
        const wchar_t* face;
        uint8_t style;
        uint32_t identifier;
    } cases[] = {
        {L"Arial", 0, 2621459},          // ('A' << 16 | 'r') ^ ('i' << 16 | 'a'); the odd 'l' is left out
        {L"Arial", 1, 2621460},
        {L"Arial", 3, 2621462},
        {L"Ar", 0, 0x00410072},
        {L"A", 2, 2},
        {L"", 0, 0},
        {L"Times New Roman", 1, (0x0054'0069u ^ 0x006D'0065u ^ 0x0073'0020u ^ 0x004E'0065u ^ 0x0077'0020u ^
                                      0x0052'006Fu ^ 0x006D'0061u) + 1u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PdfFontIdentifier(c.face, c.style), c.identifier) << c.face;
}

TEST(PdfFontTableTest, BaseFontNamesEscapeSpacesAndNameTheStyle)
{
    const struct {
        const wchar_t* face;
        uint8_t style;
        const char* name;
    } cases[] = {
        {L"Arial", 0, "Arial"},
        {L"Times New Roman", kPdfFontBold, "Times#20New#20Roman,Bold"},
        {L"Courier New", kPdfFontItalic, "Courier#20New,Italic"},
        {L"Arial", kPdfFontBold | kPdfFontItalic, "Arial,BoldItalic"},
        // Delimiters would end the name early: they are escaped like the space.
        {L"Odd (Face)/1#", 0, "Odd#20#28Face#29#2F1#23"},
    };
    PdfFontTable table;
    for (const auto& c : cases) {
        // All cases share one table, so the index is taken from Register and not from the loop.
        size_t index = table.Register(c.face, c.style);
        EXPECT_EQ(PdfBaseFontName(table[index]), c.name) << c.face;
    }
}

TEST(PdfFontTableTest, RegistersEachFaceAndStyleOnceInOrderOfFirstUse)
{
    PdfFontTable table;
    EXPECT_EQ(table.Register(L"Arial", 0), 0u);
    EXPECT_EQ(table.Register(L"Times New Roman", kPdfFontBold), 1u);
    EXPECT_EQ(table.Register(L"", 0), 0u); // an empty face is Arial
    EXPECT_EQ(table.Register(L"Arial", kPdfFontItalic), 2u);
    // Style 4 is masked to 0 and finds the first entry again, which is why the size below stays 3.
    EXPECT_EQ(table.Register(L"Arial", 4), 0u); // only the bold and italic bits count
    ASSERT_EQ(table.Size(), 3u);
    EXPECT_EQ(table[1].narrowName, "Times New Roman");
    EXPECT_EQ(table[1].identifier, PdfFontIdentifier(L"Times New Roman", 1));

    table.AddUsedCharacters(0, L"banana");
    table.AddUsedCharacters(0, L"Aab");
    // Characters are kept once, in order of first use: "banana" leaves b, a, n, and "Aab" adds
    // only A.
    EXPECT_EQ(table[0].usedCharacters, (std::vector<uint16_t>{'b', 'a', 'n', 'A'}));
}

TEST(PdfFontTableTest, CollidingIdentifiersStillGetTheirOwnResourceNames)
{
    // Odd-length names that differ only in the last code unit share an identifier.
    PdfFontTable table;
    size_t first = table.Register(L"Fon", 0);
    size_t second = table.Register(L"Foo", 0);
    ASSERT_NE(first, second);
    // Both names reduce to the pair 'F', 'o', as the third unit is left out. Resource names must
    // therefore come from the index; two fonts would otherwise share one name on a page.
    EXPECT_EQ(table[first].identifier, table[second].identifier);
    EXPECT_NE(PdfFontTable::ResourceName(first), PdfFontTable::ResourceName(second));
    EXPECT_EQ(PdfFontTable::ResourceName(0), "F0");
    EXPECT_EQ(PdfFontTable::ResourceName(12), "F12");
}

TEST(PdfFontDataTest, ArialAandAGiveTwoWidthsAndThreeGlyphs)
{
    PdfFontTable table;
    size_t index = table.Register(L"Arial", 0);
    table.AddUsedCharacters(index, L"AaA");
    PdfFontRecord& record = table[index];
    std::vector<uint16_t> map;
    PrepareFontRecord(record, map);
    // The repeated A is gone, and the widths below stand in the same order as these characters.
    EXPECT_EQ(record.usedCharacters, (std::vector<uint16_t>{65, 97}));
    // Advance widths of Liberation Sans (1366 and 1139 of 2048 units) per 1000 units.
    EXPECT_EQ(record.widths, (std::vector<int32_t>{667, 556}));
    EXPECT_EQ(map[65], 36);
    EXPECT_EQ(map[97], 68);

    TrueTypeFont subset;
    std::string error;
    ASSERT_TRUE(subset.LoadFile(record.subset.data(), record.subset.size(), 0, &error)) << error;
    const FontBytes& loca = subset.Table(TrueTypeTag("loca"));
    int nonEmpty = 0;
    // The table is read as two-byte offsets, one more than there are glyphs. A glyph has no
    // outline when its offset equals the next one, so only unequal neighbours are counted.
    for (size_t g = 0; g + 1 < loca.size() / 2; ++g)
        if (ReadU16(loca.data() + 2 * g + 2) != ReadU16(loca.data() + 2 * g))
            ++nonEmpty;
    EXPECT_EQ(nonEmpty, 3); // .notdef, A and a
}

TEST(PdfFontDataTest, BoldWidthsComeFromTheBoldFace)
{
    std::vector<int32_t> regular, bold;
    TrueTypeFont font;
    // U+4E00 is a Chinese character, asked for to show that the list keeps one width for each
    // requested character, so widths and characters stay aligned.
    ASSERT_TRUE(LoadFontData(L"Times New Roman", 0, regular, {'m', 0x4E00}, font));
    ASSERT_TRUE(LoadFontData(L"Times New Roman", kPdfFontBold, bold, {'m', 0x4E00}, font));
    // Liberation Serif: m is 1593 of 2048 units, in bold 1706.
    EXPECT_EQ(regular[0], 778);
    EXPECT_EQ(bold[0], 833);
    EXPECT_EQ(bold.size(), 2u);
}

} // namespace

namespace {

TEST(PdfFontDataTest, AFontWithoutTrueTypeDataMapsEveryCodeToTheMissingGlyph)
{
    PdfFontRecord record;
    record.usedCharacters = {'A', 'b'};
    // Stale bytes, to prove that a failed subset clears the old one instead of leaving it to be
    // embedded.
    record.subset = {1, 2, 3};
    std::vector<uint16_t> map;
    BuildFontRecordSubset(record, TrueTypeFont(), false, map);
    EXPECT_TRUE(record.subset.empty());
    ASSERT_EQ(map.size(), 65536u);
    // The last entry is left out, because code 0xFFFF does not map to glyph 0; the font stream
    // test expects 0xFFFF there.
    EXPECT_TRUE(std::all_of(map.begin(), map.end() - 1, [](uint16_t glyph) { return glyph == 0; }));

    // Tables that cannot be subset (no outlines) end the same way.
    TrueTypeFont outlineless;
    TrueTypeFont arial;
    std::vector<int32_t> widths;
    ASSERT_TRUE(LoadFontData(L"Arial", 0, widths, {}, arial));
    // Loading succeeds without the outline table, so the lack of it only comes to light when the
    // subset is built.
    ASSERT_TRUE(outlineless.LoadTables(
        [&](uint32_t tag) -> std::optional<FontBytes> {
            if (tag == TrueTypeTag("glyf"))
                return std::nullopt;
            return arial.Table(tag);
        },
        nullptr));
    // The same map is passed again and must be filled anew, with no glyph taken from Arial's
    // character table.
    BuildFontRecordSubset(record, outlineless, true, map);
    EXPECT_TRUE(record.subset.empty());
    EXPECT_EQ(map['A'], 0);
}

} // namespace
