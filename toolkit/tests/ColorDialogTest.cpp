// The colour dialog and its picker control: the hexagon's cells and their
// pixels, colour snapping, clicks between cells, the spectrum's Ctrl drag,
// and the dialog run modally as a user runs it: the selection frame of the
// initial colour, the custom page's edits and a double-click that ends it.

#include "toolkit/commandbars/ZYSPColorArithmetic.h"
#include "toolkit/controls/ZYSPColorDialog.h"
#include "toolkit/controls/ZYSPColorPickerCtrl.h"
#include "toolkit/docking/ZYSPPropertySheetCtrl.h"
#include "toolkit/res/ToolkitResource.h"
#include "toolkit/tests/MemoryCanvas.h"

#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Tests the picker at three levels: static cell functions on plain values, a picker in a bare host
// window fed with mouse and key messages, and the whole dialog in its modal loop. PickerTest
// creates the control in one mode with MakePicker, which has to come first, then reads back its
// state, its painted pixels and the notifications its host recorded. Tests call EnsureCells before
// they read the cells. Dialog tests hand their steps to RunDialog, which has a timer run them once
// the dialog is visible; results leave the steps through captured locals.
constexpr UINT kPicker = 1301;

// A parent window that keeps the notifications its picker sends.
class CPickerHost : public CWnd {
public:
    struct Note {
        UINT id;
        UINT code;
    };
    std::vector<Note> m_notes;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // WM_COMMAND carries the control's id in the low word of wParam and the notification code
        // in the high word. Returning TRUE marks the message as handled, so MFC routes it no
        // further.
        m_notes.push_back({LOWORD(wParam), HIWORD(wParam)});
        return TRUE;
    }
};

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateTopLevel(m_host, WS_OVERLAPPEDWINDOW, 400, 300)); }
    void TearDown() override
    {
        // The picker has a window only if the test called MakePicker. It is destroyed before its
        // parent, which would otherwise take the child window down with it.
        if (m_picker.GetSafeHwnd())
            m_picker.DestroyWindow();
        m_host.DestroyWindow();
    }

    void MakePicker(int mode, CRect rect)
    {
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_TRUE(m_picker.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, &m_host, kPicker));
        m_picker.SetType(mode);
    }

    std::unique_ptr<MemoryCanvas> Painted()
    {
        CRect client;
        m_picker.GetClientRect(&client);
        // Paint is called directly, without waiting for WM_PAINT. The background is not white, so
        // pixels the control leaves alone are not taken for a selection frame by
        // WhitePixelsAround.
        auto canvas = std::make_unique<MemoryCanvas>(client.Width(), client.Height(), RGB(1, 2, 3));
        m_picker.Paint(&canvas->Dc(), client);
        return canvas;
    }

    void Press(CPoint at, UINT flags = MK_LBUTTON)
    {
        m_picker.SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(at.x, at.y));
    }
    void Release(CPoint at) { m_picker.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y)); }

    CPickerHost m_host;
    CZYSPColorPickerCtrl m_picker;
};

// White pixels in the cell's neighbourhood: only a selection frame makes
// them around a coloured cell.
int WhitePixelsAround(const MemoryCanvas& canvas, const CCellObj& cell)
{
    int white = 0;
    // Reaches 3 pixels past half the cell size: a size of 20 gives 13, a square of 27 by 27
    // pixels. It extends into the neighbouring cells, so white neighbours would be counted too.
    const int reach = cell.m_nSize / 2 + 3;
    for (int y = cell.m_y - reach; y <= cell.m_y + reach; ++y)
        for (int x = cell.m_x - reach; x <= cell.m_x + reach; ++x)
            if (x >= 0 && y >= 0 && x < canvas.Width() && y < canvas.Height() && canvas.Get(x, y) == RGB(255, 255, 255))
                ++white;
    return white;
}

} // namespace

// ---- Cells ----

TEST(ColorCellTest, ChannelsSnapToTheNearbyLevelsWithinTheTolerance)
{
    // The distance to a level has to be smaller than the tolerance. With 7, the channel 6 becomes
    // 0 but 7 stays, and 248 stays because it is exactly 7 from 255. With 16, 113 is 15 away from
    // 128 and snaps, while 100 is 28 away and stays. With 0 nothing moves.
    const struct {
        COLORREF in;
        int tolerance;
        COLORREF out;
    } cases[] = {
        {RGB(195, 195, 195), 7, RGB(192, 192, 192)},
        {RGB(240, 240, 240), 7, RGB(240, 240, 240)},
        {RGB(30, 30, 30), 7, RGB(30, 30, 30)},
        {RGB(6, 250, 130), 7, RGB(0, 255, 128)},
        {RGB(7, 248, 135), 7, RGB(7, 248, 135)},
        {RGB(15, 241, 113), 16, RGB(0, 255, 128)},
        {RGB(100, 200, 177), 16, RGB(100, 192, 192)},
        {RGB(195, 3, 251), 0, RGB(195, 3, 251)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.in << " / " << c.tolerance);
        EXPECT_EQ(CCellObj::SnapColor(c.in, c.tolerance), c.out);
    }
}

TEST(ColorCellTest, DisplaysOfSevenBitsOrFewerGetThePlatformDialog)
{
    for (int bits : {1, 4, 7})
        EXPECT_TRUE(ZYSPNeedsPlatformColorDialog(bits)) << bits;
    for (int bits : {8, 16, 24, 32})
        EXPECT_FALSE(ZYSPNeedsPlatformColorDialog(bits)) << bits;
}

TEST(ColorCellTest, HexagonCornersFollowTheCellSize)
{
    // The corners start at the upper left and run clockwise on screen, where y grows downwards.
    // The top corner lies 2d above the centre: 40 - 2 x 5 = 30.
    POINT points[6];
    CCellObj::CalcPoints(50, 40, 20, points);
    // c = 10, d = trunc(20 x 0.57735) / 2 = 5.
    const POINT expected[6] = {{40, 35}, {50, 30}, {60, 35}, {60, 45}, {50, 50}, {40, 45}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(points[i].x, expected[i].x) << i;
        EXPECT_EQ(points[i].y, expected[i].y) << i;
    }
    CCellObj cell(50, 40, 20, RGB(1, 2, 3), 0);
    EXPECT_TRUE(cell.HitTest(CPoint(50, 40)));
    // This point is inside the bounding box but outside the hexagon: at x = 41 the upper left edge
    // runs at y = 34.5, and 31 is above it.
    EXPECT_FALSE(cell.HitTest(CPoint(41, 31)));
}

TEST_F(PickerTest, HexagonHolds127CellsPaintedInTheirColours)
{
    MakePicker(CZYSPColorPickerCtrl::HEX, CRect(0, 0, 286, 214));
    m_picker.EnsureCells();
    const std::vector<CCellObj>& cells = m_picker.GetCells();
    // 127 = 1 + 6 x (1 + 2 + 3 + 4 + 5 + 6), a centre cell with six rings around it.
    ASSERT_EQ(cells.size(), 127u);
    EXPECT_EQ(cells[0].m_colorValue, RGB(255, 255, 255));
    // Snapped with tolerance 16: no channel lies just off 0, 128, 192 or 255.
    for (const CCellObj& cell : cells)
        EXPECT_EQ(CCellObj::SnapColor(cell.m_colorValue, 16), cell.m_colorValue);
    // No cell can have this colour, because a channel of 1 would have snapped to 0. So nothing is
    // selected and no frame disturbs the pixels compared below.
    m_picker.SetColor(RGB(1, 2, 3));
    const auto canvas = Painted();
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(canvas->Get(cells[i].m_x, cells[i].m_y), cells[i].m_colorValue) << i;
}

TEST_F(PickerTest, GreyStripSnaps195To192AndKeepsTheEnds)
{
    MakePicker(CZYSPColorPickerCtrl::HEX_GREYSCALE, CRect(0, 0, 286, 52));
    m_picker.EnsureCells();
    const std::vector<CCellObj>& cells = m_picker.GetCells();
    ASSERT_EQ(cells.size(), 17u);
    EXPECT_EQ(cells.front().m_colorValue, RGB(255, 255, 255));
    EXPECT_EQ(cells.back().m_colorValue, RGB(0, 0, 0));
    // The checked levels fall by 15 per cell: 255 - 15 = 240, 255 - 4 x 15 = 195 and 255 - 15 x 15
    // = 30. The last cell breaks the series and is plain black, not 15.
    EXPECT_EQ(cells[1].m_colorValue, RGB(240, 240, 240));
    EXPECT_EQ(cells[4].m_colorValue, RGB(192, 192, 192));   // level 195
    EXPECT_EQ(cells[15].m_colorValue, RGB(30, 30, 30));
    // The strip alternates between two rows and stays inside the control.
    EXPECT_NE(cells[1].m_y, cells[2].m_y);
    EXPECT_EQ(cells[1].m_y, cells[3].m_y);
    EXPECT_GE(cells.front().m_x - cells.front().m_nSize / 2, 0);
    EXPECT_LE(cells.back().m_x + cells.back().m_nSize / 2, 286);
}

TEST_F(PickerTest, ColourOfASnappedCellIsFramedAndAnyOtherIsNot)
{
    MakePicker(CZYSPColorPickerCtrl::HEX, CRect(0, 0, 286, 214));
    m_picker.EnsureCells();
    // The zero count at the end of the test needs a cell with no white near it, so the white
    // centre cell and those beside it would not do here.
    const CCellObj cell = m_picker.GetCells()[20];
    m_picker.SetColor(cell.m_colorValue);
    EXPECT_EQ(m_picker.GetSelectedCell(), 20);
    EXPECT_GT(WhitePixelsAround(*Painted(), cell), 0);

    m_picker.SetColor(RGB(1, 2, 3));
    EXPECT_EQ(m_picker.GetSelectedCell(), -1);
    EXPECT_EQ(WhitePixelsAround(*Painted(), cell), 0);
}

TEST_F(PickerTest, ClickOnACellChoosesItAndBetweenCellsSendsNothing)
{
    MakePicker(CZYSPColorPickerCtrl::HEX, CRect(0, 0, 286, 214));
    m_picker.EnsureCells();
    const std::vector<CCellObj> cells = m_picker.GetCells();
    m_picker.SetColor(RGB(1, 2, 3));

    // A point inside the hexagon's area that no cell holds.
    CPoint between(-1, -1);
    // Scans two cell sizes each way from the centre cell. A negative between.x means nothing found
    // yet, so both loops stop at the first gap, and the assertion below fails if there is none.
    const CCellObj& centre = cells[0];
    for (int y = centre.m_y - 2 * centre.m_nSize; y <= centre.m_y + 2 * centre.m_nSize && between.x < 0; ++y)
        for (int x = centre.m_x - 2 * centre.m_nSize; x <= centre.m_x + 2 * centre.m_nSize && between.x < 0; ++x)
            if (std::none_of(cells.begin(), cells.end(), [&](const CCellObj& c) { return c.HitTest(CPoint(x, y)); }))
                between = CPoint(x, y);
    ASSERT_GE(between.x, 0);
    // Clears what creation and SetColor may have sent, so the list holds only the results of the
    // clicks below.
    m_host.m_notes.clear();
    Press(between);
    Release(between);
    EXPECT_TRUE(m_host.m_notes.empty());
    EXPECT_EQ(m_picker.GetColor(), RGB(1, 2, 3));

    const CCellObj& chosen = cells[30];
    Press(CPoint(chosen.m_x, chosen.m_y));
    Release(CPoint(chosen.m_x, chosen.m_y));
    ASSERT_EQ(m_host.m_notes.size(), 1u);
    EXPECT_EQ(m_host.m_notes[0].id, kPicker);
    EXPECT_EQ(m_host.m_notes[0].code, static_cast<UINT>(BN_CLICKED));
    EXPECT_EQ(m_picker.GetColor(), chosen.m_colorValue);

    m_host.m_notes.clear();
    // The double-click message is sent alone, without a new press, and must give exactly one
    // notification, not a click as well.
    m_picker.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(chosen.m_x, chosen.m_y));
    ASSERT_EQ(m_host.m_notes.size(), 1u);
    EXPECT_EQ(m_host.m_notes[0].code, static_cast<UINT>(BN_DOUBLECLICKED));
}

TEST_F(PickerTest, CtrlDragInTheSpectrumChangesOnlyTheSaturation)
{
    MakePicker(CZYSPColorPickerCtrl::PICKER, CRect(0, 0, 200, 100));
    // In a 200 by 100 control, x gives the hue, 50 / 200 = 0.25, and y the saturation counted from
    // the bottom, 1 - 20 / 100 = 0.8.
    Press(CPoint(50, 20));
    const double hue = m_picker.GetHue();
    EXPECT_DOUBLE_EQ(hue, 50.0 / 200);
    EXPECT_DOUBLE_EQ(m_picker.GetSaturation(), 1 - 20.0 / 100);
    // Without Ctrl, x = 150 would move the hue to 0.75; it has to stay at 0.25. The saturation
    // goes to about 0.3, and the tolerance of 0.011 allows for one pixel of the height, 1 / 100.
    m_picker.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(150, 70));
    EXPECT_DOUBLE_EQ(m_picker.GetHue(), hue);
    EXPECT_NEAR(m_picker.GetSaturation(), 1 - 70.0 / 100, 0.011);
    // Shift keeps the saturation instead.
    const double saturation = m_picker.GetSaturation();
    m_picker.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(180, 10));
    EXPECT_DOUBLE_EQ(m_picker.GetSaturation(), saturation);
    EXPECT_DOUBLE_EQ(m_picker.GetHue(), 180.0 / 200);
    Release(CPoint(180, 10));
    // No move counts after the release.
    m_picker.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_DOUBLE_EQ(m_picker.GetHue(), 180.0 / 200);
    EXPECT_EQ(m_picker.GetColor(), ConvertHLSToRGB(m_picker.GetHue(), 0.5, m_picker.GetSaturation()));
}

TEST_F(PickerTest, ArrowKeysStepTheLuminanceBar)
{
    MakePicker(CZYSPColorPickerCtrl::LUMINANCE, CRect(0, 0, 30, 120));
    // The arguments are hue, luminance and saturation. One press of the up key then adds 0.05 to
    // the luminance.
    m_picker.SetHLS(0.5, 0.5, 1);
    m_host.m_notes.clear();
    m_picker.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_NEAR(m_picker.GetLuminance(), 0.55, 1e-9);
    // The luminance now stands at its top, so the next key press can change nothing. The single
    // note expected at the end shows that neither this call nor that press sent one.
    m_picker.SetHLS(-1, 1, -1);
    m_picker.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_DOUBLE_EQ(m_picker.GetLuminance(), 1);
    // Only the change was told.
    EXPECT_EQ(m_host.m_notes.size(), 1u);
}

// ---- The dialog, run modally ----

namespace {

// Runs steps on the dialog once its pages are up, from a timer of the modal
// loop, as a user would act on the open dialog.
CZYSPColorDialog* g_dialog = nullptr;
// A timer callback gets no pointer of the caller's, so the dialog and its steps are handed over in
// globals. That allows one RunDialog at a time.
std::function<void(CZYSPColorDialog&)> g_steps;

void CALLBACK RunSteps(HWND, UINT, UINT_PTR id, DWORD)
{
    // Returns without killing the timer while the dialog is not yet visible, so the next tick
    // tries again.
    if (!g_dialog || !::IsWindow(g_dialog->GetSafeHwnd()) || !::IsWindowVisible(g_dialog->GetSafeHwnd()))
        return;
    ::KillTimer(nullptr, id);
    // The steps are taken out of the global before they run, so a further tick during them finds
    // nothing to repeat. The explicit null is needed because a moved-from std::function has an
    // unspecified state.
    auto steps = std::move(g_steps);
    g_steps = nullptr;
    if (steps)
        steps(*g_dialog);
}

// DoModal blocks until the dialog ends, so the steps must end it themselves, by EndDialog or by an
// action that closes it.
INT_PTR RunDialog(CZYSPColorDialog& dialog, std::function<void(CZYSPColorDialog&)> steps)
{
    g_dialog = &dialog;
    g_steps = std::move(steps);
    // With no window, SetTimer ignores the id passed in and returns a new one, which is needed to
    // kill the timer. The modal loop dispatches its ticks. The second KillTimer, after DoModal,
    // covers a dialog that ended before its steps ran.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, RunSteps);
    const INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, timer);
    g_dialog = nullptr;
    g_steps = nullptr;
    return result;
}

CString EditText(CWnd& page, UINT id)
{
    CString text;
    page.GetDlgItemText(id, text);
    return text;
}

} // namespace

TEST(ColorDialogTest, InitialColourOfASnappedCellShowsItsFrameWhenTheDialogOpens)
{
    // A cell colour of the hexagon: full saturation at the first ring.
    CZYSPColorDialog probe(RGB(255, 255, 255));
    COLORREF cellColor = 0;
    // GetSelectedCell returns -1 for no selection, so -2 shows that the steps never ran.
    int framed = -2;
    COLORREF framedColor = 0;
    int whitePixels = 0;
    // The first run only reads a cell's colour from an open dialog; the second dialog then starts
    // with that colour.
    ASSERT_EQ(RunDialog(probe,
                        [&](CZYSPColorDialog& dialog) {
                            CZYSPColorPickerCtrl& hex = dialog.GetStandardPage().m_hexpicker;
                            hex.EnsureCells();
                            cellColor = hex.GetCells()[3].m_colorValue;
                            dialog.EndDialog(IDCANCEL);
                        }),
              IDCANCEL);
    ASSERT_NE(cellColor, 0u);

    CZYSPColorDialog dialog(cellColor);
    ASSERT_EQ(RunDialog(dialog,
                        [&](CZYSPColorDialog& open) {
                            CZYSPColorPickerCtrl& hex = open.GetStandardPage().m_hexpicker;
                            hex.EnsureCells();
                            framed = hex.GetSelectedCell();
                            CRect client;
                            hex.GetClientRect(&client);
                            MemoryCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
                            hex.Paint(&canvas.Dc(), client);
                            if (framed >= 0)
                                framedColor = hex.GetCells()[static_cast<size_t>(framed)].m_colorValue;
                            if (framed >= 0)
                                whitePixels = WhitePixelsAround(canvas, hex.GetCells()[static_cast<size_t>(framed)]);
                            open.EndDialog(IDCANCEL);
                        }),
              IDCANCEL);
    // A later cell than 3 is accepted, since the same colour may occur more than once; the colour
    // itself is compared next.
    ASSERT_GE(framed, 3);
    EXPECT_EQ(framedColor, cellColor);
    EXPECT_GT(whitePixels, 0);
    // Cancelled: the colour stays the initial one.
    EXPECT_EQ(dialog.GetColor(), cellColor);
}

TEST(ColorDialogTest, TypingFullRedGreenAndBlueGivesFullLuminanceAndNoSaturation)
{
    CZYSPColorDialog dialog(RGB(10, 20, 30));
    CString luminance, saturation;
    COLORREF shown = 0;
    ASSERT_EQ(RunDialog(dialog,
                        [&](CZYSPColorDialog& open) {
                            open.GetSheet()->SetActivePage(1);
                            CColorPage2& page = open.GetCustomPage();
                            // An edit control reports its change before the call returns, so the
                            // results can be read without pumping messages. On the way the fields
                            // hold (255, 20, 30), then (255, 255, 30), then white.
                            page.SetDlgItemText(IDC_ZYSP_COLOR_RED, L"255");
                            page.SetDlgItemText(IDC_ZYSP_COLOR_GREEN, L"255");
                            page.SetDlgItemText(IDC_ZYSP_COLOR_BLUE, L"255");
                            luminance = EditText(page, IDC_ZYSP_COLOR_LUM);
                            saturation = EditText(page, IDC_ZYSP_COLOR_SAT);
                            shown = open.GetPreview().GetColor();
                            open.EndDialog(IDOK);
                        }),
              IDOK);
    // Both fields run on a scale up to 255, not 0 to 1: white has full luminance, 255, and
    // saturation 0.
    EXPECT_STREQ(luminance, L"255");
    EXPECT_STREQ(saturation, L"0");
    EXPECT_EQ(shown, RGB(255, 255, 255));
    EXPECT_EQ(dialog.GetColor(), RGB(255, 255, 255));
}

TEST(ColorDialogTest, DoubleClickOnAHexagonCellEndsTheDialogWithOk)
{
    CZYSPColorDialog dialog(RGB(10, 20, 30));
    COLORREF cellColor = 0;
    ASSERT_EQ(RunDialog(dialog,
                        [&](CZYSPColorDialog& open) {
                            CZYSPColorPickerCtrl& hex = open.GetStandardPage().m_hexpicker;
                            hex.EnsureCells();
                            const CCellObj cell = hex.GetCells()[40];
                            cellColor = cell.m_colorValue;
                            const LPARAM at = MAKELPARAM(cell.m_x, cell.m_y);
                            // Sends the sequence Windows produces for a real double-click: press,
                            // release, double-click, release. The first pair chooses the colour
                            // and the double-click ends the dialog. No EndDialog is called here,
                            // so if the double-click did not close it, DoModal would not return.
                            hex.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
                            hex.SendMessage(WM_LBUTTONUP, 0, at);
                            hex.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
                            hex.SendMessage(WM_LBUTTONUP, 0, at);
                        }),
              IDOK);
    EXPECT_EQ(dialog.GetColor(), cellColor);
}
