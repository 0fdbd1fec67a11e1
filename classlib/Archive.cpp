/*
 * Turns values, strings and graphs of objects into bytes in a CFile and back. The typed operators
 * end in Write or EnsureRead, which move bytes through one buffer used for either direction;
 * FlushBuffer and FillBuffer exchange it with the file. WriteObject emits tags, registers the
 * object and calls its Serialize, which calls back into the archive; ReadObject mirrors that. Tags
 * carry indexes, kept in m_storeMap when storing and as positions in m_loadArray when loading, so
 * both sides must register classes and objects in the same order.
 */
#include "classlib/Archive.h"
#include "classlib/Exceptions.h"
#include "classlib/File.h"

#include <climits>
#include <cstring>

namespace {
constexpr WORD wNullTag = 0;
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
constexpr DWORD dwBigClassTag = 0x80000000;
// Smaller indexes fit in the tag itself. From 0x7FFF on, this value goes first and the index
// follows as a DWORD, so index 0x7FFE takes two bytes and 0x7FFF takes six.
constexpr WORD wBigObjectTag = 0x7FFF;
// Keeps indexes clear of bit 31, which marks a class in a DWORD tag.
constexpr DWORD nMaxMapCount = 0x3FFFFFFE;
// Damaged data can nest objects without end; stop before the stack does.
constexpr int kMaxObjectDepth = 256;
// Strings and arrays are read in pieces, so that a damaged length cannot
// ask for more memory than the data holds.
constexpr ULONGLONG kReadPieceChars = 0x10000;
}

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode), m_buffer(static_cast<size_t>(nBufSize < 128 ? 128 : nBufSize))
{
    // Kept as a copy, because Fail still needs the name after Close has set m_pFile to null.
    m_strFileName = pFile ? pFile->GetFilePath() : CString();
    // Index 0 is the null object.
    if (IsLoading())
        m_loadArray.push_back({nullptr, false, 0});
}

CArchive::~CArchive()
{
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        // Close can raise when the last bytes cannot be written, and an exception must not leave a
        // destructor. The error is dropped here, so a caller who needs to know of it has to call
        // Close first.
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    m_pFile = nullptr;
}

void CArchive::Fail(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName);
}

UINT CArchive::GetObjectSchema()
{
    UINT nResult = m_nObjectSchema;
    // The first call uses the value up, so a Serialize that needs it twice must keep it in a
    // local.
    m_nObjectSchema = static_cast<UINT>(-1);
    return nResult;
}

// Overwrites the buffer, so the bytes in it must be used up. An m_nMax of 0 afterwards means the
// end of the file.
void CArchive::FillBuffer()
{
    if (!m_pFile)
        Fail(CArchiveException::genericException);
    m_nCur = 0;
    m_nMax = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
}

void CArchive::FlushBuffer()
{
    if (m_nCur > 0 && m_pFile) {
        m_pFile->Write(m_buffer.data(), static_cast<UINT>(m_nCur));
        m_nCur = 0;
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (IsStoring())
        Fail(CArchiveException::writeOnly);
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT nRead = 0;
    // One request may span several fills: with a 4096 byte buffer and 10 bytes left in it, asking
    // for 5000 copies 10, 4096 and 894.
    while (nRead < nMax) {
        if (m_nCur == m_nMax) {
            FillBuffer();
            if (m_nMax == 0)
                break;
        }
        size_t n = std::min<size_t>(nMax - nRead, m_nMax - m_nCur);
        std::memcpy(out + nRead, m_buffer.data() + m_nCur, n);
        m_nCur += n;
        nRead += static_cast<UINT>(n);
    }
    return nRead;
}

void CArchive::EnsureRead(void* lpBuf, UINT nCount)
{
    if (Read(lpBuf, nCount) != nCount)
        Fail(CArchiveException::endOfFile);
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (IsLoading())
        Fail(CArchiveException::readOnly);
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0) {
        // A full buffer is written out when more bytes arrive, not when it fills up, so the last
        // bytes reach the file through Flush or Close.
        if (m_nCur == m_buffer.size())
            FlushBuffer();
        size_t n = std::min<size_t>(nMax, m_buffer.size() - m_nCur);
        std::memcpy(m_buffer.data() + m_nCur, in, n);
        m_nCur += n;
        in += n;
        nMax -= static_cast<UINT>(n);
    }
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        FlushBuffer();
        m_pFile->Flush();
    } else if (m_nMax > m_nCur) {
        // Give back what was read ahead, so the file stands after the
        // last byte the archive used.
        m_pFile->Seek(-static_cast<LONGLONG>(m_nMax - m_nCur), CFile::current);
        // With 4096 bytes read and 100 used, the file moves back by 3996. Emptying the buffer
        // makes the next Read fetch those bytes again.
        m_nCur = m_nMax = 0;
    }
}

void CArchive::Close()
{
    // Flush needs m_pFile, so the pointer is cleared afterwards. A second Close finds it null and
    // does nothing.
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    // Without a file the destructor skips Close, so bytes still waiting in the buffer are dropped.
    m_pFile = nullptr;
    m_nCur = m_nMax = 0;
}

void CArchive::WriteString(LPCWSTR lpsz)
{
    // Adds neither a terminator nor a line end; lpsz must bring its own "\r\n" for ReadString to
    // find the line.
    if (lpsz)
        Write(lpsz, static_cast<UINT>(wcslen(lpsz) * sizeof(wchar_t)));
}

BOOL CArchive::ReadString(CString& rString)
{
    rString.Empty();
    wchar_t ch;
    // Tells an empty line from the end of the data: "\n" alone gives an empty string and TRUE.
    bool any = false;
    while (Read(&ch, sizeof(ch)) == sizeof(ch)) {
        any = true;
        if (ch == L'\n')
            break;
        rString.AppendChar(ch);
    }
    // The loop drops '\n' but not the '\r' before it, so "ab\r\n" arrives here as "ab\r" and
    // becomes "ab".
    if (!rString.IsEmpty() && rString[rString.GetLength() - 1] == L'\r')
        rString.Truncate(rString.GetLength() - 1);
    return any;
}

DWORD_PTR CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    // All ones in one width means that the next wider field holds the count.
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount;
    *this >> dwCount;
    if (dwCount != 0xFFFFFFFF)
        return dwCount;
    ULONGLONG qwCount;
    *this >> qwCount;
    return static_cast<DWORD_PTR>(qwCount);
}

DWORD_PTR CArchive::ReadCount(DWORD_PTR nMax)
{
    const DWORD_PTR nCount = ReadCount();
    if (nCount > nMax)
        Fail(CArchiveException::badIndex);
    return nCount;
}

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    // 0xFFFF is the escape itself, so that count already takes the DWORD form. 70000 becomes WORD
    // 0xFFFF and DWORD 0x00011170.
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
        return;
    }
    *this << static_cast<WORD>(0xFFFF);
    if (dwCount < 0xFFFFFFFF) {
        *this << static_cast<DWORD>(dwCount);
        return;
    }
    *this << static_cast<DWORD>(0xFFFFFFFF) << static_cast<ULONGLONG>(dwCount);
}

void CArchive::SetStoreParams(UINT nHashSize, UINT)
{
    if (IsStoring() && m_storeMap.empty())
        m_storeMap.reserve(nHashSize);
}

void CArchive::SetLoadParams(UINT nGrowBy)
{
    if (IsLoading())
        m_loadArray.reserve(m_loadArray.size() + nGrowBy);
}

// The position in m_loadArray is the index that later tags name. Entry 0 is the null object, so
// the first one added gets 1.
void CArchive::AddToLoadMap(void* p, bool isClass, UINT nSchema)
{
    if (m_loadArray.size() > nMaxMapCount)
        Fail(CArchiveException::badIndex);
    m_loadArray.push_back({p, isClass, nSchema});
}

void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring()) {
        if (!pOb || m_storeMap.count(pOb))
            return;
        // The map has no entry for null, hence the + 1, which keeps the numbers equal to the
        // positions on the loading side.
        DWORD index = static_cast<DWORD>(m_storeMap.size() + 1);
        if (index > nMaxMapCount)
            Fail(CArchiveException::badIndex);
        m_storeMap.emplace(pOb, index);
    } else {
        AddToLoadMap(const_cast<CObject*>(pOb), false, 0);
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    if (IsLoading())
        Fail(CArchiveException::readOnly);
    // Checked before the tag goes out, so a refused class leaves no bytes behind.
    if (!pClassRef->IsSerializable())
        AfxThrowNotSupportedException();

    auto found = m_storeMap.find(pClassRef);
    if (found != m_storeMap.end()) {
        DWORD nClassIndex = found->second;
        if (nClassIndex < wBigObjectTag) {
            *this << static_cast<WORD>(wClassTag | nClassIndex);
        } else {
            *this << wBigObjectTag << (dwBigClassTag | nClassIndex);
        }
        return;
    }
    *this << wNewClassTag;
    // The class gets its index after Store, just as ReadClass adds it after Load.
    pClassRef->Store(*this);
    DWORD index = static_cast<DWORD>(m_storeMap.size() + 1);
    if (index > nMaxMapCount)
        Fail(CArchiveException::badIndex);
    m_storeMap.emplace(pClassRef, index);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    if (IsStoring())
        Fail(CArchiveException::writeOnly);

    WORD wTag;
    *this >> wTag;
    // Both tag sizes are brought to one form, with bit 31 for a class and the index below it: WORD
    // 0x8003 becomes 0x80000003, WORD 0x0005 stays 5.
    DWORD obTag;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    if (!(obTag & dwBigClassTag)) {
        // An object tag where only a class may stand is damage.
        if (!pObTag)
            Fail(CArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    // 0xFFFF has the class bit set too, so a new class gets past the object test above.
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (!pClassRef || !pClassRef->IsSerializable() || !pClassRef->m_pfnCreateObject)
            Fail(CArchiveException::badClass);
        // A versionable class accepts any stored schema, and its Serialize can tell them apart
        // through GetObjectSchema. Other classes need an exact match.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema &&
            !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            Fail(CArchiveException::badSchema);
        AddToLoadMap(pClassRef, true, nSchema);
    } else {
        DWORD nClassIndex = obTag & ~dwBigClassTag;
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || !m_loadArray[nClassIndex].isClass)
            Fail(CArchiveException::badIndex);
        pClassRef = static_cast<CRuntimeClass*>(m_loadArray[nClassIndex].p);
        // Later objects of a class carry its index alone, so the schema comes from the entry made
        // when the class was first read.
        nSchema = m_loadArray[nClassIndex].nSchema;
    }

    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        Fail(CArchiveException::badClass);
    if (pSchema)
        *pSchema = nSchema;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

void CArchive::WriteObject(const CObject* pOb)
{
    if (IsLoading())
        Fail(CArchiveException::readOnly);
    if (!pOb) {
        *this << wNullTag;
        return;
    }
    // Identity is the address. An object must stay alive until storing ends, or a new one at the
    // same address would be written as a reference to it.
    auto found = m_storeMap.find(pOb);
    if (found != m_storeMap.end()) {
        DWORD nObIndex = found->second;
        if (nObIndex < wBigObjectTag)
            *this << static_cast<WORD>(nObIndex);
        else
            *this << wBigObjectTag << nObIndex;
        return;
    }
    // In an empty archive the class takes index 1 and the object 2; if that object stores no
    // others, a second one of its class writes 0x8001 and takes 3. Mapping before Serialize lets a
    // member that points back to pOb become an object tag instead of endless recursion.
    WriteClass(pOb->GetRuntimeClass());
    MapObject(pOb);
    // Serialize changes nothing the caller sees through the const pointer
    // but the object's own stored state, which it reads back the same.
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

    if (!pClassRef) {
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].isClass)
            Fail(CArchiveException::badIndex);
        // Its first reader owns it already.
        if (obTag != 0 && IsOwningObjects())
            Fail(CArchiveException::badIndex);
        CObject* pOb = static_cast<CObject*>(m_loadArray[obTag].p);
        // An object tag names no class, so the type is checked on the object itself. The entry can
        // be null, for index 0 or after a failed read.
        if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            Fail(CArchiveException::badClass);
        // Tells DiscardFailedRead that something besides the first reader may hold the object.
        m_loadArray[obTag].handedOut = true;
        return pOb;
    }

    if (m_nDepth >= kMaxObjectDepth)
        Fail(CArchiveException::genericException);
    CObject* pOb = pClassRef->CreateObject();
    if (!pOb)
        AfxThrowMemoryException();
    const size_t index = m_loadArray.size();
    // Nested ReadObject calls set schemas of their own, so the outer value is put back on both
    // ways out.
    const UINT nSchemaSave = m_nObjectSchema;
    ++m_nDepth;
    try {
        // Inside the try block, so that pOb is freed if the map is full, and before Serialize, so
        // that its members can refer back to it.
        AddToLoadMap(pOb, false, 0);
        m_nObjectSchema = nSchema;
        pOb->Serialize(*this);
    } catch (...) {
        --m_nDepth;
        m_nObjectSchema = nSchemaSave;
        DiscardFailedRead(pOb, index);
        throw;
    }
    --m_nDepth;
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

// If AddToLoadMap raised, index equals the size of the map: there is no entry to clear, and pOb is
// deleted.
void CArchive::DiscardFailedRead(CObject* pOb, size_t index)
{
    // Only objects inside pOb can have received pOb or anything read after
    // it, so the entries from index on are the failed read's own.
    const bool handedOut = index < m_loadArray.size() && m_loadArray[index].handedOut;
    for (size_t i = index; i < m_loadArray.size(); ++i) {
        // Entries are cleared, not erased, so that the indexes after them keep their meaning.
        // Classes stay, since later tags may still name them.
        if (!m_loadArray[i].isClass)
            m_loadArray[i].p = nullptr;
    }
    if (!handedOut)
        delete pOb;
}

// Each longer form starts with the all-ones value of the shorter one. A narrow length of 300 gives
// BYTE 0xFF and WORD 0x012C; a wide length of 5 gives 0xFF, 0xFFFE and BYTE 5.
void AfxWriteStringLength(CArchive& ar, ULONGLONG nLength, bool bUnicode)
{
    if (bUnicode)
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
    if (nLength < 0xFF) {
        ar << static_cast<BYTE>(nLength);
    } else if (nLength < 0xFFFE) {
        // The WORD form stops below 0xFFFE, because that value marks a wide string. A length of
        // 0xFFFE goes out as a DWORD.
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(nLength);
    } else if (nLength < 0xFFFFFFFF) {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(nLength);
    } else {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(0xFFFFFFFF) << nLength;
    }
}

ULONGLONG AfxReadStringLength(CArchive& ar, int& nCharSize)
{
    nCharSize = 1;
    BYTE bLength;
    ar >> bLength;
    if (bLength < 0xFF)
        return bLength;
    WORD wLength;
    ar >> wLength;
    // After the marker the length starts again from its BYTE form. It counts characters, not
    // bytes.
    if (wLength == 0xFFFE) {
        nCharSize = 2;
        ar >> bLength;
        if (bLength < 0xFF)
            return bLength;
        ar >> wLength;
    }
    if (wLength < 0xFFFF)
        return wLength;
    DWORD dwLength;
    ar >> dwLength;
    if (dwLength < 0xFFFFFFFF)
        return dwLength;
    ULONGLONG qwLength;
    ar >> qwLength;
    return qwLength;
}

namespace {

template <class T>
void ReadStringData(CArchive& ar, CStringT<T>& str)
{
    int nCharSize = 1;
    ULONGLONG nLength = AfxReadStringLength(ar, nCharSize);
    // Keeps the length, and twice the length, within an int.
    if (nLength > static_cast<ULONGLONG>(INT_MAX / 2))
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    CStringW wide;
    CStringA narrow;
    for (ULONGLONG done = 0; done < nLength;) {
        // 150000 characters are read as 65536, 65536 and 18928.
        int n = static_cast<int>(std::min(nLength - done, kReadPieceChars));
        if (nCharSize == 2) {
            int old = wide.GetLength();
            // Growing the string can move its characters, so the write position is taken from the
            // pointer just returned.
            ar.EnsureRead(wide.GetBufferSetLength(old + n) + old, static_cast<UINT>(n * 2));
        } else {
            int old = narrow.GetLength();
            ar.EnsureRead(narrow.GetBufferSetLength(old + n) + old, static_cast<UINT>(n));
        }
        done += n;
    }
    // The stored width picks the buffer and T picks the result; the string constructors convert
    // when the two differ.
    if constexpr (std::is_same_v<T, wchar_t>)
        str = nCharSize == 2 ? wide : CStringW(narrow);
    else
        str = nCharSize == 2 ? CStringA(wide) : narrow;
}

} // namespace

CArchive& operator<<(CArchive& ar, const CStringW& str)
{
    AfxWriteStringLength(ar, static_cast<ULONGLONG>(str.GetLength()), true);
    ar.Write(str.GetString(), static_cast<UINT>(str.GetLength()) * sizeof(wchar_t));
    return ar;
}

CArchive& operator<<(CArchive& ar, const CStringA& str)
{
    AfxWriteStringLength(ar, static_cast<ULONGLONG>(str.GetLength()), false);
    ar.Write(str.GetString(), static_cast<UINT>(str.GetLength()));
    return ar;
}

CArchive& operator<<(CArchive& ar, LPCWSTR lpsz)
{
    return ar << CStringW(lpsz);
}

CArchive& operator<<(CArchive& ar, LPCSTR lpsz)
{
    return ar << CStringA(lpsz);
}

CArchive& operator>>(CArchive& ar, CStringW& str)
{
    ReadStringData(ar, str);
    return ar;
}

CArchive& operator>>(CArchive& ar, CStringA& str)
{
    ReadStringData(ar, str);
    return ar;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    WORD nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema = 0;
    WORD nLen = 0;
    ar >> wSchema >> nLen;
    // No registered name is this long; a longer one is damage.
    char name[256];
    // A length of 255 is the longest accepted, which leaves room for the terminator. ReadClass
    // turns the null into a badClass error.
    if (nLen >= sizeof(name))
        return nullptr;
    ar.EnsureRead(name, nLen);
    name[nLen] = '\0';
    if (pwSchemaNum)
        *pwSchemaNum = wSchema;
    return FromName(name);
}
