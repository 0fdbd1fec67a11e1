/*
 * Writes XML markup piece by piece to a file's stream, with Write as the single way out, where
 * line ends are converted and failures recorded. The caller keeps the order: StartTag, attributes,
 * CloseStartTag, content, EndTag. The nesting level ties these calls together, as it sets the tabs
 * before each tag. A failure does not stop later calls, so the result is asked for at the end.
 */
#include "document/xml/KavXmlWriter.h"

#include "base/io/QVFile.h"
#include "base/io/QVFileStream.h"
#include "base/text/TextEncoding.h"
#include "document/files/XmlSerializer.h"

#include <cstdio>
#include <cstring>

std::string FormatXmlDouble(double value)
{
    return FormatTextDouble(value);
}

std::string FormatXmlRectCoordinate(double value)
{
    char text[64];
    // snprintf returns the length it needed, so the count is capped at the 63 characters the
    // buffer can hold. 1234567 becomes "1.23457e+06".
    int n = snprintf(text, sizeof text, "%g", value);
    return n > 0 ? std::string(text, static_cast<size_t>(n < 64 ? n : 63)) : std::string("0");
}

void KavXmlWriter::Write(const char* bytes, size_t length)
{
    // Writing nothing succeeds even without a stream.
    if (!bytes || length == 0)
        return;
    CQVFileStream* stream = file_ ? file_->FileStream() : nullptr;
    if (!stream) {
        good_ = false;
        return;
    }
    const char* end = bytes + length;
    while (bytes < end) {
        // Runs between line feeds go out whole: "a\n\nb" becomes "a", two line ends and "b", with
        // no empty write between them.
        const auto* feed = static_cast<const char*>(std::memchr(bytes, '\n', size_t(end - bytes)));
        const char* stop = feed ? feed : end;
        if (stop > bytes && !stream->WriteString(bytes, static_cast<int>(stop - bytes)))
            good_ = false;
        if (!feed)
            break;
        if (!stream->WriteString("\r\n", 2))
            good_ = false;
        bytes = feed + 1;
    }
}

void KavXmlWriter::RawText(const char* text, size_t length)
{
    Write(text, length);
}

void KavXmlWriter::WriteDeclaration()
{
    Write("<?xml version='");
    Write("1.0");
    Write("' encoding='");
    Write("utf-8");
    Write("' ?>\n\n");
}

void KavXmlWriter::StartTag(const char* name)
{
    // Only the tabs are capped; depth_ counts on, so deeper end tags still match their start tags.
    Write(std::string(depth_ > kMaxIndent ? kMaxIndent : depth_, '\t'));
    Write("<");
    Write(name);
}

void KavXmlWriter::WriteAttributeValue(const char* name, const std::string& value)
{
    Write(" ");
    Write(name);
    Write("='");
    // The value goes out unescaped: numbers need no escaping, and AttributeText escapes its text
    // beforehand.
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
    WriteAttributeValue(name, CKavXmlSerializer::EscapeText(value, true));
}

void KavXmlWriter::CloseStartTag()
{
    Write(">\n");
    ++depth_;
}

void KavXmlWriter::Text(const std::wstring& text)
{
    Write(CKavXmlSerializer::EscapeText(text, false));
}

void KavXmlWriter::EndTag(const char* name)
{
    // Lowered first, so the end tag lines up with its start tag. The test keeps a surplus EndTag
    // from making the level negative, which as a string length would be enormous.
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
