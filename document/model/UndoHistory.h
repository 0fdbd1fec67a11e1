#pragma once
// The undo history of a document: at most 30 groups, each the commands that
// reverse one user-visible step, with the string-table id of its name.
// Undo and redo apply a group and give it back the inverses that this
// recorded, so one group serves alternately as undo and redo step.

#include "document/model/Command.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Names of undo steps and the texts of the Undo and Redo items, by string-table id.
enum KavUndoStringId : int32_t {
    kIdsCantUndo = 32797,
    kIdsCantRedo = 32798,
    kIdsUndoPrefix = 32799,
    kIdsRedoPrefix = 32800,
    kIdsUndoShortcut = 32801,
    kIdsRedoShortcut = 32802,
    kIdsAddSection = 32803,
    kIdsAddSubsection = 32804,
    kIdsRemoveSection = 32805,
    kIdsMoveSectionLeft = 32815,
    kIdsMoveSectionRight = 32816,
    kIdsMoveSectionUp = 32817,
    kIdsMoveSectionDown = 32818,
    kIdsEditImageDescription = 32851,
    kIdsEditSectionName = 32865,
    kIdsAddImages = 32866,
    kIdsRemoveImages = 32867,
    kIdsRotateImagesLeft = 32869,
    kIdsRotateImagesRight = 32870,
    kIdsConvertImagesToGrayscale = 32871,
    kIdsInsertImageDescriptions = 32872,
    kIdsShowImagesInReport = 32873,
    kIdsTurnImagesToNewPage = 32874,
    kIdsMoveImages = 32875,
    kIdsMoveSection = 32876,
    kIdsSetUseTemplate = 32877,
    kIdsSetTemplate = 32878,
    kIdsEditTextNote = 32896,
    kIdsChangeTextNoteProperties = 32897,
};

class KavUndoGroup {
public:
    KavUndoGroup() = default;
    // Deletes the commands last to first, unapplied (no Disown).
    ~KavUndoGroup();
    KavUndoGroup(const KavUndoGroup&) = delete;
    KavUndoGroup& operator=(const KavUndoGroup&) = delete;

    void Add(std::unique_ptr<CKavCommand> command) { commands_.push_back(std::move(command)); }
    // Disowns and deletes this group's applied commands first to last, then
    // takes other's commands, leaving other empty. The name stays.
    void TakeCommands(KavUndoGroup& other);

    int GetCount() const { return static_cast<int>(commands_.size()); }
    bool IsEmpty() const { return commands_.empty(); }
    CKavCommand* GetCommand(int index) const { return commands_[static_cast<size_t>(index)].get(); }
    int32_t GetName() const { return name_; }
    void SetName(int32_t name) { name_ = name; }

private:
    std::vector<std::unique_ptr<CKavCommand>> commands_;
    int32_t name_ = 0;
};

class KavUndoHistory {
public:
    static constexpr int kDepthLimit = 30;

    KavUndoHistory() = default;
    ~KavUndoHistory() { Clear(); }
    KavUndoHistory(const KavUndoHistory&) = delete;
    KavUndoHistory& operator=(const KavUndoHistory&) = delete;

    bool IsRecording() const { return openGroup_ != nullptr; }
    // Abandons an open group: its changes stay but can no longer be undone.
    void BeginGroup();
    // The open group takes the command; without one the command is deleted.
    void AddCommand(std::unique_ptr<CKavCommand> command);
    // Ends the recording. With replace (undo and redo) that group takes the
    // recorded commands; otherwise a new step named name is appended. False
    // when nothing was open or nothing was recorded.
    bool CommitGroup(int32_t name, KavUndoGroup* replace);
    void CutRedoTail();
    // The group at the current index (not owned), then one step back; null when none.
    KavUndoGroup* TakeUndoGroup();
    // One step forward and the group there (not owned); null when none.
    KavUndoGroup* TakeRedoGroup();
    bool CanUndo() const { return current_ >= 0; }
    bool CanRedo() const { return current_ + 1 < GetGroupCount(); }
    void GetUndoText(std::wstring& out) const;
    void GetRedoText(std::wstring& out) const;
    void Clear();

    int GetGroupCount() const { return static_cast<int>(groups_.size()); }
    KavUndoGroup* GetGroup(int index) const { return groups_[static_cast<size_t>(index)].get(); }
    int GetCurrentIndex() const { return current_; }
    KavUndoGroup* GetOpenGroup() const { return openGroup_.get(); }

private:
    void BuildText(std::wstring& out, int index, int32_t none, int32_t prefix, int32_t shortcut) const;

    std::vector<std::unique_ptr<KavUndoGroup>> groups_;  // oldest first
    int current_ = -1;
    std::unique_ptr<KavUndoGroup> openGroup_;
};
