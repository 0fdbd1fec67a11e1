// Tear-off ids in menu texts and from their range; the context-menu manager
// showing registered menus as toolkit popups, keeping their customised
// items across save and load, and tracking one modally.

#include "ScopedMenu.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPMenuHash.h"
#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/customize/ZYSPContextMenuManager.h"
#include "toolkit/customize/ZYSPTearOffManager.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tear-off ids are embedded in the menu text itself: mark, decimal number, mark, visible text.
// Being a CString, it lets the + chains below build strings instead of adding to literal pointers.
const CString kMark(static_cast<wchar_t>(1));

// ExtractTearOffID gives the id back and cuts the prefix off the text it was passed, so both
// results are checked for each case.
TEST(TearOffIdTest, TextsGiveTheirIdAndVisiblePart)
{
    struct Case {
        CString text;
        UINT id;
        const wchar_t* visible;
    };
    // The number is read after the first mark, but the cut is made after the last one: mark, 7,
    // mark, a, mark, b gives 7 and leaves only b.
    const Case cases[] = {
        {kMark + L"123" + kMark + L"&File", 123, L"&File"},
        {L"&File", 0, L"&File"},
        {kMark + kMark + L"Edit", 0, L"Edit"},           // a mark without a number
        {kMark + L"7" + kMark + L"a" + kMark + L"b", 7, L"b"},   // cut up to the last mark
        {L"", 0, L""},
    };
    for (const Case& c : cases) {
        // The call shortens its argument, so it gets a copy and c.text stays whole for the failure
        // message.
        CString text = c.text;
        EXPECT_EQ(CZYSPTearOffManager::ExtractTearOffID(text), c.id) << std::wstring(c.text.GetString());
        EXPECT_EQ(text, c.visible) << std::wstring(c.text.GetString());
    }
    CString encoded = L"View";
    CZYSPTearOffManager::EncodeTearOffID(42, encoded);
    EXPECT_EQ(encoded, kMark + L"42" + kMark + L"View");
}

TEST(TearOffIdTest, ExhaustedRangeGivesNoId)
{
    CZYSPTearOffManager manager;
    EXPECT_EQ(manager.GetFreeTearOffID(), 0u);   // no range yet
    // Both ends belong to the range: 100 to 102 gives three ids, then 0, the answer for none left.
    ASSERT_TRUE(manager.Initialize(100, 102));
    EXPECT_EQ(manager.GetFreeTearOffID(), 100u);
    EXPECT_EQ(manager.GetFreeTearOffID(), 101u);
    EXPECT_EQ(manager.GetFreeTearOffID(), 102u);
    EXPECT_EQ(manager.GetFreeTearOffID(), 0u);
    // Handing out an id counts as one use, so one release makes 101 free again; the second finds
    // the count at 0 and leaves it there.
    manager.SetInUse(101, FALSE);
    manager.SetInUse(101, FALSE);   // never below 0
    manager.SetInUse(99, FALSE);    // outside: ignored
    EXPECT_EQ(manager.GetUseCount(101), 0);
    EXPECT_EQ(manager.GetFreeTearOffID(), 101u);
    // Without a menu, Reset clears the use counts but keeps the range, so numbering starts over at
    // 100.
    manager.Reset(nullptr);
    EXPECT_EQ(manager.GetFreeTearOffID(), 100u);
    // A range whose end lies below its start is refused, and the earlier 100 to 102 does not stay
    // in force.
    EXPECT_FALSE(manager.Initialize(5, 4));
    EXPECT_EQ(manager.GetFreeTearOffID(), 0u);
}

// Reads by position because the items that open sub-menus have no command id to look up. Texts
// over 63 characters would be cut, and a failed read gives an empty string.
CString ItemText(HMENU menu, int position)
{
    wchar_t text[64] = L"";
    ::GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
    return text;
}

TEST(TearOffIdTest, MenusMarkedForTearingOffGetIdsWhileThereAreAny)
{
    CZYSPTearOffManager manager;
    // Two ids for three marked sub-menus, so that one must go without.
    ASSERT_TRUE(manager.Initialize(200, 201));
    ScopedMenu menu(::CreatePopupMenu());
    HMENU inner = ::CreatePopupMenu();
    HMENU deep = ::CreatePopupMenu();
    // Its item is appended without MF_MENUBARBREAK, the flag that marks a sub-menu for tearing
    // off, so its text must stay bare.
    HMENU plain = ::CreatePopupMenu();
    ::AppendMenuW(deep, MF_STRING, 1, L"Deep item");
    ::AppendMenuW(inner, MF_POPUP | MF_MENUBARBREAK, reinterpret_cast<UINT_PTR>(deep), L"Deep");
    ::AppendMenuW(menu.Get(), MF_POPUP | MF_MENUBARBREAK, reinterpret_cast<UINT_PTR>(inner), L"Inner");
    ::AppendMenuW(menu.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(plain), L"Plain");
    // Inner's own sub-menu is numbered before Inner's next sibling, so 200 and 201 are gone when
    // the walk reaches this one.
    HMENU late = ::CreatePopupMenu();
    ::AppendMenuW(menu.Get(), MF_POPUP | MF_MENUBARBREAK, reinterpret_cast<UINT_PTR>(late), L"Late");

    manager.SetupTearOffMenus(menu.Get());
    EXPECT_EQ(ItemText(menu.Get(), 0), kMark + L"200" + kMark + L"Inner");
    EXPECT_EQ(::GetSubMenu(menu.Get(), 0), inner);   // still the same sub-menu
    EXPECT_EQ(ItemText(inner, 0), kMark + L"201" + kMark + L"Deep");
    EXPECT_EQ(ItemText(menu.Get(), 1), L"Plain");
    EXPECT_EQ(ItemText(menu.Get(), 2), L"Late");      // the range ran out
    // Marked items keep their ids when set up again.
    manager.SetupTearOffMenus(menu.Get());
    EXPECT_EQ(ItemText(menu.Get(), 0), kMark + L"200" + kMark + L"Inner");

    // Both counts fall to 0 although the second setup met the same ids again in the texts.
    EXPECT_EQ(manager.Reset(menu.Get()), 3);
    EXPECT_EQ(manager.GetUseCount(200), 0);
    EXPECT_EQ(manager.GetUseCount(201), 0);
}

constexpr UINT kMenuId = 900;

// Registers the frame's menu resource as a context menu before the main window exists, and closes
// a popup left open before the base class tears the application down.
class ContextMenuTest : public ToolkitAppTest {
protected:
    void BeforeMainWindow() override
    {
        // The next line goes through the global manager, so a failed initialisation has to leave
        // the function here.
        ASSERT_TRUE(m_app->InitContextMenuManager());
        ASSERT_TRUE(g_pContextMenuManager->AddMenu(L"Main", kMenuId, IDR_TKAPP_MAINFRAME));
    }
    void TearDown() override
    {
        // A test may end, or fail halfway, with its popup still showing.
        if (CZYSPPopupMenu* open = CZYSPPopupMenu::GetActiveMenu()) {
            // Taken before the close, so the wait below needs nothing from the popup object.
            const HWND window = open->GetSafeHwnd();
            open->SendMessage(WM_CLOSE);
            PumpUntil([window] { return !::IsWindow(window); });
        }
        ToolkitAppTest::TearDown();
    }

    // The popup shows the first sub-menu of the registered menu, and this handle is also the key
    // under which the menu store keeps its layout.
    HMENU ContextMenu() { return ::GetSubMenu(g_pContextMenuManager->GetMenuById(kMenuId), 0); }
};

TEST_F(ContextMenuTest, MenusAreFoundByIdAndName)
{
    UINT id = 0;
    EXPECT_EQ(g_pContextMenuManager->GetMenuByName(L"Main", &id), g_pContextMenuManager->GetMenuById(kMenuId));
    EXPECT_EQ(id, kMenuId);
    EXPECT_EQ(g_pContextMenuManager->GetMenuByName(L"Other"), nullptr);
    // A taken name is refused even with a new id, and so is a resource that cannot be loaded;
    // neither may show up in the list of names below.
    EXPECT_FALSE(g_pContextMenuManager->AddMenu(L"Main", kMenuId + 1, IDR_TKAPP_MAINFRAME));
    EXPECT_FALSE(g_pContextMenuManager->AddMenu(L"Broken", kMenuId + 2, 4242));
    CStringList names;
    g_pContextMenuManager->GetMenuNames(names);
    ASSERT_EQ(names.GetCount(), 1);
    EXPECT_EQ(names.GetHead(), L"Main");
    EXPECT_FALSE(g_pContextMenuManager->ShowPopupMenu(kMenuId + 5, 10, 10, m_frame));
}

TEST_F(ContextMenuTest, MenuAtNoPointOpensInsideTheWindowsClientArea)
{
    // The point (-1, -1) stands for no point given. The popup then opens 5 pixels inside the
    // frame's client area, converted here because window rectangles are in screen coordinates.
    CPoint expected(5, 5);
    m_frame->ClientToScreen(&expected);
    ASSERT_TRUE(m_app->ShowPopupMenu(kMenuId, CPoint(-1, -1), m_frame));
    CZYSPPopupMenu* popup = CZYSPPopupMenu::GetActiveMenu();
    ASSERT_NE(popup, nullptr);
    CRect rect;
    popup->GetWindowRect(&rect);
    EXPECT_EQ(rect.TopLeft(), expected);
    // The first sub-menu is what it shows.
    EXPECT_EQ(popup->GetMenuBar()->GetButton(0)->m_nID, static_cast<UINT>(ID_FILE_NEW));
}

TEST_F(ContextMenuTest, CustomisedMenuSurvivesSaveAndLoad)
{
    // The same handle is used to store the layout, to drop it, to find it after loading and to
    // show it.
    HMENU menu = ContextMenu();
    {
        // A hidden bar stands in for the customised popup; it is gone before the state is saved,
        // so the store alone carries the change.
        CZYSPPopupMenuBar bar;
        ASSERT_TRUE(bar.Create(m_frame, WS_CHILD, 0xE800));
        ASSERT_TRUE(bar.BuildFromMenu(menu));
        const int items = bar.GetCount();
        ASSERT_GE(items, 3);
        bar.RemoveButton(0);   // the user took New off the menu
        ASSERT_TRUE(ZYSPMenuStore().SaveMenuBar(menu, &bar));
        bar.DestroyWindow();
    }
    ASSERT_TRUE(g_pContextMenuManager->SaveState(WorkspacePath()));
    // Forgetting the layout here proves that the one found later was read back by LoadState.
    ZYSPMenuStore().RemoveMenu(menu);
    ASSERT_FALSE(ZYSPMenuStore().HasLayout(menu));

    ASSERT_TRUE(g_pContextMenuManager->LoadState(WorkspacePath()));
    ASSERT_TRUE(ZYSPMenuStore().HasLayout(menu));
    ASSERT_TRUE(m_app->ShowPopupMenu(kMenuId, CPoint(40, 40), m_frame));
    CZYSPPopupMenu* popup = CZYSPPopupMenu::GetActiveMenu();
    ASSERT_NE(popup, nullptr);
    CZYSPPopupMenuBar* shown = popup->GetMenuBar();
    // New is missing from what is shown, so the popup was built from the stored layout; Exit shows
    // that the rest of the menu came along.
    EXPECT_EQ(shown->CommandToIndex(ID_FILE_NEW), -1);
    EXPECT_GE(shown->CommandToIndex(ID_APP_EXIT), 0);
}

// Clicks Exit in the tracked popup once it is painted; a popup without an
// enabled Exit is closed, so the test ends either way.
UINT_PTR clickTimer = 0;
// Kept outside the test because a timer callback has no argument through which to pass its
// results.
UINT clickedCommand = 0;
std::wstring popupItems;

// Runs from the message loop of the modal tracking. A tick that comes before the popup is painted
// returns with the timer still going, so the next one tries again.
void CALLBACK ClickTrackedItem(HWND, UINT, UINT_PTR, DWORD)
{
    CZYSPPopupMenu* popup = CZYSPPopupMenu::GetActiveMenu();
    if (!popup || !popup->IsPainted())
        return;
    ::KillTimer(nullptr, clickTimer);
    // Zero tells the test that the timer is already stopped.
    clickTimer = 0;
    CZYSPPopupMenuBar* bar = popup->GetMenuBar();
    for (int i = 0; i < bar->GetCount(); ++i)
        popupItems += std::to_wstring(bar->GetButton(i)->m_nID) +
                      ((bar->GetButton(i)->m_nStyle & TBBS_DISABLED) ? L"(disabled) " : L" ");
    const int index = bar->CommandToIndex(ID_APP_EXIT);
    // clickedCommand stays 0 on this path, so the attempt counts as one without a click.
    if (index < 0 || (bar->GetButton(index)->m_nStyle & TBBS_DISABLED)) {
        popup->PostMessage(WM_CLOSE);
        return;
    }
    clickedCommand = ID_APP_EXIT;
    // Sent, as the bar gets them: the real pointer may be anywhere, and a
    // posted click away from the popup only closes it.
    const CPoint center = bar->GetButton(index)->Rect().CenterPoint();
    // The pointer comes to the item, then clicks.
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(center.x, center.y));
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(center.x, center.y));
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(center.x, center.y));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(center.x, center.y));
    // A click that chose nothing must not leave the loop waiting.
    if (::IsWindow(popup->GetSafeHwnd()))
        popup->PostMessage(WM_CLOSE);
}

TEST_F(ContextMenuTest, ModalTrackingAnswersTheChosenCommand)
{
    UINT chosen = 0;
    // Tracking returns only once the popup is closed, so the click has to come from a timer
    // started beforehand. The results are cleared at the start so that the lambda can run more
    // than once.
    InForeground(m_frame->GetSafeHwnd(), [&] {
        clickedCommand = 0;
        popupItems.clear();
        // A timer without a window ignores the id passed in; the returned one is needed to stop
        // it.
        clickTimer = ::SetTimer(nullptr, 0, 20, &ClickTrackedItem);
        chosen = g_pContextMenuManager->TrackPopupMenu(ContextMenu(), 60, 60, m_frame);
        // Still set if no painted popup was ever met; left running, it would click in a later one.
        if (clickTimer)
            ::KillTimer(nullptr, clickTimer);
        clickTimer = 0;
        return clickedCommand != 0;
    });
    EXPECT_EQ(clickedCommand, static_cast<UINT>(ID_APP_EXIT)) << std::wstring(popupItems);
    EXPECT_EQ(chosen, static_cast<UINT>(ID_APP_EXIT));
    EXPECT_FALSE(g_pContextMenuManager->IsTracking());
    // The command went to the caller, not to the frame, which stays.
    PumpPending();
    EXPECT_TRUE(::IsWindow(m_frame->GetSafeHwnd()));
}

} // namespace
