// The colour menu button, its popup and the colour grid, driven on the test
// application's toolbars as a user drives them: the grid's shape and size,
// the cells' tooltips and highlight, the custom cell, the automatic entry and
// the button's stripe, two toolbars of one command in step, the grid as a
// dialog control, and the stored records of the button and the grid.

#include "BarTestResource.h"
#include "StoredBytes.h"
#include "ColorCells.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/controls/ZYSPColorBar.h"
#include "toolkit/controls/ZYSPColorMenuButton.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/menus/ZYSPPopupMenu.h"
#include "toolkit/tests/MemoryCanvas.h"

#include "classlib/Dialog.h"
#include "classlib/Exceptions.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One command id for the toolbar buttons of the tests, so buttons on different bars share one
// entry in CommandColorMap.
constexpr UINT kTextColor = 32846;
constexpr UINT kGridControl = 1201;
constexpr COLORREF kPureRed = RGB(255, 0, 0);
// Not among the default colours, so the grid has no palette cell for it and must show it in the
// custom cell.
constexpr COLORREF kOutsidePalette = RGB(17, 34, 51);
constexpr COLORREF kAutomaticGreen = RGB(0, 128, 0);

// The application's override: the other-colour entry answers a fixed colour
// instead of showing a dialog.
class CFixedPickButton : public CZYSPColorMenuButton {
    // Gives the class run-time type data and creation by class, for which it needs the default
    // constructor below.
    DECLARE_SERIAL(CFixedPickButton)
public:
    CFixedPickButton() = default;
    CFixedPickButton(UINT id, LPCWSTR text) : CZYSPColorMenuButton(id, text) {}
    BOOL OpenColorPickerDialog(COLORREF, COLORREF& chosen) override
    {
        ++m_dialogs;
        chosen = m_pick;
        return TRUE;
    }
    COLORREF m_pick = kOutsidePalette;
    int m_dialogs = 0;
};
IMPLEMENT_SERIAL(CFixedPickButton, CZYSPColorMenuButton, VERSIONABLE_SCHEMA | 1)

// A dialog that keeps the commands its controls send.
class CRecordingDialog : public CDialog {
public:
    std::vector<UINT> m_commands;

protected:
    // Notes the id and reports the command as handled without calling CDialog, so no default
    // handling, such as closing on Cancel, runs. The notification code in the high word is not
    // kept.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

// Stands for the document: it handles the colour command and keeps each
// arrival.
class CColorCommandTarget : public CWnd {
public:
    std::vector<UINT> m_commands;

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override
    {
        if (id != kTextColor)
            return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
        // Answering the update with Enable is what makes the grid's cells usable; with no handler
        // they are disabled.
        if (code == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            static_cast<CCmdUI*>(extra)->Enable(TRUE);
            return TRUE;
        }
        // With handlerInfo set, the caller asks just whether a handler exists. That gets TRUE as
        // well, but is not kept as an arrival of the command.
        if (code == CN_COMMAND && !handlerInfo)
            m_commands.push_back(id);
        return code == CN_COMMAND;
    }
};

// Runs on the test application's frame and its toolbar. A typical test adds a colour button with
// AddColorButton, opens its popup with Open and clicks cells with Click; m_document stands at the
// end of the command route. Test bodies passed to Steps are lambdas, so a failed ASSERT inside one
// leaves the lambda and not the test function itself.
class ColorBarTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        m_savedAnimation = CZYSPToolBar::s_menuAnimation;
        CZYSPToolBar::s_menuAnimation = ZYSPMenuAnimationNone;
        // CommandColorMap is global and gives new buttons their starting colour, so a colour left
        // by another test is removed before the application is set up.
        CommandColorMap.RemoveAll();
        ToolkitAppTest::SetUp();
        m_frame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(CreateTopLevel(m_document, WS_OVERLAPPEDWINDOW, 100, 100));
    }
    void TearDown() override
    {
        // A test that stopped at a failed ASSERT can leave its popup open; it is closed before the
        // application is torn down. SendMessage returns after the popup has handled the message.
        if (CZYSPPopupMenu* popup = CZYSPPopupMenu::GetActiveMenu(); popup && ::IsWindow(popup->GetSafeHwnd()))
            popup->SendMessage(WM_CLOSE);
        ToolkitAppTest::TearDown();
        CZYSPToolBar::s_menuAnimation = m_savedAnimation;
        CommandColorMap.RemoveAll();
        if (m_document.GetSafeHwnd())
            m_document.DestroyWindow();
    }

    // A colour button on bar; the bar takes it.
    template <class Button = CFixedPickButton>
    Button* AddColorButton(CZYSPToolBar& bar, CFrameWnd& frame)
    {
        auto* button = new Button(kTextColor, L"");
        // A negative index means the bar did not take the button, so it is still ours to delete.
        if (bar.InsertButton(button) < 0) {
            delete button;
            return nullptr;
        }
        button->SetMenuOnly(TRUE);
        // As on the text-format toolbar: the command's image, the stripe under it.
        button->SetImage(0);
        button->m_bImage = TRUE;
        // Makes m_document the target of the button's command: it enables the cells and notes the
        // command when a colour is chosen.
        button->SetMessageWnd(&m_document);
        // The button has its final rectangle once the layout is done and pending messages are
        // handled; Open clicks at its centre and depends on that.
        bar.AdjustButtonLayout();
        frame.RecalcLayout();
        PumpPending();
        return button;
    }

    void Steps(const std::function<void()>& steps) { WhileAppActive(steps); }

    static void Click(CZYSPToolBar& bar, CPoint at)
    {
        // Sent, not posted: both messages are handled when Click returns, except for work the
        // handlers post themselves. The point is in client coordinates of the bar.
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }

    // The button's popup after a click on it, painted once.
    static CColorPopup* Open(CZYSPToolBar& bar, CZYSPToolbarMenuButton* button)
    {
        Click(bar, button->Rect().CenterPoint());
        auto* popup = DYNAMIC_DOWNCAST(CColorPopup, button->GetPopupMenu());
        if (popup)
            PumpUntil([popup] { return popup->IsPainted(); });
        return popup;
    }


    // The bar painted into memory, as its window shows it.
    static std::unique_ptr<MemoryCanvas> Painted(CZYSPToolBar& bar)
    {
        CRect client;
        bar.GetClientRect(&client);
        // The fill is none of the colours the tests look for, so an unpainted pixel cannot pass as
        // the stripe.
        auto canvas = std::make_unique<MemoryCanvas>(client.Width(), client.Height(), RGB(1, 2, 3));
        bar.DoPaint(&canvas->Dc());
        return canvas;
    }

    int m_savedAnimation = 0;
    CColorCommandTarget m_document;
};

} // namespace

// ---- The grid's shape and size ----

TEST_F(ColorBarTest, TwentyDefaultColoursWithoutAColumnSettingMakeFiveColumnsAndFourRows)
{
    ZYSPColorList colors;
    ASSERT_EQ(CZYSPColorBar::InitColors(nullptr, colors), 20);
    CZYSPColorBar grid(colors, kZYSPAutomaticColor, nullptr, L"More Color...", nullptr, {}, 0, 0, 0,
                       kZYSPAutomaticColor, kTextColor);
    // CSize is columns by rows. With a column setting of 0 the grid picks 5 columns itself, and 20
    // / 5 = 4 rows follow.
    EXPECT_EQ(grid.GetGridShape(), CSize(5, 4));
    // A column setting wins.
    CZYSPColorBar four(colors, kZYSPAutomaticColor, nullptr, nullptr, nullptr, {}, 4, 0, 0, kZYSPAutomaticColor, 0);
    EXPECT_EQ(four.GetGridShape(), CSize(4, 5));
}

TEST_F(ColorBarTest, OtherOnlyPopupOfTheDefaultColoursIs93By100WithSixteenByFifteenMenuImages)
{
    Steps([&] {
        // The sizes below hold for this image size: a cell is one pixel larger each way, 17 x 16,
        // and five cells with margins of 4 give 5 * 17 + 8 = 93. Of the height, 4 * 16 = 64 are
        // cells and 24 the other entry's row.
        ASSERT_EQ(CZYSPToolBar::GetMenuItemImageSize(), CSize(16, 15));
        CFixedPickButton* button = AddColorButton(m_frame->m_wndToolBar, *m_frame);
        ASSERT_NE(button, nullptr);
        button->EnableOtherButton(L"More Color...");
        CColorPopup* popup = Open(m_frame->m_wndToolBar, button);
        ASSERT_NE(popup, nullptr);
        CZYSPColorBar& grid = popup->GetColorBar();
        EXPECT_EQ(grid.GetCellSize(), CSize(17, 16));
        EXPECT_EQ(grid.GetLabelRowHeight(), 24);
        EXPECT_EQ(grid.CalcBarSize(TRUE), CSize(93, 100));
        CRect client;
        grid.GetClientRect(&client);
        EXPECT_EQ(client.Size(), CSize(93, 100));
        // 20 colours, the separator, the other entry and the custom cell.
        EXPECT_EQ(grid.GetCount(), 23);
    });
}

// ---- Cells ----

TEST_F(ColorBarTest, PureRedCellShowsItsHexadecimalTooltip)
{
    Steps([&] {
        CFixedPickButton* button = AddColorButton(m_frame->m_wndToolBar, *m_frame);
        ASSERT_NE(button, nullptr);
        CColorPopup* popup = Open(m_frame->m_wndToolBar, button);
        ASSERT_NE(popup, nullptr);
        CColorButton* red = PaletteCell(popup->GetColorBar(), kPureRed);
        ASSERT_NE(red, nullptr);
        TOOLINFOW info = {};
        info.cbSize = sizeof(info);
        // A result of 0 or more is a hit. The text is allocated for the caller, who frees it
        // below.
        ASSERT_GE(popup->GetColorBar().OnToolHitTest(red->Rect().CenterPoint(), &info), 0);
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_STREQ(info.lpszText, L"Hex={FF,00,00}");
        free(info.lpszText);

        // A disabled cell has none; a named colour shows its name.
        CString text;
        red->m_nStyle |= TBBS_DISABLED;
        EXPECT_FALSE(red->GetTooltipText(text));
        red->m_nStyle &= ~TBBS_DISABLED;
        // The name map is global and takes precedence over the hexadecimal text; it is emptied
        // afterwards so that other tests see no name for red.
        ColorNameMap.SetAt(kPureRed, L"Red");
        EXPECT_TRUE(red->GetTooltipText(text));
        EXPECT_STREQ(text, L"Red");
        ColorNameMap.RemoveAll();
    });
}

TEST_F(ColorBarTest, PaletteColourHighlightsItsCellAndHidesTheCustomCell)
{
    Steps([&] {
        CFixedPickButton* button = AddColorButton(m_frame->m_wndToolBar, *m_frame);
        ASSERT_NE(button, nullptr);
        button->EnableOtherButton(L"More Color...");
        button->SetColor(kPureRed, FALSE);
        CColorPopup* popup = Open(m_frame->m_wndToolBar, button);
        ASSERT_NE(popup, nullptr);
        CZYSPColorBar& grid = popup->GetColorBar();
        CColorButton* red = PaletteCell(grid, kPureRed);
        ASSERT_NE(red, nullptr);
        EXPECT_TRUE(red->m_bHighlight);
        // Entries that are not colour cells come back null from the cast and are passed over. A
        // highlight on a cell marked m_bIsOtherColor is accepted; on another colour cell it would
        // be an error.
        for (int i = 0; i < grid.GetCount(); ++i) {
            auto* cell = DYNAMIC_DOWNCAST(CColorButton, grid.GetButton(i));
            if (cell && cell != red) {
                EXPECT_FALSE(cell->m_bHighlight && !cell->m_bIsOtherColor) << i;
            }
        }
        ASSERT_NE(grid.GetCustomCell(), nullptr);
        // The custom cell stays in the grid but has no area, so it takes no room in the row.
        EXPECT_TRUE(grid.GetCustomCell()->Rect().IsRectEmpty());
        // The other entry then spans the row.
        CRect client;
        grid.GetClientRect(&client);
        // Two margins of 4 and the 17 pixels of a custom cell are taken off: the entry must be
        // wider than it would be beside that cell.
        EXPECT_GT(grid.GetOtherCell()->Rect().Width(), client.Width() - 2 * 4 - 17);
    });
}

TEST_F(ColorBarTest, DialogColourOutsideThePaletteShowsInTheCustomCellAtTheRightEndOfTheOtherRow)
{
    Steps([&] {
        CFixedPickButton* button = AddColorButton(m_frame->m_wndToolBar, *m_frame);
        ASSERT_NE(button, nullptr);
        button->EnableOtherButton(L"More Color...");
        CColorPopup* popup = Open(m_frame->m_wndToolBar, button);
        ASSERT_NE(popup, nullptr);
        // Choosing a colour closes the popup and its object may go with it, so the wait below uses
        // the handle kept here and not the pointer.
        const HWND popupWindow = popup->GetSafeHwnd();
        CZYSPColorBar& grid = popup->GetColorBar();
        ASSERT_NE(grid.GetOtherCell(), nullptr);
        Click(grid, grid.GetOtherCell()->Rect().CenterPoint());
        EXPECT_EQ(button->m_dialogs, 1);
        EXPECT_EQ(button->GetColor(), kOutsidePalette);
        COLORREF recorded = 0;
        ASSERT_TRUE(CommandColorMap.Lookup(kTextColor, recorded));
        EXPECT_EQ(recorded, kOutsidePalette);
        // The choice closes the popup and sends the command.
        EXPECT_TRUE(PumpUntil([popupWindow] { return !::IsWindow(popupWindow); }));
        // The command may arrive after Click has returned, so the message loop is run until it
        // does. The recorded list must hold one entry, not two.
        EXPECT_TRUE(PumpUntil([this] { return m_document.m_commands.size() == 1; }));

        // The popup is opened again to see how the grid shows a colour that none of its palette
        // cells has.
        popup = Open(m_frame->m_wndToolBar, button);
        ASSERT_NE(popup, nullptr);
        CZYSPColorBar& again = popup->GetColorBar();
        CColorButton* custom = again.GetCustomCell();
        CColorButton* other = again.GetOtherCell();
        ASSERT_NE(custom, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(custom->m_Color, kOutsidePalette);
        EXPECT_TRUE(custom->m_bHighlight);
        CRect client;
        again.GetClientRect(&client);
        const CRect cell = custom->Rect();
        EXPECT_EQ(cell.Size(), CSize(17, 16));
        EXPECT_EQ(cell.right, client.right - 4);
        EXPECT_LT(other->Rect().right, cell.left);
        // Vertically centred on the other entry's row.
        EXPECT_LE(std::abs(cell.CenterPoint().y - other->Rect().CenterPoint().y), 2);
    });
}

TEST_F(ColorBarTest, AutomaticStoresMinusOneAndTheStripeShowsTheAutomaticColour)
{
    Steps([&] {
        CFixedPickButton* button = AddColorButton(m_frame->m_wndToolBar, *m_frame);
        ASSERT_NE(button, nullptr);
        button->EnableAutomaticButton(L"Automatic", kAutomaticGreen);
        button->SetColor(kPureRed, FALSE);
        CColorPopup* popup = Open(m_frame->m_wndToolBar, button);
        ASSERT_NE(popup, nullptr);
        const HWND popupWindow = popup->GetSafeHwnd();
        CZYSPColorBar& grid = popup->GetColorBar();
        ASSERT_NE(grid.GetAutomaticCell(), nullptr);
        Click(grid, grid.GetAutomaticCell()->Rect().CenterPoint());
        // The marker is stored, not the green it stands for. The button resolves it to its own
        // automatic colour when it paints.
        EXPECT_EQ(button->GetColor(), kZYSPAutomaticColor);
        COLORREF recorded = 0;
        ASSERT_TRUE(CommandColorMap.Lookup(kTextColor, recorded));
        EXPECT_EQ(recorded, kZYSPAutomaticColor);
        EXPECT_TRUE(PumpUntil([popupWindow] { return !::IsWindow(popupWindow); }));

        CZYSPToolBar& bar = m_frame->m_wndToolBar;
        // StripeRect is given the button rectangle, images and orientation that the bar has, so
        // the pixel read below lies inside the painted stripe.
        const CRect stripe =
            button->StripeRect(button->Rect(), &CZYSPToolBar::GetSharedImages(ZYSPStripNormal), bar.IsHorizontal());
        ASSERT_FALSE(stripe.IsRectEmpty()) << stripe.left << "," << stripe.top << "," << stripe.right << ","
                                           << stripe.bottom << " in " << button->Rect().Width() << " x "
                                           << button->Rect().Height();
        auto canvas = Painted(bar);
        const CPoint middle = stripe.CenterPoint();
        EXPECT_EQ(canvas->Get(middle.x, middle.y), kAutomaticGreen);

        // A colour of its own shows instead.
        button->SetColor(kPureRed, FALSE);
        canvas = Painted(bar);
        EXPECT_EQ(canvas->Get(middle.x, middle.y), kPureRed);
    });
}

TEST_F(ColorBarTest, TwoToolbarsWithTheSameCommandStayInStep)
{
    Steps([&] {
        CTkAppChildFrame* child = NewDocument();
        ASSERT_NE(child, nullptr);
        CFixedPickButton* first = AddColorButton(m_frame->m_wndToolBar, *m_frame);
        CFixedPickButton* second = AddColorButton(child->m_wndToolBar, *child);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // A new button takes the command's colour.
        EXPECT_EQ(second->GetColor(), kZYSPAutomaticColor);

        CColorPopup* popup = Open(m_frame->m_wndToolBar, first);
        ASSERT_NE(popup, nullptr);
        CColorButton* red = PaletteCell(popup->GetColorBar(), kPureRed);
        ASSERT_NE(red, nullptr);
        Click(popup->GetColorBar(), red->Rect().CenterPoint());
        EXPECT_EQ(first->GetColor(), kPureRed);
        EXPECT_EQ(second->GetColor(), kPureRed);
        // The other bar paints the button with it.
        const CRect stripe = second->StripeRect(second->Rect(), &CZYSPToolBar::GetSharedImages(ZYSPStripNormal),
                                                child->m_wndToolBar.IsHorizontal());
        auto canvas = Painted(child->m_wndToolBar);
        EXPECT_EQ(canvas->Get(stripe.CenterPoint().x, stripe.CenterPoint().y), kPureRed);

        // A new button of the command starts with its colour.
        CZYSPColorMenuButton third(kTextColor, L"");
        // The constructor takes the colour recorded for the command; no bar is involved.
        EXPECT_EQ(third.GetColor(), kPureRed);
    });
}

TEST_F(ColorBarTest, CellsOfACommandWithoutHandlerAreDisabledAndRefuseClicks)
{
    Steps([&] {
        CFixedPickButton* button = AddColorButton(m_frame->m_wndToolBar, *m_frame);
        ASSERT_NE(button, nullptr);
        // No target that handles the command: the frame has no handler.
        button->SetMessageWnd(nullptr);
        CColorPopup* popup = Open(m_frame->m_wndToolBar, button);
        ASSERT_NE(popup, nullptr);
        CZYSPColorBar& grid = popup->GetColorBar();
        EXPECT_FALSE(grid.IsEnabled());
        CColorButton* red = PaletteCell(grid, kPureRed);
        ASSERT_NE(red, nullptr);
        EXPECT_NE(red->m_nStyle & TBBS_DISABLED, 0u);
        // The click is sent all the same: a disabled cell must leave the button at its automatic
        // colour.
        Click(grid, red->Rect().CenterPoint());
        EXPECT_EQ(button->GetColor(), kZYSPAutomaticColor);
        CString text;
        EXPECT_FALSE(red->GetTooltipText(text));
    });
}

TEST_F(ColorBarTest, TornOffGridIsAToolbarCopyOfThePopupsGrid)
{
    Steps([&] {
        CFixedPickButton* button = AddColorButton(m_frame->m_wndToolBar, *m_frame);
        ASSERT_NE(button, nullptr);
        button->EnableOtherButton(L"More Color...");
        button->SetColor(kPureRed, FALSE);
        CColorPopup* popup = Open(m_frame->m_wndToolBar, button);
        ASSERT_NE(popup, nullptr);
        // The caller owns the new bar. It is a separate grid, so it needs the popup's command,
        // colours and current colour carried over.
        std::unique_ptr<CZYSPToolBar> torn(popup->CreateTearOffBar(m_frame, 0xE901, L"Text Color"));
        ASSERT_NE(torn, nullptr);
        auto* grid = DYNAMIC_DOWNCAST(CZYSPColorBar, torn.get());
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->IsToolbar());
        EXPECT_EQ(grid->GetCommandID(), kTextColor);
        EXPECT_EQ(grid->GetColors(), popup->GetColorBar().GetColors());
        EXPECT_EQ(grid->GetColor(), kPureRed);
        CString title;
        grid->GetWindowText(title);
        EXPECT_STREQ(title, L"Text Color");
        ASSERT_NE(PaletteCell(*grid, kPureRed), nullptr);
        EXPECT_TRUE(PaletteCell(*grid, kPureRed)->m_bHighlight);
        torn->DestroyWindow();

        // A popup of another kind of button gives none.
        CZYSPToolbarMenuButton plain(kTextColor, nullptr, -1);
        popup->SetParentButton(&plain);
        EXPECT_EQ(popup->CreateTearOffBar(m_frame, 0xE902, L"None"), nullptr);
        // plain lives on the stack of the lambda, so the popup gets its real parent back before
        // that button goes away.
        popup->SetParentButton(button);
    });
}

TEST_F(ColorBarTest, PaletteDisplaysDrawTheCellsThroughNearestPaletteIndexes)
{
    const int savedBits = zyspGlobalData.screenBitsPerPixel;
    ZYSPColorList colors = {RGB(10, 20, 30), kPureRed};
    CZYSPColorBar grid(colors, kPureRed, nullptr, nullptr, nullptr, {}, 0, 0, 0, kZYSPAutomaticColor, 0);
    // The colour depth decides whether a palette is used: at 8 bits GetPalette gives one with an
    // entry per colour, at 24 it returns null and ZYSPPaletteColor gives the plain colour back,
    // even when handed the earlier palette.
    zyspGlobalData.screenBitsPerPixel = 8;
    CPalette* palette = grid.GetPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetEntryCount(), 2);
    // Red is the second colour in the list, so its palette index is 1.
    EXPECT_EQ(ZYSPPaletteColor(palette, kPureRed), PALETTEINDEX(1));
    zyspGlobalData.screenBitsPerPixel = 24;
    EXPECT_EQ(grid.GetPalette(), nullptr);
    EXPECT_EQ(ZYSPPaletteColor(palette, kPureRed), kPureRed);
    // The depth is global, so the screen's real value goes back for the tests that follow.
    zyspGlobalData.screenBitsPerPixel = savedBits;
}

// ---- The grid as a dialog control ----

TEST_F(ColorBarTest, ControlInADialogFitsItsCellsAndSendsItsCommand)
{
    CRecordingDialog host;
    ASSERT_TRUE(host.Create(IDD_TEST_SHEET_HOST, m_frame));
    CZYSPColorBar grid;
    const CRect place(10, 10, 190, 130);
    ASSERT_TRUE(grid.CreateControl(&host, place, kGridControl));
    CRect window;
    grid.GetWindowRect(&window);
    host.ScreenToClient(&window);
    EXPECT_EQ(window, place);
    CRect client;
    grid.GetClientRect(&client);
    const CSize cell = grid.GetCellSize();
    // A control has square cells, unlike the popup's 17 x 16.
    EXPECT_EQ(cell.cx, cell.cy);
    const CSize shape = grid.GetGridShape();
    ASSERT_EQ(shape.cx * shape.cy >= 20, true);
    CRect cells;
    for (int i = 0; i < grid.GetCount(); ++i) {
        const CRect rect = grid.GetButton(i)->Rect();
        // The right and bottom edges of a rectangle lie one past its last pixel, so they may equal
        // the client's edges; PtInRect covers the left and top.
        EXPECT_TRUE(client.PtInRect(rect.TopLeft()) && rect.right <= client.right && rect.bottom <= client.bottom)
            << i;
        // UnionRect passes over empty rectangles, so entries without area do not shift the
        // centring check below.
        cells.UnionRect(&cells, &rect);
    }
    // Fitted: two pixels more per cell would not fit.
    EXPECT_TRUE(shape.cx * (cell.cx + 2) + 8 > client.Width() || shape.cy * (cell.cy + 2) + 8 > client.Height());
    // Centred.
    EXPECT_LE(std::abs((cells.left - client.left) - (client.right - cells.right)), 1);

    // A click records the colour and sends the command to the dialog.
    CColorButton* red = PaletteCell(grid, kPureRed);
    ASSERT_NE(red, nullptr);
    host.m_commands.clear();
    Click(grid, red->Rect().CenterPoint());
    // Counts just the control's own id, because the dialog notes other commands as well. One click
    // must send it once.
    EXPECT_EQ(std::count(host.m_commands.begin(), host.m_commands.end(), kGridControl), 1);
    EXPECT_EQ(grid.GetColor(), kPureRed);
    COLORREF recorded = 0;
    // As a dialog control the grid uses its control id as the command id, so the colour is
    // recorded under kGridControl.
    ASSERT_TRUE(CommandColorMap.Lookup(kGridControl, recorded));
    EXPECT_EQ(recorded, kPureRed);
    EXPECT_TRUE(red->m_bHighlight);
    host.DestroyWindow();
}

// ---- Stored records ----

namespace {

Bytes StoredString(LPCWSTR text)
{
    return Stored([text](CArchive& ar) { ar << CString(text); });
}

// Calls Serialize directly, so the bytes hold the button's record without the class header that
// writing an object pointer would put before it.
Bytes StoredButton(CZYSPToolbarButton& button)
{
    return Stored([&button](CArchive& ar) { button.Serialize(ar); });
}

} // namespace

TEST_F(ColorBarTest, ColourMenuButtonAppendsItsGridSettingsToTheMenuButtonRecord)
{
    CZYSPColorMenuButton button(kTextColor, L"Text");
    ASSERT_EQ(button.GetColors().size(), 20u);
    button.EnableAutomaticButton(L"Auto", RGB(1, 2, 3));
    button.EnableOtherButton(L"More", FALSE);
    button.SetColumnsNumber(7);
    button.SetTearOffGrid(2, 3);

    CZYSPToolbarMenuButton plain;
    // Copies the menu-button part alone, so storing plain gives exactly the bytes that the colour
    // button's record starts with. What follows them is the grid's settings.
    plain.CopyFrom(button);
    const Bytes base = StoredButton(plain);
    const Bytes all = StoredButton(button);
    ASSERT_GT(all.size(), base.size());
    ASSERT_TRUE(std::equal(base.begin(), base.end(), all.begin()));

    Bytes expected = Int32(20);
    for (COLORREF color : button.GetColors())
        expected = Concat({expected, Int32(static_cast<LONG>(color))});
    // In order: columns, the tear-off grid's 2 and 3, the flags for the automatic, other and
    // document entries, their three labels, the automatic colour and the system-dialog flag. The
    // FALSE passed to EnableOtherButton shows up here as that final 1.
    expected = Concat({expected, Int32(7), Int32(2), Int32(3), Int32(1), Int32(1), Int32(0), StoredString(L"Auto"),
                       StoredString(L"More"), StoredString(L""), Int32(RGB(1, 2, 3)), Int32(1)});
    EXPECT_EQ(Bytes(all.begin() + static_cast<ptrdiff_t>(base.size()), all.end()), expected);

    CZYSPColorMenuButton loaded;
    Load(all, [&loaded](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetColors(), button.GetColors());
    EXPECT_EQ(loaded.GetColumnsNumber(), 7);
    EXPECT_TRUE(loaded.IsAutomaticButtonOn());
    EXPECT_TRUE(loaded.IsOtherButtonOn());
    EXPECT_FALSE(loaded.IsDocumentColorsOn());
    EXPECT_STREQ(loaded.GetAutomaticLabel(), L"Auto");
    EXPECT_STREQ(loaded.GetOtherLabel(), L"More");
    EXPECT_EQ(loaded.GetAutomaticColor(), RGB(1, 2, 3));
    EXPECT_TRUE(loaded.UsesSystemColorDialog());
    EXPECT_EQ(StoredButton(loaded), all);
}

TEST_F(ColorBarTest, TruncatedOrAbsurdColourRecordsRaiseTheArchiveErrorAndChangeNothing)
{
    CZYSPColorMenuButton button(kTextColor, L"Text");
    button.EnableOtherButton(L"More");
    const Bytes all = StoredButton(button);
    CZYSPToolbarMenuButton plain;
    plain.CopyFrom(button);
    // The colour count comes right after the menu-button part, so the size of that part is its
    // offset.
    const size_t countAt = StoredButton(plain).size();

    Bytes absurd = all;
    const Bytes huge = Int32(0x7FFFFFFF);
    std::copy(huge.begin(), huge.end(), absurd.begin() + static_cast<ptrdiff_t>(countAt));
    Bytes negative = all;
    const Bytes minus = Int32(-5);
    std::copy(minus.begin(), minus.end(), negative.begin() + static_cast<ptrdiff_t>(countAt));
    // countAt + 10 keeps the 4-byte count, one whole colour and 2 bytes of the next; end - 2 cuts
    // the last number in half. The two count cases keep the full length, so it is the value itself
    // that must be refused.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"truncated in the colours", Bytes(all.begin(), all.begin() + static_cast<ptrdiff_t>(countAt + 10))},
        {"truncated at the end", Bytes(all.begin(), all.end() - 2)},
        {"absurd count", absurd},
        {"negative count", negative},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CZYSPColorMenuButton target(kTextColor, L"Target");
        // The target starts with 9 columns, 20 default colours and no other entry, while the
        // record has the other entry on. Settings taken over before the error would show up in the
        // checks below.
        target.SetColumnsNumber(9);
        bool raised = false;
        try {
            Load(c.bytes, [&target](CArchive& ar) { target.Serialize(ar); });
        } catch (CArchiveException* e) {
            raised = true;
            e->Delete();
        }
        EXPECT_TRUE(raised);
        EXPECT_EQ(target.GetColumnsNumber(), 9);
        EXPECT_EQ(target.GetColors().size(), 20u);
        EXPECT_FALSE(target.IsOtherButtonOn());
    }
}

TEST_F(ColorBarTest, ColourBarRecordRoundTripsAndRejectsDamage)
{
    ZYSPColorList colors = {RGB(1, 1, 1), RGB(2, 2, 2), kPureRed};
    CZYSPColorBar grid(colors, kPureRed, L"Auto", L"Other", L"Document", {}, 2, 1, 3, RGB(9, 9, 9), kTextColor);
    const Bytes all = Stored([&grid](CArchive& ar) { grid.Serialize(ar); });

    CZYSPColorBar loaded;
    Load(all, [&loaded](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetColors(), colors);
    EXPECT_EQ(loaded.GetCommandID(), kTextColor);
    EXPECT_EQ(loaded.GetAutomaticColor(), RGB(9, 9, 9));
    EXPECT_FALSE(loaded.IsToolbar());
    // Rebuilt: automatic, three colours, separator, other and custom cells.
    EXPECT_EQ(loaded.GetCount(), 7);
    EXPECT_EQ(Stored([&loaded](CArchive& ar) { loaded.Serialize(ar); }), all);

    Bytes absurd = all;
    const Bytes huge = Int32(0x7FFFFFF0);
    // The record ends with the colour count and three colours of 4 bytes each, so the count stands
    // 16 bytes before the end.
    std::copy(huge.begin(), huge.end(), absurd.end() - 16);
    for (const Bytes& damaged : {Bytes(all.begin(), all.end() - 3), absurd}) {
        CZYSPColorBar target;
        bool raised = false;
        try {
            Load(damaged, [&target](CArchive& ar) { target.Serialize(ar); });
        } catch (CArchiveException* e) {
            raised = true;
            e->Delete();
        }
        EXPECT_TRUE(raised);
        // Three missing bytes spoil the last colour, and the two whole ones before it must not
        // remain in the grid either.
        EXPECT_TRUE(target.GetColors().empty());
    }
}
