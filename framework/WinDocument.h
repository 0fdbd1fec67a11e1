#pragma once
// The framework's Windows document: a class-library OLE server document
// that saves through its own file-name prompt and prints with the
// application's printer settings.

#include "classlib/OleDocument.h"
#include "framework/AbstractDocument.h"

class CQVWinDocument : public COleServerDoc, public CQVAbstractDocument {
    DECLARE_DYNCREATE(CQVWinDocument)
public:
    CQVWinDocument() = default;

    // The class library's save dialog, title string 1, for this document's template.
    BOOL PromptSaveAsName(CString& rPath) override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    // Without a path, asks PromptSaveAsName starting from ProposedSaveName.
    BOOL DoSave(LPCWSTR lpszPathName, BOOL bReplace = TRUE) override;

    // The application's printer defaults (not owned), so that every document
    // prints with them.
    virtual HGLOBAL GetDevModeHandle();
    virtual HGLOBAL GetDevNamesHandle();
};
