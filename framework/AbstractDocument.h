#pragma once
// The framework's interface of documents, apart from the class library.

#include "classlib/String.h"

class CQVBlockArchive;
class CQVPrintIFace;

class CQVAbstractDocument {
public:
    virtual ~CQVAbstractDocument() = default;

    // Not owned by the caller; null for a document that does not print.
    virtual CQVPrintIFace* GetPrintIFace() { return nullptr; }
    // Asks for the name to save under, starting from rPath; false when the
    // user cancelled.
    virtual BOOL PromptSaveAsName(CString& rPath) = 0;
    // Reads or writes the content in the archive's direction.
    virtual void SerializeDocument(CQVBlockArchive& /*archive*/, UINT /*nFlags*/) {}
    // The content has just been read.
    virtual void OnDocumentLoaded(UINT /*nFlags*/) {}
    // Zero-based page at which print preview opens.
    virtual int GetPreviewPageIndex() { return 0; }
};
