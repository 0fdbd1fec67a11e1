// Drawing a text into a bitmap with real fonts, and the text object's archive form.
#include "TextLayoutFixtures.h"

#include "base/graphics/BitmapHolder.h"
#include "base/io/BlockArchive.h"
#include "base/graphics/GdiPlusDraw.h"
#include "base/textlayout/TextViewMapping.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Draws into a bitmap of its own and judges the result by counting pixels with a non-zero alpha.
// This relies on the new bitmap starting out fully transparent.
class TextDrawTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override
    {
        // The bitmap has to exist before the drawing object is built on it; ConstructOnBitmap
        // reports success as 0.
        ASSERT_TRUE(bitmap_.Create(kWidth, kHeight, PixelFormat32bppARGB));
        ASSERT_EQ(0, draw_.ConstructOnBitmap(bitmap_));
        // One pixel per tenth of a millimetre.
        draw_.SetFixedDpi(true);
        draw_.SetDpiValue(254);
        const std::wstring chars = L"Quillet draws every word of its note\tinside the frame it was given.";
        text_.SetText(chars.c_str(), static_cast<int>(chars.size()));
        // The frame is 300 wide and 220 high and leaves a margin on all four sides of the 400 by
        // 300 bitmap, so that ink straying outside it can be seen.
        text_.SetFrameRect(40, 40, 340, 260);
    }

    bool Inked(int x, int y) const
    {
        Gdiplus::Color color;
        bitmap_.GetBitmap()->GetPixel(x, y, &color);
        // Even a faint anti-aliased edge counts as ink, which is why the tests widen their
        // rectangles by a pixel.
        return color.GetA() != 0;
    }
    // Inked pixels inside and outside the device rectangle [left, right) x [top, bottom).
    void CountInk(int left, int top, int right, int bottom, int& inside, int& outside) const
    {
        // The conditional below picks one of the two counters by reference, so both must be zeroed
        // first.
        inside = outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Inked(x, y))
                    (x >= left && x < right && y >= top && y < bottom ? inside : outside)++;
    }

    CQVBitmapHolder bitmap_;
    // Members are destroyed in reverse order, so the surface goes before the bitmap it draws on.
    CQVGdiPlusDraw draw_;  // draws into bitmap_, declared after it
    CQVTextObject text_;
};

TEST_F(TextDrawTest, MarksPixelsInsideTheFrameOnly)
{
    const TextViewMapping mapping(&draw_, 15, 10);
    ASSERT_DOUBLE_EQ(1, mapping.scale);
    ASSERT_TRUE(text_.Draw(mapping, nullptr));
    ASSERT_GE(text_.GetLines().GetCount(), 2);
    // 220 is the frame's height, 260 - 40. Lines running past it would leave ink outside the
    // rectangle for a reason this test is not about.
    ASSERT_LE(text_.GetLines().Last().Bottom(), 220);
    int inside = 0, outside = 0;
    // The frame at (40, 40)-(340, 260) moved by the offset, a pixel of anti-aliasing around it.
    CountInk(40 + 15 - 1, 40 + 10 - 1, 340 + 15 + 1, 260 + 10 + 1, inside, outside);
    EXPECT_EQ(0, outside);
    EXPECT_GT(inside, 500);
    // Every line is drawn: ink on the last line's rows too.
    const TextLineRecord& last = text_.GetLines().Last();
    int lastLineInk = 0;
    // Line positions count from the frame's top, which lies at device row 40 + 10 = 50.
    for (int y = 50 + int(last.y); y < 50 + int(last.Bottom()); ++y)
        for (int x = 0; x < kWidth; ++x)
            lastLineInk += Inked(x, y) ? 1 : 0;
    EXPECT_GT(lastLineInk, 50);
}

TEST_F(TextDrawTest, ClipStopsBelowItsBottom)
{
    const TextViewMapping mapping(&draw_, 0, 0);
    // The clip is computed from the first line, so the lines must exist before Draw would lay them
    // out.
    text_.EnsureLayout();
    const double firstBottom = text_.GetLines()[0].Bottom();
    // The clip ends 5 units above the first line's bottom. Line positions are relative to the
    // frame, hence the added 40.
    const DoubleRect clip{40, 40, 340, 40 + firstBottom - 5};
    ASSERT_TRUE(text_.Draw(mapping, &clip));
    int inside = 0, outside = 0;
    // The counted area reaches to the first line's full bottom: a line that the clip cuts may be
    // drawn whole, but ink from the second line would count as outside.
    CountInk(39, 39, 341, int(40 + firstBottom) + 1, inside, outside);
    EXPECT_EQ(0, outside);
    EXPECT_GT(inside, 100);
}

TEST_F(TextDrawTest, NothingToDraw)
{
    EXPECT_FALSE(text_.Draw(TextViewMapping(), nullptr));
    CQVTextObject empty;
    EXPECT_FALSE(empty.Draw(TextViewMapping(&draw_, 0, 0), nullptr));
}

TEST(TextViewMappingTest, RoundsHalfAwayFromZero)
{
    TextViewMapping mapping;
    mapping.scale = 0.5;
    mapping.offsetX = 3;
    mapping.offsetY = -2;
    EXPECT_EQ(3 + 2, mapping.ToDeviceX(3));    // 1.5 rounds up
    EXPECT_EQ(3 - 2, mapping.ToDeviceX(-3));   // -1.5 rounds down
    // 2.9 * 0.5 = 1.45, which rounds to 1; the offset is added after rounding, giving -1.
    EXPECT_EQ(-2 + 1, mapping.ToDeviceY(2.9));
    // The way back subtracts the offset before dividing: (8 - 3) / 0.5 = 10, and below (-4 + 2) /
    // 0.5 = -4.
    EXPECT_DOUBLE_EQ(10, mapping.FromDeviceX(8));
    EXPECT_DOUBLE_EQ(-4, mapping.FromDeviceY(-4));
}

// Returns the archive form of a text as bytes. Serialize follows the direction the archive was
// opened with, so the same call that stores here loads in the tests below.
std::vector<char> Store(CQVTextObject& text)
{
    CQVBlockArchive archive;
    archive.ConstructOnMemory(nullptr, 0, CQVBlockArchive::kStoring);
    text.Serialize(archive);
    void* block = nullptr;
    int length = 0;
    EXPECT_TRUE(archive.DetachBuffer(block, length));
    const char* bytes = static_cast<const char*>(block);
    return std::vector<char>(bytes, bytes + length);
}

TEST(TextObjectArchive, StoresTheFrameAfterTheText)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    SetUpText(text, measurer, L"abc\ndef", 120, 80);
    // Fractional edges would show a frame that was stored as whole numbers.
    text.SetFrameRect(1.5, 2.5, 121.5, 82.5);
    SetSize(text, 1, 2, 20);
    std::vector<char> bytes = Store(text);

    CQVTextObject loaded;
    loaded.SetMeasurer(&measurer);
    // Makes the target's layout valid before the load, so that finding it invalid afterwards
    // proves that the load discarded it.
    loaded.EnsureLayout();
    CQVBlockArchive archive;
    archive.ConstructOnMemory(bytes.data(), static_cast<int>(bytes.size()), CQVBlockArchive::kLoading);
    ASSERT_TRUE(loaded.Serialize(archive));
    EXPECT_EQ(L"abc\ndef", loaded.GetTextRange(0, -1));
    int runIndex = 0, runEnd = 0;
    EXPECT_EQ(20, loaded.GetCharFormatAt(1, runIndex, runEnd).size);
    EXPECT_DOUBLE_EQ(1.5, loaded.GetFrameRect().left);
    EXPECT_DOUBLE_EQ(82.5, loaded.GetFrameRect().bottom);
    EXPECT_FALSE(loaded.IsLayoutValid());
    loaded.EnsureLayout();
    EXPECT_EQ(2, loaded.GetLines().GetCount());
}

TEST(TextObjectArchive, TruncatedBlockChangesNothing)
{
    FixedMeasurer measurer;
    CQVTextObject text;
    SetUpText(text, measurer, L"abc", 120, 80);
    const std::vector<char> bytes = Store(text);
    // The frame is stored last, so the first two cuts leave the text data whole and damage the
    // frame; the third falls earlier. A load that took over the text before it had read the frame
    // would fail the first two.
    for (size_t cut : {bytes.size() - 1, bytes.size() - 8, bytes.size() / 2}) {
        std::vector<char> damaged(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        CQVTextObject target;
        // A different text and frame size for the target, so that a partly applied load is
        // noticed.
        SetUpText(target, measurer, L"keep me", 55, 66);
        CQVBlockArchive archive;
        archive.ConstructOnMemory(damaged.data(), static_cast<int>(damaged.size()), CQVBlockArchive::kLoading);
        EXPECT_THROW(target.Serialize(archive), CQVArchiveException) << "cut at " << cut;
        EXPECT_EQ(L"keep me", target.GetTextRange(0, -1));
        EXPECT_DOUBLE_EQ(55, target.GetFrameRect().right);
        EXPECT_DOUBLE_EQ(66, target.GetFrameRect().bottom);
    }
}

}  // namespace
