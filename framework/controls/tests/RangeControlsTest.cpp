// Range kinds on real windows: the progress bar (and the base library's
// stage arithmetic driving it through its wrapper), the slider's messages
// and repainting, the scroll bar made by Create or found in a dialog, and the
// date-time picker's formats and OLE dates.

#include "framework/controls/ControlsFactory.h"
#include "framework/controls/RangeControls.h"
#include "framework/controls/RangeCtrlImpWin.h"
#include "framework/tests/DialogTemplate.h"
#include "classlib/tests/WindowWaiting.h"

#include "base/win/ProgressInterface.h"
#include "classlib/Controls.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

const WORD IDC_PROGRESS = 501;
const WORD IDC_SLIDER = 502;
const WORD IDC_SCROLLBAR = 503;
const WORD IDC_PICKER = 504;
// For windows the tests make themselves, beside those of the template. The picker tests count
// upwards from it, so their first window gets 506.
const WORD IDC_MADE = 505;

std::vector<TestDialogItem> RangeItems()
{
    AfxInitCommonControls();  // the dialog's common controls need their classes
    return {
        {PROGRESS_CLASSW, L"", IDC_PROGRESS, 0, 5, 5, 100, 10},
        {TRACKBAR_CLASSW, L"", IDC_SLIDER, TBS_HORZ, 5, 20, 100, 15},
        {L"SCROLLBAR", L"", IDC_SCROLLBAR, SBS_HORZ, 5, 40, 100, 10},
        {DATETIMEPICK_CLASSW, L"", IDC_PICKER, 0, 5, 55, 100, 14},
    };
}

// Calls the factory method given as a member pointer and returns the owner of the result. kind is
// only a view of the same object as TKindImp: it is null when the factory answered null or another
// type, which the callers assert against, and it dangles once the returned owner is reset.
template <class TKindImp>
std::unique_ptr<CQVCtrlImp> MakeKind(CQVCtrlImp* (CQVControlsFactory::*make)(HWND), HWND hWnd, TKindImp*& kind)
{
    std::unique_ptr<CQVCtrlImp> owned((GetControlsFactory()->*make)(hWnd));
    kind = dynamic_cast<TKindImp*>(owned.get());
    return owned;
}

// Counts direct children only: GW_CHILD gives the first one and GW_HWNDNEXT walks its siblings. A
// window without children gives 0.
int CountChildren(HWND hWnd)
{
    int count = 0;
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        ++count;
    return count;
}

// Only asks whether the update region is empty. Passing no rectangle and FALSE for erasing leaves
// that region as it is, so the question can be put again with the same answer.
bool NeedsPainting(HWND hWnd)
{
    return ::GetUpdateRect(hWnd, nullptr, FALSE) != FALSE;
}

// ---- Progress bar ----

TEST(RangeControlsTest, ProgressRangeAndPositionRoundTrip)
{
    CTestDialog dialog(RangeItems());
    ASSERT_TRUE(dialog.Created());
    HWND hBar = dialog.Item(IDC_PROGRESS);
    CQVProgressControl progress;
    progress.Attach(hBar);
    // The lower limit is read from the implementation, so the test needs it besides the wrapper.
    auto* imp = dynamic_cast<CQVProgressCtrlImp*>(progress.GetImp());
    ASSERT_NE(imp, nullptr);

    progress.SetRange(0, 100);
    EXPECT_EQ(imp->GetLowerLimit(), 0);
    EXPECT_EQ(imp->GetUpperLimit(), 100);
    EXPECT_EQ(progress.GetUpperLimit(), 100);
    // Asks the control itself, so a limit that was merely remembered by the implementation would
    // not pass. PBM_GETRANGE fills in both ends whatever its wParam says.
    PBRANGE range{};
    ::SendMessageW(hBar, PBM_GETRANGE, FALSE, (LPARAM)&range);
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);

    // Each of these calls answers the value from before it: SetPos the old position 0, SetStep the
    // old step 10, StepIt the position it left. From 40 a step of 30 gives 70, and the next one
    // lands exactly on 100 without starting over.
    EXPECT_EQ(progress.SetPos(40), 0);
    EXPECT_EQ(progress.GetPos(), 40);
    EXPECT_EQ(progress.SetStep(30), 10);  // the control's own first step
    EXPECT_EQ(progress.StepIt(), 40);
    EXPECT_EQ(progress.GetPos(), 70);
    EXPECT_EQ(progress.StepIt(), 70);
    EXPECT_EQ(progress.GetPos(), 100);

    // A lower limit other than zero shows that both ends are really read back.
    progress.SetRange(20, 80);
    EXPECT_EQ(imp->GetLowerLimit(), 20);
    EXPECT_EQ(imp->GetUpperLimit(), 80);
}

TEST(RangeControlsTest, ProgressStepItWrapsAtTheUpperLimit)
{
    CTestDialog dialog(RangeItems());
    ASSERT_TRUE(dialog.Created());
    CQVProgressControl progress;
    progress.Attach(dialog.Item(IDC_PROGRESS));
    // Past the upper limit the control starts over from the lower one,
    // keeping what went past it.
    struct {
        const char* name;
        int lower, upper, position, step;
        // Past the upper limit this is the lower limit plus the excess, taken modulo the width of
        // the range. For 20 to 80, 80 + 10 = 90 is 10 too far, which gives 20 + 10 = 30; for 0 to
        // 100, 100 + 100 is 100 too far, a whole width, which gives 0.
        int after;
    } const cases[] = {
        {"onto the limit", 0, 100, 90, 10, 100},
        {"a whole range past", 0, 100, 100, 100, 0},
        {"a step past", 0, 100, 100, 10, 10},
        {"a step past a raised range", 20, 80, 80, 10, 30},
        {"inside the range", 20, 80, 30, 10, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The range goes first because the control holds a new position within its current limits,
        // and the rows share one bar that still has the range of the row before.
        progress.SetRange(c.lower, c.upper);
        progress.SetPos(c.position);
        progress.SetStep(c.step);
        // The answer is the position before the step even when the step wraps.
        EXPECT_EQ(progress.StepIt(), c.position);
        EXPECT_EQ(progress.GetPos(), c.after);
    }
}

TEST(RangeControlsTest, ProgressWithoutWindowOrImplementation)
{
    CQVProgressControl progress;
    // A wrapper that has no implementation answers INT_MAX as its upper limit and 0 for the other
    // numbers. An implementation that has no window, further down, answers -1 throughout, so the
    // two states differ.
    EXPECT_EQ(progress.GetUpperLimit(), INT_MAX);
    EXPECT_EQ(progress.GetPos(), 0);
    EXPECT_EQ(progress.SetPos(5), 0);
    EXPECT_EQ(progress.SetStep(5), 0);
    EXPECT_EQ(progress.StepIt(), 0);
    progress.SetRange(0, 10);  // nothing to do, no fault
    EXPECT_FALSE(progress.Create(0, WS_CHILD, RECT{0, 0, 10, 10}, nullptr, 1));

    CQVProgressCtrlImp* imp = nullptr;
    // A null window still yields an implementation; it is its calls that find nothing to act on.
    auto owned = MakeKind(&CQVControlsFactory::CreateProgressImp, nullptr, imp);
    ASSERT_NE(imp, nullptr);
    imp->SetRange(0, 10);
    EXPECT_EQ(imp->GetLowerLimit(), -1);
    EXPECT_EQ(imp->GetUpperLimit(), -1);
    EXPECT_EQ(imp->SetPos(3), -1);
    EXPECT_EQ(imp->GetPos(), -1);
    EXPECT_EQ(imp->SetStep(3), -1);
    EXPECT_EQ(imp->StepIt(), -1);
}

TEST(RangeControlsTest, ProgressAndSliderMakeNoWindowOfTheirOwn)
{
    CTestDialog dialog(RangeItems());
    ASSERT_TRUE(dialog.Created());
    // Taken before the Create calls, so that the comparison at the end would also reveal a window
    // that was made but not kept by the implementation.
    int before = CountChildren(dialog);
    using Make = CQVCtrlImp* (CQVControlsFactory::*)(HWND);
    for (Make make : {&CQVControlsFactory::CreateProgressImp, &CQVControlsFactory::CreateSliderImp}) {
        std::unique_ptr<CQVCtrlImp> imp((GetControlsFactory()->*make)(nullptr));
        ASSERT_NE(imp, nullptr);
        // The parent, style and rectangle are all usable, and the scroll bar's Create succeeds
        // with the like, so the refusal belongs to these two kinds and not to the arguments.
        EXPECT_FALSE(imp->Create(0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 20}, &dialog, IDC_MADE));
        EXPECT_EQ(dynamic_cast<CQVCtrlImpWin*>(imp.get())->GetHwnd(), nullptr);
    }
    EXPECT_EQ(CountChildren(dialog), before);
}

// The base library's progress window keeps its bar in a CQVProgressControl
// and answers the stage arithmetic's four calls with it.
class CProgressOverBar : public CQVProgressInterface {
public:
    explicit CProgressOverBar(CQVProgressControl& bar) : m_bar(bar) {}
    void StepIt() override { m_bar.StepIt(); }
    int GetPos() override { return m_bar.GetPos(); }
    void SetPos(int position) override { m_bar.SetPos(position); }
    int GetUpperLimit() override { return m_bar.GetUpperLimit(); }

private:
    // Borrowed, so the bar has to outlive this object. The tests keep the bar in the fixture and
    // this object on the stack of the test body.
    CQVProgressControl& m_bar;
};

const WORD IDC_PROGRESS_TEXT = 9002;
const WORD IDC_PROGRESS_BAR = 9003;

// The progress window's dialog: a text above a bar.
std::vector<TestDialogItem> ProgressWindowItems()
{
    AfxInitCommonControls();
    return {
        {L"STATIC", L"Processing...", IDC_PROGRESS_TEXT, SS_LEFT, 5, 6, 176, 10},
        {PROGRESS_CLASSW, L"", IDC_PROGRESS_BAR, 0, 5, 21, 176, 10},
    };
}

// Reads the position from the window and not through the wrapper, so the stage tests check what
// the control really holds.
int BarPos(HWND hBar)
{
    return (int)::SendMessageW(hBar, PBM_GETPOS, 0, 0);
}

// The base library's progress window: its dialog with the bar as it starts,
// position 0 and range 0 to 1000.
class ProgressWindowTest : public ::testing::Test {
protected:
    // A failed assertion here makes the framework skip the test body, so the bodies can rely on
    // hBar and an attached bar.
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Created());
        hBar = dialog.Item(IDC_PROGRESS_BAR);
        bar.Attach(hBar);
        bar.SetPos(0);
        bar.SetRange(0, 1000);
    }

    // Declared before bar and therefore destroyed after it: the wrapper lets go while its window
    // still exists.
    CTestDialog dialog{ProgressWindowItems(), 186, 36};
    HWND hBar = nullptr;
    CQVProgressControl bar;
};

TEST_F(ProgressWindowTest, StagesDriveTheBar)
{
    // The progress window also steps by 1.
    bar.SetStep(1);
    CProgressOverBar progress(bar);

    std::vector<int> seen;
    // Half of the bar's 1000 units is 500, which four steps divide into 125 each. The share is set
    // before the stage begins.
    progress.SetStageShare(0.5);
    progress.BeginStage(4);
    for (int i = 0; i < 4; ++i) {
        progress.Step();
        seen.push_back(BarPos(hBar));
    }
    EXPECT_EQ(seen, (std::vector<int>{125, 250, 375, 500}));
    // All announced steps were made, so ending the stage has nothing left to catch up and the bar
    // stays at 500.
    progress.EndStage();
    EXPECT_EQ(BarPos(hBar), 500);

    // More steps than announced stay at the stage end.
    seen.clear();
    // This stage runs from 500 to 1000, so two steps are worth 250 each. The third must be held at
    // 1000: a bar stepped past its upper limit starts over from the lower one.
    progress.BeginStage(2);
    for (int i = 0; i < 3; ++i) {
        progress.Step();
        seen.push_back(BarPos(hBar));
    }
    EXPECT_EQ(seen, (std::vector<int>{750, 1000, 1000}));
    progress.EndStage();
    EXPECT_EQ(BarPos(hBar), 1000);
}

TEST_F(ProgressWindowTest, StageWithoutStepsMovesOneUnitAtATime)
{
    CProgressOverBar progress(bar);
    progress.SetStageShare(0.002);  // two units of the bar
    // With no announced steps there is nothing to divide the share by, so each step counts as one
    // unit until the stage's end at 0.002 * 1000 = 2, where the third step stays. The bar's own
    // step is still the control's 10 here, so the single units do not come from it.
    progress.BeginStage(0);
    progress.Step();
    EXPECT_EQ(BarPos(hBar), 1);
    progress.Step();
    EXPECT_EQ(BarPos(hBar), 2);
    progress.Step();
    EXPECT_EQ(BarPos(hBar), 2);
}

TEST_F(ProgressWindowTest, BarShowsItsShare)
{
    CProgressOverBar progress(bar);
    progress.SetStageShare(0.5);
    progress.BeginStage(1);
    progress.Step();
    // Asserted before any pixel is read, so a wrong position is reported as such and not as a
    // wrong colour.
    ASSERT_EQ(BarPos(hBar), 500);
    // GetPixel reads what has already been drawn, so the bar has to be painted at its new position
    // first.
    bar.Redraw(true);

    RECT client{};
    ::GetClientRect(hBar, &client);
    HDC hdc = ::GetDC(hBar);
    int midY = client.bottom / 2;
    // With half the bar filled, a quarter of the width lies well inside the filled part and three
    // quarters well inside the rest. In a client 200 wide these are x = 50 and x = 150, with the
    // edge near 100.
    COLORREF filled = ::GetPixel(hdc, client.right / 4, midY);
    COLORREF empty = ::GetPixel(hdc, client.right * 3 / 4, midY);
    ::ReleaseDC(hBar, hdc);
    EXPECT_EQ(filled, ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_NE(empty, filled);
}

// ---- Slider ----

// Keeps the trackbar messages a window receives.
class CMessageLog {
public:
    // Takes over the window's procedure for the lifetime of this object. The window must outlive
    // it, and a window can carry one log at a time because the property name is fixed.
    explicit CMessageLog(HWND hWnd) : m_hWnd(hWnd)
    {
        ::SetPropW(hWnd, L"MessageLog", this);
        // The property is set before the procedure is exchanged, since Log finds its object
        // through the property from its first message on.
        m_proc = (WNDPROC)::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)&Log);
    }
    // Undoes the constructor in reverse: the old procedure returns first, so Log cannot be called
    // after the property is gone.
    ~CMessageLog()
    {
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_proc);
        ::RemovePropW(m_hWnd, L"MessageLog");
    }
    struct Entry {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        // Lets EXPECT_EQ compare whole vectors, which checks the number and order of the messages
        // along with their parameters.
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> m_entries;

private:
    static LRESULT CALLBACK Log(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* log = static_cast<CMessageLog*>(::GetPropW(hWnd, L"MessageLog"));
        // Trackbar messages are numbered from WM_USER: TBM_SETRANGEMIN is WM_USER + 7 and
        // TBM_SETRANGEMAX WM_USER + 8. Painting and other system messages lie below and stay out
        // of the log.
        if (message >= WM_USER && message < WM_USER + 0x100)
            log->m_entries.push_back({message, wParam, lParam});
        // The message still has to reach the control, or the range read back by the test would not
        // change. CallWindowProcW is needed because the saved value may be a handle and not a
        // plain function address.
        return ::CallWindowProcW(log->m_proc, hWnd, message, wParam, lParam);
    }

    HWND m_hWnd;
    WNDPROC m_proc;
};

TEST(RangeControlsTest, SliderSetRangeSendsTwoMessagesAndDoesNotRepaint)
{
    CTestDialog dialog(RangeItems());
    ASSERT_TRUE(dialog.Created());
    HWND hSlider = dialog.Item(IDC_SLIDER);
    CQVSliderCtrlImp* slider = nullptr;
    auto owned = MakeKind(&CQVControlsFactory::CreateSliderImp, hSlider, slider);
    ASSERT_NE(slider, nullptr);

    ::UpdateWindow(hSlider);
    // The pending first paint is done by now, so an update region found later comes from the call
    // under test.
    ASSERT_FALSE(NeedsPainting(hSlider));
    {
        // The log lives in this block only, so the slider has its own procedure again before the
        // remaining calls. The FALSE in both expected messages tells the trackbar not to redraw,
        // which is why the window needs no painting afterwards.
        CMessageLog log(hSlider);
        slider->SetRange(10, 50);
        EXPECT_EQ(log.m_entries, (std::vector<CMessageLog::Entry>{{TBM_SETRANGEMIN, FALSE, 10},
                                                                  {TBM_SETRANGEMAX, FALSE, 50}}));
    }
    EXPECT_FALSE(NeedsPainting(hSlider));
    EXPECT_EQ(slider->GetRangeMin(), 10);
    EXPECT_EQ(slider->GetRangeMax(), 50);

    // Unlike the range, a new position does ask for a repaint.
    slider->SetPos(30);
    EXPECT_TRUE(NeedsPainting(hSlider));
    EXPECT_EQ(slider->GetPos(), 30);
    EXPECT_EQ((int)::SendMessageW(hSlider, TBM_GETPOS, 0, 0), 30);

    CQVSliderCtrlImp* none = nullptr;
    auto withoutWindow = MakeKind(&CQVControlsFactory::CreateSliderImp, nullptr, none);
    ASSERT_NE(none, nullptr);
    // Without a window the slider answers 0, where the progress bar answers -1.
    EXPECT_EQ(none->SetRange(1, 2), 0);
    EXPECT_EQ(none->GetRangeMin(), 0);
    EXPECT_EQ(none->GetRangeMax(), 0);
    none->SetPos(1);
    EXPECT_EQ(none->GetPos(), 0);
}

// ---- Scroll bar ----

void ExpectScrollBar(CQVScrollBarCtrlImp& bar, HWND hBar)
{
    // The upper end is set first, so the lower one is never put above it on a bar whose range is
    // still empty.
    bar.SetMax(50);
    bar.SetMin(0);
    // These assertions leave this helper only. The calling test carries on with its own checks
    // after a failure here.
    ASSERT_EQ(bar.GetMin(), 0);
    ASSERT_EQ(bar.GetMax(), 50);
    // Each setter has to keep the other end: raising the minimum to 10 leaves 50, and lowering the
    // maximum to 40 further down leaves 10.
    bar.SetMin(10);
    EXPECT_EQ(bar.GetMin(), 10);
    EXPECT_EQ(bar.GetMax(), 50);
    // Starting at -1 shows whether the call filled them in. The range is read from the window, not
    // from the implementation.
    int minimum = -1, maximum = -1;
    ::GetScrollRange(hBar, SB_CTL, &minimum, &maximum);
    EXPECT_EQ(minimum, 10);
    EXPECT_EQ(maximum, 50);
    bar.SetMax(40);
    EXPECT_EQ(bar.GetMin(), 10);
    EXPECT_EQ(bar.GetMax(), 40);

    bar.SetPos(25);
    EXPECT_EQ(bar.GetPos(), 25);
    EXPECT_EQ(::GetScrollPos(hBar, SB_CTL), 25);

    // The common scroll operations are the bar's own, whichever bar is named.
    bar.SetScrollPos(true, 30);
    EXPECT_EQ(bar.GetScrollPos(false), 30);
    int extra = -1;
    EXPECT_EQ(bar.GetScrollRange(false, minimum, maximum, extra), 30);
    EXPECT_EQ(minimum, 10);
    EXPECT_EQ(maximum, 40);
    EXPECT_EQ(extra, 30);
}

TEST(RangeControlsTest, ScrollBarMadeByCreate)
{
    CTestDialog dialog(RangeItems());
    ASSERT_TRUE(dialog.Created());
    CQVScrollBarCtrlImp* bar = nullptr;
    auto owned = MakeKind(&CQVControlsFactory::CreateScrollBarImp, nullptr, bar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMax(), 0);  // no window yet
    ASSERT_TRUE(bar->Create(0, WS_CHILD | WS_VISIBLE | SBS_HORZ, RECT{10, 120, 160, 136}, &dialog, IDC_MADE));
    HWND hMade = dialog.Item(IDC_MADE);
    ASSERT_NE(hMade, nullptr);
    EXPECT_EQ(dynamic_cast<CQVCtrlImpWin*>(owned.get())->GetHwnd(), hMade);
    // An implementation that already has a window refuses a second Create, and the checks that
    // follow still work on the first window.
    EXPECT_FALSE(bar->Create(0, WS_CHILD | SBS_HORZ, RECT{0, 0, 50, 10}, &dialog, IDC_MADE + 1));
    ExpectScrollBar(*bar, hMade);
    // bar points into the object destroyed here, so only the window handle is used from now on.
    owned.reset();
    EXPECT_TRUE(::IsWindow(hMade));  // the dialog's child now
}

TEST(RangeControlsTest, ScrollBarOverADialogsScrollBar)
{
    CTestDialog dialog(RangeItems());
    ASSERT_TRUE(dialog.Created());
    HWND hBar = dialog.Item(IDC_SCROLLBAR);
    CQVScrollBarCtrlImp* bar = nullptr;
    auto owned = MakeKind(&CQVControlsFactory::CreateScrollBarImp, hBar, bar);
    ASSERT_NE(bar, nullptr);
    ExpectScrollBar(*bar, hBar);
    owned.reset();
    EXPECT_TRUE(::IsWindow(hBar));
    // The window must also have left the handle map, so that another object can be attached to it,
    // as is done next.
    EXPECT_EQ(CWnd::FromHandlePermanent(hBar), nullptr);

    // A bar that another object holds is not taken from it.
    CScrollBar other;
    ASSERT_TRUE(other.Attach(hBar));
    EXPECT_EQ(GetControlsFactory()->CreateScrollBarImp(hBar), nullptr);
    // Hands the window back before other is destroyed, so the scroll bar remains the dialog's.
    other.Detach();
}

// ---- Date-time picker ----

HWND MakePicker(CWnd& parent, DWORD style, UINT id)
{
    // For a child window the menu parameter carries its id, widened first to the size of a handle.
    // The style is given at creation because the format is read from it.
    return ::CreateWindowExW(0, DATETIMEPICK_CLASSW, L"", WS_CHILD | WS_VISIBLE | style, 10, 100, 150, 22,
                             parent.m_hWnd, (HMENU)(UINT_PTR)id, nullptr, nullptr);
}

TEST(RangeControlsTest, DateTimePickerFormatFollowsTheStyle)
{
    CTestDialog dialog(RangeItems());
    ASSERT_TRUE(dialog.Created());
    struct {
        const char* name;
        DWORD style;
        // 0 is the long date, 1 the short date and 2 the time. DTS_TIMEFORMAT is 0x9 and so
        // contains DTS_UPDOWN, 0x1; that bit alone already reads as time, even beside the long
        // date's 0x4. DTS_SHOWNONE, 0x2, has no say in it.
        int format;
    } const cases[] = {
        {"no format bits", 0, 1},
        {"long date", DTS_LONGDATEFORMAT, 0},
        {"time", DTS_TIMEFORMAT, 2},
        {"up-down alone", DTS_UPDOWN, 2},
        {"long date with up-down", DTS_LONGDATEFORMAT | DTS_UPDOWN, 2},
        {"show none", DTS_SHOWNONE, 1},
    };
    UINT id = IDC_MADE;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hPicker = MakePicker(dialog, c.style, ++id);
        ASSERT_NE(hPicker, nullptr);
        CQVDataTimePickerCtrlImp* picker = nullptr;
        auto owned = MakeKind(&CQVControlsFactory::CreateDateTimePickerImp, hPicker, picker);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->GetFormat(), c.format);
    }
}

TEST(RangeControlsTest, DateTimePickerSetFormatClearsTheFormatBits)
{
    CTestDialog dialog(RangeItems());
    ASSERT_TRUE(dialog.Created());
    struct {
        const char* name;
        int format;
        // 0xD joins the long date's 0x4 with the time's 0x9. The short date has no bit of its own
        // and is what remains when all of these are clear.
        DWORD expectedBits;  // of 0xD
    } const cases[] = {
        {"long date", 0, DTS_LONGDATEFORMAT},
        {"short date", 1, 0},
        {"time", 2, DTS_TIMEFORMAT},
    };
    UINT id = IDC_MADE;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The up-down bit reads as time, so it must be cleared for a date format to take effect.
        // From 0x3, format 0 gives 0x6, format 1 gives 0x2 and format 2 gives 0xB; the 0x2 of
        // DTS_SHOWNONE survives in each.
        HWND hPicker = MakePicker(dialog, DTS_UPDOWN | DTS_SHOWNONE, ++id);
        ASSERT_NE(hPicker, nullptr);
        CQVDataTimePickerCtrlImp* picker = nullptr;
        auto owned = MakeKind(&CQVControlsFactory::CreateDateTimePickerImp, hPicker, picker);
        ASSERT_NE(picker, nullptr);
        picker->SetFormat(c.format);
        DWORD style = (DWORD)::GetWindowLongPtrW(hPicker, GWL_STYLE);
        EXPECT_EQ(style & 0xD, c.expectedBits);
        EXPECT_NE(style & DTS_SHOWNONE, 0u);  // other bits stay
        EXPECT_NE(style & WS_VISIBLE, 0u);
        EXPECT_EQ(picker->GetFormat(), c.format);
    }
}

TEST(RangeControlsTest, DateTimePickerTimesAreOleDates)
{
    CTestDialog dialog(RangeItems());
    ASSERT_TRUE(dialog.Created());
    HWND hPicker = dialog.Item(IDC_PICKER);
    CQVDataTimePickerCtrlImp* picker = nullptr;
    auto owned = MakeKind(&CQVControlsFactory::CreateDateTimePickerImp, hPicker, picker);
    ASSERT_NE(picker, nullptr);

    struct {
        const char* name;
        // Whole days since 30 December 1899, with the time of day as the fraction. Day 45000 is 15
        // March 2023, and 0.2604166667 * 24 = 6.25 hours is 6:15.
        double date;
        WORD year, month, day, hour, minute, second;
        // Differs from the date set only where rounding to whole seconds moves it: 86399.6 seconds
        // become 86400, which carries through minutes and hours into the next day, 45001.
        double readBack;
    } const cases[] = {
        {"noon of day 0", 0.5, 1899, 12, 30, 12, 0, 0, 0.5},
        {"a quarter past six", 45000.2604166667, 2023, 3, 15, 6, 15, 0, 45000.2604166667},
        {"seconds rounded with carries", 45000.0 + (86399.6 / 86400), 2023, 3, 16, 0, 0, 0, 45001.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picker->SetTime(c.date);
        SYSTEMTIME st{};
        ASSERT_EQ(::SendMessageW(hPicker, DTM_GETSYSTEMTIME, 0, (LPARAM)&st), GDT_VALID);
        EXPECT_EQ(st.wYear, c.year);
        EXPECT_EQ(st.wMonth, c.month);
        EXPECT_EQ(st.wDay, c.day);
        EXPECT_EQ(st.wHour, c.hour);
        EXPECT_EQ(st.wMinute, c.minute);
        EXPECT_EQ(st.wSecond, c.second);
        // A millionth of a day is about 0.09 seconds. That allows for floating-point error but
        // would still catch a time that is one second off.
        EXPECT_NEAR(picker->GetTime(), c.readBack, 1e-6);
    }
}

TEST(RangeControlsTest, DateTimePickerWithoutADateAnswersZero)
{
    CTestDialog dialog(RangeItems());
    ASSERT_TRUE(dialog.Created());
    // Only a picker with DTS_SHOWNONE accepts having no date.
    HWND hPicker = MakePicker(dialog, DTS_SHOWNONE, IDC_MADE);
    ASSERT_NE(hPicker, nullptr);
    CQVDataTimePickerCtrlImp* picker = nullptr;
    auto owned = MakeKind(&CQVControlsFactory::CreateDateTimePickerImp, hPicker, picker);
    ASSERT_NE(picker, nullptr);
    // A date goes in first, so the later zero is a change. It is not 0.0, because midnight of day
    // 0 has the same value as no date.
    picker->SetTime(0.5);
    ASSERT_NE(picker->GetTime(), 0.0);
    // The user unticks the date: the picker then shows none.
    SYSTEMTIME unused{};
    ASSERT_TRUE(::SendMessageW(hPicker, DTM_SETSYSTEMTIME, GDT_NONE, (LPARAM)&unused));
    ASSERT_EQ(::SendMessageW(hPicker, DTM_GETSYSTEMTIME, 0, (LPARAM)&unused), GDT_NONE);
    EXPECT_EQ(picker->GetTime(), 0.0);

    // Without a window: nothing to read, nothing sent, no window made.
    CQVDataTimePickerCtrlImp* none = nullptr;
    auto withoutWindow = MakeKind(&CQVControlsFactory::CreateDateTimePickerImp, nullptr, none);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetTime(), 0.0);
    none->SetTime(0.5);
    none->SetFormat(2);
    // The format set just before is not remembered, and the 0 answered here is also the number of
    // the long date.
    EXPECT_EQ(none->GetFormat(), 0);
    int before = CountChildren(dialog);
    // Answers true although no window comes of it, unlike the progress bar and the slider, which
    // answer false. The result therefore does not tell a caller that there is a window.
    EXPECT_TRUE(withoutWindow->Create(0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 20}, &dialog, IDC_MADE + 1));
    EXPECT_EQ(CountChildren(dialog), before);
    EXPECT_EQ(dynamic_cast<CQVCtrlImpWin*>(withoutWindow.get())->GetHwnd(), nullptr);
}

}  // namespace
