/*
 * Checks how a colour is packed, converted for drawing and written to an archive. The archive
 * tests go through Store and Load, which run the same Serialize on a memory archive in storing or
 * loading mode, so exact bytes can be compared, cut short or patched. A load that fails, by
 * exception or by returning false, must leave the colour as it was.
 */
#include "base/graphics/Color.h"

#include "base/io/BlockArchive.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The archive starts without a buffer and makes its own. TakeBuffer hands that block to the
// caller, who releases it with free once the bytes are copied.
Bytes Store(QVColor color)
{
    CQVBlockArchive archive;
    archive.ConstructOnMemory(nullptr, 0, CQVBlockArchive::kStoring);
    EXPECT_TRUE(color.Serialize(archive));
    int length = 0;
    void* block = archive.TakeBuffer(length);
    Bytes bytes(static_cast<unsigned char*>(block), static_cast<unsigned char*>(block) + length);
    std::free(block);
    return bytes;
}

// The load result; color keeps what Serialize left in it.
bool Load(Bytes bytes, QVColor& color)
{
    CQVBlockArchive archive;
    archive.ConstructOnMemory(bytes.data(), int(bytes.size()), CQVBlockArchive::kLoading);
    return color.Serialize(archive);
}

// Copied bytewise because the doubles sit at offsets such as 6 and 14, which are not aligned for a
// double.
double DoubleAt(const Bytes& bytes, size_t offset)
{
    double value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST(ColorTest, NewColourIsOpaqueBlackRgb)
{
    const QVColor c;
    EXPECT_EQ(kColorRgb, c.kind);
    EXPECT_EQ(0, c.flag);
    EXPECT_EQ(0u, c.GetValue());
    EXPECT_EQ(0xFF000000u, c.ToDrawArgb());
}

TEST(ColorTest, WindowsColourBecomesRgbWithZeroFirstByte)
{
    const QVColor c = QVColor::FromColorRef(RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(kColorRgb, c.kind);
    // Red is in byte 1, green in byte 2 and blue in byte 3, counted from the lowest; byte 0 is
    // left for alpha and is zero here.
    EXPECT_EQ(0x56341200u, c.GetValue());
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), c.ToColorRef());
}

TEST(ColorTest, AssignCopiesEveryField)
{
    QVColor source = QVColor::FromCmyk(1, 2, 3, 4);
    source.flag = 1;
    QVColor target = QVColor::FromRgb(9, 9, 9);
    target.Assign(source);
    EXPECT_EQ(source, target);
}

TEST(ColorTest, DrawColourByKind)
{
    // CMYK channels are 255 minus ink minus black: inks 10, 20, 30 with black 40 give 205, 195 and
    // 185. An alpha of 0 is kept, not taken for a missing one.
    const struct { QVColor color; uint32_t argb; } cases[] = {
        {QVColor::FromRgb(0x10, 0x20, 0x30), 0xFF102030},
        {QVColor::FromArgb(128, 0x10, 0x20, 0x30), 0x80102030},
        {QVColor::FromArgb(0, 0xFF, 0xFF, 0xFF), 0x00FFFFFF},
        {QVColor::FromCmyk(255, 0, 0, 0), 0xFF00FFFF},
        {QVColor::FromCmyk(0, 0, 0, 255), 0xFF000000},
        {QVColor::FromCmyk(10, 20, 30, 40), 0xFF000000 | (205u << 16) | (195u << 8) | 185u},
        {QVColor::FromValue(0xAA102030), 0xFF2010AA},  // bytes 1 to 3, opaque
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.argb, c.color.ToDrawArgb()) << std::hex << c.color.GetValue();
}

TEST(ColorTest, CmykToRgbForEveryInkAndBlack)
{
    for (int ink = 0; ink < 256; ++ink) {
        for (int black = 0; black < 256; black += 5) {
            const uint32_t rgb = CmykToRgb(ink | (ink << 8) | (ink << 16) | (uint32_t(black) << 24));
            // Ink and black add up and are cut off at 255, so the channel stops at 0 and never
            // wraps round: 200 and 100 give 0, 100 and 50 give 105.
            const uint32_t channel = ink + black >= 255 ? 0 : 255 - (ink + black);
            ASSERT_EQ((channel << 8) | (channel << 16) | (channel << 24), rgb) << ink << " " << black;
        }
    }
    // Each channel takes its own ink.
    EXPECT_EQ((255u << 8) | (155u << 16) | (0u << 24), CmykToRgb(0 | (100 << 8) | (255 << 16)));
}

// Pins the exact bytes. Kind and flag come first, padded to four bytes, then once more as single
// bytes, and the four bytes of the value follow, lowest first. An unknown kind is stored as those
// six leading bytes alone.
TEST(ColorArchiveTest, StoredFormByKind)
{
    QVColor value = QVColor::FromValue(0x11223344);
    value.flag = 1;
    QVColor argb = QVColor::FromArgb(0x80, 0x10, 0x20, 0x30);
    QVColor unknown;
    unknown.kind = 9;
    const struct { QVColor color; Bytes bytes; } cases[] = {
        {value, {0, 1, 0, 0, 0, 1, 0x44, 0x33, 0x22, 0x11}},
        {QVColor::FromRgb(0x10, 0x20, 0x30), {1, 0, 0, 0, 1, 0, 0, 0x10, 0x20, 0x30}},
        {argb, {2, 0, 0, 0, 2, 0, 0x80, 0x10, 0x20, 0x30}},
        {unknown, {9, 0, 0, 0, 9, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes, Store(c.color)) << int(c.color.kind);
}

TEST(ColorArchiveTest, CmykInksAreStoredAsPercentages)
{
    // Ink 51 is a fifth of 255 and so 20 percent, while ink 1 is 100/255, about 0.39. Four doubles
    // after the six leading bytes start at offsets 6, 14, 22 and 30.
    const Bytes bytes = Store(QVColor::FromCmyk(255, 0, 51, 1));
    ASSERT_EQ(6u + 4 * 8, bytes.size());
    EXPECT_EQ((Bytes{3, 0, 0, 0, 3, 0}), Bytes(bytes.begin(), bytes.begin() + 6));
    EXPECT_NEAR(100.0, DoubleAt(bytes, 6), 100.0 * 1e-15);
    EXPECT_EQ(0.0, DoubleAt(bytes, 14));
    EXPECT_NEAR(20.0, DoubleAt(bytes, 22), 1e-12);
    EXPECT_NEAR(100.0 / 255, DoubleAt(bytes, 30), 1e-15);
}

TEST(ColorArchiveTest, EveryKindRoundTrips)
{
    QVColor flagged = QVColor::FromRgb(1, 2, 3);
    flagged.flag = 1;
    const QVColor colors[] = {
        QVColor(), flagged, QVColor::FromValue(0xDEADBEEF), QVColor::FromArgb(128, 255, 0, 7),
        QVColor::FromArgb(0, 0, 0, 0), QVColor::FromCmyk(255, 128, 1, 0),
    };
    for (const QVColor& color : colors) {
        // Starts from a colour unlike any in the list, so a field that loading forgets to set is
        // noticed.
        QVColor loaded = QVColor::FromRgb(99, 99, 99);
        ASSERT_TRUE(Load(Store(color), loaded));
        EXPECT_EQ(color, loaded) << int(color.kind);
    }
}

TEST(ColorArchiveTest, EveryCmykInkSurvivesItsDoubles)
{
    // An ink passes through a percentage and back. One that returned slightly below its whole
    // number would lose a step when truncated, so all 256 values are tried.
    for (int ink = 0; ink < 256; ++ink) {
        const QVColor color = QVColor::FromCmyk(uint8_t(ink), uint8_t(255 - ink), uint8_t(ink), uint8_t(ink / 2));
        QVColor loaded;
        ASSERT_TRUE(Load(Store(color), loaded));
        ASSERT_EQ(color, loaded) << ink;
    }
}

TEST(ColorArchiveTest, FileRoundTrip)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"colours.bin");
    QVColor cmyk = QVColor::FromCmyk(10, 20, 30, 40);
    cmyk.flag = 1;
    const QVColor argb = QVColor::FromArgb(64, 1, 2, 3);
    {
        // The scope ends the storing archive, closed explicitly, before the same file is opened
        // for loading.
        CQVBlockArchive archive;
        archive.ConstructOnFile(path.c_str(), CQVBlockArchive::kStoring);
        ASSERT_TRUE(archive.IsOpen());
        ASSERT_TRUE(archive.BeginBlock(7));
        ASSERT_TRUE(cmyk.Serialize(archive));
        // Serialize also loads and therefore is not const, so the constant colour goes in as a
        // temporary copy.
        ASSERT_TRUE(QVColor(argb).Serialize(archive));
        archive.EndBlock();
        archive.Close();
    }
    CQVBlockArchive archive;
    archive.ConstructOnFile(path.c_str(), CQVBlockArchive::kLoading);
    ASSERT_TRUE(archive.IsOpen());
    ASSERT_TRUE(archive.BeginBlock(7));
    QVColor first, second;
    ASSERT_TRUE(first.Serialize(archive));
    ASSERT_TRUE(second.Serialize(archive));
    archive.EndBlock();
    EXPECT_EQ(cmyk, first);
    EXPECT_EQ(argb, second);
}

TEST(ColorArchiveTest, TruncatedColourRaisesReadErrorAndKeepsTheColour)
{
    const Bytes whole = Store(QVColor::FromCmyk(1, 2, 3, 4));
    const QVColor before = QVColor::FromRgb(5, 6, 7);
    // The cuts fall before anything, inside the first four bytes, after them, between the second
    // kind and flag, before the inks, and one byte short of the last ink. In the last case three
    // inks were already readable, and the colour still must not change.
    for (size_t cut : {size_t(0), size_t(3), size_t(4), size_t(5), size_t(6), whole.size() - 1}) {
        QVColor color = before;
        EXPECT_THROW(Load(Bytes(whole.begin(), whole.begin() + cut), color), CQVArchiveException) << cut;
        EXPECT_EQ(before, color) << cut;
    }
}

TEST(ColorArchiveTest, CmykInkOutOfRangeIsRefused)
{
    const QVColor before = QVColor::FromRgb(5, 6, 7);
    // The patched double at offset 14 is the second ink. 100.4 percent is 256.02 of 255 and
    // truncates to 256, just too large; 1e300 and NaN have no usable integer value at all. The
    // data is complete here, so Load returns false and does not throw.
    for (double percent : {-1.0, 100.4, 1e300, std::nan("")}) {
        Bytes bytes = Store(QVColor::FromCmyk(0, 0, 0, 0));
        std::memcpy(bytes.data() + 14, &percent, sizeof percent);
        QVColor color = before;
        EXPECT_FALSE(Load(bytes, color)) << percent;
        EXPECT_EQ(before, color);
    }
    // Just below zero still truncates to ink 0.
    Bytes bytes = Store(QVColor::FromCmyk(0, 0, 0, 0));
    // -0.1 percent is -0.255 of an ink step, which truncates to 0, whereas the -1.0 above gives
    // -2.55 and is refused.
    const double almostZero = -0.1;
    std::memcpy(bytes.data() + 14, &almostZero, sizeof almostZero);
    QVColor color;
    EXPECT_TRUE(Load(bytes, color));
    EXPECT_EQ(QVColor::FromCmyk(0, 0, 0, 0), color);
}

}  // namespace
