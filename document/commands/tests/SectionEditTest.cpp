// The commander's other section operations: adding with trimmed titles,
// removing, renaming, expanding and the sections' own templates, each with
// the notifications of the operation, its undo and its redo.

#include "SectionCommandFixture.h"

#include "document/model/Commands.h"
#include "document/model/StringTable.h"
#include "document/model/TemplateManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::wstring>;

// The name groups these tests apart from the move tests, while the document, commander and root
// come from the shared fixture. TakeLog hands over the notifications and empties the log, so every
// expected list holds just what was sent since the previous TakeLog or Build.
class SectionEditTest : public SectionCommandFixture {};

// A title as handed to the commander and the title the new section must end up with.
struct TitleCase {
    const wchar_t* given;
    const wchar_t* title;
};

// Spaces, tabs and line ends are cut at both ends, and the run between two words stays as it is. A
// title of nothing but blanks becomes empty and is accepted. Only a null pointer brings in the
// default title, so null and L"" are different requests.
const TitleCase kTitleCases[] = {
    {L"  \tWord \r\n", L"Word"},
    {L"two words", L"two words"},
    {L"\r\n\t inner \t space \n", L"inner \t space"},
    {L" \r\n\t", L""},
    {L"", L""},
    {nullptr, L"New Section"},
};

// AddSection and AddSubsection go through the same table, because both must trim alike. The
// section is removed again after each check, so that the next case starts from the lone A.
TEST_F(SectionEditTest, AddedTitlesAreTrimmed)
{
    Build(L"A");
    CQVRefPtr<CKavSection> a = Find(L"A");
    for (const TitleCase& c : kTitleCases) {
        CQVRefPtr<CKavSection> added = commander.AddSection(a, c.given, nullptr, true, false, nullptr);
        ASSERT_TRUE(added);
        EXPECT_EQ(c.title, added->GetTitle());
        commander.RemoveSection(added);
        CQVRefPtr<CKavSection> sub = commander.AddSubsection(a, c.given, nullptr, true, false, false, true, nullptr);
        EXPECT_EQ(c.title, sub->GetTitle());
        commander.RemoveSection(sub);
    }
}

// N goes behind B because a section is added right after the one given. The number in Inserted
// follows the fifth argument on the first run: true gives 1 here, false gives 0 in the next test.
// Undo and redo send no Refresh, since that belongs to the operation and not to the recorded
// command.
TEST_F(SectionEditTest, AddAfterLastChildNotifiesAndUndoRedoReselect)
{
    Build(L"A,B");
    CQVRefPtr<CKavSection> added = commander.AddSection(Find(L"B"), L"N", nullptr, true, true, nullptr);
    EXPECT_EQ(L"A,B,N", Tree());
    EXPECT_EQ((Log{L"Inserted(N,1)", L"Refresh"}), document.TakeLog());
    EXPECT_EQ(L"Add Section", NewestStepName());

    commander.Undo();
    EXPECT_EQ(L"A,B", Tree());
    EXPECT_EQ((Log{L"Removing(N)"}), document.TakeLog());
    commander.Redo();
    EXPECT_EQ(L"A,B,N", Tree());
    EXPECT_EQ((Log{L"Inserted(N,1)"}), document.TakeLog());
    // Redo puts back the very object that was added, so a reference held across undo and redo
    // still points into the tree.
    EXPECT_EQ(added, Find(L"N"));
}

// Nothing can stand beside the root, so AddSection turns the request into a first child: N lands
// before A and B. The step is then named after what was done, Add Subsection, and not after the
// method called.
TEST_F(SectionEditTest, AddAfterRootMakesFirstChildUnderSubsectionName)
{
    Build(L"A,B");
    CQVRefPtr<CKavSection> added = commander.AddSection(root, L"N", nullptr, true, false, nullptr);
    EXPECT_EQ(L"N,A,B", Tree());
    EXPECT_EQ(root.Get(), added->GetParentSection().Get());
    EXPECT_EQ(L"Add Subsection", NewestStepName());
    EXPECT_EQ((Log{L"Inserted(N,0)", L"Refresh"}), document.TakeLog());
}

// With the fourth argument false the commander records into a group that is already open. The
// caller must call BeginGroup first and CommitGroup afterwards, which also gives the step its
// name. No Refresh is sent, and both additions fall into one step, so a single Undo takes N1 and
// N2 away.
TEST_F(SectionEditTest, AddWithoutGroupLeavesCommitAndRefreshToTheCaller)
{
    Build(L"A");
    History().BeginGroup();
    commander.AddSection(Find(L"A"), L"N1", nullptr, false, false, nullptr);
    commander.AddSubsection(Find(L"A"), L"N2", nullptr, false, false, true, true, nullptr);
    EXPECT_EQ((Log{L"Inserted(N1,0)", L"Inserted(N2,0)"}), document.TakeLog());
    EXPECT_TRUE(History().CommitGroup(kIdsAddSection, nullptr));
    EXPECT_EQ(L"A(N2),N1", Tree());
    commander.Undo();
    EXPECT_EQ(L"A", Tree());
}

// When a ready section is passed, it is placed itself with its subtree and its own title, and the
// title argument is ignored. The ids of the section and its child are replaced, so that pasting
// the same content twice cannot give two sections one id.
TEST_F(SectionEditTest, PastedSectionKeepsItsTitleAndGetsFreshIds)
{
    Build(L"A");
    CQVRefPtr<CKavSection> pasted(new CKavSection(nullptr, L"Pasted"));
    CQVRefPtr<CKavSection> inner(new CKavSection(pasted, L"Inner"));
    pasted->InsertChild(inner, nullptr);
    // The numbers are copied out beforehand because the ids change on these same objects during
    // the call.
    const int32_t oldIds[] = {pasted->GetId(), inner->GetId()};

    EXPECT_EQ(pasted, commander.AddSection(Find(L"A"), L"ignored", pasted, true, true, nullptr));
    EXPECT_EQ(L"A,Pasted(Inner)", Tree());
    EXPECT_NE(oldIds[0], pasted->GetId());
    EXPECT_NE(oldIds[1], inner->GetId());
    // The child must be found under its new id too, not just the section that was pasted.
    EXPECT_EQ(inner, document.FindSectionById(inner->GetId()));
}

// A section to remove from A(A1,A2),B,C, the section RemoveSection must return for selection, and
// the outline left behind.
struct RemoveCase {
    const wchar_t* removed;
    const wchar_t* select;  // L"" the root
    const wchar_t* after;
};

// The selection goes to the previous sibling, or to the parent when there is none: C gives B and
// A2 gives A1, while A1 gives A and A gives the root.
const RemoveCase kRemoveCases[] = {
    {L"A", L"", L"B,C"},
    {L"C", L"B", L"A(A1,A2),B"},
    {L"A1", L"A", L"A(A2),B,C"},
    {L"A2", L"A1", L"A(A1),B,C"},
};

// A document of its own for every case keeps the outline whole and the history fresh, although
// building the outline comes first.
TEST_F(SectionEditTest, RemoveSelectsNeighbourAndUndoRestoresSubtree)
{
    for (const RemoveCase& c : kRemoveCases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - kRemoveCases));
        LoggingDocument local;
        CQVRefPtr<CKavSection> localRoot = local.GetRoot();
        const std::wstring before = L"A(A1,A2),B,C";
        BuildOutline(local.GetCommander(), localRoot, before);
        local.TakeLog();
        const std::wstring title = c.removed;
        CQVRefPtr<CKavSection> removed = FindTitled(localRoot, title);

        CQVRefPtr<CKavSection> select = local.GetCommander().RemoveSection(removed);
        // The root is compared directly, since the table marks it by an empty string and not by
        // its title.
        EXPECT_EQ(*c.select ? FindTitled(localRoot, c.select) : localRoot, select);
        EXPECT_EQ(c.after, Outline(*localRoot));
        EXPECT_EQ((Log{L"Removing(" + title + L")", L"Refresh"}), local.TakeLog());
        EXPECT_EQ(L"Remove Section", KavLoadString(static_cast<UINT>(local.GetUndoHistory().GetGroup(0)->GetName())));

        // The whole subtree comes back with one Inserted for its top section: undoing the removal
        // of A restores A1 and A2 without notifications of their own. The flag is 1, as in the
        // redo of an addition.
        local.GetCommander().Undo();
        EXPECT_EQ(before, Outline(*localRoot));
        EXPECT_EQ((Log{L"Inserted(" + title + L",1)"}), local.TakeLog());
        local.GetCommander().Redo();
        EXPECT_EQ(c.after, Outline(*localRoot));
        EXPECT_EQ((Log{L"Removing(" + title + L")"}), local.TakeLog());
    }
}

// The root comes back as its own selection and null as null. In neither case is a group left in
// the history or a Refresh sent.
TEST_F(SectionEditTest, RootAndNullAreNeverRemoved)
{
    Build(L"A");
    EXPECT_EQ(root, commander.RemoveSection(root));
    EXPECT_EQ(nullptr, commander.RemoveSection(nullptr));
    EXPECT_EQ(L"A", Tree());
    EXPECT_EQ(Log{}, document.TakeLog());
    EXPECT_EQ(0, History().GetGroupCount());
}

// Unlike the titles of added sections, a new name is stored with its blanks. The number in Title
// is 0 for the user's own edit and 1 when undo or redo sets the title, which lets a listener tell
// the two apart.
TEST_F(SectionEditTest, RenameRecordsOneStepAndUndoPassesTrue)
{
    Build(L"A,B");
    CQVRefPtr<CKavSection> b = Find(L"B");
    EXPECT_TRUE(commander.EditSectionName(b, L"  Renamed "));
    EXPECT_EQ(L"  Renamed ", b->GetTitle());
    EXPECT_EQ((Log{L"Title(  Renamed ,0)", L"Refresh"}), document.TakeLog());
    EXPECT_EQ(1, History().GetGroupCount());
    EXPECT_EQ(L"Edit Section Name", NewestStepName());

    commander.Undo();
    EXPECT_EQ(L"B", b->GetTitle());
    EXPECT_EQ((Log{L"Title(B,1)"}), document.TakeLog());
    commander.Redo();
    EXPECT_EQ(L"  Renamed ", b->GetTitle());
    EXPECT_EQ((Log{L"Title(  Renamed ,1)"}), document.TakeLog());
}

// A label edit ended with the title as it was (Return on an unchanged
// label, or a command that ends the edit first, as Redo does) is no step:
// the redo steps stay.
TEST_F(SectionEditTest, ARenameToTheSameTitleRecordsNothing)
{
    Build(L"A,B");
    CQVRefPtr<CKavSection> b = Find(L"B");
    EXPECT_TRUE(commander.EditSectionName(b, L"Bee"));
    commander.Undo();
    document.TakeLog();
    EXPECT_FALSE(commander.EditSectionName(b, L"B"));
    EXPECT_FALSE(commander.EditSectionName(nullptr, L"B"));
    EXPECT_EQ(Log{}, document.TakeLog());
    // The undone step still counts, so 1 here means that nothing was added and nothing dropped.
    // The Redo below would have nothing to do if the refused rename had cut off the redo steps.
    EXPECT_EQ(1, History().GetGroupCount());
    commander.Redo();
    EXPECT_EQ(L"Bee", b->GetTitle());
}

// Expansion is view state, so it is applied without a command. Three calls give two notifications,
// because the second collapse finds the section collapsed already.
TEST_F(SectionEditTest, ExpandingRecordsNoStep)
{
    Build(L"A(A1),B");
    CQVRefPtr<CKavSection> a = Find(L"A");
    commander.SetSectionExpanded(a, false);
    commander.SetSectionExpanded(a, false);
    EXPECT_FALSE(a->IsExpanded());
    commander.SetSectionExpanded(a, true);
    EXPECT_TRUE(a->IsExpanded());
    EXPECT_EQ((Log{L"Expanded(A)", L"Expanded(A)"}), document.TakeLog());
    EXPECT_EQ(0, History().GetGroupCount());

    // Not even inside another operation's group.
    History().BeginGroup();
    commander.SetSectionExpanded(a, false);
    // CommitGroup returns false for a group that received no command, and no empty step is left in
    // the history.
    EXPECT_FALSE(History().CommitGroup(kIdsAddSection, nullptr));
    EXPECT_EQ(0, History().GetGroupCount());
}

TEST_F(SectionEditTest, ExpandAllExpandsEveryCollapsedSectionDepthFirst)
{
    Build(L"A(A1(A11),A2),B(B1)");
    // These sections are collapsed directly and not through the commander, so the log stays empty
    // until ExpandAll.
    for (const wchar_t* title : {L"A1", L"A2", L"B", L"B1"})
        Find(title)->SetExpanded(false);
    root->SetExpanded(false);
    commander.ExpandAll(root);
    // A parent is reported before its children. A and A11 were left expanded and so are missing
    // from the list, but the walk still goes down through A to reach A1 and A2.
    EXPECT_EQ((Log{L"Expanded(Heading record)", L"Expanded(A1)", L"Expanded(A2)", L"Expanded(B)", L"Expanded(B1)"}),
              document.TakeLog());
    for (const wchar_t* title : {L"A", L"A1", L"A11", L"A2", L"B", L"B1"})
        EXPECT_TRUE(Find(title)->IsExpanded()) << title;
    EXPECT_EQ(0, History().GetGroupCount());
    commander.ExpandAll(nullptr);
    EXPECT_EQ(Log{}, document.TakeLog());
}

// The cast lets numbers below and above the known kinds through, so ApplyCommand has to check the
// kind before it picks a handler. It returns null and leaves the tree as it was.
TEST_F(SectionEditTest, CommandKindsOutsideTheTableApplyNothing)
{
    Build(L"A");
    for (int32_t kind : {-1, 51, 1000}) {
        CKavCommand command(static_cast<KavCommandKind>(kind), Find(L"A"));
        EXPECT_EQ(nullptr, commander.ApplyCommand(command));
    }
    EXPECT_EQ(L"A", Tree());
    EXPECT_EQ(Log{}, document.TakeLog());
}

// Page templates "First" (first.kvl) and "Second" (second.kvl), installed before the document is made.
class SectionTemplateTest : public ::testing::Test {
protected:
    // The templates go in before the document, because a new document's root takes its template
    // from the manager. They are added in reverse, yet the tests find first.kvl at position 0 and
    // second.kvl at 1: a position is not the order of adding.
    SectionTemplateTest()
    {
        AddTemplate(L"second.kvl", L"Second");
        AddTemplate(L"first.kvl", L"First");
        document = std::make_unique<LoggingDocument>();
        root = document->GetRoot();
        BuildOutline(document->GetCommander(), root, L"A(A1),B");
        document->TakeLog();
    }
    // The reference to the root is dropped before its document goes. The manager is shared by the
    // whole process, so its templates must be removed or the next test would start with these
    // still listed.
    ~SectionTemplateTest() override
    {
        root.Release();
        document.reset();
        CKavTemplateManager::Instance().RemoveAll();
    }
    // The manager takes ownership, and later checks recognise the template by its file name.
    static void AddTemplate(const wchar_t* fileName, const wchar_t* title)
    {
        auto added = std::make_unique<CKavPageTemplate>();
        added->SetFileName(fileName);
        added->SetTitle(title);
        CKavTemplateManager::Instance().AddPageTemplate(std::move(added));
    }
    CKavCommander& Commander() { return document->GetCommander(); }
    KavUndoHistory& History() { return document->GetUndoHistory(); }
    CQVRefPtr<CKavSection> Find(const wchar_t* title) { return FindTitled(root, title); }

    std::unique_ptr<LoggingDocument> document;
    CQVRefPtr<CKavSection> root;
};

// A1 has no template name of its own at first. Turning the flag on copies the name found further
// up, here from the root, since A has none. Name and flag are two commands in one group: two
// Template notifications, one Refresh, and one Undo that takes both back.
TEST_F(SectionTemplateTest, UseOwnTemplateStartsWithTheInheritedOneAsOneStep)
{
    ASSERT_TRUE(root->GetUseOwnTemplate());
    ASSERT_EQ(L"first.kvl", root->GetTemplateName());
    CQVRefPtr<CKavSection> a1 = Find(L"A1");

    EXPECT_TRUE(Commander().SetUseTemplate(a1, true));
    EXPECT_TRUE(a1->GetUseOwnTemplate());
    EXPECT_EQ(L"first.kvl", a1->GetTemplateName());
    EXPECT_EQ((Log{L"Template(A1)", L"Template(A1)", L"Refresh"}), document->TakeLog());
    ASSERT_EQ(1, History().GetGroupCount());
    EXPECT_EQ(L"Set Use Template", KavLoadString(static_cast<UINT>(History().GetGroup(0)->GetName())));

    Commander().Undo();
    EXPECT_FALSE(a1->GetUseOwnTemplate());
    EXPECT_EQ(L"", a1->GetTemplateName());
    EXPECT_EQ((Log{L"Template(A1)", L"Template(A1)"}), document->TakeLog());
    Commander().Redo();
    EXPECT_TRUE(a1->GetUseOwnTemplate());
    EXPECT_EQ(L"first.kvl", a1->GetTemplateName());
}

// A is given second.kvl before A1 asks, so the search from A1 stops at A and does not reach the
// root's first.kvl.
TEST_F(SectionTemplateTest, UseOwnTemplateFollowsTheNearestOwnTemplateUpTheChain)
{
    CQVRefPtr<CKavSection> a = Find(L"A");
    ASSERT_TRUE(Commander().SetSectionTemplate(a, 1));
    EXPECT_TRUE(Commander().SetUseTemplate(Find(L"A1"), true));
    EXPECT_EQ(L"second.kvl", Find(L"A1")->GetTemplateName());
}

// B does not use its own template to begin with, so false changes nothing. The call still reports
// success and refreshes, unlike a rename to the same title.
TEST_F(SectionTemplateTest, UnchangedUseFlagRecordsNoStepButRefreshes)
{
    EXPECT_TRUE(Commander().SetUseTemplate(Find(L"B"), false));
    EXPECT_EQ((Log{L"Refresh"}), document->TakeLog());
    EXPECT_EQ(0, History().GetGroupCount());
}

TEST_F(SectionTemplateTest, RootAndNullRefuseTheUseFlag)
{
    EXPECT_FALSE(Commander().SetUseTemplate(root, false));
    EXPECT_FALSE(Commander().SetUseTemplate(nullptr, true));
    EXPECT_TRUE(root->GetUseOwnTemplate());
    EXPECT_EQ(Log{}, document->TakeLog());
}

// The first call changes name and flag and so notifies twice. Two steps are recorded in all: the
// first Undo brings back second.kvl, the second clears the name and the flag together.
TEST_F(SectionTemplateTest, SetTemplateNamesItAndTurnsOwnTemplateOn)
{
    CQVRefPtr<CKavSection> b = Find(L"B");
    EXPECT_TRUE(Commander().SetSectionTemplate(b, 1));
    EXPECT_EQ(L"second.kvl", b->GetTemplateName());
    EXPECT_TRUE(b->GetUseOwnTemplate());
    EXPECT_EQ((Log{L"Template(B)", L"Template(B)", L"Refresh"}), document->TakeLog());
    EXPECT_EQ(L"Set Template", KavLoadString(static_cast<UINT>(History().GetGroup(0)->GetName())));

    // Already using its own: only the name changes.
    EXPECT_TRUE(Commander().SetSectionTemplate(b, 0));
    EXPECT_EQ(L"first.kvl", b->GetTemplateName());
    EXPECT_EQ((Log{L"Template(B)", L"Refresh"}), document->TakeLog());

    Commander().Undo();
    Commander().Undo();
    EXPECT_EQ(L"", b->GetTemplateName());
    EXPECT_FALSE(b->GetUseOwnTemplate());
}

// Two templates are installed, so positions 0 and 1 are valid and 2 is the first one past the end.
// A refusal leaves name, flag and history alone.
TEST_F(SectionTemplateTest, SetTemplateRefusesPositionsOutsideTheList)
{
    CQVRefPtr<CKavSection> b = Find(L"B");
    for (int position : {-1, 2, 99})
        EXPECT_FALSE(Commander().SetSectionTemplate(b, position)) << position;
    EXPECT_FALSE(Commander().SetSectionTemplate(nullptr, 0));
    EXPECT_EQ(L"", b->GetTemplateName());
    EXPECT_FALSE(b->GetUseOwnTemplate());
    EXPECT_EQ(Log{}, document->TakeLog());
    EXPECT_EQ(0, History().GetGroupCount());
}

}  // namespace
