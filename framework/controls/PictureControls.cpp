/*
 * Draws resource pictures in dialog statics, either in place or scrolled with wrap-around.
 * Painting enters through Draw of a Windows implementation, which hands the graphics to OnDraw of
 * the platform-neutral half. The wrapper classes forward to an implementation made in their
 * constructor, so they need no null test, though a window exists only after subclassing. The
 * scrolled control draws from stored sizes, so UpdateSizes has to run after the picture or the
 * client size changes.
 */
#include "framework/controls/PictureControls.h"

#include "base/graphics/GdiPlusDraw.h"

// ---- Image control ----

int CQVImageControlImp::OnDraw(IQVGraphics& graphics)
{
    // The callback replaces the picture entirely; one that still wants it has to draw it itself
    // through the imp it receives.
    if (m_drawCallback)
        return m_drawCallback(&graphics, this, m_userData);
    if (CQVBitmapHolder* image = GetImage())
        graphics.DrawImage(0, 0, *image);
    return 0;
}

void CQVImageControlImp::SetDrawCallback(DrawCallback callback, void* userData)
{
    m_drawCallback = callback;
    m_userData = userData;
}

void CQVImageControlImp::UpdateImageSize()
{
    // This is a snapshot: the stored size stays as it is until the next call, even if the picture
    // is replaced.
    const SIZE size = GetImageSize();
    m_imageWidth = size.cx;
    m_imageHeight = size.cy;
}

CQVImageControlImpWin::~CQVImageControlImpWin()
{
    // Done in this destructor, while the object is still whole and Draw still resolves to this
    // class. Detach makes the same call, so it can run twice for one object.
    GiveWindowBack();
}

void CQVImageControlImpWin::GetClientRect(RECT* rect) const
{
    *rect = RECT{};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, rect);
}

void CQVImageControlImpWin::SetWindowRect(const RECT& rect)
{
    // Windows wants a width and height here: a rect of (10, 20, 110, 70) gives a control of 100 by
    // 50 at 10, 20.
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

void CQVImageControlImpWin::Draw(CQVGdiPlusDraw& graphics)
{
    OnDraw(graphics);
}

CQVImageControl::CQVImageControl() : m_imp(std::make_unique<CQVImageControlImpWin>()) {}

CQVImageControl::~CQVImageControl() = default;

bool CQVImageControl::SubclassDlgItem(UINT id, CWnd* parent)
{
    return m_imp->SubclassDlgItem(id, parent) != FALSE;
}

void CQVImageControl::Detach()
{
    m_imp->Detach();
}

void CQVImageControl::UpdateImageSize()
{
    m_imp->UpdateImageSize();
}

void CQVImageControl::ReleaseImage()
{
    m_imp->ReleaseImage();
}

bool CQVImageControl::LoadImage(UINT resourceId)
{
    return m_imp->LoadImage(resourceId);
}

void CQVImageControl::SetDrawCallback(CQVImageControlImp::DrawCallback callback, void* userData)
{
    m_imp->SetDrawCallback(callback, userData);
}

void CQVImageControl::GetImageSize(SIZE* size) const
{
    *size = m_imp->GetImageSize();
}

void CQVImageControl::GetClientSize(SIZE* size) const
{
    *size = m_imp->GetClientSize();
}

void CQVImageControl::SetWindowRect(const RECT& rect)
{
    m_imp->SetWindowRect(rect);
}

void CQVImageControl::GetClientRect(RECT* rect) const
{
    m_imp->GetClientRect(rect);
}

void CQVImageControl::Invalidate()
{
    // Without a window there is nothing to repaint, so the call is dropped.
    if (m_imp->m_hWnd)
        m_imp->Invalidate(TRUE);
}

// ---- Scrolled bitmap control ----

ScrolledBitmapLayout LayoutScrolledBitmap(int clientWidth, int clientHeight, int imageWidth, int imageHeight,
                                          int offset)
{
    ScrolledBitmapLayout layout;
    // c is how far the picture's top lies above the client's top edge.
    int64_t c = -int64_t(offset);
    // Only scrolling up wraps. A positive offset moves the picture down and, once it exceeds the
    // client height, out of sight.
    if (c > imageHeight) {
        // Gone past the top: it re-enters from the bottom, one period being H + h.
        const int64_t period = int64_t(clientHeight) + imageHeight;
        // Example with H = 100, h = 300 and offset -350: c is 350, (50 % 400) - 100 gives -50, and
        // the picture's top lands at y = 50, coming in from below. At c = 301 it lands at 99,
        // showing one row. The period test avoids a modulo by zero while both heights are still 0.
        c = period > 0 ? ((c - imageHeight) % period) - clientHeight : 0;
    }
    layout.imageY = int(-c);
    auto addBand = [&](int64_t x, int64_t y, int64_t width, int64_t height) {
        layout.bands[layout.bandCount++] = RECT{LONG(x), LONG(y), LONG(width), LONG(height)};
    };
    // The right and bottom bands take the full client width or height from their starting point,
    // so they reach past the client's edge. At most one band comes from each of the three tests,
    // which is what the array has room for.
    if (imageWidth < clientWidth)
        addBand(imageWidth, 0, clientWidth, clientHeight);
    if (c < 0)
        addBand(0, 0, clientWidth, -c);
    // With H = 100, h = 300 and offset -250, the picture ends at y = 50 and the band starts there.
    if (0 <= imageHeight - c && imageHeight - c < clientHeight)
        addBand(0, imageHeight - c, clientWidth, clientHeight);
    return layout;
}

int CQVScrolledBitmapControlImp::OnDraw(IQVGraphics& graphics)
{
    // The layout is computed anew for each paint from the unwrapped offset, so nothing has to be
    // reset when the picture wraps.
    const ScrolledBitmapLayout layout
        = LayoutScrolledBitmap(m_clientWidth, m_clientHeight, m_imageWidth, m_imageHeight, m_offset);
    if (CQVBitmapHolder* image = GetImage())
        graphics.DrawImage(0, layout.imageY, *image);
    if (layout.bandCount > 0) {
        // The bands are collected into one path and filled with a single brush.
        graphics.BeginPath();
        for (int i = 0; i < layout.bandCount; ++i) {
            const RECT& band = layout.bands[i];
            graphics.AddRectangle(band.left, band.top, band.right, band.bottom);
        }
        graphics.ClosePath();
        CQVBrush brush;
        brush.foreground = QVColor::FromColorRef(m_background);
        graphics.FillPath(brush);
    }
    return 0;
}

void CQVScrolledBitmapControlImp::SetOffset(int offset)
{
    // The old offset is saved before it is overwritten. Setting the same offset again makes both
    // equal and still repaints.
    m_previousOffset = m_offset;
    m_offset = offset;
    RedrawIf(true);
}

void CQVScrolledBitmapControlImp::RedrawIf(bool redraw)
{
    if (redraw)
        Redraw();
}

void CQVScrolledBitmapControlImp::UpdateSizes()
{
    // Both sizes are read together because the layout combines them; a stale one would misplace
    // the bands and the wrap point.
    const SIZE client = GetClientSize();
    m_clientWidth = client.cx;
    m_clientHeight = client.cy;
    const SIZE image = GetImageSize();
    m_imageWidth = image.cx;
    m_imageHeight = image.cy;
}

CQVScrolledBitmapControlImpWin::~CQVScrolledBitmapControlImpWin()
{
    GiveWindowBack();
}

void CQVScrolledBitmapControlImpWin::GetClientRect(RECT* rect) const
{
    *rect = RECT{};
    // The rect was cleared first, so without a window the caller gets all zeros.
    if (m_hWnd)
        ::GetClientRect(m_hWnd, rect);
}

void CQVScrolledBitmapControlImpWin::Draw(CQVGdiPlusDraw& graphics)
{
    OnDraw(graphics);
}

CQVScrolledBitmapControl::CQVScrolledBitmapControl() : m_imp(std::make_unique<CQVScrolledBitmapControlImpWin>()) {}

CQVScrolledBitmapControl::~CQVScrolledBitmapControl() = default;

bool CQVScrolledBitmapControl::Create(UINT id, CWnd* parent)
{
    // The base call reports a BOOL; comparing with FALSE makes any nonzero value true.
    return m_imp->SubclassDlgItem(id, parent) != FALSE;
}

void CQVScrolledBitmapControl::Detach()
{
    m_imp->Detach();
}

void CQVScrolledBitmapControl::UpdateSizes()
{
    m_imp->UpdateSizes();
}

void CQVScrolledBitmapControl::ReleaseImage()
{
    m_imp->ReleaseImage();
}

bool CQVScrolledBitmapControl::LoadImage(UINT resourceId)
{
    return m_imp->LoadImage(resourceId);
}

void CQVScrolledBitmapControl::GetClientSize(SIZE* size) const
{
    *size = m_imp->GetClientSize();
}

void CQVScrolledBitmapControl::GetImageSize(SIZE* size) const
{
    *size = m_imp->GetImageSize();
}

void CQVScrolledBitmapControl::SetOffset(int offset)
{
    m_imp->SetOffset(offset);
}

void CQVScrolledBitmapControl::SetBackgroundColor(COLORREF color)
{
    // Only the colour is stored, with no repaint; it shows at the next one, for instance through
    // SetOffset.
    m_imp->SetBackgroundColor(color);
}
