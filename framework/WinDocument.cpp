/*
 * Saves the document under a given or prompted name and answers the application's printer settings
 * handles.
 */
#include "framework/WinDocument.h"

#include "framework/BaseApplication.h"

#include "classlib/WinApp.h"

IMPLEMENT_DYNCREATE(CQVWinDocument, COleServerDoc)

namespace {

constexpr UINT kSaveAsTitleId = 1;

}  // namespace

BOOL CQVWinDocument::PromptSaveAsName(CString& rPath)
{
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->DoPromptFileName(rPath, kSaveAsTitleId, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE,
                                          m_pDocTemplate);
}

void CQVWinDocument::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified;
}

BOOL CQVWinDocument::DoSave(LPCWSTR lpszPathName, BOOL bReplace)
{
    // A null or empty path goes on to the prompt; other paths are saved without asking.
    if (lpszPathName && *lpszPathName)
        return COleServerDoc::DoSave(lpszPathName, bReplace);
    CString newName = ProposedSaveName(bReplace);
    // Cancelling the prompt or leaving the name empty ends here, before anything is written.
    if (!PromptSaveAsName(newName) || newName.IsEmpty())
        return FALSE;
    return COleServerDoc::DoSave(newName.GetString(), bReplace);
}

HGLOBAL CQVWinDocument::GetDevModeHandle()
{
    CQVBaseApplication* pApp = GetQVApplication();
    // The handle is read through the application's pointer on each call and not cached here.
    return pApp ? *pApp->GetDevModeHandle() : nullptr;
}

HGLOBAL CQVWinDocument::GetDevNamesHandle()
{
    CQVBaseApplication* pApp = GetQVApplication();
    return pApp ? *pApp->GetDevNamesHandle() : nullptr;
}
