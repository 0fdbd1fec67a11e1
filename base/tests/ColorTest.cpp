/*
 * Pins down how a colour packs its kind and channels, and how each kind turns into an ARGB value
 * for drawing. Colours are built through the factory functions and compared with fixed numbers;
 * the last test sweeps the CMYK conversion on its own.
 */
#include "base/Color.h"

#include <gtest/gtest.h>

namespace {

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
    // Red goes into bits 8 to 15, green into 16 to 23 and blue into 24 to 31.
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
    // In the mixed CMYK case each channel is 255 less its ink and less black: 255 - 10 - 40 = 205,
    // then 195 and 185.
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
            // Ink and black together saturate: 200 and 100 give 0 instead of wrapping below zero.
            const uint32_t channel = ink + black >= 255 ? 0 : 255 - (ink + black);
            ASSERT_EQ((channel << 8) | (channel << 16) | (channel << 24), rgb) << ink << " " << black;
        }
    }
    // Each channel takes its own ink.
    EXPECT_EQ((255u << 8) | (155u << 16) | (0u << 24), CmykToRgb(0 | (100 << 8) | (255 << 16)));
}

}  // namespace
