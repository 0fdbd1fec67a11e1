// The base look: its life cycle as the active visual manager, and what its
// operations paint on memory bitmaps, pixel by pixel.

#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/tests/LookFakes.h"
#include "toolkit/tests/MemoryCanvas.h"
#include "toolkit/tests/PinnedLookColors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds nothing but a runtime class of its own, by which the cases can ask for this look and
// recognise it. DYNCREATE allows an object to be made from that class alone.
class CTestLook : public CZYSPVisualManager {
    DECLARE_DYNCREATE(CTestLook)
};
IMPLEMENT_DYNCREATE(CTestLook, CZYSPVisualManager)

// Leaves no manager active before and after each case.
class VisualManagerLifeTest : public testing::Test {
protected:
    // The active manager is shared by the whole process; without this a look left by one case
    // would be the starting point of the next.
    void SetUp() override { CZYSPVisualManager::SetDefaultManager(nullptr); }
    void TearDown() override { CZYSPVisualManager::SetDefaultManager(nullptr); }
};

TEST_F(VisualManagerLifeTest, FirstRequestMakesTheBaseLookOnDemandAndKeepsIt)
{
    // The case needs an empty start, otherwise GetInstance would return an existing look and
    // create nothing.
    ASSERT_EQ(CZYSPVisualManager::GetActive(), nullptr);
    CZYSPVisualManager* first = CZYSPVisualManager::GetInstance();
    ASSERT_NE(first, nullptr);
    // Compares the exact class; IsKindOf would let a derived look pass as well.
    EXPECT_EQ(first->GetRuntimeClass(), RUNTIME_CLASS(CZYSPVisualManager));
    EXPECT_TRUE(first->IsCreatedOnDemand());
    EXPECT_EQ(CZYSPVisualManager::GetInstance(), first);
    EXPECT_EQ(CZYSPVisualManager::GetActive(), first);
}

TEST_F(VisualManagerLifeTest, DefaultManagerIgnoresClassesThatAreNotVisualManagers)
{
    CZYSPVisualManager* first = CZYSPVisualManager::GetInstance();
    // CDC has a runtime class but does not derive from the visual manager. The call has no effect
    // at all: even the active look stays.
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CDC));
    EXPECT_EQ(CZYSPVisualManager::GetActive(), first);
    EXPECT_EQ(CZYSPVisualManager::GetInstance(), first);
}

TEST_F(VisualManagerLifeTest, DefaultManagerReplacesTheActiveLookOnTheNextRequest)
{
    CZYSPVisualManager::GetInstance();
    // The change takes two steps: this call drops the active look at once, and the new one is made
    // when GetInstance is next called. In between GetActive is null.
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CTestLook));
    EXPECT_EQ(CZYSPVisualManager::GetActive(), nullptr);
    CZYSPVisualManager* derived = CZYSPVisualManager::GetInstance();
    EXPECT_TRUE(derived->IsKindOf(RUNTIME_CLASS(CTestLook)));
    EXPECT_TRUE(derived->IsCreatedOnDemand());

    // Null brings back the base class as the default. The pointer in derived is not used after
    // this point, since that look is no longer active.
    CZYSPVisualManager::SetDefaultManager(nullptr);
    EXPECT_EQ(CZYSPVisualManager::GetActive(), nullptr);
    EXPECT_EQ(CZYSPVisualManager::GetInstance()->GetRuntimeClass(), RUNTIME_CLASS(CZYSPVisualManager));
}

TEST_F(VisualManagerLifeTest, OnlyTheActiveNonTemporaryManagerClearsThePointer)
{
    {
        // Built with FALSE while nothing is active, a manager makes itself the active one, and
        // GetInstance returns it instead of creating another. Leaving the scope clears the pointer
        // again.
        CZYSPVisualManager own(FALSE);
        EXPECT_EQ(CZYSPVisualManager::GetActive(), &own);
        EXPECT_FALSE(own.IsCreatedOnDemand());
        EXPECT_EQ(CZYSPVisualManager::GetInstance(), &own);
    }
    EXPECT_EQ(CZYSPVisualManager::GetActive(), nullptr);

    CZYSPVisualManager* active = CZYSPVisualManager::GetInstance();
    {
        // Neither object takes over: the first is temporary, and the second finds a look already
        // active. Their destructors must therefore leave the pointer alone, as the check after the
        // scope confirms.
        CZYSPVisualManager temporary(TRUE);
        CZYSPVisualManager second(FALSE);
        EXPECT_EQ(CZYSPVisualManager::GetActive(), active);
    }
    EXPECT_EQ(CZYSPVisualManager::GetActive(), active);
}

// The cases paint with a temporary look, which does not become the active manager. The fakes are
// declared before it, so they are constructed first and destroyed last.
class BaseLookTest : public PinnedLookColors {
protected:
    LookFakes m_fakes;
    CZYSPVisualManager m_look{TRUE};
};

// One bar and what is expected of it: the rectangle handed back after painting, and sample pixels
// of a canvas of 12 by 8.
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
    // With left and top the lines stop one pixel short of the far corners, so (0, 7) and (11, 0)
    // keep the ground. Right and bottom cover their full length. The etched top takes two rows,
    // shadow at 0 and highlight at 1, yet moves the rectangle in by one, so the highlight row lies
    // inside the returned rectangle.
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
        // A colour used nowhere else in the case. Filling solid rectangles changes the background
        // colour of a device context, so the check at the end shows that the look puts the old one
        // back.
        canvas.Dc().SetBkColor(RGB(9, 9, 9));
        CRect rect(0, 0, 12, 8);
        m_look.OnDrawBarBorder(&canvas.Dc(), bar.Get(), rect);
        EXPECT_EQ(rect, c.after);
        for (const auto& [at, color] : c.pixels)
            EXPECT_EQ(canvas.Get(at.x, at.y), color) << at.x << "," << at.y;
        EXPECT_EQ(canvas.Dc().GetBkColor(), RGB(9, 9, 9));
    }
}

// A gripper's direction and style, the rectangle it gets, and sample pixels on and around its
// ridges.
struct GripperCase {
    const char* name;
    BOOL horizontal;
    BOOL look2000;
    CRect rect;
    std::vector<std::pair<POINT, COLORREF>> pixels;
};

TEST_F(BaseLookTest, GripperRidgesFollowLook2000)
{
    // Without look2000 there are two ridges, three pixels thick: for the horizontal bar at x 3 to
    // 5 and 7 to 9, with y from 2 to 21. With it there is one, at x 4 to 6 and y 3 to 20. The
    // vertical cases swap x and y. The corners differ too: (3, 21) is highlight in the double
    // form, while (4, 20) is shadow in the single one.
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
        // The same look object serves the whole loop, so the flag is set anew for each case.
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
    // The right and bottom of the clip are not part of it: of 2 to 6 the pixel at 5 is painted and
    // the one at 6 is not.
    m_look.OnFillBarBackground(&clipped.Dc(), bar.Get(), CRect(0, 0, 10, 10), CRect(2, 2, 6, 6));
    EXPECT_EQ(clipped.Get(2, 2), kFace);
    EXPECT_EQ(clipped.Get(5, 5), kFace);
    EXPECT_EQ(clipped.Get(6, 6), kGround);
    EXPECT_EQ(clipped.Get(1, 1), kGround);

    MemoryCanvas whole(10, 10, kGround);
    // An empty clip stands for no limit, not for nothing to paint, so both far corners of the
    // client rectangle get the face colour.
    m_look.OnFillBarBackground(&whole.Dc(), bar.Get(), CRect(0, 0, 10, 10), CRect());
    EXPECT_EQ(whole.Get(0, 0), kFace);
    EXPECT_EQ(whole.Get(9, 9), kFace);
}

TEST_F(BaseLookTest, CaptionBarFillsWithItsColourOrShadow)
{
    FakeBar bar;
    // The kind flag sends the fill down the caption bar's branch, which uses the bar's own colour
    // but still keeps to the clip: (3, 3) is painted, (4, 4) is not.
    bar.facts.kinds = ZYSPBarCaptionBar;
    bar.facts.captionBackColor = RGB(0, 128, 255);
    MemoryCanvas coloured(10, 10, kGround);
    m_look.OnFillBarBackground(&coloured.Dc(), bar.Get(), CRect(0, 0, 10, 10), CRect(0, 0, 4, 4));
    EXPECT_EQ(coloured.Get(3, 3), RGB(0, 128, 255));
    EXPECT_EQ(coloured.Get(4, 4), kGround);

    // The default colour means that none was chosen; the bar then takes the shadow colour, not the
    // face colour of other bars.
    bar.facts.captionBackColor = kZYSPDefaultColor;
    MemoryCanvas plain(10, 10, kGround);
    m_look.OnFillBarBackground(&plain.Dc(), bar.Get(), CRect(0, 0, 10, 10), CRect(0, 0, 4, 4));
    EXPECT_EQ(plain.Get(0, 0), kShadow);
}

TEST_F(BaseLookTest, StackPaneFillsItsOwnBackground)
{
    FakeBar bar;
    // Both kinds are set to show that the stack pane wins over the toolbar.
    bar.facts.kinds = ZYSPBarStackPane | ZYSPBarToolBar;
    bar.facts.fillOwnBackground = [](const CZYSPBaseControlBar&, CDC* dc, const CRect& rect) {
        dc->FillSolidRect(&rect, RGB(77, 66, 55));
    };
    MemoryCanvas canvas(10, 10, kGround);
    m_look.OnFillBarBackground(&canvas.Dc(), bar.Get(), CRect(0, 0, 8, 8), CRect(0, 0, 2, 2));
    // The bar's own fill receives the client rectangle, not the clip: (7, 7) is painted although
    // the clip ends at 2.
    EXPECT_EQ(canvas.Get(7, 7), RGB(77, 66, 55));
    EXPECT_EQ(canvas.Get(8, 8), kGround);
}

TEST_F(BaseLookTest, ProgressWithNoTotalDrawsNothing)
{
    MemoryCanvas canvas(40, 12, kGround);
    // A total of 0 would be the divisor of the share. The whole canvas is compared, so neither a
    // bar nor a text may appear, even though the text is asked for.
    const auto before = canvas.Pixels();
    m_look.OnDrawStatusBarProgress(&canvas.Dc(), nullptr, CRect(0, 0, 40, 12), 0, 5, RGB(0, 0, 255),
                                   kZYSPDefaultColor, kZYSPDefaultColor, TRUE);
    EXPECT_EQ(canvas.Pixels(), before);
}

TEST_F(BaseLookTest, ProgressFillsItsShareSolidOrAsAGradient)
{
    MemoryCanvas half(40, 12, kGround);
    // 100 of 200 on a width of 40 fills 20 columns, x 0 to 19. With the default as second colour
    // the fill is solid.
    m_look.OnDrawStatusBarProgress(&half.Dc(), nullptr, CRect(0, 0, 40, 12), 200, 100, RGB(0, 0, 255),
                                   kZYSPDefaultColor, kZYSPDefaultColor, FALSE);
    EXPECT_EQ(half.Get(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(half.Get(19, 11), RGB(0, 0, 255));
    EXPECT_EQ(half.Get(20, 0), kGround);

    MemoryCanvas gradient(64, 4, kGround);
    // Here the bar is full and a second colour is given, so the fill runs from the first to the
    // second. Column x gets 252 * x / 64 of blue: the last one, 63, has 248 and does not quite
    // reach 252.
    m_look.OnDrawStatusBarProgress(&gradient.Dc(), nullptr, CRect(0, 0, 64, 4), 10, 10, RGB(0, 0, 0),
                                   RGB(0, 0, 252), kZYSPDefaultColor, FALSE);
    EXPECT_EQ(gradient.Get(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(gradient.Get(63, 0), RGB(0, 0, 252 * 63 / 64));
}

TEST_F(BaseLookTest, FullProgressShowsOneHundredPerCentOverTheWholeBar)
{
    MemoryCanvas full(60, 16, kGround);
    // Set beforehand to a colour that the look does not use, so that the check below can tell
    // whether it was restored.
    full.Dc().SetTextColor(RGB(3, 3, 3));
    m_look.OnDrawStatusBarProgress(&full.Dc(), nullptr, CRect(0, 0, 60, 16), 7, 7, RGB(0, 0, 255),
                                   kZYSPDefaultColor, RGB(255, 255, 0), TRUE);
    int bar = 0, text = 0, other = 0;
    for (COLORREF pixel : full.Pixels()) {
        if (pixel == RGB(0, 0, 255))
            ++bar;
        else if (pixel == RGB(255, 255, 0))
            ++text;
        else
            ++other;
    }
    // The limits are loose because the number of pixels in the letters depends on the font; the
    // bar must still show on more than 480 of the 960 pixels.
    EXPECT_GT(text, 10) << "the text \"100%\" in the text colour over the filled part";
    EXPECT_GT(bar, 60 * 16 / 2);
    EXPECT_EQ(full.Dc().GetTextColor(), RGB(3, 3, 3));

    // The same text drawn again by hand, to be sure the look wrote "100%".
    MemoryCanvas expected(60, 16, RGB(0, 0, 255));
    // Drawn on a canvas already in the bar's colour, with a transparent background, so that just
    // the letters are added to it.
    expected.Dc().SetTextColor(RGB(255, 255, 0));
    expected.Dc().SetBkMode(TRANSPARENT);
    CRect rect(0, 0, 60, 16);
    expected.Dc().DrawText(L"100%", 4, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 60; ++x)
            differing += (full.Get(x, y) == RGB(255, 255, 0)) != (expected.Get(x, y) == RGB(255, 255, 0));
    EXPECT_EQ(differing, 0);
}

TEST_F(BaseLookTest, SeparatorIsAnEtchedPairThroughTheMiddle)
{
    MemoryCanvas upright(10, 6, kGround);
    m_look.OnDrawSeparator(&upright.Dc(), nullptr, CRect(0, 0, 10, 6), TRUE);
    // The middle of a width of 10 is 5, and the pair takes the columns on both sides of it, 4 and
    // 5. Their neighbours 3 and 6 stay untouched.
    EXPECT_EQ(upright.Get(4, 0), kShadow);
    EXPECT_EQ(upright.Get(5, 1), kHighlight);
    EXPECT_EQ(upright.Get(4, 5), kHighlight);   // the bottom-left corner takes the second colour
    EXPECT_EQ(upright.Get(3, 2), kGround);
    EXPECT_EQ(upright.Get(6, 2), kGround);

    MemoryCanvas lying(6, 10, kGround);
    m_look.OnDrawSeparator(&lying.Dc(), nullptr, CRect(0, 0, 6, 10), FALSE);
    // The same pair turned on its side: rows 4 and 5 of a height of 10, shadow above highlight.
    EXPECT_EQ(lying.Get(0, 4), kShadow);
    EXPECT_EQ(lying.Get(2, 5), kHighlight);
    EXPECT_EQ(lying.Get(2, 3), kGround);
}

TEST_F(BaseLookTest, StatusPaneBordersByStyle)
{
    struct PaneCase {
        UINT style;
        COLORREF topLeft;
        COLORREF bottomRight;
    };
    // Style 0 gives a sunken border, dark at the top left; 0x200 swaps the two colours, which
    // raises it; 0x100 leaves the border out. The middle of the pane is not filled in any of them.
    const PaneCase cases[] = {
        {0, kShadow, kHighlight},
        {0x200, kHighlight, kShadow},
        {0x100, kGround, kGround},
    };
    for (const PaneCase& c : cases) {
        SCOPED_TRACE(c.style);
        MemoryCanvas canvas(10, 10, kGround);
        m_look.OnDrawStatusBarPaneBorder(&canvas.Dc(), nullptr, CRect(0, 0, 10, 10), 1, c.style);
        EXPECT_EQ(canvas.Get(0, 0), c.topLeft);
        EXPECT_EQ(canvas.Get(9, 9), c.bottomRight);
        EXPECT_EQ(canvas.Get(5, 5), kGround);
    }
}

TEST_F(BaseLookTest, CaptionButtonGlyphsAndBorders)
{
    FakeCaptionButton button;
    button.facts.rect = CRect(0, 0, 15, 15);
    struct GlyphCase {
        UINT hitTest;
        BOOL horizontal;
        BOOL state;
        POINT black;   // a pixel of the glyph, relative to its top-left
    };
    // For the minimise button the state flag picks the direction of the arrow, which moves the
    // black point from row 3 to row 5.
    const GlyphCase cases[] = {
        {HTCLOSE, FALSE, FALSE, {4, 3}},
        {HTOBJECT, FALSE, FALSE, {4, 3}},     // 19, a docking pane's close button
        {HTMINBUTTON, FALSE, TRUE, {4, 5}},    // arrow down: its point
        {HTMINBUTTON, FALSE, FALSE, {4, 3}},   // arrow up: its point
        {HTMAXBUTTON, FALSE, TRUE, {0, 4}},    // pin lying: its needle
    };
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.hitTest);
        button.facts.hitTest = c.hitTest;
        MemoryCanvas canvas(15, 15, kGround);
        m_look.OnDrawCaptionButton(&canvas.Dc(), button.Get(), FALSE, c.horizontal, c.state, FALSE);
        // The glyph starts 3 pixels in from the button's corner. Its black is translated to a
        // system colour when the images are loaded, so the expected value goes through the same
        // mapping.
        EXPECT_EQ(canvas.Get(3 + c.black.x, 3 + c.black.y), CZYSPToolBarImages::MapToSysColor(RGB(0, 0, 0)));
        EXPECT_EQ(canvas.Get(0, 0), kLight);       // the raised double frame
        EXPECT_EQ(canvas.Get(14, 14), kDarkShadow);
        EXPECT_EQ(canvas.Get(1, 1), kHighlight);
    }
    // Another kind draws only its border.
    for (UINT other : {static_cast<UINT>(HTCAPTION), static_cast<UINT>(HTHELP)}) {
        SCOPED_TRACE(other);
        button.facts.hitTest = other;
        MemoryCanvas plain(15, 15, kGround);
        m_look.OnDrawCaptionButton(&plain.Dc(), button.Get(), FALSE, FALSE, FALSE, FALSE);
        // The centre, where a glyph would lie, keeps the ground, while the frame is drawn as
        // before.
        EXPECT_EQ(plain.Get(7, 7), kGround);
        EXPECT_EQ(plain.Get(0, 0), kLight);
    }
}

TEST_F(BaseLookTest, CheckedButtonsGetADitheredInteriorOutsideCustomisation)
{
    FakeButton button;
    button.facts.style = 0x10000;
    MemoryCanvas canvas(20, 20, kGround);
    m_look.OnFillButtonInterior(&canvas.Dc(), button.Get(), CRect(0, 0, 20, 20), ButtonsIsPressed);
    // The inset follows the system's border width. With a border of 1 it is 2, so (2, 2) is
    // dithered and (1, 1) still shows the ground.
    const int inset = 2 * GetSystemMetrics(SM_CXBORDER);
    EXPECT_EQ(canvas.Get(inset, inset), kDither);
    EXPECT_EQ(canvas.Get(inset - 1, inset - 1), kGround);

    // The button is checked and pressed as before; customising alone stops the fill.
    LookFakes::Settings().customizing = true;
    MemoryCanvas customising(20, 20, kGround);
    m_look.OnFillButtonInterior(&customising.Dc(), button.Get(), CRect(0, 0, 20, 20), ButtonsIsPressed);
    EXPECT_EQ(customising.Get(10, 10), kGround);
}

TEST_F(BaseLookTest, ButtonTextColours)
{
    FakeButton button;
    LookFakes::Settings().hotTextColor = RGB(0, 0, 200);
    EXPECT_EQ(m_look.GetToolbarButtonTextColor(button.Get(), ButtonsIsRegular), kText);
    EXPECT_EQ(m_look.GetToolbarButtonTextColor(button.Get(), ButtonsIsHighlighted), RGB(0, 0, 200));
    // From here on the button counts as disabled, and grey wins over the hot colour even when it
    // is highlighted.
    button.facts.style = 0x40000;
    EXPECT_EQ(m_look.GetToolbarButtonTextColor(button.Get(), ButtonsIsHighlighted), kGrayText);
    // While customising only a button that cannot be edited counts as disabled.
    LookFakes::Settings().customizing = true;
    // The disabled style is still set but has no effect now, because the button is editable. The
    // following steps build on this same button.
    EXPECT_EQ(m_look.GetToolbarButtonTextColor(button.Get(), ButtonsIsRegular), kText);
    button.facts.editable = false;
    EXPECT_EQ(m_look.GetToolbarButtonTextColor(button.Get(), ButtonsIsRegular), kGrayText);
    // The stack kind is asked before the disabled state: the button would otherwise still be grey.
    button.facts.kinds = ZYSPButtonStack;
    EXPECT_EQ(m_look.GetToolbarButtonTextColor(button.Get(), ButtonsIsRegular), GetSysColor(COLOR_BTNFACE));
}

TEST_F(BaseLookTest, ThreeDimensionalTabsAtTheTopOutlineAndJoinTheActiveTab)
{
    FakeTabWnd tabs;
    tabs.facts.locationTop = true;
    tabs.facts.tabsHeight = 20;
    // Tab 0 keeps the default colour and is drawn as the active one; tab 1 has its own and is
    // drawn as inactive.
    tabs.tabs.resize(2);
    tabs.tabs[1].backColor = RGB(0, 200, 0);
    MemoryCanvas canvas(60, 30, kGround);
    m_look.OnDrawTab(&canvas.Dc(), CRect(2, 2, 30, 20), 0, TRUE, tabs.Get());
    // The black edge lies at x 30, the rectangle's right value and so one pixel outside it; the
    // shadow line is just within at 29.
    EXPECT_EQ(canvas.Get(30, 10), RGB(0, 0, 0));         // right edge in black
    EXPECT_EQ(canvas.Get(2, 10), kHighlight);             // left edge
    EXPECT_EQ(canvas.Get(10, 2), kHighlight);             // top edge
    EXPECT_EQ(canvas.Get(29, 10), kShadow);               // inner right edge
    // The strip covers rows 20 to 22, directly below the tab, and hides the line between the tab
    // and its page.
    EXPECT_EQ(canvas.Get(10, 20), kFace);                 // the 3-pixel strip joining the page
    EXPECT_EQ(canvas.Get(10, 22), kFace);
    EXPECT_EQ(canvas.Get(10, 23), kGround);

    // An inactive tab with a colour loses 2 pixels at the top and is filled inside.
    MemoryCanvas inactive(60, 30, kGround);
    m_look.OnDrawTab(&inactive.Dc(), CRect(2, 2, 30, 20), 1, FALSE, tabs.Get());
    // The top edge moves from row 2 to row 4, which makes the active tab stand out, and there is
    // no joining strip below.
    EXPECT_EQ(inactive.Get(10, 4), kHighlight);
    EXPECT_EQ(inactive.Get(10, 2), kGround);
    EXPECT_EQ(inactive.Get(10, 10), RGB(0, 200, 0));
    EXPECT_EQ(inactive.Get(10, 21), kGround);
}

TEST_F(BaseLookTest, TabScrollButtonBorderShiftsItsContentWhenPushed)
{
    FakeTabButton button;
    button.facts.pushed = true;
    button.facts.hot = true;
    MemoryCanvas canvas(12, 12, kGround);
    CRect rect(0, 0, 12, 12);
    m_look.OnDrawTabsButtonBorder(&canvas.Dc(), rect, button.Get(), 0, nullptr);
    EXPECT_EQ(canvas.Get(0, 0), kDarkShadow);
    EXPECT_EQ(canvas.Get(11, 11), kHighlight);
    // The border takes 2 pixels on each side, giving 2, 2, 10, 10. Being pushed then moves the
    // left and top by 2 more, while the right and bottom stay.
    EXPECT_EQ(rect, CRect(4, 4, 10, 10));

    button.facts.pushed = false;
    CRect plain(0, 0, 12, 12);
    // Painted over the pushed picture on the same canvas, so the new border has to cover the old
    // one. The button is still hot, and without the push the content is not shifted.
    m_look.OnDrawTabsButtonBorder(&canvas.Dc(), plain, button.Get(), 0, nullptr);
    EXPECT_EQ(canvas.Get(0, 0), kHighlight);
    EXPECT_EQ(plain, CRect(2, 2, 10, 10));
}

} // namespace
