/*
 * Runs a two-page property sheet that edits a character record and a paragraph record. Each page
 * fills its controls from its record in OnInitDialog, marks a changed flag in the record when the
 * user touches a control, and reads the controls back in OnKillActive. The values are written back
 * whether touched or not, so the flags alone tell which of them the user meant to change. Notices
 * that arrive while a page sets its own controls are held off by m_initialised.
 */
#include "app/TextProperties.h"
#include "app/TextStyleControls.h"

#include "resources/QuilletResource.h"
#include "resources/Wizard.h"

#include "framework/dialogs/DialogHelpers.h"
#include "base/graphics/FontFaces.h"
#include "base/text/LengthUnits.h"
#include "classlib/DataExchange.h"

#include <cwchar>

namespace {

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

// Uses the same unit constant as the ParseLength call in the paragraph page's OnKillActive, so an
// indent shown here is read back in the unit it was written in.
std::wstring FormatIndent(double tenths)
{
    std::wstring text;
    FormatLength(text, tenths, kUnitMillimeters, true);
    return text;
}

// ---- Font ----

BEGIN_MESSAGE_MAP(CTextPropertiesPage1, CQVPropertyPage)
    ON_CBN_SELCHANGE(IDC_TEXT_FONT_NAME, OnFontChanged)
    ON_CBN_SELCHANGE(IDC_TEXT_FONT_SIZE, OnSizeChanged)
    ON_BN_CLICKED(IDC_TEXT_BOLD, OnBold)
    ON_BN_CLICKED(IDC_TEXT_ITALIC, OnItalic)
    ON_BN_CLICKED(IDC_TEXT_UNDERLINE, OnUnderline)
    ON_BN_CLICKED(IDC_TEXT_COLOR, OnColor)
END_MESSAGE_MAP()

CTextPropertiesPage1::CTextPropertiesPage1(TextCharProps& record)
    : CQVPropertyPage(IDD_TEXT_FONT), m_record(record)
{
}

// The dialog window owns these controls, so the wrappers let go of the handles taken by Attach.
// The font box is not among them: DDX_Control bound it.
CTextPropertiesPage1::~CTextPropertiesPage1()
{
    m_sizes.Detach();
    m_color.Detach();
    m_bold.Detach();
    m_italic.Detach();
    m_underline.Detach();
}

void CTextPropertiesPage1::DoDataExchange(CDataExchange* pDX)
{
    CQVPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEXT_FONT_NAME, m_fonts);
}

BOOL CTextPropertiesPage1::OnInitDialog()
{
    m_initialised = false;
    // The base's data exchange binds the font box to its dialog item.
    CQVPropertyPage::OnInitDialog();
    m_sizes.Attach(::GetDlgItem(m_hWnd, IDC_TEXT_FONT_SIZE));
    m_bold.Attach(::GetDlgItem(m_hWnd, IDC_TEXT_BOLD));
    m_italic.Attach(::GetDlgItem(m_hWnd, IDC_TEXT_ITALIC));
    m_underline.Attach(::GetDlgItem(m_hWnd, IDC_TEXT_UNDERLINE));
    m_color.Attach(::GetDlgItem(m_hWnd, IDC_TEXT_COLOR));
    FillFontSizeBox(m_sizes);

    m_fontData.clear();
    const SystemFontList& fonts = SystemFontList::Instance();
    for (size_t i = 0; i < fonts.GetCount(); ++i) {
        // The entries belong to m_fontData and last as long as the page keeps them, while the font
        // each one points to stays the property of the system list.
        auto entry = std::make_unique<FontCommboData>();
        entry->font = &fonts.GetAt(i);
        entry->face = entry->font->name;
        entry->index = -1;
        m_fontData.push_back(std::move(entry));
    }
    if (m_fonts.m_hWnd)
        m_fonts.FillFontList(m_fontData);

    m_color.SetColor(m_record.color);
    // A font or size that the box does not list leaves it without a selection, and OnKillActive
    // then keeps the record's value.
    if (m_fonts.m_hWnd)
        m_fonts.SelectExactString(m_record.font.c_str());
    // Sixteen characters hold any 32-bit number: the longest has 11, plus the terminator.
    wchar_t size[16];
    swprintf(size, 16, L"%d", m_record.size);
    m_sizes.SelectStringExact(size);
    // Only 1 checks a box. Any other value shows as unchecked and is written back as 0, which is
    // why the changed flag matters.
    m_bold.SetCheck(m_record.bold == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_italic.SetCheck(m_record.italic == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_underline.SetCheck(m_record.underline == 1 ? BST_CHECKED : BST_UNCHECKED);
    UpdateData(FALSE);
    m_initialised = true;
    return TRUE;
}

// Does nothing until OnInitDialog has finished, so filling the controls neither marks a value as
// changed nor enables Apply.
void CTextPropertiesPage1::Touch(BYTE& flag)
{
    if (!m_initialised)
        return;
    flag = 1;
    SetModified(TRUE);
}

void CTextPropertiesPage1::OnFontChanged()
{
    Touch(m_record.fontChanged);
}

void CTextPropertiesPage1::OnSizeChanged()
{
    Touch(m_record.sizeChanged);
}

void CTextPropertiesPage1::OnBold()
{
    Touch(m_record.boldChanged);
}

void CTextPropertiesPage1::OnItalic()
{
    Touch(m_record.italicChanged);
}

void CTextPropertiesPage1::OnUnderline()
{
    Touch(m_record.underlineChanged);
}

// Leaves color as it was and returns false when the user cancels.
bool CTextPropertiesPage1::ChooseColor(COLORREF& color)
{
    ColorChooser chooser;
    chooser.SetInitialColor(color);
    if (!chooser.Run(this))
        return false;
    color = chooser.GetColor();
    return true;
}

void CTextPropertiesPage1::OnColor()
{
    COLORREF color = m_record.color;
    if (ChooseColor(color)) {
        // The colour goes into the record at once; OnKillActive reads back the other values but
        // not this one.
        m_record.color = color;
        m_color.SetColor(color);
        m_color.Invalidate();
    }
    // Cancelled too: the caller then gives the whole selection the colour shown.
    Touch(m_record.colorChanged);
}

BOOL CTextPropertiesPage1::OnKillActive()
{
    if (m_fonts.m_hWnd) {
        const int font = m_fonts.GetCurSel();
        // No selection gives a negative index; the record then keeps the font it had, and likewise
        // the size below.
        if (font >= 0) {
            CString name;
            m_fonts.GetLBText(font, name);
            m_record.font = name.GetString();
        }
    }
    const int size = m_sizes.GetCurSel();
    if (size >= 0) {
        CString text;
        m_sizes.GetLBText(size, text);
        m_record.size = _wtoi(text.GetString());
    }
    m_record.bold = m_bold.GetCheck() == BST_CHECKED ? 1 : 0;
    m_record.italic = m_italic.GetCheck() == BST_CHECKED ? 1 : 0;
    m_record.underline = m_underline.GetCheck() == BST_CHECKED ? 1 : 0;
    return TRUE;
}

BOOL CTextPropertiesPage1::OnApply()
{
    // Reading the controls twice does no harm: the same selections give the same record.
    OnKillActive();
    return TRUE;
}

// ---- Paragraph ----

namespace {

// In the order of m_indents and of the two values arrays below; all have to change together, or an
// indent ends up in another's field.
constexpr UINT kIndentIds[3] = {IDC_TEXT_FIRST_LINE, IDC_TEXT_FROM_LEFT, IDC_TEXT_FROM_RIGHT};

}  // namespace

BEGIN_MESSAGE_MAP(CTextPropertiesPage2, CQVPropertyPage)
    ON_BN_CLICKED(IDC_TEXT_ALIGN_LEFT, OnAlignment)
    ON_BN_CLICKED(IDC_TEXT_ALIGN_CENTRE, OnAlignment)
    ON_BN_CLICKED(IDC_TEXT_ALIGN_RIGHT, OnAlignment)
    ON_EN_CHANGE(IDC_TEXT_FIRST_LINE, OnFirstLine)
    ON_EN_CHANGE(IDC_TEXT_FROM_LEFT, OnLeft)
    ON_EN_CHANGE(IDC_TEXT_FROM_RIGHT, OnRight)
END_MESSAGE_MAP()

CTextPropertiesPage2::CTextPropertiesPage2(TextParaProps& record)
    : CQVPropertyPage(IDD_TEXT_PARAGRAPH), m_record(record)
{
}

CTextPropertiesPage2::~CTextPropertiesPage2()
{
    m_left.Detach();
    m_centre.Detach();
    m_right.Detach();
    for (CQVEditControl& edit : m_indents)
        edit.Detach();
}

BOOL CTextPropertiesPage2::OnInitDialog()
{
    // Has to be cleared before the edits are filled: SetText makes an edit control send EN_CHANGE,
    // which would reach Touch and flag all three indents as changed.
    m_initialised = false;
    CQVPropertyPage::OnInitDialog();
    m_left.Attach(::GetDlgItem(m_hWnd, IDC_TEXT_ALIGN_LEFT));
    m_centre.Attach(::GetDlgItem(m_hWnd, IDC_TEXT_ALIGN_CENTRE));
    m_right.Attach(::GetDlgItem(m_hWnd, IDC_TEXT_ALIGN_RIGHT));
    for (size_t i = 0; i < m_indents.size(); ++i)
        m_indents[i].Attach(::GetDlgItem(m_hWnd, kIndentIds[i]));
    m_left.SetCheck(m_record.alignment == 0 ? BST_CHECKED : BST_UNCHECKED);
    m_centre.SetCheck(m_record.alignment == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_right.SetCheck(m_record.alignment == 2 ? BST_CHECKED : BST_UNCHECKED);
    const double values[3] = {m_record.firstLineIndent, m_record.leftIndent, m_record.rightIndent};
    for (size_t i = 0; i < m_indents.size(); ++i)
        m_indents[i].SetText(FormatIndent(values[i]).c_str());
    UpdateData(FALSE);
    m_initialised = true;
    return TRUE;
}

void CTextPropertiesPage2::Touch(BYTE& flag)
{
    if (!m_initialised)
        return;
    flag = 1;
    SetModified(TRUE);
}

void CTextPropertiesPage2::OnAlignment()
{
    Touch(m_record.alignmentChanged);
}

void CTextPropertiesPage2::OnFirstLine()
{
    Touch(m_record.firstLineChanged);
}

void CTextPropertiesPage2::OnLeft()
{
    Touch(m_record.leftChanged);
}

void CTextPropertiesPage2::OnRight()
{
    Touch(m_record.rightChanged);
}

BOOL CTextPropertiesPage2::OnKillActive()
{
    // With neither left nor centre checked the alignment is 2, so a record whose alignment was
    // none of 0, 1 and 2 comes back as 2.
    m_record.alignment = m_left.GetCheck() == BST_CHECKED ? 0 : m_centre.GetCheck() == BST_CHECKED ? 1 : 2;
    double* values[3] = {&m_record.firstLineIndent, &m_record.leftIndent, &m_record.rightIndent};
    bool valid = true;
    // Restoring a refused edit's text is not the user's change.
    const bool initialised = m_initialised;
    // Goes through all the edits even after a refusal. If only the left indent is bad, the
    // first-line and right indents are still stored, while the left edit gets its old value back.
    // With several bad ones the last keeps the focus, and the message comes once, after the loop.
    for (size_t i = 0; i < m_indents.size(); ++i) {
        CString text;
        m_indents[i].GetText(text);
        if (HasUnitSuffix(text.GetString())) {
            *values[i] = ParseLength(text.GetString(), kUnitMillimeters);
            continue;
        }
        // Cleared just around SetText and then put back to what it was, so that real typing
        // afterwards is still flagged.
        m_initialised = false;
        m_indents[i].SetText(FormatIndent(*values[i]).c_str());
        m_initialised = initialised;
        m_indents[i].SetFocus();
        valid = false;
    }
    if (valid)
        return TRUE;
    // The temporary strings live until the call returns, so the pointers from GetString stay good
    // while the box is open.
    ShowMessageBox(LoadText(IDS_VALID_NUMBER).GetString(), MB_OK | MB_ICONWARNING, 0,
                   LoadText(IDS_APP_CAPTION).GetString(), m_hWnd);
    // FALSE refuses to leave the page, so the user stays on it to correct the value.
    return FALSE;
}

// ---- The sheet ----

IMPLEMENT_DYNAMIC(CTextProperties, CQVPropertySheet)

CTextProperties::CTextProperties(TextCharProps& character, TextParaProps& paragraph, LPCWSTR caption, CWnd* parent,
                                 UINT startPage)
    : CQVPropertySheet(caption, parent, startPage),
      m_page1(std::make_unique<CTextPropertiesPage1>(character)),
      m_page2(std::make_unique<CTextPropertiesPage2>(paragraph))
{
    // The sheet is given plain pointers; the pages themselves belong to m_page1 and m_page2. The
    // font page is added first and so comes first.
    AddPage(m_page1.get());
    AddPage(m_page2.get());
}

CTextProperties::~CTextProperties()
{
    // The window has to go while the pages still exist: the members are destroyed only after this
    // body has run.
    if (m_hWnd)
        DestroyWindow();
}
