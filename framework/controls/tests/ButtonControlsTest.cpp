// Button kinds on a real dialog: check states by button type, the colour
// swatch's pixels, focus following the mouse across bitmap buttons, and the
// spin button's range and position.

#include "framework/controls/ButtonControls.h"
#include "framework/controls/ButtonCtrlImpWin.h"
#include "framework/controls/ControlsFactory.h"
#include "framework/tests/DialogTemplate.h"
#include "framework/tests/PrintedClient.h"
#include "framework/tests/TestResource.h"
#include "classlib/tests/WindowWaiting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The tests bind button controls to one shared dialog layout, drive them through the wrappers or
// the factory's implementations, and compare the outcome with what the raw windows report through
// messages, pixels and window procedures. Every test builds its own dialog, so no state passes
// between them. The wrapper objects are declared after the dialog and so are destroyed first,
// while the buttons they are bound to still exist. Tests that depend on painting or focus pump
// messages until the effect shows, while those that demand an immediate effect read without
// pumping.
const WORD IDC_PUSH = 201;
const WORD IDC_RADIO = 202;
const WORD IDC_CHECK = 203;
const WORD IDC_GROUP = 204;
const WORD IDC_COLOR = 205;
const WORD IDC_FOCUS_A = 206;
const WORD IDC_FOCUS_B = 207;
const WORD IDC_EDIT = 208;

std::vector<TestDialogItem> ButtonItems()
{
    return {
        {L"BUTTON", L"Push", IDC_PUSH, BS_PUSHBUTTON, 5, 5, 50, 14},
        {L"BUTTON", L"Radio", IDC_RADIO, BS_AUTORADIOBUTTON, 5, 22, 50, 10},
        {L"BUTTON", L"Check", IDC_CHECK, BS_AUTOCHECKBOX, 5, 35, 50, 10},
        {L"BUTTON", L"Group", IDC_GROUP, BS_GROUPBOX, 5, 48, 60, 30},
        {L"BUTTON", L"", IDC_COLOR, BS_OWNERDRAW, 80, 5, 40, 20},
        {L"BUTTON", L"", IDC_FOCUS_A, BS_OWNERDRAW | WS_TABSTOP, 80, 30, 20, 14},
        {L"BUTTON", L"", IDC_FOCUS_B, BS_OWNERDRAW | WS_TABSTOP, 110, 30, 20, 14},
        {L"EDIT", L"7", IDC_EDIT, WS_BORDER, 80, 50, 40, 12},
    };
}

TEST(ButtonControlsTest, CheckStateFollowsTheButtonType)
{
    CTestDialog dialog(ButtonItems());
    ASSERT_TRUE(dialog.Created());
    // The group box is the odd row: it is driven by check messages like the radio button and check
    // box, yet keeps no check, so it stays unchecked after SetCheck(1).
    struct {
        const char* name;
        WORD id;
        bool usesCheckMessages;  // else the pushed state
        int checkedAfterSet;     // BM_GETCHECK after SetCheck(1)
    } const cases[] = {
        {"push button", IDC_PUSH, false, BST_UNCHECKED},
        {"auto radio button", IDC_RADIO, true, BST_CHECKED},
        {"check box", IDC_CHECK, true, BST_CHECKED},
        {"group box", IDC_GROUP, true, BST_UNCHECKED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hButton = dialog.Item(c.id);
        CQVButtonControl button;
        button.Attach(hButton);
        ASSERT_NE(button.GetImp(), nullptr);

        button.SetCheck(1);
        EXPECT_EQ((int)::SendMessageW(hButton, BM_GETCHECK, 0, 0), c.checkedAfterSet);
        // SetCheck(1) on a push button must show as the pushed state, since BM_SETCHECK has no
        // effect on that type. On the other types the pushed bit must stay clear.
        bool pushed = (::SendMessageW(hButton, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
        EXPECT_EQ(pushed, !c.usesCheckMessages);
        // A pushed look set behind its back tells which message GetCheck reads.
        ::SendMessageW(hButton, BM_SETSTATE, TRUE, 0);
        // With the pushed bit forced on, the two messages disagree. A checked check box answers
        // BM_GETCHECK with 1, while BM_GETSTATE also carries BST_PUSHED (4), so reading the wrong
        // one gives a different number.
        int expected = (int)::SendMessageW(hButton, c.usesCheckMessages ? BM_GETCHECK : BM_GETSTATE, 0, 0);
        EXPECT_EQ(button.GetCheck(), expected);
        if (c.usesCheckMessages) {
            EXPECT_EQ(button.GetCheck(), c.checkedAfterSet);
        } else {
            EXPECT_NE(button.GetCheck() & BST_PUSHED, 0);
        }

        ::SendMessageW(hButton, BM_SETSTATE, FALSE, 0);
        button.SetCheck(0);
        // For the push button this compares the whole state word with zero, not just the pushed
        // bit.
        EXPECT_EQ(button.GetCheck(), 0);
        EXPECT_EQ((int)::SendMessageW(hButton, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    }
}

TEST(ButtonControlsTest, ButtonKindsMakeNoWindowOfTheirOwn)
{
    CTestDialog dialog(ButtonItems());
    ASSERT_TRUE(dialog.Created());
    // Counts the dialog's direct children before and after, so a window created under any id would
    // be noticed, not only one under 299.
    HWND hBefore = ::GetWindow(dialog, GW_CHILD);
    int before = 0;
    for (HWND h = hBefore; h; h = ::GetWindow(h, GW_HWNDNEXT))
        ++before;
    CQVControlsFactory* factory = GetControlsFactory();
    using Make = CQVCtrlImp* (CQVControlsFactory::*)(HWND);
    for (Make make : {&CQVControlsFactory::CreateButtonImp, &CQVControlsFactory::CreateColorButtonImp,
                      &CQVControlsFactory::CreateFocusedButtonImp}) {
        // The factory accepts a null window and returns an implementation bound to nothing. The
        // unique_ptr deletes it at the end of each round.
        std::unique_ptr<CQVCtrlImp> imp((factory->*make)(nullptr));
        ASSERT_NE(imp, nullptr);
        EXPECT_FALSE(imp->Create(0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 30, 20}, &dialog, 299));
    }
    CQVButtonControl button;
    EXPECT_FALSE(button.Create(0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 30, 20}, &dialog, 299));
    // A failed Create leaves the wrapper without an implementation, as if it had never been
    // attached.
    EXPECT_EQ(button.GetImp(), nullptr);
    int after = 0;
    for (HWND h = ::GetWindow(dialog, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        ++after;
    EXPECT_EQ(after, before);
    EXPECT_EQ(::GetDlgItem(dialog, 299), nullptr);
}

TEST(ButtonControlsTest, ColorButtonStartsBlackAndKeepsItsColour)
{
    CTestDialog dialog(ButtonItems());
    ASSERT_TRUE(dialog.Created());
    CQVColorButtonControl color;
    color.Attach(dialog.Item(IDC_COLOR));
    ASSERT_NE(color.GetImp(), nullptr);
    EXPECT_EQ(color.GetColor(), RGB(0, 0, 0));
    // SetColor returns the colour now in force, not the previous one, which was black here.
    EXPECT_EQ(color.SetColor(RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(color.GetColor(), RGB(10, 20, 30));
    // An owner-drawn button reads its check state, not its pushed look.
    ::SendMessageW(dialog.Item(IDC_COLOR), BM_SETSTATE, TRUE, 0);
    // Makes sure the pushed bit is really on; without it the checks below could not tell the two
    // states apart.
    ASSERT_NE(::SendMessageW(dialog.Item(IDC_COLOR), BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(color.GetCheck(), (int)::SendMessageW(dialog.Item(IDC_COLOR), BM_GETCHECK, 0, 0));
    EXPECT_EQ(color.GetCheck() & BST_PUSHED, 0);
}

TEST(ButtonControlsTest, ColorSwatchPixelsFollowTheState)
{
    CTestDialog dialog(ButtonItems());
    ASSERT_TRUE(dialog.Created());
    CQVColorButtonControl color;
    color.Attach(dialog.Item(IDC_COLOR));
    color.SetColor(RGB(255, 0, 0));

    // The disabled swatch has the same grey as the ground around it, so in that row only the
    // highlight-coloured outline sets the two apart.
    struct {
        const char* name;
        bool enabled;
        COLORREF swatch, outline;
    } const cases[] = {
        {"enabled", true, RGB(255, 0, 0), RGB(0, 0, 0)},
        {"disabled", false, ::GetSysColor(COLOR_GRAYTEXT), ::GetSysColor(COLOR_BTNHIGHLIGHT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        color.Enable(c.enabled);
        // Printed anew for each case, after Enable, so the pixels belong to the state under test.
        // Positions are taken from the printed rectangle because the template gives sizes in
        // dialog units, whose pixel size depends on the font.
        CPrintedClient printed(dialog.Item(IDC_COLOR));
        const RECT& rc = printed.Rect();
        int midY = (rc.top + rc.bottom) / 2;
        EXPECT_EQ(printed.Pixel((rc.left + rc.right) / 2, midY), c.swatch);
        EXPECT_EQ(printed.Pixel(rc.left + 4, midY), c.outline);        // the outline, 4 pixels in
        // The mirror of left + 4: right is exclusive, so right - 5 also has four pixels outside
        // it. In a width of 80 these are columns 4 and 75.
        EXPECT_EQ(printed.Pixel(rc.right - 5, midY), c.outline);
        EXPECT_EQ(printed.Pixel(rc.left + 2, midY), ::GetSysColor(COLOR_GRAYTEXT));  // the ground
        EXPECT_EQ(printed.Pixel(rc.left, midY), ::GetSysColor(COLOR_BTNHIGHLIGHT));  // raised edge
        EXPECT_EQ(printed.Pixel(rc.right - 1, midY), ::GetSysColor(COLOR_BTNSHADOW));
    }
}

// The pixel at the middle of a window as it stands on the screen.
COLORREF ScreenPixelAtMiddle(HWND hWnd)
{
    // A client rectangle starts at 0, 0, so half of right and bottom is its middle.
    RECT rect;
    ::GetClientRect(hWnd, &rect);
    HDC hdc = ::GetDC(hWnd);
    COLORREF pixel = ::GetPixel(hdc, rect.right / 2, rect.bottom / 2);
    ::ReleaseDC(hWnd, hdc);
    return pixel;
}

TEST(ButtonControlsTest, NewColourShowsOnlyOnceRedrawn)
{
    CTestDialog dialog(ButtonItems());
    ASSERT_TRUE(dialog.Created());
    HWND hButton = dialog.Item(IDC_COLOR);
    CQVColorButtonControl color;
    color.Attach(hButton);
    color.SetColor(RGB(255, 0, 0));
    color.Redraw(true);
    // Red has to be on the screen first, or the later check that red remains would prove nothing.
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixelAtMiddle(hButton) == RGB(255, 0, 0); }));

    color.SetColor(RGB(0, 0, 255));
    // Lets any paint that SetColor might have requested run. The pixel staying red shows that it
    // requested none.
    PumpPending();
    EXPECT_EQ(ScreenPixelAtMiddle(hButton), RGB(255, 0, 0));
    color.Redraw(true);
    // There is no pumping between Redraw(true) and this read, so the redraw has to paint before it
    // returns.
    EXPECT_EQ(ScreenPixelAtMiddle(hButton), RGB(0, 0, 255));
}

TEST(ButtonControlsTest, SubclassingButtonsGiveTheWindowBack)
{
    CTestDialog dialog(ButtonItems());
    ASSERT_TRUE(dialog.Created());
    // Each row makes its control through a function, because the control must be created and
    // destroyed inside the loop, around the checks on the window procedure.
    struct {
        const char* name;
        WORD id;
        std::function<std::unique_ptr<CQVControl>()> make;
    } const kinds[] = {
        {"colour button", IDC_COLOR, [] { return std::make_unique<CQVColorButtonControl>(); }},
        {"focused button", IDC_FOCUS_A, [] { return std::make_unique<CQVFocusedButtonControl>(); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        HWND hButton = dialog.Item(kind.id);
        // Kept to prove later that exactly this procedure is put back, not merely some working
        // one.
        LONG_PTR procBefore = ::GetWindowLongPtrW(hButton, GWLP_WNDPROC);
        {
            std::unique_ptr<CQVControl> button = kind.make();
            button->Attach(hButton);
            ASSERT_NE(button->GetImp(), nullptr);
            EXPECT_NE(CWnd::FromHandlePermanent(hButton), nullptr);
            EXPECT_NE(::GetWindowLongPtrW(hButton, GWLP_WNDPROC), procBefore);
            // Attached again to the same button: the first implementation let go first.
            button->Attach(hButton);
            // A button still bound to another object is refused, as the next test shows, so a
            // non-null implementation here means the old binding was undone before the new one was
            // made.
            ASSERT_NE(button->GetImp(), nullptr);
        }
        // The control went out of scope without a Detach call, so its destruction alone must
        // restore the window procedure, clear the handle map and leave the button alive.
        EXPECT_TRUE(::IsWindow(hButton));
        EXPECT_EQ(CWnd::FromHandlePermanent(hButton), nullptr);
        EXPECT_EQ(::GetWindowLongPtrW(hButton, GWLP_WNDPROC), procBefore);
    }
}

TEST(ButtonControlsTest, ButtonBoundElsewhereCannotBeSubclassed)
{
    CTestDialog dialog(ButtonItems());
    ASSERT_TRUE(dialog.Created());
    // Stands for other code that has already subclassed the button.
    CButton owner;
    ASSERT_TRUE(owner.SubclassDlgItem(IDC_COLOR, &dialog));
    CQVColorButtonControl color;
    color.Attach(dialog.Item(IDC_COLOR));
    // Attach reports the refusal only by leaving no implementation, so callers have to check
    // GetImp. The existing owner keeps the window.
    EXPECT_EQ(color.GetImp(), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog.Item(IDC_COLOR)), &owner);
    // The button belongs to the dialog, so it is handed back before the owner object is destroyed.
    owner.UnsubclassWindow();
}

TEST(ButtonControlsTest, FocusFollowsTheMouseAcrossFocusedButtons)
{
    CTestDialog dialog(ButtonItems());
    ASSERT_TRUE(dialog.Created());
    CQVFocusedButtonControl first, second;
    first.Attach(dialog.Item(IDC_FOCUS_A));
    second.Attach(dialog.Item(IDC_FOCUS_B));
    ASSERT_TRUE(first.SetBitmaps(IDB_TEST_BUTTON_NORMAL, IDB_TEST_BUTTON_FOCUS, IDB_TEST_BUTTON_PRESSED));
    ASSERT_TRUE(second.SetBitmaps(IDB_TEST_BUTTON_NORMAL, IDB_TEST_BUTTON_FOCUS, IDB_TEST_BUTTON_PRESSED));
    RECT rect;
    ::GetClientRect(dialog.Item(IDC_FOCUS_A), &rect);
    // The template gives the size in dialog units, so 24 x 20 pixels can only come from the
    // bitmap.
    EXPECT_EQ(rect.right, 24);  // sized to the normal bitmap
    EXPECT_EQ(rect.bottom, 20);

    // The focus moves only within the active window.
    const WORD path[] = {IDC_FOCUS_A, IDC_FOCUS_B, IDC_FOCUS_A};
    // The lambda's result becomes the outcome of the assertion: a false from inside the loop ends
    // the test.
    ASSERT_TRUE(InForeground(dialog, [&] {
        ::SetFocus(dialog.Item(IDC_EDIT));
        // Going from A to B and back to A checks that a button can take the focus again after
        // losing it.
        for (WORD over : path) {
            HWND hOver = dialog.Item(over);
            HWND hOther = dialog.Item(over == IDC_FOCUS_A ? IDC_FOCUS_B : IDC_FOCUS_A);
            ::PostMessageW(hOver, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
            // The mouse move was only posted, so the focus can change no earlier than when
            // messages are pumped.
            if (!PumpUntil([&] { return ::GetFocus() == hOver; })) {
                ADD_FAILURE() << "the focus did not follow the mouse to " << over;
                return false;
            }
            // Both controls are asked in each round, so a button that still claims the focus after
            // losing it is caught too.
            EXPECT_EQ(over == IDC_FOCUS_A, first.HasFocus()) << over;
            EXPECT_EQ(over == IDC_FOCUS_B, second.HasFocus()) << over;
            // The focus bitmap shows on the button under the mouse only.
            EXPECT_EQ(CPrintedClient(hOver).Pixel(10, 10), RGB(0, 255, 0)) << over;
            EXPECT_EQ(CPrintedClient(hOther).Pixel(10, 10), RGB(255, 0, 0)) << over;
        }
        return true;
    }));
}

TEST(ButtonControlsTest, SpinButtonRangeAndPositionRoundTrip)
{
    CTestDialog dialog(ButtonItems());
    ASSERT_TRUE(dialog.Created());
    std::unique_ptr<CQVCtrlImp> imp(GetControlsFactory()->CreateSpinButtonImp(nullptr));
    auto* spin = dynamic_cast<CQVSpinButtonCtrlImpWin*>(imp.get());
    ASSERT_NE(spin, nullptr);
    // Without a window.
    int low = 3, high = 4;
    // With no window the out-parameters must stay untouched. 3 and 4 are arbitrary marks that
    // would show a write.
    spin->GetRange(low, high);
    EXPECT_EQ(low, 3);
    EXPECT_EQ(high, 4);
    // -1 is the answer without a window. It is also a valid position in a range such as -5 to 40,
    // so on its own it does not prove that the window is missing.
    EXPECT_EQ(spin->GetPos(), -1);
    EXPECT_EQ(spin->SetPos(2), -1);

    ASSERT_TRUE(spin->Create(0, WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT, RECT{150, 80, 166, 100}, &dialog, 900));
    HWND hSpin = spin->GetHwnd();
    ASSERT_EQ(::GetDlgItem(dialog, 900), hSpin);
    wchar_t className[32];
    ::GetClassNameW(hSpin, className, 32);
    // The spin kind, unlike the button kinds above, does create a window, and it has to be a real
    // up-down control.
    EXPECT_STREQ(className, UPDOWN_CLASSW);

    // Negative rows catch a lost sign: -15 cut to 16 bits and read as unsigned would come back as
    // 65521.
    struct {
        int low, high, set, expectedPos;
    } const cases[] = {
        {-5, 40, 12, 12},
        {-5, 40, 100, 40},   // held to the top of the range
        {0, 1000, 999, 999},
        {-20, -10, -15, -15},
    };
    for (const auto& c : cases) {
        spin->SetRange(c.low, c.high);
        spin->GetRange(low, high);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
        // Read after SetRange, because a new range can move the position: 999 from the third row
        // does not fit -20 to -10. SetPos must return the position as it stands just before the
        // call.
        int before = spin->GetPos();
        EXPECT_EQ(spin->SetPos(c.set), before);
        EXPECT_EQ(spin->GetPos(), c.expectedPos);
    }

    // A Windows implementation's window becomes the buddy; anything else is ignored.
    std::unique_ptr<CQVCtrlImp> edit(GetControlsFactory()->CreateGenericImp(dialog.Item(IDC_EDIT)));
    spin->SetBuddy(nullptr);
    // A null buddy is accepted and leaves the control without one, so the handle found below comes
    // from the second call.
    EXPECT_EQ((HWND)::SendMessageW(hSpin, UDM_GETBUDDY, 0, 0), nullptr);
    spin->SetBuddy(edit.get());
    EXPECT_EQ((HWND)::SendMessageW(hSpin, UDM_GETBUDDY, 0, 0), dialog.Item(IDC_EDIT));
}

}  // namespace
