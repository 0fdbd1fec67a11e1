// The editable list driven by the messages a user's keys and clicks send to
// its list view and buttons, and the check list with items barred from
// checking.

#include "ControlTestSupport.h"

#include "toolkit/controls/ZYSPEditListBox.h"
#include "toolkit/controls/ZYSPExCheckList.h"

#include "classlib/Exceptions.h"
#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kListId = 1;

// Reads the items back in display order, so one comparison covers texts, order and count.
std::vector<std::wstring> Texts(const CZYSPEditListBase& list)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < list.GetCount(); ++i)
        texts.emplace_back(list.GetItemText(i).GetString());
    return texts;
}

// Records the hooks the list calls.
class CRecordingEditList : public CZYSPEditListBox {
public:
    // Each hook adds a line of text with its index, so comparing the vector checks which hooks
    // ran, in what order and for which item.
    std::vector<std::wstring> m_calls;

    void OnAfterAddItem(int index) override { m_calls.push_back(L"added " + std::to_wstring(index)); }
    void OnAfterRenameItem(int index) override { m_calls.push_back(L"renamed " + std::to_wstring(index)); }
    // The index is the item's place after the move: moving item 1 up records up 0, and moving item
    // 0 down records down 1.
    void OnAfterMoveItemUp(int index) override { m_calls.push_back(L"up " + std::to_wstring(index)); }
    void OnAfterMoveItemDown(int index) override { m_calls.push_back(L"down " + std::to_wstring(index)); }
};

// Fill sets the items and the selection, the key and click helpers act on them, and FinishEdit
// ends an open label edit. The members are public because the functions in the case table reach
// them through a reference to this class, which protected access would refuse.
class EditListTest : public testing::Test {
public:
    void SetUp() override
    {
        // Saved before anything else, because PressAltKey alters the thread's key table and
        // TearDown puts it back for the tests that follow.
        ASSERT_TRUE(::GetKeyboardState(m_keys));
        ASSERT_TRUE(CreateTopLevel(m_frame, WS_POPUP | WS_CAPTION, 320, 260));
        ASSERT_TRUE(m_list.Create(L"Items", WS_CHILD | WS_VISIBLE, CRect(10, 10, 250, 200), &m_frame, 500));
        // Adds four buttons, used by index below: 0 new, 1 delete, 2 up, 3 down.
        ASSERT_TRUE(m_list.SetStandardButtons());
        m_frame.SetWindowPos(nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_frame.ShowWindow(SW_SHOWNOACTIVATE);
        PumpPending();
    }

    void TearDown() override
    {
        ::SetKeyboardState(m_keys);
        m_frame.DestroyWindow();
    }

    void Fill(std::initializer_list<const wchar_t*> texts, int selected)
    {
        m_list.GetList().DeleteAllItems();
        for (const wchar_t* text : texts)
            m_list.AddItem(text);
        // With no item to select, item index -1 makes the list view apply the cleared state to all
        // its items.
        if (selected >= 0)
            m_list.SelectItem(selected);
        else
            m_list.GetList().SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        // Cleared last, so the hooks recorded are those of the action under test and not of the
        // filling.
        m_list.m_calls.clear();
    }

    void PressKey(UINT key)
    {
        m_list.GetList().SendMessage(WM_KEYDOWN, key, 1);
        // In a key-up message bits 30 and 31 are set, for a key that was down and is being
        // released, together with a repeat count of 1.
        m_list.GetList().SendMessage(WM_KEYUP, key, 0xC0000001);
    }

    // Alt+key reaches the list as a system key through the message loop.
    void PressAltKey(UINT key)
    {
        BYTE state[256];
        ::GetKeyboardState(state);
        // Both the general and the left Alt entry are marked as down, as they are when the real
        // left key is held.
        state[VK_MENU] = state[VK_LMENU] = 0x80;
        ::SetKeyboardState(state);
        // Bit 29 of the last parameter says that Alt is down; the low bit is the repeat count of
        // 1.
        m_list.GetList().PostMessage(WM_SYSKEYDOWN, key, 0x20000001);
        // Alt has to stay down until the posted key has been handled, so the pump comes before the
        // state is reset.
        PumpPending();
        state[VK_MENU] = state[VK_LMENU] = 0;
        ::SetKeyboardState(state);
    }

    void ClickButton(int button)
    {
        CZYSPButton* pressed = m_list.GetButton(button);
        // The point (3, 3) is in the button's own client coordinates. Press and release hit the
        // same spot, which makes a full click.
        pressed->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        pressed->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    }

    // Types into the open label edit and ends it as Enter (or Escape) does.
    bool FinishEdit(const wchar_t* text, UINT key = VK_RETURN)
    {
        // The list view answers with its edit window while a label is being edited, and with null
        // otherwise.
        HWND edit = reinterpret_cast<HWND>(m_list.GetList().SendMessage(LVM_GETEDITCONTROL));
        if (!edit)
            return false;
        ::SetWindowTextW(edit, text);
        ::SendMessageW(edit, WM_KEYDOWN, key, 1);
        PumpPending();
        // True means that an edit was open and got the key, not that the text was accepted; the
        // callers check the items for that.
        return true;
    }

    CWnd m_frame;
    CRecordingEditList m_list;
    BYTE m_keys[256] = {};   // the thread's key state before the test
};

TEST_F(EditListTest, StandardButtonsCarryTheirKeysInTheirTooltips)
{
    ASSERT_EQ(m_list.GetButtonCount(), 4);
    // One bit for each of the four standard buttons.
    EXPECT_EQ(m_list.GetStandardButtons(), 0x0Fu);
    EXPECT_EQ(ButtonTooltipText(*m_list.GetButton(0)), CString(L"New (Insert)"));
    EXPECT_EQ(ButtonTooltipText(*m_list.GetButton(1)), CString(L"Delete (Delete)"));
    EXPECT_EQ(ButtonTooltipText(*m_list.GetButton(3)), CString(L"Move Item Down (Alt+Down)"));
    for (int i = 0; i < 4; ++i) {
        // The ids follow the index: button 0 has id 2 and button 3 has id 5.
        EXPECT_EQ(m_list.GetButton(i)->GetDlgCtrlID(), i + 2);
        EXPECT_TRUE(m_list.GetButton(i)->HasImage());
        EXPECT_EQ(m_list.GetButton(i)->m_nFlatStyle, CZYSPButton::BUTTONSTYLE_FLAT);
    }
}

TEST_F(EditListTest, ButtonsSitRightToLeftInTheCaptionAboveTheList)
{
    CRect client;
    m_list.GetClientRect(&client);
    const CRect caption = m_list.GetCaptionRect();
    CRect last;
    m_list.GetButton(3)->GetWindowRect(&last);
    m_list.ScreenToClient(&last);
    // The last button ends one pixel inside the right edge: with a client width of 240 it ends at
    // 239.
    EXPECT_EQ(last.right, client.right - 1);
    EXPECT_EQ(last.top, caption.top + 1);
    EXPECT_EQ(last.Height(), caption.Height() - 2);
    CRect first;
    m_list.GetButton(0)->GetWindowRect(&first);
    m_list.ScreenToClient(&first);
    // The buttons stand side by side without gaps. If each is 20 wide and the last ends at 239,
    // the first ends at 179.
    EXPECT_EQ(first.right, last.right - 3 * last.Width());
    CRect listRect;
    m_list.GetList().GetWindowRect(&listRect);
    m_list.ScreenToClient(&listRect);
    // The list takes the full width and all the height below the caption.
    EXPECT_EQ(listRect, CRect(client.left, caption.bottom, client.right, client.bottom));
}

// Every case starts from the items A, B and C. The action receives the fixture and may use its
// helpers; the remaining fields say what must hold afterwards.
struct EditCase {
    const char* name;
    int selected;                               // before the action
    std::function<void(EditListTest&)> act;
    std::vector<std::wstring> items;            // after it
    int selectedAfter;
    // Empty when no hook may run, as for a move beyond either end, a deletion or an abandoned
    // edit.
    std::vector<std::wstring> calls;
};

TEST_F(EditListTest, EditsAsTheKeysAndButtonsAsk)
{
    // The selection follows a moved item: Alt+Up on item 2 swaps C with B, selects 1 and records
    // up 1. After a deletion the index stays where it was, unless it was the last: deleting item 2
    // of three selects 1.
    const EditCase cases[] = {
        {"Up on the first", 0, [](EditListTest& t) { t.ClickButton(2); },
         {L"A", L"B", L"C"}, 0, {}},
        {"Down on the last", 2, [](EditListTest& t) { t.ClickButton(3); },
         {L"A", L"B", L"C"}, 2, {}},
        {"Up in the middle", 1, [](EditListTest& t) { t.ClickButton(2); },
         {L"B", L"A", L"C"}, 0, {L"up 0"}},
        {"Alt+Down", 0, [](EditListTest& t) { t.PressAltKey(VK_DOWN); },
         {L"B", L"A", L"C"}, 1, {L"down 1"}},
        {"Alt+Up", 2, [](EditListTest& t) { t.PressAltKey(VK_UP); },
         {L"A", L"C", L"B"}, 1, {L"up 1"}},
        {"Delete in the middle", 1, [](EditListTest& t) { t.PressKey(VK_DELETE); },
         {L"A", L"C"}, 1, {}},
        {"Delete the last", 2, [](EditListTest& t) { t.PressKey(VK_DELETE); },
         {L"A", L"B"}, 1, {}},
        {"Delete button", 0, [](EditListTest& t) { t.ClickButton(1); },
         {L"B", L"C"}, 0, {}},
        {"Insert and name", 1,
         [](EditListTest& t) {
             auto& c = t;
             c.PressKey(VK_INSERT);
             // The new item goes to the end whatever is selected, here to index 3, and its hook
             // runs once the name is accepted.
             EXPECT_TRUE(c.FinishEdit(L"D"));
         },
         {L"A", L"B", L"C", L"D"}, 3, {L"added 3"}},
        {"Insert left empty", 1,
         [](EditListTest& t) {
             auto& c = t;
             c.PressKey(VK_INSERT);
             // An empty name withdraws the new item, so the added hook must not run.
             EXPECT_TRUE(c.FinishEdit(L""));
         },
         {L"A", L"B", L"C"}, 2, {}},   // the removed item's place goes to the last
        {"Rename", 1,
         [](EditListTest& t) {
             auto& c = t;
             c.PressKey(VK_F2);
             // The index does not change with the text, so the hook reports 1 as well.
             EXPECT_TRUE(c.FinishEdit(L"X"));
         },
         {L"A", L"X", L"C"}, 1, {L"renamed 1"}},
        {"Rename to empty", 1,
         [](EditListTest& t) {
             auto& c = t;
             c.PressKey(VK_F2);
             // An existing item is not removed by an empty name, unlike a new one: it keeps its
             // old text and no hook runs.
             EXPECT_TRUE(c.FinishEdit(L""));
         },
         {L"A", L"B", L"C"}, 1, {}},
        {"Rename cancelled", 0,
         [](EditListTest& t) {
             auto& c = t;
             // Space opens the label edit just as F2 does.
             c.PressKey(VK_SPACE);
             EXPECT_TRUE(c.FinishEdit(L"Y", VK_ESCAPE));
         },
         {L"A", L"B", L"C"}, 0, {}},
        {"Double-click on the empty area", -1,
         [](EditListTest& t) {
             auto& c = t;
             // A point below the three rows, so the double-click hits no item and starts a new
             // one.
             const LPARAM below = MAKELPARAM(20, 150);
             c.m_list.GetList().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, below);
             c.m_list.GetList().SendMessage(WM_LBUTTONUP, 0, below);
             EXPECT_TRUE(c.FinishEdit(L"N"));
         },
         {L"A", L"B", L"C", L"N"}, 3, {L"added 3"}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Label editing needs the focus and ends when it is lost, so the whole action runs while
        // the frame is in the foreground.
        const bool done = InForeground(m_frame.m_hWnd, [&] {
            // Filled inside the body, so that each run of it starts from the same three items.
            Fill({L"A", L"B", L"C"}, c.selected);
            c.act(*this);
            PumpPending();
            // The frame kept the foreground, and with it the editing.
            return ::GetForegroundWindow() == m_frame.m_hWnd;
        });
        ASSERT_TRUE(done);
        EXPECT_EQ(Texts(m_list), c.items);
        EXPECT_EQ(m_list.GetSelItem(), c.selectedAfter);
        EXPECT_EQ(m_list.m_calls, c.calls);
        // The mark of an item still waiting for its name has to be gone whether the item was named
        // or withdrawn.
        EXPECT_FALSE(m_list.IsNewItem());
        EXPECT_EQ(m_list.GetList().SendMessage(LVM_GETEDITCONTROL), 0);
        for (int i = 0; i < m_list.GetButtonCount(); ++i)
            EXPECT_TRUE(m_list.GetButton(i)->IsWindowEnabled()) << "buttons come back after editing";
    }
}

TEST_F(EditListTest, ButtonsAreDisabledWhileALabelIsEdited)
{
    const bool done = InForeground(m_frame.m_hWnd, [&] {
        Fill({L"A", L"B"}, 0);
        if (!m_list.EditItem(0))
            return false;
        // Becomes false if even one button is still enabled, so one check covers them all.
        bool disabled = true;
        for (int i = 0; i < m_list.GetButtonCount(); ++i)
            disabled = disabled && !m_list.GetButton(i)->IsWindowEnabled();
        EXPECT_TRUE(disabled);
        // The size lock is checked here, while the label edit is still open.
        EXPECT_TRUE(m_list.GetEdit().IsSizeLocked());
        // The edit is ended inside the body, while the frame still has the foreground and the edit
        // is still open.
        return FinishEdit(L"A2");
    });
    ASSERT_TRUE(done);
    EXPECT_EQ(Texts(m_list), (std::vector<std::wstring>{L"A2", L"B"}));
}

TEST_F(EditListTest, AClickOnTheSelectedLabelEditsItOnceReleased)
{
    const bool done = InForeground(m_frame.m_hWnd, [&] {
        // Item 1 must be selected beforehand: a click on a selected label edits it, and this test
        // is about that click.
        Fill({L"A", L"B"}, 1);
        m_list.GetList().SetFocus();
        CRect label;
        m_list.GetList().GetItemRect(1, &label, LVIR_LABEL);
        const LPARAM at = MAKELPARAM(label.left + 4, label.CenterPoint().y);
        // Posted, so that it passes through the message loop like a real press, and pumped before
        // the capture is looked at.
        m_list.GetList().PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        PumpPending();
        // The press is held back (captured) until the release.
        EXPECT_EQ(m_list.GetList().m_hWnd, ::GetFocus());
        // The box holds the capture, not the list view inside it, so the release below has to go
        // to the box. Without the capture the rest of the test would mean nothing.
        if (::GetCapture() != m_list.m_hWnd) {
            ADD_FAILURE() << "the press did not capture the mouse";
            return false;
        }
        CPoint release(label.left + 5, label.CenterPoint().y);
        // The point was computed in the list's coordinates, while the release is read in those of
        // the box, which also has a caption above the list.
        m_list.GetList().MapWindowPoints(&m_list, &release, 1);
        m_list.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
        PumpPending();
        // Success needs both: the capture given up and an edit open to take the new text.
        return ::GetCapture() != m_list.m_hWnd && FinishEdit(L"B2");
    });
    ASSERT_TRUE(done);
    EXPECT_EQ(Texts(m_list), (std::vector<std::wstring>{L"A", L"B2"}));
}

TEST_F(EditListTest, TheBrowseButtonTakesTwentyPixelsOfTheEditAndCallsBrowse)
{
    class CBrowsingList : public CZYSPEditListBox {
    public:
        int m_browsed = 0;
        // Counts the calls and does nothing else, so the edit may still be open after the click.
        void OnBrowse() override { ++m_browsed; }
    };
    CBrowsingList list;
    ASSERT_TRUE(list.Create(L"Tools", WS_CHILD | WS_VISIBLE, CRect(10, 10, 250, 200), &m_frame, 501));
    // Switched on before the edit is opened, so that the edit window has the button from the
    // start.
    list.EnableBrowseButton();
    list.AddItem(L"Tool");
    const bool done = InForeground(m_frame.m_hWnd, [&] {
        if (!list.EditItem(0))
            return false;
        CZYSPEditListEdit& edit = list.GetEdit();
        CRect window;
        edit.GetWindowRect(&window);
        CRect client;
        edit.GetClientRect(&client);
        // Both rectangles are now in screen coordinates. If the window ends at 200, the button
        // covers 180 to 200 and the text area must end at 180 or before.
        edit.ClientToScreen(&client);
        EXPECT_EQ(edit.GetBrowseRect(), CRect(window.right - 20, window.top, window.right, window.bottom));
        EXPECT_LE(client.right, window.right - 20) << "the text stays left of the button";
        const CPoint inside = edit.GetBrowseRect().CenterPoint();
        // The button lies outside the client area. Answering HTCAPTION there makes Windows deliver
        // a press on it as a non-client message to the edit.
        EXPECT_EQ(edit.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCAPTION);
        edit.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(inside.x, inside.y));
        CPoint up = inside;
        // The release arrives as a client message, so the same screen point is converted. Its x
        // then lies to the right of the client area.
        edit.ScreenToClient(&up);
        edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
        EXPECT_EQ(list.m_browsed, 1);
        // Asked afresh, because the edit may have closed in the meantime. If it is open, Escape
        // ends it without changing the item.
        HWND open = reinterpret_cast<HWND>(list.GetList().SendMessage(LVM_GETEDITCONTROL));
        if (open)
            ::SendMessageW(open, WM_KEYDOWN, VK_ESCAPE, 1);
        return true;
    });
    EXPECT_TRUE(done);
    // The window is destroyed while the local list object still exists, so none of its messages
    // can reach a dead object.
    list.DestroyWindow();
}

TEST_F(EditListTest, DisablingTheBoxDisablesAndGreysItsButtonsAndList)
{
    // Disabling the box itself has to be passed on to the child windows, which would otherwise
    // keep their own enabled state and look.
    m_list.EnableWindow(FALSE);
    EXPECT_FALSE(m_list.GetList().IsWindowEnabled());
    for (int i = 0; i < m_list.GetButtonCount(); ++i) {
        EXPECT_FALSE(m_list.GetButton(i)->IsWindowEnabled());
        EXPECT_TRUE(m_list.GetButton(i)->m_bGrayDisabled);
    }
    m_list.EnableWindow(TRUE);
    EXPECT_TRUE(m_list.GetList().IsWindowEnabled());
    EXPECT_TRUE(m_list.GetButton(0)->IsWindowEnabled());
    EXPECT_FALSE(m_list.GetButton(0)->m_bGrayDisabled) << "the grey look follows the option again";
}

// No Create was called, so each call must answer with its failure value, be it -1, zero, false or
// an empty text, without using a window.
TEST_F(EditListTest, ABoxWithoutAWindowAnswersNothing)
{
    CZYSPEditListBox none;
    EXPECT_EQ(none.AddItem(L"A"), -1);
    EXPECT_FALSE(none.RemoveItem(0));
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.GetSelItem(), -1);
    EXPECT_TRUE(none.GetItemText(0).IsEmpty());
    EXPECT_FALSE(none.SetStandardButtons());
    EXPECT_FALSE(none.EditItem(0));
}

TEST_F(EditListTest, RemovingTheSelectedItemSelectsTheOneThatTookItsPlace)
{
    Fill({L"A", L"B", L"C"}, 0);
    // The item is removed all the same, as the remaining texts show. The result tells whether
    // another item was selected in its place, not whether the removal succeeded.
    EXPECT_FALSE(m_list.RemoveItem(2)) << "not the selected one";
    EXPECT_TRUE(m_list.RemoveItem(0));
    EXPECT_EQ(m_list.GetSelItem(), 0);
    EXPECT_EQ(Texts(m_list), (std::vector<std::wstring>{L"B"}));
    // The last item goes too, but no item is left to take the selection, so the answer is false
    // again.
    EXPECT_FALSE(m_list.RemoveItem(0)) << "nothing is left to select";
    EXPECT_EQ(m_list.GetCount(), 0);
}

// Three items, all free to be checked at first. Tests bar some of them and then click at the place
// of the check box.
class ExCheckListTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateTopLevel(m_frame, WS_POPUP, 200, 200));
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_HASSTRINGS, CRect(0, 0, 180, 180), &m_frame,
                                  600));
        for (const wchar_t* text : {L"A", L"B", L"C"})
            m_list.AddString(text);
    }
    void TearDown() override { m_frame.DestroyWindow(); }

    std::vector<bool> Enabled() const
    {
        std::vector<bool> flags;
        // Asks for each index in turn, so the result shows whether the flags still line up with
        // the items.
        for (int i = 0; i < m_list.GetCount(); ++i)
            flags.push_back(m_list.IsCheckEnabled(i) != FALSE);
        return flags;
    }
    LPARAM CheckBoxOf(int index) const
    {
        RECT item = {};
        m_list.GetItemRect(index, &item);
        // Four pixels in from the left edge is within the check box, and half the height avoids
        // the neighbouring items: an item from 16 to 32 gives y 24.
        return MAKELPARAM(item.left + 4, (item.top + item.bottom) / 2);
    }

    CWnd m_frame;
    CZYSPExCheckList m_list;
};

TEST_F(ExCheckListTest, ClicksOnADisabledItemsBoxLeaveItsCheck)
{
    m_list.EnableCheck(1, FALSE);
    // Barring an item stops the user, not the program: the check set here must take effect, and it
    // is what the clicks below may not undo.
    m_list.SetCheck(1, 1);
    m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, CheckBoxOf(1));
    m_list.SendMessage(WM_LBUTTONUP, 0, CheckBoxOf(1));
    m_list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, CheckBoxOf(1));
    m_list.SendMessage(WM_LBUTTONUP, 0, CheckBoxOf(1));
    EXPECT_EQ(m_list.GetCheck(1), 1);
    // Space acts on the item with the caret, so the caret is put on the barred one first.
    m_list.SetCaretIndex(1);
    m_list.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_EQ(m_list.GetCheck(1), 1);

    m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, CheckBoxOf(2));
    m_list.SendMessage(WM_LBUTTONUP, 0, CheckBoxOf(2));
    EXPECT_EQ(m_list.GetCheck(2), 1) << "an enabled item's box still checks";
}

TEST_F(ExCheckListTest, ADoubleClickOnAnEnabledBoxTellsTheParent)
{
    class CCommandParent : public CWnd {
    public:
        std::vector<UINT> m_codes;
        BOOL OnCommand(WPARAM wParam, LPARAM) override
        {
            // The notification code is in the high word of wParam. Returning TRUE says that the
            // message was handled.
            m_codes.push_back(HIWORD(wParam));
            return TRUE;
        }
    };
    CCommandParent parent;
    ASSERT_TRUE(CreateTopLevel(parent, WS_POPUP, 200, 200));
    CZYSPExCheckList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS, CRect(0, 0, 180, 180), &parent, 601));
    list.AddString(L"A");
    list.AddString(L"B");
    list.EnableCheck(1, FALSE);
    RECT item = {};
    list.GetItemRect(1, &item);
    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(item.left + 4, (item.top + item.bottom) / 2));
    // The codes collected since the list was created are searched, so no earlier step may have
    // reported a change either.
    EXPECT_TRUE(std::find(parent.m_codes.begin(), parent.m_codes.end(), UINT(CLBN_CHKCHANGE)) ==
                parent.m_codes.end());
    list.GetItemRect(0, &item);
    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(item.left + 4, (item.top + item.bottom) / 2));
    // A double-click message with no press before it still toggles the box, from 0 to 1.
    EXPECT_EQ(list.GetCheck(0), 1);
    EXPECT_GE(std::count(parent.m_codes.begin(), parent.m_codes.end(), UINT(CLBN_CHKCHANGE)), 1);
    // Destroying the parent also destroys the list's window, while both local objects still exist.
    parent.DestroyWindow();
}

TEST_F(ExCheckListTest, InsertingAndDeletingKeepTheFlagsWithTheirItems)
{
    m_list.EnableCheck(1, FALSE);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, true}));
    m_list.InsertString(1, L"New");
    // The barred item B moves from index 1 to 2, and the new item in its old place starts out
    // enabled.
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, false, true}));
    m_list.AddString(L"Last");
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, false, true, true}));
    m_list.DeleteString(0);
    // Deleting the item ahead of it brings B back to index 1 with its flag.
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, true, true}));
    // An index past the end fails in the list box, and the flags must then not lose an entry
    // either.
    EXPECT_EQ(m_list.DeleteString(10), LB_ERR);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, true, true}));
    m_list.ResetContent();
    m_list.AddString(L"Again");
    // Emptying the list drops the flags as well; one left over would be given to an unrelated item
    // later.
    EXPECT_EQ(Enabled(), (std::vector<bool>{true}));
}

TEST_F(ExCheckListTest, EnablingAnItemOutsideTheListIsAnError)
{
    try {
        // With three items the valid indexes are 0 to 2, so 3 is the first one past the end.
        m_list.EnableCheck(3, FALSE);
        // Reached only if nothing was thrown, so a silent return is a failure too.
        ADD_FAILURE() << "no error";
    } catch (CInvalidArgException* e) {
        e->Delete();
    }
    try {
        m_list.EnableCheck(-1, TRUE);
        ADD_FAILURE() << "no error";
    } catch (CInvalidArgException* e) {
        e->Delete();
    }
    // Neither rejected call may have changed a flag before raising its error.
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, true}));
}

}  // namespace
