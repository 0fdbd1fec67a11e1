// The text form of document files: escaping, number forms, indentation.

#include "DocFileFixtures.h"
#include "base/io/QVFile.h"
#include "document/xml/KavXmlWriter.h"
#include "document/files/XmlSerializer.h"
#include "document/xml/XmlValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(KavXmlWriter, EscapesTextAsTheFilesHoldIt)
{
    // On Windows a wchar_t has 16 bits, so U+1F600 arrives as the pair D83D DE00 and must leave as
    // the single reference &#x1F600;. Tab, line feed and return stay plain in element text but
    // become references in attributes, where a parser would otherwise turn them into spaces.
    const struct {
        const wchar_t* text;
        const char* element;
        const char* attribute;
    } cases[] = {
        {L"plain 123", "plain 123", "plain 123"},
        {L"it's \"q\" & <t>", "it&apos;s &quot;q&quot; &amp; &lt;t&gt;", "it&apos;s &quot;q&quot; &amp; &lt;t&gt;"},
        {L"caf\u00e9", "caf&#xE9;", "caf&#xE9;"},
        {L"\u6771\U0001F600", "&#x6771;&#x1F600;", "&#x6771;&#x1F600;"},
        {L"a\x01" L"b\x1F" L"c", "abc", "abc"},
        {L"t\tl\nc\r.", "t\tl\nc\r.", "t&#9;l&#10;c&#13;."},
        {L"x\uFFFEy\uFFFF", "xy", "xy"},
        {L"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CKavXmlSerializer::EscapeText(c.text, false), c.element) << c.element;
        EXPECT_EQ(CKavXmlSerializer::EscapeText(c.text, true), c.attribute) << c.attribute;
    }
}

TEST(KavXmlWriter, FormatsNumbers)
{
    // The two forms differ in what they count: 1/12 keeps six decimals as 0.083333, but six
    // significant digits as 0.0833333. Trailing zeros and a bare point are dropped in both.
    const struct {
        double value;
        const char* fixed;
        const char* rect;
    } cases[] = {
        {0.25, "0.25", "0.25"},     {3, "3", "3"},         {-1.5, "-1.5", "-1.5"}, {1.5, "1.5", "1.5"},
        {2, "2", "2"},              {0, "0", "0"},         {100, "100", "100"},    {1.0 / 12, "0.083333", "0.0833333"},
        {2.75, "2.75", "2.75"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatXmlDouble(c.value), c.fixed);
        EXPECT_EQ(FormatXmlRectCoordinate(c.value), c.rect);
    }
}

TEST(KavXmlWriter, ReadsNumbersAsTheirLongestPrefix)
{
    // The two readers can stop at different places: "2.75e1z" is 2 as an integer and 27.5 as a
    // double, and "1e999" is 1 for the first, which stops at the "e", but 0 for the second, which
    // overflows. The smallest integer is written as a difference because 2147483648 alone does not
    // fit an int.
    const struct {
        const wchar_t* text;
        int32_t integer;
        double real;
    } cases[] = {
        {L"42", 42, 42},          {L"  -7x", -7, -7},       {L"+3", 3, 3},         {L"abc", 0, 0},
        {L"", 0, 0},              {L"1.5", 1, 1.5},         {L"2.75e1z", 2, 27.5}, {L"1e", 1, 1},
        {L".5", 0, 0.5},          {L"-.", 0, 0},            {L"inf", 0, 0},        {L"nan", 0, 0},
        {L"99999999999", 2147483647, 99999999999.0},       {L"-99999999999", -2147483647 - 1, -99999999999.0},
        {L"1e999", 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseXmlInt(c.text), c.integer) << c.text;
        EXPECT_EQ(ParseXmlDouble(c.text), c.real) << c.text;
    }
}

// Numbers short enough to be read without strtod read as strtod reads them,
// to the last bit; longer ones, and those with exponents, go through it.
TEST(KavXmlWriter, ReadsDecimalsToTheBitAsStrtod)
{
    std::vector<std::string> texts = {"0.1",    "0.3",     "12.5",   "-0",      "-0.0",   "1.",
                                      "-.5",    "0.000000000000001",  "999999999999999", "9999999999999999",
                                      "123456789.012345", "1234567890.123456", "0.1e1", "2.675", "1.005"};
    // A spread of values as the writer prints them, seeded for a fixed list.
    uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        // A xorshift step: a state that is not zero never becomes zero, so the sequence does not
        // run dry.
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        const int places = static_cast<int>(state % 16);
        const double scale = std::pow(10.0, static_cast<double>(state >> 60));
        // Large enough for the longest number: about 1.003e21 has 22 digits, and with the point
        // and 15 places that makes 38 characters and the final zero.
        char buffer[64];
        snprintf(buffer, sizeof buffer, "%.*f", places, static_cast<double>(state % 1000000007ull) / 997.0 * scale);
        texts.push_back(buffer);
    }
    for (const std::string& text : texts) {
        const double expected = std::strtod(text.c_str(), nullptr);
        // Widening character by character is right here because the texts are plain ASCII.
        const double read = ParseXmlDouble(std::wstring(text.begin(), text.end()));
        // The bits are compared because -0.0 == 0.0 holds, and a lost sign in "-0" would go
        // unnoticed.
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text;
    }
}

TEST(KavXmlWriter, IndentsAtMost256Tabs)
{
    TempFolder folder;
    std::wstring path = folder.File(L"deep.xml");
    {
        // The inner block ends the writer and the file before the bytes are read back below.
        CQVFile file;
        // Binary: the writer stores each line feed as a return and a line feed itself.
        ASSERT_TRUE(file.Open(path.c_str(), kQVFileWrite | kQVFileBinary));
        KavXmlWriter writer(&file);
        // Goes 44 levels past the limit; the depth must still be counted in full, or the 300 end
        // tags would not bring it back to 0.
        for (int i = 0; i < 300; ++i) {
            writer.StartTag("E");
            writer.CloseStartTag();
        }
        writer.StartTag("Leaf");
        writer.CloseStartTag();
        writer.EndTag("Leaf");
        for (int i = 0; i < 300; ++i)
            writer.EndTag("E");
        EXPECT_TRUE(writer.IsGood());
        EXPECT_EQ(writer.GetDepth(), 0);
    }
    std::string bytes = ReadFileBytes(path);
    // The leaf stands at depth 300 but gets 256 tabs, and the next check makes sure that no line
    // has more.
    EXPECT_NE(bytes.find("\n" + std::string(256, '\t') + "<Leaf>"), std::string::npos);
    EXPECT_EQ(bytes.find(std::string(257, '\t')), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "</E>\r\n");
    // The last six bytes are the outermost end tag with its line end; a line feed right before
    // them shows that it has no indentation.
    EXPECT_EQ(bytes.substr(bytes.size() - 7, 1), "\n");
}

} // namespace
