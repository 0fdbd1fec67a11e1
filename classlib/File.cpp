/*
 * Wraps a Win32 file handle together with the full path it was opened under and a flag telling
 * whether the object must close it. Open acquires the handle and reports failure by its return
 * value, while the calls that read, write, move or lock throw a CFileException built from
 * GetLastError. Close and Abort both return the object to its unopened state; only Close reports a
 * failed close. The static functions work on paths and need no open file.
 */
#include "classlib/File.h"
#include "classlib/Exceptions.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// The first call answers the size including the terminator, the second the length without it. For
// "a.txt" in C:\d, n is 11 and got is 10. If got is not below n, the path grew between the calls
// and the name is used as given.
CString FullPath(LPCWSTR name)
{
    DWORD n = GetFullPathNameW(name, 0, nullptr, nullptr);
    if (n == 0)
        return CString(name);
    CString full;
    DWORD got = GetFullPathNameW(name, n, full.GetBuffer(static_cast<int>(n)), nullptr);
    full.ReleaseBuffer(got < n ? static_cast<int>(got) : 0);
    return full.IsEmpty() ? CString(name) : full;
}

BYTE AttributeByte(DWORD attributes)
{
    // These five flags all lie in the low eight bits, so the cast loses none of them; other
    // attributes are dropped.
    return static_cast<BYTE>(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                           FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE));
}

} // namespace

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE)
{
}

// The handle stays the caller's: with m_bCloseOnDelete FALSE, neither Close nor the destructor
// closes it. The file name stays empty, so errors can't name the file.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE)
{
}

CFile::CFile(LPCWSTR lpszFileName, UINT nOpenFlags) : CFile()
{
    // This exception lives on the stack and only collects the details. A new heap one is thrown
    // from them, since handlers free what they catch.
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    // Abort rather than Close, because Close can throw and an exception leaving a destructor ends
    // the program.
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Reopening drops the previous file first, and an error in closing it goes unreported.
    if (m_hFile != INVALID_HANDLE_VALUE)
        Abort();
    // Keeping the full path means the stored name still fits after the current directory changes.
    m_strFileName = lpszFileName ? FullPath(lpszFileName) : CString();

    DWORD access = 0;
    switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: break;
    }
    // Without one of the three sharing flags, share stays 0 and no one else can open the file
    // meanwhile.
    DWORD share = 0;
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: break;
    }
    DWORD creation = OPEN_EXISTING;
    // modeCreate alone empties an existing file; with modeNoTruncate its contents are kept and a
    // file is created only if there is none.
    if (nOpenFlags & modeCreate)
        creation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osNoBuffer) flags |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & osWriteThrough) flags |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess) flags |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan) flags |= FILE_FLAG_SEQUENTIAL_SCAN;
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};

    HANDLE h = INVALID_HANDLE_VALUE;
    // The access value 3 is no valid mode. It and a null name skip CreateFileW, so the error below
    // is set by hand instead of taken from a stale GetLastError.
    if (lpszFileName && (nOpenFlags & 3) != 3)
        h = CreateFileW(lpszFileName, access, share, &sa, creation, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        LONG error = lpszFileName && (nOpenFlags & 3) != 3 ? static_cast<LONG>(GetLastError()) : ERROR_INVALID_PARAMETER;
        if (pError) {
            pError->m_lOsError = error;
            pError->m_cause = CFileException::OsErrorToException(error);
            pError->m_strFileName = lpszFileName;
        }
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

ULONGLONG CFile::GetPosition() const
{
    // Moving by zero from the current place leaves the pointer alone and yields its position.
    LARGE_INTEGER zero = {};
    LARGE_INTEGER pos = {};
    if (!SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(pos.QuadPart);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // Any nFrom other than begin or current counts from the end: in a 100-byte file, lOff -10
    // gives 90. A target before the start fails and is thrown as badSeek.
    DWORD method = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : FILE_END;
    LARGE_INTEGER distance;
    distance.QuadPart = lOff;
    LARGE_INTEGER pos = {};
    if (!SetFilePointerEx(m_hFile, distance, &pos, method))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(pos.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // SetEndOfFile cuts or extends at the file pointer, so the pointer has to move first. It stays
    // at the new end afterwards.
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(m_hFile, &size))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(size.QuadPart);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD read = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &read, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    // May be less than nCount, and is 0 at the end of the file; neither is an error here.
    return read;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD written = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &written, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    // A short write that Windows reports as successful is treated as a full disk; -1 stands in
    // because there is no system error code.
    if (written != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    // The API takes each 64-bit value as two halves: position 0x100000002 is passed as low 2, high
    // 1. UnlockRange must be given the same range.
    if (!LockFile(m_hFile, static_cast<DWORD>(dwPos), static_cast<DWORD>(dwPos >> 32), static_cast<DWORD>(dwCount),
                  static_cast<DWORD>(dwCount >> 32)))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    if (!UnlockFile(m_hFile, static_cast<DWORD>(dwPos), static_cast<DWORD>(dwPos >> 32), static_cast<DWORD>(dwCount),
                    static_cast<DWORD>(dwCount >> 32)))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile != INVALID_HANDLE_VALUE && !FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::Close()
{
    BOOL failed = FALSE;
    LONG error = 0;
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) {
        failed = !CloseHandle(m_hFile);
        // Read at once, before another call can overwrite the thread's last error.
        error = static_cast<LONG>(GetLastError());
    }
    // The name is saved for the exception, and the members are reset before the throw so that the
    // destructor won't close the handle a second time.
    CString name = m_strFileName;
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (failed)
        CFileException::ThrowOsError(error, name);
}

void CFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CFile* CFile::Duplicate() const
{
    HANDLE h = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), m_hFile, GetCurrentProcess(), &h, 0, FALSE, DUPLICATE_SAME_ACCESS))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    CFile* pFile = new CFile(h);  // owned by the caller
    // The duplicate is a handle of its own and must be closed separately, unlike one passed to the
    // constructor. Both handles share one file pointer, so a Seek through either moves both.
    pFile->m_bCloseOnDelete = TRUE;
    pFile->m_strFileName = m_strFileName;
    return pFile;
}

CString CFile::GetFileName() const
{
    // ReverseFind gives -1 when there is no separator, so Mid(0) returns the whole name. In
    // C:\d\a.txt the last one is at 4, and Mid(5) is "a.txt".
    int slash = std::max(m_strFileName.ReverseFind(L'\\'), m_strFileName.ReverseFind(L'/'));
    return m_strFileName.Mid(slash + 1);
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    // Only the last extension goes: "a.tar.gz" becomes "a.tar". A dot at index 0 doesn't count, so
    // ".cfg" stays whole.
    return dot > 0 ? name.Left(dot) : name;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    rStatus = CFileStatus();
    BY_HANDLE_FILE_INFORMATION info;
    if (m_hFile == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(m_hFile, &info))
        return FALSE;
    lstrcpynW(rStatus.m_szFullName, m_strFileName, MAX_PATH);
    // The high half is widened before the shift; high 1 and low 5 make 4294967301.
    rStatus.m_size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    rStatus.m_attribute = AttributeByte(info.dwFileAttributes);
    rStatus.m_ctime = CTime(info.ftCreationTime);
    rStatus.m_atime = CTime(info.ftLastAccessTime);
    rStatus.m_mtime = CTime(info.ftLastWriteTime);
    return TRUE;
}

BOOL CFile::GetStatus(LPCWSTR lpszFileName, CFileStatus& rStatus)
{
    rStatus = CFileStatus();
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Looks the file up by path without opening it, and answers FALSE instead of throwing when
    // that fails.
    if (!lpszFileName || !GetFileAttributesExW(lpszFileName, GetFileExInfoStandard, &data))
        return FALSE;
    lstrcpynW(rStatus.m_szFullName, FullPath(lpszFileName), MAX_PATH);
    rStatus.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    rStatus.m_attribute = AttributeByte(data.dwFileAttributes);
    rStatus.m_ctime = CTime(data.ftCreationTime);
    rStatus.m_atime = CTime(data.ftLastAccessTime);
    rStatus.m_mtime = CTime(data.ftLastWriteTime);
    return TRUE;
}

void CFile::Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName)
{
    // MoveFileW doesn't replace an existing target; that failure arrives as accessDenied and names
    // the old file.
    if (!MoveFileW(lpszOldName, lpszNewName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszOldName);
}

void CFile::Remove(LPCWSTR lpszFileName)
{
    if (!DeleteFileW(lpszFileName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
}
