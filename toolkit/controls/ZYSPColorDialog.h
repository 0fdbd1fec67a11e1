#pragma once
// The toolkit's modal colour chooser: a "Standard" page with a hexagon of
// colours and a strip of greys, a "Custom" page with a hue and saturation
// spectrum, a luminance bar and the six component edits, and a preview of
// the new colour over the one the dialog started with. On displays of 7 bits
// per pixel or fewer it hands over to the platform's colour dialog.

#include "toolkit/controls/ZYSPColorPickerCtrl.h"

#include "classlib/Dialog.h"
#include "classlib/GdiObject.h"
#include "classlib/PropertySheet.h"

class CPropertySheetCtrl;
class CZYSPColorDialog;

// The platform colour dialog (CC_FULLOPEN | CC_ANYCOLOR) or the toolkit's;
// TRUE and chosen when the user confirmed, FALSE leaves chosen alone.
BOOL ZYSPChooseColor(BOOL systemDialog, COLORREF initial, COLORREF& chosen, CWnd* parent, CPalette* palette);

// Below 8 bits per pixel the toolkit dialog cannot show its colours.
inline bool ZYSPNeedsPlatformColorDialog(int bitsPerPixel)
{
    return bitsPerPixel <= 7;
}

class CColorPage1 : public CPropertyPage {
    DECLARE_DYNAMIC(CColorPage1)
public:
    CColorPage1();
    void SetDialog(CZYSPColorDialog* dialog) { m_pDialog = dialog; }

    CZYSPColorPickerCtrl m_hexpicker;             // 16974, the hexagon
    CZYSPColorPickerCtrl m_hexpicker_greyscale;   // 16972, the greys

protected:
    BOOL OnInitDialog() override;
    void TellDialog(COLORREF color);
    afx_msg void OnHexColor();
    afx_msg void OnGreyscale();
    afx_msg void OnDoubleClicked();

    CZYSPColorDialog* m_pDialog = nullptr;   // not owned

    DECLARE_MESSAGE_MAP()
};

class CColorPage2 : public CPropertyPage {
    DECLARE_DYNAMIC(CColorPage2)
public:
    CColorPage2();
    void SetDialog(CZYSPColorDialog* dialog) { m_pDialog = dialog; }
    // The pickers and the edits take the colour; the edits are written by
    // the next data exchange.
    void SetRGB(BYTE red, BYTE green, BYTE blue);

    CZYSPColorPickerCtrl m_wndLum;      // 16973
    CZYSPColorPickerCtrl m_wndColor;    // 16662
    BYTE m_r = 0;
    BYTE m_g = 0;
    BYTE m_b = 0;
    int m_h = 0;
    int m_l = 0;
    int m_s = 0;

protected:
    BOOL OnInitDialog() override;
    // The edits are written again without hearing their notifications.
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRGBChanged();
    afx_msg void OnHLSChanged();
    afx_msg void OnLumChanged();
    afx_msg void OnColorChanged();
    afx_msg void OnDoubleClicked();

    // The hue, luminance and saturation edits from the three reals.
    void SetHLSEdits(double hue, double luminance, double saturation);
    // Writes the edits without hearing their change notifications.
    void WriteEdits();

    CZYSPColorDialog* m_pDialog = nullptr;   // not owned
    BOOL m_bIsReady = FALSE;
    BOOL m_bInUpdate = FALSE;

    DECLARE_MESSAGE_MAP()
};

class CZYSPColorDialog : public CDialog {
    DECLARE_DYNAMIC(CZYSPColorDialog)
public:
    // palette: not owned; null makes one from the system palette.
    explicit CZYSPColorDialog(COLORREF initial = 0, CWnd* parent = nullptr, HPALETTE palette = nullptr);
    ~CZYSPColorDialog() override;

    COLORREF GetColor() const { return m_NewColor; }
    void SetNewColor(COLORREF color);
    void UpdateStandardPage(BYTE red, BYTE green, BYTE blue);
    void UpdateCustomPage(BYTE red, BYTE green, BYTE blue);
    CPalette* GetPalette() const { return m_pPalette; }
    CPropertySheetCtrl* GetSheet() const { return m_pPropSheet; }
    CColorPage1& GetStandardPage() { return m_pageStandard; }
    CColorPage2& GetCustomPage() { return m_pageCustom; }
    CZYSPColorPickerCtrl& GetPreview() { return m_wndColors; }

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnSysColorChange();

    // The platform dialog takes over: its colour and its answer end this one.
    void HandOverToPlatformDialog();
    void RebuildPalette();

    COLORREF m_CurrentColor = 0;
    COLORREF m_NewColor = 0;
    CPalette* m_pPalette = nullptr;       // the caller's, or m_ownPalette
    CPalette m_callerPalette;             // wraps the caller's handle, never deleted
    CPalette m_ownPalette;
    BOOL m_bIsMyPalette = FALSE;
    CPropertySheetCtrl* m_pPropSheet = nullptr;   // deletes itself with its window
    CColorPage1 m_pageStandard;
    CColorPage2 m_pageCustom;
    CZYSPColorPickerCtrl m_wndColors;     // the preview

    DECLARE_MESSAGE_MAP()
};
