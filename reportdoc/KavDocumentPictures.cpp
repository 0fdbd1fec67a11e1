// The document's picture commands: adding, removing and rotating the
// selected pictures of the current section, their report options, the
// description, and the pictures pane's view mode and navigation.

#include "reportdoc/KavDocument.h"

namespace {

// Carries out the picture commands on the current section and keeps their menu and toolbar items
// up to date. A command that changes pictures commits pending edits, asks the pictures pane for
// the selected positions, passes them with currentSection_ to the commander and marks the document
// modified. An option toggle takes its new value from the current picture and applies it to the
// whole selection. The small predicates supply the check marks, and several also supply the value
// to invert, so both judge a picture alike. View and navigation commands go to the pane and leave
// the modified flag alone.
bool Shown(const CKavPicture& picture, const CKavDocProperties&)
{
    return picture.GetShow();
}

// The unused properties parameter gives the predicates one signature, so that UpdatePictureCheck
// can take any of them.
bool NewPage(const CKavPicture& picture, const CKavDocProperties&)
{
    return picture.GetNewPage();
}

// The effective value: the document's setting is passed in for a picture that has none of its own.
bool UsesDescription(const CKavPicture& picture, const CKavDocProperties& properties)
{
    return picture.IsDescriptionUsed(properties.GetUseDescriptions());
}

// Tells whether the picture defers to the document, which is separate from the effective value. A
// picture can follow the document and still have its description used.
bool DescriptionFollowsDocument(const CKavPicture& picture, const CKavDocProperties&)
{
    return picture.GetUseDescription() == CKavPicture::kFollowDocument;
}

bool Grayscale(const CKavPicture& picture, const CKavDocProperties& properties)
{
    return picture.IsGrayscale(properties.GetGrayscale());
}

bool GrayscaleFollowsDocument(const CKavPicture& picture, const CKavDocProperties&)
{
    return picture.GetGrayscale() == CKavPicture::kFollowDocument;
}

}  // namespace

bool CKavDocument::IsEditingPictureTitle() const
{
    IKavPicturesPane* pictures = PicturesPane();
    return pictures && pictures->IsEditingPictureTitle();
}

// Gives -1 without a pane, the same value the pane gives when no picture is current.
int32_t CKavDocument::CurrentPictureIndex() const
{
    IKavPicturesPane* pictures = PicturesPane();
    return pictures ? pictures->GetCurrentPictureIndex() : -1;
}

// True only with a current section and at least one position, so callers can use currentSection_
// and the list without further tests.
bool CKavDocument::GetSelectedPictures(std::vector<int32_t>& indices) const
{
    IKavPicturesPane* pictures = PicturesPane();
    return currentSection_ && pictures && pictures->GetSelectedPictureIndices(indices) && !indices.empty();
}

CQVRefPtr<CKavPicture> CKavDocument::CurrentPicture() const
{
    const int32_t index = CurrentPictureIndex();
    // The pane's index is checked against the model before use: with 3 pictures, 0 to 2 pass,
    // while -1 and 3 give null.
    if (!currentSection_ || index < 0 || index >= static_cast<int32_t>(currentSection_->GetPictures().size()))
        return nullptr;
    return currentSection_->GetPictures()[static_cast<size_t>(index)];
}

void CKavDocument::OnAddImage()
{
    CommitPendingEdits(false);
    IKavDocumentHost* host = KavGetDocumentHost();
    if (!currentSection_ || !host)
        return;
    std::vector<std::wstring> paths;
    // Cancel and an empty choice both leave before the document is marked modified.
    if (!host->BrowseForImages(paths) || paths.empty())
        return;
    InsertImageFiles(paths, -1, currentSection_, true, true);
    SetModifiedFlag(TRUE);
}

void CKavDocument::OnRemoveImage()
{
    // Edits are committed first, while the pictures they may belong to still exist, and only then
    // is the selection read.
    CommitPendingEdits(false);
    std::vector<int32_t> selected;
    if (!GetSelectedPictures(selected))
        return;
    GetCommander().RemovePictures(currentSection_, selected);
    SetModifiedFlag(TRUE);
}

void CKavDocument::OnRotateImageLeft()
{
    CommitPendingEdits(false);
    std::vector<int32_t> selected;
    if (!GetSelectedPictures(selected))
        return;
    // Nothing is redrawn here; OnPicturesRotated refreshes the thumbnails and restores the
    // selection.
    GetCommander().RotatePicturesLeft(currentSection_, selected);
    SetModifiedFlag(TRUE);
}

void CKavDocument::OnRotateImageRight()
{
    CommitPendingEdits(false);
    std::vector<int32_t> selected;
    if (!GetSelectedPictures(selected))
        return;
    GetCommander().RotatePicturesRight(currentSection_, selected);
    SetModifiedFlag(TRUE);
}

// The current picture alone decides the value, whatever the others hold.
void CKavDocument::SetSelectedPicturesOption(
    bool (CKavCommander::*operation)(CQVRefPtr<CKavSection>, const CKavCommander::PositionList&, bool), bool value)
{
    // The operation is a member pointer, so the option toggles share this one path. With nothing
    // selected the commander is not called and the document stays unmodified.
    std::vector<int32_t> selected;
    if (!GetSelectedPictures(selected))
        return;
    (GetCommander().*operation)(currentSection_, selected, value);
    SetModifiedFlag(TRUE);
}

void CKavDocument::OnToggleShowInReport()
{
    CommitPendingEdits(false);
    // If the current picture is shown and two other selected ones are hidden, the new value is
    // false and goes to all the selected pictures, so a mixed selection becomes uniform.
    if (CQVRefPtr<CKavPicture> current = CurrentPicture())
        SetSelectedPicturesOption(&CKavCommander::SetPicturesShowInReport, !current->GetShow());
}

void CKavDocument::OnToggleNewPage()
{
    CommitPendingEdits(false);
    if (CQVRefPtr<CKavPicture> current = CurrentPicture())
        SetSelectedPicturesOption(&CKavCommander::SetPicturesNewPage, !current->GetNewPage());
}

void CKavDocument::OnToggleUseDescription()
{
    CommitPendingEdits(false);
    // Inverts what the user sees, not the stored setting, which may only say that the picture
    // follows the document.
    if (CQVRefPtr<CKavPicture> current = CurrentPicture())
        SetSelectedPicturesOption(&CKavCommander::SetPicturesUseDescription,
                                  !UsesDescription(*current, GetProperties()));
}

void CKavDocument::OnToggleUseDescriptionDefault()
{
    CommitPendingEdits(false);
    if (CQVRefPtr<CKavPicture> current = CurrentPicture())
        SetSelectedPicturesOption(&CKavCommander::SetPicturesUseDescriptionDefault,
                                  !DescriptionFollowsDocument(*current, GetProperties()));
}

void CKavDocument::OnToggleGrayscale()
{
    CommitPendingEdits(false);
    // For a picture that follows a document with grayscale on, the effective value is true, so the
    // toggle asks for false.
    if (CQVRefPtr<CKavPicture> current = CurrentPicture())
        SetSelectedPicturesOption(&CKavCommander::SetPicturesGrayscale, !Grayscale(*current, GetProperties()));
}

void CKavDocument::OnToggleGrayscaleDefault()
{
    CommitPendingEdits(false);
    if (CQVRefPtr<CKavPicture> current = CurrentPicture())
        SetSelectedPicturesOption(&CKavCommander::SetPicturesGrayscaleDefault,
                                  !GrayscaleFollowsDocument(*current, GetProperties()));
}

// Returns the commander's verdict. A refused edit leaves the modified flag as it was, and pending
// edits are not committed here.
bool CKavDocument::SetPictureDescription(int32_t index, const std::wstring& text)
{
    if (!GetCommander().EditPictureTitle(currentSection_, index, text))
        return false;
    SetModifiedFlag(TRUE);
    return true;
}

void CKavDocument::OnPreviewImage()
{
    CommitPendingEdits(false);
    if (IKavPicturesPane* pictures = PicturesPane())
        pictures->ShowPreview();
}

void CKavDocument::OnThumbnails()
{
    CommitPendingEdits(false);
    if (IKavPicturesPane* pictures = PicturesPane())
        pictures->ShowThumbnails();
}

void CKavDocument::ToggleImageViewMode()
{
    CommitPendingEdits(false);
    if (IKavPicturesPane* pictures = PicturesPane())
        pictures->ToggleViewMode();
}

bool CKavDocument::CanGoToPreviousImage()
{
    IKavPicturesPane* pictures = PicturesPane();
    // Needs preview mode and an index above 0, which rules out both the first picture and the -1
    // for none.
    return pictures && !pictures->IsThumbnailMode() && currentSection_ && pictures->GetCurrentPictureIndex() > 0;
}

bool CKavDocument::CanGoToNextImage()
{
    IKavPicturesPane* pictures = PicturesPane();
    if (!pictures || pictures->IsThumbnailMode() || !currentSection_)
        return false;
    const int32_t index = pictures->GetCurrentPictureIndex();
    // The size is made signed before 1 is subtracted, so an empty list gives -1 instead of
    // wrapping to a huge number. With 3 pictures, index 1 can go on and index 2 cannot.
    return index >= 0 && index < static_cast<int32_t>(currentSection_->GetPictures().size()) - 1;
}

// No range is checked in the four navigation commands; CanGoToPreviousImage and CanGoToNextImage
// only serve to enable the items.
void CKavDocument::OnGoToFirstImage()
{
    CommitPendingEdits(false);
    if (IKavPicturesPane* pictures = PicturesPane())
        pictures->GoToFirstPicture();
}

void CKavDocument::OnGoToPreviousImage()
{
    CommitPendingEdits(false);
    if (IKavPicturesPane* pictures = PicturesPane())
        pictures->GoToPreviousPicture();
}

void CKavDocument::OnGoToNextImage()
{
    CommitPendingEdits(false);
    if (IKavPicturesPane* pictures = PicturesPane())
        pictures->GoToNextPicture();
}

void CKavDocument::OnGoToLastImage()
{
    CommitPendingEdits(false);
    if (IKavPicturesPane* pictures = PicturesPane())
        pictures->GoToLastPicture();
}

void CKavDocument::OnSelectAll()
{
    if (FocusIndex() == kFocusNoteWindow) {
        if (IKavNoteWindow* note = NoteWindow())
            note->SelectAll();
        // With the focus in the note window the command ends here even if there is no note pane,
        // so it never selects pictures instead.
        return;
    }
    if (IKavPicturesPane* pictures = PicturesPane()) {
        // A pane can only come from a frame, so frame_ is set here. The open title is committed
        // before the selection changes.
        frame_->EndPictureTitleEdit(false);
        pictures->SelectAllPictures();
    }
}

void CKavDocument::ShowPictureInfo()
{
    if (IKavPicturesPane* pictures = PicturesPane())
        pictures->ShowPictureInfo();
}

void CKavDocument::OnUpdateHasCurrentPicture(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CurrentPicture() != nullptr);
}

void CKavDocument::UpdatePictureCheck(CCmdUI* pCmdUI, bool (*checked)(const CKavPicture&, const CKavDocProperties&))
{
    CQVRefPtr<CKavPicture> current = CurrentPicture();
    pCmdUI->Enable(current != nullptr);
    // The test of current comes first, so the predicate is never given a null picture. Without one
    // the item is disabled and unchecked.
    pCmdUI->SetCheck(current && checked(*current, GetProperties()) ? 1 : 0);
}

void CKavDocument::OnUpdateToggleShowInReport(CCmdUI* pCmdUI)
{
    UpdatePictureCheck(pCmdUI, Shown);
}

void CKavDocument::OnUpdateToggleNewPage(CCmdUI* pCmdUI)
{
    UpdatePictureCheck(pCmdUI, NewPage);
}

void CKavDocument::OnUpdateToggleUseDescription(CCmdUI* pCmdUI)
{
    UpdatePictureCheck(pCmdUI, UsesDescription);
}

void CKavDocument::OnUpdateToggleUseDescriptionDefault(CCmdUI* pCmdUI)
{
    UpdatePictureCheck(pCmdUI, DescriptionFollowsDocument);
}

void CKavDocument::OnUpdateToggleGrayscale(CCmdUI* pCmdUI)
{
    UpdatePictureCheck(pCmdUI, Grayscale);
}

void CKavDocument::OnUpdateToggleGrayscaleDefault(CCmdUI* pCmdUI)
{
    UpdatePictureCheck(pCmdUI, GrayscaleFollowsDocument);
}

// Uses the same test that others can call directly, so the item's state agrees with it.
void CKavDocument::OnUpdateGoToPrevious(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanGoToPreviousImage());
}

void CKavDocument::OnUpdateGoToNext(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanGoToNextImage());
}

void CKavDocument::OnUpdatePreviewImage(CCmdUI* pCmdUI)
{
    IKavPicturesPane* pictures = PicturesPane();
    pCmdUI->Enable(TRUE);
    // The two view items stay enabled and act as a pair: one is checked in each mode, and neither
    // when there is no pane.
    pCmdUI->SetCheck(pictures && !pictures->IsThumbnailMode() ? 1 : 0);
}

void CKavDocument::OnUpdateThumbnails(CCmdUI* pCmdUI)
{
    IKavPicturesPane* pictures = PicturesPane();
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(pictures && pictures->IsThumbnailMode() ? 1 : 0);
}

void CKavDocument::OnUpdateSelectAll(CCmdUI* pCmdUI)
{
    // Follows the same focus rule as OnSelectAll, so the item is enabled for the pane the command
    // would act on.
    if (FocusIndex() == kFocusNoteWindow) {
        IKavNoteWindow* note = NoteWindow();
        pCmdUI->Enable(note && note->HasText());
        return;
    }
    IKavPicturesPane* pictures = PicturesPane();
    pCmdUI->Enable(pictures && pictures->CanSelectAllPictures());
}
