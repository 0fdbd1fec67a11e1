// The data source of the document window's drags: the drag picture of
// pictures, the formats a section drag offers (read back through the real
// clipboard), the section a tree item holds, and one real drag of a section
// from one document's tree onto another's.

#include "DocWindowFixture.h"
#include "RealMouse.h"

#include "app/KavDragDropTask.h"
#include "resources/DocumentWindow.h"

#include "base/io/DataSerializer.h"
#include "classlib/OleDataSource.h"
#include "document/payloads/SectionData.h"
#include "reportdoc/KavItemUserData.h"
#include "framework/DragInfo.h"

namespace {

// A decoded picture of one colour (blue, green, red bytes).
RasterImagePtr SolidImage(int width, int height, BYTE blue, BYTE green, BYTE red)
{
    // The stride is exactly four bytes a pixel, 120 for a width of 30, so rows have no padding and
    // one running index can reach every pixel.
    RasterImage header = {width, height, width * 4};
    // The byte size comes from the dimensions, so a header on the stack is filled first. It is
    // copied to the front of the block before the pixel pointer is asked for.
    RasterImagePtr image = AllocateRasterImage(RasterImageByteSize(&header));
    *image = header;
    BYTE* pixels = RasterImagePixels(image.get());
    for (int i = 0; i < width * height; ++i) {
        pixels[i * 4] = blue;
        pixels[i * 4 + 1] = green;
        pixels[i * 4 + 2] = red;
        pixels[i * 4 + 3] = 0;
    }
    return image;
}

// A bitmap can sit in only one device context at a time: the old one is selected back before the
// context is deleted, which leaves the caller's bitmap free for later reads and for DeleteObject.
COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const COLORREF colour = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return colour;
}

CSize SizeOf(HBITMAP bitmap)
{
    BITMAP info{};
    ::GetObjectW(bitmap, sizeof info, &info);
    return CSize(info.bmWidth, info.bmHeight);
}

}  // namespace

TEST(ThumbnailBitmapTest, OnePictureIsItselfSeveralLieOnTheCardStack)
{
    EXPECT_EQ(nullptr, CreateThumbnailBitmap({}));

    RasterImagePtr red = SolidImage(30, 20, 0, 0, 220);
    RasterImagePtr green = SolidImage(10, 10, 0, 220, 0);
    HBITMAP one = CreateThumbnailBitmap({red.get()});
    ASSERT_TRUE(one);
    EXPECT_EQ(CSize(30, 20), SizeOf(one));
    EXPECT_EQ(RGB(220, 0, 0), PixelOf(one, 0, 0));
    EXPECT_EQ(RGB(220, 0, 0), PixelOf(one, 29, 19));
    ::DeleteObject(one);

    HBITMAP three = CreateThumbnailBitmap({red.get(), green.get(), green.get()});
    ASSERT_TRUE(three);
    EXPECT_EQ(CSize(152, 152), SizeOf(three));
    // The first picture, unscaled, in the middle: (152 - 30) / 2 = 61, (152 - 20) / 2 = 66.
    EXPECT_EQ(RGB(220, 0, 0), PixelOf(three, 61, 66));
    // The last pixel inside: 61 + 30 - 1 = 90 and 66 + 20 - 1 = 85. The two points checked next
    // lie just outside the left edge and the lower right corner.
    EXPECT_EQ(RGB(220, 0, 0), PixelOf(three, 90, 85));
    EXPECT_NE(RGB(220, 0, 0), PixelOf(three, 60, 66));
    EXPECT_NE(RGB(220, 0, 0), PixelOf(three, 91, 86));
    // Around it the cards as the resource draws them.
    HBITMAP cards = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_CARD_STACK),
                                                      IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_TRUE(cards);
    for (CPoint at : {CPoint(0, 0), CPoint(20, 30), CPoint(60, 66), CPoint(151, 151)})
        EXPECT_EQ(PixelOf(cards, at.x, at.y), PixelOf(three, at.x, at.y)) << at.x << "," << at.y;
    // If the cards were one flat colour, the comparisons above would prove little.
    EXPECT_NE(PixelOf(cards, 20, 30), PixelOf(cards, 0, 0));
    ::DeleteObject(cards);
    ::DeleteObject(three);

    // A picture larger than the cards is cut at their edges.
    RasterImagePtr large = SolidImage(400, 300, 200, 0, 0);
    HBITMAP clipped = CreateThumbnailBitmap({large.get(), green.get()});
    ASSERT_TRUE(clipped);
    EXPECT_EQ(CSize(152, 152), SizeOf(clipped));
    // Centred, the picture would start at (152 - 400) / 2 = -124 and (152 - 300) / 2 = -74, so it
    // covers the whole stack and even the corner shows its blue.
    EXPECT_EQ(RGB(0, 0, 200), PixelOf(clipped, 0, 0));
    ::DeleteObject(clipped);
}

TEST_F(DocWindowTest, ASectionDragOffersItsPayloadAndItsTitleAsTextOnTheClipboard)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    const CPoint onBeta = Label(w, L"Beta").CenterPoint();
    std::unique_ptr<CKavDragDropTask> task(w.view->CreateSectionDataSource(onBeta));
    ASSERT_TRUE(task);
    EXPECT_EQ(CString(L"Beta"), task->GetName());
    task->PrepareData();
    CQVDragInfo info;
    info.m_nKind = 1;
    task->SetDragInfo(info);
    CSize extent;
    // The same variable serves both calls: a refused aspect has to reset it to zero, not leave the
    // extent of the content call in it.
    EXPECT_TRUE(task->OnGetExtent(DVASPECT_CONTENT, extent));
    EXPECT_EQ(CSize(kDragTaskExtent, kDragTaskExtent), extent);
    EXPECT_FALSE(task->OnGetExtent(DVASPECT_ICON, extent));
    EXPECT_EQ(CSize(0, 0), extent);

    COleDataSource* source = task->OnGetClipboardData(FALSE, nullptr, nullptr);
    ASSERT_TRUE(source);
    source->SetClipboard();
    PumpPending();
    ASSERT_TRUE(::OpenClipboard(w.frame->m_hWnd));
    // Copies the bytes out, because the handle belongs to the clipboard and is gone after
    // EmptyClipboard. A missing format yields an empty string, which the checks below catch.
    auto text = [](UINT format) {
        HANDLE block = ::GetClipboardData(format);
        std::string bytes;
        if (block) {
            const char* data = static_cast<const char*>(::GlobalLock(block));
            bytes.assign(data, ::GlobalSize(block));
            ::GlobalUnlock(block);
        }
        return bytes;
    };
    const std::string wide = text(CF_UNICODETEXT);
    const std::string ansi = text(CF_TEXT);
    const std::string payload = text(GetDragObjectFormat());
    ::EmptyClipboard();
    ::CloseClipboard();
    // GlobalSize may round a block up, hence a lower bound: four letters and the terminator make 5
    // wide characters, 10 bytes.
    ASSERT_GE(wide.size(), 10u);
    EXPECT_EQ(std::wstring(L"Beta", 5), std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), 5));
    ASSERT_GE(ansi.size(), 5u);
    EXPECT_EQ(std::string("Beta\0", 5), ansi.substr(0, 5));
    CKavSectionData loaded;
    CQVDataSerializer serializer;
    serializer.FromBlob(payload.data(), int(payload.size()));
    ASSERT_TRUE(serializer.Load(loaded));
    loaded.SetOwnsTree(true);
    ASSERT_TRUE(loaded.GetSection());
    EXPECT_EQ(L"Beta", loaded.GetSection()->GetTitle());
    // The same id as in the document shows that the payload carries that very section and not
    // merely one with an equal title.
    EXPECT_EQ(Find(*w.doc, L"Beta")->GetId(), loaded.GetSection()->GetId());
}

// The record of a section drag: this run of the program, a section, the
// dragging document, and the name text the record always carries.
TEST_F(DocWindowTest, ASectionDragsRecordNamesTheRunTheKindAndTheDocument)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    const CQVDragInfo info = w.view->SectionDragInfo();
    // Checked first, since two zero stamps would pass the comparison that follows.
    EXPECT_NE(0u, info.m_dwInstanceStamp);
    EXPECT_EQ(m_app->GetInstanceStamp(), info.m_dwInstanceStamp);
    EXPECT_EQ(1, info.m_nKind);
    EXPECT_EQ(w.doc->GetSerialNumber(), info.m_nSerialNumber);
    EXPECT_EQ(0u, info.m_dwFlags);
    EXPECT_EQ(0u, info.m_dwImageId);
    EXPECT_EQ(CString(L"Test img file name bla-bla-la"), info.m_strName);
    EXPECT_TRUE(info.m_strText.IsEmpty());
}

TEST_F(DocWindowTest, ASourceWithoutPayloadOrNameOffersNothingOfItsOwn)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CKavDragDropTask task(w.doc, nullptr);
    COleDataSource source;
    task.FillObjectData(&source);
    COleDataObject data;
    // FALSE keeps the data object from releasing the interface: the source lives on the stack and
    // GetInterface adds no reference.
    data.Attach(static_cast<IDataObject*>(source.GetInterface(&IID_IDataObject)), FALSE);
    EXPECT_FALSE(data.IsDataAvailable(GetDragObjectFormat()));
    EXPECT_FALSE(data.IsDataAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));
}

TEST_F(DocWindowTest, DeletingATreeItemReleasesItsSectionOnce)
{
    Window w = Open();
    ASSERT_TRUE(w.frame);
    CQVTreeControl& tree = w.frame->GetTree();
    CQVRefPtr<CKavSection> section(new CKavSection(nullptr, L"Loose"));
    // Taken as a baseline, so the test does not depend on the count a new section starts with.
    const int32_t held = section->GetRefCount();
    HTREEITEM item = tree.InsertItem(L"Loose", nullptr, nullptr);
    ASSERT_TRUE(item);
    tree.SetItemData(item, new CKavItemUserData(section));
    EXPECT_EQ(held + 1, section->GetRefCount());
    ASSERT_TRUE(tree.DeleteItem(item));
    // Above the baseline the reference would have leaked, below it the section would have been
    // released twice.
    EXPECT_EQ(held, section->GetRefCount());
}

// ---- One real drag ----

TEST_F(DocWindowTest, ARealDragFromOneTreeOntoAnotherDocumentsTreeCopiesTheSection)
{
    Window source = Open();
    Window target = Open();
    ASSERT_TRUE(source.frame && target.frame);
    CKavMainFrame* main = Frame();
    // Side by side, each tree in sight.
    ::SendMessageW(main->m_hWndMDIClient, WM_MDITILE, MDITILE_VERTICAL, 0);
    PumpPending();
    HWND sourceTree = source.view->GetTreeWindow();
    HWND targetTree = target.view->GetTreeWindow();
    POINT saved{};
    ::GetCursorPos(&saved);
    const std::wstring before = TitleOutline(*target.doc->GetRoot());

    const bool ran = InForeground(main->m_hWnd, [&] {
        // Should the body run a second time after an earlier drop took effect, another drag would
        // add a second copy, so a changed outline already counts as done.
        if (TitleOutline(*target.doc->GetRoot()) != before)
            return true;
        source.doc->GetCommander().ExpandAll(source.doc->GetRoot());
        target.doc->GetCommander().ExpandAll(target.doc->GetRoot());
        PumpPending();
        CPoint press = Label(source, L"Beta").CenterPoint();
        ::ClientToScreen(sourceTree, &press);
        // Two pixels inside the right end of the label: with a width of 40 the offset from the
        // centre is 40 / 2 - 2 = 18, still on Gamma's text.
        CPoint over = Label(target, L"Gamma").CenterPoint() + CPoint(Label(target, L"Gamma").Width() / 2 - 2, 0);
        ::ClientToScreen(targetTree, &over);
        // Real mouse input goes to whatever window lies on top, so neither end of the drag may be
        // covered.
        if (::WindowFromPoint(press) != sourceTree || ::WindowFromPoint(over) != targetTree)
            return false;
        return DragWithTheMouse(press, over, [&] { return TitleOutline(*target.doc->GetRoot()) != before; });
    });
    ::SetCursorPos(saved.x, saved.y);
    ASSERT_TRUE(ran);
    // The document and the tree control are compared separately, as either could miss the new
    // section; the unchanged source below shows a copy, not a move.
    EXPECT_EQ(L"Report [Alpha [Alpha One Alpha Two] Beta Gamma Beta]", TitleOutline(*target.doc->GetRoot()));
    EXPECT_EQ(L"Report [Alpha [Alpha One Alpha Two] Beta Gamma Beta]", TreeOutline(target.frame->GetTree()));
    EXPECT_EQ(L"Report [Alpha [Alpha One Alpha Two] Beta Gamma]", TitleOutline(*source.doc->GetRoot()));
    EXPECT_EQ(kIdsAddSection, LastStepName(target));
}
