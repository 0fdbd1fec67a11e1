/*
 * Implements the document: its views, its title and path, loading, saving and closing. Commands
 * and closing frames come in through SaveModified, DoFileSave and DoSave, which settle whether and
 * where to save before OnSaveDocument writes through a temporary file. The view list governs the
 * lifetime: when the last view leaves, an auto-delete document closes and deletes itself. Calls
 * that can lead there, such as RemoveView and OnCloseDocument, must therefore be the last use of
 * the pointer.
 */
#include "classlib/Document.h"

#include "classlib/AfxRes.h"
#include "classlib/Archive.h"
#include "classlib/DocTemplate.h"
#include "classlib/Exceptions.h"
#include "classlib/File.h"
#include "classlib/FrameWnd.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

#include <memory>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// The file part of a path.
CString FileTitleOf(LPCWSTR lpszPathName)
{
    CString path(lpszPathName);
    int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    return path.Mid(slash + 1);
}

CString FullPathOf(LPCWSTR lpszPathName)
{
    wchar_t full[MAX_PATH * 4];
    // The call returns 0 on failure and the size it needs when the buffer is too small; in both
    // cases the path is used as it was given.
    DWORD n = ::GetFullPathNameW(lpszPathName, (DWORD)std::size(full), full, nullptr);
    return n && n < std::size(full) ? CString(full) : CString(lpszPathName);
}

}  // namespace

CDocument::CDocument() = default;

// Clearing the pointers directly, not through RemoveView, avoids OnChangedViewList, which could
// start closing a document that is already being destroyed.
CDocument::~CDocument()
{
    // Views still around lose their document; the template forgets us.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCWSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

// Making the path full lets the template recognise the document when the same file is opened
// again, even if the current directory has changed.
void CDocument::SetPathName(LPCWSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = FullPathOf(lpszPathName);
    SetTitle(FileTitleOf(m_strPathName).GetString());
    if (bAddToMRU) {
        if (CWinApp* pApp = AfxGetApp())
            pApp->AddToRecentFileList(m_strPathName.GetString());
    }
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

// A view that is already attached is ignored, so it cannot enter the list twice. A view held by
// another document must leave that one first, as only this list is changed.
void CDocument::AddView(CView* pView)
{
    if (!pView || pView->m_pDocument == this)
        return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// Removing the last view can delete the document through OnChangedViewList, so nothing here
// touches a member after that call.
void CDocument::RemoveView(CView* pView)
{
    POSITION pos = m_viewList.Find(pView);
    if (!pos)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

// The position is advanced before OnUpdate, so a view may remove itself while it is being updated.
// A null sender leaves no view out.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* pView = GetNextView(pos);
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

// Two frames get the numbers 1 and 2; when one goes, the other returns to 0, which stands for a
// single window. Several views in one frame count once, and hidden views are not counted.
void CDocument::UpdateFrameCounts()
{
    // Distinct frames of the views, in view order.
    std::vector<CFrameWnd*> frames;
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* pView = GetNextView(pos);
        if (!pView->m_hWnd || !::IsWindowVisible(pView->m_hWnd))
            continue;
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame && std::find(frames.begin(), frames.end(), pFrame) == frames.end())
            frames.push_back(pFrame);
    }
    UINT n = 0;
    for (CFrameWnd* pFrame : frames) {
        pFrame->m_nWindow = frames.size() > 1 ? ++n : 0;
        pFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::DeleteContents()
{
}

// Leaves the title alone, since the template has set the default one before this call.
BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The caller owns the returned file and hands it back through ReleaseFile. On failure the result
// is null and the reason is in pError.
CFile* CDocument::GetFile(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    auto pFile = std::make_unique<CFile>();
    if (!pFile->Open(lpszFileName, nOpenFlags, pError))
        return nullptr;
    return pFile.release();
}

// Takes ownership of pFile, which must not be null. Close can report an error by throwing, while
// Abort closes the file without doing so.
void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    std::unique_ptr<CFile> owned(pFile);
    if (bAbort)
        owned->Abort();
    else
        owned->Close();
}

BOOL CDocument::OnOpenDocument(LPCWSTR lpszPathName)
{
    CFileException fe;
    // Opening comes before DeleteContents, so a file that cannot be opened leaves the present
    // contents untouched. Other programs may read the file during the load but not write to it.
    CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
    if (!pFile) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(TRUE);   // dirty while half loaded
    try {
        CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
        ReleaseFile(pFile, FALSE);
    } catch (CException* e) {
        ReleaseFile(pFile, TRUE);
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The modified flag is cleared only once the new file is in place, so a failed save still prompts
// on closing.
BOOL CDocument::OnSaveDocument(LPCWSTR lpszPathName)
{
    if (!SaveReplacing(lpszPathName))
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Serializes into a temporary file and then moves it over the target, so the old file stays whole
// until the new one is complete. Errors are reported here; the caller sees only FALSE.
BOOL CDocument::SaveReplacing(LPCWSTR lpszPathName)
{
    // A target that exists must be writable now, or the save would only
    // fail at the very end after the user's data went to a stray file.
    CString target = FullPathOf(lpszPathName);
    DWORD attributes = ::GetFileAttributesW(target.GetString());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        LONG error = 0;
        if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
            error = ERROR_ACCESS_DENIED;
        } else {
            // A trial open for writing: OPEN_EXISTING changes nothing in the file, and the handle
            // is closed at once.
            HANDLE h = ::CreateFileW(target.GetString(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
            if (h == INVALID_HANDLE_VALUE)
                error = (LONG)::GetLastError();
            else
                ::CloseHandle(h);
        }
        if (error) {
            CFileException fe(CFileException::OsErrorToException(error), error, target.GetString());
            ReportSaveLoadException(target.GetString(), &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
            return FALSE;
        }
    }

    // The temporary file goes into the target's own folder, because the move below does not allow
    // copying and would fail across volumes. For "C:\docs\a.txt" the folder is "C:\docs\".
    CString folder = target.Left(std::max(target.ReverseFind(L'\\'), target.ReverseFind(L'/')) + 1);
    if (folder.IsEmpty())
        folder = L".";
    wchar_t temp[MAX_PATH * 4];
    // With 0 as the number this call also creates the file, which is why the failure paths below
    // delete it.
    if (!::GetTempFileNameW(folder.GetString(), L"sav", 0, temp)) {
        LONG error = (LONG)::GetLastError();
        CFileException fe(CFileException::OsErrorToException(error), error, target.GetString());
        ReportSaveLoadException(target.GetString(), &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }

    CFileException fe;
    CFile* pFile = GetFile(temp, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe);
    if (!pFile) {
        ::DeleteFileW(temp);
        ReportSaveLoadException(target.GetString(), &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    try {
        // bNoFlushOnDelete keeps the archive's destructor from writing buffered data when
        // Serialize throws; on success Close does the flush.
        CArchive ar(pFile, CArchive::store | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
        ReleaseFile(pFile, FALSE);   // the close is a write too: it may fail
        pFile = nullptr;
        // A failed move is thrown into the handler below, which deletes the temporary file and
        // reports the error against the target.
        if (!::MoveFileExW(temp, target.GetString(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            CFileException::ThrowOsError((LONG)::GetLastError(), target.GetString());
    } catch (CException* e) {
        if (pFile)
            ReleaseFile(pFile, TRUE);
        ::DeleteFileW(temp);
        ReportSaveLoadException(target.GetString(), e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// Shows the exception's own text if it has one, else the string nIDPDefault.
void CDocument::ReportSaveLoadException(LPCWSTR lpszPathName, CException* e, BOOL, UINT nIDPDefault)
{
    if (e && e->IsKindOf(RUNTIME_CLASS(CUserException)))
        return;   // the user knows already
    CString prompt;
    wchar_t message[512] = L"";
    if (e && e->GetErrorMessage(message, (UINT)std::size(message)) && message[0]) {
        prompt = message;
    } else {
        CString format;
        format.LoadString(nIDPDefault);
        prompt = format;
    }
    (void)lpszPathName;
    AfxMessageBox(prompt.GetString(), MB_ICONEXCLAMATION, nIDPDefault);
}

void CDocument::OnCloseDocument()
{
    // Destroying the last frame would close us again: hold auto-delete.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // The list is read afresh on each pass because destroying one frame may take several views
    // with it. A view without a frame window is simply detached.
    while (!m_viewList.IsEmpty()) {
        CView* pView = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame && pFrame->m_hWnd) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else {
            RemoveView(pView);
        }
        // A view that stayed in the list (a frame that refused to go) would
        // loop forever.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
            RemoveView(pView);
    }
    // Restored before the test below, so a document that is not auto-delete survives, emptied and
    // without views.
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

// With views in frames A and B, closing A finds B and returns TRUE without a prompt; closing B
// later finds no other frame and asks.
BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg)
{
    // Only the last frame of the document asks.
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* pView = GetNextView(pos);
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame && pFrame != pFrameArg)
            return TRUE;
    }
    return SaveModified();
}

// TRUE means that closing may go on, not that the data was saved: answering No returns TRUE as
// well. After Yes the result is that of the save, so cancelling the file dialog also keeps the
// document open.
BOOL CDocument::SaveModified()
{
    if (!IsModified() || m_bEmbedded)
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : FileTitleOf(m_strPathName.GetString());
    if (name.IsEmpty())
        name.LoadString(AFX_IDS_UNTITLED);
    CString format, prompt;
    format.LoadString(AFX_IDP_ASK_TO_SAVE);
    prompt = format;
    prompt.Replace(L"%1", name.GetString());
    switch (AfxMessageBox(prompt.GetString(), MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

void CDocument::PreCloseFrame(CFrameWnd*)
{
}

// A document without a path, or whose file is read-only, goes to the prompt. A file that has
// disappeared is written again under its old path.
BOOL CDocument::DoFileSave()
{
    DWORD attributes = ::GetFileAttributesW(m_strPathName.GetString());
    if (m_strPathName.IsEmpty() || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)))
        return DoSave(nullptr);
    return DoSave(m_strPathName.GetString());
}

// A null or empty path asks for a name. With bReplace FALSE a copy is saved, and the document
// keeps its path and title.
BOOL CDocument::DoSave(LPCWSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName ? lpszPathName : L"";
    if (newName.IsEmpty()) {
        newName = ProposedSaveName(bReplace);
        CWinApp* pApp = AfxGetApp();
        if (!pApp || !pApp->DoPromptFileName(newName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                             OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName.GetString()))
        return FALSE;
    if (bReplace)
        SetPathName(newName.GetString());
    return TRUE;
}

CString CDocument::ProposedSaveName(BOOL bReplace) const
{
    CString name = m_strPathName;
    // A copy is offered the current path, even an empty one; a name is built from the title only
    // for a document that has no path yet.
    if (!bReplace || !name.IsEmpty())
        return name;
    name = m_strTitle;
    // These characters cannot be part of a file name, so the title is cut at the first one:
    // "Report: May" becomes "Report".
    int cut = name.FindOneOf(L":/\\");
    if (cut >= 0)
        name = name.Left(cut);
    CString ext;
    if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
        int semicolon = ext.Find(L';');
        name += semicolon >= 0 ? ext.Left(semicolon) : ext;
    }
    return name;
}

// The document's own handlers come first; the template sees only commands they left unhandled.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    // May delete the document, so it has to stay the last statement.
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

// The null path forces the prompt even when the document already has a file; after a successful
// save it takes the new path.
void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}
