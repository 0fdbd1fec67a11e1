/*
 * Runs two property pages that edit private copies of a document's settings and touch the document
 * only in WriteToDocument(). The first page clones each watermark into m_watermarks, keeps that
 * vector in step with the list box row by row, and redraws its preview through a callback that
 * reads the same vector. The second page copies the text styles into m_styles, shows the one for
 * the selected row, and writes control changes back into it at once. Its check boxes work
 * differently: OnKillActive() must read them into m_optionChecked before WriteToDocument() runs.
 */
#include "app/DocPropertiesWatermarks.h"

#include "app/KavApplication.h"
#include "app/PreviewDrawing.h"
#include "app/TextStyleControls.h"
#include "app/WatermarkPropDlg.h"
#include "resources/Watermarks.h"

#include "framework/dialogs/DialogHelpers.h"
#include "document/model/DocProperties.h"
#include "document/model/Watermark.h"
#include "document/prefs/KavPrefs.h"
#include "reportdoc/KavDocument.h"
#include "toolkit/appbuttons/QVComboBoxes.h"

#include <initializer_list>
#include <string>

namespace {

bool IsChecked(const CQVButtonControl& button)
{
    return button.GetCheck() == BST_CHECKED;
}

int CheckState(bool checked)
{
    return checked ? BST_CHECKED : BST_UNCHECKED;
}

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

CKavPrefs* Prefs()
{
    CKavApplication* app = GetApplication();
    return app ? &app->GetPrefs() : nullptr;
}

// The report options in the order of the page's option array.
struct ReportOption {
    // The id finds the check box, while the member pointers read and write the matching document
    // property, so loops over the table need no case for each option.
    int id;
    bool (CKavDocProperties::*get)() const;
    void (CKavDocProperties::*set)(bool);
};

// Row order is shared with m_options and m_optionChecked, which use the same index. The array size
// comes from the class, so a row dropped without lowering kOptionCount would leave null member
// pointers that the loops then call through.
const ReportOption kReportOptions[CDocPropertiesPage4::kOptionCount] = {
    {IDC_GR_TITLE_PAGE, &CKavDocProperties::GetInsertTitlePage, &CKavDocProperties::SetInsertTitlePage},
    {IDC_GR_CONTENTS, &CKavDocProperties::GetInsertContents, &CKavDocProperties::SetInsertContents},
    {IDC_GR_NUMBERING, &CKavDocProperties::GetNumberSections, &CKavDocProperties::SetNumberSections},
    {IDC_GR_GRAYSCALE, &CKavDocProperties::GetGrayscale, &CKavDocProperties::SetGrayscale},
    {IDC_GR_DESCRIPTIONS, &CKavDocProperties::GetUseDescriptions, &CKavDocProperties::SetUseDescriptions},
    {IDC_GR_USE_STYLES, &CKavDocProperties::GetUseTextStyles, &CKavDocProperties::SetUseTextStyles},
    {IDC_GR_WATERMARKS, &CKavDocProperties::GetInsertWatermark, &CKavDocProperties::SetInsertWatermark},
};
// Must stay the row of IDC_GR_USE_STYLES in the table above, counted from 0: OnUseStyles() reads
// the check box by this index, so moving the row without changing it would make another option
// enable the style controls.
constexpr int kUseStylesOption = 5;

// OnStyleBits() clears and rebuilds just these three bits, 7 in all, and carries the others over.
constexpr uint8_t kStyleBits = 1 | 2 | 4;  // bold, italic, underline: what the page edits
// List rows count from 0 and start at kStyleTitle, so subtracting it turns a kind into its row.
constexpr int kContentRow = kStyleContent - kStyleTitle;

}  // namespace

// ---- Watermarks ----

BEGIN_MESSAGE_MAP(CDocPropertiesPage3, CDocPropertiesPage)
    ON_BN_CLICKED(IDC_WM_ADD, OnAdd)
    ON_BN_CLICKED(IDC_WM_PROPERTIES, OnProperties)
    ON_LBN_DBLCLK(IDC_WM_LIST, OnProperties)
    ON_BN_CLICKED(IDC_WM_REMOVE, OnRemove)
    ON_LBN_SELCHANGE(IDC_WM_LIST, OnSelectionChanged)
    ON_BN_CLICKED(IDC_WM_SHOW_ALL, OnShowAll)
END_MESSAGE_MAP()

CDocPropertiesPage3::CDocPropertiesPage3() : CDocPropertiesPage(IDD_DOCPROP_WATERMARKS) {}

// Defined here and not in the header because the header only forward-declares CKavWatermark, and
// destroying the unique_ptr elements needs the complete type.
CDocPropertiesPage3::~CDocPropertiesPage3() = default;

// Returns null before the page has a window or when the parent is not a CDocProperties, so callers
// must test it.
CDocProperties* CDocPropertiesPage3::GetSheet() const
{
    return m_hWnd ? DYNAMIC_DOWNCAST(CDocProperties, GetParentSheet()) : nullptr;
}

bool CDocPropertiesPage3::IsShowAllChecked() const
{
    return IsChecked(m_showAll);
}

// Gives -1 both when nothing is selected and when the row has no mark behind it. A result that is
// not negative can therefore index m_watermarks directly.
int CDocPropertiesPage3::GetSelectedIndex() const
{
    const int index = m_list.GetCurSel();
    return index >= 0 && index < int(m_watermarks.size()) ? index : -1;
}

BOOL CDocPropertiesPage3::OnInitDialog()
{
    CDocPropertiesPage::OnInitDialog();
    // The controls are attached before anything else touches them; the check state, the list and
    // EnableButtons() below all go through these wrappers.
    m_list.Attach(GetDlgItemHandle(this, IDC_WM_LIST));
    m_showAll.Attach(GetDlgItemHandle(this, IDC_WM_SHOW_ALL));
    m_properties.Attach(GetDlgItemHandle(this, IDC_WM_PROPERTIES));
    m_remove.Attach(GetDlgItemHandle(this, IDC_WM_REMOVE));
    const CKavPrefs* prefs = Prefs();
    m_showAll.SetCheck(CheckState(prefs && prefs->showAllWatermarks));

    m_preview.SubclassDlgItem(IDC_WM_PREVIEW, this);
    // The callback gets the page as a void pointer and casts it back to CDocPropertiesPage3, so
    // exactly this type has to be passed here.
    m_preview.SetDrawCallback(&PaintWatermarksPreview, this);

    m_list.ResetContent();
    m_watermarks.clear();
    // Each mark is cloned, so edits and removals stay on the page until WriteToDocument(). The
    // vector and the list box are filled in the same pass, which gives both the same order.
    if (const CKavDocProperties* properties = GetProperties())
        for (const auto& mark : properties->GetWatermarks()) {
            m_watermarks.push_back(std::make_unique<CKavWatermark>(*mark));
            m_list.AddString(mark->GetName().c_str());
        }
    if (!m_watermarks.empty())
        m_list.SetCurSel(0);
    EnableButtons();
    m_initialised = true;
    return TRUE;
}

// Nothing has to be collected here: each edit has already reached m_watermarks when its handler
// returns.
BOOL CDocPropertiesPage3::OnKillActive()
{
    return TRUE;
}

// Properties and Remove depend on the number of rows and not on the selection; their handlers
// check the selection themselves.
void CDocPropertiesPage3::EnableButtons()
{
    const bool any = m_list.GetCount() > 0;
    m_properties.Enable(any);
    m_remove.Enable(any);
}

bool CDocPropertiesPage3::EditWatermark(CKavWatermark& watermark)
{
    CWatermarkPropDlg dialog(&watermark, GetSheet(), this);
    return dialog.DoModal() == IDOK;
}

void CDocPropertiesPage3::OnAdd()
{
    // The new mark belongs to this function until the dialog returns OK. After Cancel it is
    // destroyed here, and neither the list nor the vector has changed.
    auto mark = std::make_unique<CKavWatermark>();
    // The number counts the list; it does not look for a free name.
    mark->SetName(L"Watermark" + std::to_wstring(m_watermarks.size() + 1));
    if (EditWatermark(*mark)) {
        m_list.AddString(mark->GetName().c_str());
        m_watermarks.push_back(std::move(mark));
        // The new mark went to the end of both containers, so the last row is selected. With three
        // marks before, it is named Watermark4 and gets row 3.
        m_list.SetCurSel(m_list.GetCount() - 1);
        m_preview.Invalidate();
        SetModified(TRUE);
    }
    EnableButtons();
}

// Serves both the button and a double click in the list, and the latter can arrive with no row
// selected.
void CDocPropertiesPage3::OnProperties()
{
    const int index = GetSelectedIndex();
    if (index < 0)
        return;
    // The dialog edits a clone, so that Cancel leaves the working mark as it was. After OK the
    // clone takes over the same slot, which keeps the order.
    auto copy = std::make_unique<CKavWatermark>(*m_watermarks[size_t(index)]);
    if (!EditWatermark(*copy))
        return;
    m_watermarks[size_t(index)] = std::move(copy);
    // The name may have changed, so the rows are rebuilt from the vector. That drops the
    // selection, which is then set again to the same index.
    m_list.ResetContent();
    for (const auto& mark : m_watermarks)
        m_list.AddString(mark->GetName().c_str());
    m_list.SetCurSel(index);
    m_preview.Invalidate();
    SetModified(TRUE);
}

void CDocPropertiesPage3::OnRemove()
{
    const int index = GetSelectedIndex();
    // Without a selection the question is not asked, because the index is tested first.
    if (index >= 0 && ShowMessageBox(LoadText(IDS_DELETE_WATERMARK), MB_YESNO, 0, nullptr, m_hWnd) == IDYES) {
        m_list.DeleteString(index);
        m_watermarks.erase(m_watermarks.begin() + index);
        const int remaining = int(m_watermarks.size());
        // The selection moves to the row above the removed one: removing row 2 selects row 1,
        // removing row 0 selects the new row 0, and removing the last remaining mark passes -1,
        // which clears the selection.
        m_list.SetCurSel(remaining == 0 ? -1 : index > 0 ? index - 1 : 0);
        m_preview.Invalidate();
        SetModified(TRUE);
    }
    EnableButtons();
}

void CDocPropertiesPage3::OnSelectionChanged()
{
    // With all marks shown the picture does not depend on the selection, so no redraw is needed.
    if (!IsShowAllChecked())
        m_preview.Invalidate();
}

void CDocPropertiesPage3::OnShowAll()
{
    if (!m_initialised)
        return;
    // The choice goes straight into the program's preferences, not into the document, and
    // OnInitDialog() reads it back the next time the page opens.
    if (CKavPrefs* prefs = Prefs())
        prefs->showAllWatermarks = IsShowAllChecked();
    m_preview.Invalidate();
    SetModified(TRUE);
}

// Replaces the document's whole list with clones. The page keeps its own marks, so editing can go
// on after Apply and the list can be written again; pointers to the document's former marks are no
// longer valid after the clear().
void CDocPropertiesPage3::WriteToDocument(CKavDocProperties& properties)
{
    auto& marks = properties.GetWatermarks();
    marks.clear();
    for (const auto& mark : m_watermarks)
        marks.push_back(std::make_unique<CKavWatermark>(*mark));
}

int PaintWatermarksPreview(IQVGraphics* graphics, CQVImageControlImp* imp, void* userData)
{
    auto* page = static_cast<CDocPropertiesPage3*>(userData);
    if (!graphics || !imp || !page)
        return 0;
    const SIZE client = imp->GetClientSize();
    WatermarkPreviewArea area;
    // Without a sheet the area keeps its default page size, and without a document it gets no font
    // table; drawing goes on either way.
    if (const CDocProperties* sheet = page->GetSheet()) {
        area.pageWidth = sheet->GetPageWidth();
        area.pageHeight = sheet->GetPageHeight();
        if (CKavDocument* document = sheet->GetDocument())
            area.fonts = &document->GetProperties().GetFontTable();
    }
    DrawPreviewBox(*graphics, client.cx, client.cy, area);
    const auto& marks = page->GetWorkingList();
    // Both drawing paths share one area and change just its watermark pointer, which refers to a
    // mark owned by the page and is used during this call alone.
    const auto draw = [&](const CKavWatermark& mark) {
        area.watermark = &mark;
        DrawWatermarkPreview(*graphics, area);
    };
    if (!page->IsShowAllChecked()) {
        if (const int index = page->GetSelectedIndex(); index >= 0)
            draw(*marks[size_t(index)]);
        return 0;
    }
    // Marks sent to the front are drawn over the others, whatever their order.
    for (bool front : {false, true})
        for (const auto& mark : marks)
            if (mark->GetSendToFront() == front)
                draw(*mark);
    return 0;
}

// ---- Generate Report ----

BEGIN_MESSAGE_MAP(CDocPropertiesPage4, CDocPropertiesPage)
    ON_BN_CLICKED(IDC_GR_TITLE_PAGE, OnOptionClicked)
    ON_BN_CLICKED(IDC_GR_CONTENTS, OnOptionClicked)
    ON_BN_CLICKED(IDC_GR_NUMBERING, OnOptionClicked)
    ON_BN_CLICKED(IDC_GR_GRAYSCALE, OnOptionClicked)
    ON_BN_CLICKED(IDC_GR_DESCRIPTIONS, OnOptionClicked)
    ON_BN_CLICKED(IDC_GR_WATERMARKS, OnOptionClicked)
    ON_BN_CLICKED(IDC_GR_USE_STYLES, OnUseStyles)
    ON_LBN_SELCHANGE(IDC_GR_STYLES, OnStyleSelected)
    ON_CBN_SELCHANGE(IDC_GR_FONT, OnFontChanged)
    ON_CBN_EDITCHANGE(IDC_GR_SIZE, OnSizeEdited)
    ON_CBN_SELCHANGE(IDC_GR_SIZE, OnSizeSelected)
    ON_BN_CLICKED(IDC_GR_COLOR, OnColor)
    ON_BN_CLICKED(IDC_GR_BOLD, OnStyleBits)
    ON_BN_CLICKED(IDC_GR_ITALIC, OnStyleBits)
    ON_BN_CLICKED(IDC_GR_UNDERLINE, OnStyleBits)
    ON_BN_CLICKED(IDC_GR_LEFT, OnStyleBits)
    ON_BN_CLICKED(IDC_GR_CENTER, OnStyleBits)
    ON_BN_CLICKED(IDC_GR_RIGHT, OnStyleBits)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDocPropertiesPage4::CDocPropertiesPage4()
    : CDocPropertiesPage(IDD_DOCPROP_GENERATE_REPORT), m_font(std::make_unique<CQVFontNameComboBox>())
{
}

// The entries are declared after m_font and so are destroyed before it. If OnDestroy() has not
// already released the box, it has to be released here, while they still exist.
CDocPropertiesPage4::~CDocPropertiesPage4()
{
    if (m_font->m_hWnd)
        m_font->UnsubclassWindow();
}

void CDocPropertiesPage4::OnDestroy()
{
    // The box's items point at the page's entries: it lets go first.
    if (m_font->m_hWnd)
        m_font->UnsubclassWindow();
    CDocPropertiesPage::OnDestroy();
}

// Attaches the controls, then fills the font and size boxes before ShowSelectedStyle() selects
// values in them. OnUseStyles() comes last so that the controls match the check box from the
// start.
BOOL CDocPropertiesPage4::OnInitDialog()
{
    CDocPropertiesPage::OnInitDialog();
    for (int i = 0; i < kOptionCount; ++i)
        m_options[size_t(i)].Attach(GetDlgItemHandle(this, kReportOptions[i].id));
    m_styleList.Attach(GetDlgItemHandle(this, IDC_GR_STYLES));
    m_size.Attach(GetDlgItemHandle(this, IDC_GR_SIZE));
    m_color.Attach(GetDlgItemHandle(this, IDC_GR_COLOR));
    m_underline.Attach(GetDlgItemHandle(this, IDC_GR_UNDERLINE));
    m_italic.Attach(GetDlgItemHandle(this, IDC_GR_ITALIC));
    m_bold.Attach(GetDlgItemHandle(this, IDC_GR_BOLD));
    m_left.Attach(GetDlgItemHandle(this, IDC_GR_LEFT));
    m_centre.Attach(GetDlgItemHandle(this, IDC_GR_CENTER));
    m_right.Attach(GetDlgItemHandle(this, IDC_GR_RIGHT));
    LimitFontSizeTyping(GetDlgItemHandle(this, IDC_GR_SIZE));
    if (m_font->SubclassDlgItem(IDC_GR_FONT, this))
        FillFontNameBox(*m_font, m_fontEntries);

    CKavDocProperties* properties = GetProperties();
    for (int i = 0; i < kOptionCount; ++i)
        m_options[size_t(i)].SetCheck(CheckState(properties && (properties->*kReportOptions[i].get)()));
    FillFontSizeBox(m_size);

    m_styleList.ResetContent();
    for (int kind = kStyleTitle; kind <= kStyleContent; ++kind) {
        // A kind the document lacks shows a default style; Apply stores it.
        const KavTextStyle* style = properties ? properties->GetTextStyle(kind, false) : nullptr;
        m_styles[size_t(kind - kStyleTitle)] = style ? *style : KavTextStyle{};
        m_styleList.AddString(LoadText(GetTextStyleNameId(kind)));
    }
    if (m_styleList.GetCount() > 0) {
        m_styleList.SetCurSel(0);
        ShowSelectedStyle();
    }
    OnUseStyles();
    m_initialised = true;
    return TRUE;
}

KavTextStyle* CDocPropertiesPage4::SelectedStyle()
{
    const int row = m_styleList.GetCurSel();
    return row >= 0 && row < kStyleCount ? &m_styles[size_t(row)] : nullptr;
}

// Loads the selected working style into the controls. m_bReady is FALSE meanwhile, which makes
// OnStyleBits() ignore clicks raised by half-updated buttons; each exit must set it back to TRUE,
// or later clicks would be lost.
void CDocPropertiesPage4::ShowSelectedStyle()
{
    m_bReady = FALSE;
    const KavTextStyle* style = SelectedStyle();
    if (!style) {
        m_bReady = TRUE;
        return;
    }
    if (const CKavDocProperties* properties = GetProperties())
        ShowFontIndex(*m_font, properties->GetFontTable(), style->font);
    ShowFontSize(m_size, style->size);
    m_color.SetColor(style->color);
    m_bold.SetCheck(CheckState(style->style & 1));
    m_italic.SetCheck(CheckState(style->style & 2));
    m_underline.SetCheck(CheckState(style->style & 4));
    // The content row offers no choice of alignment, so its three radio buttons are disabled
    // although they still show the stored value.
    const bool aligned = m_styleList.GetCurSel() != kContentRow;
    for (CQVButtonControl* radio : {&m_left, &m_centre, &m_right})
        radio->Enable(aligned);
    m_left.SetCheck(CheckState(style->alignment == 0));
    m_centre.SetCheck(CheckState(style->alignment == 1));
    m_right.SetCheck(CheckState(style->alignment == 2));
    m_color.Invalidate();
    m_bReady = TRUE;
}

void CDocPropertiesPage4::OnOptionClicked()
{
    SetModified(TRUE);
}

void CDocPropertiesPage4::OnUseStyles()
{
    const bool use = IsChecked(m_options[kUseStylesOption]);
    m_styleList.Enable(use);
    // The font box is a subclassed window and not one of the CQVControl wrappers, so it is enabled
    // apart from the loop below, and only if subclassing succeeded.
    if (m_font->m_hWnd)
        m_font->EnableWindow(use);
    for (CQVControl* control : std::initializer_list<CQVControl*>{&m_size, &m_color, &m_bold, &m_italic, &m_underline,
                                                                  &m_left, &m_centre, &m_right})
        control->Enable(use);
    SetModified(TRUE);
}

void CDocPropertiesPage4::OnStyleSelected()
{
    ShowSelectedStyle();
}

void CDocPropertiesPage4::OnFontChanged()
{
    OnSizeEdited();
}

void CDocPropertiesPage4::OnSizeEdited()
{
    KavTextStyle* style = SelectedStyle();
    if (!style)
        return;
    // A negative index means the box names no usable font, and the style then keeps the one it
    // had.
    if (CKavDocProperties* properties = GetProperties())
        if (const int index = SelectedFontIndex(*m_font, properties->GetFontTable()); index >= 0)
            style->font = index;
    CString text;
    m_size.GetText(text);
    // An emptied box or a zero keeps the style's size.
    if (const int size = ReadFontSizeText(text); size > 0)
        style->size = uint16_t(size);
    SetModified(TRUE);
}

void CDocPropertiesPage4::OnSizeSelected()
{
    KavTextStyle* style = SelectedStyle();
    // Windows sends the selection change before the edit part shows the new text, so the size is
    // taken from the selected row and not from the text as in OnSizeEdited().
    const int size = SelectedFontSize(m_size);
    if (!style || size <= 0)
        return;
    style->size = uint16_t(size);
    SetModified(TRUE);
}

void CDocPropertiesPage4::OnColor()
{
    ColorChooser chooser;
    chooser.SetInitialColor(m_color.GetColor());
    if (!chooser.Run(this))
        return;
    m_color.SetColor(chooser.GetColor());
    m_color.Invalidate();
    if (KavTextStyle* style = SelectedStyle())
        style->color = chooser.GetColor();
    SetModified(TRUE);
}

void CDocPropertiesPage4::OnStyleBits()
{
    KavTextStyle* style = SelectedStyle();
    if (!style || !m_bReady)
        return;
    // Bits the page does not show (strike-out, outline, shadow) stay.
    uint8_t bits = uint8_t(style->style & ~kStyleBits);
    if (IsChecked(m_bold))
        bits |= 1;
    if (IsChecked(m_italic))
        bits |= 2;
    if (IsChecked(m_underline))
        bits |= 4;
    style->style = bits;
    if (IsChecked(m_left))
        style->alignment = 0;
    else if (IsChecked(m_right))
        style->alignment = 2;
    else if (IsChecked(m_centre))
        style->alignment = 1;
    SetModified(TRUE);
}

BOOL CDocPropertiesPage4::OnKillActive()
{
    // WriteToDocument() reads this snapshot and not the controls. The array starts all false, so
    // writing without a snapshot would switch each option off.
    for (int i = 0; i < kOptionCount; ++i)
        m_optionChecked[size_t(i)] = IsChecked(m_options[size_t(i)]);
    return TRUE;
}

void CDocPropertiesPage4::WriteToDocument(CKavDocProperties& properties)
{
    // The old value has to be read before the setters run, since one of them changes it; the
    // comparison further down decides whether the pictures are refreshed.
    const bool grayscale = properties.GetGrayscale();
    for (int i = 0; i < kOptionCount; ++i)
        (properties.*kReportOptions[i].set)(m_optionChecked[size_t(i)]);
    for (int kind = kStyleTitle; kind <= kStyleContent; ++kind) {
        const KavTextStyle& working = m_styles[size_t(kind - kStyleTitle)];
        // An existing style is overwritten in place, so the document keeps the same object; a new
        // one is handed over only when the document returns none.
        if (KavTextStyle* style = properties.GetTextStyle(kind, true))
            style->CopyFrom(working);
        else
            properties.SetTextStyle(kind, std::make_unique<KavTextStyle>(working));
    }
    CKavDocument* document = GetDocument();
    if (!document)
        return;
    // The pictures' default shading follows the option.
    if (grayscale != properties.GetGrayscale())
        document->RefreshSectionPictures();
    document->UpdateNoteCaptionFont();
}
