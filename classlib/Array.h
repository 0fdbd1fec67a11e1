/*
 * Wraps a std::vector behind signed sizes and indexes. Add, SetAtGrow, Append and the filling
 * InsertAt grow through SetSize, which applies the grow step and turns allocation failures into
 * the library's memory exception. GetAt, SetAt and operator[] pass through Checked. Growth can
 * move the storage, so pointers and references from GetData or GetAt must not be kept across it.
 * Serialize stores a count and leaves the elements to SerializeElements; the classes at the end
 * fix the element type.
 */
#pragma once
// CArray: a growable array with the class library's interface, and the
// named arrays built on it. An index outside the array raises
// CInvalidArgException.

#include "classlib/CollectionHelpers.h"

#include <algorithm>
#include <climits>
#include <vector>

// ARG_TYPE is how a new element is passed in: the named arrays use a value for numbers and
// pointers and a reference for CString.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    // An empty array gives -1, so a loop up to this bound runs zero times.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // nGrowBy is the step the storage grows by; -1 keeps the current step.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        if (nNewSize < 0)
            AfxThrowInvalidArgException();
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        try {
            // Reserving first applies the grow step instead of the vector's own policy. With size
            // and capacity 100 the default step is 100 / 8 = 12, so SetSize(101) reserves 112 and
            // the next 11 additions need no new storage.
            if (static_cast<size_t>(nNewSize) > m_data.capacity())
                m_data.reserve(std::max<size_t>(nNewSize, m_data.size() + GrowStep()));
            // New elements are value-initialized: numbers are 0 and pointers null.
            m_data.resize(static_cast<size_t>(nNewSize));
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        } catch (const std::length_error&) {
            AfxThrowMemoryException();
        }
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    // Swapping with an empty vector gives the storage back, which clear() would not.
    void RemoveAll() { std::vector<TYPE>().swap(m_data); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[Checked(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }

    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (nIndex < 0)
            AfxThrowInvalidArgException();
        TYPE copy(newElement);  // newElement may live in this array
        // SetAtGrow(5, x) on two elements makes six, with 2 to 4 value-initialized.
        if (nIndex >= GetSize())
            SetSize(nIndex + 1);
        m_data[static_cast<size_t>(nIndex)] = std::move(copy);
    }
    INT_PTR Add(ARG_TYPE newElement)
    {
        INT_PTR nIndex = GetSize();
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    INT_PTR Append(const CArray& src)
    {
        INT_PTR nOldSize = GetSize();
        // src may be this array, which SetSize changes, so its elements are copied first.
        std::vector<TYPE> copy(src.m_data);
        SetSize(nOldSize + static_cast<INT_PTR>(copy.size()));
        std::move(copy.begin(), copy.end(), m_data.begin() + nOldSize);
        return nOldSize;
    }
    void Copy(const CArray& src)
    {
        // The grow step is not copied; this array keeps its own.
        if (&src != this)
            m_data = src.m_data;
    }
    // An index past the end grows the array first.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount < 0)
            AfxThrowInvalidArgException();
        TYPE copy(newElement);
        // Inserting 2 copies at index 5 of three elements gives size 7: 3 and 4 are
        // value-initialized, 5 and 6 hold the copy.
        if (nIndex >= GetSize()) {
            SetSize(nIndex + nCount);
            std::fill(m_data.begin() + nIndex, m_data.end(), copy);
            return;
        }
        SetSize(GetSize() + nCount);
        // Moves from the back because the ranges overlap. InsertAt(1, x, 2) on a, b, c grows to 5,
        // moves b and c to 3 and 4, then fills 1 and 2.
        std::move_backward(m_data.begin() + nIndex, m_data.end() - nCount, m_data.end());
        std::fill(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount, copy);
    }
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
    {
        if (!pNewArray || pNewArray->IsEmpty())
            return;
        // pNewArray may be this array, and vector::insert must not be given a range of its own
        // elements.
        std::vector<TYPE> copy(pNewArray->m_data);
        if (nStartIndex < 0)
            AfxThrowInvalidArgException();
        if (nStartIndex > GetSize())
            SetSize(nStartIndex);
        m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize())
            AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

    // WriteCount of the size, then the elements.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
            if (!IsEmpty())
                SerializeElements<TYPE>(ar, m_data.data(), GetSize());
            return;
        }
        DWORD_PTR nCount = ar.ReadCount();
        if (nCount > static_cast<DWORD_PTR>(INT_MAX))
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        // The old elements are gone from here on, even if reading then fails.
        RemoveAll();
        // Grown piece by piece: a damaged count runs into the end of the
        // data before it runs out of memory.
        constexpr INT_PTR kPiece = 4096;
        // 10000 elements come as 4096, 4096 and 1808. The data pointer is fetched anew each round,
        // since SetSize can move the storage.
        for (INT_PTR done = 0; done < static_cast<INT_PTR>(nCount);) {
            INT_PTR n = std::min<INT_PTR>(kPiece, static_cast<INT_PTR>(nCount) - done);
            SetSize(done + n);
            SerializeElements<TYPE>(ar, m_data.data() + done, n);
            done += n;
        }
    }

protected:
    size_t Checked(INT_PTR nIndex) const
    {
        // Tested while still signed, because the cast would turn -1 into a huge size_t.
        if (nIndex < 0 || nIndex >= GetSize())
            AfxThrowInvalidArgException();
        return static_cast<size_t>(nIndex);
    }
    size_t GrowStep() const
    {
        if (m_nGrowBy > 0)
            return static_cast<size_t>(m_nGrowBy);
        // The default step: an eighth of the size, between 4 and 1024.
        return std::clamp<size_t>(m_data.size() / 8, 4, 1024);
    }

    std::vector<TYPE> m_data;
    // 0 or less selects the default step in GrowStep.
    INT_PTR m_nGrowBy = -1;
};

// Holds bare pointers: removing or overwriting an element does not delete the object, so its owner
// has to.
class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
};

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    // Raw pointers have no stored form.
    void Serialize(CArchive& ar) override;
};

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
};

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
};

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
};

class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
};
