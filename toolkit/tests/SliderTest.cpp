// Docking panes of one frame side in a container tree, in the toolkit test
// application's main frame: splits made by inserting a pane, the layout of a
// node as it grows, shrinks and gets a part back, removing panes and
// releasing emptied nodes, dragging sliders with the mouse within their
// limits, the visibility and end of a default slider, the docking targets in
// the tree, and the stored record of a slider with its tree.

#include "BarTestSupport.h"
#include "ToolkitAppFixture.h"

#include "toolkit/docking/ZYSPBarContainer.h"
#include "toolkit/docking/ZYSPBarContainerManager.h"
#include "toolkit/docking/ZYSPDockingControlBar.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPGlobalUtils.h"
#include "toolkit/docking/ZYSPSlider.h"

#include "classlib/AfxRes.h"
#include "classlib/Archive.h"
#include "classlib/MemFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Drives the tree of docked panes behind one default slider in a real main frame and checks it by
// window rectangles. DockFirst sets up a default slider with a first pane, and Insert splits a
// pane's place, which adds a node with an inner slider to the slider's container manager. From
// there the tests resize nodes, remove and restore panes, send mouse messages, ask for docking
// targets and serialize the tree. The dock manager keeps its own bar list beside the tree, so the
// helpers update both. CTestPane is a pane whose minimum size a test can set.
class CTestPane : public CZYSPDockingControlBar {
public:
    // The drag limits depend on this size, so the drag test gives its two panes different widths.
    CSize GetMinSize() const override { return m_minSize; }
    CSize m_minSize{20, 20};
};

CRect ScreenRect(const CWnd* window)
{
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
}

// Moves a bar at once (frame client coordinates).
void Place(CZYSPBaseControlBar* bar, CRect rect)
{
    bar->MoveWindow(rect, FALSE, nullptr);
}

// The casts keep negative coordinates intact: -1998 becomes the word 0xF832, which the receiver
// sign-extends back to -1998.
LPARAM ClientPoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

class SliderTest : public ToolkitAppTest {
protected:
    // The pane objects are freed only after the base class has torn down, so they still exist
    // while it does its work.
    void TearDown() override
    {
        ToolkitAppTest::TearDown();
        m_panes.clear();
    }

    CZYSPDockManager& Manager() { return m_frame->GetDockManager(); }

    // A pane of the frame at rect (frame client coordinates).
    CTestPane* NewPane(UINT id, CRect rect)
    {
        // The fixture owns the pane and the caller gets a borrowed pointer, which stays valid
        // while m_panes grows because only the owning pointers move. A failed Create gives null.
        auto pane = std::make_unique<CTestPane>();
        if (!pane->Create(nullptr, WS_CHILD | WS_VISIBLE, rect, m_frame, id, ZYSP_CBRS_FLOAT | ZYSP_CBRS_RESIZE))
            return nullptr;
        m_panes.push_back(std::move(pane));
        return m_panes.back().get();
    }

    // A default slider for side holding first, laid out against the frame
    // as a pane docked there: the pane, then its slider, in the bar list.
    CZYSPSlider* DockFirst(CTestPane* first, DWORD side, BOOL layout = TRUE)
    {
        auto* slider = new CZYSPSlider(TRUE, m_frame);
        // A group at the left or right has an upright slider, one at the top or bottom a level
        // one.
        const DWORD style = (side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) ? ZYSP_SS_VERT : ZYSP_SS_HORZ;
        CRect rect = ScreenRect(first);
        m_frame->ScreenToClient(&rect);
        // Four pixels along the pane's inner edge: to its right for the left side, below it
        // otherwise. The geometry thus fits the left and top sides.
        const CRect at = side == CBRS_ALIGN_LEFT ? CRect(rect.right, rect.top, rect.right + 4, rect.bottom)
                                                 : CRect(rect.left, rect.bottom, rect.right, rect.bottom + 4);
        // Only a slider whose window could not be made is deleted here.
        if (!slider->CreateEx(0, WS_VISIBLE | style, at, m_frame, -1, nullptr)) {
            delete slider;
            return nullptr;
        }
        slider->SetAlignment(side);
        first->SetAlignment(side);
        // The link goes both ways: the pane stores the slider's window handle, and the slider
        // takes the pane into its tree. The two calls to the dock manager then put the pane before
        // its slider in the bar list.
        first->SetDefaultSlider(slider->GetSafeHwnd());
        slider->AddControlBar(first);
        Manager().AddControlBar(first);
        Manager().AddControlBar(slider);
        // Tests that position the windows by hand pass FALSE, since a layout would move them.
        if (layout)
            m_frame->RecalcLayout();
        return slider;
    }

    // pane beside target in target's slider tree, and in the bar list.
    bool Insert(CZYSPSlider* slider, CTestPane* pane, CTestPane* target, DWORD side)
    {
        // A refusal returns before the pane is linked to the slider or entered in the bar list, so
        // nothing has to be undone.
        if (!slider->InsertControlBar(pane, target, side))
            return false;
        pane->SetDefaultSlider(slider->GetSafeHwnd());
        pane->SetAlignment(slider->GetCurrentAlignment());
        Manager().InsertControlBar(pane, target, TRUE);
        return true;
    }

    // A new tree consists of this node alone. After the first split the root has a child node that
    // holds the two panes and the slider between them.
    CZYSPBarContainer* Root(CZYSPSlider* slider) { return slider->GetContainerManager()->GetRoot(); }

    std::vector<std::unique_ptr<CTestPane>> m_panes;
};

} // namespace

// ---- Splits ----

TEST_F(SliderTest, InsertingAPaneGivesItHalfTheTargetAtMostThenTheSliderThenTheTarget)
{
    struct Case {
        DWORD side;
        BOOL stacked;
    };
    const Case cases[] = {
        {CBRS_ALIGN_LEFT, FALSE},
        {CBRS_ALIGN_RIGHT, FALSE},
        {CBRS_ALIGN_TOP, TRUE},
        {CBRS_ALIGN_BOTTOM, TRUE},
    };
    // Room for a 300-pixel pane at the top under the menu and the toolbar.
    m_frame->SetWindowPos(nullptr, 0, 0, 800, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    UINT id = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // A 300-pixel target and a 200-pixel newcomer along the split.
        CTestPane* target = NewPane(id++, c.stacked ? CRect(0, 0, 400, 300) : CRect(0, 0, 300, 200));
        CTestPane* pane = NewPane(id++, c.stacked ? CRect(0, 0, 400, 200) : CRect(0, 0, 200, 200));
        ASSERT_TRUE(target && pane);
        CZYSPSlider* slider = DockFirst(target, c.stacked ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
        ASSERT_NE(slider, nullptr);
        const CRect before = ScreenRect(target);
        ASSERT_EQ(c.stacked ? before.Height() : before.Width(), 300);

        ASSERT_TRUE(Insert(slider, pane, target, c.side));
        ASSERT_EQ(slider->GetContainerManager()->GetSliders().GetCount(), 1);
        auto* inner = static_cast<CZYSPSlider*>(slider->GetContainerManager()->GetSliders().GetHead());
        const CRect newPane = ScreenRect(pane);
        const CRect split = ScreenRect(inner);
        const CRect rest = ScreenRect(target);
        // Packs the start and end along the split into one point, so the same comparisons serve
        // the side-by-side and the stacked cases.
        auto along = [&](const CRect& r) { return c.stacked ? CPoint(r.top, r.bottom) : CPoint(r.left, r.right); };
        const int start = c.stacked ? before.top : before.left;
        const int end = c.stacked ? before.bottom : before.right;
        if (c.side == CBRS_ALIGN_LEFT || c.side == CBRS_ALIGN_TOP) {
            EXPECT_EQ(along(newPane), CPoint(start, start + 150));
            EXPECT_EQ(along(split), CPoint(start + 150, start + 154));
            EXPECT_EQ(along(rest), CPoint(start + 154, end));
        } else {
            EXPECT_EQ(along(newPane), CPoint(end - 150, end));
            EXPECT_EQ(along(split), CPoint(end - 154, end - 150));
            EXPECT_EQ(along(rest), CPoint(start, end - 154));
        }
        // Across the split all three take the target's extent.
        for (const CRect& r : {newPane, split, rest}) {
            EXPECT_EQ(c.stacked ? r.left : r.top, c.stacked ? before.left : before.top);
            EXPECT_EQ(c.stacked ? r.right : r.bottom, c.stacked ? before.right : before.bottom);
        }
        EXPECT_EQ(inner->IsHorizontal(), c.stacked);
        BOOL firstPart = FALSE;
        CZYSPBarContainer* node = slider->GetContainerManager()->FindContainer(pane, firstPart);
        ASSERT_NE(node, nullptr);
        // A pane inserted at the left or top becomes the node's first part, at the right or bottom
        // its second.
        EXPECT_EQ(firstPart, c.side == CBRS_ALIGN_LEFT || c.side == CBRS_ALIGN_TOP);
        EXPECT_EQ(node->GetParentContainer(), Root(slider));
        EXPECT_EQ(node->GetSlider(), inner);
        // Hides and unregisters the panes, so that the next case finds the side free again and its
        // target keeps its 300 pixels.
        pane->ShowWindow(SW_HIDE);
        Manager().RemoveControlBarFromDockManager(target, FALSE);
        Manager().RemoveControlBarFromDockManager(pane, FALSE);
    }
}

// The stranger is a pane of the same frame that is not in the slider's tree. After both refusals
// the target's rectangle, the single root node, the empty slider list and the bar list must be as
// before.
TEST_F(SliderTest, InsertingBesideAPaneOutsideTheTreeOrOnNoSideIsRefused)
{
    CTestPane* target = NewPane(710, CRect(0, 0, 300, 200));
    CTestPane* pane = NewPane(711, CRect(0, 0, 200, 200));
    CTestPane* stranger = NewPane(712, CRect(0, 0, 200, 200));
    CZYSPSlider* slider = DockFirst(target, CBRS_ALIGN_LEFT);
    ASSERT_NE(slider, nullptr);
    const CRect before = ScreenRect(target);
    EXPECT_EQ(slider->InsertControlBar(pane, stranger, CBRS_ALIGN_LEFT), nullptr);
    EXPECT_EQ(slider->InsertControlBar(pane, target, 0), nullptr);
    EXPECT_EQ(ScreenRect(target), before);
    EXPECT_EQ(slider->GetContainerManager()->GetNodeCount(), 1);
    EXPECT_TRUE(slider->GetContainerManager()->GetSliders().IsEmpty());
    EXPECT_EQ(slider->GetContainerManager()->GetBars().GetCount(), 1);
}

// ---- Layout of a node ----

TEST_F(SliderTest, ResizeContainerSharesGrowthAndRestoresAReappearingPartsShare)
{
    struct Case {
        const char* what;
        // In the first two rows the stored 50s play no part, because both panes are visible: the
        // share is taken from the width, 100 of 400, or 25 per cent.
        int firstWidth;        // the first pane's width before the layout
        int firstStored;       // stored layout percentages
        int secondStored;
        int newWidth;          // of the node
        int expectedFirst;     // the first pane's width after
        // The share used for the layout, not the one that results from it: 175 of 500 would be 35,
        // yet 25 is recorded.
        int expectedPercent;   // the first pane's layout percentage after: the share it had
    };
    // The node starts 400 wide: first pane, 4-pixel slider, second pane.
    const Case cases[] = {
        {"growing by 100 at 25 per cent: 75 to the first, 25 to the second", 100, 50, 50, 500, 175, 25},
        {"shrinking by 100 at 25 per cent: 25 from the first, 75 from the second", 100, 50, 50, 300, 75, 25},
        {"the second part reappears with its stored 30", 400, 50, 30, 400, 280, 70},
        {"a stored 0 acts as 50", 400, 50, 0, 400, 200, 50},
        {"a stored 100 acts as 50", 400, 50, 100, 400, 200, 50},
    };
    // The second pane is docked first, and the first is then inserted to its left, which puts it
    // in front within the node.
    CTestPane* second = NewPane(720, CRect(0, 0, 300, 200));
    CTestPane* first = NewPane(721, CRect(0, 0, 100, 200));
    ASSERT_TRUE(first && second);
    CZYSPSlider* slider = DockFirst(second, CBRS_ALIGN_LEFT, FALSE);
    ASSERT_NE(slider, nullptr);
    Place(second, CRect(0, 0, 400, 200));
    ASSERT_TRUE(Insert(slider, first, second, CBRS_ALIGN_LEFT));
    CZYSPBarContainer* node = Root(slider)->GetContainer(TRUE);
    ASSERT_NE(node, nullptr);
    CZYSPSlider* inner = node->GetSlider();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The parts as they were: the first pane may cover the whole node,
        // as a second part coming back finds it.
        Place(first, CRect(0, 0, c.firstWidth, 200));
        if (c.firstWidth < 400) {
            Place(second, CRect(c.firstWidth + 4, 0, 400, 200));
        } else {
            // Overlapping the first pane, which covers all 400 pixels, marks the second as coming
            // back. Its stored percentage then decides: 30 leaves the first pane 70 per cent, or
            // 280 pixels.
            Place(second, CRect(200, 0, 400, 200));
        }
        first->SetLastPercentInContainer(c.firstStored);
        second->SetLastPercentInContainer(c.secondStored);

        // Moves collected in the batch take effect at EndDeferWindowPos, so the rectangles are
        // read only after that call. A null handle must not be passed to it.
        HDWP hdwp = ::BeginDeferWindowPos(4);
        node->ResizeContainer(CRect(0, 0, c.newWidth, 200), hdwp, FALSE);
        if (hdwp)
            ::EndDeferWindowPos(hdwp);
        CRect firstRect = ScreenRect(first);
        CRect secondRect = ScreenRect(second);
        CRect split = ScreenRect(inner);
        m_frame->ScreenToClient(&firstRect);
        m_frame->ScreenToClient(&secondRect);
        m_frame->ScreenToClient(&split);
        // The three rectangles must join without gap or overlap; in the first row they are 0 to
        // 175, 175 to 179 and 179 to 500.
        EXPECT_EQ(firstRect, CRect(0, 0, c.expectedFirst, 200));
        EXPECT_EQ(split, CRect(c.expectedFirst, 0, c.expectedFirst + 4, 200));
        EXPECT_EQ(secondRect, CRect(c.expectedFirst + 4, 0, c.newWidth, 200));
        EXPECT_EQ(first->GetLastPercentInContainer(), c.expectedPercent);
        EXPECT_EQ(second->GetLastPercentInContainer(), 100 - c.expectedPercent);
    }
}

// ---- Removing panes ----

TEST_F(SliderTest, RemovingAPaneGivesTheOtherPaneOfItsNodeTheWholeNode)
{
    CTestPane* target = NewPane(730, CRect(0, 0, 300, 200));
    CTestPane* pane = NewPane(731, CRect(0, 0, 200, 200));
    CZYSPSlider* slider = DockFirst(target, CBRS_ALIGN_LEFT);
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(Insert(slider, pane, target, CBRS_ALIGN_LEFT));
    CRect whole = ScreenRect(pane);
    const CRect targetRect = ScreenRect(target);
    // The pane and the target enclose the slider between them, so their union is the whole node.
    whole.UnionRect(&whole, &targetRect);
    auto* inner = static_cast<CZYSPSlider*>(slider->GetContainerManager()->GetSliders().GetHead());

    // The pane is hidden before it leaves the tree. The target then takes over the node, and the
    // inner slider is hidden because it has only one visible pane left beside it.
    pane->ShowWindow(SW_HIDE);
    slider->RemoveControlBar(pane);
    EXPECT_EQ(ScreenRect(target), whole);
    EXPECT_FALSE(inner->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(slider->GetContainerManager()->GetBars().GetCount(), 1);
    EXPECT_FALSE(Manager().GetBars().Find(pane));
    // The pane remembers its siblings as they were.
    EXPECT_EQ(pane->GetRecentDockInfo().GetRecentSiblingList(TRUE).GetCount(), 2);
    // The default slider stays, since the target is still in its tree.
    ASSERT_TRUE(::IsWindow(slider->GetSafeHwnd()));
    EXPECT_TRUE(slider->GetStyle() & WS_VISIBLE);
}

TEST_F(SliderTest, AnEmptiedNodeStaysWhileARecentPlaceReferencesItAndGoesAtRelease)
{
    CTestPane* p1 = NewPane(740, CRect(0, 0, 300, 300));
    CTestPane* p2 = NewPane(741, CRect(0, 0, 200, 300));
    CTestPane* p3 = NewPane(742, CRect(0, 0, 300, 100));
    CZYSPSlider* slider = DockFirst(p1, CBRS_ALIGN_LEFT);
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(Insert(slider, p2, p1, CBRS_ALIGN_LEFT));
    ASSERT_TRUE(Insert(slider, p3, p1, CBRS_ALIGN_TOP));
    CZYSPBarContainerManager* manager = slider->GetContainerManager();
    // The root, the node with p2, and below that the node with p3 and p1, made when p3 was
    // inserted above p1.
    ASSERT_EQ(manager->GetNodeCount(), 3);
    BOOL firstPart = FALSE;
    CZYSPBarContainer* holder = manager->FindContainer(p3, firstPart);
    ASSERT_NE(holder, nullptr);
    CZYSPBarContainer* parent = holder->GetParentContainer();
    // Only the window handle is kept, because the slider is gone by the time the end of the test
    // checks it.
    const HWND holderSlider = holder->GetSlider()->GetSafeHwnd();

    // Storing the recent place makes the pane refer to its node, and this reference keeps the node
    // alive below.
    manager->StoreRecentDockInfo(p3);
    EXPECT_EQ(p3->GetRecentDockInfo().GetRecentContainer(TRUE), holder);
    EXPECT_EQ(holder->GetRefCount(), 1);
    p3->ShowWindow(SW_HIDE);
    slider->RemoveControlBar(p3);
    Root(slider)->ReleaseEmptyNodes();
    // The release finds the node without p3 but leaves it, since its reference count is 1. It
    // still holds p1 as its second part.
    EXPECT_EQ(manager->GetNodeCount(), 3);
    EXPECT_EQ(manager->GetRoot()->Find(holder, CZYSPBarContainer::containerKind), holder);
    EXPECT_EQ(holder->GetBar(FALSE), p1);

    // The recent place lets go: the node hands p1 to its parent and goes.
    p3->GetRecentDockInfo().Part(TRUE).StoreDockInfo(nullptr, p3, nullptr, 50);
    // Dropping the last reference is enough to remove the node; no further release call is made.
    // Its slider's window goes too, which leaves the one beside p2.
    EXPECT_EQ(manager->GetNodeCount(), 2);
    EXPECT_EQ(parent->GetBar(FALSE), p1);
    EXPECT_EQ(parent->GetContainer(FALSE), nullptr);
    EXPECT_FALSE(::IsWindow(holderSlider));
    EXPECT_EQ(manager->GetSliders().GetCount(), 1);
}

TEST_F(SliderTest, APaneComesBackToItsRecentNodeWithItsShareAndBeforeItsSibling)
{
    CTestPane* p1 = NewPane(745, CRect(0, 0, 300, 300));
    CTestPane* p2 = NewPane(746, CRect(0, 0, 200, 300));
    CTestPane* p3 = NewPane(747, CRect(0, 0, 300, 100));
    CZYSPSlider* slider = DockFirst(p1, CBRS_ALIGN_LEFT);
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(Insert(slider, p2, p1, CBRS_ALIGN_LEFT));
    ASSERT_TRUE(Insert(slider, p3, p1, CBRS_ALIGN_TOP));
    CZYSPBarContainerManager* manager = slider->GetContainerManager();
    BOOL firstPart = FALSE;
    CZYSPBarContainer* holder = manager->FindContainer(p3, firstPart);
    ASSERT_NE(holder, nullptr);
    CRect node = ScreenRect(p3);
    const CRect p1Rect = ScreenRect(p1);
    node.UnionRect(&node, &p1Rect);
    // Set before the recent place is stored, so that it becomes the share used on return. In a
    // node 300 pixels high p3 would get 300 * 40 / 100 = 120, the slider 120 to 124 and p1 the
    // rest.
    p3->SetLastPercentInContainer(40);

    manager->StoreRecentDockInfo(p3);
    p3->ShowWindow(SW_HIDE);
    slider->RemoveControlBar(p3);
    // Without p3 its sibling fills the whole node, so the return below has to take the room back
    // from p1.
    ASSERT_EQ(ScreenRect(p1), node);

    p3->ShowWindow(SW_SHOWNOACTIVATE);
    // Returns the pane when it found its way back. The remembered node is used again, with p3 as
    // its first part, rather than a new one.
    EXPECT_EQ(slider->AddRecentControlBar(p3), p3);
    EXPECT_EQ(manager->FindContainer(p3, firstPart), holder);
    EXPECT_TRUE(firstPart);
    EXPECT_EQ(holder->GetBar(FALSE), p1);
    // 40 per cent of the node from its top, the slider, then p1.
    const int extent = node.Height() * 40 / 100;
    EXPECT_EQ(ScreenRect(p3), CRect(node.left, node.top, node.right, node.top + extent));
    EXPECT_EQ(ScreenRect(holder->GetSlider()), CRect(node.left, node.top + extent, node.right, node.top + extent + 4));
    EXPECT_EQ(ScreenRect(p1), CRect(node.left, node.top + extent + 4, node.right, node.bottom));
    EXPECT_TRUE(holder->GetSlider()->GetStyle() & WS_VISIBLE);
    // The list order comes back from the remembered siblings: p2, p3, p1.
    const CObList& bars = manager->GetBars();
    ASSERT_EQ(bars.GetCount(), 3);
    POSITION at = bars.GetHeadPosition();
    EXPECT_EQ(bars.GetNext(at), p2);
    EXPECT_EQ(bars.GetNext(at), p3);
    EXPECT_EQ(bars.GetNext(at), p1);
}

TEST_F(SliderTest, ACopyForAMovingGroupTakesTheVisiblePartsAndLeavesTheHiddenOnes)
{
    struct Case {
        const char* what;
        bool firstHidden;
    };
    for (const Case& c : {Case{"the first pane hidden", true}, Case{"both panes shown", false}}) {
        SCOPED_TRACE(c.what);
        // Window ids differ between the two rounds, because the first round's panes exist until
        // the fixture is torn down.
        CTestPane* target = NewPane(c.firstHidden ? 743 : 753, CRect(0, 0, 300, 200));
        CTestPane* pane = NewPane(c.firstHidden ? 744 : 754, CRect(0, 0, 200, 200));
        CZYSPSlider* slider = DockFirst(target, CBRS_ALIGN_LEFT);
        ASSERT_NE(slider, nullptr);
        ASSERT_TRUE(Insert(slider, pane, target, CBRS_ALIGN_LEFT));
        CZYSPBarContainerManager* manager = slider->GetContainerManager();
        CZYSPBarContainer* node = Root(slider)->GetContainer(TRUE);
        CZYSPSlider* inner = node->GetSlider();
        const HWND innerWindow = inner->GetSafeHwnd();
        if (c.firstHidden)
            pane->ShowWindow(SW_HIDE);
        // Brings the inner slider in line with the panes: it is hidden when one of them is, and
        // Copy decides by that state whether to take it.
        Root(slider)->UpdateSliderVisibility();

        // This moves parts rather than duplicating them: whatever the copy receives, the original
        // node loses. With the first pane hidden the copy gets the target only, while the node
        // keeps the hidden pane and the slider.
        CZYSPBarContainer* copy = node->Copy(nullptr);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetBar(FALSE), target);
        EXPECT_EQ(node->GetBar(FALSE), nullptr);
        EXPECT_EQ(copy->GetBar(TRUE), c.firstHidden ? nullptr : pane);
        EXPECT_EQ(node->GetBar(TRUE), c.firstHidden ? pane : nullptr);
        // A shown slider goes with the copy; a hidden one stays for later.
        EXPECT_EQ(copy->GetSlider(), c.firstHidden ? nullptr : inner);
        EXPECT_EQ(node->GetSlider(), c.firstHidden ? inner : nullptr);
        // Both nodes keep the direction of the split, even the one left without a slider.
        EXPECT_EQ(copy->IsSliderHorz(), FALSE);
        EXPECT_EQ(node->IsSliderHorz(), FALSE);
        // The copy going takes its slider out of the manager's list.
        delete copy;
        // In the hidden case the slider belongs to the original node and survives, so the manager
        // still lists one; otherwise it goes with the copy.
        EXPECT_EQ(::IsWindow(innerWindow), c.firstHidden);
        EXPECT_EQ(manager->GetSliders().GetCount(), c.firstHidden ? 1 : 0);
        slider->DestroyWindow();
        target->ShowWindow(SW_HIDE);
        pane->ShowWindow(SW_HIDE);
        Manager().RemoveControlBarFromDockManager(target, FALSE);
        Manager().RemoveControlBarFromDockManager(pane, FALSE);
    }
}

TEST_F(SliderTest, AnAutoHideSliderIsFoundByItsPanesId)
{
    CTestPane* pane = NewPane(748, CRect(0, 0, 200, 200));
    CZYSPSlider* slider = DockFirst(pane, CBRS_ALIGN_LEFT);
    ASSERT_NE(slider, nullptr);
    // Both are taken out of the dock manager first, so the id can only be found through the
    // auto-hide slider. The null result below confirms this starting point.
    Manager().RemoveControlBarFromDockManager(slider, FALSE);
    Manager().RemoveControlBarFromDockManager(pane, FALSE);
    EXPECT_EQ(Manager().FindBarByID(748, FALSE), nullptr);
    slider->SetAutoHideMode(TRUE);
    ASSERT_TRUE(Manager().AddControlBar(slider, TRUE, TRUE));
    EXPECT_EQ(Manager().FindBarByID(748, FALSE), pane);
    Manager().RemoveControlBarFromDockManager(slider, TRUE, FALSE, TRUE);
}

// ---- Dragging ----

TEST_F(SliderTest, DraggingASliderStopsAtItsLimitsAndMovesByTheShownOffset)
{
    CTestPane* target = NewPane(750, CRect(0, 0, 300, 200));
    CTestPane* pane = NewPane(751, CRect(0, 0, 200, 200));
    // Different minimum widths, 40 and 60, make a mix-up of the two panes visible in the limits.
    target->m_minSize = CSize(40, 30);
    pane->m_minSize = CSize(60, 30);
    CZYSPSlider* slider = DockFirst(target, CBRS_ALIGN_LEFT);
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(Insert(slider, pane, target, CBRS_ALIGN_LEFT));
    m_frame->RecalcLayout();
    CZYSPBarContainerManager* manager = slider->GetContainerManager();
    auto* inner = static_cast<CZYSPSlider*>(manager->GetSliders().GetHead());

    // The limits by their formulas, from the rectangles of the moment.
    auto innerLimits = [&] {
        CRect node = ScreenRect(pane);
        const CRect targetRect = ScreenRect(target);
        node.UnionRect(&node, &targetRect);
        const CRect s = ScreenRect(inner);
        // The x part is the lowest offset, the y part the highest. With a pane 150 wide and a
        // target 146 wide the slider can go 60 - 150 = -90 to the left and 146 - 40 - 1 = 105 to
        // the right.
        return CPoint(pane->m_minSize.cx + node.left - s.left, node.right - target->m_minSize.cx - s.right - 1);
    };
    auto defaultLimits = [&] {
        CRect root;
        manager->GetWindowRect(root);
        CSize minSize;
        manager->GetMinSize(minSize);
        // Deflating moves the left edge inward by the group's minimum width, and the slider may
        // not go past that point. On the other side it stops 4 pixels before the end of the client
        // area.
        root.DeflateRect(minSize);
        CRect available = Manager().GetClientAreaBounds();
        m_frame->ClientToScreen(&available);
        available.DeflateRect(4, 4);
        const CRect s = ScreenRect(slider);
        return CPoint(root.left - s.left + 1, available.right - s.right - 1);
    };
    struct Case {
        const char* what;
        CZYSPSlider* slider;
        // A function rather than a value, because the first round moves the panes and the limits
        // for the default slider must be taken after that.
        std::function<CPoint()> limits;
    };
    const Case cases[] = {
        {"inner slider", inner, innerLimits},
        {"default slider", slider, defaultLimits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZYSPSlider* s = c.slider;
        const HWND hwnd = s->GetSafeHwnd();
        const CRect start = ScreenRect(s);
        const CPoint limits = c.limits();
        // Without room on both sides the clamping and the 20-pixel move below would prove nothing.
        ASSERT_LT(limits.x, 0);
        ASSERT_GT(limits.y, 0);
        // The slider is grabbed at its middle, and the offset counts from there: a move to middle
        // + 20 means an offset of 20.
        const int middle = s->GetThickness() / 2;

        ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(middle, 10));
        ASSERT_TRUE(s->IsTracking());
        // The limits are fixed when the button goes down and hold for the whole drag.
        EXPECT_EQ(s->GetMinOffset(), limits.x);
        EXPECT_EQ(s->GetMaxOffset(), limits.y);
        EXPECT_EQ(s->GetDragRect(), start);
        for (const BOOL resizing : {pane->IsResizingBySlider(), target->IsResizingBySlider()})
            EXPECT_TRUE(resizing);

        ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(middle - 2000, 10));
        // The pointer goes 2000 pixels too far, and the drag rectangle stops at the limit with its
        // width unchanged.
        EXPECT_EQ(s->GetDragRect().left, start.left + limits.x);
        EXPECT_EQ(s->GetDragRect().Width(), start.Width());
        ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(middle + 2000, 10));
        EXPECT_EQ(s->GetDragRect().right, start.right + limits.y);
        ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(middle + 20, 10));
        EXPECT_EQ(s->GetDragRect(), CRect(start.left + 20, start.top, start.right + 20, start.bottom));

        // The slider handles no keys: Escape leaves the drag as it is.
        ::SendMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
        ::SendMessageW(hwnd, WM_KEYUP, VK_ESCAPE, 0);
        EXPECT_TRUE(s->IsTracking());

        // Taken before the button is released, as the panes are expected to change only then.
        const CRect paneBefore = ScreenRect(pane);
        const CRect targetBefore = ScreenRect(target);
        ::SendMessageW(hwnd, WM_LBUTTONUP, 0, ClientPoint(middle + 20, 10));
        EXPECT_FALSE(s->IsTracking());
        EXPECT_TRUE(s->GetDragRect().IsRectEmpty());
        EXPECT_FALSE(pane->IsResizingBySlider());
        const CRect moved = ScreenRect(s);
        EXPECT_EQ(moved, CRect(start.left + 20, start.top, start.right + 20, start.bottom));
        if (s == inner) {
            // The pane before the slider grows by the offset, the one after shrinks.
            EXPECT_EQ(ScreenRect(pane), CRect(paneBefore.left, paneBefore.top, moved.left, paneBefore.bottom));
            EXPECT_EQ(ScreenRect(target), CRect(moved.right, targetBefore.top, targetBefore.right, targetBefore.bottom));
        } else {
            // The group grows by the offset toward the client area.
            CRect group;
            manager->GetWindowRect(group);
            EXPECT_EQ(group.right, moved.left);
            // Both panes as they were, the 4 pixels of the inner slider and the 20 pixels of the
            // drag.
            EXPECT_EQ(group.Width(), paneBefore.Width() + targetBefore.Width() + 4 + 20);
            // The client area must begin where the default slider ends, which shows that the frame
            // was laid out again after the drag.
            EXPECT_EQ(Manager().GetClientAreaBounds().left, [&] {
                CRect onFrame = moved;
                m_frame->ScreenToClient(&onFrame);
                return onFrame.right;
            }());
        }
    }
}

TEST_F(SliderTest, CancelModeEndsADragWithoutMovingAnything)
{
    CTestPane* target = NewPane(755, CRect(0, 0, 300, 200));
    CTestPane* pane = NewPane(756, CRect(0, 0, 200, 200));
    CZYSPSlider* slider = DockFirst(target, CBRS_ALIGN_LEFT);
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(Insert(slider, pane, target, CBRS_ALIGN_LEFT));
    auto* inner = static_cast<CZYSPSlider*>(slider->GetContainerManager()->GetSliders().GetHead());
    // The inner slider and the default one end a drag differently, one by dividing its node and
    // the other by resizing the group, so the cancel is tried on both.
    for (CZYSPSlider* s : {inner, slider}) {
        const CRect start = ScreenRect(s);
        const CRect paneBefore = ScreenRect(pane);
        const CRect targetBefore = ScreenRect(target);
        ::SendMessageW(s->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(2, 10));
        ::SendMessageW(s->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(32, 10));
        // At this point an offset of 30 pixels is pending, from x = 2 to x = 32, and the cancel
        // has to discard it.
        ASSERT_TRUE(s->IsTracking());
        ::SendMessageW(s->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
        EXPECT_FALSE(s->IsTracking());
        EXPECT_TRUE(s->GetDragRect().IsRectEmpty());
        // The capture must be released as well, or later mouse input would still go to the slider.
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(ScreenRect(s), start);
        EXPECT_EQ(ScreenRect(pane), paneBefore);
        EXPECT_EQ(ScreenRect(target), targetBefore);
        // A release after the cancel moves nothing either.
        ::SendMessageW(s->GetSafeHwnd(), WM_LBUTTONUP, 0, ClientPoint(32, 10));
        EXPECT_EQ(ScreenRect(s), start);
    }
}

TEST_F(SliderTest, EachSliderKindShowsItsSplitCursor)
{
    CTestPane* left = NewPane(760, CRect(0, 0, 200, 200));
    CTestPane* top = NewPane(761, CRect(0, 0, 300, 120));
    CZYSPSlider* vertical = DockFirst(left, CBRS_ALIGN_LEFT);
    CZYSPSlider* horizontal = DockFirst(top, CBRS_ALIGN_TOP);
    ASSERT_TRUE(vertical && horizontal);
    // The names cross over: an upright slider moves horizontally and shows AFX_IDC_HSPLITBAR, a
    // level one shows AFX_IDC_VSPLITBAR.
    const HCURSOR horzSplit = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(AFX_IDC_HSPLITBAR));
    const HCURSOR vertSplit = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(AFX_IDC_VSPLITBAR));
    ASSERT_TRUE(horzSplit && vertSplit);
    ASSERT_NE(horzSplit, vertSplit);
    struct Case {
        CZYSPSlider* slider;
        HCURSOR expected;
    };
    for (const Case& c : {Case{vertical, horzSplit}, Case{horizontal, vertSplit}}) {
        ::SetCursor(nullptr);
        // The cursor is cleared before each message, so the one found afterwards was set by this
        // handler. HTCLIENT says that the pointer is over the client area.
        const LRESULT handled = ::SendMessageW(c.slider->GetSafeHwnd(), WM_SETCURSOR,
                                               reinterpret_cast<WPARAM>(c.slider->GetSafeHwnd()),
                                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_TRUE(handled);
        EXPECT_EQ(::GetCursor(), c.expected);
    }
}

// ---- The default slider's visibility and end ----

TEST_F(SliderTest, ADefaultSliderHidesWithItsPanesButAnAutoHideSliderIsLeftAlone)
{
    CTestPane* target = NewPane(770, CRect(0, 0, 300, 200));
    CTestPane* pane = NewPane(771, CRect(0, 0, 200, 200));
    CZYSPSlider* slider = DockFirst(target, CBRS_ALIGN_LEFT);
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(Insert(slider, pane, target, CBRS_ALIGN_LEFT));
    auto* inner = static_cast<CZYSPSlider*>(slider->GetContainerManager()->GetSliders().GetHead());

    // The pane is hidden first and the slider told afterwards, because the slider judges by the
    // panes' actual state. The inner slider needs both panes visible, the default slider at least
    // one.
    pane->ShowWindow(SW_HIDE);
    slider->ShowControlBar(pane, FALSE);
    EXPECT_TRUE(slider->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(inner->GetStyle() & WS_VISIBLE);
    target->ShowWindow(SW_HIDE);
    slider->ShowControlBar(target, FALSE);
    EXPECT_FALSE(slider->GetStyle() & WS_VISIBLE);
    target->ShowWindow(SW_SHOWNOACTIVATE);
    slider->ShowControlBar(target, TRUE);
    EXPECT_TRUE(slider->GetStyle() & WS_VISIBLE);
    // One visible pane brings back the default slider but not the inner one.
    EXPECT_FALSE(inner->GetStyle() & WS_VISIBLE);
    pane->ShowWindow(SW_SHOWNOACTIVATE);
    slider->ShowControlBar(pane, TRUE);
    EXPECT_TRUE(inner->GetStyle() & WS_VISIBLE);

    // From here on visibility is no longer derived from the panes, in either direction: the slider
    // stays shown with both hidden, and stays hidden once one is shown again.
    slider->SetAutoHideMode(TRUE);
    target->ShowWindow(SW_HIDE);
    pane->ShowWindow(SW_HIDE);
    slider->ShowControlBar(target, FALSE);
    EXPECT_FALSE(slider->CheckVisibility());
    EXPECT_TRUE(slider->GetStyle() & WS_VISIBLE);
    slider->ShowWindow(SW_HIDE);
    target->ShowWindow(SW_SHOWNOACTIVATE);
    slider->ShowControlBar(target, TRUE);
    EXPECT_FALSE(slider->CheckVisibility());
    EXPECT_FALSE(slider->GetStyle() & WS_VISIBLE);
}

TEST_F(SliderTest, ADefaultSliderGoesWithItsLastPaneUnlessThePaneRemembersIt)
{
    for (const bool remembered : {false, true}) {
        SCOPED_TRACE(remembered ? "remembered" : "forgotten");
        CTestPane* pane = NewPane(remembered ? 781 : 780, CRect(0, 0, 200, 200));
        CZYSPSlider* slider = DockFirst(pane, CBRS_ALIGN_LEFT);
        ASSERT_NE(slider, nullptr);
        // Kept apart because the slider may no longer exist after its last pane is removed, and
        // only its handle can then be checked.
        const HWND hwnd = slider->GetSafeHwnd();
        // A remembered handle is what saves the slider. It then remains in the bar list, hidden,
        // so that the pane can return to it.
        if (remembered)
            pane->GetRecentDockInfo().m_hRecentDefaultSlider = hwnd;
        pane->ShowWindow(SW_HIDE);
        slider->RemoveControlBar(pane);
        EXPECT_FALSE(Manager().GetBars().Find(pane));
        if (!remembered) {
            EXPECT_FALSE(::IsWindow(hwnd));
            EXPECT_FALSE(Manager().GetBars().Find(slider));
        } else {
            ASSERT_TRUE(::IsWindow(hwnd));
            EXPECT_TRUE(Manager().GetBars().Find(slider));
            EXPECT_FALSE(slider->GetStyle() & WS_VISIBLE);
            // The surviving slider has no panes left, and the test ends it itself.
            slider->DestroyWindow();
        }
    }
}

// ---- Docking targets in the tree ----

TEST_F(SliderTest, DockingTargetsLieWithinTheSensitivityOfAPaneEdge)
{
    // p2 left of p1, p3 above p1.
    CTestPane* p1 = NewPane(790, CRect(0, 0, 300, 300));
    CTestPane* p2 = NewPane(791, CRect(0, 0, 200, 300));
    CTestPane* p3 = NewPane(792, CRect(0, 0, 300, 150));
    CZYSPSlider* slider = DockFirst(p1, CBRS_ALIGN_LEFT);
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(Insert(slider, p2, p1, CBRS_ALIGN_LEFT));
    ASSERT_TRUE(Insert(slider, p3, p1, CBRS_ALIGN_TOP));
    m_frame->RecalcLayout();
    CTestPane* moving = NewPane(799, CRect(0, 0, 60, 40));
    ASSERT_NE(moving, nullptr);
    // Hidden, so that it is not among the panes on screen; only its size of 60 by 40 matters.
    moving->ShowWindow(SW_HIDE);
    const CSize movingSize = ScreenRect(moving).Size();

    struct Case {
        const char* what;
        CTestPane* pane;
        DWORD side;   // 0: the pane's middle, no target
    };
    const Case cases[] = {
        {"left edge of p2", p2, CBRS_ALIGN_LEFT},
        {"bottom edge of p3", p3, CBRS_ALIGN_BOTTOM},
        {"right edge of p1", p1, CBRS_ALIGN_RIGHT},
        {"top edge of p1", p1, CBRS_ALIGN_TOP},
        {"middle of p2", p2, 0},
        {"middle of p1", p1, 0},
    };
    CZYSPBarContainerManager& tree = *slider->GetContainerManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CRect r = ScreenRect(c.pane);
        const CPoint center = r.CenterPoint();
        CPoint point = center;
        switch (c.side) {
        case CBRS_ALIGN_LEFT:
            // Ten pixels inside the edge, with the other coordinate at the pane's centre, so one
            // edge alone is near.
            point.x = r.left + 10;
            break;
        case CBRS_ALIGN_RIGHT:
            point.x = r.right - 10;
            break;
        case CBRS_ALIGN_TOP:
            point.y = r.top + 10;
            break;
        case CBRS_ALIGN_BOTTOM:
            point.y = r.bottom - 10;
            break;
        default:
            break;
        }
        CZYSPDockingControlBar* target = nullptr;
        DWORD alignment = 0;
        // Both flags start as TRUE so that the FALSE checked below must have been set by the call.
        BOOL onTabArea = TRUE;
        BOOL onCaption = TRUE;
        // Returns TRUE even in the middle of a pane, where there is no docking target; there only
        // the null target tells the cases apart.
        EXPECT_TRUE(zyspGlobalUtils.FindDockingTarget(tree, point, target, alignment, onTabArea, onCaption));
        EXPECT_FALSE(onTabArea);
        EXPECT_FALSE(onCaption);
        CRect expected;
        if (c.side) {
            EXPECT_EQ(target, c.pane);
            EXPECT_EQ(alignment, c.side);
            const BOOL stacked = c.side == CBRS_ALIGN_TOP || c.side == CBRS_ALIGN_BOTTOM;
            // The preview takes the moving pane's size but at most half the target's. For a target
            // 150 wide that is min(75, 60) = 60 pixels at the left or right edge.
            const int size = stacked ? std::min(r.Height() / 2, static_cast<int>(movingSize.cy))
                                     : std::min(r.Width() / 2, static_cast<int>(movingSize.cx));
            expected = r;
            if (c.side == CBRS_ALIGN_LEFT)
                expected.right = r.left + size;
            else if (c.side == CBRS_ALIGN_RIGHT)
                expected.left = r.right - size;
            else if (c.side == CBRS_ALIGN_TOP)
                expected.bottom = r.top + size;
            else
                expected.top = r.bottom - size;
        } else {
            EXPECT_EQ(target, nullptr);
        }
        // Not empty at the start, so an empty result in the middle cases has to come from the
        // call.
        CRect rect(1, 1, 2, 2);
        BOOL drawTab = TRUE;
        CZYSPDockingControlBar* answered = nullptr;
        zyspGlobalUtils.CalcExpectedDockedRect(tree, moving, point, rect, drawTab, answered);
        EXPECT_EQ(rect, expected);
        EXPECT_FALSE(drawTab);
        EXPECT_EQ(answered, c.side ? c.pane : nullptr);

        // The frame's dock manager hands a point over a docked pane to its slider.
        CRect byManager(1, 1, 2, 2);
        CZYSPBaseControlBar* managerTarget = nullptr;
        // The same question asked one level higher must give the same rectangle and target, as the
        // frame's manager passes the point on to the tree.
        Manager().CalcExpectedDockedRect(moving, point, byManager, drawTab, managerTarget);
        EXPECT_EQ(byManager, expected);
        EXPECT_EQ(managerTarget, c.side ? c.pane : nullptr);

        // With Ctrl held nothing docks.
        BYTE keys[256] = {};
        ASSERT_TRUE(::GetKeyboardState(keys));
        const BYTE saved = keys[VK_CONTROL];
        keys[VK_CONTROL] = 0x80;
        ::SetKeyboardState(keys);
        CRect withCtrl(1, 1, 2, 2);
        zyspGlobalUtils.CalcExpectedDockedRect(tree, moving, point, withCtrl, drawTab, answered);
        // The key state belongs to the thread, so it is restored at once; otherwise the next row
        // would run with Ctrl held.
        keys[VK_CONTROL] = saved;
        ::SetKeyboardState(keys);
        EXPECT_TRUE(withCtrl.IsRectEmpty());
        EXPECT_EQ(answered, nullptr);
    }
}

// ---- Stored record ----

TEST_F(SliderTest, ASliderWithATreeOfTwoPanesStoresItsGoldenRecordAndRebuildsFromIt)
{
    CTestPane* p1 = NewPane(600, CRect(0, 0, 300, 300));
    CTestPane* p2 = NewPane(601, CRect(0, 0, 200, 300));
    ASSERT_TRUE(p1 && p2);
    // No layout: the rectangles stay where the test puts them.
    CZYSPSlider* slider = DockFirst(p1, CBRS_ALIGN_LEFT, FALSE);
    ASSERT_NE(slider, nullptr);
    Place(slider, CRect(300, 0, 304, 300));
    // New sliders take their id from this shared counter. Setting it makes the id in the record
    // predictable, whatever other tests have created before.
    CZYSPBarContainerManager::m_nNextSliderID = 7;
    ASSERT_TRUE(Insert(slider, p2, p1, CBRS_ALIGN_LEFT));

    // These 41 LONGs, 164 bytes, are the stored format itself; a difference means that saved
    // layouts would no longer load the same. Panes appear by window id only. The inner slider lies
    // at 150 to 154 because p2 took half of p1's 300 pixels.
    const std::vector<LONG> golden = {
        // default slider: alignment, visible, id, last drag value, rectangle
        0x1000, 1, -1, -1, 300, 0, 304, 300,
        // visible, style, thickness, default flag, drag offsets
        1, 0x10000002, 4, 1, 0, 0,
        // root node: no panes, no slider, a first child
        0, 0, 0, 1,
        // the child: p2 first, p1 second, slider 7 with its record
        601, 600, 7, 0, 1, 7, -1, 150, 0, 154, 300, 1, 0x10000002, 4, 0, 0, 0,
        // the child has no children; the root no second child
        0, 0, 0,
        // the panes in layout order
        2, 601, 600,
    };
    CMemFile stored;
    {
        // The inner scope closes the archive, which flushes its buffer into the file before the
        // length is read.
        CArchive ar(&stored, CArchive::store);
        slider->Serialize(ar);
    }
    const UINT length = static_cast<UINT>(stored.GetLength());
    // Checked before the values are read, so that length cannot exceed the vector that receives
    // them.
    ASSERT_EQ(length, golden.size() * sizeof(LONG));
    std::vector<LONG> values(golden.size());
    stored.SeekToBegin();
    stored.Read(values.data(), length);
    EXPECT_EQ(values, golden);

    // Read back into a new slider after the old one is gone.
    slider->DestroyWindow();
    // The panes 600 and 601 still exist in the frame, which is what lets the loaded tree find them
    // by the ids in the record.
    auto* loaded = new CZYSPSlider(TRUE, m_frame);
    stored.SeekToBegin();
    {
        CArchive ar(&stored, CArchive::load);
        loaded->Serialize(ar);
    }
    // Loading also creates the window, since this slider was only constructed and not created by
    // the test.
    ASSERT_TRUE(::IsWindow(loaded->GetSafeHwnd()));
    Manager().AddControlBar(loaded);
    CRect at = ScreenRect(loaded);
    m_frame->ScreenToClient(&at);
    EXPECT_EQ(at, CRect(300, 0, 304, 300));
    EXPECT_EQ(loaded->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    CZYSPBarContainerManager* manager = loaded->GetContainerManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetNodeCount(), 2);
    CZYSPBarContainer* node = manager->GetRoot()->GetContainer(TRUE);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetBar(TRUE), p2);
    EXPECT_EQ(node->GetBar(FALSE), p1);
    ASSERT_NE(node->GetSlider(), nullptr);
    EXPECT_EQ(node->GetSlider()->GetSliderID(), 7);

    // Laid out again, the tree rebuilds the same rectangles.
    Place(p1, CRect(0, 0, 300, 300));
    // Puts the panes where the record has them, 150 and 146 pixels wide with 4 between.
    Place(p2, CRect(0, 0, 150, 300));
    Place(p1, CRect(154, 0, 300, 300));
    HDWP hdwp = ::BeginDeferWindowPos(4);
    // The target rectangle equals the space the panes already fill, so the layout must reproduce
    // the old positions and bring the slider between them.
    manager->ResizeContainers(CRect(0, 0, 300, 300), hdwp);
    if (hdwp)
        ::EndDeferWindowPos(hdwp);
    CRect first = ScreenRect(p2);
    CRect second = ScreenRect(p1);
    CRect split = ScreenRect(node->GetSlider());
    m_frame->ScreenToClient(&first);
    m_frame->ScreenToClient(&second);
    m_frame->ScreenToClient(&split);
    EXPECT_EQ(first, CRect(0, 0, 150, 300));
    EXPECT_EQ(split, CRect(150, 0, 154, 300));
    EXPECT_EQ(second, CRect(154, 0, 300, 300));

    // And stores the same bytes.
    CMemFile again;
    {
        CArchive ar(&again, CArchive::store);
        loaded->Serialize(ar);
    }
    // Storing after a load must give the same record, including slider id 7, which shows that
    // nothing is lost or renumbered on the way.
    ASSERT_EQ(again.GetLength(), stored.GetLength());
    std::vector<LONG> reread(golden.size());
    again.SeekToBegin();
    again.Read(reread.data(), length);
    EXPECT_EQ(reread, golden);
}

TEST_F(SliderTest, ARecordCutShortFailsWithAnArchiveError)
{
    // Ends one LONG early: seven of the eight values that start a record, without the bottom of
    // the rectangle.
    const LONG truncated[] = {0x1000, 1, -1, -1, 300, 0, 304};
    CMemFile file;
    file.Write(truncated, sizeof(truncated));
    file.SeekToBegin();
    auto* slider = new CZYSPSlider(TRUE, m_frame);
    bool failed = false;
    try {
        // Declared inside the try block, so the archive is gone before the handler runs and before
        // the file leaves scope.
        CArchive ar(&file, CArchive::load);
        slider->Serialize(ar);
    } catch (CArchiveException* e) {
        failed = true;
        // MFC exceptions caught by pointer are released with Delete.
        e->Delete();
    }
    EXPECT_TRUE(failed);
    // The failure came before a window was made, so the test still owns the slider and deletes it
    // directly.
    EXPECT_EQ(slider->GetSafeHwnd(), nullptr);
    delete slider;
}
