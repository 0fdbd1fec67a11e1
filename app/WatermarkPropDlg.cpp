/*
 * Keeps one watermark and the dialog's controls in step. OnInitDialog attaches the controls and
 * loads them from the watermark; afterwards the handlers write the user's edits into it, and the
 * preview callback draws straight from that same object. Setting an edit's text from code raises
 * the same notification as typing, so m_updating holds off the handlers that would otherwise
 * compute from it. OnOK reads the controls once more and closes the dialog only when the name and
 * the numbers pass.
 */
#include "app/WatermarkPropDlg.h"

#include "app/DocProperties.h"
#include "app/DocPropertiesPageSize.h"
#include "app/DocPropertiesPages.h"
#include "app/PreviewDrawing.h"
#include "app/TextStyleControls.h"
#include "resources/Watermarks.h"
#include "resources/QuilletResource.h"

#include "framework/dialogs/DialogHelpers.h"
#include "base/images/ImageManager.h"
#include "base/io/FileHelpers.h"
#include "base/win/ModuleInfo.h"
#include "document/model/DocProperties.h"
#include "document/model/Watermark.h"
#include "reportdoc/KavDocument.h"
#include "toolkit/appbuttons/QVComboBoxes.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

// The unit values stored in the watermark. They differ from the rows of the unit box below, so
// code has to translate between the two and never store a row.
constexpr int kUnitInches = 4;
constexpr int kUnitMillimetres = 8;
// Rows of the unit box; OnInitDialog must add the inch text first and the millimetre text second
// to match.
constexpr int kRowInches = 0;
constexpr int kRowMillimetres = 1;
constexpr double kInchesPerMillimetre = 0.03937007874015748;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kPictureShare = 0.8;  // a chosen picture takes 80 % of the page

// OnInitDialog walks this table with kLabelCount, so the two must have the same length.
constexpr int kLabelIds[] = {IDC_WMD_IMAGE_LABEL, IDC_WMD_TEXT_LABEL,  IDC_WMD_NUMBER_LABEL,
                             IDC_WMD_FONT_LABEL,  IDC_WMD_SIZE_LABEL,  IDC_WMD_COLOR_LABEL,
                             IDC_WMD_WIDTH_LABEL, IDC_WMD_HEIGHT_LABEL, IDC_WMD_UNIT_LABEL};

// The controls each type shows; the others are hidden.
constexpr int kPictureControls[] = {IDC_WMD_BROWSE, IDC_WMD_PICTURE, IDC_WMD_WIDTH, IDC_WMD_HEIGHT,
                                    IDC_WMD_CONSTRAIN, IDC_WMD_UNIT, IDC_WMD_IMAGE_LABEL, IDC_WMD_WIDTH_LABEL,
                                    IDC_WMD_HEIGHT_LABEL, IDC_WMD_UNIT_LABEL};
constexpr int kTextControls[] = {IDC_WMD_COLOR, IDC_WMD_TEXT, IDC_WMD_FONT, IDC_WMD_SIZE,
                                 IDC_WMD_TEXT_LABEL, IDC_WMD_FONT_LABEL, IDC_WMD_SIZE_LABEL, IDC_WMD_COLOR_LABEL};
constexpr int kNumberControls[] = {IDC_WMD_NUMBER, IDC_WMD_NUMBER_LABEL};

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The leading number of an edit's text; 0 when there is none.
double LeadingNumber(const CQVEditControl& edit)
{
    // wcstod skips leading blanks and stops at the first character that does not fit: "12.5 mm"
    // gives 12.5. It also accepts a minus sign, "inf" and "nan", so callers have to deal with
    // those.
    CString text;
    edit.GetText(text);
    return std::wcstod(text.GetString(), nullptr);
}

}  // namespace

// The size box needs two entries: picking a row sends CBN_SELCHANGE, typing sends CBN_EDITCHANGE.
// The place buttons share one handler, which tells them apart by their id.
BEGIN_MESSAGE_MAP(CWatermarkPropDlg, CQVDialog)
    ON_CBN_SELCHANGE(IDC_WMD_TYPE, OnTypeChanged)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_WMD_PLACE_FIRST, IDC_WMD_PLACE_LAST, OnPlace)
    ON_EN_CHANGE(IDC_WMD_WIDTH, OnWidthChanged)
    ON_EN_CHANGE(IDC_WMD_HEIGHT, OnHeightChanged)
    ON_BN_CLICKED(IDC_WMD_CONSTRAIN, OnConstrain)
    ON_CBN_SELCHANGE(IDC_WMD_UNIT, OnUnitChanged)
    ON_BN_CLICKED(IDC_WMD_BROWSE, OnBrowse)
    ON_EN_CHANGE(IDC_WMD_PICTURE, OnPictureEdited)
    ON_EN_CHANGE(IDC_WMD_TEXT, OnTextEdited)
    ON_EN_CHANGE(IDC_WMD_NUMBER, OnNumberEdited)
    ON_CBN_SELCHANGE(IDC_WMD_FONT, OnFontChanged)
    ON_CBN_SELCHANGE(IDC_WMD_SIZE, OnSizeSelected)
    ON_CBN_EDITCHANGE(IDC_WMD_SIZE, OnSizeEdited)
    ON_BN_CLICKED(IDC_WMD_COLOR, OnColor)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CWatermarkPropDlg::CWatermarkPropDlg(CKavWatermark* watermark, CDocProperties* sheet, CWnd* parent)
    : CQVDialog(IDD_WATERMARK_PROPERTIES, parent), m_watermark(watermark), m_sheet(sheet),
      m_font(std::make_unique<CQVFontNameComboBox>())
{
}

// Members are destroyed in reverse order of declaration, so without this the entries would be gone
// before the font box.
CWatermarkPropDlg::~CWatermarkPropDlg()
{
    // The window goes first: the font box's items point at the entries.
    if (m_hWnd)
        DestroyWindow();
}

void CWatermarkPropDlg::OnDestroy()
{
    // WM_DESTROY reaches the dialog while its child windows still exist, so this is the moment to
    // take the wrappers off them.
    for (CKavThemedButton& place : m_places)
        place.Unsubclass();
    m_preview.Detach();
    if (m_font->m_hWnd)
        m_font->UnsubclassWindow();
    CQVDialog::OnDestroy();
}

LRESULT CWatermarkPropDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Owner-drawn buttons send WM_DRAWITEM to their parent, so the dialog has to pass it on to the
    // themed buttons. Items they do not handle go the normal way.
    if (message == WM_DRAWITEM && CKavThemedButton::HandleDrawItem(lParam))
        return TRUE;
    return CQVDialog::WindowProc(message, wParam, lParam);
}

BOOL CWatermarkPropDlg::OnInitDialog()
{
    CQVDialog::OnInitDialog();
    CKavWatermark& mark = *m_watermark;
    const std::pair<CQVControl*, int> wrappers[] = {
        {&m_name, IDC_WMD_NAME},       {&m_picture, IDC_WMD_PICTURE}, {&m_width, IDC_WMD_WIDTH},
        {&m_height, IDC_WMD_HEIGHT},   {&m_text, IDC_WMD_TEXT},       {&m_number, IDC_WMD_NUMBER},
        {&m_type, IDC_WMD_TYPE},       {&m_unit, IDC_WMD_UNIT},       {&m_size, IDC_WMD_SIZE},
        {&m_color, IDC_WMD_COLOR},     {&m_browse, IDC_WMD_BROWSE},   {&m_constrain, IDC_WMD_CONSTRAIN},
        {&m_sendToFront, IDC_WMD_SEND_TO_FRONT},
    };
    // The wrappers need their windows before any of the calls below that set text, checks or rows.
    for (const auto& [wrapper, id] : wrappers)
        wrapper->Attach(GetDlgItemHandle(this, id));
    for (int i = 0; i < kLabelCount; ++i)
        m_labels[i].Attach(GetDlgItemHandle(this, kLabelIds[i]));
    for (int id : {IDC_WMD_WIDTH, IDC_WMD_HEIGHT})
        LimitLengthTyping(GetDlgItemHandle(this, id));
    LimitFontSizeTyping(GetDlgItemHandle(this, IDC_WMD_SIZE));
    if (m_font->SubclassDlgItem(IDC_WMD_FONT, this))
        FillFontNameBox(*m_font, m_fontEntries);

    // The aspect is width divided by height, so 600 x 400 pixels give 1.5. It is replaced only
    // when both sides are above 0 and otherwise stays at 1.0, so the handlers can divide by it.
    if (mark.GetPictureId() != 0) {
        RasterImagePtr picture = GetImageManager().ReadFullImage(uint32_t(mark.GetPictureId()));
        if (picture && picture->width > 0 && picture->height > 0)
            m_aspect = double(picture->width) / picture->height;
    }

    m_preview.SubclassDlgItem(IDC_WMD_PREVIEW, this);
    m_preview.SetDrawCallback(&PaintWatermarkPreview, this);
    m_color.SetColor(0);

    const bool themedIcons = IsWindowsXP();
    // The button ids and the icon ids both run consecutively in placement order, so i serves as
    // placement, id offset and icon offset at once.
    for (int i = 0; i < kPlaceCount; ++i) {
        CKavThemedButton& place = m_places[i];
        if (!place.Subclass(GetDlgItemHandle(this, IDC_WMD_PLACE_FIRST + i), CKavThemedButton::Kind::Check, &m_theme))
            continue;
        place.SetIcons((themedIcons ? IDI_WM_PLACE_THEMED : IDI_WM_PLACE_CLASSIC) + i);
    }
    ShowPlace();

    m_name.SetText(mark.GetName().c_str());
    m_sendToFront.SetCheck(mark.GetSendToFront() ? BST_CHECKED : BST_UNCHECKED);
    m_constrain.SetCheck(BST_CHECKED);
    // From here on the texts set below must not act as user input. Without the flag, the "1" put
    // into the number edit would overwrite the stored first page number before the switch reads
    // it, and the width would recompute the height.
    m_updating = true;

    // The row number is used directly as the watermark type, both here and in OnTypeChanged and
    // OnOK, so the order of these texts must follow the type values.
    for (UINT id : {IDS_TEXT_WATERMARK, IDS_IMAGE_WATERMARK, IDS_PAGE_NUMBER_WATERMARK})
        m_type.AddString(LoadText(id));
    m_type.SetCurSel(mark.GetType());
    for (UINT id : {IDS_UNIT_INCH, IDS_UNIT_MM})
        m_unit.AddString(LoadText(id));
    m_unit.SetCurSel(kRowInches);
    // m_initialised is still false, so this call gets past the test for an unchanged type and
    // shows the right controls for the first time.
    OnTypeChanged();

    // Starting values for the controls of the types not in use, in case the user switches to one.
    // Selecting a row from code sends no CBN_SELCHANGE, so the watermark's font stays as it is.
    m_number.SetText(L"1");
    FillFontSizeBox(m_size);
    m_font->SetCurSel(0);

    CWnd* focus = nullptr;
    switch (mark.GetType()) {
    case kWatermarkPicture:
        m_picturePath = RegisteredPicturePath();
        m_picture.SetText(m_picturePath.c_str());
        // Stored sizes are shown with %g, which drops trailing zeros: 12.5 appears as "12.5".
        // Sizes computed in the dialog use two fixed decimals instead.
        SetNumberText(m_width, mark.GetWidth(), L"%g");
        SetNumberText(m_height, mark.GetHeight(), L"%g");
        m_constrain.SetCheck(mark.GetConstrainProportions() ? BST_CHECKED : BST_UNCHECKED);
        // With any other stored unit the box keeps the inch row selected above.
        if (mark.GetUnit() == kUnitInches)
            m_unit.SetCurSel(kRowInches);
        else if (mark.GetUnit() == kUnitMillimetres)
            m_unit.SetCurSel(kRowMillimetres);
        focus = GetDlgItem(IDC_WMD_PICTURE);
        break;
    case kWatermarkPageNumber: {
        CString number;
        number.Format(L"%d", mark.GetFirstPageNumber());
        m_number.SetText(number);
        focus = GetDlgItem(IDC_WMD_NUMBER);
        break;
    }
    case kWatermarkText: {
        m_text.SetText(mark.GetText().c_str());
        // The style holds an index into the document's font table, so the face can be looked up
        // only with a document. Without one the first row stays selected.
        if (CKavDocument* document = m_sheet ? m_sheet->GetDocument() : nullptr)
            ShowFontIndex(*m_font, document->GetProperties().GetFontTable(), mark.GetStyle().font);
        ShowFontSize(m_size, mark.GetStyle().size);
        m_color.SetColor(mark.GetStyle().color);
        focus = GetDlgItem(IDC_WMD_TEXT);
        break;
    }
    default:
        break;
    }
    if (focus)
        focus->SetFocus();
    m_initialised = true;
    m_updating = false;
    // FALSE tells the dialog manager that the focus was set here; TRUE would let it move the focus
    // to its default control.
    return focus ? FALSE : TRUE;
}

std::wstring CWatermarkPropDlg::RegisteredPicturePath() const
{
    const int32_t id = m_watermark->GetPictureId();
    return id != 0 ? GetImageManager().MoveCachedImageTo(uint32_t(id), L"") : std::wstring();
}

// The format must take exactly one double, such as %g or %.2f.
void CWatermarkPropDlg::SetNumberText(CQVEditControl& edit, double value, const wchar_t* format)
{
    CString text;
    text.Format(format, value);
    edit.SetText(text);
}

bool CWatermarkPropDlg::IsConstrained() const
{
    // Reads the check box and not the watermark, whose own flag is written only in OnOK.
    return m_constrain.GetCheck() == BST_CHECKED;
}

void CWatermarkPropDlg::ShowPlace()
{
    // Makes the separate check buttons act as one group: the button whose index equals the
    // placement is checked and the others are cleared. Buttons without a window are passed over.
    for (int i = 0; i < kPlaceCount; ++i)
        if (HWND box = m_places[i].GetHwnd()) {
            ::SendMessageW(box, BM_SETCHECK, i == m_watermark->GetPlacement() ? BST_CHECKED : BST_UNCHECKED, 0);
            ::InvalidateRect(box, nullptr, FALSE);
        }
    m_preview.Invalidate();
}

void CWatermarkPropDlg::ShowTypeControls()
{
    // Goes by the watermark's type and not by the type box, so SetType has to come before this
    // call.
    const int type = m_watermark->GetType();
    const auto show = [this](const auto& ids, bool visible) {
        for (int id : ids)
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    };
    // Hidden first, so that controls sharing a place never show together.
    show(kPictureControls, false);
    show(kTextControls, false);
    show(kNumberControls, false);
    show(kPictureControls, type == kWatermarkPicture);
    show(kTextControls, type == kWatermarkText);
    show(kNumberControls, type == kWatermarkPageNumber);
    for (CQVEditControl* edit : {&m_name, &m_picture, &m_width, &m_height, &m_text, &m_number})
        edit->Redraw(false);
    m_preview.Invalidate();
}

void CWatermarkPropDlg::OnTypeChanged()
{
    const int type = m_type.GetCurSel();
    if (type < 0 || (type == m_watermark->GetType() && m_initialised))
        return;
    m_watermark->SetType(type);
    m_name.SetFocus();
    ShowTypeControls();
}

void CWatermarkPropDlg::OnPlace(UINT id)
{
    // The offset from the first id is the placement, so the fifth button stores 4.
    m_watermark->SetPlacement(int32_t(id - IDC_WMD_PLACE_FIRST));
    ShowPlace();
}

void CWatermarkPropDlg::OnWidthChanged()
{
    if (m_updating)
        return;
    m_updating = true;
    // With 0.0 as first argument, std::max turns both a negative number and a NaN into 0, because
    // neither compares greater than it.
    const double width = std::max(0.0, LeadingNumber(m_width));
    m_watermark->SetWidth(width);
    // With an aspect of 1.5, a width of 30 gives a height of 20.00. Writing that text notifies
    // OnHeightChanged, which returns at once because of m_updating. Otherwise rounding would feed
    // back: with an aspect of 3, a width of 10 shows the height 3.33, which would turn the width
    // into 9.99. It also keeps m_lastEdited on the side the user typed.
    if (IsConstrained()) {
        m_watermark->SetHeight(width / m_aspect);
        SetNumberText(m_height, m_watermark->GetHeight(), L"%.2f");
    }
    m_preview.Invalidate();
    m_lastEdited = Dimension::Width;
    m_updating = false;
}

void CWatermarkPropDlg::OnHeightChanged()
{
    if (m_updating)
        return;
    m_updating = true;
    const double height = std::max(0.0, LeadingNumber(m_height));
    m_watermark->SetHeight(height);
    // The mirror of OnWidthChanged: with an aspect of 1.5, a height of 20 gives a width of 30.00.
    if (IsConstrained()) {
        m_watermark->SetWidth(height * m_aspect);
        SetNumberText(m_width, m_watermark->GetWidth(), L"%.2f");
    }
    m_preview.Invalidate();
    m_lastEdited = Dimension::Height;
    m_updating = false;
}

void CWatermarkPropDlg::OnConstrain()
{
    if (m_updating)
        return;
    m_updating = true;
    // The side the user typed last is kept and the other one is derived from it. Before any typing
    // that is the width.
    if (m_lastEdited == Dimension::Height) {
        m_watermark->SetWidth(m_watermark->GetHeight() * m_aspect);
        SetNumberText(m_width, m_watermark->GetWidth(), L"%.2f");
    } else {
        m_watermark->SetHeight(m_watermark->GetWidth() / m_aspect);
        SetNumberText(m_height, m_watermark->GetHeight(), L"%.2f");
    }
    m_updating = false;
}

void CWatermarkPropDlg::OnUnitChanged()
{
    const bool millimetres = m_unit.GetCurSel() == kRowMillimetres;
    const double factor = millimetres ? kMillimetresPerInch : kInchesPerMillimetre;
    m_watermark->SetUnit(millimetres ? kUnitMillimetres : kUnitInches);
    // Converts the numbers held by the watermark and not the rounded texts: 2 inches become 50.8
    // millimetres. Both sides get the same factor, so the aspect is kept.
    m_watermark->SetWidth(m_watermark->GetWidth() * factor);
    m_watermark->SetHeight(m_watermark->GetHeight() * factor);
    // Keeps the new texts from being taken as edits, which would write the rounded values back.
    m_updating = true;
    SetNumberText(m_width, m_watermark->GetWidth(), L"%.2f");
    SetNumberText(m_height, m_watermark->GetHeight(), L"%.2f");
    m_preview.Invalidate();
    m_updating = false;
}

bool CWatermarkPropDlg::AskPicturePath(std::wstring& path)
{
    return AskPictureFile(this, path);
}

void CWatermarkPropDlg::OnBrowse()
{
    std::wstring chosen;
    if (!AskPicturePath(chosen))
        return;
    m_picturePath = chosen;
    // The edit's change notification runs the picture change.
    m_picture.SetText(chosen.c_str());
    PictureChanged();
}

void CWatermarkPropDlg::OnPictureEdited()
{
    CString text;
    m_picture.GetText(text);
    m_picturePath = text.GetString();
    PictureChanged();
}

void CWatermarkPropDlg::PictureChanged()
{
    CKavWatermark& mark = *m_watermark;
    // Runs on every keystroke in the path edit, so half-typed paths have to drop out here. A path
    // equal to the registered one is skipped too, which keeps the watermark's size when
    // OnInitDialog fills in the stored path.
    if (!m_picturePath.empty() && IsExistingFile(m_picturePath) &&
        (mark.GetPictureId() == 0 || m_picturePath != RegisteredPicturePath())) {
        CImageManager& images = GetImageManager();
        mark.SetPictureId(int32_t(images.AddImageFile(m_picturePath)));
        RasterImagePtr picture = mark.GetPictureId() ? images.ReadFullImage(uint32_t(mark.GetPictureId())) : nullptr;
        if (picture && picture->width > 0 && picture->height > 0)
            m_aspect = double(picture->width) / picture->height;
        m_updating = true;
        const bool millimetres = m_unit.GetCurSel() == kRowMillimetres;
        // The sheet gives millimetres, so they are converted when the unit box stands on inches.
        double width = m_sheet ? m_sheet->GetPageWidth() : 0;
        double height = m_sheet ? m_sheet->GetPageHeight() : 0;
        if (!millimetres) {
            width /= kMillimetresPerInch;
            height /= kMillimetresPerInch;
        }
        width *= kPictureShare;
        height *= kPictureShare;
        // The longer side of the picture takes its share of the page and the other side follows
        // from the aspect. On a page of 210 x 297 millimetres, an aspect of 1.5 gives 168 x 112,
        // and an aspect of 0.5 gives 118.8 x 237.6.
        if (m_aspect > 1)
            height = width / m_aspect;
        else
            width = m_aspect * height;
        SetNumberText(m_width, width, L"%.2f");
        SetNumberText(m_height, height, L"%.2f");
        mark.SetWidth(width);
        mark.SetHeight(height);
        mark.SetUnit(millimetres ? kUnitMillimetres : kUnitInches);
        m_updating = false;
    }
    m_preview.Invalidate();
}

void CWatermarkPropDlg::OnTextEdited()
{
    CString text;
    m_text.GetText(text);
    m_watermark->SetText(text.GetString());
    m_preview.Invalidate();
}

void CWatermarkPropDlg::OnNumberEdited()
{
    if (m_updating)
        return;
    CString text;
    m_number.GetText(text);
    m_watermark->SetFirstPageNumber(_wtoi(text));
    m_preview.Invalidate();
}

void CWatermarkPropDlg::OnFontChanged()
{
    CKavDocument* document = m_sheet ? m_sheet->GetDocument() : nullptr;
    if (!document)
        return;
    // The style stores a table index and not a face name, which is why a document is needed. A
    // result of -1 means no row is selected, and the old font stays.
    const int index = SelectedFontIndex(*m_font, document->GetProperties().GetFontTable());
    if (index >= 0)
        m_watermark->GetStyle().font = index;
    m_preview.Invalidate();
}

void CWatermarkPropDlg::OnSizeSelected()
{
    // Read from the row, because the edit field does not yet hold the new text when CBN_SELCHANGE
    // arrives.
    if (const int size = SelectedFontSize(m_size); size > 0)
        m_watermark->GetStyle().size = uint16_t(size);
    m_preview.Invalidate();
}

void CWatermarkPropDlg::OnSizeEdited()
{
    CString text;
    m_size.GetText(text);
    // An empty or unusable text gives 0 and leaves the last good size in place while the user is
    // still typing. The parser returns at most 65535, so the cast loses nothing.
    if (const int size = ReadFontSizeText(text); size > 0)
        m_watermark->GetStyle().size = uint16_t(size);
    m_preview.Invalidate();
}

void CWatermarkPropDlg::OnColor()
{
    ColorChooser chooser;
    chooser.SetInitialColor(m_color.GetColor());
    if (!chooser.Run(this))
        return;
    // The colour goes to two places: the watermark, which the preview draws, and the button, which
    // supplies the initial colour next time.
    m_watermark->GetStyle().color = chooser.GetColor();
    m_color.SetColor(chooser.GetColor());
    m_color.Invalidate();
    m_preview.Invalidate();
}

void CWatermarkPropDlg::OnOK()
{
    CKavWatermark& mark = *m_watermark;
    CString name;
    m_name.GetText(name);
    // Checked before anything is written here. Returning without the base call keeps the dialog
    // open.
    if (name.IsEmpty()) {
        ShowMessageBox(LoadText(IDS_WATERMARK_NAME), MB_OK, 0, nullptr, m_hWnd);
        return;
    }
    mark.SetName(name.GetString());
    mark.SetSendToFront(m_sendToFront.GetCheck() == BST_CHECKED);
    mark.SetType(m_type.GetCurSel());
    // Set to the edit with an unusable number. The values are stored before they are checked, so
    // the watermark can hold a bad number while the dialog stays open.
    CQVEditControl* bad = nullptr;
    switch (mark.GetType()) {
    case kWatermarkPicture: {
        mark.SetConstrainProportions(IsConstrained());
        const double width = LeadingNumber(m_width), height = LeadingNumber(m_height);
        mark.SetWidth(width);
        mark.SetHeight(height);
        // An infinite size ("inf" pasted) would draw nothing and store nonsense.
        if (!(height > 0) || !std::isfinite(height))
            bad = &m_height;
        else if (!(width > 0) || !std::isfinite(width))
            bad = &m_width;
        mark.SetUnit(m_unit.GetCurSel() == kRowMillimetres ? kUnitMillimetres : kUnitInches);
        break;
    }
    case kWatermarkPageNumber: {
        CString text;
        m_number.GetText(text);
        mark.SetFirstPageNumber(_wtoi(text));
        // _wtoi reads the leading digits and gives 0 for text without any, so this also catches an
        // empty edit.
        if (mark.GetFirstPageNumber() <= 0)
            bad = &m_number;
        break;
    }
    case kWatermarkText: {
        CString text;
        m_text.GetText(text);
        mark.SetText(text.GetString());
        break;
    }
    default:
        break;
    }
    if (bad) {
        ShowMessageBox(LoadText(IDS_VALID_NUMBER), MB_OK, 0, nullptr, m_hWnd);
        bad->SetFocus();
        return;
    }
    CQVDialog::OnOK();
}

int PaintWatermarkPreview(IQVGraphics* graphics, CQVImageControlImp* imp, void* userData)
{
    // userData must be the very CWatermarkPropDlg pointer given to SetDrawCallback, since a cast
    // from void pointer checks nothing.
    const auto* dialog = static_cast<const CWatermarkPropDlg*>(userData);
    if (!graphics || !imp || !dialog)
        return 0;
    const SIZE client = imp->GetClientSize();
    WatermarkPreviewArea area;
    area.watermark = dialog->GetWatermark();
    if (const CDocProperties* sheet = dialog->GetSheet()) {
        area.pageWidth = sheet->GetPageWidth();
        area.pageHeight = sheet->GetPageHeight();
        if (CKavDocument* document = sheet->GetDocument())
            area.fonts = &document->GetProperties().GetFontTable();
    }
    // The box and page go first, so that the watermark lands on top of them.
    DrawPreviewBox(*graphics, client.cx, client.cy, area);
    DrawWatermarkPreview(*graphics, area);
    return 0;
}
