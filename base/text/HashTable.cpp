/*
 * Keeps string-keyed items in chained buckets with two hashes: BucketHash picks the chain, and
 * KeyHash screens items before their text is compared. Each bucket owns its first item and each
 * item owns the next, so deleting an item that is still linked deletes the rest of its chain. Add
 * and AddKey both finish in Insert, which appends at the tail and refuses a key already there. A
 * table without buckets refuses every key and finds nothing.
 */
#include "base/text/HashTable.h"

#include <cstdlib>
#include <cstring>
#include <new>

CHashItem::CHashItem(const char* key)
{
    // A null key is stored as an empty string, and reading stops after 63 characters even if no
    // terminator has come.
    size_t length = key ? strnlen(key, kMaxKeyLength) : 0;
    key_ = static_cast<char*>(malloc(length + 1));
    if (key_) {
        if (length)
            memcpy(key_, key, length);
        key_[length] = '\0';
    }
}

CHashItem::~CHashItem()
{
    free(key_);
    // Unlinked one by one so that a long chain does not recurse deeply.
    CHashItem* next = next_;
    while (next) {
        CHashItem* after = next->next_;
        // Cleared first, so that the destructor of next finds no chain of its own to walk.
        next->next_ = nullptr;
        delete next;
        next = after;
    }
}

CHashTable::CHashTable(uint16_t bucketCount)
{
    if (bucketCount == 0)
        return;
    // The empty parentheses null every head. If the allocation fails the count stays 0, which the
    // other methods take as a table without buckets.
    buckets_ = new (std::nothrow) CHashItem*[bucketCount]();
    if (buckets_)
        bucketCount_ = bucketCount;
}

CHashTable::~CHashTable()
{
    CHashTable::DeleteAll();
    delete[] buckets_;
}

// Rotates 16 bits left by one and XORs in each sign-extended character. For "ab", 0x61 becomes
// 0xC2, and XOR 0x62 gives 0xA0; with 100 buckets that is 160 % 100 = 60.
uint32_t CHashTable::BucketHash(const char* key)
{
    uint16_t h = 0;
    for (int i = 0; key && key[i] && i < CHashItem::kMaxKeyLength; ++i) {
        auto c = static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(key[i])));
        h = static_cast<uint16_t>(((h << 1) | (h >> 15)) ^ c);
    }
    return bucketCount_ ? h % bucketCount_ : h;
}

uint32_t CHashTable::KeyHash(const char* key)
{
    uint32_t h = 0;
    for (int i = 0; key && key[i] && i < CHashItem::kMaxKeyLength; ++i) {
        auto c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(key[i])));
        h = ((h >> 11) | (h << 3)) ^ c;
    }
    // The remainder changes a single value: 0xFFFFFFFF becomes 0.
    return h % 0xFFFFFFFFu;
}

bool CHashTable::Matches(const CHashItem* item, const char* key)
{
    const char* itemKey = item ? item->GetKey() : nullptr;
    // The stored hash is valid only once Insert has set it. The comparison stops at 63 characters,
    // so a longer key still matches its cut form.
    return itemKey && key && item->keyHash_ == KeyHash(key) &&
           strncmp(itemKey, key, CHashItem::kMaxKeyLength) == 0;
}

CHashItem* CHashTable::Find(const char* key)
{
    if (!bucketCount_ || !key)
        return nullptr;
    uint32_t bucket = BucketHash(key);
    // BucketHash can be overridden, so its result is checked before it indexes the array.
    if (bucket >= bucketCount_)
        return nullptr;
    for (CHashItem* item = buckets_[bucket]; item; item = item->GetNext()) {
        if (Matches(item, key))
            return item;
    }
    return nullptr;
}

CHashItem* CHashTable::FindChainTail(uint32_t bucket, const char* key)
{
    if (bucket >= bucketCount_)
        return nullptr;
    CHashItem* tail = nullptr;
    for (CHashItem* item = buckets_[bucket]; item; item = item->GetNext()) {
        if (Matches(item, key))
            return nullptr;
        tail = item;
    }
    return tail;
}

// Expects a bucket within range. Takes ownership of item and deletes it on failure.
bool CHashTable::Insert(uint32_t bucket, CHashItem* item)
{
    const char* key = item->GetKey();
    if (!key) {
        delete item;
        return false;
    }
    if (buckets_[bucket]) {
        CHashItem* tail = FindChainTail(bucket, key);
        // The chain is known not to be empty here, so null can only mean a duplicate key.
        if (!tail) {
            delete item;
            return false;
        }
        tail->next_ = item;
    } else {
        buckets_[bucket] = item;
    }
    item->keyHash_ = KeyHash(key);
    return true;
}

bool CHashTable::Add(CHashItem* item)
{
    if (!item)
        return false;
    // Without buckets, 0 still fails the range test below, so the item is deleted as the ownership
    // rule demands.
    uint32_t bucket = bucketCount_ ? BucketHash(item->GetKey()) : 0;
    if (bucket >= bucketCount_ || !item->GetKey()) {
        delete item;
        return false;
    }
    return Insert(bucket, item);
}

bool CHashTable::AddKey(const char* key)
{
    if (!bucketCount_ || !key)
        return false;
    uint32_t bucket = BucketHash(key);
    if (bucket >= bucketCount_)
        return false;
    auto* item = new (std::nothrow) CHashItem(key);
    if (!item)
        return false;
    return Insert(bucket, item);
}

bool CHashTable::Remove(const char* key)
{
    if (!bucketCount_ || !key)
        return false;
    uint32_t bucket = BucketHash(key);
    if (bucket >= bucketCount_)
        return false;
    CHashItem* previous = nullptr;
    for (CHashItem* item = buckets_[bucket]; item; previous = item, item = item->next_) {
        if (!Matches(item, key))
            continue;
        if (previous)
            previous->next_ = item->next_;
        else
            buckets_[bucket] = item->next_;
        // Without this the destructor would delete the items after it, which the chain still uses.
        item->next_ = nullptr;
        delete item;
        return true;
    }
    return false;
}

void CHashTable::DetachAll()
{
    for (uint32_t i = 0; i < bucketCount_; ++i)
        buckets_[i] = nullptr;
}

void CHashTable::DeleteAll()
{
    for (uint32_t i = 0; i < bucketCount_; ++i) {
        // Deleting the head takes its whole chain along.
        delete buckets_[i];
        buckets_[i] = nullptr;
    }
}

bool CHashTable::Query()
{
    return false;
}

bool CHashTable::SelfCheck()
{
    bool ok = true;
    if (!Find("000")) {
        ok = AddKey("000") && Find("000") != nullptr;
        // Remove stands first so that it runs even when ok is already false.
        ok = Remove("000") && ok;
    }
    if (!Find("012"))
        ok = !Remove("012") && ok;
    return ok;
}
