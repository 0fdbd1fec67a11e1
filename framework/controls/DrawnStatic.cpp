/*
 * Paints a static control through the drawing interface and holds a picture from the resources. A
 * paint message first runs PaintBackground on the plain device context and then Draw on the
 * interface built over it; RedrawNow sends the control down that path at once.
 */
#include "framework/controls/DrawnStatic.h"

#include "framework/controls/WindowBinding.h"

#include "base/graphics/GdiPlusDraw.h"
#include "classlib/DC.h"

BEGIN_MESSAGE_MAP(CQVDrawnStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CQVDrawnStatic::GiveWindowBack()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        GiveBack(*this);
}

void CQVDrawnStatic::RedrawNow()
{
    if (!m_hWnd)
        return;
    Invalidate(FALSE);
    UpdateWindow();
}

SIZE CQVDrawnStatic::GetClientSize() const
{
    RECT client = {};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

void CQVDrawnStatic::OnPaint()
{
    // CPaintDC validates the update area, so the paint message does not keep coming back even when
    // Draw is skipped.
    CPaintDC dc(this);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    PaintBackground(dc.m_hDC, client);
    CQVGdiPlusDraw graphics;
    if (graphics.ConstructOnPaintDC(dc.m_hDC) == 0)
        Draw(graphics);
}

bool CQVStaticImage::LoadImage(UINT resourceId)
{
    m_image = std::make_unique<CQVBitmapHolder>();
    if (!m_image->LoadFromResource(resourceId, AfxGetResourceHandle()))
        m_image.reset();
    return m_image != nullptr;
}

SIZE CQVStaticImage::GetImageSize() const
{
    return m_image ? SIZE{m_image->GetWidth(), m_image->GetHeight()} : SIZE{0, 0};
}
