/*
 * Shows the current section's note in a text panel under a caption and routes format and edit
 * commands to it. ShowSection swaps the note in the panel, and m_shownNote holds a reference to it
 * for as long as the panel may use it. The panel wraps each text change in an undo group of the
 * document: BeginChange opens it and OnTextReplaced commits it. Format calls depend on whether the
 * panel is editing: they then go through the panel, and otherwise straight to the text object.
 */
#include "app/KavTextWnd.h"

#include "resources/NotePane.h"

#include "document/model/DocProperties.h"
#include "document/model/Section.h"
#include "document/model/TextNote.h"
#include "document/model/TextStyle.h"
#include "document/model/UndoHistory.h"
#include "reportdoc/KavDocument.h"

#include <algorithm>
#include <string>

namespace {

constexpr DWORD kPanelStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr wchar_t kTrimmed[] = L"\r\n \t";

// In "\r\n Intro \t" the first kept character is at 3 and the last at 7, so 7 - 3 + 1 = 5
// characters remain. A title of nothing but blanks gives an empty string.
std::wstring TrimTitle(const std::wstring& title)
{
    const size_t first = title.find_first_not_of(kTrimmed);
    if (first == std::wstring::npos)
        return {};
    return title.substr(first, title.find_last_not_of(kTrimmed) - first + 1);
}

}  // namespace

// ---- The text panel ----

CKavDocument* CKavTextPanel::Document() const
{
    return m_frame ? m_frame->GetDocument() : nullptr;
}

void CKavTextPanel::ReportFocus()
{
    if (m_focusManager)
        m_focusManager->SetFocusIndex(m_focusIndex);
}

void CKavTextPanel::OnSetFocus()
{
    CQVTextPanel::OnSetFocus();
    ReportFocus();
}

void CKavTextPanel::EnterEditing()
{
    // Focus is moved just when it is elsewhere. If the panel already has it, no focus message
    // arrives, which is why ReportFocus is called here as well.
    if (m_hWnd && ::GetFocus() != m_hWnd)
        ::SetFocus(m_hWnd);
    ReportFocus();
    CQVTextPanel::EnterEditing();
}

void CKavTextPanel::BeginChange()
{
    // The group is opened before the base class begins the change, so the whole change falls
    // inside it. OnTextReplaced must follow to commit it.
    if (CKavDocument* document = Document())
        document->GetUndoHistory().BeginGroup();
    CQVTextPanel::BeginChange();
}

void CKavTextPanel::OnTextReplaced(int start, int startLine, const TextCaretPos& oldEnd, int newLength)
{
    CQVTextPanel::OnTextReplaced(start, startLine, oldEnd, newLength);
    CKavDocument* document = Document();
    if (!document)
        return;
    // The commit comes after the base class has dealt with the replaced text, closing the group
    // opened in BeginChange.
    document->GetUndoHistory().CommitGroup(kIdsEditTextNote, nullptr);
    document->SetModifiedFlag(TRUE);
}

void CKavTextPanel::EndEdit()
{
    // Fetched before the base class ends the edit, so that the same text can be attached again
    // below.
    CQVTextObject* text = GetTextObject();
    CQVTextPanel::EndEdit();
    if (m_releasing || !text || !m_hWnd)
        return;
    // The note stays in view after the caret has gone.
    AttachText(text);
    InvalidateAll();
    UpdateWindow();
}

void CKavTextPanel::ReleaseText()
{
    // While the flag is set, EndEdit stops before it attaches the text again. It is cleared
    // afterwards so that an ordinary end of editing keeps the note in view.
    m_releasing = true;
    EndEdit();
    m_releasing = false;
}

// ---- The note window ----

CKavTextWnd::~CKavTextWnd()
{
    // Runs before the members are destroyed. m_shownNote is declared last and so goes first, and
    // the panel must have dropped the note by then.
    m_panel.ReleaseText();
}

bool CKavTextWnd::Create(UINT templateId, UINT childId, const RECT& rect, CWnd* parent, DWORD style, DWORD exStyle)
{
    if (!CKavPaneWnd::Create(templateId, childId, rect, parent, style, exStyle))
        return false;
    InitControls();
    return true;
}

void CKavTextWnd::InitControls()
{
    CRect client;
    GetClientRect(&client);
    // The limits keep the rectangle from turning inside out in a small window: the width is at
    // least 0 and the bottom is never above the panel's top.
    CRect panelRect(0, kPanelTop, std::max<LONG>(0, client.right - kRightMargin), std::max<LONG>(kPanelTop, client.bottom));
    // Set before the panel window is created, so the panel can reach the document from its first
    // message on.
    m_panel.SetDocFrame(m_frame);
    if (m_panel.Create(kPanelStyle, panelRect, this, IDC_NOTE_PANEL)) {
        m_panel.SetContextMenu(IDR_EDIT_TEXT_POPUP);
        m_panel.SetHintBitmap(IDB_ENTER_TEXT);
    }
    if (m_caption.Create(GetControlHandle(IDC_NOTE_CAPTION))) {
        m_caption.SetFontSize(kCaptionSize);
        m_caption.SetFontStyle(kTextBold);
    }
    UpdateCaptionFont();
    LayOut(client.Width(), client.Height());
}

void CKavTextWnd::SetFocusManager(CQVFocusManager* manager, int index)
{
    CKavPaneWnd::SetFocusManager(manager, index);
    m_panel.SetFocusManager(manager, index);
}

void CKavTextWnd::ActivateEditor()
{
    if (!m_panel.m_hWnd)
        return;
    m_panel.SetFocus();
    // Needed when the panel had the focus already, as SetFocus then causes no focus message.
    m_panel.ReportFocus();
}

CKavDocument* CKavTextWnd::Document() const
{
    return m_frame ? m_frame->GetDocument() : nullptr;
}

void CKavTextWnd::ShowSection(CKavSection* section)
{
    CKavDocument* document = Document();
    // Without a section the caption keeps its present text.
    if (section)
        m_caption.SetText(TrimTitle(section->GetTitle()).c_str());
    // The document's current section decides which note is shown; the argument serves just when
    // there is none. The reference keeps the section alive while its note is fetched.
    CQVRefPtr<CKavSection> current = document ? document->GetCurrentSection() : nullptr;
    CKavSection* shown = current ? current.Get() : section;
    CQVRefPtr<CKavTextNote> note = shown ? shown->GetNote() : nullptr;
    // The order matters: the panel lets go of the old note while m_shownNote still holds it, then
    // takes the new one, which the local reference keeps alive until m_shownNote is replaced.
    m_panel.ReleaseText();
    m_panel.AttachText(note.Get());
    m_shownNote = note;
    if (m_panel.m_hWnd) {
        m_panel.InvalidateAll();
        m_panel.UpdateWindow();
    }
}

void CKavTextWnd::UpdateCaptionFont()
{
    std::wstring face;
    if (CKavDocument* document = Document()) {
        CKavDocProperties& properties = document->GetProperties();
        if (const KavTextStyle* style = properties.GetTextStyle(kStyleSection, false))
            face = properties.GetFontTable().GetName(style->font);
    }
    // The face is empty without a document, a section style or a font name, and the caption then
    // uses Arial.
    m_caption.SetFontName(face.empty() ? L"Arial" : face.c_str());
}

void CKavTextWnd::EndEditing()
{
    CKavPaneWnd::EndEditing();
    // Calls EndEdit and not ReleaseText, so the panel attaches the note again and it stays
    // visible.
    if (m_panel.IsEditing())
        m_panel.EndEdit();
}

CKavTextNote* CKavTextWnd::GetTextObject() const
{
    // Gives null both for an empty panel and for a text object of another type.
    return dynamic_cast<CKavTextNote*>(m_panel.GetTextObject());
}

// ---- Queries ----

void CKavTextWnd::GetSelection(int32_t& start, int32_t& end)
{
    start = m_panel.GetSelectionStart().pos;
    end = m_panel.GetSelectionEnd().pos;
}

void CKavTextWnd::SetSelection(int32_t start, int32_t end)
{
    if (!m_panel.GetTextObject())
        return;
    // A selection needs an active edit, so this may start one, and starting it moves the focus to
    // the panel. SelectAll comes this way with 0 and -1.
    if (!m_panel.IsEditing())
        m_panel.EnterEditing();
    m_panel.SetSelection(start, end, true);
}

bool CKavTextWnd::HasText()
{
    const CQVTextObject* text = m_panel.GetTextObject();
    return text && text->GetLength() > 0;
}

bool CKavTextWnd::IsEditable() const
{
    return m_panel.GetTextObject() && !m_panel.IsReadOnly();
}

bool CKavTextWnd::CanCut()
{
    return IsEditable() && !m_panel.IsSelectionEmpty();
}

bool CKavTextWnd::CanPaste()
{
    return IsEditable() && m_panel.CanPaste();
}

bool CKavTextWnd::CanDeleteSelection()
{
    return CanCut();
}

bool CKavTextWnd::GetCharFormat(TextCharFormat& format, uint32_t& mask)
{
    CQVTextObject* text = m_panel.GetTextObject();
    if (!text)
        return false;
    if (m_panel.IsEditing()) {
        format = m_panel.GetSelectionCharFormat(mask);
        return true;
    }
    // Outside editing, the first run stands for the whole note and the mask claims every field,
    // even if later runs differ. A note without runs reports the default format.
    const TextCharFormat* first = text->GetCharRunCount() > 0 ? text->GetCharRun(0) : nullptr;
    format = first ? *first : TextCharFormat::Default();
    mask = kCharMaskAllFields;
    return true;
}

bool CKavTextWnd::GetParagraphFormat(TextParaFormat& format, uint32_t& mask)
{
    CQVTextObject* text = m_panel.GetTextObject();
    if (!text)
        return false;
    if (m_panel.IsEditing()) {
        format = m_panel.GetSelectionParaFormat(mask);
        return true;
    }
    // Follows the same rule as GetCharFormat: the first paragraph run speaks for the note, with a
    // full mask.
    const TextParaFormat* first = text->GetParaRunCount() > 0 ? text->GetParaRun(0) : nullptr;
    format = first ? *first : TextParaFormat();
    mask = kParaMaskAllFields;
    return true;
}

bool CKavTextWnd::HasStyle(uint8_t bit)
{
    TextCharFormat format;
    uint32_t mask = 0;
    // The style counts as set when both the format and the mask have the bit. If the mask lacks
    // it, the answer is false and ToggleStyle turns the style on.
    return GetCharFormat(format, mask) && (format.style & bit) && (mask & bit);
}

bool CKavTextWnd::GetTextColor(QVColor& color)
{
    TextCharFormat format;
    uint32_t mask = 0;
    if (!GetCharFormat(format, mask))
        return false;
    color = format.color;
    return true;
}

// ---- Format changes ----

void CKavTextWnd::ApplyCharFormat(const TextCharFormatChange& change)
{
    CQVTextObject* text = m_panel.GetTextObject();
    if (!text)
        return;
    if (m_panel.IsEditing()) {
        m_panel.ApplyCharFormat(change);
        return;
    }
    if (text->IsReadOnly())
        return;
    // Works on a copy whose range is widened to the whole note, 0 to -1, whatever range the caller
    // gave. The text object is changed behind the panel's back, so the panel has to be refreshed
    // afterwards.
    TextCharFormatChange whole = change;
    whole.start = 0;
    whole.end = -1;
    text->ApplyCharFormat(whole);
    m_panel.RefreshText();
}

void CKavTextWnd::ApplyParaFormat(const TextParaFormatChange& change)
{
    CQVTextObject* text = m_panel.GetTextObject();
    if (!text)
        return;
    if (m_panel.IsEditing()) {
        m_panel.ApplyParaFormat(change);
        return;
    }
    if (text->IsReadOnly())
        return;
    // The caller's range is replaced here too, so the alignment reaches the whole note.
    TextParaFormatChange whole = change;
    whole.start = 0;
    whole.end = -1;
    text->ApplyParaFormat(whole);
    m_panel.RefreshText();
}

void CKavTextWnd::ToggleStyle(uint8_t bit)
{
    TextCharFormatChange change;
    // The style bit doubles as its mask bit, so the other styles of the text are left as they are.
    change.mask = bit;
    change.style = HasStyle(bit) ? 0 : bit;
    ApplyCharFormat(change);
}

void CKavTextWnd::SetAlignment(int alignment)
{
    TextParaFormatChange change;
    change.mask = kParaMaskAlign;
    change.alignment = static_cast<uint8_t>(alignment);
    ApplyParaFormat(change);
}

void CKavTextWnd::ChangeFontSize(bool grow)
{
    TextCharFormatChange change;
    // Carries a direction and no size: 1 grows the text, 0 shrinks it.
    change.mask = kCharMaskStepSize;
    change.grow = grow ? 1 : 0;
    ApplyCharFormat(change);
}

void CKavTextWnd::SetFontSize(int points)
{
    TextCharFormatChange change;
    change.mask = kCharMaskSize;
    // Stored in 16 bits, so points must not exceed 32767.
    change.size = static_cast<int16_t>(points);
    ApplyCharFormat(change);
}

void CKavTextWnd::SetFontName(int fontIndex)
{
    TextCharFormatChange change;
    change.mask = kCharMaskFont;
    change.font = fontIndex;
    ApplyCharFormat(change);
}

void CKavTextWnd::SetTextColor(const QVColor& color)
{
    TextCharFormatChange change;
    change.mask = kCharMaskColor;
    change.color = color;
    ApplyCharFormat(change);
}

// ---- Messages ----

void CKavTextWnd::LayOut(int width, int height)
{
    // WM_SIZE can arrive before InitControls has created the panel, hence the test. A client area
    // of 305 by 240 gives a panel from 0, 40 to 300, 240; below a height of 40 the panel has no
    // height.
    if (m_panel.m_hWnd) {
        const int right = std::max(0, width - kRightMargin);
        PlaceControl(m_panel.m_hWnd, RECT{0, kPanelTop, right, kPanelTop + std::max(0, height - kPanelTop)});
    }
    for (UINT id : {IDC_NOTE_CAPTION, IDC_NOTE_LINE}) {
        if (HWND control = GetControlHandle(id)) {
            // Caption and line keep the top and bottom they have and are stretched to the full
            // width.
            const RECT rect = AfxGetRectInParent(control);
            PlaceControl(control, RECT{0, rect.top, width, rect.bottom});
        }
    }
}

LRESULT CKavTextWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        LayOut(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_DESTROY:
        // The label and the note are let go while the child windows still exist. ReleaseText comes
        // before DestroyWindow so that the edit ends on a live panel and the note is not attached
        // again.
        m_caption.DestroyLabel();
        m_panel.ReleaseText();
        if (m_panel.m_hWnd)
            m_panel.DestroyWindow();
        break;
    default:
        break;
    }
    return CKavPaneWnd::WindowProc(message, wParam, lParam);
}
