// The progress window made from dialog 901: hidden until shown, its text
// and its bar follow the stages of an operation, and the bar draws what it
// holds.

#include "framework/dialogs/ProgressWnd.h"
#include "framework/res/BaseDialogs.h"

#include "classlib/Controls.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace {

class ProgressWndTest : public ::testing::Test {
protected:
    void SetUp() override { AfxInitCommonControls(); }
    int BarPos() const { return (int)::SendMessageW(Bar(), PBM_GETPOS, 0, 0); }
    HWND Bar() const { return ::GetDlgItem(window.m_hWnd, IDC_PROGRESS_BAR); }
    std::wstring Text() const
    {
        wchar_t text[128] = L"";
        ::GetDlgItemTextW(window.m_hWnd, IDC_PROGRESS_TEXT, text, 128);
        return text;
    }
    // How much of the bar's width is drawn in the fill colour, in percent.
    int FilledPercent() const
    {
        RECT rc;
        ::GetClientRect(Bar(), &rc);
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, rc.right, rc.bottom);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        ::SendMessageW(Bar(), WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT);
        const COLORREF fill = ::GetSysColor(COLOR_HIGHLIGHT);
        int filled = 0, y = rc.bottom / 2;
        for (int x = 0; x < rc.right; ++x)
            if (::GetPixel(dc, x, y) == fill)
                ++filled;
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        return rc.right ? filled * 100 / rc.right : 0;
    }

    CQVProgressWnd window{nullptr, 7};
};

}  // namespace

TEST_F(ProgressWndTest, MadeHiddenFromItsTemplate)
{
    ASSERT_TRUE(window.IsCreated());
    EXPECT_FALSE(::IsWindowVisible(window.m_hWnd));
    EXPECT_EQ(7, window.GetValue());
    EXPECT_EQ(L"Processing...", Text());
    wchar_t className[64] = L"";
    ::GetClassNameW(Bar(), className, 64);
    EXPECT_STREQ(PROGRESS_CLASSW, className);
    PBRANGE range{};
    ::SendMessageW(Bar(), PBM_GETRANGE, FALSE, (LPARAM)&range);
    EXPECT_EQ(0, range.iLow);
    EXPECT_EQ(1000, range.iHigh);
    EXPECT_EQ(0, BarPos());
    EXPECT_EQ(1000, window.GetUpperLimit());
    // No caption: the window is the template's 186 x 36 dialog units.
    EXPECT_NE(WS_CAPTION, ::GetWindowLongW(window.m_hWnd, GWL_STYLE) & WS_CAPTION);
    RECT units = {0, 0, 186, 36};
    ::MapDialogRect(window.m_hWnd, &units);
    RECT client;
    ::GetClientRect(window.m_hWnd, &client);
    EXPECT_EQ(units.right, client.right);
    EXPECT_EQ(units.bottom, client.bottom);

    window.Show();
    EXPECT_TRUE(::IsWindowVisible(window.m_hWnd));
    window.Hide();
    EXPECT_FALSE(::IsWindowVisible(window.m_hWnd));
}

// Shown late, the window stays hidden through the changes of a quick
// operation and comes with the first change once the time has passed.
TEST_F(ProgressWndTest, ShownLateByTheFirstChangeAfterItsDelay)
{
    window.ShowAfter(60000);
    window.SetText(L"Loading...");
    window.SetPos(100);
    window.StepIt();
    EXPECT_FALSE(::IsWindowVisible(window.m_hWnd));

    window.ShowAfter(0);
    EXPECT_FALSE(::IsWindowVisible(window.m_hWnd));
    window.SetPos(200);
    EXPECT_TRUE(::IsWindowVisible(window.m_hWnd));

    // Hidden at the operation's end, a later change does not bring it back.
    window.Hide();
    window.ShowAfter(0);
    window.Hide();
    window.SetText(L"Saving...");
    window.StepIt();
    EXPECT_FALSE(::IsWindowVisible(window.m_hWnd));
}

TEST_F(ProgressWndTest, StagesMoveTheBarAndTheTextIsShown)
{
    window.Show();
    window.SetText(L"Preprocessing images...");
    EXPECT_EQ(L"Preprocessing images...", Text());

    struct Stage {
        double share;
        int steps;
        int calls;
        std::vector<int> positions;  // after each step
        int end;
    };
    const Stage stages[] = {
        {0.5, 4, 4, {125, 250, 375, 500}, 500},
        {0.25, 0, 3, {501, 502, 503}, 750},
        {0.25, 2, 5, {875, 1000, 1000, 1000, 1000}, 1000},
    };
    for (const Stage& stage : stages) {
        window.SetStageShare(stage.share);
        window.BeginStage(stage.steps);
        for (int i = 0; i < stage.calls; ++i) {
            window.Step();
            EXPECT_EQ(stage.positions[i], BarPos()) << stage.share << " step " << i;
        }
        window.EndStage();
        EXPECT_EQ(stage.end, BarPos());
        EXPECT_EQ(stage.end, window.GetPos());
    }

    window.SetPos(500);
    EXPECT_NEAR(50, FilledPercent(), 6);
    window.SetPos(0);
    EXPECT_EQ(0, FilledPercent());
    window.SetRange(0, 10);
    window.SetStep(5);
    window.StepIt();
    EXPECT_EQ(5, BarPos());
    EXPECT_EQ(10, window.GetUpperLimit());
}

// Made when first shown: a quick operation makes no window, and one that
// shows takes the text and the bar's values set before it was made.
TEST(ProgressWndWhenShownTest, HoldsWhatItIsGivenUntilItIsShown)
{
    AfxInitCommonControls();
    CQVProgressWnd window(nullptr, 0, CQVProgressWnd::Made::whenShown);
    window.SetRange(1, 100);
    window.SetStep(3);
    window.SetText(L"Loading...");
    window.ShowAfter(60000);
    window.SetPos(40);
    window.StepIt();
    EXPECT_FALSE(window.IsCreated());
    EXPECT_EQ(43, window.GetPos());
    EXPECT_EQ(100, window.GetUpperLimit());
    window.SetStageShare(0.5);
    window.BeginStage(2);
    window.Step();
    EXPECT_EQ(68, window.GetPos());
    EXPECT_FALSE(window.IsCreated());

    window.ShowAfter(0);
    window.SetPos(70);
    ASSERT_TRUE(window.IsCreated());
    EXPECT_TRUE(::IsWindowVisible(window.m_hWnd));
    HWND bar = ::GetDlgItem(window.m_hWnd, IDC_PROGRESS_BAR);
    EXPECT_EQ(70, (int)::SendMessageW(bar, PBM_GETPOS, 0, 0));
    PBRANGE range{};
    ::SendMessageW(bar, PBM_GETRANGE, FALSE, (LPARAM)&range);
    EXPECT_EQ(1, range.iLow);
    EXPECT_EQ(100, range.iHigh);
    wchar_t text[64] = L"";
    ::GetDlgItemTextW(window.m_hWnd, IDC_PROGRESS_TEXT, text, 64);
    EXPECT_STREQ(L"Loading...", text);
    window.StepIt();
    EXPECT_EQ(73, window.GetPos());
    window.DestroyWindow();

    CQVProgressWnd quick(nullptr, 0, CQVProgressWnd::Made::whenShown);
    quick.ShowAfter(60000);
    quick.SetText(L"Saving...");
    quick.Hide();
    quick.SetPos(10);
    EXPECT_FALSE(quick.IsCreated());
}
