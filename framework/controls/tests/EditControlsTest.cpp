// Edit kinds on real windows: the plain edit's Create and clipboard
// operations, the spin edit's layout and the calls its owner receives for
// clicks, keys and focus, and the time edit's notifications to its dialog.

#include "framework/controls/ControlsFactory.h"
#include "framework/controls/EditControls.h"
#include "framework/controls/EditCtrlImpWin.h"
#include "framework/controls/SpinEditCtrlImpWin.h"
#include "framework/controls/TimeEditCtrlImpWin.h"
#include "framework/tests/DialogTemplate.h"
#include "classlib/tests/WindowWaiting.h"

#include "base/graphics/FontData.h"
#include "base/graphics/GdiPlus.h"
#include "base/win/ClipboardSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Items 301 to 303 are in the dialog template. IDC_MADE is not, so dialog.Item finds it only after
// a test has created a direct child with that id. The spin made over the placeholder also gets
// 304, but as a child of the placeholder and not of the dialog.
const WORD IDC_EDIT = 301;
const WORD IDC_BUTTON = 302;
const WORD IDC_PLACEHOLDER = 303;
const WORD IDC_MADE = 304;

// The order matters for the Tab test: the placeholder directly follows the button, so Tab on the
// button leads to it. All three items are tab stops.
std::vector<TestDialogItem> EditItems()
{
    return {
        {L"EDIT", L"abc", IDC_EDIT, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 5, 5, 80, 12},
        {L"BUTTON", L"OK", IDC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, 5, 25, 50, 14},
        {L"STATIC", L"", IDC_PLACEHOLDER, WS_TABSTOP, 5, 45, 60, 14},
    };
}

// Null has two meanings here: the implementation has no window, or it is null or not window-based,
// as dynamic_cast gives null for both of the latter.
HWND WindowOf(const CQVCtrlImp* imp)
{
    auto* win = dynamic_cast<const CQVCtrlImpWin*>(imp);
    return win ? win->GetHwnd() : nullptr;
}

// Longer texts are cut at 255 characters. The zeroed buffer makes a failed read come back as an
// empty string.
std::wstring TextOf(HWND hWnd)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(hWnd, text, 256);
    return text;
}

// Gives the name as the class was registered, which may differ in case from the name used to
// create the window.
std::wstring ClassOf(HWND hWnd)
{
    wchar_t name[64] = {};
    ::GetClassNameW(hWnd, name, 64);
    return name;
}

// A window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND hWnd)
{
    // GetWindowRect answers in screen coordinates. A null source window tells MapWindowPoints to
    // map from the screen, and the RECT is passed as the two points that it consists of.
    RECT rect{};
    ::GetWindowRect(hWnd, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Compares edges, not width and height. These are non-fatal checks, so one run reports every edge
// that is off.
void ExpectRect(const RECT& rect, int left, int top, int right, int bottom)
{
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

// The steps run left to right and stop at the first failure. An empty text leaves the clipboard
// emptied with no text format on it, which is how the tests get a clipboard that has nothing to
// paste. The explicit Close makes its result count too.
bool PutClipboardText(const std::wstring& text)
{
    ClipboardSession clipboard;
    return clipboard.Open() && clipboard.Empty() && (text.empty() || clipboard.SetUnicodeText(text)) &&
           clipboard.Close();
}

// An empty result can also mean that the clipboard could not be opened or held no text, so the
// tests compare with non-empty texts.
std::wstring ClipboardText()
{
    ClipboardSession clipboard;
    std::wstring text;
    if (clipboard.Open())
        clipboard.GetUnicodeText(text);
    return text;
}

// ---- Plain edit ----

TEST(EditControlsTest, CreateOnAnAttachedWrapperKeepsTheAttachedWindow)
{
    CTestDialog dialog(EditItems());
    ASSERT_TRUE(dialog.Created());
    CQVEditControl edit;
    edit.Attach(dialog.Item(IDC_EDIT));
    CQVCtrlImp* attached = edit.GetImp();
    ASSERT_NE(attached, nullptr);
    // The wrapper already holds the template's edit, so Create must refuse. The checks below show
    // that the same implementation object and window stay in place and that no stray window with
    // the new id was left in the dialog.
    EXPECT_FALSE(edit.Create(0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 20}, &dialog, IDC_MADE));
    EXPECT_EQ(edit.GetImp(), attached);
    EXPECT_EQ(WindowOf(edit.GetImp()), dialog.Item(IDC_EDIT));
    EXPECT_EQ(dialog.Item(IDC_MADE), nullptr);
}

TEST(EditControlsTest, CreateMakesAnEditWindowWithTheId)
{
    CTestDialog dialog(EditItems());
    ASSERT_TRUE(dialog.Created());
    CQVEditControl edit;
    ASSERT_TRUE(edit.Create(0, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 80, 110, 100}, &dialog, IDC_MADE));
    HWND hMade = dialog.Item(IDC_MADE);
    ASSERT_NE(hMade, nullptr);
    EXPECT_EQ(WindowOf(edit.GetImp()), hMade);
    // Compared without regard to case, since window class names are matched that way by the
    // system.
    EXPECT_EQ(_wcsicmp(ClassOf(hMade).c_str(), L"Edit"), 0);
    ExpectRect(RectInParent(hMade), 10, 80, 110, 100);
    edit.SetText(L"typed");
    EXPECT_EQ(TextOf(hMade), L"typed");
    // The window belongs to the dialog: letting go of the wrapper leaves it.
    edit.Detach();
    EXPECT_TRUE(::IsWindow(hMade));
}

TEST(EditControlsTest, ClearDeletesTheSelectionOrTheCharacterAfterTheCaret)
{
    CTestDialog dialog(EditItems());
    ASSERT_TRUE(dialog.Created());
    HWND hEdit = dialog.Item(IDC_EDIT);
    CQVEditControl edit;
    edit.Attach(hEdit);
    // Equal start and end mean a bare caret, and then Clear removes the one character after it:
    // "abc" with the caret at 1 becomes "ac". At the end of the text there is nothing to remove,
    // yet the call still reports success.
    struct {
        const char* name;
        const wchar_t* text;
        int start, end;
        const wchar_t* after;
    } const cases[] = {
        {"caret at the end, no selection", L"abc", 3, 3, L"abc"},
        {"caret inside, no selection", L"abc", 1, 1, L"ac"},
        {"caret at the start, no selection", L"abc", 0, 0, L"bc"},
        {"a selection", L"abcd", 1, 3, L"ad"},
        {"an empty field", L"", 0, 0, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::SetWindowTextW(hEdit, c.text);
        // Must follow the new text, because setting an edit's text resets its selection.
        edit.SetSel(c.start, c.end);
        // Holds in every row, even for the empty field: CanClear does not depend on a selection,
        // unlike CanCut and CanCopy.
        EXPECT_TRUE(edit.CanClear());
        EXPECT_TRUE(edit.Clear());
        EXPECT_EQ(TextOf(hEdit), c.after);
    }
}

TEST(EditClipboardTest, CutAndCopyNeedASelection)
{
    CTestDialog dialog(EditItems());
    ASSERT_TRUE(dialog.Created());
    HWND hEdit = dialog.Item(IDC_EDIT);
    CQVEditControl edit;
    edit.Attach(hEdit);
    ::SetWindowTextW(hEdit, L"hello world");
    // A known text on the clipboard, so that the refused Cut and Copy below can be shown to leave
    // it alone.
    ASSERT_TRUE(PutClipboardText(L"before"));

    edit.SetSel(5, 5);
    EXPECT_FALSE(edit.CanCut());
    EXPECT_FALSE(edit.CanCopy());
    EXPECT_FALSE(edit.Cut());
    EXPECT_FALSE(edit.Copy());
    EXPECT_EQ(TextOf(hEdit), L"hello world");
    EXPECT_EQ(ClipboardText(), L"before");

    edit.SetSel(0, 5);
    EXPECT_TRUE(edit.CanCopy());
    EXPECT_TRUE(edit.Copy());
    EXPECT_EQ(ClipboardText(), L"hello");
    EXPECT_EQ(TextOf(hEdit), L"hello world");

    // The end is exclusive: 5 to 11 covers the six characters of " world", including the space,
    // and leaves "hello".
    edit.SetSel(5, 11);
    EXPECT_TRUE(edit.CanCut());
    EXPECT_TRUE(edit.Cut());
    EXPECT_EQ(ClipboardText(), L" world");
    EXPECT_EQ(TextOf(hEdit), L"hello");
}

TEST(EditClipboardTest, PasteTakesTextFromTheClipboard)
{
    CTestDialog dialog(EditItems());
    ASSERT_TRUE(dialog.Created());
    HWND hEdit = dialog.Item(IDC_EDIT);
    CQVEditControl edit;
    edit.Attach(hEdit);
    ::SetWindowTextW(hEdit, L"ac");

    // With no text on the clipboard, Paste has to fail and must not touch the field, even though
    // the caret is in a place where text could go.
    ASSERT_TRUE(PutClipboardText(L""));
    EXPECT_FALSE(edit.CanPaste());
    edit.SetSel(1, 1);
    EXPECT_FALSE(edit.Paste());
    EXPECT_EQ(TextOf(hEdit), L"ac");

    // Offered as Unicode text; the clipboard offers CF_TEXT from it.
    ASSERT_TRUE(PutClipboardText(L"b"));
    EXPECT_TRUE(edit.CanPaste());
    // The caret goes between "a" and "c", so the pasted "b" has to land at the caret, not at an
    // end of the text.
    edit.SetSel(1, 1);
    EXPECT_TRUE(edit.Paste());
    EXPECT_EQ(TextOf(hEdit), L"abc");
}

TEST(EditControlsTest, EditOperationsOnTheField)
{
    CTestDialog dialog(EditItems());
    ASSERT_TRUE(dialog.Created());
    HWND hEdit = dialog.Item(IDC_EDIT);
    // The unique_ptr owns the object that the factory made; the cast pointer below only looks at
    // it and must not be deleted or used after it.
    std::unique_ptr<CQVCtrlImp> owned(GetControlsFactory()->CreateEditImp(hEdit));
    auto* edit = dynamic_cast<CQVEditCtrlImp*>(owned.get());
    ASSERT_NE(edit, nullptr);

    EXPECT_TRUE(edit->SetReadOnly(true));
    // Reads the style bit from the window itself, so the test sees the field's real state and not
    // only the call's return value.
    EXPECT_NE(::GetWindowLongPtrW(hEdit, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_TRUE(edit->SetReadOnly(false));
    EXPECT_EQ(::GetWindowLongPtrW(hEdit, GWL_STYLE) & ES_READONLY, 0);

    edit->SetModify(true);
    EXPECT_TRUE(edit->GetModify());
    edit->SetModify(false);
    EXPECT_FALSE(edit->GetModify());

    edit->LimitText(12);
    EXPECT_EQ(edit->GetLimitText(), 12);

    ::SetWindowTextW(hEdit, L"abcdef");
    edit->SetSel(2, 4);
    // Start values that no selection has, so 2 and 4 can only come from GetSel.
    int start = -1, end = -1;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4);
    edit->ReservedOption(1);  // no effect
    EXPECT_EQ(TextOf(hEdit), L"abcdef");
}

TEST(EditClipboardTest, EditWithoutWindowAnswersNothing)
{
    // Two cases of a missing window: first a wrapper with nothing attached, then further down an
    // implementation object that exists but was given a null handle.
    CQVEditControl wrapper;
    EXPECT_FALSE(wrapper.Cut());
    EXPECT_FALSE(wrapper.Copy());
    EXPECT_FALSE(wrapper.Paste());
    EXPECT_FALSE(wrapper.Clear());
    EXPECT_FALSE(wrapper.CanClear());

    std::unique_ptr<CQVCtrlImp> owned(GetControlsFactory()->CreateEditImp(nullptr));
    auto* edit = dynamic_cast<CQVEditCtrlImp*>(owned.get());
    ASSERT_NE(edit, nullptr);
    // Text is put on the clipboard first, so that the refusals of Paste and CanPaste below come
    // from the missing window and not from an empty clipboard.
    ASSERT_TRUE(PutClipboardText(L"text"));
    EXPECT_FALSE(edit->SetReadOnly(true));
    EXPECT_FALSE(edit->GetModify());
    EXPECT_EQ(edit->GetLimitText(), 0);
    // GetSel without a window must leave both arguments as they were, so a caller has to set them
    // beforehand.
    int start = 7, end = 9;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 9);
    EXPECT_FALSE(edit->Cut());
    EXPECT_FALSE(edit->Copy());
    EXPECT_FALSE(edit->Clear());
    EXPECT_FALSE(edit->Paste());
    EXPECT_FALSE(edit->CanPaste());
    EXPECT_FALSE(edit->CanClear());
}

// ---- Spin edit ----

// Records the owner calls in the order they come.
class CRecordingSpinOwner : public CQVSpinEditOwner {
public:
    // Each call becomes one string, such as "delta 5 1" for position 5 and a step of 1, so a test
    // can compare kinds, values and order in one go.
    void OnSpinDelta(int position, int delta) override
    {
        m_calls.push_back("delta " + std::to_string(position) + " " + std::to_string(delta));
    }
    void OnEditChanged() override { m_calls.push_back("changed"); }
    // Every key is recorded, but only m_consumedKey is reported as handled. Returning true keeps
    // the key from the field; returning false lets it go on.
    bool OnEditKeyDown(UINT virtualKey) override
    {
        m_calls.push_back("key " + std::to_string(virtualKey));
        return virtualKey == m_consumedKey;
    }

    std::vector<std::string> m_calls;
    UINT m_consumedKey = VK_DELETE;
};

// Gives the concrete type, since the tests need GetEdit, GetSpin and CreateChildren. The result is
// null if the factory's object is of another type.
std::unique_ptr<CQVSpinEditCtrlImpWin> MakeSpinEdit(HWND hWnd)
{
    return std::unique_ptr<CQVSpinEditCtrlImpWin>(
        dynamic_cast<CQVSpinEditCtrlImpWin*>(GetControlsFactory()->CreateSpinEditImp(hWnd)));
}

TEST(EditControlsTest, SpinEditPlacesFieldAndSpinInItsContainer)
{
    CTestDialog dialog(EditItems());
    ASSERT_TRUE(dialog.Created());
    // Declared before the spin edit, so it is destroyed after it: the spin edit calls its owner
    // for as long as its windows live.
    CRecordingSpinOwner owner;
    auto spinEdit = MakeSpinEdit(nullptr);
    ASSERT_NE(spinEdit, nullptr);
    // The container is made by SetOwner: without it nothing can be created.
    EXPECT_FALSE(spinEdit->Create(0, WS_CHILD | WS_VISIBLE, RECT{20, 100, 120, 120}, &dialog, IDC_MADE));
    spinEdit->SetOwner(&owner);
    ASSERT_TRUE(spinEdit->Create(0, WS_CHILD | WS_VISIBLE, RECT{20, 100, 120, 120}, &dialog, IDC_MADE));

    HWND hContainer = spinEdit->GetHwnd();
    ASSERT_NE(hContainer, nullptr);
    EXPECT_EQ(::GetParent(hContainer), dialog.m_hWnd);
    EXPECT_EQ(::GetDlgCtrlID(hContainer), 0);  // the id given to Create is not used
    ExpectRect(RectInParent(hContainer), 20, 100, 120, 120);
    HWND hEdit = spinEdit->GetEdit()->GetHwnd();
    HWND hSpin = spinEdit->GetSpin()->GetHwnd();
    ASSERT_NE(hEdit, nullptr);
    ASSERT_NE(hSpin, nullptr);
    EXPECT_EQ(::GetParent(hEdit), hContainer);
    EXPECT_EQ(::GetParent(hSpin), hContainer);
    EXPECT_EQ(ClassOf(hSpin), UPDOWN_CLASSW);
    EXPECT_EQ(::GetDlgCtrlID(hEdit), 0);
    EXPECT_EQ(::GetDlgCtrlID(hSpin), 1);
    // In a container of 100 by 20 the field ends 18 pixels before the right edge (82). The spin
    // runs from 16 pixels before the edge to 1 before it (84 to 99) and stops 1 pixel above the
    // bottom (19).
    ExpectRect(RectInParent(hEdit), 0, 0, 82, 20);
    ExpectRect(RectInParent(hSpin), 84, 0, 99, 19);
    // Not buddies: the spin's moves reach the owner, not the field.
    EXPECT_EQ((HWND)::SendMessageW(hSpin, UDM_GETBUDDY, 0, 0), nullptr);

    // Moved and resized: the children follow the new size.
    spinEdit->SetWindowRect(RECT{10, 90, 70, 114});
    // The new size is 60 by 24, so the same distances give a field 42 wide and a spin from 44 to
    // 59 with its bottom at 23.
    ExpectRect(RectInParent(hContainer), 10, 90, 70, 114);
    ExpectRect(RectInParent(hEdit), 0, 0, 42, 24);
    ExpectRect(RectInParent(hSpin), 44, 0, 59, 23);

    // Text and focus are the field's; show and enable reach all three.
    spinEdit->SetText(L"42");
    EXPECT_EQ(TextOf(hEdit), L"42");
    CString text;
    spinEdit->GetText(text);
    EXPECT_STREQ(text.GetString(), L"42");
    spinEdit->SetFocus();
    EXPECT_EQ(::GetFocus(), hEdit);
    EXPECT_TRUE(spinEdit->HasFocus());
    spinEdit->Enable(false);
    // IsWindowEnabled looks only at a window's own state, not at its parent's, so all three
    // windows have to be disabled for these checks to hold.
    EXPECT_FALSE(::IsWindowEnabled(hContainer));
    EXPECT_FALSE(::IsWindowEnabled(hEdit));
    EXPECT_FALSE(::IsWindowEnabled(hSpin));
    EXPECT_FALSE(spinEdit->IsEnabled());
    spinEdit->Enable(true);
    EXPECT_TRUE(spinEdit->IsEnabled());
    spinEdit->Show(false);
    // IsWindowVisible, unlike IsWindowEnabled, also takes the parents into account: a hidden
    // container makes both children count as not visible.
    EXPECT_FALSE(::IsWindowVisible(hEdit));
    EXPECT_FALSE(::IsWindowVisible(hSpin));
    EXPECT_FALSE(spinEdit->IsVisible());
    spinEdit->Show(true);
    EXPECT_TRUE(spinEdit->IsVisible());

    // The font is the field's.
    ASSERT_TRUE(StartupGdiPlus());
    CQVFontData font;
    ASSERT_TRUE(font.CreateWithFallback(L"Arial", 14, 0));
    spinEdit->SetFont(font);
    HFONT hFont = spinEdit->GetEdit()->GetFont();
    ASSERT_NE(hFont, nullptr);
    // WM_GETFONT asks the windows themselves: the field must use the very handle that GetFont
    // returns, while the container keeps a different font or none.
    EXPECT_EQ((HFONT)::SendMessageW(hEdit, WM_GETFONT, 0, 0), hFont);
    EXPECT_NE((HFONT)::SendMessageW(hContainer, WM_GETFONT, 0, 0), hFont);

    // The windows it made go with it.
    spinEdit.reset();
    EXPECT_FALSE(::IsWindow(hContainer));
    EXPECT_FALSE(::IsWindow(hEdit));
    EXPECT_FALSE(::IsWindow(hSpin));
}

TEST(EditControlsTest, SpinEditOverAPlaceholderTellsItsOwner)
{
    CTestDialog dialog(EditItems());
    ASSERT_TRUE(dialog.Created());
    HWND hPlaceholder = dialog.Item(IDC_PLACEHOLDER);
    // Kept for the last check: taking over the placeholder replaces its window procedure, and
    // destroying the spin edit has to put this one back.
    LONG_PTR procBefore = ::GetWindowLongPtrW(hPlaceholder, GWLP_WNDPROC);
    RECT client{};
    ::GetClientRect(hPlaceholder, &client);

    CRecordingSpinOwner owner;
    auto spinEdit = MakeSpinEdit(hPlaceholder);
    ASSERT_NE(spinEdit, nullptr);
    spinEdit->SetOwner(&owner);
    ASSERT_TRUE(spinEdit->CreateChildren());
    EXPECT_FALSE(spinEdit->CreateChildren());  // once only
    EXPECT_EQ(spinEdit->GetHwnd(), hPlaceholder);
    HWND hEdit = spinEdit->GetEdit()->GetHwnd();
    HWND hSpin = spinEdit->GetSpin()->GetHwnd();
    // The field takes the container's id and the spin the next one. The same rule gave 0 and 1 in
    // the test above, where the container's id was 0.
    EXPECT_EQ(::GetDlgCtrlID(hEdit), IDC_PLACEHOLDER);
    EXPECT_EQ(::GetDlgCtrlID(hSpin), IDC_PLACEHOLDER + 1);
    // Measured from the real client size, because the template's sizes are turned into pixels by
    // way of the dialog's font. The distances 18, 16 and 1 are the same as for a container made by
    // Create.
    ExpectRect(RectInParent(hEdit), 0, 0, client.right - 18, client.bottom);
    ExpectRect(RectInParent(hSpin), client.right - 16, 0, client.right - 1, client.bottom - 1);
    // The field takes the dialog's font from its container.
    EXPECT_EQ(::SendMessageW(hEdit, WM_GETFONT, 0, 0), ::SendMessageW(hPlaceholder, WM_GETFONT, 0, 0));

    spinEdit->SetRange(0, 100);
    // SetPos returns the position before the change, here the initial 0, and not the new one.
    EXPECT_EQ(spinEdit->SetPos(5), 0);
    EXPECT_EQ(spinEdit->GetPos(), 5);
    int low = -1, high = -1;
    spinEdit->GetRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);

    // A click on the upper arrow.
    RECT spinRect{};
    ::GetClientRect(hSpin, &spinRect);
    // A quarter of the way down and halfway across, which is well inside the upper of the two
    // arrows.
    LPARAM upper = MAKELPARAM(spinRect.right / 2, spinRect.bottom / 4);
    ::SendMessageW(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, upper);
    ::SendMessageW(hSpin, WM_LBUTTONUP, 0, upper);
    PumpPending();
    // Checked fatally, as the lines below index the list. Only the first two calls are pinned
    // down: the field is reported first, then the step, with the position before the move (5) and
    // +1, since the upper limit is the greater one.
    ASSERT_GE(owner.m_calls.size(), 2u);
    EXPECT_EQ(owner.m_calls[0], "changed");
    EXPECT_EQ(owner.m_calls[1], "delta 5 1");

    // The field losing the focus.
    owner.m_calls.clear();
    ::SetFocus(hEdit);
    ::SetFocus(dialog.Item(IDC_BUTTON));
    // The list was cleared before the field got the focus, so a single entry also shows that
    // gaining the focus makes no call; only losing it does.
    EXPECT_EQ(owner.m_calls, std::vector<std::string>{"changed"});

    // Keys in the field go to the owner first; a consumed one does nothing more.
    owner.m_calls.clear();
    ::SetFocus(hEdit);
    ::SetWindowTextW(hEdit, L"abc");
    ::SendMessageW(hEdit, EM_SETSEL, 0, 0);
    ::PostMessageW(hEdit, WM_KEYDOWN, VK_DELETE, 1);
    ::PostMessageW(hEdit, WM_KEYDOWN, VK_END, 1);
    // The keys are posted, not sent, so they pass through the message loop that PumpUntil runs.
    // The owner must see them in the order they were posted.
    ASSERT_TRUE(PumpUntil([&] { return owner.m_calls.size() >= 2; }));
    EXPECT_EQ(owner.m_calls, (std::vector<std::string>{"key " + std::to_string(VK_DELETE),
                                                       "key " + std::to_string(VK_END)}));
    // With the caret at 0, Delete would have removed the "a"; the text is whole because the owner
    // consumed that key.
    EXPECT_EQ(TextOf(hEdit), L"abc");
    DWORD start = 0, end = 0;
    ::SendMessageW(hEdit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 3u);  // End went through to the field

    // Its own windows go; the placeholder stays with the dialog, given back.
    spinEdit.reset();
    EXPECT_FALSE(::IsWindow(hEdit));
    EXPECT_FALSE(::IsWindow(hSpin));
    EXPECT_TRUE(::IsWindow(hPlaceholder));
    EXPECT_EQ(::GetWindowLongPtrW(hPlaceholder, GWLP_WNDPROC), procBefore);
}

TEST(EditControlsTest, SpinEditLeavesAPlaceholderThatAnotherObjectHolds)
{
    CTestDialog dialog(EditItems());
    ASSERT_TRUE(dialog.Created());
    HWND hPlaceholder = dialog.Item(IDC_PLACEHOLDER);
    CWnd other;
    // MFC allows only one permanent CWnd for a window handle, so from here on the placeholder is
    // taken and the spin edit cannot subclass it.
    ASSERT_TRUE(other.SubclassWindow(hPlaceholder));
    CRecordingSpinOwner owner;
    auto spinEdit = MakeSpinEdit(hPlaceholder);
    ASSERT_NE(spinEdit, nullptr);
    spinEdit->SetOwner(&owner);
    EXPECT_FALSE(spinEdit->CreateChildren());
    // The refusal comes before anything is made: no field or spin is left inside the placeholder.
    EXPECT_EQ(::GetWindow(hPlaceholder, GW_CHILD), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hPlaceholder), &other);
    spinEdit.reset();
    // Destroying a spin edit that never got hold of the placeholder must not release the other
    // object's hold on it.
    EXPECT_EQ(CWnd::FromHandlePermanent(hPlaceholder), &other);
    // Needed before "other" goes out of scope: the destructor of a CWnd destroys a window that it
    // still holds, and this one belongs to the dialog.
    other.UnsubclassWindow();
}

TEST(EditControlsTest, TabOntoTheSpinEditMovesOnIntoItsField)
{
    CTestDialog dialog(EditItems());
    ASSERT_TRUE(dialog.Created());
    HWND hPlaceholder = dialog.Item(IDC_PLACEHOLDER);
    CRecordingSpinOwner owner;
    auto spinEdit = MakeSpinEdit(hPlaceholder);
    spinEdit->SetOwner(&owner);
    ASSERT_TRUE(spinEdit->CreateChildren());
    HWND hEdit = spinEdit->GetEdit()->GetHwnd();

    HWND hButton = dialog.Item(IDC_BUTTON);
    // Each step returns false instead of asserting, since the fatal gtest macros cannot be used in
    // a function that returns a value. The outcome is checked once, outside.
    EXPECT_TRUE(InForeground(dialog, [&] {
        ::SetFocus(hButton);
        if (::GetFocus() != hButton)
            return false;
        // Tab pressed on the button: the dialog moves the focus to the container.
        ::PostMessageW(hButton, WM_KEYDOWN, VK_TAB, 1);
        // The focus has to rest on the container first. Only then is the key release posted to it,
        // because the move into the field is tied to that message.
        if (!PumpUntil([&] { return ::GetFocus() == hPlaceholder; }))
            return false;
        // Released there: the container hands the focus to its field.
        ::PostMessageW(hPlaceholder, WM_KEYUP, VK_TAB, 0xC0000001);
        return PumpUntil([&] { return ::GetFocus() == hEdit; }) && spinEdit->HasFocus();
    }));
}

// ---- Time edit ----

struct TimeNotification {
    WPARAM wParam;
    HWND from;
    UINT_PTR id;
    UINT code;
};

// A dialog that keeps every WM_NOTIFY it gets.
class CNotifiedDialog : public CTestDialog {
public:
    using CTestDialog::CTestDialog;
    std::vector<TimeNotification> m_notified;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // The header is valid only during the call, so its fields are copied into the list. The
        // notification is recorded before the base class gets it, and the base class still decides
        // the result.
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        m_notified.push_back({wParam, header->hwndFrom, header->idFrom, header->code});
        return CTestDialog::OnNotify(wParam, lParam, pResult);
    }
};

// Replaces the field's text as typing over a selection of all of it does.
void TypeInto(HWND hEdit, const wchar_t* text)
{
    ::SendMessageW(hEdit, EM_SETSEL, 0, -1);
    ::SendMessageW(hEdit, WM_CHAR, VK_BACK, 1);
    // Characters are sent straight to the field, so no key-down messages occur and the whole text
    // is in place when the function returns. Enter has to be sent separately.
    for (const wchar_t* p = text; *p; ++p)
        ::SendMessageW(hEdit, WM_CHAR, *p, 1);
}

TEST(EditControlsTest, TimeEditNotifiesItsDialogWithTheFieldId)
{
    CNotifiedDialog dialog(EditItems());
    ASSERT_TRUE(dialog.Created());
    HWND hEdit = dialog.Item(IDC_EDIT);
    HWND hButton = dialog.Item(IDC_BUTTON);
    std::unique_ptr<CQVCtrlImp> owned(GetControlsFactory()->CreateTimeEditImp(hEdit));
    auto* timeEdit = dynamic_cast<CQVTimeEditCtrlImpWin*>(owned.get());
    ASSERT_NE(timeEdit, nullptr);
    EXPECT_EQ(timeEdit->GetHwnd(), hEdit);

    // Typed, then the field is left.
    ::SetFocus(hEdit);
    TypeInto(hEdit, L"7.5");
    ::SetFocus(hButton);
    ASSERT_EQ(dialog.m_notified.size(), 1u);
    EXPECT_EQ(dialog.m_notified[0].wParam, (WPARAM)IDC_EDIT);
    EXPECT_EQ(dialog.m_notified[0].from, hEdit);
    EXPECT_EQ(dialog.m_notified[0].id, (UINT_PTR)IDC_EDIT);
    // Code 1 comes with a time that was accepted, code 2 further down with one that was not.
    EXPECT_EQ(dialog.m_notified[0].code, 1u);
    // The dot separates hours from minutes, so "7.5" is five past seven and not half past. The
    // field's text is rewritten in full form.
    EXPECT_EQ(TextOf(hEdit), L"07:05");
    // Times are fractions of a day: 7 h 5 min is 25,500 of 86,400 seconds, about 0.295.
    EXPECT_DOUBLE_EQ(timeEdit->GetTime(), (7 * 3600 + 5 * 60) / 86400.0);

    // Enter checks as well; an impossible time keeps the old one.
    ::SetFocus(hEdit);
    TypeInto(hEdit, L"24:00");
    ::SendMessageW(hEdit, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_EQ(dialog.m_notified.size(), 2u);
    EXPECT_EQ(dialog.m_notified[1].code, 2u);
    // A refused entry stays in the field as typed, so the text and GetTime differ until a valid
    // time is entered or set.
    EXPECT_EQ(TextOf(hEdit), L"24:00");
    EXPECT_FALSE(timeEdit->IsValid());
    EXPECT_DOUBLE_EQ(timeEdit->GetTime(), (7 * 3600 + 5 * 60) / 86400.0);

    // Shown from the program: no notification.
    timeEdit->SetTime(1.75);
    // Only the fraction of a day is shown: of 1.75 the whole day is dropped and 0.75 gives 18:00.
    EXPECT_EQ(TextOf(hEdit), L"18:00");
    EXPECT_EQ(dialog.m_notified.size(), 2u);

    // Given back: the field stays, with its own procedure again.
    owned.reset();
    EXPECT_TRUE(::IsWindow(hEdit));
    EXPECT_EQ(CWnd::FromHandlePermanent(hEdit), nullptr);
    ::SetFocus(hEdit);
    TypeInto(hEdit, L"8:00");
    ::SetFocus(hButton);
    // Typing and leaving the field is what produced the first notification. The count staying at 2
    // shows that the destroyed object no longer listens.
    EXPECT_EQ(dialog.m_notified.size(), 2u);
}

TEST(EditControlsTest, TimeEditCreateMakesItsField)
{
    CNotifiedDialog dialog(EditItems());
    ASSERT_TRUE(dialog.Created());
    std::unique_ptr<CQVCtrlImp> owned(GetControlsFactory()->CreateTimeEditImp(nullptr));
    auto* timeEdit = dynamic_cast<CQVTimeEditCtrlImpWin*>(owned.get());
    ASSERT_NE(timeEdit, nullptr);
    EXPECT_EQ(timeEdit->GetHwnd(), nullptr);
    ASSERT_TRUE(timeEdit->Create(0, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 90, 70, 110}, &dialog, IDC_MADE));
    HWND hMade = dialog.Item(IDC_MADE);
    ASSERT_NE(hMade, nullptr);
    EXPECT_EQ(timeEdit->GetHwnd(), hMade);
    // One object makes one field: while it has a window, a further Create is refused, even with a
    // free id.
    EXPECT_FALSE(timeEdit->Create(0, WS_CHILD, RECT{0, 0, 5, 5}, &dialog, IDC_MADE + 1));

    ::SetFocus(hMade);
    TypeInto(hMade, L"12:30");
    ::SendMessageW(hMade, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_EQ(dialog.m_notified.size(), 1u);
    EXPECT_EQ(dialog.m_notified[0].id, (UINT_PTR)IDC_MADE);
    EXPECT_EQ(dialog.m_notified[0].code, 1u);
    // 12:30 is half a day plus 1,800 of 86,400 seconds.
    EXPECT_DOUBLE_EQ(timeEdit->GetTime(), 0.5 + 30 * 60 / 86400.0);

    // Redraw only invalidates, even when asked to update at once.
    ::UpdateWindow(hMade);
    // The baseline: pending painting is done first, otherwise an area left over from creation
    // would make the check after Redraw pass by itself.
    ASSERT_FALSE(::GetUpdateRect(hMade, nullptr, FALSE));
    timeEdit->Redraw(true);
    EXPECT_TRUE(::GetUpdateRect(hMade, nullptr, FALSE));

    owned.reset();
    // Unlike the spin edit, which destroys the windows that it made, the time edit leaves its
    // field to the dialog.
    EXPECT_TRUE(::IsWindow(hMade));
}

}  // namespace
