// The property-sheet control inside a dialog: its tab control and pages fill
// it after a resize and after another tab is chosen, and it goes with its
// window.

#include "BarTestResource.h"

#include "toolkit/docking/ZYSPPropertySheetCtrl.h"

#include "classlib/CommonControls.h"
#include "classlib/Dialog.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CCountedSheetCtrl : public CPropertySheetCtrl {
public:
    explicit CCountedSheetCtrl(bool* deleted) : m_deleted(deleted) {}
    ~CCountedSheetCtrl() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

// Rectangles in the sheet's client coordinates.
CRect PlaceInSheet(HWND window, HWND sheet)
{
    CRect rect;
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class PropertySheetCtrlTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Create(IDD_TEST_SHEET_HOST));
        m_sheet = new CCountedSheetCtrl(&m_deleted);
        m_sheet->AddPage(&m_first);
        m_sheet->AddPage(&m_second);
        ASSERT_TRUE(m_sheet->Create(&m_host, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0));
    }
    void TearDown() override
    {
        if (m_host.m_hWnd)
            m_host.DestroyWindow();
    }

    // The tab control covers the client area; each page that has a window
    // is 3 edges narrower than the client area and reaches to one edge
    // above its bottom.
    void ExpectFilled(const char* when)
    {
        CRect client;
        m_sheet->GetClientRect(&client);
        CTabCtrl* tab = m_sheet->GetTabControl();
        ASSERT_NE(nullptr, tab) << when;
        EXPECT_EQ(client, PlaceInSheet(tab->m_hWnd, m_sheet->m_hWnd)) << when;
        int pagesWithWindows = 0;
        for (CPropertyPage* page : {&m_first, &m_second}) {
            if (!page->m_hWnd)
                continue;
            ++pagesWithWindows;
            const CRect place = PlaceInSheet(page->m_hWnd, m_sheet->m_hWnd);
            EXPECT_EQ(client.Width() - 3 * GetSystemMetrics(SM_CXEDGE), place.Width()) << when;
            EXPECT_EQ(client.bottom - GetSystemMetrics(SM_CYEDGE), place.bottom) << when;
            EXPECT_GT(place.top, 0) << when << ": below the tabs";
            EXPECT_GE(place.left, 0) << when;
        }
        EXPECT_GT(pagesWithWindows, 0) << when;
    }

    void ClickTab(int index)
    {
        CTabCtrl* tab = m_sheet->GetTabControl();
        RECT item = {};
        ASSERT_TRUE(tab->GetItemRect(index, &item));
        const LPARAM point = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        tab->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
        tab->SendMessage(WM_LBUTTONUP, 0, point);
    }

    CDialog m_host;
    CPropertyPage m_first{IDD_TEST_SHEET_PAGE1};
    CPropertyPage m_second{IDD_TEST_SHEET_PAGE2};
    CCountedSheetCtrl* m_sheet = nullptr;   // deletes itself with its window
    bool m_deleted = false;
};

} // namespace

TEST_F(PropertySheetCtrlTest, IsAControlOfItsDialogThatNavigationEnters)
{
    EXPECT_EQ(m_host.m_hWnd, ::GetParent(m_sheet->m_hWnd));
    EXPECT_TRUE(m_sheet->GetStyle() & WS_CHILD);
    EXPECT_TRUE(m_sheet->GetExStyle() & WS_EX_CONTROLPARENT);
    ExpectFilled("after creation");
}

TEST_F(PropertySheetCtrlTest, PagesFillTheControlWhenResizedAndSwitched)
{
    m_sheet->SetWindowPos(nullptr, 8, 8, 320, 220, SWP_NOZORDER | SWP_NOACTIVATE);
    ExpectFilled("resized larger");
    EXPECT_EQ(nullptr, m_second.m_hWnd);

    // The second page is made when its tab is first chosen.
    ClickTab(1);
    EXPECT_EQ(1, m_sheet->GetActiveIndex());
    ASSERT_NE(nullptr, m_second.m_hWnd);
    ExpectFilled("second page chosen");

    // A resize keeps every page's top-left corner.
    const CPoint firstCorner = PlaceInSheet(m_first.m_hWnd, m_sheet->m_hWnd).TopLeft();
    const CPoint secondCorner = PlaceInSheet(m_second.m_hWnd, m_sheet->m_hWnd).TopLeft();
    m_sheet->SetWindowPos(nullptr, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ExpectFilled("resized smaller");
    EXPECT_EQ(firstCorner, PlaceInSheet(m_first.m_hWnd, m_sheet->m_hWnd).TopLeft());
    EXPECT_EQ(secondCorner, PlaceInSheet(m_second.m_hWnd, m_sheet->m_hWnd).TopLeft());

    ClickTab(0);
    EXPECT_EQ(0, m_sheet->GetActiveIndex());
    ExpectFilled("first page again");
}

TEST_F(PropertySheetCtrlTest, GoesWithItsWindow)
{
    EXPECT_FALSE(m_deleted);
    m_host.DestroyWindow();
    EXPECT_TRUE(m_deleted);
}
