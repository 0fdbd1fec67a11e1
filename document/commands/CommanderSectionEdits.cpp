// Section operations of the commander: moves within the tree, renaming,
// expanding, and the sections' own page templates.

#include "document/commands/BaseDocument.h"
#include "document/commands/Commander.h"
#include "document/model/Commands.h"
#include "document/model/Section.h"
#include "document/model/SectionWalk.h"
#include "document/model/TemplateManager.h"
#include "document/model/UndoHistory.h"

// Edits the section tree and the sections' page templates. The moving methods work out a new
// parent and the sibling to stand behind, null meaning first place, and leave the rest to
// MoveSectionTo, which runs the command in one undo group under the given name. It checks nothing
// itself and returns the section whether or not the applier carried out the move, so callers
// refuse impossible moves beforehand. Renaming and the template edits open groups of their own;
// expanding opens none.
CQVRefPtr<CKavSection> CKavCommander::MoveSectionTo(CQVRefPtr<CKavSection> section, CQVRefPtr<CKavSection> newParent,
                                                    CQVRefPtr<CKavSection> afterSibling, int32_t name)
{
    History().BeginGroup();
    CCmdMoveSection command(KavCommandKind::MoveSection, section, newParent, afterSibling);
    ApplyCommand(command);
    History().CommitGroup(name, nullptr);
    document_->OnRefreshViews();
    return section;
}

CQVRefPtr<CKavSection> CKavCommander::MoveSectionLeft(CQVRefPtr<CKavSection> section)
{
    CQVRefPtr<CKavSection> parent = section ? section->GetParentSection() : nullptr;
    if (!parent)
        return nullptr;
    CQVRefPtr<CKavSection> grandparent = parent->GetParentSection();
    // A child of the root has no place further left. Other sections land directly behind their
    // former parent.
    if (!grandparent)
        return nullptr;
    return MoveSectionTo(section, grandparent, parent, kIdsMoveSectionLeft);
}

CQVRefPtr<CKavSection> CKavCommander::MoveSectionRight(CQVRefPtr<CKavSection> section)
{
    CQVRefPtr<CKavSection> parent = section ? section->GetParentSection() : nullptr;
    if (!parent)
        return nullptr;
    const int index = parent->IndexOfChild(section.Get());
    // Covers -1 for a section not listed and 0 for a first child, which has no sibling before it
    // to move under.
    if (index <= 0)
        return nullptr;
    CQVRefPtr<CKavSection> before = parent->GetChildren()[static_cast<size_t>(index - 1)];
    // The last child becomes the anchor so that the section is added behind the existing children;
    // without children, null gives it first place.
    CQVRefPtr<CKavSection> last = before->GetChildren().empty() ? nullptr : before->GetChildren().back();
    return MoveSectionTo(section, before, last, kIdsMoveSectionRight);
}

CQVRefPtr<CKavSection> CKavCommander::MoveSectionUp(CQVRefPtr<CKavSection> section)
{
    CQVRefPtr<CKavSection> parent = section ? section->GetParentSection() : nullptr;
    if (!parent)
        return nullptr;
    const int index = parent->IndexOfChild(section.Get());
    if (index <= 0)
        return nullptr;
    // Moving one place up means standing behind the sibling two places before: the child at index
    // 3 goes behind the one at index 1. From index 1 there is no such sibling, and null puts the
    // section first.
    CQVRefPtr<CKavSection> after = index >= 2 ? parent->GetChildren()[static_cast<size_t>(index - 2)] : nullptr;
    return MoveSectionTo(section, parent, after, kIdsMoveSectionUp);
}

CQVRefPtr<CKavSection> CKavCommander::MoveSectionDown(CQVRefPtr<CKavSection> section)
{
    CQVRefPtr<CKavSection> parent = section ? section->GetParentSection() : nullptr;
    if (!parent)
        return nullptr;
    const int index = parent->IndexOfChild(section.Get());
    const int last = static_cast<int>(parent->GetChildren().size()) - 1;
    if (index < 0 || index == last)
        return nullptr;
    // The anchor is a section, not an index, so it stays right when the moved section is taken out
    // first.
    CQVRefPtr<CKavSection> after = parent->GetChildren()[static_cast<size_t>(index + 1)];
    return MoveSectionTo(section, parent, after, kIdsMoveSectionDown);
}

namespace {

// The refusals that dropping and moving share.
bool IsMoveRefused(const CKavSection* moved, const CKavSection* target)
{
    // The null tests come first because the rest follows the pointers. A section without a parent
    // has no place to be moved from, and a target inside the moved subtree would put the section
    // beneath itself.
    return !moved || !target || !moved->GetParentSection() || target == moved || target->IsDescendantOf(moved);
}

}  // namespace

// asChild is input and output: for the root as target it is changed to true, and the caller should
// go on with that value. On refusal it is left as it was.
bool CKavCommander::CanMoveSection(CQVRefPtr<CKavSection> moved, CQVRefPtr<CKavSection> target, bool& asChild)
{
    if (IsMoveRefused(moved.Get(), target.Get()))
        return false;
    // Nothing can stand beside the root.
    if (!asChild && !target->GetParentSection())
        asChild = true;
    return true;
}

CQVRefPtr<CKavSection> CKavCommander::MoveSection(CQVRefPtr<CKavSection> moved, CQVRefPtr<CKavSection> target,
                                                  bool asChild)
{
    if (IsMoveRefused(moved.Get(), target.Get()))
        return nullptr;
    CQVRefPtr<CKavSection> targetParent = target->GetParentSection();
    // Standing beside the target means directly behind it; as a child the section takes first
    // place. A root target takes the child branch whatever asChild says, in line with
    // CanMoveSection.
    if (!asChild && targetParent)
        MoveSectionTo(moved, targetParent, target, kIdsMoveSection);
    else
        MoveSectionTo(moved, target, nullptr, kIdsMoveSection);
    return target;
}

bool CKavCommander::EditSectionName(CQVRefPtr<CKavSection> section, const std::wstring& title)
{
    if (!section || section->GetTitle() == title)
        return false;
    History().BeginGroup();
    // Recorded with the flag set, as the applier records its inverses, so that
    // undo and redo alike pass it to the notification.
    History().AddCommand(
        std::make_unique<CCmdEditSectionName>(KavCommandKind::SetSectionTitle, section, section->GetTitle(), true));
    section->SetTitle(title);
    // The outline's label editor already shows the new text.
    document_->OnSectionTitleChanged(section, false);
    History().CommitGroup(kIdsEditSectionName, nullptr);
    document_->OnRefreshViews();
    return true;
}

// No undo group is needed, as ApplySetSectionExpanded records no inverse.
void CKavCommander::SetSectionExpanded(CQVRefPtr<CKavSection> section, bool expanded)
{
    if (!section || section->IsExpanded() == expanded)
        return;
    CCmdBoolData command(KavCommandKind::SetSectionExpanded, section, expanded);
    ApplyCommand(command);
}

void CKavCommander::ExpandAll(CQVRefPtr<CKavSection> section)
{
    // The subtree is listed first: a notification may look at the tree
    // while the sections are expanded.
    CKavSection::SectionList subtree;
    for (CKavSectionWalk walk(section.Get()); !walk.Done(); walk.Next())
        subtree.emplace_back(walk.Get());
    for (const CQVRefPtr<CKavSection>& next : subtree)
        SetSectionExpanded(next, true);
}

bool CKavCommander::SetUseTemplate(CQVRefPtr<CKavSection> section, bool use)
{
    CQVRefPtr<CKavSection> parent = section ? section->GetParentSection() : nullptr;
    if (!parent)
        return false;
    History().BeginGroup();
    if (use) {
        // The section starts with the template it was already showing.
        if (const CKavPageTemplate* shown = parent->GetEffectiveTemplate()) {
            CCmdStringData name(KavCommandKind::SetSectionTemplateName, section, shown->GetFileName());
            ApplyCommand(name);
        }
    }
    // The flag follows the name, so the section's own template is already in place when it starts
    // to be used. Switching off changes the flag alone and keeps the stored name.
    CCmdBoolData flag(KavCommandKind::SetSectionUseTemplate, section, use);
    ApplyCommand(flag);
    History().CommitGroup(kIdsSetUseTemplate, nullptr);
    document_->OnRefreshViews();
    return true;
}

bool CKavCommander::SetSectionTemplate(CQVRefPtr<CKavSection> section, int position)
{
    const CKavPageTemplate* chosen = CKavTemplateManager::Instance().GetPageTemplate(position);
    if (!section || !chosen)
        return false;
    History().BeginGroup();
    CCmdStringData name(KavCommandKind::SetSectionTemplateName, section, chosen->GetFileName());
    ApplyCommand(name);
    // A section that already uses its own template needs just the new name. Both changes share one
    // group, so a single undo takes them back.
    if (!section->GetUseOwnTemplate()) {
        CCmdBoolData flag(KavCommandKind::SetSectionUseTemplate, section, true);
        ApplyCommand(flag);
    }
    History().CommitGroup(kIdsSetTemplate, nullptr);
    document_->OnRefreshViews();
    return true;
}
