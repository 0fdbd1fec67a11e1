// Recent dock places: initial values, and the counted references that the
// two container parts hold on nodes of a container tree.

#include "BarTestSupport.h"

#include "toolkit/docking/ZYSPBarContainer.h"
#include "toolkit/docking/ZYSPDockingControlBar.h"
#include "toolkit/docking/ZYSPRecentDockInfo.h"

#include <gtest/gtest.h>

namespace {

// root -> middle -> leaf, the leaf holding one pane in its first part.
struct Tree {
    CZYSPBarContainer root;
    // The two inner nodes are on the heap and Tree has no destructor for them: once attached they
    // belong to the container tree, which can delete them itself. The root is a plain member and
    // must not be deleted that way.
    CZYSPBarContainer* middle = new CZYSPBarContainer;
    CZYSPBarContainer* leaf = new CZYSPBarContainer;
    // TRUE puts each node in its parent's first part. The leaf starts without a pane; the tests
    // add one with SetBar.
    Tree()
    {
        root.SetContainer(middle, TRUE);
        middle->SetContainer(leaf, TRUE);
    }
};

// Supplies two real pane windows on one frame. They need windows because StoreDockInfo records a
// pane's window rectangle and the sibling lists hold window handles.
class RecentDockInfoTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateFrame(m_frame));
        ASSERT_TRUE(CreateBar(m_pane, m_frame, 500, CBRS_LEFT, ZYSP_CBRS_FLOAT, {0, 0, 80, 200}));
        ASSERT_TRUE(CreateBar(m_other, m_frame, 501, CBRS_LEFT, ZYSP_CBRS_FLOAT, {100, 0, 180, 200}));
    }
    void TearDown() override { m_frame.DestroyWindow(); }

    CKeptFrame m_frame;
    // The tree holds docking panes.
    CZYSPDockingControlBar m_pane;
    CZYSPDockingControlBar m_other;
};

} // namespace

TEST(RecentDockInfo, StartsWithItsInitialValues)
{
    CZYSPControlBar bar;
    CZYSPRecentDockInfo& info = bar.GetRecentDockInfo();
    EXPECT_EQ(info.m_rectRecentFloatingRect, CRect(10, 10, 110, 110));
    EXPECT_EQ(info.m_dwRecentAlignmentToFrame, static_cast<DWORD>(CBRS_ALIGN_LEFT));
    EXPECT_EQ(info.m_nRecentRowIndex, 0);
    EXPECT_EQ(info.m_pRecentDockBar, nullptr);
    EXPECT_EQ(info.m_pRecentDockBarRow, nullptr);
    EXPECT_EQ(info.m_hRecentDefaultSlider, nullptr);
    EXPECT_EQ(info.m_hRecentMiniFrame, nullptr);
    EXPECT_EQ(info.m_pBar, &bar);
    // TRUE selects the part for docked places and FALSE the one for floating places; both have to
    // start with the same values.
    for (BOOL docked : {TRUE, FALSE}) {
        EXPECT_EQ(info.GetRecentRect(docked), CRect(0, 0, 30, 30));
        EXPECT_FALSE(info.GetRecentRect(docked).IsRectEmpty());
        EXPECT_EQ(info.GetRecentPercent(docked), 50);
        EXPECT_TRUE(info.IsRecentFirstPart(docked));
        EXPECT_EQ(info.GetRecentContainer(docked), nullptr);
        EXPECT_EQ(info.GetRecentTabContainer(docked), nullptr);
        EXPECT_TRUE(info.GetRecentSiblingList(docked).IsEmpty());
    }
    // The movable bar's own state starts alike.
    EXPECT_EQ(bar.GetMRUWidth(), 32767);
    EXPECT_EQ(bar.m_cxLeftBorder, 6);
    EXPECT_EQ(bar.m_cxRightBorder, 6);
    EXPECT_EQ(bar.m_cyTopBorder, 2);
    EXPECT_EQ(bar.m_cyBottomBorder, 2);
    EXPECT_EQ(bar.m_cxGap, 2);
    EXPECT_TRUE(bar.AllowsRowSiblings());
    EXPECT_EQ(bar.GetDockingMode(), 2);
}

TEST_F(RecentDockInfoTest, StoringTheSameNodeTwiceKeepsItsCount)
{
    Tree tree;
    tree.leaf->SetBar(&m_pane, TRUE);
    // Declared after the tree and so destroyed before it, while the node it still refers to
    // exists.
    CZYSPRecentContainerInfo part;
    part.StoreDockInfo(tree.leaf, &m_pane, nullptr, 40);
    EXPECT_EQ(tree.leaf->GetRefCount(), 1);
    // The same node is stored again with a new percentage. Taking a reference without giving back
    // the earlier one would make the count 2.
    part.StoreDockInfo(tree.leaf, &m_pane, nullptr, 45);
    EXPECT_EQ(tree.leaf->GetRefCount(), 1);
    EXPECT_EQ(part.m_pRecentBarContainer, tree.leaf);
    EXPECT_EQ(part.m_nRecentPercent, 45);
    EXPECT_TRUE(part.m_bIsRecentLeftBar);

    CRect window;
    m_pane.GetWindowRect(&window);
    // The stored rectangle is in screen coordinates, as GetWindowRect returns it.
    EXPECT_EQ(part.m_rectDockedRect, window);
}

TEST_F(RecentDockInfoTest, FirstPartFlagFollowsThePanesPlace)
{
    CZYSPBarContainer node;
    node.SetBar(&m_other, TRUE);
    node.SetBar(&m_pane, FALSE);
    CZYSPRecentContainerInfo part;
    part.StoreDockInfo(&node, &m_pane, nullptr, 50);
    // The pane sits in the node's second part, so the flag turns from its initial TRUE to FALSE.
    EXPECT_FALSE(part.m_bIsRecentLeftBar);
    // Without a node the flag keeps its value.
    part.StoreDockInfo(nullptr, &m_pane, nullptr, 50);
    // Storing no node still gives back the reference, so the count falls to 0 although the flag
    // stays as it was.
    EXPECT_FALSE(part.m_bIsRecentLeftBar);
    EXPECT_EQ(node.GetRefCount(), 0);
    // For a tab the tabbed bar is the subject.
    part.StoreDockInfo(&node, &m_pane, &m_other, 50);
    // With a third argument the flag describes m_other, which is in the first part, even though
    // m_pane is passed as well.
    EXPECT_TRUE(part.m_bIsRecentLeftBar);
    part.StoreDockInfo(nullptr, &m_pane, nullptr, 50);
}

TEST_F(RecentDockInfoTest, ATabClearsTheContainerAndAPaneTheTabContainer)
{
    CZYSPBarContainer root;
    // The test reads the counts of both nodes after they fall to 0, so it needs nodes that outlive
    // their last reference. As direct children of the root these do, unlike the deeper leaf in the
    // next test.
    auto* first = new CZYSPBarContainer;
    auto* second = new CZYSPBarContainer;
    root.SetContainer(first, TRUE);
    root.SetContainer(second, FALSE);
    first->SetBar(&m_pane, TRUE);
    second->SetBar(&m_other, TRUE);

    CZYSPRecentContainerInfo part;
    part.StoreDockInfo(first, &m_pane, nullptr, 50);
    // A part refers to one node at a time, either as a pane's container or as a tab's. Passing a
    // tabbed bar moves the reference from first to second: their counts go from 1 and 0 to 0 and
    // 1.
    part.StoreDockInfo(second, &m_pane, &m_other, 30);
    EXPECT_EQ(part.m_pRecentBarContainer, nullptr);
    EXPECT_EQ(part.m_pRecentContaiterOfTabWnd, second);
    EXPECT_EQ(first->GetRefCount(), 0);
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_EQ(part.m_nRecentPercent, 30);

    // The way back is symmetrical: without a tabbed bar the tab container is cleared and its
    // reference returned.
    part.StoreDockInfo(first, &m_pane, nullptr, 60);
    EXPECT_EQ(part.m_pRecentBarContainer, first);
    EXPECT_EQ(part.m_pRecentContaiterOfTabWnd, nullptr);
    EXPECT_EQ(second->GetRefCount(), 0);
    EXPECT_EQ(first->GetRefCount(), 1);
    part.StoreDockInfo(nullptr, &m_pane, nullptr, 60);
    EXPECT_EQ(first->GetRefCount(), 0);
}

TEST_F(RecentDockInfoTest, ReleasingTheLastReferenceLetsAnEmptiedNodeGo)
{
    Tree tree;
    tree.leaf->SetBar(&m_pane, TRUE);
    CZYSPRecentContainerInfo part;
    part.StoreDockInfo(tree.leaf, &m_pane, nullptr, 50);

    // Referenced, the leaf with one pane stays in its tree.
    tree.root.ReleaseEmptyNodes();
    ASSERT_EQ(tree.middle->GetContainer(TRUE), tree.leaf);

    // The last reference goes: the leaf hands its pane up and is deleted.
    part.StoreDockInfo(nullptr, &m_pane, nullptr, 50);
    EXPECT_EQ(part.m_pRecentBarContainer, nullptr);
    EXPECT_EQ(tree.middle->GetContainer(TRUE), nullptr);
    // The pane takes over the first part of middle, the place the leaf had.
    EXPECT_EQ(tree.middle->GetBar(TRUE), &m_pane);
    // The root's own child stays.
    EXPECT_EQ(tree.root.GetContainer(TRUE), tree.middle);
}

TEST_F(RecentDockInfoTest, CopyTakesReferencesAndKeepsTheFirstPartFlag)
{
    CZYSPBarContainer node;
    node.SetBar(&m_other, TRUE);
    node.SetBar(&m_pane, FALSE);
    CZYSPRecentContainerInfo source;
    source.StoreDockInfo(&node, &m_pane, nullptr, 35);
    source.m_lstRecentListOfBars.AddTail(m_pane.m_hWnd);
    source.m_lstRecentListOfBars.AddTail(m_other.m_hWnd);
    // The source flag has to be FALSE here, or the later check that the copy kept its own TRUE
    // would show nothing.
    ASSERT_FALSE(source.m_bIsRecentLeftBar);

    CZYSPRecentContainerInfo copy;
    // An entry already in the target list shows that CopyFrom replaces the list: appending would
    // give 3 entries, not 2.
    copy.m_lstRecentListOfBars.AddTail(m_frame.m_hWnd);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_pRecentBarContainer, &node);
    // Source and copy each hold a reference of their own, so either can release the node without
    // affecting the other's claim.
    EXPECT_EQ(node.GetRefCount(), 2);
    EXPECT_EQ(copy.m_nRecentPercent, 35);
    EXPECT_EQ(copy.m_rectDockedRect, source.m_rectDockedRect);
    EXPECT_TRUE(copy.m_bIsRecentLeftBar);
    ASSERT_EQ(copy.m_lstRecentListOfBars.GetCount(), 2);
    EXPECT_EQ(copy.m_lstRecentListOfBars.GetHead(), m_pane.m_hWnd);
    EXPECT_EQ(copy.m_lstRecentListOfBars.GetTail(), m_other.m_hWnd);

    // Copying an empty part releases what the copy held.
    CZYSPRecentContainerInfo empty;
    copy.CopyFrom(empty);
    EXPECT_EQ(copy.m_pRecentBarContainer, nullptr);
    EXPECT_EQ(node.GetRefCount(), 1);
    source.StoreDockInfo(nullptr, &m_pane, nullptr, 50);
    EXPECT_EQ(node.GetRefCount(), 0);
}

TEST_F(RecentDockInfoTest, CopyFromTakesOnlyTheAskedPart)
{
    CZYSPRecentDockInfo& from = m_other.GetRecentDockInfo();
    // Sets every value apart from the defaults, so each check below shows which call brought a
    // value over.
    from.m_rectRecentFloatingRect = CRect(1, 2, 3, 4);
    from.m_dwRecentAlignmentToFrame = CBRS_ALIGN_RIGHT;
    from.GetRecentRect(TRUE) = CRect(5, 6, 7, 8);
    from.GetRecentRect(FALSE) = CRect(9, 10, 11, 12);

    CZYSPRecentDockInfo& to = m_pane.GetRecentDockInfo();
    const CRect ownFloating = to.m_rectRecentFloatingRect;
    // TRUE copies the docked rectangle together with the alignment to the frame; the floating
    // rectangles stay for the FALSE call.
    to.CopyFrom(from, TRUE);
    EXPECT_EQ(to.m_dwRecentAlignmentToFrame, static_cast<DWORD>(CBRS_ALIGN_RIGHT));
    EXPECT_EQ(to.GetRecentRect(TRUE), CRect(5, 6, 7, 8));
    EXPECT_EQ(to.m_rectRecentFloatingRect, ownFloating);
    EXPECT_EQ(to.GetRecentRect(FALSE), CRect(0, 0, 30, 30));

    to.CopyFrom(from, FALSE);
    EXPECT_EQ(to.m_rectRecentFloatingRect, CRect(1, 2, 3, 4));
    EXPECT_EQ(to.GetRecentRect(FALSE), CRect(9, 10, 11, 12));

    CList<HWND, HWND> siblings;
    siblings.AddTail(m_frame.m_hWnd);
    to.SetRecentSiblingList(siblings, TRUE);
    // Setting the same list twice must leave 1 entry, not 2, because the call replaces the stored
    // list. The floating part's list stays empty.
    to.SetRecentSiblingList(siblings, TRUE);
    EXPECT_EQ(to.GetRecentSiblingList(TRUE).GetCount(), 1);
    EXPECT_TRUE(to.GetRecentSiblingList(FALSE).IsEmpty());
}
