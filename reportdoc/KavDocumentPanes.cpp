// The commander's notifications turned into updates of the frame's panes:
// the sections tree, the pictures pane, the note window and the templates pane.

#include "reportdoc/KavDocument.h"

#include "classlib/DocManager.h"
#include "classlib/DocTemplate.h"
#include "classlib/WinApp.h"
#include "framework/controls/TreeControl.h"
#include "report/PageBuilder.h"

#include <algorithm>

// Brings the frame's panes in line with the report's model when the commander changes it. A
// handler typically commits open edits, finds the tree item of the section concerned, makes that
// section current and then refreshes or selects what changed in the other panes. The tree leads:
// selecting another section there reloads the pictures pane, so the picture handlers note whether
// the section was current before they select it. A removal is handled while the section still has
// its parent and siblings, and a move arrives as two calls, one taking the item out and one
// putting it back.
void KavRefreshAllTemplatePanes()
{
    CWinApp* app = AfxGetApp();
    CDocManager* manager = app ? app->m_pDocManager : nullptr;
    if (!manager)
        return;
    POSITION templatePos = manager->GetFirstDocTemplatePosition();
    while (templatePos) {
        CDocTemplate* docTemplate = manager->GetNextDocTemplate(templatePos);
        POSITION docPos = docTemplate->GetFirstDocPosition();
        while (docPos) {
            // GetNextDoc advances docPos and leaves it null after the last document, which ends
            // the loop. Documents of other classes fail the cast and are passed over.
            if (auto* document = dynamic_cast<CKavDocument*>(docTemplate->GetNextDoc(docPos)))
                document->RefreshTemplatesPane();
        }
    }
}

void CKavDocument::OnSectionTreeReset(CQVRefPtr<CKavSection>)
{
    CQVTreeControl* tree = SectionsTree();
    if (!tree)
        return;
    // The items come expanded as their sections' flags say.
    tree->SelectItem(FillSectionTree(*tree));
}

void CKavDocument::OnSectionInserted(CQVRefPtr<CKavSection> section, bool select)
{
    CommitPendingEdits();
    CQVTreeControl* tree = SectionsTree();
    CQVRefPtr<CKavSection> parent = section ? section->GetParentSection() : nullptr;
    HTREEITEM parentItem = FindSectionItem(parent.Get());
    if (!tree || !parentItem)
        return;
    // The place comes from the section's order in the model, so the tree keeps the same order of
    // siblings.
    HTREEITEM after = FindPreviousSiblingItem(*section, parentItem);
    tree->EnsureVisible(parentItem);
    HTREEITEM item = InsertSectionSubtree(section, *tree, parentItem, after);
    if (!item)
        return;
    if (select)
        SelectSectionItem(*tree, item, true);
    ApplyExpandState(*tree, item, true);
}

void CKavDocument::OnSectionRemoving(CQVRefPtr<CKavSection> section)
{
    CommitPendingEdits();
    CQVTreeControl* tree = SectionsTree();
    CQVRefPtr<CKavSection> parent = section ? section->GetParentSection() : nullptr;
    HTREEITEM parentItem = FindSectionItem(parent.Get());
    HTREEITEM item = FindSectionItem(section.Get(), parentItem);
    if (!tree || !item)
        return;
    // The neighbour must be looked up before the item is deleted. With siblings A, B and C,
    // removing B selects A, while removing A selects the parent.
    HTREEITEM previous = FindPreviousSiblingItem(*section, parentItem);
    tree->EnsureVisible(parentItem);
    tree->DeleteItem(item);
    SelectSectionItem(*tree, previous ? previous : parentItem, true);
}

// First half of a move: only the item goes, and nothing is selected until OnSectionMoved inserts
// the subtree at its new place.
void CKavDocument::OnSectionMoving(CQVRefPtr<CKavSection> section)
{
    CommitPendingEdits();
    // A found item implies that the tree exists, so the pointer needs no test of its own.
    if (HTREEITEM item = FindSectionItem(section.Get()))
        SectionsTree()->DeleteItem(item);
}

void CKavDocument::OnSectionMoved(CQVRefPtr<CKavSection> section)
{
    CommitPendingEdits();
    CQVTreeControl* tree = SectionsTree();
    CQVRefPtr<CKavSection> parent = section ? section->GetParentSection() : nullptr;
    HTREEITEM parentItem = FindSectionItem(parent.Get());
    if (!tree || !parentItem)
        return;
    HTREEITEM item = InsertSectionSubtree(section, *tree, parentItem, FindPreviousSiblingItem(*section, parentItem));
    // The moved section must be seen where it went: its new parent opens,
    // without an undo step of its own.
    if (!parent->IsExpanded())
        parent->SetExpanded(true);
    ApplyExpandState(*tree, parentItem, true);
    if (item)
        SelectSectionItem(*tree, item, true);
}

void CKavDocument::OnSectionTitleChanged(CQVRefPtr<CKavSection> section, bool editLabel)
{
    CommitPendingEdits();
    CQVTreeControl* tree = SectionsTree();
    HTREEITEM item = FindSectionItem(section.Get());
    if (!tree || !item)
        return;
    // Selecting another section brings its panes along. The current one is already selected, so
    // its note is shown again explicitly.
    if (!IsCurrent(section.Get())) {
        SelectSectionItem(*tree, item, true);
    } else {
        tree->EnsureVisible(item);
        frame_->ShowNoteSection(section);
    }
    // The new text is set before the label editor opens, so that editing starts from the new
    // title.
    tree->SetItemText(item, section->GetTitle().c_str());
    if (editLabel)
        tree->EditLabel(item);
}

void CKavDocument::OnSectionTemplateChanged(CQVRefPtr<CKavSection> section)
{
    CommitPendingEdits();
    if (!frame_ || !section)
        return;
    if (IsCurrent(section.Get())) {
        if (HTREEITEM item = FindSectionItem(section.Get()))
            SectionsTree()->EnsureVisible(item);
        frame_->ShowSectionTemplate(section);
    } else {
        RevealAndSelect(section);
    }
    // currentSection_ is read only now because RevealAndSelect may have changed it. The focus
    // moves only to a template the section owns.
    if (currentSection_ && currentSection_->GetUseOwnTemplate())
        frame_->FocusTemplatesPane();
}

void CKavDocument::OnSectionExpandedChanged(CQVRefPtr<CKavSection> section)
{
    // A cleared flag comes from the tree, which already collapsed the item.
    if (!section || !section->IsExpanded())
        return;
    if (HTREEITEM item = FindSectionItem(section.Get()))
        ApplyExpandState(*SectionsTree(), item, true);
}

void CKavDocument::OnPictureDescriptionChanged(CQVRefPtr<CKavSection> section, CQVRefPtr<CKavPicture> picture,
                                               bool rename)
{
    if (!frame_ || !section)
        return;
    // A position means something only in the pane of its own section, so the section is shown
    // before the picture is looked up and selected.
    ShowSectionItem(section);
    frame_->SelectPicture(section->IndexOfPicture(picture.Get()), rename);
}

void CKavDocument::OnPicturesChanging(CQVRefPtr<CKavSection>)
{
    if (frame_)
        frame_->EndNoteEdit();
}

void CKavDocument::OnPicturesRemoved(CQVRefPtr<CKavSection> section, const Positions& positions)
{
    if (!frame_ || !section)
        return;
    // Another section reloads the pane when the tree selects it.
    const bool wasCurrent = IsCurrent(section.Get());
    // The order matters: wasCurrent is taken before this call can change the current section, and
    // the selection is applied last, to the reloaded pictures.
    ShowSectionItem(section);
    if (wasCurrent)
        frame_->ShowSectionPictures(section);
    frame_->SelectPictures(positions);
}

void CKavDocument::OnPicturesInserted(CQVRefPtr<CKavSection> section, const Positions* positions, int count)
{
    if (!frame_ || !section)
        return;
    const bool wasCurrent = IsCurrent(section.Get());
    ShowSectionItem(section);
    // A section that was not current has its pictures loaded by the switch, the new ones included;
    // adding thumbnails again would show them twice.
    if (wasCurrent)
        frame_->LoadPictureThumbnails(positions, count);
    if (count > 0 && currentSection_) {
        const int total = static_cast<int>(currentSection_->GetPictures().size());
        Positions last;
        // A positive count selects the tail of the list: with 10 pictures and a count of 3,
        // positions 7, 8 and 9. A count above the total starts at 0. The given positions are used
        // only when this branch is not taken.
        for (int position = std::max(0, total - count); position < total; ++position)
            last.push_back(position);
        frame_->SelectPictures(last);
    } else if (positions) {
        frame_->SelectPictures(*positions);
    }
}

// Shared by rotation and grayscale, which alter how a thumbnail looks. OnPictureOptionsChanged
// redraws no thumbnails and only selects.
void CKavDocument::ShowChangedPictures(const CQVRefPtr<CKavSection>& section, const Positions& positions)
{
    CommitPendingEdits();
    if (!frame_ || !section)
        return;
    const bool wasCurrent = IsCurrent(section.Get());
    ShowSectionItem(section);
    if (wasCurrent)
        frame_->RefreshPictureThumbnails(positions);
    frame_->SelectPictures(positions);
}

void CKavDocument::OnPicturesRotated(CQVRefPtr<CKavSection> section, const Positions& positions)
{
    ShowChangedPictures(section, positions);
}

void CKavDocument::OnPicturesGrayscaleChanged(CQVRefPtr<CKavSection> section, const Positions& positions)
{
    ShowChangedPictures(section, positions);
}

void CKavDocument::OnPictureOptionsChanged(CQVRefPtr<CKavSection> section, const Positions& positions)
{
    CommitPendingEdits();
    if (!frame_ || !section)
        return;
    ShowSectionItem(section);
    frame_->SelectPictures(positions);
}

void CKavDocument::OnDefaultGrayscaleChanged()
{
    CommitPendingEdits();
    if (frame_ && currentSection_)
        frame_->RefreshDefaultGrayscalePictures();
}

// Commits the tree label and the picture title but leaves the note editor open, so that a change
// to the current section's note does not throw the user out of it.
void CKavDocument::EndTreeAndTitleEdits()
{
    if (!frame_)
        return;
    frame_->EndSectionLabelEdit(false);
    frame_->EndPictureTitleEdit(false);
}

void CKavDocument::OnNoteChanged(CQVRefPtr<CKavSection> section)
{
    if (!section)
        return;
    if (IsCurrent(section.Get())) {
        EndTreeAndTitleEdits();
        if (HTREEITEM item = FindSectionItem(section.Get()))
            SectionsTree()->EnsureVisible(item);
    } else {
        CommitPendingEdits();
        RevealAndSelect(section);
    }
}

void CKavDocument::OnNoteSelection(CQVRefPtr<CKavSection> section, int start, int end)
{
    if (IsCurrent(section.Get()))
        EndTreeAndTitleEdits();
    else
        CommitPendingEdits();
    // The range is only remembered here; the frame is not told to select it.
    SetNoteSelectionMemo(section, start, end);
}

void CKavDocument::OnRefreshViews()
{
    if (frame_)
        frame_->RefreshNoteText();
}

bool CKavDocument::GetPrinterPageSize(SIZE& size)
{
    PrinterPageSize standalone;
    IKavDocumentHost* host = KavGetDocumentHost();
    // Held by reference, so that a size filled in for an unknown one stays with the host. Without
    // a host the local value is filled and used instead, and the result is true either way. In
    // tenths of a millimetre, a width of 210 mm is 2100.
    PrinterPageSize& printer = host ? host->GetPrinterPageSize() : standalone;
    FillUnknownPrinterSize(printer);
    size.cx = printer.width;
    size.cy = printer.height;
    return true;
}
