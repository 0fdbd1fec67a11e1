/*
 * Loads small generated bitmaps through the raster library and checks the Windows bitmap that
 * comes back, and the cases that give null. The library comes from the fixture's image manager and
 * needs its DLL beside the test program. The returned bitmap belongs to the caller, who frees it
 * with DeleteObject.
 */
#include "DocioFixtures.h"

#include "base/images/RasterLibrary.h"
#include "document/files/PreviewBitmap.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using PreviewBitmapTest = DocioTest;

TEST_F(PreviewBitmapTest, PictureBecomesATopDown32BitSection)
{
    ASSERT_TRUE(images_->IsLibraryLoaded()) << "VIZuduvaDor.dll beside the test program";
    const std::wstring path = temp_.File(L"\x0416-preview.bmp");   // outside the ANSI code page
    EXPECT_TRUE(WriteFileBytes(path, MakePatternBmp(13, 7)));
    HBITMAP bitmap = LoadPreviewBitmap(path, images_->GetLibrary());
    ASSERT_NE(nullptr, bitmap);
    DIBSECTION section{};
    // GetObjectW fills a whole DIBSECTION only for a DIB section; another bitmap gives the smaller
    // BITMAP size. The check therefore has to pass before bmBits is read.
    ASSERT_EQ(int(sizeof section), GetObjectW(bitmap, sizeof section, &section));
    EXPECT_EQ(13, section.dsBmih.biWidth);
    EXPECT_EQ(7, std::abs(section.dsBmih.biHeight));   // the rows below show it is top-down
    EXPECT_EQ(32, section.dsBmih.biBitCount);
    EXPECT_EQ(DWORD(BI_RGB), section.dsBmih.biCompression);
    const uint8_t* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) {
            // A row takes 13 * 4 = 52 bytes without padding. Pixel 2,3 must hold 6, 15 and 5; a
            // bottom-up section would fail at the first row, with 30 instead of 0 in byte 1.
            const uint8_t* pixel = bits + y * 13 * 4 + x * 4;
            ASSERT_EQ(uint8_t(x * 3), pixel[0]) << x << "," << y;
            ASSERT_EQ(uint8_t(y * 5), pixel[1]) << x << "," << y;
            ASSERT_EQ(uint8_t(x + y), pixel[2]) << x << "," << y;
        }
    DeleteObject(bitmap);
}

TEST_F(PreviewBitmapTest, NoLibraryOrNoPictureGivesNull)
{
    RasterLibrary unloaded;
    const std::wstring path = temp_.File(L"p.bmp");
    EXPECT_TRUE(WriteFileBytes(path, MakePatternBmp(4, 4)));
    EXPECT_EQ(nullptr, LoadPreviewBitmap(path, unloaded));
    // This program carries no placeholder picture, so an unreadable file gives nothing.
    EXPECT_TRUE(WriteFileBytes(temp_.File(L"bad.bmp"), "not a picture"));
    EXPECT_EQ(nullptr, LoadPreviewBitmap(temp_.File(L"bad.bmp"), images_->GetLibrary()));
    EXPECT_EQ(nullptr, LoadPreviewBitmap(temp_.File(L"missing.bmp"), images_->GetLibrary()));
}

} // namespace
