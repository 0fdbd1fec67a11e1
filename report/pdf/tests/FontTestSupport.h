#pragma once
// Fonts of the test machine and helpers that read a subset back.

#include "report/pdf/TrueTypeFont.h"

#include <string>
#include <vector>

// The installed font through GDI; fails the test when it has no TrueType data.
TrueTypeFont LoadInstalledFont(const std::wstring& face, uint8_t styleBits = 0);

// The glyph data of glyph g in a font, through its "loca" and "head".
FontBytes GlyphBytes(const TrueTypeFont& font, uint16_t glyph);
uint16_t GlyphCount(const TrueTypeFont& font);

// A font file holding the given tables, with a correct directory.
FontBytes MakeFontFile(const std::vector<std::pair<uint32_t, FontBytes>>& tables);
