/*
 * Writes indented XML to a file stream piece by piece and turns text and numbers into the form the
 * markup needs. An element starts with StartTag, takes its attributes, and is opened by
 * CloseStartTag before its text, children and EndTag follow. The nesting depth shared by these
 * calls sets the indent, so each CloseStartTag needs a matching EndTag. Output goes through Write,
 * which records failure in a flag instead of returning it.
 */
#include "document/KavXmlWriter.h"

#include "base/QVFile.h"
#include "base/QVFileStream.h"
#include "base/TextEncoding.h"
#include "document/XmlParserInterface.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Characters that no XML file may hold, even as references.
bool IsNonCharacter(wchar_t c)
{
    return c == 0xFFFE || c == 0xFFFF;
}

} // namespace

std::string EscapeXmlText(const std::wstring& text, bool attribute)
{
    // Null characters must go before the conversion below, because it takes a C string and would
    // end at the first one.
    std::wstring clean;
    clean.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\0' || IsNonCharacter(c))
            continue;
        clean += c;
    }
    if (clean.empty())
        return {};
    std::string utf8 = WideToUtf8(clean.c_str());
    char* encoded = CXmlParserInterface::Get()->EncodeEntities(utf8.c_str());
    if (!encoded)
        return {};
    std::string result;
    result.reserve(std::char_traits<char>::length(encoded) + 8);
    // An XML parser turns a literal tab or line break inside an attribute value into a space, so
    // there they are written as character references. In element text they stay as they are.
    for (const char* p = encoded; *p; ++p) {
        if (attribute && *p == '\t')
            result += "&#9;";
        else if (attribute && *p == '\n')
            result += "&#10;";
        else if (attribute && *p == '\r')
            result += "&#13;";
        else
            result += *p;
    }
    // The encoder's buffer belongs to this function once returned and is released with free, so
    // every path after the null check must reach this line.
    free(encoded);
    return result;
}

std::string FormatXmlDouble(double value)
{
    return FormatTextDouble(value);
}

std::string FormatXmlRectCoordinate(double value)
{
    // Six significant digits without trailing zeros: 12.50 becomes 12.5 and 1234567 becomes
    // 1.23457e+06.
    char text[64];
    int n = snprintf(text, sizeof text, "%g", value);
    return n > 0 ? std::string(text, static_cast<size_t>(n < 64 ? n : 63)) : std::string("0");
}

void KavXmlWriter::Write(const std::string& bytes)
{
    if (bytes.empty())
        return;
    // The flag is only ever lowered here, so one failed write marks the output as bad even when
    // later writes succeed.
    if (!file_ || !file_->FileStream() ||
        !file_->FileStream()->WriteString(bytes.c_str(), static_cast<int>(bytes.size())))
        good_ = false;
}

void KavXmlWriter::WriteDeclaration()
{
    Write("<?xml version='");
    Write("1.0");
    Write("' encoding='");
    Write("utf-8");
    Write("' ?>\n\n");
}

// Leaves the tag open without its closing bracket, so that attributes can still be added.
void KavXmlWriter::StartTag(const char* name)
{
    Write(std::string(depth_ > kMaxIndent ? kMaxIndent : depth_, '\t'));
    Write("<");
    Write(name);
}

void KavXmlWriter::WriteAttributeValue(const char* name, const std::string& value)
{
    Write(" ");
    Write(name);
    Write("='");
    Write(value);
    Write("'");
}

void KavXmlWriter::Attribute(const char* name, int32_t value)
{
    WriteAttributeValue(name, std::to_string(value));
}

void KavXmlWriter::AttributeUnsigned(const char* name, uint32_t value)
{
    WriteAttributeValue(name, std::to_string(value));
}

void KavXmlWriter::Attribute(const char* name, double value)
{
    WriteAttributeValue(name, FormatXmlDouble(value));
}

void KavXmlWriter::AttributeRectCoordinate(const char* name, double value)
{
    WriteAttributeValue(name, FormatXmlRectCoordinate(value));
}

void KavXmlWriter::AttributeText(const char* name, const std::wstring& value)
{
    WriteAttributeValue(name, EscapeXmlText(value, true));
}

void KavXmlWriter::CloseStartTag()
{
    Write(">\n");
    // Raised only after the start tag is complete, so children indent one step deeper than their
    // parent.
    ++depth_;
}

void KavXmlWriter::Text(const std::wstring& text)
{
    Write(EscapeXmlText(text, false));
}

void KavXmlWriter::EndTag(const char* name)
{
    // Lowered before the indent is written, which puts the end tag in the same column as its start
    // tag. The depth itself goes on counting past kMaxIndent; only the tabs are capped.
    if (depth_ > 0)
        --depth_;
    Write(std::string(depth_ > kMaxIndent ? kMaxIndent : depth_, '\t'));
    Write("</");
    Write(name);
    Write(">\n");
}

void KavXmlWriter::EmptyElement(const char* name)
{
    StartTag(name);
    CloseStartTag();
    EndTag(name);
}
