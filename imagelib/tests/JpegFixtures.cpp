/*
 * Builds JPEG test inputs and the means to judge their decodes. A synthetic scene is compressed
 * with libjpeg in a chosen colour layout, Windows Imaging Component gives a second, independent
 * decode, and a comparison reduces two pictures to their largest and mean difference. Pictures are
 * held as packed rows of four bytes per pixel, blue first, with the fourth byte set to 0 by the
 * generator and the decoder and left out of the comparison. No state is kept between calls: the
 * compressor and the COM objects live within a single call.
 */
#include "JpegFixtures.h"

#include <gtest/gtest.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

using Microsoft::WRL::ComPtr;

namespace {

// An Exif APP1 body: little-endian TIFF header and one entry, the orientation.
std::vector<uint8_t> ExifOrientationBlock(int orientation)
{
    // Offsets count from the "II" after the six-byte prefix, so the 8 points just past the
    // eight-byte header. Numbers are stored low byte first, which makes 0x12, 0x01 the tag 0x0112.
    // A SHORT fits into the entry's four-byte value field, so no data follows elsewhere.
    std::vector<uint8_t> block = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                                  1, 0,                      // one entry
                                  0x12, 0x01, 3, 0, 1, 0, 0, 0,  // Orientation, SHORT, 1 value
                                  static_cast<uint8_t>(orientation), 0, 0, 0,
                                  0, 0, 0, 0};               // no next directory
    return block;
}

} // namespace

std::vector<uint8_t> EncodeJpeg(const Pixels& pixels, const JpegVariant& variant)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager has to be in place before the compressor is created, because creation can
    // already report errors. This standard one ends the process on a fatal error, so there is no
    // failure path below.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // Starting from a null buffer, libjpeg allocates the output itself. The pointer and the size
    // are valid only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = static_cast<JDIMENSION>(pixels.width);
    info.image_height = static_cast<JDIMENSION>(pixels.height);
    const bool cmyk = variant.colour == JpegColour::Cmyk || variant.colour == JpegColour::Ycck;
    info.input_components = variant.colour == JpegColour::Gray ? 1 : 4;
    // The input colour space must be set before jpeg_set_defaults, which derives the stored colour
    // space from it.
    info.in_color_space = variant.colour == JpegColour::Gray ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    if (variant.colour == JpegColour::Cmyk)
        jpeg_set_colorspace(&info, JCS_CMYK);
    if (variant.colour == JpegColour::Ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    // jpeg_set_colorspace also decides about the Adobe marker, so this override has to come after
    // it.
    if (cmyk)
        info.write_Adobe_marker = variant.adobe ? TRUE : FALSE;
    jpeg_set_quality(&info, variant.quality, TRUE);
    if (variant.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // libjpeg accepts extra markers only between the start of compression and the first row of
    // pixels.
    if (variant.exifOrientation) {
        const std::vector<uint8_t> exif = ExifOrientationBlock(variant.exifOrientation);
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned int>(exif.size()));
    }
    std::vector<uint8_t> row(static_cast<size_t>(pixels.width) * 4);
    while (info.next_scanline < info.image_height) {
        const uint8_t* source = pixels.At(0, static_cast<int>(info.next_scanline));
        for (int x = 0; x < pixels.width; ++x, source += 4) {
            if (variant.colour == JpegColour::Gray) {
                row[x] = static_cast<uint8_t>((source[0] + source[1] + source[2]) / 3);
            } else if (cmyk) {
                // With Adobe's marker the inks are stored inverted. A red of 60 is 195 parts of
                // cyan, and flipping turns that back into 60; without the marker 195 is written as
                // it is. Black is left unused either way, so its byte is 255 when inverted and 0
                // when not.
                const uint8_t flip = variant.adobe ? 0xFF : 0;
                row[x * 4] = static_cast<uint8_t>((255 - source[2]) ^ flip);
                row[x * 4 + 1] = static_cast<uint8_t>((255 - source[1]) ^ flip);
                row[x * 4 + 2] = static_cast<uint8_t>((255 - source[0]) ^ flip);
                row[x * 4 + 3] = flip;
            } else {
                std::memcpy(&row[x * 4], source, 4);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(out, out + outSize);
    // Destroying the compressor does not release the output buffer. It belongs to the caller and
    // is freed separately, after its bytes have been copied.
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

Pixels WicDecode(const std::vector<uint8_t>& bytes)
{
    Pixels pixels;
    // The result decides whether to uninitialise later. A thread already set up in another mode
    // makes this call fail, and then there must be no matching CoUninitialize.
    HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        // The inner scope releases these interfaces before CoUninitialize runs; releasing them
        // afterwards could call into unloaded code.
        ComPtr<IWICImagingFactory> factory;
        ComPtr<IWICStream> stream;
        ComPtr<IWICBitmapDecoder> decoder;
        ComPtr<IWICBitmapFrameDecode> frame;
        ComPtr<IWICFormatConverter> converter;
        UINT width = 0, height = 0;
        // The chain stops at the first failure and leaves pixels at its default. The stream reads
        // straight from the caller's bytes without copying, so they must outlive it.
        if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) &&
            SUCCEEDED(factory->CreateStream(&stream)) &&
            SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()))) &&
            SUCCEEDED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
            SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
            SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
            SUCCEEDED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr,
                                            0, WICBitmapPaletteTypeCustom))) {
            std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
            if (SUCCEEDED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(rows.size()), rows.data()))) {
                // The fourth byte has no defined content in this pixel format, so it is set to the
                // 0 that the tests use.
                for (size_t i = 3; i < rows.size(); i += 4)
                    rows[i] = 0;
                pixels = {static_cast<int>(width), static_cast<int>(height), std::move(rows)};
            }
        }
    }
    if (SUCCEEDED(init))
        CoUninitialize();
    return pixels;
}

Pixels PhotoPattern(int width, int height)
{
    // Gradients, a soft ripple and soft-edged patches, as a scene has; no
    // edge is sharper than a few pixels.
    auto triangle = [](int t, int period) { return std::abs(t % period - period / 2); };
    Pixels pixels{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = pixels.At(x, y);
            const int ripple = triangle(x * 3 + y * 2, 96) / 2;
            // The two triangles reach 97 and 71, so the sum less 90 spans -90 to 78. Multiplied by
            // 4 and clamped, a patch climbs from 0 to 140 over 35 pixels along x.
            const int patch = std::clamp((triangle(x, 194) + triangle(y, 142) - 90) * 4, 0, 140);
            // No channel wraps: the ripple is at most 24, so blue reaches 40 + 149 + 24 = 213,
            // green 30 + 159 + 24 = 213 and red 200.
            p[0] = static_cast<uint8_t>(40 + (x * 150) / width + ripple);
            p[1] = static_cast<uint8_t>(30 + (y * 160) / height + ripple);
            p[2] = static_cast<uint8_t>(60 + patch);
            p[3] = 0;
        }
    return pixels;
}

PictureDifference ComparePictures(const uint8_t* a, const uint8_t* b, int width, int height)
{
    PictureDifference difference;
    uint64_t total = 0;
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i, a += 4, b += 4)
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(int(a[c]) - int(b[c]));
            difference.largest = std::max(difference.largest, d);
            total += static_cast<uint64_t>(d);
        }
    // The mean is taken per channel, not per pixel: one channel off by 6 in a 2 x 1 picture gives
    // 6 / 6 = 1. An empty picture gives 0 rather than a division by zero.
    difference.mean = count ? double(total) / double(count * 3) : 0.0;
    return difference;
}
