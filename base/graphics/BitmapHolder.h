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
