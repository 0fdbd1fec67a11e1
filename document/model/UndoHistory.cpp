/*
 * Collects commands in one open group and, on commit, either appends that group as a new step or
 * hands its commands to the group just undone or redone. The list and current_ work together:
 * current_ is the last step in effect, -1 when there is none, and the steps after it can be
 * redone. BeginGroup has to come before AddCommand for a command to be kept.
 */
#include "document/model/UndoHistory.h"

#include "document/model/StringTable.h"

KavUndoGroup::~KavUndoGroup()
{
    while (!commands_.empty())
        commands_.pop_back();
}

void KavUndoGroup::TakeCommands(KavUndoGroup& other)
{
    for (auto& command : commands_) {
        command->Disown();
        command.reset();
    }
    commands_ = std::move(other.commands_);
    other.commands_.clear();
}

void KavUndoHistory::BeginGroup()
{
    openGroup_.reset();
    openGroup_ = std::make_unique<KavUndoGroup>();
}

void KavUndoHistory::AddCommand(std::unique_ptr<CKavCommand> command)
{
    if (openGroup_)
        openGroup_->Add(std::move(command));
}

bool KavUndoHistory::CommitGroup(int32_t name, KavUndoGroup* replace)
{
    if (!openGroup_)
        return false;
    // Moving the group out first ends the recording on the returns below too, even when the group
    // holds nothing.
    std::unique_ptr<KavUndoGroup> recorded = std::move(openGroup_);
    if (recorded->IsEmpty())
        return false;
    if (replace) {
        replace->TakeCommands(*recorded);
        return true;
    }
    CutRedoTail();
    // After the cut current_ is the last index. At 30 groups it goes from 29 to 28 with the erase
    // and back to 29 with the append.
    if (GetGroupCount() >= kDepthLimit) {
        groups_.erase(groups_.begin());
        --current_;
    }
    recorded->SetName(name);
    groups_.push_back(std::move(recorded));
    current_ = GetGroupCount() - 1;
    return true;
}

void KavUndoHistory::CutRedoTail()
{
    // With five groups and current_ 2, groups 3 and 4 go; with current_ -1, all five go.
    const int first = current_ + 1;
    if (first < 0 || first >= GetGroupCount())
        return;
    for (size_t i = static_cast<size_t>(first); i < groups_.size(); ++i)
        groups_[i].reset();
    groups_.resize(static_cast<size_t>(first));
}

KavUndoGroup* KavUndoHistory::TakeUndoGroup()
{
    if (!CanUndo())
        return nullptr;
    return groups_[static_cast<size_t>(current_--)].get();
}

KavUndoGroup* KavUndoHistory::TakeRedoGroup()
{
    if (!CanRedo())
        return nullptr;
    return groups_[static_cast<size_t>(++current_)].get();
}

void KavUndoHistory::BuildText(std::wstring& out, int index, int32_t none, int32_t prefix, int32_t shortcut) const
{
    // Index -1 (nothing to undo) and an index equal to the group count (nothing to redo) both end
    // here.
    if (index < 0 || index >= GetGroupCount()) {
        out = KavLoadString(static_cast<UINT>(none));
        return;
    }
    out = KavLoadString(static_cast<UINT>(prefix));
    if (const int32_t name = groups_[static_cast<size_t>(index)]->GetName())
        out += KavLoadString(static_cast<UINT>(name));
    out += KavLoadString(static_cast<UINT>(shortcut));
}

void KavUndoHistory::GetUndoText(std::wstring& out) const
{
    BuildText(out, current_, kIdsCantUndo, kIdsUndoPrefix, kIdsUndoShortcut);
}

void KavUndoHistory::GetRedoText(std::wstring& out) const
{
    BuildText(out, current_ + 1, kIdsCantRedo, kIdsRedoPrefix, kIdsRedoShortcut);
}

void KavUndoHistory::Clear()
{
    openGroup_.reset();
    while (!groups_.empty())
        groups_.pop_back();
    current_ = -1;
}
