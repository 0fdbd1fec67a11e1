// The document's section commands, the events of the sections tree and the
// templates pane, and the keys the panes hand on.

#include "reportdoc/KavDocument.h"

#include "reportdoc/KavItemUserData.h"
#include "framework/controls/TreeControl.h"

namespace {

CKavSection* ItemSection(CQVTreeControl* tree, HTREEITEM item)
{
    if (!tree || !item)
        return nullptr;
    auto* data = dynamic_cast<CKavItemUserData*>(tree->GetItemData(item));
    return data ? data->GetSection() : nullptr;
}

bool HasParent(const CQVRefPtr<CKavSection>& section)
{
    return section && section->GetParentSection();
}

bool IsFirstChild(const CQVRefPtr<CKavSection>& section)
{
    CQVRefPtr<CKavSection> parent = section->GetParentSection();
    return parent && parent->IndexOfChild(section.Get()) == 0;
}

bool IsLastChild(const CQVRefPtr<CKavSection>& section)
{
    CQVRefPtr<CKavSection> parent = section->GetParentSection();
    return parent && parent->IndexOfChild(section.Get()) + 1 == static_cast<int>(parent->GetChildren().size());
}

}  // namespace

bool CKavDocument::IsEditingLabel() const
{
    CQVTreeControl* tree = SectionsTree();
    return tree && tree->IsEditingLabel();
}

bool CKavDocument::CanRemoveCurrentSection() const
{
    return HasParent(currentSection_);
}

void CKavDocument::AddSectionAndEdit(bool asSubsection)
{
    CommitPendingEdits(false);
    CKavCommander& commander = GetCommander();
    CQVRefPtr<CKavSection> added =
        asSubsection ? commander.AddSubsection(currentSection_, nullptr, nullptr, true, true, false, true, nullptr)
                     : commander.AddSection(currentSection_, nullptr, nullptr, true, true, nullptr);
    if (!added)
        return;
    SetModifiedFlag(TRUE);
    // The user types the new title at once.
    if (HTREEITEM item = FindSectionItem(added.Get()))
        SectionsTree()->EditLabel(item);
}

void CKavDocument::OnAddSection()
{
    AddSectionAndEdit(false);
}

void CKavDocument::OnAddSubsection()
{
    AddSectionAndEdit(true);
}

void CKavDocument::OnRemoveSection()
{
    CommitPendingEdits(false);
    GetCommander().RemoveSection(currentSection_);
    SetModifiedFlag(TRUE);
}

void CKavDocument::RunSectionMove(CQVRefPtr<CKavSection> (CKavCommander::*move)(CQVRefPtr<CKavSection>))
{
    CommitPendingEdits(false);
    (GetCommander().*move)(currentSection_);
    SetModifiedFlag(TRUE);
}

void CKavDocument::OnMoveSectionLeft()
{
    RunSectionMove(&CKavCommander::MoveSectionLeft);
}

void CKavDocument::OnMoveSectionRight()
{
    RunSectionMove(&CKavCommander::MoveSectionRight);
}

void CKavDocument::OnMoveSectionUp()
{
    RunSectionMove(&CKavCommander::MoveSectionUp);
}

void CKavDocument::OnMoveSectionDown()
{
    RunSectionMove(&CKavCommander::MoveSectionDown);
}

void CKavDocument::OnExpandAll()
{
    CommitPendingEdits(false);
    GetCommander().ExpandAll(GetRoot());
    CQVTreeControl* tree = SectionsTree();
    if (HTREEITEM rootItem = FindSectionItem(GetRoot().Get()))
        ApplyExpandState(*tree, rootItem, true);
}

void CKavDocument::OnRename()
{
    CQVTreeControl* tree = SectionsTree();
    IKavPicturesPane* pictures = PicturesPane();
    // A second F2 commits the edit the first one opened.
    if (tree && tree->IsEditingLabel()) {
        tree->EndEditLabel(false);
        return;
    }
    if (pictures && pictures->IsEditingPictureTitle()) {
        frame_->EndPictureTitleEdit(false);
        return;
    }
    if (pictures && FocusIndex() == kFocusPicturesPane && pictures->RenameCurrentPicture())
        return;
    if (HTREEITEM item = FindSectionItem(currentSection_.Get()))
        tree->EditLabel(item);
}

void CKavDocument::OnUpdateHasCurrentSection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(currentSection_ != nullptr);
}

void CKavDocument::OnUpdateRemoveSection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanRemoveCurrentSection());
}

void CKavDocument::OnUpdateMoveSectionLeft(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasParent(currentSection_) && HasParent(currentSection_->GetParentSection()));
}

void CKavDocument::OnUpdateMoveSectionRightOrUp(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasParent(currentSection_) && !IsFirstChild(currentSection_));
}

void CKavDocument::OnUpdateMoveSectionDown(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasParent(currentSection_) && !IsLastChild(currentSection_));
}

void CKavDocument::OnUpdateExpandAll(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!GetRoot()->GetChildren().empty());
}

void CKavDocument::RenameSection(HTREEITEM item, const std::wstring& text)
{
    CQVRefPtr<CKavSection> section = ItemSection(SectionsTree(), item);
    if (!section)
        return;
    if (GetCommander().EditSectionName(section, text))
        SetModifiedFlag(TRUE);
}

void CKavDocument::OnTreeItemExpanded(HTREEITEM item, UINT action)
{
    CQVTreeControl* tree = SectionsTree();
    CQVRefPtr<CKavSection> section = ItemSection(tree, item);
    if (!section)
        return;
    GetCommander().SetSectionExpanded(section, action == TVE_EXPAND);
    // The current section must stay visible.
    if (action == TVE_COLLAPSE && currentSection_ && currentSection_->IsDescendantOf(section.Get())) {
        tree->SelectItem(item);
        // A tree that moved its selection itself while collapsing tells nobody.
        if (currentSection_ != section)
            SelectTreeItemSection(item);
    }
}

void CKavDocument::ToggleSectionUseTemplate()
{
    if (!currentSection_)
        return;
    GetCommander().SetUseTemplate(currentSection_, !currentSection_->GetUseOwnTemplate());
    SetModifiedFlag(TRUE);
}

void CKavDocument::SetSectionTemplate(int index)
{
    if (!currentSection_)
        return;
    if (GetCommander().SetSectionTemplate(currentSection_, index))
        SetModifiedFlag(TRUE);
}

bool CKavDocument::HandleKeyDown(const KavKeyDown& key)
{
    const bool picturesFocused = FocusIndex() == kFocusPicturesPane && PicturesPane();
    switch (key.code) {
    case VK_BACK:
    case VK_DELETE:
        if (!CanDeleteSelected())
            return false;
        OnDeleteSelected();
        return true;
    case VK_RETURN:
        if (picturesFocused) {
            CommitPendingEdits(false);
            PicturesPane()->ToggleViewMode();
        } else if (key.shift) {
            OnAddSubsection();
        } else {
            OnAddSection();
        }
        return true;
    case VK_PRIOR:
    case VK_LEFT:
    case VK_UP:
    case VK_HOME:
        if (!picturesFocused || !CanGoToPreviousImage())
            return false;
        key.code == VK_HOME ? OnGoToFirstImage() : OnGoToPreviousImage();
        return true;
    case VK_NEXT:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_END:
        if (!picturesFocused || !CanGoToNextImage())
            return false;
        key.code == VK_END ? OnGoToLastImage() : OnGoToNextImage();
        return true;
    default:
        return false;
    }
}
