// The toolkit button and menu button on a real dialog: the clicks, repeats,
// checks and keys a user's mouse and keyboard produce, the size it takes and
// where it paints its image.

#include "ControlTestResource.h"
#include "ControlTestSupport.h"

#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/controls/ZYSPMenuButton.h"
#include "toolkit/tests/BarTestSupport.h"
#include "toolkit/tests/MemoryCanvas.h"

#include "classlib/Dialog.h"
#include "classlib/Menu.h"
#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// The button's auto-repeat timer.
constexpr UINT_PTR kRepeatTimer = 1;

// The parent window of the controls under test. It keeps each control notification in the order it
// arrives, so a test can check which control sent what and how often. The list grows over the
// whole test unless the test clears it.
class CButtonsDialog : public CDialog {
public:
    std::vector<std::pair<UINT, UINT>> m_commands;   // control id, notification

    // Counts notifications of any code from the control, not clicks alone, so an unexpected extra
    // notification also shows up in the count.
    int CountFor(UINT id) const
    {
        int count = 0;
        for (const auto& command : m_commands)
            count += command.first == id ? 1 : 0;
        return count;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // For a notification from a control lParam holds the control's window handle. Menu and
        // accelerator commands have zero there and are not recorded.
        if (lParam)
            m_commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        // The base handler is not called, so whatever it does with a command cannot change the
        // outcome of a test.
        return TRUE;
    }
    // The dialog is a member of the fixture, so the end of its window must not free the object.
    void PostNcDestroy() override {}
};

// A COLORREF keeps red in its low byte, while the pixels of the image below keep it in the third
// byte: the same red is 0x0000FF here and 0xFF0000 there.
constexpr COLORREF kRed = RGB(255, 0, 0);

// A 16 x 16 image: light grey (transparent) with a 4 x 4 square at 6..9 in
// the colour given as 0xRRGGBB.
HBITMAP MakeSquareImage(DWORD square = 0xFF0000)
{
    BITMAPINFO info = {};
    // The negative height makes the bitmap top-down, so the first row in memory is the top row of
    // the image.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<DWORD*>(bits);
    // Rows of 32-bit pixels need no padding, so pixel (x, y) lies at y * 16 + x: the square's
    // corner (6, 6) is element 102 and its last pixel (9, 9) is element 153.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] = (x >= 6 && x < 10 && y >= 6 && y < 10) ? square : 0xC0C0C0;
    }
    return bitmap;
}

// Packs client coordinates the way a mouse message carries them, 16 bits each. A negative value
// keeps its sign only if the receiver reads the half as signed: -30 travels as 0xFFE2.
LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

// Gives each test a fresh dialog whose template controls are taken over by toolkit objects. Most
// tests then send mouse messages straight to a button; a sent message has been handled when the
// call returns, so the state can be checked at once.
class ButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The controls come from the dialog template, so the dialog must exist before any of them
        // can be subclassed.
        ASSERT_TRUE(m_dialog.Create(IDD_TEST_BUTTONS));
        ASSERT_TRUE(m_push.SubclassDlgItem(IDC_BTN_PUSH, &m_dialog));
        ASSERT_TRUE(m_check.SubclassDlgItem(IDC_BTN_CHECK, &m_dialog));
        // The radio buttons are found by counting up from the first id, so their three ids must
        // stay consecutive in the resource.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(m_radio[i].SubclassDlgItem(IDC_BTN_RADIO1 + i, &m_dialog));
        ASSERT_TRUE(m_after.SubclassDlgItem(IDC_BTN_AFTER, &m_dialog));
        ASSERT_TRUE(m_menuButton.SubclassDlgItem(IDC_BTN_MENU, &m_dialog));
        m_dialog.SetWindowPos(nullptr, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Shown without activation, so that running the tests does not take the focus from another
        // window. The arrow key test, which needs the focus, asks for the foreground itself.
        m_dialog.ShowWindow(SW_SHOWNOACTIVATE);
        // Handles what showing the dialog has queued, so that a test starts with those messages
        // out of the way.
        PumpPending();
    }

    void TearDown() override
    {
        // A test that stops between press and release leaves the capture with its button; it must
        // not carry over into the next test.
        if (::GetCapture())
            ::ReleaseCapture();
        // The windows go while the dialog and button objects still exist, since destroying them
        // sends messages that those objects handle.
        m_dialog.DestroyWindow();
    }

    static CSize ClientSize(CWnd& wnd)
    {
        CRect client;
        wnd.GetClientRect(&client);
        return client.Size();
    }

    // What the button paints, through the platform's print request.
    static void Render(CWnd& button, MemoryCanvas& canvas)
    {
        // The target device context travels in wParam and PRF_CLIENT asks for the client area
        // only. The drawing lands in the canvas, so the result does not depend on what covers the
        // dialog on screen.
        button.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc().GetSafeHdc()), PRF_CLIENT);
    }

    // The smallest rectangle around the pixels of a colour; empty when none.
    static CRect ColorBounds(const MemoryCanvas& canvas, CSize size, COLORREF color = kRed)
    {
        // The match is exact, so a square drawn lighter, greyed or blended counts as absent. Tests
        // that expect a changed shade call Bounds with a condition of their own.
        return Bounds(canvas, size, [color](COLORREF pixel) { return pixel == color; });
    }
    // Scans the whole area and widens the rectangle with each wanted pixel. Right and bottom are
    // exclusive, as usual for a CRect: a single pixel at (6, 6) gives (6, 6, 7, 7).
    static CRect Bounds(const MemoryCanvas& canvas, CSize size, const std::function<bool(COLORREF)>& wanted)
    {
        // Starts inside out, so the first wanted pixel sets all four edges without a special case.
        CRect bounds(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                if (wanted(canvas.Get(x, y))) {
                    bounds.left = std::min<LONG>(bounds.left, x);
                    bounds.top = std::min<LONG>(bounds.top, y);
                    bounds.right = std::max<LONG>(bounds.right, x + 1);
                    bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
                }
            }
        }
        // A left edge still at INT_MAX means no pixel matched. The inverted rectangle is then
        // replaced by a zero one, which IsRectEmpty and comparisons can handle.
        return bounds.left == INT_MAX ? CRect() : bounds;
    }

    CButtonsDialog m_dialog;
    CZYSPButton m_push;
    CZYSPButton m_check;
    CZYSPButton m_radio[3];
    // A plain push button: it shows that a push button takes no check, and it is the yardstick for
    // the menu button's extra width.
    CZYSPButton m_after;
    CZYSPMenuButton m_menuButton;
};

TEST_F(ButtonTest, SubclassingReadsTheKindAndMakesTheButtonOwnerDrawn)
{
    EXPECT_FALSE(m_push.IsCheckBox() || m_push.IsRadioButton());
    EXPECT_TRUE(m_check.IsCheckBox() && m_check.IsAutoCheck());
    EXPECT_TRUE(m_radio[1].IsRadioButton() && m_radio[1].IsAutoCheck());
    // The owner-draw type replaces the check box or radio type in the style bits, so the kind can
    // no longer be read from the window. The button object has to remember it, which the checks
    // above ask for.
    for (CWnd* button : {static_cast<CWnd*>(&m_push), static_cast<CWnd*>(&m_check), static_cast<CWnd*>(&m_radio[0])})
        EXPECT_EQ(button->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_EQ(m_push.SendMessage(BM_GETCHECK), BST_UNCHECKED);
}

TEST_F(ButtonTest, PressAndReleaseInsideClicksAndReleaseOutsideDoesNothing)
{
    m_push.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    EXPECT_TRUE(m_push.IsPressed());
    m_push.SendMessage(WM_LBUTTONUP, 0, At(10, 10));
    // Compares the whole list, so a second notification or one with another code would fail as
    // well.
    EXPECT_EQ(m_dialog.m_commands, (std::vector<std::pair<UINT, UINT>>{{IDC_BTN_PUSH, BN_CLICKED}}));
    EXPECT_FALSE(m_push.IsPressed());

    m_dialog.m_commands.clear();
    m_push.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    // The point lies left of the button. The button shows itself released while the pointer is
    // away, although the mouse button is still down.
    m_push.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(-30, 10));
    EXPECT_FALSE(m_push.IsPressed());
    m_push.SendMessage(WM_LBUTTONUP, 0, At(-30, 10));
    EXPECT_TRUE(m_dialog.m_commands.empty());
    // The capture must be given back even when the release counts as no click, or later mouse
    // input would still go to this button.
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ButtonTest, CheckBoxTogglesOnAClickAndKeepsItsCheckWhenReleasedOutside)
{
    m_check.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    m_check.SendMessage(WM_LBUTTONUP, 0, At(10, 10));
    EXPECT_EQ(m_check.SendMessage(BM_GETCHECK), BST_CHECKED);

    m_check.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    // Far below the button, so the release that follows is outside and the check set by the first
    // click has to stay.
    m_check.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(10, 200));
    m_check.SendMessage(WM_LBUTTONUP, 0, At(10, 200));
    EXPECT_EQ(m_check.SendMessage(BM_GETCHECK), BST_CHECKED);
    // Even without a move first, a release outside is no click.
    m_check.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    m_check.SendMessage(WM_LBUTTONUP, 0, At(500, 10));
    EXPECT_EQ(m_check.SendMessage(BM_GETCHECK), BST_CHECKED);
    // Three presses, but only the first was released inside: the other two must neither toggle nor
    // notify.
    EXPECT_EQ(m_dialog.CountFor(IDC_BTN_CHECK), 1);
}

TEST_F(ButtonTest, AutoRepeatSendsWhileHeldInsideOnlyAndResumesWhenThePointerReturns)
{
    m_push.SetAutoRepeat(50);
    m_push.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    // The repeat runs on the window's own timer.
    ASSERT_TRUE(PumpUntil([&] { return m_dialog.CountFor(IDC_BTN_PUSH) >= 3; }));

    // From here the ticks are delivered by the test, nothing pumped between
    // them: each tick either sends or does not, whatever the machine's pace.
    const auto tick = [&](int n) {
        // Sent rather than posted, so every tick has had its effect when the loop ends.
        for (int i = 0; i < n; ++i)
            m_push.SendMessage(WM_TIMER, kRepeatTimer);
    };
    m_push.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(10, -40));
    // Taken after the pointer has left, so the commands sent during the pumped part above do not
    // count in the comparisons below.
    const int outside = m_dialog.CountFor(IDC_BTN_PUSH);
    tick(3);
    EXPECT_EQ(m_dialog.CountFor(IDC_BTN_PUSH), outside);

    m_push.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(12, 8));
    tick(2);
    // One command for each tick: the repeat goes on after the return without a new press.
    EXPECT_EQ(m_dialog.CountFor(IDC_BTN_PUSH), outside + 2);

    // Released outside, so the release itself adds no click.
    m_push.SendMessage(WM_LBUTTONUP, 0, At(-40, 8));
    const int released = m_dialog.CountFor(IDC_BTN_PUSH);
    // KillTimer fails when the window has no such timer, so FALSE here proves that the button had
    // already stopped it.
    EXPECT_FALSE(::KillTimer(m_push.m_hWnd, kRepeatTimer)) << "the timer stops with the release";
    // A tick that arrives late, after the release, must send nothing.
    tick(1);
    EXPECT_EQ(m_dialog.CountFor(IDC_BTN_PUSH), released);
}

TEST_F(ButtonTest, CancelModeEndsTheTrackingAndTheRepeat)
{
    m_push.SetAutoRepeat(50);
    m_push.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    // Without this the check for a lost capture below could pass though the button never had it.
    ASSERT_EQ(::GetCapture(), m_push.m_hWnd);
    // The system sends this message when a window has to give up its mouse tracking, for example
    // when it is disabled.
    m_push.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(m_push.IsPressed() || m_push.IsHighlighted());
    EXPECT_NE(::GetCapture(), m_push.m_hWnd);
    EXPECT_FALSE(::KillTimer(m_push.m_hWnd, 1)) << "the repeat stopped";
}

TEST_F(ButtonTest, EnterAndSpaceSendTheCommandThroughTheMessageLoop)
{
    struct Case {
        CZYSPButton* button;
        UINT key;
        UINT id;
        int checkAfter;
    };
    // The rows run in order on the same check box, so each starts from the state the one before
    // left: Space checks it, Space again clears it, and Return sends the command but leaves the
    // check alone.
    const Case cases[] = {
        {&m_push, VK_RETURN, IDC_BTN_PUSH, BST_UNCHECKED},
        {&m_check, VK_SPACE, IDC_BTN_CHECK, BST_CHECKED},
        {&m_check, VK_SPACE, IDC_BTN_CHECK, BST_UNCHECKED},
        {&m_check, VK_RETURN, IDC_BTN_CHECK, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        m_dialog.m_commands.clear();
        // Posted, so the key passes through the message loop and its translation as real input
        // does; a sent message would go straight to the window procedure. Only the key press is
        // posted, so the command must not wait for the key to come up.
        c.button->PostMessage(WM_KEYDOWN, c.key, 1);
        PumpPending();
        EXPECT_EQ(m_dialog.CountFor(c.id), 1) << "key " << c.key;
        EXPECT_EQ(c.button->SendMessage(BM_GETCHECK), c.checkAfter) << "key " << c.key;
    }
}

TEST_F(ButtonTest, CheckingARadioButtonUnchecksTheRestOfItsGroupOnly)
{
    m_after.SendMessage(BM_SETCHECK, BST_CHECKED);   // a push button has no check
    EXPECT_EQ(m_after.SendMessage(BM_GETCHECK), BST_UNCHECKED);

    m_radio[0].SendMessage(BM_SETCHECK, BST_CHECKED);
    // Setting the check again must not be taken as a toggle, nor clear the button while the rest
    // of the group is cleared.
    m_radio[0].SendMessage(BM_SETCHECK, BST_CHECKED);   // already checked: nothing changes
    EXPECT_EQ(m_radio[0].SendMessage(BM_GETCHECK), BST_CHECKED);
    m_radio[2].SendMessage(BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(m_radio[0].SendMessage(BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(m_radio[2].SendMessage(BM_GETCHECK), BST_CHECKED);
    // A click on an unchecked radio button of the group takes the check.
    m_radio[1].SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    m_radio[1].SendMessage(WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(m_radio[1].SendMessage(BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(m_radio[2].SendMessage(BM_GETCHECK), BST_UNCHECKED);
    // A click on the checked one keeps it checked.
    m_radio[1].SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    m_radio[1].SendMessage(WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(m_radio[1].SendMessage(BM_GETCHECK), BST_CHECKED);
}

TEST_F(ButtonTest, ArrowKeysMoveTheCheckThroughTheGroupSkippingDisabledButtons)
{
    struct Step {
        int from;
        UINT key;
        int checked;
    };
    // Each step starts at the radio button that the step before checked: 0, 1, 2, 0, 2 and at last
    // 1. Reordering the rows would break that chain.
    const Step steps[] = {
        {0, VK_DOWN, 1}, {1, VK_RIGHT, 2}, {2, VK_DOWN, 0},   // wraps inside the group
        {0, VK_UP, 2},   {2, VK_LEFT, 1},
    };
    // Keyboard focus can be relied on only while the dialog is in the foreground, so the whole
    // sequence runs inside this helper.
    const bool done = InForeground(m_dialog.m_hWnd, [&] {
        m_radio[0].SendMessage(BM_SETCHECK, BST_CHECKED);
        for (const Step& step : steps) {
            // Cleared for each step, so the count below covers this step alone.
            m_dialog.m_commands.clear();
            m_radio[step.from].SetFocus();
            m_radio[step.from].PostMessage(WM_KEYDOWN, step.key, 0);
            PumpPending();
            for (int i = 0; i < 3; ++i) {
                // True when a button's state differs from what the step expects, so one pass finds
                // both a missing check and one left behind.
                if ((m_radio[i].SendMessage(BM_GETCHECK) == BST_CHECKED) != (i == step.checked)) {
                    ADD_FAILURE() << "from " << step.from << " key " << step.key << ": radio " << i;
                    // The failure is already recorded, and later steps build on this one.
                    // Returning true ends the sequence with that verdict.
                    return true;
                }
            }
            if (m_dialog.CountFor(IDC_BTN_RADIO1 + step.checked) != 1)
                ADD_FAILURE() << "no command from radio " << step.checked;
            if (::GetFocus() != m_radio[step.checked].m_hWnd) {
                ADD_FAILURE() << "the focus did not follow the check to radio " << step.checked;
                return true;
            }
        }
        // The last step left the check on radio 1, which is now disabled. Down from radio 0 must
        // pass over it and reach radio 2.
        m_radio[1].EnableWindow(FALSE);
        m_radio[0].SetFocus();
        m_radio[0].PostMessage(WM_KEYDOWN, VK_DOWN, 0);
        PumpPending();
        EXPECT_EQ(m_radio[2].SendMessage(BM_GETCHECK), BST_CHECKED);
        m_radio[1].EnableWindow(TRUE);
        return true;
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(m_after.SendMessage(BM_GETCHECK), BST_UNCHECKED);
}

TEST_F(ButtonTest, TextOnlyButtonSizesToTextPlusTwentyByTextPlusTen)
{
    m_push.SetWindowText(L"A longer caption");
    // The expected size must be measured with the button's own font; the screen's default font
    // would give other widths.
    HFONT font = reinterpret_cast<HFONT>(m_push.SendMessage(WM_GETFONT));
    ASSERT_NE(font, nullptr) << "the dialog gives its font";
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(screen, font);
    SIZE text = {};
    ::GetTextExtentPoint32W(screen, L"A longer caption", 16, &text);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);

    EXPECT_EQ(m_push.SizeToContent(TRUE), CSize(text.cx + 20, text.cy + 10));
    CRect before;
    m_push.GetWindowRect(&before);
    m_push.SizeToContent();
    CRect after;
    m_push.GetWindowRect(&after);
    EXPECT_EQ(after.Size(), CSize(text.cx + 20, text.cy + 10));
    // Only the size changes: the button grows or shrinks to the right and downwards.
    EXPECT_EQ(after.TopLeft(), before.TopLeft());

    m_push.SetImage(MakeSquareImage());
    // The image adds its width with no extra gap, and the taller of image and text sets the
    // height. A text of 80 x 13 gives 100 x 23 alone and 116 x 26 with the image.
    EXPECT_EQ(m_push.SizeToContent(TRUE), CSize(16 + text.cx + 20, std::max<LONG>(16, text.cy) + 10));
}

TEST_F(ButtonTest, ImageIsCentredWithoutTextAndFivePixelsInWithText)
{
    m_push.SetWindowPos(nullptr, 0, 0, 60, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_push.SetImage(MakeSquareImage());
    ASSERT_EQ(m_push.GetImageSize(), CSize(16, 16));
    const CSize size = ClientSize(m_push);
    // The coordinates expected below are worked out for exactly this client size.
    ASSERT_EQ(size, CSize(60, 40));

    m_push.SetWindowText(L"");
    // The canvas starts in an unlikely colour, so a pixel that was never painted can be told from
    // the face.
    MemoryCanvas alone(60, 40, RGB(1, 2, 3));
    Render(m_push, alone);
    // Inside the 2-pixel border: 56 x 36, the image at (2 + 20, 2 + 10).
    EXPECT_EQ(ColorBounds(alone, size), CRect(22 + 6, 12 + 6, 22 + 10, 12 + 10));
    // The image covers rows 12 to 27, so row 30 shows the face alone.
    EXPECT_NE(alone.Get(30, 30), RGB(1, 2, 3)) << "the face is painted";

    m_push.SetWindowText(L"Go");
    MemoryCanvas withText(60, 40, RGB(1, 2, 3));
    Render(m_push, withText);
    // With text the image starts at 2 + 5 = 7 from the left and stays centred vertically, so the
    // square spans 13 to 17 across and 18 to 22 down.
    EXPECT_EQ(ColorBounds(withText, size), CRect(7 + 6, 12 + 6, 7 + 10, 12 + 10));
}

TEST_F(ButtonTest, CheckedButtonShowsItsCheckedImages)
{
    m_check.SetWindowText(L"");
    m_check.SetImage(MakeSquareImage(0xFF0000));
    // Blue in the pixel order of the image, set for the checked state; the red image set before
    // must stay in use for the unchecked one.
    m_check.SetImage(MakeSquareImage(0x0000FF), TRUE, nullptr, TRUE, TRUE);
    const CSize size = ClientSize(m_check);
    MemoryCanvas unchecked(size.cx, size.cy, RGB(1, 2, 3));
    Render(m_check, unchecked);
    EXPECT_FALSE(ColorBounds(unchecked, size, kRed).IsRectEmpty());
    EXPECT_TRUE(ColorBounds(unchecked, size, RGB(0, 0, 255)).IsRectEmpty());
    m_check.SendMessage(BM_SETCHECK, BST_CHECKED);
    MemoryCanvas checked(size.cx, size.cy, RGB(1, 2, 3));
    Render(m_check, checked);
    EXPECT_TRUE(ColorBounds(checked, size, kRed).IsRectEmpty());
    // A checked button is lightened and sunken: its content area loses the
    // pushed offset at the top-left, so the centred square, paler, moves by
    // half of it.
    CRect square = ColorBounds(unchecked, size, kRed);
    square.OffsetRect(m_check.m_sizePushOffset.cx / 2, m_check.m_sizePushOffset.cy / 2);
    // The lightened blue no longer equals the original, so the pixel is judged by how far blue
    // exceeds red. A grey has equal channels and stays out, while a paler blue such as (128, 128,
    // 255) still passes.
    EXPECT_EQ(Bounds(checked, size, [](COLORREF pixel) { return GetBValue(pixel) > GetRValue(pixel) + 60; }),
              square);
}

TEST_F(ButtonTest, StandardGlyphIsCentredAndAnUnknownOneDrawsNothing)
{
    m_push.SetWindowText(L"");
    m_push.SetWindowPos(nullptr, 0, 0, 30, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_push.SetStdImage(CZYSPMenuImages::ArrowDown);
    EXPECT_EQ(m_push.GetImageSize(), CSize(9, 9));
    const CSize size = ClientSize(m_push);
    MemoryCanvas shown(size.cx, size.cy, RGB(1, 2, 3));
    Render(m_push, shown);
    // Inside the border 26 x 16: the glyph's cell at (2 + 8, 2 + 3).
    const COLORREF black = CZYSPToolBarImages::MapToSysColor(RGB(0, 0, 0));
    // The glyph is searched for in the colour that black is mapped to, so the test does not depend
    // on the system's colour scheme.
    const CRect glyph = ColorBounds(shown, size, black);
    ASSERT_FALSE(glyph.IsRectEmpty());
    EXPECT_TRUE(CRect(10, 5, 19, 14).PtInRect(glyph.TopLeft()));
    // The bottom-right corner is exclusive and may therefore be (19, 14) itself. PtInRect leaves
    // out the right and bottom edges, so this rectangle is one larger than the cell.
    EXPECT_TRUE(CRect(10, 5, 20, 15).PtInRect(glyph.BottomRight()));

    m_push.SetStdImage(99);
    MemoryCanvas unknown(size.cx, size.cy, RGB(1, 2, 3));
    Render(m_push, unknown);
    EXPECT_TRUE(ColorBounds(unknown, size, black).IsRectEmpty());
}

TEST_F(ButtonTest, SetImageWithResourceZeroLeavesNoImage)
{
    m_push.SetWindowText(L"");
    m_push.SetImage(MakeSquareImage());
    ASSERT_TRUE(m_push.HasImage());
    // The unsigned literal selects the overload that takes a resource number instead of the one
    // that takes a bitmap handle.
    m_push.SetImage(0u);
    EXPECT_FALSE(m_push.HasImage());
    EXPECT_EQ(m_push.GetImages(FALSE, FALSE, FALSE).GetSafeHandle(), nullptr);
    const CSize size = ClientSize(m_push);
    MemoryCanvas shown(size.cx, size.cy, RGB(1, 2, 3));
    Render(m_push, shown);
    EXPECT_TRUE(ColorBounds(shown, size).IsRectEmpty());
}

TEST_F(ButtonTest, DisabledButtonDrawsItsGreyImageInsteadOfTheColouredOne)
{
    m_push.SetWindowText(L"");
    m_push.SetImage(MakeSquareImage());
    // The image for the disabled state is available while the button is still enabled, from the
    // one SetImage call.
    EXPECT_EQ(m_push.GetImages(FALSE, FALSE, TRUE).GetImageCount(), 1);
    m_push.EnableWindow(FALSE);
    const CSize size = ClientSize(m_push);
    MemoryCanvas shown(size.cx, size.cy, RGB(1, 2, 3));
    Render(m_push, shown);
    EXPECT_TRUE(ColorBounds(shown, size).IsRectEmpty());
}

TEST_F(ButtonTest, MenuButtonReportsTheChosenItem)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 501, L"First");
    menu.AppendMenu(MF_STRING, 502, L"Second");
    m_menuButton.m_hMenu = menu.GetSafeHmenu();

    // The menu's own loop reads these once it is open.
    m_menuButton.PostMessage(WM_KEYDOWN, VK_DOWN, 0);
    m_menuButton.PostMessage(WM_KEYDOWN, VK_DOWN, 0);
    m_menuButton.PostMessage(WM_KEYDOWN, VK_RETURN, 0);
    m_menuButton.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));

    EXPECT_EQ(m_menuButton.m_nMenuResult, 502);
    EXPECT_EQ(m_dialog.CountFor(IDC_BTN_MENU), 1);
    EXPECT_FALSE(m_menuButton.m_bMenuIsActive);
    EXPECT_FALSE(m_menuButton.IsPressed());

    // Escape closes it without a choice: no command, the last choice stays.
    m_menuButton.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    m_menuButton.ShowMenu();
    // The list was not cleared, so the single command is still the one from the first opening.
    EXPECT_EQ(m_dialog.CountFor(IDC_BTN_MENU), 1);
    EXPECT_EQ(m_menuButton.m_nMenuResult, 502);
}

TEST_F(ButtonTest, MenuButtonOpensOnSpaceAndDownAndWantsArrows)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 601, L"Only");
    m_menuButton.m_hMenu = menu.GetSafeHmenu();
    // With this flag the dialog leaves the arrow keys to the button instead of moving the focus
    // with them.
    EXPECT_TRUE(m_menuButton.SendMessage(WM_GETDLGCODE) & DLGC_WANTARROWS);
    int expected = 0;
    for (UINT key : {VK_SPACE, VK_DOWN}) {
        // These two wait in the queue for the menu's loop. The key that opens the menu is sent
        // directly further down and so overtakes them.
        m_menuButton.PostMessage(WM_KEYDOWN, VK_DOWN, 0);
        m_menuButton.PostMessage(WM_KEYDOWN, VK_RETURN, 0);
        // Reset, so that 601 can only come from this opening and not from the previous round.
        m_menuButton.m_nMenuResult = 0;
        m_menuButton.SendMessage(WM_KEYDOWN, key, 1);
        EXPECT_EQ(m_menuButton.m_nMenuResult, 601) << "key " << key;
        EXPECT_EQ(m_dialog.CountFor(IDC_BTN_MENU), ++expected);
    }
    m_menuButton.m_hMenu = nullptr;
    m_menuButton.SendMessage(WM_KEYDOWN, VK_SPACE, 1);   // no menu: nothing opens
    EXPECT_EQ(m_dialog.CountFor(IDC_BTN_MENU), expected);
}

TEST_F(ButtonTest, MenuButtonIsWiderByTheArrow)
{
    m_menuButton.SetWindowText(L"Menu");
    m_after.SetWindowText(L"Menu");
    // Both buttons have the same caption and the dialog's font, so the whole difference is the
    // room for the arrow.
    EXPECT_EQ(m_menuButton.SizeToContent(TRUE).cx, m_after.SizeToContent(TRUE).cx + 9);
    // Creates the button through its runtime class, which needs dynamic creation to be declared
    // for it; the downcast also proves that it derives from CZYSPButton.
    CZYSPButton* made = DYNAMIC_DOWNCAST(CZYSPButton, RUNTIME_CLASS(CZYSPMenuButton)->CreateObject());
    ASSERT_NE(made, nullptr);
    delete made;
}

TEST_F(ButtonTest, TooltipIsMadeOnFirstUseAndDeactivatedWithoutText)
{
    EXPECT_EQ(m_push.GetToolTipCtrl(), nullptr);
    // A null text on a button without a tooltip must not create one.
    m_push.SetTooltip(nullptr);
    EXPECT_EQ(m_push.GetToolTipCtrl(), nullptr);
    m_push.SetTooltip(L"Push me");
    // The window is made when the pointer first comes over the button.
    EXPECT_EQ(m_push.GetToolTipCtrl(), nullptr);
    PointerMovesOver(m_push, CPoint(2, 2));
    ASSERT_NE(m_push.GetToolTipCtrl(), nullptr);
    EXPECT_EQ(ButtonTooltipText(m_push), CString(L"Push me"));
    m_push.SetTooltip(L"Again");
    // The new text replaces the old one on the same tool; a second tool would make the count 2.
    EXPECT_EQ(m_push.GetToolTipCtrl()->GetToolCount(), 1);
    EXPECT_EQ(ButtonTooltipText(m_push), CString(L"Again"));
}

}  // namespace
