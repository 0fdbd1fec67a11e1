// A drop-down toolbar button on a toolbar of a frame that records what the
// bars send, with a hidden, locked drop-down toolbar loaded from the test
// resources: a short click, the frame a held press opens and where, the
// chosen command, deactivation, the stored record and the menu item.

#include "BarTestSupport.h"
#include "CommandFrame.h"
#include "StoredBytes.h"
#include "ToolkitTestToolbars.h"

#include "toolkit/commandbars/ZYSPDropDownToolbarButton.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"

#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The visible bar and the hidden drop-down toolbar are children of the same frame, so they need
// different control ids.
constexpr UINT kBarId = 0xE801;
constexpr UINT kDropDownBarId = 0xE802;

// SetUp makes the frame and the hidden toolbar, AddButton the visible bar, and Hold opens the
// button's own frame by a held press. Mouse messages go straight to the windows, so the real
// pointer plays no part. A test that counts commands clears the frame's record just before the
// action it measures.
class DropDownButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A static setting that outlives a test, so it is reset before any window is created; the
        // pixel offsets checked below are those that apply with no manager set.
        CZYSPVisualManager::SetDefaultManager(nullptr);
        ASSERT_TRUE(CreateFrame(m_frame, 800, 300));
        m_frame.ShowWindow(SW_SHOWNOACTIVATE);
        // Without WS_VISIBLE this toolbar stays hidden: it supplies the buttons, while a held
        // press shows them on the bar of another window. The one-pixel rectangle is a placeholder.
        ASSERT_TRUE(m_dropDown.CreateEx(&m_frame, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP, CRect(1, 1, 1, 1),
                                        kDropDownBarId));
        ASSERT_TRUE(m_dropDown.LoadToolBar(IDR_TEST_TOOLBAR));
    }
    void TearDown() override
    {
        // The objects serve again when a case sets up anew.
        if (m_bar.m_hWnd)
            m_bar.DestroyWindow();
        // The buttons belong to the bar object and outlast its window. Left in place, they would
        // stand in front of those the next AddButton inserts when one test goes through several
        // set-ups.
        m_bar.RemoveAllButtons();
        if (m_dropDown.m_hWnd)
            m_dropDown.DestroyWindow();
        m_dropDown.RemoveAllButtons();
        // The frame goes after its child bars. googletest runs TearDown even when an ASSERT in
        // SetUp has failed, hence the handle checks before each DestroyWindow.
        if (m_frame.m_hWnd)
            m_frame.DestroyWindow();
    }

    // The drop-down button after one plain button on a bar along align.
    CZYSPDropDownToolbarButton* AddButton(DWORD align = CBRS_ALIGN_TOP)
    {
        // The orientation is fixed by the style given here, so a test that wants another one has
        // to build the bar again.
        if (!m_bar.CreateEx(&m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | align, CRect(1, 1, 1, 1), kBarId))
            return nullptr;
        m_bar.InsertButton(new CZYSPToolbarButton(ID_TEST_HELP, 0, nullptr, FALSE, TRUE));
        auto* button = new CZYSPDropDownToolbarButton(L"Tools", &m_dropDown);
        // A negative index means the bar refused the button, which is then still ours to delete.
        // After a successful insert the bar holds it, and the pointer returned below is borrowed:
        // it must not be deleted or used after TearDown.
        if (m_bar.InsertButton(button) < 0) {
            delete button;
            return nullptr;
        }
        // The first layout readies the buttons for measuring, and also gives the drop-down button
        // its command, which a button has not got before it is laid out.
        m_bar.AdjustButtonLayout();
        const CSize size = m_bar.CalcFixedLayout(FALSE, align == CBRS_ALIGN_TOP);
        m_bar.SetWindowPos(nullptr, 20, 20, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        // Laid out again now that the window has its real size, because the tests aim and measure
        // by the button's rectangle.
        m_bar.AdjustButtonLayout();
        PumpPending();
        return button;
    }

    void Send(CWnd& bar, UINT message, CPoint point, WPARAM keys = 0)
    {
        // SendMessage returns after the handler has run, so its direct effects can be checked at
        // once, while anything it posts waits for a pump. Coordinates are packed into 16-bit
        // halves: -5 travels as 0xFFFB.
        bar.SendMessage(message, keys, MAKELPARAM(point.x, point.y));
    }

    // Holds the mouse button down on the button until its frame opens.
    CZYSPDropDownFrame* Hold(CZYSPDropDownToolbarButton& button)
    {
        const CPoint center = button.Rect().CenterPoint();
        Send(m_bar, WM_MOUSEMOVE, center);
        // The press starts the hold timer. No release is sent here, so the caller has to end the
        // hold, either by releasing over the opened frame's bar or by deactivating it.
        Send(m_bar, WM_LBUTTONDOWN, center, MK_LBUTTON);
        // WM_TIMER arrives only through the message loop, so the frame cannot open without
        // pumping. A null result means that it did not open.
        if (!PumpUntil([&] { return button.GetDropDownFrame() != nullptr; }))
            return nullptr;
        PumpPending();
        return button.GetDropDownFrame();
    }

    CRect ScreenRectOf(const CZYSPDropDownToolbarButton& button)
    {
        // The button's rectangle is in the bar's client coordinates, while the opened frame is
        // measured on the screen.
        CRect rect = button.Rect();
        m_bar.ClientToScreen(&rect);
        return rect;
    }

    // Members are destroyed in reverse order, so the frame object outlives the two bars created as
    // its children.
    CCommandFrame m_frame;
    CZYSPToolBar m_bar;
    CZYSPDropDownToolBar m_dropDown;
};

} // namespace

TEST_F(DropDownButtonTest, AClickWithinTheDelaySendsTheCurrentCommandAndOpensNothing)
{
    CZYSPDropDownToolbarButton* button = AddButton();
    ASSERT_TRUE(button);
    EXPECT_TRUE(m_dropDown.IsLocked());
    EXPECT_FALSE(m_dropDown.IsWindowVisible());
    EXPECT_EQ(button->m_nID, static_cast<UINT>(ID_TEST_NEW)) << "the drop-down toolbar's first command";
    EXPECT_EQ(button->GetCurrentImage(), 0);
    m_frame.Clear();

    const CPoint center = button->Rect().CenterPoint();
    Send(m_bar, WM_MOUSEMOVE, center);
    Send(m_bar, WM_LBUTTONDOWN, center, MK_LBUTTON);
    // Nothing is pumped between press and release, so the timer message cannot be dispatched in
    // between, however slow the machine is.
    EXPECT_TRUE(button->IsHoldTimerRunning());
    Send(m_bar, WM_LBUTTONUP, center);

    // Checked before any pump: a short click sends its command, unlike a choice from the opened
    // frame, which is posted.
    EXPECT_EQ(m_frame.CommandCount(ID_TEST_NEW), 1);
    EXPECT_FALSE(button->IsHoldTimerRunning());
    // Gives an opening that was merely posted the chance to happen before the test concludes that
    // there is none.
    PumpPending();
    EXPECT_EQ(button->GetDropDownFrame(), nullptr);
    EXPECT_EQ(button->m_nStyle & TBBS_PRESSED, 0u);
}

TEST_F(DropDownButtonTest, HoldingOpensTheFrameBelowAHorizontalBarRightOfAVerticalOneAndAboveNearTheBottom)
{
    struct Case {
        const char* name;
        DWORD align;
        bool nearBottom;
    };
    const Case cases[] = {
        {"horizontal", CBRS_ALIGN_TOP, false},
        {"vertical", CBRS_ALIGN_LEFT, false},
        {"horizontal at the bottom", CBRS_ALIGN_TOP, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // googletest has already called SetUp once, so the first turn throws that set-up away.
        // Every case then starts from new windows and empty bars.
        TearDown();
        SetUp();
        // Leaves too little room below the button for a column of 15 items. With a full-screen
        // height of 1040 the frame's top goes to 920.
        if (c.nearBottom)
            m_frame.SetWindowPos(nullptr, 0, ::GetSystemMetrics(SM_CYFULLSCREEN) - 120, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CZYSPDropDownToolbarButton* button = AddButton(c.align);
        ASSERT_TRUE(button);
        m_frame.Clear();

        CZYSPDropDownFrame* frame = Hold(*button);
        ASSERT_TRUE(frame);
        const CRect at = ScreenRectOf(*button);
        CRect placed;
        frame->GetWindowRect(&placed);
        if (c.nearBottom) {
            // Above the bar there is a gap of 4 pixels: a button whose top is at 900 gives a frame
            // whose bottom is at 896.
            EXPECT_EQ(placed.bottom, at.top - 4);
            EXPECT_EQ(placed.left, at.left - 1);
        } else if (c.align == CBRS_ALIGN_TOP) {
            // A button with its left at 200 and its bottom at 150 opens the frame at (199, 150).
            EXPECT_EQ(placed.TopLeft(), CPoint(at.left - 1, at.bottom));
        } else {
            // A button with its right at 43 and its top at 60 opens the frame at (44, 60).
            EXPECT_EQ(placed.TopLeft(), CPoint(at.right + 1, at.top));
        }
        EXPECT_TRUE(frame->IsWindowVisible());
        // CS_SAVEBITS lets the system keep the pixels beneath the window and put them back when it
        // closes.
        EXPECT_NE(::GetClassLongW(frame->m_hWnd, GCL_STYLE) & CS_SAVEBITS, 0u);
        // The frame's bar shows the drop-down toolbar's own buttons, across
        // the button's bar.
        CZYSPDropDownToolBar& shown = frame->GetBar();
        ASSERT_EQ(shown.GetCount(), m_dropDown.GetCount());
        // Pointers are compared, not commands: both toolbars hold the same button objects. Closing
        // the frame must therefore leave them alive and in the hidden toolbar, which the count at
        // the end of the case checks.
        EXPECT_EQ(shown.GetButton(0), m_dropDown.GetButton(0));
        CRect bar;
        shown.GetWindowRect(&bar);
        EXPECT_EQ(placed.Width(), bar.Width() + 4);
        if (c.align == CBRS_ALIGN_TOP)
            EXPECT_GT(bar.Height(), bar.Width()) << "a column under a horizontal bar";
        else
            EXPECT_GT(bar.Width(), bar.Height()) << "a row beside a vertical bar";

        // Released outside the frame's bar: it closes and nothing runs.
        CPoint outside(-5, -5);
        Send(shown, WM_LBUTTONUP, outside);
        // From here on the frame may be destroyed, and the bar inside it with it, so neither
        // reference is used again.
        ASSERT_TRUE(PumpUntil([&] { return button->GetDropDownFrame() == nullptr; }));
        PumpPending();
        EXPECT_EQ(m_frame.Recorded(WM_COMMAND).size(), 0u);
        EXPECT_EQ(button->m_nStyle & TBBS_PRESSED, 0u);
        EXPECT_EQ(m_dropDown.GetCount(), 15) << "the drop-down toolbar keeps its buttons";
    }
}

TEST_F(DropDownButtonTest, AChosenCommandIsPostedAndBecomesTheButtonsCommandAndImage)
{
    CZYSPDropDownToolbarButton* button = AddButton();
    ASSERT_TRUE(button);
    CZYSPDropDownFrame* frame = Hold(*button);
    ASSERT_TRUE(frame);
    CZYSPDropDownToolBar& shown = frame->GetBar();
    // ID_TEST_CUT: the fifth item, the fourth image.
    const int index = shown.CommandToIndex(ID_TEST_CUT);
    // Item and image numbers differ because a separator takes up an item but has no image: item 4
    // carries image 3.
    ASSERT_EQ(index, 4);
    CRect item;
    shown.GetItemRect(index, &item);
    m_frame.Clear();

    // No button flag is passed, yet the item under the pointer becomes pressed; moving is enough.
    Send(shown, WM_MOUSEMOVE, item.CenterPoint());
    EXPECT_NE(shown.GetButton(index)->m_nStyle & TBBS_PRESSED, 0u) << "pressed like a menu item";
    // The items form a column, so one item height further down is the neighbour, and the first
    // item has to let go of its pressed look.
    Send(shown, WM_MOUSEMOVE, item.CenterPoint() + CSize(0, item.Height()));
    EXPECT_EQ(shown.GetButton(index)->m_nStyle & TBBS_PRESSED, 0u);
    Send(shown, WM_MOUSEMOVE, item.CenterPoint());
    Send(shown, WM_LBUTTONUP, item.CenterPoint());

    // The release has already detached the frame, so its bar must not be touched after this line.
    EXPECT_EQ(button->GetDropDownFrame(), nullptr);
    EXPECT_EQ(m_frame.CommandCount(ID_TEST_CUT), 0) << "posted, not sent";
    ASSERT_TRUE(PumpUntil([&] { return m_frame.CommandCount(ID_TEST_CUT) == 1; }));
    PumpPending();
    EXPECT_EQ(m_frame.Recorded(WM_COMMAND).size(), 1u);
    EXPECT_EQ(button->m_nID, static_cast<UINT>(ID_TEST_CUT));
    EXPECT_EQ(button->GetCurrentImage(), 3);
    // The pressed flag sits on a button shared with the hidden toolbar. Left set, it would show
    // again at the next opening.
    EXPECT_EQ(m_dropDown.GetButton(index)->m_nStyle & TBBS_PRESSED, 0u);

    // A short click now runs the chosen command.
    const CPoint center = button->Rect().CenterPoint();
    Send(m_bar, WM_LBUTTONDOWN, center, MK_LBUTTON);
    Send(m_bar, WM_LBUTTONUP, center);
    // Two in all: the posted choice and this click. The record is not cleared between them, and no
    // pump is needed because the click sends.
    EXPECT_EQ(m_frame.CommandCount(ID_TEST_CUT), 2);
}

TEST_F(DropDownButtonTest, DeactivatingTheApplicationClosesTheFrame)
{
    CZYSPDropDownToolbarButton* button = AddButton();
    ASSERT_TRUE(button);
    CZYSPDropDownFrame* frame = Hold(*button);
    ASSERT_TRUE(frame);
    // The handle is kept because the frame object may be gone once its window closes, while
    // IsWindow can still be asked about a handle.
    const HWND window = frame->m_hWnd;
    frame->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
    PumpPending();
    EXPECT_TRUE(::IsWindow(window)) << "activation keeps it";
    frame->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(window); }));
    EXPECT_EQ(button->GetDropDownFrame(), nullptr);
    EXPECT_EQ(m_frame.Recorded(WM_COMMAND).size(), 0u);
}

TEST_F(DropDownButtonTest, TheRecordNamesTheToolbarByItsResourceAndACopyStartsAtItsFirstCommand)
{
    CZYSPDropDownToolbarButton* button = AddButton();
    ASSERT_TRUE(button);
    button->SetDefaultCommand(ID_TEST_PASTE);
    EXPECT_EQ(button->GetCurrentImage(), 5);

    // The button's common fields come first, then the toolbar's resource id, its name and the
    // image index. A string is written as FF FE FF, a length byte and UTF-16 characters, so Tools
    // has length 5 and ten bytes of text.
    const Bytes expected = Concat({
        Int32(ID_TEST_PASTE), Int32(static_cast<LONG>(button->m_nStyle)), Int32(-1), {0xFF, 0xFE, 0xFF, 0x00},
        Int32(0), Int32(0), Int32(0), Int32(button->m_bImage),
        Int32(IDR_TEST_TOOLBAR), {0xFF, 0xFE, 0xFF, 0x05, 'T', 0, 'o', 0, 'o', 0, 'l', 0, 's', 0}, Int32(5),
    });
    EXPECT_EQ(Stored([&](CArchive& ar) { button->Serialize(ar); }), expected);

    CZYSPDropDownToolbarButton loaded;
    Load(expected, [&](CArchive& ar) { loaded.Serialize(ar); });
    // The record holds just an id, so loading has to find the live toolbar that was loaded from
    // that resource.
    EXPECT_EQ(loaded.GetDropDownToolBar(), &m_dropDown);
    EXPECT_EQ(loaded.m_nID, static_cast<UINT>(ID_TEST_PASTE));
    EXPECT_EQ(loaded.GetCurrentImage(), 5);
    EXPECT_STREQ(loaded.GetName(), L"Tools");

    // A toolbar that is not there: no toolbar, the first image.
    Bytes missing = expected;
    const Bytes otherId = Int32(IDR_TEST_TOOLBAR_GAINED);
    // The id starts at byte 32: three numbers make 12, the empty string's four bytes 16, and four
    // more numbers 32. Its four bytes are overwritten in place, and the rest of the record stays
    // valid.
    std::copy(otherId.begin(), otherId.end(), missing.begin() + 32);
    CZYSPDropDownToolbarButton orphan;
    Load(missing, [&](CArchive& ar) { orphan.Serialize(ar); });
    EXPECT_EQ(orphan.GetDropDownToolBar(), nullptr);
    EXPECT_EQ(orphan.GetCurrentImage(), 0);

    // The customise sheet's copy has no command until it is laid out.
    auto* copy = new CZYSPDropDownToolbarButton;
    copy->CopyFrom(*button);
    EXPECT_EQ(copy->m_nID, 0u);
    // The bar takes the copy over, so the test does not delete it.
    ASSERT_GE(m_bar.InsertButton(copy), 0);
    m_bar.AdjustButtonLayout();
    // The copy gets the toolbar's first command, not the paste command that its source had at the
    // time.
    EXPECT_EQ(copy->m_nID, static_cast<UINT>(ID_TEST_NEW));
    EXPECT_EQ(copy->GetCurrentImage(), 0);
}

TEST_F(DropDownButtonTest, InAPopupMenuItIsAnItemWithTheToolbarsCommandsAsItsSubMenu)
{
    CZYSPDropDownToolbarButton* button = AddButton();
    ASSERT_TRUE(button);
    CZYSPToolbarMenuButton item;
    ASSERT_TRUE(button->ExportToMenuButton(item));
    // The item opens a submenu and runs nothing itself, so it has no command id.
    EXPECT_EQ(item.m_nID, 0u);
    EXPECT_STREQ(item.m_strText, L"Tools");
    EXPECT_FALSE(item.m_bImage);
    const CObList& commands = item.GetCommands();
    ASSERT_EQ(commands.GetCount(), m_dropDown.GetCount());
    // The list is walked in step with the toolbar's indexes, separators included; GetNext returns
    // the current entry and moves the position on. The equal counts asserted above keep the
    // position valid to the end.
    POSITION pos = commands.GetHeadPosition();
    for (int i = 0; i < m_dropDown.GetCount(); ++i) {
        const auto* sub = static_cast<const CZYSPToolbarButton*>(commands.GetNext(pos));
        SCOPED_TRACE(i);
        EXPECT_EQ(sub->m_nID, m_dropDown.GetItemID(i));
        EXPECT_EQ(sub->IsSeparator(), m_dropDown.GetButton(i)->IsSeparator());
    }

    CZYSPDropDownToolbarButton without(L"None", nullptr);
    CZYSPToolbarMenuButton other;
    // With no toolbar there is nothing to make a submenu from, so the export is refused.
    EXPECT_FALSE(without.ExportToMenuButton(other));
}
