#pragma once
// CFileFindEx: the class library's file search, optionally through every
// subfolder of the pattern's folder. The usual loop (FindFile, then
// FindNextFile until it answers false, the last match still valid) visits
// each matching file of the whole tree once: the pattern's folder first,
// then its subfolders depth-first in pre-order, each in the order the file
// system lists them. A folder that cannot be searched is passed over.

#include "classlib/FileFind.h"

#include <memory>
#include <vector>

// The subfolders of one folder, one at a time; "." and ".." and files are
// passed over.
class SubfolderIterator {
public:
    SubfolderIterator() = default;
    ~SubfolderIterator();
    SubfolderIterator(const SubfolderIterator&) = delete;
    SubfolderIterator& operator=(const SubfolderIterator&) = delete;

    // Starts over on folder (a trailing backslash is added when missing).
    void SetFolder(const CString& folder);
    // Moves to the next subfolder; false at the end or when the folder
    // cannot be listed.
    bool Next();
    // The current subfolder's name, and its path with a trailing backslash.
    CString GetName() const { return CString(m_data.cFileName); }
    CString GetPath() const { return m_folder + m_data.cFileName + L"\\"; }
    const CString& GetFolder() const { return m_folder; }

private:
    void Close();

    HANDLE m_hFind = INVALID_HANDLE_VALUE;  // owned
    WIN32_FIND_DATAW m_data{};
    CString m_folder;                        // ends in a backslash
    bool m_bStarted = false;
};

class CFileFindEx : public CFileFind {
public:
    explicit CFileFindEx(bool recursive = true) : m_bRecursive(recursive) {}

    BOOL FindFile(LPCWSTR pstrName = nullptr, DWORD dwUnused = 0) override;
    BOOL FindNextFile() override;

    bool IsRecursive() const { return m_bRecursive; }

private:
    // The next folder of the walk with a match of the mask, empty when the
    // walk is over.
    CString NextFolderWithMatch();
    bool SearchFolder(const CString& folder);

    bool m_bRecursive;
    CString m_strRootFolder;     // with its trailing backslash
    CString m_strMask;
    CString m_strPendingFolder;  // searched at the next FindNextFile
    bool m_bWalkStarted = false;
    std::vector<std::unique_ptr<SubfolderIterator>> m_stack;
};
