// Note steps replayed by the commander: formatting and typing undone and
// redone restore the runs, the text and the editor's selection.

#include "LoggingDocument.h"
#include "ModelFixtures.h"

#include "document/model/Commands.h"

#include <tuple>

namespace {

using CharRunState = std::tuple<int32_t, uint8_t, int32_t, uint16_t>;  // length, style, font, size
using ParaRunState = std::tuple<int32_t, uint8_t>;                      // length, alignment
using Selection = std::pair<int, int>;

// Gives each test one section whose note has a single character run and a single paragraph run
// over the whole text. Tests change the note inside an undo group and replay it through the
// commander.
class NoteReplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        section = AddChild(document.GetRoot(), L"s");
        Note().SetText(L"Hello brave new world", -1);
        auto run = std::make_unique<TextCharFormat>();
        // Run lengths have to add up to the text length: 5 + 1 + 5 + 1 + 3 + 1 + 5 = 21
        // characters.
        run->length = 21;
        Note().AppendCharRun(std::move(run));
        auto para = std::make_unique<TextParaFormat>();
        para->length = 21;
        Note().AppendParaRun(std::move(para));
    }
    CKavTextNote& Note() { return *section->GetNote(); }
    KavUndoHistory& History() { return document.GetUndoHistory(); }
    CKavCommander& Commander() { return document.GetCommander(); }
    // Copies the runs into plain values, so a state taken before an edit stays comparable after
    // the edit has split, replaced or freed the run objects.
    std::vector<CharRunState> CharRuns()
    {
        std::vector<CharRunState> runs;
        for (int i = 0; i < Note().GetCharRunCount(); ++i) {
            const TextCharFormat& r = *Note().GetCharRun(i);
            runs.emplace_back(r.length, r.style, r.font, r.size);
        }
        return runs;
    }
    std::vector<ParaRunState> ParaRuns()
    {
        std::vector<ParaRunState> runs;
        for (int i = 0; i < Note().GetParaRunCount(); ++i)
            runs.emplace_back(Note().GetParaRun(i)->length, Note().GetParaRun(i)->alignment);
        return runs;
    }
    // A formatting command of the document with the note editor active.
    void Format(uint32_t mask, uint8_t style, uint16_t size, int start, int end)
    {
        // The group must be open before the format is applied, so that the commands recorded by
        // the change and the selection marker end up in one step.
        History().BeginGroup();
        TextCharFormatChange change;
        change.start = start;
        change.end = end;
        // The mask decides which attributes count. Style and size are filled in regardless, so a
        // case that changes just the size passes a style of 0 without clearing the style.
        change.mask = mask;
        change.style = style;
        change.size = size;
        Note().ApplyCharFormat(change);
        // Added after the format commands so that it is the last in the group. Undo replays from
        // the back and so meets the marker first.
        History().AddCommand(std::make_unique<CCmdIntIntData>(KavCommandKind::TextSelection, section, start, end));
        History().CommitGroup(kIdsChangeTextNoteProperties, nullptr);
    }
    // One action of the note editor.
    void Edit(const std::wstring& text, int start, int end)
    {
        // Covers the three kinds of edit with one call: equal start and end insert, an empty text
        // deletes, and anything else replaces. Unlike Format, it adds no selection marker, so the
        // selection on replay has to follow from the edit itself.
        History().BeginGroup();
        Note().ReplaceRange(text.c_str(), static_cast<int>(text.size()), start, end);
        History().CommitGroup(kIdsEditTextNote, nullptr);
    }

    // Members are destroyed in reverse order: the section handle goes first, then the document,
    // and this check last.
    LiveObjectCheck leaks;
    LoggingDocument document;
    CQVRefPtr<CKavSection> section;
};

TEST_F(NoteReplay, FormattingUndoAndRedoRestoreTheRuns)
{
    // The end is exclusive: 6 to 11 covers "brave", 16 to 21 covers "world", and 0 to 21 is the
    // whole note.
    struct Case {
        const char* name;
        uint32_t mask;
        uint8_t style;
        uint16_t size;
        int start;
        int end;
    } cases[] = {
        {"bold word in the middle", kTextBold, kTextBold, 0, 6, 11},
        {"bold at the start", kTextBold, kTextBold, 0, 0, 5},
        {"size to the end", kCharMaskSize, 0, 18, 16, 21},
        {"italic and size over all", uint32_t{kTextItalic} | kCharMaskSize, kTextItalic, 24, 0, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto charsBefore = CharRuns();
        const auto parasBefore = ParaRuns();
        // Emptied for each case, so the comparison at the end sees just this case's two undos and
        // one redo.
        document.selections.clear();
        Format(c.mask, c.style, c.size, c.start, c.end);
        const auto charsAfter = CharRuns();
        // Guards the rest of the case: if the format had changed nothing, the undo checks would
        // pass without proving anything.
        ASSERT_NE(charsAfter, charsBefore);

        Commander().Undo();
        EXPECT_EQ(CharRuns(), charsBefore);
        EXPECT_EQ(ParaRuns(), parasBefore);
        EXPECT_EQ(NoteText(*section), L"Hello brave new world");
        Commander().Redo();
        EXPECT_EQ(CharRuns(), charsAfter);
        Commander().Undo();
        EXPECT_EQ(CharRuns(), charsBefore);
        // The marker gives the editor the same selection on every undo and redo.
        EXPECT_EQ(document.selections, (std::vector<Selection>(3, Selection(c.start, c.end))));
        // After an undo the current index lies one below the undone step, so adding 1 finds it.
        // Its name must still be there after three replays.
        EXPECT_EQ(History().GetGroup(History().GetCurrentIndex() + 1)->GetName(), kIdsChangeTextNoteProperties);
    }
}

TEST_F(NoteReplay, AMarkerIsTheLastCommandReplayedFirst)
{
    Format(kTextBold, kTextBold, 0, 6, 11);
    Commander().Undo();
    // Undo recorded the redo step in reverse order: the marker again comes last.
    KavUndoGroup& redo = *History().GetGroup(0);
    ASSERT_GT(redo.GetCount(), 1);
    // Traced through: a step [format, marker] is undone marker first, which records [marker,
    // format]. Redo replays that from the back and records [format, marker] again, as checked
    // below.
    EXPECT_EQ(redo.GetCommand(0)->GetKind(), KavCommandKind::TextSelection);
    Commander().Redo();
    KavUndoGroup& undo = *History().GetGroup(0);
    EXPECT_EQ(undo.GetCommand(undo.GetCount() - 1)->GetKind(), KavCommandKind::TextSelection);
}

TEST_F(NoteReplay, TypingDeletingAndReplacingGiveTheEditorsSelection)
{
    // Offsets for the selections: three characters typed at 5 put the caret at 5 + 3 = 8 after
    // redo. Undoing the deletion of 5 to 15 leaves the caret behind the restored text, at 15. A
    // replacement selects the text it brings back: 5 to 7 on undo, 5 to 8 on redo.
    struct Case {
        const char* name;
        std::wstring typed;
        int start;
        int end;
        std::wstring edited;
        Selection afterUndo;
        Selection afterRedo;
    } cases[] = {
        {"three typed at 5", L"abc", 5, 5, L"Helloabc brave new world", {5, 5}, {8, 8}},
        {"ten deleted at 5", L"", 5, 15, L"Hello world", {15, 15}, {5, 5}},
        {"two replaced by three", L"xyz", 5, 7, L"Helloxyzrave new world", {5, 7}, {5, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto charsBefore = CharRuns();
        Edit(c.typed, c.start, c.end);
        EXPECT_EQ(NoteText(*section), c.edited);
        const auto charsAfter = CharRuns();

        // Cleared after the edit, so what the edit itself may have logged does not mix with the
        // replays.
        document.selections.clear();
        Commander().Undo();
        EXPECT_EQ(NoteText(*section), L"Hello brave new world");
        EXPECT_EQ(CharRuns(), charsBefore);
        Commander().Redo();
        EXPECT_EQ(NoteText(*section), c.edited);
        EXPECT_EQ(CharRuns(), charsAfter);
        EXPECT_EQ(document.selections, (std::vector<Selection>{c.afterUndo, c.afterRedo}));
        // Puts the original text back for the next case, whose offsets count from it.
        Commander().Undo();
    }
}

TEST_F(NoteReplay, ARemovedRunTravelsThroughTheGroupAndComesBackItself)
{
    // Shortens the run to 10 so that the second run of 11 still makes the total 21.
    Note().SetCharRunLength(0, 10);
    auto second = std::make_unique<TextCharFormat>();
    second->length = 11;
    second->style = kTextUnderline;
    Note().AppendCharRun(std::move(second));
    // A raw pointer kept for comparing identity. The run is owned in turn by the note, the insert
    // command and the note again, so it stays valid throughout the undo.
    TextCharFormat* run = Note().GetCharRun(1);

    History().BeginGroup();
    CCmdIntData remove(KavCommandKind::RemoveCharRun, section, 1);
    // Applied directly, without one of the commander's own operations, so the test opens and
    // commits the group itself. The inverse command lands in that open group.
    ASSERT_TRUE(Commander().ApplyCommand(remove));
    EXPECT_EQ(Note().GetCharRunCount(), 1);
    auto* insert = dynamic_cast<CCmdInsertCharacter*>(History().GetOpenGroup()->GetCommand(0));
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->GetRun(), run);
    ASSERT_TRUE(History().CommitGroup(kIdsEditTextNote, nullptr));

    Commander().Undo();
    ASSERT_EQ(Note().GetCharRunCount(), 2);
    // The same object has to return, not an equal copy; attributes such as the underline come back
    // with it.
    EXPECT_EQ(Note().GetCharRun(1), run);
    EXPECT_EQ(run->style, kTextUnderline);
    Commander().Redo();
    EXPECT_EQ(Note().GetCharRunCount(), 1);
}

TEST_F(NoteReplay, FrameColourAndAnIndexOutsideTheRunsChangeNothing)
{
    const auto before = CharRuns();
    History().BeginGroup();
    CCmdColorData frame(KavCommandKind::SetFrameColor, section, QVColor());
    EXPECT_FALSE(Commander().ApplyCommand(frame));
    // The note has one run, so index 7 is outside. The command still reports success, whereas the
    // frame colour above is refused; the return value alone does not tell whether anything
    // changed.
    CCmdIntByteData outside(KavCommandKind::SetCharStyle, section, 7, kTextBold);
    EXPECT_TRUE(Commander().ApplyCommand(outside));
    // Neither command recorded an inverse, so the group is empty and the commit refuses it.
    EXPECT_FALSE(History().CommitGroup(kIdsEditTextNote, nullptr));
    EXPECT_EQ(CharRuns(), before);
    EXPECT_EQ(document.noteChanges, 1);  // the out-of-range change still reports the note
}

}  // namespace
