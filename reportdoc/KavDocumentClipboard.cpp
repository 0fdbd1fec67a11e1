// Cut, Copy, Paste and Delete of the document, dispatched on the focused
// pane, and the insertions of pictures and picture files that pastes and
// the panes' drops share.

#include "reportdoc/KavDocument.h"

#include "base/images/ImageDecoding.h"
#include "base/images/ImageManager.h"
#include "base/text/PathUtils.h"
#include "base/win/ClipboardSession.h"
#include "base/win/ShellHelpers.h"
#include "document/payloads/FileNamesData.h"
#include "base/win/PayloadFormats.h"
#include "document/payloads/PicturesData.h"
#include "document/payloads/SectionData.h"
#include "framework/controls/TreeControl.h"
#include "toolkit/appbuttons/QVFontLists.h"

#include <string>
#include <vector>

namespace {

// Picture formats in the order Paste tries them.
constexpr UINT kPictureFormats[] = {CF_DIB, CF_BITMAP, CF_TIFF};
// A picture pasted into the cache is written as a BMP at full quality.
constexpr int kCacheBmp = 0;
constexpr int kCacheQuality = 100;

// Fetches one clipboard format as a block of bytes. An empty vector is the one sign of failure,
// whether the format has no data or the read fails, so PasteClipboardPicture needs a single test
// before it moves on to its next format.
std::vector<BYTE> ClipboardBytes(const ClipboardSession& clipboard, UINT format)
{
    // CF_BITMAP hands over a GDI bitmap handle rather than a memory block, so there are no bytes
    // to copy out directly. It is turned into a packed DIB, which is why PasteClipboardPicture
    // relabels this format as "DIB" before decoding.
    if (format == CF_BITMAP)
        return clipboard.GetBitmapAsPackedDib();
    const size_t size = clipboard.GetDataSize(format);
    std::vector<BYTE> bytes(size);
    if (size == 0 || !clipboard.GetData(format, bytes.data(), size))
        return {};
    return bytes;
}

bool HasData(const ClipboardSession& clipboard, UINT format)
{
    // Format 0 names no clipboard format, so it is ruled out before the clipboard is asked for a
    // size. An entry that is present but has zero length counts as no data.
    return format != 0 && clipboard.GetDataSize(format) > 0;
}

}  // namespace

// ---- copy and cut -----------------------------------------------------------

bool CKavDocument::PutPayload(UINT format, CQVSerialData& payload)
{
    // Every copy made at document level ends here. False means that the clipboard could not be
    // opened or that the payload was not stored, and both cut paths rely on this result before
    // they remove anything.
    ClipboardSession clipboard;
    if (!clipboard.Open(frame_ ? frame_->GetClipboardOwner() : nullptr))
        return false;
    // Whatever an earlier copy left must go first. PasteFromClipboard looks for sections before
    // pictures, so if a section were copied and then a picture, a leftover section entry would win
    // the paste. Emptying also gives the clipboard to the window that opened it.
    clipboard.Empty();
    return PutPayloadOnClipboard(clipboard, format, payload);
}

bool CKavDocument::CopySectionToClipboard()
{
    if (!currentSection_)
        return false;
    CKavSectionData payload(currentSection_, false);
    return PutPayload(GetSectionsClipboardFormat(), payload);
}

bool CKavDocument::CopyPicturesToClipboard()
{
    // Works on the selection, not just the current picture. With nothing selected it returns false
    // before the clipboard is opened, so the previous clipboard content survives.
    std::vector<int32_t> selected;
    if (!GetSelectedPictures(selected))
        return false;
    CKavPicturesData::PictureList pictures;
    currentSection_->GetPicturesAt(selected, pictures);
    CKavPicturesData payload(&pictures, false);
    return PutPayload(GetPicturesClipboardFormat(), payload);
}

void CKavDocument::OnEditCut()
{
    // The focused pane gets the first chance: its Cut returns true when it has dealt with the
    // command itself, and then the document does nothing more. Otherwise the title or label edit
    // is ended and whole pictures or the whole section are cut. The default case covers the
    // section tree and any focus that is neither the pictures pane nor the note.
    switch (FocusIndex()) {
    case kFocusPicturesPane:
        if (IKavPicturesPane* pictures = PicturesPane(); pictures && pictures->Cut())
            return;
        frame_->EndPictureTitleEdit(false);
        // The pictures go only when the clipboard holds them.
        if (CopyPicturesToClipboard())
            OnRemoveImage();
        return;
    case kFocusNoteWindow:
        if (IKavNoteWindow* note = NoteWindow())
            note->Cut();
        return;
    default:
        if (CQVTreeControl* tree = SectionsTree(); tree && tree->CutLabelText())
            return;
        if (frame_)
            frame_->EndSectionLabelEdit(false);
        // Sections follow the same rule as pictures: if the clipboard cannot be opened, the copy
        // reports false and the section stays in the document.
        if (CopySectionToClipboard())
            OnRemoveSection();
        return;
    }
}

// Dispatches as OnEditCut does, but removes nothing, so the results of the two document-level
// copies can be ignored.
void CKavDocument::OnEditCopy()
{
    switch (FocusIndex()) {
    case kFocusPicturesPane:
        if (IKavPicturesPane* pictures = PicturesPane(); pictures && pictures->Copy())
            return;
        frame_->EndPictureTitleEdit(false);
        CopyPicturesToClipboard();
        return;
    case kFocusNoteWindow:
        if (IKavNoteWindow* note = NoteWindow())
            note->Copy();
        return;
    default:
        if (CQVTreeControl* tree = SectionsTree(); tree && tree->CopyLabelText())
            return;
        if (frame_)
            frame_->EndSectionLabelEdit(false);
        CopySectionToClipboard();
        return;
    }
}

// Copies the gallery's selection as a list of file paths, not as document pictures.
// PasteFromClipboard meets it in its picture-files branch, where each path goes through
// InsertImageFiles. No host, a failed query or an empty selection leaves the clipboard as it was.
void CKavDocument::OnCopyImages()
{
    IKavDocumentHost* host = KavGetDocumentHost();
    std::vector<std::wstring> paths;
    if (!host || !host->GetSelectedGalleryImagePaths(paths) || paths.empty())
        return;
    CKavFileNamesData payload(&paths);
    PutPayload(GetPictureFilesClipboardFormat(), payload);
}

// ---- paste ------------------------------------------------------------------

void CKavDocument::OnEditPaste()
{
    const int focus = FocusIndex();
    IKavPicturesPane* pictures = PicturesPane();
    IKavNoteWindow* note = NoteWindow();
    CQVTreeControl* tree = SectionsTree();
    // The first two branches have empty bodies because the Paste call in the condition does the
    // work. When it returns false, control runs on to the last branch and the clipboard is pasted
    // into the document instead.
    if (focus == kFocusPicturesPane && pictures && pictures->Paste()) {
    } else if (focus == kFocusNoteWindow && note && note->Paste()) {
    } else if (focus != kFocusPicturesPane && focus != kFocusNoteWindow && tree && tree->IsEditingLabel()) {
        // Here the condition only asks whether a label is being edited and the paste happens in
        // the body. During a label edit the clipboard therefore never turns into a new section,
        // even if it holds nothing the label can take.
        tree->PasteLabelText();
    } else {
        CommitPendingEdits(false);
        PasteFromClipboard(false);
    }
    // Pasted text may bring faces the font lists do not hold yet.
    RefreshFonts(FALSE);
}

// Skips the pane dispatch of OnEditPaste and goes straight to the document. The choice of
// subsection matters only for section payloads and plain text; pictures and picture files still go
// into the current section.
void CKavDocument::OnEditPasteAsSubsection()
{
    CommitPendingEdits(false);
    PasteFromClipboard(true);
    SetModifiedFlag(TRUE);
}

// Pastes a raw picture by way of a file: the bytes are decoded, saved to the image cache as a BMP,
// and the path of that file is given to InsertImageFiles. A format that fails at any step up to
// the path gives way to the next one. Once a path exists, the result is final and no further
// format is tried.
bool CKavDocument::PasteClipboardPicture(ClipboardSession& clipboard)
{
    bool dibTried = false;
    for (UINT format : kPictureFormats) {
        std::string typeName;
        if (!::IsClipboardFormatAvailable(format) || !GetClipboardImageTypeName(format, typeName))
            continue;
        // The system makes CF_DIB from CF_BITMAP: the same picture again.
        if (format == CF_BITMAP && dibTried)
            continue;
        // Set as soon as CF_DIB is attempted, before its bytes are read. With both CF_DIB and
        // CF_BITMAP on offer, a DIB that fails to decode thus leads on to CF_TIFF, not to a second
        // try at the same picture.
        dibTried = dibTried || format == CF_DIB;
        std::vector<BYTE> bytes = ClipboardBytes(clipboard, format);
        if (bytes.empty())
            continue;
        if (format == CF_BITMAP)
            typeName = "DIB";
        CImageManager& images = GetImageManager();
        RasterImagePtr image;
        if (!ReadImageFromMemory(images.GetLibrary(), bytes.data(), static_cast<int>(bytes.size()), image,
                                 typeName.c_str())
            || !image)
            continue;
        // Id 0 means the save failed. It is mapped to an empty path, so a failed save and a
        // missing path share the one test below.
        const uint32_t id = images.SaveImageToCache(image.get(), kCacheBmp, kCacheQuality);
        const std::wstring path = id ? images.GetImagePath(id) : std::wstring();
        if (path.empty())
            continue;
        const size_t before = currentSection_ ? currentSection_->GetPictures().size() : 0;
        // File titles are off, so the cache file's name does not become the description.
        // InsertImageFiles builds one from the image id instead: id 12 gives "Picture-12".
        InsertImageFiles({path}, -1, currentSection_, true, false);
        // InsertImageFiles returns its section even when it added nothing, so success is read from
        // the picture count: 3 before and 4 after is a paste, 3 and 3 is not.
        return currentSection_ && currentSection_->GetPictures().size() > before;
    }
    return false;
}

// Tries the clipboard's formats in a fixed order and stops at the first that yields something:
// sections, pictures, picture files, a raw picture, then text. The order matters when several are
// present, since the document's own payloads carry more than a bitmap or text does. A payload that
// cannot be read does not end the paste; the next format gets its turn.
void CKavDocument::PasteFromClipboard(bool asSubsection)
{
    ClipboardSession clipboard;
    if (!clipboard.Open(frame_ ? frame_->GetClipboardOwner() : nullptr))
        return;
    CKavCommander& commander = GetCommander();
    bool pasted = false;

    if (UINT format = GetSectionsClipboardFormat(); HasData(clipboard, format)) {
        CKavSectionData payload;
        if (GetPayloadFromClipboard(clipboard, format, payload) && payload.GetSection()) {
            // A copied section brings its own font entries, and they are handed to the commander
            // along with it. The text branch further down has none and passes null.
            const std::vector<IndexEntry> fonts = payload.GetFontEntries();
            CQVRefPtr<CKavSection> added =
                asSubsection ? commander.AddSubsection(currentSection_, nullptr, payload.GetSection(), true, true,
                                                       false, true, &fonts)
                             : commander.AddSection(currentSection_, nullptr, payload.GetSection(), true, true,
                                                    &fonts);
            pasted = added != nullptr;
            clipboard.Close();
            if (pasted)
                SetModifiedFlag(TRUE);
            // Once a section has been read, the paste ends here even if the commander added
            // nothing; the other formats are not tried as a substitute.
            return;
        }
    }
    if (UINT format = GetPicturesClipboardFormat(); HasData(clipboard, format)) {
        CKavPicturesData payload;
        // The insertion is part of the condition, so pictures that were read but refused by the
        // commander let the paste go on to the next format. The section branch above does not do
        // this.
        if (GetPayloadFromClipboard(clipboard, format, payload)
            && commander.InsertPictures(currentSection_, payload.GetPictures(), -1, true)) {
            clipboard.Close();
            SetModifiedFlag(TRUE);
            return;
        }
    }
    if (UINT format = GetPictureFilesClipboardFormat(); HasData(clipboard, format)) {
        CKavFileNamesData payload;
        if (GetPayloadFromClipboard(clipboard, format, payload) && !payload.GetPaths().empty()) {
            // The count is taken before the insertion because a list of paths may produce no
            // picture at all, for instance when none of the files can be read. The document is
            // marked as modified here only if the section has grown.
            const size_t before = currentSection_ ? currentSection_->GetPictures().size() : 0;
            InsertImageFiles(payload.GetPaths(), -1, currentSection_, true, true);
            clipboard.Close();
            if (currentSection_ && currentSection_->GetPictures().size() > before)
                SetModifiedFlag(TRUE);
            return;
        }
    }
    if (PasteClipboardPicture(clipboard)) {
        clipboard.Close();
        SetModifiedFlag(TRUE);
        return;
    }
    // Text comes last and becomes a new section or subsection. The Unicode form is preferred, and
    // the ANSI form is read only when that one cannot be had. Empty text adds nothing and leaves
    // the modified flag alone.
    std::wstring text;
    if (!clipboard.GetUnicodeText(text))
        clipboard.GetAnsiText(text);
    if (!text.empty()) {
        CQVRefPtr<CKavSection> added =
            asSubsection ? commander.AddSubsection(currentSection_, text.c_str(), nullptr, true, true, false, true,
                                                   nullptr)
                         : commander.AddSection(currentSection_, text.c_str(), nullptr, true, true, nullptr);
        pasted = added != nullptr;
    }
    clipboard.Close();
    if (pasted)
        SetModifiedFlag(TRUE);
}

// Answers from the list of available formats alone, which Windows allows without opening the
// clipboard, so the update rules can call it often. True means only that a format is present: the
// paste may still find its data unreadable. A format added to PasteFromClipboard has to be added
// here too, or the command stays disabled for it.
bool CKavDocument::CanPasteFromClipboard()
{
    const UINT formats[] = {GetSectionsClipboardFormat(), GetPicturesClipboardFormat(),
                            GetPictureFilesClipboardFormat(), CF_TEXT, CF_UNICODETEXT, CF_BITMAP, CF_DIB, CF_TIFF};
    for (UINT format : formats) {
        if (format != 0 && ::IsClipboardFormatAvailable(format))
            return true;
    }
    return false;
}

// ---- delete -----------------------------------------------------------------

void CKavDocument::OnDeleteSelected()
{
    // Follows the dispatch of OnEditCut without touching the clipboard: the pane or the label edit
    // may consume the command, and only if it does not is the picture or section itself removed.
    switch (FocusIndex()) {
    case kFocusPicturesPane:
        if (IKavPicturesPane* pictures = PicturesPane(); pictures && pictures->DeleteSelection())
            return;
        frame_->EndPictureTitleEdit(false);
        OnRemoveImage();
        return;
    case kFocusNoteWindow:
        if (IKavNoteWindow* note = NoteWindow())
            note->DeleteSelection();
        return;
    default:
        if (CQVTreeControl* tree = SectionsTree(); tree && tree->DeleteLabelText())
            return;
        if (frame_)
            frame_->EndSectionLabelEdit(false);
        OnRemoveSection();
        return;
    }
}

// Decides between text and object in the same way as OnDeleteSelected. While a title or label is
// being edited the edit's own answer counts; otherwise there must be a current picture or a
// section that may be removed. Index 0 is the first picture, so only negative values mean none.
bool CKavDocument::CanDeleteSelected()
{
    switch (FocusIndex()) {
    case kFocusPicturesPane: {
        IKavPicturesPane* pictures = PicturesPane();
        if (pictures && pictures->IsEditingPictureTitle())
            return pictures->CanDelete();
        return CurrentPictureIndex() >= 0 && currentSection_;
    }
    case kFocusNoteWindow: {
        IKavNoteWindow* note = NoteWindow();
        return note && note->CanDeleteSelection();
    }
    default:
        if (IsEditingLabel())
            return SectionsTree()->CanDeleteLabelText();
        return CanRemoveCurrentSection();
    }
}

// ---- update rules -----------------------------------------------------------

void CKavDocument::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    // Outside a text edit, cutting a section also removes it, so the test is whether the current
    // section may be removed, not merely whether there is one.
    switch (FocusIndex()) {
    case kFocusPicturesPane:
        if (IsEditingPictureTitle())
            pCmdUI->Enable(PicturesPane()->CanCut());
        else
            pCmdUI->Enable(currentSection_ && CurrentPictureIndex() >= 0);
        return;
    case kFocusNoteWindow:
        pCmdUI->Enable(NoteWindow() && NoteWindow()->CanCut());
        return;
    default:
        if (IsEditingLabel())
            pCmdUI->Enable(SectionsTree()->CanCopyLabelText());
        else
            pCmdUI->Enable(CanRemoveCurrentSection());
        return;
    }
}

// Differs from the cut rule in the tree: copying removes nothing, so any current section will do,
// including one that may not be removed.
void CKavDocument::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    switch (FocusIndex()) {
    case kFocusPicturesPane:
        if (IsEditingPictureTitle())
            pCmdUI->Enable(PicturesPane()->CanCopy());
        else
            pCmdUI->Enable(currentSection_ && CurrentPictureIndex() >= 0);
        return;
    case kFocusNoteWindow:
        pCmdUI->Enable(NoteWindow() && NoteWindow()->CanCopy());
        return;
    default:
        if (IsEditingLabel())
            pCmdUI->Enable(SectionsTree()->CanCopyLabelText());
        else
            pCmdUI->Enable(currentSection_ != nullptr);
        return;
    }
}

void CKavDocument::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    // A pictures pane with no title edit open falls through to the last branch, because the paste
    // then goes to the document and depends on the clipboard's formats rather than on a text
    // field.
    const int focus = FocusIndex();
    if (focus == kFocusPicturesPane && IsEditingPictureTitle())
        pCmdUI->Enable(PicturesPane()->CanPaste());
    else if (focus == kFocusNoteWindow)
        pCmdUI->Enable(NoteWindow() && NoteWindow()->CanPaste());
    else if (focus != kFocusPicturesPane && IsEditingLabel())
        pCmdUI->Enable(SectionsTree()->CanPasteLabelText());
    else
        pCmdUI->Enable(CanPasteFromClipboard());
}

// No pane is consulted, in line with OnEditPasteAsSubsection, which pastes into the document
// wherever the focus is.
void CKavDocument::OnUpdatePasteAsSubsection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanPasteFromClipboard());
}

void CKavDocument::OnUpdateDeleteSelected(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanDeleteSelected());
}

// The count is enough to decide, so the list of selected paths is not built on each update.
void CKavDocument::OnUpdateGalleryImages(CCmdUI* pCmdUI)
{
    IKavDocumentHost* host = KavGetDocumentHost();
    pCmdUI->Enable(host && host->CountSelectedGalleryImages() > 0);
}

// ---- insertions the pastes and drops share -------------------------------------

bool CKavDocument::InsertPictures(const CKavCommander::PictureList& pictures, int32_t position,
                                  CQVRefPtr<CKavSection> section, bool ownGroup)
{
    // A null section stands for the current one. The parameter is a copy, so replacing it does not
    // affect the caller.
    if (!section)
        section = currentSection_;
    // Open edits are settled before the commander changes the section's picture list. A false
    // result from the commander leaves the modified flag untouched.
    CommitPendingEdits(false);
    if (!GetCommander().InsertPictures(section, pictures, position, ownGroup))
        return false;
    SetModifiedFlag(TRUE);
    return true;
}

// Registers each file with the image manager, builds a picture for each usable one and inserts
// them all in a single InsertPictures call, in the order of the paths. The return value is the
// target section, null only when there is none; it does not tell whether anything was added, so
// callers that need to know compare picture counts.
CQVRefPtr<CKavSection> CKavDocument::InsertImageFiles(const std::vector<std::wstring>& paths, int32_t position,
                                                      CQVRefPtr<CKavSection> section, bool ownGroup,
                                                      bool fileTitles)
{
    if (!section)
        section = currentSection_;
    if (!section)
        return nullptr;
    CImageManager& images = GetImageManager();
    CKavCommander::PictureList pictures;
    std::wstring unreadable;
    for (const std::wstring& path : paths) {
        const uint32_t id = images.AddImageFile(path);
        // A file the image manager cannot register is passed over.
        if (id == 0)
            continue;
        // Nor is one it cannot read: the report would show a picture that
        // is not there. The user hears of them all at once.
        int width = 0;
        int height = 0;
        if (!images.GetImageSize(id, width, height) || width <= 0 || height <= 0) {
            unreadable += L"\n" + path;
            continue;
        }
        CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
        picture->SetImageId(id);
        // The description is the file's name when the caller asks for titles. If that is off, or
        // the name comes out empty, the image id supplies one, so no picture is inserted without a
        // description.
        std::wstring description = fileTitles ? GetPathFileName(path, false) : std::wstring();
        if (description.empty())
            description = L"Picture-" + std::to_wstring(id);
        picture->SetDescription(description);
        pictures.push_back(picture);
    }
    if (!pictures.empty() && InsertPictures(pictures, position, section, ownGroup))
        SetModifiedFlag(TRUE);
    // Reported after the insertion, so one bad file does not hold back the rest. With three paths
    // and the second unreadable, two pictures go in and the message lists one path.
    if (!unreadable.empty())
        ShowMessage(KavDocumentText(kIdsPicturesNotAdded) + unreadable, MB_OK | MB_ICONWARNING);
    return section;
}

// The current section is both source and target of the move, so the pictures change places within
// it and never leave it.
void CKavDocument::ReorderPictures(const std::vector<int32_t>& positions, int32_t newPosition)
{
    CommitPendingEdits(false);
    if (!currentSection_)
        return;
    GetCommander().MovePictures(currentSection_, currentSection_, positions, newPosition);
    SetModifiedFlag(TRUE);
}

// Adds the gallery's selected files to the current section with their file names as descriptions,
// as a paste of copied gallery files does, but without going through the clipboard.
void CKavDocument::OnAddImagesToDocument()
{
    CommitPendingEdits(false);
    IKavDocumentHost* host = KavGetDocumentHost();
    std::vector<std::wstring> paths;
    if (!host || !host->GetSelectedGalleryImagePaths(paths) || paths.empty())
        return;
    InsertImageFiles(paths, -1, currentSection_, true, true);
    SetModifiedFlag(TRUE);
}
