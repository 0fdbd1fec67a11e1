#include "framework/Document.h"

#include "framework/View.h"

#include "classlib/Exceptions.h"
#include "classlib/View.h"
#include "base/io/SafeSaveFile.h"

#include <exception>

IMPLEMENT_DYNCREATE(CQVDocument, CQVWinDocument)

namespace {

// Documents are made on the interface thread only.
int g_lastSerialNumber = 0;

}  // namespace

CQVDocument::CQVDocument() : m_nSerialNumber(++g_lastSerialNumber)
{
}

CQVDocument::~CQVDocument() = default;

void CQVDocument::OnDocumentLoaded(UINT)
{
    CreatePrintIFace();
    InitialUpdateFirstView();
}

void CQVDocument::DeletePrintIFace()
{
    m_pPrintIFace.reset();
}

void CQVDocument::OnModifiedChanged(BOOL, CView*)
{
}

CString CQVDocument::GetDocName(CFrameWnd*)
{
    const CString& title = GetTitle();
    int dot = title.ReverseFind(L'.');
    return dot >= 0 ? title.Left(dot) : title;
}

BOOL CQVDocument::InitNewDocument()
{
    CreatePrintIFace();
    return TRUE;
}

void CQVDocument::InitialUpdateFirstView()
{
    // Class-library views get their document from the frame's initial update.
    POSITION pos = GetFirstViewPosition();
    if (auto* pView = pos ? DYNAMIC_DOWNCAST(CQVView, GetNextView(pos)) : nullptr)
        pView->InitView(this);
}

BOOL CQVDocument::OnNewDocument()
{
    if (!CQVWinDocument::OnNewDocument() || !InitNewDocument())
        return FALSE;
    InitialUpdateFirstView();
    return TRUE;
}

BOOL CQVDocument::OnOpenDocument(LPCWSTR lpszPathName)
{
    return SerializeFile(lpszPathName, CQVBlockArchive::kLoading);
}

BOOL CQVDocument::OnSaveDocument(LPCWSTR lpszPathName)
{
    if (!lpszPathName || !*lpszPathName)
        return FALSE;
    // The content goes to a file beside the target, which replaces the
    // target only once complete: a failed save leaves the old file whole.
    CSafeSaveFile safeSave(lpszPathName);
    if (safeSave.GetTemporaryPath().empty())
        return FALSE;
    if (!SerializeFile(safeSave.GetTemporaryPath().c_str(), CQVBlockArchive::kStoring) || !safeSave.Commit())
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CQVDocument::SerializeFile(LPCWSTR lpszPathName, CQVBlockArchive::Direction direction)
{
    if (!lpszPathName || !*lpszPathName)
        return FALSE;
    try {
        CQVBlockArchive archive;
        archive.ConstructOnFile(lpszPathName, direction);
        if (!archive.IsOpen())
            return FALSE;
        SerializeDocument(archive, 0);
        if (direction == CQVBlockArchive::kLoading) {
            SetModifiedFlag(FALSE);
            OnDocumentLoaded(0);
            archive.Close();
            return TRUE;
        }
        // A write that failed shows at the latest when the file is closed.
        return archive.Close();
    } catch (CException* e) {
        e->Delete();
    } catch (const std::exception&) {
    }
    return FALSE;
}

void CQVDocument::SetModifiedFlag(BOOL bModified)
{
    if (!IsModified() == !bModified)
        return;
    CQVWinDocument::SetModifiedFlag(bModified);
    for (POSITION pos = GetFirstViewPosition(); pos;)
        OnModifiedChanged(bModified, GetNextView(pos));
}
