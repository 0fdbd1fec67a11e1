#pragma once
// The drawing area of the button image editor: the image enlarged to a grid
// of cells, drawn on with the mouse by the current tool. Pixels are read and
// written with the four standard button greys mapped to and from the
// current system colours.

#include "classlib/Controls.h"
#include "classlib/DC.h"
#include "classlib/GdiObject.h"

class CZYSPImageEditDlg;

class CImagePaintArea : public CButton {
public:
    enum Tool {
        IMAGE_EDIT_MODE_PEN = 0,
        IMAGE_EDIT_MODE_FILL = 1,
        IMAGE_EDIT_MODE_LINE = 2,
        IMAGE_EDIT_MODE_RECT = 3,
        IMAGE_EDIT_MODE_ELLIPSE = 4,
        IMAGE_EDIT_MODE_COLOR = 5,
        IMAGE_EDIT_MODE_COUNT
    };

    explicit CImagePaintArea(CZYSPImageEditDlg* dialog);
    ~CImagePaintArea() override;

    // null clears the pixel counts, the cells and the feedback pen.
    void SetBitmap(CBitmap* bitmap);
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_rgbColor; }
    // The parent's area to repaint when a pixel changes.
    void SetPreviewRect(const CRect& rect) { m_rectParentPreview = rect; }

    // The pixel under a client point, limited to the image.
    CPoint PointToPixel(CPoint point) const;
    CSize GetCellSize() const { return m_sizeCell; }
    CSize GetImageSize() const { return m_sizeImage; }
    // Cells times pixels, from one pixel inside the client area.
    CRect GetGridRect() const;

    Tool m_mode = IMAGE_EDIT_MODE_PEN;

protected:
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }

private:
    // The bitmap selected into the memory DC for the length of one access.
    class SelectedImage;

    void Paint(HDC dc, const CRect& client);
    void SetPixel(CPoint pixel);
    CRect CellRect(CPoint pixel) const;
    // The rubber band of the current drag, drawn again to erase it.
    void DrawFeedback();
    // The image changed: the area and the preview are repainted.
    void ImageChanged();
    void DrawShape(CDC& dc, const CRect& rect);

    CZYSPImageEditDlg* m_pParentDlg = nullptr;   // not owned
    CBitmap* m_pBitmap = nullptr;                // not owned: the dialog's caller owns it
    CSize m_sizeImage{0, 0};
    CSize m_sizeCell{0, 0};
    COLORREF m_rgbColor = RGB(0, 0, 0);
    CPen m_penDraw;                              // 1 pixel of the current colour, as stored
    CPen m_penStretch;                           // the rubber band
    CPoint m_dragStart{-1, -1};
    CPoint m_dragEnd{-1, -1};
    BOOL m_bDragging = FALSE;
    CRect m_rectParentPreview;
    CDC m_memDC;
    HCURSOR m_cursors[IMAGE_EDIT_MODE_COUNT] = {};   // owned

    DECLARE_MESSAGE_MAP()
};
