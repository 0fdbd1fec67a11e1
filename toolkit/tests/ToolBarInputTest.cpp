// A toolbar's input in a frame that records what the bar sends it: clicks
// that become commands, presses that are taken back, check boxes, disabled
// buttons, idle update of enabling, checks and labels, prompts, tooltips with
// shortcut keys, mnemonics, embedded controls, the compatibility messages and
// the alignment notification.

#include "BarTestSupport.h"
#include "CommandFrame.h"
#include "MenuSoundRecorder.h"
#include "ToolkitTestToolbars.h"

#include "toolkit/commandbars/ZYSPCmdUsageCount.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/customize/ZYSPKeyHelper.h"

#include "classlib/WinApp.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <vector>

namespace {

// Passed to CreateEx in SetUp, and expected back as the sender's id in the alignment notification.
constexpr UINT kBarId = 0xE801;
// Must be an id the frame handles: a button without a handler is disabled on its click and would
// not toggle.
constexpr UINT kCheck = 41030;
constexpr UINT kNoHandler = 42001;   // outside the frame's range
// Equal to SC_CLOSE. It lies in the system command range 0xF000 to 0xF1EF, so idle update leaves
// it alone and its prompt is a string of its own.
constexpr UINT kClose = 0xF060;

class CInputToolBar : public CZYSPToolBar {
public:
    using CZYSPToolBar::m_dwStyle;
};

// A button holding an edit control, as the combo and edit buttons do.
class CEditHoldingButton : public CZYSPToolbarButton {
public:
    // The edit's handle is borrowed: the button does not destroy it, so the test that creates the
    // edit destroys it as well.
    CEditHoldingButton(UINT id, HWND edit) : CZYSPToolbarButton(id, -1, nullptr, FALSE, TRUE), m_edit(edit) {}
    HWND GetHwnd() override { return m_edit; }
    // Accepts EN_CHANGE and refuses every other code, so one button can show both what the bar
    // passes on and what it holds back.
    BOOL NotifyCommand(int code) override
    {
        // Recorded before the verdict, so a refused code still proves that the bar asked the
        // button.
        m_codes.push_back(code);
        return code == EN_CHANGE;
    }
    HWND m_edit;
    std::vector<int> m_codes;
};

// Each test gets a new frame and bar, but the visual manager, tooltip switches, user tools and
// usage counts are shared by the whole process. TearDown puts those back, so a test may change
// them freely, even if an ASSERT makes it return early.
class ToolBarInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        CZYSPVisualManager::SetDefaultManager(nullptr);
        // A failed ASSERT here skips the test body, but googletest still runs TearDown. That is
        // why TearDown checks each handle before it destroys anything.
        ASSERT_TRUE(CreateFrame(m_frame, 800, 300));
        ASSERT_TRUE(m_bar.CreateEx(&m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(1, 1, 1, 1),
                                   kBarId));
    }
    void TearDown() override
    {
        // The bar goes before its parent, since destroying the frame would take the child window
        // with it.
        if (m_bar.m_hWnd)
            m_bar.DestroyWindow();
        if (m_frame.m_hWnd)
            m_frame.DestroyWindow();
        // Freed after the frame's window is gone, because the frame was given this table through
        // SetAccelerators.
        if (m_accelerators)
            DestroyAcceleratorTable(m_accelerators);
        CZYSPToolBar::s_bShowTooltips = TRUE;
        CZYSPToolBar::s_bShowShortcutKeys = TRUE;
        // The registered table is a local variable of a test body, so its address must not stay
        // behind for the next test.
        CZYSPToolBar::SetUserTools(nullptr);
        // Tests compare exact counts, such as 1 after one click or a total of 0, so counts must
        // not carry over.
        ZYSPCommandUsage().Reset();
        CZYSPVisualManager::SetDefaultManager(nullptr);
    }

    // Locked buttons: the command manager is not part of these tests.
    void AddButtons(const std::vector<UINT>& ids)
    {
        // Counts real buttons only. The ids {NEW, OPEN, 0, SAVE} get the images 0, 1 and 2, and
        // the separator between them gets 8 in place of an image number without using one up.
        int image = 0;
        for (UINT id : ids) {
            auto* button = new CZYSPToolbarButton(id, id == 0 ? 8 : image++, nullptr, FALSE, TRUE);
            if (id == 0)
                button->m_nStyle = TBBS_SEPARATOR;
            // A failed ASSERT leaves this helper but not the calling test, which goes on with
            // fewer buttons.
            ASSERT_GE(m_bar.InsertButton(button), 0);
        }
        // Has to follow the insertions: Center takes its points from the item rectangles, which
        // depend on the layout.
        m_bar.AdjustButtonLayout();
    }
    // The point is in the bar's client coordinates, as mouse messages expect, so it can be sent
    // without conversion.
    CPoint Center(int index)
    {
        CRect rect;
        m_bar.GetItemRect(index, &rect);
        return rect.CenterPoint();
    }
    // SendMessage calls the window procedure directly, so the effects can be checked on the next
    // line. The real cursor does not move, and a point outside the bar still reaches it, as it
    // would under mouse capture.
    void Send(UINT message, CPoint point, WPARAM keys = 0)
    {
        m_bar.SendMessage(message, keys, MAKELPARAM(point.x, point.y));
    }
    // The cursor comes onto the button before it is pressed, as a user's does.
    void Click(int index)
    {
        Send(WM_MOUSEMOVE, Center(index));
        Send(WM_LBUTTONDOWN, Center(index), MK_LBUTTON);
        Send(WM_LBUTTONUP, Center(index));
    }
    UINT Style(int index) { return m_bar.GetButtonStyle(index); }
    // Returns the string ids in the order recorded since the last Clear, so tests can check the
    // sequence as well as the values.
    std::vector<WPARAM> Prompts()
    {
        std::vector<WPARAM> prompts;
        for (const auto& message : m_frame.Recorded(WM_SETMESSAGESTRING))
            prompts.push_back(message.wParam);
        return prompts;
    }

    // Declared before the bar, so the bar object is destructed first, while its parent object
    // still exists.
    CCommandFrame m_frame;
    CInputToolBar m_bar;
    // Stays null unless a test creates a table. Storing it here rather than in a local lets
    // TearDown free it even after a failed ASSERT.
    HACCEL m_accelerators = nullptr;
};

} // namespace

// ---- Clicks ----

TEST_F(ToolBarInputTest, ClickSendsTheCommandOnceWithPromptsAroundIt)
{
    AddButtons({ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE});
    // Drops whatever building the bar recorded, so the exact counts and the prompt sequence below
    // belong to the click alone.
    m_frame.Clear();
    Click(1);

    EXPECT_EQ(m_frame.CommandCount(ID_TEST_OPEN), 1);
    // The line above counts one id; this total shows that no other command came along with it.
    EXPECT_EQ(m_frame.Recorded(WM_COMMAND).size(), 1u);
    EXPECT_EQ(m_frame.m_handled, std::vector<UINT>{ID_TEST_OPEN});
    // Hovering and the press show the command's prompt, the release the idle
    // one, and the button under the cursor is found again.
    EXPECT_EQ(Prompts(), (std::vector<WPARAM>{ID_TEST_OPEN, ID_TEST_OPEN, 0xE001, ID_TEST_OPEN}));
    EXPECT_EQ(m_bar.GetHighlightedIndex(), 1);
    EXPECT_EQ(Style(1) & TBBS_PRESSED, 0u);
    EXPECT_EQ(m_bar.GetPressedIndex(), -1);
    EXPECT_NE(GetCapture(), m_bar.m_hWnd);
    EXPECT_EQ(ZYSPCommandUsage().GetCount(ID_TEST_OPEN), 1u);
}

// The pressed look follows the cursor while the mouse button is held, but the outcome is decided
// at the release: going off, back and off again must end with no command.
TEST_F(ToolBarInputTest, PressMoveOffAndReleaseSendsNothingAndLeavesTheButtonUp)
{
    AddButtons({ID_TEST_NEW, ID_TEST_OPEN, ID_TEST_SAVE});
    m_frame.Clear();
    Send(WM_MOUSEMOVE, Center(1));
    Send(WM_LBUTTONDOWN, Center(1), MK_LBUTTON);
    EXPECT_NE(Style(1) & TBBS_PRESSED, 0u);
    EXPECT_EQ(m_bar.GetPressedIndex(), 1);

    CRect client;
    m_bar.GetClientRect(&client);
    // 40 pixels past both the right and the bottom edge, so the point is outside the bar and not
    // just between two buttons.
    const CPoint off(client.right + 40, client.bottom + 40);
    Send(WM_MOUSEMOVE, off, MK_LBUTTON);
    EXPECT_EQ(Style(1) & TBBS_PRESSED, 0u) << "the button pops up while the cursor is off it";
    Send(WM_MOUSEMOVE, Center(1), MK_LBUTTON);
    EXPECT_NE(Style(1) & TBBS_PRESSED, 0u) << "and goes down again when the cursor comes back";
    Send(WM_MOUSEMOVE, off, MK_LBUTTON);
    Send(WM_LBUTTONUP, off);

    EXPECT_TRUE(m_frame.Recorded(WM_COMMAND).empty());
    EXPECT_TRUE(m_frame.m_handled.empty());
    EXPECT_EQ(Style(1) & TBBS_PRESSED, 0u);
    EXPECT_EQ(m_bar.GetPressedIndex(), -1);
}

// The command needs press and release on the same button. Button 1 must not take over the press
// that began on button 0, although the cursor ends on it.
TEST_F(ToolBarInputTest, ReleaseOnAnotherButtonSendsNothing)
{
    AddButtons({ID_TEST_NEW, ID_TEST_OPEN});
    m_frame.Clear();
    Send(WM_LBUTTONDOWN, Center(0), MK_LBUTTON);
    Send(WM_MOUSEMOVE, Center(1), MK_LBUTTON);
    Send(WM_LBUTTONUP, Center(1));
    EXPECT_TRUE(m_frame.Recorded(WM_COMMAND).empty());
    EXPECT_EQ(Style(0) & TBBS_PRESSED, 0u);
    EXPECT_EQ(Style(1) & TBBS_PRESSED, 0u);
}

TEST_F(ToolBarInputTest, CheckBoxesToggleOnTheirClick)
{
    struct Case {
        UINT before;
        UINT after;
    };
    // An indeterminate box becomes checked, not unchecked. The whole style is compared, so a
    // leftover pressed bit would fail the test too.
    const Case cases[] = {
        {TBBS_CHECKBOX, TBBS_CHECKBOX | TBBS_CHECKED},
        {TBBS_CHECKBOX | TBBS_CHECKED, TBBS_CHECKBOX},
        {TBBS_CHECKBOX | TBBS_INDETERMINATE, TBBS_CHECKBOX | TBBS_CHECKED},
    };
    AddButtons({kCheck});
    for (const Case& c : cases) {
        // The cases share one button, so the starting style is set anew each time. Clearing the
        // frame afterwards makes the count of 1 belong to this case.
        m_bar.GetButton(0)->SetStyle(c.before);
        m_frame.Clear();
        Click(0);
        EXPECT_EQ(Style(0), c.after) << "from style 0x" << std::hex << c.before;
        EXPECT_EQ(m_frame.CommandCount(kCheck), 1);
    }
}

// The test sends no idle update, so the disabled state it expects must come about during the click
// itself. The usage total of 0 shows that a click without effect is not counted.
TEST_F(ToolBarInputTest, ButtonWithoutHandlerIsDisabledAndItsClickDoesNothing)
{
    AddButtons({ID_TEST_NEW, kNoHandler});
    m_frame.Clear();
    Click(1);
    EXPECT_TRUE(m_frame.Recorded(WM_COMMAND).empty());
    EXPECT_NE(Style(1) & TBBS_DISABLED, 0u);
    EXPECT_EQ(Style(1) & TBBS_PRESSED, 0u);
    EXPECT_EQ(m_bar.GetPressedIndex(), -1);
    EXPECT_EQ(ZYSPCommandUsage().GetTotal(), 0u);
}

TEST_F(ToolBarInputTest, CancelModeTakesThePressBack)
{
    AddButtons({ID_TEST_NEW, ID_TEST_OPEN});
    Send(WM_LBUTTONDOWN, Center(0), MK_LBUTTON);
    ASSERT_NE(Style(0) & TBBS_PRESSED, 0u);
    m_bar.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(Style(0) & TBBS_PRESSED, 0u);
    EXPECT_EQ(m_bar.GetPressedIndex(), -1);
    EXPECT_EQ(m_bar.GetHighlightedIndex(), -1);
    EXPECT_NE(GetCapture(), m_bar.m_hWnd);
    // Cleared after the press, so the check below concerns only the late release, which finds no
    // pressed button and must send nothing.
    m_frame.Clear();
    Send(WM_LBUTTONUP, Center(0));
    EXPECT_TRUE(m_frame.Recorded(WM_COMMAND).empty());
}

TEST_F(ToolBarInputTest, UserToolRunsThroughItsManagerAndFallsBackToTheCommand)
{
    // The lambda below captures nothing, so what it shares with the test has to be static. Statics
    // outlive one run, hence both are set again before use in case the test is repeated in the
    // same process.
    static std::vector<UINT> invoked;
    static BOOL toolExists = TRUE;
    invoked.clear();
    ZYSPUserToolCommands tools;
    tools.firstId = 41050;
    tools.lastId = 41059;
    tools.invoke = [](UINT id) {
        invoked.push_back(id);
        // The result decides what follows: TRUE ends the click there, FALSE makes the bar send the
        // id as an ordinary command.
        return toolExists;
    };
    CZYSPToolBar::SetUserTools(&tools);
    AddButtons({41051});
    m_frame.Clear();
    toolExists = TRUE;
    Click(0);
    EXPECT_EQ(invoked, std::vector<UINT>{41051});
    EXPECT_TRUE(m_frame.Recorded(WM_COMMAND).empty());

    toolExists = FALSE;
    Click(0);
    // The tool is asked on both clicks; the command is a fallback after a refusal, not a
    // replacement for asking.
    EXPECT_EQ(invoked.size(), 2u);
    EXPECT_EQ(m_frame.CommandCount(41051), 1);
}

// ---- Idle update ----

TEST_F(ToolBarInputTest, IdleUpdateEnablesChecksAndRelabels)
{
    AddButtons({ID_TEST_NEW, ID_TEST_OPEN, ID_TEST_SAVE, kNoHandler, 0, kClose});
    m_bar.SetButtonText(2, L"Old");
    // The frame answers each button's update from the entry for its id: enable, check and text
    // each set one aspect of the button.
    m_frame.m_updates[ID_TEST_NEW].enable = FALSE;
    m_frame.m_updates[ID_TEST_OPEN].check = 1;
    m_frame.m_updates[ID_TEST_SAVE].text = L"Store\tCtrl+S";
    // The TRUE in wParam asks for buttons without a handler to be disabled, which is what turns
    // button 3 off.
    m_bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);

    EXPECT_NE(Style(0) & TBBS_DISABLED, 0u);
    // The button started without a check box style, so a check answer must add TBBS_CHECKBOX along
    // with TBBS_CHECKED.
    EXPECT_EQ(Style(1) & (TBBS_CHECKED | TBBS_CHECKBOX | TBBS_DISABLED), TBBS_CHECKED | TBBS_CHECKBOX);
    EXPECT_EQ(m_bar.GetButton(2)->m_strText, CString(L"Store")) << "the text is cut at its tab";
    EXPECT_NE(Style(3) & TBBS_DISABLED, 0u) << "no handler";
    EXPECT_EQ(Style(5) & TBBS_DISABLED, 0u) << "system commands are left alone";

    m_frame.m_updates[ID_TEST_NEW].enable = TRUE;
    m_frame.m_updates[ID_TEST_OPEN].check = 2;
    m_bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(Style(0) & TBBS_DISABLED, 0u);
    // Check value 2 means indeterminate and replaces the checked bit set by the first update; the
    // two do not stand together.
    EXPECT_EQ(Style(1) & (TBBS_CHECKED | TBBS_INDETERMINATE), TBBS_INDETERMINATE);

    // Without the disabling flag a button without a handler keeps its state.
    m_bar.SetButtonStyle(3, 0);
    m_bar.SendMessage(WM_IDLEUPDATECMDUI, FALSE);
    EXPECT_EQ(Style(3) & TBBS_DISABLED, 0u);
}

TEST_F(ToolBarInputTest, OnlyTheUserToolItselfIsSparedFromDisabling)
{
    ZYSPUserToolCommands tools;
    tools.firstId = 42050;
    tools.lastId = 42059;
    CZYSPToolBar::SetUserTools(&tools);
    // Only 42051 lies in the tool range 42050 to 42059. Its neighbours 42001 and 42002 have no
    // handler either, so a bar that spared the buttons around the tool would be noticed.
    AddButtons({kNoHandler, 42051, kNoHandler + 1, ID_TEST_NEW});
    m_bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_NE(Style(0) & TBBS_DISABLED, 0u);
    EXPECT_EQ(Style(1) & TBBS_DISABLED, 0u) << "the user tool has no handler and runs anyway";
    EXPECT_NE(Style(2) & TBBS_DISABLED, 0u) << "a button after the user tool is still judged by its handlers";
    EXPECT_EQ(Style(3) & TBBS_DISABLED, 0u);
}

// Disabled wins over pressed even when the caller asks for both at once. The button is pressed
// first, so the second call has a press to drop.
TEST_F(ToolBarInputTest, DisablingStyleDropsThePress)
{
    AddButtons({ID_TEST_NEW});
    m_bar.SetButtonStyle(0, TBBS_PRESSED);
    m_bar.SetButtonStyle(0, TBBS_PRESSED | TBBS_DISABLED);
    EXPECT_EQ(Style(0), static_cast<UINT>(TBBS_DISABLED));
}

// ---- Prompts and tooltips ----

TEST_F(ToolBarInputTest, PromptsOfSystemAndFrameworkCommands)
{
    struct Case {
        UINT id;
        WPARAM prompt;
    };
    // System commands map by their distance from 0xF000 in steps of 16: 0xF060 is 0x60 above,
    // which gives 6 and the string 0xEF06, and 0xF1E0 gives 0x1E and 0xEF1E. Both ids from 0xFF00
    // up share 0xEF1F, -1 gives the idle string, and an ordinary command is its own string id.
    const Case cases[] = {
        {static_cast<UINT>(-1), 0xE001}, {0xF060, 0xEF06}, {0xF000, 0xEF00}, {0xF1E0, 0xEF1E},
        {0xFF00, 0xEF1F},              {0xFF35, 0xEF1F}, {ID_TEST_OPEN, ID_TEST_OPEN},
    };
    for (const Case& c : cases) {
        m_frame.Clear();
        m_bar.ShowCommandMessageString(c.id);
        ASSERT_EQ(Prompts().size(), 1u);
        EXPECT_EQ(Prompts()[0], c.prompt) << "command 0x" << std::hex << c.id;
    }
}

TEST_F(ToolBarInputTest, PressOnTheCloseButtonPromptsTheCloseString)
{
    AddButtons({ID_TEST_NEW, kClose});
    m_frame.Clear();
    Send(WM_LBUTTONDOWN, Center(1), MK_LBUTTON);
    ASSERT_FALSE(Prompts().empty());
    EXPECT_EQ(Prompts()[0], 0xEF06u);
    // Takes back the press and the highlight, so the move below enters the button anew and has a
    // reason to prompt.
    m_bar.SendMessage(WM_CANCELMODE);
    // Hot tracking shows the same prompt.
    m_frame.Clear();
    Send(WM_MOUSEMOVE, Center(1));
    ASSERT_FALSE(Prompts().empty());
    EXPECT_EQ(Prompts().back(), 0xEF06u);
    EXPECT_EQ(m_bar.GetHighlightedIndex(), 1);
}

TEST_F(ToolBarInputTest, TooltipEndsWithTheShortcutOfTheFrame)
{
    ACCEL save = {FCONTROL | FVIRTKEY, 'S', static_cast<WORD>(ID_TEST_SAVE)};
    m_accelerators = CreateAcceleratorTableW(&save, 1);
    ASSERT_NE(m_accelerators, nullptr);
    m_frame.SetAccelerators(m_accelerators);
    AddButtons({ID_TEST_OPEN, ID_TEST_SAVE, kNoHandler});
    CString key;
    // The expected key text comes from the toolkit's own formatter rather than a literal, so the
    // test does not rely on how the key is spelled.
    CZYSPKeyHelper(&save).Format(key);
    ASSERT_FALSE(key.IsEmpty());

    // OnToolHitTest hands over an allocated text that the caller must free. It is copied first,
    // and a null text, as when there is no tooltip, becomes an empty string.
    auto tip = [this](int index, CString& text) {
        TOOLINFOW info = {};
        info.cbSize = sizeof(info);
        const INT_PTR id = m_bar.OnToolHitTest(Center(index), &info);
        text = info.lpszText ? info.lpszText : L"";
        free(info.lpszText);
        return id;
    };
    CString text;
    EXPECT_EQ(tip(1, text), static_cast<INT_PTR>(ID_TEST_SAVE));
    EXPECT_EQ(text, L"Save (" + key + L")");
    EXPECT_EQ(tip(0, text), static_cast<INT_PTR>(ID_TEST_OPEN));
    EXPECT_EQ(text, CString(L"Open")) << "no shortcut, no parenthesis";
    EXPECT_EQ(tip(2, text), -1) << "no tooltip text";

    // Shortcut keys are switched off while tooltips are still on; once tooltips are off, the hit
    // test answers -1 and there is no text left to compare.
    CZYSPToolBar::s_bShowShortcutKeys = FALSE;
    tip(1, text);
    EXPECT_EQ(text, CString(L"Save"));
    CZYSPToolBar::s_bShowTooltips = FALSE;
    EXPECT_EQ(tip(1, text), -1);
}

// The label supplies the tooltip here, as button 2 in the previous test shows that this id has no
// text of its own. The ampersand marks the mnemonic and must not appear: "&Go there" becomes "Go
// there".
TEST_F(ToolBarInputTest, TooltipOfATextButtonDropsItsMnemonic)
{
    auto* button = new CZYSPToolbarButton(kNoHandler, -1, L"&Go there", TRUE, TRUE);
    ASSERT_GE(m_bar.InsertButton(button), 0);
    m_bar.AdjustButtonLayout();
    TOOLINFOW info = {};
    info.cbSize = sizeof(info);
    ASSERT_EQ(m_bar.OnToolHitTest(Center(0), &info), static_cast<INT_PTR>(kNoHandler));
    EXPECT_STREQ(info.lpszText, L"Go there");
    free(info.lpszText);
}

// ---- Keyboard and embedded controls ----

TEST_F(ToolBarInputTest, MnemonicPostsTheCommand)
{
    AddButtons({ID_TEST_NEW, ID_TEST_PRINT});
    m_bar.SetButtonLabel(1, L"&Print");
    m_bar.AdjustButtonLayout();
    m_frame.Clear();
    CMenuSoundRecorder sounds;
    // No label has x as its mnemonic, so the character is refused; p matches "&Print" regardless
    // of case.
    EXPECT_FALSE(m_bar.TranslateChar('x'));
    EXPECT_TRUE(m_bar.TranslateChar('p'));
    // The command is posted, not sent, so it reaches the frame only once messages are pumped.
    EXPECT_TRUE(PumpUntil([this] { return m_frame.CommandCount(ID_TEST_PRINT) == 1; }));
    EXPECT_EQ(ZYSPCommandUsage().GetCount(ID_TEST_PRINT), 1u);
    // Waits until the sound has been recorded; without this, the exact comparison below could run
    // too early.
    ASSERT_TRUE(sounds.WaitFor(ZYSPMenuSoundCommand));
    EXPECT_EQ(sounds.Played(), std::vector<int>{ZYSPMenuSoundCommand});
}

TEST_F(ToolBarInputTest, EmbeddedControlNotificationsReachTheOwnerWithTheButtonsCommand)
{
    CWnd edit;
    // The control's id 7 differs from the button's command 41040, so a notification passed on with
    // the wrong id can be told apart.
    ASSERT_TRUE(edit.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &m_bar, 7));
    auto* button = new CEditHoldingButton(41040, edit.m_hWnd);
    ASSERT_GE(m_bar.InsertButton(button), 0);
    m_frame.Clear();

    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(7, EN_CHANGE), reinterpret_cast<LPARAM>(edit.m_hWnd));
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(7, EN_SETFOCUS), reinterpret_cast<LPARAM>(edit.m_hWnd));
    EXPECT_EQ(button->m_codes, (std::vector<int>{EN_CHANGE, EN_SETFOCUS}));
    // Searches for the full wParam, which holds the button's command in the low word and the
    // notification code in the high word.
    EXPECT_TRUE(PumpUntil([this] {
        for (const auto& message : m_frame.Recorded(WM_COMMAND)) {
            if (message.wParam == MAKEWPARAM(41040, EN_CHANGE))
                return true;
        }
        return false;
    }));
    // Empties the queue before the negative check, so a wrongly forwarded EN_SETFOCUS would have
    // arrived by then.
    PumpPending();
    for (const auto& message : m_frame.Recorded(WM_COMMAND))
        EXPECT_NE(message.wParam, MAKEWPARAM(41040, EN_SETFOCUS)) << "a refused notification is not passed on";
    edit.DestroyWindow();
}

// ---- Compatibility messages, notifications and registered messages ----

TEST_F(ToolBarInputTest, CommonControlMessagesDescribeTheButtons)
{
    AddButtons({ID_TEST_NEW, 0, ID_TEST_OPEN});
    m_bar.SetButtonText(2, L"Open it");
    m_bar.GetButton(2)->SetStyle(TBBS_CHECKBOX | TBBS_CHECKED);
    // The separator counts as a button, which is why ID_TEST_OPEN has index 2 in the calls below.
    EXPECT_EQ(m_bar.SendMessage(TB_BUTTONCOUNT), 3);

    CRect rect;
    EXPECT_TRUE(m_bar.SendMessage(TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect)));
    EXPECT_EQ(rect, m_bar.GetButton(2)->Rect());

    TBBUTTON info = {};
    EXPECT_TRUE(m_bar.SendMessage(TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.idCommand, static_cast<int>(ID_TEST_OPEN));
    // A button style packs two things: the state bits in the high word and the style bits in the
    // low one. TB_GETBUTTON has to split them into fsState and fsStyle.
    EXPECT_EQ(info.fsState, static_cast<BYTE>(HIWORD(TBBS_CHECKBOX | TBBS_CHECKED)));
    EXPECT_EQ(info.fsStyle, static_cast<BYTE>(TBBS_CHECKBOX));
    // Index 9 is past the three buttons, yet the call succeeds. The structure still held
    // ID_TEST_OPEN, so the 0 shows that it was overwritten.
    EXPECT_TRUE(m_bar.SendMessage(TB_GETBUTTON, 9, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.idCommand, 0);

    wchar_t buffer[32] = L"x";
    // The result is the length without the terminator: "Open it" has 7 characters.
    EXPECT_EQ(m_bar.SendMessage(TB_GETBUTTONTEXTW, ID_TEST_OPEN, reinterpret_cast<LPARAM>(buffer)), 7);
    EXPECT_STREQ(buffer, L"Open it");
    // An unknown command gives length 0 and also empties the buffer, so the caller does not read
    // the previous text.
    EXPECT_EQ(m_bar.SendMessage(TB_GETBUTTONTEXTW, 999, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_STREQ(buffer, L"");
}

TEST_F(ToolBarInputTest, AlignmentChangeIsNotifiedToTheMainWindow)
{
    CWinApp app(L"ToolkitTestApp");
    // The notification goes to the application's main window, so the frame has to take that role
    // to record it.
    app.m_pMainWnd = &m_frame;
    m_frame.Clear();
    m_bar.OnAfterChangeAlignment(CBRS_ALIGN_LEFT | CBRS_GRIPPER);
    // Reset before the checks, as a failed ASSERT returns at once and the application should not
    // be left pointing at the frame.
    app.m_pMainWnd = nullptr;

    const auto notes = m_frame.Recorded(WM_NOTIFY);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].wParam, ZYSM_TOLBARCHANGEALIGN);
    EXPECT_EQ(notes[0].notifyFrom, m_bar.m_hWnd);
    EXPECT_EQ(notes[0].notifyId, kBarId);
    // The bar was given CBRS_ALIGN_LEFT together with CBRS_GRIPPER; only the alignment part is
    // reported.
    EXPECT_EQ(notes[0].notifyCode, static_cast<UINT>(CBRS_ALIGN_LEFT));
}

TEST_F(ToolBarInputTest, EnableDockingMakesTheBarFloatableOnly)
{
    m_bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    // The sides allowed for docking do not show up in the control bar style, which is just the
    // floating flag; they are read back through GetEnabledAlignment.
    EXPECT_EQ(m_bar.GetControlBarStyle(), static_cast<DWORD>(ZYSP_CBRS_FLOAT));
    EXPECT_EQ(m_bar.GetEnabledAlignment(), static_cast<DWORD>(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM));
}

TEST(ToolBarMessages, EveryMessageIsRegisteredUnderItsName)
{
    struct Case {
        const wchar_t* name;
        UINT number;
    };
    // The string is the key under which Windows hands out the number, so each name must match
    // letter for letter, odd spellings included; another spelling would yield another message.
    const Case cases[] = {
        {L"ZYSTOOLBAR_POPUPMENU", ZYSTOOLBAR_POPUPMENU},
        {L"ZYSTOOLBAR_CUSTOMIZE", ZYSTOOLBAR_CUSTOMIZE},
        {L"ZYSTOOLBAR_CREATE", ZYSTOOLBAR_CREATE},
        {L"ZYSTOOLBAR_DELETE", ZYSTOOLBAR_DELETE},
        {L"ZYSTOOLBAR_CUSTOMIZEHELP", ZYSTOOLBAR_CUSTOMIZEHELP},
        {L"ZYSTOOLBAR_RESETTOOLBAR", ZYSTOOLBAR_RESETTOOLBAR},
        {L"ZYSTOOLBAR_RESETMENU", ZYSTOOLBAR_RESETMENU},
        {L"ZYSTOOLBAR_RESETCONTEXTMENU", ZYSTOOLBAR_RESETCONTEXTMENU},
        {L"ZYSTOOLBAR_RESETKEYBAORD", ZYSTOOLBAR_RESETKEYBAORD},
        {L"ZYSM_TOLBARCHANGEALIGN", ZYSM_TOLBARCHANGEALIGN},
    };
    for (const Case& c : cases) {
        // RegisterWindowMessage returns numbers from 0xC000 up, and 0 on failure, so this also
        // catches a registration that failed. Registering the same name again returns the same
        // number.
        EXPECT_GE(c.number, 0xC000u);
        EXPECT_EQ(RegisterWindowMessageW(c.name), c.number) << c.name;
    }
}

TEST(ToolBarCommands, SystemCommandsAreTheReservedRanges)
{
    struct Case {
        UINT id;
        BOOL system;
    };
    // The ids sit on the edges of the ranges: 57616 and 57631 are inside while 57615 and 57632 are
    // not, and 0xF1EF is the last before 0xF1F0 falls out. The value -1 is not a system command,
    // although it is numerically above 0xFF00.
    const Case cases[] = {
        {57615, FALSE}, {57616, TRUE},  {57631, TRUE},  {57632, FALSE}, {57872, TRUE}, {57887, TRUE},
        {0xEFFF, FALSE}, {0xF000, TRUE}, {0xF1EF, TRUE}, {0xF1F0, FALSE}, {0xFF00, TRUE},
        {static_cast<UINT>(-1), FALSE}, {41000, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CZYSPToolBar::IsSystemCommand(c.id), c.system) << "command " << c.id;

    ZYSPUserToolCommands tools;
    tools.placeholderId = 41999;
    // Filling in the table changes nothing by itself; the placeholder id counts as a system
    // command only once the table is registered.
    EXPECT_FALSE(CZYSPToolBar::IsSystemCommand(41999));
    CZYSPToolBar::SetUserTools(&tools);
    EXPECT_TRUE(CZYSPToolBar::IsSystemCommand(41999));
    // This test does not use the fixture, so no TearDown clears the pointer before the local table
    // goes out of scope.
    CZYSPToolBar::SetUserTools(nullptr);
}

// ---- Leaving, double clicks, context help and focus ----

TEST_F(ToolBarInputTest, LeavingTheBarClearsTheHighlightAndShowsTheIdlePrompt)
{
    AddButtons({ID_TEST_NEW, ID_TEST_OPEN});
    Send(WM_MOUSEMOVE, Center(1));
    ASSERT_EQ(m_bar.GetHighlightedIndex(), 1);
    m_frame.Clear();
    m_bar.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(m_bar.GetHighlightedIndex(), -1);
    EXPECT_EQ(Prompts(), std::vector<WPARAM>{0xE001});
    // The cursor coming back finds the button again.
    Send(WM_MOUSEMOVE, Center(1));
    EXPECT_EQ(m_bar.GetHighlightedIndex(), 1);
}

TEST_F(ToolBarInputTest, SeparatorsAndDisabledButtonsAreNotHighlighted)
{
    AddButtons({ID_TEST_NEW, 0, ID_TEST_OPEN});
    m_bar.SetButtonStyle(2, TBBS_DISABLED);
    Send(WM_MOUSEMOVE, Center(0));
    ASSERT_EQ(m_bar.GetHighlightedIndex(), 0);
    // Moving from a highlighted button onto the separator must clear the highlight, not leave it
    // on the last button.
    Send(WM_MOUSEMOVE, Center(1));
    EXPECT_EQ(m_bar.GetHighlightedIndex(), -1);
    Send(WM_MOUSEMOVE, Center(2));
    EXPECT_EQ(m_bar.GetHighlightedIndex(), -1);
}

// Windows reports the second press of a quick pair as WM_LBUTTONDBLCLK instead of WM_LBUTTONDOWN.
// Unless it is treated as a press, every second fast click would be lost.
TEST_F(ToolBarInputTest, DoubleClickOnAButtonPressesIt)
{
    AddButtons({ID_TEST_NEW, ID_TEST_OPEN});
    Send(WM_MOUSEMOVE, Center(1));
    Send(WM_LBUTTONDBLCLK, Center(1), MK_LBUTTON);
    EXPECT_EQ(m_bar.GetPressedIndex(), 1);
    EXPECT_NE(Style(1) & TBBS_PRESSED, 0u);
    m_frame.Clear();
    Send(WM_LBUTTONUP, Center(1));
    EXPECT_EQ(m_frame.CommandCount(ID_TEST_OPEN), 1);
}

TEST_F(ToolBarInputTest, HelpModeHookSilencesPromptsAndItsRemovalCancelsPresses)
{
    AddButtons({ID_TEST_NEW, ID_TEST_OPEN});
    ASSERT_TRUE(CZYSPToolBar::SetHelpModeHook(TRUE));
    EXPECT_TRUE(CZYSPToolBar::IsHelpModeHookInstalled());
    m_frame.Clear();
    m_bar.ShowCommandMessageString(ID_TEST_OPEN);
    EXPECT_TRUE(Prompts().empty());

    Send(WM_MOUSEMOVE, Center(0));
    Send(WM_LBUTTONDOWN, Center(0), MK_LBUTTON);
    // Buttons can still be pressed while the hook is installed, so its removal has a press to
    // cancel.
    ASSERT_NE(Style(0) & TBBS_PRESSED, 0u);
    EXPECT_TRUE(CZYSPToolBar::SetHelpModeHook(FALSE));
    EXPECT_FALSE(CZYSPToolBar::IsHelpModeHookInstalled());
    EXPECT_EQ(Style(0) & TBBS_PRESSED, 0u) << "every toolbar is cancelled";
    EXPECT_EQ(m_bar.GetPressedIndex(), -1);
    m_frame.Clear();
    m_bar.ShowCommandMessageString(ID_TEST_OPEN);
    EXPECT_EQ(Prompts(), std::vector<WPARAM>{ID_TEST_OPEN});
}

TEST_F(ToolBarInputTest, HelpHitTestAnswersForButtonsOnly)
{
    AddButtons({ID_TEST_NEW, ID_TEST_OPEN});
    CRect client;
    m_bar.GetClientRect(&client);
    // Two pixels inside the bottom right corner: within the bar but on no button, so -1 here is
    // the answer for empty bar area.
    const CPoint off(client.right - 2, client.bottom - 2);
    EXPECT_EQ(m_bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(off.x, off.y)), -1);
    const CPoint on = Center(1);
    EXPECT_GT(m_bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(on.x, on.y)), 0);
}

TEST_F(ToolBarInputTest, TooltipRequestGetsTheTextOfTheButtonUnderTheCursor)
{
    ACCEL save = {FCONTROL | FVIRTKEY, 'S', static_cast<WORD>(ID_TEST_SAVE)};
    m_accelerators = CreateAcceleratorTableW(&save, 1);
    m_frame.SetAccelerators(m_accelerators);
    AddButtons({ID_TEST_OPEN, ID_TEST_SAVE});
    CString key;
    CZYSPKeyHelper(&save).Format(key);

    CPoint screen = Center(1);
    m_bar.ClientToScreen(&screen);
    // Unlike the tests that only send mouse messages, this one moves the real cursor, because the
    // answer depends on the button under it. The wait makes sure that the move has taken effect.
    ASSERT_TRUE(SetCursorPos(screen.x, screen.y));
    ASSERT_TRUE(PumpUntil([&] { return CursorAt(screen); }));
    PointerMovesOver(m_bar, Center(1));
    ASSERT_NE(m_bar.GetToolTip().GetSafeHwnd(), nullptr);
    // The request is built by hand and sent to the bar as the tooltip control would send it, so no
    // tooltip has to appear on the screen.
    NMTTDISPINFOW request = {};
    request.hdr.hwndFrom = m_bar.GetToolTip().GetSafeHwnd();
    request.hdr.idFrom = 2;
    request.hdr.code = TTN_NEEDTEXTW;
    const LRESULT result = m_bar.SendMessage(WM_NOTIFY, 2, reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(result, 0);
    ASSERT_NE(request.lpszText, nullptr);
    EXPECT_EQ(CString(request.lpszText), L"Save (" + key + L")");
}

TEST_F(ToolBarInputTest, EscapeGivesTheFocusBackToTheWindowThatHadIt)
{
    AddButtons({ID_TEST_NEW, ID_TEST_OPEN});
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(10, 100, 100, 120), &m_frame, 9));
    m_frame.ShowWindow(SW_SHOW);
    // Keyboard focus needs the foreground, which another window may hold. The callback returns
    // false when focus could not be set up, which keeps that apart from a wrong answer by the bar.
    const bool done = InForeground(m_frame.m_hWnd, [&] {
        // The edit takes the focus first, so the bar has a previous window to return to when
        // Escape is pressed.
        edit.SetFocus();
        if (GetFocus() != edit.m_hWnd)
            return false;
        m_bar.SetFocus();
        if (GetFocus() != m_bar.m_hWnd)
            return false;
        Send(WM_MOUSEMOVE, Center(1));
        MSG escape = {m_bar.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
        // The key goes straight to PreTranslateMessage, since the test runs no message loop that
        // would call it.
        const BOOL taken = m_bar.PreTranslateMessage(&escape);
        // Checked before the expectations: if the foreground was lost in the meantime, GetFocus
        // would say nothing about the bar.
        if (GetForegroundWindow() != m_frame.m_hWnd)
            return false;
        EXPECT_TRUE(taken);
        EXPECT_EQ(GetFocus(), edit.m_hWnd);
        EXPECT_EQ(m_bar.GetHighlightedIndex(), -1);
        return true;
    });
    EXPECT_TRUE(done);
    edit.DestroyWindow();
}
