#pragma once
// A toolbar or menu button that shows a 5-pixel stripe of its current colour
// under its image and drops a colour popup, and the popup window that hosts
// the colour grid. Every button and grid of one command stays in step.

#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/controls/ZYSPColorBar.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

class CZYSPColorMenuButton : public CZYSPToolbarMenuButton {
    DECLARE_SERIAL(CZYSPColorMenuButton)
public:
    CZYSPColorMenuButton();
    // The command's registered image and the palette's colours (null: the
    // 20 of the stock default palette); the command's current colour.
    CZYSPColorMenuButton(UINT id, LPCWSTR text, CPalette* palette = nullptr);
    ~CZYSPColorMenuButton() override;

    // Appends the grid's settings to the menu button's record; loading
    // reads the palette colour by colour and leaves the button as it was
    // when the record is short or damaged.
    void Serialize(CArchive& ar) override;

    // ---- Overrides ----
    void CopyFrom(const CZYSPToolbarButton& source) override;
    void OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal = TRUE,
                BOOL customizeMode = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
                BOOL grayDisabled = TRUE) override;
    void OnChangeParentWnd(CWnd* parent) override;
    int OnDrawOnCustomizeList(CDC* dc, const CRect& rect, BOOL selected) override;
    CZYSPPopupMenu* CreatePopupMenu() override;
    BOOL IsEmptyMenuAllowed() const override { return TRUE; }

    // ---- Its own virtual operations ----
    // With notifyOthers every other button and grid of the command follows.
    virtual void SetColor(COLORREF color, BOOL notifyOthers = TRUE);
    // FALSE when the user cancelled.
    virtual BOOL OpenColorPickerDialog(COLORREF initial, COLORREF& chosen);

    // ---- Settings ----
    COLORREF GetColor() const { return m_Color; }
    // The colour shown while the current colour is automatic.
    void SetColorAutomatic(COLORREF color) { m_colorAutomatic = color; }
    COLORREF GetAutomaticColor() const { return m_colorAutomatic; }
    void EnableAutomaticButton(LPCWSTR label, COLORREF automaticColor, BOOL enable = TRUE);
    // toolkitDialog: the toolkit's colour dialog, else the system's.
    void EnableOtherButton(LPCWSTR label, BOOL toolkitDialog = TRUE, BOOL enable = TRUE);
    void EnableDocumentColors(LPCWSTR label, BOOL enable = TRUE);
    void SetColumnsNumber(int columns) { m_nColumns = columns; }
    void SetTearOffGrid(int columnsVert, int rowsHorz)
    {
        m_nVertDockColumns = columnsVert;
        m_nHorzDockRows = rowsHorz;
    }
    const ZYSPColorList& GetColors() const { return m_Colors; }
    int GetColumnsNumber() const { return m_nColumns; }
    BOOL IsAutomaticButtonOn() const { return m_bIsAutomaticButton; }
    BOOL IsOtherButtonOn() const { return m_bIsOtherButton; }
    BOOL IsDocumentColorsOn() const { return m_bIsDocumentColors; }
    const CString& GetAutomaticLabel() const { return m_strAutomaticButtonLabel; }
    const CString& GetOtherLabel() const { return m_strOtherButtonLabel; }
    const CString& GetDocumentLabel() const { return m_strDocumentColorsLabel; }
    BOOL UsesSystemColorDialog() const { return m_bStdColorDlg; }
    // The stripe's rectangle for the button drawn at rect.
    CRect StripeRect(const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal) const;

protected:
    void InitFromCommand(UINT id, CPalette* palette);
    // The colour the stripe shows.
    COLORREF StripeColor() const;

    COLORREF m_Color = kZYSPAutomaticColor;
    COLORREF m_colorAutomatic = kZYSPAutomaticColor;
    ZYSPColorList m_Colors;
    CPalette m_Palette;                 // on 8-bit displays
    int m_nColumns = -1;
    int m_nVertDockColumns = -1;
    int m_nHorzDockRows = -1;
    BOOL m_bIsAutomaticButton = FALSE;
    CString m_strAutomaticButtonLabel;
    BOOL m_bIsOtherButton = FALSE;
    CString m_strOtherButtonLabel;
    BOOL m_bIsDocumentColors = FALSE;
    CString m_strDocumentColorsLabel;
    BOOL m_bStdColorDlg = FALSE;
    CWnd* m_pParentBar = nullptr;       // not owned
    BOOL m_bInPopup = FALSE;
};

// The popup window of a colour menu button.
class CColorPopup : public CZYSPPopupMenu {
    DECLARE_DYNAMIC(CColorPopup)
public:
    CColorPopup(const ZYSPColorList& colors, COLORREF current, LPCWSTR automaticLabel, LPCWSTR otherLabel,
                LPCWSTR documentLabel, const ZYSPColorList& documentColors, int columns, int rowsHorz,
                int columnsVert, COLORREF automaticColor, UINT commandId);
    ~CColorPopup() override;

    CZYSPPopupMenuBar* GetMenuBar() override { return &m_wndColorBar; }
    // The grid brings its cells: a menu given is not used.
    BOOL Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL bLocked = FALSE, BOOL bOwnMessage = FALSE) override;
    CZYSPColorBar& GetColorBar() { return m_wndColorBar; }
    // Only a popup of a colour menu button tears off: as a copy of its grid.
    CZYSPToolBar* CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName) override;

protected:
    // Refused while the toolbars are customised.
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);

    CZYSPColorBar m_wndColorBar;

    DECLARE_MESSAGE_MAP()
};
