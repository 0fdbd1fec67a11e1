/*
 * Turns rows of 4-byte pixels into the bytes of a whole picture, working in memory throughout.
 * EncodePicture picks a pixel layout from the format and the pixels, wraps the pixels in a bitmap,
 * sets up stream, encoder and frame in that order, and converts the source when the encoder
 * granted another layout. The helpers look for gray or few colours, set the JPEG quality and copy
 * the finished stream out. A packed DIB is encoded as a BMP and then loses its first 14 bytes.
 */
#include "PictureEncoder.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Compares only the three colour bytes, not the fourth, and stops at the first pixel that is not
// gray.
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

// The distinct colours of the pixels, when there are at most 256 of them.
bool FewColours(const uint8_t* pixels, int32_t width, int32_t height, size_t stride, std::vector<WICColor>& colours)
{
    colours.clear();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* p = pixels + static_cast<size_t>(y) * stride;
        for (int32_t x = 0; x < width; ++x, p += 4) {
            // The top byte is forced to 255, so the fourth source byte cannot split one colour in
            // two: bytes 10 20 30 00 (hex) give FF302010.
            const WICColor colour = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            // Spares the linear search when the pixel has the colour that was added last, as in
            // plain areas.
            if (!colours.empty() && colours.back() == colour)
                continue;
            if (std::find(colours.begin(), colours.end(), colour) == colours.end()) {
                // A 257th colour ends the scan; colours then holds only the first 256 and must not
                // be used as the full set.
                if (colours.size() == 256)
                    return false;
                colours.push_back(colour);
            }
        }
    }
    return true;
}

// One byte a pixel from all-gray rows. The imaging component's own gray
// conversion is not used: Wine's applies a gamma curve to it.
std::vector<uint8_t> GrayBytes(const uint8_t* pixels, int32_t width, int32_t height, size_t stride)
{
    // The rows here have no padding, so the caller passes width as the stride of this buffer.
    std::vector<uint8_t> gray(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* p = pixels + static_cast<size_t>(y) * stride;
        for (int32_t x = 0; x < width; ++x, p += 4)
            gray[static_cast<size_t>(y) * width + x] = p[0];
    }
    return gray;
}

bool SetJpegQuality(IPropertyBag2* options, int32_t quality)
{
    PROPBAG2 option = {};
    option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R4;
    // The encoder takes a fraction: 75 becomes 0.75, while 0 and 250 are clamped to 0.01 and 1.0.
    value.fltVal = static_cast<float>(std::clamp(quality, 1, 100)) / 100.0f;
    return SUCCEEDED(options->Write(1, &option, &value));
}

bool StreamBytes(IStream* stream, std::vector<uint8_t>& bytes)
{
    // The stream must come from CreateStreamOnHGlobal, as its memory block is read directly. The
    // length is taken from Stat because the block can be larger than the data written to it.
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
    std::vector<uint8_t> gray;
    if (format == PictureFormat::Gif) {
        wanted = GUID_WICPixelFormat8bppIndexed;
    } else if (format == PictureFormat::Jpeg && AllGray(pixels, width, height, stride)) {
        wanted = GUID_WICPixelFormat8bppGray;
        gray = GrayBytes(pixels, width, height, stride);
    }

    ComPtr<IWICBitmap> bitmap;
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    const size_t bytes = stride * static_cast<size_t>(height);
    // The component takes 32-bit sizes, so a larger picture is refused before the casts. The chain
    // stops at the first failure, and later steps use what earlier ones created.
    if (bytes > UINT_MAX ||
        FAILED(gray.empty()
                   ? factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat32bppBGR, static_cast<UINT>(stride),
                                                     static_cast<UINT>(bytes), const_cast<BYTE*>(pixels), &bitmap)
                   : factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat8bppGray, width,
                                                     static_cast<UINT>(gray.size()), gray.data(), &bitmap)) ||
        FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) ||
        FAILED(factory->CreateEncoder(*info->container, nullptr, &encoder)) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(&frame, &options)))
        return false;
    // The options must be filled before the frame is initialised with them. A refused quality does
    // not fail the encoding.
    if (format == PictureFormat::Jpeg && options)
        SetJpegQuality(options.Get(), jpegQuality);
    // SetPixelFormat replaces its argument with the format the encoder will really take, so
    // everything below goes by granted and not by wanted.
    WICPixelFormatGUID granted = wanted;
    if (FAILED(frame->Initialize(options.Get())) || FAILED(frame->SetSize(width, height)) ||
        FAILED(frame->SetPixelFormat(&granted)))
        return false;

    // Stays null unless the frame is indexed. The frame and the converter must share the same
    // palette, or the written indices would point at other colours.
    ComPtr<IWICPalette> palette;
    if (granted == GUID_WICPixelFormat8bppIndexed) {
        // Few colours are kept exactly; more are reduced by the component.
        std::vector<WICColor> colours;
        const bool exact = FewColours(pixels, width, height, stride, colours);
        if (FAILED(factory->CreatePalette(&palette)) ||
            FAILED(exact ? palette->InitializeCustom(colours.data(), static_cast<UINT>(colours.size()))
                         : palette->InitializeFromBitmap(bitmap.Get(), 256, FALSE)) ||
            FAILED(frame->SetPalette(palette.Get())))
            return false;
    }
    ComPtr<IWICBitmapSource> source = bitmap;
    // The bitmap is 32-bit, or 8-bit gray when gray was filled; a granted 24-bit format therefore
    // goes through the converter, a granted gray one does not.
    if (granted != (gray.empty() ? GUID_WICPixelFormat32bppBGR : GUID_WICPixelFormat8bppGray)) {
        ComPtr<IWICFormatConverter> converter;
        if (FAILED(factory->CreateFormatConverter(&converter)) ||
            FAILED(converter->Initialize(bitmap.Get(), granted, WICBitmapDitherTypeNone, palette.Get(), 0,
                                         WICBitmapPaletteTypeCustom)))
            return false;
        source = converter;
    }
    // The frame is committed before the encoder, and the stream is read only after both, when the
    // file is complete.
    if (FAILED(frame->WriteSource(source.Get(), nullptr)) || FAILED(frame->Commit()) || FAILED(encoder->Commit()) ||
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
