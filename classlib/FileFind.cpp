/*
 * Walks a folder one entry behind the system's search, so that each step already knows whether
 * another match follows. FindFile opens the search and keeps its first match in m_next;
 * FindNextFile moves that to m_found and fetches the one after. The getters read m_found through
 * Found, which is null until the first FindNextFile, and then give zero, an empty string or FALSE.
 * Close resets the state, and both FindFile and the destructor run it.
 */
#include "classlib/FileFind.h"

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::~CFileFind()
{
    Close();
}

void CFileFind::Close()
{
    if (m_hContext && m_hContext != INVALID_HANDLE_VALUE)
        FindClose(m_hContext);
    m_hContext = nullptr;
    m_bHasFound = m_bHasNext = false;
    m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCWSTR pstrName, DWORD)
{
    Close();
    CString pattern(pstrName ? pstrName : L"*.*");
    m_hContext = FindFirstFileW(pattern, &m_next);
    if (m_hContext == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        m_hContext = nullptr;
        // The error of the failed search is put back last, so that the caller's GetLastError does
        // not depend on the assignment between.
        SetLastError(error);
        return FALSE;
    }
    m_bHasNext = true;

    // The root is the pattern's folder, made absolute.
    wchar_t full[MAX_PATH * 2];
    wchar_t* namePart = nullptr;
    DWORD n = GetFullPathNameW(pattern, MAX_PATH * 2, full, &namePart);
    if (n > 0 && n < MAX_PATH * 2) {
        if (namePart)
            *namePart = 0;
        m_strRoot = full;
    } else {
        // Without a full path the text up to the last separator of either kind serves:
        // "sub/a*.txt" has it at 3 and gives "sub/", trimmed below to "sub".
        int slash = std::max(pattern.ReverseFind(L'\\'), pattern.ReverseFind(L'/'));
        m_strRoot = pattern.Left(slash + 1);
    }
    m_strRoot.TrimRight(L"\\/");
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_hContext || !m_bHasNext)
        return FALSE;
    // Copied before the system call overwrites m_next: the last match stays readable in m_found
    // when nothing follows it.
    m_found = m_next;
    m_bHasFound = true;
    m_bHasNext = ::FindNextFileW(m_hContext, &m_next) != FALSE;
    return m_bHasNext;
}

ULONGLONG CFileFind::GetLength() const
{
    const WIN32_FIND_DATAW* f = Found();
    return f ? (static_cast<ULONGLONG>(f->nFileSizeHigh) << 32) | f->nFileSizeLow : 0;
}

CString CFileFind::GetFileName() const
{
    const WIN32_FIND_DATAW* f = Found();
    return f ? CString(f->cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    if (!Found())
        return CString();
    return m_strRoot + L"\\" + GetFileName();
}

CString CFileFind::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    // A dot at position 0 starts no extension: "a.tar.gz" gives "a.tar", while ".profile" stays
    // whole.
    return dot > 0 ? name.Left(dot) : name;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const
{
    const WIN32_FIND_DATAW* f = Found();
    if (!f || !pTimeStamp)
        return FALSE;
    *pTimeStamp = f->ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const
{
    const WIN32_FIND_DATAW* f = Found();
    if (!f || !pTimeStamp)
        return FALSE;
    *pTimeStamp = f->ftLastAccessTime;
    return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const
{
    const WIN32_FIND_DATAW* f = Found();
    if (!f || !pTimeStamp)
        return FALSE;
    *pTimeStamp = f->ftCreationTime;
    return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const
{
    FILETIME ft;
    if (!GetLastWriteTime(&ft))
        return FALSE;
    refTime = CTime(ft);
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const
{
    FILETIME ft;
    if (!GetLastAccessTime(&ft))
        return FALSE;
    refTime = CTime(ft);
    return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const
{
    FILETIME ft;
    if (!GetCreationTime(&ft))
        return FALSE;
    refTime = CTime(ft);
    return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const
{
    const WIN32_FIND_DATAW* f = Found();
    return f && (f->dwFileAttributes & dwMask) != 0;
}

BOOL CFileFind::IsDots() const
{
    const WIN32_FIND_DATAW* f = Found();
    if (!f || !(f->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    return wcscmp(f->cFileName, L".") == 0 || wcscmp(f->cFileName, L"..") == 0;
}
