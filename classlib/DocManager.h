#pragma once
// CDocManager: the application's list of document templates, and the
// commands that go through all of them (New, Open, save all, close all,
// the file-name prompt, the shell's file types and DDE commands).

#include "classlib/List.h"
#include "classlib/String.h"

class CDocTemplate;
class CDocument;

class CDocManager : public CObject {
    DECLARE_DYNAMIC(CDocManager)
public:
    CDocManager();
    ~CDocManager() override;   // deletes the auto-delete templates

    // Takes ownership when the template is auto-delete.
    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    virtual POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
    virtual CDocTemplate* GetNextDocTemplate(POSITION& pos) const;

    // Writes each template's file type under HKEY_CLASSES_ROOT with the
    // program's full path in quotes; bCompat adds the print commands.
    virtual void RegisterShellFileTypes(BOOL bCompat);
    // FALSE when a key could not be removed.
    BOOL UnregisterShellFileTypes();

    // The template whose MatchDocType is most confident opens the file;
    // an open document is activated instead. Null on failure.
    virtual CDocument* OpenDocumentFile(LPCWSTR lpszFileName);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual int GetOpenDocumentCount();

    // The open or save dialog over the templates' filters. nIDSTitle is the
    // caption's string id; FALSE when cancelled.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    // [open("...")], [print("...")], [printto("...","printer","driver","port")];
    // FALSE for anything it does not understand.
    virtual BOOL OnDDECommand(LPWSTR lpszCommand);

    // New takes the first template; the application may replace it.
    virtual void OnFileNew();
    virtual void OnFileOpen();

    CPtrList m_templateList;   // templates; the auto-delete ones owned
};
