#pragma once
// The data part of a report without windows: the section tree with its
// undo history and the commander that performs every edit. Its virtual
// operations are the change notifications the commander fires; the base
// does nothing on them and a document with windows overrides them.

#include <windows.h>

#include "document/Commander.h"
#include "document/Picture.h"
#include "document/Section.h"
#include "document/UndoHistory.h"

#include <cstdint>
#include <vector>

class CKavBaseDocument {
public:
    using Positions = std::vector<int32_t>;

    CKavBaseDocument();
    virtual ~CKavBaseDocument();
    CKavBaseDocument(const CKavBaseDocument&) = delete;
    CKavBaseDocument& operator=(const CKavBaseDocument&) = delete;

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
    virtual bool GetPrinterPageSize(SIZE& /*size*/) { return false; }

    KavUndoHistory& GetUndoHistory() { return undoHistory_; }
    CKavCommander& GetCommander() { return commander_; }
    const CQVRefPtr<CKavSection>& GetRoot() const { return root_; }
    // The root when its id matches, else the search below it; null when none.
    CQVRefPtr<CKavSection> FindSectionById(int32_t id) const;

private:
    KavUndoHistory undoHistory_;
    CQVRefPtr<CKavSection> root_;
    CKavCommander commander_;
};
