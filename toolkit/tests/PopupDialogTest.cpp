// Toolkit popup menus in a dialog of ours built on the dialog implementation:
// a popup from the dialog's toolbar closes on a click elsewhere in the dialog
// (which still reaches its control) or in another window of the program,
// and Alt or an accelerator closes it.

#include "BarTestResource.h"
#include "MenuSoundRecorder.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/frames/ZYSPDlgImpl.h"
#include "toolkit/frames/ZYSPFrameImpl.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/Dialog.h"
#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kDialogBarId = 0xE830;
constexpr UINT kFirstItem = 42300;

// The dialog side of the toolkit's menus: the handlers the dialog
// implementation asks for, forwarded.
class CMenuTestDialog : public CDialog {
public:
    CMenuTestDialog() : m_impl(this) {}

    CZYSPDlgImpl m_impl;
    CZYSPToolBar m_bar;
    CZYSPToolbarMenuButton* m_button = nullptr;   // owned by the bar
    int m_editPresses = 0;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (!m_bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, kDialogBarId))
            return FALSE;
        HMENU menu = ::CreatePopupMenu();
        // The four items get the ids 42300 to 42303 and share one text; the tests tell them apart
        // by index.
        for (UINT i = 0; i < 4; ++i)
            ::AppendMenuW(menu, MF_STRING, kFirstItem + i, L"Dialog item");
        // The menu is destroyed right after this, so from here on the button works from what its
        // constructor took out of it.
        m_button = new CZYSPToolbarMenuButton(static_cast<UINT>(-1), menu, -1, L"&Menu");
        ::DestroyMenu(menu);
        m_button->m_bText = TRUE;
        m_button->m_bImage = FALSE;
        m_button->SetMessageWnd(this);
        m_bar.InsertButton(m_button);
        m_bar.SetOwner(this);
        // The button has to be in the bar before the bar is measured, and the bar has to have its
        // size before the buttons are placed. Open clicks at the centre of the rectangle that this
        // order leaves.
        const CSize size = m_bar.CalcFixedLayout(FALSE, TRUE);
        m_bar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        m_bar.AdjustButtonLayout();
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Messages come through here when they are taken from the queue, so a test has to post its
        // press: one given with SendMessage goes straight to the edit's window procedure and is
        // not counted. The count is taken before the implementation can consume the message.
        if (msg->message == WM_LBUTTONDOWN && msg->hwnd == GetDlgItem(IDC_MENU_DIALOG_EDIT)->GetSafeHwnd())
            ++m_editPresses;
        // The implementation goes first, so that an open popup gets the arrow keys and Esc before
        // the base class can use them to move around in the dialog or cancel it.
        return m_impl.PreTranslateMessage(msg) || CDialog::PreTranslateMessage(msg);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // A nonzero answer from the implementation ends the command here; that is how IDOK from an
        // accelerator is held back while a popup is open.
        return m_impl.OnCommand(wParam, lParam) || CDialog::OnCommand(wParam, lParam);
    }
    void PostNcDestroy() override {}

protected:
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized)
    {
        CDialog::OnActivate(state, other, minimized);
        m_impl.OnActivate(state, other);
    }
    afx_msg BOOL OnNcActivate(BOOL active)
    {
        // The call may change active: with WF_STAYACTIVE set, FALSE comes back as TRUE and the
        // caption is drawn active. For a disabled dialog it returns FALSE, and the message is
        // answered without DefWindowProc.
        if (!m_impl.FixNcActivateState(active))
            return TRUE;
        return static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, active, 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuTestDialog, CDialog)
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
END_MESSAGE_MAP()

class PopupDialogTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        // The setting is static and outlives the fixture, so the old value is kept and put back at
        // the end of TearDown.
        m_savedAnimation = CZYSPToolBar::s_menuAnimation;
        CZYSPToolBar::s_menuAnimation = 0;
        ToolkitAppTest::SetUp();
        ASSERT_TRUE(m_dialog.Create(IDD_TEST_MENU_DIALOG, m_frame));
        m_dialog.SetWindowPos(nullptr, 700, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_dialog.ShowWindow(SW_SHOWNOACTIVATE);
        m_dialog.UpdateWindow();
        PumpPending();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp or in a test, so the button, the
        // popup and the dialog's window may be absent. An open popup goes before its dialog.
        if (CZYSPPopupMenu* popup = m_dialog.m_button ? m_dialog.m_button->GetPopupMenu() : nullptr)
            popup->SendMessage(WM_CLOSE);
        if (m_dialog.m_hWnd)
            m_dialog.DestroyWindow();
        ToolkitAppTest::TearDown();
        CZYSPToolBar::s_menuAnimation = m_savedAnimation;
    }

    // Clicks the centre of the button by sending the press and release to the bar, then waits
    // until the popup has painted. A popup that is already open is returned without another click;
    // null means that the click opened none.
    CZYSPPopupMenu* Open()
    {
        CZYSPToolbarMenuButton* button = m_dialog.m_button;
        if (button->GetPopupMenu())
            return button->GetPopupMenu();
        const CPoint center = button->Rect().CenterPoint();
        m_dialog.m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(center.x, center.y));
        m_dialog.m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(center.x, center.y));
        CZYSPPopupMenu* popup = button->GetPopupMenu();
        if (popup)
            PumpUntil([popup] { return popup->IsPainted(); });
        return popup;
    }
    bool IsOpen() const { return m_dialog.m_button->GetPopupMenu() != nullptr; }

    CMenuSoundRecorder m_sounds;
    CMenuTestDialog m_dialog;
    int m_savedAnimation = 0;
};

} // namespace

TEST_F(PopupDialogTest, PopupOfTheDialogsToolbarIsTheDialogsActiveMenu)
{
    WhileAppActive([&] {
        CZYSPPopupMenu* popup = Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(CZYSPDlgImpl::GetActive(), &m_dialog.m_impl);
        EXPECT_EQ(CZYSPFrameImpl::GetActivePopup(), popup);
        EXPECT_EQ(popup->GetMessageWnd(), &m_dialog);

        popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        PumpPending();
        EXPECT_FALSE(IsOpen());
        EXPECT_EQ(CZYSPDlgImpl::GetActive(), nullptr);
        EXPECT_EQ(CZYSPFrameImpl::GetActivePopup(), nullptr);
    });
}

TEST_F(PopupDialogTest, ClickElsewhereInTheDialogClosesThePopupAndReachesItsControl)
{
    WhileAppActive([&] {
        ASSERT_NE(Open(), nullptr);
        CWnd* edit = m_dialog.GetDlgItem(IDC_MENU_DIALOG_EDIT);
        m_dialog.m_editPresses = 0;
        // The edit lies clear of the open popup.
        CRect editRect;
        edit->GetWindowRect(&editRect);
        CRect popupRect;
        ASSERT_TRUE(IsOpen());
        m_dialog.m_button->GetPopupMenu()->GetWindowRect(&popupRect);
        // IntersectRect gives FALSE for rectangles that do not overlap. With an overlap the click
        // could land on the popup, and the test would say nothing about a click elsewhere.
        ASSERT_FALSE(CRect().IntersectRect(&editRect, &popupRect));
        edit->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        edit->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        PumpPending();
        EXPECT_FALSE(IsOpen());
        EXPECT_EQ(m_dialog.m_editPresses, 1);
        EXPECT_EQ(CZYSPDlgImpl::GetActive(), nullptr);
    });
}

TEST_F(PopupDialogTest, AltOrAnAcceleratorClosesThePopup)
{
    WhileAppActive([&] {
        ASSERT_NE(Open(), nullptr);
        m_dialog.PostMessage(WM_SYSKEYDOWN, VK_MENU, 0);
        PumpPending();
        EXPECT_FALSE(IsOpen());

        ASSERT_NE(Open(), nullptr);
        // A key goes to the popup through the dialog.
        m_dialog.PostMessage(WM_KEYDOWN, VK_DOWN, 0);
        PumpPending();
        ASSERT_TRUE(IsOpen());
        // The first Down on a menu without a highlight goes to item 0, so this index shows that
        // the key arrived once: a second arrival would have moved on to 1.
        EXPECT_EQ(m_dialog.m_button->GetPopupMenu()->GetMenuBar()->GetHighlightedIndex(), 0);
        // The high word 1 marks a command from an accelerator; a menu command has 0 there.
        m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, 1), 0);
        PumpPending();
        EXPECT_FALSE(IsOpen());
        EXPECT_TRUE(m_dialog.IsWindowVisible()) << "the accelerator's command must not run";
        // Without a popup it runs: OK ends the dialog.
        m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, 1), 0);
        PumpPending();
        EXPECT_FALSE(m_dialog.IsWindowVisible());
    });
}

TEST_F(PopupDialogTest, ClickInAnotherWindowOfTheProgramClosesThePopup)
{
    CRect target;
    ::GetWindowRect(m_frame->m_hWndMDIClient, &target);
    const CPoint point = target.CenterPoint();
    // A real click, which only the dialog's mouse hook sees: the frame runs
    // no filter for a popup that is not its own.
    EXPECT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        if (!Open())
            return false;
        ::SetCursorPos(point.x, point.y);
        // Without a move flag and with zeroed offsets, both events happen where SetCursorPos put
        // the cursor.
        INPUT clicks[2] = {};
        clicks[0].type = clicks[1].type = INPUT_MOUSE;
        clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(2, clicks, sizeof(INPUT));
        // SendInput returns before the click has been handled, so the popup's closing is waited
        // for. The minute is an upper bound; the wait ends as soon as the popup is gone.
        return PumpUntil([&] { return !IsOpen(); }, std::chrono::seconds(60));
    }));
    EXPECT_EQ(CZYSPDlgImpl::GetActive(), nullptr);
}

TEST_F(PopupDialogTest, ActivationKeepsTheCaptionActiveAndADisabledDialogInactive)
{
    m_dialog.m_nFlags &= ~WF_STAYACTIVE;
    m_dialog.m_impl.OnActivate(WA_ACTIVE, nullptr);
    EXPECT_NE(m_dialog.m_nFlags & WF_STAYACTIVE, 0u);
    BOOL active = FALSE;
    EXPECT_TRUE(m_dialog.m_impl.FixNcActivateState(active));
    EXPECT_TRUE(active);

    // Deactivated to a window that is not one of its floating windows.
    m_dialog.m_impl.OnActivate(WA_INACTIVE, m_frame);
    EXPECT_EQ(m_dialog.m_nFlags & WF_STAYACTIVE, 0u);
    active = FALSE;
    EXPECT_TRUE(m_dialog.m_impl.FixNcActivateState(active));
    EXPECT_FALSE(active);

    m_dialog.EnableWindow(FALSE);
    active = TRUE;
    // The flag and the TRUE passed in both speak for an active caption, so the FALSE expected
    // below can come only from the dialog being disabled.
    m_dialog.m_nFlags |= WF_STAYACTIVE;
    EXPECT_FALSE(m_dialog.m_impl.FixNcActivateState(active));
    EXPECT_FALSE(active);
    m_dialog.EnableWindow(TRUE);
}
