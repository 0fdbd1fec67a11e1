// The chevron at the end of a docked toolbar and the expand button of short
// menus: which buttons the chevron takes, where it goes, what its popup
// lists, and the expand button's size and tooltip.

#include "BarTestSupport.h"
#include "ToolkitTestToolbars.h"

#include "toolkit/commandbars/ZYSPCustomizeButton.h"
#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/commandbars/ZYSPPopupMenuLink.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/customize/ZYSPKeyHelper.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr UINT kBarId = 0xE814;
constexpr UINT kFirst = 41300;
constexpr int kCustomize = 41399;

// A toolbar that may be told it floats.
class CChevronToolBar : public CZYSPToolBar {
public:
    // Read by the IsFloating override, so a test can switch it without a floating frame; the
    // layout sees the change when it next runs.
    BOOL m_floating = FALSE;
    BOOL IsFloating() const override { return m_floating; }
};

CZYSPToolbarButton* Separator()
{
    auto* separator = new CZYSPToolbarButton;
    separator->m_nStyle = TBBS_SEPARATOR;
    return separator;
}

// Builds a docked, horizontal bar with six buttons, ids kFirst to kFirst + 5, and no chevron; a
// test adds one with EnableCustomizeButton. LayOut sets a width, HiddenIds then reads what the
// chevron took, and PopupIds reads what its popup lists. Heap buttons that the bar does not take
// go to m_loose through Loose.
class ChevronTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The visual manager, icon size and button sizes are static state of the toolkit, so they
        // are set before the bar exists; a size left by an earlier test would shift the positions
        // checked below.
        CZYSPVisualManager::SetDefaultManager(nullptr);
        // The widths below are of the default 23 x 22 buttons.
        CZYSPToolBar::SetLargeIcons(FALSE);
        CZYSPToolBar::SetToolbarSizes(CSize(23, 22), CSize(16, 15));
        ZYSPInstallPopupMenus();
        ASSERT_TRUE(CreateFrame(m_frame, 800, 200));
        ASSERT_TRUE(m_bar.CreateEx(&m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(1, 1, 1, 1),
                                   kBarId));
        // InsertButton returns the new index, or a negative value on failure. The buttons belong
        // to the bar once inserted.
        for (UINT i = 0; i < 6; ++i)
            ASSERT_GE(m_bar.InsertButton(new CZYSPToolbarButton(kFirst + i, static_cast<int>(i))), 0);
    }
    void TearDown() override
    {
        for (CZYSPToolbarButton* button : m_loose)
            delete button;
        // The window checks let TearDown run after a SetUp that stopped at a failed ASSERT. The
        // bar goes before the frame that is its parent.
        if (m_bar.m_hWnd)
            m_bar.DestroyWindow();
        if (m_frame.m_hWnd)
            m_frame.DestroyWindow();
    }
    // Lays the buttons out in a client area width wide.
    void LayOut(int width)
    {
        CRect window;
        m_bar.GetWindowRect(&window);
        CRect client;
        m_bar.GetClientRect(&client);
        // The difference between window and client width is the bar's non-client part. With
        // borders of 2 pixels in total, LayOut(100) makes a window 102 wide so that the client
        // area is 100. The qualified call goes to CWnd's own SetWindowPos, without virtual
        // dispatch to a toolbar override.
        m_bar.CWnd::SetWindowPos(nullptr, 0, 0, width + window.Width() - client.Width(), window.Height(),
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Places the buttons and decides which are hidden, so the rectangles and the chevron's
        // list are up to date when LayOut returns.
        m_bar.AdjustLocations();
    }
    std::vector<UINT> HiddenIds() const
    {
        std::vector<UINT> ids;
        const CPtrList& hidden = m_bar.GetChevron()->GetHiddenButtons();
        // The list holds untyped pointers, hence the cast. GetNext returns the current entry and
        // moves pos on; pos is null after the last one.
        for (POSITION pos = hidden.GetHeadPosition(); pos;)
            ids.push_back(static_cast<CZYSPToolbarButton*>(hidden.GetNext(pos))->m_nID);
        return ids;
    }
    CZYSPToolbarButton* Loose(CZYSPToolbarButton* button)
    {
        m_loose.push_back(button);
        return button;
    }
    // The items the chevron's popup would list: command ids, 0 for a separator.
    std::vector<UINT> PopupIds(std::vector<CZYSPToolbarButton*>* items = nullptr)
    {
        // The caller owns the new popup, which is destroyed when this function returns. No popup
        // and a popup without items both give an empty vector.
        std::unique_ptr<CZYSPPopupMenu> popup(m_bar.GetChevron()->CreatePopupMenu());
        std::vector<UINT> ids;
        if (!popup)
            return ids;
        CZYSPPopupMenuBar* bar = ZYSPPopupMenus().menuBar(popup.get());
        for (int i = 0; i < bar->GetCount(); ++i) {
            ids.push_back(bar->GetItemID(i));
            if (items) {
                // The popup's buttons go away with it, so the caller gets copies that stay valid
                // until TearDown.
                auto* copy = new CZYSPToolbarMenuButton;
                copy->CopyFrom(*bar->GetButton(i));
                items->push_back(Loose(copy));
            }
        }
        return ids;
    }

    CKeptFrame m_frame;
    CChevronToolBar m_bar;
    std::vector<CZYSPToolbarButton*> m_loose;   // owned
};

} // namespace

TEST_F(ChevronTest, DockedBarHidesWhatPassesTheChevronAndPlacesItAtTheEnd)
{
    ASSERT_TRUE(m_bar.EnableCustomizeButton(TRUE));
    ASSERT_NE(m_bar.GetChevron(), nullptr);
    EXPECT_EQ(m_bar.GetCount(), 7);
    EXPECT_FALSE(m_bar.GetChevron()->CanBeStored());
    EXPECT_FALSE(m_bar.GetChevron()->IsEditable());

    // Buttons of 23 from x = 1; the chevron is 9 + 4 + 5 wide.
    LayOut(100);
    // The chevron starts at 100 - 1 - 18 = 81. The third button ends at 1 + 3 * 23 = 70 and stays;
    // the fourth would end at 93, so it and those after it go to the chevron.
    EXPECT_EQ(HiddenIds(), (std::vector<UINT>{kFirst + 3, kFirst + 4, kFirst + 5}));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_bar.GetButton(i)->m_bHidden != FALSE, i >= 3) << i;
    CRect client;
    m_bar.GetClientRect(&client);
    EXPECT_EQ(m_bar.GetChevron()->Rect(), CRect(100 - 1 - 18, client.top, 99, client.bottom));
    EXPECT_FALSE(m_bar.GetChevron()->m_bHidden);
    // A new button goes before the chevron.
    EXPECT_EQ(m_bar.InsertButton(new CZYSPToolbarButton(kFirst + 6, 6)), 6);
    EXPECT_EQ(m_bar.GetButton(7), m_bar.GetChevron());

    // In customisation a press on the chevron selects nothing.
    LayOut(100);
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    const CPoint chevron = m_bar.GetChevron()->Rect().CenterPoint();
    m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(chevron.x, chevron.y));
    m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(chevron.x, chevron.y));
    EXPECT_EQ(m_bar.GetSelectedIndex(), -1);
    // A press on an ordinary button is the counter-check: without it, the -1 above could also mean
    // that the messages select nothing at all.
    const CPoint first = m_bar.GetButton(0)->Rect().CenterPoint();
    m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(first.x, first.y));
    EXPECT_EQ(m_bar.GetSelectedIndex(), 0) << "an ordinary button is selected";
    // Customisation is a static mode shared by toolbars, so it is switched off again before the
    // next test.
    CZYSPToolBar::SetCustomizeMode(FALSE);
}

TEST_F(ChevronTest, LastButtonNeedsNoRoomForAnIdleChevron)
{
    ASSERT_TRUE(m_bar.EnableCustomizeButton(TRUE));
    // The six buttons end at 139: with the chevron's room they would not fit.
    LayOut(140);
    EXPECT_TRUE(HiddenIds().empty());
    EXPECT_TRUE(m_bar.GetChevron()->m_bHidden);
    EXPECT_TRUE(m_bar.GetChevron()->Rect().IsRectEmpty());
    // One pixel less: the last button goes, and the chevron's room is kept
    // from then on (the fifth button ends at 116, the chevron starts at 119).
    LayOut(138);
    EXPECT_EQ(HiddenIds(), (std::vector<UINT>{kFirst + 5}));
    EXPECT_EQ(m_bar.GetChevron()->Rect().left, 138 - 1 - 18);
    // The chevron starts at 91. The fourth button would end at 93 and no longer fits; the third
    // ends at 70.
    LayOut(110);
    EXPECT_EQ(HiddenIds(), (std::vector<UINT>{kFirst + 3, kFirst + 4, kFirst + 5}));
}

TEST_F(ChevronTest, ChevronWithACustomiseCommandStaysWithNothingHidden)
{
    ASSERT_TRUE(m_bar.EnableCustomizeButton(TRUE, kCustomize, L"Customize..."));
    LayOut(400);
    EXPECT_TRUE(HiddenIds().empty());
    EXPECT_FALSE(m_bar.GetChevron()->m_bHidden);
    EXPECT_EQ(m_bar.GetChevron()->Rect().right, 399);
    // With no hidden buttons above it, the customise item gets no separator.
    EXPECT_EQ(PopupIds(), (std::vector<UINT>{static_cast<UINT>(kCustomize)}));

    // Taken away again, the bar keeps its six buttons.
    ASSERT_TRUE(m_bar.EnableCustomizeButton(FALSE));
    EXPECT_EQ(m_bar.GetChevron(), nullptr);
    EXPECT_EQ(m_bar.GetCount(), 6);
    // There is no chevron left to remove, so a second call reports FALSE.
    EXPECT_FALSE(m_bar.EnableCustomizeButton(FALSE));
}

TEST_F(ChevronTest, FloatingBarHasNoChevron)
{
    ASSERT_TRUE(m_bar.EnableCustomizeButton(TRUE, kCustomize, L"Customize..."));
    m_bar.m_floating = TRUE;
    // Docked, a width of 60 would put the chevron at 41 and leave just the first button, which
    // ends at 24. Floating, nothing is hidden even though the chevron has a command.
    LayOut(60);
    CClientDC dc(&m_bar);
    EXPECT_EQ(m_bar.GetChevron()->OnCalculateSize(&dc, CSize(23, 22), TRUE), CSize(0, 0));
    EXPECT_TRUE(HiddenIds().empty());
    EXPECT_TRUE(m_bar.GetChevron()->m_bHidden);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(m_bar.GetButton(i)->m_bHidden) << i;
}

TEST_F(ChevronTest, CollapsedChevronTakesNoRoomInTheBarSize)
{
    ASSERT_TRUE(m_bar.EnableCustomizeButton(TRUE));
    // The sizes are compared with each other: an idle chevron adds nothing over a bar without one,
    // and one with a command adds its 18 pixels.
    const CSize withIdle = m_bar.CalcSize(LM_HORZ | LM_HORZDOCK, -1);
    EXPECT_TRUE(m_bar.GetChevron()->IsCollapsed());
    m_bar.EnableCustomizeButton(FALSE);
    EXPECT_EQ(m_bar.CalcSize(LM_HORZ | LM_HORZDOCK, -1), withIdle);
    m_bar.EnableCustomizeButton(TRUE, kCustomize, L"Customize...");
    const CSize withCommand = m_bar.CalcSize(LM_HORZ | LM_HORZDOCK, -1);
    EXPECT_FALSE(m_bar.GetChevron()->IsCollapsed());
    EXPECT_EQ(withCommand.cx, withIdle.cx + 18);
}

TEST_F(ChevronTest, PopupListsHiddenButtonsWithSeparatorsOnlyBetweenItems)
{
    ASSERT_TRUE(m_bar.EnableCustomizeButton(TRUE));
    const UINT a = kFirst + 10;
    const UINT b = kFirst + 11;
    struct Case {
        const char* what;
        std::vector<UINT> hidden;   // 0: a separator
        std::vector<UINT> listed;
    };
    const Case cases[] = {
        {"two separators between", {a, 0, 0, b}, {a, 0, b}},
        {"leading and trailing", {0, a, 0, b, 0}, {a, 0, b}},
        {"separators only", {0, 0}, {}},
        {"no separator", {a, b}, {a, b}},
    };
    for (const Case& c : cases) {
        CPtrList& hidden = m_bar.GetChevron()->GetHiddenButtons();
        // Fills the list directly instead of laying the bar out. RemoveAll drops the pointers; the
        // buttons stay with m_loose.
        hidden.RemoveAll();
        for (UINT id : c.hidden)
            hidden.AddTail(Loose(id ? new CZYSPToolbarButton(id, 2) : Separator()));
        // A separator is listed once items stand on both sides of it: {0, a, 0, b, 0} gives {a, 0,
        // b}, and two in a row count as one.
        EXPECT_EQ(PopupIds(), c.listed) << c.what;
    }
}

TEST_F(ChevronTest, PopupItemsCarryImagesAndTextsAndTheCustomiseItemLast)
{
    ASSERT_TRUE(m_bar.EnableCustomizeButton(TRUE, kCustomize, L"Customize..."));
    CPtrList& hidden = m_bar.GetChevron()->GetHiddenButtons();
    hidden.AddTail(Loose(new CZYSPToolbarButton(ID_TEST_OPEN, 3)));
    hidden.AddTail(Loose(new CZYSPToolbarButton(kFirst + 20, 4, L"&Own")));

    std::vector<CZYSPToolbarButton*> items;
    EXPECT_EQ(PopupIds(&items), (std::vector<UINT>{ID_TEST_OPEN, kFirst + 20, 0, static_cast<UINT>(kCustomize)}));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->m_strText, L"Open");   // the command string's second part
    EXPECT_EQ(items[0]->GetImage(), 3);
    EXPECT_EQ(items[1]->m_strText, L"&Own");
    EXPECT_TRUE(items[1]->m_bText);
    EXPECT_EQ(items[3]->m_strText, L"Customize...");
    EXPECT_FALSE(items[3]->m_bImage);
}

TEST_F(ChevronTest, LockedBarListsHiddenButtonsWithoutImages)
{
    ASSERT_TRUE(m_bar.EnableCustomizeButton(TRUE));
    m_bar.SetLocked(TRUE);
    m_bar.GetChevron()->GetHiddenButtons().AddTail(Loose(new CZYSPToolbarButton(kFirst + 30, 5)));
    std::vector<CZYSPToolbarButton*> items;
    ASSERT_EQ(PopupIds(&items), (std::vector<UINT>{kFirst + 30}));
    // The button has image 5, but its menu item gets none while the bar is locked.
    EXPECT_EQ(items[0]->GetImage(), -1);
    EXPECT_FALSE(items[0]->m_bImage);
    m_bar.SetLocked(FALSE);
}

TEST_F(ChevronTest, ChevronCopyKeepsItsCommandAndLabel)
{
    CCustomizeButton chevron(kCustomize, L"Customize...");
    chevron.SetCollapsed(TRUE);
    CCustomizeButton copy;
    copy.CopyFrom(chevron);
    EXPECT_EQ(copy.GetCustomizeCommand(), kCustomize);
    EXPECT_EQ(copy.GetCustomizeLabel(), L"Customize...");
    EXPECT_TRUE(copy.IsCollapsed());
    CClientDC dc(&m_bar);
    EXPECT_EQ(copy.OnCalculateSize(&dc, CSize(23, 22), TRUE), CSize(0, 0));
    // Taking a parent window clears the collapsed state that CopyFrom had carried over, so the
    // size goes from zero to the real one.
    copy.OnChangeParentWnd(&m_bar);
    EXPECT_FALSE(copy.IsCollapsed());
    EXPECT_EQ(copy.OnCalculateSize(&dc, CSize(23, 22), TRUE), CSize(18, 22));
    // The 18 pixels run along the bar: the width when horizontal, the height when vertical. The
    // other dimension comes from the default button size.
    EXPECT_EQ(copy.OnCalculateSize(&dc, CSize(23, 22), FALSE), CSize(23, 18));
    EXPECT_EQ(copy.m_strText, L"More Buttons");
}

TEST(ExpandButton, SizeAndTooltip)
{
    CZYSPShowAllButton expand;
    EXPECT_EQ(expand.OnCalculateSize(nullptr, CSize(23, 22), TRUE), CSize(50, 15));
    TOOLINFOW info = {};
    // A value other than 0, so that the check further down proves the hit test sets uId.
    info.uId = 7;
    ASSERT_TRUE(expand.OnToolHitTest(nullptr, &info));
    ASSERT_NE(info.lpszText, nullptr);
    // The key names are the keyboard layout's.
    ACCEL ctrlDown = {FVIRTKEY | FCONTROL, VK_DOWN, 0};
    CString keys;
    CZYSPKeyHelper(&ctrlDown).Format(keys);
    EXPECT_NE(keys.Find(L"Down"), -1);
    EXPECT_EQ(CString(info.lpszText), L"Expand (" + keys + L")");
    EXPECT_EQ(info.uId, 0u);
    // The hit test allocates the text and leaves it to the caller to free.
    free(info.lpszText);
    // Only a popup menu bar is expanded.
    CWnd plain;
    EXPECT_FALSE(expand.OnClick(&plain, FALSE));
}
