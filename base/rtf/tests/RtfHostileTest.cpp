/*
 * Feeds broken, oversized and random RTF to RtfReader and checks what it still delivers. A table
 * of named cases covers result and text; the other tests cover parameter limits, long font names,
 * properties that must hold for random input, and sheer volume. Each input gets a new reader, so
 * no state passes from one to the next.
 */
#include "RtfTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct HostileCase {
    const char* name;
    std::string rtf;
    int result;
    // Compared only when result is kRtfReadOk.
    std::wstring text;
};

std::string Repeat(const std::string& piece, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

const HostileCase kHostileCases[] = {
    {"UnmatchedCloseBracesAreIgnored", "}}}{\\rtf1 a}}b}", kRtfReadOk, L"ab"},
    {"UnclosedGroups", "{\\rtf1 {{{a", kRtfReadOk, L"a"},
    {"NestingAtTheLimit", Repeat("{", kRtfMaxGroupDepth) + "a" + Repeat("}", kRtfMaxGroupDepth), kRtfReadOk, L"a"},
    {"NestingPastTheLimitFails", Repeat("{", 200000) + "a", kRtfReadTooDeep, L""},
    {"HugeParameter", "{\\rtf1 \\f99999999999999999999999\\cf-99999999999999999999 a}", kRtfReadOk, L"a"},
    {"HugeUnicodeParameter", "{\\rtf1 \\u99999999999999999999?\\u-99999999999999999999?a}", kRtfReadOk,
     L"\uffff\x0001" L"a"},
    {"HugeSkipCount", "{\\rtf1 {\\uc999999999999\\u65 abc}d}", kRtfReadOk, L"Ad"},
    {"NegativeSkipCount", "{\\rtf1 \\uc-5\\u65 b}", kRtfReadOk, L"Ab"},
    {"UnicodeZeroIsDropped", "{\\rtf1 \\u0?a}", kRtfReadOk, L"a"},
    {"BackslashAtTheEnd", "{\\rtf1 a\\", kRtfReadOk, L"a"},
    {"HexEscapeCutShort", "{\\rtf1 a\\'", kRtfReadOk, L"a"},
    {"HexEscapeWithBadDigits", "{\\rtf1 a\\'zzb\\'4q}", kRtfReadOk, L"azzbq"},
    {"MinusWithoutDigits", "{\\rtf1 \\b-a}", kRtfReadOk, L"a"},
    {"LoneLeadByteIsDropped", "{\\rtf1{\\fonttbl{\\f0\\fcharset134 S;}}\\f0 {\\'d6}x\\'d6}", kRtfReadOk, L"x"},
    {"UnterminatedFontTable", "{\\rtf1{\\fonttbl{\\f0\\fcharset", kRtfReadOk, L""},
    {"UnterminatedColourTable", "{\\rtf1{\\colortbl\\red", kRtfReadOk, L""},
    {"UnterminatedSkippedGroup", "{\\rtf1 a{\\*\\x {{{", kRtfReadOk, L"a"},
    {"FontTableWithNestedGarbage", "{\\rtf1{\\fonttbl{\\f0{{{}}}A;}}}b}", kRtfReadOk, L"b"},
    {"ColourTableWithGroups", "{\\rtf1{\\colortbl{\\red1;}\\red2;}b}", kRtfReadOk, L"b"},
    {"VeryLongWord", "{\\rtf1 \\" + std::string(100000, 'x') + "123 a}", kRtfReadOk, L"a"},
};

}  // namespace

TEST(RtfHostileInput, EachCaseReadsSafely)
{
    for (const HostileCase& c : kHostileCases) {
        SCOPED_TRACE(c.name);
        RtfReader reader;
        EXPECT_EQ(c.result, ReadRtf(reader, c.rtf));
        if (c.result == kRtfReadOk) {
            EXPECT_EQ(c.text, reader.GetText());
        }
    }
}

TEST(RtfHostileInput, ParametersAreClamped)
{
    struct SizeCase {
        const char* word;
        int size;
    };
    // \fs counts half points, so \fs3340 is 1670 points, the largest size; \fs1 halves to 0 and is
    // raised to 1.
    const SizeCase sizes[] = {
        {"\\fs0", 1}, {"\\fs-40", 1}, {"\\fs1", 1}, {"\\fs3340", 1670}, {"\\fs3342", 1670},
        {"\\fs99999999999999", 1670}, {"\\fs-99999999999999", 1}, {"\\fs24", 12},
    };
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(c.word);
        RtfReader reader;
        ASSERT_EQ(kRtfReadOk, ReadRtf(reader, std::string("{\\rtf1 ") + c.word + " a}"));
        ASSERT_EQ(1u, reader.GetRuns().size());
        EXPECT_EQ(c.size, reader.GetRuns()[0].size);
    }
    RtfReader reader;
    ASSERT_EQ(kRtfReadOk,
              ReadRtf(reader, "{\\rtf1{\\fonttbl{\\f99999999999 A;}{\\f1\\fcharset99999 B;}}"
                              "{\\colortbl\\red999\\green-5\\blue99999999999;}\\cf99999999999 a}"));
    // The font is found under the number that its parameter was cut to. Charset and colour parts
    // have limits of their own: 99999 becomes 255, 999 becomes 255 and -5 becomes 0.
    ASSERT_NE(nullptr, reader.FindFont(0x7FFFFFFF));
    EXPECT_EQ(255, reader.FindFont(1)->charset);
    COLORREF color = 0;
    ASSERT_TRUE(reader.FindColor(0, color));
    EXPECT_EQ(RGB(255, 0, 255), color);
    ASSERT_EQ(1u, reader.GetRuns().size());
    EXPECT_EQ(0x7FFFFFFF, reader.GetRuns()[0].color);
}

TEST(RtfHostileInput, LongFontNameIsCut)
{
    RtfReader reader;
    ASSERT_EQ(kRtfReadOk, ReadRtf(reader, "{\\rtf1{\\fonttbl{\\f0 " + std::string(5000, 'N') + ";}}x}"));
    ASSERT_NE(nullptr, reader.FindFont(0));
    EXPECT_EQ(std::string(1023, 'N'), reader.FindFont(0)->name);
    EXPECT_EQ(L"x", reader.GetText());
}

TEST(RtfHostileInput, ArbitraryBytesNeverBreakTheReader)
{
    // A fixed pseudo-random stream biased towards RTF's special bytes.
    uint32_t seed = 12345;
    const char specials[] = "{}\\'*;0123456789-uc ";
    for (int round = 0; round < 200; ++round) {
        std::string rtf;
        const int length = 1 + int(seed % 2000);
        for (int i = 0; i < length; ++i) {
            // Unsigned overflow wraps, and the seed runs on through the rounds, so each run of the
            // test builds the same 200 inputs.
            seed = seed * 1103515245u + 12345u;
            // The low bits of such a generator repeat soon, so 8 of them are dropped. The lowest
            // bit of r then picks between specials, less its closing zero, and an arbitrary byte.
            const uint32_t r = seed >> 8;
            rtf += (r & 1) ? specials[(r >> 1) % (sizeof specials - 1)] : char(r >> 4);
        }
        RtfReader reader;
        const int result = ReadRtf(reader, rtf);
        ASSERT_TRUE(result == kRtfReadOk || result == kRtfReadTooDeep) << round;
        int covered = 0;
        for (const RtfCharState& run : reader.GetRuns()) {
            ASSERT_GT(run.length, 0);
            ASSERT_GE(run.size, kRtfMinFontSize);
            ASSERT_LE(run.size, kRtfMaxFontSize);
            covered += run.length;
        }
        // Less than the text when characters came before the first run.
        ASSERT_LE(covered, int(reader.GetText().size()));
    }
}

TEST(RtfHostileInput, LargeInputIsReadWhole)
{
    const std::string body = Repeat("{\\b x}{\\*\\skip {y}}\\u20013?\\'e9z\\par ", 40000);
    RtfReader reader;
    ASSERT_EQ(kRtfReadOk, ReadRtf(reader, "{\\rtf1 " + body + "}"));
    // A piece gives 5 characters: x, U+4E2D, the byte e9, z and the line feed of \par; the skipped
    // group and the '?' add none.
    EXPECT_EQ(40000u * 5, reader.GetText().size());
}
