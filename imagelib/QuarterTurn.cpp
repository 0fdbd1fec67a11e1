#include "QuarterTurn.h"

#include <climits>

bool TurnByQuarters(IWICImagingFactory* factory, const uint8_t* src, int32_t width, int32_t height, int quarters,
                    uint8_t* dst)
{
    static const WICBitmapTransformOptions kTurns[4] = {WICBitmapTransformRotate0, WICBitmapTransformRotate90,
                                                         WICBitmapTransformRotate180, WICBitmapTransformRotate270};
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (!factory || quarters < 1 || quarters > 3 || bytes > UINT_MAX)
        return false;
    ComPtr<IWICBitmap> bitmap;
    ComPtr<IWICBitmapFlipRotator> rotator;
    if (FAILED(factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat32bppBGR, width * 4,
                                               static_cast<UINT>(bytes), const_cast<BYTE*>(src), &bitmap)) ||
        FAILED(factory->CreateBitmapFlipRotator(&rotator)) ||
        FAILED(rotator->Initialize(bitmap.Get(), kTurns[quarters])))
        return false;
    const int32_t outWidth = (quarters & 1) ? height : width;
    return SUCCEEDED(rotator->CopyPixels(nullptr, static_cast<UINT>(outWidth) * 4, static_cast<UINT>(bytes), dst));
}
