// The popup menu bar hosted in a plain window, and menu buttons on a
// toolbar: items built from menus (separators, short menus, states), the
// keyboard, mnemonics of hidden items, sub-menus opening after the
// menu-show delay, the release of the opening click, and split buttons.

#include "BarTestSupport.h"
#include "CommandFrame.h"
#include "ScopedMenu.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPCmdUsageCount.h"
#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"

#include "classlib/tests/ForegroundTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kBarId = 0xE800;
constexpr UINT kNew = 41001;
constexpr UINT kOpen = 41002;
constexpr UINT kSave = 41003;
constexpr UINT kPrint = 41009;
constexpr UINT kExit = 41011;
constexpr UINT kRecent = 41013;
// The value GetMenuItemID gives for an item that opens a sub-menu. MakeMenu takes it as a request
// for one, and Ids reports it for such an entry.
constexpr UINT kSubMenu = static_cast<UINT>(-1);

// One row of a menu to build: 0 a separator, -1 a sub-menu with one item.
struct Item {
    UINT id;
    const wchar_t* text;
    UINT flags = 0;
};

// The caller owns the returned menu. Sub-menus belong to it once they are appended, and
// DestroyMenu frees them along with it.
HMENU MakeMenu(const std::vector<Item>& items)
{
    HMENU menu = CreatePopupMenu();
    for (const Item& item : items) {
        if (item.id == 0) {
            AppendMenuW(menu, MF_SEPARATOR | item.flags, 0, nullptr);
        } else if (item.id == kSubMenu) {
            HMENU sub = CreatePopupMenu();
            AppendMenuW(sub, MF_STRING, kRecent, L"&1 first.kvd");
            // With MF_POPUP the id parameter carries the handle of the sub-menu, so the entry has
            // no command id of its own.
            AppendMenuW(menu, MF_POPUP | item.flags, reinterpret_cast<UINT_PTR>(sub), item.text);
        } else {
            AppendMenuW(menu, MF_STRING | item.flags, item.id, item.text);
        }
    }
    return menu;
}

// A menu item that records the openings it is asked for instead of opening
// a popup window.
class CRecordingMenuButton : public CZYSPToolbarMenuButton {
public:
    using CZYSPToolbarMenuButton::CZYSPToolbarMenuButton;
    // Counts the request and answers with m_opens, so a test decides whether the caller is told
    // that a popup came up. No window is created in either case.
    BOOL OpenPopupMenu(CWnd*) override
    {
        ++m_openings;
        return m_opens;
    }
    int m_openings = 0;
    BOOL m_opens = FALSE;
};

// Makes the highlight writable, so that a test can return the bar to having nothing highlighted
// (-1) without going through the mouse or the keyboard.
class CTestPopupBar : public CZYSPPopupMenuBar {
public:
    using CZYSPPopupMenuBar::m_iHighlighted;
};

class PopupMenuBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The visual manager and the command images are shared by the whole process, so they are
        // reset before the bar is created and measured.
        CZYSPVisualManager::SetDefaultManager(nullptr);
        GetCommandManager()->ClearAllImages();
        ASSERT_TRUE(CreateFrame(m_frame, 600, 400));
        // The menus keep the states they are built with; tests that want
        // update UI say so.
        m_frame.m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(m_bar.Create(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kBarId));
        m_savedDelay = CZYSPPopupMenuBar::GetMenuShowDelay();
    }
    void TearDown() override
    {
        // The bar is a child of the frame and goes first; the checks cover a SetUp that stopped
        // before both windows existed.
        if (m_bar.m_hWnd)
            m_bar.DestroyWindow();
        if (m_frame.m_hWnd)
            m_frame.DestroyWindow();
        CZYSPPopupMenuBar::SetMenuShowDelay(m_savedDelay);
        // These settings and counts are static and decide which items a short menu shows. Left as
        // a test set them, they would change the item lists that the next test compares.
        CZYSPToolBar::GetBasicCommands().RemoveAll();
        CZYSPToolBar::SetShowAllCommands(FALSE);
        CZYSPToolBar::s_bRecentlyUsedMenus = TRUE;
        ZYSPCommandUsage().Reset();
        GetCommandManager()->ClearAllImages();
    }

    // Builds the bar and lays it out at its menu size.
    void Build(HMENU menu, BOOL showAll = FALSE)
    {
        // A failed assertion leaves this helper only: Layout is skipped, but the calling test goes
        // on.
        ASSERT_TRUE(m_bar.BuildFromMenu(menu, showAll));
        Layout();
    }
    // The size is measured first, the window gets it, and then the items are placed inside. Center
    // and the column checks read the rectangles this leaves, so it has to run again after an item
    // is inserted.
    void Layout()
    {
        const CSize size = m_bar.CalcBarSize(FALSE);
        m_bar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        m_bar.AdjustLocations();
    }
    // Command ids of the items, 0 for separators.
    std::vector<UINT> Ids() const
    {
        std::vector<UINT> ids;
        for (int i = 0; i < m_bar.GetCount(); ++i)
            ids.push_back(m_bar.GetButton(i)->IsSeparator() ? 0 : m_bar.GetItemID(i));
        return ids;
    }
    CPoint Center(int index)
    {
        CRect rect;
        m_bar.GetItemRect(index, &rect);
        return rect.CenterPoint();
    }
    void Send(UINT message, CPoint point, WPARAM keys = 0)
    {
        m_bar.SendMessage(message, keys, MAKELPARAM(point.x, point.y));
    }
    // The commands that reached the frame, posted or sent.
    int Commands(UINT id)
    {
        // A command may still be in the queue, so pending messages are dispatched before counting.
        // Without this an expected count of 0 would prove little.
        PumpPending();
        return m_frame.CommandCount(id);
    }
    static void PumpPending()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    CCommandFrame m_frame;
    CTestPopupBar m_bar;
    int m_savedDelay = -1;
};

} // namespace

// ---- Building ----

TEST_F(PopupMenuBarTest, SeparatorsShowOnlyBetweenItemsAndNeverTwoInARow)
{
    struct Case {
        const char* name;
        std::vector<Item> items;
        std::vector<UINT> shown;
    };
    // In the first case one of five separators survives. The leading one has no item before it,
    // the second of the pair follows a separator, and the last two have no item after them, which
    // leaves New, separator, Open.
    const Case cases[] = {
        {"leading, doubled and trailing", {{0, nullptr}, {kNew, L"&New"}, {0, nullptr}, {0, nullptr}, {kOpen, L"&Open"},
                                           {0, nullptr}, {0, nullptr}},
         {kNew, 0, kOpen}},
        {"one between", {{kNew, L"&New"}, {0, nullptr}, {kOpen, L"&Open"}}, {kNew, 0, kOpen}},
        {"only separators", {{0, nullptr}, {0, nullptr}}, {}},
        {"three in a row", {{kNew, L"&New"}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {kSave, L"&Save"}},
         {kNew, 0, kSave}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedMenu menu(MakeMenu(c.items));
        Build(menu.Get());
        EXPECT_EQ(Ids(), c.shown);
    }
}

TEST_F(PopupMenuBarTest, ItemsTakeStatesDefaultAndColumnBreaksFromTheMenu)
{
    ScopedMenu menu(MakeMenu({{kNew, L"&New", MF_GRAYED},
                              {kOpen, L"&Open", MF_CHECKED},
                              {kSubMenu, L"&Recent"},
                              {kSave, L"&Save", MF_MENUBREAK}}));
    // FALSE says that the second argument is a command id and not a position.
    SetMenuDefaultItem(menu.Get(), kOpen, FALSE);
    Build(menu.Get());
    // The column break is a flag on the Save item and not an entry of its own, so four rows of the
    // menu give four items.
    ASSERT_EQ(Ids(), (std::vector<UINT>{kNew, kOpen, kSubMenu, kSave}));
    EXPECT_NE(m_bar.GetButtonStyle(0) & TBBS_DISABLED, 0u);
    EXPECT_NE(m_bar.GetButtonStyle(1) & TBBS_CHECKED, 0u);
    EXPECT_NE(m_bar.GetButtonStyle(3) & TBBS_BREAK, 0u);
    EXPECT_EQ(m_bar.GetDefaultMenuId(), kOpen);
    auto* recent = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, m_bar.GetButton(2));
    ASSERT_NE(recent, nullptr);
    // The one command is the single item that MakeMenu puts into every sub-menu.
    EXPECT_EQ(recent->GetCommands().GetCount(), 1);
    EXPECT_TRUE(recent->IsMenuMode());
    EXPECT_TRUE(recent->m_bDrawDownArrow);

    // The break starts a second column to the right of the first.
    CRect first, second;
    m_bar.GetItemRect(0, &first);
    m_bar.GetItemRect(3, &second);
    EXPECT_EQ(second.top, first.top);
    EXPECT_GT(second.left, first.right);
    // Two columns give two edges: the break before item 3 closes the first column and opens the
    // second.
    ASSERT_EQ(m_bar.GetColumnEdges().GetSize(), 2);

    // And the bar exports what it holds.
    ScopedMenu exported(m_bar.ExportToMenu());
    ASSERT_NE(exported.Get(), nullptr);
    EXPECT_EQ(GetMenuItemCount(exported.Get()), 4);
    // GMDI_USEDISABLED lets the search return a default item even if it is disabled, so the answer
    // does not depend on the item's state.
    EXPECT_EQ(GetMenuDefaultItem(exported.Get(), FALSE, GMDI_USEDISABLED), kOpen);
    EXPECT_NE(GetMenuState(exported.Get(), 3, MF_BYPOSITION) & MF_MENUBREAK, 0u);
    EXPECT_NE(GetSubMenu(exported.Get(), 2), nullptr);
}

TEST_F(PopupMenuBarTest, InitMenuPopupReachesTheFrameBeforeTheItemsAreRead)
{
    ScopedMenu menu(MakeMenu({{kNew, L"&New"}}));
    // The frame's update handler disables the command while the menu is prepared.
    m_frame.m_updates[kNew].enable = 0;
    // The row itself is enabled in the menu, so the disabled style expected below shows that the
    // frame's handler ran before the bar read the item.
    Build(menu.Get());
    EXPECT_NE(m_bar.GetButtonStyle(0) & TBBS_DISABLED, 0u);
}

TEST_F(PopupMenuBarTest, AnUnreadableMenuBuildsNothingAndFails)
{
    // A destroyed handle is not null, so the bar has to notice the failure while reading the menu;
    // the null handle is tried separately at the end.
    HMENU gone = CreatePopupMenu();
    DestroyMenu(gone);
    EXPECT_FALSE(m_bar.BuildFromMenu(gone, FALSE));
    EXPECT_EQ(m_bar.GetCount(), 0);
    EXPECT_FALSE(m_bar.BuildFromMenu(nullptr, FALSE));
}

// ---- Short menus ----

TEST_F(PopupMenuBarTest, ShortMenuHidesRarelyUsedCommandsOnceABasicCommandExistsAndKeepsSubMenus)
{
    ScopedMenu menu(MakeMenu({{kNew, L"&New"}, {kOpen, L"&Open"}, {kSubMenu, L"&Recent"}, {0, nullptr},
                              {kPrint, L"&Print"}, {kExit, L"E&xit"}}));
    // Without a basic command nothing is rarely used.
    Build(menu.Get());
    EXPECT_EQ(Ids(), (std::vector<UINT>{kNew, kOpen, kSubMenu, 0, kPrint, kExit}));
    EXPECT_TRUE(m_bar.AreAllCommandsShown());

    CZYSPToolBar::AddBasicCommand(kOpen);
    Build(menu.Get());
    // New, Print and Exit are neither basic nor used and are hidden, while the sub-menu entry
    // stays. The separator then has nothing after it and goes too, so six items become two.
    EXPECT_EQ(Ids(), (std::vector<UINT>{kOpen, kSubMenu}));
    EXPECT_FALSE(m_bar.AreAllCommandsShown());

    // Showing all, by the flag or the argument, brings them back.
    Build(menu.Get(), TRUE);
    EXPECT_EQ(Ids(), (std::vector<UINT>{kNew, kOpen, kSubMenu, 0, kPrint, kExit}));
    CZYSPToolBar::SetShowAllCommands(TRUE);
    Build(menu.Get());
    EXPECT_EQ(m_bar.GetCount(), 6);
    CZYSPToolBar::SetShowAllCommands(FALSE);

    // A frequently used command stays.
    for (int use = 0; use < 3; ++use)
        ZYSPCommandUsage().AddCommand(kPrint);
    Build(menu.Get());
    // Three uses bring Print back, and with it the separator in front of it, which again stands
    // between two shown items. New and Exit have no uses and stay hidden.
    EXPECT_EQ(Ids(), (std::vector<UINT>{kOpen, kSubMenu, 0, kPrint}));
}

TEST_F(PopupMenuBarTest, TheMnemonicOfAHiddenItemRunsItsCommand)
{
    ScopedMenu menu(MakeMenu({{kOpen, L"&Open"}, {kExit, L"E&xit"}, {kPrint, L"&Print"}}));
    CZYSPToolBar::AddBasicCommand(kOpen);
    Build(menu.Get());
    ASSERT_EQ(Ids(), (std::vector<UINT>{kOpen}));
    EXPECT_EQ(m_bar.GetHiddenItemCommand(L'x'), kExit);
    EXPECT_EQ(m_bar.GetHiddenItemCommand(L'P'), kPrint);

    m_frame.Clear();
    EXPECT_TRUE(m_bar.OnKey(L'x'));
    EXPECT_EQ(Commands(kExit), 1);
    EXPECT_EQ(Commands(kPrint), 0);
    EXPECT_EQ(m_bar.GetCount(), 1) << "the menu stays short";

    // A character of no item does nothing.
    EXPECT_FALSE(m_bar.OnKey(L'q'));
    // The one recorded command is the Exit from before; the unknown character has added none.
    EXPECT_EQ(m_frame.Recorded(WM_COMMAND).size(), 1u);
}

TEST_F(PopupMenuBarTest, MnemonicOfAShownItemRunsItAndOfADisabledOneRunsNothing)
{
    ScopedMenu menu(MakeMenu({{kNew, L"&New"}, {kSave, L"&Save", MF_GRAYED}}));
    Build(menu.Get());
    m_frame.Clear();
    EXPECT_TRUE(m_bar.OnKey(L'n'));
    EXPECT_EQ(Commands(kNew), 1);
    // The key counts as handled although the item is disabled and no command goes out. The
    // lower-case n above matched the N of New, so case does not matter.
    EXPECT_TRUE(m_bar.OnKey(L'S'));
    EXPECT_EQ(Commands(kSave), 0);
    EXPECT_EQ(m_frame.Recorded(WM_COMMAND).size(), 1u);
    EXPECT_EQ(ZYSPCommandUsage().GetCount(kNew), 1u);
}

// ---- Keyboard ----

TEST_F(PopupMenuBarTest, ArrowsHomeAndEndWrapAndSkipSeparators)
{
    ScopedMenu menu(MakeMenu({{kNew, L"&New"}, {0, nullptr}, {kOpen, L"&Open", MF_GRAYED}, {0, nullptr},
                              {kSave, L"&Save"}}));
    Build(menu.Get());
    ASSERT_EQ(Ids(), (std::vector<UINT>{kNew, 0, kOpen, 0, kSave}));
    struct Step {
        UINT key;
        int highlighted;
    };
    // The items are at 0, 2 and 4, the separators at 1 and 3. The disabled item at 2 is still a
    // stop for the arrows. The steps share one highlight, so each starts where the one before it
    // ended: Home leaves 0, and Up from there wraps to 4.
    const Step steps[] = {
        {VK_DOWN, 0}, {VK_DOWN, 2}, {VK_DOWN, 4}, {VK_DOWN, 0},   // wraps past the end
        {VK_UP, 4},   {VK_UP, 2},   {VK_END, 4},  {VK_HOME, 0},
        {VK_UP, 4},                                               // wraps past the start
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(m_bar.OnKey(step.key));
        EXPECT_EQ(m_bar.GetHighlightedIndex(), step.highlighted) << "after key 0x" << std::hex << step.key;
    }
    // Up with nothing highlighted starts from the last item.
    m_bar.m_iHighlighted = -1;
    m_bar.OnKey(VK_UP);
    EXPECT_EQ(m_bar.GetHighlightedIndex(), 4);
}

TEST_F(PopupMenuBarTest, EnterRunsTheHighlightedCommandAndNothingWhenDisabled)
{
    ScopedMenu menu(MakeMenu({{kNew, L"&New"}, {kOpen, L"&Open", MF_GRAYED}}));
    Build(menu.Get());
    m_frame.Clear();
    m_bar.OnKey(VK_HOME);
    EXPECT_TRUE(m_bar.OnKey(VK_RETURN));
    EXPECT_EQ(Commands(kNew), 1);
    m_bar.OnKey(VK_DOWN);
    // Down has moved the highlight from 0 to the disabled item at 1; Enter is still taken by the
    // menu but must run nothing.
    EXPECT_TRUE(m_bar.OnKey(VK_RETURN));
    EXPECT_EQ(Commands(kOpen), 0);
}

// ---- Split buttons on a toolbar ----

class SplitButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        CZYSPVisualManager::SetDefaultManager(nullptr);
        ASSERT_TRUE(CreateFrame(m_frame, 600, 300));
        ASSERT_TRUE(m_bar.CreateEx(&m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                                   CRect(1, 1, 1, 1), 0xE801));
        // The handle stays with the fixture, which destroys it in TearDown after the bar, and the
        // button with it, is gone.
        m_menu = MakeMenu({{kNew, L"&New"}, {kOpen, L"&Open"}});
        m_split = new CRecordingMenuButton(kSave, m_menu, -1, L"&Save");
        ASSERT_EQ(m_bar.InsertButton(m_split), 0);
        m_bar.AdjustButtonLayout();
    }
    void TearDown() override
    {
        if (m_bar.m_hWnd)
            m_bar.DestroyWindow();
        if (m_frame.m_hWnd)
            m_frame.DestroyWindow();
        DestroyMenu(m_menu);
    }
    // The move comes first, as with a real mouse, so that the bar has seen the pointer over the
    // button before the press arrives.
    void Click(CPoint point)
    {
        const LPARAM at = MAKELPARAM(point.x, point.y);
        m_bar.SendMessage(WM_MOUSEMOVE, 0, at);
        m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        m_bar.SendMessage(WM_LBUTTONUP, 0, at);
    }

    CCommandFrame m_frame;
    CZYSPToolBar m_bar;
    HMENU m_menu = nullptr;
    CRecordingMenuButton* m_split = nullptr;   // owned by the bar
};

TEST_F(SplitButtonTest, TheCommandPartSendsTheCommandAndTheArrowPartAsksForTheMenu)
{
    // The button has both a command id and a menu, and that makes it split; the next test takes
    // the id away and the split goes with it.
    ASSERT_TRUE(m_split->IsSplit());
    const CRect rect = m_split->Rect();
    // The sum is 11, and half of it is 5 in integer division, so the second click lands 5 pixels
    // in from the right edge. The first lands 3 pixels in from the left, on the command part.
    const int arrowWidth = 9 + 2;

    m_frame.Clear();
    Click(CPoint(rect.left + 3, rect.CenterPoint().y));
    EXPECT_EQ(m_frame.CommandCount(kSave), 1);
    EXPECT_EQ(m_split->m_openings, 0);
    EXPECT_FALSE(m_split->IsClickedOnArrow());

    m_frame.Clear();
    m_split->m_opens = TRUE;
    Click(CPoint(rect.right - arrowWidth / 2, rect.CenterPoint().y));
    EXPECT_EQ(m_frame.CommandCount(kSave), 0);
    EXPECT_EQ(m_split->m_openings, 1);
    EXPECT_TRUE(m_split->IsClickedOnArrow());
}

TEST_F(SplitButtonTest, AButtonWithoutCommandOpensItsMenuWherevertItIsClicked)
{
    m_split->m_nID = 0;
    // The button was put into the bar while it still had its command id, so it is told about its
    // parent again to work out anew whether it is split.
    m_split->OnChangeParentWnd(&m_bar);
    EXPECT_FALSE(m_split->IsSplit());
    m_split->m_opens = TRUE;
    Click(m_split->Rect().CenterPoint());
    EXPECT_EQ(m_split->m_openings, 1);
    EXPECT_TRUE(m_frame.Recorded(WM_COMMAND).empty());
}

// ---- Sub-menus after the menu-show delay ----

class SubMenuDelayTest : public PopupMenuBarTest {
protected:
    void SetUp() override
    {
        PopupMenuBarTest::SetUp();
        m_subMenu = MakeMenu({{kNew, L"&New"}});
        ScopedMenu menu(MakeMenu({{kOpen, L"&Open"}, {kSave, L"&Save"}}));
        Build(menu.Get());
        m_item = new CRecordingMenuButton(kSubMenu, m_subMenu, -1, L"&Recent");
        // Inserting at 1 gives the order Open, Recent, Save. The tests below rely on it: Center(1)
        // is the sub-menu entry, and Center(0) and Center(2) are plain commands.
        ASSERT_EQ(m_bar.InsertButton(m_item, 1), 1);
        Layout();
        // The pointer comes into the bar.
        Send(WM_MOUSEMOVE, CPoint(1, 1));
    }
    void TearDown() override
    {
        // The base class destroys the bar, which owns the button, before the menu that was given
        // to the button goes.
        PopupMenuBarTest::TearDown();
        DestroyMenu(m_subMenu);
    }
    HMENU m_subMenu = nullptr;
    CRecordingMenuButton* m_item = nullptr;   // owned by the bar
};

TEST_F(SubMenuDelayTest, WithADelayOfZeroTheSubMenuOpensOnTheNextTimerTick)
{
    CZYSPPopupMenuBar::SetMenuShowDelay(0);
    // Even with no delay, arriving on the entry just marks it as pending; the opening is left to
    // the timer.
    Send(WM_MOUSEMOVE, Center(1));
    EXPECT_EQ(m_bar.GetPendingOpen(), m_item);
    EXPECT_EQ(m_item->m_openings, 0) << "not while the cursor arrives";
    EXPECT_TRUE(PumpUntil([&] { return m_item->m_openings > 0; }));
    EXPECT_EQ(m_item->m_openings, 1);
    // The recorder answered FALSE to the opening, yet the entry is no longer pending, so a refused
    // opening is not tried again on a later tick.
    EXPECT_EQ(m_bar.GetPendingOpen(), nullptr);
}

TEST_F(SubMenuDelayTest, TheSubMenuOpensOnlyWhileItsItemIsStillHot)
{
    // A delay that never ends within the test: the timer is driven by hand.
    CZYSPPopupMenuBar::SetMenuShowDelay(CZYSPPopupMenuBar::kMaxMenuShowDelay);
    Send(WM_MOUSEMOVE, Center(1));
    Send(WM_MOUSEMOVE, Center(0));
    m_bar.SendMessage(WM_TIMER, CZYSPPopupMenuBar::kOpenTimer);
    EXPECT_EQ(m_item->m_openings, 0);

    // Coming back to the entry makes it hot again, and the same hand-sent tick that opened nothing
    // before now opens it.
    Send(WM_MOUSEMOVE, Center(1));
    m_bar.SendMessage(WM_TIMER, CZYSPPopupMenuBar::kOpenTimer);
    EXPECT_EQ(m_item->m_openings, 1);
    // A command item never becomes pending.
    Send(WM_MOUSEMOVE, Center(2));
    EXPECT_EQ(m_bar.GetPendingOpen(), nullptr);
}

TEST_F(SubMenuDelayTest, APressOnTheSubMenuEntryOpensItAtOnceAndSendsNoCommand)
{
    // With the longest delay the timer cannot be what opens the menu here, so the one opening
    // counted comes from the press.
    CZYSPPopupMenuBar::SetMenuShowDelay(CZYSPPopupMenuBar::kMaxMenuShowDelay);
    m_frame.Clear();
    Send(WM_MOUSEMOVE, Center(1));
    Send(WM_LBUTTONDOWN, Center(1), MK_LBUTTON);
    Send(WM_LBUTTONUP, Center(1));
    EXPECT_EQ(m_item->m_openings, 1);
    EXPECT_TRUE(m_frame.Recorded(WM_COMMAND).empty());
    // The first check catches a command that was sent, the second one that was posted and reaches
    // the frame only when the queue is emptied.
    PumpPending();
    EXPECT_TRUE(m_frame.Recorded(WM_COMMAND).empty());
}

class MenuShowDelayTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A key per case, so that no case sees another's leftovers and the
        // prefix's own desktop settings stay untouched.
        m_key = L"Software\\QuilletTests\\MenuShowDelay\\";
        m_key += CString(testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, m_key); }
    void Store(const wchar_t* value)
    {
        // The size is in bytes and includes the terminating null: for 400 that is (3 + 1) * 2 = 8
        // with the two-byte wchar_t of Windows.
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, m_key, L"MenuShowDelay", REG_SZ, value,
                                  static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    CString m_key;
};

TEST_F(MenuShowDelayTest, TheSettingIsReadAsANumberAndClampedTo5000)
{
    struct Case {
        const wchar_t* stored;
        int delay;
    };
    // A stored 0 is a valid delay and must stay apart from text that is no number, which gives the
    // default. The limit is inclusive: 5000 stays, 5001 becomes 5000. A negative number ends at
    // the upper limit and not at 0.
    const Case cases[] = {
        {L"0", 0}, {L"400", 400}, {L"5000", 5000}, {L"5001", 5000}, {L"9999", 5000}, {L"-20", 5000},
        {L"abc", CZYSPPopupMenuBar::kDefaultMenuShowDelay},
    };
    for (const Case& c : cases) {
        Store(c.stored);
        EXPECT_EQ(CZYSPPopupMenuBar::ReadMenuShowDelay(m_key), c.delay) << std::wstring(c.stored).size();
    }
    RegDeleteKeyValueW(HKEY_CURRENT_USER, m_key, L"MenuShowDelay");
    EXPECT_EQ(CZYSPPopupMenuBar::ReadMenuShowDelay(m_key), CZYSPPopupMenuBar::kDefaultMenuShowDelay);
    // The line above covers a key without the value; this one covers a key that does not exist at
    // all.
    EXPECT_EQ(CZYSPPopupMenuBar::ReadMenuShowDelay(m_key + L"\\Missing"), CZYSPPopupMenuBar::kDefaultMenuShowDelay);
}

// ---- The release of the opening click ----

TEST_F(PopupMenuBarTest, AReleaseOverAnItemThatAppearedUnderTheCursorRunsNothing)
{
    ScopedMenu menu(MakeMenu({{kNew, L"&New"}, {kOpen, L"&Open"}}));
    ASSERT_TRUE(m_bar.BuildFromMenu(menu.Get(), FALSE));
    Layout();
    Send(WM_MOUSEMOVE, CPoint(1, 1));
    CPoint target = Center(1);
    m_bar.ClientToScreen(&target);
    // The layout finds the cursor over the item.
    SetCursorPos(target.x, target.y);
    // The layout that follows looks at where the cursor is, so the test first waits until it has
    // arrived over the item.
    ASSERT_TRUE(PumpUntil([&] { return CursorAt(target); }));
    // The second layout finds item 1 under a cursor that did not move onto it, and the bar stops
    // accepting a button release until there is a press of its own.
    m_bar.AdjustLocations();
    EXPECT_FALSE(m_bar.IsButtonUpAccepted());

    m_frame.Clear();
    Send(WM_MOUSEMOVE, Center(1));
    Send(WM_LBUTTONUP, Center(1));
    EXPECT_EQ(Commands(kOpen), 0);

    // A click of the user's own runs it.
    Send(WM_LBUTTONDOWN, Center(1), MK_LBUTTON);
    // The press turns acceptance back on, so the release after it runs the command that the
    // earlier release did not.
    EXPECT_TRUE(m_bar.IsButtonUpAccepted());
    Send(WM_LBUTTONUP, Center(1));
    EXPECT_EQ(Commands(kOpen), 1);
}

TEST_F(PopupMenuBarTest, AClickOnAnItemRunsItsCommandAndCountsIt)
{
    ScopedMenu menu(MakeMenu({{kNew, L"&New"}, {kOpen, L"&Open"}, {kSave, L"&Save", MF_GRAYED}}));
    Build(menu.Get());
    Send(WM_MOUSEMOVE, CPoint(1, 1));
    m_frame.Clear();
    // Index 1 is the enabled Open and index 2 the disabled Save; both get the same full click, so
    // the item's state alone makes the difference.
    for (int index : {1, 2}) {
        Send(WM_MOUSEMOVE, Center(index));
        Send(WM_LBUTTONDOWN, Center(index), MK_LBUTTON);
        Send(WM_LBUTTONUP, Center(index));
    }
    EXPECT_EQ(Commands(kOpen), 1);
    EXPECT_EQ(Commands(kSave), 0) << "disabled";
    EXPECT_EQ(ZYSPCommandUsage().GetCount(kOpen), 1u);
}

// ---- In the test application ----

class PopupMenuBarAppTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        ToolkitAppTest::SetUp();
        ASSERT_TRUE(m_bar.Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kAppBarId));
    }
    void TearDown() override
    {
        if (m_bar.m_hWnd)
            m_bar.DestroyWindow();
        ToolkitAppTest::TearDown();
    }
    static constexpr UINT kAppBarId = 0xEA00;
    CZYSPPopupMenuBar m_bar;
};

TEST_F(PopupMenuBarAppTest, RowsShowTheFramesShortcutsAndRunCommandsInTheFrame)
{
    ScopedMenu menu(MakeMenu({{ID_FILE_NEW, L"&New"}, {ID_TKAPP_COUNT, L"Co&unt"}, {ID_APP_EXIT, L"E&xit"}}));
    // TRUE shows all commands, which keeps New, Count and Exit at the indexes 0, 1 and 2 used
    // below.
    ASSERT_TRUE(m_bar.BuildFromMenu(menu.Get(), TRUE));
    const CSize size = m_bar.CalcBarSize(FALSE);
    m_bar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_bar.AdjustLocations();

    // The shortcut after a tab, from the main frame's accelerators.
    const std::wstring count(m_bar.GetButton(1)->m_strText);
    EXPECT_THAT(count, testing::AnyOf(L"Co&unt\tCtrl+K", L"Co&unt\tControl+K"));
    const std::wstring created(m_bar.GetButton(0)->m_strText);
    EXPECT_THAT(created, testing::AnyOf(L"&New\tCtrl+N", L"&New\tControl+N"));
    EXPECT_STREQ(m_bar.GetButton(2)->m_strText, L"E&xit");
    // Measuring again does not add a second shortcut.
    m_bar.CalcBarSize(FALSE);
    EXPECT_EQ(std::wstring(m_bar.GetButton(1)->m_strText), count);
    // The shortcut widens the menu.
    CRect first;
    m_bar.GetItemRect(1, &first);
    // An item spans the full width of the bar, so its width equals the measured one with the
    // shortcut included.
    EXPECT_EQ(first.Width(), size.cx);

    // The mnemonic runs the command in the frame.
    const int before = m_frame->m_countCommands;
    EXPECT_TRUE(m_bar.OnKey(L'u'));
    // The frame's own counter is watched while messages are pumped, so the check holds whether the
    // command is sent or posted.
    EXPECT_TRUE(PumpUntil([&] { return m_frame->m_countCommands == before + 1; }));

    // And so does a click.
    CRect rect;
    m_bar.GetItemRect(1, &rect);
    const LPARAM at = MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y);
    m_bar.SendMessage(WM_MOUSEMOVE, 0, at);
    m_bar.SendMessage(WM_MOUSEMOVE, 0, at);
    m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    m_bar.SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(PumpUntil([&] { return m_frame->m_countCommands == before + 2; }));
}

// ---- Update UI and repainting ----

TEST(PopupMenuBarUpdateTest, IdleUpdateFollowsTheFramesHandlersExceptInTrackMode)
{
    CCommandFrame frame;
    ASSERT_TRUE(CreateFrame(frame, 400, 300));
    frame.m_bAutoMenuEnable = FALSE;
    CZYSPPopupMenuBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kBarId));
    ScopedMenu menu(MakeMenu({{kNew, L"&New"}, {kOpen, L"&Open"}}));
    ASSERT_TRUE(bar.BuildFromMenu(menu.Get(), TRUE));
    // The answers are set after the menu was built, so the items still have the states from the
    // menu and a change can come only from the idle update.
    frame.m_updates[kNew].check = 1;
    frame.m_updates[kOpen].enable = 0;

    bar.SetTrackMode(TRUE);
    // The TRUE asks for commands without a handler to be disabled. In track mode the message must
    // leave both items as they were.
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(bar.GetButtonStyle(0) & TBBS_CHECKED, 0u);
    EXPECT_EQ(bar.GetButtonStyle(1) & TBBS_DISABLED, 0u);

    bar.SetTrackMode(FALSE);
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_NE(bar.GetButtonStyle(0) & TBBS_CHECKED, 0u);
    EXPECT_NE(bar.GetButtonStyle(1) & TBBS_DISABLED, 0u);

    // The windows are destroyed here, child first, while both objects are still alive; they are
    // locals and no fixture does it for them.
    bar.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(PopupMenuBarTest, AChangedCheckRepaintsOnlyTheImageAndAStillDisabledItemNothing)
{
    ScopedMenu menu(MakeMenu({{kNew, L"&New"}, {kOpen, L"&Open", MF_GRAYED}}));
    Build(menu.Get());
    // A hidden window collects no update region, so the frame has to be shown for GetUpdateRect to
    // report anything.
    m_frame.ShowWindow(SW_SHOWNOACTIVATE);
    m_frame.UpdateWindow();
    // Finishes pending painting and marks the bar as valid before the style changes, so the
    // rectangle returned covers just what that one change asked to repaint.
    auto updated = [&](int index, UINT style) {
        m_bar.UpdateWindow();
        m_bar.ValidateRect(nullptr);
        m_bar.SetButtonStyle(index, style);
        CRect rect;
        m_bar.GetUpdateRect(&rect);
        return rect;
    };

    CRect image;
    static_cast<CZYSPToolbarMenuButton*>(m_bar.GetButton(0))->GetImageRect(image);
    // The expected area is the image grown by two border widths on each side. With borders of 1,
    // an image from (4, 3) to (20, 19) becomes (2, 1) to (22, 21). It is then cut to the client
    // area, as an update rectangle is.
    image.InflateRect(2 * GetSystemMetrics(SM_CXBORDER), 2 * GetSystemMetrics(SM_CYBORDER));
    CRect client;
    m_bar.GetClientRect(&client);
    image.IntersectRect(&image, &client);
    EXPECT_EQ(updated(0, m_bar.GetButtonStyle(0) | TBBS_CHECKED), image);

    // The item was disabled and remains so, and the added check box style alone must not cause any
    // repainting.
    EXPECT_TRUE(updated(1, TBBS_DISABLED | TBBS_CHECKBOX).IsRectEmpty());

    CRect item;
    m_bar.GetItemRect(1, &item);
    CRect repainted = updated(1, 0);
    CRect both;
    // Compares by containment: if the common part equals the item, the repainted area covers it
    // completely, and it may be larger.
    both.IntersectRect(&repainted, &item);
    EXPECT_EQ(both, item) << "enabling repaints the whole item";
}

// ---- Keys on sub-menu entries, removed commands, track mode, user tools ----

TEST_F(SubMenuDelayTest, TheMnemonicOrEnterOnASubMenuEntryOpensItWithoutACommand)
{
    m_frame.Clear();
    EXPECT_TRUE(m_bar.OnKey(L'r'));
    EXPECT_EQ(m_item->m_openings, 1);
    EXPECT_EQ(m_bar.GetHighlightedIndex(), 1);

    m_item->m_opens = FALSE;
    // The mnemonic left the entry highlighted and Enter acts on the highlight, so the same entry
    // is asked to open a second time.
    EXPECT_TRUE(m_bar.OnKey(VK_RETURN));
    EXPECT_EQ(m_item->m_openings, 2);
    PumpPending();
    EXPECT_TRUE(m_frame.Recorded(WM_COMMAND).empty()) << "a sub-menu entry has no command to run";
}

TEST_F(PopupMenuBarTest, AHiddenRemovedCommandNeitherShortensTheMenuNorKeepsItsMnemonic)
{
    CZYSPToolBar::AddBasicCommand(kOpen);
    CZYSPToolBar::GetRemovedCommands().AddTail(kPrint);
    ScopedMenu menu(MakeMenu({{kOpen, L"&Open"}, {kPrint, L"&Print"}}));
    Build(menu.Get());
    // The list is static and the fixture does not clear it, so the test empties it as soon as the
    // menu has been built.
    CZYSPToolBar::GetRemovedCommands().RemoveAll();
    EXPECT_EQ(Ids(), (std::vector<UINT>{kOpen}));
    // Print is hidden because it was removed and not because it is rarely used, so the menu still
    // counts as complete and offers no hidden mnemonic for it.
    EXPECT_TRUE(m_bar.AreAllCommandsShown());
    EXPECT_EQ(m_bar.GetHiddenItemCommand(L'P'), 0u);
}

TEST_F(PopupMenuBarTest, InTrackModeNothingIsUpdatedOrSentToTheOwner)
{
    ScopedMenu menu(MakeMenu({{kNew, L"&New"}}));
    // Track mode is set before the build, so that preparing the menu already happens without a
    // command target.
    m_bar.SetTrackMode(TRUE);
    Build(menu.Get());
    EXPECT_EQ(m_bar.GetCommandTarget(), nullptr);
    m_frame.Clear();
    // The key is handled as usual, but with no target the frame gets no command and the usage
    // count stays at 0.
    EXPECT_TRUE(m_bar.OnKey(L'n'));
    EXPECT_EQ(Commands(kNew), 0);
    EXPECT_EQ(ZYSPCommandUsage().GetCount(kNew), 0u) << "the context-menu manager counts nothing either";
    m_bar.SetTrackMode(FALSE);
    EXPECT_EQ(m_bar.GetCommandTarget(), &m_frame);
}

namespace {

// Kept outside the test because the lambda that fills it captures nothing. The test clears it
// before use.
std::vector<UINT> toolsRun;

} // namespace

TEST_F(PopupMenuBarTest, UserToolsStayEnabledAndRunThroughTheirManager)
{
    // The id lies in the range from 42000 to 42019 given below, while kNew, 41001, does not. Both
    // rows are grayed in the menu, so the enabled state of the first comes from its being a user
    // tool.
    constexpr UINT kTool = 42010;
    const ZYSPUserToolCommands tools{42000, 42019, 0, [](UINT id) -> BOOL {
                                         toolsRun.push_back(id);
                                         return TRUE;
                                     }};
    CZYSPToolBar::SetUserTools(&tools);
    toolsRun.clear();
    ScopedMenu menu(MakeMenu({{kTool, L"&Tool", MF_GRAYED}, {kNew, L"&New", MF_GRAYED}}));
    Build(menu.Get());
    EXPECT_EQ(m_bar.GetButtonStyle(0) & TBBS_DISABLED, 0u);
    EXPECT_NE(m_bar.GetButtonStyle(1) & TBBS_DISABLED, 0u);

    m_frame.Clear();
    EXPECT_TRUE(m_bar.OnKey(L't'));
    // The description is a local that was installed by address, so it is withdrawn before the test
    // returns; otherwise later bars would read a dead object.
    CZYSPToolBar::SetUserTools(nullptr);
    EXPECT_EQ(toolsRun, std::vector<UINT>{kTool});
    EXPECT_EQ(Commands(kTool), 0);
}

TEST_F(SubMenuDelayTest, NothingStaysPendingOnItemsThatGo)
{
    CZYSPPopupMenuBar::SetMenuShowDelay(CZYSPPopupMenuBar::kMaxMenuShowDelay);
    Send(WM_MOUSEMOVE, Center(1));
    ASSERT_EQ(m_bar.GetPendingOpen(), m_item);
    m_bar.RemoveButton(1);
    // The bar owned the button and has let go of it, so the pointer is cleared rather than left
    // for a later step to use.
    m_item = nullptr;
    // The tick arrives after the pending entry was removed. The bar must have forgotten it, or it
    // would ask a deleted button to open.
    m_bar.SendMessage(WM_TIMER, CZYSPPopupMenuBar::kOpenTimer);

    auto* again = new CRecordingMenuButton(kSubMenu, m_subMenu, -1, L"&Recent");
    ASSERT_EQ(m_bar.InsertButton(again, 1), 1);
    Layout();
    // The pointer goes to another item first, so that the move to item 1 is seen as an arrival and
    // makes the new entry pending.
    Send(WM_MOUSEMOVE, Center(0));
    Send(WM_MOUSEMOVE, Center(1));
    ASSERT_EQ(m_bar.GetPendingOpen(), again);
    ScopedMenu other(MakeMenu({{kSave, L"&Save"}}));
    // Here the items go by rebuilding the whole bar instead of by removing one, and this path has
    // to clear the pending entry too.
    Build(other.Get());
    EXPECT_EQ(m_bar.GetPendingOpen(), nullptr);
    EXPECT_EQ(m_bar.GetPendingClose(), nullptr);
    // Both timers are fired by hand at a bar with nothing pending; neither tick may touch the
    // items that were replaced.
    m_bar.SendMessage(WM_TIMER, CZYSPPopupMenuBar::kOpenTimer);
    m_bar.SendMessage(WM_TIMER, CZYSPPopupMenuBar::kCloseTimer);
}
