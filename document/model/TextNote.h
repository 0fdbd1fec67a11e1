#pragma once
// The rich-text note of a section: a node of the section tree and a rich
// text at once. While the document records an undo group, each change the
// text model announces through its before hooks is recorded as the command
// that reverses it.

#include "base/textlayout/TextObject.h"
#include "document/model/KavObject.h"

#include <string>

class CKavTextNote : public CKavObject, public CQVTextObject {
public:
    // Only a section makes its note.
    explicit CKavTextNote(CQVRefPtr<CKavObject> section);

    // The laid-out text's archive form and nothing else.
    bool Serialize(CQVBlockArchive& archive) override;
    // Always the section's table (null without a section); serves both bases.
    CQVIndexDecoder* GetFontTable() override;

    bool OnRemoveCharRun(int index) override;
    bool OnRemoveParaRun(int index) override;
    bool OnInsertCharRun(int index) override;
    bool OnInsertParaRun(int index) override;
    bool OnCharStyleChange(int index) override;
    bool OnCharSizeChange(int index) override;
    bool OnCharColorChange(int index) override;
    bool OnCharFontChange(int index) override;
    bool OnCharRunLengthChange(int index) override;
    bool OnParaAlignChange(int index) override;
    bool OnParaLeftIndentChange(int index) override;
    bool OnParaRightIndentChange(int index) override;
    bool OnParaFirstLineChange(int index) override;
    bool OnParaRunLengthChange(int index) override;
    bool OnFrameColorChange() override;
    bool OnReplaceText(int start, int end, int newLength) override;

private:
    // The open undo history, or null when nothing is being recorded.
    KavUndoHistory* RecordingHistory();
    bool ValidCharRun(int index) const { return index >= 0 && index < GetCharRunCount(); }
    bool ValidParaRun(int index) const { return index >= 0 && index < GetParaRunCount(); }
    template <class Command, class... Args>
    bool Record(KavUndoHistory* history, Args&&... args);
};
