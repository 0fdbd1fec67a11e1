/*
 * Implements an owner-drawn button that lets the user pick a colour from a spectrum, a luminance
 * bar or a set of hexagonal cells, or that previews one; m_nType selects the form. m_colorNew and
 * the hue, luminance and saturation fields describe one colour and are changed together. A mouse
 * or key event updates them, invalidates what changed and sends BN_CLICKED to the parent through
 * Notify. Painting runs from DrawItem through Paint to the drawing method for the form. The
 * spectrum bitmap and the cells are built when first needed and dropped by SetPalette and OnSize.
 */
#include "toolkit/controls/ZYSPColorPickerCtrl.h"

#include "toolkit/commandbars/ZYSPColorArithmetic.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CZYSPColorPickerCtrl, CButton)

BEGIN_MESSAGE_MAP(CZYSPColorPickerCtrl, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CAPTURECHANGED()
    ON_WM_QUERYNEWPALETTE()
    ON_WM_PALETTECHANGED()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Half the side of a regular hexagon divided by half its width; CalcPoints places the corners with
// it.
constexpr double kHexRatio = 0.57735026;   // tan 30 degrees
constexpr double kPi = 3.14159265358979323846;
// Room above and below the bar, so that the marker, 4 pixels either way, still fits when luminance
// is 0 or 1.
constexpr int kLumMargin = 5;
constexpr double kKeyStep = 0.05;

double Clamp01(double value)
{
    return std::min(1.0, std::max(0.0, value));
}

bool IsPaletteDisplay()
{
    return zyspGlobalData.screenBitsPerPixel == 8;
}

// Pulls a channel that lies near 0, 128, 192 or 255 onto that value. With tolerance 16, 250
// becomes 255, 140 becomes 128 and 150 stays as it is; a tolerance of 0 turns this off.
BYTE SnapChannel(int value, int tolerance)
{
    if (tolerance <= 0)
        return static_cast<BYTE>(value);
    if (value < tolerance)
        return 0;
    if (value > 255 - tolerance)
        return 255;
    if (std::abs(value - 128) < tolerance)
        return 128;
    if (std::abs(value - 192) < tolerance)
        return 192;
    return static_cast<BYTE>(value);
}

void FrameHexagon(CDC* dc, int x, int y, int size, COLORREF color, int width)
{
    POINT points[6];
    CCellObj::CalcPoints(x, y, size, points);
    CRgn region;
    region.Attach(::CreatePolygonRgn(points, 6, ALTERNATE));
    CBrush brush;
    brush.CreateSolidBrush(color);
    dc->FrameRgn(&region, &brush, width, width);
}

} // namespace

// ---- CCellObj ----

CCellObj::CCellObj(int x, int y, int size, COLORREF color, int tolerance, CPalette* palette)
    : m_x(x), m_y(y), m_nSize(size), m_colorValue(SnapColor(color, tolerance))
{
    // m_colorValue is what a click picks and what GetSelectedCell compares; m_colorDraw may be a
    // palette index and serves only for drawing.
    m_colorDraw = m_colorValue;
    if (IsPaletteDisplay() && palette && palette->GetSafeHandle())
        m_colorDraw = PALETTEINDEX(palette->GetNearestPaletteIndex(m_colorValue));
    CalcPoints(x, y, size, m_arPoints);
}

COLORREF CCellObj::SnapColor(COLORREF color, int tolerance)
{
    return RGB(SnapChannel(GetRValue(color), tolerance), SnapChannel(GetGValue(color), tolerance),
               SnapChannel(GetBValue(color), tolerance));
}

// Points run round the hexagon from the upper left, with one corner straight up and one straight
// down. A size of 16 gives c = 8 and d = 9 / 2 = 4, so the first corner is (x - 8, y - 4).
void CCellObj::CalcPoints(int x, int y, int size, POINT points[6])
{
    const int c = size / 2;
    const int d = static_cast<int>(size * kHexRatio) / 2;
    points[0] = {x - c, y - d};
    points[1] = {x, y - c};
    points[2] = {x + c, y - d};
    points[3] = {x + c, y + d};
    points[4] = {x, y + c};
    points[5] = {x - c, y + d};
}

BOOL CCellObj::HitTest(CPoint point) const
{
    HRGN region = ::CreatePolygonRgn(m_arPoints, 6, ALTERNATE);
    if (!region)
        return FALSE;
    const BOOL inside = ::PtInRegion(region, point.x, point.y);
    ::DeleteObject(region);
    return inside;
}

void CCellObj::Draw(CDC* dc) const
{
    CBrush brush;
    brush.CreateSolidBrush(m_colorDraw);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, m_colorDraw);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Polygon(m_arPoints, 6);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void CCellObj::DrawSelection(CDC* dc) const
{
    FrameHexagon(dc, m_x, m_y - 1, m_nSize + 2, RGB(255, 255, 255), 2);
    FrameHexagon(dc, m_x, m_y, m_nSize + 2, RGB(0, 0, 0), 1);
    FrameHexagon(dc, m_x, m_y, m_nSize - 1, RGB(0, 0, 0), 1);
}

// ---- CZYSPColorPickerCtrl: values ----

CZYSPColorPickerCtrl::CZYSPColorPickerCtrl() = default;
CZYSPColorPickerCtrl::~CZYSPColorPickerCtrl() = default;

void CZYSPColorPickerCtrl::SetPalette(CPalette* palette)
{
    // Only the pointer is kept and later paints use it, so the palette must outlive its use here.
    // Bitmap and cells depend on the palette and are rebuilt when next needed.
    m_pPalette = palette;
    m_bmpPicker.DeleteObject();
    m_arCells.clear();
    if (GetSafeHwnd())
        Invalidate();
}

void CZYSPColorPickerCtrl::SetColor(COLORREF color)
{
    // The given colour is kept exactly, not converted back from HLS, where rounding could change
    // it and GetSelectedCell would then miss its cell.
    ConvertRGBToHLS(color, m_dblHue, m_dblSat, m_dblLum);
    m_colorNew = color;
    if (GetSafeHwnd())
        Invalidate();
}

void CZYSPColorPickerCtrl::SetRGB(BYTE red, BYTE green, BYTE blue)
{
    SetColor(RGB(red, green, blue));
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// A value of -1 leaves that component alone: SetHLS(-1, 0.5, -1) changes luminance only. The
// values are not clamped, so the caller keeps them within 0 to 1.
void CZYSPColorPickerCtrl::SetHLS(double hue, double luminance, double saturation, BOOL redraw)
{
    if (hue != -1)
        m_dblHue = hue;
    if (luminance != -1)
        m_dblLum = luminance;
    if (saturation != -1)
        m_dblSat = saturation;
    m_colorNew = ConvertHLSToRGB(m_dblHue, m_dblLum, m_dblSat);
    if (redraw && GetSafeHwnd())
        Invalidate();
}

void CZYSPColorPickerCtrl::GetHLS(double* hue, double* luminance, double* saturation) const
{
    if (hue)
        *hue = m_dblHue;
    if (luminance)
        *luminance = m_dblLum;
    if (saturation)
        *saturation = m_dblSat;
}

void CZYSPColorPickerCtrl::SetLuminanceBarWidth(int width)
{
    // Leaves at least a quarter of the client width for the marker: on a control 40 wide, a
    // request for 50 becomes 30. Before the window exists there is nothing to measure and the
    // width is taken as given.
    if (GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        width = std::min(width, client.Width() * 3 / 4);
    }
    m_nLumBarWidth = width;
}

// ---- Cells ----

void CZYSPColorPickerCtrl::EnsureCells()
{
    // Cells are built once and kept until SetPalette or OnSize clears them. Without a window there
    // is no client size to lay them out in.
    if (!m_arCells.empty() || !GetSafeHwnd() || (m_nType != HEX && m_nType != HEX_GREYSCALE))
        return;
    CRect client;
    GetClientRect(&client);
    if (m_nType == HEX)
        BuildHexCells(client);
    else
        BuildGrayCells(client);
}

void CZYSPColorPickerCtrl::BuildHexCells(const CRect& client)
{
    CRect square = client;
    if (square.Width() > square.Height()) {
        const int excess = square.Width() - square.Height();
        square.left += excess / 2;
        square.right = square.left + square.Height();
    } else {
        const int excess = square.Height() - square.Width();
        square.top += excess / 2;
        square.bottom = square.top + square.Width();
    }
    // The widest row holds 13 cells, the centre and six on either side. A square of 200 gives 200
    // / 13 + 1 = 16.
    const int size = square.Height() / 13 + 1;
    const CPoint centre = square.CenterPoint();
    m_arCells.emplace_back(centre.x, centre.y, size, RGB(255, 255, 255), 0, m_pPalette);

    // One unit step for each side of a ring, y pointing down. From the rightmost cell the walk
    // goes down the lower right side first and ends where it began, so the order of the entries
    // matters.
    static const double steps[6][2] = {{-0.5, 0.8660254}, {-1, 0},   {-0.5, -0.8660254},
                                       {0.5, -0.8660254}, {1, 0},    {0.5, 0.8660254}};
    for (int ring = 1; ring <= 6; ++ring) {
        int x = centre.x + ring * size;
        int y = centre.y;
        // Colours darken outwards: ring 1 has 6 / 7 + 0.1, about 0.96, and ring 6 has 1 / 7 + 0.1,
        // about 0.24.
        const double luminance = (7 - ring) / 7.0 + 0.1;
        for (const auto& step : steps) {
            for (int i = 0; i < ring; ++i) {
                // The direction from the centre gives the hue, so it must be taken before x and y
                // move on.
                const double angle = std::atan2(static_cast<double>(y - centre.y), static_cast<double>(x - centre.x));
                const int degrees = static_cast<int>(angle * 180.0 / kPi);
                const COLORREF color = ConvertHLSToRGBDegrees(degrees, luminance, 1);
                m_arCells.emplace_back(x, y, size, color, 16, m_pPalette);
                x += static_cast<int>(size * step[0]);
                y += static_cast<int>(size * step[1]);
            }
        }
    }
}

void CZYSPColorPickerCtrl::BuildGrayCells(const CRect& client)
{
    int d = std::min(client.Height() / 2 - 2, client.Width() / 13);
    // An odd size is raised to the next even one, so that d / 2, the step between cells, loses
    // nothing.
    if (d % 2)
        ++d;
    const int centreY = client.CenterPoint().y;
    const int f = static_cast<int>(d * kHexRatio * 1.5);
    const int rows[2] = {centreY - f / 2, centreY - f / 2 + f};

    // A first pass from the left edge finds where the strip ends, to centre it.
    int lastX = client.left + 3 * d;
    for (int i = 1; i < 15; ++i)
        lastX += d / 2;
    const int offset = (client.right - 2 * (d / 2) - lastX - 2 * d) / 2;

    m_arCells.emplace_back(offset + d, centreY, 2 * d, RGB(255, 255, 255), 0, m_pPalette);
    int x = offset + 3 * d;
    for (int i = 0; i < 15; ++i) {
        // Levels run from 240 down to 30 in steps of 15. Snapping with tolerance 7 changes only
        // 195, which becomes 192.
        const int level = 240 - 15 * i;
        m_arCells.emplace_back(x, rows[i % 2], d, RGB(level, level, level), 7, m_pPalette);
        if (i < 14)
            x += d / 2;
    }
    m_arCells.emplace_back(x + d / 2 + d / 2 + d - 1, centreY, 2 * d, RGB(0, 0, 0), 0, m_pPalette);
}

// Compares exact colours and returns -1 if none fits, so no cell is marked. RGB(195, 195, 195)
// finds nothing in the grey strip, where that cell holds 192. If several cells share a colour, the
// last one wins.
int CZYSPColorPickerCtrl::GetSelectedCell() const
{
    for (int i = static_cast<int>(m_arCells.size()) - 1; i >= 0; --i) {
        if (m_arCells[static_cast<size_t>(i)].m_colorValue == m_colorNew)
            return i;
    }
    return -1;
}

// ---- Painting ----

BOOL CZYSPColorPickerCtrl::HasFocusNow() const
{
    return GetSafeHwnd() && ::GetFocus() == m_hWnd;
}

CRect CZYSPColorPickerCtrl::LuminanceMarkerRect() const
{
    CRect client;
    GetClientRect(&client);
    const int height = client.Height() - 2 * kLumMargin;
    const int x = m_nLumBarWidth + 6;
    // Luminance 1 is at the top. A client 110 high leaves 100 for the bar, so 0.25 puts the marker
    // at 5 + 75 = 80; SelectAt turns 80 back into 25 / 100.
    const int y = client.top + kLumMargin + static_cast<int>(height * (1 - m_dblLum));
    return CRect(x - 4, y - 4, x + 5, y + 5);
}

CPoint CZYSPColorPickerCtrl::GetCursorPos() const
{
    CRect client;
    GetClientRect(&client);
    return CPoint(static_cast<int>(client.Width() * m_dblHue), static_cast<int>(client.Height() * (1 - m_dblSat)));
}

CRect CZYSPColorPickerCtrl::SpectrumMarkerRect() const
{
    const CPoint at = GetCursorPos();
    // Covers the cross from DrawSpectrum, which reaches 9 pixels either way. SelectAt and
    // OnKeyDown invalidate by it, so both sizes must agree.
    return CRect(at.x - 9, at.y - 9, at.x + 10, at.y + 10);
}

void CZYSPColorPickerCtrl::DrawPreview(CDC* dc, const CRect& rect)
{
    CRect upper = rect;
    upper.bottom = rect.top + rect.Height() / 2;
    CRect lower = rect;
    lower.top = upper.bottom;
    CBrush newBrush;
    newBrush.CreateSolidBrush(IsPaletteDisplay() && m_pPalette && m_pPalette->GetSafeHandle()
                                  ? PALETTEINDEX(m_pPalette->GetNearestPaletteIndex(m_colorNew))
                                  : m_colorNew);
    dc->FillRect(&upper, &newBrush);
    CBrush startBrush;
    startBrush.CreateSolidBrush(IsPaletteDisplay() && m_pPalette && m_pPalette->GetSafeHandle()
                                    ? PALETTEINDEX(m_pPalette->GetNearestPaletteIndex(m_colorStart))
                                    : m_colorStart);
    dc->FillRect(&lower, &startBrush);
    dc->Draw3dRect(&rect, zyspGlobalData.darkShadow3dColor, zyspGlobalData.darkShadow3dColor);
}

void CZYSPColorPickerCtrl::DrawLuminanceBar(CDC* dc, const CRect& rect)
{
    CRect bar = rect;
    bar.DeflateRect(0, kLumMargin);
    const double height = std::max(1, bar.Height());
    for (int y = bar.top; y < bar.bottom; ++y) {
        // The top row has luminance 1 and the last one 1 / height, matching the scale of SelectAt.
        const COLORREF color = ConvertHLSToRGB(m_dblHue, (bar.bottom - y) / height, m_dblSat);
        dc->FillSolidRect(bar.left, y, m_nLumBarWidth, 1, color);
    }
    CRect right = rect;
    right.left = rect.left + m_nLumBarWidth;
    if (!right.IsRectEmpty())
        zyspGlobalData.DrawParentBackground(this, dc, &right);

    const CRect marker = LuminanceMarkerRect();
    const COLORREF color = HasFocusNow() ? zyspGlobalData.buttonTextColor : zyspGlobalData.buttonShadowColor;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, zyspGlobalData.buttonTextColor);
    CBrush brush;
    brush.CreateSolidBrush(color);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    const POINT triangle[3] = {{marker.left, marker.CenterPoint().y},
                               {marker.right - 1, marker.top},
                               {marker.right - 1, marker.bottom - 1}};
    dc->Polygon(triangle, 3);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CZYSPColorPickerCtrl::DrawSpectrum(CDC* dc, const CRect& rect)
{
    const int width = rect.Width();
    const int height = rect.Height();
    // The picture is made at a fixed luminance of 0.5, so it does not depend on the chosen colour
    // and can be kept between paints. If the bitmap cannot be made, only marker and frame are
    // drawn and the next paint tries again.
    if (!m_bmpPicker.GetSafeHandle() && width > 0 && height > 0) {
        CDC memory;
        if (memory.CreateCompatibleDC(dc) && m_bmpPicker.CreateCompatibleBitmap(dc, width, height)) {
            CBitmap* old = memory.SelectObject(&m_bmpPicker);
            CPalette* oldPalette = nullptr;
            if (m_pPalette && m_pPalette->GetSafeHandle()) {
                oldPalette = memory.SelectPalette(m_pPalette, FALSE);
                memory.RealizePalette();
            }
            const int block = zyspGlobalData.screenBitsPerPixel < 9 ? 4 : 1;
            for (int x = 0; x < width; x += block) {
                for (int d = 0; d < height; d += block) {
                    const COLORREF color =
                        ConvertHLSToRGB(static_cast<double>(x) / width, 0.5, static_cast<double>(d) / height);
                    if (block == 1)
                        memory.SetPixel(x, height - 1 - d, color);
                    else
                        memory.FillSolidRect(x, height - d - block, block, block, color);
                }
            }
            if (oldPalette)
                memory.SelectPalette(oldPalette, FALSE);
            // A bitmap can be in only one DC at a time, and the copy below selects m_bmpPicker
            // into another.
            memory.SelectObject(old);
        }
    }
    if (m_bmpPicker.GetSafeHandle()) {
        CDC memory;
        if (memory.CreateCompatibleDC(dc)) {
            CBitmap* old = memory.SelectObject(&m_bmpPicker);
            dc->BitBlt(rect.left, rect.top, width, height, &memory, 0, 0, SRCCOPY);
            memory.SelectObject(old);
        }
    }
    const CPoint at = GetCursorPos();
    const COLORREF markerColor = HasFocusNow() ? RGB(0, 0, 0) : RGB(255, 255, 255);
    dc->FillSolidRect(at.x - 9, at.y - 1, 5, 3, markerColor);
    dc->FillSolidRect(at.x + 5, at.y - 1, 5, 3, markerColor);
    dc->FillSolidRect(at.x - 1, at.y - 9, 3, 5, markerColor);
    dc->FillSolidRect(at.x - 1, at.y + 5, 3, 5, markerColor);
    dc->Draw3dRect(&rect, zyspGlobalData.darkShadow3dColor, zyspGlobalData.highlight3dColor);
}

void CZYSPColorPickerCtrl::DrawCells(CDC* dc)
{
    EnsureCells();
    for (const CCellObj& cell : m_arCells)
        cell.Draw(dc);
    const int selected = GetSelectedCell();
    if (selected >= 0)
        m_arCells[static_cast<size_t>(selected)].DrawSelection(dc);
}

void CZYSPColorPickerCtrl::Paint(CDC* dc, const CRect& rect)
{
    CPalette* oldPalette = nullptr;
    if (m_pPalette && m_pPalette->GetSafeHandle()) {
        oldPalette = dc->SelectPalette(m_pPalette, FALSE);
        dc->RealizePalette();
    }
    switch (m_nType) {
    case CURRENT:
        DrawPreview(dc, rect);
        break;
    case LUMINANCE:
        DrawLuminanceBar(dc, rect);
        break;
    case PICKER:
        DrawSpectrum(dc, rect);
        break;
    default:
        DrawCells(dc);
        break;
    }
    if (oldPalette)
        dc->SelectPalette(oldPalette, FALSE);
}

void CZYSPColorPickerCtrl::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC* target = CDC::FromHandle(drawItem->hDC);
    const CRect rect = drawItem->rcItem;
    CRect clip;
    target->GetClipBox(&clip);

    CDC memory;
    CBitmap bitmap;
    // Drawn off screen first to avoid flicker; only the clip box is copied to the control.
    if (memory.CreateCompatibleDC(target) && bitmap.CreateCompatibleBitmap(target, rect.Width(), rect.Height())) {
        CBitmap* old = memory.SelectObject(&bitmap);
        zyspGlobalData.DrawParentBackground(this, &memory, &rect);
        Paint(&memory, rect);
        target->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memory, clip.left, clip.top, SRCCOPY);
        // bitmap is declared after memory and so destroyed first; it must be out of the DC by
        // then.
        memory.SelectObject(old);
        return;
    }
    // No memory bitmap: straight onto the control.
    zyspGlobalData.DrawParentBackground(this, target, &rect);
    Paint(target, rect);
}

// ---- Mouse and keys ----

void CZYSPColorPickerCtrl::Notify(UINT code)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

void CZYSPColorPickerCtrl::SelectAt(CPoint point, UINT flags)
{
    CRect client;
    GetClientRect(&client);
    // During a drag the captured mouse can be outside; clamping moves such a point to the nearest
    // edge.
    point.x = std::min(std::max(point.x, client.left), client.right - 1);
    point.y = std::min(std::max(point.y, client.top), client.bottom - 1);
    // Kept in a local because the parent's handler may destroy the control during Notify; the
    // handle is tested before the window is used again.
    const HWND self = m_hWnd;

    switch (m_nType) {
    case LUMINANCE: {
        // Taken before the luminance changes, since LuminanceMarkerRect reads m_dblLum. Without it
        // the old marker would stay on the screen.
        const CRect oldMarker = LuminanceMarkerRect();
        CRect bar = client;
        bar.DeflateRect(0, kLumMargin);
        const int y = std::min(std::max(point.y, bar.top), bar.bottom);
        m_dblLum = Clamp01(static_cast<double>(bar.bottom - y) / std::max(1, bar.Height()));
        m_colorNew = ConvertHLSToRGB(m_dblHue, m_dblLum, m_dblSat);
        CRect area = oldMarker;
        area.InflateRect(1, 1);
        InvalidateRect(&area);
        area = LuminanceMarkerRect();
        area.InflateRect(1, 1);
        InvalidateRect(&area);
        break;
    }
    case PICKER: {
        const CRect oldMarker = SpectrumMarkerRect();
        const CPoint marker = GetCursorPos();
        // Ctrl holds the marker's column and Shift its row, so a drag can change saturation or hue
        // alone.
        if (flags & MK_CONTROL)
            point.x = marker.x;
        if (flags & MK_SHIFT)
            point.y = marker.y;
        m_dblHue = Clamp01(static_cast<double>(point.x) / std::max(1, client.Width()));
        m_dblSat = Clamp01(1 - static_cast<double>(point.y) / std::max(1, client.Height()));
        m_colorNew = ConvertHLSToRGB(m_dblHue, m_dblLum, m_dblSat);
        CRect area = oldMarker;
        area.InflateRect(1, 1);
        InvalidateRect(&area);
        area = SpectrumMarkerRect();
        area.InflateRect(1, 1);
        InvalidateRect(&area);
        break;
    }
    case HEX:
    case HEX_GREYSCALE: {
        EnsureCells();
        const CCellObj* hit = nullptr;
        for (const CCellObj& cell : m_arCells) {
            if (cell.HitTest(point)) {
                hit = &cell;
                break;
            }
        }
        // A click between or beside the cells changes nothing and sends no notification.
        if (!hit)
            return;
        SetColor(hit->m_colorValue);
        Invalidate();
        break;
    }
    default:
        return;
    }
    Notify(BN_CLICKED);
    if (::IsWindow(self))
        UpdateWindow();
}

void CZYSPColorPickerCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // CButton's handler is not called, so BN_CLICKED comes from SelectAt, at the press and again
    // during tracked moves. SelectAt stays last, as the parent may destroy the control in it.
    SetCapture();
    m_bTracking = TRUE;
    SetFocus();
    SelectAt(point, flags);
}

void CZYSPColorPickerCtrl::OnLButtonUp(UINT, CPoint)
{
    m_bTracking = FALSE;
    // Another window may have taken the capture; then it is not ours to release.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CZYSPColorPickerCtrl::OnCaptureChanged(CWnd*)
{
    // Ends a drag also when the capture is lost without a button release, so later moves pick
    // nothing.
    m_bTracking = FALSE;
}

void CZYSPColorPickerCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bTracking)
        SelectAt(point, flags);
}

void CZYSPColorPickerCtrl::OnLButtonDblClk(UINT, CPoint)
{
    if (m_nType == PICKER || m_nType == HEX || m_nType == HEX_GREYSCALE)
        Notify(BN_DOUBLECLICKED);
}

void CZYSPColorPickerCtrl::OnKeyDown(UINT key, UINT, UINT)
{
    double hue = m_dblHue;
    double lum = m_dblLum;
    double sat = m_dblSat;
    if (m_nType == LUMINANCE) {
        if (key == VK_UP)
            lum += kKeyStep;
        else if (key == VK_DOWN)
            lum -= kKeyStep;
    } else if (m_nType == PICKER) {
        if (key == VK_LEFT)
            hue -= kKeyStep;
        else if (key == VK_RIGHT)
            hue += kKeyStep;
        else if (key == VK_UP)
            sat += kKeyStep;
        else if (key == VK_DOWN)
            sat -= kKeyStep;
    }
    // Values stop at the ends and do not wrap. Luminance 0.98 goes to 1 with Up; a second Up
    // changes nothing, so it neither repaints nor notifies.
    hue = Clamp01(hue);
    lum = Clamp01(lum);
    sat = Clamp01(sat);
    if (hue == m_dblHue && lum == m_dblLum && sat == m_dblSat)
        return;
    CRect oldMarker = m_nType == LUMINANCE ? LuminanceMarkerRect() : SpectrumMarkerRect();
    m_dblHue = hue;
    m_dblLum = lum;
    m_dblSat = sat;
    m_colorNew = ConvertHLSToRGB(m_dblHue, m_dblLum, m_dblSat);
    oldMarker.InflateRect(1, 1);
    InvalidateRect(&oldMarker);
    CRect newMarker = m_nType == LUMINANCE ? LuminanceMarkerRect() : SpectrumMarkerRect();
    newMarker.InflateRect(1, 1);
    InvalidateRect(&newMarker);
    Notify(BN_CLICKED);
}

UINT CZYSPColorPickerCtrl::OnGetDlgCode()
{
    // Without this a dialog would use the arrow keys to move the focus, and OnKeyDown would not
    // see them.
    return DLGC_WANTARROWS;
}

void CZYSPColorPickerCtrl::OnSetFocus(CWnd* oldWnd)
{
    CButton::OnSetFocus(oldWnd);
    Invalidate();
}

void CZYSPColorPickerCtrl::OnKillFocus(CWnd* newWnd)
{
    CButton::OnKillFocus(newWnd);
    Invalidate();
}

BOOL CZYSPColorPickerCtrl::OnQueryNewPalette()
{
    Invalidate();
    return TRUE;
}

void CZYSPColorPickerCtrl::OnPaletteChanged(CWnd* focusWindow)
{
    // The window that caused the change must not answer it, or its own repaint, which realizes the
    // palette, could set off the next change.
    if (focusWindow != this)
        Invalidate();
}

void CZYSPColorPickerCtrl::OnSize(UINT type, int cx, int cy)
{
    CButton::OnSize(type, cx, cy);
    // Both were laid out for the old size; they are built anew when next needed.
    m_bmpPicker.DeleteObject();
    m_arCells.clear();
    Invalidate();
}
