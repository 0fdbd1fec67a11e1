// Hit tests and caret positions over a laid-out text: "ab cd\nef", every
// character 10 wide, lines 40 high; line 0 is "ab cd" and its line feed
// (right edge 50 + the 16-wide mark), line 1 is "ef".
#include "TextLayoutFixtures.h"

#include <gtest/gtest.h>

namespace {

// Shared by every test but the empty one: the frame is 1000 wide, so only the line feed breaks a
// line. The assertions in SetUp are fatal, and googletest then skips the test body, so no test
// indexes a line that was not laid out.
class TextLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpText(text_, measurer_, L"ab cd\nef", 1000);
        ASSERT_TRUE(text_.EnsureLayout());
        ASSERT_EQ(2, lines().GetCount());
    }
    const TextLines& lines() const { return text_.GetLines(); }
    const double* widths() const { return text_.GetWidths(); }

    FixedMeasurer measurer_;
    CQVTextObject text_;
};

TEST_F(TextLinesTest, PosInLinePassesACharacterAtItsMiddle)
{
    struct Case {
        int line;
        double x;
        bool afterMark;
        int pos;
    };
    const Case cases[] = {
        {0, -5, false, 0},  {0, 0, false, 0},  {0, 4, false, 0},  {0, 5, false, 0},
        {0, 5.1, false, 1}, {0, 26, false, 3}, {0, 49, false, 5}, {0, 60, false, 5},
        {0, 60, true, 6},   {0, 66, false, 5}, {0, 66, true, 6},  {0, 500, true, 6},
        {1, 15, false, 7},  {1, 19, false, 8}, {1, 20, false, 8}, {1, 20, true, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pos, lines().PosInLine(c.line, c.x, widths(), c.afterMark))
            << "line " << c.line << " x " << c.x << " after mark " << c.afterMark;
}

TEST_F(TextLinesTest, LineFromYAndHitTest)
{
    EXPECT_EQ(0, lines().LineFromY(-1));
    EXPECT_EQ(0, lines().LineFromY(39.9));
    EXPECT_EQ(1, lines().LineFromY(40));
    EXPECT_EQ(1, lines().LineFromY(1000));
    int line = -1;
    EXPECT_EQ(7, lines().HitTest(15, 50, widths(), false, &line));
    EXPECT_EQ(1, line);
    EXPECT_EQ(2, lines().HitTest(16, 0, widths(), false, &line));
    EXPECT_EQ(0, line);
}

TEST_F(TextLinesTest, LineOfPosAtLineBoundaries)
{
    EXPECT_EQ(0, lines().LineOfPos(5, false));
    EXPECT_EQ(1, lines().LineOfPos(6, false));
    EXPECT_EQ(0, lines().LineOfPos(6, true));
    EXPECT_EQ(1, lines().LineOfPos(100, false));
    EXPECT_EQ(1, lines().LineOfPos(2, false, 1));
}

TEST_F(TextLinesTest, CaretPoints)
{
    struct Case {
        int pos, line;
        double x, y;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {2, 0, 20, 0}, {5, 0, 50, 0}, {6, 0, 66, 0},  // at the end: past the mark
        {7, 1, 10, 40}, {8, 1, 20, 40}, {3, 5, 0, 0}, {3, -1, 0, 0},
    };
    for (const Case& c : cases) {
        double x = -1, y = -1;
        lines().CaretPoint(c.pos, c.line, widths(), &x, &y);
        EXPECT_DOUBLE_EQ(c.x, x) << "pos " << c.pos << " line " << c.line;
        EXPECT_DOUBLE_EQ(c.y, y) << "pos " << c.pos << " line " << c.line;
    }
    // The last caret position comes before the line feed, so it is 5 and not the line's end, 6.
    EXPECT_EQ(5, lines()[0].LastCaretPos());
    EXPECT_EQ(8, lines()[1].LastCaretPos());
    EXPECT_DOUBLE_EQ(66, lines()[0].RightEdge());
}

TEST_F(TextLinesTest, LineFlagsAndBounds)
{
    EXPECT_EQ(0, lines().FindLineWithFlag(0, kLineEndsWithLineFeed));
    // No match gives the line count, here 2.
    EXPECT_EQ(2, lines().FindLineWithFlag(1, kLineEndsWithLineFeed));
    EXPECT_EQ(1, lines().FindLineWithFlag(1, kLineParagraphFirst));

    // A selection from x 25 on line 0 to x 5 on line 1 covers the mark of line 0.
    DoubleRect partial{25, 0, 5, 0};
    lines().GetBoundsOfLines(0, 1, partial, false);
    EXPECT_DOUBLE_EQ(0, partial.left);
    EXPECT_DOUBLE_EQ(66, partial.right);
    EXPECT_DOUBLE_EQ(80, partial.bottom);
    DoubleRect whole{25, 10, 25, 10};
    lines().GetBoundsOfLines(1, -1, whole, true);
    EXPECT_DOUBLE_EQ(0, whole.left);
    EXPECT_DOUBLE_EQ(25, whole.right);
    EXPECT_DOUBLE_EQ(10, whole.top);
    EXPECT_DOUBLE_EQ(80, whole.bottom);
}

TEST(TextLinesEmpty, QueriesOnEmptyAndSingleLines)
{
    TextLines lines;
    EXPECT_EQ(0, lines.LineFromY(100));
    EXPECT_EQ(0, lines.LineOfPos(5, true));
    // The widths are null, so an empty set of lines must answer without reading them.
    EXPECT_EQ(0, lines.PosInLine(0, 10, nullptr, false));
    double x = 1, y = 1;
    lines.CaretPoint(0, 0, nullptr, &x, &y);
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
    EXPECT_EQ(0, lines.FindLineWithFlag(0, kLineParagraphFirst));
}

}  // namespace
