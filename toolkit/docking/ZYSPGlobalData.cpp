/*
 * Collects the system's colours, fonts, metrics and screen depth into one shared record and adds
 * helpers for parent painting, cursors and finding a frame. The constructor fills the record;
 * UpdateSysColors and UpdateFonts can run again later, since each releases the objects it made
 * before replacing them. System brushes are only borrowed, while the fonts and the dither brush
 * are owned and released by CleanUp and the destructor. Cursors and the theme library stay null
 * until first asked for.
 */
#include "ZYSPGlobalData.h"

#include "toolkit/docking/ZYSPPageCaptionCursor.h"

#include "ZYSPMiniFrameWnd.h"

#include "classlib/AfxRes.h"
#include "classlib/DC.h"
#include "classlib/Module.h"
#include "classlib/FrameWnd.h"
#include "toolkit/docking/ZYSPNames.h"

#include <commctrl.h>

#include <cstddef>

namespace {

// The record as systems before the padded border knew it; every system accepts this size.
constexpr UINT kLegacyNonClientMetricsSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
// 500 is ten four-byte fields (40) plus five LOGFONTW records of 92 bytes each (460).
static_assert(kLegacyNonClientMetricsSize == 500);

bool ReadNonClientMetrics(NONCLIENTMETRICSW& metrics)
{
    // Zeroing first gives a failed query a defined result: UpdateFonts ignores the return value
    // and would then work from height 0 and an empty face name.
    metrics = {};
    metrics.cbSize = kLegacyNonClientMetricsSize;
    return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, kLegacyNonClientMetricsSize, &metrics, 0) != FALSE;
}

// The last argument carries the address of IsTahomaInstalled's local flag, which stays false when
// no family is reported.
int CALLBACK NoteFamilyFound(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found)
{
    if (lstrcmpiW(font->lfFaceName, kFontTahoma) == 0)
        *reinterpret_cast<bool*>(found) = true;
    // Non-zero keeps the enumeration going.
    return 1;
}

bool IsTahomaInstalled(HDC dc)
{
    bool found = false;
    EnumFontFamiliesW(dc, kFontTahoma, NoteFamilyFound, reinterpret_cast<LPARAM>(&found));
    return found;
}

void SetFace(LOGFONTW& font, LPCWSTR face)
{
    // Cuts the name to 31 characters plus the terminator, the most lfFaceName holds.
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
}

int TextHeight(HDC dc, CFont& font)
{
    if (!font.GetSafeHandle())
        return 0;
    // The metrics describe whichever font is selected; the old one goes back so that this font is
    // free to be deleted later.
    HGDIOBJ old = SelectObject(dc, font.GetSafeHandle());
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    // Two pixels are added to the cell height, so a 13-pixel font gives 15.
    return metrics.tmHeight + 2;
}

void Recreate(CFont& font, const LOGFONTW& logFont)
{
    // Frees the font of an earlier run before the wrapper takes a new handle.
    font.DeleteObject();
    font.CreateFontIndirect(&logFont);
}

int HalfwayChannel(int from, int to)
{
    // Works in either direction and rounds towards from: 240 to 255 gives 247, 255 to 240 gives
    // 248.
    return from + (to - from) / 2;
}

} // namespace

HDC ZYSPMeasuringDC()
{
    struct Holder {
        HDC dc = ::CreateCompatibleDC(nullptr);
        ~Holder()
        {
            if (dc)
                ::DeleteDC(dc);
        }
    };
    // The destructor runs as the thread ends, so callers must not delete the DC. Whatever they
    // select into it stays for the thread's next caller, so they should put the old object back.
    thread_local Holder holder;
    return holder.dc;
}

HBRUSH CreateDitherBrush(int bitsPerPixel, COLORREF face, COLORREF highlight)
{
    if (bitsPerPixel > 8)
        return CreateSolidBrush(RGB(HalfwayChannel(GetRValue(face), GetRValue(highlight)),
                                    HalfwayChannel(GetGValue(face), GetGValue(highlight)),
                                    HalfwayChannel(GetBValue(face), GetBValue(highlight))));
    // A packed DIB: header, colour table and bits must follow one another in exactly this order.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
        DWORD rows[8];   // 1-bit rows are padded to four bytes
    } pattern = {};
    pattern.header.biSize = sizeof(BITMAPINFOHEADER);
    pattern.header.biWidth = 8;
    pattern.header.biHeight = 8;
    pattern.header.biPlanes = 1;
    pattern.header.biBitCount = 1;
    pattern.header.biCompression = BI_RGB;
    // RGBQUAD stores blue first, the reverse of a COLORREF.
    pattern.colors[0] = {GetBValue(face), GetGValue(face), GetRValue(face), 0};
    pattern.colors[1] = {GetBValue(highlight), GetGValue(highlight), GetRValue(highlight), 0};
    // Even rows are 10101010 and odd rows 01010101; a set bit takes the highlight colour. The
    // pattern sits in the DWORD's low byte, which comes first in memory and so holds the eight
    // leftmost pixels.
    for (int row = 0; row < 8; ++row)
        pattern.rows[row] = row % 2 == 0 ? 0xAA : 0x55;
    return CreateDIBPatternBrushPt(&pattern, DIB_RGB_COLORS);
}

CZYSPGlobalData::CZYSPGlobalData()
{
    UpdateSysColors();
    UpdateFonts();
    ReadSmallIconSize();
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    // NT 4.0 sets the flag and 5.0 does not; if the query fails it stays false.
    if (GetVersionExW(&version))
        isOldNT = version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion < 5;
}

CZYSPGlobalData::~CZYSPGlobalData()
{
    // CleanUp leaves symbolFont alone, so it is deleted here. The three wrappers then let go of
    // their system brushes before they are destroyed.
    CleanUp();
    symbolFont.DeleteObject();
    faceBrush.Detach();
    selectionBrush.Detach();
    darkShadowBrush.Detach();
}

void CZYSPGlobalData::UpdateSysColors()
{
    highlight3dBrushHandle = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    shadowBrushHandle = GetSysColorBrush(COLOR_BTNSHADOW);
    buttonFaceColor = GetSysColor(COLOR_BTNFACE);
    buttonShadowColor = GetSysColor(COLOR_BTNSHADOW);
    highlight3dColor = GetSysColor(COLOR_BTNHIGHLIGHT);
    buttonTextColor = GetSysColor(COLOR_BTNTEXT);
    windowFrameColor = GetSysColor(COLOR_WINDOWFRAME);
    darkShadow3dColor = GetSysColor(COLOR_3DDKSHADOW);
    light3dColor = GetSysColor(COLOR_3DLIGHT);
    grayTextColor = GetSysColor(COLOR_GRAYTEXT);
    selectionColor = GetSysColor(COLOR_HIGHLIGHT);
    selectionTextColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
    // Fixed blue, not read from the system like the colours above.
    hotTextColor = RGB(0, 0, 255);

    // System brushes must never be deleted: the wrappers only borrow them.
    faceBrush.Detach();
    faceBrush.Attach(GetSysColorBrush(COLOR_BTNFACE));
    selectionBrush.Detach();
    selectionBrush.Attach(GetSysColorBrush(COLOR_HIGHLIGHT));
    darkShadowBrush.Detach();
    darkShadowBrush.Attach(GetSysColorBrush(COLOR_3DDKSHADOW));

    HDC screen = GetDC(nullptr);
    screenBitsPerPixel = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    // Must come last: it uses the face and highlight colours and the screen depth just read.
    RebuildDitherBrush();
}

void CZYSPGlobalData::RebuildDitherBrush()
{
    ditherBrush.DeleteObject();
    ditherBrush.Attach(CreateDitherBrush(screenBitsPerPixel, buttonFaceColor, highlight3dColor));
}

// One LOGFONTW is altered step by step from font to font, so each block inherits what the blocks
// before it left, and their order matters.
void CZYSPGlobalData::UpdateFonts()
{
    NONCLIENTMETRICSW metrics;
    ReadNonClientMetrics(metrics);
    HDC screen = GetDC(nullptr);

    LOGFONTW font = {};
    font.lfHeight = metrics.lfMenuFont.lfHeight;
    font.lfWeight = metrics.lfMenuFont.lfWeight;
    font.lfItalic = metrics.lfMenuFont.lfItalic;
    // The character set comes from the font selected in the screen DC, not from the menu font.
    font.lfCharSet = static_cast<BYTE>(GetTextCharsetInfo(screen, nullptr, 0));
    SetFace(font, metrics.lfMenuFont.lfFaceName);
    // Covers the ANSI (0), default (1) and symbol (2) sets. A menu font of another set, such as
    // Shift-JIS (128), keeps its own face.
    if (metrics.lfMenuFont.lfCharSet <= SYMBOL_CHARSET)
        SetFace(font, IsTahomaInstalled(screen) ? kFontTahoma : kFontMSSansSerif);

    Recreate(regularFont, font);

    NONCLIENTMETRICSW status;
    ReadNonClientMetrics(status);
    // Size and face stay those of the menu font; just weight and slant follow the status font.
    LOGFONTW statusFont = font;
    statusFont.lfWeight = status.lfStatusFont.lfWeight;
    statusFont.lfItalic = status.lfStatusFont.lfItalic;
    Recreate(statusWeightFont, statusFont);

    font.lfUnderline = TRUE;
    Recreate(underlineFont, font);

    // Cleared again, or the bold font would be underlined too.
    font.lfUnderline = FALSE;
    font.lfWeight = FW_BOLD;
    Recreate(boldFont, font);

    const BYTE charSet = font.lfCharSet;
    font.lfCharSet = SYMBOL_CHARSET;
    font.lfWeight = 0;
    // A positive height asks for the full cell height, so a 15-pixel menu check mark gives a
    // 14-pixel cell.
    font.lfHeight = GetSystemMetrics(SM_CYMENUCHECK) - 1;
    SetFace(font, kFontMarlett);
    Recreate(symbolFont, font);
    font.lfCharSet = charSet;

    LOGFONTW vertical = {};
    // Deleted before the test, so if the stock font can't be read both stay empty and
    // textHeightVertical becomes 0.
    verticalFont.DeleteObject();
    verticalCaptionFont.DeleteObject();
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof vertical, &vertical)) {
        vertical.lfHeight = metrics.lfMenuFont.lfHeight;
        vertical.lfWeight = metrics.lfMenuFont.lfWeight;
        vertical.lfItalic = metrics.lfMenuFont.lfItalic;
        SetFace(vertical, kFontArial);
        vertical.lfOrientation = 900;
        // Escapement is in tenths of a degree counter-clockwise: 2700 runs the text down the
        // screen, and 900 below runs it up.
        vertical.lfEscapement = 2700;
        verticalFont.CreateFontIndirect(&vertical);
        vertical.lfEscapement = 900;
        verticalCaptionFont.CreateFontIndirect(&vertical);
    }

    textHeightHorizontal = TextHeight(screen, regularFont);
    textHeightVertical = TextHeight(screen, verticalFont);
    ReleaseDC(nullptr, screen);
}

// The size the shell gives its small icons, read as the shell sizes them:
// its own desktop metric when one is set, else the system's small icon
// size. Asking the shell itself (SHGetFileInfo on its image list) built the
// whole list, the longest step of a start.
void CZYSPGlobalData::ReadSmallIconSize()
{
    smallIconSize = {GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)};
    wchar_t text[16] = L"";
    // Offers 30 of the 32 bytes, so the last zero character is never overwritten. A longer value
    // makes the call fail and the system size stays.
    DWORD bytes = sizeof text - sizeof text[0];
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop\\WindowMetrics", L"Shell Small Icon Size",
                     RRF_RT_REG_SZ, nullptr, text, &bytes) == ERROR_SUCCESS) {
        const int size = _wtoi(text);
        // Text that is not a number converts to 0 and is ignored; "24" gives 24 by 24.
        if (size > 0)
            smallIconSize = {size, size};
    }
}

// Runs again from the destructor, hence the reset of themeLibrary, which also lets a later
// DrawParentBackground load the library afresh. Fonts and dither brush are gone until the update
// methods rebuild them.
void CZYSPGlobalData::CleanUp()
{
    ditherBrush.DeleteObject();
    regularFont.DeleteObject();
    boldFont.DeleteObject();
    underlineFont.DeleteObject();
    verticalFont.DeleteObject();
    verticalCaptionFont.DeleteObject();
    statusWeightFont.DeleteObject();
    if (themeLibrary) {
        FreeLibrary(themeLibrary);
        themeLibrary = nullptr;
    }
}

bool CZYSPGlobalData::DrawParentBackground(CWnd* control, CDC* dc, const RECT* rect)
{
    HWND window = control->GetSafeHwnd();
    HDC target = dc->GetSafeHdc();
    if (!window || !target)
        return false;
    HRGN clip = nullptr;
    if (rect) {
        clip = CreateRectRgnIndirect(rect);
        // The DC takes a copy of the region, so the handle remains ours to delete in clearClip.
        SelectClipRgn(target, clip);
    }
    auto clearClip = [&] {
        if (rect) {
            SelectClipRgn(target, nullptr);
            DeleteObject(clip);
        }
    };

    if (!themeLibrary)
        themeLibrary = LoadLibraryW(L"UxTheme.dll");
    using DrawThemeParentBackgroundProc = HRESULT(WINAPI*)(HWND, HDC, const RECT*);
    // Looked up at run time; without the library or the function, the parent's own erasing below
    // does the work.
    const auto drawThemeParentBackground = themeLibrary
        ? reinterpret_cast<DrawThemeParentBackgroundProc>(
              reinterpret_cast<void*>(GetProcAddress(themeLibrary, "DrawThemeParentBackground")))
        : nullptr;
    if (drawThemeParentBackground && drawThemeParentBackground(window, target, rect) == S_OK) {
        clearClip();
        return true;
    }

    HWND parent = GetParent(window);
    POINT origin = {0, 0};
    // Gives the control's client origin in the parent's coordinates. For a control at (20, 30) the
    // window origin shifts by (20, 30), so what the parent draws there lands at the control's (0,
    // 0).
    MapWindowPoints(window, parent, &origin, 1);
    POINT oldOrigin = {};
    OffsetWindowOrgEx(target, origin.x, origin.y, &oldOrigin);
    const LRESULT erased = SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(target), 0);
    SetWindowOrgEx(target, oldOrigin.x, oldOrigin.y, nullptr);
    clearClip();
    return erased != 0;
}

void CZYSPGlobalData::LoadSplitCursors()
{
    HINSTANCE instance = AfxGetResourceHandle();
    // Each handle is tested separately, so a cursor that failed to load is tried again on the next
    // call.
    if (!horzSplitCursor)
        horzSplitCursor = ::LoadCursorW(instance, MAKEINTRESOURCEW(AFX_IDC_HSPLITBAR));
    if (!vertSplitCursor)
        vertSplitCursor = ::LoadCursorW(instance, MAKEINTRESOURCEW(AFX_IDC_VSPLITBAR));
}

HCURSOR ZYSPPageCaptionCursor()
{
    // A reference into the shared record, so the assignment below is what caches the cursor.
    HCURSOR& cursor = zyspGlobalData.pageCaptionCursor;
    if (cursor)
        return cursor;
    cursor = AfxLoadCursorImage(IDC_ZYSP_STACK_CAPTION);
    return cursor;
}

CFrameWnd* CZYSPGlobalData::GetDockSiteFrameWnd(CWnd* window)
{
    if (!window || !window->GetSafeHwnd())
        return nullptr;
    // The search starts at the window itself, so a frame answers with itself.
    for (CWnd* current = window; current;) {
        if (current->IsFrameWnd())
            return static_cast<CFrameWnd*>(current);
        // A floating frame belongs to the frame it was made for.
        auto* miniFrame = DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, current);
        current = miniFrame ? miniFrame->GetDockSite() : current->GetParent();
    }
    return nullptr;
}
