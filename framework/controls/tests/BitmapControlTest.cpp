// The bitmap control kind over a dialog's static: the styles it gives the
// static, a picture made from pixels shown fitted, and the handles a caller
// gives and receives back.

#include "classlib/OleDropTarget.h"
#include "classlib/OleInit.h"
#include "framework/controls/BitmapControl.h"
#include "framework/controls/BitmapCtrlImpWin.h"
#include "framework/controls/ControlsFactory.h"
#include "framework/tests/DialogTemplate.h"
#include "framework/tests/DragDropTestSupport.h"
#include "framework/tests/TestResource.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test binds a control to a static in a real dialog and judges it from outside, by window
// styles, by pixels read back and by what Windows says of handles and drop targets. The steps
// build on one another: a picture set by one call is the one handed back by the next, and whoever
// receives it has to delete it.
const WORD IDC_BITMAP = 521;

// RDW_UPDATENOW paints before the call returns, so the pixel read is the current picture without
// any message pumping.
COLORREF PixelOf(HWND wnd, int x, int y)
{
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = ::GetDC(wnd);
    const COLORREF pixel = ::GetPixel(dc, x, y);
    ::ReleaseDC(wnd, dc);
    return pixel;
}

}  // namespace

TEST(BitmapControlTest, ShowsAPictureMadeFromPixelsAndTradesHandles)
{
    CTestDialog dialog({{L"STATIC", L"", IDC_BITMAP, SS_LEFT, 5, 5, 80, 60}});
    ASSERT_TRUE(dialog.Created());
    HWND item = dialog.Item(IDC_BITMAP);
    ::SetWindowPos(item, nullptr, 0, 0, 100, 80, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);

    CQVBitmapControl control;
    control.Attach(item);
    ASSERT_NE(dynamic_cast<CQVBitmapControlImpWin*>(control.GetImp()), nullptr);
    const LONG_PTR style = ::GetWindowLongPtrW(item, GWL_STYLE);
    EXPECT_EQ(style & SS_TYPEMASK, SS_OWNERDRAW);
    EXPECT_NE(style & WS_CLIPSIBLINGS, 0);
    EXPECT_NE(style & WS_CLIPCHILDREN, 0);
    // Refused although the arguments are sound: this control only takes over a window that already
    // exists.
    EXPECT_FALSE(control.Create(0, WS_CHILD, RECT{0, 0, 10, 10}, &dialog, 999));
    EXPECT_FALSE(control.ReservedBitmapQuery());

    // 20 x 10 red pixels: centred at their size in 100 x 80.
    RasterImage header = {20, 10, 80};
    RasterImagePtr picture = AllocateRasterImage(RasterImageByteSize(&header));
    *picture = header;
    auto* pixels = reinterpret_cast<uint32_t*>(RasterImagePixels(picture.get()));
    for (int i = 0; i < 200; ++i)
        pixels[i] = 0x00FF0000u;
    control.SetPicture(picture.get());
    HBITMAP shown = control.GetPictureHandle();
    ASSERT_NE(shown, nullptr);
    // (100 - 20) / 2 = 40 and (80 - 10) / 2 = 35, so the picture covers x 40 to 59 and y 35 to 44.
    // This and the next check read its first and last pixels; x = 39 is already background.
    EXPECT_EQ(PixelOf(item, 40, 35), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(item, 59, 44), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(item, 39, 35), ::GetSysColor(COLOR_BTNFACE));

    HBITMAP mine = ::CreateBitmap(4, 4, 1, 32, nullptr);
    EXPECT_EQ(control.SetPictureHandle(mine), shown);
    EXPECT_EQ(::GetObjectType(shown), (DWORD)OBJ_BITMAP) << "the previous picture was deleted under its new owner";
    ::DeleteObject(shown);
    EXPECT_EQ(control.GetPictureHandle(), mine);
    // Passing null empties the control and returns the caller's own bitmap, which the caller then
    // deletes.
    EXPECT_EQ(control.SetPictureHandle(nullptr), mine);
    ::DeleteObject(mine);

    EXPECT_TRUE(control.LoadBitmap(IDB_TEST_BUTTON_NORMAL));
    EXPECT_FALSE(control.LoadBitmap(9999));
    control.Detach();
    EXPECT_EQ(CWnd::FromHandlePermanent(item), nullptr);
}

TEST(BitmapControlTest, DropsReachTheHandlerAndTheTargetFollowsTheRequest)
{
    ASSERT_TRUE(AfxOleInit());
    {
        CTestDialog dialog({{L"STATIC", L"", IDC_BITMAP, SS_LEFT, 5, 5, 80, 60}});
        ASSERT_TRUE(dialog.Created());
        CQVBitmapControl control;
        control.Attach(dialog.Item(IDC_BITMAP));
        auto* imp = dynamic_cast<CQVBitmapControlImpWin*>(control.GetImp());
        ASSERT_NE(imp, nullptr);
        CQVWinStatic& window = imp->GetStatic();
        for (bool enable : {true, true, false, true, false}) {
            control.EnableDropTarget(enable);
            COleDropTarget probe;
            // A window can have only one registered drop target, so the probe gets in exactly when
            // the control's own target is absent. The repeated true checks that enabling twice
            // still takes a single disable to undo.
            EXPECT_EQ(probe.Register(&window) != FALSE, !enable) << enable;
            // Frees the window again, or the next enable would find the probe's registration in
            // its way.
            probe.Revoke();
        }
        CTextDropRecorder handler;
        control.SetDropHandler(&handler);
        EXPECT_TRUE(window.TextDropped(CPoint(5, 5), CString(L"dropped")));
        EXPECT_EQ(handler.texts, (std::vector<std::wstring>{L"dropped"}));
        control.SetDropHandler(nullptr);
        EXPECT_FALSE(window.TextDropped(CPoint(5, 5), CString(L"lost")));
        // The recorder still holds one text, so the second drop did not reach the handler that was
        // taken away.
        EXPECT_EQ(handler.texts.size(), 1u);
    }
    // The inner block has ended by now, so the control and the dialog are gone before OLE shuts
    // down.
    AfxOleTerm();
}

