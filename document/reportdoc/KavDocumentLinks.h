#pragma once
// What the report document needs of the program around it: the application
// (preferences, the wizard's pending result, the list of file formats, the
// printer's paper, its own dialogs) and the panes of the document's frame.
// The application and the frame implement these; the document never knows
// their classes.

#include "document/model/RefCounter.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKavDocProperties;
class CKavDocument;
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
};
