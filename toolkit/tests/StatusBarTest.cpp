// The toolkit status bar on real windows: its panes' layout in a toolkit
// frame, the size grip in a plain frame whose layout sends WM_SIZEPARENT,
// pane texts and their repainting, the message pane's window text, the
// command-update object, and the pixels of its panes.

#include "MemoryCanvas.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/controls/ZYSPStatusBar.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include "classlib/ControlBar.h"
#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A bar that records which panes it drew and how often it painted.
class CCountingStatusBar : public CZYSPStatusBar {
public:
    // Both counters change inside the overrides, which then pass the call on to the base class, so
    // the bar under test paints just as it would without them.
    int paints = 0;
    std::vector<int> drawnPanes;

    void DoPaint(CDC* dc) override
    {
        ++paints;
        CZYSPStatusBar::DoPaint(dc);
    }
    void DrawPane(CDC* dc, StatusPaneInfo* pane) override
    {
        // A pane counts as drawn when its rectangle has an area and touches the clip region of the
        // DC. During a partial repaint this separates the panes really redrawn from those the bar
        // merely walks over.
        CRect rect(pane->rect);
        if (!rect.IsRectEmpty() && dc->RectVisible(&rect))
            drawnPanes.push_back(IndexOf(pane));
        CZYSPStatusBar::DrawPane(dc, pane);
    }
    // Call this once pending paints are done; otherwise painting left over from the layout is
    // counted with the step under test.
    void ResetCounts()
    {
        paints = 0;
        drawnPanes.clear();
    }
};

// Measures with the regular font on a screen DC, apart from the bar, so that the expected pane
// widths do not come from the code being tested. The old font goes back in before the DC is
// released, as GDI requires.
int TextWidth(LPCWSTR text)
{
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, zyspGlobalData.regularFont.GetSafeHandle());
    SIZE size = {};
    ::GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return size.cx;
}

int TextHeight()
{
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, zyspGlobalData.regularFont.GetSafeHandle());
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return metrics.tmHeight;
}

CRect PaneRect(const CZYSPStatusBar& bar, int index)
{
    // Starts at -1 throughout because GetItemRect leaves the rectangle alone for an index without
    // a pane. Such an index thus reads differently from a pane with an empty rectangle.
    CRect rect(-1, -1, -1, -1);
    bar.GetItemRect(index, &rect);
    return rect;
}

CPoint PaneCentre(const CZYSPStatusBar& bar, int index)
{
    return PaneRect(bar, index).CenterPoint();
}

// The grip's width by its rule: a scroll bar's width and one, at most the
// height inside the margins.
int GripWidth(const CZYSPStatusBar& bar)
{
    CRect client;
    bar.GetClientRect(&client);
    // The 2 is the top margin. With a scroll bar 17 wide and a client height of 22, the grip is
    // min(18, 20) = 18 wide; at a height of 16 it shrinks to 14.
    const int inside = client.Height() - 2;
    return std::min(::GetSystemMetrics(SM_CXVSCROLL) + 1, inside);
}

// Whether some pixel of rect in canvas has exactly color.
bool HasPixel(const MemoryCanvas& canvas, const CRect& rect, COLORREF color)
{
    // The rectangle is cut to the canvas on all sides, so a pane that reaches past the edge is
    // searched only where there are pixels. An empty rectangle answers false.
    for (int y = std::max(rect.top, 0L); y < std::min<LONG>(rect.bottom, canvas.Height()); ++y) {
        for (int x = std::max(rect.left, 0L); x < std::min<LONG>(rect.right, canvas.Width()); ++x) {
            if (canvas.Get(x, y) == color)
                return true;
        }
    }
    return false;
}

LPARAM ClientPoint(CPoint point)
{
    // Mouse messages carry x in the low word and y in the high word.
    return MAKELPARAM(point.x, point.y);
}

} // namespace

// ---- In the toolkit frame ----

class StatusBarTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since it provides the frame the bar is created in.
        // The layout and the pumped messages then give the bar its final size before a test
        // starts.
        ToolkitAppTest::SetUp();
        ASSERT_TRUE(m_bar.Create(m_frame));
        m_frame->RecalcLayout();
        PumpPending();
    }
    // An empty list removes the panes. Layout, painting and pending messages are finished here, so
    // a test that counts paints afterwards starts from a quiet bar.
    void SetIndicators(std::initializer_list<UINT> ids)
    {
        std::vector<UINT> list(ids);
        ASSERT_TRUE(m_bar.SetIndicators(list.data(), static_cast<int>(list.size())));
        m_frame->RecalcLayout();
        m_bar.UpdateWindow();
        PumpPending();
    }
    CRect Client() const
    {
        CRect client;
        m_bar.GetClientRect(&client);
        return client;
    }

    CCountingStatusBar m_bar;
};

TEST_F(StatusBarTest, CreationJoinsTheFrameAndTakesTheBottomStripItsFontNeeds)
{
    EXPECT_EQ(m_bar.GetDlgCtrlID(), AFX_IDW_STATUS_BAR);
    EXPECT_EQ(m_bar.GetDockSiteFrame(), m_frame);
    EXPECT_EQ(m_frame->GetControlBar(AFX_IDW_STATUS_BAR), &m_bar);
    // A bottom bar with a top border loses its borders; the margins are the bar's own.
    EXPECT_EQ(m_bar.GetBarStyle(), static_cast<DWORD>(CBRS_ALIGN_BOTTOM));
    EXPECT_EQ(m_bar.m_cxLeftBorder, 4);
    EXPECT_EQ(m_bar.m_cxRightBorder, 0);
    EXPECT_EQ(m_bar.m_cyTopBorder, 2);
    EXPECT_EQ(m_bar.m_cyBottomBorder, 0);

    // The text height, the top margin of 2 and 4 more pixels: a font 16 high gives a bar of 22.
    // The width of 32767 asks for all the room the frame has.
    const int height = TextHeight() + 2 + 4;
    EXPECT_EQ(m_bar.CalcFixedLayout(FALSE, TRUE), CSize(32767, height));
    CRect frameClient;
    m_frame->GetClientRect(&frameClient);
    CRect window;
    m_bar.GetWindowRect(&window);
    // GetWindowRect answers in screen coordinates, so the rectangle is moved into the frame's
    // before the two are compared.
    m_frame->ScreenToClient(&window);
    EXPECT_EQ(window.Height(), height);
    EXPECT_EQ(window.Width(), frameClient.Width());
    EXPECT_EQ(window.bottom, frameClient.bottom);

    // A larger font makes a taller bar; WM_GETFONT answers it, and the
    // regular font again once it is taken away.
    CFont large;
    // CreatePointFont counts in tenths of a point, so this is 20 points. The bar is handed just
    // the handle, which is why the font is taken away again while the object still exists.
    ASSERT_TRUE(large.CreatePointFont(200, L"Arial"));
    m_bar.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(large.GetSafeHandle()), TRUE);
    EXPECT_EQ(m_bar.SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(large.GetSafeHandle()));
    EXPECT_GT(m_bar.CalcFixedLayout(FALSE, TRUE).cy, height);
    m_bar.SendMessage(WM_SETFONT, 0, FALSE);
    EXPECT_EQ(m_bar.SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(zyspGlobalData.regularFont.GetSafeHandle()));
    EXPECT_EQ(m_bar.CalcFixedLayout(FALSE, TRUE).cy, height);
}

TEST_F(StatusBarTest, ABarThatGoesLeavesItsFrame)
{
    // An id of its own keeps this bar apart from the fixture's, which must still be found in the
    // frame at the end of each round.
    constexpr UINT kSecondId = 0xE900;
    // The two rounds cover both ways out: the window destroyed first and the object deleted later,
    // and the object deleted with its window still alive. In both the frame must drop its pointer,
    // or the next layout would reach a deleted bar.
    for (bool destroyFirst : {true, false}) {
        SCOPED_TRACE(destroyFirst ? "window destroyed" : "object deleted");
        auto bar = std::make_unique<CZYSPStatusBar>();
        ASSERT_TRUE(bar->Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kSecondId));
        m_frame->RecalcLayout();
        EXPECT_EQ(m_frame->GetControlBar(kSecondId), bar.get());
        if (destroyFirst) {
            bar->DestroyWindow();
            EXPECT_EQ(m_frame->GetControlBar(kSecondId), nullptr);
        }
        bar.reset();
        EXPECT_EQ(m_frame->GetControlBar(kSecondId), nullptr);
        m_frame->RecalcLayout();   // nothing of the bar is laid out any more
        EXPECT_EQ(m_frame->GetControlBar(AFX_IDW_STATUS_BAR), &m_bar);
    }
}

TEST_F(StatusBarTest, PanesAreLaidOutByTheirIdsAndTexts)
{
    // A fixed pane is its text's width plus 4 pixels.
    const int cap = TextWidth(L"CAP") + 4;
    const int num = TextWidth(L"NUM") + 4;
    // On a screen 1920 wide this is 480 + 4 = 484.
    const int quarter = ::GetSystemMetrics(SM_CXSCREEN) / 4 + 4;
    struct Case {
        const char* name;
        std::vector<UINT> ids;
        // The panes' widths from the left edge (0 for the stretch pane),
        // and whether the grip follows the last pane rather than the edge.
        std::vector<int> widths;
        std::vector<UINT> styles;
        bool stretch;
    };
    const Case cases[] = {
        {"message pane first stretches", {0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM}, {0, cap, num},
         {SBPS_STRETCH | SBPS_NOBORDERS, 0, 0}, true},
        {"message pane later is a quarter of the screen", {ID_INDICATOR_CAPS, 0}, {cap, quarter}, {0, 0}, false},
        {"no stretch pane", {ID_INDICATOR_CAPS, ID_INDICATOR_NUM}, {cap, num}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared first, so that no pane of the previous case is left when the new list is set.
        SetIndicators({});
        ASSERT_TRUE(m_bar.SetIndicators(c.ids.data(), static_cast<int>(c.ids.size())));
        m_frame->RecalcLayout();
        const CRect client = Client();
        const int grip = GripWidth(m_bar);
        // Panes may reach as far as this x and no further; the rest of the strip belongs to the
        // grip.
        const int limit = client.right - grip;
        ASSERT_EQ(m_bar.GetCount(), static_cast<int>(c.ids.size()));

        if (c.stretch) {
            // Laid out from the right: the fixed panes keep their widths,
            // the stretch pane takes what is left after the left margin.
            int right = limit;
            // Stops above index 0 because the stretch pane is checked on its own afterwards. With
            // a limit of 500, a last pane of 30 and a gap of 2, the last pane covers 470 to 500
            // and the one before it ends at 468.
            for (size_t i = c.ids.size() - 1; i > 0; --i) {
                EXPECT_EQ(PaneRect(m_bar, static_cast<int>(i)), CRect(right - c.widths[i], 2, right, client.bottom))
                    << "pane " << i;
                right -= c.widths[i] + m_bar.m_cxGap;
            }
            EXPECT_EQ(PaneRect(m_bar, 0), CRect(4, 2, right, client.bottom));
            EXPECT_EQ(m_bar.GetGripRect(), CRect(limit, 2, client.right, client.bottom));
        } else {
            int left = 4;
            for (size_t i = 0; i < c.ids.size(); ++i) {
                // A pane that would cross the limit is cut there; one that fits keeps its full
                // width.
                const int right = std::min(left + c.widths[i], limit);
                EXPECT_EQ(PaneRect(m_bar, static_cast<int>(i)), CRect(left, 2, right, client.bottom)) << "pane " << i;
                left = right + m_bar.m_cxGap;
            }
            const int last = PaneRect(m_bar, static_cast<int>(c.ids.size()) - 1).right;
            // Makes sure the panes really end before the limit. If the last one were cut there, a
            // grip after the pane and a grip at the edge would be the same rectangle.
            EXPECT_LT(last, limit);
            EXPECT_EQ(m_bar.GetGripRect(), CRect(last, 2, last + grip, client.bottom));
        }
        for (size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(m_bar.GetItemID(static_cast<int>(i)), c.ids[i]);
            EXPECT_EQ(m_bar.GetPaneStyle(static_cast<int>(i)), c.styles[i]) << "pane " << i;
        }
    }
}

TEST_F(StatusBarTest, PanesBeyondTheRightLimitGetEmptyRectanglesAndAreNotDrawn)
{
    // Three panes of a quarter of the screen each, between two narrow ones, ask for more width
    // than the frame offers.
    SetIndicators({ID_INDICATOR_CAPS, 0, 0, 0, ID_INDICATOR_NUM});
    const int limit = Client().right - GripWidth(m_bar);
    // Index of the pane whose right edge meets the limit, -1 until it is found. Panes before it
    // lie whole inside the limit, and those after it must have null rectangles.
    int cut = -1;
    for (int i = 0; i < m_bar.GetCount(); ++i) {
        const CRect rect = PaneRect(m_bar, i);
        if (cut >= 0) {
            EXPECT_TRUE(rect.IsRectNull()) << "pane " << i;
            continue;
        }
        EXPECT_LE(rect.right, limit) << "pane " << i;
        if (rect.right == limit)
            cut = i;
    }
    // These two bounds keep the case meaningful: at least one pane before the cut one, and at
    // least one that got no room. A frame too wide or too narrow for that stops the test here.
    ASSERT_GE(cut, 1);
    ASSERT_LT(cut, m_bar.GetCount() - 1);

    m_bar.ResetCounts();
    m_bar.Invalidate();
    m_bar.UpdateWindow();
    EXPECT_EQ(m_bar.paints, 1);
    std::vector<int> expected;
    for (int i = 0; i <= cut; ++i)
        expected.push_back(i);
    // The cut pane itself is still drawn, so the list runs from 0 up to and including it.
    EXPECT_EQ(m_bar.drawnPanes, expected);
}

TEST_F(StatusBarTest, StretchPaneIsIndex255WhileThereAreFewerPanes)
{
    SetIndicators({ID_INDICATOR_CAPS, 0, ID_INDICATOR_NUM});
    EXPECT_EQ(m_bar.GetPanePtr(255), nullptr);   // an id 0 past the first does not stretch
    // The stretch style decides which pane 255 stands for, not the id or the position: pane 2
    // answers as soon as it has the style.
    m_bar.SetPaneInfo(2, ID_INDICATOR_NUM, SBPS_STRETCH, 40);
    EXPECT_EQ(m_bar.GetPanePtr(255), m_bar.GetPanePtr(2));
    EXPECT_EQ(m_bar.GetPanePtr(-1), nullptr);
    EXPECT_EQ(m_bar.GetPanePtr(3), nullptr);
    // An index without a pane gives id 0, which is also the message pane's id, so the id alone
    // does not tell whether a pane exists.
    EXPECT_EQ(m_bar.GetItemID(7), 0u);
    CRect untouched(1, 2, 3, 4);
    m_bar.GetItemRect(9, &untouched);
    EXPECT_EQ(untouched, CRect(1, 2, 3, 4));

    // The print preview writes its page numbers into the stretch pane.
    EXPECT_TRUE(m_bar.SetPaneText(255, L"Page 2"));
    EXPECT_EQ(m_bar.GetPaneText(2), CString(L"Page 2"));

    // With 255 panes or more, 255 is an index like any other.
    ASSERT_TRUE(m_bar.SetIndicators(nullptr, 256));
    m_bar.SetPaneInfo(0, 0, SBPS_STRETCH, 10);
    // Pane 0 has the stretch style by now, and 255 still means the pane at that index. The pointer
    // sum relies on the panes lying side by side in one array.
    EXPECT_EQ(m_bar.GetPanePtr(255), m_bar.GetPanePtr(0) + 255);
    EXPECT_EQ(m_bar.GetPanePtr(256), nullptr);
}

TEST_F(StatusBarTest, AMissingIndicatorStringStopsTheIndicators)
{
    // The middle id is the one without a string. Pane 0 is complete by then, pane 1 already has
    // its id, and pane 2 is not reached, so it keeps id 0 and no text; all three panes exist
    // nevertheless.
    const UINT ids[] = {ID_INDICATOR_CAPS, ID_INDICATOR_KANA, ID_INDICATOR_NUM};
    EXPECT_FALSE(m_bar.SetIndicators(ids, 3));
    ASSERT_EQ(m_bar.GetCount(), 3);
    EXPECT_EQ(m_bar.GetPaneText(0), CString(L"CAP"));
    EXPECT_EQ(m_bar.GetItemID(1), static_cast<UINT>(ID_INDICATOR_KANA));
    EXPECT_EQ(m_bar.GetItemID(2), 0u);
    EXPECT_EQ(m_bar.GetPaneText(2), CString());
    EXPECT_FALSE(m_bar.SetPaneText(3, L"nowhere"));
    EXPECT_EQ(m_bar.GetPaneText(3), CString());
}

TEST_F(StatusBarTest, PaneWidthsLeaveRoomForTheIcon)
{
    SetIndicators({0, ID_INDICATOR_CAPS});
    UINT id = 0, style = 0;
    int width = 0;
    m_bar.SetPaneInfo(1, ID_INDICATOR_NUM, SBPS_POPOUT, 60);
    m_bar.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(id, static_cast<UINT>(ID_INDICATOR_NUM));
    EXPECT_EQ(style, static_cast<UINT>(SBPS_POPOUT));
    EXPECT_EQ(width, 60);
    // The width of 60 plus the 4 pixels a pane has beyond its text.
    EXPECT_EQ(PaneRect(m_bar, 1).Width(), 64);
    m_bar.GetPanePtr(1)->cxIcon = 16;
    m_bar.SetPaneWidth(1, 60);
    m_bar.GetPaneInfo(1, id, style, width);
    // 60 - 16 - 4 = 40 remain for the text. The rectangle adds them back with the usual 4: 40 + 16
    // + 4 + 4 = 64, the same as without an icon.
    EXPECT_EQ(width, 40);   // the icon and the gap after it come off
    EXPECT_EQ(PaneRect(m_bar, 1).Width(), 64);
    m_bar.SetPaneWidth(1, 10);
    m_bar.GetPaneInfo(1, id, style, width);
    // 10 - 16 - 4 would be -10; the width stops at 0.
    EXPECT_EQ(width, 0);
    m_bar.GetPanePtr(1)->cxIcon = 0;
}

TEST_F(StatusBarTest, TheSameTextAgainRepaintsNothing)
{
    SetIndicators({0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM});
    struct Step {
        const char* name;
        int index;
        const wchar_t* text;
        std::vector<int> drawn;   // the panes drawn again
    };
    // The order matters, as each step starts from the text the one before it left. A null text and
    // an empty one are the same, so clearing a second time is no change.
    const Step steps[] = {
        {"a new text", 1, L"Line 1", {1}},
        {"the same text", 1, L"Line 1", {}},
        {"another text", 1, L"Line 2", {1}},
        {"the message pane", 0, L"Ready", {0}},
        {"the message pane again", 0, L"Ready", {}},
        {"cleared", 1, nullptr, {1}},
        {"cleared again", 1, L"", {}},
        {"empty stays empty", 1, nullptr, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Pending painting is finished before the counters are reset, so what they show comes from
        // SetPaneText alone. No messages are pumped afterwards: with TRUE the pane is painted
        // before the call returns.
        m_bar.UpdateWindow();
        m_bar.ResetCounts();
        EXPECT_TRUE(m_bar.SetPaneText(step.index, step.text, TRUE));
        EXPECT_EQ(m_bar.drawnPanes, step.drawn);
        EXPECT_EQ(m_bar.paints, step.drawn.empty() ? 0 : 1);
        EXPECT_EQ(m_bar.GetPaneText(step.index), CString(step.text ? step.text : L""));
    }
    // Without update the text is kept and nothing is drawn.
    m_bar.ResetCounts();
    EXPECT_TRUE(m_bar.SetPaneText(2, L"quiet", FALSE));
    EXPECT_EQ(m_bar.paints, 0);
    EXPECT_EQ(m_bar.GetPaneText(2), CString(L"quiet"));
}

TEST_F(StatusBarTest, TheMessagePaneIsTheWindowText)
{
    SetIndicators({ID_INDICATOR_CAPS, ID_INDICATOR_NUM});
    // Without a pane of id 0 there is nowhere to keep the window text, and the bar answers -1
    // instead of 0.
    EXPECT_EQ(m_bar.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"lost")), -1);
    // Filled beforehand, so that the empty result shows a terminator was written and not that the
    // buffer was left alone.
    wchar_t buffer[32] = L"untouched";
    EXPECT_EQ(::GetWindowTextW(m_bar, buffer, 32), 0);
    EXPECT_STREQ(buffer, L"");
    EXPECT_EQ(m_bar.SendMessage(WM_GETTEXTLENGTH), 0);

    SetIndicators({ID_INDICATOR_CAPS, 0});
    EXPECT_EQ(m_bar.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Hello world")), 0);
    EXPECT_EQ(m_bar.GetPaneText(1), CString(L"Hello world"));
    EXPECT_EQ(m_bar.SendMessage(WM_GETTEXTLENGTH), 11);

    // The size counts the terminator, as in WM_GETTEXT, while the answer does not: a size of 6
    // holds five characters and answers 5.
    struct Case {
        const char* name;
        WPARAM size;
        const wchar_t* copied;
        LRESULT answer;
    };
    const Case cases[] = {
        {"room for all", 32, L"Hello world", 11},
        {"room for all and the terminator only", 12, L"Hello world", 11},
        {"one short", 11, L"Hello worl", 10},
        {"short buffer", 6, L"Hello", 5},
        {"terminator only", 1, L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wchar_t text[40];
        // The filler makes a write past the given size visible. With a size of 12 the text and its
        // terminator fill 0 to 11, and the mark at 12 must survive.
        std::fill(std::begin(text), std::end(text), L'#');
        EXPECT_EQ(m_bar.SendMessage(WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(text)), c.answer);
        EXPECT_STREQ(text, c.copied);
        EXPECT_EQ(text[c.size], L'#');   // nothing written past the buffer
    }
    wchar_t none[4] = L"abc";
    // A size of 0 has no room even for the terminator, so the buffer stays as it was.
    EXPECT_EQ(m_bar.SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(none)), 0);
    EXPECT_STREQ(none, L"abc");

    // What the platform's callers read: the characters, not one more.
    EXPECT_EQ(::GetWindowTextW(m_bar, buffer, 32), 11);
    EXPECT_STREQ(buffer, L"Hello world");
    EXPECT_EQ(::GetWindowTextLengthW(m_bar), 11);
    CString text;
    m_bar.GetWindowText(text);
    EXPECT_EQ(text, CString(L"Hello world"));

    // The frame's prompts and the print preview's page texts arrive as the
    // frame's message string.
    m_frame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(L"Page 3"));
    EXPECT_EQ(m_bar.GetPaneText(1), CString(L"Page 3"));
    // A null text clears the pane and still counts as success.
    EXPECT_EQ(m_bar.SendMessage(WM_SETTEXT, 0, 0), 0);
    EXPECT_EQ(::GetWindowTextW(m_bar, buffer, 32), 0);
}

TEST_F(StatusBarTest, EveryPaneTextIsReadAsFromThePlatformsStatusBar)
{
    SetIndicators({0, 0, ID_INDICATOR_CAPS});
    // A second pane of id 0 gets a style of its own here, so that the two panes can be told apart
    // by the high word of the answers.
    m_bar.SetPaneInfo(1, 0, SBPS_POPOUT, 100);
    ASSERT_TRUE(m_bar.SetPaneText(0, L"Ready", FALSE));
    ASSERT_TRUE(m_bar.SetPaneText(1, L"p1 | Width: 4", FALSE));
    // The low word is the length without the terminator, the high word the lower 16 bits of the
    // pane's style. The stretch flag of pane 0 lies above those bits and does not appear in the
    // answer.
    const LRESULT firstLength = m_bar.SendMessage(SB_GETTEXTLENGTHW, 0);
    EXPECT_EQ(LOWORD(firstLength), 5);
    EXPECT_EQ(HIWORD(firstLength), SBPS_NOBORDERS) << "the first pane of id 0 is drawn without borders";
    const LRESULT secondLength = m_bar.SendMessage(SB_GETTEXTLENGTHW, 1);
    EXPECT_EQ(LOWORD(secondLength), 13);
    EXPECT_EQ(HIWORD(secondLength), SBPS_POPOUT);

    wchar_t text[40];
    std::fill(std::begin(text), std::end(text), L'#');
    EXPECT_EQ(m_bar.SendMessage(SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text)), secondLength);
    EXPECT_STREQ(text, L"p1 | Width: 4");
    EXPECT_EQ(text[14], L'#');   // the terminator, nothing after it
    // Pane 2 has no style bits set, so the whole answer is just the length of CAP.
    EXPECT_EQ(m_bar.SendMessage(SB_GETTEXTW, 2, reinterpret_cast<LPARAM>(text)), 3);
    EXPECT_STREQ(text, L"CAP");

    // A pane without text reads empty; a pane that is not there, nothing.
    ASSERT_TRUE(m_bar.SetPaneText(1, nullptr, FALSE));
    // The pane still has its popped-out style in the high word, so only the low word is compared.
    EXPECT_EQ(LOWORD(m_bar.SendMessage(SB_GETTEXTLENGTHW, 1)), 0);
    EXPECT_EQ(LOWORD(m_bar.SendMessage(SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text))), 0);
    EXPECT_STREQ(text, L"");
    std::fill(std::begin(text), std::end(text), L'#');
    // There are three panes, so index 3 is the first without one: the answer is 0 and the buffer
    // is not even given a terminator.
    EXPECT_EQ(m_bar.SendMessage(SB_GETTEXTW, 3, reinterpret_cast<LPARAM>(text)), 0);
    EXPECT_EQ(m_bar.SendMessage(SB_GETTEXTLENGTHW, 3), 0);
    EXPECT_EQ(text[0], L'#');
}

TEST_F(StatusBarTest, PanesDrawTheirBordersAndTexts)
{
    SetIndicators({0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM});
    m_bar.SetPaneText(0, L"Ready");
    StatusPaneInfo* num = m_bar.GetPanePtr(2);
    num->clrText = RGB(200, 0, 0);
    m_bar.GetPanePtr(1)->nStyle |= SBPS_DISABLED;

    const CRect client = Client();
    // The fill is a marker colour the bar is not expected to draw with, so any pixel that still
    // has it was left unpainted.
    MemoryCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    m_bar.DoPaint(&canvas.Dc());
    CRect inner = PaneRect(m_bar, 1);
    // Shrinking the rectangle keeps the pane's border out of the search, so a colour found inside
    // comes from the text.
    inner.DeflateRect(2, 1);
    EXPECT_TRUE(HasPixel(canvas, inner, zyspGlobalData.grayTextColor));
    EXPECT_FALSE(HasPixel(canvas, inner, zyspGlobalData.buttonTextColor));
    inner = PaneRect(m_bar, 2);
    inner.DeflateRect(2, 1);
    EXPECT_TRUE(HasPixel(canvas, inner, RGB(200, 0, 0)));
    // The whole bar is painted: nothing of the canvas shows through.
    EXPECT_FALSE(HasPixel(canvas, client, RGB(1, 2, 3)));
    // The grip is drawn in its box, beside the panes.
    EXPECT_FALSE(m_bar.GetGripRect().IsRectEmpty());
    num->clrText = 0;
}

TEST_F(StatusBarTest, AnimationAndProgressKeepTheirRules)
{
    // Nothing in the program sets these fields; the bar still follows them.
    SetIndicators({0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM});
    StatusPaneInfo* animated = m_bar.GetPanePtr(1);
    // The list has room for three images but holds none. The timer steps by the pane's frame count
    // and does not need the pictures.
    animated->hImage = ImageList_Create(16, 16, ILC_COLOR32, 3, 0);   // the pane owns it
    ASSERT_NE(animated->hImage, nullptr);
    animated->cxIcon = 16;
    animated->cyIcon = 16;
    animated->nFrameCount = 3;
    // Starting at frame 0, three frames give 1, 2, then back to 0 and on to 1. The timer's id is
    // the pane's command id, which is how the bar finds the pane to step.
    for (int expected : {1, 2, 0, 1}) {
        m_bar.SendMessage(WM_TIMER, ID_INDICATOR_CAPS);
        EXPECT_EQ(animated->nCurrFrame, expected);
    }
    m_bar.SendMessage(WM_TIMER, ID_INDICATOR_SCRL);   // no pane of that id
    EXPECT_EQ(animated->nCurrFrame, 1);

    // A progress pane shows its share in the bar colour, the system
    // highlight colour by default, and no text.
    StatusPaneInfo* progress = m_bar.GetPanePtr(2);
    // Two of four is half the pane, so the left end must have the bar colour and the right end
    // must not.
    progress->nProgressTotal = 4;
    progress->nProgressCurr = 2;
    progress->clrProgressBar = kZYSPDefaultColor;
    progress->clrProgressBarDest = kZYSPDefaultColor;
    // A width of 80 leaves both sample points well away from the middle, where the filled part
    // ends.
    m_bar.SetPaneWidth(2, 80);
    const CRect client = Client();
    MemoryCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    m_bar.DoPaint(&canvas.Dc());
    CRect bar = PaneRect(m_bar, 2);
    bar.DeflateRect(3, 2);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const CPoint middle = bar.CenterPoint();
    EXPECT_EQ(canvas.Get(bar.left + 1, middle.y), highlight);
    EXPECT_NE(canvas.Get(bar.right - 2, middle.y), highlight);
    EXPECT_FALSE(HasPixel(canvas, bar, zyspGlobalData.buttonTextColor));
    progress->nProgressTotal = 0;
}

// ---- In a plain frame, whose layout sends WM_SIZEPARENT ----

namespace {

constexpr UINT kCheckedPaneId = ID_INDICATOR_SCRL;

// Keeps what reaches the frame from the bar: system sizing commands, which are swallowed, and
// command ids, which are noted and then handled as usual. The two fields for the update handlers
// are set by the tests.
class CRecordingFrame : public CFrameWnd {
public:
    std::vector<WPARAM> sizeCommands;
    std::vector<UINT> commands;
    BOOL capsEnabled = FALSE;
    int scrollChecked = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A sizing loop would wait for the mouse: recorded, not run.
        if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_SIZE) {
            // The low four bits of the command carry the sizing direction, so they are masked out
            // for the test above, while the full value is stored to let a test check the direction
            // too.
            sizeCommands.push_back(wParam);
            return 0;
        }
        // A zero lParam means that the command does not come from a control's notification.
        if (message == WM_COMMAND && lParam == 0)
            commands.push_back(LOWORD(wParam));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    afx_msg void OnUpdateCaps(CCmdUI* cmdUI) { cmdUI->Enable(capsEnabled); }
    afx_msg void OnUpdateChecked(CCmdUI* cmdUI)
    {
        cmdUI->Enable(TRUE);
        cmdUI->SetCheck(scrollChecked);
        cmdUI->SetText(scrollChecked ? L"On" : L"Off");
    }
    DECLARE_MESSAGE_MAP()
};

// Pane ids without an entry here have no update handler, and the command-update test depends on
// ID_INDICATOR_OVR being one of them.
BEGIN_MESSAGE_MAP(CRecordingFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateCaps)
    ON_UPDATE_COMMAND_UI(kCheckedPaneId, OnUpdateChecked)
END_MESSAGE_MAP()

} // namespace

class StatusBarFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The object is deleted when its window is destroyed, so the fixture must not delete it
        // and holds a plain pointer.
        m_frame = new CRecordingFrame;   // deletes itself with its window
        ASSERT_TRUE(m_frame->Create(nullptr, L"Status bar", WS_OVERLAPPEDWINDOW, CRect(40, 40, 560, 400)));
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        m_bar = std::make_unique<CZYSPStatusBar>();
        ASSERT_TRUE(m_bar->Create(m_frame));
        const UINT ids[] = {0, ID_INDICATOR_CAPS};
        ASSERT_TRUE(m_bar->SetIndicators(ids, 2));
        PlaceBar();
        PumpPending();
    }
    void TearDown() override
    {
        // Destroying the frame takes the bar's window with it, and the bar object follows. The
        // pointer is cleared because the frame has deleted itself; a test may call this in the
        // middle of its run, and the framework calls it once more at the end.
        if (m_frame && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        m_frame = nullptr;
        m_bar.reset();
        PumpPending();
    }
    // A plain frame leaves the bar where it is: it goes along the bottom.
    void PlaceBar()
    {
        CRect client;
        m_frame->GetClientRect(&client);
        const int height = m_bar->CalcFixedLayout(FALSE, TRUE).cy;
        m_bar->MoveWindow(0, client.bottom - height, client.Width(), height);
    }
    // The layout a frame sends when bars below the status bar took
    // rowsBelow pixels of the bottom.
    void SendSizeParent(int rowsBelow)
    {
        AFX_SIZEPARENTPARAMS layout = {};
        // A real position handle marks this as a layout to carry out; the same message with a null
        // handle is just a query.
        layout.hDWP = ::BeginDeferWindowPos(1);
        m_frame->GetClientRect(&layout.rect);
        layout.rect.bottom -= rowsBelow;
        // The bar gets the structure by address and may replace the handle in it, since
        // DeferWindowPos can return a new one. The call that ends the sequence therefore uses the
        // handle found in the structure afterwards.
        m_bar->SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
        ::EndDeferWindowPos(layout.hDWP);
    }
    LRESULT HitTestCorner()
    {
        CRect client;
        m_bar->GetClientRect(&client);
        // Two pixels inside the corner, well within the grip if there is one. WM_NCHITTEST expects
        // screen coordinates.
        CPoint corner(client.right - 2, client.bottom - 2);
        m_bar->ClientToScreen(&corner);
        return m_bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y));
    }

    CRecordingFrame* m_frame = nullptr;
    std::unique_ptr<CZYSPStatusBar> m_bar;
};

TEST_F(StatusBarFrameTest, TheGripShowsOnlyAtTheCornerOfASizableRestoredFrame)
{
    enum class Setting { sizable, maximised, noSizingBorder, barsBelow };
    struct Case {
        const char* name;
        Setting setting;
        bool grip;
    };
    const Case cases[] = {
        {"sizable frame", Setting::sizable, true},
        {"maximised frame", Setting::maximised, false},
        {"frame without a sizing border", Setting::noSizingBorder, false},
        {"bar above another bottom bar", Setting::barsBelow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new frame, because a maximised window or a removed sizing border would
        // carry over into the next one.
        TearDown();
        SetUp();
        switch (c.setting) {
        case Setting::sizable:
            SendSizeParent(20);   // hidden first, so that showing it is a change
            ASSERT_TRUE(m_bar->IsGripHidden());
            m_frame->RecalcLayout();
            break;
        case Setting::maximised:
            m_frame->ShowWindow(SW_MAXIMIZE);
            PlaceBar();
            m_frame->RecalcLayout();
            break;
        case Setting::noSizingBorder:
            // The changed frame style gives the client area a new size, so the bar has to be
            // placed at the bottom again before the layout runs.
            m_frame->ModifyStyle(WS_THICKFRAME, 0, SWP_FRAMECHANGED);
            PlaceBar();
            m_frame->RecalcLayout();
            break;
        case Setting::barsBelow:
            SendSizeParent(20);
            break;
        }
        PumpPending();
        CRect client;
        m_bar->GetClientRect(&client);
        EXPECT_EQ(m_bar->IsGripHidden(), c.grip ? FALSE : TRUE);
        EXPECT_EQ(m_bar->GetGripRect().IsRectEmpty(), c.grip ? FALSE : TRUE);
        // Hit testing has to agree with the drawing: the corner answers as a sizing corner only
        // while the grip is shown.
        EXPECT_EQ(HitTestCorner() == HTBOTTOMRIGHT, c.grip);
        // The last pane ends at the grip, or at the edge without one.
        EXPECT_EQ(PaneRect(*m_bar, 1).right, client.right - (c.grip ? GripWidth(*m_bar) : 0));
        if (c.grip) {
            EXPECT_EQ(m_bar->GetGripRect(), CRect(client.right - GripWidth(*m_bar), 2, client.right, client.bottom));
            // Sizing from the grip sizes the frame.
            m_bar->SendMessage(WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, 0);
            EXPECT_EQ(m_frame->sizeCommands, std::vector<WPARAM>{SC_SIZE | WMSZ_BOTTOMRIGHT});
            // Left of the grip's hot area the bar answers as a window does.
            CPoint inPane = PaneCentre(*m_bar, 0);
            m_bar->ClientToScreen(&inPane);
            EXPECT_NE(m_bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inPane.x, inPane.y)), HTBOTTOMRIGHT);
        }
    }
    // A query of the layout (no deferred positions) changes nothing.
    AFX_SIZEPARENTPARAMS query = {};
    // The handle in the zeroed structure stays null, which makes this a query. The last case left
    // the grip hidden, and it has to be so afterwards.
    m_frame->GetClientRect(&query.rect);
    query.rect.bottom -= 30;
    EXPECT_EQ(m_bar->SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&query)), 0);
    EXPECT_EQ(m_bar->IsGripHidden(), TRUE);
}

TEST_F(StatusBarFrameTest, DoubleClickPostsThePaneIdOnlyWhenAsked)
{
    for (BOOL on : {FALSE, TRUE}) {
        SCOPED_TRACE(on ? "on" : "off");
        m_frame->commands.clear();
        m_bar->m_bPaneDoubleClick = on;
        // Sent straight to the bar at the middle of pane 1, in client coordinates, so neither the
        // mouse nor the window's place on the screen matters.
        m_bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, ClientPoint(PaneCentre(*m_bar, 1)));
        if (on) {
            // The command is posted, not sent, so it arrives once messages are pumped. In the
            // other round the queue is emptied as well before the list is found empty.
            EXPECT_TRUE(PumpUntil([&] { return !m_frame->commands.empty(); }));
            EXPECT_EQ(m_frame->commands, std::vector<UINT>{ID_INDICATOR_CAPS});
        } else {
            PumpPending();
            EXPECT_TRUE(m_frame->commands.empty());
        }
    }
}

TEST_F(StatusBarFrameTest, CommandUpdateSetsThePanesStylesAndTexts)
{
    const UINT ids[] = {0, ID_INDICATOR_CAPS, kCheckedPaneId, ID_INDICATOR_OVR};
    ASSERT_TRUE(m_bar->SetIndicators(ids, 4));
    struct Case {
        const char* name;
        BOOL capsEnabled;
        int checked;
        UINT capsStyle;
        UINT checkedStyle;
        const wchar_t* checkedText;
    };
    const Case cases[] = {
        {"disabled, unchecked", FALSE, 0, SBPS_DISABLED, 0, L"Off"},
        {"enabled, checked", TRUE, 1, 0, SBPS_POPOUT, L"On"},
        {"disabled again", FALSE, 0, SBPS_DISABLED, 0, L"Off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame->capsEnabled = c.capsEnabled;
        m_frame->scrollChecked = c.checked;
        // TRUE asks for commands without a handler to be disabled, which is what happens to pane
        // 3. The frame's handlers read the two fields set just above.
        m_bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        EXPECT_EQ(m_bar->GetPaneStyle(1), c.capsStyle);
        EXPECT_EQ(m_bar->GetPaneStyle(2), c.checkedStyle);
        EXPECT_EQ(m_bar->GetPaneText(2), CString(c.checkedText));
        // Without a handler a pane is disabled; the message pane is left alone.
        EXPECT_EQ(m_bar->GetPaneStyle(3), static_cast<UINT>(SBPS_DISABLED));
        EXPECT_EQ(m_bar->GetPaneStyle(0), static_cast<UINT>(SBPS_STRETCH | SBPS_NOBORDERS));
    }
    // A style that does not change repaints nothing.
    m_bar->UpdateWindow();
    // The object is filled in by hand and called directly, without the frame's routing. The last
    // case left pane 1 disabled, so disabling it again changes no style.
    CZYSStatusCmdUI state;
    state.m_pOther = m_bar.get();
    state.m_nIndex = 1;
    state.m_nID = ID_INDICATOR_CAPS;
    state.Enable(FALSE);
    // The flag records that a handler spoke, even when the style stays the same; it does not mean
    // that the pane changed.
    EXPECT_TRUE(state.m_bEnableChanged);
    CRect update;
    EXPECT_FALSE(m_bar->GetUpdateRect(&update));
    state.Enable(TRUE);
    EXPECT_TRUE(m_bar->GetUpdateRect(&update));
    // Taking the disabled style away invalidates pane 1 alone, not the whole bar.
    EXPECT_EQ(update, PaneRect(*m_bar, 1));
}
