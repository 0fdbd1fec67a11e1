/*
 * Turns section edits into command objects and dispatches them by kind through one table of member
 * functions. An edit usually opens an undo group, applies its command, commits the group under a
 * name and then has the document refresh its views. Undo and redo send stored commands through the
 * same dispatch, so the inverses recorded on the way make the opposite step. The history is the
 * document's own, so commands and commander share one recording state.
 */
#include "document/commands/Commander.h"

#include "document/commands/BaseDocument.h"
#include "document/model/Commands.h"
#include "document/model/Section.h"
#include "document/model/UndoHistory.h"

#include <cwctype>

using C = CKavCommander;

// Indexed by kind; kind 35 and the reserved kinds do nothing.
const CKavCommander::Applier CKavCommander::kAppliers[kKavCommandKindCount] = {
    &C::ApplyAddSection,                // 0
    &C::ApplyRemoveSection,             // 1
    &C::ApplyMoveSection,               // 2
    &C::ApplySetSectionTitle,           // 3
    &C::ApplySetSectionExpanded,        // 4
    &C::ApplySetSectionTemplateName,    // 5
    &C::ApplySetSectionUseTemplate,     // 6
    &C::ApplyInsertPictures,            // 7
    &C::ApplyRemovePictures,            // 8
    &C::ApplyMovePictures,              // 9
    &C::ApplySetPictureDescription,     // 10
    &C::ApplySetPicturesUseDescription, // 11
    &C::ApplySetPicturesShow,           // 12
    &C::ApplySetPicturesGrayscale,      // 13
    &C::ApplySetPicturesNewPage,        // 14
    &C::ApplyRotatePictures,            // 15
    &C::ApplySetCharStyle,              // 16
    &C::ApplyNothing,                   // 17
    &C::ApplySetCharFont,               // 18
    &C::ApplyNothing,                   // 19
    &C::ApplySetCharSize,               // 20
    &C::ApplySetCharColor,              // 21
    &C::ApplySetCharRunLength,          // 22
    &C::ApplyNothing,                   // 23
    &C::ApplySetParaAlign,              // 24
    &C::ApplySetParaFirstLine,          // 25
    &C::ApplySetParaLeftIndent,         // 26
    &C::ApplySetParaRightIndent,        // 27
    &C::ApplySetParaRunLength,          // 28
    &C::ApplyNothing,                   // 29
    &C::ApplyNothing,                   // 30
    &C::ApplyNothing,                   // 31
    &C::ApplyNothing,                   // 32
    &C::ApplyNothing,                   // 33
    &C::ApplyNothing,                   // 34
    &C::ApplyNothing,                   // 35 frame colour: recorded by the note, restores nothing
    &C::ApplyNothing,                   // 36
    &C::ApplyInsertCharRun,             // 37
    &C::ApplyInsertParaRun,             // 38
    &C::ApplyRemoveCharRun,             // 39
    &C::ApplyRemoveParaRun,             // 40
    &C::ApplyNothing,                   // 41
    &C::ApplyNothing,                   // 42
    &C::ApplyNothing,                   // 43
    &C::ApplyNothing,                   // 44
    &C::ApplyNothing,                   // 45
    &C::ApplyNothing,                   // 46
    &C::ApplyNothing,                   // 47
    &C::ApplyReplaceText,               // 48
    &C::ApplyNothing,                   // 49
    &C::ApplyTextSelection,             // 50
};

KavUndoHistory& CKavCommander::History() const
{
    return document_->GetUndoHistory();
}

void CKavCommander::Record(std::unique_ptr<CKavCommand> command) const
{
    // The command arrives by value, so when nothing is recording it is destroyed on return.
    if (History().IsRecording())
        History().AddCommand(std::move(command));
}

CQVRefPtr<CKavObject> CKavCommander::ApplyCommand(CKavCommand& command)
{
    const int32_t kind = command.GetKindIndex();
    // The kind indexes the table directly, so it is checked first: 50 still reaches
    // ApplyTextSelection, 51 gives null.
    if (kind < 0 || kind >= kKavCommandKindCount)
        return nullptr;
    return (this->*kAppliers[kind])(command);
}

void CKavCommander::ApplyGroup(KavUndoGroup& group)
{
    // The group must be open before the first command runs, or the appliers would drop their
    // inverses.
    History().BeginGroup();
    // A later command may build on what an earlier one left, so the newest goes first: three
    // commands run as 2, 1, 0.
    for (int i = group.GetCount() - 1; i >= 0; --i)
        ApplyCommand(*group.GetCommand(i));
    // Passing the group hands the new inverses to the step just applied; a fresh edit passes null
    // and a name instead.
    History().CommitGroup(0, &group);
}

void CKavCommander::Undo()
{
    if (KavUndoGroup* group = History().TakeUndoGroup())
        ApplyGroup(*group);
}

void CKavCommander::Redo()
{
    if (KavUndoGroup* group = History().TakeRedoGroup())
        ApplyGroup(*group);
}

// Fills the slots of kinds without an effect, so ApplyCommand can call through the table without
// testing for an empty entry.
CQVRefPtr<CKavObject> CKavCommander::ApplyNothing(CKavCommand&)
{
    return nullptr;
}

// ---- section operations ----

namespace {

// Only the ends are trimmed, blanks inside stay. For a space, a tab, "Intro", CR and LF, first
// stops at 2 and last at 7, leaving the five letters. The default name stands in for a null title
// only; an all-blank one becomes empty.
std::wstring TrimTitle(const wchar_t* title)
{
    if (!title)
        return L"New Section";
    std::wstring text(title);
    const auto isBlank = [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L' ' || c == L'\t'; };
    size_t first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    size_t last = text.size();
    // Stopping at first keeps last from running below zero when the title is empty or all blank.
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

}  // namespace

// Gives the section to insert but does not place it among the parent's children; the caller does
// that. The title counts only when there is no existing section.
CQVRefPtr<CKavSection> CKavCommander::PrepareSection(CQVRefPtr<CKavSection> parent, const wchar_t* title,
                                                     CQVRefPtr<CKavSection> existing,
                                                     const std::vector<IndexEntry>* fontMap)
{
    if (!existing)
        return CQVRefPtr<CKavSection>(new CKavSection(parent, TrimTitle(title).c_str()));
    // Every section of a pasted or dropped copy gets a fresh id, not only its top one:
    // otherwise the copies would repeat the ids of their originals.
    existing->RenewIds();
    if (fontMap)
        existing->RemapFonts(document_->GetRoot()->GetFontTable(), *fontMap);
    return existing;
}

CQVRefPtr<CKavSection> CKavCommander::AddSection(CQVRefPtr<CKavSection> after, const wchar_t* title,
                                                 CQVRefPtr<CKavSection> existing, bool group, bool select,
                                                 const std::vector<IndexEntry>* fontMap)
{
    if (!after)
        return nullptr;
    CQVRefPtr<CKavSection> parent = after->GetParentSection();
    // The root has no siblings, so the section goes below it. This comes before BeginGroup because
    // AddSubsection opens and commits the group itself.
    if (!parent)
        return AddSubsection(after, title, existing, group, select, false, true, fontMap);
    // With group false the caller must have a group open for the edit to be undoable, and
    // refreshes the views itself, once for several additions if it likes.
    if (group)
        History().BeginGroup();
    CQVRefPtr<CKavSection> section = PrepareSection(parent, title, existing, fontMap);
    CCmdAddSection command(KavCommandKind::AddSection, section, parent, after, select);
    ApplyCommand(command);
    command.Disown();
    if (group) {
        History().CommitGroup(kIdsAddSection, nullptr);
        document_->OnRefreshViews();
    }
    return section;
}

CQVRefPtr<CKavSection> CKavCommander::AddSubsection(CQVRefPtr<CKavSection> parent, const wchar_t* title,
                                                    CQVRefPtr<CKavSection> existing, bool group, bool select,
                                                    bool atEnd, bool throughCommand,
                                                    const std::vector<IndexEntry>* fontMap)
{
    if (!parent)
        return nullptr;
    if (group)
        History().BeginGroup();
    CQVRefPtr<CKavSection> section = PrepareSection(parent, title, existing, fontMap);
    // A null after means the first place. With children A and B, atEnd puts the new section after
    // B; without atEnd, or with no children, after stays null.
    CQVRefPtr<CKavSection> after =
        atEnd && !parent->GetChildren().empty() ? parent->GetChildren().back() : CQVRefPtr<CKavSection>();
    if (throughCommand) {
        CCmdAddSection command(KavCommandKind::AddSection, section, parent, after, select);
        ApplyCommand(command);
        command.Disown();
    } else {
        // Going straight to the parent skips the applier: no inverse is recorded, no notification
        // is sent and select has no effect.
        parent->InsertChild(section, after);
    }
    if (group) {
        History().CommitGroup(kIdsAddSubsection, nullptr);
        document_->OnRefreshViews();
    }
    return section;
}

CQVRefPtr<CKavSection> CKavCommander::RemoveSection(CQVRefPtr<CKavSection> section)
{
    if (!section)
        return nullptr;
    // The root is answered unchanged before a group is opened, so no empty step is committed.
    if (!section->GetParentSection())
        return section;
    History().BeginGroup();
    CCmdBoolData command(KavCommandKind::RemoveSection, section, true);
    // The applier answers a general object, which is cast back to the section to select.
    CQVRefPtr<CKavSection> result = RefPtrCast<CKavSection>(ApplyCommand(command));
    History().CommitGroup(kIdsRemoveSection, nullptr);
    document_->OnRefreshViews();
    return result;
}
