#pragma once
// The text form of document and template files: UTF-8, one element per
// line, a tab of indentation per level, attributes in single quotes,
// separate end tags. Element text follows its start tag's line feed with
// no indentation of its own.

#include <cstdint>
#include <string>

class CQVFile;

// "%f" without trailing zeros and without a trailing point.
std::string FormatXmlDouble(double value);
// "%g": six significant digits.
std::string FormatXmlRectCoordinate(double value);

class KavXmlWriter {
public:
    static constexpr int kMaxIndent = 256;

    // file is not owned; it is open for writing in binary mode: the writer
    // stores each line feed as a carriage return and a line feed itself,
    // so that long runs without one (base64) go to the file untouched.
    explicit KavXmlWriter(CQVFile* file) : file_(file) {}

    // "<?xml version='1.0' encoding='utf-8' ?>" and an empty line.
    void WriteDeclaration();
    // Indentation and "<name"; attributes follow, then CloseStartTag.
    void StartTag(const char* name);
    void Attribute(const char* name, int32_t value);
    void AttributeUnsigned(const char* name, uint32_t value);
    void Attribute(const char* name, double value);
    void AttributeRectCoordinate(const char* name, double value);
    void AttributeText(const char* name, const std::wstring& value);
    // ">" and a line feed; the level rises by one.
    void CloseStartTag();
    // Escaped element text, as it is: no indentation, no line feed.
    void Text(const std::wstring& text);
    // Text that needs no escaping (base64), as it is.
    void RawText(const std::string& text) { Write(text); }
    void RawText(const char* text, size_t length);
    // The level falls by one, then its indentation and "</name>".
    void EndTag(const char* name);
    // An element without attributes, text or children: two lines.
    void EmptyElement(const char* name);

    int GetDepth() const { return depth_; }
    // False once any write failed.
    bool IsGood() const { return good_; }

private:
    void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
    void Write(const char* bytes, size_t length);
    void WriteAttributeValue(const char* name, const std::string& value);

    CQVFile* file_;  // not owned
    int depth_ = 0;
    bool good_ = true;
};
