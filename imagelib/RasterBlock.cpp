/*
 * Computes how many bytes a picture block takes and fills in its header.
 */
#include "RasterBlock.h"

#include "PictureDecoder.h"

#include <climits>

int RasterBlockSize(int64_t width, int64_t height, const RasterSettings& settings)
{
    if (!PictureSizeAllowed(width, height, settings))
        return 0;
    // Summed in 64 bits before the INT_MAX test: 100 x 50 gives 12 + 20000 = 20012.
    const int64_t bytes = RASTER_IMAGE_HEADER_SIZE + width * height * 4;
    return bytes > INT_MAX ? 0 : static_cast<int>(bytes);
}

uint8_t* StartRasterBlock(RasterImage* block, int32_t width, int32_t height)
{
    block->width = width;
    block->height = height;
    block->bytesPerRow = width * 4;
    return RasterImagePixels(block);
}
