// The writing half of CNewXmlArch: elements and attributes with tab
// indentation, one element per line, attribute values in single quotes.

#include "document/xml/NewXmlArch.h"

#include "base/io/QVFile.h"
#include "document/xml/Base64.h"
#include "base/text/TextEncoding.h"
#include "document/xml/XmlParserInterface.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int kMaxIndent = 256;

} // namespace

std::string CNewXmlArch::GetIndentFor(int count)
{
    if (!lineStart_)
        return {};
    lineStart_ = false;
    return std::string(count < 0 ? 0 : count > kMaxIndent ? kMaxIndent : count, '\t');
}

std::string CNewXmlArch::GetIndent()
{
    return GetIndentFor(depth_);
}

void CNewXmlArch::WriteRaw(const std::string& bytes)
{
    if (file_ && !bytes.empty())
        file_->WriteString(bytes.c_str());
}

void CNewXmlArch::WriteEscaped(const std::wstring& text)
{
    std::string utf8 = WideToUtf8(text.c_str());
    char* escaped = CXmlParserInterface::Get()->EncodeEntities(utf8.c_str());
    if (escaped) {
        WriteRaw(escaped);
        free(escaped);
    }
}

void CNewXmlArch::WriteBlob(const void* data, int count)
{
    if (!data || count <= 0)
        return;
    std::vector<char> text(CBase64::EncodedLength(count) + 1);
    CBase64::Encode(static_cast<const unsigned char*>(data), count, text.data());
    WriteRaw(text.data());
}

void CNewXmlArch::StartElement(const wchar_t* name)
{
    WriteRaw(GetIndent());
    WriteRaw("<");
    WriteRaw(WideToUtf8(name));
    ++depth_;
}

void CNewXmlArch::BeginAttribute(const wchar_t* name)
{
    WriteRaw(" ");
    WriteRaw(WideToUtf8(name));
    WriteRaw("='");
}

void CNewXmlArch::WriteAttribute(const wchar_t* name, const std::wstring& value)
{
    BeginAttribute(name);
    WriteEscaped(value);
    WriteRaw("'");
}

void CNewXmlArch::WriteAttribute(const wchar_t* name, const wchar_t* value)
{
    if (value)
        WriteAttribute(name, std::wstring(value));
}

void CNewXmlArch::WriteAttribute(const wchar_t* name, const char* value)
{
    if (value)
        WriteAttribute(name, AnsiToWide(value));
}

void CNewXmlArch::WriteAttribute(const wchar_t* name, double value)
{
    BeginAttribute(name);
    if (file_)
        file_->WriteDouble(value);
    WriteRaw("'");
}

void CNewXmlArch::WriteAttribute(const wchar_t* name, float value)
{
    WriteAttribute(name, static_cast<double>(value));
}

void CNewXmlArch::WriteAttribute(const wchar_t* name, int value)
{
    BeginAttribute(name);
    if (file_)
        file_->WriteInt(value);
    WriteRaw("'");
}

void CNewXmlArch::WriteAttribute(const wchar_t* name, short value)
{
    WriteAttribute(name, static_cast<int>(value));
}

void CNewXmlArch::WriteAttribute(const wchar_t* name, long value)
{
    WriteAttribute(name, static_cast<int>(value));
}

void CNewXmlArch::WriteAttribute(const wchar_t* name, char value)
{
    BeginAttribute(name);
    if (file_)
        file_->WriteChar(value);
    WriteRaw("'");
}

void CNewXmlArch::WriteAttribute(const wchar_t* name, bool value)
{
    BeginAttribute(name);
    WriteRaw(value ? "TRUE" : "FALSE");
    WriteRaw("'");
}

void CNewXmlArch::WriteAttribute(const wchar_t* name, const void* data, int count)
{
    if (!data || count <= 0)
        return;
    BeginAttribute(name);
    WriteBlob(data, count);
    WriteRaw("'");
}

void CNewXmlArch::CloseStartTag()
{
    WriteRaw(">");
}

void CNewXmlArch::WriteValue(const std::wstring& value)
{
    WriteRaw(GetIndent());
    WriteEscaped(value);
}

void CNewXmlArch::WriteValue(const wchar_t* value)
{
    WriteValue(std::wstring(value ? value : L""));
}

void CNewXmlArch::WriteValue(const char* value)
{
    WriteValue(AnsiToWide(value));
}

void CNewXmlArch::WriteValue(double value)
{
    WriteRaw(GetIndent());
    if (file_)
        file_->WriteDouble(value);
}

void CNewXmlArch::WriteValue(float value)
{
    WriteValue(static_cast<double>(value));
}

void CNewXmlArch::WriteValue(int value)
{
    WriteRaw(GetIndent());
    if (file_)
        file_->WriteInt(value);
}

void CNewXmlArch::WriteValue(short value)
{
    WriteValue(static_cast<int>(value));
}

void CNewXmlArch::WriteValue(long value)
{
    WriteValue(static_cast<int>(value));
}

void CNewXmlArch::WriteValue(char value)
{
    WriteRaw(GetIndent());
    if (file_)
        file_->WriteChar(value);
}

void CNewXmlArch::WriteValue(bool value)
{
    WriteRaw(GetIndent());
    WriteRaw(value ? "TRUE" : "FALSE");
}

void CNewXmlArch::WriteValue(const void* data, int count)
{
    WriteRaw(GetIndent());
    WriteBlob(data, count);
}

void CNewXmlArch::EndEmptyElement()
{
    if (depth_ > 0)
        --depth_;
    WriteRaw("/>");
    NewLine();
}

void CNewXmlArch::EndElement(const wchar_t* name)
{
    if (depth_ > 0)
        --depth_;
    WriteRaw(GetIndent());
    WriteRaw("</");
    WriteRaw(WideToUtf8(name));
    WriteRaw(">");
    NewLine();
}

template <class T>
void CNewXmlArch::WriteElementOf(const wchar_t* name, T value)
{
    StartElement(name);
    WriteRaw(">");
    WriteValue(value);
    EndElement(name);
}

void CNewXmlArch::WriteElement(const wchar_t* name, const std::wstring& value)
{
    WriteElementOf<const std::wstring&>(name, value);
}

void CNewXmlArch::WriteElement(const wchar_t* name, const wchar_t* value) { WriteElementOf(name, value); }
void CNewXmlArch::WriteElement(const wchar_t* name, const char* value) { WriteElementOf(name, value); }
void CNewXmlArch::WriteElement(const wchar_t* name, double value) { WriteElementOf(name, value); }
void CNewXmlArch::WriteElement(const wchar_t* name, float value) { WriteElementOf(name, value); }
void CNewXmlArch::WriteElement(const wchar_t* name, int value) { WriteElementOf(name, value); }
void CNewXmlArch::WriteElement(const wchar_t* name, short value) { WriteElementOf(name, value); }
void CNewXmlArch::WriteElement(const wchar_t* name, long value) { WriteElementOf(name, value); }
void CNewXmlArch::WriteElement(const wchar_t* name, char value) { WriteElementOf(name, value); }
void CNewXmlArch::WriteElement(const wchar_t* name, bool value) { WriteElementOf(name, value); }

void CNewXmlArch::WriteElement(const wchar_t* name, const void* data, int count)
{
    StartElement(name);
    WriteRaw(">");
    WriteValue(data, count);
    EndElement(name);
}

void CNewXmlArch::NewLine()
{
    // The text file writes the line feed as a carriage return and a line feed.
    WriteRaw("\n");
    lineStart_ = true;
}
