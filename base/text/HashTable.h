#pragma once
// Fixed-size, separately chained hash table keyed by 8-bit strings. Keys are
// kept cut to their first 63 characters, and every lookup hashes and
// compares the key cut the same way, so a longer key is found again.

#include <cstdint>

class CHashItem {
public:
    static constexpr int kMaxKeyLength = 63;

    explicit CHashItem(const char* key);
    // Frees the key and deletes the rest of the chain.
    virtual ~CHashItem();
    CHashItem(const CHashItem&) = delete;
    CHashItem& operator=(const CHashItem&) = delete;

    virtual CHashItem* GetNext() const { return next_; }
    // Null when the key could not be allocated.
    virtual const char* GetKey() const { return key_; }
    uint32_t GetKeyHash() const { return keyHash_; }

private:
    friend class CHashTable;

    char* key_;                   // owned, from the C allocator
    uint32_t keyHash_ = 0;
    CHashItem* next_ = nullptr;  // owned: the rest of the chain
};

class CHashTable {
public:
    explicit CHashTable(uint16_t bucketCount);
    // Deletes every item, then the bucket array.
    virtual ~CHashTable();
    CHashTable(const CHashTable&) = delete;
    CHashTable& operator=(const CHashTable&) = delete;

    virtual CHashItem* Find(const char* key);
    // Adds, finds and removes the key "000" and checks that the absent key
    // "012" cannot be removed; keys already present are left alone.
    virtual bool SelfCheck();
    // Derived tables answer queries of their own.
    virtual bool Query();
    // The last item of the bucket's chain; null when the bucket is empty or
    // holds the key already.
    virtual CHashItem* FindChainTail(uint32_t bucket, const char* key);
    virtual uint32_t BucketHash(const char* key);
    virtual uint32_t KeyHash(const char* key);
    // Empties every bucket without deleting items owned elsewhere.
    virtual void DetachAll();
    virtual bool Matches(const CHashItem* item, const char* key);
    virtual bool AddKey(const char* key);
    // Takes ownership of item; on failure deletes it and answers false.
    virtual bool Add(CHashItem* item);
    virtual bool Remove(const char* key);
    virtual void DeleteAll();

    uint16_t GetBucketCount() const { return bucketCount_; }

private:
    bool Insert(uint32_t bucket, CHashItem* item);

    uint16_t bucketCount_ = 0;
    CHashItem** buckets_ = nullptr;  // owned array; each head owns its chain
};
