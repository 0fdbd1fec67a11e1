#include "PictureEncoder.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

bool AllGray(const uint8_t* pixels, int32_t width, int32_t height, size_t stride)
{
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* p = pixels + static_cast<size_t>(y) * stride;
        for (int32_t x = 0; x < width; ++x, p += 4)
            if (p[0] != p[1] || p[1] != p[2])
                return false;
    }
    return true;
}

bool SetJpegQuality(IPropertyBag2* options, int32_t quality)
{
    PROPBAG2 option = {};
    option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R4;
    value.fltVal = static_cast<float>(std::clamp(quality, 1, 100)) / 100.0f;
    return SUCCEEDED(options->Write(1, &option, &value));
}

bool StreamBytes(IStream* stream, std::vector<uint8_t>& bytes)
{
    STATSTG stat = {};
    HGLOBAL memory = nullptr;
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || FAILED(GetHGlobalFromStream(stream, &memory)) ||
        stat.cbSize.QuadPart == 0 || stat.cbSize.QuadPart > INT_MAX)
        return false;
    const void* data = GlobalLock(memory);
    if (!data)
        return false;
    bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + stat.cbSize.QuadPart);
    GlobalUnlock(memory);
    return true;
}

} // namespace

bool EncodePicture(IWICImagingFactory* factory, const uint8_t* pixels, int32_t width, int32_t height,
                   size_t stride, PictureFormat format, int32_t jpegQuality, std::vector<uint8_t>& encoded)
{
    encoded.clear();
    const bool packedDib = format == PictureFormat::PackedDib;
    const PictureFormatInfo* info = FindPictureFormat(packedDib ? PictureFormat::Bmp : format);
    if (!factory || !pixels || !info || width <= 0 || height <= 0)
        return false;

    WICPixelFormatGUID wanted = GUID_WICPixelFormat24bppBGR;
    if (format == PictureFormat::Gif)
        wanted = GUID_WICPixelFormat8bppIndexed;
    else if (format == PictureFormat::Jpeg && AllGray(pixels, width, height, stride))
        wanted = GUID_WICPixelFormat8bppGray;

    ComPtr<IWICBitmap> bitmap;
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    const size_t bytes = stride * static_cast<size_t>(height);
    if (bytes > UINT_MAX ||
        FAILED(factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat32bppBGR, static_cast<UINT>(stride),
                                               static_cast<UINT>(bytes), const_cast<BYTE*>(pixels), &bitmap)) ||
        FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) ||
        FAILED(factory->CreateEncoder(*info->container, nullptr, &encoder)) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(&frame, &options)))
        return false;
    if (format == PictureFormat::Jpeg && options)
        SetJpegQuality(options.Get(), jpegQuality);
    WICPixelFormatGUID granted = wanted;
    if (FAILED(frame->Initialize(options.Get())) || FAILED(frame->SetSize(width, height)) ||
        FAILED(frame->SetPixelFormat(&granted)))
        return false;

    ComPtr<IWICPalette> palette;
    if (granted == GUID_WICPixelFormat8bppIndexed) {
        if (FAILED(factory->CreatePalette(&palette)) || FAILED(palette->InitializeFromBitmap(bitmap.Get(), 256, FALSE)) ||
            FAILED(frame->SetPalette(palette.Get())))
            return false;
    }
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(bitmap.Get(), granted, WICBitmapDitherTypeNone, palette.Get(), 0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(frame->WriteSource(converter.Get(), nullptr)) || FAILED(frame->Commit()) || FAILED(encoder->Commit()) ||
        !StreamBytes(stream.Get(), encoded))
        return false;
    if (packedDib) {
        if (encoded.size() <= 14) {
            encoded.clear();
            return false;
        }
        encoded.erase(encoded.begin(), encoded.begin() + 14);
    }
    return true;
}
