/*
 * Lets the user give the report's page size and orientation, and converts the size to millimetres
 * for the sheet. OnKillActive copies the controls into the fields, converts the length texts and
 * hands the result to the sheet; WriteToDocument later stores from those fields alone. m_bReady is
 * lowered while the page is first filled and while the two texts are swapped, so that the edit
 * handlers ignore changes made by code. A new orientation goes at once to the application's
 * printer defaults, and OnCancel sets it back from the document.
 */
#include "app/DocPropertiesPageSize.h"

#include "resources/DocProperties.h"
#include "resources/QuilletResource.h"

#include "framework/dialogs/DialogHelpers.h"
#include "classlib/AfxRes.h"
#include "classlib/WinApp.h"
#include "document/model/DocProperties.h"
#include "reportdoc/KavDocument.h"

#include <commctrl.h>

#include <cmath>
#include <cwchar>

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr int kInchRows = 4;  // the predefined rows before A5 are in inches
constexpr double kA4Width = 210;
constexpr double kA4Height = 297;

bool IsChecked(const CQVButtonControl& button)
{
    return button.GetCheck() == BST_CHECKED;
}

int CheckState(bool checked)
{
    return checked ? BST_CHECKED : BST_UNCHECKED;
}

// Runs f on the locked printer mode; false without printer defaults.
template <class F>
bool WithPrinterMode(F f)
{
    // The mode is changed in place through the application's own handle, so SetPrinterOrientation
    // needs no further step to store it and nothing here frees the handle.
    CWinApp* app = AfxGetApp();
    PRINTDLGW defaults = {};
    defaults.lStructSize = sizeof defaults;
    if (!app || !app->GetPrinterDeviceDefaults(&defaults) || !defaults.hDevMode)
        return false;
    auto* mode = static_cast<DEVMODEW*>(::GlobalLock(defaults.hDevMode));
    if (!mode)
        return false;
    f(*mode);
    ::GlobalUnlock(defaults.hDevMode);
    return true;
}

// The width and height edits take only what a length is typed with.
LRESULT CALLBACK LengthEditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    if (message == WM_CHAR) {
        const auto ch = wchar_t(wParam);
        // Characters below the space, such as backspace and Ctrl+V, pass on to the edit. Returning
        // 0 drops a character before the edit sees it. Text set by code sends no WM_CHAR and is
        // not filtered.
        if (!(ch >= L'0' && ch <= L'9') && ch >= L' ' && ch != L'.')
            return 0;
    } else if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(hWnd, &LengthEditProc, id);
    }
    return ::DefSubclassProc(hWnd, message, wParam, lParam);
}

CString FormatMillimetres(double value)
{
    CString text;
    text.Format(L"%.2f", value);
    return text;
}

}  // namespace

double ReadPageLength(const std::wstring& text, PageLengthUnit unit)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    // wcstod leaves end at the first character after the number, where the unit is looked for. For
    // kTyped, "8.5 in" gives 8.5, the blank is skipped and the result is 215.9, while "210" stays
    // 210. For kInches the rest of the text is not looked at.
    const double number = std::wcstod(start, &end);
    // An infinite or unparsable length would make a page of no size.
    if (end == start || !std::isfinite(number) || !(number > 0))
        return 0;
    bool inches = unit == PageLengthUnit::kInches;
    if (unit == PageLengthUnit::kTyped) {
        while (*end == L' ' || *end == L'\t')
            ++end;
        inches = end[0] == L'i' && end[1] == L'n';
    }
    return inches ? number * kMillimetresPerInch : number;
}

bool LimitLengthTyping(HWND edit)
{
    return edit && ::SetWindowSubclass(edit, &LengthEditProc, 0, 0) != FALSE;
}

short GetPrinterOrientation()
{
    short orientation = 0;
    WithPrinterMode([&](DEVMODEW& mode) { orientation = mode.dmOrientation; });
    return orientation;
}

bool SetPrinterOrientation(short orientation)
{
    return WithPrinterMode([&](DEVMODEW& mode) { mode.dmOrientation = orientation; });
}

BEGIN_MESSAGE_MAP(CDocPropertiesPage5, CDocPropertiesPage)
    ON_EN_CHANGE(IDC_DOCPROP_WIDTH, OnWidthChanged)
    ON_EN_CHANGE(IDC_DOCPROP_HEIGHT, OnHeightChanged)
    ON_BN_CLICKED(IDC_DOCPROP_SAME_AS_PRINTER, OnSameAsPrinter)
    ON_BN_CLICKED(IDC_DOCPROP_PREDEFINED, OnPredefined)
    ON_BN_CLICKED(IDC_DOCPROP_CUSTOM, OnCustom)
    ON_CBN_SELCHANGE(IDC_DOCPROP_SIZES, OnSizeSelected)
    ON_BN_CLICKED(IDC_DOCPROP_PORTRAIT, OnOrientation)
    ON_BN_CLICKED(IDC_DOCPROP_LANDSCAPE, OnOrientation)
    ON_BN_CLICKED(IDC_DOCPROP_PRINT_SETUP, OnPrintSetup)
END_MESSAGE_MAP()

CDocPropertiesPage5::CDocPropertiesPage5() : CDocPropertiesPage(IDD_DOCPROP_PAGE) {}

BOOL CDocPropertiesPage5::OnInitDialog()
{
    CDocPropertiesPage::OnInitDialog();
    // SetText makes an edit send EN_CHANGE; with the flag down the handlers return early, so
    // filling the edits does not enable Apply.
    m_bReady = FALSE;
    const std::pair<CQVControl*, int> wrappers[] = {
        {&m_samePrinter, IDC_DOCPROP_SAME_AS_PRINTER}, {&m_predefined, IDC_DOCPROP_PREDEFINED},
        {&m_custom, IDC_DOCPROP_CUSTOM},               {&m_portrait, IDC_DOCPROP_PORTRAIT},
        {&m_landscape, IDC_DOCPROP_LANDSCAPE},         {&m_width, IDC_DOCPROP_WIDTH},
        {&m_height, IDC_DOCPROP_HEIGHT},               {&m_sizes, IDC_DOCPROP_SIZES},
    };
    for (const auto& [wrapper, id] : wrappers)
        wrapper->Attach(GetDlgItemHandle(this, id));
    for (int id : {IDC_DOCPROP_WIDTH, IDC_DOCPROP_HEIGHT})
        LimitLengthTyping(GetDlgItemHandle(this, id));

    // The combo's index is used as the row of the predefined size further down, so the strings
    // must go in by row.
    for (int row = 0; row < kPageSizeRowCount; ++row)
        m_sizes.AddString(FormatPredefinedPageSize(row).c_str());
    m_sizes.SetCurSel(kDefaultPageSizeRow);

    if (CKavDocProperties* properties = GetProperties()) {
        switch (properties->GetPageSizeKind()) {
        case kPageSizePrinter: {
            m_samePrinter.SetCheck(BST_CHECKED);
            EnableSizeControls(false, false);
            std::wstring width, height;
            properties->GetPageSizeTexts(true, width, height);
            SetEditTexts(width.c_str(), height.c_str());
            break;
        }
        case kPageSizeCustom:
            m_custom.SetCheck(BST_CHECKED);
            SetEditTexts(properties->GetCustomWidthText().c_str(), properties->GetCustomHeightText().c_str());
            EnableSizeControls(false, true);
            break;
        case kPageSizePredefined: {
            m_predefined.SetCheck(BST_CHECKED);
            const int row = properties->GetPageSizeRow();
            m_sizes.SetCurSel(row);
            SetEditTexts(GetPredefinedPageWidthText(row).c_str(), GetPredefinedPageHeightText(row).c_str());
            EnableSizeControls(true, false);
            break;
        }
        default:
            break;
        }
        m_portrait.SetCheck(CheckState(properties->GetOrientation() == kOrientationPortrait));
        m_landscape.SetCheck(CheckState(properties->GetOrientation() == kOrientationLandscape));
    }
    // Reads the filled controls into the fields and gives the sheet its size. The result is
    // ignored and m_bReady is down, so an unusable length in the document shows no message here.
    OnKillActive();
    if (IsChecked(m_landscape)) {
        // This swap needs m_bReady down. Were it up, setting the width edit to 297 would run
        // OnWidthChanged, m_widthText would turn from 210 to 297, and the height edit would then
        // get 297 as well. The fields are read back so that they match the edits.
        SetEditTexts(m_heightText, m_widthText);
        m_width.GetText(m_widthText);
        m_height.GetText(m_heightText);
    }
    m_initialised = true;
    m_bReady = TRUE;
    return TRUE;
}

void CDocPropertiesPage5::SetEditTexts(const CString& width, const CString& height)
{
    m_width.SetText(width);
    m_height.SetText(height);
}

void CDocPropertiesPage5::EnableSizeControls(bool combo, bool edits)
{
    m_sizes.Enable(combo);
    m_width.Enable(edits);
    m_height.Enable(edits);
}

// FALSE means that a length is unusable. The fields and the sheet's size have been updated even
// then, with 0 for the unusable length.
BOOL CDocPropertiesPage5::OnKillActive()
{
    m_samePrinterChecked = IsChecked(m_samePrinter);
    m_predefinedChecked = IsChecked(m_predefined);
    m_customChecked = IsChecked(m_custom);
    m_portraitChecked = IsChecked(m_portrait);
    m_landscapeChecked = IsChecked(m_landscape);
    m_row = m_sizes.GetCurSel();
    m_width.GetText(m_widthText);
    m_height.GetText(m_heightText);
    m_printerPortrait = m_portraitChecked;

    PageLengthUnit unit = PageLengthUnit::kMillimetres;
    // Only a custom text decides its own unit. Predefined rows 0 to 3 are read as inches, so 8.5
    // becomes 215.9; later rows and the printer's paper are read as millimetres.
    if (m_customChecked)
        unit = PageLengthUnit::kTyped;
    else if (m_predefinedChecked && m_row < kInchRows)
        unit = PageLengthUnit::kInches;
    const double width = ReadPageLength(m_widthText.GetString(), unit);
    const double height = ReadPageLength(m_heightText.GetString(), unit);
    CQVEditControl* bad = nullptr;
    if (width <= 0)
        bad = &m_width;
    if (height <= 0)
        bad = &m_height;
    if (auto* sheet = DYNAMIC_DOWNCAST(CDocProperties, GetParentSheet())) {
        sheet->SetPageWidth(width);
        sheet->SetPageHeight(height);
    }
    if (bad && m_bReady) {
        CString message;
        message.LoadString(IDS_VALID_NUMBER);
        CWnd* sheet = GetParentSheet();
        ShowMessageBox(message, MB_OK, 0, nullptr, sheet ? sheet->m_hWnd : m_hWnd);
        bad->SetFocus();
    }
    return bad == nullptr;
}

BOOL CDocPropertiesPage5::OnApply()
{
    if (!m_initialised)
        return TRUE;
    // A bad length must be reported on Apply, so the flag is raised for the check and then put
    // back as it was.
    const BYTE ready = m_bReady;
    m_bReady = TRUE;
    const BOOL valid = OnKillActive();
    m_bReady = ready;
    if (!valid)
        return FALSE;
    return ApplyToDocument();
}

void CDocPropertiesPage5::WriteToDocument(CKavDocProperties& properties)
{
    const int32_t orientation = m_portraitChecked ? kOrientationPortrait : kOrientationLandscape;
    properties.SetOrientation(orientation);
    properties.SetPrintOrientation(orientation);
    // Only the values of the chosen kind are written; the row or custom texts of another kind stay
    // in the document as they were.
    if (m_samePrinterChecked) {
        properties.SetPageSizeKind(kPageSizePrinter);
    } else if (m_predefinedChecked) {
        properties.SetPageSizeKind(kPageSizePredefined);
        properties.SetPageSizeRow(m_row);
    } else {
        properties.SetPageSizeKind(kPageSizeCustom);
        properties.SetCustomWidthText(m_widthText.GetString());
        properties.SetCustomHeightText(m_heightText.GetString());
    }
}

void CDocPropertiesPage5::OnWidthChanged()
{
    if (!m_bReady)
        return;
    m_width.GetText(m_widthText);
    SetModified(TRUE);
}

void CDocPropertiesPage5::OnHeightChanged()
{
    if (!m_bReady)
        return;
    m_height.GetText(m_heightText);
    SetModified(TRUE);
}

void CDocPropertiesPage5::OnSameAsPrinter()
{
    SetModified(TRUE);
    EnableSizeControls(false, false);
    SIZE paper = {0, 0};
    // The paper comes in tenths of a millimetre: 2100 by 2970 shows as 210.00 by 297.00 in
    // portrait and 297.00 by 210.00 otherwise. A side left at 0, as both are without a document,
    // is taken from A4.
    if (CKavDocument* document = GetDocument())
        document->GetPrinterPageSize(paper);
    double width = paper.cx * 0.1;
    double height = paper.cy * 0.1;
    if (width == 0)
        width = kA4Width;
    if (height == 0)
        height = kA4Height;
    if (m_portraitChecked)
        SetEditTexts(FormatMillimetres(width), FormatMillimetres(height));
    else
        SetEditTexts(FormatMillimetres(height), FormatMillimetres(width));
}

void CDocPropertiesPage5::OnPredefined()
{
    SetModified(TRUE);
    EnableSizeControls(true, false);
    // Clicking the radio button leaves the combo's selection alone, so no CBN_SELCHANGE comes and
    // the texts must be set from here.
    OnSizeSelected();
}

void CDocPropertiesPage5::OnCustom()
{
    SetModified(TRUE);
    EnableSizeControls(false, true);
}

void CDocPropertiesPage5::OnSizeSelected()
{
    const int row = m_sizes.GetCurSel();
    const CString width = GetPredefinedPageWidthText(row).c_str();
    const CString height = GetPredefinedPageHeightText(row).c_str();
    if (IsChecked(m_portrait))
        SetEditTexts(width, height);
    else
        SetEditTexts(height, width);
}

void CDocPropertiesPage5::OnOrientation()
{
    // m_portraitChecked still holds the orientation last read, so a click on the button already
    // checked ends here and the texts are not swapped again.
    if (!m_bReady || IsChecked(m_portrait) == m_portraitChecked)
        return;
    m_bReady = FALSE;
    const CString width = m_widthText;
    SetEditTexts(m_heightText, width);
    m_bReady = TRUE;
    // Must come before the printer is set: it refreshes m_portraitChecked, which chooses the value
    // below, and gives the sheet the swapped size.
    OnKillActive();
    SetPrinterOrientation(m_portraitChecked ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE);
    SetModified(TRUE);
}

void CDocPropertiesPage5::RunPrintSetup()
{
    // Straight to the application's handler: routed, the command would reach
    // the document's own Print Setup, which stores the orientation in the
    // document behind the sheet, where Cancel could not take it back.
    if (CWinApp* app = AfxGetApp())
        app->OnCmdMsg(ID_FILE_PRINT_SETUP, CN_COMMAND, nullptr, nullptr);
}

void CDocPropertiesPage5::OnPrintSetup()
{
    RunPrintSetup();
    const short orientation = GetPrinterOrientation();
    const bool portrait = orientation == 0 || orientation == DMORIENT_PORTRAIT;
    m_portrait.SetCheck(CheckState(portrait));
    m_landscape.SetCheck(CheckState(!portrait));
    // SetCheck sends no BN_CLICKED, so the handlers are called by hand. OnOrientation goes first,
    // because OnSameAsPrinter orders width and height by the m_portraitChecked refreshed there.
    OnOrientation();
    if (IsChecked(m_samePrinter))
        OnSameAsPrinter();
}

void CDocPropertiesPage5::OnCancel()
{
    if (const CKavDocProperties* properties = GetProperties()) {
        const short orientation = GetPrinterOrientation();
        // The document is the reference, not the printer's state when the sheet opened: after an
        // Apply it holds the applied orientation, and Cancel goes back to that one.
        const bool documentPortrait = properties->GetOrientation() == kOrientationPortrait;
        if (orientation != 0 && (orientation == DMORIENT_PORTRAIT) != documentPortrait)
            SetPrinterOrientation(documentPortrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE);
    }
    CDocPropertiesPage::OnCancel();
}
