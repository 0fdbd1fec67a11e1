// Toolbars of the toolkit test application in customisation mode: clicks
// that select, buttons dragged with OLE drag and drop within a bar, to
// another bar and off every bar, the small sideways drag that starts or ends
// a group, the width drag of a combo box, the context menu and its commands,
// and the drop target and drop source every toolbar shares.

#include "PlacingDropSource.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPToolbarComboBoxButton.h"
#include "toolkit/commandbars/ZYSPToolbarDropTarget.h"
#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/AfxRes.h"
#include "classlib/Menu.h"
#include "classlib/OleDataObject.h"
#include "classlib/OleDataSource.h"
#include "classlib/OleInit.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The counting bar further down uses 0xE811, so the two bars never share an id within the frame.
constexpr UINT kEditBarId = 0xE810;
constexpr UINT kNoStringCommand = 41997;   // no string resource

// Counts what the drop target asks of the bar.
class CCountingToolBar : public CZYSPToolBar {
public:
    // Counts the call and then lets the real bar answer. A count still at zero proves that the
    // drop target refused the data on its own, without consulting the bar.
    DROPEFFECT OnDragEnter(COleDataObject* dataObject, DWORD keyState, CPoint point) override
    {
        ++m_asked;
        return CZYSPToolBar::OnDragEnter(dataObject, keyState, point);
    }
    DROPEFFECT OnDragOver(COleDataObject* dataObject, DWORD keyState, CPoint point) override
    {
        ++m_asked;
        return CZYSPToolBar::OnDragOver(dataObject, keyState, point);
    }
    int m_asked = 0;
};

// Records the commands a bar sends its owner.
class CommandRecorder : public CWnd {
public:
    // The low word of wParam is the command id. Answering TRUE marks the command as handled, so it
    // goes no further.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> commands;
};

// The thread's own key state, as OLE and the bars read it.
class HeldKey {
public:
    // Sets the "down" bit, 0x80, in the calling thread's key table, which GetKeyState reads. The
    // key counts as held for as long as this object lives, so its scope has to enclose the whole
    // drag.
    explicit HeldKey(int key) : m_key(key)
    {
        BYTE state[256];
        ::GetKeyboardState(state);
        state[key] |= 0x80;
        ::SetKeyboardState(state);
    }
    ~HeldKey()
    {
        BYTE state[256];
        ::GetKeyboardState(state);
        // Clears the "down" bit alone and keeps the toggle bit: 0x81 becomes 0x01.
        state[m_key] &= static_cast<BYTE>(~0x80);
        ::SetKeyboardState(state);
    }
    // A copy would release the key in its own destructor while the first object still claims to
    // hold it.
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

private:
    int m_key;
};

// Gives each test the main frame with its own toolbar plus a second docked bar, and replaces the
// shared drop source with one that drops at a chosen point. Bar() is the frame's bar, m_editBar
// the second one.
class ToolBarCustomizeTest : public ToolkitAppTest {
protected:
    // OLE drag and drop works only on a thread where OLE has been initialised; AfxOleTerm in
    // TearDown is the counterpart.
    void BeforeMainWindow() override { ASSERT_TRUE(AfxOleInit()); }
    void SetUp() override
    {
        ToolkitAppTest::SetUp();
        // A fatal assertion inside the base SetUp returns from that function only, so the frame
        // has to be checked again before it is used.
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(m_editBar.Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kEditBarId));
        ASSERT_TRUE(m_editBar.LoadToolBar(IDR_TKAPP_EDITBAR));
        m_editBar.EnableDocking(CBRS_ALIGN_ANY);
        m_frame->DockControlBar(&m_editBar);
        // Docking alone need not place the bar. The tests compute screen points from button
        // rectangles, so the layout must be settled and pending messages handled first.
        m_frame->RecalcLayout();
        PumpPending();
        // The drop source is shared by all toolbars. The former one is kept so that TearDown can
        // put it back.
        m_previousSource = CZYSPToolBar::ReplaceDropSource(&m_source);
    }
    void TearDown() override
    {
        // Drop source, customisation mode and the Alt permission belong to the class and not to
        // one bar; left as they are, they would carry over into the next test. The source must
        // also be replaced before m_source dies with the fixture.
        CZYSPToolBar::ReplaceDropSource(m_previousSource);
        CZYSPToolBar::SetCustomizeMode(FALSE);
        CZYSPToolBar::EnableAltCustomization(FALSE);
        // The second bar is a child of the frame but a member of the fixture, so it is taken down
        // while the frame still exists. The handle is null if SetUp stopped before creating it.
        if (m_editBar.GetSafeHwnd())
            m_editBar.DestroyWindow();
        ToolkitAppTest::TearDown();
        // Comes after the windows are gone, because they may still use OLE while they are being
        // destroyed.
        AfxOleTerm();
    }

    CZYSPToolBar& Bar() { return m_frame->m_wndToolBar; }

    // Lists the bar from left to right. Separators occupy a place too, so comparing two lists
    // checks the groups as well as the order of the buttons.
    static std::vector<UINT> Ids(const CZYSPToolBar& bar)
    {
        std::vector<UINT> ids;
        for (int i = 0; i < bar.GetCount(); ++i)
            ids.push_back(bar.GetItemID(i));
        return ids;
    }
    // The point is in the bar's client coordinates, as mouse messages expect; a drop point has to
    // go through OnScreen first.
    static CPoint Center(CZYSPToolBar& bar, int index)
    {
        CRect rect;
        bar.GetItemRect(index, &rect);
        return rect.CenterPoint();
    }
    static CPoint OnScreen(CWnd& wnd, CPoint point)
    {
        wnd.ClientToScreen(&point);
        return point;
    }
    // Sent and not posted: the handler, with any drag loop it runs, has finished when this
    // returns.
    static void Send(CWnd& wnd, UINT message, CPoint point, WPARAM keys = 0)
    {
        wnd.SendMessage(message, keys, MAKELPARAM(point.x, point.y));
    }

    // Presses the button at index of bar and drags it to the screen point
    // dropAt, where the source drops it. The drop lands on the window under
    // the real cursor: the frame is in the foreground first.
    void Drag(CZYSPToolBar& bar, int index, CPoint dropAt, WPARAM keys = MK_LBUTTON)
    {
        // The press itself is a sent message and would arrive anyway; it is the drop that depends
        // on which window lies under the cursor.
        EXPECT_TRUE(BringToForeground(m_frame->GetSafeHwnd()));
        // Must be set before the press, since the drag runs while the press is being handled.
        m_source.m_dropAt = dropAt;
        Send(bar, WM_LBUTTONDOWN, Center(bar, index), keys);
        // Handles what the drag left in the queue, so callers see the bars in their final state.
        PumpPending();
    }
    // The drag of a button sideways by dx onto its own place.
    void DragSideways(int index, int dx)
    {
        // The offset counts from the middle of the button: dx 10 drops ten pixels right of the
        // centre, at the same height.
        Drag(Bar(), index, OnScreen(Bar(), Center(Bar(), index) + CPoint(dx, 0)));
    }
    // Separator before index or not, as the test needs it.
    void SetSeparatorBefore(int index, bool on)
    {
        // For index 0 this asks for button -1; the null check below covers that case.
        const CZYSPToolbarButton* previous = Bar().GetButton(index - 1);
        const bool there = previous && previous->IsSeparator();
        // Removing a separator moves the button at index one place to the left and inserting one
        // moves it to the right, so callers must look up the index again afterwards.
        if (there && !on)
            Bar().RemoveButton(index - 1);
        else if (!there && on)
            Bar().InsertSeparator(index);
        // Brings the button rectangles up to date, which the next Center or Drag reads.
        Bar().AdjustButtonLayout();
    }

    // A real data object that carries button, as a drag offers it.
    struct Payload {
        // Declared before the object that points into it: members are destroyed in reverse order,
        // so the data object goes first.
        COleDataSource source;
        COleDataObject object;
    };
    static std::unique_ptr<Payload> Carry(CZYSPToolbarButton& button)
    {
        // Kept on the heap because the data object holds an interface of the source beside it, so
        // the pair must not change its address.
        auto payload = std::make_unique<Payload>();
        EXPECT_TRUE(button.PutOnDataSource(&payload->source));
        // FALSE tells the data object not to release the interface, whose lifetime is that of the
        // source.
        payload->object.Attach(static_cast<IDataObject*>(payload->source.GetInterface(&IID_IDataObject)), FALSE);
        return payload;
    }

    CZYSPToolBar m_editBar;
    PlacingDropSource m_source;
    CZYSPToolbarDropSource* m_previousSource = nullptr;
};

} // namespace

// ---- The mode ----

TEST_F(ToolBarCustomizeTest, ModeSwitchClearsEveryBarsStateAndAnswersWhetherItChanged)
{
    // Moves the pointer over a button first, so that the switch has a highlight to clear.
    Bar().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(Center(Bar(), 1).x, Center(Bar(), 1).y));
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    EXPECT_TRUE(CZYSPToolBar::IsCustomizeMode());
    // The answer is TRUE only when the mode changes; asking for the current mode again gives
    // FALSE.
    EXPECT_FALSE(CZYSPToolBar::SetCustomizeMode(TRUE));
    EXPECT_EQ(Bar().GetHighlightedIndex(), -1);

    // Dropped on its own centre, the button stays where it is but becomes the selected one, which
    // gives the switch back a selection to clear.
    Drag(Bar(), 1, OnScreen(Bar(), Center(Bar(), 1)));
    EXPECT_EQ(CZYSPToolBar::GetSelectedToolbar(), &Bar());
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(FALSE));
    EXPECT_FALSE(CZYSPToolBar::IsCustomizeMode());
    EXPECT_EQ(CZYSPToolBar::GetSelectedToolbar(), nullptr);
    EXPECT_EQ(Bar().GetSelectedIndex(), -1);
    EXPECT_FALSE(CZYSPToolBar::SetCustomizeMode(FALSE));
}

TEST_F(ToolBarCustomizeTest, ClickSelectsTheButtonWithoutRunningIt)
{
    CommandRecorder recorder;
    ASSERT_TRUE(CreateTopLevel(recorder));
    // A command run by the click would now reach the recorder, whose empty list later proves that
    // nothing ran.
    Bar().SetOwner(&recorder);
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    const std::vector<UINT> before = Ids(Bar());
    // The real source: the release comes before the pointer leaves the
    // button, so no drag starts.
    CZYSPToolBar::ReplaceDropSource(nullptr);
    bool clicked = InForeground(m_frame->GetSafeHwnd(), [&] {
        const CPoint at = OnScreen(Bar(), Center(Bar(), 1));
        if (!::SetCursorPos(at.x, at.y))
            return false;
        // The release is posted before the press is sent. It waits in the queue until the press
        // handler looks for further mouse input, and so ends the press at once; in the opposite
        // order the handler would wait for a release that nobody sends.
        Bar().PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(Center(Bar(), 1).x, Center(Bar(), 1).y));
        Send(Bar(), WM_LBUTTONDOWN, Center(Bar(), 1), MK_LBUTTON);
        PumpPending();
        return true;
    });
    // Put back before the assertion, which may leave the test, and because the Drag below needs
    // the placing source.
    CZYSPToolBar::ReplaceDropSource(&m_source);
    ASSERT_TRUE(clicked);

    EXPECT_EQ(Bar().GetSelectedIndex(), 1);
    EXPECT_EQ(CZYSPToolBar::GetSelectedToolbar(), &Bar());
    EXPECT_EQ(Ids(Bar()), before);
    EXPECT_FALSE(CZYSPToolBar::GetDropSource().m_bDragBegan);
    EXPECT_TRUE(recorder.commands.empty());
    // The bar must not keep an owner whose window is about to be destroyed.
    Bar().SetOwner(m_frame);
    recorder.DestroyWindow();

    // Selecting on the other bar takes the selection from the first.
    m_source.m_dropAt = OnScreen(m_editBar, Center(m_editBar, 0));
    Drag(m_editBar, 0, m_source.m_dropAt);
    EXPECT_EQ(CZYSPToolBar::GetSelectedToolbar(), &m_editBar);
    EXPECT_EQ(Bar().GetSelectedIndex(), -1);
}

// ---- Dragging buttons ----

TEST_F(ToolBarCustomizeTest, SidewaysDragOntoItsOwnPlaceStartsOrEndsAGroup)
{
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    // ID_FILE_OPEN stands second; index 0 is the first button.
    const struct {
        // Each row gives the button, whether a separator stands before it, the distance of the
        // drag, and whether one stands there afterwards. The rows put the threshold between 5 and
        // 10 pixels: 5 changes nothing in either direction, 10 does.
        const char* name;
        UINT id;
        bool separatorBefore;
        int dx;
        bool separatorAfter;
    } rows[] = {
        {"10 right inserts", ID_FILE_OPEN, false, 10, true},
        {"10 back removes", ID_FILE_OPEN, true, -10, false},
        {"5 right changes nothing", ID_FILE_OPEN, false, 5, false},
        {"5 back changes nothing", ID_FILE_OPEN, true, -5, true},
        {"10 right keeps one separator", ID_FILE_OPEN, true, 10, true},
        {"the first button never", ID_FILE_NEW, false, 10, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int index = Bar().CommandToIndex(row.id);
        // The first button has nothing before it, so no separator is prepared there.
        if (index > 0)
            SetSeparatorBefore(index, row.separatorBefore);
        // Looked up again, because preparing the separator may have shifted the button by one.
        index = Bar().CommandToIndex(row.id);
        const int count = Bar().GetCount();
        DragSideways(index, row.dx);

        const int now = Bar().CommandToIndex(row.id);
        ASSERT_GE(now, 0) << "the button was lost";
        // Searches on from the place after the hit; a second hit would mean that the drop inserted
        // a button without removing the dragged one.
        EXPECT_EQ(Bar().CommandToIndex(row.id, now + 1), -1) << "the button is there twice";
        const CZYSPToolbarButton* previous = Bar().GetButton(now - 1);
        EXPECT_EQ(previous && previous->IsSeparator(), row.separatorAfter);
        // Only the separator may change the count. From 10 items, inserting gives 10 + 1 - 0 = 11,
        // removing gives 10 + 0 - 1 = 9, and a separator that stays gives 10 + 1 - 1 = 10.
        EXPECT_EQ(Bar().GetCount(), count + (row.separatorAfter ? 1 : 0) - (row.separatorBefore ? 1 : 0));
    }
}

TEST_F(ToolBarCustomizeTest, ButtonMovedInsideItsBarIsThereOnceAndItsNeighboursStay)
{
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    // NEW OPEN SAVE | CUT ...: NEW goes between CUT and COPY.
    std::vector<UINT> expected = Ids(Bar());
    const int cut = Bar().CommandToIndex(ID_EDIT_CUT);
    CRect cutRect;
    Bar().GetItemRect(cut, &cutRect);
    // Two pixels inside the right edge is the right half of CUT, which means "after CUT".
    Drag(Bar(), 0, OnScreen(Bar(), CPoint(cutRect.right - 2, cutRect.CenterPoint().y)));

    expected.erase(expected.begin());
    // CUT starts at index 4. Taking NEW from the front moves CUT to 3, so the place after it is 4,
    // which is the old value of cut. A move that forgot this shift would land one place too far
    // right.
    expected.insert(expected.begin() + cut, ID_FILE_NEW);
    EXPECT_EQ(Ids(Bar()), expected);

    // Back again, to before OPEN: the move works backwards as well.
    const int now = Bar().CommandToIndex(ID_FILE_NEW);
    // The left half of the first button means index 0. This time the target lies before the
    // dragged button, so removing it does not shift the target.
    Drag(Bar(), now, OnScreen(Bar(), CPoint(Bar().GetButton(0)->Rect().left + 2, Center(Bar(), 0).y)));
    expected.erase(expected.begin() + now);
    expected.insert(expected.begin(), ID_FILE_NEW);
    EXPECT_EQ(Ids(Bar()), expected);
}

TEST_F(ToolBarCustomizeTest, DropsOnAnotherBarMoveCopyOrKeepTheButton)
{
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    const std::vector<UINT> bar = Ids(Bar());
    const std::vector<UINT> editBar = Ids(m_editBar);
    const int save = Bar().CommandToIndex(ID_FILE_SAVE);

    // With Ctrl the button is copied: it stays on both bars.
    {
        // Ctrl is held in the thread's key table as well as in the flags of the press, so
        // whichever of the two is read shows a copy. The block ends the hold before the drags that
        // follow.
        HeldKey control(VK_CONTROL);
        // Eight pixels left of the centre is the left half of the first button, so the copy goes
        // in at index 0.
        Drag(Bar(), save, OnScreen(m_editBar, Center(m_editBar, 0) - CPoint(8, 0)), MK_LBUTTON | MK_CONTROL);
    }
    EXPECT_EQ(Ids(Bar()), bar);
    std::vector<UINT> expected = editBar;
    expected.insert(expected.begin(), ID_FILE_SAVE);
    EXPECT_EQ(Ids(m_editBar), expected);

    // Esc keeps everything where it was.
    m_source.m_escape = true;
    // The drop point is a valid one, so only Esc can be the reason that nothing moves.
    Drag(Bar(), save, OnScreen(m_editBar, Center(m_editBar, 1)));
    m_source.m_escape = false;
    EXPECT_EQ(Ids(Bar()), bar);
    EXPECT_EQ(Ids(m_editBar), expected);

    // Without Ctrl it leaves the first bar.
    const int open = Bar().CommandToIndex(ID_FILE_OPEN);
    // The left half of the second button gives index 1: OPEN goes in right behind the SAVE copied
    // above.
    Drag(Bar(), open, OnScreen(m_editBar, Center(m_editBar, 1) - CPoint(8, 0)));
    EXPECT_EQ(Bar().CommandToIndex(ID_FILE_OPEN), -1);
    expected.insert(expected.begin() + 1, ID_FILE_OPEN);
    EXPECT_EQ(Ids(m_editBar), expected);
    // Compares the whole bar and not just its count, so a neighbour lost or moved along with OPEN
    // would show.
    std::vector<UINT> left = bar;
    left.erase(left.begin() + open);
    EXPECT_EQ(Ids(Bar()), left);
}

TEST_F(ToolBarCustomizeTest, ButtonDraggedOffEveryBarIsGone)
{
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    const int count = Bar().GetCount();
    CRect client;
    m_frame->GetClientRect(&client);
    // Both bars are docked at the frame's edges, which leaves the middle of its client area free
    // of toolbars.
    CPoint below = client.CenterPoint();
    m_frame->ClientToScreen(&below);
    Drag(Bar(), Bar().CommandToIndex(ID_FILE_OPEN), below);

    EXPECT_EQ(Bar().CommandToIndex(ID_FILE_OPEN), -1);
    EXPECT_EQ(Bar().GetCount(), count - 1);
    // Shows that a real drag took the button away, and not a mere click.
    EXPECT_TRUE(CZYSPToolBar::GetDropSource().m_bDragBegan);
}

TEST_F(ToolBarCustomizeTest, LockedBarRefusesDropsAndTakesNoPartInCustomisation)
{
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    m_editBar.SetLocked(TRUE);
    CZYSPToolbarButton button(ID_FILE_NEW, 0);
    auto payload = Carry(button);
    // Asks the bar directly, with data it would accept if it were not locked, so the lock is what
    // refuses it.
    EXPECT_EQ(m_editBar.OnDragEnter(&payload->object, 0, Center(m_editBar, 0)), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(m_editBar.GetDropIndex(), -1);

    // A right-click selects nothing and opens no menu.
    bool menuOpened = false;
    // A lambda used as a timer procedure cannot capture anything, so it reaches the local flag
    // through a static pointer.
    static bool* s_opened = nullptr;
    s_opened = &menuOpened;
    // An open menu runs its own message loop and would hold up the SendMessage below for good. The
    // timer fires inside that loop, finds the menu by its system window class #32768, notes it and
    // closes it, so a failure is reported and the run does not hang.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        if (::FindWindowW(L"#32768", nullptr)) {
            *s_opened = true;
            ::EndMenu();
        }
    });
    // WM_CONTEXTMENU carries screen coordinates, unlike the mouse messages sent elsewhere.
    CPoint at = OnScreen(m_editBar, Center(m_editBar, 1));
    m_editBar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_editBar.m_hWnd), MAKELPARAM(at.x, at.y));
    PumpPending();
    ::KillTimer(nullptr, timer);
    EXPECT_FALSE(menuOpened);
    EXPECT_EQ(m_editBar.GetSelectedIndex(), -1);
    EXPECT_NE(CZYSPToolBar::GetSelectedToolbar(), &m_editBar);
}

TEST_F(ToolBarCustomizeTest, WidthDragResizesAComboBox)
{
    // The bar holds this very object after InsertButton: the pointer is used below to find its
    // index and rectangle, and the test does not delete it.
    auto* combo = new CZYSPToolbarComboBoxButton(41201, 0, CBS_DROPDOWN, 80);
    ASSERT_GE(m_editBar.InsertButton(combo), 0);
    // The button has no usable rectangle until the bar and then the frame have been laid out.
    m_editBar.AdjustLayout();
    m_frame->RecalcLayout();
    PumpPending();
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    const int index = m_editBar.ButtonToIndex(combo);
    const CRect before = combo->Rect();

    // Two pixels inside the right edge lies in the zone where a press starts a width drag and not
    // a move.
    const CPoint edge(before.right - 2, before.CenterPoint().y);
    Send(m_editBar, WM_LBUTTONDOWN, edge, MK_LBUTTON);
    EXPECT_TRUE(m_editBar.IsResizingButton());
    // With the mouse captured, the bar keeps receiving moves after the pointer has left the button
    // or the bar.
    EXPECT_EQ(::GetCapture(), m_editBar.m_hWnd);
    Send(m_editBar, WM_MOUSEMOVE, edge + CPoint(30, 0), MK_LBUTTON);
    Send(m_editBar, WM_LBUTTONUP, edge + CPoint(30, 0));

    EXPECT_FALSE(m_editBar.IsResizingButton());
    EXPECT_NE(::GetCapture(), m_editBar.m_hWnd);
    // The press must not have been taken for a button drag as well, so the combo box keeps its
    // place.
    EXPECT_EQ(m_editBar.ButtonToIndex(combo), index);
    // The new width runs from the left edge to the cursor, which was grabbed 2 pixels inside.
    EXPECT_EQ(combo->Rect().Width(), before.Width() - 2 + 30);

    // Cancelling leaves the width as it is; a drag shorter than the edge
    // zone changes nothing either.
    const int width = combo->Rect().Width();
    const CPoint newEdge(combo->Rect().right - 2, combo->Rect().CenterPoint().y);
    Send(m_editBar, WM_LBUTTONDOWN, newEdge, MK_LBUTTON);
    Send(m_editBar, WM_MOUSEMOVE, newEdge + CPoint(40, 0), MK_LBUTTON);
    // Windows sends this message when a mouse operation has to be given up. The 40 pixels moved so
    // far must leave no trace.
    m_editBar.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(m_editBar.IsResizingButton());
    EXPECT_EQ(combo->Rect().Width(), width);
    Send(m_editBar, WM_LBUTTONDOWN, newEdge, MK_LBUTTON);
    // Without the minimum distance this would widen the box by 4 - 2 = 2 pixels.
    Send(m_editBar, WM_LBUTTONUP, newEdge + CPoint(4, 0));
    EXPECT_EQ(combo->Rect().Width(), width);
}

TEST_F(ToolBarCustomizeTest, AClickOnAButtonsOwnControlSelectsTheButtonOnlyInCustomisation)
{
    auto* combo = new CZYSPToolbarComboBoxButton(41201, 0, CBS_DROPDOWN, 80);
    ASSERT_GE(m_editBar.InsertButton(combo), 0);
    m_editBar.AdjustLayout();
    m_frame->RecalcLayout();
    PumpPending();
    // The combo box has a window of its own that gets the mouse input, so the bar sees a press
    // there only if the frame filters it out beforehand.
    const HWND control = combo->GetHwnd();
    ASSERT_NE(control, nullptr);
    const int index = m_editBar.ButtonToIndex(combo);
    // The press reaches the frame's message filter as the message loop hands it over.
    const auto press = [&] {
        MSG msg{};
        msg.hwnd = control;
        msg.message = WM_LBUTTONDOWN;
        msg.wParam = MK_LBUTTON;
        msg.lParam = MAKELPARAM(4, 4);
        // TRUE means that the message has been consumed and would not be dispatched to the
        // control.
        return m_frame->PreTranslateMessage(&msg);
    };

    EXPECT_FALSE(press()) << "outside customisation the control takes its click";
    EXPECT_EQ(m_editBar.GetSelectedIndex(), -1);

    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    m_source.m_escape = true;   // the press starts a drag, given up at once
    EXPECT_TRUE(press()) << "the bar takes the click to move the button";
    m_source.m_escape = false;
    EXPECT_EQ(m_editBar.GetSelectedIndex(), index);
    // The drag was given up, so the selection is the only thing the press changed.
    EXPECT_EQ(m_editBar.ButtonToIndex(combo), index);
}

TEST_F(ToolBarCustomizeTest, AltDragMovesAButtonOutsideCustomisation)
{
    CZYSPToolBar::EnableAltCustomization(TRUE);
    const int save = Bar().CommandToIndex(ID_FILE_SAVE);
    {
        // Alt has to stay down until the button is dropped; Drag returns after the drop, so the
        // block covers it.
        HeldKey alt(VK_MENU);
        Drag(Bar(), save, OnScreen(m_editBar, Center(m_editBar, 0) - CPoint(8, 0)));
    }
    EXPECT_EQ(Bar().CommandToIndex(ID_FILE_SAVE), -1);
    // Dropped in the left half of the first button, SAVE becomes the new first item.
    EXPECT_EQ(m_editBar.GetItemID(0), static_cast<UINT>(ID_FILE_SAVE));
    // Alt allows a single drag: once it is over, neither the full mode nor the Alt mode may remain
    // on.
    EXPECT_FALSE(CZYSPToolBar::IsCustomizeMode());
    EXPECT_FALSE(CZYSPToolBar::IsAltCustomizeMode());

    // Without the permission Alt does nothing special: the click runs.
    CZYSPToolBar::EnableAltCustomization(FALSE);
    const std::vector<UINT> ids = Ids(m_editBar);
    {
        HeldKey alt(VK_MENU);
        // A drop point on the other bar is set all the same, so a drag started by mistake would
        // change the ids compared below.
        Drag(m_editBar, 0, OnScreen(Bar(), Center(Bar(), 0)));
        // No drag took over the press, so the button is still down and needs its release.
        Send(m_editBar, WM_LBUTTONUP, Center(m_editBar, 0));
    }
    EXPECT_EQ(Ids(m_editBar), ids);
}

// ---- The drop marker ----

TEST_F(ToolBarCustomizeTest, DropIndexAndMarkerFollowThePoint)
{
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    CRect first, second;
    Bar().GetItemRect(0, &first);
    Bar().GetItemRect(1, &second);
    const int y = first.CenterPoint().y;
    const CZYSPToolbarButton* last = Bar().GetButton(Bar().GetCount() - 1);
    // Each row pairs a point with the insert position and the x coordinate on which the marker
    // stands. The right half of one button and the left half of the next both mean index 1, but
    // each takes the edge of its own button. A point above the bar is judged by x alone; one past
    // the last button or below the last row means the end.
    const struct {
        const char* name;
        CPoint point;
        int index;
        int edge;
    } rows[] = {
        {"left half of the first", CPoint(first.left + 2, y), 0, first.left},
        {"right half of the first", CPoint(first.right - 2, y), 1, first.right},
        {"left half of the second", CPoint(second.left + 2, y), 1, second.left},
        {"above the bar", CPoint(second.left + 2, -5), 1, second.left},
        {"beyond the last", CPoint(last->Rect().right + 40, y), Bar().GetCount(), last->Rect().right},
        {"below the last row", CPoint(first.left + 2, first.bottom + 40), Bar().GetCount(), last->Rect().right},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CRect marker;
        EXPECT_EQ(Bar().FindDropIndex(row.point, marker), row.index);
        CRect client;
        Bar().GetClientRect(&client);
        // The marker is six pixels wide and centred on the edge: an edge at 50 gives 47 to 53.
        CRect expected(row.edge - 3, first.top, row.edge + 3, first.bottom);
        // At the rim of the bar part of the marker would fall outside, and that part is cut off:
        // an edge at 2 gives 0 to 5 and not -1 to 5.
        expected.IntersectRect(&expected, &client);
        EXPECT_EQ(marker, expected);
    }

    // Over the bar the drag shows the marker; leaving erases it.
    CZYSPToolbarButton button(ID_FILE_SAVE, 2);
    auto payload = Carry(button);
    // With no key held the effect is a move; the same point with Ctrl, below, gives a copy.
    EXPECT_EQ(Bar().OnDragEnter(&payload->object, 0, CPoint(second.left + 2, y)),
              static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    EXPECT_EQ(Bar().GetDropIndex(), 1);
    EXPECT_EQ(Bar().GetDropMarker(), CRect(second.left - 3, first.top, second.left + 3, first.bottom));
    EXPECT_EQ(Bar().OnDragOver(&payload->object, MK_CONTROL, CPoint(second.left + 2, y)),
              static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    Bar().OnDragLeave();
    // -1 is the state without a drop position, in which the marker is empty too.
    EXPECT_EQ(Bar().GetDropIndex(), -1);
    EXPECT_TRUE(Bar().GetDropMarker().IsRectEmpty());
    EXPECT_TRUE(CZYSPToolBar::GetDropSource().m_bOutsideToolbars);
}

TEST_F(ToolBarCustomizeTest, MarkerIsAnIBeamOfTwoPixelLines)
{
    // Right and bottom are exclusive, so the marker covers columns 10 to 15 and rows 2 to 19.
    const CRect marker(10, 2, 16, 20);
    CClientDC screen(&Bar());
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 30, 30));
    CBitmap* old = memory.SelectObject(&bitmap);
    // A new bitmap has undefined contents; the white ground makes each other colour count as
    // drawn.
    memory.FillSolidRect(0, 0, 30, 30, RGB(255, 255, 255));
    Bar().DrawDragMarker(&memory, marker);
    std::vector<CPoint> inked;
    // Row by row and then by column, the same order in which the expected points are built, so the
    // two lists can be compared directly.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            if (memory.GetPixel(x, y) != RGB(255, 255, 255))
                inked.push_back(CPoint(x, y));
        }
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back before both are destroyed.
    memory.SelectObject(old);
    std::vector<CPoint> expected;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            // The stem is the two columns around the middle: (10 + 16) / 2 = 13 gives 12 and 13.
            // At each end an outer line of six pixels, 10 to 15, and an inner one of four, 11 to
            // 14, form the serifs.
            const bool stem = (x == 12 || x == 13) && y >= 2 && y < 20;
            const bool outer = (y == 2 || y == 19) && x >= 10 && x < 16;
            const bool inner = (y == 3 || y == 18) && x >= 11 && x < 15;
            if (stem || outer || inner)
                expected.push_back(CPoint(x, y));
        }
    }
    EXPECT_EQ(inked, expected);
}

// ---- The context menu ----

TEST_F(ToolBarCustomizeTest, ContextMenuOffersTheButtonsCommandsAndGraysStartGroupOnTheFirst)
{
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    struct Seen {
        UINT startGroup = 0;
        UINT copyImage = 0;
        UINT image = 0;
        int items = 0;
    };
    // Static because the timer procedure below cannot capture locals.
    static Seen s_seen;
    // Opens the context menu over a button, reads it from a timer while it is showing, and closes
    // it again. SendMessage returns only when the menu has closed, so s_seen is filled in by then.
    auto open = [&](int index) {
        // Cleared first, so that an earlier menu's values cannot pass for this one's.
        s_seen = Seen{};
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
            HWND popup = ::FindWindowW(L"#32768", nullptr);
            if (!popup)
                return;
            // Asks the popup window for its menu handle. The states are read here because the menu
            // may no longer exist once it has closed.
            auto menu = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
            if (menu) {
                s_seen.items = ::GetMenuItemCount(menu);
                s_seen.startGroup = ::GetMenuState(menu, ID_ZYSP_BUTTON_START_GROUP, MF_BYCOMMAND);
                s_seen.copyImage = ::GetMenuState(menu, ID_ZYSP_BUTTON_COPY_IMAGE, MF_BYCOMMAND);
                s_seen.image = ::GetMenuState(menu, ID_ZYSP_BUTTON_IMAGE, MF_BYCOMMAND);
            }
            ::EndMenu();
        });
        const CPoint at = OnScreen(Bar(), Center(Bar(), index));
        Bar().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Bar().m_hWnd), MAKELPARAM(at.x, at.y));
        ::KillTimer(nullptr, timer);
    };

    open(0);
    // The right-click also selects the button, and the menu's commands then act on that selection.
    EXPECT_EQ(Bar().GetSelectedIndex(), 0);
    EXPECT_EQ(s_seen.items, 10);
    // Nothing stands before the first button, so there is no group to start and the command is
    // greyed.
    EXPECT_NE(s_seen.startGroup & MF_GRAYED, 0u);
    EXPECT_EQ(s_seen.copyImage & MF_GRAYED, 0u);
    EXPECT_NE(s_seen.image & MF_CHECKED, 0u);

    const int cut = Bar().CommandToIndex(ID_EDIT_CUT);
    open(cut);
    EXPECT_EQ(Bar().GetSelectedIndex(), cut);
    EXPECT_EQ(s_seen.startGroup & MF_GRAYED, 0u);
    // CUT follows a separator and already starts a group, which the check mark shows.
    EXPECT_NE(s_seen.startGroup & MF_CHECKED, 0u);
    open(1);
    // OPEN follows NEW directly: the command is available but not checked.
    EXPECT_EQ(s_seen.startGroup & (MF_GRAYED | MF_CHECKED), 0u);
}

TEST_F(ToolBarCustomizeTest, ContextCommandsChangeTheSelectedButton)
{
    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    // Gives the reset row an image to return to. The table belongs to the class, so the end of the
    // test clears it.
    CZYSPToolBar::SetDefaultImage(ID_FILE_OPEN, 1);
    struct Row {
        const char* name;
        UINT command;
        // Prepares the selected button (at index 1, ID_FILE_OPEN).
        void (*prepare)(CZYSPToolbarButton& button);
        // Gets the item count from before the command. The button pointer is the one from before
        // as well, so the row that deletes the button must not use it.
        void (*check)(CZYSPToolBar& bar, CZYSPToolbarButton* button, int count);
    };
    const Row rows[] = {
        {"text only", ID_ZYSP_BUTTON_TEXT, [](CZYSPToolbarButton& b) { b.m_strText = L"&Open"; },
         [](CZYSPToolBar&, CZYSPToolbarButton* b, int) {
             EXPECT_TRUE(b->m_bText);
             EXPECT_FALSE(b->m_bImage);
         }},
        {"image and text", ID_ZYSP_BUTTON_IMAGE_TEXT, [](CZYSPToolbarButton& b) { b.m_strText = L"&Open"; },
         [](CZYSPToolBar&, CZYSPToolbarButton* b, int) {
             EXPECT_TRUE(b->m_bText);
             EXPECT_TRUE(b->m_bImage);
         }},
        {"image only", ID_ZYSP_BUTTON_IMAGE,
         [](CZYSPToolbarButton& b) {
             b.m_bText = TRUE;
             b.m_bImage = FALSE;
         },
         [](CZYSPToolBar&, CZYSPToolbarButton* b, int) {
             EXPECT_FALSE(b->m_bText);
             EXPECT_TRUE(b->m_bImage);
         }},
        {"text without any text goes back to the image", ID_ZYSP_BUTTON_TEXT,
         [](CZYSPToolbarButton& b) {
             // With neither a text of its own nor a string resource to take one from, the button
             // would have nothing to show as text only.
             b.m_nID = kNoStringCommand;
             b.m_strText.Empty();
         },
         [](CZYSPToolBar&, CZYSPToolbarButton* b, int) {
             EXPECT_FALSE(b->m_bText);
             EXPECT_TRUE(b->m_bImage);
         }},
        {"reset takes the default image", ID_ZYSP_BUTTON_RESET,
         [](CZYSPToolbarButton& b) {
             // Puts the button into a state that differs from the default in each value that the
             // check reads.
             b.m_bUserButton = TRUE;
             b.m_iUserImage = 3;
             b.m_bImage = FALSE;
             b.m_bText = TRUE;
         },
         [](CZYSPToolBar&, CZYSPToolbarButton* b, int) {
             EXPECT_FALSE(b->m_bUserButton);
             EXPECT_EQ(b->GetImage(), 1);
             EXPECT_TRUE(b->m_bImage);
             EXPECT_FALSE(b->m_bText);
         }},
        {"start group inserts a separator", ID_ZYSP_BUTTON_START_GROUP, [](CZYSPToolbarButton&) {},
         [](CZYSPToolBar& bar, CZYSPToolbarButton* b, int count) {
             // The separator takes index 1 and pushes OPEN to 2, and the selection moves along
             // with the button.
             EXPECT_EQ(bar.GetCount(), count + 1);
             EXPECT_TRUE(bar.GetButton(1)->IsSeparator());
             EXPECT_EQ(bar.GetButton(2), b);
             EXPECT_EQ(bar.GetSelectedIndex(), 2);
         }},
        {"delete removes it", ID_ZYSP_BUTTON_DELETE, [](CZYSPToolbarButton&) {},
         [](CZYSPToolBar& bar, CZYSPToolbarButton*, int count) {
             EXPECT_EQ(bar.GetCount(), count - 1);
             EXPECT_EQ(bar.CommandToIndex(ID_FILE_OPEN), -1);
             // SAVE moves up from index 2 into the gap, but the selection does not pass on to it.
             EXPECT_EQ(bar.GetItemID(1), static_cast<UINT>(ID_FILE_SAVE));
             EXPECT_EQ(bar.GetSelectedIndex(), -1);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts each row from the bar as it was loaded, whatever the row before has changed or
        // deleted.
        ASSERT_TRUE(Bar().RestoreOriginalState());
        // Fetched after the restore, which may have replaced the button objects.
        CZYSPToolbarButton* button = Bar().GetButton(1);
        row.prepare(*button);
        m_source.m_dropAt = OnScreen(Bar(), Center(Bar(), 1));
        // Pressing and dropping on the same spot selects the button without moving it.
        Drag(Bar(), 1, m_source.m_dropAt);
        ASSERT_EQ(Bar().GetSelectedIndex(), 1);
        const int count = Bar().GetCount();
        // The id alone, with a high word of zero, is the form in which a menu sends its command.
        Bar().SendMessage(WM_COMMAND, row.command);
        row.check(Bar(), button, count);
    }

    // Start group again on a button that starts one ends the group.
    ASSERT_TRUE(Bar().RestoreOriginalState());
    const int cut = Bar().CommandToIndex(ID_EDIT_CUT);
    Drag(Bar(), cut, OnScreen(Bar(), Center(Bar(), cut)));
    const int count = Bar().GetCount();
    Bar().SendMessage(WM_COMMAND, ID_ZYSP_BUTTON_START_GROUP);
    EXPECT_EQ(Bar().GetCount(), count - 1);
    // The separator before CUT goes away, so button and selection move from 4 to 3 and the count
    // falls by one.
    EXPECT_EQ(Bar().GetSelectedIndex(), cut - 1);
    EXPECT_EQ(Bar().GetItemID(cut - 1), static_cast<UINT>(ID_EDIT_CUT));
    CZYSPToolBar::ResetDefaultImages();
}

// ---- Drop target and drop source ----

TEST_F(ToolBarCustomizeTest, DropTargetLetsOnlyThisProcessesButtonsThroughInCustomisation)
{
    // A bar of its own, so that the calls counted come from this test's target alone.
    CCountingToolBar bar;
    ASSERT_TRUE(bar.Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE811));
    ASSERT_TRUE(bar.LoadToolBar(IDR_TKAPP_EDITBAR));
    // The target's methods are called directly, without a real drag, which lets the test choose
    // data, effect and point freely.
    CZYSPToolbarDropTarget target;
    target.Register(&bar);
    ASSERT_EQ(target.GetToolBar(), &bar);
    CZYSPToolbarButton button(ID_FILE_NEW, 0);
    auto payload = Carry(button);
    const CPoint over = Center(bar, 0);

    // Outside customisation nothing is accepted, whatever the data holds.
    EXPECT_EQ(target.OnDragEnter(&bar, &payload->object, 0, over), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(target.OnDropEx(&bar, &payload->object, DROPEFFECT_MOVE, DROPEFFECT_MOVE, over),
              static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    // Refused by the target itself: the bar has not even been asked.
    EXPECT_EQ(bar.m_asked, 0);
    EXPECT_EQ(bar.GetCount(), 4);

    ASSERT_TRUE(CZYSPToolBar::SetCustomizeMode(TRUE));
    // Text, and the same record in another process's format.
    COleDataSource text;
    const wchar_t words[] = L"a file name";
    // Data passed by HGLOBAL has to be movable memory. The size includes the terminating zero: 12
    // characters of 2 bytes make 24. CacheGlobalData hands the block over to the source, so the
    // test does not free it.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(words));
    std::memcpy(::GlobalLock(memory), words, sizeof(words));
    ::GlobalUnlock(memory);
    text.CacheGlobalData(CF_UNICODETEXT, memory);
    COleDataObject textObject;
    textObject.Attach(static_cast<IDataObject*>(text.GetInterface(&IID_IDataObject)), FALSE);

    COleDataSource foreign;
    wchar_t name[64];
    // The format name ends in the process id in hexadecimal, so the next number stands for another
    // process: id 4660 is 1234 here, and the name made ends in 1235.
    swprintf(name, 64, L"ZYSToolbarButton%lx", static_cast<unsigned long>(::GetCurrentProcessId() + 1));
    const auto foreignFormat = static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(name));
    STGMEDIUM medium = {};
    ASSERT_TRUE(payload->object.GetData(CZYSPToolbarButton::GetClipboardFormat(), &medium));
    const SIZE_T size = ::GlobalSize(medium.hGlobal);
    // The foreign source needs a block of its own, as the original is released with the medium.
    // Its bytes are the same, so only the format name can be the reason for refusing it.
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(::GlobalLock(copy), ::GlobalLock(medium.hGlobal), size);
    ::GlobalUnlock(copy);
    ::GlobalUnlock(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    foreign.CacheGlobalData(foreignFormat, copy);
    COleDataObject foreignObject;
    foreignObject.Attach(static_cast<IDataObject*>(foreign.GetInterface(&IID_IDataObject)), FALSE);

    // All three entry points are tried, since a drop must be refused even if no enter or over call
    // came before it.
    for (COleDataObject* refused : {&textObject, &foreignObject}) {
        EXPECT_EQ(target.OnDragEnter(&bar, refused, 0, over), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
        EXPECT_EQ(target.OnDragOver(&bar, refused, 0, over), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
        EXPECT_EQ(target.OnDropEx(&bar, refused, DROPEFFECT_MOVE, DROPEFFECT_MOVE, over),
                  static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    }
    EXPECT_EQ(bar.m_asked, 0);
    EXPECT_EQ(bar.GetCount(), 4);

    // This process's button goes in where the point is.
    EXPECT_EQ(target.OnDragEnter(&bar, &payload->object, 0, over - CPoint(5, 0)),
              static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    EXPECT_EQ(target.OnDropEx(&bar, &payload->object, DROPEFFECT_MOVE, DROPEFFECT_MOVE | DROPEFFECT_COPY,
                              over - CPoint(5, 0)),
              static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    EXPECT_GT(bar.m_asked, 0);
    EXPECT_EQ(bar.GetCount(), 5);
    EXPECT_EQ(bar.GetItemID(0), static_cast<UINT>(ID_FILE_NEW));
    EXPECT_FALSE(bar.GetButton(0)->m_bDragFromCollection);
    // Destroyed here because the bar is a local object and its window must not outlive it.
    bar.DestroyWindow();
}

TEST_F(ToolBarCustomizeTest, DropSourceCursorsFollowTheEffect)
{
    CZYSPToolbarDropSource source;
    EXPECT_TRUE(source.m_bDragStarted);
    ASSERT_TRUE(source.LoadCursors());
    const HCURSOR cursors[] = {source.GetDeleteCursor(), source.GetMoveCursor(), source.GetCopyCursor()};
    for (HCURSOR cursor : cursors) {
        ICONINFO info = {};
        // GetIconInfo creates new bitmaps for the caller on each call, so they are deleted below.
        // The colour bitmap is null for a monochrome cursor.
        ASSERT_TRUE(::GetIconInfo(cursor, &info));
        EXPECT_EQ(info.xHotspot, 6u);
        EXPECT_EQ(info.yHotspot, 3u);
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
    }
    EXPECT_NE(cursors[0], cursors[1]);
    EXPECT_NE(cursors[1], cursors[2]);

    // The last row adds the scroll flag to the move, so the effect has to be tested by its bits
    // and not by equality.
    const struct {
        DROPEFFECT effect;
        HCURSOR cursor;
    } rows[] = {
        {DROPEFFECT_COPY, source.GetCopyCursor()},
        {DROPEFFECT_MOVE, source.GetMoveCursor()},
        {DROPEFFECT_NONE, source.GetDeleteCursor()},
        {DROPEFFECT_MOVE | DROPEFFECT_SCROLL, source.GetMoveCursor()},
    };
    for (const auto& row : rows) {
        // S_OK tells OLE that the source has set the cursor itself; DRAGDROP_S_USEDEFAULTCURSORS
        // would bring back the standard ones.
        EXPECT_EQ(source.GiveFeedback(row.effect), S_OK);
        EXPECT_EQ(::GetCursor(), row.cursor) << row.effect;
    }

    // Esc is kept for the bar and cancels; the released button drops.
    EXPECT_EQ(source.QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_TRUE(source.m_bEscapePressed);
    // The drop needs a drag that has started and the button whose release ends it; with no button
    // in the key state, that release has happened.
    source.m_bDragStarted = TRUE;
    source.m_dwButtonDrop = MK_LBUTTON;
    EXPECT_EQ(source.QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
    // The Esc from the query before must not stick, or this drop would look like a cancelled drag.
    EXPECT_FALSE(source.m_bEscapePressed);
}
