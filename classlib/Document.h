#pragma once
// CDocument: the data behind one or more views. It knows its title, path,
// modified state, views and template; it opens and saves itself through
// Serialize, and saves by writing a file beside the target that replaces it
// only when every write succeeded.

#include "classlib/CmdTarget.h"
#include "classlib/List.h"
#include "classlib/String.h"

class CDocTemplate;
class CException;
class CFile;
class CFileException;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCWSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path, the title (the file's name) and adds it to the recent files.
    virtual void SetPathName(LPCWSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // ---- Views ----
    virtual POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    virtual CView* GetNextView(POSITION& rPosition) const;
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // OnUpdate of every view but pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    // Views came or went: the frames renumber their titles; without views
    // an auto-delete document closes itself.
    virtual void OnChangedViewList();
    // Numbers the frames of a document shown in several ("Doc:1", "Doc:2").
    virtual void UpdateFrameCounts();

    // ---- Life cycle ----
    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCWSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCWSTR lpszPathName);
    // Destroys the document's frames and then the document (when auto-delete).
    virtual void OnCloseDocument();
    virtual void ReportSaveLoadException(LPCWSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
    // Owned by the caller, who hands it back to ReleaseFile; null on failure.
    virtual CFile* GetFile(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);

    // ---- Closing and saving ----
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Asks whether to save changes; FALSE when the user cancelled or the save failed.
    virtual BOOL SaveModified();
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    // Saves under lpszPathName, or asks for a name when it is null (or the
    // document has none). bReplace: the document takes the new name.
    virtual BOOL DoSave(LPCWSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();

    // The menu and accelerators this document wants instead of its
    // template's (in-place documents); null for the template's.
    virtual HMENU GetDefaultMenu() { return nullptr; }
    virtual HACCEL GetDefaultAccelerator() { return nullptr; }

    virtual void OnIdle() {}
    // The document first, then its template.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoDelete = TRUE;  // deleted when its last view goes
    BOOL m_bEmbedded = FALSE;   // an embedded object: closing never asks to save

protected:
    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    // The name a Save As dialog starts from: the path; for a document that
    // takes the name and has none, its title up to a character no file name
    // holds, plus the template's first extension.
    CString ProposedSaveName(BOOL bReplace) const;

    // Writes the document to a file beside lpszPathName and replaces the
    // target only when every write and the close succeeded.
    BOOL SaveReplacing(LPCWSTR lpszPathName);

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;  // not owned
    CPtrList m_viewList;                      // views not owned
    BOOL m_bModified = FALSE;

    friend class CDocTemplate;
    DECLARE_MESSAGE_MAP()
};
