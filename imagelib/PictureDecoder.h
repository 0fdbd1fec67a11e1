#pragma once
// Decoding of one encoded picture into tightly packed blue, green, red, 0
// rows: 8-bit JPEGs through libjpeg-turbo, uncompressed 24- and 32-bit
// bitmaps from their rows, everything else through the imaging component; transparent pixels are laid over the background colour.

#include "FittedSize.h"
#include "JpegDecoder.h"
#include "PictureHeader.h"
#include "RasterSettings.h"
#include "WicSession.h"

#include <cstdint>

class PictureDecoder {
public:
    // data is not owned and must outlive the decoder. False for anything the
    // library refuses: unknown, damaged, truncated or over the size limits.
    bool Open(WicSession& com, const uint8_t* data, size_t size, const RasterSettings& settings);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    const PictureHeader& Header() const { return header_; }

    // dst holds Height() rows of 4 x Width() bytes.
    bool DecodeFull(uint8_t* dst);
    // dst holds size.height rows of 4 x size.width bytes; size is no larger
    // than the picture.
    bool DecodeFitted(PixelSize size, uint8_t* dst);

private:
    bool ScaledDecode(PixelSize size, uint8_t* dst);
    bool OpenPlainBmp(const uint8_t* data);
    const uint8_t* BmpRow(int32_t y) const;
    void FinishRows(uint8_t* rows, size_t count) const;

    IWICImagingFactory* factory_ = nullptr;  // not owned
    RasterSettings settings_;
    PictureHeader header_;
    ComPtr<IWICStream> stream_;
    ComPtr<IWICBitmapDecoder> decoder_;
    ComPtr<IWICBitmapFrameDecode> frame_;
    ComPtr<IWICFormatConverter> converter_;
    JpegDecoder jpeg_;
    bool useJpeg_ = false;
    bool usePlainBmp_ = false;
    const uint8_t* bmpRows_ = nullptr;  // in the caller's data
    size_t bmpStride_ = 0;
    int bmpPixelBytes_ = 0;
    bool bmpTopDown_ = false;
    bool keepAlpha_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// Whether a picture of this size may be decoded or made.
bool PictureSizeAllowed(int64_t width, int64_t height, const RasterSettings& settings);

// The pixel size that PictureDecoder::Open would find, from the header alone
// where it says the size for certain (every format but GIF, whose decoder
// decides between screen and frame), so that the size pass of a two-pass
// read does not decode the picture.
bool ReadPictureSize(WicSession& com, const uint8_t* data, size_t size, const RasterSettings& settings,
                     PixelSize& pixels);
