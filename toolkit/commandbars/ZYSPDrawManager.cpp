/*
 * Draws highlights, gradients and shadows on a device context. Highlights and shadows change
 * existing pixels: DibArea copies the area into memory, the colours are altered there, and
 * CopyBack puts the result on the target in one step, so nothing appears if the copy cannot be
 * made. Gradients need no pixel access and are filled as solid bands. A shadow can also be kept in
 * two caller-supplied bitmaps and replayed from them on later calls.
 */
#include "ZYSPDrawManager.h"

#include "toolkit/commandbars/ZYSPColorArithmetic.h"
#include "toolkit/docking/ZYSPGlobalData.h"

namespace {

// A copy of an area of a DC in a 32-bit bottom-up DIB section whose pixels
// are addressed directly (blue, green, red, unused).
class DibArea {
public:
    // Width and height must be positive, as both callers check first. Any failure leaves m_bits
    // null, which IsValid reports, and the destructor frees whatever was created up to then.
    DibArea(HDC target, int x, int y, int width, int height)
        : m_target(target), m_x(x), m_y(y), m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_memoryDC = CreateCompatibleDC(target);
        if (!m_memoryDC)
            return;
        m_bitmap = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!m_bitmap)
            return;
        m_oldBitmap = SelectObject(m_memoryDC, m_bitmap);
        m_bits = static_cast<DWORD*>(bits);
        if (!BitBlt(m_memoryDC, 0, 0, width, height, target, x, y, SRCCOPY))
            m_bits = nullptr;
        // GDI may batch the copy; the flush makes sure it has finished before the pixels are read
        // directly.
        GdiFlush();
    }

    ~DibArea()
    {
        // The old bitmap goes back first, because a bitmap cannot be deleted while it is selected
        // into a DC.
        if (m_oldBitmap)
            SelectObject(m_memoryDC, m_oldBitmap);
        if (m_bitmap)
            DeleteObject(m_bitmap);
        if (m_memoryDC)
            DeleteDC(m_memoryDC);
    }

    DibArea(const DibArea&) = delete;
    DibArea& operator=(const DibArea&) = delete;

    bool IsValid() const { return m_bits != nullptr; }

    // x, y in the target's coordinates; the pixel as a COLORREF.
    COLORREF Get(int x, int y) const { return SwapRedBlue(*At(x, y)); }
    void Set(int x, int y, COLORREF color) { *At(x, y) = SwapRedBlue(color); }
    bool Contains(int x, int y) const
    {
        return x >= m_x && y >= m_y && x < m_x + m_width && y < m_y + m_height;
    }

    bool CopyBack()
    {
        GdiFlush();
        return BitBlt(m_target, m_x, m_y, m_width, m_height, m_memoryDC, 0, 0, SRCCOPY) != FALSE;
    }

private:
    HDC m_target;
    int m_x, m_y, m_width, m_height;
    HDC m_memoryDC = nullptr;      // owned
    HBITMAP m_bitmap = nullptr;    // owned
    HGDIOBJ m_oldBitmap = nullptr;
    DWORD* m_bits = nullptr;       // inside m_bitmap

    DWORD* At(int x, int y) const
    {
        // Rows are stored bottom up: in an area 10 high, the top line is row 9 and the last is row
        // 0. Rows of 32-bit pixels need no padding, so the width is also the stride. There is no
        // range check here; callers stay inside the area or ask Contains.
        const int row = m_height - 1 - (y - m_y);
        return m_bits + static_cast<size_t>(row) * m_width + (x - m_x);
    }

    static DWORD SwapRedBlue(DWORD value)
    {
        // Swapping is its own inverse, so it serves both reading and writing: 0x00112233 becomes
        // 0x00332211. The unused top byte is cleared.
        return (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
    }
};

int TowardsHighlight(int channel, int highlight)
{
    // Goes half the way to the highlight: 100 towards 255 gives 100 + 77 = 177.
    const int moved = channel + (highlight - channel) / 2;
    return moved > 255 ? 255 : moved;
}

// A bitmap holding an area of the target as it is now.
bool SaveArea(HDC target, CBitmap& saved, int bitmapWidth, int bitmapHeight, int x, int y, int width, int height)
{
    HBITMAP bitmap = CreateCompatibleBitmap(target, bitmapWidth, bitmapHeight);
    HDC memoryDC = CreateCompatibleDC(target);
    // Either handle may have failed, so the other one is released before giving up.
    if (!bitmap || !memoryDC) {
        if (bitmap)
            DeleteObject(bitmap);
        if (memoryDC)
            DeleteDC(memoryDC);
        return false;
    }
    HGDIOBJ old = SelectObject(memoryDC, bitmap);
    // The bitmap may be larger than the copied area; pixels beyond width and height are not
    // written here.
    BitBlt(memoryDC, 0, 0, width, height, target, x, y, SRCCOPY);
    SelectObject(memoryDC, old);
    DeleteDC(memoryDC);
    // From here on the caller's CBitmap owns the handle.
    saved.Attach(bitmap);
    return true;
}

} // namespace

bool CZYSPDrawManager::HighlightRect(const RECT& rect, int percentage, COLORREF transparentColor)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // 100 percent would leave each colour as it is, so it succeeds without work, as does an empty
    // rectangle.
    if (percentage == 100 || width <= 0 || height <= 0)
        return true;
    HDC target = m_dc.GetSafeHdc();
    // With so few colours the whole rectangle gets the dither brush; percentage and
    // transparentColor play no part.
    if (zyspGlobalData.screenBitsPerPixel <= 8) {
        FillRect(target, &rect, static_cast<HBRUSH>(zyspGlobalData.ditherBrush.GetSafeHandle()));
        return true;
    }
    DibArea area(target, rect.left, rect.top, width, height);
    if (!area.IsValid())
        return false;
    const COLORREF highlight = zyspGlobalData.highlight3dColor;
    const double factor = percentage * 0.01;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF color = area.Get(x, y);
            // Colours read from the area have a zero top byte, so a transparentColor with a top
            // byte set, such as CLR_NONE, matches no pixel.
            if (color == transparentColor)
                continue;
            // -1 is a mode, not a percentage: it blends halfway to the system highlight. Other
            // values scale the channels, 90 by 0.9.
            if (percentage == -1)
                area.Set(x, y, RGB(TowardsHighlight(GetRValue(color), GetRValue(highlight)),
                                   TowardsHighlight(GetGValue(color), GetGValue(highlight)),
                                   TowardsHighlight(GetBValue(color), GetBValue(highlight))));
            else
                area.Set(x, y, ScaleChannels(color, factor, factor, factor));
        }
    }
    return area.CopyBack();
}

void CZYSPDrawManager::FillGradient(int left, int top, int right, int bottom, COLORREF startColor,
                                    COLORREF finishColor, bool bottomToTop)
{
    HDC target = m_dc.GetSafeHdc();
    // Weights run in 64ths from 0 to 63, so the first band has exactly the start colour and the
    // last stops just short of the finish: from 0 to 255 it reaches 63 * 255 >> 6 = 251.
    auto mix = [](int k, int start, int finish) { return (k * finish + (64 - k) * start) >> 6; };
    for (int k = 0; k < 64; ++k) {
        RECT band = {left, top, right, bottom};
        if (bottomToTop) {
            band.top = bottom - ((bottom - top) * (k + 1) >> 6);
            band.bottom = bottom - ((bottom - top) * k >> 6);
        } else {
            // One band's right edge and the next one's left come from the same formula, so there
            // are no gaps or overlaps: 100 pixels give 0 to 1, 1 to 3, and so on. Below 64 pixels
            // some bands are empty and skipped.
            band.left = left + ((right - left) * k >> 6);
            band.right = left + ((right - left) * (k + 1) >> 6);
        }
        if (band.left == band.right || band.top == band.bottom)
            continue;
        const COLORREF color = RGB(mix(k, GetRValue(startColor), GetRValue(finishColor)),
                                   mix(k, GetGValue(startColor), GetGValue(finishColor)),
                                   mix(k, GetBValue(startColor), GetBValue(finishColor)));
        HBRUSH brush = CreateSolidBrush(color);
        if (!brush)
            continue;
        FillRect(target, &band, brush);
        DeleteObject(brush);
    }
}

bool CZYSPDrawManager::DrawShadow(const RECT& rect, int depth, int firstBrightness, int lastBrightness,
                                  CBitmap* savedBottom, CBitmap* savedRight)
{
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const int w = r - l, h = b - t, d = depth;
    if (d <= 0 || w <= 0 || h <= 0)
        return true;
    HDC target = m_dc.GetSafeHdc();

    // Replays the shadow only when both strips are filled. They hold the background that lay under
    // the shadow when they were taken, so they fit only while that and the rectangle's size stay
    // the same.
    if (savedBottom && savedRight && savedBottom->GetSafeHandle() && savedRight->GetSafeHandle()) {
        DrawStateW(target, nullptr, nullptr, reinterpret_cast<LPARAM>(savedRight->GetSafeHandle()), 0, r, t, d, h + d,
                   DST_BITMAP);
        DrawStateW(target, nullptr, nullptr, reinterpret_cast<LPARAM>(savedBottom->GetSafeHandle()), 0, l, b, w + d,
                   d, DST_BITMAP);
        return true;
    }

    // Covers the rectangle and the shadow, which reaches depth pixels beyond its right and bottom
    // edges.
    DibArea area(target, l, t, w + d, h + d);
    if (!area.IsValid())
        return false;
    auto darken = [&area](int x, int y, int percent) {
        // In a rectangle small compared with the depth, the loops below can leave the area; the
        // test keeps them from touching memory outside the bitmap.
        if (area.Contains(x, y))
            area.Set(x, y, ScaleColor(area.Get(x, y), percent));
    };
    // Brightness changes by this much per pixel, rounded towards zero. Depth 5 from 100 to 50
    // gives -10: the long sides run 50, 60, 70, 80, 90 percent outwards, and the two ends run 100,
    // 90, 80, 70, 60 inwards.
    const int step = (lastBrightness - firstBrightness) / d;
    for (int i = 0; i < d; ++i) {
        const int bodyPercent = lastBrightness - step * i;
        const int endPercent = lastBrightness - step * d + step * i;
        // Four strips per pass: left end, bottom side, right side, top end. Their limits shift
        // with i so that they meet along diagonals; if the rectangle is at least twice the depth
        // each way, no pixel is darkened twice, which would show as a darker spot.
        for (int y = b - 1; y <= b + d - 2 - i; ++y)
            darken(l + d + i, y, endPercent);
        for (int x = l + 2 * d - i; x <= r - 1 + i; ++x)
            darken(x, b - 1 + i, bodyPercent);
        for (int y = t + 2 * d - 1 - i; y <= b - 1 + i; ++y)
            darken(r + i, y, bodyPercent);
        for (int x = r; x <= r + d - 1 - i; ++x)
            darken(x, t + d - 1 + i, endPercent);
    }
    if (!area.CopyBack())
        return false;

    // Reads the finished shadow back from the target, so it must follow CopyBack. Only a bitmap
    // that is supplied and still empty is filled.
    if (savedRight && !savedRight->GetSafeHandle() && !SaveArea(target, *savedRight, d + 1, h + d, r, t, d, h + d))
        return false;
    if (savedBottom && !savedBottom->GetSafeHandle()
        && !SaveArea(target, *savedBottom, w + d, d + 1, l, b, w + d, d))
        return false;
    return true;
}
