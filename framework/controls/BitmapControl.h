#pragma once
// The bitmap control kind: a picture in a dialog's static, shown fitted and
// centred by a CQVWinStatic, with a context menu and focus reporting.

#include "framework/controls/Control.h"

#include "base/images/RasterImage.h"

class CQVBitmapControlImp : public virtual CQVCtrlImp {
public:
    // A bitmap resource of the application, given to the static with STM_SETIMAGE.
    virtual void SetStaticImage(UINT resourceId) = 0;
    // The static's picture becomes a bitmap made from the pixels.
    virtual void SetPicture(const RasterImage* picture) = 0;
    // The caller keeps the handle it gives and receives the previous one.
    virtual HBITMAP SetPictureHandle(HBITMAP hBitmap) = 0;
    virtual HBITMAP GetPictureHandle() const = 0;
    virtual bool LoadBitmap(UINT resourceId) = 0;
};

class CQVBitmapControl : public CQVControl {
public:
    void Attach(HWND hWnd) override;
    // No effect; false.
    virtual void ReservedBitmapOp(int) {}
    virtual bool ReservedBitmapQuery() { return false; }
    void SetStaticImage(UINT resourceId);
    void SetPicture(const RasterImage* picture);
    // Null without an implementation.
    HBITMAP SetPictureHandle(HBITMAP hBitmap);
    HBITMAP GetPictureHandle() const;
    bool LoadBitmap(UINT resourceId);
};
