/*
 * Turns document values into the fragments of HTML that the report pages are built from: escaped
 * text, colours, and opening FONT and P tags. The tag builders take a style or a run format,
 * resolve its font index, colour and style bits through the small helpers, and print the result
 * with FormatHtml. That function reads its first parameter as a printf pattern, so document text
 * must go in as an argument. No state is shared between calls; the font table comes from the
 * caller.
 */
#include "report/html/HtmlText.h"
#include "report/html/KavHTMLExp.h"

#include "base/richtext/IndexDecoder.h"
#include "base/richtext/TextFormats.h"
#include "document/model/TextStyle.h"

#include <cstdarg>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

void AppendEntity(std::wstring& out, wchar_t c)
{
    switch (c) {
    case L'&': out += L"&amp;"; break;
    case L'<': out += L"&lt;"; break;
    case L'>': out += L"&gt;"; break;
    case L'"': out += L"&quot;"; break;
    default: out += c; break;
    }
}

// Bits 1, 2 and 4 of the style value switch bold, italic and underline: 5 gives bold, upright and
// underlined.
const wchar_t* WeightName(uint32_t style) { return (style & 1) ? L"bold" : L"normal"; }
const wchar_t* SlantName(uint32_t style) { return (style & 2) ? L"italic" : L"normal"; }
const wchar_t* DecorationName(uint32_t style) { return (style & 4) ? L"underline" : L"none"; }

}  // namespace

// Each character is looked at once, so the ampersand of an entity just written is not escaped
// again. For the same reason text must pass through here only once.
std::wstring EscapeHtmlText(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\n')
            out += L"<BR>";
        else if (c == L'\t')
            out += L"&nbsp;&nbsp;&nbsp;&nbsp;";
        else
            AppendEntity(out, c);
    }
    return out;
}

std::wstring EscapeHtmlAttribute(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text)
        AppendEntity(out, c);
    return out;
}

std::wstring FormatHtml(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so it runs on a copy and args is kept for the printing.
    // The measured length leaves out the closing zero, hence the extra place in the buffer; a
    // formatting error gives a negative length and an empty result.
    va_list copy;
    va_copy(copy, args);
    const int length = _vscwprintf(format, copy);
    va_end(copy);
    std::wstring out;
    if (length > 0) {
        std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
        _vsnwprintf(buffer.data(), buffer.size(), format, args);
        out.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    return out;
}

std::wstring HtmlColorText(uint8_t red, uint8_t green, uint8_t blue)
{
    std::wstring text = FormatHtml(L"#%02x%02x%02x", red, green, blue);
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

std::wstring HtmlAlignName(int alignment)
{
    switch (alignment) {
    case 0: return L"left";
    case 1: return L"center";
    case 2: return L"right";
    default: return {};
    }
}

std::wstring HtmlFaceName(const CQVIndexDecoder* fontTable, int index)
{
    std::wstring name = fontTable ? fontTable->GetName(index) : std::wstring();
    return name.empty() ? std::wstring(L"Arial") : name;
}

std::wstring StyleFontTag(const KavTextStyle& style, const CQVIndexDecoder* fontTable)
{
    const uint32_t bits = style.style;
    const std::wstring color = HtmlColorText(GetRValue(style.color), GetGValue(style.color), GetBValue(style.color));
    return FormatHtml(L"<FONT style = \"font-size:%dpt;  font-family:%ls; color:%ls; font-weight:%ls; "
                      L"font-style:%ls; text-decoration:%ls\">",
                      static_cast<int>(style.size), EscapeHtmlAttribute(HtmlFaceName(fontTable, style.font)).c_str(),
                      color.c_str(), WeightName(bits), SlantName(bits), DecorationName(bits));
}

void RunColorBytes(const QVColor& color, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    red = green = blue = 0;
    if (color.kind == kColorRgb || color.kind == kColorArgb) {
        red = color.value[1];
        green = color.value[2];
        blue = color.value[3];
    } else if (color.kind == kColorCmyk) {
        // CmykToRgb packs red in bits 8 to 15, green in 16 to 23 and blue in 24 to 31, so
        // 0x30201000 gives 0x10, 0x20 and 0x30. A COLORREF, as read in StyleFontTag, starts with
        // red at bit 0 instead.
        const uint32_t rgb = CmykToRgb(color.GetValue());
        red = static_cast<uint8_t>(rgb >> 8);
        green = static_cast<uint8_t>(rgb >> 16);
        blue = static_cast<uint8_t>(rgb >> 24);
    }
}

std::wstring CKavHTMLExp::CharFormatFontTag(const TextCharFormat& format, const CQVIndexDecoder* fontTable)
{
    uint8_t red, green, blue;
    RunColorBytes(format.color, red, green, blue);
    const uint32_t bits = format.style;
    return FormatHtml(L"<FONT style = \"font-size:%dpt; font-family:%ls; color:%ls; font-weight:%ls; "
                      L"font-style:%ls; text-decoration:%ls\">",
                      static_cast<int>(format.size), EscapeHtmlAttribute(HtmlFaceName(fontTable, format.font)).c_str(),
                      HtmlColorText(red, green, blue).c_str(), WeightName(bits), SlantName(bits),
                      DecorationName(bits));
}

int TenthsToMillimetres(double tenths)
{
    const double millimetres = tenths * 0.1;
    // The cast cuts toward zero, so half is added away from zero: 25 tenths give 2.5, then
    // 3.0000001 and 3, and -25 gives -3. The small excess lets a half still round up when the
    // product falls a hair short.
    return static_cast<int>(millimetres < 0 ? millimetres - 0.5000001 : millimetres + 0.5000001);
}

std::wstring CKavHTMLExp::ParagraphTag(const TextParaFormat& format)
{
    return FormatHtml(L"<P style = \"text-align:%ls; text-indent:%dmm; margin-left:%dmm; margin-right:%dmm\">",
                      HtmlAlignName(format.alignment).c_str(), TenthsToMillimetres(format.firstLineIndent),
                      TenthsToMillimetres(format.leftIndent), TenthsToMillimetres(format.rightIndent));
}
