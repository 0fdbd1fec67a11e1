#include "document/xml/Base64.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct EncodeCase {
    const char* bytes;
    const char* text;
};

const EncodeCase kEncodeCases[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"\xff\xfe\xfd\x00", "//79AA=="},
};

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    for (const auto& c : kEncodeCases) {
        int count = static_cast<int>(strlen(c.bytes));
        if (strcmp(c.text, "//79AA==") == 0)
            count = 4;
        std::vector<char> text(CBase64::EncodedLength(count) + 1, 'x');
        int n = CBase64::Encode(reinterpret_cast<const unsigned char*>(c.bytes), count, text.data());
        EXPECT_STREQ(text.data(), c.text);
        EXPECT_EQ(n, static_cast<int>(strlen(c.text)));

        std::vector<unsigned char> bytes(strlen(c.text) + 1);
        int m = CBase64::Decode(c.text, bytes.data(), static_cast<int>(strlen(c.text)));
        ASSERT_EQ(m, count) << c.text;
        EXPECT_EQ(memcmp(bytes.data(), c.bytes, count), 0) << c.text;
    }
}

TEST(Base64, DecodeSkipsForeignCharactersAndStopsAtPadding)
{
    struct {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"Zm9v\r\n\tYmFy", "foobar"},
        {" Z m 9 v ", "foo"},
        {"Zm8=Zm9v", "fo"},          // nothing after the first "="
        {"Zm9vY", "foo"},            // a single final character gives nothing
        {"Zg", "f"},                 // a group of two without padding
        {"!!!", ""},
    };
    for (const auto& c : cases) {
        unsigned char out[32] = {};
        int n = CBase64::Decode(c.text, out, static_cast<int>(strlen(c.text)));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), c.bytes) << c.text;
    }
}

TEST(Base64, NullInputWritesNothing)
{
    char text[4] = "abc";
    EXPECT_EQ(CBase64::Encode(nullptr, 0, text), 0);
    EXPECT_STREQ(text, "");
    unsigned char out[4];
    EXPECT_EQ(CBase64::Decode(nullptr, out, 4), 0);
}

} // namespace
