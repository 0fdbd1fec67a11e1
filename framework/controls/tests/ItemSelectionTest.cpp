// The selection rules of the items grid, on indices and a count: single and
// multiple mode, clicks with Ctrl and Shift, the anchor, and iteration.

#include "framework/controls/ItemSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Indices = std::vector<int>;
using Step = CQVItemSelection::Step;

// Passed as the item count to every Select here. Valid indices are 0 to 9, so kCount itself serves
// as the first index past the end.
constexpr int kCount = 10;

// One value per table row, split into the separate ctrl and shift arguments of Select in the test
// loop.
enum Click { kPlain, kCtrl, kShift, kCtrlShift };

// prior: the first index by a plain click (the anchor), the rest by Ctrl clicks.
CQVItemSelection Prior(bool multi, const Indices& prior)
{
    // The mode is set before any click, because setting it later would empty the selection. For
    // {3, 6} in multiple mode, 3 is clicked plainly and 6 with Ctrl, giving the list {3, 6} with
    // anchor 3. In single mode no click uses Ctrl, so the last index stays current.
    CQVItemSelection selection;
    selection.SetMultiSelect(multi);
    for (size_t i = 0; i < prior.size(); ++i)
        selection.Select(prior[i], i > 0 && multi, false, true, kCount);
    return selection;
}

TEST(ItemSelectionTest, ClicksWithModifiersGiveSelectionAndAnchor)
{
    // Lists are compared in order: the anchor comes first, and "changed" names the items that lost
    // their selection before those that gained it. In the row "shift 2 to 5 over others", 0, 7 and
    // 9 go and 3, 4 and 5 come, while 2 stays selected and so is not in "changed". In single mode
    // the list stays empty and only the anchor tells the current item.
    const struct {
        const char* name;
        bool multi;
        Indices prior;
        int index;
        Click click;
        Step::Kind kind;
        Indices selection;
        int anchor;
        Indices changed;
    } rows[] = {
        {"plain on a selected item", true, {3, 6}, 6, kPlain, Step::kNothing, {3, 6}, 3, {}},
        {"plain on another item", true, {3, 6}, 4, kPlain, Step::kChanged, {4}, 4, {3, 6, 4}},
        {"shift 2 to 5 over others", true, {2, 0, 7, 9}, 5, kShift, Step::kChanged, {2, 3, 4, 5}, 2,
         {0, 7, 9, 3, 4, 5}},
        {"shift upwards", true, {5, 9}, 2, kShift, Step::kChanged, {5, 2, 3, 4}, 5, {9, 2, 3, 4}},
        {"shift on the anchor", true, {2, 4}, 2, kShift, Step::kChanged, {2, 4}, 2, {}},
        {"shift on a selected end selects the whole range", true, {0, 9, 4}, 9, kShift, Step::kChanged,
         {0, 9, 4, 1, 2, 3, 5, 6, 7, 8}, 0, {1, 2, 3, 5, 6, 7, 8}},
        {"shift with nothing selected", true, {}, 3, kShift, Step::kChanged, {3}, 3, {3}},
        {"shift wins over ctrl", true, {1}, 3, kCtrlShift, Step::kChanged, {1, 2, 3}, 1, {2, 3}},
        {"ctrl on the anchor", true, {4, 1, 7}, 4, kCtrl, Step::kChanged, {1, 7}, 1, {4}},
        {"ctrl on the last selected", true, {4}, 4, kCtrl, Step::kChanged, {}, -1, {4}},
        {"ctrl adds", true, {4, 1}, 7, kCtrl, Step::kChanged, {4, 1, 7}, 4, {7}},
        {"ctrl with nothing selected", true, {}, 3, kCtrl, Step::kChanged, {3}, 3, {3}},
        {"past the last item", true, {2, 5}, kCount, kPlain, Step::kCleared, {2, 5}, 2, {}},
        {"negative index", true, {2}, -1, kCtrl, Step::kCleared, {2}, 2, {}},
        {"single: another item", false, {3}, 5, kPlain, Step::kChanged, {}, 5, {}},
        {"single: the same item", false, {3}, 3, kPlain, Step::kNothing, {}, 3, {}},
        {"single: modifiers change nothing", false, {3}, 5, kCtrlShift, Step::kChanged, {}, 5, {}},
        {"single: -1 with none current", false, {}, -1, kPlain, Step::kCleared, {}, -1, {}},
        {"single: past the end", false, {3}, kCount, kPlain, Step::kCleared, {}, 3, {}},
    };
    for (const auto& row : rows) {
        CQVItemSelection selection = Prior(row.multi, row.prior);
        // Both modifier arguments are true for kCtrlShift, and the rows show that Shift then
        // decides in multiple mode.
        const Step step = selection.Select(row.index, row.click == kCtrl || row.click == kCtrlShift,
                                           row.click == kShift || row.click == kCtrlShift, true, kCount);
        EXPECT_EQ(row.kind, step.kind) << row.name;
        // A cleared step leaves the clearing to the panel, which repaints all.
        EXPECT_EQ(row.selection, selection.GetList()) << row.name;
        EXPECT_EQ(row.anchor, selection.GetCurrent()) << row.name;
        EXPECT_EQ(row.changed, step.changed) << row.name;
        // nIndex is pinned down only for steps that changed something; for the other kinds the
        // test makes no claim about it.
        if (step.kind == Step::kChanged) {
            EXPECT_EQ(row.index, step.nIndex) << row.name;
        }
    }
}

TEST(ItemSelectionTest, RepaintPartnerIsThePreviousItem)
{
    CQVItemSelection single = Prior(false, {3});
    // In single mode the partner is the item that was current before the click.
    EXPECT_EQ(3, single.Select(5, false, false, true, kCount).nOther);

    CQVItemSelection multi = Prior(true, {6, 2});
    // With {6, 2} selected the partner is the old anchor 6, not the item clicked last. Clicks with
    // Ctrl or Shift have no partner and give -1.
    EXPECT_EQ(6, multi.Select(4, false, false, true, kCount).nOther);
    EXPECT_EQ(-1, multi.Select(7, true, false, true, kCount).nOther);
    EXPECT_EQ(-1, multi.Select(1, false, true, true, kCount).nOther);
}

TEST(ItemSelectionTest, PlainClickWithoutInvalidatingPreviousReportsOnlyTheNewCell)
{
    CQVItemSelection selection = Prior(true, {6, 2});
    // The fourth argument is false here. With true, the step would list 6, 2 and 4 as changed; now
    // it names only 4, although 6 and 2 lose their selection just the same.
    const Step step = selection.Select(4, false, false, false, kCount);
    EXPECT_EQ(Indices{4}, step.changed);
    EXPECT_EQ(Indices{4}, selection.GetList());
}

TEST(ItemSelectionTest, NewSelectionIsSingleModeWithNothingSelected)
{
    CQVItemSelection selection;
    EXPECT_FALSE(selection.IsMultiSelect());
    EXPECT_EQ(-1, selection.GetCurrent());
    EXPECT_EQ(-1, selection.GetFirst());
    EXPECT_FALSE(selection.IsSelected(0));
    // The anchor is -1 when nothing is selected, so a bare comparison with it would wrongly call
    // index -1 selected.
    EXPECT_FALSE(selection.IsSelected(-1));
}

TEST(ItemSelectionTest, SwitchingModeEmptiesTheSelection)
{
    CQVItemSelection selection = Prior(true, {1, 2});
    // Both the list {1, 2} and the anchor 1 are dropped; neither item becomes the current one of
    // the new mode.
    selection.SetMultiSelect(false);
    EXPECT_TRUE(selection.GetList().empty());
    EXPECT_EQ(-1, selection.GetCurrent());
}

TEST(ItemSelectionTest, IterationInBothModes)
{
    CQVItemSelection single = Prior(false, {4});
    // The position goes in and out: -1 starts the iteration, each call stores the item it returns,
    // and the end stores -1 again, so the same variable is ready for another pass.
    int position = -1;
    EXPECT_EQ(4, single.GetNext(position));
    EXPECT_EQ(4, position);
    EXPECT_EQ(-1, single.GetNext(position));
    EXPECT_EQ(-1, position);
    EXPECT_EQ(4, single.GetFirst());

    CQVItemSelection multi = Prior(true, {5, 1, 8});
    Indices seen;
    position = -1;
    while (multi.GetNext(position) != -1)
        seen.push_back(position);
    // Items come in the order in which they were selected, not by index.
    EXPECT_EQ((Indices{5, 1, 8}), seen);
    EXPECT_EQ(5, multi.GetFirst());
    // The position is an item's index, not a place in the list, so one that is not selected has no
    // successor and ends the iteration.
    position = 3;  // not selected
    EXPECT_EQ(-1, multi.GetNext(position));
}

TEST(ItemSelectionTest, SelectAllFillsTheListInEitherMode)
{
    // Single mode is covered too, since there the list is otherwise left empty by clicks.
    // SelectAll replaces the earlier item 7 with 0 to 3 and moves the anchor to 0; a count of 0
    // leaves nothing selected.
    for (bool multi : {false, true}) {
        CQVItemSelection selection = Prior(multi, {7});
        selection.SelectAll(4);
        EXPECT_EQ((Indices{0, 1, 2, 3}), selection.GetList()) << multi;
        EXPECT_EQ(0, selection.GetCurrent()) << multi;
        selection.SelectAll(0);
        EXPECT_TRUE(selection.GetList().empty()) << multi;
        EXPECT_EQ(-1, selection.GetCurrent()) << multi;
    }
}

TEST(ItemSelectionTest, ClearAndRemoveKeepTheAnchorSelected)
{
    CQVItemSelection selection = Prior(true, {3, 5, 7});
    // Removing the anchor hands its role to the next item in the list, here 5, so the anchor
    // remains a selected item.
    selection.Remove(3);
    EXPECT_EQ((Indices{5, 7}), selection.GetList());
    EXPECT_EQ(5, selection.GetCurrent());
    // Index 9 is not selected, so removing it changes nothing.
    selection.Remove(9);
    EXPECT_EQ((Indices{5, 7}), selection.GetList());
    // Clear returns the items that were selected, which tells the caller what to repaint.
    EXPECT_EQ((Indices{5, 7}), selection.Clear());
    EXPECT_TRUE(selection.GetList().empty());
    EXPECT_EQ(-1, selection.GetCurrent());
}

}  // namespace
