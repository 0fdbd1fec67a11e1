// Without an implementation, or an implementation without a window, every
// operation of every kind does nothing and answers false, 0, -1 or null.

#include "framework/controls/ButtonControls.h"
#include "framework/controls/ButtonCtrlImpWin.h"
#include "framework/controls/ComboBoxControl.h"
#include "framework/controls/ControlsFactory.h"
#include "framework/controls/CtrlImpWin.h"
#include "framework/controls/ListBoxControl.h"
#include "framework/tests/TestResource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Serves as the argument wherever a call takes a rectangle. Its left 0 and bottom 5 differ from
// the left 1 and bottom 4 that the GetClientRect checks look for, so a rectangle remembered from
// SetWindowRect would not pass as an untouched output.
const RECT kRect{0, 0, 5, 5};

// The shared operations answer nothing; outputs stay as they were.
void ExpectCommonAnswersNothing(CQVCtrlImp& imp)
{
    // The setters run before the queries on purpose. Enable and Show are given true, so an
    // implementation that merely remembered the request would answer true to IsEnabled or
    // IsVisible below and fail.
    imp.Enable(true);
    imp.Show(true);
    imp.Redraw(true);
    imp.Invalidate();
    imp.InvalidateRect(kRect);
    imp.Update();
    imp.SetText(L"ignored");
    imp.SetWindowRect(kRect);
    // Position 3 is set for both values of the flag, so a stored position would come back as 3
    // where GetScrollPos must answer 0.
    imp.SetScrollPos(true, 3);
    imp.SetScrollPos(false, 3);
    imp.SetContextMenu(IDR_TEST_CONTEXT_MENU);
    imp.EnableDropTarget(true);
    imp.SetFocusManager(nullptr, 2);
    EXPECT_FALSE(imp.IsEnabled());
    EXPECT_FALSE(imp.IsVisible());
    EXPECT_FALSE(imp.HasFocus());
    EXPECT_EQ(imp.SetFocus(), nullptr);
    // The starting text differs both from an empty string and from the "ignored" given to SetText,
    // so the comparison catches an output that was cleared as well as one filled from a stored
    // text.
    CString text(L"kept");
    imp.GetText(text);
    EXPECT_STREQ(text.GetString(), L"kept");
    RECT rect{1, 2, 3, 4};
    imp.GetClientRect(&rect);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.bottom, 4);
    EXPECT_EQ(imp.GetScrollPos(true), 0);
    EXPECT_EQ(imp.GetScrollPos(false), 0);
    // Three different non-zero values, so clearing, swapping or filling any of the outputs shows.
    // The wrapper's check further down expects 0 for the first two instead, so the two helpers
    // can't share this part.
    int minimum = 7, maximum = 9, extra = 11;
    EXPECT_EQ(imp.GetScrollRange(true, minimum, maximum, extra), 0);
    EXPECT_EQ(minimum, 7);
    EXPECT_EQ(maximum, 9);
    EXPECT_EQ(extra, 11);
    // GetHwnd and GetFont are asked through the window-based class. An implementation that doesn't
    // derive from it skips these two checks without failing.
    if (auto* win = dynamic_cast<CQVCtrlImpWin*>(&imp)) {
        EXPECT_EQ(win->GetHwnd(), nullptr);
        EXPECT_EQ(win->GetFont(), nullptr);
    }
}

// Expects a control to which no implementation was attached, which the first check confirms. It
// works through the base class, so it covers only what all wrappers share; each kind's own
// operations have a separate test.
void ExpectWrapperAnswersNothing(CQVControl& control)
{
    EXPECT_EQ(control.GetImp(), nullptr);
    control.Enable(true);
    control.Show(true);
    control.Redraw(true);
    control.Invalidate();
    control.InvalidateRect(kRect);
    control.Update();
    control.SetText(L"ignored");
    control.SetWindowRect(kRect);
    control.SetContextMenu(IDR_TEST_CONTEXT_MENU);
    control.SetFocusManager(nullptr, 1);
    control.EnableDropTarget(true);
    control.SetDropHandler(nullptr);
    control.SetScrollPos(false, 4);
    // Detaching with nothing attached must be harmless. It comes before the queries, so their
    // answers also hold for a control that has just been detached.
    control.Detach();
    EXPECT_FALSE(control.IsEnabled());
    EXPECT_FALSE(control.IsVisible());
    EXPECT_FALSE(control.HasFocus());
    EXPECT_EQ(control.SetFocus(), nullptr);
    CString text(L"kept");
    control.GetText(text);
    EXPECT_STREQ(text.GetString(), L"kept");
    RECT rect{1, 2, 3, 4};
    control.GetClientRect(&rect);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.bottom, 4);
    EXPECT_EQ(control.GetScrollPos(true), 0);
    int minimum = 7, maximum = 9, extra = 11;
    EXPECT_EQ(control.GetScrollRange(false, minimum, maximum, extra), 0);
    EXPECT_EQ(minimum, 0);  // the wrapper clears them first
    EXPECT_EQ(maximum, 0);
}

using KindMaker = CQVCtrlImp* (CQVControlsFactory::*)(HWND);

// Builds each kind with a null window handle and runs the same shared checks on it. A new kind is
// covered by adding a row, as long as its creation method has the signature of KindMaker.
TEST(NullAnswersTest, ImplementationsWithoutWindowAnswerNothing)
{
    struct {
        const char* name;
        KindMaker make;
    } const kinds[] = {
        {"generic", &CQVControlsFactory::CreateGenericImp},
        {"button", &CQVControlsFactory::CreateButtonImp},
        {"colour button", &CQVControlsFactory::CreateColorButtonImp},
        {"focused button", &CQVControlsFactory::CreateFocusedButtonImp},
        {"spin button", &CQVControlsFactory::CreateSpinButtonImp},
        {"list box", &CQVControlsFactory::CreateListBoxImp},
        {"combo box", &CQVControlsFactory::CreateComboBoxImp},
        {"edit combo box", &CQVControlsFactory::CreateEditComboBoxImp},
    };
    for (const auto& kind : kinds) {
        // The checks sit in a helper, so a failure reports the same line for every kind; the trace
        // adds the name of the one being tried.
        SCOPED_TRACE(kind.name);
        // The inner parentheses are needed because a call binds tighter than ->*. The unique_ptr
        // deletes the implementation at the end of each turn.
        std::unique_ptr<CQVCtrlImp> imp((GetControlsFactory()->*kind.make)(nullptr));
        // Must be an ASSERT, since the next line dereferences the pointer. A failure here ends the
        // whole test, leaving the later kinds untried.
        ASSERT_NE(imp, nullptr);
        ExpectCommonAnswersNothing(*imp);
    }
}

// The factory hands out base pointers, so each is cast to its kind's interface to reach the
// operations the base lacks. The unique_ptrs keep ownership; the raw pointers and the lambdas that
// use them are valid only while those live.
TEST(NullAnswersTest, KindOperationsWithoutWindowAnswerNothing)
{
    CQVControlsFactory* factory = GetControlsFactory();
    std::unique_ptr<CQVCtrlImp> button(factory->CreateColorButtonImp(nullptr));
    auto* colorButton = dynamic_cast<CQVColorButtonCtrlImp*>(button.get());
    ASSERT_NE(colorButton, nullptr);
    std::unique_ptr<CQVCtrlImp> focused(factory->CreateFocusedButtonImp(nullptr));
    auto* focusedButton = dynamic_cast<CQVFocusedButtonCtrlImp*>(focused.get());
    ASSERT_NE(focusedButton, nullptr);
    std::unique_ptr<CQVCtrlImp> listOwned(factory->CreateListBoxImp(nullptr));
    auto* list = dynamic_cast<CQVListBoxCtrlImp*>(listOwned.get());
    ASSERT_NE(list, nullptr);
    std::unique_ptr<CQVCtrlImp> comboOwned(factory->CreateEditComboBoxImp(nullptr));
    auto* combo = dynamic_cast<CQVEditComboBoxCtrlImp*>(comboOwned.get());
    ASSERT_NE(combo, nullptr);

    // Shared by the GetLBText row and the later list GetText call, and compared once after both,
    // so a write by either one shows.
    CString text(L"kept");
    // Every answer is brought to int so that one table can hold them all. The "nothing" value
    // depends on the operation: the list's GetCount gives 0 here, while the combo's gives -1.
    struct {
        const char* name;
        std::function<int()> call;
        int expected;
    } const cases[] = {
        {"button SetCheck", [&] { return colorButton->SetCheck(1); }, 0},
        {"button GetCheck", [&] { return colorButton->GetCheck(); }, 0},
        {"focused SetBitmaps", [&] { return (int)focusedButton->SetBitmaps(IDB_TEST_BUTTON_NORMAL, 0, 0); }, 0},
        {"list GetCount", [&] { return list->GetCount(); }, 0},
        {"list GetTextLen", [&] { return list->GetTextLen(0); }, -1},
        {"list AddString", [&] { return list->AddString(L"x"); }, -1},
        {"list InsertString", [&] { return list->InsertString(0, L"x"); }, -1},
        {"list DeleteString", [&] { return list->DeleteString(0); }, -1},
        {"list FindString", [&] { return list->FindString(-1, L"x"); }, -1},
        {"list FindStringExact", [&] { return list->FindStringExact(-1, L"x"); }, -1},
        {"list SelectString", [&] { return list->SelectString(-1, L"x"); }, -1},
        {"list GetSelCount", [&] { return list->GetSelCount(); }, -1},
        {"list GetSel", [&] { return list->GetSel(0); }, -1},
        {"list SetSel", [&] { return list->SetSel(0, true); }, -1},
        {"list GetCurSel", [&] { return list->GetCurSel(); }, -1},
        {"list SetCurSel", [&] { return list->SetCurSel(0); }, -1},
        {"combo GetCount", [&] { return combo->GetCount(); }, -1},
        {"combo SetCurSel", [&] { return combo->SetCurSel(0); }, -1},
        {"combo GetCurSel", [&] { return combo->GetCurSel(); }, -1},
        {"combo AddString", [&] { return combo->AddString(L"x"); }, -1},
        {"combo DeleteString", [&] { return combo->DeleteString(0); }, -1},
        {"combo InsertString", [&] { return combo->InsertString(0, L"x"); }, -1},
        {"combo FindStringExact", [&] { return combo->FindStringExact(-1, L"x"); }, -1},
        {"combo FindStringExactCase", [&] { return combo->FindStringExactCase(0, L"x"); }, -1},
        {"combo SetItemData", [&] { return combo->SetItemData(0, 5); }, -1},
        {"combo GetItemData", [&] { return combo->GetItemData(0); }, -1},
        {"combo GetLBText", [&] { return combo->GetLBText(0, text); }, -1},
        {"combo SetEditSel", [&] { return combo->SetEditSel(0, 2); }, 0},
    };
    // EXPECT lets the remaining rows run after a failure, and the streamed name tells which row it
    // was, as they all fail on this one line.
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.name;

    // These calls have no answer compared here; they pass by returning and by leaving text alone.
    list->ResetContent();
    list->GetText(0, text);
    combo->ResetContent();
    combo->ShowDropDown(true);
    combo->SelectAllText();
    EXPECT_STREQ(text.GetString(), L"kept");
    // The SetEditSel row has already asked for 0 to 2, so 3 and 4 tell untouched outputs from a
    // remembered selection.
    int start = 3, end = 4;
    EXPECT_EQ(combo->GetEditSel(start, end), 0);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(colorButton->GetColor(), RGB(0, 0, 0));  // a new colour button is black
}

TEST(NullAnswersTest, WrappersWithoutImplementationAnswerNothing)
{
    // Holds makers rather than controls, so each wrapper is built fresh in its own turn and
    // destroyed before the next.
    struct {
        const char* name;
        std::function<std::unique_ptr<CQVControl>()> make;
    } const wrappers[] = {
        {"generic", [] { return std::make_unique<CQVControl>(); }},
        {"button", [] { return std::make_unique<CQVButtonControl>(); }},
        {"colour button", [] { return std::make_unique<CQVColorButtonControl>(); }},
        {"focused button", [] { return std::make_unique<CQVFocusedButtonControl>(); }},
        {"list box", [] { return std::make_unique<CQVListBoxControl>(); }},
        {"combo box", [] { return std::make_unique<CQVComboBoxControl>(); }},
    };
    for (const auto& wrapper : wrappers) {
        SCOPED_TRACE(wrapper.name);
        std::unique_ptr<CQVControl> control = wrapper.make();
        ExpectWrapperAnswersNothing(*control);
    }
}

// Uses the concrete wrapper types, since these operations belong to the single kinds. The controls
// are declared before the table because its lambdas capture them by reference.
TEST(NullAnswersTest, KindWrappersWithoutImplementationAnswerNothing)
{
    CQVColorButtonControl button;
    CQVFocusedButtonControl focused;
    CQVListBoxControl list;
    CQVComboBoxControl combo;
    CString text(L"kept");
    // Rows run in order, setters ahead of their getters. SetColor is given RGB(1, 2, 3), which is
    // 1 + 2 * 256 + 3 * 65536 = 197121, so a wrapper that kept the colour would fail the GetColor
    // row's 0. The list's GetCount is -1 here, unlike the 0 from an implementation without a
    // window.
    struct {
        const char* name;
        std::function<int()> call;
        int expected;
    } const cases[] = {
        {"button SetCheck", [&] { return button.SetCheck(1); }, 0},
        {"button GetCheck", [&] { return button.GetCheck(); }, 0},
        {"button SetColor", [&] { return (int)button.SetColor(RGB(1, 2, 3)); }, 0},
        {"button GetColor", [&] { return (int)button.GetColor(); }, 0},
        {"focused SetBitmaps", [&] { return (int)focused.SetBitmaps(IDB_TEST_BUTTON_NORMAL, 0, 0); }, 0},
        {"list GetCount", [&] { return list.GetCount(); }, -1},
        {"list AddString", [&] { return list.AddString(L"x"); }, -1},
        {"list DeleteString", [&] { return list.DeleteString(0); }, -1},
        {"list GetCurSel", [&] { return list.GetCurSel(); }, -1},
        {"list SetCurSel", [&] { return list.SetCurSel(0); }, -1},
        {"combo GetCount", [&] { return combo.GetCount(); }, -1},
        {"combo SetCurSel", [&] { return combo.SetCurSel(0); }, -1},
        {"combo GetCurSel", [&] { return combo.GetCurSel(); }, -1},
        {"combo AddString", [&] { return combo.AddString(L"x"); }, -1},
        {"combo FindStringExact", [&] { return combo.FindStringExact(-1, L"x"); }, -1},
        {"combo GetLBText", [&] { return combo.GetLBText(0, text); }, -1},
        {"combo SelectStringExact", [&] { return combo.SelectStringExact(L"x"); }, -1},
        {"combo OnKeyDown", [&] { return (int)combo.OnKeyDown(VK_DOWN); }, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.name;
    list.ResetContent();
    combo.ResetContent();
    EXPECT_STREQ(text.GetString(), L"kept");
}

TEST(NullAnswersTest, ReservedCreationAlwaysAnswersNull)
{
    EXPECT_EQ(GetControlsFactory()->CreateReserved(0, WS_CHILD, kRect, nullptr, 1), nullptr);
    GetControlsFactory()->Release(nullptr);  // nothing to release, no fault
}

}  // namespace
