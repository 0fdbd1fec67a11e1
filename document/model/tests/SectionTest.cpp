// Section tree operations, picture lists and the archive form.

#include "ModelFixtures.h"

#include "TempFolder.h"
#include "base/io/BlockArchive.h"
#include "base/richtext/IndexDecoder.h"
#include "base/images/ImageManager.h"
#include "document/model/SectionWalk.h"
#include "document/model/TemplateManager.h"

#include <fstream>
#include <iterator>

namespace {

// A root with children A, B, C, D, E; B holds B1 and B2, B1 holds B1a.
class SectionTree : public ::testing::Test {
protected:
    // The sections are created in the order root, A to E, B1, B2, B1a. The id test relies on B1a
    // being the last of them.
    void SetUp() override
    {
        root = new CKavSection(nullptr, L"root");
        for (const wchar_t* title : {L"A", L"B", L"C", L"D", L"E"})
            AddChild(root, title);
        b1 = AddChild(Child(1), L"B1");
        AddChild(Child(1), L"B2");
        b1a = AddChild(b1, L"B1a");
    }
    // Children and notes hold references to their sections, so letting go of the root pointer
    // alone would not free the tree. Detach has to come first.
    void TearDown() override { root->Detach(); }
    // Returns a counted pointer by value, so a child taken here stays alive after the root has
    // dropped it from its list. The index is not checked, so it must be below the current number
    // of children.
    CQVRefPtr<CKavSection> Child(int i) const { return root->GetChildren()[static_cast<size_t>(i)]; }

    // Members are destroyed in reverse order, so standing first makes the check outlive the
    // section pointers below it.
    LiveObjectCheck leaks;
    CQVRefPtr<CKavSection> root;
    CQVRefPtr<CKavSection> b1;
    CQVRefPtr<CKavSection> b1a;
};

TEST_F(SectionTree, InsertChildPlacesByAfterSibling)
{
    struct Case {
        const char* name;
        int after;  // child index, -1 null, -2 a section that is not a child
        std::vector<std::wstring> expected;
    } cases[] = {
        {"null puts it first", -1, {L"new", L"A", L"B", L"C", L"D", L"E"}},
        {"after the last appends", 4, {L"A", L"B", L"C", L"D", L"E", L"new"}},
        {"after a middle child", 1, {L"A", L"B", L"new", L"C", L"D", L"E"}},
        {"unknown sibling appends", -2, {L"A", L"B", L"C", L"D", L"E", L"new"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQVRefPtr<CKavSection> added(new CKavSection(nullptr, L"new"));
        // For -2 the sibling is B1, a real section of the same tree but a child of B, not of the
        // root.
        CQVRefPtr<CKavSection> after = c.after >= 0 ? Child(c.after) : c.after == -2 ? b1 : nullptr;
        EXPECT_TRUE(root->InsertChild(added, after));
        EXPECT_EQ(ChildTitles(*root), c.expected);
        // The section was made without a parent, so it is InsertChild that sets the link.
        EXPECT_EQ(added->GetParentSection().Get(), root.Get());
        // Taking the new section out again lets the next case start from A to E.
        root->RemoveChild(added);
        // RemoveChild does not cut the parent link, and the section's own note still refers to it,
        // so it must be detached before its pointer goes.
        added->Detach();
    }
}

TEST_F(SectionTree, RemoveChildAnswersThePreviousSibling)
{
    auto first = Child(0);
    // The first child has no previous sibling, so the answer is null although the removal took
    // place.
    EXPECT_FALSE(root->RemoveChild(first));
    EXPECT_EQ(first->GetParentSection().Get(), root.Get());  // the caller decides about the link
    // A null sibling means the front, which puts A back where it was.
    root->InsertChild(first, nullptr);

    auto third = Child(2);
    // Removing C, at position 2, answers B, at position 1. That is the sibling to pass to
    // InsertChild to put C back.
    EXPECT_EQ(root->RemoveChild(third).Get(), Child(1).Get());
    root->InsertChild(third, Child(1));

    // Null is also the answer for a section that is not a child, so null alone does not tell
    // whether something was removed. The titles below show that the list is unchanged.
    EXPECT_FALSE(root->RemoveChild(b1));  // not a child of the root
    EXPECT_EQ(ChildTitles(*root), (std::vector<std::wstring>{L"A", L"B", L"C", L"D", L"E"}));
}

TEST_F(SectionTree, FindByIdSearchesDepthFirstBelowItself)
{
    // The search starts with the children, so a section does not find its own id.
    EXPECT_FALSE(root->FindById(root->GetId()));
    EXPECT_EQ(root->FindById(b1a->GetId()).Get(), b1a.Get());
    EXPECT_EQ(root->FindById(Child(4)->GetId()).Get(), Child(4).Get());
    EXPECT_FALSE(root->FindById(-5));
    // IndexOfChild looks at direct children only: B1 is at 0 under B, but the root answers -1 for
    // it.
    EXPECT_EQ(Child(1)->IndexOfChild(b1.Get()), 0);
    EXPECT_EQ(root->IndexOfChild(b1.Get()), -1);
}

TEST_F(SectionTree, IsDescendantOfWalksTheParentChain)
{
    EXPECT_TRUE(b1a->IsDescendantOf(root.Get()));
    EXPECT_TRUE(b1a->IsDescendantOf(Child(1).Get()));
    // The walk starts at the parent, so a section is not its own descendant.
    EXPECT_FALSE(b1a->IsDescendantOf(b1a.Get()));
    EXPECT_FALSE(b1a->IsDescendantOf(nullptr));
    EXPECT_FALSE(b1a->IsDescendantOf(Child(0).Get()));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(root->IsDescendantOf(Child(i).Get()));
    EXPECT_FALSE(root->IsDescendantOf(b1a.Get()));
}

TEST_F(SectionTree, IdsAreUniqueAndRenewIdsRenewsTheWholeSubtree)
{
    const int32_t before[] = {Child(1)->GetId(), b1->GetId(), b1a->GetId()};
    EXPECT_LT(Child(0)->GetId(), Child(1)->GetId());
    Child(1)->RenewIds();
    const int32_t after[] = {Child(1)->GetId(), b1->GetId(), b1a->GetId()};
    for (int i = 0; i < 3; ++i) {
        // B1a was created last, so before[2] is the largest of the old ids, and passing it means
        // the id was newly drawn.
        EXPECT_GT(after[i], before[2]);
        // Searching from the root shows that no section anywhere in the tree kept an old id.
        EXPECT_FALSE(root->FindById(before[i]));
    }
}

TEST_F(SectionTree, WalkGoesDepthFirstWithDepthAndOutline)
{
    // What the walk should report at a section, looked up by title. The titles are unique, so the
    // cases that skip a subtree can share this table.
    struct Step {
        std::wstring title;
        size_t depth;
        // The position at each level below the root, counted from 1: B1a is the first child of the
        // first child of the second child, so {2, 1, 1}. The root's outline is empty.
        std::vector<int32_t> outline;
    };
    const std::vector<Step> all = {
        {L"root", 0, {}},      {L"A", 1, {1}},          {L"B", 1, {2}},    {L"B1", 2, {2, 1}},
        {L"B1a", 3, {2, 1, 1}}, {L"B2", 2, {2, 2}},      {L"C", 1, {3}},    {L"D", 1, {4}},
        {L"E", 1, {5}},
    };
    const struct {
        const char* name;
        const wchar_t* skipBelow;  // the subtree left out; null for none
        std::vector<std::wstring> titles;
    } cases[] = {
        {"whole tree", nullptr, {L"root", L"A", L"B", L"B1", L"B1a", L"B2", L"C", L"D", L"E"}},
        {"without B's subtree", L"B", {L"root", L"A", L"B", L"C", L"D", L"E"}},
        {"without B1's subtree", L"B1", {L"root", L"A", L"B", L"B1", L"B2", L"C", L"D", L"E"}},
        {"without the root's subtree", L"root", {L"root"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> titles;
        // The loop header has no step of its own, because Next needs an argument that depends on
        // the section just visited.
        for (CKavConstSectionWalk walk(root.Get()); !walk.Done();) {
            const CKavSection* section = walk.Get();
            titles.push_back(section->GetTitle());
            for (const Step& step : all) {
                if (step.title != section->GetTitle())
                    continue;
                EXPECT_EQ(step.depth, walk.Depth()) << step.title.size();
                EXPECT_EQ(step.outline, walk.Outline()) << step.title.size();
            }
            // True leaves out what lies below the current section, not the section itself, which
            // has been visited already. With B skipped, the walk goes from B straight to C.
            walk.Next(c.skipBelow && section->GetTitle() == c.skipBelow);
        }
        EXPECT_EQ(c.titles, titles);
    }
    // A walk of a subtree starts its outline afresh; a null root walks nothing.
    CKavSectionWalk sub(Child(1).Get());
    // The walk began at B, so the first step reaches B1 with the outline {1}, where a walk from
    // the root gives {2, 1}.
    sub.Next();
    EXPECT_EQ(sub.Get(), b1.Get());
    EXPECT_EQ(sub.Outline(), std::vector<int32_t>{1});
    EXPECT_TRUE(CKavSectionWalk(nullptr).Done());
}

// Builds a single chain in which each section but the last has one child. A tree operation that
// called itself once per level would need ten thousand nested calls here, so this test guards the
// operations against being rewritten that way.
TEST(SectionChain, ATenThousandLevelChainIsSearchedRenumberedRemappedAndFreed)
{
    LiveObjectCheck leaks;
    constexpr int kDepth = 10000;
    CQVRefPtr<CKavSection> root(new CKavSection(nullptr, L"S1"));
    CQVRefPtr<CKavSection> deepest = root;
    for (int level = 2; level <= kDepth; ++level) {
        // The constructor only receives the parent. The section joins the parent's list through
        // the InsertChild call that follows.
        CQVRefPtr<CKavSection> child(new CKavSection(deepest, L"S"));
        deepest->InsertChild(child, nullptr);
        deepest = child;
    }
    EXPECT_EQ(root->FindById(deepest->GetId()).Get(), deepest.Get());
    const int32_t oldDeepestId = deepest->GetId();
    root->RenewIds();
    // Renewed depth first: the deepest section draws the last id.
    EXPECT_EQ(deepest->GetId(), root->GetId() + kDepth - 1);
    EXPECT_FALSE(root->FindById(oldDeepestId));
    EXPECT_TRUE(deepest->IsDescendantOf(root.Get()));

    // A run of the deepest note in face 1 of the old table lands on that face in the new one.
    deepest->GetNote()->ReplaceRange(L"Note", 4, 0, 0);
    TextCharFormatChange courier;
    // The mask names the fields that the change applies to, here the font alone.
    courier.mask = kCharMaskFont;
    courier.font = 1;
    deepest->GetNote()->ApplyCharFormat(courier);
    // An assertion rather than an expectation, since the next line dereferences the run.
    ASSERT_NE(deepest->GetNote()->GetCharRun(0), nullptr);
    EXPECT_EQ(deepest->GetNote()->GetCharRun(0)->font, 1);
    CQVIndexDecoder oldFonts;
    oldFonts.AddName(L"Arial", false);
    oldFonts.AddName(L"Courier New", false);
    CQVIndexDecoder newFonts;
    // The new table lacks Courier New and starts with a different face, so keeping the old number
    // 1 would not be enough. The remapping has to add the name.
    newFonts.AddName(L"Times New Roman", false);
    // A run stores just a number, which means nothing without the table it was written against, so
    // the old entries are passed along with the new table.
    root->RemapFonts(&newFonts, oldFonts.GetEntries());
    // Compares the face by name, because its number may differ between the two tables.
    EXPECT_EQ(newFonts.GetName(deepest->GetNote()->GetCharRun(0)->font), L"Courier New");

    size_t visited = 0;
    size_t deepestDepth = 0;
    for (CKavConstSectionWalk walk(root.Get()); !walk.Done(); walk.Next()) {
        ++visited;
        // Keeps the depth of the section visited last. In a chain that is the deepest one, and
        // with the root at 0 it comes to 9999.
        deepestDepth = walk.Depth();
    }
    EXPECT_EQ(size_t(kDepth), visited);
    EXPECT_EQ(size_t(kDepth - 1), deepestDepth);

    // Detached and let go, the whole chain is freed without a nested call per level.
    deepest.Release();
    root->Detach();
    root.Release();
}

TEST_F(SectionTree, EffectiveTemplateFollowsTheNearestOwnTemplate)
{
    auto& manager = CKavTemplateManager::Instance();
    // The manager is one shared instance, so the test empties it before and after to keep its
    // templates apart from those of other tests.
    manager.RemoveAll();
    for (const wchar_t* name : {L"root.kvl", L"b.kvl"}) {
        auto page = std::make_unique<CKavPageTemplate>();
        page->SetFileName(name);
        page->SetTitle(name);
        manager.AddPageTemplate(std::move(page));
    }
    root->SetTemplateName(L"root.kvl");
    // Neither B1a nor the sections between it and the root have a template of their own yet, so
    // the root's name decides.
    EXPECT_EQ(b1a->GetEffectiveTemplate(), manager.FindPageTemplate(L"root.kvl"));
    Child(1)->SetUseOwnTemplate(true);
    Child(1)->SetTemplateName(L"b.kvl");
    // B now has its own template and is nearer to B1a than the root. A does not lie below B and
    // keeps following the root.
    EXPECT_EQ(b1a->GetEffectiveTemplate(), manager.FindPageTemplate(L"b.kvl"));
    EXPECT_EQ(Child(0)->GetEffectiveTemplate(), manager.FindPageTemplate(L"root.kvl"));
    root->SetTemplateName(L"ROOT.kvl");  // names compare case-sensitively
    // A name that matches no template gives null, not some other template as a substitute.
    EXPECT_EQ(Child(0)->GetEffectiveTemplate(), nullptr);
    manager.RemoveAll();
}

class SectionPictures : public ::testing::Test {
protected:
    // Describes each picture by its number, so a description also tells where the picture stood at
    // first. The number is a single character, which keeps this readable for up to ten pictures.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            AddPicture(paths, section, L"C:\\p" + std::to_wstring(i) + L".jpg", std::wstring(1, wchar_t(L'0' + i)));
    }
    void TearDown() override { section->Detach(); }

    LiveObjectCheck leaks;
    FakeImagePaths paths;
    CQVRefPtr<CKavSection> section{new CKavSection(nullptr, L"s")};
};

TEST_F(SectionPictures, RemovePicturesByPositionsOrCount)
{
    // A count of -1 removes the given positions, while another count removes that many pictures
    // from the end. The selection afterwards is the first removed position, held to the last
    // picture left: removing position 2 of three leaves two pictures and selects 1. An empty list
    // selects nothing.
    struct Case {
        const char* name;
        int pictures;
        std::vector<int32_t> positions;
        int count;
        std::vector<std::wstring> left;
        std::vector<int32_t> selected;
    } cases[] = {
        {"positions 0 and 2 of four", 4, {0, 2}, -1, {L"1", L"3"}, {0}},
        {"the only picture", 1, {0}, -1, {}, {}},
        {"the last two of three", 3, {}, 2, {L"0"}, {0}},
        {"first position gone past the end", 3, {2}, -1, {L"0", L"1"}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.pictures);
        CKavSection::PictureList going;
        // Fetched before the removal, so that these pointers keep the pictures alive for the check
        // of their parents.
        if (c.count == -1)
            section->GetPicturesAt(c.positions, going);
        std::vector<int32_t> selected;
        EXPECT_TRUE(section->RemovePictures(c.positions, c.count, selected));
        EXPECT_EQ(PictureDescriptions(*section), c.left);
        EXPECT_EQ(selected, c.selected);
        for (const auto& picture : going)
            EXPECT_FALSE(picture->GetParent());  // removed pictures are detached
        // Removes whatever is left by count, so the next case fills an empty section.
        section->RemovePictures({}, static_cast<int>(section->GetPictures().size()), selected);
    }
    std::vector<int32_t> selected;
    // The section is empty by now, so position 0 names no picture and the call reports false.
    EXPECT_FALSE(section->RemovePictures({0}, -1, selected));
}

TEST_F(SectionPictures, InsertPicturesAppendsOrPlaces)
{
    Fill(2);
    CKavSection::PictureList added;
    for (const wchar_t* d : {L"a", L"b", L"c"}) {
        added.emplace_back(new CKavPicture());
        added.back()->SetDescription(d);
    }
    std::vector<int32_t> placed;
    EXPECT_EQ(section->InsertPictures({}, {}, placed), -1);
    // The positions are those the pictures have afterwards: a, b and c take 1, 2 and 3, which
    // pushes the old picture 1 to position 4.
    EXPECT_EQ(section->InsertPictures(added, {1, 2, 3}, placed), -1);
    EXPECT_EQ(PictureDescriptions(*section), (std::vector<std::wstring>{L"0", L"a", L"b", L"c", L"1"}));
    EXPECT_EQ(placed, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(added[0]->GetParent().Get(), section.Get());
    CKavSection::PictureList more{CQVRefPtr<CKavPicture>(new CKavPicture())};
    // Without positions the picture goes to the end: five pictures become six, and the new one
    // stands at 5.
    EXPECT_EQ(section->InsertPictures(more, {}, placed), 1);
    EXPECT_EQ(section->GetPictures().size(), 6u);
    EXPECT_EQ(section->IndexOfPicture(more[0].Get()), 5);
}

TEST(Picture, ThreeValuedSettingsFollowTheDocumentOnlyAtTwo)
{
    struct Case {
        int32_t setting;
        bool documentDefault;
        bool expected;
    } cases[] = {{2, true, true}, {2, false, false}, {0, true, false}, {1, false, true}};
    // A setting of 2 takes the document's value, while 0 and 1 stand for no and yes whatever the
    // document says.
    LiveObjectCheck leaks;
    CQVRefPtr<CKavPicture> picture(new CKavPicture());
    // A new picture starts at 2, so it follows the document until it is given a setting of its
    // own.
    EXPECT_EQ(picture->GetUseDescription(), 2);
    EXPECT_TRUE(picture->GetShow());
    EXPECT_EQ(picture->GetImageId(), 0);
    for (const auto& c : cases) {
        picture->SetUseDescription(c.setting);
        picture->SetGrayscale(c.setting);
        EXPECT_EQ(picture->IsDescriptionUsed(c.documentDefault), c.expected);
        EXPECT_EQ(picture->IsGrayscale(c.documentDefault), c.expected);
    }
}

// Two children with one picture each, flags and notes set, stored in a real file.
class SectionArchive : public ::testing::Test {
protected:
    // The two children differ in title, expansion, angle (90 and 180), grayscale and note, so a
    // value that was lost or read into the wrong child shows up in the comparisons.
    void SetUp() override
    {
        source = new CKavSection(nullptr, L"top");
        source->SetUseOwnTemplate(true);
        source->SetTemplateName(L"page.kvl");
        for (int i = 0; i < 2; ++i) {
            auto child = AddChild(source, i == 0 ? L"first" : L"second");
            child->SetExpanded(i == 0);
            auto picture = AddPicture(paths, child, L"C:\\pictures\\" + std::to_wstring(i) + L".jpg", L"photo");
            picture->SetAngle(90 * (i + 1));
            picture->SetGrayscale(i);
            picture->SetNewPage(true);
            std::wstring note = L"note " + std::to_wstring(i);
            child->GetNote()->SetText(note.c_str(), -1);
        }
    }
    void TearDown() override { source->Detach(); }

    LiveObjectCheck leaks;
    FakeImagePaths paths;
    CQVRefPtr<CKavSection> source;
};

TEST_F(SectionArchive, RoundTripThroughAFileKeepsTheSubtree)
{
    TempFolder folder;
    const std::wstring file = folder.File(L"section.bin");
    {
        // The inner scope ends the storing archive before the file is opened again for loading.
        CQVBlockArchive archive;
        archive.ConstructOnFile(file.c_str(), CQVBlockArchive::kStoring);
        ASSERT_TRUE(archive.IsOpen());
        // Serialize runs inside a block on both sides, and loading must ask for the same tag as
        // storing.
        archive.BeginBlock(kSectionBlockTag);
        source->Serialize(archive);
        archive.EndBlock();
        archive.Close();
    }
    CQVRefPtr<CKavSection> loaded(new CKavSection());
    {
        CQVBlockArchive archive;
        archive.ConstructOnFile(file.c_str(), CQVBlockArchive::kLoading);
        ASSERT_TRUE(archive.BeginBlock(kSectionBlockTag));
        loaded->Serialize(archive);
        archive.EndBlock();
    }
    EXPECT_EQ(loaded->GetTitle(), L"top");
    EXPECT_TRUE(loaded->GetUseOwnTemplate());
    EXPECT_EQ(loaded->GetTemplateName(), L"page.kvl");
    // Loading restores the stored ids instead of drawing new ones, so the source and its copy
    // share ids until RenewIds is called on one of them.
    EXPECT_EQ(loaded->GetId(), source->GetId());
    // An assertion, because the loop below indexes the children of both trees.
    ASSERT_EQ(ChildTitles(*loaded), ChildTitles(*source));
    for (size_t i = 0; i < 2; ++i) {
        const auto& got = loaded->GetChildren()[i];
        const auto& want = source->GetChildren()[i];
        EXPECT_EQ(got->GetId(), want->GetId());
        EXPECT_EQ(got->IsExpanded(), want->IsExpanded());
        EXPECT_EQ(got->GetParentSection().Get(), loaded.Get());
        EXPECT_EQ(NoteText(*got), NoteText(*want));
        ASSERT_EQ(got->GetPictures().size(), 1u);
        const auto& picture = got->GetPictures()[0];
        // The id comes back through the stored path.
        EXPECT_EQ(picture->GetImageId(), want->GetPictures()[0]->GetImageId());
        EXPECT_EQ(picture->GetAngle(), want->GetPictures()[0]->GetAngle());
        EXPECT_EQ(picture->GetGrayscale(), want->GetPictures()[0]->GetGrayscale());
        EXPECT_TRUE(picture->GetNewPage());
        EXPECT_EQ(picture->GetParent().Get(), got.Get());
    }
    // Storing the loaded tree again must give the same bytes, which also covers stored fields that
    // have no check of their own above.
    EXPECT_EQ(SectionBytes(*loaded), SectionBytes(*source));
    loaded->Detach();
}

TEST_F(SectionArchive, AnUnknownPathRegistersANewImage)
{
    // The bytes must be made before the second store exists, while the first one still knows the
    // paths of the image ids.
    auto bytes = SectionBytes(*source);
    FakeImagePaths otherStore;  // a store that has never seen the paths
    CQVRefPtr<CKavSection> loaded(new CKavSection());
    ASSERT_TRUE(LoadSection(*loaded, bytes));
    const auto& picture = loaded->GetChildren()[1]->GetPictures()[0];
    EXPECT_EQ(otherStore.GetImagePath(picture->GetImageId()), L"C:\\pictures\\1.jpg");
    loaded->Detach();
}

TEST_F(SectionArchive, EveryTruncationFailsCleanly)
{
    const auto bytes = SectionBytes(*source);
    // Taken before the loading starts, so the count covers the source tree alone.
    const int live = CKavObject::GetLiveCount();
    // Tries each proper prefix, from no bytes at all to one byte short of the whole.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        CQVRefPtr<CKavSection> loaded(new CKavSection());
        EXPECT_FALSE(LoadSection(*loaded, std::vector<uint8_t>(bytes.begin(), bytes.begin() + length)));
        loaded->Detach();
        // A failed load can leave part of a tree behind. Detach and Release must both come before
        // the count, or the section and its note would still be included.
        loaded.Release();
        EXPECT_EQ(CKavObject::GetLiveCount(), live);
    }
}

TEST_F(SectionArchive, ACountLargerThanTheDataIsRefused)
{
    auto bytes = SectionBytes(*source);
    // The child count follows the block header, the title, the flag, the
    // template name, the flag and the id.
    const size_t at = CQVBlockArchive::kContainerHeaderSize + 4 + 2 * 3 + 1 + 4 + 2 * 8 + 1 + 4;
    // The offset is 36 bytes past the header, and the 2 found there is the number of children. If
    // the layout or the fixture's texts change, the test stops here instead of altering some other
    // byte.
    ASSERT_EQ(bytes[at], 2);
    // Claims 127 children where the data holds two.
    bytes[at] = 0x7f;
    CQVRefPtr<CKavSection> loaded(new CKavSection());
    EXPECT_FALSE(LoadSection(*loaded, bytes));
    loaded->Detach();
}

}  // namespace

namespace {

TEST(PictureArchive, WithoutAStoreOfItsOwnThePathGoesThroughTheImageManager)
{
    LiveObjectCheck leaks;
    TempFolder folder;
    // The blank and the accented letter check that such a path survives storing and loading
    // unchanged.
    const std::wstring path = folder.File(L"picture \u00e9.jpg");
    CQVRefPtr<CKavSection> section(new CKavSection(nullptr, L"s"));
    CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
    picture->SetImageId(static_cast<int32_t>(GetImageManager().AddImageFile(path)));
    section->AppendPictures({picture});
    const auto bytes = SectionBytes(*section);
    CQVRefPtr<CKavSection> loaded(new CKavSection());
    ASSERT_TRUE(LoadSection(*loaded, bytes));
    ASSERT_EQ(loaded->GetPictures().size(), 1u);
    // The path is already registered, so loading must find the existing id rather than add a
    // second one.
    EXPECT_EQ(loaded->GetPictures()[0]->GetImageId(), picture->GetImageId());
    EXPECT_EQ(GetImageManager().GetImagePath(static_cast<uint32_t>(loaded->GetPictures()[0]->GetImageId())), path);
    loaded->Detach();
    section->Detach();
}

}  // namespace
