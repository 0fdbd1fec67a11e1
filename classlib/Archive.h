#pragma once
// CArchive: the class library's binary serialization over a CFile, through a
// buffer. Values are little-endian. Objects are stored with class tags:
//   WORD 0                  null pointer
//   WORD 0xFFFF             new class: WORD schema, WORD name length, ANSI
//                           name, then the object's own data
//   WORD 0x8000 | index     class stored before, then the object's data
//   WORD index              object stored before (no data)
//   WORD 0x7FFF + DWORD     the same with a big index (class: 0x80000000 | index)
// Classes and objects share one index sequence, starting at 1 for the first
// class or object stored.
// Every read error of the data (end of file, unknown class, schema, index,
// wrong class) raises CArchiveException.
//
// Loading with bOwnedObjects: every object read belongs to the one reader it
// is handed to, as in stored state, where each button, frame or item has one
// owner. A tag naming an object read before (a back reference) would give it
// a second owner and is refused as a bad index; and since no tag can hand an
// object out, a failed read frees everything it made.

#include "classlib/Object.h"
#include "classlib/String.h"

#include <unordered_map>
#include <vector>

class CFile;
class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4, bOwnedObjects = 0x100 };

    // The file is not owned. nBufSize below 128 is raised to 128; lpBuf is
    // accepted for compatibility, the archive keeps its own buffer.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsOwningObjects() const { return (m_nMode & bOwnedObjects) != 0; }
    BOOL IsBufferEmpty() const { return m_nCur == m_nMax; }
    CFile* GetFile() const { return m_pFile; }

    // The schema of the object being loaded, once; then (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Short at the end of the data; the typed extractors raise instead.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    // Ends without flushing and without raising anything.
    void Abort();

    // Text lines of wide characters, ended by "\r\n".
    void WriteString(LPCWSTR lpsz);
    BOOL ReadString(CString& rString);

    // Caller owns the object read. A requested class refuses any stored
    // class that is not derived from it, before anything is created.
    // When reading fails, the object this call created is freed only if no
    // tag ever handed it out: then nothing but this call can hold it, and
    // what it holds is its own to free. One that a back reference gave to
    // an object inside it may be owned by that object (a cycle in damaged
    // data), so it is left, a leak rather than a double free; an archive of
    // owned objects hands nothing out and so frees it always. Either way
    // the objects of the failed read leave the load map, and a later tag
    // naming one reads as null.
    CObject* ReadObject(const CRuntimeClass* pClass);
    void WriteObject(const CObject* pOb);
    // Registers an object that is stored by other means, so later
    // references to it become object tags.
    void MapObject(const CObject* pOb);

    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);

    // A WORD, or 0xFFFF and a DWORD.
    DWORD_PTR ReadCount();
    // The same, refused as a bad index above nMax: a damaged count must not
    // make a reader build more than its container can hold.
    DWORD_PTR ReadCount(DWORD_PTR nMax);
    void WriteCount(DWORD_PTR dwCount);

    void SetStoreParams(UINT nHashSize = 2053, UINT nBlockSize = 128);
    void SetLoadParams(UINT nGrowBy = 1024);

    CArchive& operator<<(BYTE by) { return WriteValue(by); }
    CArchive& operator<<(WORD w) { return WriteValue(w); }
    CArchive& operator<<(LONG l) { return WriteValue(l); }
    CArchive& operator<<(DWORD dw) { return WriteValue(dw); }
    CArchive& operator<<(float f) { return WriteValue(f); }
    CArchive& operator<<(double d) { return WriteValue(d); }
    CArchive& operator<<(LONGLONG n) { return WriteValue(n); }
    CArchive& operator<<(ULONGLONG n) { return WriteValue(n); }
    CArchive& operator<<(int i) { return WriteValue(static_cast<LONG>(i)); }
    CArchive& operator<<(short w) { return WriteValue(static_cast<WORD>(w)); }
    CArchive& operator<<(char ch) { return WriteValue(static_cast<BYTE>(ch)); }
    CArchive& operator<<(wchar_t ch) { return WriteValue(static_cast<WORD>(ch)); }
    CArchive& operator<<(unsigned u) { return WriteValue(static_cast<LONG>(u)); }
    CArchive& operator<<(bool b) { return WriteValue(static_cast<LONG>(b ? 1 : 0)); }
    CArchive& operator<<(const CObject* pOb)
    {
        WriteObject(pOb);
        return *this;
    }

    CArchive& operator>>(BYTE& by) { return ReadValue(by); }
    CArchive& operator>>(WORD& w) { return ReadValue(w); }
    CArchive& operator>>(LONG& l) { return ReadValue(l); }
    CArchive& operator>>(DWORD& dw) { return ReadValue(dw); }
    CArchive& operator>>(float& f) { return ReadValue(f); }
    CArchive& operator>>(double& d) { return ReadValue(d); }
    CArchive& operator>>(LONGLONG& n) { return ReadValue(n); }
    CArchive& operator>>(ULONGLONG& n) { return ReadValue(n); }
    CArchive& operator>>(int& i) { return ReadAs<LONG>(i); }
    CArchive& operator>>(short& w) { return ReadAs<WORD>(w); }
    CArchive& operator>>(char& ch) { return ReadAs<BYTE>(ch); }
    CArchive& operator>>(wchar_t& ch) { return ReadAs<WORD>(ch); }
    CArchive& operator>>(unsigned& u) { return ReadAs<LONG>(u); }
    CArchive& operator>>(bool& b)
    {
        LONG l = 0;
        ReadValue(l);
        b = l != 0;
        return *this;
    }
    CArchive& operator>>(CObject*& pOb)
    {
        pOb = ReadObject(nullptr);
        return *this;
    }
    CArchive& operator>>(const CObject*& pOb)
    {
        pOb = ReadObject(nullptr);
        return *this;
    }

    // Reads exactly nCount bytes or raises the end-of-file error.
    void EnsureRead(void* lpBuf, UINT nCount);

    CDocument* m_pDocument = nullptr;  // not owned
    CString m_strFileName;

private:
    template <class V>
    CArchive& WriteValue(V v)
    {
        Write(&v, sizeof(v));
        return *this;
    }
    template <class V>
    CArchive& ReadValue(V& v)
    {
        EnsureRead(&v, sizeof(v));
        return *this;
    }
    template <class Stored, class V>
    CArchive& ReadAs(V& v)
    {
        Stored s{};
        EnsureRead(&s, sizeof(s));
        v = static_cast<V>(s);
        return *this;
    }
    [[noreturn]] void Fail(int cause) const;
    void FillBuffer();
    void FlushBuffer();
    void AddToLoadMap(void* p, bool isClass, UINT nSchema);
    void DiscardFailedRead(CObject* pOb, size_t index);

    struct LoadEntry {
        void* p;  // CObject* or CRuntimeClass*, not owned
        bool isClass;
        UINT nSchema;  // stored schema of a class
        bool handedOut = false;  // an object tag has returned this object
    };

    CFile* m_pFile;  // not owned
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    size_t m_nCur = 0;  // next byte to read or free byte to write
    size_t m_nMax = 0;  // end of the bytes read into the buffer
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    int m_nDepth = 0;
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
};

// CStrings are stored as a length prefix and the characters without a
// terminator. Wide strings carry the marker BYTE 0xFF, WORD 0xFFFE first and
// are UTF-16; both forms are read into either string type.
CArchive& operator<<(CArchive& ar, const CStringW& str);
CArchive& operator<<(CArchive& ar, const CStringA& str);
CArchive& operator>>(CArchive& ar, CStringW& str);
CArchive& operator>>(CArchive& ar, CStringA& str);
void AfxWriteStringLength(CArchive& ar, ULONGLONG nLength, bool bUnicode);
// Answers the length and sets nCharSize to 1 or 2.
ULONGLONG AfxReadStringLength(CArchive& ar, int& nCharSize);
CArchive& operator<<(CArchive& ar, LPCWSTR lpsz);
CArchive& operator<<(CArchive& ar, LPCSTR lpsz);
