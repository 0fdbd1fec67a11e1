// Commands, their ownership when discarded, the applier table and undo
// and redo of section and picture steps through the commander.

#include "ModelFixtures.h"

#include "document/model/Commands.h"

#include <algorithm>
#include <functional>

namespace {

// leaks is declared first, so it is built before the document and destroyed after it, when the
// document has let go of its objects.
class CommandTest : public ::testing::Test {
protected:
    CQVRefPtr<CKavSection> Root() const { return document->GetRoot(); }
    KavUndoHistory& History() { return document->GetUndoHistory(); }
    CKavCommander& Commander() { return document->GetCommander(); }
    // The stored form of the section tree; tests compare two of these to find out whether the
    // model changed.
    std::vector<uint8_t> Bytes() { return SectionBytes(*Root()); }
    // Applies a local command inside a step of its own, as the commander's operations do.
    bool Step(CKavCommand& command, int32_t name)
    {
        // The group must be open before the command is applied, because the inverse is recorded
        // into it. A command that records nothing makes CommitGroup return false.
        History().BeginGroup();
        Commander().ApplyCommand(command);
        // Once applied, the command's objects belong to the model, so it gives them up before the
        // caller destroys it.
        command.Disown();
        return History().CommitGroup(name, nullptr);
    }

    LiveObjectCheck leaks;
    FakeImagePaths paths;
    std::unique_ptr<CKavBaseDocument> document = std::make_unique<CKavBaseDocument>();
};

TEST_F(CommandTest, AnUnappliedAddSectionFreesItsWholeSubtree)
{
    // Taken before the subtree exists, so the section and both children must be gone again for the
    // counts to match.
    const int before = CKavObject::GetLiveCount();
    {
        CQVRefPtr<CKavSection> removed(new CKavSection(nullptr, L"removed"));
        AddChild(removed, L"one");
        AddChild(removed, L"two");
        // Neither applied nor disowned, so leaving the scope has to release the subtree the
        // command holds.
        CCmdAddSection command(KavCommandKind::AddSection, removed, Root(), nullptr, true);
    }
    EXPECT_EQ(CKavObject::GetLiveCount(), before);
}

TEST_F(CommandTest, AnAppliedAndDisownedAddSectionLeavesTheSectionInTheTree)
{
    CQVRefPtr<CKavSection> added(new CKavSection(nullptr, L"added"));
    auto child = AddChild(added, L"child");
    {
        CCmdAddSection command(KavCommandKind::AddSection, added, Root(), nullptr, false);
        EXPECT_EQ(Commander().ApplyCommand(command).Get(), added.Get());
        command.Disown();
    }
    // Checked after the command is gone, so a section torn down along with it would show up here.
    EXPECT_EQ(Root()->GetChildren().front().Get(), added.Get());
    EXPECT_EQ(child->GetParentSection().Get(), added.Get());
    EXPECT_EQ(added->GetNote()->GetParent().Get(), added.Get());
}

TEST_F(CommandTest, AnAppliedInsertCharacterLeavesItsRunInTheNote)
{
    auto section = AddChild(Root(), L"s");
    section->GetNote()->SetText(L"abc", 3);
    auto run = std::make_unique<TextCharFormat>();
    run->length = 3;
    // The address is kept because ownership moves into the command. Finding it again in the note
    // shows that the run itself was inserted, not a copy.
    TextCharFormat* raw = run.get();
    {
        CCmdInsertCharacter applied(KavCommandKind::InsertCharRun, section, std::move(run), 0);
        Commander().ApplyCommand(applied);
        applied.Disown();
    }
    ASSERT_EQ(section->GetNote()->GetCharRunCount(), 1);
    EXPECT_EQ(section->GetNote()->GetCharRun(0), raw);
}

TEST_F(CommandTest, ReservedAndForeignKindsAndMismatchedClassesDoNothing)
{
    auto section = AddChild(Root(), L"s");
    const auto before = Bytes();
    // The group stays open until the end of the test, so an inverse recorded by mistake would be
    // found in it.
    History().BeginGroup();
    for (int32_t kind : {-1, 17, 19, 23, 29, 34, 35, 36, 41, 47, 49, 51}) {
        SCOPED_TRACE(kind);
        CCmdColorData command(static_cast<KavCommandKind>(kind), section, QVColor());
        EXPECT_FALSE(Commander().ApplyCommand(command));
    }
    // These kinds belong to command classes other than the CCmdBoolData built below, so applying
    // them has to be refused.
    struct Mismatch {
        KavCommandKind kind;
    } mismatches[] = {{KavCommandKind::MoveSection}, {KavCommandKind::AddSection}, {KavCommandKind::SetSectionTitle},
                      {KavCommandKind::InsertPictures}, {KavCommandKind::ReplaceText}, {KavCommandKind::SetCharSize}};
    for (const auto& m : mismatches) {
        CCmdBoolData command(m.kind, section, true);
        EXPECT_FALSE(Commander().ApplyCommand(command));
    }
    // Kind 4 changes the flag but never records.
    CCmdBoolData collapse(KavCommandKind::SetSectionExpanded, section, false);
    EXPECT_FALSE(Commander().ApplyCommand(collapse));
    EXPECT_FALSE(section->IsExpanded());
    EXPECT_TRUE(History().GetOpenGroup()->IsEmpty());
    EXPECT_FALSE(History().CommitGroup(kIdsAddSection, nullptr));
    // No inverse was recorded for the flag, so it is put back by hand before the bytes are
    // compared.
    section->SetExpanded(true);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(CommandTest, UndoThenRedoRestoresTheExactModel)
{
    auto a = AddChild(Root(), L"A");
    auto b = AddChild(Root(), L"B");
    AddChild(b, L"B1");
    // Gives a four pictures, at positions 0 to 3, which the cases refer to. The grayscale case
    // also names position 9, where there is no picture, and still has to undo and redo exactly.
    for (int i = 0; i < 4; ++i)
        AddPicture(paths, a, L"C:\\" + std::to_wstring(i) + L".jpg", std::to_wstring(i));

    using Make = std::function<std::unique_ptr<CKavCommand>()>;
    // Commands are built by lambdas when their turn comes, so lookups such as a->GetPictures()[1]
    // see the model of that moment. Since a case ends undone, that is again the starting model.
    struct Case {
        const char* name;
        Make make;
    } cases[] = {
        {"remove a section with children", [&] { return std::make_unique<CCmdBoolData>(KavCommandKind::RemoveSection, b, true); }},
        {"move a section under another", [&] { return std::make_unique<CCmdMoveSection>(KavCommandKind::MoveSection, b, a, nullptr); }},
        {"rename", [&] { return std::make_unique<CCmdEditSectionName>(KavCommandKind::SetSectionTitle, a, L"renamed", false); }},
        {"template name", [&] { return std::make_unique<CCmdStringData>(KavCommandKind::SetSectionTemplateName, a, L"x.kvl"); }},
        {"use own template", [&] { return std::make_unique<CCmdBoolData>(KavCommandKind::SetSectionUseTemplate, a, true); }},
        {"remove pictures 0 and 2", [&] { return std::make_unique<CCmdRemovePictures>(KavCommandKind::RemovePictures, a, KavPositionList{0, 2}, -1); }},
        {"remove the last two pictures", [&] { return std::make_unique<CCmdRemovePictures>(KavCommandKind::RemovePictures, a, KavPositionList{}, 2); }},
        {"move pictures to another section", [&] {
             // b has no pictures of its own and receives pictures 1 and 3 of a, which do not lie
             // next to each other.
             return std::make_unique<CCmdMovePictures>(KavCommandKind::MovePictures, b, a,
                                                       KavPictureList{a->GetPictures()[1], a->GetPictures()[3]}, KavPictureList{});
         }},
        {"move pictures within a section", [&] {
             // Here both sections are a, and picture 0 stands in both lists, so undo has to find
             // the old order within a single list.
             return std::make_unique<CCmdMovePictures>(KavCommandKind::MovePictures, a, a,
                                                       KavPictureList{a->GetPictures()[0], a->GetPictures()[1]},
                                                       KavPictureList{a->GetPictures()[3], a->GetPictures()[0]});
         }},
        {"describe a picture", [&] {
             return std::make_unique<CCmdEditPictureTitle>(KavCommandKind::SetPictureDescription, a, a->GetPictures()[2], L"new", false);
         }},
        {"grayscale", [&] { return std::make_unique<CCmdPropPictures>(KavCommandKind::SetPicturesGrayscale, a, KavPositionList{0, 3, 9}, std::vector<int32_t>{1, 0, 1}); }},
        {"show", [&] { return std::make_unique<CCmdPropPictures>(KavCommandKind::SetPicturesShow, a, KavPositionList{1}, std::vector<int32_t>{0}); }},
        {"rotate left", [&] { return std::make_unique<CCmdRotatePictures>(KavCommandKind::RotatePictures, a, KavPositionList{0, 1}, -90); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Bytes();
        auto command = c.make();
        ASSERT_TRUE(Step(*command, kIdsAddSection));
        // The command is destroyed before the undo, so from here on the history alone has to hold
        // what undo and redo need.
        command.reset();
        const auto after = Bytes();
        // Guards against a case that changes nothing and would pass the comparisons below without
        // testing anything.
        EXPECT_NE(after, before);
        Commander().Undo();
        EXPECT_EQ(Bytes(), before);
        Commander().Redo();
        EXPECT_EQ(Bytes(), after);
        Commander().Undo();
        EXPECT_EQ(Bytes(), before);
        // With one group, current is 0 after the redo and -1 after the undo, which is 1 - 2. The
        // undone group remains as a redo step until the next case's commit cuts it off.
        EXPECT_EQ(History().GetCurrentIndex(), History().GetGroupCount() - 2);
    }
}

TEST_F(CommandTest, InsertedPicturesLandInOrderAndUndoTakesExactlyThem)
{
    auto s = AddChild(Root(), L"s");
    AddPicture(paths, s, L"C:\\old0.jpg", L"old0");
    AddPicture(paths, s, L"C:\\old1.jpg", L"old1");
    KavPictureList added;
    for (const wchar_t* d : {L"new0", L"new1", L"new2"}) {
        added.emplace_back(new CKavPicture());
        added.back()->SetDescription(d);
    }
    // Positions count in the finished list: new0 goes to 1, new1 to 2 and new2 to 3, which pushes
    // old1 from 1 to 4.
    CCmdInsertPictures insert(KavCommandKind::InsertPictures, s, added, {1, 2, 3});
    ASSERT_TRUE(Step(insert, kIdsAddImages));
    const std::vector<std::wstring> inserted{L"old0", L"new0", L"new1", L"new2", L"old1"};
    EXPECT_EQ(PictureDescriptions(*s), inserted);
    Commander().Undo();
    EXPECT_EQ(PictureDescriptions(*s), (std::vector<std::wstring>{L"old0", L"old1"}));
    EXPECT_FALSE(added[0]->GetParent());  // out of the section, detached
    Commander().Redo();
    EXPECT_EQ(PictureDescriptions(*s), inserted);
    // Redo brings back the same picture objects, not new ones: position 2 holds new1, which is
    // added[1].
    EXPECT_EQ(s->GetPictures()[2].Get(), added[1].Get());
}

TEST_F(CommandTest, PastingACopyRenewsTheIdsOfItsWholeSubtree)
{
    auto original = AddChild(Root(), L"original");
    auto child = AddChild(original, L"child");
    AddChild(child, L"grandchild");
    // The copy carries the stored ids of the originals, as a clipboard payload does.
    CQVRefPtr<CKavSection> copy(new CKavSection());
    ASSERT_TRUE(LoadSection(*copy, SectionBytes(*original)));
    // Makes sure that the copy starts with a duplicate id; without one the check for repeated ids
    // would prove nothing.
    ASSERT_EQ(copy->GetChildren()[0]->GetId(), child->GetId());

    // The null title leaves the copy's own in place, which is why two children named "original"
    // are expected below.
    auto pasted = Commander().AddSection(original, nullptr, copy, true, true, nullptr);
    ASSERT_EQ(pasted.Get(), copy.Get());
    std::vector<int32_t> ids;
    // A std::function with a name, because the lambda has to call itself for the children.
    std::function<void(const CKavSection&)> collect = [&](const CKavSection& s) {
        ids.push_back(s.GetId());
        for (const auto& c : s.GetChildren())
            collect(*c);
    };
    collect(*Root());
    // adjacent_find compares neighbours only, so sorting has to bring equal ids together first.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an id repeats in the document";
    EXPECT_EQ(ChildTitles(*Root()), (std::vector<std::wstring>{L"original", L"original"}));
    // Looks up the grandchild by its id after the paste, so the document has to find a section two
    // levels below the pasted one.
    EXPECT_EQ(document->FindSectionById(copy->GetChildren()[0]->GetChildren()[0]->GetId())->GetTitle(), L"grandchild");
}

TEST_F(CommandTest, AddedTitlesAreTrimmedAndRemovalSelectsTheNeighbour)
{
    auto first = Commander().AddSubsection(Root(), L" \t\r\nWord \n", nullptr, true, true, true, true, nullptr);
    EXPECT_EQ(first->GetTitle(), L"Word");
    // A null title with no section to insert gives the default name.
    auto second = Commander().AddSection(first, nullptr, nullptr, true, false, nullptr);
    EXPECT_EQ(second->GetTitle(), L"New Section");
    auto third = Commander().AddSection(second, L"third", nullptr, true, false, nullptr);
    // After the root: the root's first child, as a subsection step.
    auto front = Commander().AddSection(Root(), L"front", nullptr, true, false, nullptr);
    EXPECT_EQ(Root()->GetChildren().front().Get(), front.Get());
    std::wstring text;
    History().GetUndoText(text);
    // Joined by BuildText from prefix, step name and shortcut. The name shows that adding after
    // the root was recorded as a subsection step.
    EXPECT_EQ(text, L"&Undo Add Subsection\tCtrl+Z");

    // front is the first child and has no sibling before it, so the selection goes to the parent;
    // third, removed next, has second before it.
    EXPECT_EQ(Commander().RemoveSection(front).Get(), Root().Get());
    EXPECT_EQ(Commander().RemoveSection(third).Get(), second.Get());
    // The root cannot be removed and is returned itself. No step may be recorded for it, or the
    // undo below would not bring back third.
    EXPECT_EQ(Commander().RemoveSection(Root()).Get(), Root().Get());
    Commander().Undo();
    EXPECT_EQ(ChildTitles(*Root()), (std::vector<std::wstring>{L"Word", L"New Section", L"third"}));
}

}  // namespace
