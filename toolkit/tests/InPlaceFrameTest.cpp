// The in-place frames of a server, made as plain windows beside the test
// application's main frame: while active they are the frame the toolkit's
// popups report to, deactivating or destroying them closes their popup and
// gives that role back, and the container wrapper they put on the
// container's frame docks the server's toolbars there.

#include "ScopedMenu.h"
#include "ToolkitAppFixture.h"

#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPFrameKinds.h"
#include "toolkit/frames/ZYSPOleIPFrameWnd.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/AfxRes.h"
#include "classlib/tests/ForegroundStepsTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>


namespace {

class InPlaceFrameTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        ToolkitAppTest::SetUp();
        CZYSPPopupMenu::SetMenuFrame(m_frame);
    }
    void TearDown() override
    {
        CZYSPPopupMenu::SetMenuFrame(nullptr);
        ToolkitAppTest::TearDown();
    }

    // A frame of the class, created as a plain top-level window; it deletes
    // itself with its window. Left hidden, so that only the activation
    // messages the test sends reach it.
    template <class Frame>
    Frame* CreateInPlaceFrame()
    {
        auto* frame = new Frame;
        if (!frame->Create(nullptr, L"in place", WS_OVERLAPPEDWINDOW, CRect(60, 60, 360, 260)))
            return nullptr;
        return frame;
    }

    static HMENU PopupMenu()
    {
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuW(menu, MF_STRING, ID_EDIT_COPY, L"&Copy");
        ::AppendMenuW(menu, MF_STRING, ID_EDIT_PASTE, L"&Paste");
        return menu;
    }

    // A toolkit context menu opened over frame, reporting to the designated
    // frame; it deletes itself with its window.
    static CZYSPPopupMenu* OpenPopup(CFrameWnd* frame, HMENU menu)
    {
        auto* popup = new CZYSPPopupMenu;
        popup->SetMessageWnd(frame);
        CRect rect;
        frame->GetWindowRect(&rect);
        if (!popup->Create(frame, rect.left + 40, rect.top + 60, menu))
            return nullptr;
        PumpUntil([popup] { return popup->IsPainted(); });
        return popup;
    }

    // Activation makes frame the designated menu frame; going inactive with
    // a popup open closes it and gives the role back to the main frame.
    template <class Frame>
    void DeactivationClosesThePopupAndGivesTheMenuFrameBack(Frame* frame)
    {
        ASSERT_NE(frame, nullptr);
        ScopedMenu menu(PopupMenu());
        RunStepsInForeground(m_frame->GetSafeHwnd(), [&] {
            frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
            EXPECT_EQ(CZYSPPopupMenu::GetDesignatedMenuFrame(), frame);
            EXPECT_EQ(frame->GetPreviousMenuFrame(), m_frame->GetSafeHwnd());

            CZYSPPopupMenu* popup = OpenPopup(frame, menu.Get());
            ASSERT_NE(popup, nullptr);
            HWND popupWindow = popup->GetSafeHwnd();
            EXPECT_EQ(CZYSPPopupMenu::GetActiveMenu(), popup);
            EXPECT_EQ(popup->GetMenuFrame(), frame);

            frame->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
            EXPECT_TRUE(PumpUntil([popupWindow] { return !::IsWindow(popupWindow); }));
            EXPECT_EQ(CZYSPPopupMenu::GetActiveMenu(), nullptr);
            EXPECT_EQ(CZYSPPopupMenu::GetDesignatedMenuFrame(), m_frame);
        });
    }
};

} // namespace

TEST_F(InPlaceFrameTest, DeactivationWithAPopupOpenClosesItAndRestoresThePreviousMenuFrame)
{
    auto* plain = CreateInPlaceFrame<CZYSPOleIPFrameWnd>();
    DeactivationClosesThePopupAndGivesTheMenuFrameBack(plain);
    if (plain)
        plain->DestroyWindow();

    auto* document = CreateInPlaceFrame<CZYSPOleDocIPFrameWnd>();
    DeactivationClosesThePopupAndGivesTheMenuFrameBack(document);
    if (document)
        document->DestroyWindow();
    EXPECT_EQ(CZYSPPopupMenu::GetDesignatedMenuFrame(), m_frame);
}

TEST_F(InPlaceFrameTest, DestroyingTheDesignatedInPlaceFrameRestoresThePreviousOne)
{
    auto* frame = CreateInPlaceFrame<CZYSPOleIPFrameWnd>();
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_ACTIVATE, WA_CLICKACTIVE, 0);
    ASSERT_EQ(CZYSPPopupMenu::GetDesignatedMenuFrame(), frame);
    ScopedMenu menu(PopupMenu());
    CZYSPPopupMenu* popup = OpenPopup(frame, menu.Get());
    ASSERT_NE(popup, nullptr);
    HWND popupWindow = popup->GetSafeHwnd();

    frame->DestroyWindow();
    EXPECT_TRUE(PumpUntil([popupWindow] { return !::IsWindow(popupWindow); }));
    EXPECT_EQ(CZYSPPopupMenu::GetDesignatedMenuFrame(), m_frame);

    // A previous frame that has gone meanwhile is not brought back.
    auto* first = CreateInPlaceFrame<CZYSPOleIPFrameWnd>();
    ASSERT_NE(first, nullptr);
    first->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    auto* second = CreateInPlaceFrame<CZYSPOleDocIPFrameWnd>();
    ASSERT_NE(second, nullptr);
    second->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(second->GetPreviousMenuFrame(), first->GetSafeHwnd());
    first->DestroyWindow();   // not designated: nothing to give back
    EXPECT_EQ(CZYSPPopupMenu::GetDesignatedMenuFrame(), second);
    second->DestroyWindow();
    EXPECT_EQ(CZYSPPopupMenu::GetDesignatedMenuFrame(), nullptr);
}

TEST_F(InPlaceFrameTest, ControlBarsDockInTheContainerThroughTheWrapperItPutsOnItsFrame)
{
    // The container's frame and one window of its own.
    CWnd container;
    ASSERT_TRUE(CreateTopLevel(container, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300));
    HWND containerWindow = container.Detach();
    HWND ownPane = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 40, containerWindow,
                                     nullptr, nullptr, nullptr);
    ASSERT_NE(ownPane, nullptr);

    auto* inPlace = new CZYSPOleIPFrameWnd;   // deleted below; never a window here
    auto* given = new COleCntrFrameWnd(inPlace);
    ASSERT_TRUE(given->Attach(containerWindow));
    inPlace->m_pMainFrame = given;
    inPlace->m_pDocFrame = given;

    EXPECT_TRUE(inPlace->OnCreateControlBars(static_cast<CFrameWnd*>(given), static_cast<CFrameWnd*>(given)));
    auto* wrapper = DYNAMIC_DOWNCAST(CZYSPOleCntrFrameWnd, inPlace->m_pMainFrame);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(inPlace->m_pDocFrame, wrapper);
    EXPECT_EQ(CWnd::FromHandlePermanent(containerWindow), wrapper);
    EXPECT_EQ(wrapper->GetDockManager().GetDockSiteFrameWnd(), wrapper);
    EXPECT_EQ(ZYSPFindFrameDockManager(wrapper), &wrapper->GetDockManager());
    // A wrapper already in place stays.
    EXPECT_TRUE(inPlace->OnCreateControlBars(static_cast<CFrameWnd*>(wrapper), static_cast<CFrameWnd*>(wrapper)));
    EXPECT_EQ(inPlace->m_pMainFrame, wrapper);

    // The server's toolbar docks at the top of the container's client area.
    CZYSPToolBar bar;
    ASSERT_TRUE(wrapper->EnableDocking(CBRS_ALIGN_ANY));
    ASSERT_TRUE(bar.Create(wrapper, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
    ASSERT_TRUE(bar.LoadToolBar(IDR_TKAPP_TOOLBAR));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    wrapper->DockControlBar(&bar);
    wrapper->RecalcLayout();
    CZYSPDockBar* dockBar = bar.GetParentDockBar();
    ASSERT_NE(dockBar, nullptr);
    EXPECT_EQ(dockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(::GetParent(dockBar->GetSafeHwnd()), containerWindow);
    CRect client, top;
    ::GetClientRect(containerWindow, &client);
    dockBar->GetWindowRect(&top);
    ::MapWindowPoints(nullptr, containerWindow, reinterpret_cast<POINT*>(&top), 2);
    EXPECT_EQ(top.TopLeft(), client.TopLeft());
    EXPECT_EQ(top.right, client.right);
    EXPECT_GT(top.Height(), 0);
    EXPECT_TRUE(wrapper->GetDockManager().GetBars().Find(dockBar) != nullptr);
    HWND barWindow = bar.GetSafeHwnd();

    // The in-place session ends: the server's bars go, the container keeps
    // its window and its own child.
    delete inPlace;
    EXPECT_FALSE(::IsWindow(barWindow));
    EXPECT_TRUE(::IsWindow(containerWindow));
    EXPECT_TRUE(::IsWindow(ownPane));
    EXPECT_EQ(CWnd::FromHandlePermanent(containerWindow), nullptr);
    ::DestroyWindow(containerWindow);
}
