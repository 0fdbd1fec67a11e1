/*
 * Runs a modal colour choice, either through the platform's dialog or through a two-page dialog
 * whose pickers, edits and preview are kept showing one colour. A change on either page goes to
 * the dialog's SetNewColor, which holds the result and repaints the preview, and then to the other
 * page through UpdateStandardPage or UpdateCustomPage. Both pages reach the dialog through a
 * pointer set in its constructor, before their windows exist, so values may be stored in them
 * early and shown later. The custom page uses m_bInUpdate to keep its own writes to the edits from
 * being taken for typing. The pickers share one palette, borrowed from the caller or built here
 * and rebuilt when the system colours change.
 */
#include "toolkit/controls/ZYSPColorDialog.h"

#include "toolkit/commandbars/ZYSPColorArithmetic.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPPropertySheetCtrl.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/CommonDialogs.h"
#include "classlib/DataExchange.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_DYNAMIC(CColorPage1, CPropertyPage)
IMPLEMENT_DYNAMIC(CColorPage2, CPropertyPage)
IMPLEMENT_DYNAMIC(CZYSPColorDialog, CDialog)

BEGIN_MESSAGE_MAP(CColorPage1, CPropertyPage)
    ON_BN_CLICKED(IDC_ZYSP_COLOR_HEX, OnHexColor)
    ON_BN_CLICKED(IDC_ZYSP_COLOR_GRAY, OnGreyscale)
    ON_BN_DOUBLECLICKED(IDC_ZYSP_COLOR_HEX, OnDoubleClicked)
    ON_BN_DOUBLECLICKED(IDC_ZYSP_COLOR_GRAY, OnDoubleClicked)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CColorPage2, CPropertyPage)
    ON_EN_CHANGE(IDC_ZYSP_COLOR_RED, OnRGBChanged)
    ON_EN_CHANGE(IDC_ZYSP_COLOR_GREEN, OnRGBChanged)
    ON_EN_CHANGE(IDC_ZYSP_COLOR_BLUE, OnRGBChanged)
    ON_EN_CHANGE(IDC_ZYSP_COLOR_HUE, OnHLSChanged)
    ON_EN_CHANGE(IDC_ZYSP_COLOR_LUM, OnHLSChanged)
    ON_EN_CHANGE(IDC_ZYSP_COLOR_SAT, OnHLSChanged)
    ON_BN_CLICKED(IDC_ZYSP_COLOR_LUMBAR, OnLumChanged)
    ON_BN_CLICKED(IDC_ZYSP_COLOR, OnColorChanged)
    ON_BN_DOUBLECLICKED(IDC_ZYSP_COLOR, OnDoubleClicked)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CZYSPColorDialog, CDialog)
    ON_WM_DESTROY()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

namespace {

// Colour depth is bits per plane times planes: a 4-plane display with 1 bit each gives 4, which
// sends the user to the platform dialog, while 32 bits in one plane gives 32.
int ScreenBitsPerPixel()
{
    HDC screen = ::GetDC(nullptr);
    const int bits = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
    ::ReleaseDC(nullptr, screen);
    return bits;
}

// A component 0..1 as the edits show it.
int ToEdit(double value)
{
    // Rounds to the nearest step, so 0.5 gives 127.5 and shows as 128; the cap keeps a value
    // slightly above 1 inside the edit's range.
    return std::min(255, static_cast<int>(std::lround(value * 255)));
}

// An edit's 0..255 back to a component.
double FromEdit(int value)
{
    // Takes the middle of the step rather than its lower edge: 0 becomes about 0.002 and 127
    // becomes exactly 0.5. For 255 the sum would be 255.5 / 255, so the cap brings it back to 1.
    return std::min(1.0, (value + 0.5) / 255);
}

BOOL RunPlatformDialog(COLORREF initial, COLORREF& chosen, CWnd* parent, INT_PTR* answer = nullptr)
{
    CColorDialog dialog(initial, CC_FULLOPEN | CC_ANYCOLOR, parent);
    const INT_PTR result = dialog.DoModal();
    // Stored before the test below, so the caller learns the dialog's answer even when no colour
    // was confirmed.
    if (answer)
        *answer = result;
    if (result != IDOK)
        return FALSE;
    chosen = dialog.GetColor();
    return TRUE;
}

} // namespace

BOOL ZYSPChooseColor(BOOL systemDialog, COLORREF initial, COLORREF& chosen, CWnd* parent, CPalette* palette)
{
    if (systemDialog)
        return RunPlatformDialog(initial, chosen, parent);
    // The dialog only borrows the handle: its destructor detaches it, so the palette must outlive
    // this call but is not deleted by it.
    CZYSPColorDialog dialog(initial, parent,
                            palette ? static_cast<HPALETTE>(palette->GetSafeHandle()) : nullptr);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    chosen = dialog.GetColor();
    return TRUE;
}

// ---- The standard page ----

CColorPage1::CColorPage1() : CPropertyPage(IDD_ZYSP_COLOR_PAGE_STANDARD) {}

BOOL CColorPage1::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The controls exist only once the base class has run, so subclassing has to follow it; type
    // and palette are then set on the attached pickers.
    m_hexpicker.SubclassDlgItem(IDC_ZYSP_COLOR_HEX, this);
    m_hexpicker_greyscale.SubclassDlgItem(IDC_ZYSP_COLOR_GRAY, this);
    m_hexpicker.SetType(CZYSPColorPickerCtrl::HEX);
    m_hexpicker_greyscale.SetType(CZYSPColorPickerCtrl::HEX_GREYSCALE);
    CPalette* palette = m_pDialog ? m_pDialog->GetPalette() : nullptr;
    m_hexpicker.SetPalette(palette);
    m_hexpicker_greyscale.SetPalette(palette);
    return TRUE;
}

// A colour picked on this page becomes the dialog's new colour and the custom page's values.
void CColorPage1::TellDialog(COLORREF color)
{
    if (m_pDialog) {
        m_pDialog->SetNewColor(color);
        m_pDialog->UpdateCustomPage(GetRValue(color), GetGValue(color), GetBValue(color));
    }
}

// The hexagon already shows the pick, so only the grey strip has to follow. TellDialog does not
// touch this page, which is why the other picker is updated and repainted here.
void CColorPage1::OnHexColor()
{
    const COLORREF color = m_hexpicker.GetColor();
    TellDialog(color);
    m_hexpicker_greyscale.SetColor(color);
    m_hexpicker_greyscale.Invalidate();
}

void CColorPage1::OnGreyscale()
{
    double hue = 0, luminance = 0, saturation = 0;
    // Unlike the hexagon's handler, this one rebuilds the colour from the strip's hue, luminance
    // and saturation instead of asking for its colour.
    m_hexpicker_greyscale.GetHLS(&hue, &luminance, &saturation);
    const COLORREF color = ConvertHLSToRGBDegrees(hue, luminance, saturation);
    TellDialog(color);
    m_hexpicker.SetColor(color);
    m_hexpicker.Invalidate();
}

// The first click of the double click has already passed its colour on through the click handler,
// so closing with IDOK is enough to accept it.
void CColorPage1::OnDoubleClicked()
{
    if (m_pDialog)
        m_pDialog->EndDialog(IDOK);
}

// ---- The custom page ----

CColorPage2::CColorPage2() : CPropertyPage(IDD_ZYSP_COLOR_PAGE_CUSTOM) {}

// Each range check directly follows the transfer of its own field, because a failed check refers
// to the control exchanged last. Keep the pairs together when adding a field.
void CColorPage2::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ZYSP_COLOR_HUE, m_h);
    DDV_MinMaxInt(pDX, m_h, 0, 255);
    DDX_Text(pDX, IDC_ZYSP_COLOR_SAT, m_s);
    DDV_MinMaxInt(pDX, m_s, 0, 255);
    DDX_Text(pDX, IDC_ZYSP_COLOR_LUM, m_l);
    DDV_MinMaxInt(pDX, m_l, 0, 255);
    DDX_Text(pDX, IDC_ZYSP_COLOR_RED, m_r);
    DDV_MinMaxByte(pDX, m_r, 0, 255);
    DDX_Text(pDX, IDC_ZYSP_COLOR_GREEN, m_g);
    DDV_MinMaxByte(pDX, m_g, 0, 255);
    DDX_Text(pDX, IDC_ZYSP_COLOR_BLUE, m_b);
    DDV_MinMaxByte(pDX, m_b, 0, 255);
}

BOOL CColorPage2::OnInitDialog()
{
    // Writing the edits and setting up the spin buttons can raise change notifications; the flag,
    // together with m_bIsReady, keeps the handlers quiet until the page is complete.
    m_bInUpdate = TRUE;
    CPropertyPage::OnInitDialog();
    m_wndColor.SubclassDlgItem(IDC_ZYSP_COLOR, this);
    m_wndLum.SubclassDlgItem(IDC_ZYSP_COLOR_LUMBAR, this);
    m_wndColor.SetType(CZYSPColorPickerCtrl::PICKER);
    m_wndLum.SetType(CZYSPColorPickerCtrl::LUMINANCE);
    CPalette* palette = m_pDialog ? m_pDialog->GetPalette() : nullptr;
    m_wndColor.SetPalette(palette);
    m_wndLum.SetPalette(palette);
    double hue = 0, luminance = 0, saturation = 0;
    // The dialog may have given the colour picker its value through SetRGB before this window
    // existed, so the luminance bar is aligned with what the picker holds.
    m_wndColor.GetHLS(&hue, &luminance, &saturation);
    m_wndLum.SetHLS(hue, luminance, saturation);
    m_wndLum.SetLuminanceBarWidth(14);
    for (UINT spin : {IDC_ZYSP_COLOR_HUE_SPIN, IDC_ZYSP_COLOR_SAT_SPIN, IDC_ZYSP_COLOR_LUM_SPIN,
                      IDC_ZYSP_COLOR_RED_SPIN, IDC_ZYSP_COLOR_GREEN_SPIN, IDC_ZYSP_COLOR_BLUE_SPIN})
        SendDlgItemMessage(spin, UDM_SETRANGE32, 0, 255);
    // Shows the component values stored so far, including those set before the edits were created.
    UpdateData(FALSE);
    m_bInUpdate = FALSE;
    m_bIsReady = TRUE;
    return TRUE;
}

BOOL CColorPage2::OnSetActive()
{
    // The previous value is restored rather than cleared, so an activation inside another update
    // does not end that update's protection early.
    const BOOL saved = m_bInUpdate;
    m_bInUpdate = TRUE;
    const BOOL result = CPropertyPage::OnSetActive();
    m_bInUpdate = saved;
    return result;
}

void CColorPage2::SetHLSEdits(double hue, double luminance, double saturation)
{
    m_h = ToEdit(hue);
    m_l = ToEdit(luminance);
    m_s = ToEdit(saturation);
}

void CColorPage2::WriteEdits()
{
    // Without a window there are no edits to write; the members keep the values for the exchange
    // in OnInitDialog.
    if (!GetSafeHwnd())
        return;
    const BOOL saved = m_bInUpdate;
    m_bInUpdate = TRUE;
    UpdateData(FALSE);
    m_bInUpdate = saved;
}

void CColorPage2::SetRGB(BYTE red, BYTE green, BYTE blue)
{
    double hue = 0, saturation = 0, luminance = 0;
    // Mind the argument order: this conversion returns hue, saturation, luminance, while SetHLS
    // and SetHLSEdits take hue, luminance, saturation. All are doubles, so a swap would compile.
    ConvertRGBToHLS(RGB(red, green, blue), hue, saturation, luminance);
    m_wndColor.SetHLS(hue, luminance, saturation);
    m_wndLum.SetHLS(hue, luminance, saturation);
    m_r = red;
    m_g = green;
    m_b = blue;
    // Only the members change here. When a colour is picked on the standard page, the edits catch
    // up as this page is activated.
    SetHLSEdits(hue, luminance, saturation);
}

void CColorPage2::OnRGBChanged()
{
    if (!m_bIsReady || m_bInUpdate)
        return;
    // The flag covers the read as well, so notifications raised while the input is parsed or
    // rejected do not enter this handler again.
    m_bInUpdate = TRUE;
    const BOOL valid = UpdateData(TRUE);
    m_bInUpdate = FALSE;
    // Input that is not a number from 0 to 255 stops here, leaving the pickers, the preview and
    // the other page on the last valid colour.
    if (!valid)
        return;
    const COLORREF color = RGB(m_r, m_g, m_b);
    if (m_pDialog) {
        m_pDialog->SetNewColor(color);
        m_pDialog->UpdateStandardPage(m_r, m_g, m_b);
    }
    double hue = 0, saturation = 0, luminance = 0;
    ConvertRGBToHLS(color, hue, saturation, luminance);
    SetHLSEdits(hue, luminance, saturation);
    // Rewrites all six edits. The change notifications this causes would otherwise run
    // OnHLSChanged and convert the rounded values back, shifting the colour just typed.
    WriteEdits();
    m_wndColor.SetHLS(hue, luminance, saturation);
    m_wndLum.SetHLS(hue, luminance, saturation);
}

void CColorPage2::OnHLSChanged()
{
    if (!m_bIsReady || m_bInUpdate)
        return;
    m_bInUpdate = TRUE;
    const BOOL valid = UpdateData(TRUE);
    m_bInUpdate = FALSE;
    if (!valid)
        return;
    // The typed hue, luminance and saturation stay as they are; only red, green and blue are
    // derived. Recomputing the typed three from the 8-bit colour could change them under the
    // user's hands, for instance losing the hue of a grey.
    const double hue = FromEdit(m_h);
    const double luminance = FromEdit(m_l);
    const double saturation = FromEdit(m_s);
    const COLORREF color = ConvertHLSToRGB(hue, luminance, saturation);
    m_r = GetRValue(color);
    m_g = GetGValue(color);
    m_b = GetBValue(color);
    WriteEdits();
    if (m_pDialog) {
        m_pDialog->SetNewColor(color);
        m_pDialog->UpdateStandardPage(m_r, m_g, m_b);
    }
    m_wndColor.SetHLS(hue, luminance, saturation);
    m_wndLum.SetHLS(hue, luminance, saturation);
}

void CColorPage2::OnLumChanged()
{
    if (!m_bIsReady)
        return;
    double luminance = 0;
    m_wndLum.GetHLS(nullptr, &luminance, nullptr);
    // The bar decides luminance alone, so -1 is passed for the two components that this drag does
    // not set. Hue and saturation are then read back from the spectrum picker to complete the
    // colour.
    m_wndColor.SetHLS(-1, luminance, -1);
    double hue = 0, saturation = 0;
    m_wndColor.GetHLS(&hue, &luminance, &saturation);
    SetHLSEdits(hue, luminance, saturation);
    const COLORREF color = ConvertHLSToRGB(hue, luminance, saturation);
    m_r = GetRValue(color);
    m_g = GetGValue(color);
    m_b = GetBValue(color);
    WriteEdits();
    if (m_pDialog) {
        m_pDialog->SetNewColor(color);
        m_pDialog->UpdateStandardPage(m_r, m_g, m_b);
    }
}

void CColorPage2::OnColorChanged()
{
    if (!m_bIsReady)
        return;
    double hue = 0, luminance = 0, saturation = 0;
    m_wndColor.GetHLS(&hue, &luminance, &saturation);
    // The mirror case of OnLumChanged: the spectrum supplies hue and saturation, and -1 stands in
    // for the bar's luminance. The bar is repainted because its shades depend on the other two.
    m_wndLum.SetHLS(hue, -1, saturation);
    m_wndLum.Invalidate();
    const COLORREF color = m_wndColor.GetColor();
    m_r = GetRValue(color);
    m_g = GetGValue(color);
    m_b = GetBValue(color);
    SetHLSEdits(hue, luminance, saturation);
    WriteEdits();
    if (m_pDialog) {
        m_pDialog->SetNewColor(ConvertHLSToRGB(hue, luminance, saturation));
        m_pDialog->UpdateStandardPage(m_r, m_g, m_b);
    }
}

void CColorPage2::OnDoubleClicked()
{
    if (m_pDialog)
        m_pDialog->EndDialog(IDOK);
}

// ---- The dialog ----

CZYSPColorDialog::CZYSPColorDialog(COLORREF initial, CWnd* parent, HPALETTE palette)
    : CDialog(IDD_ZYSP_COLOR_DIALOG, parent), m_CurrentColor(initial), m_NewColor(initial)
{
    // The handle is wrapped only to offer a CPalette pointer. With no handle m_pPalette stays
    // null, which makes OnInitDialog build a palette.
    if (palette) {
        m_callerPalette.Attach(palette);
        m_pPalette = &m_callerPalette;
    }
    m_pageStandard.SetDialog(this);
    m_pageCustom.SetDialog(this);
}

CZYSPColorDialog::~CZYSPColorDialog()
{
    // The caller's palette stays the caller's.
    m_callerPalette.Detach();
}

void CZYSPColorDialog::RebuildPalette()
{
    // Frees the palette of an earlier call first, since OnSysColorChange rebuilds into the same
    // object.
    m_ownPalette.DeleteObject();
    // LOGPALETTE already contains one entry, so this has room for 257. The vector is zeroed, so
    // entries that neither query below fills are black.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = 256;
    HDC screen = ::GetDC(nullptr);
    const UINT read = ::GetSystemPaletteEntries(screen, 0, 256, logical->palPalEntry);
    ::ReleaseDC(nullptr, screen);
    // A display without a system palette: the stock colours fill the start.
    if (read == 0)
        ::GetPaletteEntries(static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)), 0, 20, logical->palPalEntry);
    m_ownPalette.CreatePalette(logical);
    m_pPalette = &m_ownPalette;
    m_bIsMyPalette = TRUE;
}

// The platform dialog is owned by this dialog's parent, as this one is not yet shown or already
// hidden. It starts from the original colour, and its answer becomes the result of DoModal; on
// cancel m_NewColor is unchanged.
void CZYSPColorDialog::HandOverToPlatformDialog()
{
    INT_PTR answer = IDCANCEL;
    COLORREF chosen = m_NewColor;
    if (RunPlatformDialog(m_CurrentColor, chosen, GetParent(), &answer))
        m_NewColor = chosen;
    EndDialog(static_cast<int>(answer));
}

BOOL CZYSPColorDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Decided before any control is set up; ending the dialog here means it closes without its own
    // pages being created.
    if (ZYSPNeedsPlatformColorDialog(ScreenBitsPerPixel())) {
        HandOverToPlatformDialog();
        return TRUE;
    }
    // Must precede the creation of the sheet, because the pages fetch the palette through
    // GetPalette in their own OnInitDialog.
    if (!m_pPalette)
        RebuildPalette();

    m_wndColors.SubclassDlgItem(IDC_ZYSP_COLOR, this);
    m_wndColors.SetType(CZYSPColorPickerCtrl::CURRENT);
    m_wndColors.SetPalette(m_pPalette);
    m_wndColors.SetStartColor(m_CurrentColor);
    m_wndColors.SetColor(m_CurrentColor);

    // The sheet is on the heap because it deletes itself with its window, whereas the pages are
    // members of this dialog and are only lent to it.
    m_pPropSheet = new CPropertySheetCtrl(L"", this);
    m_pPropSheet->AddPage(&m_pageStandard);
    m_pPropSheet->AddPage(&m_pageCustom);
    if (m_pPropSheet->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0)) {
        CRect place;
        if (CWnd* placeholder = GetDlgItem(IDC_ZYSP_COLOR_PLACEHOLDER)) {
            // The template's placeholder marks where the sheet goes. Its rectangle is in screen
            // coordinates and has to be converted, since a child window is positioned in client
            // coordinates.
            placeholder->GetWindowRect(&place);
            ScreenToClient(&place);
            m_pPropSheet->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE);
        }
    } else {
        m_pPropSheet = nullptr;   // its window's end deleted it
    }

    const BYTE red = GetRValue(m_CurrentColor);
    const BYTE green = GetGValue(m_CurrentColor);
    const BYTE blue = GetBValue(m_CurrentColor);
    // Both pages start on the initial colour; a page whose window is created later picks up these
    // stored values then.
    UpdateStandardPage(red, green, blue);
    UpdateCustomPage(red, green, blue);
    return TRUE;
}

void CZYSPColorDialog::SetNewColor(COLORREF color)
{
    m_NewColor = color;
    m_wndColors.SetColor(color);
    // The colour is stored even without a window; only the immediate repaint needs one.
    if (m_wndColors.GetSafeHwnd())
        m_wndColors.RedrawWindow();
}

void CZYSPColorDialog::UpdateStandardPage(BYTE red, BYTE green, BYTE blue)
{
    m_pageStandard.m_hexpicker.SetRGB(red, green, blue);
    m_pageStandard.m_hexpicker_greyscale.SetRGB(red, green, blue);
}

void CZYSPColorDialog::UpdateCustomPage(BYTE red, BYTE green, BYTE blue)
{
    m_pageCustom.SetRGB(red, green, blue);
}

void CZYSPColorDialog::OnDestroy()
{
    // A borrowed palette is left alone. Clearing the pointer and the flag keeps GetPalette from
    // returning a deleted palette and lets a later OnInitDialog build a new one.
    if (m_bIsMyPalette) {
        m_ownPalette.DeleteObject();
        m_pPalette = nullptr;
        m_bIsMyPalette = FALSE;
    }
    CDialog::OnDestroy();
}

void CZYSPColorDialog::OnSysColorChange()
{
    CDialog::OnSysColorChange();
    zyspGlobalData.UpdateSysColors();
    if (!m_bIsMyPalette)
        return;
    // The colour depth may have changed along with the colours, so it is tested again: at 8 bits
    // or more the palette is rebuilt and given to all five pickers, at 7 or fewer the platform
    // dialog takes over.
    if (!ZYSPNeedsPlatformColorDialog(ScreenBitsPerPixel())) {
        RebuildPalette();
        m_pageStandard.m_hexpicker.SetPalette(m_pPalette);
        m_pageStandard.m_hexpicker_greyscale.SetPalette(m_pPalette);
        m_pageCustom.m_wndColor.SetPalette(m_pPalette);
        m_pageCustom.m_wndLum.SetPalette(m_pPalette);
        m_wndColors.SetPalette(m_pPalette);
        Invalidate();
        return;
    }
    // Hidden first so that this dialog does not stay visible behind the platform's while that one
    // runs.
    ShowWindow(SW_HIDE);
    HandOverToPlatformDialog();
}
