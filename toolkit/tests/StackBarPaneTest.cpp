// A stack page on a real window: its column of stack buttons, the scroll
// buttons that show only when the column can move that way, scrolling by the
// user's press on an arrow or a stack button dragged over it, scrolling back
// when the page grows, the buttons a page takes, the stack button's
// measuring, and the page's own background.

#include "MemoryCanvas.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/controls/ZYSPStackBarPane.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include "classlib/OleDataObject.h"
#include "classlib/OleDataSource.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr UINT kPageId = 61440;
constexpr int kCellHeight = 32;
constexpr int kButtonHeight = kCellHeight + 10;   // no labels shown

class StackBarPaneTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        ToolkitAppTest::SetUp();
        m_savedMin = CZYSPStackBarPane::s_sizeMinButton;
        CZYSPStackBarPane::s_sizeMinButton = CSize(40, kCellHeight);
        ASSERT_TRUE(CreateTopLevel(m_host, WS_POPUP | WS_VISIBLE, 240, 480));
        m_host.SetWindowPos(nullptr, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(m_page.Create(&m_host, WS_CHILD | WS_VISIBLE | CBRS_TOP, kPageId, 0));
        for (const wchar_t* label : {L"Inbox", L"Calendar", L"Contacts", L"Tasks"})
            m_page.InsertButton(new CZYSPStackButton(++m_nextId, -1, label));   // the page owns it
        SizePage(400);
    }
    void TearDown() override
    {
        if (m_page.GetSafeHwnd())
            m_page.DestroyWindow();
        if (m_host.GetSafeHwnd())
            m_host.DestroyWindow();
        CZYSPStackBarPane::s_sizeMinButton = m_savedMin;
        ToolkitAppTest::TearDown();
    }
    void SizePage(int height)
    {
        m_page.SetWindowPos(nullptr, 0, 0, 200, height, SWP_NOZORDER | SWP_NOACTIVATE);
        PumpPending();
    }
    bool Shown(CZYSPButton& button) { return (button.GetStyle() & WS_VISIBLE) != 0; }
    CRect ButtonRect(int index) { return m_page.GetButton(index)->Rect(); }

    CWnd m_host;
    CZYSPStackBarPane m_page;
    UINT m_nextId = 100;
    CSize m_savedMin;
};

TEST_F(StackBarPaneTest, ButtonsFormACentredColumnAndFittingOnesNeedNoScrollButton)
{
    CRect client;
    m_page.GetClientRect(&client);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CRect rect = ButtonRect(i);
        EXPECT_EQ(rect.top, i * kButtonHeight);
        EXPECT_EQ(rect.Height(), kButtonHeight);
        EXPECT_GE(rect.Width(), 40);
        // Centred in the client width less one.
        EXPECT_EQ(rect.left, (client.Width() - 1 - rect.Width()) / 2);
    }
    EXPECT_FALSE(m_page.CanScrollDown());
    EXPECT_FALSE(Shown(m_page.GetScrollUpButton()));
    EXPECT_FALSE(Shown(m_page.GetScrollDownButton()));
}

TEST_F(StackBarPaneTest, AShortPageShowsTheDownButtonAndOneScrollTheUpButton)
{
    SizePage(100);
    EXPECT_TRUE(m_page.CanScrollDown());
    EXPECT_TRUE(Shown(m_page.GetScrollDownButton()));
    EXPECT_FALSE(Shown(m_page.GetScrollUpButton()));
    // The down arrow sits at the bottom right, 5 pixels in.
    CRect client, arrow;
    m_page.GetClientRect(&client);
    m_page.GetScrollDownButton().GetWindowRect(&arrow);
    m_page.ScreenToClient(&arrow);
    EXPECT_EQ(arrow.right, client.right - 5);
    EXPECT_EQ(arrow.bottom, client.bottom - 5);

    m_page.ScrollDown();
    EXPECT_EQ(m_page.GetFirstVisibleButton(), 1);
    EXPECT_EQ(m_page.GetScrollOffset(), kButtonHeight);
    EXPECT_EQ(ButtonRect(0).top, -kButtonHeight);
    EXPECT_EQ(ButtonRect(1).top, 0);
    EXPECT_TRUE(Shown(m_page.GetScrollUpButton()));

    // The column scrolls no further than its last button.
    m_page.ScrollDown();
    m_page.ScrollDown();
    const int last = m_page.GetFirstVisibleButton();
    m_page.ScrollDown();
    EXPECT_EQ(m_page.GetFirstVisibleButton(), last);
    EXPECT_LE(last, 3);

    m_page.ScrollUp();
    EXPECT_EQ(m_page.GetFirstVisibleButton(), last - 1);
}

TEST_F(StackBarPaneTest, PressingTheDownArrowScrollsOnce)
{
    SizePage(100);
    CZYSPButton& down = m_page.GetScrollDownButton();
    ASSERT_TRUE(Shown(down));
    const bool pressed = InForeground(m_host.GetSafeHwnd(), [&] {
        // The cursor on the arrow, one press.
        CRect arrow;
        down.GetWindowRect(&arrow);
        const CPoint centre = arrow.CenterPoint();
        ::SetCursorPos(centre.x, centre.y);
        if (!PumpUntil([&] { return CursorAt(centre); }))
            return false;
        CPoint local = centre;
        down.ScreenToClient(&local);
        MSG message{down.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.x, local.y), 0, centre};
        // The message loop offers the press to the page's filter first.
        const BOOL taken = m_page.PreTranslateMessage(&message);
        MSG release{down.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y), 0, centre};
        m_page.PreTranslateMessage(&release);
        return taken && m_page.GetFirstVisibleButton() == 1;
    });
    EXPECT_TRUE(pressed);
    EXPECT_EQ(m_page.GetScrollOffset(), kButtonHeight);
}

TEST_F(StackBarPaneTest, GrowingAScrolledPageScrollsBackToTheTop)
{
    SizePage(100);
    m_page.ScrollDown();
    m_page.ScrollDown();
    ASSERT_EQ(m_page.GetFirstVisibleButton(), 2);
    SizePage(400);
    EXPECT_EQ(m_page.GetFirstVisibleButton(), 0);
    EXPECT_EQ(m_page.GetScrollOffset(), 0);
    EXPECT_EQ(ButtonRect(0).top, 0);
    EXPECT_FALSE(Shown(m_page.GetScrollUpButton()));
    EXPECT_FALSE(Shown(m_page.GetScrollDownButton()));

    // Removing the buttons resets the column too.
    SizePage(100);
    m_page.ScrollDown();
    m_page.RemoveAllButtons();
    EXPECT_EQ(m_page.GetFirstVisibleButton(), 0);
    EXPECT_EQ(m_page.GetScrollOffset(), 0);
    EXPECT_FALSE(Shown(m_page.GetScrollDownButton()));
}

TEST_F(StackBarPaneTest, OnlyAStackPageTakesAStackButton)
{
    CZYSPStackButton stack(7, -1, L"Seven");
    CZYSPToolBar plain;
    EXPECT_TRUE(stack.CanBeDropped(&m_page));
    EXPECT_FALSE(stack.CanBeDropped(&plain));
    EXPECT_FALSE(stack.CanBeDropped(nullptr));
    // The button knows its page once it is on it.
    EXPECT_EQ(static_cast<CZYSPStackButton*>(m_page.GetButton(0))->GetPage(), &m_page);
}

TEST_F(StackBarPaneTest, APlainButtonIsRefusedAndAStackButtonOverTheDownArrowScrolls)
{
    struct Carried {
        std::unique_ptr<CZYSPToolbarButton> button;
        COleDataSource source;
        COleDataObject data;
    };
    auto carry = [](CZYSPToolbarButton* button) {
        auto carried = std::make_unique<Carried>();
        carried->button.reset(button);
        EXPECT_TRUE(carried->button->PutOnDataSource(&carried->source));
        carried->data.Attach(static_cast<IDataObject*>(carried->source.GetInterface(&IID_IDataObject)), FALSE);
        return carried;
    };
    const auto plain = carry(new CZYSPToolbarButton(501, -1, L"Plain"));
    const auto stack = carry(new CZYSPStackButton(502, -1, L"Stacked"));

    EXPECT_EQ(m_page.CreateDroppedButton(&plain->data), nullptr);
    std::unique_ptr<CZYSPToolbarButton> dropped(m_page.CreateDroppedButton(&stack->data));
    ASSERT_NE(dropped, nullptr);
    EXPECT_TRUE(dropped->IsKindOf(RUNTIME_CLASS(CZYSPStackButton)));
    EXPECT_STREQ(dropped->m_strText.GetString(), L"Stacked");

    SizePage(100);
    ASSERT_TRUE(Shown(m_page.GetScrollDownButton()));
    CRect arrow;
    m_page.GetScrollDownButton().GetWindowRect(&arrow);
    m_page.ScreenToClient(&arrow);
    EXPECT_EQ(m_page.OnDragOver(&stack->data, 0, arrow.CenterPoint()), DROPEFFECT_NONE);
    EXPECT_EQ(m_page.GetFirstVisibleButton(), 1);
    EXPECT_EQ(m_page.GetScrollOffset(), kButtonHeight);
    // The plain button over the arrow does not scroll.
    m_page.OnDragOver(&plain->data, 0, arrow.CenterPoint());
    EXPECT_EQ(m_page.GetFirstVisibleButton(), 1);
    // Over the up arrow the stack button scrolls back.
    ASSERT_TRUE(Shown(m_page.GetScrollUpButton()));
    m_page.GetScrollUpButton().GetWindowRect(&arrow);
    m_page.ScreenToClient(&arrow);
    EXPECT_EQ(m_page.OnDragOver(&stack->data, 0, arrow.CenterPoint()), DROPEFFECT_NONE);
    EXPECT_EQ(m_page.GetFirstVisibleButton(), 0);
}

TEST_F(StackBarPaneTest, LabelsAddTheirWrappedHeightUnderTheCell)
{
    m_page.SetShowTextLabels(TRUE);
    SizePage(400);
    CClientDC dc(&m_page);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), zyspGlobalData.regularFont.GetSafeHandle());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc.GetSafeHdc(), &metrics);
    ::SelectObject(dc.GetSafeHdc(), old);
    // One line of label under the cell.
    EXPECT_EQ(ButtonRect(0).Height(), kCellHeight + metrics.tmHeight + 10);
    auto* first = static_cast<CZYSPStackButton*>(m_page.GetButton(0));
    // What is left for the text is never wider than the cell: centred.
    EXPECT_TRUE(first->IsLabelCentred());

    // A narrow cell wraps the label onto more lines.
    CZYSPStackButton long_(9, -1, L"A label that takes several lines");
    long_.m_bText = TRUE;
    ::SelectObject(dc.GetSafeHdc(), zyspGlobalData.regularFont.GetSafeHandle());
    const CSize narrow = long_.OnCalculateSize(&dc, CSize(60, kCellHeight), FALSE);
    EXPECT_GT(narrow.cy, kCellHeight + metrics.tmHeight + 10);
    long_.m_bText = FALSE;
    EXPECT_EQ(long_.OnCalculateSize(&dc, CSize(60, kCellHeight), FALSE).cy, kCellHeight + 10);
    ::SelectObject(dc.GetSafeHdc(), old);
}

TEST_F(StackBarPaneTest, ThePageFillsItsBackgroundWithItsOwnColour)
{
    // The base look leaves a page's background to the page.
    CZYSPVisualManager::SetDefaultManager(nullptr);
    m_page.m_clrBack = RGB(12, 34, 56);
    CRect client;
    m_page.GetClientRect(&client);
    MemoryCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    m_page.DoPaint(&canvas.Dc());
    // Below the column nothing but the page colour.
    EXPECT_EQ(canvas.Get(2, client.Height() - 2), RGB(12, 34, 56));
    EXPECT_EQ(canvas.Get(client.Width() - 2, 4 * kButtonHeight + 4), RGB(12, 34, 56));
    EXPECT_FALSE(m_page.HasBackImage());
}

} // namespace
