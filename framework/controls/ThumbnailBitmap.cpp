/*
 * Turns a picture into thumbnail pixels, either in a new bitmap or in a buffer the caller reuses.
 * Both ways share the same steps: PlaceThumbnail works out sizes and offsets, PlacedPicture
 * shrinks the picture if it is too large, and DrawPlaced lays it over the fill colour. The
 * shrinking comes before anything is created or written, so a failure there leaves no bitmap to
 * free and no half-drawn buffer.
 */
#include "framework/controls/ThumbnailBitmap.h"

#include "base/graphics/BitmapHolder.h"

#include <algorithm>

bool PlaceThumbnail(int pictureWidth, int pictureHeight, int thumbWidth, int thumbHeight,
                    ThumbnailPlacement& placement)
{
    if (pictureWidth < 1 || pictureHeight < 1 || thumbWidth < 1 || thumbHeight < 1)
        return false;
    placement = ThumbnailPlacement();
    if (pictureWidth == thumbWidth && pictureHeight == thumbHeight) {
        placement.bitmapWidth = placement.width = pictureWidth;
        placement.bitmapHeight = placement.height = pictureHeight;
        placement.asIs = true;
        return true;
    }
    int width = pictureWidth;
    int height = pictureHeight;
    // The cross products compare the proportions without division. A 400 by 300 picture for 100 by
    // 100 gives 40000 against 30000, so the width limits: the height becomes 300 * 100 / 400 = 75
    // and the width 100.
    if (width > thumbWidth || height > thumbHeight) {
        // In whole numbers, so that the limiting side comes out exactly at the thumbnail's.
        if (int64_t(width) * thumbHeight <= int64_t(height) * thumbWidth) {
            // A very narrow picture would round down to nothing: 2 by 1000 for 100 by 100 gives
            // 200 / 1000 = 0, and ShrinkRasterImage refuses a size below 1.
            width = std::max(1, int(int64_t(width) * thumbHeight / height));
            height = thumbHeight;
        } else {
            height = std::max(1, int(int64_t(height) * thumbWidth / width));
            width = thumbWidth;
        }
    }
    // Neither side exceeds the thumbnail's by now, so the square's side is the larger of the two
    // thumbnail sides.
    const int side = std::max({width, height, thumbWidth, thumbHeight});
    placement.bitmapWidth = placement.bitmapHeight = side;
    placement.width = width;
    placement.height = height;
    // An odd remainder goes to the right or bottom: a height of 75 in 100 leaves 12 rows above and
    // 13 below.
    placement.left = (side - width) / 2;
    placement.top = (side - height) / 2;
    return true;
}

RasterImagePtr ShrinkRasterImage(const RasterImage* picture, int width, int height)
{
    if (!RasterImageByteSize(picture) || width < 1 || height < 1 || width > picture->width
        || height > picture->height)
        return nullptr;
    RasterImage header = {width, height, width * 4};
    RasterImagePtr shrunk = AllocateRasterImage(RasterImageByteSize(&header));
    if (!shrunk)
        return nullptr;
    *shrunk = header;
    const uint8_t* source = RasterImageConstPixels(picture);
    uint8_t* target = RasterImagePixels(shrunk.get());
    for (int y = 0; y < height; ++y) {
        // Each target pixel covers source rows y0..y1-1 and columns x0..x1-1, at least one of each.
        const int y0 = int(int64_t(y) * picture->height / height);
        // Each band ends where the next begins, so no source row is skipped or counted twice: 5
        // rows shrunk to 2 give rows 0 to 1 and rows 2 to 4. The columns work the same way.
        const int y1 = std::max(y0 + 1, int(int64_t(y + 1) * picture->height / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = int(int64_t(x) * picture->width / width);
            const int x1 = std::max(x0 + 1, int(int64_t(x + 1) * picture->width / width));
            uint64_t sums[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* pixel = source + size_t(sy) * picture->bytesPerRow + size_t(x0) * 4;
                for (int sx = x0; sx < x1; ++sx, pixel += 4)
                    for (int c = 0; c < 3; ++c)
                        sums[c] += pixel[c];
            }
            const uint64_t count = uint64_t(y1 - y0) * uint64_t(x1 - x0);
            uint8_t* out = target + size_t(y) * header.bytesPerRow + size_t(x) * 4;
            // Adding half the count rounds to the nearest value: a sum of 10 over 4 pixels gives
            // 12 / 4 = 3, not 2.
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t((sums[c] + count / 2) / count);
            out[3] = 0;
        }
    }
    return shrunk;
}

namespace {

// The picture placed on the fill colour, into pixels of the placement's bitmap size.
void DrawPlaced(const RasterImage* picture, const ThumbnailPlacement& place, COLORREF fill, uint8_t* bits)
{
    // The pixels hold blue, green, red in memory, whereas a COLORREF has red in its lowest byte.
    const uint8_t pixel[4] = {GetBValue(fill), GetGValue(fill), GetRValue(fill), 0};
    const size_t stride = size_t(place.bitmapWidth) * 4;
    if (place.width < place.bitmapWidth || place.height < place.bitmapHeight)
        for (size_t i = 0; i < stride * place.bitmapHeight; i += 4)
            std::copy(pixel, pixel + 4, bits + i);
    CopyPixelsInto(picture, bits, stride, place.left, place.top);
}

// The picture at its size in the thumbnail: itself, or a shrunk copy in
// shrunk; null when the copy cannot be made.
const RasterImage* PlacedPicture(const RasterImage* picture, const ThumbnailPlacement& place, RasterImagePtr& shrunk)
{
    // The result may point into shrunk, so the caller has to keep shrunk alive until the drawing
    // is done.
    if (place.width == picture->width && place.height == picture->height)
        return picture;
    shrunk = ShrinkRasterImage(picture, place.width, place.height);
    return shrunk.get();
}

}  // namespace

HBITMAP MakeThumbnailBitmap(const RasterImage* picture, int thumbWidth, int thumbHeight, COLORREF fill)
{
    ThumbnailPlacement place;
    if (!RasterImageByteSize(picture) || !PlaceThumbnail(picture->width, picture->height, thumbWidth, thumbHeight, place))
        return nullptr;
    if (place.asIs)
        return CreateDibFromPixels(picture);

    RasterImagePtr shrunk;
    picture = PlacedPicture(picture, place, shrunk);
    if (!picture)
        return nullptr;
    uint8_t* bits = nullptr;
    HBITMAP dib = CreateTopDownDib(place.bitmapWidth, place.bitmapHeight, &bits);
    if (!dib)
        return nullptr;
    DrawPlaced(picture, place, fill, bits);
    return dib;
}

bool DrawThumbnailInto(const RasterImage* picture, int thumbWidth, int thumbHeight, COLORREF fill, uint8_t* bits)
{
    ThumbnailPlacement place;
    // DrawPlaced writes as many pixels as the placement's bitmap has, so that size must equal the
    // buffer's. For a 120 by 90 thumbnail, a 50 by 40 picture is placed on a 120 by 120 square,
    // which would run past the end, and is refused.
    if (!bits || !RasterImageByteSize(picture)
        || !PlaceThumbnail(picture->width, picture->height, thumbWidth, thumbHeight, place)
        || place.bitmapWidth != thumbWidth || place.bitmapHeight != thumbHeight)
        return false;
    RasterImagePtr shrunk;
    picture = PlacedPicture(picture, place, shrunk);
    if (!picture)
        return false;
    DrawPlaced(picture, place, fill, bits);
    return true;
}
