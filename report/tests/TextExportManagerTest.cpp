// A note flowed through the text frames of picture pages and over overflow pages.
#include "ReportFixtures.h"
#include "TextLayoutFixtures.h"

#include "report/TextExportManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kA4Width = 2100;
constexpr double kA4Height = 2970;

// A note with its layout and the chunks it is flowed into. The note is given the measurer's
// address, so the measurer is declared first and destroyed last.
struct Flow {
    FixedMeasurer measurer;
    CQVTextObject note;
    TextChunkPages pages;

    explicit Flow(const std::wstring& text)
    {
        note.SetMeasurer(&measurer);
        note.SetText(text.c_str(), static_cast<int>(text.size()));
        note.EnsureLayout();
    }
    void Run(TextFlowFrames frames, int pictPages, double width = kA4Width, double height = kA4Height)
    {
        CKavTextExportManager manager(&note, std::move(frames), pictPages, width, height);
        manager.FlowText(pages);
    }
    size_t ChunkCount() const
    {
        size_t count = 0;
        for (const TextChunkList& page : pages)
            count += page.size();
        return count;
    }
};

// Compares without tolerance, so expected rectangles have to be worked out the same way as the
// flow does it, or the last bits may differ.
bool SameRect(const DoubleRect& a, const DoubleRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Every character in exactly one frame: consecutive ranges from 0 to the
// end, and each character in the run boxes of its own chunk only.
void ExpectEveryCharacterOnce(const Flow& flow)
{
    // The ASSERT checks leave only this function when they fail; the calling test runs on. The
    // vector counts how often each position was placed.
    const int length = flow.note.GetLength();
    std::vector<int> covered(static_cast<size_t>(length), 0);
    int next = 0;
    for (const TextChunkList& page : flow.pages)
        for (const TextFrameChunk& chunk : page) {
            ASSERT_EQ(next, chunk.firstChar);
            ASSERT_NE(-1, next) << "a chunk after the one that held the rest";
            const int stop = chunk.endChar == -1 ? length : chunk.endChar;
            ASSERT_GT(stop, chunk.firstChar);
            for (const TextRunBox& box : chunk.runs.runs) {
                ASSERT_GE(box.start, chunk.firstChar);
                ASSERT_LE(box.end, stop);
                for (int pos = box.start; pos < box.end; ++pos)
                    ++covered[static_cast<size_t>(pos)];
            }
            // Adds the characters that have no box, so that the final count is one for every
            // position. Blanks get no such help and have to lie in a box.
            for (int pos = chunk.firstChar; pos < stop; ++pos) {
                const wchar_t c = flow.note.GetText().GetAt(pos);
                if (c == L'\n' || c == L'\t')
                    ++covered[static_cast<size_t>(pos)];  // tabs and line feeds belong to no box
            }
            next = chunk.endChar;
        }
    EXPECT_EQ(-1, next) << "the note was not placed to its end";
    for (int pos = 0; pos < length; ++pos)
        ASSERT_EQ(1, covered[static_cast<size_t>(pos)]) << "position " << pos;
}

const DoubleRect kFrameA{0.1, 0.60, 0.9, 0.70};  // 1680 x 297: 7 lines of 168 characters
const DoubleRect kFrameB{0.1, 0.75, 0.9, 0.85};

// FlowText replaces what the caller's list held: the lists put there beforehand are gone even when
// there is nothing to place. A null note counts as an empty one.
TEST(TextExportManager, EmptyOrMissingNoteGivesNoPages)
{
    Flow flow(L"");
    flow.pages.resize(3);
    flow.Run({{kFrameA}, {}, true}, 2);
    EXPECT_TRUE(flow.pages.empty());

    TextChunkPages pages(2);
    CKavTextExportManager manager(nullptr, {{kFrameA}, {}, true}, 2, kA4Width, kA4Height);
    manager.FlowText(pages);
    EXPECT_TRUE(pages.empty());
}

// Without text frames the note does not go to overflow pages either, although a title frame and
// three picture pages are given.
TEST(TextExportManager, TemplateWithoutTextFramesPlacesNothing)
{
    Flow flow(Words(50));
    flow.Run({{}, {0.1, 0.1, 0.9, 0.12}, true}, 3);
    EXPECT_TRUE(flow.pages.empty());
}

// The flow stops with the text, so frame B and the second picture page get no entry. The note has
// 13 characters of 10 each, which puts the right end of the last run at 130.
TEST(TextExportManager, ShortNoteFitsTheFirstFrame)
{
    Flow flow(L"A short note.");
    flow.Run({{kFrameA, kFrameB}, {}, true}, 2);
    ASSERT_EQ(1u, flow.pages.size());
    ASSERT_EQ(1u, flow.pages[0].size());
    const TextFrameChunk& chunk = flow.pages[0][0];
    EXPECT_EQ(0, chunk.firstChar);
    EXPECT_EQ(-1, chunk.endChar);
    EXPECT_TRUE(SameRect(kFrameA, chunk.rect));
    ASSERT_FALSE(chunk.runs.runs.empty());
    // Runs are placed from the frame's top left, in tenths of a millimetre.
    EXPECT_DOUBLE_EQ(0, chunk.runs.runs[0].Left());
    EXPECT_DOUBLE_EQ(0, chunk.runs.runs[0].Top());
    EXPECT_DOUBLE_EQ(130, chunk.runs.runs.back().Right());
}

// Four frames of 7 x 168 = 1176 characters hold at most 4704 of the 15000 letters, so the rest has
// to overflow.
TEST(TextExportManager, PicturePagesFirstThenOverflowPages)
{
    Flow flow(Words(3000));
    const DoubleRect title{0.1, 0.45, 0.9, 0.50};
    flow.Run({{kFrameA, kFrameB}, title, true}, 2);
    ASSERT_GE(flow.pages.size(), 4u);
    for (size_t page = 0; page < 2; ++page) {
        ASSERT_EQ(2u, flow.pages[page].size()) << "picture page " << page;
        EXPECT_TRUE(SameRect(kFrameA, flow.pages[page][0].rect));
        EXPECT_TRUE(SameRect(kFrameB, flow.pages[page][1].rect));
    }
    // Overflow frames keep 200 from the top and bottom of the page and 100 from the title, and
    // take their left and right from the title frame. The upper one runs from 200 to 1336.5 - 100
    // = 1236.5, the lower one from 1485 + 100 = 1585 to 2770.
    const DoubleRect above{0.1, 200 / kA4Height, 0.9, (0.45 * kA4Height - 100) / kA4Height};
    const DoubleRect below{0.1, (0.5 * kA4Height + 100) / kA4Height, 0.9, 2770 / kA4Height};
    for (size_t page = 2; page < flow.pages.size(); ++page) {
        const TextChunkList& chunks = flow.pages[page];
        ASSERT_FALSE(chunks.empty());
        EXPECT_TRUE(SameRect(above, chunks[0].rect)) << "overflow page " << page;
        if (chunks.size() > 1) {
            EXPECT_TRUE(SameRect(below, chunks[1].rect)) << "overflow page " << page;
        }
        EXPECT_LE(chunks.size(), 2u);
    }
    ExpectEveryCharacterOnce(flow);
}

// Without picture frames the text frames repeat on each page, and the count of 5 does not limit
// them. The 27 full paragraphs of 37 words need two lines each, so at 7 lines a frame the note
// takes about eight pages.
TEST(TextExportManager, WithoutPictureFramesEveryPageUsesTheTextFrames)
{
    Flow flow(Words(1000));
    flow.Run({{kFrameA}, {0.1, 0.1, 0.9, 0.12}, false}, 5);
    ASSERT_GT(flow.pages.size(), 5u);
    for (const TextChunkList& page : flow.pages) {
        ASSERT_EQ(1u, page.size());
        EXPECT_TRUE(SameRect(kFrameA, page[0].rect));
    }
    ExpectEveryCharacterOnce(flow);
}

// With no picture pages the template's text frame is not used at all. Without a title the overflow
// page has one frame, 200 inside each edge: 1900 is 2100 - 200 and 2770 is 2970 - 200.
TEST(TextExportManager, NoShownPicturesPutsTheWholeNoteOnOverflowPages)
{
    Flow flow(Words(100));
    flow.Run({{kFrameA}, {}, true}, 0);
    ASSERT_EQ(1u, flow.pages.size());
    ASSERT_EQ(1u, flow.pages[0].size());
    const DoubleRect margins{200 / kA4Width, 200 / kA4Height, 1900 / kA4Width, 2770 / kA4Height};
    EXPECT_TRUE(SameRect(margins, flow.pages[0][0].rect));
    EXPECT_EQ(-1, flow.pages[0][0].endChar);
}

TEST(TextExportManager, OverflowFramesAroundTheTitle)
{
    const double h = kA4Height;
    struct Case {
        const char* name;
        DoubleRect title;
        std::vector<DoubleRect> expected;
    };
    // A frame is made above and below the title where room is left. Near the top the upper one
    // would end at 297 - 100 = 197, before the margin at 200, so only the lower one stays. Near
    // the bottom the lower one would start at 2821.5 + 100 = 2921.5, past 2770. If neither fits,
    // one frame fills the height between the margins but keeps the title's sides. A title without
    // height counts as none and gives the page margins.
    const Case cases[] = {
        {"no title", {}, {{200 / kA4Width, 200 / h, 1900 / kA4Width, 2770 / h}}},
        {"title without height", {0.2, 0.3, 0.8, 0.3}, {{200 / kA4Width, 200 / h, 1900 / kA4Width, 2770 / h}}},
        {"title near the top", {0.2, 0.10, 0.8, 0.12}, {{0.2, (0.12 * h + 100) / h, 0.8, 2770 / h}}},
        {"title in the middle",
         {0.2, 0.45, 0.8, 0.50},
         {{0.2, 200 / h, 0.8, (0.45 * h - 100) / h}, {0.2, (0.5 * h + 100) / h, 0.8, 2770 / h}}},
        {"title near the bottom", {0.2, 0.90, 0.8, 0.95}, {{0.2, 200 / h, 0.8, (0.9 * h - 100) / h}}},
        {"title over the whole page", {0.2, 0.05, 0.8, 0.95}, {{0.2, 200 / h, 0.8, 2770 / h}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKavTextExportManager manager(nullptr, {{kFrameA}, c.title, true}, 1, kA4Width, h);
        const std::vector<DoubleRect>& frames = manager.GetOverflowFrames();
        ASSERT_EQ(c.expected.size(), frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_DOUBLE_EQ(c.expected[i].left, frames[i].left);
            EXPECT_DOUBLE_EQ(c.expected[i].top, frames[i].top);
            EXPECT_DOUBLE_EQ(c.expected[i].right, frames[i].right);
            EXPECT_DOUBLE_EQ(c.expected[i].bottom, frames[i].bottom);
        }
    }
}

// Each call moves on by one frame and returns it in page units, not fractions: 0.1 of 1000 is 100
// and 0.6 of 2000 is 1200.
TEST(TextExportManager, NextFrameWalksPicturePagesThenOverflow)
{
    CKavTextExportManager manager(nullptr, {{kFrameA, kFrameB}, {}, true}, 2, 1000, 2000);
    TextChunkPages pages;
    const DoubleRect expected[] = {
        {100, 1200, 900, 1400}, {100, 1500, 900, 1700}, {100, 1200, 900, 1400}, {100, 1500, 900, 1700},
        {200, 200, 800, 1800},  {200, 200, 800, 1800},
    };
    // A list is added only when a page is entered. Two frames share each picture page, while an
    // overflow page without a title has one frame, so the fifth and sixth calls each add a page.
    const size_t pageCounts[] = {1, 1, 2, 2, 3, 4};
    for (size_t i = 0; i < std::size(expected); ++i) {
        const DoubleRect frame = manager.NextFrame(pages);
        EXPECT_NEAR(expected[i].left, frame.left, 1e-9) << "frame " << i;
        EXPECT_NEAR(expected[i].top, frame.top, 1e-9) << "frame " << i;
        EXPECT_NEAR(expected[i].right, frame.right, 1e-9) << "frame " << i;
        EXPECT_NEAR(expected[i].bottom, frame.bottom, 1e-9) << "frame " << i;
        EXPECT_EQ(pageCounts[i], pages.size()) << "frame " << i;
    }
}

// A frame that is passed over leaves no empty chunk: the first entry is frame A and still starts
// at character 0.
TEST(TextExportManager, FrameTooSmallForOneLineIsPassedOver)
{
    Flow flow(Words(40));  // two lines
    const DoubleRect thin{0.1, 0.2, 0.9, 0.21};  // 29.7 high: no line of 40 fits
    flow.Run({{thin, kFrameA}, {}, true}, 1);
    ASSERT_EQ(1u, flow.pages.size());
    ASSERT_EQ(1u, flow.pages[0].size());
    EXPECT_TRUE(SameRect(kFrameA, flow.pages[0][0].rect));
    EXPECT_EQ(0, flow.pages[0][0].firstChar);
    EXPECT_EQ(-1, flow.pages[0][0].endChar);
    ExpectEveryCharacterOnce(flow);
}

TEST(TextExportManager, PicturePageThatTakesNothingKeepsItsList)
{
    Flow flow(Words(40));
    const DoubleRect thin{0.1, 0.2, 0.9, 0.21};
    flow.Run({{thin}, {}, true}, 2);
    // Both picture pages keep their (empty) lists, so later lists stay overflow pages.
    ASSERT_EQ(3u, flow.pages.size());
    EXPECT_TRUE(flow.pages[0].empty());
    EXPECT_TRUE(flow.pages[1].empty());
    ASSERT_EQ(1u, flow.pages[2].size());
    ExpectEveryCharacterOnce(flow);
}

// Frame A is 297 high, the A4 overflow frame 2970 - 400 = 2570, and the one on the 1000 high page
// 600. The flow has to notice that another page will not help, or it would add pages without end.
TEST(TextExportManager, FlowEndsWhenNoFrameCanEverTakeALine)
{
    struct Case {
        const char* name;
        bool hasPictureFrames;
        int pictPages;
        double pageHeight;
    };
    // Lines of size 700 are 2800 high; every frame is lower.
    const Case cases[] = {
        {"repeating text frames", false, 1, kA4Height},
        {"overflow pages", true, 1, kA4Height},
        {"overflow pages only", true, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow flow(L"Large letters");
        SetSize(flow.note, 0, flow.note.GetLength(), 700);
        flow.note.EnsureLayout();
        flow.Run({{kFrameA}, {}, c.hasPictureFrames}, c.pictPages, kA4Width, c.pageHeight);
        // Picture pages may keep empty lists, so the check starts after them; without picture
        // frames it covers all pages.
        for (size_t page = c.hasPictureFrames ? size_t(c.pictPages) : 0; page < flow.pages.size(); ++page)
            EXPECT_FALSE(flow.pages[page].empty()) << "an empty overflow page " << page;
        EXPECT_EQ(0u, flow.ChunkCount());
    }
}

// On a page of 0 x 0 the margins of 200 leave no room, and the flow has to end without adding a
// page.
TEST(TextExportManager, FlowWithoutPageSizeEnds)
{
    Flow flow(Words(10));
    flow.Run({{kFrameA}, {}, true}, 0, 0, 0);
    EXPECT_TRUE(flow.pages.empty());
}

TEST(TextExportManager, RunsOfEachChunkLieInItsFrame)
{
    Flow flow(Words(3000));
    flow.Run({{kFrameA, kFrameB}, {0.1, 0.45, 0.9, 0.5}, true}, 1);
    ASSERT_GT(flow.pages.size(), 2u);
    for (const TextChunkList& page : flow.pages)
        for (const TextFrameChunk& chunk : page)
            for (const TextRunBox& box : chunk.runs.runs) {
                EXPECT_GE(box.Left(), 0);
                // Boxes are measured from the frame's corner, so the limit is the frame's width,
                // 0.8 x 2100 = 1680, plus a little for rounding.
                EXPECT_LE(box.Right(), (chunk.rect.right - chunk.rect.left) * kA4Width + 1e-6);
                EXPECT_GE(box.Top(), 0);
                // The text engine keeps a last line that starts inside the frame.
                EXPECT_LT(box.Top(), (chunk.rect.bottom - chunk.rect.top) * kA4Height);
            }
    ExpectEveryCharacterOnce(flow);
}

}  // namespace
