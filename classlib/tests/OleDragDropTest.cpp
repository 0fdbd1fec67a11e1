// Drop targets driven through their IDropTarget, and real drags between
// windows under the pointer.

#include "OleTestSupport.h"
#include "WindowTestSupport.h"

#include <chrono>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

namespace {

// One callback as the target saw it.
struct Call {
    // The defaults let an expected row name just what its callback carries: Call("leave") has keys
    // 0, point (0, 0), both effects 0 and no data. Not explicit, so that a braced list becomes a
    // Call in push_back and in the expected vectors.
    Call(std::string n, DWORD k = 0, CPoint p = CPoint(0, 0), DROPEFFECT e = 0, DROPEFFECT l = 0, std::string d = {})
        : name(std::move(n)), keyState(k), point(p), effect(e), list(l), data(std::move(d))
    {
    }
    std::string name;
    DWORD keyState;
    CPoint point;
    DROPEFFECT effect;  // OnDrop's effect, OnDropEx's default
    DROPEFFECT list;    // OnDropEx's allowed effects
    std::string data;   // what the drop read

    // All six fields count, so a value that a callback does not record must stay at its default in
    // the expected row too: a "drop" row has key state 0 and list 0.
    bool operator==(const Call& o) const
    {
        return name == o.name && keyState == o.keyState && point == o.point && effect == o.effect &&
               list == o.list && data == o.data;
    }
};

// The test library prints a mismatch through this operator, found because it shares Call's
// namespace; without it a failed comparison of calls would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Call& c)
{
    return os << c.name << "(keys " << c.keyState << ", " << c.point.x << "," << c.point.y << ", effect "
              << c.effect << ", list " << c.list << ", data '" << c.data << "')";
}

// A target that records its callbacks and answers as told.
class RecordingTarget : public COleDropTarget {
public:
    // cf is the format that OnDrop reads; the other callbacks do not look at the data.
    explicit RecordingTarget(CLIPFORMAT cf) : m_cf(cf) {}

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject*, DWORD dwKeyState, CPoint point) override
    {
        m_calls.push_back({"enter", dwKeyState, point});
        // The window passed in has to be the one that Register stored in m_hWnd.
        EXPECT_EQ(m_hWnd, pWnd->GetSafeHwnd());
        return m_answer;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD dwKeyState, CPoint point) override
    {
        m_calls.push_back({"over", dwKeyState, point});
        return m_answer;
    }
    void OnDragLeave(CWnd*) override { m_calls.push_back(Call("leave")); }
    DROPEFFECT OnDropEx(CWnd*, COleDataObject*, DROPEFFECT dropDefault, DROPEFFECT dropList, CPoint point) override
    {
        // OnDropEx gets no key state, so 0 is recorded. The default effect goes to effect and the
        // allowed ones to list.
        m_calls.push_back({"dropex", 0, point, dropDefault, dropList});
        return m_dropExAnswer;
    }
    BOOL OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override
    {
        // The bytes are read during the callback and kept as a string, so a test can compare them
        // after the drag has let go of its data object.
        m_calls.push_back({"drop", 0, point, dropEffect, 0, TakeGlobal(pDataObject->GetGlobalData(m_cf))});
        return TRUE;
    }
    // Asked before the enter and over callbacks. Answering no effect lets a point close to the
    // edge, such as the (5, 6) used below, reach those callbacks; with m_bAutoScroll set, the
    // library's own border scrolling decides instead.
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override
    {
        return m_bAutoScroll ? AutoScroll(pWnd, dwKeyState, point) : DROPEFFECT_NONE;
    }

    std::vector<Call> m_calls;
    // Answered to enter and over alike, before the library filters it by the effects the source
    // allows.
    DROPEFFECT m_answer = DROPEFFECT_COPY;
    // -1 means "not handled here" and sends the drop on to OnDrop; another value is taken as the
    // drop's result and OnDrop is not called.
    DROPEFFECT m_dropExAnswer = (DROPEFFECT)-1;
    bool m_bAutoScroll = false;

private:
    CLIPFORMAT m_cf;
};

// A window that counts the scroll messages it gets.
class ScrollCountingWnd : public CWnd {
public:
    // Records first and then passes the message on, so the window still behaves as a plain CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VSCROLL)
            m_vscrolls.push_back(LOWORD(wParam));
        // A second press at the same place is a double click.
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
            ++m_nButtonDowns;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // The scroll codes in order of arrival, such as SB_LINEDOWN; the low word of wParam holds the
    // code, the high word a thumb position.
    std::vector<WORD> m_vscrolls;
    int m_nButtonDowns = 0;
};

class DropTargetTest : public OleTest {
protected:
    void SetUp() override
    {
        OleTest::SetUp();
        m_cf = TestFormat(L"ClassLib Test Drop");
        // The vertical scroll bar is there for the auto scroll test. The window is never shown:
        // these tests call the IDropTarget directly and need no pointer over it.
        ASSERT_TRUE(m_wnd.CreateEx(0, TestWndClass(), L"target", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 40, 60, 300, 200,
                                   nullptr, nullptr));
        m_source.CacheGlobalData(m_cf, GlobalFromBytes("dropped bytes"));
    }
    void TearDown() override
    {
        // Also runs after a test that destroyed the window itself, as the registration test does.
        m_wnd.DestroyWindow();
        OleTest::TearDown();
    }

    // The tests pass this pointer on without releasing it, since m_source lives as long as the
    // fixture.
    IDataObject* Data() { return static_cast<IDataObject*>(m_source.GetInterface(&IID_IDataObject)); }
    static IDropTarget* Iface(COleDropTarget& target)
    {
        return static_cast<IDropTarget*>(target.GetInterface(&IID_IDropTarget));
    }
    // A point of the window's client area in screen coordinates.
    POINTL Screen(int x, int y)
    {
        // IDropTarget takes screen coordinates and the callbacks get client ones, so a test that
        // sends Screen(30, 40) expects CPoint(30, 40) back wherever the window stands.
        POINT pt{x, y};
        ::ClientToScreen(m_wnd.m_hWnd, &pt);
        return POINTL{pt.x, pt.y};
    }

    CLIPFORMAT m_cf = 0;
    ScrollCountingWnd m_wnd;
    COleDataSource m_source;    // on the stack of the fixture: its creator's reference stays
};

}  // namespace

// An allowed effect stays, and a copy or move that is not allowed turns into the other one if that
// is allowed. A link is not swapped. The scroll bit passes although the allowed set lacks it:
// scroll with copy, where just move is allowed, gives scroll with move.
TEST(AfxFilterDropEffect, KeepsAllowedEffectsAndSwapsCopyAndMove)
{
    const struct {
        DROPEFFECT effect, allowed, expected;
    } rows[] = {
        {DROPEFFECT_COPY, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {DROPEFFECT_MOVE, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {DROPEFFECT_MOVE, DROPEFFECT_LINK, DROPEFFECT_NONE},
        {DROPEFFECT_LINK, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_NONE},
        {DROPEFFECT_NONE, DROPEFFECT_COPY, DROPEFFECT_NONE},
        // A move that a target of the framework accepted: the extra bit
        // travels back to the source.
        {DROPEFFECT_MOVE | 8, DROPEFFECT_COPY | DROPEFFECT_MOVE | 8, DROPEFFECT_MOVE | 8},
        {DROPEFFECT_SCROLL | DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_SCROLL | DROPEFFECT_MOVE},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.expected, AfxFilterDropEffect(row.effect, row.allowed)) << row.effect << " / " << row.allowed;
}

// A registration needs both sides free: a window without a target and a target without a window.
// Each refusal here breaks one of the two conditions.
TEST_F(DropTargetTest, RegistersAWindowOnceAndRevokeAllowsItAgain)
{
    COleDropTarget first, second;
    ASSERT_TRUE(first.Register(&m_wnd));
    EXPECT_EQ(m_wnd.m_hWnd, first.m_hWnd);
    EXPECT_FALSE(second.Register(&m_wnd));
    // A refused Register leaves the target unattached, which is why it can serve the other window
    // below.
    EXPECT_EQ(nullptr, second.m_hWnd);
    EXPECT_FALSE(first.Register(&m_wnd));

    CWnd other;
    ASSERT_TRUE(CreateTopLevel(other));
    EXPECT_FALSE(first.Register(&other)) << "one target serves one window";
    EXPECT_TRUE(second.Register(&other));
    // Without this the later Register of second on m_wnd would be refused, however free that
    // window is.
    second.Revoke();

    first.Revoke();
    EXPECT_EQ(nullptr, first.m_hWnd);
    EXPECT_TRUE(second.Register(&m_wnd));
    // Destroying the window revokes its target.
    m_wnd.DestroyWindow();
    // The target outlives its window here, and its handle must be cleared for the next Register to
    // succeed.
    EXPECT_EQ(nullptr, second.m_hWnd);
    EXPECT_TRUE(second.Register(&other));
    other.DestroyWindow();
}

// OLE is initialised per thread, so a new thread has none, whatever other tests did on the main
// one. The window is made and destroyed on that thread, as Windows demands.
TEST(DropTargetWithoutOle, RegisterFailsCleanly)
{
    // Starts as TRUE so that an ASSERT leaving the thread's function early still fails the check
    // at the end.
    BOOL registered = TRUE;
    std::thread([&] {
        CWnd wnd;
        ASSERT_TRUE(CreateTopLevel(wnd));
        COleDropTarget target;
        registered = target.Register(&wnd);
        EXPECT_EQ(nullptr, target.m_hWnd);
        wnd.DestroyWindow();
        // The library's state belongs to the thread, so it is given up here, before the thread
        // ends.
        AfxTermThreadState();
    }).join();
    EXPECT_FALSE(registered);
}

// A window that is not a view answers no effect and takes no drop.
TEST_F(DropTargetTest, PlainWindowAnswersNoEffect)
{
    COleDropTarget target;
    ASSERT_TRUE(target.Register(&m_wnd));
    IDropTarget* p = Iface(target);
    // The effect goes both ways: the allowed effects in, the answer out. It is set again before
    // the calls that follow, or the last answer would serve as the allowed set.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, p->DragEnter(Data(), MK_LBUTTON, Screen(10, 10), &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, p->DragOver(MK_LBUTTON, Screen(12, 10), &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    effect = DROPEFFECT_COPY;
    // The call itself succeeds; the refusal shows in the effect alone.
    EXPECT_EQ(S_OK, p->Drop(Data(), 0, Screen(12, 10), &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
}

TEST_F(DropTargetTest, CallbacksGetKeyStateClientPointAndAnswerTheirEffects)
{
    RecordingTarget target(m_cf);
    ASSERT_TRUE(target.Register(&m_wnd));
    IDropTarget* p = Iface(target);

    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // The target answers copy, which is among the allowed effects and so comes back unchanged.
    ASSERT_EQ(S_OK, p->DragEnter(Data(), MK_LBUTTON | MK_CONTROL, Screen(30, 40), &effect));
    EXPECT_EQ(DROPEFFECT_COPY, effect);
    // Only moving is allowed: the copy the target asks for becomes a move.
    effect = DROPEFFECT_MOVE;
    ASSERT_EQ(S_OK, p->DragOver(MK_LBUTTON, Screen(31, 42), &effect));
    EXPECT_EQ(DROPEFFECT_MOVE, effect);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // OnDragOver answers copy, OnDropEx gets it as the default and answers -1, and OnDrop then
    // returns TRUE, which makes copy the result.
    ASSERT_EQ(S_OK, p->Drop(Data(), MK_CONTROL, Screen(33, 44), &effect));
    EXPECT_EQ(DROPEFFECT_COPY, effect);

    const std::vector<Call> expected = {
        {"enter", MK_LBUTTON | MK_CONTROL, CPoint(30, 40)},
        {"over", MK_LBUTTON, CPoint(31, 42)},
        // The drop asks for the effect of the keys held at the drop first.
        {"over", MK_CONTROL, CPoint(33, 44)},
        {"dropex", 0, CPoint(33, 44), DROPEFFECT_COPY, DROPEFFECT_COPY | DROPEFFECT_MOVE},
        {"drop", 0, CPoint(33, 44), DROPEFFECT_COPY, 0, "dropped bytes"},
    };
    EXPECT_EQ(expected, target.m_calls);
}

TEST_F(DropTargetTest, DropExThatHandlesTheDropKeepsOnDropOut)
{
    RecordingTarget target(m_cf);
    // Copy differs from this answer, so the result shows whether it came from OnDropEx or from the
    // default effect.
    target.m_dropExAnswer = DROPEFFECT_MOVE | 8;
    ASSERT_TRUE(target.Register(&m_wnd));
    IDropTarget* p = Iface(target);
    // 11 is copy (1), move (2) and the extra bit 8, so the answer of 10 lies within the allowed
    // effects.
    DWORD effect = 11;
    ASSERT_EQ(S_OK, p->DragEnter(Data(), MK_LBUTTON, Screen(5, 6), &effect));
    effect = 11;
    ASSERT_EQ(S_OK, p->Drop(Data(), 0, Screen(5, 6), &effect));
    EXPECT_EQ(DROPEFFECT_MOVE | 8u, effect);
    // The three are enter, the over that the drop makes first, and dropex; a call of OnDrop would
    // be a fourth.
    ASSERT_EQ(3u, target.m_calls.size());
    EXPECT_EQ("dropex", target.m_calls.back().name);
}

TEST_F(DropTargetTest, RefusedDropAndLeaveCallNoDrop)
{
    RecordingTarget target(m_cf);
    target.m_answer = DROPEFFECT_NONE;
    ASSERT_TRUE(target.Register(&m_wnd));
    IDropTarget* p = Iface(target);
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(S_OK, p->DragEnter(Data(), MK_LBUTTON, Screen(5, 6), &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    ASSERT_EQ(S_OK, p->DragLeave());
    // Over without an enter is a caller's fault.
    effect = DROPEFFECT_COPY;
    // The leave ended the drag, so the call is refused before it reaches the target: the list of
    // names below has no "over" between "leave" and the second "enter".
    EXPECT_EQ(E_UNEXPECTED, p->DragOver(MK_LBUTTON, Screen(5, 6), &effect));

    effect = DROPEFFECT_COPY;
    ASSERT_EQ(S_OK, p->DragEnter(Data(), MK_LBUTTON, Screen(5, 6), &effect));
    effect = DROPEFFECT_COPY;
    ASSERT_EQ(S_OK, p->Drop(Data(), 0, Screen(5, 6), &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    std::vector<std::string> names;
    for (const Call& c : target.m_calls)
        names.push_back(c.name);
    // A drop with no effect still reaches OnDropEx, but its -1 then leads to no OnDrop.
    EXPECT_EQ((std::vector<std::string>{"enter", "leave", "enter", "over", "dropex"}), names);
}

// The scroll border of a window with a vertical scroll bar: the first step
// after the delay, leaving the target's own handling meanwhile.
TEST_F(DropTargetTest, AutoScrollStepsAfterTheDelayInTheBorder)
{
    RecordingTarget target(m_cf);
    target.m_bAutoScroll = true;
    ASSERT_TRUE(target.Register(&m_wnd));
    IDropTarget* p = Iface(target);
    CRect client;
    m_wnd.GetClientRect(&client);
    const int inset = COleDropTarget::GetScrollInset();
    EXPECT_EQ(DD_DEFSCROLLINSET, inset);

    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(S_OK, p->DragEnter(Data(), MK_LBUTTON, Screen(50, 50), &effect));
    EXPECT_EQ(DROPEFFECT_COPY, effect);
    // Into the bottom border: scrolling, no scroll yet, the target is left.
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // Half the inset above the bottom edge lies within the border. The effect now follows the
    // keys, not m_answer: move without Ctrl, copy with it in the loop below.
    ASSERT_EQ(S_OK, p->DragOver(MK_LBUTTON, Screen(50, client.bottom - inset / 2), &effect));
    EXPECT_EQ(DROPEFFECT_SCROLL | DROPEFFECT_MOVE, effect);
    EXPECT_TRUE(m_wnd.m_vscrolls.empty());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Repeats the call at one place, as OLE does while the pointer rests, until two steps are
    // seen. When time runs out the loop just ends, and the comparison after it fails.
    while (m_wnd.m_vscrolls.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        ASSERT_EQ(S_OK, p->DragOver(MK_LBUTTON | MK_CONTROL, Screen(50, client.bottom - inset / 2), &effect));
        EXPECT_EQ(DROPEFFECT_SCROLL | DROPEFFECT_COPY, effect);
    }
    EXPECT_EQ((std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN}), m_wnd.m_vscrolls);
    // Back inside: the target is entered again.
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(S_OK, p->DragOver(MK_LBUTTON, Screen(50, 50), &effect));
    EXPECT_EQ(DROPEFFECT_COPY, effect);
    std::vector<std::string> names;
    for (const Call& c : target.m_calls)
        names.push_back(c.name);
    // Returning from the border gives an enter, not an over, because the target was left when
    // scrolling began. The calls made while scrolling do not show.
    EXPECT_EQ((std::vector<std::string>{"enter", "leave", "enter"}), names);
    // Ends the drag before the target goes; the names are already compared, so this leave does not
    // count.
    p->DragLeave();
}

namespace {

// A view whose drop virtuals record their calls and answer as told.
class DropView : public CView {
public:
    // CView leaves OnDraw pure, so the class could not be created without it.
    void OnDraw(CDC*) override {}
    DROPEFFECT OnDragEnter(COleDataObject*, DWORD dwKeyState, CPoint point) override
    {
        m_calls.push_back(Call("enter", dwKeyState, point));
        return DROPEFFECT_MOVE;
    }
    DROPEFFECT OnDragOver(COleDataObject*, DWORD dwKeyState, CPoint point) override
    {
        m_calls.push_back(Call("over", dwKeyState, point));
        return dwKeyState & MK_CONTROL ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    void OnDragLeave() override { m_calls.push_back(Call("leave")); }
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override
    {
        m_calls.push_back(Call("drop", 0, point, dropEffect, 0, TakeGlobal(pDataObject->GetGlobalData(m_cf))));
        return TRUE;
    }
    // Recorded, unlike in RecordingTarget, to show that the scroll question comes before enter and
    // over. No effect as the answer lets those two follow.
    DROPEFFECT OnDragScroll(DWORD dwKeyState, CPoint point) override
    {
        m_calls.push_back(Call("scroll", dwKeyState, point));
        return DROPEFFECT_NONE;
    }
    CLIPFORMAT m_cf = 0;
    std::vector<Call> m_calls;
};

}  // namespace

// The target of a view calls the view's own drop virtuals.
TEST_F(DropTargetTest, ViewGetsTheCallbacksThroughItsVirtuals)
{
    auto* pView = new DropView;     // a view deletes itself with its window
    pView->m_cf = m_cf;
    ASSERT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(20, 10, 220, 150), &m_wnd,
                              AFX_IDW_PANE_FIRST, nullptr));
    COleDropTarget target;
    ASSERT_TRUE(target.Register(pView));
    IDropTarget* p = Iface(target);
    // Relative to the view's client area; the fixture's Screen would be off by the view's place in
    // its parent.
    auto screen = [&](int x, int y) {
        POINT pt{x, y};
        ::ClientToScreen(pView->m_hWnd, &pt);
        return POINTL{pt.x, pt.y};
    };

    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(S_OK, p->DragEnter(Data(), MK_LBUTTON, screen(5, 6), &effect));
    EXPECT_EQ(DROPEFFECT_MOVE, effect);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(S_OK, p->DragOver(MK_LBUTTON | MK_CONTROL, screen(7, 8), &effect));
    EXPECT_EQ(DROPEFFECT_COPY, effect);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(S_OK, p->DragLeave());
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(S_OK, p->DragEnter(Data(), MK_LBUTTON, screen(9, 10), &effect));
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // The view's OnDragOver sees Ctrl and answers copy, so the drop is a copy although the enter
    // before it answered move.
    ASSERT_EQ(S_OK, p->Drop(Data(), MK_CONTROL, screen(11, 12), &effect));
    EXPECT_EQ(DROPEFFECT_COPY, effect);

    // There is no "scroll" before the last "over": the drop asks for the effect directly.
    const std::vector<Call> expected = {
        Call("scroll", MK_LBUTTON, CPoint(5, 6)),
        Call("enter", MK_LBUTTON, CPoint(5, 6)),
        Call("scroll", MK_LBUTTON | MK_CONTROL, CPoint(7, 8)),
        Call("over", MK_LBUTTON | MK_CONTROL, CPoint(7, 8)),
        Call("leave"),
        Call("scroll", MK_LBUTTON, CPoint(9, 10)),
        Call("enter", MK_LBUTTON, CPoint(9, 10)),
        Call("over", MK_CONTROL, CPoint(11, 12)),
        Call("drop", 0, CPoint(11, 12), DROPEFFECT_COPY, 0, "dropped bytes"),
    };
    // Compared before the view is destroyed, since pView is not valid after that.
    EXPECT_EQ(expected, pView->m_calls);
    // Destroying the view revokes its target.
    pView->DestroyWindow();
    EXPECT_EQ(nullptr, target.m_hWnd);
}

// ---- Real drags ----

namespace {

// Drops at its first query and counts the queries.
class DroppingSource : public COleDropSource {
public:
    SCODE QueryContinueDrag(BOOL, DWORD) override
    {
        // Just the first query stores the pointer's place; (-1, -1) stays if the drag never
        // started.
        if (m_nQueries++ == 0)
            ::GetCursorPos(&m_firstQueryAt);
        return DRAGDROP_S_DROP;
    }
    int m_nQueries = 0;
    POINT m_firstQueryAt{-1, -1};   // where the pointer was when the drag began
};

// Absolute moves use a scale of 0 to 65535 over the primary screen: x = 0 gives 0 and the last
// column gives 65535. Without MOUSEEVENTF_ABSOLUTE, x and y are ignored and a button acts where
// the pointer is.
void SendMouse(DWORD flags, int x = 0, int y = 0)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        input.mi.dx = MulDiv(x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    ::SendInput(1, &input, sizeof input);
}

// Pumps until pred holds, for at most a generous deadline.
bool PumpUntil(const std::function<bool()>& pred)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        PumpPending();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

class DragTest : public OleTest {
protected:
    void SetUp() override
    {
        OleTest::SetUp();
        ::GetCursorPos(&m_ptSaved);
        m_cf = TestFormat(L"ClassLib Test Drag");
        // Far from where other tests put their windows.
        ASSERT_TRUE(m_sourceWnd.CreateEx(0, TestWndClass(), L"drag source", WS_POPUP | WS_VISIBLE, 700, 500, 200, 150,
                                         nullptr, nullptr));
        ASSERT_TRUE(m_targetWnd.CreateEx(0, TestWndClass(), L"drop target", WS_POPUP | WS_VISIBLE, 950, 500, 200, 150,
                                         nullptr, nullptr));
        m_sourceWnd.SetForegroundWindow();
        m_sourceWnd.SetFocus();
        PumpPending();
        // On the heap so that TearDown can end it at a chosen moment, while its window and OLE
        // still exist.
        m_pTarget = std::make_unique<RecordingTarget>(m_cf);
        ASSERT_TRUE(m_pTarget->Register(&m_targetWnd));
        m_dataSource.CacheGlobalData(m_cf, GlobalFromBytes("dragged bytes"));
    }
    void TearDown() override
    {
        // A button left down would carry over into later tests. The high bit, seen as a negative
        // value, means it is down now.
        if (::GetAsyncKeyState(VK_LBUTTON) < 0)
            SendMouse(MOUSEEVENTF_LEFTUP);
        PumpPending();
        // Before the windows are destroyed and before the base class's TearDown.
        m_pTarget.reset();
        m_sourceWnd.DestroyWindow();
        m_targetWnd.DestroyWindow();
        ::SetCursorPos(m_ptSaved.x, m_ptSaved.y);
        OleTest::TearDown();
    }

    // Presses the left button over the source window's point and waits
    // until the window has seen the press.
    void PressOverSource(POINT pt)
    {
        ASSERT_TRUE(::SetCursorPos(pt.x, pt.y));
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpUntil([&] { return m_sourceWnd.m_nButtonDowns > 0; }));
        // GetKeyState follows the messages this thread has taken from its queue, so it reports the
        // button as down only after the pumping above.
        ASSERT_LT(::GetKeyState(VK_LBUTTON), 0);
    }
    // In screen coordinates: (800, 575) for the source window and (1050, 575) for the target
    // window.
    static POINT CentreOf(CWnd& wnd)
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        return rect.CenterPoint();
    }

    POINT m_ptSaved{};
    CLIPFORMAT m_cf = 0;
    ScrollCountingWnd m_sourceWnd;
    CWnd m_targetWnd;
    std::unique_ptr<RecordingTarget> m_pTarget;
    COleDataSource m_dataSource;
};

}  // namespace

TEST_F(DragTest, DropOverATargetWindowDeliversTheData)
{
    const POINT over = CentreOf(m_targetWnd);
    ASSERT_TRUE(::SetCursorPos(over.x, over.y));
    // Started at once: the pointer is outside the start rectangle.
    CRect start(0, 0, 4, 4);
    DroppingSource dropSource;
    DROPEFFECT effect = m_dataSource.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &start, &dropSource);
    EXPECT_TRUE(dropSource.m_bDragStarted);
    EXPECT_EQ(1, dropSource.m_nQueries);
    EXPECT_EQ(DROPEFFECT_COPY, effect);
    ASSERT_FALSE(m_pTarget->m_calls.empty());
    EXPECT_EQ("enter", m_pTarget->m_calls.front().name);
    // Safe to hold as a reference, since the drag is over and nothing more is added to the calls.
    const Call& drop = m_pTarget->m_calls.back();
    EXPECT_EQ("drop", drop.name);
    EXPECT_EQ("dragged bytes", drop.data);
    // The popup has no border, so (1050, 575) on the screen becomes (100, 75) in the client area.
    CPoint client = over;
    m_targetWnd.ScreenToClient(&client);
    EXPECT_EQ(client, drop.point);
}

// What the button and the pointer do before the drag starts decides whether
// it starts.
TEST_F(DragTest, DragStartsOnlyOutsideTheStartRectangleOrAfterTheDelay)
{
    const POINT press = CentreOf(m_sourceWnd);
    const POINT target = CentreOf(m_targetWnd);
    enum class Then { ReleaseInside, MoveOut, Hold };
    const struct {
        const char* name;
        Then then;
        bool started;
        DROPEFFECT effect;
    } rows[] = {
        {"release inside", Then::ReleaseInside, false, DROPEFFECT_NONE},
        {"move out over the target", Then::MoveOut, true, DROPEFFECT_COPY},
        // The drop lands on the source window, which takes no drops.
        {"hold past the delay", Then::Hold, true, DROPEFFECT_NONE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // With the press at (800, 575) this spans 790 to 810 across and 565 to 585 down; the
        // target's centre at x = 1050 is well outside.
        CRect start(press.x - 10, press.y - 10, press.x + 10, press.y + 10);
        m_pTarget->m_calls.clear();
        // PressOverSource waits for a count above 0, so each row starts from none.
        m_sourceWnd.m_nButtonDowns = 0;
        PressOverSource(press);
        // The input is sent beforehand because DoDragDrop does not return until the drag is
        // decided; its own loop finds it. Hold sends nothing, so that the delay alone starts the
        // drag.
        if (row.then == Then::ReleaseInside)
            SendMouse(MOUSEEVENTF_LEFTUP);
        else if (row.then == Then::MoveOut)
            SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, target.x, target.y);
        // A new source for each row, so the query count and the started flag do not carry over.
        auto dropSource = std::make_unique<DroppingSource>();
        const DROPEFFECT effect = m_dataSource.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &start, dropSource.get());
        EXPECT_EQ(row.started, (bool)dropSource->m_bDragStarted);
        // A drag that never started asks its source nothing; a started one ends at its first
        // query.
        EXPECT_EQ(row.started ? 1 : 0, dropSource->m_nQueries);
        EXPECT_EQ(row.effect, effect);
        // The target window is called just in the row that moves over it; in the other two the
        // pointer stays over the source window.
        EXPECT_EQ(row.effect != DROPEFFECT_NONE, !m_pTarget->m_calls.empty());
        if (row.then == Then::Hold) {
            // Begun by the delay: the pointer never left the start rectangle.
            EXPECT_TRUE(start.PtInRect(dropSource->m_firstQueryAt));
        }
        // Two of the rows end with the button still down, since the source drops without waiting
        // for it. It is let go and the messages are taken before the next press.
        if (::GetAsyncKeyState(VK_LBUTTON) < 0)
            SendMouse(MOUSEEVENTF_LEFTUP);
        PumpPending();
    }
}
