// Report frames: FindBreakPosition and LayoutRange cut a text into frames
// from one layout, at design size.
#include "TextLayoutFixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A long note: paragraphs of random words with tabs, sizes and spacing.
void MakeLongNote(CQVTextObject& text, std::mt19937& random)
{
    std::wstring chars;
    std::vector<std::pair<int, int>> paragraphs;
    for (int paragraph = 0; paragraph < 30; ++paragraph) {
        const int start = static_cast<int>(chars.size());
        const int words = 1 + static_cast<int>(random() % 40);
        for (int word = 0; word < words; ++word) {
            const int letters = 1 + static_cast<int>(random() % 12);
            for (int i = 0; i < letters; ++i)
                chars += static_cast<wchar_t>(L"aeilmnoWst"[random() % 10]);
            chars += random() % 9 == 0 ? L'\t' : random() % 11 == 0 ? L'-' : L' ';
        }
        // The range is recorded before the line feed is appended and so excludes it. With at least
        // one word per paragraph it is never empty.
        paragraphs.emplace_back(start, static_cast<int>(chars.size()));
        chars += L'\n';
    }
    // Formats refer to character positions, so the text has to be in place before any of them is
    // applied.
    text.SetText(chars.c_str(), static_cast<int>(chars.size()));
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        auto change = ParaChange(paragraphs[i].first, paragraphs[i].first + 1,
                                 kParaMaskSpaceBefore | kParaMaskSpaceAfter | kParaMaskFirstLine | kParaMaskAlign);
        change.spaceBefore = float(random() % 30);
        change.spaceAfter = float(random() % 25);
        change.firstLineIndent = float(random() % 50);
        change.alignment = static_cast<uint8_t>(random() % 3);
        text.ApplyParaFormat(change);
    }
    // Sizes 8, 14 and 20 over stretches of 1 to 30 characters. They may overlap, cross paragraph
    // ends or reach beyond the end of the text.
    for (int i = 0; i < 40; ++i) {
        const int start = static_cast<int>(random() % chars.size());
        SetSize(text, start, start + 1 + static_cast<int>(random() % 30), 8 + static_cast<int>(random() % 3) * 6);
    }
}

TEST(TextFlow, ConsecutiveFramesCoverEveryCharacterOnce)
{
    // Design widths a quarter wider than screen widths: a break taken from the
    // screen layout would lose or repeat lines.
    FixedMeasurer measurer(1.25);
    CQVTextObject text;
    text.SetMeasurer(&measurer);
    // The object's own frame is 400 wide, unlike the 250 to 290 of the report frames, so a layout
    // that used the wrong frame would break elsewhere.
    text.SetFrameRect(0, 0, 400, 300);
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(20261214);
    MakeLongNote(text, random);
    // Puts a valid screen layout in place, which the design-size calls below must not take their
    // breaks from.
    text.EnsureLayout();
    const int length = text.GetLength();
    // Six heights cycle against five widths, so 30 different frame sizes occur before the pattern
    // repeats.
    const double heights[] = {150, 90, 300, 45, 20, 600};

    // Counts how often a character was delivered. At the end 0 means lost between two frames and 2
    // means repeated in both.
    std::vector<int> covered(static_cast<size_t>(length), 0);
    int start = 0;
    int frames = 0;
    int nothingFits = 0;
    // The bound ends the loop if no frame ever takes the rest of the text; the count check at the
    // end then reports the missing characters.
    for (int frame = 0; frame < 1000; ++frame) {
        const DoubleRect rect{50, 100, 50 + 250 + 10.0 * (frame % 5), 100 + heights[frame % 6]};
        const int end = text.FindBreakPosition(rect, start);
        TextFrameRuns runs;
        text.LayoutRange(runs, rect, start);
        ++frames;
        // The start stays where it is, and the next frame, which has another height, tries the
        // same text again.
        if (end == CQVTextObject::kBreakNothingFits) {
            ++nothingFits;
            EXPECT_TRUE(runs.runs.empty()) << "frame " << frame;
            continue;
        }
        const int stop = end == CQVTextObject::kBreakRestFits ? length : end;
        // A break that does not advance would hand the same text to the next frame again.
        ASSERT_GT(stop, start) << "frame " << frame;
        for (const TextRunBox& box : runs.runs) {
            ASSERT_GE(box.start, start);
            ASSERT_LE(box.end, stop);
            for (int pos = box.start; pos < box.end; ++pos)
                ++covered[static_cast<size_t>(pos)];
        }
        // Tabs and line feeds belong to no box.
        for (int pos = start; pos < stop; ++pos) {
            const wchar_t c = text.GetText().GetAt(pos);
            if (c == L'\t' || c == L'\n')
                ++covered[static_cast<size_t>(pos)];
        }
        if (end == CQVTextObject::kBreakRestFits)
            break;
        start = end;
    }
    for (int pos = 0; pos < length; ++pos)
        ASSERT_EQ(1, covered[static_cast<size_t>(pos)]) << "position " << pos;
    // Guards the test itself: a note that fitted a few frames would prove little about the breaks
    // between them.
    EXPECT_GT(frames, 20);
    EXPECT_GT(nothingFits, 0);  // the 20-high frames take no wrapped line

    // The screen layout of the same frame breaks elsewhere.
    const DoubleRect rect{0, 0, 250, 300};
    TextLines screenLines;
    text.LayoutLines(screenLines, 0, -1, &rect, true);
    // If both layouts broke at the same place, the factor of 1.25 would not tell which widths the
    // breaks came from.
    EXPECT_NE(screenLines.Last().end, text.FindBreakPosition(rect, 0));
}

TEST(TextFlow, BreakResults)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    // Five wrapped lines of 40 in a frame 50 wide.
    SetUpText(text, measurer, L"aaaa bbbb cccc dddd eeee", 50);
    struct Case {
        double height;
        int start;
        int expected;
    };
    // Lines start at 0, 5, 10, 15 and 20. At height 100 two lines end at 80 and a third would end
    // at 120, so the break is at 10; from 15 just two lines are left. Starting at 24, the text's
    // length, leaves nothing to place, which counts as the rest fitting. In a frame of height 0
    // even the paragraph's last line, from 20, is refused.
    const Case cases[] = {
        {100, 0, 10},  // two lines fit
        {500, 0, CQVTextObject::kBreakRestFits},
        {100, 15, CQVTextObject::kBreakRestFits},
        {30, 0, CQVTextObject::kBreakNothingFits},  // not even one line fits
        {0, 20, CQVTextObject::kBreakNothingFits},
        {100, 24, CQVTextObject::kBreakRestFits},
    };
    for (const Case& c : cases) {
        const DoubleRect frame{0, 0, 50, c.height};
        EXPECT_EQ(c.expected, text.FindBreakPosition(frame, c.start)) << "height " << c.height << " start " << c.start;
    }
}

TEST(TextFlow, RunBoxesFollowRunsTabsAndLines)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    SetUpText(text, measurer, L"ab\tcd\nef", 1000);
    // The boxes expected below start at (100, 200), the origin of the object's own frame. The
    // frame passed to LayoutRange starts at (0, 0) and does not move them.
    text.SetFrameRect(100, 200, 1100, 1200);
    SetSize(text, 3, 5, 20);
    TextFrameRuns runs;
    text.LayoutRange(runs, DoubleRect{0, 0, 1000, 1000}, 0, 0x1);
    EXPECT_EQ(1, runs.flag);
    // The tab and the line feed belong to no box and separate "ab", "cd" and "ef".
    ASSERT_EQ(3u, runs.runs.size());

    // Line 0 has the metrics of size 20: ascent 60, height 80.
    const TextRunBox& ab = runs.runs[0];
    EXPECT_EQ(0, ab.start);
    EXPECT_EQ(2, ab.end);
    EXPECT_EQ(10, ab.run->size);
    // Corners run clockwise from the top left. Runs share the line's baseline at 200 + 60 = 260;
    // size 10 has an ascent of 30 and a height of 40, so "ab" spans 230 to 270.
    const double abCorners[8] = {100, 230, 120, 230, 120, 270, 100, 270};  // ends at the tab
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(abCorners[i], ab.corners[i]) << "corner value " << i;

    const TextRunBox& cd = runs.runs[1];
    EXPECT_EQ(3, cd.start);
    EXPECT_EQ(5, cd.end);
    EXPECT_EQ(20, cd.run->size);
    // The tab stop counts from the frame: 100 + 128 = 228, and two characters of 20 end at 268.
    const double cdCorners[8] = {228, 200, 268, 200, 268, 280, 228, 280};  // the tab stops at 128
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(cdCorners[i], cd.corners[i]) << "corner value " << i;

    const TextRunBox& ef = runs.runs[2];
    EXPECT_EQ(6, ef.start);
    EXPECT_EQ(8, ef.end);
    EXPECT_DOUBLE_EQ(100, ef.Left());
    // The second line starts below the 80 of the first, at 200 + 80, and is 40 high because it
    // holds size 10 alone.
    EXPECT_DOUBLE_EQ(280, ef.Top());
    EXPECT_DOUBLE_EQ(120, ef.Right());
    EXPECT_DOUBLE_EQ(320, ef.Bottom());
}

TEST(TextFlow, LayoutRangeUsesDesignWidthsAndKeepsTheScreenLayout)
{
    // Design widths are twice the screen widths: "ab" is 40 wide in the report and 20 on the
    // screen. The tab ends at 128 in both, so its own width differs, 88 against 108.
    FixedMeasurer measurer(2.0);
    CQVTextObject text;
    SetUpText(text, measurer, L"ab\tc", 1000);
    text.EnsureLayout();
    TextFrameRuns runs;
    text.LayoutRange(runs, DoubleRect{0, 0, 1000, 1000}, 0);
    ASSERT_EQ(2u, runs.runs.size());
    EXPECT_DOUBLE_EQ(40, runs.runs[0].Right());
    EXPECT_DOUBLE_EQ(128, runs.runs[1].Left());
    EXPECT_DOUBLE_EQ(148, runs.runs[1].Right());
    // The screen widths and lines are those of the screen, tab included.
    EXPECT_TRUE(text.IsMeasured() && text.IsLayoutValid());
    // 128 - 20 = 108. A layout that wrote its tab into the shared widths would leave 88 here, and
    // the line's 108 + 30 = 138 would no longer match them.
    EXPECT_DOUBLE_EQ(108, text.GetWidths()[2]);
    EXPECT_DOUBLE_EQ(138, text.GetLines()[0].width);
}

TEST(TextFlow, NothingFitsGivesNoRuns)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    SetUpText(text, measurer, L"aaaa bbbb", 50);
    TextFrameRuns runs;
    // Leftover entries, to show that LayoutRange empties the list even when it has nothing to put
    // in.
    runs.runs.resize(3);
    // One unit less than the height of a line.
    text.LayoutRange(runs, DoubleRect{0, 0, 50, 39}, 0);
    EXPECT_TRUE(runs.runs.empty());
}

}  // namespace
