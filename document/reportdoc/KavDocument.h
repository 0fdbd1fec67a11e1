#pragma once
// The document of one open report: the framework's OLE server document over
// the report's data part (CKavBaseDocument). It opens and saves the XML
// document files, saves copies as templates and archives, keeps the file it
// was loaded from open as its file tracker, and owns the pages of the last
// layout. It reaches the application and its frame's panes only through
// IKavDocumentHost and IKavDocFrame.

#include "document/commands/BaseDocument.h"
#include "document/reportdoc/KavDocumentLinks.h"
#include "framework/Document.h"
#include "report/KavPageExport.h"
#include "report/PageBuilder.h"

#include "base/io/QVFile.h"

#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>

class CKavTags;
class CQVTreeControl;

// Commands the document handles.
enum KavDocumentCommand : UINT {
    kIdSaveAsTemplate = 32776,
    kIdSaveAsArchive = 32836,
    kIdGenerateReportPdf = 32837,
    kIdGenerateReportHtml = 32838,
    kIdGenerateReportPowerPoint = 32839,
    kIdSaveAsDocument = 32888,
};


// String-table ids of the document's messages.
enum KavDocumentString : UINT {
    kIdsAppCaption = 124,
    kIdsNoDefaultTemplate = 136,
    kIdsGeneratingReport = 32886,
    kIdsCannotSave = 32901,
};

// The text of one of the ids above: the string table's, else the program's
// own English text.
std::wstring KavDocumentText(KavDocumentString id);

// Refills the templates pane of every open report document of the
// application's document templates.
void KavRefreshAllTemplatePanes();

// True when the path's last extension is "kvn" in any case: a report
// template, which never enters the recent-file list or the last file.
bool IsReportTemplatePath(const std::wstring& path);

class CKavDocument : public CQVDocument, public CKavBaseDocument {
    DECLARE_DYNCREATE(CKavDocument)
public:
    static constexpr int32_t kFileKind = 2048;       // report documents
    static constexpr int32_t kTemplateKind = 0x4000;  // report templates

    CKavDocument();
    ~CKavDocument() override;

    // The kind of the program's format list that report documents have.
    static int32_t GetFileKind(LPCWSTR /*path*/) { return kFileKind; }

    // Called by the frame once it has made its panes; null unlinks.
    void SetDocFrame(IKavDocFrame* frame) { frame_ = frame; }
    IKavDocFrame* GetDocFrame() const { return frame_; }

    CQVRefPtr<CKavSection> GetCurrentSection() const { return currentSection_; }
    // The section shown in the panes; must belong to this document's tree.
    void SetCurrentSection(CQVRefPtr<CKavSection> section) { currentSection_ = section; }

    // The note selection to restore: its section and positions, -1 and -1 when empty.
    void SetNoteSelectionMemo(CQVRefPtr<CKavSection> section, int32_t start, int32_t end);
    CQVRefPtr<CKavSection> GetNoteSelectionSection() const { return memoSection_; }
    int32_t GetNoteSelectionStart() const { return memoStart_; }
    int32_t GetNoteSelectionEnd() const { return memoEnd_; }

    // The pages of the last layout; the document owns them.
    const KavPageList& GetPages() const { return pages_; }
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    // The first page of the current section at the last layout.
    int32_t GetStartPage() const { return startPage_; }
    void ClearPages();
    // Lays the report out again, for the printer's paper in print mode,
    // else for the document's page size. False, after a warning, when no
    // page was made.
    bool BuildPages(bool printMode);

    // The file the tracker holds open; empty while it is closed.
    std::wstring GetTrackedPath() const;

    // Ends the panes' in-place edits before a command changes the document.
    void CommitPendingEdits(bool cancel = false);

    // Added to the framework document, in this order.
    virtual void SaveAsTemplate();
    virtual void SaveAsDocument();
    // Moves a finished data part (the wizard's) in; answers 1.
    virtual int AssignFromBaseDocument(CKavBaseDocument& base);
    // Loads a document or report-template file; addToRecent makes the path
    // the preferences' last file.
    virtual BOOL LoadFile(LPCWSTR lpszPathName, BOOL bAddToRecent);
    // After a template file was opened as a new document: no path, modified.
    virtual void MakeUntitled();
    virtual void UpdateCaptionFont();

    // Saves a copy as an archive: the pictures copied into a folder beside it.
    void OnSaveAsArchive();
    // The report properties dialog before a report, when the preferences ask
    // for it; false when it was cancelled.
    bool ShowReportPropertiesDialog();
    void RefreshTemplatesPane();

    // The report command: asks for the file and its format among the offered
    // kinds (CKavPrefs::ExportFormat bits, preselected first), shows the report properties when the
    // preferences ask, then runs the writer of the chosen format. The chosen
    // kind becomes the default export format whenever a writer ran.
    void GenerateReport(int32_t offeredKinds, int32_t preselectedKind);
    // Lay the report out and write it; a finished PDF or presentation is
    // opened with the shell (the HTML writer opens its frameset itself).
    // False when there was no page or the file could not be written.
    bool ExportPDF(const std::wstring& path);
    bool ExportHTML(const std::wstring& path);
    bool ExportPowerPoint(const std::wstring& path);

    // Reloads the current section's pictures into the pictures pane.
    void ShowSectionPictures();
    // After the pictures changed outside the commander: the panes' edits
    // end, then the pictures pane reloads.
    void RefreshSectionPictures();

    // The sections tree: one item per section, in the tree's order, each
    // holding its section. All of these do nothing while the frame has no tree.
    // The item holding section in start's subtree (start null: the root item); null when none.
    HTREEITEM FindSectionItem(const CKavSection* section, HTREEITEM start = nullptr);
    // The section's item under parent after the given sibling (null: first); null on failure.
    HTREEITEM InsertSectionItem(CQVRefPtr<CKavSection> section, CQVTreeControl& tree, HTREEITEM parent,
                                HTREEITEM after);
    // The section's item, then each child's subtree in order.
    HTREEITEM InsertSectionSubtree(CQVRefPtr<CKavSection> section, CQVTreeControl& tree, HTREEITEM parent,
                                   HTREEITEM after);
    // Items for all the section's children under its item.
    void InsertSectionTreeItems(CQVRefPtr<CKavSection> section, bool select);
    // Makes the item follow its section's expanded flag: expanded before the
    // children are visited, collapsed after, so each child keeps its own state.
    void ApplyExpandState(CQVTreeControl& tree, HTREEITEM item, bool recursive);
    // Null: the current section.
    void ApplySectionExpandState(CQVRefPtr<CKavSection> section = nullptr, bool recursive = true);
    // Expands every collapsed ancestor top-down, setting their flags in the
    // model directly: opening the outline is no undo step.
    void RevealSection(CQVRefPtr<CKavSection> section, bool scroll);
    void SelectSectionItem(CQVTreeControl& tree, HTREEITEM item, bool reveal);
    // The tree's selection moved to item: its section becomes current and the panes show it.
    void SelectTreeItemSection(HTREEITEM item);
    // Selects the note range remembered by the last note-selection
    // notification, then forgets it. Undo and Redo call it.
    void RestoreNoteSelection();

    // The commander's notifications, turned into updates of the panes.
    void OnSectionTreeReset(CQVRefPtr<CKavSection> section) override;
    void OnSectionInserted(CQVRefPtr<CKavSection> section, bool select) override;
    void OnSectionRemoving(CQVRefPtr<CKavSection> section) override;
    void OnSectionMoving(CQVRefPtr<CKavSection> section) override;
    void OnSectionMoved(CQVRefPtr<CKavSection> section) override;
    void OnSectionTitleChanged(CQVRefPtr<CKavSection> section, bool editLabel) override;
    void OnSectionTemplateChanged(CQVRefPtr<CKavSection> section) override;
    void OnSectionExpandedChanged(CQVRefPtr<CKavSection> section) override;
    void OnPictureDescriptionChanged(CQVRefPtr<CKavSection> section, CQVRefPtr<CKavPicture> picture,
                                     bool rename) override;
    void OnPicturesChanging(CQVRefPtr<CKavSection> section) override;
    void OnPicturesRemoved(CQVRefPtr<CKavSection> section, const Positions& positions) override;
    void OnPicturesInserted(CQVRefPtr<CKavSection> section, const Positions* positions, int count) override;
    void OnPicturesRotated(CQVRefPtr<CKavSection> section, const Positions& positions) override;
    void OnPicturesGrayscaleChanged(CQVRefPtr<CKavSection> section, const Positions& positions) override;
    void OnPictureOptionsChanged(CQVRefPtr<CKavSection> section, const Positions& positions) override;
    void OnDefaultGrayscaleChanged() override;
    void OnNoteChanged(CQVRefPtr<CKavSection> section) override;
    void OnNoteSelection(CQVRefPtr<CKavSection> section, int start, int end) override;
    void OnRefreshViews() override;
    // The application's printer paper, tenths of a millimetre; a side it
    // does not know yet becomes A4's there.
    bool GetPrinterPageSize(SIZE& size) override;

    BOOL InitNewDocument() override;
    void CreatePrintIFace() override;
    // The save dialog for a document without a path; the chosen path
    // becomes the last file.
    BOOL PromptSaveAsName(CString& rPath) override;
    BOOL IsReportDocument() override { return TRUE; }

    BOOL OnOpenDocument(LPCWSTR lpszPathName) override;
    // Writes beside the target and replaces it only when complete; a failure
    // is shown and leaves the document modified, its file as it was.
    BOOL OnSaveDocument(LPCWSTR lpszPathName) override;
    void SetPathName(LPCWSTR lpszPathName, BOOL bAddToMRU = TRUE) override;

protected:
    COleServerItem* OnGetEmbeddedItem() override;
    // A fresh document tag table for each load and save.
    virtual std::unique_ptr<CKavTags> CreateTags();
    virtual std::unique_ptr<CQVPrintIFace> MakePrintIFace();
    // The save dialog over the program's formats of the kinds in mask, the
    // preselected kind's first; false after Cancel. chosenKind, when given,
    // receives the kind of the format chosen.
    virtual bool AskSavePath(int32_t mask, int32_t preselected, const std::wstring& initialPath,
                             std::wstring& chosen, int32_t* chosenKind = nullptr);
    // Shows a message box of text with the program's caption.
    virtual void ShowMessage(const std::wstring& text, UINT flags);

    afx_msg void OnUpdateFileSave(CCmdUI* pCmdUI);
    afx_msg void OnGenerateReportPdf();
    afx_msg void OnGenerateReportHtml();
    afx_msg void OnGenerateReportPowerPoint();

    DECLARE_MESSAGE_MAP()

private:
    // copyMode < 0: a plain save under the document's own picture save mode.
    // Otherwise a copy in that mode: the modified flag, the picture ids and
    // the tracked file stay as they were.
    bool SaveToFile(const std::wstring& path, int32_t copyMode);
    CQVTreeControl* SectionsTree() const;
    bool IsCurrent(const CKavSection* section) const { return section && currentSection_.Get() == section; }
    // Finds the section's item, reveals it with scrolling and selects it.
    void RevealAndSelect(const CQVRefPtr<CKavSection>& section);
    // The current section's item only scrolls into view; another section is revealed and selected.
    void ShowSectionItem(const CQVRefPtr<CKavSection>& section);
    // The item of section's previous sibling below parentItem; null for a first child.
    HTREEITEM FindPreviousSiblingItem(const CKavSection& section, HTREEITEM parentItem);
    // Ends the tree's label edit and the pictures pane's title edit, committing.
    void EndTreeAndTitleEdits();
    // Pictures changed in place: their thumbnails are redrawn and selected.
    void ShowChangedPictures(const CQVRefPtr<CKavSection>& section, const Positions& positions);
    void TrackFile(const std::wstring& path);
    CKavPrefs& Prefs();
    HWND OwnerWindow();
    PageBuildServices MakeBuildServices();

    IKavDocFrame* frame_ = nullptr;  // not owned
    KavPageList pages_;
    std::unique_ptr<CQVFile> fileTracker_;  // open read-only on the document's file, or closed
    CQVRefPtr<CKavSection> currentSection_;
    CQVRefPtr<CKavSection> memoSection_;
    int32_t memoStart_ = -1;
    int32_t memoEnd_ = -1;
    int32_t startPage_ = 0;
};
