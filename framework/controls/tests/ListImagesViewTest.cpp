// The thumbnail list on a real dialog's list view in icon layout: where a
// picture lands in the image list's bitmap, reserving and filling places,
// the repaint at the end of a reserve, selection modes and finding items by
// a point between them.

#include "framework/controls/ListImageViewImpWin.h"
#include "classlib/OleDropTarget.h"
#include "classlib/OleInit.h"
#include "framework/controls/ListCtrlWnd.h"
#include "framework/controls/ListImagesView.h"
#include "framework/controls/tests/CountedItemData.h"
#include "framework/tests/DialogTemplate.h"
#include "framework/tests/DragDropTestSupport.h"
#include "framework/tests/PrintedClient.h"
#include "classlib/tests/WindowWaiting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

const WORD IDC_THUMBNAILS = 501;
const uint32_t kWhite = 0x00FFFFFF;

// A picture of one colour (blue, green, red) whose first pixel is black.
RasterImagePtr MakePicture(int width, int height, uint32_t colour)
{
    // The third member is the row length in bytes: four bytes a pixel without padding. That lets
    // the loop below fill the pixels as one run of width * height values.
    RasterImage header = {width, height, width * 4};
    RasterImagePtr picture = AllocateRasterImage(RasterImageByteSize(&header));
    *picture = header;
    auto* pixels = reinterpret_cast<uint32_t*>(RasterImagePixels(picture.get()));
    for (int i = 0; i < width * height; ++i)
        pixels[i] = colour;
    // The single black pixel marks the corner where the picture starts, so a test can tell a
    // shifted or upside-down copy from a correct one.
    pixels[0] = 0;
    return picture;
}

// The pixels of one image of an image list, read from its bitmap (blue in the low byte).
class CImagePixels {
public:
    // An image list keeps its images side by side in a shared bitmap. The constructor copies that
    // whole bitmap and remembers the rectangle of the one image; when the index has no image it
    // returns early with no pixels, and Valid() answers false.
    CImagePixels(HIMAGELIST images, int index)
    {
        IMAGEINFO info = {};
        if (!ImageList_GetImageInfo(images, index, &info))
            return;
        m_origin = info.rcImage;
        BITMAP bitmap = {};
        ::GetObjectW(info.hbmImage, sizeof bitmap, &bitmap);
        m_width = bitmap.bmWidth;
        m_height = bitmap.bmHeight;
        m_pixels.resize(size_t(m_width) * m_height);
        BITMAPINFO request = {};
        request.bmiHeader.biSize = sizeof request.bmiHeader;
        request.bmiHeader.biWidth = m_width;
        // The negative height asks GetDIBits for rows from the top down, so row 0 of m_pixels is
        // the top row and At needs no flipping.
        request.bmiHeader.biHeight = -m_height;
        request.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel the rows need no padding, so each takes exactly m_width entries of
        // m_pixels.
        request.bmiHeader.biBitCount = 32;
        request.bmiHeader.biCompression = BI_RGB;
        HDC screen = ::GetDC(nullptr);
        ::GetDIBits(screen, info.hbmImage, 0, m_height, m_pixels.data(), &request, DIB_RGB_COLORS);
        ::ReleaseDC(nullptr, screen);
    }
    bool Valid() const { return !m_pixels.empty(); }
    // x, y within the image.
    uint32_t At(int x, int y) const
    {
        // Turns a position within the image into one in the shared bitmap. For an image at left
        // 124, top 0 in a bitmap 496 wide, At(12, 32) reads entry 32 * 496 + 124 + 12 = 16008. The
        // mask drops the unused high byte so that just the colour is compared.
        return m_pixels[size_t(m_origin.top + y) * m_width + m_origin.left + x] & 0x00FFFFFF;
    }
    int Width() const { return m_origin.right - m_origin.left; }
    int Height() const { return m_origin.bottom - m_origin.top; }

private:
    RECT m_origin = {};
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

// A picture of 100 x 60 in a 124 x 124 image: centred on white, its black
// first pixel at row 32, column 12.
void ExpectCentredOnWhite(const CImagePixels& image, uint32_t colour)
{
    // The margins are (124 - 100) / 2 = 12 columns and (124 - 60) / 2 = 32 rows, so the picture
    // covers columns 12 to 111 and rows 32 to 91. The points below lie in pairs on both sides of
    // these edges, which catches an error of a single pixel.
    EXPECT_EQ(image.At(12, 32), 0u) << "the picture's first pixel is not at row 32, column 12";
    EXPECT_EQ(image.At(13, 32), colour);
    EXPECT_EQ(image.At(111, 91), colour);
    EXPECT_EQ(image.At(11, 32), kWhite);
    EXPECT_EQ(image.At(12, 31), kWhite);
    EXPECT_EQ(image.At(112, 91), kWhite);
    EXPECT_EQ(image.At(111, 92), kWhite);
    EXPECT_EQ(image.At(0, 0), kWhite);
    EXPECT_EQ(image.At(123, 123), kWhite);
}

class ListImagesViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list view's window class has to be registered before a dialog containing one can be
        // created.
        AfxInitCommonControls();
        ASSERT_TRUE(m_dialog.Created());
        // The template gives the size in dialog units, which depend on the font. The fixed 420 x
        // 300 pixels set next give the tests that need items out of view or a gap between items a
        // known layout.
        HWND list = m_dialog.Item(IDC_THUMBNAILS);
        ::SetWindowPos(list, nullptr, 0, 0, 420, 300, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        // With false the view gets the plain implementation, which the cast below confirms and
        // through which the tests reach the window and its image list.
        m_view.Attach(list, false);
        ASSERT_NE(m_view.GetImp(), nullptr);
        m_imp = dynamic_cast<CQVListImageViewImpWin*>(m_view.GetImp());
        ASSERT_NE(m_imp, nullptr);
        // Sets the size of the image list's cells; the pixel positions in the tests are worked out
        // for 124 x 124.
        m_view.SetThumbnailSize(124, 124);
    }

    // Appends an item with a numbered data object.
    int Add(const wchar_t* caption, int number)
    {
        // Gives each number its own colour, so an image can be traced to its item: number 2 gets
        // 0x00112233 * 3 = 0x00336699.
        RasterImagePtr picture = MakePicture(40, 40, 0x00112233u * uint32_t(number + 1));
        return m_view.InsertItem(m_view.GetItemCount(), caption, picture.get(),
                                 new CCountedItemData(m_deletions, number));
    }
    // Asks the control itself which image an item shows. The answer is a slot in the image list
    // and need not equal the item's index once places have been reserved before it.
    int ImageOf(int index)
    {
        LVITEMW item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = index;
        ListView_GetItem(m_imp->GetHwnd(), &item);
        return item.iImage;
    }
    int NumberOf(int index)
    {
        // The checked cast lets one answer, -1, stand for an item with no data as well as for data
        // of another type.
        auto* data = dynamic_cast<CCountedItemData*>(m_view.GetItemData(index));
        return data ? data->Number() : -1;
    }

    CTestDialog m_dialog{{{L"SysListView32", L"", IDC_THUMBNAILS,
                           WS_BORDER | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_AUTOARRANGE, 5, 5, 300,
                           200}},
                         320,
                         220};
    // Declared before m_view and so destroyed after it; item objects deleted while the view goes
    // away can still record their numbers.
    std::vector<int> m_deletions;
    CQVListImagesView m_view;
    // Belongs to m_view and is not to be used after a Detach.
    CQVListImageViewImpWin* m_imp = nullptr;
};

}  // namespace

TEST_F(ListImagesViewTest, SmallerPictureLandsCentredOnWhiteInTheImageList)
{
    RasterImagePtr picture = MakePicture(100, 60, 0x000080FFu);
    ASSERT_EQ(m_view.InsertItem(0, L"Picture", picture.get(), nullptr), 0);
    CImagePixels image(m_imp->GetImageList(), ImageOf(0));
    ASSERT_TRUE(image.Valid());
    EXPECT_EQ(image.Width(), 124);
    EXPECT_EQ(image.Height(), 124);
    ExpectCentredOnWhite(image, 0x000080FFu);
    EXPECT_EQ(m_view.GetItemText(0), L"Picture");
}

TEST_F(ListImagesViewTest, LargerPictureIsShrunkIntoItsCell)
{
    RasterImagePtr picture = MakePicture(496, 248, 0x000080FFu);
    ASSERT_EQ(m_view.InsertItem(0, L"Large", picture.get(), nullptr), 0);
    EXPECT_EQ(ImageList_GetImageCount(m_imp->GetImageList()), 1) << "the picture took more than one cell";
    CImagePixels image(m_imp->GetImageList(), 0);
    // 496 x 248 shrinks by four to 124 x 62, which keeps its proportions and fills the width. The
    // remaining height is split evenly, (124 - 62) / 2 = 31, so the picture covers rows 31 to 92.
    EXPECT_EQ(image.At(60, 30), kWhite);
    EXPECT_EQ(image.At(60, 31), 0x000080FFu);
    EXPECT_EQ(image.At(60, 92), 0x000080FFu);
    EXPECT_EQ(image.At(60, 93), kWhite);
}

TEST_F(ListImagesViewTest, InsertWithoutPictureInsertsNothing)
{
    // A missing picture refuses the whole insertion: no item without an image and no image without
    // an item may remain, or later items would get the wrong slots.
    EXPECT_EQ(m_view.InsertItem(0, L"None", nullptr, nullptr), -1);
    EXPECT_EQ(m_view.GetItemCount(), 0);
    EXPECT_EQ(ImageList_GetImageCount(m_imp->GetImageList()), 0);
}

TEST_F(ListImagesViewTest, ReservingInTheMiddleMovesItemsDownWithTheirData)
{
    ASSERT_EQ(Add(L"A", 0), 0);
    ASSERT_EQ(Add(L"B", 1), 1);
    ASSERT_EQ(Add(L"C", 2), 2);
    // Three places are opened at index 1, so A stays at 0, the places take 1 to 3, and B and C
    // move to 4 and 5.
    m_view.ReserveItems(3, 1);
    ASSERT_EQ(m_view.GetItemCount(), 6);
    // B and C keep image slots 1 and 2 although their indexes are now 4 and 5. The empty places
    // show slot 0 and have no data until they are filled.
    struct {
        const wchar_t* caption;
        int image;
        int number;  // -1: no data object
    } const expected[] = {
        {L"A", 0, 0}, {L"", 0, -1}, {L"", 0, -1}, {L"", 0, -1}, {L"B", 1, 1}, {L"C", 2, 2},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_view.GetItemText(i), expected[i].caption);
        EXPECT_EQ(ImageOf(i), expected[i].image);
        EXPECT_EQ(NumberOf(i), expected[i].number);
    }
    EXPECT_TRUE(m_deletions.empty()) << "a moved data object was deleted";

    // The places fill in order, each with a new image slot.
    RasterImagePtr picture = MakePicture(40, 40, 0x00405060u);
    EXPECT_EQ(m_view.FillReservedAt(1, L"X", picture.get(), new CCountedItemData(m_deletions, 10)), 1);
    EXPECT_EQ(m_view.FillReservedAt(2, L"Y", picture.get(), new CCountedItemData(m_deletions, 11)), 2);
    // Slots 0 to 2 belong to A, B and C, so the first filled place gets 3 and the next 4.
    EXPECT_EQ(ImageOf(1), 3);
    EXPECT_EQ(ImageOf(2), 4);
    EXPECT_EQ(NumberOf(2), 11);
    m_view.EndReserve();
    m_view.DeleteAllItems();
    // Three original objects and the two from the filled places; the third place was left unfilled
    // and has none to delete. The images go with the items.
    EXPECT_EQ(m_deletions.size(), 5u);
    EXPECT_EQ(ImageList_GetImageCount(m_imp->GetImageList()), 0);
}

TEST_F(ListImagesViewTest, FillingOutsideTheListFillsTheNextPlaceAtTheEnd)
{
    ASSERT_EQ(Add(L"A", 0), 0);
    // A position of -1 opens the places after the last item, here at indexes 1 and 2.
    m_view.ReserveItems(2, -1);
    ASSERT_EQ(m_view.GetItemCount(), 3);
    RasterImagePtr picture = MakePicture(40, 40, 0x00405060u);
    // Neither 99 nor -5 names an item, so each call falls back to the next unfilled place and
    // returns the index it really used, 1 and then 2.
    EXPECT_EQ(m_view.FillReservedAt(99, L"X", picture.get(), new CCountedItemData(m_deletions, 1)), 1);
    EXPECT_EQ(m_view.FillReservedAt(-5, L"Y", picture.get(), new CCountedItemData(m_deletions, 2)), 2);
    EXPECT_EQ(m_view.GetItemText(1), L"X");
    EXPECT_EQ(m_view.GetItemText(2), L"Y");
    EXPECT_EQ(NumberOf(1), 1);
    EXPECT_EQ(NumberOf(2), 2);
    EXPECT_EQ(ImageOf(1), 1);
    EXPECT_EQ(ImageOf(2), 2);
}

TEST_F(ListImagesViewTest, PlaceWithoutPictureShowsThePlaceholderAtTheThumbnailSize)
{
    m_view.ReserveItems(1, -1);
    // Unlike an insertion, filling a place accepts a missing picture: the place already exists and
    // gets the placeholder.
    EXPECT_EQ(m_view.FillNextReserved(L"Loading", nullptr, nullptr), 0);
    ASSERT_EQ(ImageList_GetImageCount(m_imp->GetImageList()), 1);
    CImagePixels image(m_imp->GetImageList(), ImageOf(0));
    // The 32 x 32 placeholder centred on white: its grey frame starts at 46, 46.
    EXPECT_EQ(image.At(0, 0), kWhite);
    EXPECT_EQ(image.At(45, 46), kWhite);
    EXPECT_EQ(image.At(46, 46), 0x00808080u);
    // 32 pixels starting at 46 end at 77, so the frame's far corner is at 77, 77 and column 78 is
    // white again.
    EXPECT_EQ(image.At(77, 77), 0x00808080u);
    EXPECT_EQ(image.At(78, 77), kWhite);

    // A better picture replaces the placeholder in the slot the item uses.
    RasterImagePtr picture = MakePicture(124, 124, 0x00405060u);
    // The image count staying at 1 shows that the slot was overwritten and not a second one added.
    EXPECT_TRUE(m_view.UpdateItemImage(0, picture.get()));
    EXPECT_EQ(ImageList_GetImageCount(m_imp->GetImageList()), 1);
    CImagePixels updated(m_imp->GetImageList(), ImageOf(0));
    EXPECT_EQ(updated.At(60, 60), 0x00405060u);
    EXPECT_FALSE(m_view.UpdateItemImage(5, picture.get()));
}

TEST_F(ListImagesViewTest, EndReserveRepaintsOnlyAListOfPlaces)
{
    HWND list = m_imp->GetHwnd();
    RasterImagePtr picture = MakePicture(40, 40, 0x00405060u);
    // Asks whether anything is waiting to be painted. FALSE as the last argument leaves the
    // background unerased, so asking does not itself change the picture.
    auto repainted = [&] {
        RECT update = {};
        return ::GetUpdateRect(list, &update, FALSE) != FALSE;
    };

    // Paints of the filled places are done before the reserve ends.
    auto settle = [&] { return PumpUntil([&] { PumpPending(); return !repainted(); }); };

    // The list is empty at this point, so it consists of reserved places alone, the case in which
    // EndReserve repaints the whole client area.
    m_view.ReserveItems(2, -1);
    m_view.FillNextReserved(L"1", picture.get(), nullptr);
    m_view.FillNextReserved(L"2", picture.get(), nullptr);
    // With earlier paints out of the way, whatever is waiting after EndReserve was caused by
    // EndReserve.
    ASSERT_TRUE(settle());
    m_view.EndReserve();
    RECT update = {}, client = {};
    EXPECT_TRUE(::GetUpdateRect(list, &update, FALSE)) << "a list made of places only was not repainted";
    ::GetClientRect(list, &client);
    EXPECT_TRUE(::EqualRect(&update, &client)) << "only part of the list was repainted";

    // Now two items are there before the reserve, so ending it must not invalidate the list again.
    m_view.ReserveItems(1, -1);
    m_view.FillNextReserved(L"3", picture.get(), nullptr);
    ASSERT_TRUE(settle());
    m_view.EndReserve();
    EXPECT_FALSE(repainted()) << "a list with earlier items was repainted whole";
}

TEST_F(ListImagesViewTest, FilledPlacesShowAtOnceAndAHiddenListStaysHidden)
{
    HWND list = m_imp->GetHwnd();
    // Lets the first paint finish, so the update area examined below comes from the filling.
    ASSERT_TRUE(PumpUntil([&] { PumpPending(); return !::GetUpdateRect(list, nullptr, FALSE); }));
    m_view.ReserveItems(3, -1);
    m_view.FillNextReserved(L"1", nullptr, nullptr);
    m_view.FillNextReserved(L"2", nullptr, nullptr);
    m_view.FillNextReserved(L"3", nullptr, nullptr);
    // The last place filled, the list stands in sight and repaints whole.
    EXPECT_TRUE(::IsWindowVisible(list));
    RECT update = {}, client = {};
    // Checked before EndReserve is called: filling the last of the three places is enough to make
    // the whole client area due for painting.
    EXPECT_TRUE(::GetUpdateRect(list, &update, FALSE));
    ::GetClientRect(list, &client);
    EXPECT_TRUE(::EqualRect(&update, &client));
    m_view.EndReserve();
    EXPECT_EQ(m_view.GetItemCount(), 3);

    // Reserving and filling work on a hidden list as well, but they must not bring it into view.
    // The places open at 1 and 2, so the second one filled, "5", is found at index 2.
    m_view.Show(false);
    m_view.ReserveItems(2, 1);
    m_view.FillNextReserved(L"4", nullptr, nullptr);
    m_view.FillNextReserved(L"5", nullptr, nullptr);
    m_view.EndReserve();
    EXPECT_FALSE(::IsWindowVisible(list));
    EXPECT_EQ(m_view.GetItemText(2), L"5");
}

TEST_F(ListImagesViewTest, AllItemDataComesInListOrder)
{
    EXPECT_TRUE(m_view.GetAllItemData().empty());
    for (int number = 0; number < 3; ++number)
        Add(L"Item", number);
    // The vector holds the items' own pointers, as the comparison with GetItemData shows; the
    // objects still belong to the list.
    const std::vector<CQVDBItemUserData*> data = m_view.GetAllItemData();
    ASSERT_EQ(data.size(), 3u);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(data[size_t(index)], m_view.GetItemData(index));
        EXPECT_EQ(NumberOf(index), index);
    }
}

TEST_F(ListImagesViewTest, ImagesOfSeveralItemsAreReplacedAndRepaintedInOneGo)
{
    for (int number = 0; number < 3; ++number)
        ASSERT_EQ(Add(L"Item", number), number);
    HWND list = m_imp->GetHwnd();
    ::UpdateWindow(list);
    ::ValidateRect(list, nullptr);
    RasterImagePtr red = MakePicture(40, 40, 0x00FF0000u);
    RasterImagePtr blue = MakePicture(40, 40, 0x000000FFu);
    RasterImagePtr green = MakePicture(40, 40, 0x0000FF00u);
    // Each entry names an index, a picture and the data object the item is expected to hold, with
    // null accepting any. The second entry expects item 1's object at index 2 and is refused,
    // which protects an item from a picture meant for another.
    const std::vector<ThumbnailUpdate> updates = {
        {0, red.get(), m_view.GetItemData(0)},     // the item still holds that object
        {2, green.get(), m_view.GetItemData(1)},   // it holds another: left alone
        {1, blue.get(), nullptr},                  // any object
        {7, green.get(), nullptr},                 // no such item
    };
    std::vector<bool> done;
    m_view.UpdateItemImages(updates, done);
    // The answers follow the order of the updates, not of the items: the third answer is for item
    // 1.
    EXPECT_EQ(done, (std::vector<bool>{true, false, true, false}));

    // Item 2 keeps its first colour, 0x00112233 * 3, because its update was refused.
    const uint32_t expected[] = {0x00FF0000u, 0x000000FFu, 0x00112233u * 3};
    // GetUpdateRgn copies into a region that must already exist, so an empty one is made first.
    HRGN repaint = ::CreateRectRgn(0, 0, 0, 0);
    ::GetUpdateRgn(list, repaint, FALSE);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        CImagePixels image(m_imp->GetImageList(), ImageOf(index));
        ASSERT_TRUE(image.Valid());
        EXPECT_EQ(image.At(62, 62), expected[index]);
        // The message reads the wanted part of the item from left and then overwrites the
        // structure with the rectangle.
        RECT item = {LVIR_BOUNDS, 0, 0, 0};
        ASSERT_TRUE(::SendMessageW(list, LVM_GETITEMRECT, WPARAM(index), LPARAM(&item)));
        // The centre of an item must be due for painting exactly when its image was replaced, so
        // the expected value is true for 0 and 1 and false for 2.
        EXPECT_EQ(index != 2, ::PtInRegion(repaint, (item.left + item.right) / 2, (item.top + item.bottom) / 2) != 0)
            << "only the items given new images are repainted";
    }
    ::DeleteObject(repaint);
}

TEST_F(ListImagesViewTest, ReplacedImagesLandUprightInTheirOwnPlacesAndTheOthersKeepTheirs)
{
    for (int number = 0; number < 6; ++number)
        ASSERT_EQ(Add(L"Item", number), number);
    // Items 1 and 5 lie in two rows of the image list's bitmap.
    RasterImagePtr wide = MakePicture(100, 60, 0x000080FFu);
    RasterImagePtr full = MakePicture(124, 124, 0x00405060u);
    // One image is replaced by the single call and another by the list of updates, so both ways
    // are checked for position and direction.
    ASSERT_TRUE(m_view.UpdateItemImage(1, wide.get()));
    std::vector<bool> done;
    m_view.UpdateItemImages({{5, full.get(), m_view.GetItemData(5)}}, done);
    ASSERT_EQ(done, std::vector<bool>{true});

    CImagePixels one(m_imp->GetImageList(), ImageOf(1));
    ASSERT_TRUE(one.Valid());
    ExpectCentredOnWhite(one, 0x000080FFu);
    CImagePixels five(m_imp->GetImageList(), ImageOf(5));
    ASSERT_TRUE(five.Valid());
    // This picture fills its cell, so there is no white margin and its black first pixel must be
    // at the top left. Upside down, it would be at row 123.
    EXPECT_EQ(five.At(0, 0), 0u);
    EXPECT_EQ(five.At(1, 0), 0x00405060u);
    EXPECT_EQ(five.At(0, 1), 0x00405060u);
    EXPECT_EQ(five.At(123, 123), 0x00405060u);
    // The neighbours share the bitmap with the replaced images, so their centres and white corners
    // show whether a copy ran over its cell.
    for (const int kept : {0, 2, 3, 4}) {
        SCOPED_TRACE(kept);
        CImagePixels image(m_imp->GetImageList(), ImageOf(kept));
        EXPECT_EQ(image.At(62, 62), 0x00112233u * uint32_t(kept + 1));
        EXPECT_EQ(image.At(0, 0), kWhite);
        EXPECT_EQ(image.At(123, 123), kWhite);
    }
}

TEST_F(ListImagesViewTest, AnImageReplacedOutOfViewIsShownWhenItsItemIsScrolledTo)
{
    for (int number = 0; number < 12; ++number)
        ASSERT_EQ(Add(L"Item", number), number);
    HWND list = m_imp->GetHwnd();
    ASSERT_TRUE(PumpUntil([&] { PumpPending(); return !::GetUpdateRect(list, nullptr, FALSE); }));
    RECT client = {}, item = {LVIR_ICON, 0, 0, 0}, common = {};
    ::GetClientRect(list, &client);
    ASSERT_TRUE(::SendMessageW(list, LVM_GETITEMRECT, 11, LPARAM(&item)));
    // The test means nothing if item 11 can be seen already, so this condition is checked before
    // the image is replaced.
    ASSERT_FALSE(::IntersectRect(&common, &item, &client)) << "the last item is in view";

    RasterImagePtr full = MakePicture(124, 124, 0x00405060u);
    std::vector<bool> done;
    m_view.UpdateItemImages({{11, full.get(), m_view.GetItemData(11)}}, done);
    ASSERT_EQ(done, std::vector<bool>{true});
    // The new image is stored at once, but no painting is asked for, since the item is outside the
    // client area.
    EXPECT_FALSE(::GetUpdateRect(list, nullptr, FALSE)) << "nothing in view changed";

    ASSERT_TRUE(m_view.EnsureVisible(11, false));
    ASSERT_TRUE(PumpUntil([&] { PumpPending(); return !::GetUpdateRect(list, nullptr, FALSE); }));
    // The earlier call replaced LVIR_ICON in left with a coordinate, so the request has to be set
    // again; the item has also moved with the scrolling.
    item = {LVIR_ICON, 0, 0, 0};
    ASSERT_TRUE(::SendMessageW(list, LVM_GETITEMRECT, 11, LPARAM(&item)));
    ASSERT_TRUE(::IntersectRect(&common, &item, &client));
    CPrintedClient printed(list);
    // RGB puts red in the low byte while the picture keeps blue there, so 0x00405060 has to be
    // written as its three parts to compare equal.
    EXPECT_EQ(printed.Pixel((item.left + item.right) / 2, (item.top + item.bottom) / 2), RGB(0x40, 0x50, 0x60));
}

TEST_F(ListImagesViewTest, SelectAllSelectsOnlyInMultipleSelection)
{
    ASSERT_EQ(Add(L"A", 0), 0);
    ASSERT_EQ(Add(L"B", 1), 1);
    ASSERT_EQ(Add(L"C", 2), 2);
    ASSERT_FALSE(m_view.IsMultiSelect());
    // The list is in single selection here, so the call must select nothing at all, not even one
    // item.
    m_view.SelectAll();
    EXPECT_EQ(m_view.GetFirstSelected(), -1);

    m_view.SetMultiSelect(true);
    ASSERT_TRUE(m_view.IsMultiSelect());
    m_view.SelectAll();
    // -1 starts before the first item. The loop does not change position itself: GetNextSelected
    // moves it on to the item found, and without that the loop would not end.
    int position = -1;
    std::vector<int> selected;
    for (int i = m_view.GetNextSelected(position); i >= 0; i = m_view.GetNextSelected(position))
        selected.push_back(i);
    EXPECT_EQ(selected, (std::vector<int>{0, 1, 2}));
    m_view.ClearSelection();
    EXPECT_EQ(m_view.GetFirstSelected(), -1);

    m_view.SelectItem(1);
    EXPECT_EQ(m_view.GetFirstSelected(), 1);
    EXPECT_EQ(m_view.GetHotItem(), 1);
}

TEST_F(ListImagesViewTest, PointInTheGapFindsTheItemToItsRight)
{
    HWND list = m_imp->GetHwnd();
    // Spacing of 180 around thumbnails 124 wide leaves a gap between neighbours. The items must be
    // arranged again after they are added for the test's row to take shape.
    ListView_SetIconSpacing(list, 180, 180);
    ASSERT_EQ(Add(L"A", 0), 0);
    ASSERT_EQ(Add(L"B", 1), 1);
    ListView_Arrange(list, LVA_DEFAULT);
    // What is seen of an item: its icon and its caption.
    auto visible = [&](int index) {
        RECT icon = {}, label = {}, both = {};
        ListView_GetItemRect(list, index, &icon, LVIR_ICON);
        ListView_GetItemRect(list, index, &label, LVIR_LABEL);
        ::UnionRect(&both, &icon, &label);
        return both;
    };
    const RECT first = visible(0);
    const RECT second = visible(1);
    ASSERT_EQ(first.top, second.top) << "the two items are not on one row";
    ASSERT_GT(second.left, first.right) << "no gap between the items";
    // Half way between the right edge of item 0 and the left edge of item 1, at a height within
    // item 0, so it is on neither of them.
    const POINT gap = {(first.right + second.left) / 2, (first.top + first.bottom) / 2};
    // With true the point has to be on an item, so the gap answers -1; with false the same point
    // finds item 1.
    EXPECT_EQ(m_view.ItemFromPoint(gap, true), -1);
    EXPECT_EQ(m_view.ItemFromPoint(gap, false), 1);
    const POINT onFirst = {(first.left + first.right) / 2, (first.top + first.bottom) / 2};
    EXPECT_EQ(m_view.ItemFromPoint(onFirst, true), 0);
    // There is no item to the right of the last one, so even the looser search answers -1.
    const POINT after = {second.right + 5, second.bottom};
    EXPECT_EQ(m_view.ItemFromPoint(after, false), -1);
    RECT bounds = {};
    EXPECT_TRUE(m_view.GetItemRect(1, &bounds));
    EXPECT_TRUE(::PtInRect(&bounds, POINT{(second.left + second.right) / 2, (second.top + second.bottom) / 2}));
}

TEST_F(ListImagesViewTest, FillingTheNextPlaceOfAReserveInTheMiddleLeavesTheMovedItems)
{
    ASSERT_EQ(Add(L"A", 0), 0);
    ASSERT_EQ(Add(L"B", 1), 1);
    m_view.ReserveItems(2, 1);
    RasterImagePtr picture = MakePicture(40, 40, 0x00405060u);
    // The next place is the first one reserved, index 1, and not the end of the list, where the
    // moved item B now stands at 3.
    EXPECT_EQ(m_view.FillNextReserved(L"X", picture.get(), new CCountedItemData(m_deletions, 10)), 1);
    EXPECT_EQ(m_view.FillNextReserved(L"Y", picture.get(), new CCountedItemData(m_deletions, 11)), 2);
    // Every place is filled: nothing more is filled, nothing overwritten.
    CCountedItemData extra(m_deletions, 12);
    // extra lives on the stack, so the list must not take ownership of it: a refused fill leaves
    // the object with the caller. The explicit -1 in the next call also looks for a free place and
    // finds none.
    EXPECT_EQ(m_view.FillNextReserved(L"Z", picture.get(), &extra), -1);
    EXPECT_EQ(m_view.FillReservedAt(-1, L"Z", picture.get(), &extra), -1);
    const wchar_t* captions[] = {L"A", L"X", L"Y", L"B"};
    const int numbers[] = {0, 10, 11, 1};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_view.GetItemText(i), captions[i]);
        EXPECT_EQ(NumberOf(i), numbers[i]);
    }
    EXPECT_EQ(ImageOf(3), 1) << "the moved item lost its image";
    EXPECT_TRUE(m_deletions.empty());
    m_view.EndReserve();
}

TEST_F(ListImagesViewTest, InsertSelectedItemAtMinusOneGoesWhereTheImagesEnd)
{
    ASSERT_EQ(Add(L"A", 0), 0);
    RasterImagePtr picture = MakePicture(40, 40, 0x00405060u);
    // One image is in the list, in slot 0, so the new item goes to index 1 and comes back
    // selected.
    EXPECT_EQ(m_view.InsertSelectedItem(-1, L"B", picture.get(), nullptr), 1);
    EXPECT_EQ(m_view.GetFirstSelected(), 1);
    EXPECT_EQ(m_view.GetItemText(1), L"B");
}

TEST_F(ListImagesViewTest, ScrollPositionMovesTheContentsByTheDifferenceAlongOneAxis)
{
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(Add(L"item", i), i);
    HWND list = m_imp->GetHwnd();
    RECT start = {};
    ASSERT_TRUE(m_view.GetItemRect(0, &start));
    ASSERT_EQ(m_view.GetScrollPos(true), 0);
    // The positions are absolute. Going from 100 to 40 scrolls back by 60, so item 0 moves from
    // 100 above its first place to 40 above it, and position 0 brings it back.
    struct {
        int position;
        int expectedTop;  // item 0's top relative to its first place
    } const steps[] = {{100, -100}, {40, -40}, {0, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.position);
        m_view.SetScrollPos(true, step.position);
        RECT now = {};
        ASSERT_TRUE(m_view.GetItemRect(0, &now));
        EXPECT_EQ(now.top - start.top, step.expectedTop);
        EXPECT_EQ(now.left, start.left) << "the other axis moved";
        EXPECT_EQ(::GetScrollPos(list, SB_VERT), step.position);
    }
}

TEST_F(ListImagesViewTest, AttachedListGoesBackWithoutDataOrImages)
{
    ASSERT_EQ(Add(L"A", 0), 0);
    ASSERT_EQ(Add(L"B", 1), 1);
    // The handle is taken before Detach, since m_imp must not be used after it while the window is
    // still to be examined.
    HWND list = m_imp->GetHwnd();
    m_view.Detach();
    ASSERT_TRUE(::IsWindow(list)) << "the dialog's list view was destroyed";
    EXPECT_EQ(CWnd::FromHandlePermanent(list), nullptr);
    // Detaching deletes the data from the last item to the first. The two items themselves stay in
    // the dialog's window, without the image list.
    EXPECT_EQ(m_deletions, (std::vector<int>{1, 0}));
    EXPECT_EQ(ListView_GetImageList(list, LVSIL_NORMAL), nullptr);
    EXPECT_EQ(ListView_GetItemCount(list), 2);
}

TEST_F(ListImagesViewTest, SetItemDataDeletesThePreviousObject)
{
    ASSERT_EQ(Add(L"A", 0), 0);
    // The view deletes the replaced object itself, so the caller must not keep or delete the
    // earlier pointer.
    EXPECT_TRUE(m_view.SetItemData(0, new CCountedItemData(m_deletions, 7)));
    EXPECT_EQ(m_deletions, (std::vector<int>{0}));
    EXPECT_EQ(NumberOf(0), 7);
}

TEST(ListImagesViewCreationTest, CreatedListAndGenericCreate)
{
    AfxInitCommonControls();
    CTestDialog dialog({{L"STATIC", L"", 100, SS_LEFT, 5, 5, 10, 10}});
    ASSERT_TRUE(dialog.Created());
    CQVListImagesView view;
    // The general Create refuses and makes no window; a new list comes from CreateList, which can
    // then use the same id 600.
    EXPECT_FALSE(view.Create(0, WS_CHILD | WS_VISIBLE | LVS_ICON, RECT{0, 0, 200, 200}, &dialog, 600));
    EXPECT_EQ(dialog.Item(600), nullptr);
    ASSERT_TRUE(view.CreateList(0, WS_CHILD | WS_VISIBLE | LVS_ICON, RECT{0, 0, 200, 200}, &dialog, 600));
    HWND list = dialog.Item(600);
    ASSERT_NE(list, nullptr);
    wchar_t className[64] = L"";
    ::GetClassNameW(list, className, 64);
    EXPECT_STREQ(className, WC_LISTVIEWW);
    // The view made this window itself, so Detach destroys it, whereas a dialog's own list view
    // survives being detached.
    view.Detach();
    EXPECT_FALSE(::IsWindow(list)) << "the list's window outlived its implementation";
}

TEST_F(ListImagesViewTest, DropsReachTheHandlerAndTheTargetFollowsTheRequest)
{
    ASSERT_TRUE(AfxOleInit());
    auto* window = dynamic_cast<CQVListCtrlWnd*>(CWnd::FromHandlePermanent(m_imp->GetHwnd()));
    ASSERT_NE(window, nullptr);
    // Goes through both states twice to show that a target can be registered again after it has
    // been revoked.
    for (bool enable : {true, false, true, false}) {
        m_view.EnableDropTarget(enable);
        COleDropTarget probe;
        // The probe can register just when the list has no target of its own, so its success is
        // the opposite of enable. It is revoked each time, or it would block the next round's
        // registration.
        EXPECT_EQ(probe.Register(window) != FALSE, !enable) << enable;
        probe.Revoke();
    }

    CTextDropRecorder handler;
    m_view.SetDropHandler(&handler);
    EXPECT_TRUE(window->TextDropped(CPoint(5, 5), CString(L"dropped")));
    EXPECT_EQ(handler.texts, (std::vector<std::wstring>{L"dropped"}));
    m_view.SetDropHandler(nullptr);
    // Without a handler the drop is reported as not taken, and the recorder's count stays at 1.
    EXPECT_FALSE(window->TextDropped(CPoint(5, 5), CString(L"lost")));
    EXPECT_EQ(handler.texts.size(), 1u);
    AfxOleTerm();
}

