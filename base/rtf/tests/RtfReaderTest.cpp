/*
 * Tests the control word table and RtfReader on short RTF strings, then reads back what RtfWriter
 * produced. Tables of cases pair RTF with the text or runs expected of it, and the tests loop over
 * them with a new reader for each input. Font and colour tables are checked through FindFont and
 * FindColor. The last test ties both halves together by comparing text, runs, fonts and colours
 * after a round trip.
 */
#include "base/rtf/RtfControlWords.h"
#include "RtfTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring ReadText(const std::string& rtf, int* result = nullptr)
{
    RtfReader reader;
    const int r = ReadRtf(reader, rtf);
    if (result)
        *result = r;
    return reader.GetText();
}

struct TextCase {
    const char* name;
    std::string rtf;
    std::wstring text;
};

const TextCase kTextCases[] = {
    {"StarGroupIsSkipped", "{\\rtf1 {\\*\\generator x;}abc}", L"abc"},
    {"UnknownStarDestinationIsSkipped", "{\\rtf1 {\\*\\unknowndest {x}y}abc}", L"abc"},
    {"HeaderWithoutStarIsRead", "{\\rtf1 {\\header hdr}abc}", L"hdrabc"},
    {"PictureIsSkipped", "{\\rtf1 {\\pict\\wmetafile8\\picw10 01ff{7b}}abc}", L"abc"},
    {"InfoIsSkipped", "{\\rtf1 {\\info{\\title t}{\\author a}}abc}", L"abc"},
    {"StyleSheetIsSkipped", "{\\rtf1 {\\stylesheet{\\s0 Normal;}{\\s1 Heading;}}abc}", L"abc"},
    {"FieldResultIsRead", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}", L"link"},
    {"UnknownWordsAndParagraphWordsAreIgnored", "{\\rtf1 \\pard\\ql\\li720\\zzz a\\sect\\page b}", L"ab"},
    {"ParagraphAndTab", "{\\rtf1 a\\par b\\tab c\td}", L"a\nb\tc\td"},
    {"BackslashBeforeLineBreakIsParagraph", "{\\rtf1 a\\\r\nb\\\nc}", L"a\nb\nc"},
    {"LineBreakBytesAreNotText", "{\\rtf1 a\r\nb\rc\nd}", L"abcd"},
    {"EscapedSymbols", "{\\rtf1 a\\\\b\\{c\\}d\\:}", L"a\\b{c}d:"},
    {"UnicodeSkipsOneFallbackByte", "{\\rtf1 \\u233\\'e9x}", L"\u00e9x"},
    {"UnicodeSkipsFallbackText", "{\\rtf1 \\u20013?x}", L"\u4e2dx"},
    {"NegativeUnicodeWraps", "{\\rtf1 \\u-255?\\u-10179?\\u-8704?x}", L"\uff01\xd83d\xde00x"},
    {"UnicodeSkipTwo", "{\\rtf1 \\uc2\\u20013\\'d6\\'d0x}", L"\u4e2dx"},
    {"UnicodeSkipZero", "{\\rtf1 \\uc0\\u20013 x}", L"\u4e2dx"},
    {"FallbackDoesNotReachPastGroup", "{\\rtf1 {\\u20013}x}", L"\u4e2dx"},
    {"NonBreakingSpaceIsKept", "{\\rtf1 10\\~km\\-x}", L"10\u00a0kmx"},
    {"QuoteWords", "{\\rtf1 \\lquote a\\rquote \\ldblquote b\\rdblquote}", L"\u2018a\u2019\u201cb\u201d"},
    {"NulByteIsDropped", std::string("{\\rtf1 a\0b}", 11), L"ab"},
    {"LongWordIsReadToItsEnd", "{\\rtf1 \\" + std::string(3000, 'q') + " abc}", L"abc"},
    {"SpaceEndsWordAndIsConsumed", "{\\rtf1 \\b  a}", L" a"},
    {"ParameterEndsWord", "{\\rtf1 \\fs24x}", L"x"},
    {"AnnotationIsReadAsColourTable", "{\\rtf1 {\\annotation note;}abc}", L"abc"},
};

// bytes holds RTF hex escapes, not raw bytes. In the cases for 128, 129 and 134 two escapes make
// one character, so the four for 134 read as two.
struct CharsetCase {
    int charset;
    std::string bytes;
    std::wstring text;
};

// Escaped bytes are text in the code page of the current font's charset.
const CharsetCase kCharsetCases[] = {
    {0, "\\'c0\\'e9", L"\u00c0\u00e9"},
    {204, "\\'c0\\'e6", L"\u0410\u0436"},
    {161, "\\'c1", L"\u0391"},
    {162, "\\'fe", L"\u015f"},
    {177, "\\'e0", L"\u05d0"},
    {134, "\\'d6\\'d0\\'ce\\'c4", L"\u4e2d\u6587"},
    {128, "\\'82\\'a0", L"\u3042"},
    {129, "\\'b0\\'a1", L"\uac00"},
};

}  // namespace

TEST(RtfControlWords, TableHoldsEveryWordOnce)
{
    ASSERT_EQ(292, GetRtfControlWordCount());
    for (int i = 0; i < GetRtfControlWordCount(); ++i) {
        const RtfControlWord& row = GetRtfControlWord(i);
        const RtfControlWord* found = FindRtfControlWord(row.keyword, int(std::strlen(row.keyword)));
        ASSERT_NE(nullptr, found) << row.keyword;
        // Only \par appears twice: as a word and as a backslash before a line break.
        if (found != &row) {
            EXPECT_EQ(found->major, row.major) << row.keyword;
            EXPECT_EQ(found->minor, row.minor) << row.keyword;
        }
    }
    struct Probe {
        const char* word;
        int major;
        int minor;
    };
    // minor has a meaning only together with major: 0 is both the \fnil family and \fcharset.
    // "annotation" shares the colour table's code, which is why the content of its group does not
    // appear as text.
    const Probe probes[] = {
        {"fonttbl", kRtfDestination, kRtfFontTbl}, {"annotation", kRtfDestination, kRtfColorTbl},
        {"fnil", kRtfFontFamily, 0},              {"fbidi", kRtfFontFamily, 7},
        {"*", kRtfSpecialChar, kRtfOptDest},      {"u", kRtfSpecialChar, kRtfUnicode},
        {"\n", kRtfSpecialChar, kRtfPar},         {"picwGoal", kRtfPictAttr, 5},
        {"fcharset", kRtfPosAttr, 0},             {"phcol", kRtfPosAttr, 17},
        {"gray", kRtfCharAttr, kRtfGray},         {"revbar", kRtfDocAttr, 28},
    };
    for (const Probe& probe : probes) {
        const RtfControlWord* row = FindRtfControlWord(probe.word, int(std::strlen(probe.word)));
        ASSERT_NE(nullptr, row) << probe.word;
        EXPECT_EQ(probe.major, row->major) << probe.word;
        EXPECT_EQ(probe.minor, row->minor) << probe.word;
    }
    // Same letter sum, different word.
    EXPECT_EQ(nullptr, FindRtfControlWord("ib", 2));
    EXPECT_EQ(nullptr, FindRtfControlWord("Fonttbl", 7));
}

TEST(RtfReader, ReadsTextOfEachCase)
{
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        int result = -1;
        EXPECT_EQ(c.text, ReadText(c.rtf, &result));
        EXPECT_EQ(kRtfReadOk, result);
    }
}

TEST(RtfReader, EscapedBytesFollowTheFontCharset)
{
    for (const CharsetCase& c : kCharsetCases) {
        SCOPED_TRACE(c.charset);
        // Font 0 gets the charset and is selected before the bytes; the space after \f0 ends the
        // word and is not text.
        const std::string rtf = "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset" + std::to_string(c.charset) + " X;}}\\f0 "
                                + c.bytes + "}";
        EXPECT_EQ(c.text, ReadText(rtf));
    }
    // A font number missing from the table reads as code page 1252.
    EXPECT_EQ(L"\u20ac", ReadText("{\\rtf1{\\fonttbl{\\f0\\fcharset204 X;}}\\f7 \\'80}"));
    // \deff gives the font of text before any \f.
    EXPECT_EQ(L"\u0416", ReadText("{\\rtf1\\deff1{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}}\\'c6}"));
}

TEST(RtfReader, FontTableEntries)
{
    RtfReader reader;
    // Four shapes of entry: a group with skipped groups before and after the name, an entry
    // without braces of its own, a name with an escaped byte, and one closed by its brace without
    // ';'.
    ASSERT_EQ(kRtfReadOk,
              ReadRtf(reader, "{\\rtf1{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603}Times New Roman{\\*\\falt"
                              " Tms};}\\f1\\fswiss\\fcharset204 Arial;{\\f2\\fnil Odd\\'e9;}{\\f3 NoSemicolon}}x}"));
    EXPECT_EQ(L"x", reader.GetText());
    ASSERT_EQ(4u, reader.GetFonts().size());
    const RtfReadFont* f0 = reader.FindFont(0);
    ASSERT_NE(nullptr, f0);
    EXPECT_EQ("Times New Roman", f0->name);
    EXPECT_EQ(1, f0->family);
    EXPECT_EQ(0, f0->charset);
    ASSERT_NE(nullptr, reader.FindFont(1));
    EXPECT_EQ("Arial", reader.FindFont(1)->name);
    EXPECT_EQ(204, reader.FindFont(1)->charset);
    EXPECT_EQ(2, reader.FindFont(1)->family);
    // The name keeps the escaped byte as it is, 0xE9, without a conversion to wide characters.
    EXPECT_EQ("Odd\xe9", reader.FindFont(2)->name);
    EXPECT_EQ("NoSemicolon", reader.FindFont(3)->name);
}

TEST(RtfReader, LineBreaksBetweenFontEntries)
{
    RtfReader reader;
    // The breaks stand between entries, before the closing braces and after the tables; none may
    // end a table early or reach the text. The bare ';' takes index 0, so the colour is entry 1.
    ASSERT_EQ(kRtfReadOk, ReadRtf(reader, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times;}\r\n{\\f1\\fswiss Arial;}\r\n}"
                                          "\r\n{\\colortbl ;\r\n\\red1\\green2\\blue3;\r\n}\r\n\\f1 x}"));
    EXPECT_EQ(L"x", reader.GetText());
    ASSERT_NE(nullptr, reader.FindFont(1));
    EXPECT_EQ("Arial", reader.FindFont(1)->name);
    COLORREF color = 0;
    EXPECT_TRUE(reader.FindColor(1, color));
}

TEST(RtfReader, FontEntryWithoutNameEndsTheTable)
{
    RtfReader reader;
    // The second entry has a number but an empty name. Reading the table stops there, so \f2 is
    // not entered either, yet the rest of the group is kept out of the text.
    ASSERT_EQ(kRtfReadOk, ReadRtf(reader, "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 ;}{\\f2 C;}}x}"));
    EXPECT_EQ(L"x", reader.GetText());
    EXPECT_NE(nullptr, reader.FindFont(0));
    EXPECT_EQ(nullptr, reader.FindFont(1));
    EXPECT_EQ(nullptr, reader.FindFont(2));
}

TEST(RtfReader, ColourTableEntries)
{
    RtfReader reader;
    // The bare ';' takes index 0 without a value, so FindColor fails for it but later indices
    // count it. \blue128 alone gives (0, 0, 128): parts not named are 0 and are not carried over
    // from the entry before. \ctint200 leaves the colour unchanged.
    ASSERT_EQ(kRtfReadOk,
              ReadRtf(reader, "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\blue128;\\red1\\green2\\blue3\\ctint200;}x}"));
    EXPECT_EQ(L"x", reader.GetText());
    COLORREF color = 0;
    EXPECT_FALSE(reader.FindColor(0, color));
    ASSERT_TRUE(reader.FindColor(1, color));
    EXPECT_EQ(RGB(255, 0, 0), color);
    ASSERT_TRUE(reader.FindColor(2, color));
    EXPECT_EQ(RGB(0, 0, 128), color);
    ASSERT_TRUE(reader.FindColor(3, color));
    EXPECT_EQ(RGB(1, 2, 3), color);
    EXPECT_FALSE(reader.FindColor(4, color));
}

// A font or colour of -1 means that no word has chosen one yet, and 12 is the size in points
// before any \fs.
struct RunExpect {
    int length;
    int size;
    int font;
    int color;
    uint32_t flags;
};

struct RunCase {
    const char* name;
    std::string rtf;
    std::wstring text;
    std::vector<RunExpect> runs;
};

// A run starts at a character formatting word, or at a closing brace that brings back a different
// state. In GroupRestoresState "a" has no run, then b, c, d and e get one each: bold, bold italic,
// bold again and plain. The group around b in the next case changes nothing, so the three
// characters stay one run. Half points are divided as integers: \fs21 gives 10.
const RunCase kRunCases[] = {
    {"TextBeforeAnyChangeHasNoRun", "{\\rtf1 abc}", L"abc", {}},
    {"GroupRestoresState", "{\\rtf1 a{\\b b{\\i c}d}e}", L"abcde",
     {{1, 12, -1, -1, kRtfAttrBold}, {1, 12, -1, -1, kRtfAttrBold | kRtfAttrItalic}, {1, 12, -1, -1, kRtfAttrBold},
      {1, 12, -1, -1, 0}}},
    {"GroupWithoutChangeRestoresNothing", "{\\rtf1 \\b a{b}c}", L"abc", {{3, 12, -1, -1, kRtfAttrBold}}},
    {"BoldZeroTurnsOff", "{\\rtf1 \\b a\\b0 b\\b1 c}", L"abc",
     {{1, 12, -1, -1, kRtfAttrBold}, {1, 12, -1, -1, 0}, {1, 12, -1, -1, kRtfAttrBold}}},
    {"PlainKeepsSizeFontAndColour", "{\\rtf1 \\f1\\fs30\\cf2\\b\\i a\\plain b}", L"ab",
     {{1, 15, 1, 2, kRtfAttrBold | kRtfAttrItalic}, {1, 15, 1, 2, 0}}},
    {"SizeIsHalfPointsDividedDown", "{\\rtf1 \\fs21 a}", L"a", {{1, 10, -1, -1, 0}}},
    {"UnderlineAndUnderlineNone", "{\\rtf1 \\ul a\\ulw b\\ulnone c}", L"abc",
     {{1, 12, -1, -1, kRtfAttrUnderline}, {1, 12, -1, -1, kRtfAttrUnderline | kRtfAttrWordUnderline},
      {1, 12, -1, -1, 0}}},
    {"PositionWords", "{\\rtf1 \\super a\\sub b\\nosupersub c\\up6 d\\dn6 e\\up0 f}", L"abcdef",
     {{1, 12, -1, -1, kRtfAttrSuperscript}, {1, 12, -1, -1, kRtfAttrSubscript}, {1, 12, -1, -1, 0},
      {1, 12, -1, -1, kRtfAttrSuperscript}, {1, 12, -1, -1, kRtfAttrSubscript}, {1, 12, -1, -1, 0}}},
    {"OtherToggles", "{\\rtf1 \\strike\\outl\\shad\\scaps\\caps\\v a}", L"a",
     {{1, 12, -1, -1,
       kRtfAttrStrikeOut | kRtfAttrOutline | kRtfAttrShadow | kRtfAttrSmallCaps | kRtfAttrAllCaps | kRtfAttrHidden}}},
    {"UnicodeAndParagraphJoinTheRun", "{\\rtf1 \\b a\\u233?\\par\\tab b}", L"a\u00e9\n\tb", {{5, 12, -1, -1, kRtfAttrBold}}},
    {"IgnoredCharacterWordsStillStartARun", "{\\rtf1 a\\expnd2 b}", L"ab", {{1, 12, -1, -1, 0}}},
};

TEST(RtfReader, RunsFollowTheCharacterState)
{
    for (const RunCase& c : kRunCases) {
        SCOPED_TRACE(c.name);
        RtfReader reader;
        ASSERT_EQ(kRtfReadOk, ReadRtf(reader, c.rtf));
        EXPECT_EQ(c.text, reader.GetText());
        const auto& runs = reader.GetRuns();
        ASSERT_EQ(c.runs.size(), runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.runs[i].length, runs[i].length);
            EXPECT_EQ(c.runs[i].size, runs[i].size);
            EXPECT_EQ(c.runs[i].font, runs[i].font);
            EXPECT_EQ(c.runs[i].color, runs[i].color);
            EXPECT_EQ(c.runs[i].flags, runs[i].flags);
        }
    }
}

TEST(RtfReader, ReadsWhatTheWriterWrote)
{
    // Contains what the writer treats specially: characters above 127, a tab, a line feed, a
    // backslash, braces and a surrogate pair. There is no carriage return, because the reader
    // gives \par back as a line feed alone.
    const std::wstring text = L"Plain \u00e9\u4e2d\u6587 bold\tred\nsub \\{} \xd83d\xde00 end";
    RtfWriter writer;
    writer.SetText(text.data(), int(text.size()));
    writer.AddRun(6, 10, 0, "Arial", 0, 0, RGB(0, 0, 0));
    writer.AddRun(3, 12, 0, "SimSun", 134, 0, RGB(0, 0, 0));
    writer.AddRun(5, 12, kRtfAttrBold | kRtfAttrItalic, "Arial", 0, 0, RGB(0, 0, 0));
    writer.AddRun(4, 12, kRtfAttrUnderline, "Arial", 0, 0, RGB(200, 10, 20));
    writer.AddRun(4, 8, kRtfAttrSubscript | kRtfAttrStrikeOut, "Courier New", 0, 0, RGB(0, 0, 255));
    // 22 is the sum of the lengths above, 6 + 3 + 5 + 4 + 4. The surrogate pair counts as two
    // characters.
    const int rest = int(text.size()) - 22;
    writer.AddRun(rest, 9, kRtfAttrOutline | kRtfAttrShadow | kRtfAttrSuperscript, "Arial", 0, 0, RGB(0, 0, 0));
    const std::string rtf = WriteRtf(writer);
    ASSERT_FALSE(rtf.empty());

    RtfReader reader;
    ASSERT_EQ(kRtfReadOk, ReadRtf(reader, rtf));
    EXPECT_EQ(text, reader.GetText());
    const auto& runs = reader.GetRuns();
    // The counts agree because neighbouring runs differ in some property. The writer sends no
    // words between two equal runs, and the reader would then join them into one.
    ASSERT_EQ(writer.GetRuns().size(), runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        const RtfRunRecord& written = writer.GetRuns()[i];
        EXPECT_EQ(written.length, runs[i].length);
        EXPECT_EQ(written.size, runs[i].size);
        EXPECT_EQ(written.font, runs[i].font);
        EXPECT_EQ(written.color, runs[i].color);
        EXPECT_EQ(written.flags, runs[i].flags);
        const RtfReadFont* font = reader.FindFont(runs[i].font);
        ASSERT_NE(nullptr, font);
        EXPECT_EQ(writer.GetFonts()[size_t(written.font)].name, font->name);
        EXPECT_EQ(writer.GetFonts()[size_t(written.font)].charset, font->charset);
        COLORREF color = 0;
        // Black is written out as an entry with three zero parts, so index 0 is found here, unlike
        // the bare ';' that opens other colour tables.
        ASSERT_TRUE(reader.FindColor(runs[i].color, color));
        EXPECT_EQ(writer.GetColors()[size_t(written.color)].value, color);
    }
}
