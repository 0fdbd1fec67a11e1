/*
 * Paints one bitmap, fitted into the client, and fills the rest with the button-face colour.
 * Setting a picture or loading a resource only stores the bitmap and invalidates the window;
 * PaintPicture chooses between them at drawing time, for both WM_PAINT and WM_PRINTCLIENT. Right
 * clicks and focus changes go through m_links.
 */
#include "framework/controls/WinStatic.h"

#include "framework/controls/FittedPicture.h"

#include "base/graphics/BitmapHolder.h"
#include "classlib/DC.h"

BEGIN_MESSAGE_MAP(CQVWinStatic, CStatic)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_RBUTTONDOWN()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CQVWinStatic::~CQVWinStatic()
{
    if (m_hPicture)
        ::DeleteObject(m_hPicture);
}

bool CQVWinStatic::LoadBitmap(UINT bitmapId)
{
    m_resourceBitmap.DeleteObject();
    bool loaded = m_resourceBitmap.LoadBitmap(bitmapId) != FALSE;
    Redisplay();
    return loaded;
}

void CQVWinStatic::SetPicture(const RasterImage* image)
{
    // The new bitmap is in place before the old one is deleted. If none can be made, null is
    // stored and the resource bitmap shows again.
    HBITMAP hPrevious = SetPictureHandle(CreateDibFromPixels(image));
    if (hPrevious)
        ::DeleteObject(hPrevious);
}

HBITMAP CQVWinStatic::SetPictureHandle(HBITMAP hBitmap)
{
    HBITMAP hPrevious = m_hPicture;
    m_hPicture = hBitmap;
    Redisplay();
    return hPrevious;
}

void CQVWinStatic::Redisplay()
{
    if (m_hWnd)
        Invalidate();
}

void CQVWinStatic::PaintPicture(HDC hdc)
{
    CRect client;
    GetClientRect(&client);
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    CDC dc;
    dc.Attach(hdc);
    HBITMAP hShown = m_hPicture ? m_hPicture : (HBITMAP)m_resourceBitmap.GetSafeHandle();
    CRect place = DrawFittedBitmap(hdc, client, hShown);
    if (place.IsRectEmpty()) {
        dc.FillSolidRect(&client, face);
    } else {
        // A 100 by 100 placement centred in a 200 by 100 client spans 50 to 150, so bands fill 0
        // to 50 and 150 to 200.
        if (place.left > 0) {
            dc.FillSolidRect(0, 0, place.left, client.bottom, face);
            dc.FillSolidRect(place.right, 0, client.right - place.right, client.bottom, face);
        }
        if (place.top > 0) {
            dc.FillSolidRect(0, 0, client.right, place.top, face);
            dc.FillSolidRect(0, place.bottom, client.right, client.bottom - place.bottom, face);
        }
    }
    // The caller owns hdc; without the detach, the destructor of dc would delete it.
    dc.Detach();
}

void CQVWinStatic::OnPaint()
{
    CPaintDC dc(this);
    PaintPicture(dc.m_hDC);
}

LRESULT CQVWinStatic::OnPrintClient(WPARAM wParam, LPARAM)
{
    if (wParam)
        PaintPicture((HDC)wParam);
    return 0;
}

void CQVWinStatic::OnRButtonDown(UINT flags, CPoint point)
{
    CStatic::OnRButtonDown(flags, point);
    m_links.ShowContextMenu(m_hWnd, point);
}

void CQVWinStatic::OnSetFocus(CWnd* pOldWnd)
{
    m_links.ReportFocus();
    CStatic::OnSetFocus(pOldWnd);
}
