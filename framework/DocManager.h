#pragma once
// The framework's document manager: iteration over the documents of all
// templates, New without asking which template, and Open through a list of
// chosen paths.

#include "classlib/DocManager.h"

class CStringList;

class CQVDocManager : public CDocManager {
    DECLARE_DYNAMIC(CQVDocManager)
public:
    CQVDocManager() = default;

    // Restarts at the first template; null when no template has a document.
    CDocument* GetFirstDocument();
    // The next document, moving on across templates; null at the end.
    CDocument* GetNextDocument();

    // The first template opens a new, visible document.
    void OnFileNew() override;
    // Opens every path PromptOpenFileNames chose, in order.
    void OnFileOpen() override;

    // The open dialog; appends the chosen path. False when cancelled.
    virtual BOOL PromptOpenFileNames(CStringList& paths);

private:
    POSITION m_templatePos = nullptr;
    CDocTemplate* m_pTemplate = nullptr;   // not owned
    POSITION m_docPos = nullptr;
};
