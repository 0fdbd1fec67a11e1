#pragma once
// What the collection templates share: POSITION, the node blocks of lists
// and maps, key hashing, element comparison and element serialization.
// Hashing, comparison and serialization can be specialised per type.

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"
#include "classlib/String.h"

#include <memory>
#include <new>
#include <type_traits>
#include <vector>

struct __POSITION {};
using POSITION = __POSITION*;
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1))

// Nodes are carved from blocks of nBlockSize; a freed node goes to a free
// list and the blocks go back to the heap when the collection empties.
template <class Node>
class AfxNodeBlocks {
public:
    explicit AfxNodeBlocks(INT_PTR nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    ~AfxNodeBlocks() = default;
    AfxNodeBlocks(const AfxNodeBlocks&) = delete;
    AfxNodeBlocks& operator=(const AfxNodeBlocks&) = delete;

    template <class... Args>
    Node* New(Args&&... args)
    {
        if (!m_free)
            AddBlock();
        Slot* slot = m_free;
        Slot* next = slot->next;  // the node overwrites the link
        Node* node = new (slot->storage) Node(std::forward<Args>(args)...);
        m_free = next;
        return node;
    }
    void Delete(Node* node)
    {
        node->~Node();
        Slot* slot = reinterpret_cast<Slot*>(node);
        slot->next = m_free;
        m_free = slot;
    }
    // Every node must have been deleted.
    void FreeAll()
    {
        m_blocks.clear();
        m_free = nullptr;
    }

private:
    union Slot {
        Slot* next;
        alignas(Node) unsigned char storage[sizeof(Node)];
    };
    void AddBlock()
    {
        try {
            m_blocks.push_back(std::make_unique<Slot[]>(static_cast<size_t>(m_nBlockSize)));
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
        Slot* block = m_blocks.back().get();
        for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i) {
            block[i].next = m_free;
            m_free = &block[i];
        }
    }

    INT_PTR m_nBlockSize;
    Slot* m_free = nullptr;
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
};

// Hash of a key: integers and pointers by value, strings by their text.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key)
{
    using K = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
    if constexpr (std::is_pointer_v<K>) {
        auto v = reinterpret_cast<ULONG_PTR>(key) >> 4;
        return static_cast<UINT>(v ^ (static_cast<ULONGLONG>(v) >> 32));
    } else if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
        auto v = static_cast<ULONGLONG>(key);
        return static_cast<UINT>(v ^ (v >> 32));
    } else {
        static_assert(AfxIsCString<K>::value, "specialise HashKey for this key type");
        return HashKey<const typename K::XCHAR*>(key.GetString());
    }
}

template <class T>
inline UINT AfxHashText(const T* key)
{
    UINT nHash = 0;
    if (key) {
        while (*key)
            nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<std::make_unsigned_t<T>>(*key++));
    }
    return nHash;
}
template <>
inline UINT HashKey<LPCWSTR>(LPCWSTR key) { return AfxHashText(key); }
template <>
inline UINT HashKey<LPWSTR>(LPWSTR key) { return AfxHashText<wchar_t>(key); }
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) { return AfxHashText(key); }
template <>
inline UINT HashKey<LPSTR>(LPSTR key) { return AfxHashText<char>(key); }
template <>
inline UINT HashKey<const CStringW&>(const CStringW& key) { return AfxHashText(key.GetString()); }
template <>
inline UINT HashKey<const CStringA&>(const CStringA& key) { return AfxHashText(key.GetString()); }

template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    return *pElement1 == *pElement2;
}

// Plain values are stored as their bytes; strings and object pointers in
// their archive forms. Other class types need their own overload.
template <class TYPE>
inline void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount)
{
    if constexpr (std::is_convertible_v<TYPE, const CObject*> && std::is_pointer_v<TYPE>) {
        for (INT_PTR i = 0; i < nCount; ++i) {
            if (ar.IsStoring()) {
                ar << pElements[i];
            } else {
                CObject* pOb = ar.ReadObject(nullptr);
                pElements[i] = static_cast<TYPE>(pOb);
            }
        }
    } else if constexpr (AfxIsCString<TYPE>::value) {
        for (INT_PTR i = 0; i < nCount; ++i) {
            if (ar.IsStoring())
                ar << pElements[i];
            else
                ar >> pElements[i];
        }
    } else {
        static_assert(std::is_trivially_copyable_v<TYPE>, "give SerializeElements an overload for this type");
        UINT nBytes = static_cast<UINT>(nCount * static_cast<INT_PTR>(sizeof(TYPE)));
        if (ar.IsStoring())
            ar.Write(pElements, nBytes);
        else
            ar.EnsureRead(pElements, nBytes);
    }
}
