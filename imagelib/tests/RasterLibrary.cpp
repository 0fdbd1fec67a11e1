/*
 * Loads the library under test once and gives the tests helpers for calling it, making pictures
 * and comparing them. ReadFile, ReadFitted, ReadMemory, Rotate and Resize first call an entry with
 * a null block to learn the size, then pass a second call to FinishRead, which allocates the block
 * and checks the result. Encode makes the same two calls itself, since its output is a file's
 * bytes and not a RasterImage block. The function pointers live in one shared table, filled on the
 * first call of RasterLibrary::Get.
 */
#include "RasterLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// T is deduced from the field passed in, so the address gets the function type that field
// declares. A missing export is a non-fatal failure: the field is left null and the remaining
// entries are still resolved, so one run names all that are absent.
template <typename T>
void Resolve(HMODULE module, const char* name, T& entry)
{
    // The step through void* keeps compilers from warning about a cast between unlike function
    // pointer types.
    entry = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (!entry)
        ADD_FAILURE() << "entry " << name << " is not exported";
}

// If the module does not load, the table comes back with null entries after a single failure, not
// one failure for each entry.
RasterLibrary LoadLibraryByName()
{
    RasterLibrary library;
    library.module = LoadLibraryW(L"VIZuduvaDor.dll");
    if (!library.module) {
        ADD_FAILURE() << "VIZuduvaDor.dll did not load: " << GetLastError();
        return library;
    }
    Resolve(library.module, "ReadRasterImage", library.ReadRasterImage);
    Resolve(library.module, "ReadLQRasterImage", library.ReadLQRasterImage);
    Resolve(library.module, "ReadRasterImageWH", library.ReadRasterImageWH);
    Resolve(library.module, "ReadRasterImageFromMemory", library.ReadRasterImageFromMemory);
    Resolve(library.module, "ReadRasterImageTypeFromMemory", library.ReadRasterImageTypeFromMemory);
    Resolve(library.module, "WriteRasterImageToMemory", library.WriteRasterImageToMemory);
    Resolve(library.module, "SaveRasterImage", library.SaveRasterImage);
    Resolve(library.module, "RotateRasterImage", library.RotateRasterImage);
    Resolve(library.module, "ResizeRasterImage", library.ResizeRasterImage);
    Resolve(library.module, "TestRasterFormat", library.TestRasterFormat);
    Resolve(library.module, "CreateFormatList", library.CreateFormatList);
    Resolve(library.module, "DisposeFormatList", library.DisposeFormatList);
    Resolve(library.module, "Marvok_InitializeRaster", library.Marvok_InitializeRaster);
    return library;
}

// Second pass of a two-pass read; the block stays empty unless both agree.
template <typename Fill>
Picture FinishRead(int needed, Fill fill)
{
    Picture picture;
    // No failure is recorded here, so a test can pass unreadable input and simply expect an empty
    // picture.
    if (needed <= 0)
        return picture;
    std::vector<uint8_t> block(static_cast<size_t>(needed));
    int filled = fill(reinterpret_cast<RasterImage*>(block.data()), needed);
    EXPECT_EQ(needed, filled) << "the two passes disagree";
    // A block of doubtful content is dropped, so a caller that checks Empty() does not go on to
    // read half-filled pixels.
    if (filled != needed)
        return picture;
    // The move has to come first, because Header() reads from picture.block.
    picture.block = std::move(block);
    const RasterImage& header = picture.Header();
    EXPECT_EQ(header.width * 4, header.bytesPerRow);
    // The block is the header and the rows with nothing between or after them: a 1 x 1 picture
    // needs 12 + 4 * 1 = 16 bytes. The product is taken in 64 bits so that a large picture cannot
    // overflow it.
    EXPECT_EQ(RASTER_IMAGE_HEADER_SIZE + int64_t(header.bytesPerRow) * header.height, needed);
    return picture;
}

} // namespace

const RasterLibrary& RasterLibrary::Get()
{
    // A function-local static is initialised once even when several threads arrive together, so
    // they share one table.
    static const RasterLibrary library = LoadLibraryByName();
    return library;
}

// Puts the header directly before the rows. As the rows are tightly packed, bytesPerRow is width *
// 4, and bytes must hold width * height * 4 bytes for the header to be true.
std::vector<uint8_t> Pixels::Block() const
{
    std::vector<uint8_t> block(RASTER_IMAGE_HEADER_SIZE + bytes.size());
    RasterImage header = {width, height, width * 4};
    std::memcpy(block.data(), &header, RASTER_IMAGE_HEADER_SIZE);
    std::memcpy(block.data() + RASTER_IMAGE_HEADER_SIZE, bytes.data(), bytes.size());
    return block;
}

Picture ReadFile(const std::string& path)
{
    const RasterLibrary& lib = RasterLibrary::Get();
    int needed = lib.ReadRasterImage(path.c_str(), nullptr, 0);
    return FinishRead(needed, [&](RasterImage* block, int size) { return lib.ReadRasterImage(path.c_str(), block, size); });
}

// width and height carry the asked size in and the entry's answer out. The second pass starts from
// what the first one left there, so the checks below also require that asking for an already
// fitted size leaves it as it is.
Picture ReadFitted(const std::string& path, int& width, int& height)
{
    const RasterLibrary& lib = RasterLibrary::Get();
    int needed = lib.ReadLQRasterImage(path.c_str(), nullptr, 0, &width, &height, 0, 0, 0);
    const int firstWidth = width, firstHeight = height;
    Picture picture = FinishRead(needed, [&](RasterImage* block, int size) {
        return lib.ReadLQRasterImage(path.c_str(), block, size, &width, &height, 0, 0, 0);
    });
    EXPECT_EQ(firstWidth, width);
    EXPECT_EQ(firstHeight, height);
    // The size can be read only from a block that holds a header.
    if (!picture.Empty()) {
        EXPECT_EQ(width, picture.Width());
        EXPECT_EQ(height, picture.Height());
    }
    return picture;
}

Picture ReadMemory(const std::vector<uint8_t>& bytes, const char* formatName)
{
    const RasterLibrary& lib = RasterLibrary::Get();
    const int length = static_cast<int>(bytes.size());
    int needed = lib.ReadRasterImageFromMemory(bytes.data(), length, nullptr, 0, formatName);
    return FinishRead(needed, [&](RasterImage* block, int size) {
        return lib.ReadRasterImageFromMemory(bytes.data(), length, block, size, formatName);
    });
}

Picture Rotate(const Pixels& pixels, int degrees)
{
    const RasterLibrary& lib = RasterLibrary::Get();
    int needed = lib.RotateRasterImage(pixels.bytes.data(), pixels.width, pixels.height, nullptr, 0, 0, degrees);
    return FinishRead(needed, [&](RasterImage* block, int size) {
        return lib.RotateRasterImage(pixels.bytes.data(), pixels.width, pixels.height, block, size, 0, degrees);
    });
}

Picture Resize(const Pixels& pixels, int newWidth, int newHeight)
{
    const RasterLibrary& lib = RasterLibrary::Get();
    // This entry takes the block's size after the new width and height, not next to the block
    // pointer as the other entries do. The rows are packed, so the stride is width * 4.
    int needed = lib.ResizeRasterImage(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4, nullptr,
                                       newWidth, newHeight, 0, 1);
    return FinishRead(needed, [&](RasterImage* block, int size) {
        return lib.ResizeRasterImage(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4, block,
                                     newWidth, newHeight, size, 1);
    });
}

std::vector<uint8_t> Encode(const Pixels& pixels, const char* formatName)
{
    const RasterLibrary& lib = RasterLibrary::Get();
    const std::vector<uint8_t> block = pixels.Block();
    // image points into block, which therefore has to live until both passes are done.
    const RasterImage* image = reinterpret_cast<const RasterImage*>(block.data());
    int needed = lib.WriteRasterImageToMemory(image, nullptr, 0, formatName);
    if (needed <= 0)
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(needed));
    // Unlike FinishRead, a disagreement is reported but the bytes are still returned.
    EXPECT_EQ(needed, lib.WriteRasterImageToMemory(image, bytes.data(), needed, formatName));
    return bytes;
}

const uint8_t* BlockColour(int x, int y, int blockSize)
{
    // Bytes run blue, green, red, 0, so the first entry is red and the third blue.
    static const uint8_t kColours[8][4] = {
        {0, 0, 255, 0},   {0, 255, 0, 0},     {255, 0, 0, 0},   {255, 255, 255, 0},
        {0, 0, 0, 0},     {0, 255, 255, 0},   {128, 64, 32, 0}, {40, 160, 220, 0},
    };
    // Neighbours across are one step apart in the table and neighbours down are three, so touching
    // blocks differ in colour. With blockSize 16, pixel (40, 20) is in column 2, row 1: (2 + 3 *
    // 1) % 8 = 5, yellow.
    return kColours[(x / blockSize + 3 * (y / blockSize)) % 8];
}

Pixels BlockPattern(int width, int height, int blockSize)
{
    Pixels pixels{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(pixels.At(x, y), BlockColour(x, y, blockSize), 4);
    return pixels;
}

// The fourth byte is left out; tests that care about it check it separately.
int PixelDistance(const uint8_t* a, const uint8_t* b)
{
    int most = 0;
    for (int c = 0; c < 3; ++c)
        most = std::max(most, std::abs(int(a[c]) - int(b[c])));
    return most;
}

std::string Utf8(const std::wstring& text)
{
    // A length of -1 makes the count include the terminating null, which the last resize removes:
    // two ASCII letters give n = 3 and a string of 2.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    // With no bytes the call is skipped and written stays 0, which still matches the size below.
    if (!bytes.empty())
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // Closed before the last check, because a failing ASSERT returns at once and would leave the
    // handle open.
    CloseHandle(file);
    ASSERT_EQ(bytes.size(), written);
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadBytes(const std::wstring& path)
{
    std::vector<uint8_t> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty())
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // Cuts the buffer to what was really read, so a short or failed read leaves no zero padding.
    bytes.resize(read);
    return bytes;
}
