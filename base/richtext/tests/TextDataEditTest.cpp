/*
 * Checks that edits keep three things in step: the characters, the character runs and the
 * paragraph runs, whose lengths are meant to cover the text. Run sizes 20, 21, 22 and paragraph
 * indents 100, 101, 102 serve as marks, so a test can tell which run survived and not just how
 * long it is. A recording text lists the hook calls, which fixes their order relative to the
 * change.
 */
#include "TextFixtures.h"

#include <gtest/gtest.h>

namespace {

std::wstring TextOf(const CQVTextData& text)
{
    return std::wstring(text.GetText().View());
}

}  // namespace

TEST(TextDataEdit, ReplaceRangeKeepsRunsInStep)
{
    // Replacing 2 to 7 of three runs of 3 with XYZ works out like this: the first run keeps 2 and
    // takes the 3 new characters, the second lies wholly inside and goes, the third keeps 2,
    // giving 5 and 2. At an inner boundary the two kinds differ: typing there extends the
    // character run before it, but the paragraph run that starts there.
    struct Case {
        const char* name;
        const wchar_t* text;
        std::vector<int> chars, paras;
        int start, end;
        const wchar_t* insert;
        const wchar_t* expected;
        std::vector<int> charLengths, charSizes, paraLengths, paraMarks;
    } const cases[] = {
        {"typing at a run start joins the run before", L"aaabbb", {3, 3}, {6}, 3, 3, L"xx", L"aaaxxbbb",
         {5, 3}, {20, 21}, {8}, {100}},
        {"typing at position 0 joins run 0", L"aaabbb", {3, 3}, {6}, 0, 0, L"x", L"xaaabbb", {4, 3}, {20, 21}, {7}, {100}},
        {"typing at the end joins the last run", L"aaabbb", {3, 3}, {6}, 6, 6, L"x", L"aaabbbx", {3, 4}, {20, 21}, {7}, {100}},
        {"typing inside a run", L"aaabbb", {3, 3}, {6}, 4, 4, L"xy", L"aaabxybb", {3, 5}, {20, 21}, {8}, {100}},
        {"deleting a whole run removes it", L"aaabbbccc", {3, 3, 3}, {9}, 3, 6, L"", L"aaaccc", {3, 3}, {20, 22}, {6}, {100}},
        {"a range over three runs shortens, removes, shortens", L"aaabbbccc", {3, 3, 3}, {9}, 2, 7, L"", L"aacc",
         {2, 2}, {20, 22}, {4}, {100}},
        {"replacing over three runs puts the new text in the first", L"aaabbbccc", {3, 3, 3}, {9}, 2, 7, L"XYZ",
         L"aaXYZcc", {5, 2}, {20, 22}, {7}, {100}},
        {"deleting the first run removes it", L"aaabbb", {3, 3}, {6}, 0, 3, L"", L"bbb", {3}, {21}, {3}, {100}},
        {"deleting everything leaves one empty run", L"aaabbb", {3, 3}, {3, 3}, 0, -1, L"", L"", {0}, {20}, {0}, {100}},
        {"a negative end means the text's end", L"aaabbb", {3, 3}, {6}, 4, -1, L"z", L"aaabz", {3, 2}, {20, 21}, {5}, {100}},
        {"text at a paragraph boundary joins the run that starts there", L"ab\ncd", {5}, {3, 2}, 3, 3, L"x\n",
         L"ab\nx\ncd", {7}, {20}, {3, 4}, {100, 101}},
        {"deleting a line feed leaves the boundary inside a paragraph", L"ab\ncd", {5}, {3, 2}, 2, 3, L"", L"abcd",
         {4}, {20}, {2, 2}, {100, 101}},
        {"deleting across paragraphs shortens both", L"ab\ncd\nef", {8}, {3, 3, 2}, 1, 7, L"", L"af", {2}, {20},
         {1, 1}, {100, 102}},
        {"a range past the end is cut to the text", L"aaabbb", {3, 3}, {6}, 9, 12, L"x", L"aaabbbx", {3, 4}, {20, 21},
         {7}, {100}},
        {"without runs only the text changes", L"abc", {}, {}, 1, 2, L"xyz", L"axyzc", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQVTextData text;
        FillText(text, c.text, c.chars, c.paras);
        // A length of -1 takes the string up to its terminating null.
        text.ReplaceRange(c.insert, -1, c.start, c.end);
        EXPECT_EQ(TextOf(text), c.expected);
        EXPECT_EQ(CharLengths(text), c.charLengths);
        // Lengths alone would not do: removing the first, second or third of three runs of 3
        // leaves 3 and 3 alike.
        EXPECT_EQ(CharSizes(text), c.charSizes);
        EXPECT_EQ(ParaLengths(text), c.paraLengths);
        EXPECT_EQ(ParaMarks(text), c.paraMarks);
    }
}

TEST(TextDataEdit, SetTextReplacesAllAndHonoursReadOnly)
{
    CQVTextData text;
    FillText(text, L"aaabbb", {3, 3}, {6});
    text.SetText(L"new text", -1);
    EXPECT_EQ(TextOf(text), L"new text");
    EXPECT_EQ(CharLengths(text), (std::vector<int>{8}));
    // The first run stays and takes all 8 characters; the second is gone.
    EXPECT_EQ(CharSizes(text), (std::vector<int>{20}));
    EXPECT_EQ(ParaLengths(text), (std::vector<int>{8}));

    // SetText is silently ignored while this is on.
    text.SetReadOnly(true);
    text.SetText(L"ignored", -1);
    EXPECT_EQ(TextOf(text), L"new text");
    text.SetReadOnly(false);

    text.SetText(L"two", 2);
    EXPECT_EQ(TextOf(text), L"tw");
    EXPECT_EQ(CharLengths(text), (std::vector<int>{2}));
}

TEST(TextDataEdit, EmptyTextAndNothingToDoCallNoHook)
{
    RecordingText text;
    text.SetText(L"", 0);
    text.SetText(nullptr, -1);
    text.ReplaceRange(L"", 0, 0, 0);
    EXPECT_TRUE(text.calls.empty());
}

TEST(TextDataEdit, PositionQueries)
{
    CQVTextData text;
    FillText(text, L"aaabbbbcc", {3, 4, 2}, {5, 4});
    struct Case {
        // The end is the sum of run lengths so far: 3, 3 + 4 = 7, 7 + 2 = 9. A position on a
        // boundary belongs to the run that starts there, so 3 gives run 1; 9 and 50 lie past the
        // last character and give the last run.
        int position, index, end, size;
    } const cases[] = {{0, 0, 3, 20}, {2, 0, 3, 20}, {3, 1, 7, 21}, {6, 1, 7, 21}, {7, 2, 9, 22},
                       {8, 2, 9, 22}, {9, 2, 9, 22}, {50, 2, 9, 22}};
    for (const Case& c : cases) {
        // Both are input as well as output: the search begins at this run, with end as the
        // position where it starts.
        int index = 0, end = 0;
        const TextCharFormat& run = text.GetCharFormatAt(c.position, index, end);
        EXPECT_EQ(index, c.index) << c.position;
        EXPECT_EQ(end, c.end) << c.position;
        EXPECT_EQ(run.size, c.size) << c.position;
        EXPECT_EQ(text.GetCharRunIndexAt(c.position), c.index) << c.position;
        int accumulated = 0;
        EXPECT_EQ(text.FindCharRunIndex(c.position, 0, accumulated), c.index) << c.position;
        EXPECT_EQ(accumulated, c.end) << c.position;
    }

    // Walking on from a known run, its start passed in as the end.
    int index = 1, end = 3;
    // Run 1 starts at 3 and ends at 7; position 7 is not before that, so the search moves on to
    // run 2, ending at 9.
    EXPECT_EQ(text.GetCharFormatAt(7, index, end).size, 22);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(end, 9);

    // Reset for the other vector, since the values left over from the character runs would be
    // taken as a starting point.
    index = 0, end = 0;
    EXPECT_EQ(text.GetParaFormatAt(5, index, end).leftIndent, 101.0f);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(end, 9);
    int accumulated = 0;
    EXPECT_EQ(text.FindParaRunIndex(4, 0, accumulated), 0);
    EXPECT_EQ(accumulated, 5);
}

TEST(TextDataEdit, EmptyRunVectorsAnswerTheDefaultRun)
{
    CQVTextData text;
    text.SetText(L"hello", -1);
    // Arbitrary values that the query has to replace, here with 0 and the text length.
    int index = 7, end = 7;
    const TextCharFormat& run = text.GetCharFormatAt(2, index, end);
    EXPECT_EQ(&run, &TextCharFormat::Default());
    EXPECT_EQ(run.size, 10);
    EXPECT_EQ(run.font, 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(end, 5);
    uint32_t mask = 0;
    EXPECT_EQ(text.GetCharFormatOfRange(0, 5, mask).size, 10);
    EXPECT_EQ(mask, 0x7F00FFu);
    int accumulated = 0;
    // Without runs there is no index to give, but the accumulated length still becomes the text's.
    EXPECT_EQ(text.FindCharRunIndex(1, 0, accumulated), -1);
    EXPECT_EQ(accumulated, 5);
    EXPECT_EQ(text.GetParaFormatAt(1, index, end).alignment, 0);
    EXPECT_EQ(text.GetParaFormatOfRange(0, 5, mask).leftIndent, 0.0f);
    EXPECT_EQ(mask, 0x7Fu);
}

TEST(TextDataEdit, SingleRunEditsIgnoreIndicesOutsideTheVector)
{
    RecordingText text;
    FillText(text, L"abcd", {2, 2}, {4});
    text.calls.clear();
    // Two character runs and one paragraph run exist, so 2 and 1 are the first indices outside.
    text.SetCharStyleAt(2, 1);
    text.SetCharSizeAt(-1, 12);
    text.SetCharColorAt(5, QVColor::FromRgb(1, 2, 3));
    text.SetCharFontAt(2, 3);
    text.SetParaAlignAt(1, 2);
    text.SetParaLeftIndentAt(-1, 1);
    text.SetParaRightIndentAt(1, 1);
    text.SetParaFirstLineAt(9, 1);
    EXPECT_FALSE(text.SetCharRunLength(2, 1));
    EXPECT_FALSE(text.SetParaRunLength(1, 1));
    text.RemoveCharRun(2);
    text.RemoveParaRun(-1);
    // Adding at the end uses the count as its index, here 2, so 3 lies beyond even that.
    text.InsertCharRun(3, std::make_unique<TextCharFormat>());
    text.InsertParaRun(-1, std::make_unique<TextParaFormat>());
    EXPECT_TRUE(text.calls.empty());
    EXPECT_EQ(CharLengths(text), (std::vector<int>{2, 2}));
    EXPECT_EQ(ParaLengths(text), (std::vector<int>{4}));
}

TEST(TextDataEdit, SingleRunEditsCallTheirHookFirst)
{
    RecordingText text;
    FillText(text, L"abcd", {2, 2}, {4});
    text.calls.clear();
    text.SetCharStyleAt(1, kTextBold);
    text.SetCharSizeAt(0, 14);
    text.SetCharColorAt(1, QVColor::FromRgb(255, 0, 0));
    text.SetCharFontAt(0, 2);
    text.SetParaAlignAt(0, kAlignRight);
    text.SetParaLeftIndentAt(0, 5);
    text.SetParaRightIndentAt(0, 6);
    text.SetParaFirstLineAt(0, -7);
    // The length setters call just their own hook, without the change hook that follows the other
    // edits.
    EXPECT_TRUE(text.SetCharRunLength(1, 3));
    EXPECT_TRUE(text.SetParaRunLength(0, 5));
    text.InsertCharRun(1, std::make_unique<TextCharFormat>());
    text.AppendParaRun(std::make_unique<TextParaFormat>());
    text.RemoveCharRun(0);
    const std::vector<std::string> expected = {
        "style 1",       "chars changed", "size 0",        "chars changed", "color 1",      "chars changed",
        "font 0",        "chars changed", "align 0",       "paras changed", "left 0",       "paras changed",
        "right 0",       "paras changed", "first line 0",  "paras changed", "char length 1", "para length 0",
        "insert char 1", "chars changed", "insert para 1", "paras changed", "remove char 0", "chars changed",
    };
    EXPECT_EQ(text.calls, expected);
    // The run styled above: the insertion at 1 pushed it to 2, and removing run 0 brought it back
    // to 1.
    const TextCharFormat& second = *text.GetCharRun(1);
    EXPECT_EQ(second.style, kTextBold);
    EXPECT_EQ(second.color, QVColor::FromRgb(255, 0, 0));
    EXPECT_EQ(second.length, 3);
    EXPECT_EQ(text.GetParaRun(0)->alignment, kAlignRight);
    EXPECT_EQ(text.GetParaRun(0)->firstLineIndent, -7.0f);
}

TEST(TextDataEdit, ReplaceRangeHookOrder)
{
    RecordingText text;
    FillText(text, L"aaabbbccc", {3, 3, 3}, {9});
    text.calls.clear();
    // Works from the back: run 1 goes first, which makes the old run 2 the new run 1, shortened
    // next, and run 0 comes last. The text itself changes after the runs, so hooks before that
    // still see the old characters.
    text.ReplaceRange(L"X", 1, 2, 7);
    const std::vector<std::string> expected = {
        "remove char 1", "chars changed", "char length 1", "char length 0", "chars changed",
        "para length 0", "paras changed", "replace 2 7 1 of 'aaabbbccc'", "text changed to 'aaXcc'",
    };
    EXPECT_EQ(text.calls, expected);
}

TEST(TextDataEdit, RemovalHookMayKeepTheRun)
{
    RecordingText text;
    FillText(text, L"aaabbbccc", {3, 3, 3}, {3, 3, 3});
    // Makes the recorder take over the removed runs, which therefore outlive their place in the
    // vector.
    text.keepRemoved = true;
    text.ReplaceRange(L"", 0, 3, 6);
    ASSERT_EQ(text.keptCharRuns.size(), 1u);
    ASSERT_EQ(text.keptParaRuns.size(), 1u);
    EXPECT_EQ(text.keptCharRuns[0]->size, 21);
    EXPECT_EQ(text.keptParaRuns[0]->leftIndent, 101.0f);
    EXPECT_EQ(CharSizes(text), (std::vector<int>{20, 22}));
    EXPECT_EQ(ParaMarks(text), (std::vector<int>{100, 102}));
}

TEST(TextDataEdit, AssignCopiesDeeplyWithoutHooks)
{
    CQVTextData source;
    FillText(source, L"ab\ncd", {2, 3}, {3, 2});
    source.GetFrameFormat().verticalAlign = 2;
    source.GetFrameFormat().extra = 9;
    RecordingText copy;
    copy.Assign(source);
    EXPECT_TRUE(copy.calls.empty());
    EXPECT_EQ(copy.GetText().View(), L"ab\ncd");
    EXPECT_EQ(CharSizes(copy), (std::vector<int>{20, 21}));
    EXPECT_EQ(ParaLengths(copy), (std::vector<int>{3, 2}));
    EXPECT_EQ(copy.GetFrameFormat().verticalAlign, 2);
    EXPECT_EQ(copy.GetFrameFormat().extra, 9);
    // A shared run would show the 99 in the copy as well.
    source.SetCharSizeAt(0, 99);
    EXPECT_EQ(copy.GetCharRun(0)->size, 20);
}
