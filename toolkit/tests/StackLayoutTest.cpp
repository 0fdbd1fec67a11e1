// The stack tab window's geometry: captions above and below the active page,
// the whole area for a single page without its caption, and the two caption
// areas a dragged pane may be dropped on.

#include "toolkit/controls/ZYSPStackLayout.h"

#include <gtest/gtest.h>

namespace {

const CRect kClient(0, 0, 200, 300);
// Captions stack from row 1, so with a height of 20 the first one covers 1 to 21 and the next 21
// to 41.
constexpr int kCaption = 20;

} // namespace

TEST(StackLayout, TheSecondOfThreeActiveHasOneCaptionAboveItsPageAndOneAtTheBottom)
{
    const ZYSPStackLayout layout = ZYSPLayOutStack(kClient, 0, kCaption, 3, 1, 3, true);
    ASSERT_EQ(layout.captions.size(), 3u);
    EXPECT_EQ(layout.captions[0], CRect(1, 1, 200, 21));
    EXPECT_EQ(layout.captions[1], CRect(1, 21, 200, 41));
    // The page starts where the active caption ends, at 41, and stops at 279, one pixel short of
    // the lower caption at 280. It is also one pixel narrower on the right than the captions.
    EXPECT_EQ(layout.pageRect, CRect(1, 41, 199, 279));
    EXPECT_EQ(layout.captions[2], CRect(1, 280, 200, 300));

    CRect top, bottom;
    ZYSPStackTabAreas(layout.captions, top, bottom);
    // Captions 0 and 1 merge into one area, 1 to 41.
    EXPECT_EQ(top, CRect(1, 1, 200, 41));
    EXPECT_EQ(bottom, CRect(1, 280, 200, 300));
}

TEST(StackLayout, ActivatingTheThirdMovesItsCaptionUpAndThePageBelowIt)
{
    const ZYSPStackLayout layout = ZYSPLayOutStack(kClient, 0, kCaption, 3, 2, 3, true);
    EXPECT_EQ(layout.captions[1], CRect(1, 21, 200, 41));
    EXPECT_EQ(layout.captions[2], CRect(1, 41, 200, 61));
    EXPECT_EQ(layout.pageRect, CRect(1, 61, 199, 299));
    CRect top, bottom;
    ZYSPStackTabAreas(layout.captions, top, bottom);
    EXPECT_EQ(top, CRect(1, 1, 200, 61));
    // The last page is active, so no caption lies below it and the lower area comes back empty.
    EXPECT_TRUE(bottom.IsRectEmpty());

    // The first active: every other caption at the bottom.
    const ZYSPStackLayout first = ZYSPLayOutStack(kClient, 0, kCaption, 3, 0, 3, true);
    // Two captions below take 40 pixels: 300 - 40 = 260, and the page ends one pixel above that.
    EXPECT_EQ(first.pageRect, CRect(1, 21, 199, 259));
    EXPECT_EQ(first.captions[1], CRect(1, 260, 200, 280));
    EXPECT_EQ(first.captions[2], CRect(1, 280, 200, 300));
    ZYSPStackTabAreas(first.captions, top, bottom);
    EXPECT_EQ(top, CRect(1, 1, 200, 21));
    EXPECT_EQ(bottom, CRect(1, 260, 200, 300));
}

TEST(StackLayout, ASinglePageWithoutItsCaptionTakesTheWholeArea)
{
    struct Case {
        int border;
        bool hideSingle;
        CRect page;
        CRect caption;
    };
    // The border adds to the one-pixel margin on all four sides: with 3, the left edge is 1 + 3 =
    // 4 and the right edge 200 - 1 - 3 = 196.
    const Case cases[] = {
        {0, true, CRect(1, 1, 199, 299), CRect(0, 0, 0, 0)},
        {3, true, CRect(4, 4, 196, 296), CRect(0, 0, 0, 0)},
        // Shown single captions take their row.
        {0, false, CRect(1, 21, 199, 299), CRect(1, 1, 200, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << c.border << " hide " << c.hideSingle);
        const ZYSPStackLayout layout = ZYSPLayOutStack(kClient, c.border, kCaption, 1, 0, 1, c.hideSingle);
        EXPECT_EQ(layout.pageRect, c.page);
        // A hidden caption keeps its entry as a zero rectangle, so caption indexes still match
        // page indexes.
        ASSERT_EQ(layout.captions.size(), 1u);
        EXPECT_EQ(layout.captions[0], c.caption);
    }
    const ZYSPStackLayout none = ZYSPLayOutStack(kClient, 0, kCaption, 0, -1, 0, true);
    EXPECT_TRUE(none.captions.empty());
}
