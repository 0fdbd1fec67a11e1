// The frame's and the dialog's filter while a popup is open, against popups
// whose answers the test sets: which clicks close which popup and which are
// consumed.

#include "toolkit/frames/ZYSPDlgImpl.h"
#include "toolkit/frames/ZYSPFrameImpl.h"

#include "classlib/Wnd.h"

#include <gtest/gtest.h>

namespace {

// A popup window that counts the WM_CLOSE it gets and stays.
class CCountingPopup : public CWnd {
public:
    int closes = 0;
    int keys = 0;
    WPARAM lastKey = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE) {
            ++closes;
            // Returning here keeps the message from DefWindowProc, which would destroy the window.
            // The table test counts on the same two windows being there for all its rows.
            return 0;
        }
        if (message == WM_KEYDOWN) {
            ++keys;
            lastKey = wParam;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// What the popups answer the filter.
struct PopupAnswers {
    // The link's lambdas capture nothing, so their answers have to be static and outlast a test.
    // SetUp resets active, parent and pendingCancelled; hit, parentHit, onOpeningButton and
    // inCommand keep their last values, so a test that depends on one of those sets it.
    static inline CWnd* active = nullptr;
    static inline CWnd* parent = nullptr;
    static inline int hit = ZYSPPopupHitOutside;
    static inline int parentHit = ZYSPPopupHitOutside;
    static inline BOOL onOpeningButton = FALSE;
    static inline BOOL inCommand = FALSE;
    static inline int pendingCancelled = 0;

    static ZYSPPopupLink Link()
    {
        ZYSPPopupLink link;
        link.activePopup = [] { return active; };
        // Writes the variable that activePopup reads, so a popup set through the dialog's
        // SetActiveMenu is the one the frame then reports.
        link.setActivePopup = [](CWnd* popup) { active = popup; };
        link.isInCommand = [](CWnd*) { return inCommand; };
        link.isChainBarAt = [](CWnd*, CPoint) { return FALSE; };
        // The point is ignored: hit and parentHit stand for where the click falls, so the
        // CPoint(50, 50) of the tests has no meaning of its own.
        link.hitTest = [](CWnd* popup, CPoint) { return popup == parent ? parentHit : hit; };
        link.isOnOpeningButton = [](CWnd*, CPoint) { return onOpeningButton; };
        // The parent itself has no parent, so a walk up the chain ends after one step.
        link.parentPopup = [](CWnd* popup) { return popup == parent ? nullptr : parent; };
        link.cancelPendingClose = [](CWnd*) { ++pendingCancelled; };
        return link;
    }
};

class PopupFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_link = PopupAnswers::Link();
        m_previousLink = CZYSPFrameImpl::GetPopupLink();
        // The link is installed by address, so it is a member of the fixture and stays alive until
        // TearDown has put the previous one back.
        CZYSPFrameImpl::SetPopupLink(&m_link);
        ASSERT_TRUE(m_owner.CreateEx(0, L"STATIC", L"owner", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(m_popup.CreateEx(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, CRect(10, 10, 110, 210), &m_owner, 0));
        ASSERT_TRUE(m_parent.CreateEx(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, CRect(110, 10, 210, 210), &m_owner,
                                      0));
        PopupAnswers::active = &m_popup;
        PopupAnswers::parent = nullptr;
        PopupAnswers::pendingCancelled = 0;
    }
    void TearDown() override
    {
        // The active popup is cleared and the link restored before the windows go. The owned
        // popups are destroyed before their owner, whose destruction would take them along.
        PopupAnswers::active = nullptr;
        CZYSPFrameImpl::SetPopupLink(m_previousLink);
        m_popup.DestroyWindow();
        m_parent.DestroyWindow();
        m_owner.DestroyWindow();
    }

    ZYSPPopupLink m_link;
    const ZYSPPopupLink* m_previousLink = nullptr;
    CWnd m_owner;
    CCountingPopup m_popup;
    CCountingPopup m_parent;
};

} // namespace

TEST_F(PopupFilterTest, ClicksCloseThePopupsTheyShouldAndConsumeOnlyTheirOwn)
{
    // The fields from hit to inCommand become the popups' answers, and the rest is what the filter
    // must do: consumed is its return value, the two counts are the WM_CLOSE messages received.
    // Without a sub-menu parentHit is not asked for.
    struct Case {
        const char* what;
        int hit;
        BOOL onButton;
        bool subMenu;
        int parentHit;
        BOOL inCommand;
        BOOL consumed;
        int popupCloses, parentCloses;
    };
    // A click on the parent's shadow shows how the chain is followed: the sub-menu answers
    // outside, the parent answers bottom shadow, so the parent gets the one WM_CLOSE and the click
    // is consumed. A running command prevents closing in both of its rows, but the click is
    // consumed only when it is on the opening button.
    const Case cases[] = {
        {"in the menu", ZYSPPopupHitMenu, FALSE, false, 0, FALSE, FALSE, 0, 0},
        {"on the side band", ZYSPPopupHitSideBand, FALSE, false, 0, FALSE, FALSE, 0, 0},
        {"on the tear-off strip", ZYSPPopupHitTearOff, FALSE, false, 0, FALSE, FALSE, 0, 0},
        {"on the right shadow", ZYSPPopupHitRightShadow, FALSE, false, 0, FALSE, TRUE, 1, 0},
        {"on the bottom shadow", ZYSPPopupHitBottomShadow, FALSE, false, 0, FALSE, TRUE, 1, 0},
        {"on the bar button that opened it", ZYSPPopupHitOutside, TRUE, false, 0, FALSE, TRUE, 1, 0},
        {"on the opening button while it runs a command", ZYSPPopupHitOutside, TRUE, false, 0, TRUE, TRUE, 0, 0},
        {"on the item that opened the sub-menu", ZYSPPopupHitOutside, TRUE, true, ZYSPPopupHitMenu, FALSE, TRUE, 0,
         0},
        {"elsewhere: closes, reaches its window", ZYSPPopupHitOutside, FALSE, false, 0, FALSE, FALSE, 1, 0},
        {"elsewhere while it runs a command", ZYSPPopupHitOutside, FALSE, false, 0, TRUE, FALSE, 0, 0},
        {"sub-menu, on its parent popup's menu", ZYSPPopupHitOutside, FALSE, true, ZYSPPopupHitMenu, FALSE, FALSE, 0,
         0},
        {"sub-menu, on its parent popup's shadow", ZYSPPopupHitOutside, FALSE, true, ZYSPPopupHitBottomShadow, FALSE,
         TRUE, 0, 1},
        {"sub-menu, outside both", ZYSPPopupHitOutside, FALSE, true, ZYSPPopupHitOutside, FALSE, FALSE, 1, 0},
    };
    for (const Case& c : cases) {
        m_popup.closes = m_parent.closes = 0;
        PopupAnswers::hit = c.hit;
        PopupAnswers::onOpeningButton = c.onButton;
        PopupAnswers::parent = c.subMenu ? &m_parent : nullptr;
        PopupAnswers::parentHit = c.parentHit;
        PopupAnswers::inCommand = c.inCommand;
        EXPECT_EQ(CZYSPFrameImpl::ProcessPopupClick(CPoint(50, 50), &m_owner), c.consumed) << c.what;
        EXPECT_EQ(m_popup.closes, c.popupCloses) << c.what;
        EXPECT_EQ(m_parent.closes, c.parentCloses) << c.what;
    }
}

TEST_F(PopupFilterTest, NothingHappensWithoutAnOpenPopup)
{
    PopupAnswers::active = nullptr;
    // In the table this hit closes the popup and consumes the click, so the FALSE below is due to
    // there being no active popup.
    PopupAnswers::hit = ZYSPPopupHitRightShadow;
    EXPECT_FALSE(CZYSPFrameImpl::ProcessPopupClick(CPoint(50, 50), &m_owner));
    PopupAnswers::active = &m_popup;
    // The active pointer stays set while its window is gone, so a null test alone would not be
    // enough in the filter.
    m_popup.DestroyWindow();
    EXPECT_FALSE(CZYSPFrameImpl::ProcessPopupClick(CPoint(50, 50), &m_owner));
}

TEST_F(PopupFilterTest, DialogSendsKeysToThePopupAndAltOrAnAcceleratorClosesIt)
{
    CZYSPDlgImpl dialog(&m_owner);
    EXPECT_EQ(CZYSPDlgImpl::FromDialog(&m_owner), &dialog);
    dialog.SetActiveMenu(&m_popup);
    EXPECT_EQ(CZYSPDlgImpl::GetActive(), &dialog);
    EXPECT_EQ(CZYSPFrameImpl::GetActivePopup(), &m_popup);

    MSG down = {m_owner.GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0};
    EXPECT_TRUE(dialog.PreTranslateMessage(&down));
    EXPECT_EQ(m_popup.keys, 1);
    EXPECT_EQ(m_popup.lastKey, static_cast<WPARAM>(VK_DOWN));
    // The release and the press of Alt are both consumed, yet the popup is asked to close just
    // once. As it stays open after WM_CLOSE, the checks that follow still run against an active
    // popup.
    MSG altUp = {m_owner.GetSafeHwnd(), WM_SYSKEYUP, VK_MENU, 0};
    EXPECT_TRUE(dialog.PreTranslateMessage(&altUp));
    MSG alt = {m_owner.GetSafeHwnd(), WM_SYSKEYDOWN, VK_MENU, 0};
    EXPECT_TRUE(dialog.PreTranslateMessage(&alt));
    EXPECT_EQ(m_popup.closes, 1);
    MSG otherSysKey = {m_owner.GetSafeHwnd(), WM_SYSKEYDOWN, 'F', 0};
    EXPECT_FALSE(dialog.PreTranslateMessage(&otherSysKey));

    // An accelerator's command is held back: the popup gets Esc instead.
    EXPECT_TRUE(dialog.OnCommand(MAKEWPARAM(41001, 1), 0));
    EXPECT_EQ(m_popup.lastKey, static_cast<WPARAM>(VK_ESCAPE));
    // With 0 in the high word the command comes from a menu, not an accelerator, and passes even
    // though the popup is active.
    EXPECT_FALSE(dialog.OnCommand(MAKEWPARAM(41001, 0), 0));

    dialog.SetActiveMenu(nullptr);
    EXPECT_EQ(CZYSPDlgImpl::GetActive(), nullptr);
    EXPECT_EQ(CZYSPFrameImpl::GetActivePopup(), nullptr);
    // The same messages as before serve as the counter-check: without an active menu the dialog's
    // filter leaves them alone.
    EXPECT_FALSE(dialog.PreTranslateMessage(&down));
    EXPECT_FALSE(dialog.PreTranslateMessage(&alt));
    EXPECT_FALSE(dialog.PreTranslateMessage(&altUp));
    EXPECT_FALSE(dialog.OnCommand(MAKEWPARAM(41001, 1), 0));
}

TEST_F(PopupFilterTest, DialogThatGoesWhileItsPopupIsOpenLeavesNoActiveDialog)
{
    {
        // The inner block ends the dialog implementation while its popup is still active. Its
        // destructor has to drop both the active dialog and the entry found by window, or either
        // lookup would hand out a dangling pointer.
        CZYSPDlgImpl dialog(&m_owner);
        dialog.SetActiveMenu(&m_popup);
    }
    EXPECT_EQ(CZYSPDlgImpl::GetActive(), nullptr);
    EXPECT_EQ(CZYSPDlgImpl::FromDialog(&m_owner), nullptr);
}
