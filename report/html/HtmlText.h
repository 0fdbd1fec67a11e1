#pragma once
// The text pieces of the HTML report: escaping, colours, alignment names and
// the FONT and P tags of styles, character runs and paragraph runs.

#include "base/graphics/Color.h"

#include <cstdint>
#include <string>
#include <string_view>

class CQVIndexDecoder;
struct KavTextStyle;

// Text for an element's content or an attribute value: line feed "<BR>",
// tab four "&nbsp;", and "&", "<", ">", '"' as entities, so that nothing a
// document holds can open markup or end an attribute.
std::wstring EscapeHtmlText(std::wstring_view text);
// A file name inside a double-quoted attribute: the entities of
// EscapeHtmlText, without the line-feed and tab forms.
std::wstring EscapeHtmlAttribute(std::wstring_view text);
// "#RRGGBB" in capitals.
std::wstring HtmlColorText(uint8_t red, uint8_t green, uint8_t blue);
// "left", "center", "right"; empty for any other value.
std::wstring HtmlAlignName(int alignment);

// The face of a font index, "Arial" when the table (may be null) has no name for it.
std::wstring HtmlFaceName(const CQVIndexDecoder* fontTable, int index);
// The opening FONT tag of a text style (two spaces before "font-family").
std::wstring StyleFontTag(const KavTextStyle& style, const CQVIndexDecoder* fontTable);
// Red, green and blue of a run colour: RGB and ARGB as stored, CMYK
// converted, any other kind black.
void RunColorBytes(const QVColor& color, uint8_t& red, uint8_t& green, uint8_t& blue);
// Tenths of a millimetre to whole millimetres, rounded half away from zero.
int TenthsToMillimetres(double tenths);

// printf into a wide string.
std::wstring FormatHtml(const wchar_t* format, ...);
