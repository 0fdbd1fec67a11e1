/*
 * Gets a font's tables and character widths from GDI and turns them into the glyph map and reduced
 * font file of a PdfFontRecord. PrepareFontRecord runs the whole path: LoadFontData fills the
 * tables and widths, then BuildFontRecordSubset has BuildGlyphMap choose the glyphs and cuts the
 * font down to them. When loading or cutting fails, the record ends with an empty subset and a map
 * that leads to glyph 0.
 */
#include "PdfFontData.h"

#include "TrueTypeSubset.h"

#include <algorithm>
#include <windows.h>

namespace {

// GDI names a table by its tag bytes in file order, read as a little-endian number.
DWORD GdiTableName(uint32_t tag)
{
    // Reverses the four bytes: the tag head, 0x68656164, becomes 0x64616568.
    return ((tag & 0xFF) << 24) | ((tag & 0xFF00) << 8) | ((tag >> 8) & 0xFF00) | (tag >> 24);
}

} // namespace

bool LoadFontData(const std::wstring& faceName, uint8_t styleBits, std::vector<int32_t>& widths,
                  const std::vector<uint16_t>& usedCharacters, TrueTypeFont& font)
{
    // Widths run parallel to usedCharacters; one that can't be measured stays 0.
    widths.assign(usedCharacters.size(), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return false;
    SetMapMode(dc, MM_TEXT);
    // A negative height sets the em size, here 1000 pixels, and MM_TEXT makes a unit one pixel.
    // Widths thus come out in thousandths of the em, the unit PDF uses: 556 means 0.556 em.
    HFONT gdiFont = CreateFontW(-1000, 0, 0, 0, (styleBits & kPdfFontBold) ? FW_BOLD : FW_NORMAL,
                                (styleBits & kPdfFontItalic) ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                faceName.c_str());
    bool loaded = false;
    if (gdiFont) {
        HGDIOBJ previous = SelectObject(dc, gdiFont);
        auto readTable = [dc](uint32_t tag) -> std::optional<FontBytes> {
            // With no buffer GetFontData only reports the table's size, or GDI_ERROR if the font
            // has no such table.
            DWORD size = GetFontData(dc, GdiTableName(tag), 0, nullptr, 0);
            if (size == GDI_ERROR)
                return std::nullopt;
            FontBytes table(size, 0);
            if (size > 0 && GetFontData(dc, GdiTableName(tag), 0, table.data(), size) != size)
                return std::nullopt;
            return table;
        };
        loaded = font.LoadTables(readTable, nullptr);
        for (size_t i = 0; i < usedCharacters.size(); ++i) {
            INT width = 0;
            if (GetCharWidth32W(dc, usedCharacters[i], usedCharacters[i], &width))
                widths[i] = width;
        }
        // GDI objects must not be deleted while selected, so the old font goes back first.
        SelectObject(dc, previous);
        DeleteObject(gdiFont);
    }
    DeleteDC(dc);
    return loaded;
}

void BuildGlyphMap(const TrueTypeFont& font, const std::vector<uint16_t>& usedCharacters,
                   std::vector<uint16_t>& cidToGid, std::vector<uint16_t>& glyphs)
{
    cidToGid.resize(kCidToGidEntries);
    // Glyph 0, the missing-glyph shape, always leads the list, and a used character that maps to
    // it adds nothing.
    glyphs.assign(1, 0);
    for (size_t code = 0; code + 1 < kCidToGidEntries; ++code)
        cidToGid[code] = font.GlyphOf(uint16_t(code));
    cidToGid[kCidToGidEntries - 1] = 0xFFFF;
    for (uint16_t c : usedCharacters) {
        if (c == 0xFFFF)
            continue;
        uint16_t glyph = cidToGid[c];
        // Several characters may share a glyph, which is kept once, in order of first use.
        if (std::find(glyphs.begin(), glyphs.end(), glyph) == glyphs.end())
            glyphs.push_back(glyph);
    }
}

void PrepareFontRecord(PdfFontRecord& record, std::vector<uint16_t>& cidToGid)
{
    TrueTypeFont font;
    bool loaded = LoadFontData(record.faceName, record.styleBits, record.widths, record.usedCharacters, font);
    BuildFontRecordSubset(record, font, loaded, cidToGid);
}

void BuildFontRecordSubset(PdfFontRecord& record, const TrueTypeFont& font, bool loaded,
                           std::vector<uint16_t>& cidToGid)
{
    record.subset.clear();
    std::vector<uint16_t> glyphs;
    // Runs even when loading failed, because it also gives cidToGid its size, which the fill below
    // relies on.
    BuildGlyphMap(font, record.usedCharacters, cidToGid, glyphs);
    if (!loaded || !BuildFontSubset(font, glyphs, record.subset, nullptr)) {
        // Text the font cannot show still gets the font's missing-glyph shape.
        record.subset.clear();
        // The last entry is spared and keeps the 0xFFFF that BuildGlyphMap put there.
        std::fill(cidToGid.begin(), cidToGid.end() - 1, uint16_t(0));
    }
}
