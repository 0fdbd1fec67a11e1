#pragma once
// A base document that writes down every notification it receives, with
// the section titles and flags, so tests assert exactly what each operation
// and each undo or redo tells the panes.

#include "document/commands/BaseDocument.h"

#include <string>
#include <vector>

class LoggingDocument : public CKavBaseDocument {
public:
    // The entries since the last call, which empties the log.
    std::vector<std::wstring> TakeLog();

    void OnSectionTreeReset(CQVRefPtr<CKavSection> root) override;
    void OnSectionInserted(CQVRefPtr<CKavSection> section, bool select) override;
    void OnSectionRemoving(CQVRefPtr<CKavSection> section) override;
    void OnSectionMoving(CQVRefPtr<CKavSection> section) override;
    void OnSectionMoved(CQVRefPtr<CKavSection> section) override;
    void OnSectionTitleChanged(CQVRefPtr<CKavSection> section, bool flag) override;
    void OnSectionTemplateChanged(CQVRefPtr<CKavSection> section) override;
    void OnSectionExpandedChanged(CQVRefPtr<CKavSection> section) override;
    void OnPictureDescriptionChanged(CQVRefPtr<CKavSection> section, CQVRefPtr<CKavPicture> picture,
                                     bool flag) override;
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

private:
    void Add(const wchar_t* what, const CQVRefPtr<CKavSection>& section, const std::wstring& detail = L"");

    std::vector<std::wstring> log_;
};

// "A(A1,A2),B" for a root whose children are A (with A1 and A2) and B.
std::wstring Outline(const CKavSection& section);
// Builds that outline under root without recording or notifying.
void BuildOutline(CKavCommander& commander, const CQVRefPtr<CKavSection>& root, const std::wstring& outline);
// The first section titled title, depth first; null when none.
CQVRefPtr<CKavSection> FindTitled(const CQVRefPtr<CKavSection>& root, const std::wstring& title);
