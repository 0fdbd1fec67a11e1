#pragma once
// Base64 as the document files store pictures: the standard alphabet with
// "=" padding, no line breaks when encoding; decoding skips every character
// outside the alphabet and stops at the first "=".

#include <cstddef>
#include <cstdint>

// The common base of the MIME transfer encodings; the document files use
// only Base64, so it holds nothing of its own.
class CMIMECode {
protected:
    CMIMECode() = default;
    ~CMIMECode() = default;
};

class CBase64 : public CMIMECode {
public:
    // output holds 4 * ceil(count / 3) characters and a terminating zero.
    // Answers the number of characters written.
    static int Encode(const unsigned char* bytes, int count, char* output);
    static int EncodedLength(int count) { return count > 0 ? (count + 2) / 3 * 4 : 0; }
    // output holds at least length bytes. Answers the number of bytes written.
    static int Decode(const char* text, unsigned char* output, int length);
    // Whether the text holds nothing but the alphabet, "=", blanks, tabs and
    // line ends: what an XML parser takes as it stands, without a fault to
    // report. lineFeeds receives the number of line feeds in it.
    static bool IsPlainText(const char* text, size_t length, int64_t& lineFeeds);
};
