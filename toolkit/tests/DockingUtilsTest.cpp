// Docking hit tests and utilities: the edge bands of both modes, rotating
// border values, the dock manager of a window, re-parenting bars, the
// frame-kind look-ups the bars forward through, and the decision whether a
// dragged bar changes between docked and floating.

#include "BarTestSupport.h"

#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPFrameKinds.h"
#include "toolkit/docking/ZYSPGlobalUtils.h"
#include "toolkit/frames/ZYSPFrameWnd.h"
#include "toolkit/frames/ZYSPOleIPFrameWnd.h"

#include "classlib/Dialog.h"
#include "classlib/PropertySheet.h"

#include <gtest/gtest.h>

namespace {

const CRect kBounds(100, 100, 300, 200);

// A docking pane with a caption, for the straddling top band.
class CCaptionPane : public CZYSPControlBar {
public:
    BOOL IsDockingPane() const override { return TRUE; }
    int GetCaptionHeight() const override { return 18; }
};

} // namespace

TEST(CheckAlignment, BandsOfBothModes)
{
    struct Case {
        CPoint point;
        BOOL outerEdge;
        DWORD enabled;
        BOOL expected;
        DWORD side;
    };
    const DWORD all = CBRS_ALIGN_ANY;
    const Case cases[] = {
        // 10 pixels above the top edge: the top band in both modes.
        {{150, 90}, TRUE, all, TRUE, CBRS_ALIGN_TOP},
        {{150, 90}, FALSE, all, TRUE, CBRS_ALIGN_TOP},
        // 10 pixels inside the top edge: only across the edge.
        {{150, 110}, TRUE, all, FALSE, 0},
        {{150, 110}, FALSE, all, TRUE, CBRS_ALIGN_TOP},
        // Bands end half-open: the outer top band stops at the edge.
        {{150, 100}, TRUE, all, FALSE, 0},
        {{150, 85}, TRUE, all, TRUE, CBRS_ALIGN_TOP},
        {{150, 84}, TRUE, all, FALSE, 0},
        // The other sides, outside and across.
        {{90, 150}, TRUE, all, TRUE, CBRS_ALIGN_LEFT},
        {{110, 150}, FALSE, all, TRUE, CBRS_ALIGN_LEFT},
        {{150, 210}, TRUE, all, TRUE, CBRS_ALIGN_BOTTOM},
        {{150, 190}, FALSE, all, TRUE, CBRS_ALIGN_BOTTOM},
        {{310, 150}, TRUE, all, TRUE, CBRS_ALIGN_RIGHT},
        {{290, 150}, FALSE, all, TRUE, CBRS_ALIGN_RIGHT},
        // The middle is no band.
        {{200, 150}, FALSE, all, FALSE, 0},
        // A corner point belongs to the first side tested: top, then left.
        {{95, 95}, TRUE, all, TRUE, CBRS_ALIGN_TOP},
        {{95, 95}, TRUE, CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT, TRUE, CBRS_ALIGN_LEFT},
        // Without TOP the top band goes on to the left, bottom and right tests.
        {{150, 90}, TRUE, CBRS_ALIGN_LEFT | CBRS_ALIGN_BOTTOM | CBRS_ALIGN_RIGHT, FALSE, 0},
        {{105, 105}, FALSE, CBRS_ALIGN_LEFT | CBRS_ALIGN_BOTTOM | CBRS_ALIGN_RIGHT, TRUE, CBRS_ALIGN_LEFT},
    };
    CZYSPGlobalUtils utils;
    for (const Case& c : cases) {
        DWORD side = 0;
        EXPECT_EQ(utils.CheckAlignment(c.point, nullptr, 15, c.outerEdge, side, c.enabled, &kBounds), c.expected)
            << c.point.x << "," << c.point.y << " outer " << c.outerEdge;
        if (c.expected)
            EXPECT_EQ(side, c.side) << c.point.x << "," << c.point.y << " outer " << c.outerEdge;
    }
    DWORD side = 0;
    EXPECT_FALSE(utils.CheckAlignment(CPoint(150, 90), nullptr, 15, TRUE, side));
}

TEST(CheckAlignment, StraddlingTopBandReachesOverAPanesCaption)
{
    CKeptFrame frame;
    ASSERT_TRUE(CreateFrame(frame));
    CCaptionPane pane;
    ASSERT_TRUE(CreateBar(pane, frame, 600, CBRS_LEFT, ZYSP_CBRS_FLOAT, {20, 20, 220, 220}));
    CRect window;
    pane.GetWindowRect(&window);
    CZYSPGlobalUtils utils;
    DWORD side = 0;
    // Caption 18 + sensitivity 15: 32 pixels in is top, 33 is not.
    EXPECT_TRUE(utils.CheckAlignment(CPoint(window.CenterPoint().x, window.top + 32), &pane, 15, FALSE, side));
    EXPECT_EQ(side, static_cast<DWORD>(CBRS_ALIGN_TOP));
    EXPECT_FALSE(utils.CheckAlignment(CPoint(window.CenterPoint().x, window.top + 33), &pane, 15, FALSE, side));

    // A plain bar's band is the sensitivity alone.
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, frame, 601, CBRS_TOP, ZYSP_CBRS_FLOAT, {250, 20, 450, 220}));
    bar.GetWindowRect(&window);
    EXPECT_TRUE(utils.CheckAlignment(CPoint(window.CenterPoint().x, window.top + 14), &bar, 15, FALSE, side));
    EXPECT_FALSE(utils.CheckAlignment(CPoint(window.CenterPoint().x, window.top + 15), &bar, 15, FALSE, side));
    frame.DestroyWindow();
}

TEST(FlipRect, RotatesBorderValues)
{
    struct Case {
        int angle;
        CRect expected;
    };
    const Case cases[] = {
        {90, CRect(1, 1, 0, 1)},
        {-90, CRect(0, 1, 1, 1)},
        {180, CRect(1, 1, 1, 0)},
        {0, CRect(1, 0, 1, 1)},
        {45, CRect(1, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        CRect borders(1, 0, 1, 1);
        CZYSPGlobalUtils::FlipRect(borders, c.angle);
        EXPECT_EQ(borders, c.expected) << c.angle;
    }
    CRect distinct(1, 2, 3, 4);
    CZYSPGlobalUtils::FlipRect(distinct, 90);
    EXPECT_EQ(distinct, CRect(4, 1, 2, 3));
    distinct = CRect(1, 2, 3, 4);
    CZYSPGlobalUtils::FlipRect(distinct, -90);
    EXPECT_EQ(distinct, CRect(2, 3, 4, 1));
}

TEST(GetDockManager, FramesDialogsAndOtherWindows)
{
    CZYSPGlobalUtils utils;
    EXPECT_EQ(utils.GetDockManager(nullptr), nullptr);

    CTestDockFrame toolkitFrame;
    EXPECT_EQ(utils.GetDockManager(&toolkitFrame), &toolkitFrame.m_dockManager);
    EXPECT_TRUE(ZYSPIsToolkitFrame(&toolkitFrame));

    CKeptFrame plainFrame;
    EXPECT_EQ(utils.GetDockManager(&plainFrame), nullptr);
    EXPECT_FALSE(ZYSPIsToolkitFrame(&plainFrame));
    EXPECT_FALSE(utils.m_bDialogApp);

    CDialog dialog;
    EXPECT_EQ(utils.GetDockManager(&dialog), nullptr);
    EXPECT_TRUE(utils.m_bDialogApp);

    CZYSPGlobalUtils sheetUtils;
    CPropertySheet sheet;
    EXPECT_EQ(sheetUtils.GetDockManager(&sheet), nullptr);
    EXPECT_TRUE(sheetUtils.m_bDialogApp);
}

TEST(GetDockManager, SdiAndInPlaceFramesAndTheContainerWrapper)
{
    CZYSPGlobalUtils utils;
    CZYSPFrameWnd sdi;
    EXPECT_EQ(utils.GetDockManager(&sdi), &sdi.GetDockManager());
    CZYSPOleIPFrameWnd inPlace;
    EXPECT_EQ(utils.GetDockManager(&inPlace), &inPlace.GetDockManager());
    // The in-place frames bind their dock manager at construction.
    EXPECT_EQ(inPlace.GetDockManager().GetDockSiteFrameWnd(), &inPlace);
    CZYSPOleDocIPFrameWnd docInPlace;
    EXPECT_EQ(utils.GetDockManager(&docInPlace), &docInPlace.GetDockManager());
    CZYSPOleCntrFrameWnd wrapper(&inPlace);
    EXPECT_EQ(utils.GetDockManager(&wrapper), &wrapper.GetDockManager());
    for (CWnd* frame : std::initializer_list<CWnd*>{&sdi, &inPlace, &docInPlace, &wrapper})
        EXPECT_TRUE(ZYSPIsToolkitFrame(frame));
    EXPECT_FALSE(utils.m_bDialogApp);
    // The plain class-library wrapper is no toolkit frame.
    COleCntrFrameWnd plainWrapper(&inPlace);
    EXPECT_EQ(utils.GetDockManager(&plainWrapper), nullptr);
}

TEST(FrameKinds, KindsAreTestedByRankAndLeaveWithTheirRegistration)
{
    // A derived frame kind of a later rank is found only while registered,
    // and the base kind answers for it first.
    class CDerivedDockFrame : public CTestDockFrame {
    public:
        CZYSPDockManager m_ownManager;
    };
    CDerivedDockFrame frame;
    EXPECT_EQ(ZYSPFindFrameDockManager(&frame), &frame.m_dockManager);
    EXPECT_EQ(ZYSPFindFrameDockManager(&frame, ZYSPFrameRank::mdiFrame), nullptr);
    EXPECT_TRUE(ZYSPAdjustFrameDockingLayout(&frame, nullptr));
    EXPECT_EQ(frame.m_layoutCount, 1);
    EXPECT_FALSE(ZYSPAdjustFrameDockingLayout(nullptr, nullptr));
}

TEST(CanAttachToMultiFrame, ByFloatMultiStyle)
{
    CKeptFrame frame;
    ASSERT_TRUE(CreateFrame(frame));
    CZYSPControlBar multi;
    ASSERT_TRUE(CreateBar(multi, frame, 700, CBRS_TOP | CBRS_FLOAT_MULTI));
    CZYSPControlBar single;
    ASSERT_TRUE(CreateBar(single, frame, 701, CBRS_TOP));
    CZYSPGlobalUtils utils;
    EXPECT_TRUE(utils.CanAttachToMultiFrame(&multi));
    EXPECT_FALSE(utils.CanAttachToMultiFrame(&single));
    EXPECT_FALSE(utils.CanAttachToMultiFrame(&frame));
    EXPECT_FALSE(utils.CanAttachToMultiFrame(nullptr));
    frame.DestroyWindow();
}

TEST(SetNewParent, ParksBarsOutsideTheNewParent)
{
    CKeptFrame oldFrame, newFrame;
    ASSERT_TRUE(CreateFrame(oldFrame));
    ASSERT_TRUE(CreateFrame(newFrame));
    CZYSPControlBar shown, hidden;
    ASSERT_TRUE(CreateBar(shown, oldFrame, 800, CBRS_TOP, ZYSP_CBRS_FLOAT, {10, 10, 110, 40}));
    ASSERT_TRUE(CreateBar(hidden, oldFrame, 801, CBRS_TOP, ZYSP_CBRS_FLOAT, {10, 50, 60, 70}));
    hidden.ShowWindow(SW_HIDE);
    CObList bars;
    bars.AddTail(&shown);
    bars.AddTail(&hidden);

    CZYSPGlobalUtils utils;
    utils.SetNewParent(bars, &newFrame, TRUE);
    EXPECT_EQ(::GetParent(shown.m_hWnd), newFrame.m_hWnd);
    EXPECT_EQ(::GetParent(hidden.m_hWnd), oldFrame.m_hWnd);
    CRect rect;
    shown.GetWindowRect(&rect);
    newFrame.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(-100, -30, 0, 0));
    EXPECT_TRUE(shown.GetStyle() & WS_VISIBLE);

    utils.SetNewParent(bars, &newFrame, FALSE);
    EXPECT_EQ(::GetParent(hidden.m_hWnd), newFrame.m_hWnd);
    oldFrame.DestroyWindow();
    newFrame.DestroyWindow();
}

TEST(DockStateChange, DockedBarStaysWhileItOverlapsByATenth)
{
    const CRect dockBar(0, 0, 600, 30);
    struct Case {
        CRect desired;
        CPoint cursor;
        BOOL stays;
    };
    const Case cases[] = {
        {CRect(10, 0, 110, 26), CPoint(50, 10), TRUE},      // cursor in the dock bar
        {CRect(10, 20, 110, 46), CPoint(50, 40), TRUE},     // overlaps along the whole length
        {CRect(10, 30, 110, 56), CPoint(50, 40), FALSE},    // below: no overlap
        {CRect(590, 5, 690, 31), CPoint(650, 20), TRUE},    // 10 of 100 along the bar
        {CRect(591, 5, 691, 31), CPoint(650, 20), FALSE},   // 9 of 100
        {CRect(-200, 40, -100, 66), CPoint(-150, 50), FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZYSPDockedBarStays(c.desired, dockBar, TRUE, c.cursor), c.stays)
            << c.desired.left << "," << c.desired.top;
    // A vertical dock bar measures along its height.
    const CRect side(0, 0, 30, 400);
    EXPECT_TRUE(ZYSPDockedBarStays(CRect(25, 390, 51, 490), side, FALSE, CPoint(40, 450)));
    EXPECT_FALSE(ZYSPDockedBarStays(CRect(25, 391, 51, 491), side, FALSE, CPoint(40, 450)));
}

TEST(DockStateChange, FloatingBarDocksByShareAndDistance)
{
    const CRect dockBar(100, 100, 500, 130);
    struct Case {
        CRect bar;
        CPoint cursor;
        int sensitivity;
        BOOL docks;
    };
    const Case cases[] = {
        // In the dock bar: at once.
        {CRect(0, 0, 100, 20), CPoint(200, 110), 15, TRUE},
        // Left: share (bar right - x) / width, distance left - x.
        {CRect(50, 105, 150, 125), CPoint(90, 110), 20, TRUE},     // 60% of 20 = 12 >= 10
        {CRect(50, 105, 150, 125), CPoint(90, 110), 15, FALSE},    // 9 < 10
        // Right: (x - bar left) / width, x - dock bar right.
        {CRect(480, 105, 580, 125), CPoint(505, 110), 20, TRUE},   // 25% of 20 = 5 >= 5
        {CRect(480, 105, 580, 125), CPoint(506, 110), 20, FALSE},  // 26% of 20 = 5.2 < 6
        // Above: (bar bottom - y) / height, top - y.
        {CRect(200, 80, 300, 120), CPoint(250, 95), 10, TRUE},     // 62% of 10 = 6.2 >= 5
        {CRect(200, 80, 300, 120), CPoint(250, 90), 10, FALSE},    // 75% of 10 = 7.5 < 10
        // Below: (y - bar top) / height, y - bottom.
        {CRect(200, 120, 300, 160), CPoint(250, 134), 15, TRUE},   // 35% of 15 = 5.25 >= 4
        {CRect(200, 120, 300, 160), CPoint(250, 150), 15, FALSE},  // 75% of 15 = 11.25 < 20
        // Left is tested before above.
        {CRect(50, 50, 150, 150), CPoint(95, 95), 15, TRUE},       // 55% of 15 = 8.25 >= 5
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZYSPFloatingBarDocks(c.bar, dockBar, c.cursor, c.sensitivity), c.docks)
            << c.cursor.x << "," << c.cursor.y << " sensitivity " << c.sensitivity;
}

TEST(DockStateChange, FindsTheDockBarUnderTheCursorThroughTheFrame)
{
    CTestDockFrame frame;
    ASSERT_TRUE(CreateFrame(frame));
    frame.m_dockManager.Create(&frame);
    CZYSPDockBar dockBar;
    ASSERT_TRUE(dockBar.CreateEx(0, TestWndClass(), L"", WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 500, 30),
                                 &frame, AFX_IDW_DOCKBAR_TOP));
    ASSERT_TRUE(dockBar.AddToDockManager(&dockBar));
    EXPECT_FALSE(dockBar.AddToDockManager(&dockBar));

    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, frame, 900, CBRS_TOP, ZYSP_CBRS_FLOAT, {100, 100, 200, 126}));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    EXPECT_EQ(bar.GetDockSiteDockManager(), &frame.m_dockManager);
    ASSERT_TRUE(bar.AddToDockManager(&bar));
    EXPECT_EQ(frame.m_dockManager.FindBarByID(900, TRUE), &bar);
    EXPECT_EQ(frame.m_dockManager.FindBarByID(AFX_IDW_DOCKBAR_TOP, TRUE), &dockBar);
    EXPECT_EQ(frame.m_dockManager.FindBarByID(12345, TRUE), nullptr);

    CRect dockRect;
    dockBar.GetWindowRect(&dockRect);
    EXPECT_EQ(bar.ControlBarFromPoint(dockRect.CenterPoint(), 15, true, RUNTIME_CLASS(CZYSPDockBar)), &dockBar);
    EXPECT_EQ(bar.ControlBarFromPoint(CPoint(dockRect.left + 10, dockRect.bottom + 5), 15, true,
                                      RUNTIME_CLASS(CZYSPDockBar)),
              nullptr);
    EXPECT_EQ(bar.ControlBarFromPoint(CPoint(dockRect.left + 10, dockRect.bottom + 5), 15, false,
                                      RUNTIME_CLASS(CZYSPDockBar)),
              &dockBar);

    // The cursor over the dock bar: a floating bar that may dock there docks.
    ASSERT_TRUE(::SetCursorPos(dockRect.left + 250, dockRect.top + 10));
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ASSERT_TRUE(dockRect.PtInRect(cursor));
    CZYSPDockBar* target = nullptr;
    EXPECT_TRUE(bar.CheckDockStateChange(15, target));
    EXPECT_EQ(target, &dockBar);
    bar.EnableDocking(CBRS_ALIGN_LEFT);
    EXPECT_FALSE(bar.CheckDockStateChange(15, target));
    EXPECT_EQ(target, &dockBar);

    // Showing the bar again asks its frame for a new docking layout.
    const int layouts = frame.m_layoutCount;
    bar.ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(frame.m_layoutCount, layouts + 1);
    bar.ShowControlBar(TRUE, TRUE, FALSE);
    EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(frame.m_layoutCount, layouts + 1);
    frame.DestroyWindow();
}

namespace {

// A toolkit frame with a top dock bar in its dock manager.
class DockedFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateFrame(m_frame));
        m_frame.m_dockManager.Create(&m_frame);
        ASSERT_TRUE(m_dockBar.CreateEx(0, TestWndClass(), L"", WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                                       CRect(0, 0, 500, 30), &m_frame, AFX_IDW_DOCKBAR_TOP));
        ASSERT_TRUE(m_dockBar.AddToDockManager(&m_dockBar));
    }
    void TearDown() override { m_frame.DestroyWindow(); }

    CTestDockFrame m_frame;
    CZYSPDockBar m_dockBar;
};

} // namespace

TEST_F(DockedFrameTest, DockingAttachesTheBarToTheDockBar)
{
    // Docked bars take the size of their fixed layout.
    CRecordingBar bar;
    bar.m_fixedSize = CSize(100, 26);
    ASSERT_TRUE(CreateBar(bar, m_frame, 910, CBRS_ALIGN_LEFT | CBRS_FLOATING, ZYSP_CBRS_FLOAT, {50, 100, 150, 126}));

    // Not enabled for the top side: refused, nothing changes.
    bar.EnableDocking(CBRS_ALIGN_LEFT);
    EXPECT_FALSE(bar.DockToDockBar(&m_dockBar, nullptr, 1));
    EXPECT_EQ(::GetParent(bar.m_hWnd), m_frame.m_hWnd);
    EXPECT_EQ(bar.GetParentDockBar(), nullptr);
    // Double-click docking without a recent dock bar is refused too.
    EXPECT_FALSE(bar.DockToDockBar(nullptr, nullptr, 2));

    bar.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(bar.DockByMouse(&m_dockBar));
    EXPECT_EQ(::GetParent(bar.m_hWnd), m_dockBar.m_hWnd);
    EXPECT_EQ(bar.GetParentDockBar(), &m_dockBar);
    EXPECT_EQ(bar.GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_TOP));
    EXPECT_FALSE(bar.GetBarStyle() & CBRS_FLOATING);
    EXPECT_EQ(bar.GetBarStyle() & CBRS_BORDER_ANY, static_cast<DWORD>(CBRS_BORDER_ANY));
    EXPECT_TRUE(bar.IsDocked());

    // The recent place is the dock bar and the rectangle in its client area.
    bar.SetWindowPos(nullptr, 40, 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER, nullptr);
    bar.StoreRecentDockInfo();
    EXPECT_EQ(bar.GetRecentDockInfo().m_pRecentDockBar, &m_dockBar);
    EXPECT_EQ(bar.GetRecentDockInfo().GetRecentDockedRect(), CRect(40, 2, 140, 28));

    // Leaving the dock bar forgets it; docking by the recent place comes back.
    bar.ChangeParent(&m_frame, 1);
    EXPECT_EQ(bar.GetParentDockBar(), nullptr);
    EXPECT_EQ(::GetParent(bar.m_hWnd), m_frame.m_hWnd);
    ASSERT_TRUE(bar.DockToDockBar(nullptr, nullptr, 2));
    EXPECT_EQ(bar.GetParentDockBar(), &m_dockBar);
}

TEST_F(DockedFrameTest, ForwardingReachesTheFramesDockManager)
{
    CZYSPControlBar first, second;
    ASSERT_TRUE(CreateBar(first, m_frame, 920));
    ASSERT_TRUE(CreateBar(second, m_frame, 921));
    ASSERT_TRUE(first.AddToDockManager(&first, FALSE));
    const CObList& bars = m_frame.m_dockManager.GetBars();
    EXPECT_EQ(bars.GetHead(), &first);
    EXPECT_TRUE(first.InsertControlBar(&second, &m_dockBar, TRUE));
    EXPECT_FALSE(first.InsertControlBar(&second, &m_dockBar, TRUE));
    EXPECT_EQ(bars.GetTail(), &second);

    const int layouts = m_frame.m_layoutCount;
    EXPECT_TRUE(first.RemoveFromDockManager(&second, FALSE, TRUE));
    EXPECT_EQ(m_frame.m_layoutCount, layouts + 1);
    EXPECT_TRUE(::IsWindow(second.m_hWnd));
    EXPECT_FALSE(first.RemoveFromDockManager(&second, FALSE, TRUE));
    EXPECT_EQ(bars.GetCount(), 2);

    // Near the docking sides only, outside the outer edges first.
    m_frame.m_dockManager.SetDockingSides(CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT);
    m_frame.m_dockManager.SetLayoutBounds(CRect(0, 30, 500, 300), CRect(40, 60, 460, 280));
    CPoint origin(0, 0);
    m_frame.ClientToScreen(&origin);
    struct Case {
        CPoint point;   // frame client coordinates
        BOOL isNear;
        DWORD side;
        BOOL outer;
    };
    const Case cases[] = {
        {{200, 20}, TRUE, CBRS_ALIGN_TOP, TRUE},
        {{200, 65}, TRUE, CBRS_ALIGN_TOP, FALSE},
        {{45, 150}, TRUE, CBRS_ALIGN_LEFT, FALSE},
        {{455, 150}, FALSE, 0, FALSE},   // right: no dock bar there
        {{250, 150}, FALSE, 0, FALSE},
    };
    for (const Case& c : cases) {
        DWORD side = 0;
        BOOL outer = FALSE;
        EXPECT_EQ(first.IsPointNearDockSite(c.point + origin, side, outer), c.isNear) << c.point.x << "," << c.point.y;
        if (c.isNear) {
            EXPECT_EQ(side, c.side) << c.point.x << "," << c.point.y;
            EXPECT_EQ(outer, c.outer) << c.point.x << "," << c.point.y;
        }
    }
}

TEST(DialogBars, ABarInADialogFindsNoFrameAndForwardsNothing)
{
    CZYSPGlobalUtils& utils = zyspGlobalUtils;
    const BOOL before = utils.m_bDialogApp;
    utils.m_bDialogApp = FALSE;
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateEx(0, TestWndClass(), L"dialog", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, dialog, 950));
    EXPECT_EQ(bar.GetDockSiteFrame(), nullptr);
    const BOOL flagged = utils.m_bDialogApp;

    // Every forwarding answers its neutral value.
    EXPECT_EQ(bar.GetDockSiteDockManager(), nullptr);
    EXPECT_FALSE(bar.AddToDockManager(&bar));
    EXPECT_FALSE(bar.InsertControlBar(&bar, &bar));
    EXPECT_FALSE(bar.RemoveFromDockManager(&bar));
    EXPECT_EQ(bar.ControlBarFromPoint(CPoint(0, 0), 15, false, nullptr), nullptr);
    DWORD side = 0;
    BOOL outer = FALSE;
    EXPECT_TRUE(bar.IsPointNearDockSite(CPoint(0, 0), side, outer));
    utils.m_bDialogApp = before;
    dialog.DestroyWindow();
    EXPECT_TRUE(flagged);
}
