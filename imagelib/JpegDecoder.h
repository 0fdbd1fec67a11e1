#pragma once
// JPEG decoding with libjpeg-turbo into tightly packed blue, green, red, 0
// rows. A fitted read lets the decoder reduce by 2, 4 or 8 in the DCT, so a
// thumbnail of a camera picture never decodes it at full size; our resampler
// then makes the exact size. Twelve-bit pictures are not taken: this build of
// libjpeg-turbo decodes 8-bit samples only, and they stay with the imaging
// component.

#include "FittedSize.h"

#include <cstddef>
#include <cstdint>

class JpegDecoder {
public:
    // data is not owned and must outlive the decoder. False when libjpeg
    // refuses the header or the picture is not one this decoder takes.
    bool Open(const uint8_t* data, size_t size);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // dst holds Height() rows of 4 x Width() bytes.
    bool DecodeFull(uint8_t* dst);
    // dst holds size.height rows of 4 x size.width bytes. Without dctScaling
    // the picture is decoded at full size and reduced row by row.
    bool DecodeFitted(PixelSize size, bool dctScaling, uint8_t* dst);

private:
    struct RowSink;
    // Decodes at 1/reduction of the size; the sink learns the decoded size,
    // then receives each row of 4-byte pixels.
    bool DecodeRows(int reduction, RowSink& sink);

    const uint8_t* data_ = nullptr;  // not owned
    size_t size_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// The DCT reduction (1, 2, 4 or 8) for a fitted read: the largest whose
// decoded size, rounded up as libjpeg rounds it, still covers the target on
// both sides.
int JpegReductionFor(int32_t width, int32_t height, PixelSize target);
