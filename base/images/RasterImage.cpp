/*
 * Sizes, allocates, copies and frees pictures held as one block of header and rows. The copying
 * functions start from RasterImageByteSize, whose 0 for a null or damaged picture makes
 * AllocateRasterImage return null, so one test of the result covers both bad input and lack of
 * memory. Blocks are made as uint8_t arrays and must be released as such.
 */
#include "base/images/RasterImage.h"

#include <climits>
#include <cstring>
#include <new>

void RasterImageDeleter::operator()(RasterImage* image) const
{
    delete[] reinterpret_cast<uint8_t*>(image);
}

void FreeRasterImage(RasterImage* image)
{
    RasterImageDeleter()(image);
}

size_t RasterImageByteSize(const RasterImage* image)
{
    if (!image || image->width < 0 || image->height < 0 || image->bytesPerRow < 0)
        return 0;
    // Widened first because width * 4 can pass the int range: 600000000 pixels need 2400000000
    // bytes.
    if (int64_t(image->bytesPerRow) < int64_t(image->width) * 4)
        return 0;
    int64_t total = RASTER_IMAGE_HEADER_SIZE + int64_t(image->bytesPerRow) * image->height;
    return total > INT_MAX ? 0 : size_t(total);
}

RasterImagePtr AllocateRasterImage(size_t byteSize)
{
    if (byteSize < RASTER_IMAGE_HEADER_SIZE)
        return nullptr;
    // Nothing is filled in, so the caller must write the header before reading it.
    uint8_t* bytes = new (std::nothrow) uint8_t[byteSize];
    return RasterImagePtr(reinterpret_cast<RasterImage*>(bytes));
}

RasterImagePtr CopyRasterImage(const RasterImage* image)
{
    size_t size = RasterImageByteSize(image);
    RasterImagePtr copy = AllocateRasterImage(size);
    if (copy)
        std::memcpy(copy.get(), image, size);
    return copy;
}

RasterImagePtr MakeGrayscaleCopy(const RasterImage* image)
{
    size_t size = RasterImageByteSize(image);
    RasterImagePtr gray = AllocateRasterImage(size);
    if (!gray)
        return nullptr;
    std::memcpy(gray.get(), image, RASTER_IMAGE_HEADER_SIZE);
    const uint8_t* source = RasterImageConstPixels(image);
    uint8_t* target = RasterImagePixels(gray.get());
    for (int y = 0; y < image->height; ++y) {
        const uint8_t* in = source + size_t(y) * image->bytesPerRow;
        uint8_t* out = target + size_t(y) * image->bytesPerRow;
        for (int x = 0; x < image->width; ++x, in += 4, out += 4) {
            // The sum is an int of at most 765, so it cannot wrap; 10, 20 and 40 give 70 / 3 = 23.
            uint8_t value = uint8_t((in[0] + in[1] + in[2]) / 3);
            out[0] = out[1] = out[2] = value;
            out[3] = 0;
        }
        // Padding past the last pixel is copied as it was.
        std::memcpy(out, in, size_t(image->bytesPerRow) - size_t(image->width) * 4);
    }
    return gray;
}
