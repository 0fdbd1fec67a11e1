// The toolkit's global data: colours, fonts, metrics, painting the parent's
// background behind a control and finding a window's frame.

#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPPageCaptionCursor.h"

#include "KeptFrame.h"

#include "classlib/FrameWnd.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

namespace {

// Compares one shared object, zyspGlobalData, with what Windows reports at run time, so most
// expected values follow the machine's settings instead of being fixed here. The tests of colours
// and fonts just read it. The background test swaps its theme library and draws through a parent
// window with two known colours, then updates the shared colours and fonts again because the other
// tests read the same object. The last two tests build a small window tree to walk and check that
// a loaded cursor is kept in the shared object.
LOGFONTW FontOf(CFont& font)
{
    // Zeroed first, so a font without a handle gives an empty face name and zero height, and the
    // comparisons fail instead of reading leftovers.
    LOGFONTW logFont = {};
    GetObjectW(font.GetSafeHandle(), sizeof logFont, &logFont);
    return logFont;
}

// Paints its client area red left of x = 50 and blue from there on.
LRESULT CALLBACK TwoToneParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The device context in wParam need not be the window's own. The rectangles below are in
    // parent coordinates, so the origin set by the sender decides which part lands in the target.
    if (message == WM_ERASEBKGND) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        RECT left = {0, 0, 50, 100};
        RECT right = {50, 0, 100, 100};
        FillRect(dc, &left, red);
        FillRect(dc, &right, blue);
        DeleteObject(red);
        DeleteObject(blue);
        // Nonzero tells the sender that the background is done.
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

TEST(GlobalData, ColoursAndMetricsFollowTheSystem)
{
    struct Case { const char* what; COLORREF value; int index; };
    const Case cases[] = {
        {"face", zyspGlobalData.buttonFaceColor, COLOR_BTNFACE},
        {"shadow", zyspGlobalData.buttonShadowColor, COLOR_BTNSHADOW},
        {"highlight", zyspGlobalData.highlight3dColor, COLOR_BTNHIGHLIGHT},
        {"text", zyspGlobalData.buttonTextColor, COLOR_BTNTEXT},
        {"frame", zyspGlobalData.windowFrameColor, COLOR_WINDOWFRAME},
        {"dark shadow", zyspGlobalData.darkShadow3dColor, COLOR_3DDKSHADOW},
        {"light", zyspGlobalData.light3dColor, COLOR_3DLIGHT},
        {"grey text", zyspGlobalData.grayTextColor, COLOR_GRAYTEXT},
        {"selection", zyspGlobalData.selectionColor, COLOR_HIGHLIGHT},
        {"selection text", zyspGlobalData.selectionTextColor, COLOR_HIGHLIGHTTEXT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, GetSysColor(c.index)) << c.what;
    // A COLORREF keeps blue in its high byte, 0x00BBGGRR, so this is pure blue, not red.
    EXPECT_EQ(zyspGlobalData.hotTextColor, 0xFF0000u);
    // Equal handles show that these are the system's cached brushes, which the system owns, and
    // not brushes created in the same colour.
    EXPECT_EQ(zyspGlobalData.faceBrush.GetSafeHandle(), GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(zyspGlobalData.selectionBrush.GetSafeHandle(), GetSysColorBrush(COLOR_HIGHLIGHT));
    EXPECT_EQ(zyspGlobalData.darkShadowBrush.GetSafeHandle(), GetSysColorBrush(COLOR_3DDKSHADOW));
    EXPECT_NE(zyspGlobalData.ditherBrush.GetSafeHandle(), nullptr);
    EXPECT_EQ(zyspGlobalData.dragFrameOutline, 4);
    EXPECT_EQ(zyspGlobalData.dragFrameInner, 3);
    EXPECT_EQ(zyspGlobalData.autoHideStripSpacing, 14);
    EXPECT_EQ(zyspGlobalData.autoHideStripMargin, 4);
    EXPECT_EQ(zyspGlobalData.maxDockedPanePercent, 50);
    EXPECT_GT(zyspGlobalData.smallIconSize.cx, 0);
    EXPECT_GT(zyspGlobalData.smallIconSize.cy, 0);
    // The shell's own answer, from its image list, is the same size.
    const HRESULT com = CoInitialize(nullptr);
    SHFILEINFOW info = {};
    // SHGFI_USEFILEATTRIBUTES makes the shell go by the attributes passed in, without looking at
    // the disk. The returned image list belongs to the system and must not be destroyed.
    const auto shellList = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(
        L"C:\\", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
        SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | SHGFI_SHELLICONSIZE | SHGFI_SMALLICON));
    int width = 0, height = 0;
    ASSERT_TRUE(shellList && ImageList_GetIconSize(shellList, &width, &height));
    EXPECT_EQ(width, zyspGlobalData.smallIconSize.cx);
    EXPECT_EQ(height, zyspGlobalData.smallIconSize.cy);
    // S_FALSE, meaning COM was already initialised on this thread, also counts as success and
    // needs its matching CoUninitialize; a failed call must not get one.
    if (SUCCEEDED(com))
        CoUninitialize();
    EXPECT_GT(zyspGlobalData.screenBitsPerPixel, 0);
    // Needs the cursor to be still unset here, so a test that fills it earlier in the same process
    // would break this line.
    EXPECT_EQ(zyspGlobalData.horzSplitCursor, nullptr);
}

TEST(GlobalData, FontsDeriveFromTheMenuFont)
{
    NONCLIENTMETRICSW metrics = {};
    // Six ints (24 bytes), five LOGFONTW of 92 (460) and four ints (16) make 500: the structure
    // without its trailing iPaddedBorderWidth. The menu font lies well inside that.
    metrics.cbSize = 500;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 500, &metrics, 0));
    const LOGFONTW regular = FontOf(zyspGlobalData.regularFont);
    EXPECT_EQ(regular.lfHeight, metrics.lfMenuFont.lfHeight);
    EXPECT_EQ(regular.lfWeight, metrics.lfMenuFont.lfWeight);
    // Covers the ANSI, default and symbol character sets, 0 to 2. A menu font of a higher set,
    // such as Shift-JIS with 128, must keep its own face.
    if (metrics.lfMenuFont.lfCharSet <= SYMBOL_CHARSET)
        EXPECT_TRUE(wcscmp(regular.lfFaceName, L"Tahoma") == 0 || wcscmp(regular.lfFaceName, L"MS Sans Serif") == 0)
            << regular.lfFaceName;
    else
        EXPECT_STREQ(regular.lfFaceName, metrics.lfMenuFont.lfFaceName);

    const LOGFONTW bold = FontOf(zyspGlobalData.boldFont);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    EXPECT_FALSE(bold.lfUnderline);
    EXPECT_TRUE(FontOf(zyspGlobalData.underlineFont).lfUnderline);
    const LOGFONTW symbol = FontOf(zyspGlobalData.symbolFont);
    EXPECT_STREQ(symbol.lfFaceName, L"Marlett");
    EXPECT_EQ(symbol.lfCharSet, SYMBOL_CHARSET);
    // The height is positive, so it asks for a cell height rather than a character height: a 15
    // pixel menu check gives 14.
    EXPECT_EQ(symbol.lfHeight, GetSystemMetrics(SM_CYMENUCHECK) - 1);
    const LOGFONTW down = FontOf(zyspGlobalData.verticalFont);
    const LOGFONTW up = FontOf(zyspGlobalData.verticalCaptionFont);
    EXPECT_STREQ(down.lfFaceName, L"Arial");
    // Tenths of a degree, counterclockwise: 2700 turns the text to read downwards, and 900 below
    // makes it read upwards.
    EXPECT_EQ(down.lfEscapement, 2700);
    // Not the same as the escapement. In the default graphics mode GDI takes the glyph rotation
    // from lfEscapement.
    EXPECT_EQ(down.lfOrientation, 900);
    EXPECT_EQ(up.lfEscapement, 900);
    EXPECT_GT(zyspGlobalData.textHeightHorizontal, 2);
    EXPECT_GT(zyspGlobalData.textHeightVertical, 2);
}

TEST(GlobalData, DrawParentBackgroundPaintsWhatTheParentShowsBehindTheControl)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = TwoToneParentProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZyspTwoToneParent";
    RegisterClassW(&windowClass);
    // The window is never shown, so the colours have to come from asking the parent to paint, not
    // from copying the screen.
    HWND parent = CreateWindowExW(0, L"ZyspTwoToneParent", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    // The control starts at x = 40, so the parent's colour change at x = 50 falls on its own
    // column 10, halfway across.
    HWND control = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 40, 30, 20, 10, parent, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(control, nullptr);

    // Once through the theme library, once through a library without the
    // entry, which must fall back to the parent's WM_ERASEBKGND.
    const HMODULE withoutEntry = LoadLibraryW(L"version.dll");
    struct Case { const char* what; HMODULE theme; const RECT* clip; };
    // In the control's coordinates: exactly the red half, so a clipped run must leave the blue
    // half unpainted.
    const RECT leftHalf = {0, 0, 10, 10};
    const Case cases[] = {
        {"theme library", nullptr, nullptr},
        {"fallback", withoutEntry, nullptr},
        {"fallback clipped", withoutEntry, &leftHalf},
    };
    for (const Case& c : cases) {
        if (c.theme) {
            if (zyspGlobalData.themeLibrary)
                FreeLibrary(zyspGlobalData.themeLibrary);
            zyspGlobalData.themeLibrary = c.theme;
        }
        BITMAPINFO info = {};
        // The negative height puts the top row first, and 32 bits per pixel let GetPixel return
        // exact colours.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 20, -10, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        CDC dc;
        dc.Attach(CreateCompatibleDC(nullptr));
        HGDIOBJ old = SelectObject(dc.GetSafeHdc(), bitmap);
        // White is neither of the parent's colours, so an untouched pixel can be told from a
        // painted one.
        PatBlt(dc.GetSafeHdc(), 0, 0, 20, 10, WHITENESS);

        EXPECT_TRUE(zyspGlobalData.DrawParentBackground(CWnd::FromHandle(control), &dc, c.clip)) << c.what;
        // Starts at values the check rejects, so a failed query cannot pass. The caller's context
        // must come back with its origin unmoved.
        POINT origin = {-1, -1};
        GetWindowOrgEx(dc.GetSafeHdc(), &origin);
        EXPECT_EQ(origin.x, 0) << c.what;
        EXPECT_EQ(origin.y, 0) << c.what;
        // Column 9 is parent column 49, the last red one; column 10 is parent column 50, the first
        // blue one. An offset wrong by one pixel shows here.
        EXPECT_EQ(GetPixel(dc.GetSafeHdc(), 0, 0), RGB(255, 0, 0)) << c.what;
        EXPECT_EQ(GetPixel(dc.GetSafeHdc(), 9, 9), RGB(255, 0, 0)) << c.what;
        EXPECT_EQ(GetPixel(dc.GetSafeHdc(), 10, 0), c.clip ? RGB(255, 255, 255) : RGB(0, 0, 255)) << c.what;
        EXPECT_EQ(GetPixel(dc.GetSafeHdc(), 19, 9), c.clip ? RGB(255, 255, 255) : RGB(0, 0, 255)) << c.what;
        // GDI does not delete a bitmap that is still selected into a device context.
        SelectObject(dc.GetSafeHdc(), old);
        DeleteObject(bitmap);
    }
    zyspGlobalData.CleanUp();   // frees the library put in
    zyspGlobalData.UpdateSysColors();
    zyspGlobalData.UpdateFonts();
    DestroyWindow(parent);
}

TEST(GlobalData, GetDockSiteFrameWndWalksUpToTheFrame)
{
    CKeptFrame frame;
    ASSERT_TRUE(CreateTopLevel(frame));
    CWnd pane;
    ASSERT_TRUE(CreateChild(pane, frame, 1));
    CWnd inner;
    ASSERT_TRUE(CreateChild(inner, pane, 2));
    CWnd loose;
    ASSERT_TRUE(CreateTopLevel(loose));
    CWnd noHandle;

    EXPECT_EQ(zyspGlobalData.GetDockSiteFrameWnd(&inner), &frame);
    EXPECT_EQ(zyspGlobalData.GetDockSiteFrameWnd(&pane), &frame);
    // The search starts at the window itself, so a frame is its own answer.
    EXPECT_EQ(zyspGlobalData.GetDockSiteFrameWnd(&frame), &frame);
    // A top-level window that is no frame ends the walk without a result, as do an object without
    // a window and a null pointer.
    EXPECT_EQ(zyspGlobalData.GetDockSiteFrameWnd(&loose), nullptr);
    EXPECT_EQ(zyspGlobalData.GetDockSiteFrameWnd(&noHandle), nullptr);
    EXPECT_EQ(zyspGlobalData.GetDockSiteFrameWnd(nullptr), nullptr);
    inner.DestroyWindow();
    pane.DestroyWindow();
    loose.DestroyWindow();
    frame.DestroyWindow();
}

TEST(GlobalData, ThePageCaptionCursorIsTheToolkitsHandLoadedOnce)
{
    HCURSOR cursor = ZYSPPageCaptionCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(ZYSPPageCaptionCursor(), cursor);
    EXPECT_EQ(zyspGlobalData.pageCaptionCursor, cursor);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(cursor, &info));
    // False marks a cursor, for which the hot spot fields hold real values.
    EXPECT_FALSE(info.fIcon);
    // The hot spot is the raised fingertip.
    EXPECT_EQ(info.xHotspot, 5u);
    EXPECT_EQ(info.yHotspot, 0u);
    // GetIconInfo creates these bitmaps for the caller, who must delete them; a monochrome cursor
    // has no colour bitmap. The cursor stays alive, as the shared object still holds it.
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
}
