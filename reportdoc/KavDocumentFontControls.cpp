// The document's commands from the toolbar's font-name and font-size combos,
// the font popups of vertical bars and the colour buttons, with the update
// rules that show the note's formats in them.

#include "reportdoc/KavDocument.h"

#include "base/graphics/FontFaces.h"
#include "base/richtext/FontSizes.h"
#include "base/richtext/IndexDecoder.h"
#include "toolkit/appbuttons/QVColorMenuButton.h"
#include "toolkit/appbuttons/QVComboBoxButtons.h"
#include "toolkit/appbuttons/QVFontLists.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/controls/ZYSPFontMenuButtons.h"

#include <algorithm>
#include <cwchar>

namespace {

// This and SetFontSizeOf give ApplyNoteFormat a plain function to call with the note and one
// number. The number here is an index into the document's font table, not into the list of
// installed fonts.
void SetFontNameOf(IKavNoteWindow& note, int fontIndex)
{
    note.SetFontName(fontIndex);
}

void SetFontSizeOf(IKavNoteWindow& note, int points)
{
    note.SetFontSize(points);
}

// One command may have buttons on several toolbars, so the action runs on each of them. Buttons of
// another class under the same id fail the cast and are passed over.
template <class Button, class Action>
void ForEachButton(UINT id, Action action)
{
    CObList buttons;
    CZYSPToolBar::GetCommandButtons(id, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;)
        if (auto* button = dynamic_cast<Button*>(static_cast<CObject*>(buttons.GetNext(pos))))
            action(*button);
}

// Used both to write a size into the combo and to compare against what it shows, so equal sizes
// give equal text: 12 is "12" in both places.
CString PointsText(int points)
{
    CString text;
    text.Format(L"%d", points);
    return text;
}

}  // namespace

CString CKavDocument::GetPopupFontName()
{
    return CZYSPToolbarFontNameMenuButton::GetChosenFace();
}

void CKavDocument::ReturnFocusToFrame()
{
    if (frame_)
        frame_->FocusFrame();
}

int CKavDocument::ApplyFontFace(const CString& face)
{
    // The note refers to fonts by index, so the face has to be in the document's table before the
    // format can be applied. The index is returned so that OnFontNameCombo can record it on the
    // chosen list entry.
    const int index = GetProperties().GetFontTable().AddName(face.GetString(), false);
    ApplyNoteFormat(SetFontNameOf, index);
    return index;
}

void CKavDocument::RefreshFontCombos(bool force)
{
    const CQVIndexDecoder* fonts = &GetProperties().GetFontTable();
    // The lists are shared by the combos and may still point at another document's table. The
    // comparison is by address, so they are set again only when the table is a different one or
    // the system list is absent.
    if (GetDocumentFonts() != fonts || !GetSystemFonts())
        SetFontLists(fonts, &SystemFontList::Instance());
    RefreshFonts(force ? TRUE : FALSE);
}

// ---- font name -------------------------------------------------------------------

void CKavDocument::OnFontNameCombo()
{
    const int selected = CZYSPToolbarComboBoxButton::GetCurSelByCommand(kIdFontNameCombo);
    CString text;
    // A negative selection means that no list entry is chosen; the note then keeps its font and
    // only the focus moves.
    if (selected >= 0 && CZYSPToolbarComboBoxButton::GetTextByCommand(kIdFontNameCombo, text)) {
        // A face the document uses but that is not installed is listed marked.
        const int index = ApplyFontFace(FontFaceOfItemText(text));
        const DWORD_PTR data = CZYSPToolbarComboBoxButton::GetItemDataByCommand(kIdFontNameCombo, selected);
        // Item data may be null, or -1, which is how a combo box reports an error. Both must be
        // excluded before the value is used as a pointer.
        if (data && data != static_cast<DWORD_PTR>(-1))
            reinterpret_cast<FontCommboData*>(data)->index = index;
    }
    ReturnFocusToFrame();
}

void CKavDocument::OnFontNamePopup()
{
    const CString face = GetPopupFontName();
    if (!face.IsEmpty())
        ApplyFontFace(face);
    ReturnFocusToFrame();
}

void CKavDocument::OnUpdateFontName(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    // The user is typing or choosing in a combo: its text stays his.
    if (IsFontComboFocused())
        return;
    RefreshFontCombos(false);
    IKavNoteWindow* note = NoteWindow();
    TextCharFormat format;
    uint32_t mask = 0;
    // The mask tells whether the font is known for the whole selection. If it is, the combos show
    // it, with a negative index treated as entry 0; if not, or if there is no note, they are
    // cleared.
    if (note && note->GetCharFormat(format, mask) && (mask & kCharMaskFont)) {
        SelectFontInFontCombos(std::max(format.font, 0));
        return;
    }
    ForEachButton<CQVFontNameComboBoxButton>(kIdFontNameCombo,
                                             [](CQVFontNameComboBoxButton& combo) { combo.ClearSelection(); });
}

// ---- font size ---------------------------------------------------------------------

void CKavDocument::OnFontSizeCombo()
{
    CString text;
    if (!CZYSPToolbarComboBoxButton::GetTextByCommand(kIdFontSizeCombo, text)) {
        ReturnFocusToFrame();
        return;
    }
    const int points = ParseFontSizeText(text.GetString());
    // Text that gives no positive size changes nothing in the note. This exit also leaves the
    // focus where it is, while the others return it to the frame.
    if (points <= 0) {
        ShowMessage(KavDocumentText(kIdsBadFontSize), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Sizes above kMaxFontSize are cut down to it, and the limited value is written back so that
    // the combo shows the size the note really gets.
    const int limited = std::min(points, kMaxFontSize);
    CZYSPToolbarComboBoxButton::SetTextByCommand(kIdFontSizeCombo, PointsText(limited), TRUE);
    ApplyNoteFormat(SetFontSizeOf, limited);
    ReturnFocusToFrame();
}

void CKavDocument::OnFontSizePopup()
{
    // The popup stored the size already rounded and limited.
    const int points = CZYSPToolbarFontSizeMenuButton::GetChosenSize();
    if (points <= 0) {
        ShowBareMessage(KavDocumentText(kIdsBadFontSize), MB_OK | MB_ICONINFORMATION);
        return;
    }
    ApplyNoteFormat(SetFontSizeOf, points);
    ReturnFocusToFrame();
}

void CKavDocument::OnUpdateFontSize(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    if (IsFontComboFocused())
        return;
    IKavNoteWindow* note = NoteWindow();
    TextCharFormat format;
    uint32_t mask = 0;
    // The size may be read from the format only when the mask includes it; a mixed selection
    // leaves the text empty and the combos cleared.
    const bool uniform = note && note->GetCharFormat(format, mask) && (mask & kCharMaskSize);
    const CString text = uniform ? PointsText(format.size) : CString();
    ForEachButton<CQVFontSizeComboBoxButton>(kIdFontSizeCombo, [&](CQVFontSizeComboBoxButton& combo) {
        // Update rules run again and again while the program is idle, so the text is set only when
        // it differs from what the combo already shows.
        if (!uniform) {
            combo.ClearSelection();
        } else if (wcscmp(text, combo.GetText()) != 0) {
            combo.SetText(text, FALSE);
        }
    });
}

void CKavDocument::OnFontComboCancel()
{
    ReturnFocusToFrame();
}

// ---- colours ---------------------------------------------------------------------

void CKavDocument::OnTextColor()
{
    // The note is checked before the group is opened, so no path leaves the group without its
    // commit.
    IKavNoteWindow* note = NoteWindow();
    if (!note)
        return;
    QVColor color;
    LookupCommandColor(kIdTextColor, color);
    BeginTextGroup();
    note->SetTextColor(color);
    CommitTextGroup();
}

void CKavDocument::OnTextBackgroundColor()
{
    // The note has no background colour of its own: the pick is read and
    // nothing is applied.
    QVColor color;
    LookupCommandColor(kIdTextBackgroundColor, color);
}

void CKavDocument::OnUpdateTextColor(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    IKavNoteWindow* note = NoteWindow();
    QVColor color;
    if (!note || !note->GetTextColor(color))
        return;
    CObList buttons;
    CZYSPToolBar::GetCommandButtons(kIdTextColor, buttons);
    // Only a changed colour repaints the button.
    auto* button = buttons.IsEmpty() ? nullptr : dynamic_cast<CColorMenuButton*>(static_cast<CObject*>(buttons.GetHead()));
    if (button && button->GetAppColor() != color)
        button->SetAppColor(color);
}
