/*
 * Opens a picture in memory and delivers it as rows of blue, green, red and 0, at full size or
 * reduced. Open inspects the header, applies the size limits and picks one of three routes: plain
 * bitmap rows, JpegDecoder, or the Windows Imaging Component. DecodeFull and DecodeFitted then
 * follow the flags and objects that Open left behind, so a successful Open must come first.
 * Transparency is blended with the background colour from the settings. The data is read in place
 * and has to stay valid while decoding.
 */
#include "PictureDecoder.h"

#include "Resampler.h"

#include <algorithm>
#include <vector>

namespace {

// The scaled-decoding interface of decoders that offer it (declared here, as
// the cross headers lack it).
MIDL_INTERFACE("3B16811B-6A43-4EC9-B713-3D5A0C13B940")
IWICBitmapSourceTransformDecl : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT width, UINT height,
                                                 WICPixelFormatGUID* format, WICBitmapTransformOptions transform,
                                                 UINT stride, UINT bufferSize, BYTE* buffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* width, UINT* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions transform, BOOL* supported) = 0;
};
// The same identifier as in the declaration above, as a constant for QueryInterface; the two must
// stay equal.
const IID kSourceTransformIid = {0x3B16811B, 0x6A43, 0x4EC9, {0xB7, 0x13, 0x3D, 0x5A, 0x0C, 0x13, 0xB9, 0x40}};

// Rows read at once while reducing: a few megabytes whatever the width.
constexpr size_t kBandBytes = 4u << 20;

// Reads a little-endian value byte by byte, so p needs no alignment.
uint32_t Le32At(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace

// Both sides must pass before the product is looked at, and the pixel limit from the settings can
// lower the fixed ceiling but not raise it.
bool PictureSizeAllowed(int64_t width, int64_t height, const RasterSettings& settings)
{
    return width > 0 && height > 0 && width <= settings.maxSide && height <= settings.maxSide &&
           width * height <= std::min(settings.maxPixels, kMaxPixelsCeiling);
}

// The header is enough for other formats, but a GIF's first frame may differ in size from what its
// header states. A GIF is therefore opened, and the frame's size is reported.
bool ReadPictureSize(WicSession& com, const uint8_t* data, size_t size, const RasterSettings& settings,
                     PixelSize& pixels)
{
    PictureHeader header;
    if (!data || !InspectPicture(data, size, header) || !PictureSizeAllowed(header.width, header.height, settings))
        return false;
    if (header.format != PictureFormat::Gif) {
        pixels = {static_cast<int32_t>(header.width), static_cast<int32_t>(header.height)};
        return true;
    }
    PictureDecoder decoder;
    if (!decoder.Open(com, data, size, settings))
        return false;
    pixels = {decoder.Width(), decoder.Height()};
    return true;
}

bool PictureDecoder::Open(WicSession& com, const uint8_t* data, size_t size, const RasterSettings& settings)
{
    settings_ = settings;
    // The stream below takes a 32-bit length, so larger data is refused before the cast.
    if (!data || size == 0 || size > 0xFFFFFFF0u)
        return false;
    if (!InspectPicture(data, size, header_) || !PictureSizeAllowed(header_.width, header_.height, settings))
        return false;
    const PictureFormatInfo* info = FindPictureFormat(header_.format);
    if (!info)
        return false;
    // A bitmap that is not plain falls through to the imaging component.
    if (header_.format == PictureFormat::Bmp && OpenPlainBmp(data))
        return true;
    // An 8-bit JPEG is settled here either way: if JpegDecoder refuses it or finds another size,
    // Open fails without trying the imaging component. Other precisions continue below.
    if (header_.format == PictureFormat::Jpeg && header_.precision == 8) {
        useJpeg_ = jpeg_.Open(data, size) && jpeg_.Width() == header_.width && jpeg_.Height() == header_.height;
        width_ = jpeg_.Width();
        height_ = jpeg_.Height();
        return useJpeg_;
    }
    IWICImagingFactory* factory = com.Factory();
    factory_ = factory;
    if (!factory)
        return false;
    UINT width = 0, height = 0;
    // Each step needs the object made by the one before, and the chain stops at the first failure.
    // The stream refers to the caller's memory instead of copying it, and only frame 0 is used.
    if (FAILED(factory->CreateStream(&stream_)) ||
        FAILED(stream_->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))) ||
        FAILED(factory->CreateDecoder(*info->container, nullptr, &decoder_)) ||
        FAILED(decoder_->Initialize(stream_.Get(), WICDecodeMetadataCacheOnDemand)) ||
        FAILED(decoder_->GetFrame(0, &frame_)) || FAILED(frame_->GetSize(&width, &height)))
        return false;
    // Needed again because a GIF's frame size has not been checked against the limits yet.
    if (!PictureSizeAllowed(width, height, settings))
        return false;
    // The size pass read the size from the header; the decoder must agree.
    if (header_.format != PictureFormat::Gif && (width != header_.width || height != header_.height))
        return false;
    width_ = static_cast<int32_t>(width);
    height_ = static_cast<int32_t>(height);
    // Bitmaps often carry an unused fourth byte of 0 and JPEG has none: only
    // these three formats have real transparency.
    keepAlpha_ = header_.format == PictureFormat::Png || header_.format == PictureFormat::Gif ||
                 header_.format == PictureFormat::Tiff;
    const GUID& target = keepAlpha_ ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat32bppBGR;
    return SUCCEEDED(factory->CreateFormatConverter(&converter_)) &&
           SUCCEEDED(converter_->Initialize(frame_.Get(), target, WICBitmapDitherTypeNone, nullptr, 0,
                                            WICBitmapPaletteTypeCustom));
}

// Uncompressed 24- and 32-bit bitmaps with the plain header are read from
// their rows: starting the imaging component for one costs more than many
// such pictures take to read (a template's previews are bitmaps). The header
// was inspected: every row is there.
bool PictureDecoder::OpenPlainBmp(const uint8_t* data)
{
    // The file header takes 14 bytes. The information header after it must be 40 bytes long with
    // compression 0, which means plain uncompressed rows.
    const uint8_t* dib = data + 14;
    const uint32_t bits = uint32_t(dib[14]) | (uint32_t(dib[15]) << 8);
    if (Le32At(dib) != 40 || Le32At(dib + 16) != 0 || (bits != 24 && bits != 32))
        return false;
    // A negative height marks rows stored from the top down; header_.height supplies the size
    // itself.
    const int32_t height = static_cast<int32_t>(Le32At(dib + 8));
    width_ = static_cast<int32_t>(header_.width);
    height_ = static_cast<int32_t>(header_.height);
    bmpPixelBytes_ = static_cast<int>(bits / 8);
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
    // 16 bytes.
    bmpStride_ = ((static_cast<size_t>(width_) * bits + 31) / 32) * 4;
    bmpRows_ = data + Le32At(data + 10);
    bmpTopDown_ = height < 0;
    usePlainBmp_ = true;
    return true;
}

const uint8_t* PictureDecoder::BmpRow(int32_t y) const
{
    // Bottom-up files store the last row first: with 3 rows, y = 0 is stored row 2.
    const int32_t stored = bmpTopDown_ ? y : height_ - 1 - y;
    return bmpRows_ + static_cast<size_t>(stored) * bmpStride_;
}

// Blends pixels over the background where transparency counts, and clears the fourth byte in each
// case. Run it once per pixel: afterwards alpha is 0, and a second pass with keepAlpha_ set would
// replace the picture with the background.
void PictureDecoder::FinishRows(uint8_t* rows, size_t count) const
{
    uint8_t* pixel = rows;
    for (size_t i = 0; i < count; ++i, pixel += 4) {
        if (keepAlpha_ && pixel[3] != 255) {
            const uint32_t alpha = pixel[3], rest = 255 - alpha;
            // Adding 127 rounds to nearest: a value of 200 with alpha 128 over a background of 255
            // gives (25600 + 32385 + 127) / 255 = 227.
            pixel[0] = static_cast<uint8_t>((pixel[0] * alpha + settings_.backgroundBlue * rest + 127) / 255);
            pixel[1] = static_cast<uint8_t>((pixel[1] * alpha + settings_.backgroundGreen * rest + 127) / 255);
            pixel[2] = static_cast<uint8_t>((pixel[2] * alpha + settings_.backgroundRed * rest + 127) / 255);
        }
        pixel[3] = 0;
    }
}

bool PictureDecoder::DecodeFull(uint8_t* dst)
{
    if (useJpeg_)
        return jpeg_.DecodeFull(dst);
    if (usePlainBmp_) {
        for (int32_t y = 0; y < height_; ++y) {
            const uint8_t* from = BmpRow(y);
            // The source advances by 3 or 4 bytes and the target by 4; row padding is skipped
            // because BmpRow finds each row afresh.
            for (int32_t x = 0; x < width_; ++x, from += bmpPixelBytes_, dst += 4) {
                dst[0] = from[0];
                dst[1] = from[1];
                dst[2] = from[2];
                dst[3] = 0;
            }
        }
        return true;
    }
    // Without a converter Open did not get through the imaging route, so there is nothing to read.
    if (!converter_)
        return false;
    const UINT stride = static_cast<UINT>(width_) * 4;
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height_);
    if (FAILED(converter_->CopyPixels(nullptr, stride, static_cast<UINT>(bytes), dst)))
        return false;
    FinishRows(dst, static_cast<size_t>(width_) * static_cast<size_t>(height_));
    return true;
}

// Lets the imaging decoder do part of the reduction. False means this shortcut does not apply or
// failed; dst is untouched until the last check has passed, so DecodeFitted can go on with the
// ordinary route.
bool PictureDecoder::ScaledDecode(PixelSize size, uint8_t* dst)
{
    ComPtr<IWICBitmapSourceTransformDecl> transform;
    // Pictures with transparency stay out, because their pixels must be blended before they are
    // averaged.
    if (keepAlpha_ || FAILED(frame_->QueryInterface(kSourceTransformIid, reinterpret_cast<void**>(transform.GetAddressOf()))))
        return false;
    // Twice the wanted size keeps enough detail for our own averaging.
    UINT width = static_cast<UINT>(size.width) * 2, height = static_cast<UINT>(size.height) * 2;
    // GetClosestSize replaces the request with a size the decoder can produce. That size must
    // cover the target, as nothing is enlarged, and be smaller than the full picture on both
    // sides, or nothing is gained.
    if (FAILED(transform->GetClosestSize(&width, &height)) || width < UINT(size.width) || height < UINT(size.height) ||
        width >= UINT(width_) || height >= UINT(height_))
        return false;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
    std::vector<uint8_t> scaled(static_cast<size_t>(width) * height * 4);
    // The decoder may write back a different pixel format, hence the comparison after the call.
    if (FAILED(transform->CopyPixels(nullptr, width, height, &format, WICBitmapTransformRotate0, width * 4,
                                     static_cast<UINT>(scaled.size()), scaled.data())) ||
        format != GUID_WICPixelFormat32bppBGR)
        return false;
    ResamplePixels(scaled.data(), static_cast<int32_t>(width), static_cast<int32_t>(height), size_t(width) * 4, dst,
                   size.width, size.height);
    // keepAlpha_ is false here, so this just clears the fourth bytes.
    FinishRows(dst, static_cast<size_t>(size.width) * size.height);
    return true;
}

// Tries the cheapest route first: JPEG, plain bitmap, scaled decoding, then reading in bands. A
// plain bitmap with an unsuitable size falls through to the next check and fails there, since it
// has no converter.
bool PictureDecoder::DecodeFitted(PixelSize size, uint8_t* dst)
{
    if (useJpeg_)
        return jpeg_.DecodeFitted(size, settings_.scaledDecoding, dst);
    if (usePlainBmp_ && size.width > 0 && size.height > 0 && size.width <= width_ && size.height <= height_) {
        if (size.width == width_ && size.height == height_)
            return DecodeFull(dst);
        Resampler resampler(width_, height_, size.width, size.height, dst, static_cast<size_t>(size.width) * 4,
                            bmpPixelBytes_);
        for (int32_t y = 0; y < height_; ++y)
            resampler.AddRow(BmpRow(y));
        return resampler.Finished();
    }
    if (!converter_ || size.width <= 0 || size.height <= 0 || size.width > width_ || size.height > height_)
        return false;
    if (size.width == width_ && size.height == height_)
        return DecodeFull(dst);
    if (settings_.scaledDecoding && ScaledDecode(size, dst))
        return true;
    // Pictures without transparency that decode to 24-bit rows are read
    // without the converter, which would only widen every pixel.
    WICPixelFormatGUID native = {};
    const bool direct = !keepAlpha_ && SUCCEEDED(frame_->GetPixelFormat(&native)) && native == GUID_WICPixelFormat24bppBGR;
    IWICBitmapSource* source = direct ? static_cast<IWICBitmapSource*>(frame_.Get()) : converter_.Get();
    const int pixelBytes = direct ? 3 : 4;
    // Rounds the row up to a multiple of 4 bytes: 5 pixels of 3 bytes are 15, which becomes 16.
    const size_t stride = (static_cast<size_t>(width_) * pixelBytes + 3) & ~size_t(3);
    // Rows of 16000 bytes give 4194304 / 16000 = 262 rows a band. At least one row is read even
    // when it is larger than the band size, so the loop always advances.
    const int32_t bandRows = static_cast<int32_t>(std::max<size_t>(1, std::min<size_t>(height_, kBandBytes / stride)));
    std::vector<uint8_t> band(stride * static_cast<size_t>(bandRows));
    Resampler resampler(width_, height_, size.width, size.height, dst, static_cast<size_t>(size.width) * 4, pixelBytes);
    for (int32_t top = 0; top < height_; top += bandRows) {
        // The last band may be shorter.
        const int32_t rows = std::min(bandRows, height_ - top);
        const WICRect rect = {0, top, width_, rows};
        if (FAILED(source->CopyPixels(&rect, static_cast<UINT>(stride), static_cast<UINT>(stride * rows), band.data())))
            return false;
        // Blending comes before averaging; otherwise the hidden colour of transparent pixels would
        // bleed into their neighbours.
        if (keepAlpha_)
            FinishRows(band.data(), static_cast<size_t>(width_) * rows);
        for (int32_t r = 0; r < rows; ++r)
            resampler.AddRow(band.data() + static_cast<size_t>(r) * stride);
    }
    return resampler.Finished();
}
