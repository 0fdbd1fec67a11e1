/*
 * Decides how report files are opened, matched to open documents and titled. The manager takes
 * paths from the last-file setting or the dialog, then picks a route by extension: documents go to
 * the base manager after a read test, while templates pass through OpenTemplateFile and are then
 * made untitled. The document template answers whether a path is already open or is a report it
 * can load, and keeps the count from which untitled documents are numbered.
 */
#include "app/KavDocManager.h"

#include "app/KavApplication.h"
#include "resources/QuilletResource.h"

#include "reportdoc/KavDocument.h"

#include "framework/dialogs/DialogHelpers.h"
#include "framework/dialogs/FileDialogs.h"
#include "base/io/QVFile.h"
#include "base/text/PathUtils.h"

#include "classlib/AfxRes.h"
#include "classlib/Document.h"

#include <algorithm>
#include <cwctype>

IMPLEMENT_DYNAMIC(CKavAppDocTemplate, CMultiDocTemplate)
IMPLEMENT_DYNAMIC(CKavDocManager, CQVDocManager)

namespace {

constexpr int32_t kOpenDialogKinds = CZYFormatInfo::kReportDocument | CZYFormatInfo::kReportTemplate |
                                     CZYFormatInfo::kAllSupported;   // 0x4801

// A null path gives an empty extension, which matches neither of the two that OpenDocumentFile
// accepts. "KVN" and "kvn" become the same.
std::wstring LowerExtension(LPCWSTR path)
{
    std::wstring extension = GetPathExtension(path ? path : L"");
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](wchar_t c) { return wchar_t(std::towlower(c)); });
    return extension;
}

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

// ---- CKavAppDocTemplate ----

CKavAppDocTemplate::CKavAppDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

// Reads the count without changing it, so repeated calls give the same title until TitleAsUntitled
// raises the count.
CString CKavAppDocTemplate::DefaultTitle() const
{
    CString name;
    GetDocString(name, docName);
    if (name.IsEmpty())
        return LoadText(AFX_IDS_UNTITLED);
    CString title;
    title.Format(L"%s%u", name.GetString(), m_nUntitledCount + 1);
    return title;
}

void CKavAppDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    pDocument->SetTitle(DefaultTitle().GetString());
}

void CKavAppDocTemplate::TitleAsUntitled(CDocument* pDocument)
{
    // The title is made before the count grows: at count 0 the document gets number 1 and the next
    // one number 2. The other order would skip a number.
    SetDefaultTitle(pDocument);
    ++m_nUntitledCount;
}

CDocTemplate::Confidence CKavAppDocTemplate::MatchDocType(LPCWSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    const CString path = lpszPathName ? lpszPathName : L"";
    // Open documents are compared before the file's kind is looked at. Documents with an empty
    // path are skipped, so a null or empty path can't match one that has not been saved.
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* document = GetNextDoc(pos);
        if (!document->GetPathName().IsEmpty() && document->GetPathName().CompareNoCase(path.GetString()) == 0) {
            rpDocMatch = document;
            return yesAlreadyOpen;
        }
    }
    if (CKavDocument::GetFileKind(path.GetString()) != CKavDocument::kFileKind)
        return noAttempt;
    // The kind of file is not enough: this template must also create CKavDocument or a class
    // derived from it.
    return m_pDocClass && m_pDocClass->IsDerivedFrom(RUNTIME_CLASS(CKavDocument)) ? yesAttemptNative : noAttempt;
}

// ---- CKavDocManager ----

BOOL CKavDocManager::PromptOpenFileNames(CStringList& paths)
{
    CKavApplication* app = GetApplication();
    if (app && app->IsOpenLastDocument()) {
        // Cleared before the path is examined, so a start-up with no recorded file goes to the
        // dialog, and so do later calls.
        app->SetOpenLastDocument(false);
        const std::wstring last = app->GetPrefs().GetLastFile();
        if (!last.empty()) {
            paths.AddTail(last.c_str());
            return TRUE;
        }
    }
    return RunOpenDialog(paths);
}

BOOL CKavDocManager::RunOpenDialog(CStringList& paths)
{
    CKavApplication* app = GetApplication();
    CQVImportFileDialog dialog(app ? app->GetFormatInfo() : nullptr, kOpenDialogKinds, 0, nullptr, false, nullptr,
                               true, app ? app->m_pMainWnd : nullptr);
    if (app)
        dialog.SetInitialFolder(app->GetPrefs().GetDocumentFolder().c_str());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // A list of its own keeps the head the first file of this choice, even if the caller's list
    // already holds paths.
    CStringList chosen;
    dialog.GetSelectedPaths(chosen);
    for (POSITION pos = chosen.GetHeadPosition(); pos;)
        paths.AddTail(chosen.GetNext(pos));
    if (app && !chosen.IsEmpty()) {
        const std::wstring first = chosen.GetHead().GetString();
        // For "C:\Docs\a.kvd" the stored folder is "C:\Docs". A path without a backslash leaves
        // the setting as it was.
        const size_t slash = first.find_last_of(L'\\');
        if (slash != std::wstring::npos)
            app->GetPrefs().SetDocumentFolder(first.substr(0, slash));
    }
    return TRUE;
}

BOOL CKavDocManager::CheckReadable(LPCWSTR lpszFileName)
{
    CQVFile file;
    // The file is opened only as a test and closed at once, so the actual load that follows opens
    // it itself.
    if (file.Open(lpszFileName, 1)) {
        file.Close();
        return TRUE;
    }
    CString text;
    text.Format(LoadText(IDS_CANT_OPEN_FILE).GetString(), lpszFileName);
    ShowMessageBox(text.GetString(), MB_OK | MB_ICONWARNING, 0, LoadText(IDS_APP_CAPTION).GetString());
    return FALSE;
}

CDocument* CKavDocManager::OpenDocumentFile(LPCWSTR lpszFileName)
{
    const std::wstring extension = LowerExtension(lpszFileName);
    if (extension == L"kvn") {
        CDocument* document = OpenTemplateFile(lpszFileName);
        // A failed open gives null, which the cast passes on, so nothing is made untitled and null
        // is returned. The read test for this route is in OpenTemplateFile.
        if (auto* report = dynamic_cast<CKavDocument*>(document))
            report->MakeUntitled();
        return document;
    }
    if (extension != L"kvd" || !CheckReadable(lpszFileName))
        return nullptr;
    return CQVDocManager::OpenDocumentFile(lpszFileName);
}

CDocument* CKavDocManager::OpenTemplateFile(LPCWSTR lpszFileName)
{
    if (!CheckReadable(lpszFileName))
        return nullptr;
    // The base version is named on purpose: this class's own OpenDocumentFile would send a "kvn"
    // path straight back here without end.
    CDocument* document = CQVDocManager::OpenDocumentFile(lpszFileName);
    if (!document)
        return nullptr;
    POSITION pos = GetFirstDocTemplatePosition();
    // The number comes from the first template's count, whichever template opened the document. If
    // there is no first template of this class, the title stays as the base manager left it.
    if (auto* first = pos ? dynamic_cast<CKavAppDocTemplate*>(GetNextDocTemplate(pos)) : nullptr)
        first->TitleAsUntitled(document);
    return document;
}
