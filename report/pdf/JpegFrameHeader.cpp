/*
 * Walks the marker segments of a JPEG from the start-of-image marker and skips each by its length
 * field until a frame header turns up. Each read is covered by an earlier check against size, so a
 * truncated file ends in false. The info fields are set only once a frame header is found.
 */
#include "JpegFrameHeader.h"

namespace {

bool IsStartOfFrame(uint8_t marker)
{
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsStandalone(uint8_t marker)
{
    // These markers have no length field, so the walk must not read one after them.
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

} // namespace

bool ReadJpegFrameHeader(const uint8_t* bytes, size_t size, JpegFrameInfo& info)
{
    if (!bytes || size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
        return false;
    size_t at = 2;
    while (at + 1 < size) {
        if (bytes[at] != 0xFF)
            return false;
        uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (IsStandalone(marker))
            continue;
        if (marker == 0xD9 || marker == 0xDA) // end of image or start of scan: no frame seen
            return false;
        if (at + 2 > size)
            return false;
        // The length is big-endian and includes its own two bytes, which makes 2 the smallest
        // valid value.
        size_t length = (size_t(bytes[at]) << 8) | bytes[at + 1];
        if (length < 2 || at + length > size)
            return false;
        if (IsStartOfFrame(marker)) {
            // Two length bytes, one of precision, two each for height and width and one component
            // count make 8.
            if (length < 8)
                return false;
            info.height = (bytes[at + 3] << 8) | bytes[at + 4];
            info.width = (bytes[at + 5] << 8) | bytes[at + 6];
            info.components = bytes[at + 7];
            return info.width > 0 && info.height > 0 && info.components > 0;
        }
        at += length;
    }
    return false;
}
