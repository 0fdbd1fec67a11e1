/*
 * Converts the colour record between its stored kinds, the ARGB order used for drawing and
 * COLORREF, and moves it through block archives. The From functions set the kind and the four
 * value bytes, whose meaning depends on that kind; ToDrawArgb resolves it, and ToColorRef builds
 * on that result. Serialize has a stored form for each kind and loads into a copy, which replaces
 * the colour only at the end.
 */
#include "base/graphics/Color.h"

#include "base/io/BlockArchive.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// CMYK inks are stored as percentages: 100/255 out, 2.55 (one unit in the
// last place above) back in, so that every byte survives the round trip.
constexpr double kInkToPercent = 0.39215686274509803;
// Ink 255 goes out as 100 and comes back as 255.00000000000003, which the truncation in Serialize
// brings to 255.
constexpr double kPercentToInk = 2.5500000000000003;

uint8_t ReadByteOrThrow(CQVBlockArchive& archive)
{
    const int byte = archive.ReadByte();
    if (byte < 0)
        throw CQVArchiveException(0);
    return uint8_t(byte);
}

}  // namespace

uint32_t CmykToRgb(uint32_t cmyk)
{
    const int cyan = cmyk & 0xFF, magenta = (cmyk >> 8) & 0xFF;
    const int yellow = (cmyk >> 16) & 0xFF, black = (cmyk >> 24) & 0xFF;
    // Ink plus black can pass 255: cyan 200 with black 100 gives -45, held at 0.
    const uint32_t red = std::max(0, 255 - (cyan + black));
    const uint32_t green = std::max(0, 255 - (magenta + black));
    const uint32_t blue = std::max(0, 255 - (yellow + black));
    return (red << 8) | (green << 16) | (blue << 24);
}

QVColor QVColor::FromColorRef(COLORREF color)
{
    return FromRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

QVColor QVColor::FromRgb(uint8_t red, uint8_t green, uint8_t blue)
{
    QVColor c;
    c.kind = kColorRgb;
    c.value[1] = red;
    c.value[2] = green;
    c.value[3] = blue;
    return c;
}

QVColor QVColor::FromArgb(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
{
    QVColor c = FromRgb(red, green, blue);
    c.kind = kColorArgb;
    c.value[0] = alpha;
    return c;
}

QVColor QVColor::FromCmyk(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black)
{
    QVColor c;
    c.kind = kColorCmyk;
    c.value[0] = cyan;
    c.value[1] = magenta;
    c.value[2] = yellow;
    c.value[3] = black;
    return c;
}

QVColor QVColor::FromValue(uint32_t v)
{
    QVColor c;
    c.kind = kColorValue;
    c.SetValue(v);
    return c;
}

uint32_t QVColor::GetValue() const
{
    // The cast keeps a top byte of 128 or more from being shifted into the sign bit of an int.
    return value[0] | (value[1] << 8) | (value[2] << 16) | (uint32_t(value[3]) << 24);
}

void QVColor::SetValue(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        value[i] = uint8_t(v >> (8 * i));
}

uint32_t QVColor::ToDrawArgb() const
{
    uint32_t rgbBytes = GetValue();
    uint32_t alpha = 255;
    if (kind == kColorCmyk)
        rgbBytes = CmykToRgb(rgbBytes);
    else if (kind == kColorArgb)
        alpha = value[0];
    // Byte 0 of rgbBytes is left out, as alpha was settled above: RGB 10, 20, 30 arrives as
    // 0x1E140A00 and leaves as 0xFF0A141E.
    const uint32_t red = (rgbBytes >> 8) & 0xFF, green = (rgbBytes >> 16) & 0xFF, blue = rgbBytes >> 24;
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

COLORREF QVColor::ToColorRef() const
{
    const uint32_t argb = ToDrawArgb();
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

bool QVColor::Serialize(CQVBlockArchive& archive)
{
    if (!archive.IsLoading()) {
        const uint8_t head[4] = {kind, flag, zero[0], zero[1]};
        archive.Write(head, 4);
        archive.WriteByte(kind);
        archive.WriteByte(flag);
        if (kind == kColorValue) {
            archive.WriteInt(int32_t(GetValue()));
        } else if (kind == kColorRgb || kind == kColorArgb) {
            archive.Write(value, 4);
        } else if (kind == kColorCmyk) {
            for (uint8_t ink : value)
                archive.WriteDouble(ink * kInkToPercent);
        }
        return true;
    }

    QVColor loaded = *this;
    uint8_t head[4];
    // These four bytes only move the archive on; kind and flag are taken from the copies that
    // follow, in the order of the writes above.
    archive.Read(head, 4);
    loaded.kind = ReadByteOrThrow(archive);
    loaded.flag = ReadByteOrThrow(archive);
    loaded.zero[0] = loaded.zero[1] = 0;
    if (loaded.kind == kColorValue) {
        loaded.SetValue(uint32_t(archive.ReadInt()));
    } else if (loaded.kind == kColorRgb || loaded.kind == kColorArgb) {
        archive.Read(loaded.value, 4);
    } else if (loaded.kind == kColorCmyk) {
        for (uint8_t& ink : loaded.value) {
            const double scaled = std::trunc(archive.ReadDouble() * kPercentToInk);
            // The test comes after truncation, so 255.9 passes as 255 while 256 fails. On failure
            // the colour is unchanged, but the archive has already moved past the bytes read so
            // far.
            if (!(scaled >= 0 && scaled <= 255))  // also refuses NaN
                return false;
            ink = uint8_t(scaled);
        }
    }
    *this = loaded;
    return true;
}
