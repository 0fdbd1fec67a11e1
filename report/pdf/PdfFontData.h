#pragma once
// What the writer embeds for one font: the installed font's tables and
// widths read through GDI, the map from character codes (UTF-16 code units)
// to glyphs, and the glyph-preserving subset of the used glyphs.

#include "PdfFontTable.h"
#include "TrueTypeFont.h"

#include <string>
#include <vector>

constexpr size_t kCidToGidEntries = 65536;

// Creates the font at height -1000 (one em is 1000 units) on a memory device
// context, reads its TrueType tables one by one (so a face inside a
// collection comes out as a font of its own) and the width of each used
// character. False when the system has no TrueType data for the face; the
// widths are filled either way.
bool LoadFontData(const std::wstring& faceName, uint8_t styleBits, std::vector<int32_t>& widths,
                  const std::vector<uint16_t>& usedCharacters, TrueTypeFont& font);

// The glyph of every code (code 65535 keeps 65535) and the glyphs of the
// used characters, glyph 0 first, each once.
void BuildGlyphMap(const TrueTypeFont& font, const std::vector<uint16_t>& usedCharacters,
                   std::vector<uint16_t>& cidToGid, std::vector<uint16_t>& glyphs);

// Loads the record's font, fills its widths and subset and gives the map.
void PrepareFontRecord(PdfFontRecord& record, std::vector<uint16_t>& cidToGid);
// The subset and map of a loaded font. Without TrueType data (or with data
// that cannot be subset) the subset stays empty and every code maps to glyph 0.
void BuildFontRecordSubset(PdfFontRecord& record, const TrueTypeFont& font, bool loaded,
                           std::vector<uint16_t>& cidToGid);
