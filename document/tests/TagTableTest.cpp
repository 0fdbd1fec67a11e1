/*
 * Exercises a tag table in four cases: parents gathered over repeated registration, ownership of a
 * delegate that is not kept, caching of the last look-up, and merging of default and read
 * parameters. CountingTable stubs out the grammar steps and counts hash calls, which makes a cache
 * hit visible as a count that does not move. CountedDelegate does the same for destruction,
 * through a counter owned by the test.
 */
#include "document/TagTable.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned kBoth = CNewParamCell::kKeepAttributes | CNewParamCell::kKeepText;

// A grammar-less table that counts hash look-ups.
class CountingTable : public CTagTable {
public:
    CountingTable() : CTagTable(nullptr, nullptr) {}
    bool BuildTagTable() override { return true; }
    bool Ask() override { return true; }
    uint32_t BucketHash(const char* key) override
    {
        ++lookups;
        return CTagTable::BucketHash(key);
    }
    int lookups = 0;
};

// A delegate that counts its own destruction.
struct CountedDelegate : CTagDelegateVoid {
    explicit CountedDelegate(int* deleted) : deleted(deleted) {}
    ~CountedDelegate() override { ++*deleted; }
    void OnBegin(const wchar_t*) override {}
    void OnEnd(const wchar_t*) override {}
    int* deleted;
};

TEST(TagTable, RegistrationCollectsParentsInOrder)
{
    CountingTable table;
    EXPECT_TRUE(table.AddTag("R", nullptr, nullptr, kBoth, nullptr, nullptr, 0));
    EXPECT_TRUE(table.AddTag("S", "R", nullptr, kBoth, nullptr, nullptr, 0));
    EXPECT_TRUE(table.AddTag("A", "R", nullptr, kBoth, nullptr, nullptr, 0));
    // Registering A a second time adds S beside R instead of replacing it, as both checks on a
    // below show.
    EXPECT_TRUE(table.AddTag("A", "S", nullptr, kBoth, nullptr, nullptr, 0));
    EXPECT_TRUE(table.AddTag("B", "Later", nullptr, kBoth, nullptr, nullptr, 0));
    EXPECT_TRUE(table.AddTag("Later", "R", nullptr, kBoth, nullptr, nullptr, 0));

    CTagItem* r = table.FindTagA("R");
    CTagItem* s = table.FindTagA("S");
    CTagItem* a = table.FindTagA("A");
    CTagItem* b = table.FindTagA("B");
    ASSERT_TRUE(r && s && a && b);
    EXPECT_TRUE(r->IsAllowedParent(nullptr));  // the root
    EXPECT_FALSE(s->IsAllowedParent(nullptr));
    EXPECT_TRUE(a->IsAllowedParent(r));
    EXPECT_TRUE(a->IsAllowedParent(s));
    EXPECT_FALSE(a->IsAllowedParent(a));
    // A parent registered afterwards adds nothing: B can only be a root.
    EXPECT_TRUE(b->IsAllowedParent(nullptr));
    EXPECT_FALSE(b->IsAllowedParent(table.FindTagA("Later")));
}

TEST(TagTable, SecondRegistrationDropsItsDelegateAndCell)
{
    // Declared before table and so destroyed after it: delegates still held by the table can write
    // to the counter until the end.
    int deleted = 0;
    CountingTable table;
    // Attribute lists alternate name and value and end with a null pointer.
    const wchar_t* first[] = {L"x", L"1", nullptr};
    const wchar_t* second[] = {L"x", L"2", nullptr};
    table.AddTag("R", nullptr, nullptr, kBoth, nullptr, nullptr, 0);
    table.AddTag("A", nullptr, std::make_unique<CountedDelegate>(&deleted), kBoth, nullptr, first, 0);
    EXPECT_TRUE(table.AddTag("A", "R", std::make_unique<CountedDelegate>(&deleted), kBoth, nullptr, second, 0));
    // True does not mean the new delegate was taken: AddTag received it through unique_ptr and it
    // is already destroyed, while A keeps its first one until DeleteAll brings the count to 2.
    EXPECT_EQ(deleted, 1);
    CTagItem* a = table.FindTagA("A");
    ASSERT_TRUE(a && a->GetDefaultCell());
    EXPECT_EQ(*a->GetDefaultCell()->FindAttribute(L"x"), L"1");
    table.DeleteAll();
    EXPECT_EQ(deleted, 2);
}

TEST(TagTable, FindAnswersARepeatFromTheCache)
{
    CountingTable table;
    table.AddTag("Doc", nullptr, nullptr, kBoth, nullptr, nullptr, 0);
    table.AddTag("Item", "Doc", nullptr, kBoth, nullptr, nullptr, 0);
    // Registration may hash names too, so the count starts afresh here.
    table.lookups = 0;
    CTagItem* first = table.FindTag(L"Item");
    int afterFirst = table.lookups;
    CTagItem* second = table.FindTag(L"Item");
    EXPECT_EQ(first, second);
    EXPECT_EQ(table.GetLastFound(), first);
    // Guards the next check: if the first FindTag had not hashed at all, equal counts would prove
    // nothing about the cache.
    EXPECT_GT(afterFirst, 0);
    EXPECT_EQ(table.lookups, afterFirst);
    EXPECT_EQ(table.FindTag(nullptr), nullptr);
    EXPECT_EQ(table.FindTagA("item"), nullptr);  // names compare exactly
    // Removing the cached item forgets it.
    EXPECT_TRUE(table.Remove("Item"));
    EXPECT_EQ(table.GetLastFound(), nullptr);
    EXPECT_EQ(table.FindTag(L"Item"), nullptr);
}

TEST(TagTable, BeginCellMergesTheDefaultWithWhatWasRead)
{
    CountingTable table;
    table.AddTagList("P", nullptr, nullptr, kBoth, L"default text", L"Align", L"left", L"Size", L"10");
    table.AddTag("Q", nullptr, nullptr, kBoth, nullptr, nullptr, 0);
    CTagItem* p = table.FindTagA("P");
    CTagItem* q = table.FindTagA("Q");
    ASSERT_TRUE(p && q);
    EXPECT_EQ(q->GetDefaultCell(), nullptr);  // nothing to default

    const wchar_t* read[] = {L"Size", L"12", L"F", L"1,2", nullptr};
    // Text and attributes merge separately: the empty text leaves the default text, Align is not
    // read and stays left, Size 12 replaces 10, and F is new, with its comma turned into a
    // semicolon.
    p->BeginCell(CNewParamCell(L"", read, kBoth));
    CNewParamCell* cell = table.GetTagParams(L"P");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetText(), L"default text");
    EXPECT_EQ(*cell->FindAttribute(L"Align"), L"left");
    EXPECT_EQ(*cell->FindAttribute(L"Size"), L"12");
    EXPECT_EQ(*cell->FindAttribute(L"F"), L"1;2");
    // The default stays untouched for the next element.
    EXPECT_EQ(*p->GetDefaultCell()->FindAttribute(L"Size"), L"10");

    // Without a default the cell's text is just what was read, and it stays available until
    // DropCell, after which the look-up gives null.
    q->BeginCell(CNewParamCell(L"q", nullptr, kBoth));
    EXPECT_EQ(table.GetTagParamsA("Q")->GetText(), L"q");
    q->DropCell();
    EXPECT_EQ(table.GetTagParamsA("Q"), nullptr);
    EXPECT_EQ(table.GetTagParams(L"Unknown"), nullptr);
}

} // namespace
