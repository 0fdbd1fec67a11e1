// Document tabs of the MDI client in the test application, switched on by
// the main frame: one tab per document window with its title and icon, the
// client in the room the strip leaves, activation both ways, hidden and
// closed documents losing their tabs.

#include <gtest/gtest.h>

#include "BarTestSupport.h"
#include "ToolkitAppFixture.h"

#include "toolkit/frames/ZYSPMainClientAreaWnd.h"

#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

namespace {

// The rectangle of window in its parent's client coordinates.
CRect InParent(HWND window)
{
    // The rectangle goes from screen to parent coordinates as two points, top left and bottom
    // right. Windows with the same parent, such as the tab window and the MDI client, can then be
    // compared directly.
    CRect rect;
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class MDITabsTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        ToolkitAppTest::SetUp();
        // A failed assertion in the base SetUp only leaves that function. Without this check the
        // next line could use a main frame that was never made.
        if (HasFatalFailure())
            return;
        m_frame->EnableMDITabs(TRUE);
        PumpPending();
    }
    void TearDown() override
    {
        for (HICON icon : m_icons)
            ::DestroyIcon(icon);
        ToolkitAppTest::TearDown();
    }
    CZYSPMainClientAreaWnd& Client() { return m_frame->GetClientArea(); }
    CZYSPTabWnd& Tabs() { return Client().GetTabWnd(); }
    CString Label(int tab)
    {
        CString label;
        Tabs().GetTabLabel(tab, label);
        return label;
    }
    // A small icon of one colour, kept until the test ends.
    HICON SolidIcon(COLORREF colour)
    {
        // Builds the icon from a filled colour bitmap and a mask, both drawn through one memory
        // DC. The mask is all zero bits, which makes every pixel opaque.
        const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
        HDC screen = ::GetDC(nullptr);
        HBITMAP colourBits = ::CreateCompatibleBitmap(screen, cx, cy);
        HBITMAP maskBits = ::CreateBitmap(cx, cy, 1, 1, nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        // The DC's first bitmap is kept and selected back at the end, because a bitmap cannot be
        // deleted while it is selected into a DC.
        HGDIOBJ old = ::SelectObject(dc, colourBits);
        HBRUSH brush = ::CreateSolidBrush(colour);
        RECT all = {0, 0, cx, cy};
        ::FillRect(dc, &all, brush);
        ::SelectObject(dc, maskBits);
        ::PatBlt(dc, 0, 0, cx, cy, BLACKNESS);
        ::SelectObject(dc, old);
        ::DeleteObject(brush);
        ::DeleteDC(dc);
        ::ReleaseDC(nullptr, screen);
        ICONINFO info = {TRUE, 0, 0, maskBits, colourBits};
        // CreateIconIndirect copies both bitmaps, so they are deleted right after it and only the
        // icon has to be kept.
        HICON icon = ::CreateIconIndirect(&info);
        ::DeleteObject(colourBits);
        ::DeleteObject(maskBits);
        m_icons.push_back(icon);
        return icon;
    }
    // The client fills what the tab window leaves above its strip.
    void ExpectClientAboveTheStrip()
    {
        // The tab area is relative to the tab window, so it is moved by that window's corner
        // before the comparison. With the tab window at (0, 30), an area of (0, 0, 400, 250)
        // becomes (0, 30, 400, 280), which must be the client's rectangle.
        const CRect tabWindow = InParent(Tabs().GetSafeHwnd());
        const CRect client = InParent(Client().GetSafeHwnd());
        CRect area = Tabs().GetWndArea();
        area.OffsetRect(tabWindow.TopLeft());
        EXPECT_EQ(area, client);
        EXPECT_GT(Tabs().GetTabsHeight(), 0);
        // Less than or equal, since the tab window may keep some pixels between the client and its
        // strip.
        EXPECT_LE(client.bottom, tabWindow.bottom - Tabs().GetTabsHeight());
    }

    // The fixture owns these handles. WM_SETICON does not take an icon over, so TearDown destroys
    // each one.
    std::vector<HICON> m_icons;
};

TEST_F(MDITabsTest, EveryDocumentGetsATabWithItsTitleAndTheClientMakesRoomForTheStrip)
{
    // Switched on without documents the strip stays hidden.
    EXPECT_TRUE(Client().AreTabsShown());
    // AreTabsShown is true even now: it tells that the tabs are switched on, not that there are
    // any. With no tabs the strip has no height, and the client covers the whole tab window.
    EXPECT_EQ(0, Tabs().GetTabsNum());
    EXPECT_EQ(0, Tabs().GetTabsHeight());
    EXPECT_EQ(InParent(Tabs().GetSafeHwnd()), InParent(Client().GetSafeHwnd()));

    CTkAppChildFrame* first = NewDocument();
    CTkAppChildFrame* second = NewDocument();
    // Stops before either pointer is used below, as NewDocument may have returned null.
    ASSERT_TRUE(first && second);
    PumpPending();
    ASSERT_EQ(2, Tabs().GetTabsNum());
    EXPECT_TRUE(Tabs().IsWindowVisible());
    for (CTkAppChildFrame* child : {first, second}) {
        // Tabs are found by their document's window, so the test does not depend on the order in
        // which they were added.
        const int tab = Tabs().GetTabFromHwnd(child->GetSafeHwnd());
        ASSERT_GE(tab, 0);
        EXPECT_EQ(child->GetFrameText(), Label(tab));
    }
    // The document opened last is the active one, and the selected tab must agree with it.
    EXPECT_EQ(Tabs().GetTabFromHwnd(second->GetSafeHwnd()), Tabs().GetActiveTab());
    ExpectClientAboveTheStrip();

    // A document renamed shows its new title at once.
    first->SetWindowText(L"Renamed & Co");
    // Nothing is pumped after SetWindowText, so the label must have changed within that call.
    EXPECT_EQ(CString(L"Renamed & Co"), Label(Tabs().GetTabFromHwnd(first->GetSafeHwnd())));
    // The title has a real ampersand. Labels without prefix handling show it as it is, where
    // otherwise it would mark the next character as a mnemonic.
    EXPECT_TRUE(Tabs().IsLabelsWithoutPrefix());
}

TEST_F(MDITabsTest, TabsAndActiveDocumentFollowEachOther)
{
    CTkAppChildFrame* first = NewDocument();
    CTkAppChildFrame* second = NewDocument();
    ASSERT_TRUE(first && second);
    PumpPending();
    const int firstTab = Tabs().GetTabFromHwnd(first->GetSafeHwnd());
    const int secondTab = Tabs().GetTabFromHwnd(second->GetSafeHwnd());
    ASSERT_GE(firstTab, 0);
    ASSERT_GE(secondTab, 0);

    // A click on the first document's tab activates that document.
    CRect tabRect;
    ASSERT_TRUE(Tabs().GetTabRect(firstTab, tabRect));
    // The tab's rectangle is in client coordinates of the tab window, which is what the mouse
    // messages carry. The button down and up are sent, not posted, so the activation can be
    // checked on the next line.
    const CPoint at = tabRect.CenterPoint();
    Tabs().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    Tabs().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(firstTab, Tabs().GetActiveTab());
    EXPECT_EQ(first, m_frame->MDIGetActive());

    // Activating the other one as the Window menu does selects its tab.
    Client().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(second->GetSafeHwnd()), 0);
    // WM_MDIACTIVATE went to the client without touching the tab window, so the selected tab can
    // only have followed from the activation.
    EXPECT_EQ(second, m_frame->MDIGetActive());
    EXPECT_EQ(secondTab, Tabs().GetActiveTab());
}

TEST_F(MDITabsTest, DocumentsWithTheSameIconShareOneImage)
{
    CTkAppChildFrame* first = NewDocument();
    CTkAppChildFrame* second = NewDocument();
    CTkAppChildFrame* third = NewDocument();
    ASSERT_TRUE(first && second && third);
    // Both documents receive the same handle, and equal image indexes then show that the image was
    // reused instead of added twice.
    const HICON shared = SolidIcon(RGB(0, 128, 0));
    first->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(shared));
    second->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(shared));
    // The image index belongs to a tab and the tab to a window, so each check goes from document
    // to tab to image.
    const int firstImage = Tabs().GetTabIcon(Tabs().GetTabFromHwnd(first->GetSafeHwnd()));
    EXPECT_GE(firstImage, 0);
    EXPECT_EQ(firstImage, Tabs().GetTabIcon(Tabs().GetTabFromHwnd(second->GetSafeHwnd())));
    // Taken after the shared icon is in the list, so the next new icon must raise the count by
    // exactly one.
    const int before = Client().GetTabImages().GetImageCount();

    // Another icon takes an image of its own.
    third->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(SolidIcon(RGB(200, 0, 0))));
    const int thirdImage = Tabs().GetTabIcon(Tabs().GetTabFromHwnd(third->GetSafeHwnd()));
    EXPECT_GE(thirdImage, 0);
    EXPECT_NE(firstImage, thirdImage);
    EXPECT_EQ(before + 1, Client().GetTabImages().GetImageCount());
    // The tab window draws from the client's own image list, not a copy, so an index handed out by
    // one is valid in the other.
    EXPECT_EQ(Client().GetTabImages().GetSafeHandle(), Tabs().GetImageList()->GetSafeHandle());
}

TEST_F(MDITabsTest, AHiddenDocumentLosesItsTabAtTheNextUpdateAndStaysWithout)
{
    CTkAppChildFrame* first = NewDocument();
    CTkAppChildFrame* second = NewDocument();
    ASSERT_TRUE(first && second);
    ASSERT_EQ(2, Tabs().GetTabsNum());
    // Hiding is followed by an explicit WM_UPDATE_TABS, which compares the tabs with the visible
    // documents. It is sent, so its effect is there when the call returns.
    second->ShowWindow(SW_HIDE);
    EXPECT_EQ(0, Client().SendMessage(CZYSPMainClientAreaWnd::WM_UPDATE_TABS));
    EXPECT_EQ(1, Tabs().GetTabsNum());
    // -1 means that the window has no tab.
    EXPECT_EQ(-1, Tabs().GetTabFromHwnd(second->GetSafeHwnd()));
    // Further updates do not give the hidden window its tab back.
    Client().SendMessage(CZYSPMainClientAreaWnd::WM_UPDATE_TABS);
    EXPECT_EQ(1, Tabs().GetTabsNum());

    // The document was only hidden, not closed, so showing it and updating once more gives it a
    // tab again.
    second->ShowWindow(SW_SHOW);
    Client().SendMessage(CZYSPMainClientAreaWnd::WM_UPDATE_TABS);
    EXPECT_EQ(2, Tabs().GetTabsNum());
}

TEST_F(MDITabsTest, ClosingTheLastDocumentRemovesItsTabHidesTheStripAndLaysTheFrameOut)
{
    CTkAppChildFrame* only = NewDocument();
    ASSERT_TRUE(only);
    PumpPending();
    ASSERT_EQ(1, Tabs().GetTabsNum());
    ExpectClientAboveTheStrip();
    // The handle is kept as a plain value, because the child frame object must not be asked for it
    // once the window is gone.
    const HWND onlyWindow = only->GetSafeHwnd();
    // The frame's layout counter before the close. Only its growth is checked, as closing may lay
    // the frame out more than once.
    const int layouts = m_frame->m_layouts;

    only->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    // The close may finish after SendMessage returns, so messages are pumped until the window no
    // longer exists.
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(onlyWindow); }));
    EXPECT_EQ(0, Tabs().GetTabsNum());
    EXPECT_EQ(0, Tabs().GetTabsHeight());
    EXPECT_GT(m_frame->m_layouts, layouts);
    // The client has the whole room again.
    EXPECT_EQ(InParent(Tabs().GetSafeHwnd()), InParent(Client().GetSafeHwnd()));
}

TEST_F(MDITabsTest, SwitchedOffTheTabsGoAndTheClientTakesTheWholeRoom)
{
    CTkAppChildFrame* first = NewDocument();
    CTkAppChildFrame* second = NewDocument();
    ASSERT_TRUE(first && second);
    const CRect withTabs = InParent(Client().GetSafeHwnd());
    // The tab window's rectangle is the whole room that strip and client share, so it is what the
    // client must fill once the tabs are off.
    const CRect room = InParent(Tabs().GetSafeHwnd());
    m_frame->EnableMDITabs(FALSE);
    EXPECT_FALSE(m_frame->AreMDITabsEnabled());
    EXPECT_FALSE(Tabs().IsWindowVisible());
    EXPECT_EQ(0, Tabs().GetTabsNum());
    const CRect without = InParent(Client().GetSafeHwnd());
    EXPECT_EQ(room, without);
    // The strip was below the client, so the space gained shows at the client's bottom edge.
    EXPECT_GT(without.bottom, withTabs.bottom);
    // Updates while switched off add nothing.
    first->SetWindowText(L"Quiet");
    EXPECT_EQ(0, Tabs().GetTabsNum());

    m_frame->EnableMDITabs(TRUE);
    // Both documents were open before the tabs came back on, so switching on has to collect the
    // existing documents and not just wait for new ones.
    EXPECT_EQ(2, Tabs().GetTabsNum());
    EXPECT_EQ(second, m_frame->MDIGetActive()) << "switching on keeps the active document";
    EXPECT_EQ(Tabs().GetTabFromHwnd(second->GetSafeHwnd()), Tabs().GetActiveTab());
}

} // namespace
