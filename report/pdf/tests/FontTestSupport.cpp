#include "FontTestSupport.h"

#include "report/pdf/PdfFontData.h"

#include <gtest/gtest.h>

TrueTypeFont LoadInstalledFont(const std::wstring& face, uint8_t styleBits)
{
    TrueTypeFont font;
    std::vector<int32_t> widths;
    EXPECT_TRUE(LoadFontData(face, styleBits, widths, {}, font));
    return font;
}

uint16_t GlyphCount(const TrueTypeFont& font)
{
    return ReadU16(font.Table(TrueTypeTag("maxp")).data() + 4);
}

FontBytes GlyphBytes(const TrueTypeFont& font, uint16_t glyph)
{
    const FontBytes& head = font.Table(TrueTypeTag("head"));
    const FontBytes& loca = font.Table(TrueTypeTag("loca"));
    const FontBytes& glyf = font.Table(TrueTypeTag("glyf"));
    bool longOffsets = ReadS16(head.data() + 50) != 0;
    auto offset = [&](size_t i) -> size_t {
        return longOffsets ? ReadU32(loca.data() + 4 * i) : size_t(ReadU16(loca.data() + 2 * i)) * 2;
    };
    return FontBytes(glyf.begin() + offset(glyph), glyf.begin() + offset(size_t(glyph) + 1));
}

FontBytes MakeFontFile(const std::vector<std::pair<uint32_t, FontBytes>>& tables)
{
    FontBytes file(12 + 16 * tables.size(), 0);
    WriteU32(file.data(), 0x00010000);
    WriteU16(file.data() + 4, uint16_t(tables.size()));
    for (size_t i = 0; i < tables.size(); ++i) {
        uint8_t* entry = file.data() + 12 + 16 * i;
        WriteU32(entry, tables[i].first);
        WriteU32(entry + 8, uint32_t(file.size()));
        WriteU32(entry + 12, uint32_t(tables[i].second.size()));
        file.insert(file.end(), tables[i].second.begin(), tables[i].second.end());
        file.resize((file.size() + 3) & ~size_t(3), 0);
    }
    return file;
}
