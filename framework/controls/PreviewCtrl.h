#pragma once
// The picture preview of the open-file dialog: a static of the dialog's
// template that shows a bitmap its owner's render function makes from a
// file name, fitted into the static with a 2-pixel margin, or the static's
// own painting (its text) when there is no bitmap.

#include "classlib/Controls.h"

class CQVPreviewCtrl : public CStatic {
public:
    // Makes the bitmap of the file, which the control then owns; reserved is
    // 0. Null when the file has no picture.
    using RenderFunc = HBITMAP (*)(const CString* fileName, int reserved);

    CQVPreviewCtrl() = default;
    ~CQVPreviewCtrl() override;

    void SetRenderFunc(RenderFunc render) { m_render = render; }
    // Takes the name (when it differs) and the enabled flag, rebuilds the
    // bitmap, and with redraw set repaints at once.
    void SetPreview(const wchar_t* fileName, int enabled, bool redraw);

    const CString& GetFileName() const { return m_fileName; }
    bool IsPreviewEnabled() const { return m_enabled != 0; }
    HBITMAP GetPreviewBitmap() const { return m_bitmap; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void DeleteBitmap();

    CString m_fileName;
    int m_enabled = 0;
    HBITMAP m_bitmap = nullptr;    // owned; null when nothing is shown
    RenderFunc m_render = nullptr;
};

// Where a bitmap of width by height is drawn in a client rectangle: fitted
// with its proportions into the client shrunk by 2 on each side when it is
// larger than that area, else centred at its own size.
RECT PreviewDestination(const RECT& client, int width, int height);
