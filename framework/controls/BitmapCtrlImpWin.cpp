/*
 * Binds a dialog's static to m_static for the life of the object and passes the picture operations
 * on to it. Only SetStaticImage does more, loading the resource and disposing of the replaced
 * bitmap itself.
 */
#include "framework/controls/BitmapCtrlImpWin.h"

#include "framework/controls/WindowBinding.h"

CQVBitmapControlImpWin::CQVBitmapControlImpWin(HWND hWnd)
{
    // m_static then stays unbound, and GetHwnd returns null.
    if (!hWnd || CWnd::FromHandlePermanent(hWnd))
        return;
    // The static's type is a number in the SS_TYPEMASK bits, not a set of flags, so the old one is
    // cleared before SS_OWNERDRAW goes in.
    const LONG_PTR style = ::GetWindowLongPtrW(hWnd, GWL_STYLE);
    ::SetWindowLongPtrW(hWnd, GWL_STYLE, (style & ~SS_TYPEMASK) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_OWNERDRAW);
    // A class style: every window of the static's class repaints whole on resizing.
    ::SetClassLongPtrW(hWnd, GCL_STYLE, ::GetClassLongPtrW(hWnd, GCL_STYLE) | CS_HREDRAW | CS_VREDRAW);
    SubclassUnbound(m_static, hWnd);
}

CQVBitmapControlImpWin::~CQVBitmapControlImpWin()
{
    GiveBack(m_static);
}

bool CQVBitmapControlImpWin::Create(DWORD, DWORD, const RECT&, CWnd*, UINT)
{
    return false;
}

void CQVBitmapControlImpWin::SetStaticImage(UINT resourceId)
{
    if (!m_static.m_hWnd)
        return;
    HBITMAP loaded = (HBITMAP)::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0,
                                           0, 0);
    if (!loaded)
        return;
    // The static hands back its earlier bitmap, which is deleted here unless it is the one just
    // set.
    HBITMAP previous = m_static.SetBitmap(loaded);
    if (previous && previous != loaded)
        ::DeleteObject(previous);
}

void CQVBitmapControlImpWin::SetPicture(const RasterImage* picture)
{
    m_static.SetPicture(picture);
}

HBITMAP CQVBitmapControlImpWin::SetPictureHandle(HBITMAP hBitmap)
{
    return m_static.SetPictureHandle(hBitmap);
}

HBITMAP CQVBitmapControlImpWin::GetPictureHandle() const
{
    return m_static.GetPictureHandle();
}

bool CQVBitmapControlImpWin::LoadBitmap(UINT resourceId)
{
    return m_static.LoadBitmap(resourceId);
}
