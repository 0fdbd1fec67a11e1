#pragma once
// A subset of a TrueType font that keeps the font's glyph numbering: the
// listed glyphs (with the components of composite glyphs) keep their
// outlines, every other glyph becomes empty, so a character-to-glyph map
// made for the installed font stays valid for the subset.

#include "TrueTypeFont.h"

#include <string>
#include <vector>

// The tables a subset carries, in file order; each only when the font has it.
const std::vector<uint32_t>& SubsetTableTags();

// Adds the components of every composite glyph in glyphs (recursively) to the
// list. False when "head", "maxp", "loca" or "glyf" are missing or damaged.
bool CloseOverComponents(const TrueTypeFont& font, std::vector<uint16_t>& glyphs, std::string* error);

// The subset file of the listed glyphs (glyph 0 belongs in the list), or
// false with a reason when the font cannot be subset.
bool BuildFontSubset(const TrueTypeFont& font, std::vector<uint16_t> glyphs, FontBytes& subset,
                     std::string* error);

// TrueType table checksum: the sum of big-endian 32-bit words, the last one
// padded with zeros.
uint32_t TableChecksum(const uint8_t* data, size_t size);
