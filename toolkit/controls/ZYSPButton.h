#pragma once
// The toolkit's owner-drawn button: a push button, check box or radio button
// that paints its own face, border, image (image lists or a standard glyph)
// and text, tracks its pressed and hot states, can repeat its command while
// held down and carries an optional tooltip.

#include "classlib/CommonControls.h"
#include "classlib/Controls.h"
#include "classlib/ImageList.h"

#include <memory>

// Whether a toolkit popup menu is open now: the popup menu adds its reader
// from its own source (ZYSPAddLookReader); Enter then belongs to the menu.
using ZYSPActivePopupReader = bool (*)();

class CZYSPButton : public CButton {
    DECLARE_DYNCREATE(CZYSPButton)
public:
    enum FlatStyle {
        BUTTONSTYLE_3D = 0,
        BUTTONSTYLE_FLAT = 1,       // border only while hot
        BUTTONSTYLE_SEMIFLAT = 2,   // outer border always, inner only while hot
        BUTTONSTYLE_NOBORDERS = 3,
    };
    enum AlignStyle {
        ALIGN_LEFT = 0,
        ALIGN_RIGHT = 1,
        ALIGN_CENTER = 2,
    };

    CZYSPButton();
    ~CZYSPButton() override;

    // ---- Virtual operations, in their order ----
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    virtual void CleanUp();
    // Image + text + 10 (+ 10 with text) by the larger height + 10; resizes
    // the window unless only calculating.
    virtual CSize SizeToContent(BOOL calcOnly = FALSE);
    virtual void OnFillBackground(CDC* dc, const CRect& client);
    virtual void OnDrawBorder(CDC* dc, CRect& client, UINT state);
    virtual void OnDrawFocusRect(CDC* dc, const CRect& client);
    virtual void OnDraw(CDC* dc, const CRect& rect, UINT state);
    virtual void OnDrawText(CDC* dc, const CRect& rect, const CString& text, UINT format, UINT state);
    virtual BOOL CreateDisabledImage(HBITMAP bitmap, BOOL checked);
    // The button's font, or the stock GUI font; returns the previous one.
    virtual HFONT SelectFont(CDC* dc);

    // ---- Images ----
    // Replaces the normal (or checked) set: the first bitmap gives the size;
    // transparent is light grey with lightGrayTransparent, else the face
    // colour. With autoDestroy both bitmaps are deleted afterwards.
    void SetImage(HBITMAP bitmap, BOOL autoDestroy = TRUE, HBITMAP hotBitmap = nullptr,
                  BOOL lightGrayTransparent = TRUE, BOOL checked = FALSE);
    // Bitmap resources loaded with the 3-D colours mapped; 0 only clears.
    void SetImage(UINT bitmapId, UINT hotBitmapId = 0);
    void SetStdImage(int glyph, int tone = 0);
    void ClearImages(BOOL checked);
    CSize GetImageSize() const { return m_sizeImage; }
    BOOL HasImage() const { return m_sizeImage.cx > 0; }
    int GetStdImage() const { return m_nStdImageId; }
    const CImageList& GetImages(BOOL checked, BOOL hot, BOOL disabled) const;

    // ---- Behaviour ----
    // text null: an existing tooltip is deactivated.
    void SetTooltip(LPCWSTR text);
    // The tooltip control, null until the pointer first moved over the
    // button with a text set (PreTranslateMessage).
    CToolTipCtrl* GetToolTipCtrl() const { return m_pToolTip.get(); }
    void SetAutoRepeat(int delayMs) { m_nAutoRepeatTimeDelay = delayMs > 0 ? delayMs : 0; }
    int GetAutoRepeat() const { return m_nAutoRepeatTimeDelay; }
    void EnableFullTextTooltip(BOOL on = TRUE) { m_bFullTextTooltip = on; }

    void SetTextColor(COLORREF color) { m_clrRegular = color; }
    void SetTextHotColor(COLORREF color) { m_clrHover = color; }
    void SetFaceColor(COLORREF color) { m_clrFace = color; }

    BOOL IsPressed() const { return m_bPushed; }
    BOOL IsHighlighted() const { return m_bHighlighted; }
    BOOL IsChecked() const { return m_bChecked; }
    BOOL IsCheckBox() const { return m_bCheckButton; }
    BOOL IsRadioButton() const { return m_bRadioButton; }
    BOOL IsAutoCheck() const { return m_bAutoCheck; }

    int m_nFlatStyle = BUTTONSTYLE_3D;
    int m_nAlignStyle = ALIGN_CENTER;
    BOOL m_bRightImage = FALSE;
    BOOL m_bTransparent = FALSE;
    BOOL m_bDrawFocus = TRUE;
    BOOL m_bHighlightChecked = TRUE;
    BOOL m_bGrayDisabled = TRUE;
    BOOL m_bResponseOnButtonDown = FALSE;   // the command goes at button-down
    CSize m_sizePushOffset{2, 2};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnKillFocus(CWnd* newFocus);
    afx_msg void OnCancelMode();
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);

    // Sets the kind and alignment from a BS_ style.
    void ReadButtonStyle(DWORD style);
    void UncheckRadioGroup();
    // The next (or previous) visible, enabled radio CZYSPButton of the group;
    // null when none.
    CZYSPButton* FindGroupRadio(BOOL previous) const;
    void SendCommandToParent();
    void EndTracking(BOOL stopTimer);

    BOOL m_bPushed = FALSE;
    BOOL m_bClickedInside = FALSE;   // armed: the press started here
    BOOL m_bHighlighted = FALSE;
    BOOL m_bCaptured = FALSE;
    BOOL m_bHover = FALSE;            // the mouse is inside
    BOOL m_bChecked = FALSE;
    BOOL m_bCheckButton = FALSE;
    BOOL m_bRadioButton = FALSE;
    BOOL m_bAutoCheck = FALSE;

    CSize m_sizeImage{0, 0};
    CImageList m_Images;
    CImageList m_ImagesHot;
    CImageList m_ImagesDisabled;
    CImageList m_ImagesChecked;
    CImageList m_ImagesCheckedHot;
    CImageList m_ImagesDisabledChecked;
    int m_nStdImageId = -1;
    int m_nStdImageTone = 0;
    COLORREF m_clrSourceTransparent = RGB(192, 192, 192);   // of the last bitmap set

    void MakeToolTip();
    std::unique_ptr<CToolTipCtrl> m_pToolTip;   // owned; made on first use
    CString m_strTooltip;
    bool m_bTooltipOn = false;
    BOOL m_bFullTextTooltip = FALSE;
    BOOL m_bDelayFullTextTooltipSet = FALSE;

    COLORREF m_clrRegular = static_cast<COLORREF>(-1);
    COLORREF m_clrHover = static_cast<COLORREF>(-1);
    COLORREF m_clrFace = static_cast<COLORREF>(-1);
    HFONT m_hFont = nullptr;   // not owned
    int m_nAutoRepeatTimeDelay = 0;

    static constexpr UINT_PTR kRepeatTimer = 1;

    DECLARE_MESSAGE_MAP()
};
