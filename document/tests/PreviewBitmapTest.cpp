/*
 * Checks that LoadPreviewBitmap turns a picture file into a top-down 32-bit DIB section, and that
 * it returns null without a library or a readable picture. MakeBmp builds the input in memory with
 * a different formula for each colour channel, so swapped channels or flipped rows show up in the
 * pixel comparison.
 */
#include "DocioFixtures.h"

#include "base/RasterLibrary.h"
#include "document/PreviewBitmap.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A 24-bit bottom-up BMP whose pixel (x, y) is blue x*3, green y*5, red x+y.
std::string MakeBmp(int width, int height)
{
    // BMP rows are padded to a multiple of four bytes: 13 pixels take 39 bytes, stored as 40.
    const int stride = (width * 3 + 3) & ~3;
    // 54 is the 14-byte file header plus the 40-byte info header. The zero fill covers fields not
    // set below, such as compression, where 0 is BI_RGB.
    std::string file(54 + size_t(stride) * height, '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&file[at], &v, 2); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, uint32_t(stride * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Bottom-up storage: with 7 rows, y 0 lands in file row 6 and y 6 in row 0.
            char* out = &file[54 + size_t(height - 1 - y) * stride + size_t(x) * 3];
            out[0] = char(x * 3);
            out[1] = char(y * 5);
            out[2] = char(x + y);
        }
    return file;
}

using PreviewBitmapTest = DocioTest;

TEST_F(PreviewBitmapTest, PictureBecomesATopDown32BitSection)
{
    ASSERT_TRUE(images_->IsLibraryLoaded()) << "VIZuduvaDor.dll beside the test program";
    const std::wstring path = temp_.File(L"\x0416-preview.bmp");   // outside the ANSI code page
    WriteBytes(path, MakeBmp(13, 7));
    HBITMAP bitmap = LoadPreviewBitmap(path, images_->GetLibrary());
    ASSERT_NE(nullptr, bitmap);
    DIBSECTION section{};
    // GetObjectW returns the full DIBSECTION size just for DIB sections; another bitmap gives the
    // smaller BITMAP size, so this proves the kind.
    ASSERT_EQ(int(sizeof section), GetObjectW(bitmap, sizeof section, &section));
    EXPECT_EQ(13, section.dsBmih.biWidth);
    EXPECT_EQ(7, std::abs(section.dsBmih.biHeight));   // the rows below show it is top-down
    EXPECT_EQ(32, section.dsBmih.biBitCount);
    EXPECT_EQ(DWORD(BI_RGB), section.dsBmih.biCompression);
    const uint8_t* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) {
            // Rows of 32-bit pixels need no padding, so 13 pixels are exactly 52 bytes. The fourth
            // byte of a pixel is not checked.
            const uint8_t* pixel = bits + y * 13 * 4 + x * 4;
            ASSERT_EQ(uint8_t(x * 3), pixel[0]) << x << "," << y;
            ASSERT_EQ(uint8_t(y * 5), pixel[1]) << x << "," << y;
            ASSERT_EQ(uint8_t(x + y), pixel[2]) << x << "," << y;
        }
    DeleteObject(bitmap);
}

TEST_F(PreviewBitmapTest, NoLibraryOrNoPictureGivesNull)
{
    // The file written below is a valid picture, so null can come from the unloaded library alone.
    RasterLibrary unloaded;
    const std::wstring path = temp_.File(L"p.bmp");
    WriteBytes(path, MakeBmp(4, 4));
    EXPECT_EQ(nullptr, LoadPreviewBitmap(path, unloaded));
    // This program carries no placeholder picture, so an unreadable file gives nothing.
    WriteBytes(temp_.File(L"bad.bmp"), "not a picture");
    EXPECT_EQ(nullptr, LoadPreviewBitmap(temp_.File(L"bad.bmp"), images_->GetLibrary()));
    EXPECT_EQ(nullptr, LoadPreviewBitmap(temp_.File(L"missing.bmp"), images_->GetLibrary()));
}

} // namespace
