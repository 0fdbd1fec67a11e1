/*
 * Holds RtfWriter to exact output and to the font and colour tables it builds. Rows of text and
 * runs go through WriteRtfRuns, which sets the text, adds the runs in order, writes to a memory
 * file and hands back the bytes. Further tests drive a writer directly, to look at its tables
 * after AddRun, at the length of a font entry and at the result of Write on an unopened file. The
 * comparison is byte for byte, so a changed space or line end fails here even where an RTF reader
 * would not mind.
 */
#include "base/rtf/RtfControlWords.h"
#include "RtfTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the byte comparison. Run lengths count UTF-16 units of the text, so a surrogate pair
// takes 2.
struct WriterCase {
    const char* name;
    std::wstring text;
    // May cover less than the text: the rest then goes out with no new font, size or colour word.
    // With no runs there are no tables either.
    std::vector<RtfRunSpec> runs;
    std::string expected;
};

const COLORREF kBlack = RGB(0, 0, 0);
// A COLORREF keeps red in its low byte, 0x0000FF here, yet it must come out as
// \red255\green0\blue0.
const COLORREF kRed = RGB(255, 0, 0);

const WriterCase kWriterCases[] = {
    {"TabAndLineFeedInArial", L"a\tb\n", {{4, 10, 0, "Arial", 0, kBlack}},
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
     "\\f0\\fs20\\cf0 a\\tab b\\par\r\n}"},
    {"AccentedLetterGetsItsByte", L"\u00e9", {{1, 12, 0, "Arial", 0, kBlack}},
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
     "\\f0\\fs24\\cf0 \\u233\\'e9}"},
    // Chinese has no one-byte form in GB2312: a "?" stands in, so the Latin text after it survives.
    {"DoubleByteCharacterGetsQuestionMark", L"\u4e2d\u6587ab", {{2, 12, 0, "SimSun", 134, kBlack}, {2, 12, 0, "Arial", 0, kBlack}},
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}{\\f1\\fnil\\fcharset0 Arial;}}\n"
     "{\\colortbl\\red0\\green0\\blue0;}\n\\f0\\fs24\\cf0 \\u20013\\'3f\\u25991\\'3f\\f1 ab}"},
    {"CodeUnitsAboveSignedRangeAreNegative", L"\uff01\u20ac", {{2, 12, 0, "Arial", 0, kBlack}},
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
     "\\f0\\fs24\\cf0 \\u-255\\'3f\\u8364\\'80}"},
    {"SurrogatePairIsTwoUnits", L"\xd83d\xde00", {{2, 12, 0, "Arial", 0, kBlack}},
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
     "\\f0\\fs24\\cf0 \\u-10179\\'3f\\u-8704\\'3f}"},
    {"CyrillicInItsCharset", L"\u0416", {{1, 12, 0, "Arial", 204, kBlack}},
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
     "\\f0\\fs24\\cf0 \\u1046\\'c6}"},
    {"BoldOverPartOfTheText", L"abcdef",
     {{2, 10, 0, "Arial", 0, kBlack}, {2, 10, kRtfAttrBold, "Arial", 0, kBlack}, {2, 10, 0, "Arial", 0, kBlack}},
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
     "\\f0\\fs20\\cf0 ab\\b cd\\b0 ef}"},
    {"SuperscriptThenSubscriptThenNormal", L"xyz",
     {{1, 10, kRtfAttrSuperscript, "Arial", 0, kBlack}, {1, 10, kRtfAttrSubscript, "Arial", 0, kBlack},
      {1, 10, 0, "Arial", 0, kBlack}},
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
     "\\f0\\fs20\\cf0\\super x\\sub y\\nosupersub z}"},
    {"EveryToggleOnThenOff", L"ab",
     {{1, 10, kRtfAttrBold | kRtfAttrItalic | kRtfAttrStrikeOut | kRtfAttrOutline | kRtfAttrShadow | kRtfAttrUnderline,
       "Arial", 0, kBlack},
      {1, 10, 0, "Arial", 0, kBlack}},
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
     "\\f0\\fs20\\cf0\\b\\i\\strike\\outl\\shad\\ul a\\b0\\i0\\strike0\\outl0\\shad0\\ulnone b}"},
    {"FontsAndColoursNumberedByFirstUse", L"abcd",
     {{1, 10, 0, "Times New Roman", 0, kRed}, {1, 14, 0, "Arial", 0, kBlack}, {1, 14, 0, "Times New Roman", 0, kBlack},
      {1, 14, 0, "Times New Roman", 0, RGB(1, 2, 3)}},
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset0 Arial;}}\n"
     "{\\colortbl\\red255\\green0\\blue0;\\red0\\green0\\blue0;\\red1\\green2\\blue3;}\n"
     "\\f0\\fs20\\cf0 a\\f1\\fs28\\cf1 b\\f0 c\\cf2 d}"},
    {"BracesBackslashesAndLineEnds", L"\\{}\r\nx\ry", {{7, 10, 0, "Arial", 0, kBlack}},
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
     "\\f0\\fs20\\cf0 \\\\\\{\\}\\par\r\nx\\par\r\ny}"},
    {"TextAfterTheLastRunInTheAnsiCodePage", L"ab\u00e9", {{1, 10, 0, "Arial", 0, kBlack}},
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
     "\\f0\\fs20\\cf0 ab\\u233\\'e9}"},
    {"NoRunsNoTables", L"plain", {}, "{\\rtf1\\ansi plain}"},
    {"FaceNameWithBraceIsEscaped", L"a", {{1, 10, 0, "Odd}Face", 0, kBlack}},
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset0 Odd\\}Face;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
     "\\f0\\fs20\\cf0 a}"},
};

}  // namespace

TEST(RtfWriter, WritesExactBytes)
{
    for (const WriterCase& c : kWriterCases) {
        SCOPED_TRACE(c.name);
        // WriteRtfRuns gives an empty string when Write fails, and no expected string is empty, so
        // a failed write shows up as a mismatch.
        EXPECT_EQ(c.expected, WriteRtfRuns(c.text, c.runs));
    }
}

TEST(RtfWriter, SameFontInAnotherCharsetIsAnotherEntry)
{
    // No text is set: AddRun alone must fill the tables.
    RtfWriter writer;
    writer.AddRun(1, 10, 0, "Arial", 0, 0, 0);
    writer.AddRun(1, 10, 0, "Arial", 204, 0, 0);
    writer.AddRun(1, 10, 0, "Arial", 0, 0, 0);
    ASSERT_EQ(2u, writer.GetFonts().size());
    // Charset 0 maps to code page 1252 and 204 to 1251. With one shared entry, Cyrillic text would
    // be encoded in the wrong code page.
    EXPECT_EQ(1252, writer.GetFonts()[0].codePage);
    EXPECT_EQ(1251, writer.GetFonts()[1].codePage);
    // The third run finds the first entry again instead of adding a third.
    EXPECT_EQ(0, writer.GetRuns()[2].font);
    EXPECT_EQ(1u, writer.GetColors().size());
}

TEST(RtfWriter, LongFaceNameIsCutToTheScratchBuffer)
{
    RtfWriter writer;
    const std::wstring text = L"a";
    writer.SetText(text.data(), 1);
    writer.AddRun(1, 10, 0, std::string(5000, 'F'), 0, 0, 0);
    const std::string rtf = WriteRtf(writer);
    const size_t start = rtf.find("{\\f0");
    const size_t end = rtf.find(";}", start);
    // Also catches a missing font entry: if start is npos, the second search gives npos too. The
    // arithmetic below needs both positions.
    ASSERT_NE(std::string::npos, end);
    // The 2 counts the closing ";}", so the whole entry must stay below the buffer size. The lower
    // bound shows that the name was shortened, not dropped.
    EXPECT_LT(end + 2 - start, size_t(RtfWriter::kScratchSize));
    EXPECT_GT(end - start, 2000u);
}

TEST(RtfWriter, FailedOutputIsReportedAsFailure)
{
    RtfWriter writer;
    const std::wstring text = L"abc";
    writer.SetText(text.data(), 3);
    writer.AddRun(3, 10, 0, "Arial", 0, 0, 0);
    CQVFile closed;  // never opened: every write fails
    EXPECT_FALSE(writer.Write(closed));
}
