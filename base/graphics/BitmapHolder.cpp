/*
 * Keeps one GDI+ bitmap for drawing, and separately builds 32-bit DIB sections for plain GDI. The
 * loading and creating methods each construct a Bitmap and pass it to Replace, which decides
 * whether it is kept, so a failed attempt also drops the bitmap held before. CreateDibFromPixels
 * checks the image, lets CreateTopDownDib allocate the section and has CopyPixelsInto fill it.
 */
#include "base/graphics/BitmapHolder.h"

#include <cstring>

using namespace Gdiplus;

bool CQVBitmapHolder::Replace(std::unique_ptr<Bitmap> bitmap)
{
    // A GDI+ constructor reports failure through its status, so a non-null object may still be
    // unusable; dropping it here lets IsValid test the pointer alone.
    if (bitmap && bitmap->GetLastStatus() != Ok)
        bitmap.reset();
    bitmap_ = std::move(bitmap);
    return bitmap_ != nullptr;
}

bool CQVBitmapHolder::LoadFromResource(UINT resourceId, HINSTANCE module)
{
    if (!module)
        module = GetModuleHandleW(nullptr);
    return Replace(std::unique_ptr<Bitmap>(Bitmap::FromResource(module, MAKEINTRESOURCEW(resourceId))));
}

bool CQVBitmapHolder::CreateFromPixels(double width, double height, int bytesPerRow, PixelFormat format, void* pixels)
{
    return Replace(std::make_unique<Bitmap>(INT(width), INT(height), bytesPerRow, format, static_cast<BYTE*>(pixels)));
}

bool CQVBitmapHolder::Create(double width, double height, PixelFormat format)
{
    // The casts cut off fractions: 99.9 by 50.5 makes a 99 by 50 bitmap.
    return Replace(std::make_unique<Bitmap>(INT(width), INT(height), format));
}

int CQVBitmapHolder::GetWidth() const
{
    return bitmap_ ? int(bitmap_->GetWidth()) : 0;
}

int CQVBitmapHolder::GetHeight() const
{
    return bitmap_ ? int(bitmap_->GetHeight()) : 0;
}

HBITMAP CreateTopDownDib(int width, int height, uint8_t** bits)
{
    if (width < 1 || height < 1)
        return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as rows are stored
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* sectionBits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &sectionBits, nullptr, 0);
    if (!dib || !sectionBits) {
        if (dib)
            DeleteObject(dib);
        return nullptr;
    }
    *bits = static_cast<uint8_t*>(sectionBits);
    return dib;
}

void CopyPixelsInto(const RasterImage* image, uint8_t* bits, size_t stride, int left, int top)
{
    const size_t row = size_t(image->width) * 4;
    // With stride 40, left 2 and top 1, the first row lands at byte 1 * 40 + 2 * 4 = 48.
    for (int32_t y = 0; y < image->height; ++y)
        std::memcpy(bits + size_t(top + y) * stride + size_t(left) * 4,
                    RasterImageConstPixels(image) + size_t(y) * image->bytesPerRow, row);
}

HBITMAP CreateDibFromPixels(const RasterImage* image)
{
    if (!image || image->width <= 0 || image->height <= 0 || image->bytesPerRow < image->width * 4)
        return nullptr;
    uint8_t* bits = nullptr;
    HBITMAP dib = CreateTopDownDib(image->width, image->height, &bits);
    // Four bytes a pixel already meet the DWORD alignment of DIB rows, so the stride is width * 4
    // without padding.
    if (dib)
        CopyPixelsInto(image, bits, size_t(image->width) * 4, 0, 0);
    return dib;
}
