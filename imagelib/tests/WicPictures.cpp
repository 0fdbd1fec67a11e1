/*
 * Makes encoded picture files and packed DIBs in memory from test pixels. WicEncode wraps the
 * pixels in a bitmap, converts them to the format the encoder grants, writes them as one frame to
 * a memory stream and copies the stream's bytes out. MakePackedDib lays out its header and rows by
 * hand and needs no COM. The steps of WicEncode report their errors as test failures.
 */
#include "WicPictures.h"

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstring>

using Microsoft::WRL::ComPtr;

std::vector<uint8_t> WicEncode(const GUID& container, const Pixels& pixels, const GUID& pixelFormat, bool withAlpha)
{
    std::vector<uint8_t> out;
    // The result decides whether CoUninitialize is due at the end. On a thread already in a
    // single-threaded apartment this call fails, COM stays usable there, and nothing is left to
    // balance.
    HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        // These pointers live in an inner scope so that they release their objects before
        // CoUninitialize runs.
        ComPtr<IWICImagingFactory> factory;
        ComPtr<IWICBitmap> bitmap;
        ComPtr<IStream> stream;
        ComPtr<IWICBitmapEncoder> encoder;
        ComPtr<IWICBitmapFrameEncode> frame;
        ComPtr<IPropertyBag2> options;
        ComPtr<IWICPalette> palette;
        ComPtr<IWICFormatConverter> converter;
        const GUID source = withAlpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat32bppBGR;
        EXPECT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_PPV_ARGS(&factory)));
        if (!factory)
            return out;
        EXPECT_HRESULT_SUCCEEDED(factory->CreateBitmapFromMemory(
            pixels.width, pixels.height, source, pixels.width * 4, static_cast<UINT>(pixels.bytes.size()),
            const_cast<BYTE*>(pixels.bytes.data()), &bitmap));
        // TRUE makes the stream free its memory on release, so the bytes have to be copied out
        // while the stream is alive.
        EXPECT_HRESULT_SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream));
        EXPECT_HRESULT_SUCCEEDED(factory->CreateEncoder(container, nullptr, &encoder));
        EXPECT_HRESULT_SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache));
        EXPECT_HRESULT_SUCCEEDED(encoder->CreateNewFrame(&frame, &options));
        EXPECT_HRESULT_SUCCEEDED(frame->Initialize(options.Get()));
        EXPECT_HRESULT_SUCCEEDED(frame->SetSize(pixels.width, pixels.height));
        // SetPixelFormat replaces its argument with the format the encoder will really take; the
        // conversion below goes by that one.
        WICPixelFormatGUID granted = pixelFormat;
        EXPECT_HRESULT_SUCCEEDED(frame->SetPixelFormat(&granted));
        EXPECT_TRUE(granted == pixelFormat) << "the encoder did not take the asked pixel format";
        if (granted == GUID_WICPixelFormat8bppIndexed) {
            std::vector<WICColor> colours;
            for (size_t i = 0; i < pixels.bytes.size(); i += 4) {
                // A WICColor is alpha, red, green, blue from the top byte down: the pixel bytes
                // 40, 160, 220 become 0xFFDCA028.
                WICColor colour = 0xFF000000u | (pixels.bytes[i + 2] << 16) | (pixels.bytes[i + 1] << 8) | pixels.bytes[i];
                if (std::find(colours.begin(), colours.end(), colour) == colours.end())
                    colours.push_back(colour);
            }
            EXPECT_LE(colours.size(), 256u);
            EXPECT_HRESULT_SUCCEEDED(factory->CreatePalette(&palette));
            EXPECT_HRESULT_SUCCEEDED(palette->InitializeCustom(colours.data(), static_cast<UINT>(colours.size())));
            EXPECT_HRESULT_SUCCEEDED(frame->SetPalette(palette.Get()));
        }
        EXPECT_HRESULT_SUCCEEDED(factory->CreateFormatConverter(&converter));
        // palette is null here unless the format is indexed. With no dithering and each distinct
        // colour in the palette, indexed pixels keep their exact colours.
        EXPECT_HRESULT_SUCCEEDED(converter->Initialize(bitmap.Get(), granted, WICBitmapDitherTypeNone, palette.Get(), 0,
                                                       WICBitmapPaletteTypeCustom));
        EXPECT_HRESULT_SUCCEEDED(frame->WriteSource(converter.Get(), nullptr));
        EXPECT_HRESULT_SUCCEEDED(frame->Commit());
        // The frame must be committed before the encoder, which then finishes the file in the
        // stream.
        EXPECT_HRESULT_SUCCEEDED(encoder->Commit());
        HGLOBAL memory = nullptr;
        STATSTG stat = {};
        // The length comes from the stream, because the memory block behind it can be larger than
        // what was written.
        if (SUCCEEDED(GetHGlobalFromStream(stream.Get(), &memory)) && SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME))) {
            const uint8_t* data = static_cast<const uint8_t*>(GlobalLock(memory));
            out.assign(data, data + stat.cbSize.QuadPart);
            GlobalUnlock(memory);
        }
    }
    if (SUCCEEDED(init))
        CoUninitialize();
    return out;
}

std::vector<uint8_t> MakePackedDib(const Pixels& pixels, int bitCount)
{
    const int bytesPerPixel = bitCount / 8;
    // DIB rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15, and (15 + 3) & ~3
    // = 16.
    const int stride = ((pixels.width * bytesPerPixel) + 3) & ~3;
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(stride) * pixels.height);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = pixels.width;
    // A positive height marks the rows as bottom-up.
    header.biHeight = pixels.height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(stride * pixels.height);
    std::memcpy(dib.data(), &header, sizeof header);
    for (int y = 0; y < pixels.height; ++y) {
        // The top row of the picture goes last: with height 3, y = 0 is stored as row 2.
        uint8_t* row = dib.data() + sizeof header + static_cast<size_t>(pixels.height - 1 - y) * stride;
        for (int x = 0; x < pixels.width; ++x) {
            std::memcpy(row + x * bytesPerPixel, pixels.At(x, y), 3);
            if (bytesPerPixel == 4)
                row[x * 4 + 3] = 0;  // as clipboard bitmaps carry it
        }
    }
    return dib;
}
