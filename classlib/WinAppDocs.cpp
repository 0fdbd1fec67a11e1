// CWinApp's documents: the template list (through the document manager),
// New and Open, the recent-file list and its menu, and exit.

#include "classlib/WinApp.h"

#include "classlib/AfxRes.h"
#include "classlib/DocManager.h"
#include "classlib/DocTemplate.h"
#include "classlib/RecentFileList.h"
#include "classlib/Wnd.h"

namespace {
// Hands document work to a document manager and keeps the recent-file list and preview page count
// in the profile. AddDocTemplate and DoPromptFileName create the manager when it is missing; most
// other calls take a missing manager to mean that there are no documents. The recent-file calls
// have no list to work on until LoadStdProfileSettings has run with a nonzero size, and
// SaveStdProfileSettings writes that list back.
const wchar_t kRecentFileSection[] = L"Recent File List";
const wchar_t kRecentFileEntry[] = L"File%d";
const wchar_t kSettingsSection[] = L"Settings";
const wchar_t kPreviewPagesEntry[] = L"PreviewPages";
}  // namespace

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;   // owned by the application
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    // The position must come from GetFirstDocTemplatePosition, whose null result without a manager
    // tells the caller not to get here.
    return m_pDocManager->GetNextDocTemplate(pos);
}

CDocument* CWinApp::OpenDocumentFile(LPCWSTR lpszFileName)
{
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCWSTR lpszPathName)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(lpszPathName);
}

BOOL CWinApp::SaveAllModified()
{
    // Without a manager nothing can be unsaved, so the answer is TRUE and the caller may go on.
    return !m_pDocManager || m_pDocManager->SaveAllModified();
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount()
{
    return m_pDocManager ? m_pDocManager->GetOpenDocumentCount() : 0;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate)
{
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;   // owned by the application
    return m_pDocManager->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager)
        m_pDocManager->OnFileOpen();
}

void CWinApp::OnAppExit()
{
    // Sent, not posted, so the window has dealt with the close request before this returns.
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList)
        return FALSE;
    // Menu IDs run on from ID_FILE_MRU_FILE1, so that ID plus 2 means index 2. A lower ID turns
    // negative in the cast and is refused below.
    int nIndex = (int)(nID - ID_FILE_MRU_FILE1);
    if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[nIndex].IsEmpty())
        return FALSE;
    // The path is copied out first, so changes to the list during opening cannot alter it.
    CString path = (*m_pRecentFileList)[nIndex];
    // A file that can no longer be opened leaves the list.
    if (!OpenDocumentFile(path.GetString()))
        m_pRecentFileList->Remove(nIndex);
    // The command counts as handled even when the file did not open; FALSE means there was no such
    // entry.
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (!m_pRecentFileList) {
        pCmdUI->Enable(FALSE);
        return;
    }
    m_pRecentFileList->UpdateMenu(pCmdUI);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    if (nMaxMRU) {
        // A repeated call replaces the earlier list, while a size of 0 leaves it as it was.
        delete m_pRecentFileList;
        m_pRecentFileList = new CRecentFileList(0, kRecentFileSection, kRecentFileEntry, (int)nMaxMRU);
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = GetProfileInt(kSettingsSection, kPreviewPagesEntry, 0);
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    if (m_nNumPreviewPages)
        WriteProfileInt(kSettingsSection, kPreviewPagesEntry, (int)m_nNumPreviewPages);
}
