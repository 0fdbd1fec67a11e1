// The commander's moves within the section tree: which notifications each
// move, undo and redo sends, the undo step it records, and its refusals.

#include "SectionCommandFixture.h"

#include "document/model/StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::wstring>;

// These tests check moves by outline text, so a row reads as the tree before and after. Build
// clears the log first, and the table tests make a fresh document per row, because they look at
// the first group of the history.
class SectionMoveTest : public SectionCommandFixture {};

enum class Move { Left, Right, Up, Down };

// One move on an outline. A refused move has null for both the outline after it and the step name.
struct MoveCase {
    const char* name;
    Move move;
    const wchar_t* before;
    const wchar_t* moved;
    const wchar_t* after;  // null: refused
    const wchar_t* stepName;
};

// Left puts a section right after its former parent, and right makes it the last child of the
// sibling before it: B goes behind A2 in A(A1,A2,B(B1)). Up and down swap places with one
// neighbour. Children travel along, and a move with no parent or sibling to go to is refused.
const MoveCase kMoveCases[] = {
    {"left out of a parent", Move::Left, L"A(A1,A2),B(B1),C", L"A1", L"A(A2),A1,B(B1),C", L"Move Section Left"},
    {"left of an only child", Move::Left, L"A(A1),B", L"A1", L"A,A1,B", L"Move Section Left"},
    {"left of a child of the root", Move::Left, L"A(A1),B", L"B", nullptr, nullptr},
    {"right under a sibling with children", Move::Right, L"A(A1,A2),B(B1),C", L"B", L"A(A1,A2,B(B1)),C",
     L"Move Section Right"},
    {"right under a sibling without children", Move::Right, L"A,B,C", L"B", L"A(B),C", L"Move Section Right"},
    {"right of a first child", Move::Right, L"A,B,C", L"A", nullptr, nullptr},
    {"up past the second", Move::Up, L"A(A1,A2),B(B1),C", L"C", L"A(A1,A2),C,B(B1)", L"Move Section Up"},
    {"up to the first place", Move::Up, L"A(A1,A2),B(B1),C", L"B", L"B(B1),A(A1,A2),C", L"Move Section Up"},
    {"up of a first child", Move::Up, L"A(A1,A2),B", L"A1", nullptr, nullptr},
    {"down past the next", Move::Down, L"A(A1,A2),B(B1),C", L"A", L"B(B1),A(A1,A2),C", L"Move Section Down"},
    {"down inside a parent", Move::Down, L"A(A1,A2,A3),B", L"A1", L"A(A2,A1,A3),B", L"Move Section Down"},
    {"down of a last child", Move::Down, L"A(A1,A2),B", L"A2", nullptr, nullptr},
    {"down of the last child of the root", Move::Down, L"A,B", L"B", nullptr, nullptr},
};

// Turns the table's value into the commander call, so that one test body serves all four
// directions.
CQVRefPtr<CKavSection> Apply(CKavCommander& commander, Move move, CQVRefPtr<CKavSection> section)
{
    switch (move) {
    case Move::Left:
        return commander.MoveSectionLeft(section);
    case Move::Right:
        return commander.MoveSectionRight(section);
    case Move::Up:
        return commander.MoveSectionUp(section);
    case Move::Down:
        return commander.MoveSectionDown(section);
    }
    // The switch covers every enumerator, so this is reached only by a value outside the enum.
    return nullptr;
}

TEST_F(SectionMoveTest, MovesNotifyRecordAndUndo)
{
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        LoggingDocument local;
        CQVRefPtr<CKavSection> localRoot = local.GetRoot();
        BuildOutline(local.GetCommander(), localRoot, c.before);
        local.TakeLog();
        KavUndoHistory& history = local.GetUndoHistory();
        const std::wstring title = c.moved;
        CQVRefPtr<CKavSection> moved = FindTitled(localRoot, title);

        CQVRefPtr<CKavSection> result = Apply(local.GetCommander(), c.move, moved);

        // A refusal must leave no trace: no notification, not even a Moving without its Moved, and
        // no group in the history.
        if (!c.after) {
            EXPECT_EQ(nullptr, result);
            EXPECT_EQ(c.before, Outline(*localRoot));
            EXPECT_EQ(Log{}, local.TakeLog());
            EXPECT_EQ(0, history.GetGroupCount());
            continue;
        }
        EXPECT_EQ(moved, result);
        EXPECT_EQ(c.after, Outline(*localRoot));
        // Moving comes before the change and Moved after it. Undo and redo send this same pair,
        // and only the operation itself adds a Refresh, so the pair is kept apart for the later
        // checks.
        const Log moveLog = {L"Moving(" + title + L")", L"Moved(" + title + L")"};
        Log withRefresh = moveLog;
        withRefresh.push_back(L"Refresh");
        EXPECT_EQ(withRefresh, local.TakeLog());
        ASSERT_EQ(1, history.GetGroupCount());
        EXPECT_EQ(c.stepName, KavLoadString(static_cast<UINT>(history.GetGroup(0)->GetName())));

        local.GetCommander().Undo();
        EXPECT_EQ(c.before, Outline(*localRoot));
        EXPECT_EQ(moveLog, local.TakeLog());
        local.GetCommander().Redo();
        EXPECT_EQ(c.after, Outline(*localRoot));
        EXPECT_EQ(moveLog, local.TakeLog());
        // After redo the section held since before the move and the one found by its title must
        // agree on their parent.
        EXPECT_EQ(moved->GetParentSection().Get(), FindTitled(localRoot, title)->GetParentSection().Get());
    }
}

// Null goes through the same four calls as the root, so each of them has to test its argument
// before asking for a parent or sibling.
TEST_F(SectionMoveTest, NullAndRootAreNeverMoved)
{
    Build(L"A,B");
    for (Move move : {Move::Left, Move::Right, Move::Up, Move::Down}) {
        EXPECT_EQ(nullptr, Apply(commander, move, nullptr));
        EXPECT_EQ(nullptr, Apply(commander, move, root));
    }
    EXPECT_EQ(Log{}, document.TakeLog());
    EXPECT_EQ(0, History().GetGroupCount());
}

// Two moves of the same section stay two steps and are not merged. The first Undo takes A back by
// one place, from B,C,A,D to B,A,C,D, and the second empties the undo side of the history.
TEST_F(SectionMoveTest, TwoMovesDownUndoneTwiceRestoreTheOrder)
{
    Build(L"A,B,C,D");
    CQVRefPtr<CKavSection> a = Find(L"A");
    commander.MoveSectionDown(a);
    commander.MoveSectionDown(a);
    EXPECT_EQ(L"B,C,A,D", Tree());
    commander.Undo();
    EXPECT_EQ(L"B,A,C,D", Tree());
    commander.Undo();
    EXPECT_EQ(L"A,B,C,D", Tree());
    EXPECT_FALSE(History().CanUndo());
}

// A question to CanMoveSection with its answer. The flag is passed by reference and may be
// rewritten, so its value afterwards is part of the result.
struct CanMoveCase {
    const wchar_t* moved;   // null: none; L"" the root
    const wchar_t* target;  // the same
    bool asChild;
    bool allowed;
    bool asChildAfter;
};

// A section may not go beside or into itself or anything below it, so A is refused on A, A1 and
// A11. Its own parent is a valid target: A1 dropped on A lands right after A. Refused rows keep
// the flag as it was given.
const CanMoveCase kCanMoveCases[] = {
    {L"C", L"A", false, true, false},
    {L"C", L"A", true, true, true},
    {L"A1", L"A", false, true, false},
    {L"C", L"", false, true, true},   // nothing stands beside the root
    {L"C", L"", true, true, true},
    {L"A", L"A", false, false, false},
    {L"A", L"A1", false, false, false},
    {L"A", L"A11", true, false, true},
    {L"", L"A", false, false, false},
    {nullptr, L"A", false, false, false},
    {L"A", nullptr, false, false, false},
};

TEST_F(SectionMoveTest, CanMoveSectionRefusesTheSubtreeAndTheRoot)
{
    Build(L"A(A1(A11),A2),B(B1),C");
    // Keeps null apart from the empty string: null means no section at all, L"" means the root.
    const auto pick = [this](const wchar_t* title) -> CQVRefPtr<CKavSection> {
        if (!title)
            return nullptr;
        return *title ? Find(title) : root;
    };
    for (const CanMoveCase& c : kCanMoveCases) {
        SCOPED_TRACE(::testing::Message() << (c.moved ? "moved" : "null") << " onto " << (c.target ? "target" : "null")
                                          << " asChild " << c.asChild);
        // A copy is passed because the call may change it, and the table is constant.
        bool asChild = c.asChild;
        EXPECT_EQ(c.allowed, commander.CanMoveSection(pick(c.moved), pick(c.target), asChild));
        EXPECT_EQ(c.asChildAfter, asChild);
        if (!c.allowed) {
            // MoveSection has to refuse by itself whatever CanMoveSection refuses, since a caller
            // may skip the question. The tree and log checks after the loop cover these calls as
            // well.
            EXPECT_EQ(nullptr, commander.MoveSection(pick(c.moved), pick(c.target), c.asChild));
        }
    }
    EXPECT_EQ(L"A(A1(A11),A2),B(B1),C", Tree());
    EXPECT_EQ(Log{}, document.TakeLog());
    EXPECT_EQ(0, History().GetGroupCount());
}

// A move onto a target in A(A1,A2),B(B1),C, either behind it or into it, and the outline that must
// result.
struct DropCase {
    const wchar_t* moved;
    const wchar_t* target;  // L"" the root
    bool asChild;
    const wchar_t* after;
};

// As a child the section goes in front of the target's children, so C into A gives A(C,A1,A2).
// Otherwise it goes right behind the target, even under another parent, as A1 behind B1. B1 onto
// the root asks for a place beside it and becomes its first child instead.
const DropCase kDropCases[] = {
    {L"C", L"A", false, L"A(A1,A2),C,B(B1)"},
    {L"C", L"A", true, L"A(C,A1,A2),B(B1)"},
    {L"A1", L"B1", false, L"A(A2),B(B1,A1),C"},
    {L"B1", L"", false, L"B1,A(A1,A2),B,C"},
    {L"A", L"B", true, L"B(A(A1,A2),B1),C"},
};

TEST_F(SectionMoveTest, MoveSectionPlacesAfterOrAsFirstChild)
{
    for (const DropCase& c : kDropCases) {
        SCOPED_TRACE(::testing::Message() << "case moving to " << (*c.target ? "target" : "root") << " asChild "
                                          << c.asChild);
        LoggingDocument local;
        CQVRefPtr<CKavSection> localRoot = local.GetRoot();
        const std::wstring before = L"A(A1,A2),B(B1),C";
        BuildOutline(local.GetCommander(), localRoot, before);
        local.TakeLog();
        CQVRefPtr<CKavSection> moved = FindTitled(localRoot, c.moved);
        CQVRefPtr<CKavSection> target = *c.target ? FindTitled(localRoot, c.target) : localRoot;

        // The target is returned here, whereas the four directional moves return the moved
        // section.
        EXPECT_EQ(target, local.GetCommander().MoveSection(moved, target, c.asChild));
        EXPECT_EQ(c.after, Outline(*localRoot));
        const std::wstring title = c.moved;
        EXPECT_EQ((Log{L"Moving(" + title + L")", L"Moved(" + title + L")", L"Refresh"}), local.TakeLog());
        ASSERT_EQ(1, local.GetUndoHistory().GetGroupCount());
        EXPECT_EQ(L"Move Section", KavLoadString(static_cast<UINT>(local.GetUndoHistory().GetGroup(0)->GetName())));
        local.GetCommander().Undo();
        EXPECT_EQ(before, Outline(*localRoot));
    }
}

// The menu text wraps the step name in a mnemonic and a shortcut behind a tab, while the name in
// the history stays plain.
TEST_F(SectionMoveTest, UndoTextNamesTheMove)
{
    Build(L"A,B");
    commander.MoveSectionUp(Find(L"B"));
    std::wstring text;
    History().GetUndoText(text);
    EXPECT_EQ(L"&Undo Move Section Up\tCtrl+Z", text);
    EXPECT_EQ(L"Move Section Up", NewestStepName());
}

}  // namespace
