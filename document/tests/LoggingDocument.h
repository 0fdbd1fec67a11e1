/*
 * Gathers evidence in public members that a test reads directly after running commands. Five
 * handlers just bump counters, while removals, description changes and note selections keep an
 * argument. No handler resets anything, so a count runs from construction unless the test clears
 * it.
 */
#pragma once
// A base document that remembers the notifications the commander sends.

#include "document/commands/BaseDocument.h"

#include <utility>
#include <vector>

class LoggingDocument : public CKavBaseDocument {
public:
    void OnPicturesRemoved(CQVRefPtr<CKavSection>, const Positions& positions) override
    {
        // Overwrites rather than appends: after removals at {1} and then {0, 2}, just {0, 2} is
        // left.
        selectedPictures = positions;
    }
    void OnPictureDescriptionChanged(CQVRefPtr<CKavSection>, CQVRefPtr<CKavPicture>, bool flag) override
    {
        descriptionFlags.push_back(flag);
    }
    void OnPicturesRotated(CQVRefPtr<CKavSection>, const Positions&) override { ++rotations; }
    void OnPicturesGrayscaleChanged(CQVRefPtr<CKavSection>, const Positions&) override { ++grayscaleChanges; }
    void OnPictureOptionsChanged(CQVRefPtr<CKavSection>, const Positions&) override { ++optionChanges; }
    void OnNoteChanged(CQVRefPtr<CKavSection>) override { ++noteChanges; }
    void OnNoteSelection(CQVRefPtr<CKavSection>, int start, int end) override { selections.emplace_back(start, end); }
    void OnRefreshViews() override { ++refreshes; }

    Positions selectedPictures;
    std::vector<bool> descriptionFlags;
    int rotations = 0;
    int grayscaleChanges = 0;
    int optionChanges = 0;
    int noteChanges = 0;
    std::vector<std::pair<int, int>> selections;
    int refreshes = 0;
};
