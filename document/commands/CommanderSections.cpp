// Appliers of the section kinds 0 to 6.

#include "document/commands/BaseDocument.h"
#include "document/commands/Commander.h"
#include "document/model/Commands.h"
#include "document/model/Section.h"

namespace {

// Applies the commands that add, remove, move, rename and expand sections or set their templates.
// An applier takes the section from the command, returns null if the command is of another class
// or the section is lacking, and records the inverse alongside the change. Adding and removing
// reverse each other, while moves, titles and template settings are reversed by a command of their
// own kind holding the old state. Expanding is not recorded at all.
CQVRefPtr<CKavSection> TargetSection(const CKavCommand& command)
{
    return CQVRefPtr<CKavSection>(command.GetSection());
}

}  // namespace

CQVRefPtr<CKavObject> CKavCommander::ApplyAddSection(CKavCommand& command)
{
    auto* add = dynamic_cast<CCmdAddSection*>(&command);
    CQVRefPtr<CKavSection> section = TargetSection(command);
    if (!add || !section || !add->GetParentSection())
        return nullptr;
    add->GetParentSection()->InsertChild(section, add->GetAfterSibling());
    // The inverse carries the select flag along, so that ApplyRemoveSection can hand it back when
    // the section is added again.
    Record(std::make_unique<CCmdBoolData>(KavCommandKind::RemoveSection, section, add->GetSelect()));
    document_->OnSectionInserted(section, add->GetSelect());
    return section;
}

CQVRefPtr<CKavObject> CKavCommander::ApplyRemoveSection(CKavCommand& command)
{
    auto* remove = dynamic_cast<CCmdBoolData*>(&command);
    CQVRefPtr<CKavSection> section = TargetSection(command);
    if (!remove || !section)
        return nullptr;
    CQVRefPtr<CKavSection> parent = section->GetParentSection();
    // The root, or a section already out of the tree, has nowhere to be taken from.
    if (!parent || parent->IndexOfChild(section.Get()) < 0)
        return nullptr;
    // Notified while the section still stands in the tree, so its parent and neighbours can still
    // be looked up.
    document_->OnSectionRemoving(section);
    CQVRefPtr<CKavSection> before = parent->RemoveChild(section);
    // The sibling before the section, or null for a first child, marks the place where undo puts
    // it back.
    Record(std::make_unique<CCmdAddSection>(KavCommandKind::AddSection, section, parent, before, remove->GetValue()));
    return before ? before : parent;
}

CQVRefPtr<CKavObject> CKavCommander::ApplyMoveSection(CKavCommand& command)
{
    auto* move = dynamic_cast<CCmdMoveSection*>(&command);
    CQVRefPtr<CKavSection> section = TargetSection(command);
    if (!move || !section || !move->GetNewParent())
        return nullptr;
    // A section placed under itself would close a loop of parent links.
    const CQVRefPtr<CKavSection>& newParent = move->GetNewParent();
    if (newParent == section || newParent->IsDescendantOf(section.Get()))
        return nullptr;
    document_->OnSectionMoving(section);
    CQVRefPtr<CKavSection> parent = section->GetParentSection();
    const int index = parent ? parent->IndexOfChild(section.Get()) : -1;
    if (index < 0)
        return nullptr;
    // The old place has to be read before RemoveChild. From index 2 the sibling at index 1 is
    // noted; from index 0, null stands for first place.
    CQVRefPtr<CKavSection> before = index >= 1 ? parent->GetChildren()[static_cast<size_t>(index - 1)] : nullptr;
    Record(std::make_unique<CCmdMoveSection>(KavCommandKind::MoveSection, section, parent, before));
    // Removed before it is inserted, as a move under the same parent would otherwise list the
    // section twice.
    parent->RemoveChild(section);
    newParent->InsertChild(section, move->GetAfterSibling());
    document_->OnSectionMoved(section);
    return section;
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetSectionTitle(CKavCommand& command)
{
    auto* edit = dynamic_cast<CCmdEditSectionName*>(&command);
    CQVRefPtr<CKavSection> section = TargetSection(command);
    if (!edit || !section)
        return nullptr;
    // Keeps the old title before it is replaced; the true flag reaches OnSectionTitleChanged on
    // undo and redo.
    Record(std::make_unique<CCmdEditSectionName>(KavCommandKind::SetSectionTitle, section, section->GetTitle(), true));
    section->SetTitle(edit->GetTitle());
    document_->OnSectionTitleChanged(section, edit->GetFlag());
    return section;
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetSectionExpanded(CKavCommand& command)
{
    auto* expand = dynamic_cast<CCmdBoolData*>(&command);
    CQVRefPtr<CKavSection> section = TargetSection(command);
    if (!expand || !section)
        return nullptr;
    if (section->IsExpanded() != expand->GetValue()) {
        section->SetExpanded(expand->GetValue());
        document_->OnSectionExpandedChanged(section);
    }
    // Null is returned even after a change, so the result does not tell whether the section was
    // switched.
    return nullptr;
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetSectionTemplateName(CKavCommand& command)
{
    auto* name = dynamic_cast<CCmdStringData*>(&command);
    CQVRefPtr<CKavSection> section = TargetSection(command);
    if (!name || !section)
        return nullptr;
    // An unchanged name leaves no inverse behind but still returns the section, whereas
    // ApplySetSectionUseTemplate answers an unchanged flag with null.
    if (section->GetTemplateName() == name->GetValue())
        return section;
    Record(std::make_unique<CCmdStringData>(KavCommandKind::SetSectionTemplateName, section,
                                            section->GetTemplateName()));
    section->SetTemplateName(name->GetValue());
    document_->OnSectionTemplateChanged(section);
    return section;
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetSectionUseTemplate(CKavCommand& command)
{
    auto* use = dynamic_cast<CCmdBoolData*>(&command);
    CQVRefPtr<CKavSection> section = TargetSection(command);
    if (!use || !section || section->GetUseOwnTemplate() == use->GetValue())
        return nullptr;
    Record(std::make_unique<CCmdBoolData>(KavCommandKind::SetSectionUseTemplate, section,
                                          section->GetUseOwnTemplate()));
    section->SetUseOwnTemplate(use->GetValue());
    document_->OnSectionTemplateChanged(section);
    return section;
}
