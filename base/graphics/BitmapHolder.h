#pragma once
// One GDI+ bitmap, owned; the target of CQVGdiPlusDraw::ConstructOnBitmap and
// the source of DrawImage.

#include "base/graphics/GdiPlus.h"
#include "base/images/RasterImage.h"

#include <memory>

class CQVBitmapHolder {
public:
    CQVBitmapHolder() = default;
    ~CQVBitmapHolder() = default;
    CQVBitmapHolder(const CQVBitmapHolder&) = delete;
    CQVBitmapHolder& operator=(const CQVBitmapHolder&) = delete;

    // module null: the program's own module.
    bool LoadFromResource(UINT resourceId, HINSTANCE module = nullptr);
    // The bitmap reads the caller's pixels in place: they must outlive it.
    bool CreateFromPixels(double width, double height, int bytesPerRow, Gdiplus::PixelFormat format, void* pixels);
    bool Create(double width, double height, Gdiplus::PixelFormat format);

    int GetWidth() const;
    int GetHeight() const;
    bool IsValid() const { return bitmap_ != nullptr; }

    Gdiplus::Bitmap* GetBitmap() const { return bitmap_.get(); }

private:
    bool Replace(std::unique_ptr<Gdiplus::Bitmap> bitmap);

    std::unique_ptr<Gdiplus::Bitmap> bitmap_;  // owned; null when none
};

// A top-down 32-bit DIB section holding a copy of the image's rows; null for
// a null image or when the section cannot be made. The caller owns the bitmap.
HBITMAP CreateDibFromPixels(const RasterImage* image);

// A top-down 32-bit DIB section of that size with its bits (rows of exactly
// width * 4 bytes) in *bits; null for a size below 1 or when it cannot be
// made. The caller owns the bitmap.
HBITMAP CreateTopDownDib(int width, int height, uint8_t** bits);

// Copies the image's pixels into 32-bit rows of stride bytes with the first
// pixel at left, top: width * 4 bytes a row, each source row read at its
// bytesPerRow step, so neither a padded source row nor the target's edge is
// overrun. The caller makes sure the image fits.
void CopyPixelsInto(const RasterImage* image, uint8_t* bits, size_t stride, int left, int top);
