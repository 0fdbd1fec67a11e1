// The note's hooks: what they record, and only while a group is open.

#include "ModelFixtures.h"

#include "document/model/Commands.h"

#include <functional>

namespace {

// Checks that changes to a note record what is needed to take them back, and that undo and redo
// replay it. The fixture's note holds "Hello world" under one italic character run and one
// paragraph run, set up while no group is open, so the history starts empty. A change made while a
// group is open adds commands with the old values to that group. CommitGroup closes the group,
// after which the commander can undo and redo it as one step.
class TextNoteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        section = AddChild(document.GetRoot(), L"s");
        Note().SetText(L"Hello world", -1);
        auto run = std::make_unique<TextCharFormat>();
        // The run covers the 11 characters of the text, as the paragraph run below does.
        run->length = 11;
        run->style = kTextItalic;
        Note().AppendCharRun(std::move(run));
        auto para = std::make_unique<TextParaFormat>();
        para->length = 11;
        Note().AppendParaRun(std::move(para));
    }
    CKavTextNote& Note() { return *section->GetNote(); }
    KavUndoHistory& History() { return document.GetUndoHistory(); }
    // Usable only between BeginGroup and CommitGroup, since there is no open group to ask at other
    // times.
    CKavCommand* Recorded(int i) { return History().GetOpenGroup()->GetCommand(i); }
    // Stores the whole tree, so comparing two results covers the runs and their lengths as well as
    // the text.
    std::vector<uint8_t> Bytes() { return SectionBytes(*document.GetRoot()); }

    LiveObjectCheck leaks;
    CKavBaseDocument document;
    CQVRefPtr<CKavSection> section;
};

TEST_F(TextNoteTest, NothingIsRecordedOutsideAGroup)
{
    Note().ReplaceRange(L"Bye", 3, 0, 5);
    Note().SetCharStyleAt(0, kTextBold);
    EXPECT_EQ(History().GetOpenGroup(), nullptr);
    EXPECT_EQ(History().GetGroupCount(), 0);
    // A note of a section outside any document has no history at all.
    CQVRefPtr<CKavSection> loose(new CKavSection(nullptr, L"loose"));
    // Without a history there is nowhere to record, and the hook reports that by answering false.
    EXPECT_FALSE(loose->GetNote()->OnReplaceText(0, 0, 1));
    loose->Detach();
}

TEST_F(TextNoteTest, EachHookRecordsItsKindWithTheOldValue)
{
    struct Case {
        const char* name;
        std::function<void(CKavTextNote&)> change;
        KavCommandKind kind;
        // The size 10, font 0 and left alignment are the values of a new run, as the fixture sets
        // just length and style.
        int32_t oldValue;  // read from the command by kind
    } cases[] = {
        {"style", [](CKavTextNote& n) { n.SetCharStyleAt(0, kTextBold); }, KavCommandKind::SetCharStyle, kTextItalic},
        {"size", [](CKavTextNote& n) { n.SetCharSizeAt(0, 30); }, KavCommandKind::SetCharSize, 10},
        {"font", [](CKavTextNote& n) { n.SetCharFontAt(0, 3); }, KavCommandKind::SetCharFont, 0},
        {"alignment", [](CKavTextNote& n) { n.SetParaAlignAt(0, kAlignRight); }, KavCommandKind::SetParaAlign, kAlignLeft},
        {"run length", [](CKavTextNote& n) { n.SetCharRunLength(0, 4); }, KavCommandKind::SetCharRunLength, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        History().BeginGroup();
        c.change(Note());
        ASSERT_EQ(History().GetOpenGroup()->GetCount(), 1);
        CKavCommand* command = Recorded(0);
        EXPECT_EQ(command->GetKind(), c.kind);
        EXPECT_EQ(command->GetSection(), section.Get());
        // Stays at -1 if the command is of neither class below, which then fails the comparison.
        int32_t value = -1;
        if (auto* b = dynamic_cast<CCmdIntByteData*>(command))
            value = b->GetValue();
        else if (auto* i = dynamic_cast<CCmdIntIntData*>(command))
            value = i->GetValue();
        EXPECT_EQ(value, c.oldValue);
        History().CommitGroup(kIdsChangeTextNoteProperties, nullptr);
        // Undoing puts the old value back, so the next case starts from the fixture's formatting
        // again.
        document.GetCommander().Undo();
    }
}

TEST_F(TextNoteTest, TypingRecordsTheReplacedTextAndUndoRestoresIt)
{
    const auto before = Bytes();
    History().BeginGroup();
    Note().ReplaceRange(L"abc", 3, 5, 5);
    // The replacement is read as the last command in the group, because a text change may record
    // other commands before it.
    auto* replace = dynamic_cast<CCmdReplaceText*>(Recorded(History().GetOpenGroup()->GetCount() - 1));
    ASSERT_NE(replace, nullptr);
    // The command holds the way back: three characters were inserted at 5, so undoing replaces 5
    // to 8 with nothing.
    EXPECT_EQ(replace->GetText(), L"");
    EXPECT_EQ(replace->GetStart(), 5);
    EXPECT_EQ(replace->GetEnd(), 8);
    ASSERT_TRUE(History().CommitGroup(kIdsEditTextNote, nullptr));
    const auto after = Bytes();
    EXPECT_EQ(NoteText(*section), L"Helloabc world");
    document.GetCommander().Undo();
    EXPECT_EQ(NoteText(*section), L"Hello world");
    // Equal bytes mean that the run lengths came back too, not just the text.
    EXPECT_EQ(Bytes(), before);
    document.GetCommander().Redo();
    EXPECT_EQ(Bytes(), after);
}

// Notes the selections that undo and redo ask the note editor for.
class SelectionLog : public CKavBaseDocument {
public:
    void OnNoteSelection(CQVRefPtr<CKavSection>, int start, int end) override { selections.emplace_back(start, end); }
    std::vector<std::pair<int, int>> selections;
};

TEST(NoteSelection, UndoAndRedoOfTypingAskForTheCaretAndTheMarkerIsRepeated)
{
    LiveObjectCheck leaks;
    SelectionLog document;
    auto section = AddChild(document.GetRoot(), L"s");
    CKavTextNote& note = *section->GetNote();
    note.SetText(L"Hello world", -1);
    KavUndoHistory& history = document.GetUndoHistory();
    CKavCommander& commander = document.GetCommander();
    using Selections = std::vector<std::pair<int, int>>;

    history.BeginGroup();
    note.ReplaceRange(L"abc", 3, 5, 5);
    ASSERT_TRUE(history.CommitGroup(kIdsEditTextNote, nullptr));
    commander.Undo();
    EXPECT_EQ(document.selections, (Selections{{5, 5}}));  // nothing selected, caret where the text was
    commander.Redo();
    // Redo puts the caret behind the text it inserts again, at 5 + 3 = 8.
    EXPECT_EQ(document.selections, (Selections{{5, 5}, {8, 8}}));

    // A formatting step ends with a selection marker, handed over on every undo and redo.
    document.selections.clear();
    history.BeginGroup();
    note.SetCharStyleAt(0, kTextBold);
    // Replaces "Hel" with "XY". Undo therefore brings back three characters and asks for 0 to 3,
    // while redo asks for 0 to 2.
    note.ReplaceRange(L"XY", 2, 0, 3);
    CCmdIntIntData marker(KavCommandKind::TextSelection, section, 0, 2);
    // Applied while the group is open, so the marker becomes the last command of the step.
    commander.ApplyCommand(marker);
    ASSERT_TRUE(history.CommitGroup(kIdsChangeTextNoteProperties, nullptr));
    // Clears the log once more, so that it holds just what the undo and redo calls below ask for:
    // two selections per call, six in all.
    document.selections.clear();
    commander.Undo();
    commander.Redo();
    commander.Undo();
    // Each time the marker comes first (it is applied last to first), then the replacement's own range.
    EXPECT_EQ(document.selections, (Selections{{0, 2}, {0, 3}, {0, 2}, {0, 2}, {0, 2}, {0, 3}}));
    EXPECT_EQ(NoteText(*section), L"Helloabc world");
}

TEST_F(TextNoteTest, ARemovedRunMovesIntoTheCommandAndComesBackItself)
{
    auto second = std::make_unique<TextCharFormat>();
    // An empty run leaves the text fully covered by the first run, so it can be removed without
    // touching another length.
    second->length = 0;
    TextCharFormat* raw = second.get();
    // Added before the group opens, so the removal is the first command recorded.
    Note().AppendCharRun(std::move(second));
    History().BeginGroup();
    Note().RemoveCharRun(1);
    auto* insert = dynamic_cast<CCmdInsertCharacter*>(Recorded(0));
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->GetRun(), raw);  // handed over, not freed
    ASSERT_TRUE(History().CommitGroup(kIdsEditTextNote, nullptr));
    document.GetCommander().Undo();
    ASSERT_EQ(Note().GetCharRunCount(), 2);
    // The same address shows that the run itself went from the note to the command and back, with
    // no copy made.
    EXPECT_EQ(Note().GetCharRun(1), raw);
}

TEST_F(TextNoteTest, ARunInsertedAtTheEndIsRecordedSoUndoRemovesIt)
{
    const auto before = Bytes();
    History().BeginGroup();
    Note().AppendCharRun(std::make_unique<TextCharFormat>());
    ASSERT_EQ(History().GetOpenGroup()->GetCount(), 1);
    auto* remove = dynamic_cast<CCmdIntData*>(Recorded(0));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->GetKind(), KavCommandKind::RemoveCharRun);
    // The fixture has one run, so the appended one is at index 1, and removing that index is what
    // takes the step back.
    EXPECT_EQ(remove->GetIndex(), 1);
    ASSERT_TRUE(History().CommitGroup(kIdsEditTextNote, nullptr));
    document.GetCommander().Undo();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(TextNoteTest, UnrecordedFieldsAndFrameColourRestoreNothing)
{
    History().BeginGroup();
    // With no run at index 5 nothing changes, so there is no old value to record.
    Note().SetCharStyleAt(5, kTextBold);  // no such run
    TextParaFormatChange spacing;
    spacing.start = 0;
    spacing.end = 11;
    // A change of line spacing adds no command, so undo cannot bring the old spacing back.
    spacing.mask = kParaMaskLineSpacing;
    spacing.lineSpacing = 12;
    Note().ApplyParaFormat(spacing);
    EXPECT_TRUE(History().GetOpenGroup()->IsEmpty());
    // The frame colour is recorded, but applying kind 35 does nothing.
    Note().OnFrameColorChange();
    ASSERT_EQ(History().GetOpenGroup()->GetCount(), 1);
    EXPECT_EQ(Recorded(0)->GetKind(), KavCommandKind::SetFrameColor);
    // False tells the caller that the command changed nothing.
    EXPECT_FALSE(document.GetCommander().ApplyCommand(*Recorded(0)));
    History().CommitGroup(0, nullptr);
}

}  // namespace
