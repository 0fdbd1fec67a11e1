// The base look: its life cycle as the active visual manager, and what its
// operations paint on memory bitmaps, pixel by pixel.

#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/tests/LookFakes.h"
#include "toolkit/tests/MemoryCanvas.h"
#include "toolkit/tests/PinnedLookColors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CTestLook : public CZYSPVisualManager {
    DECLARE_DYNCREATE(CTestLook)
};
IMPLEMENT_DYNCREATE(CTestLook, CZYSPVisualManager)

// Leaves no manager active before and after each case.
class VisualManagerLifeTest : public testing::Test {
protected:
    void SetUp() override { CZYSPVisualManager::SetDefaultManager(nullptr); }
    void TearDown() override { CZYSPVisualManager::SetDefaultManager(nullptr); }
};

TEST_F(VisualManagerLifeTest, FirstRequestMakesTheBaseLookOnDemandAndKeepsIt)
{
    ASSERT_EQ(CZYSPVisualManager::GetActive(), nullptr);
    CZYSPVisualManager* first = CZYSPVisualManager::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetRuntimeClass(), RUNTIME_CLASS(CZYSPVisualManager));
    EXPECT_TRUE(first->IsCreatedOnDemand());
    EXPECT_EQ(CZYSPVisualManager::GetInstance(), first);
    EXPECT_EQ(CZYSPVisualManager::GetActive(), first);
}

TEST_F(VisualManagerLifeTest, DefaultManagerIgnoresClassesThatAreNotVisualManagers)
{
    CZYSPVisualManager* first = CZYSPVisualManager::GetInstance();
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CDC));
    EXPECT_EQ(CZYSPVisualManager::GetActive(), first);
    EXPECT_EQ(CZYSPVisualManager::GetInstance(), first);
}

TEST_F(VisualManagerLifeTest, DefaultManagerReplacesTheActiveLookOnTheNextRequest)
{
    CZYSPVisualManager::GetInstance();
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CTestLook));
    EXPECT_EQ(CZYSPVisualManager::GetActive(), nullptr);
    CZYSPVisualManager* derived = CZYSPVisualManager::GetInstance();
    EXPECT_TRUE(derived->IsKindOf(RUNTIME_CLASS(CTestLook)));
    EXPECT_TRUE(derived->IsCreatedOnDemand());

    CZYSPVisualManager::SetDefaultManager(nullptr);
    EXPECT_EQ(CZYSPVisualManager::GetActive(), nullptr);
    EXPECT_EQ(CZYSPVisualManager::GetInstance()->GetRuntimeClass(), RUNTIME_CLASS(CZYSPVisualManager));
}

TEST_F(VisualManagerLifeTest, OnlyTheActiveNonTemporaryManagerClearsThePointer)
{
    {
        CZYSPVisualManager own(FALSE);
        EXPECT_EQ(CZYSPVisualManager::GetActive(), &own);
        EXPECT_FALSE(own.IsCreatedOnDemand());
        EXPECT_EQ(CZYSPVisualManager::GetInstance(), &own);
    }
    EXPECT_EQ(CZYSPVisualManager::GetActive(), nullptr);

    CZYSPVisualManager* active = CZYSPVisualManager::GetInstance();
    {
        CZYSPVisualManager temporary(TRUE);
        CZYSPVisualManager second(FALSE);
        EXPECT_EQ(CZYSPVisualManager::GetActive(), active);
    }
    EXPECT_EQ(CZYSPVisualManager::GetActive(), active);
}

class BaseLookTest : public PinnedLookColors {
protected:
    LookFakes m_fakes;
    CZYSPVisualManager m_look{TRUE};
};

struct BorderCase {
    const char* name;
    DWORD style;
    bool floating;
    bool canFloat;
    CRect after;
    std::vector<std::pair<POINT, COLORREF>> pixels;
};

TEST_F(BaseLookTest, BarBorderPaintsTheEdgesOfItsStyleAndMovesTheRectIn)
{
    constexpr DWORD left = 0x100, top = 0x200, right = 0x400, bottom = 0x800;
    const BorderCase cases[] = {
        {"left and top", left | top, false, true, CRect(1, 1, 12, 8),
         {{{0, 0}, kHighlight}, {{0, 6}, kHighlight}, {{0, 7}, kGround}, {{10, 0}, kHighlight},
          {{11, 0}, kGround}, {{5, 5}, kGround}}},
        {"right and bottom", right | bottom, false, true, CRect(0, 0, 11, 7),
         {{{11, 0}, kShadow}, {{11, 7}, kShadow}, {{0, 7}, kShadow}, {{10, 7}, kShadow}, {{0, 0}, kGround}}},
        {"floating keeps its rect", left | top | right | bottom, true, true, CRect(0, 0, 12, 8),
         {{{0, 0}, kGround}, {{11, 7}, kGround}}},
        {"no border bits", 0x2000, false, false, CRect(0, 0, 12, 8), {{{0, 0}, kGround}, {{0, 1}, kGround}}},
        {"cannot float: etched top", top, false, false, CRect(0, 1, 12, 8),
         {{{0, 0}, kShadow}, {{11, 0}, kShadow}, {{0, 1}, kHighlight}, {{11, 1}, kHighlight}, {{0, 2}, kGround}}},
    };
    for (const BorderCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas(12, 8, kGround);
        FakeBar bar;
        bar.facts.barStyle = c.style;
        bar.facts.floating = c.floating;
        bar.facts.canFloat = c.canFloat;
        canvas.Dc().SetBkColor(RGB(9, 9, 9));
        CRect rect(0, 0, 12, 8);
        m_look.OnDrawBarBorder(&canvas.Dc(), bar.Get(), rect);
        EXPECT_EQ(rect, c.after);
        for (const auto& [at, color] : c.pixels)
            EXPECT_EQ(canvas.Get(at.x, at.y), color) << at.x << "," << at.y;
        EXPECT_EQ(canvas.Dc().GetBkColor(), RGB(9, 9, 9));
    }
}

struct GripperCase {
    const char* name;
    BOOL horizontal;
    BOOL look2000;
    CRect rect;
    std::vector<std::pair<POINT, COLORREF>> pixels;
};

TEST_F(BaseLookTest, GripperRidgesFollowLook2000)
{
    const GripperCase cases[] = {
        {"horizontal", TRUE, FALSE, CRect(0, 0, 10, 24),
         {{{3, 2}, kHighlight}, {{3, 20}, kHighlight}, {{5, 2}, kShadow}, {{4, 21}, kShadow},
          {{3, 21}, kHighlight}, {{4, 10}, kGround}, {{3, 1}, kGround}, {{3, 22}, kGround},
          {{7, 2}, kHighlight}, {{9, 10}, kShadow}, {{7, 21}, kHighlight}, {{6, 10}, kGround}}},
        {"horizontal, look 2000", TRUE, TRUE, CRect(0, 0, 10, 24),
         {{{4, 3}, kHighlight}, {{6, 3}, kShadow}, {{4, 20}, kShadow}, {{4, 2}, kGround}, {{4, 21}, kGround},
          {{8, 10}, kGround}, {{3, 10}, kGround}}},
        {"vertical", FALSE, FALSE, CRect(0, 0, 24, 10),
         {{{2, 3}, kHighlight}, {{2, 5}, kShadow}, {{21, 3}, kHighlight}, {{21, 4}, kShadow},
          {{2, 7}, kHighlight}, {{21, 7}, kHighlight}, {{10, 9}, kShadow}, {{10, 6}, kGround},
          {{1, 3}, kGround}, {{22, 3}, kGround}}},
        {"vertical, look 2000", FALSE, TRUE, CRect(0, 0, 24, 10),
         {{{3, 4}, kHighlight}, {{20, 4}, kShadow}, {{3, 6}, kShadow}, {{2, 4}, kGround}, {{10, 8}, kGround}}},
    };
    for (const GripperCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas(24, 24, kGround);
        m_look.look2000 = c.look2000;
        m_look.OnDrawBarGripper(&canvas.Dc(), c.rect, c.horizontal, nullptr);
        for (const auto& [at, color] : c.pixels)
            EXPECT_EQ(canvas.Get(at.x, at.y), color) << at.x << "," << at.y;
    }
}

TEST_F(BaseLookTest, BarBackgroundFillsTheClipWithFaceOrTheClientWhenTheClipIsEmpty)
{
    FakeBar bar;
    MemoryCanvas clipped(10, 10, kGround);
    m_look.OnFillBarBackground(&clipped.Dc(), bar.Get(), CRect(0, 0, 10, 10), CRect(2, 2, 6, 6));
    EXPECT_EQ(clipped.Get(2, 2), kFace);
    EXPECT_EQ(clipped.Get(5, 5), kFace);
    EXPECT_EQ(clipped.Get(6, 6), kGround);
    EXPECT_EQ(clipped.Get(1, 1), kGround);

    MemoryCanvas whole(10, 10, kGround);
    m_look.OnFillBarBackground(&whole.Dc(), bar.Get(), CRect(0, 0, 10, 10), CRect());
    EXPECT_EQ(whole.Get(0, 0), kFace);
    EXPECT_EQ(whole.Get(9, 9), kFace);
}

TEST_F(BaseLookTest, CaptionBarFillsWithItsColourOrShadow)
{
    FakeBar bar;
    bar.facts.kinds = ZYSPBarCaptionBar;
    bar.facts.captionBackColor = RGB(0, 128, 255);
    MemoryCanvas coloured(10, 10, kGround);
    m_look.OnFillBarBackground(&coloured.Dc(), bar.Get(), CRect(0, 0, 10, 10), CRect(0, 0, 4, 4));
    EXPECT_EQ(coloured.Get(3, 3), RGB(0, 128, 255));
    EXPECT_EQ(coloured.Get(4, 4), kGround);

    bar.facts.captionBackColor = kZYSPDefaultColor;
    MemoryCanvas plain(10, 10, kGround);
    m_look.OnFillBarBackground(&plain.Dc(), bar.Get(), CRect(0, 0, 10, 10), CRect(0, 0, 4, 4));
    EXPECT_EQ(plain.Get(0, 0), kShadow);
}

TEST_F(BaseLookTest, StackPaneFillsItsOwnBackground)
{
    FakeBar bar;
    bar.facts.kinds = ZYSPBarStackPane | ZYSPBarToolBar;
    bar.facts.fillOwnBackground = [](const CZYSPBaseControlBar&, CDC* dc, const CRect& rect) {
        dc->FillSolidRect(&rect, RGB(77, 66, 55));
    };
    MemoryCanvas canvas(10, 10, kGround);
    m_look.OnFillBarBackground(&canvas.Dc(), bar.Get(), CRect(0, 0, 8, 8), CRect(0, 0, 2, 2));
    EXPECT_EQ(canvas.Get(7, 7), RGB(77, 66, 55));
    EXPECT_EQ(canvas.Get(8, 8), kGround);
}

} // namespace
