/*
 * Iterates over the documents of all templates and serves the New and Open commands. The
 * iteration's place is kept in members, so GetFirstDocument must come first, and a second
 * iteration started meanwhile moves the first.
 */
#include "framework/DocManager.h"

#include "classlib/AfxRes.h"
#include "classlib/DocTemplate.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNAMIC(CQVDocManager, CDocManager)

CDocument* CQVDocManager::GetFirstDocument()
{
    m_templatePos = GetFirstDocTemplatePosition();
    m_pTemplate = nullptr;
    m_docPos = nullptr;
    return GetNextDocument();
}

CDocument* CQVDocManager::GetNextDocument()
{
    // Passes over templates without documents. At the end both positions are null, so further
    // calls keep returning null.
    while (!m_docPos) {
        if (!m_templatePos) {
            m_pTemplate = nullptr;
            return nullptr;
        }
        m_pTemplate = GetNextDocTemplate(m_templatePos);
        m_docPos = m_pTemplate->GetFirstDocPosition();
    }
    return m_pTemplate->GetNextDoc(m_docPos);
}

void CQVDocManager::OnFileNew()
{
    // New uses the first template only and does nothing when there is none.
    POSITION pos = GetFirstDocTemplatePosition();
    if (pos)
        GetNextDocTemplate(pos)->OpenDocumentFile(nullptr, TRUE);
}

void CQVDocManager::OnFileOpen()
{
    CStringList paths;
    if (!PromptOpenFileNames(paths))
        return;
    CWinApp* pApp = AfxGetApp();
    for (POSITION pos = paths.GetHeadPosition(); pos;) {
        const CString& path = paths.GetNext(pos);
        // Goes through the application, so its override of OpenDocumentFile takes part.
        if (pApp)
            pApp->OpenDocumentFile(path.GetString());
        else
            OpenDocumentFile(path.GetString());
    }
}

BOOL CQVDocManager::PromptOpenFileNames(CStringList& paths)
{
    CString path;
    if (!DoPromptFileName(path, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return FALSE;
    paths.AddTail(path);
    return TRUE;
}
