// GDI wrappers drawing into a memory bitmap, checked pixel by pixel.

#include "classlib/Afx.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A 64 x 64 32-bit canvas selected into a memory DC, painted white.
class Canvas {
public:
    Canvas()
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = 64;
        bi.bmiHeader.biHeight = -64;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap.Attach(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        dc.CreateCompatibleDC(nullptr);
        old = dc.SelectObject(&bitmap)->GetSafeHandle();
        dc.FillSolidRect(0, 0, 64, 64, kWhite);
    }
    ~Canvas() { dc.SelectObject(old); }
    bool AllWhite(int x0, int y0, int x1, int y1) const
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (dc.GetPixel(x, y) != kWhite)
                    return false;
        return true;
    }
    CBitmap bitmap;
    CDC dc;
    HGDIOBJ old;
};

}  // namespace

TEST(GdiDrawing, WrappersDrawWhereAndWhatTheySay)
{
    Canvas canvas;
    CDC& dc = canvas.dc;
    EXPECT_EQ(canvas.bitmap.m_hObject, dc.GetCurrentBitmap()->m_hObject);

    dc.FillSolidRect(2, 2, 5, 5, kRed);
    dc.Draw3dRect(10, 10, 10, 10, kGreen, kBlue);
    {
        CPen pen(PS_SOLID, 1, kBlue);
        CPen* pOld = dc.SelectObject(&pen);
        dc.MoveTo(0, 30);
        dc.LineTo(20, 30);
        dc.SelectObject(pOld);
    }
    CBrush yellow(kYellow);
    RECT rect{22, 0, 30, 8};
    dc.FillRect(&rect, &yellow);
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(30, 30, 35, 35));
    dc.FillRgn(&rgn, &yellow);

    // A 4 x 4 red bitmap through DrawState.
    CBitmap small;
    ASSERT_TRUE(small.CreateCompatibleBitmap(&dc, 4, 4));
    {
        CDC smallDC;
        smallDC.CreateCompatibleDC(&dc);
        CBitmap* pOld = smallDC.SelectObject(&small);
        smallDC.FillSolidRect(0, 0, 4, 4, kRed);
        smallDC.SelectObject(pOld);
    }
    EXPECT_TRUE(dc.DrawState(CPoint(40, 40), CSize(4, 4), &small, DSS_NORMAL));

    struct Pixel {
        int x, y;
        COLORREF color;
    };
    const Pixel pixels[] = {
        {2, 2, kRed}, {6, 6, kRed}, {7, 7, kWhite},                      // FillSolidRect
        {10, 10, kGreen}, {15, 10, kGreen}, {10, 15, kGreen},            // 3D top and left
        {19, 10, kBlue}, {10, 19, kBlue}, {19, 19, kBlue}, {15, 19, kBlue},  // 3D bottom and right
        {15, 15, kWhite},                                                 // 3D inside
        {0, 30, kBlue}, {19, 30, kBlue}, {20, 30, kWhite},               // the line stops short of its end
        {22, 0, kYellow}, {29, 7, kYellow}, {30, 8, kWhite},             // FillRect
        {30, 30, kYellow}, {34, 34, kYellow}, {35, 35, kWhite},          // FillRgn
        {40, 40, kRed}, {43, 43, kRed}, {44, 44, kWhite},                // DrawState
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(p.color, dc.GetPixel(p.x, p.y)) << p.x << "," << p.y;
}

TEST(GdiDrawing, DragRectMovesAndErasesWithoutTrace)
{
    Canvas canvas;
    CDC& dc = canvas.dc;
    RECT first{4, 4, 24, 24};
    RECT second{8, 8, 40, 40};
    RECT empty{0, 0, 0, 0};
    const SIZE border{3, 3};
    const SIZE none{0, 0};

    dc.DrawDragRect(&first, border, nullptr, none);
    EXPECT_FALSE(canvas.AllWhite(4, 4, 24, 7));     // the halftone frame is there
    EXPECT_TRUE(canvas.AllWhite(7, 7, 21, 21));     // but not inside it
    EXPECT_TRUE(canvas.AllWhite(25, 25, 64, 64));

    dc.DrawDragRect(&second, border, &first, border);
    EXPECT_TRUE(canvas.AllWhite(4, 4, 8, 8));       // the old frame is gone
    EXPECT_FALSE(canvas.AllWhite(8, 37, 40, 40));   // the new one is drawn

    dc.DrawDragRect(&empty, none, &second, border);
    EXPECT_TRUE(canvas.AllWhite(0, 0, 64, 64));
}

TEST(GdiObjects, CreationAndTemporaryWrappers)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, L"Arial"));
    LOGFONTW lf{};
    ASSERT_EQ((int)sizeof lf, font.GetLogFont(&lf));
    EXPECT_LT(lf.lfHeight, 0);
    EXPECT_STREQ(L"Arial", lf.lfFaceName);

    Canvas canvas;
    CFont* pOld = canvas.dc.SelectObject(&font);
    EXPECT_EQ(font.m_hObject, canvas.dc.GetCurrentFont()->m_hObject);
    canvas.dc.SetTextColor(kBlue);
    canvas.dc.TextOut(0, 0, CString(L"WW"));
    EXPECT_FALSE(canvas.AllWhite(0, 0, 20, 16));
    canvas.dc.SelectObject(pOld);

    CPalette palette;
    ASSERT_TRUE(palette.CreateHalftonePalette(&canvas.dc));
    EXPECT_GT(palette.GetEntryCount(), 0);

    // A temporary wrapper leaves the handle alive; the owner deletes it.
    HBRUSH hBrush = ::CreateSolidBrush(kRed);
    CBrush* pTemp = CBrush::FromHandle(hBrush);
    EXPECT_EQ(hBrush, pTemp->m_hObject);
    EXPECT_EQ(pTemp, CBrush::FromHandle(hBrush));
    CGdiObject::DeleteTempMap();
    LOGBRUSH lb{};
    EXPECT_EQ((int)sizeof lb, ::GetObjectW(hBrush, sizeof lb, &lb));
    CBrush owner;
    ASSERT_TRUE(owner.Attach(hBrush));
    EXPECT_EQ(&owner, CBrush::FromHandle(hBrush));
    EXPECT_TRUE(owner.DeleteObject());
    EXPECT_EQ(0, ::GetObjectW(hBrush, sizeof lb, &lb));
}

TEST(GdiObjects, ImageListAddsMaskedImagesAndDrawsThem)
{
    Canvas canvas;
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(&canvas.dc, 16, 8));
    {
        // Two 8 x 8 images: red with a magenta (transparent) corner, then blue.
        CDC stripDC;
        stripDC.CreateCompatibleDC(&canvas.dc);
        CBitmap* pOld = stripDC.SelectObject(&strip);
        stripDC.FillSolidRect(0, 0, 8, 8, kRed);
        stripDC.FillSolidRect(0, 0, 2, 2, RGB(255, 0, 255));
        stripDC.FillSolidRect(8, 0, 8, 8, kBlue);
        stripDC.SelectObject(pOld);
    }
    CImageList images;
    ASSERT_TRUE(images.Create(8, 8, ILC_COLOR32 | ILC_MASK, 0, 4));
    EXPECT_EQ(0, images.Add(&strip, RGB(255, 0, 255)));
    EXPECT_EQ(2, images.GetImageCount());
    EXPECT_EQ(&images, CImageList::FromHandle(images.m_hImageList));

    EXPECT_TRUE(images.Draw(&canvas.dc, 0, CPoint(10, 10), ILD_TRANSPARENT));
    EXPECT_TRUE(images.Draw(&canvas.dc, 1, CPoint(20, 10), ILD_NORMAL));
    EXPECT_EQ(kRed, canvas.dc.GetPixel(15, 15));
    EXPECT_EQ(kWhite, canvas.dc.GetPixel(10, 10));  // the masked corner shows the background
    EXPECT_EQ(kBlue, canvas.dc.GetPixel(25, 15));

    EXPECT_TRUE(images.Remove(0));
    EXPECT_EQ(1, images.GetImageCount());
    HIMAGELIST h = images.Detach();
    EXPECT_EQ(nullptr, CImageList::FromHandlePermanent(h));
    ImageList_Destroy(h);
}

// A recorded drawing plays back scaled to where it is played, for both kinds
// of metafile; the metafile DC answers queries only through its attribute DC.
TEST(MetaFileDC, RecordsDrawingThatPlaysBackScaled)
{
    CDC screen;
    ASSERT_TRUE(screen.CreateIC(L"DISPLAY", nullptr, nullptr, nullptr));
    for (bool enhanced : {false, true}) {
        SCOPED_TRACE(enhanced ? "enhanced" : "windows metafile");
        CMetaFileDC meta;
        if (enhanced) {
            // The frame of 100 x 100 screen pixels in hundredths of a millimetre.
            const RECT frame{0, 0, MulDiv(100, screen.GetDeviceCaps(HORZSIZE) * 100, screen.GetDeviceCaps(HORZRES)),
                             MulDiv(100, screen.GetDeviceCaps(VERTSIZE) * 100, screen.GetDeviceCaps(VERTRES))};
            ASSERT_TRUE(meta.CreateEnhanced(&screen, nullptr, &frame, nullptr));
        } else {
            ASSERT_TRUE(meta.Create());
            EXPECT_EQ(0, meta.GetDeviceCaps(LOGPIXELSX));
            meta.SetAttribDC(screen.GetSafeHdc());
            EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSX), meta.GetDeviceCaps(LOGPIXELSX));
            // A Windows metafile gives its window; the viewport is the player's.
            meta.SetMapMode(MM_ANISOTROPIC);
            meta.SetWindowOrg(0, 0);
            meta.SetWindowExt(100, 100);
            meta.SetAttribDC(nullptr);
        }
        // Left half red, right half blue, in a 100 x 100 drawing.
        meta.FillSolidRect(0, 0, 50, 100, kRed);
        meta.FillSolidRect(50, 0, 50, 100, kBlue);

        Canvas canvas;
        if (enhanced) {
            HENHMETAFILE h = meta.CloseEnhanced();
            ASSERT_NE(nullptr, h);
            EXPECT_EQ(nullptr, meta.m_hDC);
            const RECT into{0, 0, 32, 32};
            ASSERT_TRUE(::PlayEnhMetaFile(canvas.dc, h, &into));
            ::DeleteEnhMetaFile(h);
        } else {
            HMETAFILE h = meta.Close();
            ASSERT_NE(nullptr, h);
            EXPECT_EQ(nullptr, meta.m_hDC);
            canvas.dc.SetMapMode(MM_ANISOTROPIC);
            canvas.dc.SetViewportExt(32, 32);
            ASSERT_TRUE(::PlayMetaFile(canvas.dc, h));
            canvas.dc.SetMapMode(MM_TEXT);
            ::DeleteMetaFile(h);
        }
        EXPECT_EQ(kRed, canvas.dc.GetPixel(4, 16));
        EXPECT_EQ(kBlue, canvas.dc.GetPixel(28, 16));
        // Rounding of the frame may reach a pixel past the rectangle.
        EXPECT_TRUE(canvas.AllWhite(34, 0, 64, 64));
        EXPECT_TRUE(canvas.AllWhite(0, 34, 34, 64));
    }
}
