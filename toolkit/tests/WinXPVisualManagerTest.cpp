// The theme look: without the theme library (or its entry points) it paints
// what the flat look paints; with a stand-in library it opens its classes in
// order, reopens them on colour changes, and draws each operation's part and
// state, falling back per class where one does not open.

#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/controls/ZYSPStatusBar.h"
#include "toolkit/commandbars/ZYSPWinXPVisualManager.h"
#include "toolkit/tests/LookFakes.h"
#include "toolkit/tests/MemoryCanvas.h"
#include "toolkit/tests/PinnedLookColors.h"
#include "toolkit/tests/ThemeLibraryFake.h"

#include "classlib/AfxRes.h"
#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr UINT kChecked = 0x10000;    // TBBS_CHECKED
constexpr UINT kPressed = 0x20000;    // TBBS_PRESSED
constexpr UINT kDisabled = 0x40000;   // TBBS_DISABLED
constexpr UINT kNoBorders = 0x0100;   // SBPS_NOBORDERS

constexpr int kCanvasWidth = 64;
constexpr int kCanvasHeight = 32;
// Leaves a rim of 2 pixels at the left and top of the canvas and 4 at the right and bottom, so
// painting outside the rect shows. Pixel (0, 0) lies in that rim and is free to hold a colour that
// an operation returns.
const CRect kArea(2, 2, 60, 28);

// Supplies bars, buttons and menus with settable facts, and a table of drawing calls to run
// against whichever look a test makes. The look is not a member, because its constructor already
// asks for the theme library and each test has to put its own ThemeLibraryFake in place before
// that.
class ThemeLookTest : public PinnedLookColors {
protected:
    LookFakes m_fakes;
    FakeBar m_toolbar;
    FakeBar m_popupBar;
    FakeBar m_dockingPane;
    FakeButton m_button;
    FakePopupMenu m_popup;
    FakeCaptionButton m_captionButton;
    FakeTabButton m_pushButton;

    void SetUp() override
    {
        PinnedLookColors::SetUp();
        m_toolbar.facts.kinds = ZYSPBarToolBar;
        // The four border bits: left, top, right and bottom.
        m_toolbar.facts.barStyle = 0x100 | 0x200 | 0x400 | 0x800;
        // A popup menu bar carries the toolbar bit as well, so a look has to ask for the popup bit
        // first to tell this bar from m_toolbar.
        m_popupBar.facts.kinds = ZYSPBarPopupMenuBar | ZYSPBarToolBar;
        m_dockingPane.facts.kinds = ZYSPBarDockingPane;
        m_dockingPane.facts.windowText = L"Pane";
        m_captionButton.facts.hitTest = HTCLOSE;
        m_captionButton.facts.rect = CRect(4, 4, 20, 20);
    }

    using Drawing = std::function<void(CZYSPVisualManager& look, CDC* dc)>;
    // A named call on a look. The look comes in as its base class, so the same lambda reaches
    // either the theme look's overrides or the flat look's, and the name goes into the trace when
    // a comparison fails.
    struct DrawCase {
        const char* name;
        Drawing draw;
    };

    // What the bars ask of a look, each on a canvas of its own.
    std::vector<DrawCase> BarOperations()
    {
        // Many of the lambdas hold this, so the table must not outlive the fixture. They read the
        // facts when the drawing runs, not when the table is built.
        return {
            {"toolbar background", [this](CZYSPVisualManager& l, CDC* dc) {
                 l.OnFillBarBackground(dc, m_toolbar.Get(), kArea, CRect());
             }},
            {"popup menu background", [this](CZYSPVisualManager& l, CDC* dc) {
                 l.OnFillBarBackground(dc, m_popupBar.Get(), kArea, CRect());
             }},
            {"menu border", [this](CZYSPVisualManager& l, CDC* dc) { l.OnDrawMenuBorder(dc, m_popup.Get(), kArea); }},
            {"toolbar gripper", [this](CZYSPVisualManager& l, CDC* dc) {
                 l.OnDrawBarGripper(dc, CRect(2, 2, 12, 28), TRUE, m_toolbar.Get());
             }},
            {"pane gripper with title", [this](CZYSPVisualManager& l, CDC* dc) {
                 l.OnDrawBarGripper(dc, kArea, FALSE, m_dockingPane.Get());
             }},
            {"separator", [this](CZYSPVisualManager& l, CDC* dc) {
                 l.OnDrawSeparator(dc, m_toolbar.Get(), CRect(20, 2, 28, 28), TRUE);
             }},
            {"caption button", [this](CZYSPVisualManager& l, CDC* dc) {
                 // This changes the shared button and leaves it hot. Both looks still draw from
                 // the same facts, because each run sets the flag again.
                 m_captionButton.facts.hot = true;
                 l.OnDrawCaptionButton(dc, m_captionButton.Get(), TRUE, TRUE, FALSE, FALSE);
             }},
            {"MDI close button", [](CZYSPVisualManager& l, CDC* dc) {
                 l.OnDrawMenuSystemButton(dc, CRect(2, 2, 18, 16), SC_CLOSE, 0, TRUE);
             }},
            {"status pane", [](CZYSPVisualManager& l, CDC* dc) {
                 l.OnDrawStatusBarPaneBorder(dc, nullptr, kArea, 1, 0);
             }},
            {"status progress", [](CZYSPVisualManager& l, CDC* dc) {
                 l.OnDrawStatusBarProgress(dc, nullptr, kArea, 4, 1, RGB(0, 90, 0), kZYSPDefaultColor,
                                           kZYSPDefaultColor, TRUE);
             }},
            {"size box", [](CZYSPVisualManager& l, CDC* dc) { l.OnDrawStatusBarSizeBox(dc, nullptr, kArea); }},
            {"combo drop button", [](CZYSPVisualManager& l, CDC* dc) {
                 l.OnDrawComboDropButton(dc, CRect(40, 4, 56, 24), FALSE, FALSE, TRUE, nullptr);
             }},
            {"combo border", [](CZYSPVisualManager& l, CDC* dc) {
                 l.OnDrawComboBorder(dc, kArea, FALSE, TRUE, FALSE, nullptr);
             }},
            {"edit border", [](CZYSPVisualManager& l, CDC* dc) { l.OnDrawEditBorder(dc, kArea, FALSE, TRUE, nullptr); }},
            {"hot button", [this](CZYSPVisualManager& l, CDC* dc) {
                 // A button takes two calls, interior and border. Both go onto one canvas, so they
                 // are compared as one result.
                 l.OnFillButtonInterior(dc, m_button.Get(), kArea, ButtonsIsHighlighted);
                 l.OnDrawButtonBorder(dc, m_button.Get(), kArea, ButtonsIsHighlighted);
             }},
            {"menu item", [this](CZYSPVisualManager& l, CDC* dc) {
                 // The text colour is an output that a comparison of pixels would miss, so it is
                 // written to (0, 0), outside kArea, where it counts like any other pixel.
                 COLORREF text = 0;
                 l.OnHighlightMenuItem(dc, m_button.Get(), kArea, text);
                 dc->SetPixel(0, 0, text);
             }},
            {"rarely used items", [](CZYSPVisualManager& l, CDC* dc) { l.OnHighlightRarelyUsedMenuItems(dc, kArea); }},
            {"commands list", [](CZYSPVisualManager& l, CDC* dc) {
                 // The same device for a returned colour: the fill runs first, as the argument,
                 // and its result is set as a pixel afterwards.
                 dc->SetPixel(0, 0, l.OnFillCommandsListBackground(dc, kArea, TRUE));
             }},
            {"header item", [](CZYSPVisualManager& l, CDC* dc) {
                 CRect rect = kArea;
                 l.OnDrawHeaderItem(nullptr, dc, rect, TRUE, FALSE);
             }},
            {"header arrow", [](CZYSPVisualManager& l, CDC* dc) {
                 CRect rect(10, 8, 30, 20);
                 l.OnDrawHeaderArrow(nullptr, dc, rect, TRUE);
             }},
        };
    }
};

TEST_F(ThemeLookTest, WithoutTheLibraryEveryBarOperationPaintsAsTheFlatLook)
{
    // The first argument lists classes that do not open, the second says whether the library loads
    // and the third whether its entry points are found. The fake is declared before the look
    // because construction opens themes through it and destruction, which runs in reverse order,
    // closes them while the fake is still there.
    ThemeLibraryFake absent({}, false, false);
    CZYSPWinXPVisualManager theme(TRUE);
    CZYSPVisualManagerXP flat(TRUE);
    for (ZYSPThemeHandle handle : {theme.toolbarTheme, theme.rebarTheme, theme.buttonTheme, theme.statusTheme,
                                   theme.windowTheme, theme.comboTheme, theme.progressTheme, theme.headerTheme,
                                   theme.scrollBarTheme, theme.explorerBarTheme})
        EXPECT_EQ(handle, nullptr);
    for (const DrawCase& c : BarOperations()) {
        SCOPED_TRACE(c.name);
        // Both looks start on the same ground and are compared over the whole 64 x 32 canvas, so
        // stray painting outside the rect counts too.
        MemoryCanvas themed(kCanvasWidth, kCanvasHeight, kGround);
        MemoryCanvas plain(kCanvasWidth, kCanvasHeight, kGround);
        c.draw(theme, &themed.Dc());
        c.draw(flat, &plain.Dc());
        EXPECT_EQ(themed.Pixels(), plain.Pixels());
    }
    EXPECT_EQ(theme.GetButtonExtraSize(), CSize(0, 0));
    EXPECT_TRUE(theme.joinMenuToButton);

    // No shadow under hot images until the first colour change.
    EXPECT_FALSE(theme.hotImageShadow);
    // Without a library the constructor does not run its colour update, so the flag is still FALSE
    // up to this call. The next test shows the other case, where the library loads and the update
    // does run.
    theme.OnUpdateSystemColors();
    EXPECT_TRUE(theme.hotImageShadow);

    // The toolkit button paints itself.
    MemoryCanvas canvas(kCanvasWidth, kCanvasHeight, kGround);
    // FALSE tells the caller that nothing was painted and that the button has to be drawn by the
    // caller's own means.
    EXPECT_FALSE(theme.DrawPushButton(&canvas.Dc(), kArea, m_pushButton.Get(), 0));
    EXPECT_EQ(canvas.Get(10, 10), kGround);
}

TEST_F(ThemeLookTest, ALibraryWithoutEntryPointsOpensNothingButUpdatesTheColours)
{
    // The library loads but its entry points are missing. The handles stay null, as they do
    // without a library, yet the constructor goes on to its colour update, which is why
    // hotImageShadow is TRUE here and FALSE in the test above.
    ThemeLibraryFake empty({}, true, false);
    CZYSPWinXPVisualManager theme(TRUE);
    EXPECT_EQ(theme.toolbarTheme, nullptr);
    EXPECT_EQ(theme.windowTheme, nullptr);
    // The constructor's colour update ran and no window theme cleared the shadow.
    EXPECT_TRUE(theme.hotImageShadow);
    MemoryCanvas canvas(kCanvasWidth, kCanvasHeight, kGround);
    EXPECT_FALSE(theme.DrawPushButton(&canvas.Dc(), kArea, m_pushButton.Get(), 0));
}

TEST_F(ThemeLookTest, ClassesOpenInTheirOrderAndReopenOnEveryColourChange)
{
    ThemeLibraryFake library;
    // The comparison below is between sequences, so opening the same ten classes in another order
    // would fail.
    const std::vector<std::wstring> order = {L"TOOLBAR", L"BUTTON",   L"STATUS", L"WINDOW",    L"REBAR",
                                             L"COMBOBOX", L"PROGRESS", L"HEADER", L"SCROLLBAR", L"EXPLORERBAR"};
    {
        // The inner scope ends the look's life while the library is still in place, so the closes
        // made by the destructor can be counted after it.
        CZYSPWinXPVisualManager theme(TRUE);
        EXPECT_EQ(library.Opened(), order);
        EXPECT_TRUE(library.Closed().empty());
        EXPECT_NE(theme.explorerBarTheme, nullptr);
        // The window theme took the hot images' shadow away.
        EXPECT_FALSE(theme.hotImageShadow);
        // The extra size hangs on the window theme: (2, 2) while it is open, and (0, 0) when that
        // one class is refused, even with the toolbar theme open.
        EXPECT_EQ(theme.GetButtonExtraSize(), CSize(2, 2));

        // The records are cleared before each step, so a count covers that step alone: ten closes
        // and ten opens for the colour change, then ten closes for the destructor.
        library.ClearRecords();
        theme.OnUpdateSystemColors();
        EXPECT_EQ(library.Closed().size(), 10u);
        EXPECT_EQ(library.Opened(), order);
        // An update brings the shadow back only where no window theme opens. Here the window theme
        // has just been reopened, so the flag stays FALSE.
        EXPECT_FALSE(theme.hotImageShadow);
        library.ClearRecords();
    }
    // The destructor closes what is open.
    EXPECT_EQ(library.Closed().size(), 10u);
}

TEST_F(ThemeLookTest, WithoutAWindowThemeHotImagesKeepTheirShadow)
{
    // One class is refused and the others open. The look has to judge each handle by itself and
    // not take the whole library as present or absent.
    ThemeLibraryFake library({L"WINDOW"});
    CZYSPWinXPVisualManager theme(TRUE);
    EXPECT_EQ(theme.windowTheme, nullptr);
    EXPECT_NE(theme.toolbarTheme, nullptr);
    EXPECT_TRUE(theme.hotImageShadow);
    EXPECT_EQ(theme.GetButtonExtraSize(), CSize(0, 0));
    // A class that did not open is not closed.
    library.ClearRecords();
    // Ten classes less the refused one make nine closes, so a null handle has to be skipped.
    theme.CloseAllThemes();
    EXPECT_EQ(library.Closed().size(), 9u);
}

TEST_F(ThemeLookTest, ToolbarButtonsTakeTheButtonPartInTheStateOfTheirStyle)
{
    ThemeLibraryFake library;
    CZYSPWinXPVisualManager theme(TRUE);
    struct StateCase {
        UINT style;
        ZYSPButtonState state;
        int expected;
    };
    // Style bits and button state decide together. Disabled comes first: checked, disabled and
    // highlighted still gives 4. Checked comes next, with 5, or 6 when highlighted. Only a button
    // with neither bit gets 1, 2 or 3.
    const StateCase cases[] = {
        {0, ButtonsIsRegular, 1},          {0, ButtonsIsHighlighted, 2},
        {kPressed, ButtonsIsPressed, 3},   {kDisabled, ButtonsIsHighlighted, 4},
        {kChecked, ButtonsIsRegular, 5},   {kChecked, ButtonsIsHighlighted, 6},
        {kChecked | kDisabled, ButtonsIsHighlighted, 4},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << c.style << " state " << c.state);
        m_button.facts.style = c.style;
        MemoryCanvas canvas(kCanvasWidth, kCanvasHeight, kGround);
        theme.OnFillButtonInterior(&canvas.Dc(), m_button.Get(), kArea, c.state);
        // The first and last pixels inside kArea, (2, 2) and (59, 27), and the one just left of it
        // show that the part fills the rect and stops at its left side.
        EXPECT_EQ(canvas.Get(kArea.left, kArea.top), ThemePartColor(1, c.expected));
        EXPECT_EQ(canvas.Get(kArea.right - 1, kArea.bottom - 1), ThemePartColor(1, c.expected));
        EXPECT_EQ(canvas.Get(kArea.left - 1, kArea.top), kGround);
        // The part has its own edge: the border adds nothing.
        MemoryCanvas border(kCanvasWidth, kCanvasHeight, kGround);
        theme.OnDrawButtonBorder(&border.Dc(), m_button.Get(), kArea, c.state);
        // The whole canvas must still be ground, 64 x 32 pixels of it, so even a single border
        // pixel would fail.
        EXPECT_EQ(border.Pixels(), std::vector<COLORREF>(kCanvasWidth * kCanvasHeight, kGround));
    }
    EXPECT_EQ(library.Calls().back().themeClass, L"TOOLBAR");
}

TEST_F(ThemeLookTest, MissingExplorerBarLeavesPanelsOnTheirFallbacksWhileToolbarsStayThemed)
{
    ThemeLibraryFake library({L"EXPLORERBAR"});
    CZYSPWinXPVisualManager theme(TRUE);
    CZYSPVisualManagerXP flat(TRUE);
    ASSERT_EQ(theme.explorerBarTheme, nullptr);
    ASSERT_NE(theme.toolbarTheme, nullptr);

    MemoryCanvas themed(kCanvasWidth, kCanvasHeight, kGround);
    MemoryCanvas plain(kCanvasWidth, kCanvasHeight, kGround);
    theme.OnFillPanelBackground(&themed.Dc(), kArea);
    flat.OnFillPanelBackground(&plain.Dc(), kArea);
    EXPECT_EQ(themed.Pixels(), plain.Pixels());
    EXPECT_EQ(themed.Get(10, 10), GetSysColor(COLOR_WINDOW));
    // This goes over the background already on each canvas. The two canvases were equal before it,
    // so a new difference can only come from the group interior.
    theme.OnFillPanelGroupInterior(&themed.Dc(), 2, 12, 60, 28, FALSE);
    flat.OnFillPanelGroupInterior(&plain.Dc(), 2, 12, 60, 28, FALSE);
    EXPECT_EQ(themed.Pixels(), plain.Pixels());
    // The empty record shows that the panel calls used no other open class in place of their own
    // missing one.
    EXPECT_TRUE(library.Calls().empty());

    // With no style bits set, the highlighted state gives state 2 of the button part.
    m_button.facts.style = 0;
    MemoryCanvas button(kCanvasWidth, kCanvasHeight, kGround);
    theme.OnFillButtonInterior(&button.Dc(), m_button.Get(), kArea, ButtonsIsHighlighted);
    EXPECT_EQ(button.Get(10, 10), ThemePartColor(1, 2));
}

TEST_F(ThemeLookTest, EachOperationDrawsItsClassPartAndState)
{
    ThemeLibraryFake library;
    CZYSPWinXPVisualManager theme(TRUE);
    struct PartCase {
        const char* name;
        Drawing draw;
        const wchar_t* themeClass;
        int part;
        int state;
        CPoint probe;   // a pixel the part covers
    };
    // Each row gives a call and the class, part and state it must reach. The flag is reversed for
    // docking panes: TRUE gives gripper part 1 for a toolbar but part 2 for a pane. The combo rows
    // show disabled winning over dropped, and dropped over hot. The size box sits at the lower
    // right of its rect, so it is probed at (58, 26) and not near the top left.
    const PartCase cases[] = {
        {"horizontal toolbar gripper",
         [this](CZYSPVisualManager& l, CDC* dc) { l.OnDrawBarGripper(dc, kArea, TRUE, m_toolbar.Get()); }, L"REBAR", 1,
         0, CPoint(3, 3)},
        {"vertical toolbar gripper",
         [this](CZYSPVisualManager& l, CDC* dc) { l.OnDrawBarGripper(dc, kArea, FALSE, m_toolbar.Get()); }, L"REBAR",
         2, 0, CPoint(3, 3)},
        {"pane gripper counts inverted",
         [this](CZYSPVisualManager& l, CDC* dc) { l.OnDrawBarGripper(dc, kArea, TRUE, m_dockingPane.Get()); },
         L"REBAR", 2, 0, CPoint(3, 3)},
        {"separator in a horizontal bar",
         [this](CZYSPVisualManager& l, CDC* dc) { l.OnDrawSeparator(dc, m_toolbar.Get(), kArea, TRUE); }, L"TOOLBAR",
         5, 0, CPoint(3, 3)},
        {"separator in a vertical bar",
         [this](CZYSPVisualManager& l, CDC* dc) { l.OnDrawSeparator(dc, m_toolbar.Get(), kArea, FALSE); },
         L"TOOLBAR", 6, 0, CPoint(3, 3)},
        {"MDI minimise", [](CZYSPVisualManager& l, CDC* dc) { l.OnDrawMenuSystemButton(dc, kArea, SC_MINIMIZE, 0, FALSE); },
         L"WINDOW", 16, 1, CPoint(3, 3)},
        {"MDI close hot", [](CZYSPVisualManager& l, CDC* dc) { l.OnDrawMenuSystemButton(dc, kArea, SC_CLOSE, 0, TRUE); },
         L"WINDOW", 20, 2, CPoint(3, 3)},
        {"MDI restore pressed",
         [](CZYSPVisualManager& l, CDC* dc) { l.OnDrawMenuSystemButton(dc, kArea, SC_RESTORE, kPressed, TRUE); },
         L"WINDOW", 21, 3, CPoint(3, 3)},
        {"MDI close disabled",
         [](CZYSPVisualManager& l, CDC* dc) { l.OnDrawMenuSystemButton(dc, kArea, SC_CLOSE, kDisabled, TRUE); },
         L"WINDOW", 20, 4, CPoint(3, 3)},
        {"borderless status pane",
         [](CZYSPVisualManager& l, CDC* dc) { l.OnDrawStatusBarPaneBorder(dc, nullptr, kArea, 1, kNoBorders); },
         L"STATUS", 1, 0, CPoint(3, 3)},
        {"size box", [](CZYSPVisualManager& l, CDC* dc) { l.OnDrawStatusBarSizeBox(dc, nullptr, kArea); }, L"SCROLLBAR",
         10, 1, CPoint(58, 26)},
        {"combo dropped",
         [](CZYSPVisualManager& l, CDC* dc) { l.OnDrawComboDropButton(dc, kArea, FALSE, TRUE, TRUE, nullptr); },
         L"COMBOBOX", 1, 3, CPoint(3, 3)},
        {"combo disabled",
         [](CZYSPVisualManager& l, CDC* dc) { l.OnDrawComboDropButton(dc, kArea, TRUE, TRUE, TRUE, nullptr); },
         L"COMBOBOX", 1, 4, CPoint(3, 3)},
        {"combo hot",
         [](CZYSPVisualManager& l, CDC* dc) { l.OnDrawComboDropButton(dc, kArea, FALSE, FALSE, TRUE, nullptr); },
         L"COMBOBOX", 1, 2, CPoint(3, 3)},
        {"header pressed",
         [](CZYSPVisualManager& l, CDC* dc) {
             // Both flags are set and the state is still 3, so pressed has to be asked for before
             // hot.
             CRect rect = kArea;
             l.OnDrawHeaderItem(nullptr, dc, rect, TRUE, TRUE);
         },
         L"HEADER", 1, 3, CPoint(3, 3)},
        {"header hot",
         [](CZYSPVisualManager& l, CDC* dc) {
             CRect rect = kArea;
             l.OnDrawHeaderItem(nullptr, dc, rect, FALSE, TRUE);
         },
         L"HEADER", 1, 2, CPoint(3, 3)},
        {"panel background", [](CZYSPVisualManager& l, CDC* dc) { l.OnFillPanelBackground(dc, kArea); },
         L"EXPLORERBAR", 1, 0, CPoint(3, 3)},
        {"special group interior",
         [](CZYSPVisualManager& l, CDC* dc) { l.OnFillPanelGroupInterior(dc, 2, 2, 60, 28, TRUE); }, L"EXPLORERBAR",
         9, 0, CPoint(3, 3)},
        {"normal group interior",
         [](CZYSPVisualManager& l, CDC* dc) { l.OnFillPanelGroupInterior(dc, 2, 2, 60, 28, FALSE); }, L"EXPLORERBAR",
         5, 0, CPoint(3, 3)},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so the size check proves one theme call per operation. That check
        // must stay an ASSERT, because the lines after it index the first call.
        library.ClearRecords();
        MemoryCanvas canvas(kCanvasWidth, kCanvasHeight, kGround);
        c.draw(theme, &canvas.Dc());
        ASSERT_EQ(library.Calls().size(), 1u);
        EXPECT_EQ(library.Calls()[0].themeClass, c.themeClass);
        EXPECT_EQ(library.Calls()[0].part, c.part);
        EXPECT_EQ(library.Calls()[0].state, c.state);
        // ThemePartColor turns a part and a state into a colour. The pixel shows that the drawing
        // reached this canvas, which the record of calls alone would not.
        EXPECT_EQ(canvas.Get(c.probe.x, c.probe.y), ThemePartColor(c.part, c.state));
    }
    // Other system commands draw nothing.
    library.ClearRecords();
    MemoryCanvas canvas(kCanvasWidth, kCanvasHeight, kGround);
    // The window theme is open and the hot flag is set, yet a command outside minimise, restore
    // and close must not fall through to one of their parts.
    theme.OnDrawMenuSystemButton(&canvas.Dc(), kArea, SC_MAXIMIZE, 0, TRUE);
    EXPECT_TRUE(library.Calls().empty());
}

TEST_F(ThemeLookTest, ProgressDrawsTheBarThenItsShareAsAChunk)
{
    ThemeLibraryFake library;
    CZYSPWinXPVisualManager theme(TRUE);
    MemoryCanvas canvas(kCanvasWidth, kCanvasHeight, kGround);
    const CRect rect(0, 0, 46, 20);   // 40 pixels wide inside the 3-pixel margin
    theme.OnDrawStatusBarProgress(&canvas.Dc(), nullptr, rect, 4, 1, 0, kZYSPDefaultColor, kZYSPDefaultColor, FALSE);
    // The bar comes first because the chunk lies on top of it; in the other order the bar would
    // cover the chunk.
    ASSERT_EQ(library.Calls().size(), 2u);
    EXPECT_EQ(library.Calls()[0].part, 1);
    EXPECT_EQ(library.Calls()[0].rect, rect);
    EXPECT_EQ(library.Calls()[1].part, 3);
    // The inside is 46 - 2 x 3 = 40 pixels wide and 1 of 4 is 10 of them, so the chunk runs from 3
    // to 13 across and from 3 to 20 - 3 = 17 down. Column 12 is its last, and column 13 shows the
    // bar again.
    EXPECT_EQ(library.Calls()[1].rect, CRect(3, 3, 13, 17));
    EXPECT_EQ(canvas.Get(12, 10), ThemePartColor(3, 0));
    EXPECT_EQ(canvas.Get(13, 10), ThemePartColor(1, 0));

    // A total of zero leaves only the bar.
    library.ClearRecords();
    // The share is the current value over the total, so a total of zero has no share and must be
    // caught before the chunk is worked out. The text flag is TRUE here and adds no theme call.
    theme.OnDrawStatusBarProgress(&canvas.Dc(), nullptr, rect, 0, 0, 0, kZYSPDefaultColor, kZYSPDefaultColor, TRUE);
    EXPECT_EQ(library.Calls().size(), 1u);

    // The text lies over the whole rect in button text.
    MemoryCanvas text(kCanvasWidth, kCanvasHeight, kGround);
    theme.OnDrawStatusBarProgress(&text.Dc(), nullptr, rect, 4, 2, 0, kZYSPDefaultColor, kZYSPDefaultColor, TRUE);
    bool sawText = false;
    // One pixel in the exact text colour is enough, because where the letters fall depends on the
    // font.
    for (int y = 0; y < rect.bottom; ++y)
        for (int x = 0; x < rect.right; ++x)
            sawText = sawText || text.Get(x, y) == kText;
    EXPECT_TRUE(sawText);
}

TEST_F(ThemeLookTest, PushAndCaptionButtonsTakeThePushButtonPartByState)
{
    ThemeLibraryFake library;
    CZYSPWinXPVisualManager theme(TRUE);
    struct PushCase {
        const char* name;
        ZYSPTabButtonFacts facts;
        int expected;
    };
    // The four facts are pushed, hot, checked and disabled. Pushed counts only together with hot,
    // so a button held down with the mouse outside goes back to state 1. Checked looks pressed,
    // state 3, and disabled wins over the other three.
    const PushCase cases[] = {
        {"normal", {false, false, false, false}, 1},
        {"hot", {false, true, false, false}, 2},
        {"pushed while hot", {true, true, false, false}, 3},
        {"pushed, mouse outside", {true, false, false, false}, 1},
        {"checked", {false, false, true, false}, 3},
        {"disabled", {true, true, true, true}, 4},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_pushButton.facts = c.facts;
        library.ClearRecords();
        MemoryCanvas canvas(kCanvasWidth, kCanvasHeight, kGround);
        // The last argument is 0xFFFF for each case while the expected states differ, so the state
        // has to come from the button's facts. TRUE tells the caller that the button has been
        // painted.
        EXPECT_TRUE(theme.DrawPushButton(&canvas.Dc(), kArea, m_pushButton.Get(), 0xFFFF));
        ASSERT_EQ(library.Calls().size(), 1u);
        EXPECT_EQ(library.Calls()[0].themeClass, L"BUTTON");
        EXPECT_EQ(library.Calls()[0].part, 1);
        EXPECT_EQ(library.Calls()[0].state, c.expected);
        EXPECT_EQ(canvas.Get(10, 10), ThemePartColor(1, c.expected));
    }

    // The rules are those of the push button without checked. Pushed and hot are facts of the
    // button, but disabled is handed in as an argument of the drawing call.
    struct CaptionCase {
        bool pushed, hot, disabled;
        int expected;
    };
    for (const CaptionCase c : {CaptionCase{false, false, false, 1}, CaptionCase{false, true, false, 2},
                                CaptionCase{true, true, false, 3}, CaptionCase{true, false, false, 1},
                                CaptionCase{true, true, true, 4}}) {
        SCOPED_TRACE(testing::Message() << "pushed " << c.pushed << " hot " << c.hot << " disabled " << c.disabled);
        m_captionButton.facts.pushed = c.pushed;
        m_captionButton.facts.hot = c.hot;
        library.ClearRecords();
        MemoryCanvas canvas(kCanvasWidth, kCanvasHeight, kGround);
        theme.OnDrawCaptionButton(&canvas.Dc(), m_captionButton.Get(), TRUE, TRUE, FALSE, c.disabled);
        // The glyph is not a theme part, so it must not leave a second call in the record.
        ASSERT_EQ(library.Calls().size(), 1u);
        EXPECT_EQ(library.Calls()[0].state, c.expected);
        const CRect rect = m_captionButton.facts.rect;
        EXPECT_EQ(canvas.Get(rect.left, rect.top), ThemePartColor(1, c.expected));
        // The glyph in black over the part whatever the state, never framed.
        if (!c.disabled) {
            const COLORREF black = CZYSPToolBarImages::MapToSysColor(RGB(0, 0, 0));
            bool sawGlyph = false;
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x)
                    sawGlyph = sawGlyph || canvas.Get(x, y) == black;
            EXPECT_TRUE(sawGlyph);
        }
        // The flat look frames a hot caption button in dark shadow at this corner. The theme part
        // brings its own edge, so that frame must not be laid over it.
        EXPECT_NE(canvas.Get(rect.left, rect.top), kDarkShadow);
    }
}

TEST_F(ThemeLookTest, PanelGroupCaptionsDrawHeadsAndExpandBoxes)
{
    ThemeLibraryFake library;
    CZYSPWinXPVisualManager theme(TRUE);
    EXPECT_EQ(theme.panelMetrics[4], 13);
    EXPECT_EQ(theme.panelMetrics[9], 1);
    struct GroupCase {
        bool special, collapsed, hot;
        int head, box, boxState;
    };
    // Special groups use numbers four higher than normal ones: head 12 for 8, boxes 10 and 11 for
    // 6 and 7. A collapsed group takes the higher box of its pair, and hot moves the box from
    // state 1 to 2. The head's state is not compared.
    for (const GroupCase c : {GroupCase{false, true, false, 8, 7, 1}, GroupCase{false, false, true, 8, 6, 2},
                              GroupCase{true, true, true, 12, 11, 2}, GroupCase{true, false, false, 12, 10, 1}}) {
        SCOPED_TRACE(testing::Message() << "special " << c.special << " collapsed " << c.collapsed);
        ZYSPPanelGroup group;
        group.captionRect = CRect(0, 0, 60, 20);
        group.name = L"Tasks";
        group.special = c.special;
        group.collapsed = c.collapsed;
        library.ClearRecords();
        MemoryCanvas canvas(kCanvasWidth, kCanvasHeight, kGround);
        theme.OnDrawPanelGroupCaption(&canvas.Dc(), &group, c.hot, FALSE, TRUE);
        ASSERT_EQ(library.Calls().size(), 2u);
        EXPECT_EQ(library.Calls()[0].part, c.head);
        EXPECT_EQ(library.Calls()[1].part, c.box);
        EXPECT_EQ(library.Calls()[1].state, c.boxState);
        // The box is a square as high as the caption, set at its right end: 60 - 20 = 40. The
        // pixel checked next, (50, 10), is its centre.
        EXPECT_EQ(library.Calls()[1].rect, CRect(40, 0, 60, 20));
        EXPECT_EQ(canvas.Get(50, 10), ThemePartColor(c.box, c.boxState));
    }
    // An empty caption is the flat look's.
    ZYSPPanelGroup empty;
    // This group has a rect but no name, and the call below passes FALSE as its last argument
    // where the loop passes TRUE. The theme is open, but no part of it may be drawn.
    empty.captionRect = CRect(0, 0, 60, 20);
    library.ClearRecords();
    MemoryCanvas canvas(kCanvasWidth, kCanvasHeight, kGround);
    theme.OnDrawPanelGroupCaption(&canvas.Dc(), &empty, FALSE, FALSE, FALSE);
    EXPECT_TRUE(library.Calls().empty());

    // The frame is one line along the top, only when asked.
    MemoryCanvas frame(kCanvasWidth, kCanvasHeight, kGround);
    // Both calls use the same canvas. The first has to leave row 2 as ground, or finding the line
    // there after the second would prove nothing.
    theme.OnDrawPanelGroupFrame(&frame.Dc(), kArea, TRUE, FALSE);
    EXPECT_EQ(frame.Get(10, kArea.top), kGround);
    theme.OnDrawPanelGroupFrame(&frame.Dc(), kArea, TRUE, TRUE);
    EXPECT_EQ(frame.Get(10, kArea.top), kSelection);
    EXPECT_EQ(frame.Get(10, kArea.top + 1), kGround);
    EXPECT_EQ(frame.Get(10, kArea.bottom - 1), kGround);
}

TEST_F(ThemeLookTest, WindowThemeGivesSystemMenuColoursToPopupsAndTheCommandsList)
{
    ThemeLibraryFake library;
    CZYSPWinXPVisualManager theme(TRUE);
    MemoryCanvas canvas(kCanvasWidth, kCanvasHeight, kGround);
    // Column 3 lies in the first 16 columns of the bar, where the flat look paints its gutter in
    // the bar background. Finding the system menu colour there shows that the gutter is not
    // painted in that colour under a window theme.
    theme.OnFillBarBackground(&canvas.Dc(), m_popupBar.Get(), kArea, CRect());
    EXPECT_EQ(canvas.Get(3, 3), GetSysColor(COLOR_MENU));
    EXPECT_EQ(theme.OnFillCommandsListBackground(&canvas.Dc(), kArea, TRUE), GetSysColor(COLOR_MENUTEXT));
    // A highlighted combo is framed one pixel in, in the highlight colour.
    MemoryCanvas combo(kCanvasWidth, kCanvasHeight, kGround);
    // The three flags are disabled, dropped and highlighted. kArea begins at column 2, so the
    // frame is at column 3 and column 2 stays ground. The edit's frame further down begins at
    // column 2 itself.
    theme.OnDrawComboBorder(&combo.Dc(), kArea, FALSE, FALSE, TRUE, nullptr);
    EXPECT_EQ(combo.Get(kArea.left + 1, 10), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(combo.Get(kArea.left, 10), kGround);
    MemoryCanvas edit(kCanvasWidth, kCanvasHeight, kGround);
    // Without the highlight an edit gets no frame here. The same canvas then takes the highlighted
    // call, so the change at that pixel comes from the flag alone.
    theme.OnDrawEditBorder(&edit.Dc(), kArea, FALSE, FALSE, nullptr);
    EXPECT_EQ(edit.Get(kArea.left, 10), kGround);
    theme.OnDrawEditBorder(&edit.Dc(), kArea, FALSE, TRUE, nullptr);
    EXPECT_EQ(edit.Get(kArea.left, 10), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(ThemeLookTest, AnUpArrowInTheHeaderIsAShadowTriangle)
{
    ThemeLibraryFake library;
    CZYSPWinXPVisualManager theme(TRUE);
    MemoryCanvas canvas(kCanvasWidth, kCanvasHeight, kGround);
    // The apex is at the top and the middle column is 20, so the triangle widens downwards. (20,
    // 20) lies well inside it, while (12, 6), near the upper left corner, lies outside the slope.
    CRect rect(10, 4, 30, 24);
    theme.OnDrawHeaderArrow(nullptr, &canvas.Dc(), rect, TRUE);
    EXPECT_EQ(canvas.Get(20, 20), kShadow);   // wide near the base
    EXPECT_EQ(canvas.Get(12, 6), kGround);    // narrow near the apex
    // The header theme is open, but the arrow is drawn by hand and uses no part of it.
    EXPECT_TRUE(library.Calls().empty());
}

} // namespace

// ---- In the test application ----

namespace {

// Runs the looks in the application's own frame: a look is switched by command or through the
// manager's static calls, and the bars are then painted into memory.
class ThemeLookAppTest : public ToolkitAppTest {
protected:
    // The pointer is away from the frame before it is made: a button under
    // a pointer that an earlier test left there paints hot.
    void SetUp() override
    {
        ASSERT_TRUE(PointerAway());
        ToolkitAppTest::SetUp();
    }
    void TearDown() override
    {
        // The look in use is reached through static calls and so would last beyond the test. It is
        // put back while the frame still exists, before the base takes the application down.
        CZYSPVisualManager::SetDefaultManager(nullptr);
        ToolkitAppTest::TearDown();
    }
    static bool ThemeLookActive()
    {
        // The active look may be null, so it is checked before it is asked for its class.
        CZYSPVisualManager* active = CZYSPVisualManager::GetActive();
        return active && active->IsKindOf(RUNTIME_CLASS(CZYSPWinXPVisualManager));
    }
    // What the bar paints, on a canvas of its client size.
    static std::vector<COLORREF> Painted(CZYSPBaseControlBar& bar, CRect* clientOut = nullptr)
    {
        // Painting goes straight to DoPaint with a memory canvas, so the result does not depend on
        // the window being visible or uncovered. The pixels come row by row, and a caller needs
        // the client width to find one of them: y * width + x.
        CRect client;
        bar.GetClientRect(&client);
        MemoryCanvas canvas(client.Width(), client.Height(), kGround);
        bar.DoPaint(&canvas.Dc());
        if (clientOut)
            *clientOut = client;
        return canvas.Pixels();
    }
};

TEST_F(ThemeLookAppTest, TheApplicationSwitchesToTheThemeLookWhoseToolbarButtonsAreThemed)
{
    // The fake must be in place before the command is sent, since the look opens its classes as it
    // is made. The refused class is for the panel check near the end.
    ThemeLibraryFake library({L"EXPLORERBAR"});
    // SendMessage returns only after the command has been handled, so the active look can be
    // checked at once.
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TKAPP_THEME_LOOK, 0), 0);
    ASSERT_TRUE(ThemeLookActive());
    // The cast rests on the ASSERT above, which has already checked the class.
    auto* theme = static_cast<CZYSPWinXPVisualManager*>(CZYSPVisualManager::GetActive());
    EXPECT_NE(theme->toolbarTheme, nullptr);
    EXPECT_EQ(theme->explorerBarTheme, nullptr);

    CZYSPToolBar& bar = m_frame->m_wndToolBar;
    CRect client;
    const std::vector<COLORREF> pixels = Painted(bar, &client);
    CZYSPToolbarButton* first = bar.GetButton(0);
    ASSERT_NE(first, nullptr);
    // The rect is in the bar's client coordinates, which are also the canvas's. The pixel taken is
    // one in from the button's top left corner.
    const CRect button = first->Rect();
    // The button's corner shows the theme's button part in its normal state.
    EXPECT_EQ(pixels[(button.top + 1) * client.Width() + button.left + 1], ThemePartColor(1, 1));
    // Painting a whole bar can record other calls as well, so the list is searched for the button
    // part instead of being read at a fixed place.
    bool toolbarPart = false;
    for (const ThemePartCall& call : library.Calls())
        toolbarPart = toolbarPart || (call.themeClass == L"TOOLBAR" && call.part == 1);
    EXPECT_TRUE(toolbarPart);

    // The panels fall back while the toolbar stays themed.
    MemoryCanvas panel(20, 20, kGround);
    theme->OnFillPanelBackground(&panel.Dc(), CRect(0, 0, 20, 20));
    EXPECT_EQ(panel.Get(10, 10), GetSysColor(COLOR_WINDOW));

    // The same command switches back.
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TKAPP_THEME_LOOK, 0), 0);
    EXPECT_FALSE(ThemeLookActive());
}

TEST_F(ThemeLookAppTest, WithoutTheLibraryTheStatusBarPaintsAsInTheFlatLook)
{
    ThemeLibraryFake absent({}, false, false);
    CZYSPStatusBar statusBar;
    ASSERT_TRUE(statusBar.Create(m_frame));
    const UINT indicators[] = {0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    ASSERT_TRUE(statusBar.SetIndicators(indicators, 3));
    // Painted sizes its canvas by the client rect, so the bar must have been laid out before it is
    // called.
    m_frame->RecalcLayout();
    statusBar.SetPaneText(0, L"Ready");
    // The panes cover three ways of drawing: pane 0 has plain text, pane 1 loses its border below,
    // and pane 2 shows a progress of 3 in 4 with its text.
    StatusPaneInfo* progress = statusBar.GetPanePtr(2);
    progress->nProgressTotal = 4;
    progress->nProgressCurr = 3;
    progress->bProgressText = TRUE;
    statusBar.SetPaneWidth(2, 80);
    statusBar.GetPanePtr(1)->nStyle |= SBPS_NOBORDERS;
    // Handles what these changes have queued, so that nothing is left to alter the bar between the
    // two paintings.
    PumpPending();

    // The command is a toggle, so the flat look is set first and the command then leads to the
    // theme look. The same bar is painted under both, and with the library absent each pane has to
    // fall back to the same pixels.
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CZYSPVisualManagerXP));
    const std::vector<COLORREF> flat = Painted(statusBar);
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TKAPP_THEME_LOOK, 0), 0);
    ASSERT_TRUE(ThemeLookActive());
    const std::vector<COLORREF> themed = Painted(statusBar);
    EXPECT_EQ(themed, flat);
    progress->nProgressTotal = 0;
}

TEST_F(ThemeLookAppTest, APrefixWithActiveVisualStylesThemesToolbarButtons)
{
    // The real library, where the Wine prefix has a theme in use.
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CZYSPWinXPVisualManager));
    auto* theme = static_cast<CZYSPWinXPVisualManager*>(CZYSPVisualManager::GetInstance());
    ASSERT_TRUE(theme->IsKindOf(RUNTIME_CLASS(CZYSPWinXPVisualManager)));
    // Whether a theme is in use depends on the machine, so its absence skips the test and does not
    // fail it.
    if (!theme->toolbarTheme)
        GTEST_SKIP() << "no active visual style in this prefix";
    CZYSPVisualManagerXP flat(TRUE);
    // Clears the disabled bit. A disabled button would take the disabled state even though the
    // calls below ask for a highlighted one.
    m_frame->m_wndToolBar.GetButton(0)->m_nStyle &= ~0x40000u;
    MemoryCanvas themed(24, 24, kGround);
    MemoryCanvas plain(24, 24, kGround);
    theme->OnFillButtonInterior(&themed.Dc(), m_frame->m_wndToolBar.GetButton(0), CRect(0, 0, 24, 24),
                                ButtonsIsHighlighted);
    flat.OnFillButtonInterior(&plain.Dc(), m_frame->m_wndToolBar.GetButton(0), CRect(0, 0, 24, 24),
                              ButtonsIsHighlighted);
    // What a real theme paints is not known in advance, so the test asks only that it differ from
    // the flat look.
    EXPECT_NE(themed.Pixels(), plain.Pixels());
    // The toolbar class can open where the explorer bar class does not. Only then is there a
    // fallback to check, and it is the plain window colour.
    if (!theme->explorerBarTheme) {
        MemoryCanvas panel(20, 20, kGround);
        theme->OnFillPanelBackground(&panel.Dc(), CRect(0, 0, 20, 20));
        EXPECT_EQ(panel.Get(10, 10), GetSysColor(COLOR_WINDOW));
    }
}

} // namespace
