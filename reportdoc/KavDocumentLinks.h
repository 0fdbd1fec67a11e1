#pragma once
// What the report document needs of the program around it: the application
// (preferences, the wizard's pending result, the list of file formats, the
// printer's paper, its own dialogs) and the panes of the document's frame.
// The application and the frame implement these; the document never knows
// their classes.

#include "base/graphics/Color.h"
#include "base/richtext/TextFormats.h"
#include "document/model/RefCounter.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKavDocProperties;
class CKavDocument;
class CKavPicture;
struct KavTextProperties;
class CKavPrefs;
class CKavSection;
class CKavWizardDocument;
class CQVTreeControl;
class COleServerItem;
class CWnd;
class CZYFormatInfo;
struct PrinterPageSize;

class IKavDocumentHost {
public:
    virtual ~IKavDocumentHost() = default;

    virtual CKavPrefs& GetPrefs() = 0;
    // Hands over the wizard's pending result; the application holds none
    // afterwards. Null when there is none.
    virtual std::unique_ptr<CKavWizardDocument> TakeWizardResult() = 0;
    // The file the wizard recorded with its result; empty when none.
    virtual std::wstring GetWizardPath() = 0;
    virtual std::wstring GetDefaultAuthor() = 0;
    virtual std::wstring GetDefaultCompany() = 0;
    // The program's chain of file formats (not owned by the caller).
    virtual const CZYFormatInfo* GetFileFormats() = 0;
    // The printer's paper in tenths of a millimetre, 0 while unknown; the
    // page builder writes a replaced zero back.
    virtual PrinterPageSize& GetPrinterPageSize() = 0;
    // The owner of the document's dialogs and message boxes; may be null.
    virtual CWnd* GetMainWindow() = 0;
    // The modal preferences dialog; true after OK.
    virtual bool RunPreferencesDialog() = 0;
    // The modal report properties dialog on the document's properties; false
    // after Cancel. After OK, changed tells whether any option changed and
    // grayscaleChanged whether the grayscale option did.
    virtual bool RunReportPropertiesDialog(CKavDocProperties& properties, bool& changed, bool& grayscaleChanged) = 0;
    // The server item that stands for the whole document; the document owns it.
    virtual COleServerItem* CreateEmbeddedItem(CKavDocument& document) = 0;

    // The program's dialogs and gallery as the document's commands use them.
    // A host without one of them leaves its operation as it is here.

    // The multi-select picture dialog; false after Cancel.
    virtual bool BrowseForImages(std::vector<std::wstring>& /*paths*/) { return false; }
    // The print setup dialog; the printer's paper is read again afterwards.
    virtual void RunPrintSetup() {}
    // The document properties sheet opened on page (0-based, -1 the first).
    virtual void RunDocumentProperties(CKavDocument& /*document*/, int /*page*/) {}
    // The text properties sheet over fields; false after Cancel.
    virtual bool RunTextProperties(KavTextProperties& /*fields*/) { return false; }
    // The image gallery's selected pictures that have a file path.
    virtual int CountSelectedGalleryImages() { return 0; }
    // Appends their paths; false when none was added.
    virtual bool GetSelectedGalleryImagePaths(std::vector<std::wstring>& /*paths*/) { return false; }
};

// What the text properties sheet shows and, after OK, which fields changed.
struct KavTextProperties {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    COLORREF color = 0;
    std::wstring faceName;
    int size = 0;
    int alignment = 0;
    float firstLineIndent = 0;
    float leftIndent = 0;
    float rightIndent = 0;

    bool boldChanged = false;
    bool italicChanged = false;
    bool underlineChanged = false;
    bool colorChanged = false;
    bool faceChanged = false;
    bool sizeChanged = false;
    bool alignmentChanged = false;
    bool firstLineChanged = false;
    bool leftIndentChanged = false;
    bool rightIndentChanged = false;
};

// The pictures pane of a document's frame: its current picture, selection,
// view mode and title editor.
class IKavPicturesPane {
public:
    virtual ~IKavPicturesPane() = default;

    virtual bool IsThumbnailMode() = 0;
    // -1 when there is none.
    virtual int32_t GetCurrentPictureIndex() = 0;
    // Ascending; in preview mode the shown picture. False when none.
    virtual bool GetSelectedPictureIndices(std::vector<int32_t>& indices) = 0;
    virtual bool IsEditingPictureTitle() = 0;
    virtual bool IsPictureTitleModified() = 0;
    // False when there is nothing to rename.
    virtual bool RenameCurrentPicture() = 0;
    // The title editor's clipboard operations; each true when the editor took it.
    virtual bool Cut() = 0;
    virtual bool Copy() = 0;
    virtual bool Paste() = 0;
    virtual bool DeleteSelection() = 0;
    virtual bool CanCut() = 0;
    virtual bool CanCopy() = 0;
    virtual bool CanPaste() = 0;
    virtual bool CanDelete() = 0;
    virtual bool CanSelectAllPictures() = 0;
    virtual void SelectAllPictures() = 0;
    virtual void ShowPreview() = 0;
    virtual void ShowThumbnails() = 0;
    virtual void ToggleViewMode() = 0;
    // Moves in preview mode, committing the title editor first.
    virtual void GoToFirstPicture() = 0;
    virtual void GoToPreviousPicture() = 0;
    virtual void GoToNextPicture() = 0;
    virtual void GoToLastPicture() = 0;
    virtual void ShowPictureInfo() = 0;
};

// The note window of a document's frame. Each format operation acts on the
// selection in editing mode and on the whole note otherwise.
class IKavNoteWindow {
public:
    virtual ~IKavNoteWindow() = default;

    virtual bool IsEditActive() = 0;
    virtual void GetSelection(int32_t& start, int32_t& end) = 0;
    // Enters editing mode and selects the whole note.
    virtual void SelectAll() = 0;
    virtual bool HasText() = 0;
    // The selection's formats (the note's start outside editing mode) with
    // the mask of their uniform fields; false when unavailable.
    virtual bool GetCharFormat(TextCharFormat& format, uint32_t& mask) = 0;
    virtual bool GetParagraphFormat(TextParaFormat& format, uint32_t& mask) = 0;
    virtual void ToggleBold() = 0;
    virtual void ToggleItalic() = 0;
    virtual void ToggleUnderline() = 0;
    virtual bool IsBold() = 0;
    virtual bool IsItalic() = 0;
    virtual bool IsUnderline() = 0;
    // 0 left, 1 centre, 2 right.
    virtual void SetAlignment(int alignment) = 0;
    virtual void ChangeFontSize(bool grow) = 0;
    virtual void SetFontSize(int points) = 0;
    // An index of the document's font table.
    virtual void SetFontName(int fontIndex) = 0;
    virtual void SetTextColor(const QVColor& color) = 0;
    // False when the colour is mixed.
    virtual bool GetTextColor(QVColor& color) = 0;
    // The masked changes of the text properties sheet.
    virtual void ApplyCharFormat(const TextCharFormatChange& change) = 0;
    virtual void ApplyParaFormat(const TextParaFormatChange& change) = 0;
    // The editor drops its cached formats of the selection.
    virtual void InvalidateFormatCache() = 0;
    virtual bool CanCut() = 0;
    virtual bool CanCopy() = 0;
    virtual bool CanPaste() = 0;
    // A text object that is not read-only and a selection of a character or more.
    virtual bool CanDeleteSelection() = 0;
    virtual bool Cut() = 0;
    virtual bool Copy() = 0;
    virtual bool Paste() = 0;
    virtual bool DeleteSelection() = 0;
};

// The one host of the run (not owned); null until the application sets it.
IKavDocumentHost* KavGetDocumentHost();
void KavSetDocumentHost(IKavDocumentHost* host);

// The panes of a document's frame, as the document drives them.
class IKavDocFrame {
public:
    virtual ~IKavDocFrame() = default;

    // 1 the sections tree, 2 the pictures pane, 4 the note window.
    virtual int GetFocusIndex() = 0;
    // Ends the sections tree's label edit when one is open, committing
    // unless cancel is set.
    virtual void EndSectionLabelEdit(bool cancel) = 0;
    virtual void EndPictureTitleEdit(bool cancel) = 0;
    // The note window's editor leaves editing mode.
    virtual void EndNoteEdit() = 0;
    virtual void ShowSectionPictures(CQVRefPtr<CKavSection> section) = 0;
    virtual void UpdateCaptionFont() = 0;
    // Refills the templates pane's list when the pane exists.
    virtual void RefreshTemplatesPane() = 0;

    // The panes as the document keeps them in step with its model. A frame
    // without one of the panes leaves its operations as they are here.
    using Positions = std::vector<int32_t>;

    // The sections tree; null while the frame has none.
    virtual CQVTreeControl* GetSectionsTree() { return nullptr; }
    virtual void FocusSectionsTree() {}
    // Pictures pane: makes the picture at position current, starting its
    // renaming when rename is set.
    virtual void SelectPicture(int32_t /*position*/, bool /*rename*/) {}
    virtual void SelectPictures(const Positions& /*positions*/) {}
    // Adds thumbnails for pictures inserted at positions, or for count
    // pictures appended when positions is null.
    virtual void LoadPictureThumbnails(const Positions* /*positions*/, int /*count*/) {}
    virtual void RefreshPictureThumbnails(const Positions& /*positions*/) {}
    // Redraws the pictures whose grayscale follows the document's default.
    virtual void RefreshDefaultGrayscalePictures() {}
    // Templates pane.
    virtual void ShowSectionTemplate(CQVRefPtr<CKavSection> /*section*/) {}
    virtual void FocusTemplatesPane() {}
    // Note window: shows the section's note under its caption.
    virtual void ShowNoteSection(CQVRefPtr<CKavSection> /*section*/) {}
    virtual void SelectNoteRange(int32_t /*start*/, int32_t /*end*/) {}
    virtual void RefreshNoteText() {}

    // The panes the document's commands ask; null while the frame has none.
    virtual IKavPicturesPane* GetPicturesPane() { return nullptr; }
    virtual IKavNoteWindow* GetNoteWindow() { return nullptr; }
    // The window the clipboard is opened on; null: the task's.
    virtual HWND GetClipboardOwner() { return nullptr; }
    // The keyboard focus returns to the frame after a toolbar choice.
    virtual void FocusFrame() {}
};
