/*
 * Keeps a fixed row of path slots, newest first, and moves them between the application's profile
 * and a menu. The number of slots is settled at construction, and Add and Remove preserve it by
 * shifting paths within the row. An empty string marks a free slot, and both calls leave the free
 * slots behind the filled ones. UpdateMenu relies on that order: an empty front slot means an
 * empty list, and the first free slot ends the entries. ReadList and WriteList match slots to
 * profile entries by position.
 */
#include "classlib/RecentFileList.h"

#include "classlib/CmdTarget.h"
#include "classlib/Menu.h"
#include "classlib/WinApp.h"

#include <algorithm>

namespace {

// GetFullPathNameW answers 0 on failure and the size it needs when the buffer is too small. Either
// way the path is kept as it was given.
CString FullPath(LPCWSTR lpszPath)
{
    wchar_t full[MAX_PATH * 4];
    DWORD n = ::GetFullPathNameW(lpszPath, (DWORD)std::size(full), full, nullptr);
    return n && n < std::size(full) ? CString(full) : CString(lpszPath);
}

// "C:\...\folder\file.ext" within nMaxLength characters: the root, an
// ellipsis and as many trailing folders as fit.
CString AbbreviatePath(const CString& path, int nMaxLength, BOOL bAtLeastName)
{
    // Traced with "C:\one\two\file.txt" (19 characters) and a limit of 18: the root is "C:\", the
    // tail "\two\file.txt" still makes 19, the next tail "\file.txt" makes 15, and the result is
    // "C:\...\file.txt".
    if (path.GetLength() <= nMaxLength)
        return path;
    int lastSlash = path.ReverseFind(L'\\');
    CString name = path.Mid(lastSlash + 1);
    if (name.GetLength() >= nMaxLength)
        return bAtLeastName ? name : name.Left(nMaxLength);
    // The root: "C:\" or "\\server\share\".
    int rootEnd = 0;
    // In "\\srv\share\dir" the backslash after the server is at 5 and the one after the share at
    // 11, so the root is the first 12 characters. With no backslash after the share the root stays
    // empty.
    if (path.Left(2) == L"\\\\") {
        int server = path.Find(L'\\', 2);
        int share = server >= 0 ? path.Find(L'\\', server + 1) : -1;
        rootEnd = share >= 0 ? share + 1 : 0;
    } else {
        int slash = path.Find(L'\\');
        rootEnd = slash >= 0 ? slash + 1 : 0;
    }
    CString root = path.Left(rootEnd);
    // Longest tail starting at a backslash that fits after root + "...".
    for (int start = path.Find(L'\\', rootEnd); start >= 0 && start <= lastSlash; start = path.Find(L'\\', start + 1)) {
        CString candidate = root + L"..." + path.Mid(start);
        if (candidate.GetLength() <= nMaxLength)
            return candidate;
    }
    // Not even the shortest tail fits beside the root. The bare name does fit, because longer
    // names were dealt with above.
    return bAtLeastName ? name : root + L"...";
}

}  // namespace

// At least one slot is made even for a size of 0 or less, because the other methods use the first
// and last slot without checking.
CRecentFileList::CRecentFileList(UINT nStart, LPCWSTR lpszSection, LPCWSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nSize(std::max(nSize, 1)), m_nMaxDisplayLength(nMaxDispLen), m_nStart(nStart),
      m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat), m_arrNames((size_t)std::max(nSize, 1))
{
}

void CRecentFileList::Add(LPCWSTR lpszPathName)
{
    if (!lpszPathName || !*lpszPathName)
        return;
    CString path = FullPath(lpszPathName);
    auto found = std::find_if(m_arrNames.begin(), m_arrNames.end(),
                              [&](const CString& name) { return name.CompareNoCase(path.GetString()) == 0; });
    if (found == m_arrNames.end())
        found = m_arrNames.end() - 1;   // the oldest drops off
    // Shifts the slots before the found one down by one, over it. With a, b, c, adding c gives a,
    // a, b and then c, a, b; adding d overwrites c and gives d, a, b.
    std::move_backward(m_arrNames.begin(), found, found + 1);
    m_arrNames.front() = path;
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetSize())
        return;
    m_arrNames.erase(m_arrNames.begin() + nIndex);
    // A free slot at the end makes up for the erased one, so GetSize stays the same.
    m_arrNames.emplace_back();
}

// lpszCurDir must end in a backslash that nCurDir counts. With "C:\docs\" and 8, "C:\docs\a.txt"
// gives "a.txt", while "C:\docs\sub\a.txt" has a further backslash and is abbreviated as a full
// path.
BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCWSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const
{
    strName.Empty();
    if (nIndex < 0 || nIndex >= GetSize() || m_arrNames[(size_t)nIndex].IsEmpty())
        return FALSE;
    const CString& path = m_arrNames[(size_t)nIndex];
    // A file in the current folder shows its name only.
    if (lpszCurDir && nCurDir > 0 && path.GetLength() > nCurDir &&
        path.Left(nCurDir).CompareNoCase(CString(lpszCurDir, nCurDir).GetString()) == 0 &&
        path.Find(L'\\', nCurDir) < 0) {
        strName = path.Mid(nCurDir);
        return TRUE;
    }
    strName = AbbreviatePath(path, m_nMaxDisplayLength, bAtLeastName);
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    CMenu* pMenu = pCmdUI->m_pMenu;
    if (!pMenu) {
        pCmdUI->Enable(!m_arrNames.front().IsEmpty());
        return;
    }
    // The placeholder text has to be saved before the first list entry replaces it; later calls
    // keep the saved copy.
    if (m_strOriginal.IsEmpty())
        pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);

    if (m_arrNames.front().IsEmpty()) {
        // No files: the placeholder item, greyed.
        if (!m_strOriginal.IsEmpty())
            pMenu->ModifyMenu(pCmdUI->m_nID, MF_BYCOMMAND | MF_STRING, pCmdUI->m_nID, m_strOriginal.GetString());
        pCmdUI->Enable(FALSE);
        return;
    }

    // Clears the ids of all slots, not just the filled ones, so entries from a longer earlier list
    // go too. Ids that are not in the menu make DeleteMenu fail without effect.
    for (int i = 0; i < m_nSize; ++i)
        pMenu->DeleteMenu(pCmdUI->m_nID + (UINT)i, MF_BYCOMMAND);

    wchar_t curDir[MAX_PATH + 1];
    DWORD nCurDir = ::GetCurrentDirectoryW(MAX_PATH, curDir);
    // Windows reports the folder without a closing backslash unless it is a root, and
    // GetDisplayName needs one.
    if (nCurDir && nCurDir < MAX_PATH - 1 && curDir[nCurDir - 1] != L'\\') {
        curDir[nCurDir++] = L'\\';
        curDir[nCurDir] = 0;
    }
    for (int i = 0; i < GetSize(); ++i) {
        CString name;
        if (!GetDisplayName(name, i, curDir, (int)nCurDir))
            break;
        name.Replace(L"&", L"&&");   // a name's ampersands are not mnemonics
        int number = i + 1 + (int)m_nStart;
        CString text;
        // The digit is the mnemonic for 1 to 9, the 0 serves for 10, and higher numbers have none.
        if (number < 10)
            text.Format(L"&%d %s", number, name.GetString());
        else if (number == 10)
            text.Format(L"1&0 %s", name.GetString());
        else
            text.Format(L"%d %s", number, name.GetString());
        pMenu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID + (UINT)i, text.GetString());
    }
    // The caller's loop goes on after the last entry put in.
    --pCmdUI->m_nIndex;
    // The number of items has changed, so the old maximum no longer fits the menu.
    pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    for (int i = 0; i < GetSize(); ++i) {
        CString entry;
        entry.Format(m_strEntryFormat.GetString(), i + 1);
        m_arrNames[(size_t)i] = pApp->GetProfileString(m_strSectionName.GetString(), entry.GetString(), L"");
    }
}

void CRecentFileList::WriteList()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    for (int i = 0; i < GetSize(); ++i) {
        CString entry;
        entry.Format(m_strEntryFormat.GetString(), i + 1);
        const CString& name = m_arrNames[(size_t)i];
        pApp->WriteProfileString(m_strSectionName.GetString(), entry.GetString(),
                                 name.IsEmpty() ? nullptr : name.GetString());
    }
}
