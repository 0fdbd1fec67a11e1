// Appliers of the note kinds 16 to 50. They change the note through its
// single-run operations; the note's hooks record the inverses.

#include "document/commands/BaseDocument.h"
#include "document/commands/Commander.h"
#include "document/model/Commands.h"
#include "document/model/Section.h"
#include "document/model/TextNote.h"
#include "document/model/UndoHistory.h"

namespace {

// Runs change on the note of the command's section, which is then reported changed.
template <class Command, class Change>
CQVRefPtr<CKavObject> ChangeNote(CKavBaseDocument& document, CKavCommand& command, Change change)
{
    // Command names the class that fits the kind, and the cast turns away another class before the
    // note is touched. There is no call to Record here, because recording happens inside the note
    // while change runs.
    auto* typed = dynamic_cast<Command*>(&command);
    CQVRefPtr<CKavSection> section(command.GetSection());
    if (!typed || !section)
        return nullptr;
    // The section must have a note, which is used directly. The change is finished before the
    // document hears of it, so whoever is notified sees the new state.
    change(*section->GetNote(), *typed);
    document.OnNoteChanged(section);
    return section;
}

}  // namespace

// Like the other format appliers, it hands one index and one value to a single run of the note; a
// range covering several runs takes several commands.
CQVRefPtr<CKavObject> CKavCommander::ApplySetCharStyle(CKavCommand& command)
{
    return ChangeNote<CCmdIntByteData>(*document_, command, [](CKavTextNote& note, CCmdIntByteData& c) {
        note.SetCharStyleAt(c.GetIndex(), c.GetValue());
    });
}

// Font, size, both run lengths and the text selection share CCmdIntIntData, so the cast cannot
// tell these kinds apart; the applier must already have been chosen by kind.
CQVRefPtr<CKavObject> CKavCommander::ApplySetCharFont(CKavCommand& command)
{
    return ChangeNote<CCmdIntIntData>(*document_, command, [](CKavTextNote& note, CCmdIntIntData& c) {
        note.SetCharFontAt(c.GetIndex(), c.GetValue());
    });
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetCharSize(CKavCommand& command)
{
    return ChangeNote<CCmdIntIntData>(*document_, command, [](CKavTextNote& note, CCmdIntIntData& c) {
        note.SetCharSizeAt(c.GetIndex(), c.GetValue());
    });
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetCharColor(CKavCommand& command)
{
    return ChangeNote<CCmdIntColorData>(*document_, command, [](CKavTextNote& note, CCmdIntColorData& c) {
        note.SetCharColorAt(c.GetIndex(), c.GetValue());
    });
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetCharRunLength(CKavCommand& command)
{
    return ChangeNote<CCmdIntIntData>(*document_, command, [](CKavTextNote& note, CCmdIntIntData& c) {
        note.SetCharRunLength(c.GetIndex(), c.GetValue());
    });
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetParaAlign(CKavCommand& command)
{
    return ChangeNote<CCmdIntByteData>(*document_, command, [](CKavTextNote& note, CCmdIntByteData& c) {
        note.SetParaAlignAt(c.GetIndex(), c.GetValue());
    });
}

// First line, left and right indent share CCmdIntFloatData in the same way and differ just in the
// setter called.
CQVRefPtr<CKavObject> CKavCommander::ApplySetParaFirstLine(CKavCommand& command)
{
    return ChangeNote<CCmdIntFloatData>(*document_, command, [](CKavTextNote& note, CCmdIntFloatData& c) {
        note.SetParaFirstLineAt(c.GetIndex(), c.GetValue());
    });
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetParaLeftIndent(CKavCommand& command)
{
    return ChangeNote<CCmdIntFloatData>(*document_, command, [](CKavTextNote& note, CCmdIntFloatData& c) {
        note.SetParaLeftIndentAt(c.GetIndex(), c.GetValue());
    });
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetParaRightIndent(CKavCommand& command)
{
    return ChangeNote<CCmdIntFloatData>(*document_, command, [](CKavTextNote& note, CCmdIntFloatData& c) {
        note.SetParaRightIndentAt(c.GetIndex(), c.GetValue());
    });
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetParaRunLength(CKavCommand& command)
{
    return ChangeNote<CCmdIntIntData>(*document_, command, [](CKavTextNote& note, CCmdIntIntData& c) {
        note.SetParaRunLength(c.GetIndex(), c.GetValue());
    });
}

CQVRefPtr<CKavObject> CKavCommander::ApplyInsertCharRun(CKavCommand& command)
{
    return ChangeNote<CCmdInsertCharacter>(*document_, command, [](CKavTextNote& note, CCmdInsertCharacter& c) {
        // Tested before TakeRun, as the run passes from the command to the note and a command
        // without one must leave the note alone. Even then the section is reported changed and
        // returned.
        if (c.GetRun())
            note.InsertCharRun(c.GetIndex(), c.TakeRun());
    });
}

CQVRefPtr<CKavObject> CKavCommander::ApplyInsertParaRun(CKavCommand& command)
{
    return ChangeNote<CCmdInsertParagraf>(*document_, command, [](CKavTextNote& note, CCmdInsertParagraf& c) {
        if (c.GetRun())
            note.InsertParaRun(c.GetIndex(), c.TakeRun());
    });
}

CQVRefPtr<CKavObject> CKavCommander::ApplyRemoveCharRun(CKavCommand& command)
{
    // The command holds just the index, so what the removed run contained has to come from the
    // note when the inverse is recorded.
    return ChangeNote<CCmdIntData>(*document_, command,
                                   [](CKavTextNote& note, CCmdIntData& c) { note.RemoveCharRun(c.GetIndex()); });
}

CQVRefPtr<CKavObject> CKavCommander::ApplyRemoveParaRun(CKavCommand& command)
{
    return ChangeNote<CCmdIntData>(*document_, command,
                                   [](CKavTextNote& note, CCmdIntData& c) { note.RemoveParaRun(c.GetIndex()); });
}

CQVRefPtr<CKavObject> CKavCommander::ApplyReplaceText(CKavCommand& command)
{
    // Does not go through ChangeNote, because the selection is reported ahead of the change to the
    // text.
    auto* replace = dynamic_cast<CCmdReplaceText*>(&command);
    CQVRefPtr<CKavSection> section(command.GetSection());
    if (!replace || !section)
        return nullptr;
    const int start = replace->GetStart();
    const int end = replace->GetEnd();
    const int length = static_cast<int>(replace->GetText().size());
    // Both bounds count in the text as it will be after the replacement. Inserting 3 characters at
    // 5 gives 8 and 8, a caret behind the new text; replacing 5 to 9 with 3 characters gives 5 and
    // 8, the new text selected; deleting 5 to 9 gives 5 and 5.
    document_->OnNoteSelection(section, start == end ? start + length : start, start + length);
    section->GetNote()->ReplaceString(replace->GetText().c_str(), length, start, end);
    document_->OnNoteChanged(section);
    return section;
}

CQVRefPtr<CKavObject> CKavCommander::ApplyTextSelection(CKavCommand& command)
{
    auto* selection = dynamic_cast<CCmdIntIntData*>(&command);
    CQVRefPtr<CKavSection> section(command.GetSection());
    if (!selection || !section)
        return nullptr;
    // A selection is its own inverse: the same range is recorded again, so undo and redo both
    // bring it back. The text is not touched, hence no OnNoteChanged.
    Record(std::make_unique<CCmdIntIntData>(KavCommandKind::TextSelection, section, selection->GetIndex(),
                                            selection->GetValue()));
    document_->OnNoteSelection(section, selection->GetIndex(), selection->GetValue());
    return section;
}
