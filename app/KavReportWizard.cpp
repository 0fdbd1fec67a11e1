/*
 * Builds a report document in three wizard steps: a template is chosen and loaded, its section
 * tree and comments are edited, then pictures are added to the sections. The pages work on one
 * document held by the sheet and change it at once, not on Finish. The second and third page
 * rebuild their trees from it whenever they become active, so tree items and the maps keyed by
 * them last only until the next rebuild. The sheet's m_currentSection carries the selection
 * between these two pages. The m_bReady flags tell the user's changes from those the code makes
 * itself.
 */
#include "app/KavReportWizard.h"

#include "app/KavApplication.h"
#include "app/KavDragDropTask.h"
#include "resources/PicturesPane.h"
#include "resources/QuilletResource.h"
#include "resources/Wizard.h"

#include "framework/dialogs/DialogHelpers.h"
#include "framework/dialogs/FileDialogs.h"
#include "base/images/ImageManager.h"
#include "base/io/FormatInfo.h"
#include "base/text/PathUtils.h"
#include "base/win/ModuleInfo.h"
#include "document/files/KavTags.h"
#include "document/files/XmlErrorDlg.h"
#include "document/files/XmlSerializer.h"
#include "document/model/TextNote.h"
#include "document/prefs/FitImage.h"
#include "document/prefs/KavPrefs.h"
#include "reportdoc/KavDocumentLinks.h"
#include "reportdoc/ScopedProgress.h"

#include <commctrl.h>

#include <algorithm>
#include <cwctype>

namespace {

constexpr wchar_t kNewSectionTitle[] = L"New Section";
constexpr int32_t kTemplateKinds = 0x4000;
constexpr int32_t kPictureKinds = 1025;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Works character by character, so the result has the length of the input; EntryText relies on
// that when it cuts a path at a position found in the lowered copy.
std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return wchar_t(std::towlower(c)); });
    return text;
}

std::wstring ControlText(const CQVControl& control)
{
    CString text;
    control.GetText(text);
    return text.GetString();
}

// May be null, so callers test it before they reach for the preferences or the file formats.
IKavDocumentHost* Host()
{
    return KavGetDocumentHost();
}

bool CtrlHeld()
{
    // The high bit is set while the key is down. GetKeyState follows the thread's message queue,
    // so it matches the key message being handled.
    return (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

bool ShiftHeld()
{
    return (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// The key goes to the label's edit box as it is, past the dialog's own keys.
BOOL DispatchToEdit(MSG* pMsg)
{
    ::TranslateMessage(pMsg);
    ::DispatchMessageW(pMsg);
    // TRUE marks the message as handled, so it is not dispatched a second time.
    return TRUE;
}

// One row of the table below. A row's index is also the index into m_buttons, m_buttonControls and
// the states in UpdateButtons, so the rows cannot be reordered on their own.
struct SectionButton {
    UINT id;
    UINT icon;
    UINT tooltip;
};

// The structure page's buttons in the order of their operations.
constexpr SectionButton kSectionButtons[8] = {
    {IDC_WIZARD_ADD_SECTION, IDI_WIZARD_ADD_SECTION, 32803},
    {IDC_WIZARD_ADD_SUBSECTION, IDI_WIZARD_ADD_SUBSECTION, 32804},
    {IDC_WIZARD_REMOVE_SECTION, IDI_WIZARD_REMOVE_SECTION, 32805},
    {IDC_WIZARD_MOVE_UP, IDI_WIZARD_MOVE_UP, 32817},
    {IDC_WIZARD_MOVE_DOWN, IDI_WIZARD_MOVE_DOWN, 32818},
    {IDC_WIZARD_MOVE_LEFT, IDI_WIZARD_MOVE_LEFT, 32815},
    {IDC_WIZARD_MOVE_RIGHT, IDI_WIZARD_MOVE_RIGHT, 32816},
    {IDC_WIZARD_EDIT_NAME, IDI_WIZARD_EDIT_NAME, 32865},
};

}  // namespace

// Turns the edit box's line ends into the note's single line feeds: "a\r\nb" becomes "a\nb". A
// carriage return on its own also becomes a line feed, and a line feed on its own stays.
std::wstring CommentToNoteText(const std::wstring& comment)
{
    std::wstring text;
    text.reserve(comment.size());
    for (size_t i = 0; i < comment.size(); ++i) {
        if (comment[i] != L'\r') {
            text += comment[i];
            continue;
        }
        text += L'\n';
        // The line feed of a pair was already written for its carriage return, so it is skipped
        // here.
        if (i + 1 < comment.size() && comment[i + 1] == L'\n')
            ++i;
    }
    return text;
}

// The way back for the edit box, which needs both characters to break a line: "a\nb" becomes
// "a\r\nb". It expects note text as CommentToNoteText makes it, because a carriage return already
// there would be doubled.
std::wstring NoteTextToComment(const std::wstring& text)
{
    std::wstring comment;
    // An eighth more is room for the added carriage returns of usual text; with more lines the
    // string simply grows.
    comment.reserve(text.size() + text.size() / 8);
    for (wchar_t c : text) {
        if (c == L'\n')
            comment += L'\r';
        comment += c;
    }
    return comment;
}

// ---- CKavReportWizard ----

IMPLEMENT_DYNAMIC(CKavReportWizard, CQVPropertySheet)

CKavReportWizard::CKavReportWizard(LPCWSTR caption, CWnd* parent, UINT startPage)
    : CQVPropertySheet(caption, parent, startPage),
      m_page1(std::make_unique<CKavReportWizardPage1>()),
      m_page2(std::make_unique<CKavReportWizardPage2>()),
      m_page3(std::make_unique<CKavReportWizardPage3>())
{
    // The order of these calls is the order in which Next and Back walk the pages. The sheet gets
    // plain pointers; the unique_ptr members own the pages.
    AddPage(m_page1.get());
    AddPage(m_page2.get());
    AddPage(m_page3.get());
    SetWizardMode();
    m_document = std::make_unique<CKavWizardDocument>(this);
}

CKavReportWizard::~CKavReportWizard()
{
    // The sheet's window goes before the pages it shows.
    if (m_hWnd)
        DestroyWindow();
}

bool CKavReportWizard::AskFiles(int32_t kinds, bool preview, const std::wstring& folder,
                                std::vector<std::wstring>& paths)
{
    IKavDocumentHost* host = Host();
    const CZYFormatInfo* formats = host ? host->GetFileFormats() : nullptr;
    // The file type offered first: templates when templates are asked for, otherwise everything
    // supported.
    const int32_t defaultKind = kinds == kTemplateKinds ? kTemplateKinds : CZYFormatInfo::kAllSupported;
    return ChooseFilesToOpen(formats, kinds, defaultKind, preview, nullptr, folder, this, paths);
}

void CKavReportWizard::Warn(const std::wstring& text)
{
    ShowMessageBox(text.c_str(), MB_OK | MB_ICONWARNING, 0, LoadText(IDS_APP_CAPTION).GetString(), m_hWnd);
}

// Loads the template into the sheet's document and remembers its path. When that path was the last
// one loaded, nothing is read again, so going back to the first page and pressing Next with the
// same template keeps the sections, comments and pictures edited so far.
bool CKavReportWizard::LoadTemplate(const std::wstring& located)
{
    if (!m_lastLoadedPath.empty() && located == m_lastLoadedPath)
        return true;
    CKavTags tags;
    CKavXmlSerializer serializer;
    CXmlErrorDlg errors(this);
    serializer.SetErrorReport(&errors);
    ScopedProgress progress(m_hWnd, nullptr);
    // The loader empties the document before it reads: nothing of the
    // previous template stays, and nothing may point into its tree.
    m_currentSection = nullptr;
    // The tag table has to be built before the serializer uses it; when building fails, the load
    // is not tried.
    if (!tags.BuildTagTable() || !serializer.LoadDocument(located.c_str(), m_document.get(), &tags, progress.Window()))
        return false;
    m_lastLoadedPath = located;
    m_templatePath = located;
    return true;
}

// ---- Choose Template ----

BEGIN_MESSAGE_MAP(CKavReportWizardPage1, CQVPropertyPage)
    ON_LBN_SELCHANGE(IDC_WIZARD_TEMPLATES, OnChanged)
    ON_EN_CHANGE(IDC_WIZARD_TITLE, OnChanged)
    ON_EN_CHANGE(IDC_WIZARD_AUTHOR, OnChanged)
    ON_EN_CHANGE(IDC_WIZARD_COMPANY, OnChanged)
    ON_BN_CLICKED(IDC_WIZARD_SHOW_AT_STARTUP, OnChanged)
    ON_BN_CLICKED(IDC_WIZARD_ADD_TEMPLATE, OnAddTemplate)
    ON_BN_CLICKED(IDC_WIZARD_REMOVE_TEMPLATE, OnRemoveTemplate)
END_MESSAGE_MAP()

CKavReportWizardPage1::CKavReportWizardPage1() : CQVPropertyPage(IDD_WIZARD_CHOOSE_TEMPLATE) {}

// The wrappers are attached to child windows that belong to the dialog, so they let the handles go
// here.
CKavReportWizardPage1::~CKavReportWizardPage1()
{
    m_list.Detach();
    m_author.Detach();
    m_title.Detach();
    m_company.Detach();
    m_remove.Detach();
    m_showAtStartup.Detach();
}

// Null while the page has no window or its parent is another kind of sheet, which is why callers
// test the result.
CKavReportWizard* CKavReportWizardPage1::Wizard() const
{
    return m_hWnd ? DYNAMIC_DOWNCAST(CKavReportWizard, GetParentSheet()) : nullptr;
}

// The text a template gets in the list. A path inside the built-in folder loses that folder,
// whatever its case, and keeps its own spelling: with the folder "c:\app\templates\",
// "C:\App\Templates\Plain" becomes "Plain". Other paths are shown in full, lowered when lowerOther
// is set.
std::wstring CKavReportWizardPage1::EntryText(const std::wstring& path, bool lowerOther) const
{
    const std::wstring lower = Lower(path);
    if (!m_builtInFolder.empty() && lower.compare(0, m_builtInFolder.size(), m_builtInFolder) == 0)
        return path.substr(m_builtInFolder.size());
    return lowerOther ? lower : path;
}

BOOL CKavReportWizardPage1::OnInitDialog()
{
    CQVPropertyPage::OnInitDialog();
    // Setting the texts below sends EN_CHANGE. While this flag is off, OnChanged ignores it and
    // neither the preferences nor the modified state are touched.
    m_bReady = FALSE;
    m_list.Attach(::GetDlgItem(m_hWnd, IDC_WIZARD_TEMPLATES));
    m_author.Attach(::GetDlgItem(m_hWnd, IDC_WIZARD_AUTHOR));
    m_title.Attach(::GetDlgItem(m_hWnd, IDC_WIZARD_TITLE));
    m_company.Attach(::GetDlgItem(m_hWnd, IDC_WIZARD_COMPANY));
    m_remove.Attach(::GetDlgItem(m_hWnd, IDC_WIZARD_REMOVE_TEMPLATE));
    m_showAtStartup.Attach(::GetDlgItem(m_hWnd, IDC_WIZARD_SHOW_AT_STARTUP));
    IKavDocumentHost* host = Host();
    if (host) {
        CKavPrefs& prefs = host->GetPrefs();
        m_showAtStartup.SetCheck(prefs.startUpMode == CKavPrefs::kStartWizard ? BST_CHECKED : BST_UNCHECKED);
        m_author.SetText(host->GetDefaultAuthor().c_str());
        m_company.SetText(host->GetDefaultCompany().c_str());
        // Stored in lower case because EntryText compares it with a lowered path.
        m_builtInFolder = Lower(prefs.GetProgramTemplateFolder());
        prefs.LoadTemplateList(m_templates);
    }
    if (m_picture.SubclassDlgItem(IDC_WIZARD_PICTURE, this))
        m_picture.LoadImage(IDB_WIZARD_CHOOSE_TEMPLATE);
    m_list.ResetContent();
    // Added in the order of m_templates: the other methods use a list index directly as an index
    // into that vector.
    for (const std::wstring& path : m_templates)
        m_list.AddString(EntryText(path, true).c_str());
    CKavReportWizard* wizard = Wizard();
    if (!m_templates.empty())
        m_list.SetCurSel(0);
    if (wizard)
        wizard->m_templateIndex = m_templates.empty() ? -1 : 0;
    UpdateRemoveButton();
    m_bReady = TRUE;
    return TRUE;
}

BOOL CKavReportWizardPage1::OnSetActive()
{
    // As the first page it offers Next without Back.
    if (CKavReportWizard* wizard = Wizard())
        wizard->SetWizardButtons(PSWIZB_NEXT);
    return CQVPropertyPage::OnSetActive();
}

void CKavReportWizardPage1::UpdateRemoveButton()
{
    // GetCurSel is negative when nothing is selected, which also covers an empty list.
    m_remove.Enable(m_list.GetCurSel() >= 0);
}

// One handler for the list, the text boxes and the check box. The start-up choice goes straight
// into the preferences, without waiting for Finish.
void CKavReportWizardPage1::OnChanged()
{
    if (!m_bReady)
        return;
    if (IKavDocumentHost* host = Host()) {
        int32_t& mode = host->GetPrefs().startUpMode;
        // Clearing the box changes the mode only when it was the wizard: that falls back to the
        // default template, while a mode such as kStartLastDocument stays.
        if (m_showAtStartup.GetCheck() == BST_CHECKED)
            mode = CKavPrefs::kStartWizard;
        else if (mode == CKavPrefs::kStartWizard)
            mode = CKavPrefs::kStartDefaultTemplate;
    }
    SetModified(TRUE);
    UpdateRemoveButton();
}

// Adds the chosen files to the vector and the list together, so that their indexes stay equal. The
// changed list is written to the preferences later, by OnWizardNext.
void CKavReportWizardPage1::OnAddTemplate()
{
    CKavReportWizard* wizard = Wizard();
    IKavDocumentHost* host = Host();
    if (!wizard || !host)
        return;
    CKavPrefs& prefs = host->GetPrefs();
    std::vector<std::wstring> chosen;
    if (!wizard->AskFiles(kTemplateKinds, false, prefs.GetTemplateFolder(), chosen))
        return;
    for (const std::wstring& path : chosen) {
        const std::wstring lower = Lower(path);
        // Compared without regard to case, so "C:\A" and "c:\a" count as one file. Paths added
        // earlier in this loop are already in m_templates and are compared too.
        const bool listed = std::any_of(m_templates.begin(), m_templates.end(),
                                        [&](const std::wstring& entry) { return Lower(entry) == lower; });
        if (listed) {
            wizard->Warn(std::wstring(LoadText(IDS_TEMPLATE_EXISTS).GetString()) + L"\n" + path);
            continue;
        }
        m_templates.push_back(path);
        m_list.AddString(EntryText(path, false).c_str());
        std::wstring folder = GetPathFolder(path);
        // The stored folder ends in one backslash: "C:\Reports" gets one added, "C:\" already has
        // it.
        if (!folder.empty() && folder.back() != L'\\')
            folder += L'\\';
        prefs.SetTemplateFolder(folder);
    }
    const int last = m_list.GetCount() - 1;
    wizard->m_templateIndex = last;
    m_list.SetCurSel(last);
    // Selecting from code sends no LBN_SELCHANGE, so the handler is called by hand.
    OnChanged();
}

// Takes the entry off the list and out of the vector at the same index; the template file itself
// is not touched. The sheet's m_templateIndex is brought up to date when OnKillActive runs.
void CKavReportWizardPage1::OnRemoveTemplate()
{
    const int index = m_list.GetCurSel();
    if (index < 0 || index >= int(m_templates.size()))
        return;
    m_list.DeleteString(index);
    m_templates.erase(m_templates.begin() + index);
    if (!m_templates.empty())
        m_list.SetCurSel(std::min(index, int(m_templates.size()) - 1));
    UpdateRemoveButton();
    SetModified(TRUE);
}

// Copies the page's fields to the sheet, where they outlast the page's controls. FALSE, when no
// template is selected, keeps the page from being left.
BOOL CKavReportWizardPage1::OnKillActive()
{
    CKavReportWizard* wizard = Wizard();
    const int index = m_list.GetCurSel();
    if (wizard) {
        wizard->m_author = ControlText(m_author);
        wizard->m_title = ControlText(m_title);
        wizard->m_company = ControlText(m_company);
        wizard->m_templateIndex = index;
    }
    return index >= 0;
}

// Returns 0 to go on and -1 to stay on the page. The steps run from cheap to costly: the selection
// is checked, the file is located, and only then is the template loaded.
LRESULT CKavReportWizardPage1::OnWizardNext()
{
    CKavReportWizard* wizard = Wizard();
    IKavDocumentHost* host = Host();
    if (!wizard || !host)
        return -1;
    // Called directly because the sheet's index, title, author and company are read further down.
    const BOOL selected = OnKillActive();
    CKavPrefs& prefs = host->GetPrefs();
    // Saved before the checks, so added and removed templates are kept even when the page is not
    // left.
    prefs.SaveTemplateList(m_templates);
    const int index = wizard->m_templateIndex;
    if (!selected || index < 0 || index >= int(m_templates.size()))
        return -1;
    std::wstring located;
    if (!LocateFile(m_templates[index], located, prefs)) {
        CString text;
        text.Format(LoadText(IDS_CANNOT_OPEN_FILE), m_templates[index].c_str());
        wizard->Warn(text.GetString());
        return -1;
    }
    if (!wizard->LoadTemplate(located))
        return -1;
    // Set after the load, which empties the document first. The page's texts replace those of the
    // template, empty ones included.
    CKavDocProperties& properties = wizard->GetDocument()->GetProperties();
    properties.SetTitle(wizard->m_title);
    properties.SetAuthor(wizard->m_author);
    properties.SetCompany(wizard->m_company);
    return 0;
}

// ---- Structure of Report ----

BEGIN_MESSAGE_MAP(CKavReportWizardPage2, CQVPropertyPage)
    ON_EN_CHANGE(IDC_WIZARD_COMMENT, OnCommentChanged)
END_MESSAGE_MAP()

CKavReportWizardPage2::CKavReportWizardPage2() : CQVPropertyPage(IDD_WIZARD_STRUCTURE) {}

// Lets the child windows go and takes the themed buttons' subclassing off before the button
// objects end.
CKavReportWizardPage2::~CKavReportWizardPage2()
{
    m_tree.Detach();
    m_comment.Detach();
    for (CQVButtonControl& control : m_buttonControls)
        control.Detach();
    for (CKavThemedButton& button : m_buttons)
        button.Unsubclass();
}

CKavReportWizard* CKavReportWizardPage2::Wizard() const
{
    return m_hWnd ? DYNAMIC_DOWNCAST(CKavReportWizard, GetParentSheet()) : nullptr;
}

BOOL CKavReportWizardPage2::OnInitDialog()
{
    CQVPropertyPage::OnInitDialog();
    m_tree.Attach(::GetDlgItem(m_hWnd, IDC_WIZARD_TREE));
    m_comment.Attach(::GetDlgItem(m_hWnd, IDC_WIZARD_COMMENT));
    if (m_picture.SubclassDlgItem(IDC_WIZARD_PICTURE, this))
        m_picture.LoadImage(IDB_WIZARD_STRUCTURE);
    for (size_t i = 0; i < std::size(kSectionButtons); ++i) {
        HWND button = ::GetDlgItem(m_hWnd, kSectionButtons[i].id);
        if (m_buttons[i].Subclass(button, CKavThemedButton::Kind::Check, &m_theme)) {
            m_buttons[i].SetIcons(kSectionButtons[i].icon);
            m_buttons[i].SetTooltip(kSectionButtons[i].tooltip);
        }
        // Two objects share each button window: the themed button is set up with icon and tooltip,
        // the control wrapper switches its enabled and checked state. The wrapper is attached even
        // when subclassing fails, so UpdateButtons still works.
        m_buttonControls[i].Attach(button);
    }
    return TRUE;
}

BOOL CKavReportWizardPage2::OnSetActive()
{
    m_editingLabel = false;
    CKavReportWizard* wizard = Wizard();
    if (wizard) {
        wizard->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
        // Rebuilt on each visit, since the first page may have loaded another template.
        // LoadTemplate clears m_currentSection, and a null section selects the root.
        RebuildTree(wizard->m_currentSection);
    }
    return CQVPropertyPage::OnSetActive();
}

// Adds a section and, by recursion, everything below it, recording each item's section and parent
// item in the two maps. When the tree refuses an item, null is returned and its subtree is left
// out.
HTREEITEM CKavReportWizardPage2::InsertSection(CQVRefPtr<CKavSection> section, HTREEITEM parent, HTREEITEM after)
{
    HTREEITEM item = m_tree.InsertItem(section->GetTitle().c_str(), parent, after);
    if (!item)
        return nullptr;
    m_items[item] = section;
    m_parents[item] = parent;
    HTREEITEM previous = nullptr;
    // The first child goes in at TVI_FIRST and each later one after the sibling before it, which
    // keeps the document's order. A child that was refused does not become the anchor for the
    // next.
    for (const CQVRefPtr<CKavSection>& child : section->GetChildren())
        if (HTREEITEM inserted = InsertSection(child, item, previous ? previous : TVI_FIRST))
            previous = inserted;
    // Done after the children are in, as an item without children cannot be expanded.
    m_tree.Expand(item, TVE_EXPAND);
    return item;
}

// Fills the tree and both maps anew from the document and selects the given section, or the root
// when it is null or not found. The moves use this instead of shifting tree items, so callers must
// not keep an old HTREEITEM across the call.
void CKavReportWizardPage2::RebuildTree(CQVRefPtr<CKavSection> select)
{
    CKavReportWizard* wizard = Wizard();
    if (!wizard)
        return;
    // Selection notifications of the emptied and refilled tree are not the user's.
    m_bReady = FALSE;
    m_tree.DeleteAllItems();
    m_items.clear();
    m_parents.clear();
    m_current = nullptr;
    HTREEITEM root = InsertSection(wizard->GetDocument()->GetRoot(), nullptr, TVI_FIRST);
    m_bReady = TRUE;
    HTREEITEM wanted = root;
    for (const auto& [item, section] : m_items)
        if (select && section.Get() == select.Get())
            wanted = item;
    if (!wanted)
        return;
    // SelectItem normally reaches MakeCurrent through TVN_SELCHANGEDW in OnNotify. An item that is
    // already selected sends no such message, so it is made current directly; the check afterwards
    // covers a selection that brought no notification.
    if (m_tree.GetSelectedItem() == wanted)
        MakeCurrent(wanted);
    else
        m_tree.SelectItem(wanted);
    if (m_current != wanted)
        MakeCurrent(wanted);
}

void CKavReportWizardPage2::MakeCurrent(HTREEITEM item)
{
    // Set first, because UpdateButtons and ShowComment both look up the current section through
    // it.
    m_current = item;
    UpdateButtons();
    ShowComment();
    m_tree.SetFocus();
}

// Null when no item is current or the item is not in the map.
CQVRefPtr<CKavSection> CKavReportWizardPage2::GetCurrentSection() const
{
    auto found = m_items.find(m_current);
    return found != m_items.end() ? found->second : CQVRefPtr<CKavSection>();
}

// Finds the current section's parent and its position among the parent's children. False for the
// root, whose parent item is null, and when nothing is current; the three outputs count only when
// the result is true.
bool CKavReportWizardPage2::Locate(CQVRefPtr<CKavSection>& section, CQVRefPtr<CKavSection>& parent,
                                   int& index) const
{
    auto parentItem = m_parents.find(m_current);
    if (!m_current || parentItem == m_parents.end() || !parentItem->second)
        return false;
    section = GetCurrentSection();
    parent = section ? section->GetParentSection() : CQVRefPtr<CKavSection>();
    if (!parent)
        return false;
    index = parent->IndexOfChild(section.Get());
    return index >= 0;
}

void CKavReportWizardPage2::UpdateButtons()
{
    CQVRefPtr<CKavSection> section, parent;
    int index = 0;
    const bool child = Locate(section, parent, index);
    const int count = child ? int(parent->GetChildren().size()) : 0;
    // In the order of kSectionButtons. For the first of three children of the root, index is 0 and
    // count 3: Up and Right are off, Down is on because 0 is not 2, and Left is off because the
    // root has no parent to move into. Without a child position, the "child" test stops the others
    // from reading parent.
    const bool states[8] = {true,
                            true,
                            child,
                            child && index > 0,
                            child && index != count - 1,
                            child && parent->GetParentSection(),
                            child && index != 0,
                            true};
    for (size_t i = 0; i < m_buttonControls.size(); ++i)
        m_buttonControls[i].Enable(states[i]);
}

void CKavReportWizardPage2::ShowComment()
{
    CQVRefPtr<CKavSection> section = GetCurrentSection();
    if (!section) {
        if (CKavReportWizard* wizard = Wizard())
            section = wizard->GetDocument()->GetRoot();
    }
    std::wstring text;
    if (section && section->GetNote()) {
        const CQVQuickString& note = section->GetNote()->GetText();
        text.assign(note.GetString(), note.GetLength());
    }
    // Setting the text sends EN_CHANGE at once. The flag keeps OnCommentChanged from writing the
    // shown text back and marking the page as modified.
    m_showingComment = true;
    m_comment.SetText(NoteTextToComment(text).c_str());
    m_showingComment = false;
}

void CKavReportWizardPage2::OnCommentChanged()
{
    if (m_showingComment)
        return;
    SetModified(TRUE);
    CQVRefPtr<CKavSection> section = GetCurrentSection();
    if (!section || !section->GetNote())
        return;
    // Stored in the note with each change of the box, so leaving the page needs no extra step for
    // comments.
    const std::wstring text = CommentToNoteText(ControlText(m_comment));
    section->GetNote()->SetText(text.c_str(), int(text.size()));
}

void CKavReportWizardPage2::EndLabelEdit()
{
    // False means the edit is not cancelled: the typed text arrives as TVN_ENDLABELEDITW, and
    // OnNotify stores it as the title.
    if (m_tree.IsEditingLabel())
        m_tree.EndEditLabel(false);
}

void CKavReportWizardPage2::StartLabelEdit(HTREEITEM item)
{
    // The tree must have the focus before it can open a label's edit box.
    m_tree.SetFocus();
    if (m_tree.EditLabel(item))
        m_editingLabel = true;
}

// Puts a new section right after the current one, on the same level. The root can have no sibling,
// so there the call becomes AddSubsection.
void CKavReportWizardPage2::AddSection()
{
    if (!m_current)
        return;
    HTREEITEM parentItem = m_parents[m_current];
    CQVRefPtr<CKavSection> current = GetCurrentSection();
    CQVRefPtr<CKavSection> parent = current ? current->GetParentSection() : CQVRefPtr<CKavSection>();
    if (!parentItem || !parent) {
        AddSubsection();
        return;
    }
    // The selection message of SelectItem is ignored while this is off; MakeCurrent is called by
    // hand once the maps and the document know the new section.
    m_bReady = FALSE;
    HTREEITEM item = m_tree.InsertItem(kNewSectionTitle, parentItem, m_current);
    CQVRefPtr<CKavSection> section(new CKavSection(parent.Get(), kNewSectionTitle));
    m_items[item] = section;
    m_parents[item] = parentItem;
    // Inserted after the current section, matching the place the tree item got after m_current.
    parent->InsertChild(section, current);
    m_tree.SelectItem(item);
    // The new section's buttons and empty comment are shown at once.
    MakeCurrent(item);
    StartLabelEdit(item);
    m_bReady = TRUE;
}

// Puts a new section first among the children of the current one. TVI_FIRST in the tree and the
// null predecessor in InsertChild name the same place, so both orders agree.
void CKavReportWizardPage2::AddSubsection()
{
    if (!m_current)
        return;
    CQVRefPtr<CKavSection> current = GetCurrentSection();
    if (!current)
        return;
    m_bReady = FALSE;
    HTREEITEM item = m_tree.InsertItem(kNewSectionTitle, m_current, TVI_FIRST);
    // Follows the insertion because a section that had no children could not be expanded before.
    m_tree.Expand(m_current, TVE_EXPAND);
    CQVRefPtr<CKavSection> section(new CKavSection(current.Get(), kNewSectionTitle));
    m_items[item] = section;
    m_parents[item] = m_current;
    current->InsertChild(section, nullptr);
    m_tree.SelectItem(item);
    MakeCurrent(item);
    StartLabelEdit(item);
    m_bReady = TRUE;
}

// Removes the current section with everything below it, then selects the previous sibling, or the
// parent when it was the first child. The root is refused by Locate.
void CKavReportWizardPage2::RemoveSection()
{
    CQVRefPtr<CKavSection> section, parent;
    int index = 0;
    if (!Locate(section, parent, index))
        return;
    HTREEITEM parentItem = m_parents[m_current];
    CQVRefPtr<CKavSection> previous = index > 0 ? parent->GetChildren()[index - 1] : CQVRefPtr<CKavSection>();
    // The parent's item is the fallback; the loop replaces it with the item of the previous
    // sibling, found by its section, when there is one.
    HTREEITEM next = parentItem;
    for (const auto& [item, itemSection] : m_items)
        if (previous && itemSection.Get() == previous.Get())
            next = item;
    // The items of the removed subtree leave both maps with it.
    std::vector<HTREEITEM> gone{m_current};
    // The vector grows while it is walked, so indexes are used instead of iterators. Removing A
    // with the children B and C, and D below B, first collects A, then B and C, then D.
    for (size_t i = 0; i < gone.size(); ++i)
        for (const auto& [item, itemParent] : m_parents)
            if (itemParent == gone[i])
                gone.push_back(item);
    // Deleting the selected item makes the tree select another one; that message must not reach
    // MakeCurrent while the maps still hold the removed items.
    m_bReady = FALSE;
    m_tree.DeleteItem(m_current);
    parent->RemoveChild(section);
    section->Detach();
    // A later item may get the same handle value, so entries of deleted items must not stay
    // behind.
    for (HTREEITEM item : gone) {
        m_items.erase(item);
        m_parents.erase(item);
    }
    m_current = nullptr;
    m_tree.SelectItem(next);
    m_bReady = TRUE;
    MakeCurrent(next);
}

void CKavReportWizardPage2::MoveSectionUp()
{
    CQVRefPtr<CKavSection> section, parent;
    int index = 0;
    if (!Locate(section, parent, index) || index <= 0)
        return;
    parent->RemoveChild(section);
    // After the removal the old predecessor is at index - 1, so the section goes after the one at
    // index - 2. In A, B, C, moving C (index 2) inserts it after A and gives A, C, B. With index 1
    // there is nothing before it, and null makes it the first.
    parent->InsertChild(section, index >= 2 ? parent->GetChildren()[index - 2] : CQVRefPtr<CKavSection>());
    RebuildTree(section);
}

void CKavReportWizardPage2::MoveSectionDown()
{
    CQVRefPtr<CKavSection> section, parent;
    int index = 0;
    if (!Locate(section, parent, index) || index >= int(parent->GetChildren().size()) - 1)
        return;
    parent->RemoveChild(section);
    // After the removal the former next sibling has moved to index. In A, B, C, moving A (index 0)
    // leaves B, C, and inserting after B gives B, A, C.
    parent->InsertChild(section, parent->GetChildren()[index]);
    RebuildTree(section);
}

// Lifts the section one level, to the place right after its old parent. Its own children go with
// it, and its former siblings stay where they are. Nothing happens when the parent is the root.
void CKavReportWizardPage2::MoveSectionLeft()
{
    CQVRefPtr<CKavSection> section, parent;
    int index = 0;
    if (!Locate(section, parent, index))
        return;
    CQVRefPtr<CKavSection> grandParent = parent->GetParentSection();
    if (!grandParent)
        return;
    parent->RemoveChild(section);
    grandParent->InsertChild(section, parent);
    // The child lists and the parent link are separate: Locate reads the parent from the section,
    // so it has to be set along with the insertion.
    section->SetParent(grandParent.Get());
    RebuildTree(section);
}

// Makes the section the last child of the sibling before it, so the first child of a parent cannot
// move.
void CKavReportWizardPage2::MoveSectionRight()
{
    CQVRefPtr<CKavSection> section, parent;
    int index = 0;
    if (!Locate(section, parent, index) || index <= 0)
        return;
    // Fetched while index still fits the list. In A, B, C, moving C (index 2) picks B, and C ends
    // up behind B's existing children.
    CQVRefPtr<CKavSection> previous = parent->GetChildren()[index - 1];
    parent->RemoveChild(section);
    const auto& children = previous->GetChildren();
    previous->InsertChild(section, children.empty() ? CQVRefPtr<CKavSection>() : children.back());
    section->SetParent(previous.Get());
    RebuildTree(section);
}

// Works as a switch: the first call opens the label's edit box, the next one closes it and keeps
// the text.
void CKavReportWizardPage2::EditSectionName()
{
    if (m_editingLabel) {
        EndLabelEdit();
        m_editingLabel = false;
        m_tree.SetFocus();
        return;
    }
    if (m_current)
        StartLabelEdit(m_current);
}

// Both the mouse and the keys arrive here. A key can ask for an operation whose button is
// disabled, so each operation checks for itself whether it applies.
void CKavReportWizardPage2::RunButton(UINT id)
{
    // A label still being edited is finished first, so that its title is stored before the tree
    // changes. Edit Name is left out because it ends or starts the edit itself.
    if (id != IDC_WIZARD_EDIT_NAME)
        EndLabelEdit();
    switch (id) {
    case IDC_WIZARD_ADD_SECTION:
        AddSection();
        break;
    case IDC_WIZARD_ADD_SUBSECTION:
        AddSubsection();
        break;
    case IDC_WIZARD_REMOVE_SECTION:
        RemoveSection();
        break;
    case IDC_WIZARD_MOVE_UP:
        MoveSectionUp();
        break;
    case IDC_WIZARD_MOVE_DOWN:
        MoveSectionDown();
        break;
    case IDC_WIZARD_MOVE_LEFT:
        MoveSectionLeft();
        break;
    case IDC_WIZARD_MOVE_RIGHT:
        MoveSectionRight();
        break;
    case IDC_WIZARD_EDIT_NAME:
        EditSectionName();
        break;
    default:
        break;
    }
}

BOOL CKavReportWizardPage2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        for (size_t i = 0; i < std::size(kSectionButtons); ++i) {
            if (kSectionButtons[i].id != id)
                continue;
            // The buttons are of the Check kind; the mark is cleared so that they behave like
            // plain push buttons.
            m_buttonControls[i].SetCheck(BST_UNCHECKED);
            RunButton(id);
            return TRUE;
        }
    }
    return CQVPropertyPage::OnCommand(wParam, lParam);
}

BOOL CKavReportWizardPage2::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom != IDC_WIZARD_TREE)
        return CQVPropertyPage::OnNotify(wParam, lParam, pResult);
    switch (header->code) {
    case TVN_SELCHANGEDW:
        // Messages caused by a rebuild, an insertion or a removal are skipped here; those methods
        // call MakeCurrent themselves.
        if (m_bReady)
            MakeCurrent(reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemNew.hItem);
        *pResult = 0;
        return TRUE;
    case TVN_ENDLABELEDITW: {
        const NMTVDISPINFOW* info = reinterpret_cast<const NMTVDISPINFOW*>(lParam);
        m_editingLabel = false;
        *pResult = FALSE;
        auto found = m_items.find(info->item.hItem);
        // The text is null when the edit was cancelled, and then the result stays FALSE and the
        // old title remains. A title is taken for an item the map knows, in the tree and in the
        // document.
        if (info->item.pszText && found != m_items.end()) {
            m_tree.SetItemText(info->item.hItem, info->item.pszText);
            found->second->SetTitle(info->item.pszText);
            SetModified(TRUE);
            *pResult = TRUE;
        }
        UpdateButtons();
        return TRUE;
    }
    default:
        return CQVPropertyPage::OnNotify(wParam, lParam, pResult);
    }
}

BOOL CKavReportWizardPage2::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        const UINT key = UINT(pMsg->wParam);
        const bool ctrl = CtrlHeld();
        if (m_tree.IsEditingLabel()) {
            // Without this the dialog would take Return for its default button and Escape for
            // Cancel, and the wizard would react instead of the label.
            if (key == VK_RETURN || key == VK_ESCAPE || key == VK_DELETE || ctrl)
                return DispatchToEdit(pMsg);
            if (key == VK_F2) {
                EndLabelEdit();
                m_editingLabel = false;
                return TRUE;
            }
        } else if (pMsg->hwnd == ::GetDlgItem(m_hWnd, IDC_WIZARD_TREE)) {
            UINT button = 0;
            // Only while the tree itself has the focus: Return adds a section, Shift+Return a
            // subsection. Arrows count with Ctrl alone; plain ones leave button at 0 and go on to
            // move the tree's selection.
            if (key == VK_RETURN)
                button = ShiftHeld() ? IDC_WIZARD_ADD_SUBSECTION : IDC_WIZARD_ADD_SECTION;
            else if (key == VK_DELETE)
                button = IDC_WIZARD_REMOVE_SECTION;
            else if (key == VK_F2 && !m_editingLabel)
                button = IDC_WIZARD_EDIT_NAME;
            else if (ctrl && key == VK_UP)
                button = IDC_WIZARD_MOVE_UP;
            else if (ctrl && key == VK_DOWN)
                button = IDC_WIZARD_MOVE_DOWN;
            else if (ctrl && key == VK_LEFT)
                button = IDC_WIZARD_MOVE_LEFT;
            else if (ctrl && key == VK_RIGHT)
                button = IDC_WIZARD_MOVE_RIGHT;
            if (button) {
                RunButton(button);
                return TRUE;
            }
        }
    }
    return CQVPropertyPage::PreTranslateMessage(pMsg);
}

LRESULT CKavReportWizardPage2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Windows sends WM_DRAWITEM to the parent of an owner-drawn button, so the page passes it on
    // to the button class.
    if (message == WM_DRAWITEM && CKavThemedButton::HandleDrawItem(lParam))
        return TRUE;
    return CQVPropertyPage::WindowProc(message, wParam, lParam);
}

LRESULT CKavReportWizardPage2::OnWizardNext()
{
    // Comes before the selection is read, so a title still being typed is in the document when the
    // next page builds its tree.
    EndLabelEdit();
    if (CKavReportWizard* wizard = Wizard()) {
        auto found = m_items.find(m_tree.GetSelectedItem());
        // The third page looks for this section in BuildTree and opens with it selected.
        wizard->m_currentSection = found != m_items.end() ? found->second : CQVRefPtr<CKavSection>();
    }
    return 0;
}

// ---- Section Properties ----

BEGIN_MESSAGE_MAP(CKavReportWizardPage3, CQVPropertyPage)
    ON_BN_CLICKED(IDC_WIZARD_ADD_IMAGES, OnAddImages)
    ON_BN_CLICKED(IDC_WIZARD_REMOVE_IMAGES, OnRemoveImages)
END_MESSAGE_MAP()

CKavReportWizardPage3::CKavReportWizardPage3() : CQVPropertyPage(IDD_WIZARD_SECTIONS) {}

CKavReportWizardPage3::~CKavReportWizardPage3()
{
    m_tree.Detach();
    m_list.Detach();
    m_add.Detach();
    m_remove.Detach();
    for (CKavThemedButton& button : m_buttons)
        button.Unsubclass();
}

CKavReportWizard* CKavReportWizardPage3::Wizard() const
{
    return m_hWnd ? DYNAMIC_DOWNCAST(CKavReportWizard, GetParentSheet()) : nullptr;
}

BOOL CKavReportWizardPage3::OnInitDialog()
{
    CQVPropertyPage::OnInitDialog();
    m_tree.Attach(::GetDlgItem(m_hWnd, IDC_WIZARD_TREE));
    m_list.Attach(::GetDlgItem(m_hWnd, IDC_WIZARD_PICTURES), false);
    m_list.SetThumbnailSize(CImageManager::kThumbnailSize, CImageManager::kThumbnailSize);
    m_list.LoadPlaceholderBitmap(IDB_PICTURE_PLACEHOLDER);
    m_list.SetMultiSelect(true);
    m_list.EnableDrag(false);
    if (m_picture.SubclassDlgItem(IDC_WIZARD_PICTURE, this))
        m_picture.LoadImage(IDB_WIZARD_SECTIONS);
    const bool themedIcons = IsWindowsXP();
    const struct {
        UINT id, themed, classic, tooltip;
    } buttons[2] = {{IDC_WIZARD_ADD_IMAGES, IDI_PANE_ADD, IDI_PANE_ADD_C, 32866},
                    {IDC_WIZARD_REMOVE_IMAGES, IDI_PANE_REMOVE, IDI_PANE_REMOVE_C, 32867}};
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].Subclass(::GetDlgItem(m_hWnd, buttons[i].id), CKavThemedButton::Kind::Push, &m_theme)) {
            // The icon set depends on what IsWindowsXP reports.
            m_buttons[i].SetIcons(themedIcons ? buttons[i].themed : buttons[i].classic);
            m_buttons[i].SetTooltip(buttons[i].tooltip);
        }
    }
    m_add.Attach(::GetDlgItem(m_hWnd, IDC_WIZARD_ADD_IMAGES));
    m_remove.Attach(::GetDlgItem(m_hWnd, IDC_WIZARD_REMOVE_IMAGES));
    return TRUE;
}

// Adds a section and its subtree, and notes the image ids per item and the descriptions per image
// id. Two results come back: inserted is this call's own item, or null when the tree refused it;
// found is written just when the sheet's current section turns up, so one variable serves the
// whole recursion.
void CKavReportWizardPage3::BuildTree(CQVRefPtr<CKavSection> section, HTREEITEM parent, HTREEITEM after,
                                      HTREEITEM& found, HTREEITEM& inserted)
{
    inserted = m_tree.InsertItem(section->GetTitle().c_str(), parent, after);
    if (!inserted)
        return;
    HTREEITEM item = inserted;
    m_items[item] = section;
    std::vector<uint32_t>& ids = m_pictureIds[item];
    for (const CQVRefPtr<CKavPicture>& picture : section->GetPictures()) {
        ids.push_back(uint32_t(picture->GetImageId()));
        m_descriptions[uint32_t(picture->GetImageId())] = picture->GetDescription();
    }
    CKavReportWizard* wizard = Wizard();
    if (wizard && wizard->m_currentSection.Get() == section.Get())
        found = item;
    HTREEITEM previous = nullptr;
    for (const CQVRefPtr<CKavSection>& child : section->GetChildren()) {
        HTREEITEM childItem = nullptr;
        BuildTree(child, item, previous ? previous : TVI_FIRST, found, childItem);
        if (childItem)
            previous = childItem;
    }
    m_tree.Expand(item, TVE_EXPAND);
}

BOOL CKavReportWizardPage3::OnSetActive()
{
    CKavReportWizard* wizard = Wizard();
    if (wizard) {
        wizard->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        m_bReady = FALSE;
        m_tree.DeleteAllItems();
        m_items.clear();
        m_pictureIds.clear();
        m_descriptions.clear();
        HTREEITEM found = nullptr, root = nullptr;
        BuildTree(wizard->GetDocument()->GetRoot(), nullptr, TVI_FIRST, found, root);
        // Without a section handed over from the second page the root is shown.
        m_current = found ? found : root;
        m_bReady = TRUE;
        m_tree.SelectItem(m_current);
        // Called directly because the tree sends no message when the item was already selected.
        FillPictureList();
    }
    return CQVPropertyPage::OnSetActive();
}

CQVRefPtr<CKavSection> CKavReportWizardPage3::GetCurrentSection() const
{
    auto found = m_items.find(m_current);
    return found != m_items.end() ? found->second : CQVRefPtr<CKavSection>();
}

// Shows the pictures of the current item. List position, index in m_pictureIds and index in the
// section's pictures are the same number; removing and renaming depend on it.
void CKavReportWizardPage3::FillPictureList()
{
    m_list.DeleteAllItems();
    const std::vector<uint32_t>& ids = m_pictureIds[m_current];
    if (!ids.empty()) {
        CImageManager& images = GetImageManager();
        m_list.ReserveItems(int(ids.size()), -1);
        for (uint32_t id : ids)
            m_list.FillNextReserved(m_descriptions[id].c_str(), images.GetThumbnail(id), new CKavImageViewData(id));
        m_list.EndReserve();
        m_list.SelectItem(0);
    }
    UpdateRemoveButton(false);
}

// With needSelection the button also wants a selected picture. For a list of three with none
// selected, false enables it and true disables it.
void CKavReportWizardPage3::UpdateRemoveButton(bool needSelection)
{
    const bool any = m_list.GetItemCount() > 0;
    m_remove.Enable(any && (!needSelection || m_list.GetFirstSelected() >= 0));
}

void CKavReportWizardPage3::EndCaptionEdit()
{
    // False keeps the typed caption, which LVN_ENDLABELEDITW then stores in the picture.
    if (m_list.IsEditing())
        m_list.EndEditLabel(false);
}

void CKavReportWizardPage3::OnAddImages()
{
    AddImages();
}

void CKavReportWizardPage3::OnRemoveImages()
{
    RemoveImages();
}

void CKavReportWizardPage3::AddImages()
{
    CKavReportWizard* wizard = Wizard();
    CQVRefPtr<CKavSection> section = GetCurrentSection();
    if (!wizard || !section)
        return;
    // Finished before the file dialog opens, while the caption's position still fits the list.
    EndCaptionEdit();
    std::vector<std::wstring> paths;
    if (!wizard->AskFiles(kPictureKinds, true, m_lastImageFolder, paths))
        return;
    CImageManager& images = GetImageManager();
    std::vector<uint32_t>& ids = m_pictureIds[m_current];
    std::wstring unreadable;
    for (const std::wstring& path : paths) {
        m_lastImageFolder = GetPathFolder(path);
        const uint32_t id = images.AddImageFile(path);
        // A file that cannot be read would be a picture that is not there;
        // the user hears of them all at once.
        int width = 0;
        int height = 0;
        // Both a zero id and an empty size count as unreadable. Such a file is left out of the
        // section, and the loop goes on with the rest.
        if (id == 0 || !images.GetImageSize(id, width, height) || width <= 0 || height <= 0) {
            unreadable += L"\n" + path;
            continue;
        }
        // The id goes to the end of this vector and the picture to the end of the section, which
        // keeps their positions equal.
        ids.push_back(id);
        CQVRefPtr<CKavPicture> picture(new CKavPicture(section.Get()));
        picture->SetImageId(int32_t(id));
        const std::wstring description = GetPathFileName(path, false);
        picture->SetDescription(description);
        m_descriptions[id] = description;
        section->AppendPictures({picture});
    }
    // Refilled once for all the files, and before the warning, so the user sees what was added
    // while reading it.
    FillPictureList();
    if (!unreadable.empty())
        wizard->Warn(std::wstring(LoadText(IDS_PICTURES_NOT_ADDED).GetString()) + unreadable);
}

void CKavReportWizardPage3::RemoveImages()
{
    EndCaptionEdit();
    CQVRefPtr<CKavSection> section = GetCurrentSection();
    if (!section)
        return;
    CKavSection::PositionList positions;
    for (int position = m_list.GetFirstSelected(); position >= 0;) {
        positions.push_back(position);
        // The call itself moves position on to the next selected item; a negative result ends the
        // walk.
        if (m_list.GetNextSelected(position) < 0)
            break;
    }
    if (positions.empty())
        return;
    std::vector<uint32_t>& ids = m_pictureIds[m_current];
    CKavSection::PositionList toSelect;
    section->RemovePictures(positions, -1, toSelect);
    // Erased from the back, so that the positions still to come stay right: for 1 and 3, index 3
    // goes first and index 1 is unaffected.
    for (auto position = positions.rbegin(); position != positions.rend(); ++position)
        if (*position < int32_t(ids.size()))
            ids.erase(ids.begin() + *position);
    FillPictureList();
}

BOOL CKavReportWizardPage3::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == IDC_WIZARD_TREE) {
        switch (header->code) {
        case TVN_SELCHANGEDW:
            if (m_bReady) {
                // Ended before m_current changes, because the handler of the finished caption
                // finds its picture through m_current.
                EndCaptionEdit();
                m_current = reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemNew.hItem;
                FillPictureList();
            }
            *pResult = 0;
            return TRUE;
        case TVN_BEGINLABELEDITW:
            // Section names are not changed on this page.
            *pResult = TRUE;
            return TRUE;
        default:
            break;
        }
    } else if (header->idFrom == IDC_WIZARD_PICTURES) {
        switch (header->code) {
        case LVN_ITEMCHANGED:
            UpdateRemoveButton(true);
            *pResult = 0;
            return TRUE;
        case LVN_BEGINLABELEDITW:
            // Remove stays off while a caption is edited; the end of the edit switches it on
            // again.
            m_remove.Enable(false);
            *pResult = FALSE;
            return TRUE;
        case LVN_ENDLABELEDITW: {
            const NMLVDISPINFOW* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
            *pResult = FALSE;
            CQVRefPtr<CKavSection> section = GetCurrentSection();
            const int index = info->item.iItem;
            // The text is null after a cancelled edit. The index is checked against the section
            // because the list position is used directly on its pictures.
            if (info->item.pszText && section && index >= 0 && index < int(section->GetPictures().size())) {
                CKavPicture* picture = section->GetPictures()[index].Get();
                picture->SetDescription(info->item.pszText);
                m_descriptions[uint32_t(picture->GetImageId())] = info->item.pszText;
                m_list.SetItemText(index, info->item.pszText);
                *pResult = TRUE;
            }
            UpdateRemoveButton(false);
            return TRUE;
        }
        default:
            break;
        }
    }
    return CQVPropertyPage::OnNotify(wParam, lParam, pResult);
}

BOOL CKavReportWizardPage3::PreTranslateMessage(MSG* pMsg)
{
    // Only keys meant for this page or its children count, so Return on the sheet's own buttons
    // still presses them.
    if (pMsg->message == WM_KEYDOWN && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        const UINT key = UINT(pMsg->wParam);
        const bool ctrl = CtrlHeld();
        if (m_list.IsEditing()) {
            // These keys belong to the caption's edit box; Return and Delete would otherwise add
            // or remove pictures below.
            if (key == VK_RETURN || key == VK_ESCAPE || key == VK_DELETE || ctrl)
                return DispatchToEdit(pMsg);
            if (key == VK_F2) {
                EndCaptionEdit();
                return TRUE;
            }
        } else if (key == VK_RETURN) {
            AddImages();
            return TRUE;
        } else if (key == VK_DELETE) {
            RemoveImages();
            return TRUE;
        } else if (key == VK_F2) {
            // The item under the pointer; without one, the first selected.
            int item = m_list.GetHotItem();
            if (item < 0)
                item = m_list.GetFirstSelected();
            if (item >= 0)
                m_list.EditLabel(item);
            return TRUE;
        }
    }
    return CQVPropertyPage::PreTranslateMessage(pMsg);
}

LRESULT CKavReportWizardPage3::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWITEM && CKavThemedButton::HandleDrawItem(lParam))
        return TRUE;
    return CQVPropertyPage::WindowProc(message, wParam, lParam);
}

// Hands the selected section back to the second page, which selects it when it rebuilds its tree.
LRESULT CKavReportWizardPage3::OnWizardBack()
{
    if (CKavReportWizard* wizard = Wizard()) {
        auto found = m_items.find(m_tree.GetSelectedItem());
        wizard->m_currentSection = found != m_items.end() ? found->second : CQVRefPtr<CKavSection>();
    }
    return 0;
}

BOOL CKavReportWizardPage3::OnWizardFinish()
{
    // A caption still being typed is stored before the sheet closes.
    EndCaptionEdit();
    return TRUE;
}
