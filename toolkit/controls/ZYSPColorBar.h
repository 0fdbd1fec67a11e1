#pragma once
// The colour grid: a popup menu bar whose items are colour cells (the
// palette, an automatic entry, an other-colour entry that opens a colour
// dialog, a cell for a custom current colour, and optional document
// colours). It lives inside a colour popup, stands as a toolbar of its own
// once torn off, or serves as a control inside a dialog. Every colour menu
// button and colour bar of one command shares one current colour through
// CommandColorMap.

#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"

#include "classlib/CmdTarget.h"
#include "classlib/GdiObject.h"
#include "classlib/Map.h"

#include <vector>

class CZYSPColorBar;

using ZYSPColorList = std::vector<COLORREF>;

// -1: the automatic colour, wherever a colour can be configured.
inline constexpr COLORREF kZYSPAutomaticColor = static_cast<COLORREF>(-1);

// The current colour of each command, -1 for automatic; not stored.
extern CMap<UINT, UINT, COLORREF, COLORREF> CommandColorMap;
// Display names of colours for the cell tooltips; nothing fills it, so the
// tooltips show the hexadecimal form unless an application adds names.
extern CMap<COLORREF, COLORREF, CString, LPCWSTR> ColorNameMap;

// A logical palette of the first maxColors colours, for 8-bit displays;
// FALSE for none.
BOOL ZYSPCreateColorPalette(CPalette& palette, const ZYSPColorList& colors, size_t maxColors);
// color as drawn through palette on an 8-bit display (its nearest index),
// else color itself.
COLORREF ZYSPPaletteColor(CPalette* palette, COLORREF color);

// A cell of the grid.
class CColorButton : public CZYSPToolbarButton {
    DECLARE_DYNCREATE(CColorButton)
public:
    CColorButton();
    CColorButton(COLORREF color, BOOL automatic, BOOL other, BOOL label, BOOL highlighted, BOOL documentColor,
                 BOOL custom);
    // A caption row.
    CColorButton(LPCWSTR text, BOOL documentColor);

    void OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal = TRUE,
                BOOL customizeMode = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
                BOOL grayDisabled = TRUE) override;
    void OnChangeParentWnd(CWnd* parent) override;
    BOOL OnToolHitTest(const CWnd* bar, TOOLINFOW* info) override;
    BOOL CanBeStored() const override { return FALSE; }
    BOOL HaveHotBorder() const override { return FALSE; }

    // The tooltip text: none for a disabled cell.
    BOOL GetTooltipText(CString& text) const;
    // A colour cell, not the other cell and not a label.
    BOOL IsColorCell() const { return !m_bIsOther && !m_bIsLabel; }

    COLORREF m_Color = kZYSPAutomaticColor;
    BOOL m_bHighlight = FALSE;
    BOOL m_bIsAutomatic = FALSE;
    BOOL m_bIsOther = FALSE;
    BOOL m_bIsLabel = FALSE;
    BOOL m_bIsDocument = FALSE;
    BOOL m_bIsOtherColor = FALSE;            // the custom cell
    CZYSPColorBar* m_pParentBar = nullptr;   // not owned
};

// The command-update object of a colour bar: Enable records the state and
// touches nothing.
class CZYSPColorCCmdUI : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override
    {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCWSTR) override {}

    BOOL m_bEnabled = TRUE;
};

class CZYSPColorBar : public CZYSPPopupMenuBar {
    DECLARE_SERIAL(CZYSPColorBar)
public:
    // Dynamic creation: an empty toolbar.
    CZYSPColorBar();
    // The grid of a colour popup; null labels leave their entries out.
    CZYSPColorBar(const ZYSPColorList& colors, COLORREF current, LPCWSTR automaticLabel, LPCWSTR otherLabel,
                  LPCWSTR documentLabel, const ZYSPColorList& documentColors, int columns, int rowsHorz,
                  int columnsVert, COLORREF automaticColor, UINT commandId);
    // A torn-off copy of a popup's grid: a toolbar.
    CZYSPColorBar(const CZYSPColorBar& other, UINT commandId);
    ~CZYSPColorBar() override;

    // Appends to the toolbar's record; loading reads colour by colour, so a
    // damaged count ends in the archive error at the end of the data, and
    // leaves the bar as it was.
    void Serialize(CArchive& ar) override;

    // ---- Overrides ----
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void DoPaint(CDC* dc) override;
    CSize CalcSize(DWORD mode, int length) override;
    CSize CalcBarSize(BOOL vertical) override;
    void AdjustLocations() override;
    void AdjustButtonLayout() override { AdjustLocations(); }
    BOOL OnSendCommand(const CZYSPToolbarButton* button) override;
    BOOL OnKey(UINT key) override;
    void ShowCommandMessageString(UINT id) override;
    void OnFillBackground(CDC*) override {}
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = 0xE800) override;

    // ---- Its own operations ----
    // Only a bar without colours takes the palette (null: the stock
    // default palette) and the grid numbers.
    virtual BOOL Create(CWnd* parent, DWORD style, UINT id, CPalette* palette, int columns = 0, int rowsHorz = 0,
                        int columnsVert = 0);
    // A grid control filling rect in a dialog; columns below 1 are fitted.
    virtual BOOL CreateControl(CWnd* parent, const CRect& rect, UINT id, int columns = -1,
                               CPalette* palette = nullptr);
    // FALSE when the user cancelled.
    virtual BOOL OpenColorDialog(COLORREF initial, COLORREF& chosen);
    virtual void Rebuild();

    // The palette's colours (null: the 20 of the stock default palette);
    // the count.
    static int InitColors(CPalette* palette, ZYSPColorList& colors);

    // Highlights the cell of color, or shows it in the custom cell.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_ColorSelected; }
    void SetAutomaticColor(COLORREF color) { m_ColorAutomatic = color; }
    COLORREF GetAutomaticColor() const { return m_ColorAutomatic; }
    void SetCommandID(UINT id) { m_nCommandID = id; }
    UINT GetCommandID() const { return m_nCommandID; }
    void EnableAutomaticButton(LPCWSTR label) { m_strAutoColor = label ? label : L""; }
    void EnableOtherButton(LPCWSTR label, BOOL systemDialog = FALSE)
    {
        m_strOtherColor = label ? label : L"";
        m_bStdColorDlg = systemDialog;
    }
    void SetDocumentColors(LPCWSTR label, const ZYSPColorList& colors)
    {
        m_strDocColors = label ? label : L"";
        m_lstDocColors = colors;
    }
    void SetActiveWhileCustomizing(BOOL active) { m_bInternal = active; }
    // Fits the cells to the window: square cells, centred when asked.
    void AdjustSizes(BOOL square, BOOL centre);

    // The grid shape for the current docking state.
    CSize GetGridShape() const;
    CSize GetCellSize() const { return CSize(m_nCellWidth, m_nCellHeight); }
    int GetLabelRowHeight() const { return m_nLabelRowHeight; }
    const ZYSPColorList& GetColors() const { return m_colors; }
    BOOL IsToolbar() const { return m_bIsTearOff; }
    BOOL IsEnabled() const { return m_bIsEnabled; }
    CPalette* GetPalette();
    // The cell showing color: palette, document or automatic; null for none.
    CColorButton* FindCell(COLORREF color) const;
    CColorButton* GetCustomCell() const;
    CColorButton* GetOtherCell() const;
    CColorButton* GetAutomaticCell() const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd* focusWindow);

    // The grid's own size, without non-client borders.
    CSize GridSize(const CSize& shape) const;
    BOOL ShowsDocumentColors() const;
    BOOL IsDockedToolbar() const;
    // The colour menu button whose popup holds this bar, or null.
    class CZYSPColorMenuButton* OpeningButton() const;
    void CellSizesFromMenuImages();

    ZYSPColorList m_colors;
    ZYSPColorList m_lstDocColors;
    CPalette m_Palette;                      // on 8-bit displays
    int m_nNumColumns = 0;
    int m_nNumRowsHorz = 0;
    int m_nNumColumnsVert = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nLabelRowHeight = 0;
    int m_nHorzMargin = 4;
    int m_nVertMargin = 4;
    int m_nHorzOffset = 0;                   // centring offsets
    int m_nVertOffset = 0;
    COLORREF m_ColorSelected = kZYSPAutomaticColor;
    COLORREF m_ColorAutomatic = kZYSPAutomaticColor;
    CString m_strAutoColor;
    CString m_strOtherColor;
    CString m_strDocColors;
    UINT m_nCommandID = 0;
    BOOL m_bStdColorDlg = FALSE;
    BOOL m_bIsEnabled = TRUE;
    BOOL m_bIsTearOff = TRUE;                // a bar that docks: a toolbar
    BOOL m_bShowDocColorsWhenDocked = FALSE;
    BOOL m_bInternal = FALSE;                // active while customising
    CColorButton* m_pCurrentCell = nullptr;  // not owned: one of the buttons

    DECLARE_MESSAGE_MAP()
};
