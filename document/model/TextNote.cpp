/*
 * Turns announced changes of a note's text into undo commands that carry the state from before the
 * change. Each hook asks RecordingHistory for a history that is recording; the hooks for a run
 * then check the index, and the old value goes to Record. Commands are given the note's parent,
 * not the note itself. A hook answers true when it added a command and false when it recorded
 * nothing. The hooks must run before the text changes, since they read the old values from the
 * live runs.
 */
#include "document/model/TextNote.h"

#include "base/io/BlockArchive.h"
#include "document/model/Commands.h"
#include "document/model/UndoHistory.h"


CKavTextNote::CKavTextNote(CQVRefPtr<CKavObject> section) : CKavObject(std::move(section)) {}

bool CKavTextNote::Serialize(CQVBlockArchive& archive)
{
    // The qualifier selects the text base; an unqualified call would reach this override again and
    // recurse without end.
    CQVTextObject::Serialize(archive);
    return true;
}

CQVIndexDecoder* CKavTextNote::GetFontTable()
{
    // The local reference keeps the section alive during the call. The table is asked for anew
    // each time, so the note holds no pointer that could go stale.
    CQVRefPtr<CKavObject> section = GetParent();
    return section ? section->GetFontTable() : nullptr;
}

KavUndoHistory* CKavTextNote::RecordingHistory()
{
    KavUndoHistory* history = GetUndoHistory();
    // A history that exists but is not recording counts as none, so the hooks have a single null
    // test to make.
    return history && history->IsRecording() ? history : nullptr;
}

// Hands the history a newly built command. The result is always true, so a hook can return this
// call directly as its own answer.
template <class Command, class... Args>
bool CKavTextNote::Record(KavUndoHistory* history, Args&&... args)
{
    history->AddCommand(std::make_unique<Command>(std::forward<Args>(args)...));
    return true;
}

bool CKavTextNote::OnRemoveCharRun(int index)
{
    KavUndoHistory* history = RecordingHistory();
    if (!history || !ValidCharRun(index))
        return false;
    // The run is taken only after both checks have passed, so it is never taken without a command
    // to hold it. The index goes along so that undo can put the run back in its old place.
    return Record<CCmdInsertCharacter>(history, KavCommandKind::InsertCharRun, GetParent(), TakeCharRun(index), index);
}

bool CKavTextNote::OnRemoveParaRun(int index)
{
    KavUndoHistory* history = RecordingHistory();
    if (!history || !ValidParaRun(index))
        return false;
    return Record<CCmdInsertParagraf>(history, KavCommandKind::InsertParaRun, GetParent(), TakeParaRun(index), index);
}

// A run may be inserted at the end of the list, so the count itself is a valid index here.
bool CKavTextNote::OnInsertCharRun(int index)
{
    KavUndoHistory* history = RecordingHistory();
    if (!history || index < 0 || index > GetCharRunCount())
        return false;
    // Undoing an insertion needs only the position: with 3 runs, index 3 is accepted as an append,
    // and the command later removes run 3.
    return Record<CCmdIntData>(history, KavCommandKind::RemoveCharRun, GetParent(), index);
}

bool CKavTextNote::OnInsertParaRun(int index)
{
    KavUndoHistory* history = RecordingHistory();
    // The count is accepted here too: with 2 paragraph runs, index 2 passes and 3 is refused.
    if (!history || index < 0 || index > GetParaRunCount())
        return false;
    return Record<CCmdIntData>(history, KavCommandKind::RemoveParaRun, GetParent(), index);
}

bool CKavTextNote::OnCharStyleChange(int index)
{
    KavUndoHistory* history = RecordingHistory();
    if (!history || !ValidCharRun(index))
        return false;
    return Record<CCmdIntByteData>(history, KavCommandKind::SetCharStyle, GetParent(), index,
                                   GetCharRun(index)->style);
}

bool CKavTextNote::OnCharSizeChange(int index)
{
    KavUndoHistory* history = RecordingHistory();
    if (!history || !ValidCharRun(index))
        return false;
    // Size, font and run length share this command class, so the kind must name the field that the
    // number belongs to.
    return Record<CCmdIntIntData>(history, KavCommandKind::SetCharSize, GetParent(), index,
                                  static_cast<int32_t>(GetCharRun(index)->size));
}

bool CKavTextNote::OnCharColorChange(int index)
{
    KavUndoHistory* history = RecordingHistory();
    if (!history || !ValidCharRun(index))
        return false;
    return Record<CCmdIntColorData>(history, KavCommandKind::SetCharColor, GetParent(), index,
                                    GetCharRun(index)->color);
}

bool CKavTextNote::OnCharFontChange(int index)
{
    KavUndoHistory* history = RecordingHistory();
    if (!history || !ValidCharRun(index))
        return false;
    // The font is kept as an index, so it has meaning only together with the table that
    // GetFontTable answers.
    return Record<CCmdIntIntData>(history, KavCommandKind::SetCharFont, GetParent(), index, GetCharRun(index)->font);
}

bool CKavTextNote::OnCharRunLengthChange(int index)
{
    KavUndoHistory* history = RecordingHistory();
    if (!history || !ValidCharRun(index))
        return false;
    // Holds the old length: when a run grows from 5 to 8, the command carries 5.
    return Record<CCmdIntIntData>(history, KavCommandKind::SetCharRunLength, GetParent(), index,
                                  GetCharRun(index)->length);
}

bool CKavTextNote::OnParaAlignChange(int index)
{
    KavUndoHistory* history = RecordingHistory();
    // Character and paragraph runs are counted separately, so an index valid for one list may be
    // out of range in the other.
    if (!history || !ValidParaRun(index))
        return false;
    return Record<CCmdIntByteData>(history, KavCommandKind::SetParaAlign, GetParent(), index,
                                   GetParaRun(index)->alignment);
}

bool CKavTextNote::OnParaLeftIndentChange(int index)
{
    KavUndoHistory* history = RecordingHistory();
    if (!history || !ValidParaRun(index))
        return false;
    // The three indents share one command class as well; a wrong kind would restore the value into
    // another indent.
    return Record<CCmdIntFloatData>(history, KavCommandKind::SetParaLeftIndent, GetParent(), index,
                                    GetParaRun(index)->leftIndent);
}

bool CKavTextNote::OnParaRightIndentChange(int index)
{
    KavUndoHistory* history = RecordingHistory();
    if (!history || !ValidParaRun(index))
        return false;
    return Record<CCmdIntFloatData>(history, KavCommandKind::SetParaRightIndent, GetParent(), index,
                                    GetParaRun(index)->rightIndent);
}

bool CKavTextNote::OnParaFirstLineChange(int index)
{
    KavUndoHistory* history = RecordingHistory();
    if (!history || !ValidParaRun(index))
        return false;
    return Record<CCmdIntFloatData>(history, KavCommandKind::SetParaFirstLine, GetParent(), index,
                                    GetParaRun(index)->firstLineIndent);
}

bool CKavTextNote::OnParaRunLengthChange(int index)
{
    KavUndoHistory* history = RecordingHistory();
    if (!history || !ValidParaRun(index))
        return false;
    return Record<CCmdIntIntData>(history, KavCommandKind::SetParaRunLength, GetParent(), index,
                                  GetParaRun(index)->length);
}

bool CKavTextNote::OnFrameColorChange()
{
    KavUndoHistory* history = RecordingHistory();
    if (!history)
        return false;
    // The colour belongs to the whole frame, so there is no run index to check or record.
    return Record<CCmdColorData>(history, KavCommandKind::SetFrameColor, GetParent(), GetFrameFormat().background);
}

bool CKavTextNote::OnReplaceText(int start, int end, int newLength)
{
    KavUndoHistory* history = RecordingHistory();
    if (!history)
        return false;
    // Keeps the old text and the range that the new text will occupy. Replacing 4 to 9 with 3
    // characters records the old text of 4 to 9 and the range 4 to 7, which undo has to replace.
    return Record<CCmdReplaceText>(history, KavCommandKind::ReplaceText, GetParent(), GetTextRange(start, end), start,
                                   start + newLength);
}
