/*
 * Shows the bitmap as a grid of enlarged cells and turns mouse drags into changes of its pixels.
 * SetBitmap works out the cell size on which PointToPixel, CellRect and GetGridRect all rely, so
 * that hit testing and painting agree. Button down starts a drag, moves draw pencil pixels or a
 * temporary band on the screen, and button up applies the other tools to the bitmap and repaints.
 * Colours pass through MapToSysColor on their way into the bitmap and MapFromSysColor on their way
 * out. SelectedImage holds the bitmap just for the length of a block, so that the dialog can
 * select it in between.
 */
#include "toolkit/customize/ZYSPImagePaintArea.h"

#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/customize/ZYSPBufferedPaint.h"
#include "toolkit/customize/ZYSPImageEditDlg.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/Module.h"
#include "classlib/WinApp.h"

#include <algorithm>

namespace {

// Indexed by the tool value, so the order has to follow the Tool enumeration and not the order of
// the tool commands.
constexpr UINT kToolCursors[CImagePaintArea::IMAGE_EDIT_MODE_COUNT] = {
    IDC_ZYSP_CURSOR_PENCIL, IDC_ZYSP_CURSOR_FILL, IDC_ZYSP_CURSOR_LINE,
    IDC_ZYSP_CURSOR_RECTANGLE, IDC_ZYSP_CURSOR_ELLIPSE, IDC_ZYSP_CURSOR_PICK_COLOR,
};

} // namespace

// Selects the area's bitmap into the area's own memory DC for the length of a scope. The DC is
// created on first use and kept for later ones; just the selection is undone at the end.
class CImagePaintArea::SelectedImage {
public:
    explicit SelectedImage(CImagePaintArea& area) : m_dc(area.m_memDC.GetSafeHdc())
    {
        if (!m_dc && area.m_memDC.CreateCompatibleDC(nullptr))
            m_dc = area.m_memDC.GetSafeHdc();
        if (m_dc && area.m_pBitmap && area.m_pBitmap->GetSafeHandle())
            m_old = ::SelectObject(m_dc, area.m_pBitmap->GetSafeHandle());
    }
    ~SelectedImage()
    {
        // Putting the former bitmap back frees the image, which the dialog selects into a DC of
        // its own to paint the preview.
        if (m_old)
            ::SelectObject(m_dc, m_old);
    }
    SelectedImage(const SelectedImage&) = delete;
    SelectedImage& operator=(const SelectedImage&) = delete;
    // Null when the bitmap could not be selected.
    HDC Dc() const { return m_old ? m_dc : nullptr; }

private:
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

BEGIN_MESSAGE_MAP(CImagePaintArea, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CImagePaintArea::CImagePaintArea(CZYSPImageEditDlg* dialog) : m_pParentDlg(dialog)
{
    m_penDraw.CreatePen(PS_SOLID, 1, m_rgbColor);
    // A cursor that fails to load stays null, which the destructor and OnSetCursor both check for.
    for (int tool = 0; tool < IMAGE_EDIT_MODE_COUNT; ++tool)
        m_cursors[tool] = AfxLoadCursorImage(kToolCursors[tool]);
}

CImagePaintArea::~CImagePaintArea()
{
    for (HCURSOR& cursor : m_cursors) {
        if (cursor)
            ::DestroyCursor(cursor);
    }
}

void CImagePaintArea::SetBitmap(CBitmap* bitmap)
{
    m_pBitmap = bitmap;
    // The width of this pen depends on the cell size, so it is made anew for each bitmap.
    m_penStretch.DeleteObject();
    BITMAP info = {};
    if (!bitmap || !bitmap->GetSafeHandle() || !::GetObjectW(bitmap->GetSafeHandle(), sizeof info, &info)) {
        // A null pointer here switches the area off: Paint stops after the background and the
        // mouse handlers return early.
        m_pBitmap = nullptr;
        m_sizeImage = CSize(0, 0);
        m_sizeCell = CSize(0, 0);
        return;
    }
    m_sizeImage = CSize(info.bmWidth, info.bmHeight);
    CRect client;
    // Two pixels of the client area are kept for the frame. With a client width of 162 and an
    // image 16 wide, a cell is 160 / 16 = 10 wide; with a width of 100 it is 98 / 16 = 6, and the
    // remainder stays blank at the right.
    GetClientRect(&client);
    // An image with more pixels than the area has still gets cells of a
    // pixel, so no mapping divides by zero.
    m_sizeCell.cx = std::max<LONG>(1, (client.Width() - 2) / std::max<LONG>(1, m_sizeImage.cx));
    m_sizeCell.cy = std::max<LONG>(1, (client.Height() - 2) / std::max<LONG>(1, m_sizeImage.cy));
    // The pen is as wide as the smaller side of a cell, so the band on the screen is about as
    // thick as the one-pixel line it stands for.
    m_penStretch.CreatePen(PS_SOLID, std::min(m_sizeCell.cx, m_sizeCell.cy), ::GetSysColor(COLOR_BTNTEXT));
    if (m_hWnd)
        Invalidate();
}

void CImagePaintArea::SetColor(COLORREF color)
{
    // The colour is kept as chosen for drawing on the screen, while the pen draws into the bitmap
    // and so takes the mapped colour.
    m_rgbColor = color;
    m_penDraw.DeleteObject();
    m_penDraw.CreatePen(PS_SOLID, 1, CZYSPToolBarImages::MapToSysColor(color));
}

CPoint CImagePaintArea::PointToPixel(CPoint point) const
{
    // The cell size is zero while there is no bitmap, and the divisions below would fail.
    if (m_sizeCell.cx <= 0 || m_sizeCell.cy <= 0)
        return CPoint(0, 0);
    // With cells of 10 and an image 16 wide, x = 25 gives 24 / 10 = 2. Points beyond the grid go
    // to the nearest edge pixel: x = 200 gives 19, which becomes 15.
    CPoint pixel((point.x - 1) / m_sizeCell.cx, (point.y - 1) / m_sizeCell.cy);
    pixel.x = std::clamp(pixel.x, 0L, static_cast<LONG>(std::max(0L, m_sizeImage.cx - 1)));
    pixel.y = std::clamp(pixel.y, 0L, static_cast<LONG>(std::max(0L, m_sizeImage.cy - 1)));
    return pixel;
}

CRect CImagePaintArea::GetGridRect() const
{
    return CRect(1, 1, 1 + m_sizeCell.cx * m_sizeImage.cx, 1 + m_sizeCell.cy * m_sizeImage.cy);
}

CRect CImagePaintArea::CellRect(CPoint pixel) const
{
    // The left and top pixel of a cell are left to the grid line. With cells of 10, column 2
    // starts at 21, where the line is, and its rectangle runs from 22 up to but not including 31.
    const int left = 1 + pixel.x * m_sizeCell.cx;
    const int top = 1 + pixel.y * m_sizeCell.cy;
    return CRect(left + 1, top + 1, left + m_sizeCell.cx, top + m_sizeCell.cy);
}

// ---- Painting ----

void CImagePaintArea::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    const CRect client(drawItem->rcItem);
    ZYSPPaintBuffered(drawItem->hDC, client, [&](HDC dc) { Paint(dc, client); });
}

void CImagePaintArea::Paint(HDC dc, const CRect& client)
{
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    if (!m_pBitmap)
        return;
    const CRect grid = GetGridRect();
    CRect frame = grid;
    frame.InflateRect(1, 1);
    HPEN dark = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
    HPEN light = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    // The former pen is kept because a pen cannot be deleted while it is selected; it goes back
    // before the three are deleted.
    HGDIOBJ oldPen = ::SelectObject(dc, dark);
    ::MoveToEx(dc, frame.left, frame.bottom - 1, nullptr);
    ::LineTo(dc, frame.left, frame.top);
    ::LineTo(dc, frame.right, frame.top);
    ::SelectObject(dc, light);
    ::MoveToEx(dc, frame.right - 1, frame.top + 1, nullptr);
    ::LineTo(dc, frame.right - 1, frame.bottom - 1);
    ::LineTo(dc, frame.left, frame.bottom - 1);
    ::SelectObject(dc, shadow);
    // Starts at 1, since the outer edge is already drawn by the frame.
    for (int x = 1; x < m_sizeImage.cx; ++x) {
        ::MoveToEx(dc, grid.left + x * m_sizeCell.cx, grid.top, nullptr);
        ::LineTo(dc, grid.left + x * m_sizeCell.cx, grid.bottom);
    }
    for (int y = 1; y < m_sizeImage.cy; ++y) {
        ::MoveToEx(dc, grid.left, grid.top + y * m_sizeCell.cy, nullptr);
        ::LineTo(dc, grid.right, grid.top + y * m_sizeCell.cy);
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(dark);
    ::DeleteObject(light);
    ::DeleteObject(shadow);

    // If the bitmap cannot be selected, the frame and the empty grid remain.
    SelectedImage image(*this);
    if (!image.Dc())
        return;
    for (int y = 0; y < m_sizeImage.cy; ++y) {
        for (int x = 0; x < m_sizeImage.cx; ++x) {
            const COLORREF stored = ::GetPixel(image.Dc(), x, y);
            if (stored == CLR_INVALID)
                continue;
            // Opaque text output without any text fills the cell with the background colour, which
            // saves creating a brush for each pixel.
            const CRect cell = CellRect(CPoint(x, y));
            ::SetBkColor(dc, CZYSPToolBarImages::MapFromSysColor(stored));
            ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
        }
    }
}

void CImagePaintArea::ImageChanged()
{
    Invalidate();
    if (m_pParentDlg && m_pParentDlg->GetSafeHwnd())
        m_pParentDlg->InvalidateRect(&m_rectParentPreview);
}

// ---- Drawing on the image ----

void CImagePaintArea::SetPixel(CPoint pixel)
{
    {
        // The cell is painted straight to the screen so that the pencil follows the mouse without
        // a repaint of the whole area. The bitmap then gets the mapped colour, and just the
        // preview is invalidated.
        HDC dc = ::GetDC(m_hWnd);
        const CRect cell = CellRect(pixel);
        ::SetBkColor(dc, m_rgbColor);
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
        ::ReleaseDC(m_hWnd, dc);
    }
    SelectedImage image(*this);
    if (image.Dc())
        ::SetPixelV(image.Dc(), pixel.x, pixel.y, CZYSPToolBarImages::MapToSysColor(m_rgbColor));
    if (m_pParentDlg && m_pParentDlg->GetSafeHwnd())
        m_pParentDlg->InvalidateRect(&m_rectParentPreview);
}

// Serves both the band on the screen and the final shape in the bitmap; pen, brush and drawing
// mode are the caller's choice. A line runs from the top-left to the bottom-right corner of rect
// as given, so rect need not be normalised.
void CImagePaintArea::DrawShape(CDC& dc, const CRect& rect)
{
    if (m_mode == IMAGE_EDIT_MODE_LINE) {
        dc.MoveTo(rect.left, rect.top);
        dc.LineTo(rect.right, rect.bottom);
    } else if (m_mode == IMAGE_EDIT_MODE_RECT) {
        dc.Rectangle(&rect);
    } else if (m_mode == IMAGE_EDIT_MODE_ELLIPSE) {
        dc.Ellipse(&rect);
    }
}

void CImagePaintArea::DrawFeedback()
{
    // A drag that is still on its first pixel has no band, so the first move has nothing to erase.
    if (m_dragEnd == m_dragStart)
        return;
    HDC hdc = ::GetDC(m_hWnd);
    CDC* dc = CDC::FromHandle(hdc);
    const CRect grid = GetGridRect();
    dc->IntersectClipRect(&grid);
    // Inverting the same pixels twice restores them, so a second call with the same start and end
    // removes the band.
    const int oldRop = dc->SetROP2(R2_NOT);
    CPen* oldPen = dc->SelectObject(&m_penStretch);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    const CPoint start = CellRect(m_dragStart).CenterPoint();
    const CPoint end = CellRect(m_dragEnd).CenterPoint();
    DrawShape(*dc, CRect(start, end));
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SetROP2(oldRop);
    ::ReleaseDC(m_hWnd, hdc);
}

void CImagePaintArea::OnLButtonDown(UINT, CPoint point)
{
    if (!m_pBitmap)
        return;
    const CPoint pixel = PointToPixel(point);
    // The pencil marks its pixel at once; the other tools wait for the button to come up.
    if (m_mode == IMAGE_EDIT_MODE_PEN)
        SetPixel(pixel);
    m_dragStart = m_dragEnd = pixel;
    m_bDragging = TRUE;
    // With the capture, moves and the button release still arrive when the pointer has left the
    // area.
    SetCapture();
}

void CImagePaintArea::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_pBitmap || !m_bDragging || !(flags & MK_LBUTTON) || GetCapture() != this)
        return;
    CRect client;
    GetClientRect(&client);
    point.x = std::clamp(point.x, client.left, client.right - 1);
    point.y = std::clamp(point.y, client.top, client.bottom - 1);
    const CPoint pixel = PointToPixel(point);
    switch (m_mode) {
    case IMAGE_EDIT_MODE_PEN:
        SetPixel(pixel);
        break;
    case IMAGE_EDIT_MODE_LINE:
    case IMAGE_EDIT_MODE_RECT:
    case IMAGE_EDIT_MODE_ELLIPSE:
        // The band is redrawn only when the pointer reaches another pixel. The erasing call must
        // come before m_dragEnd changes, or it would invert a different band and leave the old one
        // on the screen.
        if (pixel != m_dragEnd) {
            DrawFeedback();   // erases the old band
            m_dragEnd = pixel;
            DrawFeedback();
        }
        break;
    default:
        break;
    }
}

void CImagePaintArea::OnLButtonUp(UINT, CPoint point)
{
    // The capture is given up before the checks below, so an early return cannot keep it.
    if (GetCapture() == this)
        ::ReleaseCapture();
    if (!m_pBitmap || !m_bDragging)
        return;
    m_bDragging = FALSE;
    const CPoint pixel = PointToPixel(point);
    switch (m_mode) {
    case IMAGE_EDIT_MODE_PEN:
        SetPixel(pixel);
        break;
    case IMAGE_EDIT_MODE_FILL: {
        SelectedImage image(*this);
        if (HDC dc = image.Dc()) {
            // The fill spreads from the clicked pixel over adjoining pixels of this same colour,
            // so it needs the colour as stored in the bitmap, not the one shown.
            const COLORREF surface = ::GetPixel(dc, pixel.x, pixel.y);
            HBRUSH brush = ::CreateSolidBrush(CZYSPToolBarImages::MapToSysColor(m_rgbColor));
            HGDIOBJ oldBrush = ::SelectObject(dc, brush);
            ::ExtFloodFill(dc, pixel.x, pixel.y, surface, FLOODFILLSURFACE);
            ::SelectObject(dc, oldBrush);
            ::DeleteObject(brush);
        }
        break;
    }
    case IMAGE_EDIT_MODE_LINE:
    case IMAGE_EDIT_MODE_RECT:
    case IMAGE_EDIT_MODE_ELLIPSE: {
        m_dragEnd = pixel;
        // A line from a pixel to itself would draw nothing, so a drag that ends where it began
        // sets that one pixel.
        if (m_dragStart == m_dragEnd) {
            SetPixel(m_dragStart);
            break;
        }
        CRect shape(m_dragStart, m_dragEnd);
        // A line keeps its direction: normalising a drag from (3, 5) to (7, 2) would turn it into
        // the other diagonal.
        if (m_mode != IMAGE_EDIT_MODE_LINE) {
            // The shape includes its last row and column, also when it is
            // one row high or one column wide.
            shape.NormalizeRect();
            // GDI leaves out the right and bottom edge. A drag from (7, 2) to (3, 5) is normalised
            // to (3, 2, 7, 5) and becomes (3, 2, 8, 6), which covers columns 3 to 7 and rows 2 to
            // 5.
            shape.right += 1;
            shape.bottom += 1;
        }
        {
            SelectedImage image(*this);
            if (HDC hdc = image.Dc()) {
                CDC* dc = CDC::FromHandle(hdc);
                CPen* oldPen = dc->SelectObject(&m_penDraw);
                CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
                DrawShape(*dc, shape);
                dc->SelectObject(oldPen);
                dc->SelectObject(oldBrush);
            }
        }
        if (m_mode == IMAGE_EDIT_MODE_LINE)
            SetPixel(m_dragEnd);   // a line leaves out its last pixel
        break;
    }
    case IMAGE_EDIT_MODE_COLOR: {
        COLORREF picked = CLR_INVALID;
        {
            // The selection ends before the dialog is told, so the bitmap is free by the time
            // OnColorPicked runs.
            SelectedImage image(*this);
            if (image.Dc())
                picked = ::GetPixel(image.Dc(), pixel.x, pixel.y);
        }
        if (picked != CLR_INVALID && m_pParentDlg)
            m_pParentDlg->OnColorPicked(CZYSPToolBarImages::MapFromSysColor(picked));
        break;
    }
    default:
        break;
    }
    m_dragStart = m_dragEnd = CPoint(-1, -1);
    // The repaint also wipes the band, which is not erased separately when the button comes up.
    ImageChanged();
}

void CImagePaintArea::OnCancelMode()
{
    CButton::OnCancelMode();
    // Ends the drag without applying the tool; pencil pixels set so far stay in the bitmap.
    m_bDragging = FALSE;
    if (GetCapture() == this)
        ::ReleaseCapture();
}

BOOL CImagePaintArea::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // The range is tested before the mode is used as an index. Answering TRUE keeps the default
    // handling from replacing the cursor, and a tool whose cursor did not load gets the default
    // one.
    if (hitTest == HTCLIENT && m_mode >= 0 && m_mode < IMAGE_EDIT_MODE_COUNT && m_cursors[m_mode]) {
        ::SetCursor(m_cursors[m_mode]);
        return TRUE;
    }
    return CButton::OnSetCursor(wnd, hitTest, message);
}
