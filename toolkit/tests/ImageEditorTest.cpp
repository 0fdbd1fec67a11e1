// The button image editor on a real dialog: the drawing area driven by the
// mouse and read back pixel by pixel, the tools, the colour grid, and the
// clipboard commands.

#include "ImageEditorSupport.h"
#include "ModalSteps.h"
#include "ColorCells.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/res/ToolkitResource.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Each test opens the real modal dialog on a bitmap, acts on it from inside the modal loop and
// reads the bitmap's pixels or the dialog's state. RunEditor carries most of them: it queues the
// steps, starts DoModal, and presses the closing button once the steps are done. Input travels as
// window messages, with image pixels turned into client points by the support helpers. SetUp gives
// each test a fresh white 16 by 15 bitmap, which the dialog changes in place. The clipboard tests
// use the system clipboard, so they first fill or empty it themselves.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Stands for the face colour in the editor: drawing with it stores COLOR_BTNFACE in the bitmap,
// and picking a face-coloured pixel gives this value back.
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr wchar_t kEditorCaption[] = L"Edit Button Image";

using PixelSet = std::set<std::pair<int, int>>;

// Takes the expected text from the resources, so a check on a prompt holds whatever the wording
// there.
CString LoadString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// A click on the grid's cell of the colour, as the user picks it.
bool PickColor(CZYSPColorBar& grid, COLORREF color)
{
    // Null when the grid offers no such colour. The callers assert on the result, so a missing
    // cell stops the steps instead of letting them draw in the previous colour.
    CColorButton* cell = PaletteCell(grid, color);
    if (!cell)
        return false;
    // Press and release go to the same point inside the cell, which makes them one click.
    const CPoint at = cell->Rect().CenterPoint();
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    return true;
}

} // namespace

// Holds the bitmap under edit and the helpers that fill it, run the dialog on it and read it back.
// The frame that owns the dialog and the app object that records prompts come from the base
// fixture.
class ImageEditorTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        ToolkitAppTest::SetUp();
        // A fatal failure here keeps the test body from running, so no test starts without its
        // bitmap.
        ASSERT_TRUE(Refill([](int, int) { return kWhite; }));
    }

    // Runs the editor on m_bitmap; steps act on the open dialog, which is
    // then ended with the button closeWith.
    INT_PTR RunEditor(const std::function<void(CZYSPImageEditDlg&)>& steps, int closeWith = IDOK,
                      CBitmap* bitmap = nullptr)
    {
        CZYSPImageEditDlg editor(bitmap ? bitmap : &m_bitmap, m_frame);
        ModalSteps modal;
        // Captures by reference are sound here, because DoModal returns before the editor, the
        // steps and closeWith go out of scope.
        modal.Then(kEditorCaption, [&](HWND window) {
            // A failed ASSERT inside the steps returns from the steps alone. The button is still
            // pressed afterwards, so the modal loop ends and the test cannot hang on it.
            steps(editor);
            ModalSteps::Press(window, closeWith);
        });
        // Must come before DoModal, which does not return until the dialog has closed.
        modal.Start();
        const INT_PTR result = editor.DoModal();
        modal.Stop();
        // Without this, a dialog whose steps never ran would let the test pass with nothing
        // checked.
        EXPECT_TRUE(modal.AllRan());
        return result;
    }

    bool Refill(const std::function<COLORREF(int, int)>& pixel)
    {
        // The old handle is released first because MakeBitmap attaches a new one to the same
        // object; tests refill in loops and over the white bitmap from SetUp.
        m_bitmap.DeleteObject();
        return MakeBitmap(m_bitmap, 16, 15, pixel);
    }

    // The pixels of m_bitmap that are not white.
    PixelSet Drawn() const
    {
        // A set ignores the order of drawing, so two results are equal when the same pixels are
        // covered.
        PixelSet drawn;
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Compares with exact white, so anything drawn in white goes unseen. It reads
                // m_bitmap even when RunEditor was given another bitmap.
                if (PixelOf(static_cast<HBITMAP>(m_bitmap.GetSafeHandle()), x, y) != kWhite)
                    drawn.insert({x, y});
            }
        }
        return drawn;
    }

    // All four bounds are inclusive, and corners inserted twice collapse in the set. (2,2)-(5,4)
    // gives 10 pixels, the 12 of the block less the 2 inside. With top equal to bottom it becomes
    // a line, so (1,3)-(12,3) gives 12 pixels, and with all bounds meeting a single pixel.
    static PixelSet RectangleOutline(int left, int top, int right, int bottom)
    {
        PixelSet outline;
        for (int x = left; x <= right; ++x) {
            outline.insert({x, top});
            outline.insert({x, bottom});
        }
        for (int y = top; y <= bottom; ++y) {
            outline.insert({left, y});
            outline.insert({right, y});
        }
        return outline;
    }

    // Edited in place by the dialog, so the changes are there even after Cancel.
    CBitmap m_bitmap;
};

TEST_F(ImageEditorTest, OpensWithTheToolsInAThreeByThreeBlockAndTheBlackPencil)
{
    EXPECT_EQ(RunEditor([](CZYSPImageEditDlg& editor) {
                  CImageEditorPaletteBar& bar = editor.GetPaletteBar();
                  // Fatal, because the loop below fetches buttons 0 to 8 and uses them without a
                  // check.
                  ASSERT_EQ(bar.GetCount(), 9);
                  const UINT ids[] = {ID_ZYSP_IMAGE_FILL, ID_ZYSP_IMAGE_PENCIL, ID_ZYSP_IMAGE_PICK_COLOR,
                                      ID_ZYSP_IMAGE_LINE, ID_ZYSP_IMAGE_RECTANGLE, ID_ZYSP_IMAGE_ELLIPSE,
                                      ID_ZYSP_IMAGE_COPY, ID_ZYSP_IMAGE_PASTE, ID_ZYSP_IMAGE_CLEAR};
                  for (int i = 0; i < 9; ++i) {
                      EXPECT_EQ(bar.GetItemID(i), ids[i]) << i;
                      const CRect rect = bar.GetButton(i)->Rect();
                      // The first button of the same row: for i = 5, 5 / 3 * 3 = 3. The column's
                      // top button below is 5 % 3 = 2.
                      const CRect first = bar.GetButton(i / 3 * 3)->Rect();
                      const CRect top = bar.GetButton(i % 3)->Rect();
                      EXPECT_EQ(rect.top, first.top) << i;   // rows of three
                      EXPECT_EQ(rect.left, top.left) << i;   // columns of three
                      if (i % 3)
                          EXPECT_GT(rect.left, bar.GetButton(i - 1)->Rect().left) << i;
                      if (i >= 3)
                          EXPECT_GT(rect.top, bar.GetButton(i - 3)->Rect().top) << i;
                  }
                  EXPECT_EQ(editor.GetColorBar().GetColor(), kBlack);
                  EXPECT_EQ(editor.GetPaintArea().GetColor(), kBlack);
                  EXPECT_EQ(editor.GetPaintArea().m_mode, CImagePaintArea::IMAGE_EDIT_MODE_PEN);
                  // The drawing area takes the mouse but is skipped when tabbing through the
                  // dialog.
                  EXPECT_FALSE(editor.GetPaintArea().GetStyle() & WS_TABSTOP);
                  // The 1:1 preview: the image's size, centred in its place.
                  EXPECT_EQ(editor.GetPreviewRect().Size(), CSize(16, 15));
                  // The pencil is shown pressed once the dialog is idle.
                  editor.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
                  // Index 1 is the pencil and index 4 the rectangle, in the order of the ids
                  // above.
                  EXPECT_TRUE(bar.GetButtonStyle(1) & TBBS_CHECKED);
                  EXPECT_FALSE(bar.GetButtonStyle(4) & TBBS_CHECKED);
                  EditorCommand(editor, ID_ZYSP_IMAGE_RECTANGLE);
                  // The button states are refreshed on idle, and the loop is not idle while the
                  // steps run. The message is therefore sent by hand after each change that the
                  // buttons should show.
                  editor.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
                  EXPECT_FALSE(bar.GetButtonStyle(1) & TBBS_CHECKED);
                  EXPECT_TRUE(bar.GetButtonStyle(4) & TBBS_CHECKED);
              }),
              IDOK);
}

TEST_F(ImageEditorTest, ToolBarButtonClickChoosesTheTool)
{
    RunEditor([](CZYSPImageEditDlg& editor) {
        CImageEditorPaletteBar& bar = editor.GetPaletteBar();
        // Goes through the bar's own mouse handling, where the other tests send the command
        // directly, so it also covers the way from button to command.
        const CPoint at = bar.GetButton(5)->Rect().CenterPoint();   // the ellipse
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        EXPECT_EQ(editor.GetPaintArea().m_mode, CImagePaintArea::IMAGE_EDIT_MODE_ELLIPSE);
    });
}

TEST_F(ImageEditorTest, CursorFollowsTheTool)
{
    RunEditor([](CZYSPImageEditDlg& editor) {
        CImagePaintArea& area = editor.GetPaintArea();
        const UINT tools[] = {ID_ZYSP_IMAGE_FILL, ID_ZYSP_IMAGE_PENCIL, ID_ZYSP_IMAGE_PICK_COLOR,
                              ID_ZYSP_IMAGE_LINE, ID_ZYSP_IMAGE_RECTANGLE, ID_ZYSP_IMAGE_ELLIPSE};
        // Collects handles, so two tools sharing one cursor would leave fewer than six entries.
        std::set<HCURSOR> cursors;
        for (UINT tool : tools) {
            EditorCommand(editor, tool);
            ::SetCursor(nullptr);
            // The low word of lParam is the hit test and the high word the mouse message. A true
            // result says the area has set the cursor itself and default handling should not
            // replace it.
            EXPECT_TRUE(area.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(area.GetSafeHwnd()),
                                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)))
                << tool;
            // The cursor was cleared just before, so a non-null one now was set by the area for
            // this tool.
            EXPECT_NE(::GetCursor(), nullptr) << tool;
            cursors.insert(::GetCursor());
        }
        EXPECT_EQ(cursors.size(), 6u);
        // The arrow would mean that a tool fell back to the default cursor.
        EXPECT_EQ(cursors.count(::LoadCursorW(nullptr, IDC_ARROW)), 0u);
    });
}

TEST_F(ImageEditorTest, ImagesOfEightBitsOrFewerGetTheSixteenFixedColours)
{
    const struct {
        int bitsPerPixel;
        // The whole grid: up to 8 bits it holds just the sixteen fixed colours, while at 24 bits
        // it holds four more.
        size_t colours;
    } cases[] = {{4, 16}, {8, 16}, {24, 20}};
    for (const auto& depth : cases) {
        SCOPED_TRACE(depth.bitsPerPixel);
        // Built here and not through RunEditor, which has no parameter for the colour depth.
        CZYSPImageEditDlg editor(&m_bitmap, m_frame, depth.bitsPerPixel);
        ModalSteps modal;
        // Filled while the dialog is open and checked once it has closed. Should the step not run,
        // the 0 and the false make the checks fail.
        size_t colours = 0;
        bool hasLightGrey = false;
        modal.Then(kEditorCaption, [&](HWND window) {
            colours = editor.GetColorBar().GetColors().size();
            hasLightGrey = PaletteCell(editor.GetColorBar(), kLightGrey) != nullptr;
            ModalSteps::Press(window, IDCANCEL);
        });
        modal.Start();
        editor.DoModal();
        modal.Stop();
        EXPECT_EQ(editor.GetBitsPerPixel(), depth.bitsPerPixel);
        EXPECT_EQ(colours, depth.colours);
        EXPECT_TRUE(hasLightGrey);
    }
}

TEST_F(ImageEditorTest, PencilSetsPixelsInTheColourMappedToTheSystemColours)
{
    RunEditor([](CZYSPImageEditDlg& editor) {
        CImagePaintArea& area = editor.GetPaintArea();
        ClickOnArea(area, CPoint(0, 0));
        // The drag sends a move for each pixel on the way, so columns 3 to 6 are all set and the
        // stroke has no gaps.
        DragOnArea(area, CPoint(3, 5), CPoint(6, 5));
        // The standard light grey is stored as the face colour.
        ASSERT_TRUE(PickColor(editor.GetColorBar(), kLightGrey));
        // The area keeps the colour as picked; the mapping shows up in the stored pixel, which is
        // checked after the dialog has closed.
        EXPECT_EQ(area.GetColor(), kLightGrey);
        ClickOnArea(area, CPoint(15, 14));
    });
    // (0,0) and (15,14) are the opposite corners of the image, so the first and last cells are
    // reached. The last pixel has the face colour and is counted because Drawn skips nothing but
    // white.
    PixelSet expected = {{0, 0}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {15, 14}};
    EXPECT_EQ(Drawn(), expected);
    const HBITMAP image = static_cast<HBITMAP>(m_bitmap.GetSafeHandle());
    EXPECT_EQ(PixelOf(image, 4, 5), kBlack);
    EXPECT_EQ(PixelOf(image, 15, 14), CZYSPToolBarImages::MapToSysColor(kLightGrey));
    EXPECT_EQ(PixelOf(image, 15, 14), ::GetSysColor(COLOR_BTNFACE));
}

// One drag with one tool and the pixels it must leave.
struct ShapeCase {
    const char* name;
    UINT tool;
    CPoint from;
    CPoint to;
    // A plain function pointer, so the lambdas in the table can capture nothing. Each repeats its
    // coordinates instead of using from and to, and both places need changing together.
    PixelSet (*expected)();
};

TEST_F(ImageEditorTest, ShapesCoverTheirFirstAndLastRowsAndColumns)
{
    // Both end points belong to the shape whichever way the drag runs, and a shape one pixel wide
    // or high must not vanish. The second case reverses the first and expects the same pixels.
    const ShapeCase cases[] = {
        {"rectangle (2,2)-(5,4)", ID_ZYSP_IMAGE_RECTANGLE, {2, 2}, {5, 4},
         [] { return RectangleOutline(2, 2, 5, 4); }},
        {"rectangle dragged backwards", ID_ZYSP_IMAGE_RECTANGLE, {5, 4}, {2, 2},
         [] { return RectangleOutline(2, 2, 5, 4); }},
        {"one-row rectangle", ID_ZYSP_IMAGE_RECTANGLE, {3, 6}, {9, 6},
         [] { return RectangleOutline(3, 6, 9, 6); }},
        {"one-column rectangle", ID_ZYSP_IMAGE_RECTANGLE, {4, 2}, {4, 8},
         [] { return RectangleOutline(4, 2, 4, 8); }},
        {"rectangle on one pixel", ID_ZYSP_IMAGE_RECTANGLE, {7, 7}, {7, 7}, [] { return PixelSet{{7, 7}}; }},
        {"horizontal line", ID_ZYSP_IMAGE_LINE, {1, 3}, {12, 3},
         [] { return RectangleOutline(1, 3, 12, 3); }},
        {"vertical line with its last pixel", ID_ZYSP_IMAGE_LINE, {6, 1}, {6, 9},
         [] { return RectangleOutline(6, 1, 6, 9); }},
        {"diagonal line", ID_ZYSP_IMAGE_LINE, {2, 2}, {8, 8},
         [] {
             // Seven pixels, (2,2) to (8,8). The last one matters because GDI's LineTo leaves out
             // its end point, so a line needs something more to cover it.
             PixelSet diagonal;
             for (int i = 2; i <= 8; ++i)
                 diagonal.insert({i, i});
             return diagonal;
         }},
    };
    for (const ShapeCase& shape : cases) {
        SCOPED_TRACE(shape.name);
        // Starts from white for each shape; otherwise the pixels of the one before would still be
        // in Drawn.
        ASSERT_TRUE(Refill([](int, int) { return kWhite; }));
        RunEditor([&](CZYSPImageEditDlg& editor) {
            // Chosen again in each run, since a newly opened dialog starts with the pencil.
            EditorCommand(editor, shape.tool);
            DragOnArea(editor.GetPaintArea(), shape.from, shape.to);
        });
        EXPECT_EQ(Drawn(), shape.expected());
    }
}

TEST_F(ImageEditorTest, EllipseStaysInsideItsCellsAndTouchesEachSide)
{
    RunEditor([](CZYSPImageEditDlg& editor) {
        EditorCommand(editor, ID_ZYSP_IMAGE_ELLIPSE);
        DragOnArea(editor.GetPaintArea(), CPoint(2, 3), CPoint(12, 11));
    });
    const PixelSet drawn = Drawn();
    ASSERT_FALSE(drawn.empty());
    // Start values outside the 16 by 15 image, so the first drawn pixel replaces all four. The
    // curve itself is not pinned pixel by pixel, just its bounds and a few telling points.
    int left = 99, top = 99, right = -1, bottom = -1;
    for (const auto& [x, y] : drawn) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    EXPECT_EQ(left, 2);
    EXPECT_EQ(top, 3);
    EXPECT_EQ(right, 12);
    EXPECT_EQ(bottom, 11);
    // An outline: the centre and the corners stay white.
    EXPECT_EQ(drawn.count({7, 7}), 0u);
    EXPECT_EQ(drawn.count({2, 3}), 0u);
    EXPECT_EQ(drawn.count({12, 11}), 0u);
    // The middle of the top side, at column (2 + 12) / 2 = 7, and below it the middle of the left
    // side, at row (3 + 11) / 2 = 7.
    EXPECT_EQ(drawn.count({7, 3}), 1u);
    EXPECT_EQ(drawn.count({2, 7}), 1u);
}

TEST_F(ImageEditorTest, FloodFillPaintsTheAreaOfTheClickedColour)
{
    RunEditor([](CZYSPImageEditDlg& editor) {
        EditorCommand(editor, ID_ZYSP_IMAGE_RECTANGLE);
        // Drawn in black, the starting colour, to give the fill a closed border to stop at.
        DragOnArea(editor.GetPaintArea(), CPoint(2, 2), CPoint(10, 8));
        ASSERT_TRUE(PickColor(editor.GetColorBar(), kRed));
        EditorCommand(editor, ID_ZYSP_IMAGE_FILL);
        ClickOnArea(editor.GetPaintArea(), CPoint(5, 5));
    });
    const HBITMAP image = static_cast<HBITMAP>(m_bitmap.GetSafeHandle());
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The border is tested first and must stay black. The fill covers columns 3 to 9 and
            // rows 3 to 7, 35 pixels; (11,5) lies outside and stays white, which shows that
            // nothing leaked.
            const bool border = RectangleOutline(2, 2, 10, 8).count({x, y}) > 0;
            const bool inside = x > 2 && x < 10 && y > 2 && y < 8;
            const COLORREF expected = border ? kBlack : inside ? kRed : kWhite;
            EXPECT_EQ(PixelOf(image, x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(ImageEditorTest, PickColourSelectsTheGridCellAndReturnsToThePencil)
{
    // Columns 0 to 7 are teal and 8 to 15 the face colour, so the clicks at columns 3 and 12 land
    // well within one half each.
    ASSERT_TRUE(Refill([](int x, int) { return x < 8 ? kTeal : ::GetSysColor(COLOR_BTNFACE); }));
    RunEditor([](CZYSPImageEditDlg& editor) {
        CImagePaintArea& area = editor.GetPaintArea();
        EditorCommand(editor, ID_ZYSP_IMAGE_PICK_COLOR);
        ClickOnArea(area, CPoint(3, 3));
        EXPECT_EQ(editor.GetColorBar().GetColor(), kTeal);
        CColorButton* cell = PaletteCell(editor.GetColorBar(), kTeal);
        ASSERT_NE(cell, nullptr);
        // The grid's own cell must be marked too, not just the colour taken over by the drawing
        // area.
        EXPECT_TRUE(cell->m_bHighlight);
        EXPECT_EQ(area.GetColor(), kTeal);
        // One pick ends the tool, which is why the command is sent again before the second click.
        EXPECT_EQ(area.m_mode, CImagePaintArea::IMAGE_EDIT_MODE_PEN);
        // The face colour reads back as the standard light grey.
        EditorCommand(editor, ID_ZYSP_IMAGE_PICK_COLOR);
        ClickOnArea(area, CPoint(12, 3));
        EXPECT_EQ(area.GetColor(), kLightGrey);
        EXPECT_EQ(editor.GetColorBar().GetColor(), kLightGrey);
    });
}

TEST_F(ImageEditorTest, ClearFillsTheImageWithTheFaceColour)
{
    RunEditor([](CZYSPImageEditDlg& editor) { EditorCommand(editor, ID_ZYSP_IMAGE_CLEAR); });
    const HBITMAP image = static_cast<HBITMAP>(m_bitmap.GetSafeHandle());
    for (int y = 0; y < 15; ++y) {
        // Fatal checks in the loop, so a wrong fill is reported once and not for all 240 pixels.
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(PixelOf(image, x, y), ::GetSysColor(COLOR_BTNFACE)) << x << "," << y;
    }
}

TEST_F(ImageEditorTest, CancelLeavesTheCallerToDropTheChangedBitmap)
{
    // A caller that wants Cancel to undo the drawing has to hand the dialog a copy and drop it on
    // this result.
    EXPECT_EQ(RunEditor([](CZYSPImageEditDlg& editor) { ClickOnArea(editor.GetPaintArea(), CPoint(1, 1)); },
                        IDCANCEL),
              IDCANCEL);
    // The bitmap is changed in place; the result tells the caller.
    EXPECT_EQ(Drawn(), (PixelSet{{1, 1}}));
}

TEST_F(ImageEditorTest, ImageWithMorePixelsThanTheAreaGetsCellsOfOnePixel)
{
    CBitmap large;
    ASSERT_TRUE(MakeBitmap(large, 400, 300, [](int, int) { return kWhite; }));
    RunEditor(
        [](CZYSPImageEditDlg& editor) {
            CImagePaintArea& area = editor.GetPaintArea();
            // 400 by 300 pixels do not fit the area, and a cell size rounded down to 0 would leave
            // nothing to click or divide by, so one client pixel is the least.
            EXPECT_EQ(area.GetCellSize(), CSize(1, 1));
            // The grid begins one client pixel in from the left and top, so with cells of one
            // pixel 11 - 1 = 10 and 21 - 1 = 20.
            EXPECT_EQ(area.PointToPixel(CPoint(11, 21)), CPoint(10, 20));
            // A point beyond the image is held to its last pixel, so a drag that leaves the grid
            // cannot address a pixel outside the bitmap.
            EXPECT_EQ(area.PointToPixel(CPoint(5000, 5000)), CPoint(399, 299));
            area.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(11, 21));
            area.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(11, 21));
        },
        IDOK, &large);
    EXPECT_EQ(PixelOf(static_cast<HBITMAP>(large.GetSafeHandle()), 10, 20), kBlack);
    // The neighbour stays white: at this scale one click still sets one pixel.
    EXPECT_EQ(PixelOf(static_cast<HBITMAP>(large.GetSafeHandle()), 11, 20), kWhite);
}

TEST_F(ImageEditorTest, DrawingAreaWithoutABitmapIgnoresTheMouse)
{
    RunEditor([](CZYSPImageEditDlg& editor) {
        CImagePaintArea& area = editor.GetPaintArea();
        // Taken away while the dialog is open, so the clicks below reach an area with no cells.
        // They use a raw client point, as there is no cell whose centre could be worked out.
        area.SetBitmap(nullptr);
        EXPECT_EQ(area.GetCellSize(), CSize(0, 0));
        EXPECT_EQ(area.GetImageSize(), CSize(0, 0));
        area.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
        area.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    });
    // The bitmap the dialog was opened on must not receive the clicks either.
    EXPECT_TRUE(Drawn().empty());
}

// ---- The clipboard ----

namespace {

bool PutBitmapOnClipboard(HWND owner, int width, int height, const std::function<COLORREF(int, int)>& pixel)
{
    CBitmap bitmap;
    // The bitmap is made before the clipboard is opened, so a failure there does not leave the
    // clipboard held open.
    if (!MakeBitmap(bitmap, width, height, pixel) || !::OpenClipboard(owner))
        return false;
    ::EmptyClipboard();
    // Once SetClipboardData succeeds the system owns the bitmap. Detach gives up the handle so
    // that the CBitmap does not delete it at the end of the function.
    const bool put = ::SetClipboardData(CF_BITMAP, bitmap.Detach()) != nullptr;
    ::CloseClipboard();
    return put;
}

// False also when another window has the clipboard open, so the tests assert on it before relying
// on an empty clipboard.
bool EmptyTheClipboard(HWND owner)
{
    if (!::OpenClipboard(owner))
        return false;
    const bool emptied = ::EmptyClipboard() != FALSE;
    ::CloseClipboard();
    return emptied;
}

COLORREF Pattern(int x, int y)
{
    // Red follows the column and green the row, with no wrap in a 32 by 32 bitmap (31 * 7 = 217,
    // 31 * 5 = 155), so a shifted or scaled copy shows up. (7,6) gives 49, 30 and, with an odd
    // sum, 200.
    return RGB(x * 7 % 256, y * 5 % 256, (x + y) % 2 ? 200 : 40);
}

} // namespace

TEST_F(ImageEditorTest, ClipboardCopyPutsACopyOfTheImageAsABitmap)
{
    ASSERT_TRUE(Refill(Pattern));
    // Emptied first, so a bitmap found afterwards can only be one put there since.
    ASSERT_TRUE(EmptyTheClipboard(m_frame->GetSafeHwnd()));
    RunEditor([](CZYSPImageEditDlg& editor) { EditorCommand(editor, ID_ZYSP_IMAGE_COPY); });
    EXPECT_TRUE(m_app->m_prompts.empty());
    ASSERT_TRUE(::OpenClipboard(m_frame->GetSafeHwnd()));
    // The handle belongs to the clipboard, so size and pixels are read before it is closed. The
    // checks wait until after that, since a failed ASSERT in between would leave the clipboard
    // open for the tests that follow.
    auto copied = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    BITMAP info = {};
    if (copied)
        ::GetObjectW(copied, sizeof info, &info);
    const COLORREF corner = copied ? PixelOf(copied, 15, 14) : CLR_INVALID;
    const COLORREF middle = copied ? PixelOf(copied, 7, 6) : CLR_INVALID;
    ::CloseClipboard();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_EQ(info.bmHeight, 15);
    EXPECT_EQ(corner, Pattern(15, 14));
    EXPECT_EQ(middle, Pattern(7, 6));
}

TEST_F(ImageEditorTest, ClipboardPasteOfALargerBitmapTakesItsTopLeftPart)
{
    // Twice the image's width and more than twice its height. Comparing equal coordinates below
    // rules out both scaling and centring.
    ASSERT_TRUE(PutBitmapOnClipboard(m_frame->GetSafeHwnd(), 32, 32, Pattern));
    RunEditor([](CZYSPImageEditDlg& editor) { EditorCommand(editor, ID_ZYSP_IMAGE_PASTE); });
    EXPECT_TRUE(m_app->m_prompts.empty());
    const HBITMAP image = static_cast<HBITMAP>(m_bitmap.GetSafeHandle());
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(PixelOf(image, x, y), Pattern(x, y)) << x << "," << y;
    }
}

TEST_F(ImageEditorTest, ClipboardPasteOfASmallerBitmapCentresItOnTheFace)
{
    ASSERT_TRUE(PutBitmapOnClipboard(m_frame->GetSafeHwnd(), 8, 8, Pattern));
    RunEditor([](CZYSPImageEditDlg& editor) { EditorCommand(editor, ID_ZYSP_IMAGE_PASTE); });
    const HBITMAP image = static_cast<HBITMAP>(m_bitmap.GetSafeHandle());
    // (16 - 8) / 2 = 4 columns and (15 - 8) / 2 = 3 rows before it.
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 4 && x < 12 && y >= 3 && y < 11;
            // Pixel (4,3) takes the source's (0,0) and (11,10) its (7,7). The odd height leaves 3
            // rows above and 4 below.
            const COLORREF expected = inside ? Pattern(x - 4, y - 3) : ::GetSysColor(COLOR_BTNFACE);
            ASSERT_EQ(PixelOf(image, x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(ImageEditorTest, ClipboardPasteIsDisabledWithoutABitmapAndReportsABitmapThatNeverCame)
{
    ASSERT_TRUE(Refill(Pattern));
    ASSERT_TRUE(EmptyTheClipboard(m_frame->GetSafeHwnd()));
    RunEditor([this](CZYSPImageEditDlg& editor) {
        CImageEditorPaletteBar& bar = editor.GetPaletteBar();
        // Looked up by command, so the checks do not depend on where the button stands in the bar.
        const int paste = bar.CommandToIndex(ID_ZYSP_IMAGE_PASTE);
        editor.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
        EXPECT_TRUE(bar.GetButtonStyle(paste) & TBBS_DISABLED);
        // A disabled paste does not run.
        EditorCommand(editor, ID_ZYSP_IMAGE_PASTE);
        EXPECT_TRUE(m_app->m_prompts.empty());

        // Changes the clipboard while the dialog is open; the next idle pass must notice and
        // enable the button.
        ASSERT_TRUE(PutBitmapOnClipboard(editor.GetSafeHwnd(), 4, 4, [](int, int) { return kRed; }));
        editor.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
        EXPECT_FALSE(bar.GetButtonStyle(paste) & TBBS_DISABLED);

        // A bitmap offered that never comes: the paste says so and loses nothing.
        ASSERT_TRUE(::OpenClipboard(m_frame->GetSafeHwnd()));
        ::EmptyClipboard();
        ::SetClipboardData(CF_BITMAP, nullptr);
        ::CloseClipboard();
        // A null handle just promises the format, so the clipboard lists a bitmap but none can be
        // fetched. The command thus runs, unlike the disabled one above, and has to cope with
        // getting nothing.
        EditorCommand(editor, ID_ZYSP_IMAGE_PASTE);
        // Fatal, because the next line reads the first entry.
        ASSERT_EQ(m_app->m_prompts.size(), 1u);
        EXPECT_EQ(m_app->m_prompts[0], LoadString(IDS_ZYSP_CANT_PASTE_IMAGE));
        // Takes the empty promise off the clipboard again.
        EmptyTheClipboard(m_frame->GetSafeHwnd());
    });
    const HBITMAP image = static_cast<HBITMAP>(m_bitmap.GetSafeHandle());
    // Neither the disabled paste nor the failed one may touch the image, not even by clearing it
    // to the face colour first.
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(PixelOf(image, x, y), Pattern(x, y)) << x << "," << y;
    }
}
