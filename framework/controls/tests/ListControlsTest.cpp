// List box and combo box kinds on a real dialog: item tables, exact and
// case-sensitive searches, 32-bit item data, a combo box made inside its own
// container, and the key presses the container offers its wrapper.

#include "framework/controls/ComboBoxControl.h"
#include "framework/controls/ComboBoxCtrlImpWin.h"
#include "framework/controls/ControlsFactory.h"
#include "framework/controls/ListBoxControl.h"
#include "framework/controls/ListBoxCtrlImpWin.h"
#include "framework/tests/DialogTemplate.h"
#include "classlib/tests/WindowWaiting.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ids of the controls ListItems puts on each dialog. The tests that create controls themselves use
// other numbers, so a lookup by id cannot find one of these by mistake.
const WORD IDC_LIST = 301;
const WORD IDC_MULTI = 302;
const WORD IDC_COMBO = 303;
const WORD IDC_EDIT_COMBO = 304;

// None of the controls asks for sorting, so items stay in the order they are added and AddString
// answers 0, 1, 2 and so on. The index checks in the tests depend on that.
std::vector<TestDialogItem> ListItems()
{
    return {
        {L"LISTBOX", L"", IDC_LIST, WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 5, 5, 80, 50},
        {L"LISTBOX", L"", IDC_MULTI, WS_BORDER | WS_VSCROLL | LBS_MULTIPLESEL, 90, 5, 80, 50},
        {L"COMBOBOX", L"", IDC_COMBO, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 5, 60, 80, 60},
        {L"COMBOBOX", L"", IDC_EDIT_COMBO, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 90, 60, 80,
         60},
    };
}

// Gives the implementation behind a wrapper as the wanted kind, or null when it is of another
// kind, which the callers check. The pointer still belongs to the wrapper and must not be deleted.
template <class TKind>
TKind* KindOf(const CQVControl& control)
{
    return dynamic_cast<TKind*>(control.GetImp());
}

TEST(ListControlsTest, ListBoxTextReadsOnlyItemsThatExist)
{
    CTestDialog dialog(ListItems());
    ASSERT_TRUE(dialog.Created());
    CQVListBoxControl list;
    list.Attach(dialog.Item(IDC_LIST));
    auto* imp = KindOf<CQVListBoxCtrlImp>(list);
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(list.AddString(L"only"), 0);

    struct {
        int index;
        const wchar_t* expected;
    } const cases[] = {
        {0, L"only"},
        {1, L"untouched"},   // the count itself
        {-1, L"untouched"},
        {5, L"untouched"},
    };
    for (const auto& c : cases) {
        // The text is filled beforehand, so a read that empties or changes it for an index outside
        // the list is noticed.
        CString text(L"untouched");
        imp->GetText(c.index, text);
        EXPECT_STREQ(text.GetString(), c.expected) << c.index;
    }
}

TEST(ListControlsTest, ListBoxOperationsAnswerAsTheListDoes)
{
    CTestDialog dialog(ListItems());
    ASSERT_TRUE(dialog.Created());
    CQVListBoxControl list;
    list.Attach(dialog.Item(IDC_LIST));
    auto* imp = KindOf<CQVListBoxCtrlImp>(list);
    ASSERT_NE(imp, nullptr);

    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.AddString(L"alpha"), 0);
    EXPECT_EQ(list.AddString(L"Beta"), 1);
    EXPECT_EQ(imp->InsertString(1, L"gamma"), 1);
    EXPECT_EQ(list.GetCount(), 3);  // alpha, gamma, Beta
    EXPECT_EQ(imp->GetTextLen(1), 5);
    // 3 is the count, one past the last item.
    EXPECT_EQ(imp->GetTextLen(3), LB_ERR);

    // The calls run while the table is being built, from top to bottom, before the loop compares
    // anything. The order of the rows therefore matters: the selection checks follow the calls
    // that set it, and the deletions come last because they shift the indices.
    struct {
        const char* name;
        int result, expected;
    } const cases[] = {
        {"FindString prefix", imp->FindString(-1, L"ga"), 1},
        {"FindStringExact ignores case", imp->FindStringExact(-1, L"BETA"), 2},
        {"FindStringExact wraps", imp->FindStringExact(2, L"alpha"), 0},
        {"FindStringExact missing", imp->FindStringExact(-1, L"delta"), LB_ERR},
        {"SelectString", imp->SelectString(-1, L"be"), 2},
        {"GetCurSel after SelectString", list.GetCurSel(), 2},
        {"SetCurSel", list.SetCurSel(0), 0},
        {"GetCurSel", list.GetCurSel(), 0},
        {"SetCurSel outside", list.SetCurSel(7), LB_ERR},
        {"DeleteString leaves", list.DeleteString(1), 2},
        {"DeleteString outside", list.DeleteString(9), LB_ERR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;

    CString text;
    // With gamma deleted from index 1, Beta has moved there from 2.
    imp->GetText(1, text);
    EXPECT_STREQ(text.GetString(), L"Beta");
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
}

// The implementation comes straight from the factory here, without a wrapper, so the test owns it
// through the unique_ptr. Selecting items 1 and 3 and then releasing 1 shows that each item keeps
// a state of its own.
TEST(ListControlsTest, MultipleSelectionListKeepsEachItemsState)
{
    CTestDialog dialog(ListItems());
    ASSERT_TRUE(dialog.Created());
    std::unique_ptr<CQVCtrlImp> owned(GetControlsFactory()->CreateListBoxImp(dialog.Item(IDC_MULTI)));
    auto* imp = dynamic_cast<CQVListBoxCtrlImp*>(owned.get());
    ASSERT_NE(imp, nullptr);
    for (const wchar_t* item : {L"one", L"two", L"three", L"four"})
        imp->AddString(item);
    EXPECT_EQ(imp->GetSelCount(), 0);
    EXPECT_NE(imp->SetSel(1, true), LB_ERR);
    EXPECT_NE(imp->SetSel(3, true), LB_ERR);
    EXPECT_EQ(imp->GetSelCount(), 2);
    // The answer has three meanings: above 0 is selected, 0 is not selected, and LB_ERR, which is
    // negative, is no such item. A plain test for non-zero would take the error for a selection.
    EXPECT_GT(imp->GetSel(1), 0);
    EXPECT_EQ(imp->GetSel(2), 0);
    imp->SetSel(1, false);
    EXPECT_EQ(imp->GetSelCount(), 1);
    EXPECT_EQ(imp->GetSel(1), 0);
    EXPECT_EQ(imp->GetSel(9), LB_ERR);
    // A list box comes from its dialog only.
    EXPECT_FALSE(owned->Create(0, WS_CHILD, RECT{0, 0, 50, 50}, &dialog, 399));
    // The refused creation must not leave a window behind.
    EXPECT_EQ(::GetDlgItem(dialog, 399), nullptr);
}

// The combo box of the dialog holding the given items in order.
class ComboFixture : public ::testing::Test {
protected:
    // Attaches the wrapper and adds the items, checking that each one gets the next index, since
    // the tests name items by position. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void Fill(std::initializer_list<const wchar_t*> items)
    {
        ASSERT_TRUE(dialog.Created());
        combo.Attach(dialog.Item(IDC_COMBO));
        imp = KindOf<CQVComboBoxCtrlImp>(combo);
        ASSERT_NE(imp, nullptr);
        int index = 0;
        for (const wchar_t* item : items)
            ASSERT_EQ(combo.AddString(item), index++);
    }

    // Declared before the wrapper, so it is destroyed after it and the combo box window still
    // exists while the wrapper goes away.
    CTestDialog dialog{ListItems()};
    CQVComboBoxControl combo;
    // Points into the wrapper's implementation; not owned, and null until Fill has run.
    CQVComboBoxCtrlImp* imp = nullptr;
};

// Two items differ only in case. The list's own search stops at index 0 for "Arial", while
// SelectStringExact has to pass over it and select 1. A search that finds nothing, such as
// "TIMES", must leave the selection where it was.
TEST_F(ComboFixture, SelectStringExactTakesTheItemOfTheSameCase)
{
    Fill({L"arial", L"Arial", L"Times"});
    EXPECT_EQ(combo.FindStringExact(-1, L"Arial"), 0);  // the list ignores case
    EXPECT_EQ(combo.SelectStringExact(L"Arial"), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.SelectStringExact(L"TIMES"), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), 1);  // unchanged
    EXPECT_EQ(combo.SelectStringExact(L"Times"), 2);
}

// Unlike the list's own search, which begins after the given index, this one examines the start
// itself and ends at the last item. From 2 it finds "Arial" at 2, but it does not reach "Times" at
// 0. A negative start counts as the beginning, and a start past the end finds nothing.
TEST_F(ComboFixture, FindStringExactCaseStartsAtTheStartAndDoesNotWrap)
{
    Fill({L"Times", L"arial", L"Arial", L"Courier"});
    struct {
        int start;
        const wchar_t* text;
        int expected;
    } const cases[] = {
        {2, L"Arial", 2},     // the start itself is examined
        {0, L"Arial", 2},
        {3, L"Arial", CB_ERR},
        {2, L"Times", CB_ERR},  // no wrapping to index 0
        {-4, L"Times", 0},
        {0, L"ARIAL", CB_ERR},
        {0, L"Arial ", CB_ERR},
        {9, L"Courier", CB_ERR},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(imp->FindStringExactCase(cases[i].start, cases[i].text), cases[i].expected) << "case " << i;
    // The list's own search wraps.
    EXPECT_EQ(imp->FindStringExact(2, L"Times"), 0);
}

// A successful read answers the length of the text, 5 for "first". An index outside the list
// answers CB_ERR and leaves the caller's string as it was.
TEST_F(ComboFixture, ItemTextReadsOnlyItemsThatExist)
{
    Fill({L"first", L"second"});
    struct {
        int index;
        int result;
        const wchar_t* text;
    } const cases[] = {
        {0, 5, L"first"},
        {1, 6, L"second"},
        {2, CB_ERR, L"untouched"},  // the count itself
        {-1, CB_ERR, L"untouched"},
    };
    for (const auto& c : cases) {
        CString text(L"untouched");
        EXPECT_EQ(combo.GetLBText(c.index, text), c.result) << c.index;
        EXPECT_STREQ(text.GetString(), c.text) << c.index;
    }
    EXPECT_EQ(imp->InsertString(1, L"middle"), 1);
    // DeleteString answers how many items are left: first, middle and second become two, and
    // middle moves to index 0.
    EXPECT_EQ(imp->DeleteString(0), 2);
    EXPECT_EQ(imp->DeleteString(5), CB_ERR);
    CString text;
    combo.GetLBText(0, text);
    EXPECT_STREQ(text.GetString(), L"middle");
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(ComboFixture, ItemDataHoldsThirtyTwoBitNumbers)
{
    Fill({L"a", L"b", L"c", L"d", L"e"});
    // The extremes show that no bits are lost and the sign is kept. -1 is left out because it
    // equals CB_ERR, so reading it back could not be told from a failure.
    const int values[] = {0, 7, -2, INT_MAX, INT_MIN};
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(imp->SetItemData(i, values[i]), CB_ERR);
    // Read in a second loop, after all the values are set, so a value stored with the wrong item
    // would show up.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(imp->GetItemData(i), values[i]) << i;
    EXPECT_EQ(imp->SetItemData(5, 1), CB_ERR);
    EXPECT_EQ(imp->GetItemData(5), CB_ERR);
}

// ShowDropDown returns before the list opens: neither the state nor the notification changes until
// the message loop runs. The state is asked with SendMessage, which on the same thread does not
// dispatch posted messages and so does not spoil the first check.
TEST_F(ComboFixture, ShowDropDownIsPosted)
{
    Fill({L"a", L"b"});
    HWND hCombo = dialog.Item(IDC_COMBO);
    imp->ShowDropDown(true);
    EXPECT_FALSE(::SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(dialog.Notified(IDC_COMBO, CBN_DROPDOWN));
    EXPECT_TRUE(PumpUntil([&] { return dialog.Notified(IDC_COMBO, CBN_DROPDOWN); }));
    EXPECT_TRUE(::SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    imp->ShowDropDown(false);
    EXPECT_TRUE(PumpUntil([&] { return ::SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
}

TEST_F(ComboFixture, AttachedComboBoxStaysWithItsDialog)
{
    Fill({L"a"});
    HWND hCombo = dialog.Item(IDC_COMBO);
    // The shared operations, not the container's.
    combo.SetWindowRect(RECT{10, 100, 110, 124});
    // The window rectangle comes in screen coordinates and is mapped to the dialog's client area,
    // the coordinates SetWindowRect was given.
    RECT rect;
    ::GetWindowRect(hCombo, &rect);
    ::MapWindowPoints(nullptr, dialog, (LPPOINT)&rect, 2);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 100);
    combo.Show(false);
    EXPECT_FALSE(::IsWindowVisible(hCombo));
    // The wrapper already has a combo box, so it must refuse to create another.
    EXPECT_FALSE(combo.Create(0, WS_CHILD, RECT{0, 0, 50, 20}, &dialog, 1300));
    // Detaching gives the window up without destroying it; the dialog's combo box and its one item
    // are still there.
    combo.Detach();
    EXPECT_TRUE(::IsWindow(hCombo));
    EXPECT_EQ(::SendMessageW(hCombo, CB_GETCOUNT, 0, 0), 1);
}

// The sizes a window is asked to take while it lives.
class CSizeRequests {
public:
    // The hook covers the current thread only and is called before the window procedure gets the
    // message, so it sees the size that was asked for and not the one the combo box settles on.
    // The callback is static and finds its object through s_current, so only one instance may
    // exist at a time.
    explicit CSizeRequests(HWND hWnd) : m_hWnd(hWnd)
    {
        s_current = this;
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
    }
    // The hook is removed before the pointer is cleared, so later messages are no longer delivered
    // to it.
    ~CSizeRequests()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_current = nullptr;
    }
    // Copies, because the structure in the message is valid only while the message is being
    // handled.
    std::vector<WINDOWPOS> sizes;

private:
    // Records a request only when the code is HC_ACTION, where lParam does point to a CWPSTRUCT,
    // and only for the watched window. Every call is passed on, so other hooks keep working.
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        auto* msg = reinterpret_cast<CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && s_current && msg->hwnd == s_current->m_hWnd && msg->message == WM_WINDOWPOSCHANGING) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(msg->lParam);
            // With SWP_NOSIZE the width and height are to be ignored, so a plain move or a change
            // of order is not recorded.
            if (!(pos->flags & SWP_NOSIZE))
                s_current->sizes.push_back(*pos);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline CSizeRequests* s_current = nullptr;
    HWND m_hWnd;
    HHOOK m_hook;
};

// The rectangle is 70 - 10 = 60 pixels wide. The field takes those 60, while its drop-down list is
// widened to 100.
TEST(ListControlsTest, CreatedComboBoxListIsAtLeastAHundredPixelsWide)
{
    CTestDialog dialog(ListItems());
    ASSERT_TRUE(dialog.Created());
    CQVComboBoxControl combo;
    ASSERT_TRUE(combo.Create(0, WS_CHILD | WS_VISIBLE, RECT{10, 10, 70, 34}, &dialog, 1210));
    HWND hCombo = KindOf<CQVComboBoxCtrlImpWin>(combo)->GetHwnd();
    EXPECT_EQ(::SendMessageW(hCombo, CB_GETDROPPEDWIDTH, 0, 0), 100);
    // Made at the container's origin at once, before any SetWindowRect.
    RECT field;
    ::GetWindowRect(hCombo, &field);
    ::MapWindowPoints(nullptr, ::GetParent(hCombo), (LPPOINT)&field, 2);
    EXPECT_EQ(field.left, 0);
    EXPECT_EQ(field.top, 0);
    EXPECT_EQ(field.right, 60);
}

// A combo wrapper that takes the keys it is told to.
class CKeyTakingCombo : public CQVComboBoxControl {
public:
    // The answer OnKeyDown gives: true means the wrapper has used the key and the combo box must
    // not act on it.
    bool takeKeys = false;
    // Keys offered so far, in order, so a key offered twice would be noticed.
    std::vector<UINT> asked;
    bool OnKeyDown(UINT virtualKey) override
    {
        asked.push_back(virtualKey);
        return takeKeys;
    }
};

// Follows a combo box made by the wrapper through its whole life: creation inside a container,
// moving, hiding, key presses, and the end of both windows.
TEST(ListControlsTest, CreatedComboBoxLivesInItsContainer)
{
    CTestDialog dialog(ListItems());
    ASSERT_TRUE(dialog.Created());
    // Declared outside the block, so the handles can still be checked after the wrapper is gone.
    HWND hCombo = nullptr, hContainer = nullptr;
    {
        CKeyTakingCombo combo;
        ASSERT_TRUE(combo.Create(0, WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 130, 34}, &dialog, 1200));
        // A second creation on the same wrapper is refused; the checks that follow still find the
        // first combo box.
        EXPECT_FALSE(combo.Create(0, WS_CHILD | WS_VISIBLE, RECT{10, 10, 130, 34}, &dialog, 1201));
        auto* imp = KindOf<CQVComboBoxCtrlImpWin>(combo);
        ASSERT_NE(imp, nullptr);
        hCombo = imp->GetHwnd();
        ASSERT_NE(hCombo, nullptr);
        hContainer = ::GetParent(hCombo);
        EXPECT_EQ(::GetParent(hContainer), dialog.m_hWnd);
        EXPECT_EQ(::GetDlgCtrlID(hCombo), 1200);
        EXPECT_EQ(::GetDlgCtrlID(hContainer), 0);
        // The two lowest style bits hold the kind of combo box. Create was given no kind, so
        // CBS_DROPDOWNLIST must come from the implementation.
        EXPECT_EQ(::GetWindowLongPtrW(hCombo, GWL_STYLE) & 3, CBS_DROPDOWNLIST);

        // Has to exist before the move, since it records only the requests made during its
        // lifetime.
        CSizeRequests requests(hCombo);
        combo.SetWindowRect(RECT{20, 40, 140, 64});
        RECT container;
        ::GetWindowRect(hContainer, &container);
        ::MapWindowPoints(nullptr, dialog, (LPPOINT)&container, 2);
        EXPECT_EQ(container.left, 20);
        EXPECT_EQ(container.top, 40);
        EXPECT_EQ(container.right - container.left, 120);
        EXPECT_EQ(container.bottom - container.top, 24);
        // The combo box is asked for the container's width at its top, and
        // 100 pixels more height for its list (it then keeps its field's
        // height as its window and the rest for the list).
        ASSERT_FALSE(requests.sizes.empty());
        // The first request is the one checked, as the combo box may adjust its size afterwards.
        // The rectangle of 120 by 24 becomes 120 by 24 + 100 = 124, at 0,0 because the position is
        // relative to the container.
        const WINDOWPOS& asked = requests.sizes.front();
        EXPECT_EQ(asked.x, 0);
        EXPECT_EQ(asked.y, 0);
        EXPECT_EQ(asked.cx, 120);
        EXPECT_EQ(asked.cy, 124);

        combo.Show(false);
        EXPECT_FALSE(::IsWindowVisible(hContainer));
        // A window counts as visible only if its parents are visible too, so hiding the container
        // is enough to hide the combo box.
        EXPECT_FALSE(::IsWindowVisible(hCombo));
        combo.Show(true);
        EXPECT_TRUE(::IsWindowVisible(hCombo));

        // Key presses in the combo box reach the wrapper first.
        for (const wchar_t* item : {L"one", L"two", L"three"})
            combo.AddString(item);
        combo.SetCurSel(0);
        // Starting from item 0, a Down key the wrapper takes leaves the selection at 0, and one it
        // lets through moves it to 1. The order matters, because the second case relies on the
        // first not having moved the selection.
        struct {
            bool take;
            int selectionAfter;
        } const cases[] = {{true, 0}, {false, 1}};
        for (const auto& c : cases) {
            combo.takeKeys = c.take;
            combo.asked.clear();
            ::PostMessageW(hCombo, WM_KEYDOWN, VK_DOWN, 1);
            EXPECT_TRUE(PumpUntil([&] { return !combo.asked.empty(); })) << c.take;
            // The wait above may end as soon as the wrapper has been asked. The remaining messages
            // are handled here, so the combo box has had its chance to act before the selection is
            // read.
            PumpPending();
            EXPECT_EQ(combo.asked, std::vector<UINT>{VK_DOWN}) << c.take;
            EXPECT_EQ(combo.GetCurSel(), c.selectionAfter) << c.take;
        }
    }
    // Both windows went with the implementation.
    EXPECT_FALSE(::IsWindow(hCombo));
    // The container was made along with the combo box and must not stay behind on the dialog.
    EXPECT_FALSE(::IsWindow(hContainer));
}

// The edit field's selection is given as a start and an end position. Selecting all of "hello
// world" gives 0 to 11, its full length.
TEST(ListControlsTest, EditComboBoxSelectsItsText)
{
    CTestDialog dialog(ListItems());
    ASSERT_TRUE(dialog.Created());
    std::unique_ptr<CQVCtrlImp> owned(GetControlsFactory()->CreateEditComboBoxImp(dialog.Item(IDC_EDIT_COMBO)));
    auto* imp = dynamic_cast<CQVEditComboBoxCtrlImp*>(owned.get());
    ASSERT_NE(imp, nullptr);
    imp->AddString(L"choice");
    imp->SetText(L"hello world");

    int start = -1, end = -1;
    imp->SetEditSel(2, 5);
    // The answer is the end position 5, not the 3 characters selected; the start comes back
    // through the first argument.
    EXPECT_EQ(imp->GetEditSel(start, end), 5);
    EXPECT_EQ(start, 2);
    imp->SelectAllText();
    EXPECT_EQ(imp->GetEditSel(start, end), 11);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 11);

    // It works on its dialog's combo box only.
    imp->SetOwner(nullptr);
    EXPECT_FALSE(owned->Create(0, WS_CHILD, RECT{0, 0, 50, 20}, &dialog, 1400));
    EXPECT_EQ(::GetDlgItem(dialog, 1400), nullptr);
    // The item added at the beginning is still there, so the refused creation left the attached
    // combo box as it was.
    EXPECT_EQ(imp->GetCount(), 1);
}

}  // namespace
