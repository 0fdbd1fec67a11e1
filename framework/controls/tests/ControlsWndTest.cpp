// Controls windows made from the test program's dialog templates inside a
// frame: styles that replace the template's caption and client edge, the
// child id, placement, visibility, initial combo contents, and failures that
// leave no window behind.

#include "framework/controls/ControlsWnd.h"
#include "framework/tests/TestResource.h"
#include "classlib/tests/SentMessageCounter.h"
#include "classlib/tests/WindowWaiting.h"

#include "classlib/Controls.h"

#include <gtest/gtest.h>

namespace {

// Every test creates a pane from a dialog template inside a fresh visible frame, then asks Windows
// about the result: styles, client size, parent, id and contents. The pane object owns its window,
// unlike a wrapper that merely covers one, so leaving scope destroys it and the same child id can
// be used again. The last test counts position messages to tell a move from a call that changes
// nothing.
const UINT kChildId = 176;
// Given by its edges in the frame's client coordinates: 240 wide and 150 high.
const RECT kPlace{10, 20, 250, 170};

class ControlsWndFixture : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on the frame
    // being there.
    void SetUp() override { ASSERT_TRUE(CreateTopLevel(frame, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300)); }

    CWnd frame;
};

TEST_F(ControlsWndFixture, CaptionAndClientEdgeFollowTheGivenStyles)
{
    // The given styles have the last word in both directions: they take away what one template has
    // and add what the other lacks.
    struct {
        const char* name;
        UINT templateId;
        DWORD style, exStyle;
        bool caption, edge;
    } const cases[] = {
        {"template's removed", IDD_TEST_CONTROLS_PANE, WS_CHILD | WS_VISIBLE, 0, false, false},
        {"template's kept", IDD_TEST_CONTROLS_PANE, WS_CHILD | WS_CAPTION, WS_EX_CLIENTEDGE, true, true},
        {"caption only", IDD_TEST_CONTROLS_PANE, WS_CHILD | WS_CAPTION, 0, true, false},
        {"added to a plain one", IDD_TEST_CONTROLS_PLAIN, WS_CHILD | WS_CAPTION, WS_EX_CLIENTEDGE, true, true},
        {"edge only", IDD_TEST_CONTROLS_PLAIN, WS_CHILD, WS_EX_CLIENTEDGE, false, true},
        {"plain stays plain", IDD_TEST_CONTROLS_PLAIN, WS_CHILD | WS_VISIBLE, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so each round's window is gone before the next uses the same
        // id.
        CQVControlsWnd pane;
        ASSERT_TRUE(pane.Create(c.templateId, kChildId, kPlace, &frame, c.style, c.exStyle));
        // WS_CAPTION consists of two bits, one of which is WS_BORDER. Testing for non-zero would
        // take a plain border for a caption.
        EXPECT_EQ((pane.GetStyle() & WS_CAPTION) == WS_CAPTION, c.caption);
        EXPECT_EQ((pane.GetExStyle() & WS_EX_CLIENTEDGE) != 0, c.edge);
        // The frame was worked out again for the new styles.
        CRect client;
        pane.GetClientRect(&client);
        int width = kPlace.right - kPlace.left, height = kPlace.bottom - kPlace.top;
        // Without a caption or an edge nothing is taken from the client area, so it is the full
        // 240 x 150.
        if (!c.caption && !c.edge) {
            EXPECT_EQ(client.Width(), width);
            EXPECT_EQ(client.Height(), height);
        }
        if (c.caption) {
            EXPECT_LE(client.Height(), height - ::GetSystemMetrics(SM_CYCAPTION) + 1);
        }
        if (c.edge) {
            // An upper bound rather than an exact size, since other borders may take more. With an
            // edge of 2 pixels the width can be at most 240 - 4 = 236.
            EXPECT_LE(client.Width(), width - 2 * ::GetSystemMetrics(SM_CXEDGE));
        }
    }
}

TEST_F(ControlsWndFixture, CreatePlacesTheChildAndAppliesTheInitialContents)
{
    CQVControlsWnd pane;
    ASSERT_TRUE(pane.Create(IDD_TEST_CONTROLS_PANE, kChildId, kPlace, &frame, WS_CHILD | WS_VISIBLE, 0));
    EXPECT_EQ(pane.GetDlgCtrlID(), (int)kChildId);
    EXPECT_EQ(::GetParent(pane), frame.m_hWnd);
    EXPECT_NE(pane.GetStyle() & WS_CHILD, 0u);
    EXPECT_TRUE(pane.IsWindowVisible());
    CRect placed;
    pane.GetWindowRect(&placed);
    // GetWindowRect gives screen coordinates; turned into the frame's, they can be compared with
    // the rectangle passed to Create.
    frame.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(kPlace));

    HWND hCombo = pane.GetControlHandle(IDC_PANE_COMBO);
    ASSERT_NE(hCombo, nullptr);
    // The entries come from the template's initial contents, as nothing here adds any. Index 1 is
    // the second of the two.
    ASSERT_EQ(::SendMessageW(hCombo, CB_GETCOUNT, 0, 0), 2);
    wchar_t text[16] = L"";
    ::SendMessageW(hCombo, CB_GETLBTEXT, 1, (LPARAM)text);
    EXPECT_STREQ(text, L"South");

    EXPECT_EQ(pane.GetControlHandle(IDC_PANE_TREE), ::GetDlgItem(pane, IDC_PANE_TREE));
    // An id that the template lacks gives null, so callers must check before using the handle.
    EXPECT_EQ(pane.GetControlHandle(IDC_PANE_MISSING), nullptr);
}

TEST_F(ControlsWndFixture, WithoutVisibleStyleThePaneStaysAsTheTemplateMakesIt)
{
    CQVControlsWnd pane;
    ASSERT_TRUE(pane.Create(IDD_TEST_CONTROLS_PANE, kChildId, kPlace, &frame, WS_CHILD, 0));
    // Visibility comes from the style argument: without WS_VISIBLE the pane exists but stays
    // hidden until Show.
    EXPECT_FALSE(pane.IsWindowVisible());
    pane.Show(true);
    EXPECT_TRUE(pane.IsWindowVisible());
}

TEST_F(ControlsWndFixture, MissingTemplateOrBrokenInitialContentsLeaveNoWindow)
{
    // One id has no template at all; the other has a template whose initial contents cannot be
    // applied.
    for (UINT templateId : {9999u, (UINT)IDD_TEST_CONTROLS_BADINIT}) {
        CQVControlsWnd pane;
        EXPECT_FALSE(pane.Create(templateId, kChildId, kPlace, &frame, WS_CHILD | WS_VISIBLE, 0)) << templateId;
        EXPECT_EQ(pane.m_hWnd, nullptr) << templateId;
        // Looks in the frame as well as in the object, since a window the object had merely let go
        // of would still be found there.
        EXPECT_EQ(::GetDlgItem(frame, kChildId), nullptr) << templateId;
        EXPECT_EQ(pane.GetControlHandle(IDC_PANE_COMBO), nullptr);
    }
}

TEST_F(ControlsWndFixture, InterfaceReachesTheWindowAndItsParent)
{
    CQVControlsWnd pane;
    ASSERT_TRUE(pane.Create(IDD_TEST_CONTROLS_PANE, kChildId, kPlace, &frame, WS_CHILD | WS_VISIBLE, 0));
    // The calls below go through the base interface, while the results are read from the pane
    // itself.
    CQVAbstractControlsWnd& abstract = pane;
    EXPECT_EQ(abstract.GetWnd(), &pane);
    ASSERT_NE(abstract.GetParentWnd(), nullptr);
    EXPECT_EQ(abstract.GetParentWnd()->m_hWnd, frame.m_hWnd);
    abstract.Show(false);
    EXPECT_FALSE(pane.IsWindowVisible());
    abstract.Enable(false);
    EXPECT_FALSE(pane.IsWindowEnabled());
    abstract.Enable(true);
    EXPECT_TRUE(pane.IsWindowEnabled());
}

TEST_F(ControlsWndFixture, DestroyingThePaneDestroysItsWindow)
{
    HWND hPane = nullptr;
    {
        CQVControlsWnd pane;
        ASSERT_TRUE(pane.Create(IDD_TEST_CONTROLS_PANE, kChildId, kPlace, &frame, WS_CHILD | WS_VISIBLE, 0));
        // Copied out because the object is gone by the time the handle is checked.
        hPane = pane.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hPane));
}

}  // namespace

// A control already where a layout puts it is not moved again: no
// position change reaches it. One elsewhere goes there.
TEST_F(ControlsWndFixture, PlacingAControlMovesItOnlyWhenItIsElsewhere)
{
    CQVControlsWnd pane;
    ASSERT_TRUE(pane.Create(IDD_TEST_CONTROLS_PANE, kChildId, kPlace, &frame, WS_CHILD | WS_VISIBLE, 0));
    HWND list = pane.GetControlHandle(IDC_PANE_LIST);
    ASSERT_NE(list, nullptr);
    // Windows sends this message for each SetWindowPos call, even one that changes nothing, so a
    // needless call is counted although the rectangle stays the same.
    SentMessageCounter moves(SentMessageCounter::Message(WM_WINDOWPOSCHANGING, list));
    ASSERT_TRUE(moves.IsCounting());

    const RECT there = AfxGetRectInParent(list);
    // Moves by 3 and 5 and widens by 10 - 3 = 7 with the height unchanged, so position and size
    // both differ.
    const RECT elsewhere{there.left + 3, there.top + 5, there.right + 10, there.bottom + 5};
    // The rows depend on their order: each starts where the one before left the control, which is
    // why the same rectangle moves it once and then not again.
    struct {
        const char* name;
        RECT to;
        bool moved;
    } const steps[] = {
        {"where it is", there, false},
        {"elsewhere", elsewhere, true},
        {"there again", elsewhere, false},
        {"back", there, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        moves.Reset();
        // The return value and the message count must agree, so a caller can rely on the result to
        // know whether anything moved.
        EXPECT_EQ(pane.PlaceControl(list, step.to), step.moved);
        EXPECT_EQ(moves.Total() > 0, step.moved);
        const RECT now = AfxGetRectInParent(list);
        EXPECT_TRUE(::EqualRect(&now, &step.to));
    }
    // A control the template lacks comes as a null handle, and placing it does nothing and reports
    // no move.
    EXPECT_FALSE(pane.PlaceControl(nullptr, there));
}
