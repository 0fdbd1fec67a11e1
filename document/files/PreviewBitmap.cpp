/*
 * Decodes a picture file with the raster library and turns its pixels into a bitmap handle, giving
 * up with null at the first step that yields nothing.
 */
#include "document/files/PreviewBitmap.h"

#include "base/graphics/BitmapHolder.h"
#include "base/images/ImageDecoding.h"
#include "base/images/ImageManager.h"

HBITMAP LoadPreviewBitmap(const std::wstring& path)
{
    return LoadPreviewBitmap(path, GetImageManager().GetLibrary());
}

HBITMAP LoadPreviewBitmap(const std::wstring& path, const RasterLibrary& library)
{
    if (!library.IsLoaded())
        return nullptr;
    RasterImagePtr image = ReadImageFile(library, path, 0, 0);
    if (!image || RasterImageByteSize(image.get()) == 0)
        return nullptr;
    return CreateDibFromPixels(image.get());
}
