#pragma once
// The static window that shows one picture scaled to fit and centred, with
// button-face bands around it; the bitmap control subclasses a dialog's
// static with it. The picture made from pixels, when there is one, is shown
// instead of the resource bitmap.

#include "framework/controls/PaneLinks.h"

#include "base/images/RasterImage.h"
#include "classlib/Controls.h"

class CQVWinStatic : public CStatic {
public:
    CQVWinStatic() = default;
    // Deletes the picture bitmap.
    ~CQVWinStatic() override;

    // The resource bitmap, replacing the previous one; false when it cannot be loaded.
    bool LoadBitmap(UINT bitmapId);
    // A picture bitmap made from the pixels replaces (and deletes) the
    // previous one; a picture that cannot be made leaves none.
    void SetPicture(const RasterImage* image);
    // Takes hBitmap as the picture bitmap and hands the previous one, not
    // deleted, back to the caller.
    HBITMAP SetPictureHandle(HBITMAP hBitmap);
    HBITMAP GetPictureHandle() const { return m_hPicture; }

    void SetContextMenu(UINT menuId) { m_links.SetContextMenu(menuId); }
    void SetFocusManager(CQVFocusManager* manager, int focusIndex) { m_links.SetFocusManager(manager, focusIndex); }

    // The picture, or else the resource bitmap, fitted into the client with
    // button-face bands; all button face without either.
    void PaintPicture(HDC hdc);

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

private:
    void Redisplay();

    CQVPaneLinks m_links;
    CBitmap m_resourceBitmap;
    HBITMAP m_hPicture = nullptr;  // owned
};
