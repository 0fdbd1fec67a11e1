// The tree control on a dialog's tree view and on a tree view it makes: the
// data objects its items own (which go when, in what order, exactly once),
// item order and walking, selection by text, the right click, the label
// editor's commands, and the tree as a node of a split layout.

#include "framework/FocusManager.h"
#include "framework/controls/ControlsFactory.h"
#include "framework/controls/ControlsWnd.h"
#include "framework/controls/ListCtrlImpWin.h"
#include "framework/controls/TreeCtrlImpWin.h"
#include "framework/controls/tests/CountedItemData.h"
#include "framework/tests/DialogTemplate.h"
#include "framework/tests/DragDropTestSupport.h"
#include "framework/tests/TestResource.h"
#include "classlib/tests/WindowWaiting.h"

#include "classlib/OleDropTarget.h"
#include "classlib/OleInit.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const WORD IDC_TREE = 601;

// A dialog that keeps the label texts its tree view reports at the end of an edit.
class CTreeDialog : public CTestDialog {
public:
    using CTestDialog::CTestDialog;
    // Filled in the order the edits end; tests that look at it clear it first.
    std::vector<std::wstring> endedEdits;  // "(cancelled)" when no text came back

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // The cast is harmless for other notifications, because the structure begins with the
        // NMHDR they all share. The item part may be read once the code below has shown that it is
        // an ended label edit.
        auto* info = reinterpret_cast<NMTVDISPINFOW*>(lParam);
        if (info->hdr.code == TVN_ENDLABELEDITW)
            endedEdits.push_back(info->item.pszText ? info->item.pszText : L"(cancelled)");
        // The base class still decides the answer, so recording does not change whether the tree
        // view takes the new text.
        return CTestDialog::OnNotify(wParam, lParam, pResult);
    }
};

// TVS_EDITLABELS is needed by the label tests, since a tree view without it refuses to start an
// edit. Positions and sizes are in dialog units, not pixels.
std::vector<TestDialogItem> TreeDialogItems()
{
    return {
        {L"SysTreeView32", L"", IDC_TREE,
         WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS
             | TVS_SHOWSELALWAYS,
         5, 5, 150, 110},
        {L"BUTTON", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 120, 50, 14},
    };
}

class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Created());
        // Attaching to the dialog's existing tree view is what gives the control its
        // implementation; the cast confirms that it is the tree's.
        tree.Attach(dialog.Item(IDC_TREE));
        ASSERT_NE(dynamic_cast<CQVTreeCtrlImp*>(tree.GetImp()), nullptr);
    }
    // Inserts text last under parent with numbered data (none for a negative number).
    HTREEITEM Add(const wchar_t* text, HTREEITEM parent, int number)
    {
        // InsertItem puts an item first when it is given no predecessor, so the last sibling is
        // looked up and passed on. Under an empty parent last stays null, and first and last are
        // the same place.
        HTREEITEM last = nullptr;
        for (HTREEITEM child = tree.GetNextChildItem(parent, nullptr); child; child = tree.GetNextChildItem(parent, child))
            last = child;
        HTREEITEM item = tree.InsertItem(text, parent, last);
        // The tree owns the object from here on and deletes it. The object then writes its number
        // to deletions, which is how the tests see when and in what order objects go.
        if (item && number >= 0)
            tree.SetItemData(item, new CCountedItemData(deletions, number));
        return item;
    }
    // r(0) { c1(1) { g1(2), g2(3) }, c2(4) { g3(5) } }, s(6)
    void BuildFamily()
    {
        // The numbers follow a depth-first walk, so a deletion in that order reads 0, 1, 2 and so
        // on.
        r = Add(L"r", nullptr, 0);
        c1 = Add(L"c1", r, 1);
        g1 = Add(L"g1", c1, 2);
        g2 = Add(L"g2", c1, 3);
        c2 = Add(L"c2", r, 4);
        g3 = Add(L"g3", c2, 5);
        s = Add(L"s", nullptr, 6);
        ASSERT_TRUE(r && c1 && g1 && g2 && c2 && g3 && s);
    }
    // The texts of the children of parent, in order.
    std::vector<std::wstring> Children(HTREEITEM parent)
    {
        std::vector<std::wstring> texts;
        for (HTREEITEM child = tree.GetNextChildItem(parent, nullptr); child; child = tree.GetNextChildItem(parent, child))
            texts.push_back(tree.GetItemText(child).GetString());
        return texts;
    }
    HWND TreeHwnd() { return dialog.Item(IDC_TREE); }
    // Asks the window itself and not the wrapper, so it also works after the wrapper has been
    // detached.
    UINT ItemCount() { return (UINT)::SendMessageW(TreeHwnd(), TVM_GETCOUNT, 0, 0); }

    std::vector<int> deletions;  // outlives the window and the wrapper
    // Members are destroyed in reverse order, so the tree lets go while the dialog's window still
    // exists, and the list of deletions goes last. Moving these declarations around would let
    // objects write to a vector that is gone.
    CTreeDialog dialog{TreeDialogItems(), 170, 140};
    CQVTreeControl tree;
    HTREEITEM r = nullptr, c1 = nullptr, g1 = nullptr, g2 = nullptr, c2 = nullptr, g3 = nullptr, s = nullptr;
};

TEST_F(TreeFixture, InsertItemWithoutInsertAfterGoesFirstAmongItsSiblings)
{
    HTREEITEM b = tree.InsertItem(L"b", nullptr, nullptr);
    // Inserted after b was made, yet it comes before it, because no predecessor means the front.
    // The c below names b and so goes behind it.
    HTREEITEM a = tree.InsertItem(L"a", nullptr, nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_NE(tree.InsertItem(L"c", nullptr, b), nullptr);
    EXPECT_EQ(Children(nullptr), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(tree.GetRootItem(), a);

    tree.InsertItem(L"b2", b, nullptr);
    HTREEITEM b1 = tree.InsertItem(L"b1", b, nullptr);
    // The predecessor asked for here is b2, the child after b1, which puts b3 at the end.
    tree.InsertItem(L"b3", b, tree.GetNextChildItem(b, b1));
    EXPECT_EQ(Children(b), (std::vector<std::wstring>{L"b1", L"b2", L"b3"}));
    EXPECT_EQ(tree.GetItemData(b1), nullptr);  // new items carry no data
}

TEST_F(TreeFixture, ItemsPutInWithTheirDataAndStateDuringAFillAreLaidOutAtItsEnd)
{
    int number = 0;
    // Numbers follow the order of insertion: top 0, open 1, closed 2, first 3, and the six leaves
    // 4 to 9, ten objects in all.
    auto data = [&] { return new CCountedItemData(deletions, number++); };
    HTREEITEM top = nullptr, open = nullptr, closed = nullptr, first = nullptr;
    {
        CQVTreeFill fill(tree);
        // Both fills end at the closing brace, the inner one first, so its end must not yet lay
        // anything out.
        CQVTreeFill inner(tree);  // fills nest: only the outer one's end lays out
        top = tree.InsertItem(L"top", nullptr, TVI_LAST, data(), true);
        // The item is declared expanded before it has children; the leaves are added further down,
        // and the state has to survive until then.
        open = tree.InsertItem(L"open", top, TVI_LAST, data(), true);
        closed = tree.InsertItem(L"closed", top, TVI_LAST, data(), false);
        first = tree.InsertItem(L"first", top, nullptr, data(), false);  // null: first
        ASSERT_TRUE(top && open && closed && first);
        for (HTREEITEM parent : {open, closed})
            for (int i = 0; i < 3; ++i)
                ASSERT_NE(tree.InsertItem(L"leaf", parent, TVI_LAST, data(), false), nullptr);
    }
    EXPECT_EQ(Children(top), (std::vector<std::wstring>{L"first", L"open", L"closed"}));
    EXPECT_EQ(Children(open).size(), 3u);
    struct {
        HTREEITEM item;
        bool expanded;
        int number;
    } const cases[] = {{top, true, 0}, {open, true, 1}, {closed, false, 2}, {first, false, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(tree.IsExpanded(c.item), c.expanded) << c.number;
        auto* owned = dynamic_cast<CCountedItemData*>(tree.GetItemData(c.item));
        ASSERT_NE(owned, nullptr);
        EXPECT_EQ(owned->Number(), c.number);
    }
    // Laid out once the fill ended: the children of an open item are shown
    // below it, those of a closed one are not.
    RECT topRect{}, leafRect{};
    ASSERT_TRUE(tree.GetItemRect(top, &topRect, false));
    // The rectangle of an item hidden by a collapsed parent cannot be had, so success here and
    // failure for the closed item's child tell the two states apart.
    ASSERT_TRUE(tree.GetItemRect(tree.GetNextChildItem(open, nullptr), &leafRect, false));
    EXPECT_GT(leafRect.top, topRect.top);
    EXPECT_FALSE(tree.GetItemRect(tree.GetNextChildItem(closed, nullptr), &leafRect, false));
    // An expanded item has been expanded once: expanding it by program again
    // tells the owner nothing of a first expansion.
    EXPECT_NE(TreeView_GetItemState(TreeHwnd(), open, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE, 0u);
    EXPECT_EQ(TreeView_GetItemState(TreeHwnd(), closed, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE, 0u);

    // Neither the fill nor its end may replace or drop an object; they go with the items below.
    EXPECT_TRUE(deletions.empty());
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(deletions.size(), 10u);
}

TEST_F(TreeFixture, SetItemDataDeletesTheOldObjectAndNullDeletesItToo)
{
    HTREEITEM item = tree.InsertItem(L"item", nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    auto* first = new CCountedItemData(deletions, 1);
    EXPECT_TRUE(tree.SetItemData(item, first));
    EXPECT_EQ(tree.GetItemData(item), first);
    // Setting the object an item already has must not delete it first, or the item would be left
    // pointing at freed memory.
    EXPECT_TRUE(tree.SetItemData(item, first));  // the same object is kept
    EXPECT_TRUE(deletions.empty());
    EXPECT_TRUE(tree.SetItemData(item, new CCountedItemData(deletions, 2)));
    EXPECT_EQ(deletions, (std::vector<int>{1}));
    EXPECT_TRUE(tree.SetItemData(item, nullptr));
    EXPECT_EQ(deletions, (std::vector<int>{1, 2}));
    EXPECT_EQ(tree.GetItemData(item), nullptr);

    auto* stray = new CCountedItemData(deletions, 3);
    // A refusal leaves the object with the caller, who has to delete it. InsertItem with data
    // differs: there the object is deleted when no item is made.
    EXPECT_FALSE(tree.SetItemData(nullptr, stray));  // no item: not taken
    delete stray;
    EXPECT_EQ(deletions, (std::vector<int>{1, 2, 3}));
}

TEST_F(TreeFixture, DeleteItemDeletesEveryObjectBelowItExactlyOnce)
{
    BuildFamily();
    EXPECT_TRUE(tree.DeleteItem(r));
    // The item's own object goes before those of its children. Number 6 is missing because s is a
    // sibling of r and not below it.
    EXPECT_EQ(deletions, (std::vector<int>{0, 1, 2, 3, 4, 5}));  // depth first, first child first
    EXPECT_EQ(ItemCount(), 1u);
    EXPECT_EQ(tree.GetRootItem(), s);
    EXPECT_EQ(static_cast<CCountedItemData*>(tree.GetItemData(s))->Number(), 6);
    // A null item must be refused and must not be taken for the root of the whole tree: s and its
    // object stay.
    EXPECT_FALSE(tree.DeleteItem(nullptr));
    EXPECT_EQ(deletions.size(), 6u);
}

TEST_F(TreeFixture, DeleteAllItemsDeletesEveryObjectThenTheItems)
{
    BuildFamily();
    EXPECT_TRUE(tree.DeleteAllItems());
    // Top-level items are taken in order, so the objects below r go before that of s.
    EXPECT_EQ(deletions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ItemCount(), 0u);
    EXPECT_EQ(tree.GetRootItem(), nullptr);
}

TEST_F(TreeFixture, DestroyingTheWindowDeletesEveryObject)
{
    BuildFamily();
    // Nobody calls the wrapper here: the window's own destruction has to free the objects.
    dialog.DestroyWindow();
    EXPECT_EQ(deletions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(TreeFixture, DetachingDeletesTheObjectsButLeavesTheWindowAndItsItems)
{
    BuildFamily();
    // Detaching frees the data while the items stay in the window, so their pointers must no
    // longer be used. The count after the window is destroyed stays at seven, which shows that no
    // object is deleted a second time.
    tree.Detach();
    EXPECT_EQ(deletions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(::IsWindow(TreeHwnd()));
    EXPECT_EQ(ItemCount(), 7u);
    dialog.DestroyWindow();
    EXPECT_EQ(deletions.size(), 7u);
}

TEST_F(TreeFixture, SelectItemByTextLooksAtTopLevelItemsOnly)
{
    HTREEITEM alpha = Add(L"Alpha", nullptr, -1);
    HTREEITEM beta = Add(L"Beta", alpha, -1);
    HTREEITEM gamma = Add(L"Gamma", nullptr, -1);
    // The starting selection is the last item, so a failed search that moved the selection, or
    // cleared it, would be noticed.
    ASSERT_TRUE(tree.SelectItem(gamma));
    struct {
        const wchar_t* text;
        bool found;
        // The selection expected after the search; a text that is not found leaves it as it was.
        // The rows depend on their order, each starting from the selection the one before left,
        // and the last one returns to gamma for the checks below.
        HTREEITEM selected;
    } const cases[] = {
        {L"Beta", false, gamma},  // a child, even with the exact text
        {L"alpha", false, gamma}, // case matters
        {L"Alph", false, gamma},
        {L"Alpha", true, alpha},
        {L"Gamma", true, gamma},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tree.SelectItemByText(c.text), c.found) << std::wstring(c.text).size();
        EXPECT_EQ(tree.GetSelectedItem(), c.selected);
    }
    EXPECT_TRUE(tree.IsItemSelected(gamma));
    EXPECT_FALSE(tree.IsItemSelected(beta));
}

TEST_F(TreeFixture, WalkingChildrenAndParents)
{
    BuildFamily();
    struct {
        const char* name;
        // The answers are computed while the table is built. That works because none of these
        // calls changes the tree.
        HTREEITEM answer, expected;
    } const cases[] = {
        {"leaf, no previous", tree.GetNextChildItem(g1, nullptr), nullptr},
        {"leaf, any previous", tree.GetNextChildItem(g1, c2), nullptr},
        {"first child", tree.GetNextChildItem(c1, nullptr), g1},
        {"next child", tree.GetNextChildItem(c1, g1), g2},
        {"after the last", tree.GetNextChildItem(c1, g2), nullptr},
        {"top level", tree.GetNextChildItem(nullptr, nullptr), r},
        {"top level next", tree.GetNextChildItem(nullptr, r), s},
        {"root", tree.GetRootItem(), r},
        {"top of a grandchild", tree.GetTopLevelItem(g3), r},
        {"top of a top item", tree.GetTopLevelItem(s), s},
        {"top of nothing", tree.GetTopLevelItem(nullptr), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.name;
}

TEST_F(TreeFixture, TextsExpansionAndPlaces)
{
    BuildFamily();
    EXPECT_TRUE(tree.GetItemText(nullptr).IsEmpty());
    EXPECT_FALSE(tree.SetItemText(nullptr, L"x"));
    EXPECT_TRUE(tree.SetItemText(c1, L"renamed"));
    EXPECT_STREQ(tree.GetItemText(c1).GetString(), L"renamed");

    EXPECT_FALSE(tree.IsExpanded(r));
    EXPECT_TRUE(tree.Expand(r, TVE_EXPAND));
    EXPECT_TRUE(tree.IsExpanded(r));
    EXPECT_TRUE(tree.Expand(r, TVE_COLLAPSE));
    EXPECT_FALSE(tree.IsExpanded(r));
    // Showing g3 has to expand its parents r and c2, although r was collapsed just before. The
    // result is ignored, as it does not tell success from failure.
    tree.EnsureVisible(g3);  // answers whether it had to scroll
    EXPECT_TRUE(tree.IsExpanded(r));
    EXPECT_TRUE(tree.IsExpanded(c2));

    RECT rect{};
    // The true asks for the rectangle of the text alone, so its middle is sure to hit the label
    // and not the button or the lines.
    ASSERT_TRUE(tree.GetItemRect(c2, &rect, true));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, &flags), c2);
    EXPECT_NE(flags & TVHT_ONITEMLABEL, 0u);
    RECT client;
    ::GetClientRect(TreeHwnd(), &client);
    // A few rows are shown at this point, which leaves the bottom of the window empty and the hit
    // test without an item.
    EXPECT_EQ(tree.HitTest(5, client.bottom - 3, &flags), nullptr);
    EXPECT_FALSE(tree.GetItemRect(nullptr, &rect, false));

    for (int i = 0; i < 30; ++i)
        Add(L"more", nullptr, -1);  // enough to scroll
    // The items added after s give the view enough rows below it to scroll s to the top; near the
    // end of the list it could not get there.
    EXPECT_TRUE(tree.SetFirstVisible(s));
    EXPECT_EQ(TreeView_GetFirstVisible(TreeHwnd()), s);
    for (bool redraw : {false, true}) {
        // The mark is set and removed with and without redrawing; a null item removes it.
        EXPECT_TRUE(tree.SetInsertMark(g1, true, redraw));
        EXPECT_TRUE(tree.SetInsertMark(nullptr, false, redraw));
    }
    EXPECT_EQ(tree.ReservedTreeQuery(), 0);
}

TEST_F(TreeFixture, RightClickSelectsTheItemUnderThePointOrNothingAndShowsTheMenu)
{
    BuildFamily();
    tree.SetContextMenu(IDR_TEST_CONTEXT_MENU);
    RECT onS{};
    // The family is collapsed, so r and s are the two visible rows and s can be clicked without
    // scrolling.
    ASSERT_TRUE(tree.GetItemRect(s, &onS, true));
    RECT client;
    ::GetClientRect(TreeHwnd(), &client);
    struct {
        const char* name;
        POINT at;
        HTREEITEM selected;
    } const cases[] = {
        {"on an item", {(onS.left + onS.right) / 2, (onS.top + onS.bottom) / 2}, s},
        {"empty space", {client.right / 2, client.bottom - 4}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from r means that both cases have to change the selection: to s, or to nothing.
        ASSERT_TRUE(tree.SelectItem(r));
        // #32768 is the window class of popup menus. A menu runs its own message loop and would
        // hold the test up, so the watcher closes it with Escape as soon as it appears.
        CWindowClassWatcher watcher(::GetCurrentThreadId(), L"#32768",
                                    [](HWND hMenu) { ::PostMessageW(hMenu, WM_KEYDOWN, VK_ESCAPE, 0); });
        // The button comes up at once: the view's own press handling waits for it.
        ::PostMessageW(TreeHwnd(), WM_RBUTTONUP, 0, MAKELPARAM(c.at.x, c.at.y));
        ::SendMessageW(TreeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(c.at.x, c.at.y));
        EXPECT_TRUE(watcher.Found());
        EXPECT_EQ(tree.GetSelectedItem(), c.selected);
        // Messages still waiting from this click are handled now, so they cannot disturb the next
        // case.
        PumpPending();
    }
}

// A pane that keeps the texts dropped on it.
TEST_F(TreeFixture, DropTargetFollowsTheRequestAndDropsGoToTheHandler)
{
    // Registering a drop target needs OLE on this thread, so this comes before the first
    // EnableDropTarget and is ended once the last step has switched the target off.
    ASSERT_TRUE(AfxOleInit());
    CQVTreeCtrlWnd* window = dynamic_cast<CQVTreeCtrlWnd*>(CWnd::FromHandlePermanent(TreeHwnd()));
    ASSERT_NE(window, nullptr);
    struct {
        bool enable;
        bool registered;
    } const steps[] = {{true, true}, {true, true}, {false, false}, {true, true}, {false, false}};
    for (const auto& step : steps) {
        tree.EnableDropTarget(step.enable);
        COleDropTarget probe;
        // Windows accepts one drop target per window. The probe can therefore register just when
        // the tree has none, which reveals the state without asking the tree.
        bool probeTaken = probe.Register(window) != FALSE;
        EXPECT_EQ(probeTaken, !step.registered) << step.enable;
        // The probe has to give the window free again, or the next enable would find it taken.
        probe.Revoke();
    }

    CTextDropRecorder handler;
    tree.SetDropHandler(&handler);
    // The window's drop method is called directly, so no real drag is needed to follow the text to
    // the handler.
    EXPECT_TRUE(window->TextDropped(CPoint(5, 5), CString(L"dropped")));
    EXPECT_EQ(handler.texts, (std::vector<std::wstring>{L"dropped"}));
    tree.SetDropHandler(nullptr);
    // Without a handler the drop is answered with false, and the old handler hears nothing more.
    EXPECT_FALSE(window->TextDropped(CPoint(5, 5), CString(L"lost")));
    EXPECT_EQ(handler.texts.size(), 1u);
    AfxOleTerm();
}

TEST_F(TreeFixture, TakingTheFocusReportsTheIndex)
{
    CQVFocusManager manager;
    // The message below is sent straight to the window, so the test does not depend on the desktop
    // giving it the real focus. The manager must then hold the index passed here.
    tree.SetFocusManager(&manager, 1);
    ::SendMessageW(TreeHwnd(), WM_SETFOCUS, 0, 0);
    EXPECT_EQ(manager.GetFocusIndex(), 1);
}

// Runs steps with the label of item being edited in the tree; the edit box's
// text is set to start first, the caret at its start.
bool WhileEditing(CTreeDialog& dialog, CQVTreeControl& tree, HTREEITEM item, const wchar_t* start,
                  const std::function<bool(HWND)>& steps)
{
    return InForeground(dialog, [&] {
        // An edit still open is cancelled first, so the steps begin with a fresh edit box.
        if (tree.IsEditingLabel())
            tree.EndEditLabel(true);
        HWND hEdit = tree.EditLabel(item);
        if (!hEdit || !tree.IsEditingLabel())
            return false;
        ::SetWindowTextW(hEdit, start);
        ::SendMessageW(hEdit, EM_SETSEL, 0, 0);
        // False when the steps failed or when they closed the edit box, since a command must leave
        // the editing going. The check has to come before the cancel in the next line, which also
        // runs after a failure.
        bool done = steps(hEdit) && tree.IsEditingLabel();
        tree.EndEditLabel(true);
        return done;
    });
}

std::wstring TextOf(HWND hWnd)
{
    // Room for 63 characters and the terminating null; a longer text would be cut, but the labels
    // here have a few letters.
    wchar_t text[64] = L"";
    ::GetWindowTextW(hWnd, text, 64);
    return text;
}

TEST_F(TreeFixture, LabelEditCommandsWithoutSelection)
{
    BuildFamily();
    // Nothing is being edited: every command refuses.
    EXPECT_FALSE(tree.IsEditingLabel());
    // The commands act on the edit box of a running label edit, so without one there is nothing to
    // work on, whatever item is selected.
    EXPECT_FALSE(tree.DeleteLabelText());
    EXPECT_FALSE(tree.CutLabelText());
    EXPECT_FALSE(tree.CopyLabelText());
    EXPECT_FALSE(tree.PasteLabelText());
    EXPECT_FALSE(tree.CanDeleteLabelText());
    EXPECT_FALSE(tree.CanPasteLabelText());
    EXPECT_FALSE(tree.IsLabelModified());

    std::wstring afterClear, afterSecondClear;
    // Each flag starts with the opposite of what is expected, so a step that was skipped cannot
    // pass. They are checked after the edit has been closed, because a failed check inside would
    // leave the box open.
    bool cut = true, copy = true, canCut = true, canCopy = true, canClear = false, modified = false;
    ASSERT_TRUE(WhileEditing(dialog, tree, c1, L"label", [&](HWND hEdit) {
        ::SendMessageW(hEdit, EM_SETMODIFY, FALSE, 0);
        ::SendMessageW(hEdit, EM_SETSEL, 2, 2);
        // The caret stands after "la" with nothing selected. Cutting and copying need a selection,
        // but deleting can still take the character that follows.
        canCut = tree.CanCutLabelText();
        canCopy = tree.CanCopyLabelText();
        canClear = tree.CanDeleteLabelText();
        cut = tree.CutLabelText();
        copy = tree.CopyLabelText();
        if (!tree.DeleteLabelText())
            return false;
        afterClear = TextOf(hEdit);
        modified = tree.IsLabelModified();
        ::SendMessageW(hEdit, EM_SETSEL, 0, 2);  // a selection goes whole
        // With 0 to 2 selected, "la" goes from "lael" and "el" remains; no further character is
        // taken.
        if (!tree.DeleteLabelText())
            return false;
        afterSecondClear = TextOf(hEdit);
        return true;
    }));
    EXPECT_FALSE(cut);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(canCut);
    EXPECT_FALSE(canCopy);
    EXPECT_TRUE(canClear);
    EXPECT_EQ(afterClear, L"lael");  // the character after the caret
    EXPECT_TRUE(modified);
    EXPECT_EQ(afterSecondClear, L"el");
}

TEST_F(TreeFixture, LabelEditClipboardCommands)
{
    BuildFamily();
    std::wstring afterCut, afterPaste;
    bool copied = false, cut = false, canCopy = false, canPasteEmpty = true, pasteEmpty = true, canPaste = false;
    ASSERT_TRUE(WhileEditing(dialog, tree, c1, L"label", [&](HWND hEdit) {
        // The clipboard is shared with the whole desktop, so it is emptied to give the first two
        // paste checks a known state.
        if (::OpenClipboard(nullptr)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
        canPasteEmpty = tree.CanPasteLabelText();
        pasteEmpty = tree.PasteLabelText();
        ::SendMessageW(hEdit, EM_SETSEL, 0, 2);
        canCopy = tree.CanCopyLabelText();
        // This puts "la" on the clipboard. The cut that follows has to replace it with "be", and
        // the paste at the end tells which of the two was there.
        copied = tree.CopyLabelText();
        ::SendMessageW(hEdit, EM_SETSEL, 2, 4);
        cut = tree.CutLabelText();
        // Cutting characters 2 and 3 out of "label" leaves "lal".
        afterCut = TextOf(hEdit);
        canPaste = tree.CanPasteLabelText();
        ::SendMessageW(hEdit, EM_SETSEL, 0, 0);
        if (!tree.PasteLabelText())
            return false;
        afterPaste = TextOf(hEdit);
        return true;
    }));
    EXPECT_FALSE(canPasteEmpty);
    EXPECT_FALSE(pasteEmpty);
    EXPECT_TRUE(canCopy);
    EXPECT_TRUE(copied);
    EXPECT_TRUE(cut);
    EXPECT_EQ(afterCut, L"lal");
    EXPECT_TRUE(canPaste);
    EXPECT_EQ(afterPaste, L"belal");  // the cut "be" pasted at the start
}

TEST_F(TreeFixture, EndEditLabelCancelsOrAccepts)
{
    BuildFamily();
    for (bool cancel : {true, false}) {
        ASSERT_TRUE(InForeground(dialog, [&] {
            // Cleared inside the steps so that the count of one below belongs to this edit and not
            // to the one before.
            dialog.endedEdits.clear();
            HWND hEdit = tree.EditLabel(g2);
            if (!hEdit)
                return false;
            ::SetWindowTextW(hEdit, L"new");
            tree.EndEditLabel(cancel);
            // Ending an edit must close the box and report it exactly once, whether it was
            // cancelled or accepted.
            return !tree.IsEditingLabel() && dialog.endedEdits.size() == 1;
        })) << cancel;
        EXPECT_EQ(dialog.endedEdits[0], cancel ? L"(cancelled)" : L"new");
    }
}

TEST(TreeControlTest, CreateMakesATreeViewThatGoesWithTheControl)
{
    CTestDialog dialog({});
    ASSERT_TRUE(dialog.Created());
    std::vector<int> deletions;
    HWND hTree = nullptr;
    {
        // The inner block ends the control's life before the checks below, so the window and the
        // objects must be gone by then.
        CQVTreeControl tree;
        ASSERT_TRUE(tree.Create(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | TVS_HASLINES, RECT{5, 5, 105, 85},
                                &dialog, 1126));
        hTree = ::GetDlgItem(dialog, 1126);
        ASSERT_NE(hTree, nullptr);
        wchar_t className[32] = L"";
        ::GetClassNameW(hTree, className, 32);
        EXPECT_STREQ(className, WC_TREEVIEWW);
        EXPECT_NE(::GetWindowLongPtrW(hTree, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
        HTREEITEM item = tree.InsertItem(L"top", nullptr, nullptr);
        // The child gets its object before the parent does, yet the parent's 0 is expected to go
        // first: the order of deletion follows the tree and not the order in which data was set.
        tree.SetItemData(tree.InsertItem(L"child", item, nullptr), new CCountedItemData(deletions, 1));
        tree.SetItemData(item, new CCountedItemData(deletions, 0));
        // A second window would leave the first without an owner, so an implementation that has
        // one refuses.
        EXPECT_FALSE(tree.GetImp()->Create(0, WS_CHILD, RECT{0, 0, 10, 10}, &dialog, 1127));  // one window only
    }
    EXPECT_FALSE(::IsWindow(hTree));
    EXPECT_EQ(deletions, (std::vector<int>{0, 1}));
}

TEST(TreeControlTest, WithoutAnImplementationEveryOperationAnswersNothing)
{
    CQVTreeControl tree;
    RECT rect{};
    UINT flags = 0;
    EXPECT_EQ(tree.InsertItem(L"x", nullptr, nullptr), nullptr);
    std::vector<int> deletions;
    // The caller hands the object over with the call and gets no item back to hold it, so even a
    // control without an implementation has to delete it.
    EXPECT_EQ(tree.InsertItem(L"x", nullptr, TVI_LAST, new CCountedItemData(deletions, 1), true), nullptr);
    EXPECT_EQ(deletions, (std::vector<int>{1})) << "the object given is not lost";
    tree.BeginFill();
    tree.EndFill();
    EXPECT_TRUE(tree.GetItemText(nullptr).IsEmpty());
    EXPECT_FALSE(tree.DeleteAllItems());
    EXPECT_FALSE(tree.SelectItemByText(L"x"));
    EXPECT_EQ(tree.HitTest(1, 1, &flags), nullptr);
    EXPECT_FALSE(tree.GetItemRect(nullptr, &rect, false));
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    EXPECT_EQ(tree.EditLabel(nullptr), nullptr);
    EXPECT_FALSE(tree.SetInsertMark(nullptr, false, true));
    EXPECT_FALSE(tree.CanPasteLabelText());
    EXPECT_EQ(tree.ReservedTreeQuery(), 0);
    // From here on there is an implementation but no window, a second way of having nothing to
    // work on. Answers may differ between the two: SetInsertMark was false above and is true
    // below.
    tree.Attach(nullptr);  // an implementation without a window
    ASSERT_NE(tree.GetImp(), nullptr);
    EXPECT_EQ(tree.InsertItem(L"x", nullptr, nullptr), nullptr);
    EXPECT_EQ(tree.InsertItem(L"x", nullptr, TVI_LAST, new CCountedItemData(deletions, 2), false), nullptr);
    EXPECT_EQ(deletions, (std::vector<int>{1, 2})) << "no item made: the object given is deleted";
    EXPECT_FALSE(tree.SelectItem(nullptr));
    EXPECT_TRUE(tree.SetInsertMark(nullptr, false, true));
    EXPECT_FALSE(tree.IsEditingLabel());
}

TEST(TreeControlTest, SplitTreeAnswersItsImplementationsWindow)
{
    CTestDialog dialog({});
    ASSERT_TRUE(dialog.Created());
    CQVTreeControlSplit tree;
    // Before Create there is no implementation whose window could be answered, so the result has
    // to be null.
    EXPECT_EQ(tree.GetWindowObject(), nullptr);
    ASSERT_TRUE(tree.Create(0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 80, 60}, &dialog, 1126));
    CWnd* window = tree.GetWindowObject();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_hWnd, ::GetDlgItem(dialog, 1126));
    EXPECT_EQ(tree.GetWindow(), window);
    // Hiding goes through the base class, the way a split layout sees its nodes, and must reach
    // the tree's window.
    CQVSplitItem& node = tree;
    node.Hide();
    EXPECT_FALSE(::IsWindowVisible(window->m_hWnd));
    tree.Show(true);
    // IsWindowVisible also looks at the parents, so this relies on the dialog being shown.
    EXPECT_TRUE(::IsWindowVisible(window->m_hWnd));
}

TEST(ControlsPaneTest, PaneFromATemplateHoldsATreeAndAListWhoseItemsOwnTheirData)
{
    CWnd frame;
    ASSERT_TRUE(CreateTopLevel(frame, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300));
    std::vector<int> deletions;
    CQVControlsWnd pane;
    ASSERT_TRUE(pane.Create(IDD_TEST_CONTROLS_PANE, 176, RECT{0, 0, 300, 250}, &frame, WS_CHILD | WS_VISIBLE, 0));
    CQVTreeControl tree;
    // The pane has made its controls from the template, and the control is attached to the tree
    // view among them, as in a dialog.
    tree.Attach(pane.GetControlHandle(IDC_PANE_TREE));
    // The list has no wrapper here: the factory's implementation is held directly, and the
    // unique_ptr deletes it at the end of the test.
    std::unique_ptr<CQVCtrlImp> listImp(GetControlsFactory()->CreateListCtrlImp(pane.GetControlHandle(IDC_PANE_LIST)));
    auto* list = dynamic_cast<CQVListCtrlImp*>(listImp.get());
    ASSERT_NE(list, nullptr);

    HTREEITEM top = tree.InsertItem(L"section", nullptr, nullptr);
    ASSERT_TRUE(tree.SetItemData(top, new CCountedItemData(deletions, 1)));
    ASSERT_TRUE(tree.SetItemData(tree.InsertItem(L"subsection", top, nullptr), new CCountedItemData(deletions, 2)));
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.pszText = const_cast<wchar_t*>(L"picture");
    // The list item's lParam carries the pointer, and the list takes over the object with it, so
    // the test does not delete it.
    item.lParam = (LPARAM) new CCountedItemData(deletions, 3);
    ASSERT_EQ(list->InsertItem(item), 0);

    // Both implementations are still alive here, so the objects have to go because the windows are
    // destroyed and not because the wrappers are.
    pane.DestroyWindow();
    // Which control is destroyed first is no part of the rule, so the numbers are sorted before
    // they are compared; a double deletion would still show.
    std::sort(deletions.begin(), deletions.end());
    EXPECT_EQ(deletions, (std::vector<int>{1, 2, 3}));
}

}  // namespace
