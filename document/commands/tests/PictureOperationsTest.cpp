// The commander's picture operations: placement, undo and redo, step names
// and the cases that record nothing.

#include "LoggingDocument.h"
#include "ModelFixtures.h"

#include "document/model/Commands.h"

namespace {

// Provides two sibling sections and a document that logs its notifications. Pictures are told
// apart by their descriptions, which carry their original index.
class PictureOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        section = AddChild(document.GetRoot(), L"s");
        other = AddChild(document.GetRoot(), L"other");
    }
    // Pictures named "0", "1", ... in section.
    void Fill(const CQVRefPtr<CKavSection>& into, int count, const std::wstring& prefix = L"")
    {
        for (int i = 0; i < count; ++i)
            AddPicture(paths, into, L"C:\\" + prefix + std::to_wstring(i) + L".jpg", prefix + std::to_wstring(i));
    }
    // New pictures not yet in any section, named prefix + i.
    CKavCommander::PictureList Loose(int count, const std::wstring& prefix)
    {
        // The pictures are constructed with the section but not put into its list. Until they are
        // inserted, the returned handles are what keeps them alive.
        CKavCommander::PictureList pictures;
        for (int i = 0; i < count; ++i) {
            pictures.push_back(new CKavPicture(section));
            pictures.back()->SetDescription(prefix + std::to_wstring(i));
        }
        return pictures;
    }
    CKavCommander& Commander() { return document.GetCommander(); }
    KavUndoHistory& History() { return document.GetUndoHistory(); }
    // Meant for use straight after an operation, when the current index points at the step just
    // recorded. After an undo it would name the step before, or none at all.
    int32_t LastStepName() { return History().GetGroup(History().GetCurrentIndex())->GetName(); }
    std::vector<std::wstring> Names(const CQVRefPtr<CKavSection>& s) { return PictureDescriptions(*s); }
    int32_t Angle(int i) { return section->GetPictures()[static_cast<size_t>(i)]->GetAngle(); }

    // Declared before the document and the section handles so that it is destroyed after them.
    LiveObjectCheck leaks;
    FakeImagePaths paths;
    LoggingDocument document;
    CQVRefPtr<CKavSection> section;
    CQVRefPtr<CKavSection> other;
};

using NameList = std::vector<std::wstring>;

TEST_F(PictureOperations, InsertAtAPositionUndoesAndRedoesExactly)
{
    Fill(section, 2, L"old");
    ASSERT_TRUE(Commander().InsertPictures(section, Loose(3, L"new"), 1, true));
    const NameList inserted = {L"old0", L"new0", L"new1", L"new2", L"old1"};
    // Position 1 counts in the list before the insertion: old0 stays in front, the three new
    // pictures take 1 to 3, and old1 moves to 4.
    EXPECT_EQ(Names(section), inserted);
    EXPECT_EQ(LastStepName(), kIdsAddImages);
    EXPECT_EQ(document.refreshes, 1);
    for (const auto& picture : section->GetPictures())
        EXPECT_EQ(picture->GetParent().Get(), section.Get());

    Commander().Undo();
    EXPECT_EQ(Names(section), (NameList{L"old0", L"old1"}));
    Commander().Redo();
    EXPECT_EQ(Names(section), inserted);
    // The way back is again a removal at exactly those positions.
    auto* removal = dynamic_cast<CCmdRemovePictures*>(History().GetGroup(0)->GetCommand(0));
    // Redo replaces the recorded step with a fresh inverse. Its positions follow from the start at
    // 1 and the count of 3.
    ASSERT_NE(removal, nullptr);
    EXPECT_EQ(removal->GetPositions(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(PictureOperations, InsertAtMinusOneAppendsAndUndoRemovesByCount)
{
    Fill(section, 2, L"old");
    ASSERT_TRUE(Commander().InsertPictures(section, Loose(2, L"new"), -1, true));
    EXPECT_EQ(Names(section), (NameList{L"old0", L"old1", L"new0", L"new1"}));
    auto* removal = dynamic_cast<CCmdRemovePictures*>(History().GetGroup(0)->GetCommand(0));
    ASSERT_NE(removal, nullptr);
    // An append is recorded as a bare count with no positions, so undo takes two pictures from the
    // end. This form and the one with positions exclude each other, and code reading the command
    // has to handle both.
    EXPECT_EQ(removal->GetCount(), 2);
    EXPECT_TRUE(removal->GetPositions().empty());
    Commander().Undo();
    EXPECT_EQ(Names(section), (NameList{L"old0", L"old1"}));
}

TEST_F(PictureOperations, InsertWithoutUndoAppendsSilently)
{
    Fill(section, 1, L"old");
    // Without undo the requested position 0 is ignored: the new pictures land behind old0, and
    // neither a step nor a refresh follows.
    ASSERT_TRUE(Commander().InsertPictures(section, Loose(2, L"new"), 0, false));
    EXPECT_EQ(Names(section), (NameList{L"old0", L"new0", L"new1"}));
    EXPECT_EQ(History().GetGroupCount(), 0);
    EXPECT_EQ(document.refreshes, 0);
    // Refusals: no section, and nothing to insert as an undo step.
    EXPECT_FALSE(Commander().InsertPictures(nullptr, Loose(1, L"x"), -1, true));
    EXPECT_FALSE(Commander().InsertPictures(section, {}, -1, true));
    EXPECT_EQ(History().GetGroupCount(), 0);
}

TEST_F(PictureOperations, RemoveDetachesAndUndoRestoresTheOrder)
{
    Fill(section, 4);
    // A copy of the list, whose handles keep the removed pictures alive. It also lets the check
    // after undo compare the very same objects, not just their names.
    const CKavSection::PictureList before = section->GetPictures();
    ASSERT_TRUE(Commander().RemovePictures(section, {0, 2}));
    EXPECT_EQ(Names(section), (NameList{L"1", L"3"}));
    // Removal must clear the parent as well as the list entry, and undo has to set it again.
    EXPECT_FALSE(before[0]->GetParent());
    EXPECT_FALSE(before[2]->GetParent());
    EXPECT_EQ(LastStepName(), kIdsRemoveImages);

    Commander().Undo();
    EXPECT_EQ(section->GetPictures(), before);
    for (const auto& picture : before)
        EXPECT_EQ(picture->GetParent().Get(), section.Get());
    Commander().Redo();
    EXPECT_EQ(Names(section), (NameList{L"1", L"3"}));
}

TEST_F(PictureOperations, RemoveRefusesPositionsOutsideTheList)
{
    Fill(section, 2);
    // With two pictures the valid positions are 0 and 1. The mixed list {0, 5} matters most: one
    // bad position refuses the whole call, so picture 0 must stay too.
    for (const auto& positions : {std::vector<int32_t>{2}, {-1}, {0, 5}, {}}) {
        EXPECT_FALSE(Commander().RemovePictures(section, positions));
    }
    EXPECT_FALSE(Commander().RemovePictures(nullptr, {0}));
    EXPECT_EQ(Names(section), (NameList{L"0", L"1"}));
    EXPECT_EQ(History().GetGroupCount(), 0);
}

TEST_F(PictureOperations, MoveWithinASectionLandsBeforeThePictureAtTheInsertPosition)
{
    // The insert position counts in the list before the move. For {1, 3} to 3, the unmoved
    // pictures are 0, 2 and 4; two of them lie before position 3, so the moved ones go in after 0
    // and 2, giving 0, 2, 1, 3, 4. Both -1 and a position past the end append.
    struct Case {
        std::vector<int32_t> positions;
        int32_t insertPosition;
        NameList expected;
    } cases[] = {
        {{0, 1}, 4, {L"2", L"3", L"0", L"1", L"4"}},
        {{3, 4}, 0, {L"3", L"4", L"0", L"1", L"2"}},
        {{1}, -1, {L"0", L"2", L"3", L"4", L"1"}},
        {{2}, 99, {L"0", L"1", L"3", L"4", L"2"}},
        {{1, 3}, 3, {L"0", L"2", L"1", L"3", L"4"}},
        // The picture before the insert position is itself moved: the pictures stay where they were.
        {{0, 1}, 2, {L"0", L"1", L"2", L"3", L"4"}},
        {{2, 3}, 4, {L"0", L"1", L"2", L"3", L"4"}},
    };
    // The names equal the starting positions, so each expected list reads directly as a
    // permutation.
    Fill(section, 5);
    const NameList start = Names(section);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.positions) + " to " + std::to_string(c.insertPosition));
        ASSERT_TRUE(Commander().MovePictures(section, section, c.positions, c.insertPosition));
        EXPECT_EQ(Names(section), c.expected);
        // Even a move that leaves the order unchanged is recorded as a step, so callers cannot
        // take a true result as a sign that something moved.
        EXPECT_EQ(LastStepName(), kIdsMoveImages);
        Commander().Undo();
        EXPECT_EQ(Names(section), start);
        Commander().Redo();
        EXPECT_EQ(Names(section), c.expected);
        // Each case counts its positions from the original order, so it has to end undone.
        Commander().Undo();
    }
}

TEST_F(PictureOperations, MoveToAnotherSectionAppendsAndUndoPutsEachBack)
{
    Fill(section, 4);
    Fill(other, 1, L"o");
    // The target comes first and the source second; the positions refer to the source.
    ASSERT_TRUE(Commander().MovePictures(other, section, {0, 2}, -1));
    EXPECT_EQ(Names(section), (NameList{L"1", L"3"}));
    EXPECT_EQ(Names(other), (NameList{L"o0", L"0", L"2"}));
    // These are positions in the target: one picture was there already, so the two moved ones sit
    // at 1 and 2.
    EXPECT_EQ(document.selectedPictures, (std::vector<int32_t>{1, 2}));
    for (const auto& picture : other->GetPictures())
        EXPECT_EQ(picture->GetParent().Get(), other.Get());

    Commander().Undo();
    // The two pictures came from separate places, so undo has to return each to its own old
    // position; putting them back as one block would give a wrong order.
    EXPECT_EQ(Names(section), (NameList{L"0", L"1", L"2", L"3"}));
    EXPECT_EQ(Names(other), (NameList{L"o0"}));
    for (const auto& picture : section->GetPictures())
        EXPECT_EQ(picture->GetParent().Get(), section.Get());
    Commander().Redo();
    EXPECT_EQ(Names(other), (NameList{L"o0", L"0", L"2"}));
}

TEST_F(PictureOperations, MoveRefusesWhatItCannotMove)
{
    Fill(section, 2);
    EXPECT_FALSE(Commander().MovePictures(nullptr, section, {0}, -1));
    EXPECT_FALSE(Commander().MovePictures(other, nullptr, {0}, -1));
    EXPECT_FALSE(Commander().MovePictures(other, section, {}, -1));
    // Position 2 is past the end of two pictures, so the valid position 0 is not moved either.
    EXPECT_FALSE(Commander().MovePictures(other, section, {0, 2}, -1));
    EXPECT_EQ(History().GetGroupCount(), 0);

    // A picture that has left the source by the time the command runs: nothing moves, no step.
    KavPictureList gone = {CQVRefPtr<CKavPicture>(new CKavPicture())};
    // The command carries picture handles, not positions, so it can be applied with a picture that
    // is not in the source. Going past MovePictures, with its position check, reaches the
    // command's own check.
    History().BeginGroup();
    CCmdMovePictures command(KavCommandKind::MovePictures, other, section, gone, {});
    EXPECT_FALSE(Commander().ApplyCommand(command));
    // A refused command leaves the group empty, and an empty group does not become a step.
    EXPECT_FALSE(History().CommitGroup(kIdsMoveImages, nullptr));
    EXPECT_EQ(Names(section), (NameList{L"0", L"1"}));
}

TEST_F(PictureOperations, RotationStaysWithinZeroTo359)
{
    Fill(section, 2);
    ASSERT_TRUE(Commander().RotatePicturesLeft(section, {0}));
    // 0 - 90 wraps to 270; a negative angle is never expected.
    EXPECT_EQ(Angle(0), 270);
    EXPECT_EQ(LastStepName(), kIdsRotateImagesLeft);
    Commander().Undo();
    EXPECT_EQ(Angle(0), 0);

    // Four right turns go once round: 90, 180, 270, then 360 becomes 0.
    const int32_t rightTurns[] = {90, 180, 270, 0};
    for (int32_t expected : rightTurns) {
        ASSERT_TRUE(Commander().RotatePicturesRight(section, {0, 1}));
        EXPECT_EQ(Angle(0), expected);
        EXPECT_EQ(Angle(1), expected);
        EXPECT_EQ(LastStepName(), kIdsRotateImagesRight);
    }
    // Undoing a right rotation subtracts 90, from 0 back to 270.
    Commander().Undo();
    EXPECT_EQ(Angle(0), 270);
    Commander().Undo();
    EXPECT_EQ(Angle(0), 180);
    // The two undos went from 0 to 270 and on to 180, so redo adds 90 to reach 270.
    Commander().Redo();
    EXPECT_EQ(Angle(0), 270);
    std::wstring text;
    History().GetUndoText(text);
    // The text names the step that the next undo would take back, here the right turn just redone.
    // A tab separates the label from the shortcut.
    EXPECT_EQ(text, L"&Undo Rotate Images Right\tCtrl+Z");
}

TEST_F(PictureOperations, AnEmptyRotationIsAStepAndNoSectionIsNone)
{
    Fill(section, 1);
    // An empty rotation succeeds and is recorded, unlike the flag setters, where an empty
    // selection adds no step. Callers that want no empty step have to check the selection first.
    EXPECT_TRUE(Commander().RotatePicturesRight(section, {}));
    EXPECT_EQ(History().GetGroupCount(), 1);
    auto* recorded = dynamic_cast<CCmdRotatePictures*>(History().GetGroup(0)->GetCommand(0));
    ASSERT_NE(recorded, nullptr);
    EXPECT_TRUE(recorded->GetPositions().empty());

    EXPECT_FALSE(Commander().RotatePicturesLeft(nullptr, {0}));
    EXPECT_EQ(History().GetGroupCount(), 1);
    EXPECT_EQ(document.refreshes, 2);
}

TEST_F(PictureOperations, FlagSettersRecordTheOldValuesUnderTheirNames)
{
    using Setter = bool (CKavCommander::*)(CQVRefPtr<CKavSection>, const CKavCommander::PositionList&, bool);
    // One table drives the four setters. The read functions return int32_t because some flags are
    // widened from a narrower type while others already hold a number.
    struct Case {
        const char* name;
        Setter setter;
        bool value;
        int32_t stepName;
        int32_t (*read)(const CKavPicture&);
    } cases[] = {
        {"show", &CKavCommander::SetPicturesShowInReport, false, kIdsShowImagesInReport,
         [](const CKavPicture& p) { return int32_t{p.GetShow()}; }},
        {"descriptions", &CKavCommander::SetPicturesUseDescription, true, kIdsInsertImageDescriptions,
         [](const CKavPicture& p) { return p.GetUseDescription(); }},
        {"grayscale", &CKavCommander::SetPicturesGrayscale, true, kIdsConvertImagesToGrayscale,
         [](const CKavPicture& p) { return p.GetGrayscale(); }},
        {"new page", &CKavCommander::SetPicturesNewPage, true, kIdsTurnImagesToNewPage,
         [](const CKavPicture& p) { return int32_t{p.GetNewPage()}; }},
    };
    Fill(section, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old values are read, not assumed, because they may differ between flags. Undo has to
        // bring back exactly these, even where a value is neither 0 nor 1.
        std::vector<int32_t> before;
        for (const auto& picture : section->GetPictures())
            before.push_back(c.read(*picture));
        ASSERT_TRUE((Commander().*c.setter)(section, {0, 2}, c.value));
        EXPECT_EQ(LastStepName(), c.stepName);
        EXPECT_EQ(c.read(*section->GetPictures()[0]), c.value ? 1 : 0);
        // Position 1 is left out of the selection and shows that pictures between the chosen ones
        // are untouched.
        EXPECT_EQ(c.read(*section->GetPictures()[1]), before[1]);
        EXPECT_EQ(c.read(*section->GetPictures()[2]), c.value ? 1 : 0);
        Commander().Undo();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(c.read(*section->GetPictures()[i]), before[i]);

        // An empty selection changes nothing and adds no step.
        const int steps = History().GetGroupCount();
        ASSERT_TRUE((Commander().*c.setter)(section, {}, c.value));
        EXPECT_EQ(History().GetGroupCount(), steps);
    }
    EXPECT_EQ(document.grayscaleChanges, 2);  // the grayscale setting and its undo
    // Three setters other than grayscale, each with one change and one undo, make 3 * 2 = 6. The
    // calls with an empty selection add nothing to the total.
    EXPECT_EQ(document.optionChanges, 6);
}

TEST_F(PictureOperations, DefaultSwitchesKeepWhatTheReportShows)
{
    using Switch = bool (CKavCommander::*)(CQVRefPtr<CKavSection>, const CKavCommander::PositionList&, bool);
    // The settings have three values: 0 is the picture's own off, 1 its own on, and 2 follows the
    // document's option. Switching the default on writes 2; switching it off turns a 2 into the
    // value the document currently gives.
    struct Case {
        const char* name;
        Switch toggle;
        int32_t (*read)(const CKavPicture&);
        void (*write)(CKavPicture&, int32_t);
        void (*setDocumentOption)(CKavDocProperties&, bool);
        int32_t stepName;
    } cases[] = {
        {"descriptions", &CKavCommander::SetPicturesUseDescriptionDefault,
         [](const CKavPicture& p) { return p.GetUseDescription(); },
         [](CKavPicture& p, int32_t v) { p.SetUseDescription(v); },
         [](CKavDocProperties& d, bool v) { d.SetUseDescriptions(v); }, kIdsInsertImageDescriptions},
        {"grayscale", &CKavCommander::SetPicturesGrayscaleDefault,
         [](const CKavPicture& p) { return p.GetGrayscale(); },
         [](CKavPicture& p, int32_t v) { p.SetGrayscale(v); },
         [](CKavDocProperties& d, bool v) { d.SetGrayscale(v); }, kIdsConvertImagesToGrayscale},
    };
    Fill(section, 3);
    for (const auto& c : cases) {
        for (bool documentOption : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (documentOption ? ", document on" : ", document off"));
            c.setDocumentOption(document.GetProperties(), documentOption);
            // Written straight to the pictures, past the commander, so each round starts from 0,
            // 1, 2 without adding steps.
            c.write(*section->GetPictures()[0], 0);
            c.write(*section->GetPictures()[1], 1);
            c.write(*section->GetPictures()[2], 2);

            // Own settings back to following the document; position 7 is dropped.
            ASSERT_TRUE((Commander().*c.toggle)(section, {0, 1, 7}, true));
            EXPECT_EQ(LastStepName(), c.stepName);
            // Pictures 0 and 1 were switched and picture 2 was following already, so all three
            // read 2. The out-of-range position 7 does not refuse the call, unlike in
            // RemovePictures.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(c.read(*section->GetPictures()[static_cast<size_t>(i)]), 2);
            // Brings back 0 and 1, which the switch-off below needs: had they stayed at 2, it
            // would treat them as followers.
            Commander().Undo();
            EXPECT_EQ(c.read(*section->GetPictures()[0]), 0);
            EXPECT_EQ(c.read(*section->GetPictures()[1]), 1);

            // A follower takes the value that the document's option gave it; own settings stay.
            ASSERT_TRUE((Commander().*c.toggle)(section, {0, 1, 2}, false));
            EXPECT_EQ(c.read(*section->GetPictures()[0]), 0);
            EXPECT_EQ(c.read(*section->GetPictures()[1]), 1);
            // With the document's option on, the row 0, 1, 2 becomes 0, 1, 1; with it off, 0, 1,
            // 0. What the report shows stays the same, but later changes to the option no longer
            // reach this picture.
            EXPECT_EQ(c.read(*section->GetPictures()[2]), documentOption ? 1 : 0);
            Commander().Undo();
            EXPECT_EQ(c.read(*section->GetPictures()[2]), 2);
        }
    }
}

TEST_F(PictureOperations, EditPictureTitleChangesOnlyARealChange)
{
    Fill(section, 2);
    // The same text as before counts as no change and returns false, just like a bad index or a
    // missing section. None of these may notify either: the flag list at the end has three
    // entries, for the edit, its undo and its redo.
    EXPECT_FALSE(Commander().EditPictureTitle(section, 0, L"0"));
    EXPECT_FALSE(Commander().EditPictureTitle(section, 2, L"x"));
    EXPECT_FALSE(Commander().EditPictureTitle(section, -1, L"x"));
    EXPECT_FALSE(Commander().EditPictureTitle(nullptr, 0, L"x"));
    EXPECT_EQ(History().GetGroupCount(), 0);

    ASSERT_TRUE(Commander().EditPictureTitle(section, 1, L"Harbour at dawn"));
    EXPECT_EQ(Names(section), (NameList{L"0", L"Harbour at dawn"}));
    EXPECT_EQ(LastStepName(), kIdsEditImageDescription);
    Commander().Undo();
    EXPECT_EQ(Names(section), (NameList{L"0", L"1"}));
    Commander().Redo();
    EXPECT_EQ(Names(section), (NameList{L"0", L"Harbour at dawn"}));
    // The user's own edit reports false, undo and redo report true.
    EXPECT_EQ(document.descriptionFlags, (std::vector<bool>{false, true, true}));
}

}  // namespace
