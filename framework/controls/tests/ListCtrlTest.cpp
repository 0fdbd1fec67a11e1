// The list control over a dialog's report list view: the data objects its
// items own (which go when, in what order), the answers for indexes outside
// the list, styles, selection, the right click and the label editor keeping
// its keys inside a dialog.

#include "framework/FocusManager.h"
#include "framework/controls/ControlsFactory.h"
#include "framework/controls/ListCtrlImpWin.h"
#include "framework/controls/tests/CountedItemData.h"
#include "framework/tests/DialogTemplate.h"
#include "framework/tests/TestResource.h"
#include "classlib/tests/WindowWaiting.h"

#include "classlib/OleDropTarget.h"
#include "classlib/OleInit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const WORD IDC_LIST = 401;

// A dialog whose accelerators take Delete, as a frame's table would, and
// which keeps the label texts its list view reports at the end of an edit.
class CListDialog : public CTestDialog {
public:
    using CTestDialog::CTestDialog;
    int acceleratorDeletes = 0;
    std::vector<std::wstring> endedEdits;  // "(cancelled)" when no text came back

    // Swallows every Delete key press that gets as far as the dialog and counts it. A key taken
    // here is not dispatched, so a count of 0 after a Delete in the label editor means the key was
    // handled before the dialog had its turn.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE) {
            ++acceleratorDeletes;
            return TRUE;
        }
        return CTestDialog::PreTranslateMessage(pMsg);
    }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // Every notification structure begins with an NMHDR, so reading hdr.code through this cast
        // is valid whatever was sent. The item part is meaningful only after the code has proved
        // to be LVN_ENDLABELEDITW, hence the test before pszText is read; pszText is null when the
        // edit was cancelled.
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        if (info->hdr.code == LVN_ENDLABELEDITW)
            endedEdits.push_back(info->item.pszText ? info->item.pszText : L"(cancelled)");
        return CTestDialog::OnNotify(wParam, lParam, pResult);
    }
};

std::vector<TestDialogItem> ListDialogItems()
{
    // The tests lean on these styles: LVS_SINGLESEL and LVS_EDITLABELS are the starting state that
    // the style test flips and restores, and the default OK button gives a stray Return something
    // to press, which the label editor test then looks for.
    return {
        {L"SysListView32", L"", IDC_LIST,
         WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_EDITLABELS | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 5, 5, 150, 100},
        {L"BUTTON", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 110, 50, 14},
    };
}

class ListFixture : public ::testing::Test {
protected:
    // Puts the control over the list view the dialog already made, then adds the one column that
    // report layout needs to show item text. A fatal assertion here keeps the test body from
    // running, so the tests may use list without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Created());
        imp.reset(GetControlsFactory()->CreateListCtrlImp(dialog.Item(IDC_LIST)));
        list = dynamic_cast<CQVListCtrlImpWin*>(imp.get());
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetHwnd(), dialog.Item(IDC_LIST));
        LVCOLUMNW column{};
        // The mask names the members the list view reads; without LVCF_WIDTH or LVCF_TEXT the
        // values set below would be ignored.
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 120;
        column.pszText = const_cast<wchar_t*>(L"Name");
        ASSERT_EQ(list->InsertColumn(0, column), 0);
    }
    // Appends an item; numbered data when number >= 0, else none.
    int Add(const wchar_t* text, int number)
    {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        // The item count is the first free index, so the new item goes last: with three items
        // present it gets index 3, which is also the value returned.
        item.iItem = list->GetItemCount();
        item.pszText = const_cast<wchar_t*>(text);
        // The new object travels as the item's lParam and belongs to the list once the item is in.
        // It writes its number into deletions when it is deleted, which is how the tests see both
        // the fact and the order. A negative number stores 0, a null data pointer.
        item.lParam = number >= 0 ? (LPARAM) new CCountedItemData(deletions, number) : 0;
        return list->InsertItem(item);
    }
    // Index and number agree at the start, so a number found later in deletions or by NumberAt
    // tells which original item it was, even after other items have gone and the indexes have
    // shifted.
    void AddThree()
    {
        ASSERT_EQ(Add(L"zero", 0), 0);
        ASSERT_EQ(Add(L"one", 1), 1);
        ASSERT_EQ(Add(L"two", 2), 2);
    }
    CQVListCtrlWnd& Wnd() { return list->GetListWnd(); }
    // Only for an index known to hold a counted object: the pointer is cast and dereferenced
    // without a check, so neither a bare item nor an index outside the list may be passed.
    int NumberAt(int index) { return static_cast<CCountedItemData*>(list->GetItemData(index))->Number(); }

    std::vector<int> deletions;  // outlives the window and the implementation
    CListDialog dialog{ListDialogItems(), 170, 130};
    // Declared after dialog and therefore destroyed before it, so the implementation goes while
    // the list view window still exists.
    std::unique_ptr<CQVCtrlImp> imp;
    // The same object as imp under its concrete type; it owns nothing and must not be used once
    // imp has been released.
    CQVListCtrlImpWin* list = nullptr;
};

TEST_F(ListFixture, DeleteAllItemsDeletesEveryObjectLastItemFirst)
{
    AddThree();
    EXPECT_TRUE(list->DeleteAllItems());
    EXPECT_EQ(list->GetItemCount(), 0);
    // The order matters as much as the count: the objects go from the highest index down to 0.
    EXPECT_EQ(deletions, (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(list->DeleteAllItems());  // nothing left to delete
    EXPECT_EQ(deletions.size(), 3u);
}

TEST_F(ListFixture, GetItemDataAnswersMinusOneForIndexesOutsideTheList)
{
    AddThree();
    ASSERT_EQ(Add(L"bare", -1), 3);
    // With the bare item there are four, so 0 to 3 are valid and 4 is the first index past the
    // end. Index 3 must answer a plain null pointer, which keeps "an item without data" apart from
    // "no such item", answered by NoListItemData().
    struct {
        int index;
        int number;  // -1: NoListItemData(); -2: no data
    } const cases[] = {
        {-1, -1}, {4, -1}, {9, -1}, {-7, -1}, {0, 0}, {2, 2}, {3, -2},
    };
    for (const auto& c : cases) {
        CQVDBItemUserData* data = list->GetItemData(c.index);
        if (c.number == -1)
            EXPECT_EQ(data, NoListItemData()) << c.index;
        else if (c.number == -2)
            EXPECT_EQ(data, nullptr) << c.index;
        else
            EXPECT_EQ(NumberAt(c.index), c.number) << c.index;
    }
}

TEST_F(ListFixture, SetItemDataOfTheControlLeavesTheOldObjectAndTheWindowsCanDeleteIt)
{
    AddThree();
    // The old pointer has to be fetched before the call below, because afterwards the item no
    // longer refers to object 1 and nobody else could delete it.
    CQVDBItemUserData* old = list->GetItemData(1);
    EXPECT_TRUE(list->SetItemData(1, new CCountedItemData(deletions, 10)));
    EXPECT_TRUE(deletions.empty());
    delete old;  // its owner's to delete
    EXPECT_EQ(deletions, (std::vector<int>{1}));

    // With true as the third argument the window deletes what the item held before, here object
    // 10, so deletions grows from {1} to {1, 10}.
    EXPECT_TRUE(Wnd().SetItemData(1, new CCountedItemData(deletions, 11), true));
    EXPECT_EQ(deletions, (std::vector<int>{1, 10}));
    // Replacing an object by itself must not delete it, or the item would be left pointing at
    // freed memory. NumberAt(1) still answering 11 confirms it.
    EXPECT_TRUE(Wnd().SetItemData(1, list->GetItemData(1), true));  // the same object stays
    EXPECT_EQ(deletions, (std::vector<int>{1, 10}));
    EXPECT_EQ(NumberAt(1), 11);

    // Index 7 is outside the three items, so the call fails and the object stays with the caller,
    // who has to delete it below.
    auto* stray = new CCountedItemData(deletions, 12);
    EXPECT_FALSE(Wnd().SetItemData(7, stray, true));  // no such item: nothing changes hands
    EXPECT_EQ(deletions, (std::vector<int>{1, 10}));
    delete stray;
}

TEST_F(ListFixture, DeleteItemDeletesItsObjectOnlyWhenTheItemGoes)
{
    AddThree();
    // Index 3 is one past the last item. A refused deletion must leave the data objects alone too.
    EXPECT_FALSE(list->DeleteItem(3));
    EXPECT_FALSE(list->DeleteItem(-1));
    EXPECT_TRUE(deletions.empty());
    EXPECT_TRUE(list->DeleteItem(1));
    EXPECT_EQ(deletions, (std::vector<int>{1}));
    EXPECT_EQ(list->GetItemCount(), 2);
    // The item "two" has moved up from index 2 to 1 and brought its own object along.
    EXPECT_EQ(NumberAt(1), 2);
}

TEST_F(ListFixture, DestroyingTheWindowDeletesEveryObject)
{
    AddThree();
    // The window goes while the implementation object still exists, so the deletions seen next
    // come from the window's end and not from the fixture's teardown.
    dialog.DestroyWindow();
    EXPECT_EQ(deletions, (std::vector<int>{2, 1, 0}));
}

TEST_F(ListFixture, ReleasingTheControlDeletesTheObjectsItWouldLeaveBehind)
{
    AddThree();
    // The handle is copied first because list points into the object that the next line gives
    // away.
    HWND hList = list->GetHwnd();
    // imp gives up ownership here, so the fixture's unique_ptr does not delete the implementation
    // a second time at teardown.
    GetControlsFactory()->Release(imp.release());
    EXPECT_EQ(deletions, (std::vector<int>{2, 1, 0}));
    ASSERT_TRUE(::IsWindow(hList));
    EXPECT_EQ(ListView_GetItemCount(hList), 3);  // the window and its items stay
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = 0;
    ASSERT_TRUE(ListView_GetItem(hList, &item));
    // The lParam is cleared along with the deletion, so the surviving item holds no dangling
    // pointer and destroying the window afterwards adds nothing to the three deletions.
    EXPECT_EQ(item.lParam, 0);
    dialog.DestroyWindow();
    EXPECT_EQ(deletions.size(), 3u);
}

TEST_F(ListFixture, CreateMakesNoWindow)
{
    // The implementation already stands over the dialog's list view. Create must refuse, leave no
    // child with id 499 behind and keep the handle it has.
    EXPECT_FALSE(imp->Create(0, WS_CHILD, RECT{0, 0, 50, 50}, &dialog, 499));
    EXPECT_EQ(::GetDlgItem(dialog, 499), nullptr);
    EXPECT_EQ(list->GetHwnd(), dialog.Item(IDC_LIST));
}

TEST_F(ListFixture, SelectionAndEditingStylesChangeOnlyWhenAsked)
{
    HWND hList = list->GetHwnd();
    // Reads the style from the window at every call, since the setters under test change it.
    // Multiple selection is the absence of LVS_SINGLESEL, so SetMultiSelect(true) has to clear a
    // bit.
    auto style = [&] { return (DWORD)::GetWindowLongPtrW(hList, GWL_STYLE); };
    EXPECT_FALSE(Wnd().IsMultiSelect());
    Wnd().SetMultiSelect(true);
    EXPECT_TRUE(Wnd().IsMultiSelect());
    EXPECT_EQ(style() & LVS_SINGLESEL, 0u);
    // Asking for the same mode twice must leave it as it is; an implementation that merely toggled
    // the bit would fail here.
    Wnd().SetMultiSelect(true);
    EXPECT_TRUE(Wnd().IsMultiSelect());
    Wnd().SetMultiSelect(false);
    EXPECT_NE(style() & LVS_SINGLESEL, 0u);

    Wnd().SetLabelsReadOnly(true);
    EXPECT_EQ(style() & LVS_EDITLABELS, 0u);
    EXPECT_EQ(Wnd().EditLabel(0), nullptr);
    Wnd().SetLabelsReadOnly(false);
    EXPECT_NE(style() & LVS_EDITLABELS, 0u);
}

TEST_F(ListFixture, SelectedAndHotItemsAnswerMinusOneWhenThereIsNone)
{
    AddThree();
    EXPECT_EQ(list->GetFirstSelected(), -1);
    EXPECT_EQ(list->GetHotItem(), -1);
    // Needed before two items can be selected together: under LVS_SINGLESEL selecting item 2 would
    // take the selection from item 0.
    Wnd().SetMultiSelect(true);
    EXPECT_TRUE(list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_TRUE(list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list->GetItemState(2, LVIS_SELECTED | LVIS_FOCUSED) & LVIS_SELECTED, (UINT)LVIS_SELECTED);
    EXPECT_EQ(list->GetFirstSelected(), 0);
    // The search starts after the given index, so from 0 it skips the unselected 1 and answers 2,
    // and from 2 it finds nothing.
    EXPECT_EQ(list->GetNextSelected(0), 2);
    EXPECT_EQ(list->GetNextSelected(2), -1);
    // An index beyond the three items must not be reported back as hot.
    Wnd().SetHotItem(7);
    EXPECT_EQ(list->GetHotItem(), -1);
}

TEST_F(ListFixture, RightClickOnAnItemMakesItHotAndShowsTheMenu)
{
    AddThree();
    imp->SetContextMenu(IDR_TEST_CONTEXT_MENU);
    CRect itemRect;
    ASSERT_TRUE(Wnd().GetItemRect(1, &itemRect, LVIR_LABEL));
    CPoint at = itemRect.CenterPoint();

    // "#32768" is the window class of menus. The menu runs its own modal loop inside the right
    // click, so the watcher has to post Escape to it, or the click below would not return.
    CWindowClassWatcher watcher(::GetCurrentThreadId(), L"#32768",
                                [](HWND hMenu) { ::PostMessageW(hMenu, WM_KEYDOWN, VK_ESCAPE, 0); });
    // The button comes up at once: the view's own press handling waits for it.
    ::PostMessageW(list->GetHwnd(), WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    ::SendMessageW(list->GetHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(watcher.Found());
    EXPECT_EQ(list->GetHotItem(), 1);
}

// A pane that keeps the points of the drags handed to it.
class CDragRecorder : public CQVDragDropPane {
public:
    std::vector<CPoint> drags;
    void BeginDrag(CPoint point) override { drags.push_back(point); }
};

TEST_F(ListFixture, DragBeginsOnlyWhenEnabledAndAfterMoreThanFivePixels)
{
    AddThree();
    CDragRecorder handler;
    Wnd().SetDragHandler(&handler);
    CRect client;
    Wnd().GetClientRect(&client);
    const CPoint press(client.right / 2, client.bottom - 20);  // below the items
    // The distance is measured in a straight line from the press point, not from the previous
    // move: (5, 0) and (-5, 0) are ten apart, yet each is five from the press and starts nothing.
    // (3, 4) is exactly 5; (4, 4) is about 5.66 and begins the drag at move 1.
    struct {
        const char* name;
        bool enabled;
        std::vector<CSize> moves;  // from the press point, with the button down
        int dragAt;                // index of the move that begins the drag; -1 for none
    } const cases[] = {
        {"not enabled", false, {{20, 0}, {0, -15}}, -1},
        {"five pixels across", true, {{5, 0}, {-5, 0}}, -1},
        {"five pixels slanting", true, {{3, 4}, {-4, -3}}, -1},
        {"just over five", true, {{3, 4}, {4, 4}}, 1},
        {"six pixels up", true, {{0, -6}}, 0},
        {"once per press", true, {{10, 0}, {20, 0}, {30, 0}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Wnd().EnableDrag(c.enabled);
        handler.drags.clear();
        HWND hList = Wnd().m_hWnd;
        ::SendMessageW(hList, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        // The list takes the mouse capture on the press just when dragging is enabled; after the
        // button comes up it must not hold it in either case.
        EXPECT_EQ(::GetCapture() == hList, c.enabled);
        for (const CSize& move : c.moves)
            ::SendMessageW(hList, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + move.cx, press.y + move.cy));
        ::SendMessageW(hList, WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
        EXPECT_NE(::GetCapture(), hList);
        if (c.dragAt < 0) {
            EXPECT_TRUE(handler.drags.empty());
        } else {
            ASSERT_EQ(handler.drags.size(), 1u);
            // The handler gets the point of the move that crossed the limit, in client
            // coordinates, not the point of the press.
            EXPECT_EQ(handler.drags[0], press + c.moves[c.dragAt]);
        }
        // Without the button held, moving never drags.
        ::SendMessageW(hList, WM_MOUSEMOVE, 0, MAKELPARAM(press.x + 30, press.y - 30));
        EXPECT_EQ(handler.drags.size(), c.dragAt < 0 ? 0u : 1u);
    }
}

TEST_F(ListFixture, TakingTheFocusReportsTheIndex)
{
    CQVFocusManager manager;
    // 2 is the index the list is to report as its own. The WM_SETFOCUS message alone triggers the
    // report, so the real keyboard focus need not move for this test.
    imp->SetFocusManager(&manager, 2);
    ::SendMessageW(list->GetHwnd(), WM_SETFOCUS, 0, 0);
    EXPECT_EQ(manager.GetFocusIndex(), 2);
}

TEST_F(ListFixture, ReturnAndDeleteInTheLabelEditorStayWithTheEditor)
{
    AddThree();
    HWND hEdit = nullptr;
    auto editText = [&] {
        wchar_t text[64] = L"";
        ::GetWindowTextW(hEdit, text, 64);
        return std::wstring(text);
    };
    ASSERT_TRUE(InForeground(dialog, [&] {
        // Starts from an empty list so that the texts compared at the end come from this edit
        // alone.
        dialog.endedEdits.clear();
        CEdit* edit = Wnd().EditLabel(0);
        hEdit = edit ? edit->GetSafeHwnd() : nullptr;
        if (!hEdit || !Wnd().IsEditing())
            return false;
        ::SetWindowTextW(hEdit, L"renamed");
        ::SendMessageW(hEdit, EM_SETSEL, 0, 0);
        ::PostMessageW(hEdit, WM_KEYDOWN, VK_DELETE, 0);
        // The caret stands before "renamed", so Delete removes the r and leaves "enamed". The keys
        // are posted, not sent, to pass through the message loop where a dialog could take them.
        // The wait also ends if editing stops, and the second check tells that failure from
        // success.
        if (!PumpUntil([&] { return !Wnd().IsEditing() || editText() == L"enamed"; }) || !Wnd().IsEditing())
            return false;
        ::PostMessageW(hEdit, WM_KEYDOWN, VK_RETURN, 0);
        return PumpUntil([&] { return !Wnd().IsEditing(); }) && !dialog.endedEdits.empty();
    }));
    EXPECT_EQ(dialog.acceleratorDeletes, 0);
    EXPECT_EQ(dialog.endedEdits, (std::vector<std::wstring>{L"enamed"}));
    // Return has ended the edit, but it must not also have pressed the default OK button or closed
    // the dialog.
    EXPECT_FALSE(dialog.Notified(IDOK, BN_CLICKED));
    EXPECT_TRUE(::IsWindowVisible(dialog));
}

TEST_F(ListFixture, EndEditLabelCancelsOrAccepts)
{
    AddThree();
    // Cancelling comes first and reports a null text, recorded as "(cancelled)"; accepting then
    // reports "new". Each round must produce exactly one end-of-edit notification.
    for (bool cancel : {true, false}) {
        ASSERT_TRUE(InForeground(dialog, [&] {
            dialog.endedEdits.clear();
            if (!Wnd().EditLabel(1))
                return false;
            ::SetWindowTextW(Wnd().GetEditControl()->GetSafeHwnd(), L"new");
            Wnd().EndEditLabel(cancel);
            return !Wnd().IsEditing() && dialog.endedEdits.size() == 1;
        })) << cancel;
        EXPECT_EQ(dialog.endedEdits[0], cancel ? L"(cancelled)" : L"new");
    }
    Wnd().EndEditLabel(false);  // not editing: nothing happens
    EXPECT_EQ(dialog.endedEdits.size(), 1u);
}

}  // namespace

namespace {

TEST(ListCtrlWndTest, AMadeWindowIsADropTargetFromItsCreation)
{
    // OLE has to be initialised on this thread before a window can be registered as a drop target.
    // The inner block makes the windows and the probe go before AfxOleTerm.
    ASSERT_TRUE(AfxOleInit());
    {
        CTestDialog dialog({});
        ASSERT_TRUE(dialog.Created());
        CQVListCtrlWnd list;
        ASSERT_TRUE(list.CreateEx(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 100, 80),
                                  &dialog, 450));
        COleDropTarget probe;
        // A window can have one registered drop target at a time, so the probe's failure shows
        // that the list registered itself while being created. Once that registration is revoked,
        // the probe succeeds.
        EXPECT_FALSE(probe.Register(&list));  // taken already
        list.RevokeDropTarget();
        EXPECT_TRUE(probe.Register(&list));
        probe.Revoke();
    }
    AfxOleTerm();
}

TEST(ListCtrlWndTest, DeletingTheObjectOfAMadeWindowDeletesItsItemsData)
{
    CTestDialog dialog({});
    ASSERT_TRUE(dialog.Created());
    // Declared before list, so it is still there when the item objects write their numbers into
    // it.
    std::vector<int> deletions;
    auto list = std::make_unique<CQVListCtrlWnd>();
    ASSERT_TRUE(list->CreateEx(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 100, 80),
                               &dialog, 450));
    list->InsertColumn(0, L"Name", LVCFMT_LEFT, 80);
    for (int number : {0, 1}) {
        ASSERT_EQ(list->InsertItem(number, L"item"), number);
        ASSERT_TRUE(list->SetItemData(number, new CCountedItemData(deletions, number), true));
    }
    // The handle is saved because the object that holds it is deleted on the next line; deleting
    // it must destroy the window and, from the last item to the first, the data.
    HWND hList = list->m_hWnd;
    list.reset();
    EXPECT_FALSE(::IsWindow(hList));
    EXPECT_EQ(deletions, (std::vector<int>{1, 0}));
}

}  // namespace
