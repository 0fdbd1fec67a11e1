/*
 * Forwards the picture operations to the implementation that Attach gets from the controls
 * factory; without one the setters do nothing and the others return null or false.
 */
#include "framework/controls/BitmapControl.h"

#include "framework/controls/ControlsFactory.h"

void CQVBitmapControl::Attach(HWND hWnd)
{
    // Comes first because the Windows implementation does not bind a window that already has a
    // permanent CWnd.
    Detach();
    SetImp(GetControlsFactory()->CreateBitmapImp(hWnd));
}

void CQVBitmapControl::SetStaticImage(UINT resourceId)
{
    if (auto* imp = KindImp<CQVBitmapControlImp>())
        imp->SetStaticImage(resourceId);
}

void CQVBitmapControl::SetPicture(const RasterImage* picture)
{
    if (auto* imp = KindImp<CQVBitmapControlImp>())
        imp->SetPicture(picture);
}

HBITMAP CQVBitmapControl::SetPictureHandle(HBITMAP hBitmap)
{
    auto* imp = KindImp<CQVBitmapControlImp>();
    // Null can also mean that there was no previous picture.
    return imp ? imp->SetPictureHandle(hBitmap) : nullptr;
}

HBITMAP CQVBitmapControl::GetPictureHandle() const
{
    auto* imp = KindImp<CQVBitmapControlImp>();
    return imp ? imp->GetPictureHandle() : nullptr;
}

bool CQVBitmapControl::LoadBitmap(UINT resourceId)
{
    auto* imp = KindImp<CQVBitmapControlImp>();
    return imp && imp->LoadBitmap(resourceId);
}
