// Combo-box buttons on the toolbars of the toolkit test application: width,
// selections shared by the buttons of one command, Enter in an editable
// combo, shown texts, the switch to an image button on a vertical bar, the
// stored record and the flat box in both looks.

#include "StoredBytes.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPToolbarComboBoxButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/commandbars/ZYSPVisualManagerXP.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/tests/MemoryCanvas.h"

#include "classlib/Exceptions.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Each combo in these tests carries this one id, which is how buttons on different bars count as
// the same command. The id one higher belongs to no button and serves for the lookups that must
// fail.
constexpr UINT kCombo = 41201;

// Records the WM_COMMAND messages a bar sends its owner.
class CommandRecorder : public CWnd {
public:
    struct Command {
        UINT id;
        int code;
        HWND control;
    };
    std::vector<Command> commands;

    // Returning TRUE marks the command as handled, so it ends here and is not routed any further.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The id sits in the low word and the notification code in the high word: CBN_SELENDOK (9)
        // from the combo 41201 arrives as 0x0009A0F1. A control's window handle comes in lParam.
        commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return TRUE;
    }
};

// Pairs the application frame of the base fixture with a recorder window that owns the main
// toolbar, so a test can read exactly what the bar sends. A test that adds a combo to another bar
// must set that bar's owner itself if its commands are to be recorded.
class ComboButtonTest : public ToolkitAppTest {
protected:
    // The base class goes first because m_frame must exist before its toolbar can be given another
    // owner.
    void SetUp() override
    {
        ToolkitAppTest::SetUp();
        ASSERT_TRUE(CreateTopLevel(m_recorder));
        m_frame->m_wndToolBar.SetOwner(&m_recorder);
    }
    void TearDown() override
    {
        // The handle is checked because TearDown also runs after a SetUp that failed before the
        // recorder had a window.
        if (m_recorder.GetSafeHwnd())
            m_recorder.DestroyWindow();
        // The default manager is set through a static call and so outlives the test; without this
        // the look chosen by the drawing test would carry over into the next one.
        CZYSPVisualManager::SetDefaultManager(nullptr);
        ToolkitAppTest::TearDown();
    }

    // A combo of three items (values 10, 20, 30) at the end of bar, with
    // the bar's first image for when it stands on a vertical bar.
    CZYSPToolbarComboBoxButton* AddCombo(CZYSPToolBar& bar, DWORD style = CBS_DROPDOWNLIST, int width = 0)
    {
        // The button is made on the heap because the bar takes it over once it is inserted. Items
        // are added beforehand, so the bar lays out a combo that is already filled. No item is
        // selected at this point.
        auto* combo = new CZYSPToolbarComboBoxButton(kCombo, 0, style, width);
        combo->AddItem(L"Alpha", 10);
        combo->AddItem(L"Beta", 20);
        combo->AddItem(L"Gamma", 30);
        // A negative index means the bar did not take the button, so it must be deleted here; the
        // null result then stops the caller at its ASSERT.
        if (bar.InsertButton(combo) < 0) {
            delete combo;
            return nullptr;
        }
        Relayout(bar);
        return combo;
    }

    void Relayout(CZYSPToolBar& bar)
    {
        // The bar computes its own layout first, then the frame places its bars, and the pump lets
        // messages raised by both settle. Rectangles read before all three steps may still be the
        // old ones.
        bar.AdjustLayout();
        m_frame->RecalcLayout();
        PumpPending();
    }

    // The combo's own list, as the user picks in it: the list opens, the
    // arrow keys move in it and Enter takes the item.
    static void PickWithKeys(CZYSPToolbarComboBoxButton& combo, int downs)
    {
        // Messages are sent straight to the combo window, so no keyboard focus is needed. With
        // nothing selected the first arrow lands on index 0, so two downs take index 1, Beta.
        CComboBox* window = combo.GetComboBox();
        window->ShowDropDown(TRUE);
        for (int i = 0; i < downs; ++i)
            window->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        window->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    }

    CommandRecorder m_recorder;
};

} // namespace

TEST_F(ComboButtonTest, WidthZeroGivesTheDefaultWidthOnTheBar)
{
    // This button never joins a bar, so the width and style seen here come from the constructor
    // alone.
    CZYSPToolbarComboBoxButton loose(kCombo, -1, CBS_DROPDOWNLIST, 0);
    EXPECT_EQ(loose.GetWidth(), 150);
    // The style passed in is combined with fixed window bits: CBS_DROPDOWNLIST is 3, which gives
    // 0x50200003.
    EXPECT_EQ(loose.GetComboStyle(), 0x50200000u | CBS_DROPDOWNLIST);

    CZYSPToolbarComboBoxButton* combo = AddCombo(m_frame->m_wndToolBar);
    ASSERT_TRUE(combo);
    ASSERT_TRUE(combo->GetHwnd());
    EXPECT_EQ(combo->Rect().Width(), 150);
    EXPECT_EQ(combo->GetComboRect().Width(), 148) << "the window lies one pixel in on each side";
    EXPECT_EQ(combo->GetDropButtonRect().Width(), 18 - 4);
    EXPECT_FALSE(::IsWindowVisible(combo->GetHwnd())) << "the button draws the box; the window stays hidden";
    // Though hidden, the window still holds the items, so later tests can compare its state with
    // the button's own.
    EXPECT_EQ(combo->GetComboBox()->GetCount(), 3);
}

TEST_F(ComboButtonTest, APickOnOneBarSelectsTheSameItemOnTheOtherWithOneCommand)
{
    CTkAppChildFrame* child = NewDocument();
    ASSERT_TRUE(child);
    // The second bar reports to the same recorder; a further command sent by the twin would
    // therefore show up in the count below.
    child->m_wndToolBar.SetOwner(&m_recorder);
    CZYSPToolbarComboBoxButton* first = AddCombo(m_frame->m_wndToolBar);
    CZYSPToolbarComboBoxButton* second = AddCombo(child->m_wndToolBar);
    ASSERT_TRUE(first && second);
    // Commands recorded while the bars were being built would otherwise end the wait below too
    // early.
    m_recorder.commands.clear();

    PickWithKeys(*first, 2);
    PumpUntil([&] { return !m_recorder.commands.empty(); });
    // The wait stops at the first command. Pumping once more lets any later one arrive, without
    // which the count of exactly one would prove little.
    PumpPending();

    EXPECT_EQ(first->GetCurSel(), 1);
    EXPECT_STREQ(first->GetText(), L"Beta");
    EXPECT_EQ(second->GetCurSel(), 1);
    EXPECT_EQ(second->GetComboBox()->GetCurSel(), 1);
    EXPECT_STREQ(second->GetText(), L"Beta");
    // Only CBN_SELENDOK is counted, since opening the list and moving in it may send other codes.
    // The control handle must be that of the combo the user picked in, not that of its twin.
    int selections = 0;
    for (const auto& command : m_recorder.commands)
        if (command.code == CBN_SELENDOK) {
            ++selections;
            EXPECT_EQ(command.id, kCombo);
            EXPECT_EQ(command.control, first->GetHwnd());
        }
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(CZYSPToolbarComboBoxButton::GetCurSelByCommand(kCombo), 1);
    // Index -1 asks for the value of the selected item: index 1 is selected, so the answer is
    // Beta's 20.
    EXPECT_EQ(CZYSPToolbarComboBoxButton::GetItemDataByCommand(kCombo, -1), 20u);
}

TEST_F(ComboButtonTest, EnterWithTheListClosedPostsCodeZeroAndKeepsTheTypedText)
{
    CZYSPToolbarComboBoxButton* combo = AddCombo(m_frame->m_wndToolBar, CBS_DROPDOWN);
    ASSERT_TRUE(combo);
    CZYSPComboEdit* edit = combo->GetEditCtrl();
    ASSERT_TRUE(edit && edit->GetSafeHwnd());
    // Here the edit is a visible window of its own, unlike the combo window, which stays hidden.
    EXPECT_TRUE(::IsWindowVisible(edit->m_hWnd));
    m_recorder.commands.clear();

    // Iterating over a std::wstring leaves out the terminating null, which a loop over the bare
    // literal would send as a sixth character.
    for (wchar_t ch : std::wstring(L"Delta"))
        edit->SendMessage(WM_CHAR, ch, 1);
    EXPECT_STREQ(combo->GetText(), L"Delta") << "typing is an edit change";
    ::PostMessageW(edit->m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
    // The Enter key was posted, so it takes effect only once messages are pumped. Commands with
    // other codes do not end the wait.
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& command : m_recorder.commands)
            if (command.code == 0)
                return true;
        return false;
    }));
    // Taking the last entry also demands that no other command followed the one with code 0.
    const auto& command = m_recorder.commands.back();
    EXPECT_EQ(command.id, kCombo);
    EXPECT_EQ(command.code, 0);
    EXPECT_EQ(command.control, combo->GetHwnd());
    CString text;
    // The lookup by command returns the typed text although no item matches it, and fails for an
    // id that no button has.
    ASSERT_TRUE(CZYSPToolbarComboBoxButton::GetTextByCommand(kCombo, text));
    EXPECT_STREQ(text, L"Delta");
    EXPECT_FALSE(CZYSPToolbarComboBoxButton::GetTextByCommand(kCombo + 1, text));
}

TEST_F(ComboButtonTest, SetTextSelectsAMatchingItemOrOnlyShowsTheText)
{
    CTkAppChildFrame* child = NewDocument();
    ASSERT_TRUE(child);
    CZYSPToolbarComboBoxButton* first = AddCombo(m_frame->m_wndToolBar);
    CZYSPToolbarComboBoxButton* twin = AddCombo(child->m_wndToolBar);
    ASSERT_TRUE(first && twin);

    struct Case {
        const wchar_t* text;
        BOOL notify;
        int selection;       // of the first button afterwards
        int twinSelection;   // the notification selects in the twin too
        const wchar_t* shown;
    };
    // The rows run in order on the same two buttons, so each starts from the state the previous
    // one left. Gamma without notification moves only the first button to 2 and leaves the twin at
    // -1; Beta with notification brings both to 1, where the last two rows, matching no item,
    // leave them.
    const Case cases[] = {
        {L"Gamma", FALSE, 2, -1, L"Gamma"},
        {L"Beta", TRUE, 1, 1, L"Beta"},
        {L"beta", TRUE, 1, 1, L"beta"},      // case counts: no item matches
        {L"Omega", FALSE, 1, 1, L"Omega"},   // the selection stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CStringA(c.text).GetString());
        first->SetText(c.text, c.notify);
        EXPECT_EQ(first->GetCurSel(), c.selection);
        // The button and its combo window each keep a selection, and the two must agree after
        // every row.
        EXPECT_EQ(first->GetComboBox()->GetCurSel(), c.selection);
        EXPECT_EQ(twin->GetCurSel(), c.twinSelection);
        EXPECT_STREQ(first->GetText(), c.shown);
    }
    EXPECT_TRUE(CZYSPToolbarComboBoxButton::SetTextByCommand(kCombo, L"Alpha", FALSE));
    EXPECT_EQ(first->GetCurSel(), 0);
    EXPECT_FALSE(CZYSPToolbarComboBoxButton::SetTextByCommand(kCombo + 1, L"Alpha", FALSE));
    // Three items have the indexes 0 to 2, so 3 is one past the end: the call is refused and Alpha
    // stays selected.
    EXPECT_FALSE(first->SelectItem(3, TRUE));
    EXPECT_EQ(first->GetCurSel(), 0);
}

TEST_F(ComboButtonTest, DockedLeftItIsAnImageButtonAndBackAtTheTopTheBoxKeepsItsItems)
{
    CZYSPToolBar& bar = m_frame->m_wndToolBar;
    CZYSPToolbarComboBoxButton* combo = AddCombo(bar, CBS_DROPDOWN);
    ASSERT_TRUE(combo);
    // Selecting without notification gives the box a state to lose, so the checks after the second
    // docking mean something.
    ASSERT_TRUE(combo->SelectItem(2, FALSE));
    const CSize plain = bar.GetButtonSize();

    m_frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    Relayout(bar);
    // The bar may trim its last button to its length.
    EXPECT_EQ(combo->Rect().Width(), plain.cx) << "an ordinary button on a vertical bar";
    // The bound allows for trimming by up to two pixels: with an ordinary height of 22, anything
    // from 20 up passes.
    EXPECT_GT(combo->Rect().Height(), plain.cy - 3);
    // An empty combo rectangle goes with the button form: there is no box to draw, and the edit
    // must be hidden or it would lie over the image.
    EXPECT_TRUE(combo->GetComboRect().IsRectEmpty());
    EXPECT_FALSE(::IsWindowVisible(combo->GetEditCtrl()->m_hWnd));
    EXPECT_FALSE(combo->IsControlVisible());

    m_frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    Relayout(bar);
    EXPECT_EQ(combo->Rect().Width(), 150);
    EXPECT_EQ(combo->GetCount(), 3);
    // Items and selection are checked in the button and again in its window, because either could
    // have lost them on the way through the vertical layout.
    EXPECT_EQ(combo->GetComboBox()->GetCount(), 3);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->GetComboBox()->GetCurSel(), 2);
    EXPECT_STREQ(combo->GetItemText(), L"Gamma");
    EXPECT_TRUE(::IsWindowVisible(combo->GetEditCtrl()->m_hWnd));
    // The text is read from the edit window itself, which shows that the selection was put back on
    // screen and not only in the button.
    CString shown;
    combo->GetEditCtrl()->GetWindowText(shown);
    EXPECT_STREQ(shown, L"Gamma");
}

TEST_F(ComboButtonTest, ArchiveHoldsTheItemsThenTheirValues)
{
    CZYSPToolbarComboBoxButton button(kCombo, -1, CBS_DROPDOWNLIST, 90);
    button.m_bText = FALSE;
    button.AddItem(L"A", 10);
    button.AddItem(L"Bc", 20);
    // This value has the same bits as CB_ERR, so it shows that a legitimate item value is not
    // mistaken for an error on the way out or back.
    button.AddItem(L"D", 0xFFFFFFFF);
    ASSERT_TRUE(button.SelectItem(1, FALSE));

    // After the fixed fields come a 16-bit item count, then all the texts, then all the values in
    // the same order. A text and its value are thus apart, and a reader has to pass every text
    // before it reaches the first value. Changing the order or the width of any field breaks this
    // comparison.
    const Bytes expected = Concat({
        Int32(kCombo), Int32(0), Int32(button.GetImage()), {0xFF, 0xFE, 0xFF, 0x00},
        Int32(0), Int32(0), Int32(0), Int32(button.m_bImage),   // user image, from list, text, image
        Int32(90), Int32(0x50200000 | CBS_DROPDOWNLIST), Int32(1),
        {0xFF, 0xFE, 0xFF, 0x02, 'B', 0, 'c', 0},              // the shown text
        Int32(150),                                            // the drop-down height
        {0x03, 0x00},
        {0xFF, 0xFE, 0xFF, 0x01, 'A', 0}, {0xFF, 0xFE, 0xFF, 0x02, 'B', 0, 'c', 0}, {0xFF, 0xFE, 0xFF, 0x01, 'D', 0},
        Int32(10), Int32(20), Int32(-1),
    });
    EXPECT_EQ(Stored([&](CArchive& ar) { button.Serialize(ar); }), expected);

    // A default-constructed button is loaded, so the width, items and selection checked below can
    // only have come from the bytes.
    CZYSPToolbarComboBoxButton loaded;
    Load(expected, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetWidth(), 90);
    EXPECT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.GetCurSel(), 1);
    EXPECT_STREQ(loaded.GetItemText(2), L"D");
    EXPECT_EQ(loaded.GetItemData(2), 0xFFFFFFFFu);
    EXPECT_EQ(loaded.GetItemData(), 20u);

    // The last value cut short.
    Bytes cut = expected;
    // Dropping two bytes leaves half of the last four-byte value. The width, the texts and the
    // first two values can still be read, so a load that wrote into the button as it went would
    // already have changed it when the end is reached.
    cut.resize(cut.size() - 2);
    // Width 70 and the item Kept differ from what the archive holds, so any partial load would be
    // visible.
    CZYSPToolbarComboBoxButton target(kCombo, -1, CBS_DROPDOWNLIST, 70);
    target.AddItem(L"Kept", 5);
    bool raised = false;
    try {
        Load(cut, [&](CArchive& ar) { target.Serialize(ar); });
    } catch (CArchiveException* e) {
        raised = true;
        // The exception is thrown as a pointer, and whoever catches it has to free it with Delete.
        e->Delete();
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(target.GetWidth(), 70);
    ASSERT_EQ(target.GetCount(), 1);
    EXPECT_STREQ(target.GetItemText(0), L"Kept");
}

TEST_F(ComboButtonTest, TheBoxArrowAndDisabledStateInBothLooks)
{
    CZYSPToolBar& bar = m_frame->m_wndToolBar;
    CZYSPToolbarComboBoxButton* combo = AddCombo(bar);
    ASSERT_TRUE(combo);
    const CRect box = combo->GetComboRect();
    const CRect arrow = combo->GetDropButtonRect();
    CRect client;
    bar.GetClientRect(&client);
    // The right and bottom edges of a CRect are exclusive, so the last pixel is one in from each.
    // If the box reached beyond the bar, the pixels read below would not lie on the canvas.
    ASSERT_TRUE(client.PtInRect(box.BottomRight() - CSize(1, 1)));

    struct Look {
        const char* name;
        CRuntimeClass* look;
    };
    const Look looks[] = {{"base", RUNTIME_CLASS(CZYSPVisualManager)}, {"flat", RUNTIME_CLASS(CZYSPVisualManagerXP)}};
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        CZYSPVisualManager::SetDefaultManager(look.look);
        for (const BOOL disabled : {FALSE, TRUE}) {
            SCOPED_TRACE(disabled ? "disabled" : "enabled");
            // The style reaches the window as well as the drawing: a disabled button also disables
            // its hidden combo window.
            combo->SetStyle(disabled ? TBBS_DISABLED : 0);
            EXPECT_EQ(::IsWindowEnabled(combo->GetHwnd()), !disabled);
            // Each round gets a fresh canvas in a colour that neither look is expected to draw, so
            // an untouched pixel can be told from a painted one. It has the size of the bar's
            // client area, so the button's rectangles apply to it unchanged.
            MemoryCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
            combo->OnDraw(&canvas.Dc(), combo->Rect(), nullptr, TRUE, FALSE, FALSE);
            // The text area left of the arrow.
            const CPoint inside(box.left + 6, box.CenterPoint().y);
            EXPECT_EQ(canvas.Get(inside.x, inside.y), disabled ? zyspGlobalData.buttonFaceColor : window);
            EXPECT_EQ(canvas.Get(box.left + 2, box.top + 2),
                      disabled ? zyspGlobalData.highlight3dColor : window) << "the inner frame";
            // The arrow: black glyph pixels when enabled, grey ones when not.
            int black = 0, face = 0;
            // Each comparison adds 1 or 0. Counting over the whole arrow rectangle avoids tying
            // the test to the exact shape or position of the glyph.
            for (int y = arrow.top; y < arrow.bottom; ++y)
                for (int x = arrow.left; x < arrow.right; ++x) {
                    const COLORREF pixel = canvas.Get(x, y);
                    black += pixel == RGB(0, 0, 0);
                    face += pixel == zyspGlobalData.buttonFaceColor;
                }
            EXPECT_GT(face, 0) << "the arrow button's face";
            if (disabled)
                EXPECT_EQ(black, 0);
            else
                EXPECT_GT(black, 0);
            EXPECT_EQ(canvas.Get(box.left - 1, box.top), RGB(1, 2, 3)) << "nothing left of the box";
        }
    }
}

TEST_F(ComboButtonTest, CopyTakesTheItemsAndTheSelectionButNotTheWindow)
{
    CZYSPToolbarComboBoxButton* combo = AddCombo(m_frame->m_wndToolBar, CBS_DROPDOWN, 80);
    ASSERT_TRUE(combo);
    ASSERT_TRUE(combo->SelectItem(2, FALSE));
    CZYSPToolbarComboBoxButton copy;
    copy.CopyFrom(*combo);
    EXPECT_EQ(copy.GetWidth(), 80);
    EXPECT_EQ(copy.GetComboStyle(), combo->GetComboStyle());
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetCurSel(), 2);
    EXPECT_EQ(copy.GetItemData(1), 20u);
    // A window belongs to one button; a copy sharing the handle would leave two buttons in charge
    // of the same window.
    EXPECT_EQ(copy.GetHwnd(), nullptr);

    // This button starts without items and has only the command id in common with the one on the
    // bar, which is where its three items come from.
    CZYSPToolbarComboBoxButton listed(kCombo, -1);
    listed.OnAddToCustomizePage();
    EXPECT_EQ(listed.GetCount(), 3) << "the customise list shows the live button's items";
}

TEST_F(ComboButtonTest, ARestoredBarKeepsTheBoxItStoresAsAndMakesAChangedOneAgain)
{
    const CString profile = L"Software\\QuilletTests\\ComboBoxButtonState\\";
    // A failed ASSERT leaves the test before the cleanup at its end, so state from an earlier run
    // may still be there.
    RegDeleteTreeW(HKEY_CURRENT_USER, profile);
    CZYSPToolBar& bar = m_frame->m_wndToolBar;
    ASSERT_NE(AddCombo(bar), nullptr);
    const int index = bar.CommandToIndex(kCombo);
    // The button is looked up afresh each time because LoadState may replace it, and a pointer
    // kept from before would then dangle.
    auto comboAt = [&] { return dynamic_cast<CZYSPToolbarComboBoxButton*>(bar.GetButton(bar.CommandToIndex(kCombo))); };
    ASSERT_TRUE(comboAt()->SelectItem(1, FALSE));
    ASSERT_TRUE(bar.SaveState(profile));
    const int count = bar.GetCount();
    // The window handle serves as the identity of the box: if it is unchanged after loading, the
    // box was kept.
    const HWND box = comboAt()->GetComboBox()->GetSafeHwnd();
    ASSERT_NE(box, nullptr);

    // Stored as it stands: the same box, nothing made again.
    ASSERT_TRUE(bar.LoadState(profile));
    EXPECT_EQ(bar.GetCount(), count);
    EXPECT_EQ(bar.CommandToIndex(kCombo), index);
    ASSERT_NE(comboAt(), nullptr);
    EXPECT_EQ(comboAt()->GetComboBox()->GetSafeHwnd(), box);
    EXPECT_TRUE(::IsWindow(box));
    EXPECT_EQ(comboAt()->GetCurSel(), 1);

    // Changed since: the stored button with a box of its own, the old one gone.
    ASSERT_TRUE(comboAt()->SelectItem(2, FALSE));
    ASSERT_TRUE(bar.LoadState(profile));
    ASSERT_NE(comboAt(), nullptr);
    EXPECT_EQ(comboAt()->GetCurSel(), 1);
    ASSERT_NE(comboAt()->GetComboBox(), nullptr);
    EXPECT_NE(comboAt()->GetComboBox()->GetSafeHwnd(), box);
    EXPECT_FALSE(::IsWindow(box));
    EXPECT_EQ(comboAt()->GetComboBox()->GetCurSel(), 1);
    EXPECT_EQ(bar.GetCount(), count);
    RegDeleteTreeW(HKEY_CURRENT_USER, profile);
}
