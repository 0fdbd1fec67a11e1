// The toolbar window in a plain frame: its button list, wrapping and sizing,
// the placing of buttons and separators, hit tests, the non-client frame and
// gripper, painting through the strips in the base and flat looks, and the
// strips reloaded on a system colour change.

#include "BarTestSupport.h"
#include "MemoryCanvas.h"
#include "PinnedLookColors.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/commandbars/ZYSPVisualManagerXP.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include "classlib/ControlBar.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Not 0xE800, the id that makes a bar hide in place, as a test below shows.
constexpr UINT kBarId = 0xE900;
constexpr UINT kFirstCommand = 41000;

// A toolbar that floats without a mini frame (the mini frame is not part of
// these tests) and lets the tests set its hot and pressed buttons.
class CTestToolBar : public CZYSPToolBar {
public:
    // Stands in for real docking: IsDocked answers from it. Tests that float the bar also set
    // CBRS_FLOATING in m_dwStyle, which is made public here for that purpose.
    BOOL m_floating = FALSE;
    BOOL IsDocked() const override { return !m_floating; }

    void SetHighlighted(int index) { m_iHighlighted = index; }
    void SetLocked(BOOL locked) { m_bLocked = locked; }
    using CZYSPToolBar::m_dwStyle;
};

// Counts its drawing; otherwise a plain button.
class CCountingButton : public CZYSPToolbarButton {
public:
    CCountingButton(UINT id, int image, BOOL userImage = FALSE)
        : CZYSPToolbarButton(id, image, nullptr, userImage, TRUE)
    {
    }
    void OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal, BOOL customizeMode,
                BOOL highlighted, BOOL drawBorder, BOOL grayDisabled) override
    {
        ++draws;
        CZYSPToolbarButton::OnDraw(dc, rect, images, horizontal, customizeMode, highlighted, drawBorder,
                                   grayDisabled);
    }
    // Grows by one with each OnDraw and is never reset here, so a test that counts sets it to 0
    // first.
    int draws = 0;
};

// Makes separators for places where InsertSeparator refuses them, such as the start of a bar. The
// caller hands the result to InsertButton, and the bar owns it from then on.
CZYSPToolbarButton* NewSeparator()
{
    auto* separator = new CZYSPToolbarButton;
    separator->m_nStyle = TBBS_SEPARATOR;
    return separator;
}

// A strip of 16 x 15 images, image i filled with colors[i].
HBITMAP MakeStripBitmap(const std::vector<COLORREF>& colors)
{
    const int width = 16 * static_cast<int>(colors.size());
    BITMAPINFO info = {};
    // The negative height puts the top row first, and 32 bits a pixel leave no padding at the end
    // of a row. That is why y * width + x finds a pixel below.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -15, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colors[x / 16];
            // A COLORREF has red in its low byte, a 32 bit DIB has blue there, so the two change
            // places: RGB(220, 20, 30) is stored as 0xDC141E. The caller has to delete the bitmap
            // that is returned.
            pixels[y * width + x] = GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
        }
    return bitmap;
}

// Clears the strip first, so that image i has colors[i] whatever the strip held before.
void FillStrip(CZYSPToolBarImages& strip, const std::vector<COLORREF>& colors)
{
    strip.Clear();
    HBITMAP bitmap = MakeStripBitmap(colors);
    ASSERT_GE(strip.AddImage(bitmap), 0);
    DeleteObject(bitmap);
}

// These strips are static and outlive a bar, so images left in them would show up in the next
// test.
void ClearSharedStrips()
{
    for (int strip = 0; strip < ZYSPStripCount; ++strip)
        CZYSPToolBar::GetSharedImages(static_cast<ZYSPToolBarStrip>(strip)).Clear();
}

// Creates the frame but not the bar, because tests choose their own styles, margins, id or even
// parent. TearDown therefore asks for the handles, and then resets the static sizes, strips,
// removed commands and look.
class ToolBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        CZYSPVisualManager::SetDefaultManager(nullptr);
        ASSERT_TRUE(CreateFrame(m_frame, 800, 400));
    }
    void TearDown() override
    {
        if (m_bar.m_hWnd)
            m_bar.DestroyWindow();
        if (m_frame.m_hWnd)
            m_frame.DestroyWindow();
        CZYSPToolBar::GetRemovedCommands().RemoveAll();
        // Class-wide sizes back to the defaults, whatever a failed case left.
        CZYSPToolBar::SetLargeIcons(FALSE);
        CZYSPToolBar::SetToolbarSizes(CSize(23, 22), CSize(16, 15));
        ClearSharedStrips();
        CZYSPVisualManager::SetDefaultManager(nullptr);
    }

    void CreateBar(DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect margins = CRect(1, 1, 1, 1))
    {
        ASSERT_TRUE(m_bar.CreateEx(&m_frame, TBSTYLE_FLAT, style, margins, kBarId));
    }
    // Button i gets command firstCommand + i and image i, so the id, the index and the image can
    // be worked out from each other: index 2 is 41002 with image 2.
    void AddButtons(int count, UINT firstCommand = kFirstCommand)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_GE(m_bar.InsertButton(new CCountingButton(firstCommand + i, i)), 0);
    }
    CCountingButton* Counting(int index) { return dynamic_cast<CCountingButton*>(m_bar.GetButton(index)); }
    // The client area's origin from the window's top left corner.
    CPoint ClientOffset()
    {
        // The difference is the thickness of the non-client frame at the left and at the top:
        // border, margin and gripper, as far as the bar has them.
        CRect window;
        m_bar.GetWindowRect(&window);
        CPoint origin(0, 0);
        m_bar.ClientToScreen(&origin);
        return CPoint(origin.x - window.left, origin.y - window.top);
    }

    CKeptFrame m_frame;
    CTestToolBar m_bar;
};

} // namespace

// ---- Creation and the class-wide list ----

TEST_F(ToolBarTest, CreateRegistersTheClassJoinsTheListAndKeepsTheBarStyle)
{
    CreateBar(WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS);
    wchar_t className[64] = {};
    GetClassNameW(m_bar.m_hWnd, className, 64);
    // Only the start of the class name is checked; rfind from position 0 matches there or nowhere.
    EXPECT_EQ(std::wstring(className).rfind(L"ZYSToolBar:", 0), 0u) << className;

    // CBRS_GRIPPER was not asked for; creation adds it.
    EXPECT_EQ(m_bar.GetBarStyle(), static_cast<DWORD>(CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_GRIPPER));
    EXPECT_TRUE(m_bar.GetStyle() & TBSTYLE_FLAT);
    EXPECT_TRUE(m_bar.GetStyle() & CCS_NORESIZE);
    EXPECT_TRUE(CZYSPToolBar::GetAllToolbars().Find(&m_bar));
    // The tooltip, a top-level window, waits for the pointer.
    EXPECT_EQ(m_bar.GetToolTip().GetSafeHwnd(), nullptr);
    PointerMovesOver(m_bar, CPoint(2, 2));
    EXPECT_NE(m_bar.GetToolTip().GetSafeHwnd(), nullptr);

    m_bar.DestroyWindow();
    // The list holds pointers to live bars, so a destroyed window has to leave it even though the
    // object lives on.
    EXPECT_FALSE(CZYSPToolBar::GetAllToolbars().Find(&m_bar));
}

TEST_F(ToolBarTest, StandardToolbarIdHidesInPlaceAndZeroMarginsBecomeOne)
{
    // One margin is 0 and one negative at the sides that get raised: left and top become at least
    // 1, while right and bottom keep their 0.
    ASSERT_TRUE(m_bar.CreateEx(&m_frame, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP, CRect(0, -3, 0, 0), 0xE800));
    EXPECT_TRUE(m_bar.GetBarStyle() & CBRS_HIDE_INPLACE);
    EXPECT_EQ(m_bar.m_cxLeftBorder, 1);
    EXPECT_EQ(m_bar.m_cyTopBorder, 1);
    EXPECT_EQ(m_bar.m_cxRightBorder, 0);
    EXPECT_EQ(m_bar.m_cyBottomBorder, 0);
}

// ---- The button list ----

TEST_F(ToolBarTest, InsertButtonRefusesRemovedCommandsAndBadIndices)
{
    CreateBar();
    AddButtons(3);
    // Listed before the cases run, so that the first one is refused for its command alone; its
    // index -1 would be fine.
    CZYSPToolBar::GetRemovedCommands().AddTail(kFirstCommand + 50);

    struct Case {
        UINT command;
        int index;
        int expected;
    } cases[] = {
        {kFirstCommand + 50, -1, -1},   // removed command
        {kFirstCommand + 51, -2, -1},
        {kFirstCommand + 52, 4, -1},    // beyond the count
        {kFirstCommand + 53, 3, 3},     // equal to the count appends
        {kFirstCommand + 54, -1, 4},
        {kFirstCommand + 55, 0, 0},
    };
    // The order of the cases matters, as each accepted button changes the count the next one
    // meets. Valid indices are -1 to append and 0 to the count: 4 is refused at a count of 3, 3 is
    // accepted, and -1 then gives 4.
    for (const Case& c : cases) {
        auto* button = new CCountingButton(c.command, 0);
        const int index = m_bar.InsertButton(button, c.index);
        EXPECT_EQ(index, c.expected) << "command " << c.command;
        // A refused button still belongs to the caller; an accepted one belongs to the bar and
        // must not be deleted here.
        if (index < 0)
            delete button;
        else
            EXPECT_EQ(m_bar.GetButton(index), button);
    }
    EXPECT_EQ(m_bar.GetCount(), 6);
    // Went in at 3 and was pushed to 4 by the last case, which inserted at the front.
    EXPECT_EQ(m_bar.CommandToIndex(kFirstCommand + 53), 4);
    // The search starts at index 1, past the only button of this command at 0.
    EXPECT_EQ(m_bar.CommandToIndex(kFirstCommand + 55, 1), -1);
    EXPECT_EQ(m_bar.GetItemID(0), kFirstCommand + 55);
    // An index outside the bar gives 0, the same answer as for a separator.
    EXPECT_EQ(m_bar.GetItemID(17), 0u);
    EXPECT_TRUE(m_bar.GetButton(0)->IsExtraSize());   // told its new bar
}

TEST_F(ToolBarTest, InsertSeparatorRefusesAnEmptyBarAndTheFirstPlace)
{
    CreateBar();
    EXPECT_EQ(m_bar.InsertSeparator(), -1);
    AddButtons(2);
    EXPECT_EQ(m_bar.InsertSeparator(0), -1);
    EXPECT_EQ(m_bar.InsertSeparator(1), 1);
    EXPECT_TRUE(m_bar.GetButton(1)->m_nStyle & TBBS_SEPARATOR);
    EXPECT_EQ(m_bar.GetCount(), 3);
}

TEST_F(ToolBarTest, RemoveButtonCleansUpSeparators)
{
    // 'B' a button, '|' a separator; the button at index goes.
    struct Case {
        const char* before;
        int index;
        const char* after;
        BOOL result;
    } cases[] = {
        {"B|B|B", 2, "B|B", TRUE},   // between two separators: one stays
        {"B|B", 2, "B", TRUE},       // a trailing separator goes too
        {"BB", 5, "BB", FALSE},
        {"BB", -1, "BB", FALSE},
        {"B|BB", 2, "B|B", TRUE},
    };
    for (const Case& c : cases) {
        // Comes before the window is made in the first pass, so emptying a bar without a window
        // must work too.
        m_bar.RemoveAllButtons();
        if (!m_bar.m_hWnd)
            CreateBar();
        UINT command = kFirstCommand;
        // InsertButton takes separators anywhere, so the shape in the string is built exactly as
        // written.
        for (const char* p = c.before; *p; ++p)
            m_bar.InsertButton(*p == '|' ? NewSeparator() : new CCountingButton(command++, 0));
        // Taking index 2 from B|B|B leaves B||B, and one of the neighbours goes: B|B. In B|BB the
        // removed button has a separator on one side only, so that separator stays.
        EXPECT_EQ(m_bar.RemoveButton(c.index), c.result) << c.before << " at " << c.index;
        std::string shape;
        for (int i = 0; i < m_bar.GetCount(); ++i)
            shape += (m_bar.GetButton(i)->m_nStyle & TBBS_SEPARATOR) ? '|' : 'B';
        EXPECT_EQ(shape, c.after) << c.before << " at " << c.index;
    }
}

TEST_F(ToolBarTest, ReplaceButtonReplacesTheFirstOrEveryButtonOfACommand)
{
    CreateBar();
    m_bar.InsertButton(new CCountingButton(kFirstCommand, 0));
    m_bar.InsertButton(new CCountingButton(kFirstCommand + 1, 1));
    m_bar.InsertButton(new CCountingButton(kFirstCommand, 2));
    // Lives on the stack and is used for several replacements, so the bar cannot take it over: it
    // needs buttons of its own made from it.
    CZYSPToolbarButton replacement(kFirstCommand + 9, 5, L"Nine", FALSE, TRUE);

    // Two buttons have this command, but without the last argument the first match ends the
    // search. The commands go from 41000, 41001, 41000 to 41009, 41001, 41000.
    EXPECT_EQ(m_bar.ReplaceButton(kFirstCommand, replacement), 1);
    EXPECT_EQ(m_bar.GetItemID(0), kFirstCommand + 9u);
    EXPECT_EQ(m_bar.GetItemID(2), kFirstCommand);
    EXPECT_EQ(m_bar.GetButton(0)->m_strText, CString(L"Nine"));

    EXPECT_EQ(m_bar.ReplaceButton(kFirstCommand + 9, replacement, TRUE), 1);
    // With TRUE the remaining button at index 2 is replaced, which leaves none of this command;
    // the last call therefore returns 0.
    EXPECT_EQ(m_bar.ReplaceButton(kFirstCommand, replacement, TRUE), 1);
    EXPECT_EQ(m_bar.CommandToIndex(kFirstCommand), -1);
    EXPECT_EQ(m_bar.ReplaceButton(kFirstCommand, replacement, TRUE), 0);
}

TEST_F(ToolBarTest, MnemonicsComeFromTheLabelsThatShowAfterALayout)
{
    CreateBar();
    AddButtons(3);
    m_bar.SetButtonLabel(0, L"&Open");
    m_bar.SetButtonLabel(1, L"Save &as");
    m_bar.SetButtonLabel(2, L"&Hidden", FALSE);   // its text does not show
    EXPECT_FALSE(m_bar.SetButtonLabel(9, L"&X"));
    // Mnemonics are gathered during a layout, so they cannot be looked for before this call.
    m_bar.AdjustButtonLayout();

    EXPECT_EQ(m_bar.FindMnemonic('o'), m_bar.GetButton(0));
    // The letter after the ampersand counts, in either case. In "Save &as" that is a, so 's' finds
    // nothing although the label starts with it.
    EXPECT_EQ(m_bar.FindMnemonic('A'), m_bar.GetButton(1));
    EXPECT_EQ(m_bar.FindMnemonic('h'), nullptr);
    EXPECT_EQ(m_bar.FindMnemonic('s'), nullptr);

    // The removed button's mnemonic has to go without a further layout call here, or the lookup
    // would return a pointer to a button that is gone.
    m_bar.RemoveButton(0);
    EXPECT_EQ(m_bar.FindMnemonic('o'), nullptr);
}

TEST_F(ToolBarTest, CommandButtonsAreGatheredFromEveryLiveToolbar)
{
    CreateBar();
    AddButtons(2);
    m_bar.InsertButton(new CCountingButton(kFirstCommand, 5));
    CTestToolBar second;
    ASSERT_TRUE(second.CreateEx(&m_frame, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP, CRect(1, 1, 1, 1), kBarId + 1));
    second.InsertButton(new CCountingButton(kFirstCommand, 0));

    CObList found;
    // A foreign entry to start with: the result of 3 with the bar's button at the head shows that
    // the list was emptied first.
    found.AddTail(&m_bar);   // emptied first
    // Two buttons come from m_bar, at indices 0 and 2, and one from the second bar. Bars are
    // visited in the order of their creation.
    EXPECT_EQ(CZYSPToolBar::GetCommandButtons(kFirstCommand, found), 3);
    ASSERT_EQ(found.GetCount(), 3);
    EXPECT_EQ(found.GetHead(), m_bar.GetButton(0));
    EXPECT_EQ(found.GetTail(), second.GetButton(0));
    EXPECT_EQ(CZYSPToolBar::GetCommandButtons(0, found), 0);
    EXPECT_TRUE(found.IsEmpty());
    // Takes the bar out of the class-wide list while the local object still exists.
    second.DestroyWindow();
}

// ---- Sizes, wrapping and placing ----

TEST_F(ToolBarTest, FloatingBarAskedForFivePerRowSettlesOnFourPerRowInThreeRows)
{
    CreateBar();
    AddButtons(12);
    m_bar.m_floating = TRUE;
    m_bar.m_dwStyle |= CBRS_FLOATING | CBRS_SIZE_DYNAMIC;
    // Expected sizes below are written in terms of the bar's own button size and row height,
    // because the row height also depends on the font.
    const CSize button = m_bar.GetButtonSize();
    const int insetX = m_bar.m_cxLeftBorder + m_bar.m_cxRightBorder;   // no border or gripper when floating
    const int insetY = m_bar.m_cyTopBorder + m_bar.m_cyBottomBorder;

    // Five to a row makes rows of 5, 5 and 2. Four to a row needs three rows as well, so the bar
    // settles on the narrower width that keeps the number of rows.
    const CSize size = m_bar.CalcSize(LM_HORZ | LM_COMMIT, 5 * button.cx + 1 + insetX);

    const int rowHeight = m_bar.GetRowHeight();
    // Each row break costs 5 pixels, so three rows have two gaps. With buttons 23 wide the rows
    // take 4 * 23 + 1 = 93, and this is what the bar remembers, without the margins.
    EXPECT_EQ(size, CSize(4 * button.cx + 1 + insetX, 3 * rowHeight + 2 * 5 + insetY));
    EXPECT_EQ(m_bar.GetMRUWidth(), 4 * button.cx + 1);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(m_bar.GetButton(i)->m_bWrap, i == 3 || i == 7) << "button " << i;

    m_bar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_bar.AdjustLocations();
    for (int i = 0; i < 12; ++i) {
        const int row = i / 4;
        const int column = i % 4;
        // Button 6 is in row 1, column 2: with a width of 23 it spans 47 to 70 and begins one row
        // height and 5 pixels down.
        const CRect expected(1 + column * button.cx, row * (rowHeight + 5), 1 + (column + 1) * button.cx,
                             row * (rowHeight + 5) + rowHeight);
        EXPECT_EQ(m_bar.GetButton(i)->Rect(), expected) << "button " << i;
    }
}

TEST_F(ToolBarTest, SeparatorAtARowStartOrAfterAnotherIsHiddenAndTakesNoRoom)
{
    CreateBar();
    // | B | | B : the first and the third separator are hidden.
    m_bar.InsertButton(NewSeparator());
    m_bar.InsertButton(new CCountingButton(kFirstCommand, 0));
    m_bar.InsertButton(NewSeparator());
    m_bar.InsertButton(NewSeparator());
    m_bar.InsertButton(new CCountingButton(kFirstCommand + 1, 1));
    m_bar.AdjustButtonLayout();

    const CSize button = m_bar.GetButtonSize();
    const bool hidden[] = {true, false, false, true, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_bar.GetButton(i)->m_bHidden != FALSE, hidden[i]) << "item " << i;
    EXPECT_EQ(m_bar.GetButton(1)->Rect().left, 1);
    // A visible separator is 8 wide and as high as the row. With 23 wide buttons it lies from 24
    // to 32, and the last button starts at 32, as if the hidden one were not there.
    EXPECT_EQ(m_bar.GetButton(2)->Rect(), CRect(1 + button.cx, 0, 1 + button.cx + 8, m_bar.GetRowHeight()));
    EXPECT_EQ(m_bar.GetButton(4)->Rect().left, 1 + button.cx + 8);
    // The leading separator is not counted, but the hidden one in the middle is, though it takes
    // no room when placed: 1 + 46 + 8 + 8 = 63.
    EXPECT_EQ(m_bar.CalcBarSize(FALSE).cx, 1 + 2 * button.cx + 8 + 8);   // the size counts the inner one

    // Hidden items are neither hit nor drawn.
    EXPECT_EQ(m_bar.HitTest(CPoint(1, 5)), 1);
}

TEST_F(ToolBarTest, VerticalBarStacksItsButtonsAndSeparators)
{
    CreateBar(WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT);
    m_bar.InsertButton(new CCountingButton(kFirstCommand, 0));
    m_bar.InsertButton(NewSeparator());
    m_bar.InsertButton(new CCountingButton(kFirstCommand + 1, 1));
    m_bar.AdjustButtonLayout();

    const int width = m_bar.GetColumnWidth();
    const int height = m_bar.GetRowHeight();
    // The one pixel of lead moves from the left edge to the top. The buttons fill the column's
    // width, and a separator takes 8 of the height instead of the width.
    EXPECT_EQ(m_bar.GetButton(0)->Rect(), CRect(0, 1, width, 1 + height));
    EXPECT_EQ(m_bar.GetButton(1)->Rect(), CRect(0, 1 + height, width, 1 + height + 8));
    EXPECT_EQ(m_bar.GetButton(2)->Rect(), CRect(0, 1 + height + 8, width, 1 + 2 * height + 8));
    EXPECT_EQ(m_bar.CalcBarSize(TRUE), CSize(width, 1 + 2 * height + 8));
}

TEST_F(ToolBarTest, HitTestAnswersButtonsButNotSeparatorsOrEmptyPlaces)
{
    CreateBar();
    m_bar.InsertButton(new CCountingButton(kFirstCommand, 0));
    m_bar.InsertButton(NewSeparator());
    m_bar.InsertButton(new CCountingButton(kFirstCommand + 1, 1));
    m_bar.AdjustButtonLayout();

    const CRect first = m_bar.GetButton(0)->Rect();
    const CRect separator = m_bar.GetButton(1)->Rect();
    const CRect last = m_bar.GetButton(2)->Rect();
    struct Case {
        CPoint point;
        int expected;
    } cases[] = {
        {first.CenterPoint(), 0},
        {separator.CenterPoint(), -1},
        {last.CenterPoint(), 2},
        {CPoint(last.right + 3, last.top + 2), -1},
        {CPoint(first.left, first.bottom + 1), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_bar.HitTest(c.point), c.expected) << c.point.x << ", " << c.point.y;
}

TEST_F(ToolBarTest, LargeIconsGiveDoubledButtonsPlusTheLooksExtraSize)
{
    CreateBar();
    AddButtons(3);
    for (CRuntimeClass* look : {RUNTIME_CLASS(CZYSPVisualManager), RUNTIME_CLASS(CZYSPVisualManagerXP)}) {
        CZYSPVisualManager::SetDefaultManager(look);
        // Asked anew in each pass, since the extra size belongs to the look set just before.
        const CSize extra = CZYSPVisualManager::GetInstance()->GetButtonExtraSize();
        CZYSPToolBar::SetLargeIcons(TRUE);
        // The size is doubled first and the look's extra added once: 2 * 23 + extra by 2 * 22 +
        // extra. Images double to 32 x 30 without an extra.
        EXPECT_EQ(m_bar.GetButtonSize(), CSize(46 + extra.cx, 44 + extra.cy)) << look->m_lpszClassName;
        // Read without a layout call in between: SetLargeIcons has to lay out the live bars by
        // itself.
        EXPECT_EQ(m_bar.GetButton(1)->Rect().Size(), CSize(46 + extra.cx, 44 + extra.cy)) << look->m_lpszClassName;
        EXPECT_EQ(m_bar.GetImageSize(), CSize(32, 30));

        // A bar that does not follow large icons keeps the small size.
        m_bar.SetFollowLargeIcons(FALSE);
        EXPECT_EQ(m_bar.GetButtonSize(), CSize(23 + extra.cx, 22 + extra.cy));
        m_bar.SetFollowLargeIcons(TRUE);

        CZYSPToolBar::SetLargeIcons(FALSE);
        EXPECT_EQ(m_bar.GetButton(1)->Rect().Size(), CSize(23 + extra.cx, 22 + extra.cy)) << look->m_lpszClassName;
    }
}

TEST_F(ToolBarTest, LockedBarUsesItsOwnSizesDoubledWithLargeIcons)
{
    CreateBar();
    m_bar.SetLocked(TRUE);
    // The own strips are prepared for both modes at once: the normal strip takes 20 x 18 and the
    // large one 40 x 36 while large icons are still off.
    m_bar.SetLockedSizes(CSize(30, 28), CSize(20, 18));
    EXPECT_EQ(m_bar.GetButtonSize(), CSize(30, 28));
    EXPECT_EQ(m_bar.GetImageSize(), CSize(20, 18));
    EXPECT_EQ(m_bar.GetOwnImages(ZYSPStripNormal).GetImageSize(), CSize(20, 18));
    EXPECT_EQ(m_bar.GetOwnImages(ZYSPStripLargeCold).GetImageSize(), CSize(40, 36));

    CZYSPToolBar::SetLargeIcons(TRUE);
    // A locked bar doubles its own 30 x 28, not the class-wide size.
    EXPECT_EQ(m_bar.GetButtonSize(), CSize(60, 56));
    EXPECT_EQ(m_bar.GetImageSize(), CSize(40, 36));
    CZYSPToolBar::SetLargeIcons(FALSE);
    EXPECT_EQ(m_bar.GetButtonSize(), CSize(30, 28));
}

TEST_F(ToolBarTest, RowHeightNeverFallsBelowTheFontsTextHeight)
{
    CreateBar();
    // A height of 4 lies below the text height of a usual font, so the font decides. With 22 the
    // larger of the two is expected again, whichever that is.
    CZYSPToolBar::SetToolbarSizes(CSize(10, 4), CSize(8, 2));
    EXPECT_EQ(m_bar.GetRowHeight(), std::max(4, zyspGlobalData.textHeightHorizontal));
    CZYSPToolBar::SetToolbarSizes(CSize(23, 22), CSize(16, 15));
    EXPECT_EQ(m_bar.GetRowHeight(), std::max(22, zyspGlobalData.textHeightHorizontal));
}

TEST_F(ToolBarTest, DockedBarSizesToOneRowAndAFixedBarIsNotWrapped)
{
    CreateBar(WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_SIZE_DYNAMIC);
    AddButtons(6);
    const CSize button = m_bar.GetButtonSize();
    CRect inside(0, 0, 0, 0);
    // The insets are applied to an empty rectangle, so its width and height come out negative:
    // insets of 8 and 1 give a width of -9. Subtracting them below adds the frame to the size of
    // the buttons.
    m_bar.CalcInsideRect(inside, TRUE);

    // Docked horizontally: one row whatever the length asked.
    const CSize docked = m_bar.CalcSize(LM_HORZ | LM_HORZDOCK, 2 * button.cx);
    const int rowHeight = m_bar.GetRowHeight();
    EXPECT_EQ(docked, CSize(1 + 6 * button.cx - inside.Width(), rowHeight - inside.Height()));

    // Stretched: the length along the bar is at least 32767.
    EXPECT_EQ(m_bar.CalcFixedLayout(TRUE, TRUE).cx, 32767);

    // Vertical: the buttons stack.
    const CSize vertical = m_bar.CalcBarSize(TRUE);
    EXPECT_EQ(vertical, CSize(button.cx, 1 + 6 * rowHeight));
}

TEST_F(ToolBarTest, AdjustButtonLayoutInARebarSetsTheBandsMinimumChildSize)
{
    // Registers the rebar's window class; without it CreateWindowExW could not find
    // REBARCLASSNAMEW.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_COOL_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    HWND rebar = CreateWindowExW(0, REBARCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | CCS_NODIVIDER, 0, 0, 700, 40,
                                 m_frame.m_hWnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(rebar, nullptr);
    // The bar's parent is the rebar, not the frame. That is how the layout can tell that it sits
    // in a band.
    ASSERT_TRUE(m_bar.CreateEx(CWnd::FromHandle(rebar), TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                               CRect(1, 1, 1, 1), kBarId));
    AddButtons(4);
    REBARBANDINFOW band = {};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE;
    band.hwndChild = m_bar.m_hWnd;
    // Starts the band at a size the bar does not need, so that the new values read back must have
    // been set by the layout.
    band.cxMinChild = 10;
    band.cyMinChild = 10;
    ASSERT_TRUE(SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)));

    m_bar.AdjustButtonLayout();

    CRect inside(0, 0, 0, 0);
    m_bar.CalcInsideRect(inside, TRUE);
    // The band holds the whole window, so the frame counts: the inside size is negative and
    // subtracting it makes the result larger.
    const CSize expected = m_bar.CalcBarSize(FALSE) - inside.Size();
    REBARBANDINFOW read = {};
    read.cbSize = sizeof(read);
    read.fMask = RBBIM_CHILDSIZE;
    ASSERT_TRUE(SendMessageW(rebar, RB_GETBANDINFOW, 0, reinterpret_cast<LPARAM>(&read)));
    EXPECT_EQ(static_cast<LONG>(read.cxMinChild), expected.cx);
    EXPECT_EQ(static_cast<LONG>(read.cyMinChild), expected.cy);
    // The bar is the rebar's child and goes first, while its object can still take part; TearDown
    // then finds no handle.
    m_bar.DestroyWindow();
    DestroyWindow(rebar);
}

TEST_F(ToolBarTest, TooltipToolsFollowTheButtonRectangles)
{
    CreateBar();
    AddButtons(5);
    m_bar.AdjustButtonLayout();
    // Made on the pointer's first move, the tooltip gets every button's tool.
    PointerMovesOver(m_bar, CPoint(2, 2));
    ASSERT_NE(m_bar.GetToolTip().GetSafeHwnd(), nullptr);
    // Button i has tool i + 1. Both the bar's own count and that of the tooltip control are
    // compared, so a tool left over from a removed button is noticed. A failed ASSERT ends only
    // the lambda.
    auto checkTools = [this]() {
        ASSERT_EQ(m_bar.GetToolCount(), m_bar.GetCount());
        EXPECT_EQ(m_bar.GetToolTip().GetToolCount(), m_bar.GetCount());
        for (int i = 0; i < m_bar.GetCount(); ++i) {
            TOOLINFOW info = {};
            info.cbSize = sizeof(info);
            ASSERT_TRUE(m_bar.GetToolTip().GetToolInfo(info, &m_bar, static_cast<UINT_PTR>(i + 1))) << "tool " << i + 1;
            EXPECT_EQ(CRect(info.rect), m_bar.GetButton(i)->Rect()) << "tool " << i + 1;
        }
    };
    checkTools();

    // Fewer buttons, then moved ones: the tools follow.
    m_bar.RemoveButton(0);
    m_bar.RemoveButton(0);
    m_bar.AdjustButtonLayout();
    checkTools();
    m_bar.InsertButton(new CCountingButton(kFirstCommand + 20, 0), 0);
    m_bar.AdjustButtonLayout();
    checkTools();
}

TEST_F(ToolBarTest, TextLabelsGoBelowTheImagesAndSetTheRowHeight)
{
    CreateBar();
    for (int i = 0; i < 3; ++i) {
        auto* button = new CCountingButton(kFirstCommand + i, i);
        button->m_strText = i == 1 ? L"A longer label" : L"Open";
        m_bar.InsertButton(button);
    }
    // Shifts the labelled buttons: index 0 and 3 say "Open", 2 has the longer label and 1 is the
    // separator.
    m_bar.InsertButton(NewSeparator(), 1);
    m_bar.SetShowTextLabels(TRUE);

    EXPECT_TRUE(m_bar.GetButton(0)->m_bTextBelow);
    EXPECT_FALSE(m_bar.GetButton(1)->m_bTextBelow);   // the separator
    const int rowHeight = m_bar.GetRowHeight();
    // Image and text now stand one above the other, so the row must be higher than a button
    // without a label.
    EXPECT_GT(rowHeight, m_bar.GetButtonSize().cy);
    for (int i : {0, 2, 3})
        EXPECT_EQ(m_bar.GetButton(i)->Rect().Height(), rowHeight) << "button " << i;
    EXPECT_GT(m_bar.GetButton(2)->Rect().Width(), m_bar.GetButton(0)->Rect().Width());

    m_bar.SetShowTextLabels(FALSE);
    EXPECT_FALSE(m_bar.GetButton(0)->m_bTextBelow);
    // The type is given to std::max because cy is a LONG and the text height an int; it could not
    // be deduced from the two.
    EXPECT_EQ(m_bar.GetRowHeight(), std::max<int>(m_bar.GetButtonSize().cy, zyspGlobalData.textHeightHorizontal));
}

TEST_F(ToolBarTest, NonClientMetricsChangeLaysTheButtonsOutAgain)
{
    CreateBar();
    AddButtons(2);
    m_bar.AdjustButtonLayout();
    CZYSPToolBar::SetToolbarSizes(CSize(40, 30), CSize(16, 15));
    // SetToolbarSizes stores the sizes but moves nothing: the second button is still at 24 and not
    // at 41.
    EXPECT_EQ(m_bar.GetButton(1)->Rect().left, 1 + 23);   // not laid out yet

    // A settings change of another kind must not cause a layout.
    m_bar.SendMessage(WM_SETTINGCHANGE, SPI_SETWORKAREA);
    EXPECT_EQ(m_bar.GetButton(1)->Rect().left, 1 + 23);   // other settings leave it
    m_bar.SendMessage(WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS);
    EXPECT_EQ(m_bar.GetButton(1)->Rect().left, 1 + 40);
    CZYSPToolBar::SetToolbarSizes(CSize(23, 22), CSize(16, 15));
}

// ---- The non-client frame ----

namespace {

// Records the grippers it is asked to draw.
class CGripperLook : public CZYSPVisualManager {
    // The runtime class allows SetDefaultManager to create this look from RUNTIME_CLASS, as it
    // does the toolkit's own looks.
    DECLARE_DYNCREATE(CGripperLook)
public:
    void OnDrawBarGripper(CDC* dc, CRect gripperRect, BOOL horizontal, CZYSPBaseControlBar* bar) override
    {
        grippers.push_back(gripperRect);
        CZYSPVisualManager::OnDrawBarGripper(dc, gripperRect, horizontal, bar);
    }
    std::vector<CRect> grippers;
};
IMPLEMENT_DYNCREATE(CGripperLook, CZYSPVisualManager)

} // namespace

TEST_F(ToolBarTest, DockedHorizontalBarsClientAreaStartsAfterBorderMarginAndGripper)
{
    CreateBar(WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_ANY, CRect(6, 2, 6, 2));
    AddButtons(3);
    m_bar.AdjustButtonLayout();
    // Along the bar come the border 1, the margin 6 and the gripper 7, so the client area starts
    // at 14; across it just 1 + 2 = 3.
    EXPECT_EQ(ClientOffset(), CPoint(1 + 6 + 7, 1 + 2));

    CRect gripper;
    m_bar.GetNonClientPainter().GetGripperRect(gripper, FALSE);
    CRect window;
    m_bar.GetWindowRect(&window);
    // In window coordinates: the gripper spans the window's full height and ends at 13, one pixel
    // before the client area.
    EXPECT_EQ(gripper, CRect(0, 0, 1 + 6 + 7 - 1, window.Height()));

    // Vertical: the gripper lies above the client area.
    m_bar.SetAlignment(CBRS_ALIGN_LEFT);
    m_bar.AdjustButtonLayout();
    // SWP_FRAMECHANGED makes Windows ask for the client area again. The window keeps its size, so
    // without the flag the old offsets could remain.
    m_bar.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // The margins turn with the bar: 6 and the gripper now count downwards, and 2 applies at the
    // left.
    EXPECT_EQ(ClientOffset(), CPoint(1 + 2, 1 + 6 + 7));
    m_bar.GetNonClientPainter().GetGripperRect(gripper, FALSE);
    m_bar.GetWindowRect(&window);
    EXPECT_EQ(gripper, CRect(0, 0, window.Width(), 1 + 6 + 7 - 1));
}

TEST_F(ToolBarTest, FloatingBarPaintsNoGripper)
{
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CGripperLook));
    auto* look = static_cast<CGripperLook*>(CZYSPVisualManager::GetInstance());
    CreateBar(WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_ANY);
    AddButtons(2);
    m_bar.AdjustButtonLayout();

    // Creating the bar and laying it out may have painted the frame already.
    look->grippers.clear();
    // A wParam of 1 asks for the whole frame to be painted.
    m_bar.SendMessage(WM_NCPAINT, 1);
    ASSERT_EQ(look->grippers.size(), 1u);
    CRect expected;
    m_bar.GetNonClientPainter().GetGripperRect(expected, FALSE);
    EXPECT_EQ(look->grippers[0], expected);

    m_bar.m_floating = TRUE;
    // Both the flag and the style say that the bar floats. The frame is then worked out again, and
    // of the border, margin and gripper the margin alone is left.
    m_bar.m_dwStyle |= CBRS_FLOATING;
    m_bar.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_EQ(ClientOffset().x, m_bar.m_cxLeftBorder);
    look->grippers.clear();
    m_bar.SendMessage(WM_NCPAINT, 1);
    EXPECT_TRUE(look->grippers.empty());
}

// ---- Painting ----

namespace {

// Each image is one flat colour and the three strips share none, so a single pixel tells which
// strip and which image a button was drawn from.
constexpr COLORREF kImageColors[] = {RGB(220, 20, 30), RGB(20, 200, 40), RGB(30, 40, 210), RGB(230, 200, 10)};
constexpr COLORREF kColdColors[] = {RGB(120, 0, 120), RGB(0, 120, 120), RGB(150, 60, 0), RGB(60, 150, 0)};
constexpr COLORREF kDisabledColors[] = {RGB(250, 120, 120), RGB(120, 250, 120), RGB(120, 120, 250),
                                        RGB(250, 250, 120)};
// Occurs in none of the strips; where it is still found after painting, nothing was drawn.
constexpr COLORREF kSentinel = RGB(3, 250, 3);

// Paints the bar into memory and reads single pixels. The base class's SetUp runs first and its
// TearDown last, so its colours hold from before the bar is created until after it is gone.
class ToolBarPaintTest : public PinnedLookColors {
protected:
    void SetUp() override
    {
        PinnedLookColors::SetUp();
        CZYSPVisualManager::SetDefaultManager(nullptr);
        ASSERT_TRUE(CreateFrame(m_frame, 800, 200));
        ASSERT_TRUE(m_bar.CreateEx(&m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(1, 1, 1, 1),
                                   kBarId));
        FillStrip(CZYSPToolBar::GetSharedImages(ZYSPStripNormal),
                  std::vector<COLORREF>(std::begin(kImageColors), std::end(kImageColors)));
        for (int i = 0; i < 4; ++i)
            m_bar.InsertButton(new CCountingButton(kFirstCommand + i, i));
        m_bar.AdjustButtonLayout();
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        m_frame.DestroyWindow();
        ClearSharedStrips();
        CZYSPVisualManager::SetDefaultManager(nullptr);
        PinnedLookColors::TearDown();
    }

    // The bar's painting of its client area, on a canvas first filled with
    // the sentinel; clip limits what may be painted.
    std::unique_ptr<MemoryCanvas> Paint(const CRect* clip = nullptr)
    {
        // The canvas is as large as the client area and starts at its origin, so button rectangles
        // can be used as canvas coordinates. Calling DoPaint directly leaves the screen and its
        // update region out of it.
        CRect client;
        m_bar.GetClientRect(&client);
        auto canvas = std::make_unique<MemoryCanvas>(client.Width(), client.Height(), kSentinel);
        if (clip)
            canvas->Dc().IntersectClipRect(clip);
        m_bar.DoPaint(&canvas->Dc());
        return canvas;
    }
    COLORREF ImagePixel(const MemoryCanvas& canvas, int index)
    {
        // Buttons here have no label and the image sits in the middle, so the centre lies within
        // the flat colour.
        const CPoint centre = m_bar.GetButton(index)->Rect().CenterPoint();
        return canvas.Get(centre.x, centre.y);
    }
    CCountingButton* Counting(int index) { return dynamic_cast<CCountingButton*>(m_bar.GetButton(index)); }

    CKeptFrame m_frame;
    CTestToolBar m_bar;
};

} // namespace

TEST_F(ToolBarPaintTest, ImagesAppearAtTheirButtonsInBothLooks)
{
    for (CRuntimeClass* look : {RUNTIME_CLASS(CZYSPVisualManager), RUNTIME_CLASS(CZYSPVisualManagerXP)}) {
        CZYSPVisualManager::SetDefaultManager(look);
        // Looks differ in the extra size of a button, so the rectangles must be worked out again
        // before they are used to find the pixels.
        m_bar.AdjustButtonLayout();
        const auto canvas = Paint();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ImagePixel(*canvas, i), kImageColors[i]) << look->m_lpszClassName << " button " << i;
        // The background is the bar's, not the sentinel.
        const CRect last = m_bar.GetButton(3)->Rect();
        // Two pixels past the last button no button draws, so the bar itself must have filled the
        // place.
        EXPECT_NE(canvas->Get(last.right + 2, 2), kSentinel) << look->m_lpszClassName;
    }
}

TEST_F(ToolBarPaintTest, StripChosenPerButtonState)
{
    // Which strip a button's image comes from, by its state and by which
    // strips hold images.
    enum State { Plain, Hot, Pressed, Disabled };
    struct Case {
        State state;
        bool coldHasImages;
        bool disabledHasImages;
        const COLORREF* expected;   // null: the normal image drawn disabled
    } cases[] = {
        {Plain, false, false, kImageColors},
        {Plain, true, false, kColdColors},
        {Hot, true, false, kImageColors},
        {Pressed, true, false, kImageColors},
        {Disabled, false, true, kDisabledColors},
        {Disabled, true, true, kDisabledColors},
        {Disabled, false, false, nullptr},
    };
    // The cold strip serves plain buttons only, and only if it has images; hot and pressed ones
    // use the normal strip. A disabled button takes the disabled strip even where a cold one
    // exists, and otherwise the normal image drawn as disabled.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " cold " << c.coldHasImages << " disabled "
                                        << c.disabledHasImages);
        // The strips keep their images from one case to the next, so a cold strip of an earlier
        // case would change the later ones.
        ClearSharedStrips();
        FillStrip(CZYSPToolBar::GetSharedImages(ZYSPStripNormal),
                  std::vector<COLORREF>(std::begin(kImageColors), std::end(kImageColors)));
        if (c.coldHasImages)
            FillStrip(CZYSPToolBar::GetSharedImages(ZYSPStripCold),
                      std::vector<COLORREF>(std::begin(kColdColors), std::end(kColdColors)));
        if (c.disabledHasImages)
            FillStrip(CZYSPToolBar::GetSharedImages(ZYSPStripDisabled),
                      std::vector<COLORREF>(std::begin(kDisabledColors), std::end(kDisabledColors)));
        CZYSPToolbarButton* button = m_bar.GetButton(1);
        button->m_nStyle = c.state == Disabled ? TBBS_DISABLED : c.state == Pressed ? TBBS_PRESSED : 0;
        // Being hot is not a style of the button but an index kept by the bar; -1 means none.
        m_bar.SetHighlighted(c.state == Hot ? 1 : -1);

        const auto canvas = Paint();
        if (c.expected) {
            EXPECT_EQ(ImagePixel(*canvas, 1), c.expected[1]);
        } else {
            // The exact colour of an image drawn as disabled is left open. It must differ from the
            // normal one, and something must have been drawn.
            EXPECT_NE(ImagePixel(*canvas, 1), kImageColors[1]);
            EXPECT_NE(ImagePixel(*canvas, 1), kSentinel);
        }
        // The other buttons are plain: cold when the cold strip has images.
        EXPECT_EQ(ImagePixel(*canvas, 0), c.coldHasImages ? kColdColors[0] : kImageColors[0]);
    }
    m_bar.GetButton(1)->m_nStyle = 0;
    m_bar.SetHighlighted(-1);
}

TEST_F(ToolBarPaintTest, OnlyTheClipBoxIsPaintedAndOnlyItsButtonsDraw)
{
    // The bar's window may have painted since the buttons went in, which would have counted
    // already.
    for (int i = 0; i < 4; ++i)
        Counting(i)->draws = 0;
    const CRect clip = m_bar.GetButton(2)->Rect();
    const auto canvas = Paint(&clip);

    EXPECT_EQ(Counting(0)->draws, 0);
    EXPECT_EQ(Counting(1)->draws, 0);
    EXPECT_EQ(Counting(2)->draws, 1);
    EXPECT_EQ(Counting(3)->draws, 0);
    EXPECT_EQ(ImagePixel(*canvas, 2), kImageColors[2]);
    // The sentinel at the neighbours shows that the bar's background respected the clip too, not
    // just the buttons.
    EXPECT_EQ(ImagePixel(*canvas, 1), kSentinel);
    EXPECT_EQ(ImagePixel(*canvas, 3), kSentinel);
}

TEST_F(ToolBarPaintTest, LockedBarPaintsFromItsOwnStrips)
{
    m_bar.SetLocked(TRUE);
    // Colours that the shared normal strip, still filled, does not have; finding them proves which
    // strip was used.
    const std::vector<COLORREF> own = {RGB(1, 100, 200), RGB(200, 100, 1), RGB(100, 1, 200), RGB(100, 200, 1)};
    FillStrip(m_bar.GetOwnImages(ZYSPStripNormal), own);
    const auto canvas = Paint();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ImagePixel(*canvas, i), own[i]) << "button " << i;
    m_bar.SetLocked(FALSE);
}

// ---- System colour and metrics changes ----

namespace {

std::wstring TempBitmapPath()
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // GetTempPathW returns the folder with a backslash at its end. The name is fixed, so the
    // second write in the test replaces the file that the strip was loaded from.
    return std::wstring(folder) + L"zysp_toolbar_user_strip.bmp";
}

void WriteStripFile(const std::wstring& path, COLORREF color)
{
    HBITMAP bitmap = MakeStripBitmap({color});
    HANDLE dib = CZYSPToolBarImages::DDBToDIB(bitmap, BI_RGB);
    DeleteObject(bitmap);
    ASSERT_NE(dib, nullptr);
    // The result is kept until the DIB has been freed, because a failed ASSERT returns at once and
    // would leave the memory allocated.
    const BOOL written = CZYSPToolBarImages::WriteDIB(path.c_str(), dib);
    GlobalFree(dib);
    ASSERT_TRUE(written);
}

} // namespace

TEST_F(ToolBarTest, SysColorChangeReloadsAUserStripWhoseFileChanged)
{
    constexpr COLORREF kBefore = RGB(200, 30, 40);
    constexpr COLORREF kAfter = RGB(30, 60, 220);
    const std::wstring path = TempBitmapPath();
    WriteStripFile(path, kBefore);
    CZYSPToolBarImages userStrip;
    ASSERT_TRUE(userStrip.LoadFromFile(path.c_str()));
    // The bars keep a pointer to this local strip for the whole class, so it is taken back with
    // nullptr before the function ends.
    CZYSPToolBar::SetUserImages(&userStrip);

    CreateBar();
    // The last argument makes the button take image 0 from the user's strip instead of the shared
    // ones.
    m_bar.InsertButton(new CCountingButton(kFirstCommand, 0, TRUE));
    m_bar.AdjustButtonLayout();
    auto paintCentre = [this]() {
        CRect client;
        m_bar.GetClientRect(&client);
        MemoryCanvas canvas(client.Width(), client.Height(), kSentinel);
        m_bar.DoPaint(&canvas.Dc());
        const CPoint centre = m_bar.GetButton(0)->Rect().CenterPoint();
        return canvas.Get(centre.x, centre.y);
    };
    EXPECT_EQ(paintCentre(), kBefore);

    WriteStripFile(path, kAfter);
    // Shows the old colour although the file has changed, so the new colour below is due to the
    // message and not to the painting.
    EXPECT_EQ(paintCentre(), kBefore);   // nothing reloads by itself
    m_bar.SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(paintCentre(), kAfter);

    CZYSPToolBar::SetUserImages(nullptr);
    DeleteFileW(path.c_str());
}
