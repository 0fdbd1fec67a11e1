// Random edits with a fixed seed. Every operation must keep the run lengths
// adding up to the text length; with a per-character reference the formats
// must also land on the characters the rules say.
#include "TextFixtures.h"

#include "base/io/BlockArchive.h"
#include "base/richtext/FontSizes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

::testing::AssertionResult RunsCoverText(const CQVTextData& text)
{
    // An empty list passes because a text may hold no runs until its first format. Negative
    // lengths are refused before the totals are compared, since they could cancel out: 5 and -2
    // would seem to cover a text of 3.
    auto check = [&](const std::vector<int>& lengths, const char* kind) -> ::testing::AssertionResult {
        if (lengths.empty())
            return ::testing::AssertionSuccess();
        long total = 0;
        for (int length : lengths) {
            if (length < 0)
                return ::testing::AssertionFailure() << kind << " run of length " << length;
            total += length;
        }
        if (total != text.GetLength())
            return ::testing::AssertionFailure() << kind << " runs add up to " << total << ", text is "
                                                 << text.GetLength();
        return ::testing::AssertionSuccess();
    };
    auto chars = check(CharLengths(text), "character");
    if (!chars)
        return chars;
    return check(ParaLengths(text), "paragraph");
}

// What each character should carry: size and style, alignment.
struct CharMark {
    int size = 10;
    uint8_t style = 0;
    uint8_t align = 0;
};

// One generator feeds all draws, so an added or moved Pick changes the edits after it. The C++
// standard fixes the output of mt19937 but not that of uniform_int_distribution, so the same seed
// can give other edits with another standard library.
class RandomEditor {
public:
    explicit RandomEditor(uint32_t seed) : random_(seed) {}

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::wstring Chars(int count)
    {
        // About one character in six is a line feed, so paragraph boundaries keep coming up.
        std::wstring out;
        for (int i = 0; i < count; ++i)
            out += Pick(0, 5) == 0 ? L'\n' : static_cast<wchar_t>(L'a' + Pick(0, 25));
        return out;
    }

private:
    std::mt19937 random_;
};

// The formats of the text, character by character.
std::vector<CharMark> MarksOf(const CQVTextData& text)
{
    // Goes by position and not by run, so texts with the same formats give the same list however
    // their runs are cut.
    std::vector<CharMark> marks;
    for (int i = 0; i < text.GetLength(); ++i) {
        int index = 0, end = 0;
        const TextCharFormat& run = text.GetCharFormatAt(i, index, end);
        int paraIndex = 0, paraEnd = 0;
        marks.push_back({run.size, run.style, text.GetParaFormatAt(i, paraIndex, paraEnd).alignment});
    }
    return marks;
}

// Puts the loaded copy back in place of the original, so later edits work on what survived
// storing. The block is freed last, after loading has read it.
void StoreAndLoad(CQVTextData& text)
{
    CQVBlockArchive out;
    out.ConstructOnMemory(nullptr, 0, CQVBlockArchive::kStoring);
    text.Serialize(out);
    int length = 0;
    void* block = out.TakeBuffer(length);
    CQVBlockArchive in;
    in.ConstructOnMemory(block, length, CQVBlockArchive::kLoading);
    CQVTextData loaded;
    EXPECT_TRUE(loaded.Serialize(in));
    text.Assign(loaded);
    free(block);
}

}  // namespace

TEST(TextDataRandom, EveryOperationKeepsRunsCoveringTheText)
{
    RandomEditor editor(20261214);
    // Starts empty and without runs, so early steps also cover edits on a text that has no format
    // yet.
    RecordingText text;
    text.keepRemoved = true;  // runs taken by the hook must not disturb the rest
    for (int step = 0; step < 4000; ++step) {
        const int length = text.GetLength();
        // Positions may lie outside the text and in the wrong order. Format changes get them
        // nearly raw; replacements get them ordered and clamped: with length 5, a start of 6 and
        // an end of -2 become 0 and 5.
        const int start = editor.Pick(-2, length + 1);
        const int end = editor.Pick(-2, length + 1);
        const int low = std::clamp(std::min(start, end), 0, length);
        const int high = std::clamp(std::max(start, end), 0, length);
        switch (editor.Pick(0, 9)) {
        case 0:
        case 1:
        case 2: {
            const std::wstring chars = editor.Chars(editor.Pick(0, 6));
            text.ReplaceRange(chars.c_str(), static_cast<int>(chars.size()), low, editor.Pick(0, 5) == 0 ? -1 : high);
            break;
        }
        case 3: {
            const std::wstring chars = editor.Chars(editor.Pick(0, 12));
            text.SetText(chars.c_str(), static_cast<int>(chars.size()));
            break;
        }
        case 4:
        case 5: {
            TextCharFormatChange change;
            change.start = start;
            change.end = end < start ? start : end;
            // Style bits, the whole style byte, a size and a step may be asked for together. Only
            // run coverage is checked, so this test need not know which one wins.
            change.mask = static_cast<uint32_t>(editor.Pick(0, 0xFF)) | (editor.Pick(0, 1) ? uint32_t(kCharMaskSize) : 0u) |
                          (editor.Pick(0, 1) ? uint32_t(kCharMaskStepSize) : 0u) | (editor.Pick(0, 1) ? uint32_t(kCharMaskWholeStyle) : 0u);
            change.style = static_cast<uint8_t>(editor.Pick(0, 0x3F));
            change.size = static_cast<int16_t>(editor.Pick(4, 80));
            change.grow = static_cast<uint8_t>(editor.Pick(0, 1));
            text.ApplyCharFormat(change);
            break;
        }
        case 6:
        case 7: {
            TextParaFormatChange change;
            change.start = start;
            change.end = end < start ? start : end;
            change.mask = static_cast<uint32_t>(editor.Pick(0, 0x7F));
            change.alignment = static_cast<uint8_t>(editor.Pick(0, 2));
            change.leftIndent = static_cast<float>(editor.Pick(0, 3));
            text.ApplyParaFormat(change);
            break;
        }
        case 8:
            text.Normalize();
            break;
        case 9:
            StoreAndLoad(text);
            break;
        }
        // Stops at the first bad step, before the damage spreads; the step number tells how far to
        // replay the seed.
        ASSERT_TRUE(RunsCoverText(text)) << "after step " << step;
        text.calls.clear();
    }
}

// Keeps one mark per character beside the text, applies each edit to both and compares them. Where
// runs are cut does not matter; a format that lands one character off does.
TEST(TextDataRandom, FormatsFollowTheirCharacters)
{
    RandomEditor editor(4242);
    CQVTextData text;
    std::vector<CharMark> reference;
    CharMark emptyMark;  // what an empty text hands to the next character typed
    for (int step = 0; step < 3000; ++step) {
        const int length = text.GetLength();
        int low = editor.Pick(0, length);
        int high = editor.Pick(low, length);
        switch (editor.Pick(0, 5)) {
        case 0:
        case 1:
        case 2: {
            const std::wstring chars = editor.Chars(editor.Pick(0, 5));
            const int count = static_cast<int>(chars.size());
            if (low == high && count == 0)
                break;
            // Inserted text takes the character format of the first replaced
            // character, or of the one before a pure insertion; the paragraph
            // format of the character at the start, or of the last one at the end.
            CharMark mark = emptyMark;
            // With 4 characters, an insertion at 2 takes size and style from character 1 and
            // alignment from character 2. At 4 both come from character 3, at 0 both from
            // character 0.
            if (length > 0) {
                const int charSource = low < high || low == 0 ? low : low - 1;
                const int paraSource = low < length ? low : length - 1;
                mark = reference[static_cast<size_t>(std::min(charSource, length - 1))];
                mark.align = reference[static_cast<size_t>(paraSource)].align;
            }
            // Read before the erase below removes that character. Replacing everything is the one
            // way this text becomes empty, so the mark is current whenever length is 0.
            if (low == 0 && high == length && length > 0)
                emptyMark = reference[0];
            reference.erase(reference.begin() + low, reference.begin() + high);
            reference.insert(reference.begin() + low, static_cast<size_t>(count), mark);
            text.ReplaceRange(chars.c_str(), count, low, high);
            break;
        }
        case 3: {
            if (low == high && length > 0)
                break;  // a caret format lives in an empty run: not followed here
            TextCharFormatChange change;
            change.start = low;
            change.end = high;
            change.mask = kCharMaskSize | static_cast<uint32_t>(editor.Pick(0, 0x3F));
            change.style = static_cast<uint8_t>(editor.Pick(0, 0x3F));
            change.size = static_cast<int16_t>(editor.Pick(6, 40));
            // Swaps the size for a step, so just one of the two is in the mask and the reference
            // need not rank them.
            if (editor.Pick(0, 1))
                change.mask = (change.mask & ~kCharMaskSize) | kCharMaskStepSize;
            change.grow = static_cast<uint8_t>(editor.Pick(0, 1));
            // Bits in the mask come from the change, the others stay: style 0x05, mask 0x03 and
            // new style 0x02 give 0x04 | 0x02 = 0x06.
            auto apply = [&](CharMark& mark) {
                const uint8_t bits = static_cast<uint8_t>(change.mask & 0xFF);
                mark.style = static_cast<uint8_t>((mark.style & ~bits) | (change.style & bits));
                // Steps go through the FontSizes functions, so this checks which characters are
                // stepped, not the sizes themselves.
                if (change.mask & kCharMaskSize)
                    mark.size = change.size;
                else
                    mark.size = change.grow ? GetNextFontSize(mark.size) : GetPrevFontSize(mark.size);
            };
            for (int i = low; i < high; ++i)
                apply(reference[static_cast<size_t>(i)]);
            // An empty text has no character to mark, yet the format must reach whatever is typed
            // next.
            if (length == 0)
                apply(emptyMark);
            text.ApplyCharFormat(change);
            break;
        }
        // The widened copy serves the reference alone; the change gets low and high as drawn, so
        // ApplyParaFormat has to widen them itself.
        case 4: {
            int from = low, to = high;
            text.ExtendToParagraphs(from, to);
            if (from == to && length > 0)
                break;  // the empty paragraph after a final line feed: not followed here
            TextParaFormatChange change;
            change.start = low;
            change.end = high;
            change.mask = kParaMaskAlign;
            change.alignment = static_cast<uint8_t>(editor.Pick(0, 2));
            for (int i = from; i < to; ++i)
                reference[static_cast<size_t>(i)].align = change.alignment;
            if (length == 0)
                emptyMark.align = change.alignment;
            text.ApplyParaFormat(change);
            break;
        }
        case 5:
            // The reference stays untouched, because merging runs must not change the format of a
            // character.
            text.Normalize();
            break;
        }
        // Comes first because the look-ups by position in MarksOf rest on runs that cover the
        // text.
        ASSERT_TRUE(RunsCoverText(text)) << "after step " << step;
        const std::vector<CharMark> marks = MarksOf(text);
        ASSERT_EQ(marks.size(), reference.size()) << "after step " << step;
        for (size_t i = 0; i < marks.size(); ++i) {
            ASSERT_EQ(marks[i].size, reference[i].size) << "character " << i << " after step " << step;
            ASSERT_EQ(marks[i].style, reference[i].style) << "character " << i << " after step " << step;
            ASSERT_EQ(marks[i].align, reference[i].align) << "character " << i << " after step " << step;
        }
    }
}
