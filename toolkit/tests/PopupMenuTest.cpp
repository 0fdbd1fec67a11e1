// Popup menu windows in the toolkit test application, opened as a user opens
// them: from a menu button on the main frame's toolbar and as context menus.
// Placement against the work area, scrolling, the shadow and its saved
// strips, the keys, the frame's filter while a popup is open, the Window
// popup's document list and the menu sounds.

#include "BarTestSupport.h"
#include "MenuSoundRecorder.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/menus/ZYSPPopupMenu.h"
#include "toolkit/menus/ZYSPPopupPlacement.h"
#include "toolkit/menus/ZYSPPopupShadow.h"

#include "classlib/AfxRes.h"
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

class PopupMenuTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        m_savedAnimation = CZYSPToolBar::s_menuAnimation;
        m_savedShadows = CZYSPToolBar::s_bMenuShadows;
        CZYSPToolBar::s_menuAnimation = ZYSPMenuAnimationNone;
        CZYSPToolBar::s_bMenuShadows = TRUE;
        ToolkitAppTest::SetUp();
    }
    void TearDown() override
    {
        if (CZYSPPopupMenu* popup = CZYSPPopupMenu::GetActiveMenu(); popup && ::IsWindow(popup->GetSafeHwnd()))
            popup->SendMessage(WM_CLOSE);
        ToolkitAppTest::TearDown();
        CZYSPToolBar::s_menuAnimation = m_savedAnimation;
        CZYSPToolBar::s_bMenuShadows = m_savedShadows;
    }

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

    CMenuSoundRecorder m_sounds;
    int m_savedAnimation = 0;
    BOOL m_savedShadows = TRUE;
};

} // namespace

TEST_F(PopupMenuTest, MenuButtonOpensAPopupBelowItThatPaintsAndBecomesActive)
{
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

    CRect buttonRect = button->Rect();
    Bar().ClientToScreen(&buttonRect);
    const CRect popupRect = WindowRect(popup);
    EXPECT_EQ(popupRect.left, buttonRect.left);
    EXPECT_EQ(popupRect.top, buttonRect.bottom - 1);
    EXPECT_EQ(popupRect.Size(), popup->GetMenuSize() + CSize(popup->GetShadowDepth(), popup->GetShadowDepth()));
    EXPECT_TRUE(m_sounds.WaitFor(ZYSPMenuSoundPopup));
    if (_wgetenv(L"QUILLET_HOLD")) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(6);
        PumpUntil([&] { return std::chrono::steady_clock::now() > end; }, std::chrono::seconds(7));
    }
}
