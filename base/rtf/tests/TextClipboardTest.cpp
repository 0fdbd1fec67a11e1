/*
 * Checks the way from formatted text to RTF and back in memory, with no clipboard involved. RtfOf
 * writes a range of a text to bytes, Insert reads bytes in over a range of another text, and
 * ExpectSameFormats compares the two texts character by character. Round trips test both
 * directions together, while fixed RTF strings test them apart, so that a mistake made alike in
 * both still shows. Other tests cover input that must leave the text unchanged, fonts joining the
 * text's table and the removal of carriage returns.
 */
#include "base/io/QVFile.h"
#include "base/rtf/RtfControlWords.h"
#include "base/rtf/RtfReader.h"
#include "base/rtf/TextClipboard.h"
#include "RichTextSamples.h"
#include "RtfTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QVColor kBlack = QVColor::FromRgb(0, 0, 0);
// Three different components, so that a swap of red, green or blue on the way would show.
const QVColor kRed = QVColor::FromRgb(200, 16, 32);
const QVColor kBlue = QVColor::FromRgb(0, 0, 255);

// The RTF for [start, end) of the text; empty when the write failed.
std::string RtfOf(NoteText& text, int start, int end)
{
    CQVMemFile file;
    return WriteTextAsRtf(text, start, end, file) ? MemFileBytes(file) : std::string();
}

// Replaces [start, end) of the text by what the RTF holds; start equal to end inserts without
// removing. The result's length counts the characters that went in.
RtfInsertResult Insert(const std::string& rtf, CQVTextData& text, int start, int end)
{
    return InsertRtf(rtf.data(), rtf.size(), text, start, end);
}

// Character by character: face, size, style, position and colour must agree.
void ExpectSameFormats(NoteText& expected, int expectedStart, NoteText& actual, int actualStart, int count)
{
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        // Fresh for each character, so that no lookup depends on the one before.
        int ei = 0, ee = 0, ai = 0, ae = 0;
        const TextCharFormat& e = expected.GetCharFormatAt(expectedStart + i, ei, ee);
        const TextCharFormat& a = actual.GetCharFormatAt(actualStart + i, ai, ae);
        // Names, not indices, are compared: each text numbers its fonts in its own table, so the
        // same face can have different numbers.
        EXPECT_STREQ(e.GetFontName(expected.GetFontTable()), a.GetFontName(actual.GetFontTable()));
        EXPECT_EQ(e.size, a.size);
        EXPECT_EQ(e.style, a.style);
        EXPECT_EQ(e.position, a.position);
        // Compared in RGB form, since RTF stores a colour as red, green and blue only.
        EXPECT_EQ(e.color.ToColorRef(), a.color.ToColorRef());
    }
}

// 70 characters. The run lengths in MixedRuns add up to the same number, so a change to this text
// needs one there.
const std::wstring kMixedText = L"Plain bold\titalic\nunder strike outline shadow sup sub red \u00e9\u4e2d\u6587Latin end";

// Each style and position turns up in some run, along with changes of face, size, colour and
// charset at the borders. The tab and the line feed lie inside the 8-character italic run, and the
// Chinese run is followed directly by Latin text.
std::vector<RunSample> MixedRuns()
{
    return {
        {6, L"Arial", 10, 0, kTextNormal, kBlack, 0},
        {4, L"Arial", 10, kTextBold, kTextNormal, kBlack, 0},
        {8, L"Times New Roman", 14, kTextItalic, kTextNormal, kBlack, 0},
        {6, L"Times New Roman", 14, kTextUnderline, kTextNormal, kBlack, 0},
        {7, L"Courier New", 9, kTextStrikeOut | kTextBold, kTextNormal, kBlue, 0},
        {8, L"Courier New", 9, kTextOutline, kTextNormal, kBlack, 0},
        {7, L"Arial", 72, kTextShadow | kTextItalic, kTextNormal, kBlack, 0},
        {4, L"Arial", 10, 0, kTextSuperscript, kBlack, 0},
        {4, L"Arial", 10, 0, kTextSubscript, kBlack, 0},
        {5, L"Arial", 10, kTextUnderline, kTextNormal, kRed, 0},
        {2, L"SimSun", 12, 0, kTextNormal, kBlack, 134},
        {9, L"Arial", 12, 0, kTextNormal, kBlack, 0},
    };
}

}  // namespace

// For the tests that build texts: ListSampleFaces runs before each of them. The carriage return
// test at the end works on bare strings and does without.
class TextClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { ListSampleFaces(); }
};

// A part of a run is still a complete document: [1, 3) of the 4 characters gives the same tables,
// font, size and colour words, then only the tab and the "b".
TEST_F(TextClipboardTest, CopyWritesTheFixedSubset)
{
    NoteText text;
    BuildText(text, L"a\tb\n", {{4, L"Arial", 10, 0, kTextNormal, kBlack, 0}});
    EXPECT_EQ("{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
              "\\f0\\fs20\\cf0 a\\tab b\\par\r\n}",
              RtfOf(text, 0, 4));
    // A range inside one run takes only its stretch.
    EXPECT_EQ("{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
              "\\f0\\fs20\\cf0 \\tab b}",
              RtfOf(text, 1, 3));
}

TEST_F(TextClipboardTest, RunFlagsAndColours)
{
    struct FlagCase {
        uint8_t style;
        uint8_t position;
        uint32_t flags;
    };
    // Styles are bits and can be combined; the position is a single value, so superscript and
    // subscript exclude each other. The last row checks that both kinds end up in one set of
    // flags.
    const FlagCase cases[] = {
        {kTextBold, kTextNormal, kRtfAttrBold},
        {kTextItalic, kTextNormal, kRtfAttrItalic},
        {kTextUnderline, kTextNormal, kRtfAttrUnderline},
        {kTextStrikeOut, kTextNormal, kRtfAttrStrikeOut},
        {kTextOutline, kTextNormal, kRtfAttrOutline},
        {kTextShadow, kTextNormal, kRtfAttrShadow},
        {0, kTextSuperscript, kRtfAttrSuperscript},
        {kTextBold | kTextUnderline, kTextSubscript, kRtfAttrBold | kRtfAttrUnderline | kRtfAttrSubscript},
    };
    for (const FlagCase& c : cases) {
        TextCharFormat run;
        run.style = c.style;
        run.position = c.position;
        // The casts make the message show numbers; a uint8_t would be printed as a character.
        EXPECT_EQ(c.flags, RunToRtfFlags(run)) << int(c.style) << " " << int(c.position);
    }

    // RGB and ARGB give their colour, CMYK its RGB form, a plain value black.
    NoteText text;
    // One colour of each kind, all different in RGB, so that the table lists four in order of
    // first use. The alpha of 128 is dropped, and CMYK 0, 255, 255, 0 becomes 255, 0, 0.
    BuildText(text, L"abcd", {{1, L"Arial", 10, 0, 0, QVColor::FromRgb(1, 2, 3), 0},
                              {1, L"Arial", 10, 0, 0, QVColor::FromArgb(128, 4, 5, 6), 0},
                              {1, L"Arial", 10, 0, 0, QVColor::FromCmyk(0, 255, 255, 0), 0},
                              {1, L"Arial", 10, 0, 0, QVColor::FromValue(0x12345678), 0}});
    const std::string rtf = RtfOf(text, 0, 4);
    EXPECT_NE(std::string::npos, rtf.find("{\\colortbl\\red1\\green2\\blue3;\\red4\\green5\\blue6;\\red255\\green0\\blue0;"
                                          "\\red0\\green0\\blue0;}"))
        << rtf;
}

TEST_F(TextClipboardTest, WriteThenReadReproducesTheModel)
{
    NoteText source;
    BuildText(source, kMixedText, MixedRuns());
    const int length = source.GetLength();
    const std::string rtf = RtfOf(source, 0, length);
    // Stops here when writing failed; otherwise the failure would look like one of the reader.
    ASSERT_FALSE(rtf.empty());

    NoteText target;
    // The target has no text and no runs of its own, so all formats compared below must come from
    // the RTF.
    const RtfInsertResult result = Insert(rtf, target, 0, 0);
    EXPECT_TRUE(result.read);
    EXPECT_EQ(length, result.length);
    EXPECT_EQ(kMixedText, std::wstring(target.GetText().View()));
    ExpectSameFormats(source, 0, target, 0, length);
}

TEST_F(TextClipboardTest, RangeGoesIntoTheMiddleOfAnotherText)
{
    NoteText source;
    BuildText(source, kMixedText, MixedRuns());
    // Both ends fall inside a run: 8 is the "l" of the bold word, and 45 leaves out the space that
    // ends the shadow run. 37 characters are copied.
    const int start = 8, end = 45;
    const std::string rtf = RtfOf(source, start, end);

    NoteText target;
    BuildText(target, L"<<>>", {{2, L"Courier New", 20, kTextItalic, 0, kBlue, 0},
                                {2, L"Times New Roman", 30, 0, 0, kRed, 0}});
    // A second copy of the target as it was, since the paste changes the first one.
    NoteText before;
    BuildText(before, L"<<>>", {{2, L"Courier New", 20, kTextItalic, 0, kBlue, 0},
                                {2, L"Times New Roman", 30, 0, 0, kRed, 0}});
    // Position 2 is the border between the two target runs, where the format of either could
    // spread into the pasted text.
    const RtfInsertResult result = Insert(rtf, target, 2, 2);
    ASSERT_TRUE(result.read);
    ASSERT_EQ(end - start, result.length);
    EXPECT_EQ(L"<<" + kMixedText.substr(start, end - start) + L">>", std::wstring(target.GetText().View()));
    ExpectSameFormats(source, start, target, 2, end - start);
    ExpectSameFormats(before, 0, target, 0, 2);
    // The two characters that stood at 2 now follow the 37 pasted ones, at 39.
    ExpectSameFormats(before, 2, target, 2 + result.length, 2);
}

TEST_F(TextClipboardTest, ChineseThenLatinSurvivesTheRoundTrip)
{
    const std::wstring chars = L"\u4e2d\u6587\u5b57Latin text";
    NoteText source;
    BuildText(source, chars, {{3, L"SimSun", 12, 0, 0, kBlack, 134}, {10, L"Arial", 12, 0, 0, kBlack, 0}});
    const std::string rtf = RtfOf(source, 0, source.GetLength());
    EXPECT_NE(std::string::npos, rtf.find("\\u20013\\'3f\\u25991\\'3f\\u23383\\'3f\\f1 Latin text}")) << rtf;

    NoteText target;
    const RtfInsertResult result = Insert(rtf, target, 0, 0);
    ASSERT_TRUE(result.read);
    EXPECT_EQ(chars, std::wstring(target.GetText().View()));
    ExpectSameFormats(source, 0, target, 0, int(chars.size()));
}

TEST_F(TextClipboardTest, PasteCases)
{
    struct PasteCase {
        const char* name;
        std::string rtf;
        std::wstring text;  // after pasting over [1, 3) of "01234"
        int size;           // of the character at 1
        // Also of the character at 1. For the empty RTF that is the "3" which moved up after the
        // range was removed.
        uint8_t style;
        QVColor color;
        const wchar_t* face;
    };
    // With no character formatting word the pasted text takes the format it replaces, size 30 and
    // italic. One such word is enough to end that for size and style: \b alone gives 12 points,
    // bold and not italic, while face and colour, which the RTF leaves open, stay. In the colour
    // table the first entry is empty, so \cf1 is the red one.
    const PasteCase cases[] = {
        // No formatting word: the pasted text keeps the format it replaced.
        {"GeneratorGroupSkipped", "{\\rtf1 {\\*\\generator x;}abc}", L"0abc34", 30, kTextItalic, kBlue, L"Courier New"},
        {"HeaderTextKept", "{\\rtf1 {\\header h}abc}", L"0habc34", 30, kTextItalic, kBlue, L"Courier New"},
        {"NoSizeMeansTwelvePoints", "{\\rtf1 \\b abc}", L"0abc34", 12, kTextBold, kBlue, L"Courier New"},
        {"ColourAndFontFromTheTables",
         "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs40\\cf1\\ul\\strike abc}",
         L"0abc34", 20, kTextUnderline | kTextStrikeOut, QVColor::FromRgb(255, 0, 0), L"Arial"},
        {"UnknownFontAndColourLeaveThemUnset", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f5\\cf3\\i abc}", L"0abc34", 12,
         kTextItalic, kBlue, L"Courier New"},
        {"ParagraphWordsIgnored", "{\\rtf1 \\pard\\qc\\li720 a\\par b}", L"0a\nb34", 30, kTextItalic, kBlue,
         L"Courier New"},
        {"EmptyRtfRemovesTheRange", "{\\rtf1 }", L"034", 30, kTextItalic, kBlue, L"Courier New"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        NoteText text;
        BuildText(text, L"01234", {{5, L"Courier New", 30, kTextItalic, kTextNormal, kBlue, 0}});
        auto para = std::make_unique<TextParaFormat>();
        para->length = 5;
        // Unlike the centring that \qc asks for, so that a paragraph word taken over from the RTF
        // would show.
        para->alignment = kAlignRight;
        text.AppendParaRun(std::move(para));

        const RtfInsertResult result = Insert(c.rtf, text, 1, 3);
        EXPECT_TRUE(result.read);
        // Two of the five old characters are replaced and three stay, so the pasted length is the
        // new size less 3: "0abc34" has 6 and gives 3.
        EXPECT_EQ(int(c.text.size()) - 3, result.length);
        EXPECT_EQ(c.text, std::wstring(text.GetText().View()));
        int index = 0, end = 0;
        const TextCharFormat& format = text.GetCharFormatAt(1, index, end);
        EXPECT_EQ(c.size, format.size);
        EXPECT_EQ(c.style, format.style);
        EXPECT_EQ(c.color.ToColorRef(), format.color.ToColorRef());
        EXPECT_STREQ(c.face, format.GetFontName(text.GetFontTable()));
        for (int i = 0; i < text.GetParaRunCount(); ++i)
            EXPECT_EQ(kAlignRight, text.GetParaRun(i)->alignment);
        // The character before the range is untouched.
        const TextCharFormat& first = text.GetCharFormatAt(0, index = 0, end = 0);
        EXPECT_EQ(30, first.size);
    }
}

TEST_F(TextClipboardTest, UnreadableRtfChangesNothing)
{
    // 5000 open groups, deeper than the reader accepts. It must outlive the table below, which
    // holds a pointer to its bytes.
    const std::string tooDeep = "{\\rtf1 " + std::string(5000, '{') + "abc";
    struct FailCase {
        const char* name;
        const void* bytes;
        size_t size;
    };
    // The null pointer comes with a size of 10, so a check of the size alone would not stop the
    // read.
    const FailCase cases[] = {
        {"TooDeep", tooDeep.data(), tooDeep.size()},
        {"NoBytes", nullptr, 10},
        {"Empty", "", 0},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        NoteText text;
        // The range [1, 3) reaches across the border at 2. Had it been removed before the read
        // failed, the first run would be 1 long instead of 2.
        BuildText(text, L"01234", {{2, L"Arial", 10, 0, 0, kBlack, 0}, {3, L"Arial", 20, 0, 0, kBlack, 0}});
        const RtfInsertResult result = InsertRtf(c.bytes, c.size, text, 1, 3);
        EXPECT_FALSE(result.read);
        EXPECT_EQ(0, result.length);
        EXPECT_EQ(L"01234", std::wstring(text.GetText().View()));
        ASSERT_EQ(2, text.GetCharRunCount());
        EXPECT_EQ(2, text.GetCharRun(0)->length);
    }

    NoteText readOnly;
    BuildText(readOnly, L"01234", {{5, L"Arial", 10, 0, 0, kBlack, 0}});
    readOnly.SetReadOnly(true);
    // The RTF itself is readable here; the paste is refused because of the target, and read is
    // false for that as well.
    EXPECT_FALSE(Insert("{\\rtf1 \\b x}", readOnly, 0, 5).read);
    EXPECT_EQ(L"01234", std::wstring(readOnly.GetText().View()));
}

TEST_F(TextClipboardTest, FontsJoinTheTextsTable)
{
    NoteText text;
    BuildText(text, L"ab", {{2, L"Arial", 10, 0, 0, kBlack, 0}});
    // \f0 matches the Arial that the text already has at 0 and reuses it; Georgia is new and gets
    // 1. The table thus grows to 2 entries, not 3.
    ASSERT_TRUE(Insert("{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset0 Georgia;}}\\f1 x\\f0 y}", text, 1, 1).read);
    EXPECT_EQ(L"axyb", std::wstring(text.GetText().View()));
    EXPECT_EQ(2, text.fonts.GetCount());
    EXPECT_EQ(L"Georgia", text.fonts.GetName(1));
    int index = 0, end = 0;
    EXPECT_EQ(1, text.GetCharFormatAt(1, index, end).font);
    EXPECT_EQ(0, text.GetCharFormatAt(2, index = 0, end = 0).font);

    // Without a table no font is set.
    NoteText bare;
    BuildText(bare, L"ab", {{2, L"Arial", 10, 0, 0, kBlack, 0}});
    // Set after BuildText, so the table still holds its one entry. The paste must neither add
    // Georgia to it nor change the font index.
    bare.hasFonts = false;
    ASSERT_TRUE(Insert("{\\rtf1{\\fonttbl{\\f0 Georgia;}}\\f0 x}", bare, 1, 1).read);
    EXPECT_EQ(0, bare.GetCharFormatAt(1, index = 0, end = 0).font);
    EXPECT_EQ(1, bare.fonts.GetCount());
}

TEST(TextClipboardText, RemoveCarriageReturns)
{
    // The second pair shows that a carriage return goes even when no line feed follows it
    // directly.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"a\r\nb", L"a\nb"}, {L"\r\r\n", L"\n"}, {L"plain", L"plain"}, {L"", L""},
    };
    for (const auto& [in, out] : cases) {
        // The function edits its argument in place, and the table is const, so it works on a copy.
        std::wstring text = in;
        RemoveCarriageReturns(text);
        EXPECT_EQ(out, text);
    }
}
