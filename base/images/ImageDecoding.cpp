/*
 * Calls the entries of the raster library and turns their results into blocks the caller owns.
 * Calls that produce a picture run twice: the first, without a buffer, asks for the byte count,
 * and FillBlock then allocates the block, has it filled and checks it. The encoder follows the
 * same two steps with a plain byte array. Reading a file ends in a copy of the placeholder when it
 * fails, while the other operations report failure as null, 0 or false.
 */
#include "base/images/ImageDecoding.h"

#include "base/win/FrameworkServices.h"
#include "base/text/TextEncoding.h"
#include "classlib/Wnd.h"

#include <cstdlib>
#include <cstring>

namespace {

// Empty text never reaches the converter, and a failed conversion also gives an empty string. The
// converter's buffer is copied first and then released with free.
std::string ToUtf8(const std::wstring& text)
{
    std::string utf8;
    if (char* converted = text.empty() ? nullptr : WideToUtf8Alloc(text.c_str(), int(text.size()), nullptr)) {
        utf8 = converted;
        free(converted);
    }
    return utf8;
}

// The wait cursor while a file is decoded on the thread of the active frame.
class WaitCursorOnActiveFrame {
public:
    WaitCursorOnActiveFrame()
    {
        HWND frame = GetActiveChildFrame() ? GetActiveChildFrame()->GetSafeHwnd() : nullptr;
        // SetCursor works on the input state of the calling thread, so a loader thread that does
        // not own the frame leaves the cursor alone.
        if (frame && GetWindowThreadProcessId(frame, nullptr) == GetCurrentThreadId()) {
            previous_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            shown_ = true;
        }
    }
    ~WaitCursorOnActiveFrame()
    {
        // The flag decides, not previous_: null is a valid earlier cursor (none shown) and has to
        // be restored as well.
        if (shown_)
            SetCursor(previous_);
    }
    WaitCursorOnActiveFrame(const WaitCursorOnActiveFrame&) = delete;
    WaitCursorOnActiveFrame& operator=(const WaitCursorOnActiveFrame&) = delete;

private:
    HCURSOR previous_ = nullptr;
    bool shown_ = false;
};

// Second pass of a two-pass call into a new block; null unless it holds at
// least the header and the fill succeeded (and, when compared, agreed).
template <typename Fill>
RasterImagePtr FillBlock(int needed, Fill fill, bool compareSizes)
{
    if (needed < RASTER_IMAGE_HEADER_SIZE)
        return nullptr;
    RasterImagePtr image = AllocateRasterImage(size_t(needed));
    if (!image)
        return nullptr;
    // Only the header is cleared. Header fields that the fill leaves unwritten then read as 0 in
    // the size check below, not as leftover memory.
    std::memset(image.get(), 0, RASTER_IMAGE_HEADER_SIZE);
    int filled = fill(image.get(), needed);
    // With needed at 5000, a fill that answers 4000 is refused when sizes are compared, but
    // accepted otherwise, where any positive answer counts as success.
    if (compareSizes ? filled != needed : filled <= 0)
        return nullptr;
    // A header that claims more rows than the block holds is not used.
    size_t claimed = RasterImageByteSize(image.get());
    if (claimed == 0 || claimed > size_t(needed))
        return nullptr;
    return image;
}

} // namespace

RasterImagePtr CreatePlaceholderImage(const RasterLibrary& library)
{
    return CopyRasterImage(library.GetPlaceholder());
}

RasterImagePtr ReadImageFile(const RasterLibrary& library, const std::wstring& path,
                             int maxWidth, int maxHeight)
{
    WaitCursorOnActiveFrame waitCursor;
    if (path.empty())
        return CreatePlaceholderImage(library);
    std::string utf8 = ToUtf8(path);
    RasterImagePtr image;
    // One maximum other than 0 is enough to choose the reducing reader. If that entry is missing,
    // the full-size reader is not tried and the placeholder is used.
    if (maxWidth != 0 || maxHeight != 0) {
        if (auto read = library.readLQRasterImage) {
            int width = maxWidth, height = maxHeight;
            int needed = read(utf8.c_str(), nullptr, 0, &width, &height, 0, 0, 0);
            image = FillBlock(needed, [&](RasterImage* block, int size) {
                // The entry takes both sizes by pointer and may change them. The second pass
                // starts again from the maxima, so that both passes ask for the same picture and
                // their byte counts can agree.
                int fillWidth = maxWidth, fillHeight = maxHeight;
                return read(utf8.c_str(), block, size, &fillWidth, &fillHeight, 0, 0, 0);
            }, true);
        }
    } else if (auto read = library.readRasterImage) {
        int needed = read(utf8.c_str(), nullptr, 0);
        image = FillBlock(needed, [&](RasterImage* block, int size) {
            return read(utf8.c_str(), block, size);
        }, true);
    }
    return image ? std::move(image) : CreatePlaceholderImage(library);
}

int ReadImageFromMemory(const RasterLibrary& library, const void* bytes, int length,
                        RasterImagePtr& image, const char* formatName)
{
    // Cleared before any test, so that a failed call never leaves the caller with an earlier
    // picture.
    image.reset();
    auto read = library.readRasterImageFromMemory;
    if (!read || !bytes || length <= 0)
        return 0;
    int needed = read(bytes, length, nullptr, 0, formatName);
    image = FillBlock(needed, [&](RasterImage* block, int size) {
        return read(bytes, length, block, size, formatName);
    }, true);
    // FillBlock compared the two counts, so needed is also what the second pass reported.
    return image ? needed : 0;
}

RasterImagePtr DecodeImageData(const RasterLibrary& library, const void* bytes, int length,
                               const char* formatName)
{
    RasterImagePtr image;
    ReadImageFromMemory(library, bytes, length, image, formatName);
    return image;
}

RasterImagePtr RotateImage(const RasterLibrary& library, const RasterImage* image, double degrees)
{
    auto rotate = library.rotateRasterImage;
    if (!rotate || RasterImageByteSize(image) == 0)
        return nullptr;
    // The conversion cuts towards zero: 89.9 becomes 89 and -89.9 becomes -89. Both passes use the
    // same whole angle.
    int whole = int(degrees);
    const uint8_t* pixels = RasterImageConstPixels(image);
    int needed = rotate(pixels, image->width, image->height, nullptr, 0, 0, whole);
    return FillBlock(needed, [&](RasterImage* block, int size) {
        return rotate(pixels, image->width, image->height, block, size, 0, whole);
    }, false);
}

RasterImagePtr ResizeImage(const RasterLibrary& library, const RasterImage* image,
                           int newWidth, int newHeight)
{
    auto resize = library.resizeRasterImage;
    if (!resize || RasterImageByteSize(image) == 0 || newWidth <= 0 || newHeight <= 0)
        return nullptr;
    const uint8_t* pixels = RasterImageConstPixels(image);
    // In this entry the buffer size comes after the target size, so the query passes a null block
    // and 0 there; the fill passes the real size in the same place.
    int needed = resize(pixels, image->width, image->height, image->bytesPerRow, nullptr,
                        newWidth, newHeight, 0, 1);
    return FillBlock(needed, [&](RasterImage* block, int size) {
        return resize(pixels, image->width, image->height, image->bytesPerRow, block,
                      newWidth, newHeight, size, 1);
    }, false);
}

bool ReadImageFileSize(const RasterLibrary& library, const std::wstring& path,
                       int& width, int& height)
{
    width = height = 0;
    if (!library.readRasterImageWH)
        return false;
    std::string utf8 = ToUtf8(path);
    // The entry's own answer is not looked at. True therefore means that the entry exists, and a
    // picture that could not be read shows as 0 x 0. One negative side clears both: -1 x 40
    // becomes 0 x 0.
    library.readRasterImageWH(utf8.c_str(), &width, &height);
    if (width < 0 || height < 0)
        width = height = 0;
    return true;
}

bool SaveImageFile(const RasterLibrary& library, const std::wstring& path, const RasterImage* image,
                   int option, const char* formatName)
{
    if (!library.saveRasterImage || RasterImageByteSize(image) == 0)
        return false;
    std::string utf8 = ToUtf8(path);
    // The library writes the file itself, so there is no second pass. It gets the bare pixels,
    // with the header's sizes and row length as separate arguments.
    return library.saveRasterImage(utf8.c_str(), image->width, image->height, image->bytesPerRow,
                                   RASTER_PIXELS_BGRX, option, formatName,
                                   RasterImageConstPixels(image)) != 0;
}

std::unique_ptr<uint8_t[]> EncodeImageData(const RasterLibrary& library, const RasterImage* image,
                                           const char* formatName, int& size)
{
    size = 0;
    auto write = library.writeRasterImageToMemory;
    if (!write || RasterImageByteSize(image) == 0)
        return nullptr;
    int needed = write(image, nullptr, 0, formatName);
    if (needed <= 0)
        return nullptr;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size_t(needed)]);
    // The second pass must report exactly the bytes promised by the first. The caller's size is
    // set only after that, so it stays 0 on each failure path.
    if (!bytes || write(image, bytes.get(), needed, formatName) != needed)
        return nullptr;
    size = needed;
    return bytes;
}

uint8_t QueryEncodedImageType(const RasterLibrary& library, const void* bytes, int length,
                              std::string* formatName)
{
    if (formatName)
        formatName->clear();
    if (!library.readRasterImageTypeFromMemory || !bytes || length <= 0)
        return 0;
    // Zeroed and one byte longer than the library's name size, so the text still ends when the
    // library fills that whole size.
    char name[RASTER_FORMAT_NAME_SIZE + 1] = {};
    uint8_t flag = 0;
    library.readRasterImageTypeFromMemory(bytes, length, name, &flag);
    if (formatName)
        *formatName = name;
    return flag;
}

bool InitializeRasterLibrary(const RasterLibrary& library, const std::wstring& configurePath)
{
    if (!library.initializeRaster)
        return false;
    std::string utf8 = ToUtf8(configurePath);
    // The result is not examined: true tells that the entry was called, not that it succeeded.
    library.initializeRaster(utf8.c_str());
    return true;
}
