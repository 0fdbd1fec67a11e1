// The looks on real windows: a toolbar-sized window painted by each look
// shows its edges, fills and glyphs on screen, and changing the look or the
// Look 2000 switch repaints the windows the toolkit lists.

#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPVisualManagerXP.h"
#include "toolkit/tests/LookFakes.h"
#include "toolkit/tests/MemoryCanvas.h"
#include "toolkit/tests/PinnedLookColors.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int kWidth = 200;
// Canvas coordinates in the tests are client coordinates of this window, so both sizes also serve
// as the window size and the size of the copied area.
constexpr int kHeight = 28;
constexpr int kSeparatorLeft = 60;
// 16 x 20 pixels, since the right and bottom edges of a CRect lie outside it. The arrow arithmetic
// in the tests repeats these two numbers and must change with them.
const CRect kComboButton(100, 4, 116, 24);

// At namespace scope because the window procedure passes it to the look and has no access to the
// fixture. SetUp gives it new facts before each test.
FakeBar toolbar;

struct Counts {
    int paints = 0;
    int frames = 0;
};

// Paints a bar through the current look, back to front: background, border, gripper, separator,
// combo button. It asks for the look at every WM_PAINT, so a repaint after a change of look shows
// the new one. The paint and frame counts go to the Counts behind the window's user data.
LRESULT CALLBACK ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for the messages that arrive while CreateWindowExW is still running, because SetUp
    // stores the pointer after it. Both counters are guarded for that reason.
    auto* counts = reinterpret_cast<Counts*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCPAINT:
        if (counts)
            ++counts->frames;
        break;
    case WM_ERASEBKGND:
        // Nonzero tells Windows the background is done, so the background on screen comes from the
        // look's fill alone.
        return 1;
    case WM_PAINT: {
        if (counts)
            ++counts->paints;
        PAINTSTRUCT paint;
        CDC dc;
        dc.Attach(BeginPaint(window, &paint));
        CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
        CRect client;
        GetClientRect(window, &client);
        look->OnFillBarBackground(&dc, toolbar.Get(), client, CRect(paint.rcPaint));
        // A copy, which the border call may shrink to the room within the edges. The base look
        // takes one pixel per side, so the gripper starts at x = 1 there; client keeps the full
        // size.
        CRect inside = client;
        look->OnDrawBarBorder(&dc, toolbar.Get(), inside);
        look->OnDrawBarGripper(&dc, CRect(inside.left, inside.top, inside.left + 10, inside.bottom), TRUE,
                               toolbar.Get());
        look->OnDrawSeparator(&dc, toolbar.Get(), CRect(kSeparatorLeft, inside.top, kSeparatorLeft + 8, inside.bottom),
                              TRUE);
        look->OnDrawComboDropButton(&dc, kComboButton, FALSE, FALSE, FALSE, nullptr);
        // The DC belongs to the BeginPaint and EndPaint pair, so the CDC has to let go of it
        // before EndPaint and before its own destructor runs.
        dc.Detach();
        EndPaint(window, &paint);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class LookWindowTest : public PinnedLookColors {
protected:
    void SetUp() override
    {
        PinnedLookColors::SetUp();
        // The look is shared by the whole process, so it goes back to the default before a window
        // can paint with one chosen by an earlier test.
        CZYSPVisualManager::SetDefaultManager(nullptr);
        toolbar.facts = ZYSPBarFacts();
        toolbar.facts.kinds = ZYSPBarToolBar;
        toolbar.facts.barStyle = 0x100 | 0x200 | 0x400 | 0x800;
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = ToolbarProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZYSPLookTestBar";
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // Succeeds for the first test in the process only. Later calls find the class already
        // registered, and the windows use that registration, which has the same procedure.
        RegisterClassW(&windowClass);
        // A plain WS_POPUP has no border or caption, so its client area is the full 200 x 28 and
        // pixel (0, 0) is the bar's own corner.
        m_window = CreateWindowExW(WS_EX_TOOLWINDOW, L"ZYSPLookTestBar", L"", WS_POPUP, 40, 40,
                                   kWidth, kHeight, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_window, nullptr);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_counts));
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
        // Paints now, so that no pending WM_PAINT is left to be counted as the result of something
        // a test does later.
        UpdateWindow(m_window);
    }

    void TearDown() override
    {
        // The window goes first: its user data points into this fixture, and the change of look on
        // the next line then has no test window left to repaint.
        DestroyWindow(m_window);
        CZYSPVisualManager::SetDefaultManager(nullptr);
        PinnedLookColors::TearDown();
    }

    // What the window shows on screen now, after painting it.
    void Capture(MemoryCanvas& canvas)
    {
        // RDW_UPDATENOW sends WM_PAINT before the call returns, so the copy below holds the
        // current look without any message pumping.
        RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC screen = GetDC(m_window);
        BitBlt(canvas.Dc().GetSafeHdc(), 0, 0, kWidth, kHeight, screen, 0, 0, SRCCOPY);
        ReleaseDC(m_window, screen);
    }

    LookFakes m_fakes;
    HWND m_window = nullptr;
    Counts m_counts;
};

TEST_F(LookWindowTest, BaseLookPaintsRaisedEdgesRidgesAndAnEtchedSeparator)
{
    // Set directly on the object, with no repaint asked for. Capture paints the window afterwards
    // anyway.
    CZYSPVisualManager::GetInstance()->look2000 = FALSE;
    MemoryCanvas shown(kWidth, kHeight, kGround);
    Capture(shown);
    EXPECT_EQ(shown.Get(0, 10), kHighlight);                 // left border
    EXPECT_EQ(shown.Get(100, 0), kHighlight);                // top border
    EXPECT_EQ(shown.Get(kWidth - 1, 10), kShadow);           // right border
    EXPECT_EQ(shown.Get(100, kHeight - 1), kShadow);         // bottom border
    EXPECT_EQ(shown.Get(150, 14), kFace);                    // background
    // Gripper ridges in the 10 pixels after the border: centre (1 + 11) / 2 = 6.
    EXPECT_EQ(shown.Get(4, 5), kHighlight);
    // The first ridge spans columns 4 to 6, with a light left edge, a dark right edge and face
    // between. The second repeats the edges at 8 and 10.
    EXPECT_EQ(shown.Get(6, 10), kShadow);
    EXPECT_EQ(shown.Get(8, 5), kHighlight);
    EXPECT_EQ(shown.Get(10, 10), kShadow);
    EXPECT_EQ(shown.Get(5, 10), kFace);
    // Separator: two pixels through the middle of its 8.
    EXPECT_EQ(shown.Get(kSeparatorLeft + 3, 10), kShadow);
    // The 8 columns are 60 to 67, so the middle pair is 63 and 64. Dark followed by light gives
    // the etched line.
    EXPECT_EQ(shown.Get(kSeparatorLeft + 4, 10), kHighlight);
    EXPECT_EQ(shown.Get(kSeparatorLeft + 2, 10), kFace);
    // Combo drop button: face framed in highlight, with the down arrow's point in black.
    EXPECT_EQ(shown.Get(kComboButton.left, kComboButton.top + 5), kHighlight);
    // A 9 x 9 glyph box centred in the button and moved one pixel right and down: x = 100 + 3 + 1
    // = 104 and y = 4 + 5 + 1 = 10. The point of the arrow is then at (108, 15), and two rows
    // below it the face shows again.
    const CPoint arrow(kComboButton.left + (16 - 9) / 2 + 1, kComboButton.top + (20 - 9) / 2 + 1);
    EXPECT_EQ(shown.Get(arrow.x + 4, arrow.y + 5), CZYSPToolBarImages::MapToSysColor(RGB(0, 0, 0)));
    EXPECT_EQ(shown.Get(arrow.x + 4, arrow.y + 7), kFace);
}

TEST_F(LookWindowTest, FlatLookPaintsFaceEdgesDottedGripperAndAThinSeparator)
{
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CZYSPVisualManagerXP));
    auto* look = static_cast<CZYSPVisualManagerXP*>(CZYSPVisualManager::GetInstance());
    // The cast above is unchecked, so this has to stop the test before any member of the flat look
    // is used.
    ASSERT_TRUE(look->IsKindOf(RUNTIME_CLASS(CZYSPVisualManagerXP)));
    const ZYSPFlatLookColors colors = look->GetColors();
    MemoryCanvas shown(kWidth, kHeight, kGround);
    Capture(shown);
    EXPECT_EQ(shown.Get(0, 10), kFace);
    EXPECT_EQ(shown.Get(kWidth - 1, 10), kFace);
    EXPECT_EQ(shown.Get(150, 14), colors.barBack);
    // Dotted gripper: a 3-pixel column at centre 6 - 1, rows 6 to 21.
    std::set<COLORREF> gripper;
    // Only the distinct colours are kept, so the test requires dots with gaps between them and no
    // third colour, but does not fix which rows hold the dots.
    for (int y = 6; y < 21; ++y)
        gripper.insert(shown.Get(5, y));
    EXPECT_EQ(gripper, (std::set<COLORREF>{colors.lightShadow, colors.barBack}));
    EXPECT_EQ(shown.Get(4, 10), colors.barBack);
    // Separator: one line at the middle.
    EXPECT_EQ(shown.Get(kSeparatorLeft + 4, 10), colors.separator);
    EXPECT_EQ(shown.Get(kSeparatorLeft + 3, 10), colors.barBack);
    EXPECT_EQ(shown.Get(kSeparatorLeft + 5, 10), colors.barBack);
    const CPoint arrow(kComboButton.left + (16 - 9) / 2 + 1, kComboButton.top + (20 - 9) / 2 + 1);
    EXPECT_EQ(shown.Get(arrow.x + 4, arrow.y + 5), CZYSPToolBarImages::MapToSysColor(RGB(0, 0, 0)));
}

TEST_F(LookWindowTest, ChangingTheLookRepaintsListedWindowsAndIgnoringItDoesNot)
{
    // A static can be used by the lister's lambda without a capture. It is assigned on the next
    // line because its initialiser runs just once.
    static HWND listed = nullptr;
    listed = m_window;
    const ZYSPRedrawLister lister = [](std::vector<HWND>& frames, std::vector<HWND>&) { frames.push_back(listed); };
    ReplacedReaders<ZYSPRedrawLister> only(lister);
    UpdateWindow(m_window);
    const int before = m_counts.paints;

    // CDC is a runtime class but not a look, so the request is ignored and nothing is repainted.
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CDC));
    EXPECT_EQ(m_counts.paints, before);
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CZYSPVisualManagerXP));
    // No messages are pumped here, so the one extra paint must have happened before
    // SetDefaultManager returned.
    EXPECT_EQ(m_counts.paints, before + 1);
    // The repaint already asked for the new look.
    EXPECT_TRUE(CZYSPVisualManager::GetActive() && CZYSPVisualManager::GetActive()->IsKindOf(
                                                        RUNTIME_CLASS(CZYSPVisualManagerXP)));
}

TEST_F(LookWindowTest, Look2000RepaintsMiniFramesWithTheirFrames)
{
    static HWND listed = nullptr;
    listed = m_window;
    const ZYSPRedrawLister lister = [](std::vector<HWND>&, std::vector<HWND>& miniFrames) {
        // The window is listed as a mini frame only, and the frames list stays empty, so any
        // repaint must come through the second list.
        miniFrames.push_back(listed);
    };
    ReplacedReaders<ZYSPRedrawLister> only(lister);
    UpdateWindow(m_window);
    const Counts before = m_counts;
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    look->SetLook2000(TRUE);
    EXPECT_TRUE(look->IsLook2000());
    EXPECT_EQ(m_counts.paints, before.paints + 1);
    // Frames are counted by WM_NCPAINT, so the switch must redraw the non-client area as well as
    // the client. More than one such message is accepted.
    EXPECT_GT(m_counts.frames, before.frames);
}

} // namespace
