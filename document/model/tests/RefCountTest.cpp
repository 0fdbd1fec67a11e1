// Reference counts, parent-chain look-ups and the freeing of subtrees.

#include "ModelFixtures.h"

#include "base/richtext/IndexDecoder.h"
#include "document/model/UndoHistory.h"

namespace {

// Counts its own deletions, to see exactly when the count reaches zero.
class CountedProbe : public CQVRefCounter {
public:
    explicit CountedProbe(int& deletions) : deletions_(deletions) {}
    ~CountedProbe() override { ++deletions_; }

private:
    int& deletions_;
};

TEST(RefPtr, CopiesCountAndTheLastReleaseDeletesOnce)
{
    int deletions = 0;
    auto* probe = new CountedProbe(deletions);
    EXPECT_EQ(probe->GetRefCount(), 0);
    CQVRefPtr<CountedProbe> first(probe);
    {
        CQVRefPtr<CountedProbe> second(first);
        EXPECT_EQ(probe->GetRefCount(), 2);
    }
    EXPECT_EQ(probe->GetRefCount(), 1);
    first.Release();
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(first);
    first.Release();  // a released pointer holds null; nothing more happens
    EXPECT_EQ(deletions, 1);
}

TEST(RefPtr, AssigningTheHeldObjectKeepsItAlive)
{
    int deletions = 0;
    CQVRefPtr<CountedProbe> pointer(new CountedProbe(deletions));
    pointer = pointer;
    pointer.Assign(pointer.Get());
    EXPECT_EQ(pointer->GetRefCount(), 1);
    EXPECT_EQ(deletions, 0);
    CQVRefPtr<CountedProbe> other(new CountedProbe(deletions));
    pointer = other;  // the first object loses its last reference
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(other->GetRefCount(), 2);
}

TEST(KavObject, LookUpsWithoutARootAnswerNull)
{
    LiveObjectCheck leaks;
    CQVRefPtr<CKavSection> loose(new CKavSection(nullptr, L"loose"));
    EXPECT_EQ(loose->GetUndoHistory(), nullptr);
    EXPECT_EQ(loose->GetFontTable(), nullptr);
    EXPECT_EQ(loose->GetNote()->GetFontTable(), nullptr);
    loose->Detach();
}

TEST(KavObject, APictureThreeLevelsDownFindsTheRootsServices)
{
    LiveObjectCheck leaks;
    FakeImagePaths paths;
    KavUndoHistory history;
    CQVIndexDecoder fonts;
    CQVRefPtr<CKavSection> root(new CKavSection(nullptr, L"root"));
    root->SetUndoHistory(&history);
    root->SetFontTable(&fonts);
    auto leaf = AddChild(AddChild(AddChild(root, L"1"), L"1.1"), L"1.1.1");
    auto picture = AddPicture(paths, leaf, L"C:\\a.jpg", L"a");
    EXPECT_EQ(picture->GetUndoHistory(), &history);
    EXPECT_EQ(picture->GetFontTable(), &fonts);
    EXPECT_EQ(leaf->GetNote()->GetFontTable(), &fonts);
    // The note asks its section, never its own field.
    leaf->GetNote()->SetFontTable(nullptr);
    EXPECT_EQ(static_cast<CQVTextData*>(leaf->GetNote())->GetFontTable(), &fonts);
    root->Detach();
}

TEST(KavObject, ASubtreeLivesUntilDetachThenFreesWhole)
{
    FakeImagePaths paths;
    const int before = CKavObject::GetLiveCount();
    CKavSection* rawRoot = nullptr;
    {
        CQVRefPtr<CKavSection> root(new CKavSection(nullptr, L"root"));
        rawRoot = root.Get();
        auto child = AddChild(root, L"child");
        AddChild(child, L"grandchild");
        AddPicture(paths, child, L"C:\\p.png", L"p");
        // root, child, grandchild, three notes and a picture.
        EXPECT_EQ(CKavObject::GetLiveCount() - before, 7);
    }
    // Released without Detach: the children and notes still hold the tree.
    EXPECT_EQ(CKavObject::GetLiveCount() - before, 7);
    {
        CQVRefPtr<CKavSection> root(rawRoot);
        root->Detach();
    }
    EXPECT_EQ(CKavObject::GetLiveCount(), before);
}

}  // namespace
