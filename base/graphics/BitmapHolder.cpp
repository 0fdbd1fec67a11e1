#include "base/graphics/BitmapHolder.h"

#include <cstring>

using namespace Gdiplus;

bool CQVBitmapHolder::Replace(std::unique_ptr<Bitmap> bitmap)
{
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

HBITMAP CreateDibFromPixels(const RasterImage* image)
{
    if (!image || image->width <= 0 || image->height <= 0 || image->bytesPerRow < image->width * 4)
        return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = image->width;
    info.bmiHeader.biHeight = -image->height;  // top-down, as the rows are stored
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib || !bits) {
        if (dib)
            DeleteObject(dib);
        return nullptr;
    }
    // A DIB row of 32-bit pixels is exactly width * 4 bytes; copy row by row
    // so that a padded source row never overruns the section.
    const size_t dibRow = size_t(image->width) * 4;
    for (int32_t y = 0; y < image->height; ++y)
        std::memcpy(static_cast<uint8_t*>(bits) + y * dibRow, RasterImageConstPixels(image) + size_t(y) * image->bytesPerRow, dibRow);
    return dib;
}
