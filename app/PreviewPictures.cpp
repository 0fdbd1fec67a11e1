/*
 * Turns image files into bitmaps of the exact size, angle and colouring a caller asks for, and
 * keeps them in one list ordered by last use. Get looks in the list first; on a miss it decodes,
 * turns, greys and scales the picture, puts it at the front and drops old entries from the back
 * part. TurnedSize gives the proportions from which Get works out how small the decoder may make
 * the picture.
 */
#include "app/PreviewPictures.h"

#include "base/images/ImageDecoding.h"
#include "base/images/ImageManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels kept at most: the pictures of a few pages at the largest zoom.
constexpr long long kKeptPixels = 24LL * 1024 * 1024;

// Negative angles count from the other side: -90 becomes 270, three quarter turns. For 45 exact is
// false and the returned count is of no use.
int QuarterTurnsOf(int32_t degrees, bool& exact)
{
    const int turned = ((degrees % 360) + 360) % 360;
    exact = turned % 90 == 0;
    return turned / 90;
}

} // namespace

bool CKavPreviewPictures::TurnedSize(uint32_t id, int32_t degrees, double& width, double& height)
{
    int fullWidth = 0, fullHeight = 0;
    manager_.GetImageSize(id, fullWidth, fullHeight);
    if (fullWidth <= 0 || fullHeight <= 0)
        return false;
    bool exact = false;
    const int turns = QuarterTurnsOf(degrees, exact);
    if (exact) {
        const bool across = turns % 2 == 1;
        width = across ? fullHeight : fullWidth;
        height = across ? fullWidth : fullHeight;
        return true;
    }
    // The box around the turned picture: 4000 x 3000 at 45 degrees needs (4000 + 3000) x 0.7071,
    // about 4950 pixels each way.
    const double angle = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::abs(std::cos(angle)), s = std::abs(std::sin(angle));
    width = fullWidth * c + fullHeight * s;
    height = fullWidth * s + fullHeight * c;
    return true;
}

const CQVBitmapHolder* CKavPreviewPictures::Get(uint32_t id, int32_t degrees, bool grayscale, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) {
        return k.id == id && k.degrees == degrees && k.grayscale == grayscale && k.width == width &&
               k.height == height;
    });
    if (found != kept_.end()) {
        // Splicing moves the list node without copying it, so bitmap pointers returned earlier
        // stay valid.
        kept_.splice(kept_.begin(), kept_, found);
        return kept_.front().bitmap.get();
    }

    double turnedWidth = 0, turnedHeight = 0;
    if (!TurnedSize(id, degrees, turnedWidth, turnedHeight))
        return nullptr;
    int fullWidth = 0, fullHeight = 0;
    manager_.GetImageSize(id, fullWidth, fullHeight);
    // The picture is decoded at the scale the turned picture is shown at,
    // before it is turned: the decoder reduces a JPEG as it reads it.
    const double scale = std::min(width / turnedWidth, height / turnedHeight);
    // The box is for the unturned picture: 4000 x 3000 turned by 90 into 150 x 200 has scale 0.05
    // and is decoded into 200 x 150. Rounding up, with 1 as the least, keeps a very thin picture
    // from getting a side of 0.
    const int boxWidth = std::max(1, int(std::ceil(fullWidth * scale)));
    const int boxHeight = std::max(1, int(std::ceil(fullHeight * scale)));
    const RasterLibrary& library = manager_.GetLibrary();
    RasterImagePtr image = ReadImageFile(library, manager_.GetImagePath(id), boxWidth, boxHeight);
    if (!image)
        return nullptr;
    // From here on a step that fails leaves the image as the step before made it, so a picture is
    // still shown.
    if (degrees % 360 != 0) {
        if (RasterImagePtr turned = RotateImage(library, image.get(), degrees))
            image = std::move(turned);
    }
    if (grayscale) {
        if (RasterImagePtr gray = MakeGrayscaleCopy(image.get()))
            image = std::move(gray);
    }
    if (image->width != width || image->height != height) {
        if (RasterImagePtr scaled = ResizeImage(library, image.get(), width, height))
            image = std::move(scaled);
    }
    auto bitmap = std::make_unique<CQVBitmapHolder>();
    if (!bitmap->CreateFromPixels(image->width, image->height, image->bytesPerRow, PixelFormat32bppRGB,
                                  RasterImagePixels(image.get())))
        return nullptr;
    Kept kept;
    kept.id = id;
    kept.degrees = degrees;
    kept.grayscale = grayscale;
    kept.width = width;
    kept.height = height;
    // The bitmap reads these pixels in place, so both have to live in the same entry.
    kept.pixels = std::move(image);
    kept.bitmap = std::move(bitmap);
    kept_.push_front(std::move(kept));

    // The least recently used go beyond the budget; the new one stays.
    long long pixels = 0;
    // Removed entries stay in the sum, so after the first one over the budget all older ones go
    // too: with 10, 12, 8 and 1 million pixels, the 8 and the 1 are dropped.
    for (auto it = kept_.begin(); it != kept_.end();) {
        pixels += static_cast<long long>(it->width) * it->height;
        if (it != kept_.begin() && pixels > kKeptPixels)
            it = kept_.erase(it);
        else
            ++it;
    }
    return kept_.front().bitmap.get();
}
