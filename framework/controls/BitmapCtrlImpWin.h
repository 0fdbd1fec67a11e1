#pragma once
// The bitmap control over a dialog's static, subclassed as a CQVWinStatic
// for as long as the implementation lives.

#include "framework/controls/BitmapControl.h"
#include "framework/controls/CtrlImpWin.h"
#include "framework/controls/WinStatic.h"

class CQVBitmapControlImpWin : public CQVCtrlImpWin, public virtual CQVBitmapControlImp {
public:
    // Makes the static owner-drawn and clipping, gives its window class full
    // redraws on resizing, and subclasses it; GetHwnd is null when that failed.
    explicit CQVBitmapControlImpWin(HWND hWnd);
    // Gives the window back.
    ~CQVBitmapControlImpWin() override;

    // Bitmap controls come from dialog templates only.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    HWND GetHwnd() const override { return m_static.m_hWnd; }
    void SetContextMenu(UINT menuId) override { m_static.SetContextMenu(menuId); }
    void SetFocusManager(CQVFocusManager* manager, int focusIndex) override
    {
        m_static.SetFocusManager(manager, focusIndex);
    }
    void SetDropHandler(CQVDragDropPane* handler) override { m_static.SetDropDelegate(handler); }
    void EnableDropTarget(bool enable) override { m_static.EnableDropTarget(&m_static, enable); }

    void SetStaticImage(UINT resourceId) override;
    void SetPicture(const RasterImage* picture) override;
    HBITMAP SetPictureHandle(HBITMAP hBitmap) override;
    HBITMAP GetPictureHandle() const override;
    bool LoadBitmap(UINT resourceId) override;

    CQVWinStatic& GetStatic() { return m_static; }

private:
    CQVWinStatic m_static;  // bound to the dialog's static
};
