/*
 * Hashes a key, takes the hash modulo the table size as the bucket and walks that bucket's chain.
 * SetAt and loading from an archive go through operator[], so storing under an existing key
 * replaces its value. The table stays empty until the first insertion or an InitHashTable that
 * allocates it, and lookups treat an empty table as an empty map. Iteration follows bucket order,
 * not insertion order.
 */
#pragma once
// CMap: a hash table of key/value pairs with chained buckets, and the named
// maps built on it. The table has a fixed number of buckets (17 unless
// InitHashTable says otherwise; a prime about 20% above the expected count
// suits); entries beyond that share chains. Nodes come from blocks of
// nBlockSize. GetNextAssoc moves on before it answers, so the pair it just
// answered may be removed while iterating.

#include "classlib/CollectionHelpers.h"

// KEY and VALUE are what a node stores; ARG_KEY and ARG_VALUE are how callers pass them. HashKey
// is chosen by ARG_KEY and must give equal keys equal hashes, or Find misses entries that are
// there.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    class CPair {
    public:
        // Const because the key decides the bucket: a changed key would leave the node in a chain
        // where Find no longer looks.
        const KEY key;
        VALUE value;

    protected:
        explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
    };

protected:
    using KeyArg = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;

    class CAssoc : public CPair {
    public:
        CAssoc(ARG_KEY keyval, UINT hash) : CPair(keyval), nHashValue(hash) {}
        CAssoc* pNext = nullptr;
        // Kept so that After and InitHashTable can place a node without hashing its key again, and
        // so that a chain walk can skip the key comparison when the hashes differ.
        UINT nHashValue;
    };

public:
    explicit CMap(INT_PTR nBlockSize = 10) : m_blocks(nBlockSize) {}
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const CAssoc* assoc = Find(key);
        if (!assoc)
            return FALSE;
        rValue = assoc->value;
        return TRUE;
    }
    const CPair* PLookup(ARG_KEY key) const { return Find(key); }
    CPair* PLookup(ARG_KEY key) { return Find(key); }
    // The value of key, made (value-initialised) when missing.
    VALUE& operator[](ARG_KEY key)
    {
        if (CAssoc* assoc = Find(key))
            return assoc->value;
        if (m_table.empty())
            AllocTable();
        UINT hash = HashKey<ARG_KEY>(key);
        // The new node goes to the head of its chain. Hash 40 in a table of 17 buckets lands in
        // bucket 40 % 17 = 6.
        CAssoc* assoc = m_blocks.New(key, hash);
        CAssoc*& bucket = m_table[hash % m_nHashTableSize];
        assoc->pNext = bucket;
        bucket = assoc;
        ++m_nCount;
        return assoc->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_table.empty())
            return FALSE;
        UINT hash = HashKey<ARG_KEY>(key);
        // link points at the pointer that leads to the node, either the bucket or the previous
        // node's pNext, so head and inner nodes are unlinked the same way.
        for (CAssoc** link = &m_table[hash % m_nHashTableSize]; *link; link = &(*link)->pNext) {
            CAssoc* assoc = *link;
            if (assoc->nHashValue == hash && CompareElements<KEY, KeyArg>(&assoc->key, &key)) {
                *link = assoc->pNext;
                m_blocks.Delete(assoc);
                // Removing the last entry also drops the table and the node blocks; the next
                // insertion allocates the table again, with the same number of buckets.
                if (--m_nCount == 0)
                    RemoveAll();
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        for (CAssoc* bucket : m_table) {
            for (CAssoc* assoc = bucket; assoc;) {
                CAssoc* next = assoc->pNext;
                m_blocks.Delete(assoc);
                assoc = next;
            }
        }
        m_table.clear();
        m_nCount = 0;
        m_blocks.FreeAll();
    }

    // A table set up while the map holds entries keeps them all.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE)
    {
        if (hashSize == 0)
            AfxThrowInvalidArgException();
        std::vector<CAssoc*> old;
        old.swap(m_table);
        m_nHashTableSize = hashSize;
        if (bAllocNow || !old.empty())
            AllocTable();
        // Relinks the existing nodes instead of copying them, so pointers to pairs stay good. A
        // node with hash 40 moves from bucket 6 of 17 to bucket 40 of 101.
        for (CAssoc* bucket : old) {
            for (CAssoc* assoc = bucket; assoc;) {
                CAssoc* next = assoc->pNext;
                CAssoc*& target = m_table[assoc->nHashValue % m_nHashTableSize];
                assoc->pNext = target;
                target = assoc;
                assoc = next;
            }
        }
    }

    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        const CAssoc* assoc = Current(rNextPosition);
        // The position becomes the address of the following node, or null after the last pair,
        // which ends the caller's loop. That following node must not be removed before the next
        // call.
        rNextPosition = reinterpret_cast<POSITION>(const_cast<CAssoc*>(After(assoc)));
        rKey = assoc->key;
        rValue = assoc->value;
    }
    const CPair* PGetFirstAssoc() const { return After(nullptr); }
    CPair* PGetFirstAssoc() { return const_cast<CAssoc*>(After(nullptr)); }
    const CPair* PGetNextAssoc(const CPair* pAssoc) const { return After(static_cast<const CAssoc*>(pAssoc)); }
    CPair* PGetNextAssoc(const CPair* pAssoc)
    {
        return const_cast<CAssoc*>(After(static_cast<const CAssoc*>(pAssoc)));
    }

    // WriteCount of the count, then each key and its value.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
            for (const CAssoc* a = After(nullptr); a; a = After(a)) {
                KEY key[1] = {a->key};
                VALUE value[1] = {a->value};
                SerializeElements<KEY>(ar, key, 1);
                SerializeElements<VALUE>(ar, value, 1);
            }
            return;
        }
        // Loading does not clear the map first: entries already there stay, and a loaded key that
        // exists gets the new value.
        for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
            KEY key[1] = {};
            VALUE value[1] = {};
            SerializeElements<KEY>(ar, key, 1);
            SerializeElements<VALUE>(ar, value, 1);
            SetAt(key[0], value[0]);
        }
    }

protected:
    void AllocTable()
    {
        try {
            m_table.assign(m_nHashTableSize, nullptr);
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
    }
    CAssoc* Find(ARG_KEY key) const
    {
        if (m_table.empty())
            return nullptr;
        UINT hash = HashKey<ARG_KEY>(key);
        for (CAssoc* assoc = m_table[hash % m_nHashTableSize]; assoc; assoc = assoc->pNext) {
            if (assoc->nHashValue == hash && CompareElements<KEY, KeyArg>(&assoc->key, &key))
                return assoc;
        }
        return nullptr;
    }
    const CAssoc* Current(POSITION position) const
    {
        if (!position)
            AfxThrowInvalidArgException();
        if (position == BEFORE_START_POSITION) {
            const CAssoc* first = After(nullptr);
            if (!first)
                AfxThrowInvalidArgException();
            return first;
        }
        return reinterpret_cast<const CAssoc*>(position);
    }
    // The entry after assoc in bucket order; the first for null.
    const CAssoc* After(const CAssoc* assoc) const
    {
        if (assoc && assoc->pNext)
            return assoc->pNext;
        // At the end of a chain the search goes on in the next bucket: hash 40 with 17 buckets was
        // in bucket 6, so it starts at 7. Null starts at bucket 0.
        size_t bucket = assoc ? assoc->nHashValue % m_nHashTableSize + 1 : 0;
        for (; bucket < m_table.size(); ++bucket) {
            if (m_table[bucket])
                return m_table[bucket];
        }
        return nullptr;
    }

    std::vector<CAssoc*> m_table;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
    AfxNodeBlocks<CAssoc> m_blocks;
};

// Nodes keep their own CString keys but are searched for by LPCWSTR. The values are plain
// pointers: removing an entry does not free what it points to.
class CMapStringToPtr : public CMap<CString, LPCWSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};
