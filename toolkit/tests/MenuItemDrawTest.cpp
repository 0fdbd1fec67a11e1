// What a menu row paints, pixel by pixel, in the base look: the check mark
// or bullet of a checked item without image, the image of a checked item in
// its pressed border, the highlight echo of disabled text, and a label cut
// with "..." where the menu's maximum width ends it.

#include "BarTestSupport.h"
#include "CommandFrame.h"
#include "ToolbarButtonSupport.h"

#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/tests/MemoryCanvas.h"
#include "toolkit/tests/PinnedLookColors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr COLORREF kMarker = RGB(255, 0, 0);
constexpr UINT kCommand = 41030;
const CRect kRow(0, 0, 160, 22);
// The base look's menu image margin and the menu image column of kRow.
constexpr int kMargin = 2;
const CRect kImageColumn(kMargin, 0, kMargin + 16 + kMargin, 22);
const CRect kImageArea(kImageColumn.left - 1, 1, kImageColumn.right + 1, 21);
// The label starts after the column, the margin and the text's own gaps.
constexpr int kLabelLeft = 20 + kMargin + 2 + 3;

class MenuItemDrawTest : public PinnedLookColors {
protected:
    void SetUp() override
    {
        PinnedLookColors::SetUp();
        CZYSPVisualManager::SetDefaultManager(nullptr);
        GetCommandManager()->ClearAllImages();
        ASSERT_TRUE(CZYSPMenuImages::InitMenuImages());
        m_strip = std::make_unique<CZYSPToolBarImages>();
        m_strip->SetImageSize(CSize(16, 16));
        // A face-coloured image with a marker square in its lower right corner.
        MemoryCanvas image(16, 16, kFace);
        for (int y = 12; y < 16; ++y)
            for (int x = 12; x < 16; ++x)
                image.Set(x, y, kMarker);
        HBITMAP bitmap = static_cast<HBITMAP>(CopyImage(image.Bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_EQ(0, m_strip->AddImage(bitmap));
        DeleteObject(bitmap);
    }
    void TearDown() override
    {
        m_strip.reset();
        GetCommandManager()->ClearAllImages();
        CZYSPVisualManager::SetDefaultManager(nullptr);
        PinnedLookColors::TearDown();
    }

    // A menu row of its own: not on any bar.
    static std::unique_ptr<CZYSPToolbarMenuButton> Row(LPCWSTR text, UINT style, int image)
    {
        auto item = std::make_unique<CZYSPToolbarMenuButton>(kCommand, nullptr, -1, text);
        item->m_bMenuMode = TRUE;
        item->m_bText = TRUE;
        item->m_nStyle = style;
        item->m_bUserButton = FALSE;
        item->m_iImage = image;
        return item;
    }
    void Draw(CZYSPToolbarMenuButton& item, MemoryCanvas& canvas, BOOL highlighted, const CRect& rect = kRow)
    {
        TestFont font(canvas.Dc());
        CZYSPDrawState state;
        ASSERT_TRUE(m_strip->PrepareDraw(state));
        item.OnDraw(&canvas.Dc(), rect, m_strip.get(), TRUE, FALSE, highlighted);
        m_strip->EndDraw(state);
    }
    static int Count(const MemoryCanvas& canvas, COLORREF color, const CRect& area)
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += canvas.Get(x, y) == color;
        return count;
    }

    std::unique_ptr<CZYSPToolBarImages> m_strip;
};

} // namespace

TEST_F(MenuItemDrawTest, CheckedItemWithoutImageShowsTheCheckMarkOrTheBulletCentredInTheColumn)
{
    struct Case {
        const char* name;
        BOOL radio;
        int glyph;
    };
    const Case cases[] = {
        {"check mark", FALSE, CZYSPMenuImages::Check},
        {"radio bullet", TRUE, CZYSPMenuImages::Bullet},
    };
    // The 9 x 9 glyph centred in the column less a pixel at top and bottom.
    const CPoint glyphAt(kImageColumn.left + (18 - 9) / 2, 1 + (20 - 9) / 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = Row(L"&Ruler", TBBS_CHECKED, -1);
        item->m_bIsRadio = c.radio;
        MemoryCanvas canvas(kRow.Width(), kRow.Height(), kGround);
        Draw(*item, canvas, FALSE);

        MemoryCanvas expected(9, 9, kDither);
        CZYSPMenuImages::DrawMenuImage(&expected.Dc(), c.glyph, CPoint(0, 0), CZYSPMenuImages::ImageBlack);
        int differing = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                differing += canvas.Get(glyphAt.x + x, glyphAt.y + y) != expected.Get(x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_GT(Count(expected, RGB(0, 0, 0), CRect(0, 0, 9, 9)), 4) << "the glyph has ink";
        // The checked column sits in a pressed border.
        EXPECT_EQ(canvas.Get(kImageArea.left, kImageArea.top), kShadow);
        EXPECT_EQ(canvas.Get(kImageArea.right - 1, kImageArea.bottom - 1), kHighlight);
        EXPECT_EQ(Count(canvas, kMarker, kRow), 0) << "no image";
    }
}

TEST_F(MenuItemDrawTest, CheckedItemWithAnImageShowsItMovedInAPressedBorder)
{
    struct Case {
        const char* name;
        UINT style;
        BOOL highlighted;
        COLORREF topLeft;   // of the image area's border
        int shift;          // of the image
    };
    const Case cases[] = {
        {"checked", TBBS_CHECKED, FALSE, kShadow, 1},
        {"checked and highlighted", TBBS_CHECKED, TRUE, kShadow, 1},
        {"highlighted", 0, TRUE, kHighlight, 0},
    };
    // A 16 x 16 image in the 18-pixel column of a 22-pixel row.
    const CPoint imageAt(kImageColumn.left + 1, (22 - 16) / 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = Row(L"&Save", c.style, 0);
        MemoryCanvas canvas(kRow.Width(), kRow.Height(), kGround);
        Draw(*item, canvas, c.highlighted);
        const CPoint marker = imageAt + CPoint(12 + c.shift, 12 + c.shift);
        EXPECT_EQ(canvas.Get(marker.x, marker.y), kMarker);
        EXPECT_EQ(canvas.Get(marker.x + 3, marker.y + 3), kMarker);
        EXPECT_NE(canvas.Get(marker.x - 1, marker.y - 1), kMarker);
        EXPECT_EQ(canvas.Get(kImageArea.left, kImageArea.top), c.topLeft);
        // The bottom edge; the highlight band of a highlighted row covers
        // the right one.
        EXPECT_EQ(canvas.Get(kImageArea.left, kImageArea.bottom - 1), c.topLeft == kShadow ? kHighlight : kShadow);
        EXPECT_EQ(Count(canvas, RGB(0, 0, 0), kImageArea), 0) << "no check mark over an image";
    }
}

TEST_F(MenuItemDrawTest, DisabledTextHasItsHighlightEchoOnlyWhenNotHighlighted)
{
    struct Case {
        const char* name;
        UINT style;
        BOOL highlighted;
        COLORREF ink;
        bool echo;
    };
    const Case cases[] = {
        {"disabled", TBBS_DISABLED, FALSE, kGrayText, true},
        {"disabled and highlighted", TBBS_DISABLED, TRUE, kGrayText, false},
        {"enabled", 0, FALSE, kText, false},
        {"enabled and highlighted", 0, TRUE, kSelectionText, false},
    };
    const CRect labelBand(kLabelLeft - 2, 0, kRow.right, kRow.bottom);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = Row(L"&Paste", c.style, -1);
        MemoryCanvas canvas(kRow.Width(), kRow.Height(), kGround);
        Draw(*item, canvas, c.highlighted);
        EXPECT_GT(Count(canvas, c.ink, labelBand), 10) << "the label is drawn";
        const int echoes = Count(canvas, kHighlight, labelBand);
        if (!c.echo) {
            EXPECT_EQ(echoes, 0);
            continue;
        }
        EXPECT_GT(echoes, 10);
        // Every pixel of the text has its echo one pixel down and right,
        // unless the text itself covers that spot.
        for (int y = 0; y + 1 < kRow.bottom; ++y) {
            for (int x = labelBand.left; x + 1 < kRow.right; ++x) {
                if (canvas.Get(x, y) != kGrayText)
                    continue;
                const COLORREF below = canvas.Get(x + 1, y + 1);
                ASSERT_TRUE(below == kHighlight || below == kGrayText) << x << ", " << y;
            }
        }
    }
}

TEST_F(MenuItemDrawTest, SubMenuEntriesAndMenuOnlyItemsShowTheArrowAtTheRight)
{
    struct Case {
        const char* name;
        UINT id;
        BOOL menuOnly;
        bool arrow;
    };
    const Case cases[] = {
        {"sub-menu entry", static_cast<UINT>(-1), FALSE, true},
        {"menu only", kCommand, TRUE, true},
        {"command", kCommand, FALSE, false},
    };
    // The last 16 pixels hold only the arrow: the label is short.
    const CRect arrowBand(kRow.right - 16, 0, kRow.right, kRow.bottom);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = Row(L"&Go", 0, -1);
        item->m_nID = c.id;
        item->SetMenuOnly(c.menuOnly);
        MemoryCanvas canvas(kRow.Width(), kRow.Height(), kGround);
        Draw(*item, canvas, FALSE);
        EXPECT_EQ(Count(canvas, kText, arrowBand) > 0, c.arrow);
    }
}

TEST_F(MenuItemDrawTest, WindowCommandsWithoutImageShowTheirGlyphs)
{
    struct Case {
        const char* name;
        UINT command;
        int glyph;
    };
    const Case cases[] = {
        {"minimize", SC_MINIMIZE, CZYSPMenuImages::Minimize},
        {"maximize", SC_MAXIMIZE, CZYSPMenuImages::Maximize},
        {"close", SC_CLOSE, CZYSPMenuImages::Close},
        {"restore", SC_RESTORE, CZYSPMenuImages::Restore},
    };
    // Centred in the image area less the margin: a 16 x 16 square at (3, 3).
    const CPoint glyphAt(3 + (16 - 9) / 2, 3 + (16 - 9) / 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = Row(L"&Close", 0, -1);
        item->m_nID = c.command;
        MemoryCanvas canvas(kRow.Width(), kRow.Height(), kGround);
        Draw(*item, canvas, FALSE);
        MemoryCanvas expected(9, 9, kGround);
        CZYSPMenuImages::DrawMenuImage(&expected.Dc(), c.glyph, CPoint(0, 0), CZYSPMenuImages::ImageBlack);
        int differing = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                differing += canvas.Get(glyphAt.x + x, glyphAt.y + y) != expected.Get(x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(MenuItemDrawTest, TheShortcutEndsBeforeTheArrowRoomAtTheRight)
{
    auto item = Row(L"&Open\tCtrl+O", 0, -1);
    MemoryCanvas canvas(kRow.Width(), kRow.Height(), kGround);
    Draw(*item, canvas, FALSE);
    int rightmost = -1;
    for (int y = 0; y < kRow.bottom; ++y)
        for (int x = 0; x < kRow.right; ++x)
            if (canvas.Get(x, y) == kText)
                rightmost = std::max(rightmost, x);
    // Right-aligned where the room of a 9-pixel glyph and 3 more begins.
    const int end = kRow.right - 9 - 3;
    EXPECT_LT(rightmost, end);
    EXPECT_GE(rightmost, end - 6) << "a glyph's own side bearing at most";
    // And the label is where labels start.
    int leftmost = kRow.right;
    for (int y = 0; y < kRow.bottom; ++y)
        for (int x = 0; x < kRow.right; ++x)
            if (canvas.Get(x, y) == kText)
                leftmost = std::min(leftmost, x);
    EXPECT_GE(leftmost, kLabelLeft);
    EXPECT_LE(leftmost, kLabelLeft + 2);
}

// ---- A label wider than the menu allows ----

class MenuItemWidthTest : public MenuItemDrawTest {
protected:
    void SetUp() override
    {
        MenuItemDrawTest::SetUp();
        ASSERT_TRUE(CreateFrame(m_frame, 400, 300));
        // No update handlers: the items keep their enabled state.
        m_frame.m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(m_bar.Create(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE800));
    }
    void TearDown() override
    {
        if (m_bar.m_hWnd)
            m_bar.DestroyWindow();
        if (m_frame.m_hWnd)
            m_frame.DestroyWindow();
        MenuItemDrawTest::TearDown();
    }
    CKeptFrame m_frame;
    CZYSPPopupMenuBar m_bar;
};

TEST_F(MenuItemWidthTest, ALabelWiderThanTheMaximumWidthEndsInAnEllipsis)
{
    const CString label = L"&Properties of the selected picture";
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kCommand, label);
    AppendMenuW(menu, MF_STRING, kCommand + 1, L"&Cut");
    ASSERT_TRUE(m_bar.BuildFromMenu(menu, TRUE));
    DestroyMenu(menu);

    const CSize unlimited = m_bar.CalcBarSize(FALSE);
    auto* wide = static_cast<CZYSPToolbarMenuButton*>(m_bar.GetButton(0));
    auto* narrow = static_cast<CZYSPToolbarMenuButton*>(m_bar.GetButton(1));
    EXPECT_TRUE(wide->m_bWholeText);
    m_bar.SetMaxWidth(unlimited.cx / 2);
    const CSize limited = m_bar.CalcBarSize(FALSE);
    EXPECT_EQ(limited.cx, unlimited.cx / 2);
    EXPECT_FALSE(wide->m_bWholeText);
    EXPECT_TRUE(narrow->m_bWholeText);

    // Drawn in a row of the limited width: the longest start of the label
    // that fits with "..." after it.
    const CRect row(0, 0, limited.cx, 22);
    MemoryCanvas canvas(row.Width(), row.Height(), kGround);
    Draw(*wide, canvas, FALSE, row);

    MemoryCanvas measure(1, 1, kGround);
    TestFont measureFont(measure.Dc());
    CRect textArea(kLabelLeft, 0, row.right, row.bottom);
    CString fitting = wide->m_strText;
    auto width = [&](const CString& text) {
        CRect r(0, 0, 0, 0);
        measure.Dc().DrawText(text, &r, DT_SINGLELINE | DT_CALCRECT);
        return r.Width();
    };
    while (!fitting.IsEmpty() && width(fitting + L"...") > textArea.Width())
        fitting = fitting.Left(fitting.GetLength() - 1);
    ASSERT_LT(fitting.GetLength(), label.GetLength() - 10) << "the label had to be cut";

    MemoryCanvas expected(row.Width(), row.Height(), kGround);
    {
        TestFont font(expected.Dc());
        expected.Dc().SetBkMode(TRANSPARENT);
        expected.Dc().SetTextColor(kText);
        expected.Dc().DrawText(fitting + L"...", &textArea, DT_SINGLELINE | DT_VCENTER);
    }
    int differing = 0;
    int ink = 0;
    for (int y = 0; y < row.bottom; ++y) {
        for (int x = kLabelLeft; x < row.right; ++x) {
            differing += (canvas.Get(x, y) == kText) != (expected.Get(x, y) == kText);
            ink += expected.Get(x, y) == kText;
        }
    }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(differing, 0);
}
