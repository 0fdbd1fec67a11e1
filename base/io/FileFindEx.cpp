/*
 * Extends the MFC file search to subfolders. The search runs in the starting folder first, then in
 * the folders below it, each before its own subfolders, using a stack of SubfolderIterator
 * objects. FindNextFile tells whether more matches follow the current one, so the next folder with
 * a match is found ahead of time and kept in m_strPendingFolder until the next call.
 */
#include "base/io/FileFindEx.h"

#include <algorithm>

SubfolderIterator::~SubfolderIterator()
{
    Close();
}

void SubfolderIterator::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE)
        ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bStarted = false;
}

void SubfolderIterator::SetFolder(const CString& folder)
{
    Close();
    m_folder = folder;
    // An empty folder stays empty, since a lone backslash would mean the root of the drive.
    if (!m_folder.IsEmpty() && m_folder.Right(1) != L"\\" && m_folder.Right(1) != L"/")
        m_folder += L"\\";
}

bool SubfolderIterator::Next()
{
    for (;;) {
        if (!m_bStarted) {
            m_bStarted = true;
            m_hFind = ::FindFirstFileW((m_folder + L"*.*").GetString(), &m_data);
            if (m_hFind == INVALID_HANDLE_VALUE)
                return false;
        } else if (m_hFind == INVALID_HANDLE_VALUE || !::FindNextFileW(m_hFind, &m_data)) {
            return false;
        }
        // Files are skipped; "." and ".." would send the walk round in circles.
        if ((m_data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && wcscmp(m_data.cFileName, L".") != 0 &&
            wcscmp(m_data.cFileName, L"..") != 0)
            return true;
    }
}

BOOL CFileFindEx::FindFile(LPCWSTR pstrName, DWORD dwUnused)
{
    m_stack.clear();
    m_bWalkStarted = false;
    m_strPendingFolder.Empty();
    CString pattern(pstrName ? pstrName : L"*.*");
    // "C:\docs\*.txt" splits into "C:\docs\" and "*.txt". Without a separator slash is -1, so the
    // root is empty and the mask is the whole pattern.
    int slash = std::max(pattern.ReverseFind(L'\\'), pattern.ReverseFind(L'/'));
    m_strRootFolder = pattern.Left(slash + 1);
    m_strMask = pattern.Mid(slash + 1);
    if (CFileFind::FindFile(pattern.GetString(), dwUnused))
        return TRUE;
    if (!m_bRecursive)
        return FALSE;
    for (CString folder = NextFolderWithMatch(); !folder.IsEmpty(); folder = NextFolderWithMatch())
        if (SearchFolder(folder))
            return TRUE;
    return FALSE;
}

BOOL CFileFindEx::FindNextFile()
{
    // The previous call made the last match of a folder current and found
    // the next folder with a match: its search starts now.
    while (!m_strPendingFolder.IsEmpty()) {
        CString folder = m_strPendingFolder;
        m_strPendingFolder.Empty();
        // The match may have vanished since the look-ahead; the loop then tries the next folder.
        if (SearchFolder(folder))
            break;
        m_strPendingFolder = NextFolderWithMatch();
        if (m_strPendingFolder.IsEmpty())
            return FALSE;
    }
    if (CFileFind::FindNextFile())
        return TRUE;
    if (!m_bRecursive)
        return FALSE;
    // Only looks ahead: starting the new search now would lose the match just made current.
    m_strPendingFolder = NextFolderWithMatch();
    return !m_strPendingFolder.IsEmpty();
}

bool CFileFindEx::SearchFolder(const CString& folder)
{
    return CFileFind::FindFile((folder + m_strMask).GetString()) != FALSE;
}

CString CFileFindEx::NextFolderWithMatch()
{
    if (!m_bWalkStarted) {
        m_bWalkStarted = true;
        auto root = std::make_unique<SubfolderIterator>();
        root->SetFolder(m_strRootFolder.IsEmpty() ? CString(L".\\") : m_strRootFolder);
        m_stack.push_back(std::move(root));
    }
    while (!m_stack.empty()) {
        SubfolderIterator& top = *m_stack.back();
        if (!top.Next()) {
            m_stack.pop_back();
            continue;
        }
        CString folder = top.GetPath();
        auto child = std::make_unique<SubfolderIterator>();
        child->SetFolder(folder);
        // Pushed before the mask is tested, so folders without a match are still searched deeper.
        // With A, A\B and C the order is A, A\B, C.
        m_stack.push_back(std::move(child));
        WIN32_FIND_DATAW data;
        // A separate handle leaves the base class's current match untouched.
        HANDLE hFind = ::FindFirstFileW((folder + m_strMask).GetString(), &data);
        if (hFind != INVALID_HANDLE_VALUE) {
            ::FindClose(hFind);
            return folder;
        }
    }
    return CString();
}
