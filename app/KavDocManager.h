#pragma once
// The report program's document templates and document manager: new
// documents are titled Report1, Report2 ...; an open file is matched
// without regard to case; Open can choose several files (or take the last
// document once, at start-up); files open by their extension, report
// templates (".kvn") as new, untitled documents.

#include "framework/DocManager.h"

#include "classlib/DocTemplate.h"

class CKavAppDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CKavAppDocTemplate)
public:
    CKavAppDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);

    // The document name and the untitled count + 1 ("Report3"); "Untitled"
    // when the template has no document name.
    void SetDefaultTitle(CDocument* pDocument) override;
    // The default title, then the untitled count grows by one.
    void TitleAsUntitled(CDocument* pDocument);
    // yesAlreadyOpen for a path one of its documents has (any case);
    // otherwise yesAttemptNative for report documents, whatever the extension.
    Confidence MatchDocType(LPCWSTR lpszPathName, CDocument*& rpDocMatch) override;

private:
    CString DefaultTitle() const;
};

class CKavDocManager : public CQVDocManager {
    DECLARE_DYNAMIC(CKavDocManager)
public:
    CKavDocManager() = default;

    // Once after a start-up for the last document: that document without a
    // dialog when one is recorded. Otherwise the multi-select Open dialog in
    // the document folder, which then becomes the folder of the first file.
    BOOL PromptOpenFileNames(CStringList& paths) override;
    // By the lower-cased extension: "kvd" opens the document, "kvn" the
    // report template as a new, untitled and modified document; a file that
    // cannot be read is reported ("Can't open file %s!"). Any other
    // extension opens nothing, silently.
    CDocument* OpenDocumentFile(LPCWSTR lpszFileName) override;
    // Opens a report template; the first template titles it as a new document.
    CDocument* OpenTemplateFile(LPCWSTR lpszFileName);

protected:
    // The multi-select Open dialog; FALSE when cancelled.
    virtual BOOL RunOpenDialog(CStringList& paths);

private:
    // The file can be read; otherwise the warning and FALSE.
    BOOL CheckReadable(LPCWSTR lpszFileName);
};
