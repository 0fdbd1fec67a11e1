/*
 * Implements a string as a single pointer to characters that follow a counted header. Copies share
 * a buffer, and operations that change characters go through PrepareWrite first, which gives the
 * string a buffer of its own; SetLength then records the new length and the terminator. Empty
 * strings normally point at one static buffer that is neither counted nor written. Conversions and
 * formatting build their text in a temporary string or a measured buffer, with the character-type
 * details left to AfxCharTraits.
 */
#pragma once
// CStringT: the reference-counted, copy-on-write string of the class library,
// wide (CStringW, which is CString) and narrow (CStringA, ANSI code page).
// A string holds one pointer to its characters; a header before them keeps
// the reference count, the length and the allocated length.

#include "classlib/Module.h"
#include "classlib/StringTraits.h"

#include <windows.h>
#include <algorithm>
#include <cstdarg>
#include <type_traits>

// Sits directly before the characters. nAllocLength leaves out the terminator, for which there is
// always one more character of room. The count changes through interlocked calls, since copies in
// different threads may share a buffer.
struct CStringData {
    long nRefs;
    int nDataLength;
    int nAllocLength;
};

// Header of the shared empty string; never counted, never freed.
CStringData* AfxNilStringData();
// A header with room for nChars characters of charSize bytes plus a
// terminator, counted once. Raises CMemoryException when memory runs out.
CStringData* AfxAllocStringData(int nChars, int charSize);
// Gives up one reference and frees the buffer with the last one. The shared empty buffer is passed
// over.
void AfxReleaseStringData(CStringData* pData);
// The characters and length of string resource nID, not terminated; null
// when the module has no such string.
const wchar_t* AfxFindStringResource(HINSTANCE hInstance, UINT nID, int* pnLength);

template <class T>
class CStringT;

// Tells AfxFormatArg at compile time whether an argument is one of these strings, of either
// character type.
template <class A>
struct AfxIsCString : std::false_type {};
template <class T>
struct AfxIsCString<CStringT<T>> : std::true_type {};

// Format's arguments pass through C varargs: strings go as their character
// pointers, and anything that is neither a scalar nor a string is refused.
template <class A>
inline auto AfxFormatArg(const A& a)
{
    // A literal arrives by reference with its array type intact, so it is turned into a pointer
    // here. The assertion depends on A and fires only for types that reach the last branch.
    if constexpr (AfxIsCString<A>::value)
        return a.GetString();
    else if constexpr (std::is_array_v<A>)
        return static_cast<const std::remove_extent_t<A>*>(a);
    else {
        static_assert(std::is_scalar_v<A>, "Format takes scalars and strings only");
        return a;
    }
}

// m_pszData is never null and always has a CStringData in front of it, with the shared empty
// buffer standing in where there is no text. Methods rely on this and read the header without
// checking.
template <class T>
class CStringT {
public:
    using Traits = AfxCharTraits<T>;
    using XCHAR = T;
    using PXSTR = T*;
    using PCXSTR = const T*;
    using YCHAR = typename Traits::YCHAR;
    using PCYSTR = const YCHAR*;

    CStringT() noexcept : m_pszData(CharsOf(AfxNilStringData())) {}
    // Copying takes another reference to the same characters; the text is duplicated only when one
    // of the strings is changed.
    CStringT(const CStringT& src) noexcept : m_pszData(src.m_pszData) { AddRef(); }
    // The source is left as a valid empty string, so its destructor has nothing to free.
    CStringT(CStringT&& src) noexcept : m_pszData(src.m_pszData) { src.m_pszData = CharsOf(AfxNilStringData()); }
    // A string-resource id made with MAKEINTRESOURCE loads that string.
    CStringT(PCXSTR psz) : CStringT()
    {
        // A null pointer passes this test as id 0, so it never reaches Length.
        if (IS_INTRESOURCE(psz))
            LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
        else
            SetString(psz, Traits::Length(psz));
    }
    CStringT(PCYSTR psz) : CStringT()
    {
        if (IS_INTRESOURCE(psz))
            LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
        else
            SetConverted(psz, AfxCharTraits<YCHAR>::Length(psz), CP_ACP);
    }
    CStringT(PCXSTR pch, int nLength) : CStringT() { SetString(pch, nLength); }
    CStringT(PCYSTR pch, int nLength) : CStringT() { SetConverted(pch, nLength, CP_ACP); }
    // Converts with the given code page (CP_ACP, CP_UTF8 ...).
    CStringT(PCYSTR pch, int nLength, UINT codePage) : CStringT() { SetConverted(pch, nLength, codePage); }
    CStringT(const CStringT<YCHAR>& src) : CStringT() { SetConverted(src.GetString(), src.GetLength(), CP_ACP); }
    // A repeat count of 0 or less gives an empty string.
    explicit CStringT(T ch, int nRepeat = 1) : CStringT()
    {
        if (nRepeat > 0) {
            PXSTR p = PrepareWrite(nRepeat);
            std::fill(p, p + nRepeat, ch);
            SetLength(nRepeat);
        }
    }
    ~CStringT() { AfxReleaseStringData(Data()); }

    CStringT& operator=(const CStringT& src)
    {
        // Comparing the buffers covers self-assignment as well as two strings that already share
        // one.
        if (src.m_pszData != m_pszData) {
            CStringData* old = Data();
            m_pszData = src.m_pszData;
            AddRef();
            AfxReleaseStringData(old);
        }
        return *this;
    }
    CStringT& operator=(CStringT&& src) noexcept
    {
        // The old buffer passes to src and is released when src is destroyed or assigned again.
        std::swap(m_pszData, src.m_pszData);
        return *this;
    }
    // Assignment takes the pointer as text. Only the constructors look up resource ids.
    CStringT& operator=(PCXSTR psz) { SetString(psz); return *this; }
    CStringT& operator=(PCYSTR psz) { SetConverted(psz, AfxCharTraits<YCHAR>::Length(psz), CP_ACP); return *this; }
    CStringT& operator=(const CStringT<YCHAR>& src) { SetConverted(src.GetString(), src.GetLength(), CP_ACP); return *this; }
    CStringT& operator=(T ch) { SetString(&ch, 1); return *this; }

    CStringT& operator+=(const CStringT& s) { Append(s.GetString(), s.GetLength()); return *this; }
    CStringT& operator+=(PCXSTR psz) { Append(psz); return *this; }
    CStringT& operator+=(PCYSTR psz) { return *this += CStringT(psz); }
    CStringT& operator+=(T ch) { AppendChar(ch); return *this; }

    // Access
    int GetLength() const noexcept { return Data()->nDataLength; }
    int GetAllocLength() const noexcept { return Data()->nAllocLength; }
    bool IsEmpty() const noexcept { return GetLength() == 0; }
    // Swaps with a temporary empty string, which takes the old buffer along and releases it. The
    // capacity is therefore given up, not kept for reuse.
    void Empty() noexcept { *this = CStringT(); }
    PCXSTR GetString() const noexcept { return m_pszData; }
    // The pointer holds only until the string is next changed or destroyed.
    operator PCXSTR() const noexcept { return m_pszData; }
    T GetAt(int i) const { return m_pszData[i]; }
    T operator[](int i) const { return m_pszData[i]; }
    // An index outside the text is ignored, so SetAt cannot lengthen the string or overwrite its
    // terminator.
    void SetAt(int i, T ch)
    {
        if (i < 0 || i >= GetLength())
            return;
        int n = GetLength();
        PrepareWrite(n)[i] = ch;
    }

    // Direct buffer access: the buffer is this string's own until released.
    PXSTR GetBuffer() { return PrepareWrite(GetLength()); }
    // The recorded length stays as it was while the caller writes, so ReleaseBuffer has to follow
    // to bring it in line with the new text.
    PXSTR GetBuffer(int nMinBufferLength) { return PrepareWrite(std::max(nMinBufferLength, GetLength())); }
    PXSTR GetBufferSetLength(int nLength)
    {
        // The length is set before the caller fills the buffer. Characters beyond the old text are
        // undefined until then.
        PXSTR p = PrepareWrite(std::max(nLength, 0));
        SetLength(std::max(nLength, 0));
        return p;
    }
    // -1 takes the length up to the first terminator, within the buffer.
    void ReleaseBuffer(int nNewLength = -1)
    {
        if (Data() == AfxNilStringData())
            return;
        // Both ways of finding the length stop at the allocated length. A full buffer without a
        // terminator is thus taken whole, and SetLength puts the terminator in the extra character
        // behind it.
        int nAlloc = GetAllocLength();
        if (nNewLength < 0) {
            nNewLength = 0;
            while (nNewLength < nAlloc && m_pszData[nNewLength] != 0)
                ++nNewLength;
        }
        SetLength(std::min(nNewLength, nAlloc));
    }
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
    void Preallocate(int nLength) { PrepareWrite(std::max(nLength, GetLength())); }
    void FreeExtra()
    {
        // The constructor allocates exactly the length it is given, so the copy has no spare room.
        if (GetAllocLength() > GetLength())
            *this = CStringT(GetString(), GetLength());
    }
    void Truncate(int nNewLength)
    {
        if (nNewLength >= 0 && nNewLength < GetLength()) {
            // Makes the buffer private first; otherwise the new terminator would cut short every
            // string that shares it.
            PrepareWrite(GetLength());
            SetLength(nNewLength);
        }
    }
    void SetString(PCXSTR psz) { SetString(psz, Traits::Length(psz)); }
    void SetString(PCXSTR pch, int nLength)
    {
        if (!pch || nLength <= 0) {
            Empty();
            return;
        }
        // Text from inside this string is copied out first, because PrepareWrite may release the
        // buffer that pch points into.
        if (Overlaps(pch)) {
            *this = CStringT(pch, nLength);
            return;
        }
        PXSTR p = PrepareWrite(nLength, false, false);
        std::copy(pch, pch + nLength, p);
        SetLength(nLength);
    }

    // Building
    void Append(PCXSTR psz) { Append(psz, Traits::Length(psz)); }
    void Append(const CStringT& s) { Append(s.GetString(), s.GetLength()); }
    void Append(PCXSTR pch, int nLength)
    {
        if (!pch || nLength <= 0)
            return;
        // Covers cases such as s += s: growing could free the source before it is read, so a
        // separate copy is appended instead.
        if (Overlaps(pch)) {
            Append(CStringT(pch, nLength));
            return;
        }
        int nOld = GetLength();
        PXSTR p = PrepareWrite(nOld + nLength, true);
        std::copy(pch, pch + nLength, p + nOld);
        SetLength(nOld + nLength);
    }
    void AppendChar(T ch) { Append(&ch, 1); }
    int Insert(int iIndex, T ch) { return Insert(iIndex, CStringT(ch)); }
    int Insert(int iIndex, PCXSTR psz)
    {
        // Taking a copy first lets psz point into this string. Positions out of range are clamped,
        // so an index past the end appends.
        CStringT ins(psz);
        int n = GetLength();
        iIndex = std::clamp(iIndex, 0, n);
        if (ins.IsEmpty())
            return n;
        PXSTR p = PrepareWrite(n + ins.GetLength(), true);
        // The tail moves right over itself and must be copied from its end. Inserting "XY" at 1
        // into "abcd" shifts "bcd" to position 3 and gives "aXYbcd".
        std::copy_backward(p + iIndex, p + n, p + n + ins.GetLength());
        std::copy(ins.GetString(), ins.GetString() + ins.GetLength(), p + iIndex);
        SetLength(n + ins.GetLength());
        return GetLength();
    }
    int Delete(int iIndex, int nCount = 1)
    {
        int n = GetLength();
        // A negative index starts at 0 without reducing the count.
        if (iIndex < 0)
            iIndex = 0;
        if (nCount <= 0 || iIndex >= n)
            return n;
        nCount = std::min(nCount, n - iIndex);
        PXSTR p = PrepareWrite(n);
        // From "abcdef", index 2 and count 3 move "f" to position 2, and the new length 3 leaves
        // "abf".
        std::copy(p + iIndex + nCount, p + n, p + iIndex);
        SetLength(n - nCount);
        return GetLength();
    }
    int Replace(T chOld, T chNew)
    {
        int nCount = static_cast<int>(std::count(m_pszData, m_pszData + GetLength(), chOld));
        // The matches are counted before anything is written, so a string without any keeps
        // sharing its buffer.
        if (nCount > 0 && chOld != chNew) {
            PXSTR p = PrepareWrite(GetLength());
            std::replace(p, p + GetLength(), chOld, chNew);
        }
        return nCount;
    }
    int Replace(PCXSTR pszOld, PCXSTR pszNew)
    {
        int nOld = Traits::Length(pszOld);
        // An empty search text would match at the same place forever.
        if (nOld == 0)
            return 0;
        // The result grows separately while the original is read, so replaced text is not searched
        // again: "aaa" with "aa" replaced by "a" gives "aa" and a count of 1.
        CStringT result;
        int nCount = 0;
        int start = 0;
        for (int i; (i = Find(pszOld, start)) >= 0; start = i + nOld) {
            result.Append(m_pszData + start, i - start);
            result.Append(pszNew);
            ++nCount;
        }
        if (nCount > 0) {
            result.Append(m_pszData + start, GetLength() - start);
            *this = std::move(result);
        }
        return nCount;
    }
    int Remove(T ch)
    {
        int n = GetLength();
        int nCount = static_cast<int>(std::count(m_pszData, m_pszData + n, ch));
        if (nCount > 0) {
            PXSTR p = PrepareWrite(n);
            // std::remove closes the gaps and returns the new end; its distance from the start is
            // the new length.
            SetLength(static_cast<int>(std::remove(p, p + n, ch) - p));
        }
        return nCount;
    }

    // Searching; every search answers -1 when nothing is found.
    int Find(T ch, int iStart = 0) const
    {
        if (iStart < 0)
            iStart = 0;
        for (int i = iStart; i < GetLength(); ++i) {
            if (m_pszData[i] == ch)
                return i;
        }
        return -1;
    }
    int Find(PCXSTR pszSub, int iStart = 0) const
    {
        if (!pszSub)
            return -1;
        if (iStart < 0)
            iStart = 0;
        // A start equal to the length is allowed and points at the terminator; anything beyond
        // would leave the text.
        if (iStart > GetLength())
            return -1;
        PCXSTR p = Traits::FindString(m_pszData + iStart, pszSub);
        return p ? static_cast<int>(p - m_pszData) : -1;
    }
    int FindOneOf(PCXSTR pszCharSet) const
    {
        int i = Traits::SpanExcluding(m_pszData, pszCharSet);
        // A span reaching the end of the text means that no character of the set occurs.
        return i < GetLength() ? i : -1;
    }
    int ReverseFind(T ch) const
    {
        for (int i = GetLength() - 1; i >= 0; --i) {
            if (m_pszData[i] == ch)
                return i;
        }
        return -1;
    }

    // Extraction; counts and positions out of range are clamped.
    CStringT Mid(int iFirst) const { return Mid(iFirst, GetLength()); }
    CStringT Mid(int iFirst, int nCount) const
    {
        int n = GetLength();
        iFirst = std::clamp(iFirst, 0, n);
        // The count is limited to what remains: Mid(3, 10) of "hello" gives "lo". Mid(iFirst)
        // depends on this when it passes the full length.
        nCount = std::clamp(nCount, 0, n - iFirst);
        // The whole string comes back as a shared copy, without an allocation.
        if (iFirst == 0 && nCount == n)
            return *this;
        return CStringT(m_pszData + iFirst, nCount);
    }
    CStringT Left(int nCount) const { return Mid(0, nCount); }
    CStringT Right(int nCount) const
    {
        nCount = std::clamp(nCount, 0, GetLength());
        return Mid(GetLength() - nCount, nCount);
    }
    CStringT SpanIncluding(PCXSTR pszCharSet) const { return Left(Traits::SpanIncluding(m_pszData, pszCharSet)); }
    CStringT SpanExcluding(PCXSTR pszCharSet) const { return Left(Traits::SpanExcluding(m_pszData, pszCharSet)); }
    // The next token from iStart on; iStart becomes -1 after the last one.
    CStringT Tokenize(PCXSTR pszTokens, int& iStart) const
    {
        // With "a,,b" and ",", the first call returns "a" and sets iStart to 2, the second skips
        // the other comma, returns "b" and sets it to 5, and the third returns an empty string and
        // -1. The end therefore shows one call after the last token.
        if (iStart >= 0 && iStart < GetLength()) {
            if (!pszTokens || !*pszTokens) {
                CStringT rest = Mid(iStart);
                iStart = GetLength();
                return rest;
            }
            int iFrom = iStart + Traits::SpanIncluding(m_pszData + iStart, pszTokens);
            if (iFrom < GetLength()) {
                int nUntil = Traits::SpanExcluding(m_pszData + iFrom, pszTokens);
                iStart = iFrom + nUntil + 1;
                return Mid(iFrom, nUntil);
            }
        }
        iStart = -1;
        return CStringT();
    }

    // Trimming
    CStringT& TrimLeft() { return TrimLeftIf([](T c) { return Traits::IsSpace(c); }); }
    CStringT& TrimLeft(T ch) { return TrimLeftIf([ch](T c) { return c == ch; }); }
    CStringT& TrimLeft(PCXSTR pszSet) { return TrimLeftIf([pszSet](T c) { return c && Traits::FindChar(pszSet, c); }); }
    CStringT& TrimRight() { return TrimRightIf([](T c) { return Traits::IsSpace(c); }); }
    CStringT& TrimRight(T ch) { return TrimRightIf([ch](T c) { return c == ch; }); }
    CStringT& TrimRight(PCXSTR pszSet) { return TrimRightIf([pszSet](T c) { return c && Traits::FindChar(pszSet, c); }); }
    // The right end goes first, which leaves fewer characters to move when the left end is
    // deleted.
    CStringT& Trim() { return TrimRight().TrimLeft(); }
    CStringT& Trim(T ch) { return TrimRight(ch).TrimLeft(ch); }
    CStringT& Trim(PCXSTR pszSet) { return TrimRight(pszSet).TrimLeft(pszSet); }

    // Case and order
    CStringT& MakeLower()
    {
        // An empty string is left alone, since PrepareWrite would allocate a buffer for it.
        if (!IsEmpty())
            Traits::MakeLower(PrepareWrite(GetLength()), GetLength());
        return *this;
    }
    CStringT& MakeUpper()
    {
        if (!IsEmpty())
            Traits::MakeUpper(PrepareWrite(GetLength()), GetLength());
        return *this;
    }
    CStringT& MakeReverse()
    {
        if (GetLength() > 1) {
            PXSTR p = PrepareWrite(GetLength());
            std::reverse(p, p + GetLength());
        }
        return *this;
    }
    // A null pointer compares as the empty string.
    int Compare(PCXSTR psz) const { return Traits::Compare(m_pszData, NonNull(psz)); }
    int CompareNoCase(PCXSTR psz) const { return Traits::CompareNoCase(m_pszData, NonNull(psz)); }
    int Collate(PCXSTR psz) const { return Traits::Collate(m_pszData, NonNull(psz)); }
    int CollateNoCase(PCXSTR psz) const { return Traits::CollateNoCase(m_pszData, NonNull(psz)); }

    // Formatting with the platform's printf rules: in a wide string %s and
    // %ls take wide text and %hs and %S narrow text; CStrings may be passed.
    template <class... Args>
    void Format(PCXSTR pszFormat, const Args&... args) { FormatVarArgs(pszFormat, AfxFormatArg(args)...); }
    template <class... Args>
    void Format(UINT nFormatID, const Args&... args)
    {
        // When the resource is missing the format stays empty, and so does the result.
        CStringT format;
        format.LoadString(nFormatID);
        FormatVarArgs(format.GetString(), AfxFormatArg(args)...);
    }
    template <class... Args>
    void AppendFormat(PCXSTR pszFormat, const Args&... args) { AppendFormatVarArgs(pszFormat, AfxFormatArg(args)...); }
    void FormatV(PCXSTR pszFormat, va_list args)
    {
        // Formatting into a separate string allows the arguments to point into this one, as in
        // s.Format(L"%s!", s).
        CStringT result;
        result.AppendFormatV(pszFormat, args);
        *this = std::move(result);
    }
    void AppendFormatV(PCXSTR pszFormat, va_list args)
    {
        if (!pszFormat)
            return;
        // Measuring uses up an argument list, so it works on a copy and leaves args for the actual
        // formatting.
        va_list count;
        va_copy(count, args);
        int nAdd = Traits::FormatLength(pszFormat, count);
        va_end(count);
        // Nothing to add and a failed measurement both leave the string as it was.
        if (nAdd <= 0)
            return;
        int nOld = GetLength();
        PXSTR p = PrepareWrite(nOld + nAdd, true);
        // The extra character is for the terminator, which has room behind every allocated length.
        Traits::Format(p + nOld, nAdd + 1, pszFormat, args);
        SetLength(nOld + nAdd);
    }

    // String resources, from the resource module unless one is given. False
    // (and the string unchanged) when there is no such string.
    BOOL LoadString(UINT nID) { return LoadString(AfxGetResourceHandle(), nID); }
    BOOL LoadString(HINSTANCE hInstance, UINT nID)
    {
        int nLength = 0;
        const wchar_t* p = AfxFindStringResource(hInstance, nID, &nLength);
        // An empty resource string counts as missing, because unused places in a string block look
        // just the same.
        if (!p || nLength == 0)
            return FALSE;
        if constexpr (std::is_same_v<T, wchar_t>)
            SetString(p, nLength);
        else
            SetConverted(p, nLength, CP_ACP);
        return TRUE;
    }

    // Comparison and concatenation
    friend bool operator==(const CStringT& a, const CStringT& b) { return a.GetLength() == b.GetLength() && a.Compare(b) == 0; }
    friend bool operator==(const CStringT& a, PCXSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(PCXSTR a, const CStringT& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CStringT& a, const CStringT& b) { return !(a == b); }
    friend bool operator!=(const CStringT& a, PCXSTR b) { return !(a == b); }
    friend bool operator!=(PCXSTR a, const CStringT& b) { return !(b == a); }
    friend bool operator<(const CStringT& a, const CStringT& b) { return a.Compare(b) < 0; }
    friend bool operator<(const CStringT& a, PCXSTR b) { return a.Compare(b) < 0; }
    friend bool operator>(const CStringT& a, const CStringT& b) { return a.Compare(b) > 0; }
    friend bool operator>(const CStringT& a, PCXSTR b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CStringT& a, const CStringT& b) { return a.Compare(b) <= 0; }
    friend bool operator<=(const CStringT& a, PCXSTR b) { return a.Compare(b) <= 0; }
    friend bool operator>=(const CStringT& a, const CStringT& b) { return a.Compare(b) >= 0; }
    friend bool operator>=(const CStringT& a, PCXSTR b) { return a.Compare(b) >= 0; }

    // The copy shares a's buffer until += needs to write, which moves it to a larger one and
    // leaves a unchanged.
    friend CStringT operator+(const CStringT& a, const CStringT& b) { CStringT s(a); s += b; return s; }
    friend CStringT operator+(const CStringT& a, PCXSTR b) { CStringT s(a); s += b; return s; }
    friend CStringT operator+(PCXSTR a, const CStringT& b) { CStringT s(a); s += b; return s; }
    friend CStringT operator+(const CStringT& a, T b) { CStringT s(a); s += b; return s; }
    friend CStringT operator+(T a, const CStringT& b) { CStringT s(a); s += b; return s; }

private:
    static PCXSTR NonNull(PCXSTR psz)
    {
        static const T empty[1] = {};
        return psz ? psz : empty;
    }
    // CharsOf and Data undo each other: the characters begin exactly one header after the start of
    // the block.
    static PXSTR CharsOf(CStringData* pData) { return reinterpret_cast<PXSTR>(pData + 1); }
    CStringData* Data() const { return reinterpret_cast<CStringData*>(m_pszData) - 1; }
    void AddRef() const
    {
        if (Data() != AfxNilStringData())
            InterlockedIncrement(&Data()->nRefs);
    }
    bool Overlaps(PCXSTR p) const { return p >= m_pszData && p <= m_pszData + GetAllocLength(); }
    // Makes the buffer this string's own and at least nLength long, keeping
    // the characters when asked to. Grows by half again when appending.
    PXSTR PrepareWrite(int nLength, bool bGrow = false, bool bKeep = true)
    {
        CStringData* old = Data();
        // The shared empty buffer never qualifies for writing, so even a request for length 0 gets
        // a fresh one.
        bool shared = old != AfxNilStringData() && old->nRefs > 1;
        if (!shared && old != AfxNilStringData() && old->nAllocLength >= nLength)
            return m_pszData;
        int nAlloc = nLength;
        // With 100 characters allocated and 101 needed, 150 are taken, so repeated appends do not
        // reallocate each time. A request above that is met exactly.
        if (bGrow && old->nAllocLength > 0)
            nAlloc = std::max(nLength, old->nAllocLength + old->nAllocLength / 2);
        // This may raise a memory exception. Nothing has been changed up to here, so the string
        // keeps its text.
        CStringData* fresh = AfxAllocStringData(nAlloc, sizeof(T));
        int nKeep = bKeep ? std::min(old->nDataLength, nLength) : 0;
        PXSTR p = CharsOf(fresh);
        std::copy(m_pszData, m_pszData + nKeep, p);
        // The new buffer is a valid string at once, even if the caller writes nothing into it.
        p[nKeep] = 0;
        fresh->nDataLength = nKeep;
        m_pszData = p;
        // Other strings that share the old buffer keep it; only this string's reference is
        // dropped.
        AfxReleaseStringData(old);
        return p;
    }
    // Expects a preceding PrepareWrite: it checks neither the allocated length nor whether the
    // buffer is shared. The static empty buffer is skipped, as it must stay unwritten.
    void SetLength(int nLength)
    {
        if (Data() == AfxNilStringData())
            return;
        Data()->nDataLength = nLength;
        m_pszData[nLength] = 0;
    }
    void SetConverted(PCYSTR pch, int nLength, UINT codePage)
    {
        if (!pch || nLength <= 0) {
            Empty();
            return;
        }
        // The first pass measures and the second converts, since the number of characters can
        // differ between encodings. This string is replaced only once the conversion is done.
        int n = Traits::ConvertedLength(pch, nLength, codePage);
        if (n <= 0) {
            Empty();
            return;
        }
        CStringT result;
        Traits::Convert(result.PrepareWrite(n), n, pch, nLength, codePage);
        result.SetLength(n);
        *this = std::move(result);
    }
    template <class Pred>
    CStringT& TrimLeftIf(Pred pred)
    {
        // The whole run is counted first, so the rest of the text moves only once.
        int i = 0;
        while (i < GetLength() && pred(m_pszData[i]))
            ++i;
        if (i > 0)
            Delete(0, i);
        return *this;
    }
    template <class Pred>
    CStringT& TrimRightIf(Pred pred)
    {
        int n = GetLength();
        while (n > 0 && pred(m_pszData[n - 1]))
            --n;
        Truncate(n);
        return *this;
    }
    // The templates end here because a va_list can only be made from C varargs. By now
    // AfxFormatArg has turned strings into plain pointers.
    void FormatVarArgs(PCXSTR pszFormat, ...)
    {
        va_list args;
        va_start(args, pszFormat);
        FormatV(pszFormat, args);
        va_end(args);
    }
    void AppendFormatVarArgs(PCXSTR pszFormat, ...)
    {
        va_list args;
        va_start(args, pszFormat);
        AppendFormatV(pszFormat, args);
        va_end(args);
    }

    // Points at the characters, not at the header, so it can be handed out directly as a C string.
    PXSTR m_pszData;
};

using CStringW = CStringT<wchar_t>;
using CStringA = CStringT<char>;
using CString = CStringW;

// Piece iSubString of a separated list ("prompt\ntip"); false past the end.
BOOL AfxExtractSubString(CString& rString, LPCWSTR lpszFullString, int iSubString, WCHAR chSep = L'\n');

// The string resource nIDS with %1 (and %2) replaced by the given texts.
void AfxFormatString1(CString& rString, UINT nIDS, LPCWSTR lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, LPCWSTR lpsz1, LPCWSTR lpsz2);
// nString is the number of entries in rglpsz.
void AfxFormatStrings(CString& rString, LPCWSTR lpszFormat, LPCWSTR const* rglpsz, int nString);
