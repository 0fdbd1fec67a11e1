// A stand-in for the raster library with the same entries. It records every
// call and answers deterministic pictures. Its picture files are text:
// "FAKEPIC <width> <height>" on the first line, optionally followed by the
// raw 4-byte pixels; without pixels, pixel (x, y) is (x, y, x + y, 0).
// Paths must be UTF-8: anything else fails, as a missing file does.

#include "imagelib/RasterImageApi.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Guards both lists below. It is not recursive, so a function holding it must not call Record.
std::mutex logLock;
std::vector<std::string> callLog;
std::vector<std::string> failingEntries;

// False when the entry is to fail: "Name" fails every call, "Name:fill" only
// the second pass of a two-pass call.
bool Record(const std::string& line, bool filling = false)
{
    // The call is logged before the failure check, so calls that are made to fail still count. The
    // entry name is the text up to the first space; a line without a space is taken whole.
    std::lock_guard guard(logLock);
    callLog.push_back(line);
    std::string entry = line.substr(0, line.find(' '));
    for (const std::string& failing : failingEntries)
        if (failing == entry || (filling && failing == entry + ":fill"))
            return false;
    return true;
}

bool Utf8ToWide(const char* text, std::wstring& wide)
{
    if (!text || !*text)
        return false;
    // The length -1 makes the count include the terminator. MB_ERR_INVALID_CHARS turns malformed
    // UTF-8 into a result of 0 instead of replacement characters, which is how a path in another
    // encoding gets refused.
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (n <= 0)
        return false;
    wide.assign(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), n);
    // Drops the terminator that was converted along with the text: for "abc" n is 4 and the string
    // keeps 3 characters.
    wide.resize(size_t(n - 1));
    return true;
}

// Appends to bytes without clearing it, so callers pass an empty vector. An empty file succeeds
// with no bytes; it is then up to ParsePicture to refuse it.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    std::wstring wide;
    if (!Utf8ToWide(path, wide))
        return false;
    FILE* file = _wfopen(wide.c_str(), L"rb");
    if (!file)
        return false;
    uint8_t chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(file);
    return true;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;   // tightly packed rows
};

bool ParsePicture(const uint8_t* bytes, size_t length, Picture& picture)
{
    // A BMP file is known by its first two letters, and 26 bytes reach just past the height field
    // at offset 22. Only the dimensions are used: the pixels are not decoded but set to a uniform
    // 0x80.
    if (length >= 26 && bytes[0] == 'B' && bytes[1] == 'M') {
        int32_t width, height;
        std::memcpy(&width, bytes + 18, 4);
        std::memcpy(&height, bytes + 22, 4);
        picture.width = width;
        // A negative height in a BMP marks rows stored top to bottom, so only its magnitude is the
        // picture's height.
        picture.height = height < 0 ? -height : height;
        picture.pixels.assign(size_t(picture.width) * picture.height * 4, 0x80);
        return picture.width > 0 && picture.height > 0;
    }
    // The input has no terminator, so sscanf gets a bounded copy that has one.
    std::string text(reinterpret_cast<const char*>(bytes), std::min<size_t>(length, 64));
    int width = 0, height = 0, used = 0;
    if (std::sscanf(text.c_str(), "FAKEPIC %d %d%n", &width, &height, &used) != 2 || width <= 0 ||
        height <= 0 || width > 100000 || height > 100000)
        return false;
    picture.width = width;
    picture.height = height;
    size_t needed = size_t(width) * height * 4;
    const uint8_t* newline = static_cast<const uint8_t*>(std::memchr(bytes, '\n', length));
    // Raw pixels start after the first newline. Without a newline start equals length, which
    // leaves no pixel bytes and leads to the generated pattern. A 2 x 1 picture needs 8 bytes
    // there: with fewer the pattern is used too, and extra bytes are ignored.
    size_t start = newline ? size_t(newline - bytes) + 1 : length;
    if (length - start >= needed) {
        picture.pixels.assign(bytes + start, bytes + start + needed);
        return true;
    }
    picture.pixels.resize(needed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The values wrap at 256, so column 300 gets 44 in its first byte.
            uint8_t* p = &picture.pixels[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x + y);
            p[3] = 0;
        }
    return true;
}

// Takes the nearest source pixel at or before each position, with no blending, so results can be
// predicted exactly. Going from 4 columns to 2, column 1 reads source column 1 * 4 / 2 = 2. The
// product is formed in 64 bits, and since x stays below width, sx stays below the source width.
Picture Resampled(const Picture& source, int width, int height)
{
    Picture out;
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int sx = int(int64_t(x) * source.width / width);
            int sy = int(int64_t(y) * source.height / height);
            std::memcpy(&out.pixels[(size_t(y) * width + x) * 4],
                        &source.pixels[(size_t(sy) * source.width + sx) * 4], 4);
        }
    return out;
}

// Drops row padding: each row is read from y * bytesPerRow but only its width * 4 pixel bytes are
// kept, giving the packed form the other helpers expect.
Picture FromRows(const void* pixels, int width, int height, int bytesPerRow)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        std::memcpy(&picture.pixels[size_t(y) * width * 4],
                    static_cast<const uint8_t*>(pixels) + size_t(y) * bytesPerRow, size_t(width) * 4);
    return picture;
}

// Serves both passes of a two-pass call. Without a buffer it answers the size to allocate; with
// one, the size must match exactly or nothing is written and the answer is 0. A 2 x 3 picture
// needs the header plus 24 bytes.
int Deliver(const Picture& picture, RasterImage* buffer, int size)
{
    int needed = RASTER_IMAGE_HEADER_SIZE + picture.width * picture.height * 4;
    if (!buffer)
        return needed;
    if (size != needed)
        return 0;
    buffer->width = picture.width;
    buffer->height = picture.height;
    buffer->bytesPerRow = picture.width * 4;
    std::memcpy(RasterImagePixels(buffer), picture.pixels.data(), picture.pixels.size());
    return needed;
}

// Produces text that ParsePicture can read back with its pixels. The format name after the
// dimensions is skipped there, but ReadRasterImageTypeFromMemory picks it up.
std::vector<uint8_t> Encode(const Picture& picture, const char* format)
{
    char header[80];
    int n = std::snprintf(header, sizeof header, "FAKEPIC %d %d %s\n", picture.width, picture.height, format);
    std::vector<uint8_t> bytes(header, header + n);
    bytes.insert(bytes.end(), picture.pixels.begin(), picture.pixels.end());
    return bytes;
}

// Shrinks to fit both limits while keeping the proportions, and never enlarges. A limit of 0 or
// less means none. The height is tested after the width's scale: 400 x 200 into 200 x 50 first
// gives 0.5, but a height of 100 is still too tall, so the scale becomes 0.25 and the result 100 x
// 50.
void FitInto(int& width, int& height, int maxWidth, int maxHeight)
{
    double scale = 1.0;
    if (maxWidth > 0 && width > maxWidth)
        scale = double(maxWidth) / width;
    if (maxHeight > 0 && height * scale > maxHeight)
        scale = double(maxHeight) / height;
    if (scale < 1.0) {
        // Keeps thin pictures from vanishing: 1000 x 1 limited to a width of 100 would otherwise
        // get height 0.
        width = std::max(1, int(width * scale));
        height = std::max(1, int(height * scale));
    }
}

} // namespace

extern "C" {

// The file is read and parsed again on each pass. Record stands first in the condition, so the
// call is logged and can be made to fail before the file is touched. The path must not be null, as
// the log line is built from it.
int RASTER_CALL ReadRasterImage(const char* path, RasterImage* buffer, int size)
{
    std::vector<uint8_t> bytes;
    Picture picture;
    if (!Record(std::string("ReadRasterImage ") + path) || !ReadWholeFile(path, bytes) ||
        !ParsePicture(bytes.data(), bytes.size(), picture))
        return 0;
    return Deliver(picture, buffer, size);
}

// width and height carry the limits in and the fitted size out. The log line is built before they
// are overwritten, so it shows the limits that were asked for. The fitted size is set on the
// sizing pass as well, and a failed read leaves both values as they were.
int RASTER_CALL ReadLQRasterImage(const char* path, RasterImage* buffer, int size, int* width, int* height,
                                  int, int, int)
{
    std::vector<uint8_t> bytes;
    Picture picture;
    if (!Record(std::string("ReadLQRasterImage ") + path + " " + std::to_string(*width) + " " +
                std::to_string(*height)) ||
        !ReadWholeFile(path, bytes) || !ParsePicture(bytes.data(), bytes.size(), picture))
        return 0;
    int fitWidth = picture.width, fitHeight = picture.height;
    FitInto(fitWidth, fitHeight, *width, *height);
    *width = fitWidth;
    *height = fitHeight;
    return Deliver(Resampled(picture, fitWidth, fitHeight), buffer, size);
}

int RASTER_CALL ReadRasterImageWH(const char* path, int* width, int* height)
{
    *width = *height = 0;
    // Both results are already zero here, so a failed call leaves 0 x 0 and not old values.
    std::vector<uint8_t> bytes;
    Picture picture;
    if (!Record(std::string("ReadRasterImageWH ") + path) || !ReadWholeFile(path, bytes) ||
        !ParsePicture(bytes.data(), bytes.size(), picture))
        return 0;
    *width = picture.width;
    *height = picture.height;
    return 1;
}

// The format name is only logged; the bytes alone decide how they are parsed. A length of 0 or
// less is refused before the cast to size_t, which would turn a negative one into a huge size.
int RASTER_CALL ReadRasterImageFromMemory(const void* bytes, int length, RasterImage* buffer, int size,
                                          const char* formatName)
{
    Picture picture;
    if (!Record(std::string("ReadRasterImageFromMemory ") + formatName) || !bytes || length <= 0 ||
        !ParsePicture(static_cast<const uint8_t*>(bytes), size_t(length), picture))
        return 0;
    return Deliver(picture, buffer, size);
}

int RASTER_CALL ReadRasterImageTypeFromMemory(const void* bytes, int length, char* formatName, uint8_t* flag)
{
    *flag = 0;
    // Only the text form is recognised, so BMP bytes that ReadRasterImageFromMemory accepts get 0
    // here.
    if (!Record("ReadRasterImageTypeFromMemory") || !bytes || length < 8 ||
        std::memcmp(bytes, "FAKEPIC ", 8) != 0)
        return 0;
    // Zeroed so that the name is an empty string when sscanf stops before reaching one.
    char format[16] = {};
    int width, height;
    std::string text(static_cast<const char*>(bytes), std::min(length, 64));
    std::sscanf(text.c_str(), "FAKEPIC %d %d %7s", &width, &height, format);
    if (formatName)
        std::snprintf(formatName, RASTER_FORMAT_NAME_SIZE, "%s", format);
    *flag = 7;
    return 1;
}

// Encodes the whole picture on both passes: the first answers the byte count, the second copies
// only if size equals it.
int RASTER_CALL WriteRasterImageToMemory(const RasterImage* image, void* buffer, int size, const char* formatName)
{
    if (!Record(std::string("WriteRasterImageToMemory ") + formatName + " " + std::to_string(image->width) +
                " " + std::to_string(image->height)))
        return 0;
    std::vector<uint8_t> bytes = Encode(FromRows(RasterImageConstPixels(image), image->width, image->height,
                                                 image->bytesPerRow), formatName);
    if (!buffer)
        return int(bytes.size());
    if (size != int(bytes.size()))
        return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return size;
}

uint8_t RASTER_CALL SaveRasterImage(const char* path, int width, int height, int bytesPerRow, int pixelLayout,
                                    int quality, const char* formatName, const void* pixels)
{
    if (!Record(std::string("SaveRasterImage ") + std::to_string(pixelLayout) + " " + std::to_string(quality) +
                " " + formatName))
        return 0;
    std::wstring wide;
    if (!Utf8ToWide(path, wide))
        return 0;
    FILE* file = _wfopen(wide.c_str(), L"wb");
    if (!file)
        return 0;
    std::vector<uint8_t> bytes = Encode(FromRows(pixels, width, height, bytesPerRow), formatName);
    // fclose is called even after a short write, and its result counts as well, because buffered
    // bytes may only reach the disk at that point.
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return (fclose(file) == 0 && ok) ? 1 : 0;
}

// There is no row size parameter, so the source rows are taken as packed at width * 4.
int RASTER_CALL RotateRasterImage(const void* pixels, int width, int height, RasterImage* buffer, int size,
                                  int, int degrees)
{
    // Passing whether a buffer is present lets "RotateRasterImage:fill" answer the sizing pass
    // normally and fail the second one.
    if (!Record("RotateRasterImage " + std::to_string(degrees), buffer != nullptr))
        return 0;
    Picture source = FromRows(pixels, width, height, width * 4);
    Picture out = source;
    // Brings negative angles into range first: -90 becomes 270, and 270 % 180 is 90. Quarter turns
    // swap width and height; other angles deliver the picture unchanged.
    if (((degrees % 360) + 360) % 180 == 90) {
        out.width = height;
        out.height = width;
        // Output row y is source column y read from the bottom up, so the source's bottom left
        // pixel lands top left, a clockwise turn. 270 degrees takes this same path as 90.
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                std::memcpy(&out.pixels[(size_t(y) * out.width + x) * 4],
                            &source.pixels[(size_t(height - 1 - x) * width + y) * 4], 4);
    }
    return Deliver(out, buffer, size);
}

// mode has no effect on the pixels and is only logged, so tests can check which one was passed.
int RASTER_CALL ResizeRasterImage(const void* pixels, int width, int height, int bytesPerRow, RasterImage* buffer,
                                  int newWidth, int newHeight, int size, int mode)
{
    if (!Record("ResizeRasterImage " + std::to_string(newWidth) + " " + std::to_string(newHeight) + " " +
                std::to_string(mode), buffer != nullptr))
        return 0;
    return Deliver(Resampled(FromRows(pixels, width, height, bytesPerRow), newWidth, newHeight), buffer, size);
}

int RASTER_CALL TestRasterFormat(const char* path)
{
    // The result of Record is dropped: the answer is 0 whether or not the entry was made to fail.
    Record(std::string("TestRasterFormat ") + path);
    return 0;
}

RasterFormatRecord* RASTER_CALL CreateFormatList(void)
{
    Record("CreateFormatList");
    return nullptr;
}

void RASTER_CALL DisposeFormatList(RasterFormatRecord*)
{
    Record("DisposeFormatList");
}

// Reads the file before logging, so the line can end in "present" or "missing". The answer depends
// on the file alone, so making this entry fail does not change it.
int RASTER_CALL Marvok_InitializeRaster(const char* configurePath)
{
    std::vector<uint8_t> bytes;
    bool present = ReadWholeFile(configurePath, bytes);
    Record(std::string("Marvok_InitializeRaster ") + configurePath + (present ? " present" : " missing"));
    return present ? 1 : 0;
}

// Test controls.
void RASTER_CALL FakeRaster_Reset(void)
{
    // Clears the failures together with the log, so neither carries over into the next test.
    std::lock_guard guard(logLock);
    callLog.clear();
    failingEntries.clear();
}

// Compares the whole name up to the first space, so counting "ReadRasterImage" does not include
// "ReadRasterImageWH" lines.
int RASTER_CALL FakeRaster_CallCount(const char* entry)
{
    std::lock_guard guard(logLock);
    int count = 0;
    for (const std::string& line : callLog)
        if (line.compare(0, line.find(' '), entry) == 0)
            ++count;
    return count;
}

int RASTER_CALL FakeRaster_LogSize(void)
{
    std::lock_guard guard(logLock);
    return int(callLog.size());
}

// Copies line index (terminated) into buffer; answers its length, -1 past the end.
int RASTER_CALL FakeRaster_LogLine(int index, char* buffer, int size)
{
    std::lock_guard guard(logLock);
    if (index < 0 || size_t(index) >= callLog.size() || size <= 0)
        return -1;
    // Cuts the text to fit and still terminates it. The answer is the full length, so a value of
    // size or more tells the caller that the text was cut.
    std::snprintf(buffer, size_t(size), "%s", callLog[size_t(index)].c_str());
    return int(callLog[size_t(index)].size());
}

// Makes an entry fail from now on (until the next reset).
void RASTER_CALL FakeRaster_FailEntry(const char* entry)
{
    // Accepts the "Name:fill" form too, as Record compares against both.
    std::lock_guard guard(logLock);
    failingEntries.push_back(entry);
}

} // extern "C"
