#pragma once
// The square bitmap a thumbnail list shows for one picture: the picture
// centred on a fill-coloured square at least the thumbnail size, or the
// picture as it is when it has exactly the thumbnail size. A picture larger
// than the thumbnail size in either direction is first shrunk into it with
// its proportions kept, so every bitmap fits one cell of the image list.

#include "base/images/RasterImage.h"

#include <windows.h>

struct ThumbnailPlacement {
    int bitmapWidth = 0;   // the bitmap made for the picture
    int bitmapHeight = 0;
    int left = 0;          // where the picture's first pixel lands
    int top = 0;
    int width = 0;         // the picture's size in the bitmap
    int height = 0;
    bool asIs = false;     // exactly the thumbnail size: no square, no fill
};

// Where a picture of that size goes for a thumbnail of that size. False for
// a picture or thumbnail without width or height.
bool PlaceThumbnail(int pictureWidth, int pictureHeight, int thumbWidth, int thumbHeight,
                    ThumbnailPlacement& placement);

// A copy of the picture shrunk to width by height, each target pixel the
// average of the source pixels it covers; null for a damaged picture, a size
// below 1 or larger than the picture's, or when memory runs out.
RasterImagePtr ShrinkRasterImage(const RasterImage* picture, int width, int height);

// The thumbnail bitmap of a picture (top-down, 32 bits a pixel), which the
// caller owns; null for a null or damaged picture, a thumbnail size below 1
// or when the bitmap cannot be made.
HBITMAP MakeThumbnailBitmap(const RasterImage* picture, int thumbWidth, int thumbHeight, COLORREF fill);

// The same thumbnail drawn into the pixels of a top-down, 32-bit bitmap of
// exactly the thumbnail size (bits, rows of thumbWidth * 4 bytes), so that
// one bitmap serves thumbnail after thumbnail. False, and the pixels left
// alone, where MakeThumbnailBitmap answers null.
bool DrawThumbnailInto(const RasterImage* picture, int thumbWidth, int thumbHeight, COLORREF fill, uint8_t* bits);
