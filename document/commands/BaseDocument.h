#pragma once
// The data part of a report without windows: the document properties (with
// the section tree, the undo history and the font table) and the commander
// that performs every edit. Its virtual operations are the change
// notifications the commander fires; the base does nothing on them and a
// document with windows overrides them.

#include <windows.h>

#include "document/commands/Commander.h"
#include "document/model/DocProperties.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/model/UndoHistory.h"

#include <cstdint>
#include <vector>

class CKavBaseDocument {
public:
    using Positions = std::vector<int32_t>;

    CKavBaseDocument();
    virtual ~CKavBaseDocument();
    CKavBaseDocument(const CKavBaseDocument&) = delete;
    CKavBaseDocument& operator=(const CKavBaseDocument&) = delete;

    // The notifications, in slot order. An override may read the model but
    // must not start another commander operation.
    virtual void OnSectionTreeReset(CQVRefPtr<CKavSection>) {}
    virtual void OnSectionInserted(CQVRefPtr<CKavSection>, bool /*select*/) {}
    virtual void OnSectionRemoving(CQVRefPtr<CKavSection>) {}
    virtual void OnSectionMoving(CQVRefPtr<CKavSection>) {}
    virtual void OnSectionMoved(CQVRefPtr<CKavSection>) {}
    virtual void OnSectionTitleChanged(CQVRefPtr<CKavSection>, bool /*flag*/) {}
    virtual void OnSectionTemplateChanged(CQVRefPtr<CKavSection>) {}
    virtual void OnSectionExpandedChanged(CQVRefPtr<CKavSection>) {}
    virtual void OnPictureDescriptionChanged(CQVRefPtr<CKavSection>, CQVRefPtr<CKavPicture>, bool /*flag*/) {}
    virtual void OnPicturesChanging(CQVRefPtr<CKavSection>) {}
    // The positions are those to select afterwards.
    virtual void OnPicturesRemoved(CQVRefPtr<CKavSection>, const Positions&) {}
    // positions is null after an append of count pictures.
    virtual void OnPicturesInserted(CQVRefPtr<CKavSection>, const Positions* /*positions*/, int /*count*/) {}
    virtual void OnPicturesRotated(CQVRefPtr<CKavSection>, const Positions&) {}
    virtual void OnPicturesGrayscaleChanged(CQVRefPtr<CKavSection>, const Positions&) {}
    virtual void OnPictureOptionsChanged(CQVRefPtr<CKavSection>, const Positions&) {}
    virtual void OnDefaultGrayscaleChanged() {}
    virtual void OnNoteChanged(CQVRefPtr<CKavSection>) {}
    virtual void OnNoteSelection(CQVRefPtr<CKavSection>, int /*start*/, int /*end*/) {}
    virtual void OnRefreshViews() {}
    // The printer's paper in tenths of a millimetre; false, with size untouched, when unknown.
    virtual bool GetPrinterPageSize(SIZE& /*size*/) { return false; }

    CKavDocProperties& GetProperties() { return properties_; }
    const CKavDocProperties& GetProperties() const { return properties_; }
    CKavCommander& GetCommander() { return commander_; }
    KavUndoHistory& GetUndoHistory() { return properties_.GetUndoHistory(); }
    CQVRefPtr<CKavSection> GetRoot() const { return properties_.GetRootSection(); }
    // The root when its id matches, else the search below it; null when none.
    CQVRefPtr<CKavSection> FindSectionById(int32_t id) const;

private:
    // The commander is declared last so that it goes first.
    CKavDocProperties properties_;
    CKavCommander commander_;
};

class CKavReportWizard;

// The document that the report wizard fills without any window; its
// content moves into a new report document through CKavDocProperties::Assign.
class CKavWizardDocument : public CKavBaseDocument {
public:
    // wizard is not owned and never called.
    explicit CKavWizardDocument(CKavReportWizard* wizard) : wizard_(wizard) {}

    void OnPictureDescriptionChanged(CQVRefPtr<CKavSection>, CQVRefPtr<CKavPicture>, bool) override {}

    CKavReportWizard* GetWizard() const { return wizard_; }

private:
    CKavReportWizard* wizard_;  // not owned
};
