/*
 * Creates, loads and saves the report document and routes its menu and toolbar commands. Loading
 * and saving both run the XML serializer with a fresh tag table, then bring the modified flag and
 * the file tracker in line with the result; the open file's handle must be released before a save
 * and reopened after it. A load also drops every section reference and page of the old tree before
 * the panes are refilled. The application is reached through one shared host pointer and the panes
 * through the frame pointer; either may be null, and callers then use a fallback or do nothing.
 */
#include "reportdoc/KavDocument.h"

#include "framework/dialogs/FileDialogs.h"
#include "framework/dialogs/ProgressWnd.h"
#include "base/text/PathUtils.h"
#include "classlib/CmdTarget.h"
#include "classlib/Wnd.h"
#include "document/files/KavTags.h"
#include "document/files/PictureSaveMode.h"
#include "document/files/XmlErrorDlg.h"
#include "document/files/XmlSerializer.h"
#include "document/model/StringTable.h"
#include "document/model/TemplateManager.h"
#include "document/prefs/FitImage.h"
#include "document/prefs/KavPrefs.h"
#include "reportdoc/ScopedProgress.h"
#include "report/PageBuilder.h"
#include "report/ReportBuildData.h"
#include "reportdoc/print/KavPrintIFace.h"

#include <cwctype>

// Entries here are searched before those of CQVDocument, so a command listed in both is handled by
// this class. Some update handlers serve several commands: First and Previous share one, Next and
// Last another. Each font combo sends its command and its accepted list selection to the same
// handler, so typing and picking end in the same code.
IMPLEMENT_DYNCREATE(CKavDocument, CQVDocument)

BEGIN_MESSAGE_MAP(CKavDocument, CQVDocument)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
    ON_COMMAND(kIdSaveAsDocument, SaveAsDocument)
    ON_COMMAND(kIdSaveAsTemplate, SaveAsTemplate)
    ON_COMMAND(kIdSaveAsArchive, OnSaveAsArchive)
    ON_COMMAND(kIdGenerateReportPdf, OnGenerateReportPdf)
    ON_COMMAND(kIdGenerateReportHtml, OnGenerateReportHtml)
    ON_COMMAND(kIdGenerateReportPowerPoint, OnGenerateReportPowerPoint)
    // Sections.
    ON_COMMAND(kIdAddSection, OnAddSection)
    ON_COMMAND(kIdAddSubsection, OnAddSubsection)
    ON_COMMAND(kIdRemoveSection, OnRemoveSection)
    ON_COMMAND(kIdMoveSectionLeft, OnMoveSectionLeft)
    ON_COMMAND(kIdMoveSectionRight, OnMoveSectionRight)
    ON_COMMAND(kIdMoveSectionUp, OnMoveSectionUp)
    ON_COMMAND(kIdMoveSectionDown, OnMoveSectionDown)
    ON_COMMAND(kIdExpandAll, OnExpandAll)
    ON_COMMAND(kIdRename, OnRename)
    ON_UPDATE_COMMAND_UI(kIdAddSection, OnUpdateHasCurrentSection)
    ON_UPDATE_COMMAND_UI(kIdAddSubsection, OnUpdateHasCurrentSection)
    ON_UPDATE_COMMAND_UI(kIdRename, OnUpdateHasCurrentSection)
    ON_UPDATE_COMMAND_UI(kIdRemoveSection, OnUpdateRemoveSection)
    ON_UPDATE_COMMAND_UI(kIdMoveSectionLeft, OnUpdateMoveSectionLeft)
    ON_UPDATE_COMMAND_UI(kIdMoveSectionRight, OnUpdateMoveSectionRightOrUp)
    ON_UPDATE_COMMAND_UI(kIdMoveSectionUp, OnUpdateMoveSectionRightOrUp)
    ON_UPDATE_COMMAND_UI(kIdMoveSectionDown, OnUpdateMoveSectionDown)
    ON_UPDATE_COMMAND_UI(kIdExpandAll, OnUpdateExpandAll)
    // Pictures.
    ON_COMMAND(kIdAddImage, OnAddImage)
    ON_COMMAND(kIdRemoveImage, OnRemoveImage)
    ON_COMMAND(kIdRotateImageLeft, OnRotateImageLeft)
    ON_COMMAND(kIdRotateImageRight, OnRotateImageRight)
    ON_COMMAND(kIdToggleShowInReport, OnToggleShowInReport)
    ON_COMMAND(kIdToggleNewPage, OnToggleNewPage)
    ON_COMMAND(kIdToggleUseDescription, OnToggleUseDescription)
    ON_COMMAND(kIdToggleUseDescriptionDefault, OnToggleUseDescriptionDefault)
    ON_COMMAND(kIdToggleGrayscale, OnToggleGrayscale)
    ON_COMMAND(kIdToggleGrayscaleDefault, OnToggleGrayscaleDefault)
    ON_COMMAND(kIdGoToFirstImage, OnGoToFirstImage)
    ON_COMMAND(kIdGoToPreviousImage, OnGoToPreviousImage)
    ON_COMMAND(kIdGoToNextImage, OnGoToNextImage)
    ON_COMMAND(kIdGoToLastImage, OnGoToLastImage)
    ON_COMMAND(kIdPreviewImage, OnPreviewImage)
    ON_COMMAND(kIdThumbnails, OnThumbnails)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
    ON_UPDATE_COMMAND_UI(kIdAddImage, OnUpdateHasCurrentSection)
    ON_UPDATE_COMMAND_UI(kIdRemoveImage, OnUpdateHasCurrentPicture)
    ON_UPDATE_COMMAND_UI(kIdRotateImageLeft, OnUpdateHasCurrentPicture)
    ON_UPDATE_COMMAND_UI(kIdRotateImageRight, OnUpdateHasCurrentPicture)
    ON_UPDATE_COMMAND_UI(kIdToggleShowInReport, OnUpdateToggleShowInReport)
    ON_UPDATE_COMMAND_UI(kIdToggleNewPage, OnUpdateToggleNewPage)
    ON_UPDATE_COMMAND_UI(kIdToggleUseDescription, OnUpdateToggleUseDescription)
    ON_UPDATE_COMMAND_UI(kIdToggleUseDescriptionDefault, OnUpdateToggleUseDescriptionDefault)
    ON_UPDATE_COMMAND_UI(kIdToggleGrayscale, OnUpdateToggleGrayscale)
    ON_UPDATE_COMMAND_UI(kIdToggleGrayscaleDefault, OnUpdateToggleGrayscaleDefault)
    ON_UPDATE_COMMAND_UI(kIdGoToFirstImage, OnUpdateGoToPrevious)
    ON_UPDATE_COMMAND_UI(kIdGoToPreviousImage, OnUpdateGoToPrevious)
    ON_UPDATE_COMMAND_UI(kIdGoToNextImage, OnUpdateGoToNext)
    ON_UPDATE_COMMAND_UI(kIdGoToLastImage, OnUpdateGoToNext)
    ON_UPDATE_COMMAND_UI(kIdPreviewImage, OnUpdatePreviewImage)
    ON_UPDATE_COMMAND_UI(kIdThumbnails, OnUpdateThumbnails)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateSelectAll)
    // Text of the note.
    ON_COMMAND(kIdBold, OnBold)
    ON_COMMAND(kIdItalic, OnItalic)
    ON_COMMAND(kIdUnderline, OnUnderline)
    ON_COMMAND(kIdAlignLeft, OnAlignLeft)
    ON_COMMAND(kIdAlignCentre, OnAlignCentre)
    ON_COMMAND(kIdAlignRight, OnAlignRight)
    ON_COMMAND(kIdIncreaseFontSize, OnIncreaseFontSize)
    ON_COMMAND(kIdDecreaseFontSize, OnDecreaseFontSize)
    ON_COMMAND(kIdTextProperties, OnTextProperties)
    ON_COMMAND(kIdSelectAllText, OnSelectAllText)
    ON_UPDATE_COMMAND_UI(kIdBold, OnUpdateBold)
    ON_UPDATE_COMMAND_UI(kIdItalic, OnUpdateItalic)
    ON_UPDATE_COMMAND_UI(kIdUnderline, OnUpdateUnderline)
    ON_UPDATE_COMMAND_UI(kIdAlignLeft, OnUpdateAlignLeft)
    ON_UPDATE_COMMAND_UI(kIdAlignCentre, OnUpdateAlignCentre)
    ON_UPDATE_COMMAND_UI(kIdAlignRight, OnUpdateAlignRight)
    ON_UPDATE_COMMAND_UI(kIdIncreaseFontSize, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(kIdDecreaseFontSize, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(kIdTextProperties, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(kIdSelectAllText, OnUpdateSelectAllText)
    // The toolbar's font and colour controls.
    ON_COMMAND(kIdFontNameCombo, OnFontNameCombo)
    ON_CBN_SELENDOK(kIdFontNameCombo, OnFontNameCombo)
    ON_CBN_SELENDCANCEL(kIdFontNameCombo, OnFontComboCancel)
    ON_COMMAND(kIdFontSizeCombo, OnFontSizeCombo)
    ON_CBN_SELENDOK(kIdFontSizeCombo, OnFontSizeCombo)
    ON_CBN_SELENDCANCEL(kIdFontSizeCombo, OnFontComboCancel)
    ON_COMMAND(kIdFontNamePopup, OnFontNamePopup)
    ON_COMMAND(kIdFontSizePopup, OnFontSizePopup)
    ON_COMMAND(kIdTextColor, OnTextColor)
    ON_COMMAND(kIdTextBackgroundColor, OnTextBackgroundColor)
    ON_UPDATE_COMMAND_UI(kIdFontNameCombo, OnUpdateFontName)
    ON_UPDATE_COMMAND_UI(kIdFontSizeCombo, OnUpdateFontSize)
    ON_UPDATE_COMMAND_UI(kIdFontNamePopup, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(kIdFontSizePopup, OnUpdateFontSize)
    ON_UPDATE_COMMAND_UI(kIdTextColor, OnUpdateTextColor)
    ON_UPDATE_COMMAND_UI(kIdTextBackgroundColor, OnUpdateAlways)
    // Undo, the sheets and the printer.
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_COMMAND(kIdDocumentProperties, OnDocumentProperties)
    ON_COMMAND(kIdWatermarkProperties, OnWatermarkProperties)
    ON_COMMAND(kIdReportProperties, OnReportProperties)
    ON_UPDATE_COMMAND_UI(kIdDocumentProperties, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(kIdWatermarkProperties, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(kIdReportProperties, OnUpdateAlways)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnPrintSetup)
    // Clipboard and delete.
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(kIdPasteAsSubsection, OnEditPasteAsSubsection)
    ON_COMMAND(kIdDeleteSelected, OnDeleteSelected)
    ON_COMMAND(kIdCopyImages, OnCopyImages)
    ON_COMMAND(kIdAddImagesToDocument, OnAddImagesToDocument)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(kIdPasteAsSubsection, OnUpdatePasteAsSubsection)
    ON_UPDATE_COMMAND_UI(kIdDeleteSelected, OnUpdateDeleteSelected)
    ON_UPDATE_COMMAND_UI(kIdCopyImages, OnUpdateGalleryImages)
    ON_UPDATE_COMMAND_UI(kIdAddImagesToDocument, OnUpdateGalleryImages)
END_MESSAGE_MAP()

namespace {

constexpr int kReadMode = 1;

// One pointer for all documents, null until KavSetDocumentHost is called. The host must outlive
// its registration: clear it with a null call before destroying the object.
IKavDocumentHost* g_host = nullptr;  // not owned

}  // namespace

IKavDocumentHost* KavGetDocumentHost()
{
    return g_host;
}

void KavSetDocumentHost(IKavDocumentHost* host)
{
    g_host = host;
    // The template manager's refresher comes and goes with the host; a null host installs an empty
    // function, so no pane refresh runs through it without an application.
    CKavTemplateManager::Instance().SetPanesRefresher(host ? KavRefreshAllTemplatePanes : std::function<void()>());
}

// A string-table entry wins, which lets resources replace the wording; the literals below serve
// only when the table gives an empty text.
std::wstring KavDocumentText(KavDocumentString id)
{
    std::wstring text = KavLoadString(id);
    if (!text.empty())
        return text;
    // An id without a case falls through to the final return and yields the empty text, so a new
    // id needs its English wording added here. The text for kIdsReportNotWritten is a format with
    // two string placeholders, not a finished message.
    switch (id) {
    case kIdsAppCaption:
        return L"Tessaform Quillet";
    case kIdsNoDefaultTemplate:
        return L"Can't open default template. Choose correct file in Preferences dialog.";
    case kIdsCannotSave:
        return L"Cannot save the document!";
    case kIdsGeneratingReport:
        return L"Generating Report...";
    case kIdsBadFontSize:
        return L"Font Size must be an integer positive number.";
    case kIdsPicturesNotAdded:
        return L"These pictures cannot be read and were not added:";
    case kIdsPicturesLeftOut:
        return L"These pictures cannot be read and are left out of the report:";
    case kIdsReportNotWritten:
        return L"The report cannot be written:\n%s\n\n%s";
    }
    return text;
}

bool IsReportTemplatePath(const std::wstring& path)
{
    // The extension comes back without its dot and is lowered character by character, so
    // "Plan.KVN" gives "kvn" and matches, while "Plan.kvn.bak" gives "bak" and does not.
    std::wstring extension = GetPathExtension(GetPathFileName(path, true));
    for (wchar_t& c : extension)
        c = static_cast<wchar_t>(std::towlower(c));
    return extension == L"kvn";
}

// The tracker object is made once and kept for the document's life, so other methods use it
// without a null check; what changes is only whether it has a file open.
CKavDocument::CKavDocument() : fileTracker_(std::make_unique<CQVFile>())
{
}

CKavDocument::~CKavDocument()
{
    // This body runs before the destructors of the members and bases, so the pages and section
    // references are released while the data part they came from still exists.
    ClearPages();
    currentSection_ = nullptr;
    memoSection_ = nullptr;
    fileTracker_->Close();
}

void CKavDocument::SetNoteSelectionMemo(CQVRefPtr<CKavSection> section, int32_t start, int32_t end)
{
    // The positions are stored as given, without a range check against the note; a null section
    // with -1 and -1 is how LoadFile empties the memo.
    memoSection_ = section;
    memoStart_ = start;
    memoEnd_ = end;
}

void CKavDocument::ClearPages()
{
    pages_.clear();
    // The start page indexes the list just emptied, so both must be reset together; at 0 the
    // preview index is 0 too.
    startPage_ = 0;
}

bool CKavDocument::BuildPages(bool printMode)
{
    // The current section travels with the properties because the builder also reports the page on
    // which that section starts. Pages and start page are handed over as members, so the result
    // replaces the last layout; a start page of 5 makes the preview open at index 4.
    ReportBuildData data = MakeReportBuildData(GetProperties(), currentSection_);
    return BuildReportPages(data, printMode, pages_, startPage_, MakeBuildServices());
}

PageBuildServices CKavDocument::MakeBuildServices()
{
    PageBuildServices services;
    // The services hold the address of the host's own size object, not a copy, so they must not
    // outlive the host. Without a host the field keeps its default.
    if (IKavDocumentHost* host = KavGetDocumentHost())
        services.printerSize = &host->GetPrinterPageSize();
    // The lambda captures this document, so the services must not be kept longer than it;
    // BuildPages uses them for one call only. Going through ShowMessage lets a derived class
    // redirect the builder's warnings.
    services.showMessage = [this](const std::wstring& text, UINT flags) { ShowMessage(text, flags); };
    return services;
}

std::wstring CKavDocument::GetTrackedPath() const
{
    // A closed tracker has no stream, so a caller that wants to reopen the same file must read the
    // path before closing.
    CQVFileStream* stream = fileTracker_->FileStream();
    return stream ? stream->FileName() : std::wstring();
}

void CKavDocument::TrackFile(const std::wstring& path)
{
    // Closing comes first, so the tracker holds at most one file, and an empty path is the way to
    // release the file without opening another.
    fileTracker_->Close();
    // A file that does not open leaves the tracker closed; nothing needs it open.
    if (!path.empty())
        fileTracker_->Open(path.c_str(), kReadMode);
}

CKavPrefs& CKavDocument::Prefs()
{
    if (IKavDocumentHost* host = KavGetDocumentHost())
        return host->GetPrefs();
    // Without an application the choices live for the run only.
    static CKavPrefs standalone;
    // The fallback is a function-local static: the returned reference stays valid, and all
    // documents without a host share the same choices.
    return standalone;
}

HWND CKavDocument::OwnerWindow()
{
    IKavDocumentHost* host = KavGetDocumentHost();
    CWnd* owner = host ? host->GetMainWindow() : nullptr;
    // A null result is usable by the callers: the message box then simply has no owner window.
    return owner ? owner->GetSafeHwnd() : nullptr;
}

void CKavDocument::ShowMessage(const std::wstring& text, UINT flags)
{
    ::MessageBoxW(OwnerWindow(), text.c_str(), KavDocumentText(kIdsAppCaption).c_str(), flags);
}

// With a null caption Windows puts its own default title on the box instead of the program's name.
void CKavDocument::ShowBareMessage(const std::wstring& text, UINT flags)
{
    ::MessageBoxW(OwnerWindow(), text.c_str(), nullptr, flags);
}

void CKavDocument::CommitPendingEdits(bool cancel)
{
    if (!frame_)
        return;
    // The cancel choice reaches the label and title edits only; the note edit is ended the same
    // way in both cases. The save commands call this before asking for a path, so that text still
    // being typed is part of what gets written.
    frame_->EndSectionLabelEdit(cancel);
    frame_->EndPictureTitleEdit(cancel);
    frame_->EndNoteEdit();
}

void CKavDocument::UpdateNoteCaptionFont()
{
    if (frame_)
        frame_->UpdateCaptionFont();
}

void CKavDocument::RefreshTemplatesPane()
{
    if (frame_)
        frame_->RefreshTemplatesPane();
}

void CKavDocument::ShowSectionPictures()
{
    if (frame_)
        frame_->ShowSectionPictures(currentSection_);
}

void CKavDocument::RefreshSectionPictures()
{
    // Open edits must end before the reload, since a title edit belongs to the pictures the pane
    // is about to replace.
    CommitPendingEdits(false);
    ShowSectionPictures();
}

std::unique_ptr<CKavTags> CKavDocument::CreateTags()
{
    return std::make_unique<CKavTags>();
}

std::unique_ptr<CQVPrintIFace> CKavDocument::MakePrintIFace()
{
    // The print interface keeps hold of this document, so it must be deleted no later than the
    // document itself. Being virtual, this is where a derived class supplies another one for
    // CreatePrintIFace.
    return std::make_unique<CKavPrintIFace>(*this);
}

void CKavDocument::CreatePrintIFace()
{
    // The old interface goes before its successor is made. Loading a file and taking over the
    // wizard's data both come through here, so printing starts afresh with new contents.
    DeletePrintIFace();
    m_pPrintIFace = MakePrintIFace();
}

COleServerItem* CKavDocument::OnGetEmbeddedItem()
{
    IKavDocumentHost* host = KavGetDocumentHost();
    return host ? host->CreateEmbeddedItem(*this) : nullptr;
}

void CKavDocument::OnUpdateFileSave(CCmdUI* pCmdUI)
{
    // Save follows the modified flag alone, so it stays enabled after a template or archive copy
    // of a changed document: SaveToFile puts the flag back for copies.
    pCmdUI->Enable(IsModified());
}

// ---- new documents ----------------------------------------------------------

BOOL CKavDocument::InitNewDocument()
{
    IKavDocumentHost* host = KavGetDocumentHost();
    // Each pass tries a waiting wizard result first, then the default template. The loop is left
    // with success from either, or with FALSE when there is no host or the preferences dialog is
    // cancelled; a template still not found after OK brings the warning again.
    for (;;) {
        if (host) {
            if (std::unique_ptr<CKavWizardDocument> wizard = host->TakeWizardResult())
                return AssignFromBaseDocument(*wizard) == 1;
        }
        CKavPrefs& prefs = Prefs();
        std::wstring found;
        if (LocateFile(prefs.GetDefaultTemplate(), found, prefs)) {
            CQVDocument::InitNewDocument();
            // FALSE keeps the template from becoming the preferences' last file.
            LoadFile(found.c_str(), FALSE);
            // Must follow LoadFile, which clears the flag when it succeeds; the new document has
            // not been saved under a name of its own yet.
            SetModifiedFlag(TRUE);
            if (host) {
                // The defaults replace whatever author and company the template carried, unlike
                // AssignFromBaseDocument, which fills only empty fields.
                GetProperties().SetAuthor(host->GetDefaultAuthor());
                GetProperties().SetCompany(host->GetDefaultCompany());
            }
            return TRUE;
        }
        ShowMessage(KavDocumentText(kIdsNoDefaultTemplate), MB_OK | MB_ICONWARNING);
        // After OK the preferences may name a template that exists: try again.
        if (!host || !host->RunPreferencesDialog())
            return FALSE;
    }
}

int CKavDocument::AssignFromBaseDocument(CKavBaseDocument& base)
{
    CKavDocProperties& properties = GetProperties();
    // The properties come over first because the steps below read them: a name entered in the
    // wizard is kept, an empty one takes the host's default, and the title is used only when there
    // is one.
    properties.Assign(base.GetProperties());
    IKavDocumentHost* host = KavGetDocumentHost();
    if (host && properties.GetAuthor().empty())
        properties.SetAuthor(host->GetDefaultAuthor());
    if (host && properties.GetCompany().empty())
        properties.SetCompany(host->GetDefaultCompany());
    if (!properties.GetTitle().empty())
        SetTitle(properties.GetTitle().c_str());
    // Without a host the path is empty, which only closes the tracker on any earlier file.
    TrackFile(host ? host->GetWizardPath() : std::wstring());
    CreatePrintIFace();
    OnSectionTreeReset(GetRoot());
    UpdateNoteCaptionFont();
    // The taken-over data exists in no saved file of this document, so it counts as modified from
    // the start. The 1 returned below is the value InitNewDocument tests for success.
    SetModifiedFlag(TRUE);
    return 1;
}

void CKavDocument::MakeUntitled()
{
    // The qualified call bypasses overrides in classes derived from COleServerDoc. The flag is set
    // afterwards because OnNewDocument leaves a document unmodified.
    COleServerDoc::OnNewDocument();
    SetModifiedFlag(TRUE);
}

// ---- opening ------------------------------------------------------------------

BOOL CKavDocument::OnOpenDocument(LPCWSTR lpszPathName)
{
    // The null test comes first because the template check builds a string from the pointer;
    // LoadFile then refuses the null path itself.
    return LoadFile(lpszPathName, lpszPathName && !IsReportTemplatePath(lpszPathName));
}

BOOL CKavDocument::LoadFile(LPCWSTR lpszPathName, BOOL bAddToRecent)
{
    if (!lpszPathName || !*lpszPathName)
        return FALSE;
    const std::wstring path = lpszPathName;
    std::unique_ptr<CKavTags> tags = CreateTags();
    CKavXmlSerializer serializer;
    CXmlErrorDlg errors(CWnd::FromHandle(OwnerWindow()));
    serializer.SetErrorReport(&errors);
    ScopedProgress progress(OwnerWindow(), nullptr);
    // A table that cannot be built reads nothing: that is a failure too. A
    // file damaged part way opens with what could be read; the serializer
    // has listed the errors, and the file is written only when the user
    // saves.
    if (!tags->BuildTagTable())
        return FALSE;
    // Failure counts only when nothing usable was read: a file damaged halfway makes LoadDocument
    // false but ReadPartly true, and opening goes on. On the early return the current section,
    // memo, pages and tracker have not been touched here.
    if (!serializer.LoadDocument(path.c_str(), this, tags.get(), progress.Window()) && !serializer.ReadPartly())
        return FALSE;
    // The old tree is gone: nothing may point into it.
    currentSection_ = nullptr;
    SetNoteSelectionMemo(nullptr, -1, -1);
    ClearPages();
    // The tracker moves only now, after the load has succeeded, so a failed open keeps following
    // the earlier file.
    TrackFile(path);
    if (bAddToRecent)
        Prefs().SetLastFile(path);
    // Hidden by hand because the object lives until the method returns, and the progress window
    // would otherwise stay up while the panes are refilled.
    progress.Hide();
    // A file read only in part is also marked unmodified, so Save stays disabled until the user
    // changes something.
    SetModifiedFlag(FALSE);
    CreatePrintIFace();
    // Runs after the old section references are cleared and hands over the root of the newly
    // loaded tree, from which the panes start again.
    OnSectionTreeReset(GetRoot());
    UpdateNoteCaptionFont();
    return TRUE;
}

void CKavDocument::SetPathName(LPCWSTR lpszPathName, BOOL bAddToMRU)
{
    // Filtering here as well covers callers that set a path without going through OnOpenDocument,
    // such as SaveAsDocument, which always asks for the recent list.
    if (lpszPathName && IsReportTemplatePath(lpszPathName))
        bAddToMRU = FALSE;
    CQVDocument::SetPathName(lpszPathName, bAddToMRU);
}

// ---- saving -------------------------------------------------------------------

BOOL CKavDocument::OnSaveDocument(LPCWSTR lpszPathName)
{
    if (!lpszPathName || !*lpszPathName)
        return FALSE;
    return SaveToFile(lpszPathName, -1);
}

bool CKavDocument::SaveToFile(const std::wstring& path, int32_t copyMode)
{
    // Any mode of 0 or more means a copy; only a negative value such as OnSaveDocument's -1 is a
    // plain save.
    const bool copy = copyMode >= 0;
    const BOOL wasModified = IsModified();
    // Read before the tracker is closed below, since the path is empty from then on and could not
    // be reopened.
    const std::wstring tracked = GetTrackedPath();
    bool saved = false;
    {
        // The block ends the serializer's work and removes the progress window before a failure
        // message is shown or the panes are refreshed.
        std::unique_ptr<CKavTags> tags = CreateTags();
        CKavXmlSerializer serializer;
        CXmlErrorDlg errors(CWnd::FromHandle(OwnerWindow()));
        serializer.SetErrorReport(&errors);
        if (copy) {
            serializer.SetCopySave(true);
            serializer.SetPictureSaveMode(copyMode);
        }
        ScopedProgress progress(OwnerWindow(), L"Saving...");
        // The tracker's handle would keep the old file from being replaced.
        fileTracker_->Close();
        // When the tag table cannot be built the serializer is not called at all, and the save
        // counts as failed.
        saved = tags->BuildTagTable() && serializer.SaveDocument(this, path.c_str(), progress.Window());
    }
    if (!saved) {
        // The tracker was closed for the attempt, so the earlier file is opened again. The
        // modified flag is left alone, so Save is still offered for unsaved changes.
        TrackFile(tracked);
        ShowMessage(KavDocumentText(kIdsCannotSave), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (copy) {
        // A copy does not save the document itself: a modified document stays modified, and the
        // tracker returns to its own file rather than the copy's. The plain save below does the
        // opposite on both counts.
        SetModifiedFlag(wasModified);
        TrackFile(tracked);
    } else {
        SetModifiedFlag(FALSE);
        TrackFile(path);
    }
    ShowSectionPictures();
    return true;
}

bool CKavDocument::AskSavePath(int32_t mask, int32_t preselected, const std::wstring& initialPath,
                               std::wstring& chosen, int32_t* chosenKind)
{
    IKavDocumentHost* host = KavGetDocumentHost();
    const CZYFormatInfo* formats = host ? host->GetFileFormats() : nullptr;
    // Without a host or a format list there is nothing to offer; the answer is the same false as
    // after Cancel, so callers stop without a message.
    if (!formats)
        return false;
    CQVExportFileDialog dialog(formats, mask, initialPath.empty() ? nullptr : initialPath.c_str(), nullptr,
                               preselected, nullptr, CWnd::FromHandle(OwnerWindow()));
    if (dialog.DoModal() != IDOK)
        return false;
    chosen = dialog.GetPathWithExtension().GetString();
    // The kind is 0 when the dialog reports no format. Like the path, it is written only after OK,
    // so a cancelled dialog leaves the caller's values alone.
    if (chosenKind)
        *chosenKind = dialog.GetSelectedFormat() ? dialog.GetSelectedFormat()->kind : 0;
    return !chosen.empty();
}

BOOL CKavDocument::PromptSaveFileName(CString& rPath)
{
    // A document that already has a path starts the dialog there; only an untitled one uses the
    // name the caller passed in.
    std::wstring initial = GetPathName().IsEmpty() ? rPath.GetString() : GetPathName().GetString();
    std::wstring chosen;
    if (!AskSavePath(kFileKind, kFileKind, initial, chosen))
        return FALSE;
    rPath = chosen.c_str();
    // The last file is recorded as soon as the path is chosen, before anything is written to it.
    Prefs().SetLastFile(chosen);
    return TRUE;
}

void CKavDocument::SaveAsDocument()
{
    CommitPendingEdits(false);
    std::wstring chosen;
    if (!AskSavePath(kFileKind, kFileKind, std::wstring(), chosen))
        return;
    // The document takes the new path only after the write succeeded, so a failed save leaves its
    // old name and recent list alone.
    if (OnSaveDocument(chosen.c_str()))
        SetPathName(chosen.c_str(), TRUE);
}

void CKavDocument::SaveAsTemplate()
{
    CommitPendingEdits(false);
    CKavPrefs& prefs = Prefs();
    std::wstring folder = prefs.GetTemplateFolder();
    // A stored "C:\Forms" becomes "C:\Forms\", so the dialog receives a folder path. An empty
    // setting stays empty, and AskSavePath then passes no initial path.
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    std::wstring chosen;
    if (!AskSavePath(kTemplateKind, kTemplateKind, folder, chosen))
        return;
    // Passing the document's own picture mode instead of -1 selects the copy branch, so the
    // template is written while the document keeps its path, flag and tracked file.
    if (!SaveToFile(chosen, GetProperties().GetPictureSaveMode()))
        return;
    std::wstring chosenFolder = GetPathFolder(chosen);
    if (chosenFolder.empty() || chosenFolder.back() != L'\\')
        chosenFolder += L'\\';
    // Reached only after a successful save, and stored with a trailing backslash, so a cancelled
    // or failed attempt does not change the remembered folder.
    prefs.SetTemplateFolder(chosenFolder);
}

void CKavDocument::OnSaveAsArchive()
{
    CommitPendingEdits(false);
    CKavDocProperties& properties = GetProperties();
    const int32_t savedMode = properties.GetPictureSaveMode();
    // The archive mode is set on the document only for the length of this command. Nothing between
    // here and the restore returns early, so the user's mode comes back after Cancel and after a
    // failed save too; keep it that way when adding steps.
    properties.SetPictureSaveMode(kSavePicturesInFolder);
    std::wstring chosen;
    if (AskSavePath(kFileKind, kFileKind, std::wstring(), chosen))
        SaveToFile(chosen, kSavePicturesInFolder);
    properties.SetPictureSaveMode(savedMode);
}

bool CKavDocument::ShowReportPropertiesDialog()
{
    // True means "go on with the report", so a switched-off preference and a missing host both let
    // it proceed without asking.
    if (!Prefs().showReportProperties)
        return true;
    IKavDocumentHost* host = KavGetDocumentHost();
    if (!host)
        return true;
    bool changed = false;
    bool grayscaleChanged = false;
    if (!host->RunReportPropertiesDialog(GetProperties(), changed, grayscaleChanged))
        return false;
    // The two results are looked at only after the dialog was accepted. A changed grayscale
    // default needs its own notification, because it also affects how pictures are shown, not just
    // whether the document is modified.
    if (changed)
        SetModifiedFlag(TRUE);
    if (grayscaleChanged)
        OnDefaultGrayscaleChanged();
    return true;
}
