// The incremental relayout after an edit gives the lines of a full layout.
#include "TextLayoutFixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The assertions return only from this function, so the caller has to check HasFatalFailure. The
// counts are compared first because the loop indexes both sets of lines with the same i. Ends,
// flags and metrics must match exactly, while positions and sizes may differ by rounding.
void ExpectSameLines(const CQVTextObject& expected, const CQVTextObject& actual, int edit)
{
    const TextLines& a = expected.GetLines();
    const TextLines& b = actual.GetLines();
    ASSERT_EQ(a.GetCount(), b.GetCount()) << "edit " << edit;
    for (int i = 0; i < a.GetCount(); ++i) {
        ASSERT_EQ(a[i].end, b[i].end) << "edit " << edit << " line " << i;
        ASSERT_EQ(a[i].flags, b[i].flags) << "edit " << edit << " line " << i;
        ASSERT_EQ(a[i].metrics, b[i].metrics) << "edit " << edit << " line " << i;
        ASSERT_NEAR(a[i].x, b[i].x, 1e-9) << "edit " << edit << " line " << i;
        ASSERT_NEAR(a[i].y, b[i].y, 1e-6) << "edit " << edit << " line " << i;
        ASSERT_NEAR(a[i].width, b[i].width, 1e-9) << "edit " << edit << " line " << i;
        ASSERT_NEAR(a[i].height, b[i].height, 1e-9) << "edit " << edit << " line " << i;
    }
    for (int pos = 0; pos < expected.GetLength(); ++pos)
        ASSERT_NEAR(expected.GetWidths()[pos], actual.GetWidths()[pos], 1e-9) << "edit " << edit << " pos " << pos;
}

// Copies the records, since the relayout changes the lines of the text itself.
std::vector<TextLineRecord> LineRecords(const CQVTextObject& text)
{
    std::vector<TextLineRecord> records;
    for (int i = 0; i < text.GetLines().GetCount(); ++i)
        records.push_back(text.GetLines()[i]);
    return records;
}

// Gives 0 to 6 characters. An empty result turns the edit into a plain deletion, and the spaces,
// hyphens, tabs and line feeds add or move break places.
std::wstring RandomInsert(std::mt19937& random)
{
    static const wchar_t kChars[] = L"aaeeiilmnoWW  --\t\n";
    std::wstring inserted;
    const int count = static_cast<int>(random() % 7);
    // The -1 keeps the literal's terminating null out of the draw.
    for (int i = 0; i < count; ++i)
        inserted += kChars[random() % (sizeof(kChars) / sizeof(kChars[0]) - 1)];
    return inserted;
}

// Each round edits one text, relays it out incrementally, then checks two things: lines outside
// the reported areas are as they were, and the whole result equals a fresh layout of the same
// text. The text carries over from round to round, so an error left by one edit can also show in a
// later one.
TEST(TextRelayout, EqualsAFullLayoutAfterRandomEdits)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    SetUpText(text, measurer,
              L"Quillet lays out\tnotes in frames.\nSecond paragraph with a-hyphen and more words here\n\n"
              L"Third one\tends here.\nlast",
              230);
    for (int paragraph = 0; paragraph < 4; ++paragraph) {
        int start = 0;
        // Steps over one line feed per earlier paragraph. Paragraph 2 is the empty one between two
        // line feeds.
        for (int p = 0; p < paragraph; ++p)
            start = static_cast<int>(text.GetText().View().find(L'\n', static_cast<size_t>(start))) + 1;
        // The mask names the six fields set below, and they must be filled in before
        // ApplyParaFormat. Each paragraph gets other values: paragraph 3 has a left indent of 30
        // and a first line indent of 25 - 30 = -5, so its first line hangs out to the left.
        auto change = ParaChange(start, start, kParaMaskLeftIndent | kParaMaskFirstLine | kParaMaskSpaceBefore |
                                                   kParaMaskSpaceAfter | kParaMaskLineSpacing | kParaMaskAlign);
        change.leftIndent = float(10 * paragraph);
        change.firstLineIndent = float(25 - 10 * paragraph);
        change.spaceBefore = float(3 + paragraph);
        change.spaceAfter = float(7 - paragraph);
        change.lineSpacing = paragraph == 2 ? -150.f : paragraph == 3 ? 45.f : 0.f;
        change.alignment = static_cast<uint8_t>(paragraph % 3);
        text.ApplyParaFormat(change);
    }
    SetSize(text, 8, 12, 20);
    SetSize(text, 40, 60, 14);
    // The first edit needs valid lines to start from, or it would test the fallback to a full
    // layout instead.
    text.EnsureLayout();

    // The fixed seed repeats the same edits on each run, so an edit number in a failure message
    // can be found again. Adding or reordering draws changes all later edits.
    std::mt19937 random(1234);
    int partialRepaints = 0;
    const int edits = 400;
    for (int edit = 0; edit < edits; ++edit) {
        const int length = text.GetLength();
        // The modulus length + 1 lets start equal the length, which appends. The edit then removes
        // 0 to 5 characters, fewer near the end.
        const int start = static_cast<int>(random() % static_cast<unsigned>(length + 1));
        const int end = std::min(length, start + static_cast<int>(random() % 6));
        const std::wstring inserted = RandomInsert(random);
        if (start == end && inserted.empty())
            continue;
        // Lines and characters are both saved before ReplaceRange, as the check below compares the
        // new lines with them.
        const std::vector<TextLineRecord> linesBefore = LineRecords(text);
        const std::wstring charsBefore(text.GetText().View());
        text.ReplaceRange(inserted.c_str(), static_cast<int>(inserted.size()), start, end);
        // About a quarter of the nonempty insertions also get size 8, 14 or 20. This happens
        // before the relayout, which has to take in the new size along with the new characters.
        // These edits skip the check of the repainted areas and rely on the comparison with a full
        // layout.
        const bool formatChanged = random() % 4 == 0 && !inserted.empty();
        if (formatChanged)
            SetSize(text, start, start + static_cast<int>(inserted.size()), 8 + static_cast<int>(random() % 3) * 6);
        DoubleRect oldArea, newArea;
        text.RelayoutAfterReplace(start, end, static_cast<int>(inserted.size()), oldArea, newArea);
        ASSERT_TRUE(text.IsMeasured() && text.IsLayoutValid());
        // Counts the edits whose areas both start below the top. The final check wants more than
        // 100 of them from 400 rounds, and rounds skipped for changing nothing do not count.
        if (oldArea.top > 0 && newArea.top > 0)
            ++partialRepaints;
        // A line outside the repainted areas looks as a line did before:
        // the same characters at the same place.
        DoubleRect area;
        area.Union(oldArea, newArea);
        const TextLines& lines = text.GetLines();
        for (int i = 0; i < lines.GetCount() && !formatChanged; ++i) {
            // A line that only touches the edge of the area counts as outside: one from 80 to 120
            // is still checked when the area starts at 120.
            if (lines[i].Bottom() > area.top && lines[i].y < area.bottom)
                continue;
            const std::wstring chars(text.GetText().View().substr(
                static_cast<size_t>(lines.LineStart(i)), static_cast<size_t>(lines[i].end - lines.LineStart(i))));
            bool same = false;
            // Searches all old lines, since a line may have a new index and still look the same.
            // Places are compared without tolerance, because a line that is not repainted must not
            // move at all.
            for (size_t j = 0; j < linesBefore.size() && !same; ++j) {
                const int from = j > 0 ? linesBefore[j - 1].end : 0;
                same = linesBefore[j].y == lines[i].y && linesBefore[j].x == lines[i].x
                       && linesBefore[j].height == lines[i].height && linesBefore[j].flags == lines[i].flags
                       && charsBefore.substr(static_cast<size_t>(from), static_cast<size_t>(linesBefore[j].end - from))
                              == chars;
            }
            ASSERT_TRUE(same) << "edit " << edit << ": line " << i << " changed outside the repainted areas";
        }

        // The reference layout needs the same measurer and the same width of 230 as the edited
        // text, or the breaks would differ for that reason alone.
        CQVTextObject full;
        full.Assign(text);
        full.SetMeasurer(&measurer);
        full.SetFrameRect(0, 0, 230, 1000);
        full.EnsureLayout();
        ExpectSameLines(full, text, edit);
        if (HasFatalFailure())
            return;
    }
    // Most edits repaint from the paragraph they touch, not from the top.
    EXPECT_GT(partialRepaints, edits / 4);
}

TEST(TextRelayout, AreasCoverTheChangedLinesAndWhatMoved)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    SetUpText(text, measurer, L"aaaa\nbbbb\ncccc", 100);
    // Position 9 is the end of "bbbb". With the insertion the paragraph is 13 characters or 130
    // wide, over the limit of 100, so it breaks after the space.
    text.EnsureLayout();
    // Make the second paragraph two lines long.
    text.ReplaceRange(L" bbbbbbbb", 9, 9, 9);
    DoubleRect oldArea, newArea;
    text.RelayoutAfterReplace(9, 9, 9, oldArea, newArea);
    EXPECT_DOUBLE_EQ(40, oldArea.top);
    EXPECT_DOUBLE_EQ(120, oldArea.bottom);  // the old third line moved
    // The new area runs from the edited paragraph to the new bottom, 4 lines of 40. It spans the
    // frame's full width, not just that of the text.
    EXPECT_DOUBLE_EQ(40, newArea.top);
    EXPECT_DOUBLE_EQ(160, newArea.bottom);
    EXPECT_DOUBLE_EQ(0, newArea.left);
    EXPECT_DOUBLE_EQ(100, newArea.right);
    EXPECT_DOUBLE_EQ(120, text.GetLines()[3].y);
}

TEST(TextRelayout, TypingThatKeepsTheBreaksRepaintsOnlyItsLine)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    // The second paragraph takes two lines: "bb bb bb " and "bb bb bb".
    SetUpText(text, measurer, L"aaa aaa\nbb bb bb bb bb bb\ncc", 100);
    text.EnsureLayout();
    ASSERT_EQ(4, text.GetLines().GetCount());
    // The paragraph starts at 8 and its first line takes 9 characters, so 18 falls inside the
    // first word of the next line.
    ASSERT_EQ(17, text.GetLines()[1].end);
    // A letter into the first word of the paragraph's second line, which still fits.
    text.ReplaceRange(L"b", 1, 18, 18);
    DoubleRect oldArea, newArea;
    text.RelayoutAfterReplace(18, 18, 1, oldArea, newArea);
    ASSERT_EQ(4, text.GetLines().GetCount());
    EXPECT_EQ(17, text.GetLines()[1].end);
    // The edited line becomes "bbb bb bb", 90 wide, and still fits. Only its own band from 80 to
    // 120 is reported, without the paragraph's first line.
    EXPECT_DOUBLE_EQ(80, oldArea.top);
    EXPECT_DOUBLE_EQ(120, oldArea.bottom);
    EXPECT_DOUBLE_EQ(80, newArea.top);
    EXPECT_DOUBLE_EQ(120, newArea.bottom);
}

TEST(TextRelayout, VerticalAlignmentSharesTheHeightChange)
{
    struct Case {
        uint8_t align;
        double firstY, lastY;
    };
    const Case cases[] = {{0, 0, 120}, {1, -20, 100}, {2, -40, 80}};
    for (const Case& c : cases) {
        FixedMeasurer measurer;
        CQVTextObject text;
        SetUpText(text, measurer, L"aaaa\nbbbb\ncccc", 100);
        // Set before the first layout, so that the lines the relayout starts from already follow
        // this alignment.
        text.GetFrameFormat().verticalAlign = c.align;
        text.EnsureLayout();
        text.ReplaceRange(L" bbbbbbbb", 9, 9, 9);
        DoubleRect oldArea, newArea;
        text.RelayoutAfterReplace(9, 9, 9, oldArea, newArea);
        ASSERT_EQ(4, text.GetLines().GetCount());
        EXPECT_DOUBLE_EQ(c.firstY, text.GetLines()[0].y) << "alignment " << int(c.align);
        EXPECT_DOUBLE_EQ(c.lastY, text.GetLines()[3].y) << "alignment " << int(c.align);
    }
}

TEST(TextRelayout, StaleLinesFallBackToAFullLayout)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    SetUpText(text, measurer, L"aaaa bbbb", 50);
    text.ReplaceRange(L"cc ", 3, 0, 0);  // never laid out before
    DoubleRect oldArea, newArea;
    text.RelayoutAfterReplace(0, 0, 3, oldArea, newArea);
    ASSERT_TRUE(text.IsLayoutValid());
    // The width of 50 holds five characters, so "cc aaaa bbbb" breaks into "cc ", "aaaa " and
    // "bbbb". The last line ends at 9 + 3 = 12.
    ASSERT_EQ(3, text.GetLines().GetCount());
    EXPECT_EQ(12, text.GetLines().Last().end);
}

}  // namespace
