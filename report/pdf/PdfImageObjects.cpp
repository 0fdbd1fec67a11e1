/*
 * Writes one image XObject for each picture variant of the report. For each one it tries the
 * cheapest source first: the file's own bytes or small bitmap, then a JPEG made by the image
 * manager, then decoded pixels, and last a single white pixel. ImageSource carries the outcome to
 * WriteImages, which picks the stream filter, the dictionary entries and the way of writing from
 * it.
 */
#include "JpegFrameHeader.h"
#include "PdfFileWriter.h"

#include "base/images/ImageManager.h"
#include "base/win/ProgressInterface.h"
#include "base/images/RasterImage.h"

#include <cstdio>
#include <cwctype>
#include <vector>

namespace {

// Small bitmaps are cheaper as raw pixels than as a JPEG, and lose nothing.
constexpr long kSmallBitmapBytes = 65536;

// Compares the last characters without regard to case; a text shorter than the suffix never
// matches.
bool EndsWithNoCase(const std::wstring& text, const wchar_t* suffix)
{
    const size_t length = wcslen(suffix);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (towupper(text[text.size() - length + i]) != towupper(suffix[i]))
            return false;
    }
    return true;
}

// An empty result stands for a missing, an empty and an incompletely read file alike, so the
// caller never gets a truncated JPEG from a short read.
std::vector<uint8_t> ReadWholeFile(const std::wstring& path)
{
    std::vector<uint8_t> bytes;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return bytes;
    if (fseek(file, 0, SEEK_END) == 0) {
        long size = ftell(file);
        if (size > 0 && fseek(file, 0, SEEK_SET) == 0) {
            bytes.resize(size_t(size));
            if (fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
                bytes.clear();
        }
    }
    fclose(file);
    return bytes;
}

// What one image object holds: JPEG bytes for DCTDecode, or decoded pixels.
struct ImageSource {
    // Either jpeg or pixels is filled, not both; a filled jpeg decides for DCTDecode.
    std::vector<uint8_t> jpeg;
    RasterImagePtr pixels;
    int width = 0;
    int height = 0;
    bool gray = false;
};

// The file itself, when a PDF reader can draw it unchanged: a JPEG of one or
// three components (CMYK and YCCK ones would need a /Decode array and are
// encoded anew), or a bitmap small enough to embed as raw pixels.
bool TakeFileAsIs(CImageManager& manager, uint32_t id, ImageSource& source)
{
    const std::wstring path = manager.GetImagePath(id);
    if (EndsWithNoCase(path, L".JPG") || EndsWithNoCase(path, L".JPEG")) {
        std::vector<uint8_t> bytes = ReadWholeFile(path);
        JpegFrameInfo frame;
        // A file that has the extension but no usable JPEG header is refused here, and WriteImages
        // goes on to have it encoded.
        if (!ReadJpegFrameHeader(bytes.data(), bytes.size(), frame) ||
            (frame.components != 1 && frame.components != 3))
            return false;
        source.jpeg = std::move(bytes);
        source.width = frame.width;
        source.height = frame.height;
        source.gray = frame.components == 1;
        return true;
    }
    if (EndsWithNoCase(path, L".BMP")) {
        int width = 0, height = 0;
        // The limit counts four bytes per pixel: 127 x 128 makes 65024 bytes and is taken raw,
        // while 128 x 128 makes exactly 65536 and goes to the JPEG encoder.
        if (!manager.GetImageSize(id, width, height) || long(width) * height * 4 >= kSmallBitmapBytes)
            return false;
        source.pixels = manager.ReadFullImage(id);
        return source.pixels != nullptr;
    }
    return false;
}

// Has the manager apply the record's rotation and grayscale while encoding. Size and component
// count are then read back from the resulting JPEG, so the image dictionary describes the bytes
// really embedded, for instance after a quarter turn has swapped width and height.
bool EncodeAsJpeg(CImageManager& manager, const PdfImageRecord& record, uint32_t id, ImageSource& source)
{
    ImageExportRequest request(0, 0, L"JPG", record.rotation, record.grayscale);
    if (!manager.EncodeImage(id, &request) || !request.GetBytes() || request.GetSize() <= 0)
        return false;
    JpegFrameInfo frame;
    if (!ReadJpegFrameHeader(request.GetBytes(), size_t(request.GetSize()), frame) ||
        (frame.components != 1 && frame.components != 3))
        return false;
    // Copied because the request owns its bytes and ends with this function.
    source.jpeg.assign(request.GetBytes(), request.GetBytes() + request.GetSize());
    source.width = frame.width;
    source.height = frame.height;
    source.gray = frame.components == 1;
    return true;
}

} // namespace

void PdfFileWriter::WriteImages(const std::vector<PdfImageRecord>& images, CImageManager& manager,
                                CQVProgressInterface* progress)
{
    for (uint32_t m = 0; m < images.size(); ++m) {
        const PdfImageRecord& record = images[m];
        // The low three bits of the key hold the turns and the grayscale flag. Image 5 turned by
        // 90 degrees in gray has the key 40 + 2 + 1 = 43, and 43 >> 3 gives 5 again.
        const uint32_t id = record.key >> 3;
        ImageSource source;
        // The file's own bytes are unrotated and in their own colors, so they serve only a variant
        // that asks for neither change.
        bool ready = record.rotation == 0 && !record.grayscale && TakeFileAsIs(manager, id, source);
        if (!ready)
            ready = EncodeAsJpeg(manager, record, id, source);
        if (!ready) {
            // The manager answers its placeholder for a picture it cannot read.
            source.pixels = manager.ReadFullImage(id);
            if (source.pixels && record.grayscale)
                source.pixels = MakeGrayscaleCopy(source.pixels.get());
        }
        // Decoded pixels are written as three bytes each, even after the grayscale copy, so the
        // color space has to be DeviceRGB.
        if (source.pixels) {
            source.width = source.pixels->width;
            source.height = source.pixels->height;
            source.gray = false;
        }
        // Must be settled before the entries are built, because the 1 x 1 size goes into /Width
        // and /Height.
        const bool blank = source.jpeg.empty() && (!source.pixels || source.width <= 0 || source.height <= 0);
        if (blank) {
            // Not even a placeholder: one white pixel keeps the object valid.
            source.pixels.reset();
            source.width = source.height = 1;
        }

        const bool dct = !source.jpeg.empty();
        std::vector<std::string> entries = {
            "/Type /XObject",
            "/Subtype /Image",
            "/Width " + std::to_string(source.width),
            "/Height " + std::to_string(source.height),
            "/BitsPerComponent 8",
            source.gray ? "/ColorSpace /DeviceGray" : "/ColorSpace /DeviceRGB",
        };
        BeginStream(ImageNumber(m), dct ? kPdfFilterDct : kPdfFilterFlate, entries);
        if (dct) {
            WriteBytes(source.jpeg.data(), source.jpeg.size());
        } else if (blank) {
            const uint8_t white[3] = {0xFF, 0xFF, 0xFF};
            WriteBytes(white, sizeof white);
        } else {
            // The source has four bytes per pixel with blue first, while DeviceRGB wants red,
            // green, blue without a fourth byte. For x = 1, bytes 6, 5 and 4 go to row positions
            // 3, 4 and 5. Rows are found through bytesPerRow, which may differ from four times the
            // width.
            std::vector<uint8_t> row(size_t(source.width) * 3);
            const uint8_t* pixels = RasterImageConstPixels(source.pixels.get());
            for (int y = 0; y < source.height; ++y) {
                const uint8_t* in = pixels + size_t(y) * source.pixels->bytesPerRow;
                for (int x = 0; x < source.width; ++x) {
                    row[3 * size_t(x)] = in[4 * x + 2];
                    row[3 * size_t(x) + 1] = in[4 * x + 1];
                    row[3 * size_t(x) + 2] = in[4 * x];
                }
                WriteBytes(row.data(), row.size());
            }
        }
        EndStream(true);
        if (progress)
            progress->StepIt();
    }
}
