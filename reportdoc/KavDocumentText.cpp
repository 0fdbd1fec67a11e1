// The document's commands on the note's text formats, Undo and Redo, the
// property sheets and Print Setup.

#include "reportdoc/KavDocument.h"

#include "classlib/WinApp.h"
#include "document/model/Commands.h"
#include "framework/controls/TreeControl.h"
#include "toolkit/appbuttons/QVFontLists.h"

namespace {

COLORREF ToWindowsColor(const QVColor& color)
{
    uint32_t rgb = 0;
    switch (color.kind) {
    case kColorRgb:
    case kColorArgb:
        rgb = color.GetValue();
        break;
    case kColorCmyk:
        rgb = CmykToRgb(color.GetValue());
        break;
    default:
        return RGB(0, 0, 0);
    }
    return RGB((rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, (rgb >> 24) & 0xFF);
}

void ToggleBoldOf(IKavNoteWindow& note, int)
{
    note.ToggleBold();
}

void ToggleItalicOf(IKavNoteWindow& note, int)
{
    note.ToggleItalic();
}

void ToggleUnderlineOf(IKavNoteWindow& note, int)
{
    note.ToggleUnderline();
}

void SetAlignmentOf(IKavNoteWindow& note, int alignment)
{
    note.SetAlignment(alignment);
}

void ChangeFontSizeOf(IKavNoteWindow& note, int grow)
{
    note.ChangeFontSize(grow != 0);
}

}  // namespace

// ---- the undo step of a format change -----------------------------------------

void CKavDocument::BeginTextGroup()
{
    GetUndoHistory().BeginGroup();
}

void CKavDocument::CommitTextGroup()
{
    KavUndoHistory& history = GetUndoHistory();
    IKavNoteWindow* note = NoteWindow();
    if (note && note->IsEditActive()) {
        note->InvalidateFormatCache();
        // Undo and redo bring the selection back with the formats.
        KavUndoGroup* open = history.GetOpenGroup();
        if (open && !open->IsEmpty() && currentSection_) {
            int32_t start = 0;
            int32_t end = 0;
            note->GetSelection(start, end);
            history.AddCommand(
                std::make_unique<CCmdIntIntData>(KavCommandKind::TextSelection, currentSection_, start, end));
        }
    }
    if (!history.CommitGroup(kIdsChangeTextNoteProperties, nullptr))
        return;
    OnRefreshViews();
    SetModifiedFlag(TRUE);
}

void CKavDocument::ApplyNoteFormat(void (*operation)(IKavNoteWindow&, int), int value)
{
    IKavNoteWindow* note = NoteWindow();
    if (!note)
        return;
    BeginTextGroup();
    operation(*note, value);
    CommitTextGroup();
}

void CKavDocument::OnBold()
{
    ApplyNoteFormat(ToggleBoldOf, 0);
}

void CKavDocument::OnItalic()
{
    ApplyNoteFormat(ToggleItalicOf, 0);
}

void CKavDocument::OnUnderline()
{
    ApplyNoteFormat(ToggleUnderlineOf, 0);
}

void CKavDocument::OnAlignLeft()
{
    ApplyNoteFormat(SetAlignmentOf, kAlignLeft);
}

void CKavDocument::OnAlignCentre()
{
    ApplyNoteFormat(SetAlignmentOf, kAlignCentre);
}

void CKavDocument::OnAlignRight()
{
    ApplyNoteFormat(SetAlignmentOf, kAlignRight);
}

void CKavDocument::OnIncreaseFontSize()
{
    ApplyNoteFormat(ChangeFontSizeOf, 1);
}

void CKavDocument::OnDecreaseFontSize()
{
    ApplyNoteFormat(ChangeFontSizeOf, 0);
}

void CKavDocument::OnSelectAllText()
{
    if (IKavNoteWindow* note = NoteWindow())
        note->SelectAll();
}

void CKavDocument::UpdateNoteCheck(CCmdUI* pCmdUI, bool (IKavNoteWindow::*query)())
{
    IKavNoteWindow* note = NoteWindow();
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(note && (note->*query)() ? 1 : 0);
}

void CKavDocument::OnUpdateBold(CCmdUI* pCmdUI)
{
    UpdateNoteCheck(pCmdUI, &IKavNoteWindow::IsBold);
}

void CKavDocument::OnUpdateItalic(CCmdUI* pCmdUI)
{
    UpdateNoteCheck(pCmdUI, &IKavNoteWindow::IsItalic);
}

void CKavDocument::OnUpdateUnderline(CCmdUI* pCmdUI)
{
    UpdateNoteCheck(pCmdUI, &IKavNoteWindow::IsUnderline);
}

void CKavDocument::UpdateAlignment(CCmdUI* pCmdUI, int alignment)
{
    IKavNoteWindow* note = NoteWindow();
    TextParaFormat format;
    uint32_t mask = 0;
    const bool uniform = note && note->GetParagraphFormat(format, mask) && (mask & kParaMaskAlign);
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(uniform && format.alignment == alignment ? 1 : 0);
}

void CKavDocument::OnUpdateAlignLeft(CCmdUI* pCmdUI)
{
    UpdateAlignment(pCmdUI, kAlignLeft);
}

void CKavDocument::OnUpdateAlignCentre(CCmdUI* pCmdUI)
{
    UpdateAlignment(pCmdUI, kAlignCentre);
}

void CKavDocument::OnUpdateAlignRight(CCmdUI* pCmdUI)
{
    UpdateAlignment(pCmdUI, kAlignRight);
}

void CKavDocument::OnUpdateSelectAllText(CCmdUI* pCmdUI)
{
    IKavNoteWindow* note = NoteWindow();
    pCmdUI->Enable(note && note->HasText());
}

void CKavDocument::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// ---- the text properties sheet ------------------------------------------------

void CKavDocument::OnTextProperties()
{
    IKavNoteWindow* note = NoteWindow();
    IKavDocumentHost* host = KavGetDocumentHost();
    if (!frame_ || !note || !host)
        return;
    TextCharFormat character;
    TextParaFormat paragraph;
    uint32_t charMask = 0;
    uint32_t paraMask = 0;
    if (!note->GetCharFormat(character, charMask) || !note->GetParagraphFormat(paragraph, paraMask))
        return;
    CQVIndexDecoder& fonts = GetProperties().GetFontTable();
    KavTextProperties fields;
    fields.bold = (character.style & kTextBold) != 0;
    fields.italic = (character.style & kTextItalic) != 0;
    fields.underline = (character.style & kTextUnderline) != 0;
    fields.color = ToWindowsColor(character.color);
    fields.faceName = fonts.GetName(character.font);
    fields.size = character.size;
    fields.alignment = paragraph.alignment;
    fields.firstLineIndent = paragraph.firstLineIndent;
    fields.leftIndent = paragraph.leftIndent;
    fields.rightIndent = paragraph.rightIndent;
    if (!host->RunTextProperties(fields))
        return;

    BeginTextGroup();
    TextCharFormatChange charChange;
    const struct {
        bool changed;
        bool value;
        uint8_t bit;
    } styles[] = {{fields.boldChanged, fields.bold, kTextBold},
                  {fields.italicChanged, fields.italic, kTextItalic},
                  {fields.underlineChanged, fields.underline, kTextUnderline}};
    for (const auto& style : styles) {
        if (!style.changed)
            continue;
        charChange.mask |= style.bit;
        if (style.value)
            charChange.style |= style.bit;
    }
    if (fields.colorChanged) {
        charChange.mask |= kCharMaskColor;
        charChange.color = QVColor::FromColorRef(fields.color);
    }
    if (fields.sizeChanged) {
        charChange.mask |= kCharMaskSize;
        charChange.size = static_cast<int16_t>(fields.size);
    }
    if (fields.faceChanged) {
        charChange.mask |= kCharMaskFont;
        charChange.font = fonts.AddName(fields.faceName.c_str(), false);
    }
    if (charChange.mask)
        note->ApplyCharFormat(charChange);
    if (fields.faceChanged)
        RefreshFonts(FALSE);

    TextParaFormatChange paraChange;
    if (fields.alignmentChanged) {
        paraChange.mask |= kParaMaskAlign;
        paraChange.alignment = static_cast<uint8_t>(fields.alignment);
    }
    if (fields.firstLineChanged) {
        paraChange.mask |= kParaMaskFirstLine;
        paraChange.firstLineIndent = fields.firstLineIndent;
    }
    if (fields.leftIndentChanged) {
        paraChange.mask |= kParaMaskLeftIndent;
        paraChange.leftIndent = fields.leftIndent;
    }
    if (fields.rightIndentChanged) {
        paraChange.mask |= kParaMaskRightIndent;
        paraChange.rightIndent = fields.rightIndent;
    }
    if (paraChange.mask)
        note->ApplyParaFormat(paraChange);
    CommitTextGroup();
}

// ---- undo and redo ------------------------------------------------------------

void CKavDocument::AfterUndoStep()
{
    SetModifiedFlag(TRUE);
    OnRefreshViews();
    RestoreNoteSelection();
}

void CKavDocument::OnEditUndo()
{
    // Only a committed edit is part of the history.
    if (IsEditingLabel())
        SectionsTree()->EndEditLabel(false);
    if (IsEditingPictureTitle())
        frame_->EndPictureTitleEdit(false);
    {
        CWaitCursor wait;
        GetCommander().Undo();
    }
    AfterUndoStep();
}

void CKavDocument::OnEditRedo()
{
    if (IsEditingLabel())
        SectionsTree()->EndEditLabel(false);
    if (IsEditingPictureTitle())
        frame_->EndPictureTitleEdit(false);
    {
        CWaitCursor wait;
        GetCommander().Redo();
    }
    AfterUndoStep();
}

void CKavDocument::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    KavUndoHistory& history = GetUndoHistory();
    std::wstring text;
    history.GetUndoText(text);
    pCmdUI->Enable(history.GetCurrentIndex() != -1);
    pCmdUI->SetText(text.c_str());
}

void CKavDocument::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    KavUndoHistory& history = GetUndoHistory();
    std::wstring text;
    history.GetRedoText(text);
    pCmdUI->SetText(text.c_str());
    // A typed label or title would be lost by a redo that cuts it off.
    CQVTreeControl* tree = SectionsTree();
    IKavPicturesPane* pictures = PicturesPane();
    if ((tree && tree->IsEditingLabel() && tree->IsLabelModified()) || (pictures && pictures->IsPictureTitleModified())) {
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(history.GetCurrentIndex() + 1 != history.GetGroupCount());
}

// ---- the sheets and the printer -------------------------------------------------

void CKavDocument::ShowDocumentProperties(int page)
{
    CommitPendingEdits(false);
    if (IKavDocumentHost* host = KavGetDocumentHost())
        host->RunDocumentProperties(*this, page);
}

void CKavDocument::OnDocumentProperties()
{
    ShowDocumentProperties(kPropertiesFirstPage);
}

void CKavDocument::OnWatermarkProperties()
{
    ShowDocumentProperties(kPropertiesWatermarks);
}

void CKavDocument::OnReportProperties()
{
    ShowDocumentProperties(kPropertiesGenerateReport);
}

bool CKavDocument::IsPrinterPortrait()
{
    CWinApp* app = AfxGetApp();
    PRINTDLGW defaults = {};
    defaults.lStructSize = sizeof defaults;
    if (!app || !app->GetPrinterDeviceDefaults(&defaults) || !defaults.hDevMode)
        return true;
    bool portrait = true;
    if (const auto* mode = static_cast<const DEVMODEW*>(::GlobalLock(defaults.hDevMode))) {
        portrait = mode->dmOrientation == DMORIENT_PORTRAIT;
        ::GlobalUnlock(defaults.hDevMode);
    }
    return portrait;
}

void CKavDocument::OnPrintSetup()
{
    if (IKavDocumentHost* host = KavGetDocumentHost())
        host->RunPrintSetup();
    const int32_t orientation = IsPrinterPortrait() ? kOrientationPortrait : kOrientationLandscape;
    CKavDocProperties& properties = GetProperties();
    const bool changed =
        properties.GetOrientation() != orientation || properties.GetPrintOrientation() != orientation;
    properties.SetOrientation(orientation);
    properties.SetPrintOrientation(orientation);
    // Otherwise closing would drop the new orientation without asking.
    if (changed)
        SetModifiedFlag(TRUE);
}
