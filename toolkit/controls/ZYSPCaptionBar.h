/*
 * Declares the caption bar's settings, its cached layout and the drawing steps a derived class can
 * replace. SetButton, SetText and SetIcon refresh the cached rectangles at once, while the inline
 * setters only store a value for the next layout or paint. The rectangle getters therefore report
 * the state of the last AdjustLayout.
 */
#pragma once
// A bar that runs across a frame as a caption strip: one row with a text
// button (with a drop arrow when it sends a command), an image and a
// message, each aligned left, right or centre, between two border bands.

#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/controls/ZYSPCaptionLayout.h"

class CZYSPCaptionBar : public CZYSPControlBar {
    DECLARE_DYNCREATE(CZYSPCaptionBar)
public:
    CZYSPCaptionBar();
    ~CZYSPCaptionBar() override;

    // height -1: computed from the contents.
    BOOL Create(DWORD style, CWnd* parent, UINT id, int height = -1);

    // ---- Setters ----
    void SetButton(LPCTSTR text, UINT command, int align = ZYSPAlignLeft, BOOL clickable = TRUE);
    void SetText(LPCTSTR message, int align = ZYSPAlignLeft);
    // Not owned.
    void SetIcon(HICON icon, int align = ZYSPAlignLeft);
    // Gives direct access to the bar's own strip. The bar is not told of changes made through it,
    // so call RecalcLayout after adding images.
    CZYSPToolBarImages& GetBitmapStrip() { return m_Bitmap; }
    // Takes effect at the next AdjustLayout.
    void SetImageAlignment(int align) { m_iImageAlign = align; }
    void SetStretchImage(BOOL stretch) { m_bStretchImage = stretch; }
    // Passing -1 returns to the visual manager's text colour. Nothing is repainted here.
    void SetTextColor(COLORREF color) { m_clrBarText = color; }
    void SetBackgroundColor(COLORREF color) { m_clrBarBackground = color; }
    void SetFlatBorder(BOOL flat = TRUE) { m_bFlatBorder = flat; }

    COLORREF GetBackgroundColor() const { return m_clrBarBackground; }
    const CRect& GetImageRect() const { return m_rectImage; }
    const CRect& GetButtonRect() const { return m_rectButton; }
    const CRect& GetMessageRect() const { return m_rectText; }
    int GetBarHeight() const { return m_nBarHeight; }
    BOOL IsButtonPushed() const { return m_bBtnPressed; }
    BOOL IsButtonHot() const { return m_bBtnHilite; }

    // ---- Overrides of the bar ----
    BOOL IsResizable() const override { return FALSE; }
    BOOL CanFloat() const override { return FALSE; }
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

    // ---- Virtual operations, in their order ----
    virtual void RecalcLayout();
    // Must not ask the frame for a layout: CalcFixedLayout calls it, so that could recurse.
    void AdjustLayout() override;
    virtual void OnDrawBackground(CDC* dc, CRect rect);
    // Called once for each band, with a window DC instead of a client one.
    virtual void OnDrawBorder(CDC* dc, CRect rect);
    virtual void OnDrawText(CDC* dc, CRect rect, const CString& text);
    virtual void OnDrawImage(CDC* dc, CRect rect);
    virtual void OnDrawButton(CDC* dc, CRect rect, const CString& text, BOOL clickable);

protected:
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSysColorChange() {}
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Gates pressing, hover tracking and the arrow's width, so a button with command 0 is only a
    // label.
    BOOL HasButtonCommand() const { return m_bIsBtnClickable && m_uiBtnID != 0; }
    CWnd* CommandTarget();
    CFont* BarFont();

    COLORREF m_clrBarText = static_cast<COLORREF>(-1);
    // While this is -1 the bands are filled with the global face brush.
    COLORREF m_clrBarBackground = static_cast<COLORREF>(-1);
    CZYSPToolBarImages m_Bitmap;
    HICON m_hIcon = nullptr;   // not owned
    BOOL m_bStretchImage = FALSE;
    int m_iImageAlign = ZYSPAlignLeft;
    int m_iBtnAlign = ZYSPAlignLeft;
    int m_iMessageAlign = ZYSPAlignLeft;
    // The three rectangles are in client coordinates, so mouse points can be tested against them
    // directly.
    CRect m_rectImage;
    CRect m_rectText;
    CRect m_rectButton;
    HFONT m_hFont = nullptr;   // not owned
    CString m_strMessage;
    CString m_strBtnText;
    UINT m_uiBtnID = 0;
    BOOL m_bIsBtnClickable = TRUE;
    BOOL m_bBtnPressed = FALSE;
    BOOL m_bBtnHilite = FALSE;
    BOOL m_bBtnDown = FALSE;
    // True while a mouse-leave request is outstanding.
    BOOL m_bTracked = FALSE;
    // Height of each band; OnNcCalcSize and OnNcPaint both use it, so a change needs a new frame
    // calculation as well as a repaint.
    int m_nBorderSize = 4;
    int m_nMargin = 4;
    int m_nHorzElementOffset = 4;
    int m_nDefaultHeight = -1;
    // Stays 0 until the first AdjustLayout.
    int m_nBarHeight = 0;
    BOOL m_bFlatBorder = FALSE;
};
