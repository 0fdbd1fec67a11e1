/*
 * Checks character and paragraph formatting of CQVTextData: how a change splits runs, which fields
 * its mask lets through, what range queries report, and how runs are fitted to the text. Many
 * tests build a text with FillText from a string and two lists of run lengths, empty the call log
 * of RecordingText, apply one change and compare run lengths, values and the order of logged
 * hooks. The log has to be emptied between filling and a change, because the comparison covers all
 * it holds. OldValueText instead stores the value a run holds while a hook runs.
 */
#include "TextFixtures.h"

#include <gtest/gtest.h>

namespace {

TextCharFormatChange CharChange(int start, int end, uint32_t mask)
{
    TextCharFormatChange change;
    change.start = start;
    change.end = end;
    change.mask = mask;
    return change;
}

TextParaFormatChange ParaChange(int start, int end, uint32_t mask)
{
    TextParaFormatChange change;
    change.start = start;
    change.end = end;
    change.mask = mask;
    return change;
}

}  // namespace

// The cut at 2 turns 8 into 2 + 6 and the cut at 5 turns the 6 into 3 + 3; only then does the
// style hook fire, on run 1 alone. The expected log has a length hook for the first cut but none
// for the second, which shows up just as an insertion.
TEST(TextDataFormat, BoldInsideOneRunSplitsItInThree)
{
    RecordingText text;
    FillText(text, L"abcdefgh", {8}, {8});
    text.calls.clear();
    TextCharFormatChange bold = CharChange(2, 5, kTextBold);
    bold.style = kTextBold;
    text.ApplyCharFormat(bold);
    EXPECT_EQ(CharLengths(text), (std::vector<int>{2, 3, 3}));
    EXPECT_EQ(text.GetCharRun(0)->style, 0);
    EXPECT_EQ(text.GetCharRun(1)->style, kTextBold);
    EXPECT_EQ(text.GetCharRun(2)->style, 0);
    const std::vector<std::string> expected = {
        "char length 0", "insert char 1", "chars changed", "insert char 2", "chars changed", "style 1", "chars changed",
    };
    EXPECT_EQ(text.calls, expected);

    // Again: the same split, and nothing left to change.
    text.calls.clear();
    text.ApplyCharFormat(bold);
    EXPECT_EQ(CharLengths(text), (std::vector<int>{2, 3, 3}));
    EXPECT_TRUE(text.calls.empty());
}

// First case traced: the run is bold and underlined, the mask names bold and italic, and the style
// holds italic. Bold is cleared, italic set, and underline stays because the mask leaves it out.
// Size steps go from 10 to 11 or 9, stay at 6, and bring 100 down to 72 even though the change
// asks to grow.
TEST(TextDataFormat, MaskedCharacterChanges)
{
    struct Case {
        const char* name;
        uint32_t mask;
        uint8_t style;
        int size;
        uint8_t grow;
        // the run's values before and after
        uint8_t styleBefore, styleAfter;
        int sizeBefore, sizeAfter;
        std::vector<std::string> hooks;
    } const cases[] = {
        {"style bits set only those named", kTextBold | kTextItalic, kTextItalic, 0, 1, kTextBold | kTextUnderline,
         kTextItalic | kTextUnderline, 10, 10, {"style 0"}},
        {"whole style byte", kCharMaskWholeStyle, kTextShadow, 0, 1, kTextBold | kTextUnderline, kTextShadow, 10, 10,
         {"style 0"}},
        {"style already so", kTextBold, kTextBold, 0, 1, kTextBold, kTextBold, 10, 10, {}},
        {"size", kCharMaskSize, 0, 18, 1, 0, 0, 10, 18, {"size 0"}},
        {"grow", kCharMaskStepSize, 0, 0, 1, 0, 0, 10, 11, {"size 0"}},
        {"shrink", kCharMaskStepSize, 0, 0, 0, 0, 0, 10, 9, {"size 0"}},
        {"shrink at the smallest", kCharMaskStepSize, 0, 0, 0, 0, 0, 6, 6, {}},
        {"grow past the largest", kCharMaskStepSize, 0, 0, 1, 0, 0, 100, 72, {"size 0"}},
        {"charset is never applied", kCharMaskCharset, 0, 0, 1, 0, 0, 10, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingText text;
        FillText(text, L"abc", {3}, {});
        text.GetCharRun(0)->style = c.styleBefore;
        text.GetCharRun(0)->size = static_cast<uint16_t>(c.sizeBefore);
        text.calls.clear();
        TextCharFormatChange change = CharChange(0, -1, c.mask);
        change.style = c.style;
        change.size = static_cast<int16_t>(c.size);
        change.grow = c.grow;
        // Set in all cases: 204 differs from the run's 0, so a copied charset would show up,
        // whether its mask bit is set or not.
        change.charset = 204;
        text.ApplyCharFormat(change);
        EXPECT_EQ(text.GetCharRun(0)->style, c.styleAfter);
        EXPECT_EQ(text.GetCharRun(0)->size, c.sizeAfter);
        EXPECT_EQ(text.GetCharRun(0)->charset, 0);
        // A change that alters no run must not announce itself, so the closing call is expected
        // only after a field hook.
        std::vector<std::string> expected = c.hooks;
        if (!expected.empty())
            expected.push_back("chars changed");
        EXPECT_EQ(text.calls, expected);
    }
}

// One field is carried through all runs before the next field starts, so size 1 comes before color
// 0. A single closing call covers the whole change.
TEST(TextDataFormat, EveryFieldInMaskGroupOrder)
{
    RecordingText text;
    FillText(text, L"aabb", {2, 2}, {});
    text.calls.clear();
    // A start of -1 selects the whole text whatever the end is: the end is 0 here, yet both runs
    // change.
    TextCharFormatChange change = CharChange(-1, 0, 0x10000000 | 0x10000 | 0x20000 | 0x40000 | 0x100000 | 0x400000);
    change.style = kTextStrikeOut;
    change.size = 30;
    change.color = QVColor::FromCmyk(1, 2, 3, 4);
    change.font = 5;
    change.position = kTextSubscript;
    change.spacing = 1.5f;
    text.ApplyCharFormat(change);
    const std::vector<std::string> expected = {
        "style 0", "style 1", "size 0",     "size 1",     "color 0",   "color 1",   "font 0",
        "font 1",  "position 0", "position 1", "spacing 0", "spacing 1", "chars changed",
    };
    EXPECT_EQ(text.calls, expected);
    for (int i = 0; i < 2; ++i) {
        const TextCharFormat& run = *text.GetCharRun(i);
        EXPECT_EQ(run.style, kTextStrikeOut);
        EXPECT_EQ(run.size, 30);
        EXPECT_EQ(run.color, QVColor::FromCmyk(1, 2, 3, 4));
        EXPECT_EQ(run.font, 5);
        EXPECT_EQ(run.position, kTextSubscript);
        EXPECT_EQ(run.spacing, 1.5f);
    }
}

// The range 0 to 1 would split the run of 3, so the unchanged length shows that mask and read-only
// state are checked before the split. A later check would leave runs of 1 and 2 behind.
TEST(TextDataFormat, ZeroMaskAndReadOnlyChangeNothing)
{
    RecordingText text;
    FillText(text, L"abc", {3}, {3});
    text.calls.clear();
    text.ApplyCharFormat(CharChange(0, 1, 0));
    text.ApplyParaFormat(ParaChange(0, 1, 0));
    text.SetReadOnly(true);
    TextCharFormatChange bold = CharChange(0, 1, kTextBold);
    bold.style = kTextBold;
    text.ApplyCharFormat(bold);
    text.ApplyParaFormat(ParaChange(0, 1, kParaMaskAlign));
    EXPECT_TRUE(text.calls.empty());
    EXPECT_EQ(CharLengths(text), (std::vector<int>{3}));
}

// SetText alone leaves no character run, so the first format inserts one over all 5 characters and
// then makes it bold. The log therefore has two rounds, each with its own closing call. Courier
// New holds index 0, which puts the added Arial at index 1.
TEST(TextDataFormat, FirstFormatCreatesAnArialRunOverTheText)
{
    RecordingText text;
    text.fonts.AddName(L"Courier New", false);
    text.SetText(L"hello", -1);
    text.calls.clear();
    TextCharFormatChange bold = CharChange(-1, 0, kTextBold);
    bold.style = kTextBold;
    text.ApplyCharFormat(bold);
    ASSERT_EQ(text.GetCharRunCount(), 1);
    EXPECT_EQ(text.GetCharRun(0)->length, 5);
    EXPECT_EQ(text.GetCharRun(0)->size, 10);
    EXPECT_EQ(text.GetCharRun(0)->font, 1);
    EXPECT_EQ(text.fonts.GetName(1), L"Arial");
    const std::vector<std::string> expected = {"insert char 0", "chars changed", "style 0", "chars changed"};
    EXPECT_EQ(text.calls, expected);

    // With no font table there is nowhere to add Arial; the run is still created, with font index
    // -1.
    RecordingText withoutTable;
    withoutTable.hasFonts = false;
    withoutTable.SetText(L"x", -1);
    withoutTable.ApplyCharFormat(bold);
    EXPECT_EQ(withoutTable.GetCharRun(0)->font, -1);
}

// A query returns the format of the first run in the range and a mask whose set bits name what is
// uniform. For 3 to 9, runs 1 and 2 are both bold but differ in italic and colour, so 0x7F00FF
// becomes 0x7D00FD. Going on to 12 adds run 3, which matches run 1, yet the bits lost at run 2
// stay lost.
TEST(TextDataFormat, CharacterRangeQueries)
{
    CQVTextData text;
    FillText(text, L"aaabbbcccddd", {3, 3, 3, 3}, {});
    // Runs: 0 plain size 20; 1 bold size 21 red; 2 bold italic size 22; 3 bold size 23 red.
    text.GetCharRun(1)->style = kTextBold;
    text.GetCharRun(1)->color = QVColor::FromRgb(255, 0, 0);
    text.GetCharRun(2)->style = kTextBold | kTextItalic;
    text.GetCharRun(3)->style = kTextBold;
    text.GetCharRun(3)->color = QVColor::FromRgb(255, 0, 0);
    // One size for runs 1 to 3 keeps the size bit set across them; run 0 stays at 20, so 0 to 6
    // clears it.
    for (int i = 1; i < 4; ++i)
        text.GetCharRun(i)->size = 21;
    struct Case {
        int start, end, size;
        uint8_t style;
        uint32_t mask;
    } const cases[] = {
        {4, 5, 21, kTextBold, 0x7F00FF},                           // inside one run
        {3, 3, 20, 0, 0x7F00FF},                                   // collapsed at a boundary: the run before
        {4, 4, 21, kTextBold, 0x7F00FF},                           // collapsed inside
        {3, 6, 21, kTextBold, 0x7F00FF},                           // exactly one run, from its start
        {3, 9, 21, kTextBold, 0x7F00FF & ~0x02u & ~0x20000u},      // italic and colour differ
        {3, 12, 21, kTextBold, 0x7F00FF & ~0x02u & ~0x20000u},     // three runs
        {0, 6, 20, 0, 0x7F00FF & ~0x01u & ~0x10000u & ~0x20000u},  // plain then bold
        {9, 12, 21, kTextBold, 0x7F00FF},                          // the last run
    };
    for (const Case& c : cases) {
        uint32_t mask = 0;
        const TextCharFormat& run = text.GetCharFormatOfRange(c.start, c.end, mask);
        EXPECT_EQ(run.size, c.size) << c.start << "-" << c.end;
        EXPECT_EQ(run.style, c.style) << c.start << "-" << c.end;
        EXPECT_EQ(mask, c.mask) << std::hex << c.start << "-" << c.end;
    }
}

// Bit 0x01 stands for alignment. From 0 to 8 the centred run 1 differs from its neighbours, so
// 0x7F drops to 0x7E, while a range within one run gives the full 0x7F.
TEST(TextDataFormat, ParagraphRangeQueriesCompareOnlyAlignment)
{
    CQVTextData text;
    FillText(text, L"ab\ncd\nef", {8}, {3, 3, 2});
    text.GetParaRun(1)->alignment = kAlignCentre;
    text.GetParaRun(2)->rightIndent = 40;
    uint32_t mask = 0;
    EXPECT_EQ(text.GetParaFormatOfRange(0, 8, mask).leftIndent, 100.0f);
    EXPECT_EQ(mask, 0x7Eu);
    // The mask still holds 0x7E from the query before, so 0x7F shows that it is written afresh and
    // not narrowed.
    EXPECT_EQ(text.GetParaFormatOfRange(6, 8, mask).rightIndent, 40.0f);
    EXPECT_EQ(mask, 0x7Fu);
    // At a boundary the paragraph that starts there answers, whereas a collapsed character query
    // takes the run before.
    EXPECT_EQ(text.GetParaFormatOfRange(3, 3, mask).alignment, kAlignCentre);
    EXPECT_EQ(mask, 0x7Fu);
    // Different indents still report as uniform.
    EXPECT_EQ(text.GetParaFormatOfRange(0, 2, mask).leftIndent, 100.0f);
    text.GetParaRun(1)->alignment = kAlignLeft;
    EXPECT_EQ(text.GetParaFormatOfRange(0, 8, mask).leftIndent, 100.0f);
    EXPECT_EQ(mask, 0x7Fu);
}

// Paragraphs are 0 to 3, 3 to 6 and an empty one at 6, as a line feed belongs to the paragraph it
// ends. An end right after a line feed is already a boundary, so 0 to 3 stays, while 0 to 4
// reaches into the second paragraph and grows to 6. A caret at 3 gives 3 to 6; at 6 there is
// nothing to grow into.
TEST(TextDataFormat, ExtendToParagraphs)
{
    CQVTextData text;
    text.SetText(L"ab\ncd\n", -1);
    struct Case {
        int start, end, extendedStart, extendedEnd;
    } const cases[] = {
        {0, 3, 0, 3}, {0, 4, 0, 6}, {4, 4, 3, 6}, {0, 0, 0, 3}, {1, 2, 0, 3}, {2, 2, 0, 3},
        {3, 3, 3, 6}, {6, 6, 6, 6}, {5, 6, 3, 6}, {0, 6, 0, 6},
    };
    for (const Case& c : cases) {
        int start = c.start, end = c.end;
        text.ExtendToParagraphs(start, end);
        EXPECT_EQ(start, c.extendedStart) << c.start << "-" << c.end;
        EXPECT_EQ(end, c.extendedEnd) << c.start << "-" << c.end;
    }
}

// The range is widened to whole paragraphs and the run is cut there. Caret 4 becomes 3 to 6 and
// splits 8 into 3, 3 and 2; the range 1 to 4 becomes 0 to 6 and needs one cut.
TEST(TextDataFormat, ParagraphFormatCoversWholeParagraphs)
{
    struct Case {
        const char* name;
        int start, end;
        std::vector<int> lengths;
        std::vector<int> aligns;
    } const cases[] = {
        {"caret inside the second paragraph", 4, 4, {3, 3, 2}, {0, 2, 0}},
        {"range over the first two", 1, 4, {6, 2}, {2, 0}},
        {"caret in the last paragraph", 7, 7, {6, 2}, {0, 2}},
        {"everything", -1, 0, {8}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingText text;
        FillText(text, L"ab\ncd\nef", {8}, {8});
        TextParaFormatChange change = ParaChange(c.start, c.end, kParaMaskAlign | kParaMaskFirstLine);
        change.alignment = kAlignRight;
        change.firstLineIndent = 0;  // already so: changes nothing
        text.ApplyParaFormat(change);
        EXPECT_EQ(ParaLengths(text), c.lengths);
        std::vector<int> aligns;
        for (int i = 0; i < text.GetParaRunCount(); ++i)
            aligns.push_back(text.GetParaRun(i)->alignment);
        EXPECT_EQ(aligns, c.aligns);
        // With position 0, rfind matches at the very start or not at all, so a result of 0 would
        // mean that a hook fired for an unchanged indent.
        for (const std::string& call : text.calls)
            EXPECT_NE(call.rfind("first line", 0), 0u) << call;
    }
}

TEST(TextDataFormat, ParagraphFieldsInMaskOrder)
{
    RecordingText text;
    FillText(text, L"ab", {2}, {2});
    text.calls.clear();
    TextParaFormatChange change = ParaChange(0, 2, kParaMaskAllFields);
    change.alignment = 1;
    change.leftIndent = 1;
    change.rightIndent = 2;
    change.firstLineIndent = -3;
    change.spaceBefore = 4;
    change.spaceAfter = 5;
    change.lineSpacing = -150;
    text.ApplyParaFormat(change);
    const std::vector<std::string> expected = {"align 0",  "left 0",  "right 0",        "first line 0",
                                               "before 0", "after 0", "line spacing 0", "paras changed"};
    EXPECT_EQ(text.calls, expected);
    const TextParaFormat& run = *text.GetParaRun(0);
    EXPECT_EQ(run.rightIndent, 2.0f);
    EXPECT_EQ(run.spaceAfter, 5.0f);
    EXPECT_EQ(run.lineSpacing, -150.0f);
    // Negative line spacing is a percentage of the height passed in: 150 percent of 20 is 30.
    EXPECT_DOUBLE_EQ(run.GetLineHeight(20), 30);
}

// A caret has no characters to format, so the run is cut at 2 and an empty run between the halves
// carries the bold. Text inserted there fills that run, giving 2, 2, 2, instead of taking the
// plain format of the run before.
TEST(TextDataFormat, CollapsedCharacterFormatHoldsTheCaretFormat)
{
    CQVTextData text;
    FillText(text, L"abcd", {4}, {});
    TextCharFormatChange bold = CharChange(2, 2, kTextBold);
    bold.style = kTextBold;
    text.ApplyCharFormat(bold);
    EXPECT_EQ(CharLengths(text), (std::vector<int>{2, 0, 2}));
    text.ReplaceRange(L"XY", 2, 2, 2);
    EXPECT_EQ(CharLengths(text), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(text.GetCharRun(1)->style, kTextBold);
}

// Excess traced: 4 + 4 + 4 over 6 characters keeps the first run, cuts the second to 2 and drops
// the third. In a shortfall, 2 + 2 over 6 widens the last run to 4. An empty text keeps a run of
// length 0 so that it still has a format to hand on. Negative lengths do not survive: -4 and 2
// over 3 characters end as one run of 3.
TEST(TextDataFormat, NormalizeMergesAndFits)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        std::vector<int> chars;
        std::vector<int> sizes;  // empty: the marks of FillText
        std::vector<int> paras;
        std::vector<int> charLengths, paraLengths;
    } const cases[] = {
        {"equal neighbours merge", L"abcdef", {2, 2, 2}, {10, 10, 12}, {6}, {4, 2}, {6}},
        {"empty runs go", L"abcdef", {2, 0, 4, 0}, {}, {6}, {2, 4}, {6}},
        {"a shortfall goes to the last run", L"abcdef", {2, 2}, {}, {1, 2}, {2, 4}, {1, 5}},
        {"an excess is cut where the text ends", L"abcdef", {4, 4, 4}, {}, {5, 5}, {4, 2}, {5, 1}},
        {"an empty text keeps one empty run", L"", {3, 3}, {}, {2}, {0}, {0}},
        {"negative lengths from a damaged file", L"abc", {-4, 2}, {}, {-1, 3}, {3}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingText text;
        FillText(text, c.text, c.chars, c.paras);
        for (size_t i = 0; i < c.sizes.size(); ++i)
            text.GetCharRun(static_cast<int>(i))->size = static_cast<uint16_t>(c.sizes[i]);
        text.calls.clear();
        text.Normalize();
        EXPECT_EQ(CharLengths(text), c.charLengths);
        EXPECT_EQ(ParaLengths(text), c.paraLengths);
        // Merging, resizing and removing runs stays silent here, unlike the splits made by a
        // format change.
        EXPECT_TRUE(text.calls.empty());
    }
}

// A font is an index into a table, so moving to another table goes by name. Old 1 is Tahoma and is
// appended, old 2 is Verdana and is found at 0, old 0 is Arial and is appended. Index 7 lies past
// the old entries and falls back to Arial, the same entry run 2 uses, so the count ends at 3.
TEST(TextDataFormat, RemapFontsMovesFacesIntoTheNewTable)
{
    CQVIndexDecoder oldTable;
    oldTable.AddName(L"Arial", false);
    oldTable.AddName(L"Tahoma", false);
    oldTable.AddName(L"Verdana", false);
    CQVIndexDecoder newTable;
    newTable.AddName(L"Verdana", false);

    RecordingText text;
    FillText(text, L"abcd", {1, 1, 1, 1}, {});
    const int oldFonts[] = {1, 2, 0, 7};
    for (int i = 0; i < 4; ++i)
        text.GetCharRun(i)->font = oldFonts[i];
    text.calls.clear();
    text.RemapFonts(&newTable, oldTable.GetEntries());
    EXPECT_TRUE(text.calls.empty());
    EXPECT_EQ(newTable.GetCount(), 3);
    const wchar_t* expected[] = {L"Tahoma", L"Verdana", L"Arial", L"Arial"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(newTable.GetName(text.GetCharRun(i)->font), expected[i]) << i;
    EXPECT_EQ(text.GetCharRun(1)->font, 0);

    // Without a new table there is no index to give, so the runs get -1, as a run created without
    // a table does.
    text.RemapFonts(nullptr, newTable.GetEntries());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(text.GetCharRun(i)->font, -1);
}

// Equality of character records leaves out the run length and the colour's flag, so runs of
// different length can match, but the record's own flags count.
TEST(TextDataFormat, FormatRecordRules)
{
    TextCharFormat a, b;
    EXPECT_TRUE(a.Equals(TextCharFormat::Default()));
    b.length = 9;
    EXPECT_TRUE(a.Equals(b));
    b.color.flag = 1;
    EXPECT_TRUE(a.Equals(b));
    b.flags = 1;
    EXPECT_FALSE(a.Equals(b));

    struct ColorCase {
        QVColor x, y;
        bool equal;
    } const colors[] = {
        {QVColor::FromRgb(1, 2, 3), QVColor::FromRgb(1, 2, 3), true},
        {QVColor::FromRgb(1, 2, 3), QVColor::FromArgb(0, 1, 2, 3), false},
        {QVColor::FromValue(7), QVColor::FromValue(7), true},
        {QVColor::FromCmyk(1, 2, 3, 4), QVColor::FromCmyk(1, 2, 3, 5), false},
    };
    for (const ColorCase& c : colors)
        EXPECT_EQ(TextColorsEqual(c.x, c.y), c.equal);
    // An unknown kind is unequal even to itself, so two identical records of such colours cannot
    // be relied on to compare equal.
    QVColor odd;
    odd.kind = 9;
    EXPECT_FALSE(TextColorsEqual(odd, odd));

    TextParaFormat para;
    struct AlignCase {
        uint8_t alignment;
        double available, width, offset;
    } const aligns[] = {{0, 100, 40, 0}, {1, 100, 40, 30}, {2, 100, 40, 60}, {7, 100, 40, 0}, {2, 40, 100, 0}};
    // The free space is 100 - 40 = 60, halved to 30 for centre and used in full for right. The
    // unknown alignment 7 acts like left, and a line wider than its space gets 0, where plain
    // subtraction would give -60.
    for (const AlignCase& c : aligns) {
        para.alignment = c.alignment;
        EXPECT_DOUBLE_EQ(para.GetAlignOffset(c.available, c.width), c.offset);
    }
    struct HeightCase {
        float spacing;
        double height;
    } const heights[] = {{0, 12}, {-100, 12}, {-200, 24}, {-50, 6}, {30, 30}};
    // Zero keeps the natural height of 12, a negative value scales it, so -50 gives 6, and a
    // positive value replaces it, so 30 gives 30.
    for (const HeightCase& c : heights) {
        para.lineSpacing = c.spacing;
        EXPECT_DOUBLE_EQ(para.GetLineHeight(12), c.height) << c.spacing;
    }

    TextFrameFormat frame;
    EXPECT_EQ(frame.background.kind, kColorRgb);
    EXPECT_EQ(frame.background.flag, 1);
    EXPECT_EQ(frame.verticalAlign, 0);
}

namespace {

// Records the value each before hook finds in its run.
class OldValueText : public CQVTextData {
public:
    std::vector<std::string> seen;

    bool OnCharStyleChange(int i) override { return Seen("style", GetCharRun(i)->style); }
    bool OnCharSizeChange(int i) override { return Seen("size", GetCharRun(i)->size); }
    bool OnCharColorChange(int i) override { return Seen("red", GetCharRun(i)->color.value[1]); }
    bool OnCharFontChange(int i) override { return Seen("font", GetCharRun(i)->font); }
    bool OnCharPositionChange(int i) override { return Seen("position", GetCharRun(i)->position); }
    bool OnCharSpacingChange(int i) override { return Seen("spacing", GetCharRun(i)->spacing); }
    bool OnCharRunLengthChange(int i) override { return Seen("length", GetCharRun(i)->length); }
    bool OnParaAlignChange(int i) override { return Seen("align", GetParaRun(i)->alignment); }
    bool OnParaLeftIndentChange(int i) override { return Seen("left", GetParaRun(i)->leftIndent); }
    bool OnParaRunLengthChange(int i) override { return Seen("para length", GetParaRun(i)->length); }

private:
    // Returning false lets the change go ahead, as the new size and indent at the end of the test
    // show. The double parameter takes integer and float fields alike; the cast drops fractions,
    // so use whole numbers in tests.
    bool Seen(const char* what, double value)
    {
        seen.push_back(std::string(what) + " " + std::to_string(static_cast<int>(value)));
        return false;
    }
};

}  // namespace

// Old and new values differ in each field, such as size 20 against 30, so a hook that ran after
// the write would log the new one. The length hook also precedes the cut: it reports 5, not the 2
// that remains.
TEST(TextDataFormat, BeforeHooksSeeTheOldValue)
{
    OldValueText text;
    FillText(text, L"ab\ncd", {5}, {5});
    TextCharFormatChange change = CharChange(0, 2, kCharMaskWholeStyle | kCharMaskSize | kCharMaskColor |
                                                       kCharMaskFont | kCharMaskPosition | kCharMaskSpacing);
    change.style = kTextItalic;
    change.size = 30;
    change.color = QVColor::FromRgb(200, 0, 0);
    change.font = 4;
    change.position = kTextSuperscript;
    change.spacing = 3;
    text.ApplyCharFormat(change);
    // Caret 4 widens to the paragraph from 3 to 5, so the run of 5 is cut at 3 and the change
    // falls on run 1.
    TextParaFormatChange para = ParaChange(4, 4, kParaMaskAlign | kParaMaskLeftIndent);
    para.alignment = kAlignCentre;
    para.leftIndent = 50;
    text.ApplyParaFormat(para);
    const std::vector<std::string> expected = {
        "length 5", "style 0", "size 20", "red 0", "font 0", "position 0", "spacing 0",
        "para length 5", "align 0", "left 100",  // the split-off copy of run 0
    };
    EXPECT_EQ(text.seen, expected);
    EXPECT_EQ(text.GetCharRun(0)->size, 30);
    EXPECT_EQ(text.GetParaRun(1)->leftIndent, 50.0f);
}
