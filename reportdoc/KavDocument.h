#pragma once
// The document of one open report: the framework's OLE server document over
// the report's data part (CKavBaseDocument). It opens and saves the XML
// document files, saves copies as templates and archives, keeps the file it
// was loaded from open as its file tracker, and owns the pages of the last
// layout. It reaches the application and its frame's panes only through
// IKavDocumentHost and IKavDocFrame.

#include "document/commands/BaseDocument.h"
#include "reportdoc/KavDocumentLinks.h"
#include "framework/Document.h"
#include "report/KavPageExport.h"
#include "report/PageBuilder.h"
#include "report/ReportWriteError.h"

#include "base/io/QVFile.h"

#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>

class CKavTags;
class CQVTreeControl;

// Commands the document handles; the class library's edit ids serve cut,
// copy, paste, select all, undo, redo and print setup.
enum KavDocumentCommand : UINT {
    kIdSaveAsTemplate = 32776,
    kIdSaveAsArchive = 32836,
    kIdGenerateReportPdf = 32837,
    kIdGenerateReportHtml = 32838,
    kIdGenerateReportPowerPoint = 32839,
    kIdSaveAsDocument = 32888,

    // Sections.
    kIdAddSection = 32806,
    kIdAddSubsection = 32807,
    kIdRemoveSection = 32808,
    kIdMoveSectionLeft = 32811,
    kIdMoveSectionRight = 32812,
    kIdMoveSectionUp = 32813,
    kIdMoveSectionDown = 32814,
    kIdExpandAll = 32819,
    kIdRename = 32835,

    // Pictures.
    kIdAddImage = 1151,
    kIdRemoveImage = 1152,
    kIdToggleGrayscale = 1153,
    kIdRotateImageLeft = 1154,
    kIdRotateImageRight = 1155,
    kIdToggleUseDescription = 1156,
    kIdToggleShowInReport = 1157,
    kIdToggleNewPage = 1158,
    kIdGoToFirstImage = 1160,
    kIdGoToPreviousImage = 1161,
    kIdGoToNextImage = 1162,
    kIdGoToLastImage = 1163,
    kIdToggleGrayscaleDefault = 1178,
    kIdToggleUseDescriptionDefault = 1179,
    kIdPreviewImage = 32833,
    kIdThumbnails = 32834,

    // Text of the note.
    kIdBold = 32843,
    kIdItalic = 32844,
    kIdUnderline = 32845,
    kIdTextColor = 32846,
    kIdTextBackgroundColor = 32847,
    kIdAlignLeft = 32848,
    kIdAlignCentre = 32849,
    kIdAlignRight = 32850,
    kIdIncreaseFontSize = 32879,
    kIdDecreaseFontSize = 32880,
    kIdFontSizeCombo = 32842,
    kIdFontNameCombo = 32853,
    kIdFontNamePopup = 32902,
    kIdFontSizePopup = 32903,
    kIdTextProperties = 32796,
    kIdSelectAllText = 1164,

    // Properties and printer.
    kIdDocumentProperties = 32795,
    kIdWatermarkProperties = 32855,
    kIdReportProperties = 32854,

    // Clipboard, delete and the gallery's pictures.
    kIdPasteAsSubsection = 1170,
    kIdDeleteSelected = 1177,
    kIdCopyImages = 32859,
    kIdAddImagesToDocument = 32860,
};

// Pages of the document properties sheet the commands open.
enum KavDocumentPropertiesPage : int {
    kPropertiesFirstPage = -1,
    kPropertiesWatermarks = 2,
    kPropertiesGenerateReport = 3,
};

// Focus indexes of the document frame's panes.
enum KavFocusIndex : int {
    kFocusSectionsTree = 1,
    kFocusPicturesPane = 2,
    kFocusNoteWindow = 4,
};

// A key-down as the panes hand it to the document.
struct KavKeyDown {
    UINT code = 0;
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};


// String-table ids of the document's messages.
enum KavDocumentString : UINT {
    kIdsAppCaption = 124,
    kIdsNoDefaultTemplate = 136,
    kIdsGeneratingReport = 32886,
    kIdsCannotSave = 32901,
    kIdsBadFontSize = 32898,
    kIdsPicturesNotAdded = 32920,
    kIdsPicturesLeftOut = 32921,
    kIdsReportNotWritten = 32924,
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
    // The preview opens on that page: the first it shows is the one it
    // stays on.
    int GetPreviewPageIndex() override { return startPage_ > 1 ? startPage_ - 1 : 0; }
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
    virtual void UpdateNoteCaptionFont();
    // Points the toolbar's font controls at this document's font table when
    // they list another one or none, then refreshes them; force rebuilds
    // their entries from the installed fonts.
    virtual void RefreshFontCombos(bool force);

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
    // False when there was no page or the file could not be written; the
    // user is then told which file or folder and the system's reason.
    // Pictures whose files cannot be read are left out of the report, and
    // the report's error list names them.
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
    // The whole tree anew, each item expanded as its section's flag says:
    // the tree is laid out once, not after every item. Returns the root's item.
    HTREEITEM FillSectionTree(CQVTreeControl& tree);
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

    // Events from the panes.
    // Label editing of item ended with text.
    void RenameSection(HTREEITEM item, const std::wstring& text);
    // The tree expanded (action 2) or collapsed (1) item.
    void OnTreeItemExpanded(HTREEITEM item, UINT action);
    void ToggleSectionUseTemplate();
    // index in the template manager's page templates; outside it nothing happens.
    void SetSectionTemplate(int index);
    // True when the document used the key.
    bool HandleKeyDown(const KavKeyDown& key);
    bool CanRemoveCurrentSection() const;

    // The pictures pane's title edit was committed; true when the description changed.
    bool SetPictureDescription(int32_t index, const std::wstring& text);
    void ToggleImageViewMode();
    bool CanGoToPreviousImage();
    bool CanGoToNextImage();
    void ShowPictureInfo();

    // The note's format change as one undo step "Change Text Note Properties".
    void BeginTextGroup();
    void CommitTextGroup();
    // The face the font-name popup last stored; empty when none.
    static CString GetPopupFontName();
    void ShowDocumentProperties(int page);

    // Clipboard, delete and the operations the panes' drops call.
    bool CopySectionToClipboard();
    bool CopyPicturesToClipboard();
    // Takes the first usable content of the clipboard; see the paste order in the source.
    void PasteFromClipboard(bool asSubsection);
    static bool CanPasteFromClipboard();
    bool CanDeleteSelected();
    // section null: the current one. With ownGroup one undo step "Add
    // Images"; without, appended directly and not recorded.
    bool InsertPictures(const CKavCommander::PictureList& pictures, int32_t position,
                        CQVRefPtr<CKavSection> section, bool ownGroup);
    // Registers each file and inserts a picture for each that gave an id and
    // can be read; one message names the files that cannot be read. Answers
    // the section used.
    CQVRefPtr<CKavSection> InsertImageFiles(const std::vector<std::wstring>& paths, int32_t position,
                                            CQVRefPtr<CKavSection> section, bool ownGroup, bool fileTitles);
    void ReorderPictures(const std::vector<int32_t>& positions, int32_t newPosition);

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
    BOOL PromptSaveFileName(CString& rPath);
    // The framework's file-name prompt is the report document's.
    BOOL PromptSaveAsName(CString& rPath) override { return PromptSaveFileName(rPath); }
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
    // A message box without a caption.
    virtual void ShowBareMessage(const std::wstring& text, UINT flags);
    // The printer's paper is portrait (also when its mode is unknown).
    virtual bool IsPrinterPortrait();

    afx_msg void OnUpdateFileSave(CCmdUI* pCmdUI);

    // Section commands.
    afx_msg void OnAddSection();
    afx_msg void OnAddSubsection();
    afx_msg void OnRemoveSection();
    afx_msg void OnMoveSectionLeft();
    afx_msg void OnMoveSectionRight();
    afx_msg void OnMoveSectionUp();
    afx_msg void OnMoveSectionDown();
    afx_msg void OnExpandAll();
    afx_msg void OnRename();
    afx_msg void OnUpdateHasCurrentSection(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRemoveSection(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMoveSectionLeft(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMoveSectionRightOrUp(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMoveSectionDown(CCmdUI* pCmdUI);
    afx_msg void OnUpdateExpandAll(CCmdUI* pCmdUI);

    // Picture commands.
    afx_msg void OnAddImage();
    afx_msg void OnRemoveImage();
    afx_msg void OnRotateImageLeft();
    afx_msg void OnRotateImageRight();
    afx_msg void OnToggleShowInReport();
    afx_msg void OnToggleNewPage();
    afx_msg void OnToggleUseDescription();
    afx_msg void OnToggleUseDescriptionDefault();
    afx_msg void OnToggleGrayscale();
    afx_msg void OnToggleGrayscaleDefault();
    afx_msg void OnGoToFirstImage();
    afx_msg void OnGoToPreviousImage();
    afx_msg void OnGoToNextImage();
    afx_msg void OnGoToLastImage();
    afx_msg void OnPreviewImage();
    afx_msg void OnThumbnails();
    afx_msg void OnSelectAll();
    afx_msg void OnUpdateHasCurrentPicture(CCmdUI* pCmdUI);
    afx_msg void OnUpdateToggleShowInReport(CCmdUI* pCmdUI);
    afx_msg void OnUpdateToggleNewPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateToggleUseDescription(CCmdUI* pCmdUI);
    afx_msg void OnUpdateToggleUseDescriptionDefault(CCmdUI* pCmdUI);
    afx_msg void OnUpdateToggleGrayscale(CCmdUI* pCmdUI);
    afx_msg void OnUpdateToggleGrayscaleDefault(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGoToPrevious(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGoToNext(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePreviewImage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateThumbnails(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSelectAll(CCmdUI* pCmdUI);

    // Text of the note.
    afx_msg void OnBold();
    afx_msg void OnItalic();
    afx_msg void OnUnderline();
    afx_msg void OnAlignLeft();
    afx_msg void OnAlignCentre();
    afx_msg void OnAlignRight();
    afx_msg void OnIncreaseFontSize();
    afx_msg void OnDecreaseFontSize();
    afx_msg void OnTextProperties();
    afx_msg void OnSelectAllText();
    afx_msg void OnUpdateBold(CCmdUI* pCmdUI);
    afx_msg void OnUpdateItalic(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUnderline(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlignLeft(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlignCentre(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlignRight(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSelectAllText(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);

    // The toolbar's font and colour controls.
    afx_msg void OnFontNameCombo();
    afx_msg void OnFontSizeCombo();
    afx_msg void OnFontNamePopup();
    afx_msg void OnFontSizePopup();
    afx_msg void OnFontComboCancel();
    afx_msg void OnTextColor();
    afx_msg void OnTextBackgroundColor();
    afx_msg void OnUpdateFontName(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFontSize(CCmdUI* pCmdUI);
    afx_msg void OnUpdateTextColor(CCmdUI* pCmdUI);

    // Undo, the sheets and the printer.
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnDocumentProperties();
    afx_msg void OnWatermarkProperties();
    afx_msg void OnReportProperties();
    afx_msg void OnPrintSetup();

    // Clipboard and delete.
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnEditPasteAsSubsection();
    afx_msg void OnDeleteSelected();
    afx_msg void OnCopyImages();
    afx_msg void OnAddImagesToDocument();
    afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePasteAsSubsection(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDeleteSelected(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGalleryImages(CCmdUI* pCmdUI);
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
    IKavPicturesPane* PicturesPane() const { return frame_ ? frame_->GetPicturesPane() : nullptr; }
    IKavNoteWindow* NoteWindow() const { return frame_ ? frame_->GetNoteWindow() : nullptr; }
    int FocusIndex() const { return frame_ ? frame_->GetFocusIndex() : kFocusSectionsTree; }
    bool IsEditingLabel() const;
    bool IsEditingPictureTitle() const;
    int32_t CurrentPictureIndex() const;
    // The selected pictures' indices; false without a current section or selection.
    bool GetSelectedPictures(std::vector<int32_t>& indices) const;
    // The current picture of the current section, or null.
    CQVRefPtr<CKavPicture> CurrentPicture() const;
    // Applies value to every selected picture when there is a current picture.
    void SetSelectedPicturesOption(bool (CKavCommander::*operation)(CQVRefPtr<CKavSection>,
                                                                    const CKavCommander::PositionList&, bool),
                                   bool value);
    void AddSectionAndEdit(bool asSubsection);
    void RunSectionMove(CQVRefPtr<CKavSection> (CKavCommander::*move)(CQVRefPtr<CKavSection>));
    // One format operation of the note window as one undo step.
    void ApplyNoteFormat(void (*operation)(IKavNoteWindow&, int), int value);
    // The face as an index of the document's font table, applied as one undo step.
    int ApplyFontFace(const CString& face);
    void ReturnFocusToFrame();
    void UpdateNoteCheck(CCmdUI* pCmdUI, bool (IKavNoteWindow::*query)());
    void UpdateAlignment(CCmdUI* pCmdUI, int alignment);
    void UpdatePictureCheck(CCmdUI* pCmdUI, bool (*checked)(const CKavPicture&, const CKavDocProperties&));
    // Pastes the first clipboard picture that decodes; false when none did.
    bool PasteClipboardPicture(class ClipboardSession& clipboard);
    bool PutPayload(UINT format, class CQVSerialData& payload);
    void AfterUndoStep();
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
    // Takes the pictures that cannot be read out of the laid-out pages.
    std::vector<KavUnreadablePicture> TakeOutUnreadablePictures();
    // The report's error list of the pictures left out; nothing for none.
    void ReportUnreadablePictures(const std::vector<KavUnreadablePicture>& pictures);
    // After a writer ran: a written report is opened with the shell (when
    // asked) and its unreadable pictures listed; one that was not tells the
    // user which file or folder could not be written and why.
    void FinishReport(bool written, const ReportWriteError& error, const std::vector<KavUnreadablePicture>& unreadable,
                      const std::wstring& openPath);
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
