// Line breaking with fixed widths: every character 10 wide at size 10 ('i',
// 'l' 5, 'W', 'M' 15), every line 40 high.
#include "TextLayoutFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An end is the position after the line's last character, line feed included, so the ends alone
// describe how a text was broken.
std::vector<int> LineEnds(const TextLines& lines)
{
    std::vector<int> ends;
    for (int i = 0; i < lines.GetCount(); ++i)
        ends.push_back(lines[i].end);
    return ends;
}

// One text, the width of its frame, and the end and width expected for each line. The name becomes
// part of the test's name, so it must be unique and may hold letters and digits but no spaces.
struct BreakCase {
    const char* name;
    const wchar_t* text;
    double width;
    std::vector<int> ends;
    std::vector<double> lineWidths;
};

class LineBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, BreaksWhereExpected)
{
    const BreakCase& c = GetParam();
    FixedMeasurer measurer;
    CQVTextObject text;
    SetUpText(text, measurer, c.text, c.width);
    ASSERT_TRUE(text.EnsureLayout());
    EXPECT_EQ(c.ends, LineEnds(text.GetLines()));
    // Stops on a wrong line count, because the loop below indexes the expected widths by line.
    ASSERT_EQ(c.lineWidths.size(), static_cast<size_t>(text.GetLines().GetCount()));
    for (int i = 0; i < text.GetLines().GetCount(); ++i)
        EXPECT_DOUBLE_EQ(c.lineWidths[static_cast<size_t>(i)], text.GetLines()[i].width) << "line " << i;
}

// A space needs room like any other character: at 75, "aaa bbb" takes 70 but the next space would
// reach 80, so the line goes back to the break at 4. In the long word, the "a " left over at 9 is
// kept apart from "bb", since "a bb" would take 40 of 35. The tolerance lets 100 into 99.91, as
// 99.91 * 1.001 is just over 100. The tab after 170 would run to 256, beyond 200; on the next line
// it takes 128, and b makes 138.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    ::testing::Values(
        BreakCase{"WordsWrapAfterTheirSpace", L"aaa bbb ccc", 75, {4, 11}, {40, 70}},
        BreakCase{"HyphenIsABreak", L"aaa-bbb", 55, {4, 7}, {40, 30}},
        BreakCase{"SpaceBeforeTheOverflowEndsTheLine", L"aa bb", 30, {3, 5}, {30, 20}},
        BreakCase{"TrailingSpacesStayInTheWidth", L"aa  bb", 45, {4, 6}, {40, 20}},
        BreakCase{"LongWordBreaksBeforeWhatDoesNotFit", L"aaaaaaaaaa bb", 35, {3, 6, 9, 11, 13},
                  {30, 30, 30, 20, 20}},
        BreakCase{"CharacterWiderThanTheFrameStaysAlone", L"ab", 5, {1, 2}, {10, 10}},
        BreakCase{"ToleranceOfATenthPercent", L"aaaaaaaaaa", 99.91, {10}, {100}},
        BreakCase{"LineFeedEndsTheParagraphWithoutWidth", L"ab\ncd", 100, {3, 5}, {20, 20}},
        BreakCase{"FinalLineFeedAddsAnEmptyLine", L"ab\n", 100, {3, 3}, {20, 0}},
        BreakCase{"EmptyTextIsOneEmptyLine", L"", 100, {0}, {0}},
        BreakCase{"TabAtTheBreakMovesToTheNextLine", L"aaaaaaaaaaaaaaaaa\tb", 200, {17, 19}, {170, 138}}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(TextLayout, FlagsMarkParagraphStartsAndLineFeeds)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    SetUpText(text, measurer, L"aaa bbb\ncc", 45);
    text.ApplyParaFormat([] {
        // Positions 8 to 10 are "cc", the second paragraph, so the first keeps the spacing it was
        // set up with.
        auto change = ParaChange(8, 10, kParaMaskLineSpacing);
        change.lineSpacing = -150;
        return change;
    }());
    text.EnsureLayout();
    const TextLines& lines = text.GetLines();
    ASSERT_EQ(3, lines.GetCount());
    // The first paragraph's spacing counts as fixed, while the negative spacing given to "cc" does
    // not. The wrapped first line carries no line-feed flag; that goes to the line holding the
    // line feed.
    EXPECT_EQ(kLineParagraphFirst | kLineFixedSpacing, lines[0].flags);
    EXPECT_EQ(kLineEndsWithLineFeed | kLineFixedSpacing, lines[1].flags);
    EXPECT_EQ(kLineParagraphFirst, lines[2].flags);
}

TEST(TextLayout, TabsStopEvery128)
{
    struct TabCase {
        const wchar_t* text;
        float leftIndent;
        std::vector<double> widths;
    };
    // A tab is as wide as the distance to the next stop: after "a" it takes 128 - 10 = 118, and
    // after an indent of 28 it takes 100.
    const TabCase cases[] = {
        {L"\tx", 0, {128, 10}},
        {L"a\tb", 0, {10, 118, 10}},
        {L"\t\t", 0, {128, 128}},  // a tab at 128 goes on to 256
        {L"\tx", 28, {100, 10}},    // stops count from the frame's left edge
    };
    for (const TabCase& c : cases) {
        FixedMeasurer measurer;
        CQVTextObject text;
        SetUpText(text, measurer, c.text, 1000);
        if (c.leftIndent != 0) {
            auto change = ParaChange(0, -1, kParaMaskLeftIndent);
            change.leftIndent = c.leftIndent;
            text.ApplyParaFormat(change);
        }
        // A tab's width depends on where it falls in its line, so it is known once the layout has
        // run.
        text.EnsureLayout();
        const std::vector<double> widths(text.GetWidths(), text.GetWidths() + text.GetLength());
        EXPECT_EQ(c.widths, widths) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(TextLayout, IndentsAndAlignmentPlaceTheLines)
{
    struct AlignCase {
        uint8_t alignment;
        float left, firstLine, right;
        std::vector<int> ends;
        std::vector<double> xs;
    };
    // Frame 100 wide, text "aaa bbb ccc ddd".
    const AlignCase cases[] = {
        {kAlignLeft, 20, 10, 10, {4, 8, 15}, {30, 20, 20}},
        {kAlignLeft, 20, -20, 0, {8, 15}, {0, 20}},
        {kAlignCentre, 0, 0, 0, {8, 15}, {10, 15}},  // centred with its trailing space
        {kAlignRight, 0, 0, 0, {8, 15}, {20, 30}},
        {kAlignRight, 0, 0, 130, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // no room: one character a line
    };
    for (const AlignCase& c : cases) {
        FixedMeasurer measurer;
        CQVTextObject text;
        SetUpText(text, measurer, L"aaa bbb ccc ddd", 100);
        auto change = ParaChange(0, -1, kParaMaskAlign | kParaMaskLeftIndent | kParaMaskRightIndent |
                                            kParaMaskFirstLine);
        change.alignment = c.alignment;
        change.leftIndent = c.left;
        change.firstLineIndent = c.firstLine;
        change.rightIndent = c.right;
        text.ApplyParaFormat(change);
        text.EnsureLayout();
        const TextLines& lines = text.GetLines();
        EXPECT_EQ(c.ends, LineEnds(lines)) << "alignment " << int(c.alignment) << " left " << c.left;
        // Bounded by both counts, so a wrong number of lines is reported above without reading
        // past either list.
        for (int i = 0; i < lines.GetCount() && i < int(c.xs.size()); ++i)
            EXPECT_DOUBLE_EQ(c.xs[static_cast<size_t>(i)], lines[i].x) << "line " << i;
    }
}

TEST(TextLayout, ParagraphSpacingAndLineSpacing)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    SetUpText(text, measurer, L"a\nb\nc\nd", 100);
    // Between two paragraphs both spaces apply: 7 after the one and 5 before the next make the 12
    // in the expected positions.
    auto spacing = ParaChange(0, -1, kParaMaskSpaceBefore | kParaMaskSpaceAfter);
    spacing.spaceBefore = 5;
    spacing.spaceAfter = 7;
    text.ApplyParaFormat(spacing);
    // Zero keeps the natural height of 40, a positive value is the height itself, and a negative
    // one is a percentage of the natural height: -150 gives 60 and -100 gives 40.
    const float lineSpacings[] = {0, 50, -150, -100};
    for (int paragraph = 0; paragraph < 4; ++paragraph) {
        // A paragraph is one letter and its line feed, so paragraph n starts at 2n.
        auto change = ParaChange(paragraph * 2, paragraph * 2 + 1, kParaMaskLineSpacing);
        change.lineSpacing = lineSpacings[paragraph];
        text.ApplyParaFormat(change);
    }
    text.EnsureLayout();
    const TextLines& lines = text.GetLines();
    ASSERT_EQ(4, lines.GetCount());
    const double heights[] = {40, 50, 60, 40};
    // The first paragraph at the top of the frame gets no space before.
    const double ys[] = {0, 40 + 12, 52 + 50 + 12, 114 + 60 + 12};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(heights[i], lines[i].height) << "line " << i;
        EXPECT_DOUBLE_EQ(ys[i], lines[i].y) << "line " << i;
    }
}

TEST(TextLayout, LineTakesTheMetricsOfItsTallestRun)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    SetUpText(text, measurer, L"aa bb cc", 55);
    SetSize(text, 3, 5, 20);
    text.EnsureLayout();
    const TextLines& lines = text.GetLines();
    // "aa " 30 then "bb" 40 at size 20: "bb " 60 does not fit with "aa ".
    ASSERT_EQ((std::vector<int>{3, 6, 8}), LineEnds(lines));
    EXPECT_EQ(10, lines[0].metrics->size);
    // The space after "bb" still has size 10, so this line mixes two sizes and takes the metrics
    // of the larger.
    EXPECT_EQ(20, lines[1].metrics->size);
    EXPECT_DOUBLE_EQ(80, lines[1].height);
    EXPECT_DOUBLE_EQ(40 + 80, lines[2].y);
}

TEST(TextLayout, FitModeKeepsWhatTheFrameHolds)
{
    // One paragraph of five lines of 40, then a short one.
    const std::wstring chars = L"aaaa bbbb cccc dddd eeee\nff";
    struct FitCase {
        double height;
        float spaceBefore;
        int lines;
    };
    // A wrapped line must end above the frame's bottom, whereas a paragraph's last line needs only
    // to start above it. At 185 the fifth line runs from 160 to 200 and stays. At 200 "ff" would
    // start exactly on the bottom and is dropped; at 201 it is kept. With a space before of 20 it
    // would start at 220, below 210.
    const FitCase cases[] = {
        {100, 0, 2},   // the third line would end at 120
        {120, 0, 2},   // a wrapped line that reaches the bottom is dropped
        {121, 0, 3},
        {200, 0, 5},   // the paragraph's last line may reach below: it is kept
        {185, 0, 5},
        {201, 0, 6},
        {210, 20, 5},  // the next paragraph would start below the frame
        {0, 0, 0},
    };
    for (const FitCase& c : cases) {
        FixedMeasurer measurer;
        CQVTextObject text;
        SetUpText(text, measurer, chars, 50);
        auto change = ParaChange(0, -1, kParaMaskSpaceBefore);
        change.spaceBefore = c.spaceBefore;
        text.ApplyParaFormat(change);
        // A list separate from the object's own lines, filled from the frame passed in.
        TextLines lines;
        const DoubleRect frame{0, 0, 50, c.height};
        EXPECT_EQ(c.lines, text.LayoutLines(lines, 0, -1, &frame, true)) << "height " << c.height;
    }
}

TEST(TextLayout, LayoutFromTheMiddleOfAParagraphKeepsItsLaterLineIndents)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    SetUpText(text, measurer, L"aaa bbb ccc", 100);
    auto change = ParaChange(0, -1, kParaMaskFirstLine | kParaMaskSpaceBefore);
    change.firstLineIndent = 60;
    change.spaceBefore = 30;
    text.ApplyParaFormat(change);
    TextLines lines;
    // Position 4 is inside the paragraph, so neither the first-line indent of 60 nor the space
    // before of 30 applies. With the indent, "bbb ccc" would have 40 instead of 100 and would not
    // stay on one line.
    text.LayoutLines(lines, 4, -1, nullptr, false);
    ASSERT_EQ(1, lines.GetCount());
    EXPECT_EQ(0, lines[0].flags & kLineParagraphFirst);
    EXPECT_DOUBLE_EQ(0, lines[0].x);
    EXPECT_DOUBLE_EQ(0, lines[0].y);
}

TEST(TextLayout, ContentBoundsCoverTheLines)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    SetUpText(text, measurer, L"aa\nbbbb", 100);
    // Indents the first paragraph alone, so that the smallest x and the largest right end both
    // come from the second line.
    auto change = ParaChange(0, 2, kParaMaskLeftIndent);
    change.leftIndent = 15;
    text.ApplyParaFormat(change);
    text.EnsureLayout();
    const DoubleRect bounds = text.GetContentBounds();
    EXPECT_DOUBLE_EQ(0, bounds.left);
    EXPECT_DOUBLE_EQ(0, bounds.top);
    // The first line ends at 15 + 20 = 35, the second at 40.
    EXPECT_DOUBLE_EQ(40, bounds.right);
    EXPECT_DOUBLE_EQ(80, bounds.bottom);
}

TEST(TextLayout, ChangesMakeTheLayoutStale)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    SetUpText(text, measurer, L"abc", 100);
    text.EnsureLayout();
    ASSERT_TRUE(text.IsMeasured() && text.IsLayoutValid());
    // The range from 3 to 3 is empty, so this inserts "xy" at the end and makes five characters.
    text.ReplaceRange(L"xy", 2, 3, 3);
    EXPECT_FALSE(text.IsMeasured());
    text.EnsureLayout();
    EXPECT_EQ(5, text.GetLines()[0].end);
    SetSize(text, 0, 1, 20);
    EXPECT_FALSE(text.IsMeasured());
    text.EnsureLayout();
    // One character of 20 and four of 10.
    EXPECT_DOUBLE_EQ(60, text.GetLines()[0].width);
    text.ApplyParaFormat([] {
        auto change = ParaChange(0, -1, kParaMaskLeftIndent);
        change.leftIndent = 5;
        return change;
    }());
    // Paragraph formats do not affect character widths, so the measures stay valid and just the
    // lines have to be made again.
    EXPECT_TRUE(text.IsMeasured());
    EXPECT_FALSE(text.IsLayoutValid());
    text.SetFrameRect(0, 0, 30, 100);
    text.EnsureLayout();
    EXPECT_TRUE(text.IsLayoutValid());
    // The first character is 20 wide and leaves no room for a second; after it two characters of
    // 10 fit a line.
    EXPECT_EQ((std::vector<int>{1, 3, 5}), LineEnds(text.GetLines()));  // 25 wide after the indent
}

}  // namespace
