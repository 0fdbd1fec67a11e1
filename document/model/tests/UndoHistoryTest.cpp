// The undo history's groups, limits and menu texts.

#include "ModelFixtures.h"

#include "document/model/Commands.h"
#include "document/model/UndoHistory.h"

namespace {

// A committed step holding one title command for section.
void CommitStep(KavUndoHistory& history, const CQVRefPtr<CKavSection>& section, int32_t name)
{
    history.BeginGroup();
    // The step's number doubles as its title, so StepTitle can later tell which step sits at an
    // index.
    history.AddCommand(std::make_unique<CCmdEditSectionName>(KavCommandKind::SetSectionTitle, section,
                                                             std::to_wstring(name), false));
    // A failed ASSERT leaves only this helper, not the test that called it, and needs the void
    // return type.
    ASSERT_TRUE(history.CommitGroup(name, nullptr));
}

std::wstring StepTitle(const KavUndoGroup& group)
{
    // The cast is unchecked: the group's first command must be a title command, as CommitStep
    // makes it.
    return static_cast<CCmdEditSectionName*>(group.GetCommand(0))->GetTitle();
}

class UndoHistoryTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the section is detached while the fixture still
    // holds it.
    void TearDown() override { section->Detach(); }

    // Declared first and so destroyed last, after history and section have given up their
    // references.
    LiveObjectCheck leaks;
    CQVRefPtr<CKavSection> section{new CKavSection(nullptr, L"s")};
    KavUndoHistory history;
};

TEST_F(UndoHistoryTest, ThirtyOneCommitsLeaveThirty)
{
    // One commit above the limit: step 1 falls out, so index 0 holds step 2 and index 29 holds
    // step 31.
    for (int step = 1; step <= 31; ++step)
        CommitStep(history, section, step);
    EXPECT_EQ(history.GetGroupCount(), 30);
    EXPECT_EQ(history.GetCurrentIndex(), 29);
    EXPECT_EQ(StepTitle(*history.GetGroup(0)), L"2");  // the first step is gone
    EXPECT_EQ(StepTitle(*history.GetGroup(29)), L"31");
}

TEST_F(UndoHistoryTest, ANewStepCutsTheRedoTail)
{
    struct Case {
        const char* name;
        int undone;
        int groupsAfter;
    } cases[] = {
        {"nineteen undone of thirty", 19, 12},
        {"everything undone", 30, 1},
        {"nothing undone at the limit", 0, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's history, so each starts by emptying it.
        history.Clear();
        for (int step = 1; step <= 30; ++step)
            CommitStep(history, section, step);
        for (int i = 0; i < c.undone; ++i)
            history.TakeUndoGroup();
        CommitStep(history, section, 99);
        EXPECT_EQ(history.GetGroupCount(), c.groupsAfter);
        EXPECT_EQ(history.GetCurrentIndex(), c.groupsAfter - 1);
        EXPECT_EQ(StepTitle(*history.GetGroup(c.groupsAfter - 1)), L"99");
        // The step just below the new one must be the last that was not undone: "11" after 19
        // undos, "30" after none. With a single group there is no such step.
        if (c.groupsAfter > 1) {
            EXPECT_EQ(StepTitle(*history.GetGroup(c.groupsAfter - 2)), std::to_wstring(30 - c.undone));
        }
        EXPECT_FALSE(history.CanRedo());
    }
}

TEST_F(UndoHistoryTest, EmptyGroupsAreDroppedAndKeepTheRedoSteps)
{
    EXPECT_FALSE(history.CommitGroup(kIdsAddSection, nullptr));  // nothing open
    CommitStep(history, section, kIdsAddSection);
    CommitStep(history, section, kIdsRemoveSection);
    history.TakeUndoGroup();
    history.BeginGroup();
    EXPECT_FALSE(history.CommitGroup(kIdsEditSectionName, nullptr));
    // The refused commit still closes the group.
    EXPECT_FALSE(history.IsRecording());
    // The undone second step is still there: only a commit that adds a group cuts the redo tail.
    EXPECT_EQ(history.GetGroupCount(), 2);
    EXPECT_TRUE(history.CanRedo());
}

TEST_F(UndoHistoryTest, ASecondBeginAbandonsTheOpenGroup)
{
    history.BeginGroup();
    history.AddCommand(std::make_unique<CCmdStringData>(KavCommandKind::SetSectionTemplateName, section, L"a"));
    history.BeginGroup();
    // The command added before the second BeginGroup went away with the first group, so the commit
    // below finds nothing to keep.
    EXPECT_TRUE(history.GetOpenGroup()->IsEmpty());
    EXPECT_FALSE(history.CommitGroup(kIdsSetTemplate, nullptr));
    EXPECT_EQ(history.GetGroupCount(), 0);
}

TEST_F(UndoHistoryTest, MenuTextsComeFromTheStringTable)
{
    // After one undo of two steps the undo text names the first and the redo text the second. Name
    // 0 gives an empty name, yet the step can still be undone.
    struct Case {
        const char* name;
        std::vector<int32_t> steps;
        int undone;
        const wchar_t* undo;
        const wchar_t* redo;
    } cases[] = {
        {"new history", {}, 0, L"Can't Undo", L"Can't Redo"},
        {"after adding a section", {kIdsAddSection}, 0, L"&Undo Add Section\tCtrl+Z", L"Can't Redo"},
        {"after an undo", {kIdsAddSection, kIdsRemoveSection}, 1, L"&Undo Add Section\tCtrl+Z",
         L"&Redo Remove Section\tCtrl+Y"},
        {"a step without a name", {0}, 0, L"&Undo \tCtrl+Z", L"Can't Redo"},
        {"everything undone", {kIdsEditTextNote}, 1, L"Can't Undo", L"&Redo Edit Text Note\tCtrl+Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        history.Clear();
        for (int32_t name : c.steps)
            CommitStep(history, section, name);
        for (int i = 0; i < c.undone; ++i)
            history.TakeUndoGroup();
        std::wstring text;
        history.GetUndoText(text);
        EXPECT_EQ(text, c.undo);
        // The string still holds the undo text, so this also checks that the call replaces its
        // contents instead of appending.
        history.GetRedoText(text);
        EXPECT_EQ(text, c.redo);
    }
}

}  // namespace
