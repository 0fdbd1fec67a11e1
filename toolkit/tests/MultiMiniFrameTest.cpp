// Panes floating together in a multi mini frame of the toolkit test
// application: the caption of one pane or several, a pane docked in at the
// cursor, a pane floated out and what it leaves painted, two frames merging,
// the group docking at a frame side and back to its places on a double
// click, resizing, and the frame's record.

#include "DockingPaneFixture.h"
#include "PaintedPane.h"
#include "StoredBytes.h"

#include "toolkit/docking/ZYSPBarContainerManager.h"
#include "toolkit/docking/ZYSPMultiMiniFrameWnd.h"
#include "toolkit/docking/ZYSPSlider.h"

#include "classlib/Archive.h"
#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

using namespace docking_pane_tests;

namespace {

// Every test works on live windows: MultiPane docks a pane, Float tears it off into a mini frame,
// and DockInAtRightEdge adds another pane to that frame. Group chains the three for tests that
// only need the finished pair. The docking helpers read the real cursor, so a test that moves the
// cursor has to wait for it to arrive before it docks.
class MultiMiniFrameTest : public DockingPaneTest {
protected:
    // A pane that floats with others, docked at side.
    template <class Pane = CRecordingPane>
    Pane* MultiPane(UINT id, LPCTSTR title, DWORD side = CBRS_ALIGN_LEFT)
    {
        // The title matters beyond display: a pane alone in its frame lends it to the frame's
        // caption. CBRS_FLOAT_MULTI asks for a frame that can hold several panes, the class Float
        // casts to.
        Pane* pane = NewPane<Pane>(id, CSize(160, 200), WS_CHILD | WS_VISIBLE | WS_CAPTION | CBRS_FLOAT_MULTI, FALSE,
                                   ZYSP_PANE_STYLE, title);
        // A pane that cannot be created or docked comes back as null, so callers check the pointer
        // before using it.
        if (!pane || !pane->DockToFrameWindow(side))
            return nullptr;
        // Docking leaves messages pending; they are run here so that callers measure a settled
        // layout.
        PumpPending();
        return pane;
    }

    // Floats pane at rect; its frame.
    static CZYSPMultiMiniFrameWnd* Float(CZYSPDockingControlBar* pane, CRect rect)
    {
        pane->FloatControlBar(rect, 2, true);
        PumpPending();
        // The result of FloatControlBar is not looked at. A pane without a mini frame, or in one
        // of another class, shows up here as null, which callers assert on.
        return DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, pane->GetParentMiniFrame());
    }

    // Two panes floating together, the second on the first's right, each
    // first docked at its own side; their frame, or null.
    template <class Pane>
    CZYSPMultiMiniFrameWnd* Group(UINT firstId, Pane*& first, Pane*& second)
    {
        first = MultiPane<Pane>(firstId, L"One");
        // The second pane takes the id after firstId, so a test calling Group(961, ...) uses up
        // 961 and 962 and its other panes need different ids.
        second = MultiPane<Pane>(firstId + 1, L"Two", CBRS_ALIGN_RIGHT);
        if (!first || !second)
            return nullptr;
        // The docked place is recorded while the second pane is still at the frame's right side.
        // It enters the group straight from there, without a floating step of its own, and the
        // storing test later compares against this rectangle.
        second->StoreRecentDockInfo();
        CZYSPMultiMiniFrameWnd* frame = Float(first, CRect(300, 200, 520, 420));
        // The first pane has to float before the second can be dropped, because the drop point is
        // worked out from the first pane's place on the screen inside the new frame.
        if (!frame || !DockInAtRightEdge(frame, second, first))
            return nullptr;
        PumpPending();
        return frame;
    }

    // Docks pane into frame beside target, on target's right edge, with the
    // cursor there as a drop puts it; false when it did not dock.
    static bool DockInAtRightEdge(CZYSPMultiMiniFrameWnd* frame, CZYSPDockingControlBar* pane,
                                  CZYSPDockingControlBar* target)
    {
        const CRect rect = ScreenRect(target);
        // Three pixels inside the right edge, at half height: for a target spanning x 300 to 520
        // the cursor goes to 517, still over the target but close enough to the edge to choose
        // that side.
        const CPoint edge(rect.right - 3, rect.CenterPoint().y);
        ::SetCursorPos(edge.x, edge.y);
        // The cursor may take a moment to arrive, and the frame docks by where it is, so nothing
        // is docked if the wait fails. DockControlBarAtCursor gives zero when it took the pane in,
        // hence the negation.
        return PumpUntil([&] { return CursorAt(edge); }) && !frame->DockControlBarAtCursor(pane);
    }
};

} // namespace

// The title is shown in one place at a time. With one pane the frame's caption carries it and the
// pane's own caption has no height; with two the frame's caption text is empty and each pane shows
// its own.
TEST_F(MultiMiniFrameTest, OnePaneShowsItsTitleInTheFrameAndASecondBringsThePaneCaptionsBack)
{
    CRecordingPane* first = MultiPane(900, L"Explorer");
    ASSERT_NE(first, nullptr);
    CRecordingPane* second = MultiPane(901, L"Output", CBRS_ALIGN_RIGHT);
    ASSERT_NE(second, nullptr);
    CZYSPMultiMiniFrameWnd* frame = Float(first, CRect(300, 200, 520, 420));
    ASSERT_NE(frame, nullptr);
    CString caption;
    frame->GetCaptionText(caption);
    EXPECT_EQ(caption, L"Explorer");
    EXPECT_EQ(first->GetCaptionHeight(), 0);
    EXPECT_EQ(frame->GetControlBarCount(), 1);

    ASSERT_TRUE(DockInAtRightEdge(frame, second, first));
    PumpPending();
    EXPECT_EQ(second->GetParent(), frame);
    EXPECT_EQ(frame->GetControlBarCount(), 2);
    EXPECT_EQ(frame->GetVisibleBarCount(), 2);
    // The default slider belongs to a pane docked at a side of the main frame, so a pane that
    // moved into the group must have let go of the one it had.
    EXPECT_EQ(second->GetDefaultSlider(), nullptr);
    EXPECT_GT(first->GetCaptionHeight(), 0);
    EXPECT_GT(second->GetCaptionHeight(), 0);
    frame->GetCaptionText(caption);
    EXPECT_TRUE(caption.IsEmpty());
    // Side by side, the second on the first's right.
    EXPECT_LE(ScreenRect(first).right, ScreenRect(second).left);
    EXPECT_EQ(CZYSPMiniFrameWnd::FindFloatingBarByID(901), second);
    // A pane put out of its place is laid out again by its frame: on the
    // first's right, the frame's height.
    const CRect placed = ScreenRect(second);
    // The pane is shrunk to 20 x 20 behind the frame's back, so the frame's layout no longer
    // matches the window. AdjustDockingLayout, called on the pane, must reach the frame and bring
    // the place back.
    second->SetWindowPos(nullptr, 0, 0, 20, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    second->AdjustDockingLayout();
    const CRect laid = ScreenRect(second);
    EXPECT_EQ(laid.top, placed.top);
    EXPECT_EQ(laid.bottom, placed.bottom);
    EXPECT_EQ(laid.right, placed.right);
    // The left edge is only held to stay clear of the first pane, while top, right and bottom must
    // come back exactly.
    EXPECT_LE(ScreenRect(first).right, laid.left);
    // Both are listed in the frame: neither is inserted again.
    EXPECT_FALSE(first->InsertControlBar(second, first, TRUE));
    // The same refusal is checked through the pane and through the frame; the count after it shows
    // that no duplicate entry slipped in.
    EXPECT_FALSE(frame->InsertControlBar(second, first, TRUE));
    EXPECT_EQ(frame->GetControlBarCount(), 2);
}

// Whether a pane counts as docked or floating depends on its company: alone in a mini frame it is
// floating, among several it is docked, although the whole group floats. The state must flip back
// for both panes when the group breaks up.
TEST_F(MultiMiniFrameTest, APaneAloneFloatsAndAPaneAmongSeveralIsDockedInTheGroupAndFloatsOutOfIt)
{
    CRecordingPane* lone = MultiPane(960, L"Alone");
    ASSERT_NE(lone, nullptr);
    EXPECT_TRUE(lone->IsDocked());
    ASSERT_NE(Float(lone, CRect(40, 40, 200, 200)), nullptr);
    EXPECT_FALSE(lone->IsDocked());
    EXPECT_TRUE(lone->IsFloating());

    CRecordingPane* first = nullptr;
    CRecordingPane* second = nullptr;
    CZYSPMultiMiniFrameWnd* frame = Group(961, first, second);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetControlBarCount(), 2);
    for (CRecordingPane* pane : {first, second}) {
        EXPECT_TRUE(pane->IsDocked());
        EXPECT_FALSE(pane->IsFloating());
        // Its own caption is a caption, where a drag starts.
        const CRect window = ScreenRect(pane);
        // The point lies 10 pixels in from the left and halfway down the caption, below a one
        // pixel border: with a caption 18 high it is 10 pixels under the pane's top.
        const CPoint title(window.left + 10, window.top + 1 + pane->GetCaptionHeight() / 2);
        EXPECT_EQ(pane->HitTest(title, TRUE), HTCAPTION);
        // The same point is plain client area when the caller does not ask for the caption to be
        // told apart.
        EXPECT_EQ(pane->HitTest(title, FALSE), HTCLIENT);
    }

    // Floated out of the group, the pane is alone in a frame of its own and
    // the one left behind is alone in the group's.
    const HWND frameHandle = frame->GetSafeHwnd();
    ASSERT_TRUE(second->FloatControlBar(CRect(600, 200, 760, 400), 2, true));
    PumpPending();
    auto* own = DYNAMIC_DOWNCAST(CZYSPMultiMiniFrameWnd, second->GetParentMiniFrame());
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, frame);
    EXPECT_EQ(own->GetControlBarCount(), 1);
    EXPECT_TRUE(second->IsFloating());
    // The old frame is checked by its handle first, and with an assertion that stops the test,
    // because the lines below use the frame pointer and that is only valid while the frame lives.
    ASSERT_TRUE(::IsWindow(frameHandle));
    EXPECT_EQ(first->GetParentMiniFrame(), frame);
    EXPECT_EQ(frame->GetControlBarCount(), 1);
    EXPECT_TRUE(first->IsFloating());
}

// DifferenceFromRepaint reads what is on the window first and forces the full repaint afterwards;
// the other order would paint over the very leftovers the test looks for.
TEST_F(MultiMiniFrameTest, APaneFloatedOutOfAGroupLeavesTheOtherPaintedAsAFullRepaintPaintsIt)
{
    CPaintedPane* first = nullptr;
    CPaintedPane* second = nullptr;
    CZYSPMultiMiniFrameWnd* frame = Group(965, first, second);
    ASSERT_NE(frame, nullptr);
    // The group must match its repaint before anything moves, so that a difference found later
    // comes from floating the second pane out.
    ASSERT_EQ(DifferenceFromRepaint(frame), "");

    // The first takes the whole frame, over the slider's place and the
    // captions' row.
    ASSERT_TRUE(second->FloatControlBar(CRect(600, 200, 760, 400), 2, true));
    // The floated pane starts at x 600, past the group's right edge at 520, so it does not cover
    // the pixels that are compared.
    PumpPending();
    ASSERT_EQ(first->GetParentMiniFrame(), frame);
    ASSERT_EQ(ScreenRect(first), ClientOnScreen(frame));
    EXPECT_EQ(DifferenceFromRepaint(frame), "");
}

TEST_F(MultiMiniFrameTest, APaneOfAGroupIsStoredFloatingAndKeepsItsDockedPlace)
{
    CRecordingPane* first = nullptr;
    CRecordingPane* second = nullptr;
    CZYSPMultiMiniFrameWnd* frame = Group(970, first, second);
    ASSERT_NE(frame, nullptr);
    // Within the group the pane reports itself docked, yet the record must say floating. This is
    // the case where the live state and the stored state differ.
    ASSERT_TRUE(second->IsDocked());
    const CRect docked = second->GetRecentDockInfo().GetRecentDockedRect();
    ASSERT_FALSE(docked.IsRectEmpty());

    ASSERT_TRUE(frame->SaveState(WorkspacePath(), 0));
    EXPECT_EQ(second->GetRecentDockInfo().GetRecentDockedRect(), docked);
    // The floating rectangle stored for the pane is that of the whole frame, not the part the pane
    // fills in it.
    EXPECT_EQ(second->GetRecentDockInfo().m_rectRecentFloatingRect, ScreenRect(frame));
    ASSERT_TRUE(second->LoadState(WorkspacePath()));
    EXPECT_TRUE(second->IsRestoredFloating());
    EXPECT_EQ(second->GetRecentDockInfo().GetRecentDockedRect(), docked);

    // The stored form of the pane as well.
    CMemFile file;
    {
        // The inner block ends the storing archive, which flushes its buffer into the file, before
        // anything is read back.
        CArchive store(&file, CArchive::store);
        second->Serialize(store);
    }
    EXPECT_EQ(second->GetRecentDockInfo().GetRecentDockedRect(), docked);
    // Writing leaves the file position at the end, so it is put back to the start for loading.
    file.SeekToBegin();
    CArchive load(&file, CArchive::load);
    second->Serialize(load);
    EXPECT_TRUE(second->IsRestoredFloating());
    EXPECT_EQ(second->GetRecentDockInfo().GetRecentDockedRect(), docked);
}

// Closing hides a pane but keeps its place in the group: the visible count drops to 1, the
// neighbour takes the whole client area, and showing the pane again puts it back on the right.
TEST_F(MultiMiniFrameTest, ClosingAPaneOfAGroupLeavesTheOtherTheWholeFrame)
{
    CRecordingPane* first = nullptr;
    CRecordingPane* second = nullptr;
    CZYSPMultiMiniFrameWnd* frame = Group(990, first, second);
    ASSERT_NE(frame, nullptr);

    second->OnPressCloseButton();
    PumpPending();
    EXPECT_FALSE(second->IsWindowVisible());
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(frame->GetVisibleBarCount(), 1);
    EXPECT_EQ(ScreenRect(first), ClientOnScreen(frame));

    second->ShowControlBar(TRUE, FALSE, FALSE);
    PumpPending();
    EXPECT_TRUE(second->IsWindowVisible());
    EXPECT_EQ(frame->GetVisibleBarCount(), 2);
    EXPECT_LE(ScreenRect(first).right, ScreenRect(second).left);
    EXPECT_EQ(ScreenRect(second).right, ClientOnScreen(frame).right);

    // The last one closed hides the frame.
    second->OnPressCloseButton();
    first->OnPressCloseButton();
    PumpPending();
    EXPECT_FALSE(frame->IsWindowVisible());
}

TEST_F(MultiMiniFrameTest, AFrameDroppedOverAPaneOfAnotherMergesAndTheEmptiedOneGoes)
{
    CRecordingPane* first = MultiPane(910, L"One");
    CRecordingPane* second = MultiPane(911, L"Two", CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(first && second);
    CZYSPMultiMiniFrameWnd* target = Float(first, CRect(300, 200, 520, 420));
    CZYSPMultiMiniFrameWnd* moving = Float(second, CRect(560, 220, 760, 420));
    // The two panes must start in different frames, or there would be nothing to merge.
    ASSERT_TRUE(target && moving && target != moving);
    const HWND movingHandle = moving->GetSafeHwnd();

    const CPoint edge(ScreenRect(first).right - 3, ScreenRect(first).CenterPoint().y);
    ::SetCursorPos(edge.x, edge.y);
    ASSERT_TRUE(PumpUntil([&] { return CursorAt(edge); }));
    // As with a single pane, a zero result means the drop was taken.
    ASSERT_FALSE(target->DockMiniFrame(moving, 5));
    // The emptied frame goes away while messages are pumped, so the test watches its window handle
    // and does not touch the moving pointer again.
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(movingHandle); }));
    EXPECT_EQ(second->GetParent(), target);
    EXPECT_EQ(target->GetControlBarCount(), 2);
    EXPECT_TRUE(Manager().GetMiniFrames().Find(target) != nullptr);
    EXPECT_EQ(Manager().GetMiniFrames().GetCount(), 1);
}

TEST_F(MultiMiniFrameTest, AGroupDroppedAtAFrameSideDocksThereWithItsSliders)
{
    CRecordingPane* first = MultiPane(920, L"One");
    CRecordingPane* second = MultiPane(921, L"Two", CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(first && second);
    CZYSPMultiMiniFrameWnd* frame = Float(first, CRect(300, 200, 520, 420));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(DockInAtRightEdge(frame, second, first));
    // The handle is kept because the frame is gone once its panes are docked, and only the handle
    // can still be asked about.
    const HWND frameHandle = frame->GetSafeHwnd();
    // Nothing docks at the left side any more: the group goes there.
    ASSERT_TRUE(Manager().GetClientAreaBounds().left >= 0);

    // Five pixels inside the client area's left edge at mid height, which picks the left side for
    // the drop.
    const CPoint side(ClientAreaOnScreen().left + 5, ClientAreaOnScreen().CenterPoint().y);
    ::SetCursorPos(side.x, side.y);
    ASSERT_TRUE(PumpUntil([&] { return CursorAt(side); }));
    ASSERT_FALSE(frame->DockFrame(1, nullptr, 5));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(frameHandle); }));
    EXPECT_FALSE(first->IsFloating());
    EXPECT_FALSE(second->IsFloating());
    CZYSPSlider* slider = first->GetDefaultSlider();
    ASSERT_NE(slider, nullptr);
    // The group docks as one row, so both panes share one default slider, the one between the row
    // and the client area.
    EXPECT_EQ(second->GetDefaultSlider(), slider);
    EXPECT_EQ(slider->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    // One row of two panes with a slider between them.
    EXPECT_EQ(slider->GetContainerManager()->GetBars().GetCount(), 2);
    // This counts the slider between the two panes; the row's default slider is not among them.
    EXPECT_EQ(slider->GetContainerManager()->GetSliders().GetCount(), 1);
    EXPECT_EQ(ScreenRect(first).top, ScreenRect(second).top);
    EXPECT_EQ(ClientAreaOnScreen().left, ScreenRect(slider).right);
}

TEST_F(MultiMiniFrameTest, DoubleClickingTheCaptionSendsEveryPaneBackToItsDockedPlace)
{
    CRecordingPane* first = MultiPane(930, L"One");
    CRecordingPane* second = MultiPane(931, L"Two", CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(first && second);
    // Recorded before the pane leaves the right side, so that the double click has a place to send
    // it back to.
    second->StoreRecentDockInfo();
    CZYSPMultiMiniFrameWnd* frame = Float(first, CRect(300, 200, 520, 420));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(DockInAtRightEdge(frame, second, first));
    const HWND frameHandle = frame->GetSafeHwnd();

    // The message is sent straight to the frame, so no hit test decides whether the frame or a
    // pane under the point receives it.
    frame->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 5));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(frameHandle); }));
    ASSERT_FALSE(first->IsFloating());
    ASSERT_FALSE(second->IsFloating());
    ASSERT_NE(first->GetDefaultSlider(), nullptr);
    ASSERT_NE(second->GetDefaultSlider(), nullptr);
    // Each pane returns to its own side, left and right, rather than the pair docking together as
    // it does when the group is dropped at a side.
    EXPECT_EQ(first->GetDefaultSlider()->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    EXPECT_EQ(second->GetDefaultSlider()->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_RIGHT));
    EXPECT_TRUE(Manager().GetMiniFrames().IsEmpty());
}

TEST_F(MultiMiniFrameTest, ResizingLaysThePanesOutInTheNewClientAreaWithoutSnapping)
{
    CRecordingPane* first = MultiPane(940, L"One");
    CRecordingPane* second = MultiPane(941, L"Two", CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(first && second);
    CZYSPMultiMiniFrameWnd* frame = Float(first, CRect(300, 200, 520, 420));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(DockInAtRightEdge(frame, second, first));

    // The frame first grows to 403 x 277 and then shrinks to 331 x 207, so the layout is tried in
    // both directions; a size snapped to a grid or to the panes would fail the exact comparison.
    const CRect sizes[] = {CRect(300, 200, 703, 477), CRect(280, 190, 611, 397)};
    for (const CRect& size : sizes) {
        frame->SetWindowPos(nullptr, size.left, size.top, size.Width(), size.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        PumpPending();
        EXPECT_EQ(ScreenRect(frame), size);
        const CRect client = ClientOnScreen(frame);
        // Only the outer edges are held to the client area; where the two panes meet is left open.
        EXPECT_EQ(ScreenRect(first).left, client.left);
        EXPECT_EQ(ScreenRect(second).right, client.right);
        EXPECT_EQ(ScreenRect(first).top, client.top);
        EXPECT_EQ(ScreenRect(second).bottom, client.bottom);
    }
}

TEST_F(MultiMiniFrameTest, StoresTheFrameRecordThenItsTreeAndReadsThemBack)
{
    CRecordingPane* first = MultiPane(950, L"One");
    CRecordingPane* second = MultiPane(951, L"Two", CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(first && second);
    CZYSPMultiMiniFrameWnd* frame = Float(first, CRect(300, 200, 520, 420));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(DockInAtRightEdge(frame, second, first));

    const CRect window = ScreenRect(frame);
    const Bytes bytes = Stored([&](CArchive& ar) { frame->Serialize(ar); });
    // The tree is stored on its own to get its bytes, so the expected record pins the frame's
    // fields and their order and takes the tree as one block.
    const Bytes tree = Stored([&](CArchive& ar) { frame->GetContainerManager().Serialize(ar); });
    const Bytes expected =
        Concat({Int32(static_cast<LONG>(frame->GetStyle())), Int32(window.left), Int32(window.top),
                Int32(window.right), Int32(window.bottom), Int32(1), Int32(950), Int32(frame->GetCaptionButtons()),
                Int32(0), tree});
    EXPECT_EQ(bytes, expected);
    // The tree's record ends with its panes' ids in layout order.
    const Bytes ids = Concat({Int32(2), Int32(950), Int32(951)});
    // The record must be at least as long as the three numbers, or stepping back from its end
    // would leave the buffer.
    ASSERT_GE(bytes.size(), ids.size());
    EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(ids.size()), bytes.end()), ids);

    // Loading creates the frame's window, which needs a parent, so the parent is set first and
    // cleared again afterwards to keep it from later loads.
    CZYSPMiniFrameWnd::SetParentForLoading(m_frame);
    auto* restored = new CZYSPMultiMiniFrameWnd;
    Load(bytes, [&](CArchive& ar) { restored->Serialize(ar); });
    CZYSPMiniFrameWnd::SetParentForLoading(nullptr);
    ASSERT_TRUE(restored->GetSafeHwnd());
    EXPECT_EQ(restored->GetContainerManager().GetBars().GetCount(), 2);
    const HWND oldFrame = frame->GetSafeHwnd();
    // The tree lists two panes after loading, but the panes themselves still sit in the old frame.
    // Restoring moves them over by their ids, and the old frame, left empty, then goes.
    restored->RestoreAfterLoad(&Manager());
    PumpPending();
    EXPECT_EQ(first->GetParent(), restored);
    EXPECT_EQ(second->GetParent(), restored);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(oldFrame); }));
}
