/*
 * Checks CBase64 in both directions with fixed vectors, text mixed with foreign characters, null
 * input and generated buffers of up to about 3 MB. Encode gets a buffer of EncodedLength plus one,
 * because it ends the text with a zero that its return value leaves out. Decode takes the length
 * of the text as an argument and returns the number of bytes it gives, so the tests check that
 * count as well as the bytes.
 */
#include "document/xml/Base64.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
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
        // strlen stops at the zero byte that ends the last vector and gives 3 for ff fe fd 00, so
        // its count of 4 is set by hand.
        if (strcmp(c.text, "//79AA==") == 0)
            count = 4;
        // The filler 'x' makes a missing final zero show up in the string comparison.
        std::vector<char> text(CBase64::EncodedLength(count) + 1, 'x');
        int n = CBase64::Encode(reinterpret_cast<const unsigned char*>(c.bytes), count, text.data());
        EXPECT_STREQ(text.data(), c.text);
        EXPECT_EQ(n, static_cast<int>(strlen(c.text)));

        // The extra byte keeps the vector from being empty for the empty text, where data() could
        // be null.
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
        // The string is built from the returned count, so a wrong length fails as well as a wrong
        // byte.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), c.bytes) << c.text;
    }
}

TEST(Base64, NullInputWritesNothing)
{
    // The old text must go: for no input Encode returns 0 but still puts the final zero at the
    // start.
    char text[4] = "abc";
    EXPECT_EQ(CBase64::Encode(nullptr, 0, text), 0);
    EXPECT_STREQ(text, "");
    unsigned char out[4];
    EXPECT_EQ(CBase64::Decode(nullptr, out, 4), 0);
}

} // namespace

namespace {

// Every length up to a few groups and one of a camera picture's size: the
// text decodes to the bytes, and so does the text with line breaks and
// spaces put in at any place (they are skipped wherever they stand).
TEST(Base64, DecodesWhatItEncodedWithOrWithoutSpacesAtAnyPlace)
{
    uint32_t state = 7;
    for (int count : {0, 1, 2, 3, 4, 5, 6, 7, 31, 32, 33, 3 * 1024 * 1024 + 2}) {
        std::vector<unsigned char> bytes(static_cast<size_t>(count));
        for (unsigned char& b : bytes) {
            state = state * 1664525u + 1013904223u;
            // The fixed seed gives the same bytes on each run; the top byte is taken because the
            // low bits of such a generator repeat after short periods.
            b = static_cast<unsigned char>(state >> 24);
        }
        std::vector<char> text(static_cast<size_t>(CBase64::EncodedLength(count)) + 1);
        const int length = CBase64::Encode(bytes.data(), count, text.data());
        ASSERT_EQ(CBase64::EncodedLength(count), length);
        std::vector<unsigned char> out(bytes.size() + 3);
        ASSERT_EQ(count, CBase64::Decode(text.data(), out.data(), length)) << count;
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), out.begin())) << count;
        if (count > 40)
            continue;
        // Includes at == length, after the last character, and the place between two padding
        // signs; 33 bytes give 44 characters and so 45 decodes.
        for (int at = 0; at <= length; ++at) {
            std::string spaced(text.data(), static_cast<size_t>(length));
            spaced.insert(static_cast<size_t>(at), at % 2 ? "\r\n" : " \t");
            std::vector<unsigned char> again(bytes.size() + 3);
            ASSERT_EQ(count, CBase64::Decode(spaced.c_str(), again.data(), static_cast<int>(spaced.size())))
                << count << " " << at;
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), again.begin())) << count << " " << at;
        }
    }
}

TEST(Base64, DecodingStopsAtAZeroOrTheFirstPadding)
{
    unsigned char out[16] = {};
    EXPECT_EQ(3, CBase64::Decode("Zm9v\0Zm9v", out, 9));
    EXPECT_EQ(3, CBase64::Decode("Zm9v=Zm9v", out, 9));
    // Nine characters end after the second group, so the final "AA", which would add a seventh
    // byte, is not read.
    EXPECT_EQ(6, CBase64::Decode("Zm9v Zm9vAA", out, 9)) << "the length ends it too";
}

}  // namespace
