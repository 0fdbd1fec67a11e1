// The report document's sections tree: one item per section, in the
// section tree's order, each holding its section.

#include "reportdoc/KavDocument.h"

#include "reportdoc/KavItemUserData.h"
#include "framework/controls/TreeControl.h"

#include <utility>
#include <vector>

namespace {

CKavSection* ItemSection(const CQVTreeControl& tree, HTREEITEM item)
{
    auto* data = dynamic_cast<CKavItemUserData*>(tree.GetItemData(item));
    return data ? data->GetSection() : nullptr;
}

}  // namespace

CQVTreeControl* CKavDocument::SectionsTree() const
{
    return frame_ ? frame_->GetSectionsTree() : nullptr;
}

HTREEITEM CKavDocument::FindSectionItem(const CKavSection* section, HTREEITEM start)
{
    CQVTreeControl* tree = SectionsTree();
    if (!tree || !section)
        return nullptr;
    if (!start)
        start = tree->GetRootItem();
    if (!start)
        return nullptr;
    if (ItemSection(*tree, start) == section)
        return start;
    for (HTREEITEM child = tree->GetNextChildItem(start, nullptr); child; child = tree->GetNextChildItem(start, child)) {
        if (HTREEITEM found = FindSectionItem(section, child))
            return found;
    }
    return nullptr;
}

HTREEITEM CKavDocument::InsertSectionItem(CQVRefPtr<CKavSection> section, CQVTreeControl& tree, HTREEITEM parent,
                                          HTREEITEM after)
{
    if (!section)
        return nullptr;
    return tree.InsertItem(section->GetTitle().c_str(), parent, after, new CKavItemUserData(section), false);
}

HTREEITEM CKavDocument::InsertSectionSubtree(CQVRefPtr<CKavSection> section, CQVTreeControl& tree,
                                             HTREEITEM parent, HTREEITEM after)
{
    HTREEITEM item = InsertSectionItem(section, tree, parent, after);
    if (!item)
        return nullptr;
    HTREEITEM previous = nullptr;
    for (const CQVRefPtr<CKavSection>& child : section->GetChildren()) {
        if (HTREEITEM childItem = InsertSectionSubtree(child, tree, item, previous))
            previous = childItem;
    }
    return item;
}

HTREEITEM CKavDocument::FillSectionTree(CQVTreeControl& tree)
{
    CQVTreeFill fill(tree);
    tree.DeleteAllItems();
    auto insert = [&tree](CKavSection* section, HTREEITEM parent) {
        return tree.InsertItem(section->GetTitle().c_str(), parent, TVI_LAST,
                               new CKavItemUserData(CQVRefPtr<CKavSection>(section)),
                               section->IsExpanded() && !section->GetChildren().empty());
    };
    CQVRefPtr<CKavSection> root = GetRoot();
    HTREEITEM rootItem = root ? insert(root.Get(), nullptr) : nullptr;
    if (!rootItem)
        return nullptr;
    // Level by level, each item after its siblings so far: the tree view
    // looks a parent up among its items in the order they came, and the
    // parents of a level came before all of the level.
    std::vector<std::pair<CKavSection*, HTREEITEM>> level{{root.Get(), rootItem}}, next;
    while (!level.empty()) {
        next.clear();
        for (const auto& [section, item] : level) {
            for (const CQVRefPtr<CKavSection>& child : section->GetChildren()) {
                if (HTREEITEM childItem = insert(child.Get(), item))
                    next.emplace_back(child.Get(), childItem);
            }
        }
        level.swap(next);
    }
    return rootItem;
}

void CKavDocument::InsertSectionTreeItems(CQVRefPtr<CKavSection> section, bool select)
{
    CQVTreeControl* tree = SectionsTree();
    HTREEITEM item = FindSectionItem(section.Get());
    if (!tree || !item)
        return;
    HTREEITEM previous = nullptr;
    for (const CQVRefPtr<CKavSection>& child : section->GetChildren()) {
        if (HTREEITEM childItem = InsertSectionSubtree(child, *tree, item, previous))
            previous = childItem;
    }
    if (select)
        SelectSectionItem(*tree, item, true);
    ApplyExpandState(*tree, item, true);
}

void CKavDocument::ApplyExpandState(CQVTreeControl& tree, HTREEITEM item, bool recursive)
{
    CKavSection* section = ItemSection(tree, item);
    if (!section)
        return;
    const bool expanded = section->IsExpanded();
    if (expanded)
        tree.Expand(item, TVE_EXPAND);
    if (recursive) {
        for (HTREEITEM child = tree.GetNextChildItem(item, nullptr); child; child = tree.GetNextChildItem(item, child))
            ApplyExpandState(tree, child, true);
    }
    if (!expanded)
        tree.Expand(item, TVE_COLLAPSE);
}

void CKavDocument::ApplySectionExpandState(CQVRefPtr<CKavSection> section, bool recursive)
{
    if (!section)
        section = currentSection_;
    CQVTreeControl* tree = SectionsTree();
    if (HTREEITEM item = FindSectionItem(section.Get()))
        ApplyExpandState(*tree, item, recursive);
}

void CKavDocument::RevealSection(CQVRefPtr<CKavSection> section, bool scroll)
{
    if (!section)
        return;
    if (!IsCurrent(section.Get())) {
        if (CQVRefPtr<CKavSection> parent = section->GetParentSection()) {
            RevealSection(parent, false);
            if (!parent->IsExpanded()) {
                parent->SetExpanded(true);
                ApplySectionExpandState(parent, true);
            }
        }
    }
    if (scroll) {
        if (HTREEITEM item = FindSectionItem(section.Get()))
            SectionsTree()->EnsureVisible(item);
    }
}

void CKavDocument::SelectSectionItem(CQVTreeControl& tree, HTREEITEM item, bool reveal)
{
    if (reveal)
        RevealSection(ItemSection(tree, item), true);
    tree.SelectItem(item);
}

void CKavDocument::SelectTreeItemSection(HTREEITEM item)
{
    CQVTreeControl* tree = SectionsTree();
    CKavSection* section = tree ? ItemSection(*tree, item) : nullptr;
    if (!section)
        return;
    frame_->EndPictureTitleEdit(false);
    currentSection_ = section;
    frame_->ShowSectionPictures(currentSection_);
    frame_->ShowSectionTemplate(currentSection_);
    frame_->ShowNoteSection(currentSection_);
    frame_->FocusSectionsTree();
}

void CKavDocument::RevealAndSelect(const CQVRefPtr<CKavSection>& section)
{
    CQVTreeControl* tree = SectionsTree();
    if (HTREEITEM item = FindSectionItem(section.Get()))
        SelectSectionItem(*tree, item, true);
}

void CKavDocument::ShowSectionItem(const CQVRefPtr<CKavSection>& section)
{
    if (!IsCurrent(section.Get())) {
        RevealAndSelect(section);
        return;
    }
    if (HTREEITEM item = FindSectionItem(section.Get()))
        SectionsTree()->EnsureVisible(item);
}

HTREEITEM CKavDocument::FindPreviousSiblingItem(const CKavSection& section, HTREEITEM parentItem)
{
    CQVRefPtr<CKavSection> parent = section.GetParentSection();
    const int index = parent ? parent->IndexOfChild(&section) : -1;
    if (index <= 0)
        return nullptr;
    return FindSectionItem(parent->GetChildren()[static_cast<size_t>(index - 1)].Get(), parentItem);
}

void CKavDocument::RestoreNoteSelection()
{
    CQVRefPtr<CKavSection> section = memoSection_;
    const int32_t start = memoStart_;
    const int32_t end = memoEnd_;
    SetNoteSelectionMemo(nullptr, -1, -1);
    if (!section || start == -1)
        return;
    HTREEITEM item = FindSectionItem(section.Get());
    if (!item)
        return;
    if (IsCurrent(section.Get()))
        SectionsTree()->EnsureVisible(item);
    else
        SelectSectionItem(*SectionsTree(), item, true);
    frame_->SelectNoteRange(start, end);
}
