// Popup menu windows in the toolkit test application, opened as a user opens
// them: from a menu button on the main frame's toolbar and as context menus.
// Placement against the work area, scrolling, the shadow and its saved
// strips, the keys, the frame's filter while a popup is open, the Window
// popup's document list and the menu sounds.

#include "BarTestSupport.h"
#include "MenuSoundRecorder.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPCmdUsageCount.h"
#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/menus/ZYSPPopupMenu.h"
#include "toolkit/menus/ZYSPPopupPlacement.h"
#include "toolkit/menus/ZYSPPopupShadow.h"

#include "classlib/AfxRes.h"
#include "classlib/RecentFileList.h"
#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kFirstItem = 42100;

HMENU ItemsMenu(int count, UINT first = kFirstItem, HMENU subMenu = nullptr)
{
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < count; ++i) {
        CString text;
        text.Format(L"Item number %d", i + 1);
        ::AppendMenuW(menu, MF_STRING, first + static_cast<UINT>(i), text.GetString());
    }
    if (subMenu)
        ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(subMenu), L"&More");
    return menu;
}

// Counts the presses that reach the MDI client.
WNDPROC g_mdiClientProc = nullptr;
int g_mdiClientPresses = 0;
LRESULT CALLBACK CountingPresses(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN)
        ++g_mdiClientPresses;
    return ::CallWindowProcW(g_mdiClientProc, hwnd, message, wParam, lParam);
}

class PopupMenuTest : public ToolkitAppTest {
protected:
    // These popups open from the toolbar's buttons in a frame with its
    // Win32 menu; the menu bar's own popups are tested with the menu bar.
    void BeforeMainWindow() override { m_app->m_withMenuBar = false; }
    void SetUp() override
    {
        m_savedAnimation = CZYSPToolBar::s_menuAnimation;
        m_savedShadows = CZYSPToolBar::s_bMenuShadows;
        CZYSPToolBar::s_menuAnimation = ZYSPMenuAnimationNone;
        CZYSPToolBar::s_bMenuShadows = TRUE;
        ToolkitAppTest::SetUp();
        // Items without a handler stay enabled, so the keys can reach them.
        m_frame->m_bAutoMenuEnable = FALSE;
        m_work = ZYSPWorkAreaNear(CPoint(0, 0));
    }
    void TearDown() override
    {
        if (CZYSPPopupMenu* popup = CZYSPPopupMenu::GetActiveMenu(); popup && ::IsWindow(popup->GetSafeHwnd()))
            popup->SendMessage(WM_CLOSE);
        CZYSPFrameImpl::SetPopupBarTakesFocus(TRUE);
        ToolkitAppTest::TearDown();
        CZYSPToolBar::s_menuAnimation = m_savedAnimation;
        CZYSPToolBar::s_bMenuShadows = m_savedShadows;
    }

    void Steps(const std::function<void()>& steps) { WhileAppActive(steps); }

    CZYSPToolBar& Bar() { return m_frame->m_wndToolBar; }

    // A menu button on the main frame's toolbar; the bar takes it.
    CZYSPToolbarMenuButton* AddMenuButton(LPCWSTR text, HMENU menu)
    {
        auto* button = new CZYSPToolbarMenuButton(static_cast<UINT>(-1), menu, -1, text);
        ::DestroyMenu(menu);
        button->m_bText = TRUE;
        button->m_bImage = FALSE;
        if (Bar().InsertButton(button) < 0) {
            delete button;
            return nullptr;
        }
        Bar().AdjustButtonLayout();
        m_frame->RecalcLayout();
        PumpPending();
        return button;
    }

    // The press and release a user's click on the button sends.
    void Click(CZYSPToolbarButton* button)
    {
        const CPoint center = button->Rect().CenterPoint();
        Bar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(center.x, center.y));
        Bar().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(center.x, center.y));
    }

    CZYSPPopupMenu* OpenFrom(CZYSPToolbarMenuButton* button)
    {
        Click(button);
        CZYSPPopupMenu* popup = button->GetPopupMenu();
        if (popup)
            PumpUntil([popup] { return popup->IsPainted(); });
        return popup;
    }

    // A context menu at the screen point, as the context-menu manager opens one.
    CZYSPPopupMenu* ContextMenu(HMENU menu, CPoint at)
    {
        auto* popup = new CZYSPPopupMenu;
        popup->SetMessageWnd(m_frame);
        if (!popup->Create(m_frame, at.x, at.y, menu))
            return nullptr;
        PumpUntil([popup] { return popup->IsPainted(); });
        return popup;
    }

    static CRect WindowRect(CWnd* window)
    {
        CRect rect;
        window->GetWindowRect(&rect);
        return rect;
    }

    // The frame's pixels as the screen shows them at rect (screen).
    static std::vector<COLORREF> WindowPixels(CWnd* window, const CRect& rect)
    {
        std::vector<COLORREF> pixels;
        CRect inWindow = rect;
        window->ScreenToClient(&inWindow);
        HDC dc = ::GetDC(window->GetSafeHwnd());
        for (int y = inWindow.top; y < inWindow.bottom; ++y)
            for (int x = inWindow.left; x < inWindow.right; ++x)
                pixels.push_back(::GetPixel(dc, x, y));
        ::ReleaseDC(window->GetSafeHwnd(), dc);
        return pixels;
    }

    // Whether the screen itself shows the colour across rect (screen): a shadow
    // is made from what the screen shows, which the system brings up to date
    // a little after a window paints.
    static bool ScreenShows(const CRect& rect, COLORREF color)
    {
        HDC screen = ::GetDC(nullptr);
        bool shows = true;
        for (int i = 0; i < 5 && shows; ++i)
            for (int j = 0; j < 5 && shows; ++j)
                shows = ::GetPixel(screen, rect.left + (rect.Width() - 1) * i / 4,
                                   rect.top + (rect.Height() - 1) * j / 4) == color;
        ::ReleaseDC(nullptr, screen);
        return shows;
    }

    // The key the user presses, through the frame's message filter.
    void PressKey(UINT key)
    {
        m_frame->PostMessage(WM_KEYDOWN, key, 0);
        PumpPending();
    }

    CMenuSoundRecorder m_sounds;
    CRect m_work;
    int m_savedAnimation = 0;
    BOOL m_savedShadows = TRUE;
};

} // namespace

TEST_F(PopupMenuTest, MenuButtonOpensAPopupBelowItThatPaintsAndBecomesActive)
{
    Steps([&] {
        CZYSPToolbarMenuButton* button = AddMenuButton(L"&Items", ItemsMenu(5));
        ASSERT_NE(button, nullptr);
        CZYSPPopupMenu* popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->IsWindowVisible());
        EXPECT_TRUE(popup->IsPainted());
        EXPECT_EQ(CZYSPPopupMenu::GetActiveMenu(), popup);
        EXPECT_EQ(CZYSPFrameImpl::GetActivePopup(), popup);
        EXPECT_EQ(popup->GetMenuItemCount(), 5);
        EXPECT_EQ(popup->GetDropDirection(), ZYSPDropBelow);
        // Opening never takes the activation from the frame.
        EXPECT_NE(::GetActiveWindow(), popup->GetSafeHwnd());
        EXPECT_EQ(popup->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_frame->GetSafeHwnd()),
                                     MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
                  MA_NOACTIVATE);
        // The screen under it is kept by the system, whatever classes were
        // registered since the first popup.
        AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW, nullptr, nullptr);
        popup->SendMessage(WM_CLOSE);
        popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);
        EXPECT_NE(::GetClassLongW(popup->GetSafeHwnd(), GCL_STYLE) & CS_SAVEBITS, 0u);

        CRect buttonRect = button->Rect();
        Bar().ClientToScreen(&buttonRect);
        const CRect popupRect = WindowRect(popup);
        EXPECT_EQ(popupRect.left, buttonRect.left);
        EXPECT_EQ(popupRect.top, buttonRect.bottom - 1);
        EXPECT_EQ(popupRect.Size(), popup->GetMenuSize() + CSize(popup->GetShadowDepth(), popup->GetShadowDepth()));
        EXPECT_TRUE(m_sounds.WaitFor(ZYSPMenuSoundPopup));
    });
}

// While the option is on, the docked bar whose button opens a popup takes
// the keyboard focus, and so it does when a sub-menu of that popup opens; a
// context menu has no such bar. With the option off the focus stays where
// it was.
TEST_F(PopupMenuTest, OpeningAPopupGivesItsDockedBarTheFocusWhileTheOptionIsOn)
{
    ASSERT_TRUE(CZYSPFrameImpl::PopupBarTakesFocus()) << "on unless an application switches it off";
    Steps([&] {
        CZYSPToolbarMenuButton* button = AddMenuButton(L"&Items", ItemsMenu(3, kFirstItem, ItemsMenu(2, kFirstItem + 10)));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(Bar().IsDocked());
        const HWND client = m_frame->m_hWndMDIClient;
        struct Case {
            BOOL option;
            HWND focusAfter;
        };
        for (const Case& c : {Case{TRUE, Bar().GetSafeHwnd()}, Case{FALSE, client}}) {
            CZYSPFrameImpl::SetPopupBarTakesFocus(c.option);
            ::SetFocus(client);
            ASSERT_EQ(::GetFocus(), client);
            CZYSPPopupMenu* popup = OpenFrom(button);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(::GetFocus(), c.focusAfter) << "option " << c.option;

            // The sub-menu's own bar never takes it: the bar that opened the
            // chain does.
            ::SetFocus(client);
            popup->SendMessage(WM_KEYDOWN, VK_END, 0);
            popup->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
            CZYSPToolbarMenuButton* more = popup->GetSelItem();
            ASSERT_NE(more, nullptr);
            CZYSPPopupMenu* child = more->GetPopupMenu();
            ASSERT_NE(child, nullptr);
            ASSERT_TRUE(PumpUntil([child] { return child->IsPainted(); }));
            EXPECT_EQ(CZYSPPopupMenu::GetActiveMenu(), child);
            EXPECT_EQ(::GetFocus(), c.focusAfter) << "option " << c.option;
            popup->SendMessage(WM_CLOSE);
            PumpPending();
        }
        CZYSPFrameImpl::SetPopupBarTakesFocus(TRUE);

        ::SetFocus(client);
        CZYSPPopupMenu* context = ContextMenu(ItemsMenu(2), CPoint(m_work.left + 100, m_work.top + 100));
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(::GetFocus(), client);
        context->SendMessage(WM_CLOSE);
        PumpPending();
    });
}

TEST_F(PopupMenuTest, SubMenuThatWouldLeaveTheRightEdgeOpensLeftOfItsParent)
{
    Steps([&] {
        CZYSPPopupMenu* parent = ContextMenu(ItemsMenu(3, kFirstItem, ItemsMenu(4, kFirstItem + 10)),
                                             CPoint(m_work.right - 60, m_work.top + 100));
        ASSERT_NE(parent, nullptr);
        // A context menu that does not fit ends 1 pixel inside the work area.
        const CRect parentRect = WindowRect(parent);
        EXPECT_EQ(parentRect.left + parent->GetMenuSize().cx, m_work.right - 1);
        EXPECT_EQ(parent->GetDropDirection(), ZYSPDropShifted);

        parent->SendMessage(WM_KEYDOWN, VK_END, 0);
        ASSERT_NE(parent->GetSelItem(), nullptr);
        parent->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        CZYSPToolbarMenuButton* more = parent->GetSelItem();
        ASSERT_NE(more, nullptr);
        CZYSPPopupMenu* child = more->GetPopupMenu();
        ASSERT_NE(child, nullptr);
        ASSERT_TRUE(PumpUntil([child] { return child->IsPainted(); }));
        EXPECT_EQ(child->GetParentPopup(), parent);
        EXPECT_EQ(WindowRect(child).left + child->GetMenuSize().cx, parentRect.left);
        EXPECT_EQ(child->GetDropDirection(), ZYSPDropLeft);
        EXPECT_EQ(CZYSPPopupMenu::GetActiveMenu(), child);

        // Esc closes one level: the parent stays and has the keys again.
        child->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        PumpPending();
        EXPECT_EQ(more->GetPopupMenu(), nullptr);
        ASSERT_TRUE(::IsWindow(parent->GetSafeHwnd()));
        EXPECT_EQ(CZYSPPopupMenu::GetActiveMenu(), parent);
        parent->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        PumpPending();
        EXPECT_EQ(CZYSPPopupMenu::GetActiveMenu(), nullptr);
    });
}

TEST_F(PopupMenuTest, TallPopupOpensAboveItsBarButtonOrTakesTheLargerSpaceAndScrolls)
{
    Steps([&] {
        // The toolbar near the bottom of the work area.
        m_frame->SetWindowPos(nullptr, 0, m_work.bottom - 170, 640, 170, SWP_NOZORDER | SWP_NOACTIVATE);
        m_frame->RecalcLayout();
        PumpPending();
        CZYSPToolbarMenuButton* fits = AddMenuButton(L"&Ten", ItemsMenu(10));
        CZYSPToolbarMenuButton* tall = AddMenuButton(L"&Many", ItemsMenu(120));
        ASSERT_TRUE(fits && tall);

        CZYSPPopupMenu* above = OpenFrom(fits);
        ASSERT_NE(above, nullptr);
        CRect button = fits->Rect();
        Bar().ClientToScreen(&button);
        EXPECT_EQ(above->GetDropDirection(), ZYSPDropAbove);
        EXPECT_EQ(WindowRect(above).top + above->GetMenuSize().cy, button.top);
        EXPECT_FALSE(above->IsScrollable());
        above->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        PumpPending();

        CZYSPPopupMenu* scrolled = OpenFrom(tall);
        ASSERT_NE(scrolled, nullptr);
        button = tall->Rect();
        Bar().ClientToScreen(&button);
        const CRect rect = WindowRect(scrolled);
        EXPECT_TRUE(scrolled->IsScrollable());
        EXPECT_EQ(scrolled->GetDropDirection(), ZYSPDropAbove);
        EXPECT_EQ(rect.top, m_work.top);
        EXPECT_EQ(rect.top + scrolled->GetMenuSize().cy, button.top);
        EXPECT_TRUE(scrolled->GetScrollUpRect().IsRectEmpty());
        ASSERT_FALSE(scrolled->GetScrollDownRect().IsRectEmpty());
        EXPECT_EQ(scrolled->GetMenuBar()->GetFirstVisibleRow(), 0);

        // Resting the mouse on the down button steps the rows; the up button
        // comes once rows are hidden above.
        const CPoint down = scrolled->GetScrollDownRect().CenterPoint();
        CPoint downOnScreen = down;
        scrolled->ClientToScreen(&downOnScreen);
        ::SetCursorPos(downOnScreen.x, downOnScreen.y);
        ASSERT_TRUE(PumpUntil([&] { return CursorAt(downOnScreen); }));
        scrolled->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(down.x, down.y));
        EXPECT_TRUE(PumpUntil([&] { return scrolled->GetMenuBar()->GetFirstVisibleRow() >= 2; }));
        EXPECT_FALSE(scrolled->GetScrollUpRect().IsRectEmpty());
        ::SetCursorPos(0, m_work.bottom - 1);
        EXPECT_TRUE(PumpUntil([&] { return scrolled->GetScrollDirection() == 0; }));

        // The keys scroll the highlighted row into view.
        scrolled->SendMessage(WM_KEYDOWN, VK_END, 0);
        CRect last;
        scrolled->GetMenuBar()->GetItemRect(scrolled->GetMenuItemCount() - 1, &last);
        CRect barClient;
        scrolled->GetMenuBar()->GetClientRect(&barClient);
        EXPECT_LE(last.bottom, barClient.bottom);
        EXPECT_GE(last.top, barClient.top);
    });
}

TEST_F(PopupMenuTest, ShadowOnlyOverTheTopLevelWindowAndItsSecondPaintRepeatsTheFirst)
{
    Steps([&] {
        const int depth = CZYSPVisualManager::GetInstance()->menuShadowDepth;
        CRect frame = WindowRect(m_frame);
        CZYSPPopupMenu* outside = ContextMenu(ItemsMenu(4), CPoint(frame.right - 20, frame.top + 100));
        ASSERT_NE(outside, nullptr);
        EXPECT_EQ(outside->GetShadowDepth(), 0);
        EXPECT_EQ(WindowRect(outside).Size(), outside->GetMenuSize());
        EXPECT_EQ(outside->HitTest(WindowRect(outside).BottomRight() - CSize(1, 1)), ZYSPPopupHitMenu);
        outside->SendMessage(WM_CLOSE);
        PumpPending();

        CZYSPPopupMenu* inside = ContextMenu(ItemsMenu(4), CPoint(frame.left + 100, frame.top + 100));
        ASSERT_NE(inside, nullptr);
        ASSERT_EQ(inside->GetShadowDepth(), depth);
        const CRect rect = WindowRect(inside);
        EXPECT_EQ(rect.Size(), inside->GetMenuSize() + CSize(depth, depth));
        EXPECT_EQ(inside->HitTest(CPoint(rect.right - 1, rect.top + depth + 2)), ZYSPPopupHitRightShadow);
        EXPECT_EQ(inside->HitTest(CPoint(rect.left + depth + 2, rect.bottom - 1)), ZYSPPopupHitBottomShadow);

        CRect right, bottom;
        ZYSPShadowStrips(rect, depth, right, bottom);
        const std::vector<COLORREF> firstRight = WindowPixels(inside, right);
        const std::vector<COLORREF> firstBottom = WindowPixels(inside, bottom);
        // The shadow darkens the frame's face under it, not the popup's own
        // unpainted pixels.
        const CPoint inner(rect.right - depth, rect.top + 3 * depth);
        const COLORREF shaded = WindowPixels(inside, CRect(inner, CSize(1, 1))).front();
        EXPECT_NE(shaded, RGB(0, 0, 0));

        inside->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(WindowPixels(inside, right), firstRight);
        EXPECT_EQ(WindowPixels(inside, bottom), firstBottom);
    });
}

TEST_F(PopupMenuTest, LeftAndRightMoveBetweenTheBarsMenuButtons)
{
    Steps([&] {
        CZYSPToolbarMenuButton* first = AddMenuButton(L"&First", ItemsMenu(3));
        CZYSPToolbarMenuButton* second = AddMenuButton(L"&Second", ItemsMenu(4, kFirstItem + 10));
        ASSERT_TRUE(first && second);
        CZYSPPopupMenu* popup = OpenFrom(first);
        ASSERT_NE(popup, nullptr);

        PressKey(VK_RIGHT);
        ASSERT_TRUE(PumpUntil([&] { return second->GetPopupMenu() != nullptr; }));
        EXPECT_EQ(first->GetPopupMenu(), nullptr);
        EXPECT_EQ(CZYSPPopupMenu::GetActiveMenu(), second->GetPopupMenu());
        EXPECT_EQ(second->GetPopupMenu()->GetMenuItemCount(), 4);

        PressKey(VK_LEFT);
        ASSERT_TRUE(PumpUntil([&] { return first->GetPopupMenu() != nullptr; }));
        EXPECT_EQ(second->GetPopupMenu(), nullptr);
        EXPECT_EQ(CZYSPPopupMenu::GetActiveMenu(), first->GetPopupMenu());
    });
}

TEST_F(PopupMenuTest, FrameFilterGivesKeysToThePopupAndAnAcceleratorOnlyClosesIt)
{
    Steps([&] {
        CZYSPToolbarMenuButton* button = AddMenuButton(L"&Items", ItemsMenu(5));
        CZYSPPopupMenu* popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetMenuBar()->GetHighlightedIndex(), -1);
        PressKey(VK_DOWN);
        EXPECT_TRUE(PumpUntil([&] { return popup->GetMenuBar()->GetHighlightedIndex() == 0; }));
        PressKey(VK_DOWN);
        EXPECT_TRUE(PumpUntil([&] { return popup->GetMenuBar()->GetHighlightedIndex() == 1; }));

        m_frame->m_countCommands = 0;
        m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TKAPP_COUNT, 1), 0);
        PumpPending();
        EXPECT_EQ(button->GetPopupMenu(), nullptr);
        EXPECT_EQ(m_frame->m_countCommands, 0);
        // Without a popup the accelerator runs.
        m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TKAPP_COUNT, 1), 0);
        EXPECT_EQ(m_frame->m_countCommands, 1);
    });
}

TEST_F(PopupMenuTest, FrameFilterClosesOnClicksAndConsumesThoseOnTheButtonAndTheShadow)
{
    Steps([&] {
        CZYSPToolbarMenuButton* button = AddMenuButton(L"&Items", ItemsMenu(5));
        auto post = [](CWnd* window, UINT message, CPoint client) {
            window->PostMessage(message, MK_LBUTTON, MAKELPARAM(client.x, client.y));
            PumpPending();
        };

        // On the button that opened it: closes, and the press does not open it again.
        ASSERT_NE(OpenFrom(button), nullptr);
        post(&Bar(), WM_LBUTTONDOWN, button->Rect().CenterPoint());
        EXPECT_EQ(button->GetPopupMenu(), nullptr);
        EXPECT_EQ(CZYSPPopupMenu::GetActiveMenu(), nullptr);

        // On the shadow: closes.
        CZYSPPopupMenu* popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);
        ASSERT_GT(popup->GetShadowDepth(), 0);
        CRect client;
        popup->GetClientRect(&client);
        post(popup, WM_LBUTTONDOWN, CPoint(client.right - 1, client.Height() / 2));
        EXPECT_EQ(button->GetPopupMenu(), nullptr);

        // Elsewhere: closes, and the click reaches its window.
        ASSERT_NE(OpenFrom(button), nullptr);
        CWnd* mdiClient = CWnd::FromHandle(m_frame->m_hWndMDIClient);
        g_mdiClientPresses = 0;
        g_mdiClientProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(mdiClient->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingPresses)));
        post(mdiClient, WM_LBUTTONDOWN, CPoint(200, 200));
        ::SetWindowLongPtrW(mdiClient->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_mdiClientProc));
        EXPECT_EQ(button->GetPopupMenu(), nullptr);
        EXPECT_EQ(g_mdiClientPresses, 1);
    });
}

TEST_F(PopupMenuTest, WindowPopupListsOneItemPerDocumentWithTheActiveOneChecked)
{
    Steps([&] {
        ASSERT_NE(NewDocument(), nullptr);
        ASSERT_NE(NewDocument(), nullptr);
        PumpPending();
        HMENU window = ::CreatePopupMenu();
        ::AppendMenuW(window, MF_STRING, ID_WINDOW_NEW, L"&New Window");
        ::AppendMenuW(window, MF_STRING, ID_WINDOW_CASCADE, L"&Cascade");
        CZYSPToolbarMenuButton* button = AddMenuButton(L"&Window", window);
        CZYSPPopupMenu* popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);

        std::vector<UINT> documents;
        int checked = 0;
        CString checkedText;
        for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
            const UINT id = popup->GetMenuBar()->GetItemID(i);
            if (id < AFX_IDM_FIRST_MDICHILD || id == static_cast<UINT>(-1))
                continue;
            documents.push_back(id);
            if (popup->GetMenuBar()->GetButtonStyle(i) & TBBS_CHECKED) {
                ++checked;
                checkedText = popup->GetMenuItem(i)->m_strText;
            }
        }
        EXPECT_EQ(documents, (std::vector<UINT>{AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + 1}));
        EXPECT_EQ(checked, 1);
        CWnd* active = m_frame->MDIGetActive();
        ASSERT_NE(active, nullptr);
        CString title;
        active->GetWindowText(title);
        EXPECT_NE(checkedText.Find(title.GetString()), -1) << checkedText.GetString();
        // The document rows follow a separator after the menu's own items.
        EXPECT_EQ(popup->GetMenuBar()->GetItemID(2), 0u);
    });
}

TEST_F(PopupMenuTest, CtrlDownExpandsAShortMenu)
{
    Steps([&] {
        CZYSPToolBar::AddBasicCommand(kFirstItem);
        ZYSPCommandUsage().Reset();
        CZYSPToolbarMenuButton* button = AddMenuButton(L"&Items", ItemsMenu(5));
        CZYSPPopupMenu* popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->GetMenuBar()->AreAllCommandsShown());
        const int shortCount = popup->GetMenuItemCount();
        EXPECT_LT(shortCount, 5);

        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        ::SetKeyboardState(keys);
        popup->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);

        EXPECT_TRUE(popup->GetMenuBar()->AreAllCommandsShown());
        EXPECT_EQ(popup->GetMenuItemCount(), 5);
        EXPECT_TRUE(popup->IsWindowVisible());
        CZYSPToolBar::GetBasicCommands().RemoveAll();
        CZYSPToolBar::SetShowAllCommands(FALSE);
    });
}

TEST_F(PopupMenuTest, FrameThatRefusesThePopupEndsItsCreation)
{
    Steps([&] {
        CZYSPToolbarMenuButton* button = AddMenuButton(L"&Items", ItemsMenu(3));
        m_frame->m_refusePopups = TRUE;
        Click(button);
        PumpPending();
        EXPECT_EQ(button->GetPopupMenu(), nullptr);
        EXPECT_EQ(CZYSPPopupMenu::GetActiveMenu(), nullptr);
        EXPECT_EQ(CZYSPFrameImpl::GetActivePopup(), nullptr);

        auto* refused = new CZYSPPopupMenu;   // deletes itself with its window
        EXPECT_FALSE(refused->Create(m_frame, 50, 50, ItemsMenu(2)));

        m_frame->m_refusePopups = FALSE;
        CZYSPPopupMenu* popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(CZYSPPopupMenu::GetActiveMenu(), popup);
    });
}

TEST_F(PopupMenuTest, ChoosingAnItemRunsItsCommandClosesTheChainAndSoundsTheCommand)
{
    Steps([&] {
        CZYSPToolbarMenuButton* button = AddMenuButton(L"&Items", ItemsMenu(3, ID_TKAPP_COUNT));
        CZYSPPopupMenu* popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);
        m_frame->m_countCommands = 0;
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return m_frame->m_countCommands == 1; }));
        EXPECT_TRUE(PumpUntil([&] { return button->GetPopupMenu() == nullptr; }));
        EXPECT_TRUE(m_sounds.WaitFor(ZYSPMenuSoundCommand));
    });
}

TEST_F(PopupMenuTest, RecentFilePlaceholderBecomesOneItemPerNamedEntry)
{
    Steps([&] {
        m_app->m_pRecentFileList = new CRecentFileList(0, L"Recent File List", L"File%d", 4);
        m_app->m_pRecentFileList->Add(L"C:\\reports\\first.kvd");
        m_app->m_pRecentFileList->Add(L"C:\\reports\\second.kvd");
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuW(menu, MF_STRING, ID_FILE_NEW, L"&New");
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING, ID_FILE_MRU_FILE1, L"Recent File");
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING, ID_APP_EXIT, L"E&xit");
        CZYSPToolbarMenuButton* button = AddMenuButton(L"&File", menu);
        CZYSPPopupMenu* popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);
        std::vector<UINT> ids;
        std::vector<CString> texts;
        for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
            ids.push_back(popup->GetMenuBar()->GetItemID(i));
            texts.push_back(popup->GetMenuItem(i) ? popup->GetMenuItem(i)->m_strText : CString());
        }
        EXPECT_EQ(ids, (std::vector<UINT>{ID_FILE_NEW, 0, ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 1, 0, ID_APP_EXIT}));
        ASSERT_EQ(texts.size(), 6u);
        EXPECT_EQ(texts[2].Left(3), CString(L"&1 "));
        EXPECT_NE(texts[2].Find(L"second.kvd"), -1) << texts[2].GetString();
        EXPECT_EQ(texts[3].Left(3), CString(L"&2 "));
        EXPECT_NE(texts[3].Find(L"first.kvd"), -1) << texts[3].GetString();
        popup->SendMessage(WM_CLOSE);
        PumpPending();

        // An empty list leaves no item and no doubled separator.
        delete m_app->m_pRecentFileList;
        m_app->m_pRecentFileList = new CRecentFileList(0, L"Recent File List", L"File%d", 4);
        popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);
        ids.clear();
        for (int i = 0; i < popup->GetMenuItemCount(); ++i)
            ids.push_back(popup->GetMenuBar()->GetItemID(i));
        EXPECT_EQ(ids, (std::vector<UINT>{ID_FILE_NEW, 0, ID_APP_EXIT}));
    });
}

TEST_F(PopupMenuTest, AnimatedPopupUncoversAndEndsShowingItsBar)
{
    Steps([&] {
        for (int animation : {ZYSPMenuAnimationUnfold, ZYSPMenuAnimationSlide, ZYSPMenuAnimationFade}) {
            CZYSPToolBar::s_menuAnimation = animation;
            CZYSPPopupMenu* popup = ContextMenu(ItemsMenu(6), CPoint(WindowRect(m_frame).left + 50, 200));
            ASSERT_NE(popup, nullptr) << animation;
            EXPECT_TRUE(PumpUntil([popup] { return popup->IsAnimationFinished(); })) << animation;
            EXPECT_TRUE(popup->GetMenuBar()->IsWindowVisible()) << animation;
            EXPECT_EQ(WindowRect(popup).Size(), popup->GetMenuSize() + CSize(popup->GetShadowDepth(), popup->GetShadowDepth()))
                << animation;
            popup->SendMessage(WM_CLOSE);
            PumpPending();
        }
    });
}

// Ends the drag of a torn-off bar from inside its message loop, as the
// user's hand would: a release keeps the bar, Esc gives it up.
struct TearOffHand {
    static inline UINT key = 0;
    static void CALLBACK Act(HWND, UINT, UINT_PTR id, DWORD)
    {
        ::KillTimer(nullptr, id);
        if (const HWND capture = ::GetCapture())
            ::PostMessageW(capture, key ? WM_KEYDOWN : WM_LBUTTONUP, key, 0);
    }
};

TEST_F(PopupMenuTest, TearOffStripMakesAFloatingBarTheFrameKeeps)
{
    Steps([&] {
        constexpr UINT kTearOffId = 0xE840;
        CZYSPToolbarMenuButton* button = AddMenuButton(L"&Tools", ItemsMenu(3));
        button->SetTearOffId(kTearOffId);
        CZYSPPopupMenu* popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);
        const CRect strip = popup->GetTearOffRect();
        ASSERT_FALSE(strip.IsRectEmpty());
        EXPECT_EQ(strip.Height(), 10);
        CPoint onStrip = strip.CenterPoint();
        popup->ClientToScreen(&onStrip);
        EXPECT_EQ(popup->HitTest(onStrip), ZYSPPopupHitTearOff);

        // Pressed on the strip, dragged off it and given up with Esc: the menu
        // shows again and no bar is kept.
        const CPoint press = strip.CenterPoint();
        TearOffHand::key = VK_ESCAPE;
        ::SetTimer(nullptr, 0, 30, &TearOffHand::Act);
        popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        popup->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 200, press.y + 150));
        PumpPending();
        const CObList& tornOff = m_frame->GetFrameImpl().GetTearOffBars();
        EXPECT_EQ(tornOff.GetCount(), 0);
        ASSERT_EQ(button->GetPopupMenu(), popup);
        EXPECT_TRUE(popup->IsWindowVisible());

        // Dragged off again and dropped: the bar floats and the menu closes.
        TearOffHand::key = 0;
        ::SetTimer(nullptr, 0, 30, &TearOffHand::Act);
        popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        popup->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 200, press.y + 150));
        PumpPending();
        EXPECT_EQ(button->GetPopupMenu(), nullptr);
        ASSERT_EQ(tornOff.GetCount(), 1);
        auto* bar = static_cast<CZYSPToolBar*>(tornOff.GetHead());
        EXPECT_EQ(static_cast<UINT>(bar->GetDlgCtrlID()), kTearOffId);
        EXPECT_TRUE(bar->IsFloating());
        CString name;
        bar->GetWindowText(name);
        EXPECT_EQ(name, CString(L"Tools"));
        EXPECT_EQ(bar->GetCount(), 3);
    });
}

TEST_F(PopupMenuTest, ShadowFollowsAWindowThatChangesUnderIt)
{
    Steps([&] {
        // The shadow is made from what the screen shows.
        // A window of the frame's under where the popup's shadow falls.
        HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 200));
        CWnd under;
        ASSERT_TRUE(under.CreateEx(0, AfxRegisterWndClass(0, nullptr, blue), L"", WS_CHILD | WS_VISIBLE,
                                   CRect(60, 90, 560, 420), m_frame, 0));
        under.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        under.UpdateWindow();
        ASSERT_TRUE(PumpUntil([&] { return ScreenShows(WindowRect(&under), RGB(0, 0, 200)); }));
        const CRect frame = WindowRect(m_frame);
        CZYSPPopupMenu* popup = ContextMenu(ItemsMenu(4), CPoint(frame.left + 120, frame.top + 150));
        ASSERT_NE(popup, nullptr);
        const int depth = popup->GetShadowDepth();
        ASSERT_GT(depth, 0);
        const CRect rect = WindowRect(popup);
        const CRect shaded(CPoint(rect.right - depth, rect.top + 3 * depth), CSize(1, 1));
        const COLORREF before = WindowPixels(popup, shaded).front();
        EXPECT_EQ(GetRValue(before), 0);
        EXPECT_GT(GetBValue(before), 0);

        // The window turns red; its owner tells the popups.
        HBRUSH red = ::CreateSolidBrush(RGB(200, 0, 0));
        ::SetClassLongPtrW(under.GetSafeHwnd(), GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(red));
        under.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        CRect redPart = WindowRect(&under);
        redPart.right = rect.left - 1;   // beside the popup, which covers the rest
        ASSERT_TRUE(PumpUntil([&] { return ScreenShows(redPart, RGB(200, 0, 0)); }));
        CZYSPPopupMenu::UpdateAllShadows(rect);
        COLORREF after = 0;
        EXPECT_TRUE(PumpUntil([&] {
            after = WindowPixels(popup, shaded).front();
            return GetRValue(after) > 0 && GetBValue(after) == 0;
        })) << std::hex << after;
        EXPECT_EQ(WindowRect(popup), rect);

        // A change away from the strips leaves them.
        const CRect away(rect.left - 50, rect.top - 50, rect.left - 40, rect.top - 40);
        ::SetClassLongPtrW(under.GetSafeHwnd(), GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(blue));
        CZYSPPopupMenu::UpdateAllShadows(away);
        EXPECT_EQ(WindowPixels(popup, shaded).front(), after);

        popup->SendMessage(WM_CLOSE);
        under.DestroyWindow();
        ::DeleteObject(blue);
        ::DeleteObject(red);
    });
}

TEST_F(PopupMenuTest, ContextMenuAtNoPointOpensAtItsParentsCornerWithItsFlags)
{
    Steps([&] {
        auto* popup = new CZYSPPopupMenu;   // deletes itself with its window
        ASSERT_TRUE(popup->Create(m_frame, -1, -1, ItemsMenu(3), TRUE, TRUE));
        CPoint corner(0, 0);
        m_frame->ClientToScreen(&corner);
        EXPECT_EQ(WindowRect(popup).TopLeft(), corner + CSize(5, 5));
        EXPECT_TRUE(popup->GetMenuBar()->IsLocked());
        EXPECT_EQ(popup->GetMessageWnd(), m_frame);
        EXPECT_FALSE(popup->HasParentButton());
        EXPECT_EQ(popup->GetParentPopup(), nullptr);
        EXPECT_EQ(popup->GetParentToolBar(), nullptr);
        popup->SendMessage(WM_CLOSE);
    });
}

// ---- The pointer's own moves and clicks (real input) ----

namespace {

// The pointer moved to the screen point in one step, one motion as a tablet,
// a remote desktop or a quick hand gives; true once the system has it there.
bool JumpTo(CPoint screen)
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT move = {};
    move.type = INPUT_MOUSE;
    // The smallest normalised coordinate that maps onto the pixel.
    move.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + width - 1) / width);
    move.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + height - 1) / height);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return ::SendInput(1, &move, sizeof(INPUT)) == 1 && PumpUntil([&] { return CursorAt(screen); });
}

// A click where the pointer is, handled by the windows it reaches.
void ClickHere()
{
    INPUT clicks[2] = {};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, clicks, sizeof(INPUT));
    // Queued for this thread, then dispatched.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (HIWORD(::GetQueueStatus(QS_MOUSEBUTTON)) == 0 && std::chrono::steady_clock::now() < end)
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_MOUSEBUTTON);
    PumpPending();
}

CPoint ItemCenter(CZYSPPopupMenu* popup, int index)
{
    CZYSPPopupMenuBar* bar = popup->GetMenuBar();
    CPoint center = bar->GetButton(index)->Rect().CenterPoint();
    bar->ClientToScreen(&center);
    return center;
}

} // namespace

TEST_F(PopupMenuTest, ItemsThePointerReachedInOneMoveTakeTheClick)
{
    Steps([&] {
        ASSERT_TRUE(PointerAway());
        // Count, Count + 1, then More with Count and Count + 1.
        CZYSPToolbarMenuButton* button =
            AddMenuButton(L"&Items", ItemsMenu(2, ID_TKAPP_COUNT, ItemsMenu(2, ID_TKAPP_COUNT)));
        ASSERT_NE(button, nullptr);
        m_frame->m_countCommands = 0;

        // A command: one move onto it, a click.
        CZYSPPopupMenu* popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(JumpTo(ItemCenter(popup, 0)));
        ClickHere();
        EXPECT_TRUE(PumpUntil([&] { return m_frame->m_countCommands == 1; }, std::chrono::seconds(60)));
        EXPECT_TRUE(PumpUntil([&] { return button->GetPopupMenu() == nullptr; }));

        // A sub-menu entry: the click opens the sub-menu, which stays open
        // with its item highlighted when the closing delay runs out.
        ASSERT_TRUE(PointerAway());
        popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);
        CZYSPPopupMenuBar* bar = popup->GetMenuBar();
        ASSERT_TRUE(JumpTo(ItemCenter(popup, 2)));
        ClickHere();
        auto* more = DYNAMIC_DOWNCAST(CZYSPToolbarMenuButton, bar->GetButton(2));
        ASSERT_NE(more, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return more->GetPopupMenu() != nullptr; }, std::chrono::seconds(60)));
        CZYSPPopupMenu* sub = more->GetPopupMenu();
        ASSERT_TRUE(PumpUntil([sub] { return sub->IsPainted(); }));
        EXPECT_EQ(bar->GetHighlightedIndex(), 2);
        EXPECT_EQ(bar->GetPendingClose(), nullptr);
        bar->SendMessage(WM_TIMER, CZYSPPopupMenuBar::kCloseTimer);
        bar->SendMessage(WM_TIMER, CZYSPPopupMenuBar::kOpenTimer);
        EXPECT_EQ(more->GetPopupMenu(), sub);
        // A second click on the entry keeps it open too.
        ClickHere();
        bar->SendMessage(WM_TIMER, CZYSPPopupMenuBar::kCloseTimer);
        EXPECT_EQ(more->GetPopupMenu(), sub);
        EXPECT_EQ(bar->GetHighlightedIndex(), 2);

        // Into the sub-menu in one move, a click: its command runs.
        ASSERT_TRUE(JumpTo(ItemCenter(sub, 0)));
        ClickHere();
        EXPECT_TRUE(PumpUntil([&] { return m_frame->m_countCommands == 2; }, std::chrono::seconds(60)));
        EXPECT_TRUE(PumpUntil([&] { return button->GetPopupMenu() == nullptr; }));
    });
}

TEST_F(PopupMenuTest, APopupOpenedUnderTheStillPointerKeepsTheItemTheKeysChose)
{
    Steps([&] {
        ASSERT_TRUE(PointerAway());
        // Three items of a command the frame handles: all enabled.
        HMENU menu = ::CreatePopupMenu();
        for (const wchar_t* text : {L"&First", L"&Second", L"&Third"})
            ::AppendMenuW(menu, MF_STRING, ID_TKAPP_COUNT, text);
        CZYSPToolbarMenuButton* button = AddMenuButton(L"&Items", menu);
        ASSERT_NE(button, nullptr);
        CZYSPPopupMenu* popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);
        const CPoint second = ItemCenter(popup, 1);
        popup->SendMessage(WM_CLOSE);
        PumpPending();

        // The pointer rests where the second item will show.
        ASSERT_TRUE(PointerAt(second));
        popup = OpenFrom(button);
        ASSERT_NE(popup, nullptr);
        popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
        CZYSPPopupMenuBar* bar = popup->GetMenuBar();
        ASSERT_EQ(bar->GetHighlightedIndex(), 0);
        // The move the system gives for the popup that came under it.
        CPoint client = second;
        bar->ScreenToClient(&client);
        bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
        EXPECT_EQ(bar->GetHighlightedIndex(), 0);
        // The pointer's own move, a pixel away, takes it.
        ASSERT_TRUE(JumpTo(second + CSize(1, 0)));
        EXPECT_TRUE(PumpUntil([&] { return bar->GetHighlightedIndex() == 1; }, std::chrono::seconds(60)));
        popup->SendMessage(WM_CLOSE);
    });
}
