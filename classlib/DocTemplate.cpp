/*
 * Builds documents with their frames and views from run-time classes and keeps track of the
 * documents a template has open. CMultiDocTemplate::OpenDocumentFile is the main path: it creates
 * the document, which joins the list through AddDocument, then a frame that makes the view, then
 * initialises or loads the document, and last runs the frame's initial update. Matching, saving,
 * closing and idle work walk the same list through GetFirstDocPosition and GetNextDoc. The list
 * does not own its documents: a document points back to its template, and its destructor calls
 * RemoveDocument.
 */
#include "classlib/DocTemplate.h"

#include "classlib/AfxRes.h"
#include "classlib/Document.h"
#include "classlib/Exceptions.h"
#include "classlib/FrameWnd.h"
#include "classlib/Module.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

#include <memory>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate() = default;

// The empty test makes a second call harmless: a string that is already loaded stays as it is.
void CDocTemplate::LoadTemplate()
{
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings.LoadString(m_nIDResource);
}

// Skips index newlines, then takes the text up to the next newline or the end. With "A\nB\nC" and
// index 1, start becomes 2 and end 3, which gives "B". A field that is present but empty returns
// TRUE, so callers test for an empty string as well.
BOOL CDocTemplate::GetDocString(CString& rString, enum DocStringIndex index) const
{
    rString.Empty();
    int start = 0;
    for (int i = 0; i < (int)index; ++i) {
        int nl = m_strDocStrings.Find(L'\n', start);
        if (nl < 0)
            return FALSE;
        start = nl + 1;
    }
    int end = m_strDocStrings.Find(L'\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = nullptr;
}

// An open document wins over an extension match. A path that fits neither still gets
// yesAttemptForeign, so the extension only raises the confidence and this version refuses no path.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCWSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* pDoc = GetNextDoc(pos);
        // CDocument::SetPathName stores full paths, so a relative lpszPathName would not match a
        // document that is already open.
        if (pDoc->GetPathName().CompareNoCase(lpszPathName) == 0) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    // The template's extensions ("*.a;*.b" or ".a;.b").
    CString extensions;
    if (GetDocString(extensions, filterExt) && !extensions.IsEmpty()) {
        CString path(lpszPathName);
        int start = 0;
        // With "*.txt;*.log" the first pass finds the semicolon at 5 and cuts "*.txt", which loses
        // its star and is compared with the last four characters of the path, ignoring case. A
        // trailing semicolon leaves an empty piece, which is skipped because it would match every
        // path.
        while (start <= extensions.GetLength()) {
            int end = extensions.Find(L';', start);
            CString ext = end < 0 ? extensions.Mid(start) : extensions.Mid(start, end - start);
            ext.Trim();
            if (ext.Left(1) == L"*")
                ext = ext.Mid(1);
            if (!ext.IsEmpty() && path.GetLength() >= ext.GetLength() &&
                path.Right(ext.GetLength()).CompareNoCase(ext.GetString()) == 0)
                return yesAttemptNative;
            if (end < 0)
                break;
            start = end + 1;
        }
    }
    return yesAttemptForeign;
}

// The document is in the template's list as soon as this returns, before it has a frame or a path.
// An object of some other class is deleted here, since nobody else holds it.
CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CObject* pObject = m_pDocClass->CreateObject();
    CDocument* pDoc = DYNAMIC_DOWNCAST(CDocument, pObject);
    if (!pDoc) {
        delete pObject;
        return nullptr;
    }
    AddDocument(pDoc);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // The context travels through LoadFrame to the window's creation, where the frame learns which
    // view class to make and which document to attach it to.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!m_pFrameClass)
        return nullptr;
    // Holds the object until it proves to be a frame, so that one of another class is deleted on
    // return.
    std::unique_ptr<CObject> object(m_pFrameClass->CreateObject());
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, object.get());
    if (!pFrame)
        return nullptr;
    object.release();
    // A window that failed during creation has deleted its frame already.
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document that refuses, such as on Cancel; documents saved before it stay
// saved.
BOOL CDocTemplate::SaveAllModified()
{
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* pDoc = GetNextDoc(pos);
        if (!pDoc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // The position moves on before the document closes. Closing can delete the document, which
    // takes its own entry out of this list.
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* pDoc = GetNextDoc(pos);
        pDoc->OnCloseDocument();
    }
}

void CDocTemplate::OnIdle()
{
    for (POSITION pos = GetFirstDocPosition(); pos;)
        GetNextDoc(pos)->OnIdle();
}

BOOL CDocTemplate::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CMultiDocTemplate ----

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
    LoadTemplate();
}

// Calls the base RemoveDocument because the override would remove entries from the list while the
// loop walks it. Clearing the back pointer keeps a document destroyed later from calling into a
// dead template.
CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents left over are the caller's business; they must not reach us.
    for (POSITION pos = m_docList.GetHeadPosition(); pos;)
        CDocTemplate::RemoveDocument(static_cast<CDocument*>(m_docList.GetNext(pos)));
    if (m_hMenuShared)
        ::DestroyMenu(m_hMenuShared);
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

// Runs from the constructor and may run again; the handle tests keep a second call from loading
// over handles the destructor has to free.
void CMultiDocTemplate::LoadTemplate()
{
    CDocTemplate::LoadTemplate();
    HINSTANCE hInst = AfxGetResourceHandle();
    if (!m_hMenuShared)
        m_hMenuShared = ::LoadMenuW(hInst, MAKEINTRESOURCEW(m_nIDResource));
    if (!m_hAccelTable)
        m_hAccelTable = ::LoadAcceleratorsW(hInst, MAKEINTRESOURCEW(m_nIDResource));
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

// Reached from the document's destructor. A document that is not in the list is ignored.
void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    if (POSITION pos = m_docList.Find(pDoc))
        m_docList.RemoveAt(pos);
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const
{
    return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

// With the document name "Report" and two untitled documents made so far, the title is "Report3".
// The count itself is raised in OpenDocumentFile, and closing a document does not lower it.
void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (GetDocString(title, docName) && !title.IsEmpty()) {
        CString number;
        number.Format(L"%u", m_nUntitledCount + 1);
        title += number;
    } else {
        title.LoadString(AFX_IDS_UNTITLED);
    }
    pDocument->SetTitle(title.GetString());
}

namespace {

// Holds the painting of the document area from a new window's making to its
// first activation: the window shows as it is made (its panes, its
// document's contents, its layouts) and would paint each stage.
class CHeldDocumentArea {
public:
    CHeldDocumentArea()
    {
        auto* frame = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
        // A hidden area is left alone, because turning redraw back on would also make it visible.
        // This also covers a nested hold: the inner one finds the area not visible and leaves it
        // to the outer one.
        if (frame && ::IsWindow(frame->m_hWndMDIClient) && ::IsWindowVisible(frame->m_hWndMDIClient)) {
            m_client = frame->m_hWndMDIClient;
            ::SendMessageW(m_client, WM_SETREDRAW, FALSE, 0);
        }
    }
    // WM_SETREDRAW with FALSE takes WS_VISIBLE off the window, so finding the style set means that
    // redraw is on again. Otherwise the whole area is invalidated with its children, as the
    // painting held back was never done.
    ~CHeldDocumentArea()
    {
        // The new window's activation may have let the area paint already.
        if (!m_client || !::IsWindow(m_client) || (::GetWindowLongW(m_client, GWL_STYLE) & WS_VISIBLE))
            return;
        ::SendMessageW(m_client, WM_SETREDRAW, TRUE, 0);
        ::RedrawWindow(m_client, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    CHeldDocumentArea(const CHeldDocumentArea&) = delete;
    CHeldDocumentArea& operator=(const CHeldDocumentArea&) = delete;

private:
    HWND m_client = nullptr;
};

}  // namespace

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCWSTR lpszPathName, BOOL bMakeVisible)
{
    // Declared first so that it is destroyed last, after the initial update and on the failure
    // returns too.
    const CHeldDocumentArea held;
    CDocument* pDocument = CreateNewDocument();
    if (!pDocument) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    // Until a frame holds a view of it, the document is ours to delete.
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    // If frame creation fails after a view was attached, losing that view would make an
    // auto-delete document delete itself, and the delete below would be a second one.
    pDocument->m_bAutoDelete = FALSE;
    CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (!pFrame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        delete pDocument;
        return nullptr;
    }

    if (!lpszPathName || !*lpszPathName) {
        SetDefaultTitle(pDocument);
        // An embedded document is not asked about in SaveModified, so a new document made without
        // a visible window raises no save prompt.
        if (!bMakeVisible)
            pDocument->m_bEmbedded = TRUE;
        if (!pDocument->OnNewDocument()) {
            pFrame->DestroyWindow();   // takes the document with its view
            return nullptr;
        }
        // Counted only after success, so a failed attempt leaves its number to the next new
        // document.
        ++m_nUntitledCount;
    } else {
        CWaitCursor wait;
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            pFrame->DestroyWindow();
            return nullptr;
        }
        // The path is set once loading has succeeded; this also sets the title and so replaces any
        // earlier one.
        pDocument->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}
