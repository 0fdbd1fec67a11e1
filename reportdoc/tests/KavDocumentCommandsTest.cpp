// The report document's commands, sent through the class library's command
// routing as the frame sends a menu choice, over a real sections tree and
// recorded pictures pane and note window: each command's undo step and its
// update rule.

#include "DocumentCommandsFixture.h"
#include "TestPictures.h"

#include "base/images/ImageDecoding.h"
#include "base/richtext/FontSizes.h"
#include "base/images/ImageManager.h"
#include "base/win/ClipboardSession.h"
#include "classlib/AfxRes.h"
#include "document/model/Commands.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/model/TextNote.h"
#include "document/model/UndoHistory.h"
#include "base/win/PayloadFormats.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---- sections -------------------------------------------------------------------

TEST_F(DocumentCommands, SectionCommandsFollowTheirUpdateRules)
{
    // The order of these ids gives the columns of the strings below. For A, 11100011 reads: add,
    // add subsection and remove are on, left, right and up are off, down and rename are on.
    const UINT ids[] = {kIdAddSection, kIdAddSubsection, kIdRemoveSection, kIdMoveSectionLeft,
                        kIdMoveSectionRight, kIdMoveSectionUp, kIdMoveSectionDown, kIdRename};
    const struct {
        const wchar_t* current;  // null: no current section
        const char* enabled;     // per id above, 1 enabled
    } rows[] = {
        {L"Report", "11000001"},  // the root: no removal, no move
        {L"A", "11100011"},       // first child of the root: only down
        {L"A1", "11110011"},      // first child below the root: left and down
        {L"A2", "11111101"},      // last child: left, right, up
        {L"C", "11101101"},       // last child of the root: right and up
        {nullptr, "00000000"},
    };
    for (const auto& row : rows) {
        if (row.current)
            Select(row.current);
        else
            doc_->SetCurrentSection(nullptr);
        for (size_t i = 0; i < std::size(ids); ++i) {
            EXPECT_EQ(row.enabled[i] == '1', Update(ids[i]).enabled)
                << "command " << ids[i] << " with " << (row.current ? "a section" : "none") << " row "
                << (&row - rows);
        }
    }
    EXPECT_TRUE(Update(kIdExpandAll).enabled) << "the root has children";
    // The loop runs over a copy of the child list, because each removal changes the list of the
    // root itself. The counted pointers in the copy keep the sections alive meanwhile.
    for (const auto& child : std::vector<CQVRefPtr<CKavSection>>(doc_->GetRoot()->GetChildren()))
        doc_->GetCommander().RemoveSection(child);
    EXPECT_FALSE(Update(kIdExpandAll).enabled) << "nothing to expand";
}

// Each row sends one command, then undoes and redoes it once. A single undo has to bring back the
// whole original tree, which shows that the command left one step and not several.
TEST_F(DocumentCommands, EachSectionCommandIsOneNamedStepThatUndoRestoresAndRedoReapplies)
{
    // Tree() writes children in brackets after their parent, in sibling order, so one comparison
    // checks both nesting and position.
    const std::wstring original = L"Report [A [A1 A2] B C]";
    // Moving left puts a section right after its former parent: A2 lands between A and B. Moving
    // right makes it the last child of the sibling before it: B joins A1 and A2 under A.
    const struct {
        const wchar_t* current;
        UINT id;
        int32_t step;
        const wchar_t* after;
    } rows[] = {
        {L"A", kIdAddSection, kIdsAddSection, L"Report [A [A1 A2] New Section B C]"},
        // Nothing stands beside the root: its new section is its first child.
        {L"Report", kIdAddSection, kIdsAddSubsection, L"Report [New Section A [A1 A2] B C]"},
        {L"A", kIdAddSubsection, kIdsAddSubsection, L"Report [A [New Section A1 A2] B C]"},
        {L"B", kIdRemoveSection, kIdsRemoveSection, L"Report [A [A1 A2] C]"},
        {L"A2", kIdMoveSectionLeft, kIdsMoveSectionLeft, L"Report [A [A1] A2 B C]"},
        {L"B", kIdMoveSectionRight, kIdsMoveSectionRight, L"Report [A [A1 A2 B] C]"},
        {L"B", kIdMoveSectionUp, kIdsMoveSectionUp, L"Report [B A [A1 A2] C]"},
        {L"B", kIdMoveSectionDown, kIdsMoveSectionDown, L"Report [A [A1 A2] C B]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "command " << row.id);
        // Loading the file again gives every row the same starting tree, so the rows do not depend
        // on each other or on their order.
        ASSERT_TRUE(doc_->LoadFile(fixture_.c_str(), FALSE));
        // The flag is cleared so that the later check can only be met by the command itself.
        doc_->SetModifiedFlag(FALSE);
        Select(row.current);
        // The count is taken after loading and compared as a difference, so the test does not rely
        // on where it starts.
        const int before = Steps();
        ASSERT_TRUE(Send(row.id));
        EXPECT_EQ(row.after, Tree());
        EXPECT_EQ(before + 1, Steps());
        EXPECT_EQ(row.step, LastStepName());
        EXPECT_TRUE(doc_->IsModified());
        // Any label edit still open is ended here, ahead of the undo and redo. This runs for each
        // row, whether or not its command opens an edit.
        frame_.EndSectionLabelEdit(true);

        ItemState undo = Update(ID_EDIT_UNDO);
        std::wstring undoText;
        // The menu text is compared with the text the history builds, not with a fixed string, so
        // the wording may change without touching this test.
        History().GetUndoText(undoText);
        EXPECT_TRUE(undo.enabled);
        EXPECT_EQ(undoText, undo.text);
        ASSERT_TRUE(Send(ID_EDIT_UNDO));
        EXPECT_EQ(original, Tree());
        EXPECT_TRUE(Update(ID_EDIT_REDO).enabled);
        ASSERT_TRUE(Send(ID_EDIT_REDO));
        EXPECT_EQ(row.after, Tree());
        // With its single step reapplied, the history has nothing further to redo.
        EXPECT_FALSE(Update(ID_EDIT_REDO).enabled);
    }
}

// Expansion counts as a state of the display and not as an edit: the command must change both the
// model and the tree control, yet leave the step count and the modified flag alone.
TEST_F(DocumentCommands, ExpandAllSetsEveryFlagWithoutAnUndoStep)
{
    // The flag is set on the model directly, so the tree control knows nothing of it until the
    // reset below rebuilds the items from the sections.
    Find(L"A")->SetExpanded(false);
    doc_->OnSectionTreeReset(doc_->GetRoot());
    const int before = Steps();
    ASSERT_TRUE(Send(kIdExpandAll));
    EXPECT_TRUE(Find(L"A")->IsExpanded());
    EXPECT_TRUE(tree_.IsExpanded(doc_->FindSectionItem(Find(L"A").Get())));
    EXPECT_EQ(before, Steps());
    EXPECT_FALSE(doc_->IsModified());
}

TEST_F(DocumentCommands, TreeEventsRenameExpandAndChooseTemplates)
{
    // A1 lies below A, so collapsing A would hide the current section.
    Select(L"A1");
    HTREEITEM a = doc_->FindSectionItem(Find(L"A").Get());
    // A collapse above the current section selects the collapsed item.
    tree_.Expand(a, TVE_COLLAPSE);
    // The test calls the handler itself after each change of the control. The control only shows
    // the new state; the handler carries it to the section's flag and moves the selection where
    // needed.
    doc_->OnTreeItemExpanded(a, TVE_COLLAPSE);
    EXPECT_FALSE(Find(L"A")->IsExpanded());
    EXPECT_EQ(Find(L"A"), doc_->GetCurrentSection());
    // An unrelated collapse keeps the selection.
    Select(L"B");
    // A is still collapsed from the case above, so it has to be opened first to have something to
    // collapse.
    tree_.Expand(a, TVE_EXPAND);
    doc_->OnTreeItemExpanded(a, TVE_EXPAND);
    tree_.Expand(a, TVE_COLLAPSE);
    doc_->OnTreeItemExpanded(a, TVE_COLLAPSE);
    EXPECT_EQ(Find(L"B"), doc_->GetCurrentSection());
    EXPECT_EQ(0, Steps()) << "expanding records nothing";

    doc_->RenameSection(doc_->FindSectionItem(Find(L"B").Get()), L"Bee");
    EXPECT_EQ(L"Report [A [A1 A2] Bee C]", Tree());
    EXPECT_EQ(kIdsEditSectionName, LastStepName());
    // A null item names no section. The call must be ignored, which leaves the rename to Bee as
    // the only step.
    doc_->RenameSection(nullptr, L"nothing");
    EXPECT_EQ(1, Steps());
    // Return on an unchanged label is no step and changes nothing.
    doc_->SetModifiedFlag(FALSE);
    doc_->RenameSection(doc_->FindSectionItem(Find(L"Bee").Get()), L"Bee");
    EXPECT_EQ(1, Steps());
    EXPECT_FALSE(doc_->IsModified());

    // The toggle works on the current section, which is still the one just renamed. It adds the
    // second step, the last one this test expects.
    doc_->ToggleSectionUseTemplate();
    EXPECT_TRUE(Find(L"Bee")->GetUseOwnTemplate());
    EXPECT_EQ(kIdsSetUseTemplate, LastStepName());
    // No page template is installed: any index is outside the list.
    doc_->SetModifiedFlag(FALSE);
    doc_->SetSectionTemplate(0);
    doc_->SetSectionTemplate(-1);
    EXPECT_EQ(2, Steps());
    EXPECT_FALSE(doc_->IsModified());
}

// The return value says whether the key was used. Keys go first to the sections, then, once the
// focus is moved, to the pictures pane, where the view mode and the current picture decide.
TEST_F(DocumentCommands, KeysAddSectionsDeleteAndMoveThroughThePreview)
{
    Select(L"A");
    EXPECT_TRUE(doc_->HandleKeyDown({VK_RETURN, false, false, false}));
    // The label edit is ended before the next section is selected, so that each key starts from a
    // settled tree.
    frame_.EndSectionLabelEdit(true);
    EXPECT_EQ(L"Report [A [A1 A2] New Section B C]", Tree());
    Select(L"B");
    // The first flag after the key is what differs from the earlier Return: without it the new
    // section becomes a sibling after the current one, with it a child.
    EXPECT_TRUE(doc_->HandleKeyDown({VK_RETURN, true, false, false}));
    frame_.EndSectionLabelEdit(true);
    EXPECT_EQ(L"Report [A [A1 A2] New Section B [New Section] C]", Tree());
    Select(L"C");
    EXPECT_TRUE(doc_->HandleKeyDown({VK_DELETE, false, false, false}));
    EXPECT_EQ(L"Report [A [A1 A2] New Section B [New Section]]", Tree());
    Select(L"Report");
    EXPECT_FALSE(doc_->HandleKeyDown({VK_BACK, false, false, false})) << "the root stays";
    EXPECT_FALSE(doc_->HandleKeyDown({'X', false, false, false}));

    PicturesInB();
    frame_.focus = kFocusPicturesPane;
    EXPECT_TRUE(doc_->HandleKeyDown({VK_RETURN, false, false, false}));
    // B has three pictures, 0 to 2. With thumbnails shown the keys are left unused. In the
    // preview, picture 1 can go both ways, picture 0 not back, picture 2 not forward, and with no
    // current picture nothing moves.
    const struct {
        bool thumbnails;
        int32_t current;
        UINT key;
        const wchar_t* call;  // null: the key is not used
    } rows[] = {
        {true, 1, VK_HOME, nullptr},  {true, 1, VK_END, nullptr},     {false, 1, VK_HOME, L"first"},
        {false, 1, VK_PRIOR, L"previous"}, {false, 1, VK_LEFT, L"previous"}, {false, 1, VK_UP, L"previous"},
        {false, 1, VK_NEXT, L"next"}, {false, 1, VK_RIGHT, L"next"},  {false, 1, VK_DOWN, L"next"},
        {false, 1, VK_END, L"last"},  {false, 0, VK_HOME, nullptr},   {false, 0, VK_UP, nullptr},
        {false, 2, VK_END, nullptr},  {false, 2, VK_DOWN, nullptr},   {false, -1, VK_DOWN, nullptr},
    };
    for (const auto& row : rows) {
        frame_.pictures.thumbnails = row.thumbnails;
        frame_.pictures.current = row.current;
        // The recorded calls are cleared for each row, so the comparison finds exactly the one
        // call of this key, or none.
        frame_.pictures.calls.clear();
        EXPECT_EQ(row.call != nullptr, doc_->HandleKeyDown({row.key, false, false, false})) << "row " << (&row - rows);
        EXPECT_EQ(row.call ? std::vector<std::wstring>{row.call} : std::vector<std::wstring>{},
                  frame_.pictures.calls)
            << "row " << (&row - rows);
    }
}

// ---- pictures -------------------------------------------------------------------

TEST_F(DocumentCommands, PictureCommandsFollowTheCurrentPictureAndTheViewMode)
{
    PicturesInB();
    const UINT pictureIds[] = {kIdRemoveImage, kIdRotateImageLeft, kIdRotateImageRight, kIdToggleShowInReport,
                               kIdToggleNewPage, kIdToggleUseDescription, kIdToggleUseDescriptionDefault,
                               kIdToggleGrayscale, kIdToggleGrayscaleDefault};
    // No picture is current at this point, so all commands that work on a picture must be off.
    // Adding one needs just a section and stays on.
    for (UINT id : pictureIds)
        EXPECT_FALSE(Update(id).enabled) << id << " without a current picture";
    EXPECT_TRUE(Update(kIdAddImage).enabled);
    frame_.pictures.current = 0;
    for (UINT id : pictureIds)
        EXPECT_TRUE(Update(id).enabled) << id;

    // The four characters follow the order of goIds. Picture 0 of three gives 0011: nothing before
    // it, but a next and a last one. With thumbnails shown all four are off even for a picture in
    // the middle.
    const struct {
        bool thumbnails;
        int32_t current;
        const char* enabled;  // first, previous, next, last
    } views[] = {
        {true, 1, "0000"}, {false, 0, "0011"}, {false, 1, "1111"}, {false, 2, "1100"}, {false, -1, "0000"},
    };
    const UINT goIds[] = {kIdGoToFirstImage, kIdGoToPreviousImage, kIdGoToNextImage, kIdGoToLastImage};
    for (const auto& view : views) {
        frame_.pictures.thumbnails = view.thumbnails;
        frame_.pictures.current = view.current;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(view.enabled[i] == '1', Update(goIds[i]).enabled) << "view " << (&view - views) << " id " << i;
        // The two view commands act as a pair of which exactly one is checked, following the mode
        // of the pane.
        EXPECT_EQ(view.thumbnails ? 0 : 1, Update(kIdPreviewImage).check);
        EXPECT_EQ(view.thumbnails ? 1 : 0, Update(kIdThumbnails).check);
    }
    frame_.pictures.calls.clear();
    Send(kIdPreviewImage);
    Send(kIdThumbnails);
    // The last row above left no current picture, a state in which this command is disabled.
    // Sending the id still reaches the pane, as the test expects: the update rule governs the
    // menu, not the handler.
    Send(kIdGoToLastImage);
    EXPECT_EQ((std::vector<std::wstring>{L"preview", L"thumbnails", L"last"}), frame_.pictures.calls);

    // Select All: the thumbnails with pictures, or a note with text.
    frame_.pictures.thumbnails = true;
    EXPECT_TRUE(Update(ID_EDIT_SELECT_ALL).enabled);
    frame_.pictures.thumbnails = false;
    EXPECT_FALSE(Update(ID_EDIT_SELECT_ALL).enabled);
    // The mode is still the preview. With the focus on the note, its text alone now decides: off
    // while empty, on once it holds something.
    frame_.focus = kFocusNoteWindow;
    EXPECT_FALSE(Update(ID_EDIT_SELECT_ALL).enabled) << "an empty note";
    SetNote(L"text");
    EXPECT_TRUE(Update(ID_EDIT_SELECT_ALL).enabled);
    Send(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(std::vector<std::wstring>{L"select all"}, frame_.note.calls);
}

// The toggle reads the current picture, turns its value round and gives the result to all selected
// pictures, even those that already differed from it. Undo then has to restore mixed values, not
// one common value.
TEST_F(DocumentCommands, TogglesGiveEverySelectedPictureTheOppositeOfTheCurrentOne)
{
    using Getter = int32_t (*)(const CKavPicture&, const CKavDocProperties&);
    // Use of description and grayscale take three values: 0 is off, 1 is on, 2 follows the
    // document's default. A row's getter returns either the effective value or whether the setting
    // is 2.
    const struct {
        UINT id;
        const char* name;
        std::vector<int32_t> settings;  // of the three pictures before
        int32_t current;
        Getter get;  // the value the toggle sets, as the pictures then hold it
        int32_t expected;
    } rows[] = {
        {kIdToggleShowInReport, "show", {1, 0, 0}, 0,
         [](const CKavPicture& p, const CKavDocProperties&) { return int32_t(p.GetShow()); }, 0},
        {kIdToggleShowInReport, "show from a hidden one", {1, 0, 0}, 1,
         [](const CKavPicture& p, const CKavDocProperties&) { return int32_t(p.GetShow()); }, 1},
        {kIdToggleNewPage, "new page", {0, 1, 1}, 0,
         [](const CKavPicture& p, const CKavDocProperties&) { return int32_t(p.GetNewPage()); }, 1},
        {kIdToggleUseDescription, "description", {2, 0, 1}, 0,
         [](const CKavPicture& p, const CKavDocProperties& d) {
             // The value is resolved with the document's default. The current picture holds 2, the
             // default is on, so the description counts as used and the toggle turns it off for
             // all three pictures.
             return int32_t(p.IsDescriptionUsed(d.GetUseDescriptions()));
         },
         0},
        {kIdToggleUseDescriptionDefault, "description by default", {1, 2, 0}, 0,
         [](const CKavPicture& p, const CKavDocProperties&) { return int32_t(p.GetUseDescription() == 2); }, 1},
        {kIdToggleGrayscale, "grayscale", {2, 1, 0}, 0,
         [](const CKavPicture& p, const CKavDocProperties& d) { return int32_t(p.IsGrayscale(d.GetGrayscale())); },
         0},
        {kIdToggleGrayscaleDefault, "grayscale by default", {2, 1, 2}, 0,
         [](const CKavPicture& p, const CKavDocProperties&) { return int32_t(p.GetGrayscale() == 2); }, 0},
    };
    CQVRefPtr<CKavSection> b = PicturesInB();
    // Both defaults are switched on so that a setting of 2 resolves to on. With them off, the rows
    // starting from 2 would toggle the other way.
    doc_->GetProperties().SetUseDescriptions(true);
    doc_->GetProperties().SetGrayscale(true);
    frame_.pictures.selected = {0, 1, 2};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The raw number goes into all four settings, with any nonzero value counting as on for
        // the two plain ones. Only the setting read by the row's getter is checked, so the others
        // do no harm.
        for (size_t i = 0; i < 3; ++i) {
            CKavPicture& picture = *b->GetPictures()[i];
            const int32_t value = row.settings[i];
            picture.SetShow(value != 0);
            picture.SetNewPage(value != 0);
            picture.SetUseDescription(value);
            picture.SetGrayscale(value);
        }
        frame_.pictures.current = row.current;
        // The state is read before the command runs, as the check mark has to show the current
        // picture's value and not the one about to be set.
        const int32_t currentBefore = row.get(*b->GetPictures()[size_t(row.current)], doc_->GetProperties());
        EXPECT_EQ(currentBefore ? 1 : 0, Update(row.id).check) << "checked by the current picture";
        // The values are kept for each picture, since the command makes them all equal and a
        // single remembered value could not show a faulty undo.
        std::vector<int32_t> before;
        for (const auto& picture : b->GetPictures())
            before.push_back(row.get(*picture, doc_->GetProperties()));
        const int steps = Steps();
        ASSERT_TRUE(Send(row.id));
        EXPECT_EQ(steps + 1, Steps());
        for (const auto& picture : b->GetPictures())
            EXPECT_EQ(row.expected, row.get(*picture, doc_->GetProperties()));
        Send(ID_EDIT_UNDO);
        std::vector<int32_t> undone;
        for (const auto& picture : b->GetPictures())
            undone.push_back(row.get(*picture, doc_->GetProperties()));
        EXPECT_EQ(before, undone) << "undo gives each picture its own value back";
    }
}

// Every setting of the section's pictures, in order, as one text.
std::wstring PictureSettings(const CKavSection& section)
{
    // Each picture becomes its description, angle and four digits for show, new page, description
    // and grayscale. A picture p1 turned by 90 with settings 1, 0, 2 and 2 reads p1:90,1022. A
    // removed picture is simply absent from the text.
    std::wstring text;
    for (const auto& picture : section.GetPictures()) {
        text += picture->GetDescription() + L":" + std::to_wstring(picture->GetAngle()) + L"," +
                std::to_wstring(picture->GetShow()) + std::to_wstring(picture->GetNewPage()) +
                std::to_wstring(picture->GetUseDescription()) + std::to_wstring(picture->GetGrayscale()) + L" ";
    }
    return text;
}

TEST_F(DocumentCommands, EachPictureCommandIsOneNamedStepThatUndoRestoresAndRedoReapplies)
{
    // The rows share the same pictures, and each ends with its command redone, so the next one
    // starts from that state. Removal stands last because it takes away the pictures the others
    // need.
    const struct {
        UINT id;
        int32_t step;
    } rows[] = {
        {kIdRotateImageLeft, kIdsRotateImagesLeft},
        {kIdRotateImageRight, kIdsRotateImagesRight},
        {kIdToggleShowInReport, kIdsShowImagesInReport},
        {kIdToggleNewPage, kIdsTurnImagesToNewPage},
        {kIdToggleUseDescription, kIdsInsertImageDescriptions},
        {kIdToggleUseDescriptionDefault, kIdsInsertImageDescriptions},
        {kIdToggleGrayscale, kIdsConvertImagesToGrayscale},
        {kIdToggleGrayscaleDefault, kIdsConvertImagesToGrayscale},
        {kIdRemoveImage, kIdsRemoveImages},
    };
    CQVRefPtr<CKavSection> b = PicturesInB();
    frame_.pictures.current = 1;
    // Two of the three pictures are selected and the current one is among them, so a command has
    // to act on more than the current picture.
    frame_.pictures.selected = {0, 1};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "command " << row.id);
        doc_->SetModifiedFlag(FALSE);
        const int steps = Steps();
        const std::wstring before = PictureSettings(*b);
        ASSERT_TRUE(Send(row.id));
        const std::wstring after = PictureSettings(*b);
        // Without this check a command that did nothing would pass the undo and redo comparisons
        // below.
        EXPECT_NE(before, after);
        EXPECT_EQ(steps + 1, Steps());
        EXPECT_EQ(row.step, LastStepName());
        EXPECT_TRUE(doc_->IsModified());
        ASSERT_TRUE(Send(ID_EDIT_UNDO));
        EXPECT_EQ(before, PictureSettings(*b)) << "undo";
        ASSERT_TRUE(Send(ID_EDIT_REDO));
        EXPECT_EQ(after, PictureSettings(*b)) << "redo";
    }
}

TEST_F(DocumentCommands, PictureEditsAreNamedStepsOnTheSelectedPictures)
{
    CQVRefPtr<CKavSection> b = PicturesInB();
    frame_.pictures.current = 1;
    // Picture 0 is left out of the selection on purpose, so its angle must stay at 0 while the
    // other two turn.
    frame_.pictures.selected = {1, 2};
    ASSERT_TRUE(Send(kIdRotateImageRight));
    EXPECT_EQ(kIdsRotateImagesRight, LastStepName());
    EXPECT_EQ(0, b->GetPictures()[0]->GetAngle());
    EXPECT_EQ(90, b->GetPictures()[1]->GetAngle());
    ASSERT_TRUE(Send(kIdRotateImageLeft));
    EXPECT_EQ(kIdsRotateImagesLeft, LastStepName());
    // Picture 2 was turned right to 90 and then left again, which brings it back to 0.
    EXPECT_EQ(0, b->GetPictures()[2]->GetAngle());

    // The picture is named by its index, so the edit reaches picture 0 although it is not
    // selected. Setting the same text once more returns false, as there is nothing to change.
    EXPECT_TRUE(doc_->SetPictureDescription(0, L"renamed"));
    EXPECT_EQ(kIdsEditImageDescription, LastStepName());
    EXPECT_FALSE(doc_->SetPictureDescription(0, L"renamed")) << "unchanged";

    // A target of -1 means the end of the list: the picture at index 0 is found at index 2
    // afterwards.
    doc_->ReorderPictures({0}, -1);
    EXPECT_EQ(kIdsMoveImages, LastStepName());
    EXPECT_EQ(L"renamed", b->GetPictures()[2]->GetDescription());

    ASSERT_TRUE(Send(kIdRemoveImage));
    EXPECT_EQ(kIdsRemoveImages, LastStepName());
    // Three pictures less the two selected ones leaves one, and a single undo brings both back.
    EXPECT_EQ(1u, b->GetPictures().size());
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(3u, b->GetPictures().size());

    // The image dialog cancelled: nothing changes.
    doc_->SetModifiedFlag(FALSE);
    const int steps = Steps();
    // The host's list of browsed files is empty, which it reports as a cancelled dialog. The
    // command still counts as handled, so Send succeeds while the step count and the flag stay as
    // they were.
    ASSERT_TRUE(Send(kIdAddImage));
    EXPECT_EQ(std::vector<std::wstring>{L"browse"}, paper_.calls);
    EXPECT_EQ(steps, Steps());
    EXPECT_FALSE(doc_->IsModified());
}

// ---- text of the note -----------------------------------------------------------

TEST_F(DocumentCommands, BoldIsOneStepOnTheWholeNoteOrTheSelection)
{
    Select(L"A");
    SetNote(L"Hello world");
    CKavTextNote& note = *Find(L"A")->GetNote();
    uint32_t mask = 0;
    ASSERT_TRUE(Send(kIdBold));
    EXPECT_EQ(kIdsChangeTextNoteProperties, LastStepName());
    // The range ends before its second number, so 0 to 11 covers all of the eleven characters. The
    // bold bit has to be set both in the format and in the mask returned with it.
    EXPECT_TRUE(note.GetCharFormatOfRange(0, 11, mask).style & kTextBold);
    EXPECT_TRUE(mask & kTextBold);
    EXPECT_EQ(1, Update(kIdBold).check);
    EXPECT_TRUE(doc_->IsModified());
    Send(ID_EDIT_UNDO);
    EXPECT_FALSE(note.GetCharFormatOfRange(0, 11, mask).style & kTextBold);

    // In editing mode only the selection changes, and the step ends with it.
    frame_.note.editing = true;
    // The selection 0 to 5 is the word Hello. The check after the command looks at 6 to 11, the
    // word world, leaving out the space between them.
    frame_.note.selStart = 0;
    frame_.note.selEnd = 5;
    ASSERT_TRUE(Send(kIdItalic));
    EXPECT_TRUE(note.GetCharFormatOfRange(0, 5, mask).style & kTextItalic);
    EXPECT_FALSE(note.GetCharFormatOfRange(6, 11, mask).style & kTextItalic);
    KavUndoGroup* step = History().GetGroup(History().GetCurrentIndex());
    // This has to stop the test when it fails, since the next check indexes the last command of
    // the step. There must be at least the format change and, after it, the selection.
    ASSERT_GE(step->GetCount(), 2);
    EXPECT_EQ(KavCommandKind::TextSelection, step->GetCommand(step->GetCount() - 1)->GetKind());
    EXPECT_EQ(std::vector<std::wstring>{L"invalidate"}, frame_.note.calls);

    // A change of nothing is no step and leaves the document as it was.
    Select(L"B");
    frame_.note.editing = false;
    doc_->SetModifiedFlag(FALSE);
    const int steps = Steps();
    ASSERT_TRUE(Send(kIdUnderline));
    EXPECT_EQ(steps, Steps());
    EXPECT_FALSE(doc_->IsModified());
}

TEST_F(DocumentCommands, AlignmentAndSizeCommandsChangeTheNoteAsOneStepEach)
{
    Select(L"A");
    // The carriage return parts the text into two paragraphs. The alignment is later read over the
    // whole length, so both have to take it.
    SetNote(L"one\rtwo");
    CKavTextNote& note = *Find(L"A")->GetNote();
    uint32_t mask = 0;
    // Left stands last so that each row changes what the row before it set. A row repeating the
    // alignment already in force would be a change of nothing and spoil the step count.
    const struct {
        UINT id;
        uint8_t alignment;
    } aligns[] = {{kIdAlignCentre, kAlignCentre}, {kIdAlignRight, kAlignRight}, {kIdAlignLeft, kAlignLeft}};
    for (const auto& row : aligns) {
        ASSERT_TRUE(Send(row.id));
        EXPECT_EQ(row.alignment, note.GetParaFormatOfRange(0, note.GetLength(), mask).alignment);
        EXPECT_EQ(1, Update(row.id).check);
        for (const auto& other : aligns) {
            if (other.id != row.id) {
                EXPECT_EQ(0, Update(other.id).check);
            }
        }
    }
    // The starting size is read and not assumed. One increase must give the size that
    // GetNextFontSize names, and one decrease must lead back to the start.
    const int size = note.GetCharFormatOfRange(0, 1, mask).size;
    ASSERT_TRUE(Send(kIdIncreaseFontSize));
    EXPECT_EQ(GetNextFontSize(size), note.GetCharFormatOfRange(0, 1, mask).size);
    ASSERT_TRUE(Send(kIdDecreaseFontSize));
    EXPECT_EQ(size, note.GetCharFormatOfRange(0, 1, mask).size);
    // Three alignments and two size changes make five steps, at indices 0 to 4, all under the same
    // name.
    EXPECT_EQ(5, Steps());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kIdsChangeTextNoteProperties, History().GetGroup(i)->GetName());
}

// The sheet hands back a full set of values with a flag for each. The command must go by the
// flags, so a value that differs without its flag has no effect.
TEST_F(DocumentCommands, TextPropertiesApplyOnlyTheFieldsTheSheetChanged)
{
    Select(L"A");
    SetNote(L"Hello");
    CKavTextNote& note = *Find(L"A")->GetNote();
    // Cancel changes nothing.
    ASSERT_TRUE(Send(kIdTextProperties));
    EXPECT_EQ(std::vector<std::wstring>{L"text properties"}, paper_.calls);
    // The host copies the fields before it answers, so even a cancelled sheet shows what the
    // command filled in from the note.
    EXPECT_EQ(10, paper_.shownText.size);
    EXPECT_FALSE(paper_.shownText.bold);
    EXPECT_EQ(0, Steps());

    // The answer starts as a copy of the shown fields, so everything not set below keeps the value
    // and the flag the command passed in.
    KavTextProperties answer = paper_.shownText;
    answer.bold = true;
    answer.boldChanged = true;
    answer.italic = true;  // not reported as changed: stays as it was
    answer.size = 14;
    answer.sizeChanged = true;
    answer.faceName = L"Courier New";
    answer.faceChanged = true;
    answer.alignment = kAlignRight;
    answer.alignmentChanged = true;
    paper_.answerText = std::make_unique<KavTextProperties>(answer);
    ASSERT_TRUE(Send(kIdTextProperties));
    uint32_t mask = 0;
    const TextCharFormat& format = note.GetCharFormatOfRange(0, 5, mask);
    // The style is compared as a whole and not by its bold bit, which also proves that italic was
    // not applied.
    EXPECT_EQ(kTextBold, format.style);
    EXPECT_EQ(14, format.size);
    // The character format holds a number for the font, and the name is looked up in the
    // document's font table. The new face therefore has to be entered there as well.
    EXPECT_EQ(L"Courier New", doc_->GetProperties().GetFontTable().GetName(format.font));
    EXPECT_EQ(kAlignRight, note.GetParaFormatOfRange(0, 5, mask).alignment);
    // Bold, size, face and alignment touch both characters and paragraphs, yet one undo step must
    // cover them all.
    EXPECT_EQ(1, Steps());
    EXPECT_EQ(kIdsChangeTextNoteProperties, LastStepName());
}

// ---- undo, sheets and printer ---------------------------------------------------

TEST_F(DocumentCommands, UndoAndRedoFollowTheHistoryAndThePanesEditors)
{
    // Nothing has been done yet, so neither command has a step to work on.
    EXPECT_FALSE(Update(ID_EDIT_UNDO).enabled);
    EXPECT_FALSE(Update(ID_EDIT_REDO).enabled);
    Select(L"B");
    Send(kIdRemoveSection);
    EXPECT_TRUE(Update(ID_EDIT_UNDO).enabled);
    Send(ID_EDIT_UNDO);
    ItemState redo = Update(ID_EDIT_REDO);
    std::wstring redoText;
    History().GetRedoText(redoText);
    EXPECT_TRUE(redo.enabled);
    EXPECT_EQ(redoText, redo.text);
    // A title typed in the pictures pane would be lost by the redo.
    frame_.pictures.editingTitle = true;
    frame_.pictures.titleModified = true;
    EXPECT_FALSE(Update(ID_EDIT_REDO).enabled);
    // The editor is still open here, only without changes. An open editor alone does not hold the
    // redo back; a modified title does.
    frame_.pictures.titleModified = false;
    EXPECT_TRUE(Update(ID_EDIT_REDO).enabled);
    // Undo and Redo commit the title being typed first.
    Send(ID_EDIT_REDO);
    EXPECT_FALSE(frame_.pictures.editingTitle);
    EXPECT_EQ(L"Report [A [A1 A2] C]", Tree());
}

TEST_F(DocumentCommands, PropertySheetsOpenOnTheirPages)
{
    Send(kIdDocumentProperties);
    Send(kIdWatermarkProperties);
    Send(kIdReportProperties);
    // The host writes the page number into each recorded call, so one comparison checks the page
    // of each sheet and the order in which they were opened.
    EXPECT_EQ((std::vector<std::wstring>{L"properties -1", L"properties 2", L"properties 3"}), paper_.calls);
    EXPECT_TRUE(Update(kIdReportProperties).enabled);
}

// Print Setup turning the page marks the document modified, so that closing asks.
TEST_F(DocumentCommands, PrintSetupThatTurnsThePageMarksTheDocumentModified)
{
    // No printer's mode under test: the printer counts as portrait.
    const int32_t printer = kOrientationPortrait;
    CKavDocProperties& properties = doc_->GetProperties();
    // Both orientations start out different from the printer's, so the checks below hold only if
    // the command brings both of them over.
    properties.SetOrientation(kOrientationLandscape);
    properties.SetPrintOrientation(kOrientationLandscape);
    // The dialog here merely records its call and alters nothing. The new orientation comes from
    // what the command does around it.
    ASSERT_TRUE(Send(ID_FILE_PRINT_SETUP));
    EXPECT_EQ(std::vector<std::wstring>{L"print setup"}, paper_.calls);
    EXPECT_EQ(printer, properties.GetOrientation());
    EXPECT_EQ(printer, properties.GetPrintOrientation());
    EXPECT_TRUE(doc_->IsModified());

    // The document already matches the printer after the first run, so a second one finds nothing
    // to change and the cleared flag must stay clear.
    doc_->SetModifiedFlag(FALSE);
    ASSERT_TRUE(Send(ID_FILE_PRINT_SETUP));
    EXPECT_FALSE(doc_->IsModified()) << "the same orientation again";
}

// ---- delete -----------------------------------------------------------------

TEST_F(DocumentCommands, DeleteSelectedActsOnTheFocusedPane)
{
    CQVRefPtr<CKavSection> b = PicturesInB();
    // Pictures pane: the title editor first, else the selected pictures.
    frame_.focus = kFocusPicturesPane;
    frame_.pictures.current = 0;
    // Two pictures are selected while a title is being edited. The first Delete belongs to the
    // editor, so all three pictures remain; the second, with the editor closed, removes the two
    // and leaves one.
    frame_.pictures.selected = {0, 2};
    frame_.pictures.editingTitle = true;
    EXPECT_TRUE(Update(kIdDeleteSelected).enabled);
    Send(kIdDeleteSelected);
    EXPECT_EQ(std::vector<std::wstring>{L"title delete"}, frame_.pictures.calls);
    EXPECT_EQ(3u, b->GetPictures().size());
    frame_.pictures.editingTitle = false;
    Send(kIdDeleteSelected);
    EXPECT_EQ(1u, b->GetPictures().size());
    EXPECT_EQ(kIdsRemoveImages, LastStepName());
    // Without a current picture the command is off, although the pane still has the focus and the
    // section still has a picture.
    frame_.pictures.current = -1;
    EXPECT_FALSE(Update(kIdDeleteSelected).enabled);

    // Note window: its selection only.
    frame_.focus = kFocusNoteWindow;
    EXPECT_FALSE(Update(kIdDeleteSelected).enabled) << "no selection";
    // The note needs an active editor and a selection that is not empty, so both are set before
    // the command is expected to be on.
    frame_.note.editing = true;
    frame_.note.selEnd = 1;
    EXPECT_TRUE(Update(kIdDeleteSelected).enabled);
    Send(kIdDeleteSelected);
    EXPECT_EQ(std::vector<std::wstring>{L"delete"}, frame_.note.calls);
    // Deleting in the note must not reach the sections: the current section B is still in the
    // tree.
    EXPECT_EQ(L"Report [A [A1 A2] B C]", Tree());

    // Sections tree: the current section, never the root.
    frame_.focus = kFocusSectionsTree;
    Select(L"C");
    EXPECT_TRUE(Update(kIdDeleteSelected).enabled);
    Send(kIdDeleteSelected);
    EXPECT_EQ(L"Report [A [A1 A2] B]", Tree());
    EXPECT_EQ(kIdsRemoveSection, LastStepName());
    Select(L"Report");
    EXPECT_FALSE(Update(kIdDeleteSelected).enabled);
}

// ---- clipboard --------------------------------------------------------------

// Holds the clipboard open from another thread, as another program would.
class ClipboardHolder {
public:
    // The constructor returns only when the thread has reported its attempt, so a test can ask
    // Holds() at once and be sure the clipboard is taken, or that it could not be.
    ClipboardHolder()
    {
        // Under a window of its own: openers of the same window share the clipboard.
        thread_ = std::thread([this] {
            // A message-only window is neither shown nor listed among the top-level windows, but
            // it is enough to open the clipboard under a window of its own.
            HWND window = ::CreateWindowW(L"STATIC", L"holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            const bool opened = window && ::OpenClipboard(window) != FALSE;
            opened_ = opened ? 1 : -1;
            // The thread stays here as long as the clipboard is to be held. Closing and destroying
            // also happen on this thread, because a window can be destroyed only by the thread
            // that made it.
            while (!release_)
                ::Sleep(5);
            if (opened)
                ::CloseClipboard();
            if (window)
                ::DestroyWindow(window);
        });
        // Success and failure both store a nonzero value, so this wait ends in either case.
        while (opened_ == 0)
            ::Sleep(1);
    }
    ~ClipboardHolder()
    {
        // The flag must be set before joining. The other way round, the thread would go on looping
        // and the join would not return.
        release_ = true;
        thread_.join();
    }
    bool Holds() const { return opened_ == 1; }

private:
    // The value is 0 while the thread is still trying, 1 when it holds the clipboard and -1 when
    // opening failed. It is atomic because the thread writes it while the constructor polls it.
    std::atomic<int> opened_{0};
    std::atomic<bool> release_{false};
    std::thread thread_;
};

// With empty set to false the text is added beside the formats already there. That lets a test
// offer a copied section and a text at the same time. False is returned when the clipboard cannot
// be opened.
bool PutText(const std::wstring& text, bool empty)
{
    ClipboardSession clipboard;
    if (!clipboard.Open())
        return false;
    if (empty)
        clipboard.Empty();
    return clipboard.SetUnicodeText(text);
}

TEST_F(DocumentCommands, ClipboardPasteTakesTheSectionBeforeTheText)
{
    Select(L"A");
    ASSERT_TRUE(Send(ID_EDIT_COPY));
    // The clipboard is not emptied, so the copied section A and this text are both on offer. If
    // the text won, a section titled with it would appear in the tree.
    ASSERT_TRUE(PutText(L"a text section", false));
    Select(L"C");
    ASSERT_TRUE(Update(ID_EDIT_PASTE).enabled);
    ASSERT_TRUE(Send(ID_EDIT_PASTE));
    // The section comes with its children and lands beside the current section, after C. The
    // original A is untouched, as it was only copied.
    EXPECT_EQ(L"Report [A [A1 A2] B C A [A1 A2]]", Tree());
    EXPECT_EQ(kIdsAddSection, LastStepName());
    EXPECT_TRUE(doc_->IsModified());
    Select(L"B");
    ASSERT_TRUE(Send(kIdPasteAsSubsection));
    EXPECT_EQ(L"Report [A [A1 A2] B [A [A1 A2]] C A [A1 A2]]", Tree());
    EXPECT_EQ(kIdsAddSubsection, LastStepName());
}

TEST_F(DocumentCommands, ClipboardTextBecomesASectionTitle)
{
    // The spaces in front and the line end behind are there to be trimmed: the title must come out
    // as Plain line.
    ASSERT_TRUE(PutText(L"  Plain line\r\n", true));
    Select(L"A");
    ASSERT_TRUE(Send(ID_EDIT_PASTE));
    EXPECT_EQ(L"Report [A [A1 A2] Plain line B C]", Tree());
    ASSERT_TRUE(Send(kIdPasteAsSubsection));
    EXPECT_EQ(L"Report [A [A1 A2] Plain line [Plain line] B C]", Tree()) << "the pasted section became current";

    // Paste As Subsection marks the document modified even with nothing usable.
    ClipboardSession clipboard;
    ASSERT_TRUE(clipboard.Open());
    clipboard.Empty();
    // The session is closed by hand because the variable stays in scope, while the commands below
    // have to open the clipboard themselves.
    clipboard.Close();
    doc_->SetModifiedFlag(FALSE);
    const int steps = Steps();
    EXPECT_FALSE(Update(kIdPasteAsSubsection).enabled);
    // The command is sent although its update rule has just disabled it, which lets its handler
    // run with an empty clipboard.
    Send(kIdPasteAsSubsection);
    EXPECT_EQ(steps, Steps());
    EXPECT_TRUE(doc_->IsModified());
}

// Copy leaves the tree alone, so the root may be copied. Cut also removes the section, which the
// root does not allow, so it is on only for a section below it.
TEST_F(DocumentCommands, ClipboardCopyOfTheRootCarriesTheWholeTreeButCutIsDisabled)
{
    Select(L"Report");
    EXPECT_TRUE(Update(ID_EDIT_COPY).enabled);
    EXPECT_FALSE(Update(ID_EDIT_CUT).enabled);
    Select(L"B");
    EXPECT_TRUE(Update(ID_EDIT_CUT).enabled);
    ASSERT_TRUE(Send(ID_EDIT_CUT));
    EXPECT_EQ(L"Report [A [A1 A2] C]", Tree());
    Select(L"A1");
    // A1 is current, so the cut section comes back as its next sibling, between A1 and A2, and not
    // in its old place.
    ASSERT_TRUE(Send(ID_EDIT_PASTE));
    EXPECT_EQ(L"Report [A [A1 B A2] C]", Tree());
}

TEST_F(DocumentCommands, ClipboardCutRemovesPicturesOnlyWhenTheClipboardWasSet)
{
    CQVRefPtr<CKavSection> b = PicturesInB();
    frame_.focus = kFocusPicturesPane;
    frame_.pictures.current = 1;
    frame_.pictures.selected = {1};
    {
        // The holder lives only in this block. Its destructor lets the clipboard go and waits for
        // the thread, so the clipboard is free again after the closing brace.
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Holds());
        const int steps = Steps();
        // The result is not checked, as what counts is that the pictures and the history stay the
        // same. Removing them now would lose a picture that was never stored.
        Send(ID_EDIT_CUT);
        EXPECT_EQ(3u, b->GetPictures().size()) << "the clipboard was not set";
        EXPECT_EQ(steps, Steps());
    }
    {
        // The probe has a block of its own as well, so that it does not keep the clipboard open
        // when the cut below needs it.
        ClipboardSession probe;
        ASSERT_TRUE(probe.Open()) << "the other thread let the clipboard go";
    }
    ASSERT_TRUE(Send(ID_EDIT_CUT));
    EXPECT_EQ(2u, b->GetPictures().size());
    EXPECT_EQ(kIdsRemoveImages, LastStepName());
    EXPECT_TRUE(::IsClipboardFormatAvailable(GetPicturesClipboardFormat()));

    // Paste appends the cut picture again as one step.
    frame_.pictures.current = -1;
    ASSERT_TRUE(Send(ID_EDIT_PASTE));
    ASSERT_EQ(3u, b->GetPictures().size());
    // Cutting the middle picture left two, and pasting adds it behind them. It returns at index 2
    // with its description, not at its old index 1.
    EXPECT_EQ(L"p1", b->GetPictures()[2]->GetDescription());
    EXPECT_EQ(kIdsAddImages, LastStepName());
}

HBITMAP MakeBitmap(int width, int height, COLORREF color)
{
    // The bitmap is made to match the screen, so its colour depth is that of the display. It is
    // returned to the caller, who hands it on to the clipboard.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HDC dc = ::CreateCompatibleDC(screen);
    // The former bitmap is remembered and selected again before the context is deleted, because a
    // bitmap should not be selected in any context when the clipboard receives it.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(color);
    RECT all{0, 0, width, height};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

bool PutBitmap(HBITMAP bitmap)
{
    ClipboardSession clipboard;
    if (!clipboard.Open())
        return false;
    // Older contents are dropped, so that a section or picture copied earlier cannot be pasted in
    // place of the bitmap.
    clipboard.Empty();
    // The clipboard owns the handle once it took it.
    return ::SetClipboardData(CF_BITMAP, bitmap) != nullptr;
}

// CF_BITMAP is a handle: it reads as the packed DIB of its pixels.
TEST_F(DocumentCommands, ClipboardBitmapHandleReadsAsAPackedDib)
{
    ASSERT_TRUE(PutBitmap(MakeBitmap(5, 3, RGB(10, 200, 30))));
    ClipboardSession clipboard;
    ASSERT_TRUE(clipboard.Open());
    const std::vector<BYTE> dib = clipboard.GetBitmapAsPackedDib();
    // The header takes 40 bytes and the 15 pixels 4 bytes each, 100 in all. There is no colour
    // table, and rows of 32-bit pixels need no padding.
    ASSERT_EQ(sizeof(BITMAPINFOHEADER) + 5 * 3 * 4, dib.size());
    BITMAPINFOHEADER header;
    // The header is copied out of the byte vector and not read through a cast pointer, which
    // avoids any question of alignment.
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_EQ(5, header.biWidth);
    EXPECT_EQ(3, header.biHeight);
    EXPECT_EQ(32, header.biBitCount);
    const BYTE* pixel = dib.data() + sizeof header;
    // Only three of the pixel's four bytes are compared, as the fourth is no colour. The bitmap is
    // one colour throughout, so it does not matter whether the rows run up or down.
    EXPECT_EQ((std::vector<BYTE>{30, 200, 10}), std::vector<BYTE>(pixel, pixel + 3)) << "blue, green, red";
    RasterImagePtr image;
    // The bytes must also satisfy the image library. The check stops the test on failure, because
    // the image is dereferenced right after it.
    ASSERT_GT(ReadImageFromMemory(GetImageManager().GetLibrary(), dib.data(), static_cast<int>(dib.size()), image,
                                  "DIB"),
              0);
    EXPECT_EQ(5, image->width);
    EXPECT_EQ(3, image->height);
    // The first session is still in scope, so it is closed here before the second one opens the
    // clipboard.
    clipboard.Close();
    ClipboardSession empty;
    ASSERT_TRUE(empty.Open());
    empty.Empty();
    EXPECT_TRUE(empty.GetBitmapAsPackedDib().empty());
}

TEST_F(DocumentCommands, ClipboardBitmapPastesAsOnePictureNamedByItsImageId)
{
    CQVRefPtr<CKavSection> b = PicturesInB();
    frame_.focus = kFocusPicturesPane;
    ASSERT_TRUE(PutBitmap(MakeBitmap(8, 6, RGB(0, 0, 255))));
    ASSERT_TRUE(Update(ID_EDIT_PASTE).enabled);
    ASSERT_TRUE(Send(ID_EDIT_PASTE));
    ASSERT_EQ(4u, b->GetPictures().size());
    const CKavPicture& pasted = *b->GetPictures()[3];
    // An id of zero would mean that no image was stored, and both the title and the size below are
    // looked up from it. An id of 7, for example, gives the title Picture-7.
    ASSERT_NE(0, pasted.GetImageId());
    EXPECT_EQ(L"Picture-" + std::to_wstring(pasted.GetImageId()), pasted.GetDescription());
    EXPECT_EQ(kIdsAddImages, LastStepName());
    // The sizes start at 0, so a lookup that leaves them untouched fails the checks for 8 and 6.
    int width = 0;
    int height = 0;
    GetImageManager().GetImageSize(static_cast<uint32_t>(pasted.GetImageId()), width, height);
    EXPECT_EQ(8, width);
    EXPECT_EQ(6, height);
}

TEST_F(DocumentCommands, ClipboardGalleryPicturesCopyAndAddAsFilesTitledByTheirNames)
{
    EXPECT_FALSE(Update(kIdCopyImages).enabled);
    const std::wstring first = folder_.File(L"first shot.bmp");
    const std::wstring second = folder_.File(L"second.bmp");
    // The files are really written, since the clipboard carries only their paths and the pictures
    // have to be read when they are pasted.
    ASSERT_TRUE(WriteFileBytes(first, MakeSolidBmp(4, 4, {200, 0, 0})));
    ASSERT_TRUE(WriteFileBytes(second, MakeSolidBmp(4, 4, {0, 200, 0})));
    // The host counts this list to tell how many pictures are selected. It was empty at the first
    // check, which is why the copy command was off there.
    paper_.gallery = {first, second};
    EXPECT_TRUE(Update(kIdCopyImages).enabled);
    EXPECT_TRUE(Update(kIdAddImagesToDocument).enabled);
    ASSERT_TRUE(Send(kIdCopyImages));
    EXPECT_TRUE(::IsClipboardFormatAvailable(GetPictureFilesClipboardFormat()));
    Select(L"C");
    ASSERT_TRUE(Send(ID_EDIT_PASTE));
    ASSERT_EQ(2u, Find(L"C")->GetPictures().size());
    // The title is the file name without its folder and extension, spaces kept, and the pictures
    // arrive in the order of the selection.
    EXPECT_EQ(L"first shot", Find(L"C")->GetPictures()[0]->GetDescription());
    EXPECT_EQ(L"second", Find(L"C")->GetPictures()[1]->GetDescription());
    EXPECT_EQ(kIdsAddImages, LastStepName());
    ASSERT_TRUE(Send(kIdAddImagesToDocument));
    // This command takes the gallery's files without a paste. The same two files are added a
    // second time, so 2 and 2 make 4: files already in the section are not filtered out.
    EXPECT_EQ(4u, Find(L"C")->GetPictures().size());
}

}  // namespace
