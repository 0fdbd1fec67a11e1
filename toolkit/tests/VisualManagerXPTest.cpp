// The flat look: its colour table as a function of the input colours, and
// what its overrides paint on memory bitmaps.

#include "toolkit/commandbars/ZYSPColorArithmetic.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPVisualManagerXP.h"
#include "toolkit/tests/LookFakes.h"
#include "toolkit/tests/MemoryCanvas.h"
#include "toolkit/tests/PinnedLookColors.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Only the window, the face and the colour depth vary. Shadow, dark shadow and selection stay
// fixed, so the expected values in the tests can be worked out by hand from (128, 128, 128), (64,
// 64, 64) and (10, 36, 106).
ZYSPFlatLookInputs Inputs(COLORREF window, COLORREF face = RGB(212, 208, 200), int bits = 32)
{
    ZYSPFlatLookInputs inputs;
    inputs.face = face;
    inputs.shadow = RGB(128, 128, 128);
    inputs.darkShadow = RGB(64, 64, 64);
    inputs.selection = RGB(10, 36, 106);
    inputs.window = window;
    inputs.bitsPerPixel = bits;
    return inputs;
}

TEST(FlatLookColors, WhiteWindowGivesALightHighlightAndBlackMenuText)
{
    // The menu background for a white window is (249, 248, 247), not white, and the mixes below
    // start from that value, not from the window.
    const ZYSPFlatLookColors c = CZYSPVisualManagerXP::ComputeColors(Inputs(RGB(255, 255, 255)));
    EXPECT_EQ(c.menuBack, RGB(249, 248, 247));
    // ((10 + 2 x 249) / 3, (36 + 2 x 248) / 3, (106 + 2 x 247) / 3) at 110 per cent.
    EXPECT_EQ(c.highlight, RGB(169 * 110 / 100, 177 * 110 / 100, 200 * 110 / 100));
    // The sums above come to (169, 177, 200), and 110 per cent of them, cut to whole numbers, to
    // (185, 194, 220). Pressed is taken from that highlight, so a change to the highlight moves
    // both.
    EXPECT_EQ(c.pressed, ScaleChannels(c.highlight, 0.87, 0.87, 0.87));
    // One part selection to five parts menu background gives (209, 212, 223), paler than the
    // highlight.
    EXPECT_EQ(c.checked, RGB((10 + 5 * 249) / 6, (36 + 5 * 248) / 6, (106 + 5 * 247) / 6));
    EXPECT_EQ(c.separator, ScaleChannels(RGB(212, 208, 200), 0.86, 0.86, 0.86));
    // In whole numbers this is (116, 114, 110); the division comes last and cuts the fraction off.
    EXPECT_EQ(c.menuBorder, RGB(212 * 55 / 100, 208 * 55 / 100, 200 * 55 / 100));
    EXPECT_EQ(c.frame, RGB(109, 109, 109));
    EXPECT_EQ(c.lightShadow, RGB(140, 140, 140));
    EXPECT_EQ(c.paneBorder, RGB(128, 128, 128));
    EXPECT_EQ(c.selectionBorder, RGB(10, 36, 106));
    double h = 0, s = 0, l = 0;
    // The two conversions take their values in a different order: this one fills h, s, l, while
    // ConvertHLSToRGB wants h, l, s. The cap at 1.0 keeps the lightness in range for very light
    // faces; here l is about 0.81, so 1.03 * l stays below it.
    ConvertRGBToHLS(RGB(212, 208, 200), h, s, l);
    EXPECT_EQ(c.barBack, ConvertHLSToRGB(h, std::min(1.03 * l, 1.0), s));
    EXPECT_EQ(c.darkFace, ConvertHLSToRGB(h, 0.4 * l, s));

    // The look gets its table through ApplyColors, so what it paints here follows the inputs above
    // and not the system's colours.
    CZYSPVisualManagerXP look(TRUE);
    look.ApplyColors(c);
    MemoryCanvas canvas(10, 10, RGB(1, 2, 3));
    // The text colour comes back through this variable. It starts as neither black nor white, so
    // the check also shows that it was written.
    COLORREF text = RGB(7, 7, 7);
    look.OnHighlightMenuItem(&canvas.Dc(), nullptr, CRect(0, 0, 10, 10), text);
    EXPECT_EQ(text, RGB(0, 0, 0));
    EXPECT_EQ(canvas.Get(5, 5), c.highlight);
    EXPECT_EQ(canvas.Get(0, 0), c.selectionBorder);
}

TEST(FlatLookColors, BlackWindowGivesADarkHighlightAndWhiteMenuText)
{
    // With a black menu background the highlight is a third of the selection, cut to (3, 12, 35),
    // and 110 per cent of that is (3, 13, 38).
    const ZYSPFlatLookColors c = CZYSPVisualManagerXP::ComputeColors(Inputs(RGB(0, 0, 0)));
    EXPECT_EQ(c.menuBack, RGB(0, 0, 0));
    EXPECT_EQ(c.highlight, RGB(3 * 110 / 100, 12 * 110 / 100, 35 * 110 / 100));
    CZYSPVisualManagerXP look(TRUE);
    look.ApplyColors(c);
    MemoryCanvas canvas(4, 4, RGB(1, 2, 3));
    COLORREF text = RGB(7, 7, 7);
    look.OnHighlightMenuItem(&canvas.Dc(), nullptr, CRect(0, 0, 4, 4), text);
    EXPECT_EQ(text, RGB(255, 255, 255));
    // The commands list returns its text colour instead of writing it through a reference, but the
    // choice of white is the same.
    EXPECT_EQ(look.OnFillCommandsListBackground(&canvas.Dc(), CRect(0, 0, 4, 4), TRUE), RGB(255, 255, 255));
}

TEST(FlatLookColors, GreyFaceGivesALighterGreyFace)
{
    // The light face lies halfway between the face and white in lightness: 128 + (255 - 128) / 2 =
    // 191.5, cut to 191. A grey has no saturation, so its channels must stay equal.
    const ZYSPFlatLookColors c = CZYSPVisualManagerXP::ComputeColors(Inputs(RGB(255, 255, 255), RGB(128, 128, 128)));
    const double l = 128 / 255.0;
    const int grey = static_cast<int>((l + (1 - l) * 0.5) * 255);
    EXPECT_EQ(c.lightFace, RGB(grey, grey, grey));
    EXPECT_EQ(GetRValue(c.lightFace), GetBValue(c.lightFace));

    // A slightly tinted face keeps a little more saturation than it had.
    const ZYSPFlatLookColors tinted =
        CZYSPVisualManagerXP::ComputeColors(Inputs(RGB(255, 255, 255), RGB(130, 128, 126)));
    // Red and blue differ by only 4 in this face. If the saturation were lost on the way, the two
    // channels would come out equal.
    EXPECT_NE(GetRValue(tinted.lightFace), GetBValue(tinted.lightFace));
}

TEST(FlatLookColors, EightBitDisplaysKeepThePlainSystemColours)
{
    // At 8 bits per pixel nothing is mixed or scaled: each expected value is one of the inputs.
    // The window is 250, so a copy of it can be told from white and from the (249, 248, 247) of
    // the white-window case.
    const ZYSPFlatLookColors c =
        CZYSPVisualManagerXP::ComputeColors(Inputs(RGB(250, 250, 250), RGB(212, 208, 200), 8));
    EXPECT_EQ(c.menuBack, RGB(250, 250, 250));
    EXPECT_EQ(c.barBack, RGB(212, 208, 200));
    EXPECT_EQ(c.highlight, RGB(212, 208, 200));
    EXPECT_EQ(c.pressed, RGB(212, 208, 200));
    EXPECT_EQ(c.checked, RGB(250, 250, 250));
    EXPECT_EQ(c.lightFace, RGB(212, 208, 200));
    EXPECT_EQ(c.darkFace, RGB(64, 64, 64));
    EXPECT_EQ(c.separator, RGB(128, 128, 128));
    EXPECT_EQ(c.menuBorder, RGB(64, 64, 64));
    EXPECT_EQ(c.frame, RGB(128, 128, 128));
    EXPECT_EQ(c.selectionBorder, RGB(10, 36, 106));
}

// Gives each test a look built under the pinned colours and the table it worked out. Tests compare
// pixels with m_colors for the look's own colours and with the k constants for the pinned ones.
class FlatLookTest : public PinnedLookColors {
protected:
    void SetUp() override
    {
        // The base must run first: expectations such as selectionBorder == kSelection hold only if
        // the colours were pinned before the look computed its table.
        PinnedLookColors::SetUp();
        m_look = std::make_unique<CZYSPVisualManagerXP>(TRUE);
        m_colors = m_look->GetColors();
    }
    void TearDown() override
    {
        m_look.reset();
        PinnedLookColors::TearDown();
    }
    LookFakes m_fakes;
    std::unique_ptr<CZYSPVisualManagerXP> m_look;
    // A copy taken in SetUp; a test that made the look recompute its colours would have to fetch
    // them again.
    ZYSPFlatLookColors m_colors;
};

TEST_F(FlatLookTest, ConstructorSetsTheFlatLooksSwitches)
{
    EXPECT_TRUE(m_look->look2000);
    EXPECT_EQ(m_look->menuShadowDepth, 4);
    EXPECT_TRUE(m_look->flatMenuLook);
    EXPECT_TRUE(m_look->hotImageShadow);
    EXPECT_FALSE(m_look->embossDisabledImages);
    EXPECT_TRUE(m_look->fadeInactiveImages);
    EXPECT_EQ(m_look->GetMenuImageMargin(), 3);
    EXPECT_FALSE(m_look->IsLook2000Allowed());
    EXPECT_EQ(m_colors.selectionBorder, kSelection);
    EXPECT_EQ(m_colors.paneBorder, kShadow);
}

TEST_F(FlatLookTest, SeparatorInAPopupMenuBarStartsAfterTheGutter)
{
    FakeBar popup;
    popup.facts.kinds = ZYSPBarPopupMenuBar | ZYSPBarToolBar;
    MemoryCanvas canvas(60, 8, kGround);
    m_look->OnDrawSeparator(&canvas.Dc(), popup.Get(), CRect(0, 0, 40, 8), FALSE);
    // Thirteen pixels, counting the margin of 3 once. The gutter that OnFillBarBackground paints
    // counts it twice and ends at 16, so the separator begins inside the painted gutter and the
    // two sums must not be merged.
    const int gutter = 9 + 3 + 1;
    EXPECT_EQ(canvas.Get(gutter - 1, 4), kGround);
    EXPECT_EQ(canvas.Get(gutter, 4), m_colors.separator);
    EXPECT_EQ(canvas.Get(59, 4), m_colors.separator);   // runs on past the rect
    EXPECT_EQ(canvas.Get(gutter, 3), kGround);

    FakeBar colorBar;
    // The colour bar bit overrides the popup bit although both are set: no gutter is left free, so
    // the line starts at 0 and stops at the rect's right edge, 40.
    colorBar.facts.kinds = ZYSPBarPopupMenuBar | ZYSPBarColorBar | ZYSPBarToolBar;
    MemoryCanvas palette(60, 8, kGround);
    m_look->OnDrawSeparator(&palette.Dc(), colorBar.Get(), CRect(0, 0, 40, 8), FALSE);
    EXPECT_EQ(palette.Get(0, 4), m_colors.separator);
    EXPECT_EQ(palette.Get(40, 4), kGround);

    MemoryCanvas upright(10, 10, kGround);
    // TRUE draws the line upright, at x = 5 in the middle of the 10 pixels, and leaves the last
    // row clear.
    m_look->OnDrawSeparator(&upright.Dc(), popup.Get(), CRect(0, 0, 10, 10), TRUE);
    EXPECT_EQ(upright.Get(5, 0), m_colors.separator);
    EXPECT_EQ(upright.Get(5, 8), m_colors.separator);
    EXPECT_EQ(upright.Get(5, 9), kGround);
}

TEST_F(FlatLookTest, BarBackgroundsByKind)
{
    struct KindCase {
        const char* name;
        UINT kinds;
        bool colorBarIsToolbar;
        COLORREF expected;
    };
    // The kinds are bits and overlap: a menu bar also has the toolbar bit, yet must come out in
    // the face colour, so the narrower kinds have to be asked for before the toolbar. The two
    // colour bar rows have the same bits, and colorBarIsToolbar alone decides between them.
    const KindCase cases[] = {
        {"toolbar", ZYSPBarToolBar, false, m_colors.barBack},
        {"menu bar", ZYSPBarMenuBar | ZYSPBarToolBar, false, kFace},
        {"colour bar as a toolbar", ZYSPBarColorBar | ZYSPBarPopupMenuBar | ZYSPBarToolBar, true, m_colors.barBack},
        {"colour palette", ZYSPBarColorBar | ZYSPBarPopupMenuBar | ZYSPBarToolBar, false, m_colors.menuBack},
        {"auto-hide bar", ZYSPBarAutoHideBar, false, m_colors.lightFace},
        {"other bar", 0, false, kFace},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBar bar;
        bar.facts.kinds = c.kinds;
        bar.facts.colorBarIsToolbar = c.colorBarIsToolbar;
        MemoryCanvas canvas(30, 10, kGround);
        // The empty last rect is the clip. Empty means that the whole bar is painted, which the
        // two opposite corners show.
        m_look->OnFillBarBackground(&canvas.Dc(), bar.Get(), CRect(0, 0, 30, 10), CRect());
        EXPECT_EQ(canvas.Get(0, 0), c.expected);
        EXPECT_EQ(canvas.Get(29, 9), c.expected);
    }
}

TEST_F(FlatLookTest, PopupMenuBarPaintsItsGutterAtTheBarsLeftEdge)
{
    FakeBar popup;
    popup.facts.kinds = ZYSPBarPopupMenuBar | ZYSPBarToolBar;
    // This comes to 16, so columns 0 to 15 are gutter and column 16 is the first in the menu
    // background. The 3 is the margin that GetMenuImageMargin returns.
    const int gutterEnd = 9 + 2 * 3 + 1;
    MemoryCanvas canvas(40, 10, kGround);
    m_look->OnFillBarBackground(&canvas.Dc(), popup.Get(), CRect(0, 0, 40, 10), CRect());
    EXPECT_EQ(canvas.Get(0, 5), m_colors.barBack);
    EXPECT_EQ(canvas.Get(gutterEnd - 1, 5), m_colors.barBack);
    EXPECT_EQ(canvas.Get(gutterEnd, 5), m_colors.menuBack);

    // A clip right of the gutter repaints menu background only.
    MemoryCanvas clipped(40, 10, kGround);
    // The clip spans columns 20 to 29, so column 19 keeps the ground though it belongs to the bar.
    m_look->OnFillBarBackground(&clipped.Dc(), popup.Get(), CRect(0, 0, 40, 10), CRect(20, 0, 30, 10));
    EXPECT_EQ(clipped.Get(20, 5), m_colors.menuBack);
    EXPECT_EQ(clipped.Get(19, 5), kGround);
}

TEST_F(FlatLookTest, BarBorderIsFaceEvenWhenFloating)
{
    FakeBar bar;
    // These bits ask for a left and a top border. The rect is shrunk by one pixel on those two
    // sides only and handed back to the caller.
    bar.facts.barStyle = 0x100 | 0x200;
    bar.facts.floating = true;
    bar.facts.canFloat = false;
    MemoryCanvas canvas(12, 8, kGround);
    CRect rect(0, 0, 12, 8);
    m_look->OnDrawBarBorder(&canvas.Dc(), bar.Get(), rect);
    EXPECT_EQ(rect, CRect(1, 1, 12, 8));
    EXPECT_EQ(canvas.Get(0, 0), kFace);
    EXPECT_EQ(canvas.Get(5, 0), kFace);
    EXPECT_EQ(canvas.Get(5, 1), kGround);   // no etched line
}

TEST_F(FlatLookTest, GripperIsAColumnOfDottedLines)
{
    FakeBar bar;
    bar.facts.kinds = ZYSPBarToolBar;
    MemoryCanvas canvas(10, 24, kGround);
    m_look->OnDrawBarGripper(&canvas.Dc(), CRect(0, 0, 10, 24), TRUE, bar.Get());
    std::set<COLORREF> seen;
    // In a 24-pixel bar the grip keeps 5 pixels clear at both ends, which leaves rows 5 to 18.
    // Neighbouring rows must differ; for y = 18 the neighbour is row 19, which is ground, so the
    // check holds there as well.
    for (int y = 5; y < 19; ++y) {
        for (int x = 4; x < 7; ++x)
            seen.insert(canvas.Get(x, y));
        EXPECT_NE(canvas.Get(4, y), canvas.Get(4, y + 1)) << "row " << y;
    }
    EXPECT_EQ(seen, (std::set<COLORREF>{m_colors.lightShadow, m_colors.barBack}));
    EXPECT_EQ(canvas.Get(3, 10), kGround);
    EXPECT_EQ(canvas.Get(7, 10), kGround);
    EXPECT_EQ(canvas.Get(5, 4), kGround);
    EXPECT_EQ(canvas.Get(5, 19), kGround);
}

TEST_F(FlatLookTest, HotMenuButtonFillsAndFramesInTheSelectionColours)
{
    FakeButton button;
    button.facts.kinds = ZYSPButtonMenuButton;
    MemoryCanvas canvas(20, 20, kGround);
    // The fill comes first and the frame after it, on the same canvas. The frame's far corner is
    // at 18, one pixel short of the rect's last, so (19, 19) keeps the ground.
    m_look->OnFillButtonInterior(&canvas.Dc(), button.Get(), CRect(0, 0, 20, 20), ButtonsIsHighlighted);
    m_look->OnDrawButtonBorder(&canvas.Dc(), button.Get(), CRect(0, 0, 20, 20), ButtonsIsHighlighted);
    EXPECT_EQ(canvas.Get(0, 0), kSelection);
    EXPECT_EQ(canvas.Get(18, 18), kSelection);
    EXPECT_EQ(canvas.Get(19, 19), kGround);
    EXPECT_EQ(canvas.Get(5, 5), m_colors.highlight);

    // While customising, nothing is filled.
    LookFakes::Settings().customizing = true;
    MemoryCanvas customising(20, 20, kGround);
    m_look->OnFillButtonInterior(&customising.Dc(), button.Get(), CRect(0, 0, 20, 20), ButtonsIsHighlighted);
    EXPECT_EQ(customising.Get(5, 5), kGround);
}

TEST_F(FlatLookTest, OpenMenuButtonJoinsItsPopupInTheMenuBorderColour)
{
    FakeButton button;
    button.facts.kinds = ZYSPButtonMenuButton;
    button.facts.popupOpen = true;
    button.facts.popupVisible = true;
    // With the popup below, the frame is lengthened downwards: its last row moves from 18 to 18 +
    // 4 = 22, and the added part is filled with the bar background.
    button.facts.popupSide = ZYSPPopupSide::Below;
    LookFakes::Settings().menuShadows = false;
    MemoryCanvas canvas(30, 30, kGround);
    m_look->OnFillButtonInterior(&canvas.Dc(), button.Get(), CRect(0, 0, 20, 20), ButtonsIsPressed);
    m_look->OnDrawButtonBorder(&canvas.Dc(), button.Get(), CRect(0, 0, 20, 20), ButtonsIsPressed);
    EXPECT_EQ(canvas.Get(0, 0), m_colors.menuBorder);
    EXPECT_EQ(canvas.Get(0, 22), m_colors.menuBorder);   // extended 4 pixels down
    EXPECT_EQ(canvas.Get(5, 21), m_colors.barBack);
    EXPECT_EQ(canvas.Get(0, 23), kGround);
}

TEST_F(FlatLookTest, PopupBorderOpensWhereItTouchesItsButton)
{
    FakePopupMenu menu;
    menu.facts.buttonAgrees = true;
    // A button 12 pixels wide opens columns 1 to 9 of the top edge, 12 - 3 = 9 pixels; at column
    // 10 the border goes on.
    menu.facts.buttonSize = CSize(12, 8);
    menu.facts.side = ZYSPPopupSide::Below;
    MemoryCanvas canvas(30, 20, kGround);
    m_look->OnDrawMenuBorder(&canvas.Dc(), menu.Get(), CRect(0, 0, 30, 20));
    EXPECT_EQ(canvas.Get(0, 0), m_colors.menuBorder);
    EXPECT_EQ(canvas.Get(1, 0), m_colors.barBack);
    EXPECT_EQ(canvas.Get(9, 0), m_colors.barBack);
    EXPECT_EQ(canvas.Get(10, 0), m_colors.menuBorder);
    EXPECT_EQ(canvas.Get(2, 1), m_colors.menuBack);
    EXPECT_EQ(canvas.Get(1, 5), m_colors.barBack);   // the gutter's edge column

    // The button facts are unchanged, but a popup that hangs from another popup keeps its top edge
    // closed.
    menu.facts.hasParentPopup = true;
    MemoryCanvas submenu(30, 20, kGround);
    m_look->OnDrawMenuBorder(&submenu.Dc(), menu.Get(), CRect(0, 0, 30, 20));
    EXPECT_EQ(submenu.Get(1, 0), m_colors.menuBorder);
}

TEST_F(FlatLookTest, CaptionButtonFillsWhileHotAndFramesInDarkShadow)
{
    // A frame's close kind and a docking pane's (19).
    for (UINT kind : {static_cast<UINT>(HTCLOSE), static_cast<UINT>(HTOBJECT)}) {
        SCOPED_TRACE(kind);
        FakeCaptionButton button;
        button.facts.hitTest = kind;
        button.facts.rect = CRect(0, 0, 15, 15);
        button.facts.hot = true;
        MemoryCanvas canvas(15, 15, kGround);
        m_look->OnDrawCaptionButton(&canvas.Dc(), button.Get(), FALSE, FALSE, FALSE, FALSE);
        // This frame reaches the rect's last pixel, 14, unlike the menu button's, which stops one
        // short.
        EXPECT_EQ(canvas.Get(0, 0), kDarkShadow);
        EXPECT_EQ(canvas.Get(14, 14), kDarkShadow);
        EXPECT_EQ(canvas.Get(1, 1), m_colors.highlight);
        // The close glyph's centre, in black.
        EXPECT_EQ(canvas.Get(3 + 4, 3 + 3), CZYSPToolBarImages::MapToSysColor(RGB(0, 0, 0)));
    }
}

TEST_F(FlatLookTest, MiniFrameHostingAToolbarTakesTheFrameBrush)
{
    FakeMiniFrame frame;
    frame.facts.hostsToolbar = true;
    MemoryCanvas canvas(10, 10, kGround);
    m_look->OnFillMiniFrameCaption(&canvas.Dc(), CRect(0, 0, 10, 10), frame.Get(), FALSE);
    EXPECT_EQ(canvas.Get(5, 5), m_colors.frame);

    MemoryCanvas border(20, 20, kGround);
    // The last rect is not a place but four widths, 3 pixels for each side. The middle of the
    // canvas is left untouched.
    m_look->OnDrawMiniFrameBorder(&border.Dc(), frame.Get(), CRect(0, 0, 20, 20), CRect(3, 3, 3, 3));
    EXPECT_EQ(border.Get(0, 10), m_colors.frame);
    EXPECT_EQ(border.Get(19, 10), m_colors.frame);
    EXPECT_EQ(border.Get(2, 10), kFace);     // inner band
    EXPECT_EQ(border.Get(10, 10), kGround);
}

TEST_F(FlatLookTest, MenuSystemButtonsUseTheirGlyphsAndTheSelectionColours)
{
    MemoryCanvas hot(15, 15, kGround);
    m_look->OnDrawMenuSystemButton(&hot.Dc(), CRect(0, 0, 15, 15), SC_CLOSE, 0x20000, TRUE);
    EXPECT_EQ(hot.Get(0, 0), kSelection);
    EXPECT_EQ(hot.Get(1, 1), m_colors.pressed);
    EXPECT_EQ(hot.Get(3 + 4, 3 + 3), CZYSPToolBarImages::MapToSysColor(RGB(255, 255, 255)));

    MemoryCanvas disabled(15, 15, kGround);
    // Disabled wins over the hot flag: the corner gets no frame, and the glyph is grey.
    m_look->OnDrawMenuSystemButton(&disabled.Dc(), CRect(0, 0, 15, 15), SC_MINIMIZE, 0x40000, TRUE);
    EXPECT_EQ(disabled.Get(0, 0), kGround);
    EXPECT_EQ(disabled.Get(3 + 3, 3 + 6), CZYSPToolBarImages::MapToSysColor(RGB(128, 128, 128)));

    MemoryCanvas other(15, 15, kGround);
    // The whole canvas is compared, since a command without a glyph has no single pixel to look
    // for.
    const auto before = other.Pixels();
    m_look->OnDrawMenuSystemButton(&other.Dc(), CRect(0, 0, 15, 15), SC_MOVE, 0, TRUE);
    EXPECT_EQ(other.Pixels(), before);
}

TEST_F(FlatLookTest, ComboDropButtonByState)
{
    MemoryCanvas dropped(16, 20, kGround);
    // The three flags are disabled, dropped and highlighted, in that order.
    m_look->OnDrawComboDropButton(&dropped.Dc(), CRect(0, 0, 16, 20), FALSE, TRUE, TRUE, nullptr);
    EXPECT_EQ(dropped.Get(0, 10), kSelection);
    EXPECT_EQ(dropped.Get(2, 1), m_colors.pressed);
    // Centring 9 pixels in 16 x 20 gives (3, 5) after integer division, and the extra pixel each
    // way makes it (4, 6), so the probe lies at (8, 11).
    const CPoint arrow((16 - 9) / 2 + 1, (20 - 9) / 2 + 1);
    EXPECT_EQ(dropped.Get(arrow.x + 4, arrow.y + 5), CZYSPToolBarImages::MapToSysColor(RGB(255, 255, 255)));

    MemoryCanvas plain(16, 20, kGround);
    m_look->OnDrawComboDropButton(&plain.Dc(), CRect(0, 0, 16, 20), TRUE, FALSE, FALSE, nullptr);
    EXPECT_EQ(plain.Get(0, 10), kHighlight);
    EXPECT_EQ(plain.Get(2, 1), kFace);
    EXPECT_EQ(plain.Get(arrow.x + 4, arrow.y + 5), CZYSPToolBarImages::MapToSysColor(RGB(128, 128, 128)));
}

TEST_F(FlatLookTest, StatusPanesFrameInThePaneBorderColour)
{
    MemoryCanvas plain(10, 10, kGround);
    m_look->OnDrawStatusBarPaneBorder(&plain.Dc(), nullptr, CRect(0, 0, 10, 10), 1, 0);
    EXPECT_EQ(plain.Get(0, 0), kShadow);
    EXPECT_EQ(plain.Get(9, 9), kShadow);
    EXPECT_EQ(plain.Get(5, 5), kGround);

    MemoryCanvas popOut(10, 10, RGB(100, 100, 100));
    // The pop-out bit moves the inside halfway from the ground towards (250, 245, 240), which
    // gives (175, 172, 170).
    m_look->OnDrawStatusBarPaneBorder(&popOut.Dc(), nullptr, CRect(0, 0, 10, 10), 1, 0x200);
    EXPECT_EQ(popOut.Get(5, 5), RGB(100 + (250 - 100) / 2, 100 + (245 - 100) / 2, 100 + (240 - 100) / 2));
    EXPECT_EQ(popOut.Get(0, 0), kShadow);
}

TEST_F(FlatLookTest, DockingPaneGripperShowsItsTitleOverLinesOnFace)
{
    FakeBar pane;
    pane.facts.kinds = ZYSPBarDockingPane;
    pane.facts.windowText = L"Pane";
    MemoryCanvas canvas(120, 18, kGround);
    m_look->OnDrawBarGripper(&canvas.Dc(), CRect(0, 0, 120, 18), FALSE, pane.Get());
    int text = 0, lines = 0, face = 0;
    // Pixels are counted, not located, because the shapes of the letters depend on the font.
    for (COLORREF pixel : canvas.Pixels()) {
        text += pixel == kText;
        lines += pixel == m_colors.lightShadow;
        face += pixel == kFace;
    }
    EXPECT_GT(text, 10);
    EXPECT_GT(lines, 10);
    EXPECT_GT(face, 10);
    EXPECT_EQ(canvas.Get(2, 9), kGround);   // 4 pixels kept clear at each end
    EXPECT_EQ(canvas.Get(117, 9), kGround);
}

TEST_F(FlatLookTest, ActiveThreeDimensionalTabIsFaceWithTextRightEdge)
{
    FakeTabWnd tabs;
    tabs.facts.locationTop = true;
    tabs.tabs.resize(2);
    tabs.tabs[0].nextIsActive = true;
    MemoryCanvas canvas(60, 30, kGround);
    // The rect's last column is 29 and its last row 19. The left edge starts one pixel in, at 3,
    // and the active tab runs on in the face colour over row 20, just below the rect.
    m_look->OnDrawTab(&canvas.Dc(), CRect(2, 2, 30, 20), 1, TRUE, tabs.Get());
    EXPECT_EQ(canvas.Get(29, 10), kText);
    EXPECT_EQ(canvas.Get(3, 10), kHighlight);
    EXPECT_EQ(canvas.Get(10, 2), kHighlight);
    EXPECT_EQ(canvas.Get(10, 10), kFace);
    EXPECT_EQ(canvas.Get(10, 20), kFace);
    EXPECT_EQ(canvas.Get(2, 10), kGround);

    // An inactive tab before the active one draws no shadow line at its right.
    MemoryCanvas before(60, 30, kGround);
    m_look->OnDrawTab(&before.Dc(), CRect(2, 2, 30, 20), 0, FALSE, tabs.Get());
    EXPECT_EQ(before.Get(29, 10), kGround);
    tabs.tabs[0].nextIsActive = false;
    MemoryCanvas apart(60, 30, kGround);
    m_look->OnDrawTab(&apart.Dc(), CRect(2, 2, 30, 20), 0, FALSE, tabs.Get());
    // The shadow line is back once the next tab is not the active one, but it has not yet begun at
    // row 4.
    EXPECT_EQ(apart.Get(29, 10), kShadow);
    EXPECT_EQ(apart.Get(29, 4), kGround);
}

} // namespace
