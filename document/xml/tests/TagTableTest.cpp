/*
 * Checks the tag table from registration to the cells its items hand out while a document is read.
 * Tags go in through AddTag or AddTagList, look-ups return CTagItem pointers, and an item merges
 * its default cell with the attributes and text just read into a current cell. Tests that count
 * work or destruction do it through two small helpers, one overriding the hash, the other counting
 * in its destructor. Registration order matters, since a parent counts only if it is already in
 * the table.
 */
#include "document/xml/TagTable.h"

#include "base/text/TextEncoding.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Both flags are set so that a cell keeps its attributes and its text, and a test can check
// either.
constexpr unsigned kBoth = CNewParamCell::kKeepAttributes | CNewParamCell::kKeepText;

// A grammar-less table that counts hash look-ups.
class CountingTable : public CTagTable {
public:
    CountingTable() : CTagTable(nullptr, nullptr) {}
    bool BuildTagTable() override { return true; }
    bool Ask() override { return true; }
    // The override only counts: the base result is returned unchanged, so items land in and are
    // found in the same buckets as without it.
    uint32_t BucketHash(const char* key) override
    {
        ++lookups;
        return CTagTable::BucketHash(key);
    }
    int lookups = 0;
};

// A delegate that counts its own destruction.
struct CountedDelegate : CTagDelegateVoid {
    // The counter is borrowed, not owned, so the int must outlive every delegate that points to
    // it.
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
    // A second registration of A returns true and extends its parents: A is then allowed under
    // both R and S.
    EXPECT_TRUE(table.AddTag("A", "S", nullptr, kBoth, nullptr, nullptr, 0));
    // Later is not registered yet at this point. The call still succeeds, but the unknown parent
    // is not recorded.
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
    // A failed look-up of Later would pass null here, which B accepts as a root, so this line also
    // shows that Later itself was registered.
    EXPECT_FALSE(b->IsAllowedParent(table.FindTagA("Later")));
}

TEST(TagTable, SecondRegistrationDropsItsDelegateAndCell)
{
    // Declared before the table so that it is destroyed after it: a delegate that dies with the
    // table still finds a live counter.
    int deleted = 0;
    CountingTable table;
    const wchar_t* first[] = {L"x", L"1", nullptr};
    const wchar_t* second[] = {L"x", L"2", nullptr};
    table.AddTag("R", nullptr, nullptr, kBoth, nullptr, nullptr, 0);
    table.AddTag("A", nullptr, std::make_unique<CountedDelegate>(&deleted), kBoth, nullptr, first, 0);
    // The new parent R is accepted, so the call returns true, yet the delegate and the cell with
    // x=2 are discarded because A already has its own.
    EXPECT_TRUE(table.AddTag("A", "R", std::make_unique<CountedDelegate>(&deleted), kBoth, nullptr, second, 0));
    EXPECT_EQ(deleted, 1);
    CTagItem* a = table.FindTagA("A");
    ASSERT_TRUE(a && a->GetDefaultCell());
    EXPECT_EQ(*a->GetDefaultCell()->FindAttribute(L"x"), L"1");
    // Clearing the table destroys the first delegate, the one A kept, which takes the count from 1
    // to 2.
    table.DeleteAll();
    EXPECT_EQ(deleted, 2);
}

TEST(TagTable, FindAnswersARepeatFromTheCache)
{
    CountingTable table;
    table.AddTag("Doc", nullptr, nullptr, kBoth, nullptr, nullptr, 0);
    table.AddTag("Item", "Doc", nullptr, kBoth, nullptr, nullptr, 0);
    // Reset after registration, so that hashing done by AddTag cannot satisfy the check below that
    // the first look-up hashed.
    table.lookups = 0;
    CTagItem* first = table.FindTag(L"Item");
    int afterFirst = table.lookups;
    CTagItem* second = table.FindTag(L"Item");
    EXPECT_EQ(first, second);
    EXPECT_EQ(table.GetLastFound(), first);
    EXPECT_GT(afterFirst, 0);
    // An unchanged count proves the repeat was answered without hashing; equal pointers alone
    // would not show that.
    EXPECT_EQ(table.lookups, afterFirst);
    EXPECT_EQ(table.FindTag(nullptr), nullptr);
    EXPECT_EQ(table.FindTagA("item"), nullptr);  // names compare exactly
    // Removing the cached item forgets it.
    EXPECT_TRUE(table.Remove("Item"));
    EXPECT_EQ(table.GetLastFound(), nullptr);
    // A stale cache would still answer this name with the removed item, as it was the last one
    // found.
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
    // The empty text leaves the default text in place. Size is in both lists and the read 12 beats
    // the default 10, Align comes from the default alone, and F from the read list alone.
    p->BeginCell(CNewParamCell(L"", read, kBoth));
    CNewParamCell* cell = table.GetTagParams(L"P");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetText(), L"default text");
    EXPECT_EQ(*cell->FindAttribute(L"Align"), L"left");
    EXPECT_EQ(*cell->FindAttribute(L"Size"), L"12");
    // The comma in the value of F comes back as a semicolon: 1,2 is kept as 1;2.
    EXPECT_EQ(*cell->FindAttribute(L"F"), L"1;2");
    // The default stays untouched for the next element.
    EXPECT_EQ(*p->GetDefaultCell()->FindAttribute(L"Size"), L"10");

    q->BeginCell(CNewParamCell(L"q", nullptr, kBoth));
    EXPECT_EQ(table.GetTagParamsA("Q")->GetText(), L"q");
    q->DropCell();
    // After a drop the answer is null, the same as for a tag that was never registered.
    EXPECT_EQ(table.GetTagParamsA("Q"), nullptr);
    EXPECT_EQ(table.GetTagParams(L"Unknown"), nullptr);
}

// One cell per item is refilled element after element: nothing of an
// earlier element may show through a later one with fewer attributes.
TEST(TagTable, ParserCellsRefilledInPlaceKeepNothingOfTheLastElement)
{
    CountingTable table;
    table.AddTagList("P", nullptr, nullptr, kBoth, L"default text", L"Align", L"left", L"Size", L"10");
    table.AddTag("Q", nullptr, nullptr, kBoth, nullptr, nullptr, 0);
    CTagItem* p = table.FindTagA("P");
    CTagItem* q = table.FindTagA("Q");
    ASSERT_TRUE(p && q);

    // The rows hold a raw pointer into this string, so it has to live as long as they do.
    const std::string longValue(300, 'v');
    struct Row {
        CTagItem* item;
        std::vector<const char*> pairs;  // null-ended by the loop
        // Null means that nothing is appended, and the cell must then show only its default text,
        // or none.
        const wchar_t* text;             // appended after the start
        std::vector<std::wstring> expected;  // names and values in order
        const wchar_t* expectedText;
    } rows[] = {
        {q, {"a", "1", "b", longValue.c_str(), "F", "1,2,3"}, L"first", {L"a", L"1", L"b", std::wstring(300, L'v'),
                                                                        L"F", L"1;2;3"}, L"first"},
        {q, {"c", "caf\xc3\xa9"}, nullptr, {L"c", L"caf\u00e9"}, L""},
        {q, {}, nullptr, {}, L""},
        {q, {"d", "", "e", "2", "d", "3"}, L"x", {L"d", L"3", L"e", L"2"}, L"x"},
        // Read values win over the defaults, which come first.
        {p, {"Size", "12", "Extra", "\xe2\x82\xac"}, nullptr, {L"Align", L"left", L"Size", L"12", L"Extra", L"\u20ac"},
         L"default text"},
        {p, {}, L" more", {L"Align", L"left", L"Size", L"10"}, L"default text more"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Row& row = rows[i];
        // Copied so the ending null can be added without changing the row. An element without
        // attributes thus passes a list holding just the null.
        std::vector<const char*> pairs = row.pairs;
        pairs.push_back(nullptr);
        row.item->BeginCellUtf8(pairs.data());
        CNewParamCell* cell = row.item->GetCurrentCell();
        ASSERT_NE(cell, nullptr) << i;
        if (row.text)
            cell->AppendText(row.text);
        // Names and values are counted as separate strings, so three attributes match six expected
        // entries. A mismatch stops the test before the loop below indexes past what the cell
        // holds.
        ASSERT_EQ(cell->GetAttributeCount() * 2, static_cast<int>(row.expected.size())) << i;
        for (size_t k = 0; k < row.expected.size(); ++k)
            EXPECT_EQ(cell->GetAttributes().GetString(static_cast<int>(k)), row.expected[k]) << i << " " << k;
        EXPECT_EQ(cell->GetText(), row.expectedText) << i;
        EXPECT_EQ(cell->GetFlags(), kBoth) << i;
    }
    // The default is never written through the refilled cell.
    ASSERT_EQ(p->GetDefaultCell()->GetAttributeCount(), 2);
    EXPECT_EQ(*p->GetDefaultCell()->FindAttribute(L"Size"), L"10");
    // The last row appended " more" to the current cell of P; the default must not have grown with
    // it.
    EXPECT_EQ(p->GetDefaultCell()->GetText(), L"default text");

    // A dropped cell is gone for the handlers; the next element gets a clean one.
    q->DropCell();
    EXPECT_EQ(q->GetCurrentCell(), nullptr);
    const char* next[] = {"z", "9", nullptr};
    q->BeginCellUtf8(next);
    ASSERT_NE(q->GetCurrentCell(), nullptr);
    EXPECT_EQ(q->GetCurrentCell()->GetAttributeCount(), 1);
    EXPECT_EQ(q->GetCurrentCell()->GetText(), L"");

    // A copy of a refilled cell holds just its own attributes.
    CNewParamCell copy(*q->GetCurrentCell());
    EXPECT_EQ(copy.GetAttributeCount(), 1);
    // One name and one value. Q held six strings in the first row, so a copy that took leftovers
    // along would show more than two.
    EXPECT_EQ(copy.GetAttributes().GetStringCount(), 2);
}

TEST(TagTable, NamesAreFoundInEveryForm)
{
    CountingTable table;
    std::string ansiName = WideToAnsi(L"Caf\u00e9");
    std::string longName(100, 'L');
    std::wstring wideLongName(100, L'L');
    ASSERT_TRUE(table.AddTag("Doc", nullptr, nullptr, kBoth, nullptr, nullptr, 0));
    ASSERT_TRUE(table.AddTag(ansiName.c_str(), "Doc", nullptr, kBoth, nullptr, nullptr, 0));
    ASSERT_TRUE(table.AddTag(longName.c_str(), "Doc", nullptr, kBoth, nullptr, nullptr, 0));
    CTagItem* doc = table.FindTagA("Doc");
    CTagItem* cafe = table.FindTagA(ansiName.c_str());
    CTagItem* longItem = table.FindTagA(longName.c_str());
    // Without this check a name that was not found would put null into the table of cases, and the
    // comparison would pass for the wrong reason.
    ASSERT_TRUE(doc && cafe && longItem);
    struct {
        const char* utf8;
        const wchar_t* wide;
        CTagItem* expected;
    } cases[] = {
        {"Doc", L"Doc", doc},
        {"Caf\xc3\xa9", L"Caf\u00e9", cafe},
        {longName.c_str(), wideLongName.c_str(), longItem},
        {"doc", L"doc", nullptr},
        {"Cafe", L"Cafe", nullptr},
    };
    // Each name is looked up in UTF-8 and in wide form and must give the same item. The last two
    // cases expect null, since a different case or a missing accent makes another name.
    for (const auto& c : cases) {
        EXPECT_EQ(table.FindTagUtf8(c.utf8), c.expected) << c.utf8;
        EXPECT_EQ(table.FindTag(c.wide), c.expected) << c.utf8;
    }
    EXPECT_EQ(table.FindTagUtf8(nullptr), nullptr);
}

} // namespace
