#pragma once
// The drawing surface of the colour dialog, an owner-drawn button in one of
// five modes: a preview of the new colour over the start colour, a luminance
// bar, a hue and saturation spectrum, a hexagon of colour cells and a strip
// of grey cells. Every change the user makes is sent to the parent as
// WM_COMMAND with notification 0; a double-click in the spectrum and the
// cell modes sends BN_DOUBLECLICKED.

#include "classlib/Controls.h"
#include "classlib/GdiObject.h"

#include <vector>

// One hexagonal cell: its centre, width, colour and corners.
class CCellObj {
public:
    // tolerance 0: the colour as given; else each channel snaps to 0, 128,
    // 192 or 255 when it lies that close to it.
    CCellObj(int x, int y, int size, COLORREF color, int tolerance, CPalette* palette = nullptr);

    static COLORREF SnapColor(COLORREF color, int tolerance);
    // The six corners of the hexagon of size centred at (x, y).
    static void CalcPoints(int x, int y, int size, POINT points[6]);
    BOOL HitTest(CPoint point) const;
    void Draw(CDC* dc) const;
    // The selection frame drawn around the cell.
    void DrawSelection(CDC* dc) const;

    int m_x = 0;
    int m_y = 0;
    int m_nSize = 0;
    COLORREF m_colorValue = 0;   // after snapping; compared with the picker's colour
    COLORREF m_colorDraw = 0;    // on 8-bit displays the nearest palette index
    POINT m_arPoints[6] = {};
};

class CZYSPColorPickerCtrl : public CButton {
    DECLARE_DYNAMIC(CZYSPColorPickerCtrl)
public:
    enum Mode { CURRENT = 0, LUMINANCE = 1, PICKER = 2, HEX = 3, HEX_GREYSCALE = 4 };

    CZYSPColorPickerCtrl();
    ~CZYSPColorPickerCtrl() override;

    void SetType(int mode) { m_nType = mode; }
    int GetType() const { return m_nType; }
    // Not owned; drops the spectrum bitmap and repaints.
    void SetPalette(CPalette* palette);
    void SetStartColor(COLORREF color) { m_colorStart = color; }
    COLORREF GetStartColor() const { return m_colorStart; }
    void SetColor(COLORREF color);
    void SetRGB(BYTE red, BYTE green, BYTE blue);
    // A component given as -1 keeps its value.
    void SetHLS(double hue, double luminance, double saturation, BOOL redraw = TRUE);
    void GetHLS(double* hue, double* luminance, double* saturation) const;
    COLORREF GetColor() const { return m_colorNew; }
    double GetHue() const { return m_dblHue; }
    double GetLuminance() const { return m_dblLum; }
    double GetSaturation() const { return m_dblSat; }
    // At most three quarters of the client width.
    void SetLuminanceBarWidth(int width);
    int GetLuminanceBarWidth() const { return m_nLumBarWidth; }

    // The cells of the hexagon or grey modes, built on first paint.
    const std::vector<CCellObj>& GetCells() const { return m_arCells; }
    // Builds the cells for the client rectangle when there are none.
    void EnsureCells();
    // The cell whose colour the selection frame marks, -1 for none.
    int GetSelectedCell() const;
    // Paints the control into dc as its owner drawing does.
    void Paint(CDC* dc, const CRect& rect);
    // The marker's point in the spectrum.
    CPoint GetCursorPos() const;

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg UINT OnGetDlgCode();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnCaptureChanged(CWnd* window);
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd* focusWindow);
    afx_msg void OnSize(UINT type, int cx, int cy);

    void BuildHexCells(const CRect& client);
    void BuildGrayCells(const CRect& client);
    void DrawPreview(CDC* dc, const CRect& rect);
    void DrawLuminanceBar(CDC* dc, const CRect& rect);
    void DrawSpectrum(CDC* dc, const CRect& rect);
    void DrawCells(CDC* dc);
    CRect LuminanceMarkerRect() const;
    CRect SpectrumMarkerRect() const;
    void SelectAt(CPoint point, UINT flags);
    void Notify(UINT code);
    BOOL HasFocusNow() const;

    int m_nType = PICKER;
    double m_dblHue = 0;
    double m_dblSat = 0;
    double m_dblLum = 0.5;
    COLORREF m_colorNew = 0;
    COLORREF m_colorStart = 0;
    int m_nLumBarWidth = 20;
    CPalette* m_pPalette = nullptr;   // not owned
    CBitmap m_bmpPicker;              // the spectrum, kept until the size or palette changes
    std::vector<CCellObj> m_arCells;
    BOOL m_bTracking = FALSE;

    DECLARE_MESSAGE_MAP()
};
