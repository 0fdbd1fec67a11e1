// The split layout on real windows: a host window lays its tree out on
// WM_SIZE; bars are dragged and double-clicked with the mouse messages a
// user's hand produces; pane and bar rectangles are checked after each step.

#include "framework/SplitLayout.h"
#include "framework/SplitterWin.h"
#include "framework/controls/ControlsFactory.h"

#include "classlib/AfxRes.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// left, top, right, bottom in the host's client area.
using Box = std::array<int, 4>;

// The client height of the side-by-side scenes; where Pair stacks its panes it becomes the width
// instead, so expected boxes use it for the extent along the bar.
const int kHeight = 200;

// Host and panes share these class parameters. CS_DBLCLKS is what lets a window of the class
// receive double-click messages at all.
LPCWSTR PlainClass()
{
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                               static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
}

// A pane of the layout; counts the times it was moved or sized.
class TestPane : public CWnd, public CQVSplitItem {
public:
    // Set by a test to veto the next split of this pane; while false, the answer is the base
    // class's own.
    bool refuseSplit = false;
    // Placements since the last Scene::ResetCounts. Creating and splitting already move windows,
    // so a test resets this before the step it measures.
    int placements = 0;

    bool CanSplit(int position, bool sideBySide) override
    {
        return !refuseSplit && CQVSplitItem::CanSplit(position, sideBySide);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_WINDOWPOSCHANGED arrives once the change has been made, so a request that is merely
        // being tracked by a bar adds nothing here.
        if (message == WM_WINDOWPOSCHANGED) {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            // With both flags set the window kept its place and size, as for a pure show or
            // z-order change. One flag alone still counts: SWP_NOSIZE without SWP_NOMOVE is a
            // move.
            if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
                ++placements;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The window that holds the panes and lays the tree out when it is sized,
// as a document frame does.
class SplitHost : public CWnd, public CQVSplitManager {
public:
    int positionChanges = 0;  // WM_WINDOWPOSCHANGING: a deferred batch ends with one

    // Creates and shows the host. WS_POPUP without border or caption makes the client area exactly
    // width by height, so a test can work out pane boxes from the numbers it passes.
    bool Open(int width, int height)
    {
        if (!CreateEx(0, PlainClass(), L"split", WS_POPUP | WS_CLIPCHILDREN, 0, 0, width, height, nullptr, nullptr))
            return false;
        // The host has to be visible because IsWindowVisible on a child also looks at its parents.
        // SW_SHOWNA shows it without taking the activation.
        ShowWindow(SW_SHOWNA);
        return true;
    }
    // Sizes the host and, through the WM_SIZE this causes, runs the layout. SetWindowPos sends its
    // messages before it returns, so boxes can be checked on the next line.
    void Resize(int width, int height)
    {
        // SWP_NOMOVE makes the two zeros before the size count for nothing; the host stays where
        // it is.
        SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

protected:
    // Counts position requests to the host itself before passing them on; the host's own Resize
    // raises the count too, so a test clears it just before the step of interest.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_WINDOWPOSCHANGING)
            ++positionChanges;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        // Runs the default handling of the message before the children are placed.
        Default();
        // The root is null from creation until SetRoot, and sizing messages already arrive then. A
        // minimized window reports no useful extent; laying out to it would squeeze the panes to
        // nothing. The root may be a lone pane or a splitter, and Layout gets the client extent
        // and the origin 0, 0.
        if (m_pRoot && type != SIZE_MINIMIZED)
            m_pRoot->Layout(cx, cy, 0, 0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SplitHost, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

LPARAM At(int x, int y)
{
    // Going through short keeps negative coordinates, which drags to the left of or above the bar
    // need: -30 becomes 0xFFE2 in its half of the LPARAM and reads back as -30 when taken as
    // signed.
    return MAKELPARAM(WORD(short(x)), WORD(short(y)));
}

// Casts from the layout interface to the window class behind it. The result is used unchecked by
// the helpers below, so tests assert that the splitter exists first.
CQVSplitterWin* BarOf(CQVSplitterIFace* splitter)
{
    return dynamic_cast<CQVSplitterWin*>(splitter);
}

// The mouse messages of a drag along the bar, in the bar's client coordinates
// (the bar holds the capture from the press on).
void Press(CQVSplitterIFace* splitter, int x, int y)
{
    // SendMessage returns after the bar has handled the message, so tracking state can be read at
    // once and no message loop is needed.
    BarOf(splitter)->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
}
void MoveTo(CQVSplitterIFace* splitter, int x, int y)
{
    // MK_LBUTTON tells the bar that the button is still held during the move. Coordinates may lie
    // far outside the bar, as they do under capture.
    BarOf(splitter)->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(x, y));
}
void Release(CQVSplitterIFace* splitter, int x, int y)
{
    // The key state is 0 because the left button is no longer down when WM_LBUTTONUP is sent.
    BarOf(splitter)->SendMessage(WM_LBUTTONUP, 0, At(x, y));
}
// A double-click's whole sequence: its first click is a drag of no length.
void DoubleClick(CQVSplitterIFace* splitter, UINT keys)
{
    // Point 2, 2 is in the middle of the 4-pixel thickness for both bar directions. The keys, such
    // as MK_SHIFT, go with each message of the sequence, so they read the same whichever one the
    // bar looks at.
    BarOf(splitter)->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, At(2, 2));
    BarOf(splitter)->SendMessage(WM_LBUTTONUP, keys, At(2, 2));
    BarOf(splitter)->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON | keys, At(2, 2));
    BarOf(splitter)->SendMessage(WM_LBUTTONUP, keys, At(2, 2));
}

// A host window with panes; the panes go before the host.
class Scene {
public:
    // A constructor cannot use the ASSERT macros, since they return from the function on failure;
    // EXPECT records the failure and goes on.
    Scene(int width, int height) { EXPECT_TRUE(host.Open(width, height)); }

    // Adds a visible pane that fills the host's client area until a split or a layout places it.
    // The returned reference stays valid when more panes are added, because the vector holds
    // pointers and growing it moves only those.
    TestPane& AddPane()
    {
        auto pane = std::make_unique<TestPane>();
        CRect client;
        host.GetClientRect(&client);
        // Pane ids count up from 100, well apart from the 1000 and upwards that the tests give to
        // bars.
        EXPECT_TRUE(pane->CreateEx(0, PlainClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, client, &host,
                                   100 + UINT(panes.size())));
        panes.push_back(std::move(pane));
        return *panes.back();
    }

    // Gives a window's rectangle in the host's client coordinates. GetWindowRect answers in screen
    // coordinates, and the RECT is then mapped as two points, its top-left and bottom-right
    // corners, so the host's place on the screen does not matter.
    Box BoxOf(HWND wnd) const
    {
        CRect rect;
        ::GetWindowRect(wnd, &rect);
        ::MapWindowPoints(nullptr, host.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return {rect.left, rect.top, rect.right, rect.bottom};
    }
    Box BoxOf(const CWnd& wnd) const { return BoxOf(wnd.m_hWnd); }
    Box BoxOf(CQVSplitterIFace* splitter) const { return BoxOf(BarOf(splitter)->m_hWnd); }

    void ResetCounts()
    {
        for (auto& pane : panes)
            pane->placements = 0;
    }

    // Counts bar windows among the host's direct children by window class. It asks the system and
    // not the tree, so it also finds a bar left behind by a refused split or a deleted splitter.
    // Nested bars count as well, since they are created with the host as parent.
    int CountBars() const
    {
        int count = 0;
        for (HWND child = ::GetWindow(host.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[64] = {};
            ::GetClassNameW(child, name, 64);
            if (std::wstring(name) == CQVSplitterWin::kSideBySideClass ||
                std::wstring(name) == CQVSplitterWin::kStackedClass)
                ++count;
        }
        return count;
    }

    // Declared before the panes because members are destroyed in reverse order: each pane closes
    // its window and leaves the tree while the host still exists. The other way round, destroying
    // the host window would take the pane windows with it.
    SplitHost host;
    std::vector<std::unique_ptr<TestPane>> panes;
};

// Two panes of the given extents on either side of one bar.
struct Pair {
    // Sizes the host so that both extents and the 4-pixel bar fit exactly. With 100 and 300 the
    // host is 404 along the axis and the split position is 102, the middle of a bar from 100 to
    // 104. Extents of 0 are allowed: 0 and 300 put the bar at 0 to 4.
    Pair(bool sideBySide, int first, int second)
        : scene(sideBySide ? first + 4 + second : kHeight, sideBySide ? kHeight : first + 4 + second),
          a(scene.AddPane()), b(scene.AddPane())
    {
        scene.host.SetRoot(&a);
        // The first true keeps a before the bar. A refused split leaves splitter null, which each
        // test checks before going on.
        splitter = scene.host.Split(&a, &b, true, sideBySide, first + 2, &scene.host, 1000, false);
    }
    // The extents of the two panes along the bar's axis.
    std::array<int, 2> Extents() const
    {
        // Needs a splitter and both panes alive; after a pane is destroyed its reference must not
        // be used here.
        const Box first = scene.BoxOf(a);
        const Box second = scene.BoxOf(b);
        const bool across = splitter->IsSideBySide();
        return {across ? first[2] - first[0] : first[3] - first[1],
                across ? second[2] - second[0] : second[3] - second[1]};
    }

    // The scene comes before the references because members are initialized in the order of
    // declaration, and AddPane needs a finished host. The same holds in Nested.
    Scene scene;
    TestPane& a;
    TestPane& b;
    CQVSplitterIFace* splitter = nullptr;
};

// a | (b over c): a side-by-side root whose second side is split stacked.
struct Nested {
    // Makes a 100 wide, the root bar 100 to 104, and b over c in the 300 pixels after it, with the
    // stacked bar at 100 to 104 from the top. That leaves b 100 high and c 96.
    Nested() : scene(404, kHeight), a(scene.AddPane()), b(scene.AddPane()), c(scene.AddPane())
    {
        scene.host.SetRoot(&a);
        root = scene.host.Split(&a, &b, true, true, 102, &scene.host, 1000, false);
        stacked = scene.host.Split(&b, &c, true, false, 102, &scene.host, 1001, false);
    }

    Scene scene;
    TestPane& a;
    TestPane& b;
    TestPane& c;
    CQVSplitterIFace* root = nullptr;
    CQVSplitterIFace* stacked = nullptr;
};

// ---- Splitting ----

TEST(SplitLayoutTest, SplitPlacesBothPanesAndTheBarAtThePosition)
{
    Scene scene(404, kHeight);
    TestPane& a = scene.AddPane();
    TestPane& b = scene.AddPane();
    scene.host.SetRoot(&a);
    // Position 102 is the middle of the bar: half its 4 pixels on either side give 100 to 104.
    CQVSplitterIFace* splitter = scene.host.Split(&a, &b, true, true, 102, &scene.host, 1000, false);
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(scene.BoxOf(a), (Box{0, 0, 100, kHeight}));
    EXPECT_EQ(scene.BoxOf(splitter), (Box{100, 0, 104, kHeight}));
    EXPECT_EQ(scene.BoxOf(b), (Box{104, 0, 404, kHeight}));
    // Splitting the root node puts the new splitter in its place as root, and both panes become
    // its children.
    EXPECT_EQ(scene.host.GetRoot(), splitter);
    EXPECT_EQ(splitter->GetFirst(), &a);
    EXPECT_EQ(splitter->GetSecond(), &b);
    EXPECT_EQ(a.GetSplitParent(), splitter);
    EXPECT_EQ(b.GetSplitParent(), splitter);
    EXPECT_EQ(splitter->GetSplitParent(), nullptr);
    // The bar's length runs across the split, so for side-by-side panes it is the height.
    EXPECT_EQ(splitter->GetBarLength(), kHeight);

    // The new node first: it takes the part before the bar.
    TestPane& c = scene.AddPane();
    // Splits the root's second side. Passing false for the third argument puts c above b, and the
    // final true is what IsBarFirst reports below.
    CQVSplitterIFace* inner = scene.host.Split(&b, &c, false, false, 52, &scene.host, 1001, true);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(scene.BoxOf(c), (Box{104, 0, 404, 50}));
    EXPECT_EQ(scene.BoxOf(inner), (Box{104, 50, 404, 54}));
    EXPECT_EQ(scene.BoxOf(b), (Box{104, 54, 404, kHeight}));
    // The new splitter takes over b's slot in its parent, so the tree above stays linked and b
    // hangs one level deeper.
    EXPECT_EQ(splitter->GetSecond(), inner);
    EXPECT_EQ(inner->GetSplitParent(), splitter);
    EXPECT_EQ(inner->GetFirst(), &c);
    EXPECT_EQ(inner->GetSecond(), &b);
    EXPECT_TRUE(inner->IsBarFirst());
    // The stacked bar spans the width of the side it splits: 404 - 104 = 300.
    EXPECT_EQ(inner->GetBarLength(), 300);
    // Splitting a node below the root leaves the root as it was.
    EXPECT_EQ(scene.host.GetRoot(), splitter);
}

// Each row spoils one condition of a split and the loop then checks tree, boxes and windows. The
// rows run on one scene, so a row that changed anything would also upset those after it.
TEST(SplitLayoutTest, RefusedSplitReturnsNullAndChangesNothing)
{
    Scene scene(404, kHeight);
    TestPane& a = scene.AddPane();
    TestPane& b = scene.AddPane();
    TestPane& c = scene.AddPane();
    scene.host.SetRoot(&a);
    CQVSplitterIFace* splitter = scene.host.Split(&a, &b, true, true, 102, &scene.host, 1000, false);
    ASSERT_NE(splitter, nullptr);
    const Box aBefore = scene.BoxOf(a);
    // c is never linked into the tree, so it keeps the whole client area it was created with.
    const Box cBefore = scene.BoxOf(c);

    struct Refusal {
        const char* name;
        CQVSplitItem* node;
        CQVSplitItem* newNode;
        bool refuse;
        CWnd* parent;
    };
    const Refusal refusals[] = {
        {"missing node", nullptr, &c, false, &scene.host},
        {"missing new node", &a, nullptr, false, &scene.host},
        {"node refuses to split", &a, &c, true, &scene.host},
        {"new node already in the tree", &a, &b, false, &scene.host},
        {"node split with itself", &a, &a, false, &scene.host},
        {"no window to hold the bar", &a, &c, false, nullptr},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        a.refuseSplit = refusal.refuse;
        // Position 50 lies well inside the 200-pixel height of a, which leaves the row's own
        // defect as the ground for refusing.
        EXPECT_EQ(scene.host.Split(refusal.node, refusal.newNode, true, false, 50, refusal.parent, 1001, false),
                  nullptr);
        // Cleared at once so that the veto does not carry over to the next row.
        a.refuseSplit = false;
        EXPECT_EQ(scene.host.GetRoot(), splitter);
        EXPECT_EQ(a.GetSplitParent(), splitter);
        EXPECT_EQ(c.GetSplitParent(), nullptr);
        EXPECT_EQ(splitter->GetFirst(), &a);
        EXPECT_EQ(scene.BoxOf(a), aBefore);
        EXPECT_EQ(scene.BoxOf(c), cBefore);
        // Still just the first bar: a refusal may not leave a window behind that no splitter owns.
        EXPECT_EQ(scene.CountBars(), 1);
    }
}

TEST(SplitLayoutTest, BarWindowUsesTheSplitClassesAndCursors)
{
    // The cursors are looked up in the running executable, so their resources have to be linked
    // into the test program.
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    struct BarCase {
        bool sideBySide;
        const wchar_t* className;
        UINT cursorId;
    };
    // The H class belongs to side-by-side panes, whose bar is upright, and the V class to stacked
    // ones. The names are spelled out here, so a change to the class constants shows up.
    const BarCase cases[] = {
        {true, L"QV_HSplitter", AFX_IDC_HSPLITBAR},
        {false, L"QV_VSplitter", AFX_IDC_VSPLITBAR},
    };
    for (const BarCase& bar : cases) {
        SCOPED_TRACE(bar.sideBySide ? "side by side" : "stacked");
        Pair pair(bar.sideBySide, 100, 300);
        ASSERT_NE(pair.splitter, nullptr);
        const HWND wnd = BarOf(pair.splitter)->m_hWnd;
        wchar_t name[64] = {};
        ::GetClassNameW(wnd, name, 64);
        EXPECT_STREQ(name, bar.className);
        // LoadCursorW hands out the same shared handle for the same resource, which is why
        // comparing handles is enough.
        const HCURSOR cursor = ::LoadCursorW(module, MAKEINTRESOURCEW(bar.cursorId));
        // Without this check a missing resource could give null on both sides of the comparison
        // and pass.
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(HCURSOR(::GetClassLongPtrW(wnd, GCLP_HCURSOR)), cursor);
        // The helpers send WM_LBUTTONDBLCLK directly, which works with or without CS_DBLCLKS; this
        // line is what covers double-clicks coming from the system. The redraw styles repaint the
        // whole bar when its size changes.
        EXPECT_EQ(::GetClassLongPtrW(wnd, GCL_STYLE), LONG_PTR(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));
        // WS_BORDER is in the mask but not in the expected value: a border would take its pixels
        // out of the 4 that the bar has.
        EXPECT_EQ(DWORD(::GetWindowLongPtrW(wnd, GWL_STYLE)) & (WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE | WS_BORDER),
                  DWORD(WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE));
        EXPECT_EQ(::GetDlgCtrlID(wnd), 1000);
    }
}

// Makes splitters without a manager or a tree, so the test owns them and checks the window and the
// initial state alone.
TEST(SplitLayoutTest, FactoryMakesASplitterWithItsBarWindow)
{
    Scene scene(404, kHeight);
    struct FactoryCase {
        bool sideBySide;
        bool visible;
        const wchar_t* className;
    };
    const FactoryCase cases[] = {
        {true, true, L"QV_HSplitter"},
        {false, false, L"QV_VSplitter"},
    };
    for (const FactoryCase& row : cases) {
        SCOPED_TRACE(row.sideBySide ? "side by side" : "stacked");
        // The same upright rectangle serves both directions; the bar has to take it as given,
        // whatever its class.
        const RECT rect{10, 20, 14, 120};
        std::unique_ptr<CQVSplitItem> made(
            GetControlsFactory()->CreateSplitter(row.sideBySide, 12, rect, &scene.host, row.visible, 1200, 100));
        auto* splitter = dynamic_cast<CQVSplitterWin*>(made.get());
        ASSERT_NE(splitter, nullptr);
        EXPECT_TRUE(splitter->IsSplitter());
        EXPECT_EQ(splitter->IsSideBySide(), row.sideBySide);
        EXPECT_EQ(splitter->GetBarLength(), 100);
        // A splitter that has neither been laid out nor dragged starts with an even share.
        EXPECT_EQ(splitter->GetRestoreRatio(), 0.5);
        ASSERT_TRUE(::IsWindow(splitter->m_hWnd));
        EXPECT_EQ(::GetParent(splitter->m_hWnd), scene.host.m_hWnd);
        EXPECT_EQ(scene.BoxOf(splitter->m_hWnd), (Box{10, 20, 14, 120}));
        // The host is shown, so this reflects the bar's own visibility and not its parent's.
        EXPECT_EQ(bool(::IsWindowVisible(splitter->m_hWnd)), row.visible);
        EXPECT_EQ(::GetDlgCtrlID(splitter->m_hWnd), 1200);
        wchar_t name[64] = {};
        ::GetClassNameW(splitter->m_hWnd, name, 64);
        EXPECT_STREQ(name, row.className);
        // The handle is copied because the object that holds it is gone after the reset; deleting
        // the splitter has to destroy its window too.
        const HWND bar = splitter->m_hWnd;
        made.reset();
        EXPECT_FALSE(::IsWindow(bar));
    }
}

// ---- Proportional layout on resizing ----

TEST(SplitLayoutTest, ResizingSharesTheChangeByTheChildrensSizes)
{
    struct LayoutCase {
        const char* name;
        bool sideBySide;
        int first, second;  // before, along the axis
        int newExtent;
        int expectFirst, expectSecond;
    };
    // The bar's 4 pixels come off first, then the rest is shared in the old proportion. From 100
    // and 300 to 504, 500 pixels are shared 1 to 3, giving 125 and 375. From 1 and 300 to 5, one
    // pixel is left: the first side's 1/301 of it rounds to 0 and the second gets it.
    const LayoutCase cases[] = {
        {"growth shared by size", true, 100, 300, 504, 125, 375},
        {"shrink shared by size", true, 100, 300, 304, 75, 225},
        {"stacked growth shared by size", false, 100, 300, 504, 125, 375},
        {"both empty share a growth equally", true, 0, 0, 104, 50, 50},
        {"both empty ignore a shrink", true, 0, 0, 2, 0, 0},
        {"empty first side leaves the second the whole extent", true, 0, 300, 104, 0, 100},
        {"empty second side leaves the first the whole extent", true, 300, 0, 104, 100, 0},
        {"a side's share of less than a pixel rounds to nothing", true, 1, 300, 5, 0, 1},
        {"stacked, second side squeezed to nothing", false, 300, 1, 5, 1, 0},
    };
    for (const LayoutCase& row : cases) {
        SCOPED_TRACE(row.name);
        Pair pair(row.sideBySide, row.first, row.second);
        ASSERT_NE(pair.splitter, nullptr);
        // Confirms the starting sizes, so that a failure after the resize is not really one of the
        // split.
        ASSERT_EQ(pair.Extents(), (std::array<int, 2>{row.first, row.second}));
        // Only the extent along the axis changes; the other stays at kHeight.
        if (row.sideBySide)
            pair.scene.host.Resize(row.newExtent, kHeight);
        else
            pair.scene.host.Resize(kHeight, row.newExtent);

        EXPECT_EQ(pair.Extents(), (std::array<int, 2>{row.expectFirst, row.expectSecond}));
        // The bar keeps its full 4 pixels even when the host is smaller. In the row with extent 2
        // it still runs from 0 to 4, past the client edge, and both panes are empty.
        const int barEnd = row.expectFirst + 4;
        const int secondEnd = barEnd + row.expectSecond;
        if (row.sideBySide) {
            EXPECT_EQ(pair.scene.BoxOf(pair.a), (Box{0, 0, row.expectFirst, kHeight}));
            EXPECT_EQ(pair.scene.BoxOf(pair.splitter), (Box{row.expectFirst, 0, barEnd, kHeight}));
            EXPECT_EQ(pair.scene.BoxOf(pair.b), (Box{barEnd, 0, secondEnd, kHeight}));
        } else {
            EXPECT_EQ(pair.scene.BoxOf(pair.a), (Box{0, 0, kHeight, row.expectFirst}));
            EXPECT_EQ(pair.scene.BoxOf(pair.splitter), (Box{0, row.expectFirst, kHeight, barEnd}));
            EXPECT_EQ(pair.scene.BoxOf(pair.b), (Box{0, barEnd, kHeight, secondEnd}));
        }
    }
}

// A window made very small squeezes a side to nothing; when it grows again
// that side gets back its share of the last placement, not the nothing it
// had, and further sizes keep the share.
TEST(SplitLayoutTest, SideSqueezedToNothingGetsItsShareBackWhenThereIsRoom)
{
    struct SqueezeCase {
        const char* name;
        bool sideBySide;
        int first, second;
        int smallExtent;
        int squeezedFirst, squeezedSecond;
    };
    // An extent of 5 leaves one pixel beside the bar. With 300 and 100 the first side's three
    // quarters round to 1 and the second's quarter to 0; with 50 and 350 the first side's eighth
    // rounds to 0.
    const SqueezeCase cases[] = {
        {"second side squeezed", true, 300, 100, 5, 1, 0},
        {"stacked, second side squeezed", false, 300, 100, 5, 1, 0},
        {"first side squeezed from a small share", true, 50, 350, 5, 0, 1},
    };
    for (const SqueezeCase& row : cases) {
        SCOPED_TRACE(row.name);
        Pair pair(row.sideBySide, row.first, row.second);
        ASSERT_NE(pair.splitter, nullptr);
        auto resize = [&](int extent) {
            if (row.sideBySide)
                pair.scene.host.Resize(extent, kHeight);
            else
                pair.scene.host.Resize(kHeight, extent);
        };
        resize(row.smallExtent);
        ASSERT_EQ(pair.Extents(), (std::array<int, 2>{row.squeezedFirst, row.squeezedSecond}));

        // Going only by the current 1 and 0, the first side would take all 400 pixels. Getting 300
        // and 100 back needs the share from before the squeeze.
        resize(row.first + 4 + row.second);
        EXPECT_EQ(pair.Extents(), (std::array<int, 2>{row.first, row.second}));
        // Doubles the room beside the bar: 804 - 4 = 800, shared as 600 and 200 in the first row.
        resize(2 * (row.first + row.second) + 4);
        EXPECT_EQ(pair.Extents(), (std::array<int, 2>{2 * row.first, 2 * row.second}));
    }
}

// A window dragged smaller and larger a pixel at a time keeps the shares:
// the sizes do not drift to one side.
TEST(SplitLayoutTest, StepByStepResizingKeepsTheShares)
{
    Pair pair(false, 300, 100);
    ASSERT_NE(pair.splitter, nullptr);
    // Runs down to 44, which leaves 40 pixels, shared 3 to 1 as 30 and 10. One lost pixel split 3
    // to 1 rounds to 1 and 0, so sharing out each step from the rounded sizes would take too much
    // from the larger side.
    for (int extent = 403; extent >= 44; --extent)
        pair.scene.host.Resize(kHeight, extent);
    EXPECT_EQ(pair.Extents(), (std::array<int, 2>{30, 10}));
    // The way back up ends at the starting extent, where the sizes must match to the pixel.
    for (int extent = 45; extent <= 404; ++extent)
        pair.scene.host.Resize(kHeight, extent);
    EXPECT_EQ(pair.Extents(), (std::array<int, 2>{300, 100}));
}

// A side the user collapsed stays collapsed however the window is sized.
TEST(SplitLayoutTest, CollapsedSideStaysCollapsedThroughASqueeze)
{
    struct CollapsedCase {
        const char* name;
        UINT keys;
        int collapsedFirst, collapsedSecond;
        int grownFirst, grownSecond;
    };
    // Shift takes the first side down to 0 and gives the second 404 - 4 = 400. Without it the
    // second side shrinks to 4, the bar's thickness, leaving 396.
    const CollapsedCase cases[] = {
        {"first side collapsed", MK_SHIFT, 0, 400, 0, 800},
        {"second side collapsed", 0, 396, 4, 800, 0},
    };
    for (const CollapsedCase& row : cases) {
        SCOPED_TRACE(row.name);
        Pair pair(true, 100, 300);
        ASSERT_NE(pair.splitter, nullptr);
        DoubleClick(pair.splitter, row.keys);
        ASSERT_EQ(pair.Extents(), (std::array<int, 2>{row.collapsedFirst, row.collapsedSecond}));
        // Squeezes the host to one pixel beside the bar, the case in which a side would otherwise
        // regain an earlier share.
        pair.scene.host.Resize(5, kHeight);
        // All 804 - 4 = 800 pixels go to the open side. The collapsed second side does not return
        // to its 4 pixels either; it ends at 0.
        pair.scene.host.Resize(804, kHeight);
        EXPECT_EQ(pair.Extents(), (std::array<int, 2>{row.grownFirst, row.grownSecond}));
        EXPECT_TRUE(pair.splitter->IsCollapsed());
    }
}

// Only the height changes, so the widths stay at 100 and 300 while panes and bar all take the new
// 300.
TEST(SplitLayoutTest, ResizingAlongTheBarStretchesBothSides)
{
    Pair pair(true, 100, 300);
    ASSERT_NE(pair.splitter, nullptr);
    pair.scene.host.Resize(404, 300);
    EXPECT_EQ(pair.scene.BoxOf(pair.a), (Box{0, 0, 100, 300}));
    EXPECT_EQ(pair.scene.BoxOf(pair.splitter), (Box{100, 0, 104, 300}));
    EXPECT_EQ(pair.scene.BoxOf(pair.b), (Box{104, 0, 404, 300}));
}

// Splitters nested in the bar's own direction are measured whole, so a
// general tree lays out like the two-pane case.
TEST(SplitLayoutTest, NestedSplittersOfBothDirectionsLayOutProportionally)
{
    Scene scene(304, kHeight);
    TestPane& a = scene.AddPane();
    TestPane& b = scene.AddPane();
    TestPane& c = scene.AddPane();
    TestPane& d = scene.AddPane();
    scene.host.SetRoot(&a);
    // Positions count from the near edge of the node being split. The second 102 is measured from
    // b's left edge at 104, so that bar is centred on 206 and covers 204 to 208.
    CQVSplitterIFace* root = scene.host.Split(&a, &b, true, true, 102, &scene.host, 1000, false);
    CQVSplitterIFace* across = scene.host.Split(&b, &c, true, true, 102, &scene.host, 1001, false);
    CQVSplitterIFace* stacked = scene.host.Split(&c, &d, true, false, 102, &scene.host, 1002, false);
    ASSERT_TRUE(root && across && stacked);
    ASSERT_EQ(scene.BoxOf(a), (Box{0, 0, 100, 200}));
    ASSERT_EQ(scene.BoxOf(b), (Box{104, 0, 204, 200}));
    ASSERT_EQ(scene.BoxOf(c), (Box{208, 0, 304, 100}));
    ASSERT_EQ(scene.BoxOf(d), (Box{208, 104, 304, 200}));
    // Totals include the bars: 100 + 4 + 200 for the root and 100 + 4 + 96 for the pair inside it.
    EXPECT_EQ(root->GetTotalWidth(), 304);
    EXPECT_EQ(across->GetTotalWidth(), 200);
    EXPECT_EQ(stacked->GetTotalHeight(), 200);

    // Root: 100 | 200 grows by 300 to 200 | 400; the nested pair 100 | 96
    // shares its 200 as 102 | 98; the stacked pair 100 over 96 shares its
    // 200 more height the same way.
    scene.host.Resize(604, 400);
    // Inside the nested pair 400 - 4 = 396 pixels are shared 100 to 96. That is 202.04 for b,
    // rounded to 202, and the remaining 194 for c; the stacked heights come out the same way.
    EXPECT_EQ(scene.BoxOf(a), (Box{0, 0, 200, 400}));
    EXPECT_EQ(scene.BoxOf(root), (Box{200, 0, 204, 400}));
    EXPECT_EQ(scene.BoxOf(b), (Box{204, 0, 406, 400}));
    EXPECT_EQ(scene.BoxOf(across), (Box{406, 0, 410, 400}));
    EXPECT_EQ(scene.BoxOf(c), (Box{410, 0, 604, 202}));
    EXPECT_EQ(scene.BoxOf(stacked), (Box{410, 202, 604, 206}));
    EXPECT_EQ(scene.BoxOf(d), (Box{410, 206, 604, 400}));
}

TEST(SplitLayoutTest, DestroyedPaneIsUnlinkedAndTheOtherTakesTheExtent)
{
    Pair pair(true, 100, 300);
    ASSERT_NE(pair.splitter, nullptr);
    // Deletes the pane object and its window, so pair.b dangles from here on and Extents can no
    // longer be used.
    pair.scene.panes.pop_back();  // b
    EXPECT_EQ(pair.splitter->GetSecond(), nullptr);
    EXPECT_EQ(pair.splitter->GetFirst(), &pair.a);
    pair.scene.host.Resize(500, 250);
    // With one side gone the layout reserves nothing for the bar: a gets the full 500, not 496.
    EXPECT_EQ(pair.scene.BoxOf(pair.a), (Box{0, 0, 500, 250}));
}

TEST(SplitLayoutTest, DeletingTheRootSplitterUnlinksThePanesAndDestroysTheBars)
{
    Scene scene(404, kHeight);
    TestPane& a = scene.AddPane();
    TestPane& b = scene.AddPane();
    TestPane& c = scene.AddPane();
    {
        // A manager of its own, apart from the host's, so that it can be destroyed while the host
        // window and the panes live on.
        CQVSplitManager manager;
        manager.SetRoot(&a);
        ASSERT_NE(manager.Split(&a, &b, true, true, 102, &scene.host, 1000, false), nullptr);
        ASSERT_NE(manager.Split(&b, &c, true, false, 102, &scene.host, 1001, false), nullptr);
        EXPECT_EQ(scene.CountBars(), 2);
    }
    // The end of the scope takes the whole tree with it: the nested splitter's bar goes along with
    // the root's.
    EXPECT_EQ(scene.CountBars(), 0);
    EXPECT_EQ(a.GetSplitParent(), nullptr);
    EXPECT_EQ(b.GetSplitParent(), nullptr);
    EXPECT_EQ(c.GetSplitParent(), nullptr);
    // The tree does not own the panes. They lose their parent links but keep their windows, still
    // visible.
    EXPECT_TRUE(a.IsWindowVisible() && b.IsWindowVisible() && c.IsWindowVisible());
}

// Panes and bars are all children of the host, so hiding one does not make another invisible; each
// window in the lists has to be hidden or shown by itself.
TEST(SplitLayoutTest, HidingASplitterHidesItsBarAndEveryPane)
{
    Nested nested;
    TestPane &a = nested.a, &b = nested.b, &c = nested.c;
    CQVSplitterIFace *root = nested.root, *inner = nested.stacked;
    ASSERT_TRUE(root && inner);
    root->Hide();
    for (const HWND wnd : {a.m_hWnd, b.m_hWnd, c.m_hWnd, BarOf(root)->m_hWnd})
        EXPECT_FALSE(::IsWindowVisible(wnd));
    // Below the top, only panes are hidden: a nested bar keeps its state.
    EXPECT_TRUE(::IsWindowVisible(BarOf(inner)->m_hWnd));
    root->Show();
    for (const HWND wnd : {a.m_hWnd, b.m_hWnd, c.m_hWnd, BarOf(root)->m_hWnd, BarOf(inner)->m_hWnd})
        EXPECT_TRUE(::IsWindowVisible(wnd));
}

// ---- Dragging a bar ----

TEST(SplitLayoutTest, DragMovesThePanesOnlyAtButtonUp)
{
    Pair pair(true, 100, 300);
    ASSERT_NE(pair.splitter, nullptr);
    CQVSplitterWin* bar = BarOf(pair.splitter);
    // The press point sets the zero of the drag: at x = 2, a move to 32 is a delta of 30.
    Press(pair.splitter, 2, 50);
    EXPECT_TRUE(bar->IsTracking());
    EXPECT_EQ(::GetCapture(), bar->m_hWnd);
    // Cleared after the press, so the counts cover the moves and the release alone.
    pair.scene.ResetCounts();
    pair.scene.host.positionChanges = 0;

    MoveTo(pair.splitter, 32, 60);
    EXPECT_EQ(bar->GetTrackDelta(), 30);
    MoveTo(pair.splitter, 52, 70);
    EXPECT_EQ(bar->GetTrackDelta(), 50);
    // During tracking only the delta changes; panes, bar and host stay untouched.
    EXPECT_EQ(pair.Extents(), (std::array<int, 2>{100, 300}));
    EXPECT_EQ(pair.scene.BoxOf(pair.splitter), (Box{100, 0, 104, kHeight}));
    EXPECT_EQ(pair.a.placements + pair.b.placements, 0);
    EXPECT_EQ(pair.scene.host.positionChanges, 0);

    // The release applies the last delta of 50, taking the bar from 100 to 150 and the sides to
    // 150 and 250.
    Release(pair.splitter, 52, 70);
    EXPECT_FALSE(bar->IsTracking());
    // The bar must give up the capture, or the mouse messages that follow would still go to it.
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(pair.scene.BoxOf(pair.a), (Box{0, 0, 150, kHeight}));
    EXPECT_EQ(pair.scene.BoxOf(pair.splitter), (Box{150, 0, 154, kHeight}));
    EXPECT_EQ(pair.scene.BoxOf(pair.b), (Box{154, 0, 404, kHeight}));
    // One placement of each pane, inside one deferred batch.
    EXPECT_EQ(pair.a.placements, 1);
    EXPECT_EQ(pair.b.placements, 1);
    EXPECT_EQ(pair.scene.host.positionChanges, 1);
}

// A step that would take a side below its minimum is dropped as a whole and the last accepted
// delta remains; it is not cut down to the nearest allowed one.
TEST(SplitLayoutTest, DragStepBelowAMinimumIsRefused)
{
    Pair pair(true, 100, 300);
    ASSERT_NE(pair.splitter, nullptr);
    CQVSplitterWin* bar = BarOf(pair.splitter);
    pair.a.SetMinSize(80, 0);
    pair.b.SetMinSize(250, 0);

    Press(pair.splitter, 2, 50);
    MoveTo(pair.splitter, -10, 50);  // first side 88
    EXPECT_EQ(bar->GetTrackDelta(), -12);
    MoveTo(pair.splitter, -30, 50);  // first side 68: refused, the line stays
    EXPECT_EQ(bar->GetTrackDelta(), -12);
    // Released at the refused point, the drag still ends at the accepted delta: 100 - 12 = 88 and
    // 300 + 12 = 312.
    Release(pair.splitter, -30, 50);
    EXPECT_EQ(pair.Extents(), (std::array<int, 2>{88, 312}));

    // The bar has moved to 88, but x = 2 is still its middle because the coordinates are the bar's
    // own. From 88 and 312 the second side may lose at most 62 before it falls below 250.
    Press(pair.splitter, 2, 50);
    MoveTo(pair.splitter, 62, 50);  // second side 252
    EXPECT_EQ(bar->GetTrackDelta(), 60);
    MoveTo(pair.splitter, 72, 50);  // second side 242: refused
    EXPECT_EQ(bar->GetTrackDelta(), 60);
    Release(pair.splitter, 72, 50);
    EXPECT_EQ(pair.Extents(), (std::array<int, 2>{148, 252}));
}

// On a stacked pair the drag follows y, and x plays no part in the delta.
TEST(SplitLayoutTest, DragBackToThePressPointMovesNothing)
{
    Pair pair(false, 100, 300);
    ASSERT_NE(pair.splitter, nullptr);
    Press(pair.splitter, 50, 2);
    MoveTo(pair.splitter, 50, 40);
    MoveTo(pair.splitter, 50, 2);
    EXPECT_EQ(BarOf(pair.splitter)->GetTrackDelta(), 0);
    pair.scene.ResetCounts();
    // A delta of 0 places nothing at all, not even at the old position. The first click of a
    // double-click relies on the same case.
    Release(pair.splitter, 50, 2);
    EXPECT_EQ(pair.Extents(), (std::array<int, 2>{100, 300}));
    EXPECT_EQ(pair.a.placements + pair.b.placements, 0);
}

TEST(SplitLayoutTest, LostCaptureEndsTheDragWithoutMoving)
{
    Pair pair(true, 100, 300);
    ASSERT_NE(pair.splitter, nullptr);
    Press(pair.splitter, 2, 50);
    MoveTo(pair.splitter, 40, 50);
    ::ReleaseCapture();
    // Losing the capture drops the pending delta of 38 and ends tracking.
    EXPECT_FALSE(BarOf(pair.splitter)->IsTracking());
    // A button-up that still arrives afterwards finds no drag to finish and must leave the panes
    // alone.
    Release(pair.splitter, 40, 50);
    EXPECT_EQ(pair.Extents(), (std::array<int, 2>{100, 300}));
}

TEST(SplitLayoutTest, NestedPerpendicularSplitterFollowsItsParentsBar)
{
    // a | (b over c)
    Nested nested;
    Scene& scene = nested.scene;
    TestPane &a = nested.a, &b = nested.b, &c = nested.c;
    CQVSplitterIFace *root = nested.root, *stacked = nested.stacked;
    ASSERT_TRUE(root && stacked);

    // A drag of 30 moves the left edge of everything in the second side, the stacked bar included,
    // while the heights inside it stay as they were.
    Press(root, 2, 50);
    MoveTo(root, 32, 50);
    Release(root, 32, 50);
    EXPECT_EQ(scene.BoxOf(a), (Box{0, 0, 130, 200}));
    EXPECT_EQ(scene.BoxOf(root), (Box{130, 0, 134, 200}));
    EXPECT_EQ(scene.BoxOf(b), (Box{134, 0, 404, 100}));
    EXPECT_EQ(scene.BoxOf(stacked), (Box{134, 100, 404, 104}));
    EXPECT_EQ(scene.BoxOf(c), (Box{134, 104, 404, 200}));

    // A minimum of a pane inside the nested splitter holds the ancestor's bar.
    c.SetMinSize(260, 0);
    // c is 270 wide by now, and a drag of 20 would leave it 250, below its 260. The whole move is
    // refused and the bar stays at 130.
    Press(root, 2, 50);
    MoveTo(root, 22, 50);
    Release(root, 22, 50);
    EXPECT_EQ(scene.BoxOf(c), (Box{134, 104, 404, 200}));
}

TEST(SplitLayoutTest, DragOfABarMovesOnlyTheNeighbourInsideANestedSplitterOfItsDirection)
{
    // a | (b | c): the root bar moves b's left edge; c stays.
    Scene scene(304, kHeight);
    TestPane& a = scene.AddPane();
    TestPane& b = scene.AddPane();
    TestPane& c = scene.AddPane();
    scene.host.SetRoot(&a);
    CQVSplitterIFace* root = scene.host.Split(&a, &b, true, true, 102, &scene.host, 1000, false);
    CQVSplitterIFace* across = scene.host.Split(&b, &c, true, true, 102, &scene.host, 1001, false);
    ASSERT_TRUE(root && across);
    // b is 100 wide, so the root bar may move right by 20 at most.
    b.SetMinSize(80, 0);

    Press(root, 2, 50);
    MoveTo(root, 32, 50);  // b would be 70
    EXPECT_EQ(BarOf(root)->GetTrackDelta(), 0);
    // Each step is judged from the press point and not from the step before, so one within the
    // limit is accepted after a refusal: 17 - 2 = 15 leaves b 85 wide.
    MoveTo(root, 17, 50);  // b 85
    Release(root, 17, 50);
    EXPECT_EQ(scene.BoxOf(a), (Box{0, 0, 115, 200}));
    EXPECT_EQ(scene.BoxOf(root), (Box{115, 0, 119, 200}));
    EXPECT_EQ(scene.BoxOf(b), (Box{119, 0, 204, 200}));
    EXPECT_EQ(scene.BoxOf(across), (Box{204, 0, 208, 200}));
    EXPECT_EQ(scene.BoxOf(c), (Box{208, 0, 304, 200}));
}

TEST(SplitLayoutTest, BarCannotPassAParallelAncestorBar)
{
    // Root bar after the nested one: (p | q) over r, beside z. A drag far past
    // the root bar stops just before it.
    {
        Scene scene(404, kHeight);
        TestPane& p = scene.AddPane();
        TestPane& z = scene.AddPane();
        TestPane& r = scene.AddPane();
        TestPane& q = scene.AddPane();
        scene.host.SetRoot(&p);
        CQVSplitterIFace* root = scene.host.Split(&p, &z, true, true, 302, &scene.host, 1000, false);
        CQVSplitterIFace* stacked = scene.host.Split(&p, &r, true, false, 102, &scene.host, 1001, false);
        CQVSplitterIFace* inner = scene.host.Split(&p, &q, true, true, 152, &scene.host, 1002, false);
        ASSERT_TRUE(root && stacked && inner);
        // The search upwards goes by direction: it skips the stacked parent to reach the
        // side-by-side root, and finds that parent when asked for a stacked one.
        EXPECT_EQ(inner->FindAncestor(true), root);
        EXPECT_EQ(inner->FindAncestor(false), stacked);
        int low = 0;
        int high = 0;
        inner->GetTrackLimits(low, high);
        // The limit is for the middle of the bar: at 296 the bar covers 294 to 298, short of the
        // root bar at 300.
        EXPECT_EQ(high, 296);

        Press(inner, 2, 50);
        // The delta of 248 would put the bar at 398; it is held at the limit instead, which leaves
        // q the 2 pixels from 298 to 300.
        MoveTo(inner, 250, 50);
        Release(inner, 250, 50);
        EXPECT_EQ(scene.BoxOf(inner), (Box{294, 0, 298, 100}));
        EXPECT_EQ(scene.BoxOf(q), (Box{298, 0, 300, 100}));
        EXPECT_EQ(scene.BoxOf(root), (Box{300, 0, 304, 200}));
        EXPECT_EQ(scene.BoxOf(z), (Box{304, 0, 404, 200}));
    }
    // Root bar before the nested one: z beside (p | q) over r.
    {
        Scene scene(404, kHeight);
        TestPane& p = scene.AddPane();
        TestPane& z = scene.AddPane();
        TestPane& r = scene.AddPane();
        TestPane& q = scene.AddPane();
        scene.host.SetRoot(&p);
        // Passing false puts z before the bar, so p starts at 102, behind the root bar. The inner
        // split at 150 is therefore centred on 252.
        CQVSplitterIFace* root = scene.host.Split(&p, &z, false, true, 100, &scene.host, 1000, false);
        CQVSplitterIFace* stacked = scene.host.Split(&p, &r, true, false, 102, &scene.host, 1001, false);
        CQVSplitterIFace* inner = scene.host.Split(&p, &q, true, true, 150, &scene.host, 1002, false);
        ASSERT_TRUE(root && stacked && inner);
        ASSERT_EQ(scene.BoxOf(root), (Box{98, 0, 102, 200}));
        ASSERT_EQ(scene.BoxOf(inner), (Box{250, 0, 254, 100}));
        int low = 0;
        int high = 0;
        inner->GetTrackLimits(low, high);
        // The lower limit is the root bar's right edge in host coordinates, not a distance from
        // p's own left edge.
        EXPECT_EQ(low, 102);

        Press(inner, 2, 50);
        // The first step, a delta of -102, brings the bar from 250 to 148. The next one, far past
        // the root bar, leaves it there.
        MoveTo(inner, -100, 50);
        MoveTo(inner, -400, 50);
        Release(inner, -400, 50);
        EXPECT_EQ(scene.BoxOf(inner), (Box{148, 0, 152, 100}));
        EXPECT_EQ(scene.BoxOf(p), (Box{102, 0, 148, 100}));
        EXPECT_GE(scene.BoxOf(inner)[0], scene.BoxOf(root)[2]);
    }
}

// ---- Collapsing and restoring ----

TEST(SplitLayoutTest, DoubleClickCollapsesASideAndAgainRestoresIt)
{
    struct CollapseCase {
        const char* name;
        bool firstCollapsible, secondCollapsible;
        UINT keys;
        int expectFirst, expectSecond;
    };
    // Shift picks the first side and a plain double-click the second, but a side that may not
    // collapse hands the choice to the other. When neither may, the sizes stay as they are.
    const CollapseCase cases[] = {
        {"second side shrinks to the bar's width", true, true, 0, 396, 4},
        {"Shift collapses the first side", true, true, MK_SHIFT, 0, 400},
        {"first side may not collapse: Shift takes the second", false, true, MK_SHIFT, 396, 4},
        {"first side may not collapse: without Shift the second", false, true, 0, 396, 4},
        {"second side may not collapse: without Shift the first", true, false, 0, 0, 400},
        {"second side may not collapse: Shift takes the first", true, false, MK_SHIFT, 0, 400},
        {"neither side may collapse", false, false, 0, 100, 300},
    };
    for (const CollapseCase& row : cases) {
        for (const bool sideBySide : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (sideBySide ? ", side by side" : ", stacked"));
            Pair pair(sideBySide, 100, 300);
            ASSERT_NE(pair.splitter, nullptr);
            pair.a.SetCollapsible(row.firstCollapsible);
            pair.b.SetCollapsible(row.secondCollapsible);
            // The splitter counts as collapsible only if both sides are, although one collapsible
            // side is enough for a double-click to work.
            EXPECT_EQ(pair.splitter->IsCollapsible(), row.firstCollapsible && row.secondCollapsible);

            DoubleClick(pair.splitter, row.keys);
            EXPECT_EQ(pair.Extents(), (std::array<int, 2>{row.expectFirst, row.expectSecond}));
            const bool collapses = row.firstCollapsible || row.secondCollapsible;
            EXPECT_EQ(pair.splitter->IsCollapsed(), collapses);
            const Box bar = pair.scene.BoxOf(pair.splitter);
            // The bar starts where the first side ends: its left edge side by side, its top edge
            // when stacked.
            EXPECT_EQ(sideBySide ? bar[0] : bar[1], row.expectFirst);

            // The same gesture on a collapsed splitter restores it, whichever side was collapsed.
            // In the last row nothing collapsed, so the sizes simply remain 100 and 300.
            DoubleClick(pair.splitter, row.keys);
            EXPECT_EQ(pair.Extents(), (std::array<int, 2>{100, 300}));
            EXPECT_FALSE(pair.splitter->IsCollapsed());
        }
    }
}

TEST(SplitLayoutTest, RestoreGivesBackTheShareLastDragged)
{
    Pair pair(true, 100, 300);
    ASSERT_NE(pair.splitter, nullptr);
    Press(pair.splitter, 2, 50);
    MoveTo(pair.splitter, 79, 50);
    Release(pair.splitter, 79, 50);
    ASSERT_EQ(pair.Extents(), (std::array<int, 2>{177, 223}));
    // The ratio is taken over the whole extent with the bar, 404, and not over the 400 pixels the
    // panes share.
    EXPECT_DOUBLE_EQ(pair.splitter->GetRestoreRatio(), 177.0 / 404.0);

    DoubleClick(pair.splitter, MK_SHIFT);
    EXPECT_EQ(pair.Extents(), (std::array<int, 2>{0, 400}));
    // The frame grows while collapsed; the first side comes back by share.
    pair.scene.host.Resize(808, kHeight);
    EXPECT_EQ(pair.Extents(), (std::array<int, 2>{0, 804}));
    // Shift collapsed this side, yet a plain double-click brings it back: the keys matter only for
    // choosing what to collapse. The share 177/404 of 808 is 354, and 808 - 4 - 354 leaves 450.
    DoubleClick(pair.splitter, 0);
    EXPECT_EQ(pair.Extents(), (std::array<int, 2>{354, 450}));
}

TEST(SplitLayoutTest, CollapseOfANestedSplitterCarriesItsPanes)
{
    // a | (b over c): collapsing the second side takes the nested splitter.
    Nested nested;
    Scene& scene = nested.scene;
    TestPane &a = nested.a, &b = nested.b, &c = nested.c;
    CQVSplitterIFace *root = nested.root, *stacked = nested.stacked;
    ASSERT_TRUE(root && stacked);
    // One pane that may not collapse makes the splitter around it not collapsible, and the root
    // asks that splitter about its whole second side.
    c.SetCollapsible(false);
    // The nested side may not collapse, so a plain double-click takes the first.
    DoubleClick(root, 0);
    // The root bar now covers 0 to 4 and the nested side starts right behind it, widened to 400
    // with its heights unchanged.
    EXPECT_EQ(scene.BoxOf(a), (Box{0, 0, 0, 200}));
    EXPECT_EQ(scene.BoxOf(b), (Box{4, 0, 404, 100}));
    EXPECT_EQ(scene.BoxOf(stacked), (Box{4, 100, 404, 104}));
    EXPECT_EQ(scene.BoxOf(c), (Box{4, 104, 404, 200}));
    DoubleClick(root, 0);
    EXPECT_EQ(scene.BoxOf(a), (Box{0, 0, 100, 200}));
    EXPECT_EQ(scene.BoxOf(b), (Box{104, 0, 404, 100}));
    EXPECT_EQ(scene.BoxOf(stacked), (Box{104, 100, 404, 104}));
}

// ---- Painting ----

COLORREF PixelOf(HWND wnd, int x, int y)
{
    // Coordinates are the window's client ones. A point outside the clipping region yields
    // CLR_INVALID, which matches neither of the expected colours.
    HDC dc = ::GetDC(wnd);
    const COLORREF pixel = ::GetPixel(dc, x, y);
    ::ReleaseDC(wnd, dc);
    return pixel;
}

TEST(SplitLayoutTest, BarPaintsGreyBandsAndABlueGripInTheMiddle)
{
    const COLORREF grey = RGB(160, 168, 168);
    const COLORREF blue = RGB(176, 200, 216);
    struct Probe {
        int along;
        COLORREF expected;
    };
    // Bars 200 long: the grip covers 85 to 114.
    const Probe probes[] = {{0, grey}, {50, grey}, {84, grey}, {85, blue}, {100, blue},
                            {114, blue}, {115, grey}, {150, grey}, {199, grey}};
    for (const bool sideBySide : {true, false}) {
        SCOPED_TRACE(sideBySide ? "side by side" : "stacked");
        Pair pair(sideBySide, 100, 300);
        ASSERT_NE(pair.splitter, nullptr);
        // The redraw below uses RDW_UPDATENOW so that the bar is painted before the call returns;
        // no message loop runs here to deliver a later paint.
        const HWND bar = BarOf(pair.splitter)->m_hWnd;
        ::RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        for (const Probe& probe : probes) {
            // Goes through the full thickness of the bar, so a border line or an unpainted edge
            // would show.
            for (int across = 0; across < 4; ++across) {
                SCOPED_TRACE(testing::Message() << "at " << probe.along << ", " << across);
                // The probe's distance runs along the bar, which is y for side-by-side panes and x
                // for stacked ones.
                const int x = sideBySide ? across : probe.along;
                const int y = sideBySide ? probe.along : across;
                EXPECT_EQ(PixelOf(bar, x, y), probe.expected);
            }
        }
    }
}

}  // namespace
