// The open dialog's picture preview on a real static: where the rendered
// bitmap lands (at its size, or fitted into the 2-pixel margin), when the
// render function runs, and the bitmaps it leaves behind.

#include "framework/controls/PreviewCtrl.h"
#include "framework/tests/DialogTemplate.h"
#include "classlib/tests/WindowWaiting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const WORD IDC_PREVIEW = 9000;
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

// What the render function is asked for and what it makes: a bitmap whose
// left half is red and right half blue.
struct RenderLog {
    // Smaller than the 100-pixel preview, so by default the bitmap is shown unscaled. A test that
    // wants scaling changes both sides before SetPreview, which renders at once.
    int width = 50;
    int height = 40;
    std::vector<std::wstring> names;
    std::vector<int> reserved;
    // Keeps every handle given to the control, so a test can ask later whether it was deleted.
    std::vector<HBITMAP> made;
};
// Global because the render function is a plain function pointer and gets no object of the test.
// SetUp resets it for each test.
RenderLog g_render;

HBITMAP RenderHalves(const CString* fileName, int reserved)
{
    g_render.names.emplace_back(fileName->GetString());
    g_render.reserved.push_back(reserved);
    HDC screen = ::GetDC(nullptr);
    // Compatible with the screen DC, as a fresh memory DC would yield a monochrome bitmap.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, g_render.width, g_render.height);
    HDC dc = ::CreateCompatibleDC(screen);
    // The former bitmap is selected back before the DC goes, so that the new one is free for the
    // control to show and delete.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT left = {0, 0, g_render.width / 2, g_render.height};
    RECT right = {g_render.width / 2, 0, g_render.width, g_render.height};
    HBRUSH red = ::CreateSolidBrush(kRed);
    HBRUSH blue = ::CreateSolidBrush(kBlue);
    ::FillRect(dc, &left, red);
    ::FillRect(dc, &right, blue);
    ::DeleteObject(red);
    ::DeleteObject(blue);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    g_render.made.push_back(bitmap);
    // The bitmap now belongs to the control, which deletes it on the next rebuild, when the
    // preview is turned off and when it is destroyed.
    return bitmap;
}

class PreviewCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears names and handles left by the previous test and restores the 50 x 40 size.
        g_render = RenderLog();
        ASSERT_TRUE(m_dialog.Created());
        ASSERT_TRUE(m_preview.SubclassDlgItem(IDC_PREVIEW, &m_dialog));
        m_preview.SetRenderFunc(&RenderHalves);
    }
    void TearDown() override { m_dialog.DestroyWindow(); }

    // Size in pixels, replacing the dialog units of the template. The static has no border, so its
    // client is just as large.
    void SizePreview(int size)
    {
        ::SetWindowPos(m_preview.m_hWnd, nullptr, 10, 10, size, size, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Redraws at once before reading, so the pixel shows the present state and not an earlier
    // paint.
    COLORREF Pixel(int x, int y)
    {
        ::RedrawWindow(m_preview.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        HDC dc = ::GetDC(m_preview.m_hWnd);
        const COLORREF pixel = ::GetPixel(dc, x, y);
        ::ReleaseDC(m_preview.m_hWnd, dc);
        return pixel;
    }

    CTestDialog m_dialog{{{L"STATIC", L"No preview available...", IDC_PREVIEW, SS_LEFT, 5, 5, 80, 80}}, 200, 150};
    CQVPreviewCtrl m_preview;
};

}  // namespace

TEST(PreviewDestinationTest, Table)
{
    // A 104-pixel client less 2 pixels on each side leaves 100 x 100. 400 x 200 is quartered to
    // 100 x 50 and centred at (104 - 50) / 2 = 27. 101 x 10 shrinks to 100 wide and 9.9 high,
    // which rounds to 10.
    struct {
        const char* name;
        RECT client;
        int width, height;
        RECT expected;
    } const cases[] = {
        {"smaller is centred at its size", {0, 0, 100, 100}, 50, 40, {25, 30, 75, 70}},
        {"larger is fitted into the margin", {0, 0, 104, 104}, 400, 200, {2, 27, 102, 77}},
        {"taller is fitted into the margin", {0, 0, 104, 104}, 100, 200, {27, 2, 77, 102}},
        {"exactly the shrunk area", {0, 0, 104, 104}, 100, 100, {2, 2, 102, 102}},
        {"one pixel wider than the area", {0, 0, 104, 104}, 101, 10, {2, 47, 102, 57}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r = PreviewDestination(c.client, c.width, c.height);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

TEST_F(PreviewCtrlTest, SmallerBitmapIsDrawnUnscaledInTheMiddle)
{
    SizePreview(100);
    m_preview.SetPreview(L"C:\\pictures\\small.png", 1, true);
    ASSERT_EQ(g_render.names.size(), 1u);
    EXPECT_EQ(g_render.names[0], L"C:\\pictures\\small.png");
    EXPECT_EQ(g_render.reserved[0], 0);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The bitmap covers (25, 30) to (75, 70), with the colours changing at x = 50. The probes take
    // the first and last pixels of each half, then their neighbours outside, so a shift by one
    // pixel fails.
    struct {
        int x, y;
        COLORREF expected;
    } const probes[] = {
        {25, 30, kRed}, {49, 69, kRed}, {50, 30, kBlue}, {74, 69, kBlue},
        {24, 30, face}, {25, 29, face}, {75, 69, face}, {74, 70, face}, {0, 0, face}, {99, 99, face},
    };
    for (const auto& p : probes)
        EXPECT_EQ(Pixel(p.x, p.y), p.expected) << "at " << p.x << ", " << p.y;
}

TEST_F(PreviewCtrlTest, LargerBitmapIsScaledIntoTheMargin)
{
    SizePreview(104);
    g_render.width = 400;
    g_render.height = 200;
    m_preview.SetPreview(L"C:\\pictures\\large.png", 1, true);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // Scaled to 100 x 50 at (2, 27), so the middle of the bitmap lands on x = 52, between the
    // probes at 51 and 52.
    struct {
        int x, y;
        COLORREF expected;
    } const probes[] = {
        {2, 27, kRed}, {51, 76, kRed}, {52, 27, kBlue}, {101, 76, kBlue},
        {1, 27, face}, {2, 26, face}, {102, 76, face}, {101, 77, face},
    };
    for (const auto& p : probes)
        EXPECT_EQ(Pixel(p.x, p.y), p.expected) << "at " << p.x << ", " << p.y;
}

TEST_F(PreviewCtrlTest, NothingIsRenderedWhenDisabledUnnamedOrWithoutFunction)
{
    SizePreview(100);
    // Each call takes away one condition: the preview is switched off, then the name is empty,
    // then there is no render function. The empty names list shows that the function was not even
    // called.
    m_preview.SetPreview(L"C:\\pictures\\small.png", 0, true);
    EXPECT_EQ(m_preview.GetPreviewBitmap(), nullptr);
    m_preview.SetPreview(L"", 1, true);
    EXPECT_EQ(m_preview.GetPreviewBitmap(), nullptr);
    EXPECT_TRUE(g_render.names.empty());
    m_preview.SetRenderFunc(nullptr);
    m_preview.SetPreview(L"C:\\pictures\\small.png", 1, true);
    EXPECT_EQ(m_preview.GetPreviewBitmap(), nullptr);
    EXPECT_TRUE(g_render.names.empty());
    // Without a bitmap the static paints itself: no trace of a picture.
    EXPECT_NE(Pixel(50, 50), kRed);
    EXPECT_NE(Pixel(50, 50), kBlue);
}

TEST_F(PreviewCtrlTest, EveryRebuildDeletesThePreviousBitmap)
{
    SizePreview(100);
    m_preview.SetPreview(L"C:\\a.png", 1, false);
    // The same name again still renders anew, so a file that has changed on disk would be shown
    // afresh.
    m_preview.SetPreview(L"C:\\a.png", 1, false);
    ASSERT_EQ(g_render.made.size(), 2u);
    EXPECT_EQ(g_render.names[1], L"C:\\a.png");
    // GetObjectType gives 0 for a handle that is no longer a GDI object.
    EXPECT_EQ(::GetObjectType(g_render.made[0]), 0u) << "the first bitmap was left alive";
    EXPECT_EQ(m_preview.GetPreviewBitmap(), g_render.made[1]);
    EXPECT_EQ(m_preview.GetFileName(), L"C:\\a.png");

    m_preview.SetPreview(L"C:\\a.png", 0, false);
    EXPECT_EQ(::GetObjectType(g_render.made[1]), 0u) << "turning the preview off kept its bitmap";
    EXPECT_FALSE(m_preview.IsPreviewEnabled());

    m_preview.SetPreview(L"C:\\b.png", 1, false);
    ASSERT_EQ(g_render.made.size(), 3u);
    // Destroys the preview along with its parent, the last point at which the control can delete
    // its bitmap.
    m_dialog.DestroyWindow();
    EXPECT_EQ(::GetObjectType(g_render.made[2]), 0u) << "destroying the control kept its bitmap";
}
