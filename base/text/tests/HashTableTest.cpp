/*
 * Checks a chained hash table with string keys: its two hash functions, adding, finding and
 * removing items, and who deletes them. An item handed to Add belongs to the table from then on,
 * even when it is refused, until DetachAll gives the chains back. Deletions go into a shared
 * counter, which each test that reads it sets to zero first.
 */
#include "base/text/HashTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Items left in a table are counted when it is destroyed, after a test's last check, so the count
// carries over into later tests.
int g_deletedItems = 0;

struct CountedItem : CHashItem {
    explicit CountedItem(const char* key) : CHashItem(key) {}
    ~CountedItem() override { ++g_deletedItems; }
};

} // namespace

TEST(HashTableHash, ValuesOfKnownKeys)
{
    struct Case { const char* key; uint32_t keyHash; uint32_t bucket512; };
    // KeyHash fits shifting left by 3 and XORing the next character: 0x61 becomes 0x308, with 0x62
    // that is 0x36A, then 0x1B50 with 0x63 is 0x1B33. The bucket number fits doubling instead:
    // 0xC2 with 0x62 is 0xA0, or 160, then 0x140 with 0x63 is 0x123, or 291.
    const Case cases[] = {
        {"ab", 0x36A, 160},
        {"abc", 0x1B33, 291},
        {"abcdefghijklmnop", 0xFCFBF38F, 510},  // shifts by 11 and 3, not a rotation
        {"\xE9", 0xFFFFFFE9, 489},
        {"\xFF", 0, 511},                       // 0xFFFFFFFF folds to 0
        {"", 0, 0},
    };
    CHashTable table(512);
    for (const Case& c : cases) {
        EXPECT_EQ(table.KeyHash(c.key), c.keyHash) << c.key;
        EXPECT_EQ(table.BucketHash(c.key), c.bucket512) << c.key;
    }
    // With 0xFFFF buckets the 16-bit value shows whole; 512 buckets leave 0x1E9 of it, the 489
    // above.
    CHashTable wide(0xFFFF);
    EXPECT_EQ(wide.BucketHash("\xE9"), 0xFFE9u);  // the byte is sign-extended to 16 bits
}

TEST(HashTableItems, AddFindAndRemoveWithinOneChain)
{
    CHashTable table(1);  // every key shares the one chain
    for (const char* key : {"one", "two", "three"})
        EXPECT_TRUE(table.AddKey(key)) << key;
    ASSERT_NE(table.Find("two"), nullptr);
    EXPECT_STREQ(table.Find("two")->GetKey(), "two");
    EXPECT_EQ(table.Find("two")->GetKeyHash(), table.KeyHash("two"));
    EXPECT_EQ(table.Find("four"), nullptr);
    EXPECT_EQ(table.Find("Two"), nullptr);  // case-sensitive

    EXPECT_TRUE(table.Remove("one"));  // the head
    EXPECT_EQ(table.Find("one"), nullptr);
    EXPECT_NE(table.Find("two"), nullptr);
    EXPECT_NE(table.Find("three"), nullptr);
    EXPECT_FALSE(table.Remove("one"));
    EXPECT_TRUE(table.Remove("three"));  // the tail
    EXPECT_NE(table.Find("two"), nullptr);
    EXPECT_TRUE(table.AddKey("one"));
    // New items go to the end of the chain, so the key added again now follows "two".
    EXPECT_EQ(table.Find("two")->GetNext(), table.Find("one"));
}

TEST(HashTableItems, DuplicatesAreRefusedAndDeleted)
{
    CHashTable table(512);
    EXPECT_TRUE(table.AddKey("Image"));
    EXPECT_FALSE(table.AddKey("Image"));
    g_deletedItems = 0;
    // Add deletes a refused item itself, so the caller must not touch it afterwards.
    EXPECT_FALSE(table.Add(new CountedItem("Image")));
    EXPECT_EQ(g_deletedItems, 1);
    EXPECT_TRUE(table.Add(new CountedItem("Section")));
    EXPECT_EQ(table.Find("Section")->GetKeyHash(), table.KeyHash("Section"));
    EXPECT_FALSE(table.Add(nullptr));
}

TEST(HashTableItems, LongKeysAreCutAndFoundAgain)
{
    const std::string key70(70, 'k');
    // Keys keep 63 characters, and both strings agree that far, so they are the same key. Searches
    // must cut before hashing, or a long spelling could look in another bucket.
    const std::string other70 = std::string(63, 'k') + "different";
    CHashTable table(512);
    ASSERT_TRUE(table.AddKey(key70.c_str()));
    CHashItem* item = table.Find(key70.c_str());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::string(item->GetKey()), std::string(63, 'k'));
    EXPECT_EQ(table.Find(std::string(63, 'k').c_str()), item);
    EXPECT_EQ(table.Find(std::string(62, 'k').c_str()), nullptr);
    EXPECT_FALSE(table.AddKey(other70.c_str()));  // the same key once cut
    EXPECT_TRUE(table.Remove(other70.c_str()));
    EXPECT_EQ(table.Find(key70.c_str()), nullptr);
    EXPECT_TRUE(table.Add(new CHashItem(key70.c_str())));
    EXPECT_NE(table.Find(key70.c_str()), nullptr);
}

TEST(HashTableItems, TableWithoutBucketsRefusesEverything)
{
    CHashTable table(0);
    EXPECT_EQ(table.GetBucketCount(), 0);
    EXPECT_EQ(table.Find("a"), nullptr);
    EXPECT_FALSE(table.AddKey("a"));
    g_deletedItems = 0;
    EXPECT_FALSE(table.Add(new CountedItem("a")));
    EXPECT_EQ(g_deletedItems, 1);
    EXPECT_FALSE(table.Remove("a"));
    EXPECT_FALSE(table.Query());
}

TEST(HashTableItems, DeleteAllAndDestructionDeleteEveryItem)
{
    g_deletedItems = 0;
    {
        CHashTable table(4);
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(table.Add(new CountedItem(std::to_string(i).c_str())));
        // DeleteAll leaves an empty table that still takes items; the destructor then deletes the
        // 20 new ones, making 70.
        table.DeleteAll();
        EXPECT_EQ(g_deletedItems, 50);
        EXPECT_EQ(table.Find("7"), nullptr);
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(table.Add(new CountedItem(std::to_string(i).c_str())));
    }
    EXPECT_EQ(g_deletedItems, 70);
}

TEST(HashTableItems, DetachAllLeavesItemsToTheirOwner)
{
    auto* first = new CountedItem("a");
    auto* second = new CountedItem("b");
    g_deletedItems = 0;
    {
        // One bucket puts both items into one chain. DetachAll keeps their link, so deleting the
        // first deletes the second too, and the second must not be deleted separately.
        CHashTable table(1);
        ASSERT_TRUE(table.Add(first));
        ASSERT_TRUE(table.Add(second));
        table.DetachAll();
        EXPECT_EQ(table.Find("a"), nullptr);
    }
    EXPECT_EQ(g_deletedItems, 0);
    delete first;  // owns the rest of its chain
    EXPECT_EQ(g_deletedItems, 2);
}

TEST(HashTableItems, SelfCheckLeavesTheTableAsItWas)
{
    CHashTable empty(512);
    EXPECT_TRUE(empty.SelfCheck());
    EXPECT_EQ(empty.Find("000"), nullptr);

    CHashTable filled(512);
    ASSERT_TRUE(filled.AddKey("000"));
    ASSERT_TRUE(filled.AddKey("012"));
    // The result is not compared here; what matters is that keys stored before the check are still
    // there.
    filled.SelfCheck();
    EXPECT_NE(filled.Find("000"), nullptr);
    EXPECT_NE(filled.Find("012"), nullptr);
}
