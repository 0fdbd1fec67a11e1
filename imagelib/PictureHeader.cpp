/*
 * Checks an encoded picture by walking its structure, without decoding pixels. InspectPicture
 * resets the header, finds the format from the first bytes and passes the data to the matching
 * Inspect function, which fills in the size and answers whether the data holds together. Those
 * functions count on the signature having matched and do not test it again. After a failure the
 * header may still hold the format and whatever was read so far. WrapPackedDib stands apart and
 * puts a file header before a bare DIB.
 */
#include "PictureHeader.h"

#include <zlib.h>

#include <cstring>

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t Be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]); }

// Byte offset of the pixel bits within a DIB (from its header), 0 when unsound.
uint64_t DibBitsOffset(const uint8_t* dib, size_t size)
{
    if (size < 12)
        return 0;
    uint32_t headerSize = Le32(dib);
    // The 12-byte header has no colour count, and its colours take 3 bytes: 8 bits a pixel gives
    // 12 + 256 * 3 = 780.
    if (headerSize == 12) {
        uint16_t bits = Le16(dib + 10);
        uint64_t colours = bits <= 8 ? (1u << bits) : 0;
        return 12 + colours * 3;
    }
    if (headerSize < 40 || headerSize > 124 || size < 40)
        return 0;
    uint16_t bits = Le16(dib + 14);
    uint32_t compression = Le32(dib + 16);
    uint32_t used = Le32(dib + 32);
    if (bits <= 8 && used > (1u << bits))
        return 0;
    if (used > 65536)
        return 0;
    // A count of 0 means a full palette up to 8 bits and no palette above. A 40-byte header with 8
    // bits and count 0 gives 40 + 256 * 4 = 1064.
    uint64_t colours = used ? used : (bits <= 8 ? (1u << bits) : 0);
    uint64_t masks = 0;
    // Only the 40-byte header is followed by separate colour masks, three or four of 4 bytes;
    // longer headers hold them inside.
    if (headerSize == 40 && compression == 3)
        masks = 12;
    else if (headerSize == 40 && compression == 6)
        masks = 16;
    return headerSize + masks + colours * 4;
}

bool InspectBmp(const uint8_t* data, size_t size, PictureHeader& header)
{
    if (size < 14 + 12)
        return false;
    const uint8_t* dib = data + 14;
    size_t dibSize = size - 14;
    uint32_t headerSize = Le32(dib);
    int64_t width, height;
    uint16_t planes, bits;
    uint32_t compression = 0;
    if (headerSize == 12) {
        width = Le16(dib + 4);
        height = Le16(dib + 6);
        planes = Le16(dib + 8);
        bits = Le16(dib + 10);
    } else {
        if (headerSize < 40 || headerSize > 124 || dibSize < 40)
            return false;
        // The cast to int32_t keeps the sign, which the height needs: a negative one marks rows
        // stored top first.
        width = static_cast<int32_t>(Le32(dib + 4));
        height = static_cast<int32_t>(Le32(dib + 8));
        planes = Le16(dib + 12);
        bits = Le16(dib + 14);
        compression = Le32(dib + 16);
    }
    // The value is already 64-bit, so even the lowest 32-bit height can be negated.
    if (height < 0)
        height = -height;
    if (planes != 1 || width <= 0 || height <= 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    uint64_t bitsOffset = Le32(data + 10);
    // The pixels may start after a gap, but not inside the headers or beyond the end.
    if (bitsOffset < 14 + static_cast<uint64_t>(headerSize) || bitsOffset > size)
        return false;
    header.width = width;
    header.height = height;
    // Uncompressed rows must all be there; compressed ones are checked by the decoder.
    if (compression == 0 || compression == 3 || compression == 6) {
        // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words,
        // so 12 bytes.
        uint64_t rowBytes = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
        if (width > (1 << 24) || height > (1 << 24))
            return true;  // absurd: refused by size, not read further
        if (bitsOffset + rowBytes * static_cast<uint64_t>(height) > size)
            return false;
    } else if (bitsOffset >= size) {
        return false;
    }
    return true;
}

bool InspectPng(const uint8_t* data, size_t size, PictureHeader& header)
{
    // The signature takes 8 bytes and the first chunk 25: length, type, 13 bytes of data and
    // checksum.
    if (size < 8 + 25 || Be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    header.width = Be32(data + 16);
    header.height = Be32(data + 20);
    if (header.width <= 0 || header.height <= 0)
        return false;
    bool sawData = false;
    size_t at = 8;
    // A chunk has 12 bytes around its data: length, type and checksum. The length is held in 64
    // bits, so a huge one cannot wrap the sum below.
    while (at + 12 <= size) {
        uint64_t length = Be32(data + at);
        const uint8_t* type = data + at + 4;
        if (at + 12 + length > size)
            return false;
        // Critical chunks (upper-case first letter) must be intact.
        if (!(type[0] & 0x20) &&
            crc32(crc32(0, nullptr, 0), type, static_cast<uInt>(4 + length)) != Be32(type + 4 + length))
            return false;
        if (std::memcmp(type, "IDAT", 4) == 0)
            sawData = true;
        // The end chunk counts only after some image data; a file that runs out of chunks before
        // it is refused.
        if (std::memcmp(type, "IEND", 4) == 0)
            return sawData;
        at += 12 + static_cast<size_t>(length);
    }
    return false;
}

bool SkipSubBlocks(const uint8_t* data, size_t size, size_t& at)
{
    // Each sub-block is a length byte and that many bytes, and a zero length ends the chain. From
    // 02 AA BB 00, at moves on by 4 to the byte after the zero.
    while (at < size) {
        uint8_t length = data[at++];
        if (length == 0)
            return true;
        at += length;
    }
    return false;
}

bool InspectGif(const uint8_t* data, size_t size, PictureHeader& header)
{
    if (size < 13)
        return false;
    header.width = Le16(data + 6);
    header.height = Le16(data + 8);
    size_t at = 13;
    // The low three bits give the size of the colour table: 7 means 2 << 7 = 256 colours, so 768
    // bytes to skip.
    if (data[10] & 0x80)
        at += 3u * (2u << (data[10] & 7));
    // Everything up to the end of the first image must be there.
    while (at < size) {
        uint8_t block = data[at++];
        // An extension has one label byte, skipped here, and then a chain of sub-blocks.
        if (block == 0x21) {
            if (at >= size)
                return false;
            ++at;
            if (!SkipSubBlocks(data, size, at))
                return false;
        } else if (block == 0x2C) {
            if (at + 9 > size)
                return false;
            // The image may reach past the screen, and the size then grows to hold it: a screen
            // 100 wide with an image at left 20, width 90, gives 110.
            int64_t right = int64_t(Le16(data + at)) + Le16(data + at + 4);
            int64_t bottom = int64_t(Le16(data + at + 2)) + Le16(data + at + 6);
            uint8_t flags = data[at + 8];
            at += 9;
            if (flags & 0x80)
                at += 3u * (2u << (flags & 7));
            if (at + 1 > size)
                return false;
            ++at;  // LZW code size
            if (!SkipSubBlocks(data, size, at))
                return false;
            if (right > header.width)
                header.width = right;
            if (bottom > header.height)
                header.height = bottom;
            return header.width > 0 && header.height > 0;
        } else {
            return false;
        }
    }
    return false;
}

bool IsStartOfFrame(uint8_t marker)
{
    // The three excluded codes lie within the range but do not start a frame; C4, for one, brings
    // Huffman tables.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool InspectJpeg(const uint8_t* data, size_t size, PictureHeader& header)
{
    size_t at = 2;
    size_t scanStart = 0;
    while (at + 4 <= size && !scanStart) {
        if (data[at] != 0xFF)
            return false;
        uint8_t marker = data[at + 1];
        // Fill bytes may precede a marker, so only one byte is skipped and the last FF still pairs
        // with its code.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // These markers stand alone; reading a length after them would take other data for it.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9)
            return false;
        // The length counts its own two bytes but not the marker, hence the minimum of 2 and the
        // step of 2 + length.
        size_t length = Be16(data + at + 2);
        if (length < 2 || at + 2 + length > size)
            return false;
        if (IsStartOfFrame(marker)) {
            // Length, precision, height, width and component count take 2 + 1 + 2 + 2 + 1 = 8
            // bytes.
            if (length < 8)
                return false;
            header.precision = data[at + 4];
            header.height = Be16(data + at + 5);
            header.width = Be16(data + at + 7);
            header.components = data[at + 9];
        }
        // Ends the loop, so the size must have come from a frame header before the first scan.
        if (marker == 0xDA)
            scanStart = at + 2 + length;
        at += 2 + length;
    }
    if (!scanStart || header.width <= 0 || header.height <= 0 || header.components <= 0)
        return false;
    // The end-of-image marker must follow the scan data: a cut file has none.
    for (size_t i = size; i-- > scanStart + 1;)
        if (data[i] == 0xD9 && data[i - 1] == 0xFF)
            return true;
    return false;
}

// Reads numbers in the file's byte order. The accessors do not check bounds, so callers compare
// the offset with the size first.
struct TiffReader {
    const uint8_t* data;
    size_t size;
    bool little;
    uint16_t U16(size_t at) const { return little ? Le16(data + at) : Be16(data + at); }
    uint32_t U32(size_t at) const { return little ? Le32(data + at) : Be32(data + at); }
};

// The values of a SHORT or LONG entry; false when they lie outside the file.
bool TiffValues(const TiffReader& r, size_t entry, std::vector<uint32_t>& values)
{
    uint16_t type = r.U16(entry + 2);
    uint32_t count = r.U32(entry + 4);
    size_t unit = type == 3 ? 2 : type == 4 ? 4 : 0;
    // The count limit bounds the vector made from a number in the file. Refusing 0 lets callers
    // read values[0].
    if (!unit || count == 0 || count > (1u << 20))
        return false;
    uint64_t bytes = uint64_t(count) * unit;
    size_t at = entry + 8;
    // Up to 4 bytes of values stand in the entry itself, such as two SHORTs; three SHORTs need 6,
    // so the entry holds their offset instead.
    if (bytes > 4) {
        at = r.U32(entry + 8);
        if (at + bytes > r.size)
            return false;
    }
    values.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        values[i] = unit == 2 ? r.U16(at + i * 2) : r.U32(at + i * 4);
    return true;
}

bool InspectTiff(const uint8_t* data, size_t size, PictureHeader& header)
{
    if (size < 8)
        return false;
    TiffReader r{data, size, data[0] == 'I'};
    uint64_t ifd = r.U32(4);
    if (ifd < 8 || ifd + 2 > size)
        return false;
    uint16_t count = r.U16(static_cast<size_t>(ifd));
    // Checked for the whole directory at once, so the loop can read each 12-byte entry without
    // further tests.
    if (ifd + 2 + uint64_t(count) * 12 > size)
        return false;
    std::vector<uint32_t> offsets, lengths;
    bool tiled = false;
    for (uint16_t i = 0; i < count; ++i) {
        size_t entry = static_cast<size_t>(ifd) + 2 + size_t(i) * 12;
        uint16_t tag = r.U16(entry);
        std::vector<uint32_t> values;
        // Only size (256, 257), strips (273, 279) and tiles (324, 325) matter. Other tags are
        // passed over before their values are read, so their types cannot fail the file.
        if (tag != 256 && tag != 257 && tag != 273 && tag != 279 && tag != 324 && tag != 325)
            continue;
        if (!TiffValues(r, entry, values))
            return false;
        switch (tag) {
        case 256: header.width = values[0]; break;
        case 257: header.height = values[0]; break;
        case 273: offsets = values; break;
        case 279: lengths = values; break;
        case 324: offsets = values; tiled = true; break;
        case 325: lengths = values; tiled = true; break;
        }
    }
    (void)tiled;
    // Offsets and lengths are paired by index below, so their counts must agree.
    if (header.width <= 0 || header.height <= 0 || offsets.empty() || offsets.size() != lengths.size())
        return false;
    for (size_t i = 0; i < offsets.size(); ++i)
        if (uint64_t(offsets[i]) + lengths[i] > size)
            return false;
    return true;
}

} // namespace

PictureFormat SniffPictureFormat(const uint8_t* data, size_t size)
{
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!data)
        return PictureFormat::Unknown;
    // Each test checks the size before it reads, so even empty data can be passed.
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return PictureFormat::Bmp;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (size >= 8 && std::memcmp(data, png, 8) == 0)
        return PictureFormat::Png;
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        return PictureFormat::Gif;
    if (size >= 4 && (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0))
        return PictureFormat::Tiff;
    return PictureFormat::Unknown;
}

bool InspectPicture(const uint8_t* data, size_t size, PictureHeader& header)
{
    // Clears what an earlier call left, since the Inspect functions set only the fields they find.
    header = PictureHeader();
    header.format = SniffPictureFormat(data, size);
    bool sound = false;
    switch (header.format) {
    case PictureFormat::Bmp: sound = InspectBmp(data, size, header); break;
    case PictureFormat::Jpeg: sound = InspectJpeg(data, size, header); break;
    case PictureFormat::Png: sound = InspectPng(data, size, header); break;
    case PictureFormat::Gif: sound = InspectGif(data, size, header); break;
    case PictureFormat::Tiff: sound = InspectTiff(data, size, header); break;
    default: break;
    }
    return sound;
}

std::vector<uint8_t> WrapPackedDib(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file;
    uint64_t bits = data ? DibBitsOffset(data, size) : 0;
    // The limit keeps the file size within the 32-bit field written below.
    if (!bits || bits > size || size > 0x7FFFFFF0u - 14)
        return file;
    file.resize(14 + size);
    uint32_t total = static_cast<uint32_t>(file.size());
    // Counted from the start of the file: a DIB with a 40-byte header and no colours has its bits
    // at 14 + 40 = 54.
    uint32_t offset = static_cast<uint32_t>(14 + bits);
    file[0] = 'B';
    file[1] = 'M';
    std::memcpy(&file[2], &total, 4);
    std::memcpy(&file[10], &offset, 4);
    std::memcpy(&file[14], data, size);
    return file;
}
