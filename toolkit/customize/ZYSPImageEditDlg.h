#pragma once
// The modal editor of one toolbar button image: the image enlarged in a
// drawing area, a tool bar of drawing tools and clipboard commands, a colour
// grid and the image at its own size. It changes the caller's bitmap in
// place; the caller keeps or drops the change by the dialog's result.

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/controls/ZYSPColorBar.h"
#include "toolkit/customize/ZYSPImagePaintArea.h"

#include "classlib/Dialog.h"
#include "classlib/GdiObject.h"

// The tools and commands of the editor: a toolbar inside the dialog, its
// buttons updated against the dialog.
class CImageEditorPaletteBar : public CZYSPToolBar {
public:
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    BOOL AllowShowOnList() const override { return FALSE; }
};

class CZYSPImageEditDlg : public CDialog {
public:
    // bitsPerPixel -1: the bitmap's own.
    CZYSPImageEditDlg(CBitmap* bitmap, CWnd* parent = nullptr, int bitsPerPixel = -1);

    // The drawing area has picked color: the grid selects it and the pencil
    // takes over.
    void OnColorPicked(COLORREF color);

    CImagePaintArea& GetPaintArea() { return m_wndLargeDrawArea; }
    CImageEditorPaletteBar& GetPaletteBar() { return m_wndPaletteBar; }
    CZYSPColorBar& GetColorBar() { return m_wndColorBar; }
    const CRect& GetPreviewRect() const { return m_rectPreviewImage; }
    int GetBitsPerPixel() const { return m_nBitsPixel; }

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnPaint();
    afx_msg void OnColors();
    afx_msg void OnTool(UINT id);
    afx_msg void OnUpdateTool(CCmdUI* cmdUI);
    afx_msg void OnCopy();
    afx_msg void OnPaste();
    afx_msg void OnUpdatePaste(CCmdUI* cmdUI);
    afx_msg void OnClear();
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM);

private:
    // FALSE when the clipboard could not take the copy.
    BOOL CopyToClipboard();
    BOOL PasteFromClipboard();
    void FillWithFace();
    void ImageChanged();

    CBitmap* m_pBitmap = nullptr;   // not owned: the caller's
    CSize m_sizeImage{0, 0};
    int m_nBitsPixel = -1;
    CImagePaintArea m_wndLargeDrawArea{this};
    CImageEditorPaletteBar m_wndPaletteBar;
    CZYSPColorBar m_wndColorBar;
    CPalette m_palColorBar;         // 16 colours for displays of 8 bits or fewer
    CRect m_rectPreviewImage;
    CRect m_rectPreviewFrame;

    DECLARE_MESSAGE_MAP()
};
