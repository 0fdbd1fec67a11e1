// Pictures fitted into windows: the list window's empty-list background and
// the static window's picture, drawn into memory and checked pixel by pixel.
// Larger pictures shrink with their proportions kept, smaller ones stay at
// their size; both are centred; the static fills the rest with button face.

#include "framework/FocusManager.h"
#include "framework/controls/FittedPicture.h"
#include "framework/controls/ListCtrlWnd.h"
#include "framework/controls/WinStatic.h"
#include "framework/tests/DialogTemplate.h"
#include "framework/tests/PrintedClient.h"
#include "framework/tests/TestResource.h"
#include "classlib/tests/WindowWaiting.h"

#include "base/graphics/BitmapHolder.h"
#include "base/images/RasterImage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const WORD IDC_PICTURE_LIST = 501;
const WORD IDC_PICTURE_STATIC = 502;
// The expected rectangles in this file are worked out for this 100 x 80 client, and the fixture
// sizes both windows to it.
const int kClientWidth = 100;
const int kClientHeight = 80;

// The wide test picture is red and blue, the small one green and yellow, so a wrong colour also
// tells which picture was drawn.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kYellow = RGB(255, 255, 0);

TEST(FittedPictureTest, LargerPicturesShrinkSmallerOnesKeepTheirSizeBothCentred)
{
    // The scale is the smaller of 100 / width and 80 / height, but never above 1. For 160 x 40 it
    // is 0.625, giving 100 x 25; the spare 55 rows halve to 27, so the picture spans rows 27 to
    // 52. A picture with no width yields an empty rectangle.
    struct {
        int clientWidth, clientHeight, width, height;
        CRect expected;
    } const cases[] = {
        {100, 80, 160, 40, CRect(0, 27, 100, 52)},   // too wide: 0.625
        {100, 80, 20, 160, CRect(45, 0, 55, 80)},    // too tall: 0.5
        {100, 80, 200, 160, CRect(0, 0, 100, 80)},   // both, same proportions
        {100, 80, 400, 40, CRect(0, 35, 100, 45)},   // a quarter
        {100, 80, 40, 20, CRect(30, 30, 70, 50)},
        {100, 80, 41, 21, CRect(29, 29, 70, 50)},    // odd margins round down
        {100, 80, 100, 80, CRect(0, 0, 100, 80)},
        {100, 80, 0, 20, CRect()},
    };
    for (const auto& c : cases) {
        CRect place = FitPicture(c.clientWidth, c.clientHeight, c.width, c.height);
        EXPECT_TRUE(place == c.expected) << c.width << " x " << c.height << ": " << place.left << ","
                                         << place.top << "," << place.right << "," << place.bottom;
    }
}

// A picture of the given size whose left half is one colour and right half another.
RasterImagePtr TwoColourImage(int width, int height, COLORREF left, COLORREF right)
{
    // At 40 pixels wide a row takes 168 bytes instead of 160, so code that works out the row
    // length from the width would show a slanted picture.
    int bytesPerRow = width * 4 + 8;  // padded rows, as decoders leave them
    // One block holds the header and the rows. The size_t cast keeps the product from being
    // computed as int.
    RasterImagePtr image = AllocateRasterImage(RASTER_IMAGE_HEADER_SIZE + size_t(bytesPerRow) * height);
    image->width = width;
    image->height = height;
    image->bytesPerRow = bytesPerRow;
    uint8_t* rows = RasterImagePixels(image.get());
    // Fills the padding with a value that gives grey, a colour no test expects, so padding taken
    // for pixels shows up. The real pixels are overwritten below.
    std::memset(rows, 0x55, size_t(bytesPerRow) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF colour = x < width / 2 ? left : right;
            uint8_t* pixel = rows + y * bytesPerRow + x * 4;
            // Bytes are stored blue, green, red, the order of a Windows DIB.
            pixel[0] = GetBValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetRValue(colour);
            // The tests expect the full colours although this byte is 0, so it must not be used as
            // an opacity.
            pixel[3] = 0;
        }
    return image;
}

// Checks that the printed client shows the picture (left | right colour) at
// place and background everywhere else, sampling inside and just outside.
void ExpectPictureAt(const CPrintedClient& printed, const CRect& place, COLORREF left, COLORREF right,
                     COLORREF background, const char* what)
{
    SCOPED_TRACE(what);
    int midY = (place.top + place.bottom) / 2;
    int midX = (place.left + place.right) / 2;
    // Right and bottom are exclusive. The sides are sampled one pixel in from the edge, the top
    // and bottom rows exactly, so a picture one row too short is caught.
    EXPECT_EQ(printed.Pixel(place.left + 1, midY), left);
    EXPECT_EQ(printed.Pixel(place.right - 2, midY), right);
    EXPECT_EQ(printed.Pixel(place.left + 1, place.top), left);
    EXPECT_EQ(printed.Pixel(place.left + 1, place.bottom - 1), left);
    // Background is only looked for where the picture leaves room. A picture at (0, 27, 100, 52)
    // has bands above and below, sampled at rows 26, 0, 52 and 79, and none beside it.
    if (place.top > 0) {
        EXPECT_EQ(printed.Pixel(midX, place.top - 1), background);
        EXPECT_EQ(printed.Pixel(midX, 0), background);
    }
    if (place.bottom < kClientHeight) {
        EXPECT_EQ(printed.Pixel(midX, place.bottom), background);
        EXPECT_EQ(printed.Pixel(midX, kClientHeight - 1), background);
    }
    if (place.left > 0) {
        EXPECT_EQ(printed.Pixel(place.left - 1, midY), background);
        EXPECT_EQ(printed.Pixel(0, midY), background);
    }
    if (place.right < kClientWidth) {
        EXPECT_EQ(printed.Pixel(place.right, midY), background);
        EXPECT_EQ(printed.Pixel(kClientWidth - 1, midY), background);
    }
}

// A dialog with a borderless list view and a static, each sized to a client
// of exactly kClientWidth x kClientHeight pixels.
class PictureWindowsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Created());
        // The template gives sizes in dialog units, which depend on the font, so both windows are
        // set to exact pixels here.
        for (WORD id : {IDC_PICTURE_LIST, IDC_PICTURE_STATIC})
            ::SetWindowPos(dialog.Item(id), nullptr, 0, 0, kClientWidth, kClientHeight,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(list.SubclassWindow(dialog.Item(IDC_PICTURE_LIST)));
        ASSERT_TRUE(picture.SubclassWindow(dialog.Item(IDC_PICTURE_STATIC)));
        CRect client;
        list.GetClientRect(&client);
        // Fails at once if a border takes part of the window, since every expected rectangle would
        // then be off.
        ASSERT_EQ(client, CRect(0, 0, kClientWidth, kClientHeight));
        // A list in report view shows its items only under a column.
        list.InsertColumn(0, L"Name", LVCFMT_LEFT, 80);
    }
    void TearDown() override
    {
        // Both wrappers let go of their windows while these still exist; the dialog destroys them
        // afterwards.
        list.UnsubclassWindow();
        picture.UnsubclassWindow();
    }

    // Declared before the two wrappers, so it is destroyed after them.
    CTestDialog dialog{{
        {L"SysListView32", L"", IDC_PICTURE_LIST, LVS_REPORT | LVS_NOCOLUMNHEADER, 5, 5, 80, 60},
        {L"STATIC", L"", IDC_PICTURE_STATIC, SS_LEFT, 5, 70, 80, 60},
    }};
    CQVListCtrlWnd list;
    CQVWinStatic picture;
};

TEST_F(PictureWindowsFixture, ListBackgroundIsFittedWhileTheListIsEmpty)
{
    // Asked from the control, so the test does not depend on the system's colours.
    COLORREF window = list.GetBkColor();
    struct {
        UINT bitmapId;
        CRect place;
        COLORREF left, right;
    } const cases[] = {
        {IDB_TEST_PICTURE_WIDE, CRect(0, 27, 100, 52), kRed, kBlue},
        {IDB_TEST_PICTURE_SMALL, CRect(30, 30, 70, 50), kGreen, kYellow},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(list.LoadBackgroundBitmap(c.bitmapId));
        // Only the background message is printed, which is where the list draws its picture.
        CPrintedClient printed(list, WM_ERASEBKGND);
        ExpectPictureAt(printed, c.place, c.left, c.right, window, "empty list");
    }

    // One item is enough to end the empty state. The points sampled next lay in the green half,
    // the yellow half and the band below, and must now all have the list's own colour.
    ASSERT_EQ(list.InsertItem(0, L"item"), 0);
    CPrintedClient printed(list, WM_ERASEBKGND);
    for (POINT at : {POINT{31, 40}, POINT{68, 40}, POINT{50, 79}})
        EXPECT_EQ(printed.Pixel(at.x, at.y), window) << at.x << "," << at.y;
    // A missing resource is reported by the result.
    EXPECT_FALSE(list.LoadBackgroundBitmap(9999));
}

TEST_F(PictureWindowsFixture, StaticWithoutBitmapsIsAllButtonFace)
{
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    CPrintedClient printed(picture);
    // A coarse grid keeps this quick, and ASSERT stops at the first wrong pixel. The last row
    // sampled is 77, so the bottom right corner is checked separately below.
    for (int y = 0; y < kClientHeight; y += 7)
        for (int x = 0; x < kClientWidth; x += 9)
            ASSERT_EQ(printed.Pixel(x, y), face) << x << "," << y;
    ASSERT_EQ(printed.Pixel(kClientWidth - 1, kClientHeight - 1), face);
}

TEST_F(PictureWindowsFixture, StaticPictureIsFittedAndCentredWithButtonFaceBands)
{
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // Stays loaded underneath while pictures from pixels are shown, as the end of the test proves.
    ASSERT_TRUE(picture.LoadBitmap(IDB_TEST_PICTURE_WIDE));
    {
        CPrintedClient printed(picture);
        ExpectPictureAt(printed, CRect(0, 27, 100, 52), kRed, kBlue, face, "resource bitmap");
    }
    struct {
        int width, height;
        CRect place;
    } const cases[] = {
        {20, 160, CRect(45, 0, 55, 80)},  // taller than the window
        {40, 20, CRect(30, 30, 70, 50)},  // smaller: at its size
        {200, 40, CRect(0, 30, 100, 50)},  // wider: a half
    };
    for (const auto& c : cases) {
        // Green and yellow, so the red and blue resource bitmap cannot pass for it.
        RasterImagePtr image = TwoColourImage(c.width, c.height, kGreen, kYellow);
        picture.SetPicture(image.get());  // shown instead of the resource bitmap
        ASSERT_NE(picture.GetPictureHandle(), nullptr);
        CPrintedClient printed(picture);
        ExpectPictureAt(printed, c.place, kGreen, kYellow, face, "picture from pixels");
    }

    // No picture: the resource bitmap again.
    picture.SetPicture(nullptr);
    EXPECT_EQ(picture.GetPictureHandle(), nullptr);
    CPrintedClient printed(picture);
    ExpectPictureAt(printed, CRect(0, 27, 100, 52), kRed, kBlue, face, "back to the resource bitmap");
}

TEST_F(PictureWindowsFixture, SetPictureHandleHandsThePreviousBitmapBack)
{
    RasterImagePtr image = TwoColourImage(40, 20, kGreen, kYellow);
    picture.SetPicture(image.get());
    HBITMAP made = picture.GetPictureHandle();
    ASSERT_NE(made, nullptr);
    // The image is freed at the end of this statement, yet the bitmap is printed later, so it must
    // have pixels of its own.
    HBITMAP other = CreateDibFromPixels(TwoColourImage(40, 20, kRed, kBlue).get());
    ASSERT_NE(other, nullptr);
    // The old bitmap passes to the caller, who then has to delete it. GetObject fails on a deleted
    // handle, so its success below shows that the static left it alone.
    EXPECT_EQ(picture.SetPictureHandle(other), made);
    BITMAP info{};
    EXPECT_NE(::GetObjectW(made, sizeof info, &info), 0);  // still alive: the caller's now
    ::DeleteObject(made);
    CPrintedClient printed(picture);
    ExpectPictureAt(printed, CRect(30, 30, 70, 50), kRed, kBlue, ::GetSysColor(COLOR_BTNFACE), "handed-in bitmap");
}

TEST_F(PictureWindowsFixture, StaticShowsItsMenuOnARightClickAndReportsTheFocus)
{
    CQVFocusManager manager;
    // The index given here is what the static reports when it gets the focus. The message is sent
    // directly, so the window need not really have it.
    picture.SetFocusManager(&manager, 2);
    ::SendMessageW(picture, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(manager.GetFocusIndex(), 2);

    // Menu id 0 comes first and stands for no menu; the second round opens one.
    for (UINT menuId : {0u, (UINT)IDR_TEST_CONTEXT_MENU}) {
        picture.SetContextMenu(menuId);
        // Escape ends the menu's own loop. Without it the right click message would not return.
        CWindowClassWatcher watcher(::GetCurrentThreadId(), L"#32768",
                                    [](HWND hMenu) { ::PostMessageW(hMenu, WM_KEYDOWN, VK_ESCAPE, 0); });
        ::SendMessageW(picture, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
        if (menuId) {
            EXPECT_TRUE(watcher.Found());
        } else {
            // Nothing to wait for: the menu would have shown during the message.
            EXPECT_FALSE(watcher.Found());
        }
    }
}

}  // namespace
