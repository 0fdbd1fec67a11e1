#pragma once
// CRecentFileList: the most recently used files, kept in the profile
// section as "File1", "File2" ... and shown in the File menu in place of the
// item ID_FILE_MRU_FILE1 (numbered "&1 name").

#include "classlib/String.h"

#include <vector>

class CCmdUI;

class CRecentFileList {
public:
    // nStart: index of the first entry's command (added to ID_FILE_MRU_FILE1).
    CRecentFileList(UINT nStart, LPCWSTR lpszSection, LPCWSTR lpszEntryFormat, int nSize, int nMaxDispLen = 30);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return (int)m_arrNames.size(); }
    // An empty string past the filled entries.
    const CString& operator[](int nIndex) const { return m_arrNames[(size_t)nIndex]; }

    // Moves the path (made full) to the top; the oldest entry drops off.
    virtual void Add(LPCWSTR lpszPathName);
    virtual void Remove(int nIndex);
    // The menu text of an entry: the file name when the file lies in
    // lpszCurDir, else the path shortened to the display length with "...".
    // FALSE for an empty entry.
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCWSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;
    // Replaces the item of pCmdUI and the entries after it with the list.
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    virtual void ReadList();
    virtual void WriteList();

    int m_nSize;
    int m_nMaxDisplayLength;
    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    CString m_strOriginal;   // the item's text while the list is empty

protected:
    std::vector<CString> m_arrNames;
};
