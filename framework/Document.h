#pragma once
// The framework document's portable logic: a run-wide serial number, the
// owned print interface, first-view set-up, and default open and save of the
// content through a file block archive.

#include "framework/PrintIFace.h"
#include "framework/WinDocument.h"

#include "base/io/BlockArchive.h"

#include <memory>

class CFrameWnd;
class CView;

class CQVDocument : public CQVWinDocument {
    DECLARE_DYNCREATE(CQVDocument)
public:
    CQVDocument();
    ~CQVDocument() override;

    // 1 for the first document made in the run, then counting up.
    int GetSerialNumber() const { return m_nSerialNumber; }

    CQVPrintIFace* GetPrintIFace() override { return m_pPrintIFace.get(); }
    // Makes the print interface, then sets up the first view.
    void OnDocumentLoaded(UINT nFlags) override;

    virtual void DeletePrintIFace();
    // Once per view for each change of the modified flag.
    virtual void OnModifiedChanged(BOOL bModified, CView* pView);
    // Extra state bits a document kind may report; none here.
    virtual UINT GetDocumentFlags() { return 0; }
    // The title without its last extension.
    virtual CString GetDocName(CFrameWnd* pFrame = nullptr);
    virtual BOOL InitNewDocument();
    virtual void InitialUpdateFirstView();
    // Derived documents make their print interface here.
    virtual void CreatePrintIFace() {}
    virtual BOOL CanBePrinted() { return TRUE; }
    virtual BOOL IsReportDocument() { return FALSE; }

    BOOL OnNewDocument() override;
    // False for an empty path, a file that does not open, or a read error.
    BOOL OnOpenDocument(LPCWSTR lpszPathName) override;
    // Writes beside the target and replaces it only once complete. False,
    // still modified and with the old file as it was, for an empty path, a
    // read-only target, a folder that cannot take the new file, or any write
    // that did not reach it.
    BOOL OnSaveDocument(LPCWSTR lpszPathName) override;
    // A change only: each view hears of it once.
    void SetModifiedFlag(BOOL bModified = TRUE) override;

protected:
    std::unique_ptr<CQVPrintIFace> m_pPrintIFace;   // owned; null until CreatePrintIFace

private:
    // Storing only writes; the caller decides what the file becomes.
    BOOL SerializeFile(LPCWSTR lpszPathName, CQVBlockArchive::Direction direction);

    int m_nSerialNumber;
};
