/*
 * Paints a bitmap rendered from a file name in place of a static control's own content. SetPreview
 * replaces the bitmap through the render function, and OnPaint later places it with
 * PreviewDestination. Both share m_bitmap, which is null whenever there is nothing to draw.
 */
#include "framework/controls/PreviewCtrl.h"

#include "base/graphics/Geometry.h"
#include "classlib/DC.h"

BEGIN_MESSAGE_MAP(CQVPreviewCtrl, CStatic)
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

RECT PreviewDestination(const RECT& client, int width, int height)
{
    // A client of 104 by 54 gives an area of 100 by 50 at (2, 2), so a 40 by 20 bitmap lands at
    // left 2 + 30 = 32 and top 2 + 15 = 17.
    RECT area = client;
    ::InflateRect(&area, -2, -2);
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    if (width > areaWidth || height > areaHeight)
        return FitRectProportional(RECT{0, 0, width, height}, area);
    const int left = area.left + (areaWidth - width) / 2;
    const int top = area.top + (areaHeight - height) / 2;
    return RECT{left, top, left + width, top + height};
}

CQVPreviewCtrl::~CQVPreviewCtrl()
{
    DeleteBitmap();
}

void CQVPreviewCtrl::DeleteBitmap()
{
    if (m_bitmap)
        ::DeleteObject(m_bitmap);
    m_bitmap = nullptr;
}

void CQVPreviewCtrl::SetPreview(const wchar_t* fileName, int enabled, bool redraw)
{
    const wchar_t* name = fileName ? fileName : L"";
    if (m_fileName != name)
        m_fileName = name;
    m_enabled = enabled;
    // The old bitmap goes even when no new one follows, so disabling the preview brings back the
    // static's own painting.
    DeleteBitmap();
    if (m_enabled && !m_fileName.IsEmpty() && m_render) {
        CWaitCursor wait;
        m_bitmap = m_render(&m_fileName, 0);
    }
    if (redraw && m_hWnd) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CQVPreviewCtrl::OnPaint()
{
    BITMAP info = {};
    // This is settled before CPaintDC exists, because its BeginPaint would validate the region
    // that Default still has to paint.
    if (!m_bitmap || !::GetObjectW(m_bitmap, sizeof info, &info)) {
        Default();
        return;
    }
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    ::FillRect(dc.m_hDC, &client, ::GetSysColorBrush(COLOR_BTNFACE));

    HDC memory = ::CreateCompatibleDC(dc.m_hDC);
    HGDIOBJ old = ::SelectObject(memory, m_bitmap);
    const RECT target = PreviewDestination(client, info.bmWidth, info.bmHeight);
    const int oldMode = ::SetStretchBltMode(dc.m_hDC, COLORONCOLOR);
    ::StretchBlt(dc.m_hDC, target.left, target.top, target.right - target.left, target.bottom - target.top, memory,
                 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    ::SetStretchBltMode(dc.m_hDC, oldMode);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

void CQVPreviewCtrl::OnDestroy()
{
    // Clears the handle too, so the destructor's later call finds nothing to delete.
    DeleteBitmap();
    CStatic::OnDestroy();
}
