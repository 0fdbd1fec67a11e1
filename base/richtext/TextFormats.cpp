/*
 * Reads and writes the run, paragraph and frame records of a rich text through one archive, and
 * answers layout questions about a single record. One Serialize method serves both directions: it
 * passes its fields in stored order to small helpers, which look at the archive's direction.
 * Reordering the calls therefore changes the format for reader and writer at once, and data
 * already stored would load wrongly. Font indices mean something only together with the table the
 * caller hands in.
 */
#include "base/richtext/TextFormats.h"

#include "base/io/BlockArchive.h"
#include "base/richtext/IndexDecoder.h"

#include <cstring>

namespace {

uint8_t ReadByteOrThrow(CQVBlockArchive& archive)
{
    // A failed read answers a negative number, hence the int: narrowed to a byte first, -1 would
    // look like 255.
    const int byte = archive.ReadByte();
    if (byte < 0)
        throw CQVArchiveException(0);
    return static_cast<uint8_t>(byte);
}

// Both directions of one byte field.
void SerializeByte(CQVBlockArchive& archive, uint8_t& value)
{
    if (archive.IsLoading())
        value = ReadByteOrThrow(archive);
    else
        archive.WriteByte(value);
}

void SerializeInt(CQVBlockArchive& archive, int32_t& value)
{
    if (archive.IsLoading())
        value = archive.ReadInt();
    else
        archive.WriteInt(value);
}

// Floats travel as their four raw bytes.
void SerializeFloat(CQVBlockArchive& archive, float& value)
{
    static_assert(sizeof(float) == 4);
    if (archive.IsLoading())
        archive.Read(&value, 4);
    else
        archive.Write(&value, 4);
}

void SerializeColor(CQVBlockArchive& archive, QVColor& color)
{
    // A colour that loads but cannot be held (CMYK inks out of range) is damage too.
    if (!color.Serialize(archive))
        throw CQVArchiveException(0);
}

}  // namespace

bool TextColorsEqual(const QVColor& a, const QVColor& b)
{
    if (a.kind != b.kind || a.kind > kColorCmyk)
        return false;
    return std::memcmp(a.value, b.value, sizeof a.value) == 0;
}

const TextCharFormat& TextCharFormat::Default()
{
    // Built on the first call and shared afterwards, so callers may compare its address as well as
    // its value.
    static const TextCharFormat format;
    return format;
}

bool TextCharFormat::Equals(const TextCharFormat& other) const
{
    return size == other.size && flags == other.flags && style == other.style && charset == other.charset &&
           font == other.font && spacing == other.spacing && position == other.position &&
           TextColorsEqual(color, other.color);
}

void TextCharFormat::SetFontByName(const wchar_t* faceName, CQVIndexDecoder* table)
{
    // Without a table the run gets -1, which the lookups below turn into the default entry.
    font = table ? table->AddName(faceName, false) : -1;
}

const wchar_t* TextCharFormat::GetFontName(const CQVIndexDecoder* table) const
{
    return table ? table->GetEntry(font).name : CQVIndexDecoder::GetDefaultEntry().name;
}

const IndexEntry& TextCharFormat::GetFontEntry(const CQVIndexDecoder* table) const
{
    return table ? table->GetFontEntry(font) : CQVIndexDecoder::GetDefaultEntry();
}

void TextCharFormat::Serialize(CQVBlockArchive& archive)
{
    // 28 bytes for one run: 4 length, 2 size, 3 single bytes, 4 font, 4 spacing, 1 position and 10
    // for the colour.
    SerializeInt(archive, length);
    if (archive.IsLoading()) {
        uint8_t bytes[2];
        archive.Read(bytes, 2);
        // Low byte first whatever the machine's own order: 300 travels as 44, 1 and comes back as
        // 44 + 256.
        size = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    } else {
        const uint8_t bytes[2] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8)};
        archive.Write(bytes, 2);
    }
    SerializeByte(archive, flags);
    SerializeByte(archive, style);
    SerializeByte(archive, charset);
    SerializeInt(archive, font);
    SerializeFloat(archive, spacing);
    SerializeByte(archive, position);
    SerializeColor(archive, color);
}

double TextParaFormat::GetAlignOffset(double available, double lineWidth) const
{
    double offset = 0;
    if (alignment == kAlignCentre)
        offset = (available - lineWidth) / 2;
    else if (alignment == kAlignRight)
        offset = available - lineWidth;
    // With 100 available, a line of 60 starts at 20 when centred and at 40 when right-aligned; a
    // line of 120 would give -10 or -20 and starts at 0 instead.
    return offset < 0 ? 0 : offset;
}

double TextParaFormat::GetLineHeight(double naturalHeight) const
{
    if (lineSpacing == 0 || lineSpacing == -100)
        return naturalHeight;
    // A spacing of -150 on a natural height of 20 gives 20 * -150 * -0.01 = 30.
    if (lineSpacing < 0)
        return naturalHeight * lineSpacing * -0.01;
    return lineSpacing;
}

void TextParaFormat::Serialize(CQVBlockArchive& archive)
{
    SerializeInt(archive, length);
    SerializeFloat(archive, leftIndent);
    SerializeFloat(archive, rightIndent);
    SerializeFloat(archive, firstLineIndent);
    SerializeFloat(archive, spaceBefore);
    SerializeFloat(archive, spaceAfter);
    SerializeFloat(archive, lineSpacing);
    SerializeByte(archive, alignment);
}

void TextFrameFormat::Serialize(CQVBlockArchive& archive)
{
    SerializeByte(archive, verticalAlign);
    for (int32_t& value : values)
        SerializeInt(archive, value);
    SerializeColor(archive, background);
}
